// The deck chooser: its layout, the deck list, the sample cards, the back grid and the player's
// own card backs, and the ways into the designer, the print sheets and publishing.

#include "screens/decks/Decks.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTga.h"
#include "engine/pc/EngWindow.h"
#include "mwin/GetFileWin.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "screens/decks/DecksCommon.h"
#include "screens/options/OptionsLayout.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<DecksCollectionController>;
using C = DecksCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;

// Rows pair a member slot with a control id, its type and its place. OptionsAddControls builds the
// window from the table, ClearControlPointers empties the same slots and ScreenControlId reads the
// ids, so a new row needs only a matching member. The 32 card backs and their slot buttons are not
// here: they are added in loops.
const Def kDecksControls[] = {
    {&C::m_Bg, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 88, 10, 465, 312, MWIN_ALIGN_CENTRE},
    {&C::m_Set, "Set", MWIN_BUTTON_CHOICE, DEF, "", nullptr, 99, 20, 443, 27, MWIN_ALIGN_CENTRE},
    {&C::m_Deck, "Deck", MWIN_BUTTON_PANEL, DEF, "Unset", nullptr, 99, 55, 181, 162, MWIN_ALIGN_CENTRE},
    {&C::m_New, "New", MWIN_BUTTON_PUSH, DEF, "Create New Deck", nullptr, 287, 55, 129, 22, MWIN_ALIGN_CENTRE},
    {&C::m_Edit, "Edit", MWIN_BUTTON_PUSH, DEF, "Edit", nullptr, 455, 55, 41, 22, MWIN_ALIGN_CENTRE},
    {&C::m_Delete, "Delete", MWIN_BUTTON_PUSH, DEF, "Delete", nullptr, 504, 55, 37, 22, MWIN_ALIGN_CENTRE},
    {&C::m_CardsBg, "CardsBg", MWIN_BUTTON_PUSH, "Black", "", nullptr, 285, 80, 257, 136, MWIN_ALIGN_CENTRE},
    {&C::m_Print, "Print", MWIN_BUTTON_PUSH, DEF, "Print Deck", nullptr, 292.66f, 160, 63, 22, MWIN_ALIGN_CENTRE},
    {&C::m_Upload, "Upload", MWIN_BUTTON_PUSH, DEF, "Upload", nullptr, 292.66f, 185, 63, 22, MWIN_ALIGN_CENTRE},
    {&C::m_FourColsLockText, "FourColsLockText", MWIN_BUTTON_PUSH, NONE, "Use 4 Colours when applicable", nullptr,
     143.94f, 230, 214.52f, 21, MWIN_ALIGN_RIGHT},
    {&C::m_FourColsLock, "FourColsLock", MWIN_BUTTON_CHOICE, DEF, "Unset", nullptr, 362.57f, 230, 105.06f, 21,
     MWIN_ALIGN_CENTRE},
    {&C::m_FourColsLockInfo, "FourColsLockInfo", MWIN_BUTTON_PUSH, DEF, "?", nullptr, 476.06f, 230, 20, 21,
     MWIN_ALIGN_CENTRE},
    {&C::m_TexQualText, "TexQualText", MWIN_BUTTON_PUSH, NONE, "Deck Texture Quality", nullptr, 95.56f, 265,
     151.57f, 21, MWIN_ALIGN_CENTRE},
    {&C::m_TexQual, "TexQual", MWIN_BUTTON_CHOICE, DEF, "Prev", nullptr, 247.29f, 265, 271.78f, 21,
     MWIN_ALIGN_CENTRE},
    {&C::m_TexQualNote, "TexQualNote", MWIN_BUTTON_PUSH, NONE,
     "( note: good graphics cards are needed to use the higher texture qualities)", nullptr, 101, 295, 439, 23,
     MWIN_ALIGN_CENTRE},
    {&C::m_TexQualInfo, "TexQualInfo", MWIN_BUTTON_PUSH, DEF, "?", nullptr, 527.35f, 265, 20, 21, MWIN_ALIGN_CENTRE},
    {&C::m_BackBg, "BackBg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 15.2f, 315, 39.78f, 45.4f, MWIN_ALIGN_CENTRE},
    {&C::m_CardSel, "CardSel", MWIN_BUTTON_PUSH, DEF, "", nullptr, 62.92f, 335, 20.5f, 20, MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kDecksStyle = {"Main", {1, 1, 1, 0.7f}, 1.1f, 1.2f};

// Card file names without extension, in the order of the fan. LoadDeckGraphics builds the picture
// paths from them, so they must match the names of the generated files.
const char *const kPreviewNames[DECKS_NUM_PREVIEWS] = {"as", "3d", "5h", "tc", "jd", "qh", "ks"};
const int kMaxDecks = DECKS_MAX_DECKS;

// Lets a caller pass a control that was never created: null goes in and null comes out, and the
// callers test the result in an if.
MWinChoice *AsChoice(MWinButton *b)
{
    return b ? MWinChoice::From(b) : nullptr;
}
MWinPanel *AsPanel(MWinButton *b)
{
    return b ? MWinPanel::From(b) : nullptr;
}
} // namespace

// --- Geometry ---

void DecksComputeBackGrid(const _Dimension &bg, const _Dimension &set, _DecksBackGrid *grid)
{
    // The gap between the top of the window's frame and the top of the set choice serves as the
    // margin everywhere. With the layout table's areas it is 20 - 10 = 10.
    const float d = set.y - bg.y;
    // Three margins come off the height: above the set choice, between it and the grid, and below
    // the grid. With the table's values the grid background is x 98, y 10 + 27 + 20 = 57, width
    // 465 - 20 = 445 and height 312 - 27 - 30 = 255.
    grid->back_bg = {bg.x + d, bg.y + set.height + 2 * d, bg.width - 2 * d, bg.height - set.height - 3 * d};
    // Eight columns share the width inside the margins, and 5 units of each share are the gap
    // between neighbours: (445 - 20) / 8 - 5 = 48.125. The four rows work the same way: (255 - 20)
    // / 4 - 5 = 53.75.
    grid->cell_w = (grid->back_bg.width - 2 * d) / 8 - 5;
    grid->cell_h = (grid->back_bg.height - 2 * d) / 4 - 5;
    // A slot button is a square with a side of a third of the cell's width, about 16 units here.
    const float e = grid->cell_w / 3;
    for (int n = 0; n < DECKS_NUM_BACKS; n++)
    {
        // Backs fill the grid row by row, so back 10 lands in column 2 of row 1.
        const int column = n % 8, row = n / 8;
        _Dimension &c = grid->cells[n];
        // The extra 2.5 is half of the gap of 5, which centres the cells between the margins. The
        // first cell starts at 98 + 10 + 2.5 = 110.5, and the eighth ends at 530.5, again 2.5
        // short of the right margin at 533.
        c.x = grid->back_bg.x + d + 2.5f + column * (grid->cell_w + 5);
        c.y = grid->back_bg.y + d + 2.5f + row * (grid->cell_h + 5);
        c.width = grid->cell_w;
        c.height = grid->cell_h;
        // Custom backs alone have a slot button, so its index counts from the first custom back.
        // It starts in the bottom-right corner, and UpdateButtons moves it to the middle while the
        // slot is empty.
        if (n >= DECKS_FIRST_CUSTOM_BACK)
            grid->slot_buttons[n - DECKS_FIRST_CUSTOM_BACK] = {c.x + c.width - e, c.y + c.height - e, e, e};
    }
}

const char *DecksPreviewCardName(int i)
{
    return i >= 0 && i < DECKS_NUM_PREVIEWS ? kPreviewNames[i] : "";
}

// Each card of the fan starts 15 units right of the one before, from 370 for the first to 460 for
// the seventh. The fan sits 10 units lower when the chooser was opened from a game.
_Dimension DecksPreviewCardArea(int i, bool from_game)
{
    return {370.0f + 15.0f * i, from_game ? 160.0f : 150.0f, 90, 80};
}

// Returns a path that exists, or an empty string for a null, empty or unmatched record. The path
// is tried as stored first, so a full file name wins over the same name with a further extension
// added.
std::string DecksFindCustomBackFile(const char *stored)
{
    if (!stored || !*stored)
        return "";
    if (EngFileExists(stored, 0))
        return stored;
    // Records of older versions kept the path without its extension.
    static const char *const kExts[] = {".tga", ".bmp", ".jpg", ".png", ".gif"};
    for (const char *ext : kExts)
    {
        const std::string path = std::string(stored) + ext;
        if (EngFileExists(path.c_str(), 0))
            return path;
    }
    return "";
}

// Five characters is the shortest path accepted, as in "a.bmp"; a bare ".bmp" fails. The upper
// limit leaves room for the closing zero, because a longer path would be cut when copied into the
// record and would no longer name the chosen file.
bool DecksIsUsableBackPath(const char *path)
{
    const size_t n = path ? strlen(path) : 0;
    return n > 4 && n < DECKS_CUSTOM_BACK_PATH_SIZE;
}

// --- Layout ---

DecksCollectionController::DecksCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Decks", false)
{
    m_screens = screens;
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Walks the layout table through its member pointers, then clears the two arrays that the table
// does not cover.
void DecksCollectionController::ClearControlPointers()
{
    for (const Def &d : kDecksControls)
        this->*d.slot = nullptr;
    for (MWinButton *&b : m_Card)
        b = nullptr;
    for (MWinButton *&b : m_CardEdit)
        b = nullptr;
}

MWinWindow *DecksCollectionController::AddMainWin(MWinCollection *collection)
{
    const _DecksWindowLook look = {"Card Decks", MWIN_TEXBUT_NONE, nullptr, 1};
    return DecksAddScreenWindow(collection, this, look, ENG_FUNC);
}

bool DecksCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    bool ok = OptionsAddControls(this, window, kDecksControls, kDecksStyle, ENG_FUNC);
    if (!window)
        return false;
    // The arrays are emptied before they are filled, so no pointer of an earlier window remains if
    // a control cannot be made.
    for (MWinButton *&b : m_Card)
        b = nullptr;
    for (MWinButton *&b : m_CardEdit)
        b = nullptr;
    char id[16];
    for (int n = 0; n < DECKS_NUM_BACKS; n++)
    {
        snprintf(id, sizeof(id), "Card%d", n + 1);
        // These places are provisional: PlaceBackGrid moves the backs into the grid when the
        // screen starts.
        m_Card[n] = OptionsAddControl(window, id, MWIN_BUTTON_PUSH, "Main", "", nullptr, 23.87f + n * 18.62f, 365,
                                      15, 17, MWIN_ALIGN_CENTRE, kDecksStyle);
        // A failed control marks the result, but the loop goes on, so the remaining controls are
        // still created.
        ok = ok && m_Card[n];
    }
    // The slot buttons are small squares in the corners of the backs: their one sign is drawn at
    // a scale that fits the square's room, so that it is not squeezed out of shape.
    const _OptionsControlStyle edit_style = {"Main", {1, 1, 1, 0.75f}, 0.85f, 0.93f};
    for (int k = 0; k < DECKS_NUM_BACKS - DECKS_FIRST_CUSTOM_BACK; k++)
    {
        // Slot buttons carry the number of their back, counted from 1, so the button of "Card30"
        // is "Card30Edit".
        snprintf(id, sizeof(id), "Card%dEdit", k + DECKS_FIRST_CUSTOM_BACK + 1);
        m_CardEdit[k] = OptionsAddControl(window, id, MWIN_BUTTON_PUSH, "Main", "+", nullptr, 208.78f + k * 29.78f,
                                          380, 14, 16, MWIN_ALIGN_CENTRE, edit_style);
        ok = ok && m_CardEdit[k];
    }
    // This and the next scales replace the one that kDecksStyle gave to all table controls, so
    // they must come after OptionsAddControls.
    if (m_Delete)
        m_Delete->SetTextScale(0.9f, 0.95f);
    for (MWinButton *b : {m_FourColsLockText, m_FourColsLock, m_FourColsLockInfo})
        if (b)
            b->SetTextScale(1, 1);
    if (m_TexQualNote)
        m_TexQualNote->SetTextScale(0.9f, 0.95f);
    if (!ok)
        DebugError(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// --- Behaviour ---

DecksCC::DecksCC(MWinScreens *screens) : DecksCollectionController(screens) {}

// The file picker belongs to this object. It is also deleted in GoBack, which leaves the pointer
// null, so deleting here again does no harm.
DecksCC::~DecksCC()
{
    delete m_get_file;
    m_get_file = nullptr;
}

// Popups take a plain function, so the screen object travels as the context and the answer is
// passed to its method. The next two callbacks work the same way. Their methods act on an answer
// of 1 as consent.
void DecksAfterNewPopupCB(MWin *, char result, void *context)
{
    DebugExitIfFalse(context != nullptr, ENG_FUNC, "No context");
    if (context)
        static_cast<DecksCC *>(context)->AfterNewPopup(result);
}

void DecksAfterDeletePopupCB(MWin *, char result, void *context)
{
    DebugExitIfFalse(context != nullptr, ENG_FUNC, "No context");
    if (context)
        static_cast<DecksCC *>(context)->AfterDeletePopup(result);
}

void DecksAfterLoadErrorPopupCB(MWin *, char result, void *context)
{
    DebugExitIfFalse(context != nullptr, ENG_FUNC, "No context");
    if (context)
        static_cast<DecksCC *>(context)->AfterLoadErrorPopup(result);
}

void DecksCardEditFileChosenCB(GetFile *get_file, char ok, void *context)
{
    DebugExitIfFalse(context != nullptr, ENG_FUNC, "No context");
    if (context)
        static_cast<DecksCC *>(context)->CardEditFileChosenCB(get_file, ok);
}

// The list holds the decks that are not the player's first. With 5 of those and 7 decks in all,
// indexes 5 and 6 are the player's. A negative index, such as that of a deck that was not found,
// gives false, and so does a missing card set.
bool DecksCC::IsPlayerDeck(int deck)
{
    Cards *cards = DecksCards(m_game);
    return cards && deck >= DecksGetNumDecks(cards, 1) && deck < DecksGetNumDecks(cards, 0);
}

void DecksCC::Popup(const char *title_token, const char *text_token)
{
    if (m_mwin)
        m_mwin->PopupMessage(title_token ? DecksText(title_token) : nullptr, DecksText(text_token));
}

// Derives the grid from the current areas of the frame and the set choice, so both must already be
// laid out. The areas set here are what UpdateButtons later reads to place the selection frame and
// the slot buttons.
void DecksCC::PlaceBackGrid()
{
    if (!m_Bg || !m_Set)
        return;
    _DecksBackGrid grid;
    DecksComputeBackGrid(*m_Bg->GetAreaP(), *m_Set->GetAreaP(), &grid);
    if (m_BackBg)
        m_BackBg->SetArea(&grid.back_bg);
    for (int n = 0; n < DECKS_NUM_BACKS; n++)
    {
        if (m_Card[n])
            m_Card[n]->SetArea(&grid.cells[n]);
        if (n >= DECKS_FIRST_CUSTOM_BACK && m_CardEdit[n - DECKS_FIRST_CUSTOM_BACK])
            m_CardEdit[n - DECKS_FIRST_CUSTOM_BACK]->SetArea(&grid.slot_buttons[n - DECKS_FIRST_CUSTOM_BACK]);
    }
    if (m_BackBg)
        m_BackBg->SetArea(&grid.back_bg);
}

void DecksCC::StartingCB(void *)
{
    _UserOptions *options = DecksUserOptions(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    Cards *cards = DecksCards(m_game);
    DebugExitIfFalse(options && deck_options && cards, ENG_FUNC, "No player or cards");
    if (!options || !deck_options || !cards)
        return;
    // The window is taken from one of its own controls, and ButtonsCallback needs it to recognise
    // the window's hide button.
    if (m_FourColsLock && m_FourColsLock->GetWindow())
        m_MainWin = m_FourColsLock->GetWindow();
    if (MWinChoice *c = AsChoice(m_FourColsLock))
    {
        c->ChoiceSetStringsLanguageToken(2, "Common_NoYesList");
        // The choice writes straight into the player's record. The handlers therefore read the new
        // value from there and never copy it from the control.
        c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&deck_options->four_colour_decks), 0);
    }
    if (m_FourColsLockText)
        m_FourColsLockText->SetText(DecksText("Decks_Lock4ColsText"));
    PlaceBackGrid();
    cards->DecksGetDecksDesktop();
    // Loading the graphics may change the current deck, so its index is kept for the comparison
    // below.
    const int remembered = deck_options->cur_deck_desktop;
    // The state must be saved before the graphics load, because the place of the sample cards
    // depends on it. RestoreGameState gives it back when the screen is left.
    m_saved_game_state = (signed char)m_game.Get<PlayersHost>()->GetGameState();
    if (m_saved_game_state == 3)
        m_game.Get<DeckScreensHost>()->SetGameState(GAME_STATE_DECK_CHOOSER);
    LoadDeckGraphicsIfShown();
    // The current deck was changed during loading, so the start is run again for the new one. The
    // game state is put back first: otherwise the second run would save the chooser's own state
    // and forget that it was opened from a game.
    if (deck_options->cur_deck_desktop != remembered)
    {
        RestoreGameState();
        StartingCB(nullptr);
        return;
    }
    if (CardsHost *host = DecksHost(m_game))
    {
        // Records which deck and texture quality are now loaded, with quality 1 standing in when
        // there are no resolution settings.
        DecksLoadedState *loaded = host->GetDecksLoadedState();
        _ResolutionSettings *settings = DecksResolution(m_game);
        if (loaded)
        {
            loaded->deck = deck_options->cur_deck_desktop;
            loaded->quality = settings ? settings->card_texture_quality : 1;
        }
    }
    const int num = DecksGetNumDecks(cards, 0);
    // The upper limit is applied before the lower one on purpose. With no decks at all the first
    // step gives -1, and the second raises it to 0.
    if (deck_options->cur_deck_desktop >= num)
        deck_options->cur_deck_desktop = (EngInt16)(num - 1);
    if (deck_options->cur_deck_desktop < 0)
        deck_options->cur_deck_desktop = 0;
    SetupDeckList();
    UpdateButtons();
    if (MWinChoice *c = AsChoice(m_Set))
    {
        c->ChoiceSetStringsLanguageToken(2, "Decks_SetList");
        c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->decksSet), 0);
    }
    if (MWinChoice *c = AsChoice(m_TexQual))
    {
        c->ChoiceSetStringsLanguageToken(4, "Decks_TexQualList");
        if (_ResolutionSettings *settings = DecksResolution(m_game))
            c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&settings->card_texture_quality), 0);
    }
    for (MWinButton *b : m_Card)
        if (b)
            b->SetBackTexButToNone();
    UpdateButtons();
    OptionsControlMoveButtons(m_screens, m_Bg);
    DebugNote("Deck chooser: deck %d, back %d", deck_options->cur_deck_desktop, deck_options->cur_back_desktop);
}

