// The card-move animations on a fixed clock (1/60 s a frame): the staged deal, the set-ups and
// their refusals, turn-overs, the callback protocol with the rules engine, the hold-back of a
// new game, card sounds and foundation effects, and the end-of-game collection.

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "tests/game/AnimWorld.h"
#include "tests/support/LogCapture.h"

namespace
{
// Drives card animations on a dealt Klondike table and checks three things: the flight records in
// animation slot 0, the piles after landing, and what the world's log recorded. The usual path is
// to deal, set up a move, register its callbacks, tick until nothing flies, then compare piles and
// log. Callbacks must follow the set-up, because a set-up clears them. Tests that deal again fetch
// the game and animation pointers anew, and the log and debug messages are cleared wherever
// earlier steps would blur a count. Sounds are counted by inclusive number ranges.
int Count(const std::vector<int> &sounds, int low, int high)
{
    int n = 0;
    for (int s : sounds)
        if (s >= low && s <= high)
            n++;
    return n;
}

// Gives each test a fresh world whose opening deal has already landed: 24 cards in the stock and 1
// to 7 cards on the seven tableaus. The raw pointers only borrow from the world, so a test that
// deals again must refresh them before using them.
class AnimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a third argument the deal is brought to rest first; tests that pass false get it
        // while its cards are still flying.
        g = world.MakeDealtGame("KLON", 1234);
        anim = world.anim.get();
        // Only the steps the tests register run.
        g->SetPostDealCB(nullptr);
        // With no autoplay hook a landing cannot send further cards home, so pile counts and
        // logged steps come from the tested move alone.
        g->SetAutoplayCB(nullptr);
        world.options.foundationEffects = 0;
        // Drops whatever the opening deal reported, so that a later LogHas can match only messages
        // from the test itself.
        DebugClearLogs(0);
    }
    // Sounds reach the log only after this call, and the callback receives the animation pointer
    // held at that moment. Tests that count sounds call it first.
    void WithSounds() { world.cards->SetAnimSoundCB(&Anim::SoundPlayCB, anim); }
    _CardsAnimSlot *Slot() { return world.cards->GetAnimSlot(0); }
    // Reads through g on each call, so it follows g when a test deals again; a reference kept from
    // before the new deal would not.
    _Gen &Live() { return g->gen; }

    AnimWorld world;
    GenClass *g = nullptr;
    Anim *anim = nullptr;
};
} // namespace

// --- The deal ---

TEST_F(AnimTest, TheDealIsStagedCardByCardAndLandsEveryCardWithItsFace)
{
    // Passing false leaves the deal in flight, so its staging can be examined before the first
    // tick.
    world.MakeDealtGame("KLON", 77, false);
    g = world.gen.get();
    anim = world.anim.get();
    ASSERT_TRUE(anim->IsOn());
    EXPECT_TRUE(anim->IsNewDealAnimOn());
    // Nothing has landed yet: the piles change only as the cards arrive.
    EXPECT_EQ(Live().deck.num_cards, 52);
    // One flight per dealt card: 1 + 2 + ... + 7 = 28, which leaves 52 - 28 = 24 in the stock once
    // all have landed.
    EXPECT_EQ(Slot()->num_cards, 28);
    EXPECT_TRUE(Slot()->timed);

    world.TickUntilDone();
    EXPECT_FALSE(anim->IsOn());
    EXPECT_FALSE(anim->IsNewDealAnimOn());
    EXPECT_EQ(Live().deck.num_cards, 24);
    // Tableau t ends with t + 1 cards, and only the one at index t, its top card, is face up.
    for (int t = 0; t < 7; t++)
    {
        SCOPED_TRACE(t);
        ASSERT_EQ(Live().tableaus[t].num_cards, t + 1);
        for (int i = 0; i < t + 1; i++)
            EXPECT_EQ(Live().tableaus[t].card[i].face_up, i == t ? 1 : 0);
    }
}

