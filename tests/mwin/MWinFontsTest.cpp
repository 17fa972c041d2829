// The font registry: program fonts by id, the reserved ids, device resets, and fonts that the
// registry rasterises itself.

#include "mwin/MWinFonts.h"

#include "mwin/MWin.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace images_test;

namespace
{

// The registry is tested on its own, with a toolkit object made without a game. The fonts are only
// compared by address, so they need not be created.
class FontsTest : public ::testing::Test
{
protected:
    MWin m_mwin{nullptr};
    MWinFonts m_fonts{&m_mwin};
    EngFont m_main, m_other; // the program's fonts (never rasterised here)
    LogCapture m_log;
};

} // namespace

TEST_F(FontsTest, ProgramFontsAreFoundByIdAndNumber)
{
    EXPECT_EQ(m_fonts.AddUserFontPointer("Main", &m_main), 0);
    // A second font under a used id is refused, not swapped in: number 0 still gives m_main.
    EXPECT_EQ(m_fonts.AddUserFontPointer("Main", &m_other), MWIN_FONT_NUM_NONE);
    EXPECT_TRUE(m_log.Has("Font <Main> already created"));
    EXPECT_EQ(m_fonts.GetFont(0), &m_main) << "the first number stays valid";
    EXPECT_EQ(m_fonts.AddUserFontPointer("Other", &m_other), 1);
    EXPECT_EQ(m_fonts.GetFontNumFromID("Other"), 1);
    EXPECT_EQ(m_fonts.GetFontFromNum(1), &m_other);
    EXPECT_EQ(m_fonts.GetUserFont("Main", 1), &m_main);

    // An empty and a null id are treated alike, and each adds its own log entry, hence the count
    // of 2.
    EXPECT_EQ(m_fonts.AddUserFontPointer("", &m_other), MWIN_FONT_NUM_NONE);
    EXPECT_EQ(m_fonts.AddUserFontPointer(nullptr, &m_other), MWIN_FONT_NUM_NONE);
    EXPECT_EQ(m_log.Count("No id specified"), 2);
    EXPECT_EQ(m_fonts.AddUserFontPointer("Third", nullptr), MWIN_FONT_NUM_NONE);
    EXPECT_TRUE(m_log.Has("No font passed in"));
    // An id that does not fit leaves no entry behind.
    EXPECT_EQ(m_fonts.AddUserFontPointer(std::string(32, 'f').c_str(), &m_other), MWIN_FONT_NUM_NONE);
    EXPECT_TRUE(m_log.Has("Source string Too Long"));
    // Five of the calls above were refused and none used up a number: only Main and Other are
    // counted.
    EXPECT_EQ(m_fonts.GetFontCount(), 2);
    EXPECT_TRUE(m_fonts.CreateFonts());
}

TEST_F(FontsTest, ReservedAndUnknownIds)
{
    ASSERT_EQ(m_fonts.AddUserFontPointer("Main", &m_main), 0);
    // The reserved ids map to fixed numbers without having been added. A number is therefore no
    // proof of a font, and callers must expect null from the look-up.
    EXPECT_EQ(m_fonts.GetFontNumFromID(MWIN_FONT_DEFAULT), MWIN_FONT_NUM_DEFAULT);
    EXPECT_EQ(m_fonts.GetFontFromNum(MWIN_FONT_NUM_DEFAULT), nullptr) << "the default slot stays empty";
    EXPECT_EQ(m_fonts.GetDefaultFont(), nullptr);
    EXPECT_EQ(m_fonts.GetFontNumFromID(MWIN_FONT_NONE), MWIN_FONT_NUM_NONE);
    EXPECT_EQ(m_fonts.GetFontFromNum(MWIN_FONT_NUM_NONE), nullptr);
    EXPECT_EQ(m_fonts.GetFontFromNum(5), nullptr);
    // The count is taken before three look-ups that must stay silent: an empty id, a null id, and
    // an unknown id with the report argument at 0.
    int before = m_log.Count();
    EXPECT_EQ(m_fonts.GetFontNumFromID(""), MWIN_FONT_NUM_NONE);
    EXPECT_EQ(m_fonts.GetFontNumFromID(nullptr), MWIN_FONT_NUM_NONE);
    EXPECT_EQ(m_fonts.GetUserFont("Nope", 0), nullptr);
    EXPECT_EQ(m_log.Count(), before) << "empty ids and quiet look-ups report nothing";
    EXPECT_EQ(m_fonts.GetFontNumFromID("main"), MWIN_FONT_NUM_NONE) << "case-sensitive";
    EXPECT_TRUE(m_log.Has("Font <main> does not exist"));
    EXPECT_EQ(m_fonts.GetUserFont("Nope", 1), nullptr);
    EXPECT_TRUE(m_log.Has("Font <Nope> does not exist"));
    // The 0 silences only unknown ids; an empty id given to GetUserFont is logged all the same.
    EXPECT_EQ(m_fonts.GetUserFont("", 0), nullptr);
    EXPECT_TRUE(m_log.Has("No id specified"));
}

