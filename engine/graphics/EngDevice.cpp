/*
 * Routes each graphics call to the single Direct3D 9 back end, which is looked up again on every
 * call, so that a call made before Create or under another device type falls through quietly.
 * Create makes the back end with this object as its owner and publishes the object as the current
 * device; Destroy takes both back. Most methods go through one of two macros, one for calls
 * without a result and one that returns a neutral answer when there is no back end. The few
 * methods written out by hand test the device state first or work out a value before they forward.
 */
#include "engine/graphics/EngDevice.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/pc/EngWindow.h"

// Create clears this before it tries anything, so a failed attempt leaves it null even if a device
// was current before.
EngDevice *eng_current_device = nullptr;

// The back end when the main device type is Direct3D 9 and it exists; otherwise null.
static EngDeviceDX9 *DX9()
{
    // Both conditions matter: the back end object can exist while the main type is another one,
    // and it is then out of reach for the forwarding methods, though Destroy still finds it.
    return eng_main_device_type == ENG_DEVICE_TYPE_DX9 ? eng_device_dx9 : nullptr;
}

// The argument is a method call with its arguments, pasted behind the pointer, so the arguments
// are not evaluated at all when there is no back end. The do/while wrapper makes it a single
// statement that takes a semicolon, also under an unbraced if. The name dx is taken inside: an
// argument spelled dx would mean the back end pointer.
#define ENG_DEVICE_DO(call)                                                                                  \
    do                                                                                                       \
    {                                                                                                        \
        if (EngDeviceDX9 *dx = DX9())                                                                        \
            dx->call;                                                                                        \
    } while (0)

// Returns from the method that uses it, so nothing placed after it would run. The neutral value is
// chosen per method: what a caller can act on when no device exists.
#define ENG_DEVICE_ANSWER(call, neutral)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        EngDeviceDX9 *dx = DX9();                                                                            \
        return dx ? dx->call : neutral;                                                                      \
    } while (0)

_EngDeviceViewport *EngDeviceViewportInit(_EngDeviceViewport *vp)
{
    if (!vp)
        return nullptr;
    *vp = {0, 0, 99, 99, 0.0f, 1.0f};
    return vp;
}

_EngDeviceViewport *EngDeviceViewportSet(_EngDeviceViewport *vp, int x, int y, int width, int height)
{
    if (!vp)
        return nullptr;
    *vp = {x, y, width, height, 0.0f, 1.0f};
    return vp;
}

// Each of the four values is rounded on its own, so the right edge can differ from a rounded right
// edge. With a ratio of 1.6, x 1 and width 1 both become 2 and the edge lies at 4, while 2 x 1.6 =
// 3.2 would round to 3.
_EngDeviceViewport *EngDeviceViewportSetRatioed(_EngDeviceViewport *vp, float x, float y, float width,
                                                float height)
{
    return EngDeviceViewportSet(
        vp, EngMathRoundFloat(x * eng_window_ratio_x), EngMathRoundFloat(y * eng_window_ratio_y),
        EngMathRoundFloat(width * eng_window_ratio_x), EngMathRoundFloat(height * eng_window_ratio_y));
}

// Keeps the window pointer without owning it; the back end is made only in Create.
EngDevice::EngDevice(EngWindow *owner) : m_window(owner) {}

EngDevice::~EngDevice()
{
    // Also right for an object whose Create never ran, because Destroy checks for a back end and
    // its owner before it deletes.
    Destroy();
}

bool EngDevice::Create(bool windowed, int width, int height, int bpp, int anti_alias)
{
    // Cleared first so that each early return below leaves no current device.
    eng_current_device = nullptr;
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return false;
    // The back end object is allocated once and reused by later calls, which then only run its
    // Create again. The owner is handed over at allocation and decides later who may delete it in
    // Destroy.
    if (!eng_device_dx9)
    {
        eng_device_dx9 = new (std::nothrow) EngDeviceDX9(this);
        // The nothrow form of new gives null instead of an exception, which is what makes this
        // test work.
        if (!eng_device_dx9)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
    }
    // On failure the back end object stays allocated, so Create can be tried again; its owner's
    // Destroy removes it.
    if (!eng_device_dx9->Create(windowed, width, height, bpp, anti_alias))
        return false;
    m_created = true;
    eng_current_device = this;
    return true;
}

