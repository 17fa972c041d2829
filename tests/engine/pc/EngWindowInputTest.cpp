// Window messages become the frame's input events: the key-state table, the double-click rule,
// wheel lines, system keys, mouse tracking outside the window, the pumps and the cursors.

#include "EngWindowTestSupport.h"

#include "engine/core/EngMain.h"
#include "engine/pc/EngKeyStates.h"
#include "platform/win32/Win32Input.h"

#include <SDL.h>

#include <string.h>

using namespace window_test;

namespace
{
class EngWindowInput : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(Open(800, 600));
        ClearEvents();
    }
    std::string Inputs() const { return Joined(EventsOf("input")); }
};
} // namespace

TEST_F(EngWindowInput, KeysWriteTheKeyStateTableAndReachInputCB)
{
    Send(W32_MSG_KEYDOWN, 'A');
    EXPECT_EQ(EngKeyStates['A'], 2);
    Send(W32_MSG_CHAR, 'a');
    EngKeyStatesTickDone();
    Send(W32_MSG_KEYUP, 'A');
    EXPECT_EQ(EngKeyStates['A'], 0);
    Send(W32_MSG_KEYDOWN, W32_VK_LEFT);
    EXPECT_EQ(EngKeyStates[W32_VK_LEFT], 2);
    EXPECT_EQ(Inputs(), "input 5 65 0, input 7 97 0, input 6 65 0, input 5 37 0");
}

TEST_F(EngWindowInput, AKeyTappedBetweenTwoTicksIsSeenByTheNextTick)
{
    // Down and up before any tick: the tick still finds the key pressed, and it is up after it.
    Send(W32_MSG_KEYDOWN, W32_VK_TAB);
    Send(W32_MSG_KEYUP, W32_VK_TAB);
    EXPECT_EQ(EngKeyStates[W32_VK_TAB], 2);
    EngKeyStatesTickDone();
    EXPECT_EQ(EngKeyStates[W32_VK_TAB], 0);
    // Control held over a tapped Z: both are seen together, then both are up.
    Send(W32_MSG_KEYDOWN, W32_VK_CONTROL);
    Send(W32_MSG_KEYDOWN, 'Z');
    Send(W32_MSG_KEYUP, 'Z');
    Send(W32_MSG_KEYUP, W32_VK_CONTROL);
    EXPECT_EQ(EngKeyStates[W32_VK_CONTROL], 2);
    EXPECT_EQ(EngKeyStates['Z'], 2);
    EngKeyStatesTickDone();
    EXPECT_EQ(EngKeyStates[W32_VK_CONTROL], 0);
    EXPECT_EQ(EngKeyStates['Z'], 0);
    // Control seen down by a tick, then a digit tapped and Control let go before the next: the
    // next tick still sees the chord, and both are up after it.
    Send(W32_MSG_KEYDOWN, W32_VK_CONTROL);
    EngKeyStatesTickDone();
    Send(W32_MSG_KEYDOWN, '3');
    Send(W32_MSG_KEYUP, '3');
    Send(W32_MSG_KEYUP, W32_VK_CONTROL);
    EXPECT_EQ(EngKeyStates[W32_VK_CONTROL], 2);
    EXPECT_EQ(EngKeyStates['3'], 2);
    EngKeyStatesTickDone();
    EXPECT_EQ(EngKeyStates[W32_VK_CONTROL], 0);
    EXPECT_EQ(EngKeyStates['3'], 0);
    // With no other press since the tick, a held key's release is at once.
    Send(W32_MSG_KEYDOWN, W32_VK_SHIFT);
    EngKeyStatesTickDone();
    Send(W32_MSG_KEYUP, W32_VK_SHIFT);
    EXPECT_EQ(EngKeyStates[W32_VK_SHIFT], 0);
    // A press taken by its reader (cleared) and then released stays up.
    Send(W32_MSG_KEYDOWN, 'P');
    EngKeyStates['P'] = 0;
    Send(W32_MSG_KEYUP, 'P');
    EXPECT_EQ(EngKeyStates['P'], 0);
    // A tap after a held key's release: pressed again before the tick, seen by it.
    Send(W32_MSG_KEYDOWN, 'Q');
    EngKeyStatesTickDone();
    Send(W32_MSG_KEYUP, 'Q');
    EXPECT_EQ(EngKeyStates['Q'], 0);
    Send(W32_MSG_KEYDOWN, 'Q');
    Send(W32_MSG_KEYUP, 'Q');
    EXPECT_EQ(EngKeyStates['Q'], 2);
    EngKeyStatesTickDone();
    EXPECT_EQ(EngKeyStates['Q'], 0);
}

