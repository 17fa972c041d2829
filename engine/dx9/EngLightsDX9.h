#pragma once
// The light system of the 3D table (an ambient colour and either one directional light or one or
// two point lights) and the dimming quad, on the Direct3D 9 device. The light state is
// process-wide and outlives the device; the game sets its light system again after a device
// re-creation.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "platform/d3d9/D3D9.h"

void EngLightsSetLightSystem_DX9(char system);
void EngLightsSetupLights_DX9();
void EngLightsSetupDirectionalLight_DX9();
void EngLightsSetupPointLights_DX9();
void EngLightsUpdateDirectionalLight_DX9();
void EngLightsUpdatePointLight_DX9(int light);
void EngLightsUpdatePointLightDxStructFromInfo_DX9(int light);
void EngLightsSetAmbient_DX9();

void EngLightsSetAmbientColour_DX9(float r, float g, float b);
void EngLightsSetAmbientLevel_DX9(float level);
void EngLightsSetDirectionalLightSystem_DX9();
void EngLightsSetSinglePointLightSystem_DX9();
void EngLightsSetDirectionalLightDirection_DX9(float x, float y, float z);
void EngLightsSetDirectionalLightColour_DX9(float r, float g, float b);
// Diffuse r, g, b; ambient r, g, b; specular r, g, b; position x, y, z; attenuation 0, 1, 2; range
// (-1: the largest range).
void EngLightsSetPointLightAttributes_DX9(int light, float dr, float dg, float db, float ar, float ag,
                                          float ab, float sr, float sg, float sb, float px, float py,
                                          float pz, float a0, float a1, float a2, float range);

// Read access for the option screens and tests.
EngUInt32 EngLightsGetAmbientColour_DX9();
int EngLightsGetConfiguredSystem_DX9();
int EngLightsGetActiveSystem_DX9();
const D3DLIGHT9 *EngLightsGetPointLightRecord_DX9(int light);
const D3DLIGHT9 *EngLightsGetDirectionalLightRecord_DX9();
// Back to the state of a fresh process.
void EngLightsReset_DX9();

bool EngDimCreateVertexBuffer_DX9();
void EngDimSetColour_DX9(float alpha);
void EngDimRender_DX9(float alpha);
void EngDimDestroy_DX9();
