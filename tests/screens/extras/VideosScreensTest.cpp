// The recordings list, the recordings screen and the video player screen on the real toolkit:
// the folder scan and its names, the hidden maintenance buttons, the type choice and its option
// byte, watching (with and without a selection, and a recording that cannot be played), and the
// player's bar: its start state, speed and loop, the fade and Back.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mwin/MWin.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinTabPanel.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/extras/Videos.h"
#include "screens/extras/VideosList.h"
#include "screens/extras/VideosPlayback.h"
#include "screens/extras/VideosPlayer.h"
#include "tests/support/FakeGame.h"
#include "tests/support/FakeHosts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenSuite.h"
#include "tests/support/TestFolders.h"

namespace
{
// The recorded-game player as the screens drive it: it records what it is asked.
class FakePlayback : public VideoPlayback
{
public:
    // The pointer refers to the folder member, so the next call replaces the text it points to.
    // Type 0 is tutorials, 1 is samples, and other values give the user folder.
    const char *GetRecordingsFolder(int dirType, char) override
    {
        folder = root + (dirType == 0 ? "/tutorials" : dirType == 1 ? "/samples" : "/user");
        return folder.c_str();
    }
    bool WatchVideo(const _VideoFileInfo *info, VideoPlaybackStartCB cb, void *data) override
    {
        // Noted before the playable check, so a refused recording counts as an attempt too; the
        // test of the unplayable recording relies on that.
        watched.push_back(info->filename);
        if (!playable)
            return false;
        // The start callback runs inside the call, before it returns true, so the screen has
        // already reacted when Press comes back.
        if (cb)
            cb(data);
        return true;
    }
    void SetViewportFromButton(MWinButton *t, MWinButton *v, float ix, float iy) override
    {
        title = t;
        view = v;
        // The sum lets a test check both insets with one number. The initial -1 shows that the
        // call has not been made.
        insets = ix + iy;
    }
    bool TogglePause() override
    {
        paused = !paused;
        return true;
    }
    bool IsPaused() const override { return paused; }
    void SetLoop(bool on) override { loop = on; }
    bool GetLoop() const override { return loop; }
    int GetSpeed() const override { return speed; }
    int GetMaxSpeed() const override { return 4; }
    int ChangeSpeed(signed char step) override
    {
        // Held between 1 and 4, the same top value GetMaxSpeed reports, so a step past either end
        // leaves the speed as it is.
        speed = std::max(1, std::min(4, speed + step));
        return speed;
    }
    void RestartPlayback() override
    {
        restarts++;
        // A restart also ends a pause.
        paused = false;
    }

    std::string root, folder;
    std::vector<std::string> watched;
    bool playable = true, paused = false, loop = false;
    int speed = 2, restarts = 0;
    float insets = -1;
    MWinButton *title = nullptr, *view = nullptr;
};

class VideosGame : public FakeScreenHosts
{
public:
    // The list receives the hosts while this object is still being built. The options are declared
    // after it and filled in the body, so they are not ready during the list's construction.
    VideosGame() : videos(Hosts())
    {
        UserOptionsSetFieldDefaults(&options);
        world.MakeEngine("KLON");
    }
    GenClass *GetGenClass() override { return world.gen.get(); }
    MWin *GetMWin() override { return mwin; }
    _UserOptions *GetUserOptions() override { return &options; }
    VideoPlayback *GetVideoPlayback() override { return &playback; }
    Videos *GetVideosList() override { return &videos; }
    bool MenuReturnToMainMenu(int reason) override
    {
        returns.push_back(reason);
        return true;
    }

