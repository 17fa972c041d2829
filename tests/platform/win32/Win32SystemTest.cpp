#include "platform/win32/Win32System.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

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
    TempFolder m_folder{"win32sys"};
    std::string m_dir = m_folder.Path();
};

// Waits (without judging the time it takes) for the started program to leave its record.
std::string WaitForFile(const std::string &path)
{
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
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" << m_dir << "/record\"\n";
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    ScopedEnv path("PATH", (m_dir + ":/usr/bin:/bin").c_str());

    struct Case
    {
        std::string given, received;
    };
    const Case cases[] = {
        {m_dir + "/log file;$(touch pwned).txt", m_dir + "/log file;$(touch pwned).txt"},
        {"C:\\folder\\LogFile.txt", "C:/folder/LogFile.txt"},
        {"-x", "./-x"},
    };
    for (const Case &c : cases)
    {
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
        struct stat info;
        EXPECT_EQ(stat(buffer, &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    char tiny[8];
    EXPECT_FALSE(Win32GetSpecialFolderPath(W32_FOLDER_DOCUMENTS, tiny, sizeof(tiny)));
}

TEST(Win32System, MouseSpeedStaysOnTheSystemScale)
{
    int before = 0;
    ASSERT_TRUE(Win32GetMouseSpeed(&before));
    EXPECT_EQ(before, 10);
    EXPECT_FALSE(Win32SetMouseSpeed(0));
    EXPECT_FALSE(Win32SetMouseSpeed(21));
    EXPECT_TRUE(Win32SetMouseSpeed(20));
    int now = 0;
    ASSERT_TRUE(Win32GetMouseSpeed(&now));
    EXPECT_EQ(now, 20);
    EXPECT_FALSE(Win32GetMouseSpeed(nullptr));
    Win32SetMouseSpeed(before);
}
