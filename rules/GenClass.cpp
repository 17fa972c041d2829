// The rules engine's state: construction, per-game set-up, copies and release of game states,
// the limit check, the standard layout measures, place labels and the rank helpers.

#include "rules/GenClass.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClassKivCards.h"

// --- Construction ---

GenClass::GenClass(GenServices *game_p)
{
    DebugExitIfFalse(game_p != nullptr, ENG_FUNC, "No game_p.");
    game = game_p;
    mwin = game_p ? game_p->GetMWin() : nullptr;
    DebugExitIfFalse(mwin != nullptr, ENG_FUNC, "No mwin_p.");
    cards = game_p ? game_p->GetCards() : nullptr;
    currentGameNum = -1;
    numCurrentGames = 0;
    // The table must hold -1 before ResetAll below, which looks up the starting game in it.
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        gameNumByCode[i] = -1;
    // Cleared before ResetAll too, because ResetAll frees this block whenever the pointer is not
    // null.
    compactState = nullptr;
    compactStateSize = 0;
    // The piles of every state are bound to the card set here, so cards has to be set by now.
    GenFirstTimeInit(&gen);
    GenFirstTimeInit(&trialGen);
    GenFirstTimeInit(&layoutGen);
    GenFirstTimeInit(&savedGen);
    GenFirstTimeInit(&screenGen);
    dealSetupCB = preDealCB = postDealCB = selectionCB = autoplayCB = nullptr;
    customRuleCB = dropCB = nullptr;
    pickupAndDropCustomRuleCB = nullptr;
    confirmDropSelectionCB = nullptr;
    scratchSelection.group.Create(cards, "Sel");
    memset(&scratchSelection.block, 0, sizeof(scratchSelection.block));
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
        extraTableauGroups[i].Create(cards, nullptr);
    for (int i = 0; i < GEN_MAX_RESERVES; i++)
        extraReserveGroups[i].Create(cards, nullptr);
    boardWidth = 75;
    boardHeight = 60;
    cameraDepth = -23.5f;
    // The standard measures are taken from these halves, 37.5 and 30 for this board, with the
    // table's centre at 0.
    boardHalfWidth = boardWidth * 0.5f;
    boardHalfHeight = boardHeight * 0.5f;
    // Comes last, since it reads or frees members that the lines above have to set first.
    ResetAll();
}

GenClass::~GenClass()
{
    FreeAll();
}

// Puts the layout measures, pointer, selection and undo members back to their starting values. It
// does not itself empty the game states or clear the rule callbacks; ResetGenState does that for
// the live and trial states.
void GenClass::ResetAll()
{
    // Listed by address so that one loop can clear them all. A measure added to
    // SetupStdLayoutMeasures needs an entry here as well, or it keeps its old value through a
    // reset.
    float *measures[] = {&stdGapX,       &stdGapXWide,    &stdGapXWider, &stdFanGapY,    &stdGapYSmall,
                         &stdGapYTiny,   &stdLiftZ,       &stdLeftX,     &stdLeftX2,     &stdLeftMidX,
                         &stdRightX,     &stdRightX2,     &stdRightMidX, &stdTopY,       &stdTopY2,
                         &stdTopMidY,    &stdBottomY,     &stdBottomY2,  &stdBottomMidY, &stdTopY2Copy,
                         &stdTopY2Low,   &stdTopYCopy,    &stdTopYLow,   &stdCentreY,    &stdCentreYLow,
                         &stdSpreadTiny, &stdSpreadSmall, &stdSpread,    &stdFanStep,    &stdFanStep2,
                         &stdFanStep3};
    for (float *m : measures)
        *m = 0;
    layoutGaps[0] = layoutGaps[1] = layoutGaps[2] = 0;
    pointerTableX = pointerTableY = pointerTableZ = 0;
    stockClickX = stockClickY = stockClickZ = 0;
    // During construction this yields -1, because the table has just been filled with -1. Init
    // replaces a number outside the list with 0.
    currentGameNum = gameNumByCode[GEN_CODE_KLON];
    currentPlace = currentCardIndex = -1;
    quickMoveActive = 0;
    pickableCount = 0;
    pickableUnderPointer = -1;
    dropTargetCount = 0;
    chosenDropTarget = -1;
    chosenTargetEmpty = 0;
    pointerX = pointerY = 0;
    simulatedClick = 0;
    noGameOverScreen = 0;
    autoplayEnabled = 1;
    dealFinished = clickHandled = useStoredPointer = gameOverPending = 0;
    lastPointerX = lastPointerY = -1000;
    pressMoved = 0;
    pressX = pressY = 0;
    pressTime = 0;
    // The text and the cached number below are reset as a pair, both to -1, which is no possible
    // count of cards.
    EngSafeStrcpy(stockCountText, "-1", sizeof(stockCountText));
    cachedStockCount = -1;
    memset(placeLabels, 0, sizeof(placeLabels));
    placeLabelToggle = 0;
    grabOffsetX = grabOffsetY = 0;
    ResetGamesList();
    ReloadGameLayout();
    queuedClickCount = 0;
    savedGamePath[0] = 0;
    if (compactState)
    {
        EngFree(compactState, 0, ENG_FUNC);
        compactState = nullptr;
    }
    // The size goes to 0 even when there was no block, so that pointer and size agree.
    compactStateSize = 0;
    undoCount = 0;
    undoIndex = -1;
    undoFlag = 0;
}

// --- Per-game set-up ---

