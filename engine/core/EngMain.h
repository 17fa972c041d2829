#pragma once
// Process-wide state of the engine: the running program, the clock and current time,
// the screen globals, coordinate conversion, the main-thread test and process exit.

#include "engine/core/EngTypes.h"

class EngProgram;

// The one running program; set by the EngProgram constructor, cleared by its close paths.
extern EngProgram *eng_main_program;

// --- Clock and current time ---
void EngTimerInit();
double EngTimerGetSeconds();
double EngMainGetTimeNow();
// Reads the clock into the current-time global and returns it.
double EngMainUpdateCurrentTime();
// "Now" as last refreshed: every part of one frame sees the same value.
extern double eng_main_current_time;
extern float eng_main_frame_rate;   // 60 until the main loop sets another
extern float eng_main_frame_period; // 1 / frame rate

// --- Screen globals, written only by the main window's screen-size setter ---
extern char eng_main_windowed;
extern int eng_main_screen_width;
extern int eng_main_screen_height;
extern int eng_main_screen_bpp;
extern int eng_main_anti_alias;

enum _EngOrientation
{
    ENG_ORIENTATION_PORTRAIT = 0,
    ENG_ORIENTATION_PORTRAIT_FLIPPED = 1,
    ENG_ORIENTATION_LANDSCAPE = 2,
    ENG_ORIENTATION_LANDSCAPE_FLIPPED = 3,
};
void EngMainSetOrientation(int orientation);
int EngMainGetOrientation();
char EngMainIsOrientationPortrait(int o);
char EngMainIsOrientationLandscape(int o);
char EngMainIsPortrait();
char EngMainIsLandscape();

// Window pixels to the 640x480 virtual screen; false when the screen size is not known.
char EngMainConvertScreenPosToVirtualPos(float x, float y, float *vx, float *vy);
char EngMainConvertScreenPosToRotatedPos(float x, float y, float *rx, float *ry);

// --- Threads and exit ---
char EngMainIsThisTheMainThread();
// Records the calling thread as the main thread (done by the EngProgram constructor).
void EngMainSetMainThread();
void EngMainForceExitNow(const char *title, const char *text);
// On the main thread ends the process; on any other thread ends only that thread.
void EngMainCallExit(int code);
// Asserts the integer sizes and the signedness of char.
void EngMainCheckInternals();
