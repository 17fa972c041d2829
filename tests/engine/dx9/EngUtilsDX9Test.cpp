/*
 * Tests three helpers: the logged text for a Direct3D result code, the bit depth of a format, and
 * the shared stand-alone Direct3D object. The first two are judged by return value and captured
 * log. The third replaces the global creation function with one that hands out a fake, and has to
 * put it back so that later tests do not get the fake.
 */
#include "engine/dx9/EngUtilsDX9.h"

#include "DX9FakeObject.h"
#include "DX9TestSupport.h"

namespace
{

TEST(UtilsDX9, CheckResultReportsTheCodesText)
{
    struct Case
    {
        long code;
        const char *text;
    };
    const Case cases[] = {
        {static_cast<long>(D3DERR_DEVICELOST), "Present: The device has been lost but cannot be reset at "
                                               "this time. Therefore, rendering is not possible."},
        // A success code other than 0 is reported too.
        {static_cast<long>(D3DOK_NOAUTOGEN), "Present: This is a success code."},
        {0x12345678, "Present: Unknown error <0x12345678>"},
        {static_cast<long>(D3D_MAKE_HRESULT(0x88760395)), "Present: D3DXFERR_BADCACHEFILE"},
    };
    for (const Case &c : cases)
    {
        DX9LogCapture log;
        EXPECT_FALSE(EngUtilsDX9_CheckResult("X", "Present", c.code));
        EXPECT_TRUE(log.Has("X", c.text)) << log.All();
    }
    DX9LogCapture log;
    EXPECT_TRUE(EngUtilsDX9_CheckResult("X", "Present", 0));
    EXPECT_EQ(log.Count("Present"), 0);
}

TEST(UtilsDX9, BitDepthOfDisplayModeFormats)
{
    char alpha = 0;
    EXPECT_EQ(EngUtilsDX9_GetBitdepthFromFormat(D3DFMT_A8R8G8B8, &alpha, true), 32);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(EngUtilsDX9_GetBitdepthFromFormat(D3DFMT_R5G6B5, &alpha, true), 16);
    EXPECT_FALSE(alpha);
    EXPECT_EQ(EngUtilsDX9_GetBitdepthFromFormat(D3DFMT_R8G8B8, nullptr, true), 24);
    DX9LogCapture log;
    EXPECT_EQ(EngUtilsDX9_GetBitdepthFromFormat(D3DFMT_DXT1, nullptr, false), 0);
    EXPECT_FALSE(log.Has("Unrecognised format"));
    EXPECT_EQ(EngUtilsDX9_GetBitdepthFromFormat(D3DFMT_DXT1, nullptr, true), 0);
    // The number is the format's four-character code read as a little-endian integer: 'D', 'X',
    // 'T', '1' is 0x31545844, or 827611204.
    EXPECT_TRUE(log.Has("Unrecognised format [827611204]"));
}

FakeD3D9 g_object;

// Answers only to version 32, so the test also fails if the helper asks for a different one.
IDirect3D9 *MakeObject(UINT version)
{
    return version == 32 ? &g_object : nullptr;
}

TEST(UtilsDX9, StandAloneObjectIsMadeOnce)
{
    D3D9SetCreateFunctionForTesting(&MakeObject);
    DX9LogCapture log;
    IDirect3D9 *first = EngUtilsDX9_CreateD3D(false);
    EXPECT_EQ(first, &g_object);
    EXPECT_EQ(EngUtilsDX9_CreateD3D(false), first);
    EXPECT_TRUE(log.Has("Already called"));
    EngUtilsDX9_ReleaseD3D();
    // The second release finds no object left and reports that under its own name.
    EngUtilsDX9_ReleaseD3D();
    EXPECT_TRUE(log.Has("EngUtilsDX9_ReleaseD3D"));
    D3D9SetCreateFunctionForTesting(nullptr);
}

} // namespace
