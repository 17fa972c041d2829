// The standard pick-up and drop rules: which run may be lifted from the pile under the pointer,
// and whether the held run (or the run a check describes) may go onto the pile under it.

#include <cstring>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

// Place numbers and pile indexes meet here: callers pass num as currentPlace minus kind, so the
// result may be negative or too large. Each indexed kind is checked against both the game's own
// count and the array size, which keeps a bad count in the variables from reaching past the array.
// Deck and waste accept index 0 alone, and callers must handle null.
CardGroup *GenClass::GetPileOfKind(int kind, int num)
{
    const _GenVars &v = gen.vars;
    switch (kind)
    {
        case GEN_SET_FOUNDATION:
            return (num >= 0 && num < v.numFoundations && num < GEN_MAX_FOUNDATIONS) ? &gen.foundations[num]
                                                                                     : nullptr;
        case GEN_SET_CELL:
            return (num >= 0 && num < v.numCells && num < GEN_MAX_CELLS) ? &gen.cells[num] : nullptr;
        case GEN_SET_TABLEAU:
            return (num >= 0 && num < v.numTableaus && num < GEN_MAX_TABLEAUS) ? &gen.tableaus[num] : nullptr;
        case GEN_SET_FAN:
            return (num >= 0 && num < v.numFans && num < GEN_MAX_FANS) ? &gen.fans[num] : nullptr;
        case GEN_SET_RESERVE:
            return (num >= 0 && num < v.numReserves && num < GEN_MAX_RESERVES) ? &gen.reserves[num] : nullptr;
        case GEN_SET_DECK:
            return num == 0 ? &gen.deck : nullptr;
        case GEN_SET_WASTE:
            return num == 0 ? &gen.waste : nullptr;
        default:
            return nullptr;
    }
}

// The limit is the storage size max_cards, not num_cards, so a slot above the top card still gives
// a pointer. Callers that need a card actually in play must compare the index with num_cards
// themselves.
static Card *GenCardAt(CardGroup *g, int index)
{
    if (!g || !g->card || index < 0 || index >= g->max_cards)
        return nullptr;
    return &g->card[index];
}

// --- Pick-up ---

