// The deck designer's element pages: their control tables and bindings, and the forwarding of
// their controls' uses to the designer.

#include "screens/decks/DeckGenPages.h"

#include <cstring>

#include "cards/DeckSettings.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinWindow.h"
#include "screens/decks/DeckGen.h"
#include "screens/options/OptionsLayout.h"

namespace
{
// Shorthand for the table entries below, kept in the unnamed namespace so that such short names
// don't clash with other source files. A table entry gives, in order: id, control type, look,
// text, x, y, width, height, alignment, binding, and then optionally its own text scales.
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;
const _MWinTextAlign L = MWIN_ALIGN_LEFT, M = MWIN_ALIGN_CENTRE, R = MWIN_ALIGN_RIGHT;
const _MWinButtonType PUSH = MWIN_BUTTON_PUSH, SCROLL = MWIN_BUTTON_HORZ_SCROLLBAR, CHECK = MWIN_BUTTON_CHECKBOX,
                      CHOICE = MWIN_BUTTON_CHOICE, PANEL = MWIN_BUTTON_PANEL, COLOUR = MWIN_BUTTON_COLOUR;

// Stands for two neighbouring initialisers at once: which settings record the value lives in, and
// its byte offset there. DeckGenControlValue later joins the offset to a live record, so the
// tables need no pointer to the settings and can stay constant.
#define MCG(f) DECKGEN_REC_MCG, offsetof(_CardsMcgSettings, f)
#define DG(f) DECKGEN_REC_DG, offsetof(_CardsDgSettings, f)
// For controls with no setting behind them. The offset 0 isn't used, because DeckGenControlValue
// returns null for this record before it looks at the offset.
#define NOREC DECKGEN_REC_NONE, 0
// The binding macros must fill the same run of slots in the same order: binding, record, offset,
// list token, count, low, high, large step, small step, handler. A value left out of one of them
// would shift the rest of the entry.
#define CAPTION DECKGEN_BIND_NONE, NOREC, nullptr, 0, 0, 0, 0, 0, DECKGEN_ON_NONE
// This differs from CHOICE_CHAR just in the binding kind. The offset carries no type, so the kind
// must be picked to match the field's width in the record; the compiler can't catch a mismatch
// here.
#define CHOICE_INT(f, token, n, on) DECKGEN_BIND_CHOICE_INT, f, token, n, 0, 0, 0, 0, on
#define CHOICE_CHAR(f, token, n, on) DECKGEN_BIND_CHOICE_CHAR, f, token, n, 0, 0, 0, 0, on
// The range and the two steps are in the units of the setting itself. The main pip width, for
// example, runs from 0.1 to 2 with steps of 0.1 and 0.0025.
#define SCROLLBAR(f, lo, hi, pg, sm, on) DECKGEN_BIND_SCROLL, f, nullptr, 0, lo, hi, pg, sm, on
#define COLOURS(f, on) DECKGEN_BIND_COLOUR, f, nullptr, 0, 0, 0, 0, 0, on
// The element type goes into the slot where the choices keep their number of list entries, so that
// slot must be read according to the binding kind.
#define STANDARD(f, kind, on) DECKGEN_BIND_PANEL, f, nullptr, kind, 0, 0, 0, 0, on

// The scrollbars stand in two columns that together are as wide as the choice above them: 132 +
// 190 = 322, a gap of 4, then 326 + 190 = 516, which is also 132 + 384. These sliders use the
// slider handler, unlike those of the ranks and courts tables, which use the value handler.
const _DeckGenPageControl kPips[] = {
    {"MainPipsType", CHOICE, DEF, nullptr, 132, 80, 384, 20, M,
     CHOICE_INT(MCG(main_pips_on), "DeckGen_MainPipsList", 2, DECKGEN_ON_SHOW_OPTION)},
    {"MainPipW", SCROLL, DEF, "Main Pip Width", 132, 103, 190, 20, M,
     SCROLLBAR(MCG(main_pip_w), 0.1f, 2, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"MainPipH", SCROLL, DEF, "Main Pip Height", 132, 125, 190, 20, M,
     SCROLLBAR(MCG(main_pip_h), 0.1f, 2, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"MainPipsW", SCROLL, DEF, "Main Pips Width", 326, 103, 190, 20, M,
     SCROLLBAR(MCG(main_pips_w), 0.2f, 1.5f, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"MainPipsH", SCROLL, DEF, "Main Pips Height", 326, 125, 190, 20, M,
     SCROLLBAR(MCG(main_pips_h), 0.2f, 1.5f, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"MainPipsX", SCROLL, DEF, "Main Pips X Pos", 132, 147, 190, 20, M,
     SCROLLBAR(MCG(main_pips_x), -1, 1, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"MainPipsY", SCROLL, DEF, "Main Pips Y Pos", 326, 147, 190, 20, M,
     SCROLLBAR(MCG(main_pips_y), -1, 1, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"SidePipsType", CHOICE, DEF, nullptr, 132, 182, 384, 20, M,
     CHOICE_INT(MCG(side_pips_on), "DeckGen_SidePipsList", 4, DECKGEN_ON_SHOW_OPTION)},
    {"SidePipsX", SCROLL, DEF, "Side Pips X", 132, 205, 190, 20, M,
     SCROLLBAR(MCG(side_pips_x), 0, 1.2f, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"SidePipsY", SCROLL, DEF, "Side Pips Y", 132, 227, 190, 20, M,
     SCROLLBAR(MCG(side_pips_y), -0.2f, 1, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"SidePipsW", SCROLL, DEF, "Side Pips Width", 326, 205, 190, 20, M,
     SCROLLBAR(MCG(side_pips_w), 0.2f, 5, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
    {"SidePipsH", SCROLL, DEF, "Side Pips Height", 326, 227, 190, 20, M,
     SCROLLBAR(MCG(side_pips_h), 0.2f, 5, 0.1f, 0.0025f, DECKGEN_ON_SLIDER)},
};

// The "Shape" choice has a one-entry list and no record, so DeckGenControlValue gives null for it.
// The setting that this page edits is shape_choice, through the panel of default shapes.
const _DeckGenPageControl kShapes[] = {
    {"ShapeText", PUSH, NONE, "Shape", 15, 80, 114, 19, R, CAPTION},
    {"Shape", CHOICE, DEF, nullptr, 132, 80, 384, 19, M,
     DECKGEN_BIND_UNBOUND, NOREC, "DeckGen_ShapeList", 1, 0, 0, 0, 0, DECKGEN_ON_ELEMENT_TYPE},
    {"SysShape", PANEL, DEF, "Default Shapes", 524, 80, 109, 355, L,
     STANDARD(DG(shape_choice), CARDS_ELEMENT_TYPE_SHAPES, DECKGEN_ON_DEFAULT_ELEMENT)},
};

// The panel of defaults takes the same rectangle here as on the other pages that have one, x 524
// to 633, just right of the main choice, which ends near 516. A wider choice would run into it.
const _DeckGenPageControl kBase[] = {
    {"SysBase", PANEL, DEF, "Default Bases", 524, 80, 109, 355, L,
     STANDARD(DG(base_choice), CARDS_ELEMENT_TYPE_BASES, DECKGEN_ON_DEFAULT_ELEMENT)},
    {"BaseText", PUSH, NONE, "Base", 14.87f, 79.8f, 114, 19, R, CAPTION},
    {"Base", CHOICE, DEF, nullptr, 131.87f, 79.8f, 384, 19, M,
     CHOICE_INT(DG(base_type), "DeckGen_BaseList", 2, DECKGEN_ON_ELEMENT_TYPE)},
    {"BaseColText", PUSH, NONE, "Base Colour", 131.87f, 113, 262.19f, 14, M, CAPTION},
    {"BaseCol", COLOUR, DEF, nullptr, 131.87f, 130, 262.19f, 45.64f, M,
     COLOURS(MCG(base_col), DECKGEN_ON_BASE_COLOUR)},
    {"UseBaseColText", PUSH, NONE, "Enable", 409.39f, 126.67f, 98.76f, 19, M, CAPTION},
    {"UseBaseCol", CHOICE, DEF, "Unset", 409.39f, 151.33f, 98.76f, 19, M,
     CHOICE_CHAR(MCG(use_base_col), "Common_NoYesList", 2, DECKGEN_ON_USE_BASE_COLOUR)},
};

// The two "Lock" checkboxes have no record and hence no stored value of their own; their uses go
// to the colour lock handler. "Keep Colours" is bound straight to suits_no_colours, and nothing in
// its entry turns the value round, so mind the opposite wording when changing either.
const _DeckGenPageControl kSuits[] = {
    {"SysSuits", PANEL, DEF, "Default Suits", 524, 80, 109, 355, L,
     STANDARD(DG(suits_choice), CARDS_ELEMENT_TYPE_SUITS, DECKGEN_ON_DEFAULT_ELEMENT)},
    {"SuitsText", PUSH, NONE, "Suits", 68.32f, 79.93f, 60.75f, 19, R, CAPTION},
    {"Suits", CHOICE, DEF, nullptr, 132.07f, 79.93f, 384, 19, M,
     CHOICE_INT(DG(suits_type), "DeckGen_SuitsList", 2, DECKGEN_ON_ELEMENT_TYPE)},
    // The label ends two units before its choice (at 73.51 wide it would reach under it).
    {"SuitColsText", PUSH, NONE, "Keep Colours", 134, 107, 68.74f, 19, R, CAPTION},
    {"SuitCols", CHOICE, DEF, nullptr, 204.74f, 107, 84.24f, 19, M,
     CHOICE_CHAR(MCG(suits_no_colours), "Common_NoYesList", 2, DECKGEN_ON_ELEMENT_TYPE)},
    {"SuitTransText", PUSH, NONE, "Transparent Part:", 302, 107, 114.51f, 19, R, CAPTION},
    {"SuitTrans", CHOICE, DEF, nullptr, 417.76f, 107, 99.24f, 19, M,
     CHOICE_CHAR(MCG(suits_trans), "DeckGen_WhiteBlackList", 2, DECKGEN_ON_ELEMENT_TYPE)},
    {"HeartsColText", PUSH, NONE, "Hearts Colour", 136, 136, 155, 15, M, CAPTION},
    {"HeartsCol", COLOUR, NONE, nullptr, 136, 151, 155, 43, M, COLOURS(MCG(hearts_col), DECKGEN_ON_SUIT_COLOUR)},
    {"DiamondsColText", PUSH, NONE, "Diamonds Colour", 300, 136, 155, 15, M, CAPTION},
    {"DiamondsCol", COLOUR, NONE, nullptr, 301, 151, 155, 43, M,
     COLOURS(MCG(diamonds_col), DECKGEN_ON_SUIT_COLOUR)},
    {"SpadesColText", PUSH, NONE, "Spades Colour", 136, 201.27f, 155, 15, M, CAPTION},
    {"SpadesCol", COLOUR, NONE, nullptr, 136, 216.27f, 155, 43.46f, M,
     COLOURS(MCG(spades_col), DECKGEN_ON_SUIT_COLOUR)},
    {"ClubsColText", PUSH, NONE, "Clubs Colour", 301.78f, 201.27f, 155, 15, M, CAPTION},
    {"ClubsCol", COLOUR, NONE, nullptr, 301.78f, 216.27f, 155, 43.46f, M,
     COLOURS(MCG(clubs_col), DECKGEN_ON_SUIT_COLOUR)},
    {"DiamondsLock", CHECK, DEF, "Lock", 468, 156, 51, 19, L,
     DECKGEN_BIND_UNBOUND, NOREC, nullptr, 0, 0, 0, 0, 0, DECKGEN_ON_COLOUR_LOCK, 0.9f, 0.95f},
    {"ClubsLock", CHECK, DEF, "Lock", 468, 216.27f, 51, 19, L,
     DECKGEN_BIND_UNBOUND, NOREC, nullptr, 0, 0, 0, 0, 0, DECKGEN_ON_COLOUR_LOCK, 0.9f, 0.95f},
    // The note is longer than its box at the page's scale: it is drawn a size smaller.
    {"FourColNote", PUSH, NONE, "The Diamonds and Clubs colours are for when four colour decks are being used.",
     135.99f, 265.53f, 381.42f, 17, M, CAPTION, 0.85f, 1.0f},
};

// The position and size scrollbars are spaced evenly between y 139 and 209, 70 / 3 = 23.33 apart,
// which is where the odd fractions come from. The transparency row follows at 236, so another
// scrollbar needs the rows below it moved.
const _DeckGenPageControl kRanks[] = {
    {"SysRanks", PANEL, DEF, "Default Ranks", 524, 80, 109, 355, L,
     STANDARD(DG(ranks_choice), CARDS_ELEMENT_TYPE_RANKS, DECKGEN_ON_DEFAULT_ELEMENT)},
    {"RanksText", PUSH, NONE, "Ranks", 15.41f, 80.07f, 114, 19, R, CAPTION},
    {"Ranks", CHOICE, DEF, nullptr, 132.41f, 80.07f, 384, 19, M,
     CHOICE_INT(DG(ranks_type), "DeckGen_RanksList", 2, DECKGEN_ON_ELEMENT_TYPE)},
    {"RanksOn", CHOICE, DEF, "Rank X Pos", 132, 111, 384, 20, M,
     CHOICE_INT(MCG(ranks_on), "DeckGen_RanksOnList", 3, DECKGEN_ON_SHOW_OPTION)},
    {"RankTrans", CHOICE, DEF, nullptr, 417.76f, 236, 99.24f, 20, M,
     CHOICE_CHAR(MCG(rank_trans), "DeckGen_WhiteBlackList", 2, DECKGEN_ON_ELEMENT_TYPE)},
    {"RankTransText", PUSH, NONE, "Transparent Part:", 302, 236, 114.51f, 20, R, CAPTION},
    {"RankX", SCROLL, DEF, "Rank X Pos", 132, 139, 384, 20, M, SCROLLBAR(MCG(rank_x), 0, 1, 0, 0, DECKGEN_ON_VALUE)},
    {"RankY", SCROLL, DEF, "Rank Y Pos", 132, 162.33f, 384, 20, M,
     SCROLLBAR(MCG(rank_y), 0, 1, 0, 0, DECKGEN_ON_VALUE)},
    {"RankW", SCROLL, DEF, "Rank Width", 132, 185.67f, 384, 20, M,
     SCROLLBAR(MCG(rank_w), 0.3f, 4, 0, 0, DECKGEN_ON_VALUE)},
    {"RankH", SCROLL, DEF, "Rank Height", 132, 209, 384, 20, M,
     SCROLLBAR(MCG(rank_h), 0.3f, 4, 0, 0, DECKGEN_ON_VALUE)},
};

// The "Center Pip" label is written out in full instead of with CAPTION because it has a handler:
// it names the same one as the choice beside it, though it is bound to no value.
const _DeckGenPageControl kAces[] = {
    {"AcesText", PUSH, NONE, "Aces", 15, 80, 114, 19, R, CAPTION},
    {"Aces", CHOICE, DEF, nullptr, 132, 80, 384, 19, M,
     CHOICE_INT(DG(aces_type), "DeckGen_AcesList", 3, DECKGEN_ON_ELEMENT_TYPE)},
    {"SysAces", PANEL, DEF, "Default Aces", 524, 80, 109, 355, L,
     STANDARD(DG(aces_choice), CARDS_ELEMENT_TYPE_ACES, DECKGEN_ON_DEFAULT_ELEMENT)},
    {"AcesCenterPipText", PUSH, NONE, "Center Pip", 126, 114, 73, 19, M,
     DECKGEN_BIND_NONE, NOREC, nullptr, 0, 0, 0, 0, 0, DECKGEN_ON_DEFAULT_ELEMENT},
    {"AcesCenterPip", CHOICE, DEF, nullptr, 203, 114, 110, 19, M,
     CHOICE_CHAR(DG(aces_have_center_pip), "Common_NoYesList", 2, DECKGEN_ON_DEFAULT_ELEMENT)},
};

// One table serves the kings, queens and jacks pages. The three panels share one rectangle, as do
// the three captions and the three type choices, so just one of each set may be shown at a time.
// They have separate handlers, which tell the courts apart. The scrollbars and choices further
// down exist once and edit single fields, so a picture width set on the kings page holds for
// queens and jacks too.
const _DeckGenPageControl kCourts[] = {
    {"SysJacks", PANEL, DEF, "Default Jacks", 524, 80, 109, 355, L,
     STANDARD(DG(jacks_choice), CARDS_ELEMENT_TYPE_COURTS, DECKGEN_ON_DEFAULT_JACKS)},
    {"SysQueens", PANEL, DEF, "Default Queens", 524, 80, 109, 355, L,
     STANDARD(DG(queens_choice), CARDS_ELEMENT_TYPE_COURTS, DECKGEN_ON_DEFAULT_QUEENS)},
    {"SysKings", PANEL, DEF, "Default Kings", 524, 80, 109, 355, L,
     STANDARD(DG(kings_choice), CARDS_ELEMENT_TYPE_COURTS, DECKGEN_ON_DEFAULT_KINGS)},
    {"KingsText", PUSH, NONE, "Kings", 15.2f, 76.87f, 114, 19, R, CAPTION},
    {"QueensText", PUSH, NONE, "Queens", 15.2f, 76.87f, 114, 19, R, CAPTION},
    {"JacksText", PUSH, NONE, "Jacks", 15.2f, 76.87f, 114, 19, R, CAPTION},
    {"Kings", CHOICE, DEF, nullptr, 132.2f, 79.87f, 384, 19, M,
     CHOICE_INT(DG(kings_type), "DeckGen_CourtList", 2, DECKGEN_ON_KINGS_TYPE)},
    {"Queens", CHOICE, DEF, nullptr, 132.2f, 79.87f, 384, 19, M,
     CHOICE_INT(DG(queens_type), "DeckGen_CourtList", 2, DECKGEN_ON_QUEENS_TYPE)},
    {"Jacks", CHOICE, DEF, nullptr, 132.2f, 79.87f, 384, 19, M,
     CHOICE_INT(DG(jacks_type), "DeckGen_CourtList", 2, DECKGEN_ON_JACKS_TYPE)},
    {"CourtWidth", SCROLL, DEF, "Pictures Width", 133, 114, 182, 20, M,
     SCROLLBAR(MCG(court_cards_width), 0.2f, 1.05f, 0, 0, DECKGEN_ON_VALUE)},
    {"CourtHeight", SCROLL, DEF, "Pictures Height", 133, 137, 182, 20, M,
     SCROLLBAR(MCG(court_cards_height), 0.2f, 1.05f, 0, 0, DECKGEN_ON_VALUE)},
    {"CourtX", SCROLL, DEF, "Pictures X Pos", 133, 160.33f, 182, 20, M,
     SCROLLBAR(MCG(court_cards_x), -1, 1, 0, 0, DECKGEN_ON_VALUE)},
    {"CourtY", SCROLL, DEF, "Pictures Y Pos", 133, 183.67f, 182, 20, M,
     SCROLLBAR(MCG(court_cards_y), -1, 1, 0, 0, DECKGEN_ON_VALUE)},
    {"CourtMirror", CHOICE, DEF, nullptr, 133, 207, 182, 20, M,
     CHOICE_CHAR(MCG(court_cards_mirrored), "DeckGen_MirroredList", 2, DECKGEN_ON_VALUE_NO_INFO)},
    {"CourtPips", CHOICE, DEF, nullptr, 329, 114, 182, 20, M,
     CHOICE_CHAR(MCG(add_pips_to_court_cards), "DeckGen_CourtPipsList", 4, DECKGEN_ON_VALUE_NO_INFO)},
    {"CourtPipsX", SCROLL, DEF, "Pips X Pos", 329, 137, 182, 20, M,
     SCROLLBAR(MCG(court_pips_x), -0.5f, 1.5f, 0.1f, 0.01f, DECKGEN_ON_VALUE)},
    {"CourtPipsY", SCROLL, DEF, "Pips Y Pos", 329, 160.33f, 182, 20, M,
     SCROLLBAR(MCG(court_pips_y), -0.5f, 1.5f, 0.1f, 0.01f, DECKGEN_ON_VALUE)},
    {"CourtPipsW", SCROLL, DEF, "Pips Width", 329, 183.67f, 182, 20, M,
     SCROLLBAR(MCG(court_pips_w), 0.1f, 2.5f, 0, 0, DECKGEN_ON_VALUE)},
    {"CourtPipsH", SCROLL, DEF, "Pips Height", 329, 207, 182, 20, M,
     SCROLLBAR(MCG(court_pips_h), 0.1f, 2.5f, 0, 0, DECKGEN_ON_VALUE)},
};

// A table together with its length, since the tables differ in size and a bare pointer would lose
// the count.
struct PageTable
{
    const _DeckGenPageControl *controls;
    int count;
};
// Taking the array by reference lets the compiler work out N, so a control can be added to a table
// without a count to update. Passing a plain pointer won't compile.
template <size_t N> PageTable Table(const _DeckGenPageControl (&t)[N])
{
    return {t, (int)N};
}
// Indexed by page kind, so the order here must follow the DECKGEN_PAGE_ values. Swapping two
// entries would still compile but would give a page another page's controls.
const PageTable kTables[DECKGEN_NUM_PAGE_KINDS] = {Table(kPips),  Table(kShapes), Table(kBase),  Table(kSuits),
                                                   Table(kRanks), Table(kAces),   Table(kCourts)};
} // namespace

// Hands out a pointer to static data, which the caller must not free. The count may be null if it
// isn't wanted. A kind out of range gives null and a count of 0, so the loops in this file, which
// run up to the count, don't touch the null table.
const _DeckGenPageControl *DeckGenPageTable(int kind, int *count)
{
    if (kind < 0 || kind >= DECKGEN_NUM_PAGE_KINDS)
    {
        if (count)
            *count = 0;
        return nullptr;
    }
    if (count)
        *count = kTables[kind].count;
    return kTables[kind].controls;
}

// Turns a designer page (0..8) into a table kind. Pages 1 to 5 are returned unchanged, which
// relies on the kinds having the same numbers as those pages; 6, 7 and 8 share the courts kind.
// Numbers outside the range are clamped: -1 gives pips and 9 gives courts.
int DeckGenPageKindOfPage(int page)
{
    if (page <= 0)
        return DECKGEN_PAGE_PIPS;
    return page >= 6 ? DECKGEN_PAGE_COURTS : page;
}

// Finds the live setting behind a control by adding the entry's offset to the start of its record.
// The result points into the caller's record and lasts no longer than it does. It is null for an
// unbound control or when the needed record wasn't passed, so callers must test it, then cast it
// by the entry's binding kind.
void *DeckGenControlValue(const _DeckGenPageControl &c, _CardsMcgSettings *mcg, _CardsDgSettings *dg)
{
    if (c.record == DECKGEN_REC_MCG && mcg)
        return reinterpret_cast<char *>(mcg) + c.offset;
    if (c.record == DECKGEN_REC_DG && dg)
        return reinterpret_cast<char *>(dg) + c.offset;
    return nullptr;
}

// --- Layout ---

DeckGenPageCollectionController::DeckGenPageCollectionController(MWinScreens *screens, int kind,
                                                                 const char *collection_name)
    : MWinFullScreenController(collection_name), m_kind(kind)
{
    // The base class is given just the collection name, so the screens pointer is stored here.
    m_screens = screens;
    // m_kind is already set by the initialiser list, which matters because ClearControlPointers
    // sizes its list from it. A virtual call made here reaches this class's overrides at most, as
    // the derived page isn't constructed yet.
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Sets up one empty slot per table entry. The other methods rely on m_controls[i] belonging to
// table[i], so the list must keep the table's length and order. The controls themselves aren't
// deleted, just forgotten.
void DeckGenPageCollectionController::ClearControlPointers()
{
    int n = 0;
    DeckGenPageTable(m_kind, &n);
    m_controls.assign(n, nullptr);
}

MWinWindow *DeckGenPageCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddPageWindow(collection, this, ENG_FUNC);
}

// Creates the page's controls from its table, in table order, and records them by index. A control
// that fails doesn't stop the loop: the rest are still made, its slot stays null, and the method
// reports the error once and returns false. A false result can therefore leave a partly filled
// window.
bool DeckGenPageCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    int n = 0;
    const _DeckGenPageControl *table = DeckGenPageTable(m_kind, &n);
    // Emptied before the window is checked, so that a failed call leaves no pointers from an
    // earlier window behind.
    m_controls.assign(n, nullptr);
    if (!window)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    // The default vertical text scale: the pips page uses 1.0 and the other kinds 1.1. An entry
    // with a scale of its own overrides it.
    const float page_scale_y = m_kind == DECKGEN_PAGE_PIPS ? 1.0f : 1.1f;
    bool ok = true;
    for (int i = 0; i < n; i++)
    {
        const _DeckGenPageControl &c = table[i];
        // A scale of zero or less counts as not given. The four colour note, with 0.85 and 1.0,
        // keeps both of its values, while the "Suits" caption on the same page, which names none,
        // gets 1.0 across and 1.1 down.
        const _OptionsControlStyle style = {"Main", {1, 1, 1, 0.7f}, c.scale_x > 0 ? c.scale_x : 1.0f,
                                            c.scale_y > 0 ? c.scale_y : page_scale_y};
        // Choices and colour pickers mostly have no text in the table, so a null is turned into an
        // empty string before the call.
        m_controls[i] = OptionsAddControl(window, c.id, c.type, c.texbut_id, c.text ? c.text : "", nullptr, c.x, c.y,
                                          c.w, c.h, c.align, style);
        if (!m_controls[i])
            ok = false;
    }
    if (!ok)
        DebugError(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// Looks the id up in the table and returns the control at the same index. The match is exact,
// including case, and the id must not be null. A null result can mean an unknown id, a control
// that couldn't be made, or a window that isn't built yet. The second limit in the loop guards
// against a list shorter than the table.
MWinButton *DeckGenPageCollectionController::Find(const char *id) const
{
    int n = 0;
    const _DeckGenPageControl *table = DeckGenPageTable(m_kind, &n);
    for (int i = 0; i < n && i < (int)m_controls.size(); i++)
        if (!strcmp(table[i].id, id))
            return m_controls[i];
    return nullptr;
}

// The reverse of Find: from a control back to its table entry, and so to its binding and handler.
// A control that isn't on this page gives null, which lets a caller ask one page after another.
const _DeckGenPageControl *DeckGenPageCollectionController::EntryOf(const MWinButton *button) const
{
    // Needed because empty slots are null as well: without this test a null button would match the
    // first control that hasn't been created.
    if (!button)
        return nullptr;
    int n = 0;
    const _DeckGenPageControl *table = DeckGenPageTable(m_kind, &n);
    for (int i = 0; i < n && i < (int)m_controls.size(); i++)
        if (m_controls[i] == button)
            return &table[i];
    return nullptr;
}

// --- Behaviour ---

DeckGenPageCC::DeckGenPageCC(MWinScreens *screens, DeckGenCC *owner, int kind, const char *collection_name)
    : DeckGenPageCollectionController(screens, kind, collection_name)
{
    // A page can't work without its designer, since ButtonsCallback passes everything on to it.
    // The pointer is kept but not owned, so the designer must outlive its pages.
    DebugExitIfFalse(owner != nullptr, ENG_FUNC, "%s", "");
    m_owner = owner;
}

// Hands the event to the designer unchanged and returns its answer; with no designer the event
// counts as not handled. The designer must not pass the same event back to the page, or the two
// would call each other without end.
bool DeckGenPageCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    return m_owner ? m_owner->ButtonsCallback(button, info) : false;
}

// This and the constructors below differ just in the kind and the collection name they pass on.
// The kind picks the control table, so it must be the one that belongs to the class.
DeckGenPipsCC::DeckGenPipsCC(MWinScreens *s, DeckGenCC *o) : DeckGenPageCC(s, o, DECKGEN_PAGE_PIPS, "DeckGenPips") {}
DeckGenShapesCC::DeckGenShapesCC(MWinScreens *s, DeckGenCC *o)
    : DeckGenPageCC(s, o, DECKGEN_PAGE_SHAPES, "DeckGenShapes")
{
}
DeckGenBaseCC::DeckGenBaseCC(MWinScreens *s, DeckGenCC *o) : DeckGenPageCC(s, o, DECKGEN_PAGE_BASE, "DeckGenBase") {}
DeckGenSuitsCC::DeckGenSuitsCC(MWinScreens *s, DeckGenCC *o) : DeckGenPageCC(s, o, DECKGEN_PAGE_SUITS, "DeckGenSuits")
{
}
DeckGenRanksCC::DeckGenRanksCC(MWinScreens *s, DeckGenCC *o) : DeckGenPageCC(s, o, DECKGEN_PAGE_RANKS, "DeckGenRanks")
{
}
DeckGenAcesCC::DeckGenAcesCC(MWinScreens *s, DeckGenCC *o) : DeckGenPageCC(s, o, DECKGEN_PAGE_ACES, "DeckGenAces") {}
// A single object covers the three court pages, so the kind alone doesn't say whether kings,
// queens or jacks are being edited; that has to come from the page number or the control's
// handler.
DeckGenCourtsCC::DeckGenCourtsCC(MWinScreens *s, DeckGenCC *o)
    : DeckGenPageCC(s, o, DECKGEN_PAGE_COURTS, "DeckGenCourts")
{
}
