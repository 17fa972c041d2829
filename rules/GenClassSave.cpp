// The compact state of a game and the saved-game files: packing the live game into one block,
// writing it encrypted, reading, checking and unpacking it, and resuming or deleting the game
// in progress. A saved file is outside input: everything in it is checked before anything is
// allocated for it or built from it.

#include "rules/GenClass.h"

#include <cstdio>
#include <cstring>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscValues.h"
#include "engine/core/EngPrefFolder.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/EngMemTraverse.h"
#include "rules/GenClassKivCards.h"
#include "records/UserInfo.h"


namespace
{
// The reserves a block stores: the save count when it covers the reserves in use, else the
// reserves in use. The size and the packing both use this one count.
int GenSaveReservesStored(const _GenVars *v)
{
    // The save count wins only when it is positive and at least as large as the count in use. With
    // 3 reserves in use, a save count of 5 stores 5 records, while a save count of 2 or 0 stores
    // 3, so no reserve in use is dropped.
    if (v->numReservesForSave > 0 && v->numReservesForSave >= v->numReserves)
        return v->numReservesForSave;
    return v->numReserves;
}

// The counts of a rules block are within the engine's limits (the block may come from a file).
bool GenSaveVarsOk(const _GenVars *v)
{
    // The upper limits are inclusive because these are counts, not indexes. The save count needs
    // its own check because GenSaveReservesStored may return it, and GenSaveFilePiles then walks
    // that many entries of the reserves array. A block that fails here must not reach the size
    // calculation or the pile walk.
    return v->numFoundations >= 0 && v->numFoundations <= GEN_MAX_FOUNDATIONS && v->numCells >= 0 &&
           v->numCells <= GEN_MAX_CELLS && v->numTableaus >= 0 && v->numTableaus <= GEN_MAX_TABLEAUS &&
           v->numFans >= 0 && v->numFans <= GEN_MAX_FANS && v->numReserves >= 0 &&
           v->numReserves <= GEN_MAX_RESERVES && v->numReservesForSave >= 0 &&
           v->numReservesForSave <= GEN_MAX_RESERVES && v->numCards >= 0 && v->numCards <= GEN_MAX_CARDS;
}

// The number of pile records that follow the header. The deck, the waste, the deal and the
// selection are not counted, since they lie inside the header. The same sum is written into the
// block and compared again on reading, so a new kind of pile has to be added both here and in
// GenSaveFilePiles.
int GenSaveGroupCount(const _GenVars *v)
{
    return GenSaveReservesStored(v) + v->numFans + v->numTableaus + v->numCells + v->numFoundations;
}

// The bytes are copied because a field of a stored record may start at an address that is not a
// multiple of four. The value is taken in the machine's own byte order, just as the packing wrote
// it.
EngInt32 GenSaveReadInt32(const EngUInt8 *p)
{
    EngInt32 v;
    memcpy(&v, p, 4);
    return v;
}

// The most a stored counter of moves or undo points may hold: far beyond any game, and far
// enough below the largest int that counting on from it cannot wrap.
#define GEN_SAVE_MAX_COUNT 100000000

// The lower end is -1, not 0, so a rank field holding -1 passes. The same range serves the rank
// fields of the rules block and the ranks of the recorded pick-up run.
bool GenSaveRankOk(EngInt32 rank)
{
    return rank >= -1 && rank <= 14;
}

// The rules block read from a file: its counts (as for packing), and every counter and rank
// the rules count on from or look up by.
bool GenSaveReadVarsOk(const _GenVars *v)
{
    // These counters are tested as one list, so that each is both non-negative and capped. Zero
    // passes here, although SaveCurrentGame does not write a game whose undoPointCount is below 1.
    const EngInt32 counters[] = {v->undoPointCount, v->markedUndoCount, v->plainUndoCount, v->moveCount,
                                 v->noMoveCount};
    for (EngInt32 c : counters)
        if (c < 0 || c > GEN_SAVE_MAX_COUNT)
            return false;
    // This is stricter than the test made before packing, which stops at GenSaveVarsOk. A block
    // can therefore be written and still be refused on reading if, for example, a rank lies
    // outside -1 to 14.
    return GenSaveVarsOk(v) && v->numDealCards >= 0 && v->numDealCards <= GEN_MAX_CARDS &&
           GenSaveRankOk(v->baseRank) && GenSaveRankOk(v->tableauSpaceRank) &&
           GenSaveRankOk(v->fanSpaceRank) && v->familyCounter >= -1;
}

// A place number as a stored block holds it: none (0 or -1), or a pile within the engine's
// limits. The block's own counts are not the bound: a deal's places stay as they were dealt
// while some games take piles away later.
bool GenSavePlaceOk(EngInt32 place)
{
    // These places are single numbers, with no pile index added to them, so they are compared for
    // equality. The kinds below take an index and need a range.
    if (place == 0 || place == -1 || place == GEN_SET_DECK || place == GEN_SET_WASTE ||
        place == GEN_SET_DEAL || place == GEN_PLACE_SELECTION)
        return true;
    const struct
    {
        int base, count;
    } kinds[] = {{GEN_SET_FOUNDATION, GEN_MAX_FOUNDATIONS}, {GEN_SET_CELL, GEN_MAX_CELLS},
                 {GEN_SET_TABLEAU, GEN_MAX_TABLEAUS},       {GEN_SET_FAN, GEN_MAX_FANS},
                 {GEN_SET_RESERVE, GEN_MAX_RESERVES}};
    // Each range is half open: with room for count piles the last valid place is base + count - 1,
    // and base + count itself is refused unless another kind's range covers it.
    for (const auto &k : kinds)
        if (place >= k.base && place < k.base + k.count)
            return true;
    return false;
}

// The stored deal: every card's destination is a place.
bool GenSaveDealOk(const EngUInt8 *deal)
{
    // All GEN_MAX_CARDS entries are tested, however many cards the deal holds, so the entries past
    // the last dealt card must also hold 0, -1 or a real place.
    for (int i = 0; i < GEN_MAX_CARDS; i++)
        if (!GenSavePlaceOk(GenSaveReadInt32(deal + offsetof(_DealCompact, place) + 4 * i)))
            return false;
    return true;
}

// The stored selection: its source and the run the pick-up rules recorded lie in the block.
bool GenSaveSelectionOk(const EngUInt8 *sel)
{
    // The record is read field by field through offsetof from raw bytes, because it lies unaligned
    // in the block and has not been copied into a struct yet.
    const EngUInt8 *d = sel + offsetof(_SelectionCompact, details);
    const EngInt32 set = GenSaveReadInt32(d + offsetof(_GenPickupDetails, groupSet));
    const EngInt32 num = GenSaveReadInt32(d + offsetof(_GenPickupDetails, groupNum));
    const EngInt32 indexes[] = {GenSaveReadInt32(d + offsetof(_GenPickupDetails, firstIndex)),
                                GenSaveReadInt32(d + offsetof(_GenPickupDetails, endIndex)),
                                GenSaveReadInt32(d + offsetof(_GenPickupDetails, numCards))};
    if (!GenSavePlaceOk(GenSaveReadInt32(sel + offsetof(_SelectionCompact, sourcePlace))) ||
        !GenSavePlaceOk(GenSaveReadInt32(d + offsetof(_GenPickupDetails, place))))
        return false;
    // The set must be one of the listed kinds, with 0 for none. This comes before set and num are
    // added, because the sum alone would not show whether the base itself was a known one.
    const bool setKnown = set == 0 || set == GEN_SET_FOUNDATION || set == GEN_SET_CELL || set == GEN_SET_TABLEAU ||
                          set == GEN_SET_FAN || set == GEN_SET_DECK || set == GEN_SET_WASTE || set == GEN_SET_RESERVE;
    // The bound on num is a first coarse limit, which also keeps the addition small. For a set
    // other than 0 the sum set + num must then be a place as well: num 2 with the tableau base
    // means the third tableau, and passes only if the engine has room for that many.
    if (!setKnown || num < 0 || num >= GEN_MAX_FANS || (set != 0 && !GenSavePlaceOk(set + num)))
        return false;
    // GEN_MAX_CARDS itself is allowed, since one of these values is a card count and another an
    // end index, which may stand just past the last card.
    for (EngInt32 i : indexes)
        if (i < 0 || i > GEN_MAX_CARDS)
            return false;
    const EngUInt8 *tiny = d + offsetof(_GenPickupDetails, cards);
    for (int i = 0; i < GEN_MAX_CARDS; i++)
    {
        // Each recorded card takes three bytes, with the suit first and the rank second, so card 5
        // is read from bytes 15 and 16. The casts to a signed byte matter: a stored 0xFF becomes
        // -1 and passes as none, where an unsigned reading would give 255 and refuse the block.
        const int suit = static_cast<EngInt8>(tiny[3 * i]), rank = static_cast<EngInt8>(tiny[3 * i + 1]);
        if (suit < -1 || suit > 3 || !GenSaveRankOk(rank))
            return false;
    }
    return true;
}

// The piles in file order after the header: reserves stored, foundations, tableaus, fans, cells.
int GenSaveFilePiles(_Gen *g, CardGroup **out, int max)
{
    // The counts come from the game's own rules block, so g->vars must be filled before this is
    // called. The pointers lead into g itself, and the caller must not keep them longer than g.
    const _GenVars *v = &g->vars;
    int n = 0;
    struct
    {
        CardGroup *piles;
        int count;
    } kinds[] = {{g->reserves, GenSaveReservesStored(v)},
                 {g->foundations, v->numFoundations},
                 {g->tableaus, v->numTableaus},
                 {g->fans, v->numFans},
                 {g->cells, v->numCells}};
    // If the counts add up to more than max, the list is cut short without a message. Packing and
    // unpacking both notice it afterwards, because their final position then falls short of the
    // block size.
    for (auto &k : kinds)
        for (int i = 0; i < k.count && n < max; i++)
            out[n++] = &k.piles[i];
    return n;
}

bool GenSaveNameIsSafe(const char *name)
{
    // A null or empty name is refused along with the two directory names. The separators and the
    // colon are refused anywhere in the name, so "a.b" passes while "a/b" and "c:x" do not.
    if (!name || !name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    return !strchr(name, '/') && !strchr(name, '\\') && !strchr(name, ':');
}
} // namespace

// --- The compact state ---

unsigned GenClass::CalcSizeofGenCompactFromVars(const _GenVars *v)
{
    // Zero is the failure value, and the packing treats it as such. A real size is at least the
    // header size, even for a game without piles. With 4 foundations, 7 tableaus and nothing else,
    // the result is the header plus 11 group records.
    if (!v)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return 0;
    }
    return GEN_COMPACT_HEADER_SIZE + GEN_COMPACT_GROUP_SIZE * static_cast<unsigned>(GenSaveGroupCount(v));
}