void GenClass::Init(char callInitFunc)
{
    // Without a games list there is nothing to index, so the state is only emptied and game 0
    // noted. This return has to come before every use of currentGames.
    if (numCurrentGames <= 0)
    {
        DebugError(ENG_FUNC, "Games not setup");
        currentGameNum = 0;
        ResetGenState();
        return;
    }
    // Looking up a game's code must lead back to that game's own index. A duplicate code, for
    // instance, would find only one of its two games. A mismatch is reported, but the set-up goes
    // on.
    for (int i = 0; i < numCurrentGames; i++)
    {
        const int found = GamesGetGameNumFromNameCode(currentGames[i].code, 0);
        if (found != i)
            DebugError(ENG_FUNC, "Integrity check failed <%s> <%s> %d %d", currentGames[i].filename,
                       currentGames[i].code, i, found);
    }
    // From here on the number is used as an index into currentGames, so a bad one falls back to
    // the first game.
    if (currentGameNum < 0 || currentGameNum >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid cur game num %d [%d]", currentGameNum, numCurrentGames);
        currentGameNum = 0;
    }
    ResetGenState();
    GenKivSetFoundationBaseRank(this, 0);
    GenKivSetDeckCardSpace(this, 0);
    SetupDimensions(1.0f);
    ResetSelectionState();
    // Empties the state a second time, after the dimension and selection calls, so that the game's
    // init function starts with no piles, zeroed variables and no callbacks.
    ResetGenState();
    SetCurrentGame(currentGameNum);
    // Without callInitFunc the live state stays empty: the caller gets dimensions and a selected
    // game, but no piles laid out.
    if (!callInitFunc)
        return;
    GenInitFunc init = currentGames[currentGameNum].initFunc;
    if (!init)
    {
        DebugError(ENG_FUNC, "No init func for game %d", currentGameNum);
        return;
    }
    (this->*init)();
}

// One scale is used for both directions. The measures are computed afterwards because they read
// the card and board sizes as they stand at that moment.
void GenClass::SetupDimensions(float scale)
{
    GenKivSetupDimensions(this, scale, scale);
    SetupStdLayoutMeasures();
}

// Derives every standard position and gap from the card size and the half board size. Positions
// are card centres, with x growing to the right and y towards the top. Nothing here follows later
// changes by itself, so the method must run again whenever a size changes.
void GenClass::SetupStdLayoutMeasures()
{
    SetupLayoutGaps();
    // Without a card set all card sizes count as 0, and the measures shrink to bare board margins.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float t = cards ? cards->GetCardThickness() : 0;
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float bw = boardHalfWidth, bh = boardHalfHeight;
    // The gaps follow the card's width: a card 10 wide gives 2, then 2.6 and 3.2 for the wider
    // ones.
    stdGapX = w / 5;
    stdGapXWide = stdGapX * 1.3f;
    stdGapXWider = stdGapX * 1.6f;
    stdFanGapY = h / 2.9f;
    stdGapYSmall = h / 12;
    stdGapYTiny = h / 20;
    stdLiftZ = -6 * t;
    // Leaves 2.5 between the card's edge and the board's edge. With half width 37.5 and a card 10
    // wide the centre is 2.5 - 37.5 + 5 = -30, so the card's left edge lies at -35.
    stdLeftX = 2.5f - bw + hw;
    stdLeftX2 = 3.5f - bw + hw;
    stdLeftMidX = (stdLeftX + stdLeftX2) * 0.5f;
    // The right side is the left side mirrored about x = 0, so -30 becomes 30; a changed left
    // margin changes both sides.
    stdRightX = -stdLeftX;
    stdRightX2 = -stdLeftX2;
    stdRightMidX = -stdLeftMidX;
    // With half height 30 and a card 14 high the top centres are 30 - 2 - 7 = 21 and 30 - 3 - 7 =
    // 20, and the middle one is 20.5. The bottom ones are the same values negated.
    stdTopY = bh - 2 - hh;
    stdTopY2 = bh - 3 - hh;
    stdTopMidY = (stdTopY + stdTopY2) * 0.5f;
    stdBottomY = 2 - bh + hh;
    stdBottomY2 = 3 - bh + hh;
    stdBottomMidY = (stdBottomY + stdBottomY2) * 0.5f;
    stdTopY2Copy = stdTopY2;
    // One and a quarter card heights further down: 20 - 17.5 = 2.5 for a card 14 high.
    stdTopY2Low = stdTopY2 - 1.25f * h;
    stdTopYCopy = stdTopY;
    stdTopYLow = stdTopY - 1.25f * h;
    stdCentreY = (stdTopY + stdBottomY) * 0.5f;
    // Lowers the centre by the distance from the board's top edge to the second top row. In the
    // same example that is 0 - (30 - 20) = -10.
    stdCentreYLow = stdCentreY - (bh - stdTopY2);
    stdSpreadTiny = w * 0.015f;
    stdSpreadSmall = w * 0.03f;
    stdSpread = w * 0.06f;
    // Steps between overlapping cards, as parts of the card's height: 2.1 for a card 14 high, then
    // about two thirds and one third of that.
    stdFanStep = h * 0.15f;
    stdFanStep2 = stdFanStep * 0.66f;
    stdFanStep3 = stdFanStep * 0.33f;
}

// Completes a game's set-up once its piles and variables are filled in: it marks the state as set
// up and passes the variables' empty-space switches on to the piles. It relies on the pile counts
// being final.
void GenClass::FinishGameSetup()
{
    gen.inited = 1;
    const _GenVars &v = gen.vars;
    // The switch only turns drawing on; a pile that already draws its space is not turned off when
    // the switch is 0. The second bound keeps a count that is too large inside the array.
    if (v.foundationSpaces)
        for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
            gen.foundations[i].draw_empty_space = 1;
    if (v.tableauSpaces)
        for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
            gen.tableaus[i].draw_empty_space = 1;
    if (v.reserveSpaces)
        for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
            gen.reserves[i].draw_empty_space = 1;
    SetupLights();
    GenKivSetTableauAndFanSpaceRanks(this, -1);
}

