// Quick moves: the cards under the pointer go, in one action, to the first pile of a fixed
// search order that takes them. Every candidate is tried twice: by a fast check that asks the
// drop rules directly, and by a slow check that plays a simulated drop through the game's own
// selection hook on a copy of the game. The two searches must agree; the fast answer is used.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

// A quick move lasts half a second.
static const float gen_quick_move_seconds = 0.5f;

// Returns the destination as a place, that is set base plus pile number, or 0 when nothing takes
// the cards. It only finds the destination; moving the cards is left to AnimateQuickMove, which
// needs to be told through fromDetails where the source and the card count were recorded.
int GenClass::QuickMove(int preferredSet, short preferredNum, char *fromDetails)
{
    if (fromDetails)
        *fromDetails = 0;
    // Both searches begin with a pick-up of their own, so cards already held rule out a quick
    // move.
    if (gen.selection.group.num_cards > 0)
        return 0;
    // The fast search leaves the source place and card count in gen.selection.block.details. A
    // disagreement with the slow search is reported but does not change the result.
    const int fast = DoQuickMoveCheck(1, preferredSet, preferredNum, 0);
    const int slow = DoQuickMoveCheck(0, preferredSet, preferredNum, 0);
    if (fast != slow)
        DebugError(ENG_FUNC, "fast move  %d  !=  slow move  %d", fast, slow);
    if (fromDetails)
        *fromDetails = 1;
    if (fast > 0)
        return fast;
    CountMove(0);
    return 0;
}

