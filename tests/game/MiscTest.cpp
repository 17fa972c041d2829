// The in-game HUD: its boxes, the time of day, the menu button's fade and hover (opening the
// in-game menu, a hover cut short, the moment after the game-over screen), and the boxes and
// texts drawn on a real device and read back.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "game/Misc.h"
#include "records/GameIds.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/game/PlayWorld.h"
#include "tests/support/TestFolders.h"

namespace
{
// The replacement for the local time is a plain function with no object to keep its answer in, so
// the tests set the hour and minute here.
int clock_hour = 0, clock_minute = 0;
void TestLocalTime(int *hour, int *minute, int *second)
{
    *hour = clock_hour;
    *minute = clock_minute;
    *second = 0;
}

// Compares floats exactly; the expected positions and sizes are whole numbers, which a float holds
// without rounding.
bool SameBox(const _Dimension &d, float x, float y, float w, float h)
{
    return d.x == x && d.y == y && d.width == w && d.height == h;
}

class MiscTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Put in before Init, so no reading can come from the machine's own clock.
        hud.localTime = TestLocalTime;
        hud.Init();
    }
    // Frames of 1/60 s while playing without a screen.
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
        {
            // The time moves on before the tick, so each tick sees the time of its own frame. 60
            // frames make one second.
            eng_main_current_time += eng_main_frame_period;
            hud.Tick(0);
        }
    }
    // Looks for the step that PlayingHostFake records when the HUD asks the game for the menu.
    bool MenuOpened() const { return world.Called("show in-game menu"); }

    // The order matters: the host fake refers to the world, and the HUD takes the address of both.
    PlayWorld world;
    PlayingHostFake kiv{world};
    Misc hud{&kiv, &world};
};

TEST_F(MiscTest, TheBoxesSitInTheCornersOfTheVirtualScreen)
{
    // The virtual screen is 640 by 480 with y growing downwards, so a 60 by 20 box ends at the
    // right edge from x = 580 and at the bottom edge from y = 460.
    EXPECT_TRUE(SameBox(hud.GetTimeBox(), 0, 460, 60, 20));
    EXPECT_TRUE(SameBox(hud.GetScoreBox(), 580, 460, 60, 20));
    EXPECT_TRUE(SameBox(hud.GetMenuBox(), 580, 0, 60, 20));
}

TEST_F(MiscTest, TheTimeOfDayIsATwelveHourClockRefreshedEachMinute)
{
    struct Case
    {
        int hour, minute;
        const char *text;
    };
    // Only hours above 12 are reduced: 13:05 reads 1:05, noon stays 12:00, and half past midnight
    // stays 0:30 instead of turning into 12:30.
    const Case cases[] = {{13, 5, "1:05"}, {0, 30, "0:30"}, {12, 0, "12:00"}, {23, 59, "11:59"}, {9, 7, "9:07"}};
    for (const Case &c : cases)
    {
        // A new object for each row, because one that has read the time keeps its text for a
        // minute and would answer with the first row's.
        Misc fresh(&kiv, &world);
        fresh.localTime = TestLocalTime;
        clock_hour = c.hour;
        clock_minute = c.minute;
        EXPECT_STREQ(fresh.GetClockText(), c.text);
    }
    clock_hour = 13;
    clock_minute = 5;
    EXPECT_STREQ(hud.GetClockText(), "1:05");
    clock_minute = 6;
    // 59 s after the first reading the old text still stands although the minute has changed; the
    // one second added below completes the 60 and brings 1:06.
    eng_main_current_time += 59;
    EXPECT_STREQ(hud.GetClockText(), "1:05");
    eng_main_current_time += 1;
    EXPECT_STREQ(hud.GetClockText(), "1:06");
}

TEST_F(MiscTest, RestingOnTheMenuCornerOpensTheMenuAfterHalfASecond)
{
    hud.ShowMenuButton(0);
    EXPECT_TRUE(hud.IsMenuButtonShown());
    // 15 frames are 0.25 s, half of the fade. The 20 frames below bring the total to 35, about
    // 0.58 s, which is past the half second that opens the menu.
    Frames(15);
    EXPECT_NEAR(hud.GetMenuAlpha(), 0.5f, 0.01f) << "a full fade-in takes 0.5 s";
    EXPECT_FALSE(MenuOpened());
    Frames(20);
    EXPECT_FLOAT_EQ(hud.GetMenuAlpha(), 1.0f);
    EXPECT_TRUE(MenuOpened());
    // The first opening is removed from the record, so a second one during the next second would
    // be seen.
    world.calls.clear();
    Frames(60);
    EXPECT_FALSE(MenuOpened()) << "the menu opens once";
}

