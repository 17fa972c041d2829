/*
 * Keeps meshes in ordinary memory and draws them by handing the device plain triangle lists.
 * D3DXMakeMesh makes a mesh with zeroed storage, which callers fill through the locks; DrawSubset
 * then gathers the triangles of one subset and keeps them until a lock that may write clears them.
 * Cloning and optimizing build a new mesh and leave the source as it was. A buffer view holds a
 * reference to its mesh and a mesh holds one to its device, so callers may release them in any
 * order. Field offsets within a vertex come from D3DXDecodeFvfLayout throughout.
 */
#include "platform/d3d9/D3DXMesh.h"
#include "platform/d3d9/D3DXMeshInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{

// --- Vertex layouts ---

using FvfLayout = D3DXFvfLayout;

FvfLayout DecodeLayout(DWORD fvf)
{
    return D3DXDecodeFvfLayout(fvf);
}

// --- Buffers ---

class MemoryBuffer final : public ID3DXBuffer
{
public:
    // The contents start as zeros, and the maker owns the first reference.
    explicit MemoryBuffer(DWORD size) : m_data(size, 0) {}
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is copied first because the member is gone after the delete.
        ULONG r = --m_refs;
        if (r == 0)
            delete this;
        return r;
    }
    // An empty buffer gives null, so callers must check the size before copying.
    void *GetBufferPointer() override { return m_data.empty() ? nullptr : m_data.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_data.size()); }

private:
    std::vector<BYTE> m_data;
    ULONG m_refs = 1;
};

// The views call into Mesh, so their methods that use it are defined after it.
class Mesh;

// Views of a mesh's vertex and index memory; each keeps the mesh alive.
class MeshVertexBuffer final : public IDirect3DVertexBuffer9
{
public:
    explicit MeshVertexBuffer(Mesh *mesh);
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9 **device) override;
    HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags) override;
    HRESULT Unlock() override;

private:
    // Private, so that a view can end only through Release.
    ~MeshVertexBuffer() override = default;
    // A counted reference, taken in the constructor and given back by the last Release.
    Mesh *m_mesh;
    // A plain integer, like the other counts here: references to one object must not be taken or
    // dropped on two threads at once.
    ULONG m_refs = 1;
};

class MeshIndexBuffer final : public IDirect3DIndexBuffer9
{
public:
    explicit MeshIndexBuffer(Mesh *mesh);
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9 **device) override;
    HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags) override;
    HRESULT Unlock() override;

private:
    ~MeshIndexBuffer() override = default;
    Mesh *m_mesh;
    ULONG m_refs = 1;
};

