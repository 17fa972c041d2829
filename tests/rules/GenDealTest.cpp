// Deck building, the reproducible shuffle, the deal hooks, the win sequence and the card
// integrity check.

#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngRandom.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
std::vector<int> DeckOrder(GenClass *g)
{
    std::vector<int> order;
    for (int i = 0; i < g->gen.deck.num_cards; i++)
        order.push_back(g->gen.deck.card[i].suit * 100 + g->gen.deck.card[i].rank);
    return order;
}

class GenDealTest : public ::testing::Test
{
protected:
    // A set-up game of the given code with a deck of n cards and nothing dealt.
    GenClass *Deck(const char *code, int n, int seed)
    {
        GenClass *g = world.MakeEngine(code);
        g->ResetGenState();
        g->SetupDimensions(1);
        g->SetupDeckAndDeal(n, 0, 0, 1);
        g->gen.inited = 1;
        g->gen.vars.dealSeed = seed;
        return g;
    }
    RulesWorld world;
};
} // namespace

TEST_F(GenDealTest, TheSameSeedGivesTheSameDeal)
{
    GenClass *g = world.MakeEngine("KLON");
    g->StartNewGameWithSeed(4711, 1);
    const std::vector<int> first = DeckOrder(g);
    EXPECT_EQ(g->gen.vars.dealSeed, 4711);
    g->StartNewGameWithSeed(4711, 1);
    EXPECT_EQ(DeckOrder(g), first);
    g->StartNewGameWithSeed(4712, 1);
    EXPECT_NE(DeckOrder(g), first);
    // Every card once.
    std::set<int> cards(first.begin(), first.end());
    EXPECT_EQ(cards.size(), 52u);
    // A fresh seed comes from the generator.
    g->StartNewGame(1);
    world.FinishAllAnimations();
    EXPECT_TRUE(g->CardsDoIntegrityCheck("fresh"));
}

TEST_F(GenDealTest, SpiderSuitsFollowTheSeed)
{
    struct Case
    {
        const char *code;
        int cards, suits;
    } cases[] = {{"SP1S", 104, 1}, {"SP2S", 104, 2}, {"SP3S", 104, 3},
                 {"SPT1", 52, 1},  {"SPT2", 52, 2},  {"SPT3", 52, 3}};
    for (auto &c : cases)
        for (int seed : {1, 2, 3, 99, 12345})
        {
            SCOPED_TRACE(testing::Message() << c.code << " seed " << seed);
            GenClass *g = Deck(c.code, c.cards, seed);
            g->SetupDeckAndShuffle();
            const std::vector<int> first = DeckOrder(g);
            std::set<int> suits;
            for (int card : first)
                suits.insert(card / 100);
            EXPECT_EQ((int)suits.size(), c.suits);
            if (c.suits == 2)
            {
                const int a = *suits.begin(), b = *suits.rbegin();
                EXPECT_FALSE(g->AreSuitsSameColour(a, b));
            }
            EXPECT_EQ((int)first.size(), c.cards);
            g->SetupDeckAndShuffle();
            EXPECT_EQ(DeckOrder(g), first);
        }
}

TEST_F(GenDealTest, ASeedDealsTheOrderItAlwaysDealt)
{
    // A seed names a deal for good (a saved game, a recorded game and a deal number given again
    // are dealt from it): the shuffle of each seed, as the first cards of the deck (suit x 100 +
    // rank), for one deck and for two.
    struct Case
    {
        int cards, seed;
        std::vector<int> first;
    } cases[] = {
        {52, 1, {301, 6, 210, 108, 203, 311, 101, 213, 107, 208, 1, 305, 212, 3, 304, 103}},
        {52, 4711, {309, 107, 10, 8, 201, 7, 206, 205, 113, 11, 110, 209, 312, 9, 111, 4}},
        {52, 2000000000, {106, 110, 4, 206, 302, 313, 201, 303, 108, 105, 208, 311, 7, 12, 207, 204}},
        {104, 99, {201, 303, 11, 203, 105, 110, 212, 310, 7, 9, 10, 6, 206, 208, 5, 110}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cards << " cards, seed " << c.seed);
        GenClass *g = Deck("KLON", c.cards, c.seed);
        g->SetupDeck();
        g->Shuffle();
        std::vector<int> order = DeckOrder(g);
        order.resize(c.first.size());
        EXPECT_EQ(order, c.first);
    }
}

