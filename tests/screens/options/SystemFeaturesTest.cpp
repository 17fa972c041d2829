// The System page inside the options menu, the features screen and the module screens registry.

#include <gtest/gtest.h>

#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngResModes.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinList.h"
#include "screens/options/Features.h"
#include "screens/options/System.h"
#include "tests/screens/options/OptionsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Three fullscreen modes with two anti-alias entries each, and a windowed mode with three.
const int kModes[3][2] = {{1280, 1024}, {1024, 768}, {800, 600}};

// Stands in for the device's own list of modes and returns false if the list can't be allocated.
// Each fullscreen mode gets anti-alias types 0 and 4, the windowed record 0, 2 and 2.
char FakeModes(EngResModes *m)
{
    // The mode array is filled in below, so it has to be allocated first.
    if (!m->AllocModesList(3))
        return false;
    for (int i = 0; i < 3; i++)
    {
        _EngResMode &mode = m->GetModeArray()[i];
        mode.width = kModes[i][0];
        mode.height = kModes[i][1];
        mode.bits_per_pixel = 32;
        mode.num_aa = 2;
        mode.aa[0] = {0, 0};
        mode.aa[1] = {4, 0};
    }
    _EngResMode *w = m->GetWindowedModeRecord();
    w->width = 1280;
    w->height = 1024;
    w->bits_per_pixel = 32;
    w->num_aa = 3;
    w->aa[0] = {0, 0};
    w->aa[1] = {2, 0};
    // Repeats the entry before it, so that a device set to 2 matches two entries and the test can
    // tell which one the page picks.
    w->aa[2] = {2, 0};
    return true;
}
// Leaves the width, height and depth as passed and reports success, so whatever mode is asked for
// counts as available.
char FakeClosest(EngResModes *, int *, int *, int *)
{
    return true;
}
// Gives the same size and depth as the windowed record filled in by FakeModes; the two must be
// kept alike.
char FakeWindowed(EngResModes *, int *w, int *h, int *bpp)
{
    *w = 1280;
    *h = 1024;
    *bpp = 32;
    return true;
}
int FakeCountW(EngResModes *m)
{
    return m->GetWindowedModeRecord()->num_aa;
}
int FakeCountF(EngResModes *m, int n)
{
    return m->GetModeArray()[n].num_aa;
}
// The label depends only on whether the type is zero: no anti-aliasing gives an empty text. The
// "2x" is fixed and fits because 2 is the one other type in the windowed record.
const char *FakeTextW(EngResModes *m, int e)
{
    return m->GetWindowedModeRecord()->aa[e].type ? "2x" : "";
}
const char *FakeTextF(EngResModes *m, int n, int e)
{
    return m->GetModeArray()[n].aa[e].type ? "4x" : "";
}
void FakeRelease(EngResModes *) {}
// The functions are matched to the table by position, so their order must follow the members of
// the back end's type.
const _EngResModesBackEnd kFakeBackEnd = {FakeModes,  FakeClosest, FakeWindowed, FakeCountW,
                                          FakeCountF, FakeTextW,   FakeTextF,    FakeRelease};

// The System page with the request it would hand to the main window kept for the test.
class RecordingSystemCC : public SystemCC
{
public:
    using SystemCC::SystemCC;
    // Keeps a copy and passes nothing on, so no real window changes its size or mode while the
    // tests run.
    void SendResolutionChange(const _EngWindowResChangeSettings &r) override
    {
        requests.push_back(r);
    }
    std::vector<_EngWindowResChangeSettings> requests;
};
} // namespace

