// The deck designer: its frame, the sample cards, the element picture and its watch, the
// picture editor, the page handlers and the regeneration on leaving.

#include "screens/decks/DeckGen.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>
#include <cstring>

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscValues.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngOpenWith_PC.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScrollbar.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "screens/decks/DeckGenPages.h"
#include "screens/decks/DecksCommon.h"
#include "screens/options/OptionsLayout.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<DeckGenCollectionController>;
using C = DeckGenCollectionController;
// Background picture names used by the control tables and by the sample cards: DEF asks for the
// default button back, NONE for no back at all, which is what the caption rows use.
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;

// Each row binds a member slot to a control id, kind, back, text, area and alignment. The same
// table builds the controls, clears their pointers and yields the ids for ScreenControlId, so a
// new frame control needs only its member and a row here.
const Def kFrameControls[] = {
    {&C::m_NameText, "NameText", MWIN_BUTTON_PUSH, NONE, "Name", nullptr, 15, 6, 114, 19, MWIN_ALIGN_RIGHT},
    {&C::m_Name, "Name", MWIN_BUTTON_PUSH, "Back3", "Unset", nullptr, 132, 6, 169, 19, MWIN_ALIGN_CENTRE},
    {&C::m_TexQualText, "TexQualText", MWIN_BUTTON_PUSH, NONE, "Texture Quality", nullptr, 14, 29, 115, 19,
     MWIN_ALIGN_RIGHT},
    {&C::m_TexQual, "TexQual", MWIN_BUTTON_CHOICE, DEF, "", nullptr, 132, 29, 347, 19, MWIN_ALIGN_CENTRE},
    {&C::m_FadeText, "FadeText", MWIN_BUTTON_PUSH, NONE, "Fade", nullptr, 501.02f, 29, 34.66f, 19, MWIN_ALIGN_RIGHT},
    {&C::m_Fade, "Fade", MWIN_BUTTON_HORZ_SCROLLBAR, DEF, "", nullptr, 535.12f, 29, 97.88f, 19, MWIN_ALIGN_CENTRE},
    {&C::m_EditText, "EditText", MWIN_BUTTON_PUSH, NONE, "Edit", nullptr, 15, 53, 114, 19, MWIN_ALIGN_RIGHT},
    {&C::m_EditSet, "EditSet", MWIN_BUTTON_CHOICE, DEF, "Unset", nullptr, 132, 53, 501, 19, MWIN_ALIGN_CENTRE},
    {&C::m_CardsBg, "CardsBg", MWIN_BUTTON_PUSH, NONE, "", nullptr, 6, 160, 65, 23, MWIN_ALIGN_CENTRE},
    {&C::m_ElemName, "ElemName", MWIN_BUTTON_PUSH, "Back2", "Unset", nullptr, 6, 240, 93, 19, MWIN_ALIGN_CENTRE},
    {&C::m_EditElem, "EditElem", MWIN_BUTTON_PUSH, DEF, "Edit", nullptr, 105, 240, 30, 19, MWIN_ALIGN_CENTRE},
    {&C::m_Pic, "Pic", MWIN_BUTTON_PUSH, "Back3", "", nullptr, 6, 265, 129, 182, MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kFrameStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1};

// The sample cards of each page and the controls that show them.
const char *const kSamples[DECKGEN_NUM_PAGES][DECKGEN_MAX_SAMPLES] = {
    {"4s", "5d", "9c", "kh"},
    {"2c", "qh"},
    {"3h", "5s", "8d", "jc", "qh", "as"},
    {"2h", "7s", "jd", "kc"},
    {"as", "2h", "3c", "4d", "5s", "6h", "7c", "8d", "9s", "th", "jc", "qd", "ks"},
    {"ah", "as", "ac", "ad"},
    {"kh", "ks", "kc", "kd"},
    {"qh", "qs", "qc", "qd"},
    {"jh", "js", "jc", "jd"},
};
// How many entries of each kSamples row are filled. The rest of a row is null pointers, so every
// loop over samples has to stop at this count. It must also fit the control set chosen in
// kSampleControls: page 4 shows 13 cards in the 14 CardPic controls, page 1 shows 2 in the 2
// CardBiggestPic controls.
const int kSampleCounts[DECKGEN_NUM_PAGES] = {4, 2, 6, 4, 13, 4, 4, 4, 4};
// 0 CardPic, 1 CardBigPic, 2 CardBiggestPic.
const int kSampleControls[DECKGEN_NUM_PAGES] = {1, 2, 0, 1, 0, 1, 1, 1, 1};
// The element a page edits, one less than the page number: page 6 works on element 5. Page 0 has
// no element and holds -1, so code that passes this value on must first rule page 0 out.
const int kPageElements[DECKGEN_NUM_PAGES] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};

// Lives as long as the process and is not saved, so the hint about the external editor comes up
// once per run, whichever deck or page is being edited.
bool hint_shown_this_run = false;

// Has the signature of m_start_editor, through which the designer launches the editor, so the
// launch can be replaced without touching EditElemAfterPopupCB.
char StartEditor(const char *program, const char *file, const char *folder)
{
    return EngStartProgramWithFile(program, file, folder);
}

} // namespace

// An invalid page has no samples. The name and control id lookups test their index against this
// result, so a bad page makes them return an empty string as well.
int DeckGenGetNumSamples(int page)
{
    return page >= 0 && page < DECKGEN_NUM_PAGES ? kSampleCounts[page] : 0;
}

const char *DeckGenGetSampleName(int page, int i)
{
    return i >= 0 && i < DeckGenGetNumSamples(page) ? kSamples[page][i] : "";
}

// The text sits in one static buffer, so the next call overwrites it; copy it to keep it. Ids
// count from 1 while i counts from 0: page 1 with i = 1 gives "CardBiggestPic2", page 4 with i =
// 12 gives "CardPic13". They must match the ids made in AddMainWinWindowButtonsToWindowNormal.
const char *DeckGenGetSampleControlId(int page, int i)
{
    static char id[24];
    if (i < 0 || i >= DeckGenGetNumSamples(page))
        return "";
    static const char *const kinds[] = {"CardPic", "CardBigPic", "CardBiggestPic"};
    snprintf(id, sizeof(id), "%s%d", kinds[kSampleControls[page]], i + 1);
    return id;
}

// Reads a two-letter lower-case name, rank first. Ranks run from 1 for the ace to 13 for the king
// and suits from 0 to 3 in the order h, s, d, c: "th" gives rank 10 and suit 0, "as" rank 1 and
// suit 1. On failure the outputs are left untouched.
bool DeckGenParseCardName(const char *name, int *suit, int *rank)
{
    if (!name || strlen(name) != 2)
        return false;
    static const char kRanks[] = "a23456789tjqk";
    static const char kSuits[] = "hsdc";
    const char *r = strchr(kRanks, name[0]);
    const char *s = strchr(kSuits, name[1]);
    // strchr also finds the terminating zero, which would pass for a rank of 14 or a suit of 4.
    // The length test above and the checks on both letters keep a zero character from getting that
    // far.
    if (!r || !s || !name[0] || !name[1])
        return false;
    *rank = (int)(r - kRanks) + 1;
    *suit = (int)(s - kSuits);
    return true;
}

