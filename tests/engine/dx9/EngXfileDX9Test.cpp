// Models read from text model files: loading with materials and textures, the conversions,
// bounding sphere and normals, drawing (pixels), and refused files.
#include "engine/dx9/EngXfileDX9.h"

#include "DX9TestSupport.h"
#include "engine/graphics/EngXfile.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Two squares side by side in pixel units (y up from the screen's top at 0): the left one with
// material 0 (a green texture), the right one with material 1 (a texture that does not exist).
const char kTwoSquares[] =
    "xof 0303txt 0032\n"
    "Mesh Squares {\n"
    " 8;\n"
    " 10;-10;0;, 50;-10;0;, 50;-50;0;, 10;-50;0;,\n"
    " 70;-10;0;, 110;-10;0;, 110;-50;0;, 70;-50;0;;\n"
    " 2; 4;0,1,2,3;, 4;4,5,6,7;;\n"
    " MeshNormals { 1; 0;0;-1;; 2; 4;0,0,0,0;, 4;0,0,0,0;; }\n"
    " MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;; }\n"
    " MeshMaterialList { 2; 2; 0, 1;;\n"
    "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"Green.bmp\"; } }\n"
    "  Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"Missing.bmp\"; } }\n"
    " }\n"
    "}\n";

// One triangle without normals or materials.
const char kTriangle[] = "xof 0303txt 0032\n"
                         "Mesh { 3; 1;0;0;, 0;2;0;, 0;0;3;; 1; 3;0,1,2;; }\n";

