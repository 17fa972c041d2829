// The message after a failed start or a fatal exit without popup texts.

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngWinMain.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Input.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32Window.h"

void EngMainShowPrematureExitMessage()
{
    if (!EngMiscExitProgramNow(true))
        return;
    // The log is offered only if it has a name and the file exists. Otherwise the box says that
    // there is none.
    const char *log = DebugGetLogFilename();
    char has_log = log && log[0] && EngFileExists(log, false);

    Win32Msg msg;
    // Empties the message queue first, so that keys or clicks meant for the program do not answer
    // the box.
    while (Win32PeekMessage(&msg, true))
    {
    }
    // Each call raises the pointer's display counter by one and it shows from 0 upwards, so a
    // counter down to -4 is made good.
    for (int i = 0; i < 4; i++)
        Win32ShowCursor(true);

    if (has_log)
    {
        int answer =
            NativeUIShowMessageBox("The program had to terminate prematurely.\n\nDo you wish to see the log file ?",
                            "Error Running Program", NUI_MB_ICONERROR | NUI_MB_YESNO);
        if (answer == NUI_ID_YES)
            Win32ShellOpen(log);
    }
    else
        NativeUIShowMessageBox("The program had to terminate prematurely. No error logs were generated.",
                        "Error Running Program", NUI_MB_ICONERROR | NUI_MB_OK);
}
