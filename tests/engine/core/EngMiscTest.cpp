/*
 * Tests message boxes, pointer speed, user name, folder lookup, drives, desktop area and web
 * address checks, mostly by comparing a call's result and the last log line with fixed text. The
 * popup tests swap the native message box for a recorder that appends to one shared list, which
 * the fixture empties before each test. The folder tests work below a temporary directory and
 * point the XDG and HOME variables at it, so results don't depend on the user's own folders. Log
 * checks rely on the log being cleared first, since it outlives a single test.
 */
#include "engine/core/EngMisc.h"

#include "engine/core/EngDebug.h"
#include "platform/nativeui/NativeUIMessageBox.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"
#include "tests/support/LogCapture.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Holds copies of the strings rather than the pointers, so a test can still compare them after the
// code that showed the box has returned and its buffers are gone.
struct ShownBox
{
    std::string text, caption;
    unsigned type;
};
// Global because the handler is a plain function that gets no pointer to the test. Whatever a test
// leaves here is removed by the fixture's SetUp before the next popup test.
std::vector<ShownBox> shown_boxes;

// Answers OK at once, so a test never waits for a click. Tests that need another answer install
// their own handler.
int RecordBox(const char *text, const char *caption, unsigned type)
{
    shown_boxes.push_back({text, caption, type});
    return NUI_ID_OK;
}

// Boxes are recorded instead of shown.
class EngMiscPopup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shown_boxes.clear();
        NativeUISetMessageBoxHandler(RecordBox);
        DebugClearLogs(0);
    }
    // The handler belongs to the process, not to the fixture, so it is taken out again to keep
    // later tests from adding to the list.
    void TearDown() override { NativeUISetMessageBoxHandler(nullptr); }
};

// Keeps an environment variable for the test and restores it afterwards.

class EngMiscFolders : public ::testing::Test
{
protected:
    void SetUp() override { DebugClearLogs(0); }
    // Must stay declared before m_dir: members are initialized in the order of declaration, and
    // m_dir reads the path of this folder.
    TempFolder m_folder{"engmisc"};
    std::string m_dir = m_folder.Path();
};