int DeckGenGetPageElement(int page)
{
    return page >= 0 && page < DECKGEN_NUM_PAGES ? kPageElements[page] : -1;
}

// --- Layout ---

DeckGenCollectionController::DeckGenCollectionController(MWinScreens *screens)
    : MWinFullScreenController("DeckGen", false)
{
    m_screens = screens;
    // The derived part does not exist yet, so this runs the version of this class and not the
    // override in DeckGenCC, which walks m_pages.
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Only forgets the pointers and destroys no control. A null m_Name afterwards is what makes
// StartingCB return early until the controls have been built again.
void DeckGenCollectionController::ClearControlPointers()
{
    for (const Def &d : kFrameControls)
        this->*d.slot = nullptr;
    for (MWinButton *&b : m_CardPic)
        b = nullptr;
    for (MWinButton *&b : m_CardBigPic)
        b = nullptr;
    for (MWinButton *&b : m_CardBiggestPic)
        b = nullptr;
    m_Note = nullptr;
}

MWinWindow *DeckGenCollectionController::AddMainWin(MWinCollection *collection)
{
    const _DecksWindowLook look = {"Edit Deck", MWIN_TEXBUT_DEFAULT, "Config", 1};
    return DecksAddScreenWindow(collection, this, look, ENG_FUNC);
}

// Creates the frame controls, then the three sets of sample cards, then the note. Each control is
// created before its result is folded into ok, so one failure does not stop the others and a
// single error is logged at the end.
bool DeckGenCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    bool ok = OptionsAddControls(this, window, kFrameControls, kFrameStyle, ENG_FUNC);
    if (!window)
        return false;
    char id[24];
    for (int i = 0; i < 14; i++)
    {
        snprintf(id, sizeof(id), "CardPic%d", i + 1);
        // Two rows of seven cards, 53 units apart: i = 8 lands at 141 + 53 = 194 in the lower row.
        // The rows start at 265 and 355, and as a card is 90 high they touch without overlapping.
        // The last card has its own fixed x.
        const float x = i == 13 ? 459.11f : 141.0f + 53.0f * (i % 7);
        m_CardPic[i] = OptionsAddControl(window, id, MWIN_BUTTON_PUSH, DEF, "", nullptr, x, i < 7 ? 265.0f : 355.0f,
                                         52, 90, MWIN_ALIGN_CENTRE, kFrameStyle);
        ok = ok && m_CardPic[i];
    }
    for (int i = 0; i < 4; i++)
    {
        snprintf(id, sizeof(id), "CardBigPic%d", i + 1);
        // Four cards of 88 units at steps of 91, so x is 146, 237, 328 and 419 with a gap of 3
        // between them. They share the area of the small and the biggest cards, which works
        // because ShowPreviewPictures fills only one set at a time.
        m_CardBigPic[i] = OptionsAddControl(window, id, MWIN_BUTTON_PUSH, DEF, "", nullptr, 146.0f + 91.0f * i, 280,
                                            88, 149, MWIN_ALIGN_CENTRE, kFrameStyle);
        ok = ok && m_CardBigPic[i];
    }
    for (int i = 0; i < 2; i++)
    {
        snprintf(id, sizeof(id), "CardBiggestPic%d", i + 1);
        m_CardBiggestPic[i] = OptionsAddControl(window, id, MWIN_BUTTON_PUSH, DEF, "", nullptr,
                                                i == 0 ? 187.0f : 333.0f, 270, 129, 176, MWIN_ALIGN_CENTRE, kFrameStyle);
        ok = ok && m_CardBiggestPic[i];
    }
    m_Note = OptionsAddControl(window, "Note", MWIN_BUTTON_PUSH, NONE, "This deck is located in <>", nullptr, 305, 5,
                               330, 15, MWIN_ALIGN_RIGHT, kFrameStyle);
    if (m_Note)
    {
        m_Note->SetTextScale(0.75f, 0.9f);
        m_Note->SetColourMultiplier(1, 1, 1, 0.751f);
    }
    ok = ok && m_Note;
    if (!ok)
        DebugError(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// --- Behaviour ---

DeckGenCC::DeckGenCC(MWinScreens *screens) : DeckGenCollectionController(screens)
{
    // The position in m_pages is the page kind: SetPageShown indexes the array with the kind given
    // by DeckGenPageKindOfPage, so this order must follow those values. The courts controller
    // serves three pages, 6 for kings, 7 for queens and 8 for jacks. The objects are owned here
    // and deleted in the destructor.
    m_pages[0] = new DeckGenPipsCC(screens, this);
    m_pages[1] = new DeckGenShapesCC(screens, this);
    m_pages[2] = new DeckGenBaseCC(screens, this);
    m_pages[3] = new DeckGenSuitsCC(screens, this);
    m_pages[4] = new DeckGenRanksCC(screens, this);
    m_pages[5] = new DeckGenAcesCC(screens, this);
    m_pages[6] = new DeckGenCourtsCC(screens, this);
    m_start_editor = StartEditor;
}

DeckGenCC::~DeckGenCC()
{
    for (DeckGenPageCC *&p : m_pages)
    {
        delete p;
        p = nullptr;
    }
}

// The page controllers hold pointers to controls in the same window as the frame's, so both levels
// are cleared together. Otherwise FindPageControl could return a button of a window that is gone.
void DeckGenCC::ClearButtonPointers()
{
    DeckGenCollectionController::ClearButtonPointers();
    for (DeckGenPageCC *p : m_pages)
        if (p)
            p->ClearButtonPointers();
}

// Adapts the file chooser's plain function callback to the member. The context is the designer
// passed to StartGetFile, and any result other than 1 counts as cancelled.
void DeckGenPhotoEditorChosenCB(GetFile *chooser, char result, void *context)
{
    if (context)
        static_cast<DeckGenCC *>(context)->PhotoEditorChosenCB(chooser, result == 1);
}

// The page is the player's stored option, which the EditSet choice is bound to, so picking an
// entry there changes the page with no assignment in this class. A stored value past the last page
// is put back to 0 in the options themselves, which lets callers index the page tables with the
// result.
int DeckGenCC::GetCurrentPage()
{
    _UserOptions *options = DecksUserOptions(m_game);
    if (!options)
        return 0;
    if (options->deckGenEdit >= DECKGEN_NUM_PAGES)
        options->deckGenEdit = 0;
    return options->deckGenEdit;
}

// Asks the page controllers in order and returns the first match, or null when no page has the id
// or the controls are not built yet.
MWinButton *DeckGenCC::FindPageControl(const char *id) const
{
    for (DeckGenPageCC *p : m_pages)
        if (MWinButton *b = p ? p->Find(id) : nullptr)
            return b;
    return nullptr;
}

// Tells where a page's pictures come from: 0 means an entry of the built-in list, anything else a
// picture file of the deck's own that can be edited and watched. Pages 0 and 1 have no such
// setting and give 0, so they never get the edit button or the file watch.
int DeckGenCC::PageTypeValue(int page)
{
    Cards *cards = DecksCards(m_game);
    if (!cards)
        return 0;
    const _CardsDgSettings *dg = cards->DecksGetDgSettings();
    switch (page)
    {
    case 2: return dg->base_type;
    case 3: return dg->suits_type;
    case 4: return dg->ranks_type;
    case 5: return dg->aces_type;
    case 6: return dg->kings_type;
    case 7: return dg->queens_type;
    case 8: return dg->jacks_type;
    default: return 0;
    }
}

// Prepares the screen each time it starts: adds the page controls if needed, checks the deck,
// enters the designer state, binds the controls to the settings and shows the pictures. The steps
// depend on each other, since the pictures need the settings loaded and the updates need the
// controls bound.
void DeckGenCC::StartingCB(void *)
{
    if (!m_Name || !m_Name->GetWindow() || !m_collection)
        return;
    m_MainWin = m_Name->GetWindow();
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    _UserOptions *options = DecksUserOptions(m_game);
    DebugExitIfFalse(cards && deck_options && options, ENG_FUNC, "No player or cards");
    if (!cards || !deck_options || !options)
        return;
    // 1. The pages' controls join the designer's window once per built collection.
    if (!m_MainWin->GetButtonFromID("ShapeText", 0))
    {
        // ShapeText serves as the mark that the page controls are already in this window. Without
        // that test a second start on the same window would add all of them again.
        for (DeckGenPageCC *p : m_pages)
            if (!p->AddMainWinWindowButtonsToWindowNormal(m_MainWin))
                return;
    }
    for (const char *id : {"HeartsColText", "DiamondsColText", "SpadesColText", "ClubsColText"})
        if (MWinButton *b = FindPageControl(id))
            b->SetBackTexButToNone();
    // 3. Only a deck of the player's.
    const int deck = DecksGetCurrentDeckNum(deck_options);
    // Decks below the count obtained with 1 are not the player's and cannot be edited. With counts
    // of 5 and 8, decks 5, 6 and 7 are accepted, while 4 and 8 log an error and go back.
    if (deck < 0 || deck >= DecksGetNumDecks(cards, 0) || deck < DecksGetNumDecks(cards, 1))
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        if (m_screens)
            m_screens->GoBack();
        return;
    }
    // 4. Entering.
    if (m_game.Get<PlayersHost>()->GetGameState() != GAME_STATE_DECK_DESIGNER)
    {
        // The settings are loaded before any card is generated from them, and the old state is
        // noted before it is replaced. The designer state has to be set before CreateCardGraphics,
        // which does nothing in any other state.
        DeckGenLoadSettings(cards, deck_options);
        m_saved_game_state = (signed char)m_game.Get<PlayersHost>()->GetGameState();
        m_game.Get<DeckScreensHost>()->SetGameState(GAME_STATE_DECK_DESIGNER);
        CreateCardGraphics();
        // Creating the graphics can change the current deck. The old state is then restored so
        // that the repeated call goes through the entering steps again, this time with the
        // settings of the deck that is now current.
        if (DecksGetCurrentDeckNum(deck_options) != deck)
        {
            RestoreGameState();
            StartingCB(nullptr);
            return;
        }
    }
    m_deck_changed = false;
    m_Name->SetText(DecksGetCurrentDeckName(cards, deck_options));
    if (m_Note)
        m_Note->Hide();
    if (MWinChoice *c = MWinChoice::From(m_EditSet))
    {
        c->ChoiceSetStringsLanguageToken(DECKGEN_NUM_PAGES, "DeckGen_EditList");
        c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->deckGenEdit), 0);
    }
    if (MWinScrollbar *s = dynamic_cast<MWinScrollbar *>(m_Fade))
    {
        s->SetRange(0, 1, 0.1f, 0.0025f);
        s->RegisterFloatVariable(&cards->DecksGetMcgSettings()->fade_level, 1, 0);
    }
    // Binding comes before UpdateControls, because it fills and sizes the controls whose
    // visibility and enabled state are decided there.
    BindControls();
    if (MWinChoice *c = MWinChoice::From(m_TexQual))
    {
        c->ChoiceSetStringsLanguageToken(4, "Decks_TexQualList");
        if (_ResolutionSettings *settings = DecksResolution(m_game))
            c->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&settings->card_texture_quality), 0);
    }
    for (MWinButton *b : m_CardBiggestPic)
        if (b)
            b->SetBackTexButToNone();
    for (MWinButton *b : m_CardPic)
        if (b)
            b->SetBackTexButToNone();
    for (MWinButton *b : m_CardBigPic)
        if (b)
            b->SetBackTexButToNone();
    // Records the present time of the element's file, so that the first check in TickCB does not
    // take an old modification for a new one.
    CheckElementFileChanged(true);
    UpdateControls();
    ShowPreviewPictures();
}

