#pragma once
// The world of the in-game screen tests: a fake central game (InGameTestGame) around the real
// rules engine of the shared fake world, a small screen registry holding the five in-game
// screens, and a suite that runs them on the real toolkit with the program's skin, its texts
// and a real font on a device, drives them through the toolkit's input entry and keeps
// screenshots in tests-out/screens_main.

#include "records/GameIds.h"
#include "tests/support/FakeHosts.h"
#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngFont.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScriptButton.h"
#include "rules/GenClass.h"
#include "screens/main/Help.h"
#include "screens/main/InGame.h"
#include "screens/main/KivMWin.h"
#include "screens/main/Pause.h"
#include "screens/main/PopupScreen.h"
#include "screens/main/Statbar.h"
#include "screens/players/UserClass.h"
#include "tests/mwin/MWinTestSupport.h"
#include "tests/support/FakeGame.h"
#include "tests/support/InstantAnim.h"
#include "tests/support/TestDataFolder.h"
#include "tests/support/TestFolders.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ingame_test
{

// The central game as the screens see it: the real rules engine (dealt Klondike), the player's
// record, and a log line for every command a screen gives.
class InGameTestGame : public FakeScreenHosts
{
public:
    InGameTestGame() { world.SetAnim(&anim); }
    ~InGameTestGame() override { world.SetAnim(nullptr); }

    // A fresh deal of the game with the code, with an undo list holding only its start. The
    // engine is made once and kept, as the game keeps its one rules engine.
    GenClass *Deal(const char *code)
    {
        GenClass *g = world.gen.get();
        if (g)
            g->SetCurrentGame(g->GamesGetGameNumFromNameCode(code, 1));
        else
            g = world.MakeEngine(code);
        g->StartNewGameWithSeed(1234, 1);
        anim.FinishAllAnimations();
        g->undoCount = 0;
        g->undoIndex = -1;
        g->gen.vars.undoPointCount = 0;
        g->UndoAddPoint(0, 0, 0);
        return g;
    }
    // Moves the top card of one pile onto another, as a move of the player, and takes the
    // point that follows every move.
    bool Move(CardGroup *from, CardGroup *to, char faceUp)
    {
        if (!from->GetTopCard())
            return false;
        Card moving = *from->GetTopCard();
        moving.face_up = faceUp;
        if (!to->AddCard(&moving, 0, 1, 1))
            return false;
        from->num_cards--;
        from->UpdateAll(1);
        world.gen->UndoAddPoint(0, 0, 0);
        return true;
    }
    // The undo options as both the engine and the screens read them.
    void SetUndoOptions(int level, int showMessage)
    {
        for (_UserOptions *o : {&world.options, user.GetUserOptions()})
        {
            o->undoLevel = static_cast<EngUInt8>(level);
            o->showUndoMessage = static_cast<EngUInt8>(showMessage);
        }
    }
    bool Called(const std::string &what) const
    {
        for (const std::string &c : calls)
            if (c == what)
                return true;
        return false;
    }

    // --- The screens' hosts ---
    GenClass *GetGenClass() override { return world.gen.get(); }
    UserClass *GetUserClass() override { return &user; }
    MWin *GetMWin() override { return mwin; }
    int GetGameState() override { return state; }
    void SetGameState(int s) override { state = s; }
    void ClearEscapeKey() override { calls.push_back("clear escape"); }
    void PauseGameTime(char faceDown) override
    {
        clockRunning = false;
        calls.push_back(std::string("pause clock ") + std::to_string(faceDown));
    }
    void ResumeGameTime() override
    {
        clockRunning = true;
        calls.push_back("resume clock");
    }
    bool IsAnimOn() override { return animOn; }
    bool TutorialAllowsGameInput() override { return tutorialAllowsInput; }
    bool TutorialIsAvailableForCurrentGame(char withVideos) override
    {
        return tutorialScript || (withVideos && tutorialVideo != 0);
    }
    bool HasTutorialScriptForCurrentGame() override { return tutorialScript; }
    int GetTutorialVideoTypeForCurrentGame() override { return tutorialVideo; }
    void ShowTutorialVideo() override { calls.push_back("tutorial video"); }
    void SetTutorialStartRequest(int request) override
    {
        calls.push_back("tutorial start " + std::to_string(request));
    }
    void ShowMenuButton(char show) override { calls.push_back("menu button " + std::to_string(show)); }
    void MenuUndo() override { calls.push_back("undo"); }
    void MenuRedo() override { calls.push_back("redo"); }
    void MenuChangeAutoplay() override { calls.push_back("autoplay"); }
    void MenuNewGame() override { calls.push_back("new game"); }
    void MenuShowOptions() override { calls.push_back("options"); }
    void MenuShowHelp() override { calls.push_back("help"); }
    void MenuShowScores() override { calls.push_back("scores"); }
    bool MenuReturnToMainMenu(int reason) override
    {
        calls.push_back("main menu " + std::to_string(reason));
        return !refuseMainMenu;
    }
    void MainContinueGame() override { calls.push_back("continue game"); }
    void MainNewGameCommand(int kind) override { calls.push_back("new game command " + std::to_string(kind)); }

    // --- UserGame (the player's record reaches nothing of the game here) ---
    int GetFullListGameNumFromGameCode(const char *) override { return -1; }
    int GetCurrentGameNum() override { return world.gen ? world.gen->currentGameNum : -1; }
    int GetNumCurrentGames() override { return world.gen ? world.gen->numCurrentGames : 0; }
    int GetFullListGameNumFromGameNum(int) override { return -1; }

    FakeGame world;
    InstantAnim anim{&world};
    UserClass user;
    MWin *mwin = nullptr;
    std::vector<std::string> calls;
    int state = GAME_STATE_PLAYING;
    bool clockRunning = true;
    bool animOn = false;
    bool tutorialAllowsInput = true;
    bool tutorialScript = true;
    int tutorialVideo = 0;
    bool refuseMainMenu = false;
};

// The five in-game screens under their ids, with the registry's reset of the column and the
// status bar when the screens end.
class InGameTestScreens : public MWinScreens
{
public:
    explicit InGameTestScreens(MWin *mwin) : MWinScreens(mwin, 0)
    {
        inGame = std::make_unique<InGameCC>(this);
        help = std::make_unique<HelpCC>(this);
        pause = std::make_unique<PauseCC>(this);
        popup = std::make_unique<PopupCC>(this);
        statbar = std::make_unique<StatbarCC>(this);
    }
    ~InGameTestScreens() override { RemoveAllScreens(); }
    bool SetupAllScreensHook() override
    {
        return AddScreen(InGameCC::SCREEN_ID, inGame.get()) && AddScreen(HelpCC::SCREEN_ID, help.get()) &&
               AddScreen(PauseCC::SCREEN_ID, pause.get()) && AddScreen(PopupCC::SCREEN_ID, popup.get()) &&
               AddScreen(StatbarCC::SCREEN_ID, statbar.get());
    }
    void AtEndHook() override
    {
        statbar->Reset();
        inGame->ResetBar();
    }

    std::unique_ptr<InGameCC> inGame;
    std::unique_ptr<HelpCC> help;
    std::unique_ptr<PauseCC> pause;
    std::unique_ptr<PopupCC> popup;
    std::unique_ptr<StatbarCC> statbar;
};

// The toolkit of the game on the device for the screens around play: the program's skin (its
// generated atlas in a working folder made current for the suite), texts and main font, popups
// in that font, and the game (InGameTestGame or a fake derived from it) with a Klondike dealt.
template <class Game> class InGameToolkitSuite : public mwin_test::ToolkitSuite
{
protected:
    static void SetUpTestSuite()
    {
        ToolkitSuite::SetUpTestSuite();
        // The skin names its atlas by the program's relative path.
        std::vector<DgJob> jobs;
        DgAddSkinJobs(jobs);
        s_folder = new GeneratedDataFolder("ingame", jobs);
        s_atlas_ok = s_folder->FailedJobs().empty();
        const std::string texts = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
        s_texts_ok = EngLanguagesInit((texts + "Texts").c_str(), nullptr, true) &&
                     EngLanguagesInitAddExtraTextsPath((texts + "CommonTexts").c_str()) &&
                     EngLanguagesInitAddExtraTextsPath((texts + "CardsTexts").c_str()) &&
                     EngLanguagesInitFinished();
        GenClass::SetLayoutFilePath((std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt").c_str());
    }
    static void TearDownTestSuite()
    {
        GenClass::SetLayoutFilePath(nullptr);
        EngLanguagesFreeAll();
        delete s_folder;
        s_folder = nullptr;
        ToolkitSuite::TearDownTestSuite();
    }

    void SetUp() override
    {
        ToolkitSuite::SetUp();
        ASSERT_TRUE(s_atlas_ok) << "the interface atlas was not generated";
        ASSERT_TRUE(s_texts_ok) << "the program's texts were not read";
        // The toolkit of the game, with the program's skin and its main font.
        delete mwin;
        mwin = new MWin(&game.Hosts());
        game.mwin = mwin;
        ASSERT_TRUE(KivMWinSetupControlMetrics(mwin));
        ASSERT_TRUE(KivMWinSetupTexturesAndTexButs(mwin));
        ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 32, 32, 126,
                                            nullptr, 0, 0.28f, 0.28f, 0, 10, 0, 0, 0, 0, 1));
        ASSERT_GE(mwin->GetFonts()->AddUserFontPointer("Main", &font), 0);
        // Popups in the program's font, white on the skin's boxes.
        mwin->PopupSetStyle("", "", "Main", "", "Main", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
        mwin->Startup();
        ASSERT_NE(game.Deal("KLON"), nullptr);
    }
    void TearDown() override
    {
        ToolkitSuite::TearDown();
        game.mwin = nullptr;
    }
    // Draws the toolkit over a green table and keeps the frame as tests-out/screens_main/<name>.png.
    void Screenshot(const std::string &name)
    {
        ASSERT_TRUE(BeginFrame());
        eng_current_device->SetClearColour(0.06f, 0.32f, 0.16f);
        eng_current_device->ClearScreenAndZBuffer();
        mwin->RenderMain();
        mwin->RenderPopups();
        images_test::Frame f = EndFrame();
        ASSERT_EQ(f.width, 640);
        DgImage image(f.width, f.height);
        for (int y = 0; y < f.height; y++)
            for (int x = 0; x < f.width; x++)
            {
                float *p = image.At(x, y);
                p[0] = f.Red(x, y) / 255.0f;
                p[1] = f.Green(x, y) / 255.0f;
                p[2] = f.Blue(x, y) / 255.0f;
                p[3] = 1;
            }
        std::filesystem::create_directories(KIV_TEST_OUT);
        EXPECT_TRUE(DgWritePng(std::string(KIV_TEST_OUT) + "/" + name + ".png", image));
        last_frame = f;
    }

    Game game;
    EngFont font;
    images_test::Frame last_frame;

    static inline GeneratedDataFolder *s_folder = nullptr;
    static inline bool s_atlas_ok = true;
    static inline bool s_texts_ok = false;
};

// The five in-game screens on that toolkit, the undo options on and the logs cleared.
class InGameScreensSuite : public InGameToolkitSuite<InGameTestGame>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(InGameToolkitSuite::SetUp());
        game.SetUndoOptions(1, 1);
        screens = std::make_unique<InGameTestScreens>(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
        game.calls.clear();
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        if (screens && screens->IsOn())
            screens->End(1);
        if (mwin && mwin->GetDesktop())
            mwin->GetDesktop()->RemoveAllCollections();
        screens.reset();
        InGameToolkitSuite::TearDown();
    }

    // Starts a screen over the table, as the game does while playing.
    void Open(unsigned id)
    {
        screens->StartScreen(id, -1);
        ASSERT_TRUE(screens->IsOn());
        ASSERT_EQ(screens->GetCurrentScreen(), id);
    }
    // One frame of the toolkit: the screen's tick and the toolkit's (queued key presses).
    void Tick() { screens->Tick(); }
    // True after the screens ended back to the game in play with the clock running.
    bool BackInPlay() const { return !screens->IsOn() && game.state == 3 && game.clockRunning; }
    // The centre of a control on the virtual screen.
    static void Centre(MWinButton *b, float *x, float *y)
    {
        _Dimension a;
        b->GetScreenArea(&a);
        *x = a.x + a.width / 2;
        *y = a.y + a.height / 2;
    }
    bool ClickControl(MWinButton *b)
    {
        float x, y;
        Centre(b, &x, &y);
        return Click(x, y);
    }
    std::unique_ptr<InGameTestScreens> screens;
};

} // namespace ingame_test