// A missing path and a regular file both give false, so a test can use it to show that a folder
// has not been created yet. Links are followed, as stat() does.
bool IsDirectory(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

// --- Popups ---

TEST_F(EngMiscPopup, ShowsWithTheIconOfItsKind)
{
    struct Case
    {
        _EngMiscPopupType kind;
        unsigned type;
    };
    // The value 7 stands for a kind without a case of its own: the box still appears, with the OK
    // button and no icon.
    const Case cases[] = {
        {ENG_MISC_POPUP_ERROR, NUI_MB_OK | NUI_MB_ICONERROR},
        {ENG_MISC_POPUP_WARNING, NUI_MB_OK | NUI_MB_ICONWARNING},
        {static_cast<_EngMiscPopupType>(7), NUI_MB_OK},
    };
    for (const Case &c : cases)
    {
        // Emptied for each row, so the size check below counts the box of this row alone.
        shown_boxes.clear();
        EngMiscShowPopupMessage(c.kind, "Title", "Text");
        ASSERT_EQ(shown_boxes.size(), 1u);
        EXPECT_EQ(shown_boxes[0].caption, "Title");
        EXPECT_EQ(shown_boxes[0].text, "Text");
        EXPECT_EQ(shown_boxes[0].type, c.type);
        EXPECT_FALSE(EngMiscIsPopupMessageSet());
    }
}

TEST_F(EngMiscPopup, AStoredPopupIsShownLaterAsAPlainBox)
{
    EXPECT_FALSE(EngMiscIsPopupMessageSet());
    // Storing shows nothing. The later call with null title and text takes the stored strings, and
    // the box has only the OK button although the popup was stored as an error. Showing it also
    // uses it up, so the last check finds nothing stored.
    EngMiscSetPopupMessage(ENG_MISC_POPUP_ERROR, "INTERNAL PROGRAM ERROR", "Reason:\n\nbad");
    EXPECT_TRUE(EngMiscIsPopupMessageSet());
    EngMiscShowPopupMessage(ENG_MISC_POPUP_NONE, nullptr, nullptr);
    ASSERT_EQ(shown_boxes.size(), 1u);
    EXPECT_EQ(shown_boxes[0].caption, "INTERNAL PROGRAM ERROR");
    EXPECT_EQ(shown_boxes[0].text, "Reason:\n\nbad");
    EXPECT_EQ(shown_boxes[0].type, static_cast<unsigned>(NUI_MB_OK));
    EXPECT_FALSE(EngMiscIsPopupMessageSet());
}

TEST_F(EngMiscPopup, LongTitlesAndTextsAreCut)
{
    // Both strings are longer than what is kept: of 150 title characters 99 remain, and of 600
    // text characters 399. The rest is dropped without the call failing.
    std::string title(150, 't'), text(600, 'x');
    EngMiscShowPopupMessage(ENG_MISC_POPUP_WARNING, title.c_str(), text.c_str());
    ASSERT_EQ(shown_boxes.size(), 1u);
    EXPECT_EQ(shown_boxes[0].caption, title.substr(0, 99));
    EXPECT_EQ(shown_boxes[0].text, text.substr(0, 399));
}

TEST_F(EngMiscPopup, PopupMessagesOfTheReporterShowAWarning)
{
    // One call has two effects: the message is logged with the popup prefix, and a warning box
    // shows the bare text without that prefix.
    DebugDoString("Careful", DEBUG_MSG_POPUP, 0);
    EXPECT_STREQ(DebugGetMessage(0), " <POPUP>  Careful");
    ASSERT_EQ(shown_boxes.size(), 1u);
    EXPECT_EQ(shown_boxes[0].caption, "Warning");
    EXPECT_EQ(shown_boxes[0].text, "Careful");
    EXPECT_EQ(shown_boxes[0].type, static_cast<unsigned>(NUI_MB_OK | NUI_MB_ICONWARNING));
}

TEST_F(EngMiscPopup, QuickExitWithoutProgramOrDevice)
{
    // With true the function comes back to its caller, so it can run inside the test process. With
    // false it ends the process, which is why that case is a death test.
    EXPECT_TRUE(EngMiscExitProgramNow(true));
    EXPECT_EQ(LogLastLine(), " :  Exiting main program.");
}

TEST(EngMiscDeathTest, FullExitEndsTheProcessWithZero)
{
    // This style runs the test binary anew for the child process instead of only forking, which
    // matters when other threads may exist at that point.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EngMiscExitProgramNow(false), ::testing::ExitedWithCode(0), "");
}

// --- Mouse speed ---

TEST(EngMiscCursor, ChangingTheRecordStaysWithinTheScale)
{
    struct Case
    {
        int speed, steps;
        bool ok;
        int result;
        const char *line;
    };
    // One step moves the speed by 2 and the result is held within 2 to 20: 10 with 3 steps gives
    // 16, 19 with 1 step would be 21 and becomes 20, and 19 with -20 steps becomes 2. Two thousand
    // million steps must end at 20 too, although doubling that number doesn't fit a 32-bit int. A
    // record that starts outside the scale is refused and keeps its value, even if the step would
    // lead back into it.
    const Case cases[] = {
        {19, 1, true, 20, ""},
        {19, -20, true, 2, ""},
        {10, 3, true, 16, ""},
        {2, 0, true, 2, ""},
        {10, 2000000000, true, 20, ""},
        {1, 1, false, 1, " <ERROR>  ( EngMiscChangeCursorSpeed_PC )    Bad speed value 1."},
        {21, -1, false, 21, " <ERROR>  ( EngMiscChangeCursorSpeed_PC )    Bad speed value 21."},
    };
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        _EngMiscCursorSpeed speed = {c.speed};
        EXPECT_EQ(EngMisChangeCursorSpeed(&speed, c.steps) != 0, c.ok) << c.speed << " " << c.steps;
        EXPECT_EQ(speed.speed, c.result);
        EXPECT_EQ(LogLastLine(), c.line);
    }
    EXPECT_FALSE(EngMisChangeCursorSpeed(nullptr, 1));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngMisChangeCursorSpeed )    Parameters Error.");
}

