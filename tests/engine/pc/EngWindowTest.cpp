// The main window's device life cycle: creation order, callback failures, the full-screen toggle,
// activation, resizing, power suspend and resolution changes, with a recording device.

#include "EngWindowTestSupport.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Input.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>

using namespace window_test;

namespace
{
class EngWindowLife : public WindowFixture
{
};

const std::vector<std::string> creation_order = {"PreCreateGraphicsObjectsCB", "CreateGraphicsObjectsCB",
                                                 "PostCreateGraphicsObjectsCB", "GraphicsDeviceReadyCB"};

// The callbacks and device steps only (no input, no activation notes).
std::vector<std::string> LifeEvents()
{
    std::vector<std::string> out;
    // "CB" is searched for anywhere in an entry, so one with an argument such as
    // "WindowActivatedCB 0" is kept, while "device." has to stand at its start. Input entries and
    // the "done" notes carry neither mark and drop out.
    for (const std::string &e : events)
        if (e.find("CB") != std::string::npos || e.rfind("device.", 0) == 0)
            out.push_back(e);
    return out;
}
} // namespace

TEST_F(EngWindowLife, CreationRunsTheCallbacksInOrderAndSetsTheScreen)
{
    ASSERT_TRUE(Open(800, 600));
    // In "device.create 1 800x600" the 1 is the windowed flag and the rest is the size handed to
    // the device. PostDeviceInitCB closes the sequence, after GraphicsDeviceReadyCB, so the
    // graphics objects have been created by the time it runs.
    EXPECT_EQ(Joined(LifeEvents()),
              "PreCreateWindowCB, PreDeviceInitCB, device.make, device.create 1 800x600, "
              "PreCreateGraphicsObjectsCB, CreateGraphicsObjectsCB, PostCreateGraphicsObjectsCB, "
              "GraphicsDeviceReadyCB, PostDeviceInitCB");
    EXPECT_TRUE(program->IsDeviceInitialised());
    EXPECT_EQ(eng_main_screen_width, 800);
    EXPECT_EQ(eng_main_screen_height, 600);
    EXPECT_TRUE(eng_main_windowed);
    EXPECT_FLOAT_EQ(eng_window_ratio_x, 1.25f);
    EXPECT_FLOAT_EQ(eng_window_inv_ratio_y, 0.8f);
    EXPECT_FLOAT_EQ(eng_window_font_scale, 1.0f);
    EXPECT_EQ(EngMainGetOrientation(), 2);
    EXPECT_TRUE(eng_program_window_created);
    // One window at a time; the device type is fixed now.
    EXPECT_EQ(program->CreateMainWindowAndDevice("again", "CorvellaTestWindow", &parms), 0);
    EXPECT_FALSE(program->SetMainDeviceType(ENG_DEVICE_TYPE_DX9));
}