TEST_F(GenDealTest, TheShuffleDrawsAsThePlainRuleDoes)
{
    // The rule, one draw at a time: each of the 70 000 steps swaps card j (the next number
    // modulo m, plus 1; m one less than the cards) with card k (the first next number modulo m
    // below j, the refused ones used up). The whole order and the generator's next numbers after
    // it (the cards' random turns draw them) are the rule's, for decks whose refusals fall across
    // the generator's blocks in different places, with one deck past the bytes' reach.
    auto plain = [](std::vector<int> order, EngUInt32 seed, EngUInt32 after[3]) {
        EngRandomSeed(seed);
        const EngUInt32 m = (EngUInt32)order.size() - 1;
        for (int step = 0; step < 70000; step++)
        {
            const EngUInt32 j = EngRandomNext() % m + 1;
            EngUInt32 k = EngRandomNext() % m;
            while (k >= j)
                k = EngRandomNext() % m;
            std::swap(order[j], order[k]);
        }
        for (int i = 0; i < 3; i++)
            after[i] = EngRandomNext();
        return order;
    };
    struct Case
    {
        int cards;
        std::vector<EngUInt32> seeds;
    } cases[] = {{2, {1, 7}},           {3, {1, 2, 99}},      {17, {5, 4711}},
                 {52, {0, 1, 4711, 2000000000, 0xFFFFFFFFu}}, {104, {99, 12345}},
                 {156, {3, 77}},        {208, {8}},           {255, {21}},
                 {256, {22}},           {300, {23}}};
    for (const Case &c : cases)
        for (EngUInt32 seed : c.seeds)
        {
            SCOPED_TRACE(testing::Message() << c.cards << " cards, seed " << seed);
            GenClass *g = Deck("KLON", 52, (int)seed);
            std::vector<Card> cards(c.cards);
            std::vector<int> start;
            for (int i = 0; i < c.cards; i++)
            {
                cards[i].SetSuitAndRank(i / 13 % 4, i % 13 + 1);
                cards[i].second_deck = i >= 52;
                start.push_back((i / 13 % 4) * 100 + i % 13 + 1);
            }
            Card *kept = g->gen.deck.card;
            const EngInt16 kept_count = g->gen.deck.num_cards;
            g->gen.deck.card = cards.data();
            g->gen.deck.num_cards = (EngInt16)c.cards;
            g->Shuffle();
            EngUInt32 drawn[3] = {EngRandomNext(), EngRandomNext(), EngRandomNext()};
            std::vector<int> order = DeckOrder(g);
            g->gen.deck.card = kept;
            g->gen.deck.num_cards = kept_count;
            EngUInt32 expected[3];
            EXPECT_EQ(order, plain(start, seed, expected));
            EXPECT_EQ(std::vector<EngUInt32>(drawn, drawn + 3), std::vector<EngUInt32>(expected, expected + 3));
        }
}

TEST_F(GenDealTest, ThreeSuitsSkipTheDrawnSuit)
{
    // The skip drawn from the seed: the first number after seeding, and 3.
    for (int seed = 0; seed < 40; seed++)
    {
        EngRandomSeed((EngUInt32)seed);
        const int skip = (int)(EngRandomNext() & 3);
        GenClass *g = Deck("SP3S", 104, seed);
        g->SetupDeck();
        std::set<int> suits;
        for (int i = 0; i < 104; i++)
            suits.insert(g->gen.deck.card[i].suit);
        EXPECT_EQ(suits.count(skip), 0u) << seed;
        EXPECT_EQ(g->gen.deck.card[0].suit, skip == 0 ? 1 : 0) << seed;
    }
}

