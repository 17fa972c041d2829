// The tutorial scripts: the move weights and the best choice, the hint cycle and the arrows.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngMain.h"
#include "game/RecordedGamePlay.h"
#include "game/TutPlay.h"
#include "rules/GenClass.h"
#include "tests/game/AnimWorld.h"

namespace
{
struct CardSpec
{
    int suit, rank;
    bool faceUp;
};

class TutPlayTest : public ::testing::Test
{
protected:
    void Deal(const char *code, int seed = 1234)
    {
        gen = world.MakeDealtGame(code, seed);
        ASSERT_NE(nullptr, gen);
        tut = std::make_unique<TutPlay>(gen, [this] { return modeOn; });
    }
    // Makes a pile hold exactly the given cards, bottom first.
    void SetPile(CardGroup &pile, std::initializer_list<CardSpec> cards)
    {
        pile.RemoveAllCards();
        for (const CardSpec &c : cards)
            pile.AddNewCard(c.faceUp, c.suit, c.rank, 0, 1);
    }
    void Refresh()
    {
        gen->UpdatePickableCardsList();
        if (gen->pickableCount <= 0)
            gen->pickableCount = 1;
        tut->Setup();
        tut->UpdateArrows();
    }

    AnimWorld world;
    GenClass *gen = nullptr;
    std::unique_ptr<TutPlay> tut;
    bool modeOn = true;
};

constexpr int H = CARDS_SUIT_HEARTS, S = CARDS_SUIT_SPADES, D = CARDS_SUIT_DIAMONDS, C = CARDS_SUIT_CLUBS;

// A Klondike table with a waste move onto a tableau and an ace for a foundation, and no move
// between the tableaus.
void KlondikeTable(TutPlayTest *, GenClass *gen, bool wasteMove)
{
    _Gen &g = gen->gen;
    const CardSpec tops[7] = {{S, 6, true}, {C, 1, true}, {D, 12, true}, {H, 9, true},
                              {D, 3, true}, {H, 11, true}, {D, 8, true}};
    for (int i = 0; i < 7; i++)
    {
        g.tableaus[i].RemoveAllCards();
        g.tableaus[i].AddNewCard(false, C, 13, 0, 1);
        g.tableaus[i].AddNewCard(tops[i].faceUp, tops[i].suit, tops[i].rank, 0, 1);
    }
    for (int i = 0; i < g.vars.numFoundations; i++)
        g.foundations[i].RemoveAllCards();
    g.waste.RemoveAllCards();
    g.waste.AddNewCard(true, H, wasteMove ? 5 : 10, 0, 1);
}
} // namespace

TEST_F(TutPlayTest, KlondikeShowsOnlyTheWasteArrowWhenAFoundationMoveIsAlsoPossible)
{
    Deal("KLON");
    ASSERT_TRUE(tut->HasScriptForCurrentGame());
    KlondikeTable(this, gen, true);
    Refresh();
    EXPECT_EQ(8, tut->GetNumParts());
    EXPECT_TRUE(tut->IsHolding());
    ASSERT_EQ(1, tut->GetNumArrows());
    const _TutPlayArrow *a = tut->GetArrow(0);
    EXPECT_EQ(&gen->gen.waste, a->sourcePile);
    EXPECT_EQ(&gen->gen.tableaus[0], a->targetPile);
    EXPECT_EQ(6, a->part->priority);
    // Priority 6, other colour and one rank lower.
    EXPECT_FLOAT_EQ(640.0f, a->weight);

    // Without the waste move the foundation move (priority 2) is the best one left.
    KlondikeTable(this, gen, false);
    Refresh();
    ASSERT_EQ(4, tut->GetNumArrows()); // the ace to each empty foundation
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(&gen->gen.tableaus[1], tut->GetArrow(i)->sourcePile);
        EXPECT_EQ(TUT_KIND_FOUNDATION, tut->GetArrow(i)->toKind);
        EXPECT_EQ(2, tut->GetArrow(i)->part->priority);
    }
}

