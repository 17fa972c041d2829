// The portable half of the display-mode list, over a back end with a fixed list of modes.

#include "engine/core/EngResModes.h"

#include "EngLogCapture.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// One entry of the list that the fake back end hands out. A mode's number is its position in
// test_modes.
struct ModeSpec
{
    int width, height, bpp;
};
// FillModes reads this while an EngResModes is being constructed, so a test that wants other modes
// changes it before declaring the object.
std::vector<ModeSpec> test_modes;
// Counts calls of Release. SetUp sets it back to 0, so a test sees only its own releases.
int releases = 0;

// Copies test_modes into the list's own records. Returning false, for an empty test_modes or a
// refused allocation, leaves the list not set up.
char FillModes(EngResModes *m)
{
    if (test_modes.empty())
        return false;
    // The records written below exist only after this allocation succeeds.
    if (!m->AllocModesList((int)test_modes.size()))
        return false;
    for (size_t i = 0; i < test_modes.size(); i++)
    {
        _EngResMode *mode = &m->GetModeArray()[i];
        mode->width = test_modes[i].width;
        mode->height = test_modes[i].height;
        mode->bits_per_pixel = test_modes[i].bpp;
        // Each mode gets a different count, so a result shows which record was used: mode 0 has 1
        // entry, mode 2 has 3.
        mode->num_aa = (int)i + 1;
    }
    m->GetWindowedModeRecord()->num_aa = 2;
    return true;
}
// Ignores the requested size and overwrites it with a fixed answer, so a test can tell that the
// values came from the back end.
char Closest(EngResModes *, int *w, int *h, int *bpp)
{
    *w = 1024, *h = 768, *bpp = 32;
    return true;
}
// Answers with a height of 1000 and a depth of 24, which no entry of the default list has, so it
// can't be mistaken for the fullscreen answer.
char Windowed(EngResModes *, int *w, int *h, int *bpp)
{
    *w = 1280, *h = 1000, *bpp = 24;
    return true;
}
int CountWindowed(EngResModes *m)
{
    return m->GetWindowedModeRecord()->num_aa;
}
int CountFullscreen(EngResModes *m, int n)
{
    return m->GetModeArray()[n].num_aa;
}
// The text differs from TextFullscreen's, which shows which of the two callbacks a lookup reached.
const char *TextWindowed(EngResModes *, int aa)
{
    return aa == 0 ? "" : "2x2";
}
const char *TextFullscreen(EngResModes *, int n, int aa)
{
    return aa == 0 ? "" : "4x4";
}
void Release(EngResModes *)
{
    releases++;
}
// Filled by position, so the order must follow the fields of _EngResModesBackEnd. Closest and
// Windowed have the same signature, so swapping them would still compile.
const _EngResModesBackEnd back_end = {FillModes,       Closest,      Windowed,       CountWindowed,
                                      CountFullscreen, TextWindowed, TextFullscreen, Release};

// Installs the fake back end and a device type around each test. The EngResModes objects are
// locals of the test bodies, so they are destroyed before TearDown takes the back end away.
class EngResModesList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_type = eng_main_device_type;
        // Without a device type the constructor builds no list, as NoDeviceTypeNoList shows.
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        // Modes 1 and 2 differ only in depth, which lets the tests check that depth counts in the
        // choice of a mode.
        test_modes = {{800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}, {1280, 1024, 32}};
        releases = 0;
        EngResModesSetBackEnd(&back_end);
    }
    void TearDown() override
    {
        EngResModesSetBackEnd(nullptr);
        eng_main_device_type = saved_type;
    }
    _EngDeviceType saved_type;
};
} // namespace