// The deal style decides how the final card of each tableau arrives. Style 0 leaves it face down
// at the common speed 0.35, style 2 turns it up at the slower-set value 0.5, and style 3 turns it
// up at 0.35. The other cards stay face down at 0.35 in all three styles.
TEST_F(AnimTest, DealStylesTurnTheLastCardOfEachTableauUp)
{
    struct Case
    {
        int style;
        char lastFaceUp;
        float lastSpeed;
    } cases[] = {{0, 0, 0.35f}, {2, 1, 0.5f}, {3, 1, 0.35f}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.style);
        world.MakeDealtGame("KLON", 5, false);
        g = world.gen.get();
        anim = world.anim.get();
        // The deal in flight is dropped so that SetupFromDeal can build it again from the altered
        // deal data.
        anim->CancelAll();
        // The faces in the deal data are cleared first, so a face-up target can come only from the
        // style under test.
        for (int i = 0; i < Live().deal.group.num_cards; i++)
            Live().deal.group.card[i].face_up = 0;
        Live().deal.style = static_cast<EngUInt8>(c.style);
        Live().deal.timeFactor = 0;
        anim->SetupFromDeal(1);
        ASSERT_TRUE(anim->IsNewDealAnimOn());
        _CardsAnimSlot *slot = Slot();
        std::vector<bool> isLast(slot->num_cards, false);
        // Flights are stored in dealing order, so the highest index aimed at a tableau is that
        // tableau's last card. Marking it here lets the loop below check the remaining flights as
        // ordinary ones.
        for (int t = 0; t < 7; t++)
        {
            int last = -1;
            for (int i = 0; i < slot->num_cards; i++)
                if (slot->cards[i].to == &Live().tableaus[t])
                    last = i;
            ASSERT_GE(last, 0);
            isLast[last] = true;
            EXPECT_EQ(slot->cards[last].target_card.face_up, c.lastFaceUp) << t;
            EXPECT_FLOAT_EQ(slot->cards[last].speed, c.lastSpeed) << t;
        }
        for (int i = 0; i < slot->num_cards; i++)
            if (!isLast[i])
            {
                EXPECT_EQ(slot->cards[i].target_card.face_up, 0) << i;
                EXPECT_FLOAT_EQ(slot->cards[i].speed, 0.35f) << i;
            }
    }
}

TEST_F(AnimTest, AnUnknownDealPlaceIsReportedAndSkipped)
{
    world.MakeDealtGame("KLON", 5, false);
    g = world.gen.get();
    anim = world.anim.get();
    anim->CancelAll();
    // The message is expected to carry both the index and the bad value, here place 0 and 999. The
    // log is cleared after the first deal so that only the second set-up can supply it.
    Live().deal.place[0] = 999;
    DebugClearLogs(0);
    anim->SetupFromDeal(1);
    EXPECT_TRUE(LogHas("Unknown deal place [0] 999"));
}

// --- Set-ups ---

TEST_F(AnimTest, BadIndexesAndCountsStartNothing)
{
    // Each row is a set-up that must be refused, paired with the message it logs. The limits sit
    // just past the dealt table: tableaus are 0 to 6, foundations 0 to 3, tableau 6 holds 7 cards
    // and the stock 24. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case
    {
        const char *what;
        void (*setup)(Anim *);
        const char *message;
    } cases[] = {
        {"tableau index equal to the count",
         [](Anim *a) { a->SetupMoveNCardsFromTableauToFoundation(1, 7, 0, 0.5f); }, "Parameter Error"},
        {"more cards than the tableau holds",
         [](Anim *a) { a->SetupMoveNCardsFromTableauToFoundation(8, 6, 0, 0.5f); }, "Parameter Error"},
        {"foundation index equal to the count",
         [](Anim *a) { a->SetupMoveNCardsFromTableauToFoundation(1, 6, 4, 0.5f); }, "Parameter Error"},
        {"no cells in this game", [](Anim *a) { a->SetupMoveCardFromTableauToCell(0, 0, 0.5f); },
         "Parameter Error"},
        {"empty waste", [](Anim *a) { a->SetupMoveNCardsFromWasteToFoundation(1, 0, 0.5f); },
         "Parameter Error"},
        {"negative tableau", [](Anim *a) { a->SetupTurnOverCardInTableau(-1, 0.5f, 0); }, "Parameter Error"},
        {"tableau to itself through reserves",
         [](Anim *a) { a->SetupMoveNCardsFromReserveToReserve(1, 0, 0, 0.5f); }, "Reserves are the same."},
        {"stock too small", [](Anim *a) { a->SetupMoveNCardsFromDeckToWaste(25, 0.5f); },
         "Not enough cards in deck"},
    };
    // The rows share one table, which works because a refused set-up starts no flight. Clearing
    // the log for each row keeps an earlier row's identical message from satisfying the check.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        DebugClearLogs(0);
        c.setup(anim);
        EXPECT_FALSE(anim->IsOn());
        EXPECT_TRUE(LogHas(c.message));
    }
}

