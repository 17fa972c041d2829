// The Klondike family: set-ups of the members, stock clicks, and a whole deal played to a win
// through the engine's own pick-up and drop rules.

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/FamilyBoard.h"

namespace
{
class KlondikeTest : public FamilyBoard
{
protected:
    int OnFoundations()
    {
        int n = 0;
        for (int f = 0; f < g->gen.vars.numFoundations; f++)
            n += g->gen.foundations[f].num_cards;
        return n;
    }
    int FirstFaceUp(CardGroup *t)
    {
        for (int i = 0; i < t->num_cards; i++)
            if (t->card[i].face_up)
                return i;
        return -1;
    }
    // Whether a card may go onto a pile by Klondike's rules, judged here so that only legal
    // moves are offered to the engine.
    bool Fits(const Card *c, int place)
    {
        Card *top = Pile(place)->GetTopCard();
        if (place < GEN_SET_TABLEAU)
            return top ? (top->suit == c->suit && c->rank == top->rank + 1) : c->rank == 1;
        if (!top)
            return c->rank == 13;
        return top->face_up && c->rank == top->rank - 1 && !g->AreSuitsSameColour(c->suit, top->suit);
    }
    // One useful move by a fixed preference, or false when none is left.
    bool PlayOneMove()
    {
        const int nt = g->gen.vars.numTableaus, nf = g->gen.vars.numFoundations;
        for (int f = 0; f < nf; f++)
        {
            if (Count(GEN_SET_WASTE) && Fits(g->gen.waste.GetTopCard(), GEN_SET_FOUNDATION + f))
                return Move(GEN_SET_WASTE, Count(GEN_SET_WASTE) - 1, GEN_SET_FOUNDATION + f);
            for (int t = 0; t < nt; t++)
                if (Count(GEN_SET_TABLEAU + t) &&
                    Fits(Pile(GEN_SET_TABLEAU + t)->GetTopCard(), GEN_SET_FOUNDATION + f))
                    return Move(GEN_SET_TABLEAU + t, Count(GEN_SET_TABLEAU + t) - 1, GEN_SET_FOUNDATION + f);
        }
        for (int t = 0; t < nt; t++)
        {
            CardGroup *from = Pile(GEN_SET_TABLEAU + t);
            const int first = FirstFaceUp(from);
            // A king already at the bottom gains nothing by moving.
            if (first < 0 || (first == 0 && from->card[0].rank == 13))
                continue;
            for (int u = 0; u < nt; u++)
                if (u != t && Fits(&from->card[first], GEN_SET_TABLEAU + u))
                    return Move(GEN_SET_TABLEAU + t, first, GEN_SET_TABLEAU + u);
        }
        if (Count(GEN_SET_WASTE))
            for (int t = 0; t < nt; t++)
                if (Fits(g->gen.waste.GetTopCard(), GEN_SET_TABLEAU + t))
                    return Move(GEN_SET_WASTE, Count(GEN_SET_WASTE) - 1, GEN_SET_TABLEAU + t);
        return false;
    }
    // Plays the deal by the preference until it is won or nothing changes for two passes of
    // the stock; true when won.
    bool PlayToTheEnd()
    {
        int idleClicks = 0;
        for (int step = 0; step < 5000 && !g->gen.gameOver; step++)
        {
            if (PlayOneMove())
            {
                idleClicks = 0;
                continue;
            }
            if (++idleClicks > 2 * (52 / 3 + 2))
                return false;
            ClickStock();
        }
        return g->gen.gameOver;
    }
};

// A deal that the fixed preference above wins.
const int klondike_winning_seed = 15;
} // namespace

