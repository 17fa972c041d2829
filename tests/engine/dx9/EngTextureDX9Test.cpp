/*
 * Exercises engine textures on a Direct3D 9 device: choosing the file kind, loading and refusing
 * pictures, making alpha from brightness, copying and filling pixels, and reloading after the
 * device is made anew. Tests needing a device build on DeviceSuite, and EngTextureFiles adds a
 * temporary folder for files written on the spot. The usual path is to load or create a texture,
 * change it through EngTexture, then lock its top level and compare texels. Damaged files are
 * derived from small seed pictures. Several tests also count the pixel bytes kept on the
 * processor, so they unload textures before the final count.
 */
#include "engine/dx9/EngTextureDX9.h"

#include "EngTextureDX9TestDevice.h"
#include "engine/graphics/EngJpeg.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXTexture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace images_test;

namespace
{

const std::string kSeeds = CORVELLA_FIXTURES_DIR "/images/";

// The texel at (x, y) of level 0 as 0xAARRGGBB.
EngUInt32 Texel(EngTexture &t, int x, int y)
{
    _EngTextureGetPixelDataInfo info;
    // A texture that cannot be locked gives a marker value, which then fails the caller's
    // comparison and does not crash the test.
    if (!t.GetDX9() || !t.GetDX9()->PrepareToGetPixelData(&info, 0, 0))
        return 0xDEADBEEF;
    EngUInt32 v;
    // Rows are pitch bytes apart, which may be more than the width times 4. The fixed 4 bytes a
    // texel limit this helper to the 32-bit formats; Texel16 serves the others.
    memcpy(&v, (const char *)info.data + (size_t)y * info.pitch + (size_t)x * 4, 4);
    t.GetDX9()->ReleasePixelData(&info);
    return v;
}

// Writes one texel of a 32-bit texture. A failed lock is recorded as a failure and ends this
// helper alone; the calling test goes on.
void SetTexel(EngTexture &t, int x, int y, EngUInt32 v)
{
    _EngTextureGetPixelDataInfo info;
    ASSERT_TRUE(t.GetDX9()->PrepareToGetPixelData(&info, 0, 0));
    memcpy((char *)info.data + (size_t)y * info.pitch + (size_t)x * 4, &v, 4);
    t.GetDX9()->ReleasePixelData(&info);
}

// A 16-bit texel through a raw lock.
_EngTextureBit16 Texel16(EngTexture &t, int x, int y)
{
    D3DLOCKED_RECT r;
    // Stays zero if the lock fails, so a caller that expects a non-zero texel sees the failure.
    _EngTextureBit16 v = {0, 0};
    if (t.GetDX9()->LockDxSurface(&r))
    {
        memcpy(&v, (const char *)r.pBits + (size_t)y * r.Pitch + (size_t)x * 2, 2);
        t.GetDX9()->UnlockDxSurface();
    }
    return v;
}

// A texture of the given format made straight on the device, for the formats that the engine's
// own creation does not pick.
bool MakeTextureOfFormat(EngTexture &t, int w, int h, D3DFORMAT format)
{
    // An empty texture first gives the object its quad; then its device texture is swapped.
    int tw = w, th = h;
    // CreateEmpty takes its sizes by pointer and may change them, so it gets copies and the device
    // texture below is made with the sizes asked for. The alpha argument of 1 makes it A8R8G8B8,
    // which is why that format can return early.
    if (!t.CreateEmpty(&tw, &th, 1))
        return false;
    if (format == D3DFMT_A8R8G8B8)
        return true;
    IDirect3DTexture9 *tex = nullptr;
    if (eng_dx9_device->CreateTexture((UINT)w, (UINT)h, 1, 0, format, D3DPOOL_MANAGED, &tex, nullptr) !=
        D3D_OK)
        return false;
    // The quad made by CreateEmpty stays with the object; the device texture behind it is what
    // changes.
    return t.GetDX9()->AdoptTextureForTesting(tex, 0);
}

class EngTextureFiles : public DeviceSuite
{
protected:
    std::string Path(const char *name) { return m_dir + "/" + name; }
    // Declared before m_dir because members are initialised in order of declaration and m_dir asks
    // this folder for its path.
    TempFolder m_folder{"engtex"};
    std::string m_dir = m_folder.Path();
};

} // namespace

// --- Kinds of files ---

TEST(EngTextureKinds, KindByExtension)
{
    struct Case
    {
        const char *name;
        _EngTextureFileExt dat_kind;
        _EngTextureFileExt expected;
    };
    // Letter case is ignored, and a name that is nothing but an extension still counts. The
    // extension must match whole, so "a.tgaa" is unknown. A .dat name takes the kind the caller
    // passes, while names without a dot do not fall back to it.
    const Case cases[] = {
        {"card.PNG", ETFE_UNKNOWN, ETFE_PNG},     {"face.jpeg", ETFE_UNKNOWN, ETFE_JPG},
        {"x.tga", ETFE_UNKNOWN, ETFE_TGA},        {"a.Bmp", ETFE_UNKNOWN, ETFE_BMP},
        {"b.gif", ETFE_UNKNOWN, ETFE_GIF},        {"c.dds", ETFE_UNKNOWN, ETFE_DDS},
        {"d.jpg", ETFE_UNKNOWN, ETFE_JPG},        {"0101.dat", ETFE_TGA, ETFE_TGA},
        {"0101.dat", ETFE_UNKNOWN, ETFE_UNKNOWN}, {"a.tgaa", ETFE_TGA, ETFE_UNKNOWN},
        {"abc", ETFE_TGA, ETFE_UNKNOWN},          {"name", ETFE_TGA, ETFE_UNKNOWN},
        {nullptr, ETFE_TGA, ETFE_UNKNOWN},        {".png", ETFE_UNKNOWN, ETFE_PNG},
        {"x.txt", ETFE_UNKNOWN, ETFE_UNKNOWN},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EngTextureGetFileExtFromName(c.name, c.dat_kind), c.expected) << (c.name ? c.name : "null");
}

TEST(EngTextureAlphaFromBrightness, EachType)
{
    struct Case
    {
        int type;
        unsigned char r, g, b;
        unsigned expected;
    };
    // The type 7 cases agree with (223 - smallest part) * 8 held to 0 to 255: 200 gives 23 * 8 =
    // 184, 191 gives 256 and is held at 255, and 249 falls below zero. Type 8 agrees with 255 in
    // place of 223: 240 gives 15 * 8 = 120. Types 2 and 42 yield 0 here.
    const Case cases[] = {
        {0, 1, 2, 3, 255},     {1, 1, 2, 3, 0},         {9, 1, 2, 3, 255},       {3, 5, 7, 7, 7},
        {4, 31, 0, 0, 0},      {4, 40, 0, 0, 64},       {4, 64, 0, 0, 255},      {5, 10, 3, 3, 80},
        {5, 32, 0, 0, 255},    {6, 9, 3, 3, 252},       {7, 200, 200, 200, 184}, {7, 255, 255, 255, 0},
        {7, 250, 250, 249, 0}, {7, 191, 255, 255, 255}, {8, 223, 255, 255, 255}, {8, 240, 250, 250, 120},
        {2, 1, 2, 3, 0},       {42, 1, 2, 3, 0},
    };
    // The parts are cast to int for the message, since a stream would print an unsigned char as a
    // character.
    for (const Case &c : cases)
        EXPECT_EQ(EngTexture_GetPixelAlphaFromBrightness((char)c.type, c.r, c.g, c.b), c.expected)
            << "type " << c.type << " (" << (int)c.r << "," << (int)c.g << "," << (int)c.b << ")";
}

