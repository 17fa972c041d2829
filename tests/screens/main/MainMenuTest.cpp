// The main menu and the game panel built with the real toolkit on the test device and driven by
// toolkit input: the games list, New, Continue, End, a typed deal number, the panel's details and
// the default layout, with screenshots of both under tests-out/screens_main.

#include "tests/screens/main/MainMenuTestGame.h"

#include "engine/core/EngFile.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinList.h"
#include "mwin/MWinPanel.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "rules/GenClassSave.h"
#include "tools/datagen/DgWriters.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

// Reads the whole file unchanged, as binary mode translates no line ends. A file that cannot be
// opened gives an empty string, so a caller comparing two reads must first check that one of them
// is not empty.
std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cards of every pile of the live game, pile by pile, as suit x 100 + rank.
std::vector<int> Layout(GenClass *gen)
{
    // Only the deck, the tableaus in use and the fans in use are read, in this fixed order, so two
    // layouts can be compared as plain vectors.
    std::vector<int> out;
    auto add = [&out](CardGroup &g)
    {
        for (short i = 0; i < g.num_cards; i++)
            if (Card *c = g.GetCard(i, 1))
                out.push_back(c->suit * 100 + c->rank);
        // The -1 closes each pile, so the same cards split differently between piles compare as
        // different. Two piles holding 101, 205 and nothing give 101, 205, -1, -1, while 101 and
        // 205 in separate piles give 101, -1, 205, -1.
        out.push_back(-1);
    };
    const _GenVars &v = gen->gen.vars;
    add(gen->gen.deck);
    for (int i = 0; i < v.numTableaus; i++)
        add(gen->gen.tableaus[i]);
    for (int i = 0; i < v.numFans; i++)
        add(gen->gen.fans[i]);
    return out;
}

// A control's text ("" for none).
std::string Text(MWinButton *b)
{
    // A missing control and a control without text both come back as an empty string, so callers
    // can compare without a null check.
    const char *t = b ? b->GetTextP() : nullptr;
    return t ? t : "";
}

// A saved game of the current game, dealt from seed, with some moves counted.
void SaveAGame(MainMenuTestGame *game, int seed)
{
    GenClass *gen = game->gen();
    gen->StartNewGameWithSeed(seed, 1);
    game->anim.FinishAllAnimations();
    // The counters are set by hand and no card is moved. The 4 serves as a marker: a continued
    // game must bring it back, and a fresh deal must show 0 instead.
    gen->gen.vars.moveCount = 4;
    gen->gen.vars.undoPointCount = 4;
    // A failed fatal assertion returns from this helper only. The calling test runs on, which is
    // why some tests check the file themselves before they rely on it.
    ASSERT_TRUE(gen->SaveCurrentGame());
}

} // namespace

TEST_F(MainMenuSuite, TheGamesListHoldsEveryGameSortedByNameAndAClickChoosesOne)
{
    MWinPanel *list = MWinPanel::From(main->m_Games);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->PanelGetNumEntries(), 116);
    // Row and game number must be the same index, since the checks below use a list position
    // directly as the engine's game number.
    ASSERT_EQ(game->gen()->numCurrentGames, 116);
    std::string previous;
    for (int i = 0; i < 116; i++)
    {
        const std::string name = list->PanelGetEntryString(i);
        EXPECT_EQ(name, game->gen()->GetGameDisplayName(i, 0));
        EXPECT_FALSE(name.empty() || name[0] == '(') << "row " << i;
        // Equal neighbours are allowed. The first row passes because it is compared with an empty
        // string, which sorts before any name.
        EXPECT_LE(previous, name) << "row " << i << " is out of order";
        previous = name;
    }
    MWinChoice *type = MWinChoice::From(main->m_Type);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->ChoiceGetNum(), 4);
    EXPECT_STREQ(type->ChoiceGetString(3), "Scores");
    EXPECT_EQ(main->m_Games->GetAreaP()->y, 60);
    EXPECT_EQ(main->m_Games->GetAreaP()->height, 330);

    // The third visible row, through the pointer.
    const _Dimension *a = main->m_Games->GetScreenAreaP();
    const int first = (int)list->PanelGetTopPos();
    const float row_h = a->height / list->PanelGetNumPerPage();
    // 2.5 row heights down is the middle of the third row, away from the edges where rounding
    // could pick a neighbour. With rows of 22 units, that is 55, between 44 and 66.
    Click(a->x + 40, a->y + 2.5f * row_h);
    // The list may already be scrolled to the current game, so the expected entry counts from the
    // top visible one. If the top is 40, the third row is entry 42.
    const int chosen = first + 2;
    EXPECT_EQ(list->PanelGetPos(), chosen);
    // The choice has to reach the list, the player's options, the rules engine and the title
    // alike. The option is what brings the menu back on this game after a reload.
    EXPECT_EQ(game->GetUserOptions()->mainMenuGame, chosen);
    EXPECT_EQ(game->gen()->currentGameNum, chosen);
    EXPECT_STREQ(main->m_GameTitle->GetTextP(), game->gen()->GetGameDisplayName(chosen, 0));
    EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU) << "choosing a game starts nothing";

    // The menu comes back on the chosen game.
    screens->ReloadCurrentScreen();
    // The panel is fetched again after the reload, so the check does not depend on the earlier
    // pointer still being valid.
    EXPECT_EQ(MWinPanel::From(main->m_Games)->PanelGetPos(), chosen);
}

