// New game, deck building, the reproducible shuffle, the deal and its end, the per-frame tick,
// the win sequence and the card integrity check.

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngRandom.h"
#include "records/GameIds.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"
#include "records/UserOptions.h"

// Takes a game from an empty table to its end. NewDeal picks the seed, has the deck built and
// shuffled, runs the game's setup callbacks and starts the deal animation, whose landing calls
// AfterDealCB. From then on Tick drives the game: a win noted by SetGameOver waits in
// gameOverPending until TickWin hands it to DoGameOver. A deal is repeated from gen.vars.dealSeed,
// so the number and order of the random draws must stay as they are. CheckCardsAfter tests the
// piles between the stages.
#define GEN_SHUFFLE_SWAPS 70000

// --- New game ---

void GenClass::StartNewGame(char deal)
{
    Init(1);
    if (deal)
        NewDeal(1, 0, 0);
    // The history is emptied after the deal setup and then given its first point, so undo cannot
    // reach back into the game before.
    UndoReset();
    UndoAddPoint(0);
    UpdatePickableCardsList();
    ClearAllCardHighlights();
    chosenDropTarget = -1;
    DebugNote("Game [%s] dealt: deal %u.", GetGameName(currentGameNum), (unsigned)gen.vars.dealSeed);
}

void GenClass::StartNewGameWithSeed(int seed, char deal)
{
    Init(1);
    // The second 1 makes NewDeal take the given seed as the deal's seed instead of drawing one.
    if (deal)
        NewDeal(1, 1, seed);
    UndoReset();
    UndoAddPoint(0);
    UpdatePickableCardsList();
    ClearAllCardHighlights();
    chosenDropTarget = -1;
    DebugNote("Game [%s] dealt: deal %u.", GetGameName(currentGameNum), (unsigned)gen.vars.dealSeed);
}

void GenClass::SetupDeckAndDeal(int numCards, int numDealCards, char style, float timeFactor)
{
    gen.vars.numCards = numCards;
    gen.vars.numDealCards = numDealCards;
    gen.deal.style = style;
    gen.deal.timeFactor = timeFactor;
    gen.deck.Setup(cards, "Deck", (short)numCards, (short)numCards, 0, 1, 0, 0, 0, 1, CARDS_ALIGN_STACK, 0, 0,
                   0, 0, 0, 0, GEN_SET_DECK, 0);
    gen.deal.group.Setup(cards, "Deal", (short)numCards, (short)numDealCards, 0, 1, 0, 0, 0, 1,
                         CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, GEN_SET_DEAL, 0);
    // No card may be dropped on the deck unless the game changes this rule after the call.
    gen.vars.dropDeck = GEN_RULE_NEVER;
}

// Fills n cards of the deck in runs of 13 ranks, one suit a run, the suit of run i chosen by fn.
template <typename SuitOfRun> static int GenFillRuns(CardGroup *deck, int runs, SuitOfRun suitOfRun)
{
    int made = 0;
    for (int run = 0; run < runs; run++)
    {
        const int suit = suitOfRun(run);
        // Filling stops at max_cards even in the middle of a run, so the number returned can be
        // less than 13 a run.
        for (int rank = 1; rank <= 13 && made < deck->max_cards; rank++)
        {
            deck->card[made].SetSuitAndRank(suit, rank);
            deck->card[made].second_deck = made >= 52;
            made++;
        }
    }
    return made;
}

