// The table cameras (see Cameras.h).

#include "game/Cameras.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/graphics/EngDevice.h"
#include "records/UserOptions.h"

namespace
{
// The built-in presets: target x, y, z, eye offset x, y, z, field of view, aspect factor.
const _CameraOptionsOld cameras_defaults[CAMERAS_NUM_PRESETS] = {
    {{0, -0.05981f, -100}, {0, 0.0001f, 215.17f}, 30, 1.2304f},
    {{0, 3.38411f, 12.1495f}, {0, 16.8225f, 100.239f}, 30, 1.25997f},
    {{0, 3.90467f, 6.36364f}, {0, 27.1029f, 100.794f}, 30, 1.2998f},
    {{0, 8.11026f, 11.7825f}, {0, 35.0689f, 85.5187f}, 30, 1.3504f},
    {{0, 14.4187f, 14.9533f}, {0, 42.0561f, 66.9159f}, 30, 1.38498f},
    {{0, 0.03869f, -100}, {0, 0.0001f, 207.259f}, 30, 1.24897f},
    {{0, -5.19167f, -27.1028f}, {0, 34.5795f, 127.244f}, 30, 1.28534f},
    {{0, 6.37531f, 5.34909f}, {0, 39.6399f, 79.5024f}, 30, 1.406f},
    {{0, 8.57492f, 12.1495f}, {0, 38.3178f, 88.9727f}, 30, 1.27651f},
    {{0, 2.16355f, -4.6729f}, {0, 58.8785f, 81.8518f}, 30, 1.38855f},
    {{0, 8.6514f, 12.1495f}, {0, 38.3178f, 85.3084f}, 30, 1.21f},
    {{0, 0, -100}, {0, 0.0001f, 204.167f}, 31.1f, 0.98331f},
};
} // namespace

_CameraOptionsOld CamerasGetPreset(const EngUInt8 *presets, int n)
{
    _CameraOptionsOld preset;
    memcpy(&preset, presets + (size_t)n * sizeof(preset), sizeof(preset));
    return preset;
}

void CamerasSetPreset(EngUInt8 *presets, int n, const _CameraOptionsOld &preset)
{
    memcpy(presets + (size_t)n * sizeof(preset), &preset, sizeof(preset));
}

void CamerasSetDefaultOptions(EngUInt8 *presets, int n)
{
    if (!presets)
        return;
    if (n == -1)
    {
        for (int i = 0; i < CAMERAS_NUM_PRESETS; i++)
            CamerasSetPreset(presets, i, cameras_defaults[i]);
        return;
    }
    if (n < 0 || n >= CAMERAS_NUM_PRESETS)
    {
        DebugError(ENG_FUNC, "Bad num %d.", n);
        return;
    }
    CamerasSetPreset(presets, n, cameras_defaults[n]);
}

void CamerasSetTableDeviceStates()
{
    if (!eng_current_device)
        return;
    // The table is drawn back to front, each card over what lies under it, so depth testing stays
    // off for good: the end of a 2D drawing or of the toolkit's windows does not switch it on again.
    // With it on, cards lying in one plane (a fanned column) or tilted by the scatter would show
    // through the cards above them.
    eng_current_device->ClearZBuffer();
    eng_current_device->EnableZBuffer(false);
}

Cameras::Cameras(GenServices *game) : m_game(game), m_eye{0, 1, 1}, m_target{0, 0, 0}
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game");
}

void Cameras::ResetCameraToDefault(int n)
{
    if (_UserOptions *options = m_game->GetUserOptions())
        CamerasSetDefaultOptions(options->cameraOptions, n);
}

void Cameras::SetView(int n)
{
    EngDevice *device = eng_current_device;
    if (!device)
        return;
    _UserOptions *options = m_game->GetUserOptions();
    if (options && (options->cameraView < 0 || options->cameraView >= CAMERAS_NUM_PLAYER_PRESETS))
    {
        DebugError(ENG_FUNC, "Invalid user camera num %d.", options->cameraView);
        options->cameraView = 0;
    }
    if (n < 0)
        n = options ? options->cameraView : 0;
    if (n >= CAMERAS_NUM_PRESETS)
    {
        DebugError(ENG_FUNC, "Invalid camera num %d.", n);
        n = 0;
    }
    // Without a player the built-in presets are the view.
    const _CameraOptionsOld preset = options ? CamerasGetPreset(options->cameraOptions, n) : cameras_defaults[n];
    if (preset.fieldOfView == 0 || preset.aspect == 0)
    {
        DebugError(ENG_FUNC, "Camera %d is invalid.", n);
        CamerasSetDefaultOptions(options->cameraOptions, n);
        return;
    }
    m_eye = {preset.target[0] - preset.offset[0], -preset.target[1] - preset.offset[1],
             preset.target[2] + preset.offset[2]};
    m_target = {preset.target[0], -preset.target[1], preset.target[2]};
    device->SetPerspectiveFieldOfView(preset.fieldOfView, false);
    device->SetPerspectiveAspectForScreen(preset.aspect, true);
    ApplyView();
}

void Cameras::ApplyView()
{
    if (eng_current_device)
        eng_current_device->SetViewMatrixLookAt(&m_eye, &m_target);
}
