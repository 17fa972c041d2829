/*
 * Lets the window tests run without a renderer, real display modes or message boxes, and turns
 * what the engine does into plain strings. Device steps, message boxes and the program's
 * callbacks, except for TickCB, append to the one list events, so their order among each other can
 * be compared. SetUp() installs the replacements before it makes the program, Open() creates
 * window and device through them, and TearDown() deletes the program before it takes them out
 * again. Messages still travel through the engine's own queue handling.
 */
#include "EngWindowTestSupport.h"

#include "engine/core/EngMain.h"

#include <SDL.h>

#include <string.h>

namespace window_test
{
std::vector<std::string> events;
int message_boxes = 0;
bool device_create_fails = false;

std::string Joined(const std::vector<std::string> &list)
{
    std::string all;
    for (const std::string &e : list)
        all += (all.empty() ? "" : ", ") + e;
    return all;
}

// Picks matching entries from the whole list, wherever they stand. "device.create" finds
// "device.create 1 800x600", while "CreateGraphicsObjectsCB" does not find
// "PreCreateGraphicsObjectsCB". An empty prefix returns everything.
std::vector<std::string> EventsOf(const char *prefix)
{
    std::vector<std::string> out;
    for (const std::string &e : events)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

void ClearEvents()
{
    events.clear();
}

namespace
{
void Record(const std::string &e)
{
    events.push_back(e);
}

// --- A device that only records its life ---
struct FakeDevice
{
    bool created = false;
};

// The pointer is a FakeDevice under another type, so only the functions of this table may look
// behind it. Remove() casts it back and frees it.
EngDevice *Make(EngWindow *)
{
    Record("device.make");
    return reinterpret_cast<EngDevice *>(new FakeDevice);
}
void Remove(EngDevice *d)
{
    Record("device.remove");
    delete reinterpret_cast<FakeDevice *>(d);
}
// The attempt is recorded before the failure flag is looked at, so a failed creation shows in the
// list too, and IsCreated() stays false after it. std::to_string() prints the char flag as a
// number, 0 or 1.
char Create(EngDevice *d, char windowed, int w, int h, int, int)
{
    Record("device.create " + std::to_string(windowed) + " " + std::to_string(w) + "x" + std::to_string(h));
    if (device_create_fails)
        return false;
    reinterpret_cast<FakeDevice *>(d)->created = true;
    return true;
}
char IsCreated(EngDevice *d)
{
    return reinterpret_cast<FakeDevice *>(d)->created;
}
// Keeps the object, so that the same device can be created again; freeing it is left to Remove().
void Release(EngDevice *d)
{
    Record("device.release");
    reinterpret_cast<FakeDevice *>(d)->created = false;
}
void Nothing(EngDevice *) {}
void Resized(EngDevice *)
{
    Record("device.resized");
}
void Cursor(EngDevice *, _EngWindowTextureCursor *)
{
    Record("device.cursor");
}
void Crop(EngDevice *, float, float, float, float)
{
    Record("device.crop");
}
// The entries are matched by position alone. Several share one signature, such as Remove, Release
// and Resized, so two of them swapped would still compile.
const _EngWindowDeviceOps fake_ops = {Make,    Remove,  Create,  IsCreated, Release, Nothing,
                                      Resized, Nothing, Nothing, Nothing,   Cursor,  Crop};

// --- Display modes: 1280x1024x32, 1024x768x32, 800x600x32; the desktop 1280x1024 ---
char Modes(EngResModes *m)
{
    const int list[3][3] = {{1280, 1024, 32}, {1024, 768, 32}, {800, 600, 32}};
    if (!m->AllocModesList(3))
        return false;
    for (int i = 0; i < 3; i++)
    {
        _EngResMode *mode = &m->GetModeArray()[i];
        mode->width = list[i][0];
        mode->height = list[i][1];
        mode->bits_per_pixel = list[i][2];
        mode->num_aa = 1;
    }
    _EngResMode *w = m->GetWindowedModeRecord();
    w->width = 1280;
    w->height = 1024;
    w->bits_per_pixel = 24;
    w->num_aa = 1;
    return true;
}
// Takes the wanted mode through the pointers and writes the closest one back. For 1000x700x32 the
// costs are 280 + 324 = 604, 24 + 68 = 92 and 200 + 100 = 300, so 1024x768 is chosen. A depth that
// is 8 bits off adds 80000, far more than these size differences, and a tie keeps the earlier
// entry.
char Closest(EngResModes *m, int *w, int *h, int *bpp)
{
    int best = 0, best_cost = 1000000000;
    for (int i = 0; i < 3; i++)
    {
        _EngResMode *mode = &m->GetModeArray()[i];
        int cost = abs(mode->bits_per_pixel - *bpp) * 10000 + abs(mode->width - *w) + abs(mode->height - *h);
        if (cost < best_cost)
            best = i, best_cost = cost;
    }
    *w = m->GetModeArray()[best].width;
    *h = m->GetModeArray()[best].height;
    *bpp = m->GetModeArray()[best].bits_per_pixel;
    return true;
}
char Windowed(EngResModes *m, int *w, int *h, int *bpp)
{
    *w = 1280;
    *h = 1024;
    if (bpp)
        *bpp = m->GetWindowedModeRecord()->bits_per_pixel;
    return true;
}
int CountW(EngResModes *)
{
    return 1;
}
int CountF(EngResModes *, int)
{
    return 1;
}
const char *TextW(EngResModes *, int)
{
    return "";
}
const char *TextF(EngResModes *, int, int)
{
    return "";
}
void ReleaseModes(EngResModes *) {}
const _EngResModesBackEnd fake_modes = {Modes, Closest, Windowed, CountW, CountF, TextW, TextF, ReleaseModes};

int CountingBox(const char *text, const char *caption, unsigned)
{
    message_boxes++;
    Record(std::string("box ") + caption + ": " + text);
    return NUI_ID_NO;
}

std::string Input(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2)
{
    if (type == ENG_INPUT_MOUSE_MOVE)
        return "input 1 " + std::to_string((int)p1.f) + " " + std::to_string((int)p2.f);
    return "input " + std::to_string((int)type) + " " + std::to_string(p1.i) + " " + std::to_string(p2.i);
}
} // namespace

char RecordingProgram::PreCreateWindowCB(_EngCreateWindowParms *)
{
    Record("PreCreateWindowCB");
    return pre_create_window_result;
}
char RecordingProgram::PreDeviceInitCB()
{
    Record("PreDeviceInitCB");
    return pre_device_init_result;
}
char RecordingProgram::PostDeviceInitCB()
{
    Record("PostDeviceInitCB");
    return true;
}
char RecordingProgram::PreCreateGraphicsObjectsCB()
{
    Record("PreCreateGraphicsObjectsCB");
    return true;
}
char RecordingProgram::CreateGraphicsObjectsCB()
{
    Record("CreateGraphicsObjectsCB");
    return create_objects_result;
}
char RecordingProgram::PostCreateGraphicsObjectsCB()
{
    Record("PostCreateGraphicsObjectsCB");
    return true;
}
void RecordingProgram::PreDestroyGraphicsObjectsCB()
{
    Record("PreDestroyGraphicsObjectsCB");
}
void RecordingProgram::DestroyGraphicsObjectsCB()
{
    Record("DestroyGraphicsObjectsCB");
}
void RecordingProgram::PostDestroyGraphicsObjectsCB()
{
    Record("PostDestroyGraphicsObjectsCB");
}
char RecordingProgram::TickCB()
{
    return true;
}
char RecordingProgram::InputCB(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2)
{
    Record(Input(type, p1, p2));
    return true;
}
void RecordingProgram::OrientationChangedCB(int orientation)
{
    Record("OrientationChangedCB " + std::to_string(orientation));
}
void RecordingProgram::PowerSuspendCB(char suspending)
{
    Record("PowerSuspendCB " + std::to_string(suspending));
}
void RecordingProgram::WindowActivatedCB(char active)
{
    Record("WindowActivatedCB " + std::to_string(active));
}
void RecordingProgram::WindowMinimisedCB(char minimised)
{
    Record("WindowMinimisedCB " + std::to_string(minimised));
}
void RecordingProgram::GraphicsDeviceReadyCB()
{
    Record("GraphicsDeviceReadyCB");
}
void RecordingProgram::PreDestroyGraphicsDeviceCB()
{
    Record("PreDestroyGraphicsDeviceCB");
}
void RecordingProgram::PostDestroyGraphicsDeviceCB()
{
    Record("PostDestroyGraphicsDeviceCB");
}
void RecordingProgram::ExitCB()
{
    Record("ExitCB");
}
char RecordingProgram::CloseRequestedCB()
{
    Record("CloseRequestedCB");
    return close_requested_result;
}

void WindowFixture::SetUp()
{
    EngTimerInit();
    ClearEvents();
    message_boxes = 0;
    device_create_fails = false;
    EngWindowDeviceSetOps(&fake_ops);
    EngResModesSetBackEnd(&fake_modes);
    NativeUISetMessageBoxHandler(CountingBox);
    program = new RecordingProgram;
    memset(&parms, 0, sizeof(parms));
}

// The program goes first, while the device table is still installed, because a FakeDevice it still
// has must be freed by Remove() and not by other device code.
void WindowFixture::TearDown()
{
    delete program;
    program = nullptr;
    // Nothing of this test may reach the next one.
    Win32Msg msg;
    while (Win32PeekMessage(&msg, true))
    {
    }
    EngWindowDeviceSetOps(nullptr);
    EngResModesSetBackEnd(nullptr);
    NativeUISetMessageBoxHandler(nullptr);
}

bool WindowFixture::Open(int width, int height, char windowed)
{
    parms.x = -1;
    parms.y = -1;
    parms.width = width;
    parms.height = height;
    parms.bits_per_pixel = 32;
    parms.windowed = windowed;
    // Compared with 1 because the creation can also return -1, which would count as true in a
    // plain test.
    bool ok = program->CreateMainWindowAndDevice("Test window", "CorvellaTestWindow", &parms) == 1;
    // Let the window settle (shown, exposed) before the test looks at its messages.
    PumpAll(0.2);
    return ok;
}

void WindowFixture::Send(Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    Win32PostMessage(Handle(), message, wparam, lparam);
    EngMiscProcessOneMessage();
}

// Runs for the whole time given, even when the queue is empty in between: a return of 1 only leads
// to a 5 ms sleep, so events that the window system delivers late are still handled.
void WindowFixture::PumpAll(double seconds)
{
    double end = EngMainGetTimeNow() + seconds;
    while (EngMainGetTimeNow() < end)
    {
        if (EngMiscProcessOneMessage() == 1)
            SDL_Delay(5);
    }
}

// Asked for anew at each use, since a mode toggle replaces the window and a close leaves none.
HWND WindowFixture::Handle() const
{
    return eng_main_window ? eng_main_window->GetWindowHandle_PC() : nullptr;
}
} // namespace window_test