// Picks up the cards under the pointer, narrows the destinations by the game's rule, tries the
// preferred pile and then the fixed order, and returns the first accepting place or 0. Both modes
// share the same order, so their answers can be compared directly.
int GenClass::DoQuickMoveCheck(char fast, int preferredSet, short preferredNum, char)
{
    const _GenVars &v = gen.vars;
    // 1: the pick-up.
    int taken;
    if (!fast)
    {
        // The value 1 marks the simulated pick-up and 2 the trial drops that follow; every way out
        // of the slow search has to set it back to 0, or GenKeysAllowed would go on refusing both
        // keys.
        quickMoveActive = 1;
        MouseButtonEvent(0, 1, 1, 0, 0, nullptr);
        if (gen.selection.group.num_cards <= 0)
        {
            quickMoveActive = 0;
            return 0;
        }
        quickMoveActive = 2;
        taken = gen.selection.group.num_cards;
    }
    else
    {
        // The fast search works from the pick-up's recorded details and never looks at
        // gen.selection.group; the cards still count as part of their source pile, which is why
        // the part check subtracts them itself.
        if (!ResolvePointerPlace(0))
            return 0;
        const int set = GetGroupSetFromPlace(currentPlace);
        if (set <= 0 || !StdSelectionPickup(0, 1, 1, set))
            return 0;
        taken = gen.selection.block.details.numCards;
    }
    // Foundations, fans, cells and the waste are searched only for a single card; a run of 3, for
    // example, is offered only to tableaus and reserves.
    const char single = taken == 1;

    // 2: the game's restriction of destinations.
    char foundations = 1, tableaus = 1, fans = 1, cells = 1, waste = 1, emptyReserves = 1, fullReserves = 1;
    // Rule 1 leaves only the foundations and rule 2 only the waste; rules 3, 4 and 5 take away the
    // fans, the empty reserves and the occupied reserves. Any other value allows everything.
    switch (v.quickMoveRule)
    {
        case 1:
            tableaus = fans = cells = waste = emptyReserves = fullReserves = 0;
            break;
        case 2:
            foundations = tableaus = fans = cells = emptyReserves = fullReserves = 0;
            break;
        case 3:
            fans = 0;
            break;
        case 4:
            emptyReserves = 0;
            break;
        case 5:
            fullReserves = 0;
            break;
        default:
            break;
    }

    int answer = 0;
    // The first acceptance fixes the answer and turns all later calls into no-ops, so the loops
    // below need no early exit. This also matters in slow mode, where an accepted trial has
    // already ended the pick-up. Tableau 3, for instance, is answered as GEN_SET_TABLEAU + 3.
    auto tryPile = [&](CardGroup *group, int set, int num, char mustHaveCards)
    {
        if (answer || !group)
            return;
        _QMC_FastVars vars = {group, set, num};
        if (DoQuickMoveCheckPart(fast, &vars, &vars, mustHaveCards))
            answer = set + num;
    };

    // 3: a preferred destination.
    if (preferredSet == GEN_SET_TABLEAU)
    {
        // A preferred tableau that refuses the cards does not end the search: step 4 still runs
        // over all the piles allowed.
        if (!tableaus)
            DebugError(ENG_FUNC, "Place tableau but cannot check tableaus");
        else if (preferredNum < 0)
            DebugError(ENG_FUNC, "Place tableau but num %d", preferredNum);
        else if (preferredNum < v.numTableaus && preferredNum < GEN_MAX_TABLEAUS)
        {
            tryPile(&gen.tableaus[preferredNum], GEN_SET_TABLEAU, preferredNum, 1);
            // The caller expected this tableau to accept, so a refusal is an error, unless a
            // confirmDropSelectionCB is set, which silences it, or a recorded animation is
            // playing, which lowers it to a note.
            if (!answer && !confirmDropSelectionCB)
            {
                if (game && game->GetAnimPlayer() && game->GetAnimPlayer()->IsPlaying())
                    DebugNote("GenClass::DoQuickMove: Quick move [%d] check not ok for tableau %d", fast,
                              preferredNum);
                else
                    DebugError(ENG_FUNC, "Quick move [%d] check not ok for tableau %d", fast, preferredNum);
            }
        }
    }
    else if (preferredSet == GEN_SET_WASTE)
    {
        if (!waste)
            DebugError(ENG_FUNC, "Place waste but cannot check waste");
        else
            tryPile(&gen.waste, GEN_SET_WASTE, 0, 0);
    }
    else if (preferredSet != -1)
        DebugError(ENG_FUNC, "Unexpected place %d", preferredSet);

    // 4: the search order.
    if (foundations && single && v.quickMoveFoundationsFirst)
        for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
            tryPile(&gen.foundations[i], GEN_SET_FOUNDATION, i, 0);
    // Occupied tableaus come before empty ones, so an empty column is used only when no column
    // with cards will do. With columns of 4, 0 and 6 cards the order is 0, 2, 1.
    if (tableaus)
    {
        for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
            if (gen.tableaus[i].num_cards > 0)
                tryPile(&gen.tableaus[i], GEN_SET_TABLEAU, i, 1);
        for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
            if (gen.tableaus[i].num_cards <= 0)
                tryPile(&gen.tableaus[i], GEN_SET_TABLEAU, i, 0);
    }
    // Fans follow the same order as tableaus, occupied ones first.
    if (fans && single)
    {
        for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
            if (gen.fans[i].num_cards > 0)
                tryPile(&gen.fans[i], GEN_SET_FAN, i, 0);
        for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
            if (gen.fans[i].num_cards <= 0)
                tryPile(&gen.fans[i], GEN_SET_FAN, i, 0);
    }
    // The complement of the earlier foundation loop: quickMoveFoundationsFirst decides which of
    // the two runs, so foundations are searched once, either before the tableaus or after the
    // fans.
    if (foundations && single && !v.quickMoveFoundationsFirst)
        for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
            tryPile(&gen.foundations[i], GEN_SET_FOUNDATION, i, 0);
    if (cells && single)
        for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
            tryPile(&gen.cells[i], GEN_SET_CELL, i, 0);
    // Here the order is reversed: empty reserves are offered the cards before occupied ones.
    if (v.reservesInPlay)
    {
        if (emptyReserves)
            for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
                if (gen.reserves[i].num_cards <= 0)
                    tryPile(&gen.reserves[i], GEN_SET_RESERVE, i, 0);
        if (fullReserves)
            for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
                if (gen.reserves[i].num_cards > 0)
                    tryPile(&gen.reserves[i], GEN_SET_RESERVE, i, 0);
    }
    // Outside these two games the waste is reached only as the preferred destination.
    if (waste && single && (IsCurrentGameCode("TRPE") || IsCurrentGameCode("CRQU")))
        tryPile(&gen.waste, GEN_SET_WASTE, 0, 0);

    // 5.
    if (!fast)
    {
        quickMoveActive = 0;
        // An accepting candidate has already put the cards back.
        if (!answer)
            RestoreTrialState();
    }
    return answer;
}