// Walks the table of every page controller and ties each control to its field in the two settings
// structures, as the row's bind kind says. The controls then work on the settings directly, and
// the handlers only have to react to a change.
void DeckGenCC::BindControls()
{
    Cards *cards = DecksCards(m_game);
    if (!cards)
        return;
    _CardsMcgSettings *mcg = cards->DecksGetMcgSettings();
    _CardsDgSettings *dg = cards->DecksGetDgSettings();
    for (DeckGenPageCC *p : m_pages)
    {
        int n = 0;
        const _DeckGenPageControl *table = DeckGenPageTable(p->GetKind(), &n);
        for (int i = 0; i < n; i++)
        {
            // Control i of a page belongs to row i of its table, so both must keep the same order.
            MWinButton *b = p->GetControl(i);
            const _DeckGenPageControl &c = table[i];
            void *value = DeckGenControlValue(c, mcg, dg);
            if (!b)
                continue;
            switch (c.bind)
            {
            case DECKGEN_BIND_CHOICE_INT:
            case DECKGEN_BIND_CHOICE_CHAR:
                if (MWinChoice *ch = MWinChoice::From(b))
                {
                    ch->ChoiceSetStringsLanguageToken(c.count, c.token);
                    if (c.bind == DECKGEN_BIND_CHOICE_INT)
                        ch->ChoiceRegisterIntVariable(static_cast<int *>(value), 0);
                    else
                        ch->ChoiceRegisterCharVariable(static_cast<char *>(value), 0);
                }
                break;
            case DECKGEN_BIND_SCROLL:
                if (MWinScrollbar *s = dynamic_cast<MWinScrollbar *>(b))
                {
                    // A row without its own steps gets a tenth of the range for a page step and a
                    // hundredth for a small one: a range of 0 to 2 gives 0.2 and 0.02.
                    const float page = c.page > 0 ? c.page : (c.max - c.min) / 10;
                    const float small = c.small > 0 ? c.small : (c.max - c.min) / 100;
                    s->SetRange(c.min, c.max, page, small);
                    s->RegisterFloatVariable(static_cast<float *>(value), 1, 0);
                }
                break;
            case DECKGEN_BIND_COLOUR:
                if (MWinColour *col = MWinColour::From(b))
                    col->RegisterColourVariable(static_cast<float *>(value));
                break;
            case DECKGEN_BIND_UNBOUND:
                if (c.token)
                    if (MWinChoice *ch = MWinChoice::From(b))
                    {
                        ch->ChoiceSetStringsLanguageToken(c.count, c.token);
                        // These choices have no variable behind them, so they start on the first
                        // entry. The selection is made without a callback, as binding must not set
                        // off a regeneration.
                        ch->ChoiceSetSelNoCB(0);
                    }
                break;
            default: break;
            }
        }
    }
    BindPanels();
    OptionsEnableIf(FindPageControl("BaseCol"), mcg->use_base_col != 0);
    OptionsShowIf(FindPageControl("DiamondsLock"), false);
    OptionsShowIf(FindPageControl("ClubsLock"), false);
}