void EngDevice::Destroy()
{
    // Looks at the pointer itself and not through DX9(), so the back end is deleted even if the
    // main device type has changed since Create. An EngDevice that does not own it leaves it
    // alone.
    if (eng_device_dx9 && eng_device_dx9->GetOwner() == this)
    {
        delete eng_device_dx9;
        eng_device_dx9 = nullptr;
    }
    m_created = false;
    // Another device may have become current in the meantime, and its entry must survive.
    if (eng_current_device == this)
        eng_current_device = nullptr;
}

void EngDevice::InitVariables()
{
    ENG_DEVICE_DO(InitVariables());
}
void EngDevice::WindowResized()
{
    ENG_DEVICE_DO(UpdateFullScreenViewport());
}
void EngDevice::ScreenSizeChanged()
{
    ENG_DEVICE_DO(UpdateFullScreenViewport());
}
bool EngDevice::BeginRendering()
{
    ENG_DEVICE_ANSWER(BeginRendering(), false);
}

bool EngDevice::BeginRenderingIfNotAlready()
{
    EngDeviceDX9 *dx = DX9();
    // False also covers the case without a back end. A caller that calls EndRendering only after
    // true therefore never closes a scene that somebody else opened.
    if (!dx || dx->IsRendering())
        return false;
    BeginRendering();
    return true;
}

void EngDevice::EndRendering()
{
    ENG_DEVICE_DO(EndRendering());
}
void EngDevice::SyncWithGPU()
{
    ENG_DEVICE_DO(SyncWithGPU());
}
void EngDevice::SwapBuffers()
{
    ENG_DEVICE_DO(SwapBuffers());
}

void EngDevice::NoteKeptPoint()
{
    ENG_DEVICE_DO(NoteKeptPoint());
}

bool EngDevice::StartFromKeptPoint()
{
    ENG_DEVICE_ANSWER(StartFromKeptPoint(), false);
}

bool EngDevice::KeptFrameHolds()
{
    // The neutral answer is true: with no device there is no frame to give up, so the caller is
    // not sent to make it whole again.
    ENG_DEVICE_ANSWER(KeptFrameHolds(), true);
}

bool EngDevice::SetKeptFrameAside()
{
    ENG_DEVICE_ANSWER(SetKeptFrameAside(), false);
}

bool EngDevice::MatchesSetAsideFrame()
{
    // True without a back end, since there are no two pictures that could differ.
    ENG_DEVICE_ANSWER(MatchesSetAsideFrame(), true);
}

bool EngDevice::WasLastFrameUnchanged()
{
    ENG_DEVICE_ANSWER(WasLastFrameUnchanged(), false);
}

void EngDevice::SetViewportFullScreen()
{
    ENG_DEVICE_DO(SetViewportFullScreen());
}
void EngDevice::SetViewportToDimension(const _Dimension *d)
{
    ENG_DEVICE_DO(SetViewportToDimension(d));
}
void EngDevice::SetViewportToDimensionRatioed(const _Dimension *d)
{
    ENG_DEVICE_DO(SetViewportToDimensionRatioed(d));
}
void EngDevice::SetViewportToViewportStruct(const _EngDeviceViewport *vp)
{
    ENG_DEVICE_DO(SetViewportToViewportStruct(vp));
}
void EngDevice::SetViewportToViewportStructRatioed(const _EngDeviceViewport *vp)
{
    ENG_DEVICE_DO(SetViewportToViewportStructRatioed(vp));
}
void EngDevice::SetViewportToViewportStructRatioedVariant(const _EngDeviceViewport *vp)
{
    // Forwards to the same back end method as the form without Variant, so the two behave alike.
    ENG_DEVICE_DO(SetViewportToViewportStructRatioed(vp));
}
_EngDeviceViewport *EngDevice::GetViewportStructPointer()
{
    // Null without a back end, so the result has to be tested before use.
    ENG_DEVICE_ANSWER(GetViewportStructPointer(), nullptr);
}
_EngDeviceViewport *EngDevice::GetViewportStruct(_EngDeviceViewport *out)
{
    // Without a back end the answer is null and the caller's record is not written.
    ENG_DEVICE_ANSWER(GetViewportStruct(out), nullptr);
}
bool EngDevice::IsViewportFullScreen()
{
    ENG_DEVICE_ANSWER(IsViewportFullScreen(), false);
}

