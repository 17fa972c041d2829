/*
 * Loads an X model through D3DX, converts its vertices, gives its materials their textures and
 * draws it one material subset at a time. LoadFromFile empties the object, LoadMesh_DX9 builds a
 * system-memory mesh with its adjacency, and CompleteLoadingOfMesh_DX9 optimises that mesh into a
 * slot and clones it for the device. Drawing uses the clone of the slot passed in, and GetBestSlot
 * tells which slot that should be. Materials and textures are parallel arrays indexed by subset
 * number, shared by all slots. Destroy releases everything and returns the object to its empty
 * state, so it can load again.
 */
#include "engine/dx9/EngXfileDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/graphics/EngDevice.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{

// The two vertex layouts the conversion can walk as plain floats: position at 0 to 2, normal at 3
// to 5 and, in this first one, u and v at 6 and 7.
constexpr DWORD kFvfPosNormTex = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kFvfPosNorm = D3DFVF_XYZ | D3DFVF_NORMAL;

// Indexed by slot number, so the order here must match the order of the slot constants.
const DWORD kSlotFlags[EXF_NUM_SLOTS] = {D3DXMESHOPT_ATTRSORT, D3DXMESHOPT_STRIPREORDER,
                                         D3DXMESHOPT_VERTEXCACHE};

// The rotation of the conversion. Row vectors: the matrix applied first stands on the left.
void BuildRotation(const _XfileConvert *c, D3DXMATRIX *out)
{
    // Without a conversion the result stays the identity, so the caller need not test for null.
    D3DXMatrixIdentity(out);
    if (!c)
        return;
    D3DXMATRIX r;
    // Appends one axis rotation on the right of the product, so it acts after those already
    // applied. A zero angle is skipped, as it would only multiply by the identity.
    auto apply = [&](int axis)
    {
        float angle = axis == 0 ? c->rotation_x : (axis == 1 ? c->rotation_y : c->rotation_z);
        if (angle == 0)
            return;
        if (axis == 0)
            D3DXMatrixRotationX(&r, angle);
        else if (axis == 1)
            D3DXMatrixRotationY(&r, angle);
        else
            D3DXMatrixRotationZ(&r, angle);
        D3DXMatrixMultiply(out, out, &r);
    };
    // Order 0 turns about z, then y, then x; any other value turns about x, then y, then z. The
    // order matters: with quarter turns (pi/2) about x and z, the vector (1,0,0) becomes (0,1,0)
    // and then (0,0,1) in order 0, but ends at (0,1,0) in the other.
    if (c->rotation_order == 0)
    {
        apply(2);
        apply(1);
        apply(0);
    }
    else
    {
        apply(0);
        apply(1);
        apply(2);
    }
}

// Multiplies a row vector by the upper 3x3 part, which suits positions and normals alike because
// no translation is applied. The inputs are copied first, since v is overwritten while the later
// components still need the old values.
void Rotate3(const D3DXMATRIX &m, float *v)
{
    float x = v[0], y = v[1], z = v[2];
    v[0] = x * m._11 + y * m._21 + z * m._31;
    v[1] = x * m._12 + y * m._22 + z * m._32;
    v[2] = x * m._13 + y * m._23 + z * m._33;
}

void Swap(float &a, float &b)
{
    float t = a;
    a = b;
    b = t;
}

} // namespace

EngXfileDX9::EngXfileDX9()
{
    // InitVariables does not touch the owner, so it survives Destroy and later loads. It is handed
    // to the texture name callback.
    m_owner = nullptr;
    m_textures = nullptr;
    m_materials = nullptr;
    std::memset(m_slots, 0, sizeof(m_slots));
    InitVariables();
}

EngXfileDX9::~EngXfileDX9()
{
    Destroy();
}

