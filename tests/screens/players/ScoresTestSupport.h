/*
 * Lets score and statistics code run without a real game, screen or player. The code under test
 * gets pointers to m_rules and m_host; a test sets their public fields first and afterwards reads
 * what was counted or collected there. A derived fixture calls the base SetUp before its own steps
 * and the base TearDown after them. UseService can be called again in the middle of a test to
 * change or remove the service.
 */
#pragma once
// Fakes of the rules engine and the program around the scores and statistics, and a test base
// that gives each test its own preference folder, file key and service settings.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngCurlInterface.h"
#include "screens/players/ScoresServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

// A game in play made of plain piles of cards.
class FakeRules : public ScoreRules
{
public:
    // The pile owns its cards and PileCard only lends them; a card keeps its address while the
    // vectors grow.
    struct Pile
    {
        std::vector<std::unique_ptr<Card>> cards;
    };

    // The current games list: code and file name of each game.
    std::vector<std::pair<std::string, std::string>> games = {{"KLON", "Klondike"}, {"GAPS", "Gaps"}};
    int current = 0;
    bool frozen = false;
    int num_cards = 52, stock = 0, waste = 0;
    std::vector<int> foundations;
    std::vector<Pile> tableaus, fans;
    int bonus[6] = {};
    // Keeps the last bonus asked for, so a test can see which one the code chose.
    _ScoreCustomBonus asked_bonus = SCORE_BONUS_NONE;
    int no_moves = 0, undos = 0, cheat_undos = 0, moves = 10;
    unsigned deal = 1234;
    bool chosen = false, tutorial = false, implausible = false;
    int stats_state = 0;

    // Adds a card (suit, rank, face up) to a pile.
    void Put(bool tableau, int pile, int suit, int rank, bool face_up = true)
    {
        std::vector<Pile> &piles = tableau ? tableaus : fans;
        // Missing piles are added empty: pile 3 on an empty table makes four piles, and NumPiles
        // counts them all. A new card gets the highest index in its pile.
        if ((int)piles.size() <= pile)
            piles.resize(pile + 1);
        piles[pile].cards.push_back(std::make_unique<Card>(nullptr, face_up, suit, rank, 0));
    }
    // Makes a game current by its code and adds it when the list lacks it; CRQU gets the file name
    // GameCRQU. Adding can move the stored strings, so pointers from GameCode or GameFilename must
    // not be kept across this call.
    void SetGame(const char *code)
    {
        for (size_t i = 0; i < games.size(); i++)
            if (games[i].first == code)
            {
                current = (int)i;
                return;
            }
        games.push_back({code, std::string("Game") + code});
        current = (int)games.size() - 1;
    }

    // A number outside the list gives an empty text, not null, so a test can set current to -1 for
    // no game.
    const char *GameCode() override { return current >= 0 && current < (int)games.size() ? games[current].first.c_str() : ""; }
    const char *GameFilename() override { return GameFilenameOf(current); }
    const char *GameFilenameOf(int num) override
    {
        return num >= 0 && num < (int)games.size() ? games[num].second.c_str() : "";
    }
    int CurrentGameNum() override { return current; }
    int NumGames() override { return (int)games.size(); }
    void SetCurrentGameNum(int num) override { current = num; }
    bool IsScoreFrozen() override { return frozen; }
    int NumCards() override { return num_cards; }
    int StockCards() override { return stock; }
    int WasteCards() override { return waste; }
    int CardsOutOfPlay() override { return 0; }
    int NumFoundations() override { return (int)foundations.size(); }
    // The caller keeps i below NumFoundations, and for the piles below NumPiles and PileCards.
    int FoundationCards(int i) override { return foundations[i]; }
    int NumPiles(bool tableau) override { return (int)(tableau ? tableaus : fans).size(); }
    int PileCards(bool tableau, int i) override { return (int)(tableau ? tableaus : fans)[i].cards.size(); }
    Card *PileCard(bool tableau, int i, int j) override { return (tableau ? tableaus : fans)[i].cards[j].get(); }
    // True when b is the lower one: 5 and 4 pass, 4 and 5 fail. Nothing wraps round, so 1 and 13
    // fail.
    bool IsRankOneLower(int a, int b) override { return b == a - 1; }
    int CustomBonus(_ScoreCustomBonus b) override
    {
        // b is the index into bonus, so it has to be from 0 to 5.
        asked_bonus = b;
        return bonus[b];
    }
    int NoMoveEvents() override { return no_moves; }
    int NormalUndos() override { return undos; }
    int CheatUndos() override { return cheat_undos; }
    int MoveCount() override { return moves; }
    unsigned DealNumber() override { return deal; }
    bool IsChosenDeal() override { return chosen; }
    bool IsTutorialGame() override { return tutorial; }
    bool IsTimeImplausible() override { return implausible; }
    int StatsState() override { return stats_state; }
    void SetStatsState(int state) override { stats_state = state; }
};

