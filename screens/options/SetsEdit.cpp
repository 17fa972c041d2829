// The board editor: its layout table, the controls bound to the current board, the picture
// chooser and closing.

#include "screens/options/SetsEdit.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/GetFileWin.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScrollbar.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/options/Sets.h"
#include "screens/options/SetsScreen.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<SetsEditCollectionController>;
using C = SetsEditCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, L = MWIN_BUTTON_LIST,
                      S = MWIN_BUTTON_HORZ_SCROLLBAR, CO = MWIN_BUTTON_COLOUR;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign R = MWIN_ALIGN_RIGHT, M = MWIN_ALIGN_CENTRE;

// Each row ties a member pointer to the control built for it; ClearControlPointers and
// ScreenControlId walk the same table, so a control added here is also reset and listed there.
// Filename with Browse and the Textures list share the row at y 210 because UpdateControls shows
// one or the other.
const Def kSetsEditControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 20, 105, 290, 305, M},
    {&C::m_WhichText, "WhichText", P, NONE, "Edit Part", "EditBoard_WhichText", 113, 110, 103, 20, M},
    {&C::m_Which, "Which", CH, DEF, "BACKGROUND", nullptr, 25, 135, 275, 20, M},
    {&C::m_Close, "Close", P, DEF, "X", nullptr, 282, 107, 25, 20, M},
    {&C::m_TypeText, "TypeText", P, NONE, "Type", "EditBoard_TypeText", 25, 170, 70, 15, R},
    {&C::m_Type, "BoardType", CH, DEF, "", nullptr, 100, 170, 200, 15, M},
    {&C::m_ShapeText, "ShapeText", P, NONE, "Shape", "EditBoard_ShapeText", 25, 190, 70, 15, R},
    {&C::m_Shape, "Shape", CH, DEF, "", nullptr, 100, 190, 200, 15, M},
    {&C::m_FileText, "FileText", P, NONE, "File", "EditBoard_FileText", 25, 210, 70, 15, R},
    {&C::m_Filename, "Filename", P, "Back3", "", nullptr, 100, 210, 135, 15, M},
    {&C::m_Textures, "Textures", L, DEF, "Row 1", nullptr, 100, 210, 200, 15, M},
    {&C::m_LitText, "LitText", P, NONE, "Lighting", "Lights_Title", 25, 230, 70, 15, R},
    {&C::m_Lit, "Lit", CH, DEF, "", nullptr, 100, 230, 200, 15, M},
    {&C::m_GradientText, "GradientText", P, NONE, "Gradient", "EditBoard_GradientText", 25, 250, 70, 15, R},
    {&C::m_Gradient, "Gradient", CH, DEF, "", nullptr, 100, 250, 200, 15, M},
    {&C::m_Browse, "Browse", P, DEF, "Browse...", "EditBoard_Browse", 245, 210, 55, 15, M},
    {&C::m_Colour1Text, "Colour1Text", P, NONE, "Colour 1", "EditBoard_Colour1Text", 25, 270, 70, 30, R},
    {&C::m_Colour1, "Colour1", CO, DEF, " ", nullptr, 100, 270, 200, 30, M},
    {&C::m_Colour2Text, "Colour2Text", P, NONE, "Colour 2", "EditBoard_Colour2Text", 25, 305, 70, 30, R},
    {&C::m_Colour2, "Colour2", CO, DEF, " ", nullptr, 100, 305, 200, 30, M},
    {&C::m_XTilingText, "XTilingText", P, NONE, "Horz. Tiling", "EditBoard_XTilingText", 25, 340, 70, 15, R},
    {&C::m_XTiling, "XTiling", CH, DEF, "", nullptr, 100, 340, 200, 15, M},
    {&C::m_YTilingText, "YTilingText", P, NONE, "Vert. Tiling", "EditBoard_YTilingText", 25, 360, 70, 15, R},
    {&C::m_YTiling, "YTiling", CH, DEF, "", nullptr, 100, 360, 200, 15, M},
    {&C::m_ExtraWidthText, "ExtraWidthText", P, NONE, "Extra Size", "EditBoard_ExtraSizeText", 25, 380, 70, 15, R},
    {&C::m_ExtraWidth, "ExtraWidth", S, DEF, "", nullptr, 100, 380, 85, 15, M},
    {&C::m_ExtraHeight, "ExtraHeight", S, DEF, "", nullptr, 190, 380, 85, 15, M},
    {&C::m_ExtraWidthInfo, "ExtraWidthInfo", P, DEF, "?", nullptr, 285, 380, 15, 15, M},
    {&C::m_RenderBg, "RenderBg", P, "Back3", "", nullptr, 330, 105, 290, 270, M},
};
const _OptionsControlStyle kSetsEditStyle = {"Main", {1, 1, 1, 0.7f}, 0.75f, 0.9f};