TEST_F(AnimTest, StockToTableausDealsBySpread)
{
    // Spread is the number of cards a tableau gets before the deal moves to the next one, wrapping
    // after the last; 0 keeps them all on the first. With n 10, first 5, spread 1 the cards go to
    // 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, so tableaus 0, 5 and 6 gain two. With n 7 and spread 3 the
    // split is 3, 3, 1.
    struct Case
    {
        int n, first, spread;
        int added[7];
    } cases[] =
        {
            {7, 0, 1, {1, 1, 1, 1, 1, 1, 1}},  {10, 5, 1, {2, 1, 1, 1, 1, 2, 2}},
            {4, 2, 0, {0, 0, 4, 0, 0, 0, 0}},  {7, 0, 3, {3, 3, 1, 0, 0, 0, 0}},
            {99, 0, 1, {4, 4, 4, 3, 3, 3, 3}}, // cut to the 24 cards of the stock
        };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.n * 100 + c.spread);
        // A new deal for each row restores the full stock of 24. The row asking for 99 depends on
        // it: 24 = 3 * 7 + 3, so the first three tableaus gain 4 and the others 3.
        g = world.MakeDealtGame("KLON", 1234);
        anim = world.anim.get();
        int before[7];
        for (int t = 0; t < 7; t++)
            before[t] = Live().tableaus[t].num_cards;
        const int stock = Live().deck.num_cards;
        anim->SetupMoveNCardsFromDeckToTableau(c.n, c.first, static_cast<char>(c.spread), 0.5f);
        ASSERT_TRUE(anim->IsOn());
        world.TickUntilDone();
        int total = 0;
        for (int t = 0; t < 7; t++)
        {
            EXPECT_EQ(Live().tableaus[t].num_cards - before[t], c.added[t]) << t;
            total += c.added[t];
            EXPECT_EQ(Live().tableaus[t].GetTopCard()->face_up, 1);
        }
        EXPECT_EQ(Live().deck.num_cards, stock - total);
    }
    // An empty stock: nothing happens and nothing is reported.
    Live().deck.num_cards = 0;
    // Unlike the waste set-up, which reports a stock that is too small, this one treats an empty
    // stock as nothing to do, so the message count must stay at zero.
    DebugClearLogs(0);
    anim->SetupMoveNCardsFromDeckToTableau(3, 0, 1, 0.5f);
    EXPECT_FALSE(anim->IsOn());
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(AnimTest, AWholeSuitFliesAtItsOwnSpeedAndLandsReversed)
{
    CardGroup &t = Live().tableaus[0];
    // Replaces the tableau's dealt card with a full suit, king at index 0 and ace on top. Taking
    // cards from the top puts the ace down first, so rank i + 1 ends at index i of the foundation.
    t.num_cards = 0;
    for (int rank = 13; rank >= 1; rank--)
        ASSERT_TRUE(t.AddNewCard(1, CARDS_SUIT_SPADES, rank, 0, 1));
    anim->SetupMoveNCardsFromTableauToFoundation(13, 0, 0, 3.0f);
    ASSERT_TRUE(anim->IsOn());
    // The requested 3.0 is ignored for a full suit of 13; each card gets 0.2 instead.
    for (int i = 0; i < 13; i++)
        EXPECT_FLOAT_EQ(Slot()->cards[i].speed, 0.2f);
    world.TickUntilDone();
    CardGroup &f = Live().foundations[0];
    ASSERT_EQ(f.num_cards, 13);
    EXPECT_EQ(t.num_cards, 0);
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(f.card[i].rank, i + 1);

    // Any other count to a foundation flies at 1.3 times the given speed.
    anim->SetupMoveNCardsFromDeckToFoundation(1, 1, 0.5f);
    EXPECT_FLOAT_EQ(Slot()->cards[0].speed, 0.65f);
}

