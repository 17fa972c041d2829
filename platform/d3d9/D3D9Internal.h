#pragma once
// Shared inside the 3D layer: the device implementation that the object's CreateDevice makes.

#include "platform/d3d9/D3D9.h"

#include <vector>

struct SDL_Window;

// Makes the GL device on the window; writes the actual back-buffer size back into params.
HRESULT D3D9CreateGLDevice(IDirect3D9 *d3d, SDL_Window *window, const D3DPRESENT_PARAMETERS *params,
                           D3DPRESENT_PARAMETERS *actual, IDirect3DDevice9 **out);

// The capabilities of the GL device (the same for every adapter).
void D3D9FillGLCaps(UINT adapter, D3DCAPS9 *caps);

// Bytes per pixel of a format the textures and surfaces accept; 0 for others.
int D3D9BytesPerPixel(D3DFORMAT format);

// The sample counts a pixel (2 and above, ascending) that OpenGL draws with into a multisample
// framebuffer of its own, asked once a process of the current context; with none current, of the
// context of the OpenGL window a device will be made on, made then and taken by that device (a
// hidden window of its own only when there is no OpenGL window yet).
const std::vector<int> &D3D9GLSampleCounts();
