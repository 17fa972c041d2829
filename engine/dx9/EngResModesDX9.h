#pragma once
// The Direct3D 9 half of the display-mode list: every display mode of the first adapter in the
// eight display-mode formats, one entry per size and depth, sorted, with the anti-alias choices
// of the hardware device; the desktop mode is the windowed mode.

#include "engine/core/EngResModes.h"

// The back-end table of the Direct3D 9 half, for EngResModesSetBackEnd.
const _EngResModesBackEnd *EngResModesGetDX9BackEnd();

// Sort order: bits per pixel, then width, then height, all descending.
int EngResModesCompareModes_DX9(const void *a, const void *b);
// The text of an anti-alias entry in a shared 64-character buffer: "" for none, "Level %d",
// "%dx%d" or "%dx%d Level %d"; "(error)" for null and "?" for other types.
const char *EngResModesAAEntryToString_DX9(const _EngResModeAAEntry *entry);
