// The boards without a graphics device: the built-in boards, the board list from the two folders,
// the ".brd" reader and writer, board names as file names, and the standard textures.

#include "SetsTestSupport.h"

#include "tests/support/LogCapture.h"

#include <cstring>
#include <algorithm>
#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

using SetsListTest = SetsHomeFixture;

// With neither board folder present the list still has to work, so the built-ins must not depend
// on anything on disk. Index and name differ by one: index 0 is "Default Board 1", index 8 is
// "Default Board 9".
TEST_F(SetsListTest, WithNoFoldersTheListIsTheNineBuiltIns)
{
    EXPECT_EQ(m_sets->UpdateSetsListDesktop(), 9);
    for (int i = 0; i < 9; i++)
    {
        EXPECT_EQ(std::string(m_sets->GetBoardName(i)), "Default Board " + std::to_string(i + 1));
        EXPECT_EQ(m_sets->GetBoardFolder(i), SETS_FOLDER_BUILT_IN);
    }
    // The selection (board 1 by default) is a built-in and was copied into the current board.
    EXPECT_EQ(m_host.options.selectedBoard, 1);
    EXPECT_STREQ(m_sets->GetCurrentBoard()->tableStdTex, "Wood & Velvet 2");
    EXPECT_FALSE(fs::exists(m_home.Path() + "/data/Quillfen/Corvella/Boards")) << "listing creates no folder";
}

TEST_F(SetsListTest, OnlyLowerCaseBrdFilesWithANameAreListedDocumentsFirst)
{
    const std::string pref = PrefBoards(), docs = DocsBoards();
    // Two of these six names pass, Mine.brd and Both.brd. Upper.BRD fails on the case of its
    // ending, ".brd" has no name before the ending, ".hidden.brd" starts with a dot, and notes.txt
    // has another ending.
    for (const char *file : {"Mine.brd", "Upper.BRD", ".brd", "notes.txt", ".hidden.brd", "Both.brd"})
        WriteFile(pref + "/" + file, "TABLE_SHAPE: 2\r\n");
    // 64 characters is one more than the longest name CreateBoardFile accepts further down, so the
    // list and the writer agree on the limit.
    WriteFile(pref + "/" + std::string(64, 'L') + ".brd", "");
    // A folder can carry the ending too; listing it would offer a board that cannot be read.
    fs::create_directories(pref + "/Folder.brd");
    WriteFile(docs + "/Both.brd", "");
    // 9 built-ins, 1 board from the documents folder and 2 from the preference folder. "Both"
    // counts twice, as equal names in the two folders are not merged.
    EXPECT_EQ(m_sets->UpdateSetsListDesktop(), 12);
    EXPECT_STREQ(m_sets->GetBoardName(9), "Both");
    EXPECT_EQ(m_sets->GetBoardFolder(9), SETS_FOLDER_DOCUMENTS);
    // The preference folder's own boards follow in the folder's order.
    std::vector<std::string> pref_names = {m_sets->GetBoardName(10), m_sets->GetBoardName(11)};
    // The order in which a folder gives its entries is not defined, so the names are sorted before
    // they are compared.
    std::sort(pref_names.begin(), pref_names.end());
    EXPECT_EQ(pref_names, (std::vector<std::string>{"Both", "Mine"}));
    EXPECT_EQ(m_sets->GetBoardFolder(10), SETS_FOLDER_PREFERENCES);
    // With the same name at 9 and in the preference folder's part of the list, the search gives
    // the first match, the documents copy.
    EXPECT_EQ(m_sets->FindBoardByName("Both"), 9);
    EXPECT_EQ(m_sets->FindBoardByName("Upper"), -1);
    EXPECT_EQ(m_sets->FindBoardByName("Default Board 10"), -1);
}

TEST_F(SetsListTest, AtMostFiftyBoardsAreListed)
{
    const std::string pref = PrefBoards();
    // 9 built-ins and 45 files make 54 candidates, more than the list holds, so the count must
    // stop at the limit instead of running past it.
    for (int i = 0; i < 45; i++)
        WriteFile(pref + "/Board " + std::to_string(i) + ".brd", "");
    EXPECT_EQ(m_sets->UpdateSetsListDesktop(), Sets::MAX_BOARDS);
}

