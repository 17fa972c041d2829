// The scores screen built on the real toolkit and driven by its input: the local lists by
// range and speed, the choices, Find me, the reset questions, the world list and submission
// against the loopback score service, the speed change, and a screenshot of each list.

#include "records/GameIds.h"
#include "tests/fixtures/scorestub/ScoreServiceStub.h"
#include "tests/screens/players/ScreensTestSupport.h"
#include "mwin/MWinTabPanel.h"

using namespace screens_test;

namespace
{
// The day every range is measured from. Setting it in the host keeps the week, month and year
// ranges independent of the day the tests run.
const _EngMiscDate kToday = {2026, 6, 20};
const _EngMiscDate kThisMonth = {2026, 6, 2};  // another week of this month
const _EngMiscDate kThisYear = {2026, 1, 10};  // another month of this year
const _EngMiscDate kLastYear = {2025, 12, 30}; // in no range offered

// Adds the scores screen's own helpers to the common screen fixture: access to the table control,
// to the row names and buttons, and a maker of world lists.
class ScoresScreenTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        m_host.today = kToday;
    }
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value. A
    // missing control is reported here before the caller uses the pointer.
    MWinTabPanel *View()
    {
        MWinTabPanel *table = m_scores->GetTable();
        EXPECT_NE(table, nullptr) << "the toolkit's table control";
        return table;
    }
    // The names of the rows in order.
    std::vector<std::string> Names()
    {
        // Reads the names through the screen's own cell function, so the result reflects range,
        // speed and sorting and not the file's order. Column 1 is the name in both lists.
        std::vector<std::string> names;
        for (int r = 0; r < m_scores->GetListCount(); r++)
            names.push_back(m_scores->GetCellText(r, 1));
        return names;
    }
    // Looks the control up by its id on each call, which matters after a screen has been closed or
    // started again.
    MWinButton *Button(const char *id) { return Control("Scores", id); }
    // Makes a world list that is already in order, 10 points apart from 5000 down, so the index of
    // an entry is also its row. Row alice_row gets the player's id, name and country; the others
    // have ids from 100 up and can't be taken for the player.
    std::vector<ScoreStubEntry> WorldEntries(int count, int alice_row)
    {
        std::vector<ScoreStubEntry> entries;
        for (int i = 0; i < count; i++)
        {
            ScoreStubEntry e;
            e.score = 5000 - i * 10;
            e.user_id = 100 + i;
            e.name = "Player " + std::to_string(i);
            e.country = i % 2 ? "FR" : "US";
            e.year = 2026, e.month = 6, e.day = 3;
            if (i == alice_row)
            {
                e.user_id = 7;
                e.name = "Alice";
                e.country = "GB";
            }
            entries.push_back(e);
        }
        return entries;
    }
};
} // namespace

