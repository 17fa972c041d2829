// Saved games: the block and file sizes, save and resume to the identical state, what is not
// worth saving, and damaged or hostile files, which are refused before anything is built.

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngPrefFolder.h"
#include "tests/rules/SavedBlockFiles.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
// The tests save a Klondike game to a real file in a temporary data folder, then resume it or
// replace it with a changed copy and read that back. ReadAll and WriteAll handle the raw file,
// while Block and WriteBlock handle the block of game data inside it. A refusal is checked three
// ways: by the return value, by the logged message and by the target game staying as it was. The
// log is therefore cleared before each damaged file is read.
std::vector<unsigned char> ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so a shorter file keeps no tail of the one it replaces. The stream closes when
// the function returns, so the bytes are on file before the next read.
void WriteAll(const std::string &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The engine's saved path contains backslashes; they become slashes here so that the standard file
// functions can open it.
std::string SystemPath(const char *path)
{
    std::string s = path;
    for (char &c : s)
        if (c == '\\')
            c = '/';
    return s;
}

// The counts are compared first, so the loop stays within both piles. Order matters, and face_up
// is compared separately from the card's identity.
bool SameCards(CardGroup &a, CardGroup &b)
{
    if (a.num_cards != b.num_cards)
        return false;
    for (int i = 0; i < a.num_cards; i++)
        if (!CardsIsSameCard(&a.card[i], &b.card[i]) || a.card[i].face_up != b.card[i].face_up)
            return false;
    return true;
}

class GenClassSaveTest : public ::testing::Test
{
protected:
    // Leaves every test with a dealt game that is worth saving, and with path naming the file it
    // will be saved to. The data folder variable is set before PrefFolderSetup so that the setup
    // sees the temporary folder.
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it must be writable and cannot be a
        // pointer to a literal.
        char pattern[] = "/tmp/corvella-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char *old = getenv("XDG_DATA_HOME");
        // The old value is copied before setenv, which may invalidate the pointer from getenv. A
        // separate flag tells an unset variable from an empty one.
        oldDataHome = old ? old : "";
        hadDataHome = old != nullptr;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        PrefFolderSetup("CorvellaSaveTest", 0, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        memset(&world.userInfo, 0, sizeof(world.userInfo));
        // The player's name becomes part of the saved file's name.
        strcpy(world.userInfo.name, "Ann");
        world.log.snapshots = 0;
        world.log.scores = 0;

        g = world.MakeEngine("KLON");
        g->StartNewGameWithSeed(4321, 1);
        world.FinishAllAnimations();
        // One move recorded: the game is worth saving.
        g->gen.vars.undoPointCount = 1;
        ASSERT_TRUE(g->SetupSavedGameFilename(0, 1));
        path = SystemPath(g->savedGamePath);
        // Drops messages logged during setup, so that a later LogHas cannot match one of them.
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        // Later tests in the same process must see the variable as it was, including not set at
        // all.
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(dir);
    }

    // Returns the block without the file's own header, so offsets into it differ from offsets into
    // the result of ReadAll.
    std::vector<unsigned char> Block() { return SavedBlockRead(path); }
    void WriteBlock(const std::vector<unsigned char> &block) { SavedBlockWrite(path, block); }

    RulesWorld world;
    GenClass *g = nullptr;
    std::string dir, path, oldDataHome;
    bool hadDataHome = false;
};
} // namespace

TEST_F(GenClassSaveTest, ASevenTableauGameMakesA330726ByteBlockInA330750ByteFile)
{
    // The size is a fixed part of 89122 bytes plus 21964 for each pile: 7 tableaus and 4
    // foundations give 89122 + 11 x 21964 = 330726.
    EXPECT_EQ(g->CalcSizeofGenCompactFromVars(&g->gen.vars), 330726u);
    EXPECT_EQ(g->CalcSizeofGenCompactFromVars(nullptr), 0u);
    ASSERT_TRUE(g->SaveCurrentGame());
    EXPECT_EQ(std::filesystem::file_size(path), 330750u);
    EXPECT_EQ(world.log.snapshots, 1);
    // The packed copy is only needed during the save and must be released by the end of it.
    EXPECT_EQ(g->compactState, nullptr);
    EXPECT_TRUE(GenClass_IsSavedGameFileVersionOk(g->savedGamePath));
    EXPECT_TRUE(g->CheckForSavedGame());
    EXPECT_EQ(g->GetSavedGameDealSeed(), 4321);
}

