#pragma once
// Texture creation and loading of picture files for the 3D layer. Pictures (bmp, gif, jpg, png,
// tga) are decoded by SDL2_image; the kind is told by the file's content, not by its name, so the
// program's numbered data files load whatever picture they hold.
//
// Picture files are outside input: a damaged or truncated file whose data cannot fill the size
// its header claims (the least coded data a picture of that size needs, for every kind), or one
// whose header claims a picture larger than D3DX_MAX_IMAGE_SIDE on a side, fails with
// D3DXERR_INVALIDDATA before any pixel memory is allocated for it. Each file is decoded as the
// kind its content shows.

#include "platform/d3d9/D3D9.h"

#include <cstddef>

// "Take the default": the picture's size rounded up to a power of two, the picture's own format;
// as a count of mip levels, as 0, a whole chain of smaller levels, which the device makes from the
// first (the texture is made with D3DUSAGE_AUTOGENMIPMAP).
constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr HRESULT D3DXERR_INVALIDDATA = D3D_MAKE_HRESULT(0x88760B59);

// The largest width or height of a picture file that the loader decodes.
constexpr UINT D3DX_MAX_IMAGE_SIDE = 8192;

// Not filled by this layer; callers pass null.
struct D3DXIMAGE_INFO;
struct PALETTEENTRY;

// An empty texture of width x height (D3DX_DEFAULT or 0: 256) with mip_levels levels.
HRESULT D3DXCreateTexture(IDirect3DDevice9 *device, UINT width, UINT height, UINT mip_levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9 **texture);

// A texture holding the picture of file (backslashes in the path are accepted). Width or height
// D3DX_DEFAULT (or 0) takes the picture's size rounded up to a power of two; the picture is
// stretched over the whole texture with bilinear filtering when the sizes differ. format
// D3DFMT_UNKNOWN takes A8R8G8B8 for pictures with alpha and X8R8G8B8 otherwise. A non-zero
// colour_key (A8R8G8B8) makes the pixels of exactly that colour transparent black. Filter,
// mip filter, source information and palette are not used; info and palette must be null.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *device, const char *file, UINT width, UINT height,
                                     UINT mip_levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mip_filter, D3DCOLOR colour_key,
                                     D3DXIMAGE_INFO *info, PALETTEENTRY *palette,
                                     IDirect3DTexture9 **texture);

// The size that a picture file's header claims, without decoding its pixels. D3DXERR_INVALIDDATA
// for a file that is no picture of the known kinds, is cut short within its header, holds too
// little data for that size, or claims a size of 0 or above D3DX_MAX_IMAGE_SIDE. Too little data:
// for TGA and uncompressed BMP, fewer bytes than its pixels (or run-length packets of 128); for
// JPEG, an end marker missing, or fewer bytes than two bits (one in a progressive file) for each
// 8 x 8 block of each of its components; for PNG, compressed rows that deflate's densest coding
// (1032 bytes in one) could not unpack to the size; for GIF, coded data that 12-bit codes of 4096
// pixels each could not fill. Arithmetic-coded, lossless and hierarchical JPEGs are not taken;
// a run-length BMP may leave its picture black and is taken at its header's size.
HRESULT D3DXGetImageFileSize(const char *file, UINT *width, UINT *height);

// Loading a file decoded moments ago (since the last frame, within a few seconds) takes the
// decoded picture again when the file is unchanged; this lets go of all the decoded pictures
// (called as a frame is presented, so that a picture's memory is held only while pictures are
// loaded, and once OpenGL has a texture's pixels, the texture's memory is OpenGL's alone).
void D3DXForgetOldDecodedPictures();
// The bytes of the decoded pictures held for loads to come.
size_t D3DXGetDecodedPictureBytesHeld();
// Decodes the picture files (names as D3DXCreateTextureFromFileExA takes them) on a thread of
// their own, in this order, while the caller goes on: a load of one of them before the next frame
// is presented takes the picture decoded ahead when the file is unchanged (waiting for it if its
// decoding is under way), as often as the file is loaded. The next present lets go of them all.
void D3DXDecodeAhead(const char *const *files, int count);
// How many pictures decoded ahead are held, once the thread has decoded them all; taken: how many
// loads took one since the last D3DXDecodeAhead.
int D3DXGetPicturesDecodedAhead(int *taken);