// Run again whenever the number of decks or the current index changes behind the panel's back, as
// after a deletion or a failed load, since the panel is given the count here.
void DecksCC::SetupDeckList()
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    MWinPanel *panel = AsPanel(m_Deck);
    if (!cards || !deck_options || !panel)
        return;
    // The panel asks for each deck's name through this callback, which gets the card set back as
    // its value. The lambda captures nothing, so nothing has to outlive this call but the card set
    // itself.
    panel->PanelSetStringsCallback(
        DecksGetNumDecks(cards, 0), 6,
        [](int entry, MWinButton *button, void *value) { return CardsDecksGetDeckNameDesktop(entry, button, value); },
        cards);
    // The panel edits the deck index in the player's record directly, so DeckChosenCB finds the
    // new deck there. The update after it makes the panel show the current index.
    m_Deck->RegisterInt16Variable(&deck_options->cur_deck_desktop, 1);
    panel->PanelUpdateFromVariable(0);
}

// Brings all controls in line with the records, and is called after every change to the set, deck,
// back or slots. Set 0 shows the deck page and any other value the grid of backs.
void DecksCC::UpdateButtons()
{
    _UserOptions *options = DecksUserOptions(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    Cards *cards = DecksCards(m_game);
    if (!m_Deck || !options || !deck_options || !cards)
        return;
    const bool page0 = options->decksSet == 0;
    for (MWinButton *b : {m_Deck, m_New, m_Edit, m_Delete, m_CardsBg, m_Print, m_Upload, m_FourColsLockText,
                          m_FourColsLock, m_FourColsLockInfo, m_TexQualText, m_TexQual, m_TexQualNote, m_TexQualInfo})
        OptionsShowIf(b, page0);
    OptionsShowIf(m_BackBg, !page0);
    OptionsShowIf(m_CardSel, !page0);
    for (MWinButton *b : m_Card)
        OptionsShowIf(b, !page0);
    for (MWinButton *b : m_CardEdit)
        OptionsShowIf(b, !page0);
    if (page0)
    {
        // Creating stops at the limit of the list, and AfterNewPopup checks it again after reading
        // the list afresh.
        OptionsEnableIf(m_New, DecksGetNumDecks(cards, 0) < kMaxDecks);
        // Editing, deleting and uploading are for the player's own decks, while printing stays
        // open to every deck.
        const bool own = IsPlayerDeck(deck_options->cur_deck_desktop);
        OptionsEnableIf(m_Edit, own);
        OptionsEnableIf(m_Delete, own);
        OptionsEnableIf(m_Upload, own);
        return;
    }
    // An index outside the grid falls back to the first back, because it is used to index the
    // button array just below.
    if (deck_options->cur_back_desktop < 0 || deck_options->cur_back_desktop >= DECKS_NUM_BACKS)
        deck_options->cur_back_desktop = 0;
    const int current = deck_options->cur_back_desktop;
    if (m_CardSel && m_Card[current])
    {
        const _Dimension *a = m_Card[current]->GetAreaP();
        // The frame stands out 2 units at the left and right and 3 at the top and bottom, hence 4
        // more in width and 6 more in height.
        m_CardSel->SetArea(a->x - 2, a->y - 3, a->width + 4, a->height + 6);
    }
    for (int n = 0; n < DECKS_NUM_BACKS; n++)
    {
        // Null for a standard back, which has no slot button.
        MWinButton *edit = n >= DECKS_FIRST_CUSTOM_BACK ? m_CardEdit[n - DECKS_FIRST_CUSTOM_BACK] : nullptr;
        if (!m_Card[n])
            continue;
        // A slot's button sits in the bottom-right corner of its back, or in the middle of the
        // slot while the slot is empty (no back to sit on).
        const _Dimension *cell = m_Card[n]->GetAreaP();
        if (m_backs[n].IsOk())
        {
            m_Card[n]->PictureAttachTextureToButton(&m_backs[n], 0);
            m_Card[n]->Show();
            if (edit)
            {
                const float e = edit->GetAreaP()->width;
                // With a cell at x 110.5, 48.125 wide, and a button about 16 wide, the left edge
                // comes to about 142.6. For an empty slot the centred place below gives about
                // 126.5.
                edit->SetArea(cell->x + cell->width - e, cell->y + cell->height - e, e, e);
                // The sign tells what CardEditCB will do: "+" on the selected back chooses another
                // picture, "-" on any other filled slot empties it.
                edit->SetText(n == current ? "+" : "-");
            }
        }
        else
        {
            m_Card[n]->PictureDetach();
            // A back without a picture leaves no clickable area, so it cannot be selected. An
            // empty custom slot still shows its own button.
            m_Card[n]->Hide();
            if (edit)
            {
                const float e = edit->GetAreaP()->width;
                edit->SetArea(cell->x + (cell->width - e) / 2, cell->y + (cell->height - e) / 2, e, e);
                edit->SetText("+");
            }
        }
    }
}

namespace
{
// The longest side of a back as the page holds it: the page shows every back small, and 32 backs
// of 1024 pixels square held whole took 130 MiB.
const int DECKS_BACK_THUMBNAIL_SIDE = 256;
} // namespace

bool DecksCC::LoadBackThumbnail(const char *file, EngTexture *back)
{
    // The picture is read on the processor, taken at twice the thumbnail's size by nearest pixel
    // and halved from there (each pixel the average of four), and only that goes to the device.
    // A picture already that small, or one that cannot be halved so, is loaded as it is.
    auto whole = [&] { return back->LoadFromFileUsingExt(file, 0, 3, ETFE_UNKNOWN, 0); };
    // This copy is only for reading pixels on the processor, so a picture that needs no shrinking
    // is loaded a second time into the real texture.
    EngTexture picture("Decks back picture");
    picture.SetReadOnProcessor(1);
    if (!picture.LoadFromFileUsingExt(file, 0, 3, ETFE_UNKNOWN, 0))
        return false;
    int w = picture.GetWidth(), h = picture.GetHeight();
    if (w <= DECKS_BACK_THUMBNAIL_SIDE && h <= DECKS_BACK_THUMBNAIL_SIDE)
        return whole();
    int shrink = 1;
    // Doubles the divisor while a side is too long and both sides still divide evenly. 1024 by
    // 1024 stops at 4, giving 256 by 256. 750 by 1050 stops at 2, since 750 is not divisible by 4,
    // and gives 375 by 525: the limit is a goal, not a guarantee. An odd side leaves the divisor
    // at 1.
    while ((w / shrink > DECKS_BACK_THUMBNAIL_SIDE || h / shrink > DECKS_BACK_THUMBNAIL_SIDE) &&
           w % (2 * shrink) == 0 && h % (2 * shrink) == 0)
        shrink *= 2;
    if (shrink == 1)
        return whole();
    EngTga twice, image;
    // For 1024 pixels and a divisor of 4 the intermediate picture is 512 wide. The divisor is at
    // least 2 here, so the intermediate is never larger than the source. Any failed step falls
    // back to loading the whole picture.
    if (!twice.Create(2 * w / shrink, 2 * h / shrink, 32) ||
        !twice.FillFromTexture(0, 0, -1, -1, &picture, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_REPLACE_2, 1.0f) ||
        !image.CreateFromTwiceSizeData(&twice, 1))
        return whole();
    // The full-size and double-size pixels are no longer needed once the halved image exists, so
    // they are released before the texture is created.
    picture.Unload();
    twice.Destroy();
    w = image.GetWidth();
    h = image.GetHeight();
    back->Unload();
    int tw = w, th = h;
    // The sizes are passed by address and compared afterwards: a texture of any other size would
    // not match the image, so it is dropped and the whole picture is loaded instead.
    if (!back->CreateEmpty(&tw, &th, 1) || tw != w || th != h || !image.FillTextureAndDestroy(back))
    {
        back->Unload();
        return whole();
    }
    return true;
}

bool DecksCC::LoadCardBackDesktop(int n)
{
    if (n < 0 || n >= DECKS_NUM_BACKS)
    {
        DebugError(ENG_FUNC, "Bad num %d (%d)", n, DECKS_NUM_BACKS);
        return false;
    }
    // The old picture goes first, so after any failure the back counts as empty and UpdateButtons
    // hides it.
    m_backs[n].Unload();
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    std::string file;
    if (n < DECKS_FIRST_CUSTOM_BACK)
    {
        char path[1024];
        snprintf(path, sizeof(path) - 4, "%s/%s", "Data\\CardBacks", DecksGetStandardCardBackName(n));
        static const char *const kExts[] = {".tga", ".bmp", ".jpg", ".png", ".gif"};
        // The first extension found wins, so a ".tga" is used even when a ".png" of the same name
        // lies beside it.
        for (const char *ext : kExts)
        {
            const std::string candidate = std::string(path) + ext;
            if (EngFileExists(candidate.c_str(), 0))
            {
                file = candidate;
                break;
            }
        }
    }
    else
    {
        if (!deck_options)
            return false;
        char *stored = deck_options->custom_backs[n - DECKS_FIRST_CUSTOM_BACK];
        // An empty slot is a normal state, so it returns false without an error in the log.
        // CardEditCB relies on this to clear a slot.
        if (!stored[0])
            return false;
        file = DecksFindCustomBackFile(stored);
    }
    if (!file.empty() && LoadBackThumbnail(file.c_str(), &m_backs[n]))
        return true;
    DebugError(ENG_FUNC, "Could not load card back %d", n);
    // A custom picture that cannot be loaded is struck from the player's record, so the slot is
    // empty from then on and is not tried at the next load.
    if (n >= DECKS_FIRST_CUSTOM_BACK && deck_options)
        deck_options->custom_backs[n - DECKS_FIRST_CUSTOM_BACK][0] = 0;
    return false;
}

bool DecksCC::LoadDeckGraphics()
{
    LoadCards *loader = DecksLoader(m_game);
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (!loader || !cards || !deck_options)
        return false;
    // The first argument makes this call a question only: a negative answer means failure, zero
    // that the deck is ready, and a positive one that it must be generated. The call further down,
    // with 0 in that place, does the work.
    const signed char needed = loader->GenerateDeckIfNeeded(1, 0, 1);
    if (needed < 0)
        return false;
    if (needed > 0)
    {
        if (m_mwin)
            m_mwin->PopupMessageNoButtons(nullptr, DecksText("Decks_GenDeckMessage"));
        // The message has to reach the screen before the generation starts, because that runs to
        // its end inside this method.
        EngMiscRenderFrameNow(1, 0);
        EngMiscRenderFrameNow(1, 0);
        loader->GenerateDeckIfNeeded(0, 0, 1);
        if (m_mwin)
            m_mwin->ClosePopupIfOn();
    }
    char path[1024];
    for (int i = 0; i < DECKS_NUM_PREVIEWS; i++)
    {
        m_preview[i].Unload();
        snprintf(path, sizeof(path), "%s/%s/%s.tga", cards->DecksGetDeckGenPath(),
                 DecksGetCurrentDeckName(cards, deck_options), kPreviewNames[i]);
        // A card that does not load leaves its texture empty, and RenderCB skips it. The method
        // still returns true, so its result speaks for the generation check and not for the
        // pictures.
        if (m_preview[i].LoadFromFileUsingExt(path, 1, 2, ETFE_TGA, 0))
        {
            const _Dimension a = DecksPreviewCardArea(i, m_saved_game_state == 3);
            m_preview[i].PositionRatioedFromInts((int)a.x, (int)a.y, (int)a.width, (int)a.height);
        }
    }
    for (int n = 0; n < DECKS_NUM_BACKS; n++)
        LoadCardBackDesktop(n);
    return true;
}

// Loads only when the chooser can be seen: as the game state, as the current screen, or as the
// decks page inside the options screen. It returns true in every case, so the result does not tell
// whether anything was loaded.
bool DecksCC::LoadDeckGraphicsIfShown()
{
    if (!m_game)
        return true;
    bool shown = m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_DECK_CHOOSER;
    MWinScreens *screens = m_screens;
    if (!shown && screens)
    {
        const unsigned current = screens->GetCurrentScreen();
        if (current == SCREEN_ID)
            shown = true;
        else if (current == OptionsCC::SCREEN_ID)
        {
            // The screens object need not offer an options controller, so both casts are checked
            // at run time and a null from either counts as not shown.
            OptionsPageSource *source = dynamic_cast<OptionsPageSource *>(screens);
            OptionsCC *options = source ? dynamic_cast<OptionsCC *>(source->GetOptionsController()) : nullptr;
            shown = options && options->IsDecksPage();
        }
    }
    if (shown)
        LoadDeckGraphics();
    return true;
}

void DecksCC::FreeTextures()
{
    for (EngTexture &t : m_preview)
        t.Unload();
    for (EngTexture &t : m_backs)
        t.Unload();
}

void DecksCC::RenderCB(_MWinRenderStage stage)
{
    _UserOptions *options = DecksUserOptions(m_game);
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS || !eng_current_device || !options)
        return;
    // The sample cards belong to the deck page, so they are left out over the grid of backs and
    // while the file picker is running.
    if ((m_get_file && m_get_file->IsRunning()) || options->decksSet == 1)
        return;
    Cards *cards = DecksCards(m_game);
    eng_current_device->PrepareFor2D(true);
    if (cards)
        cards->EnableCardBlending();
    const float a = m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_MAIN_MENU ? -0.2f : 0.0f;
    // The fan keeps its shape in a window wider or narrower than 4:3.
    const float aspect = eng_window_aspect > 0 ? (4.0f / 3.0f) / eng_window_aspect : 1.0f;
    // The fan is kept inside its black frame: turned as far as it is in the main menu, its
    // last card would reach below the frame.
    const bool cropped = m_CardsBg && m_CardsBg->IsShown() && m_CardsBg->TurnOnCropToArea(m_CardsBg->GetScreenAreaP());
    // Cards are drawn from left to right, each lying over the one before.
    for (int i = 0; i < DECKS_NUM_PREVIEWS; i++)
    {
        if (!m_preview[i].IsOk())
            continue;
        // The middle card, number 3, has the base angle and its neighbours differ by 0.1 each. The
        // fan runs from 0.3 to -0.3, or from 0.1 to -0.5 in the main menu. In a 16:9 window the
        // aspect factor is 0.75, so the horizontal scale is 0.6 against 0.8 vertically.
        eng_current_device->SetWorldMatrixToPositionRotationAndScale(0, 0, 0, 0, 0, a - 0.1f * (i - 3),
                                                                     0.8f * aspect, 0.8f, 1);
        m_preview[i].Draw();
    }
    // Cropping is ended only if it was really turned on, and before the blending and 2D states are
    // restored.
    if (cropped)
        m_CardsBg->TurnOffCrop();
    if (cards)
        cards->DisableCardBlending();
    eng_current_device->RestoreAfter2D();
}

