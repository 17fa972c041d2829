/*
 * Runs the program's life: start-up, the main window, one of five main loops, suspend and resume,
 * and shut-down. RunMainLoop picks the loop by m_main_loop_type; the loops read the clock, pump
 * messages and call TickCB and RenderCB through DoTick, DoRender or DoTickAndRender, then wait in
 * their own way. Requests to stop set m_quit, which the loops test between steps. Callbacks may
 * end the program, so the code compares the global eng_main_program with this before touching
 * members again. Frame rate, frame period and current time are globals that the loops keep up to
 * date.
 */
#include "engine/core/EngProgram.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"
#include "engine/core/EngWinMain.h"
#include "engine/graphics/EngDevice.h"
#include "engine/pc/EngWindow.h"
#include "engine/pc/EngKeyStates.h"
#include "engine/pc/EngWindowDevice.h"
#include "platform/win32/Win32Stop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

_EngDeviceType eng_main_device_type = ENG_DEVICE_TYPE_NONE;
char eng_program_window_created = false;
void *eng_program_instance = nullptr;

namespace
{
bool eng_program_main_thread_taken = false;

void RealSleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

EngProgram::SleepFunction eng_program_sleep = RealSleep;
EngProgram::ClockFunction eng_program_clock = nullptr;

bool RealWait(double seconds)
{
    return EngMiscWaitForMessage(seconds);
}

EngProgram::WaitFunction eng_program_wait = RealWait;

// A wait on the desktop's events. Under a clock of the caller's own (a test's), a real wait would
// not move that clock on, so the wait is the caller's sleep instead and no event ends it.
bool WaitForEvents(double seconds)
{
    // The test against RealWait lets a wait function set by the caller still be used together with
    // a caller's clock.
    if (eng_program_clock && eng_program_wait == RealWait)
    {
        eng_program_sleep(seconds);
        return false;
    }
    return eng_program_wait(seconds);
}

void Sleep(double seconds)
{
    eng_program_sleep(seconds);
}

double UpdateTime()
{
    if (eng_program_clock)
    {
        // The loops read the global as well as the returned value, so a replaced clock has to be
        // stored there too.
        eng_main_current_time = eng_program_clock();
        return eng_main_current_time;
    }
    return EngMainUpdateCurrentTime();
}

void SetFramePeriod(float fps)
{
    // fps must not be 0, as the period is its reciprocal: 60 gives about 0.0167 s.
    eng_main_frame_rate = fps;
    eng_main_frame_period = 1.0f / fps;
}
} // namespace

void EngProgram::SetTimeSource(ClockFunction clock, SleepFunction sleep)
{
    // A null clock goes back to the engine's timer and a null sleep to the real one. Replacing the
    // clock usually means replacing the sleep with one that advances it, or the waiting loops
    // would see no time pass.
    eng_program_clock = clock;
    eng_program_sleep = sleep ? sleep : RealSleep;
}

void EngProgram::SetWaitFunction(WaitFunction wait)
{
    eng_program_wait = wait ? wait : RealWait;
}

char EngProgram::FrameUnchangedCB()
{
    // The device's answer concerns the last frame it was given, so it counts just when this pass
    // presented one; otherwise an old answer would be taken for a new still frame.
    return m_frame_presented && eng_current_device && eng_current_device->WasLastFrameUnchanged();
}

// --- Construction ---

EngProgram::EngProgram()
{
    // One program object at a time: the flag is set here and released by the destructor, after
    // which another may be constructed.
    DebugExitIfFalse(!eng_program_main_thread_taken, ENG_FUNC, "Main thread already setup");
    eng_program_main_thread_taken = true;
    EngMainSetMainThread();
    eng_main_device_type = ENG_DEVICE_TYPE_DX9;
    eng_main_frame_rate = 60.0f;
    eng_main_frame_period = 1.0f / 60.0f;
    eng_main_current_time = 0;
    std::srand((unsigned)(EngTimerGetSeconds() * 1000.0));
    eng_main_program = this;
}

EngProgram::~EngProgram()
{
    Close();
    // Close normally clears the pointer already; the comparison keeps the destructor from clearing
    // a pointer to something else.
    if (eng_main_program == this)
        eng_main_program = nullptr;
    eng_program_main_thread_taken = false;
}

