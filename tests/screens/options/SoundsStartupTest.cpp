// The sounds and start-up pages inside the options menu.

#include <gtest/gtest.h>

#include "mwin/MWinScrollbar.h"
#include "tests/screens/options/OptionsTestSupport.h"

// Drives the sounds and start-up pages through their own controls and compares what reaches the
// fake game: its options, its settings and the text log of calls made to it. A test first fills in
// the options and settings, since opening a page reads them, and then moves a choice or the volume
// bar and looks at the result. Time is the fake game's clock, so the sound limit is tested without
// waiting. OpenSounds has to run before a test uses the volume bar, which it looks up.
class SoundsPageTest : public OptionsSuite
{
protected:
    // The page to show is taken from lastOptionsPage, so it is set before Open. A failed ASSERT in
    // here leaves only this helper, and the test itself goes on.
    void OpenSounds()
    {
        game->options.lastOptionsPage = OPTIONS_PAGE_SOUNDS;
        Open();
        volume = dynamic_cast<MWinHorzScrollbar *>(Control("CardSoundsVol"));
        ASSERT_NE(volume, nullptr);
    }
    // Searching backwards from position 0 can match only at the start of an entry, so this is a
    // prefix test; the order of the log is kept.
    std::vector<std::string> Played()
    {
        std::vector<std::string> played;
        for (const std::string &e : game->log)
            if (e.rfind("play ", 0) == 0)
                played.push_back(e);
        return played;
    }
    MWinHorzScrollbar *volume = nullptr;
};

TEST_F(SoundsPageTest, TheTestSoundIsArmedFirstThenPlaysTheDealSoundsAtMostOnceATenthOfASecond)
{
    game->settings.sound = 1;
    game->options.cardSounds = 1;
    game->options.cardSoundVolume = 0.25f;
    game->now = 5;
    OpenSounds();
    EXPECT_TRUE(Played().empty()) << "the first report of the run only arms the timer";

    // (time, expected sounds so far): one sound per 0.1 s at most, slots 10..14 then 10 again.
    const struct
    {
        double now;
        // The total so far, not the sounds of one step. With the timer armed at 5, 5.05 is too
        // early and 5.1 plays the first; 5.15 is only 0.05 after that one, so the total stays 1.
        size_t played;
    } steps[] = {{5.05, 0}, {5.1, 1}, {5.15, 1}, {5.2, 2}, {5.3, 3}, {5.4, 4}, {5.5, 5}, {5.6, 6}};
    float value = 0.3f;
    for (const auto &step : steps)
    {
        game->now = step.now;
        volume->SetPos(value, 1);
        value += 0.05f;
        EXPECT_EQ(Played().size(), step.played) << "at " << step.now;
    }
    EXPECT_EQ(Played(), (std::vector<std::string>{"play 10", "play 11", "play 12", "play 13", "play 14",
                                                   "play 10"}));
    // The loop adds 0.05 once more after the last SetPos, so value is 0.7 here and the last
    // position set was 0.65.
    EXPECT_NEAR(game->options.cardSoundVolume, value - 0.05f, 0.02f);
    EXPECT_GE(game->Count("volumes"), 6);

    // Opening the page again later plays one sound through the binding's report.
    screens->End(1);
    // The last sound was at 5.6, so the limit has long passed, and the timer armed by the first
    // opening still counts: this opening plays at once.
    game->now = 9;
    OpenSounds();
    EXPECT_EQ(Played().size(), 7u);
}

TEST_F(SoundsPageTest, WithSoundOffCardSoundsShowOffAndSwitchingThemOnAsksForARestartOnce)
{
    game->settings.sound = 0;
    game->options.cardSounds = 1;
    game->options.music = 0;
    OpenSounds();
    // Opening the page changes the stored option too: it was 1 and becomes 0 because the sound
    // setting is off.
    EXPECT_EQ(game->options.cardSounds, 0);
    EXPECT_EQ(MWinChoice::From(Control("CardSounds"))->ChoiceGetSel(), 0);
    EXPECT_FALSE(volume->IsEnabled());
    EXPECT_FALSE(Control("MusicVol")->IsEnabled());

    MWinChoice::From(Control("CardSounds"))->ChoiceSetSel(1, 1);
    EXPECT_EQ(game->options.cardSounds, 1);
    EXPECT_TRUE(volume->IsEnabled());
    // Switching the card sounds on also switches on the sound setting itself, which is what calls
    // for the restart.
    EXPECT_EQ(game->settings.sound, 1);
    EXPECT_TRUE(mwin->IsPopupOn());

    MWinChoice::From(Control("Music"))->ChoiceSetSel(1, 1);
    EXPECT_TRUE(Control("MusicVol")->IsEnabled());
    MWinChoice::From(Control("Music"))->ChoiceSetSel(0, 1);
    EXPECT_FALSE(Control("MusicVol")->IsEnabled());
}

TEST_F(SoundsPageTest, SwitchingCardSoundsOffOrOnSetsTheCardsSoundHookAtOnce)
{
    game->settings.sound = 1;
    game->options.cardSounds = 1;
    OpenSounds();
    EXPECT_EQ(game->Count("card sounds 0") + game->Count("card sounds 1"), 0) << "opening the page changes nothing";
    MWinChoice::From(Control("CardSounds"))->ChoiceSetSel(0, 1);
    EXPECT_EQ(game->options.cardSounds, 0);
    EXPECT_EQ(game->Count("card sounds 0"), 1);
    MWinChoice::From(Control("CardSounds"))->ChoiceSetSel(1, 1);
    EXPECT_EQ(game->Count("card sounds 1"), 1);
    EXPECT_FALSE(mwin->IsPopupOn()) << "with the sound on, no restart is needed";
}

class StartupPageTest : public OptionsSuite
{
};

TEST_F(StartupPageTest, TheStartupWindowOptionIsWrittenAtOnceAndSwitchingItOffTells)
{
    game->settings.show_startup_dialog = 1;
    game->options.alwaysStart = 1;
    game->options.lastOptionsPage = OPTIONS_PAGE_STARTUP;
    Open();
    EXPECT_EQ(MWinChoice::From(Control("ShowResWin"))->ChoiceGetSel(), 1);
    EXPECT_EQ(MWinChoice::From(Control("AlwaysStart"))->ChoiceGetSel(), 1);
    EXPECT_STREQ(window->GetTitle(), "Startup Options");

    MWinChoice::From(Control("ShowResWin"))->ChoiceSetSel(0, 1);
    EXPECT_EQ(game->settings.show_startup_dialog, 0);
    EXPECT_EQ(game->Count("write settings"), 1);
    EXPECT_TRUE(mwin->IsPopupOn());
    // The popup is still on, so a key press and release and one tick are run before the next
    // choice is changed.
    mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, 0x0D, 0);
    mwin->HandleInputEvent(ENG_INPUT_KEY_UP, 0x0D, 0);
    mwin->Tick();

    MWinChoice::From(Control("ShowResWin"))->ChoiceSetSel(1, 1);
    EXPECT_EQ(game->settings.show_startup_dialog, 1);
    // The count runs over the whole test: one write for each of the two switches.
    EXPECT_EQ(game->Count("write settings"), 2);

    MWinChoice::From(Control("AlwaysStart"))->ChoiceSetSel(0, 1);
    EXPECT_EQ(game->options.alwaysStart, 0);
}