char GenClass::StdSelectionPickup(int, int pressed, char checkOnly, int kind)
{
    // The record is wiped before any test, so an early refusal leaves groupSet and numCards at 0,
    // which StdSelectionDrop in mode 2 takes as nothing to test. A held run is not affected: its
    // origin is kept separately in block.sourcePlace.
    _GenPickupDetails &rec = gen.selection.block.details;
    memset(&rec, 0, sizeof(rec));
    if (gen.selection.group.num_cards > 0 || !pressed || currentPlace < 0 || kind == 0)
        return false;
    const _GenVars &v = gen.vars;
    int code;
    switch (kind)
    {
        case GEN_SET_CELL:
            code = v.pickupCell;
            break;
        case GEN_SET_FOUNDATION:
            code = v.pickupFoundation;
            break;
        case GEN_SET_TABLEAU:
            code = v.pickupTableau;
            break;
        case GEN_SET_FAN:
            code = v.pickupFan;
            break;
        case GEN_SET_DECK:
            code = v.pickupDeck;
            break;
        case GEN_SET_WASTE:
            code = v.pickupWaste;
            break;
        case GEN_SET_RESERVE:
            code = v.pickupReserve;
            break;
        default:
            DebugError(ENG_FUNC, "Selection pickup not implemented [%d]", kind);
            return false;
    }
    if (code == GEN_RULE_NEVER)
        return false;

    // The pile and the run.
    int num, first, run;
    CardGroup *pile;
    // Deck and waste are single piles whose place number equals the kind. The other kinds number
    // their piles upwards from the kind, so place GEN_SET_TABLEAU + 3 is tableau index 3.
    if (kind == GEN_SET_DECK || kind == GEN_SET_WASTE)
    {
        if (currentPlace != kind)
            return false;
        num = 0;
    }
    else
        num = currentPlace - kind;
    pile = GetPileOfKind(kind, num);
    if (!pile)
        return false;
    switch (kind)
    {
        case GEN_SET_TABLEAU:
        case GEN_SET_FAN:
        {
            // The run goes from the card under the pointer to the top of the pile: with 10 cards
            // and index 7 it is 10 - 7 = 3 cards. Only its first card is checked for being face
            // up.
            first = currentCardIndex;
            if (first < 0 || first >= pile->num_cards)
                return false;
            Card *c = GenCardAt(pile, first);
            if (!c || !c->face_up)
                return false;
            run = pile->num_cards - first;
            break;
        }
        // Same reckoning as for a tableau, but without the face-up test, so a face-down reserve
        // card can start a run.
        case GEN_SET_RESERVE:
            first = currentCardIndex;
            if (pile->num_cards <= 0 || first < 0 || first >= pile->num_cards)
                return false;
            run = pile->num_cards - first;
            break;
        // A cell offers its whole content; an empty one gives run 0 and is turned away by the
        // check after the switch.
        case GEN_SET_CELL:
            first = 0;
            run = pile->num_cards;
            break;
        default: // foundation, deck, waste: the top card
            if (pile->num_cards <= 0)
                return false;
            first = pile->num_cards - 1;
            run = 1;
            break;
    }
    if (run <= 0)
        return false;
    rec.groupSet = kind;
    rec.groupNum = num;
    rec.firstIndex = first;
    // endIndex is one past the last card: first 7 and run 3 give 10.
    rec.endIndex = first + run;
    rec.numCards = run;

    // A check answers no for a longer run. A real press answers true although nothing is lifted,
    // which marks the press as dealt with, so StdSelectionPickupOrDrop does not go on to a drop.
    if (code == GEN_RULE_ONE_CARD && run > 1)
        return !checkOnly;

    Card *firstCard = GenCardAt(pile, first);
    if (!firstCard)
    {
        DebugError(ENG_FUNC, "First card in selection does not exist.");
        return false;
    }
    // p and q hold the suit and rank of the card that the next one is compared with, starting with
    // the first card of the run.
    char p = 0, q = 0;
    GetCardSuitAndRank(firstCard, v.acesHigh, &p, &q);
    char answer = true;
    // The custom rule is asked once, about the first card, and settles the whole run, because the
    // loop below has no pair test for this code. Without a callback the run is accepted.
    if (code == GEN_RULE_CUSTOM && customRuleCB)
        answer = (this->*customRuleCB)(currentPlace, currentPlace, 0, p, q, checkOnly);
    // A single card has no neighbour to compare, so the hook gets -1 for the second suit and rank.
    // Longer runs are put to it pair by pair in the loop.
    if (code == GEN_RULE_PICKUP_AND_DROP_HOOK && run == 1 && pickupAndDropCustomRuleCB)
        answer = (this->*pickupAndDropCustomRuleCB)(currentPlace, 0, p, q, -1, -1, checkOnly);

    int sameRankRun = -1; // code 9: decided by the first pair
    // Walks towards the top of the pile, comparing each card with the one below it, and stops at
    // the first pair that fails.
    for (int i = first + 1; i < first + run && answer; i++)
    {
        Card *c = GenCardAt(pile, i);
        if (!c)
        {
            DebugError(ENG_FUNC, "Card %d in selection does not exist.", i);
            return false;
        }
        char s = 0, r = 0;
        GetCardSuitAndRank(c, v.acesHigh, &s, &r);
        // tested turns false when the code has no pair test; the card then passes and p and q stay
        // as they were.
        char pass = true, tested = true;
        switch (code)
        {
            case GEN_RULE_DOWN_ALT_COLOUR:
                // q is the lower-lying card's rank and r the next one's, so a red 9 followed by a
                // black 8 passes, and a red 9 followed by a red 8 fails.
                pass = IsRankOneLower(q, r) && !AreSuitsSameColour(s, p);
                break;
            case GEN_RULE_DOWN_IN_SUIT:
                pass = IsRankOneLower(q, r) && s == p;
                break;
            case GEN_RULE_DOWN_SAME_COLOUR:
                pass = IsRankOneLower(q, r) && AreSuitsSameColour(s, p);
                break;
            // The direction is free for each pair, so 7, 8, 7 of one suit is a valid run.
            case GEN_RULE_UP_OR_DOWN_IN_SUIT:
                pass = (IsRankOneLower(q, r) || IsRankOneHigher(q, r)) && s == p;
                break;
            case GEN_RULE_DOWN_OTHER_SUIT:
                pass = IsRankOneLower(q, r) && s != p;
                break;
            case GEN_RULE_DOWN_ANY_SUIT:
                pass = IsRankOneLower(q, r);
                break;
            case GEN_RULE_UP_OR_DOWN_ANY_SUIT:
                pass = IsRankOneLower(q, r) || IsRankOneHigher(q, r);
                break;
            case GEN_RULE_DOWN_IN_SUIT_OR_SAME_RANK:
            {
                // The first pair fixes the type for the rest of the run. 9 and 8 of hearts set
                // sameRankRun to 0, after which an 8 of spades fails; two nines of different suits
                // set it to 1, after which only further nines pass.
                const char inSuit = IsRankOneLower(q, r) && s == p, sameRank = r == q;
                if (sameRankRun < 0)
                {
                    pass = inSuit || sameRank;
                    sameRankRun = (!inSuit && sameRank) ? 1 : 0;
                }
                else
                    pass = sameRankRun ? sameRank : inSuit;
                break;
            }
            case GEN_RULE_PICKUP_AND_DROP_HOOK:
                if (pickupAndDropCustomRuleCB)
                    pass = (this->*pickupAndDropCustomRuleCB)(currentPlace, 0, p, q, s, r, checkOnly);
                else
                    tested = false;
                break;
            default:
                tested = false;
                break;
        }
        if (!pass)
            answer = false;
        else if (tested)
        {
            p = s;
            q = r;
        }
    }

    // The record is completed even when the rule said no, and also for a check, since a mode 2
    // drop works from it while the cards are still in their pile. sourcePlace later tells the drop
    // whether the run really changed piles.
    rec.place = currentPlace;
    gen.selection.block.sourcePlace = currentPlace;
    for (int i = 0; i < run && i < GEN_MAX_CARDS; i++)
        CardsSetCardTinyFromCard(&rec.cards[i], GenCardAt(pile, first + i));

    // A check ends here, before any pile is changed.
    if (checkOnly)
        return answer;
    // As with the one-card rule, a refused press counts as dealt with and lifts nothing.
    if (!answer)
        return true;

    // This must come before the first change to the selection or the pile, because
    // StdSelectionDrop relies on RestoreTrialState to undo the lift when the drop fails.
    SaveTrialState();
    CardGroup *sel = &gen.selection.group;
    // A run from a tableau that is drawn as a stack stays stacked in the hand if the game moves
    // such piles whole; otherwise the held cards are spread downwards.
    const char stacked =
        v.tableauStackWhole && kind == GEN_SET_TABLEAU && pile->alignment == CARDS_ALIGN_STACK;
    // The selection is set up for exactly run cards before the loop writes to its slots, and is
    // placed at the pointer less the grab offset so that it does not jump when lifted.
    sel->Setup(cards, "Sel", (short)run, (short)run, 1, 1, pointerTableX - grabOffsetX,
               pointerTableY - grabOffsetY, stdLiftZ, 1, stacked ? CARDS_ALIGN_STACK : CARDS_ALIGN_DOWN, 0, 0,
               stdFanGapY, 0, stdGapYSmall, 0, GEN_PLACE_SELECTION, 0);
    gen.selection.block.sourcePlace = currentPlace;
    for (int i = 0; i < run; i++)
    {
        CardsCopyCard(&sel->card[i], &pile->card[first + i], 0, 0);
        // Held cards are shown face up even if they lay face down, as reserve cards may.
        sel->card[i].face_up = 1;
        sel->card[i].UpdateMatrix();
    }
    sel->SetCardsOwner(cards);
    sel->UpdateAll(1);
    // Taking the cards off is just a lower count: 10 cards less a run of 3 leaves 7. This works
    // because a run always reaches the top of its pile.
    pile->num_cards = (short)(pile->num_cards - run);
    pile->UpdateAll(1);
    CheckOk();
    // Done once the run has left its pile, as a normal live drop picks its pile from this list
    // through chosenDropTarget.
    UpdateDropTargetsList();
    return true;
}