TEST_F(AnimTest, ATurnOverPlaysOneTurnSoundAtItsStart)
{
    WithSounds();
    ASSERT_EQ(Live().tableaus[3].GetTopCard()->face_up, 1);
    // Turning the top card over changes its face but not the pile: tableau 3 keeps its 4 cards,
    // and the card that was face up ends face down. The sound log must hold exactly one entry, in
    // the range 15 to 19.
    anim->SetupTurnOverCardInTableau(3, 0.5f, 1);
    ASSERT_TRUE(anim->IsOn());
    world.TickUntilDone();
    EXPECT_EQ(Live().tableaus[3].num_cards, 4);
    EXPECT_EQ(Live().tableaus[3].GetTopCard()->face_up, 0);
    ASSERT_EQ(world.log.sounds.size(), 1u);
    EXPECT_EQ(Count(world.log.sounds, 15, 19), 1);
}

TEST_F(AnimTest, WasteBackToTheStockTurnsThePacketWhenFacesDiffer)
{
    anim->SetupMoveNCardsFromDeckToWaste(3, 0.5f);
    world.TickUntilDone();
    ASSERT_EQ(Live().waste.num_cards, 3);
    // Returning all three cards restores the stock from 21 to 24, with its top card face down
    // again.
    anim->SetupMoveNCardsFromWasteToDeck(3, 1, 0.5f);
    ASSERT_TRUE(anim->IsOn());
    EXPECT_EQ(Slot()->group_order, 1); // waste up, stock down
    world.TickUntilDone();
    EXPECT_EQ(Live().waste.num_cards, 0);
    EXPECT_EQ(Live().deck.num_cards, 24);
    EXPECT_EQ(Live().deck.GetTopCard()->face_up, 0);
}

// --- The callback protocol ---

// The steps: "after deal" is the deal callback, "autoplay" the autoplay hook asking the player's
// level, and the after-animation step shows as the pickable cards refreshed twice (the engine's
// step, then the bridge's own refresh).
TEST_F(AnimTest, FinishThenPostFinishThenTheAfterAnimationStep)
{
    anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
    // Both callbacks are registered after the set-up. The finish callback runs first, then the
    // post-finish one, then the after-animation step, and both registrations are used up by the
    // landing.
    anim->SetFinishCB(&GenClass::AfterDealCB);
    anim->SetPostFinishCB(&GenClass::StdAutoplay);
    EXPECT_TRUE(anim->IsFinishCBSet());
    EXPECT_TRUE(anim->IsPostFinishCBSet());
    world.TickUntilDone();
    const std::vector<std::string> expected = {"after deal", "autoplay", "arrows", "arrows"};
    EXPECT_EQ(world.log.steps, expected);
    EXPECT_FALSE(anim->IsFinishCBSet());
    EXPECT_FALSE(anim->IsPostFinishCBSet());
    EXPECT_GT(world.log.scores, 0);
}

