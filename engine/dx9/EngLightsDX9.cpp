/*
 * Keeps the light settings in one process-wide record and sends them to Direct3D light slots 0 and
 * 1, and separately draws a black quad that darkens the screen. Setters store their values first
 * and then update the device, which works only while the matching light system is active.
 * EngLightsSetLightSystem_DX9 chooses the system; EngLightsSetupLights_DX9 sends the stored choice
 * again. The directional light and the first point light share slot 0, so setting up one system
 * replaces the other. The dimming quad is created on first use and kept until EngDimDestroy_DX9.
 */
#include "engine/dx9/EngLightsDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/dx9/EngVertexBufferDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/pc/EngWindow.h"
#include "platform/d3d9/D3DXMath.h"

#include <cmath>
#include <cstring>

namespace
{

// The values as the caller gave them. The D3DLIGHT9 records in point_records are rebuilt from
// these.
struct PointLightInfo
{
    float position[3];
    D3DCOLORVALUE diffuse, ambient, specular;
    float attenuation[3];
    float range;
};

struct LightState
{
    EngUInt32 ambient = 0x404040FF;
    // The chosen system: 0 for the directional light, otherwise the number of point lights.
    int configured = 0;
    int point_count = 0;
    // The system last set up on the device, numbered like configured, with -1 for none. The update
    // functions check this one, not configured.
    int active = -1;
    float direction[3] = {0, 0, -1};
    D3DCOLORVALUE colour = {1, 1, 1, 0};
    D3DLIGHT9 directional{};
    PointLightInfo points[2]{};
    D3DLIGHT9 point_records[2]{};
};

LightState g_lights;

EngVertexBufferDX9 *g_dim_quad = nullptr;
// Kept apart from the pointer because the quad object can exist while the creation of its buffer
// has failed.
bool g_dim_created = false;

// Expects 0 to 1 and cuts the fraction off, so 0.5 gives 127. The mask keeps a value from spilling
// into the neighbouring channel; there is no clamping.
EngUInt32 Byte(float v)
{
    return static_cast<EngUInt32>(static_cast<int>(v * 255)) & 0xFF;
}

// Clearing the record first leaves ambient and specular black. The direction is normalised only in
// the record, while g_lights.direction keeps the caller's numbers.
void BuildDirectionalRecord()
{
    D3DLIGHT9 &l = g_lights.directional;
    std::memset(&l, 0, sizeof(l));
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = g_lights.colour;
    D3DXVECTOR3 d(g_lights.direction[0], g_lights.direction[1], g_lights.direction[2]);
    D3DXVec3Normalize(&d, &d);
    l.Direction = d;
}

} // namespace

EngUInt32 EngLightsGetAmbientColour_DX9()
{
    return g_lights.ambient;
}

int EngLightsGetConfiguredSystem_DX9()
{
    return g_lights.configured;
}

int EngLightsGetActiveSystem_DX9()
{
    return g_lights.active;
}

const D3DLIGHT9 *EngLightsGetPointLightRecord_DX9(int light)
{
    return light >= 0 && light < 2 ? &g_lights.point_records[light] : nullptr;
}

const D3DLIGHT9 *EngLightsGetDirectionalLightRecord_DX9()
{
    return &g_lights.directional;
}

// Changes memory only; lights already enabled on the device stay on. With active back at -1, the
// update functions refuse to work until a system is set up.
void EngLightsReset_DX9()
{
    g_lights = LightState();
}

void EngLightsSetAmbient_DX9()
{
    if (eng_dx9_device)
        eng_dx9_device->SetRenderState(D3DRS_AMBIENT, g_lights.ambient);
}

void EngLightsSetAmbientColour_DX9(float r, float g, float b)
{
    // Packed as 0x00RRGGBB: 1, 0.5 and 0 give 0xFF7F00. The value is stored even without a device
    // and is sent with the next set-up.
    g_lights.ambient = Byte(r) << 16 | Byte(g) << 8 | Byte(b);
    EngLightsSetAmbient_DX9();
}

void EngLightsSetAmbientLevel_DX9(float level)
{
    // The multiplication copies one byte into all three channels: level 0.25 gives 63, hence
    // 0x3F3F3F.
    g_lights.ambient = Byte(level) * 0x010101u;
    EngLightsSetAmbient_DX9();
}