void EngDevice::SetPerspectiveFieldOfView(float degrees, bool update)
{
    ENG_DEVICE_DO(SetPerspectiveFieldOfView(degrees, update));
}
void EngDevice::SetPerspectiveAspect(float aspect, bool update)
{
    ENG_DEVICE_DO(SetPerspectiveAspect(aspect, update));
}
float EngDevice::GetPerspectiveAspect()
{
    // The neutral 0 is no usable aspect; code that divides by the result must allow for it.
    ENG_DEVICE_ANSWER(GetPerspectiveAspect(), 0.0f);
}

void EngDevice::SetPerspectiveAspectForScreen(float aspect, bool update)
{
    EngDeviceDX9 *dx = DX9();
    if (!dx)
        return;
    // The casts keep the fraction: 1920 / 1080 in integers would be 1 instead of 1.778. A height
    // of 0, which would divide by zero, gives 1 here and is raised to 1.28 below.
    float ratio = eng_main_screen_height != 0
                      ? static_cast<float>(eng_main_screen_width) / static_cast<float>(eng_main_screen_height)
                      : 1.0f;
    // Screens narrower than 1.28 count as 1.28, so the aspect is never reduced. 1280 x 1024 gives
    // 1.25, which becomes 1.28 and leaves the aspect as passed.
    if (ratio < 1.28f)
        ratio = 1.28f;
    // At 1920 x 1080 an aspect of 1.28 becomes 1.778 and an aspect of 1 becomes 1.389. The update
    // argument has no influence, because true is passed on in its place.
    dx->SetPerspectiveAspect(aspect / 1.28f * ratio, true);
}

void EngDevice::SetPerspectiveNearAndFarPlanes(float n, float f, bool update)
{
    ENG_DEVICE_DO(SetPerspectiveNearAndFarPlanes(n, f, update));
}
void EngDevice::GetPerspectiveNearAndFarPlanes(float *n, float *f)
{
    // The two outputs are not written without a back end, so callers should give them a value
    // beforehand.
    ENG_DEVICE_DO(GetPerspectiveNearAndFarPlanes(n, f));
}
void EngDevice::UpdateProjectionMatrix()
{
    ENG_DEVICE_DO(UpdateProjectionMatrix());
}
void EngDevice::SetViewMatrixLookAt(const _Vector3d *eye, const _Vector3d *target)
{
    ENG_DEVICE_DO(SetViewMatrixLookAt(eye, target));
}
void EngDevice::SetWorldMatrixToIdentity()
{
    ENG_DEVICE_DO(SetWorldMatrixToIdentity());
}
void EngDevice::SetWorldMatrix(const float *m16)
{
    ENG_DEVICE_DO(SetWorldMatrixFromFloats(m16));
}
void EngDevice::SetWorldMatrixToTranslation(float x, float y, float z)
{
    ENG_DEVICE_DO(SetWorldMatrixToTranslation(x, y, z));
}
void EngDevice::SetWorldMatrixToScaleAndTranslation(float x, float y, float z, float sx, float sy, float sz)
{
    ENG_DEVICE_DO(SetWorldMatrixToScaleAndTranslation(x, y, z, sx, sy, sz));
}
void EngDevice::SetWorldMatrixToPositionAndRotation(const _Vector3d *pos, const _Vector3d *rot)
{
    ENG_DEVICE_DO(SetWorldMatrixToPositionAndRotation(pos, rot));
}
void EngDevice::SetWorldMatrixToPositionRotationAndScale(float px, float py, float pz, float rx, float ry,
                                                         float rz, float sx, float sy, float sz)
{
    ENG_DEVICE_DO(SetWorldMatrixToPositionRotationAndScale(px, py, pz, rx, ry, rz, sx, sy, sz));
}
void EngDevice::SetWorldMatrixToPositionRotationAndScaleVectors(const _Vector3d *pos, const _Vector3d *rot,
                                                                const _Vector3d *scale)
{
    // Same back end name as in the nine-float method above; the three pointers select the other
    // overload.
    ENG_DEVICE_DO(SetWorldMatrixToPositionRotationAndScale(pos, rot, scale));
}
void EngDevice::PushTransformMatrix()
{
    ENG_DEVICE_DO(PushTransformMatrix());
}
void EngDevice::PopTransformMatrix()
{
    ENG_DEVICE_DO(PopTransformMatrix());
}

