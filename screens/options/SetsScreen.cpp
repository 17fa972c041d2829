// The boards page: its layout table, the board list and its buttons, the preview and the
// board-changed sequence.

#include "screens/options/SetsScreen.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "screens/options/CamerasScreen.h"
#include "screens/options/Sets.h"
#include "screens/options/SetsEdit.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<SetsCollectionController>;
using C = SetsCollectionController;
// Runs the boards page of the options: choosing, creating, editing and deleting boards, their
// texture quality and the preview. StartingCB fills the controls, and ButtonsCallback then sends
// presses to the matching action. A changed selection ends in ApplySelectedBoard, which loads the
// board, its background and its table in turn and then calls the registered callback. Popups
// answer later through free functions that carry the page as their data pointer. The selection is
// one index obtained by pointer from Sets and shared with the list control. While the editor is
// editing, ticks, poll times and presses go to it instead.
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, PA = MWIN_BUTTON_PANEL;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign M = MWIN_ALIGN_CENTRE;

// This table is used to add the controls, clear their pointers, take them off the window for the
// editor and find their ids by index. A control missing here would keep its old pointer when the
// page is cleared.
const Def kSetsControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 20, 105, 290, 295, M},
    {&C::m_Set, "Set", PA, DEF, "", nullptr, 59, 115, 211, 195, M},
    {&C::m_TexQualText, "TexQualText", P, NONE, "Board Texture Quality", "Boards_TexQualText", 59, 316, 211, 17, M},
    {&C::m_TexQual, "TexQual", CH, DEF, "", nullptr, 64, 335, 200, 22, M},
    {&C::m_TexQualInfo, "TexQualInfo", P, DEF, "?", nullptr, 272, 340, 23, 18, M},
    {&C::m_Create, "Create", P, DEF, "Create New Board", "Boards_Create", 36, 365, 129, 22, M},
    {&C::m_Edit, "Edit", P, DEF, "Edit", "Boards_Edit", 188, 365, 50, 22, M},
    {&C::m_Delete, "Delete", P, DEF, "Delete", "Boards_Delete", 245, 365, 50, 22, M},
    {&C::m_RenderBg, "RenderBg", P, "Back3", "", nullptr, 330, 105, 290, 270, M},
};
const _OptionsControlStyle kSetsStyle = {"Main", {1, 1, 1, 0.7f}, 1.1f, 1.2f};

const int kMainMenu = 2;
const int kBoardPreviewCamera = 10;
const int kSwatchSize = 256;

SetsCC *SetsFrom(void *data)
{
    return static_cast<SetsCC *>(data);
}
} // namespace

// --- Layout ---

SetsCollectionController::SetsCollectionController(MWinScreens *screens) : OptionsPageLayout(screens, "Sets", ENG_FUNC)
{
}

void SetsCollectionController::ClearControlPointers()
{
    for (const Def &d : kSetsControls)
        this->*d.slot = nullptr;
}

bool SetsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kSetsControls, kSetsStyle, ENG_FUNC);
    if (m_Set)
        m_Set->SetTextScale(0.9f, 0.95f);
    return ok;
}

// --- The popups' and the list's callbacks ---

const char *SetsControlFillPanelCB(int entry, MWinButton *, void *sets_cc)
{
    // The list asks for one name at a time through this callback, so names are not copied into the
    // page. Without a Sets the entry is empty.
    Sets *sets = sets_cc ? SetsFrom(sets_cc)->GetSets() : nullptr;
    return sets ? sets->GetBoardName(entry) : "";
}

void SetsAfterCreatePopupCB(MWin *, char result, void *sets_cc)
{
    if (sets_cc)
        SetsFrom(sets_cc)->AfterCreatePopupCB(result);
}

void SetsControlAfterDeleteCB(MWin *, char result, void *sets_cc)
{
    if (sets_cc)
        SetsFrom(sets_cc)->AfterDeleteCB(result);
}

// --- Behaviour ---

SetsCC::SetsCC(MWinScreens *screens) : SetsCollectionController(screens)
{
    EngDeviceViewportInit(&m_viewport);
}

SetsCC::~SetsCC() = default;

Sets *SetsCC::GetSets()
{
    return m_game ? m_game.Get<OptionsHost>()->GetSets() : nullptr;
}

