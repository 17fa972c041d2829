/*
 * Lets tests drive the real player screens and player record against a game that only answers and
 * logs. The screens ask the game for its toolkit, last player and settings; what they do in return
 * lands in its log or fields, where tests look it up. The suite builds folder, texts, toolkit and
 * registry in that order, and Rebuild replaces the last two. A test first prepares players and
 * settings, then calls Start, and from there clicks, types and ticks, since queued presses arrive
 * with a tick.
 */
#pragma once
// The player screens on the real toolkit and device: a registry holding the player screens'
// sub-registry, a small game of our own behind the screens' hosts (the real player record, a log of what
// the screens asked of the game), an empty preference folder with the file key, and the
// program's English texts (optionally a second language).

#include "tests/support/FakeHosts.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngString.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/graphics/EngFont.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinTextEdit.h"
#include "screens/players/Country.h"
#include "screens/players/CountryScreen.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserLoad.h"
#include "screens/players/UserNew.h"
#include "screens/players/UserScreens.h"
#include "screens/players/UserSelect.h"
#include "screens/players/Users.h"
#include "tests/mwin/MWinTestSupport.h"
#include "tests/screens/players/UserTestGame.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace players_test
{

// The game behind the screens: the player record is real; everything else is logged.
class FakePlayersGame : public FakeScreenHosts
{
public:
    // The record log needs the same player object as the screens; the body runs when both members
    // exist, so the address can be handed over here.
    FakePlayersGame() { records.user = &user; }

    // --- UserGame, passed to the record's own test game ---
    int GetNumFullListGames() override { return records.GetNumFullListGames(); }
    const _FullGameListEntry *GetFullListGame(int n) override { return records.GetFullListGame(n); }
    int GetFullListGameNumFromGameCode(const char *code) override
    {
        return records.GetFullListGameNumFromGameCode(code);
    }
    int GetCurrentGameNum() override { return records.GetCurrentGameNum(); }
    int GetNumCurrentGames() override { return records.GetNumCurrentGames(); }
    int GetFullListGameNumFromGameNum(int n) override { return records.GetFullListGameNumFromGameNum(n); }
    // These deletions are noted in the log of records, not in this class's own, so a test must ask
    // records.Logged for them.
    void DeleteAllSavedGames() override { records.DeleteAllSavedGames(); }
    void DeleteUsersScoresForAllGames() override { records.DeleteUsersScoresForAllGames(); }
    void DeleteStatsFile() override { records.DeleteStatsFile(); }
    // What is saved here is what GetLastPlayerName returns next, so a player loaded in a test
    // becomes the one offered by the start screen. A null name clears it.
    void SaveSettingsWithLastPlayer(const char *name) override { lastPlayer = name ? name : ""; }
    void SaveSettingsMarkedUnfinished() override {}
    void EndSplash() override
    {
        splashOn = false;
        log.push_back("splash ended");
    }
    void SetOptionSubRecordDefaults(_UserOptions *options) override
    {
        records.SetOptionSubRecordDefaults(options);
    }

    // --- The screens' hosts ---
    GenClass *GetGenClass() override { return nullptr; }
    UserClass *GetUserClass() override { return &user; }
    MWin *GetMWin() override { return mwin; }
    const char *GetLastPlayerName() override { return lastPlayer.c_str(); }
    void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) override
    {
        // The flags become words in a fixed order: a new player Erin gives "after load Erin new",
        // and with both flags set the entry ends in " new sounds only". Tests compare these texts
        // exactly.
        log.push_back(std::string("after load ") + user.GetUserInfo()->name + (newPlayer ? " new" : "") +
                      (unloadSoundsOnly ? " sounds only" : ""));
        if (afterLoaded)
            afterLoaded();
    }
    void SetSettingsLanguage(const char *name) override { log.push_back(std::string("language ") + name); }
    // Null stands for modules not set up, while "" stands for an item without a file; the title is
    // item 0.
    const char *GetModulesItemFilename(int item) override
    {
        if (!modulesSetUp)
            return nullptr;
        return item == 0 ? titleFile.c_str() : "";
    }
    // Tests steer two of the bytes through showSplash and langFlag; any other offset reads as 0.
    int GetModulesSetupByte(int offset) override
    {
        switch (offset)
        {
            case 82:
                return showSplash;
            case 101:
                return langFlag;
            default:
                return 0;
        }
    }
    bool IsSplashOn() override { return splashOn; }
    bool StartPlayerSplash(float x, float y, float w, float h) override
    {
        splashOn = true;
        // Keeps the area the screen asked for, so that a test can check where the splash was
        // placed.
        splashArea = {x, y, w, h};
        log.push_back("splash started");
        return true;
    }
    void SetSplashFullyShown() override { log.push_back("splash shown"); }
    void TickSplash() override { splashTicks++; }
    void RenderSplash() override {}
    void CreateSplashGraphics() override {}

    // Matches whole entries, not parts: "after load Alice" is not found in "after load Alice new".
    bool Logged(const std::string &entry) const
    {
        for (auto &e : log)
            if (e == entry)
                return true;
        return false;
    }

    // Not owned: Rebuild points it to each new toolkit.
    MWin *mwin = nullptr;
    UserTestGame records;
    UserClass user{this};
    std::string lastPlayer;
    std::vector<std::string> log;
    std::function<void()> afterLoaded;
    bool modulesSetUp = true;
    std::string titleFile;
    int showSplash = 1;
    int langFlag = 1;
    bool splashOn = false;
    _Dimension splashArea = {0, 0, 0, 0};
    int splashTicks = 0;
};

