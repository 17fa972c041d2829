#pragma once
// The deck designer's element pages: seven layout classes (pips, shape, base, suits, ranks, aces
// and courts, the last serving the kings, queens and jacks pages) whose controls the designer
// adds into its own window, each control's binding to a deck setting ("MCG_" and "DG_" keys of
// the deck's "Settings.dat"), and the designer's handler for its use. Each behaviour class
// passes the uses of its controls to the designer that owns it.

#include <cstddef>
#include <vector>

#include "mwin/MWinButton.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinFullScreen.h"

class DeckGenCC;
class MWinWindow;
class MWinCollection;
struct _CardsMcgSettings;
struct _CardsDgSettings;

// What a page control edits.
enum _DeckGenBindKind
{
    DECKGEN_BIND_NONE = 0,
    DECKGEN_BIND_CHOICE_INT,  // a choice on an int, entries of a language list
    DECKGEN_BIND_CHOICE_CHAR, // a choice on a byte
    DECKGEN_BIND_SCROLL,      // a horizontal scrollbar on a float
    DECKGEN_BIND_COLOUR,      // a colour picker on three floats
    DECKGEN_BIND_PANEL,       // a standard-element panel on an index
    DECKGEN_BIND_UNBOUND,     // a choice or checkbox that the designer sets itself
};

// Which record holds the value.
enum _DeckGenRecord
{
    DECKGEN_REC_NONE = 0,
    DECKGEN_REC_MCG,
    DECKGEN_REC_DG,
};

// The designer's handler of a control.
enum _DeckGenHandler
{
    DECKGEN_ON_NONE = 0,
    DECKGEN_ON_SHOW_OPTION,
    DECKGEN_ON_SLIDER,
    DECKGEN_ON_VALUE,
    DECKGEN_ON_VALUE_NO_INFO,
    DECKGEN_ON_ELEMENT_TYPE,
    DECKGEN_ON_DEFAULT_ELEMENT,
    DECKGEN_ON_BASE_COLOUR,
    DECKGEN_ON_USE_BASE_COLOUR,
    DECKGEN_ON_SUIT_COLOUR,
    DECKGEN_ON_COLOUR_LOCK,
    DECKGEN_ON_KINGS_TYPE,
    DECKGEN_ON_QUEENS_TYPE,
    DECKGEN_ON_JACKS_TYPE,
    DECKGEN_ON_DEFAULT_KINGS,
    DECKGEN_ON_DEFAULT_QUEENS,
    DECKGEN_ON_DEFAULT_JACKS,
};

struct _DeckGenPageControl
{
    const char *id;
    _MWinButtonType type;
    const char *texbut_id;
    const char *text;
    float x, y, w, h;
    _MWinTextAlign align;
    _DeckGenBindKind bind;
    _DeckGenRecord record;
    size_t offset;     // of the value in its record
    const char *token; // the language list of a choice
    int count;         // entries of a choice; the element kind of a panel
    float min, max, page, small; // a scrollbar's range; page 0: the toolkit's defaults
    _DeckGenHandler handler;
    float scale_x = 0, scale_y = 0; // 0: the page's own text scale
};

// The seven pages in their order.
enum _DeckGenPageKind
{
    DECKGEN_PAGE_PIPS = 0,
    DECKGEN_PAGE_SHAPES,
    DECKGEN_PAGE_BASE,
    DECKGEN_PAGE_SUITS,
    DECKGEN_PAGE_RANKS,
    DECKGEN_PAGE_ACES,
    DECKGEN_PAGE_COURTS,
    DECKGEN_NUM_PAGE_KINDS
};

// The table of a page and its length.
const _DeckGenPageControl *DeckGenPageTable(int kind, int *count);
// The page kind that shows on a designer page (0..8): pips 0, shape 1, base 2, suits 3, ranks 4,
// aces 5, courts 6 to 8.
int DeckGenPageKindOfPage(int page);

// The value a control is bound to, inside the two records; null for an unbound control.
void *DeckGenControlValue(const _DeckGenPageControl &c, _CardsMcgSettings *mcg, _CardsDgSettings *dg);

class DeckGenPageCollectionController : public MWinFullScreenController
{
public:
    DeckGenPageCollectionController(MWinScreens *screens, int kind, const char *collection_name);
    virtual ~DeckGenPageCollectionController() = default;

    // Adds the page's controls, in table order, into the window given (the designer's).
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    int GetKind() const { return m_kind; }
    int GetNumControls() const { return (int)m_controls.size(); }
    MWinButton *GetControl(int i) const { return i >= 0 && i < (int)m_controls.size() ? m_controls[i] : nullptr; }
    // The control of an id, or null.
    MWinButton *Find(const char *id) const;
    // The table entry of a control of this page, or null.
    const _DeckGenPageControl *EntryOf(const MWinButton *button) const;

protected:
    // The pages' window (OptionsAddPageWindow).
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;

    int m_kind;
    std::vector<MWinButton *> m_controls;
};

// The behaviour of a page: its controls' uses go to the owning designer.
class DeckGenPageCC : public DeckGenPageCollectionController
{
public:
    // Fatal without the designer.
    DeckGenPageCC(MWinScreens *screens, DeckGenCC *owner, int kind, const char *collection_name);
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

protected:
    DeckGenCC *m_owner = nullptr;
};

class DeckGenPipsCC : public DeckGenPageCC
{
public:
    DeckGenPipsCC(MWinScreens *screens, DeckGenCC *owner);
};
class DeckGenShapesCC : public DeckGenPageCC
{
public:
    DeckGenShapesCC(MWinScreens *screens, DeckGenCC *owner);
};
class DeckGenBaseCC : public DeckGenPageCC
{
public:
    DeckGenBaseCC(MWinScreens *screens, DeckGenCC *owner);
};
class DeckGenSuitsCC : public DeckGenPageCC
{
public:
    DeckGenSuitsCC(MWinScreens *screens, DeckGenCC *owner);
};
class DeckGenRanksCC : public DeckGenPageCC
{
public:
    DeckGenRanksCC(MWinScreens *screens, DeckGenCC *owner);
};
class DeckGenAcesCC : public DeckGenPageCC
{
public:
    DeckGenAcesCC(MWinScreens *screens, DeckGenCC *owner);
};
class DeckGenCourtsCC : public DeckGenPageCC
{
public:
    DeckGenCourtsCC(MWinScreens *screens, DeckGenCC *owner);
};
