#pragma once
// The scores and statistics screens on a real device: the toolkit with the program's skin
// (generated into a folder of the suite), a "Main" font, the English texts, a screen manager
// holding the two screens as 4 and 5, a small game behind the screens' hosts whose player, scores and
// statistics are the real components over the fake rules engine of ScoresTestSupport.h, and
// helpers that press controls and answer popups through the toolkit's input.

#include "records/GameIds.h"
#include "tests/support/FakeHosts.h"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "screens/main/KivMWin.h"
#include "screens/players/Country.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresCC.h"
#include "screens/players/ScoresRecords.h"
#include "screens/players/Stats.h"
#include "screens/players/StatsCC.h"
#include "screens/players/UserClass.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/screens/players/ScoresTestSupport.h"
#include "tests/support/TestDataFolder.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

namespace screens_test
{

// The scores' host reads the player's options and passes screen news on to the scores screen.
class ScreensHost : public FakeHost
{
public:
    UserClass *user = nullptr;
    ScoresCC *scores_cc = nullptr;
    const char *UserName() override { return user->GetUserInfo()->name; }
    unsigned UserId() override { return (unsigned)user->GetUserInfo()->playerId; }
    const char *UserCountryCode() override { return CountryGetCountryCodeFromName(user->GetUserInfo()->country); }
    int GameSpeed() override { return user->GetUserOptions()->gameSpeed; }
    int ScoresRange() override { return user->GetUserOptions()->scoresRange; }
    void SetScoresRange(int r) override { user->GetUserOptions()->scoresRange = (EngUInt8)r; }
    bool UpdateScoresLists() override { return user->GetUserOptions()->updateScores != 0; }
    void ScoresChanged() override
    {
        FakeHost::ScoresChanged();
        if (scores_cc)
            scores_cc->ScoresChanged();
    }
    void SetScoresInfoText(const char *text) override
    {
        FakeHost::SetScoresInfoText(text);
        if (scores_cc)
            scores_cc->SetInfoText(text);
    }
    // The game draws frames of the screens while a wait message is up: a test sets what it draws.
    std::function<void()> on_wait_message;
    void ShowWaitMessage(const char *text) override
    {
        FakeHost::ShowWaitMessage(text);
        if (on_wait_message)
            on_wait_message();
    }
};

// The game behind the screens; what the screens ask of it is logged.
class ScreensGame : public FakeScreenHosts
{
public:
    // --- UserGame: a table without games; nothing to delete or save ---
    int GetFullListGameNumFromGameCode(const char *) override { return -1; }
    int GetCurrentGameNum() override { return rules ? rules->current : 0; }
    int GetNumCurrentGames() override { return rules ? rules->NumGames() : 0; }
    int GetFullListGameNumFromGameNum(int) override { return -1; }

    // --- The screens' hosts ---
    GenClass *GetGenClass() override { return nullptr; }
    UserClass *GetUserClass() override { return user; }
    MWin *GetMWin() override { return mwin; }
    Score *GetScoresTables() override { return score; }
    Stats *GetPlayerStats() override { return stats; }
    int GetGameState() override { return state; }
    const char *GetCurrentGameDisplayName() override { return "Klondike"; }
    bool HasSavedGame() override { return saved_game; }
    bool IsInternetUseAllowed(char) override { return internet; }
    void SaveStateWithoutGame() override { log.push_back("save state"); }
    void EndCurrentGame() override { log.push_back("end game"); }
    void MenuNewGame() override { log.push_back("new game"); }
    void LeaveScreen() override
    {
        log.push_back("leave");
        if (mwin && mwin->GetScreensIfSet())
            mwin->GetScreensIfSet()->End(1);
    }
    const char *FormatGameTime(unsigned tenths, char with_tenths) override
    {
        if (with_tenths)
            snprintf(time_text, sizeof(time_text), "%u:%02u.%u", tenths / 600, tenths % 600 / 10, tenths % 10);
        else
            snprintf(time_text, sizeof(time_text), "%u:%02u:%02u", tenths / 36000, tenths % 36000 / 600,
                     tenths % 600 / 10);
        return time_text;
    }
    void DrawPlatformIcon(char platform, const _Dimension *, float) override { icons += platform; }