// The block belongs to the class, and this is where it is given back. Calling it with no block
// logs an error, so a caller that is unsure tests compactState first. Pointer and size are cleared
// together because the unpacking trusts the size whenever the pointer is set.
void GenClass::FreeCompactedCardDetails()
{
    if (!compactState)
    {
        DebugError(ENG_FUNC, "No details exist.");
        return;
    }
    EngFree(compactState, 1, "GenClass::CompactState");
    compactState = nullptr;
    compactStateSize = 0;
}

// Clears the path and drops a block left over from an earlier save or load. Having no block is
// normal here, hence the test before the call that would log it.
void GenClass::ResetSavedGameState()
{
    savedGamePath[0] = 0;
    if (compactState)
        FreeCompactedCardDetails();
}

char GenClass::FillSelectionCompactFromSelection(_Selection *from, _SelectionCompact *to)
{
    if (!from || !to)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    // The cards go first, and a failure leaves the rest of the record unset. The caller counts the
    // failure and throws the whole block away, so a half-filled record is not kept.
    if (!from->group.FillCompactCardGroupOld(&to->group))
        return false;
    to->sourcePlace = from->block.sourcePlace;
    to->details = from->block.details;
    return true;
}

char GenClass::FillSelectionFromSelectionCompact(const _SelectionCompact *from, _Selection *to)
{
    if (!from || !to)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    // The group is rebuilt with this object's cards. If that fails, the source place and the
    // pick-up details of the target keep their earlier values.
    if (!to->group.SetupFromCompactCardGroupOld(cards, &from->group))
        return false;
    to->block.sourcePlace = from->sourcePlace;
    to->block.details = from->details;
    return true;
}

