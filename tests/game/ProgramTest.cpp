// The program's start-up: the banner, the command line and the start-up dialog decision, the
// product values, the two file-name callbacks, the once-per-process preparation, and InitCB with
// the callbacks that forward to the Game.

#include "game/Program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngString.h"
#include "game/ResolutionSettings.h"
#include "game/Game.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
const std::string banner_rule(75, '-');
}

TEST(ProgramBanner, HasExactlySixLinesWithTheDateAsDayTwoDigitMonthFourDigitYear)
{
    struct Case
    {
        _EngMiscDate date;
        const char *first_line;
    };
    const Case cases[] = {
        {{2026, 3, 7}, "Free Corvella (Windows, 7/03/2026)"},
        {{2026, 12, 17}, "Free Corvella (Windows, 17/12/2026)"},
        {{987, 1, 1}, "Free Corvella (Windows, 1/01/0987)"},
    };
    for (const Case &c : cases)
    {
        char lines[PROGRAM_BANNER_LINES][PROGRAM_BANNER_LINE_SIZE];
        // The date is passed in, so the lines do not depend on the day the test runs. The rows
        // show that the day is not padded, the month is padded to two digits and the year to four.
        ProgramGetStartBannerLines(&c.date, lines);
        EXPECT_STREQ(lines[0], c.first_line);
        EXPECT_EQ(lines[1], banner_rule);
        EXPECT_STREQ(lines[2], "Game Version: 6.720");
        EXPECT_STREQ(lines[3], "File Version: 4.30");
        EXPECT_STREQ(lines[4], "Architecture: PC");
        EXPECT_EQ(lines[5], banner_rule);
    }
}

TEST(ProgramBanner, GoesToTheLogAsSixPlainLines)
{
    LogCapture log;
    ProgramWriteStartBanner();
    ASSERT_EQ(DebugGetNumMessages(), 6);
    // This banner carries today's date, so only the text before it is compared. Searching
    // backwards from position 0 can match nowhere but at the start of the line.
    EXPECT_EQ(std::string(DebugGetMessage(0)).rfind("Free Corvella (Windows, ", 0), 0u);
    EXPECT_NE(std::string(DebugGetMessage(1)).find(banner_rule), std::string::npos);
    EXPECT_NE(std::string(DebugGetMessage(2)).find("Game Version: 6.720"), std::string::npos);
    EXPECT_NE(std::string(DebugGetMessage(5)).find(banner_rule), std::string::npos);
}

TEST(ProgramStartupDialog, OnlyTheExactCommandLineConfigurationAsksForIt)
{
    struct Case
    {
        const char *command_line;
        bool configuration;
    };
    // The comparison is exact: other capitals, a space on either side or one more letter is enough
    // to refuse. A null command line is accepted and means no.
    const Case cases[] = {
        {"CONFIGURATION", true},  {"configuration", false},  {"CONFIGURATION ", false},
        {" CONFIGURATION", false}, {"CONFIGURATIONS", false}, {"Configuration", false},
        {"", false},              {nullptr, false},          {"-CONFIGURATION", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.command_line ? c.command_line : "(none)");
        EXPECT_EQ((bool)ProgramIsConfigurationCommandLine(c.command_line), c.configuration);
    }
}

TEST(ProgramStartupDialog, RunsWhenAskedForByCommandLineSettingsOrAnotherVersion)
{
    struct Case
    {
        char configuration;
        // The version as a whole number, a thousand times the printed one: 6720 is 6.720.
        int version_read;
        EngUInt8 dialog_byte;
        bool shown;
        EngUInt8 byte_after;
    };
    // The dialog has three separate reasons. The command line shows it without touching the byte,
    // so the next start is quiet again, while another version in the file also sets the byte from
    // 0 to 1.
    const Case cases[] = {
        {0, 6720, 0, false, 0}, // a clean exit with the option off
        {1, 6720, 0, true, 0},  // "CONFIGURATION"
        {0, 6720, 1, true, 1},  // first run, the option, or a run that did not end cleanly
        {0, 6710, 0, true, 1},  // a settings file of another version
        {0, 0, 0, true, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << (int)c.configuration << " " << c.version_read << " " << (int)c.dialog_byte);
        _ResolutionSettings settings{};
        settings.show_startup_dialog = c.dialog_byte;
        EXPECT_EQ((bool)ProgramIsStartupDialogNeeded(c.configuration, c.version_read, &settings), c.shown);
        // Checked after the call, because the decision may write to the settings it is given.
        EXPECT_EQ(settings.show_startup_dialog, c.byte_after);
    }
}