void DecksCC::TickCB()
{
    if (m_get_file)
        m_get_file->Tick();
}

// Asks for a further tick while the file picker runs, since TickCB is what drives it. Otherwise
// the answer is -1.
double DecksCC::NextPollTime(double now)
{
    return m_get_file && m_get_file->IsRunning() ? now + POLL_SECONDS : -1;
}

// Sorts a use to its handler and returns true if the control was one of this screen's. Choices and
// the deck panel have already written their new values to the records, so the handlers only deal
// with the consequences.
bool DecksCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!button)
        return false;
    if (button == m_FourColsLock)
        FourColsLockChangedCB();
    else if (button == m_FourColsLockInfo)
        Popup("Decks_Lock4ColsText", "Decks_Lock4ColsMessageKiv");
    else if (button == m_Set)
        UpdateButtons();
    else if (button == m_Deck)
        DeckChosenCB();
    else if (button == m_New)
        NewCB();
    else if (button == m_Edit)
        EditCB();
    else if (button == m_Delete)
        DeleteCB();
    else if (button == m_Print)
        PrintCB();
    else if (button == m_Upload)
        UploadCB();
    else if (button == m_TexQual)
        TexQualChangedCB();
    else if (button == m_TexQualInfo)
        Popup("Decks_TexQualText", "Decks_TexQualMessage");
    else if (m_MainWin && m_MainWin->IsHideButton(button))
        GoBack(true);
    else
    {
        // The backs and slot buttons live in arrays, so they are searched last, and the index
        // found tells the handler which back is meant.
        for (int n = 0; n < DECKS_NUM_BACKS; n++)
        {
            if (button == m_Card[n])
            {
                SelectCardBack(info, n);
                return true;
            }
            if (n >= DECKS_FIRST_CUSTOM_BACK && button == m_CardEdit[n - DECKS_FIRST_CUSTOM_BACK])
            {
                CardEditCB(info, n);
                return true;
            }
        }
        return false;
    }
    return true;
}