// A move of the player that flies and lands is one event for the engine: whatever the autoplay
// level, and however the move's callbacks are chained, the landing scores the table once, takes
// the autoplay step once and the move's undo point once.
TEST_F(AnimTest, ALandedMoveIsScoredAutoplayedAndRecordedOnce)
{
    for (int level : {0, 1, 2})
    {
        SCOPED_TRACE(level);
        // This new deal does not get the fixture's call that removes the autoplay hook, so the
        // step under test can run on landing.
        g = world.MakeDealtGame("KLON", 4321);
        anim = world.anim.get();
        world.gameOptions.autoplayLevel = (EngUInt8)level;
        // Starts the undo history from one known point. The landed move must then add exactly one,
        // and undoIndex, counted from zero, must name that newest point.
        g->UndoReset();
        g->UndoAddPoint(0, 0, 0);
        const int points = g->undoCount;
        int home = 0;
        for (int f = 0; f < Live().vars.numFoundations; f++)
            home += Live().foundations[f].num_cards;

        // A card dealt from the stock, followed by what the pointer runs after a move.
        anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
        g->RunAutoplayNow();
        ASSERT_TRUE(anim->IsOn());
        // Resetting the log after the set-up and RunAutoplayNow means that only what happens
        // during the flight and at the landing is counted.
        world.log = FakeGameLog();
        world.TickUntilDone();
        ASSERT_FALSE(anim->IsOn());

        int homeAfter = 0;
        for (int f = 0; f < Live().vars.numFoundations; f++)
            homeAfter += Live().foundations[f].num_cards;
        // A card sent home by autoplay would fly and land as a move of its own and upset the
        // counts below, so the test first makes sure that none was.
        ASSERT_EQ(homeAfter, home) << "the deal's card is not one autoplay moves on";
        EXPECT_EQ(world.log.scores, 1);
        EXPECT_EQ(g->undoCount, points + 1);
        EXPECT_EQ(g->undoIndex, points);
        // One autoplay step on this table asks the player's options a number of times of its own
        // (the level, then the limit for each candidate): the landing asked that many.
        const auto asked = std::count(world.log.steps.begin(), world.log.steps.end(), "autoplay");
        world.log.steps.clear();
        // Runs a single autoplay step on the resting table to measure how often one step asks. It
        // must start no flight, otherwise the two counts would not describe the same table.
        g->StdAutoplay(0, 0, 0);
        ASSERT_FALSE(anim->IsOn());
        EXPECT_EQ(asked, std::count(world.log.steps.begin(), world.log.steps.end(), "autoplay"));
    }
}

TEST_F(AnimTest, ASecondCallbackOverwritesTheFirstWithAWarning)
{
    anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
    anim->SetFinishCB(&GenClass::StdAutoplay);
    EXPECT_FALSE(LogHas("Callback already specified - overwriting"));
    anim->SetFinishCB(&GenClass::AfterDealCB);
    EXPECT_TRUE(LogHas("Callback already specified - overwriting"));
    DebugClearLogs(0);
    anim->SetPostFinishCB(&GenClass::StdAutoplay);
    // Only the deal callback is left after this: the first finish callback was overwritten and the
    // post-finish one is cleared, so "autoplay" must not appear among the steps.
    anim->SetPostFinishCB(nullptr); // cleared: no warning, nothing runs
    EXPECT_FALSE(LogHas("Callback already specified"));
    EXPECT_FALSE(anim->IsPostFinishCBSet());
    world.TickUntilDone();
    const std::vector<std::string> expected = {"after deal", "arrows", "arrows"};
    EXPECT_EQ(world.log.steps, expected);
}

TEST_F(AnimTest, ACallbackSetBeforeTheSetUpIsCleared)
{
    // Shows the order callers must keep: a callback registered before the set-up is lost, and the
    // landing runs only the after-animation step.
    anim->SetFinishCB(&GenClass::StdAutoplay);
    anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
    EXPECT_FALSE(anim->IsFinishCBSet());
    world.TickUntilDone();
    const std::vector<std::string> expected = {"arrows", "arrows"};
    EXPECT_EQ(world.log.steps, expected);
}

TEST_F(AnimTest, EndingAtOnceLandsTheCardsWithoutTheirCallbacks)
{
    const int waste = Live().waste.num_cards;
    anim->SetupMoveNCardsFromDeckToWaste(2, 0.5f);
    anim->SetFinishCB(&GenClass::StdAutoplay);
    // The cards reach the waste as if they had finished flying, but the finish callback is
    // skipped. Code that relies on that callback must not expect it after StopNow.
    anim->StopNow(1);
    EXPECT_FALSE(anim->IsOn());
    EXPECT_EQ(Live().waste.num_cards, waste + 2);
    for (const std::string &s : world.log.steps)
        EXPECT_NE(s, "autoplay");
}

