// The general options page: its layout table and what its controls do.

#include "screens/options/General.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<GeneralCollectionController>;
using C = GeneralCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, L = MWIN_BUTTON_LIST;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign R = MWIN_ALIGN_RIGHT, M = MWIN_ALIGN_CENTRE;

// The type column must suit the binding in StartingCB: CH rows are looked up as MWinChoice and L
// rows as MWinList, and a lookup that gives null skips the binding without a message. Controls
// beside a "?" button are 230 wide and end at 520, leaving room for the button at 530; those
// without one are 259 wide and end at 549.
const Def kGeneralControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 50, 85, 540, 285, M},
    {&C::m_GameSpeedText, "GameSpeedText", P, NONE, "Game Speed", "General_GameSpeed", 105, 90, 180, 20, R},
    {&C::m_GameSpeed, "GameSpeed", CH, DEF, " ", "General_GameSpeed", 290, 90, 230, 20, M},
    {&C::m_GameSpeedInfo, "GameSpeedInfo", P, DEF, "?", nullptr, 530, 90, 21, 20, M},
    {&C::m_UndoText, "UndoText", P, NONE, "Undo Level", "General_UndoText", 105, 115, 180, 20, R},
    {&C::m_Undo, "Undo", CH, DEF, " ", nullptr, 290, 115, 230, 20, M},
    {&C::m_UndoInfo, "UndoInfo", P, DEF, "?", nullptr, 530, 115, 21, 20, M},
    {&C::m_FndEffectsText, "FndEffectsText", P, NONE, "Foundation Effects", "General_FndEffectsText", 60, 140, 225,
     20, R},
    {&C::m_FndEffects, "FndEffects", L, DEF, "Row 1", nullptr, 290, 140, 259, 20, M},
    {&C::m_ShowPlayMovesText, "ShowPlayMovesText", P, NONE, "Highlight Playable Moves", "General_ShowPlayMovesText",
     60, 165, 225, 20, R},
    {&C::m_ShowPlayMoves, "ShowPlayMoves", CH, DEF, " ", nullptr, 290, 165, 259, 20, M},
    {&C::m_SwapButtonsText, "SwapButtonsText", P, NONE, "Swap mouse buttons", "General_SwapButtonsText", 60, 190, 225,
     20, R},
    {&C::m_SwapButtons, "SwapButtons", CH, DEF, " ", nullptr, 290, 190, 259, 20, M},
    {&C::m_CursorSpeedText, "CursorSpeedText", P, NONE, "Cursor Speed", "General_CursorSpeedText", 60, 215, 225, 20,
     R},
    {&C::m_CursorSpeed, "CursorSpeed", CH, DEF, " ", nullptr, 290, 215, 230, 20, M},
    {&C::m_CursorSpeedInfo, "CursorSpeedInfo", P, DEF, "?", nullptr, 530, 215, 21, 20, M},
    {&C::m_DateFormatText, "DateFormatText", P, NONE, "Date Format", "General_DateFormatText", 60, 240, 225, 20, R},
    {&C::m_DateFormat, "DateFormat", CH, DEF, " ", nullptr, 290, 240, 259, 20, M},
    {&C::m_UpdateScoresText, "UpdateScoresText", P, NONE, "Update World Scores", "General_UpdateScoresText", 60, 265,
     225, 20, R},
    {&C::m_UpdateScores, "UpdateScores", CH, DEF, " ", nullptr, 290, 265, 259, 20, M},
    {&C::m_LangFlag, "LangFlag", P, "Main", "", nullptr, 55, 90, 40, 35, R},
    {&C::m_Device, "Device", P, DEF, "Device", nullptr, 55, 330, 60, 30, M},
    {&C::m_EndGameText, "EndGameText", P, NONE, "END GAME OPTIONS", "General_EndGameText", 125, 290, 414, 19, M},
    {&C::m_EndGameCardsText, "EndGameCardsText", P, NONE, "Move Cards Sequence", "General_EndGameCardsText", 125, 315,
     185, 20, R},
    {&C::m_EndGameCards, "EndGameCards", CH, DEF, " ", nullptr, 315, 315, 233, 20, M},
    {&C::m_EndGameAfterText, "EndGameAfterText", P, NONE, "After End Game", "General_EndGameAfterText", 125, 340,
     185, 20, R},
    {&C::m_EndGameAfter, "EndGameAfter", L, DEF, "Row 1", nullptr, 315, 340, 233, 20, M},
};
const _OptionsControlStyle kGeneralStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