void EngProgram::RenderCB()
{
    EngWindowDeviceRenderDefault(m_window);
}

// --- Start-up and window ---

char EngProgram::Init(void *instance, char *command_line)
{
    EngMainCheckInternals();
    m_window = nullptr;
    eng_program_instance = instance;
    EngTimerInit();
    // Before the start-up: its dialogs and boxes end on a request to stop as well.
    InstallSignalHandlers();
    char result = InitCB(command_line);
    // Results below 1 go back to the caller unchanged, so zero and negative codes stay distinct;
    // larger ones become 1.
    if (result < 1)
        return result;
    return 1;
}

char EngProgram::SetMainDeviceType(_EngDeviceType type)
{
    if (m_window || (eng_main_window && eng_main_window->GetDevice()))
    {
        DebugError(ENG_FUNC, "Call this before creating a window or device.");
        return false;
    }
    eng_main_device_type = type;
    return true;
}

void EngProgram::SetMainLoopType(int type)
{
    m_main_loop_type = type;
    // Passing 0 keeps the target rate but writes it to the global rate and period again, which the
    // loops of types 2 and 4 set to values of their own.
    if (type == 0 || type == 1)
        ConstantFrameRateLoopSetConstantFrameRate(0);
}

void EngProgram::ConstantFrameRateLoopSetConstantFrameRate(float fps)
{
    if (m_main_loop_type != 0 && m_main_loop_type != 1)
    {
        DebugError(ENG_FUNC, "Constant frame rates not setup");
        return;
    }
    if (fps > 0)
        m_cfr_target = fps;
    SetFramePeriod(m_cfr_target);
}

void EngProgram::ConstantFrameRateLoopSetOptions(int min_wait_rounds, char long_sleep,
                                                 char pump_while_waiting, char adaptive)
{
    m_cfr_min_wait_rounds = min_wait_rounds;
    m_cfr_long_sleep = long_sleep;
    m_cfr_pump_while_waiting = pump_while_waiting;
    m_cfr_adaptive = adaptive;
}

// Does not store the window in m_window: the caller takes ownership of the returned pointer. On
// failure the window is deleted and *result receives the code from Create, or stays 0 when a
// window already existed.
EngWindow *EngProgram::CreateMainWindow(const char *title, _EngCreateWindowParms *parms, char *result)
{
    if (result)
        *result = 0;
    if (m_window)
    {
        DebugError(ENG_FUNC, "Can only have one window at a time");
        return nullptr;
    }
    EngWindow *window = new EngWindow(this, title);
    char created = window->Create(parms);
    if (created >= 1)
    {
        if (result)
            *result = 1;
        eng_program_window_created = true;
        return window;
    }
    delete window;
    if (result)
        *result = created;
    return nullptr;
}

char EngProgram::CreateMainWindowAndDevice(const char *title, const char *class_title,
                                           _EngCreateWindowParms *parms)
{
    if (!parms)
    {
        DebugError(ENG_FUNC, "No window parms");
        return false;
    }
    if (m_window)
    {
        DebugError(ENG_FUNC, "Window already created.");
        return false;
    }
    EngSafeStrcpy(parms->class_name, class_title ? class_title : "", sizeof(parms->class_name));
    char result = 0;
    m_window = CreateMainWindow(title, parms, &result);
    if (!m_window)
    {
        // A negative code is handed on without an error report here, which sets it apart from the
        // plain failure below.
        if (result < 0)
            return result;
        DebugError(ENG_FUNC, "Could not create main window.");
        return 0;
    }
    // When this fails the window stays in m_window, so a second attempt is refused with "Window
    // already created." until Close destroys it.
    if (!m_window->CreateGraphicsDevice())
    {
        DebugError(ENG_FUNC, "Could not create graphics device.");
        return 0;
    }
    return 1;
}

// --- Loop control ---

void EngProgram::QuitMainLoop()
{
    DebugNoteWithName(ENG_FUNC, "Exiting.");
    m_quit = true;
}

void EngProgram::RequestQuit()
{
    if (!m_quit)
        m_quit = true;
}

int EngProgram::GetStopRequest()
{
    return Win32GetStopRequest();
}