char GenClass::FillDealCompactFromDeal(_Deal *from, _DealCompact *to)
{
    if (!from || !to)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    // The size is taken from the destination array, so the place arrays of _Deal and _DealCompact
    // must have the same length.
    memcpy(to->place, from->place, sizeof(to->place));
    to->style = from->style;
    to->firstToFoundation = from->firstToFoundation;
    // The record is built in freshly allocated memory, so these two spare bytes are cleared to
    // keep leftover memory out of the saved block.
    to->zero[0] = to->zero[1] = 0;
    to->timeFactor = from->timeFactor;
    return from->group.FillCompactCardGroupOld(&to->group);
}

char GenClass::FillDealFromDealCompact(const _DealCompact *from, _Deal *to)
{
    if (!from || !to)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    // The places are copied as they stand. When the record comes from a file, GenSaveDealOk has
    // already tested them in FillGenFromCompactedCardDetails.
    memcpy(to->place, from->place, sizeof(to->place));
    to->style = from->style;
    to->firstToFoundation = from->firstToFoundation;
    to->timeFactor = from->timeFactor;
    return to->group.SetupFromCompactCardGroupOld(cards, &from->group);
}

// Packs the game into a new block held in compactState. On success the block stays there and the
// caller must release it with FreeCompactedCardDetails; on failure no block is left. The block is
// written strictly in sequence, and FillGenFromCompactedCardDetails reads it at fixed offsets, so
// any change to the order or the size of a field here must be made there too.
bool GenClass::FillCompactedCardDetailsFromGen(_Gen *from, unsigned *sizeOut)
{
    if (!from)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    if (compactState)
    {
        DebugError(ENG_FUNC, "Warning: Already exists.");
        FreeCompactedCardDetails();
    }
    // The counts are tested before anything is sized from them, since they decide both the length
    // of the block and how far the pile arrays are read.
    if (!GenSaveVarsOk(&from->vars))
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    const unsigned size = CalcSizeofGenCompactFromVars(&from->vars);
    if (sizeOut)
        *sizeOut = size;
    if (!size)
        return false;
    compactState = EngMalloc(size, "GenClass::CompactState", 1);
    if (!compactState)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    compactStateSize = static_cast<EngInt32>(size);
    EngMemTraverse cursor(size, compactState);

    // The compact records are large: one scratch block serves each in turn.
    _DealCompact *deal = static_cast<_DealCompact *>(EngMalloc(sizeof(_DealCompact), ENG_FUNC, 1));
    _SelectionCompact *sel =
        static_cast<_SelectionCompact *>(EngMalloc(sizeof(_SelectionCompact), ENG_FUNC, 1));
    _CardGroupCompactOld *group =
        static_cast<_CardGroupCompactOld *>(EngMalloc(sizeof(_CardGroupCompactOld), ENG_FUNC, 1));
    // Failures are added up instead of returning at once, so that every path passes the single
    // place below where the scratch records and a faulty block are released.
    int errors = 0;
    if (!deal || !sel || !group)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        errors++;
    }
    else
    {
        // The version and the group count take 4 bytes each and the two flags one byte each, so
        // the rules block starts at 4 + 4 + 1 + 1 = 10. The unpacking relies on this number.
        const float version = GEN_SAVE_VERSION;
        const EngInt32 groups = GenSaveGroupCount(&from->vars);
        errors += !cursor.Set(&version, 4);
        errors += !cursor.Set(&groups, 4);
        errors += !cursor.Set(&from->inited, 1);
        errors += !cursor.Set(&from->gameOver, 1);
        errors += !cursor.Set(&from->vars, sizeof(_GenVars));
        errors += !from->deck.FillCompactCardGroupOld(group);
        errors += !cursor.Set(group, sizeof(*group));
        errors += !from->waste.FillCompactCardGroupOld(group);
        errors += !cursor.Set(group, sizeof(*group));
        errors += !FillDealCompactFromDeal(&from->deal, deal);
        errors += !cursor.Set(deal, sizeof(*deal));
        errors += !FillSelectionCompactFromSelection(&from->selection, sel);
        errors += !cursor.Set(sel, sizeof(*sel));
    }
    if (errors)
        DebugError(ENG_FUNC, "Filling header caused %d errors", errors);
    else if (cursor.GetCurrentPos() != GEN_COMPACT_HEADER_SIZE)
    {
        // The position reached must equal the header constant, because the reader looks for the
        // first pile record exactly there. A field added to one of the records without a change of
        // the constant is caught here, before a file is written.
        DebugError(ENG_FUNC, "Header size mismatch (%lu != %lu)",
                   static_cast<unsigned long>(cursor.GetCurrentPos()),
                   static_cast<unsigned long>(GEN_COMPACT_HEADER_SIZE));
        errors++;
    }
    if (!errors)
    {
        CardGroup *piles[GEN_COMPACT_MAX_GROUPS];
        const int n = GenSaveFilePiles(from, piles, GEN_COMPACT_MAX_GROUPS);
        for (int i = 0; i < n; i++)
        {
            // The one scratch record is refilled for each pile and copied into the block straight
            // away, so its contents matter only until the next turn of the loop.
            errors += !piles[i]->FillCompactCardGroupOld(group);
            errors += !cursor.Set(group, sizeof(*group));
        }
        if (errors)
            DebugError(ENG_FUNC, "Filling groups caused %d errors", errors);
        else if (cursor.GetCurrentPos() != size)
        {
            // Reaching a different end than the calculated size means that the pile list and
            // GenSaveGroupCount disagree, and such a block could not be read back.
            DebugError(ENG_FUNC, "Size mismatch (%lu != %lu)",
                       static_cast<unsigned long>(cursor.GetCurrentPos()), static_cast<unsigned long>(size));
            errors++;
        }
    }
    if (deal)
        EngFree(deal, 1, ENG_FUNC);
    if (sel)
        EngFree(sel, 1, ENG_FUNC);
    if (group)
        EngFree(group, 1, ENG_FUNC);
    if (errors)
    {
        // A partly filled block must not remain in compactState, where a later unpacking would
        // take it for a complete one.
        FreeCompactedCardDetails();
        return false;
    }
    return true;
}