    FakeGame world;
    FakePlayback playback;
    Videos videos;
    _UserOptions options;
    MWin *mwin = nullptr;
    std::vector<int> returns;
};

class VideosTestScreens : public MWinScreens
{
public:
    explicit VideosTestScreens(MWin *mwin) : MWinScreens(mwin, 0)
    {
        videos = new VideosCC(this);
        player = new PlayerCC(this);
    }
    ~VideosTestScreens() override
    {
        // The registry holds pointers to both controllers, so the screens are removed before the
        // controllers are deleted. The base destructor runs after this body and would otherwise
        // still have them registered.
        RemoveAllScreens();
        delete player;
        delete videos;
    }
    bool SetupAllScreensHook() override
    {
        return AddScreen(KIV_SCREEN_VIDEOS, videos) && AddScreen(KIV_SCREEN_PLAYER, player);
    }
    // Empties the desktop before a screen change, so that the old screen's collection does not
    // stay beside the new one.
    void PreChangeHook() override { GetMWin()->GetDesktop()->RemoveAllCollections(); }
    VideosCC *videos;
    PlayerCC *player;
};

// Makes the missing parent folders and writes the given number of 'x' bytes. The content is no
// real recording; these tests depend on the name, the extension and the size.
void WriteFile(const std::string &path, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

class VideosSuite : public screen_test::ScreenSuite<VideosGame>
{
protected:
    VideosSuite() : ScreenSuite("corvella-videos-work") {}
    void SetUp() override
    {
        // The base sets up the toolkit that the screens are built on. A fatal failure there must
        // end this function too, or the screens would be made on an unfinished toolkit.
        ASSERT_NO_FATAL_FAILURE(ScreenSuite::SetUp());
        screens = new VideosTestScreens(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
    }
    // The recordings are looked for under the working folder.
    std::unique_ptr<VideosGame> MakeGame() override
    {
        auto g = std::make_unique<VideosGame>();
        // The root is set before the game is handed to the suite, so the first folder scan already
        // looks in the test's own folder.
        g->playback.root = work.File("rec");
        return g;
    }
    void TearDown() override
    {
        // The screens were built on the suite's toolkit, so they go before the base takes that
        // down.
        delete screens;
        screens = nullptr;
        ScreenSuite::TearDown();
    }
    // Selects the screen and starts it. A failed assertion leaves this helper but not the test
    // that called it.
    void Open(unsigned id)
    {
        ASSERT_TRUE(screens->SetCurrentScreen(id));
        screens->Start(1);
        ASSERT_TRUE(screens->IsOn());
    }
    // Calls the current screen's controller directly, without mouse input. The control's own state
    // does not change by this, so tests set a choice, checkbox or row first and then press it to
    // deliver the callback.
    void Press(MWinButton *b)
    {
        ASSERT_NE(nullptr, b);
        _MWinButtonCallbackInfo info{};
        strcpy(info.button_id, b->GetID());
        info.button = b;
        MWinCollectionController *c = screens->GetCurrentScreen() == KIV_SCREEN_PLAYER
                                          ? static_cast<MWinCollectionController *>(screens->player)
                                          : static_cast<MWinCollectionController *>(screens->videos);
        c->ButtonsCallback(b, &info);
    }
    void Move(float x, float y)
    {
        // The input event carries the bits of the floats in its int arguments, so they are copied
        // and not converted: 20.0f travels as 0x41A00000, where a cast would pass 20.
        int a, b;
        memcpy(&a, &x, sizeof(a));
        memcpy(&b, &y, sizeof(b));
        mwin->HandleInputEvent(ENG_INPUT_MOUSE_MOVE, a, b);
    }
    // Moves the engine's clock by hand and ticks the player screen, so seconds of fading pass
    // without waiting: 60 frames at the default step are one second.
    void Frames(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; i++)
        {
            eng_main_frame_period = dt;
            eng_main_current_time += dt;
            screens->player->TickCB();
        }
    }
    std::string Tutorials() { return work.File("rec/tutorials"); }
    std::string Samples() { return work.File("rec/samples"); }

    VideosTestScreens *screens = nullptr;
};

TEST_F(VideosSuite, TheListTakesRecordingsByTheirGameNamesAndSortsThemByDisplayName)
{
    // Five files, three entries: NoSuchGame matches no game and Clock.txt has the wrong extension.
    WriteFile(Samples() + "/KlondikeEasier.rec", 3000);
    WriteFile(Samples() + "/Spider-2 Suits.rec", 100);
    WriteFile(Samples() + "/Clock.rec", 5000);
    WriteFile(Samples() + "/NoSuchGame.rec", 10);
    WriteFile(Samples() + "/Clock.txt", 10);
    Videos &videos = game->videos;
    ASSERT_TRUE(videos.UpdateList(1));
    ASSERT_EQ(3, videos.GetNumEntries());
    std::vector<std::string> files, codes;
    for (int i = 0; i < 3; i++)
    {
        const _VideoFileInfo *info = videos.GetVideoInfo(i);
        files.push_back(info->filename);
        codes.push_back(info->gameCode);
        EXPECT_EQ(1, info->dirType);
        if (i > 0)
        {
            // Neighbours are compared by strcmp, so the order is by bytes, and equal display names
            // are allowed.
            EXPECT_LE(strcmp(videos.GetVideoInfo(i - 1)->displayName, info->displayName), 0);
        }
    }
    // Entries are looked up by file name because their positions depend on the display names. A
    // missing name gives index 3, which the assertion stops before it is used on codes.
    const int klondike = std::find(files.begin(), files.end(), "KlondikeEasier") - files.begin();
    ASSERT_LT(klondike, 3);
    GenClass *g = game->world.gen.get();
    // KlondikeEasier must resolve to the same game as the file name Klondike2, so a recording's
    // name can differ from its game's usual one.
    EXPECT_EQ(g->GetFullListGameCodeFromNum(g->GamesGetFullListGameNumFromFilenameCaseInsensitive("Klondike2")),
              codes[(size_t)klondike]);
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), "Spider-2 Suits"));
    const int clock = std::find(files.begin(), files.end(), "Clock") - files.begin();
    // 5000 bytes are 4.88 units of 1024, cut down to 4; dividing by 1000 would have given 5.
    EXPECT_EQ(4, videos.GetVideoInfo(clock)->sizeKB);
    EXPECT_EQ(nullptr, videos.GetVideoInfo(3));
    // A failed scan also drops the entries of the scan before it, so samples are not left showing
    // under another type.
    EXPECT_FALSE(videos.UpdateList(0)); // no tutorials folder
    EXPECT_EQ(0, videos.GetNumEntries());
}