TEST_F(EngWindowInput, SystemKeysOnlyWriteTheTable)
{
    struct Case
    {
        int key;
        EngUInt8 after_down;
    };
    const Case cases[] = {{W32_VK_MENU, 2}, {W32_VK_F10, 2}, {W32_VK_F11, 2}, {W32_VK_F12, 2}, {'X', 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.key);
        Send(W32_MSG_SYSKEYDOWN, c.key);
        EXPECT_EQ(EngKeyStates[c.key], c.after_down);
        Send(W32_MSG_SYSKEYUP, c.key);
        EXPECT_EQ(EngKeyStates[c.key], 0);
    }
    EXPECT_EQ(Inputs(), "");
}

TEST_F(EngWindowInput, WheelReportsNotchesTimesThreeLines)
{
    struct Case
    {
        int delta;
        const char *expected;
    };
    const Case cases[] = {{120, "input 4 3 2"},
                          {-120, "input 4 -3 2"},
                          {240, "input 4 6 2"},
                          {60, "input 4 0 2"},
                          {-200, "input 4 -3 2"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.delta);
        ClearEvents();
        Send(W32_MSG_MOUSEWHEEL, c.delta);
        EXPECT_EQ(Inputs(), c.expected);
    }
}

TEST_F(EngWindowInput, ButtonsReportKindTwoAndWriteTheTable)
{
    struct Case
    {
        Win32MessageKind message;
        int key;
        EngUInt8 state;
        const char *expected;
    };
    const Case cases[] = {
        {W32_MSG_LBUTTONDOWN, W32_VK_LBUTTON, 2, "input 2 0 1"},
        {W32_MSG_LBUTTONUP, W32_VK_LBUTTON, 0, "input 2 0 0"},
        {W32_MSG_RBUTTONDOWN, W32_VK_RBUTTON, 2, "input 2 1 1"},
        {W32_MSG_RBUTTONUP, W32_VK_RBUTTON, 0, "input 2 1 0"},
        {W32_MSG_MBUTTONDOWN, W32_VK_MBUTTON, 2, "input 2 2 1"},
        {W32_MSG_MBUTTONUP, W32_VK_MBUTTON, 0, "input 2 2 0"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.expected);
        ClearEvents();
        Send(c.message, 0, Win32MakeLParam(10, 20));
        EXPECT_EQ(EngKeyStates[c.key], c.state);
        EXPECT_EQ(Inputs(), c.expected);
    }
}

