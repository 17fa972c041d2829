// The text model reader and the mesh helpers, without a device.
#include "platform/d3d9/D3DXMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// A unit square of two triangles in the z = 0 plane (one quad face), one material per triangle
// after splitting... the quad is one face, so both triangles share its material. A second face
// (a triangle above) takes material 1, referenced by name.
const char kModel[] = "xof 0303txt 0032\n"
                      "template Unused { <11111111-2222-3333-4444-555555555555> DWORD x; }\n"
                      "// a comment\n"
                      "Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.1;0.2;0.3;; 0.0;0.0;0.0;; }\n"
                      "Mesh Square {\n"
                      " 5;\n"
                      " 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;, 0.5;0.5;2.0;;\n"
                      " 2;\n"
                      " 4;0,3,2,1;, 3;0,1,4;;\n"
                      " MeshNormals {\n"
                      "  2;\n"
                      "  0.0;0.0;-1.0;, 0.0;-1.0;0.0;;\n"
                      "  2;\n"
                      "  4;0,0,0,0;, 3;1,1,1;;\n"
                      " }\n"
                      " MeshTextureCoords { 5; 0;1;, 1;1;, 1;0;, 0;0;, 0.5;0.5;; }\n"
                      " MeshMaterialList {\n"
                      "  2; 2; 0, 1;;\n"
                      "  Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;\n"
                      "   TextureFilename { \"Side.bmp\"; } }\n"
                      "  { Red }\n"
                      " }\n"
                      " VertexDuplicationIndices { 5; 5; 0, 1, 2, 3, 4;; }\n"
                      "}\n";

// Loads a model when constructed and releases what it received when destroyed, so a test that
// leaves early through a failed ASSERT still frees everything. It owns its three interfaces, so
// keep it as an uncopied local: a copy would release them a second time.
struct Loaded
{
    // The pointers start null so that the destructor can skip what was not handed out, and so that
    // the refusal tests can see that a failed load left nothing behind.
    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *adjacency = nullptr;
    ID3DXBuffer *materials = nullptr;
    DWORD material_count = 0;
    HRESULT hr = E_FAIL;
    explicit Loaded(const std::string &text)
    {
        // The size is that of the text without a terminator, so the reader has to stop by count.
        // The first null is the device, which a system memory mesh is loaded without here; the
        // second declines the effect instances.
        hr = D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_SYSTEMMEM,
                                       nullptr, &adjacency, &materials, nullptr, &material_count, &mesh);
    }
    ~Loaded()
    {
        if (mesh)
            mesh->Release();
        if (adjacency)
            adjacency->Release();
        if (materials)
            materials->Release();
    }
    const float *Vertex(DWORD i)
    {
        BYTE *v = nullptr;
        // EXPECT rather than ASSERT, because googletest's fatal checks return without a value and
        // so only compile in functions returning void.
        EXPECT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&v)), D3D_OK);
        mesh->UnlockVertexBuffer();
        // The offset is added while the pointer still counts bytes. With 32-byte vertices, vertex
        // 1 starts at byte 32, which is float 8; casting first would step four times too far.
        return reinterpret_cast<const float *>(v + i * mesh->GetNumBytesPerVertex());
    }
};

