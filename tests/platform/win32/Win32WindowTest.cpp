// The window layer turns SDL events into window messages: keys to virtual-key codes and system
// keys, text to 8-bit characters, the double-click and client-area rules, wheel deltas, the
// leave notification, closing, and the dropping of events for windows that are gone.

#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Stop.h"
#include "platform/win32/Win32Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
// After the test framework, whose names Xlib's macros would take.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <pthread.h>

#include <string>
#include <thread>
#include <vector>

// Last: X's macros (Bool, None) would clash with the test library's names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace
{
// Filled only by messages that reach the window procedure. Take reads the queue without
// dispatching, so messages it returns do not show up here.
std::vector<std::string> received;

// Records before the default handling, so a message sent from inside that handling is listed after
// the one that caused it.
intptr_t RecordingProc(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    received.push_back(std::to_string((int)message) + " " + std::to_string((long long)wparam));
    return Win32DefWindowProc(window, message, wparam, lparam);
}

// Gives each test a fresh window with an empty queue. A test pushes SDL events addressed to the
// window's id, and Take returns the messages the layer made of them.
class Win32Layer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        received.clear();
        Win32WindowClass plain = {"Win32LayerTest", RecordingProc, false};
        Win32WindowClass clicks = {"Win32LayerTestClicks", RecordingProc, true};
        // Every test registers both classes again. After the first time the answer is
        // W32_REGISTER_EXISTS, which does no harm and is not looked at.
        Win32RegisterClass(&plain);
        Win32RegisterClass(&clicks);
        // The virtual call picks the class here because SetUp runs on the finished object; in the
        // fixture's constructor the derived answer would not be used yet.
        window = Win32CreateWindow(DoubleClicks() ? "Win32LayerTestClicks" : "Win32LayerTest", "Layer test",
                                   W32_STYLE_OVERLAPPED, 10, 10, 320, 240);
        ASSERT_NE(window, nullptr);
        // Gives the events of the window's opening time to arrive, so that Drain removes them and
        // they do not mix with those a test pushes.
        SDL_Delay(50);
        Drain();
        id = SDL_GetWindowID(Win32WindowGetSDLWindow(window));
    }
    void TearDown() override
    {
        // A test may have destroyed the window itself.
        if (Win32IsWindow(window))
            Win32DestroyWindow(window);
        // Leftover messages would otherwise be waiting when the next test starts.
        Drain();
    }
    virtual bool DoubleClicks() const { return false; }

    // Every message now waiting, as "kind wparam".
    std::vector<std::string> Take()
    {
        SDL_PumpEvents();
        std::vector<std::string> out;
        Win32Msg msg;
        // Peeking with true removes each message. Those of other windows are thrown away, while a
        // quit message is kept by its kind, whatever window it carries.
        while (Win32PeekMessage(&msg, true))
            if (msg.window == window || msg.message == W32_MSG_QUIT)
                out.push_back(std::to_string((int)msg.message) + " " + std::to_string((long long)msg.wparam));
        return out;
    }
    void Drain()
    {
        SDL_PumpEvents();
        Win32Msg msg;
        while (Win32PeekMessage(&msg, true))
        {
        }
    }
    // The modifiers travel in the event itself, so no real key has to be held down.
    void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod)
    {
        SDL_Event e = {};
        e.type = type;
        e.key.windowID = id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // The clicks argument is the press count SDL would have worked out from time and distance;
    // setting it by hand makes the double-click tests independent of both.
    void PushButton(Uint32 type, Uint8 button, int x, int y, Uint8 clicks)
    {
        SDL_Event e = {};
        e.type = type;
        e.button.windowID = id;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // For size events data1 and data2 are the width and height; events that have no use for them
    // leave them at 0.
    void PushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    // Builds the same text as Take, number of the kind, a space, then wparam, so that expected and
    // received lists compare directly.
    static std::string M(Win32MessageKind kind, long long wparam)
    {
        return std::to_string((int)kind) + " " + std::to_string(wparam);
    }

    HWND window = nullptr;
    Uint32 id = 0;
};

// Runs the same fixture on a window whose class asks for double clicks.
class Win32LayerDoubleClicks : public Win32Layer
{
    bool DoubleClicks() const override { return true; }
};
} // namespace

