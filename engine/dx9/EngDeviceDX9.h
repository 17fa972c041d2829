#pragma once
// EngDeviceDX9: the Direct3D 9 back end of the graphics device. One object per process, made by
// EngDevice::Create and reached through eng_device_dx9; the device it drives and the object that
// made it are process-wide too (eng_dx9_device, eng_dx9_d3d), so that every _DX9 component can
// reach the device directly.
//
// Render states are cached here and sent only when they change. After a lost device the window
// is asked to re-create everything; the device is never reset in place.

#include "engine/core/EngGeometry.h"
#include "engine/graphics/EngDevice.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"

// --- Device settings (the settings search of EngDeviceDX9Create.cpp) ---
struct _DXUTDeviceSettings
{
    UINT AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    D3DFORMAT AdapterFormat;
    DWORD BehaviorFlags;
    D3DPRESENT_PARAMETERS pp;
};

enum _DXUTMatchType
{
    DXUTMT_IGNORE_INPUT = 0,
    DXUTMT_PRESERVE_INPUT = 1,
    DXUTMT_CLOSEST_TO_INPUT = 2,
};

struct _DXUTMatchOptions
{
    _DXUTMatchType eAdapterOrdinal;
    _DXUTMatchType eDeviceType;
    _DXUTMatchType eWindowed;
    _DXUTMatchType eAdapterFormat;
    _DXUTMatchType eVertexProcessing;
    _DXUTMatchType eResolution;
    _DXUTMatchType eBackBufferFormat;
    _DXUTMatchType eBackBufferCount;
    _DXUTMatchType eMultiSample;
    _DXUTMatchType eSwapEffect;
    _DXUTMatchType eDepthFormat;
    _DXUTMatchType eStencilFormat;
    _DXUTMatchType ePresentFlags;
    _DXUTMatchType eRefreshRate;
    _DXUTMatchType ePresentInterval;
};

// Results of the settings search.
constexpr HRESULT DXUTERR_NOCOMPATIBLEDEVICES = D3D_MAKE_HRESULT(0x80040902);

// The engine's blend-factor constants (the device's blend values), filled by InitVariables.
extern int EngBlendZero, EngBlendOne, EngBlendSrcColour, EngBlendInvSrcColour, EngBlendSrcAlpha,
    EngBlendInvSrcAlpha, EngBlendInvDestColour, EngBlendInvDestAlpha, EngBlendDestColour, EngBlendDestAlpha,
    EngBlendSrcAlphaSat;

class EngDeviceDX9
{
public:
    explicit EngDeviceDX9(EngDevice *owner);
    ~EngDeviceDX9();
    EngDeviceDX9(const EngDeviceDX9 &) = delete;
    EngDeviceDX9 &operator=(const EngDeviceDX9 &) = delete;

    void InitVariables();

    // --- Creation and release ---
    bool Create(bool windowed, int width, int height, int bpp, int anti_alias);
    bool SetupCreate(bool windowed, int width, int height, int bpp, int anti_alias);
    bool DoChangeDevice(const _DXUTDeviceSettings *settings);
    bool Init3DEnvironment();
    void Cleanup3DEnvironment(bool free_settings);
    // Releases every device object, the device, the Direct3D object and the library.
    void Destroy();
    void ClearSettings();
    // The main window's texture cursor: loaded with the device (drawn size and hot spot in pixels
    // from the virtual values), released with it. A picture that does not load switches the
    // texture cursor off and gives the system cursor back.
    void LoadTextureCursor();
    void ReleaseTextureCursor();
    const _DXUTDeviceSettings *GetCurrentSettings() const { return m_settings; }