// Sends the candidate to one of the two checks and reads only the structure that belongs to the
// chosen mode. The fast check asks StdSelectionDrop for a verdict while the live counts are
// briefly altered, and puts them back before it returns.
char GenClass::DoQuickMoveCheckPart(char fast, _QMC_FastVars *fastVars, _QMC_SlowVars *slowVars,
                                    char mustHaveCards)
{
    if (!fast)
    {
        if (!slowVars || !slowVars->group)
            return false;
        CardGroup *g = slowVars->group;
        // The slow check writes the new count back through this pointer; a local copy keeps that
        // away from the pile.
        short count = g->num_cards;
        return QuickMoveCheckPart_Slow(g, slowVars->set, slowVars->num, g->GetTopCardX(), g->GetTopCardY(),
                                       &count, mustHaveCards);
    }
    if (!fastVars || !fastVars->group)
        return false;
    CardGroup *g = fastVars->group;
    if (mustHaveCards && g->num_cards <= 0)
        return false;
    // The details come from the StdSelectionPickup made at the start of the search; without a
    // valid place, set and count there is nothing to offer the candidate.
    const _GenPickupDetails &rec = gen.selection.block.details;
    if (rec.place <= 0)
    {
        DebugError(ENG_FUNC, "Picked up from place = %d.", rec.place);
        return false;
    }
    if (rec.groupSet <= 0 || rec.numCards < 1)
    {
        DebugError(ENG_FUNC, "Pickup was not done");
        return false;
    }
    // The pile the cards came from is no destination, and a pile at its maximum is refused without
    // asking the rules.
    const int candidate = fastVars->set + fastVars->num;
    if (candidate == rec.place || g->num_cards >= g->GetMaxCards())
        return false;
    CardGroup *source = GetCardGroupFromSetAndNum(rec.groupSet, rec.groupNum);
    if (!source)
        return false;
    const EngInt16 sourceCount = source->num_cards;
    // The drop check works on currentPlace, so it has to name the candidate during the call. With
    // 7 cards in the source and a run of 3, the rules see a source of 4; both values are put back
    // whatever the verdict.
    const int keepPlace = currentPlace;
    // The run counts as lifted while the rules look at the candidate.
    source->num_cards = (EngInt16)(sourceCount - rec.numCards);
    currentPlace = candidate;
    const char accepts = StdSelectionDrop(0, 0, 2, fastVars->set, 0) != 0;
    currentPlace = keepPlace;
    source->num_cards = sourceCount;
    return accepts;
}

