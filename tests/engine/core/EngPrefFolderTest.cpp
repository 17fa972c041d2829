/*
 * Checks where the preference folder functions place their folders, when they create them and what
 * they return when a name or a directory cannot be used. The fixture points the environment at a
 * temporary folder, and expected paths are built from m_data, m_home and m_main. Returned paths
 * join the added parts with backslashes, while checks on disk turn these into slashes. A refused
 * name or a failed creation gives the parent folder, or "." when there is no main folder. Log
 * checks see what has gathered since DebugClearLogs, so the loops clear the log in every round.
 */
#include "engine/core/EngPrefFolder.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{
std::string Native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A missing path and a plain file both give false, so the tests can also use this to show that no
// folder was made.
bool IsDirectory(const std::string &path)
{
    struct stat st;
    return stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Every test runs with its own application data, home and configuration folders.
class PrefFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the home side is made on disk here. The data folder is left missing, so
        // PrefFolderSetup has to create the levels above m_main as well.
        m_data = m_dir + "/data";
        m_home = m_dir + "/home";
        mkdir(m_home.c_str(), 0700);
        mkdir((m_home + "/Documents").c_str(), 0700);
        mkdir((m_home + "/Desktop").c_str(), 0700);
        Save("XDG_DATA_HOME", m_data);
        Save("HOME", m_home);
        Save("XDG_CONFIG_HOME", m_dir + "/config");
        DebugSetLogFilename((m_dir + "/test.log").c_str(), true);
        DebugClearLogs(0);
        m_main = m_data + "\\Quillfen\\Corvella";
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the log file name no longer points
        // into the temporary folder when m_folder goes.
        DebugClearLogs(0);
        DebugSetLogFilename(nullptr, false);
    }
    // Set until the end of the test.
    void Save(const char *name, const std::string &value)
    {
        m_env.push_back(std::make_unique<ScopedEnv>(name, value.c_str()));
    }
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
    TempFolder m_folder{"preffolder"};
    // Must stay below m_folder: members are initialized in the order of their declaration, and
    // this one reads the path of m_folder.
    std::string m_dir = m_folder.Path();
    std::string m_data;
    std::string m_home;
    std::string m_main;
};
} // namespace

TEST_F(PrefFolderTest, WithoutAProductNameTheWorkingDirectoryIsUsed)
{
    EXPECT_STREQ(PrefFolderSetup("", false, nullptr), ".");
    EXPECT_TRUE(LogHas("Invalid folder name"));
    EXPECT_TRUE(LogHas("Folder name is empty"));
    // A name of 128 characters is refused like the empty one. The last check shows that not even
    // the Quillfen level was made for either name.
    EXPECT_STREQ(PrefFolderSetup(std::string(128, 'p').c_str(), false, nullptr), ".");
    EXPECT_STREQ(PrefFolderGetMainFolder(), ".");
    EXPECT_FALSE(IsDirectory(m_data + "/Quillfen"));
}

TEST_F(PrefFolderTest, MainFolderIsCreatedInTheApplicationData)
{
    EXPECT_EQ(PrefFolderSetup("Corvella", false, nullptr), m_main);
    EXPECT_TRUE(IsDirectory(m_main));
    EXPECT_EQ(PrefFolderGetMainFolderWithFileAppended("Resolution.dat"), m_main + "\\Resolution.dat");
    EXPECT_EQ(LogAll(), "");
}

TEST_F(PrefFolderTest, SetupNamesTheLogFile)
{
    PrefFolderSetup("Corvella", true, nullptr);
    EXPECT_EQ(Native(DebugGetLogFilename()), Native(m_main + "\\LogFile.txt"));
    PrefFolderSetLogFile("Other.txt");
    EXPECT_EQ(Native(DebugGetLogFilename()), Native(m_main + "\\Other.txt"));
}

