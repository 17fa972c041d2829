// The keys page: its layout table, the key names in the current language and the K key.

#include "screens/options/Keys.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscText.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "records/UserOptions.h"
#include "screens/options/OptionsLayout.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"

namespace
{
using Def = _OptionsControlDef<KeysCollectionController>;
using C = KeysCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, LB = MWIN_BUTTON_LABEL;
const char *const NONE = MWIN_TEXBUT_NONE;
const _MWinTextAlign R = MWIN_ALIGN_RIGHT, LT = MWIN_ALIGN_LEFT, M = MWIN_ALIGN_CENTRE;
// Width of a key cell: from x 385 it ends at 542.47, inside the dark panel that ends at 545. The
// last three rows use narrower cells, the widest ending at 462.47, to stay clear of the mouse
// button that starts at 473.66.
const float KW = 157.47f;

// A description and its key are separate labels joined only by an equal y, as with m_Undo and
// m_UndoKey at 130. Moving a row means changing both entries. The key cells have no language
// token; StartingCB translates the words in them.
const Def kKeysControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 91, 87, 459, 300, M},
    {&C::m_Note, "Note", LB, NONE, "The following keys can be used while playing a game:", "Keys_Note", 96, 87, 449,
     22, M},
    {&C::m_TextBg, "TextBg", P, "Black", "", nullptr, 97, 110, 448, 272, M},
    {&C::m_NewGame, "NewGame", LB, NONE, "Start New Game", "Keys_NewGame", 100, 115, 275, 17, R},
    {&C::m_Undo, "Undo", LB, NONE, "Undo Last Move", "Keys_Undo", 100, 130, 275, 17, R},
    {&C::m_Redo, "Redo", LB, NONE, "Redo Last Move", "Keys_Redo", 100, 145, 275, 17, R},
    {&C::m_DeckCardKeyText, "DeckCardKeyText", LB, NONE, "Turn Over Next Deck Card(s)", "Keys_DeckCardKeyText", 100,
     160, 275, 17, R},
    {&C::m_FoundationKeyText, "FoundationKeyText", LB, NONE, "Move Card Under Cursor To Foundation",
     "Keys_FoundationKeyText", 100, 175, 275, 17, R},
    {&C::m_Auotplay, "Auotplay", LB, NONE, "Change Autoplay Setting", "Keys_Auotplay", 100, 190, 275, 17, R},
    {&C::m_Rules, "Rules", LB, NONE, "Show Game Rules", "Keys_Rules", 100, 205, 275, 17, R},
    {&C::m_MainOptions, "MainOptions", LB, NONE, "Show Options", "Keys_MainOptions", 100, 220, 275, 17, R},
    {&C::m_Cameras2, "Cameras2", LB, NONE, "Select Camera", "Keys_Cameras", 100, 240, 275, 17, R},
    {&C::m_Boards2, "Boards2", LB, NONE, "Select Board", "Keys_Boards", 100, 255, 275, 17, R},
    {&C::m_EditBoard, "EditBoard", LB, NONE, "Edit Created Board", "Keys_EditBoard", 100, 270, 275, 17, R},
    {&C::m_EditDeck, "EditDeck", LB, NONE, "Edit Created Card Deck", "Keys_EditDeck", 100, 285, 275, 17, R},
    {&C::m_ShowScores, "ShowScores", LB, NONE, "Show Scores", "Keys_ShowScores", 100, 300, 275, 17, R},
    {&C::m_SwapButtons, "SwapButtons", LB, NONE, "Swap Mouse Buttons", "Keys_SwapButtons", 100, 315, 275, 17, R},
    {&C::m_Pause, "Pause", LB, NONE, "Pause Game", "Keys_Pause", 100, 330, 275, 17, R},
    {&C::m_ToggleMode, "ToggleMode", LB, NONE, "Toggle Windowed / Fullscreen Mode", "Keys_ToggleMode", 100, 345, 275,
     17, R},
    {&C::m_MainMenu, "MainMenu", LB, NONE, "Main Menu", "Keys_MainMenu", 100, 360, 275, 17, R},
    {&C::m_NewGameKey, "NewGameKey", LB, NONE, "Control + N", nullptr, 385, 115, KW, 17, LT},
    {&C::m_UndoKey, "UndoKey", LB, NONE, "Control + Z", nullptr, 385, 130, KW, 17, LT},
    {&C::m_RedoKey, "RedoKey", LB, NONE, "Control + Y", nullptr, 385, 145, KW, 17, LT},
    {&C::m_DeckCardKey, "DeckCardKey", LB, NONE, "Tab", nullptr, 385, 160, KW, 17, LT},
    {&C::m_FoundationKey, "FoundationKey", LB, NONE, "F", nullptr, 385, 175, KW, 17, LT},
    {&C::m_AutoplayKey, "AutoplayKey", LB, NONE, "A", nullptr, 385, 190, KW, 17, LT},
    {&C::m_RulesKey, "RulesKey", LB, NONE, "F1", nullptr, 385, 205, KW, 17, LT},
    {&C::m_MainOptionsKey, "MainOptionsKey", LB, NONE, "O", nullptr, 385, 220, KW, 17, LT},
    {&C::m_Cameras2Key, "Cameras2Key", LB, NONE, "Number Keys", nullptr, 385, 240, KW, 17, LT},
    {&C::m_Boards2Key, "Boards2Key", LB, NONE, "Control + Number Keys", nullptr, 385, 255, KW, 17, LT},
    {&C::m_EditBoardKey, "EditBoardKey", LB, NONE, "Shift + B", nullptr, 385, 270, KW, 17, LT},
    {&C::m_EditDeckKey, "EditDeckKey", LB, NONE, "Shift + D", nullptr, 385, 285, KW, 17, LT},
    {&C::m_SwapButtonsKey, "SwapButtonsKey", LB, NONE, "S", nullptr, 385, 300, KW, 17, LT},
    {&C::m_ShowScoresKey, "ShowScoresKey", LB, NONE, "W", nullptr, 385, 315, KW, 17, LT},
    {&C::m_PauseKey, "PauseKey", LB, NONE, "P", nullptr, 385, 330, 77.47f, 17, LT},
    {&C::m_ToggleModeKey, "ToggleModeKey", LB, NONE, "Alt + Enter", nullptr, 385, 345, 72.47f, 17, LT},
    {&C::m_MainMenuKey, "MainMenuKey", LB, NONE, "Escape", nullptr, 385, 360, 72.47f, 17, LT},
    {&C::m_Mouse, "Mouse", P, MWIN_TEXBUT_DEFAULT, "Mouse", "Keys_MouseControls", 473.66f, 335.45f, 63.34f, 41.38f,
     M},
};
const _OptionsControlStyle kKeysStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};
} // namespace