// Gives each test a folder of its own model files and a green picture, so that loading goes
// through the real file path, textures included.
class MeshTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests in one process reuse the name, which works because TearDown removes the folder.
        m_dir = "/tmp/engmesh_test_" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + m_dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        Write("squares.x", kTwoSquares);
        Write("triangle.x", kTriangle);
        WriteGreenBmp();
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf " + m_dir;
        std::system(cmd.c_str());
        DX9DeviceFixture::TearDown();
    }

    void Write(const char *name, const std::string &text)
    {
        // Binary mode keeps the bytes as given. A failed ASSERT here leaves only this helper, not
        // the test that called it. A literal passed as text ends at its first zero byte.
        FILE *f = std::fopen((m_dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // A 2 x 2 picture of pure green, 24 bits.
    void WriteGreenBmp()
    {
        std::vector<unsigned char> b = {'B',  'M',  70, 0, 0, 0, 0,  0, 0, 0, 54,   0,    0, 0,
                                        40,   0,    0,  0, 2, 0, 0,  0, 2, 0, 0,    0,    1, 0,
                                        24,   0,    0,  0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0,
                                        0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0,    0};
        for (int row = 0; row < 2; row++)
        {
            // Pixels are stored blue, green, red. Two of them take 6 bytes, and a bitmap row must
            // fill a multiple of four, so two bytes of padding follow.
            for (int px = 0; px < 2; px++)
                b.insert(b.end(), {0, 255, 0});
            b.insert(b.end(), {0, 0});
        }
        FILE *f = std::fopen((m_dir + "/Green.bmp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }

    // Makes one world unit one pixel, with y running from 0 at the top down to -height, which is
    // why the squares have negative y. It also turns lighting off, so a test that wants light must
    // turn it on afterwards.
    void PixelProjection()
    {
        m_dx9->TurnOffLighting();
        m_dx9->EnableZBuffer(false);
        m_dx9->ShowTwoSidedPolygons(true);
        D3DXMATRIX ortho;
        D3DXMatrixOrthoOffCenterLH(&ortho, 0, static_cast<float>(m_width), -static_cast<float>(m_height), 0,
                                   -10, 10);
        m_dx9->SetProjectionMatrixToDxMatrix(&ortho);
        m_dx9->SetViewMatrix(nullptr);
        m_dx9->SetWorldMatrix(nullptr);
    }

    // The positions of the drawn copy.
    std::vector<D3DXVECTOR3> Positions(EngXfile &model, std::vector<D3DXVECTOR3> *normals = nullptr)
    {
        // Reads the mesh in the best slot, the one expected to be drawn. The result is empty when
        // no slot is filled or the lock fails. Normals are appended in step with the points, so
        // equal indices belong to the same vertex, provided the caller's vector started empty.
        std::vector<D3DXVECTOR3> out;
        EngXfileDX9 *dx9 = model.GetDX9();
        int slot = dx9->GetBestSlot();
        if (slot < 0)
            return out;
        ID3DXMesh *mesh = dx9->GetSlot(slot).local;
        BYTE *v = nullptr;
        if (mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&v)) != D3D_OK)
            return out;
        // The stride comes from the mesh because the models here have different layouts; only the
        // position at the start is common to them.
        DWORD stride = mesh->GetNumBytesPerVertex();
        for (DWORD i = 0; i < mesh->GetNumVertices(); i++)
        {
            const float *f = reinterpret_cast<const float *>(v + i * stride);
            out.push_back(D3DXVECTOR3(f[0], f[1], f[2]));
            // In a flexible vertex format the normal directly follows an untransformed position,
            // hence floats 3 to 5. Without the flag those floats hold something else or lie
            // outside the vertex.
            if (normals && (mesh->GetFVF() & D3DFVF_NORMAL))
                normals->push_back(D3DXVECTOR3(f[3], f[4], f[5]));
        }
        mesh->UnlockVertexBuffer();
        return out;
    }

    static bool Contains(const std::vector<D3DXVECTOR3> &points, float x, float y, float z)
    {
        // Searches instead of comparing by index, so a mesh whose vertices were reordered on
        // loading still passes. The tolerance absorbs the rounding of the rotations, as a quarter
        // turn is not exact in floats.
        for (const D3DXVECTOR3 &p : points)
            if (std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f && std::fabs(p.z - z) < 1e-4f)
                return true;
        return false;
    }

    std::string m_dir;
};

TEST_F(MeshTest, LoadsMaterialsAndDrawsEachWithItsTexture)
{
    DX9LogCapture log;
    EngXfile model;
    ASSERT_TRUE(
        model.LoadFromFile(m_dir.c_str(), "squares.x", 1, 1, 1, nullptr, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_TRUE(model.IsLoaded());
    // The missing texture is reported and the model loads all the same.
    EXPECT_TRUE(log.Has("Could not load texture <", "Missing.bmp")) << log.All();
    EngXfileDX9 *dx9 = model.GetDX9();
    // An ASSERT, because the lines below index materials 0 and 1.
    ASSERT_EQ(dx9->GetNumMaterials(), 2u);
    EXPECT_TRUE(dx9->GetMaterialTexture(0)->IsOk());
    EXPECT_FALSE(dx9->GetMaterialTexture(1)->IsOk());
    // Ambient follows diffuse; the blend bytes start off.
    const _EngXfileMaterial *red = dx9->GetMaterial(1);
    // Material 1 in the file has diffuse (1, 0, 0), and its ambient must come out the same.
    EXPECT_EQ(red->material.Ambient.r, 1.0f);
    EXPECT_EQ(red->material.Ambient.g, 0.0f);
    EXPECT_EQ(red->blend_on, 0);
    EXPECT_EQ(dx9->GetBestSlot(), EXF_SLOT_VERTEX_CACHE);

    PixelProjection();
    BeginFrame();
    model.Draw();
    // Textured green on the left; the right one drawn with the texture taken off (white).
    EXPECT_TRUE(ColourNear(Pixel(30, 30), 0xFF00FF00));
    // White, although the material is red: with lighting off the material plays no part, and
    // vertices without a colour of their own count as white.
    EXPECT_TRUE(ColourNear(Pixel(90, 30), 0xFFFFFFFF));
    // The squares cover x 10 to 50 and 70 to 110, both y 10 to 50, so x = 60 is in the gap and y =
    // 70 is below them.
    EXPECT_TRUE(ColourNear(Pixel(60, 30), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(30, 70), 0xFF000000));
    EndFrame();

    // Lit by white ambient light alone, each material shows its own colour (ambient = diffuse).
    m_dx9->TurnOnLighting();
    m_device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    BeginFrame();
    model.Draw();
    EXPECT_TRUE(ColourNear(Pixel(30, 30), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(Pixel(90, 30), 0xFFFF0000));
    EndFrame();
}

TEST_F(MeshTest, BoundingSphereAndComputedNormals)
{
    EngXfile model;
    ASSERT_TRUE(
        model.LoadFromFile(m_dir.c_str(), "triangle.x", 1, 1, 1, nullptr, 0, 0, nullptr, nullptr, nullptr));
    _Vector3d centre;
    float radius = 0;
    ASSERT_TRUE(model.GetBoundingSphere(&centre, &radius));
    // The centre is the mean of the vertices, (1 + 0 + 0) / 3, (0 + 2 + 0) / 3 and (0 + 0 + 3) /
    // 3, not the centre of the smallest enclosing sphere.
    EXPECT_FLOAT_EQ(centre.x, 1.0f / 3);
    EXPECT_FLOAT_EQ(centre.y, 2.0f / 3);
    EXPECT_FLOAT_EQ(centre.z, 1.0f);
    // The farthest corner is (0, 0, 3).
    EXPECT_FLOAT_EQ(radius, std::sqrt(1.0f / 9 + 4.0f / 9 + 4.0f));
    // A model without normals gets them: the face's own, (1,0,0)-(0,2,0)-(0,0,3) clockwise.
    std::vector<D3DXVECTOR3> normals;
    std::vector<D3DXVECTOR3> points = Positions(model, &normals);
    // The file has no normals, so three of them here also prove that the loaded mesh was given a
    // layout with room for them.
    ASSERT_EQ(normals.size(), 3u);
    // The edges from the first corner to the second and third. Their cross product is (6, 3, 2),
    // of length 7, so the normal expected at all three vertices is about (0.857, 0.429, 0.286).
    D3DXVECTOR3 e1(-1, 2, 0), e2(-1, 0, 3);
    D3DXVECTOR3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    D3DXVec3Normalize(&n, &n);
    for (const D3DXVECTOR3 &got : normals)
    {
        EXPECT_NEAR(got.x, n.x, 1e-5);
        EXPECT_NEAR(got.y, n.y, 1e-5);
        EXPECT_NEAR(got.z, n.z, 1e-5);
    }
}

TEST_F(MeshTest, ConversionsApplyInTheirOrder)
{
    Write("one.x", "xof 0303txt 0032\n"
                   "Mesh { 3; 1;0;0;, 0;2;0;, 0;0;3;; 1; 3;0,1,2;;\n"
                   " MeshNormals { 1; 1;0;0;; 1; 3;0,0,0;; }\n"
                   " MeshTextureCoords { 3; 0.25;0.5;, 0;0;, 0;0;; } }\n");
    // Half of pi, a quarter turn in radians. Turning about all three axes by this much sends (1,
    // 0, 0) to opposite ends of z depending on the order, so the first two rows cannot pass with
    // the order mixed up.
    const float quarter = 1.5707964f;
    struct Case
    {
        const char *what;
        _XfileConvert convert;
        float sx, sy, sz;
        D3DXVECTOR3 first_point; // where (1, 0, 0) ends
    };
    // Value-initialised, so each conversion not set below is off and the rotation order is 0,
    // which turns about z, then y, then x.
    _XfileConvert z_first{};
    z_first.rotation_x = quarter;
    z_first.rotation_y = quarter;
    z_first.rotation_z = quarter;
    _XfileConvert x_first = z_first;
    x_first.rotation_order = 1;
    _XfileConvert negate{};
    negate.negate_position_x = 1;
    _XfileConvert swap{};
    swap.swap_position_yz = 1;
    const Case cases[] = {
        // About z: (0, 1, 0); about y: unchanged; about x: (0, 0, 1).
        {"z, y, x", z_first, 1, 1, 1, D3DXVECTOR3(0, 0, 1)},
        // About x: unchanged; about y: (0, 0, -1); about z: unchanged.
        {"x, y, z", x_first, 1, 1, 1, D3DXVECTOR3(0, 0, -1)},
        // Negated before scaling, swapped after.
        {"negate and scale", negate, 2, 3, 4, D3DXVECTOR3(-2, 0, 0)},
        {"swap after scale", swap, 1, 5, 7, D3DXVECTOR3(1, 0, 0)},
    };
    for (const Case &c : cases)
    {
        EngXfile model;
        ASSERT_TRUE(model.LoadFromFile(m_dir.c_str(), "one.x", c.sx, c.sy, c.sz, &c.convert, 0, 0, nullptr,
                                       nullptr, nullptr))
            << c.what;
        std::vector<D3DXVECTOR3> points = Positions(model);
        EXPECT_TRUE(Contains(points, c.first_point.x, c.first_point.y, c.first_point.z)) << c.what;
    }
    // (0, 2, 0) scaled by (1, 5, 7) is (0, 10, 0), then y and z swap.
    EngXfile swapped;
    ASSERT_TRUE(
        swapped.LoadFromFile(m_dir.c_str(), "one.x", 1, 5, 7, &swap, 0, 0, nullptr, nullptr, nullptr));
    // Had the swap come first, the point would be (0, 0, 2) and scaling by 7 would give 14. The 10
    // therefore proves that scaling comes first; the row above cannot, since (1, 0, 0) looks the
    // same either way.
    EXPECT_TRUE(Contains(Positions(swapped), 0, 0, 10));
    // The third corner, (0, 0, 3), scaled by 7 to 21 and then moved to y.
    EXPECT_TRUE(Contains(Positions(swapped), 0, 21, 0));
}

TEST_F(MeshTest, TextureCoordinatesNormalsAndWindingConversions)
{
    Write("one.x", "xof 0303txt 0032\n"
                   "Mesh { 3; 1;0;0;, 0;2;0;, 0;0;3;; 1; 3;0,1,2;;\n"
                   " MeshNormals { 1; 1;2;3;; 1; 3;0,0,0;; }\n"
                   " MeshTextureCoords { 3; 0.25;0.5;, 0.25;0.5;, 0.25;0.5;; } }\n");
    // The values are chosen so that the order shows. Swapping before the flip would give (0.5,
    // 0.25) instead of (0.5, 0.75), and swapping the normal before negating would give (1, -3, 2).
    // The normal is also expected at its original length, not normalised.
    _XfileConvert c{};
    c.flip_u = 1;  // 0.75, 0.5
    c.swap_uv = 1; // 0.5, 0.75 (after the flip)
    c.negate_normal_y = 1;
    c.swap_normal_yz = 1; // (1, 3, -2)
    c.reverse_winding = 1;
    EngXfile model;
    ASSERT_TRUE(model.LoadFromFile(m_dir.c_str(), "one.x", 1, 1, 1, &c, 0, 0, nullptr, nullptr, nullptr));
    EngXfileDX9 *dx9 = model.GetDX9();
    ID3DXMesh *mesh = dx9->GetSlot(dx9->GetBestSlot()).local;
    // The fixed offsets below depend on this layout: three floats of position, three of normal,
    // two of texture coordinates, eight in all.
    ASSERT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    float *v = nullptr;
    WORD *idx = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&v)), D3D_OK);
    ASSERT_EQ(mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void **>(&idx)), D3D_OK);
    EXPECT_FLOAT_EQ(v[3], 1);
    EXPECT_FLOAT_EQ(v[4], 3);
    EXPECT_FLOAT_EQ(v[5], -2);
    EXPECT_FLOAT_EQ(v[6], 0.5f);
    EXPECT_FLOAT_EQ(v[7], 0.75f);
    // Corners (1,0,0), (0,2,0), (0,0,3) now run (1,0,0), (0,0,3), (0,2,0).
    EXPECT_FLOAT_EQ(v[idx[1] * 8 + 2], 3);
    // Corners are looked up through the index buffer because winding is a matter of index order;
    // the place of a vertex in the vertex buffer says nothing about it.
    EXPECT_FLOAT_EQ(v[idx[2] * 8 + 1], 2);
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();

    // Unit scale without a conversion leaves the file's values.
    EngXfile plain;
    ASSERT_TRUE(
        plain.LoadFromFile(m_dir.c_str(), "one.x", 1, 1, 1, nullptr, 0, 0, nullptr, nullptr, nullptr));
    std::vector<D3DXVECTOR3> normals;
    std::vector<D3DXVECTOR3> points = Positions(plain, &normals);
    EXPECT_TRUE(Contains(points, 0, 2, 0));
    EXPECT_TRUE(Contains(normals, 1, 2, 3));
}

TEST_F(MeshTest, ColouredVerticesCannotBeConverted)
{
    Write("coloured.x", "xof 0303txt 0032\n"
                        "Mesh { 3; 1;0;0;, 0;2;0;, 0;0;3;; 1; 3;0,1,2;;\n"
                        " MeshNormals { 1; 1;0;0;; 1; 3;0,0,0;; }\n"
                        " MeshVertexColors { 1; 0; 1;0;0;1;;; } }\n");
    DX9LogCapture log;
    EngXfile model;
    // The scale of 2 is what makes this fail, since the vertices then have to be rewritten and
    // this layout is not supported for that.
    EXPECT_FALSE(
        model.LoadFromFile(m_dir.c_str(), "coloured.x", 2, 2, 2, nullptr, 0, 0, nullptr, nullptr, nullptr));
    // 0x52 is position 0x02, normal 0x10 and diffuse colour 0x40 together.
    EXPECT_TRUE(log.Has("Unknown FVF [0x52]- cannot apply scale")) << log.All();
    EXPECT_FALSE(model.IsLoaded());
    // A failed load leaves no filled slot, and drawing such a model must be harmless: the frame
    // below stays black.
    EXPECT_EQ(model.GetDX9()->GetBestSlot(), -1);
    PixelProjection();
    BeginFrame();
    model.Draw();
    EXPECT_TRUE(ColourNear(Pixel(30, 30), 0xFF000000));
    EndFrame();
    // The same file at unit scale loads.
    EXPECT_TRUE(
        model.LoadFromFile(m_dir.c_str(), "coloured.x", 1, 1, 1, nullptr, 0, 0, nullptr, nullptr, nullptr));
}

TEST_F(MeshTest, RefusedNamesAndFiles)
{
    // Declares three vertices but gives two.
    Write("damaged.x", "xof 0303txt 0032\nMesh { 3; 1;0;0;, 0;2;0;; 1; 3;0,1,2;; }\n");
    Write("binary.x", "xof 0303bin 0032\x01\x02\x03");
    // Together the two lengths fix the limit: 512 characters are refused as a name, while 511 pass
    // that check and fail only because no such file exists. Both strings must outlive the table,
    // which keeps pointers into them.
    std::string long_name(512, 'a');
    std::string max_name(511, 'a');
    struct Case
    {
        const char *folder;
        const char *file;
        const char *message;
    };
    const Case cases[] = {
        {nullptr, nullptr, "No filename"},
        {nullptr, "", "Invalid filename <"},
        {nullptr, long_name.c_str(), "Invalid filename <"},
        {nullptr, max_name.c_str(), "File does not exist <"},
        {m_dir.c_str(), "nothing.x", "File does not exist <"},
        {m_dir.c_str(), "damaged.x", "D3DXLoadMeshFromX"},
        {m_dir.c_str(), "binary.x", "D3DXLoadMeshFromX"},
    };
    for (const Case &c : cases)
    {
        DX9LogCapture log;
        EngXfile model;
        EXPECT_FALSE(model.LoadFromFile(c.folder, c.file, 1, 1, 1, nullptr, 0, 0, nullptr, nullptr, nullptr))
            << c.message;
        EXPECT_TRUE(log.Has(c.message)) << c.message << "\n" << log.All();
        EXPECT_FALSE(model.IsLoaded());
    }
}

TEST_F(MeshTest, MaterialTexturesAreReplacedByIndex)
{
    EngXfile model;
    // One log serves the whole test, so a message matched further down may have come from any
    // earlier call; each expected text has to be distinctive.
    DX9LogCapture log;
    // Without materials only the "if loaded" form succeeds.
    EXPECT_FALSE(model.SetMaterialTextureFromFile(0, "x.bmp", 0, 0, 0));
    EXPECT_TRUE(log.Has("No m_materials"));
    // The last argument is the "only if loaded" switch. With it set, having nothing to replace
    // counts as success, so callers need not check first.
    EXPECT_TRUE(model.SetMaterialTextureFromFile(0, "x.bmp", 0, 0, 1));

    ASSERT_TRUE(
        model.LoadFromFile(m_dir.c_str(), "squares.x", 1, 1, 1, nullptr, 0, 0, nullptr, nullptr, nullptr));
    // With two materials the valid indices are 0 and 1, so 2 is the first one past the end and -1
    // the first one before the start.
    EXPECT_FALSE(model.SetMaterialTextureFromFile(2, "x.bmp", 0, 0, 0));
    EXPECT_TRUE(log.Has("Model only has 2 m_materials [2]"));
    EXPECT_FALSE(model.SetMaterialTextureFromFile(-1, "x.bmp", 0, 0, 0));
    std::string green = m_dir + "/Green.bmp";
    // Material 1 has no texture: "only if loaded" leaves it alone; otherwise it is loaded.
    EXPECT_TRUE(model.SetMaterialTextureFromFile(1, green.c_str(), 0, 0, 1));
    EXPECT_FALSE(model.GetDX9()->GetMaterialTexture(1)->IsOk());
    EXPECT_TRUE(model.SetMaterialTextureFromFile(1, green.c_str(), 0, 0, 0));
    EXPECT_TRUE(model.GetDX9()->GetMaterialTexture(1)->IsOk());
    // Unlike a missing texture met while loading a model, which is only reported, a file that
    // cannot be loaded here makes the call fail.
    EXPECT_FALSE(model.SetMaterialTextureFromFile(0, (m_dir + "/none.bmp").c_str(), 0, 0, 0));
    EXPECT_TRUE(log.Has("Could not load texture <", "for model"));
    // An empty name leaves the material untextured.
    EXPECT_TRUE(model.SetMaterialTextureFromFile(1, "", 0, 0, 0));
    EXPECT_FALSE(model.GetDX9()->GetMaterialTexture(1)->IsOk());
}

// Called with the material's index and the texture name from the model file; the returned path is
// loaded in its place. The contexts arrive untyped, so their order in LoadFromFile must match the
// casts here: first the list of calls, then the folder.
char *ReplaceWithGreen(EngXfile *model, int material, char *folder, char *texture, void *context1,
                       void *context2)
{
    // Static so that the returned pointer stays valid after the return. The next call overwrites
    // it, so the loader has to be done with one path before asking for another.
    static std::string path;
    auto *calls = static_cast<std::vector<std::string> *>(context1);
    calls->push_back(std::to_string(material) + ":" + texture);
    path = std::string(static_cast<const char *>(context2)) + "/Green.bmp";
    return &path[0];
}

TEST_F(MeshTest, TheTextureCallbackChoosesTheFiles)
{
    std::vector<std::string> calls;
    EngXfile model;
    ASSERT_TRUE(model.LoadFromFile(m_dir.c_str(), "squares.x", 1, 1, 1, nullptr, 0, 0, &ReplaceWithGreen,
                                   &calls, const_cast<char *>(m_dir.c_str())));
    // One call for each material, in index order, with the names as written in the file.
    EXPECT_EQ(calls, (std::vector<std::string>{"0:Green.bmp", "1:Missing.bmp"}));
    // Material 1 names a file that does not exist, so a good texture here can only come from the
    // path the callback returned.
    EXPECT_TRUE(model.GetDX9()->GetMaterialTexture(1)->IsOk());
}

} // namespace