TEST_F(MainMenuSuite, NewGameIsRunByTheNextTickAndDealsTheChosenGame)
{
    Click(main->m_NewGame);
    // Click sends the press and the release but runs no tick, so the command can be observed while
    // it is still waiting.
    EXPECT_EQ(main->GetPendingCommand(), MAIN_CMD_NEW_GAME);
    EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU) << "the press only records the command";
    EXPECT_TRUE(screens->IsOn());

    Tick();
    EXPECT_EQ(main->GetPendingCommand(), MAIN_CMD_NONE);
    EXPECT_EQ(game->GetGameState(), GAME_STATE_PLAYING);
    EXPECT_FALSE(screens->IsOn()) << "the screens end when a game starts";
    EXPECT_EQ(game->gen()->gen.inited, 1);
    // 0 marks an ordinary deal. A deal started from a typed number sets this to 1, which the deal
    // number test checks.
    EXPECT_EQ(game->gen()->gen.vars.numberedDeal, 0);
    EXPECT_EQ(game->lostGames, 0) << "no saved game, no loss";
    // Only the presence of each step in the fake game's log is checked, not the order in which the
    // steps came.
    for (const char *step : {"splash ended", "table prepared", "game started", "time reset", "score reset"})
        EXPECT_TRUE(game->Logged(step)) << step;
}

TEST_F(MainMenuSuite, ContinueAndEndFollowTheSavedGameAndEndCountsItAsAbandoned)
{
    // Each test has a preference folder of its own, so no saved game exists yet and both buttons
    // must start disabled.
    EXPECT_FALSE(main->m_ContinueGame->IsEnabled());
    EXPECT_FALSE(main->m_QuitGame->IsEnabled());

    SaveAGame(game.get(), 777);
    // SavedPath builds the name for the game current at this moment and returns a copy. The path
    // therefore still points to this game's file after another game has been chosen.
    const std::string saved = SavedPath(GEN_SAVED_GAME);
    ASSERT_TRUE(fs::exists(saved));
    // The save was made behind the menu's back, so the screen is reloaded to make it look for the
    // file again.
    screens->ReloadCurrentScreen();
    EXPECT_TRUE(main->m_ContinueGame->IsEnabled());
    EXPECT_TRUE(main->m_QuitGame->IsEnabled());

    // Choosing another game leaves the saved game alone; the buttons follow the chosen game.
    MWinPanel *list = MWinPanel::From(main->m_Games);
    const int saved_pos = list->PanelGetPos();
    // Picks a neighbour that exists in any case: entry 5 gives 4, while entry 0 gives 1 because
    // there is nothing above it.
    const int other = saved_pos > 0 ? saved_pos - 1 : saved_pos + 1;
    list->PanelSetPos(other, 1, 1);
    // Moving the list from code must have the same effect as a click: the engine's current game
    // follows the position.
    EXPECT_EQ(game->gen()->currentGameNum, other);
    EXPECT_FALSE(main->m_ContinueGame->IsEnabled());
    EXPECT_FALSE(main->m_QuitGame->IsEnabled());
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(game->lostGames, 0);
    MWinPanel::From(main->m_Games)->PanelSetPos(saved_pos, 1, 1);
    EXPECT_TRUE(main->m_ContinueGame->IsEnabled());

    Click(main->m_ContinueGame);
    // Like New, Continue is carried out by the tick that follows the press.
    Tick();
    EXPECT_EQ(game->GetGameState(), GAME_STATE_PLAYING);
    // The seed 777 and the 4 counted moves together identify the saved game.
    EXPECT_EQ(game->gen()->gen.vars.dealSeed, 777) << "the saved deal is resumed";
    EXPECT_EQ(game->gen()->gen.vars.moveCount, 4);
    EXPECT_TRUE(game->Logged("time resumed"));
    EXPECT_EQ(game->lostGames, 0);

    // Back in the menu, End records the saved game as lost and deletes it.
    game->SetGameState(GAME_STATE_MAIN_MENU);
    // Starting a game turned the screens off, so the state is set back by hand and the screens are
    // started again. This also refreshes the buttons from the saved file.
    screens->Start(1);
    ASSERT_TRUE(main->m_QuitGame && main->m_QuitGame->IsEnabled());
    Click(main->m_QuitGame);
    // End takes effect during the click itself. No tick is run here, unlike after New and
    // Continue.
    EXPECT_EQ(game->lostGames, 1);
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_FALSE(main->m_ContinueGame->IsEnabled());
    EXPECT_FALSE(main->m_QuitGame->IsEnabled());
    EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU) << "End stays in the menu";
}