TEST_F(SetsListTest, ASelectionOutsideTheListBecomesTheLastBoard)
{
    WriteFile(PrefBoards() + "/Mine.brd", "TABLE_SHAPE: 7\n");
    // The list has ten boards, so 9 is the last valid index. 10 is just past it, 49 is the last
    // index a list of fifty could have, -1 is negative, and 200 becomes -56 in the signed char.
    // Negative values also go to the last board, not to the first.
    for (int selected : {200, 10, -1, 49})
    {
        m_host.options.selectedBoard = (signed char)selected;
        EXPECT_EQ(m_sets->UpdateSetsListDesktop(), 10);
        EXPECT_EQ(m_host.options.selectedBoard, 9) << selected;
        // Shape 7 comes from Mine.brd, so rebuilding the list also loads the corrected selection;
        // otherwise the index and the current board would disagree.
        EXPECT_EQ(m_sets->GetCurrentBoard()->tableShape, 7) << "the last board was loaded";
    }
}

TEST_F(SetsListTest, BuiltInBoardsAndTheTemplate)
{
    for (int n = 0; n < 9; n++)
    {
        m_host.options.selectedBoard = (signed char)n;
        EXPECT_TRUE(m_sets->LoadSelectedBoard());
        // Comparing the whole struct catches any field the load forgets to copy, including one
        // added later.
        EXPECT_EQ(0, memcmp(m_sets->GetCurrentBoard(), Sets::GetBuiltInBoard(n), sizeof(_SetsBoard)));
    }
    const _SetsBoard *eight = Sets::GetBuiltInBoard(8);
    EXPECT_STREQ(eight->tableStdTex, "Wood Table");
    EXPECT_FLOAT_EQ(eight->tableExtraSize[0], 0.665f);
    EXPECT_FLOAT_EQ(eight->tableExtraSize[1], 0.090f);
    // Valid numbers are 0 to 8; the neighbours on both sides give null, which callers have to
    // check for.
    EXPECT_EQ(Sets::GetBuiltInBoard(9), nullptr);
    EXPECT_EQ(Sets::GetBuiltInBoard(-1), nullptr);
    _SetsBoard board;
    Sets::CopyNewBoardTemplate(&board);
    EXPECT_STREQ(board.tableStdTex, "Blinds");
    EXPECT_EQ(board.tableGradientType, 1);
    EXPECT_FLOAT_EQ(board.tableColour1[2], 0.75f);
    // A null target must be tolerated. There is no result to compare: the test passes this line by
    // returning from it.
    Sets::CopyNewBoardTemplate(nullptr);

    _SetsOptions options;
    // The fill makes a forgotten field visible: a byte that SetsSetDefaultOptions does not set
    // would still be 0xEE and fail the comparison below.
    memset(&options, 0xEE, sizeof(options));
    SetsSetDefaultOptions(&options);
    const EngUInt8 want[5] = {1, 0, 1, 29, 0};
    EXPECT_EQ(0, memcmp(&options, want, 5));
}

// --- Reading and writing ---

using SetsFileTest = SetsHomeFixture;

