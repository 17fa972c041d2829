// The player screens on the real toolkit, driven by clicks at control centres and typed keys:
// the registration, the start screen with and without a last player and with always-load, the
// language popup, the load-player list with its load, delete and reset popups, the new-player
// name rule and the country screen.

#include "records/GameIds.h"
#include "tests/screens/players/PlayerScreensTestSupport.h"

#include <cstring>
#include <fstream>

using namespace players_test;

namespace
{
const char *kLongName = "Abcdefghijklmnopqrstuvwxyz01234"; // 31 characters, the longest player name

// A missing control counts as not shown, so EXPECT_FALSE(Shown(...)) also passes when the control
// does not exist; a misspelt id in such a check would go unnoticed.
bool Shown(MWinButton *b)
{
    return b && b->IsShown();
}

// Gives "" both for a missing control and for one without text, so a comparison with "" cannot
// tell the two apart.
std::string TextOf(MWinButton *b)
{
    return b && b->GetTextP() ? b->GetTextP() : "";
}

// Each test gets a fresh fixture, hence a new game, folder and registry; the helpers here add
// waiting on the clock and answering the name popup.
class PlayerScreensTest : public PlayerScreensSuite
{
protected:
    MWinPanel *Panel(const char *collection, const char *id)
    {
        return MWinPanel::From(Control(collection, id));
    }
    // Ticks until cond holds or 5 seconds have passed.
    bool TickUntil(const std::function<bool()> &cond)
    {
        // The limit is measured on the engine's clock, not in ticks, because the automatic
        // continue waited for here also runs on time.
        const double end = EngMainUpdateCurrentTime() + 5;
        // The condition is tested before the first tick, so one that holds already returns true
        // without moving the screens on.
        while (!cond())
        {
            if (EngMainUpdateCurrentTime() > end)
                return false;
            Ticks(1);
            // Lets real time pass between ticks and keeps the loop from spinning; at 0.01 seconds
            // a round, 5 seconds allow at most about 500 ticks.
            EngMiscWaitSeconds(0.01);
        }
        return true;
    }
    // Opens the name popup of the new-player screen, types and answers OK; the name is checked
    // five frames later.
    void EnterName(const std::string &typed)
    {
        // The new-player screen opens this popup by itself when the name is empty, and a click on
        // Name would then go to a screen behind it. A failed assertion in this helper leaves only
        // the helper, and the calling test runs on.
        if (!mwin->IsPopupOn())
        {
            ASSERT_TRUE(ClickOn("UserNew", "Name"));
        }
        ASSERT_TRUE(mwin->IsPopupOn()) << "the name popup opens";
        Type(typed);
        Key(0x0D); // Enter ends the editing and presses OK
        // The press of OK is queued, so the popup closes in this tick and not in the key event
        // itself.
        Ticks(1);
        ASSERT_FALSE(mwin->IsPopupOn());
        Ticks(USER_NEW_CHECK_FRAMES);
    }
};
} // namespace

// --- The group ---

TEST_F(PlayerScreensTest, TheGroupRegistersItsScreensAndStartsOnTheStartScreen)
{
    // Nothing has been started yet: the current screen is the one the registry's setup hook chose
    // while SetUp built it.
    EXPECT_EQ(Current(), unsigned(KIV_SCREEN_USERS));
    for (unsigned id : {KIV_SCREEN_USER_SELECT, KIV_SCREEN_USERS, KIV_SCREEN_USER_LOAD, KIV_SCREEN_USER_NEW,
                        KIV_SCREEN_COUNTRY})
        EXPECT_TRUE(registry->SetCurrentScreen(id)) << EngMainFourCharsToString(id);

    // Without the country flag the country screen is not registered.
    Rebuild(0);
    // Rebuild has deleted the former registry and toolkit, so any control pointer taken before it
    // would dangle; this check goes through the new registry.
    EXPECT_TRUE(registry->SetCurrentScreen(KIV_SCREEN_USER_NEW));
    EXPECT_FALSE(registry->SetCurrentScreen(KIV_SCREEN_COUNTRY));
    // SetUp clears the log as its last step, so this message can only come from the failed lookup
    // above and not from building the screens.
    EXPECT_TRUE(LogHas("Screen [mCTY] not found."));
}

