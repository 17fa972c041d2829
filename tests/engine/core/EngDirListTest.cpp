/*
 * Tests the directory lister on a temporary folder with known entries. A listing goes through
 * OpenDir, PrepareToGetFilenamesInDir and repeated GetNextFilenameInDir calls until an empty
 * string comes back; cleanup is needed before the same object can list again. An optional filter
 * decides which names are returned. Calls made out of this order must fail with a message, which
 * the misuse test looks for in the log.
 */
#include "engine/core/EngDirList.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
class DirListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebugSetLogFilename((m_dir + ".log").c_str(), true);
        DebugClearLogs(0);
        // The mixed case in names and endings matters: "notes.TXT" must be listed, yet fail the
        // case-sensitive ".txt" filter.
        for (const char *name : {"b.txt", "A.txt", "notes.TXT", "c.dat", "zeta.txt"})
            std::ofstream(m_dir + "/" + name) << "x";
        // A folder with a file's ending shows that directories are listed and filtered by name
        // like files; it also serves as the empty directory.
        mkdir((m_dir + "/sub.txt").c_str(), 0700);
    }
    void TearDown() override
    {
        DebugClearLogs(0);
        DebugSetLogFilename(nullptr, false);
        std::remove((m_dir + ".log").c_str()); // the log lies next to the listed folder
    }
    // Collects names up to the empty string that marks the end. It leaves the listing in progress,
    // so a second run on the same object needs CleanupAfterGettingFilenamesInDir first.
    static std::vector<std::string> List(DirList &list)
    {
        std::vector<std::string> names;
        EXPECT_TRUE(list.PrepareToGetFilenamesInDir());
        for (const char *name = list.GetNextFilenameInDir(); *name; name = list.GetNextFilenameInDir())
            names.push_back(name);
        return names;
    }
    TempFolder m_folder{"dirlist"};
    std::string m_dir = m_folder.Path();
};

// Handed to OpenDir as the user pointer; it must outlive the listing, because the filter writes to
// it for each name.
struct FilterLog
{
    std::vector<int> indexes;
    std::vector<std::string> dirs;
};

// Records the call before judging the name, so rejected entries appear in the log too. The length
// test keeps the subtraction from underflowing and turns down a bare ".txt".
char AcceptTxt(int index, const char *name, const char *dir_path, void *user)
{
    auto *log = static_cast<FilterLog *>(user);
    log->indexes.push_back(index);
    log->dirs.push_back(dir_path);
    size_t length = strlen(name);
    return length > 4 && strcmp(name + length - 4, ".txt") == 0;
}
} // namespace

TEST_F(DirListTest, ListsEveryEntryButTheDotsInNameOrder)
{
    DirList list;
    ASSERT_TRUE(list.OpenDir(m_dir.c_str(), nullptr, nullptr));
    EXPECT_EQ(List(list),
              (std::vector<std::string>{"A.txt", "b.txt", "c.dat", "notes.TXT", "sub.txt", "zeta.txt"}));
    // Asking again after the end must neither restart the listing nor fail.
    EXPECT_STREQ(list.GetNextFilenameInDir(), "") << "the end stays the end";
}

TEST_F(DirListTest, ParentEntryOnlyWhenAsked)
{
    DirList list;
    list.SetListParentDirectory(true);
    ASSERT_TRUE(list.OpenDir(m_dir.c_str(), nullptr, nullptr));
    std::vector<std::string> names = List(list);
    ASSERT_FALSE(names.empty());
    // The parent entry takes part in the sorting and comes first here, while "." stays out even
    // with the option on.
    EXPECT_EQ(names[0], "..");
    EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
}

TEST_F(DirListTest, FilterSeesTheCountOfAcceptedNames)
{
    FilterLog log;
    DirList list;
    ASSERT_TRUE(list.OpenDir(m_dir.c_str(), AcceptTxt, &log));
    EXPECT_EQ(List(list), (std::vector<std::string>{"A.txt", "b.txt", "sub.txt", "zeta.txt"}));
    // A.txt, b.txt, c.dat (dropped), notes.TXT (dropped), sub.txt, zeta.txt
    EXPECT_EQ(log.indexes, (std::vector<int>{0, 1, 2, 2, 2, 3}));
    EXPECT_EQ(log.dirs.front(), m_dir);

    // A second listing starts counting again.
    log.indexes.clear();
    // Without this, the second Prepare would be refused because a listing is still in progress.
    list.CleanupAfterGettingFilenamesInDir();
    EXPECT_EQ(List(list).size(), 4u);
    EXPECT_EQ(log.indexes.front(), 0);
}

TEST_F(DirListTest, EmptyDirectoryListsNothing)
{
    // The subfolder made by SetUp has nothing in it apart from the dot entries, so the very first
    // name is already the end mark.
    std::string empty = m_dir + "/sub.txt";
    DirList list;
    ASSERT_TRUE(list.OpenDir(empty.c_str(), nullptr, nullptr));
    EXPECT_TRUE(List(list).empty());
}