TEST_F(MainMenuSuite, NewGameOverAnUnfinishedSavedGameRecordsOneLossFirst)
{
    SaveAGame(game.get(), 31337);
    screens->ReloadCurrentScreen();
    Click(main->m_NewGame);
    Tick();
    // The loss is counted by the fake game's statistics host. Exactly 1 means the unfinished game
    // was recorded once, neither skipped nor counted twice.
    EXPECT_EQ(game->lostGames, 1);
    EXPECT_EQ(game->GetGameState(), GAME_STATE_PLAYING);
    EXPECT_EQ(game->gen()->gen.vars.moveCount, 0) << "a fresh deal";
}

TEST_F(MainMenuSuite, ATypedDealNumberIsDealtAndTheSameNumberDealsTheSameCards)
{
    ASSERT_NE(panel->m_GameNum, nullptr);
    EXPECT_EQ(Text(panel->m_GameNum), "") << "no saved game: no deal number";
    Click(panel->m_GameNum);
    ASSERT_TRUE(mwin->IsPopupOn());
    // Enter types the digits, confirms with the Enter key and runs a toolkit tick. The popup still
    // open afterwards is therefore a new one, the note, and no longer the entry.
    Enter("123456");
    ASSERT_TRUE(mwin->IsPopupOn()) << "the note about chosen deals";
    EXPECT_EQ(Text(mwin->GetPopupMessageButton()), EngLanguagesGetText("Game_GameNumberNote"));
    Click(mwin->GetPopupOkButton());
    // Confirming the note starts the deal at once, with no further tick of the screens.
    EXPECT_EQ(game->GetGameState(), GAME_STATE_PLAYING);
    // Compared as unsigned because accepted numbers run up to 4294967295, beyond the range of a
    // signed 32-bit integer.
    EXPECT_EQ((unsigned)game->gen()->gen.vars.dealSeed, 123456u) << "the typed number is the deal";
    EXPECT_EQ(game->gen()->gen.vars.numberedDeal, 1);
    const std::vector<int> first = Layout(game->gen());

    // The same number again from the menu gives the same cards; another number other cards.
    game->SetGameState(GAME_STATE_MAIN_MENU);
    screens->Start(1);
    // The direct call passes by the entry popup and its note, so only the dealing itself is
    // repeated. The layout stored in first is a copy and is not touched by the new deal.
    main->StartGameWithDealNumber(123456);
    EXPECT_EQ(Layout(game->gen()), first);
    game->SetGameState(GAME_STATE_MAIN_MENU);
    screens->Start(1);
    main->StartGameWithDealNumber(123457);
    EXPECT_NE(Layout(game->gen()), first);

    // The game saved with its number shows it in the panel.
    game->anim.FinishAllAnimations();
    game->gen()->gen.vars.undoPointCount = 1;
    ASSERT_TRUE(game->gen()->SaveCurrentGame());
    game->SetGameState(GAME_STATE_MAIN_MENU);
    screens->Start(1);
    // The number now comes from the game saved just above. At the start of the test, with nothing
    // saved, the same control was empty.
    EXPECT_EQ(Text(panel->m_GameNum), "123457");
    Click(panel->m_GameNum);
    EXPECT_STREQ(panel->GetDealBuffer(), "123457") << "the entry offers the saved game's number";
}