TEST(ProgramProduct, NamesAndTheThreeFormsOfTheVersionAgree)
{
    EXPECT_STREQ(MainGetProgramName(), "Free Corvella");
    EXPECT_STREQ(MainGetProgramIdName(), "FreeCorvella");
    EXPECT_EQ(MainGetGameVersion(), 6.72f);
    // Rounded and not cut, because 6.72 has no exact binary form and a product just under 6720
    // would otherwise turn into 6719.
    EXPECT_EQ((int)std::lround(MainGetGameVersion() * 1000), RESOLUTION_SETTINGS_VERSION);
}

TEST(ProgramFileNames, OnlyTheTitlePictureIsTheProgramsOwn)
{
    char out[256] = "unchanged";
    EXPECT_TRUE(ProgramSetEngPictureTextureFileOverwriteCB("Data\\Main", "MainKivTextFull.png", out, sizeof(out)));
    EXPECT_STREQ(out, "Data\\Main\\0160.dat");

    // Five bytes hold "Data" and the closing zero. The name is cut to fit and the call still
    // succeeds; the folder may be null.
    char small[5];
    EXPECT_TRUE(ProgramSetEngPictureTextureFileOverwriteCB(nullptr, "MainKivTextFull.png", small, sizeof(small)));
    EXPECT_STREQ(small, "Data");

    // The name must match in capitals and length. Anything else, the empty name included, returns
    // false and is named in the log.
    for (const char *name : {"mainkivtextfull.png", "MainKivTextFull.png ", "Other.png", ""})
    {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(ProgramSetEngPictureTextureFileOverwriteCB("Data\\Main", name, out, sizeof(out)));
        EXPECT_TRUE(LogHas((std::string("Unexpected file <") + name + ">").c_str()));
    }
}

TEST(ProgramFileNames, TheSettingsModulesItemsHaveTheirDataFiles)
{
    struct Case
    {
        int item;
        const char *file;
    };
    const Case cases[] = {
        {0, "Data\\Main\\0160.dat"},  {9, "Data\\Main\\0131.dat"},  {10, "Data\\Main\\0132.dat"},
        {11, "Data\\Main\\0133.dat"}, {13, "Data\\Main\\0135.dat"}, {14, "Data\\Main\\0140.dat"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(ProgramGetModulesItemFilenameCB(c.item), c.file) << c.item;
    // Items without a file, including 12 in the middle of the range, give an empty string and not
    // null, so the result can be used as text in every case.
    for (int item : {1, 12, 15, -1})
    {
        LogCapture log;
        EXPECT_STREQ(ProgramGetModulesItemFilenameCB(item), "") << item;
        EXPECT_TRUE(LogHas(("Unexpected item " + std::to_string(item)).c_str()));
    }
}

// --- The start-up with a settings file in a fresh preference folder ---

class ProgramStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members are built before SetUp runs, so XDG_DATA_HOME already names the temporary
        // folder when the settings file gets its name here.
        MainInitOnce();
        ResolutionSetFilename();
        path = ResolutionGetFilename();
        // The test opens this file itself through a standard stream, which needs forward slashes
        // on this platform.
        for (char &c : path)
            c = c == '\\' ? '/' : c;
        // A player's settings: windowed, no start-up dialog, tested internet.
        ResolutionSetDefaults();
        _ResolutionSettings *s = ResolutionGetSettings();
        s->windowed = 1;
        s->show_startup_dialog = 0;
        s->internet_test = 1;
        ASSERT_TRUE(ResolutionSaveToFile());
        // Wiped after saving, so a value found in the record later has to come from the file and
        // cannot be left over from this set-up.
        memset(s, 0, sizeof(*s));
    }
    // Reads the file again on each call, so it sees what is on the disk at that moment. A missing
    // or short file gives 0xEE, which matches neither the 0 nor the 1 the tests expect.
    EngUInt8 FileByte(size_t at)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
        return b.size() > at ? (EngUInt8)b[at] : 0xEE;
    }

    // Must stay above data_home, which takes its path while the members are being built.
    TempFolder home{"corvella-program"};
    ScopedEnv data_home{"XDG_DATA_HOME", home.Path().c_str()};
    std::string path;
};