    // --- Frame and loss ---
    bool BeginRendering();
    bool BeginRenderingIfNotAlready();
    void EndRendering();
    bool IsRendering() const { return m_rendering; }
    void SwapBuffers();
    void SyncWithGPU();
    bool DoSyncGpuWithCpu(int method, int release);
    bool DoSyncGpuWithCpuUsingEvents(bool release);
    bool DoSyncGpuWithCpuUsingLockedSurfaces(bool release);
    bool IsDeviceLost() const { return m_device_lost; }
    // True when the last present showed the same picture as the one before (nothing was drawn).
    bool WasLastFrameUnchanged() const { return m_last_frame_unchanged; }
    // A frame that changes only in its last calls starts from the last frame's calls before them
    // (the device's kept place, D3D9.h), with this object's drawing state as it stood there.
    void NoteKeptPoint();
    bool StartFromKeptPoint();
    bool KeptFrameHolds();
    bool SetKeptFrameAside();
    bool MatchesSetAsideFrame();
    double GetLossTime() const { return m_loss_time; }

    // --- Viewport ---
    void UpdateFullScreenViewport();
    void SetViewportFullScreen();
    void SetViewportToSize(int x, int y, int w, int h);
    void SetViewportToSizeRatioed(float x, float y, float w, float h);
    void SetViewportToDimension(const _Dimension *d);
    void SetViewportToDimensionRatioed(const _Dimension *d);
    void SetViewportToViewportStruct(const _EngDeviceViewport *vp);
    void SetViewportToViewportStructRatioed(const _EngDeviceViewport *vp);
    _EngDeviceViewport *GetViewportStruct(_EngDeviceViewport *out);
    _EngDeviceViewport *GetViewportStructPointer();
    bool IsViewportFullScreen() const { return m_viewport_full_screen; }

    // --- Clearing ---
    void SetClearColour(float r, float g, float b);
    void SetClearColourFromVector(const _Vector3d *rgb);
    void ClearScreenAndZBuffer();
    void ClearScreen();
    void ClearZBuffer();
    EngUInt32 GetClearColour() const { return m_clear_colour; }

    // --- Render states ---
    void SetMaterialToDefault();
    void SetNoTexture();
    void SetTextureQuality(char quality);
    void TurnOnLighting();
    void TurnOffLighting();
    bool TurnOffLightingIfOn();
    bool IsLightingOn() const { return m_lighting_on; }
    void EnableZBuffer(bool on);
    void TurnOnZBuffer();
    void TurnOffZBuffer();
    bool TurnOffZBufferIfOn();
    bool IsZBufferOn() const { return m_zbuffer_on; }
    void ShowTwoSidedPolygons(bool on);
    bool SetTwoSidedPolygons(bool on);
    bool AreTwoSidedPolygonsShown() const { return m_two_sided; }
    void TurnOnSpecular(bool local_viewer);
    void TurnOffSpecular();
    void SetTextureStageModulate();
    void SetTextureStageBlendTextureAlpha();
    void SetTextureStageModulateIfNeeded(bool *was_not_set);
    void SetupRenderStates();
    void ResetStateVariables();

    // --- 2D mode ---
    void PrepareFor2D(bool lighting_off);
    bool PrepareFor2DIfNeeded(bool lighting_off);
    void RestoreAfter2D();
    bool RestoreAfter2DIfNeeded();
    bool IsPreparedFor2D() const { return m_in_2d; }
    void PushOrPopAllMatrices(bool push, bool restore_lighting);