// Game state in which StartingCB sets up the live preview; in other states the preview control is
// hidden.
const int kMainMenu = 2;
const int kBoardPreviewCamera = 10;
// Byte limit for a picture path including its terminator, so the longest path accepted is 511
// characters.
const int kFileFieldSize = 512;

const char *SetsEditShapeText(int entry, MWinButton *, void *)
{
    // The buffer is shared between calls, so a returned text holds only until the next one. Entry
    // 0 reads "1".
    static char text[16];
    snprintf(text, sizeof(text), "%d", entry + 1);
    return text;
}

const char *SetsEditTextureText(int entry, MWinButton *, void *)
{
    return Sets::GetStandardTextureDisplayName(entry);
}

void SetsEditFileChosenCB(GetFile *, char result, void *editor)
{
    // The user pointer is the editor that BrowseCB handed to StartGetFile.
    if (editor)
        static_cast<SetsEditCC *>(editor)->FileChosen(result);
}

// Callers test the result for null, so a control that yields no choice is skipped instead of
// dereferenced.
MWinChoice *Choice(MWinButton *b)
{
    return MWinChoice::From(b);
}
} // namespace

// Fits a path into at most 14 characters. Shorter paths stay whole; from 15 characters the folder
// is dropped, and a name still over 14 keeps its tail. "C:\Pics\felt.png" gives "felt.png", while
// "C:\a\mountain_sunset.jpg" gives "..._sunset.jpg". A null path gives an empty text.
void SetsEditShortFilename(const char *path, char *out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = 0;
    if (!path)
        return;
    const size_t n = strlen(path);
    const char *shown = path;
    char buffer[32];
    if (n >= 15)
    {
        const char *slash = strrchr(path, '\\');
        const char *slash2 = strrchr(path, '/');
        // A path may mix both separators, so the later of the two marks where the name begins.
        if (!slash || (slash2 && slash2 > slash))
            slash = slash2;
        const char *name = slash ? slash + 1 : path;
        if (strlen(name) <= 14)
            shown = name;
        else
        {
            // Three dots and the last 11 characters make 14. The subtraction cannot wrap, since
            // this branch needs n to be at least 15.
            snprintf(buffer, sizeof(buffer), "...%s", path + n - 11);
            shown = buffer;
        }
    }
    snprintf(out, (size_t)size, "%s", shown);
}

// The tests run in order: a null or empty path is refused before strlen reads it, then length and
// existence are checked before the costly trial load. The message is written on refusal and left
// untouched on success, so callers should read it just after a false result.
bool SetsEditCheckPicture(const char *path, char *message, int size)
{
    // Shared exit for each refusal: fills the caller's buffer if there is one, logs the path with
    // the reason, and returns false so that a test can return it directly.
    auto refuse = [&](const char *text) {
        if (message && size > 0)
            snprintf(message, (size_t)size, "%s", text);
        DebugError(ENG_FUNC, "Picture refused <%s>: %s", path ? path : "", text);
        return false;
    };
    if (!path || !path[0])
        return refuse("No picture was chosen.");
    if (strlen(path) >= (size_t)kFileFieldSize)
        return refuse("The picture's folder path is too long. Move the picture to a shorter path.");
    if (!EngFileExists(path, false))
        return refuse("The picture cannot be opened.");
    // A trial load: the loader refuses damaged pictures and sizes the device cannot take.
    EngTexture trial("Board picture check");
    // Alpha is requested for every extension except GIF.
    const char with_alpha = EngTextureGetFileExtFromName(path, ETFE_UNKNOWN) != ETFE_GIF;
    if (!trial.LoadFromFile(path, with_alpha, 2, 0) || !trial.IsOk())
        return refuse("This picture cannot be used: it is damaged, too large or not a picture.");
    // The trial texture serves the test alone; the board loads its own copy later through
    // RebuildPart or FileChosen.
    trial.Unload();
    return true;
}