TEST_F(ProgramStart, PreparesTheProcessOnceWithThePasswordFolderAndLogFile)
{
    EXPECT_TRUE(EngEncryptionIsSetup());
    EXPECT_NE(std::string(PrefFolderGetMainFolder()).find("Free Corvella"), std::string::npos);
    const std::string log_file = DebugGetLogFilename();
    EXPECT_NE(log_file.find("Free Corvella"), std::string::npos);
    // Compares the end of the path only, since the folder in front of it differs from run to run.
    EXPECT_EQ(log_file.substr(log_file.size() - strlen("LogFile.txt")), "LogFile.txt");
}

TEST_F(ProgramStart, InitCreatesTheGameLastAndTheCallbacksForwardToIt)
{
    // InitCB reads the game's data, so the test stops here with a clear message if the folder is
    // not there.
    ASSERT_TRUE(EngFileDirectoryExists("Data/Texts")) << "the generated Data folder is needed beside the tests";
    Program program;
    LogCapture log;
    // A writable array, because a string literal does not convert to a plain char pointer.
    char command_line[] = "";
    ASSERT_EQ(program.InitCB(command_line), 1);
    EXPECT_TRUE(LogHas("Game Version: 6.720"));
    // The Game was created with all its components and initialised: it is choosing a player.
    ASSERT_NE(program.GetGame(), nullptr);
    EXPECT_TRUE(LogHas("Game components created: EngFont MWin UserClass"));
    EXPECT_EQ(program.GetGame()->GetGameState(), GAME_STATE_CHOOSING_PLAYER);
    EXPECT_EQ(program.GetMWin(), program.GetGame()->GetMWin());
    EXPECT_NE(program.GetMWin(), nullptr);
    // While the program runs, the file asks for the start-up dialog; the record keeps the choice.
    EXPECT_EQ(FileByte(16), 1);
    // The file says 1 while the record keeps the player's 0. A run that breaks off leaves that 1
    // behind, and the next start then shows the dialog; only an orderly close writes the 0 back.
    EXPECT_EQ(ResolutionGetSettings()->show_startup_dialog, 0);
    EXPECT_EQ(program.GetMainLoopType(), 0);

    _EngCreateWindowParms parms{};
    EXPECT_TRUE(program.PreCreateWindowCB(&parms));
    // No window exists: the frame callbacks do nothing.
    DebugClearLogs(0);
    EXPECT_FALSE(program.TickCB());
    EXPECT_FALSE(program.InputCB(ENG_INPUT_KEY_DOWN, EngInputParm1{.i = 27}, EngInputParm2{.i = 0}));
    program.RenderCB();
    // An empty log shows that the three frame calls returned before they reached anything that
    // would complain.
    EXPECT_EQ(DebugGetNumMessages(), 0);

    // The device callbacks reach the Game: after the device exists it starts its screens.
    EXPECT_TRUE(program.PostDeviceInitCB());
    EXPECT_TRUE(LogHas("Resolution: [Windowed:"));
    program.WindowActivatedCB(0);
    // The focus is lost after the screens have started, and the line in the log shows that the
    // Game itself received the call.
    EXPECT_TRUE(LogHas("Window lost the focus (state 1)."));
    // Closing saves the settings with the real start-up-dialog byte.
    program.PreDestroyGraphicsDeviceCB();
    EXPECT_TRUE(LogHas("Game closing"));
    // The 1 written at the start has been replaced by the record's 0, so a start with this file
    // would not ask for the dialog.
    EXPECT_EQ(FileByte(16), 0);
    // The graphics objects go while the Game still exists, because ExitCB deletes it together with
    // its components.
    program.DestroyGraphicsObjectsCB();
    program.ExitCB();
    EXPECT_TRUE(LogHas("Game components deleted: Sound Videos Viewport"));
    EXPECT_EQ(program.GetGame(), nullptr);
    // GetMWin goes through the Game, so after ExitCB it has to answer null and not a pointer to
    // something deleted.
    EXPECT_EQ(program.GetMWin(), nullptr);

    // Without a Game the callbacks refuse.
    DebugClearLogs(0);
    EXPECT_FALSE(program.PreCreateWindowCB(&parms));
    EXPECT_FALSE(program.PostDeviceInitCB());
    EXPECT_FALSE(program.CreateGraphicsObjectsCB());
    // Each of the three refused calls logs this code once, so a count of 3 shows that none of them
    // failed silently.
    EXPECT_EQ(LogCount(DebugGetResultCodeText('NOGM')), 3);
}
