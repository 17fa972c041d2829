/*
 * Runs three desktop services against the real system: handing a path to the desktop's opener,
 * finding the application data folder, and setting the pointer speed. The first two work inside a
 * temporary folder, with PATH, HOME and XDG_DATA_HOME pointed at it. The opener's result comes
 * back through a record file that the test polls. The pointer test reads and writes the X server
 * over a second connection, so it sees what other programs would see, and it puts the first
 * acceleration back at its end.
 */
#include "platform/win32/Win32System.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

class Win32SystemTest : public ::testing::Test
{
protected:
    // Declared before m_dir, which is initialised from it.
    TempFolder m_folder{"win32sys"};
    std::string m_dir = m_folder.Path();
};

// Waits (without judging the time it takes) for the started program to leave its record.
std::string WaitForFile(const std::string &path)
{
    // Up to 500 looks 10 ms apart, about five seconds. The closing newline tells a finished record
    // from a half-written one.
    for (int i = 0; i < 500; i++)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (!text.empty() && text.back() == '\n')
            return text;
        timespec pause = {0, 10000000};
        nanosleep(&pause, nullptr);
    }
    return "";
}
} // namespace

TEST_F(Win32SystemTest, ShellOpenPassesThePathAsOneArgument)
{
    // A stand-in for the desktop's opener that records its arguments.
    std::string opener = m_dir + "/xdg-open";
    // The unnamed stream closes at the end of this statement, so the script is complete before it
    // is run. For one argument -x it would write 1|-x.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" << m_dir << "/record\"\n";
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    ScopedEnv path("PATH", (m_dir + ":/usr/bin:/bin").c_str());

    struct Case
    {
        std::string given, received;
    };
    // Shell characters pass unchanged, backslashes become slashes, and a leading dash gets ./ so
    // that the opener cannot read it as an option.
    const Case cases[] = {
        {m_dir + "/log file;$(touch pwned).txt", m_dir + "/log file;$(touch pwned).txt"},
        {"C:\\folder\\LogFile.txt", "C:/folder/LogFile.txt"},
        {"-x", "./-x"},
    };
    for (const Case &c : cases)
    {
        // The script appends, and an old record would end the next wait at once.
        std::remove((m_dir + "/record").c_str());
        ASSERT_TRUE(Win32ShellOpen(c.given.c_str()));
        EXPECT_EQ(WaitForFile(m_dir + "/record"), "1|" + c.received + "\n");
    }
    EXPECT_FALSE(std::ifstream("pwned").good());
    EXPECT_FALSE(Win32ShellOpen(""));
    EXPECT_FALSE(Win32ShellOpen(nullptr));
}

TEST_F(Win32SystemTest, ApplicationDataFallsBackToTheHomeFolder)
{
    ScopedEnv home("HOME", m_dir.c_str());
    struct Case
    {
        const char *data_home;
        std::string path;
    };
    // None of these values is an absolute path, so each gives the folder under HOME.
    const Case cases[] = {
        {nullptr, m_dir + "/.local/share"},
        {"relative/ignored", m_dir + "/.local/share"},
        {"", m_dir + "/.local/share"},
    };
    for (const Case &c : cases)
    {
        ScopedEnv data("XDG_DATA_HOME", c.data_home);
        char buffer[512];
        ASSERT_TRUE(Win32GetSpecialFolderPath(W32_FOLDER_APP_DATA, buffer, sizeof(buffer)));
        EXPECT_EQ(std::string(buffer), c.path);
        // Nothing in the test makes this folder: the call does, open to its owner alone.
        struct stat info;
        EXPECT_EQ(stat(buffer, &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    char tiny[8];
    EXPECT_FALSE(Win32GetSpecialFolderPath(W32_FOLDER_DOCUMENTS, tiny, sizeof(tiny)));
}

namespace
{
// The X server's pointer control as another client reads it.
struct ServerPointer
{
    int numerator, denominator, threshold;
    bool operator==(const ServerPointer &) const = default;
};

ServerPointer ReadServerPointer(Display *display)
{
    ServerPointer p{};
    XGetPointerControl(display, &p.numerator, &p.denominator, &p.threshold);
    return p;
}

void WriteServerAcceleration(Display *display, int numerator, int denominator)
{
    // Only the acceleration is changed; the flag False makes the server ignore the threshold of 0.
    XChangePointerControl(display, True, False, numerator, denominator, 0);
    XSync(display, False);
}
} // namespace

TEST(Win32System, MouseSpeedIsTheServersPointerAcceleration)
{
    Display *other = getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    if (!other)
        GTEST_SKIP() << "no X server";
    // A desktop acceleration of 3/2 with its threshold: the middle of the scale.
    const ServerPointer before = ReadServerPointer(other);
    WriteServerAcceleration(other, 3, 2);
    const ServerPointer desktop = ReadServerPointer(other);
    int speed = 0;
    ASSERT_TRUE(Win32GetMouseSpeed(&speed));
    EXPECT_EQ(speed, 10) << "the desktop's own acceleration is the middle of the scale";
    EXPECT_FALSE(Win32GetMouseSpeed(nullptr));
    EXPECT_FALSE(Win32SetMouseSpeed(0));
    EXPECT_FALSE(Win32SetMouseSpeed(21));
    EXPECT_EQ(ReadServerPointer(other), desktop) << "a refused speed changes nothing";

    // Each point of the scale is a tenth of the desktop's acceleration; the threshold stays.
    struct Case
    {
        // With 3/2 as the middle, speed 14 is 14/10 of 3/2, or 42/20, reduced to 21/10.
        int speed, numerator, denominator;
    } cases[] = {{20, 3, 1}, {14, 21, 10}, {5, 3, 4}, {1, 3, 20}};
    for (const Case &c : cases)
    {
        ASSERT_TRUE(Win32SetMouseSpeed(c.speed)) << c.speed;
        EXPECT_EQ(ReadServerPointer(other), (ServerPointer{c.numerator, c.denominator, desktop.threshold}))
            << "speed " << c.speed;
        ASSERT_TRUE(Win32GetMouseSpeed(&speed));
        EXPECT_EQ(speed, c.speed) << "the speed set reads back";
    }
    ASSERT_TRUE(Win32SetMouseSpeed(10));
    EXPECT_EQ(ReadServerPointer(other), desktop) << "the middle of the scale puts the desktop's values back";

    // An acceleration changed by someone else while the program's is set becomes the desktop's.
    ASSERT_TRUE(Win32SetMouseSpeed(16));
    // Speed 16 had set 12/5. Finding 5/1 instead, the layer takes that as the new middle, so 12
    // gives 12/10 of 5, which is 6/1.
    WriteServerAcceleration(other, 5, 1);
    ASSERT_TRUE(Win32GetMouseSpeed(&speed));
    EXPECT_EQ(speed, 10);
    ASSERT_TRUE(Win32SetMouseSpeed(12));
    EXPECT_EQ(ReadServerPointer(other), (ServerPointer{6, 1, desktop.threshold}));
    ASSERT_TRUE(Win32SetMouseSpeed(10));
    EXPECT_EQ(ReadServerPointer(other), (ServerPointer{5, 1, desktop.threshold}));

    WriteServerAcceleration(other, before.numerator, before.denominator);
    XCloseDisplay(other);
}
