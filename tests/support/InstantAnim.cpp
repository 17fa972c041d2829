// Card-move animations that land every move at once (see InstantAnim.h).

#include "tests/support/InstantAnim.h"

#include "cards/Cards.h"
#include "rules/GenClass.h"

namespace
{
// The one pending card move.
enum MoveKind
{
    // The resting state. FinishAnimation tests for this value, so a callback stored without a move
    // waits until some Setup call gives it one.
    MOVE_NONE,
    MOVE_DEAL,
    MOVE_DECK_TO_WASTE,
    MOVE_WASTE_TO_DECK,
    MOVE_DECK_TO_TABLEAUS,
    MOVE_PAUSE,
    MOVE_PILES,             // n cards from the end of one pile onto another, in their order
    MOVE_TURN,              // the top card of one pile turned over
    MOVE_DECK_TO_RESERVES,  // deck cards onto the reserves, one each from first
};
// Setup calls fill in just the fields their kind reads and leave the rest, including callbacks, so
// a callback may be set before or after the move. A second Setup before landing replaces the first
// move, which then does not land.
struct PendingMove
{
    MoveKind kind = MOVE_NONE;
    int n = 0;
    int first = 0;
    int step = 0;
    GenCB finish = nullptr;
    GenCB postFinish = nullptr;
    int fromSet = 0, fromIndex = 0, toSet = 0, toIndex = 0;
    int face = -1; // -1 each card keeps its face
} pending;

// Borrowed from the InstantAnim constructor, not owned. It is shared by the whole file together
// with the pending move, so a newer InstantAnim takes over from an older one, and destroying
// either clears both.
GenServices *instant_world = nullptr;

// Asks the world each time instead of keeping the engine pointer; null covers both a missing world
// and a world without an engine.
GenClass *Engine()
{
    return instant_world ? instant_world->GetGenClass() : nullptr;
}

// Moves the top card of one pile onto another, face as given.
void MoveTop(CardGroup *from, CardGroup *to, char faceUp)
{
    // An empty pile gives null and the move is skipped, so callers may ask for more cards than
    // there are. Calling this repeatedly reverses the order: A, B, C with C on top arrives as C,
    // B, A with A on top.
    Card *top = from->GetTopCard();
    if (!top)
        return;
    // Works on a copy so the new face is set before the card joins the target, while the source
    // slot is dropped just by lowering the count.
    Card moving = *top;
    moving.face_up = faceUp;
    to->AddCard(&moving, 0, 1, 1);
    from->num_cards--;
    from->UpdateAll(1);
}

// The deck and waste are single piles, so their index is forced to 0 whatever the caller passed.
CardGroup *PileOf(GenClass *g, int set, int index)
{
    return g->GetCardGroupFromSetAndNum(set, set == GEN_SET_DECK || set == GEN_SET_WASTE ? 0 : index);
}

void SetPileMove(int n, int fromSet, int fromIndex, int toSet, int toIndex, int face)
{
    pending.kind = MOVE_PILES;
    pending.n = n;
    pending.fromSet = fromSet;
    pending.fromIndex = fromIndex;
    pending.toSet = toSet;
    pending.toIndex = toIndex;
    pending.face = face;
}

// Changes the cards but not the pending record; FinishAnimation clears that afterwards. Without an
// engine nothing moves.
void LandPending()
{
    GenClass *g = Engine();
    if (!g)
        return;
    _Gen &live = g->gen;
    switch (pending.kind)
    {
        case MOVE_DEAL:
            // The deal record supplies places and faces, while the cards themselves come off the
            // live deck's top, so the deck must already be in dealing order. A place with no pile
            // takes no card, leaving it for the next place.
            for (int i = 0; i < live.deal.group.num_cards; i++)
            {
                const int place = live.deal.place[i];
                const int set = g->GetGroupSetFromPlace(place);
                // The index within a set is the place's distance from the set number, so a place 3
                // above it means index 3. Sets 400 and 500 use index 0.
                CardGroup *to = g->GetCardGroupFromSetAndNum(set, set == 400 || set == 500 ? 0 : place - set);
                if (to)
                    MoveTop(&live.deck, to, live.deal.group.card[i].face_up);
            }
            break;
        case MOVE_DECK_TO_WASTE:
            for (int i = 0; i < pending.n; i++)
                MoveTop(&live.deck, &live.waste, 1);
            break;
        case MOVE_WASTE_TO_DECK:
            // Taking cards from the top reverses them again, so a waste built by the deck-to-waste
            // move returns to its former deck order, face down.
            for (int i = 0; i < pending.n; i++)
                MoveTop(&live.waste, &live.deck, 0);
            break;
        case MOVE_DECK_TO_TABLEAUS:
        {
            // With step 0 all cards go to the first tableau. With 7 tableaus, first 5, step 2 and
            // n 6, the targets are 5, 5, 6, 6, 0, 0. The first index is used as given, so it must
            // be in range.
            int t = pending.first;
            for (int i = 0; i < pending.n; i++)
            {
                // Step k > 1 deals k cards to a tableau before moving on.
                MoveTop(&live.deck, &live.tableaus[t], 1);
                if (pending.step && (pending.step == 1 || (i + 1) % pending.step == 0))
                    t = (t + 1) % live.vars.numTableaus;
            }
            break;
        }
        case MOVE_PILES:
        {
            CardGroup *from = PileOf(g, pending.fromSet, pending.fromIndex);
            CardGroup *to = PileOf(g, pending.toSet, pending.toIndex);
            // Asking for more cards than the pile holds moves none at all, unlike the top-card
            // moves, which take what is there.
            if (!from || !to || pending.n > from->num_cards)
                break;
            // From a pile of 5 with n 2, first is 3: cards 3 and 4 are added in that order and the
            // pile is cut to 3. Cutting after the loop keeps the loop's bound steady.
            const int first = from->num_cards - pending.n;
            for (int i = first; i < from->num_cards; i++)
            {
                Card moving = from->card[i];
                if (pending.face >= 0)
                    moving.face_up = (char)pending.face;
                to->AddCard(&moving, 0, 1, 1);
            }
            from->num_cards = (short)first;
            from->UpdateAll(1);
            break;
        }
        case MOVE_TURN:
        {
            CardGroup *pile = PileOf(g, pending.fromSet, pending.fromIndex);
            Card *top = pile ? pile->GetTopCard() : nullptr;
            if (top)
            {
                // Sets the face rather than flipping it, so turning a card that already faces the
                // right way leaves it so. The matrix is refreshed because it has to match the new
                // face.
                top->face_up = (char)pending.face;
                top->UpdateMatrix();
            }
            break;
        }
        case MOVE_DECK_TO_RESERVES:
            // The step is how many cards each reserve gets. With 4 reserves, first 2 and n 4, step
            // 1 gives 2, 3, 0, 1, step 2 gives 2, 2, 3, 3, and step 0 puts all on reserve 2.
            // Having no reserves ends the loop before the modulo.
            for (int i = 0; i < pending.n && live.vars.numReserves > 0; i++)
                MoveTop(&live.deck, &live.reserves[(pending.first + (pending.step ? i / pending.step : 0)) % live.vars.numReserves], 1);
            break;
        // A pause lands here: it has no cards to move and exists to carry callbacks.
        default:
            break;
    }
}
} // namespace