void DecksCC::DeckChosenCB()
{
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (!deck_options)
        return;
    if (m_mwin)
        m_mwin->PopupRenderWaitMessage(nullptr, DecksText("Decks_PleaseWait"));
    // Only the player's own decks can be offered for deletion, so for any other deck a failed load
    // is not followed up.
    if (!IsPlayerDeck(deck_options->cur_deck_desktop))
    {
        LoadDeckGraphics();
        UpdateButtons();
        DebugNote("Deck chooser: deck %d, back %d", deck_options->cur_deck_desktop, deck_options->cur_back_desktop);
        return;
    }
    m_failed_deck = deck_options->cur_deck_desktop;
    LoadDeckGraphics();
    // An unchanged index is the sign of success. If loading moved the selection to another deck,
    // the chosen one could not be used, and the player is asked whether to delete it.
    if (deck_options->cur_deck_desktop == m_failed_deck)
    {
        UpdateButtons();
        DebugNote("Deck chooser: deck %d, back %d", deck_options->cur_deck_desktop, deck_options->cur_back_desktop);
    }
    else if (m_mwin)
        m_mwin->PopupYesNo(nullptr, DecksText("Decks_ErrorLoadingDeckDelete"), DecksAfterLoadErrorPopupCB, this);
}

void DecksCC::AfterLoadErrorPopup(char result)
{
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (result == 1 && deck_options)
    {
        // Loading had moved the selection away, so it is pointed back at the broken deck before
        // the shared deletion code removes the current one. On any other answer the deck that
        // loading fell back to stays selected.
        deck_options->cur_deck_desktop = m_failed_deck;
        AfterDeletePopup(1);
        return;
    }
    SetupDeckList();
    UpdateButtons();
}