TEST_F(SetsFileTest, ASavedBoardReadsBackWithThreeDecimalsAndOneCrLfALine)
{
    _SetsBoard board;
    Sets::CopyNewBoardTemplate(&board);
    board.bgType = 2;
    // The blank in the path matters: a reader that took one word instead of the rest of the line
    // would return "/home/me/Pictures/my".
    strcpy(board.bgFilename, "/home/me/Pictures/my table.png");
    strcpy(board.bgStdTex, "Stone 2");
    board.bgColour1[0] = 0.12345f, board.bgColour1[1] = 0.5f, board.bgColour1[2] = 1.0f;
    // This value is written as 1.000, rounded up and not cut to 0.999. The error of 0.0004 stays
    // inside the tolerance used after reading back.
    board.bgColour2[0] = 0.9996f;
    board.bgGradientType = 6;
    board.bgTiling[0] = 3, board.bgTiling[1] = 4;
    board.tableType = 1;
    board.tableFilename[0] = 0;
    strcpy(board.tableStdTex, "Wood & Velvet 3");
    board.tableColour2[1] = 0.2f;
    board.tableGradientType = 7;
    board.tableShape = 11;
    board.tableTiling[0] = 2, board.tableTiling[1] = 1;
    board.tableExtraSize[0] = 0.665f, board.tableExtraSize[1] = 0.0904f;
    board.tableLit = 0;
    ASSERT_TRUE(m_sets->SaveBoardFile("Round Trip", &board));

    const std::string bytes = ReadFile(PrefBoards() + "/Round Trip.brd");
    // A search backwards from position 0 can match only at the start, so this checks that the file
    // begins with these two lines in this order.
    EXPECT_EQ(bytes.rfind("BG_TYPE: 2\r\nBG_FILENAME: /home/me/Pictures/my table.png\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\r\nTABLE_FILENAME: \r\n"), std::string::npos) << "an empty text keeps its blank";
    EXPECT_NE(bytes.find("\r\nBG_COL_1: 0.123 0.500 1.000\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nTABLE_EXTRA_SIZE: 0.665 0.090\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos) << "one CR LF a line";
    int lines = 0;
    // Each search starts two bytes after the last hit, behind its CR LF, so no line end is counted
    // twice. The 17 lines are one for each field of the board; a colour, a tiling or the extra
    // size shares one line for all its numbers.
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        lines++;
    EXPECT_EQ(lines, 17);
    // 14 is the length of the expected last line with its CR LF, so nothing may follow TABLE_LIT.
    EXPECT_EQ(bytes.substr(bytes.size() - 14), "TABLE_LIT: 0\r\n");

    Select("Round Trip");
    ASSERT_TRUE(m_sets->LoadSelectedBoard());
    const _SetsBoard &got = *m_sets->GetCurrentBoard();
    // Rounding to three decimals moves a value by at most half of the last digit, 0.0005. For
    // example 0.12345 comes back as 0.123, which is 0.00045 away.
    auto near3 = [](const float *a, const float *b, int n)
    {
        for (int i = 0; i < n; i++)
            if (std::fabs(a[i] - b[i]) > 0.0005f)
                return false;
        return true;
    };
    EXPECT_TRUE(near3(got.bgColour1, board.bgColour1, 3));
    EXPECT_TRUE(near3(got.bgColour2, board.bgColour2, 3));
    EXPECT_TRUE(near3(got.tableColour1, board.tableColour1, 3));
    EXPECT_TRUE(near3(got.tableColour2, board.tableColour2, 3));
    EXPECT_TRUE(near3(got.tableExtraSize, board.tableExtraSize, 2));
    // Every other field comes back exactly.
    _SetsBoard a = got, b = board;
    for (_SetsBoard *x : {&a, &b})
    {
        memset(x->bgColour1, 0, sizeof(x->bgColour1));
        memset(x->bgColour2, 0, sizeof(x->bgColour2));
        memset(x->tableColour1, 0, sizeof(x->tableColour1));
        memset(x->tableColour2, 0, sizeof(x->tableColour2));
        memset(x->tableExtraSize, 0, sizeof(x->tableExtraSize));
    }
    // The texts are compared as strings because strcpy leaves the old bytes behind the terminating
    // zero. The file does not carry those bytes, so they say nothing about the round trip.
    EXPECT_EQ(a.bgType, b.bgType);
    EXPECT_STREQ(a.bgFilename, b.bgFilename);
    EXPECT_STREQ(a.bgStdTex, b.bgStdTex);
    EXPECT_STREQ(a.tableFilename, b.tableFilename);
    EXPECT_STREQ(a.tableStdTex, b.tableStdTex);
    EXPECT_EQ(a.bgGradientType, b.bgGradientType);
    EXPECT_EQ(a.bgTiling[0], b.bgTiling[0]);
    EXPECT_EQ(a.bgTiling[1], b.bgTiling[1]);
    EXPECT_EQ(a.tableType, b.tableType);
    EXPECT_EQ(a.tableGradientType, b.tableGradientType);
    EXPECT_EQ(a.tableShape, b.tableShape);
    EXPECT_EQ(a.tableTiling[0], b.tableTiling[0]);
    EXPECT_EQ(a.tableTiling[1], b.tableTiling[1]);
    EXPECT_EQ(a.tableLit, b.tableLit);
}

TEST_F(SetsFileTest, TheReaderIsLenient)
{
    struct Case
    {
        const char *what;
        std::string text;
        // The check gets the template as well as the board read, so a case can state that a field
        // was left alone without repeating the template's value.
        std::function<void(const _SetsBoard &, const _SetsBoard &)> check; // (read, template)
    };
    const Case cases[] = {
        {"missing lines keep the template", "TABLE_TYPE: 2\nTABLE_FILENAME: /pics/felt.png\n",
         [](const _SetsBoard &b, const _SetsBoard &t)
         {
             // The expected board is the template with just the two named fields replaced.
             // Comparing all bytes shows that the reader starts from the template and touches
             // nothing else.
             _SetsBoard want = t;
             want.tableType = 2;
             strcpy(want.tableFilename, "/pics/felt.png");
             EXPECT_EQ(0, memcmp(&b, &want, sizeof(b)));
         }},
        {"a leading space is the key's line but its number does not parse", " BG_TYPE: 1\r\n",
         [](const _SetsBoard &b, const _SetsBoard &t) { EXPECT_EQ(b.bgType, t.bgType); }},
        {"TABLE_LIT with no number is lit", "TABLE_LIT: 0\nTABLE_LIT:\n",
         [](const _SetsBoard &b, const _SetsBoard &) { EXPECT_EQ(b.tableLit, 1); }},
        {"TABLE_LIT 0 after CR CR LF", "TABLE_LIT: 0\r\r\n",
         [](const _SetsBoard &b, const _SetsBoard &) { EXPECT_EQ(b.tableLit, 0); }},
        {"TABLE_LIT keeps the low byte", "TABLE_LIT: 257\n",
         [](const _SetsBoard &b, const _SetsBoard &) { EXPECT_EQ(b.tableLit, 1); }},
        {"the second colours", "TABLE_COL_2: 0.1 0.2 0.3\nBG_COL_2: 0.4 0.5 0.6\n",
         [](const _SetsBoard &b, const _SetsBoard &)
         {
             EXPECT_FLOAT_EQ(b.tableColour2[2], 0.3f);
             EXPECT_FLOAT_EQ(b.bgColour2[0], 0.4f);
         }},
        {"colours are limited to 0 to 1 as they are read, what is no number to 0",
         "TABLE_COL_1: 0 0 66666666\nTABLE_COL_2: -3 inf nan\nBG_COL_1: -inf 1e39 0.25\nBG_COL_2: -nan 1 0\n",
         [](const _SetsBoard &b, const _SetsBoard &)
         {
             // The rows follow the order of the lines in the text, and the pointers in got must
             // keep that order. 1e39 is beyond the range of a float and ends at 1 like inf, while
             // both signs of nan end at 0.
             const float want[4][3] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 0.25f}, {0, 1, 0}};
             const float *got[4] = {b.tableColour1, b.tableColour2, b.bgColour1, b.bgColour2};
             for (int c = 0; c < 4; c++)
                 for (int k = 0; k < 3; k++)
                     EXPECT_EQ(got[c][k], want[c][k]) << "colour " << c << " channel " << k;
         }},
        {"a later line wins, unknown lines are ignored", "hello\nTABLE_SHAPE: 3\nTABLE_SHAPE: 7\nTILING: 1 1\n",
         [](const _SetsBoard &b, const _SetsBoard &t)
         {
             // Shape is set to 3 and then to 7, and 7 stays. "TILING: 1 1" is only the tail of a
             // real key and must not be taken for TABLE_TILING.
             EXPECT_EQ(b.tableShape, 7);
             EXPECT_EQ(b.tableTiling[0], t.tableTiling[0]);
         }},
        {"a value that does not parse keeps the field", "TABLE_TILING: 2\nBG_TILING: x 1\nTABLE_SHAPE: 4",
         [](const _SetsBoard &b, const _SetsBoard &t)
         {
             // The line gives one number where two are needed, so even the 2 that does parse is
             // not stored: a pair is taken whole or not at all.
             EXPECT_EQ(b.tableTiling[0], t.tableTiling[0]);
             EXPECT_EQ(b.bgTiling[1], t.bgTiling[1]);
             EXPECT_EQ(b.tableShape, 4) << "a last line without a line end";
         }},
        {"texts lose their line end in every form", "BG_STD_TEX: Wood\r\nTABLE_STD_TEX: Paper\r\r\n",
         [](const _SetsBoard &b, const _SetsBoard &)
         {
             EXPECT_STREQ(b.bgStdTex, "Wood");
             EXPECT_STREQ(b.tableStdTex, "Paper");
         }},
        {"a key with nothing after it gives an empty text", "TABLE_STD_TEX:\nBG_FILENAME\n",
         [](const _SetsBoard &b, const _SetsBoard &)
         {
             // The two lines differ in the colon: TABLE_STD_TEX has one, BG_FILENAME does not, and
             // both clear the text instead of keeping the template's.
             EXPECT_STREQ(b.tableStdTex, "");
             EXPECT_STREQ(b.bgFilename, "");
         }},
        {"texts longer than their fields are cut",
         "TABLE_STD_TEX: " + std::string(300, 'n') + "\nBG_FILENAME: " + std::string(700, 'f') + "\n",
         [](const _SetsBoard &b, const _SetsBoard &)
         {
             // The limits of 63 and 511 characters leave one byte for the terminating zero, so an
             // overlong line can neither overrun the field nor leave it unterminated.
             EXPECT_EQ(strlen(b.tableStdTex), 63u);
             EXPECT_EQ(strlen(b.bgFilename), 511u);
         }},
    };
    _SetsBoard templ;
    Sets::CopyNewBoardTemplate(&templ);
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case reuses the same file and the same Sets. A load that did not begin from the
        // template again would carry values over, such as shape 7 from one case into the next.
        WriteFile(PrefBoards() + "/Lenient.brd", c.text);
        Select("Lenient");
        ASSERT_TRUE(m_sets->LoadSelectedBoard());
        c.check(*m_sets->GetCurrentBoard(), templ);
    }
}

