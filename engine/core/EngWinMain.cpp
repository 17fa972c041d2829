/*
 * Takes the process from its arguments to its exit code: the arguments are joined into one command
 * line, the application creates its program, the window and device follow, and the main loop runs
 * until it returns. Once creation has been tried, each way out deletes the main program, and a
 * failed start shows its message before that.
 */
#include "engine/core/EngWinMain.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"

#include <string>

int WinMain(void *instance, void *previous_instance, char *command_line, int show)
{
    if (eng_main_program)
    {
        DebugError("_WinMain@16", "eng_main_program already exists.");
        return -1;
    }
    int exit_code = 0;
    char result = MainCreateAndInitMainProgram(instance, command_line, &exit_code);
    if (result != 1)
    {
        // A start that did not succeed but left exit_code at 0 ends quietly, without a message.
        if (exit_code != 0)
        {
            DebugError("_WinMain@16", "Init returned %d,  Exit %d.", (int)result, exit_code);
            EngMainShowPrematureExitMessage();
            EngMainDeleteMainProgram(0);
            return exit_code;
        }
        EngMainDeleteMainProgram(0);
        return 0;
    }
    if (!eng_main_program)
    {
        DebugError("_WinMain@16", "eng_main_program was not created.");
        EngMainShowPrematureExitMessage();
        EngMainDeleteMainProgram(0);
        return -1;
    }
    EngMainCheckInternals();
    if (!EngMainCreateMainWindowAndDevice())
    {
        EngMainShowPrematureExitMessage();
        EngMainDeleteMainProgram(0);
        return -1;
    }
    eng_main_program->RunMainLoop();
    EngMainDeleteMainProgram(0);
    return 0;
}

int EngWinMainRunFromArguments(int argc, char **argv)
{
    std::string line;
    for (int i = 1; i < argc; i++)
    {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    // data() gives the writable text that command_line asks for, and line lives until WinMain
    // returns. The arguments "a" and "b c" arrive as "a b c", so the borders between them are
    // lost.
    return WinMain(nullptr, nullptr, line.data(), 1);
}

char EngMainCreateMainWindowAndDevice()
{
    if (!eng_main_program)
    {
        DebugError(ENG_FUNC, "No main program");
        return false;
    }
    const char *name = MainGetProgramName();
    return eng_main_program->CreateMainWindowAndDevice(name, name, MainGetCreateWindowParms()) > 0;
}

void EngMainDeleteMainProgram(int)
{
    MainDeleteMainProgram();
}