// Sets the empty state by overwriting pointers without releasing them. Call it only on a new
// object or after everything has been freed, as Destroy does; otherwise the meshes and arrays
// leak.
void EngXfileDX9::InitVariables()
{
    m_loaded = 0;
    std::memset(m_slots, 0, sizeof(m_slots));
    std::memset(m_slot_valid, 0, sizeof(m_slot_valid));
    m_num_materials = 0;
    m_textures = nullptr;
    m_materials = nullptr;
    m_centre = {0, 0, 0};
    m_radius = 0;
}

bool EngXfileDX9::LoadFromFile(const char *folder, const char *file, float sx, float sy, float sz,
                               const _XfileConvert *convert, char with_alpha, char alpha_type,
                               EngXfileTextureNameCB cb, void *context1, void *context2)
{
    if (!file)
    {
        DebugError(ENG_FUNC, "No filename");
        return false;
    }
    // An empty name or one longer than 511 characters is refused here, before Destroy, so a bad
    // name leaves the current model untouched.
    if (!*file || std::strlen(file) > 511)
    {
        DebugError(ENG_FUNC, "Invalid filename <%s>", file);
        return false;
    }
    // From here on the old model is gone, even if the new file turns out not to exist.
    // LoadMesh_DX9 relies on this, as it allocates the material and texture arrays afresh.
    Destroy();
    char path[1024];
    if (folder && *folder)
        std::snprintf(path, sizeof(path), "%s/%s", folder, file);
    else
        std::snprintf(path, sizeof(path), "%s", file);
    if (!EngFileExists(path, 0))
    {
        DebugError(ENG_FUNC, "File does not exist <%s>", path);
        return false;
    }
    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *adjacency = nullptr;
    HRESULT hr = LoadMesh_DX9(path, folder, sx, sy, sz, convert, with_alpha, alpha_type, cb, context1,
                              context2, &mesh, &adjacency);
    if (!EngUtilsDX9_CheckResult("EngXfileDX9::LoadFromFile", "LoadMesh_DX9", hr) || !mesh)
    {
        // Nothing of a failed load is kept: the model stays empty and not loaded.
        if (adjacency)
            adjacency->Release();
        Destroy();
        return false;
    }
    // Both references pass to the callee, which releases them.
    return CompleteLoadingOfMesh_DX9(mesh, adjacency);
}