TEST_F(EngWindowInput, DoubleClickSwallowsAQuickRelease)
{
    struct Case
    {
        const char *name;
        double release_after;
        const char *expected;
    };
    const Case cases[] = {
        {"quick release", 0.05, "input 2 0 1, input 2 0 0, input 3 0 0"},
        {"slow release", 0.15, "input 2 0 1, input 2 0 0, input 3 0 0, input 2 0 0"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearEvents();
        eng_main_current_time = 50.0;
        Send(W32_MSG_LBUTTONDOWN);
        Send(W32_MSG_LBUTTONUP);
        Send(W32_MSG_LBUTTONDBLCLK);
        EXPECT_EQ(EngKeyStates[W32_VK_LBUTTON], 0); // the double click leaves the table alone
        eng_main_current_time = 50.0 + c.release_after;
        EngKeyStates[W32_VK_LBUTTON] = 2;
        Send(W32_MSG_LBUTTONUP);
        EXPECT_EQ(EngKeyStates[W32_VK_LBUTTON], 0);
        EXPECT_EQ(Inputs(), c.expected);
        // The swallowing is used up: the next release is reported.
        ClearEvents();
        Send(W32_MSG_LBUTTONUP);
        EXPECT_EQ(Inputs(), "input 2 0 0");
    }
}

TEST_F(EngWindowInput, MouseMovesReportWindowPixels)
{
    Send(W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(123, 456));
    Send(W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(-5, 7));
    EXPECT_EQ(Inputs(), "input 1 123 456, input 1 -5 7");
    EXPECT_FALSE(eng_main_window->IsPointerOutside_PC());
}

TEST_F(EngWindowInput, ReleasingTheLeftButtonOutsideClearsItOnTheNextTick)
{
    Send(W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(10, 10));
    Send(W32_MSG_LBUTTONDOWN, 0, Win32MakeLParam(10, 10));
    Send(W32_MSG_MOUSELEAVE);
    ASSERT_TRUE(eng_main_window->IsPointerOutside_PC());
    EXPECT_EQ(EngKeyStates[W32_VK_LBUTTON], 2);
    ClearEvents();
    // The real button is up (nobody presses it here): the tick notices the release.
    eng_main_window->TrackMouse_PC();
    EXPECT_EQ(EngKeyStates[W32_VK_LBUTTON], 0);
    EXPECT_TRUE(*eng_main_window->GetButtonReleasedOutsideFlag());
    EXPECT_TRUE(EventsOf("input 2").empty());
    // Once: after the reader took the mark it is not set again.
    *eng_main_window->GetButtonReleasedOutsideFlag() = false;
    eng_main_window->TrackMouse_PC();
    EXPECT_FALSE(*eng_main_window->GetButtonReleasedOutsideFlag());
}

TEST_F(EngWindowInput, TrackingOutsideReportsNewPointerPositions)
{
    Send(W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(10, 10));
    Send(W32_MSG_MOUSELEAVE);
    ClearEvents();
    eng_main_window->TrackMouse_PC();
    EXPECT_TRUE(EventsOf("input").empty()); // the pointer has not moved since it left
    int x = 0, y = 0;
    Win32GetCursorPos(&x, &y);
    Win32SetCursorPos(x + 7, y + 3);
    eng_main_window->TrackMouse_PC();
    ASSERT_EQ(EventsOf("input 1").size(), 1u);
    // Inactive windows do not track.
    Send(W32_MSG_ACTIVATE, 0);
    ClearEvents();
    Win32SetCursorPos(x, y);
    eng_main_window->TrackMouse_PC();
    EXPECT_TRUE(EventsOf("input").empty());
}

TEST_F(EngWindowInput, IgnoringPumpDropsPressesButKeepsReleases)
{
    EngKeyStates['C'] = 2;
    Win32PostMessage(Handle(), W32_MSG_KEYDOWN, 'B', 0);
    Win32PostMessage(Handle(), W32_MSG_CHAR, 'b', 0);
    Win32PostMessage(Handle(), W32_MSG_LBUTTONDOWN, 0, 0);
    Win32PostMessage(Handle(), W32_MSG_LBUTTONDBLCLK, 0, 0);
    Win32PostMessage(Handle(), W32_MSG_MOUSEWHEEL, 120, 0);
    Win32PostMessage(Handle(), W32_MSG_KEYUP, 'C', 0);
    Win32PostMessage(Handle(), W32_MSG_RBUTTONUP, 0, 0);
    EXPECT_EQ(EngProgramPumpMessagesIgnoringInput(), 1);
    EXPECT_EQ(EngKeyStates['B'], 0);
    EXPECT_EQ(EngKeyStates['C'], 0);
    EXPECT_EQ(Inputs(), "input 6 67 0, input 2 1 0");
    Win32PostMessage(Handle(), W32_MSG_KEYUP, 'D', 0);
    Win32PostQuitMessage(0);
    Win32PostMessage(Handle(), W32_MSG_KEYUP, 'E', 0);
    EXPECT_EQ(EngMiscProcessMessagesIgnoringInput(), 0);
    EXPECT_EQ(EngMiscProcessOneMessage(), 2); // the message after the quit message is still there
}

TEST_F(EngWindowInput, ProcessOneMessageAnswersWhatItTook)
{
    PumpAll(0.1);
    EXPECT_EQ(EngMiscProcessOneMessage(), 1);
    Win32PostMessage(Handle(), W32_MSG_KEYDOWN, 'Q', 0);
    EXPECT_EQ(EngMiscProcessOneMessage(), 2);
    EXPECT_EQ(Inputs(), "input 5 81 0");
    Win32PostQuitMessage(0);
    EXPECT_EQ(EngMiscProcessOneMessage(), 0);
}

TEST_F(EngWindowInput, FlushRemovesMessagesWithoutDispatching)
{
    Win32PostMessage(Handle(), W32_MSG_KEYDOWN, 'F', 0);
    Win32PostMessage(Handle(), W32_MSG_KEYDOWN, 'G', 0);
    EngMiscFlushMessageQueue(1.0);
    EXPECT_EQ(Inputs(), "");
    EXPECT_EQ(EngKeyStates['F'], 0);
}

TEST_F(EngWindowInput, KeyPressEndsTheConstantRateFramesWait)
{
    static double now;
    now = 10.0;
    EngProgram::SetTimeSource([] { return now; }, [](double s) { now += s; });
    PumpAll(0.05);
    program->DoConstantFrameRateTick(); // takes any input mark left from opening the window
    program->DoConstantFrameRateTick();
    EXPECT_GT(program->GetLastWaitRounds(), 10);
    Win32PostMessage(Handle(), W32_MSG_KEYDOWN, 'K', 0);
    program->DoConstantFrameRateTick();
    EXPECT_EQ(program->GetLastWaitRounds(), 0);
    EXPECT_EQ(Inputs(), "input 5 75 0");
    EngProgram::SetTimeSource(nullptr, nullptr);
}

TEST_F(EngWindowInput, SystemCursorCallsFollowTheDisplayCounter)
{
    eng_main_window->HideCursor();
    EXPECT_FALSE(eng_main_window->IsSystemCursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    eng_main_window->HideCursor(); // already hidden: stays at the same side of the counter
    eng_main_window->ShowCursor();
    EXPECT_TRUE(eng_main_window->IsSystemCursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(EngWindowInput, TextureCursorReplacesTheSystemCursor)
{
    struct Case
    {
        std::string name;
        bool ok;
    };
    const Case cases[] = {{"", false}, {std::string(256, 'c'), false}, {std::string(255, 'c'), true}};
    for (const Case &c : cases)
        EXPECT_EQ(eng_main_window->SetupTextureCursor_PC(c.name.c_str(), 1, 0, 32, 32, 0, 2, 3), c.ok)
            << c.name.size();
    EXPECT_FALSE(eng_main_window->SetupTextureCursor_PC(nullptr, 1, 0, 32, 32, 0, 2, 3));
    _EngWindowTextureCursor *cursor = eng_main_window->GetTextureCursor();
    EXPECT_TRUE(cursor->active);
    EXPECT_EQ(strlen(cursor->file), 127u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // The picture follows the pointer in virtual units, less the hot spot.
    Send(W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(400, 300));
    EXPECT_FLOAT_EQ(cursor->x, 320 - 2);
    EXPECT_FLOAT_EQ(cursor->y, 240 - 3);

    // Outside the window the system cursor shows again; back inside it hides.
    Send(W32_MSG_MOUSELEAVE);
    EXPECT_TRUE(cursor->pointer_outside);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    Send(W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(10, 10));
    EXPECT_FALSE(cursor->pointer_outside);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Without a loaded picture nothing is drawn.
    ClearEvents();
    EngWindowDrawTextureCursor();
    EXPECT_TRUE(EventsOf("device.cursor").empty());
}