// --- Layout ---

SetsEditCollectionController::SetsEditCollectionController(MWinScreens *screens)
    : OptionsScreenLayout(screens, "SetsEdit", ENG_FUNC)
{
}

void SetsEditCollectionController::ClearControlPointers()
{
    // Reaches the members through the layout table, so a pointer without a row there would keep
    // its old value after the screen is gone.
    for (const Def &d : kSetsEditControls)
        this->*d.slot = nullptr;
}

bool SetsEditCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kSetsEditControls, kSetsEditStyle, ENG_FUNC);
    for (MWinButton *b : {m_Bg, m_WhichText, m_Which, m_Close, m_ExtraWidthInfo, m_RenderBg})
    {
        // A slot can be null when its control was not created, so each one is tested before
        // scaling.
        if (b)
            b->SetTextScale(1, 1.1f);
    }
    return ok;
}

// --- Behaviour ---

SetsEditCC::SetsEditCC(MWinScreens *screens) : SetsEditCollectionController(screens), m_get_file(new GetFileWin())
{
}

SetsEditCC::~SetsEditCC() = default;

// Null when no game is attached. A non-null result therefore also proves m_game usable, which
// StartingCB relies on afterwards.
Sets *SetsEditCC::GetSets()
{
    return m_game ? m_game.Get<OptionsHost>()->GetSets() : nullptr;
}

void SetsEditCC::ClearControlPointers()
{
    // The screen goes (a screen change or the program's end) while the editor is open: the
    // edits are kept as a close keeps them.
    SaveIfEditing();
    // Cleared after the save, because SaveIfEditing does nothing once the flag is zero, and before
    // the base class drops the pointers.
    m_editing = 0;
    SetsEditCollectionController::ClearControlPointers();
}

// Acts between StartingCB, which raises m_editing, and CloseEditor, which lowers it after its own
// save. A teardown that follows a normal close thus does not save again.
void SetsEditCC::SaveIfEditing()
{
    if (!m_editing)
        return;
    if (Sets *sets = GetSets())
        sets->SaveSelectedBoard();
}

// Brings the editor up: binds the controls to the current board, then either builds the live
// preview or hides it, depending on the game state. Without the board sets or the background panel
// it logs an error and leaves both state flags untouched.
void SetsEditCC::StartingCB(void *)
{
    Sets *sets = GetSets();
    if (!sets || !m_Bg)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    // While this is set, ButtonsCallback writes no change notes and ignores colour and tiling
    // events, so filling the controls does not count as edits or rebuild textures.
    m_starting = 1;
    m_editing = 1;
    sets->UpdateSetsListDesktop();
    UpdateControls();
    if (m_boards)
        m_boards->SetPreviewControl(m_RenderBg);
    // At the main menu the board can be drawn with the preview camera and lights. The texture is
    // created before it is updated, and the viewport is set after the buttons have been moved.
    if (m_game.Get<PlayersHost>()->GetGameState() == kMainMenu)
    {
        if (GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass())
            gen->SetupLights();
        m_game.Get<OptionsHost>()->SetCameraView(kBoardPreviewCamera);
        m_game.Get<OptionsHost>()->UpdateCameraLightsAndBoard();
        if (m_boards)
        {
            m_boards->CreatePreviewTexture(true);
            m_boards->UpdatePreview();
        }
        OptionsControlMoveButtons(m_screens, m_Bg);
        if (m_boards)
            m_boards->SetPreviewViewport();
    }
    else if (m_RenderBg)
    {
        float x, y, w, h;
        m_Bg->GetArea(&x, &y, &w, &h);
        // Outside the main menu the preview control takes over the panel's area and is then
        // hidden.
        m_RenderBg->SetPosAndSize(x, y, w, h);
        m_RenderBg->Hide();
        m_game.Get<OptionsHost>()->SetupClearColour(0);
    }
    if (m_Close)
        m_Close->SetEscapeButtonForParentWindow();
    // Setup is finished; from here on control events are treated as the player's edits.
    m_starting = 0;
    const signed char *selected = sets->GetSelectedBoardPtr();
    _SetsOptions *options = sets->GetBoardOptions();
    DebugNote("Board editor shown: [%s], its %s.", selected ? sets->GetBoardName(*selected) : "",
              options && options->editedPart == 1 ? "table" : "background");
}

