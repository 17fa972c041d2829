/*
 * Shows one full-screen picture that fades in from black, stays and fades out, driven by a small
 * state machine in a single module-wide record. SplashSetup loads the picture and keeps the
 * callbacks, then SplashStart creates its graphics and turns the splash on. After that the
 * caller's loop calls SplashTick, which moves state and opacity by elapsed time, and SplashRender,
 * which draws the picture and darkens it to match. The last tick calls SplashEnd, which frees the
 * picture and then reports to the end callback.
 */
#include "game/Splash.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngDeviceLights.h"
#include "engine/graphics/EngPicture.h"
#include "engine/pc/EngWindow.h"
#include "screens/options/Modules.h"

namespace
{
// The black time comes before the fade, so the picture is fully shown 0.8 + 1.6 = 2.4 seconds
// after the first tick.
const float SPLASH_BLACK_SECONDS = 0.8f;
const float SPLASH_FADE_IN_SECONDS = 1.6f;
const double SPLASH_SHOWN_SECONDS = 2.0;
const float SPLASH_FADE_OUT_SECONDS = 1.5f;
// Values of the latch: this one asks the next tick to take the start time, 255 marks a splash that
// has ended, and 0 means that the clock is running.
const unsigned char SPLASH_LATCH_TAKE_TIME = 1;
const unsigned char SPLASH_LATCH_ENDED = 255;

struct SplashModule
{
    bool setUp = false;
    bool on = false;
    _SplashState state = SPLASH_STATE_NONE;
    float opacity = 0;
    double stateStart = 0;
    unsigned char latch = 0;
    EngPicture *picture = nullptr;
    // The area set by the caller. A width of 0 means that none was set, and SplashLayout then uses
    // its built-in one.
    float area[4] = {0, 0, 0, 0};
    char keepAspect = 0;
    _Dimension drawArea = {200, 115, 240, 250};
    SplashDoneCB done = nullptr;
    SplashEndCB end = nullptr;
    void *user = nullptr;
};
// The only instance, so there is one splash at a time for the whole process.
SplashModule splash;

void SplashLayout()
{
    float x = 200, y = 115, w = 240, h = 250;
    if (splash.area[2] > 0)
    {
        x = splash.area[0];
        y = splash.area[1];
        w = splash.area[2];
        h = splash.area[3];
    }
    if (splash.keepAspect)
    {
        // A portrait window squeezes the height; the width then follows the height so that the
        // picture keeps its 4:3 look in pixels.
        float vertical = eng_window_aspect > 0 ? eng_window_aspect * 0.75f : 1.0f;
        if (vertical > 1)
            vertical = 1;
        const float centreY = y + h / 2;
        // With a window aspect of 1, for example, vertical is 0.75 and the default height of 250
        // becomes 187.5. The centre stays at 240, so y moves from 115 to 146.25.
        h *= vertical;
        y = centreY - h / 2;
        if (eng_window_aspect > 0)
        {
            const float centreX = x + w / 2;
            // Going on with that example, the width is 187.5 * 4/3 * 1 = 250, and centred on 320
            // it starts at x = 195.
            w = h * (4.0f / 3.0f) * eng_window_inv_aspect;
            x = centreX - w / 2;
        }
    }
    splash.drawArea = {x, y, w, h};
    if (splash.picture)
        splash.picture->SetDrawAreaValues(x, y, w, h);
}

void SplashSetState(_SplashState state)
{
    splash.state = state;
    // The time is taken together with the state, so each state measures its elapsed seconds from
    // its own start.
    splash.stateStart = EngMainUpdateCurrentTime();
}
} // namespace

