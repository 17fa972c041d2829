// Saving a game in progress with the real card animations: cards in flight are brought to rest
// first, a game left right after its deal is not kept, and saving and resuming do not count as
// moves.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EngEncryption.h"
#include "engine/core/EngPrefFolder.h"
#include "tests/game/AnimWorld.h"

namespace
{
std::string SystemPath(const char *path)
{
    std::string s = path;
    for (char &c : s)
        if (c == '\\')
            c = '/';
    return s;
}

int CardsOnTable(_Gen &g)
{
    int n = g.deck.num_cards + g.waste.num_cards;
    for (int i = 0; i < g.vars.numTableaus; i++)
        n += g.tableaus[i].num_cards;
    for (int i = 0; i < g.vars.numFoundations; i++)
        n += g.foundations[i].num_cards;
    return n;
}

class AnimSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvella-animsave-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char *old = getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        oldDataHome = old ? old : "";
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        PrefFolderSetup("CorvellaAnimSaveTest", 0, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        strcpy(world.userInfo.name, "Bo");
        g = world.MakeDealtGame("KLON", 2468);
        g->SetPostDealCB(nullptr);
        g->SetAutoplayCB(nullptr);
        ASSERT_TRUE(g->SetupSavedGameFilename(0, 1));
        path = SystemPath(g->savedGamePath);
    }
    void TearDown() override
    {
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(dir);
    }
    // One move of the player: three cards from the stock to the waste, then its undo point.
    void PlayAMove()
    {
        world.anim->SetupMoveNCardsFromDeckToWaste(3, 0.5f);
        g->UndoAddPoint(0, 0, 0);
        world.TickUntilDone();
    }

    AnimWorld world;
    GenClass *g = nullptr;
    std::string dir, path, oldDataHome;
    bool hadDataHome = false;
};
} // namespace

TEST_F(AnimSaveTest, TheDealtPositionIsNotAMove)
{
    EXPECT_EQ(g->gen.vars.undoPointCount, 0);
    EXPECT_EQ(g->undoCount, 1);
    PlayAMove();
    EXPECT_EQ(g->gen.vars.undoPointCount, 1);
    EXPECT_EQ(g->undoCount, 2);
}

TEST_F(AnimSaveTest, CardsInFlightLandBeforeTheGameIsSaved)
{
    PlayAMove();
    world.anim->SetupMoveNCardsFromDeckToWaste(2, 0.5f);
    ASSERT_TRUE(world.anim->IsOn());
    ASSERT_TRUE(g->SaveCurrentGame());
    EXPECT_FALSE(world.anim->IsOn());
    EXPECT_EQ(g->gen.waste.num_cards, 5);
    EXPECT_EQ(g->savingInProgress, 0);
    ASSERT_TRUE(std::filesystem::exists(path));

    world.MakeDealtGame("KLON", 1);
    g = world.gen.get();
    ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
    EXPECT_EQ(g->gen.waste.num_cards, 5);
    EXPECT_EQ(CardsOnTable(g->gen), 52);
}

// A save in the middle of a move lands it at once, with everything its landing sets off (here
// autoplay sending cards home, one after the other): the table is the one that playing on
// would have shown, and the move counts once.
TEST_F(AnimSaveTest, ASaveLandsTheMoveAndWhatItsLandingSetsOffAsPlayingOnWould)
{
    struct Table
    {
        int deck, waste, home, points;
    };
    auto table = [](GenClass *e)
    {
        Table t{e->gen.deck.num_cards, e->gen.waste.num_cards, 0, e->gen.vars.undoPointCount};
        for (int f = 0; f < e->gen.vars.numFoundations; f++)
            t.home += e->gen.foundations[f].num_cards;
        return t;
    };
    // A card dealt from the stock, followed by what the pointer runs after a move.
    auto deal = [](AnimWorld &w, GenClass *e)
    {
        w.anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
        e->RunAutoplayNow();
    };

    // Played on: the first deal whose landing sends cards home.
    AnimWorld played;
    GenClass *reference = played.MakeDealtGame("KLON", 2468);
    reference->SetPostDealCB(nullptr);
    played.gameOptions.autoplayLevel = 3;
    int deals = 0;
    bool sendsHome = false;
    while (!sendsHome && deals < 20)
    {
        const int before = table(reference).home;
        deal(played, reference);
        played.TickUntilDone();
        deals++;
        sendsHome = table(reference).home > before;
    }
    ASSERT_TRUE(sendsHome);
    const Table expected = table(reference);

    // Saved while that deal is in flight.
    g->SetAutoplayCB(&GenClass::StdAutoplay);
    world.gameOptions.autoplayLevel = 3;
    for (int i = 1; i < deals; i++)
    {
        deal(world, g);
        world.TickUntilDone();
    }
    deal(world, g);
    ASSERT_TRUE(world.anim->IsOn());
    ASSERT_TRUE(g->SaveCurrentGame());
    EXPECT_FALSE(world.anim->IsOn());
    const Table saved = table(g);
    EXPECT_EQ(saved.deck, expected.deck);
    EXPECT_EQ(saved.waste, expected.waste);
    EXPECT_EQ(saved.home, expected.home);
    EXPECT_EQ(saved.points, expected.points);

    world.MakeDealtGame("KLON", 1);
    g = world.gen.get();
    ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
    EXPECT_EQ(table(g).home, expected.home);
    EXPECT_EQ(CardsOnTable(g->gen), 52);
}

TEST_F(AnimSaveTest, SavingAndResumingDoNotCountAsMoves)
{
    PlayAMove();
    for (int round = 0; round < 3; round++)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(g->SaveCurrentGame());
        ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
        EXPECT_EQ(g->gen.vars.undoPointCount, 1);
        // The resumed position is the only undo point.
        EXPECT_EQ(g->undoCount, 1);
        EXPECT_FALSE(g->CanUndo(nullptr));
    }
}

TEST_F(AnimSaveTest, LeavingRightAfterANewDealDeletesTheSavedGame)
{
    PlayAMove();
    ASSERT_TRUE(g->SaveCurrentGame());
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(g->SetupSavedGameFilename(1, 1));
    const std::string preview = SystemPath(g->savedGamePath);
    FILE *f = fopen(preview.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    g->StartNewGameWithSeed(97, 1);
    // Leaving while the deal is still flying: the deal lands, nothing was played, nothing is kept.
    ASSERT_TRUE(world.anim->IsNewDealAnimOn());
    ASSERT_TRUE(g->SaveCurrentGame());
    EXPECT_FALSE(world.anim->IsOn());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(preview));
    EXPECT_FALSE(g->CheckForSavedGame());
}

TEST_F(AnimSaveTest, AnUnusableSavedGameIsDeletedByTheCheck)
{
    PlayAMove();
    ASSERT_TRUE(g->SaveCurrentGame());
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    EXPECT_FALSE(g->CheckForSavedGame());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(g->ResumeSavedGameIfAny(0));
}