void EngProgram::CheckTerminationSignal()
{
    const int signal_number = Win32GetStopRequest();
    // The stop request stays set once made, so without the seen flag each pass would log the note
    // again.
    if (!signal_number || m_stop_request_seen)
        return;
    // The request stays recorded, so that a box shown while closing down does not wait.
    m_stop_request_seen = true;
    DebugNoteWithName(ENG_FUNC, "Signal %d: closing down.", signal_number);
    RequestQuit();
}

void EngProgram::EventDrivenLoopSetupDoingActionsOnKeyAndMouseEvents(char do_tick, char do_render,
                                                                     char act_on_key_and_mouse)
{
    if (do_render && !do_tick)
    {
        DebugError(ENG_FUNC, "do_tick must be specified also");
        do_tick = true;
    }
    m_ed_do_tick = do_tick;
    m_ed_do_render = do_render;
    m_ed_act_on_key_and_mouse = act_on_key_and_mouse;
}

void EngProgram::EventDrivenLoopRequestFrames()
{
    // Two frames are asked for here and one in EventDrivenLoopRequestFrame, which leaves a larger
    // count alone. In the other loop types these requests do nothing.
    if (m_main_loop_type == 2)
        m_ed_request_counter = 2;
}

void EngProgram::EventDrivenLoopExtendRenderTime()
{
    if (m_main_loop_type == 2)
        m_ed_render_until = eng_main_current_time + 10.0;
}

void EngProgram::EventDrivenLoopRequestFrame()
{
    if (m_main_loop_type == 2 && m_ed_request_counter < 1)
        m_ed_request_counter = 1;
}

void EngProgram::EventDrivenLoopSetSleepTime(int ms)
{
    m_ed_sleep_ms = ms < 0 ? 0 : ms;
}

void EngProgram::RenderWhenNeededLoopSetSleepTimes(int after_render_ms, int idle_ms)
{
    m_rwn_after_render_ms = after_render_ms < 0 ? 0 : after_render_ms;
    m_rwn_idle_ms = idle_ms < 0 ? 0 : idle_ms;
}

void EngProgram::RenderWhenNeededLoopRequestRender()
{
    if (m_main_loop_type == 4)
        m_rwn_render_requested = true;
}

// Turns input into a prompt frame. The event-driven loop gets a frame request, for mouse events
// just when the set-up asked for them; the constant-rate loop gets a flag that ends its wait
// early, provided that it pumps messages while waiting.
void EngProgram::RequestTickOnInputEvent(char is_mouse)
{
    if (m_main_loop_type == 2)
    {
        if (!is_mouse || m_ed_act_on_key_and_mouse)
            m_ed_request_counter = 1;
    }
    else if ((m_main_loop_type == 0 || m_main_loop_type == 1) && m_cfr_pump_while_waiting)
        m_cfr_input_arrived = true;
}

char EngProgram::PumpMessages()
{
    CheckTerminationSignal();
    // Termination is checked first, so that a stop request seen now already prevents this pump
    // step. The constant-rate loop takes a result of 2 to mean that a message was handled.
    if (m_quit || !m_window)
        return 0;
    return m_window->PumpStep();
}

void EngProgram::SetMinimisedHandling(char enabled, EngProgramMinimisedWaitCB cb, void *user)
{
    m_minimised_handling = enabled;
    m_minimised_wait_cb = cb;
    m_minimised_wait_user = user;
}

// True tells the caller to skip its work for this pass. With a callback set, the 0.05 s sleep is
// left out and the callback decides how long to pause; tick and render tell it which work is being
// skipped.
char EngProgram::WaitWhileMinimised(char tick, char render)
{
    if (!m_minimised_handling || !m_window || !m_window->IsMinimised_PC())
        return false;
    if (m_minimised_wait_cb)
        m_minimised_wait_cb(tick, render, m_minimised_wait_user);
    else
        Sleep(0.05);
    return true;
}

void EngProgram::DoTick()
{
    if (m_quit || m_suspended || WaitWhileMinimised(true, false))
        return;
    TickCB();
    EngKeyStatesTickDone();
    // TickCB may have ended the program, so the global is tested before m_window is read; swapping
    // the two tests would read a member of an object that may be gone.
    if (eng_main_program == this && m_window)
        m_window->TrackMouse_PC();
}