TEST_F(TutPlayTest, TheRedealClickRatesOneAndIsShownWhenNothingBetterExists)
{
    Deal("KLON");
    KlondikeTable(this, gen, false);
    gen->gen.tableaus[1].RemoveCardFromEnd(); // the ace goes: the king under it stays face down
    gen->gen.tableaus[1].AddNewCard(true, C, 5, 0, 1);
    gen->gen.deck.RemoveAllCards();
    Refresh();
    ASSERT_EQ(1, tut->GetNumArrows());
    const _TutPlayArrow *a = tut->GetArrow(0);
    EXPECT_TRUE(a->part->rules.redealClick);
    EXPECT_EQ(0, a->part->priority);
    EXPECT_FLOAT_EQ(1.0f, a->weight);
    EXPECT_TRUE(a->topCard);
}

TEST_F(TutPlayTest, WithTheStockAndTheWasteEmptyAndNoMoveLeftThePlayIsOver)
{
    Deal("KLON");
    KlondikeTable(this, gen, false);
    gen->gen.tableaus[1].RemoveCardFromEnd(); // no ace: no foundation move
    gen->gen.tableaus[1].AddNewCard(true, C, 5, 0, 1);
    gen->gen.deck.RemoveAllCards();
    gen->gen.waste.RemoveAllCards();
    Refresh();
    // Nothing to turn over: no click on the empty stock is suggested, and the play is over.
    EXPECT_EQ(0, tut->GetNumArrows());
    EXPECT_TRUE(tut->CheckPlayOver(eng_main_current_time, 1.0f / 60, false));
}

TEST_F(TutPlayTest, MoveWeightRulesRefuseWhatThePartDoesNotDescribe)
{
    Deal("KLON");
    KlondikeTable(this, gen, true);
    tut->Setup();
    _TutPlayPart part = {};
    part.from = TUT_KIND_WASTE;
    part.to = TUT_KIND_TABLEAU;
    part.priority = 6;
    part.rules = *TutPlay::PartType('J');
    _Gen &g = gen->gen;
    Card *five = g.waste.GetCard(0);
    auto weight = [&](int t) {
        CardGroup &target = g.tableaus[t];
        const int n = target.GetNumCards();
        return tut->CalcMoveWeight(1, &part, &g.waste, 0, 0, five, &target, t, n - 1, n ? target.GetCard(n - 1) : nullptr);
    };
    EXPECT_FLOAT_EQ(640.0f, weight(0)); // red five on the black six
    EXPECT_EQ(0.0f, weight(3));         // red five on the red nine
    EXPECT_EQ(0.0f, weight(1));         // onto an ace: not one rank higher
    g.tableaus[6].RemoveAllCards();
    EXPECT_EQ(0.0f, weight(6)); // never onto an empty pile
    // A card given with the wrong index is refused.
    EXPECT_EQ(0.0f, tut->CalcMoveWeight(1, &part, &g.waste, 0, 3, five, &g.tableaus[0], 0, 1, g.tableaus[0].GetCard(1)));
    EXPECT_EQ(0.0f, tut->CalcMoveWeight(1, nullptr, &g.waste, 0, 0, five, &g.tableaus[0], 0, 1, g.tableaus[0].GetCard(1)));
}

TEST_F(TutPlayTest, NothingIsSuggestedWhileTheModeIsOffOrCardsAreHeld)
{
    Deal("KLON");
    KlondikeTable(this, gen, true);
    modeOn = false;
    Refresh();
    EXPECT_FALSE(tut->IsOn());
    EXPECT_EQ(0, tut->GetNumArrows());
    modeOn = true;
    gen->gen.selection.group.num_cards = 1; // a card held under the pointer
    Refresh();
    EXPECT_EQ(0, tut->GetNumArrows());
    EXPECT_FALSE(tut->CheckPlayOver(eng_main_current_time, 1.0f / 60, false)); // cards held: not over
    gen->gen.selection.group.num_cards = 0;
    EXPECT_TRUE(tut->CheckPlayOver(eng_main_current_time, 1.0f / 60, false));
    EXPECT_FALSE(tut->CheckPlayOver(eng_main_current_time, 1.0f / 60, true)); // cards moving
}

