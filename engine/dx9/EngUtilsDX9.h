#pragma once
// Small services of every Direct3D 9 component: the check of a result with a readable text for
// each error code, the display-mode format table, the choice of a surface format, and a
// stand-alone Direct3D object for the display-mode list before any device exists.

#include "platform/d3d9/D3D9.h"

// True for 0; any other value (success codes included) is reported under `where` as
// "<call>: <text of the code>" and gives false.
bool EngUtilsDX9_CheckResult(const char *where, const char *call, long result);
// The text of a result code; "Unknown error <0x%x>" (in a shared buffer) for codes not known.
const char *EngUtilsDX9_GetResultText(long result);

// True when the format is a display-mode format (bits and alpha written when asked for).
bool EngUtilsDX9GetModeFormatInfo(D3DFORMAT format, int *bits, bool *alpha);
// Bits per pixel of a display-mode format, 0 for others ("Unrecognised format [%d]" with report).
int EngUtilsDX9_GetBitdepthFromFormat(D3DFORMAT format, char *has_alpha, char report);
// A8R8G8B8 with alpha, X8R8G8B8 without; false without an out pointer or a device.
bool EngUtilsDX9_GetSupportedSurfaceFormat(D3DFORMAT *out, char alpha);

IDirect3D9 *EngUtilsDX9_CreateD3D(char show_popup);
void EngUtilsDX9_ReleaseD3D();
bool EngUtilsDX9LoadD3D9();
void EngUtilsDX9UnloadD3D9();
IDirect3D9 *EngUtilsDX9Direct3DCreate9(UINT version);