// Drops the held cards on the candidate through MouseButtonEvent, notes whether its count changed,
// and then brings back the position from before the drop. A refusal leaves the cards held for the
// next candidate; an acceptance ends the trial.
char GenClass::QuickMoveCheckPart_Slow(CardGroup *group, int set, int num, float x, float y, short *count,
                                       char mustHaveCards)
{
    if (gen.selection.group.num_cards <= 0)
    {
        DebugError(ENG_FUNC, "No selection present");
        return false;
    }
    if (!group || set + num == gen.selection.block.sourcePlace)
        return false;
    if (mustHaveCards && group->num_cards <= 0)
        return false;

    // The drop may change any part of the game, so the snapshot has to come first; if it fails,
    // the candidate is refused before anything has been touched.
    if (!GenCopy(&savedGen, &gen, 0, 0))
        return false;
    // These fields belong to GenClass and lie outside gen, so copying the snapshot back does not
    // restore them and they are kept by hand.
    const float keepGrabX = grabOffsetX, keepGrabY = grabOffsetY;
    const int keepPlace = currentPlace, keepIndex = currentCardIndex;
    const float keepLift = stdLiftZ;
    const float keepX = pointerTableX, keepY = pointerTableY;
    // The drop empties the selection, so the held cards and their source are noted here;
    // AnimateQuickMove reads them when fromDetails is 0.
    SelectionCopy(&scratchSelection, &gen.selection, 0);
    quickMoveSource = currentPlace;

    // Drop the held cards as if the pointer had let them go over the candidate's top card.
    pointerTableX = x + grabOffsetX;
    pointerTableY = y + grabOffsetY;
    MoveSelectionToPointer(1);
    // The release has to use the pointer position set above, so the flag stays up until the trial
    // has been undone.
    useStoredPointer = 1;
    MouseButtonEvent(0, 0, 1, 0, 0, nullptr);
    // The count has to be read now, because group points into gen and the next copy puts the old
    // count back.
    const short after = group->num_cards;

    GenCopy(&gen, &savedGen, 0, 1);
    grabOffsetX = keepGrabX;
    grabOffsetY = keepGrabY;
    currentPlace = keepPlace;
    currentCardIndex = keepIndex;
    stdLiftZ = keepLift;
    pointerTableX = keepX;
    pointerTableY = keepY;
    useStoredPointer = 0;
    // With pointer and grab offset back in place, the held cards are moved back under the pointer,
    // ready for another candidate.
    MoveSelectionToPointer(1);

    // A pile of 4 that takes 2 cards gives 6 against 4 and accepts. A null count makes both values
    // equal, so the answer is then false.
    const short before = count ? *count : after;
    if (count)
        *count = after;
    if (after == before)
        return false;
    // The accepted trial is wound up here, which is why the caller restores only when no candidate
    // accepted.
    quickMoveActive = 0;
    RestoreTrialState();
    return true;
}