void EngDevice::SetClearColour(float r, float g, float b)
{
    ENG_DEVICE_DO(SetClearColour(r, g, b));
}
void EngDevice::SetClearColourFromVector(const _Vector3d *rgb)
{
    ENG_DEVICE_DO(SetClearColourFromVector(rgb));
}
void EngDevice::ClearScreenAndZBuffer()
{
    ENG_DEVICE_DO(ClearScreenAndZBuffer());
}
void EngDevice::ClearScreen()
{
    ENG_DEVICE_DO(ClearScreen());
}
void EngDevice::ClearZBuffer()
{
    ENG_DEVICE_DO(ClearZBuffer());
}
bool EngDevice::IsLightingOn()
{
    ENG_DEVICE_ANSWER(IsLightingOn(), false);
}
void EngDevice::TurnOnLighting()
{
    ENG_DEVICE_DO(TurnOnLighting());
}
void EngDevice::TurnOffLighting()
{
    ENG_DEVICE_DO(TurnOffLighting());
}

bool EngDevice::TurnOffLightingIfOn()
{
    EngDeviceDX9 *dx = DX9();
    // True tells the caller that lighting was on and has been turned off here, so that it knows
    // whether to turn it on again afterwards.
    if (!dx || !dx->IsLightingOn())
        return false;
    dx->TurnOffLighting();
    return true;
}

void EngDevice::EnableZBuffer(bool on)
{
    ENG_DEVICE_DO(EnableZBuffer(on));
}
void EngDevice::TurnOnZBuffer()
{
    ENG_DEVICE_DO(TurnOnZBuffer());
}
void EngDevice::TurnOffZBuffer()
{
    ENG_DEVICE_DO(TurnOffZBuffer());
}
bool EngDevice::TurnOffZBufferIfOn()
{
    // Unlike the lighting counterpart, the test for the current state is left to the back end.
    ENG_DEVICE_ANSWER(TurnOffZBufferIfOn(), false);
}
bool EngDevice::AreTwoSidedPolygonsShown()
{
    ENG_DEVICE_ANSWER(AreTwoSidedPolygonsShown(), false);
}
void EngDevice::ShowTwoSidedPolygons(bool on)
{
    ENG_DEVICE_DO(ShowTwoSidedPolygons(on));
}
bool EngDevice::SetTwoSidedPolygons(bool on)
{
    ENG_DEVICE_ANSWER(SetTwoSidedPolygons(on), false);
}
void EngDevice::EnableBlendingType(int type)
{
    ENG_DEVICE_DO(EnableBlendingType(type));
}
void EngDevice::EnableBlending(int s, int d)
{
    ENG_DEVICE_DO(EnableBlending(s, d));
}
void EngDevice::DisableBlending()
{
    ENG_DEVICE_DO(DisableBlending());
}
void EngDevice::GetBlendingState(bool *on, int *s, int *d)
{
    // Leaves all three outputs untouched when there is no back end.
    ENG_DEVICE_DO(GetBlendingState(on, s, d));
}

