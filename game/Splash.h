#pragma once
// The splash picture: one full-screen picture shown behind the player screens while a player is
// chosen. It fades in from black (black for 0.8 s, then 1.6 s of fade), stays shown (2 s, or
// until its done check answers true), fades out over 1.5 s and ends itself. One splash at a
// time: a module with one state, user-interface thread only.
//
//     SplashSetup -> SplashSetArea -> SplashStart [-> SplashSetFullyShown]
//     every frame: SplashTick, SplashRender; SplashEnd when the screens go on.

// Answers whether the shown picture may start to fade out (elapsed seconds in the shown state,
// the user value).
typedef bool (*SplashDoneCB)(double elapsed, void *user);
typedef void (*SplashEndCB)(void *user);

enum _SplashState
{
    SPLASH_STATE_NONE = 0,
    SPLASH_STATE_FADING_IN = 1,
    SPLASH_STATE_SHOWN = 2,
    SPLASH_STATE_FADING_OUT = 3,
    SPLASH_STATE_ENDING = 4,
};

// Clears the state and loads the picture description (folder/file when a folder is given);
// false when it cannot be read.
bool SplashSetup(const char *folder, const char *file, SplashDoneCB done, SplashEndCB end, void *user);
// The draw area in 640 x 480 units (a width of 0 or less takes the default 200, 115, 240 x 250);
// with keepAspect the picture keeps a 4:3 look on any window shape, centred in the area.
void SplashSetArea(float x, float y, float w, float h, char keepAspect);
// Starts the fade-in; false (logged) when not set up, already on, without a device or when the
// picture's textures cannot be made.
bool SplashStart();
// Shown at once, at full opacity.
void SplashSetFullyShown();
bool SplashIsOn();
_SplashState SplashGetState();
float SplashGetOpacity();
// The area the picture is drawn over, after the aspect is applied.
void SplashGetDrawArea(float *x, float *y, float *w, float *h);

// Once per frame while on: the picture's animation and the fades; false while off.
bool SplashTick();
// Draws the picture with the darkening of its opacity; clearMode 0 none, 1 the target, 2 the
// target and the depth buffer. False while off or with nothing to draw.
bool SplashRender(int clearMode);

bool SplashCreateGraphics();
void SplashDestroyGraphics();
// Releases the picture and turns the splash off; the end callback runs when it was on.
void SplashEnd();
void SplashEndWithoutCallback();