// On a picture 640 wide, a title 400 wide leaves 240, half of it on each side, which gives the x
// of 120. The start screen names its title control differently from the other two, hence the
// column of ids.
TEST_F(PlayerScreensTest, EveryPlayerScreenShowsTheTitleAtTheTopCentre)
{
    const struct
    {
        unsigned screen;
        const char *collection, *title;
    } cases[] = {{KIV_SCREEN_USERS, "Users", "TitlePic"},
                 {KIV_SCREEN_USER_LOAD, "UserLoad", "KivTextPic"},
                 {KIV_SCREEN_USER_NEW, "UserNew", "KivTextPic"}};
    Start(KIV_SCREEN_USERS);
    for (const auto &c : cases)
    {
        registry->GotoScreen(c.screen, nullptr);
        // The new-player screen may have opened its name popup on arrival; it is closed so that it
        // does not stay over the next screen.
        mwin->ClosePopupIfOn();
        MWinButton *title = Control(c.collection, c.title);
        ASSERT_NE(title, nullptr) << c.collection;
        const _Dimension *a = title->GetAreaP();
        EXPECT_EQ(a->x, 120) << c.collection;
        EXPECT_EQ(a->y, 0) << c.collection;
        EXPECT_EQ(a->width, 400) << c.collection;
        EXPECT_EQ(a->height, 90) << c.collection;
    }
}

// --- Start screen ---

TEST_F(PlayerScreensTest, TheStartScreenWithoutALastPlayerOffersOnlyNewAndLoad)
{
    // First run: nobody at all.
    Start(KIV_SCREEN_USERS);
    // The game's last player name is empty here, so there is nobody to continue with and no option
    // of a last player to tick.
    EXPECT_FALSE(Shown(Control("Users", "Continue")));
    EXPECT_FALSE(Shown(Control("Users", "AlwaysLoad")));
    EXPECT_FALSE(Control("Users", "Manage")->IsEnabled()) << "no player file to load";
    EXPECT_TRUE(Shown(Control("Users", "New")));
    EXPECT_EQ(TextOf(Control("Users", "New")), "New Player");
    EXPECT_FALSE(Shown(Control("Users", "Device")));
    EXPECT_FALSE(Shown(Control("Users", "LoadProgress")));
    EXPECT_FALSE(Shown(Control("Users", "LangFlag"))) << "one language only";
    EXPECT_TRUE(game.Logged("splash started"));
    EXPECT_EQ(game.splashArea.y, 135) << "between the title and the always-load line";

    // A player exists; the settings name one whose file has gone.
    MakePlayer("Bob");
    // The two buttons depend on different things: Bob's file is enough to enable Manage, while
    // Continue needs the file of the very player the settings name.
    game.lastPlayer = "Gone";
    // The screen was built before Bob existed, so it has to be loaded again to take in the new
    // file and the changed setting.
    registry->ReloadCurrentScreen();
    EXPECT_TRUE(Control("Users", "Manage")->IsEnabled());
    EXPECT_FALSE(Shown(Control("Users", "Continue")));

    // New and Load lead to their screens and end the splash.
    ASSERT_TRUE(ClickOn("Users", "Manage"));
    EXPECT_EQ(Current(), unsigned(KIV_SCREEN_USER_LOAD));
    EXPECT_TRUE(game.Logged("splash ended"));
    ASSERT_TRUE(ClickOn("UserLoad", "Back"));
    EXPECT_EQ(Current(), unsigned(KIV_SCREEN_USERS));
    ASSERT_TRUE(ClickOn("Users", "New"));
    EXPECT_EQ(Current(), unsigned(KIV_SCREEN_USER_NEW));
}