class Mesh final : public ID3DXMesh
{
public:
    // device may be null: such a mesh can be filled, cloned and optimized, but not drawn.
    Mesh(DWORD options, DWORD fvf, IDirect3DDevice9 *device)
        : m_options(options), m_fvf(fvf), m_device(device)
    {
        m_layout = DecodeLayout(fvf);
        if (m_device)
            m_device->AddRef();
    }

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG r = --m_refs;
        if (r == 0)
            delete this;
        return r;
    }
    HRESULT GetDevice(IDirect3DDevice9 **device) override
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        *device = m_device;
        // Without a device the caller gets both a null pointer and an error. Otherwise the
        // reference added below is the caller's to release.
        if (!m_device)
            return D3DERR_INVALIDCALL;
        m_device->AddRef();
        return D3D_OK;
    }
    DWORD GetFVF() override { return m_fvf; }
    DWORD GetNumVertices() override { return m_vertex_count; }
    // There is one attribute per face, so their number is the face count; m_indices must stay
    // three times as long.
    DWORD GetNumFaces() override { return static_cast<DWORD>(m_attributes.size()); }
    DWORD GetNumBytesPerVertex() override { return static_cast<DWORD>(m_layout.size); }
    DWORD GetOptions() override { return m_options; }

    // Each call makes a new view with its own count, starting at one for the caller. The mesh
    // lives at least as long as that view.
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9 **buffer) override
    {
        if (!buffer)
            return D3DERR_INVALIDCALL;
        *buffer = new (std::nothrow) MeshVertexBuffer(this);
        return *buffer ? D3D_OK : E_OUTOFMEMORY;
    }
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9 **buffer) override
    {
        if (!buffer)
            return D3DERR_INVALIDCALL;
        *buffer = new (std::nothrow) MeshIndexBuffer(this);
        return *buffer ? D3D_OK : E_OUTOFMEMORY;
    }
    HRESULT LockVertexBuffer(DWORD flags, void **data) override
    {
        if (!data || m_vertices.empty())
            return D3DERR_INVALIDCALL;
        *data = m_vertices.data();
        // The pointer leads straight into the storage, so the copied triangles go stale once the
        // caller writes. They are dropped here and not at unlock: writing must be finished before
        // the next DrawSubset, or that draw would keep half-written vertices.
        if (!(flags & D3DLOCK_READONLY))
            m_cache.clear();
        return D3D_OK;
    }
    HRESULT UnlockVertexBuffer() override { return D3D_OK; }
    HRESULT LockIndexBuffer(DWORD flags, void **data) override
    {
        if (!data || m_indices.empty())
            return D3DERR_INVALIDCALL;
        *data = m_indices.data();
        // The cached triangles were picked out by these indices, so they go stale in the same way.
        if (!(flags & D3DLOCK_READONLY))
            m_cache.clear();
        return D3D_OK;
    }
    HRESULT UnlockIndexBuffer() override { return D3D_OK; }
    HRESULT LockAttributeBuffer(DWORD flags, DWORD **data) override
    {
        if (!data || m_attributes.empty())
            return D3DERR_INVALIDCALL;
        *data = m_attributes.data();
        // A new attribute moves a face to another subset, which changes the lists of both.
        if (!(flags & D3DLOCK_READONLY))
            m_cache.clear();
        return D3D_OK;
    }
    HRESULT UnlockAttributeBuffer() override { return D3D_OK; }

    HRESULT DrawSubset(DWORD subset) override;
    HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9 *device, ID3DXMesh **out) override;
    HRESULT Optimize(DWORD flags, const DWORD *adjacency_in, DWORD *adjacency_out, DWORD *face_remap,
                     ID3DXBuffer **vertex_remap, ID3DXMesh **out) override;
    HRESULT GenerateAdjacency(float epsilon, DWORD *adjacency) override;

    // Sizes the storage; false when memory runs out.
    bool Allocate(DWORD vertices, DWORD faces)
    {
        // assign throws when memory runs out. The mesh may then be partly sized, so callers
        // release it instead of using it.
        try
        {
            m_vertex_count = vertices;
            m_vertices.assign(static_cast<size_t>(vertices) * m_layout.size, 0);
            m_indices.assign(static_cast<size_t>(faces) * 3, 0);
            m_attributes.assign(faces, 0);
        }
        catch (...)
        {
            return false;
        }
        return true;
    }

    // i is not checked here; callers keep it below the vertex count. The product is taken in
    // size_t so that it cannot wrap at 32 bits.
    BYTE *Vertex(DWORD i) { return m_vertices.data() + static_cast<size_t>(i) * m_layout.size; }
    const FvfLayout &Layout() const { return m_layout; }
    IDirect3DDevice9 *Device() const { return m_device; }
    void Changed() { m_cache.clear(); }

    // Vertices packed without gaps, m_layout.size bytes each. Writing to these vectors directly
    // does not clear m_cache, as the locks do.
    std::vector<BYTE> m_vertices;
    // Three per face. At 16 bits each, they can name vertices up to 65535.
    std::vector<WORD> m_indices;
    // The subset number of each face.
    std::vector<DWORD> m_attributes;

private:
    ~Mesh() override
    {
        if (m_device)
            m_device->Release();
    }

    ULONG m_refs = 1;
    DWORD m_options;
    DWORD m_fvf;
    FvfLayout m_layout;
    // A counted reference, or null.
    IDirect3DDevice9 *m_device;
    DWORD m_vertex_count = 0;
    // The triangles of each subset laid out for drawing, made on first draw.
    std::map<DWORD, std::vector<BYTE>> m_cache;
};

MeshVertexBuffer::MeshVertexBuffer(Mesh *mesh) : m_mesh(mesh)
{
    m_mesh->AddRef();
}

ULONG MeshVertexBuffer::Release()
{
    ULONG r = --m_refs;
    if (r == 0)
    {
        // This may be the last reference and destroy the mesh, so m_mesh is not touched
        // afterwards.
        m_mesh->Release();
        delete this;
    }
    return r;
}

HRESULT MeshVertexBuffer::GetDevice(IDirect3DDevice9 **device)
{
    return m_mesh->GetDevice(device);
}