// Returns the mesh and adjacency through the out pointers, each with a reference the caller must
// release. On failure both stay null, but the members may already be partly filled, so the caller
// has to follow with Destroy.
HRESULT EngXfileDX9::LoadMesh_DX9(const char *path, const char *folder, float sx, float sy, float sz,
                                  const _XfileConvert *convert, char with_alpha, char alpha_type,
                                  EngXfileTextureNameCB cb, void *context1, void *context2,
                                  ID3DXMesh **out_mesh, ID3DXBuffer **out_adjacency)
{
    const char *where = "LoadMesh_DX9";
    *out_mesh = nullptr;
    *out_adjacency = nullptr;
    D3DXMATRIX rotation;
    BuildRotation(convert, &rotation);

    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *adjacency = nullptr, *materials = nullptr;
    DWORD count = 0;
    // The mesh is loaded into system memory because the steps below lock its buffers to read and
    // rewrite them.
    HRESULT hr = D3DXLoadMeshFromXA(path, D3DXMESH_SYSTEMMEM, eng_dx9_device, &adjacency, &materials, nullptr,
                                    &count, &mesh);
    // Captures by reference, so it releases whatever the three pointers hold at the time of the
    // call, including a mesh that has since been replaced by its clone.
    auto fail = [&](HRESULT result)
    {
        if (materials)
            materials->Release();
        if (adjacency)
            adjacency->Release();
        if (mesh)
            mesh->Release();
        return result;
    };
    if (!EngUtilsDX9_CheckResult(where, "D3DXLoadMeshFromX", hr))
        return fail(hr);

    // --- Materials and their textures ---
    if (m_materials)
        DebugError(ENG_FUNC, "mesh m_materials not null");
    if (m_textures)
        DebugError(ENG_FUNC, "mesh m_textures not null");
    // At least one element is allocated, so the pointers are non-null even for a model with no
    // materials. Other methods take non-null arrays to mean that material data exists.
    m_materials = new (std::nothrow) _EngXfileMaterial[count ? count : 1];
    if (!m_materials)
    {
        DebugError(ENG_FUNC, "Out of memory (m_materials)");
        return fail(E_OUTOFMEMORY);
    }
    m_textures = new (std::nothrow) EngTexture[count ? count : 1];
    if (!m_textures)
    {
        DebugError(ENG_FUNC, "Out of memory (m_textures)");
        return fail(E_OUTOFMEMORY);
    }
    // Set only once both arrays exist, because Destroy uses it as the bound when it unloads the
    // textures.
    m_num_materials = count;
    const D3DXMATERIAL *list =
        materials ? static_cast<const D3DXMATERIAL *>(materials->GetBufferPointer()) : nullptr;
    for (DWORD i = 0; i < count && list; i++)
    {
        _EngXfileMaterial &m = m_materials[i];
        // Clearing the whole entry also turns blending off, so a new material draws without it
        // until blend_on is set.
        std::memset(&m, 0, sizeof(m));
        m.material = list[i].MatD3D;
        // Ambient light then tints the surface with its diffuse colour.
        m.material.Ambient = m.material.Diffuse;
        const char *name = list[i].pTextureFilename;
        if (name && *name)
        {
            char texture_path[1024];
            char *given = nullptr;
            if (cb)
            {
                // The callback receives copies, so it can edit the strings without altering the
                // caller's folder or the D3DX material buffer. A null folder is passed on as null,
                // not as an empty string.
                char folder_copy[1024], name_copy[512];
                std::snprintf(folder_copy, sizeof(folder_copy), "%s", folder ? folder : "");
                std::snprintf(name_copy, sizeof(name_copy), "%s", name);
                given = cb(m_owner, static_cast<int>(i), folder ? folder_copy : nullptr, name_copy, context1,
                           context2);
            }
            // A path from the callback is used as it is, without the folder; null falls back to
            // the default. For example, folder "models" and name "wood.jpg" give
            // "models\wood.jpg". The returned string is not freed here.
            if (given)
                std::snprintf(texture_path, sizeof(texture_path), "%s", given);
            else if (folder && *folder)
                std::snprintf(texture_path, sizeof(texture_path), "%s\\%s", folder, name);
            else
                std::snprintf(texture_path, sizeof(texture_path), "%s", name);
            // A missing texture is reported but does not fail the load; the subset is then drawn
            // untextured if the texture is not ok.
            if (!m_textures[i].LoadFromFileUsingExt(texture_path, with_alpha, alpha_type, ETFE_JPG, 0))
                DebugError(ENG_FUNC, "Could not load texture <%s>", texture_path);
        }
        else
            m_textures[i].Unload();
    }
    // The list and its file names point into this buffer, so it can go only after the loop.
    if (materials)
        materials->Release();
    // Keeps a later fail from releasing the buffer a second time.
    materials = nullptr;

    // --- Conversion of the vertices ---
    bool unit_scale = sx == 1 && sy == 1 && sz == 1;
    if (!unit_scale || convert)
    {
        if (convert && convert->reverse_winding)
        {
            DWORD faces = mesh->GetNumFaces();
            if (faces == 0)
            {
                DebugError(ENG_FUNC, "No faces");
                return fail(E_FAIL);
            }
            IDirect3DIndexBuffer9 *ib = nullptr;
            hr = mesh->GetIndexBuffer(&ib);
            if (!EngUtilsDX9_CheckResult(where, "GetIndexBuffer", hr))
                return fail(hr);
            WORD *idx = nullptr;
            hr = ib->Lock(0, 0, reinterpret_cast<void **>(&idx), 0);
            if (!EngUtilsDX9_CheckResult(where, "IndexBuffer Lock", hr))
            {
                ib->Release();
                return fail(hr);
            }
            // Swapping the last two indices of each triangle turns (0,1,2) into (0,2,1), which
            // reverses the side that counts as front. Mirroring a model along one axis flips its
            // winding, and this can compensate.
            for (DWORD f = 0; f < faces; f++)
            {
                WORD t = idx[f * 3 + 1];
                idx[f * 3 + 1] = idx[f * 3 + 2];
                idx[f * 3 + 2] = t;
            }
            ib->Unlock();
            ib->Release();
        }
        // The loop below uses fixed float offsets, so another layout fails the load instead of
        // having the wrong fields rewritten. A model without normals can therefore load only at
        // unit scale and with no conversion.
        DWORD fvf = mesh->GetFVF();
        if (fvf != kFvfPosNormTex && fvf != kFvfPosNorm)
        {
            DebugError(ENG_FUNC, "Unknown FVF [0x%x]- cannot apply scale", static_cast<unsigned>(fvf));
            return fail(E_FAIL);
        }
        bool has_uv = fvf == kFvfPosNormTex;
        IDirect3DVertexBuffer9 *vb = nullptr;
        hr = mesh->GetVertexBuffer(&vb);
        if (!EngUtilsDX9_CheckResult(where, "GetVertexBuffer[1]", hr))
            return fail(hr);
        BYTE *data = nullptr;
        hr = vb->Lock(0, 0, reinterpret_cast<void **>(&data), 0);
        if (!EngUtilsDX9_CheckResult(where, has_uv ? "Lock[1a]" : "Lock[1b]", hr))
        {
            vb->Release();
            return fail(hr);
        }
        const DWORD stride = mesh->GetNumBytesPerVertex();
        const DWORD n = mesh->GetNumVertices();
        for (DWORD i = 0; i < n; i++)
        {
            // The step between vertices comes from the mesh, while the offsets within a vertex
            // follow the layout checked above.
            float *v = reinterpret_cast<float *>(data + static_cast<size_t>(i) * stride);
            float *pos = v, *normal = v + 3, *uv = has_uv ? v + 6 : nullptr;
            if (convert)
            {
                // Flips come before the u/v swap, so flip_u acts on the file's own u: (0.25, 0.5)
                // with flip_u and swap_uv becomes (0.75, 0.5) and then (0.5, 0.75).
                if (uv && convert->flip_u)
                    uv[0] = 1 - uv[0];
                if (uv && convert->flip_v)
                    uv[1] = 1 - uv[1];
                Rotate3(rotation, pos);
                Rotate3(rotation, normal);
                // Signs are changed after the rotation, so these flags refer to the rotated axes.
                if (convert->negate_position_x)
                    pos[0] = -pos[0];
                if (convert->negate_position_y)
                    pos[1] = -pos[1];
                if (convert->negate_position_z)
                    pos[2] = -pos[2];
                if (convert->negate_normal_x)
                    normal[0] = -normal[0];
                if (convert->negate_normal_y)
                    normal[1] = -normal[1];
                if (convert->negate_normal_z)
                    normal[2] = -normal[2];
            }
            // Scaling comes after rotation and negation but before the y/z swap, so sz scales the
            // value that may end up as y. With a scale of (1,1,10) and swap_position_yz, a rotated
            // (1,2,3) becomes (1,2,30) and then (1,30,2). Normals are not scaled.
            if (!unit_scale)
            {
                pos[0] *= sx;
                pos[1] *= sy;
                pos[2] *= sz;
            }
            if (convert)
            {
                if (convert->swap_position_yz)
                    Swap(pos[1], pos[2]);
                if (convert->swap_normal_yz)
                    Swap(normal[1], normal[2]);
                if (uv && convert->swap_uv)
                    Swap(uv[0], uv[1]);
            }
        }
        vb->Unlock();
        vb->Release();
    }

    // --- Bounding sphere ---
    {
        // Measured after the conversion, so the centre and radius are in the model's final units
        // and axes.
        IDirect3DVertexBuffer9 *vb = nullptr;
        hr = mesh->GetVertexBuffer(&vb);
        if (!EngUtilsDX9_CheckResult(where, "GetVertexBuffer", hr))
            return fail(hr);
        void *data = nullptr;
        hr = vb->Lock(0, 0, &data, D3DLOCK_READONLY);
        if (!EngUtilsDX9_CheckResult(where, "Lock[2]", hr))
        {
            vb->Release();
            return fail(hr);
        }
        D3DXVECTOR3 centre(0, 0, 0);
        float radius = 0;
        // The position is the first field of a vertex, so the start of the buffer serves as the
        // first point and the vertex size as the step.
        hr = D3DXComputeBoundingSphere(static_cast<const D3DXVECTOR3 *>(data), mesh->GetNumVertices(),
                                       D3DXGetFVFVertexSize(mesh->GetFVF()), &centre, &radius);
        vb->Unlock();
        vb->Release();
        if (!EngUtilsDX9_CheckResult(where, "D3DXComputeBoundingSphere", hr))
            return fail(hr);
        m_centre = {centre.x, centre.y, centre.z};
        m_radius = radius;
    }

    // --- Normals for a model without them ---
    if (!(mesh->GetFVF() & D3DFVF_NORMAL))
    {
        // Reached only by unconverted models, since the conversion rejects a layout without
        // normals. The clone adds room for the normals, which are then computed from the faces and
        // their adjacency.
        ID3DXMesh *with = nullptr;
        hr = mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF() | D3DFVF_NORMAL, eng_dx9_device, &with);
        if (!EngUtilsDX9_CheckResult(where, "CloneMeshFVF[2]", hr))
            return fail(hr);
        // The clone takes the place of the source before the normals are computed, so a failure
        // there releases the clone and not the freed source.
        mesh->Release();
        mesh = with;
        hr = D3DXComputeNormals(mesh, static_cast<const DWORD *>(adjacency->GetBufferPointer()));
        if (!EngUtilsDX9_CheckResult(where, "D3DXComputeNormals", hr))
            return fail(hr);
    }
    *out_mesh = mesh;
    *out_adjacency = adjacency;
    return D3D_OK;
}

