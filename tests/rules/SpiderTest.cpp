// The Spider family: set-ups and deals, the stock dealing onto every tableau, complete runs
// leaving for the first empty foundation, and Simple Simon's win and run limit.

#include "tests/rules/FamilyBoard.h"

namespace
{
class SpiderTest : public FamilyBoard
{
protected:
    // The thirteen cards of one suit, king first, all face up.
    void AddSuitRun(int place, int suit, int fromRank = 13)
    {
        CardGroup *p = Pile(place);
        for (int r = fromRank; r >= 1; r--)
            p->AddNewCard(1, suit, r, 0, 1);
    }
    void RunAutoplay()
    {
        g->SpiderAutoplay(0, 0, 0);
        world.FinishAllAnimations();
    }
};
} // namespace

TEST_F(SpiderTest, MembersAreSetUpAndDealtByTheirCodes)
{
    struct Case
    {
        const char *code;
        int tableaus, foundations, cards, left;
        EngUInt8 pickup, drop;
        int firstTableau, lastTableau, faceDownFirst;
    } cases[] = {
        {"SPID", 10, 8, 104, 50, 2, 6, 6, 5, 5},   {"SP3S", 10, 8, 104, 50, 2, 6, 6, 5, 5},
        {"SP2S", 10, 8, 104, 50, 2, 6, 6, 5, 5},   {"SP1S", 10, 8, 104, 50, 2, 6, 6, 5, 5},
        {"SPTD", 12, 12, 156, 102, 2, 6, 5, 4, 4}, {"SPTT", 7, 4, 52, 24, 2, 6, 1, 7, 0},
        {"SPT3", 7, 4, 52, 24, 2, 6, 1, 7, 0},     {"SPT2", 7, 4, 52, 24, 2, 6, 1, 7, 0},
        {"SPT1", 7, 4, 52, 24, 2, 6, 1, 7, 0},     {"SIMO", 10, 0, 52, 0, 6, 6, 8, 1, 0},
        {"SIMJ", 14, 0, 104, 0, 6, 6, 13, 1, 0},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 21);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numFoundations, c.foundations);
        EXPECT_EQ(v.numCards, c.cards);
        EXPECT_EQ(v.pickupTableau, c.pickup);
        EXPECT_EQ(v.dropTableau, c.drop);
        EXPECT_EQ(v.dropFoundation, GEN_RULE_NEVER);
        EXPECT_EQ(v.baseRank, 0);
        EXPECT_EQ(Count(400), c.left);
        EXPECT_EQ(Count(200), c.firstTableau);
        EXPECT_EQ(Count(200 + c.tableaus - 1), c.lastTableau);
        // Only the top of each tableau lies face up.
        EXPECT_EQ(FaceDown(200), c.faceDownFirst);
        for (int t = 0; t < c.tableaus; t++)
            EXPECT_TRUE(Top(200 + t)->face_up) << t;
        ExpectSoundDeal();
    }
    Start("SIMO", 21);
    const int simon[10] = {8, 8, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int t = 0; t < 10; t++)
        EXPECT_EQ(Count(200 + t), simon[t]) << t;
}

TEST_F(SpiderTest, TheStockDealsOneCardOntoEveryTableau)
{
    Start("SPID", 4);
    // An empty tableau does not stop the deal.
    Pile(203)->num_cards = 0;
    int before[10];
    for (int t = 0; t < 10; t++)
        before[t] = Count(200 + t);
    EXPECT_TRUE(ClickStock());
    for (int t = 0; t < 10; t++)
    {
        EXPECT_EQ(Count(200 + t), before[t] + 1) << t;
        EXPECT_TRUE(Top(200 + t)->face_up);
    }
    // Four cards left go to the first four tableaus.
    Pile(400)->num_cards = 4;
    for (int t = 0; t < 10; t++)
        before[t] = Count(200 + t);
    EXPECT_TRUE(ClickStock());
    for (int t = 0; t < 10; t++)
        EXPECT_EQ(Count(200 + t), before[t] + (t < 4 ? 1 : 0)) << t;
    EXPECT_FALSE(ClickStock());
}