TEST_F(PrefFolderTest, UnusableApplicationDataFallsBackToTheWorkingDirectory)
{
    // A plain file in the middle of a path makes creating a directory below it fail, even for a
    // user whom permissions would not stop.
    std::ofstream(m_dir + "/file") << "x";
    setenv("XDG_DATA_HOME", (m_dir + "/file/data").c_str(), 1);
    EXPECT_STREQ(PrefFolderSetup("Corvella", false, nullptr), ".");
    EXPECT_TRUE(LogHas("Could not create/get directory"));
    EXPECT_STREQ(PrefFolderGetQuillfenCommonFolder(), ".");
}

TEST_F(PrefFolderTest, FileNamesAppendedToTheMainFolder)
{
    PrefFolderSetup("Corvella", false, nullptr);
    struct Case
    {
        const char *name;
        std::string file;
        std::string expected;
        // Null skips the log check for that case; it does not demand an empty log.
        const char *message;
    };
    const Case cases[] = {
        {"ordinary", "Stats.dat", m_main + "\\Stats.dat", nullptr},
        {"127 characters", std::string(127, 'f'), m_main + "\\" + std::string(127, 'f'), nullptr},
        {"200 characters", std::string(200, 'f'), m_main + "\\Temp.dat", "Filename too long"},
        {"empty", "", m_main, "No file specified"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        DebugClearLogs(0);
        EXPECT_EQ(PrefFolderGetMainFolderWithFileAppended(c.file.c_str()), c.expected);
        if (c.message)
        {
            EXPECT_TRUE(LogHas(c.message)) << LogAll();
        }
    }
    // Null stands outside the table because a std::string cannot be built from it. The answer is
    // the folder itself, as for the empty name.
    EXPECT_EQ(PrefFolderGetMainFolderWithFileAppended(nullptr), m_main);
}

TEST_F(PrefFolderTest, SubFoldersAreCreatedOnRequest)
{
    PrefFolderSetup("Corvella", false, nullptr);
    // Without the create flag the path is built but nothing is made on disk. It has to be compared
    // before the next call, which reuses the buffer.
    const char *users = PrefFolderGetSubFolder("Users", false);
    EXPECT_EQ(users, m_main + "\\Users");
    EXPECT_FALSE(IsDirectory(m_main + "\\Users"));
    const char *scores = PrefFolderGetSubFolder("Scores", true);
    EXPECT_TRUE(IsDirectory(m_main + "\\Scores"));
    // Both answers live in one buffer: the second call overwrote the first.
    EXPECT_EQ(users, scores);
    EXPECT_EQ(std::string(users), m_main + "\\Scores");
    EXPECT_EQ(PrefFolderGetSubFolder("Scores", true), m_main + "\\Scores") << "an existing folder is kept";
    EXPECT_EQ(LogAll(), "");
}

TEST_F(PrefFolderTest, HostileOrBadSubFolderNamesGiveTheParentFolder)
{
    PrefFolderSetup("Corvella", false, nullptr);
    const std::string names[] = {
        "..",   "../escape", "..\\escape",          "a/b", "a\\b", "/abs", ".hidden", ".",
        "a..b", "",          std::string(130, 'n'),
    };
    for (const std::string &name : names)
    {
        SCOPED_TRACE(name);
        DebugClearLogs(0);
        EXPECT_EQ(PrefFolderGetSubFolder(name.c_str(), true), m_main);
        EXPECT_TRUE(LogHas("Invalid sub folder name"));
        EXPECT_EQ(PrefFolderGetQuillfenCommonSubFolder(name.c_str(), true), m_data + "\\Quillfen\\Common");
        EXPECT_EQ(PrefFolderGetMyDocsSubFolder(name.c_str(), true), m_home + "/Documents");
        EXPECT_EQ(PrefFolderGetDesktopSubFolder(name.c_str(), true), m_home + "/Desktop");
        // Decks is a valid name and only the second name is refused, so the answer stops at Decks
        // and does not fall back to Documents.
        EXPECT_EQ(PrefFolderGetMyDocsSubSubFolder("Decks", name.c_str(), true), m_home + "/Documents\\Decks");
        EXPECT_TRUE(LogHas("Invalid sub sub folder name"));
    }
    EXPECT_EQ(PrefFolderGetSubFolder(nullptr, true), m_main);
    // These are places where an accepted "../escape" could land: one level up from Corvella or
    // Common is Quillfen, and one level up from Documents or Desktop is the home folder.
    EXPECT_FALSE(IsDirectory(m_data + "/Quillfen/escape"));
    EXPECT_FALSE(IsDirectory(m_data + "/escape"));
    EXPECT_FALSE(IsDirectory(m_home + "/escape"));
}

TEST_F(PrefFolderTest, FailedCreationGivesTheParentFolder)
{
    PrefFolderSetup("Corvella", false, nullptr);
    // The file occupies the name, so the directory cannot be created and the answer has to be the
    // main folder.
    std::ofstream(Native(m_main + "\\Blocked")) << "a file where the folder should be";
    EXPECT_EQ(PrefFolderGetSubFolder("Blocked", true), m_main);
    EXPECT_TRUE(LogHas("Could not create directory <" + m_main + "\\Blocked>")) << LogAll();

    // Here the first of two levels fails. The second must then not be tried, or Mine would end up
    // directly in Documents.
    std::ofstream(m_home + "/Documents/Decks") << "x";
    DebugClearLogs(0);
    EXPECT_EQ(PrefFolderGetMyDocsSubSubFolder("Decks", "Mine", true), m_home + "/Documents");
    EXPECT_TRUE(LogHas("Could not create directory <"));
    EXPECT_FALSE(IsDirectory(m_home + "/Documents/Mine")) << "nothing is made in the documents folder itself";
    // A refused first name ends the same way as a failed creation: Documents is returned and the
    // valid second name is not used.
    EXPECT_EQ(PrefFolderGetMyDocsSubSubFolder("..", "Mine", true), m_home + "/Documents");
    EXPECT_FALSE(IsDirectory(m_home + "/Documents/Mine"));
}

TEST_F(PrefFolderTest, SharedDocumentsAndDesktopFolders)
{
    // PrefFolderSetup is not called in this test, so the shared folder must be found and created
    // without a product name.
    EXPECT_EQ(PrefFolderGetQuillfenCommonFolder(), m_data + "\\Quillfen\\Common");
    EXPECT_TRUE(IsDirectory(m_data + "/Quillfen/Common"));
    EXPECT_EQ(PrefFolderGetQuillfenCommonSubFolder("Flags", true), m_data + "\\Quillfen\\Common\\Flags");
    EXPECT_TRUE(IsDirectory(m_data + "/Quillfen/Common/Flags"));

    // The mixed separators are expected: the slashes come from the home path, and the backslash is
    // what the function puts before the added name.
    EXPECT_EQ(PrefFolderGetMyDocsSubFolder("Decks", true), m_home + "/Documents\\Decks");
    const char *sub_sub = PrefFolderGetMyDocsSubSubFolder("Decks", "Mine", true);
    EXPECT_EQ(sub_sub, m_home + "/Documents\\Decks\\Mine");
    EXPECT_TRUE(IsDirectory(m_home + "/Documents/Decks/Mine"));
    // The second buffer keeps its path while the other functions are called.
    PrefFolderGetSubFolder("Users", false);
    EXPECT_EQ(sub_sub, m_home + "/Documents\\Decks\\Mine");

    EXPECT_EQ(PrefFolderGetDesktopFolder(), m_home + "/Desktop");
    EXPECT_EQ(PrefFolderGetDesktopSubFolder("Sheets", true), m_home + "/Desktop\\Sheets");
    EXPECT_TRUE(IsDirectory(m_home + "/Desktop/Sheets"));
}

TEST(PrefFolderNames, SafeFolderNames)
{
    struct Case
    {
        const char *name;
        bool safe;
    };
    // A dot is accepted inside or at the end of a name, as in "v1.2" and "a.", but not at the
    // start or doubled. Either kind of slash, an empty name and null are refused.
    const Case cases[] = {
        {"Users", true}, {"My Decks", true}, {"v1.2", true},  {"a.", true}, {"..", false},    {"a..b", false},
        {".git", false}, {"a/b", false},     {"a\\b", false}, {"", false},  {nullptr, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(PrefFolderIsSafeFolderName(c.name) != 0, c.safe);
    }
}