class SystemPageTest : public OptionsSuite
{
protected:
    void SetUp() override
    {
        // The base comes first because it sets up the game and screens used below.
        OptionsSuite::SetUp();
        EngResModesSetBackEnd(&kFakeBackEnd);
        // These are globals shared by the whole test program. OpenSystem and some tests overwrite
        // them, so TearDown puts the saved values back.
        saved_windowed = eng_main_windowed;
        saved_aa = eng_main_anti_alias;
        saved_w = eng_main_screen_width;
        saved_h = eng_main_screen_height;
        saved_bpp = eng_main_screen_bpp;
        system = new RecordingSystemCC(screens);
        // The recording page takes the place of the menu's own system page before anything is
        // opened, so a request made through the menu ends up in its list.
        screens->system_page = system;
        // No entry of kModes is 1100 x 800, so a request with this size can only have come from
        // the settings.
        game->settings.window_width = 1100;
        game->settings.window_height = 800;
        game->settings.window_bits = 32;
        game->settings.window_x = 40;
        game->settings.window_y = 50;
        // The same as entry 1 of kModes, which is why the list stands at position 1 when the page
        // opens windowed.
        game->settings.fullscreen_width = 1024;
        game->settings.fullscreen_height = 768;
        game->settings.fullscreen_bits = 32;
    }
    void TearDown() override
    {
        // The order matters: the screens end while the page still exists, then their pointer to it
        // is cleared, and only then is it deleted. The base goes last because the screens are
        // still used here.
        screens->End(1);
        screens->system_page = nullptr;
        delete system;
        EngResModesSetBackEnd(nullptr);
        eng_main_windowed = saved_windowed;
        eng_main_anti_alias = saved_aa;
        eng_main_screen_width = saved_w;
        eng_main_screen_height = saved_h;
        eng_main_screen_bpp = saved_bpp;
        OptionsSuite::TearDown();
    }
    void OpenSystem(char windowed, int aa)
    {
        // The display globals and the page number are set before Open because the page takes its
        // first state from them; changing them later would not test the opening.
        eng_main_windowed = windowed;
        eng_main_anti_alias = aa;
        game->options.lastOptionsPage = OPTIONS_PAGE_SYSTEM;
        Open();
        mode = MWinChoice::From(Control("Mode"));
        res = MWinList::From(Control("Res"));
        aalist = MWinList::From(Control("Aa"));
        change = Control("Change");
        ASSERT_TRUE(mode && res && aalist && change);
    }

    RecordingSystemCC *system = nullptr;
    // Filled in by OpenSystem and null before it. The controls are only looked up here, never
    // deleted.
    MWinChoice *mode = nullptr;
    MWinList *res = nullptr, *aalist = nullptr;
    MWinButton *change = nullptr;
    char saved_windowed = 0;
    int saved_aa = 0, saved_w = 0, saved_h = 0, saved_bpp = 0;
};

TEST_F(SystemPageTest, OpeningWritesTheSettingsAndShowsTheDisplayAsItIs)
{
    OpenSystem(1, 2);
    EXPECT_EQ(game->Count("save settings"), 1) << "the page writes the display settings as it starts";
    EXPECT_EQ(mode->ChoiceGetSel(), 1);
    EXPECT_EQ(std::string(mode->ChoiceGetString(0)), "Fullscreen");
    EXPECT_EQ(std::string(mode->ChoiceGetString(1)), "Windowed");
    EXPECT_EQ(res->ListGetNum(), 3);
    EXPECT_EQ(res->ListGetPos(), 1) << "the stored fullscreen size 1024 x 768";
    EXPECT_EQ(std::string(res->ListGetStringAtPos(2)), "800 x 600 x 32");
    EXPECT_FALSE(res->IsEnabled()) << "no resolution to pick while windowed is chosen";
    EXPECT_EQ(system->GetAAPos(), 2) << "of two entries matching the device, the last one";
    EXPECT_FALSE(Control("Freq")->IsEnabled());
    EXPECT_FALSE(change->IsEnabled());

    // Nothing changed: Change does nothing.
    system->ChangeCB();
    EXPECT_TRUE(system->requests.empty());
}

TEST_F(SystemPageTest, GoingFullscreenAsksForTheChosenModeAndClosesTheOptions)
{
    OpenSystem(1, 0);
    EXPECT_EQ(system->GetAAPos(), 0);
    // Entry 0 is Fullscreen and entry 1 Windowed, the reverse of the windowed flag's usual reading
    // as a plain yes or no list.
    mode->ChoiceSetSel(0, 1);
    EXPECT_TRUE(res->IsEnabled());
    EXPECT_TRUE(change->IsEnabled());
    // Position 2 is 800 x 600, and anti-alias entry 1 of a fullscreen mode has type 4; both come
    // back in the request below.
    res->ListSetPos(2, 1);
    aalist->ListSetPos(1, 1);
    system->ButtonsCallback(change, nullptr);
    ASSERT_EQ(system->requests.size(), 1u);
    const _EngWindowResChangeSettings &r = system->requests[0];
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.windowed, 0);
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_EQ(r.bits_per_pixel, 32);
    EXPECT_EQ(r.anti_alias, 4);
    // The stored window position goes along even with a fullscreen request.
    EXPECT_EQ(r.x, 40);
    EXPECT_EQ(r.y, 50);
    EXPECT_EQ(game->Count("leave screen"), 1);
    EXPECT_EQ(system->GetModeList(), nullptr) << "the mode list goes with the page";
}

