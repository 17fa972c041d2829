#pragma once
// Effects: the foundation effects. Declared with what the rules engine calls of it.

#include "engine/core/EngGeometry.h"

class Effects
{
public:
    void StopAll();
    // A sparkle on a card arriving on a foundation, at a table position and scale.
    void DoFoundation(const _Vector3d *position, const _Vector3d *scale);
};
