#pragma once
// The world of the extras' screen tests: a game behind KivGame that logs what the screens ask of
// it, a registry holding a small main menu of the tests (1), the About screen (2), the friends
// screens (14, 15), the developer layout screens (26, 32), the adverts (30) and recommend (31)
// screens, and a toolkit on the test device with the program's skin, a "Main" font and the
// English texts.

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinFonts.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "screens/extras/About.h"
#include "screens/extras/ExtrasLayout.h"
#include "screens/extras/Friends.h"
#include "screens/extras/GameAdsCC.h"
#include "screens/extras/Recommend.h"
#include "screens/extras/Layouts.h"
#include "screens/main/KivMWin.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/FakeKivGame.h"
#include "tests/support/TestFolders.h"
#include "tools/datagen/DgJobs.h"

class ExtrasTestGame : public FakeKivGame
{
public:
    ExtrasTestGame()
    {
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
    double GetTimeNow() override { return now; }

    MWin *mwin = nullptr;
    _UserOptions options;
    _UserInfo info;
    int state = 2;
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
    void ClearButtonPointers() override {}
    void StartingCB(void *) override { starts++; }
    int starts = 0;
};

class ExtrasTestScreens : public MWinScreens
{
public:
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
        return AddScreen(1, main) && AddScreen(2, about) && AddScreen(14, friends) && AddScreen(15, friends_list) &&
               AddScreen(26, layouts) && AddScreen(32, designer) && AddScreen(30, ads) && AddScreen(31, recommend);
    }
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

class ExtrasSuite : public images_test::DeviceSuite
{
protected:
    void SetUp() override
    {
        DeviceSuite::SetUp();
        ASSERT_TRUE(eng_main_program && eng_main_window) << "no main window";
        const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
        ASSERT_TRUE(EngLanguagesInit((root + "Texts").c_str(), nullptr, true) &&
                    EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()) && EngLanguagesInitFinished());
        DgContext ctx;
        ctx.out = work.File("Data");
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        std::vector<DgJob> jobs;
        DgAddSkinJobs(jobs);
        ExtraJobs(jobs);
        for (DgJob &j : jobs)
            ASSERT_TRUE(j.run(ctx)) << j.name;
        std::error_code ec;
        previous = std::filesystem::current_path(ec);
        std::filesystem::current_path(work.Path());

        game = std::make_unique<ExtrasTestGame>();
        mwin = new MWin(game.get());
        game->mwin = mwin;
        KivMWinSetupTexturesAndTexButs(mwin);
        KivMWinSetupControlMetrics(mwin);
        _MWinFontDescription font = {};
        font.file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        font.size = 32;
        font.min_char = 32;
        font.max_char = 126;
        font.x_scale = font.y_scale = 0.32f;
        font.reversed_order = 1;
        mwin->GetFonts()->AddFontFile("Main", &font);
        screens = MakeScreens(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
    }
    virtual void ExtraJobs(std::vector<DgJob> &) {}
    virtual ExtrasTestScreens *MakeScreens(MWin *m) { return new ExtrasTestScreens(m); }
    void TearDown() override
    {
        delete screens;
        screens = nullptr;
        delete mwin;
        mwin = nullptr;
        game.reset();
        std::error_code ec;
        std::filesystem::current_path(previous, ec);
        EngLanguagesFreeAll();
    }
    // Starts the screens on the main menu of the tests.
    void StartOnMain()
    {
        ASSERT_TRUE(screens->SetCurrentScreen(1));
        screens->Start(1);
        ASSERT_TRUE(screens->IsOn());
    }
    // One frame of the toolkit.
    void Frame()
    {
        mwin->Tick();
        mwin->RenderMain();
    }

    TempFolder work{"corvella-extras-work"};
    std::filesystem::path previous;
    std::unique_ptr<ExtrasTestGame> game;
    MWin *mwin = nullptr;
    ExtrasTestScreens *screens = nullptr;
};