TEST_F(FontsTest, ProgramFontsSurviveADeviceReset)
{
    ASSERT_EQ(m_fonts.AddUserFontPointer("Main", &m_main), 0);
    EXPECT_TRUE(m_fonts.CreateFonts());
    EXPECT_TRUE(m_fonts.IsLoaded());
    // Destroy followed by create is what a device reset does to the registry. The entry, its
    // number and the program's pointer have to survive both, as controls may still hold the
    // number.
    m_fonts.DestroyFonts();
    EXPECT_FALSE(m_fonts.IsLoaded());
    EXPECT_TRUE(m_fonts.CreateFonts());
    EXPECT_EQ(m_fonts.GetFontNumFromID("Main"), 0);
    EXPECT_EQ(m_fonts.GetFont(0), &m_main);
    // Removing everything forgets the pointer; the program still owns (and deletes) its font.
    m_fonts.RemoveAllFonts();
    EXPECT_EQ(m_fonts.GetFont(0), nullptr);
}

// --- Fonts the registry rasterises (a real device) ---

namespace
{

// Rasterising needs textures, so this fixture runs on the device of DeviceSuite.
class OwnFontsTest : public DeviceSuite
{
protected:
    // Describes a font of size 20 with the printable ASCII characters, 32 to 126. The description
    // starts out zeroed, so each field not set here is 0.
    static _MWinFontDescription Sans(const char *file)
    {
        _MWinFontDescription d = {};
        d.file = file;
        d.size = 20;
        d.min_char = 32;
        d.max_char = 126;
        d.x_scale = d.y_scale = 0.5f;
        d.reversed_order = 1;
        return d;
    }
    MWin m_mwin{nullptr};
    MWinFonts m_fonts{&m_mwin};
    LogCapture m_log;
};

} // namespace

TEST_F(OwnFontsTest, RasterisedAtCreateAndAgainAfterAReset)
{
    const _MWinFontDescription sans = Sans("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Adding only stores the description and hands out the number. The font itself is made by
    // CreateFonts, so GetFont gives null until then.
    EXPECT_EQ(m_fonts.AddFontFile("Sans", &sans), 0);
    EXPECT_EQ(m_fonts.AddFontFile("Sans", &sans), MWIN_FONT_NUM_NONE);
    EXPECT_EQ(m_fonts.GetFont(0), nullptr) << "nothing before the graphics objects exist";
    ASSERT_TRUE(m_fonts.CreateFonts());
    EngFont *first = m_fonts.GetFont(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCreated());
    EXPECT_GT(first->GetStringWidth("Klondike"), 0);
    // This drops the rasterised font, unlike a program font, so the pointer in first must not be
    // used from here on. The test asks the registry again after the second creation.
    m_fonts.DestroyFonts();
    EXPECT_EQ(m_fonts.GetFont(0), nullptr);
    ASSERT_TRUE(m_fonts.CreateFonts());
    ASSERT_NE(m_fonts.GetFont(0), nullptr);
    EXPECT_TRUE(m_fonts.GetFont(0)->IsCreated());
}

TEST_F(OwnFontsTest, AFontThatCannotBeMadeFailsTheCreationOnly)
{
    EngFont main;
    ASSERT_EQ(m_fonts.AddUserFontPointer("Main", &main), 0);
    const _MWinFontDescription bad = Sans("/nonexistent/font.ttf");
    // A path that does not exist is still accepted and numbered, because the failure only shows
    // when CreateFonts tries to make the font.
    ASSERT_EQ(m_fonts.AddFontFile("Bad", &bad), 1);
    EXPECT_FALSE(m_fonts.CreateFonts());
    EXPECT_TRUE(m_log.Has("Could not create font <Bad>"));
    // One bad font leaves the whole registry not loaded, yet the program's font under number 0 can
    // still be fetched.
    EXPECT_FALSE(m_fonts.IsLoaded());
    EXPECT_EQ(m_fonts.GetFont(1), nullptr);
    EXPECT_EQ(m_fonts.GetFont(0), &main);
}
