// The process flow from WinMain to exit with an application that stops at each step, and the
// menu-bar hooks that answer as for an absent menu.

#include "engine/core/EngWinMain.h"

#include "EngLogCapture.h"
#include "engine/core/EngGeometry.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMenuBar.h"
#include "platform/nativeui/NativeUIMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Says how far the next start gets. The defaults let each step succeed, so a test changes just the
// step it wants to stop at.
struct StartConfig
{
    char init_result = 1;
    char pre_create_window_result = 1;
    bool create_program = true;
};
StartConfig config;
std::vector<std::string> boxes;
int exits = 0;
std::string last_command_line;

// Stands in for the real application. Its callbacks take their answers from config, since the
// program object is created deep inside WinMain where a test cannot reach it.
class StartProgram : public EngProgram
{
public:
    char InitCB(char *command_line) override
    {
        last_command_line = command_line ? command_line : "(null)";
        return config.init_result;
    }
    char PreCreateWindowCB(_EngCreateWindowParms *) override { return config.pre_create_window_result; }
    void ExitCB() override { exits++; }
};
// Set while a program made by MainCreateAndInitMainProgram exists, and null again after
// MainDeleteMainProgram.
StartProgram *start_program = nullptr;
_EngCreateWindowParms start_parms;

// Replaces the real message box, which would wait for a user. It keeps "caption: text" for the
// checks and answers No.
int RecordBox(const char *text, const char *caption, unsigned)
{
    boxes.push_back(std::string(caption) + ": " + text);
    return NUI_ID_NO;
}

class EngWinMainFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = StartConfig();
        boxes.clear();
        exits = 0;
        NativeUISetMessageBoxHandler(RecordBox);
    }
    void TearDown() override { NativeUISetMessageBoxHandler(nullptr); }
};
} // namespace

// --- The application's side, as the game implements it ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    // Reports success although nothing was made, which leaves it to WinMain to notice the missing
    // program.
    if (!config.create_program)
        return true;
    start_program = new StartProgram;
    char result = start_program->Init(instance, command_line);
    // A result of 1 or more lets the start go on. Below that the sign picks the exit code: -1 is a
    // wanted stop with code 0, while 0 is a failure with code -1. The program object stays alive
    // in both cases and is left to MainDeleteMainProgram.
    if (result >= 1)
        return true;
    *exit_code = result < 0 ? 0 : -1;
    return false;
}

void MainDeleteMainProgram()
{
    // Does nothing when no program was made, and the pointer is cleared below, so a repeated call
    // does no harm.
    if (!start_program)
        return;
    start_program->Close();
    delete start_program;
    start_program = nullptr;
}

const char *MainGetProgramName()
{
    return "Start Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    // The caller gets a pointer to this one shared object, so it is reset first to drop whatever
    // an earlier run left in it.
    start_parms = {};
    start_parms.width = 320;
    start_parms.height = 200;
    start_parms.windowed = true;
    return &start_parms;
}

TEST_F(EngWinMainFlow, StopsAtEachStepWithItsExitCode)
{
    struct Case
    {
        const char *name;
        char init_result;
        char pre_create_window_result;
        bool create_program;
        int expected_code;
        bool box;
        const char *report;
    };
    // Each row stops one step later or in another way than a full start. Only the quiet stop gives
    // 0 and shows no box; the others give -1, one box and a log entry naming the step.
    const Case cases[] = {
        {"quiet stop in InitCB", -1, 1, true, 0, false, nullptr},
        {"failed InitCB", 0, 1, true, -1, true, "Init returned 0,  Exit -1."},
        {"no program made", 1, 1, false, -1, true, "eng_main_program was not created."},
        {"window refused", 1, 0, true, -1, true, "PreCreateWindowCB() failed"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        config.init_result = c.init_result;
        config.pre_create_window_result = c.pre_create_window_result;
        config.create_program = c.create_program;
        boxes.clear();
        EngLogCapture log;
        EXPECT_EQ(WinMain(nullptr, nullptr, (char *)"", 1), c.expected_code);
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box && !boxes.empty())
        {
            // A search from position 0 that also ends there makes this a test of how the text
            // starts; what follows may differ from case to case.
            EXPECT_EQ(boxes[0].rfind("Error Running Program: The program had to terminate prematurely", 0),
                      0u);
        }
        if (c.report)
        {
            EXPECT_TRUE(log.Has(c.report)) << log.All();
        }
        // Whatever step stopped the run, no program may be left behind, or the next WinMain would
        // refuse to start.
        EXPECT_EQ(eng_main_program, nullptr);
        EXPECT_EQ(start_program, nullptr);
    }
}

TEST_F(EngWinMainFlow, ASecondProgramIsRefused)
{
    // Constructing the object is enough to make it the main program; no Init is needed. It is not
    // stored in start_program, so MainDeleteMainProgram cannot delete this object on the stack.
    StartProgram running;
    EngLogCapture log;
    EXPECT_EQ(WinMain(nullptr, nullptr, (char *)"", 1), -1);
    EXPECT_TRUE(log.Has("_WinMain@16", "eng_main_program already exists."));
}

TEST_F(EngWinMainFlow, CreatingTheWindowNeedsAProgram)
{
    EngLogCapture log;
    // No program exists in this test, so the call has to fail with a log entry before it asks one
    // for anything.
    EXPECT_FALSE(EngMainCreateMainWindowAndDevice());
    EXPECT_TRUE(log.Has("No main program"));
}

TEST_F(EngWinMainFlow, CommandLineIsTheArgumentsJoinedByBlanks)
{
    struct Case
    {
        std::vector<const char *> args;
        const char *expected;
    };
    // The program's own name is left out. Blanks are the only separator, so "a" and "b c" become
    // "a b c" and the border between the two arguments is lost.
    const Case cases[] = {
        {{"prog"}, ""}, {{"prog", "CONFIGURATION"}, "CONFIGURATION"}, {{"prog", "a", "b c"}, "a b c"}};
    // InitCB notes the command line and then stops quietly, so each run ends with 0 before a
    // window is needed.
    config.init_result = -1;
    for (const Case &c : cases)
    {
        std::vector<char *> argv;
        for (const char *a : c.args)
            argv.push_back(const_cast<char *>(a));
        // The list ends in a null pointer like the one main receives, and the count passed below
        // leaves it out.
        argv.push_back(nullptr);
        EXPECT_EQ(EngWinMainRunFromArguments((int)c.args.size(), argv.data()), 0);
        EXPECT_EQ(last_command_line, c.expected);
    }
}

TEST(EngMenuBar, AnAbsentMenuTakesNothingAndChangesNothing)
{
    EXPECT_FALSE(EngMenuIsOn());
    EXPECT_EQ(EngMenuGetVisibleHeight(), 0);
    EXPECT_FALSE(EngMenuMouseMove(10, 10));
    EXPECT_FALSE(EngMenuMousePress(1, 0));
    EXPECT_FALSE(EngMenuIsActive());
    EXPECT_FALSE(EngMenuDeactivate());
    // Activation is refused without a menu, and the check after it makes sure that the attempt
    // left no active state behind.
    EXPECT_FALSE(EngMenuActivate());
    EXPECT_FALSE(EngMenuIsActive());
    // Without a device the crop calls do nothing (and do not crash on null).
    _Dimension d = {0, 0, 10, 10};
    EngMenuTurnOnCropToDimension(&d);
    EngMenuTurnOnCropToDimension(nullptr);
    EngMenuTurnOnCrop(1, 2, 3, 4);
}
