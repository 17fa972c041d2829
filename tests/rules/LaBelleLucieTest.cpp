// The La Belle Lucie family and Beleaguered Castle: the deals into fans, the reproducible
// reshuffles, the draw of Three Shuffles and a Draw, Intelligence's refills, Shamrocks' full
// fans, the empty-fan rules and Beleaguered Castle's aces.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/rules/FamilyBoard.h"

namespace
{
// Deals each fan game by its code and seed, or clears the board and lays chosen cards, then
// clicks, moves or sends events and checks the piles that result. Piles go by number: foundations
// from 10, fans from 300, the stock at 400. Start has to come before ClearBoard and Lay, because
// the rules under test are those of the game last started. The familyCounter variable links the
// reshuffle tests, as it falls by one with a redeal or draw. Boards are compared through the text
// of Fans, so a changed order inside a fan counts as a difference.
class LaBelleLucieTest : public FamilyBoard
{
protected:
    // The cards of every fan as text, fan after fan.
    std::string Fans()
    {
        // Suit times 100 plus rank keeps the cards apart, since ranks end at 13: suit 2, rank 11
        // gives 211. The bar closes a fan, so the same cards split differently give another text.
        // Facing is not part of it.
        std::string s;
        for (int i = 0; i < g->gen.vars.numFans; i++)
        {
            CardGroup *f = Pile(300 + i);
            for (int c = 0; c < f->num_cards; c++)
                s += std::to_string(f->card[c].suit * 100 + f->card[c].rank) + ",";
            s += "|";
        }
        return s;
    }
    int OnFoundations()
    {
        // The engine's own count sets the range, so the sum holds for games with four foundations
        // and for those with more.
        int n = 0;
        for (int i = 0; i < g->gen.vars.numFoundations; i++)
            n += Count(10 + i);
        return n;
    }
};
} // namespace

TEST_F(LaBelleLucieTest, MembersDealTheirFans)
{
    struct Case
    {
        const char *code;
        int foundations;
        // Each row adds up to one deck: 17 fans of three and a single card make 52, as do 16 fans
        // of three and two of two.
        std::vector<int> fanCounts; // fans 0..17
        // Engine rule codes, compared as stored. EmptyFansAndFullShamrocks tries moves under these
        // rules.
        EngUInt8 fanDrop, emptyFanDrop;
        // Expected familyCounter right after the deal. Three Shuffles and a Draw starts at 4: two
        // reshuffles leave 2, the third click leaves 1, and that last one is spent by the draw.
        int redeals;
    } cases[] = {
        {"LBLU", 4, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1}, 2, 19, 2},
        {"TSAD", 4, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1}, 2, 19, 4},
        {"FANN", 4, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2}, 2, 17, -1},
        {"SHAM", 4, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1}, 7, 19, -1},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 7);
        ExpectSoundDeal();
        EXPECT_EQ(g->gen.vars.numFoundations, c.foundations);
        EXPECT_EQ(g->gen.vars.numFans, 18);
        for (int i = 0; i < 18; i++)
        {
            EXPECT_EQ(Count(300 + i), c.fanCounts[i]) << "fan " << i;
            EXPECT_EQ(FaceDown(300 + i), 0);
            EXPECT_EQ(g->gen.fans[i].alignment, CARDS_ALIGN_SPREAD_FAN);
        }
        EXPECT_EQ(Count(400), 0);
        EXPECT_EQ(g->gen.vars.pickupFan, GEN_RULE_ONE_CARD);
        EXPECT_EQ(g->gen.vars.dropFan, c.fanDrop);
        EXPECT_EQ(g->gen.vars.dropEmptyFan, c.emptyFanDrop);
        EXPECT_EQ(g->gen.vars.familyCounter, c.redeals);
    }
}

