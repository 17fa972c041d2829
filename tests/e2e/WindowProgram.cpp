// A test program on the real window, device and platform layer: it writes every callback and
// input event it receives to the log named by CORVELLA_E2E_LOG, one line each, so that the
// driver script can compare them with the input it injected into the X server.
//
// Command-line words: "fatal" fails a fatal check after 20 frames; "init-fail" and "init-stop"
// answer InitCB with 0 and -1. Message boxes are written to the log and answered at once.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/pc/EngWindow.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Window.h"
#include "tests/e2e/E2eSupport.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// While this is null, Log does nothing, so a log file that can't be opened doesn't stop the
// program.
FILE *g_log = nullptr;

// The attribute lets the compiler check the arguments against the format text. It needs this
// separate declaration because GCC doesn't accept it in this place on a definition.
void Log(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void Log(const char *fmt, ...)
{
    if (!g_log)
        return;
    va_list args;
    va_start(args, fmt);
    vfprintf(g_log, fmt, args);
    va_end(args);
    fputc('\n', g_log);
    // Flushing each line lets the driver script read it while the program runs, and keeps it if
    // the process ends abruptly.
    fflush(g_log);
}

// Line breaks become spaces so that a box takes one log line, and text beyond 511 characters is
// cut. A yes/no box is answered No, others OK.
int AnswerBox(const char *text, const char *caption, unsigned type)
{
    char flat[512];
    snprintf(flat, sizeof(flat), "%s", text ? text : "");
    for (char *p = flat; *p; p++)
        if (*p == '\n')
            *p = ' ';
    Log("box %s: %s", caption ? caption : "", flat);
    return (type & NUI_MB_YESNO) ? NUI_ID_NO : NUI_ID_OK;
}

// A 16 x 16 picture in one colour, written as a 24-bit BMP file, for the texture cursor.
bool WriteCursorPicture(const char *path)
{
    FILE *f = fopen(path, "wb");
    if (!f)
        return false;
    // A BMP row must fill a multiple of 4 bytes. 16 * 3 = 48 already does, so no padding is
    // written; another size may need it. The pixel data comes to 48 * 16 = 768 bytes.
    const int size = 16, row = size * 3, data = row * size;
    unsigned char header[54] = {'B', 'M'};
    // Writes the lowest byte first, as BMP requires, whatever the machine's own byte order. The
    // file size 54 + 768 = 822 becomes 36 03 00 00 in hex.
    auto put32 = [&](int at, unsigned v)
    {
        for (int i = 0; i < 4; i++)
            header[at + i] = (unsigned char)(v >> (8 * i));
    };
    put32(2, 54 + data);
    put32(10, 54);
    put32(14, 40);
    put32(18, size);
    put32(22, size);
    header[26] = 1;
    header[28] = 24;
    put32(34, data);
    fwrite(header, 1, sizeof(header), f);
    // All pixels are alike, so BMP's bottom-up row order makes no difference here.
    for (int i = 0; i < size * size; i++)
    {
        const unsigned char bgr[3] = {0, 0, 255}; // red
        fwrite(bgr, 1, 3, f);
    }
    // Buffered bytes may reach the disk only at the close, so its result counts as the function's.
    return fclose(f) == 0;
}

class WindowTestProgram : public EngProgram
{
public:
    char fatal = false;
    // InitCB returns this unchanged, so it has to be set before the program is handed to
    // E2eInitProgram.
    char init_result = 1;
    int ticks = 0;
    int renders = 0;
    double started = 0;

    char InitCB(char *command_line) override
    {
        Log("cb InitCB <%s>", command_line ? command_line : "");
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        return init_result;
    }
    char PreCreateWindowCB(_EngCreateWindowParms *parms) override
    {
        Log("cb PreCreateWindowCB %d %dx%d", parms->windowed, parms->width, parms->height);
        return true;
    }
    char PreDeviceInitCB() override
    {
        Log("cb PreDeviceInitCB");
        const char *picture = getenv("CORVELLA_E2E_CURSOR");
        // The picture has to be written and closed before the window loads it, and the && keeps
        // that order. Without the variable there is no texture cursor.
        if (picture && WriteCursorPicture(picture))
            Log("texture cursor %d", eng_main_window->SetupTextureCursor_PC(picture, 0, 0, 32, 32, 0, 0, 0));
        return true;
    }
    char PostDeviceInitCB() override
    {
        Log("cb PostDeviceInitCB");
        return true;
    }
    char PreCreateGraphicsObjectsCB() override
    {
        Log("cb PreCreateGraphicsObjectsCB");
        return true;
    }
    char CreateGraphicsObjectsCB() override
    {
        Log("cb CreateGraphicsObjectsCB");
        return true;
    }
    char PostCreateGraphicsObjectsCB() override
    {
        Log("cb PostCreateGraphicsObjectsCB");
        return true;
    }
    void PreDestroyGraphicsObjectsCB() override { Log("cb PreDestroyGraphicsObjectsCB"); }
    void DestroyGraphicsObjectsCB() override { Log("cb DestroyGraphicsObjectsCB"); }
    void PostDestroyGraphicsObjectsCB() override { Log("cb PostDestroyGraphicsObjectsCB"); }
    void GraphicsDeviceReadyCB() override
    {
        Log("cb GraphicsDeviceReadyCB %d %dx%d", eng_main_windowed, eng_main_screen_width,
            eng_main_screen_height);
    }
    void PreDestroyGraphicsDeviceCB() override { Log("cb PreDestroyGraphicsDeviceCB"); }
    void PostDestroyGraphicsDeviceCB() override { Log("cb PostDestroyGraphicsDeviceCB"); }
    void WindowActivatedCB(char active) override { Log("cb WindowActivatedCB %d", active); }
    void OrientationChangedCB(int orientation) override { Log("cb OrientationChangedCB %d", orientation); }
    // The seconds run from the first tick. If there was none, started is still 0 and the raw clock
    // value is printed.
    void ExitCB() override
    {
        Log("frames ticks %d renders %d seconds %.2f", ticks, renders, eng_main_current_time - started);
        Log("cb ExitCB");
    }

    char TickCB() override
    {
        if (ticks == 0)
        {
            started = eng_main_current_time;
            Log("first tick");
        }
        // Counted before the tests below, so "fatal" strikes on the twentieth call and the rate is
        // logged on calls 60, 120 and so on.
        ticks++;
        if (ticks % 60 == 0)
            Log("tick %d rate %.1f", ticks, eng_main_frame_rate);
        if (fatal && ticks == 20)
            DebugExitIfFalse(false, ENG_FUNC, "Fatal check of the test program");
        // Never hang a test run.
        if (eng_main_current_time - started > 60)
        {
            Log("time out");
            RequestQuit();
        }
        return true;
    }
    void RenderCB() override
    {
        if (renders == 0)
            Log("first render");
        renders++;
        EngProgram::RenderCB();
    }
    char InputCB(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override
    {
        // Moves carry floats and other events ints, so each kind is read from its own member. The
        // casts cut fractions off: 12.7 is logged as 12.
        if (type == ENG_INPUT_MOUSE_MOVE)
            Log("input 1 %d %d", (int)p1.f, (int)p2.f);
        else
            Log("input %d %d %d", (int)type, p1.i, p2.i);
        return true;
    }
};
} // namespace

// --- The application's side of the start-up ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    WindowTestProgram *program = new WindowTestProgram;
    // strstr finds the word anywhere in the command line, even inside a longer one. If both init
    // words are given, "init-stop" wins, as it is tested last.
    program->fatal = command_line && strstr(command_line, "fatal") != nullptr;
    if (command_line && strstr(command_line, "init-fail"))
        program->init_result = 0;
    if (command_line && strstr(command_line, "init-stop"))
        program->init_result = -1;
    return E2eInitProgram(program, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

const char *MainGetProgramName()
{
    return "Corvella Window Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &e2e_parms;
}

int main(int argc, char **argv)
{
    const char *log = getenv("CORVELLA_E2E_LOG");
    g_log = fopen(log ? log : "window_program.log", "w");
    NativeUISetMessageBoxHandler(AnswerBox);
    E2eSetWindowParms(640, 480);
    // Has to be set before the run below, since the engine gets these parameters through
    // MainGetCreateWindowParms.
    e2e_parms.double_clicks = true;
    int code = EngWinMainRunFromArguments(argc, argv);
    // Written after the run has returned, so the log is closed only after this line.
    Log("exit %d", code);
    if (g_log)
        fclose(g_log);
    return code;
}