bool SplashSetup(const char *folder, const char *file, SplashDoneCB done, SplashEndCB end, void *user)
{
    // Frees a picture left from an earlier splash. This must happen before the record is reset
    // below, which would lose the pointer to it.
    SplashEndWithoutCallback();
    // The area and the aspect flag are carried over the reset, so SplashSetArea may be called
    // before the setup as well as after it.
    const float area[4] = {splash.area[0], splash.area[1], splash.area[2], splash.area[3]};
    const char keep = splash.keepAspect;
    splash = SplashModule();
    for (int i = 0; i < 4; i++)
        splash.area[i] = area[i];
    splash.keepAspect = keep;
    splash.done = done;
    splash.end = end;
    splash.user = user;
    // The picture names its textures by the names the settings module maps to data files.
    ModulesEngSetPictureTextureFileOverwriteCB(nullptr);
    if (!file || !*file)
    {
        DebugError(ENG_FUNC, "No file");
        return false;
    }
    splash.picture = new EngPicture;
    // A picture without any sets has nothing to draw and is refused like a failed load. setUp then
    // stays false, which makes SplashStart refuse too.
    if (!splash.picture->LoadFromFile(folder, file, 0) || splash.picture->GetNumSets() == 0)
    {
        DebugError(ENG_FUNC, "Could not load splash picture <%s>", file);
        delete splash.picture;
        splash.picture = nullptr;
        return false;
    }
    splash.setUp = true;
    SplashLayout();
    return true;
}

void SplashSetArea(float x, float y, float w, float h, char keepAspect)
{
    splash.area[0] = x;
    splash.area[1] = y;
    splash.area[2] = w;
    splash.area[3] = h;
    splash.keepAspect = keepAspect;
    // Takes effect at once when a picture is loaded; otherwise the values wait for the layout done
    // in SplashSetup.
    SplashLayout();
}

bool SplashStart()
{
    if (!DebugErrorIfFalse(splash.setUp && splash.picture, "SplashStart", "Splash not setup"))
        return false;
    if (!DebugErrorIfFalse(!splash.on, "SplashStart", "Splash is already on"))
        return false;
    if (!DebugErrorIfFalse(eng_current_device != nullptr, "SplashStart", "No device"))
        return false;
    splash.state = SPLASH_STATE_FADING_IN;
    splash.opacity = 0;
    splash.on = true;
    if (!SplashCreateGraphics())
    {
        DebugError("SplashStart", "Could not load textures");
        // Only the on flag is taken back. The picture and the setup stay, so the start can be
        // tried again.
        splash.on = false;
        return false;
    }
    // The first frames show a clear screen while the picture waits for its first tick.
    for (int i = 0; i < 2; i++)
    {
        // When a frame is already being rendered this gives false, and the clear is skipped so
        // that the caller's frame isn't ended here.
        if (eng_current_device->BeginRenderingIfNotAlready())
        {
            eng_current_device->ClearScreen();
            eng_current_device->EndRendering();
            eng_current_device->SwapBuffers();
        }
    }
    // The clock starts at the first tick and not here, so time spent between this call and that
    // tick doesn't eat into the fade.
    splash.latch = SPLASH_LATCH_TAKE_TIME;
    return true;
}

void SplashSetFullyShown()
{
    splash.opacity = 1;
    SplashSetState(SPLASH_STATE_SHOWN);
    // Drops a pending request to take the time, so the start time just set by SplashSetState
    // stands.
    splash.latch = 0;
}

bool SplashIsOn()
{
    return splash.on;
}

_SplashState SplashGetState()
{
    return splash.state;
}

float SplashGetOpacity()
{
    return splash.opacity;
}

void SplashGetDrawArea(float *x, float *y, float *w, float *h)
{
    // Each pointer may be null when the caller doesn't need that value.
    if (x)
        *x = splash.drawArea.x;
    if (y)
        *y = splash.drawArea.y;
    if (w)
        *w = splash.drawArea.width;
    if (h)
        *h = splash.drawArea.height;
}

