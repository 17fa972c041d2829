// The display page inside the options menu: what a player with default options sees, the enable
// rules, the battery gauge's placement and the battery message of the run.

#include <gtest/gtest.h>

#include "mwin/MWinList.h"
#include "mwin/MWinScrollbar.h"
#include "tests/screens/options/OptionsTestSupport.h"

// Checks the display page by comparing three things: the stored options, the state of the controls
// and the calls that the test game records. A test first fills the options, then opens the menu on
// this page, since the controls take their values at the opening. After that it changes a control,
// or writes an option and calls the menu's handler, and reads the result at once without a tick.
// The battery message also depends on a flag outside the page, which remembers that it was shown.
class DisplayPageTest : public OptionsSuite
{
protected:
    // Has to run before OpenDisplay, because the page reads these values as it opens. A test that
    // needs another start changes single options between the two calls.
    void SetDefaults()
    {
        game->options.cardRotationLevel = 0;
        game->options.cardOffsetLevel = 0;
        game->options.showStockCount = 1;
        game->options.hideMenu = 0;
        game->options.showTime = 1;
        game->options.timeFormat = 0;
        game->options.showScores = 1;
        game->options.showClock = 0;
        game->options.scoresTimeBlend = 0.5f;
        game->options.showBattery = 5;
        game->options.batteryPos = 0;
        game->options.flashBattery = 15;
        game->options.batteryTrans = 30;
    }
    void OpenDisplay()
    {
        game->options.lastOptionsPage = OPTIONS_PAGE_DISPLAY;
        Open();
    }
    int Sel(const char *id) { return MWinChoice::From(Control(id))->ChoiceGetSel(); }
    void Pick(const char *id, int sel) { MWinChoice::From(Control(id))->ChoiceSetSel(sel, 1); }
    // Picks an entry of the battery-mode list as the player does, with the list's event.
    void PickBatteryMode(int mode)
    {
        // The option is stored before the event is sent, so the handler finds the new mode already
        // in the record, as it would after a real pick.
        game->options.showBattery = (EngUInt8)mode;
        _MWinButtonCallbackInfo info{};
        info.list_event = 1;
        options->ButtonsCallback(Control("ShowBattery"), &info);
    }
};

TEST_F(DisplayPageTest, DefaultOptionsShowAsTheyAreStored)
{
    SetDefaults();
    OpenDisplay();
    EXPECT_EQ(Sel("Align"), 0);
    EXPECT_EQ(Sel("Spacing"), 0);
    EXPECT_EQ(Sel("DeckNum"), 1);
    EXPECT_EQ(Sel("HideMenu"), 0);
    EXPECT_EQ(Sel("ShowTime"), 1);
    EXPECT_EQ(Sel("ShowScores"), 1);
    EXPECT_EQ(Sel("ShowClock"), 0);
    // The blend is a fraction on a slider, so it is compared with a small tolerance, while the two
    // battery sliders hold whole percentages.
    EXPECT_NEAR(dynamic_cast<MWinHorzScrollbar *>(Control("ScoresTimeBlend"))->GetPos(), 0.5f, 0.001f);
    EXPECT_EQ(dynamic_cast<MWinHorzScrollbar *>(Control("FlashBattery"))->GetPos(), 15);
    EXPECT_STREQ(Control("FlashBattery")->GetTextP(), "15 %");
    EXPECT_EQ(dynamic_cast<MWinHorzScrollbar *>(Control("BatteryTrans"))->GetPos(), 30);
    // The gauge settings are applied as the page opens.
    EXPECT_TRUE(game->gauge.horizontal);
    EXPECT_FLOAT_EQ(game->gauge.x, 300);
    EXPECT_FLOAT_EQ(game->gauge.y, 463);
    // The stored transparency is a percentage and the gauge takes a fraction: 30 becomes 0.3.
    EXPECT_FLOAT_EQ(game->gauge_alpha, 0.3f);
    EXPECT_FALSE(mwin->IsPopupOn());
}