TEST_F(PlayerScreensTest, ContinueLoadsTheLastPlayerAndTickingAlwaysLoadSetsTheOption)
{
    // The player and the last name must be in place before Start, since the screen decides what to
    // show when it is set up.
    MakePlayer("Alice", "DE");
    game.lastPlayer = "Alice";
    Start(KIV_SCREEN_USERS);
    MWinButton *cont = Control("Users", "Continue");
    ASSERT_TRUE(Shown(cont));
    EXPECT_EQ(TextOf(cont), "Continue Player: Alice");
    EXPECT_STREQ(Users()->GetUsersCC()->GetLastPlayerCountry(), "DE");
    ASSERT_TRUE(Shown(Control("Users", "AlwaysLoad")));
    EXPECT_EQ(Users()->GetUsersCC()->GetAutoContinueTime(), 0) << "no automatic continue";

    // Ticking the box does not load anybody. The option is checked on the record further down,
    // once Continue has loaded Alice.
    ASSERT_TRUE(ClickOn("Users", "AlwaysLoad"));
    EXPECT_TRUE(MWinCheckbox::From(Control("Users", "AlwaysLoad"))->CheckboxGet());
    ASSERT_TRUE(ClickOn("Users", "Continue"));
    // Logged compares whole entries, so this also proves that the player was loaded neither as new
    // nor with the sounds-only flag, which would have added words to the entry.
    EXPECT_TRUE(game.Logged("after load Alice"));
    EXPECT_TRUE(game.user.IsLoaded());
    EXPECT_EQ(game.user.GetUserOptions()->alwaysStart, 1);
    EXPECT_TRUE(game.Logged("splash ended"));
}

TEST_F(PlayerScreensTest, AnAlwaysLoadedPlayerContinuesByItselfAndAFailedLoadBringsTheButtonsBack)
{
    // Both passes share one fixture: the first loads Carol from a good file, the second writes her
    // again and then spoils the file. What the first pass leaves behind has to be cleared by hand.
    for (bool breakFile : {false, true})
    {
        SCOPED_TRACE(breakFile ? "file broken after the start" : "file fine");
        MakePlayer("Carol", "GB", true);
        game.lastPlayer = "Carol";
        // Without this the "after load Carol" of the first pass would still be found in the
        // second, where the load must fail.
        game.log.clear();
        LoadTexts(true); // two languages: the flag would show
        Start(KIV_SCREEN_USERS);
        for (const char *id : {"Continue", "New", "Manage", "Exit", "Device", "AlwaysLoad", "LangFlag"})
            EXPECT_FALSE(Shown(Control("Users", id))) << id;
        EXPECT_TRUE(MWinCheckbox::From(Control("Users", "AlwaysLoad"))->CheckboxGet());
        EXPECT_TRUE(game.Logged("splash shown"));
        EXPECT_GT(Users()->GetUsersCC()->GetAutoContinueTime(), 0);
        // The file is spoiled only after Start, when the screen has already read the always-load
        // option and set its timer. Spoilt earlier, it could not tell the screen to continue by
        // itself.
        if (breakFile)
            std::ofstream(PathOf("Carol", USER_FILE_USR), std::ios::binary | std::ios::trunc)
                << "not a record";

        // The time returns to 0 once the load has been tried, whether it worked or not; the log
        // then tells the two outcomes apart.
        ASSERT_TRUE(TickUntil([&] { return Users()->GetUsersCC()->GetAutoContinueTime() == 0; }));
        EXPECT_EQ(game.Logged("after load Carol"), !breakFile);
        if (breakFile)
        {
            for (const char *id : {"Continue", "New", "Manage", "Exit"})
                EXPECT_TRUE(Shown(Control("Users", id))) << id;
            // These three stay hidden after the failure, the language flag too, although two
            // languages are loaded.
            for (const char *id : {"AlwaysLoad", "Device", "LangFlag"})
                EXPECT_FALSE(Shown(Control("Users", id))) << id;
        }
        // Ends the screen and marks Carol as unloaded, so that the second pass starts like the
        // first, with no player in memory.
        registry->End(-1);
        game.user.SetUnloaded();
    }
}

