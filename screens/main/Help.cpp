/*
 * Builds and runs the rules screen from one control table, which creates the controls, clears
 * their pointers and names them by index. On each start StartingCB first settles whether a
 * tutorial exists, then BuildRulesText fills the shared text buffer and lays out the glossary
 * buttons, and only then does the script control get the text. Clicks come in through
 * ButtonsCallback, and F1 is polled in TickCB. Leaving goes through HelpDoneCB, except when a
 * tutorial is started from game state 2. The rules text, glossary count, added height and pulse
 * phase are static, so they outlive a controller and are shared between instances.
 */
#include "screens/main/Help.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMiscValues.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptButton.h"
#include "records/GameIds.h"
#include "rules/GenClass.h"
#include "screens/main/InGameLayout.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/main/InGameHost.h"
#include "screens/main/MainMenuHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

#include <algorithm>
#include <string>

namespace
{
using Def = _KivControlDef<HelpCollectionController>;
using C = HelpCollectionController;

constexpr float kGlosScaleX = 0.9f, kGlosScaleY = 0.95f;
// The number is pasted into the member name and both strings, so it has to be written as a
// literal: KIV_GLOS(3, ...) fills m_Glos3 with the id "Glos3" and the starting text "Glos 3".
#define KIV_GLOS(n, x, y)                                                                                            \
    {&C::m_Glos##n, "Glos" #n, MWIN_BUTTON_PUSH, "Main", "Glos " #n, nullptr, x, y, 31, 21, kGlosScaleX, kGlosScaleY, \
     MWIN_ALIGN_CENTRE}

// The glossary buttons' places here are only where they start: each start places them again.
const Def kHelpControls[] = {
    {&C::m_Bg, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 215, 105, 410, 320, 1, 1, MWIN_ALIGN_CENTRE},
    {&C::m_Title, "Title", MWIN_BUTTON_PUSH, "Back1", "Title", nullptr, 215, 69, 410, 36, 1, 1, MWIN_ALIGN_CENTRE},
    {&C::m_ScriptBg, "ScriptBg", MWIN_BUTTON_PUSH, "Black", "", nullptr, 220, 109, 401, 261, 1, 1, MWIN_ALIGN_LEFT},
    {&C::m_Script, "Script", MWIN_BUTTON_SCRIPT, MWIN_TEXBUT_NONE, "", nullptr, 224.17f, 113.37f, 393, 253, 1, 1,
     MWIN_ALIGN_LEFT},
    KIV_GLOS(1, 222, 371),
    KIV_GLOS(2, 258, 371),
    KIV_GLOS(3, 293, 371),
    KIV_GLOS(4, 329, 371),
    KIV_GLOS(5, 364, 371),
    KIV_GLOS(6, 400, 371),
    KIV_GLOS(7, 435, 371),
    KIV_GLOS(8, 470, 371),
    KIV_GLOS(9, 222, 395),
    KIV_GLOS(10, 258, 395),
    KIV_GLOS(11, 293, 395),
    KIV_GLOS(12, 329, 395),
    KIV_GLOS(13, 364, 395),
    KIV_GLOS(14, 400, 395),
    KIV_GLOS(15, 435, 395),
    KIV_GLOS(16, 470, 395),
    {&C::m_Tutorial, "Tutorial", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Tutorial", "Help_Tutorial", 553, 389,
     64.96f, 26, kGlosScaleX, kGlosScaleY, MWIN_ALIGN_CENTRE},
    {&C::m_Done, "Done", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Done", "Common_ButtonDone", 364, 426, 112, 31, 1, 1,
     MWIN_ALIGN_CENTRE},
};
#undef KIV_GLOS

// The order matters: slot i shows entry i of the game's glossary, so index 0 is m_Glos1 and a
// click on it opens entry 0.
MWinButton *C::*const kGlossarySlots[C::NUM_GLOSSARY_BUTTONS] = {
    &C::m_Glos1,  &C::m_Glos2,  &C::m_Glos3,  &C::m_Glos4,  &C::m_Glos5,  &C::m_Glos6,  &C::m_Glos7,  &C::m_Glos8,
    &C::m_Glos9,  &C::m_Glos10, &C::m_Glos11, &C::m_Glos12, &C::m_Glos13, &C::m_Glos14, &C::m_Glos15, &C::m_Glos16,
};

const _KivControlStyle kHelpStyle = {"Main", {1, 1, 1, 0.7f}};

// The explanation of each glossary term; its title is the term's sub-text of the title list.
const char *const kGlossaryTextTokens[HelpCC::NUM_GLOSSARY_TERMS] = {
    "Help_GlossaryTitleList",
    "Help_GlossaryTextFoundation",
    "Help_GlossaryTextCell",
    "Help_GlossaryTextTableau",
    "Help_GlossaryTextFan",
    "Help_GlossaryTextStock",
    "Help_GlossaryTextWaste",
    "Help_GlossaryTextReserve",
    "Help_GlossaryTextUpInSuit",
    "Help_GlossaryTextUpBySameColour",
    "Help_GlossaryTextUpByAltColour",
    "Help_GlossaryTextDownByAltColour",
    "Help_GlossaryTextDownInSuit",
    "Help_GlossaryTextDownBySameColour",
    "Help_GlossaryTextDownByDifferentSuit",
    "Help_GlossaryTextUpAnySuit",
    "Help_GlossaryTextDownAnySuit",
    "Help_GlossaryTextUpOrDownAnySuit",
    "Help_GlossaryTextUpOrDownInSuit",
};

// Module state: the text the script control shows, the glossary of the current game, the phase
// of the tutorial button's pulse.
std::string s_rules_text;
int s_num_glossary = 0;
// Counts the first row too: with buttons 21 high it is 21 for one row and 44 (21 + 21 + 2) for
// two. It is 0 when the first button or the script control is missing.
int s_glossary_added_height = 0;
// Not reset by StartingCB, so the pulse goes on from where it last stopped.
float s_tutorial_phase = 0;

const EngInt32 *CurrentGlossary(GenClass *gen)
{
    // The index must lie both within the games currently listed and below GEN_NUM_GAMES. Null
    // means no glossary, and both callers test for it.
    if (!gen || gen->currentGameNum < 0 || gen->currentGameNum >= gen->numCurrentGames ||
        gen->currentGameNum >= GEN_NUM_GAMES)
        return nullptr;
    return gen->currentGames[gen->currentGameNum].glossaryIds;
}

bool IsGlossaryTerm(EngInt32 k)
{
    // Guards the lookup in kGlossaryTextTokens as well as the title list. Term 0 passes, although
    // BuildRulesText ignores zeros at the end of a glossary.
    return k >= 0 && k < HelpCC::NUM_GLOSSARY_TERMS;
}

// The screens a page opened from the main menu returns to by going back.
bool IsMenuPageScreen(unsigned id)
{
    // HelpDoneCB goes back one screen only for these ids. Any other id, KIV_SCREEN_HELP included,
    // makes it end the screens and set the playing state.
    static const unsigned kPages[] = {KIV_SCREEN_ABOUT,    KIV_SCREEN_OPTIONS, KIV_SCREEN_GENERAL,
                                      KIV_SCREEN_DISPLAY,  KIV_SCREEN_STARTUP, KIV_SCREEN_KEYS,
                                      KIV_SCREEN_SOUNDS,   KIV_SCREEN_FRIENDS, KIV_SCREEN_FRIENDS_LIST,
                                      KIV_SCREEN_VIDEOS,   KIV_SCREEN_PRINT,   KIV_SCREEN_DECKS,
                                      KIV_SCREEN_DECK_GEN, KIV_SCREEN_PUBLISH, KIV_SCREEN_SETS};
    for (unsigned page : kPages)
        if (page == id)
            return true;
    return false;
}
} // namespace