// Rebuilds a game from compactState in two stages: first the whole block is checked, then the
// target is emptied and filled. A block refused in the first stage leaves the target as it was,
// but an error in the second leaves it partly built. The block is released when asked for and
// after any failure, so a caller that gets false must not release it again.
bool GenClass::FillGenFromCompactedCardDetails(_Gen *target, char release)
{
    if (!compactState)
    {
        DebugError(ENG_FUNC, "No details exist.");
        return false;
    }
    bool ok = false;
    const unsigned size = static_cast<unsigned>(compactStateSize);
    const EngUInt8 *block = static_cast<const EngUInt8 *>(compactState);
    float version = 0;
    EngInt32 groups = 0;
    _GenVars vars;
    if (!target)
        DebugError(ENG_FUNC, "Parameters error.");
    else if (size < GEN_COMPACT_HEADER_SIZE)
        DebugError(ENG_FUNC, "Header size mismatch (%lu != %lu)", static_cast<unsigned long>(size),
                   static_cast<unsigned long>(GEN_COMPACT_HEADER_SIZE));
    else
    {
        // The header fields are copied out at the offsets the packing produced: version at 0,
        // group count at 4, rules at 10. The flags at 8 and 9 are read later, once the block has
        // passed.
        memcpy(&version, block, 4);
        memcpy(&groups, block + 4, 4);
        memcpy(&vars, block + 10, sizeof(vars));
        // The order matters: the counts are held to their limits before the group count and the
        // size are worked out from them. The stored group count and the block size must then both
        // agree with the rules.
        if (!EngMiscIsFloatAlmostEqual(version, GEN_SAVE_VERSION))
            DebugError(ENG_FUNC, "Bad version %.2f (not %.2f)", version, GEN_SAVE_VERSION);
        else if (!GenSaveReadVarsOk(&vars) || groups != GenSaveGroupCount(&vars))
            DebugError(ENG_FUNC, "Problem in data.");
        else if (CalcSizeofGenCompactFromVars(&vars) != size)
            DebugError(ENG_FUNC, "Size mismatch (%lu != %lu)", static_cast<unsigned long>(size),
                       static_cast<unsigned long>(CalcSizeofGenCompactFromVars(&vars)));
        else
            ok = true;
    }
    // Every pile record, the deal and the selection are checked before the target is touched.
    const unsigned offsets[] = {138, 22102, 44066 + offsetof(_DealCompact, group), 66662};
    // The offsets follow from the record sizes: the deck starts at 138, the waste one group record
    // of 21964 bytes later at 22102, the deal at 44066 and the selection at 66662. When the header
    // was already refused, pilesOk is set to true without reading the block, which may be too
    // short, and no second error is logged.
    bool pilesOk = !ok || (GenSaveDealOk(block + 44066) && GenSaveSelectionOk(block + 66662));
    for (unsigned i = 0; ok && pilesOk && i < sizeof(offsets) / sizeof(offsets[0]); i++)
        if (!CardGroup::IsCompactCardGroupOldSound(reinterpret_cast<const _CardGroupCompactOld *>(block + offsets[i])))
            pilesOk = false;
    // The size was matched to the counts above, so stepping by one group record from the end of
    // the header lands exactly on the end of the block.
    for (unsigned p = GEN_COMPACT_HEADER_SIZE; ok && pilesOk && p < size; p += GEN_COMPACT_GROUP_SIZE)
        if (!CardGroup::IsCompactCardGroupOldSound(reinterpret_cast<const _CardGroupCompactOld *>(block + p)))
            pilesOk = false;
    if (ok && !pilesOk)
    {
        DebugError(ENG_FUNC, "Problem in data.");
        ok = false;
    }

    if (ok)
    {
        int errors = 0;
        // From here on the old contents of the target are gone, whatever happens next.
        // DoResumeGame therefore loads into layoutGen and copies to the live game only after
        // success.
        GenFreeGenInternals(target);
        target->inited = block[8];
        target->gameOver = block[9];
        // The rules must be in place before GenSaveFilePiles is called on the target below, since
        // it takes the number of piles of each kind from them.
        target->vars = vars;
        const _CardGroupCompactOld *in = reinterpret_cast<const _CardGroupCompactOld *>(block + 138);
        errors += !target->deck.SetupFromCompactCardGroupOld(cards, in);
        in = reinterpret_cast<const _CardGroupCompactOld *>(block + 22102);
        errors += !target->waste.SetupFromCompactCardGroupOld(cards, in);
        // The deal and selection records lie unaligned in the block: each is read from a copy.
        _DealCompact *deal = static_cast<_DealCompact *>(EngMalloc(sizeof(_DealCompact), ENG_FUNC, 0));
        _SelectionCompact *sel =
            static_cast<_SelectionCompact *>(EngMalloc(sizeof(_SelectionCompact), ENG_FUNC, 0));
        if (deal && sel)
        {
            memcpy(deal, block + 44066, sizeof(*deal));
            memcpy(sel, block + 66662, sizeof(*sel));
            errors += !FillDealFromDealCompact(deal, &target->deal);
            errors += !FillSelectionFromSelectionCompact(sel, &target->selection);
        }
        else
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            errors++;
        }
        if (deal)
            EngFree(deal, 1, ENG_FUNC);
        if (sel)
            EngFree(sel, 1, ENG_FUNC);
        CardGroup *piles[GEN_COMPACT_MAX_GROUPS];
        const int n = GenSaveFilePiles(target, piles, GEN_COMPACT_MAX_GROUPS);
        unsigned pos = GEN_COMPACT_HEADER_SIZE;
        // The pile list and the position advance together, in the same order as the packing wrote
        // them. The first record belongs to the first reserve, or to the first foundation when no
        // reserves are stored.
        for (int i = 0; i < n; i++, pos += GEN_COMPACT_GROUP_SIZE)
            errors += !piles[i]->SetupFromCompactCardGroupOld(
                cards, reinterpret_cast<const _CardGroupCompactOld *>(block + pos));
        if (errors)
        {
            DebugError(ENG_FUNC, "%d errors", errors);
            ok = false;
        }
        else if (pos != size)
        {
            DebugError(ENG_FUNC, "Size mismatch (%lu != %lu)", static_cast<unsigned long>(pos),
                       static_cast<unsigned long>(size));
            ok = false;
        }
    }
    if (release || !ok)
        FreeCompactedCardDetails();
    return ok;
}