// The expected figures fit a distance of width difference plus height difference plus 10 per bit
// of depth. For 800 x 600 x 16, mode 0 is 16 bits off, giving 160, while mode 1 is off by 224 +
// 168 = 392. For 5000 x 5000 x 32, mode 3 is nearest at 3720 + 3976 = 7696, which still counts as
// a match.
TEST_F(EngResModesList, NearestModeByWeightedDistance)
{
    struct Case
    {
        int width, height, bpp;
        int expected;
    };
    const Case cases[] = {
        {1024, 768, 24, 1},     // 80 against 80: the earlier wins
        {1024, 768, 32, 2},     // exact
        {800, 600, 16, 0},      // 160 against 392
        {1280, 1000, 32, 3},    //
        {5000, 5000, 32, 3},    // far away but below the bound
        {900000, 900000, 0, 0}, // nothing below the bound: 0
    };
    EngResModes modes;
    ASSERT_TRUE(modes.IsSetup());
    for (const Case &c : cases)
        EXPECT_EQ(modes.GetFullscreenModeNumberFromSettings(c.width, c.height, c.bpp), c.expected)
            << c.width << "x" << c.height << "x" << c.bpp;
}

TEST_F(EngResModesList, ModeTexts)
{
    // Replaced before the list is constructed, so mode 0 is the only valid number and 1 is already
    // out of range.
    test_modes = {{1280, 1024, 32}};
    EngResModes modes;
    EXPECT_STREQ(modes.GetFullScreenResModeEntryAsString(0), "1280 x 1024 x 32");
    EngLogCapture log;
    EXPECT_STREQ(modes.GetFullScreenResModeEntryAsString(1), "");
    EXPECT_TRUE(log.Has("Bad mode num"));
    EXPECT_STREQ(modes.GetAAEntryForFullscreenModeAsString(0, 1), "4x4");
    EXPECT_STREQ(modes.GetAAEntryForWindowedModeAsString(1), "2x2");
}

TEST_F(EngResModesList, AntiAliasEntriesByRecord)
{
    EngResModes modes;
    EXPECT_EQ(modes.GetNumAAEntriesForMode(modes.GetMode(2)), 3);
    EXPECT_EQ(modes.GetNumAAEntriesForMode(modes.GetWindowedMode()), 2);
    // A record that is neither in the mode array nor the windowed record. The lookup goes by the
    // record's address, so it gets a count of 0 and a log line.
    _EngResMode stranger = {};
    EngLogCapture log;
    EXPECT_EQ(modes.GetNumAAEntriesForMode(&stranger), 0);
    EXPECT_TRUE(log.Has("Unknown mode"));
    EXPECT_EQ(modes.GetNumAAEntriesForMode(nullptr), 0);
    EXPECT_TRUE(log.Has("Invalid parameter"));
    // Entry numbers are checked against the record's count.
    EXPECT_STREQ(modes.GetAAEntryForModeAsString(modes.GetMode(0), 1), "");
    EXPECT_TRUE(log.Has("Bad aa num"));
    // Mode 1 has two entries, so entry 1 is its last valid one. Mode 0 above has a single entry,
    // so the same number was refused there.
    EXPECT_STREQ(modes.GetAAEntryForModeAsString(modes.GetMode(1), 1), "4x4");
    EXPECT_STREQ(modes.GetAAEntryForModeAsString(modes.GetWindowedMode(), 1), "2x2");
}

// The wanted sample count survives only if the chosen mode's own aa table holds it, otherwise it
// becomes 0. Asking for 2 fails in fullscreen although the windowed mode offers it, and asking for
// 4 fails the other way round.
TEST_F(EngResModesList, ClosestAndWindowedDetailsKeepOnlyAnAntiAliasTheModeOffers)
{
    EngResModes modes;
    // The closest mode (1024 x 768 x 32) offers 4 samples, the windowed mode 2.
    for (int i = 0; i < modes.GetNumModes(); i++)
        if (modes.GetMode(i)->width == 1024 && modes.GetMode(i)->height == 768 &&
            modes.GetMode(i)->bits_per_pixel == 32)
        {
            // Entry 1 is written next, so the mode must have at least two entries.
            ASSERT_GE(modes.GetMode(i)->num_aa, 2);
            modes.GetMode(i)->aa[1] = {4, 0};
        }
    modes.GetWindowedMode()->aa[1] = {2, 0};
    struct Case
    {
        bool windowed;
        int wanted, kept;
    };
    const Case cases[] = {{false, 4, 4}, {false, 2, 0}, {false, 0, 0}, {false, -1, 0},
                          {true, 2, 2},  {true, 4, 0},  {true, 0, 0}};
    for (const Case &c : cases)
    {
        int w = 1000, h = 700, bpp = 32, aa = c.wanted;
        ASSERT_TRUE(c.windowed ? modes.GetWindowedModeDetails(&w, &h, &bpp, &aa)
                               : modes.GetClosestFullScreenModeToMode(&w, &h, &bpp, &aa));
        EXPECT_EQ(aa, c.kept) << (c.windowed ? "windowed " : "fullscreen ") << c.wanted;
        EXPECT_EQ(w, c.windowed ? 1280 : 1024);
        EXPECT_EQ(bpp, c.windowed ? 24 : 32);
    }
}

