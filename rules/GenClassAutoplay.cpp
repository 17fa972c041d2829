// Autoplay: cards go to the foundations by themselves, one at a time, and face-down top cards
// are turned face up. Each step starts at most one animation and hands the autoplay hook to it
// as its finish callback, so the next step runs when the card has landed; a step that finds
// nothing to do ends the chain. How far it goes is the player's level for the game: 0 off,
// 1 tableaus and fans within the foundation limit, 2 every source within the limit, 3 every
// source without a limit.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"
#include "records/UserSingleGameOptions.h"

// Moves cards to the foundations without the player, one per step. StdAutoplay turns face-down top
// cards first, looks for the win, settles level and limit, then offers the top card of one pile
// after another to StdAutoplayCheckMove, which tests it and sets up the flight. The callback
// handed to the animation carries the chain on, so nothing here waits for a card to land.
// RunLandingCallback, LandingPassedOn and AfterAnimationStep share autoplayStepTaken, which keeps
// one landing from running the hook twice.
static const float gen_autoplay_move_seconds = 0.3f;
static const float gen_autoplay_turn_seconds = 0.5f;

static _UserSingleGameOptions *GenAutoplayOptions(GenServices *game)
{
    // A missing game, user or options gives null, which StdAutoplayCheckMove reads as level 0, so
    // the foundation limit stays in force.
    GenUserClass *user = game ? game->GetUserClass() : nullptr;
    return user ? user->GetGameOptionsForCurrentGame() : nullptr;
}

// The cyclic neighbours of an effective rank.
static int GenRankBelow(int r, char acesHigh)
{
    r--;
    // The ranks form a ring, 2 to 14 with aces high and 1 to 13 with aces low, so that a
    // foundation started at a middle rank can carry on past its top rank.
    if (acesHigh && r < 2)
        return 14;
    if (!acesHigh && r < 1)
        return 13;
    return r;
}

static int GenRankAbove(int r, char acesHigh)
{
    r++;
    if (acesHigh && r > 14)
        return 2;
    if (!acesHigh && r > 13)
        return 1;
    return r;
}

static char GenSuitsDifferInColour(int a, int b)
{
    const char blackA = a == CARDS_SUIT_SPADES || a == CARDS_SUIT_CLUBS;
    const char blackB = b == CARDS_SUIT_SPADES || b == CARDS_SUIT_CLUBS;
    return blackA != blackB;
}

char GenClass::AreAllFoundationsFull()
{
    const _GenVars &v = gen.vars;
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
    {
        const CardGroup &f = gen.foundations[i];
        // A max_cards of 0 or less is read as 13. The count must match exactly.
        const int capacity = f.max_cards > 0 ? f.max_cards : 13;
        if (f.num_cards != capacity)
            return false;
    }
    return true;
}

// Tests for the win by adding up the cards instead of asking for full piles, so foundations of
// unequal height can win too. True means that SetGameOver has been called.
char GenClass::StdAutoplayCheckAllCardsOnFoundations(int, int, char)
{
    int total = 0;
    for (int i = 0; i < gen.vars.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        total += gen.foundations[i].num_cards;
    if (total < gen.vars.numCards)
        return false;
    SetGameOver();
    return true;
}

// Finds how far the foundations have come, as a bound from which StdAutoplayCheckMove lets the
// next two ranks go. With base 1 and tops 5, 4, 7 and 6 the result is 4, so fives and sixes may go
// while a seven waits.
int GenClass::StdAutoplayGetFoundationLimit()
{
    const _GenVars &v = gen.vars;
    const int base = v.baseRank;
    int limit = base + 12;
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
    {
        Card *top = gen.foundations[i].GetTopCard();
        if (top && gen.foundations[i].num_cards > 0)
        {
            int t = GetCardRank(top, v.acesHigh);
            // Ranks past the wrap are lifted by 13 to stay above those before it: with base 5 a
            // top of 2 counts as 15, above a king at 13.
            if (t < base)
                t += 13;
            if (t < limit)
                limit = t;
        }
        else
        {
            // An empty foundation stands for the rank just below the base: base 1 with aces low
            // gives 0 and so 13, from which StdAutoplayCheckMove reaches 1 and 2.
            limit = base - 1;
            if (limit < (v.acesHigh ? 2 : 1))
                limit = v.acesHigh ? 14 : 13;
        }
    }
    return limit;
}

// Returns true when nothing was turned and the step may go on, false once a turn-over has started.
// This is the reverse of the move methods below, where true means a move.
char GenClass::StdAutoplayTurnOverTableauCards(GenCB callback)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    for (int i = 0; i < gen.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
    {
        Card *top = gen.tableaus[i].GetTopCard();
        if (top && !top->face_up && anim)
        {
            anim->SetupTurnOverCardInTableau(i, gen_autoplay_turn_seconds, 0);
            anim->SetFinishCB(callback);
            return false;
        }
    }
    return true;
}

char GenClass::StdAutoplayTurnOverFanCards(GenCB callback)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    for (int i = 0; i < gen.vars.numFans && i < GEN_MAX_FANS; i++)
    {
        Card *top = gen.fans[i].GetTopCard();
        if (top && !top->face_up && anim)
        {
            anim->SetupTurnOverCardInFan(i, gen_autoplay_turn_seconds, 0);
            anim->SetFinishCB(callback);
            return false;
        }
    }
    return true;
}

