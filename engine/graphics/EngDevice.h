#pragma once
// EngDevice: the portable face of the graphics device. Every drawing component reaches the device
// only through it. It keeps no rendering state: with the main device type 1 (Direct3D 9) each
// operation forwards to the one EngDeviceDX9 object; with any other type, or before the first
// successful Create, every operation does nothing and answers false, 0 or null.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngTypes.h"

class EngWindow;

// The viewport record: pixels, with the depth range. Same layout as the device's viewport.
struct _EngDeviceViewport
{
    EngInt32 x, y;
    EngInt32 width, height;
    float min_z, max_z;
};
static_assert(sizeof(_EngDeviceViewport) == 24, "_EngDeviceViewport layout");

// x 0, y 0, width 99, height 99, z 0..1; returns the record (null for null).
_EngDeviceViewport *EngDeviceViewportInit(_EngDeviceViewport *vp);
// The rectangle in pixels, z 0..1; returns the record (null for null).
_EngDeviceViewport *EngDeviceViewportSet(_EngDeviceViewport *vp, int x, int y, int width, int height);
// The rectangle in virtual 640x480 units, scaled to pixels and rounded to the nearest integer.
_EngDeviceViewport *EngDeviceViewportSetRatioed(_EngDeviceViewport *vp, float x, float y, float width,
                                                float height);

class EngDevice
{
public:
    explicit EngDevice(EngWindow *owner);
    ~EngDevice();
    EngDevice(const EngDevice &) = delete;
    EngDevice &operator=(const EngDevice &) = delete;

    // --- Life cycle and frame ---
    // Creates the Direct3D 9 back end once and its device; true when the device was made.
    bool Create(bool windowed, int width, int height, int bpp, int anti_alias);
    // Deletes the back end (which releases every device object).
    void Destroy();
    bool IsCreated() const { return m_created; }
    EngWindow *GetWindow() const { return m_window; }
    void InitVariables();
    void WindowResized();
    void ScreenSizeChanged();
    bool BeginRendering();
    // True when no scene was open and BeginRendering was called (whatever it answered).
    bool BeginRenderingIfNotAlready();
    void EndRendering();
    void SyncWithGPU();
    void SwapBuffers();
    // True when the last SwapBuffers presented the same picture as the one before it.
    bool WasLastFrameUnchanged();
    // A frame that changes only in its last calls (the table at the clock's second) is made of
    // the last frame's calls up to a place it noted and of its own calls after it. NoteKeptPoint
    // notes that place as a frame is made; StartFromKeptPoint, before any call of the next frame,
    // takes the last frame's calls up to it when nothing they draw with changed since (false
    // otherwise: the frame is made whole); after the calls past the place, KeptFrameHolds tells
    // whether they had the shape they had in the last frame (false: the frame was given up, and
    // is made whole). Under the partial-redraw check, SetKeptFrameAside keeps such a frame aside
    // and gives it up (true), and MatchesSetAsideFrame compares it with the same frame made whole.
    void NoteKeptPoint();
    bool StartFromKeptPoint();
    bool KeptFrameHolds();
    bool SetKeptFrameAside();
    bool MatchesSetAsideFrame();

    // --- Viewport ---
    void SetViewportFullScreen();
    void SetViewportToDimension(const _Dimension *d);
    void SetViewportToDimensionRatioed(const _Dimension *d);
    void SetViewportToViewportStruct(const _EngDeviceViewport *vp);
    void SetViewportToViewportStructRatioed(const _EngDeviceViewport *vp);
    void SetViewportToViewportStructRatioedVariant(const _EngDeviceViewport *vp);
    _EngDeviceViewport *GetViewportStructPointer();
    _EngDeviceViewport *GetViewportStruct(_EngDeviceViewport *out);
    bool IsViewportFullScreen();

    // --- Projection, view and world ---
    void SetPerspectiveFieldOfView(float degrees, bool update);
    void SetPerspectiveAspect(float aspect, bool update);
    float GetPerspectiveAspect();
    // aspect / 1.28 x max(screen width / height, 1.28); the projection is always rebuilt.
    void SetPerspectiveAspectForScreen(float aspect, bool update);
    void SetPerspectiveNearAndFarPlanes(float near_plane, float far_plane, bool update);
    void GetPerspectiveNearAndFarPlanes(float *near_plane, float *far_plane);
    void UpdateProjectionMatrix();
    void SetViewMatrixLookAt(const _Vector3d *eye, const _Vector3d *target);
    void SetWorldMatrixToIdentity();
    void SetWorldMatrix(const float *m16);
    void SetWorldMatrixToTranslation(float x, float y, float z);
    void SetWorldMatrixToScaleAndTranslation(float x, float y, float z, float sx, float sy, float sz);
    void SetWorldMatrixToPositionAndRotation(const _Vector3d *pos, const _Vector3d *rot);
    void SetWorldMatrixToPositionRotationAndScale(float px, float py, float pz, float rx, float ry, float rz,
                                                  float sx, float sy, float sz);
    void SetWorldMatrixToPositionRotationAndScaleVectors(const _Vector3d *pos, const _Vector3d *rot,
                                                         const _Vector3d *scale);
    void PushTransformMatrix();
    void PopTransformMatrix();

    // --- Clearing, lighting, depth, culling, blending and crop ---
    void SetClearColour(float r, float g, float b);
    // Opaque black for null.
    void SetClearColourFromVector(const _Vector3d *rgb);
    void ClearScreenAndZBuffer();
    void ClearScreen();
    void ClearZBuffer();
    bool IsLightingOn();
    void TurnOnLighting();
    void TurnOffLighting();
    bool TurnOffLightingIfOn();
    void EnableZBuffer(bool on);
    void TurnOnZBuffer();
    void TurnOffZBuffer();
    bool TurnOffZBufferIfOn();
    bool AreTwoSidedPolygonsShown();
    void ShowTwoSidedPolygons(bool on);
    bool SetTwoSidedPolygons(bool on);
    void EnableBlendingType(int type);
    void EnableBlending(int source, int destination);
    void DisableBlending();
    void GetBlendingState(bool *on, int *source, int *destination);
    void SetBlendingState(bool on, int source, int destination);
    // One process-wide slot: save refuses a second save ("Already saved"), restore an empty slot
    // ("Not saved"); both then answer false.
    bool SaveOrRestoreBlendingState(bool save);
    void TurnOnCrop(float x, float y, float width, float height);
    void TurnOnCropToDimension(const _Dimension *d);
    void TurnOnCropInViewport(float x, float y, float width, float height);
    void TurnOnCropInViewportToDimension(const _Dimension *d);
    bool IsCropOn();
    void TurnOffCrop();

    // --- 2D mode and conversions ---
    void PrepareFor2D(bool lighting_off);
    void PrepareFor2DVariant(bool lighting_off);
    bool PrepareFor2DIfNeeded(bool lighting_off);
    bool PrepareFor2DIfNeededVariant(bool lighting_off);
    void RestoreAfter2D();
    bool RestoreAfter2DIfNeeded();
    bool IsPreparedFor2D();
    bool Convert2DPointTo3D(int x, int y, float plane_z, float *out_x, float *out_y);
    bool Convert2DPointTo3DInViewport(const _EngDeviceViewport *vp, int x, int y, float plane_z, float *out_x,
                                      float *out_y);
    bool Convert3DPointTo2D(const _Vector3d *in, _Vector2d *out, bool virtual_units);

private:
    EngWindow *m_window;
    bool m_created = false;
};

// The device whose Create last succeeded; null before and after Destroy.
extern EngDevice *eng_current_device;
