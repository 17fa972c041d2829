// Saved blocks whose card records, counters or places lie outside what the game can hold: each
// is refused whole when it is read, the game in progress is left as it was and the saved file
// stays where it is.

#include <climits>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngPrefFolder.h"
#include "rules/GenClassSave.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/rules/SavedBlockFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// Offsets in the block (see GenClassSave.h).
const size_t vars_at = 10, deck_at = 138, deal_at = 44066, selection_at = 66662, piles_at = 89122;
const size_t card_at = 124, card_size = 140;

class SavedBlockChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrefFolderSetup("CorvellaBlockTest", 0, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        memset(&world.userInfo, 0, sizeof(world.userInfo));
        strcpy(world.userInfo.name, "Ann");

        // A Poker Square game with its first card placed in the top left square.
        g = world.MakeEngine("POSQ");
        g->StartNewGameWithSeed(2024, 1);
        world.FinishAllAnimations();
        Card moving = *g->gen.deck.GetTopCard();
        moving.face_up = 1;
        ASSERT_TRUE(g->gen.reserves[0].AddCard(&moving, 0, 1, 1));
        g->gen.deck.num_cards--;
        g->gen.vars.undoPointCount = 1;
        ASSERT_TRUE(g->SetupSavedGameFilename(0, 1));
        path = g->savedGamePath;
        for (char &c : path)
            if (c == '\\')
                c = '/';
        ASSERT_TRUE(g->SaveCurrentGame());
        good = SavedBlockRead(path);
        ASSERT_EQ(good.size(), 89122u + 21964u * 25);
        DebugClearLogs(0);
    }

    TempFolder home{"corvella-block"};
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
    RulesWorld world;
    GenClass *g = nullptr;
    std::string path;
    std::vector<unsigned char> good;
};

std::vector<unsigned char> WithByte(std::vector<unsigned char> b, size_t at, int v)
{
    b[at] = static_cast<unsigned char>(v);
    return b;
}

std::vector<unsigned char> WithInt32(std::vector<unsigned char> b, size_t at, EngInt32 v)
{
    memcpy(b.data() + at, &v, 4);
    return b;
}
} // namespace