// --- Files ---

char GenClass::SetupSavedGameFilename(char kind, char createFolder)
{
    // The path is shared by all file operations of the class and is cleared first, so a refused
    // call leaves it empty instead of naming the previous file.
    savedGamePath[0] = 0;
    _UserInfo *user = game ? game->GetUserInfo() : nullptr;
    if (!user)
    {
        DebugError(ENG_FUNC, "No user.");
        return false;
    }
    char name[sizeof(user->name)];
    // The whole array is copied and its last byte forced to zero, so the checks and the printing
    // below stop inside the copy even if the stored name fills its array.
    memcpy(name, user->name, sizeof(name));
    name[sizeof(name) - 1] = 0;
    // The name becomes part of a path: one that could leave the folder is refused.
    if (!GenSaveNameIsSafe(name))
    {
        DebugError(ENG_FUNC, "Invalid player name.");
        return false;
    }
    if (currentGameNum < 0 || currentGameNum >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid cur game num %d", currentGameNum);
        return false;
    }
    const char *gameFile = GetGameFilename(-1);
    if (!gameFile || !gameFile[0])
        return false;
    int written;
    // Layout files carry no player name and so are shared between players. For a player Ann and a
    // game file name X, the game in progress is "Ann_X.cvd" in SavedGames and the other kinds
    // there end in ".cvm", so the two can lie side by side.
    if (kind == GEN_SAVED_GAME_LAYOUT)
        written = snprintf(savedGamePath, sizeof(savedGamePath), "%s%s%s.cvm",
                           PrefFolderGetSubFolder("Layouts", createFolder), "\\", gameFile);
    else
        written = snprintf(savedGamePath, sizeof(savedGamePath), "%s%s%s_%s%s",
                           PrefFolderGetSubFolder("SavedGames", createFolder), "\\", name, gameFile,
                           kind == GEN_SAVED_GAME ? ".cvd" : ".cvm");
    // snprintf returns the length the full text would need without its terminating zero, so a
    // result equal to the array size already means that a character was cut off. The shortened
    // path is wiped because it could name another file.
    if (written < 0 || written >= static_cast<int>(sizeof(savedGamePath)))
    {
        DebugError(ENG_FUNC, "Path too long.");
        savedGamePath[0] = 0;
        return false;
    }
    return true;
}

