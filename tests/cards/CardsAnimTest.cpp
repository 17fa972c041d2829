// Card-move animations on a fixed clock: speeds, turning over, the lift, timed launches, group
// moves, swaps, the move builder, and the order of finish callbacks.

#include "CardsTestSupport.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"

#include <gtest/gtest.h>
#include <math.h>

#include <string>
#include <vector>

// Starts card moves on one Cards object under a clock of fixed step and checks piles, flight state
// and callbacks between ticks. A start call checks its arguments and fills a slot; DoAnimTickAll
// then launches the cards, flies them and lands them in the destination, and the callbacks follow.
// The tests work in slot 0, so a move has to end or be cancelled before the next can start. At
// 0.05 s a tick and speed 5, progress grows by 0.05 * 5 = 0.25 a tick: four ticks of flight after
// the launching tick.
class CardsAnimTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse. cards and both groups refer to
    // set, so it has to come first.
    CardsFixtureSet set;
    Cards &cards = set.cards;
    CardGroup from{&set.cards, "From"}, to{&set.cards, "To"};
    // Read when the fixture is built, before SetUp changes the global, so that TearDown can put it
    // back.
    float saved_period = eng_main_frame_period;

    void SetUp() override
    {
        eng_main_frame_period = 0.05f; // a fixed clock whose steps add up exactly
        // Ranks 1 to 5 from bottom to top, so a card's rank is its index plus one until something
        // moves.
        CardsMakePile(&from, &cards, CARDS_ALIGN_DOWN, 20, 5, 0, 0);
        CardsMakePile(&to, &cards, CARDS_ALIGN_DOWN, 20, 0, 20, 0);
    }
    void TearDown() override { eng_main_frame_period = saved_period; }

    // Ticks until the slot stops; the number of ticks it took (at most limit).
    int TickUntilDone(int limit = 1000)
    {
        int ticks = 0;
        while (cards.AnimIsOn(0) && ticks < limit)
        {
            cards.DoAnimTickAll();
            ticks++;
        }
        return ticks;
    }
};

// Points at a vector local to the running test, so it has to be set before a callback can fire.
static std::vector<std::string> *g_calls;
static void RecordFinish(int slot, void *value)
{
    g_calls->push_back("finish " + std::to_string(slot) + " " + (const char *)value);
}
static void RecordPost(int slot, void *value)
{
    g_calls->push_back("post " + std::string((const char *)value));
}
static void RecordEnd(int slot, void *value)
{
    g_calls->push_back("end " + std::string((const char *)value));
}

// --- Speed ---

TEST_F(CardsAnimTest, OneCardLandsAfterItsTime)
{
    struct Case
    {
        // Scales the speed: 0.5 halves the progress of 0.25 a tick to 0.125, which takes 8 ticks.
        float factor;
        int ticks; // the first tick only starts the flight
    } cases[] = {{1.0f, 1 + 4}, {0.5f, 1 + 8}};
    for (auto &c : cases)
    {
        CardsMakePile(&from, &cards, CARDS_ALIGN_DOWN, 20, 5, 0, 0);
        CardsMakePile(&to, &cards, CARDS_ALIGN_DOWN, 20, 0, 20, 0);
        float factor = c.factor;
        // Cards keeps the address of this local, so it is set back to null below, before factor
        // goes out of scope.
        cards.SetAnimSpeedPointer(&factor);
        ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, nullptr, nullptr, 0));
        // Stops one tick short, after 4 of 5 ticks or 8 of 9: the card must still be in the air,
        // in neither pile.
        for (int i = 0; i < c.ticks - 1; i++)
            cards.DoAnimTickAll();
        EXPECT_TRUE(cards.AnimIsRunning()) << c.factor;
        EXPECT_EQ(to.num_cards, 0);
        EXPECT_EQ(from.num_cards, 4); // it left on its first tick
        cards.DoAnimTickAll();
        EXPECT_FALSE(cards.AnimIsRunning()) << c.factor;
        ASSERT_EQ(to.num_cards, 1);
        EXPECT_EQ(to.card[0].rank, 5);
        EXPECT_EQ(to.card[0].group, &to);
        cards.SetAnimSpeedPointer(nullptr);
    }
}

// --- Turning over and the lift ---

