// The Scorpion family and Rouge et Noir: deals, the stock's last cards, moving any face-up card
// with everything on it, and Rouge et Noir's foundations.

#include "tests/rules/FamilyBoard.h"

namespace
{
class ScorpionTest : public FamilyBoard
{
protected:
    // A run of alternating colours from the king down to rank lowest, the king's suit first.
    void LayAlternatingRun(int place, int kingSuit, int lowest)
    {
        CardGroup *p = Pile(place);
        p->num_cards = 0;
        const char kingRed = kingSuit == CARDS_SUIT_HEARTS || kingSuit == CARDS_SUIT_DIAMONDS;
        for (int r = 13; r >= lowest; r--)
        {
            const char red = ((13 - r) % 2 == 0) == kingRed;
            p->AddNewCard(1, r == 13 ? kingSuit : (red ? CARDS_SUIT_DIAMONDS : CARDS_SUIT_CLUBS), r, 0, 1);
        }
    }
};
} // namespace

TEST_F(ScorpionTest, MembersAreDealtWithTheirFaceDownCorners)
{
    struct Case
    {
        const char *code;
        int tableaus, foundations, left;
        EngUInt8 emptyCode;
        int faceDown[10]; // face-down cards per tableau after the deal
    } cases[] = {
        {"SCOR", 7, 4, 3, 17, {3, 3, 3, 3, 0, 0, 0}},
        {"SCR2", 7, 4, 3, 0, {3, 3, 3, 3, 0, 0, 0}},
        {"SCII", 7, 4, 3, 17, {3, 3, 3, 0, 0, 0, 0}},
        {"SCI2", 7, 4, 3, 0, {3, 3, 3, 0, 0, 0, 0}},
        {"WASP", 7, 4, 3, 0, {3, 3, 3, 3, 0, 0, 0}},
        {"TBMI", 10, 4, 2, 17, {0, 0, 0, 0, 0, 0, 0, 3, 3, 3}},
        {"DSCR", 10, 8, 0, 17, {4, 4, 4, 4, 4, 0, 0, 0, 0, 0}},
        {"DSC2", 10, 8, 0, 0, {4, 4, 4, 4, 4, 0, 0, 0, 0, 0}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 31);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numFoundations, c.foundations);
        EXPECT_EQ(v.pickupTableau, GEN_RULE_ANY);
        EXPECT_EQ(v.dropTableau, GEN_RULE_DOWN_IN_SUIT);
        EXPECT_EQ(v.dropEmptyTableau, c.emptyCode);
        EXPECT_EQ(Count(400), c.left);
        for (int t = 0; t < c.tableaus; t++)
            EXPECT_EQ(FaceDown(200 + t), c.faceDown[t]) << t;
        EXPECT_TRUE(g->IsCurrentGameAScorpionTypeGame(0));
        ExpectSoundDeal();
    }
    Start("RENO", 31);
    EXPECT_FALSE(g->IsCurrentGameAScorpionTypeGame(1));
}

TEST_F(ScorpionTest, TheStockDealsItsLastCardsOntoTheFirstThreeTableaus)
{
    Start("SCOR", 5);
    int before[7];
    for (int t = 0; t < 7; t++)
        before[t] = Count(200 + t);
    EXPECT_TRUE(ClickStock());
    for (int t = 0; t < 7; t++)
        EXPECT_EQ(Count(200 + t), before[t] + (t < 3 ? 1 : 0)) << t;
    EXPECT_EQ(Count(400), 0);
    EXPECT_FALSE(ClickStock());
}

TEST_F(ScorpionTest, AnyFaceUpCardMovesWithEverythingOnIt)
{
    struct Case
    {
        const char *code;
        bool kingOnlyOnEmpty;
    } cases[] = {{"SCOR", true}, {"SCR2", false}, {"WASP", false}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 5);
        ClearBoard();
        Lay(200, {{CARDS_SUIT_HEARTS, 9, 0},
                  {CARDS_SUIT_CLUBS, 5},
                  {CARDS_SUIT_HEARTS, 9},
                  {CARDS_SUIT_DIAMONDS, 2}});
        Lay(201, {{CARDS_SUIT_CLUBS, 6}});
        Lay(202, {{CARDS_SUIT_SPADES, 6}});
        for (int t = 4; t < 7; t++)
            Lay(200 + t, {{CARDS_SUIT_SPADES, 1}});
        // Down in suit only: the 5 of clubs goes on the 6 of clubs, not on the 6 of spades.
        EXPECT_FALSE(Move(200, 1, 202));
        EXPECT_TRUE(Move(200, 1, 201));
        EXPECT_EQ(Count(201), 4);
        EXPECT_EQ(Count(200), 1);
        // An empty tableau: a king only in Scorpion, anything in the easier games.
        EXPECT_EQ(Move(201, 2, 203), !c.kingOnlyOnEmpty);
        Lay(205, {{CARDS_SUIT_SPADES, 13}, {CARDS_SUIT_SPADES, 12}});
        Pile(203)->num_cards = 0;
        EXPECT_TRUE(Move(205, 0, 203));
    }
}

