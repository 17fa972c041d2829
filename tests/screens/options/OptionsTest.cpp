// The options menu: its pages in order, the stored page, page switching with the display
// settings written, the layout of a page under the Type choice, and the general page.

#include <gtest/gtest.h>

#include "records/GameIds.h"
#include "tests/screens/options/OptionsTestSupport.h"

// Runs the options menu and its general page against the fake game. A test sets the game's state
// and options, calls Open(), changes a choice or calls a callback, and then reads game->options or
// searches the game's log. The state has to be set before Open(), because the page is laid out for
// it. The log keeps growing through a test, so page changes are checked against a count taken
// earlier. Tests that loop over several cases end the screen after each one, so that the next
// starts with a new page.
class OptionsTest : public OptionsSuite
{
};

TEST_F(OptionsTest, TheTypeChoiceListsTheTenPagesInOrder)
{
    Open();
    MWinChoice *type = MWinChoice::From(options->m_Type);
    ASSERT_NE(type, nullptr);
    const char *expected[] = {"Main",    "Display", "Sounds", "Decks",  "Boards",
                              "Startup", "Cameras", "Lights", "System", "Keys"};
    // The count is asserted first, so the loop does not ask for strings that are not there.
    ASSERT_EQ(type->ChoiceGetNum(), 10);
    for (int i = 0; i < 10; i++)
        EXPECT_STREQ(type->ChoiceGetString(i), expected[i]) << i;
    EXPECT_EQ(options->GetPageCount(), 10);
    // Index 10 is one past the last page and has to give a placeholder instead of reading beyond
    // the table.
    EXPECT_STREQ(options->GetTypeHeading(10), "?");
}

TEST_F(OptionsTest, AStoredPageOutsideTheListShowsTheMainPageAndStoresZero)
{
    // These are the first number past the ten pages, one far outside, and -1, which the cast to an
    // unsigned byte turns into 255.
    for (int stored : {10, 200, -1})
    {
        game->options.lastOptionsPage = (EngUInt8)stored;
        Open();
        // The correction is written back to the options, so the bad number is gone the next time
        // the menu opens.
        EXPECT_EQ(game->options.lastOptionsPage, 0) << stored;
        EXPECT_EQ(MWinChoice::From(options->m_Type)->ChoiceGetSel(), 0) << stored;
        EXPECT_NE(Control("GameSpeed"), nullptr) << stored;
        EXPECT_STREQ(window->GetTitle(), "Main Options") << stored;
        screens->End(1);
    }
}

TEST_F(OptionsTest, APageChangeLeavesThePageWritesTheSettingsAndBuildsTheNewPage)
{
    Open();
    ASSERT_NE(Control("GameSpeed"), nullptr);
    // The count so far is the base for the three checks below: each page change and the final Back
    // add exactly one write.
    const int saves = game->Count("save settings");
    ChoosePage(OPTIONS_PAGE_SYSTEM);
    EXPECT_EQ(game->options.lastOptionsPage, OPTIONS_PAGE_SYSTEM);
    EXPECT_EQ(game->Count("save settings"), saves + 1);
    // The controls of the page that was left must be gone, leaving just those of the new one.
    EXPECT_EQ(PageControls(), (std::vector<std::string>{"Bg", "A", "B"}));
    EXPECT_STREQ(window->GetTitle(), "System Setup");

    // A page this build does not have is an empty frame saying so.
    ChoosePage(OPTIONS_PAGE_DECKS);
    EXPECT_EQ(game->Count("save settings"), saves + 2);
    ASSERT_EQ(PageControls(), (std::vector<std::string>{"Bg"}));
    EXPECT_STREQ(Control("Bg")->GetTextP(), "No Options Available");
    EXPECT_STREQ(window->GetTitle(), "Card Decks");

    // Back writes the settings again and goes back one screen from the main menu.
    options->ButtonsCallback(window->GetHideButton(), nullptr);
    EXPECT_EQ(game->Count("save settings"), saves + 3);
    // From the main menu Back must not take the way used during a game, which the next test
    // checks.
    EXPECT_EQ(game->Count("leave screen"), 0);
}