// An open options screen is not enough: the page last chosen must be this one. The preview methods
// return early otherwise, so applying a board while another page shows leaves the preview alone.
bool SetsCC::IsShownAsOptionsPage()
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    return o && m_screens && m_screens->IsOn() && m_screens->GetCurrentScreen() == KIV_SCREEN_OPTIONS &&
           (signed char)o->lastOptionsPage == OPTIONS_PAGE_BOARDS;
}

void SetsCC::StartingCB(void *)
{
    Sets *sets = GetSets();
    if (!m_Bg || !m_Bg->GetWindow())
    {
        DebugError(ENG_FUNC, "No main window");
        return;
    }
    if (!sets)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    m_starting = 1;
    m_preview_control = nullptr;
    sets->UpdateSetsListDesktop();
    // Runs before FillBoardList, because it brings the selected index into range before the list
    // is given a pointer to it.
    UpdateButtons();
    const bool main_menu = m_game.Get<PlayersHost>()->GetGameState() == kMainMenu;
    if (main_menu)
    {
        m_game.Get<OptionsHost>()->UpdateLightsAndBoard();
        m_game.Get<OptionsHost>()->SetCameraView(kBoardPreviewCamera);
        m_game.Get<OptionsHost>()->UpdateCameraLightsAndBoard();
    }
    FillBoardList();
    if (MWinChoice *quality = MWinChoice::From(m_TexQual))
    {
        quality->ChoiceSetStringsLanguageToken(3, "Boards_TexQualList");
        // The control is given the address of the setting itself, so ButtonsCallback finds the new
        // quality there when the choice is pressed. The cast relies on the field being one byte.
        if (_ResolutionSettings *settings = m_game.Get<OptionsHost>()->GetResolutionSettings())
            quality->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&settings->board_texture_quality), 0);
    }
    if (main_menu)
    {
        CreatePreviewTexture(true);
        UpdatePreview();
    }
    else if (m_RenderBg)
    {
        // While playing, the real table behind the options shows the board.
        float x, y, w, h;
        // The preview frame is laid exactly over the page's background before it is hidden, so it
        // covers nothing beyond that area when the buttons are moved below.
        m_Bg->GetArea(&x, &y, &w, &h);
        m_RenderBg->SetPosAndSize(x, y, w, h);
        m_RenderBg->Hide();
    }
    OptionsControlMoveButtons(m_screens, m_Bg);
    // Must follow the move above, since the viewport is worked out from where the preview lies on
    // the screen.
    if (main_menu)
        SetPreviewViewport();
    m_starting = 0;
}

void SetsCC::FillBoardList()
{
    Sets *sets = GetSets();
    MWinPanel *panel = MWinPanel::From(m_Set);
    if (!sets || !panel)
        return;
    const int count = sets->GetNumBoards();
    // The second number is the board count up to a limit of 10: 7 boards give 7, 23 boards give
    // 10.
    panel->PanelSetStringsCallback(count, count < 10 ? count : 10, SetsControlFillPanelCB, this);
    // The list works on the index held by Sets, so a press on m_Set needs no copying of the
    // choice; ButtonsCallback only checks the index and loads the board.
    panel->PanelRegisterCharVariable(reinterpret_cast<char *>(sets->GetSelectedBoardPtr()), 0);
    panel->PanelCentreOnPos();
}

void SetsCC::UpdateButtons()
{
    Sets *sets = GetSets();
    signed char *selected = sets ? sets->GetSelectedBoardPtr() : nullptr;
    if (!sets || !selected)
        return;
    // An index outside the list, for instance after boards have gone, falls back to the first
    // board.
    if (*selected < 0 || *selected >= sets->GetNumBoards())
        *selected = 0;
    // Edit and Delete go by the index noted before the list is refreshed, Create by the number of
    // boards after it.
    const int before = *selected;
    sets->UpdateSetsListDesktop();
    // Built-in boards hold the lowest indices, so the player's own start at NUM_BUILT_IN. Only
    // those may be edited or deleted.
    const bool own = before >= Sets::NUM_BUILT_IN;
    OptionsEnableIf(m_Edit, own);
    OptionsEnableIf(m_Delete, own);
    OptionsEnableIf(m_Create, sets->GetNumBoards() < Sets::MAX_BOARDS);
}