// Goes through the mesh's own lock, so a writing lock of the view also clears the cached
// triangles. offset is in bytes and must fall inside the storage; the pointer reaches to the end
// of it whatever size says.
HRESULT MeshVertexBuffer::Lock(UINT offset, UINT size, void **data, DWORD flags)
{
    void *base = nullptr;
    HRESULT hr = m_mesh->LockVertexBuffer(flags, &base);
    if (hr != D3D_OK)
        return hr;
    if (offset >= m_mesh->m_vertices.size())
        return D3DERR_INVALIDCALL;
    *data = static_cast<BYTE *>(base) + offset;
    return D3D_OK;
}

HRESULT MeshVertexBuffer::Unlock()
{
    return m_mesh->UnlockVertexBuffer();
}

MeshIndexBuffer::MeshIndexBuffer(Mesh *mesh) : m_mesh(mesh)
{
    m_mesh->AddRef();
}

ULONG MeshIndexBuffer::Release()
{
    ULONG r = --m_refs;
    if (r == 0)
    {
        m_mesh->Release();
        delete this;
    }
    return r;
}

HRESULT MeshIndexBuffer::GetDevice(IDirect3DDevice9 **device)
{
    return m_mesh->GetDevice(device);
}

HRESULT MeshIndexBuffer::Lock(UINT offset, UINT size, void **data, DWORD flags)
{
    void *base = nullptr;
    HRESULT hr = m_mesh->LockIndexBuffer(flags, &base);
    if (hr != D3D_OK)
        return hr;
    // offset is in bytes while the vector counts 16-bit words: two faces make 6 indices or 12
    // bytes, so offset 10 is accepted and 12 refused.
    if (offset >= m_mesh->m_indices.size() * sizeof(WORD))
        return D3DERR_INVALIDCALL;
    *data = static_cast<BYTE *>(base) + offset;
    return D3D_OK;
}

HRESULT MeshIndexBuffer::Unlock()
{
    return m_mesh->UnlockIndexBuffer();
}

// --- Mesh operations ---

HRESULT Mesh::DrawSubset(DWORD subset)
{
    if (!m_device)
        return D3DERR_INVALIDCALL;
    // The first draw of a subset after a change walks all faces; later draws reuse its list.
    auto it = m_cache.find(subset);
    if (it == m_cache.end())
    {
        std::vector<BYTE> tris;
        try
        {
            for (size_t f = 0; f < m_attributes.size(); f++)
            {
                if (m_attributes[f] != subset)
                    continue;
                for (int c = 0; c < 3; c++)
                {
                    // Indices are resolved here: each corner becomes a full copy of its vertex,
                    // since the draw call below takes no indices.
                    WORD i = m_indices[f * 3 + c];
                    // One bad index abandons the whole subset before anything is cached, so the
                    // next draw checks again.
                    if (i >= m_vertex_count)
                        return D3DERR_INVALIDCALL;
                    const BYTE *v = Vertex(i);
                    tris.insert(tris.end(), v, v + m_layout.size);
                }
            }
            // Stored even when empty, so a subset without faces is searched for just once.
            it = m_cache.emplace(subset, std::move(tris)).first;
        }
        catch (...)
        {
            return E_OUTOFMEMORY;
        }
    }
    // Three vertices make a triangle: with 24-byte vertices, 144 bytes are 2 triangles.
    UINT count = static_cast<UINT>(it->second.size() / (3 * m_layout.size));
    if (count == 0)
        return D3D_OK;
    // The device reads the vertices by this format, so it must be set before the draw. It is left
    // set afterwards.
    HRESULT hr = m_device->SetFVF(m_fvf);
    if (hr != D3D_OK)
        return hr;
    return m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count, it->second.data(),
                                     static_cast<UINT>(m_layout.size));
}