TEST_F(LaBelleLucieTest, IntelligenceDealsFiftyFourCardsAndItsAces)
{
    // How many aces turn up during the deal depends on the shuffle, so several seeds are tried and
    // no fixed number is expected.
    for (int seed : {3, 19, 40})
    {
        SCOPED_TRACE(seed);
        Start("INTE", seed);
        ExpectSoundDeal();
        int inFans = 0;
        for (int i = 0; i < 18; i++)
        {
            EXPECT_EQ(Count(300 + i), 3) << "fan " << i;
            inFans += Count(300 + i);
        }
        EXPECT_EQ(inFans, 54);
        const int aces = OnFoundations();
        // Reading piles 10 to 10 + aces - 1 also checks that the aces fill the foundations from
        // the first one on, one to a pile and without a gap.
        for (int i = 0; i < aces; i++)
            EXPECT_EQ(Top(10 + i)->rank, 1);
        for (int i = 0; i < 18; i++)
            for (int c = 0; c < Count(300 + i); c++)
                EXPECT_NE(Pile(300 + i)->card[c].rank, 1) << "an ace met in the deal stays in a fan";
        // Two decks less the fans and the aces already out: with five aces met, 45 cards stay in
        // the stock.
        EXPECT_EQ(Count(400), 104 - 54 - aces);
    }
}

TEST_F(LaBelleLucieTest, LaBelleLucieReshufflesTwiceReproducibly)
{
    Start("LBLU", 12);
    const std::string dealt = Fans();

    EXPECT_FALSE(ClickStock()); // the gathering starts; the hook leaves the event to it
    EXPECT_EQ(g->gen.vars.familyCounter, 1);
    ExpectSoundDeal();
    const std::string first = Fans();
    EXPECT_NE(first, dealt);
    // The value is 1 while a reshuffle is left and becomes 2 once the counter reaches zero.
    EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 1);

    // The same game reshuffles the same way.
    Start("LBLU", 12);
    ClickStock();
    EXPECT_EQ(Fans(), first);

    ClickStock();
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
    // The reshuffles change the cards but leave the game's seed as it was.
    EXPECT_EQ(g->gen.vars.dealSeed, 12);
    ExpectSoundDeal();
    EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 2);
    const std::string second = Fans();
    EXPECT_NE(second, first);
    // With no reshuffle left the click still returns true, unlike the one that started the
    // gathering, and the fans stay as they are.
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Fans(), second);
}

TEST_F(LaBelleLucieTest, AReshuffleDealsOnlyTheFansCards)
{
    Start("LBLU", 5);
    ClearBoard();
    Lay(10, {{CARDS_SUIT_HEARTS, 1}, {CARDS_SUIT_HEARTS, 2}});
    Lay(11, {{CARDS_SUIT_SPADES, 1}});
    // The other 49 cards in fans of up to three.
    int fan = 0, onFan = 0;
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 1; rank <= 13; rank++)
        {
            // Skips the three cards laid on the foundations. Suits 0 and 1 must be the hearts and
            // spades used above, or the board would hold a card twice and lack another.
            if ((suit == 0 && rank <= 2) || (suit == 1 && rank == 1))
                continue;
            Pile(300 + fan)->AddNewCard(1, suit, rank, 0, 1);
            // Moves to the next fan after the third card, so 49 cards fill fans 0 to 15 and leave
            // one in fan 16.
            if (++onFan == 3)
                onFan = 0, fan++;
        }
    ClickStock();
    EXPECT_EQ(OnFoundations(), 3);
    int inFans = 0;
    for (int i = 0; i < 18; i++)
        inFans += Count(300 + i);
    EXPECT_EQ(inFans, 49);
    // The reshuffle deals threes again from fan 0: 16 times 3 is 48, the last card goes to fan 16
    // and fan 17 gets none.
    EXPECT_EQ(Count(300 + 16), 1);
    EXPECT_EQ(Count(300 + 17), 0);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("after the reshuffle"));
}

