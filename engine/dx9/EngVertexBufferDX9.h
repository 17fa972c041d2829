#pragma once
// EngVertexBufferDX9: a vertex buffer holding exactly one quad, four vertices drawn as a
// two-triangle strip, in one of nine layouts. Each setter remembers what it wrote last, so that
// writing the same values again costs no lock.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "platform/d3d9/D3D9.h"

class EngTexture;

enum _EngVertexBufferType
{
    EVBT_NONE = 0,
    EVBT_POS_TEX = 1,               // position, u, v
    EVBT_POS_NORM_TEX = 2,          // position, normal, u, v
    EVBT_POS_COL_TEX = 3,           // position, diffuse, u, v
    EVBT_POS_NORM_COL_TEX = 4,      // position, normal, diffuse, u, v
    EVBT_POS_NORM_COL_SPEC_TEX = 5, // position, normal, diffuse, specular, u, v
    EVBT_POS_COL = 6,               // position, diffuse
    EVBT_POS_TEX_2D = 7,            // pre-transformed position (x, y, z, rhw), u, v
    EVBT_POS_COL_TEX_2D = 8,        // pre-transformed position, diffuse, u, v
    EVBT_POS_COL_2D = 9,            // pre-transformed position, diffuse
};

// The four corners of a quad; the vertices take corners 0, 2, 1, 3 in this order.
struct _EngTextureCornersInfo
{
    _Vector3d position[4];
    _Vector2d uv[4];
    _ColourRGBA colour[4];
};

class EngVertexBufferDX9
{
public:
    explicit EngVertexBufferDX9(const char *id = nullptr);
    ~EngVertexBufferDX9();
    EngVertexBufferDX9(const EngVertexBufferDX9 &) = delete;
    EngVertexBufferDX9 &operator=(const EngVertexBufferDX9 &) = delete;

    void SetID(const char *id);
    const char *GetID() const { return m_id; }
    // The texture, when given, is drawn with the quad (borrowed from the EngTexture).
    bool Create(_EngVertexBufferType type, EngTexture *texture);
    // The same with a device texture of the caller's (borrowed; may be null).
    bool CreateWithDXTexture(_EngVertexBufferType type, IDirect3DTexture9 *texture);
    void Destroy();
    bool IsCreated() const { return m_created; }
    _EngVertexBufferType GetType() const { return m_type; }
    IDirect3DVertexBuffer9 *GetDXBuffer() const { return m_buffer; }
    // How many times the buffer was locked for writing since it was made.
    int GetLockCount() const { return m_lock_count; }

    void SetPositions(float x, float y, float w, float h);
    void SetPositionsToDimension(const _Dimension *d);
    void SetPositionsRatioed(float x, float y, float w, float h);
    void SetPositions3dVec3(char plane, _Vector3d *a, _Vector3d *b);
    void SetTextureCoordinates(float left, float top, float right, float bottom);
    void SetDefaultTextureCoordinates();
    // Negative r, g or b keep the last colour and change only the alpha.
    void SetColour(float r, float g, float b, float a);
    void SetNormal(float x, float y, float z);
    void SetupCorners(_EngTextureCornersInfo *info);
    void Draw();
    void SetupCornersAndDraw(_EngTextureCornersInfo *info);

    // Corner helpers: vertex i of the quad (0..3) in vertex order.
    static void GetCornerPosition3D(float x, float y, float w, float h, int i, float out[3]);
    static void GetCornerPosition2D(float x, float y, float w, float h, int i, float out[2]);
    static void GetCornerFromVectors(char plane, const _Vector3d *a, const _Vector3d *b, int i, float out[3]);
    static void GetCornerTextureCoordinates(float l, float t, float r, float b, int i, float out[2]);

private:
    BYTE *Lock(const char *where);
    void Unlock();
    void ResetLastValues();

    _EngVertexBufferType m_type = EVBT_NONE;
    char *m_id = nullptr;
    IDirect3DVertexBuffer9 *m_buffer = nullptr;
    IDirect3DTexture9 *m_texture = nullptr;
    int m_vertex_size = 0;
    DWORD m_fvf = 0;
    float m_last_x, m_last_y, m_last_w, m_last_h;
    float m_last_l, m_last_t, m_last_r, m_last_b;
    float m_last_red, m_last_green, m_last_blue;
    _Vector3d m_last_a, m_last_b3;
    EngUInt8 m_last_plane;
    float m_last_nx, m_last_ny, m_last_nz;
    float m_last_alpha;
    bool m_created = false;
    int m_lock_count = 0;
};