TEST_F(EngWindowLife, FailingCallbacksStopTheCreation)
{
    struct Case
    {
        const char *name;
        // Answers given by the three callbacks: 1 lets the creation go on, 0 fails it with a line
        // in the log, and -1, tried here for the window callback, stops it without one.
        char pre_window, pre_device, create_objects;
        bool device_fails;
        char expected;
        const char *report; // in the log, or null
    };
    const Case cases[] = {
        {"window refused", 0, 1, 1, false, 0, "PreCreateWindowCB() failed"},
        {"window stopped quietly", -1, 1, 1, false, -1, nullptr},
        {"device refused", 1, 0, 1, false, 0, "PreDeviceInitCB() failed"},
        {"objects failed", 1, 1, 0, false, 0, "CreateGraphicsObjectsCB() failed"},
        {"device failed", 1, 1, 1, true, 0, "DoCreateGraphicsDevice() failed"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's own program is replaced for every case, so that no state of a failed
        // creation reaches the next one. The new one goes into the same member, and TearDown()
        // deletes the last.
        delete program;
        program = new RecordingProgram;
        program->pre_create_window_result = c.pre_window;
        program->pre_device_init_result = c.pre_device;
        program->create_objects_result = c.create_objects;
        device_create_fails = c.device_fails;
        DebugClearLogs(0);
        parms = {};
        parms.x = parms.y = -1;
        parms.width = 640;
        parms.height = 480;
        parms.windowed = true;
        EXPECT_EQ(program->CreateMainWindowAndDevice("t", "CorvellaTestWindow", &parms), c.expected);
        if (c.report)
        {
            EXPECT_TRUE(LogHas(c.report));
        }
        EXPECT_FALSE(program->IsDeviceInitialised());
        program->Close();
    }
}

TEST_F(EngWindowLife, AltEnterTogglesThroughDestroyAndRecreate)
{
    ASSERT_TRUE(Open(800, 600));
    ClearEvents();
    // Alt is held for the chord; its release goes to the window the toggle replaces, so the
    // toggle lets it go (a stuck Alt made every later key an Alt chord).
    Send(W32_MSG_SYSKEYDOWN, W32_VK_MENU);
    ASSERT_EQ(EngKeyStates[W32_VK_MENU], 2);
    Send(W32_MSG_SYSKEYDOWN, W32_VK_RETURN);
    EXPECT_EQ(EngKeyStates[W32_VK_MENU], 0);
    // The toggle replaces both window and device object, hence device.remove and a second
    // device.make, yet PreDeviceInitCB, PostDeviceInitCB and the two device-destroy callbacks stay
    // out of it. GraphicsDeviceReadyCB comes twice, so a program's handler for it must bear a
    // second call on a device that is already set up.
    EXPECT_EQ(
        Joined(LifeEvents()),
        "PreDestroyGraphicsObjectsCB, DestroyGraphicsObjectsCB, device.release, "
        "PostDestroyGraphicsObjectsCB, "
        "device.remove, PreCreateWindowCB, device.make, device.create 0 800x600, PreCreateGraphicsObjectsCB, "
        "CreateGraphicsObjectsCB, PostCreateGraphicsObjectsCB, GraphicsDeviceReadyCB, GraphicsDeviceReadyCB");
    EXPECT_FALSE(eng_main_windowed);
    // The old window is destroyed on the way, and that must not be taken for the user closing the
    // program.
    EXPECT_FALSE(program->IsQuitting());
    EXPECT_TRUE(EventsOf("input").empty());
    ASSERT_NE(Handle(), nullptr);

    // And back, to the stored windowed size when one is stored.
    eng_main_window->SetStoredModeSettings(1024, 768, 32, 0, 10, 20, -1, -1, -1, -1);
    ClearEvents();
    // No new Alt press is sent: its state was reset to 0 above, so the system kind of the key
    // message is what makes this Return a chord.
    Send(W32_MSG_SYSKEYDOWN, W32_VK_RETURN);
    EXPECT_TRUE(eng_main_windowed);
    EXPECT_EQ(EventsOf("device.create"), std::vector<std::string>{"device.create 1 1024x768"});
    // The windowed mode's depth and no anti-aliasing.
    EXPECT_EQ(eng_main_window->GetCreateParms()->bits_per_pixel, 24);
    EXPECT_EQ(eng_main_window->GetCreateParms()->anti_alias, 0);
    EXPECT_FALSE(program->IsQuitting());
}

TEST_F(EngWindowLife, ToggleToFullscreenMovesToTheClosestMode)
{
    ASSERT_TRUE(Open(1000, 700));
    // The stored full-screen size is 900x650. By the distance in Closest() 800x600 costs 100 + 50
    // = 150 and 1024x768 costs 124 + 118 = 242, so the smaller mode wins. Measured from the
    // window's 1000x700 the result would be 1024x768, at 24 + 68 = 92 against 300, so the expected
    // size also shows that the stored one was used.
    eng_main_window->SetStoredModeSettings(-1, -1, -1, -1, -1, -1, 900, 650, -1, -1);
    ASSERT_TRUE(eng_main_window->ToggleFullscreenMode());
    const _EngCreateWindowParms *p = eng_main_window->GetCreateParms();
    EXPECT_EQ(p->width, 800);
    EXPECT_EQ(p->height, 600);
    EXPECT_EQ(p->bits_per_pixel, 32);
    EXPECT_FALSE(p->windowed);
}

TEST_F(EngWindowLife, ToggleWithoutADeviceFails)
{
    ASSERT_TRUE(Open(800, 600));
    eng_main_window->DoDestroyGraphicsDevice(true);
    EXPECT_FALSE(eng_main_window->ToggleFullscreenMode());
    // A refused toggle has to leave the mode flag as it was; otherwise the program would believe
    // itself full screen with its window unchanged.
    EXPECT_TRUE(eng_main_windowed);
}

TEST_F(EngWindowLife, DeactivatingAWindowedProgramKeepsTheDevice)
{
    ASSERT_TRUE(Open(800, 600));
    ClearEvents();
    Send(W32_MSG_ACTIVATE, 0);
    EXPECT_EQ(Joined(LifeEvents()), "WindowActivatedCB 0");
    EXPECT_TRUE(eng_main_window->IsDeviceCreated());
    Send(W32_MSG_ACTIVATE, 0); // no change, no call
    EXPECT_EQ(LifeEvents().size(), 1u);
}

TEST_F(EngWindowLife, FullscreenReleasesTheDeviceWhileInactive)
{
    ASSERT_TRUE(Open(800, 600, false));
    // Both keys are marked as held by hand. While the program is inactive their releases go to
    // some other window, so the return must clear them, or they would seem to stay down.
    EngKeyStates[W32_VK_MENU] = 2;
    EngKeyStates[W32_VK_F10] = 2;
    ClearEvents();
    Send(W32_MSG_ACTIVATE, 0);
    // There is a device.release but no device.remove: the device object outlives the inactive
    // time, so the return below starts at device.create, with no device.make and no new window.
    EXPECT_EQ(Joined(LifeEvents()), "PreDestroyGraphicsObjectsCB, DestroyGraphicsObjectsCB, device.release, "
                                    "PostDestroyGraphicsObjectsCB, WindowActivatedCB 0");
    EXPECT_FALSE(eng_main_window->IsDeviceCreated());
    ClearEvents();
    Send(W32_MSG_ACTIVATE, 1);
    // The screen here has one mode, so the full-screen window has the screen's size.
    std::string size = std::to_string(eng_main_screen_width) + "x" + std::to_string(eng_main_screen_height);
    EXPECT_EQ(Joined(LifeEvents()),
              "device.create 0 " + size +
                  ", PreCreateGraphicsObjectsCB, CreateGraphicsObjectsCB, "
                  "PostCreateGraphicsObjectsCB, GraphicsDeviceReadyCB, WindowActivatedCB 1");
    EXPECT_TRUE(eng_main_window->IsDeviceCreated());
    EXPECT_EQ(EngKeyStates[W32_VK_MENU], 0);
    EXPECT_EQ(EngKeyStates[W32_VK_F10], 0);
}

TEST_F(EngWindowLife, EveryClientSizeChangeRecreatesTheDevice)
{
    ASSERT_TRUE(Open(800, 600));
    SDL_Window *sdl = Win32WindowGetSDLWindow(Handle());
    ASSERT_NE(sdl, nullptr);
    struct Case
    {
        int width, height;
        const char *orientation_event; // or null
    };
    // 1024x700 is wider than high like the 800x600 before it, so no orientation callback is due;
    // 600x800 turns the window upright and reports orientation 0.
    const Case cases[] = {{1024, 700, nullptr}, {600, 800, "OrientationChangedCB 0"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.width);
        ClearEvents();
        SDL_SetWindowSize(sdl, c.width, c.height);
        PumpAll(0.5);
        EXPECT_EQ(eng_main_screen_width, c.width);
        EXPECT_EQ(eng_main_screen_height, c.height);
        // EventsOf() compares the start of an entry, so PreCreateGraphicsObjectsCB and
        // PostCreateGraphicsObjectsCB do not count here. One size change may cause one rebuild,
        // even though the pump runs on for half a second.
        EXPECT_EQ(EventsOf("CreateGraphicsObjectsCB").size(), 1u);
        EXPECT_EQ(EventsOf("DestroyGraphicsObjectsCB").size(), 1u);
        EXPECT_EQ(EventsOf("device.resized").size(), 1u);
        EXPECT_FALSE(EventsOf("GraphicsDeviceReadyCB").empty());
        EXPECT_EQ(events.back(), c.orientation_event ? c.orientation_event : "GraphicsDeviceReadyCB");
    }
}

TEST_F(EngWindowLife, PowerSuspendKeepsTheDevice)
{
    // The hooks are static and TearDown() does not touch them, so the last line of this test has
    // to set both back to null.
    EngProgram::SetTimeSource(nullptr, [](double) {});
    ASSERT_TRUE(Open(800, 600));
    ClearEvents();
    Send(W32_MSG_POWERBROADCAST, W32_PBT_SUSPEND);
    // Unlike the full-screen deactivation, this list has no device.release. PowerSuspendCB comes
    // last in both directions, so the program hears of the sleep once its objects are gone and of
    // the wake once they are back.
    EXPECT_EQ(Joined(LifeEvents()), "PreDestroyGraphicsObjectsCB, DestroyGraphicsObjectsCB, "
                                    "PostDestroyGraphicsObjectsCB, PowerSuspendCB 1");
    EXPECT_TRUE(program->IsSuspended());
    EXPECT_TRUE(eng_main_window->IsDeviceCreated());
    // A second announcement of the same sleep (the desktop's and the login manager's) changes
    // nothing: the objects are not released twice, nor made twice by a second wake.
    ClearEvents();
    Send(W32_MSG_POWERBROADCAST, W32_PBT_SUSPEND);
    EXPECT_EQ(Joined(LifeEvents()), "");
    EXPECT_TRUE(program->IsSuspended());
    ClearEvents();
    Send(W32_MSG_POWERBROADCAST, W32_PBT_RESUMEAUTOMATIC);
    EXPECT_EQ(Joined(LifeEvents()), "PreCreateGraphicsObjectsCB, CreateGraphicsObjectsCB, "
                                    "PostCreateGraphicsObjectsCB, GraphicsDeviceReadyCB, PowerSuspendCB 0");
    EXPECT_FALSE(program->IsSuspended());
    ClearEvents();
    Send(W32_MSG_POWERBROADCAST, W32_PBT_RESUMEAUTOMATIC);
    EXPECT_EQ(Joined(LifeEvents()), "");
    EngProgram::SetTimeSource(nullptr, nullptr);
}

TEST_F(EngWindowLife, ResolutionChangeTakesEffectAtTheNextPumpStep)
{
    static int done_calls;
    done_calls = 0;
    struct Case
    {
        const char *name;
        bool device_fails;
    };
    for (Case c : {Case{"succeeds", false}, Case{"fails", true}})
    {
        SCOPED_TRACE(c.name);
        // The second turn goes on with the window that the first one re-created. The failing case
        // stands last because it leaves that window without a device.
        if (!eng_main_window)
        {
            ASSERT_TRUE(Open(800, 600));
        }
        _EngWindowResChangeSettings settings = {};
        settings.valid = true;
        settings.windowed = true;
        settings.width = 1024;
        settings.height = 768;
        settings.bits_per_pixel = 32;
        settings.x = settings.y = -1;
        ClearEvents();
        eng_main_window->ChangeDeviceResolutionOnNextTick(
            &settings, [](void *user) { events.push_back("done " + std::to_string(++*(int *)user)); },
            &done_calls);
        EXPECT_TRUE(LifeEvents().empty()); // nothing before the pump step
        // A thread message survives the window's re-creation: it is taken in the same step, after it.
        Win32PostQuitMessage(0);
        ClearEvents();
        device_create_fails = c.device_fails;
        EXPECT_EQ(program->PumpMessages(), 0);
        device_create_fails = false;
        // LifeEvents() would drop the "done" entries, so this filter picks the few steps whose
        // order matters: old objects gone, new window, new device, then the completion call.
        std::vector<std::string> life;
        for (const std::string &e : events)
            if (e.rfind("done", 0) == 0 || e == "PreCreateWindowCB" || e == "DestroyGraphicsObjectsCB" ||
                e.rfind("device.create", 0) == 0)
                life.push_back(e);
        // done_calls has already grown when this string is built, so the turns expect "done 1" and
        // "done 2". The completion call comes after a failed creation too.
        EXPECT_EQ(Joined(life),
                  "DestroyGraphicsObjectsCB, PreCreateWindowCB, device.create 1 1024x768, done " +
                      std::to_string(done_calls));
        ASSERT_NE(eng_main_window, nullptr);
        EXPECT_EQ(eng_main_window->IsDeviceCreated(), !c.device_fails);
        EXPECT_FALSE(program->IsQuitting());
    }
    EXPECT_EQ(done_calls, 2);
}

TEST_F(EngWindowLife, InvalidResolutionRecordIsRefused)
{
    ASSERT_TRUE(Open(800, 600));
    _EngWindowResChangeSettings settings = {};
    ClearEvents();
    eng_main_window->ChangeDeviceResolutionOnNextTick(&settings, nullptr, nullptr);
    eng_main_window->ChangeDeviceResolutionOnNextTick(nullptr, nullptr, nullptr);
    program->PumpMessages();
    EXPECT_TRUE(LifeEvents().empty());
}

TEST_F(EngWindowLife, LostDeviceRecreationRunsAtTheNextPumpStep)
{
    ASSERT_TRUE(Open(800, 600));
    eng_main_window->RequestDeviceRecreate();
    ClearEvents();
    program->PumpMessages();
    // The request itself must change nothing: the events are cleared after it, so a teardown done
    // at once would be missing from this list. The same device object is released and created
    // again, without device.make or a new window.
    EXPECT_EQ(Joined(LifeEvents()),
              "PreDestroyGraphicsObjectsCB, DestroyGraphicsObjectsCB, device.release, "
              "PostDestroyGraphicsObjectsCB, device.create 1 800x600, PreCreateGraphicsObjectsCB, "
              "CreateGraphicsObjectsCB, PostCreateGraphicsObjectsCB, GraphicsDeviceReadyCB");
}

TEST_F(EngWindowLife, CloseDestroysDeviceThenWindowThenCallsExit)
{
    ASSERT_TRUE(Open(800, 600));
    ClearEvents();
    program->Close();
    // Here the two graphics-device callbacks enclose the teardown, which the mode toggle does
    // without, and ExitCB comes after everything else.
    EXPECT_EQ(Joined(LifeEvents()),
              "PreDestroyGraphicsDeviceCB, PreDestroyGraphicsObjectsCB, DestroyGraphicsObjectsCB, "
              "device.release, PostDestroyGraphicsObjectsCB, device.remove, "
              "PostDestroyGraphicsDeviceCB, ExitCB");
    EXPECT_EQ(eng_main_window, nullptr);
    EXPECT_EQ(eng_main_program, nullptr);
    EXPECT_EQ(message_boxes, 0);
}

TEST_F(EngWindowLife, UserClosingTheWindowQuitsTheLoop)
{
    ASSERT_TRUE(Open(800, 600));
    Win32PostMessage(Handle(), W32_MSG_CLOSE, 0, 0);
    // EngMiscProcessOneMessage() returns 2 for a message it handled and 0 for the quit message.
    // Closing the window leaves a quit message behind, so one close gives 2 and then 0.
    EXPECT_EQ(EngMiscProcessOneMessage(), 2);
    EXPECT_TRUE(program->IsQuitting());
    EXPECT_EQ(Handle(), nullptr);
    EXPECT_EQ(EngMiscProcessOneMessage(), 0); // the quit message
}

// A program that must ask first (a save failed) keeps its window, and quits once answered.
TEST_F(EngWindowLife, AProgramThatAsksFirstKeepsTheWindowUntilItQuits)
{
    ASSERT_TRUE(Open(800, 600));
    program->close_requested_result = false;
    ClearEvents();
    Win32PostMessage(Handle(), W32_MSG_CLOSE, 0, 0);
    EXPECT_EQ(EngMiscProcessOneMessage(), 2);
    EXPECT_EQ(EventsOf("CloseRequestedCB").size(), 1u);
    EXPECT_FALSE(program->IsQuitting());
    EXPECT_NE(Handle(), nullptr);
    EXPECT_TRUE(EventsOf("PreDestroyGraphicsDeviceCB").empty());
    // A second close asks again; the answer given, the program quits itself.
    Win32PostMessage(Handle(), W32_MSG_CLOSE, 0, 0);
    EXPECT_EQ(EngMiscProcessOneMessage(), 2);
    EXPECT_EQ(EventsOf("CloseRequestedCB").size(), 2u);
    EXPECT_FALSE(program->IsQuitting());
    program->close_requested_result = true;
    Win32PostMessage(Handle(), W32_MSG_CLOSE, 0, 0);
    EXPECT_EQ(EngMiscProcessOneMessage(), 2);
    EXPECT_TRUE(program->IsQuitting());
    EXPECT_EQ(Handle(), nullptr);
}

TEST_F(EngWindowLife, ForceExitShowsTheStoredPopupAndSkipsExitCB)
{
    ASSERT_TRUE(Open(800, 600));
    ClearEvents();
    program->ForceExitNow("INTERNAL PROGRAM ERROR", "Something broke", false);
    // The global pointer is cleared, but the object still belongs to the fixture, and TearDown()
    // deletes it.
    EXPECT_EQ(eng_main_program, nullptr);
    EXPECT_EQ(eng_main_window, nullptr);
    EXPECT_EQ(message_boxes, 1);
    EXPECT_TRUE(EventsOf("ExitCB").empty());
    EXPECT_EQ(EventsOf("box").size(), 1u);
    EXPECT_NE(EventsOf("box")[0].find("INTERNAL PROGRAM ERROR: Something broke"), std::string::npos);
}

TEST_F(EngWindowLife, ABoxWithoutATitleOfItsOwnCarriesTheWindowsTitle)
{
    static std::vector<std::string> captions;
    captions.clear();
    NativeUISetMessageBoxHandler([](const char *, const char *caption, unsigned) {
        captions.push_back(caption ? caption : "(null)");
        return (int)NUI_ID_OK;
    });
    // Before the window there is no title to carry.
    EngMiscMessageBox(ENG_MISC_POPUP_WARNING, nullptr, "Before the window", false);
    ASSERT_TRUE(Open(800, 600));
    EngMiscMessageBox(ENG_MISC_POPUP_WARNING, nullptr, "No title", false);
    EngMiscMessageBox(ENG_MISC_POPUP_ERROR, "", "Empty title", false);
    EngMiscMessageBox(ENG_MISC_POPUP_NONE, "Its own", "A title", true);
    NativeUISetMessageBoxHandler(nullptr);
    // One entry per box, in call order. A null title and an empty one both give way to the title
    // Open() sets, and a title of its own stays. Before the window the handler gets an empty
    // string, since a null caption would have been stored as "(null)".
    const std::vector<std::string> want = {"", "Test window", "Test window", "Its own"};
    EXPECT_EQ(captions, want);
}