// Passed to MenuReturnToMainMenu when a change of game speed ends the game in play.
const int kReturnReasonGameSpeed = 7;

// Fills a choice from a list token and binds it to a byte of the player's options.
void BindChoice(MWinButton *button, int entries, const char *token, EngUInt8 *field)
{
    // The texts are set before the variable is registered. The control keeps working on the
    // player's own byte, so that options record has to stay in place while the page is in use. A
    // null field gives a choice with texts but no binding.
    if (MWinChoice *choice = MWinChoice::From(button))
    {
        choice->ChoiceSetStringsLanguageToken(entries, token);
        if (field)
            choice->ChoiceRegisterCharVariable(reinterpret_cast<char *>(field), 0);
    }
}

// The counterpart of BindChoice for list controls; here the field is registered without a null
// test, so the caller must pass a real one.
void BindList(MWinButton *button, int entries, const char *token, EngUInt8 *field)
{
    if (MWinList *list = MWinList::From(button))
    {
        list->ListSetStringsLanguageToken(entries, token);
        list->ListRegisterCharVariable(reinterpret_cast<char *>(field));
    }
}

// The context is the page that opened the question in GameSpeedCB, so the page must still exist
// when the answer arrives. Any result other than OK counts as a refusal.
void EndGamePopupCB(MWin *, char result, void *context)
{
    static_cast<GeneralCC *>(context)->ChangeGameSpeed(result == MWIN_POPUP_RESULT_OK);
}
} // namespace

// --- Layout ---

GeneralCollectionController::GeneralCollectionController(MWinScreens *screens) : OptionsPageLayout(screens, "General", ENG_FUNC)
{
}

// Uses the layout table as the list of members, so the pointers cleared are exactly those that the
// table can fill.
void GeneralCollectionController::ClearControlPointers()
{
    for (const Def &d : kGeneralControls)
        this->*d.slot = nullptr;
}

bool GeneralCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return OptionsAddControls(this, window, kGeneralControls, kGeneralStyle, ENG_FUNC);
}

// --- Behaviour ---

GeneralCC::GeneralCC(MWinScreens *screens) : GeneralCollectionController(screens) {}

// Connects the controls to the player's options each time the page starts. The options are
// required: the bindings below take addresses inside the record, so the check must stay ahead of
// them.
void GeneralCC::StartingCB(void *)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    DebugExitIfFalse(o != nullptr, ENG_FUNC, "No user options");
    // The game speed is deliberately not bound to its byte like the other settings. The choice
    // only shows a copy, so the stored value stays unchanged until ChangeGameSpeed accepts the new
    // one, and a refusal can restore the old selection from it.
    if (MWinChoice *speed = MWinChoice::From(m_GameSpeed))
    {
        speed->ChoiceSetStringsLanguageToken(2, "General_GameSpeedList");
        speed->ChoiceSetSel(o->gameSpeed, 0);
    }
    BindChoice(m_Undo, 3, "General_UndoLevelList", &o->undoLevel);
    BindChoice(m_ShowPlayMoves, 2, "Common_NoYesList", &o->showPlayMoves);
    BindList(m_FndEffects, 4, "General_FndEffectsList", &o->foundationEffects);
    BindChoice(m_SwapButtons, 2, "Common_OffOnList", &o->swapMouseButtons);
    BindChoice(m_CursorSpeed, 6, "General_CursorSpeedList", &o->cursorSpeed);
    BindChoice(m_DateFormat, 2, "General_DateFormatList", &o->dateFormat);
    BindChoice(m_UpdateScores, 2, "General_UpdateScoresList", &o->updateScores);
    // The language is chosen on the player screens; the flag shows only with several languages.
    if (m_LangFlag && EngLanguagesGetNumLanguages() <= 1)
        m_LangFlag->Hide();
    BindChoice(m_EndGameCards, 2, "Common_OffOnList", &o->endGameCards);
    BindList(m_EndGameAfter, 3, "GameOver_AfterEngGameList", &o->endGameAfter);
    OptionsControlMoveButtons(m_screens, m_Bg);
    if (m_Device)
    {
        m_Device->Show();
        m_Device->Hide();
    }
}

