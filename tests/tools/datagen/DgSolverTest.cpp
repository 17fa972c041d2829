// The recordings' solver: a won line found twice alike, every move of it accepted again by the
// engine on a fresh deal with the animations on the frame clock, no position twice and no move
// taking back the one before; what counts as taking a move back.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/RecordedGamePlay.h"
#include "tools/datagen/DgSolver.h"

namespace
{
class DgSolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layouts = std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt";
        GenClass::SetLayoutFilePath(layouts.c_str());
        eng_main_frame_period = 1.0f / 60;
    }
    void TearDown() override { GenClass::SetLayoutFilePath(nullptr); }

    static DgSolveResult Solve(const char *code, unsigned seed, long positions)
    {
        DgPlayWorld w;
        const int full = w.gen->GetFullListGameNumFromGameCode(code);
        w.gameOptions.autoplayLevel = full >= 0 && FullGameList[full].autoplay ? 1 : 0;
        DgSolver solver(w);
        DgSolverLimits limits;
        limits.maxPositions = positions;
        return solver.Solve(code, seed, limits);
    }
    std::string layouts;
};
} // namespace

TEST_F(DgSolverTest, AWonLineIsFoundAlikeTwiceAndPlaysAgainToTheWinOnAFreshDeal)
{
    struct Case
    {
        const char *code;
        unsigned seed;
        long positions;
        bool twice;
    } cases[] = {{"FRCE", 18, 3000, true},
                 {"CLOC", 24, 3000, true},
                 // Tut's Tomb's king flies to the foundation on a press, which the search tries
                 // while it gathers a position's moves (searched once: it is slow here).
                 {"TUTO", 2, 3000, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        const DgSolveResult a = Solve(c.code, c.seed, c.positions);
        const DgSolveResult b = c.twice ? Solve(c.code, c.seed, c.positions) : a;
        ASSERT_TRUE(a.won);
        EXPECT_FALSE(a.safetyStop);
        ASSERT_EQ(a.line.size(), a.prints.size());
        ASSERT_EQ(a.line.size(), b.line.size());
        EXPECT_EQ(a.prints, b.prints) << "the same deal searched twice gave another line";

        std::set<uint64_t> positions;
        for (size_t i = 0; i < a.line.size(); i++)
        {
            EXPECT_TRUE(positions.insert(a.prints[i]).second) << "move " << i + 1 << " comes back to a table";
            if (i > 0)
            {
                EXPECT_FALSE(a.line[i].Undoes(a.line[i - 1])) << "move " << i + 1 << " takes back the one before";
            }
        }

        DgPlayWorld w;
        const int full = w.gen->GetFullListGameNumFromGameCode(c.code);
        w.gameOptions.autoplayLevel = full >= 0 && FullGameList[full].autoplay ? 1 : 0;
        ASSERT_TRUE(w.Deal(c.code, c.seed));
        for (size_t i = 0; i < a.line.size(); i++)
        {
            ASSERT_TRUE(DgPlayMove(w, a.line[i], false)) << "move " << i + 1;
            ASSERT_EQ(a.prints[i], DgPositionPrint(w.gen.get())) << "move " << i + 1 << " played on the frame clock";
        }
        EXPECT_TRUE(DgIsWon(w.gen.get()));
    }
    // Clock's line places every card: 52 turned cards less the last king.
    EXPECT_EQ(51u, Solve("CLOC", 24, 3000).line.size());
}

// The searches for the rules audit's won deals, off for the recordings: the moves from one build
// to a like one, without which a Beleaguered Castle deal is lost (its cards go one at a time, so a
// card must often change builds to free the one below), and the searches again in shaken orders.
// Each won line plays again to its tables and the win on a fresh deal.
TEST_F(DgSolverTest, TheAuditsSearchOptionsWinDealsThePlainSearchLoses)
{
    struct Case
    {
        const char *code;
        unsigned seed;
        long positions;
        bool keepAimless;
        int restarts;
        bool won;
    } cases[] = {
        // Lost within the positions the search with every build move wins in, and won.
        {"BECA", 10, 462, false, 0, false},
        {"BECA", 10, 462, true, 0, true},
        // One search loses within 626 positions; shared among four searches, 375 positions each,
        // the first loses and the second, in a shaken order, wins after 626 in all.
        {"BECA", 7, 626, true, 0, false},
        {"BECA", 7, 1500, true, 3, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.seed) + (c.keepAimless ? " every build" : "") +
                     " restarts " + std::to_string(c.restarts));
        DgSolverLimits limits;
        limits.maxPositions = c.positions;
        limits.lookahead = true;
        limits.keepAimless = c.keepAimless;
        limits.restarts = c.restarts;
        DgPlayWorld w;
        DgSolver solver(w);
        const DgSolveResult a = solver.Solve(c.code, c.seed, limits);
        EXPECT_FALSE(a.safetyStop);
        EXPECT_LE(a.positions, c.positions);
        ASSERT_EQ(c.won, a.won);
        if (!a.won)
            continue;
        ASSERT_TRUE(w.Deal(c.code, c.seed));
        for (size_t i = 0; i < a.line.size(); i++)
        {
            ASSERT_TRUE(DgPlayMove(w, a.line[i], false)) << "move " << i + 1;
            ASSERT_EQ(a.prints[i], DgPositionPrint(w.gen.get())) << "move " << i + 1;
        }
        EXPECT_TRUE(DgIsWon(w.gen.get()));
    }
}