// --- Drop ---

char GenClass::DropRuleOntoCards(int code, int target, int source, int t, int u, int s, int r, char mode)
{
    // t and u are the suit and rank of the target's top card, s and r those of the moving run's
    // first card. Building down therefore means r is one below u, for example an 8 (r) onto a 9
    // (u).
    switch (code)
    {
        case GEN_RULE_ANY:
            return true;
        case GEN_RULE_DOWN_ALT_COLOUR:
            return IsRankOneLower(u, r) && !AreSuitsSameColour(s, t);
        case GEN_RULE_DOWN_IN_SUIT:
            return IsRankOneLower(u, r) && s == t;
        case GEN_RULE_DOWN_SAME_COLOUR:
            return IsRankOneLower(u, r) && AreSuitsSameColour(s, t);
        case GEN_RULE_UP_OR_DOWN_IN_SUIT:
            return (IsRankOneLower(u, r) || IsRankOneHigher(u, r)) && s == t;
        case GEN_RULE_DOWN_OTHER_SUIT:
            return IsRankOneLower(u, r) && s != t;
        case GEN_RULE_DOWN_ANY_SUIT:
            return IsRankOneLower(u, r);
        case GEN_RULE_UP_OR_DOWN_ANY_SUIT:
            return IsRankOneLower(u, r) || IsRankOneHigher(u, r);
        case GEN_RULE_DOWN_IN_SUIT_OR_SAME_RANK:
            // Only one pair is judged here, so either relation will do: an 8 of hearts goes onto
            // the 9 of hearts or onto any other 8. The pick-up rule is stricter and holds a run to
            // one type.
            return (IsRankOneLower(u, r) && s == t) || r == u;
        case GEN_RULE_UP_IN_SUIT:
            return IsRankOneHigher(u, r) && s == t;
        case GEN_RULE_UP_ANY_SUIT:
            return IsRankOneHigher(u, r);
        case GEN_RULE_UP_ALT_COLOUR:
            return IsRankOneHigher(u, r) && !AreSuitsSameColour(s, t);
        case GEN_RULE_TWO_WAY_FOUNDATIONS:
            // The first four foundations build up in suit, the later ones build down in suit.
            if (target < GEN_SET_FOUNDATION + 4)
                return IsRankOneHigher(u, r) && s == t;
            return IsRankOneLower(u, r) && s == t;
        case GEN_RULE_CUSTOM:
            // The third argument is 1 for a drop, where the pick-up passes 0. A missing callback
            // refuses the drop, whereas the pick-up accepts the run without one.
            return customRuleCB ? (this->*customRuleCB)(target, source, 1, s, r, mode) : false;
        case GEN_RULE_PICKUP_AND_DROP_HOOK:
            return pickupAndDropCustomRuleCB ? (this->*pickupAndDropCustomRuleCB)(target, 1, t, u, s, r, mode)
                                             : false;
        default:
            return false;
    }
}