TEST_F(CardsAnimTest, TurnOverDirectionAndLift)
{
    struct Case
    {
        // Face up rests at 0 and face down at pi. From down to up, direction 0 goes on from pi to
        // 2 pi, so half way is 1.5 pi; direction 1 goes back to 0, so half way is 0.5 pi. An
        // unchanged face keeps its angle.
        char face_from, face_to, direction;
        float mid_rot_y; // at half way
    } cases[] = {
        {0, 1, 0, 1.5f * ENG_MATH_PI}, {0, 1, 1, 0.5f * ENG_MATH_PI}, {1, 0, 0, -0.5f * ENG_MATH_PI},
        {1, 0, 1, 0.5f * ENG_MATH_PI}, {0, 0, 0, ENG_MATH_PI},        {1, 1, 0, 0},
    };
    for (auto &c : cases)
    {
        CardsMakePile(&from, &cards, CARDS_ALIGN_DOWN, 20, 0, 0, 0);
        from.AddNewCard(c.face_from, 0, 7, 0, 1);
        CardsMakePile(&to, &cards, CARDS_ALIGN_DOWN, 20, 0, 20, 0);
        from.turn_direction = c.direction;
        ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, c.face_to, 5, nullptr, nullptr, 0));
        cards.DoAnimTickAll(); // launched
        cards.DoAnimTickAll();
        // The launching tick adds no progress, so two flight ticks give 2 * 0.25.
        cards.DoAnimTickAll(); // progress 0.5
        _CardsAnimCard *card = &cards.GetAnimSlot(0)->cards[0];
        ASSERT_FLOAT_EQ(card->progress, 0.5f);
        EXPECT_NEAR(card->current_rot.y, c.mid_rot_y, 1e-5)
            << int(c.face_from) << int(c.face_to) << int(c.direction);
        EXPECT_TRUE(card->drawn_card.two_sided);
        EXPECT_TRUE(card->drawn_card.flight_mark);
        // Lifted by the full lift height half way (both places lie at z = 0).
        EXPECT_NEAR(card->current_card_pos.z, cards.GetLiftHeight(), 1e-5);
        EXPECT_NEAR(card->current_group_pos.x, 10, 1e-5);
        TickUntilDone();
        EXPECT_EQ(to.card[0].face_up, c.face_to);
    }
}

TEST_F(CardsAnimTest, PileAngleTakesTheShortWay)
{
    from.SetAngle(350);
    to.SetAngle(10);
    ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, nullptr, nullptr, 0));
    // From 350 to 10 degrees is +20 across zero, not -340. The change is kept in radians and is
    // already worked out before the first tick.
    EXPECT_NEAR(cards.GetAnimSlot(0)->cards[0].group_angle_change, 20 * 0.017453292f, 1e-4);
}

// --- Cards from inside a pile ---

TEST_F(CardsAnimTest, InnerCardStaysHiddenUntilTheEnd)
{
    // The third card from the top (index 2 of 5).
    ASSERT_TRUE(cards.AnimMoveOneCardFromGroupToGroup(&from, &to, 2, 1, 5, nullptr, nullptr, 0));
    cards.DoAnimTickAll();
    // Unlike a top card, a card with others above it is not taken out at launch. It stays in the
    // array as hidden, so the cards above keep their indexes during the flight.
    EXPECT_EQ(from.num_cards, 5);
    EXPECT_TRUE(from.card[2].hidden);
    TickUntilDone();
    EXPECT_EQ(from.num_cards, 4);
    for (int i = 0; i < 4; i++)
        EXPECT_FALSE(from.card[i].hidden);
    EXPECT_EQ(from.card[2].rank, 4);
    ASSERT_EQ(to.num_cards, 1);
    EXPECT_EQ(to.card[0].rank, 3);
    EXPECT_FALSE(to.card[0].hidden);
}

// --- Index choice ---

TEST_F(CardsAnimTest, RunOrderByOrderMode)
{
    struct Case
    {
        char order;
        // How many cards fly as one block. The cards taken are ranks 3, 4, 5 from the bottom.
        // Singly with order 0, rank 5 goes first and gets place 0, then 4, then 3; a block with
        // order 0 keeps its order.
        int together;
        int expected[3]; // ranks in the destination, bottom first
    } cases[] = {
        {0, 1, {5, 4, 3}}, // from the top down into the slots from the bottom up: reversed
        {1, 3, {5, 4, 3}}, // a block of three together
        {0, 3, {3, 4, 5}},
    };
    for (auto &c : cases)
    {
        CardsMakePile(&from, &cards, CARDS_ALIGN_DOWN, 20, 5, 0, 0);
        CardsMakePile(&to, &cards, CARDS_ALIGN_DOWN, 20, 0, 20, 0);
        ASSERT_TRUE(cards.AnimMoveCardsFromEndOfGroupToGroup(3, c.together, c.order, &from, &to, 0x80, 5,
                                                             nullptr, nullptr, 0));
        CardsLog log;
        TickUntilDone();
        ASSERT_EQ(to.num_cards, 3) << int(c.order) << " " << c.together << log.All();
        EXPECT_EQ(from.num_cards, 2);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(to.card[i].rank, c.expected[i]) << int(c.order) << " " << c.together << " " << i;
        // Landed cards lie on the laid-out places of the fan.
        EXPECT_NEAR(to.card[2].position.y, -2 * 0.2f * 8.12f, 1e-4);
    }
}