TEST_F(PlayerScreensTest, TheLanguagePopupSwitchesTheLanguageAndRebuildsTheScreen)
{
    LoadTexts(true);
    Start(KIV_SCREEN_USERS);
    ASSERT_TRUE(Shown(Control("Users", "LangFlag")));
    EXPECT_EQ(UserScreensGetLangFlagNum(), 60) << "English is flagged GB";

    ASSERT_TRUE(ClickOn("Users", "LangFlag"));
    ASSERT_TRUE(mwin->IsPopupOn());
    MWinPanel *list = MWinPanel::From(mwin->GetPopupPanel());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->PanelGetNumEntries(), 2);
    // The order of the language list is not taken for granted: the row is found by name, and with
    // two entries French must be row 1 if it is not row 0.
    const int french = EngLanguagesGetLanguageName(0) == std::string("French") ? 0 : 1;
    // Double-clicking the row chooses it.
    list->PanelSetPos(french, 1, 1);
    ASSERT_TRUE(Answer(1));
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageName(), "French");
    EXPECT_TRUE(game.Logged("language French"));
    EXPECT_EQ(TextOf(Control("Users", "New")), "Nouveau joueur") << "the screen was rebuilt in French";
    // The flag's number has changed with the language, following the country code that LoadTexts
    // writes into the French file.
    EXPECT_EQ(UserScreensGetLangFlagNum(), 67);
}

// --- Load-player screen ---

TEST_F(PlayerScreensTest, TheLoadListLoadsAndDeletesALongNamedPlayer)
{
    // The name is written through the record itself, because the name popup holds 19 characters
    // and could not take these 31.
    MakePlayer(kLongName, "IT");
    std::ofstream(home.Path() + "/stray.USR") << "x"; // other letter case: not a player
    Start(KIV_SCREEN_USERS);
    ASSERT_TRUE(ClickOn("Users", "Manage"));
    UserLoadCC *load = Users()->GetUserLoadCC();
    ASSERT_EQ(load->GetNumUsers(), 1);
    // The full 31 characters must come back from the folder listing, and below also from the panel
    // row and the loaded record; a buffer too short at any of these stages would cut the name.
    EXPECT_STREQ(load->GetUserName(0), kLongName);
    EXPECT_STREQ(load->GetUserCountryCode(0), "IT");
    MWinPanel *panel = Panel("UserLoad", "Panel");
    ASSERT_EQ(panel->PanelGetNumEntries(), 1);
    EXPECT_STREQ(panel->PanelGetEntryString(0), kLongName);

    // No row is chosen first: Load and Delete act on the row the list stands on, here its single
    // entry.
    ASSERT_TRUE(ClickOn("UserLoad", "Load"));
    EXPECT_TRUE(game.Logged(std::string("after load ") + kLongName));
    EXPECT_STREQ(game.user.GetUserInfo()->name, kLongName);

    // Delete asks first: No keeps the player, Yes removes the file and empties the list.
    ASSERT_TRUE(ClickOn("UserLoad", "Delete"));
    ASSERT_TRUE(mwin->IsPopupOn());
    // The refusal is the popup's cancel button, result 0; result 2 would look for the separate No
    // button, which the popup for unreadable players uses for Delete.
    ASSERT_TRUE(Answer(0));
    EXPECT_TRUE(Exists(kLongName));
    ASSERT_TRUE(ClickOn("UserLoad", "Delete"));
    ASSERT_TRUE(Answer(1));
    EXPECT_FALSE(Exists(kLongName));
    EXPECT_FALSE(std::filesystem::exists(PathOf(kLongName, USER_FILE_OPT)));
    EXPECT_EQ(load->GetNumUsers(), 0);
    // With nobody left these controls are disabled and not hidden, so IsEnabled is asked here,
    // while Settings disappears altogether.
    for (const char *id : {"Panel", "Load", "Delete"})
        EXPECT_FALSE(Control("UserLoad", id)->IsEnabled()) << id;
    EXPECT_FALSE(Shown(Control("UserLoad", "Settings")));
}