void SetsCC::ApplySelectedBoard()
{
    Sets *sets = GetSets();
    if (!sets)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    // The board comes first, since the background and table loaded below belong to the board
    // selected here.
    sets->LoadSelectedBoard();
    m_game.Get<OptionsHost>()->SetupClearColour(0);
    UpdateBgTex();
    sets->BoardLoadTable();
    m_game.Get<OptionsHost>()->UpdateLightsAndBoard();
    // Called last, so that the listener finds the new background and table already loaded.
    if (m_board_changed)
        m_board_changed(m_board_changed_data);
}

void SetsCC::UpdateBgTex()
{
    Sets *sets = GetSets();
    if (!sets)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    sets->BoardLoadBackgroundTexture();
    UpdatePreview();
}

// The preview shows the background texture itself, not a copy. This places it over the whole 640 x
// 480 layout again, and so runs before the page is left or gives way to the editor.
void SetsCC::RestoreBgTex()
{
    Sets *sets = GetSets();
    EngTexture *background = sets ? sets->GetBackgroundTexture() : nullptr;
    if (background && background->IsOk())
        background->PositionRatioedFromInts(0, 0, 640, 480);
}

bool SetsCC::CreatePreviewTexture(bool rebuild_list)
{
    // Having nothing to do counts as success. Every path returns true, also when the swatch could
    // not be created, so a caller has to test the swatch itself, as UpdatePreview does.
    if (!IsShownAsOptionsPage())
        return true;
    Sets *sets = GetSets();
    if (!sets)
        return true;
    if (rebuild_list)
        sets->UpdateSetsListDesktop();
    // Type 0 is shown by its first colour and not by the background texture, so the preview needs
    // a small texture to carry that colour. A usable swatch is kept from one call to the next.
    if (sets->GetCurrentBoard()->bgType == 0 && !(m_swatch && m_swatch->IsOk()))
    {
        m_swatch.reset(new EngTexture("Boards swatch"));
        int w = kSwatchSize, h = kSwatchSize;
        // Starts as an even grey; UpdatePreview applies the board's colour before the swatch is
        // shown.
        if (m_swatch->CreateEmpty(&w, &h, 0))
            m_swatch->TransformPixels(0, 0, -1, -1, 0.5f, 0.5f, 0.5f, 1);
    }
    return true;
}

void SetsCC::ReleasePreviewTexture()
{
    // The swatch goes with the device; the next showing of the page makes it again.
    m_swatch.reset();
}

void SetsCC::UpdatePreview()
{
    if (!IsShownAsOptionsPage())
        return;
    Sets *sets = GetSets();
    MWinButton *preview = PreviewControl();
    if (!sets || !preview)
        return;
    const _SetsBoard *board = sets->GetCurrentBoard();
    EngTexture *picture = sets->GetBackgroundTexture();
    if (board->bgType == 0)
    {
        CreatePreviewTexture(false);
        // Cleared first, so that without a usable swatch the preview is detached instead of
        // showing the background texture.
        picture = nullptr;
        if (m_swatch && m_swatch->IsOk())
        {
            // Done on every update, because the swatch is kept while the board or its colour may
            // have changed.
            m_swatch->TransformPixels(0, 0, -1, -1, board->bgColour1[0], board->bgColour1[1], board->bgColour1[2], 1);
            picture = m_swatch.get();
        }
    }
    if (picture && picture->IsOk())
        preview->PictureAttachTextureToButton(picture, 0);
    else
        preview->PictureDetach();
}

void SetsCC::SetPreviewViewport()
{
    if (!IsShownAsOptionsPage())
        return;
    MWinButton *preview = PreviewControl();
    if (!preview)
        return;
    float x, y, w, h;
    preview->GetScreenArea(&x, &y, &w, &h);
    const int wp = eng_main_screen_width, hp = eng_main_screen_height;
    // Turns the 640 x 480 layout into pixels, 4 units inside the preview's edge on each side. A
    // preview at x 330 and 290 wide, on a screen 1280 wide, gives x = 334 * 1280 / 640 = 668 and
    // width = 282 * 1280 / 640 = 564.
    m_viewport.x = (int)(x + 4) * wp / 640;
    m_viewport.y = (int)(y + 4) * hp / 480;
    m_viewport.width = (int)(w - 8) * wp / 640;
    m_viewport.height = (int)(h - 8) * hp / 480;
    m_viewport.min_z = 0;
    m_viewport.max_z = 1;
}