// Stores the rank where IsRankOneLower and IsRankOneHigher read it and hands the same rank to the
// foundations, so the two cannot differ. The rank tests take 0 as 1, the ace.
void GenClass::SetBaseRank(int rank)
{
    gen.vars.baseRank = rank;
    GenKivSetFoundationBaseRank(this, rank);
}

// Gives the gap to every tableau slot, so one that comes into use later has it already. Only the
// tableaus in use have their cards realigned now.
void GenClass::SetTableauGap(float gap)
{
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
    {
        CardGroup *g = &gen.tableaus[i];
        g->face_up_gap = gap;
        // The default is changed together with the current gap, so that both hold the new value.
        g->default_face_up_gap = gap;
        if (i < gen.vars.numTableaus)
            g->RefreshAlignment(0, 1, 0, gap, 0, g->face_down_gap, 1);
    }
}

// --- Game states ---

_Gen *GenClass::GenMalloc()
{
    void *block = EngMalloc(sizeof(_Gen), "GenClass::GenMalloc", 1);
    if (!block)
        return nullptr;
    // EngMalloc returns raw memory. The piles are objects, so they must be constructed in it
    // before GenFirstTimeInit calls anything on them.
    _Gen *g = new (block) _Gen();
    GenFirstTimeInit(g);
    return g;
}

// Counterpart of GenMalloc: the destructor is called by hand and the memory goes back through
// EngFree. Plain delete must not be used on such a state. Null is allowed.
void GenClass::GenFree(_Gen *g)
{
    if (!g)
        return;
    g->~_Gen();
    EngFree(g, 1, "GenClass::GenMalloc");
}

// Prepares a newly constructed state: names its piles, binds them to the engine's card set and
// zeroes the rest. For emptying a state that has been in use, the engine calls
// GenFreeGenInternals.
void GenClass::GenFirstTimeInit(_Gen *g)
{
    if (!g)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    g->inited = 0;
    g->gameOver = 0;
    memset(&g->vars, 0, sizeof(g->vars));
    g->deck.Create(cards, "Deck");
    g->waste.Create(cards, "Waste");
    for (CardGroup &r : g->reserves)
        r.Create(cards, "Res");
    for (CardGroup &f : g->foundations)
        f.Create(cards, "Fnd");
    for (CardGroup &t : g->tableaus)
        t.Create(cards, "Tab");
    for (CardGroup &f : g->fans)
        f.Create(cards, "Fan");
    for (CardGroup &c : g->cells)
        c.Create(cards, "Cell");
    memset(g->deal.place, 0, sizeof(g->deal.place));
    g->deal.style = 0;
    g->deal.firstToFoundation = 0;
    g->deal.timeFactor = 0;
    g->deal.group.Create(cards, "Deal");
    g->selection.group.Create(cards, "Sel");
    memset(&g->selection.block, 0, sizeof(g->selection.block));
}


// Frees the cards of all piles, the deal's and the selection's included. Unlike
// GenFreeGenInternals it leaves the variables, the deal's places and the selection's block as they
// are.
void GenClass::GenFreeAllCards(_Gen *g)
{
    if (!g)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    g->deck.FreeCards();
    g->waste.FreeCards();
    for (CardGroup &r : g->reserves)
        r.FreeCards();
    for (CardGroup &f : g->foundations)
        f.FreeCards();
    for (CardGroup &t : g->tableaus)
        t.FreeCards();
    for (CardGroup &f : g->fans)
        f.FreeCards();
    for (CardGroup &c : g->cells)
        c.FreeCards();
    g->deal.group.FreeCards();
    g->selection.group.FreeCards();
}

// Copies just the two flags and the variables. The piles are left out, and so are the deal and the
// selection, which GenCopy copies separately. Relayout uses this to bring a game's variables back
// over a new layout.
char GenClass::GenCopyAllExceptCards(_Gen *to, _Gen *from)
{
    if (!to || !from)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    to->inited = from->inited;
    to->gameOver = from->gameOver;
    memcpy(&to->vars, &from->vars, sizeof(to->vars));
    return true;
}

// Copies one pile into another. With refresh the copy's models and textures are set up again
// afterwards; without it the caller has to see to them if the copy is to be drawn.
void GenClass::CardGroupCopy(CardGroup *to, CardGroup *from, char refresh)
{
    if (!to || !from)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return;
    }
    to->CopyFromOtherCardGroup(from, 1, 1, 1);
    if (refresh)
        GenKivSetupCardGroupModelsAndTextures(this, to, 1);
}

void GenClass::SelectionCopy(_Selection *to, _Selection *from, char refresh)
{
    if (!to || !from)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return;
    }
    // The block is copied byte for byte, so any pointer in it would still point where the source's
    // does.
    memcpy(&to->block, &from->block, sizeof(to->block));
    CardGroupCopy(&to->group, &from->group, refresh);
}

void GenClass::DealCopy(_Deal *to, _Deal *from, char refresh)
{
    if (!to || !from)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return;
    }
    // The places belong to the deal and not to its pile, so they have to be copied apart from the
    // cards.
    memcpy(to->place, from->place, sizeof(to->place));
    to->style = from->style;
    to->firstToFoundation = from->firstToFoundation;
    to->timeFactor = from->timeFactor;
    CardGroupCopy(&to->group, &from->group, refresh);
}

// A pile about to be copied over keeps its card array when the source pile has the same
// capacity: the copy empties it and fills every card of it again.
static char GenKeepsCardsForCopy(const CardGroup &to, const CardGroup &from)
{
    // A source count outside 0..max_cards also rules out keeping the array. Two piles of capacity
    // 52 keep it; a pile of 52 about to receive one of 104 does not.
    return to.card && from.card && to.max_cards == from.max_cards && from.max_cards >= 1 && from.num_cards >= 0 &&
           from.num_cards <= from.max_cards;
}