TEST_F(PlayerScreensTest, AnUnreadablePlayerIsOfferedResetDeleteOrCancel)
{
    // Each row is an answer and what must follow: 0 cancels and keeps the file, 2 deletes it and
    // stays on the list, 1 resets the player and moves to the new-player screen.
    const struct
    {
        int answer;
        bool fileAfter;
        unsigned screenAfter;
    } cases[] = {
        {0, true, KIV_SCREEN_USER_LOAD}, {2, false, KIV_SCREEN_USER_LOAD}, {1, true, KIV_SCREEN_USER_NEW}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.answer);
        MakePlayer("Broken");
        std::ofstream(PathOf("Broken", USER_FILE_USR), std::ios::binary | std::ios::trunc) << "damaged";
        game.log.clear();
        // The records keep a log of their own, apart from the game's, and the statistics check
        // below reads that one, so both are emptied for each case.
        game.records.log.clear();
        Start(KIV_SCREEN_USER_LOAD);
        ASSERT_EQ(Users()->GetUserLoadCC()->GetNumUsers(), 1) << "listed although it cannot be read";
        EXPECT_STREQ(Users()->GetUserLoadCC()->GetUserCountryCode(0), "");
        ASSERT_TRUE(ClickOn("UserLoad", "Load"));
        ASSERT_TRUE(mwin->IsPopupOn());
        EXPECT_EQ(TextOf(mwin->GetPopupOkButton()), "Reset");
        EXPECT_EQ(TextOf(mwin->GetPopupNoButton()), "Delete");
        ASSERT_TRUE(Answer(c.answer));
        EXPECT_EQ(Exists("Broken"), c.fileAfter);
        EXPECT_EQ(Current(), c.screenAfter);
        if (c.answer == 1)
        {
            // Created again with default options and loaded; the new-player screen keeps the name.
            EXPECT_TRUE(game.Logged("after load Broken new sounds only"));
            EXPECT_EQ(TextOf(Control("UserNew", "Name")), "Broken");
            // A second record object reads the file from disk, so the check does not lean on what
            // the game's own user still holds in memory.
            UserClass check(&game);
            EXPECT_TRUE(check.Load("Broken", 1, nullptr, 0));
            // The reset clears the record and options only; Continue goes on with the player
            // and neither step deletes its statistics.
            ASSERT_TRUE(ClickOn("UserNew", "Continue"));
            // The reset was logged with "sounds only" at its end, so this shorter entry can only
            // come from the Continue just pressed.
            EXPECT_TRUE(game.Logged("after load Broken new"));
            EXPECT_FALSE(game.records.Logged("stats of Broken"));
            EXPECT_TRUE(check.Load("Broken", 1, nullptr, 0));
        }
        // Brings the folder and the toolkit back for the next case. After Cancel and Reset the
        // file is still there, and the next case expects to find exactly one player that it wrote
        // itself.
        registry->End(-1);
        mwin->Startup();
        UserDoDeleteUserFile("Broken", 0);
    }
}

// --- New-player screen ---

