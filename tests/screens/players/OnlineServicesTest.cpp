// Whether an online service is set up: its address setting, and what the player is told without it.

#include "screens/players/OnlineServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/EngSecuritySettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
class OnlineServicesTest : public ::testing::Test
{
protected:
    void TearDown() override { EngSecuritySettingsClear(); }
    void Settings(const std::string &lines)
    {
        std::ofstream(m_dir.File("Security.ini")) << lines;
        ASSERT_TRUE(EngSecuritySettingsLoad(m_dir.File("Security.ini").c_str()));
    }
    TempFolder m_dir{"corvella-online"};
};
} // namespace

TEST_F(OnlineServicesTest, AServiceIsSetUpOnlyWhenItsAddressNamesOne)
{
    struct Case
    {
        const char *file;
        bool set_up;
    };
    const Case cases[] = {
        {"", false},
        {"# ScoresAddress=http://127.0.0.1:1\n", false},
        {"ScoresAddress=\n", false},
        {"ScoresAddress=   \n", false},
        {"DeckServiceAddress=http://127.0.0.1:1\n", false}, // another service's address
        {"ScoresAddress=http://127.0.0.1:1\n", true},
        {"  ScoresAddress = http://scores.example \n", true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        Settings(c.file);
        EXPECT_EQ(OnlineServiceIsSetUp("ScoresAddress"), c.set_up);
        LogCapture log;
        // Without the toolkit there is no popup; the answer and the log note stay the same.
        EXPECT_EQ(OnlineServiceCheckSetUp(nullptr, "ScoresAddress", "Update"), c.set_up);
        EXPECT_EQ(LogHas("Update: online services are not set up (no ScoresAddress)."), !c.set_up);
    }
    EXPECT_FALSE(OnlineServiceIsSetUp(nullptr));
}

TEST_F(OnlineServicesTest, ThePlayerIsToldWhatIsMissingAndWhere)
{
    const std::string text = OnlineServicesNotSetUpText();
    EXPECT_NE(text.find("not set up"), std::string::npos);
    EXPECT_NE(text.find("Security.ini"), std::string::npos);
    // The toolkit's popups do not wrap: every line is short enough for the widest box.
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        EXPECT_LE(end - start, 60u) << text.substr(start, end - start);
        start = end + 1;
    }
}