// Empties a state. When from is given, a copy from it must follow: piles of matching capacity keep
// their arrays and their old cards until that copy overwrites them. Without from every pile is
// released.
void GenClass::GenFreeGenInternals(_Gen *to, const _Gen *from)
{
    if (!to)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    const _Gen *src = from ? from : to; // with no copy to come, the piles are compared with nothing
    auto pile = [from](CardGroup &t, const CardGroup &f)
    {
        // The test is on from, not on src: src merely gives the calls below something to refer to
        // when there is no source.
        if (!from || !GenKeepsCardsForCopy(t, f))
            t.FreeInternals();
    };
    pile(to->deck, src->deck);
    pile(to->waste, src->waste);
    for (int i = 0; i < GEN_MAX_RESERVES; i++)
        pile(to->reserves[i], src->reserves[i]);
    for (int i = 0; i < GEN_MAX_FOUNDATIONS; i++)
        pile(to->foundations[i], src->foundations[i]);
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
        pile(to->tableaus[i], src->tableaus[i]);
    for (int i = 0; i < GEN_MAX_FANS; i++)
        pile(to->fans[i], src->fans[i]);
    for (int i = 0; i < GEN_MAX_CELLS; i++)
        pile(to->cells[i], src->cells[i]);
    memset(to->deal.place, 0, sizeof(to->deal.place));
    to->deal.style = 0;
    to->deal.firstToFoundation = 0;
    to->deal.timeFactor = 0;
    // The deal's and the selection's piles take the engine's card set, as a fresh pile does.
    auto single = [this, from](CardGroup &t, const CardGroup &f)
    {
        // A kept pile only has its card set replaced; otherwise Init starts the pile anew with no
        // room for cards.
        if (from && GenKeepsCardsForCopy(t, f))
            t.SetCardsOwner(cards);
        else
            t.Init(cards, 0);
    };
    single(to->deal.group, src->deal.group);
    single(to->selection.group, src->selection.group);
    memset(&to->selection.block, 0, sizeof(to->selection.block));
    to->inited = 0;
    to->gameOver = 0;
    // The pile counts are part of the variables, so the emptied state has no piles in use until
    // they are filled in again.
    memset(&to->vars, 0, sizeof(to->vars));
}

// Makes one state equal to another: it empties the target, copies flags and variables, then every
// pile, the selection and the deal. The result tells only whether both states were given; a
// failure inside a single pile's copy is not passed on.
char GenClass::GenCopy(_Gen *to, _Gen *from, char prepareSource, char refresh)
{
    if (!to || !from)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // Must come before the emptying below, which would otherwise treat source and target as the
    // same state and wipe its variables.
    if (to == from)
        return true;
    // This changes the source: its cards get their models and textures anew, and its unused card
    // slots are blanked. Callers that need the source untouched pass 0.
    if (prepareSource)
        GenUpdateAllPointersAndResetUnusedCards(from);
    // Has to precede the copying, since it zeroes the target's flags and variables.
    GenFreeGenInternals(to, from);
    GenCopyAllExceptCards(to, from);
    CardGroupCopy(&to->deck, &from->deck, refresh);
    CardGroupCopy(&to->waste, &from->waste, refresh);
    // All slots are copied, not just those in use, so the target keeps no remains of an earlier
    // game in its spare piles.
    for (int i = 0; i < GEN_MAX_RESERVES; i++)
        CardGroupCopy(&to->reserves[i], &from->reserves[i], refresh);
    for (int i = 0; i < GEN_MAX_FOUNDATIONS; i++)
        CardGroupCopy(&to->foundations[i], &from->foundations[i], refresh);
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
        CardGroupCopy(&to->tableaus[i], &from->tableaus[i], refresh);
    for (int i = 0; i < GEN_MAX_FANS; i++)
        CardGroupCopy(&to->fans[i], &from->fans[i], refresh);
    for (int i = 0; i < GEN_MAX_CELLS; i++)
        CardGroupCopy(&to->cells[i], &from->cells[i], refresh);
    SelectionCopy(&to->selection, &from->selection, refresh);
    DealCopy(&to->deal, &from->deal, refresh);
    // The pickable and drop-target lists hold addresses of cards in the live state. The copy may
    // have replaced the card arrays, so those addresses have to be found again.
    if (to == &gen)
        UpdateGenCurrentPointers();
    return true;
}

// Blanks the slots past the last card, so that they hold no leftover suit and rank. A pile of 3
// cards with capacity 13 has slots 3 to 12 blanked; a negative count is taken as 0.
static void GenResetCardsBeyondCount(CardGroup *g)
{
    if (!g->card)
        return;
    for (int i = g->num_cards < 0 ? 0 : g->num_cards; i < g->max_cards; i++)
    {
        Card *c = &g->card[i];
        c->suit = CARDS_SUIT_NONE;
        c->rank = CARDS_RANK_NONE;
    }
}

// Goes over all piles of a state, in use or not: sets up their cards' models and textures and
// blanks the slots beyond their counts.
void GenClass::GenUpdateAllPointersAndResetUnusedCards(_Gen *g)
{
    if (!g)
    {
        DebugError(ENG_FUNC, "No gen.");
        return;
    }
    CardGroup *singles[] = {&g->deck, &g->waste, &g->deal.group, &g->selection.group};
    for (CardGroup *s : singles)
    {
        GenKivSetupCardGroupModelsAndTextures(this, s, 1);
        GenResetCardsBeyondCount(s);
    }
    struct
    {
        CardGroup *groups;
        int count;
    } sets[] = {{g->reserves, GEN_MAX_RESERVES},
                {g->foundations, GEN_MAX_FOUNDATIONS},
                {g->tableaus, GEN_MAX_TABLEAUS},
                {g->fans, GEN_MAX_FANS},
                {g->cells, GEN_MAX_CELLS}};
    for (auto &set : sets)
        for (int i = 0; i < set.count; i++)
        {
            GenKivSetupCardGroupModelsAndTextures(this, &set.groups[i], 1);
            GenResetCardsBeyondCount(&set.groups[i]);
        }
}