void DecksCC::SelectCardBack(_MWinButtonCallbackInfo *info, int n)
{
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    Cards *cards = DecksCards(m_game);
    CardsHost *host = DecksHost(m_game);
    // Choosing the selected back again does nothing. A caller that has put a new picture into that
    // same back must first set the index to -1.
    if (!deck_options || !cards || !host || n == deck_options->cur_back_desktop)
        return;
    // With the index at -1 there is no earlier back to return to, so a failure leaves the new one
    // selected.
    const int old = deck_options->cur_back_desktop < 0 ? n : deck_options->cur_back_desktop;
    // The index is stored before the paths are set up, because those calls are handed the options
    // record that holds it.
    deck_options->cur_back_desktop = (EngInt16)n;
    DecksSetupElementPathsForCardBackAndDeckSide(cards, deck_options, 0);
    DecksSetupElementPathsForCurrentDeck(cards, deck_options, 0);
    // The shape, base, back and side pictures, then the deck's back "ba" and side "ds".
    const int suits[2] = {0, 0}, ranks[2] = {0, -1};
    int made = 0;
    if (cards->GenerateSomeCards(suits, ranks, 2, &made) <= 0)
    {
        deck_options->cur_back_desktop = (EngInt16)old;
        cards->GenerateFreeElementTextures();
        return;
    }
    // Both pictures, the back and the side, must have been made. A partial result is treated as a
    // failure: the old index returns and the element textures are freed.
    if (made != 2)
    {
        deck_options->cur_back_desktop = (EngInt16)old;
        cards->GenerateFreeElementTextures();
        return;
    }
    cards->GenerateFreeElementTextures();
    // The last argument is true for a click on a back and false when CardEditFileChosenCB calls
    // without callback info.
    DecksCheckIfDeckChanged(host, 2, info != nullptr);
    // The chosen back applies to every deck and not just the current one, so the others are
    // updated as well.
    cards->DecksUpdateCardBacksAndSidesForAllDecksWithCurrentDecksCardBack();
    UpdateButtons();
    DebugNote("Deck chooser: deck %d, back %d", deck_options->cur_deck_desktop, deck_options->cur_back_desktop);
}