void SetsCC::RenderCB(_MWinRenderStage stage)
{
    // The scene is drawn after the windows so that it lies on top of the page. It is left out
    // while the file chooser is open, which it would otherwise cover, and during a game.
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS || !m_game ||
        m_game.Get<PlayersHost>()->GetGameState() != kMainMenu || !eng_current_device ||
        (m_editor && m_editor->IsChoosingFile()))
        return;
    eng_current_device->SetViewportToViewportStruct(&m_viewport);
    m_game.Get<OptionsHost>()->RenderScene(1);
    // Without this, whatever is drawn next would stay confined to the preview's rectangle.
    eng_current_device->SetViewportFullScreen();
}

void SetsCC::TickCB()
{
    // Inside the options window the editor is not a screen of its own, so its ticks have to come
    // through this page.
    if (m_editor && m_editor->IsEditing())
        m_editor->TickCB();
}

double SetsCC::NextPollTime(double now)
{
    return m_editor && m_editor->IsEditing() ? m_editor->NextPollTime(now) : -1;
}

bool SetsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    // The editor comes first because its buttons have replaced this page's in the window.
    if (m_editor && m_editor->IsEditing())
        return m_editor->ButtonsCallback(button, info);
    // Needed for the comparisons below: the control pointers are null once cleared, and a null
    // button would match m_Set.
    if (!button)
        return false;
    Sets *sets = GetSets();
    if (button == m_Set)
    {
        // Checks the index before ApplySelectedBoard loads the board it points at.
        UpdateButtons();
        ApplySelectedBoard();
    }
    else if (button == m_TexQual)
    {
        _ResolutionSettings *settings = m_game.Get<OptionsHost>()->GetResolutionSettings();
        // Sets must know the new quality before the board is loaded again, or the textures would
        // be made at the old one.
        if (sets && settings)
            sets->SetTextureQuality(settings->board_texture_quality);
        ApplySelectedBoard();
    }
    else if (button == m_TexQualInfo)
    {
        if (MWin *mwin = GetMWin())
            mwin->PopupMessage(EngLanguagesGetStringOrDefault("Boards_TexQualText", "Board Texture Quality"),
                               EngLanguagesGetText("Boards_TexQualTextMessage"));
    }
    else if (button == m_Create)
        CreateCB();
    else if (button == m_Edit)
        EditCB();
    else if (button == m_Delete)
        DeleteCB();
    else if (button->IsHideButtonOfParentWindow())
    {
        RestoreBgTex();
        m_game.Get<PlayersHost>()->LeaveScreen();
    }
    else
        return false;
    return true;
}

void SetsCC::LeaveOptionsPage()
{
    RestoreBgTex();
}

bool SetsCC::CloseInnerPage()
{
    // False tells the caller that no inner page was open. Otherwise the editor writes its board
    // and closes without leaving the options.
    if (!m_editor || !m_editor->IsEditing())
        return false;
    m_editor->CloseEditor(false);
    return true;
}

void SetsCC::CreateCB()
{
    Sets *sets = GetSets();
    MWin *mwin = GetMWin();
    if (!sets || !mwin)
        return;
    // Refreshed first so that the limit is judged by the current list and not by an earlier one.
    sets->UpdateSetsListDesktop();
    if (sets->GetNumBoards() >= Sets::MAX_BOARDS)
    {
        mwin->PopupMessage(EngLanguagesGetStringOrDefault("Boards_CreateNew", "Create New Board"),
                           EngLanguagesGetText("Boards_NoMoreBoards"));
        return;
    }
    // The name is kept in a member because the popup fills it after this method has returned. One
    // byte less than its size is offered, which leaves room for the closing zero.
    m_name[0] = 0;
    mwin->PopupSetTextInputType(0, 0, 1);
    mwin->PopupGetText(EngLanguagesGetStringOrDefault("Boards_CreateNew", "Create New Board"),
                       EngLanguagesGetText("Boards_EnterName"), m_name, (int)sizeof(m_name) - 1,
                       SetsAfterCreatePopupCB, this);
}

