// The help screen on the real toolkit: the current game's rules and glossary, the glossary rows
// and their popups, the ways back to the table, the tutorial button, and the common way back
// (HelpDoneCB) from a page opened in the main menu.

#include "records/GameIds.h"
#include "tests/screens/main/InGameTestGame.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace ingame_test;

namespace
{
// A page of the main menu (an options page): one empty full-screen window.
class PageScreen : public MWinCollectionController
{
public:
    explicit PageScreen(MWinScreens *screens) { SetScreens(screens); }
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Page"); }
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info = mwin_test::WindowInfo(0, 0, 640, 480);
        MWinWindow *w = collection->AddWindow("MainWin", &info);
        if (w)
            w->SetController(this);
        return w != nullptr;
    }
    void ClearButtonPointers() override {}
};

class HelpTest : public InGameScreensSuite
{
protected:
    HelpCC *Help() { return screens->help.get(); }
    MWinScriptButton *Script() { return MWinScriptButton::From(Help()->m_Script); }
    // The texts of the shown glossary buttons, in order.
    std::vector<std::string> ShownGlossary()
    {
        std::vector<std::string> out;
        for (int i = 0; i < HelpCollectionController::NUM_GLOSSARY_BUTTONS; i++)
        {
            MWinButton *b = Help()->GetGlossaryButton(i);
            if (b && b->IsShown())
                out.push_back(b->GetTextP() ? b->GetTextP() : "");
        }
        return out;
    }
    EngInt32 *Glossary()
    {
        GenClass *g = game.GetGenClass();
        return g->currentGames[g->currentGameNum].glossaryIds;
    }
};
} // namespace