TEST_F(SavedBlockChecksTest, ABlockWithAFieldOutOfRangeIsRefusedWholeAndTheFileKept)
{
    const size_t square = piles_at + card_at; // the card in the top left square
    const size_t details = selection_at + offsetof(_SelectionCompact, details);
    struct Case
    {
        const char *what;
        std::vector<unsigned char> block;
        const char *message;
    } cases[] = {
        {"a placed card of rank 15", WithByte(good, square + 1, 15), "Invalid card 0 (suit"},
        {"a placed card of rank 127", WithByte(good, square + 1, 127), "Invalid card 0 (suit"},
        {"a placed card of rank 0", WithByte(good, square + 1, 0), "Invalid card 0 (suit"},
        {"a placed card of no suit", WithByte(good, square, 0xFF), "Invalid card 0 (suit"},
        {"a stock card of suit 4", WithByte(good, deck_at + card_at + 5 * card_size, 4), "Invalid card 5"},
        {"an empty slot of rank 20", WithByte(good, piles_at + 21964 + card_at + 1, 20), "Invalid card 0"},
        {"a picture number beyond the faces", WithByte(good, square + 124, 56), "Invalid card 0"},
        {"undo points at the largest int", WithInt32(good, vars_at + 100, INT_MAX), "Problem in data."},
        {"a negative move count", WithInt32(good, vars_at + 116, -1), "Problem in data."},
        {"marked undos beyond any game", WithInt32(good, vars_at + 108, 1 << 30), "Problem in data."},
        {"a base rank of 200", WithInt32(good, vars_at + 80, 200), "Problem in data."},
        {"a deal into a tableau beyond the engine's", WithInt32(good, deal_at + 4 * 3, 252), "Problem in data."},
        {"a deal into a reserve beyond the engine's", WithInt32(good, deal_at, 628), "Problem in data."},
        {"a deal to no place at all", WithInt32(good, deal_at + 4 * 155, 12345), "Problem in data."},
        {"a selection from a foundation beyond the engine's",
         WithInt32(good, selection_at + offsetof(_SelectionCompact, sourcePlace), 22), "Problem in data."},
        {"a held run of a million cards",
         WithInt32(good, details + offsetof(_GenPickupDetails, numCards), 1000000), "Problem in data."},
        {"a held run starting before the pile",
         WithInt32(good, details + offsetof(_GenPickupDetails, firstIndex), -3), "Problem in data."},
        {"a held run from pile kind 7",
         WithInt32(good, details + offsetof(_GenPickupDetails, groupSet), 7), "Problem in data."},
        {"a held card of rank 99",
         WithByte(good, details + offsetof(_GenPickupDetails, cards) + 1, 99), "Problem in data."},
    };
    const int stock = g->gen.deck.num_cards;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        SavedBlockWrite(path, c.block);
        DebugClearLogs(0);
        EXPECT_FALSE(g->ResumeSavedGameIfAny(0));
        EXPECT_TRUE(LogHas(c.message));
        EXPECT_TRUE(LogHas("Invalid data in saved game"));
        EXPECT_EQ(g->compactState, nullptr);
        // The game in progress is as it was and nothing was deleted.
        EXPECT_EQ(g->gen.deck.num_cards, stock);
        EXPECT_EQ(g->gen.reserves[0].num_cards, 1);
        EXPECT_EQ(g->gen.vars.undoPointCount, 1);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // A square holding the mark of no card (as a gap holds) is a sound block: it resumes and
    // scores nothing.
    std::vector<unsigned char> gap = good;
    for (size_t at : {square, square + 1, square + 124, square + 125}) // suit, rank, picture number
        gap[at] = 0xFF;
    SavedBlockWrite(path, gap);
    DebugClearLogs(0);
    ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
    EXPECT_EQ(g->PokerScoreAll(), 0);
    // The untouched block resumes and scores.
    SavedBlockWrite(path, good);
    DebugClearLogs(0);
    ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
    EXPECT_EQ(g->gen.reserves[0].num_cards, 1);
    EXPECT_EQ(g->PokerScoreAll(), 0);
}

TEST_F(SavedBlockChecksTest, APileHoldingNoCardInASlotItUsesResumesAgainAfterTheNextSave)
{
    // The top left square holds the mark of no card in the slot it uses (suit, rank and picture
    // number -1, as a deal's slots hold until their cards are taken): the block resumes, the next
    // save writes the square as it was read, and that save resumes too.
    const size_t square = piles_at + card_at;
    std::vector<unsigned char> gap = good;
    for (size_t at : {square, square + 1, square + 124, square + 125})
        gap[at] = 0xFF;
    SavedBlockWrite(path, gap);
    DebugClearLogs(0);
    ASSERT_TRUE(g->ResumeSavedGameIfAny(0));
    ASSERT_EQ(g->gen.reserves[0].num_cards, 1);
    EXPECT_EQ(g->gen.reserves[0].card[0].suit, CARDS_SUIT_NONE);
    EXPECT_EQ(g->gen.reserves[0].card[0].rank, CARDS_RANK_NONE);
    ASSERT_TRUE(g->SaveCurrentGame());
    const std::vector<unsigned char> saved = SavedBlockRead(path);
    ASSERT_EQ(saved.size(), gap.size());
    for (size_t at : {square, square + 1, square + 124, square + 125})
        EXPECT_EQ(saved[at], 0xFF) << "byte " << at - square << " of the square's card";
    EXPECT_TRUE(g->ResumeSavedGameIfAny(0)) << "the saved game could not be resumed after its next save";
    EXPECT_EQ(g->gen.reserves[0].num_cards, 1);
    EXPECT_EQ(g->PokerScoreAll(), 0);
}