// Works out the card addresses in the pickable and drop-target lists again from each entry's pile
// and index, which stay valid when a pile gets a new card array.
void GenClass::UpdateGenCurrentPointers()
{
    for (int i = 0; i < pickableCount && i < GEN_MAX_CARDS; i++)
    {
        _GenPointerEntry *e = &pickables[i];
        // The index is checked against the capacity, not the number of cards, so an entry may
        // refer to a slot past the last card. A bad entry stays in the list with a null card,
        // which readers must expect.
        if (!e->group || e->cardIndex < 0 || e->cardIndex >= e->group->max_cards || !e->group->card)
        {
            DebugError(ENG_FUNC, "PC error [%d]", i);
            e->card = nullptr;
        }
        else
            e->card = &e->group->card[e->cardIndex];
    }
    for (int i = 0; i < dropTargetCount && i < GEN_MAX_TABLEAUS; i++)
    {
        _GenPointerEntry *e = &dropTargets[i];
        if (!e->group || e->cardIndex < 0 || e->cardIndex >= e->group->max_cards || !e->group->card)
        {
            DebugError(ENG_FUNC, "DC error [%d]", i);
            e->card = nullptr;
        }
        else
            e->card = &e->group->card[e->cardIndex];
    }
    // The tutorial player is told last, when both lists are right again.
    if (game && game->GetTutPlay())
        game->GetTutPlay()->UpdatePointersOnGenCurrentChange();
}

// Releases the cards of the five states and the scratch selection, and the compact state's block.
// With the game number at -1, IsCurrentGame answers no for every code and Relayout returns at
// once.
void GenClass::FreeAll()
{
    GenFreeGenInternals(&gen);
    GenFreeGenInternals(&trialGen);
    GenFreeGenInternals(&layoutGen);
    GenFreeGenInternals(&savedGen);
    GenFreeGenInternals(&screenGen);
    scratchSelection.group.FreeInternals();
    currentGameNum = -1;
    if (compactState)
    {
        EngFree(compactState, 0, ENG_FUNC);
        compactState = nullptr;
        compactStateSize = 0;
    }
}

// Empties the live and the trial state and clears all rule callbacks, so no rule of the previous
// game carries over. The layout, saved and screen states are not touched.
void GenClass::ResetGenState()
{
    GenFreeGenInternals(&gen);
    GenFreeGenInternals(&trialGen);
    dealSetupCB = preDealCB = postDealCB = selectionCB = autoplayCB = nullptr;
    customRuleCB = dropCB = nullptr;
    pickupAndDropCustomRuleCB = nullptr;
    confirmDropSelectionCB = nullptr;
    dealFinished = 0;
    gameOverPending = 0;
    playbackWon = 0;
    // Must follow the emptying above, which zeroes the variables and would wipe this value out.
    gen.vars.pickupDeck = GEN_RULE_NEVER;
}

// Puts the pointer, click, selection and drop-target members at rest. Piles, variables and
// callbacks are left alone.
void GenClass::InitOnStartup()
{
    pointerX = pointerY = 0;
    lastPointerX = lastPointerY = -1000;
    pressMoved = 0;
    pressX = pressY = 0;
    pressTime = 0;
    useStoredPointer = 0;
    simulatedClick = 0;
    currentPlace = currentCardIndex = -1;
    quickMoveActive = 0;
    grabOffsetX = grabOffsetY = 0;
    pickableCount = 0;
    pickableUnderPointer = -1;
    queuedClickCount = 0;
    dropTargetCount = 0;
    chosenDropTarget = -1;
    chosenTargetEmpty = 0;
    setUpOnStartup = 1;
}

// Forgets what is picked up, pickable or chosen as a target, then resets the animations, which
// also clears their callbacks. A finish callback set before this call is therefore lost.
void GenClass::ResetSelectionState()
{
    currentPlace = -1;
    currentCardIndex = -1;
    pickableCount = 0;
    pickableUnderPointer = -1;
    dropTargetCount = 0;
    chosenDropTarget = -1;
    if (game && game->GetAnim())
        game->GetAnim()->Reset();
    layoutGaps[0] = layoutGaps[1] = layoutGaps[2] = 0;
    SetupLayoutGaps();
}

// Rebuilds one live pile from the fresh layout and the old cards.
static void GenRelayoutPile(CardGroup *live, CardGroup *fresh, CardGroup *old, Cards *cards)
{
    // Position, gaps and the other pile settings come from the new layout; the cards that come
    // along are replaced below.
    live->CopyFromOtherCardGroup(fresh, 1, 1, 1);
    if (old->card && old->max_cards > 0)
    {
        // The capacity is that of the old pile, since the game in play may hold more cards than
        // the new layout made room for.
        const short capacity = old->max_cards;
        const short count = old->num_cards;
        live->SetMaxCards(capacity);
        live->num_cards = count;
        for (int i = 0; i < count && i < capacity; i++)
        {
            // Only what identifies a card and the side it shows is carried over. Its place on the
            // table must come from the new layout, through RealignCards below.
            live->card[i].SetSuitAndRank(old->card[i].suit, old->card[i].rank);
            live->card[i].second_deck = old->card[i].second_deck;
            live->card[i].face_up = old->card[i].face_up;
            live->card[i].UpdateMatrix();
        }
    }
    else
        live->FreeCards();
    live->RealignCards();
    live->SetCardsOwner(cards);
}