// Returns true for the buttons it handles. Most bound settings need no branch, because their
// controls write the options byte themselves. The page's hide button stores the language and
// leaves through DoneCB.
bool GeneralCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    MWin *mwin = GetMWin();
    if (button == m_GameSpeed)
        GameSpeedCB();
    else if (button == m_GameSpeedInfo)
        ShowGameSpeedMessage();
    else if (button == m_Undo || button == m_UpdateScores)
    {
    }
    else if (button == m_UndoInfo)
    {
        if (mwin)
            mwin->PopupMessage(EngLanguagesGetText("General_UndoMessageHeading"),
                               EngLanguagesGetText("General_UndoMessage"));
    }
    else if (button == m_CursorSpeed)
    {
        // The new speed is already in the options byte when this runs. The restore comes before
        // the set, so keep the two calls in this order.
        m_game.Get<OptionsHost>()->RestoreCursorSpeed();
        m_game.Get<OptionsHost>()->SetCursorSpeedIfNeeded();
    }
    else if (button == m_CursorSpeedInfo)
    {
        if (mwin)
            mwin->PopupMessage(EngLanguagesGetText("General_CursorSpeedInfo"));
    }
    else if (m_MainWin && button == m_MainWin->GetHideButton())
        DoneCB(true);
    else
        return false;
    return true;
}

// Asks before a counted game is given up; the answer reaches ChangeGameSpeed through
// EndGamePopupCB. With no counted game in play, or no MWin to ask through, the change is applied
// at once.
void GeneralCC::GameSpeedCB()
{
    MWin *mwin = GetMWin();
    if (m_game.Get<OptionsHost>()->IsCountedGameInProgress() && mwin)
        mwin->PopupOkCancel(nullptr, EngLanguagesGetText("General_EndGameMsg"), EndGamePopupCB, this);
    else
        ChangeGameSpeed(true);
}

// At this point the choice already shows the new speed while the options still hold the old one.
// With 0 stored and 1 selected, a refusal puts the selection back to 0, and a confirmation copies
// 1 into the options.
void GeneralCC::ChangeGameSpeed(bool confirmed)
{
    _UserOptions *o = m_game.Get<PlayersHost>()->GetUserOptions();
    MWinChoice *speed = MWinChoice::From(m_GameSpeed);
    if (!o || !speed)
        return;
    if (!confirmed)
    {
        speed->ChoiceSetSel(o->gameSpeed, 0);
        return;
    }
    // Read before the return to the main menu, which removes the page and its controls.
    const EngUInt8 chosen = (EngUInt8)speed->ChoiceGetSel();
    // Tested again here because this method is reached both from the question and directly. The
    // return to the main menu is requested only when the game is not there already, and if it is
    // refused the method ends before the game is closed or the option written.
    if (m_game.Get<OptionsHost>()->IsCountedGameInProgress())
    {
        if (m_game.Get<PlayersHost>()->GetGameState() != GAME_STATE_MAIN_MENU &&
            !m_game.Get<OptionsHost>()->MenuReturnToMainMenu(kReturnReasonGameSpeed))
            return;
        // The game in play counts as lost; the new speed applies from the next game.
        m_game.Get<PlayersHost>()->EndCurrentGame();
        o->gameSpeed = chosen;
    }
    else
    {
        // With no counted game to protect, the card speed is updated at once, after the option it
        // is taken from has been written.
        o->gameSpeed = chosen;
        m_game.Get<OptionsHost>()->UpdateCardSpeedFromOptions();
    }
    // The explanation appears by itself once for each page object. Opening it with the "?" button
    // sets the same flag, so a later speed change no longer brings it up.
    if (!m_speed_message_shown)
        ShowGameSpeedMessage();
}

void GeneralCC::ShowGameSpeedMessage()
{
    if (MWin *mwin = GetMWin())
        mwin->PopupMessage(EngLanguagesGetText("General_GameSpeedMsg"));
    // Set even when there is no MWin to show the message.
    m_speed_message_shown = true;
}

// Reached from the hide button with leave set, and from LeaveOptionsPage without it, where the
// caller does the leaving. The language is handled in both cases.
void GeneralCC::DoneCB(bool leave)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (o && EngLanguagesGetNumLanguages() > 1)
    {
        const char *current = EngLanguagesGetCurrentLanguageName();
        // Writes only when the name differs. At most 63 characters are copied and the last byte is
        // set by hand, because strncpy adds no terminator when the source fills the space; the
        // field must therefore hold at least 64 bytes.
        if (current && strcmp(o->language, current) != 0)
        {
            strncpy(o->language, current, 63);
            o->language[63] = 0;
        }
    }
    if (leave)
        m_game.Get<PlayersHost>()->LeaveScreen();
}

// Takes the names from the layout table, so the index i follows the order of its rows.
const char *GeneralCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kGeneralControls, i);
}