// Tests one top card against the limit and the foundation rule and, unless checkOnly is set,
// starts its move. The source pile is given by set and num, its index, which is 0 for waste and
// deck. True means that a move was found or started, or that the callback now hangs on a running
// animation; the callers then stop looking.
char GenClass::StdAutoplayCheckMove(int set, int suit, int rank, int limit, int num, char checkOnly,
                                    GenCB callback)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    // 1: a card already moving: the step only hooks itself onto that animation.
    if ((cards && cards->AnimIsRunning()) || (anim && anim->IsOn()))
    {
        // A finish callback already in place is kept and the post-finish slot is tried next. With
        // both taken, the chain has nowhere to continue from, so the step fails with an error.
        if (anim && !anim->IsFinishCBSet())
            anim->SetFinishCB(callback);
        else if (anim && !anim->IsPostFinishCBSet())
            anim->SetPostFinishCB(callback);
        else
        {
            DebugError(ENG_FUNC, "Could not set autoplay callback");
            return false;
        }
        return true;
    }
    if (set <= 0 || suit < 0 || rank < 0)
        return false;
    // Only these piles have a move to the foundations; any other set moves nothing, so it must
    // not be answered as a move made.
    if (set != GEN_SET_CELL && set != GEN_SET_TABLEAU && set != GEN_SET_FAN && set != GEN_SET_WASTE &&
        set != GEN_SET_DECK && set != GEN_SET_RESERVE)
    {
        DebugError(ENG_FUNC, "No foundation move from set %d", set);
        return false;
    }
    const _GenVars &v = gen.vars;
    const char acesHigh = v.acesHigh;

    // 3: the foundation limit of levels 1 and 2.
    _UserSingleGameOptions *options = GenAutoplayOptions(game);
    const int level = options ? options->autoplayLevel : 0;
    if (level < 3 && limit >= 0)
    {
        const int top = acesHigh ? 14 : 13;
        // Two ranks pass, each wrapped by 13: limit 4 allows 5 and 6, limit 12 with aces low
        // allows 13 and 1.
        int next = limit + 1, second = limit + 2;
        if (next > top)
            next -= 13;
        if (second > top)
            second -= 13;
        if (rank != next && rank != second)
            return false;
    }

    // 4: the first foundation that takes the card.
    int target = -1;
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS && target < 0; i++)
    {
        CardGroup &f = gen.foundations[i];
        // Thirteen cards close a foundation here, whatever its max_cards says.
        if (f.num_cards >= 13)
            continue;
        Card *top = f.num_cards > 0 ? f.GetTopCard() : nullptr;
        if (top)
        {
            const int ts = top->suit, tr = GetCardRank(top, acesHigh);
            char takes;
            switch (v.dropFoundation)
            {
                case GEN_RULE_UP_IN_SUIT:
                    takes = tr == GenRankBelow(rank, acesHigh) && ts == suit;
                    break;
                case GEN_RULE_UP_ANY_SUIT:
                    takes = tr == GenRankBelow(rank, acesHigh);
                    break;
                case GEN_RULE_UP_ALT_COLOUR:
                    takes = tr == GenRankBelow(rank, acesHigh) && GenSuitsDifferInColour(ts, suit);
                    break;
                case GEN_RULE_TWO_WAY_FOUNDATIONS:
                    // The first four foundations build up and the others down: a six goes on the
                    // five of its suit in the first group, on the seven in the other.
                    if (i < 4)
                        takes = tr == GenRankBelow(rank, acesHigh) && ts == suit;
                    else
                        takes = tr == GenRankAbove(rank, acesHigh) && ts == suit;
                    break;
                case GEN_RULE_CUSTOM:
                    // The custom rule gets target and source as set number plus pile index;
                    // without a customRuleCB no card is taken.
                    takes = customRuleCB && (this->*customRuleCB)(GEN_SET_FOUNDATION + i, set + num, 1, suit,
                                                                  rank, checkOnly);
                    break;
                default:
                    takes = false;
                    break;
            }
            if (takes)
                target = i;
        }
        else if (v.dropFoundation == GEN_RULE_TWO_WAY_FOUNDATIONS)
        {
            // Aces start the first four foundations, kings the others; never two of one suit in
            // the same group of four.
            if (rank != (i < 4 ? 1 : 13))
                continue;
            // The bottom card fixes the suit of a pile, so the other piles of the group are
            // searched for this suit. A second ace of a suit finds no empty place among the first
            // four.
            const int from = i < 4 ? 0 : 4;
            char suitTaken = false;
            for (int j = from; j < from + 4 && j < v.numFoundations && j < GEN_MAX_FOUNDATIONS; j++)
                if (j != i && gen.foundations[j].num_cards > 0 && gen.foundations[j].card &&
                    gen.foundations[j].card[0].suit == suit)
                    suitTaken = true;
            if (!suitTaken)
                target = i;
        }
        else if (rank == v.baseRank)
            target = i;
    }
    if (target < 0)
        return false;
    if (checkOnly)
        return true;
    if (!anim)
        return false;

    // 6: the move of the one card.
    const float s = gen_autoplay_move_seconds;
    switch (set)
    {
        case GEN_SET_CELL:
            anim->SetupMoveNCardsFromCellToFoundation(1, num, target, s);
            break;
        case GEN_SET_TABLEAU:
            anim->SetupMoveNCardsFromTableauToFoundation(1, num, target, s);
            break;
        case GEN_SET_FAN:
            anim->SetupMoveNCardsFromFanToFoundation(1, num, target, s, -1);
            break;
        case GEN_SET_WASTE:
            anim->SetupMoveNCardsFromWasteToFoundation(1, target, s);
            break;
        case GEN_SET_DECK:
            anim->SetupMoveNCardsFromDeckToFoundation(1, target, s);
            break;
        case GEN_SET_RESERVE:
            anim->SetupMoveNCardsFromReserveToFoundation(1, num, target, s);
            break;
        default:
            return false;
    }
    anim->SetFinishCB(callback);
    return true;
}