TEST_F(AnimTest, ADealEndedMidwayLandsEveryCard)
{
    world.MakeDealtGame("KLON", 31, false);
    g = world.gen.get();
    anim = world.anim.get();
    anim->SetFinishCB(&GenClass::AfterDealCB);
    // Twenty frames are a third of a second, which leaves the deal unfinished, so StopNow has
    // flights to land. The clock is advanced by hand because TickUntilDone would run the deal to
    // its end.
    for (int i = 0; i < 20; i++)
    {
        eng_main_current_time += eng_main_frame_period;
        anim->Tick();
    }
    ASSERT_TRUE(anim->IsOn());
    anim->StopNow(1);
    EXPECT_FALSE(anim->IsOn());
    EXPECT_EQ(Live().deck.num_cards, 24);
    for (int t = 0; t < 7; t++)
    {
        EXPECT_EQ(Live().tableaus[t].num_cards, t + 1) << t;
        // Cards landed by StopNow must also be visible, not just counted in their pile.
        for (int i = 0; i < t + 1; i++)
            EXPECT_EQ(Live().tableaus[t].card[i].hidden, 0) << t;
    }
    for (const std::string &s : world.log.steps)
        EXPECT_NE(s, "after deal");
}

TEST_F(AnimTest, APauseRunsItsCallbackWhenItsTimeIsUp)
{
    anim->SetupPause(0.5f);
    anim->SetFinishCB(&GenClass::StdAutoplay);
    const int ticks = world.TickUntilDone();
    // Half a second at 60 frames a second is 30 ticks; one either way allows for rounding of the
    // clock.
    EXPECT_GE(ticks, 29);
    EXPECT_LE(ticks, 31);
    ASSERT_FALSE(world.log.steps.empty());
    EXPECT_EQ(world.log.steps.front(), "autoplay");
}

TEST_F(AnimTest, ANewGameHoldsTheCardsForThreeTicksAndAFifthOfASecond)
{
    anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
    anim->StartDelay();
    // Moves the clock by a chosen amount for one tick, so that the tick count and the elapsed time
    // can be tested separately.
    auto tick = [&](double seconds)
    {
        eng_main_current_time += seconds;
        anim->Tick();
    };
    for (int i = 0; i < 3; i++)
        tick(1.0 / 60);
    // Three ticks of 1/60 s plus 0.1 s make 0.15 s: enough ticks, but still short of 0.2 s, so the
    // card has not moved.
    tick(0.1);
    EXPECT_EQ(Slot()->cards[0].progress, 0.0f);
    // The clock now stands at 0.30 s, past the hold; the following tick must show the card moving.
    tick(0.15);
    tick(1.0 / 60);
    EXPECT_GT(Slot()->cards[0].progress, 0.0f);
}

// --- Sounds and effects ---

TEST_F(AnimTest, MovesPlayAPickUpAndADropSoundPerCardAndSkippedSoundsAreSwallowed)
{
    WithSounds();
    anim->SetupMoveNCardsFromDeckToWaste(3, 0.5f);
    world.TickUntilDone();
    EXPECT_EQ(Count(world.log.sounds, 5, 9), 3);
    EXPECT_EQ(Count(world.log.sounds, 0, 4), 3);
    EXPECT_EQ(world.log.sounds.size(), 6u);

    world.log.sounds.clear();
    // The skip count is spent one sound at a time, across pick-ups and drops alike, so 6 - 2 = 4
    // sounds remain.
    anim->SetSoundsToSkip(2);
    anim->SetupMoveNCardsFromDeckToWaste(3, 0.5f);
    world.TickUntilDone();
    EXPECT_EQ(world.log.sounds.size(), 4u);
    EXPECT_FALSE(anim->IsSkippingSound(0));

    anim->SetSoundsToSkip(1);
    // An argument of 0 only asks, while 1 also uses up a skip. With one skip set, the first two
    // calls therefore return true and the third false.
    EXPECT_TRUE(anim->IsSkippingSound(0));
    EXPECT_TRUE(anim->IsSkippingSound(1));
    EXPECT_FALSE(anim->IsSkippingSound(1));
}

