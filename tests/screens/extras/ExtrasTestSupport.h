/*
 * Builds the small world in which the extras' screens run under test. ExtrasSuite makes an
 * ExtrasTestScreens on the toolkit window of ScreenSuite, and that registry creates, registers and
 * owns one controller for each screen. The screens ask their questions of ExtrasTestGame, which
 * answers from plain fields that a test can set and logs the request to leave a screen.
 * TestMainMenu gives the screens a place to start from and return to. A test calls StartOnMain
 * before it uses GotoScreen, or sets a current screen and calls Start itself.
 */
#pragma once
// The world of the extras' screen tests: a game behind the screens' hosts that logs what the screens ask of
// it, a registry holding a small main menu of the tests (1), the About screen (2), the friends
// screens (14, 15), the developer layout screens (26, 32), the adverts (30) and recommend (31)
// screens, on the shared screen-test world (tests/support/ScreenSuite.h).

#include <cstring>
#include <string>
#include <vector>

#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "screens/extras/About.h"
#include "screens/extras/ExtrasLayout.h"
#include "screens/extras/Friends.h"
#include "screens/extras/GameAdsCC.h"
#include "screens/extras/Recommend.h"
#include "screens/extras/Layouts.h"
#include "tests/support/FakeHosts.h"
#include "tests/support/ScreenSuite.h"

class ExtrasTestGame : public FakeScreenHosts
{
public:
    ExtrasTestGame()
    {
        // Both records are handed out by pointer and have no initialisers here, so they are zeroed
        // to give each test the same starting values.
        memset(&options, 0, sizeof(options));
        memset(&info, 0, sizeof(info));
    }
    MWin *GetMWin() override { return mwin; }
    _UserOptions *GetUserOptions() override { return &options; }
    _UserInfo *GetUserInfo() override { return &info; }
    int GetGameState() override { return state; }
    void LeaveScreen() override { log.push_back("leave screen"); }
    const char *GetMainProgramName() override { return "Corvella Solitaire"; }
    float GetGameVersion() override { return 6.72f; }
    // The clock stands still at 1 unless something writes the field, so time seen through this
    // host does not pass by itself.
    double GetTimeNow() override { return now; }

    MWin *mwin = nullptr;
    _UserOptions options;
    _UserInfo info;
    // Tests of the behaviour during play overwrite this before they start the screens.
    int state = GAME_STATE_MAIN_MENU;
    double now = 1;
    std::vector<std::string> log;
};

// The main menu of the tests: one empty window; it counts its starts.
class TestMainMenu final : public MWinCollectionController
{
public:
    explicit TestMainMenu(MWinScreens *screens) { OptionsSetScreensVar(this, screens, "TestMainMenu"); }
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, mwin->GetDesktop(), "Main"); }
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        const _OptionsWindowDef def = {0, 0, 640, 480, 0, 0, "", nullptr, MWIN_TEXBUT_NONE, MWIN_TEXBUT_NONE,
                                      "Main", {1, 1, 1, 1}, 1, 1, MWIN_ALIGN_LEFT};
        return OptionsAddWindow(collection, this, def, "TestMainMenu") != nullptr;
    }
    // This controller keeps no pointers to buttons, so there is nothing to clear.
    void ClearButtonPointers() override {}
    // Counts each start, including those where another screen only passes through the main menu.
    void StartingCB(void *) override { starts++; }
    int starts = 0;
};

class ExtrasTestScreens : public MWinScreens
{
public:
    // The controllers are only created here; they join the registry later, when SetupAllScreens
    // runs the hook below.
    explicit ExtrasTestScreens(MWin *mwin) : MWinScreens(mwin, 0)
    {
        main = new TestMainMenu(this);
        about = new AboutCC(this);
        friends = new FriendsCC(this);
        friends_list = new FriendsListCC(this);
        layouts = new LayoutsCC(this);
        designer = new DesignerCC(this);
        ads = new GameAdsCC(this);
        recommend = new RecommendCC(this);
    }
    ~ExtrasTestScreens() override
    {
        // The screens are taken out of the registry first, so that it does not hold pointers to
        // controllers that are already deleted.
        RemoveAllScreens();
        delete recommend;
        delete ads;
        delete designer;
        delete layouts;
        delete friends_list;
        delete friends;
        delete about;
        delete main;
    }
    bool SetupAllScreensHook() override
    {
        // The chain stops at the first screen that cannot be added and returns false, which fails
        // SetUp of the suite.
        return AddScreen(KIV_SCREEN_MAIN, main) && AddScreen(KIV_SCREEN_ABOUT, about) &&
               AddScreen(KIV_SCREEN_FRIENDS, friends) && AddScreen(KIV_SCREEN_FRIENDS_LIST, friends_list) &&
               AddScreen(KIV_SCREEN_LAYOUTS, layouts) && AddScreen(KIV_SCREEN_DESIGNER, designer) &&
               AddScreen(KIV_SCREEN_GAME_ADS, ads) && AddScreen(KIV_SCREEN_RECOMMEND, recommend);
    }
    // Empties the whole desktop, so nothing of the screen being left lies beside the next one.
    void PreChangeHook() override { GetMWin()->GetDesktop()->RemoveAllCollections(); }

    TestMainMenu *main;
    AboutCC *about;
    FriendsCC *friends;
    FriendsListCC *friends_list;
    LayoutsCC *layouts;
    DesignerCC *designer;
    GameAdsCC *ads;
    RecommendCC *recommend;
};

class ExtrasSuite : public screen_test::ScreenSuite<ExtrasTestGame>
{
protected:
    ExtrasSuite() : ScreenSuite("corvella-extras-work") {}
    void SetUp() override
    {
        // A fatal failure inside a called function only ends that function; the macro makes this
        // one stop too, before it uses a toolkit that may not be there.
        ASSERT_NO_FATAL_FAILURE(ScreenSuite::SetUp());
        // Called from SetUp and not from the constructor, so an override of MakeScreens in a
        // derived fixture takes effect.
        screens = MakeScreens(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
    }
    void DataJobs(std::vector<DgJob> &jobs) override { ExtraJobs(jobs); }
    // Empty by default; a fixture that needs more pictures overrides it and appends its jobs.
    virtual void ExtraJobs(std::vector<DgJob> &) {}
    virtual ExtrasTestScreens *MakeScreens(MWin *m) { return new ExtrasTestScreens(m); }
    void TearDown() override
    {
        // The screens are built on mwin, so they go before the base class tears down. GoogleTest
        // runs this even after a failed SetUp, when the pointer may still be null, and deleting
        // null does nothing.
        delete screens;
        screens = nullptr;
        ScreenSuite::TearDown();
    }
    // Starts the screens on the main menu of the tests.
    void StartOnMain()
    {
        // A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(screens->SetCurrentScreen(KIV_SCREEN_MAIN));
        screens->Start(1);
        ASSERT_TRUE(screens->IsOn());
    }
    // One frame of the toolkit.
    void Frame()
    {
        mwin->Tick();
        mwin->RenderMain();
    }

    ExtrasTestScreens *screens = nullptr;
};