TEST_F(CardsAnimTest, SamePileTurnsCardsOverInPlace)
{
    // Source and destination are one pile: -1 takes the two cards at its end, and the 0 after it
    // lands them face down at their old indexes.
    ASSERT_TRUE(cards.AnimMoveCardsFromGroupToGroup(2, 1, 0, 0, &from, &from, -1, 0, 5, nullptr, nullptr, 0));
    TickUntilDone();
    ASSERT_EQ(from.num_cards, 5);
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(from.card[i].rank, i + 1) << i;
        EXPECT_EQ(from.card[i].face_up, i < 3) << i;
    }
    // The face-down cards at the end lie at the face-down gap.
    EXPECT_NEAR(from.card[4].position.y - from.card[3].position.y, -0.1f * 8.12f, 1e-4);
}

TEST_F(CardsAnimTest, CardThatCannotLandGoesBack)
{
    // One by one with order 2 sends the first card to slot 2 of an empty pile: it cannot land
    // there, the move ends, and the card is back on its source.
    std::vector<std::string> calls;
    g_calls = &calls;
    ASSERT_TRUE(
        cards.AnimMoveCardsFromEndOfGroupToGroup(3, 1, 2, &from, &to, 1, 5, RecordFinish, (void *)"x", 0));
    CardsLog log;
    TickUntilDone();
    EXPECT_TRUE(log.Has("Unmatched to cards"));
    // The move is given up, yet the finish callback still runs, once, so a caller waiting for it
    // hears of the end.
    EXPECT_EQ(calls.size(), 1u); // ended with its callbacks
    EXPECT_EQ(to.num_cards, 0);
    // Rank 5 was the first card taken; five cards with rank 5 on top mean that it was put back in
    // its place.
    ASSERT_EQ(from.num_cards, 5);
    EXPECT_EQ(from.card[4].rank, 5);
    EXPECT_FALSE(from.card[4].hidden);
}

TEST_F(CardsAnimTest, GroupMoveFliesAllCardsAtOnce)
{
    ASSERT_TRUE(cards.AnimMoveCardsFromEndOfGroupToGroup(3, 3, 1, &from, &to, 1, 5, nullptr, nullptr, 0));
    cards.DoAnimTickAll();
    _CardsAnimSlot *slot = cards.GetAnimSlot(0);
    // A block launches in a single tick, so one call takes all three off the source and leaves the
    // four flight ticks counted below.
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(slot->cards[i].in_flight) << i;
    EXPECT_EQ(from.num_cards, 2);
    EXPECT_EQ(TickUntilDone(), 4);
}

// --- Timed launches ---

TEST_F(CardsAnimTest, TimedMoveLaunchesAtTheRate)
{
    CardsMakePile(&from, &cards, CARDS_ALIGN_DOWN, 20, 13, 0, 0);
    // 2.5 launches a second put 1 / 2.5 = 0.4 s, or 8 ticks, between cards. A flight takes 4
    // ticks, so a card lands before the next one leaves.
    cards.SetTimedLaunchRate(2.5f);
    ASSERT_TRUE(cards.AnimMoveCardsFromGroupToGroup(13, 1, 1, 0, &from, &to, -1, 1, 5, nullptr, nullptr, 0));
    std::vector<int> launch_ticks;
    _CardsAnimSlot *slot = cards.GetAnimSlot(0);
    int launched = 0;
    for (int tick = 1; tick < 200 && cards.AnimIsOn(0); tick++)
    {
        cards.DoAnimTickAll();
        // next_card grows when a card is launched, so each rise marks a launch tick.
        if (cards.AnimIsOn(0) && slot->next_card > launched)
        {
            launched = slot->next_card;
            launch_ticks.push_back(tick);
        }
    }
    EXPECT_FALSE(cards.AnimIsOn(0));
    ASSERT_GE(launch_ticks.size(), 12u);
    for (size_t i = 1; i < launch_ticks.size(); i++)
        EXPECT_EQ(launch_ticks[i] - launch_ticks[i - 1], 8) << i; // 0.4 s at 0.05 s a tick
    EXPECT_EQ(to.num_cards, 13);
    EXPECT_EQ(from.num_cards, 0);
    EXPECT_EQ(to.card[0].rank, 13); // from the top: the run arrives reversed
}