// Fills the lists of built-in pictures and binds each to its choice field. Cards is not tested
// here, so it may be called only after BindControls has made sure of it. Kings, queens and jacks
// share one list of courts but keep separate choices.
void DeckGenCC::BindPanels()
{
    Cards *cards = DecksCards(m_game);
    _CardsDgSettings *dg = cards->DecksGetDgSettings();
    struct P
    {
        const char *id;
        int kind;
        int *value;
    };
    const P panels[] = {
        {"SysShape", CARDS_ELEMENT_TYPE_SHAPES, &dg->shape_choice}, {"SysBase", CARDS_ELEMENT_TYPE_BASES, &dg->base_choice},
        {"SysSuits", CARDS_ELEMENT_TYPE_SUITS, &dg->suits_choice},  {"SysRanks", CARDS_ELEMENT_TYPE_RANKS, &dg->ranks_choice},
        {"SysAces", CARDS_ELEMENT_TYPE_ACES, &dg->aces_choice},     {"SysKings", CARDS_ELEMENT_TYPE_COURTS, &dg->kings_choice},
        {"SysQueens", CARDS_ELEMENT_TYPE_COURTS, &dg->queens_choice},
        {"SysJacks", CARDS_ELEMENT_TYPE_COURTS, &dg->jacks_choice},
    };
    for (const P &p : panels)
    {
        MWinButton *b = FindPageControl(p.id);
        MWinPanel *panel = b ? MWinPanel::From(b) : nullptr;
        const _CardsElementTypeList *list = cards->DecksGetElementTypeList(p.kind);
        if (!panel || !list)
            continue;
        const int count = list->count;
        // At most 18 rows are visible: a list of 25 entries shows 18, one of 7 shows 7. The list
        // itself travels as the callback's context; the const_cast only satisfies the parameter
        // type, as the callback casts it back to const and just reads names.
        panel->PanelSetStringsCallback(count, count < 18 ? count : 18,
                                       [](int entry, MWinButton *, void *context) {
                                           return DeckSettingsTypeEntryName(
                                               static_cast<const _CardsElementTypeList *>(context), entry);
                                       },
                                       const_cast<_CardsElementTypeList *>(list));
        panel->PanelRegisterIntVariable(p.value, 0);
        const _Dimension *a = b->GetAreaP();
        // Rows are 19 units high. The shape list takes the x of the Shape choice and a height for
        // all its entries, while the base list stays at 342, which is 18 rows. Queens and jacks
        // are left out here because they get the kings' area after the loop.
        if (!strcmp(p.id, "SysShape"))
        {
            MWinButton *shape = FindPageControl("Shape");
            b->SetArea(shape ? shape->GetAreaP()->x : 132, a->y, 150, 19.0f * count);
        }
        else if (!strcmp(p.id, "SysBase"))
            b->SetArea(a->x, a->y, a->width, 342);
        else if (strcmp(p.id, "SysQueens") && strcmp(p.id, "SysJacks"))
            b->SetArea(a->x, a->y, a->width, 19.0f * count);
    }
    // Only one of the three court lists is visible at a time, so all occupy the same place. This
    // has to follow the loop, which gives the kings' list its final height.
    if (MWinButton *kings = FindPageControl("SysKings"))
        for (const char *id : {"SysQueens", "SysJacks"})
            if (MWinButton *b = FindPageControl(id))
                b->SetArea(kings->GetAreaP());
}

// Outside the designer state this is a successful no-op, so it can be called before the screen has
// been entered. Inside it, the deck is generated if necessary, then the samples of the current
// page and the element picture are loaded.
bool DeckGenCC::CreateCardGraphics()
{
    if (!m_game || m_game.Get<PlayersHost>()->GetGameState() != GAME_STATE_DECK_DESIGNER)
        return true;
    LoadCards *loader = DecksLoader(m_game);
    // The first call decides whether there is work to announce; a result above zero leads to the
    // message and to the second call, which does the generating.
    if (loader && loader->GenerateDeckIfNeeded(1, 0, 1) > 0)
    {
        if (m_mwin)
            m_mwin->PopupMessageNoButtons(nullptr, DecksText("DeckGen_GenDeckMessage"));
        // Generation blocks until it is finished, so frames are rendered by hand here. Without
        // them the message would not be on the screen while the player waits.
        EngMiscRenderFrameNow(1, 0);
        EngMiscRenderFrameNow(1, 0);
        loader->GenerateDeckIfNeeded(0, 0, 1);
        if (m_mwin)
            m_mwin->ClosePopupIfOn();
    }
    LoadCardGraphics(false);
    LoadElementPicture();
    return true;
}

// In the designer state the settings are saved before the pictures go, so edits survive when the
// graphics are released and made again. The samples of all pages are unloaded, not only those of
// the current one.
void DeckGenCC::ReleaseCardGraphics()
{
    if (m_game && m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_DECK_DESIGNER)
    {
        Cards *cards = DecksCards(m_game);
        _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
        if (cards && deck_options)
            DeckGenSaveSettings(cards, deck_options);
    }
    for (auto &row : m_samples)
        for (EngTexture &t : row)
            t.Unload();
    m_element.Unload();
}

// Goes back to the state noted on entering and marks it as used with -1, so each entry can be
// undone once. A second call without a new entry changes nothing, logs an error and returns false.
bool DeckGenCC::RestoreGameState()
{
    if (m_saved_game_state >= 0)
    {
        m_game.Get<DeckScreensHost>()->SetGameState(m_saved_game_state);
        m_saved_game_state = -1;
        return true;
    }
    DebugError(ENG_FUNC, "Not set.");
    return false;
}