void HelpDoneCB(const MWinGame &game)
{
    DebugExitIfFalse(bool(game), ENG_FUNC, "No game_p");
    if (!game)
        return;
    // Done before the ways out divide, so the key is cleared both when going back and when
    // returning to the game.
    game.Get<InGameHost>()->ClearEscapeKey();
    MWin *mwin = game.Get<PlayersHost>()->GetMWin();
    MWinScreens *screens = mwin ? mwin->GetScreensIfSet() : nullptr;
    if (game.Get<PlayersHost>()->GetGameState() == GAME_STATE_MAIN_MENU && screens && screens->IsOn() &&
        IsMenuPageScreen(screens->GetCurrentScreen()))
    {
        screens->GoBack();
        return;
    }
    // With no MWin or no screens there is nothing to end, but the clock still resumes and the
    // state still becomes playing.
    if (screens)
        screens->End(1);
    game.Get<OptionsHost>()->ResumeGameTime();
    game.Get<DeckScreensHost>()->SetGameState(GAME_STATE_PLAYING);
}

// --- Layout ---

HelpCollectionController::HelpCollectionController(MWinScreens *screens) : MWinFullScreenController("Help")
{
    m_screens = screens;
    m_mwin = nullptr;
    ClearButtonPointers();
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

void HelpCollectionController::ClearButtonPointers()
{
    MWinFullScreenController::ClearButtonPointers();
    // Walks the control table, so a control added there is cleared without a change here.
    for (const Def &d : kHelpControls)
        this->*d.slot = nullptr;
}

MWinButton *HelpCollectionController::GetGlossaryButton(int i) const
{
    return i >= 0 && i < NUM_GLOSSARY_BUTTONS ? this->*kGlossarySlots[i] : nullptr;
}

bool HelpCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return KivAddControls(this, window, kHelpControls, kHelpStyle, ENG_FUNC);
}