TEST(Win32Keys, SDLKeysBecomeVirtualKeyCodes)
{
    struct Case
    {
        SDL_Keycode key;
        int vk;
    };
    // SDL's lower-case letters map to the upper-case codes, and left and right Shift share 16. The
    // keypad's Enter shares 13 with Return, but its digits have codes of their own: 0x60 for KP_0
    // against '0'. A key without a code gives 0.
    const Case cases[] = {
        {'a', 'A'},         {'z', 'Z'},          {'0', '0'},          {'9', '9'},
        {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},   {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},      {SDLK_SPACE, 32},    {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},   {SDLK_RALT, 18},     {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22},
        {SDLK_END, 0x23},   {SDLK_HOME, 0x24},   {SDLK_LEFT, 0x25},   {SDLK_UP, 0x26},
        {SDLK_RIGHT, 0x27}, {SDLK_DOWN, 0x28},   {SDLK_DELETE, 0x2E}, {SDLK_INSERT, 0x2D},
        {SDLK_F1, 0x70},    {SDLK_F10, 0x79},    {SDLK_F12, 0x7B},    {SDLK_KP_0, 0x60},
        {SDLK_KP_9, 0x69},  {SDLK_COMMA, 0xBC},  {SDLK_MINUS, 0xBD},  {SDLK_PERIOD, 0xBE},
        {SDLK_UNKNOWN, 0},  {SDLK_F13, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Win32VirtualKeyFromSDLKey(c.key), c.vk) << c.key;
}

TEST(Win32LParam, PacksSignedWords)
{
    struct Case
    {
        int low, high;
    };
    // Each half is a signed 16-bit word. In {-5, 7} the low word is stored as 0xFFFB: its sign
    // must come back on reading and must not spill into the 7 above it. 32767 and -32768 are the
    // ends of the range.
    for (Case c : {Case{0, 0}, Case{100, 80}, Case{-5, 7}, Case{32767, -32768}, Case{-1, -1}})
    {
        intptr_t l = Win32MakeLParam(c.low, c.high);
        EXPECT_EQ(Win32LParamLow(l), c.low);
        EXPECT_EQ(Win32LParamHigh(l), c.high);
    }
}

TEST(Win32Cursor, DisplayCounterHidesBelowZero)
{
    // The counter's value on entry is not known, so it is worked out from a first show, which adds
    // one. The two hides and the last show then bring it back to where it was.
    int start = Win32ShowCursor(true) - 1;
    EXPECT_EQ(Win32ShowCursor(false), start);
    EXPECT_EQ(Win32ShowCursor(false), start - 1);
    EXPECT_EQ(Win32ShowCursor(true), start);
}

TEST_F(Win32Layer, KeysWithAltOrTheSystemKeysArriveAsSystemKeys)
{
    struct Case
    {
        SDL_Keycode key;
        Uint16 mod;
        std::vector<std::string> expected;
    };
    // Alt held turns a key into a system key, and Alt itself, F10 and F11 are system keys on their
    // own. Ctrl with C or V adds the control character, the letter's place in the alphabet (3 and
    // 22), but Ctrl with X does not, nor does Ctrl with C once Alt is held too. F13 has no
    // virtual-key code and gives no message.
    const Case cases[] = {
        {'a', KMOD_NONE, {M(W32_MSG_KEYDOWN, 'A')}},
        {SDLK_RETURN, KMOD_LALT, {M(W32_MSG_SYSKEYDOWN, 13)}},
        {SDLK_LALT, KMOD_NONE, {M(W32_MSG_SYSKEYDOWN, 18)}},
        {SDLK_F10, KMOD_NONE, {M(W32_MSG_SYSKEYDOWN, 0x79)}},
        {SDLK_F11, KMOD_NONE, {M(W32_MSG_SYSKEYDOWN, 0x7A)}},
        {SDLK_F9, KMOD_NONE, {M(W32_MSG_KEYDOWN, 0x78)}},
        {'c', KMOD_LCTRL, {M(W32_MSG_KEYDOWN, 'C'), M(W32_MSG_CHAR, 3)}},
        {'v', KMOD_RCTRL, {M(W32_MSG_KEYDOWN, 'V'), M(W32_MSG_CHAR, 22)}},
        {'x', KMOD_LCTRL, {M(W32_MSG_KEYDOWN, 'X')}},
        {'c', KMOD_LCTRL | KMOD_LALT, {M(W32_MSG_SYSKEYDOWN, 'C')}},
        {SDLK_F13, KMOD_NONE, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.key);
        PushKey(SDL_KEYDOWN, c.key, c.mod);
        EXPECT_EQ(Take(), c.expected);
    }
    // Releases split into plain and system keys by the same rule as presses.
    PushKey(SDL_KEYUP, 'a', KMOD_NONE);
    PushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(Take(), (std::vector<std::string>{M(W32_MSG_KEYUP, 'A'), M(W32_MSG_SYSKEYUP, 13)}));
}

TEST_F(Win32Layer, TextBecomesEightBitCharacters)
{
    struct Case
    {
        const char *utf8;
        std::vector<std::string> expected;
    };
    // One message comes for each character, not for each byte: C3 A9 carries the bits 00011 and
    // 101001, which join to 0xE9. The four-byte letter arrives as the single number 0x1F600, not
    // as two halves, and its neighbours x and y are kept.
    const Case cases[] = {
        {"a", {M(W32_MSG_CHAR, 'a')}},
        {"Hi", {M(W32_MSG_CHAR, 'H'), M(W32_MSG_CHAR, 'i')}},
        {"\xC3\xA9", {M(W32_MSG_CHAR, 0xE9)}}, // e acute
        // Letters without an 8-bit code come with their Unicode number, for the control to refuse.
        {"\xE2\x82\xAC", {M(W32_MSG_CHAR, 0x20AC)}}, // the euro sign
        {"\xE5\x90\x8D", {M(W32_MSG_CHAR, 0x540D)}}, // a CJK letter
        {"\xC3", {}},                                 // cut short
        {"\xC2\x85", {}},                             // a control character
        {"x\xF0\x9F\x98\x80y", {M(W32_MSG_CHAR, 'x'), M(W32_MSG_CHAR, 0x1F600), M(W32_MSG_CHAR, 'y')}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.utf8);
        SDL_Event e = {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        // The event holds the text in an array of fixed size; snprintf keeps within it and ends it
        // with a null.
        snprintf(e.text.text, sizeof(e.text.text), "%s", c.utf8);
        SDL_PushEvent(&e);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Win32Layer, PointerEventsOutsideTheClientAreaAreDropped)
{
    // The client area is 320 by 240, so 319,239 is its last pixel and still counts, while x = 400
    // lies outside. The middle button's release is reported even though no press came before it.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, 1);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 10, 1); // released outside: no message
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 319, 239, 1);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5, 1);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = -3;
    motion.motion.y = 10;
    SDL_PushEvent(&motion);
    // The queue holds its own copy of a pushed event, so the same one can be altered and pushed
    // again. Only this second position, x = 30, becomes a move.
    motion.motion.x = 30;
    SDL_PushEvent(&motion);
    EXPECT_EQ(Take(), (std::vector<std::string>{M(W32_MSG_LBUTTONDOWN, 0), M(W32_MSG_RBUTTONDOWN, 0),
                                                M(W32_MSG_MBUTTONUP, 0), M(W32_MSG_MOUSEMOVE, 0)}));
}

TEST_F(Win32Layer, WithoutDoubleClicksASecondPressIsAPress)
{
    // SDL reports a second quick press here, but the window's class did not ask for double clicks.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, 2);
    EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_LBUTTONDOWN, 0)});
}