// Judges a run by its first card alone, since there is no card to match. The code given is the
// pile's empty-pile code, which for tableaus, fans and the waste is a separate setting from the
// one used on cards.
char GenClass::DropRuleOntoEmpty(int kind, int code, int target, int source, int s, int r, int runLength,
                                 char mode)
{
    // A base rank that is not set (0 or less) counts as the ace.
    const int base = gen.vars.baseRank > 0 ? gen.vars.baseRank : 1;
    const int plainRank = r == 14 ? 1 : r; // an ace counting 1
    switch (kind)
    {
        case GEN_SET_FOUNDATION:
            switch (code)
            {
                case GEN_RULE_UP_OR_DOWN_ANY_SUIT:
                    return true;
                case GEN_RULE_UP_IN_SUIT:
                case GEN_RULE_UP_ANY_SUIT:
                case GEN_RULE_UP_ALT_COLOUR:
                    return r == base;
                case GEN_RULE_TWO_WAY_FOUNDATIONS:
                {
                    // Foundations 0 to 3 must start with an ace and the later ones with a king.
                    const int f = target - GEN_SET_FOUNDATION;
                    if (f < 0 || f >= gen.vars.numFoundations)
                        return false;
                    if (f < 4 ? plainRank != 1 : plainRank != 13)
                        return false;
                    const int from = f < 4 ? 0 : 4;
                    // A suit may be started only once within each group of four: if foundation 0
                    // has a heart at the bottom, the ace of hearts is refused on foundation 2. The
                    // king group is searched separately, so the same suit can run in both
                    // directions.
                    for (int i = from; i < from + 4 && i < gen.vars.numFoundations; i++)
                    {
                        if (i == f)
                            continue;
                        CardGroup *other = &gen.foundations[i];
                        if (other->num_cards > 0 && other->card && other->card[0].suit == s)
                            return false;
                    }
                    return true;
                }
                case GEN_RULE_CUSTOM:
                    return customRuleCB ? (this->*customRuleCB)(target, source, 1, s, r, mode) : false;
                default:
                    return false;
            }
        case GEN_SET_CELL:
            // Cells take a card only under these three codes; StdSelectionDrop has already refused
            // runs and occupied cells.
            return code == GEN_RULE_ANY || code == GEN_RULE_CELL_ANY || code == GEN_RULE_ONE_CARD;
        case GEN_SET_TABLEAU:
        case GEN_SET_FAN:
            switch (code)
            {
                case GEN_RULE_KING_ONLY:
                    return plainRank == 13;
                case GEN_RULE_RANK_BELOW_BASE:
                    // With base 5 only a 4 may fill the space. Below an ace the rank wraps round
                    // to the king, whether the base is given as 1 or 14.
                    return plainRank == ((base == 1 || base == 14) ? 13 : base - 1);
                case GEN_RULE_NOTHING_ON_EMPTY:
                    return false;
                case GEN_RULE_ONE_CARD:
                    return runLength == 1;
                case GEN_RULE_DROP_HOOK:
                    // A fan accepts the run without asking, while a tableau leaves the choice to
                    // dropCB and refuses if there is none.
                    if (kind == GEN_SET_FAN)
                        return true;
                    return dropCB ? (this->*dropCB)(target, source, 1, s, r, mode) : false;
                // Any other code leaves the empty pile open to every card.
                default:
                    return true;
            }
        case GEN_SET_WASTE:
            return code != GEN_RULE_NOTHING_ON_EMPTY;
        default: // reserve, deck
            return true;
    }
}

