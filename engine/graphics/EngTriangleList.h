#pragma once
// EngTriangleList: n independent triangles (three vertices each, nothing shared) in one vertex
// buffer of a chosen layout, with an optional texture, drawn as one triangle list or in runs.
// Corners are set per triangle: positions in 3D or in 640x480 virtual units, normals, texture
// coordinates and colours. The portable members forward to their _DX9 twins when the main device
// type is Direct3D 9 and do nothing otherwise.
//
// The texture's device texture is taken when the list is created: a list whose texture was
// loaded again (after the device was re-created, say) must be created again.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

class EngTexture;
class IDirect3DVertexBuffer9;
class IDirect3DTexture9;

// Vertex layouts (0 and 1 are not used).
enum _EngTriangleListType : int
{
    ETLT_POS_TEX = 2,          // position, u, v (20 bytes)
    ETLT_POS_NORM_TEX = 3,     // position, normal, u, v (32)
    ETLT_POS_NORM_COL = 4,     // position, normal, colour (28)
    ETLT_POS_COL_TEX = 5,      // position, colour, u, v (24)
    ETLT_POS_NORM_COL_TEX = 6, // position, normal, colour, u, v (36)
    ETLT_POS_COL = 7,          // position, colour (16)
};

class EngTriangleList
{
public:
    EngTriangleList();
    ~EngTriangleList();
    EngTriangleList(const EngTriangleList &) = delete;
    EngTriangleList &operator=(const EngTriangleList &) = delete;

    bool Create(_EngTriangleListType type, EngTexture *texture, unsigned count);
    void SetPositions(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                      float y2, float z2);
    // x and y in virtual 640x480 units (y down), mapped to -1..1 with y up.
    void SetPositions2d(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                        float y2, float z2);
    void SetNormals(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                    float y2, float z2);
    void SetTextureCoordinates(unsigned t, float u0, float v0, float u1, float v1, float u2, float v2);
    void SetColour(unsigned t, float r, float g, float b, float a);
    // Null is white.
    void SetColourFromColour(unsigned t, const _ColourRGBA *colour);
    void SetCornerColour(unsigned t, int corner, const _ColourRGBA *colour);
    void Draw();
    void BeginDrawParts();
    void DrawPart(unsigned first, unsigned count);
    void EndDrawParts();
    void Destroy();

    bool IsCreated() const { return m_created != 0; }
    _EngTriangleListType GetType() const { return m_type; }
    unsigned GetNumTriangles() const { return m_count; }
    unsigned GetVertexSize() const { return m_vertex_size; }
    IDirect3DVertexBuffer9 *GetBufferDX9() const { return m_buffer; }

    // --- The Direct3D 9 half ---
    void InitVariables_DX9();
    bool Create_DX9(_EngTriangleListType type, EngTexture *texture, unsigned count);
    void SetPositionsP_DX9(unsigned t, const _Vector3d *a, const _Vector3d *b, const _Vector3d *c);
    void SetPositions_DX9(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                          float y2, float z2);
    void SetPositions2d_DX9(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                            float y2, float z2);
    void SetNormals_DX9(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                        float y2, float z2);
    void SetTextureCoordinates_DX9(unsigned t, float u0, float v0, float u1, float v1, float u2, float v2);
    void SetColour_DX9(unsigned t, float r, float g, float b, float a);
    void SetColourFromColour_DX9(unsigned t, const _ColourRGBA *colour);
    void SetCornerColour_DX9(unsigned t, int corner, const _ColourRGBA *colour);
    void Draw_DX9();
    void BeginDrawParts_DX9();
    void DrawPart_DX9(unsigned first, unsigned count);
    void EndDrawParts_DX9();
    void Destroy_DX9();

private:
    bool IsDX9() const;
    // The buffer locked whole, or null (nothing to write or the lock failed).
    unsigned char *Lock_DX9();
    void Unlock_DX9();

    char m_created;
    _EngTriangleListType m_type;
    EngTexture *m_texture;
    unsigned m_count;
    unsigned m_vertex_size;
    IDirect3DTexture9 *m_current_texture;
    IDirect3DVertexBuffer9 *m_buffer;
    IDirect3DTexture9 *m_d3d_texture;
    EngUInt32 m_fvf;
};