// --- Layout ---

KeysCollectionController::KeysCollectionController(MWinScreens *screens) : OptionsPageLayout(screens, "Keys", ENG_FUNC)
{
}

// Follows the layout table, so a new row needs no extra line here.
void KeysCollectionController::ClearControlPointers()
{
    for (const Def &d : kKeysControls)
        this->*d.slot = nullptr;
}

bool KeysCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kKeysControls, kKeysStyle, ENG_FUNC);
    // Sets the opacity of the table's labels after they are created. Push buttons and the note
    // above the table are skipped, as are controls that were not made.
    for (const Def &d : kKeysControls)
    {
        MWinButton *b = this->*d.slot;
        if (!b || d.type != MWIN_BUTTON_LABEL || b == m_Note)
            continue;
        // The column is told from x: descriptions start at 100 and get 0.697, while key cells
        // start at exactly 385, fail the test and get the brighter values. Moving the key column
        // to the left of 385 would dim it like the descriptions.
        const float alpha = d.x < 385 ? 0.697f : b == m_ShowScoresKey ? 0.914f : 0.907f;
        b->SetColourMultiplier(1, 1, 1, alpha);
    }
    if (m_Mouse)
    {
        // The caption takes two texts: "Mouse" from the table and this second one.
        m_Mouse->SetText2("Controls");
        m_Mouse->SetTextScale(0.9f, 0.95f);
        m_Mouse->SetColourMultiplier(1, 1, 1, 0.907f);
    }
    return ok;
}

// --- Behaviour ---

KeysCC::KeysCC(MWinScreens *screens) : KeysCollectionController(screens) {}

