#pragma once
// The application frame: the game derives from EngProgram to receive its 22 callbacks.
// Exactly one instance exists per process (eng_main_program). It creates the one main window
// and graphics device, runs the main loop in one of five frame modes, and closes everything
// down in a fixed order.

#include "engine/core/EngTypes.h"

#include <atomic>

class EngWindow;

// --- Shared types of the frame ---

// The renderer types; the main device type is set once, before the window exists.
enum _EngDeviceType
{
    ENG_DEVICE_TYPE_NONE = 0,
    ENG_DEVICE_TYPE_DX9 = 1,
};
extern _EngDeviceType eng_main_device_type;

// The kinds of input event delivered to InputCB.
enum _EngDesktopInputType
{
    ENG_INPUT_MOUSE_MOVE = 1,   // parm1.f = x, parm2.f = y (window pixels, y down)
    ENG_INPUT_MOUSE_BUTTON = 2, // parm1.i = 0 left, 1 right, 2 middle; parm2.i = 1 pressed, 0 released
    ENG_INPUT_DOUBLE_CLICK = 3, // left double click; both 0
    ENG_INPUT_WHEEL = 4,        // parm1.i = lines (notches x wheel scroll lines); parm2.i = 2
    ENG_INPUT_KEY_DOWN = 5,     // parm1.i = virtual-key code
    ENG_INPUT_KEY_UP = 6,       // parm1.i = virtual-key code
    ENG_INPUT_CHAR = 7,         // parm1.i = character code
};

union EngInputParm1
{
    float f;
    int i;
};

union EngInputParm2
{
    float f;
    int i;
};

// The window the game asks for, filled from its resolution settings.
struct _EngCreateWindowParms
{
    int x, y; // a negative value centres the window in the work area
    int width, height;
    int bits_per_pixel;
    char windowed;
    int anti_alias;
    int unused;
    int app_value_1, app_value_2; // copied into eng_window_app_value_1 and _2 for the game
    char double_clicks;           // report quick second left presses as double clicks
    int cursor_resource_id;       // below 1: the standard arrow
    char class_name[256];         // written by CreateMainWindowAndDevice
};

typedef void (*EngProgramMinimisedWaitCB)(char tick, char render, void *user);
typedef void (*EngProgramExitCB)();
typedef void (*EngProgramIdleCB)();

class EngProgram
{
public:
    EngProgram();
    virtual ~EngProgram();
    EngProgram(const EngProgram &) = delete;
    EngProgram &operator=(const EngProgram &) = delete;

    // --- Callbacks, in slot order. Char results: > 0 go on, 0 failure, < 0 stop quietly. ---
    virtual char InitCB(char *command_line) { return true; }
    virtual char PreCreateWindowCB(_EngCreateWindowParms *parms) { return true; }
    virtual char PostCreateWindowCB() { return true; }
    virtual char PreDeviceInitCB() { return true; }
    virtual char PostDeviceInitCB() { return true; }
    virtual char PreCreateGraphicsObjectsCB() { return true; }
    virtual char CreateGraphicsObjectsCB() { return true; }
    virtual char PostCreateGraphicsObjectsCB() { return true; }
    virtual void PreDestroyGraphicsObjectsCB() {}
    virtual void DestroyGraphicsObjectsCB() {}
    virtual void PostDestroyGraphicsObjectsCB() {}
    virtual char TickCB() { return true; }
    // The default clears screen and depth buffer to (0.2, 0.4, 0.3).
    virtual void RenderCB();
    virtual char InputCB(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2)
    {
        return false;
    }
    virtual void OrientationChangedCB(int orientation) {}
    virtual void PowerSuspendCB(char suspending) {}
    virtual void WindowActivatedCB(char active) {}
    virtual void WindowMinimisedCB(char minimised) {}
    virtual void GraphicsDeviceReadyCB() {}
    virtual void PreDestroyGraphicsDeviceCB() {}
    virtual void PostDestroyGraphicsDeviceCB() {}
    virtual void ExitCB() {}
    // The constant-frame-rate loop asks this once the picture has stood still for
    // EngProgram::FRAMES_BEFORE_REST frames in a row: how long (seconds) the program may rest
    // before its next frame when no input or window event comes. 0 (the default): no rest.
    virtual double IdleRestCB() { return 0; }
    // True when this frame presented the same picture as the one before it (the default asks the
    // graphics device, when the frame was presented).
    virtual char FrameUnchangedCB();
    // The user asked through the window to close it (its close box, the window manager's close).
    // True (the default) closes now; false keeps the program running, and it closes itself later
    // (RequestQuit), once the user answered what it asked (a save that failed, for one).
    virtual char CloseRequestedCB() { return true; }
    // The connection to the display is gone: save what the program holds without drawing, asking
    // or reaching the window or the graphics device in any way. The process ends when it returns.
    virtual void DisplayLostCB() {}