TEST_F(GenClassSaveTest, ResumeRestoresTheIdenticalState)
{
    // The three counters get different values, so a lost or swapped one shows up in the
    // comparison.
    g->gen.vars.moveCount = 17;
    g->gen.vars.markedUndoCount = 2;
    g->gen.vars.noMoveCount = 3;
    ASSERT_TRUE(g->SaveCurrentGame());
    _Gen *saved = g->GenMalloc();
    ASSERT_NE(saved, nullptr);
    // A separate copy is kept because the next deal overwrites g->gen.
    ASSERT_TRUE(g->GenCopy(saved, &g->gen, 0, 0));

    // Deals another game first, so that a resume which did nothing could not pass.
    g->StartNewGameWithSeed(99, 1);
    world.FinishAllAnimations();
    // Empties the undo list, where an index of -1 means no current entry.
    g->undoCount = 0;
    g->undoIndex = -1;
    ASSERT_TRUE(g->ResumeSavedGameIfAny(0));

    // Compares the variables as raw bytes, so every field is covered, including ones added later.
    EXPECT_EQ(memcmp(&g->gen.vars, &saved->vars, sizeof(_GenVars)), 0);
    EXPECT_TRUE(SameCards(g->gen.deck, saved->deck));
    EXPECT_TRUE(SameCards(g->gen.waste, saved->waste));
    for (int i = 0; i < 7; i++)
        EXPECT_TRUE(SameCards(g->gen.tableaus[i], saved->tableaus[i])) << i;
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(SameCards(g->gen.foundations[i], saved->foundations[i])) << i;
    // The resumed position is the starting point of the undo list and is not counted.
    EXPECT_EQ(g->undoCount, 1);
    EXPECT_EQ(g->gen.vars.undoPointCount, 1);
    g->GenFree(saved);
}

TEST_F(GenClassSaveTest, AGameWithoutAMoveIsNotSaved)
{
    // Having nothing worth saving counts as success, but no file may appear. The undo count is put
    // back before gameOver is set, so each condition is tested alone.
    g->gen.vars.undoPointCount = 0;
    EXPECT_TRUE(g->SaveCurrentGame());
    EXPECT_FALSE(std::filesystem::exists(path));
    g->gen.vars.undoPointCount = 1;
    g->gen.gameOver = 1;
    EXPECT_TRUE(g->SaveCurrentGame());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GenClassSaveTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(g->SaveCurrentGame());
    const std::vector<unsigned char> before = ReadAll(path);
    g->gen.vars.numTableaus = 60; // beyond the engine's limits: nothing can be packed
    EXPECT_FALSE(g->SaveCurrentGame());
    g->gen.vars.numTableaus = 7;
    // The file is compared byte for byte, so even a save that only began to rewrite it would be
    // noticed.
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(g->compactState, nullptr);
}

TEST_F(GenClassSaveTest, OneReserveCountSizesAndFillsTheBlock)
{
    // A save count below the reserves in use: the block holds the reserves in use.
    g->gen.vars.numReserves = 3;
    g->gen.vars.numReservesForSave = 2;
    for (int i = 0; i < 3; i++)
        g->gen.reserves[i].SetMaxCards(4);
    unsigned size = 0;
    ASSERT_TRUE(g->FillCompactedCardDetailsFromGen(&g->gen, &size));
    // The 14 piles are 7 tableaus, 4 foundations and the 3 reserves in use. Going by the save
    // count of 2 would give 13 and leave one reserve without room.
    EXPECT_EQ(size, 89122u + 21964u * 14);
    // The caller of FillCompactedCardDetailsFromGen has to release the packed copy, which also
    // resets the pointer.
    g->FreeCompactedCardDetails();
    EXPECT_EQ(g->compactState, nullptr);
}