// Fills the deck in a fixed order that Shuffle then mixes. The six games in the table get fewer
// suits, chosen from the deal's seed; other games get full decks of 52, and a count other than 52,
// 104 or 156 leaves their cards as they were.
void GenClass::SetupDeck()
{
    CardGroup *deck = &gen.deck;
    if (!deck->card)
        return;
    const int count = deck->num_cards;
    struct
    {
        int code;
        int suits;
        int expected;
        const char *message;
    } spiders[] = {{GEN_CODE_SP1S, 1, 104, "Spider1 but num cards %d"},
                   {GEN_CODE_SPT1, 1, 52, "Spiderette1 but num cards %d"},
                   {GEN_CODE_SP2S, 2, 104, "Spider2 but num cards %d"},
                   {GEN_CODE_SPT2, 2, 52, "Spiderette2 but num cards %d"},
                   {GEN_CODE_SP3S, 3, 104, "Spider3 but num cards %d"},
                   {GEN_CODE_SPT3, 3, 52, "Spiderette3 but num cards %d"}};
    for (auto &s : spiders)
    {
        if (!IsCurrentGame(s.code))
            continue;
        // Seeded here so that the choice of suits belongs to the deal and comes back with the same
        // seed.
        EngRandomSeed((EngUInt32)gen.vars.dealSeed);
        if (count != s.expected)
            DebugError(ENG_FUNC, s.message, count);
        // Four runs of 13 make 52 cards, so 104 cards take 8 runs and 52 take 4.
        const int runs = count / 52 * 4;
        int made = 0;
        if (s.suits == 1)
        {
            const int suit = (int)(EngRandomNext() & 3);
            made = GenFillRuns(deck, runs, [&](int) { return suit; });
        }
        else if (s.suits == 2)
        {
            // One suit is drawn from 0 and 2 and the other from 1 and 3; the runs then alternate
            // between them, which gives each half of the cards.
            const int red = 2 * (int)(EngRandomNext() & 1);
            const int black = 2 * (int)(EngRandomNext() & 1) + 1;
            made = GenFillRuns(deck, runs, [&](int run) { return (run % 2 == 0) ? red : black; });
        }
        else
        {
            // One suit is left out and the runs go round the other three. With skip 2 eight runs
            // get 0, 1, 3, 0, 1, 3, 0, 1, so the third suit has one run fewer.
            const int skip = (int)(EngRandomNext() & 3);
            int suit = skip == 0 ? 1 : 0;
            made = GenFillRuns(deck, runs,
                               [&](int)
                               {
                                   const int now = suit;
                                   suit = (suit + 1) % 4;
                                   if (suit == skip)
                                       suit = (suit + 1) % 4;
                                   return now;
                               });
        }
        deck->num_cards = (short)made;
        return;
    }
    if (count != 52 && count != 104 && count != 156)
        return;
    for (int i = 0; i < count && i < deck->max_cards; i++)
    {
        // Card 60 is 8 within its deck, so it gets suit 0 and rank 9, and being past 51 it is
        // marked second_deck. A third deck carries the same mark.
        deck->card[i].SetSuitAndRank((i % 52) / 13, i % 13 + 1);
        deck->card[i].second_deck = i >= 52;
    }
}

namespace
{
// x % m for the many numbers a shuffle draws, without a division: x / m is taken in double
// precision, and a remainder of m that this leaves is brought back to 0. Exact for every 32-bit x
// and every m below 2^20: the product's error, under 2^-20, moves x / m below its integer part
// only when x / m is an integer, and never past the next one.
struct GenRemainder
{
    // The divisor must not be 0; Shuffle sees to this by leaving when there are fewer than two
    // cards.
    explicit GenRemainder(EngUInt32 m) : m(m), over_m(1.0 / m) {}
    EngUInt32 operator()(EngUInt32 x) const
    {
        // For x 103 and a divisor of 51 the quotient is cut to 2 and the remainder is 1. The
        // 64-bit step is needed because a quotient can exceed the signed 32-bit range.
        const EngUInt32 r = x - (EngUInt32)(int64_t)((double)x * over_m) * m;
        return r >= m ? r - m : r;
    }
    EngUInt32 m;
    double over_m;
};

// The first of n bytes at p below limit, or n when none is: 16 at a time where the processor
// compares that many at once.
inline unsigned GenFirstBelow(const EngUInt8 *p, unsigned n, EngUInt8 limit)
{
#if defined(__SSE2__)
    // The limit must be at least 1, as 0 would wrap to 255 here and let every byte match.
    const __m128i top = _mm_set1_epi8((char)(limit - 1)), zero = _mm_setzero_si128();
    for (unsigned at = 0; at < n; at += 16)
    {
        // Up to 15 bytes past n are read, so the caller's buffer must extend that far.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at));
        // A byte at most limit - 1 saturates to zero when limit - 1 is taken from it.
        const unsigned hits = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(bytes, top), zero));
        if (hits)
        {
            // The lowest set bit is the first matching byte. A match in the bytes past n is no
            // match: with n 20, a hit at 22 returns 20.
            const unsigned found = at + (unsigned)__builtin_ctz(hits);
            return found < n ? found : n;
        }
    }
    return n;