void EngProgram::Render()
{
    DoRender();
}

void EngProgram::DoRender()
{
    if (!m_window || !m_window->IsDeviceCreated() || m_suspended || m_quit || WaitWhileMinimised(false, true))
        return;
    RenderCB();
    if (eng_main_program != this)
        return;
    // Drawn after the scene and before the swap, so that the cursor lies on top of this frame.
    if (m_window)
        EngWindowDrawTextureCursor();
    // Asked again because RenderCB may have closed the window or released the device since the
    // check at the top.
    if (m_window && m_window->IsDeviceCreated())
    {
        EngWindowDeviceSyncAndSwap(m_window);
        // DoConstantFrameRateTick compares this count before and after Render to learn whether a
        // frame was really presented, as the early returns above leave it unchanged.
        m_swap_count++;
    }
    UpdateFrameTiming();
}

void EngProgram::DoTickAndRender()
{
    if (m_quit || m_suspended || WaitWhileMinimised(true, true))
        return;
    const char ticked = TickCB();
    EngKeyStatesTickDone();
    // Any other result than 1 skips the drawing and the cursor, while the swap and the timing
    // below still run.
    if (ticked == true)
    {
        if (eng_main_program != this)
            return;
        RenderCB();
        if (eng_main_program != this)
            return;
        if (m_window)
        {
            EngWindowDrawTextureCursor();
            m_window->TrackMouse_PC();
        }
    }
    if (eng_main_program != this)
        return;
    if (m_window && m_window->IsDeviceCreated())
    {
        EngWindowDeviceSyncAndSwap(m_window);
        UpdateFrameTiming();
    }
    EngAfterFrameRun();
}

// Measures the frame period for loop type 3, which has no target rate; the other types set the
// period themselves. The first call just notes the time, as there is no earlier frame to measure
// from.
void EngProgram::UpdateFrameTiming()
{
    if (m_main_loop_type != 3)
        return;
    double now = eng_main_current_time;
    if (!m_timing_started)
    {
        m_timing_started = true;
        m_last_timing_time = now;
        return;
    }
    float diff = (float)(now - m_last_timing_time);
    if (diff == 0)
        return;
    float period = diff;
    // Averages this frame with up to four stored periods, stopping at the first empty slot. With
    // 0.020 now and 0.010 and 0.012 stored, the period is 0.042 / 3 = 0.014 s. The stored values
    // are themselves averages, so a single slow frame fades out gradually.
    if (m_smoothing)
    {
        float sum = diff;
        int n = 1;
        for (int i = 0; i < 4 && m_frame_times[i] != 0; i++, n++)
            sum += m_frame_times[i];
        period = sum / (float)n;
    }
    // A gap of 0.1 ms or less is not stored and does not move the reference time, so the next
    // measurement includes it.
    if (diff > 0.0001f)
    {
        for (int i = 3; i > 0; i--)
            m_frame_times[i] = m_frame_times[i - 1];
        m_frame_times[0] = period;
        m_last_timing_time = now;
    }
    eng_main_frame_period = period;
    eng_main_frame_rate = period != 0 ? 1.0f / period : 1000.0f;
}

void EngProgram::NotifyWindowActivated(char active)
{
    WindowActivatedCB(active);
    EventDrivenLoopExtendRenderTime();
}

void EngProgram::NotifyGraphicsDeviceReady()
{
    GraphicsDeviceReadyCB();
    EventDrivenLoopExtendRenderTime();
}

void EngProgram::SetGPUSyncMethod(char enable, int method, char allow_other)
{
    // With enable off the method is stored as -1, whatever was passed.
    m_gpu_sync_method = enable ? method : -1;
    m_gpu_sync_allow_other = allow_other;
}

void EngProgram::ShowPopupAfterExiting()
{
    if (!EngMiscIsPopupMessageSet())
        DebugError(ENG_FUNC, "Popup texts are not set.");
    m_show_popup_after_exit = true;
}

// --- Main loops ---