// Offers the top cards in index order and stops at the first that is accepted. The face is not
// tested here: StdAutoplay turns face-down tops before this call, and any other caller has to see
// to that itself.
char GenClass::StdAutoplayTableaus(int limit, char checkOnly, GenCB callback)
{
    for (int i = 0; i < gen.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
    {
        Card *top = gen.tableaus[i].num_cards > 0 ? gen.tableaus[i].GetTopCard() : nullptr;
        if (top && StdAutoplayCheckMove(GEN_SET_TABLEAU, top->suit, GetCardRank(top, gen.vars.acesHigh),
                                        limit, i, checkOnly, callback))
            return true;
    }
    return false;
}

char GenClass::StdAutoplayReserves(int limit, char checkOnly, GenCB callback)
{
    for (int i = 0; i < gen.vars.numReserves && i < GEN_MAX_RESERVES; i++)
    {
        Card *top = gen.reserves[i].num_cards > 0 ? gen.reserves[i].GetTopCard() : nullptr;
        // The turn-over methods do not handle reserves, so a face-down top is passed over.
        if (top && top->face_up &&
            StdAutoplayCheckMove(GEN_SET_RESERVE, top->suit, GetCardRank(top, gen.vars.acesHigh), limit, i,
                                 checkOnly, callback))
            return true;
    }
    return false;
}

char GenClass::StdAutoplayWaste(int limit, char checkOnly, GenCB callback)
{
    if (!gen.vars.wasteInPlay)
        return false;
    Card *top = gen.waste.num_cards > 0 ? gen.waste.GetTopCard() : nullptr;
    if (!top || !top->face_up)
        return false;
    return StdAutoplayCheckMove(GEN_SET_WASTE, top->suit, GetCardRank(top, gen.vars.acesHigh), limit, 0,
                                checkOnly, callback);
}

// --- The standard autoplay hook: one step of the chain (turn-overs first, the win, the player's level for the game, then the candidates in their order) ---

static const int gen_autoplay_no_limit = -2;

char GenClass::StdAutoplay(int, int, char)
{
    if (gen.gameOver)
        return false;
    // When the game has its own hook, the next step must start from that hook and not from this
    // method.
    const GenCB callback = autoplayCB ? autoplayCB : &GenClass::StdAutoplay;
    if (!StdAutoplayTurnOverTableauCards(callback) || !StdAutoplayTurnOverFanCards(callback))
        return false;
    // Comes before the level is read, so a game won by hand ends even with autoplay off.
    if (AreAllFoundationsFull())
    {
        SetGameOver();
        return false;
    }

    // The level rule.
    GenUserClass *user = game ? game->GetUserClass() : nullptr;
    _UserSingleGameOptions *options = user ? user->GetGameOptionsForCurrentGame() : nullptr;
    if (!options)
        return false;
    int level = options->autoplayLevel;
    const _FullGameListEntry *entry =
        currentGameNum >= 0 && currentGameNum < numCurrentGames ? &currentGames[currentGameNum] : nullptr;
    char fallBack = false;
    if (level < 0 || level > 3)
    {
        DebugError(ENG_FUNC, "Bad autoplay level %d.", level);
        fallBack = true;
    }
    else if (level == 0)
        return false;
    else if (!entry || !entry->autoplayLevelAllowed[level - 1])
    {
        DebugError(ENG_FUNC, "Bad autoplay setting %d.", level);
        fallBack = true;
    }
    if (fallBack)
    {
        // The lowest allowed level wins: with 3 chosen but only 1 and 2 allowed, the level becomes
        // 1. Without a list entry it stays 0 and the chain stops.
        level = 0;
        for (int l = 1; l <= 3 && entry; l++)
            if (entry->autoplayLevelAllowed[l - 1])
            {
                level = l;
                break;
            }
        // Written back so that the next step finds a usable level and does not report the same
        // error again.
        options->autoplayLevel = (EngUInt8)level;
        if (level == 0)
            return false;
    }
    const int limit = level == 3 ? gen_autoplay_no_limit : StdAutoplayGetFoundationLimit();

    // The candidates; the first that starts a move ends the step.
    const _GenVars &v = gen.vars;
    if (level >= 2)
        for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        {
            Card *c = gen.cells[i].num_cards > 0 ? gen.cells[i].GetTopCard() : nullptr;
            if (c && StdAutoplayCheckMove(GEN_SET_CELL, c->suit, GetCardRank(c, v.acesHigh), limit, i, 0,
                                          callback))
                return false;
        }
    if (StdAutoplayTableaus(limit, 0, callback))
        return false;
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
    {
        Card *c = gen.fans[i].num_cards > 0 ? gen.fans[i].GetTopCard() : nullptr;
        if (c &&
            StdAutoplayCheckMove(GEN_SET_FAN, c->suit, GetCardRank(c, v.acesHigh), limit, i, 0, callback))
            return false;
    }
    if (level >= 2)
    {
        if (v.wasteInPlay && StdAutoplayWaste(limit, 0, callback))
            return false;
        Card *d = gen.deck.num_cards > 0 ? gen.deck.GetTopCard() : nullptr;
        if (v.deckInPlay && d && d->face_up &&
            StdAutoplayCheckMove(GEN_SET_DECK, d->suit, GetCardRank(d, v.acesHigh), limit, 0, 0, callback))
            return false;
        if (v.reservesInPlay && StdAutoplayReserves(limit, 0, callback))
            return false;
    }
    return false;
}

// --- The step after the last card animation of a move has ended ---

void GenClass::RunLandingCallback(GenCB cb)
{
    if (!cb)
        return;
    // The mark is set before the hook runs and tells AfterAnimationStep that this landing has had
    // its autoplay step. Other callbacks leave it as it is.
    if (cb == autoplayCB)
        autoplayStepTaken = 1;
    (this->*cb)(0, 0, 0);
}

// Drops the mark, so the next AfterAnimationStep runs the autoplay hook even if a landing callback
// has just done so.
void GenClass::LandingPassedOn()
{
    autoplayStepTaken = 0;
}

void GenClass::AfterAnimationStep()
{
    // The game's automatic moves come first, unless the move's own callbacks took the step;
    // when one starts, its landing runs this step again, and the undo point of the move waits
    // for the last of them.
    const char taken = autoplayStepTaken;
    // Read and cleared before the hook is called, so a mark counts for one step.
    autoplayStepTaken = 0;
    if (autoplayCB && !taken)
        (this->*autoplayCB)(0, 0, 0);
    ClearAllCardHighlights();
    UpdatePickableCardsList();
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    // The table is at rest only when no animation runs and no card is in the selection; until then
    // the undo point stays pending.
    if (undoPointPending && !(anim && anim->IsOn()) && gen.selection.group.num_cards == 0)
    {
        undoPointPending = 0;
        UndoAddPointAndUpdateButtons();
    }
    GenScore *score = game ? game->GetScore() : nullptr;
    if (score)
        score->CalculateCurrentScore();
}