void DecksCC::CardEditCB(_MWinButtonCallbackInfo *, int n)
{
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _UserOptions *options = DecksUserOptions(m_game);
    if (!deck_options || !options || n < DECKS_FIRST_CUSTOM_BACK || n >= DECKS_NUM_BACKS)
        return;
    // This is the "-" case: a filled slot that is not selected is emptied. The load that follows
    // finds no path and simply releases the picture. An empty slot or the selected back goes on to
    // the file picker.
    if (m_backs[n].IsOk() && n != deck_options->cur_back_desktop)
    {
        deck_options->custom_backs[n - DECKS_FIRST_CUSTOM_BACK][0] = 0;
        LoadCardBackDesktop(n);
        UpdateButtons();
        return;
    }
    // The picker answers later through a callback, which takes the slot to fill from here.
    m_card_edit_num = n;
    // The first time, the picker starts at the desktop. Afterwards it starts in the folder of the
    // last accepted choice.
    if (!options->pictureFolder[0])
        EngMiscGetDesktopDirectory(options->pictureFolder, 512);
    RestoreGameState();
    // One picker exists at a time, so the one from an earlier choice is released first.
    delete m_get_file;
    m_get_file = new (std::nothrow) GetFileWin;
    if (!m_get_file)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return;
    }
    m_get_file->StartGetFile(m_mwin, DecksText("Decks_SelectCardBackPic"), options->pictureFolder, 1, 0,
                             DecksCardEditFileChosenCB, this, "bmp", "jpg", "tga", "png", "gif", nullptr, nullptr,
                             nullptr, nullptr, nullptr);
}