TEST_F(ScoresScreenTest, TheLocalListShowsTheChosenRangeAndSpeedInScoreOrder)
{
    // The entries are out of score order on purpose. Dora's 900 would lead but lies in last year,
    // and Fast Fred has speed code 2, so each shows up wrongly if its filter fails.
    WriteTable({Entry(300, 900, "Cleo", kThisYear, 1, 9), Entry(800, 600, "Alice", kToday),
                Entry(500, 700, "Bob", kThisMonth, 1, 8), Entry(900, 500, "Dora", kLastYear, 1, 10),
                Entry(700, 400, "Fast Fred", kToday, 2, 11), Entry(100, 300, "Eve", kToday, 1, 12)});
    struct Case
    {
        int speed;
        int range_entry; // 0 this year, 1 this month, 2 this week
        std::vector<std::string> names;
    } cases[] = {
        {0, 0, {"Alice", "Bob", "Cleo", "Eve"}},
        {0, 1, {"Alice", "Bob", "Eve"}},
        {0, 2, {"Alice", "Eve"}},
        {1, 0, {"Fast Fred"}},
    };
    for (const Case &c : cases)
    {
        // Speed 0 in the options selects entries with speed code 1, and speed 1 those with code 2.
        // The option is set before the screen starts, which then builds its list from it.
        m_user.GetUserOptions()->gameSpeed = (EngUInt8)c.speed;
        Start(KIV_SCREEN_SCORES);
        Choose(Button("Range"), c.range_entry, 3);
        // The option is one higher than the entry in the choice, so this year is 1 and this week
        // 3.
        EXPECT_EQ(m_user.GetUserOptions()->scoresRange, c.range_entry + 1) << "the choice writes the option";
        EXPECT_EQ(Names(), c.names) << "speed " << c.speed << " range " << c.range_entry;
        EXPECT_EQ(View()->GetNumRows(), (int)c.names.size());
        // Closes the screen so that the next case starts it afresh with its own speed.
        m_screens->End(1);
    }

    // The cells of the first row, and the heading.
    m_user.GetUserOptions()->gameSpeed = 0;
    // The last case left the range on this year, so the rows are Alice, Bob, Cleo and Eve. Row 0
    // is Alice's 800 points in 600 tenths, which the table shows as one minute.
    Start(KIV_SCREEN_SCORES);
    EXPECT_STREQ(View()->GetCellText(0, 0), "1.");
    EXPECT_STREQ(View()->GetCellText(0, 3), "06/20/26") << "month first unless the player chose day first";
    EXPECT_STREQ(View()->GetCellText(0, 4), "1:00.0");
    EXPECT_STREQ(View()->GetCellText(0, 5), "800");
    EXPECT_STREQ(View()->GetCellText(1, 0), "2.");
    // Row -1 asks for the column headings.
    EXPECT_STREQ(View()->GetCellText(-1, 1), "Name");
    EXPECT_STREQ(View()->GetCellText(-1, 5), "Score");
    EXPECT_STREQ(View()->GetCellText(99, 1), "") << "rows outside the list are empty";
    EXPECT_TRUE(Button("Submit")->IsEnabled()) << "the player has a score in the range";
    EXPECT_FALSE(Button("FindMe")->IsEnabled()) << "Find me is for the world list";
    m_screens->End(1);
    m_user.GetUserOptions()->dateFormat = 1;
    // The screen was closed before the date format changed, and this start picks up the new one.
    Start(KIV_SCREEN_SCORES);
    EXPECT_STREQ(View()->GetCellText(0, 3), "20/06/26");
}

TEST_F(ScoresScreenTest, NamesAreShortenedAndBadEntriesKeptOut)
{
    _ScoresScore no_name = Entry(50, 100, "x", kToday, 1, 20);
    // Emptied after it was built. It isn't written to the table but serves the entry check further
    // down.
    no_name.name[0] = 0;
    WriteTable({Entry(900, 100, "Abcdefghijklmnopqrstuvw", kToday, 1, 30), Entry(800, 100, "Abcdefghijklmnopqrstuv", kToday, 1, 31)});
    Start(KIV_SCREEN_SCORES);
    // 19 letters and three dots make 22 characters, the same length as the longest name shown
    // whole.
    EXPECT_STREQ(m_scores->GetCellText(0, 1), "Abcdefghijklmnopqrs...") << "23 characters: 19 and dots";
    EXPECT_STREQ(m_scores->GetCellText(1, 1), "Abcdefghijklmnopqrstuv") << "22 characters are shown whole";
    EXPECT_FALSE(Button("Submit")->IsEnabled()) << "no score of the player: nothing to submit";

    // The entry check names what is wrong.
    LogCapture log;
    // The year 1899 is what makes this entry bad; day and month are in order. The first argument
    // of the check is just a label that starts the log line, which is how the three messages are
    // told apart.
    _ScoresScore bad_date = Entry(1, 1, "Bob", {1899, 5, 5});
    EXPECT_FALSE(ScoresCC_IsScoreEntryValid(3, &bad_date));
    EXPECT_FALSE(ScoresCC_IsScoreEntryValid(4, &no_name));
    EXPECT_FALSE(ScoresCC_IsScoreEntryValid(5, nullptr));
    EXPECT_TRUE(log.Has("3: Bad date [5/5/1899]"));
    EXPECT_TRUE(log.Has("4: No user name."));
    EXPECT_TRUE(log.Has("5: No score."));
}