// Mode 0 moves the held run, other modes only test. For a test, 1 means the drop is allowed and 0
// that it is not. For a live drop, 2 means the cards were moved, 1 that the drop was refused and
// the run put back, and 0 that this call did not carry out a drop.
char GenClass::StdSelectionDrop(int, int pressed, char mode, int kind, char keepTarget)
{
    if (pressed || kind == 0)
        return 0;
    _GenPickupDetails &rec = gen.selection.block.details;
    CardGroup *sel = &gen.selection.group;
    // Mode 2 tests a run that has not been lifted: it is described by the record
    // StdSelectionPickup filled in, so the selection itself must be empty. The other modes need
    // cards in the hand.
    if (mode == 2)
    {
        if (rec.groupSet == 0 || rec.numCards <= 0)
            return 0;
        if (sel->num_cards > 0)
        {
            DebugError(ENG_FUNC, "Selection should be empty.");
            return 0;
        }
    }
    else if (sel->num_cards <= 0)
        return 0;

    const char playingBack = game && game->GetAnimPlayer() && game->GetAnimPlayer()->IsPlaying();
    // A normal live drop goes to the chosen entry of the target list rather than to the place
    // under the pointer, so currentPlace is overwritten. Quick moves, playback and callers passing
    // keepTarget have set the place already. With no valid choice the run goes back to its pile.
    if (mode == 0 && !keepTarget && !quickMoveActive && !playingBack)
    {
        if (chosenDropTarget < 0 || chosenDropTarget >= dropTargetCount)
        {
            RestoreTrialState();
            return 0;
        }
        currentPlace = dropTargets[chosenDropTarget].groupSet + dropTargets[chosenDropTarget].groupNum;
    }

    const _GenVars &v = gen.vars;
    // code applies when the target holds cards and emptyCode when it does not; kinds with a single
    // setting use it for both.
    int code, emptyCode;
    switch (kind)
    {
        case GEN_SET_CELL:
            code = emptyCode = v.dropCell;
            break;
        case GEN_SET_FOUNDATION:
            code = emptyCode = v.dropFoundation;
            break;
        case GEN_SET_TABLEAU:
            code = v.dropTableau;
            emptyCode = v.dropEmptyTableau;
            break;
        case GEN_SET_FAN:
            code = v.dropFan;
            emptyCode = v.dropEmptyFan;
            break;
        case GEN_SET_DECK:
            code = emptyCode = v.dropDeck;
            break;
        case GEN_SET_WASTE:
            code = v.dropWaste;
            emptyCode = v.dropEmptyWaste;
            break;
        case GEN_SET_RESERVE:
            code = emptyCode = v.dropReserve;
            break;
        default:
            DebugError(ENG_FUNC, "Selection drop not implemented [%d]", kind);
            return 0;
    }
    // Only code is tested, so a pile kind that never takes cards refuses them when empty too,
    // whatever emptyCode says.
    if (code == GEN_RULE_NEVER)
        return 0;

    // The moving run.
    int s, r, source, length;
    if (mode == 2)
    {
        // The run still lies in its pile, so its first card is read there through the recorded
        // index.
        Card *c = GenCardAt(GetPileOfKind(rec.groupSet, rec.groupNum), rec.firstIndex);
        if (!c)
            return 0;
        s = c->suit;
        r = GetCardRank(c, v.acesHigh);
        source = rec.place;
        length = rec.numCards;
    }
    else
    {
        // Card 0 is the one that will touch the target, so it alone is matched against it.
        Card *c = GenCardAt(sel, 0);
        if (!c)
            return 0;
        s = c->suit;
        r = GetCardRank(c, v.acesHigh);
        source = gen.selection.block.sourcePlace;
        length = sel->num_cards;
    }

    // The target.
    int num;
    if (kind == GEN_SET_DECK || kind == GEN_SET_WASTE)
    {
        if (currentPlace != kind)
            return 0;
        num = 0;
    }
    else
        num = currentPlace - kind;
    CardGroup *target = GetPileOfKind(kind, num);
    if (!target)
        return 0;
    Card *top = target->GetTopCard();
    // A top card without a suit counts as no card, so the pile then follows its empty rule.
    const char empty = !top || top->suit == CARDS_SUIT_NONE;

    // The limits of the pile kinds come before the rule codes: a cell takes one card and only when
    // empty, a foundation one card at a time except in one game, and a reserve under
    // dropRuleOption only when empty. top is read only in the last branch, where empty has ruled
    // out null.
    char allowed;
    if (kind == GEN_SET_CELL && (length != 1 || !empty))
        allowed = false;
    else if (kind == GEN_SET_FOUNDATION && length != 1 && !IsCurrentGame(GEN_CODE_RENO))
        allowed = false;
    else if (kind == GEN_SET_RESERVE && !empty && v.dropRuleOption)
        allowed = false;
    else if (empty)
        allowed = DropRuleOntoEmpty(kind, emptyCode, currentPlace, source, s, r, length, mode);
    else
        allowed = DropRuleOntoCards(code, currentPlace, source, top->suit, GetCardRank(top, v.acesHigh), s, r,
                                    mode);

    // source equals GEN_SET_RESERVE only for reserve index 0, so the ban covers that one reserve
    // and not the others.
    if (allowed && IsCurrentGame(GEN_CODE_QOIT) && source == GEN_SET_RESERVE && kind == GEN_SET_TABLEAU)
        allowed = false;
    if (allowed)
    {
        // The whole run must fit: with room for 20 cards, 18 present and 3 moving make 21, and the
        // drop is refused.
        const int capacity = target->card ? target->max_cards : 0;
        if (capacity <= 0)
        {
            // Appending to a pile without card storage would lose the cards.
            DebugError(ENG_FUNC, "Group's (%s) max cards num is %d, refusing drop.", target->name, capacity);
            allowed = false;
        }
        else if (target->num_cards + length > capacity)
            allowed = false;
    }
    // The game's own veto comes last, so the callback is asked only about drops that pass the
    // rules and fit the pile.
    if (allowed && confirmDropSelectionCB && !(this->*confirmDropSelectionCB)(currentPlace, mode))
        allowed = false;

    // A refused live drop puts the cards back and returns 1, so the release counts as dealt with;
    // a refused test returns 0.
    if (!allowed)
    {
        if (mode == 0)
        {
            RestoreTrialState();
            return 1;
        }
        return 0;
    }
    // Tests stop here with nothing moved.
    if (mode != 0)
        return 1;

    if (kind == GEN_SET_FOUNDATION && target->num_cards >= target->max_cards)
    {
        RestoreTrialState();
        return 1;
    }
    // Cards are added from the run's first card upwards, which keeps their order on the target.
    for (int i = 0; i < sel->num_cards; i++)
        if (!target->AddCard(&sel->card[i], 0, 1, 1))
        {
            // Never leave a run half moved.
            RestoreTrialState();
            return 1;
        }
    // Cards put down on another pile than their own make a move. (Within a quick-move search or
    // the foundation key the live game, and with it the count, is restored afterwards.)
    if (currentPlace != gen.selection.block.sourcePlace)
        CountMove(1);
    // The hand is emptied only after every card has arrived. The saved state is discarded last,
    // because until then a failure still needs it.
    sel->num_cards = 0;
    CheckOk();
    DiscardTrialState();
    return 2;
}

// Pick-up needs the button pressed and drop needs it released, so at most one of the two can act
// in a call. Pick-up goes first, and any nonzero mode makes it a mere check.
char GenClass::StdSelectionPickupOrDrop(int ignored, int pressed, char mode, int kind)
{
    if (StdSelectionPickup(ignored, pressed, mode, kind))
        return true;
    // The drop's 1 and 2 both become true, so a caller that must tell a completed move from a
    // refused one has to call StdSelectionDrop directly.
    return StdSelectionDrop(ignored, pressed, mode, kind, 0) != 0;
}