bool SplashTick()
{
    if (!splash.on)
        return false;
    if (splash.picture)
        splash.picture->Tick(1);
    if (splash.latch == SPLASH_LATCH_ENDED)
        return true;
    // The splash fades in, stays and fades out by itself: each of its ticks is drawn.
    EngFrameChangesMark();
    if (splash.latch == SPLASH_LATCH_TAKE_TIME)
    {
        splash.stateStart = EngMainUpdateCurrentTime();
        splash.latch = 0;
    }
    const double elapsed = EngMainUpdateCurrentTime() - splash.stateStart;
    switch (splash.state)
    {
        case SPLASH_STATE_FADING_IN:
        {
            // In numbers this is elapsed / 1.6 - 0.5. It is negative, and so held at 0, up to 0.8
            // seconds; it gives 0.5 at 1.6 seconds and passes 1 after 2.4.
            float o = (float)elapsed / SPLASH_FADE_IN_SECONDS - SPLASH_BLACK_SECONDS / SPLASH_FADE_IN_SECONDS;
            if (o < 0)
                o = 0;
            if (o > 1)
            {
                splash.opacity = 1;
                SplashSetState(SPLASH_STATE_SHOWN);
            }
            else
                splash.opacity = o;
            break;
        }
        case SPLASH_STATE_SHOWN:
            // A done callback replaces the fixed two seconds: it gets the time since the picture
            // was fully shown and returns true to start the fade-out. Without one the picture
            // leaves after 2 seconds.
            if (splash.done ? splash.done(elapsed, splash.user) : elapsed >= SPLASH_SHOWN_SECONDS)
                SplashSetState(SPLASH_STATE_FADING_OUT);
            break;
        case SPLASH_STATE_FADING_OUT:
        {
            // Falls in a straight line from 1: after 0.75 of the 1.5 seconds it is 0.5.
            const float o = 1 - (float)elapsed / SPLASH_FADE_OUT_SECONDS;
            if (o <= 0)
            {
                splash.opacity = 0;
                // The end waits for the next tick, which leaves room for one fully black frame to
                // be drawn before the picture is freed.
                splash.state = SPLASH_STATE_ENDING;
            }
            else
                splash.opacity = o;
            break;
        }
        case SPLASH_STATE_ENDING:
            SplashEnd();
            break;
        default:
            break;
    }
    return true;
}

bool SplashRender(int clearMode)
{
    if (!splash.on || !splash.picture || splash.state <= SPLASH_STATE_NONE || !eng_current_device)
        return false;
    if (clearMode == 1)
        eng_current_device->ClearScreen();
    else if (clearMode == 2)
        eng_current_device->ClearScreenAndZBuffer();
    // Both results are kept so that only what was begun here is undone below, in the reverse
    // order. This lets the splash be drawn inside a frame that the caller has already opened.
    const bool begun = eng_current_device->BeginRenderingIfNotAlready();
    const bool prepared = eng_current_device->PrepareFor2DIfNeeded(true);
    splash.picture->DrawAllSetsWithAlpha(1);
    // The picture itself is drawn at full alpha and then covered by a dimming layer, so the fade
    // goes to black. An opacity of 0.25 gives a dim of 0.75.
    if (splash.opacity < 1)
        EngDimRender(1 - splash.opacity);
    if (prepared)
        eng_current_device->RestoreAfter2D();
    if (begun)
        eng_current_device->EndRendering();
    return true;
}

bool SplashCreateGraphics()
{
    if (!splash.picture)
        return false;
    // Graphics that already exist are kept, so repeated calls are cheap. It also rebuilds them
    // after SplashDestroyGraphics.
    if (!splash.picture->AreGraphicsCreated() && !splash.picture->CreateGraphics())
        return false;
    // Laid out again because the window's aspect may have changed since the last time.
    SplashLayout();
    return true;
}

void SplashDestroyGraphics()
{
    // Only the graphics go; the picture object stays, and SplashCreateGraphics can bring them
    // back.
    if (splash.picture)
        splash.picture->DestroyGraphics();
}

void SplashEnd()
{
    // Remembered before the flag is cleared, because the end callback is due only for a splash
    // that was really on.
    const bool wasOn = splash.on;
    if (splash.picture)
    {
        splash.picture->DestroyGraphics();
        delete splash.picture;
        splash.picture = nullptr;
    }
    splash.on = false;
    splash.setUp = false;
    splash.state = SPLASH_STATE_NONE;
    splash.latch = SPLASH_LATCH_ENDED;
    if (wasOn && splash.end)
        splash.end(splash.user);
}

void SplashEndWithoutCallback()
{
    // With the flag cleared first, SplashEnd frees everything but sees a splash that was not on,
    // and so skips the callback.
    splash.on = false;
    SplashEnd();
}
