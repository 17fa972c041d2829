#pragma once
// The portable light and dimming functions: with the main device type Direct3D 9 each forwards to
// its _DX9 twin; with any other type it does nothing.

#include "engine/core/EngGeometry.h"

void EngLightsSetAmbientColour(float r, float g, float b);
void EngLightsSetAmbientLevel(float level);
void EngLightsSetDirectionalLightSystem();
void EngLightsSetSinglePointLightSystem();
void EngLightsSetDirectionalLightDirection(float x, float y, float z);
void EngLightsSetDirectionalLightColour(float r, float g, float b);
// Null is ignored.
void EngLightsSetDirectionalLightColourFromVector(const _Vector3d *rgb);
// Diffuse r, g, b; ambient r, g, b; specular r, g, b; position x, y, z; attenuation 0, 1, 2; range.
void EngLightsSetPointLightAttributes(int light, float dr, float dg, float db, float ar, float ag, float ab,
                                      float sr, float sg, float sb, float px, float py, float pz, float a0,
                                      float a1, float a2, float range);
// A black quad over the whole screen with the given opacity (clamped to 0..1).
void EngDimRender(float alpha);
void EngDimDestroy();