// --- Swaps ---

TEST_F(CardsAnimTest, SwapExchangesTwoCards)
{
    // Places belong to indexes, not to cards: after the swap, rank 4 must lie where index 1 lay,
    // so both heights are read first.
    const float y1 = from.card[1].position.y, y3 = from.card[3].position.y;
    ASSERT_TRUE(cards.AnimSwapTwoCardsInAGroup(&from, 1, 3, 5, nullptr, nullptr, 0));
    TickUntilDone();
    EXPECT_EQ(from.card[1].rank, 4);
    EXPECT_EQ(from.card[3].rank, 2);
    EXPECT_FLOAT_EQ(from.card[1].position.y, y1);
    EXPECT_FLOAT_EQ(from.card[3].position.y, y3);
    CardGroup stack(&cards, "S");
    CardsMakePile(&stack, &cards, CARDS_ALIGN_STACK, 5, 3);
    CardsLog log;
    EXPECT_FALSE(cards.AnimSwapTwoCardsInAGroup(&stack, 0, 1, 5, nullptr, nullptr, 0));
    EXPECT_TRUE(log.Has("Not supported for that alignment"));
    EXPECT_FALSE(cards.AnimSwapTwoCardsInAGroup(&from, 0, 5, 5, nullptr, nullptr, 0));
    EXPECT_TRUE(log.Has("Invalid Parameters"));
}

// --- Refusals ---

TEST_F(CardsAnimTest, StartsAreRefused)
{
    CardGroup small(&cards, "Small");
    CardsMakePile(&small, &cards, CARDS_ALIGN_DOWN, 2, 1);
    // Each row breaks one rule: no cards, no speed, 6 cards from a pile of 5, a missing pile, 2
    // more cards for a pile that holds 1 and has room for 2, a block of 2 out of 3, and a run of 3
    // from index 3, which goes past the last index, 4.
    struct Case
    {
        int count, together;
        CardGroup *f, *t;
        int from_index;
        float speed;
        const char *text;
    } cases[] = {
        {0, 1, &from, &to, -1, 5, "Invalid num cards or speed"},
        {1, 1, &from, &to, -1, 0, "Invalid num cards or speed"},
        {6, 1, &from, &to, -1, 5, "Invalid from cards"},
        {1, 1, nullptr, &to, -1, 5, "Invalid from cards"},
        {1, 1, &from, nullptr, -1, 5, "Invalid \"to\" cards (1)"},
        {2, 1, &from, &small, -1, 5, "Invalid \"to\" cards (2)"},
        {3, 2, &from, &to, -1, 5, "Moving subset of cards not supported"},
        {3, 1, &from, &to, 3, 5, "Result"},
    };
    for (auto &c : cases)
    {
        CardsLog log;
        EXPECT_FALSE(cards.AnimMoveCardsFromGroupToGroup(c.count, c.together, 0, 0, c.f, c.t, c.from_index, 1,
                                                         c.speed, nullptr, nullptr, 0))
            << c.text;
        EXPECT_GT(log.Count(), 0) << c.text;
        // The last row's text is a marker, not a message: there it is enough that something was
        // logged.
        if (strcmp(c.text, "Result") != 0)
        {
            EXPECT_TRUE(log.Has(c.text)) << log.All();
        }
        EXPECT_FALSE(cards.AnimIsRunning());
    }
    ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, nullptr, nullptr, 0));
    CardsLog log;
    EXPECT_FALSE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, nullptr, nullptr, 0));
    EXPECT_TRUE(log.Has("Animation already on"));
    EXPECT_FALSE(cards.AnimIsOn(4));
    EXPECT_TRUE(log.Has("Bad animation number 4"));
}