char EngProgram::DoConstantFrameRateTick()
{
    double start = UpdateTime();
    // At a target of 60 the frame is due about 16.7 ms after its start. Time spent in the tick and
    // the drawing comes out of that wait.
    double deadline = start + 1.0 / m_cfr_target;

    // A frame after a rest that ran its whole time (no event ended it) is drawn only when the
    // program marked a change; otherwise it is only a tick, and the loop rests again.
    const bool woke = m_last_frame_rested && m_unchanged_frames > 0;
    const bool message = PumpMessages() == 2;
    if (message)
    {
        m_last_message_time = start;
        EngFrameChangesMark();
    }
    m_frame_presented = false;
    bool skipped = false;
    bool timed_only = false;
    if (!m_quit)
    {
        const unsigned swaps = m_swap_count;
        DoTick();
        if (eng_main_program != this)
        {
            DebugNoteWithName(ENG_FUNC, "Exiting as no eng_main_program.");
            return false;
        }
        // Taken after the tick, so that changes marked by the tick, or by the message above, count
        // for this very frame.
        const bool asked = EngFrameChangesTake(start, &timed_only);
        if (asked || !woke)
        {
            // Drawn at a time named, after a rest that no event ended: only what that time
            // said changes (the clock's second) differs from the last frame.
            const bool timed_alone = woke && asked && timed_only && !message;
            EngFrameChangesSetDrawingTimedOnly(timed_alone);
            m_timed_only_frames += timed_alone;
            Render();
            EngFrameChangesSetDrawingTimedOnly(false);
        }
        else
        {
            skipped = true;
            m_skipped_frames++;
        }
        if (eng_main_program != this)
        {
            DebugNoteWithName(ENG_FUNC, "Exiting as no eng_main_program.");
            return false;
        }
        m_frame_presented = m_swap_count != swaps;
        // The saves that waited for this frame (a new deal's statistics) follow it at once.
        EngAfterFrameRun();
    }

    double now = UpdateTime();
    // A picture that has stood still for a while (the device found each frame the same as the
    // last) lets the loop rest past the frame's end until input or a window event arrives, or
    // until the time the program names (its next clock tick or timer). Anything else ends the
    // run of unchanged frames, and a frame after a rest starts the count again.
    if (!m_quit && (skipped || FrameUnchangedCB()))
        m_unchanged_frames++;
    else
        m_unchanged_frames = 0;
    // A wake at the time the program named, with no event and nothing else marked, drew only
    // what the program said changes then (the clock's next second): when the program still names
    // a time to rest until, the loop rests again at once instead of confirming the stillness for
    // more frames.
    const bool timed_wake = woke && timed_only && !message && !skipped && !m_cfr_input_arrived;
    // Keeps the count at 1 or more so that, after another rest, the next pass again counts as
    // woken and is drawn just when something was marked.
    if (timed_wake && !m_quit)
        m_unchanged_frames = std::max(m_unchanged_frames, 1);
    // Zero means no rest: the frame then ends as soon as it is due. A positive answer from
    // IdleRestCB is a number of seconds counted from now.
    double rest_until = 0;
    const int needed = now - m_last_message_time < QUIET_SECONDS ? FRAMES_BEFORE_REST : FRAMES_BEFORE_REST_QUIET;
    if ((m_unchanged_frames >= needed || timed_wake) && !m_quit && !m_cfr_input_arrived)
    {
        const double rest = IdleRestCB();
        if (rest > 0)
            rest_until = now + rest;
    }
    bool rested = false;
    int rounds = 0;
    for (;;)
    {
        CheckTerminationSignal();
        if (m_cfr_pump_while_waiting && m_cfr_input_arrived)
            break;
        if (m_quit)
            break;
        // The minimum number of rounds holds even for a late frame: with 2 set, a frame already
        // past its deadline still waits twice before it is due.
        const bool frame_due =
            now >= deadline && !(m_cfr_min_wait_rounds > 0 && rounds < m_cfr_min_wait_rounds);
        if (frame_due && now >= rest_until)
            break;
        // With a window the frame's wait is one wait on its events; a rest past the frame's end
        // then is one wait from now on, not the frame's wait and the rest's after it.
        const bool one_wait = m_window && m_cfr_pump_while_waiting && !m_cfr_long_sleep &&
                              m_cfr_min_wait_rounds == 0 && !(eng_program_clock && eng_program_wait == RealWait);
        if (frame_due || (one_wait && rest_until > deadline))
        {
            // Resting: any event of the desktop ends the rest, and the next frame takes it.
            rested = true;
            if (WaitForEvents(rest_until - now))
            {
                // An event ended the rest, so the next frame has to be drawn; a count of 0 keeps
                // it from being treated as a plain timed wake.
                m_unchanged_frames = 0;
                m_last_message_time = UpdateTime();
                break;
            }
            now = UpdateTime();
            continue;
        }
        if (one_wait)
        {
            // With a window, the rest of the frame is one wait on its events: input still ends it
            // at once, without waking a thousand times a second to look. (Under a clock of the
            // caller's own the frame waits in short sleeps, which move that clock.)
            if (eng_program_wait(deadline - now))
                m_last_message_time = now;
        }
        else
            Sleep(m_cfr_long_sleep ? 0.010 : 0.001);
        if (m_cfr_pump_while_waiting)
        {
            // Handling messages can end the program, hence the test before the next member is
            // used.
            const char pumped = PumpMessages();
            if (eng_main_program != this)
                return false;
            if (pumped == 2)
                m_last_message_time = now;
        }
        now = UpdateTime();
        rounds++;
    }
    // Input that cut this wait short is served by the next frame; a flag left set would end that
    // frame's wait too and prevent resting.
    m_cfr_input_arrived = false;
    m_last_frame_rested = rested;
    if (rested)
    {
        m_rest_count++;
        // The time spent resting is not a frame's length: what moves next starts from a normal
        // frame step (times kept as clock readings still see the real time).
        eng_main_frame_period = 1.0f / m_cfr_target;
        eng_main_frame_rate = m_cfr_target;
        return true;
    }
    m_last_wait_rounds = rounds;

    for (int i = 3; i > 0; i--)
        m_cfr_wait_rounds[i] = m_cfr_wait_rounds[i - 1];
    m_cfr_wait_rounds[0] = rounds;
    // Adapts the target at most every 0.1 s from the average of the last four waits. Rounds of 10,
    // 9, 9 and 8 average 9, so a target of 60 becomes 63. Averages of 5 to 8 raise it just below
    // 120, 1 to 4 leave it alone, and 0, meaning no time to spare, lowers it while it is above 60.
    if (m_cfr_adaptive && now >= m_cfr_next_adapt_time)
    {
        m_cfr_next_adapt_time = now + 0.1;
        int average =
            (m_cfr_wait_rounds[0] + m_cfr_wait_rounds[1] + m_cfr_wait_rounds[2] + m_cfr_wait_rounds[3]) / 4;
        if (average > 8)
        {
            if (m_cfr_target < 240)
                m_cfr_target += 3;
        }
        else if (average >= 5)
        {
            if (m_cfr_target < 120)
                m_cfr_target += 3;
        }
        else if (average == 0)
        {
            if (m_cfr_target > 60)
                m_cfr_target -= 3;
        }
    }

    // Covers the whole pass, work and wait together, so animations advance by the time that really
    // went by.
    double period = now - start;
    if (period > 0)
    {
        eng_main_frame_period = (float)period;
        eng_main_frame_rate = (float)(1.0 / period);
    }
    return true;
}