// Takes over the references to mesh and adjacency. It tries vertex cache order first, then strip
// order, then plain attribute sorting, and stops at the first success, so a load fills at most one
// slot.
bool EngXfileDX9::CompleteLoadingOfMesh_DX9(ID3DXMesh *mesh, ID3DXBuffer *adjacency)
{
    if (OptimiseMeshData_DX9(mesh, adjacency, kSlotFlags[EXF_SLOT_VERTEX_CACHE],
                             &m_slots[EXF_SLOT_VERTEX_CACHE]) == 0)
        m_slot_valid[EXF_SLOT_VERTEX_CACHE] = 1;
    else
    {
        DebugError(ENG_FUNC, "Could not optimize for vertex cache - trying strip re-order instead");
        if (OptimiseMeshData_DX9(mesh, adjacency, kSlotFlags[EXF_SLOT_STRIP_REORDERED],
                                 &m_slots[EXF_SLOT_STRIP_REORDERED]) == 0)
            m_slot_valid[EXF_SLOT_STRIP_REORDERED] = 1;
        else
        {
            DebugError(ENG_FUNC, "Could not optimize for strip reorde - trying attribute sort instead");
            if (OptimiseMeshData_DX9(mesh, adjacency, kSlotFlags[EXF_SLOT_ATTRIBUTE_SORTED],
                                     &m_slots[EXF_SLOT_ATTRIBUTE_SORTED]) == 0)
                m_slot_valid[EXF_SLOT_ATTRIBUTE_SORTED] = 1;
            else
                DebugError(ENG_FUNC, "No optimised mesh");
        }
    }
    // Optimize wrote its result to a separate mesh, so the source is no longer needed.
    if (mesh)
        mesh->Release();
    if (adjacency)
        adjacency->Release();
    // Only valid slots get a device copy; without one, DrawMeshData_DX9 draws nothing for that
    // slot.
    for (int s = 0; s < EXF_NUM_SLOTS; s++)
        if (m_slot_valid[s])
            UpdateLocalMeshes_DX9(&m_slots[s]);
    m_loaded = 1;
    return true;
}