TEST_F(CardsAnimTest, BuilderChecksWhatIsAdded)
{
    CardsLog log;
    // The builder goes Begin, one AddCard for each card announced, then End; adding before Begin
    // is refused.
    EXPECT_FALSE(cards.AnimMoveCardsBetweenGroupsAddCard(&from, 0, &to, -1, 1, 0));
    EXPECT_TRUE(log.Has("Not prepared"));
    EXPECT_FALSE(cards.AnimMoveCardsBetweenGroupsBegin(0, 1, 5, nullptr, nullptr));
    EXPECT_TRUE(log.Has("Invalid num cards: 0"));
    EXPECT_FALSE(cards.AnimMoveCardsBetweenGroupsBegin(2, 1, -1, nullptr, nullptr));
    EXPECT_TRUE(log.Has("Invalid speed"));
    ASSERT_TRUE(cards.AnimMoveCardsBetweenGroupsBegin(2, 1, 5, RecordFinish, nullptr));
    EXPECT_TRUE(log.Has("Warning: no context."));
    // 5 is one past the source's last index, and 20 one past the last place of a pile with room
    // for 20. Moving within one pile is refused here, though AnimMoveCardsFromGroupToGroup allows
    // it.
    struct Case
    {
        CardGroup *f;
        int fi;
        CardGroup *t;
        int ti;
        const char *text;
    } cases[] = {
        {&from, 5, &to, -1, "Invalid from card"},
        {&from, 0, &to, 20, "Invalid \"to\" card"},
        {&from, 0, &to, -2, "Invalid \"to\" card"},
        {&from, 0, &from, -1, "Same groups not supported."},
    };
    for (auto &c : cases)
    {
        CardsLog one;
        EXPECT_FALSE(cards.AnimMoveCardsBetweenGroupsAddCard(c.f, c.fi, c.t, c.ti, 1, 0)) << c.text;
        EXPECT_TRUE(one.Has(c.text)) << one.All();
    }
    ASSERT_TRUE(cards.AnimMoveCardsBetweenGroupsAddCard(&from, 4, &to, 0, 1, 0));
    // The refused cards did not count, so one of two is in place. A failed End leaves the builder
    // open and the second card can follow.
    EXPECT_FALSE(cards.AnimMoveCardsBetweenGroupsEnd(0));
    EXPECT_TRUE(log.Has("Incorrect number of cards added"));
    ASSERT_TRUE(cards.AnimMoveCardsBetweenGroupsAddCard(&from, 3, &to, 1, 1, 0));
    EXPECT_FALSE(cards.AnimMoveCardsBetweenGroupsAddCard(&from, 2, &to, 2, 1, 0));
    EXPECT_TRUE(log.Has("Too many cards being added (3)"));
    ASSERT_TRUE(cards.AnimMoveCardsBetweenGroupsEnd(0));
    cards.AnimSetSoundsForAllCardsCB(nullptr, nullptr, nullptr);
    std::vector<std::string> calls;
    g_calls = &calls;
    // Begin was given a null value, which RecordFinish cannot turn into text, so a string is put
    // in before the first tick.
    cards.GetAnimSlot(0)->finish_value = (void *)"built";
    TickUntilDone();
    EXPECT_EQ(to.num_cards, 2);
    EXPECT_EQ(to.card[0].rank, 5);
    EXPECT_EQ(to.card[1].rank, 4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "finish 0 built");
}

// --- Callbacks ---

static Cards *g_chain_cards;
static CardGroup *g_chain_from, *g_chain_to;
static int g_chain_left;
// Starts the next move from inside the finish callback, so the slot has to be free by then. With 3
// left, the first finish counts down to 2 and starts a move, the second to 1 and starts another,
// the third to 0 and stops.
static void ChainNextMove(int slot, void *value)
{
    g_calls->push_back("finish " + std::to_string(slot) + " " + (const char *)value);
    if (--g_chain_left > 0)
    {
        EXPECT_TRUE(g_chain_cards->AnimMoveTopCardToGroup(g_chain_from, g_chain_to, 1, 5, ChainNextMove,
                                                          (void *)"chain", 0));
    }
}