void DecksCC::CardEditFileChosenCB(GetFile *get_file, char ok)
{
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _UserOptions *options = DecksUserOptions(m_game);
    if (!m_get_file || !deck_options || !options)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // Cancelling closes the picker and leaves the slot and the remembered folder as they were.
    if (ok != 1)
    {
        m_get_file->EndGetFile();
        return;
    }
    if (get_file && get_file->GetCurrentDir())
        EngSafeStrcpy(options->pictureFolder, get_file->GetCurrentDir(), 512);
    const char *chosen = m_get_file->GetFilename();
    if (m_card_edit_num < DECKS_FIRST_CUSTOM_BACK || m_card_edit_num >= DECKS_NUM_BACKS ||
        !DecksIsUsableBackPath(chosen))
    {
        m_get_file->EndGetFile();
        return;
    }
    // The whole file name is kept, extension included, so that exactly the chosen file loads.
    char *slot = deck_options->custom_backs[m_card_edit_num - DECKS_FIRST_CUSTOM_BACK];
    // The name is copied before EndGetFile, as the pointer comes from the picker itself.
    EngSafeStrcpy(slot, chosen, DECKS_CUSTOM_BACK_PATH_SIZE);
    m_get_file->EndGetFile();
    if (!LoadCardBackDesktop(m_card_edit_num))
    {
        slot[0] = 0;
        return;
    }
    // The slot may be the selected back already, and SelectCardBack would then return at once.
    // With -1 it regenerates the deck's back from the new picture.
    deck_options->cur_back_desktop = -1;
    SelectCardBack(nullptr, m_card_edit_num);
}

void DecksCC::NewCB()
{
    // The popup gets this member as its text buffer, so it outlives this method and AfterNewPopup
    // can read the name from it. It is emptied so that an earlier name does not come up again.
    m_new_deck_name[0] = 0;
    if (m_mwin)
        m_mwin->PopupGetText(DecksText("Decks_CreateNewDeck"), DecksText("Decks_EnterNameForNewDeck"),
                             m_new_deck_name, 32, DecksAfterNewPopupCB, this);
}