TEST(GameDealNumberEntry, AcceptsOneToTenDigitsUpToTheLargestUnsignedNumber)
{
    // The refused rows cover separate rules: 4294967296 and 9999999999 have ten digits but exceed
    // the largest unsigned value, 12345678901 has eleven digits, and the rest are zero, empty or
    // hold a character that is no digit. Leading zeros count as digits, so 0000000007 is just
    // short enough.
    const struct
    {
        const char *text;
        bool ok;
        unsigned value;
    } cases[] = {
        {"1", true, 1},
        {"4294967295", true, 4294967295u},
        {"0000000007", true, 7},
        {"4294967296", false, 0}, // would wrap to 0
        {"9999999999", false, 0},
        {"12345678901", false, 0},
        {"0", false, 0},
        {"", false, 0},
        {"12a4", false, 0},
        {"-5", false, 0},
        {" 12", false, 0},
    };
    for (const auto &c : cases)
    {
        // No row expects 99, so a parser that left the output alone on refusal would be caught: a
        // refused text must set it to 0.
        unsigned value = 99;
        EXPECT_EQ(GameParseDealNumber(c.text, &value), c.ok) << "\"" << c.text << "\"";
        EXPECT_EQ(value, c.value) << "\"" << c.text << "\"";
    }
}

TEST_F(MainMenuSuite, ARefusedDealNumberStartsNothingAndShowsNoNote)
{
    // One text for each kind of refusal: too large, zero and a character that is no digit. Each
    // round must end in the menu with no popup, or the next click could not open the entry again.
    for (const char *text : {"4294967296", "0", "12a"})
    {
        Click(panel->m_GameNum);
        ASSERT_TRUE(mwin->IsPopupOn());
        Enter(text);
        EXPECT_FALSE(mwin->IsPopupOn()) << text << " [" << panel->GetDealBuffer() << "] "
                                        << (mwin->GetPopupMessageButton() ? mwin->GetPopupMessageButton()->GetTextP() : "");
        EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU) << text;
    }
}

TEST_F(MainMenuSuite, ThePanelShowsTheDecksAndBarsOfTheChosenGame)
{
    GenClass *gen = game->gen();
    for (int decks = 1; decks <= 3; decks++)
    {
        int pos = -1;
        // The loop stops at the first game with this number of decks, because pos is no longer
        // negative then.
        for (int i = 0; i < gen->numCurrentGames && pos < 0; i++)
            if (gen->currentGames[i].numDecks == decks)
                pos = i;
        // If no game in the list uses this many decks, the round is skipped and does not fail.
        if (pos < 0)
            continue;
        // The panel takes the game from the player's options when the screen loads, so setting the
        // option and reloading replaces a click in the list.
        game->GetUserOptions()->mainMenuGame = pos;
        screens->ReloadCurrentScreen();
        const _FullGameListEntry &g = gen->currentGames[pos];
        EXPECT_TRUE(panel->m_Deck1->IsShown());
        EXPECT_EQ(panel->m_Deck2->IsShown(), decks >= 2) << decks;
        EXPECT_EQ(panel->m_Deck3->IsShown(), decks >= 3) << decks;
        // A full bar is 66 units wide and the lowest width is 1, so a bar does not vanish. Ease is
        // turned round into difficulty: ease 35 gives 66 * 66 / 100 = 43.56, and ease 100 gives
        // 0.66, raised to 1.
        const float difficulty = std::max(1.0f, (101 - g.ease) * 66 / 100.0f);
        const float skill = std::max(1.0f, g.skill * 66 / 100.0f);
        EXPECT_FLOAT_EQ(panel->m_Difficulty->GetAreaP()->width, difficulty);
        EXPECT_FLOAT_EQ(panel->m_Skill->GetAreaP()->width, skill);
    }
}