    // --- Start-up and window ---
    // InitCB's result when below 1; otherwise installs the signal handlers and returns 1.
    char Init(void *instance, char *command_line);
    char SetMainDeviceType(_EngDeviceType type);
    void SetMainLoopType(int type);
    int GetMainLoopType() const { return m_main_loop_type; }
    void ConstantFrameRateLoopSetConstantFrameRate(float fps);
    EngWindow *CreateMainWindow(const char *title, _EngCreateWindowParms *parms, char *result);
    char CreateMainWindowAndDevice(const char *title, const char *class_title, _EngCreateWindowParms *parms);
    EngWindow *GetMainWindow() const { return m_window; }

    // --- Loop control ---
    // Runs the selected mode until the quit flag is set.
    char RunMainLoop();
    void QuitMainLoop();
    void RequestQuit();
    char IsQuitting() const { return m_quit; }
    // Clears the quit flag again: only the window's mode changes, which destroy and re-create it.
    void ClearQuit() { m_quit = false; }
    char IsSuspended() const { return m_suspended; }
    char IsDeviceInitialised() const { return m_device_initialised; }
    void SetDeviceInitialised(char on) { m_device_initialised = on; }

    void EventDrivenLoopSetupDoingActionsOnKeyAndMouseEvents(char do_tick, char do_render,
                                                             char act_on_key_and_mouse);
    void EventDrivenLoopRequestFrames();
    void EventDrivenLoopExtendRenderTime();
    void EventDrivenLoopRequestFrame();
    void EventDrivenLoopSetSleepTime(int ms);
    void EventDrivenLoopSetIdleCallback(EngProgramIdleCB cb) { m_ed_idle_cb = cb; }
    void RenderWhenNeededLoopSetSleepTimes(int after_render_ms, int idle_ms);
    void RenderWhenNeededLoopRequestRender();
    void RenderWhenNeededLoopSetIdleCallback(EngProgramIdleCB cb) { m_rwn_idle_cb = cb; }
    void SetLoopSleep(int ms) { m_loop_sleep_ms = ms < 0 ? 0 : ms; }
    void SetFrameTimeSmoothing(char on) { m_smoothing = on; }
    void ConstantFrameRateLoopSetOptions(int min_wait_rounds, char long_sleep, char pump_while_waiting,
                                         char adaptive);
    float ConstantFrameRateLoopGetTarget() const { return m_cfr_target; }

    // Called after every key or mouse event.
    void RequestTickOnInputEvent(char is_mouse);
    // A pending device re-creation or resolution change first, then at most one window message.
    char PumpMessages();
    // True (the caller skips its work) while minimised handling is on and the window is minimised.
    char WaitWhileMinimised(char tick, char render);
    void SetMinimisedHandling(char enabled, EngProgramMinimisedWaitCB cb, void *user);
    void DoTick();
    void Render();
    void DoTickAndRender();
    void UpdateFrameTiming();
    void NotifyWindowActivated(char active);
    void NotifyGraphicsDeviceReady();

    void SetGPUSyncMethod(char enable, int method, char allow_other);
    int GetGPUSyncMethod() const { return m_gpu_sync_method; }
    char GetGPUSyncAllowOther() const { return m_gpu_sync_allow_other; }

    // Replaces the popup-after-exit at close.
    void SetExitCallback(EngProgramExitCB cb) { m_exit_cb = cb; }
    void ShowPopupAfterExiting();

    // --- Shut-down ---
    void Close(int unused = 0);
    // Ends the program at once with a popup (title, text) shown after the window is gone.
    // Off the main thread it only sets flags; the main loop then ends and Close shows the popup.
    void ForceExitNow(const char *title, const char *text, char quiet);
    void PowerSuspendOrResume(char suspend);

    // One constant-frame-rate frame; false when the program went away during it.
    char DoConstantFrameRateTick();