    bool Logged(const std::string &entry) const
    {
        for (const std::string &e : log)
            if (e == entry)
                return true;
        return false;
    }

    FakeRules *rules = nullptr;
    UserClass *user = nullptr;
    MWin *mwin = nullptr;
    Score *score = nullptr;
    Stats *stats = nullptr;
    int state = GAME_STATE_MAIN_MENU;
    bool saved_game = false;
    bool internet = true;
    std::vector<std::string> log;
    std::string icons;
    char time_text[32] = "";
};

class TestScreens : public MWinScreens
{
public:
    explicit TestScreens(MWin *mwin) : MWinScreens(mwin, 0) {}
    ~TestScreens() override { RemoveAllScreens(); }
    bool SetupAllScreensHook() override
    {
        return AddScreen(KIV_SCREEN_SCORES, scores) && AddScreen(KIV_SCREEN_STATS, stats);
    }
    ScoresCC *scores = nullptr;
    StatsCC *stats = nullptr;
};

class ScreensTest : public images_test::DeviceSuite
{
protected:
    static void SetUpTestSuite()
    {
        DeviceSuite::SetUpTestSuite();
        // The skin's atlas and the flags as the data generator paints them, in a folder that is
        // current while the suite runs (the program names its data by relative paths).
        std::vector<DgJob> jobs;
        DgAddSkinJobs(jobs);
        DgAddFlagJobs(jobs);
        s_data = new GeneratedDataFolder("screens-data", jobs);
        for (const std::string &failed : s_data->FailedJobs())
            ADD_FAILURE() << failed;
        const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
        s_texts = EngLanguagesInit((root + "Texts").c_str(), nullptr, true) &&
                  EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()) && EngLanguagesInitFinished();
        CountrySetup(0, 0, nullptr, nullptr, 0, 0);
    }
    static void TearDownTestSuite()
    {
        CountryReleaseGraphics();
        EngLanguagesFreeAll();
        delete s_data;
        s_data = nullptr;
        DeviceSuite::TearDownTestSuite();
    }

    void SetUp() override
    {
        DeviceSuite::SetUp();
        ASSERT_TRUE(s_texts) << "the English texts did not load";
        m_env = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (m_folder.Path() + "/data").c_str());
        PrefFolderSetup("CorvellaTest", false, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        UseService("");
        m_host.folder = m_folder.Path();
        m_host.user = &m_user;
        m_game.rules = &m_rules;
        m_game.user = &m_user;
        m_game.score = &m_score;
        m_game.stats = &m_stats;
        ASSERT_TRUE(m_user.CreateNewUser("Alice", "GB"));
        m_user.GetUserInfo()->playerId = 7;
        m_user.GetUserOptions()->updateScores = 0;
        m_user.GetUserOptions()->scoresWhich = 0;
        m_user.GetUserOptions()->gameSpeed = 0;
        m_user.GetUserOptions()->dateFormat = 0;

        m_mwin = std::make_unique<MWin>(&m_game.Hosts());
        m_game.mwin = m_mwin.get();
        ASSERT_TRUE(KivMWinSetupTexturesAndTexButs(m_mwin.get()));
        KivMWinSetupControlMetrics(m_mwin.get());
        _MWinFontDescription sans = {};
        sans.file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        sans.size = 20;
        sans.min_char = 32;
        sans.max_char = 126;
        sans.x_scale = sans.y_scale = 0.5f;
        sans.reversed_order = 1;
        ASSERT_GE(m_mwin->GetFonts()->AddFontFile("Main", &sans), 0);
        m_mwin->Startup();
        m_screens = std::make_unique<TestScreens>(m_mwin.get());
        m_scores = std::make_unique<ScoresCC>(m_screens.get());
        m_stats_cc = std::make_unique<StatsCC>(m_screens.get());
        m_screens->scores = m_scores.get();
        m_screens->stats = m_stats_cc.get();
        m_host.scores_cc = m_scores.get();
        ASSERT_TRUE(m_screens->SetupAllScreens());
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        if (m_screens && m_screens->IsOn())
            m_screens->End(1);
        m_host.scores_cc = nullptr;
        m_screens.reset();
        m_scores.reset();
        m_stats_cc.reset();
        m_mwin.reset();
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        EngSecuritySettingsClear();
        DebugClearLogs(0);
    }

