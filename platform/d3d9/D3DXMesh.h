#pragma once
// Static meshes of the 3D layer: text ".x" model files read by our own reader, triangle meshes
// with 16-bit indices and one attribute (material number) per face, and the helpers the engine
// uses on them (bounding sphere, normals, vertex sizes).
//
// The reader takes text files ("xof 0302txt" / "xof 0303txt", 32- or 64-bit floats). It reads
// every Mesh of the file, inside Frames or not, with the Frames' transforms applied and the meshes
// joined into one; MeshNormals (with their own face indices), MeshTextureCoords, MeshVertexColors
// and MeshMaterialList with Materials inside the list or referenced by name, each with its
// optional TextureFilename; a mesh without a list, or with one that names no material, has its
// faces drawn with the default material (opaque white). Polygons of more than three corners are
// split into fans. Templates and data objects it does not know are skipped. Binary and compressed
// files, damaged text, indices outside their lists and Frames nested more than 64 deep fail with
// D3DXFERR_PARSEERROR or D3DXFERR_BADFILETYPE; nothing of a failed load is handed out.
//
// Buffers of meshes live in system memory (whatever pool the options name); DrawSubset draws a
// subset's triangles from there with the device's DrawPrimitiveUP.

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"

constexpr HRESULT D3DXFERR_BADFILETYPE = D3D_MAKE_HRESULT(0x88760385);
constexpr HRESULT D3DXFERR_FILENOTFOUND = D3D_MAKE_HRESULT(0x8876036B);
constexpr HRESULT D3DXFERR_PARSEERROR = D3D_MAKE_HRESULT(0x88760377);
constexpr HRESULT D3DXERR_INVALIDMESH = D3D_MAKE_HRESULT(0x88760B54);
constexpr HRESULT D3DXERR_CANNOTATTRSORT = D3D_MAKE_HRESULT(0x88760B55);

// Mesh options.
constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
constexpr DWORD D3DXMESH_VB_WRITEONLY = 0x040;
constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
constexpr DWORD D3DXMESH_IB_WRITEONLY = 0x400;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
constexpr DWORD D3DXMESH_WRITEONLY = 0x440;

// Optimisation flags. Every optimisation sorts the faces by attribute first.
constexpr DWORD D3DXMESHOPT_COMPACT = 0x01000000;
constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;
constexpr DWORD D3DXMESHOPT_STRIPREORDER = 0x08000000;

// The largest number of vertices a model may have (16-bit indices).
constexpr UINT D3DX_MAX_MESH_VERTICES = 65535;

// A block of memory handed out by the helpers (materials, adjacency).
class ID3DXBuffer
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual void *GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    virtual ~ID3DXBuffer() = default;
};

// A mesh's faces: three 16-bit indices each.
class IDirect3DIndexBuffer9 : public IDirect3DResource9
{
public:
    virtual HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

// A material of a model file; the texture name points into the same buffer (null when none).
struct D3DXMATERIAL
{
    D3DMATERIAL9 MatD3D;
    char *pTextureFilename;
};

// Effect instances are not read; callers pass null for them.
class ID3DXBufferEffects;

class ID3DXMesh
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9 **device) = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    virtual DWORD GetOptions() = 0;
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9 **buffer) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9 **buffer) = 0;
    virtual HRESULT LockVertexBuffer(DWORD flags, void **data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD flags, void **data) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    // The material number of each face.
    virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD **data) = 0;
    virtual HRESULT UnlockAttributeBuffer() = 0;
    // Draws the faces whose material number is subset (none: D3D_OK, nothing drawn).
    virtual HRESULT DrawSubset(DWORD subset) = 0;
    // A copy with another vertex format: fields both formats have are copied, new ones are zero
    // (colours white).
    virtual HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9 *device, ID3DXMesh **out) = 0;
    // A reordered copy (see the flags); adjacency_in must be the mesh's adjacency (3 entries a face).
    // The out arrays are optional: the new adjacency, and for each new face / vertex the old one.
    virtual HRESULT Optimize(DWORD flags, const DWORD *adjacency_in, DWORD *adjacency_out, DWORD *face_remap,
                             ID3DXBuffer **vertex_remap, ID3DXMesh **out) = 0;
    // For each face the neighbouring face across each of its three edges (0xFFFFFFFF: none).
    virtual HRESULT GenerateAdjacency(float epsilon, DWORD *adjacency) = 0;

protected:
    virtual ~ID3DXMesh() = default;
};

// Reads a text model file (backslashes in the path are accepted). Adjacency (3 DWORDs a face) and
// materials (D3DXMATERIAL entries) are handed out when asked for; a file without a material list
// gives one white material without texture. effects must be null. device may be null for a mesh
// that is only read, never drawn.
HRESULT D3DXLoadMeshFromXA(const char *file, DWORD options, IDirect3DDevice9 *device, ID3DXBuffer **adjacency,
                           ID3DXBuffer **materials, ID3DXBufferEffects **effects, DWORD *material_count,
                           ID3DXMesh **mesh);
// The same from text in memory.
HRESULT D3DXLoadMeshFromXInMemory(const void *data, DWORD size, DWORD options, IDirect3DDevice9 *device,
                                  ID3DXBuffer **adjacency, ID3DXBuffer **materials,
                                  ID3DXBufferEffects **effects, DWORD *material_count, ID3DXMesh **mesh);

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer **out);

// Bytes of one vertex of a flexible vertex format.
UINT D3DXGetFVFVertexSize(DWORD fvf);
// Centre = mean of the points, radius = the largest distance from it.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3 *first, DWORD count, DWORD stride, D3DXVECTOR3 *centre,
                                  float *radius);
// Vertex normals: the normalised sum of the normals of the faces using each vertex (faces are
// clockwise from their front). The mesh must have normals in its format. adjacency is not needed.
HRESULT D3DXComputeNormals(ID3DXMesh *mesh, const DWORD *adjacency);