    // Wait rounds of the last constant-frame-rate frame.
    int GetLastWaitRounds() const { return m_last_wait_rounds; }
    // Unchanged frames in a row before the constant-frame-rate loop asks IdleRestCB: within
    // QUIET_SECONDS of the last window message (what it set going may take a few frames to show),
    // FRAMES_BEFORE_REST; later (a clock tick redrew the picture), FRAMES_BEFORE_REST_QUIET.
    static constexpr int FRAMES_BEFORE_REST = 20;
    static constexpr int FRAMES_BEFORE_REST_QUIET = 3;
    static constexpr double QUIET_SECONDS = 1.0;
    // How many frames ended in a rest, and whether the last one did.
    unsigned GetRestCount() const { return m_rest_count; }
    char DidLastFrameRest() const { return m_last_frame_rested; }
    // How many frames woke from a rest with nothing marked changed and were not drawn.
    unsigned GetSkippedFrameCount() const { return m_skipped_frames; }
    // Frames drawn at a time named with nothing else to draw (EngFrameChangesDrawingTimedOnly).
    unsigned GetTimedOnlyFrameCount() const { return m_timed_only_frames; }

    // The clock the loops read and the sleep they wait with. Null for either restores the real one
    // (tests drive the loops by a fake clock).
    typedef double (*ClockFunction)();
    typedef void (*SleepFunction)(double seconds);
    static void SetTimeSource(ClockFunction clock, SleepFunction sleep);
    // The wait of a rest: up to the time for a message or desktop event, true when one came.
    // Null restores the real one (the desktop's event wait).
    typedef bool (*WaitFunction)(double seconds);
    static void SetWaitFunction(WaitFunction wait);
    // The signal of a request from outside to stop (SIGINT, SIGTERM, SIGHUP), 0 while none came.
    // It stays set once it came: start-up steps and boxes look at it to end as their close would.
    static int GetStopRequest();

protected:
    void DoRender();
    void InstallSignalHandlers();
    // A SIGINT, SIGTERM or SIGHUP seen by the handler becomes an orderly quit here (once per
    // program).
    void CheckTerminationSignal();
    char m_stop_request_seen = false;

    std::atomic<char> m_quit{false}; // also set by ForceExitNow on worker threads
    char m_suspended = false;
    char m_show_popup_after_exit = false;
    EngWindow *m_window = nullptr;
    char m_device_initialised = false;

    char m_minimised_handling = true;
    EngProgramMinimisedWaitCB m_minimised_wait_cb = nullptr;
    void *m_minimised_wait_user = nullptr;
    EngProgramExitCB m_exit_cb = nullptr;

    // Constant frame rate
    float m_cfr_target = 60.0f;
    int m_cfr_min_wait_rounds = 0;
    char m_cfr_long_sleep = false;
    char m_cfr_pump_while_waiting = true;
    char m_cfr_adaptive = false;
    char m_cfr_input_arrived = false;
    int m_cfr_wait_rounds[4] = {0, 0, 0, 0};
    double m_cfr_next_adapt_time = 0;
    int m_last_wait_rounds = 0;
    int m_unchanged_frames = 0;
    double m_last_message_time = -1e9;
    unsigned m_swap_count = 0;
    char m_frame_presented = false;
    unsigned m_rest_count = 0;
    char m_last_frame_rested = false;
    unsigned m_skipped_frames = 0;
    unsigned m_timed_only_frames = 0;

    int m_loop_sleep_ms = 0;

    char m_smoothing = false;
    float m_frame_times[4] = {0, 0, 0, 0};
    double m_last_timing_time = 0;
    char m_timing_started = false;

    // Event driven
    int m_ed_sleep_ms = 3;
    char m_ed_request_counter = 1;
    double m_ed_render_until = 0;
    char m_ed_do_tick = true;
    char m_ed_do_render = true;
    char m_ed_act_on_key_and_mouse = true;
    float m_ed_frame_rate = 60.0f;
    float m_ed_keep_running = 0.5f;
    EngProgramIdleCB m_ed_idle_cb = nullptr;

    // Render when needed
    float m_rwn_frame_rate = 60.0f;
    int m_rwn_after_render_ms = 0;
    int m_rwn_idle_ms = 3;
    char m_rwn_render_requested = true;
    char m_rwn_tick_when_idle = true;
    EngProgramIdleCB m_rwn_idle_cb = nullptr;

    int m_gpu_sync_method = -1;
    char m_gpu_sync_allow_other = false;

    int m_main_loop_type = 0;
};

// Set while the main window exists or existed (read by the message-box helper).
extern char eng_program_window_created;
// The instance handle kept by EngProgram::Init.
extern void *eng_program_instance;

// The input-dropping message pump, for long operations.
char EngProgramPumpMessagesIgnoringInput();