    // --- Projection, view and world ---
    void SetPerspectiveFieldOfView(float degrees, bool update);
    void SetPerspectiveAspect(float aspect, bool update);
    float GetPerspectiveAspect() const { return m_aspect; }
    void SetPerspectiveNearAndFarPlanes(float near_plane, float far_plane, bool update);
    void GetPerspectiveNearAndFarPlanes(float *near_plane, float *far_plane) const;
    void UpdateProjectionMatrix();
    void SetProjectionMatrix(const float *m16);
    void SetProjectionMatrixToDxMatrix(const D3DXMATRIX *m);
    void SetViewMatrix(const D3DXMATRIX *m);
    void SetViewMatrixFromFloats(const float *m16);
    void SetViewMatrixLookAt(const _Vector3d *eye, const _Vector3d *target);
    void UpdateViewMatrix();
    void SetWorldMatrix(const D3DXMATRIX *m);
    void SetWorldMatrixFromFloats(const float *m16);
    void SetWorldMatrixToIdentity();
    void SetWorldMatrixToTranslation(float x, float y, float z);
    void SetWorldMatrixToScaleAndTranslation(float x, float y, float z, float sx, float sy, float sz);
    void SetWorldMatrixToPositionAndRotation(const _Vector3d *pos, const _Vector3d *rot);
    void SetWorldMatrixToPositionRotationAndScale(const _Vector3d *pos, const _Vector3d *rot,
                                                  const _Vector3d *scale);
    void SetWorldMatrixToPositionRotationAndScale(float px, float py, float pz, float rx, float ry, float rz,
                                                  float sx, float sy, float sz);
    void MakeWorldMatrixFromPositionAndRotation(const _Vector3d *pos, const _Vector3d *rot, D3DXMATRIX *out);
    void GetWorldMatrix(D3DXMATRIX *out) const { *out = m_world; }
    const D3DXMATRIX &GetProjectionMatrix() const { return m_projection; }
    const D3DXMATRIX &GetViewMatrix() const { return m_view; }
    void DoSetTransformMatrix();
    void PushAllMatrices();
    void PopAllMatrices();
    void PushTransformMatrix();
    void PopTransformMatrix();
    int GetAllMatricesStackLevel() const { return m_all_stack_level; }
    int GetWorldStackLevel() const { return m_world_stack_level; }

    // --- Conversions ---
    bool Convert2DPointTo3DInViewport(const _EngDeviceViewport *vp, int x, int y, float plane_z, float *out_x,
                                      float *out_y);
    bool Convert2DPointTo3D(int x, int y, float plane_z, float *out_x, float *out_y);
    bool Convert3DPointTo2D(const _Vector3d *in, _Vector2d *out, bool virtual_units);

    // --- Blending and crop ---
    void EnableBlendingType(int type);
    void EnableBlending(int source, int destination);
    void DisableBlending();
    bool IsBlendingOn() const { return m_blending_on; }
    void GetBlendingState(bool *on, int *source, int *destination) const;
    void SetBlendingState(bool on, int source, int destination);
    bool SaveOrRestoreBlendingState(bool save);
    void TurnOnCrop(float x, float y, float w, float h);
    void TurnOnCropToDimension(const _Dimension *d);
    void TurnOnCropInViewport(float x, float y, float w, float h);
    void TurnOnCropInViewportToDimension(const _Dimension *d);
    void TurnOffCrop();
    bool IsCropOn() const { return m_crop_on; }

    EngDevice *GetOwner() const { return m_owner; }
    HWND GetWindowHandle() const { return m_hwnd; }

private:
    EngDevice *m_owner;
    HWND m_hwnd;

    bool m_created = false;
    bool m_device_lost = false;
    bool m_last_frame_unchanged = false;
    unsigned m_frames_drawn = 0, m_frames_skipped = 0;
    double m_loss_time = 0.0;

    _DXUTDeviceSettings *m_settings = nullptr;
    bool m_changing_device = false;
    bool m_device_objects_created = false;
    bool m_device_objects_reset = false;
    D3DSURFACE_DESC m_back_buffer_desc{};
    D3DCAPS9 m_caps{};

    _EngDeviceViewport m_full_screen_viewport{};
    _EngDeviceViewport m_viewport{};

    D3DMATERIAL9 m_material{};

    float m_fov_degrees = 45.0f, m_fov_radians = 0.785398f, m_aspect = 1.0f, m_near = 0.01f, m_far = 100.0f;

    bool m_zbuffer_wanted = true;
    bool m_specular_on = false;
    bool m_local_viewer = true;
    bool m_modulate_stage_set = false;
    char m_texture_quality = 1;
    bool m_in_2d = false;
    bool m_lighting_on = true;
    bool m_zbuffer_on = true;
    bool m_two_sided = false;

