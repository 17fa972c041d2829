/*
 * Puts a panel screen's controls into whichever window it is handed and runs the two-step question
 * that resets its records. The derived layout adds the controls in AddControlsToWindow and can
 * build each one through AddPanelControl. The popup answers arrive in static callbacks that get
 * the controller back through the context pointer, so it must still exist when the player answers.
 * Both callbacks ask CanReset again, since the state may have changed since the question was put.
 */
#include "screens/players/PanelLayout.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinGraph.h"
#include "mwin/MWinTabPanel.h"
#include "mwin/MWinWindow.h"

bool PanelCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // Any window but the screen's own is the main menu's panel window, outside the collection.
    if (window != m_MainWin)
        m_collection = nullptr;
    // Set before the controls are added, so that a layout reading m_window meanwhile finds the new
    // window. It stays set when adding fails.
    m_window = window;
    return AddControlsToWindow(window);
}

void PanelCollectionController::ClearButtonPointers()
{
    MWinFullScreenController::ClearButtonPointers();
    m_window = nullptr;
}

// The text reaches only controls made by AddButton; a table or a graph is made without it.
MWinButton *PanelCollectionController::AddPanelControl(MWinWindow *window, const char *id, _MWinButtonType type,
                                                       const char *texbut, const char *text, const char *token,
                                                       float x, float y, float w, float h, float sx, float sy)
{
    // The table and the graph are classes of their own that a window does not make by kind.
    MWinButton *b = nullptr;
    if (type == MWIN_BUTTON_TABLE)
        b = MWinTabPanel::Add(window, id, texbut, x, y, w, h);
    else if (type == MWIN_BUTTON_GRAPH)
        b = MWinGraph::Add(window, id, texbut, x, y, w, h);
    else
        b = window->AddButton(id, type, texbut, text, x, y, w, h);
    if (!b)
        return nullptr;
    b->SetFont("Main");
    b->SetTextColour(1, 1, 1, 0.7f);
    b->SetTextAlign(MWIN_ALIGN_CENTRE);
    b->SetTextScale(sx, sy);
    if (token)
        b->SetLanguageToken(token);
    return b;
}

void PanelCollectionController::ReportFailure(const char *caller, const char *text)
{
    DebugError(caller ? caller : "", "%s", text);
}

void PanelCollectionController::AskPanelReset(const _PanelResetTokens &tokens)
{
    if (!m_mwin)
        return;
    // Only the address is kept and ResetAnswerCB reads through it later, so the record must
    // outlive the popup; a temporary would not.
    m_reset_tokens = &tokens;
    m_mwin->PopupSetYesNoCancelTexts(EngLanguagesGetText("Stats_ThisGame"), EngLanguagesGetText("Stats_AllGames"),
                                     nullptr);
    m_mwin->PopupYesNoCancel(EngLanguagesGetText(tokens.title), EngLanguagesGetText(tokens.question), ResetAnswerCB,
                             this);
}

void PanelCollectionController::ResetAnswerCB(MWin *mwin, char result, void *context)
{
    PanelCollectionController *cc = static_cast<PanelCollectionController *>(context);
    if (!cc || !cc->CanReset())
        return;
    // OK is the button labelled for this game and NO the one for all games. Any other result, such
    // as Cancel, changes nothing.
    if (result == MWIN_POPUP_RESULT_OK)
    {
        cc->ResetThisGame();
        cc->StartingCB(nullptr);
    }
    else if (result == MWIN_POPUP_RESULT_NO && cc->m_reset_tokens)
        mwin->PopupOkCancel(EngLanguagesGetText(cc->m_reset_tokens->all_title),
                            EngLanguagesGetText(cc->m_reset_tokens->all_question), ResetAllAnswerCB, cc);
}

void PanelCollectionController::ResetAllAnswerCB(MWin *, char result, void *context)
{
    PanelCollectionController *cc = static_cast<PanelCollectionController *>(context);
    if (!cc || !cc->CanReset() || result != MWIN_POPUP_RESULT_OK)
        return;
    cc->ResetAllGames();
    cc->StartingCB(nullptr);
}
