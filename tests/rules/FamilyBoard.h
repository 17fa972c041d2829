#pragma once
// A small fixture for the game-family and rules tests: starts a game on a fixed seed (or with its
// piles emptied, to be filled by hand), delivers presses and releases as the pointer code would,
// lays out fixture positions pile by pile, and checks a fresh deal (every card once, the engine's
// counts, the piles on the table and apart).

#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"

// A card of a fixture position: suit (0 hearts, 1 spades, 2 diamonds, 3 clubs), rank, face.
struct FamilyCard
{
    int suit;
    int rank;
    char faceUp = 1;
};

class FamilyBoard : public ::testing::Test
{
protected:
    // The suits by their initials, for positions laid by hand.
    static constexpr int H = CARDS_SUIT_HEARTS, S = CARDS_SUIT_SPADES, D = CARDS_SUIT_DIAMONDS,
                         K = CARDS_SUIT_CLUBS;

    void Start(const char *code, int seed)
    {
        g = world.MakeEngine(code);
        RulesUseProjectLayouts();
        g->StartNewGameWithSeed(seed, 1);
        world.FinishAllAnimations();
    }
    // A started game with its stock, waste, foundations and tableaus emptied, and nothing reported.
    void StartEmptied(const char *code, int seed)
    {
        Start(code, seed);
        world.EmptyTable();
        DebugClearLogs(0);
    }
    void TearDown() override { GenClass::SetLayoutFilePath(nullptr); }

    // A press or a release on a pile: the selection hook, and when it used the event the
    // moves it started, then autoplay and its moves (as the end of the last move runs it);
    // when it did not, the held cards go back.
    bool Event(int place, int index, int pressed)
    {
        g->currentPlace = place;
        g->currentCardIndex = index;
        const bool used = (g->*g->selectionCB)(0, pressed, 0);
        world.FinishAllAnimations();
        if (used && g->autoplayCB)
            (g->*g->autoplayCB)(0, 0, 0);
        if (!used)
            g->RestoreTrialState();
        world.FinishAllAnimations();
        return used;
    }
    // Picks up from card index of a pile and releases over a target, which the pointer code
    // would have chosen as the drop target. True when the target gained cards.
    bool Move(int from, int index, int to)
    {
        const int before = Count(to);
        if (!Event(from, index, 1) || g->gen.selection.group.num_cards == 0)
        {
            g->RestoreTrialState();
            return false;
        }
        return Drop(to) && Count(to) > before;
    }
    // Releases the held cards over a target; true when the hook used the release.
    bool Drop(int to)
    {
        const int set = g->GetGroupSetFromPlace(to);
        g->dropTargets[0] = {set, to - set, (EngUInt8)(Count(to) == 0), 0, 0, Pile(to), nullptr};
        g->dropTargetCount = 1;
        g->chosenDropTarget = 0;
        return Event(to, -1, 0);
    }
    bool ClickStock() { return Event(GEN_SET_DECK, -1, 0); }

    CardGroup *Pile(int place)
    {
        const int set = g->GetGroupSetFromPlace(place);
        return g->GetCardGroupFromSetAndNum(set,
                                            set == GEN_SET_DECK || set == GEN_SET_WASTE ? 0 : place - set);
    }
    int Count(int place)
    {
        CardGroup *p = Pile(place);
        return p ? p->num_cards : -1;
    }
    Card *Top(int place) { return Pile(place)->GetTopCard(); }
    // Replaces the cards of a pile with the given ones (bottom first).
    void Lay(int place, std::initializer_list<FamilyCard> cardsBottomFirst)
    {
        CardGroup *p = Pile(place);
        ASSERT_NE(p, nullptr) << place;
        p->num_cards = 0;
        for (const FamilyCard &c : cardsBottomFirst)
            p->AddNewCard(c.faceUp, c.suit, c.rank, 0, 1);
    }
    // Replaces the cards of a pile with the given ones (bottom first) and lays them out as the
    // pile shows them.
    void Fill(CardGroup *pile, const std::vector<FamilyCard> &cardsBottomFirst)
    {
        pile->num_cards = 0;
        for (const FamilyCard &c : cardsBottomFirst)
            pile->AddNewCard(c.faceUp, c.suit, c.rank, 0, 1);
        pile->UpdateAll(1);
    }
    void Fill(int place, const std::vector<FamilyCard> &cardsBottomFirst)
    {
        Fill(Pile(place), cardsBottomFirst);
    }
    // Empties every pile of the live game.
    void ClearBoard()
    {
        _Gen &s = g->gen;
        s.deck.num_cards = 0;
        s.waste.num_cards = 0;
        for (CardGroup &p : s.foundations)
            p.num_cards = 0;
        for (CardGroup &p : s.cells)
            p.num_cards = 0;
        for (CardGroup &p : s.tableaus)
            p.num_cards = 0;
        for (CardGroup &p : s.reserves)
            p.num_cards = 0;
        for (CardGroup &p : s.fans)
            p.num_cards = 0;
    }
    int FaceDown(int place)
    {
        CardGroup *p = Pile(place);
        int n = 0;
        for (int i = 0; i < p->num_cards; i++)
            n += !p->card[i].face_up;
        return n;
    }