void EngLightsSetupDirectionalLight_DX9()
{
    if (!eng_dx9_device)
        return;
    const char *name = "EngLightsSetupDirectionalLight_DX9";
    BuildDirectionalRecord();
    // active changes only when both calls succeed. After a failure it still names the system that
    // was set up before.
    if (EngUtilsDX9_CheckResult(name, "SetLight", eng_dx9_device->SetLight(0, &g_lights.directional)) &&
        EngUtilsDX9_CheckResult(name, "LightEnable", eng_dx9_device->LightEnable(0, 1)))
    {
        eng_dx9_device->LightEnable(1, 0);
        g_lights.active = 0;
    }
}

void EngLightsSetupPointLights_DX9()
{
    if (!eng_dx9_device)
        return;
    const char *name = "EngLightsSetupPointLights_DX9";
    // Turns off the slots above the ones in use: slot 1 for a single point light, none for two.
    for (int i = g_lights.point_count; i <= 1; i++)
        eng_dx9_device->LightEnable(i, 0);
    for (int i = 0; i < g_lights.point_count; i++)
    {
        // The record is rebuilt before it is sent, so attributes stored earlier take effect here.
        EngLightsUpdatePointLightDxStructFromInfo_DX9(i);
        EngUtilsDX9_CheckResult(name, "SetLight", eng_dx9_device->SetLight(i, &g_lights.point_records[i]));
        EngUtilsDX9_CheckResult(name, "LightEnable", eng_dx9_device->LightEnable(i, 1));
    }
    g_lights.active = g_lights.point_count;
}

void EngLightsSetLightSystem_DX9(char system)
{
    if (system < 0 || system > 2)
    {
        DebugError(ENG_FUNC, "Unknown light sytem (%d)", system);
        return;
    }
    // Stored before any device call, so the choice survives a missing device and
    // EngLightsSetupLights_DX9 can carry it out later.
    g_lights.point_count = system;
    g_lights.configured = system;
    if (system == 0)
        EngLightsSetupDirectionalLight_DX9();
    else
        EngLightsSetupPointLights_DX9();
    EngLightsSetAmbient_DX9();
}

void EngLightsSetupLights_DX9()
{
    switch (g_lights.configured)
    {
        case 0:
            EngLightsSetupDirectionalLight_DX9();
            break;
        case 1:
        case 2:
            EngLightsSetupPointLights_DX9();
            break;
        default:
            DebugError(ENG_FUNC, "Unknown ligh type <%d>", g_lights.configured);
            return;
    }
    EngLightsSetAmbient_DX9();
}

void EngLightsSetDirectionalLightSystem_DX9()
{
    EngLightsSetLightSystem_DX9(0);
}

void EngLightsSetSinglePointLightSystem_DX9()
{
    EngLightsSetLightSystem_DX9(1);
}

void EngLightsUpdateDirectionalLight_DX9()
{
    if (!eng_dx9_device)
        return;
    // Slot 0 may hold a point light at this moment, and sending the directional record would
    // overwrite it.
    if (g_lights.active != 0)
    {
        DebugError(ENG_FUNC, "Directional Light System not setup");
        return;
    }
    EngUtilsDX9_CheckResult("EngLightsUpdateDirectionalLight_DX9", "SetLight",
                            eng_dx9_device->SetLight(0, &g_lights.directional));
}

void EngLightsSetDirectionalLightDirection_DX9(float x, float y, float z)
{
    // Direction and record are stored even if the update below is refused; the next directional
    // set-up builds its light from them.
    g_lights.direction[0] = x, g_lights.direction[1] = y, g_lights.direction[2] = z;
    D3DXVECTOR3 d(x, y, z);
    D3DXVec3Normalize(&d, &d);
    g_lights.directional.Direction = d;
    EngLightsUpdateDirectionalLight_DX9();
}

void EngLightsSetDirectionalLightColour_DX9(float r, float g, float b)
{
    g_lights.colour = {r, g, b, 0};
    g_lights.directional.Diffuse = g_lights.colour;
    EngLightsUpdateDirectionalLight_DX9();
}