TEST_F(VideosSuite, TheScreenHidesTheMaintenanceButtonsAndKeepsTheTypeInTheOptions)
{
    WriteFile(Tutorials() + "/Clock.rec", 10);
    // 5 is no type the screen offers. Opening must turn it into 0, the tutorials, and mark the
    // videos as seen; both values are set first because the screen reads them while it opens.
    game->options.videosType = 5;
    game->options.videosSeen = 0;
    Open(19);
    VideosCC *v = screens->videos;
    EXPECT_EQ(1, game->options.videosSeen);
    EXPECT_EQ(0, game->options.videosType);
    // The hidden buttons must still exist: the null check comes first, so a button that was not
    // created fails here and does not pass as hidden.
    for (MWinButton *b : {v->m_Delete, v->m_Rename, v->m_Test, v->m_TestAll, v->m_MakeTut, v->m_MakeSample})
    {
        ASSERT_NE(nullptr, b);
        EXPECT_FALSE(b->IsShown()) << b->GetID();
    }
    for (MWinButton *b : {v->m_Videos, v->m_View, v->m_Type, v->m_Info})
        EXPECT_TRUE(b && b->IsShown());
    // The window starts 30 below the top: every control sits 30 lower on the screen.
    _Dimension area{}, screen{};
    v->m_View->GetArea(&area);
    v->m_View->GetScreenArea(&screen);
    EXPECT_FLOAT_EQ(60, area.y);
    // GetArea gives 60 within the window, so the window's offset alone puts the button at 90. The
    // tolerance accepts 59.5 to 120.5, which leaves room for the title bar.
    EXPECT_NEAR(area.y + 30, screen.y, 30.5); // below the title bar as well
    EXPECT_EQ(2, MWinChoice::From(v->m_Type)->ChoiceGetNum());
    EXPECT_EQ(1, MWinTabPanel::From(v->m_Videos)->GetNumRows());

    // Samples: the info line goes; back to tutorials it comes again, and a selection hides it.
    WriteFile(Samples() + "/Klondike.rec", 10);
    // These files appear after the screen opened, so finding two rows below shows that changing
    // the type scans the folder again.
    WriteFile(Samples() + "/Yukon.rec", 10);
    MWinChoice::From(v->m_Type)->ChoiceSetSel(1, 1);
    Press(v->m_Type);
    EXPECT_EQ(1, game->options.videosType);
    EXPECT_FALSE(v->m_Info->IsShown());
    EXPECT_EQ(2, MWinTabPanel::From(v->m_Videos)->GetNumRows());
    MWinChoice::From(v->m_Type)->ChoiceSetSel(0, 1);
    Press(v->m_Type);
    EXPECT_TRUE(v->m_Info->IsShown());
    // Selecting the row changes the panel; the press then tells the screen, which hides the info
    // line.
    MWinTabPanel::From(v->m_Videos)->SelectRow(0, 1, 0, 1);
    Press(v->m_Videos);
    EXPECT_FALSE(v->m_Info->IsShown());
}