    EngUInt32 m_clear_colour = 0;
    bool m_rendering = false;
    bool m_viewport_full_screen = true;

    int m_all_stack_level = 0;
    int m_world_stack_level = 0;
    D3DXMATRIX m_stack_projection[10], m_stack_view[10], m_stack_world[10];
    D3DXMATRIX m_world_stack[10];

    int m_blend_source = -1, m_blend_destination = -1;
    bool m_blending_on = false;
    bool m_crop_on = false;

    D3DXMATRIX m_projection, m_view, m_world, m_identity;

    // The drawing state the calls after a kept place start from, and the one a frame started
    // from it began with (put back when the frame is given up).
    struct DrawingState
    {
        _EngDeviceViewport viewport;
        D3DMATERIAL9 material;
        bool specular_on, local_viewer, modulate_stage_set, in_2d, lighting_on, zbuffer_on, two_sided;
        EngUInt32 clear_colour;
        bool viewport_full_screen;
        int all_stack_level, world_stack_level;
        int blend_source, blend_destination;
        bool blending_on, crop_on;
        D3DXMATRIX projection, view, world;
    };
    DrawingState TakeDrawingState() const;
    void PutDrawingState(const DrawingState &s);
    DrawingState m_kept_state{}, m_kept_from{};
};

// The one back-end object, the device it drives and the Direct3D object (null when absent).
extern EngDeviceDX9 *eng_device_dx9;
extern IDirect3DDevice9 *eng_dx9_device;
extern IDirect3D9 *eng_dx9_d3d;
// Device type and back-buffer format of the current device.
extern D3DDEVTYPE eng_dx9_device_type;
extern D3DFORMAT eng_dx9_back_buffer_format;

// --- Creation helpers (EngDeviceDX9Create.cpp) ---
bool EngDeviceDX9LoadD3D9();
IDirect3D9 *EngDeviceDX9Direct3DCreate9(UINT version);
bool EngDeviceDX9CreateD3D();
void EngDeviceDX9UnloadD3D9();

HRESULT DXUTFindValidDeviceSettings(_DXUTDeviceSettings *out, const _DXUTDeviceSettings *in,
                                    const _DXUTMatchOptions *options);
HRESULT DXUTPrepareDevice(IDirect3DDevice9 *device, D3DSURFACE_DESC *back_buffer_desc, D3DCAPS9 *caps);
void EngDeviceDX9ApplyWindowMultisample(_DXUTDeviceSettings *settings);

struct _DxutEnumDeviceSettingsCombo;
// The steps of the settings search: the wanted settings completed into an ideal set, the test of
// a combination against the options marked preserve, its rank, and the concrete settings.
void EngDeviceDX9MakeIdealSettings(const _DXUTDeviceSettings *in, const _DXUTMatchOptions *options,
                                   const D3DDISPLAYMODE &desktop, _DXUTDeviceSettings *ideal);
bool EngDeviceDX9ComboMatchesKeptOptions(_DxutEnumDeviceSettingsCombo *combo, const _DXUTDeviceSettings *in,
                                         const _DXUTMatchOptions *options);
float EngDeviceDX9RankSettingsCombo(_DxutEnumDeviceSettingsCombo *combo, const _DXUTDeviceSettings *ideal,
                                    const D3DDISPLAYMODE *desktop);
void EngDeviceDX9FindClosestResolution(_DxutEnumDeviceSettingsCombo *combo, UINT want_width, UINT want_height,
                                       UINT *out_width, UINT *out_height);
void EngDeviceDX9BuildSettingsFromCombo(_DXUTDeviceSettings *out, _DxutEnumDeviceSettingsCombo *combo,
                                        const _DXUTDeviceSettings *in, const _DXUTMatchOptions *options,
                                        const D3DDISPLAYMODE &desktop);

// The popup shown for failures that stop the program from drawing at all (type 3 error, 2 warning).
void EngDeviceDX9ShowPopup(int type, const char *caption, const char *text);