TEST_F(AnimTest, ACardArrivingOnAFoundationFollowsTheEffectsOption)
{
    WithSounds();
    // In Klondike, option 1 adds the effect and keeps the drop sound, option 2 replaces the drop
    // sound with the foundation sound, and option 3 does both. The ACUP and GOLF rows expect the
    // plain drop sound even with option 3.
    struct Case
    {
        const char *game;
        int option;
        int skip;
        int foundationSounds, effects, dropSounds;
    } cases[] = {
        {"KLON", 0, 0, 0, 0, 1}, {"KLON", 1, 0, 0, 1, 1}, {"KLON", 2, 0, 1, 0, 0},
        {"KLON", 3, 0, 1, 1, 0}, {"KLON", 1, 2, 0, 1, 0}, // both sounds skipped, the effect shows
        {"ACUP", 3, 0, 0, 0, 1}, {"GOLF", 3, 0, 0, 0, 1},
    };
    const int klondike = g->currentGameNum;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.game) + " " + std::to_string(c.option));
        world.options.foundationEffects = static_cast<EngUInt8>(c.option);
        // Only the game number changes; the table stays the dealt Klondike one. The number is kept
        // until the card has landed, because the effects belong to the arrival, and is then
        // restored for the next row's lookup.
        g->currentGameNum = g->GamesGetGameNumFromNameCode(c.game, 1);
        world.log = FakeGameLog();
        anim->SetupMoveNCardsFromDeckToFoundation(1, 2, 0.5f);
        anim->SetSoundsToSkip(c.skip);
        world.TickUntilDone();
        g->currentGameNum = klondike;
        EXPECT_EQ(static_cast<int>(world.log.foundationSounds.size()), c.foundationSounds);
        EXPECT_EQ(world.log.effects, c.effects);
        EXPECT_EQ(Count(world.log.sounds, 0, 4), c.dropSounds);
    }
}

// --- The end-of-game collection ---

TEST_F(AnimTest, TheEndOfGameCollectionGathersThePilesOfTheGameOntoTheStock)
{
    // Klondike collects its foundations: empty here, so nothing moves.
    anim->SetupEndOfGameCollect(0, 0.75f);
    EXPECT_FALSE(anim->IsOn());

    // Gaps collects its tableaus, at half the speed.
    const int klondike = g->currentGameNum;
    // Borrows the other game's number so that the set-up picks its collection rule while the
    // Klondike tableaus supply the 28 cards. It is restored before ticking, as the flights are
    // already built.
    g->currentGameNum = g->GamesGetGameNumFromNameCode("GAPS", 1);
    anim->SetupEndOfGameCollect(0, 0.75f);
    g->currentGameNum = klondike;
    ASSERT_TRUE(anim->IsOn());
    EXPECT_EQ(Slot()->num_cards, 28);
    EXPECT_FLOAT_EQ(Slot()->cards[0].speed, 0.375f);
    // The top card of the first tableau goes first, onto the stock's next free slot.
    EXPECT_EQ(Slot()->cards[0].from, &Live().tableaus[0]);
    // The stock's 24 cards fill indexes 0 to 23, so the first collected card is bound for 24; all
    // 28 then bring the stock to 52.
    EXPECT_EQ(Slot()->cards[0].to_index, 24);
    world.TickUntilDone();
    EXPECT_EQ(Live().deck.num_cards, 52);
    for (int t = 0; t < 7; t++)
        EXPECT_EQ(Live().tableaus[t].num_cards, 0);
    // The collected cards must match the facing of those already in the stock, so the new top card
    // is compared with the bottom one.
    EXPECT_EQ(Live().deck.GetTopCard()->face_up, Live().deck.GetCard(0)->face_up);
}

TEST_F(AnimTest, TheCelebrationViewFramesTheCardsInFlight)
{
    // The first Render proves that no view is changed by default, so the two entries logged after
    // SetCelebrationView come from the flag alone.
    anim->Render();
    EXPECT_TRUE(world.log.views.empty());
    anim->SetCelebrationView(1);
    anim->Render();
    const std::vector<int> expected = {11, -1};
    EXPECT_EQ(world.log.views, expected);
    // The end of the last animation clears the view.
    anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
    world.TickUntilDone();
    world.log.views.clear();
    anim->Render();
    EXPECT_TRUE(world.log.views.empty());
}
