// The options menu: its layout (the window and the Type choice) and the page switching.

#include "screens/options/Options.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{

using Def = _OptionsControlDef<OptionsCollectionController>;
using C = OptionsCollectionController;

// The Type choice's entries and the page windows' titles: token and the text without it.
struct _OptionsPageText
{
    const char *short_token, *short_text, *title_token, *title_text;
};
// Indexed by page kind, so the rows must stay in the order of the OPTIONS_PAGE_ values. A missing
// row would still compile and leave null texts.
const _OptionsPageText kPageTexts[OPTIONS_NUM_PAGE_TYPES] = {
    {"Options_MainTitleShort", "Main", "Options_MainTitle", "Main Options"},
    {"Options_DisplayTitleShort", "Display", "Options_DisplayTitle", "Display Options"},
    {"Options_SoundsTitleShort", "Sounds", "Options_SoundsTitle", "Sounds Options"},
    {"Options_DecksTitleShort", "Decks", "Options_DecksTitle", "Card Decks"},
    {"Options_BoardsTitleShort", "Boards", "Options_BoardsTitle", "Boards"},
    {"Options_StartupTitleShort", "Startup", "Options_StartupTitle", "Startup Options"},
    {"Options_CamerasTitleShort", "Cameras", "Options_CamerasTitle", "Cameras"},
    {"Options_LightsTitleShort", "Lights", "Options_LightsTitle", "Lights"},
    {"Options_SystemTitleShort", "System", "Options_SystemTitle", "System Setup"},
    {"Options_KeysTitleShort", "Keys", "Options_KeysTitle", "Keys"},
};

// The two controls above every page; each page's controls follow them in the window.
const Def kOptionsControls[] = {
    {&C::m_TypeBg, "TypeBg", MWIN_BUTTON_PUSH, "Back3", "", nullptr, 5, 4, 630, 443, MWIN_ALIGN_CENTRE},
    {&C::m_Type, "Type", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, "", nullptr, 10, 8, 620, 30, MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kOptionsStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1};
const _ColourRGBA kTypeBgColour = {0, 0, 0, 0.7f};
const _ColourRGBA kTypeColour = {1, 1, 1, 0.8f};

// The starting value of the search for the topmost control in MoveButtons; if it is unchanged
// afterwards, no control was found.
const float kNoTop = 480;
// MoveButtons fits the frame to its controls only when the lowest of them ends above this line.
const float kBottomLimit = 465;
} // namespace

// --- Layout ---

OptionsCollectionController::OptionsCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Options")
{
    m_screens = screens;
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void OptionsCollectionController::ClearControlPointers()
{
    // Only forgets the pointers and deletes no button. TypeCB and MoveButtons test m_Type for
    // null, so a cleared screen is noticed and not followed into old buttons.
    m_TypeBg = nullptr;
    m_Type = nullptr;
}

MWinWindow *OptionsCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this,
                            OptionsTitledScreenWindow("Options", "Options_OptionsTitle", 1.1f), ENG_FUNC);
}

bool OptionsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // Fills m_TypeBg and m_Type through the member pointers in the table. The result is kept until
    // the end so that a control that was made gets its style even when the other failed.
    const bool ok = OptionsAddControls(this, window, kOptionsControls, kOptionsStyle, ENG_FUNC);
    if (m_TypeBg)
    {
        m_TypeBg->SetTextColour(&kTypeBgColour);
        m_TypeBg->SetTextScale(0.9f, 1.8f);
    }
    if (m_Type)
    {
        m_Type->SetTextColour(&kTypeColour);
        m_Type->SetTextScale(1.3f, 1.3f);
    }
    return ok;
}

// --- Behaviour ---

OptionsCC::OptionsCC(MWinScreens *screens) : OptionsCollectionController(screens)
{
    // An empty id makes MoveButtons fall back to "TypeBg".
    m_page_background_id[0] = 0;
    for (signed char &t : m_types)
        t = -1;
}