// Reads the sample cards from the files generated for the current deck, such as 4s.tga in the
// folder named after the deck. A card whose file cannot be loaded stays unset and is passed over
// by ShowPreviewPictures.
void DeckGenCC::LoadCardGraphics(bool all_pages)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (!cards || !deck_options)
        return;
    const int current = GetCurrentPage();
    char path[1024];
    for (int page = 0; page < DECKGEN_NUM_PAGES; page++)
    {
        if (!all_pages && page != current)
            continue;
        for (int i = 0; i < kSampleCounts[page]; i++)
        {
            m_samples[page][i].Unload();
            snprintf(path, sizeof(path), "%s/%s/%s.tga", cards->DecksGetDeckGenPath(),
                     DecksGetCurrentDeckName(cards, deck_options), kSamples[page][i]);
            m_samples[page][i].LoadFromFileUsingExt(path, 1, 2, ETFE_TGA, 0);
        }
    }
}

void DeckGenCC::LoadElementPicture()
{
    // Unloading comes first so that every early return leaves no picture, and ShowPreviewPictures
    // then detaches the old one. That is the result for page 0 and for aces whose type is 0 or
    // less.
    m_element.Unload();
    Cards *cards = DecksCards(m_game);
    const int page = GetCurrentPage();
    if (!cards || page < 1 || (page == 5 && cards->DecksGetDgSettings()->aces_type <= 0))
        return;
    const char *file = cards->GenerateLoadElementTexture(kPageElements[page], &m_element, 0);
    if (file && *file && m_ElemName)
    {
        const char *slash = strrchr(file, '/');
        const char *back = strrchr(file, '\\');
        // The path may mix both separators, so the later one wins: for "decks/own\ace.png" the
        // backslash comes last and the name shown is "ace.png".
        if (back && (!slash || back > slash))
            slash = back;
        m_ElemName->SetText(slash ? slash + 1 : file);
    }
}

void DeckGenCC::ShowPreviewPictures()
{
    if (!m_Pic)
        return;
    if (m_element.IsOk())
        m_Pic->PictureAttachTextureToButton(&m_element, 0);
    else
        m_Pic->PictureDetach();
    // Pages use different sets of sample controls, so all three sets are emptied before the
    // current page's are filled. Otherwise the cards of the previous page would stay visible
    // beside the new ones.
    for (MWinButton *b : m_CardPic)
        if (b)
            b->PictureDetach();
    for (MWinButton *b : m_CardBigPic)
        if (b)
            b->PictureDetach();
    for (MWinButton *b : m_CardBiggestPic)
        if (b)
            b->PictureDetach();
    const int page = GetCurrentPage();
    for (int i = 0; i < kSampleCounts[page]; i++)
    {
        MWinButton *target = kSampleControls[page] == 0   ? m_CardPic[i]
                             : kSampleControls[page] == 1 ? m_CardBigPic[i]
                                                          : m_CardBiggestPic[i];
        if (target && m_samples[page][i].IsOk())
            target->PictureAttachTextureToButton(&m_samples[page][i], 0);
    }
}

void DeckGenCC::SetPageShown(int kind, bool shown)
{
    DeckGenPageCC *p = m_pages[kind];
    for (int i = 0; i < p->GetNumControls(); i++)
        OptionsShowIf(p->GetControl(i), shown);
}

// Brings visibility and enabled state in line with the page and the settings. It first shows or
// hides whole page groups and then hides single controls within the visible group, so the group
// pass must stay first or it would undo the finer choices.
void DeckGenCC::UpdateControls()
{
    Cards *cards = DecksCards(m_game);
    if (!m_collection || !m_MainWin || !cards)
        return;
    const int page = GetCurrentPage();
    const _CardsMcgSettings *mcg = cards->DecksGetMcgSettings();
    const _CardsDgSettings *dg = cards->DecksGetDgSettings();
    const bool own_picture = page >= 2 && PageTypeValue(page) != 0;
    OptionsShowIf(m_ElemName, own_picture);
    OptionsShowIf(m_EditElem, own_picture);
    for (int kind = 0; kind < DECKGEN_NUM_PAGE_KINDS; kind++)
        SetPageShown(kind, DeckGenPageKindOfPage(page) == kind);
    // Kings, queens and jacks share one group, which the loop above has just shown complete. Here
    // it is cut down to the controls of one page: on page 7 only the queens' remain, and their
    // built-in list only when queens_type is 0.
    if (DeckGenPageKindOfPage(page) == DECKGEN_PAGE_COURTS)
    {
        OptionsShowIf(FindPageControl("SysKings"), page == 6 && dg->kings_type == 0);
        OptionsShowIf(FindPageControl("KingsText"), page == 6);
        OptionsShowIf(FindPageControl("Kings"), page == 6);
        OptionsShowIf(FindPageControl("SysQueens"), page == 7 && dg->queens_type == 0);
        OptionsShowIf(FindPageControl("QueensText"), page == 7);
        OptionsShowIf(FindPageControl("Queens"), page == 7);
        OptionsShowIf(FindPageControl("SysJacks"), page == 8 && dg->jacks_type == 0);
        OptionsShowIf(FindPageControl("JacksText"), page == 8);
        OptionsShowIf(FindPageControl("Jacks"), page == 8);
    }
    if (page == 2)
        OptionsShowIf(FindPageControl("SysBase"), dg->base_type == 0);
    if (page == 3)
        OptionsShowIf(FindPageControl("SysSuits"), dg->suits_type == 0);
    if (page == 4)
        OptionsShowIf(FindPageControl("SysRanks"), dg->ranks_type == 0);
    if (page == 5)
        OptionsShowIf(FindPageControl("SysAces"), dg->aces_type == 0);
    for (const char *id : {"MainPipW", "MainPipH", "MainPipsW", "MainPipsH", "MainPipsX", "MainPipsY"})
        OptionsEnableIf(FindPageControl(id), mcg->main_pips_on != 0);
    for (const char *id : {"SidePipsX", "SidePipsY", "SidePipsW", "SidePipsH"})
        OptionsEnableIf(FindPageControl(id), mcg->side_pips_on != 0);
    OptionsShowIf(FindPageControl("Shape"), false);
    OptionsEnableIf(FindPageControl("HeartsCol"), mcg->suits_no_colours == 0);
    OptionsEnableIf(FindPageControl("SpadesCol"), mcg->suits_no_colours == 0);
    // Diamonds and clubs have colours of their own only in a four-colour deck. Otherwise just the
    // hearts and spades colours can be changed.
    const bool four = cards->DecksGetUseFourColours();
    OptionsEnableIf(FindPageControl("DiamondsCol"), mcg->suits_no_colours == 0 && four);
    OptionsEnableIf(FindPageControl("ClubsCol"), mcg->suits_no_colours == 0 && four);
    OptionsShowIf(FindPageControl("DiamondsLock"), false);
    OptionsShowIf(FindPageControl("ClubsLock"), false);
    for (const char *id : {"RankX", "RankY", "RankW", "RankH"})
        OptionsEnableIf(FindPageControl(id), mcg->ranks_on != 0);
    OptionsEnableIf(FindPageControl("AcesCenterPipText"), dg->aces_type > 0);
    OptionsEnableIf(FindPageControl("AcesCenterPip"), dg->aces_type > 0);
    cards->DecksApplyAcesSettings();
}