TEST_F(Win32LayerDoubleClicks, EverySecondQuickPressIsADoubleClick)
{
    struct Case
    {
        Uint8 clicks;
        Win32MessageKind expected;
    };
    // Even counts are double clicks and odd ones plain presses, so four quick presses make two
    // pairs instead of one pair and two loose presses.
    for (Case c : {Case{1, W32_MSG_LBUTTONDOWN}, Case{2, W32_MSG_LBUTTONDBLCLK}, Case{3, W32_MSG_LBUTTONDOWN},
                   Case{4, W32_MSG_LBUTTONDBLCLK}})
    {
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, c.clicks);
        EXPECT_EQ(Take(), std::vector<std::string>{M(c.expected, 0)}) << (int)c.clicks;
    }
    // Only the left button has double clicks.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10, 2);
    EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_RBUTTONDOWN, 0)});
}

// SDL pairs presses into double clicks; the layer narrows its pairing distance to the desktop's
// double-click rectangle, so that presses on neighbouring list rows stay single clicks.
TEST_F(Win32LayerDoubleClicks, PressesPairOnlyWithinTheDoubleClickRectangle)
{
    // The fixture's window already exists here, so the hint must have been set by then; null would
    // mean that it has no value at all.
    const char *radius = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS);
    ASSERT_NE(radius, nullptr);
    EXPECT_STREQ(radius, "2");
}