TEST_F(GenDealTest, ShortDecksAndOddCounts)
{
    GenClass *g = Deck("KLON", 52, 7);
    g->gen.deck.num_cards = 2;
    g->gen.deck.card[0].SetSuitAndRank(0, 5);
    g->gen.deck.card[1].SetSuitAndRank(1, 9);
    g->Shuffle();
    // Every step swaps cards 1 and 0: an even number of swaps leaves the order.
    EXPECT_EQ(g->gen.deck.card[0].rank, 5);
    EXPECT_EQ(g->gen.deck.card[1].rank, 9);
    g->gen.deck.num_cards = 1;
    EngRandomSeed(99);
    const EngUInt32 expected = EngRandomNext();
    EngRandomSeed(99);
    g->Shuffle();
    EXPECT_EQ(EngRandomNext(), expected); // the generator was not seeded again

    g = Deck("KLON", 100, 7);
    DebugClearLogs(0);
    g->SetupDeck();
    EXPECT_EQ(g->gen.deck.card[0].suit, CARDS_SUIT_NONE);
    EXPECT_FALSE(g->CardsDoIntegrityCheck("odd"));
    EXPECT_TRUE(LogHas("[odd] Total Cards: 100"));
}

TEST_F(GenDealTest, IntegrityCheck)
{
    GenClass *g = world.MakeEngine("KLON");
    g->StartNewGameWithSeed(5, 1);
    world.FinishAllAnimations();
    EXPECT_TRUE(g->CardsDoIntegrityCheck("dealt"));
    DebugClearLogs(0);
    // A lost card.
    g->gen.tableaus[6].num_cards--;
    EXPECT_FALSE(g->CardsDoIntegrityCheck("lost"));
    EXPECT_TRUE(LogHas("[lost] Total Cards Present 51 != 52"));
    g->gen.tableaus[6].num_cards++;
    // A doubled card.
    g->gen.tableaus[6].GetTopCard()->SetSuitAndRank(g->gen.tableaus[5].GetTopCard()->suit,
                                                    g->gen.tableaus[5].GetTopCard()->rank);
    EXPECT_FALSE(g->CardsDoIntegrityCheck("twice"));
    EXPECT_TRUE(LogHas("[twice] Card"));
    g->gen.inited = 0;
    EXPECT_FALSE(g->CardsDoIntegrityCheck("none"));
    EXPECT_TRUE(LogHas("No init."));
    // The main menu's start quits the game on a failure.
    g->gen.inited = 1;
    EXPECT_FALSE(g->CheckCardsAfter("main menu start game", 1));
    EXPECT_EQ(world.log.returnsToMenu, 1);
    EXPECT_EQ(world.log.popups, 1);
    EXPECT_FALSE(g->CheckCardsAfter("deal", 0));
    EXPECT_EQ(world.log.popups, 1);
}

TEST_F(GenDealTest, WithoutADealHookThePostDealHookRunsAtOnce)
{
    GenClass *g = world.MakeEngine("KLON");
    g->Init(1);
    g->SetDealSetupCB(nullptr);
    g->SetPostDealCB(&GenClass::SetBaseRankFromDeckTopCB);
    g->NewDeal(1, 1, 321);
    EXPECT_EQ(g->gen.vars.baseRank, g->gen.deck.GetTopCard()->rank);
    EXPECT_FALSE(world.FinishAnimation()); // no deal animation, no finish callback
}

TEST_F(GenDealTest, TheWinSequence)
{
    GenClass *g = world.MakeEngine("KLON");
    g->StartNewGameWithSeed(5, 1);
    world.FinishAllAnimations();
    EXPECT_FALSE(g->IsGameOver());
    EXPECT_TRUE(g->SetGameOver());
    EXPECT_FALSE(g->SetGameOver());
    EXPECT_EQ(world.log.statsWins, 0);
    g->Tick();
    EXPECT_EQ(world.log.statsWins, 1);
    EXPECT_EQ(world.log.endGameMusic, 1);
    EXPECT_EQ(world.log.gameOverScreens, 1);
    EXPECT_TRUE(g->IsGameOver());

    // Without the game-over screen the win is still recorded and the music played.
    g->StartNewGameWithSeed(6, 1);
    world.FinishAllAnimations();
    g->noGameOverScreen = 1;
    g->SetGameOver();
    g->Tick();
    EXPECT_EQ(world.log.statsWins, 2);
    EXPECT_EQ(world.log.endGameMusic, 2);
    EXPECT_EQ(world.log.gameOverScreens, 1);

    // While a recording plays back nothing happens.
    g->StartNewGameWithSeed(7, 1);
    world.FinishAllAnimations();
    world.playingBack = 1;
    EXPECT_TRUE(g->SetGameOver());
    EXPECT_FALSE(g->gameOverPending);
    world.playingBack = 0;

    // The pause before the celebration hands the screen to the pause's end.
    world.options.endGameCards = 1;
    g->noGameOverScreen = 0;
    g->SetGameOver();
    g->Tick();
    EXPECT_EQ(world.log.gameOverScreens, 1);
    EXPECT_TRUE(world.FinishAnimation());
    EXPECT_EQ(world.log.gameOverScreens, 2);

    g->ResetGenState();
    EXPECT_TRUE(g->IsGameOver()); // not set up counts as over
}