TEST_F(MainMenuSuite, AutoplayLevelsFollowTheGameAndTheChangeWraps)
{
    GenClass *gen = game->gen();
    char message[128];
    // -1 means no such game was found. A game without autoplay is optional for this test, but one
    // allowing all three levels is required further down.
    int without = -1, with_all = -1;
    for (int i = 0; i < gen->numCurrentGames; i++)
    {
        const _FullGameListEntry &g = gen->currentGames[i];
        if (!g.autoplay && without < 0)
            without = i;
        // All three levels must be allowed, as the cycle tested below has to pass through each
        // value without skipping one.
        if (g.autoplay && g.autoplayLevelAllowed[0] && g.autoplayLevelAllowed[1] && g.autoplayLevelAllowed[2] &&
            with_all < 0)
            with_all = i;
    }
    if (without >= 0)
    {
        game->GetUserOptions()->mainMenuGame = without;
        screens->ReloadCurrentScreen();
        EXPECT_FALSE(panel->m_Autoplay->IsEnabled());
        EXPECT_STREQ(panel->m_Autoplay->GetTextP(), "Not available");
        // The refused change returns false but still fills the message, so the caller has
        // something to show.
        EXPECT_FALSE(panel->ChangeAutoplay(message));
        EXPECT_STREQ(message, "Autoplay is not available in this game.");
    }
    ASSERT_GE(with_all, 0);
    game->GetUserOptions()->mainMenuGame = with_all;
    // The fake game hands out this one options record whichever game is current, so the level set
    // here is the one the panel reads after the reload.
    game->gameOptions.autoplayLevel = 2;
    screens->ReloadCurrentScreen();
    MWinList *list = MWinList::From(panel->m_Autoplay);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_EQ(list->ListGetNum(), 4);
    EXPECT_EQ(list->ListGetPos(), 2);
    // Starting from level 2, the first press gives 3, the second wraps to 0, and two more lead
    // back to 2.
    for (int expected : {3, 0, 1, 2})
    {
        EXPECT_TRUE(panel->ChangeAutoplay(message));
        EXPECT_EQ(game->gameOptions.autoplayLevel, expected);
    }
    // The buffer holds the text of the last press, the one that set level 2.
    EXPECT_STREQ(message, "Autoplay: all moves");
}

TEST_F(MainMenuSuite, MakingAMissingDefaultLayoutLeavesThePlayersGameAlone)
{
    SaveAGame(game.get(), 4242);
    const std::string saved = SavedPath(GEN_SAVED_GAME);
    const std::string snapshot = SavedPath(GEN_SAVED_GAME_PREVIEW);
    const std::string layout = SavedPath(GEN_SAVED_GAME_LAYOUT);
    // The bytes are kept for comparison after the reload. The check that they are not empty
    // matters, since two failed reads would also be equal.
    const std::string before = ReadBytes(saved);
    ASSERT_FALSE(before.empty());
    // The layout is removed so that the panel has to make it, the snapshot so that any new write
    // of it shows. Removing a file that does not exist is no error.
    fs::remove(snapshot);
    fs::remove(layout);

    screens->ReloadCurrentScreen();
    ASSERT_TRUE(fs::exists(layout)) << "the panel made the default layout";
    EXPECT_TRUE(GenClass_IsSavedGameFileVersionOk(game->gen()->savedGamePath));
    EXPECT_EQ(ReadBytes(saved), before) << "the player's saved game is untouched";
    EXPECT_FALSE(fs::exists(snapshot)) << "no snapshot of the player's game was written";
    EXPECT_EQ(game->lostGames, 0) << "nothing was recorded in the statistics";
    EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(main->m_ContinueGame->IsEnabled()) << "the saved game can still be continued";
    EXPECT_TRUE(panel->HasPreview());

    // The layout shows deal 1 of the game.
    ASSERT_TRUE(game->gen()->SetupSavedGameFilename(GEN_SAVED_GAME_LAYOUT, 0));
    // The file is read into savedGen, apart from the live game. The name is set up again first
    // because the engine keeps one path, which other lookups overwrite.
    ASSERT_TRUE(game->gen()->ReadGenFromSavedGameFile(game->gen()->savedGamePath, &game->gen()->savedGen, 1));
    EXPECT_EQ(game->gen()->savedGen.vars.dealSeed, 1);
}

TEST_F(MainMenuSuite, FramesDrawnWhileTheMenuStartsShowThePlayersName)
{
    // A missing default layout is prepared by the game panel while the menu starts, under a note
    // drawn at once: those frames show the menu as far as it is set up.
    fs::remove(SavedPath(GEN_SAVED_GAME_LAYOUT));
    std::vector<std::string> shown;
    // The hook runs for each frame drawn and records the name button's text as it is at that
    // moment. It holds references to locals of this test, so it has to be removed before they go
    // out of scope.
    program->on_render = [&]
    {
        MWinButton *b = main->m_PlayerChange;
        // A button still showing its unresolved language token is recorded with a prefix. That
        // entry cannot equal the expected name, even if the token's text happens to.
        shown.push_back(!b                        ? "(no button)"
                        : b->IsLanguageTokenOn() ? std::string("(raw) ") + EngLanguagesGetText("Main_PlayerName")
                                                 : Text(b));
    };
    screens->ReloadCurrentScreen();
    program->on_render = nullptr;

    // Without this check the loop below would pass with nothing to look at.
    ASSERT_FALSE(shown.empty()) << "no frame was drawn while the layout was prepared";
    for (const std::string &s : shown)
        EXPECT_EQ(s, "Player: Ada");
    EXPECT_EQ(Text(main->m_PlayerChange), "Player: Ada");
    EXPECT_FALSE(main->m_PlayerChange->IsLanguageTokenOn());
}