// Lays the current game out again without losing its progress. The live state is saved, a new one
// is built by the game's init function and kept as the layout, then each pile is put together from
// the new pile's settings and the saved pile's cards. With reloadLayout the layout is first read
// from its file again.
void GenClass::Relayout(char reloadLayout)
{
    if (currentGameNum < 0 || !gamesListSetup)
        return;
    // Cards held go back to their pile first: the new layout starts the game afresh and would
    // forget where they came from.
    if (reloadLayout || gen.selection.group.num_cards > 0)
        RestoreTrialState();
    // From here until the piles are rebuilt, savedGen holds the only copy of the game in progress,
    // so nothing in between may overwrite it.
    GenCopy(&savedGen, &gen, 0, 1);
    GenFreeGenInternals(&gen);
    // Read before the init function runs, so that the piles are built after the new layout is in.
    if (reloadLayout)
        GameLayoutsLoadFromFile(GamesGetGameNameCode(currentGameNum));
    SetupStdLayoutMeasures();
    GenInitFunc init = currentGames[currentGameNum].initFunc;
    if (init)
        (this->*init)();
    // The new layout is set aside because the live piles are about to be overwritten one by one,
    // each needing its fresh counterpart as a source.
    GenCopy(&layoutGen, &gen, 0, 1);
    // Brings back the variables of the game in progress, which the init function has just set to
    // those of a new game.
    GenCopyAllExceptCards(&gen, &savedGen);
    SetupStdLayoutMeasures();
    // Goes through every slot, so piles outside the current counts are rebuilt in the same way.
    for (int i = 0; i < GEN_MAX_FOUNDATIONS; i++)
        GenRelayoutPile(&gen.foundations[i], &layoutGen.foundations[i], &savedGen.foundations[i], cards);
    for (int i = 0; i < GEN_MAX_CELLS; i++)
        GenRelayoutPile(&gen.cells[i], &layoutGen.cells[i], &savedGen.cells[i], cards);
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
        GenRelayoutPile(&gen.tableaus[i], &layoutGen.tableaus[i], &savedGen.tableaus[i], cards);
    for (int i = 0; i < GEN_MAX_FANS; i++)
        GenRelayoutPile(&gen.fans[i], &layoutGen.fans[i], &savedGen.fans[i], cards);
    for (int i = 0; i < GEN_MAX_RESERVES; i++)
        GenRelayoutPile(&gen.reserves[i], &layoutGen.reserves[i], &savedGen.reserves[i], cards);
    GenRelayoutPile(&gen.deck, &layoutGen.deck, &savedGen.deck, cards);
    GenRelayoutPile(&gen.waste, &layoutGen.waste, &savedGen.waste, cards);
    GenRelayoutPile(&gen.deal.group, &layoutGen.deal.group, &savedGen.deal.group, cards);
    // The held cards are no pile of the layout: they stay the held cards as they were, with the
    // pile they came from, so that a refused drop still brings them back.
    gen.selection.group.CopyFromOtherCardGroup(&savedGen.selection.group, 1, 1, 1);
    gen.selection.group.SetCardsOwner(cards);
    memcpy(&gen.selection.block, &savedGen.selection.block, sizeof(gen.selection.block));
    if (IsCurrentGame(GEN_CODE_PYRA) || IsCurrentGame(GEN_CODE_GIZA) || IsCurrentGame(GEN_CODE_TUTO) ||
        IsCurrentGame(GEN_CODE_TRPE))
    {
        // In these games a reserve can lie exactly on a fan. Such a pair is recognised by equal
        // positions in the old layout and put together again in the new one: a reserve that stood
        // on fan 3 moves to where fan 3 stands now.
        for (int r = 0; r < GEN_MAX_RESERVES; r++)
            for (int f = 0; f < GEN_MAX_FANS; f++)
            {
                const _Vector3d &rp = savedGen.reserves[r].position, &fp = savedGen.fans[f].position;
                // The comparison is exact, so a reserve that was only close to a fan keeps the
                // place its layout gave it.
                if (rp.x == fp.x && rp.y == fp.y && rp.z == fp.z)
                {
                    gen.reserves[r].MoveTo(gen.fans[f].position.x, gen.fans[f].position.y,
                                           gen.fans[f].position.z);
                    // The first matching fan decides.
                    break;
                }
            }
    }
    // Pointing the cards back took the piles' empty-space pictures away: the piles in use get
    // them again, so that an empty pile still shows its space after the layout changed.
    const _GenVars &v = gen.vars;
    struct
    {
        CardGroup *piles;
        int count;
    } kinds[] = {{gen.foundations, v.numFoundations}, {gen.cells, v.numCells}, {gen.tableaus, v.numTableaus},
                 {gen.fans, v.numFans},               {gen.reserves, v.numReserves}};
    for (auto &k : kinds)
        for (int i = 0; i < k.count; i++)
            GenKivSetupCardGroupModelsAndTextures(this, &k.piles[i], 0);
    GenKivSetupCardGroupModelsAndTextures(this, &gen.deck, 0);
    GenKivSetupCardGroupModelsAndTextures(this, &gen.waste, 0);
    GenKivSetupCardGroupModelsAndTextures(this, &gen.selection.group, 0);
    if (reloadLayout)
    {
        UndoUpdateButtons();
        // The list is made again because the held cards went back to their pile and the piles were
        // rebuilt.
        UpdatePickableCardsList();
        ClearAllCardHighlights();
        chosenDropTarget = -1;
    }
}

// --- Queries ---