TEST_F(ScoresScreenTest, TheWhichChoiceSwitchesBetweenTheLocalAndTheWorldList)
{
    WriteTable({Entry(800, 600, "Alice", kToday)});
    Start(KIV_SCREEN_SCORES);
    EXPECT_EQ(m_scores->GetListCount(), 1);
    // Update belongs to the world list and Reset to the player's own local scores, so the two
    // buttons swap state with each switch.
    EXPECT_FALSE(Button("Update")->IsEnabled());
    EXPECT_TRUE(Button("Reset")->IsEnabled());
    // The log says which list the table shows, once for each list shown (not on each refill).
    for (int i = 0; i < 5; i++)
        Tick();
    // The ticks before this give the screen several chances to fill its table again; the count of
    // 1 shows that a refill adds no line.
    EXPECT_EQ(LogCount("Scores table shows the local list: 1 rows."), 1) << LogAll();

    Choose(Button("Which"), 1, 2);
    EXPECT_EQ(m_user.GetUserOptions()->scoresWhich, 1);
    EXPECT_TRUE(Button("Update")->IsEnabled());
    EXPECT_FALSE(Button("Reset")->IsEnabled());
    // A switch to the world list alone causes no download, so the table is empty until Update is
    // pressed.
    EXPECT_EQ(m_scores->GetListCount(), 0) << "no world list was read: nothing is downloaded unasked";
    EXPECT_EQ(View()->GetNumColumns(), 7) << "the world list has the device column";
    EXPECT_TRUE(LogHas("Scores table shows the world list: 0 rows."));

    Choose(Button("Which"), 0, 2);
    EXPECT_EQ(m_user.GetUserOptions()->scoresWhich, 0);
    EXPECT_FALSE(Button("Update")->IsEnabled());
    EXPECT_TRUE(Button("Reset")->IsEnabled());
    EXPECT_EQ(m_scores->GetListCount(), 1);
    EXPECT_EQ(View()->GetNumColumns(), 6);
    // Coming back counts as showing the list anew, hence a second line, though the rows are the
    // same as before.
    EXPECT_EQ(LogCount("Scores table shows the local list: 1 rows."), 2);
}

TEST_F(ScoresScreenTest, ResetRemovesThePlayersScoresOfThisGameOrOfAllGamesOnlyWhenConfirmed)
{
    // Two entries of the player surround one of somebody else, so a removal has to take both and
    // leave the middle one.
    const std::vector<_ScoresScore> table = {Entry(800, 600, "Alice", kToday), Entry(500, 600, "Bob", kToday, 1, 8),
                                             Entry(400, 600, "Alice", kToday)};
    struct Case
    {
        bool all_games;
        bool confirm;
        std::vector<std::string> names;
    } cases[] = {
        {false, false, {"Alice", "Bob", "Alice"}},
        {false, true, {"Bob"}},
        {true, false, {"Alice", "Bob", "Alice"}},
        {true, true, {"Bob"}},
    };
    for (const Case &c : cases)
    {
        // Written again for each case, because a confirmed reset changes the file itself.
        WriteTable(table);
        Start(KIV_SCREEN_SCORES);
        Click(Button("Reset"));
        AnswerResetQuestion("Do you want to remove your scores of this game or of all games?",
                            "Your scores of every game will be removed. Continue?", c.all_games, c.confirm);
        // This game has the one table written here, so both kinds of reset leave the same rows.
        // The cases differ in the questions asked on the way, which the helper checks.
        EXPECT_EQ(Names(), c.names) << (c.all_games ? "all games" : "this game") << " confirm " << c.confirm;
        m_screens->End(1);
    }
}

TEST_F(ScoresScreenTest, TheWorldListComesFromTheServiceAndFindMeScrollsToThePlayer)
{
    // The stub answers on the loopback address, so the whole path of request, reply and list runs
    // without an outside service.
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    // Forty rows are more than the table shows at once, and row 30 lies below the first page, so
    // the list must scroll to bring the player into view.
    stub.SetEntries(WorldEntries(40, 30));
    m_user.GetUserOptions()->scoresWhich = 1;
    m_game.state = GAME_STATE_PLAYING;
    Start(KIV_SCREEN_SCORES);
    EXPECT_EQ(m_scores->GetListCount(), 0);
    EXPECT_TRUE(stub.Requests().empty()) << "nothing is downloaded until Update is pressed";

    Click(Button("Update"));
    // The reply arrives over several ticks, so the test waits for the rows instead of expecting
    // them right after the click.
    ASSERT_TRUE(TickUntil([&] { return m_scores->GetListCount() == 40; })) << LogAll();
    EXPECT_EQ(stub.Requests().size(), 1u);
    EXPECT_TRUE(LogHas("Scores table shows the world list: 40 rows.")) << "the list read is logged when shown";
    EXPECT_STREQ(m_scores->GetCellText(0, 1), "Player 0");
    // The world list has its columns in other places: the date is in column 2 instead of 3, and
    // the score in 6 instead of 5.
    EXPECT_STREQ(m_scores->GetCellText(0, 2), "06/03") << "a world list of a range shows day and month";
    EXPECT_STREQ(m_scores->GetCellText(0, 6), "5000");
    EXPECT_EQ(m_scores->GetUsersWorldRow(), 30);
    EXPECT_TRUE(Button("FindMe")->IsEnabled());
    // The list scrolls to the player by itself when it arrives; half a page of rows stays above
    // the row so that it isn't at the edge.
    EXPECT_EQ(View()->GetTopRow(), 30 - SCORES_VISIBLE_ROWS / 2) << "the player's row is brought into view";
    EXPECT_TRUE(View()->IsRowSelected(30));
    // The button becomes usable again separately from the rows arriving, so it needs a wait of its
    // own.
    ASSERT_TRUE(TickUntil([&] { return Button("Update")->IsEnabled(); }));
    EXPECT_STREQ(Button("Update")->GetTextP(), "Update");

    // Scrolled away, Find me brings the row back.
    View()->SetTopRow(0);
    Click(Button("FindMe"));
    // 30 less half the visible rows, which is 7 in whole numbers, gives 23, the same position as
    // after the download.
    EXPECT_EQ(View()->GetTopRow(), 23);
    EXPECT_TRUE(View()->IsRowSelected(30));

    Draw("scores-world.png");
    EXPECT_NE(m_game.icons.find('W'), std::string::npos) << "the device column draws the platform icons";

    // Stopping the download (as the registry does on a screen change) frees the list: the
    // screen shows nothing of it any more.
    m_scores->StopWorldUpdate();
    // With the list freed, the count has to drop to 0 at once, and row 0 then reads as an empty
    // text like any row outside the list.
    EXPECT_EQ(m_scores->GetListCount(), 0);
    EXPECT_STREQ(m_scores->GetCellText(0, 1), "");
    Draw();
}

