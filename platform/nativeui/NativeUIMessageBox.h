#pragma once
// Modal message boxes without an owner window. They may be shown before any window exists and
// after the last one is gone. Each is the desktop's own dialog (NativeUIMessageBox, GTK); where
// the desktop's toolkit cannot open a display, SDL draws the box instead, and where neither can,
// the caption and text go to the standard error stream.

#include "platform/nativeui/NativeUI.h"

// Shows the box and waits for a button (NUI_MB_* in type, NUI_ID_* answered). NUI_ID_FAILED when
// no box could be shown.
int NativeUIShowMessageBox(const char *text, const char *caption, unsigned type);

// Replaces the box by a function of the caller's (a test double); null restores the real box.
typedef int (*NativeUIMessageBoxHandler)(const char *text, const char *caption, unsigned type);
void NativeUISetMessageBoxHandler(NativeUIMessageBoxHandler handler);

// SDL's box alone, as shown where the desktop's toolkit cannot open a display.
int NativeUIShowFallbackMessageBox(const char *text, const char *caption, unsigned type);