TEST(D3DXMeshReader, ReadsGeometryNormalsCoordinatesAndMaterials)
{
    Loaded m(kModel);
    ASSERT_EQ(m.hr, D3D_OK);
    // The format follows from what the mesh holds: the normals and texture coordinates blocks each
    // add their flag to the position.
    EXPECT_EQ(m.mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // 12 bytes of position, 12 of normal and 8 of texture coordinates.
    EXPECT_EQ(m.mesh->GetNumBytesPerVertex(), 32u);
    // The quad becomes two triangles; vertices 0 and 1 have a second normal in the triangle.
    EXPECT_EQ(m.mesh->GetNumFaces(), 3u);
    // Five positions, plus a second copy of 0 and of 1. Corner 4 is used by the triangle alone, so
    // it has one normal and needs no copy.
    EXPECT_EQ(m.mesh->GetNumVertices(), 7u);
    // Floats 0 to 2 are the position, 3 to 5 the normal, 6 and 7 the texture coordinates. Vertex 0
    // has to keep the normal of the square, the first face to use it; the copy made for the
    // triangle must not take its place.
    const float *v0 = m.Vertex(0);
    EXPECT_EQ(v0[5], -1.0f); // normal z of the square
    EXPECT_EQ(v0[7], 1.0f);  // v of corner 0

    // One entry per triangle, not per face of the file: the list \"0, 1\" for two faces becomes 0,
    // 0, 1 once the quad is split.
    DWORD *attributes = nullptr;
    ASSERT_EQ(m.mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes), D3D_OK);
    EXPECT_EQ(attributes[0], 0u);
    EXPECT_EQ(attributes[1], 0u);
    EXPECT_EQ(attributes[2], 1u);
    m.mesh->UnlockAttributeBuffer();

    ASSERT_EQ(m.material_count, 2u);
    // Materials come in the order of the mesh's list, not of the file. Red is defined before the
    // mesh but is referenced second, so it is number 1, after the inline material with the
    // texture.
    const D3DXMATERIAL *mats = static_cast<const D3DXMATERIAL *>(m.materials->GetBufferPointer());
    ASSERT_NE(mats[0].pTextureFilename, nullptr);
    EXPECT_STREQ(mats[0].pTextureFilename, "Side.bmp");
    EXPECT_EQ(mats[1].pTextureFilename, nullptr);
    EXPECT_EQ(mats[1].MatD3D.Diffuse.r, 1.0f);
    EXPECT_EQ(mats[1].MatD3D.Diffuse.g, 0.0f);
    EXPECT_EQ(mats[1].MatD3D.Power, 5.0f);
    // 0.3 has no exact binary form, so this is compared with a tolerance; the values above are
    // exact in a float.
    EXPECT_FLOAT_EQ(mats[1].MatD3D.Specular.b, 0.3f);

    // The two halves of the square are neighbours across its diagonal.
    const DWORD *adj = static_cast<const DWORD *>(m.adjacency->GetBufferPointer());
    // Adjacency holds three entries per triangle, one for each edge. Counting among the first
    // three checks that triangle 0 meets triangle 1 exactly once, without fixing which edge comes
    // first or how the quad is cut.
    int shared = 0;
    for (int e = 0; e < 3; e++)
        shared += adj[e] == 1;
    EXPECT_EQ(shared, 1);
}

TEST(D3DXMeshReader, FramesPlaceTheirMeshesAndFilesWithoutMaterialsGetOne)
{
    // The matrices are written for row vectors, with the translation in the last row. Neither mesh
    // nor frames mention a material, normals or coordinates.
    const std::string text = "xof 0302txt 0064\n"
                             "Frame Root { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }\n"
                             " Frame Child { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,5,0,1;; }\n"
                             "  Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"
                             " }\n"
                             "}\n";
    Loaded m(text);
    ASSERT_EQ(m.hr, D3D_OK);
    EXPECT_EQ(m.mesh->GetFVF(), D3DFVF_XYZ);
    // Scaled by the child, moved by the child and then by the root.
    const float *v1 = m.Vertex(1);
    // Point (1, 0, 0) is doubled to x = 2, moved to (2, 5, 0) by the child and to (12, 5, 0) by
    // the root. Applying the root first would give x = (1 + 10) * 2 = 22.
    EXPECT_EQ(v1[0], 12.0f);
    EXPECT_EQ(v1[1], 5.0f);
    // The count is one even without a material list, so code that draws material by material still
    // has an entry to use: opaque and without a texture.
    ASSERT_EQ(m.material_count, 1u);
    const D3DXMATERIAL *mats = static_cast<const D3DXMATERIAL *>(m.materials->GetBufferPointer());
    EXPECT_EQ(mats[0].MatD3D.Diffuse.a, 1.0f);
    EXPECT_EQ(mats[0].pTextureFilename, nullptr);
}