TEST_F(ScoresScreenTest, AServiceMessageGoesToTheInfoLineAndAFailureShowsFailedOnUpdate)
{
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    m_user.GetUserOptions()->scoresWhich = 1;
    Start(KIV_SCREEN_SCORES);
    // Both pointers are kept for the whole test, which works because the screen isn't started
    // again in between.
    MWinButton *info = Button("Info");
    MWinButton *update = Button("Update");
    EXPECT_FALSE(info->IsShown());

    // The service answers properly but sends a text in place of scores, so the text belongs in the
    // info line and the button must not report a failure.
    stub.SetList(ScoreStubList::Message, "The lists are being rebuilt");
    Click(update);
    ASSERT_TRUE(TickUntil([&] { return info->IsShown(); })) << LogAll();
    EXPECT_STREQ(info->GetTextP(), "The lists are being rebuilt");
    EXPECT_STRNE(update->GetTextP(), "Failed") << "a message is not a failure";

    stub.SetList(ScoreStubList::Garbage);
    // The first update has to be over before the second click, as a disabled button takes no
    // press.
    ASSERT_TRUE(TickUntil([&] { return update->IsEnabled(); }));
    Click(update);
    ASSERT_TRUE(TickUntil([&] { return strcmp(update->GetTextP(), "Failed") == 0; })) << LogAll();
    // Full red and no green: the failure shows in the colour as well as in the word.
    EXPECT_FLOAT_EQ(update->GetTextColourP()->r, 1.0f);
    EXPECT_FLOAT_EQ(update->GetTextColourP()->g, 0.0f);
    EXPECT_EQ(m_scores->GetListCount(), 0);
    // After three seconds the button reads Update again and can be pressed.
    ASSERT_TRUE(TickUntil([&] { return update->IsEnabled() && strcmp(update->GetTextP(), "Update") == 0; }, 10))
        << update->GetTextP() << " enabled " << update->IsEnabled() << " updating " << m_score.WorldIsUpdating();
}

TEST_F(ScoresScreenTest, SubmitSendsThePlayersBestScoreOfTheRange)
{
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    // Bob's 900 leads the list, but Submit is about the player, whose own entry is the 800.
    WriteTable({Entry(800, 600, "Alice", kToday), Entry(900, 600, "Bob", kToday, 1, 8)});
    Start(KIV_SCREEN_SCORES);
    ASSERT_TRUE(Button("Submit")->IsEnabled());
    // The submission is finished when the click returns, so the request and the popup are checked
    // without any ticks.
    Click(Button("Submit"));
    EXPECT_TRUE(m_game.Logged("save state")) << "the profile is saved first";
    // This is a copy of the requests at this moment, so the check after the second click asks the
    // stub again.
    auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    ASSERT_EQ(m_host.popups.size(), 1u);
    EXPECT_NE(m_host.popups[0].find("Your score was submitted successfully!"), std::string::npos);

    // Without internet use allowed nothing is sent.
    m_game.internet = false;
    Click(Button("Submit"));
    // Still the one request from before: the second press sent nothing.
    EXPECT_EQ(stub.Requests().size(), 1u);
}