TEST_F(GenClassSaveTest, DamagedFilesAreRefusedBeforeAnythingIsRead)
{
    ASSERT_TRUE(g->SaveCurrentGame());
    const std::vector<unsigned char> good = ReadAll(path);
    // The file starts with its version as a 4-byte float, followed by the block size as a 4-byte
    // integer. Both helpers patch a fresh copy, so each case differs from the good file in one
    // field.
    auto withFloat = [&](float v)
    {
        std::vector<unsigned char> f = good;
        memcpy(f.data(), &v, 4);
        return f;
    };
    auto withSize = [&](EngInt32 v)
    {
        std::vector<unsigned char> f = good;
        memcpy(f.data() + 4, &v, 4);
        return f;
    };
    // The size must first be plausible and then match the file. 330726 + 21964 is a proper size
    // for one more pile, so it passes the first check and fails on the file's length. A 6-byte
    // file holds the version but only half of the size.
    struct Case
    {
        const char *what;
        std::vector<unsigned char> file;
        const char *message;
    } cases[] = {
        {"old version", withFloat(6.4f), "Old version 6.40"},
        {"newer version", withFloat(7.0f), "Invalid version 7.00"},
        {"size of the header only", withSize(89122), "Bad size (89122)"},
        {"size beyond the largest block", withSize(0x7fffffff), "Bad size"},
        {"negative size", withSize(-5), "Bad size"},
        {"size of a larger block", withSize(330726 + 21964), "Bad file length"},
        {"truncated", std::vector<unsigned char>(good.begin(), good.end() - 1), "Bad file length"},
        {"too short for a header", std::vector<unsigned char>(good.begin(), good.begin() + 6),
         "Could not read size"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteAll(path, c.file);
        DebugClearLogs(0);
        _Gen *target = g->GenMalloc();
        ASSERT_NE(target, nullptr);
        EXPECT_FALSE(g->ReadGenFromSavedGameFile(g->savedGamePath, target, 1));
        EXPECT_TRUE(LogHas(c.message));
        EXPECT_EQ(target->deck.num_cards, 0); // nothing was built
        EXPECT_EQ(g->compactState, nullptr);
        // Without a target only the header is checked, and these files must fail at that stage
        // too.
        EXPECT_FALSE(g->ReadGenFromSavedGameFile(g->savedGamePath, nullptr, 1));
        g->GenFree(target);
    }
}

TEST_F(GenClassSaveTest, HostileBlocksAreRefusedBeforeTheGameIsBuilt)
{
    ASSERT_TRUE(g->SaveCurrentGame());
    const std::vector<unsigned char> good = Block();
    ASSERT_EQ(good.size(), 330726u);
    // The block is taken by value, so good stays unchanged and calls can be nested to patch two
    // fields.
    auto setInt32 = [](std::vector<unsigned char> b, size_t at, EngInt32 v)
    {
        memcpy(b.data() + at, &v, 4);
        return b;
    };
    auto setInt16 = [](std::vector<unsigned char> b, size_t at, EngInt16 v)
    {
        memcpy(b.data() + at, &v, 2);
        return b;
    };
    // The game's variables start at byte 10 of the block. The four foundation records come before
    // the first tableau, hence the 4 x 21964 after the fixed part.
    const size_t vars = 10, firstTableau = 89122 + 21964 * 4;
    // The good block has 11 groups. Claiming 12 alone contradicts the pile counts. Claiming 12
    // with 8 tableaus agrees with itself, but needs more bytes than the block has, so it is caught
    // by the size check instead.
    struct Case
    {
        const char *what;
        std::vector<unsigned char> block;
        const char *message;
    } cases[] = {
        {"block version", setInt32(good, 0, 0), "Bad version"},
        {"group count", setInt32(good, 4, 12), "Problem in data."},
        {"one tableau more than the block holds", setInt32(setInt32(good, 4, 12), vars + 24, 8),
         "Size mismatch"},
        {"counts beyond the limits", setInt32(good, vars + 16, 40), "Problem in data."},
        {"a pile holding more than its capacity",
         setInt16(good, firstTableau + CARDS_COMPACT_OFFSET_NUM_CARDS, 200), "Problem in data."},
        {"a capacity beyond a record", setInt16(good, 138 + CARDS_COMPACT_OFFSET_MAX_CARDS, 400),
         "Problem in data."},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBlock(c.block);
        DebugClearLogs(0);
        _Gen *target = g->GenMalloc();
        ASSERT_NE(target, nullptr);
        // The target is filled with the current game first, so that a partial overwrite could be
        // noticed.
        ASSERT_TRUE(g->GenCopy(target, &g->gen, 0, 0));
        const int deck = target->deck.num_cards;
        // The header alone is sound.
        EXPECT_TRUE(g->ReadGenFromSavedGameFile(g->savedGamePath, nullptr, 1));
        // The same file that passes as a header must fail once its contents are wanted, which
        // shows that the block itself is checked.
        EXPECT_FALSE(g->ReadGenFromSavedGameFile(g->savedGamePath, target, 1));
        EXPECT_TRUE(LogHas(c.message));
        EXPECT_TRUE(LogHas("Invalid data in saved game"));
        EXPECT_EQ(target->deck.num_cards, deck); // the target is untouched
        EXPECT_EQ(g->compactState, nullptr);
        g->GenFree(target);
    }
    // The untouched block still reads.
    WriteBlock(good);
    // Shows that the refusals came from the patched fields and not from rewriting the block.
    EXPECT_TRUE(g->ReadSavedGameFileIntoSavedGen());
}

TEST_F(GenClassSaveTest, FileNamesByKindAndUnsafePlayerNames)
{
    // Kind 0 is the player's saved game and kind 1 uses another extension beside it. Kind 2 is a
    // layout whose name leaves out the player.
    ASSERT_TRUE(g->SetupSavedGameFilename(0, 0));
    EXPECT_TRUE(std::string(g->savedGamePath).find("SavedGames\\Ann_Klondike.cvd") != std::string::npos);
    ASSERT_TRUE(g->SetupSavedGameFilename(1, 0));
    EXPECT_TRUE(std::string(g->savedGamePath).find("SavedGames\\Ann_Klondike.cvm") != std::string::npos);
    ASSERT_TRUE(g->SetupSavedGameFilename(2, 0));
    EXPECT_TRUE(std::string(g->savedGamePath).find("Layouts\\Klondike.cvm") != std::string::npos);
    // A name that is empty, is made of dots or contains a separator could change the folder, so it
    // is refused. The path is cleared as well, so the one set by the previous call cannot be used
    // by mistake.
    for (const char *name : {"../Ann", "a/b", "a\\b", "..", ""})
    {
        SCOPED_TRACE(name);
        strcpy(world.userInfo.name, name);
        EXPECT_FALSE(g->SetupSavedGameFilename(0, 0));
        EXPECT_STREQ(g->savedGamePath, "");
    }
}

TEST_F(GenClassSaveTest, VersionCheckOfPreviewLayouts)
{
    EXPECT_FALSE(GenClass_IsSavedGameFileVersionOk(""));
    EXPECT_FALSE(GenClass_IsSavedGameFileVersionOk((dir + "/missing.cvm").c_str()));
    EXPECT_TRUE(LogHas("Could not open file"));
    // The version must match exactly: 6.5001 would also print as 6.50 but is refused. Each file
    // holds just the 4 bytes of the float, so the check cannot depend on anything after the
    // version.
    const float versions[] = {6.5f, 6.5001f};
    WriteAll(dir + "/a.cvm",
             std::vector<unsigned char>(reinterpret_cast<const unsigned char *>(&versions[0]),
                                        reinterpret_cast<const unsigned char *>(&versions[0]) + 4));
    WriteAll(dir + "/b.cvm",
             std::vector<unsigned char>(reinterpret_cast<const unsigned char *>(&versions[1]),
                                        reinterpret_cast<const unsigned char *>(&versions[1]) + 4));
    EXPECT_TRUE(GenClass_IsSavedGameFileVersionOk((dir + "/a.cvm").c_str()));
    EXPECT_FALSE(GenClass_IsSavedGameFileVersionOk((dir + "/b.cvm").c_str()));
}