TEST_F(MiscTest, APointerThatLeavesTheCornerEarlyOpensNothing)
{
    for (char autoHide : {0, 1})
    {
        SCOPED_TRACE(autoHide ? "auto-hide on" : "auto-hide off");
        world.calls.clear();
        world.options.hideMenu = autoHide;
        Misc fresh(&kiv, &world);
        fresh.ShowMenuButton(0);
        Frames(24); // 0.4 s
        fresh.HideMenuButton();
        // 120 frames are 2 s, four times the half second of resting that opens the menu.
        for (int i = 0; i < 120; i++)
        {
            eng_main_current_time += eng_main_frame_period;
            fresh.Tick(0);
        }
        EXPECT_FALSE(world.Called("show in-game menu"));
        // With auto-hide off the button stays on the screen even though the pointer has left.
        EXPECT_EQ(fresh.IsMenuButtonShown(), autoHide ? 0 : 1);
    }
}

TEST_F(MiscTest, TheButtonStaysAwayJustAfterTheGameOverScreenWasLeft)
{
    // The screen counts as left at this moment. A request 0.3 s later is refused and one 0.6 s
    // later is granted, so the waiting time lies between the two.
    kiv.gameOverResetTime = eng_main_current_time;
    eng_main_current_time += 0.3;
    hud.ShowMenuButton(0);
    EXPECT_FALSE(hud.IsMenuButtonShown());
    eng_main_current_time += 0.3;
    hud.ShowMenuButton(0);
    EXPECT_TRUE(hud.IsMenuButtonShown());
}

TEST_F(MiscTest, TheButtonFreezesUnderAScreenAndFadesOutOfPlay)
{
    // With 1 the button is there at full strength at once; with 0, as in the tests above, it fades
    // in.
    hud.ShowMenuButton(1);
    EXPECT_FLOAT_EQ(hud.GetMenuAlpha(), 1.0f);
    // The 1 tells the HUD that a screen is on. Tick then returns false and leaves the alpha as it
    // was.
    EXPECT_FALSE(hud.Tick(1));
    EXPECT_FLOAT_EQ(hud.GetMenuAlpha(), 1.0f);
    world.gameState = GAME_STATE_MAIN_MENU; // outside play it fades out in about 3 s
    // 90 frames are 1.5 s, which at 0.333 a second takes off about half the alpha.
    Frames(90);
    EXPECT_NEAR(hud.GetMenuAlpha(), 1.0f - 0.333f * 1.5f, 0.01f);
    // 210 frames in all are 3.5 s, longer than the fade needs, so this also shows that the alpha
    // stops at 0 and does not go negative.
    Frames(120);
    EXPECT_FLOAT_EQ(hud.GetMenuAlpha(), 0.0f);
    EXPECT_FALSE(hud.Tick(0)) << "nothing left to change";
}

// --- On a device ---

class MiscDrawTest : public images_test::DeviceSuite
{
protected:
    void SetUp() override
    {
        // The base class comes first: loading the texture and drawing need its device.
        images_test::DeviceSuite::SetUp();
        EngTga green;
        // The box is pure green, so it stands out from the black background and any red found
        // inside it must come from a label.
        ASSERT_TRUE(green.CreateWithColour(64, 64, 32, 0, 1, 0, 1));
        ASSERT_TRUE(green.SaveToFile((folder.Path() + "/box.tga").c_str()));
        ASSERT_TRUE(box.LoadFromFile((folder.Path() + "/box.tga").c_str(), 0, 2, 0));
        kiv.scoreBackground = &box;
        world.options.showTime = 1;
        world.options.showScores = 1;
        world.options.showClock = 0;
        world.options.scoresTimeBlend = 1;
        hud.localTime = TestLocalTime;
        hud.Init();
    }
    images_test::Frame Draw()
    {
        EXPECT_TRUE(BeginFrame());
        hud.Render();
        // Checked before the frame ends on every draw, so a Render that leaves the 2D state set
        // fails in whichever test uses it.
        EXPECT_FALSE(eng_current_device->IsPreparedFor2D()) << "the 2D state is restored";
        return EndFrame();
    }
    // The limits leave room for small differences in how a device rounds or filters colours.
    static bool Green(const images_test::Frame &f, int x, int y) { return f.Green(x, y) > 200 && f.Red(x, y) < 40; }
    static bool Black(const images_test::Frame &f, int x, int y)
    {
        return f.Green(x, y) < 20 && f.Red(x, y) < 20 && f.Blue(x, y) < 20;
    }
    // The most red any pixel of the rectangle has (the label colour on a green box).
    static unsigned MaxRed(const images_test::Frame &f, int x0, int y0, int x1, int y1)
    {
        // The right and bottom bounds are exclusive, so 0, 460, 60, 480 covers the time box
        // exactly.
        unsigned most = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                most = f.Red(x, y) > most ? f.Red(x, y) : most;
        return most;
    }

