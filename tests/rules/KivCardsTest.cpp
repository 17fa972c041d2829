// KivCards: space pictures by place, rank letters by rule, card dimensions for the layout and
// the steps of the graphics creation.

#include <gtest/gtest.h>

#include <string>

#include "rules/GenClass.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/FakeGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

using CardsLog = LogCapture;

class KivCardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memset(&world.options, 0, sizeof(world.options));
        gen = world.MakeEngine("KLON");
        kiv = world.kivCards.get();
        cards = world.cards.get();
        options = &world.options;
    }
    void SetCounts(int foundations, int cells, int tableaus, int fans, int reserves, int reserves_for_save)
    {
        _GenVars &v = gen->gen.vars;
        v.numFoundations = foundations;
        v.numCells = cells;
        v.numTableaus = tableaus;
        v.numFans = fans;
        v.numReserves = reserves;
        v.numReservesForSave = reserves_for_save;
    }

    FakeGame world;
    GenClass *gen = nullptr;
    KivCards *kiv = nullptr;
    Cards *cards = nullptr;
    _UserOptions *options = nullptr;
};

TEST_F(KivCardsTest, SpacePictureByPlace)
{
    SetCounts(8, 4, 10, 3, 2, 0);
    gen->gen.vars.foundationSpaces = 2;
    struct Case
    {
        int place;
        int space; // -1 none
    } cases[] = {
        {10, KIV_SPACE_FOUNDATION},
        {13, KIV_SPACE_FOUNDATION},
        {14, KIV_SPACE_FOUNDATION_2},
        {17, KIV_SPACE_FOUNDATION_2},
        {18, -1},
        {100, KIV_SPACE_CELL},
        {103, KIV_SPACE_CELL},
        {104, -1},
        {200, KIV_SPACE_TABLEAU},
        {209, KIV_SPACE_TABLEAU},
        {210, -1},
        {302, KIV_SPACE_FAN},
        {303, -1},
        {400, KIV_SPACE_DECK},
        {500, KIV_SPACE_WASTE},
        {600, KIV_SPACE_RESERVE},
        {627, KIV_SPACE_RESERVE},
        {628, -1},
        {800, -1},
        {801, -1},
    };
    for (auto &c : cases)
    {
        CardGroup group(cards, "G");
        group.Setup(cards, "G", 5, 0, 1, 1, 0, 0, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0,
                    (short)c.place, -1);
        EngTexture *want = c.space < 0 ? nullptr : kiv->GetSpaceTexture((_KivCardsSpace)c.space);
        kiv->SetupCardGroupModelsAndTextures(&group, 1);
        EXPECT_EQ(group.space_texture, want) << c.place;
    }
}

TEST_F(KivCardsTest, UnexpectedPlacesAreNoted)
{
    SetCounts(4, 4, 7, 0, 0, 0);
    CardGroup group(cards, "G");
    group.Setup(cards, "G", 5, 0, 1, 1, 0, 0, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, 650, -1);
    CardsLog log;
    kiv->SetupCardGroupModelsAndTextures(&group, 0);
    EXPECT_TRUE(log.Has("Unexpected group 650"));
    EXPECT_EQ(group.space_texture, nullptr);
    // With more reserves kept in a saved game the place is a reserve.
    SetCounts(4, 4, 7, 0, 0, 60);
    kiv->SetupCardGroupModelsAndTextures(&group, 0);
    EXPECT_EQ(group.space_texture, kiv->GetSpaceTexture(KIV_SPACE_RESERVE));
}

TEST_F(KivCardsTest, PilesGetTheirSpaceWhenSetUp)
{
    SetCounts(4, 4, 7, 0, 0, 0);
    options->showPlayMoves = 1;
    {
        ScratchFolder scratch;
        ASSERT_TRUE(kiv->Init(ENG_LAYOUT_DESKTOP));
    }
    CardGroup group(cards, "Tab");
    group.Setup(cards, "Tab", 20, 0, 1, 1, 0, 0, 0, 1, CARDS_ALIGN_DOWN, 0, 0.2f, 0, 0.1f, 0, 0, 203,
                -1);
    EXPECT_EQ(group.space_texture, kiv->GetSpaceTexture(KIV_SPACE_TABLEAU));
    EXPECT_FLOAT_EQ(cards->GetTimedLaunchRate(), 2.5f);
}