TEST(DgMoveTest, AMoveTakesBackTheOneBeforeOnlyWithTheSameCardsToWhereTheyCameFrom)
{
    DgMove put;
    put.from = GEN_SET_TABLEAU + 1;
    put.index = 4;
    put.to = GEN_SET_TABLEAU + 6;
    put.card = 1 * 16 + 9;
    put.landed = 7;
    auto next = [&](int from, int index, int to, int card, bool click) {
        DgMove m;
        m.from = from;
        m.index = index;
        m.to = to;
        m.card = card;
        m.click = click;
        return m;
    };
    struct Case
    {
        DgMove move;
        bool undoes;
    } cases[] = {
        {next(GEN_SET_TABLEAU + 6, 7, GEN_SET_TABLEAU + 1, 1 * 16 + 9, false), true},
        {next(GEN_SET_TABLEAU + 6, 7, GEN_SET_TABLEAU + 2, 1 * 16 + 9, false), false}, // on elsewhere
        {next(GEN_SET_TABLEAU + 6, 6, GEN_SET_TABLEAU + 1, 2 * 16 + 10, false), false}, // the card below
        {next(GEN_SET_TABLEAU + 6, 7, GEN_SET_TABLEAU + 1, 3 * 16 + 9, false), false},  // another card there
        {next(GEN_SET_TABLEAU + 6, 7, GEN_SET_TABLEAU + 6, 1 * 16 + 9, true), false},   // a click
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.undoes, c.move.Undoes(put)) << c.move.from << "/" << c.move.index << " -> " << c.move.to;
}

// The recordings' world lays a game's piles out by the game's layout, as the game does: the
// pointer on the top card of a pile finds that pile, not the one pile all of them would lie on
// without the layout (Black Hole's fans around the hole, Memory's grid).
TEST_F(DgSolverTest, ThePointerOnAPilesTopCardFindsThatPileAsTheGameLaysItOut)
{
    for (const char *code : {"BLHO", "MEMO"})
    {
        SCOPED_TRACE(code);
        DgPlayWorld w;
        ASSERT_TRUE(w.Deal(code, 2));
        GenClass *g = w.gen.get();
        std::vector<int> places;
        for (int i = 0; i < g->gen.vars.numFans; i++)
            places.push_back(GEN_SET_FAN + i);
        for (int i = 0; i < g->gen.vars.numTableaus; i++)
            places.push_back(GEN_SET_TABLEAU + i);
        ASSERT_GT(places.size(), 16u);
        for (int place : places)
        {
            const int set = g->GetGroupSetFromPlace(place);
            const CardGroup *pile = g->GetCardGroupFromSetAndNum(set, place - set);
            ASSERT_TRUE(pile && pile->num_cards > 0) << place;
            const int top = pile->num_cards - 1;
            ASSERT_TRUE(RecApplyMove(g, RecPosOnCard(g, place, top))) << place;
            int hitPlace = -1, hitIndex = -1;
            EXPECT_TRUE(g->HitTest(&hitPlace, &hitIndex, 0)) << place;
            EXPECT_EQ(hitPlace, place);
            EXPECT_EQ(hitIndex, top) << place;
        }
    }
}