TEST_F(KlondikeTest, MembersAreSetUpByTheirCodes)
{
    struct Case
    {
        const char *code;
        int tableaus, foundations, cards, dealt;
        EngUInt8 tableauCode, emptyCode;
        char wasteInPlay;
        int deckSpace;
    } cases[] = {
        {"KLON", 7, 4, 52, 28, 1, 17, 1, 1}, {"KLO2", 7, 4, 52, 28, 1, 0, 1, 1},
        {"LAVE", 7, 4, 52, 28, 1, 17, 1, 2}, {"TAPO", 7, 4, 52, 28, 5, 0, 1, 2},
        {"BLAL", 6, 4, 52, 18, 1, 0, 1, 1},  {"WCLF", 10, 4, 52, 30, 1, 0, 1, 2},
        {"EHVN", 7, 4, 52, 21, 1, 0, 0, 0},  {"DOKL", 9, 8, 104, 45, 1, 17, 1, 1},
        {"DEHN", 8, 8, 104, 24, 1, 0, 0, 0},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 77);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numFoundations, c.foundations);
        EXPECT_EQ(v.numCards, c.cards);
        EXPECT_EQ(v.pickupTableau, c.tableauCode);
        EXPECT_EQ(v.dropTableau, c.tableauCode);
        EXPECT_EQ(v.dropEmptyTableau, c.emptyCode);
        EXPECT_EQ(v.wasteInPlay, c.wasteInPlay);
        EXPECT_EQ(v.dropFoundation, GEN_RULE_UP_IN_SUIT);
        EXPECT_EQ(v.dropWaste, GEN_RULE_NEVER);
        EXPECT_EQ(v.pickupDeck, GEN_RULE_NEVER);
        EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, c.deckSpace);
        EXPECT_EQ(g->gen.deck.num_cards, c.cards - c.dealt);
        EXPECT_TRUE(g->CardsDoIntegrityCheck("test"));
        // Every top card was turned up after the deal; the others stay face down.
        for (int t = 0; t < c.tableaus; t++)
        {
            CardGroup *tab = &g->gen.tableaus[t];
            ASSERT_GT(tab->num_cards, 0);
            EXPECT_TRUE(tab->GetTopCard()->face_up);
            EXPECT_TRUE(tab->num_cards == 1 || !tab->card[0].face_up);
        }
        // The piles lie on the table and do not overlap.
        const float hw = world.cards->GetHalfCardWidth(), hh = world.cards->GetHalfCardHeight();
        CardGroup *tops[GEN_MAX_FOUNDATIONS + GEN_MAX_TABLEAUS + 2];
        int n = 0;
        tops[n++] = &g->gen.deck;
        if (c.wasteInPlay)
            tops[n++] = &g->gen.waste;
        for (int f = 0; f < c.foundations; f++)
            tops[n++] = &g->gen.foundations[f];
        for (int t = 0; t < c.tableaus; t++)
            tops[n++] = &g->gen.tableaus[t];
        for (int i = 0; i < n; i++)
        {
            const _Vector3d &p = tops[i]->position;
            EXPECT_LE(p.x + hw, g->boardHalfWidth) << tops[i]->name;
            EXPECT_GE(p.x - hw, -g->boardHalfWidth) << tops[i]->name;
            EXPECT_LE(p.y + hh, g->boardHalfHeight) << tops[i]->name;
            for (int j = i + 1; j < n; j++)
            {
                const _Vector3d &q = tops[j]->position;
                EXPECT_TRUE(fabsf(p.x - q.x) >= 2 * hw || fabsf(p.y - q.y) >= 2 * hh)
                    << tops[i]->name << " and " << tops[j]->name;
            }
        }
    }
}