TEST_F(LaBelleLucieTest, ThreeShufflesEndsWithOneDraw)
{
    Start("TSAD", 9);
    ClickStock();
    ClickStock();
    EXPECT_EQ(g->gen.vars.familyCounter, 2);
    // The count is taken just before the third click, so the check sees only the message that this
    // click brings up.
    const int popups = world.log.popups;
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(world.log.popups, popups + 1);
    EXPECT_EQ(g->gen.vars.familyCounter, 1);

    // A press on a fan's top card draws nothing.
    const std::string before = Fans();
    EXPECT_TRUE(Event(300, 2, 1));
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    EXPECT_EQ(Fans(), before);
    EXPECT_EQ(g->gen.vars.familyCounter, 1);
    EXPECT_EQ(g->gen.vars.pickupFan, GEN_RULE_ONE_CARD);

    // The buried bottom card of fan 0 comes to its top.
    CardGroup *f = Pile(300);
    // Copied by value before the draw, because the draw shifts the cards within the group and
    // f->card[0] then holds another one.
    const Card bottom = f->card[0], middle = f->card[1], top = f->card[2];
    EXPECT_TRUE(Event(300, 0, 1));
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    ASSERT_EQ(Count(300), 3);
    // Bottom, middle, top becomes middle, top, bottom: the two upper cards keep their order and
    // move down one place.
    EXPECT_EQ(f->card[0].rank, middle.rank);
    EXPECT_EQ(f->card[1].rank, top.rank);
    EXPECT_EQ(f->card[2].suit, bottom.suit);
    EXPECT_EQ(f->card[2].rank, bottom.rank);
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("after the draw"));
    // The fans lift one card again, as before the draw.
    EXPECT_EQ(g->gen.vars.pickupFan, GEN_RULE_ONE_CARD);

    // No second draw: a buried card cannot be picked up any more, nor a card with others on it.
    const std::string after = Fans();
    Event(301, 0, 1);
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    g->RestoreTrialState();
    Event(301, 1, 1);
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    g->RestoreTrialState();
    EXPECT_EQ(Fans(), after);
    // Here a click at zero returns false, where La Belle Lucie's returns true. Neither changes the
    // fans.
    EXPECT_FALSE(ClickStock());
    EXPECT_EQ(Fans(), after);
}

TEST_F(LaBelleLucieTest, IntelligenceRedealsEachAceOntoAnEmptyFoundation)
{
    // The first foundation empty, the second built from its ace, the others empty: the aces of
    // the fans go to the empty foundations at the redeal, never onto the built one.
    for (int seed : {5, 6, 7})
    {
        SCOPED_TRACE(seed);
        Start("INTE", seed);
        ClearBoard();
        Lay(11, {{H, 1}, {H, 2}});
        // One card of the double deck; secondDeck tells the two copies of a suit and rank apart.
        struct Laid
        {
            int suit, rank;
            char secondDeck;
        };
        std::vector<Laid> rest;
        for (int deck = 0; deck < 2; deck++)
            for (int suit = 0; suit < 4; suit++)
                for (int rank = 1; rank <= 13; rank++)
                    if (!(deck == 0 && suit == H && rank <= 2))
                        rest.push_back({suit, rank, (char)deck});
        // The aces first, so that they all lie in the fans; the stock takes what is left.
        std::stable_partition(rest.begin(), rest.end(), [](const Laid &c) { return c.rank == 1; });
        // One index runs through both loops: the fans take the first 54 cards, with the seven aces
        // in fans 0 to 2, and the stock gets the other 48 face down.
        size_t k = 0;
        for (int i = 0; i < 18; i++)
            for (int c = 0; c < 3; c++, k++)
                Pile(300 + i)->AddNewCard(1, rest[k].suit, rest[k].rank, rest[k].secondDeck, 1);
        for (; k < rest.size(); k++)
            Pile(400)->AddNewCard(0, rest[k].suit, rest[k].rank, rest[k].secondDeck, 1);
        ASSERT_TRUE(g->CardsDoIntegrityCheck("laid"));

        ClickStock();
        ASSERT_EQ(g->gen.vars.familyCounter, 1) << "the redeal ran";
        EXPECT_TRUE(g->CardsDoIntegrityCheck("after the redeal"));
        int acesOut = 0;
        for (int f = 0; f < 8; f++)
        {
            CardGroup *p = Pile(10 + f);
            for (int c = 0; c < p->num_cards; c++)
            {
                // Position c must hold rank c + 1, so an ace put on the built foundation would
                // show up as a rank 1 at position 2.
                EXPECT_EQ(p->card[c].rank, c + 1) << "foundation " << f << " card " << c;
                EXPECT_EQ(p->card[c].suit, p->card[0].suit) << "foundation " << f << " card " << c;
            }
            // Adds one for a foundation in use, leaving out number 1, which was built before the
            // redeal.
            acesOut += f != 1 && p->num_cards > 0;
        }
        EXPECT_EQ(Count(11), 2);
        EXPECT_GE(acesOut, 2) << "aces met in the redeal";
    }
}