TEST(D3DXMeshReader, AMaterialListNamingNoMaterialGivesTheDefaultOne)
{
    // The first mesh's list names no material and indexes no face; the second's names red.
    const std::string text = "xof 0303txt 0032\n"
                             "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 0; 0;; } }\n"
                             "Mesh { 3; 0;0;1;, 1;0;1;, 0;1;1;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } }\n";
    Loaded m(text);
    ASSERT_EQ(m.hr, D3D_OK);
    // Both meshes are merged into one, and so are their materials: the default made for the first
    // mesh takes number 0, and red moves to number 1.
    ASSERT_EQ(m.material_count, 2u);
    const D3DXMATERIAL *mats = static_cast<const D3DXMATERIAL *>(m.materials->GetBufferPointer());
    EXPECT_EQ(mats[0].MatD3D.Diffuse.g, 1.0f) << "the default material is white";
    EXPECT_EQ(mats[0].MatD3D.Diffuse.a, 1.0f);
    // Green tells the two apart, since red and white both have a red part of 1.
    EXPECT_EQ(mats[1].MatD3D.Diffuse.g, 0.0f);
    DWORD *attributes = nullptr;
    ASSERT_EQ(m.mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes), D3D_OK);
    EXPECT_EQ(attributes[0], 0u);
    // The second mesh's list says 0, counted within that mesh. In the merged mesh it must be
    // shifted past the material of the first, giving 1.
    EXPECT_EQ(attributes[1], 1u);
    m.mesh->UnlockAttributeBuffer();
}

TEST(D3DXMeshReader, VertexColoursAddADiffuseColour)
{
    // The block colours one vertex of the three: a count of 1, then vertex index 1 and its red,
    // green, blue and alpha.
    const std::string text = "xof 0303txt 0032\n"
                             "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                             " MeshVertexColors { 1; 1; 1.0;0.0;0.0;1.0;;; } }\n";
    Loaded m(text);
    ASSERT_EQ(m.hr, D3D_OK);
    EXPECT_EQ(m.mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_DIFFUSE);
    DWORD c0, c1;
    // The colour is a packed DWORD that follows the three position floats, at byte 12. Its bits
    // are copied out, because reading them as a float would give a meaningless number.
    std::memcpy(&c0, m.Vertex(0) + 3, 4);
    std::memcpy(&c1, m.Vertex(1) + 3, 4);
    // Vertex 0 has no entry in the block and gets opaque white.
    EXPECT_EQ(c0, 0xFFFFFFFFu);
    // The file's order of red, green, blue, alpha is packed as alpha, red, green, blue, so 1;0;0;1
    // becomes FF FF 00 00.
    EXPECT_EQ(c1, 0xFFFF0000u);
}