// Watches the current element's own picture file. With reset it only stores the file's time and
// returns false; without it, it returns true once for each change found. Callers reset after the
// page or type changes, because the stored time would otherwise belong to another file.
bool DeckGenCC::CheckElementFileChanged(bool reset)
{
    Cards *cards = DecksCards(m_game);
    const int page = GetCurrentPage();
    if (!cards || page < 2 || PageTypeValue(page) == 0)
        return false;
    const char *file = cards->GenerateLoadElementTexture(kPageElements[page], nullptr, 1);
    if (!file || !*file)
        return false;
    const unsigned time = EngFileGetLastModifiedTime(file);
    if (reset)
    {
        m_element_file_time = time;
        return false;
    }
    // Any difference counts, not only a later time, so putting back an older copy of the picture
    // is noticed too.
    if (time != m_element_file_time)
    {
        m_element_file_time = time;
        return true;
    }
    return false;
}

// Regenerates just the sample cards of the current page, which is quick enough to follow each
// setting. The rest of the deck is then out of date, which m_deck_changed records for the next
// page switch and for leaving the screen.
void DeckGenCC::GeneratePreviewCards()
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (!cards || !deck_options)
        return;
    // The element paths and the output path must match the current deck before any card is
    // generated, since the generation and the loading after it work with them.
    DecksSetupElementPathsForCurrentDeck(cards, deck_options, 0);
    cards->DecksUpdateGeneratedPathForDeck(DecksGetCurrentDeckNum(deck_options));
    const int page = GetCurrentPage();
    int suits[DECKGEN_MAX_SAMPLES], ranks[DECKGEN_MAX_SAMPLES], count = 0;
    for (int i = 0; i < kSampleCounts[page]; i++)
        if (DeckGenParseCardName(kSamples[page][i], &suits[count], &ranks[count]))
            count++;
    int made = 0;
    // When no samples could be made, the deck is rebuilt as a whole instead. ResetGeneratedDeck
    // does not come back to this method, so the fallback cannot loop. The element textures are
    // freed on both ways out.
    if (cards->GenerateSomeCards(suits, ranks, count, &made) == 0)
    {
        cards->GenerateFreeElementTextures();
        ResetGeneratedDeck();
        return;
    }
    m_samples_generated += made;
    cards->GenerateFreeElementTextures();
    LoadCardGraphics(false);
    m_deck_changed = true;
    DebugNote("Deck designer: samples of page %d made", page);
}

// Saves the settings, deletes the generated files, and then releases and creates the graphics
// again. The deletion has to come before CreateCardGraphics, which generates only when the loader
// reports that cards are needed.
void DeckGenCC::ResetGeneratedDeck()
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (!cards || !deck_options)
        return;
    DeckGenSaveSettings(cards, deck_options);
    DeckGenDeleteGeneratedFiles(cards);
    ReleaseCardGraphics();
    CreateCardGraphics();
    UpdateControls();
    ShowPreviewPictures();
}

// Deletes the cards generated with the old settings and, when now is true, builds the deck again
// at once. With now false the changed mark stays set, so a later call can still do the building.
// Nothing happens if no sample was regenerated.
void DeckGenCC::RegenerateDeckIfChanged(bool now)
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    CardsHost *host = DecksHost(m_game);
    if (!m_deck_changed || !cards || !deck_options || !host)
        return;
    if (m_mwin)
        m_mwin->PopupRenderWaitMessage(nullptr, DecksText("DeckGen_GenDeckMessage"));
    const int deck = DecksGetCurrentDeckNum(deck_options);
    for (int pass = 0; pass < 2; pass++)
    {
        // The two-colour and four-colour versions have separate files, and both are out of date.
        // The flag flips here and once more after the loop: starting with four colours it goes on,
        // off, on. The flip comes before any continue, so a folder that cannot be read does not
        // upset the balance.
        if (pass == 1)
            cards->DecksSetUseFourColours(!cards->DecksGetUseFourColours());
        if (!cards->DecksUpdateGeneratedPathForDeck(deck))
            continue;
        const char *folder = cards->GenerateGetGeneratedCardsPath();
        DirList list;
        if (!folder || !*folder || !list.OpenDir(folder, nullptr, nullptr) || !list.PrepareToGetFilenamesInDir())
            continue;
        for (const char *name = list.GetNextFilenameInDir(); name && *name; name = list.GetNextFilenameInDir())
        {
            const size_t n = strlen(name);
            // Only names ending in exactly ".tga" with something before it are deleted: "4s.tga"
            // goes, while ".tga" alone, "4S.TGA" and files of other types stay.
            if (n <= 4 || strcmp(name + n - 4, ".tga"))
                continue;
            const char *path = list.GetFilenameWithPath(name);
            if (path && *path && EngFileExists(path, 0))
                EngFileDelete(path, 1);
        }
        list.CleanupAfterGettingFilenamesInDir();
        list.CloseDir();
    }
    // Puts the player's colour mode back and points the path at it again, since the second pass
    // left both on the other version and the generation below uses them.
    cards->DecksSetUseFourColours(!cards->DecksGetUseFourColours());
    cards->DecksUpdateGeneratedPathForDeck(deck);
    if (!now)
        return;
    cards->GenerateForceRegeneration();
    if (LoadCards *loader = DecksLoader(m_game))
        loader->GenerateDeckIfNeeded(0, 0, 1);
    DecksCheckIfDeckChanged(host, 0, 0);
    m_deck_changed = false;
}

// An open file chooser is served on every tick, but the picture file is examined only about once a
// second. When the player saves the picture in the external editor, the element picture and the
// samples are refreshed here.
void DeckGenCC::TickCB()
{
    if (!m_game)
        return;
    double next = m_next_file_check;
    if (m_chooser.IsRunning())
        m_chooser.Tick();
    if (!EngMiscCheckIntervalElapsed(&next, 1.0))
        return;
    m_next_file_check = next;
    if (CheckElementFileChanged(false))
    {
        LoadElementPicture();
        GeneratePreviewCards();
        ShowPreviewPictures();
    }
}

// Tells the caller when TickCB is next needed: shortly while the file chooser is open, otherwise
// at the next file check. A negative result without a game means there is nothing to wait for.
double DeckGenCC::NextPollTime(double now)
{
    if (!m_game)
        return -1;
    if (m_chooser.IsRunning())
        return now + POLL_SECONDS;
    return m_next_file_check;
}