TEST_F(MainMenuSuite, ScreenshotsOfTheMainMenuAndTheGamePanel)
{
    SaveAGame(game.get(), 2024);
    game->gen()->gen.vars.numberedDeal = 1;
    // Saved a second time because SaveAGame wrote the file before numberedDeal was set. The reload
    // then finds a numbered deal, whose number the panel shows.
    ASSERT_TRUE(game->gen()->SaveCurrentGame());
    screens->ReloadCurrentScreen();
    Tick();

    ASSERT_TRUE(BeginFrame());
    eng_current_device->SetClearColour(0.05f, 0.22f, 0.12f);
    eng_current_device->ClearScreenAndZBuffer();
    // The stages are drawn back to front: what the screen puts under the windows, the windows,
    // what it puts over them, and the popups last.
    screens->Render(MWIN_RENDER_STAGE_BEFORE_WINDOWS);
    mwin->RenderMain();
    screens->Render(MWIN_RENDER_STAGE_AFTER_WINDOWS);
    mwin->RenderPopups();
    images_test::Frame f = EndFrame();
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    // The fake game's RenderBoard only counts its calls. This number, and not the picture, shows
    // that the preview asked for the board.
    EXPECT_GT(game->boardsDrawn, 0) << "the preview drew the board";

    fs::create_directories(KIV_TEST_OUT);
    DgImage whole(640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
        {
            // The frame's 0 to 255 channels become floats from 0 to 1, so 51 turns into 0.2. Alpha
            // is set to 1 to make the picture opaque.
            float *p = whole.At(x, y);
            p[0] = f.Red(x, y) / 255.0f;
            p[1] = f.Green(x, y) / 255.0f;
            p[2] = f.Blue(x, y) / 255.0f;
            p[3] = 1;
        }
    EXPECT_TRUE(DgWritePng(std::string(KIV_TEST_OUT) + "/main-menu.png", whole));
    // The right-hand panel alone.
    const int px = 205, py = 100, pw = 430, ph = 335;
    DgImage part(pw, ph);
    for (int y = 0; y < ph; y++)
        for (int x = 0; x < pw; x++)
            memcpy(part.At(x, y), whole.At(px + x, py + y), 4 * sizeof(float));
    EXPECT_TRUE(DgWritePng(std::string(KIV_TEST_OUT) + "/game-panel.png", part));

    // The preview is drawn inside the black frame, 4 units in from each side.
    const _EngDeviceViewport *vp = panel->GetPreviewViewport();
    // With 4 units on each side, the frame itself starts at 250, 155 and measures 340 x 220.
    EXPECT_EQ(vp->x, 254);
    EXPECT_EQ(vp->y, 159);
    EXPECT_EQ(vp->width, 332);
    EXPECT_EQ(vp->height, 212);
    // The menu's texts are drawn: the title row holds light pixels of the game's name.
    int lit = 0;
    // A pixel counts only if all three channels exceed 150. The green the frame was cleared with
    // reaches about 56 at most, so the background adds nothing.
    for (int y = 14; y < 38; y++)
        for (int x = 212; x < 440; x++)
            lit += f.Red(x, y) > 150 && f.Green(x, y) > 150 && f.Blue(x, y) > 150;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(Text(panel->m_GameNum), "2024");
}

TEST_F(MainMenuSuite, TipsStartAtTheFirstAndWrapBothWays)
{
    // Previous (the first button), next (the second) and done (the third).
    auto shown = [this]() { return Text(mwin->GetPopupMessageButton()); };
    // With 255 stored, the first press shows tip 0. The clicks below then go 0, 13, 0, 1, so tip 1
    // is stored and the next press shows tip 2.
    ASSERT_EQ(game->GetUserOptions()->mainMenuState1, 255) << "a new player has seen no tip";
    Click(main->m_Tips);
    ASSERT_TRUE(mwin->IsPopupOn());
    EXPECT_EQ(shown(), EngLanguagesGetText("Tips_GameSpeeds"));
    Click(mwin->GetPopupOkButton());
    EXPECT_EQ(shown(), EngLanguagesGetText("Tips_DeviceMode")) << "previous on tip 0 shows tip 13";
    Click(mwin->GetPopupNoButton());
    EXPECT_EQ(shown(), EngLanguagesGetText("Tips_GameSpeeds")) << "next on tip 13 shows tip 0";
    Click(mwin->GetPopupNoButton());
    EXPECT_EQ(shown(), EngLanguagesGetText("Tips_ColoredDecks"));
    Click(mwin->GetPopupCancelButton());
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_EQ(game->GetUserOptions()->mainMenuState1, 1);
    Click(main->m_Tips);
    EXPECT_EQ(shown(), EngLanguagesGetText("Tips_Tutorials")) << "the next press goes on from the last tip";
}

TEST_F(MainMenuSuite, ANeverPlayedGameWithAVideoAsksOnceWhetherToLearnIt)
{
    // The fixture starts with 3 games played, which keeps this prompt out of the other tests. It
    // needs both a count of 0 and a tutorial video.
    game->gameOptions.timesPlayed = 0;
    game->tutorialVideo = 1;
    Click(main->m_NewGame);
    Tick();
    ASSERT_TRUE(mwin->IsPopupOn());
    EXPECT_EQ(Text(mwin->GetPopupMessageButton()), EngLanguagesGetText("Main_LearnGamePrompt"));
    EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU);
    Click(mwin->GetPopupCancelButton()); // No: the game starts
    EXPECT_EQ(game->gameOptions.timesPlayed, 1) << "the prompt is offered once";
    // Answering No starts the game straight from the popup, with no second press of New and no
    // further tick.
    EXPECT_EQ(game->GetGameState(), GAME_STATE_PLAYING);
    EXPECT_FALSE(game->Logged("tutorial video"));

    // Yes shows the video instead of dealing.
    game->gameOptions.timesPlayed = 0;
    game->SetGameState(GAME_STATE_MAIN_MENU);
    screens->Start(1);
    Click(main->m_NewGame);
    Tick();
    ASSERT_TRUE(mwin->IsPopupOn());
    Click(mwin->GetPopupOkButton());
    EXPECT_TRUE(game->Logged("tutorial video"));
    EXPECT_EQ(game->GetGameState(), GAME_STATE_MAIN_MENU);
    // Yes raises the count too although nothing was dealt, so the question does not come back
    // after the video.
    EXPECT_EQ(game->gameOptions.timesPlayed, 1);
}