TEST_F(SpiderTest, ACompleteRunLeavesForTheFirstEmptyFoundation)
{
    Start("SPID", 4);
    ClearBoard();
    // Tableau 0: a face-down card under a whole run of spades.
    Lay(200, {{CARDS_SUIT_HEARTS, 5, 0}});
    AddSuitRun(200, CARDS_SUIT_SPADES);
    // Tableau 1: a whole run of hearts with a card on top of it: it stays.
    AddSuitRun(201, CARDS_SUIT_HEARTS);
    Pile(201)->AddNewCard(1, CARDS_SUIT_CLUBS, 5, 0, 1);
    // Tableau 2: a broken start, then a king of clubs down to the ace.
    Lay(202, {{CARDS_SUIT_CLUBS, 5}});
    AddSuitRun(202, CARDS_SUIT_CLUBS);
    Lay(10, {{CARDS_SUIT_DIAMONDS, 13}}); // the first foundation is taken
    RunAutoplay();
    EXPECT_EQ(Count(11), 13);
    EXPECT_EQ(Count(200), 1);
    EXPECT_TRUE(Top(200)->face_up); // turned over by the next pass
    EXPECT_EQ(Count(201), 14);
    EXPECT_EQ(Count(12), 13);
    EXPECT_EQ(Count(202), 1);
    EXPECT_FALSE(g->IsGameOver());
    // The last foundation filled wins.
    for (int f = 2; f < 7; f++)
        Lay(10 + f, {{CARDS_SUIT_DIAMONDS, 13}});
    Pile(201)->num_cards = 13;
    RunAutoplay();
    EXPECT_EQ(Count(17), 13);
    EXPECT_TRUE(g->IsGameOver());
}

TEST_F(SpiderTest, SimpleSimonIsWonWithFourCompleteSuitsAndNothingElse)
{
    Start("SIMO", 4);
    ClearBoard();
    for (int s = 0; s < 4; s++)
        AddSuitRun(202 + s, s);
    Pile(209)->AddNewCard(1, CARDS_SUIT_SPADES, 13, 0, 1);
    RunAutoplay();
    EXPECT_FALSE(g->IsGameOver());
    Pile(209)->num_cards = 0;
    RunAutoplay();
    EXPECT_TRUE(g->IsGameOver());
}

TEST_F(SpiderTest, SimpleSimonLimitsMixedRunsByEmptyTableaus)
{
    // A run of three with two suit changes needs three units; with one change, two. Each
    // empty tableau other than the target doubles the one unit that moves without help.
    struct Case
    {
        int suits[3];
        int emptyTableaus;
        bool moves;
    } cases[] = {
        {{1, 0, 1}, 0, false}, {{1, 0, 1}, 1, false}, {{1, 0, 1}, 2, true},
        {{1, 1, 0}, 1, true},  {{1, 1, 0}, 0, false}, {{2, 2, 2}, 0, true},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.suits[0] << c.suits[1] << c.suits[2] << " empty " << c.emptyTableaus);
        Start("SIMO", 4);
        ClearBoard();
        Lay(200, {{3, 13}, {c.suits[0], 8}, {c.suits[1], 7}, {c.suits[2], 6}});
        Lay(201, {{3, 9}});
        for (int t = 2 + c.emptyTableaus; t < 10; t++)
            Lay(200 + t, {{0, 13}});
        EXPECT_EQ(Move(200, 1, 201), c.moves);
    }
}

TEST_F(SpiderTest, GameKindQueries)
{
    Start("SP2S", 1);
    EXPECT_TRUE(g->IsGameASpiderNSuitsGame(-1));
    EXPECT_FALSE(g->IsGameASpideretteNSuitsGame(-1));
    Start("SPT1", 1);
    EXPECT_TRUE(g->IsGameASpideretteNSuitsGame(-1));
    Start("SPTD", 1);
    EXPECT_FALSE(g->IsGameASpiderNSuitsGame(-1));
    EXPECT_FALSE(g->IsGameASpideretteNSuitsGame(-1));
}