TEST(EngMiscCursor, SettingIsKeptForTheProcess)
{
    DebugClearLogs(0);
    // The setting lasts as long as the process, so the value found here is put back further down.
    // Without that, later tests would see 14.
    _EngMiscCursorSpeed before = {0};
    ASSERT_TRUE(EngMiscGetCursorSpeed(&before));
    EXPECT_GE(before.speed, 2);

    // The values 1 and 21 lie just outside the scale of 2 to 20. Unlike a step, which is limited
    // to the scale, a direct setting out of range is refused.
    EXPECT_FALSE(EngMiscSetCursorSpeed({1}));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngMiscSetCursorSpeed_PC )    Bad speed value 1");
    EXPECT_FALSE(EngMiscSetCursorSpeed({21}));
    EXPECT_TRUE(EngMiscSetCursorSpeed({14}));
    EXPECT_EQ(LogLastLine(), " :  Set cursor speed to 14");
    _EngMiscCursorSpeed now = {0};
    ASSERT_TRUE(EngMiscGetCursorSpeed(&now));
    EXPECT_EQ(now.speed, 14);
    EngMiscSetCursorSpeed(before);

    EXPECT_FALSE(EngMiscGetCursorSpeed(nullptr));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngMiscGetCursorSpeed )    Parameters Error.");
}

// --- User name ---

TEST(EngMiscUser, NameOfTheLoggedInUser)
{
    passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    char name[64] = "junk";
    EXPECT_TRUE(EngMiscGetDefaultUsersName(name, sizeof(name)));
    EXPECT_STREQ(name, pw->pw_name);

    DebugClearLogs(0);
    // One byte has room for the terminator only. The call fails, yet it still ends the string, so
    // a caller that ignores the result doesn't read the old 'q'.
    char tiny[1] = {'q'};
    EXPECT_FALSE(EngMiscGetDefaultUsersName(tiny, sizeof(tiny)));
    EXPECT_EQ(tiny[0], 0);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngMiscGetDefaultUsersName_PC )    Could not get user name.");
    // A size of 0 leaves no room even for the terminator, so it counts as a bad parameter and gets
    // a different message from a name that doesn't fit.
    EXPECT_FALSE(EngMiscGetDefaultUsersName(name, 0));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngMiscGetDefaultUsersName_PC )    Bad parameters.");
}

// --- Folders ---

