// Undo and redo: up to 200 points per deal, each a record of every pile in use and every card
// of the live game. A point is taken after the deal (or a resume) and after every move that
// changed a pile's count; undo and redo rebuild the live game from the neighbouring point.

#include "rules/GenClass.h"

#include <cstring>
#include <new>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMemory.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "records/UserOptions.h"

namespace
{
// The piles of one kind in a game and in an undo point, with their place numbers.
struct GenUndoKind
{
    // A pile's place number is base plus its position in the array, so the fourth tableau is 200 +
    // 3 = 203.
    int base;
    // The length of the kind's array, not the number of piles in use; that comes from the count
    // functions below.
    int max;
};
// The deck and the waste are missing here because each is a single pile, so every walk over this
// table handles those two on its own. Records carry their place, so the order of the kinds does
// not matter when a game is rebuilt.
const GenUndoKind gen_undo_kinds[] = {{GEN_SET_RESERVE, GEN_MAX_RESERVES},
                                      {GEN_SET_FOUNDATION, GEN_MAX_FOUNDATIONS},
                                      {GEN_SET_TABLEAU, GEN_MAX_TABLEAUS},
                                      {GEN_SET_FAN, GEN_MAX_FANS},
                                      {GEN_SET_CELL, GEN_MAX_CELLS}};

// Keeps loops inside the fixed arrays when a stored count is out of range: with a max of 64, a
// count of 70 becomes 64 and -3 becomes 0.
int GenUndoClamp(int n, int max)
{
    return n < 0 ? 0 : (n > max ? max : n);
}

// Any base other than the first four gives the cells, so pass only a base from gen_undo_kinds.
CardGroup *GenUndoGamePiles(_Gen *g, int base)
{
    switch (base)
    {
        case GEN_SET_RESERVE:
            return g->reserves;
        case GEN_SET_FOUNDATION:
            return g->foundations;
        case GEN_SET_TABLEAU:
            return g->tableaus;
        case GEN_SET_FAN:
            return g->fans;
        default:
            return g->cells;
    }
}

// The counterpart of GenUndoGamePiles for a point. Both must map a base to the same kind, since
// callers pair element i of one array with element i of the other.
_GenUndoCardGroup *GenUndoPointPiles(_GenUndoDetails *d, int base)
{
    switch (base)
    {
        case GEN_SET_RESERVE:
            return d->reserves;
        case GEN_SET_FOUNDATION:
            return d->foundations;
        case GEN_SET_TABLEAU:
            return d->tableaus;
        case GEN_SET_FAN:
            return d->fans;
        default:
            return d->cells;
    }
}

int GenUndoCountInGame(const _GenVars &v, int base)
{
    switch (base)
    {
        case GEN_SET_RESERVE:
            return GenUndoClamp(v.numReserves, GEN_MAX_RESERVES);
        case GEN_SET_FOUNDATION:
            return GenUndoClamp(v.numFoundations, GEN_MAX_FOUNDATIONS);
        case GEN_SET_TABLEAU:
            return GenUndoClamp(v.numTableaus, GEN_MAX_TABLEAUS);
        case GEN_SET_FAN:
            return GenUndoClamp(v.numFans, GEN_MAX_FANS);
        default:
            return GenUndoClamp(v.numCells, GEN_MAX_CELLS);
    }
}

int GenUndoCountInPoint(const _GenUndoDetails *d, int base)
{
    switch (base)
    {
        case GEN_SET_RESERVE:
            return GenUndoClamp(d->numReserves, GEN_MAX_RESERVES);
        case GEN_SET_FOUNDATION:
            return GenUndoClamp(d->numFoundations, GEN_MAX_FOUNDATIONS);
        case GEN_SET_TABLEAU:
            return GenUndoClamp(d->numTableaus, GEN_MAX_TABLEAUS);
        case GEN_SET_FAN:
            return GenUndoClamp(d->numFans, GEN_MAX_FANS);
        default:
            return GenUndoClamp(d->numCells, GEN_MAX_CELLS);
    }
}

// A pile without storage counts as 0, and the loop also stops at max_cards so that a count larger
// than the storage is not followed.
int GenUndoFaceUpCount(const CardGroup *g)
{
    int n = 0;
    for (int i = 0; g->card && i < g->num_cards && i < g->max_cards; i++)
        if (g->card[i].face_up)
            n++;
    return n;
}

// Face-up cards of the deck, the waste and the piles in use, plus every card lying in a cell.
int GenUndoFaceUpTotal(_Gen *g)
{
    int n = GenUndoFaceUpCount(&g->deck) + GenUndoFaceUpCount(&g->waste);
    for (const GenUndoKind &k : gen_undo_kinds)
    {
        CardGroup *piles = GenUndoGamePiles(g, k.base);
        const int count = GenUndoCountInGame(g->vars, k.base);
        for (int i = 0; i < count; i++)
            n += k.base == GEN_SET_CELL ? piles[i].num_cards : GenUndoFaceUpCount(&piles[i]);
    }
    return n;
}

// The pile of a card record's place, or null for a place outside every kind.
CardGroup *GenUndoPileOfPlace(_Gen *g, int place)
{
    // Place 207 falls in 200..251 and gives tableaus[7]; 260 falls between the tableaus and the
    // fans and gives null, as does the selection's 801.
    if (place == GEN_SET_DECK)
        return &g->deck;
    if (place == GEN_SET_WASTE)
        return &g->waste;
    for (const GenUndoKind &k : gen_undo_kinds)
        if (place >= k.base && place < k.base + k.max)
            return &GenUndoGamePiles(g, k.base)[place - k.base];
    return nullptr;
}
} // namespace