int GenClass::GetGroupSetFromPlace(int place)
{
    // A place is one number: the base of its set plus the pile's index, so tableau 3 is
    // GEN_SET_TABLEAU + 3. Only piles in use count; an index past the count is reported as unknown
    // and gives 0.
    const _GenVars &v = gen.vars;
    if (place == GEN_SET_DECK || place == GEN_SET_WASTE)
        return place;
    if (place >= GEN_SET_FOUNDATION && place < GEN_SET_FOUNDATION + v.numFoundations)
        return GEN_SET_FOUNDATION;
    if (place >= GEN_SET_TABLEAU && place < GEN_SET_TABLEAU + v.numTableaus)
        return GEN_SET_TABLEAU;
    if (place >= GEN_SET_FAN && place < GEN_SET_FAN + v.numFans)
        return GEN_SET_FAN;
    if (place >= GEN_SET_RESERVE && place < GEN_SET_RESERVE + v.numReserves)
        return GEN_SET_RESERVE;
    if (place >= GEN_SET_CELL && place < GEN_SET_CELL + v.numCells)
        return GEN_SET_CELL;
    DebugError(ENG_FUNC, "Unknown place: %d", place);
    return 0;
}

// Turns a set and an index into the live pile. The index must be below both the count in use and
// the array's size; anything else is reported and gives null, so callers have to check the result.
CardGroup *GenClass::GetCardGroupFromSetAndNum(int set, int num)
{
    const _GenVars &v = gen.vars;
    if (num < 0)
    {
        DebugError(ENG_FUNC, "Invalid group num: %d", num);
        return nullptr;
    }
    switch (set)
    {
        case GEN_SET_FOUNDATION:
            if (num < v.numFoundations && num < GEN_MAX_FOUNDATIONS)
                return &gen.foundations[num];
            DebugError(ENG_FUNC, "Bad foundation num %d.", num);
            return nullptr;
        case GEN_SET_CELL:
            if (num < v.numCells && num < GEN_MAX_CELLS)
                return &gen.cells[num];
            DebugError(ENG_FUNC, "Bad cell num %d.", num);
            return nullptr;
        case GEN_SET_TABLEAU:
            if (num < v.numTableaus && num < GEN_MAX_TABLEAUS)
                return &gen.tableaus[num];
            DebugError(ENG_FUNC, "Bad tableau num %d.", num);
            return nullptr;
        case GEN_SET_FAN:
            if (num < v.numFans && num < GEN_MAX_FANS)
                return &gen.fans[num];
            DebugError(ENG_FUNC, "Bad fan num %d.", num);
            return nullptr;
        case GEN_SET_RESERVE:
            if (num < v.numReserves && num < GEN_MAX_RESERVES)
                return &gen.reserves[num];
            DebugError(ENG_FUNC, "Bad reserve num %d.", num);
            return nullptr;
        case GEN_SET_DECK:
            // There is a single deck and a single waste, so 0 is the one valid number for each.
            if (num == 0)
                return &gen.deck;
            DebugError(ENG_FUNC, "Bad deck group num %d.", num);
            return nullptr;
        case GEN_SET_WASTE:
            if (num == 0)
                return &gen.waste;
            DebugError(ENG_FUNC, "Bad waste group num %d.", num);
            return nullptr;
        default:
            DebugError(ENG_FUNC, "Unknown group set: %d", set);
            return nullptr;
    }
}

const char *GenClass::GetPlaceLabel(int place, int index)
{
    char *out = placeLabels[placeLabelToggle];
    // Two buffers are used in turn, so two labels can appear in the same message. A third call
    // overwrites the first label; text needed for longer must be copied.
    placeLabelToggle ^= 1;
    const unsigned size = sizeof(placeLabels[0]);
    const _GenVars &v = gen.vars;
    struct
    {
        int base;
        int count;
        const char *name;
    } kinds[] = {{GEN_SET_FOUNDATION, v.numFoundations, "Foundation"},
                 {GEN_SET_CELL, v.numCells, "Cell"},
                 {GEN_SET_TABLEAU, v.numTableaus, "Tableau"},
                 {GEN_SET_FAN, v.numFans, "Fan"},
                 {GEN_SET_RESERVE, v.numReserves, "Reserve"}};
    out[0] = 0;
    for (auto &k : kinds)
        if (place >= k.base && place < k.base + k.count)
        {
            // The first pile of a set is named without a number: index 0 gives "Tableau", index 3
            // gives "Tableau 3".
            if (place == k.base)
                snprintf(out, size, "%s", k.name);
            else
                snprintf(out, size, "%s %d", k.name, place - k.base);
            break;
        }
    // Still empty means that no set in the table matched, which leaves the deck, the waste or an
    // unknown place.
    if (!out[0])
    {
        if (place == GEN_SET_DECK)
            snprintf(out, size, "Deck");
        else if (place == GEN_SET_WASTE)
            snprintf(out, size, "Waste");
        else
            snprintf(out, size, "Unknown (%d)", place);
    }
    // Adds the card's index after a colon, as in "Tableau 3:5". A negative index leaves the label
    // as it is.
    if (index >= 0)
    {
        const size_t len = strlen(out);
        snprintf(out + len, size - len, ":%d", index);
    }
    return out;
}

int GenClass::GetCardSuit(Card *card)
{
    return card ? (int)card->suit : -1;
}

// Gives the card's rank, with the ace (1) raised to 14 when aces are high, so that it compares
// above a king of 13. No card gives 0, which is no rank.
int GenClass::GetCardRank(Card *card, char acesHigh)
{
    if (!card)
        return 0;
    if (acesHigh && card->rank == 1)
        return 14;
    return card->rank;
}

