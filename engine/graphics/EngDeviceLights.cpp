/*
 * Passes light and screen-dimming calls on to the Direct3D 9 functions when that is the main
 * device type and drops them otherwise. It holds no state, so the type is tested afresh on each
 * call and nothing is remembered for a later change of type.
 */
#include "engine/graphics/EngDeviceLights.h"

#include "engine/core/EngProgram.h"
#include "engine/dx9/EngLightsDX9.h"

// Tests the type alone and not whether a device has been created, unlike the lookup that EngDevice
// uses.
static bool IsDX9()
{
    return eng_main_device_type == ENG_DEVICE_TYPE_DX9;
}

void EngLightsSetAmbientColour(float r, float g, float b)
{
    if (IsDX9())
        EngLightsSetAmbientColour_DX9(r, g, b);
}

void EngLightsSetAmbientLevel(float level)
{
    if (IsDX9())
        EngLightsSetAmbientLevel_DX9(level);
}

void EngLightsSetDirectionalLightSystem()
{
    if (IsDX9())
        EngLightsSetDirectionalLightSystem_DX9();
}

void EngLightsSetSinglePointLightSystem()
{
    if (IsDX9())
        EngLightsSetSinglePointLightSystem_DX9();
}

void EngLightsSetDirectionalLightDirection(float x, float y, float z)
{
    if (IsDX9())
        EngLightsSetDirectionalLightDirection_DX9(x, y, z);
}

void EngLightsSetDirectionalLightColour(float r, float g, float b)
{
    if (IsDX9())
        EngLightsSetDirectionalLightColour_DX9(r, g, b);
}

void EngLightsSetDirectionalLightColourFromVector(const _Vector3d *rgb)
{
    // The pointer is tested before its members are read; x, y and z carry red, green and blue.
    if (rgb && IsDX9())
        EngLightsSetDirectionalLightColour_DX9(rgb->x, rgb->y, rgb->z);
}

void EngLightsSetPointLightAttributes(int light, float dr, float dg, float db, float ar, float ag, float ab,
                                      float sr, float sg, float sb, float px, float py, float pz, float a0,
                                      float a1, float a2, float range)
{
    if (IsDX9())
        EngLightsSetPointLightAttributes_DX9(light, dr, dg, db, ar, ag, ab, sr, sg, sb, px, py, pz, a0, a1,
                                             a2, range);
}

void EngDimRender(float alpha)
{
    if (IsDX9())
        EngDimRender_DX9(alpha);
}

void EngDimDestroy()
{
    if (IsDX9())
        EngDimDestroy_DX9();
}