TEST_F(Win32Layer, WheelNotchesBecomeDeltasOf120)
{
    struct Case
    {
        int y;
        Uint32 direction;
        long long delta;
    };
    // One notch is 120 and the sign follows the direction: -2 gives -240. A flipped wheel reports
    // its movement reversed, so its 1 becomes -120.
    for (Case c : {Case{1, SDL_MOUSEWHEEL_NORMAL, 120}, Case{-2, SDL_MOUSEWHEEL_NORMAL, -240},
                   Case{1, SDL_MOUSEWHEEL_FLIPPED, -120}})
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        SDL_PushEvent(&e);
        EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_MOUSEWHEEL, c.delta)});
    }
}

TEST_F(Win32Layer, PointerOutsideTheClientAreaLeavesInsteadOfMovingOrReleasing)
{
    // While a button is held the pointer is captured and its positions outside arrive.
    ASSERT_TRUE(Win32TrackMouseLeave(window));
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = -40;
    motion.motion.y = 50;
    SDL_PushEvent(&motion);
    motion.motion.x = 400;
    SDL_PushEvent(&motion);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -40, 50, 1);
    // Two moves and a release outside give one message: the first uses up the leave request, and
    // the other two are dropped.
    EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_MOUSELEAVE, 0)});
}

TEST_F(Win32Layer, LeaveIsReportedOnlyOnceAfterARequest)
{
    // Nobody has asked to be told yet, so leaving passes without a message.
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(Win32TrackMouseLeave(window));
    // The first leave uses up the request, so the second, pushed before either is read, stays
    // silent.
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_MOUSELEAVE, 0)});
}

TEST_F(Win32Layer, WindowEventsBecomeStateMessages)
{
    struct Case
    {
        Uint8 event;
        std::vector<std::string> expected;
    };
    // A change of size gives two messages in a fixed order, the new size and then the end of the
    // sizing. A move gives only the latter.
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, {M(W32_MSG_ACTIVATE, 1)}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {M(W32_MSG_ACTIVATE, 0)}},
        {SDL_WINDOWEVENT_MINIMIZED, {M(W32_MSG_SIZE, W32_SIZE_MINIMIZED)}},
        {SDL_WINDOWEVENT_RESTORED, {M(W32_MSG_SIZE, W32_SIZE_RESTORED)}},
        {SDL_WINDOWEVENT_EXPOSED, {M(W32_MSG_PAINT, 0)}},
        {SDL_WINDOWEVENT_MOVED, {M(W32_MSG_EXITSIZEMOVE, 0)}},
        {SDL_WINDOWEVENT_SIZE_CHANGED, {M(W32_MSG_SIZE, W32_SIZE_RESTORED), M(W32_MSG_EXITSIZEMOVE, 0)}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE((int)c.event);
        // The fixture's own client size, so that the size events agree with the real window.
        PushWindowEvent(c.event, 320, 240);
        EXPECT_EQ(Take(), c.expected);
    }
    SDL_Event suspend = {};
    suspend.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&suspend);
    // The SDL event names no window, yet the broadcast must be addressed to this one, or Take
    // would have thrown it away.
    EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_POWERBROADCAST, W32_PBT_SUSPEND)});
}