TEST_F(TutPlayTest, TheHintCycleFadesInHoldsAllArrowsAndEndsWhenNoneAreLeft)
{
    Deal("KLON");
    KlondikeTable(this, gen, true);
    Refresh();
    ASSERT_EQ(1, tut->GetNumArrows());
    EXPECT_EQ(1, tut->GetFadeState());
    EXPECT_EQ(0.0f, tut->GetOpacity());
    double now = eng_main_current_time;
    int frames = 0;
    while (tut->GetFadeState() == 1 && frames < 1000)
    {
        now += 1.0 / 60;
        EXPECT_FALSE(tut->CheckPlayOver(now, 1.0f / 60, false));
        frames++;
    }
    // Fading in takes f / 3 seconds, f = 52 / 53.
    EXPECT_NEAR(60.0 * (52.0 / 53.0) / 3.0, frames, 2);
    EXPECT_EQ(1.0f, tut->GetOpacity());
    // Holding: the single arrow stays, drawn in the first of the four colours.
    for (int i = 0; i < 600; i++)
        tut->CheckPlayOver(now += 1.0 / 60, 1.0f / 60, false);
    EXPECT_EQ(0, tut->GetCurrentArrow());
    EXPECT_EQ(1.0f, tut->GetOpacity());
    float rgba[4];
    tut->GetArrowColour(1, rgba);
    EXPECT_FLOAT_EQ(1.0f, rgba[0]);
    EXPECT_FLOAT_EQ(0.3176f, rgba[2]);
    EXPECT_FLOAT_EQ(0.3f, rgba[3]);
}

TEST_F(TutPlayTest, WithoutHoldingTheArrowsTakeTurns)
{
    Deal("KLON");
    KlondikeTable(this, gen, false);
    // Two foundation moves of the same weight: two aces on the tableaus.
    SetPile(gen->gen.tableaus[2], {{C, 13, false}, {H, 1, true}});
    Refresh();
    // Each ace may go to any of the four empty foundations.
    ASSERT_EQ(8, tut->GetNumArrows());
    tut->SetHoldForTest(false);
    double now = eng_main_current_time;
    std::vector<int> shown;
    for (int i = 0; i < 60 * 20; i++)
    {
        tut->CheckPlayOver(now += 1.0 / 60, 1.0f / 60, false);
        if (shown.empty() || shown.back() != tut->GetCurrentArrow())
            shown.push_back(tut->GetCurrentArrow());
    }
    // One at a time, in turn: 0, 1, 2 ...
    ASSERT_GE(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); i++)
        EXPECT_EQ((int)(i % 8), shown[i]);
}

TEST_F(TutPlayTest, ShortOrSteepArrowsAreStraightAndLongOnesArc)
{
    Deal("KLON");
    KlondikeTable(this, gen, true);
    Refresh();
    ASSERT_EQ(1, tut->GetNumArrows());
    _TutPlayArrow arrow = *tut->GetArrow(0);
    _TutPlayArrow *a = const_cast<_TutPlayArrow *>(tut->GetArrow(0));
    const float cw = gen->cards->GetCardWidth();
    struct Case
    {
        _Vector3d start, end;
        bool arc;
    } cases[] = {
        {{0, 0, 0}, {5, 0, 0}, false},           // shorter than 7
        {{0, 0, 0}, {cw * 0.5f, 40, 0}, false},  // less than a card width to the side
        {{0, 0, 0}, {cw * 1.5f + 20, 0, 0}, true},
        {{0, 0, 0}, {100, -10, 0}, true},
    };
    for (const Case &c : cases)
    {
        tut->SetupArrow(a, c.start, c.end);
        if (!c.arc)
        {
            EXPECT_EQ(0, a->arcCount);
            continue;
        }
        ASSERT_GE(a->arcCount, 7);
        EXPECT_LE(a->arcCount, 29);
        // The middle of the ribbon lies above the straight line, its ends on it.
        const int mid = (a->arcCount - 1) / 2;
        const float midY = (a->arc[mid][1] + a->arc[mid][3]) / 2;
        const float lineY = c.start.y + (c.end.y - c.start.y) * (float)mid / (float)(a->arcCount - 1);
        EXPECT_GT(midY, lineY + 0.2f * a->length);
        EXPECT_NEAR(c.start.x, (a->arc[0][0] + a->arc[0][2]) / 2, 0.01f);
        EXPECT_NEAR(c.start.y, (a->arc[0][1] + a->arc[0][3]) / 2, 0.01f);
    }
    // The matrix maps the unit quad from the start to the end (a top-card arrow: no lift).
    tut->SetupArrow(a, {10, 20, 1}, {40, 60, 1});
    EXPECT_FLOAT_EQ(50.0f, a->length);
    const float *m = a->matrix;
    EXPECT_NEAR(10.0f, -0.5f * m[0] + m[12], 1e-4f);
    EXPECT_NEAR(20.0f, -0.5f * m[1] + m[13], 1e-4f);
    EXPECT_NEAR(40.0f, 0.5f * m[0] + m[12], 1e-4f);
    EXPECT_NEAR(60.0f, 0.5f * m[1] + m[13], 1e-4f);
    tut->SetupArrow(a, {3, 3, 0}, {3, 3, 0});
    EXPECT_EQ(0.0f, a->length);
    *a = arrow;
}