// Copies the mesh field by field into another vertex layout. Fields the new layout lacks are
// dropped; a normal or specular colour the source lacks stays zero from Allocate, and a missing
// diffuse colour becomes white.
HRESULT Mesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9 *device, ID3DXMesh **out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The new layout must begin with a plain x, y, z position, which is why 12 bytes are copied to
    // the start of each vertex.
    if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ)
        return D3DERR_INVALIDCALL;
    // A null device means the source's own device.
    Mesh *m = new (std::nothrow) Mesh(options, fvf, device ? device : m_device);
    if (!m || !m->Allocate(m_vertex_count, GetNumFaces()))
    {
        // The new mesh holds a single reference, so this destroys it and gives back its device.
        if (m)
            m->Release();
        return E_OUTOFMEMORY;
    }
    const FvfLayout &to = m->Layout();
    for (DWORD i = 0; i < m_vertex_count; i++)
    {
        const BYTE *src = Vertex(i);
        BYTE *dst = m->Vertex(i);
        std::memcpy(dst, src, 12);
        if (to.normal >= 0 && m_layout.normal >= 0)
            std::memcpy(dst + to.normal, src + m_layout.normal, 12);
        if (to.diffuse >= 0)
        {
            DWORD white = 0xFFFFFFFF;
            const void *from =
                m_layout.diffuse >= 0 ? static_cast<const void *>(src + m_layout.diffuse) : &white;
            std::memcpy(dst + to.diffuse, from, 4);
        }
        if (to.specular >= 0 && m_layout.specular >= 0)
            std::memcpy(dst + to.specular, src + m_layout.specular, 4);
        // The sets lie side by side at 8 bytes each, so the shared ones go in one copy. Going from
        // one set to two copies 8 bytes and leaves the second set zero.
        int sets = std::min(to.tex_sets, m_layout.tex_sets);
        if (sets > 0)
            std::memcpy(dst + to.tex, src + m_layout.tex, 8 * sets);
    }
    // The vertices kept their order, so the indices hold unchanged.
    m->m_indices = m_indices;
    m->m_attributes = m_attributes;
    *out = m;
    return D3D_OK;
}

// Finds the face across each edge and writes three entries per face. Edge e runs from corner e to
// the next, and its neighbour is the face that has the same edge reversed, so neighbours must wind
// the same way. For faces (0,1,2) and (2,1,3), edge 1 of face 0 runs 1 to 2 and edge 0 of face 1
// runs 2 to 1: adjacency[1] is 1, adjacency[3] is 0, and the other entries are 0xFFFFFFFF.
HRESULT Mesh::GenerateAdjacency(float epsilon, DWORD *adjacency)
{
    if (!adjacency)
        return D3DERR_INVALIDCALL;
    DWORD faces = GetNumFaces();
    // Vertices at the same place count as one point, so that split vertices still join faces.
    std::vector<DWORD> point(m_vertex_count);
    std::map<std::vector<BYTE>, DWORD> first_at;
    for (DWORD i = 0; i < m_vertex_count; i++)
    {
        // The key is the 12 raw bytes of the position, so places match only when they are bit for
        // bit equal, whatever epsilon is; even 0.0 and -0.0 differ.
        std::vector<BYTE> key(Vertex(i), Vertex(i) + 12);
        // emplace keeps an existing entry, so each place is named by its lowest vertex index.
        point[i] = first_at.emplace(std::move(key), i).first->second;
    }
    std::map<std::pair<DWORD, DWORD>, DWORD> edge_face;
    for (DWORD f = 0; f < faces; f++)
        for (int e = 0; e < 3; e++)
        {
            DWORD a = point[m_indices[f * 3 + e]], b = point[m_indices[f * 3 + (e + 1) % 3]];
            // When several faces have an edge in the same direction, the first one stays its
            // owner.
            edge_face.emplace(std::make_pair(a, b), f);
        }
    for (DWORD f = 0; f < faces; f++)
        for (int e = 0; e < 3; e++)
        {
            DWORD a = point[m_indices[f * 3 + e]], b = point[m_indices[f * 3 + (e + 1) % 3]];
            auto it = edge_face.find(std::make_pair(b, a));
            // A triangle that uses one point twice can contain its own reversed edge; it is not
            // its own neighbour.
            adjacency[f * 3 + e] = it != edge_face.end() && it->second != f ? it->second : 0xFFFFFFFFu;
        }
    return D3D_OK;
}