TEST_F(EngResModesList, BadModeNumbers)
{
    EngResModes modes;
    EngLogCapture log;
    // Four modes are numbered 0 to 3, so 4 is the first number past the end.
    EXPECT_EQ(modes.GetMode(4), nullptr);
    EXPECT_TRUE(log.Has("Bad mode num 4 (4)."));
    EXPECT_EQ(modes.GetMode(-1), nullptr);
    EXPECT_STREQ(modes.GetAAEntryForFullscreenModeAsString(7, 0), "");
    EXPECT_NE(modes.GetMode(3), nullptr);
}

TEST_F(EngResModesList, CurrentFullscreenModeNeedsFullScreen)
{
    EngResModes modes;
    // The fixture restores only the device type, so this test saves and puts back the screen
    // globals itself. The checks in between are EXPECTs, which don't leave the test early and skip
    // the restoring.
    char windowed = eng_main_windowed;
    int width = eng_main_screen_width, height = eng_main_screen_height, bpp = eng_main_screen_bpp;
    eng_main_windowed = true;
    EngLogCapture log;
    // The 0 returned here is also a valid mode number, so only the log line tells the refusal from
    // a match.
    EXPECT_EQ(modes.GetFullScreenModeNumberForCurrentFullscreenMode(), 0);
    EXPECT_TRUE(log.Has("Not fullscreen"));
    eng_main_windowed = false;
    eng_main_screen_width = 1280, eng_main_screen_height = 1024, eng_main_screen_bpp = 32;
    EXPECT_EQ(modes.GetFullScreenModeNumberForCurrentFullscreenMode(), 3);
    eng_main_windowed = windowed;
    eng_main_screen_width = width, eng_main_screen_height = height, eng_main_screen_bpp = bpp;
}

TEST_F(EngResModesList, AListWithoutModesAnswersNotSetUp)
{
    test_modes.clear();
    // Declared before the list, because the message comes from the constructor.
    EngLogCapture log;
    EngResModes modes;
    EXPECT_TRUE(log.Has("No modes."));
    EXPECT_FALSE(modes.IsSetup());
    int w = 1, h = 1, bpp = 1, aa = 1;
    EXPECT_EQ(modes.GetNumModes(), 0);
    EXPECT_EQ(modes.GetMode(0), nullptr);
    EXPECT_EQ(modes.GetWindowedMode(), nullptr);
    EXPECT_FALSE(modes.GetClosestFullScreenModeToMode(&w, &h, &bpp, &aa));
    // A refused query leaves the caller's value as it was instead of clearing it to 0.
    EXPECT_EQ(aa, 1);
    EXPECT_EQ(modes.GetFullscreenModeNumberFromSettings(800, 600, 32), 0);
    EXPECT_STREQ(modes.GetFullScreenResModeEntryAsString(0), "");
    EXPECT_EQ(modes.GetNumAAEntriesForWindowedMode(), 0);
    EXPECT_TRUE(log.Has("Not setup."));
}

TEST_F(EngResModesList, NoDeviceTypeNoList)
{
    eng_main_device_type = ENG_DEVICE_TYPE_NONE;
    EngLogCapture log;
    EngResModes modes;
    EXPECT_TRUE(log.Has("Device type not set"));
    EXPECT_FALSE(modes.IsSetup());
}

// The inner block ends the list's life before the count is checked, since the back end is released
// by the destructor.
TEST_F(EngResModesList, AllocationRefusesBadCountsAndTheBackEndIsReleased)
{
    {
        EngResModes modes;
        EngLogCapture log;
        EXPECT_FALSE(modes.AllocModesList(0));
        EXPECT_TRUE(log.Has("Bad num 0."));
    }
    EXPECT_EQ(releases, 1);
}