TEST_F(SystemPageTest, TheAntiAliasListOpenedAndSteppedKeepsOpenUntilAnEntryIsTaken)
{
    // As the mouse wheel or a player's pointer picks an entry: the list opens, its cursor moves
    // (reported at each step) and the entry under it is taken as it closes.
    OpenSystem(1, 0);
    mode->ChoiceSetSel(0, 1);
    aalist->ListOpen();
    // Moves from entry 0 to entry 1, which becomes the choice only when ListClose takes it below.
    aalist->ListMoveCursor(1);
    EXPECT_TRUE(aalist->ListIsOpen()) << "moving over the open list must not close it";
    EXPECT_EQ(system->GetAAPos(), 0) << "the cursor over an entry is no choice yet";
    aalist->ListClose(1, 1);
    EXPECT_EQ(system->GetAAPos(), 1);
    EXPECT_EQ(aalist->ListGetPos(), 1);
    system->ButtonsCallback(change, nullptr);
    ASSERT_EQ(system->requests.size(), 1u);
    EXPECT_EQ(system->requests[0].anti_alias, 4);
}

TEST_F(SystemPageTest, GoingWindowedAsksForTheStoredWindowSizeNotTheListsMode)
{
    // The running mode is entry 0 of the list while the stored fullscreen size is entry 1, so
    // position 0 shows that the running mode wins when the game is already fullscreen.
    eng_main_screen_width = 1280;
    eng_main_screen_height = 1024;
    eng_main_screen_bpp = 32;
    OpenSystem(0, 0);
    EXPECT_EQ(res->ListGetPos(), 0) << "the current fullscreen mode";
    mode->ChoiceSetSel(1, 1);
    EXPECT_FALSE(res->IsEnabled());
    system->ButtonsCallback(change, nullptr);
    ASSERT_EQ(system->requests.size(), 1u);
    EXPECT_EQ(system->requests[0].windowed, 1);
    EXPECT_EQ(system->requests[0].width, 1100);
    EXPECT_EQ(system->requests[0].height, 800);
}

TEST_F(SystemPageTest, AResolutionPickedWhileWindowedAndModeBackIsNoChange)
{
    OpenSystem(1, 0);
    mode->ChoiceSetSel(0, 1);
    // Differs from the stored size at entry 1, yet it stops counting once the mode is windowed
    // again, because the page then matches the display as it is.
    res->ListSetPos(0, 1);
    EXPECT_TRUE(change->IsEnabled());
    mode->ChoiceSetSel(1, 1);
    EXPECT_FALSE(change->IsEnabled());
}

TEST_F(SystemPageTest, WithoutModesThePageReportsAndKeepsItsLayout)
{
    EngResModesSetBackEnd(nullptr);
    const _EngDeviceType saved = eng_main_device_type;
    // With no fake back end and no device type there is nowhere to get modes from. The type is put
    // back right after opening, before the checks.
    eng_main_device_type = ENG_DEVICE_TYPE_NONE;
    LogCapture capture;
    // The capture has to exist by now to catch the note. OpenSystem also asserts that all four
    // controls are there, which is the check that the layout is kept.
    OpenSystem(1, 0);
    eng_main_device_type = saved;
    EXPECT_TRUE(LogHas("No modes."));
    EXPECT_EQ(system->GetModeList(), nullptr);
}

// --- The features screen ---