// The registry of the test: the player screens alone.
class PlayersRegistry : public MWinScreens
{
public:
    PlayersRegistry(MWin *mwin, char addCountry) : MWinScreens(mwin, 0), addCountry(addCountry) {}
    // The screens are taken out of the registry before the object that registered them is deleted;
    // the base destructor runs too late for that.
    ~PlayersRegistry() override
    {
        RemoveAllScreens();
        delete users;
    }
    // Runs from SetupAllScreens. The start screen is chosen after the registration, because a
    // screen that is not registered cannot become the current one.
    bool SetupAllScreensHook() override
    {
        users = new UserScreens(this);
        const bool ok = users->RegisterScreens(addCountry);
        users->SetStartScreen();
        return ok;
    }
    // Null until the setup hook has run, so Users() in the suite needs a registry that is already
    // set up.
    UserScreens *users = nullptr;
    char addCountry;
};

class PlayerScreensSuite : public mwin_test::ToolkitSuite
{
protected:
    void SetUp() override
    {
        // The environment variable was already set when the fixture's members were built, so the
        // preference folder ends up inside the temporary one.
        PrefFolderSetup("CorvellaPlayerScreensTest", 0, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        ToolkitSuite::SetUp();
        // The texts come before Rebuild, since the screens take their captions from them.
        LoadTexts(false);
        // The chosen country and the first visit are kept outside the registry and would carry
        // over from an earlier test in the same process.
        CountrySetup(0, 0, nullptr, nullptr, 0, 0);
        CountrySetChosenCountryCode("");
        UserNewResetFirstVisit();
        Rebuild(1);
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed half way, so the toolkit may be missing;
        // deleting a null registry does no harm.
        if (mwin)
            mwin->ClosePopupIfOn();
        delete registry;
        registry = nullptr;
        if (mwin)
            mwin->GetFonts()->RemoveAllFonts();
        UserScreensReleaseGraphics();
        CountryReleaseGraphics();
        EngLanguagesFreeAll();
        ToolkitSuite::TearDown();
        DebugClearLogs(0);
    }

    // A new toolkit (on the game) with a new registry of the player screens.
    void Rebuild(char addCountry)
    {
        // Takes the old set down from the top: popup, registry with its screens, fonts, and last
        // the toolkit they all use. Pointers to controls or screens from before this call are dead
        // afterwards.
        if (mwin)
            mwin->ClosePopupIfOn();
        delete registry;
        registry = nullptr;
        if (mwin)
            mwin->GetFonts()->RemoveAllFonts();
        delete mwin;
        mwin = new MWin(&game.Hosts());
        // Set before the hook and the screens run, as they ask the game for the toolkit.
        game.mwin = mwin;
        if (beforeStart)
            beforeStart();
        // The font belongs to the suite and is lent to each toolkit by address, so it is created
        // once and used again after a Rebuild.
        if (!font.IsCreated())
        {
            ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 20,
                                                32, 126, nullptr, 0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1));
        }
        ASSERT_GE(mwin->GetFonts()->AddUserFontPointer("Main", &font), 0);
        mwin->PopupSetStyle("", "", "Main", "", "Main", 1, 1, 1, 0.7f, 1, 1, 1, 1, 1, 0.7f, 1, 1, 1);
        registry = new PlayersRegistry(mwin, addCountry);
        ASSERT_TRUE(registry->SetupAllScreens());
    }

    // The program's English texts, and with french a second language flagged "FR".
    void LoadTexts(bool french)
    {
        // Frees the languages first, so that a test can call this again after SetUp has loaded
        // English alone.
        EngLanguagesFreeAll();
        const std::string dir = home.Path() + "/texts";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::string(CORVELLA_SOURCE_DIR) + "/data/texts/Texts/English.txt",
                                   dir + "/English.txt", std::filesystem::copy_options::overwrite_existing);
        // One translated text is enough to show that a screen was rebuilt in French.
        if (french)
            std::ofstream(dir + "/French.txt")
                << "Language=French\nFlagCountryCode=FR\n\nUsers_New=Nouveau joueur\n";
        ASSERT_TRUE(EngLanguagesInit(dir.c_str(), "English", !french));
        ASSERT_TRUE(EngLanguagesInitFinished());
    }

    UserScreens *Users() { return registry->users; }
    void Start(unsigned id)
    {
        registry->SetCurrentScreen(id);
        registry->Start(-1);
    }
    unsigned Current() { return registry->GetCurrentScreen(); }
    // Ticks the screens (and the toolkit's queue) n times.
    void Ticks(int n)
    {
        for (int i = 0; i < n; i++)
            registry->Tick();
    }
    MWinButton *Control(const char *collection, const char *id)
    {
        return mwin->GetButtonFromIDs(collection, "MainWin", id, 0);
    }
    // A click at the centre of a control, then the tick that delivers a queued press.
    bool ClickOn(MWinButton *b)
    {
        // False means the control is missing. True says only that a click was sent, even to a
        // hidden or disabled control, so tests must check the effect themselves.
        if (!b)
            return false;
        const _Dimension *a = b->GetScreenAreaP();
        // An area that starts at x 120 and is 400 wide is clicked at x 320.
        Click(a->x + a->width / 2, a->y + a->height / 2);
        Ticks(1);
        return true;
    }
    bool ClickOn(const char *collection, const char *id) { return ClickOn(Control(collection, id)); }
    void Type(const std::string &text)
    {
        // The unsigned type keeps bytes above 127 from turning into negative character codes.
        for (unsigned char ch : text)
            mwin->HandleInputEvent(ENG_INPUT_CHAR, ch, 0);
    }
    // Answers the popup shown with its button of the result (1 OK or Yes, 0 Cancel, 2 No).
    bool Answer(int result)
    {
        if (!mwin->IsPopupOn())
            return false;
        MWinButton *b = result == 1   ? mwin->GetPopupOkButton()
                        : result == 2 ? mwin->GetPopupNoButton()
                                      : mwin->GetPopupCancelButton();
        return ClickOn(b);
    }
    // Writes a player with the real record, as the new-player screen does.
    void MakePlayer(const char *name, const char *code = "FR", bool alwaysLoad = false)
    {
        // Uses a record object of its own, so the game's user stays unloaded and the screens find
        // the player by its file.
        UserClass maker(&game);
        ASSERT_TRUE(maker.CreateNewUser(name, code)) << name;
        if (alwaysLoad)
        {
            maker.AlwaysLoadCurrentUser();
            // The option is changed in memory only until it is saved.
            ASSERT_TRUE(maker.Save());
        }
    }
    std::string PathOf(const char *name, _UserFileType type)
    {
        char buffer[USER_FILE_NAME_BUFFER_SIZE];
        // A name that gives no path yields "", for which Exists answers false.
        if (!UserGetFileName(buffer, sizeof(buffer), name, type))
            return "";
        std::string path = buffer;
        // The record builds its paths with backslashes, which the standard file functions on Linux
        // would take as part of a name.
        for (auto &c : path)
            if (c == '\\')
                c = '/';
        return path;
    }
    bool Exists(const char *name) { return std::filesystem::exists(PathOf(name, USER_FILE_USR)); }

    // Must stay declared before dataHome, whose initialiser reads its path.
    TempFolder home{"corvella-player-screens"};
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
    FakePlayersGame game;
    EngFont font;
    PlayersRegistry *registry = nullptr;
    // Runs on each new toolkit before its screens start (a skin, say).
    std::function<void()> beforeStart;
};

} // namespace players_test