#else
    for (unsigned at = 0; at < n; at++)
        if (p[at] < limit)
            return at;
    return n;
#endif
}
} // namespace

// Mixes the deck with random swaps that depend only on dealSeed, the number of cards and their
// order beforehand. For 52 cards m is 51, so j runs from 1 to 51 and k from 0 to j - 1, and a card
// is never swapped with itself.
void GenClass::Shuffle()
{
    CardGroup *deck = &gen.deck;
    const int n = deck->num_cards;
    if (n < 2 || !deck->card)
        return;
    EngRandomSeed((EngUInt32)gen.vars.dealSeed);
    EngRandomGenerator &random = *EngRandomGetGlobalGenerator();
    const EngUInt32 m = (EngUInt32)(n - 1);
    const GenRemainder mod_m(m);
    // Exchanges what makes the card and leaves the other fields of both Card objects in their
    // places.
    auto swap = [deck](EngUInt32 j, EngUInt32 k) {
        Card *a = &deck->card[j], *b = &deck->card[k];
        const _CardsSuit suit = a->suit;
        const _CardsRank rank = a->rank;
        const char second = a->second_deck;
        a->suit = b->suit;
        a->rank = b->rank;
        a->second_deck = b->second_deck;
        b->suit = suit;
        b->rank = rank;
        b->second_deck = second;
    };
    // Each step swaps card j, drawn from 1 to m, with card k, the first draw below j: a draw is
    // the generator's next number modulo m, and the refused draws are used up with the rest.
    if (m > 254)
    {
        for (int step = 0; step < GEN_SHUFFLE_SWAPS; step++)
        {
            const EngUInt32 j = mod_m(random.Next()) + 1;
            EngUInt32 k = mod_m(random.Next());
            // Refused draws are not folded into range, as that would change every later draw and
            // so the deal. Since j is at least 1, a draw of 0 is always accepted.
            while (k >= j)
                k = mod_m(random.Next());
            swap(j, k);
        }
    }
    else
    {
        // The same draws a block of the generator's state at a time: the block's numbers are
        // reduced to bytes first, and k's search looks at many of them at once instead of taking
        // a branch the processor cannot foretell for each refusal (the search reads 16 bytes at a
        // time: those past the block are set, and never taken). The generator is moved past
        // exactly the numbers used.
        EngUInt32 words[EngRandomGenerator::STATE_WORDS];
        // The 16 extra bytes take the padding that GenFirstBelow may read. With m at most 254 the
        // remainders end at 253 and j at 254, so both fit a byte and the 0xFF padding is never
        // below j.
        EngUInt8 drawn[EngRandomGenerator::STATE_WORDS + 16];
        unsigned have = 0, at = 0;
        auto refill = [&] {
            // Moves past the block just used up before looking at the next; on the first call have
            // is 0 and nothing is skipped.
            random.Skip(have);
            have = random.PeekBlock(words);
            for (unsigned i = 0; i < have; i++)
                drawn[i] = (EngUInt8)mod_m(words[i]);
            memset(drawn + have, 0xFF, 16);
            at = 0;
        };
        for (int step = 0; step < GEN_SHUFFLE_SWAPS; step++)
        {
            if (at == have)
                refill();
            const EngUInt32 j = drawn[at++] + 1u;
            for (;;)
            {
                if (at == have)
                    refill();
                // The search starts right behind j's number. With 20, 45, 30, 7 in the block j is
                // 21, then 45 and 30 are refused and k is 7; the next step begins after the 7.
                const unsigned found = at + GenFirstBelow(drawn + at, have - at, (EngUInt8)j);
                if (found < have)
                {
                    swap(j, drawn[found]);
                    at = found + 1;
                    break;
                }
                // No number left in the block fits, so the loop refills and goes on with the same
                // j.
                at = have;
            }
        }
        // Earlier blocks were skipped in refill, so only the used part of the last one remains.
        // Later draws then continue exactly where the plain loop would have left the generator.
        random.Skip(at);
    }
    // The swaps wrote suit and rank directly, so each card is passed through SetSuitAndRank once
    // at the end.
    for (int i = 0; i < n; i++)
        deck->card[i].SetSuitAndRank(deck->card[i].suit, deck->card[i].rank);
}