TEST_F(VideosSuite, WatchPlaysTheSelectedOrOnlyRecordingAndABadOneGivesAMessage)
{
    WriteFile(Samples() + "/Klondike.rec", 10);
    // Set before opening, so the screen starts on the samples with their single entry.
    game->options.videosType = 1;
    Open(19);
    VideosCC *v = screens->videos;
    // The only entry is watched without a selection; the player screen follows.
    Press(v->m_View);
    ASSERT_EQ(1u, game->playback.watched.size());
    EXPECT_EQ("Klondike", game->playback.watched[0]);
    EXPECT_EQ(KIV_SCREEN_PLAYER, screens->GetCurrentScreen());
    // Moving on to the player empties the list, so its entries must not be relied on after a
    // recording has started.
    EXPECT_EQ(0, game->videos.GetNumEntries());

    // Two entries and none selected: a message, nothing watched.
    WriteFile(Samples() + "/Yukon.rec", 10);
    // Coming back fills the list again, now with two recordings, so there is no longer a single
    // entry to fall back on.
    screens->GotoScreen(KIV_SCREEN_VIDEOS, nullptr);
    Press(v->m_View);
    EXPECT_EQ(1u, game->playback.watched.size());
    EXPECT_TRUE(LogHas("Popup shown: [Select a video first.]"));
    // Closed here so that the later IsPopupOn check can be met by a new message and not by this
    // one.
    mwin->ClosePopupIfOn();

    // A recording that cannot be played: the screen stays with "Could not load video".
    game->playback.playable = false;
    MWinTabPanel::From(v->m_Videos)->SelectRow(1, 1, 0, 1);
    Press(v->m_Videos);
    Press(v->m_View);
    // The count rises to 2 although playback was refused: the screen did ask for the selected
    // recording and then stayed where it was.
    EXPECT_EQ(2u, game->playback.watched.size());
    EXPECT_EQ(KIV_SCREEN_VIDEOS, screens->GetCurrentScreen());
    EXPECT_TRUE(mwin->IsPopupOn());
    EXPECT_TRUE(LogHas("Popup shown: [Could not load video]"));
}