bool GenClass::WriteGenToSavedGameFile(const char *path, _Gen *from)
{
    if (!from)
    {
        DebugError(ENG_FUNC, "No genp");
        return false;
    }
    if (!path || !path[0])
    {
        DebugError(ENG_FUNC, "No filename.");
        return false;
    }
    // The packing goes through the shared compactState and replaces any block waiting there. If it
    // fails it has released its block itself, so this early return has nothing to free.
    unsigned size = 0;
    if (!FillCompactedCardDetailsFromGen(from, &size))
    {
        DebugError(ENG_FUNC, "Invalid data to write.");
        return false;
    }
    bool ok = false;
    unsigned char *record = EngEncryptionEncrypt(compactState, size);
    // The file holds the version and the size (8 bytes), then the encrypted record, which is 16
    // bytes longer than the plain block. The size field gives the plain length: a block of 100000
    // bytes makes a file of 100024.
    const unsigned length = 8 + 16 + size;
    unsigned char *file = record ? static_cast<unsigned char *>(EngMalloc(length, ENG_FUNC, 0)) : nullptr;
    if (!record)
        DebugError(ENG_FUNC, "Problem writing game to file <%s>", path);
    else if (!file)
        DebugErrorCode(ENG_FUNC, 'OMEM');
    else
    {
        const float version = GEN_SAVE_VERSION;
        const EngInt32 stored = static_cast<EngInt32>(size);
        memcpy(file, &version, 4);
        memcpy(file + 4, &stored, 4);
        memcpy(file + 8, record, 16 + size);
        // Written whole beside the old file and renamed over it: a failed save keeps the old one.
        ok = EngFileOpenWriteAndClose(path, 0, file, length);
        if (!ok)
            DebugError(ENG_FUNC, "Could not create file <%s>", path);
    }
    if (file)
        EngFree(file, 1, ENG_FUNC);
    if (record)
        EngFree(record, 1, "EngEncryptionEncrypt");
    // Reached whether or not the write succeeded, so the block does not outlive this call.
    FreeCompactedCardDetails();
    return ok;
}

// Tests the outer file in steps and then, if there is a target, decrypts and unpacks it. With a
// null target it stops after the tests, so true then means that version, size and file length fit,
// not that the contents can be decrypted or pass the checks of the block.
bool GenClass::ReadGenFromSavedGameFile(const char *path, _Gen *target, char reportMissing)
{
    if (!path || !path[0])
    {
        DebugError(ENG_FUNC, "No filename.");
        return false;
    }
    // Having no saved file is an ordinary case for callers that look for one, so it is logged only
    // on request. Later failures are logged regardless.
    if (!EngFileExists(path, 0))
    {
        if (reportMissing)
            DebugError(ENG_FUNC, "File does not exist [%s].", path);
        return false;
    }
    EngFile file;
    if (!file.OpenForReading(path, 0, 0))
    {
        DebugError(ENG_FUNC, "Could not open file [%s].", path);
        return false;
    }
    float version = 0;
    if (!file.Read(&version, 4, 0))
    {
        DebugError(ENG_FUNC, "Could not read version [%s].", path);
        return false;
    }
    // The version is tested before the size is read, since the meaning of the following bytes
    // depends on it. The encrypted block carries the version a second time, and the unpacking
    // compares that one too.
    if (!EngMiscIsFloatAlmostEqual(version, GEN_SAVE_VERSION))
    {
        if (version < GEN_SAVE_VERSION)
            DebugError(ENG_FUNC, "Old version %.2f in file [%s]", version, path);
        else
            DebugError(ENG_FUNC, "Invalid version %.2f in file [%s]", version, path);
        return false;
    }
    EngInt32 size = 0;
    if (!file.Read(&size, 4, 0))
    {
        DebugError(ENG_FUNC, "Could not read size [%s].", path);
        return false;
    }
    // The size is held between the header and the largest possible block before memory is asked
    // for. It must be larger than the header, so a block without a single pile record is refused.
    if (size <= static_cast<EngInt32>(GEN_COMPACT_HEADER_SIZE) ||
        size > static_cast<EngInt32>(GEN_COMPACT_MAX_SIZE))
    {
        DebugError(ENG_FUNC, "Bad size (%ld) in file <%s>", static_cast<long>(size), path);
        return false;
    }
    // What remains after the header must be a whole number of pile records. The subtraction cannot
    // wrap, because the size is already known to exceed the header.
    if ((static_cast<unsigned>(size) - GEN_COMPACT_HEADER_SIZE) % GEN_COMPACT_GROUP_SIZE != 0)
    {
        DebugError(ENG_FUNC, "Bad size (%ld) in file <%s>", static_cast<long>(size), path);
        return false;
    }
    // The real length must match the stored size exactly, so a file that was cut short or has
    // something appended is refused before decryption.
    const unsigned length = file.GetSize();
    if (length != GEN_SAVED_FILE_OVERHEAD + static_cast<unsigned>(size))
    {
        DebugError(ENG_FUNC, "Bad file length (%lu) for size (%ld) in file <%s>",
                   static_cast<unsigned long>(length), static_cast<long>(size), path);
        return false;
    }
    if (!target)
        return true;
    if (compactState)
    {
        DebugError(ENG_FUNC, "Warning: Compacted card details already exist.");
        FreeCompactedCardDetails();
    }
    // The decryption writes a terminating zero after the plain text.
    compactState = EngMalloc(static_cast<unsigned>(size) + 17, "GenClass::CompactState", 1);
    if (!compactState)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    // The size kept is that of the plain block, without the 17 bytes of extra room, because the
    // unpacking compares it with the size worked out from the rules.
    compactStateSize = size;
    if (!EngEncryptionReadFromOpenFileAndDecrypt(&file, compactState, static_cast<unsigned>(size)))
    {
        DebugError(ENG_FUNC, "Could not load saved game [%s]", path);
        FreeCompactedCardDetails();
        return false;
    }
    // The block is released on both outcomes, by request on success and by the unpacking itself on
    // failure, so neither return below has to free it.
    if (!FillGenFromCompactedCardDetails(target, 1))
    {
        DebugError(ENG_FUNC, "Invalid data in saved game [%s]", path);
        return false;
    }
    return true;
}