char EngProgram::RunMainLoop()
{
    static const char *gone = "Exiting as no eng_main_program.";
    switch (m_main_loop_type)
    {
        case 0:
            while (!m_quit)
            {
                if (!DoConstantFrameRateTick())
                    return false; // the program object is gone: touch nothing of it
            }
            return false;

        case 1:
        {
            double next = UpdateTime();
            while (!m_quit)
            {
                UpdateTime();
                // Ticks in fixed steps until the simulated time catches up, then draws once. At 60
                // a second and 40 ms behind, steps at 0, 16.7 and 33.3 ms make three ticks. Ten is
                // the limit per drawing, so slow ticks cannot keep the picture from being drawn;
                // the remaining lag stays in next.
                for (int steps = 0; steps < 10 && next < eng_main_current_time && !m_quit; steps++)
                {
                    PumpMessages();
                    if (!m_quit)
                        DoTick();
                    if (eng_main_program != this)
                    {
                        DebugNoteWithName(ENG_FUNC, "%s (FullRender)", gone);
                        return false;
                    }
                    next += eng_main_frame_period;
                }
                if (m_quit)
                    break;
                Render();
                if (eng_main_program != this)
                {
                    DebugNoteWithName(ENG_FUNC, "%s (FullRender)", gone);
                    return false;
                }
                if (m_loop_sleep_ms > 0)
                    Sleep(m_loop_sleep_ms / 1000.0);
            }
            return true;
        }

        case 2:
        {
            double keep_until = 0;
            while (!m_quit)
            {
                double pass_start = UpdateTime();
                PumpMessages();
                if (eng_main_program != this)
                {
                    DebugNoteWithName(ENG_FUNC, "%s (EventDriven B)", gone);
                    return false;
                }
                // Three things call for a frame: a pending request, the run-on time after a
                // requested frame, and the longer period begun by EventDrivenLoopExtendRenderTime.
                // Otherwise the pass sleeps and calls the idle callback.
                bool frame = m_ed_request_counter != 0 || pass_start < keep_until ||
                             (m_ed_render_until != 0 && pass_start < m_ed_render_until);
                if (frame)
                {
                    SetFramePeriod(m_ed_frame_rate);
                    if (!m_quit)
                    {
                        if (m_ed_do_tick)
                            DoTick();
                        if (eng_main_program != this)
                        {
                            DebugNoteWithName(ENG_FUNC, "%s (EventDriven)", gone);
                            return false;
                        }
                        if (m_ed_do_render)
                            Render();
                        if (eng_main_program != this)
                        {
                            DebugNoteWithName(ENG_FUNC, "%s (EventDriven)", gone);
                            return false;
                        }
                    }
                    // Waits out the rest of the frame period, which SetFramePeriod set above.
                    // During an extended render period this wait is left out. UpdateTime also
                    // refreshes the current time that the lines below compare against.
                    if (m_ed_render_until == 0)
                    {
                        while (UpdateTime() - pass_start < eng_main_frame_period && !m_quit)
                            Sleep(0.001);
                    }
                    // Renewed before the counter goes down, so the last requested frame still
                    // starts the full run-on time.
                    if (m_ed_request_counter != 0)
                        keep_until = eng_main_current_time + m_ed_keep_running;
                    if (m_ed_request_counter > 0)
                        m_ed_request_counter--;
                    if (m_ed_render_until != 0 && eng_main_current_time >= m_ed_render_until)
                        m_ed_render_until = 0;
                }
                else
                {
                    if (m_ed_sleep_ms > 0)
                        Sleep(m_ed_sleep_ms / 1000.0);
                    if (m_ed_idle_cb)
                        m_ed_idle_cb();
                    if (eng_main_program != this)
                    {
                        DebugNoteWithName(ENG_FUNC, "%s (EventDriven B)", gone);
                        return false;
                    }
                }
            }
            return true;
        }

        case 3:
            while (!m_quit)
            {
                UpdateTime();
                PumpMessages();
                if (m_quit)
                    break;
                // Ticks, draws and swaps in one call, which also measures the frame period that
                // this loop leaves to UpdateFrameTiming.
                DoTickAndRender();
                if (eng_main_program != this)
                {
                    DebugNoteWithName(ENG_FUNC, "%s (Full)", gone);
                    return false;
                }
                if (m_loop_sleep_ms > 0)
                    Sleep(m_loop_sleep_ms / 1000.0);
            }
            return true;

        case 4:
            while (!m_quit)
            {
                UpdateTime();
                PumpMessages();
                if (m_rwn_render_requested)
                {
                    // Cleared before the tick, so that a request made during the tick or the
                    // drawing brings another frame instead of being lost.
                    m_rwn_render_requested = false;
                    SetFramePeriod(m_rwn_frame_rate);
                    if (!m_quit)
                    {
                        DoTick();
                        if (eng_main_program == this)
                            Render();
                    }
                    if (eng_main_program != this)
                    {
                        DebugNoteWithName(ENG_FUNC, "%s (RenderWhenNeeded)", gone);
                        return false;
                    }
                    if (m_rwn_after_render_ms > 0)
                        Sleep(m_rwn_after_render_ms / 1000.0);
                }
                else
                {
                    if (m_rwn_tick_when_idle && !m_quit)
                        DoTick();
                    // The idle tick may have ended the program, so the pointer is tested before
                    // the callback member is read.
                    if (eng_main_program == this && m_rwn_idle_cb)
                        m_rwn_idle_cb();
                    if (eng_main_program != this)
                    {
                        DebugNoteWithName(ENG_FUNC, "%s (RenderWhenNeeded B)", gone);
                        return false;
                    }
                    if (m_rwn_idle_ms > 0)
                        Sleep(m_rwn_idle_ms / 1000.0);
                }
            }
            return true;

        default:
            DebugError(ENG_FUNC, "Bad main loop type %d", m_main_loop_type);
            return false;
    }
}