// Fills the record in memory and sends nothing. Clearing it first zeroes the fields that a point
// light does not use, such as the spotlight angles.
void EngLightsUpdatePointLightDxStructFromInfo_DX9(int light)
{
    if (light < 0 || light > 1)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return;
    }
    const PointLightInfo &p = g_lights.points[light];
    D3DLIGHT9 &l = g_lights.point_records[light];
    std::memset(&l, 0, sizeof(l));
    l.Type = D3DLIGHT_POINT;
    l.Diffuse = p.diffuse;
    l.Ambient = p.ambient;
    l.Specular = p.specular;
    l.Position = {p.position[0], p.position[1], p.position[2]};
    l.Attenuation0 = p.attenuation[0];
    l.Attenuation1 = p.attenuation[1];
    l.Attenuation2 = p.attenuation[2];
    // -1 is the largest range the device accepts: the square root of the largest float.
    l.Range = p.range == -1.0f ? 1.8446744e19f : p.range;
}

// Sends the record of one light, or of all lights in use when light is -1. The records must be up
// to date, as they are not rebuilt here.
void EngLightsUpdatePointLight_DX9(int light)
{
    if (!eng_dx9_device)
        return;
    if (g_lights.active == 1 && light > 0)
    {
        DebugError(ENG_FUNC, "Dual Point Light System not setup");
        return;
    }
    if (g_lights.active != 1 && g_lights.active != 2)
    {
        DebugError(ENG_FUNC, "Point Light System not setup");
        return;
    }
    const char *name = "EngLightsUpdatePointLight_DX9";
    // Sent with the stored position as it is, the same as at set-up.
    if (light == -1)
    {
        for (int i = 0; i < g_lights.point_count; i++)
            EngUtilsDX9_CheckResult(name, "SetLight",
                                    eng_dx9_device->SetLight(i, &g_lights.point_records[i]));
    }
    else if (light >= 0 && light < g_lights.point_count)
        EngUtilsDX9_CheckResult(name, "SetLight",
                                eng_dx9_device->SetLight(light, &g_lights.point_records[light]));
    else
        DebugError(ENG_FUNC, "Bad Point light <%d>", light);
}

// The attributes are kept even when the update is refused. Light 1 can thus be described while
// only one point light is active; an error is logged, and the values are used once two lights are
// set up.
void EngLightsSetPointLightAttributes_DX9(int light, float dr, float dg, float db, float ar, float ag,
                                          float ab, float sr, float sg, float sb, float px, float py,
                                          float pz, float a0, float a1, float a2, float range)
{
    if (light > 1 || light < 0)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return;
    }
    PointLightInfo &p = g_lights.points[light];
    p.diffuse = {dr, dg, db, 0};
    p.ambient = {ar, ag, ab, 0};
    p.specular = {sr, sg, sb, 0};
    p.position[0] = px, p.position[1] = py, p.position[2] = pz;
    p.attenuation[0] = a0, p.attenuation[1] = a1, p.attenuation[2] = a2;
    p.range = range;
    EngLightsUpdatePointLightDxStructFromInfo_DX9(light);
    EngLightsUpdatePointLight_DX9(light);
}

// --- Dimming quad ---

bool EngDimCreateVertexBuffer_DX9()
{
    if (g_dim_created)
        return true;
    if (!g_dim_quad)
        g_dim_quad = new EngVertexBufferDX9("EngDim");
    // After a failure the quad object is kept, and the next call tries again with the same object.
    if (!g_dim_quad->CreateWithDXTexture(EVBT_POS_COL_2D, nullptr))
    {
        DebugError(ENG_FUNC, "Could not create VB");
        return false;
    }
    g_dim_quad->SetPositionsRatioed(0, 0, 640, 480);
    g_dim_created = true;
    return true;
}

void EngDimSetColour_DX9(float alpha)
{
    if (g_dim_quad)
        g_dim_quad->SetColour(0, 0, 0, alpha);
}

void EngDimRender_DX9(float alpha)
{
    if (!eng_current_device || !eng_device_dx9)
        return;
    if (!EngDimCreateVertexBuffer_DX9())
        return;
    // Clamped so that the black quad ranges from invisible at 0 to fully covering at 1.
    alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    EngDimSetColour_DX9(alpha);
    bool saved = eng_device_dx9->SaveOrRestoreBlendingState(true);
    eng_device_dx9->EnableBlendingType(0);
    g_dim_quad->Draw();
    // The result of the save decides whether there is anything to restore.
    if (saved)
        eng_device_dx9->SaveOrRestoreBlendingState(false);
}

void EngDimDestroy_DX9()
{
    if (g_dim_quad)
    {
        g_dim_quad->Destroy();
        delete g_dim_quad;
        g_dim_quad = nullptr;
    }
    // Without this the next render would skip the creation and draw through a null pointer.
    g_dim_created = false;
}