TEST_F(CardsAnimTest, FinishCallbacksChainInTheirOrder)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    g_chain_cards = &cards;
    g_chain_from = &from;
    g_chain_to = &to;
    g_chain_left = 3;
    cards.RegisterOnEndOrCancelCB(0, RecordEnd, (void *)"slot0");
    ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, ChainNextMove, (void *)"chain", 0));
    // Set on the slot after the start, so it belongs to the first move; the moves started by the
    // chain run without it.
    cards.GetAnimSlot(0)->post_finish_cb = RecordPost;
    cards.GetAnimSlot(0)->post_finish_value = (void *)"p";
    EXPECT_TRUE(cards.AnimIsCurrentFinishedCBSetup());
    EXPECT_TRUE(cards.AnimIsCurrentPostFinishedCBSetup());
    // The next move starts within the tick that ends the one before, so the loop finds the slot on
    // until all three are done.
    TickUntilDone();
    // The order within a move is finish, post, end. The first finish has already started the
    // second move when its post and end run, and that start must not lose them.
    const std::vector<std::string> expected = {"finish 0 chain", "post p",    "end slot0",
                                               "finish 0 chain", "end slot0", "finish 0 chain",
                                               "end slot0"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(to.num_cards, 3);
    EXPECT_EQ(from.num_cards, 2);
}

TEST_F(CardsAnimTest, CancelAndEndWithoutCallbacks)
{
    std::vector<std::string> calls;
    g_calls = &calls;
    cards.RegisterOnEndOrCancelCB(0, RecordEnd, (void *)"e");
    ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, RecordFinish, (void *)"x", 0));
    // Cancelling frees the slot and runs neither the finish callback nor the handler registered
    // for the slot.
    cards.AnimCancel(0);
    EXPECT_FALSE(cards.AnimIsRunning());
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(cards.AnimMoveTopCardToGroup(&from, &to, 1, 5, RecordFinish, (void *)"x", 0));
    cards.AnimEnd(0, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "end e"); // the end handler runs on every end
}

static std::vector<std::string> *g_sounds;
// Index 0 gives 10 and index 1 gives 11, so the recorded text shows which card a sound came from.
static int StartSound(_CardsAnimCard *card, int index, void *value)
{
    return 10 + index;
}
static void PlaySound(int sound, _CardsAnimType type, _CardsAnimCard *card, char is_start, void *value)
{
    g_sounds->push_back(std::to_string(sound) + (is_start ? " start" : " end"));
}

TEST_F(CardsAnimTest, CardSoundsAtStartAndArrival)
{
    std::vector<std::string> sounds;
    g_sounds = &sounds;
    cards.SetAnimSoundCB(PlaySound, nullptr);
    CardsLog log;
    EXPECT_FALSE(cards.AnimSetSoundsForAllCardsCB(StartSound, StartSound, nullptr));
    EXPECT_TRUE(log.Has("Animation not on"));
    ASSERT_TRUE(cards.AnimMoveCardsFromEndOfGroupToGroup(2, 1, 0, &from, &to, 1, 5, nullptr, nullptr, 0));
    // Needs a running move. With no chooser for the arrival, no "end" entries may appear.
    ASSERT_TRUE(cards.AnimSetSoundsForAllCardsCB(StartSound, nullptr, nullptr));
    TickUntilDone();
    const std::vector<std::string> expected = {"10 start", "11 start"};
    EXPECT_EQ(sounds, expected);
}

// --- Custom animations ---

struct CustomRun
{
    int starts = 0, setups = 0, ticks = 0, card_ticks = 0;
    // The lambdas capture nothing, so the tick callback reaches Cards through this pointer when it
    // ends the animation.
    Cards *cards = nullptr;
};

TEST_F(CardsAnimTest, CustomAnimationRunsUntilEnded)
{
    CustomRun run;
    run.cards = &cards;
    CardsLog log;
    EXPECT_FALSE(cards.SetupCustomAnimation(157, 1, nullptr, nullptr, nullptr, nullptr, nullptr, &run, 0));
    EXPECT_TRUE(log.Has("Invalid num cards 157"));
    ASSERT_TRUE(cards.SetupCustomAnimation(
        3, 1, [](int, void *v) { ((CustomRun *)v)->starts++; },
        [](int slot, void *v)
        {
            CustomRun *r = (CustomRun *)v;
            if (++r->ticks == 5)
                r->cards->AnimEnd(slot, 1);
        },
        [](int, _CardsAnimCard *, void *v) { ((CustomRun *)v)->setups++; },
        [](int, _CardsAnimCard *, void *v) { ((CustomRun *)v)->card_ticks++; }, nullptr, &run, 0));
    // Start and setup run inside the SetupCustomAnimation call, before any tick.
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.setups, 3);
    TickUntilDone();
    EXPECT_EQ(run.ticks, 5);
    // 3 cards * 4 ticks: the tick callback runs ahead of the card callbacks and ends the animation
    // in the fifth tick, so that tick reaches no card.
    EXPECT_EQ(run.card_ticks, 12);
}