TEST_F(MainMenuSuite, SwitchingThePanelTypeRemovesThePreviousPanelsControls)
{
    MWinWindow *window = main->GetMainWin();
    ASSERT_NE(panel->m_RenderBg, nullptr);
    // The panel's controls are added behind the menu's own, of which Exit is the last. Removing a
    // panel can thus be checked by Exit being last again.
    EXPECT_NE(window->GetLastButton(), main->m_Exit) << "the game panel follows the Exit button";
    // The second segment of the panel-type choice: help, which this registry does not hold.
    const _Dimension *a = main->m_Type->GetScreenAreaP();
    // The choice has four equal segments, so the middle of the second lies at 1.5 / 4 of the
    // width: at 400 units wide, that is 150, between 100 and 200.
    Click(a->x + a->width * 1.5f / 4, a->y + a->height / 2);
    EXPECT_EQ(game->GetUserOptions()->mainPanelType, MAIN_PANEL_HELP);
    EXPECT_EQ(window->GetLastButton(), main->m_Exit) << "the Exit button is the last control again";
    // The panel must clear its own pointers as well, or it would go on using controls that the
    // window no longer has.
    EXPECT_EQ(panel->m_RenderBg, nullptr) << "the game panel forgot its removed controls";
    EXPECT_EQ(window->GetButtonFromID("RenderBg", 0), nullptr);

    // Set from code this time, with no click on the choice. The controls must be made anew and the
    // choice must follow to segment 0.
    main->SetTypePanel(MAIN_PANEL_GAME);
    EXPECT_NE(panel->m_RenderBg, nullptr);
    EXPECT_EQ(window->GetButtonFromID("RenderBg", 0), panel->m_RenderBg);
    EXPECT_EQ(MWinChoice::From(main->m_Type)->ChoiceGetSel(), 0);
}