// Handles the frame's own controls first and passes the rest to the page tables. True means the
// button was dealt with here.
bool DeckGenCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!button)
        return false;
    if (button == m_EditSet)
    {
        // After a change only the samples of the page then open were made again, so the files for
        // the page now chosen may still show the old settings. If nothing has changed, the
        // existing files are simply loaded.
        if (m_deck_changed)
            GeneratePreviewCards();
        LoadCardGraphics(false);
        LoadElementPicture();
        UpdateControls();
        ShowPreviewPictures();
        CheckElementFileChanged(true);
        return true;
    }
    if (button == m_TexQual)
    {
        if (LoadCards *loader = DecksLoader(m_game))
            loader->SetGenerateTextureSize(0);
        GeneratePreviewCards();
        return true;
    }
    if (button == m_Fade)
    {
        // While the slider is being dragged nothing is generated, as that would happen at every
        // movement. A call without info counts as a finished change.
        if (!info || !info->scroll_dragging)
            GeneratePreviewCards();
        return true;
    }
    if (button == m_EditElem)
    {
        EditElemCB();
        return true;
    }
    if (m_MainWin && m_MainWin->IsExtraButton(button))
    {
        SelectPhotoEditor();
        return true;
    }
    if (m_MainWin && m_MainWin->IsHideButton(button))
    {
        Done();
        return true;
    }
    return HandlePageControl(button, info);
}

// Finds the row that owns the button and runs the handler it names, so a new page control needs a
// table row and not another test here. A button without a row, or with no handler, is reported as
// not handled. The numbers 6, 7 and 8 are the pages of kings, queens and jacks.
bool DeckGenCC::HandlePageControl(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    const _DeckGenPageControl *entry = nullptr;
    for (DeckGenPageCC *p : m_pages)
        if ((entry = p->EntryOf(button)) != nullptr)
            break;
    if (!entry)
        return false;
    switch (entry->handler)
    {
    case DECKGEN_ON_NONE: return false;
    case DECKGEN_ON_SHOW_OPTION: OnShowOptionChanged(); break;
    case DECKGEN_ON_SLIDER: OnSliderChanged(info); break;
    case DECKGEN_ON_VALUE: OnValueChanged(info); break;
    // Passing null skips the drag test in OnValueChanged, so these controls regenerate on every
    // callback.
    case DECKGEN_ON_VALUE_NO_INFO: OnValueChanged(nullptr); break;
    case DECKGEN_ON_ELEMENT_TYPE: OnElementTypeChanged(); break;
    case DECKGEN_ON_DEFAULT_ELEMENT: OnDefaultElementChosen(); break;
    case DECKGEN_ON_BASE_COLOUR: OnBaseColourChanged(button, info); break;
    case DECKGEN_ON_USE_BASE_COLOUR: OnUseBaseColourChanged(); break;
    case DECKGEN_ON_SUIT_COLOUR: OnSuitColourChanged(button, info); break;
    case DECKGEN_ON_COLOUR_LOCK: OnColourLockChanged(); break;
    case DECKGEN_ON_KINGS_TYPE: OnCourtTypeChanged(6); break;
    case DECKGEN_ON_QUEENS_TYPE: OnCourtTypeChanged(7); break;
    case DECKGEN_ON_JACKS_TYPE: OnCourtTypeChanged(8); break;
    case DECKGEN_ON_DEFAULT_KINGS: OnDefaultCourtChosen(6); break;
    case DECKGEN_ON_DEFAULT_QUEENS: OnDefaultCourtChosen(7); break;
    case DECKGEN_ON_DEFAULT_JACKS: OnDefaultCourtChosen(8); break;
    }
    return true;
}

// --- Page handlers ---

void DeckGenCC::OnSliderChanged(_MWinButtonCallbackInfo *info)
{
    OnValueChanged(info);
}

void DeckGenCC::OnValueChanged(_MWinButtonCallbackInfo *info)
{
    // A scrollbar still held regenerates only when it is let go.
    if (info && info->scroll_dragging)
        return;
    GeneratePreviewCards();
}

void DeckGenCC::OnSuitColourChanged(MWinButton *, _MWinButtonCallbackInfo *info)
{
    // Colour controls report a drag in a field of their own. Copying it into the field that
    // OnValueChanged tests lets one rule serve both kinds; note that the caller's info is altered.
    if (info)
        info->scroll_dragging = info->colour_dragging;
    OnValueChanged(info);
}

void DeckGenCC::OnBaseColourChanged(MWinButton *, _MWinButtonCallbackInfo *info)
{
    // Unlike the suit colours, a call without info does nothing here.
    if (info && !info->colour_dragging)
        GeneratePreviewCards();
}

void DeckGenCC::OnUseBaseColourChanged()
{
    Cards *cards = DecksCards(m_game);
    if (cards)
        OptionsEnableIf(FindPageControl("BaseCol"), cards->DecksGetMcgSettings()->use_base_col != 0);
    GeneratePreviewCards();
}

void DeckGenCC::OnShowOptionChanged()
{
    GeneratePreviewCards();
    UpdateControls();
}

void DeckGenCC::OnColourLockChanged()
{
    GeneratePreviewCards();
    UpdateControls();
}

// Generating comes first because it sets up the element paths that loading the picture relies on.
// The file time is taken last, once those paths describe the newly chosen type.
void DeckGenCC::OnElementTypeChanged()
{
    GeneratePreviewCards();
    LoadElementPicture();
    UpdateControls();
    ShowPreviewPictures();
    CheckElementFileChanged(true);
}

// The built-in lists are visible only on the shape page or where the type is 0.
// CheckElementFileChanged leaves the stored time alone in both cases, so calling it before the
// generation makes no difference here.
void DeckGenCC::OnDefaultElementChosen()
{
    CheckElementFileChanged(true);
    GeneratePreviewCards();
    LoadElementPicture();
    UpdateControls();
    ShowPreviewPictures();
}

// The three courts always share one type. The value of the page that was changed is copied to the
// others: choosing 2 for the queens on page 7 makes kings and jacks 2 as well. The choices are
// then set without a callback, which would lead straight back here.
void DeckGenCC::OnCourtTypeChanged(int from_page)
{
    Cards *cards = DecksCards(m_game);
    if (!cards)
        return;
    _CardsDgSettings *dg = cards->DecksGetDgSettings();
    const int value = from_page == 6 ? dg->kings_type : from_page == 7 ? dg->queens_type : dg->jacks_type;
    dg->kings_type = dg->queens_type = dg->jacks_type = value;
    for (const char *id : {"Kings", "Queens", "Jacks"})
        if (MWinButton *b = FindPageControl(id))
            if (MWinChoice *c = MWinChoice::From(b))
                c->ChoiceSetSelNoCB(value);
    OnElementTypeChanged();
}