// Fills m_types, which maps a page kind to its position in the Type list, with -1 for a page not
// offered. With all ten pages the two numbers are equal, but the rest of the class still converts
// between them.
void OptionsCC::SetupTypes()
{
    for (signed char &t : m_types)
        t = -1;
    m_page_count = 0;
    // The desktop has all ten pages, in the order of the page kinds.
    for (int i = 0; i < OPTIONS_NUM_PAGE_TYPES; i++)
        m_types[i] = (signed char)i;
    m_page_count = OPTIONS_NUM_PAGE_TYPES;
}

int OptionsCC::GetTypeIndex(int page) const
{
    return page >= 0 && page < OPTIONS_NUM_PAGE_TYPES ? m_types[page] : -1;
}

// Takes a position in the Type list, not a page kind. The stored byte is read as signed, so 255
// becomes -1 and matches no page.
bool OptionsCC::IsMenuType(signed char type)
{
    if (type < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    return options && (signed char)options->lastOptionsPage == type;
}

// The first test keeps a page that is not offered (-1) out of IsMenuType, which would report it as
// an error. The other page tests do the same.
bool OptionsCC::IsMainPage() { return m_types[OPTIONS_PAGE_MAIN] >= 0 && IsMenuType(m_types[OPTIONS_PAGE_MAIN]); }
bool OptionsCC::IsDecksPage() { return m_types[OPTIONS_PAGE_DECKS] >= 0 && IsMenuType(m_types[OPTIONS_PAGE_DECKS]); }
bool OptionsCC::IsBoardsPage()
{
    return m_types[OPTIONS_PAGE_BOARDS] >= 0 && IsMenuType(m_types[OPTIONS_PAGE_BOARDS]);
}
bool OptionsCC::IsCamerasPage()
{
    return m_types[OPTIONS_PAGE_CAMERAS] >= 0 && IsMenuType(m_types[OPTIONS_PAGE_CAMERAS]);
}
bool OptionsCC::IsLightsPage()
{
    return m_types[OPTIONS_PAGE_LIGHTS] >= 0 && IsMenuType(m_types[OPTIONS_PAGE_LIGHTS]);
}

// Takes a list position and searches m_types backwards for the page kind that holds it.
const char *OptionsCC::GetTypeHeading(int type)
{
    for (int page = 0; page < OPTIONS_NUM_PAGE_TYPES; page++)
    {
        if (m_types[page] >= 0 && m_types[page] == type)
            return EngLanguagesGetStringOrDefault(kPageTexts[page].short_token, kPageTexts[page].short_text);
    }
    DebugErrorCode(ENG_FUNC, 'IERR');
    return "?";
}

// Takes a page kind, unlike GetTypeHeading. The -1 that CurrentType gives for no page is expected
// here and yields "?" without a report.
const char *OptionsCC::GetPageTitle(int type)
{
    if (type < 0 || type >= OPTIONS_NUM_PAGE_TYPES)
        return "?";
    return EngLanguagesGetStringOrDefault(kPageTexts[type].title_token, kPageTexts[type].title_text);
}

// The context is the OptionsCC that StartingCB registers with the choice.
const char *OptionsControlGetTypeStringsCB(int entry, MWinButton *, void *options_cc)
{
    return options_cc ? static_cast<OptionsCC *>(options_cc)->GetTypeHeading(entry) : "?";
}

OptionsPageSource *OptionsCC::Source() const
{
    // The registry object must also implement OptionsPageSource; if it does not, or there is none,
    // this is null.
    return dynamic_cast<OptionsPageSource *>(m_screens);
}

// The stored option is the only record of the current page, so changing lastOptionsPage at once
// changes what CurrentPage, the ticks and the drawing refer to.
int OptionsCC::CurrentType() const
{
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (!options)
        return -1;
    const int index = (signed char)options->lastOptionsPage;
    for (int page = 0; page < OPTIONS_NUM_PAGE_TYPES; page++)
    {
        if (m_types[page] >= 0 && m_types[page] == index)
            return page;
    }
    return -1;
}

OptionsPage *OptionsCC::CurrentPage() const
{
    OptionsPageSource *source = Source();
    const int type = CurrentType();
    return source && type >= 0 ? source->GetOptionsPage(type) : nullptr;
}

void OptionsCC::StartingCB(void *)
{
    // Must come first: the range check below uses m_page_count, and the choice's texts are found
    // through m_types.
    SetupTypes();
    DebugExitIfFalse(m_game && Source() != nullptr, ENG_FUNC, "No game screens");
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    DebugExitIfFalse(options != nullptr, ENG_FUNC, "No user options");
    MWinChoice *type = MWinChoice::From(m_Type);
    if (type)
    {
        // A stored page outside the list falls back to the first: with ten pages, 10 is too high
        // and 200 reads as -56.
        const signed char page = (signed char)options->lastOptionsPage;
        if (page < 0 || page >= m_page_count)
            options->lastOptionsPage = 0;
        type->ChoiceSetStringsCallback(m_page_count, OptionsControlGetTypeStringsCB, this);
        // TypeCB reads the selection back and stores it as the current page, so it has to be set
        // before that call.
        type->ChoiceSetSel(options->lastOptionsPage, 0);
        // Null tells TypeCB that no page is being left, so it does not go through BackCB.
        TypeCB(nullptr);
    }
    if (m_game.Get<PlayersHost>()->GetGameState() != GAME_STATE_MAIN_MENU)
    {
        // Opened from a game: the choice sits in the title row, narrower.
        if (m_TypeBg)
            m_TypeBg->Hide();
        if (m_Type)
        {
            float x, y, w, h;
            m_Type->GetArea(&x, &y, &w, &h);
            // Keeps the row's height and top but cuts the width from 620 to 520; moving x from 10
            // to 60 keeps the centre at 320.
            m_Type->SetPosAndSize(60, y, 520, h);
        }
    }
    // Needed again after the call in TypeCB, because the choice may have been resized since.
    MoveButtons(nullptr);
}

// Swaps the page inside the same window: leaves the old one when the player made the choice (info
// given), stores the selection, removes the old controls, then adds and starts the new page. With
// null it only rebuilds from the current selection.
void OptionsCC::TypeCB(_MWinButtonCallbackInfo *info)
{
    // Has to run before lastOptionsPage changes, since BackCB finds the page to leave through that
    // option.
    if (info)
        BackCB(false);
    MWinChoice *type = MWinChoice::From(m_Type);
    if (!type)
    {
        DebugError(ENG_FUNC, "No type choice button");
        return;
    }
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    DebugExitIfFalse(options != nullptr, ENG_FUNC, "%s", "");
    options->lastOptionsPage = (EngUInt8)type->ChoiceGetSel();
    MWinWindow *window = m_Type->GetWindow();
    if (!window)
        return;
    // Everything after m_Type belongs to the page, so m_Type must stay the last of the menu's own
    // controls. The loop ends because each removal takes the next button out of the chain.
    while (MWinButton *next = m_Type->GetNext())
        window->RemoveButton(next);
    DebugExitIfFalse(Source() != nullptr, ENG_FUNC, "%s", "");
    // The remembered id named a control of the page just removed.
    m_page_background_id[0] = 0;
    const int page_type = CurrentType();
    if (OptionsPage *page = CurrentPage())
    {
        // The controls must exist before the page's StartingCB, which may work on them.
        page->AddMainWinWindowButtonsToWindowNormal(window);
        page->GetPageController()->StartingCB(nullptr);
    }
    else
    {
        // A page this build does not have: an empty frame that says so.
        MWinButton *bg = OptionsAddControl(window, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 120, 165, 400, 40,
                                           MWIN_ALIGN_CENTRE, kOptionsStyle);
        // Passing the frame stores its id, so the MoveButtons(nullptr) below finds it again. No
        // control follows it, which is what brings up the "No Options Available" text.
        MoveButtons(bg);
    }
    if (m_MainWin && m_MainWin->IsShown())
        m_MainWin->SetTitle(GetPageTitle(page_type));
    // Lays the page out once more, now that its StartingCB may have shown or hidden controls.
    MoveButtons(nullptr);
    DebugNote("Options page [%s] shown.", page_type >= 0 ? kPageTexts[page_type].short_text : "?");
}

// Steps back by one level. With leave false it only closes the current page, as TypeCB needs when
// switching; with true it also leaves the menu.
void OptionsCC::BackCB(bool leave)
{
    DebugExitIfFalse(m_game && Source() != nullptr, ENG_FUNC, "%s", "");
    OptionsPage *current = CurrentPage();
    // An open inner page uses up the step: it closes, the page is rebuilt, and neither the saving
    // nor the leaving below happens.
    if (current && current->CloseInnerPage())
    {
        TypeCB(nullptr);
        return;
    }
    if (OptionsPage *page = current)
        page->LeaveOptionsPage();
    m_game.Get<OptionsHost>()->SaveDisplaySettings();
    if (!leave)
        return;
    // Only a game in play goes back through LeaveScreen; every other state uses the registry's
    // GoBack.
    if (m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_PLAYING)
        m_game.Get<PlayersHost>()->LeaveScreen();
    else if (m_screens)
        m_screens->GoBack();
}

bool OptionsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    DebugExitIfFalse(Source() != nullptr, ENG_FUNC, "%s", "");
    if (!button)
        return false;
    // The menu's own controls are tested before the page gets the button, so a page does not see
    // presses of the choice or the hide button.
    if (button == m_Type)
    {
        TypeCB(info);
        return true;
    }
    if (button->IsHideButtonOfParentWindow() || (m_MainWin && button == m_MainWin->GetHideButton()))
    {
        BackCB(true);
        return true;
    }
    OptionsPage *page = CurrentPage();
    return page ? page->GetPageController()->ButtonsCallback(button, info) : false;
}