TEST_F(MainMenuSuite, TheOKeyOpensTheOptionsUnlessTheGamesListIsActive)
{
    MWinWindow *window = main->GetMainWin();
    auto focus = [window](MWinButton *only)
    {
        // Every button loses its highlight first, so that the window can report only the wanted
        // one as active.
        for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext())
            b->LoseHighlight();
        only->SetHighlight();
        ASSERT_EQ(window->GetActiveButton(), only);
    };
    // The games list active: the key stays for the list.
    focus(main->m_Games);
    EngKeyStates[0x4F] = 2;
    Tick();
    EXPECT_EQ(EngKeyStates[0x4F], 2);
    EXPECT_EQ(screens->GetCurrentScreen(), KIV_SCREEN_MAIN);

    // A plain button active: the key is taken (the options screen is not part of this registry).
    focus(main->m_NewGame);
    // The key entry still holds 2 from the first half and is not set again. The active button is
    // the only difference between the two ticks.
    Tick();
    EXPECT_EQ(EngKeyStates[0x4F], 0);
}

TEST_F(MainMenuSuite, OneKeyPressMovesTheGamesListOneEntry)
{
    // Each key as the window delivers it: the key down, its character (letters only) and the key
    // up, each followed by a frame. One press moves the choice one entry, and the game chosen
    // follows the list.
    MWinPanel *list = MWinPanel::From(main->m_Games);
    ASSERT_NE(list, nullptr);
    const _Dimension *a = main->m_Games->GetScreenAreaP();
    const float row_h = a->height / list->PanelGetNumPerPage();
    // Half a row down is the middle of the first visible row, which becomes the starting entry.
    Click(a->x + 40, a->y + 0.5f * row_h);
    Tick();
    // The pointer rests on the list, as a player's does while typing.
    Move(a->x + 41, a->y + 0.5f * row_h);
    Tick();
    ASSERT_TRUE(main->m_Games->IsHighlighted());
    const int start = list->PanelGetPos();
    const float rest_x = a->x + 41, rest_y = a->y + 0.5f * row_h;
    auto press = [&](int key, int character)
    {
        // The pointer's resting place is given again first, as the window's pointer tracking
        // does each frame (a choice may show and close the layout popup, which takes the
        // highlight while it is up).
        Move(rest_x, rest_y);
        Tick();
        // The key press, the character and the release each get a tick of their own, so a list
        // that answered to more than one of them would move too far and be noticed.
        mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, key, 0);
        Tick();
        if (character)
        {
            mwin->HandleInputEvent(ENG_INPUT_CHAR, character, 0);
            Tick();
        }
        mwin->HandleInputEvent(ENG_INPUT_KEY_UP, key, 0);
        Tick();
    };
    struct Step
    {
        int key, character, moved; // the move from the entry before
    };
    // 0x28 is the down arrow and 0x26 the up arrow. The position relative to the start runs 1, 2,
    // 1, 2, 1, 0, so it does not go above the starting entry and the test works even from entry 0.
    const Step steps[] = {{0x28, 0, 1}, {0x28, 0, 1}, {0x26, 0, -1}, {0x28, 0, 1}, {0x26, 0, -1}, {0x26, 0, -1}};
    int expected = start;
    for (const Step &s : steps)
    {
        press(s.key, s.character);
        expected += s.moved;
        EXPECT_EQ(list->PanelGetPos(), expected) << "key " << s.key;
        EXPECT_EQ(game->gen()->currentGameNum, expected) << "key " << s.key;
    }
    // A letter: the next game of that initial, one at a time.
    std::vector<int> ks;
    // Collects the positions of the games starting with K, in list order, as the stops expected
    // for repeated presses.
    for (int i = 0; i < list->PanelGetNumEntries(); i++)
        if (list->PanelGetEntryString(i)[0] == 'K')
            ks.push_back(i);
    ASSERT_GE(ks.size(), 3u);
    for (size_t i = 0; i < 3; i++)
    {
        // The letter arrives both as a key and as a character. If both moved the list, the first
        // press would land on the second K game, ks[1], and not on ks[0].
        press('K', 'k');
        EXPECT_EQ(list->PanelGetPos(), ks[i]) << "press " << i + 1 << " of K";
        EXPECT_EQ(game->gen()->currentGameNum, ks[i]);
    }
}