void SetsEditCC::TickCB()
{
    if (m_get_file && m_get_file->IsRunning())
        m_get_file->Tick();
}

// Asks for another poll only while the file chooser runs, as TickCB has no other work. Otherwise
// it returns -1.
double SetsEditCC::NextPollTime(double now)
{
    return m_get_file && m_get_file->IsRunning() ? now + POLL_SECONDS : -1;
}

// Binds each control to a field of the current board and sets which ones are usable. It must run
// again whenever the edited part, the type or the gradient changes, because the bindings and the
// enabled states depend on them. It neither saves the board nor reloads textures; RebuildPart does
// the reloading.
void SetsEditCC::UpdateControls()
{
    Sets *sets = GetSets();
    if (!sets)
        return;
    signed char *selected = sets->GetSelectedBoardPtr();
    // A stale index is put back to the first board before GetCurrentBoard is called. With 5
    // boards, both -1 and 5 become 0.
    if (selected && (*selected < 0 || *selected >= sets->GetNumBoards()))
        *selected = 0;
    _SetsOptions *options = sets->GetBoardOptions();
    _SetsBoard *board = sets->GetCurrentBoard();
    if (!options || !board)
        return;
    if (MWinChoice *which = Choice(m_Which))
    {
        which->ChoiceSetStringsLanguageToken(2, "EditBoard_WhichList");
        which->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->editedPart), 0);
    }
    if (MWinChoice *shape = Choice(m_Shape))
    {
        shape->ChoiceSetStringsCallback(Sets::NUM_SHAPES, SetsEditShapeText, nullptr);
        shape->ChoiceRegisterIntVariable(&board->tableShape, 0);
    }
    if (MWinChoice *gradient = Choice(m_Gradient))
        gradient->ChoiceSetStringsLanguageToken(8, "EditBoard_GradientList");
    if (MWinList *textures = MWinList::From(m_Textures))
        textures->ListSetStringsCallback(Sets::NUM_STANDARD_TEXTURES, SetsEditTextureText, nullptr);
    // Start from everything enabled, since a former pass may have disabled some of these. The
    // branches below then switch off what the current type and gradient do not use.
    for (MWinButton *b : {m_Textures, m_Gradient, m_Colour1, m_Colour2})
        OptionsEnableIf(b, true);
    if (m_Textures && m_Shape && m_Filename)
    {
        float sx, sy, sw, sh, fx, fy, fw, fh;
        m_Shape->GetArea(&sx, &sy, &sw, &sh);
        m_Filename->GetArea(&fx, &fy, &fw, &fh);
        // The list takes its left edge and width from Shape and its top and height from Filename,
        // so it fills the whole file row. With the table's figures that is x 100, y 210, 200 wide
        // and 15 high.
        m_Textures->SetPosAndSize(sx, fy, sw, fh);
    }
    for (MWinButton *b : {m_XTiling, m_YTiling})
    {
        if (MWinChoice *tiling = Choice(b))
            tiling->ChoiceSetStringsLanguageToken(5, "EditBoard_TilingList");
    }
    MWinColour *colour1 = MWinColour::From(m_Colour1), *colour2 = MWinColour::From(m_Colour2);
    MWinList *textures = MWinList::From(m_Textures);
    // Swaps the shared row between a picture file (path and Browse) and a standard texture (the
    // list), and changes the label to match.
    auto show_file_row = [&](bool file) {
        OptionsShowIf(m_Browse, file);
        OptionsShowIf(m_Filename, file);
        OptionsShowIf(m_Textures, !file);
        if (m_FileText)
            m_FileText->SetText(EngLanguagesGetStringOrDefault(file ? "EditBoard_File" : "EditBoard_Texture",
                                                               file ? "File" : "Texture"));
    };
    // Part 1 is the table; any other value is edited as the background.
    if (options->editedPart == 1)
    {
        if (MWinChoice *type = Choice(m_Type))
        {
            type->ChoiceSetStringsLanguageToken(3, "EditBoard_TableTypeList");
            type->ChoiceRegisterIntVariable(&board->tableType, 0);
        }
        OptionsEnableIf(m_Lit, true);
        if (MWinChoice *lit = Choice(m_Lit))
        {
            lit->ChoiceSetStringsLanguageToken(2, "Common_NoYesList");
            lit->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&board->tableLit), 0);
        }
        // The board stores the texture by name, so the list position has to be looked up from it.
        if (textures)
            textures->ListSetPos(sets->GetStandardTextureNumDesktop(board->tableStdTex), 0);
        SetFilenameText(m_Filename, board->tableFilename);
        if (colour1)
            colour1->RegisterColourVariable(board->tableColour1);
        if (colour2)
            colour2->RegisterColourVariable(board->tableColour2);
        if (MWinChoice *gradient = Choice(m_Gradient))
            gradient->ChoiceRegisterIntVariable(&board->tableGradientType, 0);
        // Gradient 0 uses neither colour, 1 uses the first, and higher values use both.
        if (board->tableGradientType == 0)
        {
            OptionsEnableIf(m_Colour1, false);
            OptionsEnableIf(m_Colour2, false);
        }
        else if (board->tableGradientType == 1)
            OptionsEnableIf(m_Colour2, false);
        // Type 2 takes a picture file and type 1 a standard texture.
        if (board->tableType == 2)
        {
            OptionsEnableIf(m_Shape, true);
            show_file_row(true);
        }
        else if (board->tableType == 1)
        {
            OptionsEnableIf(m_Shape, true);
            show_file_row(false);
        }
        else
        {
            // Any other type has no texture, so shape, list, gradient and colours go off. This has
            // to follow the gradient test above, whose result it overrides: gradient 2 leaves both
            // colours on, yet here they end up disabled.
            OptionsEnableIf(m_Shape, false);
            show_file_row(false);
            OptionsEnableIf(m_Textures, false);
            OptionsEnableIf(m_Gradient, false);
            OptionsEnableIf(m_Colour1, false);
            OptionsEnableIf(m_Colour2, false);
        }
        const bool tiled = board->tableType > 0;
        if (tiled)
        {
            if (MWinChoice *x = Choice(m_XTiling))
                x->ChoiceRegisterIntVariable(&board->tableTiling[0], 0);
            if (MWinChoice *y = Choice(m_YTiling))
                y->ChoiceRegisterIntVariable(&board->tableTiling[1], 0);
        }
        OptionsEnableIf(m_XTiling, tiled);
        OptionsEnableIf(m_YTiling, tiled);
        MWinButton *extras[2] = {m_ExtraWidth, m_ExtraHeight};
        for (int i = 0; i < 2; i++)
        {
            OptionsEnableIf(extras[i], true);
            if (auto *bar = dynamic_cast<MWinHorzScrollbar *>(extras[i]))
            {
                // Both extra sizes run from 0 to 3, and each bar writes straight into its own
                // element of tableExtraSize.
                bar->SetRange(0, 3, 0.01f, 0.001f);
                bar->RegisterFloatVariable(&board->tableExtraSize[i], 1, 0);
            }
        }
        OptionsEnableIf(m_ExtraWidthInfo, true);
    }
    else
    {
        // Shape belongs to the table and has no counterpart in the background.
        OptionsEnableIf(m_Shape, false);
        if (MWinChoice *type = Choice(m_Type))
        {
            type->ChoiceSetStringsLanguageToken(3, "EditBoard_BgTypeList");
            type->ChoiceRegisterIntVariable(&board->bgType, 0);
        }
        OptionsEnableIf(m_Lit, false);
        if (MWinChoice *lit = Choice(m_Lit))
        {
            // Unbind first: the choice may still point at the table's lit flag from an earlier
            // pass, and selecting "No" below must not write into it.
            lit->ChoiceRegisterCharVariable(nullptr, 0);
            lit->ChoiceSetStringsLanguageToken(2, "Common_NoYesList");
            lit->ChoiceSetSel(0, 0);
        }
        if (textures)
            textures->ListSetPos(sets->GetStandardTextureNumDesktop(board->bgStdTex), 0);
        SetFilenameText(m_Filename, board->bgFilename);
        if (colour1)
            colour1->RegisterColourVariable(board->bgColour1);
        if (colour2)
            colour2->RegisterColourVariable(board->bgColour2);
        if (MWinChoice *gradient = Choice(m_Gradient))
            gradient->ChoiceRegisterIntVariable(&board->bgGradientType, 0);
        // Background type 0 has no texture, which leaves Colour 1 as its one usable setting; it
        // stays enabled from the pass above.
        if (board->bgType == 0)
        {
            show_file_row(false);
            OptionsEnableIf(m_Textures, false);
            OptionsEnableIf(m_Gradient, false);
            OptionsEnableIf(m_Colour2, false);
        }
        else
        {
            show_file_row(board->bgType == 2);
            // With a texture, gradient 0 disables both colours, 1 enables the first, and 2 or more
            // enables both.
            OptionsEnableIf(m_Colour1, board->bgGradientType != 0);
            OptionsEnableIf(m_Colour2, board->bgGradientType >= 2);
            if (MWinChoice *x = Choice(m_XTiling))
                x->ChoiceRegisterIntVariable(&board->bgTiling[0], 0);
            if (MWinChoice *y = Choice(m_YTiling))
                y->ChoiceRegisterIntVariable(&board->bgTiling[1], 0);
        }
        OptionsEnableIf(m_XTiling, board->bgType > 0);
        OptionsEnableIf(m_YTiling, board->bgType > 0);
        // Extra size applies to the table alone.
        for (MWinButton *b : {m_ExtraWidth, m_ExtraHeight, m_ExtraWidthInfo})
            OptionsEnableIf(b, false);
    }
}