TEST_F(LaBelleLucieTest, IntelligenceRefillsAnEmptiedFanFromTheStock)
{
    Start("INTE", 4);
    ClearBoard();
    // All eight aces are out, two of each suit, and pile 10 holds the ace of suit 0 that the two
    // of hearts needs.
    for (int i = 0; i < 8; i++)
        Lay(10 + i, {{i % 4, 1}});
    Lay(300, {{CARDS_SUIT_HEARTS, 2}});
    Lay(301, {{CARDS_SUIT_CLUBS, 5}});
    // The last card laid is the top one. The refill takes the eight, the seven and the six in
    // turn, which leaves the six on top of the fan and the five in the stock.
    Lay(400, {{CARDS_SUIT_CLUBS, 5}, {CARDS_SUIT_CLUBS, 6}, {CARDS_SUIT_CLUBS, 7}, {CARDS_SUIT_CLUBS, 8}});
    // The other fans are occupied, so fan 300 is the only empty one and the stock loses exactly
    // three cards.
    for (int i = 2; i < 18; i++)
        Lay(300 + i, {{CARDS_SUIT_SPADES, 13}});
    EXPECT_TRUE(Move(300, 0, 10));
    EXPECT_EQ(Count(10), 2);
    EXPECT_EQ(Count(300), 3);
    EXPECT_EQ(Count(400), 1);
    // Up or down in suit on the fans: the six dealt on top goes onto the five.
    EXPECT_EQ(Top(300)->rank, 6);
    EXPECT_TRUE(Move(300, 2, 301));
    EXPECT_EQ(Count(301), 2);
}

TEST_F(LaBelleLucieTest, EmptyFansAndFullShamrocks)
{
    struct Case
    {
        const char *code;
        FamilyCard card;
        char taken;
    } cases[] = {
        {"FANN", {CARDS_SUIT_CLUBS, 13}, 1},
        {"FANN", {CARDS_SUIT_CLUBS, 12}, 0},
        {"LBLU", {CARDS_SUIT_CLUBS, 13}, 0},
        {"SHAM", {CARDS_SUIT_CLUBS, 13}, 0},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.code) + " rank " + std::to_string(c.card.rank));
        Start(c.code, 2);
        ClearBoard();
        // The only card of fan 305 is tried on the empty fan 306, so the answer depends on the
        // empty-fan rule alone.
        Lay(305, {c.card});
        EXPECT_EQ(Move(305, 0, 306), (bool)c.taken);
    }

    Start("SHAM", 2);
    ClearBoard();
    // The six of clubs is next in rank to the seven on top here, so the three cards already in the
    // fan are what bars it.
    Lay(300, {{CARDS_SUIT_HEARTS, 4}, {CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_DIAMONDS, 7}});
    Lay(301, {{CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_CLUBS, 6}});
    Lay(302, {{CARDS_SUIT_HEARTS, 7}});
    EXPECT_FALSE(Move(301, 1, 300)) << "a six on a full fan";
    EXPECT_TRUE(Move(302, 0, 301)) << "one rank up in any suit on a fan of two";
}

TEST_F(LaBelleLucieTest, BeleagueredCastleStartsWithTheAcesOut)
{
    for (int seed : {1, 8})
    {
        Start("BECA", seed);
        ExpectSoundDeal();
        for (int i = 0; i < 4; i++)
        {
            // Stops the test on an empty foundation before Top is read. Foundation i must hold the
            // ace of suit i, and with eight fans of six that makes 52 cards.
            ASSERT_EQ(Count(10 + i), 1);
            EXPECT_EQ(Top(10 + i)->rank, 1);
            EXPECT_EQ(Top(10 + i)->suit, i);
        }
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(Count(300 + i), 6) << "fan " << i;
    }

    ClearBoard();
    Lay(300, {{CARDS_SUIT_HEARTS, 9}});
    Lay(301, {{CARDS_SUIT_SPADES, 7}, {CARDS_SUIT_CLUBS, 8}});
    Lay(10, {{CARDS_SUIT_HEARTS, 1}});
    // These moves build on each other: the eight has to leave before the seven can be tried on the
    // foundation, and the seven's move then empties fan 301 for the last event.
    EXPECT_FALSE(Move(301, 0, 300)) << "one card at a time";
    EXPECT_TRUE(Move(301, 1, 300)) << "down in any suit";
    EXPECT_FALSE(Move(301, 0, 10)) << "foundations build up in suit";
    EXPECT_TRUE(Move(301, 0, 302)) << "an empty fan takes any card";
    EXPECT_TRUE(Event(301, -1, 0)) << "the hook takes every event";
}
