/*
 * Shows one message chosen in advance by a request code and waits for OK. SetRequest stores the
 * code before the screen starts; StartingCB reads it, fills in the texts, ties the checkbox to the
 * user's options and clears the code again, so each start needs a new request. A start without a
 * known request ends the screen straight away. That early exit and OkCB do the same two steps: end
 * the screen, then bring back the menu button.
 */
#include "screens/main/PopupScreen.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "records/UserOptions.h"
#include "screens/main/InGameLayout.h"
#include "screens/main/InGameHost.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserClass.h"

namespace
{
using Def = _KivControlDef<PopupCollectionController>;
using C = PopupCollectionController;

const Def kPopupControls[] = {
    {&C::m_Frame1, "Frame1", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 149, 125, 343, 231, 1, 1.1f, MWIN_ALIGN_CENTRE},
    {&C::m_Title, "Title", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Unset", nullptr, 186, 133, 268, 15, 1, 1.1f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Text, "Text", MWIN_BUTTON_PUSH, "Back2", "", nullptr, 155, 161, 333, 90, 1, 1.1f, MWIN_ALIGN_CENTRE},
    {&C::m_Ok, "Ok", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "OK", nullptr, 270, 319, 101, 23, 1, 1.1f,
     MWIN_ALIGN_CENTRE},
    {&C::m_ShowAgain, "ShowAgain", MWIN_BUTTON_CHECKBOX, MWIN_TEXBUT_DEFAULT, "Show this message again", nullptr,
     213.57f, 273, 212.85f, 20, 1, 1.1f, MWIN_ALIGN_CENTRE},
};

const _KivControlStyle kPopupStyle = {"Main", {1, 1, 1, 0.7f}};
} // namespace

// --- Layout ---

PopupCollectionController::PopupCollectionController(MWinScreens *screens) : MWinFullScreenController("Popup")
{
    m_screens = screens;
    m_mwin = nullptr;
    ClearButtonPointers();
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

void PopupCollectionController::ClearButtonPointers()
{
    MWinFullScreenController::ClearButtonPointers();
    // Goes through the table's member pointers, so a control added to the table is cleared without
    // a change here.
    for (const Def &d : kPopupControls)
        this->*d.slot = nullptr;
}

bool PopupCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = KivAddControls(this, window, kPopupControls, kPopupStyle, ENG_FUNC);
    if (m_Text)
        m_Text->SetText2("Unset");
    return ok;
}

// --- Behaviour ---

PopupCC::PopupCC(MWinScreens *screens) : PopupCollectionController(screens) {}

void PopupCC::StartingCB(void *)
{
    // The test is for the one known code, so REQUEST_NONE and an unknown value both take the early
    // exit; a new message needs its own case here.
    if (m_request != REQUEST_UNDO_LEVEL)
    {
        // Nothing to show: the screen closes at once.
        m_request = REQUEST_NONE;
        if (m_screens)
            m_screens->End(1);
        if (m_game)
            m_game.Get<InGameHost>()->ShowMenuButton(1);
        return;
    }
    if (m_Title)
        m_Title->SetLanguageToken("Popup_UndoCheatLevel");
    if (m_Text)
    {
        m_Text->SetText(EngLanguagesGetText("Popup_UndoCheatLevelMessage"));
        m_Text->SetMultiLine(1);
    }
    // Either step can yield null, with no game or no current user; the checkbox then has no field
    // to write to and is hidden.
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    _UserOptions *options = user ? user->GetUserOptions() : nullptr;
    if (MWinCheckbox *box = MWinCheckbox::From(m_ShowAgain))
    {
        if (options)
            box->CheckboxRegisterCharVariable(reinterpret_cast<char *>(&options->showUndoMessage), 0);
        else
            box->Hide();
    }
    m_request = REQUEST_NONE;
}

void PopupCC::OkCB()
{
    if (m_screens)
        m_screens->End(1);
    if (m_game)
        m_game.Get<InGameHost>()->ShowMenuButton(1);
}

bool PopupCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // Clicks on the frame, title, text or checkbox leave the screen open; the checkbox works
    // through the variable registered in StartingCB.
    if (!button || button != m_Ok)
        return false;
    OkCB();
    return true;
}

const char *PopupCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kPopupControls, i);
}