// The player, options, clock and screens.
class FakeHost : public ScoresHost
{
public:
    bool loaded = true;
    std::string name = "Alice", country = "GB", folder;
    unsigned id = 7;
    int score = 0, played = 0, speed = 0, range = 1;
    bool update_lists = true;
    unsigned time = 1200;
    double now = 1000.0;
    // Not linked to now: a test that crosses midnight sets both.
    _EngMiscDate today = {2026, 6, 20};
    int scores_changed = 0, wait_messages = 0;
    std::string info_text;
    std::vector<std::string> popups, questions;
    std::function<void(char)> pending_answer;
    bool popups_allowed = true;

    bool IsUserLoaded() override { return loaded; }
    const char *UserName() override { return name.c_str(); }
    unsigned UserId() override { return id; }
    const char *UserCountryCode() override { return country.c_str(); }
    bool UserFilePath(int type, char *buffer, unsigned size) override
    {
        // Without a player the buffer stays untouched, so the caller has to check the return
        // value. Type 4 ends in sta and other types in stb, as in Alice.sta; a path too long for
        // size is cut.
        if (!loaded)
            return false;
        snprintf(buffer, size, "%s/%s.%s", folder.c_str(), name.c_str(), type == 4 ? "sta" : "stb");
        return true;
    }
    int CurrentGameScore() override { return score; }
    void SetCurrentGameScore(int s) override { score = s; }
    void CountGamePlayed() override { played++; }
    int GameSpeed() override { return speed; }
    int ScoresRange() override { return range; }
    void SetScoresRange(int r) override { range = r; }
    bool UpdateScoresLists() override { return update_lists; }
    unsigned GameTimeTenths() override { return time; }
    void CheckGameTime(const char *) override {}
    double Now() override { return now; }
    void Today(_EngMiscDate *d) override { *d = today; }
    void ScoresChanged() override { scores_changed++; }
    void SetScoresInfoText(const char *text) override { info_text = text; }
    bool CanShowPopup() override { return popups_allowed; }
    void ShowPopup(const char *title, const char *text, double) override
    {
        popups.push_back(std::string(title) + "|" + text);
    }
    void ShowWaitMessage(const char *) override { wait_messages++; }
    void AskYesNo(const char *text, std::function<void(char)> answered) override
    {
        // The test gives the answer by calling pending_answer, so it can look at the state while
        // the question is open. A new question replaces the callback of the one before.
        questions.push_back(text);
        pending_answer = std::move(answered);
    }
    _ResolutionSettings *ResolutionSettings() override { return nullptr; }
};

// Each test: its own data folder (the preference folder lies under it), the file key and a
// settings file that names a service address and key when the test gives them.
class ScoresTestBase : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before PrefFolderSetup, which places its folder below this path; otherwise
        // the files could land in the real data folder of whoever runs the tests.
        m_data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (m_folder.Path() + "/data").c_str());
        PrefFolderSetup("CorvellaTest", false, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        // Starts without an address, so a test that names no service sends nothing.
        UseService("");
        m_host.folder = m_folder.Path();
        // Comes last, so that LogHas and LogCount do not see messages from the setup.
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        // The settings are shared by the whole process and would otherwise reach the next test.
        EngSecuritySettingsClear();
        DebugClearLogs(0);
    }
    // Writes the settings file with the service's base address (none when empty).
    void UseService(const std::string &address, const std::string &key = "score-key!")
    {
        std::string path = m_folder.File("Security.ini");
        // Opening with "w" empties the file, so an address from an earlier call is gone before the
        // settings are loaded again.
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        if (!address.empty())
            fprintf(f, "ScoresAddress=%s\n", address.c_str());
        fprintf(f, "ScoresKey=%s\n", key.c_str());
        fclose(f);
        EngSecuritySettingsLoad(path.c_str());
    }
    // Has to match the path that PrefFolderSetup makes from XDG_DATA_HOME and the program name
    // given in SetUp.
    std::string ScoresFolder() { return m_folder.Path() + "/data/Quillfen/CorvellaTest/Scores"; }

    // Declared first and so destroyed last, after m_data, whose variable points into this folder.
    TempFolder m_folder{"scores-test"};
    std::unique_ptr<ScopedEnv> m_data;
    FakeRules m_rules;
    FakeHost m_host;
};