// Returns 0 on success and -1 on failure, with the slot's mesh left null if Optimize fails. The
// source mesh is not changed, so the caller can try again with other flags. A slot that already
// holds a mesh is refused, because overwriting the pointer would leak it.
int EngXfileDX9::OptimiseMeshData_DX9(ID3DXMesh *mesh, ID3DXBuffer *adjacency, DWORD flags, _SMeshData *slot)
{
    if (!mesh || !slot)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return -1;
    }
    if (slot->mesh)
    {
        DebugError(ENG_FUNC, "Already optimized");
        return -1;
    }
    // The numbers follow the order in which the caller tries the slots, so the label in an error
    // tells which attempt failed.
    const char *names[EXF_NUM_SLOTS] = {"EngXfileDX9::OptimiseMeshData_DX9[3]",
                                        "EngXfileDX9::OptimiseMeshData_DX9[2]",
                                        "EngXfileDX9::OptimiseMeshData_DX9[1]"};
    const char *where = slot == &m_slots[0] ? names[0] : (slot == &m_slots[1] ? names[1] : names[2]);
    const DWORD *adj = adjacency ? static_cast<const DWORD *>(adjacency->GetBufferPointer()) : nullptr;
    HRESULT hr = mesh->Optimize(flags | D3DXMESH_SYSTEMMEM, adj, nullptr, nullptr, nullptr, &slot->mesh);
    if (!EngUtilsDX9_CheckResult(where, "Optimize", hr))
    {
        slot->mesh = nullptr;
        return -1;
    }
    return 0;
}

