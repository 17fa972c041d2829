// Every game of the table: deals from several seeds with every card in play once, a long random
// playout of moves the rules allow with undos and redos and the integrity check after each
// step, a save and resume at a random point that restores the identical game, and the game's
// layout values, display name and rule texts. Games whose set-up operation is not part of the
// program yet are skipped, by name.

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngPrefFolder.h"
#include "tests/rules/RulesPiles.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/TestFolders.h"

namespace
{
const int deal_seeds[] = {1, 77, 31337};
const int playout_steps = 100;

// Suit, rank, face and second-deck flag of every card of every pile of a game, with the counts
// of the piles in use.
std::vector<int> Snapshot(_Gen &g)
{
    std::vector<int> out;
    auto pile = [&](CardGroup &p)
    {
        out.push_back(p.num_cards);
        for (int i = 0; i < p.num_cards; i++)
            out.insert(out.end(), {p.card[i].suit, p.card[i].rank, p.card[i].face_up, p.card[i].second_deck});
    };
    const _GenVars &v = g.vars;
    out.insert(out.end(), {v.numFoundations, v.numCells, v.numTableaus, v.numFans, v.numReserves});
    pile(g.deck);
    pile(g.waste);
    for (int i = 0; i < v.numFoundations; i++)
        pile(g.foundations[i]);
    for (int i = 0; i < v.numCells; i++)
        pile(g.cells[i]);
    for (int i = 0; i < v.numTableaus; i++)
        pile(g.tableaus[i]);
    for (int i = 0; i < v.numFans; i++)
        pile(g.fans[i]);
    for (int i = 0; i < v.numReserves; i++)
        pile(g.reserves[i]);
    return out;
}

std::string NotSetUpList()
{
    std::string list;
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (!FullGameList[i].initFunc)
            list += std::string(list.empty() ? "" : ", ") + FullGameList[i].code + " (" +
                    FullGameList[i].filename + ")";
    return list;
}

class AllGamesTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { texts = RulesLoadProjectTexts(); }
    static void TearDownTestSuite() { RulesFreeTexts(); }

    void SetUp() override
    {
        entry = &FullGameList[GetParam()];
        if (!entry->initFunc)
            FAIL() << entry->code << " (" << entry->filename << ") has no set-up operation";
        memset(&world.userInfo, 0, sizeof(world.userInfo));
        strcpy(world.userInfo.name, "Ann");
        world.options.undoLevel = 1;
    }
    void TearDown() override { GenClass::SetLayoutFilePath(nullptr); }

    void Start(int seed)
    {
        g = world.MakeEngine(entry->code);
        ASSERT_GE(g->currentGameNum, 0) << entry->code;
        RulesUseProjectLayouts();
        g->StartNewGameWithSeed(seed, 1);
        Settle();
    }
    // Lands every pending move and runs the step that follows the last one, as the end of an
    // animation does.
    void Settle()
    {
        world.FinishAllAnimations();
        for (int i = 0; i < 50 && !g->gen.gameOver; i++)
        {
            g->RunAutoplayNow();
            if (!world.FinishAnimation())
                break;
            world.FinishAllAnimations();
        }
    }
    // A press and a release at a place, as the pointer code delivers them.
    void Click(int place, int index, int pressed)
    {
        RulesPointerButton(g, place, index, pressed);
        Settle();
    }
    int TopIndex(int place)
    {
        CardGroup *p = RulesPileAt(g, place);
        return p && p->num_cards > 0 ? p->num_cards - 1 : -1;
    }
    // One random step: a pick-up of a card the rules let go and a drop on a pile that takes it,
    // a click on a pile, a stock click, an undo or a redo.
    void RandomStep(std::mt19937 &rng)
    {
        const int kind = (int)(rng() % 20);
        if (kind < 2)
        {
            if (g->CanUndo(nullptr))
                g->Undo();
            Settle();
            return;
        }
        if (kind < 3)
        {
            if (g->CanRedo())
                g->Redo();
            Settle();
            return;
        }
        if (kind < 5)
        {
            Click(GEN_SET_DECK, -1, 1);
            Click(GEN_SET_DECK, -1, 0);
        }
        else if (kind < 9)
        {
            const std::vector<int> places = RulesPilesInUse(g, true);
            const int place = places[rng() % places.size()];
            Click(place, TopIndex(place), 1);
            Click(place, TopIndex(place), 0);
        }
        else
        {
            g->UpdatePickableCardsList();
            if (g->pickableCount <= 0)
                return;
            const _GenPointerEntry e = g->pickables[rng() % g->pickableCount];
            const int from = RulesPlaceOf(e);
            // Up to a few of the piles that take the cards, in random order, until one really
            // does (a hook may still refuse what the drop codes allow).
            const std::vector<int> before = Snapshot(g->gen);
            for (int attempt = 0; attempt < 6; attempt++)
            {
                Click(from, e.cardIndex, 1);
                if (g->gen.selection.group.num_cards <= 0)
                    break;
                g->UpdateDropTargetsList();
                if (g->dropTargetCount <= 0)
                    break;
                const int j = (int)(rng() % g->dropTargetCount);
                const _GenPointerEntry t = g->dropTargets[j];
                g->chosenDropTarget = j;
                const int to = RulesPlaceOf(t);
                Click(to, -1, 0);
                if (g->gen.selection.group.num_cards > 0)
                    g->RestoreTrialState();
                if (Snapshot(g->gen) != before)
                    break;
            }
        }
        if (g->gen.selection.group.num_cards > 0)
            g->RestoreTrialState();
        Settle();
        g->UndoAddPoint(0, 0, 0);
    }
    void ExpectIntact(const char *stage)
    {
        EXPECT_TRUE(g->CardsDoIntegrityCheck(stage)) << stage;
        EXPECT_TRUE(g->CheckOk()) << stage;
        EXPECT_EQ(g->gen.selection.group.num_cards, 0) << stage;
    }