TEST(TutPlayScripts, PartTypesAndScriptsFollowTheTable)
{
    const _TutPlayPartType *j = TutPlay::PartType('J');
    ASSERT_NE(nullptr, j);
    EXPECT_EQ(-2, j->colourRule);
    EXPECT_EQ(1, j->rankRule);
    EXPECT_EQ(-1, j->emptyRule);
    EXPECT_EQ(13, TutPlay::PartType('K')->requiredEmptyRank);
    EXPECT_EQ(1, TutPlay::PartType('D')->redealClick);
    EXPECT_FLOAT_EQ(1.0f, TutPlay::PartType('D')->baseWeight);
    EXPECT_EQ(nullptr, TutPlay::PartType('T'));
}

namespace
{
// Follows a Klondike deal's tutorial as a player would: after every change, the first arrow is
// done (its card dragged onto its target, or its pile clicked) until no arrow is left, the
// foundations are full or the step limit is reached. The engine takes each press and release
// at the card or pile the arrow names, as it does the player's pointer.
struct Follower
{
    AnimWorld &world;
    GenClass *gen;
    TutPlay &tut;
    int steps = 0;

    void Settle()
    {
        for (int i = 0; i < 100000 && world.anim->IsOn(); i++)
        {
            eng_main_current_time += eng_main_frame_period;
            world.anim->Tick();
            gen->Tick();
        }
        gen->Tick();
        gen->UpdatePickableCardsList();
        tut.UpdateArrows();
    }
    bool Button(CardGroup *pile, int index, char pressed)
    {
        char why[128] = {};
        const bool ok = RecApplyButton(gen, RecButtonOnCard(gen, pile->place_id, index, pressed), why, sizeof(why));
        EXPECT_TRUE(ok) << why;
        return ok;
    }
    int OnFoundations() const
    {
        int n = 0;
        for (int i = 0; i < gen->gen.vars.numFoundations; i++)
            n += gen->gen.foundations[i].GetNumCards();
        return n;
    }
    // The next step; false when there is none.
    bool Step()
    {
        const _TutPlayArrow *a = tut.GetArrow(0);
        if (!a || OnFoundations() == gen->gen.vars.numCards)
            return false;
        steps++;
        if (!a->card)
        {
            CardGroup *pile = a->sourcePile;
            const int top = pile->GetNumCards() - 1;
            // The press may lift the top card (Pyramid's stock): the release is on the pile.
            if (!Button(pile, top, 1) || !Button(pile, -1, 0))
                return false;
        }
        else
        {
            CardGroup *target = a->targetPile;
            const int top = target->GetNumCards() - 1;
            if (!Button(a->sourcePile, a->cardIndex, 1))
                return false;
            RecApplyMove(gen, RecPosOnCard(gen, target->place_id, top));
            if (!Button(target, top, 0))
                return false;
        }
        Settle();
        return true;
    }
};
} // namespace