    TempFolder folder{"hud-draw"};
    EngTexture box;
    PlayWorld world;
    PlayingHostFake kiv{world};
    Misc hud{&kiv, &world};
};

TEST_F(MiscDrawTest, TheBoxesAreDrawnWhereTheOptionsPutThem)
{
    struct Case
    {
        const char *name;
        EngUInt8 score, time, clock;
        // Points that must show the box and points that must stay black. Some sit just inside an
        // edge, such as (1, 461) and (638, 478), so a box that is shifted or too small is noticed.
        std::vector<std::pair<int, int>> lit, dark;
    };
    const Case cases[] = {
        {"time and score", 1, 1, 0, {{30, 470}, {610, 470}, {1, 461}, {638, 478}},
         {{30, 10}, {610, 10}, {320, 240}, {30, 455}, {70, 470}, {570, 470}}},
        {"time of day moves to the top left", 1, 1, 1, {{30, 10}, {30, 470}, {610, 470}}, {{90, 10}, {320, 470}}},
        {"time of day in the time's corner", 1, 0, 1, {{30, 470}, {610, 470}}, {{30, 10}}},
        {"time of day in the score's corner", 0, 1, 1, {{30, 470}, {610, 470}}, {{30, 10}, {610, 10}}},
        {"the wide two-line score box", 2, 0, 0, {{560, 470}, {560, 445}, {638, 441}}, {{545, 470}, {560, 435}}},
        {"nothing on", 0, 0, 0, {}, {{30, 470}, {610, 470}, {610, 10}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        world.options.showScores = c.score;
        world.options.showTime = c.time;
        world.options.showClock = c.clock;
        const images_test::Frame f = Draw();
        // The points are virtual screen positions used directly as pixels, which is right only
        // while the frame is 640 wide.
        ASSERT_EQ(f.width, 640);
        for (auto [x, y] : c.lit)
            EXPECT_TRUE(Green(f, x, y)) << x << "," << y;
        for (auto [x, y] : c.dark)
            EXPECT_TRUE(Black(f, x, y)) << x << "," << y;
    }
}

TEST_F(MiscDrawTest, TheMenuButtonAndTheTransparencyShowThroughTheBoxes)
{
    world.options.scoresTimeBlend = 0.5f;
    hud.ShowMenuButton(1);
    images_test::Frame f = Draw();
    // Half of 255 is about 128; the 12 allows for rounding in the blending.
    EXPECT_NEAR((int)f.Green(30, 470), 128, 12) << "half transparent over black";
    EXPECT_NEAR((int)f.Green(610, 10), 128, 12) << "the menu button";

    // Half faded in, the button is drawn with half its alpha.
    world.options.scoresTimeBlend = 1;
    // A second HUD, because the first already shows its button at full strength. After 15 frames,
    // 0.25 s, this one has reached an alpha of 0.5.
    Misc fading(&kiv, &world);
    fading.ShowMenuButton(0);
    for (int i = 0; i < 15; i++)
    {
        eng_main_current_time += eng_main_frame_period;
        fading.Tick(0);
    }
    world.options.showTime = world.options.showScores = 0;
    // Done by hand because Draw renders the fixture's own HUD.
    ASSERT_TRUE(BeginFrame());
    fading.Render();
    f = EndFrame();
    EXPECT_NEAR((int)f.Green(610, 10), 128, 12);
    EXPECT_TRUE(Black(f, 30, 470));
}

TEST_F(MiscDrawTest, TheLabelsAreWrittenInTheirBoxes)
{
    EngFont font;
    ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 20, 32, 126, nullptr,
                                        0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1));
    world.font = &font;
    kiv.clockText = "12:34";
    // One text is empty at a time and the two are then swapped, which shows that each label goes
    // into its own box and not into the other.
    kiv.scoreText = "";
    images_test::Frame f = Draw();
    EXPECT_GT(MaxRed(f, 0, 460, 60, 480), 100u) << "the game time in its box";
    EXPECT_LT(MaxRed(f, 580, 460, 640, 480), 20u) << "an empty score";
    kiv.clockText = "";
    kiv.scoreText = "1234";
    f = Draw();
    EXPECT_LT(MaxRed(f, 0, 460, 60, 480), 20u);
    EXPECT_GT(MaxRed(f, 580, 460, 640, 480), 100u) << "the score in its box";
    // The font is a local of this test, while the world lives on until the fixture is destroyed.
    world.font = nullptr;
}
} // namespace