InstantAnim::InstantAnim(GenServices *world)
{
    instant_world = world;
    pending = PendingMove();
}

InstantAnim::~InstantAnim()
{
    instant_world = nullptr;
    pending = PendingMove();
}

// Lands the pending move and runs its callbacks, returning false just when nothing was pending.
// With no engine the move is dropped without landing, yet the result is still true.
bool InstantAnim::FinishAnimation(bool runCallbacks)
{
    if (pending.kind == MOVE_NONE)
        return false;
    LandPending();
    // The record is copied and cleared before the callbacks run, because a callback may set up the
    // next move in it. Clearing afterwards would wipe out that new move.
    const PendingMove done = pending;
    pending = PendingMove();
    GenClass *g = Engine();
    if (!g)
        return true;
    if (runCallbacks)
    {
        // The finish callback goes first, and the post-finish one follows at once even if the
        // first has already started another move.
        g->RunLandingCallback(done.finish);
        g->RunLandingCallback(done.postFinish);
    }
    // The move has landed once no other has started: the engine's step for it.
    if (pending.kind == MOVE_NONE)
        g->AfterAnimationStep();
    else
        g->LandingPassedOn();
    return true;
}

// Callbacks can chain moves, so this repeats until nothing is pending. The limit stops a chain
// that keeps restarting itself: 3 finishes at most three moves, and 0 finishes none.
void InstantAnim::FinishAllAnimations(int limit)
{
    while (limit-- > 0 && FinishAnimation())
    {
    }
}