TEST(D3DXMeshReader, DamagedFilesAreRefused)
{
    struct Case
    {
        const char *what;
        std::string text;
        HRESULT want;
    };
    // A valid triangle whose Mesh block is left open, so that a case can add a damaged child block
    // and then the closing brace. The \"unclosed\" case uses it as it stands.
    const std::string tri = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
    // Three results are told apart: a wrong header or encoding is a bad file type, a readable file
    // without a mesh is an invalid mesh, and damage inside the text is a parse error. Several
    // cases miss by just one, such as index 3 with three vertices (0 to 2 exist) or material 1 in
    // a list of one.
    const Case cases[] = {
        {"no header", "Mesh {}", D3DXFERR_BADFILETYPE},
        {"binary", "xof 0303bin 0032xxxxxxxx", D3DXFERR_BADFILETYPE},
        {"compressed", "xof 0303tzip0032xxxxxxxx", D3DXFERR_BADFILETYPE},
        {"no mesh", "xof 0303txt 0032\nHeader { 1; 0; 1; }\n", D3DXERR_INVALIDMESH},
        {"unclosed", "xof 0303txt 0032\n" + tri, D3DXFERR_PARSEERROR},
        {"index out of range", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }",
         D3DXFERR_PARSEERROR},
        {"too few vertices", "xof 0303txt 0032\nMesh { 4; 0;0;0;, 1;0;0;; 1; 3;0,1,2;; }",
         D3DXFERR_PARSEERROR},
        {"huge count", "xof 0303txt 0032\nMesh { 4000000000; 0;0;0;; }", D3DXFERR_PARSEERROR},
        {"two-corner face", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",
         D3DXFERR_PARSEERROR},
        {"material index too big",
         "xof 0303txt 0032\n" + tri +
             " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
         D3DXFERR_PARSEERROR},
        {"fewer materials than counted",
         "xof 0303txt 0032\n" + tri +
             " MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
         D3DXFERR_PARSEERROR},
        {"unknown material reference",
         "xof 0303txt 0032\n" + tri + " MeshMaterialList { 1; 1; 0;; { Nowhere } } }", D3DXFERR_PARSEERROR},
        {"normals of another face count",
         "xof 0303txt 0032\n" + tri + " MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }",
         D3DXFERR_PARSEERROR},
        {"coordinates of another vertex count",
         "xof 0303txt 0032\n" + tri + " MeshTextureCoords { 2; 0;0;, 1;1;; } }", D3DXFERR_PARSEERROR},
        {"unterminated string",
         "xof 0303txt 0032\n" + tri +
             " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "
             "\"a.bmp } } } }",
         D3DXFERR_PARSEERROR},
        {"not a number", "xof 0303txt 0032\nMesh { 3; 0;0;x;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }",
         D3DXFERR_PARSEERROR},
    };
    for (const Case &c : cases)
    {
        // A new Loaded for each case, so the null checks below cannot be met or spoiled by an
        // earlier one. They matter most for damage in the material list, which comes after
        // geometry that is itself sound.
        Loaded m(c.text);
        EXPECT_EQ(m.hr, c.want) << c.what;
        EXPECT_EQ(m.mesh, nullptr) << c.what;
        EXPECT_EQ(m.materials, nullptr) << c.what;
        EXPECT_EQ(m.adjacency, nullptr) << c.what;
    }
    ID3DXMesh *mesh = nullptr;
    EXPECT_EQ(D3DXLoadMeshFromXA("/nonexistent/model.x", D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, &mesh),
              D3DXFERR_FILENOTFOUND);
}

TEST(D3DXMeshHelpers, BoundingSphereIsCentredOnTheMeanPoint)
{
    // The fourth float, 9, is filler between the points. It must be skipped by the stride of 16
    // bytes; stepping by the 12 of a vector would mix it into the coordinates.
    const float points[4][4] = {{-1, 0, 1, 9}, {1, 0, 1, 9}, {0, 3, 5, 9}, {0, -3, -3, 9}};
    D3DXVECTOR3 centre;
    float radius = 0;
    ASSERT_EQ(
        D3DXComputeBoundingSphere(reinterpret_cast<const D3DXVECTOR3 *>(points), 4, 16, &centre, &radius),
        D3D_OK);
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.y, 0);
    // The mean of z is (1 + 1 + 5 - 3) / 4 = 1. From there the farthest point is sqrt(3 * 3 + 4 *
    // 4) = 5 away.
    EXPECT_FLOAT_EQ(centre.z, 1);
    EXPECT_FLOAT_EQ(radius, 5); // the point at (0, 3, 5)
    // No points have no mean, so a count of zero is refused.
    EXPECT_EQ(
        D3DXComputeBoundingSphere(reinterpret_cast<const D3DXVECTOR3 *>(points), 0, 16, &centre, &radius),
        D3DERR_INVALIDCALL);
}