TEST_F(Win32Layer, PowerBroadcastsPostedFromAnotherThreadArriveInOrder)
{
    // The system's sleep and wake are announced on a thread of the desktop module.
    std::thread announcer(
        []
        {
            EXPECT_TRUE(Win32PostPowerBroadcast(W32_PBT_SUSPEND));
            EXPECT_TRUE(Win32PostPowerBroadcast(W32_PBT_RESUMEAUTOMATIC));
        });
    // After the join both broadcasts are already posted, so the wait below must notice what came
    // before it began, and the order is that of the announcing thread.
    announcer.join();
    EXPECT_TRUE(Win32WaitMessage(1000)) << "a pump waiting for messages wakes";
    EXPECT_EQ(Take(), (std::vector<std::string>{M(W32_MSG_POWERBROADCAST, W32_PBT_SUSPEND),
                                                M(W32_MSG_POWERBROADCAST, W32_PBT_RESUMEAUTOMATIC)}));
}

// The wait watches the display's connection itself: what Xlib has read already, what arrives
// during the wait and another thread's wake-up each end it at once; nothing ends it at its time.
TEST_F(Win32Layer, AWaitEndsAtOnceForWhatArrivesAndRunsOutOtherwise)
{
    SDL_SysWMinfo info;
    // SDL compares this version with its own and fills in the structure only if they fit, so it
    // has to be set before the call.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(Win32WindowGetSDLWindow(window), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display *display = info.info.x11.display;
    // The window manager's close request, as the desktop sends it.
    auto send_close = [&]
    {
        // With an empty event mask the X server delivers the event to the client that created the
        // window. XSendEvent only places the request in Xlib's output buffer, so each use below
        // must sync or flush afterwards.
        XEvent close = {};
        close.xclient.type = ClientMessage;
        close.xclient.window = info.info.x11.window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        XSendEvent(display, info.info.x11.window, False, NoEventMask, &close);
    };
    // Returns how long the wait took and passes its answer out through woke, so that both can be
    // checked for each kind of wake-up.
    auto waited_ms = [](int timeout_ms, bool *woke)
    {
        const auto start = std::chrono::steady_clock::now();
        *woke = Win32WaitMessage(timeout_ms);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    };
    const std::vector<std::string> closed{M(W32_MSG_CLOSE, 0)};
    bool woke = false;

    // Ten milliseconds of slack for timers that round down; a wait that returned at once would
    // still fail.
    EXPECT_GE(waited_ms(150, &woke), 140);
    EXPECT_FALSE(woke) << "nothing came";
    // Read from the connection by a reply's wait before the wait begins: its descriptor shows
    // nothing, yet the event is there.
    send_close();
    XSync(display, False);
    // Half of the timeout is the dividing line: a slow machine still passes, while a wait that
    // slept its full three seconds does not.
    EXPECT_LT(waited_ms(3000, &woke), 1500);
    EXPECT_TRUE(woke) << "an event Xlib holds";
    EXPECT_EQ(Take(), closed);
    // Sent while the wait runs, after a wait that ran out (whose next look reads nothing).
    EXPECT_FALSE(Win32WaitMessage(50));
    Win32Msg msg;
    EXPECT_FALSE(Win32PeekMessage(&msg, false));
    std::thread desktop(
        [&]
        {
            // The pause lets the main thread enter its wait first; sent earlier, the event would
            // only repeat the case before.
            SDL_Delay(100);
            send_close();
            // The main thread is waiting, so this thread has to push the request out of the buffer
            // itself.
            XFlush(display);
        });
    EXPECT_LT(waited_ms(3000, &woke), 1500);
    desktop.join();
    EXPECT_TRUE(woke) << "an event arriving during the wait";
    EXPECT_EQ(Take(), closed);
    // Another thread's wake-up during the wait.
    std::thread announcer(
        []
        {
            SDL_Delay(100);
            Win32PostPowerBroadcast(W32_PBT_SUSPEND);
        });
    EXPECT_LT(waited_ms(3000, &woke), 1500);
    announcer.join();
    EXPECT_TRUE(woke) << "a power broadcast posted during the wait";
    EXPECT_EQ(Take(), std::vector<std::string>{M(W32_MSG_POWERBROADCAST, W32_PBT_SUSPEND)});
    // A request to stop ends the wait as its time would; the loop looks at the request.
    Win32InstallStopHandler();
    // The signal is aimed at the waiting thread. One sent to the whole process could be handled on
    // another thread and leave the wait uninterrupted.
    const pthread_t waiting = pthread_self();
    std::thread stopper(
        [waiting]
        {
            SDL_Delay(100);
            pthread_kill(waiting, SIGTERM);
        });
    EXPECT_LT(waited_ms(3000, &woke), 1500);
    stopper.join();
    EXPECT_FALSE(woke) << "a stop request";
    EXPECT_EQ(Win32GetStopRequest(), SIGTERM);
    // The request is kept until it is cleared and would otherwise be found by later tests in this
    // process.
    Win32ClearStopRequest();
}