// Reloads the part being edited from the board's fields, so those must already hold the new
// values. The background goes through m_boards when there is one, and otherwise is loaded by the
// board sets directly.
void SetsEditCC::RebuildPart()
{
    Sets *sets = GetSets();
    _SetsOptions *options = sets ? sets->GetBoardOptions() : nullptr;
    if (!sets || !options)
        return;
    if (options->editedPart == 1)
        sets->BoardLoadTable();
    else if (m_boards)
        m_boards->UpdateBgTex();
    else
        sets->BoardLoadBackgroundTexture();
}

// Reacts to a control after its bound field has changed: the handlers read new values from the
// board, relying on the bindings made by UpdateControls. Returns true for a control it handles and
// false for one it does not know or a null button.
bool SetsEditCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!button)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    Sets *sets = GetSets();
    // Each change the player makes is noted with the control's new choice.
    if (!m_starting && !(info && info->colour_dragging))
    {
        if (MWinChoice *choice = Choice(button))
            DebugNote("Board editor: [%s] set to %d.", button->GetID(), choice->ChoiceGetSel());
        else
            DebugNote("Board editor: [%s] used.", button->GetID());
    }
    // Switching part changes no board data, so the controls are rebound and nothing is rebuilt.
    if (button == m_Which)
        UpdateControls();
    else if (button == m_Type)
    {
        // The controls are refreshed first because the new type decides which rows are shown; the
        // clear colour and the part's texture follow.
        UpdateControls();
        m_game.Get<OptionsHost>()->SetupClearColour(0);
        RebuildPart();
    }
    else if (button == m_Shape)
    {
        if (sets)
            sets->BoardLoadTable();
    }
    else if (button == m_Textures)
    {
        MWinList *textures = MWinList::From(m_Textures);
        _SetsOptions *options = sets ? sets->GetBoardOptions() : nullptr;
        // List event 2 is passed over, as is a callback without event details, so neither stores a
        // name nor triggers a rebuild.
        if (info && info->list_event != 2 && textures && options)
        {
            const char *name = Sets::GetStandardTextureDisplayName(textures->ListGetPos());
            _SetsBoard *board = sets->GetCurrentBoard();
            // The list is not bound to a variable, so the chosen name is copied by hand into the
            // field of the edited part.
            char *field = options->editedPart == 1 ? board->tableStdTex : board->bgStdTex;
            snprintf(field, sizeof(board->tableStdTex), "%s", name);
            RebuildPart();
        }
    }
    else if (button == m_Gradient)
    {
        UpdateControls();
        RebuildPart();
    }
    else if (button == m_Browse)
        BrowseCB();
    else if (button == m_Colour1 || button == m_Colour2)
    {
        if (m_starting)
            return true;
        // The clear colour is refreshed on every Colour 1 event, even in mid-drag, so that it
        // follows the pointer.
        if (button == m_Colour1)
            m_game.Get<OptionsHost>()->SetupClearColour(0);
        // The rebuild is held back while the colour is being dragged and happens on an event
        // without the dragging flag.
        if (!(info && info->colour_dragging))
            RebuildPart();
    }
    else if (button == m_XTiling || button == m_YTiling)
    {
        if (m_starting)
            return true;
        UpdateControls();
        RebuildPart();
    }
    else if (button == m_ExtraWidth || button == m_ExtraHeight)
    {
        // Extra size alters the table's placement, so its texture need not be reloaded.
        if (sets)
            sets->BoardUpdateTablePosition();
    }
    else if (button == m_ExtraWidthInfo)
    {
        if (MWin *mwin = GetMWin())
            mwin->PopupMessage("This allows you to increase the table size so that it can cover the entire "
                               "screen.\n\nThis does not affect the layouts of the cards.");
    }
    else if (button == m_Close || button->IsHideButtonOfParentWindow())
        CloseEditor(true);
    else
        return false;
    return true;
}