// Deal 336 of Klondike is the one the whole-program tutorial test follows to the end.
TEST_F(TutPlayTest, AKlondikeDealFollowedArrowByArrowIsWon)
{
    world.playingBack = 1; // presses and releases land on the card or pile given
    world.gameOptions.autoplayLevel = 1; // a new player's autoplay level in Klondike
    Deal("KLON", 336);
    Follower f{world, gen, *tut};
    tut->Start();
    f.Settle();
    while (f.steps < 400 && f.Step())
    {
    }
    EXPECT_EQ(52, f.OnFoundations()) << "after " << f.steps << " steps";
}

// Pyramid followed arrow by arrow: every arrow starts at a card the player sees, and lands on a
// card the player sees or an empty pile, and every suggested move is one the rules carry out
// (the table changes).
TEST_F(TutPlayTest, APyramidDealFollowedArrowByArrowPointsOnlyAtCardsInSight)
{
    world.playingBack = 1;
    for (int seed : {1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(seed);
        Deal("PYRA", seed);
        Follower f{world, gen, *tut};
        tut->Start();
        f.Settle();
        ASSERT_GT(tut->GetNumArrows(), 0);
        while (f.steps < 60)
        {
            const _TutPlayArrow *a = tut->GetArrow(0);
            if (!a || gen->playbackWon)
                break;
            if (a->card)
            {
                EXPECT_TRUE(a->card->face_up) << "step " << f.steps + 1 << " points at a face-down card";
                EXPECT_NE(TUT_KIND_STOCK, a->fromKind) << "step " << f.steps + 1 << " drags the hidden stock card";
                EXPECT_TRUE(!a->targetTop || a->targetTop->face_up);
            }
            const std::string arrow = std::to_string(a->fromKind) + " " + std::to_string(a->sourceIndex) + " card " +
                                      std::to_string(a->cardIndex) + " to " + std::to_string(a->toKind) + " " +
                                      std::to_string(a->targetIndex);
            std::string before;
            for (CardGroup *p : {&gen->gen.deck, &gen->gen.waste, &gen->gen.foundations[0]})
                before += std::to_string(p->GetNumCards()) + ",";
            before += std::to_string(gen->gen.vars.numReserves);
            if (!f.Step())
                break;
            std::string after;
            for (CardGroup *p : {&gen->gen.deck, &gen->gen.waste, &gen->gen.foundations[0]})
                after += std::to_string(p->GetNumCards()) + ",";
            after += std::to_string(gen->gen.vars.numReserves);
            EXPECT_NE(before, after) << "step " << f.steps << " (" << arrow << ") changed nothing: " << after
                                     << " redeals " << (int)gen->gen.vars.familyCounter;
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GE(f.steps, 5);
    }
}

// The hidden stock card of a Pyramid deal that would pair with a free card is not suggested;
// turned to the waste, it is.
TEST_F(TutPlayTest, PyramidSuggestsTheStockCardOnlyOnceItIsTurned)
{
    Deal("PYRA", 51);
    _Gen &g = gen->gen;
    ASSERT_FALSE(g.deck.GetTopCard()->face_up);
    g.deck.GetTopCard()->SetSuitAndRank(S, 6);
    // Every free pyramid card a 7, the waste a 2: only the stock's 6 would pair.
    for (int r = 0; r < g.vars.numReserves; r++)
        g.reserves[r].card[0].SetSuitAndRank(H, 7);
    g.waste.GetTopCard()->SetSuitAndRank(C, 2);
    Refresh();
    for (int i = 0; i < tut->GetNumArrows(); i++)
        EXPECT_FALSE(tut->GetArrow(i)->fromKind == TUT_KIND_STOCK && tut->GetArrow(i)->card)
            << "an arrow drags the face-down stock card";
    // The 6 turned to the waste pairs with a 7.
    g.waste.AddNewCard(true, S, 6, 0, 1);
    g.deck.num_cards--;
    Refresh();
    bool wastePair = false;
    for (int i = 0; i < tut->GetNumArrows(); i++)
        wastePair |= tut->GetArrow(i)->fromKind == TUT_KIND_WASTE && tut->GetArrow(i)->toKind == TUT_KIND_RESERVE;
    EXPECT_TRUE(wastePair);
}