// Skipping callbacks still lands the cards and still tells the engine the step is over.
void InstantAnim::EndAnimation(char skipCallbacks)
{
    FinishAnimation(!skipCallbacks);
}

// Unlike EndAnimation, throws the pending move and its callbacks away without moving cards; the
// world stays set.
void InstantAnim::Reset()
{
    pending = PendingMove();
}
char InstantAnim::IsOn()
{
    // True for a pause as well, including the moves further down whose cards have already landed.
    return pending.kind != MOVE_NONE;
}
char InstantAnim::IsNewDealAnimOn()
{
    return pending.kind == MOVE_DEAL;
}
void InstantAnim::SetFinishCB(GenCB cb)
{
    pending.finish = cb;
}
void InstantAnim::SetPostFinishCB(GenCB cb)
{
    pending.postFinish = cb;
}
char InstantAnim::IsFinishCBSet()
{
    return pending.finish != nullptr;
}
char InstantAnim::IsPostFinishCBSet()
{
    return pending.postFinish != nullptr;
}
void InstantAnim::SetupFromDeal(char)
{
    // The deal record is read at landing, not here, so it must stay unchanged until then. An empty
    // deal leaves the pending kind as it was.
    GenClass *g = Engine();
    if (g && g->gen.deal.group.num_cards > 0)
        pending.kind = MOVE_DEAL;
}
void InstantAnim::SetupPause(float)
{
    pending.kind = MOVE_PAUSE;
}
void InstantAnim::SetupMoveNCardsFromDeckToWaste(int n, float)
{
    pending.kind = MOVE_DECK_TO_WASTE;
    pending.n = n;
}
void InstantAnim::SetupMoveNCardsFromWasteToDeck(int n, char, float)
{
    pending.kind = MOVE_WASTE_TO_DECK;
    pending.n = n;
}
void InstantAnim::SetupMoveNCardsFromDeckToTableau(int n, int first, char step, float)
{
    pending.kind = MOVE_DECK_TO_TABLEAUS;
    pending.n = n;
    pending.first = first;
    pending.step = step;
}
void InstantAnim::SetupMoveNCardsFromDeckToReserve(int n, int first, char spread, float)
{
    pending.kind = MOVE_DECK_TO_RESERVES;
    pending.n = n;
    pending.first = first;
    pending.step = spread;
}
// Moves a block in its existing order, so the deck's top card ends on top of the foundation.
// Nothing moves if the deck holds fewer than n, whereas the deck-to-waste move takes what it can.
void InstantAnim::SetupMoveNCardsFromDeckToFoundation(int n, int foundation, float)
{
    SetPileMove(n, GEN_SET_DECK, 0, GEN_SET_FOUNDATION, foundation, 1);
}
void InstantAnim::SetupMoveNCardsFromTableauToFoundation(int n, int tableau, int foundation, float)
{
    SetPileMove(n, GEN_SET_TABLEAU, tableau, GEN_SET_FOUNDATION, foundation, 1);
}
void InstantAnim::SetupMoveNCardsFromWasteToFoundation(int n, int foundation, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_FOUNDATION, foundation, 1);
}
void InstantAnim::SetupMoveNCardsFromReserveToFoundation(int n, int reserve, int foundation, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_FOUNDATION, foundation, 1);
}
void InstantAnim::SetupMoveNCardsFromReserveToTableau(int n, int reserve, int tableau, float, char)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_TABLEAU, tableau, 1);
}
// The index picks the tableau, not a card; the card turned is whichever is on top when the move
// lands.
void InstantAnim::SetupTurnOverCardInTableau(int index, float, char faceDown)
{
    pending.kind = MOVE_TURN;
    pending.fromSet = GEN_SET_TABLEAU;
    pending.fromIndex = index;
    pending.face = faceDown ? 0 : 1;
}
void InstantAnim::SetupTurnOverCardInReserve(int index, float, char faceDown)
{
    pending.kind = MOVE_TURN;
    pending.fromSet = GEN_SET_RESERVE;
    pending.fromIndex = index;
    pending.face = faceDown ? 0 : 1;
}
void InstantAnim::SetSoundsToSkip(int) {}
// SetSoundsToSkip keeps nothing, so this is false for any sound.
char InstantAnim::IsSkippingSound(char)
{
    return false;
}