// Takes the three values that GetBlendingState delivers, so a caller can read the state, change it
// and put it back.
void EngDevice::SetBlendingState(bool on, int s, int d)
{
    EngDeviceDX9 *dx = DX9();
    if (!dx)
        return;
    // Turning on is always forwarded, since the factors may differ from the present ones. Turning
    // off is forwarded only while blending is on, and the two factors are then ignored.
    if (on)
        EnableBlending(s, d);
    else if (dx->IsBlendingOn())
        DisableBlending();
}

bool EngDevice::SaveOrRestoreBlendingState(bool save)
{
    // Without a back end both save and restore answer false, the same as a refused call.
    ENG_DEVICE_ANSWER(SaveOrRestoreBlendingState(save), false);
}
void EngDevice::TurnOnCrop(float x, float y, float w, float h)
{
    ENG_DEVICE_DO(TurnOnCrop(x, y, w, h));
}
void EngDevice::TurnOnCropToDimension(const _Dimension *d)
{
    ENG_DEVICE_DO(TurnOnCropToDimension(d));
}
void EngDevice::TurnOnCropInViewport(float x, float y, float w, float h)
{
    ENG_DEVICE_DO(TurnOnCropInViewport(x, y, w, h));
}
void EngDevice::TurnOnCropInViewportToDimension(const _Dimension *d)
{
    ENG_DEVICE_DO(TurnOnCropInViewportToDimension(d));
}
bool EngDevice::IsCropOn()
{
    ENG_DEVICE_ANSWER(IsCropOn(), false);
}
void EngDevice::TurnOffCrop()
{
    ENG_DEVICE_DO(TurnOffCrop());
}

void EngDevice::PrepareFor2D(bool lighting_off)
{
    ENG_DEVICE_DO(PrepareFor2D(lighting_off));
}
void EngDevice::PrepareFor2DVariant(bool lighting_off)
{
    // The same back end call as PrepareFor2D; a change to one has to be weighed for the other.
    ENG_DEVICE_DO(PrepareFor2D(lighting_off));
}
bool EngDevice::PrepareFor2DIfNeeded(bool lighting_off)
{
    ENG_DEVICE_ANSWER(PrepareFor2DIfNeeded(lighting_off), false);
}
bool EngDevice::PrepareFor2DIfNeededVariant(bool lighting_off)
{
    ENG_DEVICE_ANSWER(PrepareFor2DIfNeeded(lighting_off), false);
}
void EngDevice::RestoreAfter2D()
{
    ENG_DEVICE_DO(RestoreAfter2D());
}

bool EngDevice::RestoreAfter2DIfNeeded()
{
    EngDeviceDX9 *dx = DX9();
    // True only when 2D mode was active and has been left here; a call outside 2D mode changes
    // nothing.
    if (!dx || !dx->IsPreparedFor2D())
        return false;
    dx->RestoreAfter2D();
    return true;
}

bool EngDevice::IsPreparedFor2D()
{
    ENG_DEVICE_ANSWER(IsPreparedFor2D(), false);
}
bool EngDevice::Convert2DPointTo3D(int x, int y, float z, float *ox, float *oy)
{
    // The outputs are not written when there is no back end, so they are to be read only after
    // true.
    ENG_DEVICE_ANSWER(Convert2DPointTo3D(x, y, z, ox, oy), false);
}
bool EngDevice::Convert2DPointTo3DInViewport(const _EngDeviceViewport *vp, int x, int y, float z, float *ox,
                                             float *oy)
{
    ENG_DEVICE_ANSWER(Convert2DPointTo3DInViewport(vp, x, y, z, ox, oy), false);
}
bool EngDevice::Convert3DPointTo2D(const _Vector3d *in, _Vector2d *out, bool virtual_units)
{
    ENG_DEVICE_ANSWER(Convert3DPointTo2D(in, out, virtual_units), false);
}