    // After a deal: every card in play once, the counts within limits, and every pile in use
    // inside the table without covering another (the cards of one pyramid may overlap).
    void ExpectSoundDeal(char pyramid = 0)
    {
        EXPECT_TRUE(g->CardsDoIntegrityCheck("after the deal"));
        EXPECT_TRUE(g->CheckOk());
        const _GenVars &v = g->gen.vars;
        struct Placed
        {
            CardGroup *pile;
            char inPyramid;
        } piles[2 + GEN_MAX_FOUNDATIONS + GEN_MAX_CELLS + GEN_MAX_TABLEAUS + GEN_MAX_RESERVES + GEN_MAX_FANS];
        int n = 0;
        if (v.deckInPlay || g->gen.deck.num_cards > 0)
            piles[n++] = {&g->gen.deck, 0};
        if (v.wasteInPlay)
            piles[n++] = {&g->gen.waste, 0};
        for (int i = 0; i < v.numFoundations; i++)
            piles[n++] = {&g->gen.foundations[i], 0};
        for (int i = 0; i < v.numCells; i++)
            piles[n++] = {&g->gen.cells[i], 0};
        for (int i = 0; i < v.numTableaus; i++)
            piles[n++] = {&g->gen.tableaus[i], 0};
        for (int i = 0; i < v.numReserves; i++)
            piles[n++] = {&g->gen.reserves[i], pyramid};
        for (int i = 0; i < v.numFans; i++)
            if (g->gen.fans[i].num_cards > 0)
                piles[n++] = {&g->gen.fans[i], pyramid};
        const float hw = world.cards->GetHalfCardWidth(), hh = world.cards->GetHalfCardHeight();
        for (int i = 0; i < n; i++)
        {
            CardGroup *p = piles[i].pile;
            const _Vector3d &a = p->position;
            EXPECT_LE(a.x + hw, g->boardHalfWidth) << p->name << " " << p->place_id;
            EXPECT_GE(a.x - hw, -g->boardHalfWidth) << p->name << " " << p->place_id;
            EXPECT_LE(a.y + hh, g->boardHalfHeight) << p->name << " " << p->place_id;
            // The lowest card of a downward fan still lies on the table.
            float lowest = a.y;
            for (int c = 0; c < p->num_cards; c++)
                lowest = fminf(lowest, a.y + p->card[c].position.y);
            EXPECT_GE(lowest - hh, -g->boardHalfHeight) << p->name << " " << p->place_id;
            for (int j = i + 1; j < n; j++)
            {
                if (piles[i].inPyramid && piles[j].inPyramid)
                    continue;
                const _Vector3d &b = piles[j].pile->position;
                EXPECT_TRUE(fabsf(a.x - b.x) >= 2 * hw - 1e-3f || fabsf(a.y - b.y) >= 2 * hh - 1e-3f)
                    << p->name << " " << p->place_id << " and " << piles[j].pile->name << " "
                    << piles[j].pile->place_id;
            }
        }
    }

    RulesWorld world;
    GenClass *g = nullptr;
};