// A constant makes tests repeatable, and it differs from the pickup value so the two can be told
// apart.
int InstantAnim::GetRandomDropSound()
{
    return 1;
}
int InstantAnim::GetRandomPickupSound()
{
    return 2;
}
void InstantAnim::SetupMoveNCardsFromFoundationToFoundation(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_FOUNDATION, to, 1);
}
void InstantAnim::SetupMoveNCardsFromFoundationToTableau(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_TABLEAU, to, 1);
}
void InstantAnim::SetupMoveNCardsFromFoundationToFan(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_FAN, to, 1);
}
void InstantAnim::SetupMoveNCardsFromFoundationToReserve(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FOUNDATION, from, GEN_SET_RESERVE, to, 1);
}
void InstantAnim::SetupMoveNCardsFromCellToFoundation(int n, int cell, int to, float)
{
    SetPileMove(n, GEN_SET_CELL, cell, GEN_SET_FOUNDATION, to, 1);
}
void InstantAnim::SetupMoveNCardsFromCellToTableau(int n, int cell, int to, float)
{
    SetPileMove(n, GEN_SET_CELL, cell, GEN_SET_TABLEAU, to, 1);
}
void InstantAnim::SetupMoveNCardsFromCellToReserve(int n, int cell, int to, float)
{
    SetPileMove(n, GEN_SET_CELL, cell, GEN_SET_RESERVE, to, 1);
}
void InstantAnim::SetupMoveCardFromTableauToCell(int tableau, int cell, float)
{
    SetPileMove(1, GEN_SET_TABLEAU, tableau, GEN_SET_CELL, cell, 1);
}
void InstantAnim::SetupMoveCardFromTableauToWaste(int tableau, float)
{
    SetPileMove(1, GEN_SET_TABLEAU, tableau, GEN_SET_WASTE, 0, 1);
}
void InstantAnim::SetupMoveNCardsFromTableauToReserve(int n, int tableau, int reserve, float, char)
{
    SetPileMove(n, GEN_SET_TABLEAU, tableau, GEN_SET_RESERVE, reserve, 1);
}
// Face -1 lets a run holding both face-up and face-down cards arrive unchanged; moves between fans
// and between reserves do the same, while the other pile moves turn cards face up.
void InstantAnim::SetupMoveNCardsFromTableauToTableau(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_TABLEAU, from, GEN_SET_TABLEAU, to, -1);
}
void InstantAnim::SetupMoveNCardsFromFanToFoundation(int n, int fan, int to, float, char)
{
    SetPileMove(n, GEN_SET_FAN, fan, GEN_SET_FOUNDATION, to, 1);
}
void InstantAnim::SetupMoveACardFromFanToCell(int fan, int cell, float)
{
    SetPileMove(1, GEN_SET_FAN, fan, GEN_SET_CELL, cell, 1);
}
void InstantAnim::SetupMoveACardFromFanToWaste(int fan, float)
{
    SetPileMove(1, GEN_SET_FAN, fan, GEN_SET_WASTE, 0, 1);
}
void InstantAnim::SetupMoveNCardsFromFanToFan(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_FAN, from, GEN_SET_FAN, to, -1);
}
void InstantAnim::SetupMoveNCardsFromWasteToTableau(int n, int to, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_TABLEAU, to, 1);
}
void InstantAnim::SetupMoveNCardsFromWasteToFan(int n, int to, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_FAN, to, 1);
}
void InstantAnim::SetupMoveNCardsFromWasteToReserve(int n, int to, float)
{
    SetPileMove(n, GEN_SET_WASTE, 0, GEN_SET_RESERVE, to, 1);
}
void InstantAnim::SetupMoveNCardsFromReserveToCell(int n, int reserve, int to, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_CELL, to, 1);
}
void InstantAnim::SetupMoveNCardsFromReserveToFan(int n, int reserve, int to, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_FAN, to, 1);
}
void InstantAnim::SetupMoveNCardsFromReserveToWaste(int n, int reserve, float)
{
    SetPileMove(n, GEN_SET_RESERVE, reserve, GEN_SET_WASTE, 0, 1);
}
void InstantAnim::SetupMoveNCardsFromReserveToReserve(int n, int from, int to, float)
{
    SetPileMove(n, GEN_SET_RESERVE, from, GEN_SET_RESERVE, to, -1);
}
void InstantAnim::SetupTurnOverCardInFan(int index, float, char faceDown)
{
    pending.kind = MOVE_TURN;
    pending.fromSet = GEN_SET_FAN;
    pending.fromIndex = index;
    pending.face = faceDown ? 0 : 1;
}