TEST(EngTextureBit16, PackAndUnpack)
{
    struct Case
    {
        D3DFORMAT format;
        unsigned value;
        unsigned r, g, b, a;
    };
    // A four-bit part n unpacks to n * 16 + 15, so 1 gives 31 and 8 gives 143, but 0 stays 0.
    // Five-bit and six-bit parts are shifted up with zeros below: 31 gives 248 and 63 gives 252.
    // R5G6B5 has no alpha and reports 255, while the X formats report 0.
    const Case cases[] = {
        {D3DFMT_A4R4G4B4, 0x8F00, 255, 0, 0, 143}, {D3DFMT_X4R4G4B4, 0x0123, 31, 47, 63, 0},
        {D3DFMT_R5G6B5, 0xF800, 248, 0, 0, 255},   {D3DFMT_R5G6B5, 0x07E0, 0, 252, 0, 255},
        {D3DFMT_A1R5G5B5, 0x801F, 0, 0, 248, 255}, {D3DFMT_X1R5G5B5, 0x7C00, 248, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        // The low byte comes first, matching the byte order of a 16-bit texel in a locked surface.
        _EngTextureBit16 px = {(EngUInt8)(c.value & 255), (EngUInt8)(c.value >> 8)};
        unsigned char r, g, b, a;
        ASSERT_TRUE(EngTextureDX9_GetColPartsFromBit16(&px, c.format, &r, &g, &b, &a));
        EXPECT_EQ(r, c.r) << std::hex << c.value;
        EXPECT_EQ(g, c.g) << std::hex << c.value;
        EXPECT_EQ(b, c.b) << std::hex << c.value;
        EXPECT_EQ(a, c.a) << std::hex << c.value;
        // Packing the unpacked parts must give the same 16 bits, so a texel can be read, changed
        // and written without drift in the other parts.
        _EngTextureBit16 back;
        ASSERT_TRUE(EngTextureDX9_SetBit16FromColParts(r, g, b, a, c.format, &back));
        EXPECT_EQ((unsigned)back.high << 8 | back.low, c.value) << std::hex << c.value;
    }
    _EngTextureBit16 px = {0, 0};
    unsigned char r, g, b, a;
    // Formats that are not 16 bits wide, or not made of colour parts, are refused by both
    // directions.
    EXPECT_FALSE(EngTextureDX9_GetColPartsFromBit16(&px, D3DFMT_A8R8G8B8, &r, &g, &b, &a));
    EXPECT_FALSE(EngTextureDX9_SetBit16FromColParts(1, 2, 3, 4, D3DFMT_L8, &px));
}

// --- Loading ---

TEST_F(EngTextureFiles, EachImageKindLoads)
{
    struct Case
    {
        const char *file;
        char alpha;
        EngUInt32 top_left, second; // texels (0, 0) and (1, 0)
        int tolerance;
    };
    // The JPEG is lossy, so its texels may differ by up to 6 in each part; the other kinds must
    // match exactly. The alpha column also picks the texture format, and the pictures loaded
    // without alpha still have to read back with 0xFF in the top byte.
    const Case cases[] = {
        {"seed.png", 1, 0xFFFF0000, 0xFF00FF00, 0}, {"seed.bmp", 0, 0xFFFF0000, 0xFF00FF00, 0},
        {"seed.tga", 1, 0xFFFF0000, 0xFF00FF00, 0}, {"seed.gif", 0, 0xFFFF0000, 0xFF00FF00, 0},
        {"seed.jpg", 0, 0xFFC8B464, 0xFFC8B464, 6},
    };
    for (const Case &c : cases)
    {
        EngTexture t;
        ASSERT_TRUE(t.LoadFromFile((kSeeds + c.file).c_str(), c.alpha, 2, 0)) << c.file;
        EXPECT_TRUE(t.IsOk());
        const bool jpg = strstr(c.file, ".jpg") != nullptr;
        EXPECT_EQ(t.GetWidth(), jpg ? 8 : 4) << c.file;
        EXPECT_EQ(t.GetHeight(), jpg ? 8 : 2) << c.file;
        for (int i = 0; i < 2; i++)
        {
            EngUInt32 got = Texel(t, i, 0), want = i ? c.second : c.top_left;
            // Comparing byte by byte applies the tolerance to each part by itself. As whole
            // numbers, a difference of 1 in red would count as 65536.
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR((int)((got >> shift) & 255), (int)((want >> shift) & 255), c.tolerance)
                    << c.file << " texel " << i << std::hex << " got " << got;
        }
    }
}

TEST_F(EngTextureFiles, PictureAlphaIsKeptWithAlphaTypeTwo)
{
    EngTexture t;
    ASSERT_TRUE(t.LoadFromFile((kSeeds + "seed.png").c_str(), 1, 2, 0));
    EXPECT_EQ(t.GetDX9()->GetFormat(), D3DFMT_A8R8G8B8);
    // This texel of the seed is half transparent. Alpha type 2 keeps the picture's own alpha,
    // where the other types work it out from brightness or set it.
    EXPECT_EQ(Texel(t, 2, 1) >> 24, 128u);

    EngTexture opaque;
    ASSERT_TRUE(opaque.LoadFromFile((kSeeds + "seed.png").c_str(), 0, 2, 0));
    // Without alpha the engine picks the format that has no alpha channel, although the picture
    // has one.
    EXPECT_EQ(opaque.GetDX9()->GetFormat(), D3DFMT_X8R8G8B8);
}

TEST_F(EngTextureFiles, AlphaFromBrightnessOnLoad)
{
    EngTexture t;
    ASSERT_TRUE(t.LoadFromFile((kSeeds + "seed.bmp").c_str(), 1, 7, 0));
    // Alpha type 7: white (min 255) becomes transparent, red (min 0) stays opaque.
    EXPECT_EQ(Texel(t, 3, 0), 0x00FFFFFFu);
    EXPECT_EQ(Texel(t, 0, 0), 0xFFFF0000u);
    // (128, 128, 128): min 128 < 192 gives 255.
    EXPECT_EQ(Texel(t, 2, 1), 0xFF808080u);
}

TEST_F(EngTextureFiles, SizesRoundUpToPowersOfTwoWithInsetCoordinates)
{
    EngTga img;
    // One flat colour makes the stretched result predictable at each texel: 0.2, 0.4 and 0.6 of
    // 255 are 51, 102 and 153, or 0x336699.
    ASSERT_TRUE(img.CreateWithColour(100, 60, 32, 0.2f, 0.4f, 0.6f, 1));
    ASSERT_TRUE(img.SaveToFile(Path("p.tga").c_str()));
    EngTexture t;
    ASSERT_TRUE(t.LoadFromFile(Path("p.tga").c_str(), 0, 0, 0));
    EXPECT_EQ(t.GetWidth(), 128);
    EXPECT_EQ(t.GetHeight(), 64);
    float c[4];
    t.GetDX9()->GetTextureCoordinates(c);
    // The coordinates lie half a texel inside each edge, at texel centres, so that filtering does
    // not take in colour from beyond the border. For a width of 128 that is 0.5 / 128 on the left.
    EXPECT_FLOAT_EQ(c[0], 0.5f / 128);
    EXPECT_FLOAT_EQ(c[1], 0.5f / 64);
    EXPECT_FLOAT_EQ(c[2], 1 - 0.5f / 128);
    EXPECT_FLOAT_EQ(c[3], 1 - 0.5f / 64);
    // The picture is stretched over the whole texture.
    EXPECT_EQ(Texel(t, 127, 63) & 0xFFFFFF, 0x336699u);
}

TEST_F(EngTextureFiles, DataFilesTakeTheKindTheCallerNames)
{
    std::vector<unsigned char> tga = TestReadBytes(kSeeds + "seed.tga");
    TestWriteBytes(Path("0101.dat"), tga);
    EngTexture t;
    // A .dat name says nothing about its content, so the load fails until the caller names the
    // kind. The same bytes then load as TGA.
    EXPECT_FALSE(t.LoadFromFileUsingExt(Path("0101.dat").c_str(), 1, 2, ETFE_UNKNOWN, 0));
    EXPECT_TRUE(LogLastHas("Unknown extension in file"));
    EXPECT_TRUE(t.LoadFromFileUsingExt(Path("0101.dat").c_str(), 1, 2, ETFE_TGA, 0));
    TestWriteBytes(Path("x.gif"), TestReadBytes(kSeeds + "seed.gif"));
    EngTexture g;
    // LoadFromFile does take this GIF, as EachImageKindLoads shows; the limit belongs to the call
    // that picks a decoder by extension.
    EXPECT_FALSE(g.LoadFromFileUsingExt(Path("x.gif").c_str(), 0, 0, ETFE_UNKNOWN, 0))
        << "only bmp, tga, jpg, png";
}

TEST_F(EngTextureFiles, MissingFilesAndReloading)
{
    EngTexture t;
    EXPECT_FALSE(t.LoadFromFile(Path("none.png").c_str(), 0, 0, 0));
    EXPECT_TRUE(LogLastHas("File does not exist"));
    EXPECT_FALSE(t.LoadFromFile("", 0, 0, 0));
    EXPECT_TRUE(LogLastHas("No file specified"));
    EXPECT_FALSE(t.IsOk());

    ASSERT_TRUE(t.LoadFromFile((kSeeds + "seed.png").c_str(), 1, 2, 0));
    // Loading into a texture that already holds a picture succeeds and replaces it, with a log
    // entry. The entry is searched among the last three because the load may log more after it.
    ASSERT_TRUE(t.LoadFromFile((kSeeds + "seed.bmp").c_str(), 0, 0, 0));
    EXPECT_TRUE(LogRecentHas("Texture already exists", 3));
    // Construct is refused once a picture has been loaded, and the loaded texture is left to the
    // Unload below.
    EXPECT_FALSE(t.Construct(nullptr));
    EXPECT_TRUE(LogLastHas("Must be called before loading textures."));

    // The owners' protocol: unload with the device's objects, load again afterwards.
    t.Unload();
    EXPECT_FALSE(t.IsOk());
    // Unload drops the device texture but keeps the Direct3D 9 part of the object, so GetDX9 can
    // still be called and the same object can load again.
    EXPECT_EQ(t.GetDX9()->GetD3DTexture(), nullptr);
    ASSERT_TRUE(t.LoadFromFile((kSeeds + "seed.png").c_str(), 1, 2, 0));
    EXPECT_EQ(Texel(t, 1, 0), 0xFF00FF00u);
}

// A picture file read again within moments is decoded once; what was decoded is taken again
// only for the same bytes, so a file written anew (here within the same millisecond, with the
// same size) shows its new pixels, and a colour key works on the load that asked for it only.
TEST_F(EngTextureFiles, APictureReadAgainShowsTheFileAsItIsNow)
{
    const std::string path = Path("again.bmp");
    std::ifstream in(kSeeds + "seed.bmp", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes of header and 4 x 2 texels of 3 bytes make 78. A row takes 12 bytes and needs no
    // padding, so the upper row starts at 54 + 12 = 66; the byte edits below depend on this
    // layout.
    ASSERT_EQ(bytes.size(), 78u);
    auto write = [&]()
    {
        // The stream closes at the end of the lambda, so the bytes are on disk before the next
        // load opens the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    };
    // The top-left texel: loaded as A8R8G8B8, with or without a colour key.
    auto top_left = [&](D3DCOLOR key) -> EngUInt32
    {
        IDirect3DTexture9 *tex = nullptr;
        if (D3DXCreateTextureFromFileExA(eng_dx9_device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, key, nullptr,
                                         nullptr, &tex) != D3D_OK)
            return 0xDEADBEEF;
        D3DLOCKED_RECT r;
        // Keeps the marker if the lock fails, so a failed read cannot pass for a black or
        // transparent texel.
        EngUInt32 v = 0xDEADBEEF;
        if (tex->LockRect(0, &r, nullptr, D3DLOCK_READONLY) == D3D_OK)
        {
            memcpy(&v, r.pBits, 4);
            tex->UnlockRect(0);
        }
        tex->Release();
        return v;
    };
    write();
    EXPECT_EQ(top_left(0), 0xFFFF0000u);
    // The key is opaque red, which is the colour of this texel, so it turns into transparent
    // black.
    EXPECT_EQ(top_left(0xFFFF0000), 0u);
    // Loading without a key again must give red. If the keyed pixels had been kept as the decoded
    // picture, this would read 0.
    EXPECT_EQ(top_left(0), 0xFFFF0000u);
    // The top row starts at byte 66 (rows bottom-up, blue, green, red): red becomes blue.
    bytes[66] = (char)0xFF, bytes[68] = 0;
    write();
    // The size of the file has not changed and its time may not have either, so the new blue can
    // be noticed from the bytes alone.
    EXPECT_EQ(top_left(0), 0xFF0000FFu);
    EngTexture t;
    ASSERT_TRUE(t.LoadFromFile(path.c_str(), 0, 0, 0));
    EXPECT_EQ(Texel(t, 0, 0) & 0xFFFFFF, 0x0000FFu);
}

// --- Damaged files ---

TEST_F(EngTextureFiles, DamagedFilesFailCleanly)
{
    struct Seed
    {
        const char *file;
        int absurd_offset; // where the header's size lies, to claim an absurd size
        bool big_endian32;
    };
    // The offsets are where each kind stores its width: four big-endian bytes in PNG, the low two
    // little-endian bytes in the others. JPEG has no fixed place for its size, so -1 leaves that
    // variant out.
    const Seed seeds[] = {
        {"seed.png", 16, true}, {"seed.jpg", -1, false}, {"seed.tga", 12, false},
        {"seed.gif", 6, false}, {"seed.bmp", 18, false},
    };
    int loaded = 0, refused = 0;
    for (const Seed &s : seeds)
    {
        const std::vector<unsigned char> good = TestReadBytes(kSeeds + s.file);
        ASSERT_FALSE(good.empty()) << s.file;
        // The lengths run 0, 1, 2 and so on to 40, then 77, 114 and further in steps of 37. The
        // first variant is an empty file.
        std::vector<std::vector<unsigned char>> variants;
        // Truncations at every length up to the whole header and then in steps.
        for (size_t n = 0; n < good.size(); n += n < 40 ? 1 : 37)
            variants.emplace_back(good.begin(), good.begin() + (long)n);
        // Single bytes flipped, deterministic positions.
        for (size_t i = 0; i < good.size(); i += 3)
        {
            std::vector<unsigned char> v = good;
            // Exclusive or with a non-zero value is sure to change the byte, whatever it held, so
            // no variant equals the good file.
            v[i] ^= 0xA5;
            variants.push_back(v);
        }
        // The header claims a picture far larger than the data.
        if (s.absurd_offset >= 0)
        {
            std::vector<unsigned char> v = good;
            // For PNG the loop writes 00 00 FF FF and the line after it sets the second byte to
            // 7F, which gives a width of 0x007FFFFF, about 8.4 million. The little-endian kinds
            // get FF FF, a width of 65535.
            for (int k = 0; k < (s.big_endian32 ? 4 : 2); k++)
                v[(size_t)s.absurd_offset + k] = s.big_endian32 && k < 2 ? 0x00 : 0xFF;
            if (s.big_endian32)
                v[(size_t)s.absurd_offset + 1] = 0x7F;
            variants.push_back(v);
        }
        for (const auto &v : variants)
        {
            // One neutral name serves all kinds, so the extension gives the loader no hint and the
            // content has to decide.
            TestWriteBytes(Path("bad.img"), v);
            EngTexture t;
            bool ok = t.LoadFromFile(Path("bad.img").c_str(), 1, 2, 0);
            if (ok)
            {
                // A damaged file that still decodes must give a sound, bounded texture.
                EXPECT_TRUE(t.IsOk());
                // Some changed bytes touch just the colours or an unused field, so a successful
                // load is allowed. What counts then is that the size stays within a bound a device
                // can hold.
                EXPECT_LE(t.GetWidth(), 8192);
                EXPECT_LE(t.GetHeight(), 8192);
                loaded++;
            }
            else
            {
                EXPECT_FALSE(t.IsOk());
                EXPECT_TRUE(LogRecentHas("Could not load", 3));
                refused++;
            }
        }
    }
    // Guards against a test that proves nothing: if the variants stopped being damaged, few would
    // be refused. How many still load depends on the decoders, so that number is recorded and not
    // checked.
    EXPECT_GT(refused, 50);
    RecordProperty("damaged_files_loaded", loaded);
}

TEST_F(EngTextureFiles, AbsurdHeaderSizesAreRefusedBeforeDecoding)
{
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> png = TestReadBytes(kSeeds + "seed.png");
    // PNG stores the width big-endian from byte 16, so 00 01 00 00 is 65536.
    png[16] = 0x00, png[17] = 0x01, png[18] = 0x00, png[19] = 0x00; // width 65536
    std::vector<unsigned char> gif = TestReadBytes(kSeeds + "seed.gif");
    // GIF has two little-endian 16-bit sizes from byte 6, both set to 65535 here.
    gif[6] = 0xFF, gif[7] = 0xFF, gif[8] = 0xFF, gif[9] = 0xFF;
    std::vector<unsigned char> bmp = TestReadBytes(kSeeds + "seed.bmp");
    // BMP stores the height little-endian from byte 22, so the 0x40 in the last byte stands for
    // 2^30 rows.
    bmp[22] = 0x00, bmp[23] = 0x00, bmp[24] = 0x00, bmp[25] = 0x40; // height 2^30
    const Case cases[] = {{"png", png}, {"gif", gif}, {"bmp", bmp}};
    for (const Case &c : cases)
    {
        TestWriteBytes(Path("huge.img"), c.bytes);
        UINT w = 0, h = 0;
        // Asking for the size already fails, which shows that the header is judged without any
        // pixels being decoded. The load must then fail for the same file.
        EXPECT_EQ(D3DXGetImageFileSize(Path("huge.img").c_str(), &w, &h), D3DXERR_INVALIDDATA) << c.what;
        EngTexture t;
        EXPECT_FALSE(t.LoadFromFile(Path("huge.img").c_str(), 0, 0, 0)) << c.what;
    }
    UINT w = 0, h = 0;
    // The counter-check: an intact file passes the same query, so the refusals above come from the
    // sizes and not from the function failing on principle.
    EXPECT_EQ(D3DXGetImageFileSize((kSeeds + "seed.jpg").c_str(), &w, &h), D3D_OK);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 8u);
}

// --- Empty textures and the quad ---

TEST_F(DeviceSuite, EmptyTexturesAndTheirQuads)
{
    EngTexture t;
    // A zero size and a missing pointer are both refused before anything is created, so the same
    // object can be used for the valid call below.
    int w = 0, h = 16;
    EXPECT_FALSE(t.CreateEmpty(&w, &h, 1));
    EXPECT_FALSE(t.CreateEmpty(nullptr, &h, 1));
    w = 40, h = 16;
    ASSERT_TRUE(t.CreateEmpty(&w, &h, 1));
    // The sizes are passed by pointer and come back as what the texture really has, which need not
    // be the 40 x 16 asked for.
    EXPECT_EQ(w, t.GetWidth());
    EXPECT_EQ(h, t.GetHeight());
    EngTextureDX9 *dx = t.GetDX9();
    EXPECT_EQ(dx->GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(dx->GetBitDepth(), 32);
    EXPECT_TRUE(dx->HasAlpha());
    EXPECT_EQ(dx->GetQuad()->GetType(), EVBT_POS_TEX);

    // Opaque white keeps the plain layout; any other colour switches to the coloured one once.
    t.SetColour(1, 1, 1, 1);
    EXPECT_EQ(dx->GetQuad()->GetType(), EVBT_POS_TEX);
    t.SetColour(1, 1, 1, 0.5f);
    EXPECT_EQ(dx->GetQuad()->GetType(), EVBT_POS_COL_TEX);
    EngVertexBufferDX9 *quad = dx->GetQuad();
    // The pointer is taken after the switch to the coloured layout. One further lock and the same
    // type show that a new colour rewrites the vertices without making another buffer. After
    // SetNormal changes the layout again, this pointer is not used any more.
    int locks = quad->GetLockCount();
    t.SetColour(0, 1, 0, 1);
    EXPECT_EQ(dx->GetQuad()->GetType(), EVBT_POS_COL_TEX);
    EXPECT_EQ(quad->GetLockCount(), locks + 1) << "written in place";
    t.SetNormal(0, 0, -1);
    EXPECT_EQ(dx->GetQuad()->GetType(), EVBT_POS_NORM_COL_TEX);
    EXPECT_TRUE(dx->HasColour());
    EXPECT_TRUE(dx->HasNormal());

    // Positions in virtual units on a 3D quad.
    t.PositionRatioed(0, 0, 640, 480);
    // The virtual screen of 640 x 480 maps to -1 to 1 on both axes, so a quad covering it is 2
    // wide and 2 high. The reference points into the texture object, and later positions change
    // what it shows.
    const _Dimension &r = dx->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x, -1);
    EXPECT_FLOAT_EQ(r.y, -1);
    EXPECT_FLOAT_EQ(r.width, 2);
    EXPECT_FLOAT_EQ(r.height, 2);
    t.PositionRatioed(10, 10, 0, 5);
    EXPECT_FLOAT_EQ(dx->GetScreenRect().width, 2) << "a zero width leaves the old position";
    EXPECT_TRUE(LogLastHas("Invalid sizes"));

    // A 2D quad ignores colour and normal.
    EngTexture flat;
    w = 8, h = 8;
    ASSERT_TRUE(flat.CreateEmpty2D(&w, &h, 0));
    EXPECT_EQ(flat.GetDX9()->GetQuad()->GetType(), EVBT_POS_TEX_2D);
    EXPECT_EQ(flat.GetDX9()->GetFormat(), D3DFMT_X8R8G8B8);
    flat.SetColour(1, 0, 0, 0.5f);
    flat.SetNormal(0, 1, 0);
    EXPECT_EQ(flat.GetDX9()->GetQuad()->GetType(), EVBT_POS_TEX_2D);
    flat.PositionRatioed(10, 20, 100, 50);
    // A 2D quad is placed in window pixels, so virtual units are scaled by the window ratio and
    // not mapped to -1 to 1.
    EXPECT_FLOAT_EQ(flat.GetDX9()->GetScreenRect().x, 10 * eng_window_ratio_x);

    // Calls on a texture of another device type, or one never made, do nothing.
    EngTexture never;
    // The object has no Direct3D 9 part yet. Drawing and colouring must pass quietly, sizes read
    // 0, and loading into memory logs the text of the 'NIMP' code.
    never.Draw();
    never.SetColour(1, 0, 0, 1);
    EXPECT_FALSE(never.IsOk());
    EXPECT_EQ(never.GetWidth(), 0);
    EXPECT_FALSE(never.LoadFromFileToMemory("x"));
    EXPECT_TRUE(LogLastHas(DebugGetResultCodeText('NIMP')));
}

TEST_F(DeviceSuite, TwoDimensionalTextureIsDrawnWhereItIsPlaced)
{
    EngTexture t;
    int w = 16, h = 16;
    ASSERT_TRUE(t.CreateEmpty2D(&w, &h, 0));
    ASSERT_TRUE(t.TransformPixels(0, 0, -1, -1, 0, 1, 0, 1));
    ASSERT_TRUE(BeginFrame());
    // With blending off the quad's own colour reaches the frame, whatever the alpha byte of this
    // format without alpha holds.
    eng_current_device->DisableBlending();
    t.PositionPure(100, 50, 32, 20);
    t.Draw();
    Frame f = EndFrame();
    ASSERT_EQ(f.width, 640);
    int l, top, r, b;
    ASSERT_TRUE(f.LitBox(128, &l, &top, &r, &b));
    // Screen quads are widened by half a pixel on every side: x 99.5 to 132.5 covers pixels 100 to 132.
    EXPECT_EQ(l, 100);
    // The same widening applies vertically: 49.5 to 70.5 covers the pixel rows 50 to 70.
    EXPECT_EQ(top, 50);
    EXPECT_EQ(r, 132);
    EXPECT_EQ(b, 70);
    EXPECT_EQ(f.At(110, 60) & 0xFFFFFF, 0x00FF00u);
}

// --- Pixel operations ---

TEST_F(DeviceSuite, TransformPixelsSetsChannels)
{
    EngTexture x8;
    int w = 4, h = 4;
    ASSERT_TRUE(x8.CreateEmpty(&w, &h, 0));
    // Puts a non-zero value into the unused top byte. The check below masks that byte out because
    // X8R8G8B8 gives it no meaning.
    SetTexel(x8, 0, 0, 0x12000000);
    // The first four numbers are the rectangle, and -1 for width and height means the whole
    // texture. 0.5 * 255 is 127.5 and is cut to 127, or 0x7F.
    ASSERT_TRUE(x8.TransformPixels(0, 0, -1, -1, 0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Texel(x8, 0, 0) & 0xFFFFFF, 0x7F7F7Fu);

    EngTexture a8;
    w = h = 4;
    ASSERT_TRUE(a8.CreateEmpty(&w, &h, 1));
    ASSERT_TRUE(a8.TransformPixels(0, 0, -1, -1, 0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Texel(a8, 3, 3), 0xFF7F7F7Fu);
    // A negative value leaves its channel alone, so green alone changes, and just in the texels
    // (1, 2) and (2, 2). The neighbours to the left and above are read to prove the rectangle's
    // edges.
    ASSERT_TRUE(a8.TransformPixels(1, 2, 2, 1, -1, 1, -1, -1));
    EXPECT_EQ(Texel(a8, 1, 2), 0xFF7FFF7Fu);
    EXPECT_EQ(Texel(a8, 0, 2), 0xFF7F7F7Fu);
    EXPECT_EQ(Texel(a8, 1, 1), 0xFF7F7F7Fu);

    // Column 3 plus a width of 2 passes the edge of a texture 4 wide. Such a rectangle is refused
    // as a whole, where a copy between textures would be clipped.
    EXPECT_FALSE(a8.TransformPixels(3, 0, 2, 1, 0, 0, 0, 0));
    EXPECT_TRUE(LogLastHas("Invalid sizes"));
    EXPECT_EQ(Texel(a8, 3, 0), 0xFF7F7F7Fu) << "nothing changes";

    EngTexture a4;
    ASSERT_TRUE(MakeTextureOfFormat(a4, 2, 2, D3DFMT_A4R4G4B4));
    // The first call packs to 0xFF70, with green 0.5 becoming 7 of 15. The second touches alpha
    // alone and leaves 0x0F70.
    ASSERT_TRUE(a4.TransformPixels(0, 0, -1, -1, 1, 0.5f, 0, 1));
    ASSERT_TRUE(a4.TransformPixels(0, 0, -1, -1, -1, -1, -1, 0));
    _EngTextureBit16 px = Texel16(a4, 1, 1);
    EXPECT_EQ((unsigned)px.high << 8 | px.low, 0x0F70u) << "only the alpha nibble is cleared";

    EngTexture r565;
    ASSERT_TRUE(MakeTextureOfFormat(r565, 2, 2, D3DFMT_R5G6B5));
    EXPECT_FALSE(r565.TransformPixels(0, 0, -1, -1, 1, 1, 1, 1));
    // The number in the message is the Direct3D value of the format; 23 is R5G6B5.
    EXPECT_TRUE(LogLastHas("Unsupported format [23]"));
}

TEST_F(DeviceSuite, ExternalBuffersFillTheTexture)
{
    EngTexture t;
    int w = 2, h = 2;
    ASSERT_TRUE(t.CreateEmpty(&w, &h, 1));
    // Three bytes a texel, red first, with no gap between rows. The texture gets full alpha: 10,
    // 20, 30 becomes 0xFF0A141E.
    unsigned char rgb[2 * 2 * 3] = {10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(t.SetTextureFromExternalPixelDataBuffer(rgb, 0));
    EXPECT_EQ(Texel(t, 0, 0), 0xFF0A141Eu);
    EXPECT_EQ(Texel(t, 1, 1), 0xFF070809u);
    // With the alpha flag the buffer is taken as 32-bit texels in the texture's own layout, so
    // each value must come back unchanged, alpha included.
    EngUInt32 argb[4] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
    ASSERT_TRUE(t.SetTextureFromExternalPixelDataBuffer((unsigned char *)argb, 1));
    EXPECT_EQ(Texel(t, 1, 0), 0x55667788u);
    EXPECT_EQ(Texel(t, 0, 1), 0x99AABBCCu);
    EXPECT_FALSE(t.SetTextureFromExternalPixelDataBuffer(nullptr, 1));
}

TEST_F(DeviceSuite, CopyPartScalesBlendsAndClips)
{
    EngTexture src, dst;
    int w = 64, h = 64;
    ASSERT_TRUE(src.CreateEmpty(&w, &h, 1));
    {
        _EngTextureGetPixelDataInfo info;
        ASSERT_TRUE(src.GetDX9()->PrepareToGetPixelData(&info, 0, 0));
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
            {
                // Each source texel carries its own column in red and its row in green, so any
                // copied texel tells where it came from.
                EngUInt32 v = 0xFF000000u | (EngUInt32)x << 16 | (EngUInt32)y << 8;
                memcpy((char *)info.data + (size_t)y * info.pitch + (size_t)x * 4, &v, 4);
            }
        src.GetDX9()->ReleasePixelData(&info);
    }
    w = h = 128;
    ASSERT_TRUE(dst.CreateEmpty(&w, &h, 1));

    // 64 x 64 into 96 x 96: nearest pixel, every second source row and column repeated.
    ASSERT_TRUE(dst.CopyPartFromAnotherTextureInts(&src, 0, 0, 64, 64, 0, 0, 96, 96, 0, nullptr));
    // Destination column i reads source column i * 64 / 96, rounded down: 0, 0.67, 1.33, 2, 2.67
    // and 3.33 give 0, 0, 1, 2, 2, 3. Row 4 reads row 2 in the same way.
    const int expected_cols[6] = {0, 0, 1, 2, 2, 3};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ((Texel(dst, i, 0) >> 16) & 255, (unsigned)expected_cols[i]) << i;
    EXPECT_EQ((Texel(dst, 0, 4) >> 8) & 255, 2u);

    // A destination rectangle partly outside writes only its inside part.
    ASSERT_TRUE(dst.TransformPixels(0, 0, -1, -1, 0, 0, 0, 0));
    // The rectangle runs from 100 to 163 while the texture ends at 127. The last texel written
    // comes from column and row 27 (0x1B) of the source, so clipping must not shift or rescale the
    // rest.
    ASSERT_TRUE(dst.CopyPartFromAnotherTextureInts(&src, 0, 0, 64, 64, 100, 100, 64, 64, 0, nullptr));
    EXPECT_EQ(Texel(dst, 127, 127), 0xFF1B1B00u);
    EXPECT_EQ(Texel(dst, 99, 99), 0x00000000u);

    // Blending a half-transparent source over an opaque destination.
    EngTexture one, under;
    w = h = 1;
    ASSERT_TRUE(one.CreateEmpty(&w, &h, 1));
    ASSERT_TRUE(under.CreateEmpty(&w, &h, 1));
    SetTexel(one, 0, 0, 0x80C86432); // alpha 128, red 200, green 100, blue 50
    SetTexel(under, 0, 0, 0x40204060);
    ASSERT_TRUE(under.CopyPartFromAnotherTextureInts(&one, 0, 0, 1, 1, 0, 0, 1, 1, 1, nullptr));
    // red 200*128/255 + 32*127/255 = 100 + 15; green 50 + 31; blue 25 + 47; alpha max(64, 128)
    EXPECT_EQ(Texel(under, 0, 0), 0x80735148u);
    SetTexel(one, 0, 0, 0x00FFFFFF);
    ASSERT_TRUE(under.CopyPartFromAnotherTextureInts(&one, 0, 0, 1, 1, 0, 0, 1, 1, 1, nullptr));
    EXPECT_EQ(Texel(under, 0, 0), 0x80735148u) << "alpha 0 leaves the destination";

    // X8R8G8B8 and A8R8G8B8 mix in both directions; other formats must match.
    EngTexture x8;
    w = h = 4;
    ASSERT_TRUE(x8.CreateEmpty(&w, &h, 0));
    EXPECT_TRUE(x8.CopyPartFromAnotherTextureInts(&src, 0, 0, 4, 4, 0, 0, 4, 4, 0, nullptr));
    EXPECT_TRUE(dst.CopyPartFromAnotherTextureInts(&x8, 0, 0, 4, 4, 0, 0, 4, 4, 0, nullptr));
    EngTexture a4;
    ASSERT_TRUE(MakeTextureOfFormat(a4, 4, 4, D3DFMT_A4R4G4B4));
    EXPECT_FALSE(a4.CopyPartFromAnotherTextureInts(&src, 0, 0, 4, 4, 0, 0, 4, 4, 0, nullptr));
    // The numbers are the source and destination formats: 21 is A8R8G8B8 and 26 is A4R4G4B4.
    EXPECT_TRUE(LogLastHas("Formats are not the same [21,26]"));
    // Any non-null settings pointer is turned down. This one points at an int, so the call must
    // refuse without reading through it.
    _EngTextureCopyPartSettings *settings = (_EngTextureCopyPartSettings *)&w;
    EXPECT_FALSE(dst.CopyPartFromAnotherTextureInts(&src, 0, 0, 4, 4, 0, 0, 4, 4, 0, settings));
    EXPECT_TRUE(LogLastHas("Cps not implemeted yet"));
    EXPECT_FALSE(dst.CopyPartFromAnotherTextureInts(nullptr, 0, 0, 4, 4, 0, 0, 4, 4, 0, nullptr));
    EXPECT_TRUE(LogLastHas("From texture not ok"));
}

// --- Images and textures ---

TEST_F(DeviceSuite, ImagesGoIntoTexturesAndBack)
{
    EngTga img;
    ASSERT_TRUE(img.Create(4, 2, 32));
    // Gives each pixel its own alpha, from 0x10 to 0x80, and its own red, so swapped rows, columns
    // or parts would show in the comparison.
    for (int i = 0; i < 8; i++)
        img.SetPixel(i % 4, i / 4, 0x10000000u * (EngUInt32)(i + 1) | (EngUInt32)(i * 30) << 16 | 0x40);
    EngTexture t;
    int w = 4, h = 2;
    ASSERT_TRUE(t.CreateEmpty(&w, &h, 1));
    ASSERT_TRUE(img.FillTexture(&t));
    EXPECT_EQ(Texel(t, 1, 1), img.GetPixel(1, 1));

    EngTga back;
    ASSERT_TRUE(back.CreateFromTexture(&t));
    // Comparing the raw memory also shows that the round trip through the texture keeps the row
    // order.
    EXPECT_EQ(memcmp(back.GetData(), img.GetData(), img.GetSize()), 0);

    // Types 0 and 3 with textures: OR-ed alpha and inverted alpha.
    EngTga part;
    ASSERT_TRUE(part.CreateWithColour(2, 1, 32, 0, 0, 0, 0));
    part.SetPixel(0, 0, 0x01000000);
    // Reads the texel (1, 1), which is 0x60960040, and the old pixel's alpha of 1 is OR-ed in:
    // 0x61960040.
    ASSERT_TRUE(part.FillFromTexture(1, 1, 2, 1, &t, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_REPLACE, 1));
    EXPECT_EQ(part.GetPixel(0, 0), (img.GetPixel(1, 1) | 0x01000000u));
    // With mirroring, column 0 reads column 3, the far end of the texture and not of the rectangle
    // 2 wide. That texel has alpha 64, which inverts to 255 - 64 = 191.
    ASSERT_TRUE(part.FillFromTexture(0, 0, 2, 1, &t, 0, 0, -1, -1, 1, 0, ETGA_ALPHA_REPLACE_3, 1));
    EXPECT_EQ(part.GetPixel(0, 0), (img.GetPixel(3, 0) & 0xFFFFFF) | (255 - (img.GetPixel(3, 0) >> 24)) << 24)
        << "mirrored across the whole texture width";

    EngTga wrong;
    ASSERT_TRUE(wrong.Create(3, 2, 32));
    // Filling a texture needs an image of exactly its size; 3 x 2 does not fit 4 x 2 and is not
    // stretched.
    EXPECT_FALSE(wrong.FillTexture(&t));
    EXPECT_TRUE(LogLastHas("Incompatible texure and data"));
    EXPECT_FALSE(wrong.FillFromTexture(0, 0, 5, 1, &t, 0, 0, 1, 1, 0, 0, ETGA_ALPHA_REPLACE_2, 1));
    EXPECT_TRUE(LogLastHas("Invalid sizes"));
    EngTexture never;
    EXPECT_FALSE(wrong.CreateFromTexture(&never));
    EXPECT_TRUE(LogLastHas("Texture not ok"));

    // A 32-bit image into a 16-bit texture is packed.
    EngTexture a4;
    ASSERT_TRUE(MakeTextureOfFormat(a4, 4, 2, D3DFMT_A4R4G4B4));
    ASSERT_TRUE(img.FillTexture(&a4));
    _EngTextureBit16 expected;
    EngUInt32 p = img.GetPixel(2, 1);
    // The expected texel comes from the packing function that has its own test above, so this
    // compares the fill with it and does not repeat the bit layout.
    EngTextureDX9_SetBit16FromColParts((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24, D3DFMT_A4R4G4B4,
                                       &expected);
    _EngTextureBit16 got = Texel16(a4, 2, 1);
    EXPECT_EQ(got.low, expected.low);
    EXPECT_EQ(got.high, expected.high);
}

TEST_F(DeviceSuite, APictureFilledInStripsIsHeldAStripAtATime)
{
    // A large picture written in strips from the top, by EngTexture::FillInStrips and by an image
    // let go of into it: the processor holds the strip being written and nothing once the last is
    // sent, and every texel is the picture's (packed for a 16-bit texture). A fill that stops
    // fails, with the rows before it written and nothing held for the rows after.
    auto texel = [](int x, int y)
    {
        // The alpha is full in each texel, so a written texel can be told from the zeros that stay
        // below a stopped fill. The colours change along both axes, which exposes a strip put at
        // the wrong row.
        return 0xFF000000u | (EngUInt32)((x * 5 + y) & 255) << 16 | (EngUInt32)(y & 255) << 8 |
               (EngUInt32)((x ^ y) & 255);
    };
    struct Case
    {
        const char *what;
        D3DFORMAT format;
        bool mipmapped, from_image;
        int stop_at; // the first row of the strip that stops the fill; -1: none
    };
    const Case cases[] = {
        {"levels, 32 bits", D3DFMT_A8R8G8B8, true, false, -1},
        {"one level, 32 bits, from an image", D3DFMT_A8R8G8B8, false, true, -1},
        {"16 bits", D3DFMT_A4R4G4B4, false, false, -1},
        {"stopped half way", D3DFMT_A8R8G8B8, true, false, 512},
    };
    const int w = 1024, h = 1024;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Textures alive elsewhere may hold pixels already, so the checks compare with this
        // starting count and not with zero.
        const size_t base = D3D9GetTexturePixelBytesHeld();
        EngTexture t;
        t.SetMipmapped(c.mipmapped);
        ASSERT_TRUE(MakeTextureOfFormat(t, w, h, c.format));
        const size_t texel_bytes = c.format == D3DFMT_A8R8G8B8 ? 4 : 2;
        int next = 0;
        // The callback gets the first row, the number of rows and a buffer of 32-bit pixels with
        // no gaps, whatever the texture's format. Returning false stops the fill.
        const EngTextureStripFill fill = [&](int first, int rows, unsigned char *pixels)
        {
            EXPECT_EQ(first, next) << "strips from the top, each once";
            // Strips are bounded by 512 KiB of 32-bit pixels. At 1024 texels of 4 bytes a row
            // takes 4096 bytes, so a strip has at most 128 rows.
            EXPECT_LE((size_t)rows * w * 4, (size_t)512 << 10);
            EXPECT_LE(D3D9GetTexturePixelBytesHeld(), base + (size_t)rows * w * texel_bytes)
                << "the texture may hold no more than the strip, at row " << first;
            // Moved on before the stop is tested, so a refused strip still counts as offered; the
            // check after the fill allows for that.
            next = first + rows;
            if (first == c.stop_at)
                return false;
            for (int y = first; y < first + rows; y++)
                for (int x = 0; x < w; x++)
                {
                    const EngUInt32 v = texel(x, y);
                    memcpy(pixels + ((size_t)(y - first) * w + x) * 4, &v, 4);
                }
            return true;
        };
        if (c.from_image)
        {
            EngTga image;
            ASSERT_TRUE(image.Create(w, h, 32));
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    image.SetPixel(x, y, texel(x, y));
            // The image frees its own pixels in this call, so the caller must not use them
            // afterwards.
            ASSERT_TRUE(image.FillTextureAndDestroy(&t));
            EXPECT_EQ(image.GetData(), nullptr);
        }
        else
        {
            EXPECT_EQ(t.FillInStrips(fill), c.stop_at < 0);
            // A complete fill ends at the height. For the stop at row 512 the strip offered last
            // has 128 rows, so the expected value is 512 + 128 = 640.
            EXPECT_EQ(next, c.stop_at < 0 ? h : c.stop_at + (h - c.stop_at < 128 ? h - c.stop_at : 128));
        }
        // Counted before the lock below, so that pixels brought back for reading cannot blur the
        // result.
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base) << "all sent, no copy may be left";
        // One read of the whole texture, then texels all over it: below a stopped fill, what a
        // new texture holds.
        const int last = c.stop_at < 0 ? h : c.stop_at;
        D3DLOCKED_RECT locked;
        ASSERT_TRUE(t.GetDX9()->LockDxSurface(&locked));
        // Steps of 7 and 13 reach each strip many times and shift against its 128 rows, at a small
        // part of the cost of comparing a million texels.
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 13)
            {
                const unsigned char *at = (const unsigned char *)locked.pBits + (size_t)y * locked.Pitch;
                const EngUInt32 p = y < last ? texel(x, y) : 0;
                if (c.format == D3DFMT_A8R8G8B8)
                {
                    EngUInt32 got;
                    memcpy(&got, at + (size_t)x * 4, 4);
                    ASSERT_EQ(got, p) << x << "," << y;
                    continue;
                }
                _EngTextureBit16 want, got;
                // For rows below a stop p is 0, which packs to 0 as well, so one comparison serves
                // both parts of the picture.
                EngTextureDX9_SetBit16FromColParts((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24,
                                                   c.format, &want);
                memcpy(&got, at + (size_t)x * 2, 2);
                ASSERT_EQ(got.low, want.low) << x << "," << y;
                ASSERT_EQ(got.high, want.high) << x << "," << y;
            }
        t.GetDX9()->UnlockDxSurface();
        t.Unload();
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base);
    }
}

// --- The device going away ---

namespace
{

// An owner that keeps its texture across device re-creations the way every owner does: unloaded
// with the device's objects, loaded again from its file when they are created.
class ReloadingProgram : public QuietProgram
{
public:
    EngTexture texture;
    // Both calls are counted before any work is done, so the numbers show how often the engine
    // asked, even if a load fails.
    int creates = 0, destroys = 0;
    char CreateGraphicsObjectsCB() override
    {
        creates++;
        // The result of the load is the answer to the engine, so a picture that cannot be read is
        // reported as a failed creation.
        return texture.LoadFromFile((kSeeds + "seed.png").c_str(), 1, 2, 0);
    }
    void DestroyGraphicsObjectsCB() override
    {
        destroys++;
        texture.Unload();
    }
};

} // namespace

TEST(EngTextureDeviceLoss, OwnersUnloadAndReloadAroundARecreation)
{
    EngTimerInit();
    // Replaces message boxes while the test runs, so an error cannot stop it to wait for a click.
    // The handler is a global and is removed at the end.
    NativeUISetMessageBoxHandler(NoMessageBox);
    ReloadingProgram *program = new ReloadingProgram;
    _EngCreateWindowParms parms = {};
    parms.x = parms.y = -1;
    parms.width = 320;
    parms.height = 240;
    parms.bits_per_pixel = 32;
    parms.windowed = 1;
    ASSERT_EQ(program->CreateMainWindowAndDevice("Reload test", "CorvellaImagesReload", &parms), 1);
    EXPECT_EQ(program->creates, 1);
    ASSERT_TRUE(program->texture.IsOk());

    // One recreation must bring exactly one unload and one load, in that order: the old texture
    // belongs to the device that is going, and the new one needs the device that replaces it.
    ASSERT_TRUE(program->GetMainWindow()->RecreateDevice());
    EXPECT_EQ(program->destroys, 1);
    EXPECT_EQ(program->creates, 2);
    EXPECT_TRUE(program->texture.IsOk());
    EXPECT_NE(eng_dx9_device, nullptr);
    EXPECT_EQ(Texel(program->texture, 1, 0), 0xFF00FF00u) << "the picture is back on the new device";

    // Closing brings the last unload, so two creations are matched by two destructions. The
    // program is deleted after the checks because they read its counters and its texture.
    program->Close();
    EXPECT_EQ(program->destroys, 2);
    EXPECT_FALSE(program->texture.IsOk());
    delete program;
    NativeUISetMessageBoxHandler(nullptr);
}

TEST_F(DeviceSuite, AlphaFromBrightnessInSixteenBitFormats)
{
    struct Case
    {
        D3DFORMAT format;
        unsigned white, dark;             // the two texels before
        unsigned white_after, dark_after; // after alpha type 7: white transparent, dark opaque
    };
    // White unpacks to 248 or 255 in each part, which type 7 makes transparent, so the alpha bits
    // are cleared: 0xFFFF becomes 0x7FFF or 0x0FFF. The dark texels unpack to 8 or 31 and become
    // opaque: 0x0421 turns into 0x8421 and 0x0111 into 0xF111.
    const Case cases[] = {
        {D3DFMT_A1R5G5B5, 0xFFFF, 0x0421, 0x7FFF, 0x8421},
        {D3DFMT_A4R4G4B4, 0xFFFF, 0x0111, 0x0FFF, 0xF111},
    };
    for (const Case &c : cases)
    {
        EngTexture t;
        ASSERT_TRUE(MakeTextureOfFormat(t, 2, 1, c.format));
        D3DLOCKED_RECT r;
        ASSERT_TRUE(t.GetDX9()->LockDxSurface(&r));
        unsigned char *p = (unsigned char *)r.pBits;
        // The texels are written low byte first straight into the locked row, so the setup does
        // not depend on the packing functions.
        p[0] = (unsigned char)(c.white & 255), p[1] = (unsigned char)(c.white >> 8);
        p[2] = (unsigned char)(c.dark & 255), p[3] = (unsigned char)(c.dark >> 8);
        t.GetDX9()->UnlockDxSurface();
        ASSERT_TRUE(t.GetDX9()->SetupAlphaChannel(7));
        _EngTextureBit16 w = Texel16(t, 0, 0), d = Texel16(t, 1, 0);
        EXPECT_EQ((unsigned)w.high << 8 | w.low, c.white_after) << c.format;
        EXPECT_EQ((unsigned)d.high << 8 | d.low, c.dark_after) << c.format << ": colour bits unchanged";
    }
    EngTexture x8;
    int w = 2, h = 2;
    ASSERT_TRUE(x8.CreateEmpty(&w, &h, 0));
    // X8R8G8B8, number 22 in the message, has nowhere to store alpha, so the call fails and does
    // not change the format.
    EXPECT_FALSE(x8.GetDX9()->SetupAlphaChannel(7));
    EXPECT_TRUE(LogLastHas("Format does not have alpha channel [22]"));
}

// A picture loaded as a source read on the processor keeps its pixels there and never goes to
// OpenGL (there is nothing to read back); loaded as usual, a large one is OpenGL's alone at once.
// Either way it is read as the file holds it, and unloading frees it.
TEST_F(EngTextureFiles, SourcesReadOnTheProcessorStayThere)
{
    const int side = 512; // large enough to go to OpenGL as soon as it is written whole
    const std::string path = Path("source.tga");
    {
        // A TGA header of 18 bytes followed by 512 x 512 texels of 4 bytes, 1048576 bytes of
        // pixels in all.
        std::vector<unsigned char> file(18 + (size_t)side * side * 4);
        file[2] = 2; // uncompressed true colour
        // Both sizes are little-endian pairs, so 512 is written as 0 and 2.
        file[12] = side & 255, file[13] = side >> 8, file[14] = side & 255, file[15] = side >> 8;
        file[16] = 32, file[17] = 0x28; // 8 alpha bits, rows from the top
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++)
            {
                unsigned char *p = &file[18 + ((size_t)y * side + x) * 4];
                // TGA stores blue, green, red, alpha. The casts wrap at 256, so the left and right
                // halves differ in no part, which is fine here since the check repeats the same
                // formula.
                p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = (unsigned char)(x ^ y), p[3] = 255;
            }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write((const char *)file.data(), (std::streamsize)file.size());
    }
    const size_t bytes = (size_t)side * side * 4;
    for (const bool on_processor : {true, false})
    {
        const size_t base = D3D9GetTexturePixelBytesHeld();
        EngTexture t("source");
        // The choice must be made before loading, because the load decides where the pixels end
        // up.
        t.SetReadOnProcessor(on_processor);
        ASSERT_TRUE(t.LoadFromFile(path.c_str(), 1, 2, 0)) << on_processor;
        // Kept on the processor, the texture holds all 1048576 bytes. Otherwise the count is back
        // at its start as soon as the load returns.
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + (on_processor ? bytes : 0)) << on_processor;
        EngTga read;
        ASSERT_TRUE(read.CreateFromTexture(&t)) << on_processor;
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + (on_processor ? bytes : 0))
            << on_processor << ": a read must leave the pixels where they were";
        const unsigned char *data = read.GetData();
        ASSERT_NE(data, nullptr);
        // Wrong texels are counted and checked once, since one failure message for each of 262144
        // texels would bury the result.
        int wrong = 0;
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++)
            {
                const unsigned char *p = data + ((size_t)y * side + x) * 4;
                wrong += p[0] != (unsigned char)x || p[1] != (unsigned char)y || p[2] != (unsigned char)(x ^ y) ||
                         p[3] != 255;
            }
        EXPECT_EQ(wrong, 0) << on_processor;
        read.Destroy();
        t.Unload();
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base) << on_processor;
    }
}