TEST_F(ScorpionTest, RougeEtNoirDealsItsStaircase)
{
    Start("RENO", 8);
    const int counts[10] = {8, 7, 6, 5, 4, 3, 2, 1, 1, 0};
    for (int t = 0; t < 10; t++)
    {
        EXPECT_EQ(Count(200 + t), counts[t]) << t;
        if (counts[t])
        {
            EXPECT_EQ(FaceDown(200 + t), counts[t] - 1) << t;
        }
    }
    EXPECT_EQ(Count(400), 104 - 37);
    EXPECT_EQ(g->gen.vars.dropFoundation, GEN_RULE_CUSTOM);
    ExpectSoundDeal();
}

TEST_F(ScorpionTest, RougeEtNoirFoundationsTakeCardsByColourAndRunsByKing)
{
    Start("RENO", 8);
    ClearBoard();
    for (int t = 5; t < 10; t++)
        Lay(200 + t, {{CARDS_SUIT_HEARTS, 13}});
    // The second row: a whole alternating run headed by the king of spades on 16 or 17.
    struct RunCase
    {
        int kingSuit, lowest, foundation;
        bool moves;
    } runs[] = {
        {CARDS_SUIT_SPADES, 1, 14, false}, {CARDS_SUIT_SPADES, 1, 15, false},
        {CARDS_SUIT_SPADES, 1, 16, true},  {CARDS_SUIT_SPADES, 1, 17, true},
        {CARDS_SUIT_HEARTS, 1, 14, true},  {CARDS_SUIT_HEARTS, 1, 16, false},
        {CARDS_SUIT_SPADES, 2, 16, false}, {CARDS_SUIT_SPADES, 1, 10, false},
    };
    for (auto &c : runs)
    {
        SCOPED_TRACE(testing::Message() << c.kingSuit << " to " << c.lowest << " onto " << c.foundation);
        LayAlternatingRun(200, c.kingSuit, c.lowest);
        Pile(c.foundation)->num_cards = 0;
        EXPECT_EQ(Move(200, 0, c.foundation), c.moves);
        EXPECT_EQ(Count(c.foundation), c.moves ? 13 : 0);
    }
    // The first row: single cards up by colour, the suit not looked at.
    for (int f = 10; f < 18; f++)
        Pile(f)->num_cards = 0;
    Lay(10, {{CARDS_SUIT_DIAMONDS, 1}});
    Lay(12, {{CARDS_SUIT_SPADES, 1}});
    Lay(201, {{CARDS_SUIT_HEARTS, 2}});
    EXPECT_FALSE(Move(201, 0, 12));
    EXPECT_TRUE(Move(201, 0, 10));
    Lay(201, {{CARDS_SUIT_CLUBS, 1}});
    EXPECT_FALSE(Move(201, 0, 11)); // a red foundation
    EXPECT_TRUE(Move(201, 0, 13));
    // Two cards never go to the first row.
    Lay(201, {{CARDS_SUIT_SPADES, 3}, {CARDS_SUIT_DIAMONDS, 2}});
    EXPECT_FALSE(Move(201, 0, 11));
}

TEST_F(ScorpionTest, RougeEtNoirIsWonWithEightFullFoundations)
{
    Start("RENO", 8);
    ClearBoard();
    for (int f = 0; f < 8; f++)
        for (int r = 1; r <= 13; r++)
            Pile(10 + f)->AddNewCard(1, f < 2 || (f >= 4 && f < 6) ? 0 : 1, f < 4 ? r : 14 - r, 0, 1);
    Pile(17)->num_cards = 12;
    g->SpiderAutoplay(0, 0, 0);
    EXPECT_FALSE(g->IsGameOver());
    Pile(17)->num_cards = 13;
    g->SpiderAutoplay(0, 0, 0);
    EXPECT_TRUE(g->IsGameOver());
}
