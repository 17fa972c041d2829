// The program's start as far as this build has it: the real start-up (the process set-up, the
// settings file, the texts, the weekly check and, when it is asked for, the start-up settings
// dialog) up to the creation of the game object, which is the recording stand-in of the program's
// unit tests. Then it ends as a clean exit does, writing the settings file.
//
// Usage: e2e_startup [command line]. Prints "started windowed=W size=WxH" once the game object is
// made, or "ended <code>" when the start-up ended before it. With STARTUP_DIALOG_OFF=1 in the
// environment the start-up dialog is switched off before the exit, as the player's start-up option
// does.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngMain.h"
#include "engine/core/EngWinMain.h"
#include "game/Program.h"
#include "game/ResolutionSettings.h"

int main(int argc, char **argv)
{
    char command_line[64] = "";
    if (argc > 1)
        snprintf(command_line, sizeof(command_line), "%s", argv[1]);
    int exit_code = 0;
    if (!MainCreateAndInitMainProgram(nullptr, command_line, &exit_code))
    {
        printf("ended %d\n", exit_code);
        MainDeleteMainProgram();
        return 0;
    }
    printf("started windowed=%d size=%dx%d\n", (int)eng_main_windowed, eng_main_screen_width,
           eng_main_screen_height);
    fflush(stdout);
    const char *off = getenv("STARTUP_DIALOG_OFF");
    if (off && strcmp(off, "1") == 0)
        ResolutionGetSettings()->show_startup_dialog = 0;
    // The clean exit writes the settings with their real start-up-dialog byte.
    ResolutionSaveToFile();
    MainDeleteMainProgram();
    printf("cb ExitCB\n");
    return 0;
}