// --- Moves of the fan, column and stock games: the cards land at once and the pending pause
// carries the finish callback to the animation's end ---

void InstantAnim::SetupMoveAllCardsFromFansToDeck(float)
{
    GenClass *g = Engine();
    if (!g)
        return;
    _Gen &live = g->gen;
    // Fans are emptied in index order, top card first. Fan 0 holding A, B and fan 1 holding C add
    // B, A, C to the deck, with C on top.
    for (int i = 0; i < live.vars.numFans; i++)
        while (live.fans[i].num_cards > 0)
            MoveTop(&live.fans[i], &live.deck, 0);
    pending.kind = MOVE_PAUSE;
}
void InstantAnim::SetupMoveNCardsFromDeckToFan(int n, int first, char next, float)
{
    GenClass *g = Engine();
    if (!g || g->gen.vars.numFans <= 0)
        return;
    _Gen &live = g->gen;
    int f = first;
    // Stops early if the deck runs out. With 3 fans, first 2 and n 4, a nonzero next gives fans 2,
    // 0, 1, 2, while zero puts all on fan 2. The pause is set even if no card moved, so callbacks
    // still run.
    for (int i = 0; i < n && live.deck.num_cards > 0; i++)
    {
        MoveTop(&live.deck, &live.fans[f], 1);
        if (next)
            f = (f + 1) % live.vars.numFans;
    }
    pending.kind = MOVE_PAUSE;
}
void InstantAnim::SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float)
{
    // A bad group or index changes nothing and starts no pause, so callbacks do not run on its
    // account.
    if (!group || a < 0 || b < 0 || a >= group->num_cards || b >= group->num_cards)
        return;
    // Keeps the first card's values, since the next lines overwrite them before the second card is
    // given them.
    Card ca = group->card[a];
    group->card[a].SetSuitAndRank(group->card[b].suit, group->card[b].rank);
    group->card[b].SetSuitAndRank(ca.suit, ca.rank);
    // The faces travel with the cards.
    group->card[a].face_up = group->card[b].face_up;
    group->card[b].face_up = ca.face_up;
    group->UpdateAll(1);
    pending.kind = MOVE_PAUSE;
}
void InstantAnim::SetupMoveNCardsFromDeckToCells(int n, int first, char next, float)
{
    GenClass *g = Engine();
    if (!g || g->gen.vars.numCells <= 0)
        return;
    _Gen &live = g->gen;
    int c = first;
    // Cells do not wrap as fans do: with 4 cells, first 2 and n 4, cells 2 and 3 get one card each
    // and the rest stay in the deck.
    for (int i = 0; i < n && live.deck.num_cards > 0 && c < live.vars.numCells; i++)
    {
        MoveTop(&live.deck, &live.cells[c], 1);
        if (next)
            c++;
    }
    pending.kind = MOVE_PAUSE;
}
void InstantAnim::SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                              char sameIndex, float)
{
    GenClass *g = Engine();
    if (!g || g->gen.vars.numCells <= 0 || g->gen.vars.numTableaus <= 0)
        return;
    _Gen &live = g->gen;
    const int cells = live.vars.numCells, tableaus = live.vars.numTableaus;
    // With sameIndex the tableau argument is ignored and each card goes to the tableau numbered
    // like its cell, so a cell index past the last tableau ends the loop.
    int c = cell, t = sameIndex ? cell : tableau;
    for (int i = 0; i < n && c >= 0 && c < cells && t >= 0 && t < tableaus; i++)
    {
        if (live.cells[c].num_cards <= 0)
            break;
        MoveTop(&live.cells[c], &live.tableaus[t], 1);
        if (nextCell)
            for (int k = 1; k <= cells; k++)
                if (live.cells[(c + k) % cells].num_cards > 0)
                {
                    c = (c + k) % cells;
                    break;
                }
        if (sameIndex)
            t = c;
        else if (nextTableau)
            t = (t + 1) % tableaus;
    }
    pending.kind = MOVE_PAUSE;
}