void GenClass::SetChosenDeckOrder(const std::vector<_CardTiny> &order)
{
    // Takes effect at the next SetupDeckAndShuffle and stays for later deals; an empty order
    // brings the shuffle back.
    chosenDeckOrder = order;
}

// Lays the chosen order over the set-up deck when it holds the same cards; false (the deck as
// it was) when it does not.
static bool GenLayChosenOrder(CardGroup *deck, const std::vector<_CardTiny> &order)
{
    const int n = deck->num_cards;
    if (order.empty() || (int)order.size() != n)
        return false;
    // Gives each card its own index: suit 2, rank 5 of the second deck is (32 + 5) * 2 + 1 = 75.
    // The largest, 125, fits the table of 130.
    auto key = [](int suit, int rank, int second) { return (suit * 16 + rank) * 2 + (second ? 1 : 0); };
    std::vector<int> count(4 * 16 * 2 + 2, 0);
    for (int i = 0; i < n; i++)
    {
        const Card &c = deck->card[i];
        if (c.suit < 0 || c.suit > 3 || c.rank < 1 || c.rank > 14)
            return false;
        count[(size_t)key(c.suit, c.rank, c.second_deck)]++;
    }
    // Each card of the order uses up one of the deck's. As both have the same size, no count below
    // zero means the same cards, and the deck is written only after the whole order has passed.
    for (const _CardTiny &c : order)
    {
        if (c.suit < 0 || c.suit > 3 || c.rank < 1 || c.rank > 14 ||
            --count[(size_t)key(c.suit, c.rank, c.second_deck)] < 0)
            return false;
    }
    for (int i = 0; i < n; i++)
    {
        deck->card[i].SetSuitAndRank(order[(size_t)i].suit, order[(size_t)i].rank);
        deck->card[i].second_deck = order[(size_t)i].second_deck ? 1 : 0;
    }
    return true;
}

void GenClass::SetupDeckAndShuffle()
{
    if (gen.inited != 1 && gen.inited != 2)
        return;
    SetupDeck();
    chosenDeckLaid = 0;
    if (!chosenDeckOrder.empty())
    {
        chosenDeckLaid = GenLayChosenOrder(&gen.deck, chosenDeckOrder) ? 1 : 0;
        if (!chosenDeckLaid)
            DebugError(ENG_FUNC, "The chosen deck order does not hold the %d cards of the set-up deck",
                       (int)gen.deck.num_cards);
    }
    if (chosenDeckLaid)
        EngRandomSeed((EngUInt32)gen.vars.dealSeed); // the draws after it come from the deal's seed
    else
        Shuffle();
}

int GenClass::GetRandomSeed()
{
    return (int)EngRandomNext();
}