// Clones the slot's system-memory mesh into the managed pool, which Direct3D restores by itself
// after a device reset. The clone is write-only, so anything that reads vertices must use the
// system-memory mesh.
void EngXfileDX9::UpdateLocalMeshes_DX9(_SMeshData *slot)
{
    if (!slot || !slot->mesh)
        return;
    if (slot->local)
    {
        DebugError(ENG_FUNC, "Mesh data already created");
        return;
    }
    HRESULT hr = slot->mesh->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_VB_WRITEONLY, slot->mesh->GetFVF(),
                                          eng_dx9_device, &slot->local);
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "CloneMeshFVF", hr))
    {
        slot->local = nullptr;
        return;
    }
    if (slot->local_vertices)
    {
        DebugError(ENG_FUNC, "Already have vertex buffer");
        return;
    }
    // This adds a reference of its own to the vertex buffer, which ReleaseMeshData_DX9 gives back
    // separately from the mesh.
    hr = slot->local->GetVertexBuffer(&slot->local_vertices);
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "GetVertexBuffer", hr))
        slot->local_vertices = nullptr;
}

void EngXfileDX9::ReleaseMeshData_DX9(_SMeshData *slot)
{
    // The layer's meshes live in system memory and keep their device alive, so they are released
    // whether or not the device is still up.
    if (!slot)
        return;
    if (slot->local_vertices)
        slot->local_vertices->Release();
    if (slot->local)
        slot->local->Release();
    if (slot->mesh)
        slot->mesh->Release();
    // Cleared so that a second call does nothing and the slot can be filled again.
    slot->local_vertices = nullptr;
    slot->local = nullptr;
    slot->mesh = nullptr;
}

// Replaces the texture of one material. A null or empty file name just unloads the old texture and
// counts as success. With only_if_loaded set, a material whose texture is not ok is left alone,
// and a model without material data also returns true, since there is nothing to replace.
bool EngXfileDX9::SetMaterialTextureFromFile(int material, const char *file, char with_alpha, char alpha_type,
                                             char only_if_loaded)
{
    if (m_materials && m_textures)
    {
        if (material < 0 || material >= static_cast<int>(m_num_materials))
        {
            DebugError(ENG_FUNC, "Model only has %u m_materials [%d]", m_num_materials, material);
            return false;
        }
        EngTexture &t = m_textures[material];
        if (!only_if_loaded || t.IsOk())
        {
            // The old texture goes first, so a failed load leaves the material with no texture,
            // not with the previous one.
            t.Unload();
            if (file && *file && !t.LoadFromFileUsingExt(file, with_alpha, alpha_type, ETFE_JPG, 0))
            {
                DebugError(ENG_FUNC, "Could not load texture <%s> for model", file);
                return false;
            }
        }
        return true;
    }
    if (!only_if_loaded)
    {
        DebugError(ENG_FUNC, "No m_materials");
        return false;
    }
    return true;
}