TEST_F(DisplayPageTest, TheTimeAndTransparencyControlsFollowTheShowSwitches)
{
    SetDefaults();
    OpenDisplay();
    EXPECT_TRUE(Control("TimeFormat")->IsEnabled());
    Pick("ShowTime", 0);
    EXPECT_FALSE(Control("TimeFormat")->IsEnabled());
    EXPECT_FALSE(Control("TimeFormatText")->IsEnabled());
    EXPECT_TRUE(Control("ScoresTimeBlend")->IsEnabled()) << "the score still shows";
    Pick("ShowScores", 0);
    // The blend serves the time, the score and the clock together, so it is disabled once all
    // three are off and returns when any one is shown, here the clock.
    EXPECT_FALSE(Control("ScoresTimeBlend")->IsEnabled());
    EXPECT_FALSE(Control("ScoresTimeBlendText")->IsEnabled());
    Pick("ShowClock", 1);
    EXPECT_TRUE(Control("ScoresTimeBlend")->IsEnabled());
    // The clock does not bring this one back; the time format follows ShowTime alone.
    EXPECT_FALSE(Control("TimeFormat")->IsEnabled());

    // A new time format re-writes the clock's text at once and leaves the clock paused.
    game->log.clear();
    Pick("TimeFormat", 1);
    // Comparing the whole log fixes the order as well: the clock is resumed so that its text can
    // be rewritten, then paused again, with no other call between.
    EXPECT_EQ(game->log, (std::vector<std::string>{"clock resume", "clock text forced", "clock pause hidden"}));
}

TEST_F(DisplayPageTest, TheGaugeStandsWhereItsPositionSays)
{
    // On a screen of 640 x 480 units the gauge is centred along its edge: 300 + 40 / 2 = 320 and
    // 220 + 40 / 2 = 240. Position 3 ends at 622 + 14 = 636, 4 units from the right edge, just as
    // position 2 starts 4 from the left. The unknown position 7 lands where 3 does.
    const struct
    {
        int position;
        _DisplayBatteryPlace place;
    } cases[] = {{0, {true, 300, 463, 40, 14}},
                 {1, {true, 300, 2, 40, 14}},
                 {2, {false, 4, 220, 14, 40}},
                 {3, {false, 622, 220, 14, 40}},
                 {7, {false, 622, 220, 14, 40}}};
    SetDefaults();
    OpenDisplay();
    for (const auto &c : cases)
    {
        game->options.batteryPos = (EngUInt8)c.position;
        // A different transparency for each position shows that both settings are applied by the
        // same call; position 7 stores 70 and must give 0.7.
        game->options.batteryTrans = (EngUInt8)(10 * c.position);
        options->ButtonsCallback(Control("BatteryPos"), nullptr);
        EXPECT_EQ(game->gauge.horizontal, c.place.horizontal) << c.position;
        EXPECT_FLOAT_EQ(game->gauge.x, c.place.x) << c.position;
        EXPECT_FLOAT_EQ(game->gauge.y, c.place.y) << c.position;
        EXPECT_FLOAT_EQ(game->gauge.w, c.place.w) << c.position;
        EXPECT_FLOAT_EQ(game->gauge.h, c.place.h) << c.position;
        EXPECT_FLOAT_EQ(game->gauge_alpha, c.position / 10.0f) << c.position;
    }
    // One poll for each of the five positions is the least; opening the page may add more.
    EXPECT_GE(game->Count("poll battery"), 5);
}

TEST_F(DisplayPageTest, SwitchingTheGaugeOnFromNeverTellsOncePerRun)
{
    SetDefaults();
    OpenDisplay();
    // The page was opened with mode 5, and leaving that mode for another brings the message.
    PickBatteryMode(3);
    EXPECT_TRUE(mwin->IsPopupOn());
    EXPECT_TRUE(display_battery_message_shown);
    mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, 0x0D, 0);
    mwin->HandleInputEvent(ENG_INPUT_KEY_UP, 0x0D, 0);
    mwin->Tick();
    ASSERT_FALSE(mwin->IsPopupOn());
    PickBatteryMode(5);
    // The same step from 5 to another mode as before, but the flag is now set, so nothing pops up.
    PickBatteryMode(0);
    EXPECT_FALSE(mwin->IsPopupOn());
}

TEST_F(DisplayPageTest, AFirstOpeningWithTheGaugeOnNeverTells)
{
    SetDefaults();
    game->options.showBattery = 0;
    OpenDisplay();
    EXPECT_EQ(screens->display->GetInitialBatteryMode(), 0);
    // Passing through 5 during the visit does not count. The mode at the opening decides, and that
    // was 0, so going on to 2 stays silent and the flag stays unset.
    PickBatteryMode(5);
    PickBatteryMode(2);
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_FALSE(display_battery_message_shown);
}