void DecksCC::AfterNewPopup(char result)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    CardsHost *host = DecksHost(m_game);
    if (result != 1 || !cards || !deck_options || !host)
        return;
    if (!CardsDecks::DecksIsPermittedDeckName(m_new_deck_name))
    {
        Popup(nullptr, "Decks_InvalidNewDeckName");
        return;
    }
    // A deck that the list could not hold is not made at all.
    DecksRefreshDeckList(cards);
    if (DecksGetNumDecks(cards, 0) >= kMaxDecks)
    {
        Popup(nullptr, "Decks_TooManyDecks");
        return;
    }
    // The answers are 1 for a deck made, -1 for a name already taken and -2 for a directory that
    // could not be created. Anything else is reported as a general failure.
    const signed char made = DeckGenCreateNewDeck(cards, m_new_deck_name);
    if (made == -1)
    {
        Popup(nullptr, "Decks_ErrorNameAlreadyExists");
        return;
    }
    if (made == -2)
    {
        const char *title = EngLanguagesGetText("Common_Error");
        // The word "Error" stands in when the language has no text for the title.
        if (m_mwin)
            m_mwin->PopupMessage(title && *title ? title : "Error", DecksText("Decks_ErrorCantCreateDirSeeLog"));
        return;
    }
    if (made != 1)
    {
        Popup(nullptr, "Decks_ErrorCreatingNewDeckDirSeeLog");
        return;
    }
    // The list is read again so that the new deck is in it before it is looked up by name. Its
    // index cannot be assumed to be the last.
    DecksRefreshDeckList(cards);
    const EngInt16 old = deck_options->cur_deck_desktop;
    deck_options->cur_deck_desktop = (EngInt16)DecksFindDeckByName(cards, m_new_deck_name);
    // If the deck is not found among the player's own, the earlier selection returns and the
    // designer is not opened.
    if (!IsPlayerDeck(deck_options->cur_deck_desktop))
    {
        deck_options->cur_deck_desktop = old;
        return;
    }
    DecksCheckIfDeckChanged(host, 0, 1);
    FreeTextures();
    // The state is given back before the change of screen, so the designer starts from the state
    // in which the chooser was opened.
    RestoreGameState();
    if (m_screens)
        m_screens->GotoScreen(KIV_SCREEN_DECK_GEN, nullptr);
}

// Opens the designer on the current deck. UpdateButtons enables the button only for the player's
// own decks, so the deck is not checked here.
void DecksCC::EditCB()
{
    if (CardsHost *host = DecksHost(m_game))
        DecksCheckIfDeckChanged(host, 0, 1);
    FreeTextures();
    RestoreGameState();
    if (m_screens)
        m_screens->GotoScreen(KIV_SCREEN_DECK_GEN, nullptr);
}

void DecksCC::DeleteCB()
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (!cards || !deck_options)
        return;
    // The index is judged against a fresh list, as the check compares it with the deck counts.
    // Nothing is deleted until the player agrees and AfterDeletePopup runs.
    DecksRefreshDeckList(cards);
    if (IsPlayerDeck(deck_options->cur_deck_desktop) && m_mwin)
        m_mwin->PopupOkCancel(DecksText("Decks_DeleteDeck"), DecksText("Decks_DeleteDeckMessage"),
                              DecksAfterDeletePopupCB, this);
}

void DecksCC::AfterDeletePopup(char result)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    CardsHost *host = DecksHost(m_game);
    if (result != 1 || !cards || !deck_options || !host)
        return;
    // The deletion comes first because everything after it works on the deck that is current
    // afterwards: the change check, the pictures, the panel with its new count, and the buttons.
    DeckGenDeleteCurrentDeck(cards, deck_options);
    DecksCheckIfDeckChanged(host, 0, 1);
    FreeTextures();
    LoadDeckGraphicsIfShown();
    SetupDeckList();
    UpdateButtons();
}

void DecksCC::PrintCB()
{
    RestoreGameState();
    if (m_screens)
        m_screens->GotoScreen(KIV_SCREEN_PRINT, nullptr);
}

void DecksCC::UploadCB()
{
    RestoreGameState();
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    bool own_pictures = false;
    // The deck's settings have to be loaded before they are inspected. If that fails, the deck
    // counts as having no pictures of its own and the player gets the message instead of the
    // publishing screen.
    if (cards && deck_options && DeckGenLoadSettings(cards, deck_options))
    {
        const _CardsDgSettings *dg = cards->DecksGetDgSettings();
        // One of these five element types being 1 is enough for the deck to be uploaded.
        own_pictures = dg->base_type == 1 || dg->suits_type == 1 || dg->ranks_type == 1 || dg->aces_type == 1 ||
                       dg->kings_type == 1;
    }
    if (own_pictures)
    {
        if (m_screens)
            m_screens->GotoScreen(KIV_SCREEN_PUBLISH, nullptr);
    }
    else
        Popup("DeckGen_SendDeckToQF", "DeckGen_SendDeckNeedImages");
}

// The new quality is already in the settings, but the existing card pictures were made for the old
// one. Forcing regeneration makes the load that follows build them again.
void DecksCC::TexQualChangedCB()
{
    if (Cards *cards = DecksCards(m_game))
        cards->GenerateForceRegeneration();
    LoadDeckGraphics();
}

void DecksCC::FourColsLockChangedCB()
{
    Cards *cards = DecksCards(m_game);
    LoadCards *loader = DecksLoader(m_game);
    if (!cards || !loader)
        return;
    // If the card set's four-colour setting already agrees with what is needed, as after a change
    // that makes no difference to this deck, the slow regeneration is skipped.
    if (cards->DecksGetUseFourColours() == loader->IsFourColorDeckNeeded())
        return;
    // The deck is generated first, then the card faces are loaded from it, and last the chooser's
    // own sample cards.
    loader->GenerateDeckIfNeeded(0, 0, 1);
    loader->LoadCardFaces(-1);
    LoadDeckGraphicsIfShown();
}

// Clears up in every case, but leaves the screen only when the argument is true.
void DecksCC::GoBack(bool help_done)
{
    if (CardsHost *host = DecksHost(m_game))
    {
        DecksEnsureUsingCorrectDeck(host);
        DecksCheckIfDeckChanged(host, 0, 1);
    }
    FreeTextures();
    delete m_get_file;
    m_get_file = nullptr;
    // This has to be read before RestoreGameState, which resets the saved state to -1.
    const bool from_game = m_saved_game_state == 3;
    RestoreGameState();
    // Opened from a game, play resumes; opened from the menus, the previous screen comes back.
    if (help_done && from_game && m_game)
        m_game.Get<PlayersHost>()->LeaveScreen();
    else if (help_done && m_screens)
        m_screens->GoBack();
}

// Gives the saved state back once. The value -1 marks that nothing is saved, so a second call
// without a new start changes nothing, logs an error and returns false.
bool DecksCC::RestoreGameState()
{
    if (m_saved_game_state >= 0)
    {
        if (m_game)
            m_game.Get<DeckScreensHost>()->SetGameState(m_saved_game_state);
        m_saved_game_state = -1;
        return true;
    }
    DebugError(ENG_FUNC, "Not set.");
    return false;
}

// The ids come from the layout table alone, so the backs and slot buttons that are added in loops
// are not among them.
const char *DecksCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kDecksControls, i);
}