void EngXfileDX9::SetNoTexture()
{
    if (eng_dx9_device)
        eng_dx9_device->SetTexture(0, nullptr);
}

// Searches in the same order of preference as loading, from vertex cache down to attribute sorted,
// and returns -1 if no slot is valid. DrawMeshData_DX9 accepts that -1 and draws nothing.
int EngXfileDX9::GetBestSlot() const
{
    for (int s = EXF_SLOT_VERTEX_CACHE; s >= EXF_SLOT_ATTRIBUTE_SORTED; s--)
        if (m_slot_valid[s])
            return s;
    return -1;
}

// A negative subset draws every material, otherwise only the one with that number. texture_set and
// material_changed carry the device state from one call to the next: pass in what the previous
// call wrote out, and clean up only on the last call of a series. Both outputs are written even
// when nothing was drawn.
void EngXfileDX9::DrawMeshData_DX9(int slot, int subset, char texture_set, char material_changed,
                                   char unset_texture_at_end, char default_material_at_end,
                                   char *texture_set_out, char *material_changed_out)
{
    bool drawn = false;
    if (eng_dx9_device && slot >= 0 && slot < EXF_NUM_SLOTS && m_slots[slot].local && m_materials &&
        m_textures)
    {
        for (unsigned i = 0; i < m_num_materials; i++)
        {
            if (subset >= 0 && static_cast<unsigned>(subset) != i)
                continue;
            _EngXfileMaterial &m = m_materials[i];
            bool saved = false;
            if (m.blend_on && eng_current_device)
            {
                saved = eng_current_device->SaveOrRestoreBlendingState(true);
                eng_current_device->EnableBlendingType(m.blend_type);
            }
            EngUtilsDX9_CheckResult(ENG_FUNC, "SetMaterial", eng_dx9_device->SetMaterial(&m.material));
            material_changed = 1;
            // Stage 0 is cleared only if a texture was set before. With a textured subset followed
            // by two plain ones, the flag goes 1, 0, 0 and SetNoTexture runs once.
            if (m_textures[i].IsOk())
            {
                m_textures[i].SetDeviceTextureToTexture();
                texture_set = 1;
            }
            else if (texture_set)
            {
                SetNoTexture();
                texture_set = 0;
            }
            if (saved)
                eng_current_device->SaveOrRestoreBlendingState(false);
            EngUtilsDX9_CheckResult(ENG_FUNC, "DrawSubset", m_slots[slot].local->DrawSubset(i));
            drawn = true;
        }
    }
    // The default material is restored only if this call drew something; otherwise the caller's
    // flag is passed on unchanged.
    if (default_material_at_end && drawn && eng_device_dx9)
    {
        eng_device_dx9->SetMaterialToDefault();
        material_changed = 0;
    }
    if (unset_texture_at_end && texture_set)
    {
        SetNoTexture();
        texture_set = 0;
    }
    if (texture_set_out)
        *texture_set_out = texture_set;
    if (material_changed_out)
        *material_changed_out = material_changed;
}

// Can be called repeatedly and on an empty object, because InitVariables leaves null pointers and
// a zero count behind.
void EngXfileDX9::Destroy()
{
    if (m_textures)
    {
        // Needs the material count, so it must run before InitVariables resets it.
        for (unsigned i = 0; i < m_num_materials; i++)
            m_textures[i].Unload();
        delete[] m_textures;
    }
    delete[] m_materials;
    for (_SMeshData &s : m_slots)
        ReleaseMeshData_DX9(&s);
    // Must come last, as it forgets the pointers the steps above release.
    InitVariables();
}
