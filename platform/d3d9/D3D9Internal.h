#pragma once
// Shared inside the 3D layer: the device implementation that the object's CreateDevice makes.
// How the device draws, file by file: platform/d3d9/README.md.

#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <memory>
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

// Gives a new texture of 4 bytes a pixel, never written nor drawn, its whole picture as the pixels
// given (width x height words in the texture's format), shared rather than copied: the texture
// takes a copy of its own only when it is written. False for a texture that cannot share (a
// dynamic one, one of another size of pixel, one already written or drawn). picture, when not 0,
// names the picture, the texture's size and format among all loaded: textures given the same
// picture and not written since hold one OpenGL storage between them.
bool D3D9TextureSharePixels(IDirect3DTexture9 *texture, std::shared_ptr<const uint8_t> pixels,
                            uint64_t picture = 0);

// Tells the device that every texel of the texture, as written now, has an alpha of 1 (a picture
// with an alpha channel that is opaque throughout): its draws may then be sent as the draws of an
// opaque picture are (see D3D9OpaqueTextureAlpha). The next write into the texture ends it.
void D3D9TextureMarkOpaque(IDirect3DTexture9 *texture);

// Whether devices made from now on may present through a picture in memory shared with the X
// server (the default) or only through OpenGL's window buffers, as where the server cannot share
// it: the tests draw through both.
void D3D9AllowWindowPicture(bool allowed);
// Whether the device presents through the window picture.
bool D3D9PresentsThroughWindowPicture(IDirect3DDevice9 *device);