// Builds a new mesh with the faces grouped by subset and, for some flags, the vertices renumbered.
// Both remaps are indexed by the new number and give the old one. adjacency_in must not be null,
// though the order comes from the attributes and indices alone.
HRESULT Mesh::Optimize(DWORD flags, const DWORD *adjacency_in, DWORD *adjacency_out, DWORD *face_remap,
                       ID3DXBuffer **vertex_remap, ID3DXMesh **out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!adjacency_in)
        return D3DERR_INVALIDCALL;
    DWORD faces = GetNumFaces();
    std::vector<DWORD> order(faces);
    for (DWORD f = 0; f < faces; f++)
        order[f] = f;
    // Stable, so faces of one subset keep their order: attributes 1, 0, 1, 0 give the order 1, 3,
    // 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [this](DWORD a, DWORD b) { return m_attributes[a] < m_attributes[b]; });
    // Cache and strip orders also number the vertices in the order the faces first use them.
    std::vector<DWORD> new_of_old(m_vertex_count, 0xFFFFFFFFu), old_of_new;
    old_of_new.reserve(m_vertex_count);
    if (flags & (D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER))
    {
        for (DWORD f : order)
            for (int c = 0; c < 3; c++)
            {
                WORD i = m_indices[f * 3 + c];
                // A vertex is numbered at its first use: if the first face is (5,2,7), 5 becomes
                // 0, 2 becomes 1 and 7 becomes 2. An index past the vertices gets no number.
                if (i < m_vertex_count && new_of_old[i] == 0xFFFFFFFFu)
                {
                    new_of_old[i] = static_cast<DWORD>(old_of_new.size());
                    old_of_new.push_back(i);
                }
            }
    }
    // Vertices not yet numbered follow in their old order, so none is lost. Without the flags
    // above this numbers all of them, and each keeps its place.
    for (DWORD i = 0; i < m_vertex_count; i++)
        if (new_of_old[i] == 0xFFFFFFFFu)
        {
            new_of_old[i] = static_cast<DWORD>(old_of_new.size());
            old_of_new.push_back(i);
        }
    // The low 16 bits of the options come from flags, the rest from this mesh.
    Mesh *m = new (std::nothrow) Mesh((flags & 0xFFFF) | (m_options & ~0xFFFFu), m_fvf, m_device);
    if (!m || !m->Allocate(m_vertex_count, faces))
    {
        if (m)
            m->Release();
        return E_OUTOFMEMORY;
    }
    for (DWORD n = 0; n < m_vertex_count; n++)
        std::memcpy(m->Vertex(n), Vertex(old_of_new[n]), m_layout.size);
    for (DWORD n = 0; n < faces; n++)
    {
        DWORD f = order[n];
        for (int c = 0; c < 3; c++)
        {
            WORD i = m_indices[f * 3 + c];
            // Indices must follow their vertices to the new places; one past the end has no new
            // number and is carried over as it is.
            m->m_indices[n * 3 + c] = static_cast<WORD>(i < m_vertex_count ? new_of_old[i] : i);
        }
        m->m_attributes[n] = m_attributes[f];
        if (face_remap)
            face_remap[n] = f;
    }
    // Worked out on the new mesh, so both the positions and the values are new face numbers.
    if (adjacency_out)
        m->GenerateAdjacency(0, adjacency_out);
    if (vertex_remap)
    {
        if (D3DXCreateBuffer(m_vertex_count * sizeof(DWORD), vertex_remap) != D3D_OK)
        {
            // *out is still null at this point, but face_remap and adjacency_out have already been
            // filled.
            m->Release();
            return E_OUTOFMEMORY;
        }
        // With no vertices the buffer's pointer is null, so there is nothing to copy to.
        if (m_vertex_count)
            std::memcpy((*vertex_remap)->GetBufferPointer(), old_of_new.data(),
                        m_vertex_count * sizeof(DWORD));
    }
    *out = m;
    return D3D_OK;
}

} // namespace

// Fields are packed in a fixed order, so each offset is the size reached so far. Position, normal
// and one texture set give normal at 12, tex at 24 and a size of 32.
D3DXFvfLayout D3DXDecodeFvfLayout(DWORD fvf)
{
    D3DXFvfLayout l;
    DWORD pos = fvf & D3DFVF_POSITION_MASK;
    // A transformed position has a fourth float, hence 16 bytes against 12.
    l.size = pos == D3DFVF_XYZRHW ? 16 : (pos == D3DFVF_XYZ ? 12 : 0);
    if (fvf & D3DFVF_NORMAL)
    {
        l.normal = l.size;
        l.size += 12;
    }
    if (fvf & D3DFVF_DIFFUSE)
    {
        l.diffuse = l.size;
        l.size += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        l.specular = l.size;
        l.size += 4;
    }
    // The number of sets sits in the bits from 8 up: 0x200 means two. Each set counts as two
    // floats, so those take 16 bytes.
    l.tex_sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> 8);
    if (l.tex_sets)
    {
        l.tex = l.size;
        l.size += 8 * l.tex_sets;
    }
    return l;
}