TEST_F(DirListTest, FilenameWithPathJoinsWithABackslash)
{
    struct Case
    {
        std::string dir;
        const char *name;
        std::string expected;
    };
    // The path and name are joined as text without looking at the folder again. A path ending in a
    // backslash gets a second one, but the root, a lone backslash, does not: "\" and "tmp" give
    // "\tmp".
    const Case cases[] = {
        {m_dir, "b.txt", m_dir + "\\b.txt"},
        // A path that already ends in a separator still gets one.
        {m_dir + "\\", "b.txt", m_dir + "\\\\b.txt"},
        {"\\", "tmp", "\\tmp"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.dir);
        DirList list;
        ASSERT_TRUE(list.OpenDir(c.dir.c_str(), nullptr, nullptr));
        EXPECT_EQ(list.GetFilenameWithPath(c.name), c.expected);
    }
}

TEST_F(DirListTest, RootPathListsTheRoot)
{
    DirList list;
    // A lone backslash must be understood as the root of the file system, where "tmp" is expected.
    ASSERT_TRUE(list.OpenDir("\\", nullptr, nullptr));
    std::vector<std::string> names = List(list);
    EXPECT_NE(std::find(names.begin(), names.end(), "tmp"), names.end());
}

TEST_F(DirListTest, MisuseIsReported)
{
    struct Case
    {
        const char *name;
        // A plain function pointer, so the lambdas below cannot capture anything and receive the
        // list and the folder as arguments.
        void (*run)(DirList &list, const std::string &dir);
        const char *message;
    };
    const Case cases[] = {
        {"empty path", [](DirList &l, const std::string &) { EXPECT_FALSE(l.OpenDir("", nullptr, nullptr)); },
         "Invalid Path Passed In"},
        {"missing directory",
         [](DirList &l, const std::string &d)
         { EXPECT_FALSE(l.OpenDir((d + "/none").c_str(), nullptr, nullptr)); },
         "Directory does not exist ["},
        {"a file is no directory",
         [](DirList &l, const std::string &d)
         { EXPECT_FALSE(l.OpenDir((d + "/b.txt").c_str(), nullptr, nullptr)); },
         "Directory does not exist ["},
        {"prepare before open",
         [](DirList &l, const std::string &) { EXPECT_FALSE(l.PrepareToGetFilenamesInDir()); },
         "Directory not opened - call DirList::OpenDir() first."},
        {"prepare twice",
         [](DirList &l, const std::string &d)
         {
             // A failing ASSERT leaves only this lambda; the loop below would still go on to its
             // message check.
             ASSERT_TRUE(l.OpenDir(d.c_str(), nullptr, nullptr));
             ASSERT_TRUE(l.PrepareToGetFilenamesInDir());
             EXPECT_FALSE(l.PrepareToGetFilenamesInDir());
         },
         "Error - get filenames in progress"},
        {"next before prepare",
         [](DirList &l, const std::string &d)
         {
             ASSERT_TRUE(l.OpenDir(d.c_str(), nullptr, nullptr));
             // An empty string is also the normal end of a listing, so only the logged message
             // tells this misuse apart.
             EXPECT_STREQ(l.GetNextFilenameInDir(), "");
         },
         "Call DirList::PrepareToGetFilenamesInDir() first."},
        {"cleanup while not listing",
         [](DirList &l, const std::string &d)
         {
             ASSERT_TRUE(l.OpenDir(d.c_str(), nullptr, nullptr));
             l.CleanupAfterGettingFilenamesInDir();
         },
         "Not getting files in dir"},
        {"path when closed",
         [](DirList &l, const std::string &) { EXPECT_STREQ(l.GetFilenameWithPath("x"), ""); }, "Not setup."},
        {"path of no name",
         [](DirList &l, const std::string &d)
         {
             ASSERT_TRUE(l.OpenDir(d.c_str(), nullptr, nullptr));
             EXPECT_STREQ(l.GetFilenameWithPath(""), "");
         },
         "No filename"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // A cleared log and a new list for each row make sure that the message comes from this
        // row's misuse alone.
        DebugClearLogs(0);
        DirList list;
        c.run(list, m_dir);
        EXPECT_NE(LogAll().find(c.message), std::string::npos) << LogAll();
    }
}

TEST_F(DirListTest, CloseForgetsTheDirectory)
{
    DirList list;
    ASSERT_TRUE(list.OpenDir(m_dir.c_str(), nullptr, nullptr));
    ASSERT_TRUE(list.PrepareToGetFilenamesInDir());
    EXPECT_STRNE(list.GetNextFilenameInDir(), "");
    // Closes in the middle of a listing, without cleanup: the state returns to 0, the path is
    // emptied, and listing again requires a new OpenDir.
    list.CloseDir();
    EXPECT_EQ(list.GetState(), 0);
    EXPECT_STREQ(list.GetPath(), "");
    EXPECT_FALSE(list.PrepareToGetFilenamesInDir());
}
