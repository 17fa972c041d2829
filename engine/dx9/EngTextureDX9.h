#pragma once
// EngTextureDX9: the Direct3D 9 half of EngTexture. One texture (of a single level, or for a
// mipmapped owner with smaller levels the device makes from the first) and the one-quad vertex
// buffer that draws it; the pixel operations work on its locked level 0.
// Almost every operation does nothing while the texture is not created.

#include "engine/core/EngGeometry.h"
#include "engine/dx9/EngVertexBufferDX9.h"
#include "engine/graphics/EngTexture.h"
#include "platform/d3d9/D3D9.h"

// One 16-bit pixel, low byte first (the order in which the device stores it).
struct _EngTextureBit16
{
    EngUInt8 low;
    EngUInt8 high;
};
static_assert(sizeof(_EngTextureBit16) == 2);

class EngTextureDX9
{
public:
    explicit EngTextureDX9(EngTexture *owner);
    ~EngTextureDX9();
    EngTextureDX9(const EngTextureDX9 &) = delete;
    EngTextureDX9 &operator=(const EngTextureDX9 &) = delete;

    bool IsCreated() const { return m_created != 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    D3DFORMAT GetFormat() const { return m_format; }
    int GetBitDepth() const { return m_bit_depth; }
    bool HasAlpha() const { return m_has_alpha != 0; }
    bool Is2D() const { return m_quad_2d != 0; }
    bool HasColour() const { return m_quad_colour != 0; }
    bool HasNormal() const { return m_quad_normal != 0; }
    IDirect3DTexture9 *GetD3DTexture() const { return m_texture; }
    EngVertexBufferDX9 *GetQuad() { return &m_quad; }
    const _Dimension &GetScreenRect() const { return m_rect; }
    // Current texture coordinates: left, top, right, bottom.
    void GetTextureCoordinates(float out[4]) const;
    bool AreTextureCoordinatesAutomatic() const { return m_auto_coords != 0; }

    // Releases the quad and the device texture; the object stays and can be loaded again.
    void Release();

    // --- Loading and creating ---
    bool LoadFromFile(const char *file, char with_alpha, char alpha_type);
    bool DoLoadFromFile(const char *file, char with_alpha, char alpha_type);
    bool DoCreateEmptyTexture(int *w, int *h, char with_alpha, char is_2d, char unused_1, char unused_2);
    bool DoFinaliseTextureCreation(int w, int h, int bit_depth, D3DFORMAT format, char is_2d);
    bool TextureBufferCreate2D();
    bool TextureBufferCreate();
    // Bit depth of a format; has_alpha (optional) tells whether it has alpha. 0 and a report for
    // a format it does not know.
    static int GetBitdepthFromFormat(D3DFORMAT format, char *has_alpha);

    // --- The quad ---
    void SetAutoTextureCoordinates();
    void PositionPure(float x, float y, float w, float h);
    void PositionRatioed(float x, float y, float w, float h);
    void SetPositions3dVec3(char layout, _Vector3d *a, _Vector3d *b);
    void SetTextureCoordinates(float left, float top, float right, float bottom);
    void TextureBufferSetColour(float r, float g, float b, float a, char force);
    void TextureBufferSetNormal(float x, float y, float z);
    void Draw();
    void DrawWithCorners(_EngTextureCornersInfo *corners);
    bool SetDx9D3dDeviceTextureToTexture();
    void Set3dDrawDir(char dir);

    // --- Pixels ---
    // Fills the alpha channel from the pixels' brightness (A8R8G8B8, A1R5G5B5, A4R4G4B4).
    bool SetupAlphaChannel(char alpha_type);
    bool LockDxSurface(D3DLOCKED_RECT *out);
    void UnlockDxSurface();
    bool PrepareToGetPixelData(_EngTextureGetPixelDataInfo *info, char unused_1, char unused_2);
    void *GetPixelDataBuffer(_EngTextureGetPixelDataInfo *info);
    void ReleasePixelData(_EngTextureGetPixelDataInfo *info);
    bool SetTextureFromExternalPixelDataBuffer(unsigned char *data, char four_bytes);
    // See EngTexture::FillInStrips.
    bool FillInStrips(const EngTextureStripFill &fill);
    bool TransformPixels(int x, int y, int w, int h, float r, float g, float b, float a);
    // colour must be null (no colour factors).
    bool CopyPartFromAnotherTextureWithColour(EngTexture *from, float fx, float fy, float fw, float fh,
                                              float tx, float ty, float tw, float th, char blend,
                                              const float *colour);

    // For tests of the formats the engine's own creation never picks: takes over a device texture
    // (released before) as if it had been created here.
    bool AdoptTextureForTesting(IDirect3DTexture9 *texture, char is_2d);

private:
    // Re-creates the quad in another layout, keeping its positions, coordinates, normal and colour.
    bool UpgradeQuad(_EngVertexBufferType layout);
    void ClearDeviceState();

    EngTexture *m_owner;
    char m_created;
    _Dimension m_rect;
    int m_width, m_height;
    char m_auto_coords;
    float m_tex_left, m_tex_top, m_tex_right, m_tex_bottom;
    int m_bit_depth;
    char m_has_alpha;
    char m_draw_dir_3d;
    D3DFORMAT m_format;
    IDirect3DTexture9 *m_texture;
    char m_quad_2d, m_quad_colour, m_quad_normal;
    EngVertexBufferDX9 m_quad;

    // What was last written into the quad, to carry it over a change of layout.
    _EngVertexBufferType m_quad_layout;
    char m_positioned_by_vectors;
    char m_vector_layout;
    _Vector3d m_vector_a, m_vector_b;
    float m_colour[4];
    _Vector3d m_normal;
};

bool EngTextureDX9_GetColPartsFromBit16(_EngTextureBit16 *pixel, D3DFORMAT format, unsigned char *r,
                                        unsigned char *g, unsigned char *b, unsigned char *a);
bool EngTextureDX9_SetBit16FromColParts(unsigned char r, unsigned char g, unsigned char b, unsigned char a,
                                        D3DFORMAT format, _EngTextureBit16 *out);
// Starts decoding the picture files on a thread of their own, so that their loads soon after
// (before the next frame is presented) find them decoded.
void EngTextureDX9_DecodeAhead(const char *const *files, int count);