    static bool texts;
    const _FullGameListEntry *entry = nullptr;
    RulesWorld world;
    GenClass *g = nullptr;
};
bool AllGamesTest::texts = false;
} // namespace

TEST(AllGamesSetUp, EveryGameOfTheTableIsSetUp)
{
    EXPECT_EQ(NotSetUpList(), "");
}

TEST_P(AllGamesTest, DealsEveryCardOnceFromSeveralSeeds)
{
    for (int seed : deal_seeds)
    {
        SCOPED_TRACE(seed);
        DebugClearLogs(0);
        Start(seed);
        ExpectIntact("after the deal");
        EXPECT_EQ(g->gen.deal.group.num_cards, 0);
        EXPECT_EQ(g->gen.vars.dealSeed, seed);
    }
}

TEST_P(AllGamesTest, RandomPlayoutWithUndoRedoAndAResumedSave)
{
    TempFolder folder("corvella-allgames");
    ScopedEnv dataHome("XDG_DATA_HOME", folder.Path().c_str());
    PrefFolderSetup("CorvellaAllGamesTest", 0, nullptr);
    ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));

    std::mt19937 rng(1000 + GetParam());
    Start(5 + GetParam());
    ASSERT_NO_FATAL_FAILURE(ExpectIntact("after the deal"));
    const int saveAt = 20 + (int)(rng() % (playout_steps - 40));
    int changes = 0;
    for (int step = 0; step < playout_steps && !g->gen.gameOver; step++)
    {
        const std::vector<int> previous = Snapshot(g->gen);
        RandomStep(rng);
        changes += Snapshot(g->gen) != previous;
        const std::string stage = "step " + std::to_string(step);
        ExpectIntact(stage.c_str());
        if (::testing::Test::HasFailure())
            return;
        if (step != saveAt)
            continue;
        // Saved and resumed here, the game goes on from the identical position.
        if (g->gen.vars.undoPointCount < 1)
            g->gen.vars.undoPointCount = 1;
        ASSERT_TRUE(g->SetupSavedGameFilename(0, 1));
        ASSERT_TRUE(g->SaveCurrentGame());
        const std::vector<int> before = Snapshot(g->gen);
        _GenVars varsBefore = g->gen.vars;
        g->StartNewGameWithSeed(99, 1);
        Settle();
        ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
        EXPECT_EQ(Snapshot(g->gen), before);
        _GenVars varsAfter = g->gen.vars;
        // The resumed position starts the undo list afresh.
        varsBefore.undoPointCount = varsAfter.undoPointCount = 0;
        EXPECT_EQ(memcmp(&varsBefore, &varsAfter, sizeof(_GenVars)), 0);
        ExpectIntact("after the resume");
    }
    // The playout really played.
    EXPECT_GT(changes, 0);
}

TEST_P(AllGamesTest, HasItsLayoutValuesNameAndRuleTexts)
{
    ASSERT_TRUE(texts);
    Start(3);
    const int n = GetParam();
    EXPECT_TRUE(g->layoutHasCardScale || g->layoutNumXVars > 0 || g->layoutNumYVars > 0)
        << "no layout lines for " << entry->filename;
    EXPECT_GT(g->GameLayoutsGetCurGameCardScale(), 0.0f);
    const std::string name = g->GetGameDisplayName(g->currentGameNum, 0);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name.rfind("GN_", 0), 0u) << name;
    EXPECT_STRNE(g->GetFullListGameString(2, n, 0, 0), "");
    int sections = 0;
    for (int s = 0; s < 8; s++)
    {
        if (!GameRulesTexts[n].sections[s].titleToken[0])
            continue;
        sections++;
        EXPECT_STRNE(g->GetFullListGameString(3, n, s, 0), "") << s;
    }
    EXPECT_GT(sections, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AllGamesTest, ::testing::Range(0, GEN_NUM_GAMES),
                         [](const ::testing::TestParamInfo<int> &info)
                         { return std::string(FullGameList[info.param].code); });