// Starts a deal. With setSeed the deal gets a new seed, given or drawn; without it dealSeed stays
// and the same deal can be played again.
void GenClass::NewDeal(char setSeed, char useGivenSeed, int seed)
{
    // Must come before GetRandomSeed, or a new deal's seed would follow from the previous deal's
    // generator state.
    EngRandomSeedRandomly();
    if (gen.inited != 1 && gen.inited != 2)
        return;
    if (setSeed)
        gen.vars.dealSeed = useGivenSeed ? seed : GetRandomSeed();
    else if (useGivenSeed)
        EngRandomSeed((EngUInt32)seed);
    SetupDeckAndShuffle();
    CheckCardsAfter("After shuffle", 0);
    UpdateCardsRandomRotations();
    UpdateCardsRandomOffsets(0);
    // A game without dealSetupCB has no deal animation, so its postDealCB runs at once and
    // AfterDealCB is not reached from here.
    if (!dealSetupCB)
    {
        if (postDealCB)
        {
            (this->*postDealCB)(0, 0, 0);
            CheckCardsAfter("After post deal cb", 0);
        }
        return;
    }
    (this->*dealSetupCB)(0, 0, 0);
    CheckCardsAfter("After deal setup cb", 0);
    if (preDealCB)
    {
        (this->*preDealCB)(0, 0, 0);
        CheckCardsAfter("After pre do deal func", 0);
    }
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return;
    anim->SetupFromDeal(setSeed);
    CheckCardsAfter("After setup from deal", 0);
    // The callback is hung on only if the setup has really started an animation.
    if (anim->IsOn())
        anim->SetFinishCB(&GenClass::AfterDealCB);
}

char GenClass::AfterDealCB(int a, int b, char c)
{
    if (game && game->GetGameTime())
        game->GetGameTime()->StartAfterDeal();
    CheckCardsAfter("After deal", 0);
    // The deal group is cleared before the callbacks, because the integrity check skips its count
    // of single cards while this group holds any.
    gen.deal.group.Init(cards, 1);
    dealFinished = 1;
    // A postDealCB replaces the autoplay start below, so a game with both has to start autoplay
    // from its own callback if it wants it here.
    if (postDealCB)
    {
        const char result = (this->*postDealCB)(a, b, c);
        CheckCardsAfter("After post deal cb", 0);
        return result;
    }
    if (autoplayCB)
    {
        const char result = (this->*autoplayCB)(a, b, c);
        CheckCardsAfter("After post deal autoplay", 0);
        return result;
    }
    return false;
}

// --- Tick and the win ---

char GenClass::TickWin()
{
    if (!gameOverPending)
        return false;
    // Cleared first, so the end of the game runs once for each win.
    gameOverPending = 0;
    DoGameOver();
    return true;
}

void GenClass::TickAfterFlights()
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    gen.selection.group.TickPositions();
    for (int i = 0; i < gen.vars.numFans && i < GEN_MAX_FANS; i++)
        gen.fans[i].TickPositions();
    // An undo point must record cards at rest, so it waits until no animation runs and the
    // selection is empty.
    if (undoPointPending && !(anim && anim->IsOn()) && gen.selection.group.num_cards == 0)
    {
        undoPointPending = 0;
        UndoAddPointAndUpdateButtons();
    }
    if (dealFinished && !(anim && anim->IsOn()))
    {
        if (game && game->GetTutorials())
            game->GetTutorials()->CheckFirstGame();
        dealFinished = 0;
    }
    ProcessQueuedClicks();
}

void GenClass::Tick()
{
    // In the frame that handles a win, the pile positions and queued clicks are left out.
    if (!TickWin())
        TickAfterFlights();
}

static char GenIsPlayingBack(GenServices *game)
{
    return game && game->GetAnimPlayer() && game->GetAnimPlayer()->IsPlaying();
}

