#pragma once
// Cameras: the table seen through one of the twelve camera presets the player owns (inside the
// player's options). Presets 0 to 9 are the player's selectable views, 10 the view behind the
// main menu, 11 the view of the end-of-game celebration. A preset becomes the device's view (a
// look-at with the z axis up), field of view and aspect.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

#define CAMERAS_NUM_PRESETS 12
#define CAMERAS_NUM_PLAYER_PRESETS 10

// One camera preset as the player's options store it (32 bytes): the point looked at, the eye's
// offset from it (the y values are negated when the view is built), the field of view in
// degrees and the aspect factor.
struct _CameraOptionsOld
{
    float target[3];
    float offset[3];
    float fieldOfView;
    float aspect;
};
static_assert(sizeof(_CameraOptionsOld) == 32);

// The built-in presets into the twelve presets of a player's options (384 bytes): n = -1 all
// twelve, 0..11 one; any other n is reported ("Bad num %d.") and changes nothing.
void CamerasSetDefaultOptions(EngUInt8 *presets, int n);
// One preset of the twelve, copied out or in.
_CameraOptionsOld CamerasGetPreset(const EngUInt8 *presets, int n);
void CamerasSetPreset(EngUInt8 *presets, int n, const _CameraOptionsOld &preset);

// The device states the table is seen with, set after every creation of the device: the depth
// buffer emptied and depth testing switched off. Nothing without a device.
void CamerasSetTableDeviceStates();

class Cameras : public GenCameras
{
public:
    explicit Cameras(GenServices *game);
    ~Cameras() override = default;
    Cameras(const Cameras &) = delete;
    Cameras &operator=(const Cameras &) = delete;

    // The player's preset n back to its built-in values.
    void ResetCameraToDefault(int n);
    // Makes preset n the device's view; -1 is the player's current camera. An invalid camera
    // number or preset is reported and replaced (camera 0, or the built-in preset).
    void SetView(int n) override;
    // The device's view matrix from the current eye and target; nothing without a device.
    void ApplyView();

    const _Vector3d &GetEye() const { return m_eye; }
    const _Vector3d &GetTarget() const { return m_target; }

private:
    GenServices *m_game;
    _Vector3d m_eye;
    _Vector3d m_target;
};