// --- Taking a point ---

void GenClass::UndoAddPointAndUpdateButtons()
{
    UndoAddPoint(0, 0, 0);
    UndoUpdateButtons();
}

// Records the live game after the current point, unless cards are held or moving or no pile count
// has changed. Whatever could still have been redone is dropped once the new point is stored.
char GenClass::UndoAddPoint(int, int, char)
{
    // A point records the piles but not the selection, so cards held at this moment would be
    // missing from it.
    if (gen.selection.group.num_cards > 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (anim && anim->IsOn())
    {
        // The point is taken when the cards have landed (AfterAnimationStep), or on the first
        // frame after it where no cards are held.
        undoPointPending = 1;
        return false;
    }
    // The list is allocated when the first point is taken and then kept. The nothrow form answers
    // null when memory is short, and the game then goes on without a point.
    if (!undoList)
    {
        undoList.reset(new (std::nothrow) _GenUndoDetails[GEN_UNDO_MAX_POINTS]);
        if (!undoList)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
    }
    // With the list full and undoIndex at 199, the oldest point is shifted out and the index
    // becomes 198, which frees slot 199 for the new point.
    while (undoIndex >= GEN_UNDO_MAX_POINTS - 1)
    {
        memmove(&undoList[0], &undoList[1], sizeof(_GenUndoDetails) * (GEN_UNDO_MAX_POINTS - 1));
        undoCount--;
        undoIndex--;
    }
    if (undoIndex < -1)
        undoIndex = -1;

    // Only the numbers of piles and of cards per pile are compared. A card that merely turned over
    // or shifted within its pile does not make a point of its own.
    if (undoIndex >= 0 && undoIndex < undoCount)
    {
        _GenUndoDetails *d = &undoList[undoIndex];
        bool same = d->deck.numCards == gen.deck.num_cards && d->waste.numCards == gen.waste.num_cards;
        for (const GenUndoKind &k : gen_undo_kinds)
        {
            if (GenUndoCountInGame(gen.vars, k.base) != GenUndoCountInPoint(d, k.base))
                same = false;
            CardGroup *piles = GenUndoGamePiles(&gen, k.base);
            _GenUndoCardGroup *recorded = GenUndoPointPiles(d, k.base);
            for (int i = 0; same && i < GenUndoCountInGame(gen.vars, k.base); i++)
                if (piles[i].num_cards != recorded[i].numCards)
                    same = false;
        }
        if (same)
            return false;
    }

    // The mark needs the face-up total before the move, which is obtained by rebuilding the
    // current point into a scratch game. If the total goes from 20 to 21 because a card was
    // uncovered, the new point is marked; a move that leaves it at 20 is not. The first point has
    // nothing before it and stays unmarked.
    char marked = 0;
    if (undoIndex >= 0)
    {
        _Gen *scratch = GenMalloc();
        if (!scratch)
            return false;
        _Gen *before = UndoCreateGenFromUndoDetails(undoIndex, scratch);
        if (before)
            marked = GenUndoFaceUpTotal(&gen) > GenUndoFaceUpTotal(before);
        GenFree(scratch);
    }

    // The count must be raised before the point is filled, because UndoCreateUndoDetailsFromGen
    // refuses an index at or past undoCount. Taken at index 4 of 8 points, the new point goes into
    // slot 5 and the count becomes 6, so the old points 5 to 7 can no longer be redone.
    undoIndex++;
    undoCount = undoIndex + 1;
    if (!UndoCreateUndoDetailsFromGen(undoIndex, marked))
    {
        undoIndex--;
        undoCount = undoIndex + 1;
        return false;
    }
    // Point 0 is the starting position, not a move: only the points after it count.
    if (undoIndex > 0)
        gen.vars.undoPointCount++;
    DebugNote("Undo point %d of %d taken.", undoIndex, undoCount);
    return false;
}

// --- Filling a point ---

bool GenClass::UndoCreateUndoDetailsFromGen(int index, char marked)
{
    if (!undoList || index < 0 || index >= undoCount)
    {
        DebugNote("Bad undo num %d", index);
        return false;
    }
    _GenUndoDetails *d = &undoList[index];
    d->numFoundations = GenUndoCountInGame(gen.vars, GEN_SET_FOUNDATION);
    d->numTableaus = GenUndoCountInGame(gen.vars, GEN_SET_TABLEAU);
    d->numFans = GenUndoCountInGame(gen.vars, GEN_SET_FAN);
    d->numReserves = GenUndoCountInGame(gen.vars, GEN_SET_RESERVE);
    d->numCells = GenUndoCountInGame(gen.vars, GEN_SET_CELL);
    // Slots are reused after a shift or a dropped redo, so the record count starts again at zero;
    // each pile copied below appends its cards to the one shared array.
    d->numCardRecords = 0;
    UndoCopyGenGroupToUndoGroup(d, &d->deck, &gen.deck, GEN_SET_DECK);
    UndoCopyGenGroupToUndoGroup(d, &d->waste, &gen.waste, GEN_SET_WASTE);
    for (const GenUndoKind &k : gen_undo_kinds)
    {
        CardGroup *piles = GenUndoGamePiles(&gen, k.base);
        _GenUndoCardGroup *recorded = GenUndoPointPiles(d, k.base);
        for (int i = 0; i < GenUndoCountInPoint(d, k.base); i++)
            UndoCopyGenGroupToUndoGroup(d, &recorded[i], &piles[i], k.base + i);
    }
    d->marked = marked;
    d->familyCounter = gen.vars.familyCounter;
    return true;
}

// Stores one pile's header and appends its cards to the point's shared card array, each tagged
// with its place and index so that the rebuild can find its slot.
void GenClass::UndoCopyGenGroupToUndoGroup(_GenUndoDetails *d, _GenUndoCardGroup *to, CardGroup *from,
                                           int place)
{
    if (!d || !to || !from)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    if (from->num_cards < 0 || from->num_cards > gen.deck.max_cards)
    {
        DebugError(ENG_FUNC, "Bad num cards num %d", from->num_cards);
        return;
    }
    to->capacity = from->max_cards;
    to->numCards = from->num_cards;
    to->x = from->position.x;
    to->y = from->position.y;
    to->z = from->position.z;
    // An empty pile that has storage still writes its slot 0, while numCards stays 0.
    // UndoCopyUndoCardToGenGroupCard accepts exactly this record, so the slot's contents survive
    // an undo.
    int records = from->num_cards;
    if (records == 0 && from->max_cards > 0 && from->card)
        records = 1;
    for (int i = 0; i < records && from->card && i < from->max_cards; i++)
    {
        if (d->numCardRecords >= GEN_UNDO_MAX_CARD_RECORDS)
        {
            DebugError(ENG_FUNC, "Invalid num total cards [%d]", d->numCardRecords);
            return;
        }
        const Card &c = from->card[i];
        _GenUndoCard &r = d->cards[d->numCardRecords++];
        r.suit = static_cast<EngInt8>(c.suit);
        r.rank = static_cast<EngInt8>(c.rank);
        r.faceUp = c.face_up;
        r.secondDeck = static_cast<EngInt8>(c.second_deck);
        r.x = c.position.x;
        r.y = c.position.y;
        r.z = c.position.z;
        r.place = static_cast<EngInt16>(place);
        r.index = static_cast<EngInt16>(i);
    }
}

// --- Rebuilding a game from a point ---

_Gen *GenClass::UndoCreateGenFromUndoDetails(int index, _Gen *target)
{
    if (!target)
    {
        DebugError(ENG_FUNC, "No gen.");
        return &gen;
    }
    // The target starts as a full copy of the live game, so whatever a point does not hold, such
    // as the rules and the move counters, keeps its live value.
    GenCopy(target, &gen, 0, 1);
    if (!undoList || index < 0 || index >= undoCount || undoIndex < 0 || undoIndex >= undoCount)
    {
        DebugNote("Bad undo num %d", index);
        return target;
    }
    _GenUndoDetails *d = &undoList[undoIndex];
    // The loop below refills only the piles the point counts. If the live game has 10 tableaus and
    // the point 8, cards left in the last two would otherwise remain in the rebuilt game.
    GenFreeAllCards(target);
    target->vars.numFoundations = GenUndoCountInPoint(d, GEN_SET_FOUNDATION);
    target->vars.numTableaus = GenUndoCountInPoint(d, GEN_SET_TABLEAU);
    target->vars.numFans = GenUndoCountInPoint(d, GEN_SET_FAN);
    target->vars.numReserves = GenUndoCountInPoint(d, GEN_SET_RESERVE);
    target->vars.numCells = GenUndoCountInPoint(d, GEN_SET_CELL);
    // Pile headers go first: they set the storage and the counts against which each card record is
    // checked when it is placed further down.
    UndoCopyUndoGroupToGenGroup(d, &target->deck, &d->deck, GEN_SET_DECK);
    UndoCopyUndoGroupToGenGroup(d, &target->waste, &d->waste, GEN_SET_WASTE);
    for (const GenUndoKind &k : gen_undo_kinds)
    {
        CardGroup *piles = GenUndoGamePiles(target, k.base);
        _GenUndoCardGroup *recorded = GenUndoPointPiles(d, k.base);
        for (int i = 0; i < GenUndoCountInPoint(d, k.base); i++)
            UndoCopyUndoGroupToGenGroup(d, &piles[i], &recorded[i], k.base + i);
    }
    const int records = GenUndoClamp(d->numCardRecords, GEN_UNDO_MAX_CARD_RECORDS);
    for (int i = 0; i < records; i++)
    {
        _GenUndoCard *r = &d->cards[i];
        CardGroup *pile = GenUndoPileOfPlace(target, r->place);
        if (!pile)
        {
            DebugError(ENG_FUNC, "Invalid group_where %d", r->place);
            continue;
        }
        UndoCopyUndoCardToGenGroupCard(pile, r);
    }

    // A damaged point is refused whole: emptying one pile would lose its cards.
    bool ok = UndoCheckGenGroup(&target->deck, 1) && UndoCheckGenGroup(&target->waste, 1);
    for (const GenUndoKind &k : gen_undo_kinds)
    {
        CardGroup *piles = GenUndoGamePiles(target, k.base);
        // Runs to the kind's maximum rather than the count in use, so unused piles are checked and
        // updated as well.
        for (int i = 0; i < k.max; i++)
            if (!UndoCheckGenGroup(&piles[i], 1))
                ok = false;
    }
    // The deal group is not part of a point, so only its count is checked, not its cards.
    if (!UndoCheckGenGroup(&target->deal.group, 0))
        ok = false;
    target->vars.familyCounter = d->familyCounter;
    // Null tells the caller that the point cannot be used. The target still belongs to the caller,
    // which has to free it in either case.
    return ok ? target : nullptr;
}

// Prepares a pile for its cards: old storage is released, the recorded capacity is set up and the
// count is put in place. The slots get their contents later, from the card records.
void GenClass::UndoCopyUndoGroupToGenGroup(_GenUndoDetails *, CardGroup *to, _GenUndoCardGroup *from, int)
{
    if (!to || !from)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    to->FreeCards();
    to->num_cards = 0;
    if (from->capacity > 0)
        to->SetMaxCards(from->capacity);
    to->num_cards = from->numCards;
    to->position.x = from->x;
    to->position.y = from->y;
    to->position.z = from->z;
}

// Writes one record into its slot. The pile's header must already have been restored, because the
// index is checked against its count and storage.
char GenClass::UndoCopyUndoCardToGenGroupCard(CardGroup *group, _GenUndoCard *r)
{
    if (!group || !r)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const int index = r->index, count = group->num_cards;
    // Lets through slot 0 of an empty pile, which was recorded although no card lies there. With a
    // count of 5 the valid indexes are 0 to 4; with a count of 0 only 0 passes.
    const bool emptySlot = index == 0 && count == 0;
    if (index < 0 || (index >= count && !emptySlot) || !group->card || index >= group->max_cards)
    {
        DebugError(ENG_FUNC, "Invalid group m_pos [%d, %d]", index, count);
        return false;
    }
    Card &c = group->card[index];
    c.suit = static_cast<_CardsSuit>(r->suit);
    c.rank = static_cast<_CardsRank>(r->rank);
    c.face_up = r->faceUp;
    c.second_deck = r->secondDeck;
    c.position = {r->x, r->y, r->z};
    // The rest position is not recorded separately, so the restored card is at home where it lies.
    c.home_position = c.position;
    c.group = group;
    c.cards = cards;
    c.UpdateRenderNumber();
    c.UpdateMatrix();
    return true;
}

// Besides checking, this updates each pile that passes and has storage, so it is also the last
// step of a rebuild and not a pure test.
char GenClass::UndoCheckGenGroup(CardGroup *group, char checkCards)
{
    if (!group)
        return false;
    if (group->num_cards < 0 || group->num_cards > group->max_cards)
    {
        DebugError(ENG_FUNC, "Invalid num cards %d", group->num_cards);
        return false;
    }
    if (checkCards)
        for (int i = 0; group->card && i < group->num_cards; i++)
        {
            const Card &c = group->card[i];
            if (c.suit < 0 || c.rank < 0 || c.face_up < 0 || c.position.z <= -100)
            {
                DebugError(ENG_FUNC, "Invalid card %d", i);
                return false;
            }
        }
    if (group->card)
        group->UpdateAll(1);
    return true;
}

// --- Steps ---

bool GenClass::CanUndo(char *marked)
{
    // Cleared first, so a refusal for most reasons reports 0. The exception is a marked point at
    // the default level, where the answer is false but *marked is 1.
    if (marked)
        *marked = 0;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    GenAnimGameOver *celebration = game ? game->GetAnimGameOver() : nullptr;
    if ((anim && anim->IsOn()) || (celebration && celebration->IsOn()))
        return false;
    // The game with the code CLOC has no undo. The test for a number of at least 0 keeps a
    // negative current number from matching a lookup that answers the same negative value.
    if (gen.gameOver || (currentGameNum >= 0 && currentGameNum == GamesGetGameNumFromNameCode("CLOC", 0)))
        return false;
    // Index 0 is the starting position, with nothing before it to return to.
    if (!undoList || undoIndex <= 0 || undoCount <= 0)
        return false;
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    // Level 0 forbids undo, level 2 allows each step, and other levels allow only unmarked ones.
    // Without options, level 1 applies.
    const int level = options ? options->undoLevel : 1;
    if (level == 0)
        return false;
    // The mark is read from the current point, not the one being returned to, because it describes
    // the move that led to the current position.
    const char isMarked = undoList[undoIndex].marked;
    if (marked)
        *marked = isMarked;
    if (level == 2)
        return true;
    return !isMarked;
}

// Needs a point after the current one: with 6 points, index 4 can redo and index 5 cannot. The
// undo level plays no part here.
bool GenClass::CanRedo()
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    GenAnimGameOver *celebration = game ? game->GetAnimGameOver() : nullptr;
    if ((anim && anim->IsOn()) || (celebration && celebration->IsOn()))
        return false;
    if (gen.gameOver)
        return false;
    return undoList && undoIndex < undoCount - 1;
}