// --- JPEG pictures read a row at a time ---

TEST_F(EngTextureFiles, JpegsReadByRowsHoldTheTexturesPixels)
{
    // Colour that changes from pixel to pixel, coded with the colour planes at half size: the
    // decoder's transform, smoothing and upsampling all show in the pixels. The picture read by
    // rows must be, byte for byte, the one a texture loaded from the file holds, at the file's
    // size and at a smaller one by nearest pixels, for the alpha types the deck maker reads with.
    auto make = [&](const char *name, unsigned w, unsigned h)
    {
        std::vector<unsigned char> rgb((size_t)w * h * 3);
        // A fixed start value gives the same noise on each run and platform; the unsigned
        // arithmetic wraps by definition.
        unsigned seed = 12345;
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++)
            {
                seed = seed * 1103515245u + 12345u;
                unsigned char *p = &rgb[((size_t)y * w + x) * 3];
                // A slope along x with up to 15 of noise on top. Blue gets much stronger noise, so
                // the halved colour planes lose detail and the smoothing has something to work on.
                p[0] = (unsigned char)(x * 255 / w + (seed >> 28));
                p[1] = (unsigned char)(y * 255 / h);
                p[2] = (unsigned char)((x ^ y) * 7 + (seed >> 24));
            }
        const std::string path = Path(name);
        EXPECT_TRUE(EngJpegWriteFileFromBuffer(path.c_str(), 75, 0, w, h, rgb.data()));
        return path;
    };
    // The third case shrinks 256 x 128 to 48 x 40. The last asks for 64 x 64 from 32 x 32, which
    // must not enlarge the picture, and a fit of 0 means the file's own size.
    const struct
    {
        unsigned w, h;
        int fit_w, fit_h;
        char alpha_type;
    } cases[] = {{64, 128, 0, 0, 6}, {128, 64, 0, 0, 3}, {256, 128, 48, 40, 6}, {32, 32, 64, 64, 6}};
    for (const auto &c : cases)
    {
        const std::string path = make("picture.jpg", c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " fit " +
                                 std::to_string(c.fit_w) + " alpha " + std::to_string(c.alpha_type);
        EngTga by_rows;
        ASSERT_TRUE(EngJpegReadFileIntoTga(path.c_str(), &by_rows, c.fit_w, c.fit_h, c.alpha_type)) << what;

        EngTexture t("picture");
        // Keeps the pixels where FillFromTexture will read them, with no trip to OpenGL and back.
        t.SetReadOnProcessor(1);
        ASSERT_TRUE(t.LoadFromFile(path.c_str(), 1, c.alpha_type, 0)) << what;
        // Repeats the reader's rule: shrink when a fit is given and the picture has more pixels
        // than it. 256 * 128 = 32768 exceeds 48 * 40 = 1920, whereas 32 * 32 = 1024 does not
        // exceed 4096.
        const bool fit = c.fit_w > 0 && (long long)c.w * c.h > (long long)c.fit_w * c.fit_h;
        const int iw = fit ? c.fit_w : (int)c.w, ih = fit ? c.fit_h : (int)c.h;
        EngTga through_texture;
        ASSERT_TRUE(through_texture.Create(iw, ih, 32));
        // Takes the whole texture as source and the fitted size as target, with the mode that
        // stores the texture's alpha as it is, so both paths should end in equal pixels.
        ASSERT_TRUE(through_texture.FillFromTexture(0, 0, (int)c.w, (int)c.h, &t, 0, 0, iw, ih, 0, 0,
                                                    ETGA_ALPHA_REPLACE_2, 1.0f));
        t.Unload();
        ASSERT_EQ(by_rows.GetWidth(), iw) << what;
        ASSERT_EQ(by_rows.GetHeight(), ih) << what;
        int wrong = 0;
        for (int y = 0; y < ih; y++)
            for (int x = 0; x < iw; x++)
                wrong += by_rows.GetPixel(x, y) != through_texture.GetPixel(x, y);
        EXPECT_EQ(wrong, 0) << what;
    }

    // Files the row reader leaves to the texture: a side that is no power of two (the texture
    // stretches it), a file cut short, a PNG under a JPEG's name, no file. Nothing is made.
    const std::string odd = make("odd.jpg", 100, 64);
    // This size is a power of two on both sides, so the cut copy can be refused for nothing but
    // its missing end.
    const std::string whole = make("whole.jpg", 64, 64);
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        std::ofstream out(Path("cut.jpg"), std::ios::binary | std::ios::trunc);
        // Two thirds of the file keep the header and the start of the pixel data, so the size can
        // be read and the shortage shows up during decoding.
        out.write(bytes.data(), (std::streamsize)(bytes.size() * 2 / 3));
    }
    {
        const std::vector<unsigned char> png = TestReadBytes(kSeeds + "seed.png");
        std::ofstream out(Path("png.jpg"), std::ios::binary | std::ios::trunc);
        out.write((const char *)png.data(), (std::streamsize)png.size());
    }
    for (const std::string &refused : {odd, Path("cut.jpg"), Path("png.jpg"), Path("none.jpg")})
    {
        EngTga image;
        EXPECT_FALSE(EngJpegReadFileIntoTga(refused.c_str(), &image, 0, 0, 6)) << refused;
        // A refusal must leave the image empty. The caller can then go on to the texture path
        // without first clearing half a picture.
        EXPECT_EQ(image.GetData(), nullptr) << refused;
    }
}