// Reads just the first four bytes, which are stored unencrypted. A null or empty path, a file that
// cannot be opened and one too short for a version all give false, and a true result says nothing
// about the rest of the file.
bool GenClass_IsSavedGameFileVersionOk(const char *path)
{
    if (!path || !path[0])
        return false;
    EngFile file;
    if (!file.OpenForReading(path, 0, 0))
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", path);
        return false;
    }
    float version = 0;
    return file.Read(&version, 4, 0) && version == GEN_SAVE_VERSION;
}

// --- The game in progress ---

bool GenClass::SaveCurrentGame()
{
    if (currentGameNum < 0 || currentGameNum >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid cur game num %d", currentGameNum);
        return false;
    }
    // This comes before the flights are ended and the game is packed, because both work on the
    // live state that is written below.
    RestoreTrialState();
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    GenAnimGameOver *celebration = game ? game->GetAnimGameOver() : nullptr;
    // The mark is set only while animations are stopped or finished, and cleared before the
    // decision whether to keep the game.
    savingInProgress = 1;
    // Cards in flight are saved where they land. Under the celebration they only stop: the
    // game is over and is not kept.
    if (celebration && celebration->IsOn())
    {
        celebration->Stop();
        if (anim && anim->IsOn())
            anim->StopNow(1);
    }
    else if (anim)
        anim->FinishFlights();
    savingInProgress = 0;

    GenTutorials *tutorials = game ? game->GetTutorials() : nullptr;
    // These conditions are tested after the flights have ended, so they see the game as it then
    // stands. A game that is over, still being dealt, held by a tutorial or without an undo point
    // is not kept, and its older file is removed. That counts as success: true does not tell the
    // caller that a file exists.
    if ((anim && anim->IsNewDealAnimOn()) || gen.gameOver || (celebration && celebration->IsOn()) ||
        (tutorials && !tutorials->AllowsGameInput()) || gen.vars.undoPointCount < 1)
    {
        DeleteSavedGame();
        return true;
    }
    // Saving is the one use here that asks for the folder to be created; the reading and deleting
    // calls pass 0.
    if (!SetupSavedGameFilename(GEN_SAVED_GAME, 1) || !WriteGenToSavedGameFile(savedGamePath, &gen))
    {
        DebugError(ENG_FUNC, "Could not save game");
        return false;
    }
    // Reported only after the file has been written, not when an old save was deleted above.
    if (game)
        game->SavedGameWritten();
    DebugNote("Game [%s] saved: %d moves.", GetGameName(currentGameNum), gen.vars.moveCount);
    return true;
}

bool GenClass::CheckForSavedGame()
{
    // The null target limits this to the outer tests of the file. Note the side effect of a failed
    // test: the saved game and its preview copy are deleted, so this is not a mere question.
    if (!SetupSavedGameFilename(GEN_SAVED_GAME, 0) || !ReadGenFromSavedGameFile(savedGamePath, nullptr, 0))
    {
        DeleteSavedGame();
        return false;
    }
    return true;
}