// Notes the win and leaves the rest to the next Tick, so it can be called in the middle of an
// autoplay step. During playback it sets only playbackWon, which keeps a replay out of the
// statistics. A second call while the win is pending returns false.
char GenClass::SetGameOver()
{
    if (GenIsPlayingBack(game))
    {
        playbackWon = 1;
        return true;
    }
    if (gameOverPending)
        return false;
    gen.gameOver = 1;
    gameOverPending = 1;
    return true;
}

char GenClass::IsGameOver()
{
    if (gen.inited != 1 && gen.inited != 2)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return true;
    }
    return gen.gameOver != 0;
}

void GenClass::DoGameOver()
{
    if (GenIsPlayingBack(game) || !game)
        return;
    gen.gameOver = 1;
    if (game->GetGameTime())
        game->GetGameTime()->GameOver();
    if (game->GetStats())
        game->GetStats()->AddCurrentGame(1, 0, 0);
    DeleteSavedGame();
    // When the tutorials answer true they take over from here, and neither music nor the game-over
    // screen follows.
    if (game->GetTutorials() && game->GetTutorials()->OnGameWon())
        return;
    if (game->GetSound())
        game->GetSound()->PlayEndGameMusic();
    _UserOptions *options = game->GetUserOptions();
    GenAnim *anim = game->GetAnim();
    if (options && options->endGameCards && anim)
    {
        anim->SetupPause(0.75f);
        anim->SetFinishCB(&GenClass::ShowGameOver);
        // A post-finish callback left from the last move would otherwise still hang on the
        // animation during the pause.
        anim->SetPostFinishCB(nullptr);
    }
    else
        ShowGameOver(0, 0, 0);
}

char GenClass::ShowGameOver(int, int, char)
{
    if (noGameOverScreen || !game)
        return false;
    if (game->GetEffects())
        game->GetEffects()->StopAll();
    if (game->GetAnimGameOver())
        game->GetAnimGameOver()->Start(0.5f);
    if (game->GetAnim())
    {
        game->GetAnim()->SetFinishCB(nullptr);
        game->GetAnim()->SetPostFinishCB(nullptr);
    }
    GenScreens *screens = mwin ? mwin->GetScreens() : nullptr;
    if (screens)
    {
        if (!mwin->IsOn())
            screens->StartScreen(KIV_SCREEN_GAME_OVER, -1);
        else
            screens->GotoScreen(KIV_SCREEN_GAME_OVER, nullptr);
    }
    return true;
}

void GenClass::RunAutoplayNow()
{
    // Cards in the selection are still in the player's hand or on their way, so autoplay does not
    // start over them.
    if (!autoplayEnabled || gen.gameOver || gen.selection.group.num_cards > 0)
        return;
    if (autoplayCB)
        (this->*autoplayCB)(0, 0, 0);
    // The move just made (and what autoplay adds to it) becomes an undo point once its cards land.
    UndoAddPointAndUpdateButtons();
    UpdatePickableCardsList();
    ClearAllCardHighlights();
    chosenDropTarget = -1;
}

// --- Integrity check ---