TEST_F(Win32Layer, CloseRequestDestroysTheWindowThroughTheDefaultHandling)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PumpEvents();
    Win32Msg msg;
    ASSERT_TRUE(Win32PeekMessage(&msg, true));
    EXPECT_EQ(msg.message, W32_MSG_CLOSE);
    // Take would only read the message. Dispatching runs the window procedure, whose default
    // handling of a close destroys the window, so the destroy message is recorded before this call
    // returns.
    Win32DispatchMessage(&msg);
    EXPECT_EQ(received, (std::vector<std::string>{M(W32_MSG_CLOSE, 0), M(W32_MSG_DESTROY, 0)}));
    EXPECT_FALSE(Win32IsWindow(window));
    // Events still on their way to the destroyed window are dropped.
    PushKey(SDL_KEYDOWN, 'a', KMOD_NONE);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    SDL_PumpEvents();
    int for_it = 0;
    // The window is gone, so its handle serves only as a value to compare; each match adds one.
    while (Win32PeekMessage(&msg, true))
        for_it += msg.window == window;
    EXPECT_EQ(for_it, 0);
}

TEST_F(Win32Layer, PostedMessagesKeepTheirOrderAndDieWithTheWindow)
{
    // The quit message is posted between two others and must keep its place, not wait until the
    // queue is otherwise empty.
    Win32PostMessage(window, W32_MSG_KEYDOWN, 'A', 0);
    Win32PostQuitMessage(0);
    Win32PostMessage(window, W32_MSG_KEYUP, 'A', 0);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{M(W32_MSG_KEYDOWN, 'A'), M(W32_MSG_QUIT, 0), M(W32_MSG_KEYUP, 'A')}));
    Win32PostMessage(window, W32_MSG_KEYDOWN, 'B', 0);
    // The key message is still unread when its window goes, and must go with it.
    Win32DestroyWindow(window);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Win32Layer, ClassesAreRegisteredOnce)
{
    // The name was registered by SetUp. A repeat has an answer of its own, apart from failure, so
    // a caller can carry on; an empty name is a failure.
    Win32WindowClass again = {"Win32LayerTest", RecordingProc, false};
    EXPECT_EQ(Win32RegisterClass(&again), W32_REGISTER_EXISTS);
    Win32WindowClass nameless = {"", RecordingProc, false};
    EXPECT_EQ(Win32RegisterClass(&nameless), W32_REGISTER_FAILED);
    EXPECT_EQ(Win32CreateWindow("NoSuchClass", "x", W32_STYLE_OVERLAPPED, 0, 0, 10, 10), nullptr);
}