TEST_F(HelpTest, ShowsTheRulesAndGlossaryOfTheCurrentGame)
{
    struct Case
    {
        const char *code;
        const char *title;
        std::vector<std::string> glossary;
    } cases[] = {
        {"KLON", "Rules for Klondike", {"Foundation", "Tableau", "Stock", "Waste", "Up in Suit", "Down by Alternate Color"}},
        {"PYRA", "Rules for Pyramid", {"Stock", "Waste"}},
        {"SPID", "Rules for Spider", {"Tableau", "Stock", "Down in Suit", "Down Any Suit"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        GenClass *g = game.Deal(c.code);
        ASSERT_NE(g, nullptr);
        Open(HelpCC::SCREEN_ID);

        // The objective first, then every titled section with its rules.
        const std::string text = Help()->GetRulesText();
        const std::string objective = g->GetGameString(2, -1, 0);
        ASSERT_FALSE(objective.empty());
        EXPECT_EQ(text.rfind("<1<Object of the game\n" + objective, 0), 0u) << text;
        int sections = 0;
        for (int i = 0; i < 8; i++)
        {
            const std::string title = g->GetGameString(3, -1, i);
            if (title.empty())
                continue;
            sections++;
            const std::string rules = g->GetGameString(4, -1, i);
            EXPECT_NE(text.find("\n\n<1<" + title + "\n" + rules), std::string::npos) << title;
        }
        EXPECT_GT(sections, 0);
        ASSERT_NE(Script(), nullptr);
        EXPECT_EQ(Script()->GetNumParagraphs(), 2 + 3 * sections) << "each title and text a paragraph, a blank line between";
        EXPECT_STREQ(Help()->m_Title->GetTextP(), c.title);
        EXPECT_STREQ(Help()->m_MainWin->GetTitle(), c.title);
        EXPECT_EQ(Help()->m_MainWin->GetEscapeButton(), Help()->m_Done);
        EXPECT_EQ(ShownGlossary(), c.glossary);
        EXPECT_EQ(HelpCC::GetNumGlossaryEntries(), int(c.glossary.size()));
        if (!std::strcmp(c.code, "KLON"))
            Screenshot("help-klondike");
        HelpDoneCB(game.Hosts());
        ASSERT_TRUE(BackInPlay());
    }
}

TEST_F(HelpTest, GlossaryRowsAndTheScriptShareTheTwoReservedRows)
{
    // In the main menu the controls stay where they are built (no centring), so places compare
    // with the built ones: glossary row at 371, row height 21, script 253 high.
    game.state = GAME_STATE_MAIN_MENU;
    const EngInt32 k = 14; // "Down by Different Suit": a long title
    struct Case
    {
        const char *name;
        std::vector<EngInt32> ids;
        std::vector<std::string> shown;
        float scriptGrows;
        float firstRowY;
        bool wraps;
    } cases[] = {
        {"no glossary", {}, {}, 42, 0, false},
        {"one row", {5, 6}, {"Stock", "Waste"}, 21, 392, false},
        {"a zero before the last entry is term 0", {0, 5}, {"", "Stock"}, 21, 392, false},
        {"two rows", {5, 6, 3, 1, k}, {"Stock", "Waste", "Tableau", "Foundation", "Down by Different Suit"}, 0, 371,
         true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        EngInt32 *ids = Glossary();
        for (int i = 0; i < HelpCollectionController::NUM_GLOSSARY_BUTTONS; i++)
            ids[i] = i < int(c.ids.size()) ? c.ids[i] : 0;
        Open(HelpCC::SCREEN_ID);
        EXPECT_FALSE(Help()->m_Bg->IsShown());
        EXPECT_FALSE(Help()->m_Title->IsShown());
        EXPECT_FALSE(Help()->m_Done->IsShown());
        EXPECT_EQ(ShownGlossary(), c.shown);
        _Dimension script, bg;
        Help()->m_Script->GetArea(&script);
        Help()->m_ScriptBg->GetArea(&bg);
        EXPECT_FLOAT_EQ(script.height, 253 + c.scriptGrows);
        EXPECT_FLOAT_EQ(bg.height, 261 + c.scriptGrows) << "the script's frame keeps its margins";
        // The buttons follow each other 6 units apart; a row that is full continues 2 units
        // below the previous one, at the script's left edge.
        int rows = 0;
        _Dimension prev = {0, 0, 0, 0};
        for (int i = 0; i < int(c.shown.size()); i++)
        {
            _Dimension a;
            Help()->GetGlossaryButton(i)->GetArea(&a);
            EXPECT_FLOAT_EQ(a.height, 21);
            EXPECT_LE(a.x + a.width, script.x + script.width + 1) << i;
            if (i == 0)
            {
                EXPECT_FLOAT_EQ(a.y, c.firstRowY);
                EXPECT_FLOAT_EQ(a.x, 224) << "rows start at the script's left edge";
                rows = 1;
            }
            else if (a.y == prev.y)
                EXPECT_FLOAT_EQ(a.x, prev.x + prev.width + 6) << i;
            else
            {
                EXPECT_FLOAT_EQ(a.y, prev.y + 23) << i;
                EXPECT_FLOAT_EQ(a.x, 224) << i;
                EXPECT_GT(prev.x + prev.width + 6 + a.width, script.x + script.width) << "it did not fit";
                rows++;
            }
            prev = a;
        }
        EXPECT_EQ(rows > 1, c.wraps);
        if (c.wraps)
            Screenshot("help-glossary-rows");
        HelpDoneCB(game.Hosts());
        ASSERT_FALSE(screens->IsOn());
        game.state = GAME_STATE_MAIN_MENU;
    }
}

TEST_F(HelpTest, AGlossaryButtonExplainsItsTermInAPopup)
{
    Open(HelpCC::SCREEN_ID);
    ASSERT_TRUE(ClickControl(Help()->GetGlossaryButton(0)) || mwin->IsPopupOn());
    ASSERT_TRUE(mwin->IsPopupOn());
    ASSERT_NE(mwin->GetPopupMessageButton(), nullptr);
    EXPECT_STREQ(mwin->GetPopupMessageButton()->GetTextP(), EngLanguagesGetText("Help_GlossaryTextFoundation"));
    Screenshot("help-glossary-popup");

    // F1 does not close the help under the popup.
    EngKeyStates[HelpCC::KEY_F1] = 2;
    Tick();
    EXPECT_TRUE(screens->IsOn());
    EXPECT_EQ(EngKeyStates[HelpCC::KEY_F1], 2);
    EngKeyStates[HelpCC::KEY_F1] = 0;

    // An entry that names no term shows nothing.
    mwin->ClosePopupIfOn();
    Glossary()[1] = 99;
    Help()->ShowGlossaryEntry(1);
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_TRUE(LogHas("Invalid glossary term 99"));
}

TEST_F(HelpTest, DoneEscapeAndF1GoBackToTheGame)
{
    struct Case
    {
        const char *name;
        std::function<void()> leave;
    } cases[] = {
        {"Done", [this] { ClickControl(Help()->m_Done); }},
        {"Escape",
         [this]
         {
             Key(27);
             Tick();
         }},
        {"F1",
         [this]
         {
             EngKeyStates[HelpCC::KEY_F1] = 2;
             Tick();
             EXPECT_EQ(EngKeyStates[HelpCC::KEY_F1], 0) << "the key is used up";
         }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        game.PauseGameTime(1); // the in-game menu paused the clock when it opened the help
        game.calls.clear();
        Open(HelpCC::SCREEN_ID);
        c.leave();
        EXPECT_TRUE(BackInPlay());
        EXPECT_TRUE(game.Called("clear escape"));
        EXPECT_TRUE(game.Called("resume clock"));
    }
}

TEST_F(HelpTest, GlossaryRowsKeepClearOfAShownTutorialButton)
{
    // The Tutorial button stands at the right end of the glossary rows: with it shown, a row
    // wraps before it, so no glossary button lies under it, in one row or in two.
    const EngInt32 k = 14; // "Down by Different Suit": a long title
    // One row that reaches the button's place (it would move down beside it), two rows, a short row.
    const std::vector<std::vector<EngInt32>> glossaries = {{5, 6, 5, 6, 5, 6}, {5, 6, 3, 1, k, 12, 13}, {5, 6}};
    for (int state : {2, 3})
        for (const std::vector<EngInt32> &ids : glossaries)
        {
            SCOPED_TRACE(testing::Message() << "state " << state << ", " << ids.size() << " entries");
            game.Deal("KLON");
            game.state = state;
            game.tutorialScript = true;
            EngInt32 *g = Glossary();
            for (int i = 0; i < HelpCollectionController::NUM_GLOSSARY_BUTTONS; i++)
                g[i] = i < int(ids.size()) ? ids[i] : 0;
            Open(HelpCC::SCREEN_ID);
            ASSERT_TRUE(Help()->m_Tutorial->IsShown());
            _Dimension t;
            Help()->m_Tutorial->GetScreenArea(&t);
            for (int i = 0; i < int(ids.size()); i++)
            {
                _Dimension a;
                Help()->GetGlossaryButton(i)->GetScreenArea(&a);
                // Half a unit is the rounding of the Tutorial button's place.
                const bool apart =
                    a.x + a.width <= t.x || a.y + a.height <= t.y + 0.5f || a.y >= t.y + t.height - 0.5f;
                EXPECT_TRUE(apart) << "glossary button " << i << " at " << a.x << "," << a.y << " w " << a.width
                                   << " under the Tutorial button at " << t.x << "," << t.y;
            }
            HelpDoneCB(game.Hosts());
            game.tutorialScript = false;
        }
}

TEST_F(HelpTest, TheTutorialButtonStartsTheGamesTutorial)
{
    struct Case
    {
        const char *name;
        int state;
        bool script;
        int video;
        bool refuse;
        bool shown;
        std::vector<std::string> calls; // in order, after the press
        bool flagged;
    } cases[] = {
        {"nothing to show", 3, false, 0, false, false, {}, false},
        {"script, in play", 3, true, 0, false, true, {"resume clock", "tutorial start 2"}, true},
        {"video, in play", 3, false, 1, false, true, {"resume clock", "main menu 4", "tutorial video"}, false},
        {"video, menu refused", 3, false, 1, true, true, {"resume clock", "main menu 4"}, false},
        {"script, main menu", 2, true, 0, false, true, {"new game command 1", "tutorial start 2"}, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        GenClass *g = game.Deal("KLON");
        // No player: the main menu finds no saved game of this game.
        game.world.hasPlayer = false;
        game.state = c.state;
        game.tutorialScript = c.script;
        game.tutorialVideo = c.video;
        game.refuseMainMenu = c.refuse;
        Open(HelpCC::SCREEN_ID);
        EXPECT_EQ(Help()->m_Tutorial->IsShown(), c.shown);
        if (c.shown)
        {
            game.calls.clear();
            ClickControl(Help()->m_Tutorial);
            std::vector<std::string> seen;
            for (const std::string &call : game.calls)
                if (call != "clear escape")
                    seen.push_back(call);
            EXPECT_EQ(seen, c.calls);
            EXPECT_EQ(g->gen.vars.notCounted, c.flagged ? 1 : 0);
        }
        if (screens->IsOn())
            HelpDoneCB(game.Hosts());
        game.world.hasPlayer = true;
    }
}

TEST_F(HelpTest, TheTutorialButtonPulses)
{
    Open(HelpCC::SCREEN_ID);
    ASSERT_TRUE(Help()->m_Tutorial->IsShown());
    eng_main_frame_period = 0.1f;
    float low = 2, high = -1;
    for (int i = 0; i < 40; i++)
    {
        Tick();
        const float a = Help()->m_Tutorial->GetAlpha();
        low = std::min(low, a);
        high = std::max(high, a);
    }
    eng_main_frame_period = 1.0f / 60;
    EXPECT_GE(low, 0.5f - 1e-4f);
    EXPECT_LE(high, 1.0f + 1e-4f);
    EXPECT_GT(high - low, 0.3f);
}

TEST_F(HelpTest, LeavingAPageOpenedInTheMainMenuGoesBackOneScreen)
{
    PageScreen page(screens.get());
    const unsigned pages[] = {KIV_SCREEN_GENERAL, KIV_SCREEN_OPTIONS, KIV_SCREEN_SETS};
    for (unsigned id : pages)
        ASSERT_TRUE(screens->AddScreen(id, &page));
    for (unsigned id : pages)
    {
        SCOPED_TRACE(id);
        game.state = GAME_STATE_MAIN_MENU;
        Open(HelpCC::SCREEN_ID);
        screens->GotoScreen(id, nullptr);
        ASSERT_EQ(screens->GetCurrentScreen(), id);
        HelpDoneCB(game.Hosts());
        EXPECT_TRUE(screens->IsOn());
        EXPECT_EQ(screens->GetCurrentScreen(), HelpCC::SCREEN_ID);
        EXPECT_EQ(game.state, 2) << "still in the main menu";

        // From a screen that is no page, the screens end and the game is in play.
        HelpDoneCB(game.Hosts());
        EXPECT_TRUE(BackInPlay());
    }
    screens->RemoveAllScreens();
}