bool GenClass::DoResumeGame(char)
{
    if (currentGameNum < 0 || currentGameNum >= numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid cur game num %d", currentGameNum);
        return false;
    }
    // The file is loaded into layoutGen, whose previous contents are lost, so a bad file leaves
    // the live game, its animations and its undo list alone.
    if (!SetupSavedGameFilename(GEN_SAVED_GAME, 0) || !ReadGenFromSavedGameFile(savedGamePath, &layoutGen, 0))
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (anim)
        anim->Reset();
    // The order matters from here: the old selection is dropped before the live game is replaced,
    // and the pictures, undo list and pickable cards are worked out from the new state after the
    // copy.
    ResetSelectionState();
    GenCopy(&gen, &layoutGen, 0, 1);
    UpdateLiveTextures();
    // The undo points of the previous game do not fit the new one. The list is emptied and the
    // resumed position becomes its first point, so undo cannot go back beyond it.
    UndoReset();
    UndoAddPointAndUpdateButtons();
    UpdatePickableCardsList();
    ClearAllCardHighlights();
    chosenDropTarget = -1;
    DebugNote("Game [%s] resumed: %d moves.", GetGameName(currentGameNum), gen.vars.moveCount);
    return true;
}

bool GenClass::ResumeSavedGameIfAny(char flag)
{
    // The second call runs only if the first passes, and it may still fail when the contents turn
    // out to be bad. In that case the file stays on disk, since DoResumeGame does not delete it.
    return CheckForSavedGame() && DoResumeGame(flag);
}

void GenClass::DeleteAllSavedGames()
{
    // The file names are built from currentGameNum, so it is moved through the games and put back
    // at the end. Only the files of the current player are reached, and a failed deletion does not
    // stop the loop.
    const int current = currentGameNum;
    for (int i = 0; i < numCurrentGames; i++)
    {
        currentGameNum = i;
        DeleteSavedGame();
    }
    currentGameNum = current;
}

bool GenClass::ReadSavedGameFileIntoSavedGen()
{
    // Loads into savedGen, so the game in play is not changed. A missing file gives false without
    // a log entry.
    return SetupSavedGameFilename(GEN_SAVED_GAME, 0) && ReadGenFromSavedGameFile(savedGamePath, &savedGen, 0);
}

int GenClass::GetSavedGameDealSeed()
{
    // The seed lies inside the encrypted block, so the whole file is loaded and savedGen is
    // overwritten on success. The result 0 means that no save could be read.
    return ReadSavedGameFileIntoSavedGen() ? savedGen.vars.dealSeed : 0;
}

// --- Pictures of a rebuilt game ---

void GenClass::UpdateAllTextures(_Gen *g)
{
    if (!g)
    {
        DebugError(ENG_FUNC, "No genp");
        return;
    }
    // The owner is set on every pile slot of the structure, including those the current rules do
    // not use, so that no group is left with an owner from elsewhere.
    CardGroup *singles[] = {&g->deck, &g->waste, &g->deal.group, &g->selection.group};
    for (CardGroup *s : singles)
        s->SetCardsOwner(cards);
    for (CardGroup &p : g->reserves)
        p.SetCardsOwner(cards);
    for (CardGroup &p : g->foundations)
        p.SetCardsOwner(cards);
    for (CardGroup &p : g->tableaus)
        p.SetCardsOwner(cards);
    for (CardGroup &p : g->fans)
        p.SetCardsOwner(cards);
    for (CardGroup &p : g->cells)
        p.SetCardsOwner(cards);
    // For another game than the live one the owners above have been set, but models and textures
    // are not: the calls below work on gen and not on g.
    if (g != &gen)
    {
        DebugError(ENG_FUNC, "Should only be called for gen_current.");
        return;
    }
    GenKivSetFoundationBaseRank(this, gen.vars.baseRank);
    GenKivSetDeckCardSpace(this, static_cast<char>(gen.vars.deckSpaceKind));
    // This list holds the piles in use and leaves out the deck, the waste and the held cards,
    // which is why those three get their own calls after the loop.
    CardGroup *piles[GEN_COMPACT_MAX_GROUPS];
    const int n = GenSaveFilePiles(&gen, piles, GEN_COMPACT_MAX_GROUPS);
    for (int i = 0; i < n; i++)
        GenKivSetupCardGroupModelsAndTextures(this, piles[i], 0);
    GenKivSetupCardGroupModelsAndTextures(this, &gen.deck, 0);
    GenKivSetupCardGroupModelsAndTextures(this, &gen.waste, 0);
    GenKivSetupCardGroupModelsAndTextures(this, &gen.selection.group, 0);
}

// --- Deleting the saved files of the current game (the game in progress and its preview copy) ---

char GenClass::DeleteSavedGame()
{
    // Layout files are not in this list and survive. Since each turn rebuilds savedGamePath, it no
    // longer names the game in progress afterwards, and a caller must set it up again before using
    // it.
    const char kinds[] = {GEN_SAVED_GAME, GEN_SAVED_GAME_PREVIEW};
    char ok = true;
    for (char kind : kinds)
    {
        // A failure with one kind is remembered, but the other kind is still tried.
        if (!SetupSavedGameFilename(kind, 0))
        {
            ok = false;
            continue;
        }
        // A file that is not there counts as deleted, so the result is false only when a path
        // could not be built or an existing file could not be removed.
        if (EngFileExists(savedGamePath, 0) && !EngFileDelete(savedGamePath, 1))
            ok = false;
    }
    return ok;
}
