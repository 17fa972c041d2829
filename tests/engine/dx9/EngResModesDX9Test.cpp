/*
 * Checks the display mode list and its anti-aliasing entries against a fake Direct3D 9 object
 * instead of a real adapter. SetUp installs CreateFake as the creation function, so a mode list
 * built in a test reads the modes and multisample levels that the test put into the first adapter.
 * The adapter must therefore be filled before the list is constructed. The device type, the back
 * end and the creation function are shared globals, which TearDown resets for the next test.
 */
#include "engine/dx9/EngResModesDX9.h"

#include "DX9FakeObject.h"
#include "DX9TestSupport.h"

#include <memory>
#include <string>

namespace
{

FakeD3D9 *g_fake = nullptr;

IDirect3D9 *CreateFake(UINT)
{
    // A creation function hands its caller a reference to release. The fake is a fixture member,
    // so this extra reference keeps its count balanced.
    g_fake->AddRef();
    return g_fake;
}

class ResModesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_type = eng_main_device_type;
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        g_fake = &m_d3d;
        D3D9SetCreateFunctionForTesting(&CreateFake);
        EngResModesSetBackEnd(EngResModesGetDX9BackEnd());
        m_d3d.adapters.resize(1);
    }
    void TearDown() override
    {
        EngResModesSetBackEnd(nullptr);
        D3D9SetCreateFunctionForTesting(nullptr);
        g_fake = nullptr;
        eng_main_device_type = m_saved_type;
    }
    std::string Text(EngResModes &list, int mode, int entry)
    {
        const char *t = list.GetAAEntryForFullscreenModeAsString(mode, entry);
        return t ? t : "(null)";
    }
    FakeD3D9 m_d3d;
    _EngDeviceType m_saved_type = ENG_DEVICE_TYPE_NONE;
};

TEST_F(ResModesTest, RefreshRatesCollapseAndModesSortDeepestAndLargestFirst)
{
    m_d3d.adapters[0].modes = {{800, 600, 60, D3DFMT_R5G6B5},
                               {1024, 768, 60, D3DFMT_X8R8G8B8},
                               {1024, 768, 75, D3DFMT_X8R8G8B8},
                               {800, 600, 60, D3DFMT_X8R8G8B8}};
    // The two 1024 x 768 modes of 32 bits differ just in refresh rate and become one, so four
    // modes give three entries.
    EngResModes list;
    ASSERT_TRUE(list.IsSetup());
    ASSERT_EQ(list.GetNumModes(), 3);
    EXPECT_STREQ(list.GetFullScreenResModeEntryAsString(0), "1024 x 768 x 32");
    EXPECT_STREQ(list.GetFullScreenResModeEntryAsString(1), "800 x 600 x 32");
    EXPECT_STREQ(list.GetFullScreenResModeEntryAsString(2), "800 x 600 x 16");
    EXPECT_EQ(list.GetWindowedMode()->width, 1280);
    EXPECT_EQ(list.GetWindowedMode()->bits_per_pixel, 32);
    // The list made its own Direct3D object and let it go.
    EXPECT_EQ(m_d3d.refs, 1u);
}

TEST_F(ResModesTest, ClosestModeWeighsBitsTenThousandEach)
{
    m_d3d.adapters[0].modes = {{1024, 768, 60, D3DFMT_R5G6B5}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
    EngResModes list;
    // Both modes have the same size, so the bit depth alone decides. Entry 3 falls back to 0
    // because this adapter lists no multisample types.
    int w = 1000, h = 700, bpp = 32, aa = 3;
    ASSERT_TRUE(list.GetClosestFullScreenModeToMode(&w, &h, &bpp, &aa));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(bpp, 32);
    EXPECT_EQ(aa, 0);
}

TEST_F(ResModesTest, AntiAliasChoicesAndTheirTexts)
{
    struct Case
    {
        DWORD nonmaskable_levels;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {4, {"", "2x2", "4x4", "Level 1", "Level 2", "Level 3", "Level 4"}},
        {2, {"", "2x2", "4x4"}},
    };
    for (const Case &c : cases)
    {
        m_d3d.adapters[0].modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
        // Each pair is a multisample type and its number of levels; type 1 is Direct3D's
        // non-maskable one. Four levels give 1 + 2 + 4 = 7 entries, while two levels add none.
        m_d3d.adapters[0].multisample = {{0, 1}, {2, 1}, {4, 1}, {1, c.nonmaskable_levels}};
        EngResModes list;
        ASSERT_EQ(list.GetNumAAEntriesForFullscreenMode(0), static_cast<int>(c.texts.size()));
        for (size_t i = 0; i < c.texts.size(); i++)
            EXPECT_EQ(Text(list, 0, static_cast<int>(i)), c.texts[i]) << i;
        EXPECT_EQ(Text(list, 0, 20), "Invalid AA Number");
        EXPECT_EQ(list.GetNumAAEntriesForWindowedMode(), static_cast<int>(c.texts.size()));
    }
}

TEST(ResModesText, EntryTexts)
{
    struct Case
    {
        _EngResModeAAEntry entry;
        const char *text;
    };
    // The quality counts from zero but is shown from one, so {4, 1} reads "Level 2". Direct3D 9
    // sample types end at 16, hence "?" for 17.
    const Case cases[] = {
        {{0, 0}, ""},       {{1, 0}, "Level 1"}, {{4, 0}, "4x4"}, {{4, 1}, "4x4 Level 2"},
        {{16, 0}, "16x16"}, {{17, 0}, "?"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(EngResModesAAEntryToString_DX9(&c.entry), c.text);
    EXPECT_STREQ(EngResModesAAEntryToString_DX9(nullptr), "(error)");
}

} // namespace