void SetsCC::AfterCreatePopupCB(char result)
{
    Sets *sets = GetSets();
    MWin *mwin = GetMWin();
    if (result != MWIN_POPUP_RESULT_OK || !sets || !mwin)
        return;
    sets->UpdateSetsListDesktop();
    m_name[sizeof(m_name) - 1] = 0;
    // Refuses an empty name, one that begins with a tab or space, and whatever SetsIsSafeBoardName
    // rejects, before any file is made.
    if (!m_name[0] || m_name[0] == '\t' || m_name[0] == ' ' || !SetsIsSafeBoardName(m_name))
    {
        mwin->PopupMessage("Invalid new board name");
        return;
    }
    // 255 means the name is taken and 0 that the file could not be made; other values count as
    // success.
    const EngUInt8 made = sets->CreateBoardFile(m_name);
    if (made == 255)
    {
        mwin->PopupMessage("This board already exists.\n\nChoose another name.");
        return;
    }
    if (made == 0)
    {
        mwin->PopupMessage("Error creating new board.\n\nSee log file for more details.");
        return;
    }
    sets->UpdateSetsListDesktop();
    signed char *selected = sets->GetSelectedBoardPtr();
    const signed char noted = *selected;
    // The new board is looked up by name, since its place in the refreshed list is not known. If
    // it is not found among the player's own boards, the noted selection is put back and no editor
    // opens.
    const int index = sets->FindBoardByName(m_name);
    if (index >= Sets::NUM_BUILT_IN && index < sets->GetNumBoards())
    {
        *selected = (signed char)index;
        // The list is filled again for the new count, then the buttons follow the new index, and
        // the board is loaded before the editor opens on it.
        FillBoardList();
        UpdateButtons();
        ApplySelectedBoard();
        // Set ahead of EditCB, so that the choice is in place when the editor starts.
        if (_SetsOptions *options = sets->GetBoardOptions())
            options->editedPart = 1;
        EditCB();
    }
    else
        *selected = noted;
}

void SetsCC::DeleteCB()
{
    Sets *sets = GetSets();
    MWin *mwin = GetMWin();
    if (!sets || !mwin)
        return;
    sets->UpdateSetsListDesktop();
    // The same range as in EditCB, tested before the player is asked, so no confirmation appears
    // for a built-in board.
    const signed char selected = *sets->GetSelectedBoardPtr();
    if (selected < Sets::NUM_BUILT_IN || selected >= Sets::MAX_BOARDS)
        return;
    mwin->PopupOkCancel(nullptr, EngLanguagesGetText("Boards_DeleteThisBoardSet"), SetsControlAfterDeleteCB, this);
}

void SetsCC::AfterDeleteCB(char result)
{
    Sets *sets = GetSets();
    if (result != MWIN_POPUP_RESULT_OK || !sets)
        return;
    sets->UpdateSetsListDesktop();
    // The list, buttons and board are brought up to date afterwards, in that order. If the last of
    // 12 boards is deleted and the index is still 11, UpdateButtons finds 11 outside the remaining
    // 11 boards and selects 0, which is then loaded.
    sets->DeleteSelectedBoard();
    FillBoardList();
    UpdateButtons();
    ApplySelectedBoard();
}

void SetsCC::EditCB()
{
    Sets *sets = GetSets();
    if (!sets || !m_editor)
        return;
    const signed char selected = *sets->GetSelectedBoardPtr();
    if (selected < Sets::NUM_BUILT_IN || selected >= Sets::MAX_BOARDS)
        return;
    // Done before either way into the editor, as the preview that holds the background goes away
    // in both.
    RestoreBgTex();
    // During a game the editor is opened as a screen of its own, and this page's controls are left
    // alone.
    if (m_game.Get<PlayersHost>()->GetGameState() != kMainMenu)
    {
        if (m_screens)
            m_screens->GotoScreen(SetsEditCC::SCREEN_ID, nullptr);
        return;
    }
    // From the main menu the editor takes this page's place inside the options window.
    MWinWindow *window = m_Bg ? m_Bg->GetWindow() : nullptr;
    if (!window)
        return;
    // The buttons are removed while their pointers are still known. Clearing the pointers first
    // would leave the buttons in the window under the editor's controls.
    for (const Def &d : kSetsControls)
    {
        if (MWinButton *b = this->*d.slot)
            window->RemoveButton(b);
    }
    ClearControlPointers();
    m_editor->AddMainWinWindowButtonsToWindowNormal(window);
    // Called directly because no screen change takes place here that would start the editor. Its
    // controls must already be in the window.
    m_editor->StartingCB(nullptr);
}

// The index follows the order of the rows in kSetsControls, so moving a row changes which id it
// gives.
const char *SetsCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kSetsControls, i);
}