    // The settings file with the service's base address (none when empty).
    void UseService(const std::string &address)
    {
        std::string path = m_folder.File("Security.ini");
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        if (!address.empty())
            fprintf(f, "ScoresAddress=%s\n", address.c_str());
        fprintf(f, "ScoresKey=score-key!\n");
        fclose(f);
        EngSecuritySettingsLoad(path.c_str());
    }

    // Writes the current game's local table from entries.
    void WriteTable(const std::vector<_ScoresScore> &entries)
    {
        const char *path = m_score.GetFilename(1);
        ASSERT_NE(path, nullptr);
        std::string bytes, plain;
        ScoresRecordPutFloat(plain, SCORES_LOCAL_VERSION);
        std::string n = m_rules.GameFilename();
        n.resize(64, '\0');
        plain += n;
        ASSERT_TRUE(ScoresRecordAppendEncrypted(bytes, plain));
        for (const _ScoresScore &e : entries)
        {
            plain.clear();
            ScoresRecordPutLocalEntry(plain, e);
            ASSERT_TRUE(ScoresRecordAppendEncrypted(bytes, plain));
        }
        std::string file = path;
        for (char &c : file)
            if (c == '\\')
                c = '/';
        ASSERT_TRUE(EngFileOpenWriteAndClose(file.c_str(), false, bytes.data(), (unsigned)bytes.size()));
    }