TEST_F(OptionsTest, BackDuringAGameResumesPlay)
{
    game->state = GAME_STATE_PLAYING;
    Open();
    options->ButtonsCallback(window->GetHideButton(), nullptr);
    // Opening the menu writes nothing, so Back accounts for the only save.
    EXPECT_EQ(game->Count("save settings"), 1);
    EXPECT_EQ(game->Count("leave screen"), 1);
}

TEST_F(OptionsTest, APageWithEveryControlHiddenSaysNoOptionsAvailable)
{
    game->options.lastOptionsPage = OPTIONS_PAGE_SYSTEM;
    Open();
    MWinButton *bg = screens->hidden->bg;
    ASSERT_NE(bg, nullptr);
    // With nothing shown there is no control to size the background by, so it gets a fixed height
    // of 40 that leaves room for the message.
    EXPECT_FLOAT_EQ(Area(bg).height, 40);
    EXPECT_STREQ(bg->GetTextP(), "No Options Available");
    EXPECT_FLOAT_EQ(bg->GetAlpha(), 0.5f);
}

TEST_F(OptionsTest, TheMainMenuLayoutStartsThePageUnderTheChoiceAndASecondMoveChangesNothing)
{
    // The two states use different margins, and both layouts are centred on the 640 units: 10 +
    // 620 + 10 and 60 + 520 + 60.
    for (int state : {2, 3})
    {
        game->state = state;
        Open();
        MWinButton *type = options->m_Type;
        const _Dimension t = Area(type);
        const _Dimension bg = Area(Control("Bg"));
        if (state == 2)
        {
            EXPECT_FLOAT_EQ(t.x, 10);
            EXPECT_FLOAT_EQ(t.y, 8);
            EXPECT_FLOAT_EQ(t.width, 620);
            EXPECT_FLOAT_EQ(bg.y, t.y + t.height + 10);
        }
        else
        {
            EXPECT_FLOAT_EQ(t.x, 60);
            EXPECT_FLOAT_EQ(t.y, 3);
            EXPECT_FLOAT_EQ(t.width, 520);
            EXPECT_FLOAT_EQ(bg.y, t.y + t.height + 5);
        }
        EXPECT_FALSE(options->m_TypeBg->IsShown());
        EXPECT_TRUE(type->IsShown());
        // The first shown control sits 15 below the background's top.
        EXPECT_FLOAT_EQ(Area(Control("GameSpeedText")).y, bg.y + 15);

        // The areas are recorded before the layout is repeated. A layout that added its offsets to
        // controls already moved would shift them each time and fail the comparison.
        std::vector<_Dimension> before;
        for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext())
            before.push_back(Area(b));
        options->MoveButtons(nullptr);
        options->MoveButtons(Control("Bg"));
        size_t i = 0;
        for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext(), i++)
        {
            // Stops the test if a button has been added, before the index runs past the recorded
            // areas.
            ASSERT_LT(i, before.size());
            const _Dimension d = Area(b);
            EXPECT_FLOAT_EQ(d.x, before[i].x) << b->GetID() << " state " << state;
            EXPECT_FLOAT_EQ(d.y, before[i].y) << b->GetID() << " state " << state;
            EXPECT_FLOAT_EQ(d.height, before[i].height) << b->GetID() << " state " << state;
        }
        screens->End(1);
    }
}

class GeneralPageTest : public OptionsSuite
{
};