TEST_F(GenDealTest, AChosenOrderIsLaidInPlaceOfTheShuffleOnlyWhenItHoldsTheSetUpDecksCards)
{
    // The set-up deck and the seed's shuffle of it, as the deal would lay them.
    GenClass *g = Deck("KLON", 52, 77);
    g->SetupDeck();
    std::vector<_CardTiny> setup;
    for (int i = 0; i < g->gen.deck.num_cards; i++)
        setup.push_back({(EngInt8)g->gen.deck.card[i].suit, (EngInt8)g->gen.deck.card[i].rank,
                         (EngUInt8)g->gen.deck.card[i].second_deck});
    g->SetupDeckAndShuffle();
    const std::vector<int> shuffled = DeckOrder(g);
    auto orderOf = [](const std::vector<_CardTiny> &cards)
    {
        std::vector<int> out;
        for (const _CardTiny &c : cards)
            out.push_back(c.suit * 100 + c.rank);
        return out;
    };
    std::vector<_CardTiny> reversed(setup.rbegin(), setup.rend());
    std::vector<_CardTiny> short_by_one(reversed.begin() + 1, reversed.end());
    std::vector<_CardTiny> a_card_twice = reversed;
    a_card_twice[5] = a_card_twice[6];
    std::vector<_CardTiny> another_deck = reversed;
    another_deck[0].second_deck = 1;
    std::vector<_CardTiny> no_such_rank = reversed;
    no_such_rank[3].rank = 0;
    struct Case
    {
        const char *what;
        std::vector<_CardTiny> order;
        bool laid;
    } cases[] = {
        {"the set-up deck reversed", reversed, true},
        {"no order", {}, false},
        {"a card short", short_by_one, false},
        {"a card twice and one missing", a_card_twice, false},
        {"a card of a second deck in a one-deck game", another_deck, false},
        {"a card of no rank", no_such_rank, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        g->SetChosenDeckOrder(c.order);
        g->SetupDeckAndShuffle();
        EXPECT_EQ(g->ChosenDeckOrderLaid() != 0, c.laid);
        EXPECT_EQ(DeckOrder(g), c.laid ? orderOf(c.order) : shuffled);
        // An order that cannot be laid is reported; no order is no fault.
        EXPECT_EQ(log.Has("chosen deck order"), !c.laid && !c.order.empty());
    }

    // A whole deal of the chosen order: the game's own deal steps deal it, every card once, and
    // the order, not the seed, decides where each card lands.
    GenClass *k = world.MakeEngine("KLON");
    auto dealt = [&](int seed)
    {
        k->StartNewGameWithSeed(seed, 1);
        world.FinishAllAnimations();
        EXPECT_TRUE(k->CardsDoIntegrityCheck("chosen"));
        std::vector<int> out;
        for (int t = 0; t < k->gen.vars.numTableaus; t++)
            for (int i = 0; i < k->gen.tableaus[t].num_cards; i++)
                out.push_back(k->gen.tableaus[t].card[i].suit * 100 + k->gen.tableaus[t].card[i].rank);
        return out;
    };
    k->SetChosenDeckOrder(reversed);
    const std::vector<int> chosen = dealt(77);
    EXPECT_TRUE(k->ChosenDeckOrderLaid());
    EXPECT_EQ(chosen.size(), 28u);
    EXPECT_EQ(dealt(78), chosen);
    k->SetChosenDeckOrder({});
    EXPECT_NE(dealt(77), chosen);
    EXPECT_FALSE(k->ChosenDeckOrderLaid());
}