TEST_F(EngMiscFolders, SmallBuffersAreRefusedWithoutAsking)
{
    // The folder getters share this signature, which lets one loop hold them all to the same
    // buffer rule.
    typedef char (*Getter)(char *, int);
    const Getter getters[] = {EngMiscGetDesktopDirectory, EngMiscGetDocumentsDirectory,
                              EngMiscGetUserPhotosFolder, EngMiscGetApplicationsDirectory,
                              EngMiscGetUserApplicationDataDirectory, EngMiscGetDownloadsDirectory,
                              EngMiscGetHomeDirectory};
    for (Getter get : getters)
    {
        // A refused call must leave the buffer as it was. That differs from the user name getter,
        // which empties the buffer when it fails.
        char small[200] = "untouched";
        EXPECT_FALSE(get(small, sizeof(small)));
        EXPECT_STREQ(small, "untouched");
        EXPECT_FALSE(get(nullptr, 4096));
        // The largest size that is still refused: 255 bytes are too few however short the real
        // path is.
        char exact[255];
        EXPECT_FALSE(get(exact, sizeof(exact)));
    }
    // A buffer that is too small is refused without a log line, unlike a folder that can't be
    // found or created.
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(EngMiscFolders, ApplicationDataAndItsSubFolders)
{
    // Neither "data" nor "home" exists yet, so the getter has to create both levels, not just the
    // last one.
    std::string data = m_dir + "/data/home";
    ScopedEnv env("XDG_DATA_HOME", data.c_str());
    char buffer[512];
    ASSERT_TRUE(EngMiscGetUserApplicationDataDirectory(buffer, sizeof(buffer)));
    EXPECT_EQ(std::string(buffer), data);
    EXPECT_TRUE(IsDirectory(data));

    ASSERT_TRUE(EngMiscGetUserApplicationDataSubDirectoryPath("Maker", buffer, sizeof(buffer)));
    // The returned text joins the name with a backslash, while the folder on disk is looked up
    // with a slash. Callers comparing paths must expect the backslash form.
    EXPECT_EQ(std::string(buffer), data + "\\Maker");
    // Asking for the path only builds the text. The folder appears with the create call that
    // follows.
    EXPECT_FALSE(IsDirectory(data + "/Maker"));

    ASSERT_TRUE(EngMiscCreateUserApplicationDataSubDirectoryIfNeeded("Maker", buffer, sizeof(buffer)));
    EXPECT_TRUE(IsDirectory(data + "/Maker"));
    // Again: already there, still true.
    EXPECT_TRUE(EngMiscCreateUserApplicationDataSubDirectoryIfNeeded("Maker", buffer, sizeof(buffer)));

    // "Other" doesn't exist at this point, so one call has to create the outer folder and then
    // "Game" inside it.
    ASSERT_TRUE(
        EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded("Other", "Game", buffer, sizeof(buffer)));
    EXPECT_EQ(std::string(buffer), data + "\\Other\\Game");
    EXPECT_TRUE(IsDirectory(data + "/Other/Game"));
    EXPECT_EQ(DebugGetNumMessages(), 0);

    struct Case
    {
        const char *name;
        int size;
    };
    const Case refused[] = {{"", 512}, {nullptr, 512}, {"Maker", 0}, {"Maker", -5}};
    for (const Case &c : refused)
        EXPECT_FALSE(EngMiscGetUserApplicationDataSubDirectoryPath(c.name, buffer, c.size));
    EXPECT_FALSE(EngMiscGetUserApplicationDataSubDirectoryPath("Maker", nullptr, 512));
    // The folder getter needs more than 255 bytes once the name's room is taken off.
    std::string name(300, 'n');
    // Taking 300 characters from the 512 bytes leaves at most 212, which is below what the folder
    // getter accepts. The call fails for that reason, whatever the length of the data path.
    EXPECT_FALSE(EngMiscGetUserApplicationDataSubDirectoryPath(name.c_str(), buffer, sizeof(buffer)));
}

TEST_F(EngMiscFolders, FailuresAreReported)
{
    std::string plain = m_dir + "/plain";
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the calls below run.
    std::ofstream(plain) << "a regular file";
    char buffer[512];
    {
        // A data folder that cannot exist: below a regular file.
        ScopedEnv env("XDG_DATA_HOME", (plain + "/data").c_str());
        EXPECT_FALSE(EngMiscGetUserApplicationDataDirectory(buffer, sizeof(buffer)));
        EXPECT_EQ(
            LogLastLine(),
            " <ERROR>  ( EngMiscGetUserApplicationDataDirectory_PC )    Could not get app data directory");
    }
    {
        ScopedEnv env("XDG_DATA_HOME", m_dir.c_str());
        std::ofstream(m_dir + "/Blocked") << "a file where the folder should be";
        // The outer name is the blocked one, so the work stops at the first level. The logged path
        // therefore ends in "Blocked" and doesn't mention "Game".
        EXPECT_FALSE(EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded("Blocked", "Game", buffer,
                                                                             sizeof(buffer)));
        EXPECT_EQ(
            LogLastLine(),
            " <ERROR>  ( EngMiscCreateUserApplicationDataSubDirectoryIfNeeded )    Could not create dir <" +
                m_dir + "\\Blocked>");
    }
    {
        // A path that does not fit the caller's buffer.
        std::string deep = m_dir + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
        // The path has over 400 characters, split into two names of 200 because common file
        // systems limit a single name to 255 bytes. The size of 300 passes the minimum check, so
        // it is the length of the path that makes the call fail, with a message of its own.
        ScopedEnv env("XDG_DATA_HOME", deep.c_str());
        EXPECT_FALSE(EngMiscGetUserApplicationDataDirectory(buffer, 300));
        EXPECT_EQ(LogLastLine(),
                  " <ERROR>  ( EngMiscGetUserApplicationDataDirectory_PC )    Could not get app data path");
    }
}

TEST_F(EngMiscFolders, UserDirectoriesFollowTheDesktopSettings)
{
    std::string config = m_dir + "/config";
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    // The first entry needs $HOME replaced and the second ends in a slash that the result must not
    // have. Documents and Downloads are left out on purpose to reach the fallback below the home
    // folder.
    std::ofstream(config + "/user-dirs.dirs") << "# written by the desktop\n"
                                                 "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                 "XDG_PICTURES_DIR=\"/srv/pictures/\"\n";
    // HOME is set as well as the configuration folder, because both the $HOME entry and the
    // fallback places are built on it.
    ScopedEnv home("HOME", m_dir.c_str());
    ScopedEnv env("XDG_CONFIG_HOME", config.c_str());
    struct Case
    {
        char (*get)(char *, int);
        std::string path;
    };
    const Case cases[] = {
        {EngMiscGetDesktopDirectory, m_dir + "/Schreibtisch"},
        {EngMiscGetUserPhotosFolder, "/srv/pictures"},
        {EngMiscGetDocumentsDirectory, m_dir + "/Documents"}, // not in the file: the usual place
        {EngMiscGetApplicationsDirectory, "/opt"},
        {EngMiscGetDownloadsDirectory, m_dir + "/Downloads"},
        {EngMiscGetHomeDirectory, m_dir},
    };
    for (const Case &c : cases)
    {
        char buffer[512] = "";
        EXPECT_TRUE(c.get(buffer, sizeof(buffer)));
        EXPECT_EQ(std::string(buffer), c.path);
    }
}

TEST(EngMiscDrives, TheRootComesFirstAndEveryDriveIsAFolder)
{
    char drives[30][1024];
    const int n = EngMiscGetDrives(drives, 30);
    ASSERT_GE(n, 1);
    EXPECT_STREQ(drives[0], "/");
    for (int i = 0; i < n; i++)
    {
        struct stat info;
        EXPECT_EQ(stat(drives[i], &info), 0) << drives[i];
        // Compares each entry with all earlier ones, so a drive that is listed twice fails the
        // test.
        for (int j = 0; j < i; j++)
            EXPECT_STRNE(drives[i], drives[j]);
    }
    // The second argument limits how many rows are written. With room for one, the call returns 1
    // even if more drives exist.
    EXPECT_EQ(EngMiscGetDrives(drives, 1), 1);
    EXPECT_EQ(EngMiscGetDrives(nullptr, 5), 0);
}

TEST(EngMiscCurrentFolder, MatchesTheProcess)
{
    char expected[4096];
    ASSERT_NE(getcwd(expected, sizeof(expected)), nullptr);
    char buffer[4096];
    EXPECT_TRUE(EngMiscGetCurrentDirectory(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, expected);
    DebugClearLogs(0);
    char tiny[2];
    EXPECT_FALSE(EngMiscGetCurrentDirectory(tiny, sizeof(tiny)));
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( EngMiscGetCurrentDirectory_PC )    Could not get current directory");
}

TEST(EngMiscDesktop, WorkAreaLiesWithinTheDesktop)
{
    int x = -1, y = -1, width = 0, height = 0;
    // On a machine without a display there is nothing to measure, so the test is skipped and not
    // failed.
    if (!EngMiscGetDesktopArea(&x, &y, &width, &height, false))
        GTEST_SKIP() << "no display";
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    int wx = -1, wy = -1, wwidth = 0, wheight = 0;
    ASSERT_TRUE(EngMiscGetDesktopArea(&wx, &wy, &wwidth, &wheight, true));
    EXPECT_GE(wx, x);
    EXPECT_GE(wy, y);
    // The far edges are compared as sums of position and size, since a work area may start further
    // in, for example beside a panel, and a smaller width alone wouldn't show that it fits.
    EXPECT_LE(wx + wwidth, x + width);
    EXPECT_LE(wy + wheight, y + height);
    // Every output is optional.
    EXPECT_TRUE(EngMiscGetDesktopArea(nullptr, nullptr, &width, nullptr, true));
}

// --- Boxes shown at once and web addresses ---

TEST_F(EngMiscPopup, AnImmediateBoxLeavesTheStoredPopupAndAnswersItsButton)
{
    EngMiscSetPopupMessage(ENG_MISC_POPUP_WARNING, "Stored", "Kept for later");
    struct Case
    {
        _EngMiscPopupType kind;
        char ask;
        int answer;
        unsigned type;
        bool result;
    };
    // The ask flag chooses between an OK box and a yes/no box, and the kind only adds the icon.
    // The result is true for OK and Yes, and false for No and for a box that could not be shown.
    const Case cases[] = {
        {ENG_MISC_POPUP_NONE, false, NUI_ID_OK, NUI_MB_OK, true},
        {ENG_MISC_POPUP_ERROR, false, NUI_ID_OK, NUI_MB_OK | NUI_MB_ICONERROR, true},
        {ENG_MISC_POPUP_ERROR, true, NUI_ID_YES, NUI_MB_YESNO | NUI_MB_ICONERROR, true},
        {ENG_MISC_POPUP_NONE, true, NUI_ID_NO, NUI_MB_YESNO, false},
        {ENG_MISC_POPUP_NONE, true, NUI_ID_FAILED, NUI_MB_YESNO, false},
        {ENG_MISC_POPUP_NONE, false, NUI_ID_FAILED, NUI_MB_OK, false},
    };
    // Static so that the lambda can use it without a capture. Only a lambda without captures
    // converts to the function pointer that the handler setter takes.
    static int answer;
    for (const Case &c : cases)
    {
        shown_boxes.clear();
        answer = c.answer;
        NativeUISetMessageBoxHandler(
            [](const char *text, const char *caption, unsigned type)
            {
                shown_boxes.push_back({text, caption, type});
                return answer;
            });
        EXPECT_EQ((bool)EngMiscMessageBox(c.kind, "Title", "Question", c.ask), c.result) << c.answer;
        ASSERT_EQ(shown_boxes.size(), 1u);
        EXPECT_EQ(shown_boxes[0].caption, "Title");
        EXPECT_EQ(shown_boxes[0].text, "Question");
        EXPECT_EQ(shown_boxes[0].type, c.type);
    }
    // None of the boxes above used up the popup stored at the start, so it is still waiting to be
    // shown.
    EXPECT_TRUE(EngMiscIsPopupMessageSet());
}

TEST(EngMiscWebAddress, OnlyPlainHttpAddressesAreOpened)
{
    // The rows cover a missing address, a scheme with nothing after it, other schemes, no scheme
    // at all, and blanks, control characters or bytes above 127 in an otherwise good address. The
    // first entry needs its cast because all elements of a braced list in a range loop must have
    // the same type.
    for (const char *address : {(const char *)nullptr, "", "http://", "https://", "ftp://example.org",
                                "file:///etc/passwd", "-help", "example.org", "http://exa mple.org",
                                "https://example.org/\n", "https://example.org/\xe9", "javascript:alert(1)",
                                " https://example.org"})
        EXPECT_FALSE(EngMiscOpenWebAddress(address)) << (address ? address : "(null)");
}