class FeaturesTest : public OptionsSuite
{
protected:
    // Tests that need entries add them before calling this, so that the screen starts with its
    // list filled.
    void OpenFeatures()
    {
        features = screens->modules->GetFeatures();
        ASSERT_TRUE(screens->SetCurrentScreen(FeaturesCC::SCREEN_ID));
        screens->Start(1);
    }
    void TearDown() override
    {
        screens->End(1);
        OptionsSuite::TearDown();
    }
    // An empty caption also leaves the address empty, which makes an entry without an action; its
    // button is expected to be hidden.
    static _FeatureInfo Feature(const char *title, const char *caption)
    {
        _FeatureInfo f;
        f.title = title;
        f.heading = std::string(title) + " heading";
        f.action_caption = caption;
        f.action_address = caption[0] ? "https://example.org/feature" : "";
        return f;
    }
    // A missing button and a button without text both read as "", so the checks can compare
    // strings without testing for null.
    static std::string Text(MWinButton *b) { return b && b->GetTextP() ? b->GetTextP() : ""; }
    FeaturesCC *features = nullptr;
};

TEST_F(FeaturesTest, AnEmptyListShowsNothingButTheWayBack)
{
    OpenFeatures();
    EXPECT_EQ(Text(features->m_Title), "");
    EXPECT_EQ(Text(features->m_Heading), "");
    EXPECT_FALSE(features->m_Prev->IsShown());
    EXPECT_FALSE(features->m_Next->IsShown());
    EXPECT_FALSE(features->m_Action->IsShown());
    EXPECT_TRUE(screens->modules->CreateGraphics()) << "no picture to load";
}

TEST_F(FeaturesTest, OneEntryHasNoArrowsAndItsActionSitsWhereThePreviousArrowWas)
{
    // Fetched here as well because the entry is added before OpenFeatures sets the pointer.
    features = screens->modules->GetFeatures();
    features->AddFeature(Feature("Boards", "Try it"));
    OpenFeatures();
    EXPECT_EQ(Text(features->m_Title), "Boards");
    EXPECT_TRUE(features->m_Action->IsShown());
    EXPECT_FALSE(features->m_Prev->IsShown());
    EXPECT_FLOAT_EQ(Area(features->m_Action).x, 75);
}

TEST_F(FeaturesTest, TheArrowsWrapAroundAndDoneEmptiesTheList)
{
    features = screens->modules->GetFeatures();
    features->AddFeature(Feature("One", ""));
    features->AddFeature(Feature("Two", "Go"));
    features->AddFeature(Feature("Three", ""));
    OpenFeatures();
    EXPECT_TRUE(features->m_Prev->IsShown());
    features->ButtonsCallback(features->m_Prev, nullptr);
    EXPECT_EQ(features->GetCurrentIndex(), 2) << "back from the first is the last";
    EXPECT_EQ(Text(features->m_Title), "Three");
    features->ButtonsCallback(features->m_Next, nullptr);
    EXPECT_EQ(features->GetCurrentIndex(), 0) << "on from the last is the first";
    // Moves from index 0 to index 1, "Two", the only entry of the three with a caption, so its
    // action button appears.
    features->ButtonsCallback(features->m_Next, nullptr);
    EXPECT_TRUE(features->m_Action->IsShown());
    features->ButtonsCallback(features->m_Done, nullptr);
    EXPECT_EQ(features->GetNumFeatures(), 0);
    // With the list empty there is no current entry, and the index is -1 rather than 0.
    EXPECT_EQ(features->GetCurrentIndex(), -1);
}

// --- The registry ---

TEST_F(OptionsSuite, TheModuleScreensRegisterSevenIdsAndASecondRegistrationFailsForEach)
{
    ModulesScreens *m = screens->modules;
    EXPECT_NE(m->GetCamerasCC(), nullptr);
    EXPECT_NE(m->GetSetsEditCC(), nullptr);
    EXPECT_NE(m->GetLightsCC(), nullptr);
    EXPECT_NE(m->GetSetsCC(), nullptr);
    LogCapture capture;
    // The suite has already registered the screens, so every id is refused. The loop below finds a
    // note for each of the seven, so registration does not stop at the first refusal.
    EXPECT_FALSE(m->RegisterScreens());
    for (const char *id : {"mCAM", "mSED", "mSYS", "mLIG", "mSET", "mLOG", "mFET"})
        EXPECT_TRUE(LogHas("already exists", id)) << id;
    // Clearing pointers of screens never shown reports nothing.
    DebugClearLogs(0);
    // The count is taken just before the call, so a message of any kind from it would show.
    const int before = DebugGetNumMessages();
    m->ClearButtonPointers();
    EXPECT_EQ(DebugGetNumMessages(), before);
}