TEST_F(PlayerScreensTest, TheNewPlayerNameFollowsTheNameRule)
{
    // The rows sit on both sides of a limit: 19 characters pass and a twentieth is cut off while
    // typing, so that name is kept shortened and not refused; two dots pass and three do not.
    const struct
    {
        const char *typed;
        const char *kept; // "" when refused
    } cases[] = {
        {"Nineteen characters", "Nineteen characters"},
        {"Twenty characters ok", "Twenty characters o"}, // the popup holds 19
        {"under_score", ""},
        {"a.b.c", "a.b.c"},
        {"a.b.c.d", ""},
        {"MyUnSelectedName", ""},
    };
    Start(KIV_SCREEN_USER_NEW);
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The refusal is looked up in the log, so a message left from an earlier name would make
        // an accepted one look refused.
        DebugClearLogs(0);
        EnterName(c.typed);
        // A refused name leaves the field empty; it does not fall back to the name accepted before
        // it.
        EXPECT_STREQ(Users()->GetUserNewCC()->GetName(), c.kept);
        EXPECT_EQ(TextOf(Control("UserNew", "Name")), c.kept);
        EXPECT_EQ(LogHas("refused: Invalid Player Name"), !*c.kept);
    }

    // An existing player's name is refused with its own message; cancelling restores the name.
    MakePlayer("Taken");
    // The name itself passes the rule and is refused because its file exists, which is why the
    // logged reason differs.
    EnterName("Taken");
    EXPECT_TRUE(LogHas("Name [Taken] refused: That user already exists"));
    // Puts an accepted name in place first, so that the cancelled "Zed" has something to give way
    // to.
    EnterName("Dora");
    ASSERT_TRUE(ClickOn("UserNew", "Name"));
    Type("Zed");
    Key(0x1B); // Escape ends the editing, then Cancel answers
    Ticks(1);
    ASSERT_TRUE(Answer(0));
    ASSERT_FALSE(mwin->IsPopupOn());
    EXPECT_STREQ(Users()->GetUserNewCC()->GetName(), "Dora");
    EXPECT_EQ(TextOf(Control("UserNew", "Name")), "Dora");
}

TEST_F(PlayerScreensTest, ContinueCreatesThePlayerOnlyWithAValidName)
{
    Start(KIV_SCREEN_USER_NEW);
    mwin->ClosePopupIfOn();
    // Whatever the login name gave, an empty name is refused.
    EnterName("");
    ASSERT_TRUE(ClickOn("UserNew", "Continue"));
    ASSERT_TRUE(mwin->IsPopupOn());
    EXPECT_EQ(TextOf(mwin->GetPopupMessageButton()), "Invalid Player Name");
    ASSERT_TRUE(Answer(1));

    EnterName("Erin");
    // Sets the choice directly instead of going through the country screen; the reload makes the
    // button take up the new code and show the country's name.
    CountrySetChosenCountryCode("SE");
    registry->ReloadCurrentScreen();
    EXPECT_EQ(TextOf(Control("UserNew", "Country")), "Sweden");
    ASSERT_TRUE(ClickOn("UserNew", "Continue"));
    EXPECT_TRUE(game.Logged("after load Erin new"));
    EXPECT_TRUE(Exists("Erin"));
    // The record holds the country's name and not the code: "SE" was chosen and "Sweden" is
    // stored.
    EXPECT_STREQ(game.user.GetUserInfo()->country, "Sweden");
    EXPECT_TRUE(game.Logged("splash ended"));
}

TEST_F(PlayerScreensTest, TheLoginNameIsTheFirstDefaultUnlessAPlayerHasIt)
{
    char login[32] = "";
    EngMiscGetDefaultUsersName(login, USER_NEW_NAME_EDIT_BYTES);
    // The login name depends on the machine. If it is empty or breaks the name rule, the screen
    // has no default to offer and the test has nothing to check.
    if (!login[0] || !UserIsNameOk(login, USER_NAME_BOUND_FILES, nullptr))
        GTEST_SKIP() << "no usable login name here";
    for (bool taken : {false, true})
    {
        SCOPED_TRACE(taken ? "taken" : "free");
        if (taken)
            MakePlayer(login);
        // The first-visit mark lies outside the registry and survives Rebuild, so it is reset for
        // each pass; otherwise the second pass would not count as a first visit.
        UserNewResetFirstVisit();
        Rebuild(1);
        Start(KIV_SCREEN_USER_NEW);
        EXPECT_EQ(mwin->IsPopupOn(), taken) << "the name popup opens at once for an empty name";
        EXPECT_EQ(TextOf(Control("UserNew", "Name")), taken ? "" : login);
        registry->End(-1);
    }
}