// Opens the picture chooser and returns without waiting; TickCB keeps it running and FileChosen
// receives the result.
void SetsEditCC::BrowseCB()
{
    Sets *sets = GetSets();
    _SetsOptions *options = sets ? sets->GetBoardOptions() : nullptr;
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    MWin *mwin = GetMWin();
    if (!options || !o || !mwin || !m_get_file)
        return;
    const bool background = options->editedPart == 0;
    // Exactly one flag records which part the picture is for. FileChosen goes by these and not by
    // editedPart, so the result reaches the part that was being edited when Browse was pressed.
    m_choose_bg = background;
    m_choose_table = !background;
    // Ends the stored folder text before it is read as a string. If it is empty, the chooser
    // starts at the desktop folder, and the size passed leaves the last byte for the terminator.
    o->pictureFolder[sizeof(o->pictureFolder) - 1] = 0;
    if (!o->pictureFolder[0])
        EngMiscGetDesktopDirectory(o->pictureFolder, (int)sizeof(o->pictureFolder) - 1);
    const char *title = background ? EngLanguagesGetStringOrDefault("EditBoard_ChooseBg", "Choose a Background Picture")
                                   : EngLanguagesGetStringOrDefault("EditBoard_ChooseTex", "Choose a Table Picture");
    if (!m_get_file->StartGetFile(mwin, title, o->pictureFolder, 1, 0, SetsEditFileChosenCB, this, "bmp", "jpg",
                                  "tga", "png", "gif", nullptr, nullptr, nullptr, nullptr, nullptr))
    {
        // The chooser did not open, so no result will come to clear the flags.
        m_choose_bg = m_choose_table = 0;
    }
}