// Returns null when memory runs out; otherwise the caller owns the single reference.
ID3DXMesh *D3DXMakeMesh(DWORD options, DWORD fvf, IDirect3DDevice9 *device, DWORD vertices, DWORD faces)
{
    Mesh *mesh = new (std::nothrow) Mesh(options, fvf, device);
    if (mesh && !mesh->Allocate(vertices, faces))
    {
        mesh->Release();
        return nullptr;
    }
    return mesh;
}

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer **out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The buffer's vector can throw as well as the new itself, so both are caught here and *out
    // stays null.
    try
    {
        *out = new MemoryBuffer(size);
    }
    catch (...)
    {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

UINT D3DXGetFVFVertexSize(DWORD fvf)
{
    return static_cast<UINT>(DecodeLayout(fvf).size);
}

// Centres the sphere on the average of the points and reaches to the farthest one. It holds all
// points up to rounding but need not be the smallest: x values 0, 0, 0 and 4 give centre 1 and
// radius 3, where 2 would do.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3 *first, DWORD count, DWORD stride, D3DXVECTOR3 *centre,
                                  float *radius)
{
    // stride is in bytes and must cover the three floats that each vertex starts with. A count of
    // zero would divide by zero below.
    if (!first || !centre || !radius || stride < sizeof(float) * 3 || count == 0)
        return D3DERR_INVALIDCALL;
    const BYTE *base = reinterpret_cast<const BYTE *>(first);
    // Summed in double so that many points do not wear away the precision of a float.
    double sx = 0, sy = 0, sz = 0;
    for (DWORD i = 0; i < count; i++)
    {
        const float *p = reinterpret_cast<const float *>(base + static_cast<size_t>(i) * stride);
        sx += p[0];
        sy += p[1];
        sz += p[2];
    }
    D3DXVECTOR3 c(static_cast<float>(sx / count), static_cast<float>(sy / count),
                  static_cast<float>(sz / count));
    // Squared distances are compared, leaving one square root for the end.
    float r2 = 0;
    for (DWORD i = 0; i < count; i++)
    {
        const float *p = reinterpret_cast<const float *>(base + static_cast<size_t>(i) * stride);
        float dx = p[0] - c.x, dy = p[1] - c.y, dz = p[2] - c.z;
        r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
    }
    *centre = c;
    *radius = std::sqrt(r2);
    return D3D_OK;
}

// Gives each vertex the normalised sum of the normals of the faces that use it. Vertices split at
// one place are not joined, so a hard edge between them stays hard.
HRESULT D3DXComputeNormals(ID3DXMesh *mesh, const DWORD *adjacency)
{
    if (!mesh || !(mesh->GetFVF() & D3DFVF_NORMAL))
        return D3DERR_INVALIDCALL;
    FvfLayout l = DecodeLayout(mesh->GetFVF());
    BYTE *v = nullptr;
    WORD *idx = nullptr;
    // Locked for writing, which makes a mesh of this file drop its cached triangles, so the next
    // draw shows the new normals. A mesh without vertices fails here.
    if (mesh->LockVertexBuffer(0, reinterpret_cast<void **>(&v)) != D3D_OK)
        return D3DERR_INVALIDCALL;
    if (mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&idx)) != D3D_OK)
    {
        mesh->UnlockVertexBuffer();
        return D3DERR_INVALIDCALL;
    }
    DWORD nv = mesh->GetNumVertices(), nf = mesh->GetNumFaces();
    std::vector<D3DXVECTOR3> sum(nv, D3DXVECTOR3(0, 0, 0));
    auto pos = [&](WORD i) { return reinterpret_cast<const float *>(v + static_cast<size_t>(i) * l.size); };
    for (DWORD f = 0; f < nf; f++)
    {
        WORD a = idx[f * 3], b = idx[f * 3 + 1], c = idx[f * 3 + 2];
        // A face with an index past the vertices adds nothing, and the others still count.
        if (a >= nv || b >= nv || c >= nv)
            continue;
        const float *p0 = pos(a), *p1 = pos(b), *p2 = pos(c);
        float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        // The cross product of two edges follows the winding: (0,0,0), (1,0,0), (0,1,0) gives +z.
        D3DXVECTOR3 n(e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                      e1[0] * e2[1] - e1[1] * e2[0]);
        // Made unit length before adding, so a large face weighs no more than a small one. A face
        // without area gives zero and adds nothing.
        D3DXVec3Normalize(&n, &n);
        for (WORD i : {a, b, c})
        {
            sum[i].x += n.x;
            sum[i].y += n.y;
            sum[i].z += n.z;
        }
    }
    for (DWORD i = 0; i < nv; i++)
    {
        D3DXVECTOR3 n;
        // A vertex that no face uses has a zero sum and gets a zero normal.
        D3DXVec3Normalize(&n, &sum[i]);
        std::memcpy(v + static_cast<size_t>(i) * l.size + l.normal, &n, 12);
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return D3D_OK;
}