// --- Behaviour ---

HelpCC::HelpCC(MWinScreens *screens) : HelpCollectionController(screens)
{
    // The base constructor has already run, so m_game is read as it left it. m_gen stays null
    // without a game, which is why later methods test it again.
    m_gen = m_game ? m_game.Get<OptionsHost>()->GetGenClass() : nullptr;
    DebugExitIfFalse(m_gen != nullptr, ENG_FUNC, "No gen.");
}

const char *HelpCC::GetRulesText()
{
    return s_rules_text.c_str();
}

int HelpCC::GetNumGlossaryEntries()
{
    return s_num_glossary;
}

int HelpCC::GetGlossaryAddedHeight()
{
    return s_glossary_added_height;
}

MWinButton *HelpCC::TutorialControl()
{
    // The title-bar button takes precedence over the one in the layout. BuildRulesText compares
    // the result with m_Tutorial to learn whether the layout button takes up room in the glossary
    // rows. The result can be null.
    MWinWindow *window = m_Tutorial ? m_Tutorial->GetWindow() : m_MainWin;
    if (window && window->GetExtraButton())
        return window->GetExtraButton();
    return m_Tutorial;
}

void HelpCC::StartingCB(void *)
{
    if (MWinScriptButton *script = MWinScriptButton::From(m_Script))
    {
        script->SetTextColour(0.8f, 0.8f, 0.8f, 1);
        script->SetStyle(1, 0.8f, 0.8f, 0.2541f, 1, 0);
        script->SetStyle(2, 0.3325f, 0.4831f, 0.8f, 1, 0);
    }
    // Known first: the glossary rows keep clear of a shown Tutorial button.
    m_tutorial_available = m_game && m_game.Get<InGameHost>()->TutorialIsAvailableForCurrentGame(1);
    // Has to come before SetScriptText: it fills the buffer passed there and may also make the
    // script control taller.
    BuildRulesText();
    if (MWinScriptButton *script = MWinScriptButton::From(m_Script))
        script->SetScriptText(s_rules_text.data());

    if (MWinButton *tutorial = TutorialControl())
    {
        if (m_tutorial_available)
            tutorial->Show();
        else
            tutorial->Hide();
    }

    if (m_game && m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_MAIN_MENU)
    {
        // The main menu's panel: no background, title or Done.
        for (MWinButton *b : {m_Bg, m_Title, m_Done})
            if (b)
                b->Hide();
        return;
    }
    if (m_Done)
        m_Done->SetEscapeButtonForParentWindow();
    char title[256] = "";
    const char *name = m_gen ? m_gen->GetGameName(m_gen->currentGameNum) : "";
    EngLanguagesSetStringFromTokenWith1Arg("Help_RulesForGame", name, title, sizeof(title));
    if (m_Title)
        m_Title->SetText(title);
    // The window is titled and its buttons centred only after BuildRulesText has given them their
    // final sizes.
    MWinWindow *window = m_Done ? m_Done->GetWindow() : m_MainWin;
    if (window)
    {
        window->SetTitle(title);
        window->CenterAllButtons(1, 1);
    }
}