// Moves the index one step, rebuilds that point in a scratch game and copies it over the live one
// only if the rebuild succeeds. A refused step puts the index back and leaves the live piles as
// they were.
void GenClass::UndoOrRedo(char undo)
{
    ClearAllCardHighlights();
    char marked = 0;
    if (undo)
    {
        if (!CanUndo(&marked))
            return;
        // The index moves before the rebuild, which reads the point at undoIndex.
        undoIndex--;
    }
    else
    {
        if (!CanRedo())
            return;
        undoIndex++;
    }
    _Gen *scratch = GenMalloc();
    if (!scratch)
    {
        undoIndex += undo ? 1 : -1;
        return;
    }
    if (!UndoCreateGenFromUndoDetails(undoIndex, scratch))
    {
        DebugError(ENG_FUNC, "Damaged undo point %d: step refused", undoIndex);
        GenFree(scratch);
        undoIndex += undo ? 1 : -1;
        return;
    }
    // The scratch game is the live one with the point's piles, counts and counter: the rules
    // and the counters of the live game stay.
    GenCopy(&gen, scratch, 0, 1);
    UpdateAllTextures(&gen);
    GenFree(scratch);
    if (undo)
    {
        // Counted after the copy, which would overwrite an increase made to the live game since
        // the scratch was built. The mark belongs to the point just left, as CanUndo read it
        // before the index moved. Redo changes neither counter.
        if (marked)
            gen.vars.markedUndoCount++;
        else
            gen.vars.plainUndoCount++;
    }
    UpdateCardsRandomRotations();
    UpdateCardsRandomOffsets(0);
    UpdateDeckSpacePicture(0);
    // The score is computed from the live game and its counters, so it has to follow both the copy
    // and the counting above.
    GenScore *score = game ? game->GetScore() : nullptr;
    if (score)
        score->CalculateCurrentScore();
    UndoUpdateButtons();
    UpdatePickableCardsList();
    DebugNote("%s to undo point %d of %d.", undo ? "Undone" : "Redone", undoIndex, undoCount);
}

// --- The entry points the rest of the engine calls: reset, a point with the buttons refreshed, the buttons alone ---

void GenClass::UndoReset()
{
    // A point put off until an animation ends is cancelled too; otherwise it would be taken into
    // the list that has just been emptied.
    undoPointPending = 0;
    undoCount = 0;
    // With -1 the next point lands in slot 0 as a new starting position, with no comparison and no
    // mark. The list's memory is kept for it.
    undoIndex = -1;
}

void GenClass::UndoAddPoint(char)
{
    UndoAddPointAndUpdateButtons();
}

void GenClass::UndoUpdateButtons()
{
    // Without a game or an in-game screen there are no buttons to refresh, and the call does
    // nothing.
    GenInGameCC *screen = game ? game->GetInGameCC() : nullptr;
    if (screen)
        screen->UpdateUndoRedoButtons();
}
