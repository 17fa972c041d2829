/*
 * Writes small settings files into a temporary folder, loads them by path and reads the values
 * back through free functions. The loaded settings are shared by the whole process, so the fixture
 * clears them after each test to keep one test's values out of the next. The cases cover the
 * defaults without a file, the parsing of single lines, a reload that replaces earlier values, and
 * a very long line.
 */
#include "engine/core/EngSecuritySettings.h"

#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
class EngSecuritySettingsFile : public ::testing::Test
{
protected:
    void SetUp() override { m_path = m_dir + "/Security.ini"; }
    void TearDown() override { EngSecuritySettingsClear(); }
    void Write(const std::string &text)
    {
        // Binary mode keeps the mix of "\r\n" and "\n" exactly as the test wrote it. The stream
        // closes at the end of this function, so the text is on disk before the load.
        std::ofstream out(m_path, std::ios::binary);
        out << text;
    }
    TempFolder m_tmp{"engsecurity"};
    std::string m_dir = m_tmp.Path();
    std::string m_path;
};
} // namespace

TEST_F(EngSecuritySettingsFile, MissingFileGivesTheDefaults)
{
    EngLogCapture log;
    EXPECT_FALSE(EngSecuritySettingsLoad(m_path.c_str()));
    EXPECT_EQ(log.Count(), 0);
    const char *password = EngEncryptionGetFilePassword();
    EXPECT_STREQ(password, "Corvella-Records");
    EXPECT_EQ(strlen(password), 16u); // a full key of the record files
    EXPECT_STREQ(EngSecuritySettingsGetValue("ScoreKey", "fallback"), "fallback");
}

TEST_F(EngSecuritySettingsFile, ReadsKeysAndValues)
{
    Write("# secrets of this installation\r\n"
          "[Files]\r\n"
          "FilePassword = my-own-password\r\n"
          "ScoreKey=abc=def\n"
          "\n"
          "; comment\n"
          "=no key\n"
          "ScoreKey=second wins\n"
          "Last=no newline");
    EngLogCapture log;
    EXPECT_TRUE(EngSecuritySettingsLoad(m_path.c_str()));
    EXPECT_STREQ(EngEncryptionGetFilePassword(), "my-own-password");
    // The key occurs twice in the file, and the later line replaces "abc=def".
    EXPECT_STREQ(EngSecuritySettingsGetValue("ScoreKey", nullptr), "second wins");
    EXPECT_STREQ(EngSecuritySettingsGetValue("Last", nullptr), "no newline");
    // A null fallback tells a missing key from an empty value. The section line "[Files]" must not
    // turn into a key.
    EXPECT_EQ(EngSecuritySettingsGetValue("Files", nullptr), nullptr);
    // The line without a key is reported by file, never by value.
    EXPECT_TRUE(log.Has("Ignored a line without a key"));
    EXPECT_FALSE(log.Has("my-own-password"));

    // A value holding '=' keeps everything after the first one.
    Write("K=abc=def\n");
    EngSecuritySettingsLoad(m_path.c_str());
    EXPECT_STREQ(EngSecuritySettingsGetValue("K", nullptr), "abc=def");
    // The second file has no FilePassword, so the default is back: a load drops what an earlier
    // load set.
    EXPECT_STREQ(EngEncryptionGetFilePassword(), "Corvella-Records");
}

TEST_F(EngSecuritySettingsFile, LongLinesAreJoined)
{
    std::string value(1500, 'x');
    Write("Long=" + value + "\nAfter=1\n");
    ASSERT_TRUE(EngSecuritySettingsLoad(m_path.c_str()));
    EXPECT_EQ(std::string(EngSecuritySettingsGetValue("Long", "")), value);
    EXPECT_STREQ(EngSecuritySettingsGetValue("After", nullptr), "1");
}
