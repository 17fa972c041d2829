#pragma once
// EngXfileDX9: the Direct3D 9 part of EngXfile. The model read through the 3D layer's mesh
// reader, three optimised copies of it (attribute-sorted, strip-reordered and
// vertex-cache-optimised) with a local copy each for drawing, and its materials and textures.

#include "engine/core/EngGeometry.h"
#include "engine/graphics/EngXfile.h"
#include "engine/graphics/EngTexture.h"
#include "platform/d3d9/D3DXMesh.h"

// One optimised copy.
struct _SMeshData
{
    ID3DXMesh *mesh;                        // system memory
    ID3DXMesh *local;                       // the copy that is drawn
    IDirect3DVertexBuffer9 *local_vertices; // the local copy's vertices
};

struct _EngXfileMaterial
{
    D3DMATERIAL9 material; // ambient equal to diffuse
    char blend_on;
    char blend_type;
    char spare[2];
};
static_assert(sizeof(D3DMATERIAL9) == 68 && sizeof(_EngXfileMaterial) == 72, "_EngXfileMaterial layout");

enum _EngXfileSlot
{
    EXF_SLOT_ATTRIBUTE_SORTED = 0,
    EXF_SLOT_STRIP_REORDERED = 1,
    EXF_SLOT_VERTEX_CACHE = 2,
    EXF_NUM_SLOTS = 3,
};

class EngXfileDX9
{
public:
    EngXfileDX9();
    ~EngXfileDX9();
    EngXfileDX9(const EngXfileDX9 &) = delete;
    EngXfileDX9 &operator=(const EngXfileDX9 &) = delete;

    void InitVariables();
    void SetOwner(EngXfile *owner) { m_owner = owner; }

    bool LoadFromFile(const char *folder, const char *file, float sx, float sy, float sz,
                      const _XfileConvert *convert, char with_alpha, char alpha_type,
                      EngXfileTextureNameCB cb, void *context1, void *context2);
    // The converted mesh (system memory) and its adjacency in *mesh and *adjacency; on failure
    // both stay null and the failing result is returned.
    HRESULT LoadMesh_DX9(const char *path, const char *folder, float sx, float sy, float sz,
                         const _XfileConvert *convert, char with_alpha, char alpha_type,
                         EngXfileTextureNameCB cb, void *context1, void *context2, ID3DXMesh **mesh,
                         ID3DXBuffer **adjacency);
    // Takes over mesh and adjacency (both released here).
    bool CompleteLoadingOfMesh_DX9(ID3DXMesh *mesh, ID3DXBuffer *adjacency);
    // 0 on success, -1 on failure.
    int OptimiseMeshData_DX9(ID3DXMesh *mesh, ID3DXBuffer *adjacency, DWORD flags, _SMeshData *slot);
    void UpdateLocalMeshes_DX9(_SMeshData *slot);
    void ReleaseMeshData_DX9(_SMeshData *slot);

    bool SetMaterialTextureFromFile(int material, const char *file, char with_alpha, char alpha_type,
                                    char only_if_loaded);
    // subset -1 draws every material. The flags tell (in and out) whether a texture is set on the
    // device and whether the material was changed.
    void DrawMeshData_DX9(int slot, int subset, char texture_set, char material_changed,
                          char unset_texture_at_end, char default_material_at_end, char *texture_set_out,
                          char *material_changed_out);
    // The slot that Draw uses, or -1.
    int GetBestSlot() const;
    void SetNoTexture();
    void Destroy();

    bool IsLoaded() const { return m_loaded != 0; }
    bool IsSlotValid(int slot) const { return slot >= 0 && slot < EXF_NUM_SLOTS && m_slot_valid[slot]; }
    const _SMeshData &GetSlot(int slot) const { return m_slots[slot]; }
    unsigned GetNumMaterials() const { return m_num_materials; }
    EngTexture *GetMaterialTexture(int i)
    {
        return m_textures && i >= 0 && i < static_cast<int>(m_num_materials) ? &m_textures[i] : nullptr;
    }
    const _EngXfileMaterial *GetMaterial(int i) const
    {
        return m_materials && i >= 0 && i < static_cast<int>(m_num_materials) ? &m_materials[i] : nullptr;
    }
    const _Vector3d &GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }

private:
    char m_loaded;
    EngXfile *m_owner;
    _SMeshData m_slots[EXF_NUM_SLOTS];
    char m_slot_valid[EXF_NUM_SLOTS];
    unsigned m_num_materials;
    EngTexture *m_textures;
    _EngXfileMaterial *m_materials;
    _Vector3d m_centre;
    float m_radius;
};