void OptionsCC::TickCB()
{
    if (OptionsPage *page = CurrentPage())
        page->GetPageController()->TickCB();
}

double OptionsCC::NextPollTime(double now)
{
    OptionsPage *page = CurrentPage();
    return page ? page->GetPageController()->NextPollTime(now) : -1;
}

void OptionsCC::RenderCB(_MWinRenderStage stage)
{
    // Only the pages that draw a preview of the table or the decks have drawing of their own.
    const int type = CurrentType();
    // The decks and boards pages draw in any game state, the cameras and lights pages only from
    // the main menu.
    if (type == OPTIONS_PAGE_DECKS || type == OPTIONS_PAGE_BOARDS ||
        ((type == OPTIONS_PAGE_CAMERAS || type == OPTIONS_PAGE_LIGHTS) && m_game &&
         m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_MAIN_MENU))
    {
        OptionsPageSource *source = Source();
        // The lights page has its drawing done by the cameras page's controller.
        OptionsPage *page = source ? source->GetOptionsPage(type == OPTIONS_PAGE_LIGHTS ? OPTIONS_PAGE_CAMERAS : type)
                                   : nullptr;
        if (page)
            page->GetPageController()->RenderCB(stage);
    }
}

// Places the page under the Type choice and fits its background frame around the shown controls. A
// given background becomes the page's frame and its id is remembered; with null the remembered one
// is looked up. The window's button order matters: what follows m_Type is moved with the page, and
// what follows the frame is measured as its contents.
void OptionsCC::MoveButtons(MWinButton *background)
{
    if (!m_MainWin || !m_game)
        return;
    if (!m_page_background_id[0])
        MWinCopyID(m_page_background_id, "TypeBg");
    MWinButton *bg = background;
    if (bg)
    {
        // The id is copied, not the pointer, because TypeCB removes the page's buttons. strncpy
        // does not end a string that fills the buffer, hence the next line.
        strncpy(m_page_background_id, bg->GetID(), sizeof(m_page_background_id) - 1);
        m_page_background_id[sizeof(m_page_background_id) - 1] = 0;
    }
    else
    {
        bg = m_MainWin->GetButtonFromID(m_page_background_id, 0);
        if (!bg)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return;
        }
    }
    if (!m_Type)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // Moves hidden buttons as well, so they keep their place among the others if they are shown
    // later.
    auto move_after = [](MWinButton *from, float dy) {
        for (MWinButton *b = from->GetNext(); b; b = b->GetNext())
        {
            float x, y, w, h;
            b->GetArea(&x, &y, &w, &h);
            b->SetPosition(x, y + dy);
        }
    };
    float tx, ty, tw, th, bx, by, bw, bh;
    m_Type->GetArea(&tx, &ty, &tw, &th);
    bg->GetArea(&bx, &by, &bw, &bh);
    if (m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_MAIN_MENU)
    {
        // Brings the frame's top to 10 below the choice. With the choice at 8, 30 high, and a
        // frame at 165, the shift is 38 - 165 + 10 = -117, which gives 48; a second call then
        // shifts by 0.
        move_after(m_Type, (ty + th) - by + 10);
        if (m_TypeBg)
            m_TypeBg->Hide();
    }
    else
    {
        // The choice is hidden while the page is centred and then put back at the x read above.
        // The frame's top was also read before the centring, so the shift below relies on
        // CenterAllButtons leaving its y alone.
        m_Type->Hide();
        if (m_TypeBg)
            m_TypeBg->Hide();
        m_MainWin->CenterAllButtons(1, 0);
        m_Type->Show();
        m_Type->SetPosition(tx, 3);
        // Read again because the choice now sits at 3; the frame goes 5 below it, at 38 for a
        // height of 30.
        m_Type->GetArea(&tx, &ty, &tw, &th);
        move_after(m_Type, (ty + th) - by + 5);
    }
    // This is also where the "TypeBg" fallback stops, as both branches have hidden it.
    if (!bg->IsShown())
        return;
    // The frame itself may have moved with the page, so its old area is out of date.
    bg->GetArea(&bx, &by, &bw, &bh);
    float top = kNoTop, bottom = 0;
    for (MWinButton *b = bg->GetNext(); b; b = b->GetNext())
    {
        if (!b->IsShown())
            continue;
        float x, y, w, h;
        b->GetArea(&x, &y, &w, &h);
        if (y < top)
            top = y;
        if (y + h > bottom)
            bottom = y + h;
    }
    if (top != kNoTop && top - by > 0)
    {
        // Leaves exactly 15 between the frame's top and the first control. With the frame at 48
        // and the first control at 80, the controls go up by 17 to 63; a gap smaller than 15 is
        // widened instead. The bottom is corrected by the same amount.
        move_after(bg, -(top - by - 15));
        bottom -= top - by - 15;
    }
    // Ends the frame 15 below the lowest control: a bottom of 283 with the frame at 48 gives a
    // height of 250. With no control shown, bottom is still 0 and this is skipped.
    if (bottom > 0 && bottom < kBottomLimit)
        bg->SetPosAndSize(bx, by, bw, bottom - by + 15);
    if (top == kNoTop)
    {
        bg->SetPosAndSize(bx, by, bw, 40);
        bg->SetText("No Options Available");
        bg->SetAlpha(0.5f);
    }
}

// Lets a page that knows only the registry have itself laid out again. The frame it passes stays
// the remembered one until TypeCB builds a page anew.
void OptionsControlMoveButtons(MWinScreens *screens, MWinButton *background)
{
    OptionsPageSource *source = dynamic_cast<OptionsPageSource *>(screens);
    DebugExitIfFalse(source != nullptr, ENG_FUNC, "No game");
    OptionsCC *options = source ? dynamic_cast<OptionsCC *>(source->GetOptionsController()) : nullptr;
    DebugExitIfFalse(options != nullptr, ENG_FUNC, "No cc");
    if (options)
        options->MoveButtons(background);
}

const char *OptionsCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kOptionsControls, i);
}