// Turns a source and a destination place into the matching animation set-up, then counts the move
// and hooks up autoplay. When it returns early or finds no animation for the pair, nothing is
// moved and nothing is counted.
void GenClass::AnimateQuickMove(int destination, char fromDetails)
{
    int source, n;
    // The fast search records its pick-up in the selection's details, the slow one in
    // quickMoveSource and scratchSelection; the flag has to match the search that gave the
    // destination.
    if (fromDetails)
    {
        source = gen.selection.block.details.place;
        n = gen.selection.block.details.numCards;
    }
    else
    {
        source = quickMoveSource;
        n = scratchSelection.group.num_cards;
    }
    // A running animation is left alone, and the new move is dropped rather than queued.
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim || anim->IsOn())
        return;
    if (n <= 0)
    {
        DebugError(ENG_FUNC, "Invalid num cards %d.", n);
        return;
    }
    if (destination == source)
        return;
    const int fromSet = GetGroupSetFromPlace(source), toSet = GetGroupSetFromPlace(destination);
    if (fromSet <= 0 || toSet <= 0)
        return;
    // Taking the set's base off a place leaves the pile number within the set; the deck and waste
    // cases below ignore it.
    const int from = source - fromSet, to = destination - toSet;
    const float s = gen_quick_move_seconds;
    const char reserves = gen.vars.reservesInPlay;
    char started = true;
    // Both sets are packed into one key so that a single switch covers each pair: sets numbered 3
    // and 5 would give 3005. The pairs stay distinct as long as the set values are below 1000.
    switch (fromSet * 1000 + toSet)
    {
        case GEN_SET_FOUNDATION * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromFoundationToFoundation(n, from, to, s);
            break;
        case GEN_SET_FOUNDATION * 1000 + GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromFoundationToTableau(n, from, to, s);
            break;
        case GEN_SET_FOUNDATION * 1000 + GEN_SET_FAN:
            anim->SetupMoveNCardsFromFoundationToFan(n, from, to, s);
            break;
        case GEN_SET_FOUNDATION * 1000 + GEN_SET_RESERVE:
            anim->SetupMoveNCardsFromFoundationToReserve(n, from, to, s);
            break;
        case GEN_SET_CELL * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromCellToFoundation(n, from, to, s);
            break;
        // Moving between cells is passed over silently, with neither an error nor a counted move.
        case GEN_SET_CELL * 1000 + GEN_SET_CELL:
            return;
        case GEN_SET_CELL * 1000 + GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromCellToTableau(n, from, to, s);
            break;
        case GEN_SET_CELL * 1000 + GEN_SET_RESERVE:
            anim->SetupMoveNCardsFromCellToReserve(n, from, to, s);
            break;
        case GEN_SET_TABLEAU * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromTableauToFoundation(n, from, to, s);
            break;
        // This animation carries exactly one card. With more, started becomes false, nothing is
        // set up, and the error after the switch is reported.
        case GEN_SET_TABLEAU * 1000 + GEN_SET_CELL:
            if ((started = n == 1))
                anim->SetupMoveCardFromTableauToCell(from, to, s);
            break;
        case GEN_SET_TABLEAU * 1000 + GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromTableauToTableau(n, from, to, s);
            break;
        case GEN_SET_TABLEAU * 1000 + GEN_SET_WASTE:
            if ((started = n == 1))
                anim->SetupMoveCardFromTableauToWaste(from, s);
            break;
        case GEN_SET_TABLEAU * 1000 + GEN_SET_RESERVE:
            anim->SetupMoveNCardsFromTableauToReserve(n, from, to, s, 0);
            break;
        case GEN_SET_FAN * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromFanToFoundation(n, from, to, s, -1);
            break;
        case GEN_SET_FAN * 1000 + GEN_SET_CELL:
            if ((started = n == 1))
                anim->SetupMoveACardFromFanToCell(from, to, s);
            break;
        case GEN_SET_FAN * 1000 + GEN_SET_FAN:
            anim->SetupMoveNCardsFromFanToFan(n, from, to, s);
            break;
        case GEN_SET_FAN * 1000 + GEN_SET_WASTE:
            if ((started = n == 1))
                anim->SetupMoveACardFromFanToWaste(from, s);
            break;
        case GEN_SET_DECK * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromDeckToFoundation(n, to, s);
            break;
        case GEN_SET_DECK * 1000 + GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromDeckToTableau(n, to, 0, s);
            break;
        // Without reserves in play this pair ends quietly instead of reaching the error below.
        case GEN_SET_DECK * 1000 + GEN_SET_RESERVE:
            if (!reserves)
                return;
            anim->SetupMoveNCardsFromDeckToReserve(n, to, 0, s);
            break;
        case GEN_SET_WASTE * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromWasteToFoundation(n, to, s);
            break;
        case GEN_SET_WASTE * 1000 + GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromWasteToTableau(n, to, s);
            break;
        case GEN_SET_WASTE * 1000 + GEN_SET_FAN:
            anim->SetupMoveNCardsFromWasteToFan(n, to, s);
            break;
        case GEN_SET_WASTE * 1000 + GEN_SET_RESERVE:
            if (!reserves)
                return;
            anim->SetupMoveNCardsFromWasteToReserve(n, to, s);
            break;
        case GEN_SET_RESERVE * 1000 + GEN_SET_FOUNDATION:
            anim->SetupMoveNCardsFromReserveToFoundation(n, from, to, s);
            break;
        case GEN_SET_RESERVE * 1000 + GEN_SET_CELL:
            anim->SetupMoveNCardsFromReserveToCell(n, from, to, s);
            break;
        case GEN_SET_RESERVE * 1000 + GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromReserveToTableau(n, from, to, s, 0);
            break;
        case GEN_SET_RESERVE * 1000 + GEN_SET_FAN:
            anim->SetupMoveNCardsFromReserveToFan(n, from, to, s);
            break;
        case GEN_SET_RESERVE * 1000 + GEN_SET_WASTE:
            anim->SetupMoveNCardsFromReserveToWaste(n, from, s);
            break;
        case GEN_SET_RESERVE * 1000 + GEN_SET_RESERVE:
            anim->SetupMoveNCardsFromReserveToReserve(n, from, to, s);
            break;
        default:
            started = false;
            break;
    }
    if (!started)
    {
        DebugError(ENG_FUNC, "animation not supported");
        return;
    }
    // Counting waits until an animation has been set up, so unsupported pairs do not add to the
    // moves. autoplayCB is attached as the finish callback, so it follows the animation instead of
    // running here.
    CountMoveFrom(source, n);
    anim->SetFinishCB(autoplayCB);
}