TEST_F(GeneralPageTest, TheChoicesShowAndWriteThePlayersOptions)
{
    // The values differ from 0, so a choice that merely kept its first entry would fail.
    game->options.undoLevel = 2;
    game->options.cursorSpeed = 3;
    game->options.showPlayMoves = 1;
    Open();
    EXPECT_EQ(MWinChoice::From(Control("Undo"))->ChoiceGetSel(), 2);
    EXPECT_EQ(MWinChoice::From(Control("CursorSpeed"))->ChoiceGetSel(), 3);
    EXPECT_EQ(MWinChoice::From(Control("ShowPlayMoves"))->ChoiceGetSel(), 1);
    EXPECT_FALSE(Control("Device")->IsShown());
    EXPECT_FALSE(Control("LangFlag")->IsShown()) << "one language installed";

    // A new cursor speed is applied at once: the pointer speed is put back, then set again.
    MWinChoice::From(Control("CursorSpeed"))->ChoiceSetSel(5, 1);
    EXPECT_EQ(game->options.cursorSpeed, 5);
    // Guards the size() - 2 below, which would wrap around to a huge index on a log with fewer
    // than two entries.
    ASSERT_GE(game->log.size(), 2u);
    EXPECT_EQ(game->log[game->log.size() - 2], "restore cursor");
    EXPECT_EQ(game->log.back(), "cursor 5");
    MWinChoice::From(Control("Undo"))->ChoiceSetSel(0, 1);
    EXPECT_EQ(game->options.undoLevel, 0);
}

TEST_F(GeneralPageTest, GameSpeedChangesAtOnceWithoutACountedGameAndTellsOnce)
{
    Open();
    GeneralCC *general = screens->general;
    MWinChoice *speed = MWinChoice::From(Control("GameSpeed"));
    speed->ChoiceSetSel(1, 1);
    // No counted game is running here, so the speed is stored and passed to the cards without a
    // question.
    EXPECT_EQ(game->options.gameSpeed, 1);
    EXPECT_EQ(game->Count("card speed 1"), 1);
    EXPECT_TRUE(general->SpeedMessageShown());
    EXPECT_TRUE(mwin->IsPopupOn());
}

TEST_F(GeneralPageTest, GameSpeedDuringACountedGameAsksAndCancelKeepsTheSpeed)
{
    game->counted = true;
    game->state = GAME_STATE_PLAYING;
    Open();
    GeneralCC *general = screens->general;
    MWinChoice *speed = MWinChoice::From(Control("GameSpeed"));
    speed->ChoiceSetSel(1, 1);
    EXPECT_TRUE(mwin->IsPopupOn());
    EXPECT_EQ(game->options.gameSpeed, 0) << "nothing changes before the answer";

    // Called directly in place of the popup's answer; false is the cancel, which has to set the
    // choice back to the stored speed.
    general->ChangeGameSpeed(false);
    EXPECT_EQ(speed->ChoiceGetSel(), 0);
    EXPECT_EQ(game->options.gameSpeed, 0);

    // The cancel put the choice back to 0, so it is set to 1 again before the second answer.
    speed->ChoiceSetSel(1, 0);
    // The return to the main menu removes the page with its controls before the speed is stored.
    game->on_return = [this] { screens->End(1); };
    general->ChangeGameSpeed(true);
    EXPECT_EQ(game->Count("to main menu 7"), 1);
    EXPECT_EQ(game->Count("end game"), 1);
    // The page was removed during the return, so the new speed has to be read from the choice
    // before that. For the same reason the speed and general pointers must not be used from here
    // on.
    EXPECT_EQ(game->options.gameSpeed, 1);
    EXPECT_EQ(game->Count("card speed 1"), 0) << "the cards take the speed from the next game";
}

TEST_F(GeneralPageTest, AFailedReturnToTheMenuLeavesTheSpeed)
{
    game->counted = true;
    game->state = GAME_STATE_PLAYING;
    game->return_allowed = false;
    Open();
    // The second argument is 0 here and ChangeGameSpeed is called directly, so the test goes
    // straight to the confirmed answer.
    MWinChoice::From(Control("GameSpeed"))->ChoiceSetSel(1, 0);
    screens->general->ChangeGameSpeed(true);
    // The return to the menu has to succeed before anything else happens: when it is refused, the
    // speed stays 0, the game goes on and no message is shown.
    EXPECT_EQ(game->options.gameSpeed, 0);
    EXPECT_EQ(game->Count("end game"), 0);
    EXPECT_FALSE(screens->general->SpeedMessageShown());
}