TEST(D3DXMeshHelpers, VertexSizesOfTheLayouts)
{
    struct Case
    {
        DWORD fvf;
        UINT size;
    };
    // The parts add up: position 12, normal 12, colour 4, one pair of texture coordinates 8. A
    // transformed position has a fourth float and takes 16, so with a colour it makes 20.
    const Case cases[] = {{D3DFVF_XYZ, 12},
                          {D3DFVF_XYZ | D3DFVF_NORMAL, 24},
                          {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
                          {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
                          {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 36},
                          {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20}};
    for (const Case &c : cases)
        EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size) << std::hex << c.fvf;
}

TEST(D3DXMeshHelpers, ComputedNormalsFaceTheViewerOfClockwiseFaces)
{
    // Clockwise as seen from -z: the normal points to -z.
    Loaded m("xof 0303txt 0032\nMesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; }");
    ASSERT_EQ(m.hr, D3D_OK);
    ID3DXMesh *with = nullptr;
    // The loaded mesh has positions only, so it is cloned into a format with room for normals. The
    // clone is not owned by m and is released by hand at the end.
    ASSERT_EQ(m.mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_NORMAL, nullptr, &with), D3D_OK);
    ASSERT_EQ(D3DXComputeNormals(with, nullptr), D3D_OK);
    const float *v = nullptr;
    ASSERT_EQ(with->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(const_cast<float **>(&v))),
              D3D_OK);
    // Six floats per vertex, the normal at 3 to 5. The edges from corner 0 are (0, 1, 0) and (1,
    // 0, 0), and their cross product is (0, 0, -1).
    for (int i = 0; i < 3; i++)
    {
        EXPECT_FLOAT_EQ(v[i * 6 + 3], 0);
        EXPECT_FLOAT_EQ(v[i * 6 + 5], -1);
    }
    with->UnlockVertexBuffer();
    // A mesh without normals in its format cannot take them.
    EXPECT_EQ(D3DXComputeNormals(m.mesh, nullptr), D3DERR_INVALIDCALL);
    with->Release();
}

TEST(D3DXMeshHelpers, OptimisedCopiesSortFacesByMaterialAndKeepTheGeometry)
{
    // The faces have materials 1, 0, 1, so sorting has to move the middle one to the front. The
    // other two keep their order.
    const std::string text = "xof 0303txt 0032\n"
                             "Mesh { 6; 0;0;0;, 1;0;0;, 0;1;0;, 5;0;0;, 6;0;0;, 5;1;0;;\n"
                             " 3; 3;0,2,1;, 3;3,5,4;, 3;0,1,2;;\n"
                             " MeshMaterialList { 2; 3; 1, 0, 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }"
                             " Material { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n";
    Loaded m(text);
    ASSERT_EQ(m.hr, D3D_OK);
    const DWORD *adj = static_cast<const DWORD *>(m.adjacency->GetBufferPointer());
    // Each flag is held to the same face order and remap. The source mesh is not changed, so its
    // adjacency serves every pass.
    for (DWORD flags : {D3DXMESHOPT_ATTRSORT, D3DXMESHOPT_STRIPREORDER, D3DXMESHOPT_VERTEXCACHE})
    {
        ID3DXMesh *opt = nullptr;
        DWORD remap[3] = {};
        ASSERT_EQ(m.mesh->Optimize(flags | D3DXMESH_SYSTEMMEM, adj, nullptr, remap, nullptr, &opt), D3D_OK);
        DWORD *attributes = nullptr;
        ASSERT_EQ(opt->LockAttributeBuffer(D3DLOCK_READONLY, &attributes), D3D_OK);
        EXPECT_EQ(attributes[0], 0u);
        EXPECT_EQ(attributes[1], 1u);
        EXPECT_EQ(attributes[2], 1u);
        opt->UnlockAttributeBuffer();
        // Faces 0 and 1 trade places and face 2 stays where it was.
        EXPECT_EQ(remap[0], 1u);
        EXPECT_EQ(remap[1], 0u);
        EXPECT_EQ(remap[2], 2u);
        // The first face still has the corners it had.
        WORD *idx = nullptr;
        const float *v = nullptr;
        ASSERT_EQ(opt->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&idx)), D3D_OK);
        ASSERT_EQ(
            opt->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(const_cast<float **>(&v))),
            D3D_OK);
        // Face 0 is now the old face 1, with corners (5, 0, 0), (5, 1, 0) and (6, 0, 0). They are
        // looked up through the indices, since an optimised copy may number its vertices
        // differently; three floats make a vertex here.
        EXPECT_EQ(v[idx[0] * 3], 5.0f);
        EXPECT_EQ(v[idx[1] * 3 + 1], 1.0f);
        EXPECT_EQ(v[idx[2] * 3], 6.0f);
        opt->UnlockIndexBuffer();
        opt->UnlockVertexBuffer();
        opt->Release();
    }
    // Without adjacency the call is refused, so there is no copy to release.
    ID3DXMesh *opt = nullptr;
    EXPECT_EQ(m.mesh->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &opt),
              D3DERR_INVALIDCALL);
}

} // namespace