// --- Shut-down ---

void EngProgram::Close(int)
{
    // Runs ahead of the test below, so work still waiting for a frame is done even if the program
    // pointer is already cleared.
    EngAfterFrameRun();
    if (!eng_main_program)
        return;
    RequestQuit();
    if (m_window)
    {
        m_window->Destroy();
        delete m_window;
        m_window = nullptr;
    }
    // The window is gone by now, but eng_main_program is still set, so ExitCB can still reach the
    // program through it.
    ExitCB();
    eng_main_program = nullptr;
    // The exit callback takes precedence: when one is set, the popup asked for by
    // ShowPopupAfterExiting is not shown here.
    if (m_exit_cb)
    {
        EngMiscFlushMessageQueue(1.0);
        m_exit_cb();
    }
    else if (m_show_popup_after_exit)
    {
        EngMiscFlushMessageQueue(1.0);
        m_show_popup_after_exit = false;
        EngMiscShowPopupMessage((_EngMiscPopupType)0, nullptr, nullptr);
    }
}

void EngProgram::ForceExitNow(const char *title, const char *text, char quiet)
{
    if (title || text)
        EngMiscSetPopupMessage(3, title, text);
    // Another thread must not tear down the window, so it just requests the quit and leaves the
    // popup for Close to show on the way out.
    if (!EngMainIsThisTheMainThread())
    {
        DebugError(ENG_FUNC, "Not closing down as not the main thread");
        RequestQuit();
        ShowPopupAfterExiting();
        return;
    }
    RequestQuit();
    EngAfterFrameRun();
    if (m_window)
    {
        m_window->DestroyGraphicsDevice();
        m_window->Destroy();
        delete m_window;
        m_window = nullptr;
    }
    // Shown after the window is destroyed; a text that was set wins over the general message,
    // which quiet suppresses.
    if (EngMiscIsPopupMessageSet())
        EngMiscShowPopupMessage((_EngMiscPopupType)0, nullptr, nullptr);
    else if (!quiet)
        EngMainShowPrematureExitMessage();
    // Makes the running loop return without touching members, and a later Close stop early, so
    // ExitCB is not run on this path.
    eng_main_program = nullptr;
}