// Prepares the page for the current game and language: it disables the foundation row where that
// key does not apply, then puts the translated key names into the labels.
void KeysCC::StartingCB(void *)
{
    const int current = m_game ? m_game.Get<UserGame>()->GetFullListGameNumFromGameNum(
                                     m_game.Get<UserGame>()->GetCurrentGameNum())
                               : -1;
    // The number must not be negative, so a missing game, which gives -1 above, can never match
    // the result of the code lookup.
    if (m_game && current >= 0 && current == m_game.Get<UserGame>()->GetFullListGameNumFromGameCode("ACUP"))
    {
        // That game has no foundation moves by key.
        if (m_FoundationKeyText)
            m_FoundationKeyText->Disable();
        if (m_FoundationKey)
            m_FoundationKey->Disable();
    }
    // Pairs each English word used in the key cells with the token of its translation. A new key
    // cell that uses another word needs an entry here to be translated.
    const struct
    {
        const char *word;
        const char *token;
    } words[] = {{"control", "Misc_ControlKey"},
                 {"shift", "Misc_ShiftKey"},
                 {"number keys", "Misc_NumberKeys"},
                 {"tab", "Misc_TabKey"},
                 {"escape", "Misc_EscapeKey"}};
    // The window is reached through the background button, and without that button the loop does
    // not run. It visits all buttons of the window, not only those in the layout table.
    MWinWindow *window = m_Bg ? m_Bg->GetWindow() : nullptr;
    for (MWinButton *b = window ? window->GetFirstButton() : nullptr; b; b = b->GetNext())
    {
        // Every word is tried on each button, and the text is read afresh each time, so one label
        // can change more than once: "Control + Number Keys" needs both the first and the third
        // entry.
        for (const auto &w : words)
        {
            if (!b->HasText())
                break;
            const char *name = EngLanguagesGetText(w.token);
            // Without a translation the English word stays and the next word is tried.
            if (!name)
                continue;
            char *changed = EngMiscGetStringAfterReplacingStringInStringOnce(b->GetTextP(), w.word, name, 0, 1);
            if (changed)
            {
                b->SetText(changed);
                // The replacement string is allocated by the helper and belongs to this loop, so
                // it is freed here after the button has been given the text. A null result means
                // there is nothing to set or free.
                EngFree(changed, 1, ENG_FUNC);
            }
        }
    }
    OptionsControlMoveButtons(m_screens, m_Bg);
}

// Lets the K key close the page. The key state is cleared before leaving, so that code reading the
// same array afterwards does not see this press again.
void KeysCC::TickCB()
{
    if (EngKeyStates[KEY_K] > 1)
    {
        EngKeyStates[KEY_K] = 0;
        DoneCB();
    }
}

// Only the page's hide button and the mouse button do anything; clicks on other controls are
// reported as not handled.
bool KeysCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (m_MainWin && button == m_MainWin->GetHideButton())
        DoneCB();
    else if (button == m_Mouse)
        MouseCB();
    else
        return false;
    return true;
}

// Builds two lines, left button then right button, followed by a blank line and the hint about
// swapping. Unswapped, the left button gets the dragging text and the right the quick moves;
// swapped exchanges the two. The buffer holds 255 characters and a terminator, and snprintf cuts
// anything longer, which matters for long translations.
std::string KeysCC::MouseMessage(bool swapped)
{
    const char *left = EngLanguagesGetText("Misc_LeftMouseButton");
    const char *right = EngLanguagesGetText("Misc_RightMouseButton");
    const char *quick = EngLanguagesGetText("Keys_MouseControlsQuickMoves");
    const char *drag = EngLanguagesGetText("Keys_MouseControlsDragCrards");
    const char *swap = EngLanguagesGetText("Keys_MouseControlsSwap");
    char message[256];
    snprintf(message, sizeof(message), "%s: %s\n%s: %s\n\n%s", left ? left : "", swapped ? quick : drag,
             right ? right : "", swapped ? drag : quick, swap ? swap : "");
    return message;
}

void KeysCC::MouseCB()
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    // With no game or no options the buttons are described as not swapped.
    const std::string message = MouseMessage(o && o->swapMouseButtons);
    if (MWin *mwin = GetMWin())
        mwin->PopupMessage(EngLanguagesGetText("Keys_MouseControlsMessageTitle"), message.c_str());
}

void KeysCC::DoneCB()
{
    // Inside the options menu the page is left through the menu's Back, which also writes the
    // display settings; shown on its own, it goes back as the help screen does.
    OptionsPageSource *source = dynamic_cast<OptionsPageSource *>(m_screens);
    MWinCollectionController *options = source ? source->GetOptionsController() : nullptr;
    // The comparison with the current screen is what allows the static_cast below: only while the
    // options screen is showing is the controller treated as an OptionsCC. The test of options
    // comes first, so m_screens is known to be set when it is used.
    if (options && m_Bg && m_screens->GetCurrentScreen() == OptionsCC::SCREEN_ID)
    {
        static_cast<OptionsCC *>(options)->BackCB(true);
        return;
    }
    if (m_game)
        m_game.Get<PlayersHost>()->LeaveScreen();
}

// Looks names up in the same table that builds the page, so reordering its rows changes which name
// an index gives.
const char *KeysCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kKeysControls, i);
}