// Memory is played by clicks on face-down cards, which no player can pick up: with every
// pile's top card clicked the search finds its pairs, a line of clicks alone that plays again
// to the win on a fresh deal on the frame clock; without, it finds no move at all.
TEST_F(DgSolverTest, ClickingEveryPilesTopCardFindsTheMovesOfAGamePlayedByClicks)
{
    for (const bool click : {false, true})
    {
        SCOPED_TRACE(click ? "every pile clicked" : "the checked moves");
        DgPlayWorld w;
        DgSolver solver(w);
        DgSolverLimits limits;
        limits.maxPositions = 400;
        limits.clickPiles = click;
        const DgSolveResult r = solver.Solve("MEMO", 1, limits);
        EXPECT_EQ(r.won, click);
        if (!click)
        {
            EXPECT_EQ(r.positions, 0);
            continue;
        }
        // Each pair is two clicks, and no click is wasted on a mismatch.
        ASSERT_EQ(r.line.size(), 26u);
        DgPlayWorld replay;
        ASSERT_TRUE(replay.Deal("MEMO", 1));
        for (size_t i = 0; i < r.line.size(); i++)
        {
            EXPECT_TRUE(r.line[i].IsClick()) << "move " << i + 1;
            ASSERT_TRUE(DgPlayMove(replay, r.line[i], false)) << "move " << i + 1;
            ASSERT_EQ(r.prints[i], DgPositionPrint(replay.gen.get()))
                << "move " << i + 1 << " played on the frame clock";
        }
        EXPECT_TRUE(DgIsWon(replay.gen.get()));
    }
    // Poker is played by dragging the stock's own card onto the grid: only with it does the
    // search enter a position (its end is never declared while a recording plays back, as here,
    // so the search runs to its budget).
    for (const bool click : {false, true})
    {
        DgPlayWorld w;
        DgSolver solver(w);
        DgSolverLimits limits;
        limits.maxPositions = 30;
        limits.clickPiles = click;
        EXPECT_EQ(solver.Solve("POSQ", 1, limits).positions, click ? 30 : 0);
    }
}

// Gaps is played by clicks: a press lifts no card, and a click sends the card to the gap it
// fits. With every pile clicked the search offers those clicks alone, each once, and not the
// drags the checks allow from every card onto every other, each of which is only a release
// over the other pile (some 2,000 a position, that made a search of a few hundred positions
// take minutes).
TEST_F(DgSolverTest, AGamePlayedByClicksOffersItsClicksAndNoDragFromACardAPressLeaves)
{
    DgPlayWorld w;
    DgSolver solver(w);
    DgSolverLimits limits;
    limits.maxPositions = 1;
    limits.clickPiles = true;
    solver.Solve("GAPS", 1, limits);
    ASSERT_TRUE(w.Deal("GAPS", 1));
    GenClass *g = w.gen.get();
    // The cards a gap takes: a 2 where a row's first place is free, else the card one rank
    // above, in suit, of the card left of a gap.
    std::set<int> fitting;
    bool rowStartFree = false;
    for (int r = 0; r < 4; r++)
        rowStartFree = rowStartFree || g->gen.tableaus[r * 13].num_cards == 0;
    for (int p = 0; p < 52; p++)
    {
        const CardGroup &t = g->gen.tableaus[p];
        if (t.num_cards != 1)
            continue;
        const Card &c = t.card[0];
        bool fits = c.rank == 2 && rowStartFree;
        for (int q = 1; q < 52 && !fits; q++)
        {
            const CardGroup &left = g->gen.tableaus[q - 1];
            fits = q % 13 != 0 && g->gen.tableaus[q].num_cards == 0 && left.num_cards == 1 &&
                   left.card[0].suit == c.suit && left.card[0].rank + 1 == c.rank;
        }
        if (fits)
            fitting.insert(GEN_SET_TABLEAU + p);
    }
    ASSERT_FALSE(fitting.empty());
    const std::vector<DgMove> moves = solver.Moves(nullptr, 0);
    std::set<int> clicked;
    for (const DgMove &m : moves)
    {
        EXPECT_TRUE(m.IsClick()) << "a drag from " << m.from << " onto " << m.to;
        if (m.IsClick() && m.from != GEN_SET_DECK)
            EXPECT_TRUE(clicked.insert(m.from).second) << "a click on " << m.from << " twice";
    }
    EXPECT_EQ(clicked, fitting);
}