// Either target may be null when only the other value is wanted. Without a card both are left
// unchanged, so the result must be checked before they are used.
char GenClass::GetCardSuitAndRank(Card *card, char acesHigh, char *suit, char *rank)
{
    if (!card)
    {
        DebugError(ENG_FUNC, "No card.");
        return false;
    }
    if (suit)
        *suit = (char)card->suit;
    if (rank)
        *rank = (char)GetCardRank(card, acesHigh);
    return true;
}

// Suits 0 and 2 are red, 1 and 3 black. A suit outside 0..3 has no colour and matches nothing, not
// even itself.
char GenClass::AreSuitsSameColour(int a, int b)
{
    const char redA = (a == 0 || a == 2), redB = (b == 0 || b == 2);
    const char blackA = (a == 1 || a == 3), blackB = (b == 1 || b == 3);
    return (redA && redB) || (blackA && blackB);
}

// True when b is the rank just below a. Without wrapping nothing lies below the base rank: with
// base 5, a = 5 always fails, while a = 1 with b = 13 passes, since the sequence runs from 5 up
// through the king and ace to 4.
char GenClass::IsRankOneLower(int a, int b)
{
    const int base = gen.vars.baseRank > 0 ? gen.vars.baseRank : 1;
    if (!gen.vars.ranksWrap && a == base)
        return false;
    int below = a - 1;
    // With aces high the ranks run from 2 to 14, so 14 comes below 2; otherwise 13 comes below 1.
    if (gen.vars.acesHigh && a == 2)
        below = 14;
    else if (!gen.vars.acesHigh && a == 1)
        below = 13;
    return b == below;
}

// Mirror of IsRankOneLower: true when b is the rank just above a. Here it is b that may not be the
// base rank without wrapping, as that step would start the sequence again. The two must be changed
// together.
char GenClass::IsRankOneHigher(int a, int b)
{
    const int base = gen.vars.baseRank > 0 ? gen.vars.baseRank : 1;
    if (!gen.vars.ranksWrap && b == base)
        return false;
    int above = a + 1;
    if (gen.vars.acesHigh && a == 14)
        above = 2;
    else if (!gen.vars.acesHigh && a == 13)
        above = 1;
    return b == above;
}

char GenClass::CurrentGameUses4Colours()
{
    if (currentGameNum < 0 || currentGameNum >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid game num %d (%d)", currentGameNum, numCurrentGames);
        return false;
    }
    // An entry with an empty file name counts as not filled in, so its colour setting is not used.
    if (!currentGames[currentGameNum].filename[0])
    {
        DebugError(ENG_FUNC, "Filename not setup for game num %d (%d)", currentGameNum, numCurrentGames);
        return false;
    }
    return currentGames[currentGameNum].uses4Colours != 0;
}

// Gives the number of reserves to store for a state, the live one when g is null. A separate count
// for saving wins if it covers those in use: 10 with 8 in use gives 10, whereas 6 is reported and
// gives 8.
int GenClass::GetNumReservesForSave(const _Gen *g)
{
    if (!g)
        g = &gen;
    const int forSave = g->vars.numReservesForSave, used = g->vars.numReserves;
    if (forSave > 0 && forSave >= used)
        return forSave;
    if (forSave > 0)
        DebugErrorCode(ENG_FUNC, 'IERR');
    return used;
}

static char GenPileCountBad(const CardGroup *g)
{
    return g->num_cards < 0 || g->num_cards > g->max_cards;
}

// Checks the live state's pile counts and card counts against their limits. Nothing is repaired.
// Later checks overwrite earlier ones, so the number reported is that of the last failure: a bad
// foundation pile (6) together with a bad waste (12) reports 12.
char GenClass::CheckOk()
{
    const _GenVars &v = gen.vars;
    int failure = 0;
    if (v.numFoundations < 0 || v.numFoundations > GEN_MAX_FOUNDATIONS)
        failure = 1;
    if (v.numCells < 0 || v.numCells > GEN_MAX_CELLS)
        failure = 2;
    if (v.numTableaus < 0 || v.numTableaus > GEN_MAX_TABLEAUS)
        failure = 3;
    if (v.numFans < 0 || v.numFans > GEN_MAX_FANS)
        failure = 4;
    if (v.numReserves < 0 || v.numReserves > GEN_MAX_RESERVES)
        failure = 5;
    // The piles are examined only when all five counts are in range; a count that is too large
    // would lead these loops past the end of the arrays.
    if (!failure)
    {
        for (int i = 0; i < v.numFoundations; i++)
            if (GenPileCountBad(&gen.foundations[i]))
                failure = 6;
        for (int i = 0; i < v.numCells; i++)
            if (GenPileCountBad(&gen.cells[i]))
                failure = 7;
        for (int i = 0; i < v.numTableaus; i++)
            if (GenPileCountBad(&gen.tableaus[i]))
                failure = 8;
        for (int i = 0; i < v.numFans; i++)
            if (GenPileCountBad(&gen.fans[i]))
                failure = 9;
        for (int i = 0; i < v.numReserves; i++)
            if (GenPileCountBad(&gen.reserves[i]))
                failure = 10;
    }
    if (GenPileCountBad(&gen.deck))
        failure = 11;
    if (GenPileCountBad(&gen.waste))
        failure = 12;
    if (GenPileCountBad(&gen.deal.group))
        failure = 13;
    if (GenPileCountBad(&gen.selection.group))
        failure = 14;
    if (failure)
    {
        DebugError(ENG_FUNC, "Error %d", failure);
        return false;
    }
    return true;
}

char GenClass::IsCurrentGame(int codeIndex) const
{
    if (codeIndex < 0 || codeIndex >= GEN_NUM_GAMES)
        return false;
    // A code without a game has -1 in the table. The first test keeps that from matching when no
    // game is selected, which is also -1.
    return currentGameNum >= 0 && gameNumByCode[codeIndex] == currentGameNum;
}