TEST_F(KlondikeTest, StockClicks)
{
    Start("KLON", 3);
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(GEN_SET_WASTE), 3);
    EXPECT_TRUE(g->gen.waste.GetTopCard()->face_up);
    // The empty stock takes the waste back, face down.
    while (Count(GEN_SET_DECK) > 0)
        ClickStock();
    ClickStock();
    EXPECT_EQ(Count(GEN_SET_DECK), 24);
    EXPECT_EQ(Count(GEN_SET_WASTE), 0);
    EXPECT_FALSE(g->gen.deck.GetTopCard()->face_up);
    // With two cards left a click turns two.
    ClickStock();
    g->gen.waste.num_cards = 0;
    g->gen.deck.num_cards = 2;
    ClickStock();
    EXPECT_EQ(Count(GEN_SET_WASTE), 2);
    EXPECT_EQ(Count(GEN_SET_DECK), 0);

    Start("LAVE", 3);
    while (Count(GEN_SET_DECK) > 0)
        ClickStock();
    EXPECT_TRUE(ClickStock()); // nothing more: Las Vegas has no redeal
    EXPECT_EQ(Count(GEN_SET_WASTE), 24);

    Start("BLAL", 3);
    while (Count(GEN_SET_DECK) > 0)
        ClickStock();
    ClickStock();
    EXPECT_EQ(Count(GEN_SET_DECK), 34);
    EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 2);
    while (Count(GEN_SET_DECK) > 0)
        ClickStock();
    ClickStock();
    EXPECT_EQ(Count(GEN_SET_DECK), 0);

    Start("EHVN", 3);
    while (Count(GEN_SET_DECK) > 3)
        ClickStock();
    int before[7];
    for (int t = 0; t < 7; t++)
        before[t] = Count(GEN_SET_TABLEAU + t);
    EXPECT_TRUE(ClickStock());
    for (int t = 0; t < 7; t++)
        EXPECT_EQ(Count(GEN_SET_TABLEAU + t), before[t] + (t < 3 ? 1 : 0)) << t;
    EXPECT_FALSE(ClickStock());
}

TEST_F(KlondikeTest, IllegalMovesAreRefusedAndKeepTheCards)
{
    Start("KLON", klondike_winning_seed);
    // A face-down card cannot start a run.
    EXPECT_FALSE(Event(GEN_SET_TABLEAU + 6, 0, 1) && g->gen.selection.group.num_cards > 0);
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    // Find a top card that no other top card takes, and try it everywhere.
    int refused = 0;
    for (int t = 0; t < 7; t++)
        for (int u = 0; u < 7; u++)
        {
            if (t == u)
                continue;
            Card *a = g->gen.tableaus[t].GetTopCard(), *b = g->gen.tableaus[u].GetTopCard();
            const bool legal =
                g->IsRankOneLower(b->rank, a->rank) && !g->AreSuitsSameColour(a->suit, b->suit);
            if (legal)
                continue;
            const int countT = Count(GEN_SET_TABLEAU + t), countU = Count(GEN_SET_TABLEAU + u);
            EXPECT_FALSE(Move(GEN_SET_TABLEAU + t, countT - 1, GEN_SET_TABLEAU + u));
            EXPECT_EQ(Count(GEN_SET_TABLEAU + t), countT);
            EXPECT_EQ(Count(GEN_SET_TABLEAU + u), countU);
            refused++;
        }
    EXPECT_GT(refused, 0);
    // Only an ace goes onto an empty foundation, and nothing onto the stock.
    for (int t = 0; t < 7; t++)
    {
        if (g->gen.tableaus[t].GetTopCard()->rank != 1)
        {
            EXPECT_FALSE(Move(GEN_SET_TABLEAU + t, Count(GEN_SET_TABLEAU + t) - 1, GEN_SET_FOUNDATION));
        }
        EXPECT_FALSE(Move(GEN_SET_TABLEAU + t, Count(GEN_SET_TABLEAU + t) - 1, GEN_SET_DECK));
    }
    EXPECT_TRUE(g->CardsDoIntegrityCheck("after refusals"));
}

TEST_F(KlondikeTest, ADealIsPlayedToAWin)
{
    Start("KLON", klondike_winning_seed);
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(OnFoundations(), 52);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("won"));
    EXPECT_TRUE(g->IsGameOver());
    g->Tick();
    EXPECT_EQ(world.log.statsWins, 1);
    EXPECT_EQ(world.log.endGameMusic, 1);
    EXPECT_EQ(world.log.gameOverScreens, 1);
    // A second declaration before the next tick changes nothing.
    EXPECT_TRUE(g->SetGameOver());
    EXPECT_FALSE(g->SetGameOver());
}