TEST_F(Win32Layer, ClientAndScreenCoordinatesRoundTrip)
{
    Win32Rect client;
    ASSERT_TRUE(Win32GetClientRect(window, &client));
    // The size given to Win32CreateWindow in SetUp is that of the client area, without the frame
    // the desktop adds.
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    int x = 5, y = 6;
    // Only the way there and back is checked, since the window manager may place the window
    // elsewhere than asked.
    ASSERT_TRUE(Win32ClientToScreen(window, &x, &y));
    ASSERT_TRUE(Win32ScreenToClient(window, &x, &y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

// A class's icon file is shown by each of its windows; a file that cannot be read leaves the
// desktop's default, and the window is made all the same.
// The window manager is told of a title only when it changes: counted as the changes of the
// window's name property that a second X connection sees.
TEST_F(Win32Layer, ATitleReachesTheWindowManagerOnlyWhenItChanges)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Win32WindowGetSDLWindow(window), &info) || info.subsystem != SDL_SYSWM_X11)
        GTEST_SKIP() << "not an X11 window";
    Display *watcher = XOpenDisplay(nullptr);
    ASSERT_NE(watcher, nullptr);
    const Window xwindow = info.info.x11.window;
    const Atom name = XInternAtom(watcher, "_NET_WM_NAME", False);
    // Property changes are sent only to clients that selected them. The sync makes sure the
    // selection is in force before the first title is set.
    XSelectInput(watcher, xwindow, PropertyChangeMask);
    XSync(watcher, False);
    auto changes = [&]
    {
        // The order matters: the first sync has the server carry out the title requests of SDL's
        // connection, the second brings the resulting events to the watcher. The other way round a
        // change could be missed and counted in the next step.
        XSync(info.info.x11.display, False);
        XSync(watcher, False);
        int count = 0;
        while (XPending(watcher))
        {
            XEvent event;
            XNextEvent(watcher, &event);
            // Other properties of the window may change as well and are not counted. Reading the
            // queue empty makes each count belong to one step.
            if (event.type == PropertyNotify && event.xproperty.atom == name)
                count++;
        }
        return count;
    };
    struct Step
    {
        const char *title;
        bool told;
    };
    // The first step repeats the title given in SetUp. Going back to it at the end is a change
    // again, since only the title now shown counts. The repeat with an accented letter checks that
    // such a text is also recognised as the same.
    const Step steps[] = {{"Layer test", false}, {"Layer test - Klondike", true}, {"Layer test - Klondike", false},
                          {"Caf\xe9", true},      {"Caf\xe9", false},              {"Layer test", true}};
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.title);
        ASSERT_TRUE(Win32SetWindowText(window, step.title));
        // Any number above zero will do; how many times the property is written for one title is
        // left open.
        EXPECT_EQ(changes() > 0, step.told);
    }
    EXPECT_STREQ(SDL_GetWindowTitle(Win32WindowGetSDLWindow(window)), "Layer test");
    XCloseDisplay(watcher);
}

TEST(Win32WindowIcon, EveryWindowOfAClassShowsItsIconFile)
{
    struct Case
    {
        const char *name;
        std::string file;
        bool icon;
    };
    const std::string images = std::string(CORVELLA_SOURCE_DIR) + "/tests/fixtures/images/";
    // Each case needs a class name of its own, because a name registers once and the icon file
    // belongs to the class.
    const Case cases[] = {
        {"Win32IconPng", images + "seed.png", true},
        {"Win32IconBmp", images + "seed.bmp", true},
        {"Win32IconMissing", images + "none.png", false},
        {"Win32IconNone", "", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // An empty file name is passed as null, meaning no icon. The other pointers lead into
        // cases, which outlives the loop.
        Win32WindowClass window_class = {c.name, Win32DefWindowProc, false, c.file.empty() ? nullptr : c.file.c_str()};
        // Registration succeeds for the missing file too; its absence shows only in
        // Win32WindowHasIcon.
        ASSERT_EQ(Win32RegisterClass(&window_class), W32_REGISTER_OK);
        HWND window = Win32CreateWindow(c.name, "Icon test", W32_STYLE_OVERLAPPED, 10, 10, 200, 150);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Win32WindowHasIcon(window), c.icon);
        Win32DestroyWindow(window);
    }
}