void EngProgram::PowerSuspendOrResume(char suspend)
{
    // The same sleep can be announced twice (by the desktop and by the login manager): the
    // graphics objects are released once and made again once.
    if ((suspend != 0) == (m_suspended != 0))
        return;
    if (suspend)
    {
        DebugNoteWithName(ENG_FUNC, "Suspending: the graphics objects are released and the frame stops.");
        if (m_window)
            m_window->DoDestroyGraphicsDevice(false);
        PowerSuspendCB(true);
        Sleep(3.0);
        // Set last, after the callback and the pause; from here on DoTick, DoRender and
        // DoTickAndRender return at once.
        m_suspended = true;
    }
    else
    {
        // Resuming clears the flag first and makes the device before the callback, so
        // PowerSuspendCB(false) runs after the attempt to restore the graphics objects.
        m_suspended = false;
        if (m_window)
            m_window->DoCreateGraphicsDevice(false);
        PowerSuspendCB(false);
        DebugNoteWithName(ENG_FUNC, "Resumed: the graphics objects are made again and the frame goes on.");
    }
}

void EngProgram::InstallSignalHandlers()
{
    // SIGABRT is left to its default: an abort is not a request to close down.
    Win32InstallStopHandler();
}

char EngProgramPumpMessagesIgnoringInput()
{
    return EngMiscProcessMessagesIgnoringInput();
}