// --- Country screen ---

TEST_F(PlayerScreensTest, TheCountryScreenAcceptsEveryCountryTheFirstOneToo)
{
    Start(KIV_SCREEN_USER_NEW);
    mwin->ClosePopupIfOn();
    ASSERT_TRUE(ClickOn("UserNew", "Country"));
    ASSERT_EQ(Current(), unsigned(KIV_SCREEN_COUNTRY));
    MWinPanel *list = Panel("Country", "Country");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->PanelGetNumEntries(), COUNTRY_NUM_COUNTRIES);
    EXPECT_STREQ(list->PanelGetEntryString(0), "Afghanistan");

    // The first country, chosen with Continue, goes back to the new-player screen.
    list->PanelSetPos(0, 0, 0);
    list->PanelCentreOnPos();
    ASSERT_TRUE(ClickOn("Country", "Continue"));
    EXPECT_FALSE(mwin->IsPopupOn()) << "no refusal for the first entry";
    EXPECT_STREQ(CountryGetChosenCountryCode(), "AF");
    ASSERT_EQ(Current(), unsigned(KIV_SCREEN_USER_NEW));
    EXPECT_EQ(TextOf(Control("UserNew", "Country")), "Afghanistan");

    // A double click on a row confirms it like Continue.
    ASSERT_TRUE(ClickOn("UserNew", "Country"));
    // The panel is looked up again because the screen has been left and entered since, and the old
    // pointer need not belong to the controls now shown.
    list = Panel("Country", "Country");
    list->PanelSetTopPos(0);
    int first = 0, last = 0;
    ASSERT_TRUE(list->PanelGetVisibleRange(&first, &last));
    const _Dimension *a = list->GetScreenAreaP();
    // The list is scrolled to the top, so rows on the screen match entries: 2.5 row heights down
    // is the middle of the third row, entry 2. With rows 20 high that is y 50, between 40 and 60.
    const float row = a->height / list->PanelGetNumPerPage();
    Move(a->x + 40, a->y + 2.5f * row);
    Press();
    Release();
    // The double click is an event of its own, sent after a full press and release that has
    // already put the position on the row.
    mwin->HandleInputEvent(ENG_INPUT_DOUBLE_CLICK, 0, 0);
    Ticks(1);
    EXPECT_STREQ(CountryGetChosenCountryCode(), "DZ") << "the third row, Algeria";
    EXPECT_EQ(Current(), unsigned(KIV_SCREEN_USER_NEW));
}

TEST_F(PlayerScreensTest, TheCountryScreenRunsTheContinueCallbackWhenOneIsSet)
{
    // The callback captures nothing, so it can reach this variable only because it is static. The
    // assignment below is needed as well, since the initialiser runs once per process and not once
    // per run of the test.
    static int called = 0;
    called = 0;
    Start(KIV_SCREEN_COUNTRY);
    CountrySetContinueCallback([](void *user) { called = *static_cast<int *>(user); }, new int(7));
    void *user = nullptr;
    // Fetches the pointer given to the callback so that the test can free it; this must happen
    // before the callback is cleared.
    CountryGetContinueCallback(&user);
    Panel("Country", "Country")->PanelSetPos(208, 0, 0);
    ASSERT_TRUE(ClickOn("Country", "Continue"));
    EXPECT_EQ(called, 7);
    EXPECT_STREQ(CountryGetChosenCountryCode(), "US");
    EXPECT_EQ(Current(), unsigned(KIV_SCREEN_COUNTRY)) << "the callback decides where to go";
    delete static_cast<int *>(user);
    // The callback outlives the registry, so it is cleared lest a later Continue call it with the
    // freed number.
    CountrySetContinueCallback(nullptr, nullptr);
}