TEST_F(KivCardsTest, SpaceRankRules)
{
    struct Case
    {
        int rule, base, rank;
    } cases[] = {
        {0, 1, 0},   // no letter
        {-1, 1, 13}, // the rank below the ace wraps to the king
        {-1, 5, 4},  {13, 1, 13}, {1, 7, 1}, {-1, -1, -2},
    };
    for (auto &c : cases)
        EXPECT_EQ(KivCardsSpaceRankFromRule(c.rule, c.base), c.rank) << c.rule << " " << c.base;
    CardsLog log;
    EXPECT_FALSE(kiv->DoSetSpaceRank(1, 7));
    EXPECT_TRUE(log.Has("Unsupported type: 7"));
}

TEST_F(KivCardsTest, FoundationBaseRankIsRemembered)
{
    EXPECT_EQ(kiv->GetFoundationBaseRank(), -1);
    kiv->SetFoundationBaseRank(1);
    EXPECT_EQ(kiv->GetFoundationBaseRank(), 1);
    kiv->SetFoundationBaseRank(-100);
    EXPECT_EQ(kiv->GetFoundationBaseRank(), 1);
}

TEST_F(KivCardsTest, DesktopDimensions)
{
    world.aspectX = 1.2f;
    world.aspectY = 1.0f;
    kiv->SetupDimensions(1, 1, 0, ENG_LAYOUT_DESKTOP);
    EXPECT_FLOAT_EQ(gen->boardWidth, 75 * 1.2f);
    EXPECT_FLOAT_EQ(gen->boardHeight, 60);
    EXPECT_FLOAT_EQ(gen->boardHalfWidth, 45);
    EXPECT_FLOAT_EQ(gen->boardHalfHeight, 30);
    EXPECT_FLOAT_EQ(gen->cameraDepth, -23.5f);
    EXPECT_TRUE(cards->IsBottomLimitOn());
    EXPECT_FLOAT_EQ(cards->GetBottomLimit(), -23.5f - 8.12f);
    ASSERT_FALSE(world.log.calls.empty());
    EXPECT_EQ(world.log.calls.back(), "cell rect 0 0 0 61.8 77.25 1 1");
}

TEST_F(KivCardsTest, GraphicsSteps)
{
    for (int step = 9; step <= 68; step++)
        EXPECT_TRUE(kiv->CreateGraphics(step)) << step;
    CardsLog log;
    EXPECT_TRUE(kiv->CreateGraphics(0));
    EXPECT_EQ(world.log.calls.back(), "board table");
    // Without a device the space pictures cannot load.
    EXPECT_FALSE(kiv->CreateGraphics(69));
    EXPECT_TRUE(log.Has("Could not load reserve space"));
    EXPECT_FALSE(kiv->CreateGraphics(4));
    EXPECT_TRUE(log.Has("Could not load foundation space"));
}