// Result 1 means a picture was picked; any other value drops the request and ends the chooser. A
// picked path is checked and stored, the folder remembered, the chooser ended, and then the
// affected part is redrawn.
void SetsEditCC::FileChosen(char result)
{
    if (!m_get_file)
        return;
    if (result != 1)
    {
        m_choose_bg = m_choose_table = 0;
        m_get_file->EndGetFile();
        return;
    }
    const bool background = m_choose_bg != 0;
    const char *chosen = m_get_file->GetFilename();
    char path[kFileFieldSize + 2] = {};
    // Takes a copy before the chooser is ended. The buffer holds two bytes more than the path
    // limit, so an overlong path stays overlong when cut: 600 characters become 513, which
    // SetsEditCheckPicture refuses, and no shortened path is stored.
    snprintf(path, sizeof(path), "%s", chosen ? chosen : "");
    const bool taken = UpdateBoardOrTableFromChoosenFile(path);
    if (_UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr)
    {
        const char *folder = m_get_file->GetLastDir();
        // The folder is remembered even if the picture was refused. One that does not fit is
        // skipped, since a cut path would name a different place.
        if (folder && strlen(folder) < sizeof(o->pictureFolder))
            snprintf(o->pictureFolder, sizeof(o->pictureFolder), "%s", folder);
    }
    m_get_file->EndGetFile();
    Sets *sets = GetSets();
    if (taken && sets)
    {
        _SetsBoard *board = sets->GetCurrentBoard();
        if (background)
        {
            SetFilenameText(m_Filename, board->bgFilename);
            if (m_boards)
                m_boards->UpdateBgTex();
        }
        else
        {
            SetFilenameText(m_Filename, board->tableFilename);
            sets->BoardLoadTable();
        }
    }
    // Cleared last, because UpdateBoardOrTableFromChoosenFile needs them to pick the field.
    m_choose_bg = m_choose_table = 0;
}