TEST_F(ScoresScreenTest, WithoutTheServiceAddressSubmitAndUpdateSayOnlineServicesAreNotSetUp)
{
    // An empty address stands for a service that was not set up. Both buttons stay enabled, and it
    // is the press that explains why nothing happens.
    UseService("");
    WriteTable({Entry(800, 600, "Alice", kToday), Entry(900, 600, "Bob", kToday, 1, 8)});
    Start(KIV_SCREEN_SCORES);
    ASSERT_TRUE(Button("Submit")->IsEnabled());
    Click(Button("Submit"));
    EXPECT_TRUE(LogHas("Submit: online services are not set up (no ScoresAddress)."));
    EXPECT_TRUE(LogHas("Popup shown: [Online services are not set up"));
    EXPECT_TRUE(m_mwin->IsPopupOn());
    EXPECT_FALSE(m_game.Logged("save state")) << "nothing is prepared for a submission that cannot be made";
    EXPECT_TRUE(m_host.popups.empty()) << "no wait message and no answer of a service";
    // The popup is closed before the next step, so the one checked after Update must be a new one.
    m_mwin->PopupButtonPressed(MWIN_POPUP_RESULT_OK);
    EXPECT_FALSE(m_mwin->IsPopupOn());

    Choose(Button("Which"), 1, 2);
    ASSERT_TRUE(Button("Update")->IsEnabled());
    Click(Button("Update"));
    EXPECT_TRUE(LogHas("World scores update: online services are not set up (no ScoresAddress)."));
    EXPECT_TRUE(m_mwin->IsPopupOn());
    m_mwin->PopupButtonPressed(MWIN_POPUP_RESULT_OK);
    // The list is not fetched by itself either, and the button stays as it was.
    for (int i = 0; i < 5; i++)
        Tick();
    // That line would be logged by a request that starts without an address, so its absence shows
    // that the check comes before any request.
    EXPECT_FALSE(LogHas("No high-score service address is set")) << "no request was tried";
    // A missing address isn't treated as a failed download, so the button doesn't change to
    // Failed.
    EXPECT_STREQ(Button("Update")->GetTextP(), "Update");
}

TEST_F(ScoresScreenTest, TheLocalListDrawnDuringASubmissionReadsNoFreedRows)
{
    // Finding the best score to send makes the table's list anew; the frames drawn under the
    // wait message come before the table has its list again.
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    WriteTable({Entry(800, 600, "Alice", kToday), Entry(900, 600, "Bob", kToday, 1, 8)});
    Start(KIV_SCREEN_SCORES);
    ASSERT_EQ(m_scores->GetListCount(), 2);
    int drawn = 0;
    // Runs in the middle of the submission, while the wait message is up. It reads both rows and
    // draws a frame, which is when the table could still point to the list that was replaced.
    m_host.on_wait_message = [&] {
        for (int row = 0; row < 2; row++)
            EXPECT_NE(m_scores->GetCellText(row, 1), nullptr);
        Draw();
        drawn++;
    };
    Click(Button("Submit"));
    // The callback refers to the local variable drawn, and the host outlives this test body, so it
    // is taken out before the variable is gone.
    m_host.on_wait_message = nullptr;
    // Without this count the test would also pass if the wait message didn't appear and the
    // callback never ran.
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(stub.Requests().size(), 1u);
    EXPECT_EQ(m_scores->GetListCount(), 2) << "the table has its list again after the submission";
    EXPECT_STREQ(m_scores->GetCellText(0, 1), "Bob");
}

TEST_F(ScoresScreenTest, ASubmissionWhileTheWorldListIsShownLeavesTheTableNoFreedRows)
{
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    stub.SetEntries(WorldEntries(40, 30));
    WriteTable({Entry(800, 600, "Alice", kToday)});
    // Here the shown list is the downloaded one, while the score to submit comes from the local
    // table, so both lists are in use at once.
    m_user.GetUserOptions()->scoresWhich = 1;
    Start(KIV_SCREEN_SCORES);
    Click(Button("Update"));
    // All rows have to be in the table before Submit, or there would be nothing for the submission
    // to clear.
    ASSERT_TRUE(TickUntil([&] { return m_scores->GetListCount() == 40; })) << LogAll();
    ASSERT_TRUE(Button("Submit")->IsEnabled());
    Click(Button("Submit"));
    // The download was the first request, so the last one is looked at and not the number of them.
    ASSERT_EQ(stub.Requests().back().method, "POST");
    // Submitting clears the world lists; every row the table still has is read from live memory.
    for (int row = 0; row < 40; row++)
        EXPECT_NE(m_scores->GetCellText(row, 1), nullptr);
    Draw();
}