TEST_F(SetsFileTest, BoardNamesThatAreNotPlainFileNamesAreRefused)
{
    // A board name becomes part of a path, so separators and ".." could lead out of the board
    // folder. Control characters, a leading dot or blank, and an overlong name are refused as
    // well. "x..y" shows that two dots are refused anywhere in the name.
    const std::string refused[] = {"",         "a/b",         "a\\b",        "..",          "x..y", ".hidden",
                                   " lead",    "tab\there",   "line\nbreak", "bell\x7f",    "../../escape",
                                   std::string(64, 'n')};
    _SetsBoard board;
    Sets::CopyNewBoardTemplate(&board);
    for (auto &name : refused)
    {
        SCOPED_TRACE(name);
        LogCapture log;
        // CreateBoardFile has three results: 0 for a refused name, 1 for a file created, and 255
        // for a name already taken, as the accepted names below show.
        EXPECT_EQ(m_sets->CreateBoardFile(name.c_str()), 0);
        EXPECT_FALSE(m_sets->SaveBoardFile(name.c_str(), &board));
        if (!name.empty())
        {
            EXPECT_TRUE(LogHas("Invalid name <"));
        }
    }
    // The search covers the whole home folder, since "../../escape" would have landed outside the
    // board folder. It has to run before the accepted names below create their files.
    size_t files = 0;
    for (auto &e : fs::recursive_directory_iterator(m_home.Path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 0u) << "nothing was written anywhere";

    const std::string accepted[] = {"Good Name", "Tom's (2)", "n.brd", std::string(63, 'k')};
    for (auto &name : accepted)
        EXPECT_EQ(m_sets->CreateBoardFile(name.c_str()), 1) << name;
    EXPECT_EQ(m_sets->CreateBoardFile("Good Name"), 255) << "exists already";
    EXPECT_EQ(m_sets->UpdateSetsListDesktop(), 13);
}

TEST_F(SetsFileTest, AnEditedBoardIsSavedIntoTheFolderItCameFrom)
{
    const std::string docs = DocsBoards();
    WriteFile(docs + "/Shared.brd", "TABLE_SHAPE: 2\n");
    Select("Shared");
    ASSERT_TRUE(m_sets->LoadSelectedBoard());
    m_sets->GetCurrentBoard()->tableShape = 6;
    ASSERT_TRUE(m_sets->SaveSelectedBoard());
    EXPECT_NE(ReadFile(docs + "/Shared.brd").find("TABLE_SHAPE: 6\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_home.Path() + "/data/Quillfen/Corvella/Boards/Shared.brd")) << "no second copy";
    // 9 built-ins and the one shared board. A copy written to the preference folder would be
    // listed under the same name and make it 11.
    EXPECT_EQ(m_sets->UpdateSetsListDesktop(), 10);

    // Built-ins are never written.
    m_host.options.selectedBoard = 3;
    EXPECT_FALSE(m_sets->SaveSelectedBoard());
}

TEST_F(SetsFileTest, ABoardThatWasNotReadIsNotOverwritten)
{
    const std::string pref = PrefBoards();
    WriteFile(pref + "/Gone.brd", "TABLE_SHAPE: 2\n");
    Select("Gone");
    // The file goes after the board was selected, so the list still has its entry and the load
    // fails only when it opens the file.
    fs::remove(pref + "/Gone.brd");
    LogCapture log;
    EXPECT_FALSE(m_sets->LoadSelectedBoard());
    EXPECT_TRUE(LogHas("Could not open file <"));
    // The editor shows the template under the board's name, but cannot write it.
    EXPECT_EQ(m_sets->GetCurrentBoard()->tableShape, 0);
    // Without this refusal, a board that could not be read for a moment would be replaced by the
    // template.
    EXPECT_FALSE(m_sets->SaveSelectedBoard());
    EXPECT_TRUE(LogHas("was not read"));
    EXPECT_FALSE(fs::exists(pref + "/Gone.brd"));

    // A selection changed without loading the board does not take the loaded board's look.
    WriteFile(pref + "/First.brd", "TABLE_SHAPE: 3\n");
    WriteFile(pref + "/Second.brd", "TABLE_SHAPE: 8\n");
    Select("First");
    ASSERT_TRUE(m_sets->LoadSelectedBoard());
    // Only the index changes here; the current board still holds First with shape 3. Saving now
    // would write that 3 over the 8 in Second.brd.
    m_host.options.selectedBoard = (signed char)m_sets->FindBoardByName("Second");
    EXPECT_FALSE(m_sets->SaveSelectedBoard());
    EXPECT_EQ(ReadFile(pref + "/Second.brd"), "TABLE_SHAPE: 8\n");

    // Root may read a file whatever its mode bits say, so the load would succeed and the case
    // could not be tested.
    if (geteuid() != 0)
    {
        WriteFile(pref + "/Locked.brd", "TABLE_SHAPE: 2\n");
        Select("Locked");
        chmod((pref + "/Locked.brd").c_str(), 0);
        EXPECT_FALSE(m_sets->LoadSelectedBoard());
        EXPECT_FALSE(m_sets->SaveSelectedBoard());
        // The mode has to be restored first, or the test itself could not read the file to see
        // that it is unchanged.
        chmod((pref + "/Locked.brd").c_str(), 0644);
        EXPECT_EQ(ReadFile(pref + "/Locked.brd"), "TABLE_SHAPE: 2\n");
    }
}

TEST_F(SetsFileTest, AFailedWriteIsReportedAndKeepsNoHalfFile)
{
    const std::string pref = PrefBoards();
    WriteFile(pref + "/Blocked.brd", "TABLE_SHAPE: 2\n");
    Select("Blocked");
    ASSERT_TRUE(m_sets->LoadSelectedBoard());
    // The board's file turns into a folder: it can no longer be replaced.
    fs::remove(pref + "/Blocked.brd");
    fs::create_directories(pref + "/Blocked.brd");
    LogCapture log;
    // The board was loaded before its file was replaced, so this failure comes from the write
    // itself and not from the check for boards that were not read.
    EXPECT_FALSE(m_sets->SaveSelectedBoard());
    EXPECT_TRUE(LogHas("Could not write board <"));
    _SetsBoard board;
    Sets::CopyNewBoardTemplate(&board);
    // Saving by name, without a selection, must fail in the same way. The loop below then covers
    // what either attempt may have left behind.
    EXPECT_FALSE(m_sets->SaveBoardFile("Blocked", &board));
    for (auto &e : fs::directory_iterator(pref))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SetsFileTest, DeletingRemovesTheFileFromItsOwnFolderAndRebuildsTheList)
{
    const std::string pref = PrefBoards(), docs = DocsBoards();
    WriteFile(docs + "/Twice.brd", "");
    WriteFile(pref + "/Twice.brd", "");
    // The list must hold both copies before index 10 is set: 9 is the documents copy and 10 the
    // preference copy.
    m_sets->UpdateSetsListDesktop();
    m_host.options.selectedBoard = 10; // the preference folder's copy
    // The result is the index that was selected at the call, 10 here and 4 for the built-in below.
    // The selection itself moves to 9, the last board left.
    EXPECT_EQ(m_sets->DeleteSelectedBoard(), 10);
    EXPECT_TRUE(fs::exists(docs + "/Twice.brd"));
    EXPECT_FALSE(fs::exists(pref + "/Twice.brd"));
    EXPECT_EQ(m_host.options.selectedBoard, 9);

    m_host.options.selectedBoard = 4;
    EXPECT_EQ(m_sets->DeleteSelectedBoard(), 4) << "built-ins stay";
    EXPECT_EQ(m_sets->GetNumBoards(), 10);
}

TEST_F(SetsFileTest, WithoutAPlayerNothingIsSelectedOrWritten)
{
    // The host has no player and so no options to hold a selection. The list can still be built,
    // while loading, saving and deleting must give up.
    m_host.has_player = false;
    LogCapture log;
    EXPECT_EQ(m_sets->UpdateSetsListDesktop(), 9);
    EXPECT_FALSE(m_sets->LoadSelectedBoard());
    EXPECT_FALSE(m_sets->SaveSelectedBoard());
    EXPECT_EQ(m_sets->DeleteSelectedBoard(), 0);
}

// --- Standard textures ---

using SetsTextureNameTest = SetsHomeFixture;

TEST_F(SetsTextureNameTest, NamesGiveTheirFilesWoodIsWood1AndUnknownIsPlain)
{
    struct Case
    {
        const char *name;
        int index;
        const char *path;
    };
    // "Wood" is a second name for "Wood 1" and gives the same index and file.
    const Case cases[] = {
        {"None", 0, "Data\\Boards\\Plain.jpg"},
        {"Metal 4", 9, "Data\\Boards\\Metal4.jpg"},
        {"Wood 1", 16, "Data\\Boards\\Wood1.jpg"},
        {"Wood", 16, "Data\\Boards\\Wood1.jpg"},
        {"Green Felt", 25, "Data\\Boards\\GreenFelt.jpg"},
        {"Wood & Velvet 2", 27, "Data\\Boards\\VelvetWoodBorder2.jpg"},
        {"Wood Table", 30, "Data\\Boards\\WoodTable.jpg"},
    };
    for (auto &c : cases)
    {
        LogCapture log;
        EXPECT_EQ(m_sets->GetStandardTextureNumDesktop(c.name), c.index) << c.name;
        EXPECT_STREQ(m_sets->GetStandardTextureFilename(c.name), c.path);
        EXPECT_EQ(DebugGetNumMessages(), 0) << c.name;
    }
    // Names must match exactly: a small first letter or a blank at the end is enough to miss. The
    // result is then index 0, the same as for "None", so only the log message tells an unknown
    // name from a chosen plain one.
    for (const char *unknown : {"wood 1", "Marble", "", "Wood "})
    {
        LogCapture log;
        EXPECT_EQ(m_sets->GetStandardTextureNumDesktop(unknown), 0);
        EXPECT_TRUE(LogHas((std::string("Unknown name <") + unknown + ">").c_str())) << unknown;
        EXPECT_STREQ(m_sets->GetStandardTextureFilename(unknown), "Data\\Boards\\Plain.jpg");
    }
    EXPECT_EQ(m_sets->GetStandardTextureNumDesktop(nullptr), 0);
    // Each display name must lead back to its own index. Two entries with the same name would fail
    // here, as the search can give only one index for both.
    for (int i = 0; i < Sets::NUM_STANDARD_TEXTURES; i++)
        EXPECT_EQ(m_sets->GetStandardTextureNumDesktop(Sets::GetStandardTextureDisplayName(i)), i);
}
