// The keys page inside the options menu: key names in the current language (whole words only),
// the foundation rows of the one game without them, the mouse message and the K key.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/pc/EngWindow.h"
#include "tests/screens/options/OptionsTestSupport.h"

// Checks how the keys page builds its labels and how the K key leaves it. The page puts the
// language's key names into the texts of controls already in the window, so a test that needs
// other words loads them before the menu opens. The texts and the key states are global: the first
// are replaced by freeing and loading the languages again, the second are cleared after each test.
// Actions on the game are checked through its log.
class KeysPageTest : public OptionsSuite
{
protected:
    void OpenKeys()
    {
        game->options.lastOptionsPage = OPTIONS_PAGE_KEYS;
        Open();
    }
    // The project's texts with some lines replaced, loaded from a folder of the test.
    void UseTexts(const std::map<std::string, std::string> &replaced)
    {
        const std::string source = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/Texts/English.txt";
        std::filesystem::create_directories(work.File("Texts"));
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(work.File("Texts/English.txt"), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
        {
            // The token is the text before the equals sign. A line without one counts as a token
            // in full, so comments and blank lines are copied as they are unless the map names
            // them.
            const std::string token = line.substr(0, line.find('='));
            auto it = replaced.find(token);
            out << (it != replaced.end() ? token + "=" + it->second : line) << "\n";
        }
        // Closed by hand so the last lines are on disk before the language loader reads the file.
        out.close();
        EngLanguagesFreeAll();
        const std::string common = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/CommonTexts";
        // The old texts are freed first, then the three steps run in this order, each one only if
        // the one before succeeded. A failure here returns from the helper, and the calling test
        // goes on.
        ASSERT_TRUE(EngLanguagesInit(work.File("Texts").c_str(), nullptr, true) &&
                    EngLanguagesInitAddExtraTextsPath(common.c_str()) && EngLanguagesInitFinished());
    }
    void TearDown() override
    {
        // The key table is shared by the whole program, so a key that a test left down must not
        // reach the next one.
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        OptionsSuite::TearDown();
    }
};

TEST_F(KeysPageTest, KeyNamesTakeTheLanguagesWordsAsWholeWordsOnly)
{
    UseTexts({{"Misc_ControlKey", "Strg"},
              {"Misc_ShiftKey", "Umschalt"},
              {"Misc_NumberKeys", "Zahlentasten"},
              {"Misc_TabKey", "Tabulator"},
              {"Misc_EscapeKey", "Esc"}});
    Open();
    // The options menu's own controls in the window take part too: whole words only.
    options->m_TypeBg->SetText("Tablet Controllers escaped, shift tab");
    ChoosePage(OPTIONS_PAGE_KEYS);
    // Boards2Key has two key names in one label and both must change; ToggleModeKey has none of
    // the replaced words and stays as it was.
    const struct
    {
        const char *id;
        const char *text;
    } expected[] = {{"NewGameKey", "Strg + N"},
                    {"UndoKey", "Strg + Z"},
                    {"RedoKey", "Strg + Y"},
                    {"Boards2Key", "Strg + Zahlentasten"},
                    {"Cameras2Key", "Zahlentasten"},
                    {"DeckCardKey", "Tabulator"},
                    {"EditBoardKey", "Umschalt + B"},
                    {"MainMenuKey", "Esc"},
                    {"ToggleModeKey", "Alt + Enter"},
                    {"TypeBg", "Tablet Controllers escaped, Umschalt Tabulator"},
                    {"Undo", "Undo Last Move"}};
    for (const auto &e : expected)
    {
        ASSERT_NE(Control(e.id), nullptr) << e.id;
        EXPECT_STREQ(Control(e.id)->GetTextP(), e.text) << e.id;
    }
    // A label without one of the words keeps its language binding; a replaced one loses it.
    EXPECT_TRUE(Control("Undo")->IsLanguageTokenOn());
    // The binding matters because a label that keeps it still takes its text from the language.
    EXPECT_TRUE(Control("Note")->IsLanguageTokenOn());
}

TEST_F(KeysPageTest, TheFoundationRowsAreDisabledOnlyForTheGameWithoutThem)
{
    for (int acup : {104, 7})
    {
        game->acup = acup;
        OpenKeys();
        // Game 104 is the one without foundations, so its rows must be disabled; 7 stands for the
        // other games. UndoKey is checked for both to show that the rest of the page is untouched.
        const bool enabled = acup != 104;
        EXPECT_EQ(Control("FoundationKeyText")->IsEnabled(), enabled) << acup;
        EXPECT_EQ(Control("FoundationKey")->IsEnabled(), enabled) << acup;
        EXPECT_TRUE(Control("UndoKey")->IsEnabled()) << acup;
        screens->End(1);
    }
}

TEST_F(KeysPageTest, TheMouseMessageFollowsTheSwapOption)
{
    const std::string left = EngLanguagesGetText("Misc_LeftMouseButton");
    const std::string right = EngLanguagesGetText("Misc_RightMouseButton");
    const std::string quick = EngLanguagesGetText("Keys_MouseControlsQuickMoves");
    const std::string drag = EngLanguagesGetText("Keys_MouseControlsDragCrards");
    const std::string swap = EngLanguagesGetText("Keys_MouseControlsSwap");
    // Swapping exchanges the two actions and not the lines: the left button is named first both
    // times and the hint about swapping stays last. The words come from the loaded language, so a
    // change of wording does not break the check.
    EXPECT_EQ(KeysCC::MouseMessage(false), left + ": " + drag + "\n" + right + ": " + quick + "\n\n" + swap);
    EXPECT_EQ(KeysCC::MouseMessage(true), left + ": " + quick + "\n" + right + ": " + drag + "\n\n" + swap);

    OpenKeys();
    options->ButtonsCallback(Control("Mouse"), nullptr);
    EXPECT_TRUE(mwin->IsPopupOn());
}

TEST_F(KeysPageTest, KLeavesThroughTheOptionsBackSoTheSettingsAreWritten)
{
    for (int state : {2, 3})
    {
        game->state = state;
        // Cleared before the page opens, so the counts belong to this pass and a save made by the
        // opening itself would be noticed.
        game->log.clear();
        OpenKeys();
        // The state is set by hand as a fresh press; the page must reset it to 0, so that one
        // press is not handled twice.
        EngKeyStates[KeysCC::KEY_K] = 2;
        screens->Tick();
        EXPECT_EQ(EngKeyStates[KeysCC::KEY_K], 0) << state;
        EXPECT_EQ(game->Count("save settings"), 1) << state;
        // The settings are written in both states, but the call that leaves the screen is expected
        // in state 3 alone.
        EXPECT_EQ(game->Count("leave screen"), state == 3 ? 1 : 0) << state;
        screens->End(1);
    }
}