TEST_F(ScoresScreenTest, ChangingTheSpeedDuringAGameEndsItAndDealsANewOneOnLeaving)
{
    // The questions about ending a game appear because one is in progress; the end of the test
    // shows the other case.
    m_game.state = GAME_STATE_PLAYING;
    Start(KIV_SCREEN_SCORES);
    EXPECT_STREQ(Button("Speed")->GetTextP(), "Normal");
    Click(Button("Speed"));
    EXPECT_EQ(PopupText(), "Scores are kept apart for each game speed. Changing the speed ends the game in progress.");
    EXPECT_STREQ(m_mwin->GetPopupOkButton()->GetTextP(), "Change");
    // The first answer leads to a second question. The game is still running at this point and
    // ends with the second OK.
    Answer(m_mwin->GetPopupOkButton());
    EXPECT_EQ(PopupText(), "The game in progress will be ended. Continue?");
    EXPECT_FALSE(m_game.Logged("end game"));
    Answer(m_mwin->GetPopupOkButton());
    EXPECT_TRUE(m_game.Logged("end game"));
    EXPECT_EQ(PopupText(), "Choose the game speed.");
    // In this last question the two buttons stand for the two speeds, so the cancel button means
    // Fast and doesn't back out.
    EXPECT_STREQ(m_mwin->GetPopupCancelButton()->GetTextP(), "Fast");
    Answer(m_mwin->GetPopupCancelButton());
    EXPECT_EQ(m_user.GetUserOptions()->gameSpeed, 1);
    EXPECT_STREQ(Button("Speed")->GetTextP(), "Fast") << "the screen started again";
    // The old game is gone but the new one isn't dealt yet; this flag carries the need for it
    // until the player leaves the screen.
    EXPECT_TRUE(m_scores->IsNewGameOnLeaving());

    Click(Button("Done"));
    // The order matters: the game ends first, then the screen is left, and only then is the new
    // game dealt. The flag is cleared afterwards, so a later visit doesn't deal again.
    EXPECT_EQ(m_game.log, (std::vector<std::string>{"end game", "leave", "new game"}));
    EXPECT_FALSE(m_scores->IsNewGameOnLeaving());

    // Outside the menu and play the speed is only explained.
    m_game.state = GAME_STATE_DECK_CHOOSER;
    // Emptied so that the check at the end covers just this second visit.
    m_game.log.clear();
    Start(KIV_SCREEN_SCORES);
    Click(Button("Speed"));
    Answer(m_mwin->GetPopupOkButton());
    // The one answer closes the popup and no further question follows, so neither the game nor the
    // speed is touched.
    EXPECT_FALSE(m_mwin->IsPopupOn());
    EXPECT_TRUE(m_game.log.empty());
}

TEST_F(ScoresScreenTest, TheScoresKeyLeavesTheScreenAndTheMainMenuPanelHidesTheFrame)
{
    m_game.state = GAME_STATE_PLAYING;
    Start(KIV_SCREEN_SCORES);
    EXPECT_TRUE(Button("Done")->IsShown());
    EXPECT_STREQ(m_mwin->GetWindowFromIDs("Scores", "MainWin", 0)->GetTitle(), "Klondike Scores");
    // Sets the key as pressed in the shared key table. The screen resets it to 0 on use, so the
    // same press can't act again on the screen that comes next.
    EngKeyStates['S'] = 2;
    ASSERT_TRUE(TickUntil([&] { return m_game.Logged("leave"); }));
    EXPECT_EQ(EngKeyStates['S'], 0) << "the key is taken";

    // The state is set before the start, since it decides whether the screen appears on its own or
    // as a panel of the main menu, where background, title and Done are hidden.
    m_game.state = GAME_STATE_MAIN_MENU;
    WriteTable({Entry(800, 600, "Alice", kToday), Entry(700, 600, "Alice", kToday)});
    Start(KIV_SCREEN_SCORES);
    for (const char *id : {"Bg", "TitleBg", "Title", "Done"})
        EXPECT_FALSE(Button(id)->IsShown()) << id;
    // Drawn in the panel form with two rows of the player, so the picture shows the list without
    // its frame.
    Draw("scores-local.png");
}