    void Start(unsigned id)
    {
        ASSERT_TRUE(m_screens->SetCurrentScreen(id));
        m_screens->Start(1);
        ASSERT_EQ(m_mwin->GetCurrentScreen(), id);
        Tick();
    }
    void Tick()
    {
        m_screens->Tick();
        m_mwin->ProcessQueueMessages();
    }
    // Ticks until done() holds, at most seconds long; false when it never did.
    template <typename F> bool TickUntil(F done, double seconds = 10.0)
    {
        const double end = EngTimerGetSeconds() + seconds;
        while (!done())
        {
            if (EngTimerGetSeconds() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Tick();
        }
        return true;
    }

    MWinButton *Control(const char *collection, const char *id)
    {
        return m_mwin->GetButtonFromIDs(collection, "MainWin", id, 0);
    }
    bool MoveTo(float x, float y)
    {
        int a, b;
        memcpy(&a, &x, sizeof(a));
        memcpy(&b, &y, sizeof(b));
        return m_mwin->HandleInputEvent(ENG_INPUT_MOUSE_MOVE, a, b);
    }
    // A click at a fraction of a control's width (the middle by default), then a tick.
    void Click(MWinButton *b, float fraction = 0.5f)
    {
        ASSERT_NE(b, nullptr);
        const _Dimension *a = b->GetScreenAreaP();
        MoveTo(a->x + a->width * fraction, a->y + a->height / 2);
        m_mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, 0, 1);
        m_mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, 0, 0);
        Tick();
    }
    // Presses entry of a choice of n entries.
    void Choose(MWinButton *choice, int entry, int n) { Click(choice, (entry + 0.5f) / (float)n); }
    // The text of the popup's message ("" without a popup).
    std::string PopupText()
    {
        MWinButton *m = m_mwin->IsPopupOn() ? m_mwin->GetPopupMessageButton() : nullptr;
        return m && m->GetTextP() ? m->GetTextP() : "";
    }
    void Answer(MWinButton *popup_button)
    {
        ASSERT_TRUE(m_mwin->IsPopupOn());
        Click(popup_button);
    }
    // Answers the reset question of the scores and statistics screens (asked, This Game or All
    // Games) and, for all games, the second question; confirm picks OK, otherwise Cancel. The
    // popup is closed afterwards.
    void AnswerResetQuestion(const char *question, const char *all_games_question, bool all_games, bool confirm)
    {
        EXPECT_EQ(PopupText(), question);
        EXPECT_STREQ(m_mwin->GetPopupOkButton()->GetTextP(), "This Game");
        EXPECT_STREQ(m_mwin->GetPopupNoButton()->GetTextP(), "All Games");
        if (!all_games)
            Answer(confirm ? m_mwin->GetPopupOkButton() : m_mwin->GetPopupCancelButton());
        else
        {
            Answer(m_mwin->GetPopupNoButton());
            EXPECT_EQ(PopupText(), all_games_question);
            Answer(confirm ? m_mwin->GetPopupOkButton() : m_mwin->GetPopupCancelButton());
        }
        EXPECT_FALSE(m_mwin->IsPopupOn());
    }

    // Draws a frame of the screens and keeps it as a PNG under tests-out.
    images_test::Frame Draw(const std::string &png_name = "")
    {
        BeginFrame();
        m_screens->Render(MWIN_RENDER_STAGE_BEFORE_WINDOWS);
        m_mwin->RenderMain();
        if (!m_mwin->IsPopupOn())
            m_screens->Render(MWIN_RENDER_STAGE_AFTER_WINDOWS);
        m_mwin->RenderPopups();
        images_test::Frame f = EndFrame();
        if (!png_name.empty() && f.width > 0)
        {
            std::vector<uint8_t> rgba((size_t)f.width * f.height * 4);
            for (size_t i = 0; i < f.pixels.size(); i++)
            {
                const EngUInt32 p = f.pixels[i];
                rgba[i * 4 + 0] = (p >> 16) & 255;
                rgba[i * 4 + 1] = (p >> 8) & 255;
                rgba[i * 4 + 2] = p & 255;
                rgba[i * 4 + 3] = 255;
            }
            const std::vector<uint8_t> png = DgEncodePng(rgba.data(), f.width, f.height);
            std::filesystem::create_directories(SCREENS_TEST_OUT);
            FILE *out = fopen((std::string(SCREENS_TEST_OUT) + "/" + png_name).c_str(), "wb");
            EXPECT_NE(out, nullptr);
            if (out)
            {
                fwrite(png.data(), 1, png.size(), out);
                fclose(out);
            }
        }
        return f;
    }

    static inline GeneratedDataFolder *s_data = nullptr;
    static inline bool s_texts = false;

    TempFolder m_folder{"screens-test"};
    std::unique_ptr<ScopedEnv> m_env;
    FakeRules m_rules;
    ScreensHost m_host;
    ScreensGame m_game;
    UserClass m_user{&m_game};
    Score m_score{&m_rules, &m_host};
    Stats m_stats{&m_rules, &m_host, &m_score};
    std::unique_ptr<MWin> m_mwin;
    std::unique_ptr<TestScreens> m_screens;
    std::unique_ptr<ScoresCC> m_scores;
    std::unique_ptr<StatsCC> m_stats_cc;
};

// An entry of the local table of the player Alice (id 7, England) unless told otherwise.
inline _ScoresScore Entry(int score, int time, const char *name, _EngMiscDate date, int speed_code = 1,
                          int user_id = 7, const char *country = "GB")
{
    _ScoresScore s = {};
    s.score = score;
    s.time = time;
    s.date = date;
    s.user_id = (EngUInt16)user_id;
    snprintf(s.name, sizeof(s.name), "%s", name);
    snprintf(s.country_code, sizeof(s.country_code), "%s", country);
    s.speed_code = (EngInt8)speed_code;
    s.won = 1;
    return s;
}

} // namespace screens_test