char GenClass::CardsDoIntegrityCheck(const char *stage)
{
    if (!stage)
        stage = "";
    if (gen.inited != 1 && gen.inited != 2)
    {
        DebugError(ENG_FUNC, "No init.");
        return false;
    }
    if (!CheckOk())
    {
        DebugError(ENG_FUNC, "[%s] Not Ok", stage);
        return false;
    }
    const _GenVars &v = gen.vars;
    int decks;
    switch (v.numCards)
    {
        case 52:
            decks = 1;
            break;
        case 104:
            decks = 2;
            break;
        case 156:
            decks = 3;
            break;
        default:
            DebugError(ENG_FUNC, "[%s] Total Cards: %d", stage, v.numCards);
            return false;
    }
    CardGroup *piles[2 + 1 + GEN_MAX_CELLS + GEN_MAX_FANS + GEN_MAX_TABLEAUS + GEN_MAX_FOUNDATIONS +
                     GEN_MAX_RESERVES];
    int numPiles = 0;
    piles[numPiles++] = &gen.deck;
    piles[numPiles++] = &gen.selection.group;
    piles[numPiles++] = &gen.waste;
    for (int i = 0; i < v.numCells; i++)
        piles[numPiles++] = &gen.cells[i];
    for (int i = 0; i < v.numFans; i++)
        piles[numPiles++] = &gen.fans[i];
    for (int i = 0; i < v.numTableaus; i++)
        piles[numPiles++] = &gen.tableaus[i];
    for (int i = 0; i < v.numFoundations; i++)
        piles[numPiles++] = &gen.foundations[i];
    for (int i = 0; i < v.numReserves; i++)
        piles[numPiles++] = &gen.reserves[i];
    int total = 0;
    for (int i = 0; i < numPiles; i++)
        total += piles[i]->num_cards;
    const char memory = IsCurrentGame(GEN_CODE_MEMO), memory2 = IsCurrentGame(GEN_CODE_MEM2);
    const int alternative = memory ? 26 : (memory2 ? 52 : v.numCards);
    // The two memory games may also stand at half their listed cards, 26 or 52; for the others
    // both numbers are the same.
    if (total != v.numCards && total != alternative)
    {
        DebugError(ENG_FUNC, "[%s] Total Cards Present %d != %d", stage, total, alternative);
        return false;
    }
    // During a deal only the total is checked, not the single cards.
    if (gen.deal.group.num_cards > 0)
        return true;
    int counts[52] = {0};
    for (int i = 0; i < numPiles; i++)
    {
        CardGroup *g = piles[i];
        for (int c = 0; c < g->num_cards && c < g->max_cards && g->card; c++)
        {
            // An ace stored as 14 is counted as 1, so both forms share a slot; suit 2, rank 5
            // falls in slot 2 * 13 + 4 = 30.
            const int suit = g->card[c].suit, rank = g->card[c].rank == 14 ? 1 : g->card[c].rank;
            if (suit >= 0 && suit < 4 && rank >= 1 && rank <= 13)
                counts[suit * 13 + rank - 1]++;
        }
    }
    const char spider = IsCurrentGame(GEN_CODE_SP1S) || IsCurrentGame(GEN_CODE_SP2S) ||
                        IsCurrentGame(GEN_CODE_SP3S) || IsCurrentGame(GEN_CODE_SPT1) ||
                        IsCurrentGame(GEN_CODE_SPT2) || IsCurrentGame(GEN_CODE_SPT3);
    char ok = true;
    for (int i = 0; i < 52; i++)
    {
        // Each card must appear once per deck. The spider games repeat suits and are exempt, and
        // in the memory games a card may be absent altogether. The loop goes on after an error, so
        // every wrong card is reported.
        if (counts[i] == decks || spider || ((memory || memory2) && counts[i] == 0))
            continue;
        DebugError(ENG_FUNC, "[%s] Card %d: %d", stage, i, counts[i]);
        ok = false;
    }
    return ok;
}

static void GenSorryPopupClosedCB(char, void *) {}

// Without quitOnFailure a failed check is just reported and play goes on. With it the player is
// taken to the main menu, the game is ended and a message explains why.
char GenClass::CheckCardsAfter(const char *stage, char quitOnFailure)
{
    const char ok = CardsDoIntegrityCheck(stage);
    if (ok || !quitOnFailure)
        return ok;
    if (game && game->GetGameMenu())
        game->GetGameMenu()->ReturnToMainMenu(12);
    if (game && game->GetMainCC())
        game->GetMainCC()->EndGame();
    if (mwin)
        mwin->PopupMessage(
            "SORRY!",
            "Due to an internal problem (cards missing) your game had to be quit.\n\nPlease start a "
            "new game.",
            GenSorryPopupClosedCB, nullptr);
    return false;
}