// Checks the picture and stores its path in the board, returning true only once it is stored. It
// needs one of the choose flags set; a refusal is shown to the player and leaves the board as it
// was. Loading the new texture is left to FileChosen.
bool SetsEditCC::UpdateBoardOrTableFromChoosenFile(const char *path)
{
    if (!path || !path[0])
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    Sets *sets = GetSets();
    if (!sets || (!m_choose_bg && !m_choose_table))
        return false;
    char message[160];
    if (!SetsEditCheckPicture(path, message, (int)sizeof(message)))
    {
        if (MWin *mwin = GetMWin())
            mwin->PopupMessage(message);
        return false;
    }
    _SetsBoard *board = sets->GetCurrentBoard();
    char *field = m_choose_bg ? board->bgFilename : board->tableFilename;
    snprintf(field, sizeof(board->bgFilename), "%s", path);
    // A new picture is saved at once instead of waiting for the editor to close.
    sets->SaveSelectedBoard();
    return true;
}

void SetsEditCC::SetFilenameText(MWinButton *control, const char *path)
{
    if (!control)
        return;
    // Shortened names have at most 14 characters, so 32 bytes hold them with room to spare.
    char text[32];
    SetsEditShortFilename(path, text, (int)sizeof(text));
    control->SetText(text);
}

// Saves and takes the editor down; with leave false it stops there, and with true it also moves on
// to the next screen. The save comes before m_editing is cleared, so the teardown that follows
// finds nothing left to save.
void SetsEditCC::CloseEditor(bool leave)
{
    if (Sets *sets = GetSets())
        sets->SaveSelectedBoard();
    m_editing = 0;
    if (m_get_file && m_get_file->IsRunning())
        m_get_file->EndGetFile();
    m_choose_bg = m_choose_table = 0;
    if (m_boards)
    {
        // The preview lets go of its control before the pointers are cleared, and the background
        // texture is then restored.
        m_boards->SetPreviewControl(nullptr);
        m_boards->RestoreBgTex();
    }
    // Worked out before ClearButtonPointers, since it reads m_Bg. A window whose first controller
    // is not this editor means the editor is embedded in the options screen.
    const bool inside_options = m_Bg && m_Bg->GetWindow() && m_Bg->GetWindow()->GetController(0) != this;
    ClearButtonPointers();
    if (!leave)
        return;
    if (inside_options)
    {
        // Embedded, the editor hands control back to the options controller, which shows its page
        // again; on its own it leaves the screen instead.
        if (auto *source = dynamic_cast<OptionsPageSource *>(m_screens))
        {
            if (auto *options = dynamic_cast<OptionsCC *>(source->GetOptionsController()))
                options->TypeCB(nullptr);
        }
    }
    else
        m_game.Get<PlayersHost>()->LeaveScreen();
}

const char *SetsEditCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kSetsEditControls, i);
}
