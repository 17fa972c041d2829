// The pause screen, the message popup screen and the status bar on the real toolkit: pausing
// and every way of resuming, the undo-level message with its answer and its switch, and the
// status bar's refusal on this platform.

#include "tests/screens/main/InGameTestGame.h"

#include "mwin/MWinCheckbox.h"

#include <functional>

using namespace ingame_test;

namespace
{
class PauseTest : public InGameScreensSuite
{
protected:
    PauseCC *Pause() { return screens->pause.get(); }
    PopupCC *Popup() { return screens->popup.get(); }
};
} // namespace

TEST_F(PauseTest, PauseStopsTheClockUntilTheGameResumes)
{
    struct Case
    {
        const char *name;
        std::function<void()> resume;
    } cases[] = {
        {"Resume", [this] { ClickControl(Pause()->m_Done); }},
        // Anywhere on the box, away from the Resume button.
        {"the box", [this] { Click(200, 200); }},
        {"Escape",
         [this]
         {
             Key(27);
             Tick();
         }},
        {"P",
         [this]
         {
             EngKeyStates[PauseCC::KEY_P] = 2;
             Tick();
             EXPECT_EQ(EngKeyStates[PauseCC::KEY_P], 0) << "the key is used up";
         }},
        {"the window gets the focus back", [this] { Pause()->Resume(); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        game.calls.clear();
        Open(PauseCC::SCREEN_ID);
        EXPECT_FALSE(game.clockRunning);
        EXPECT_TRUE(game.Called("pause clock 1")) << "the cards are hidden while paused";
        EXPECT_EQ(game.state, 3) << "the game stays in play under the pause";
        EXPECT_TRUE(Pause()->m_Box->IsLanguageTokenOn());
        EXPECT_TRUE(Pause()->m_Done->IsLanguageTokenOn());
        EXPECT_EQ(Pause()->m_MainWin->GetEscapeButton(), Pause()->m_Done);
        if (c.name[0] == 'R')
            Screenshot("pause");
        Tick(); // a frame without a key changes nothing
        ASSERT_TRUE(screens->IsOn());
        c.resume();
        EXPECT_TRUE(BackInPlay());
        EXPECT_TRUE(game.Called("clear escape"));
    }
}

TEST_F(PauseTest, TheUndoLevelMessageAndItsSwitch)
{
    UserClass &user = game.user;
    ASSERT_EQ(user.GetUserOptions()->showUndoMessage, 1);
    Popup()->SetRequest(PopupCC::REQUEST_UNDO_LEVEL);
    Open(PopupCC::SCREEN_ID);
    EXPECT_EQ(Popup()->GetRequest(), PopupCC::REQUEST_NONE) << "the request is used up";
    EXPECT_TRUE(Popup()->m_Title->IsLanguageTokenOn()) << "the title shows its language text";
    EXPECT_STREQ(EngLanguagesGetText("Popup_UndoCheatLevel"), "Undo level");
    EXPECT_STREQ(Popup()->m_Text->GetTextP(), EngLanguagesGetText("Popup_UndoCheatLevelMessage"));
    MWinCheckbox *box = MWinCheckbox::From(Popup()->m_ShowAgain);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->CheckboxGet(), 1) << "the box shows the switch";
    EXPECT_TRUE(game.clockRunning) << "the message leaves the clock running";
    Screenshot("popup-undo-level");

    // Unticking the box switches the message off; OK closes the screen.
    ClickControl(Popup()->m_ShowAgain);
    EXPECT_EQ(box->CheckboxGet(), 0);
    EXPECT_EQ(user.GetUserOptions()->showUndoMessage, 0);
    game.calls.clear();
    ClickControl(Popup()->m_Ok);
    EXPECT_FALSE(screens->IsOn());
    EXPECT_TRUE(game.Called("menu button 1"));
    EXPECT_EQ(game.state, 3);

    // With the message off, a step the undo level refuses leaves Undo disabled in the column.
    game.world.options.showUndoMessage = 0;
    GenClass *g = game.GetGenClass();
    ASSERT_TRUE(game.Move(&g->gen.deck, &g->gen.waste, 1));
    Open(InGameCC::SCREEN_ID);
    EXPECT_FALSE(screens->inGame->m_Undo->IsEnabled());
}

TEST_F(PauseTest, TheMessageScreenWithoutARequestClosesAtOnce)
{
    screens->StartScreen(PopupCC::SCREEN_ID, -1);
    EXPECT_FALSE(screens->IsOn());
    EXPECT_TRUE(game.Called("menu button 1"));
    EXPECT_EQ(Popup()->m_Ok, nullptr);
    // The screens start again as usual afterwards.
    Open(PauseCC::SCREEN_ID);
    EXPECT_NE(Pause()->m_Done, nullptr);
}

TEST_F(PauseTest, TheStatusBarHasNoDesktopLayout)
{
    StatbarCC *bar = screens->statbar.get();
    screens->StartScreen(StatbarCC::SCREEN_ID, -1);
    EXPECT_TRUE(LogHas("No desktop layout"));
    EXPECT_TRUE(LogHas("Should not be called."));
    EXPECT_EQ(bar->m_GameTime, nullptr);
    bar->UpdateGameTime("1:23"); // nothing to write into
    screens->End(1);
    EXPECT_EQ(bar->m_GameTime, nullptr);
    EXPECT_EQ(bar->GetShownMinute(), 0);
    EXPECT_FALSE(bar->ButtonsCallback(nullptr, nullptr));
}