TEST_F(VideosSuite, ThePlayerStartsWithItsBarShownAndTheSecondRowHidden)
{
    // Set before opening and different from the fake's defaults of 2 and false, so the bar can
    // match them only by reading the playback. Speed 1 is the lowest, hence the disabled Slower
    // button.
    game->playback.speed = 1;
    game->playback.loop = true;
    Open(20);
    PlayerCC *p = screens->player;
    EXPECT_FLOAT_EQ(0.75f, p->GetControlsAlpha());
    EXPECT_TRUE(p->m_Play->IsLanguageTokenOn());
    EXPECT_FALSE(p->m_ViewArea->IsShown());
    // Follows the window's button list from the second row's background to its end, so a button
    // added after that row would have to be hidden as well.
    for (MWinButton *b = p->m_Controls2Bg; b; b = b->GetNext())
        EXPECT_FALSE(b->IsShown()) << b->GetID();
    EXPECT_EQ(p->m_Title, game->playback.title);
    EXPECT_EQ(p->m_ViewArea, game->playback.view);
    EXPECT_FLOAT_EQ(0, game->playback.insets);
    EXPECT_TRUE(MWinCheckbox::From(p->m_Loop)->CheckboxGet());
    EXPECT_FALSE(p->m_Slower->IsEnabled());
    EXPECT_TRUE(p->m_Faster->IsEnabled());
    // Three steps take the speed from 1 to 4, the maximum, where Faster switches off and Slower is
    // available.
    for (int i = 0; i < 3; i++)
        Press(p->m_Faster);
    EXPECT_EQ(4, game->playback.speed);
    EXPECT_FALSE(p->m_Faster->IsEnabled());
    EXPECT_TRUE(p->m_Slower->IsEnabled());

    Press(p->m_Play);
    EXPECT_TRUE(game->playback.paused);
    EXPECT_TRUE(p->m_Play->IsLanguageTokenOn());
    Press(p->m_Restart);
    EXPECT_EQ(1, game->playback.restarts);
    EXPECT_TRUE(p->m_Play->IsLanguageTokenOn());

    // The box is cleared first because the press only delivers the callback, which passes the
    // box's state on to the playback.
    MWinCheckbox::From(p->m_Loop)->CheckboxSet(0, 0);
    Press(p->m_Loop);
    EXPECT_FALSE(game->playback.loop);
    Press(p->m_Done);
    ASSERT_EQ(1u, game->returns.size());
    // Back asks for the main menu once, with 6 as the reason.
    EXPECT_EQ(6, game->returns[0]);
}

TEST_F(VideosSuite, TheBarFadesSixSecondsAfterTheMouseStoppedUnlessItRestsOnTheBar)
{
    Open(20);
    PlayerCC *p = screens->player;
    Move(20, 200);
    // One frame lets the screen take in the movement before the start time is noted, so the idle
    // time is counted from there.
    Frames(1);
    const double start = eng_main_current_time;
    Frames(5 * 60);
    EXPECT_FLOAT_EQ(0.75f, p->GetControlsAlpha());
    // 300 and 70 frames make about 6.17 seconds: just past the limit, so the fade has begun.
    Frames(70);
    EXPECT_GT(eng_main_current_time - start, 6.0);
    EXPECT_LT(p->GetControlsAlpha(), 0.75f);
    // Three more seconds are enough for the fade to reach zero.
    Frames(3 * 60);
    EXPECT_FLOAT_EQ(0, p->GetControlsAlpha());
    // A movement brings it back within half a second.
    Move(30, 200);
    Frames(30);
    EXPECT_FLOAT_EQ(0.75f, p->GetControlsAlpha());
    // Resting on the bar's background keeps it.
    const _Dimension *bar = p->m_ControlsBg->GetScreenAreaP();
    // Five units inside the corner of the bar's background, taken from its screen area because
    // mouse positions are in screen coordinates.
    Move(bar->x + 5, bar->y + 5);
    // Ten seconds is longer than the roughly 9.2 after which the bar was fully gone above, so an
    // unchanged alpha shows that resting there holds the fade off.
    Frames(10 * 60);
    EXPECT_FLOAT_EQ(0.75f, p->GetControlsAlpha());
}
} // namespace