void HelpCC::BuildRulesText()
{
    // Assigns rather than appends, so a second start does not pile the new rules onto the old
    // ones.
    s_rules_text = "<1<";
    s_rules_text += EngLanguagesGetText("Help_Object");
    s_rules_text += "\n";
    if (m_gen)
    {
        s_rules_text += m_gen->GetGameString(2, -1, 0);
        for (int i = 0; i < 8; i++)
        {
            // The engine keeps each answer in one buffer: the title is copied before the rules.
            const std::string section = m_gen->GetGameString(3, -1, i);
            // An empty title skips just that section; later ones are still added.
            if (section.empty())
                continue;
            s_rules_text += "\n\n<1<";
            s_rules_text += section;
            s_rules_text += "\n";
            s_rules_text += m_gen->GetGameString(4, -1, i);
        }
    }

    // The glossary: the entries up to the last non-zero one, in rows that wrap at the script's
    // right edge.
    const EngInt32 *glossary = CurrentGlossary(m_gen);
    // Zeros between used entries count, those after the last one do not: {4, 0, 7, 0, ...} gives n
    // = 3.
    int n = 0;
    for (int i = 0; glossary && i < NUM_GLOSSARY_BUTTONS; i++)
        if (glossary[i] != 0)
            n = i + 1;
    s_num_glossary = n;
    MWinButton *first = m_Glos1;
    if (!first || !m_Script)
    {
        s_glossary_added_height = 0;
        return;
    }
    const _Dimension *g = first->GetAreaP();
    const _Dimension *s = m_Script->GetAreaP();
    // The difference of the truncated edges, not the truncated height: y 10.6 and height 21.5 give
    // 32 - 10 = 22.
    const int h = int(g->y + g->height) - int(g->y);
    int added = h;
    int rows = n > 0 ? 1 : 0;
    const int left = int(s->x);
    // With the table's places the right edge is int(224.17 + 393) = 617, or 553 - 6 = 547 when the
    // Tutorial button stands in the layout.
    int right = int(s->x + s->width);
    // The Tutorial button stands at the right end of the rows: the glossary wraps before it.
    if (m_tutorial_available && m_Tutorial && TutorialControl() == m_Tutorial)
        right = std::min(right, int(m_Tutorial->GetAreaP()->x) - 6);
    int x = left;
    int y = int(g->y);
    for (int i = 0; i < NUM_GLOSSARY_BUTTONS; i++)
    {
        MWinButton *b = GetGlossaryButton(i);
        if (!b)
            continue;
        // Also covers a null glossary: n is then 0, so every button is hidden here and glossary[i]
        // below is not reached.
        if (i >= n)
        {
            b->Hide();
            continue;
        }
        // An entry that names no known term gets an empty button (its popup shows nothing).
        const EngInt32 k = glossary[i];
        b->SetText(IsGlossaryTerm(k) ? EngLanguagesGetString("Help_GlossaryTitleList", k) : "");
        const int w = int(b->GetTextWidth()) + 8;
        // A button ending exactly at the edge stays in its row. With left 224, right 547 and
        // buttons 68 wide, x runs 224, 298, 372, 446; the fifth would end at 520 + 68 = 588, so it
        // wraps. With right 617 it would still fit.
        if (x + w > right)
        {
            x = left;
            y += h + 2;
            added += h + 2;
            rows++;
        }
        b->SetPosAndSize(float(x), float(y), float(w), float(h));
        x += w + 6;
    }
    s_glossary_added_height = added;

    if (rows < 2)
    {
        // The second row is not needed: the script takes its room (both rows without a glossary).
        const float grow = float(n > 0 ? added : 2 * added);
        // With a row height of 21 the script grows from 253 to 274 for one row, or to 295 without
        // a glossary. Its background must grow by the same amount to keep framing it.
        m_Script->SetPosAndSize(s->x, s->y, s->width, s->height + grow);
        if (m_ScriptBg)
        {
            const _Dimension *bg = m_ScriptBg->GetAreaP();
            m_ScriptBg->SetPosAndSize(bg->x, bg->y, bg->width, bg->height + grow);
        }
        // The single row moves down by as much as the script grew, for example from y 371 to 392;
        // otherwise the taller script would cover it.
        for (int i = 0; i < n; i++)
            if (MWinButton *b = GetGlossaryButton(i))
            {
                const _Dimension *a = b->GetAreaP();
                b->SetPosAndSize(a->x, a->y + float(added), a->width, a->height);
            }
    }
}