// Copies one court's built-in choice to the other two. The same index fits all three because their
// panels are filled from the same list; each panel then rereads its variable to show the new
// selection.
void DeckGenCC::OnDefaultCourtChosen(int from_page)
{
    Cards *cards = DecksCards(m_game);
    if (!cards)
        return;
    _CardsDgSettings *dg = cards->DecksGetDgSettings();
    const int value = from_page == 6 ? dg->kings_choice : from_page == 7 ? dg->queens_choice : dg->jacks_choice;
    dg->kings_choice = dg->queens_choice = dg->jacks_choice = value;
    for (const char *id : {"SysKings", "SysQueens", "SysJacks"})
        if (MWinButton *b = FindPageControl(id))
            if (MWinPanel *p = MWinPanel::From(b))
                p->PanelUpdateFromVariable(0);
    OnDefaultElementChosen();
}

// --- The picture editor ---

void DeckGenCC::EditElemCB()
{
    _ResolutionSettings *settings = DecksResolution(m_game);
    _DeckGenOptions *gen_options = DecksGenOptions(m_game);
    if (!gen_options || !m_mwin)
        return;
    // An external editor needs the game in a window, so full screen leads to a question first.
    // Agreeing only switches the mode; the player has to press Edit again to start the editor.
    if (settings && !settings->windowed)
    {
        m_mwin->PopupYesNo(nullptr, DecksText("DeckGen_SwitchToWindowedMode"),
                           [](MWin *, char result, void *context) {
                               static_cast<DeckGenCC *>(context)->SwitchToWindowedModeCB(result == 1);
                           },
                           this);
        return;
    }
    if (!gen_options->text1[0] || !EngFileExists(gen_options->text1, 0))
    {
        m_mwin->PopupMessage(DecksText("DeckGen_ConfigMessage"));
        return;
    }
    if (!hint_shown_this_run)
    {
        // The mark is set before the message opens, and this call ends there. The message's
        // callback carries on with the editor whatever its result, and later presses skip the
        // hint.
        hint_shown_this_run = true;
        char text[1024];
        snprintf(text, sizeof(text), "%s\n\n%s", DecksText("DeckGen_FileOpenedExternally"),
                 DecksText("DeckGen_ChangeToPngFiles"));
        m_mwin->PopupMessage(nullptr, text,
                             [](MWin *, char, void *context) { static_cast<DeckGenCC *>(context)->EditElemAfterPopupCB(); },
                             this);
        return;
    }
    EditElemAfterPopupCB();
}

// May run long after the press on Edit, once a message has been closed, so the cards, the options
// and the page are all looked up and checked again.
void DeckGenCC::EditElemAfterPopupCB()
{
    Cards *cards = DecksCards(m_game);
    _DeckGenOptions *gen_options = DecksGenOptions(m_game);
    const int page = GetCurrentPage();
    if (!cards || !gen_options || page < 1)
        return;
    const char *file = cards->GenerateLoadElementTexture(kPageElements[page], nullptr, 1);
    if (!file || !*file)
        return;
    // Takes a copy because the path belongs to Cards, and the next line calls Cards again before
    // the path is used.
    const std::string picture = file;
    const char *folder = cards->DecksGetUserDecksDirectory(nullptr, 0, 0);
    // The picture's path is one argument of the editor; no shell reads it.
    if (!m_start_editor || !m_start_editor(gen_options->text1, picture.c_str(), folder))
    {
        DebugError(ENG_FUNC, "Could not start the picture editor <%s>", gen_options->text1);
        if (m_mwin)
            m_mwin->PopupMessage(DecksText("DeckGen_EditorNotStarted"));
    }
}

void DeckGenCC::SwitchToWindowedModeCB(bool yes)
{
    _ResolutionSettings *settings = DecksResolution(m_game);
    // The mode is tested again because it can have changed while the question was open; toggling
    // then would lead back to full screen.
    if (!yes || !eng_main_window || !settings || settings->windowed)
        return;
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (cards && deck_options)
        DeckGenSaveSettings(cards, deck_options);
    eng_main_window->ToggleFullscreenMode();
}

void DeckGenCC::SelectPhotoEditor()
{
    _DeckGenOptions *gen_options = DecksGenOptions(m_game);
    if (!gen_options)
        return;
    EngMiscGetApplicationsDirectory(gen_options->text2, 512);
    // The chooser runs in the state from before the designer. PhotoEditorChosenCB notes that state
    // anew and enters the designer again, so the two methods must be changed together or the saved
    // state is lost.
    RestoreGameState();
    m_chooser.StartGetFile(m_mwin, DecksText("DeckGen_SelectPhotoEditor"), gen_options->text2, 1, 0,
                           DeckGenPhotoEditorChosenCB, this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
}

void DeckGenCC::PhotoEditorChosenCB(GetFile *chooser, bool confirmed)
{
    // Done before looking at the result, so that cancelling returns to the designer state just as
    // choosing does.
    m_saved_game_state = (signed char)m_game.Get<PlayersHost>()->GetGameState();
    m_game.Get<DeckScreensHost>()->SetGameState(GAME_STATE_DECK_DESIGNER);
    _DeckGenOptions *gen_options = DecksGenOptions(m_game);
    if (!confirmed || !gen_options)
    {
        m_chooser.EndGetFile();
        return;
    }
    // Folder and program path are stored only if they fit in 512 bytes with their terminator. A
    // longer one is ignored and the earlier value stays, since a shortened path would name
    // something else.
    if (chooser && chooser->GetCurrentDir() && strlen(chooser->GetCurrentDir()) < 512)
        EngSafeStrcpy(gen_options->text2, chooser->GetCurrentDir(), 512);
    const char *file = m_chooser.GetFilename();
    if (file && *file && strlen(file) < 512)
        EngSafeStrcpy(gen_options->text1, file, 512);
    m_chooser.EndGetFile();
    UpdateControls();
}

// Leaves the designer: saves the settings, unloads the samples, rebuilds the deck if it was
// changed, and only then gives up the state. The samples are unloaded before their files are
// deleted and written again.
void DeckGenCC::Done()
{
    Cards *cards = DecksCards(m_game);
    _DeckOptionsOld *deck_options = DecksDeckOptions(m_game);
    if (cards && deck_options)
        DeckGenSaveSettings(cards, deck_options);
    ReleaseCardGraphics();
    RegenerateDeckIfChanged(true);
    // Must be read before RestoreGameState, which resets the saved state to -1 and would make
    // every exit look like one to the menus.
    const bool from_game = m_saved_game_state == 3 || m_saved_game_state == 4;
    RestoreGameState();
    // Entered from a game, play resumes; entered from the menus, the previous screen comes back.
    if (from_game && m_game)
        m_game.Get<PlayersHost>()->LeaveScreen();
    else if (m_screens)
        m_screens->GoBack();
}

// Covers the frame table only; the ids of the sample cards come from DeckGenGetSampleControlId.
const char *DeckGenCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kFrameControls, i);
}