TEST_F(KivCardsTest, FourColourDeckNeedsOptionAndGame)
{
    struct Case
    {
        int option, game, needed;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (auto &c : cases)
    {
        options->deckOptions[8] = (EngUInt8)c.option;
        gen->currentGameNum = gen->GamesGetGameNumFromNameCode(c.game ? "ACCO" : "AGBE", 1);
        EXPECT_EQ(kiv->IsFourColorDeckNeeded() != 0, c.needed != 0) << c.option << c.game;
    }
}

TEST_F(KivCardsTest, DeckSpaceKindIsStored)
{
    kiv->SetDeckCardSpace(2);
    EXPECT_EQ(gen->gen.vars.deckSpaceKind, 2);
    kiv->SetDeckCardSpace(0);
    EXPECT_EQ(gen->gen.vars.deckSpaceKind, 0);
}

// A game laid out again (a new window size, another layout) keeps the pictures of its piles' empty
// spaces: a pile emptied later, or empty already, still shows where it lies.
TEST_F(KivCardsTest, ARelayoutKeepsThePilesSpacePictures)
{
    {
        ScratchFolder scratch;
        ASSERT_TRUE(kiv->Init(ENG_LAYOUT_DESKTOP));
    }
    gen->StartNewGameWithSeed(7, 1);
    _Gen &live = gen->gen;
    ASSERT_EQ(live.vars.numFoundations, 4);
    struct Case
    {
        CardGroup *pile;
        _KivCardsSpace space;
    } cases[] = {{&live.foundations[0], KIV_SPACE_FOUNDATION}, {&live.foundations[3], KIV_SPACE_FOUNDATION},
                 {&live.tableaus[0], KIV_SPACE_TABLEAU},       {&live.tableaus[6], KIV_SPACE_TABLEAU},
                 {&live.deck, KIV_SPACE_DECK},                 {&live.waste, KIV_SPACE_WASTE}};
    for (auto &c : cases)
        ASSERT_EQ(c.pile->space_texture, kiv->GetSpaceTexture(c.space)) << c.pile->place_id << " after the deal";
    gen->Relayout(0);
    for (auto &c : cases)
        EXPECT_EQ(c.pile->space_texture, kiv->GetSpaceTexture(c.space)) << c.pile->place_id << " after the relayout";
    gen->Relayout(1);
    for (auto &c : cases)
        EXPECT_EQ(c.pile->space_texture, kiv->GetSpaceTexture(c.space)) << c.pile->place_id << " after a new layout";
}

// The held group keeps room for the cards it held after they are put down. A relayout (a new
// window size mid-game) keeps it the held cards' place and not an unknown pile, which every
// later pick-up would copy and report; cards held at the relayout go back to their pile.
TEST(KivCardsDragTest, ARelayoutKeepsTheHeldGroupItsPlace)
{
    RulesWorld world;
    GenClass *gen = world.MakeEngine("KLON");
    KivCards *kiv = world.kivCards.get();
    {
        ScratchFolder scratch;
        ASSERT_TRUE(kiv->Init(ENG_LAYOUT_DESKTOP));
    }
    gen->StartNewGameWithSeed(7, 1);
    world.FinishAllAnimations();
    _Gen &live = gen->gen;
    CardGroup &column = live.tableaus[6];
    const int before = column.num_cards;
    const Card top = column.card[before - 1];
    auto pick_up = [&]
    {
        gen->currentPlace = 206;
        gen->currentCardIndex = column.num_cards - 1;
        return gen->StdSelectionPickup(0, 1, 0, GEN_SET_TABLEAU) && live.selection.group.num_cards == 1;
    };
    CardsLog log;
    // Held through a relayout: back on its pile.
    ASSERT_TRUE(pick_up());
    gen->Relayout(0);
    EXPECT_EQ(live.selection.group.num_cards, 0);
    ASSERT_EQ(column.num_cards, before);
    EXPECT_TRUE(column.card[before - 1].suit == top.suit && column.card[before - 1].rank == top.rank);
    // Put back onto its own pile, a relayout, then picked up and put back once more.
    ASSERT_TRUE(pick_up());
    gen->currentPlace = 206;
    gen->StdSelectionDrop(0, 0, 0, GEN_SET_TABLEAU, 1);
    ASSERT_EQ(column.num_cards, before);
    gen->Relayout(0);
    ASSERT_TRUE(pick_up());
    EXPECT_EQ(live.selection.group.place_id, GEN_PLACE_SELECTION);
    gen->currentPlace = 206;
    gen->StdSelectionDrop(0, 0, 0, GEN_SET_TABLEAU, 1);
    EXPECT_EQ(column.num_cards, before);
    // A card moved onto another column (the first such move of the deal), then a relayout:
    // the held group, empty, still knows its place, and a pick-up copies no unknown pile.
    bool moved = false;
    for (int from = 0; from < 7 && !moved; from++)
        for (int to = 0; to < 7 && !moved; to++)
        {
            CardGroup &source = live.tableaus[from];
            if (from == to || source.num_cards == 0)
                continue;
            const int count = source.num_cards;
            gen->currentPlace = 200 + from;
            gen->currentCardIndex = count - 1;
            if (!gen->StdSelectionPickup(0, 1, 0, GEN_SET_TABLEAU))
                continue;
            gen->currentPlace = 200 + to;
            gen->StdSelectionDrop(0, 0, 0, GEN_SET_TABLEAU, 1);
            moved = source.num_cards == count - 1;
        }
    ASSERT_TRUE(moved) << "the deal has no move between columns";
    ASSERT_GT(live.selection.group.max_cards, 0);
    gen->Relayout(0);
    EXPECT_EQ(live.selection.group.place_id, GEN_PLACE_SELECTION);
    ASSERT_TRUE(pick_up());
    EXPECT_FALSE(log.Has("Unexpected group")) << log.All();
}