void HelpCC::ShowGlossaryEntry(int entry)
{
    const EngInt32 *glossary = CurrentGlossary(m_gen);
    if (!glossary || entry < 0 || entry >= NUM_GLOSSARY_BUTTONS || !m_mwin)
        return;
    const EngInt32 k = glossary[entry];
    if (!IsGlossaryTerm(k))
    {
        DebugError(ENG_FUNC, "Invalid glossary term %d", (int)k);
        return;
    }
    // The title is copied: the text lookup below may reuse the language table's buffers.
    const std::string title = EngLanguagesGetString("Help_GlossaryTitleList", k);
    // The 400 is meant for this popup alone, so the call after PopupMessage replaces it with -2.
    m_mwin->PopupSetSizes(-1, 400, -1, -1);
    m_mwin->PopupMessage(title.c_str(), EngLanguagesGetText(kGlossaryTextTokens[k]));
    m_mwin->PopupSetSizes(-1, -2, -1, -1);
}

void HelpCC::TickCB()
{
    MWinButton *tutorial = TutorialControl();
    // A throb value of 0 gives alpha 0.5 and a value of 1 gives full alpha, so within that range
    // the button never fades out completely.
    if (tutorial && tutorial->IsShown() && m_tutorial_available)
        tutorial->SetAlpha(0.5f + 0.5f * EngMiscThrobTick(&s_tutorial_phase, 2 * eng_main_frame_period, nullptr));

    // F1 leaves only while this screen is current and no popup is open, so it does not close the
    // help from under a glossary popup.
    if (EngKeyStates[KEY_F1] > 1 && m_mwin && m_mwin->IsOn() && !m_mwin->IsPopupOn() && m_screens &&
        m_screens->GetCurrentScreen() == SCREEN_ID)
    {
        // Cleared before leaving, because F1 also opens the help during play and the same press
        // could otherwise be read again.
        EngKeyStates[KEY_F1] = 0;
        HelpDoneCB(m_game);
    }
}

bool HelpCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    // The window's own hide button acts as Done.
    if (button == m_Done || button->IsHideButtonOfParentWindow())
    {
        HelpDoneCB(m_game);
        return true;
    }
    // Slots may be null, but button is not null here, so an empty slot cannot match.
    for (int i = 0; i < NUM_GLOSSARY_BUTTONS; i++)
        if (button == GetGlossaryButton(i))
        {
            ShowGlossaryEntry(i);
            return true;
        }
    if (button == m_Tutorial || button->IsExtraButtonOfParentWindow())
    {
        TutorialsCB();
        return true;
    }
    return false;
}

void HelpCC::TutorialsCB()
{
    const MWinGame &game = m_game;
    if (!game)
        return;
    // Read before any call to HelpDoneCB, which can change the state to playing; the tests below
    // need the state the click was made in.
    const int state = game.Get<PlayersHost>()->GetGameState();
    // A video is used only when the game has no tutorial script; with both, the script wins.
    if (!game.Get<InGameHost>()->HasTutorialScriptForCurrentGame() &&
        game.Get<InGameHost>()->GetTutorialVideoTypeForCurrentGame() != 0)
    {
        HelpDoneCB(game);
        // From state 3 the video needs the return to the main menu to succeed; if that fails, no
        // video is shown, though the help has already been left.
        if (state == 3 && !game.Get<OptionsHost>()->MenuReturnToMainMenu(4))
            return;
        game.Get<InGameHost>()->ShowTutorialVideo();
        return;
    }
    // From state 2 a game has to be in play first: the saved one if there is one, otherwise a new
    // one.
    if (state == 2)
    {
        if (m_gen && m_gen->CheckForSavedGame())
            game.Get<MainMenuHost>()->MainContinueGame();
        else
            game.Get<MainMenuHost>()->MainNewGameCommand(1);
    }
    else
        HelpDoneCB(game);
    // Set after the game has been continued or started, so that step cannot overwrite the flag.
    if (m_gen)
        m_gen->gen.vars.notCounted = 1;
    // Only leaves a request with InGameHost; the tutorial script is not run from here.
    game.Get<InGameHost>()->SetTutorialStartRequest(2);
}

const char *HelpCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kHelpControls, i);
}
