#pragma once
// The settings modules: declared here with only what the card subsystem calls of them; the
// options code implements them.

#include "engine/core/EngLayout.h"

// The x and y scale of the table for a screen layout (1 and 1 for the desktop unless the
// screen's aspect asks otherwise).
void Modules_GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout);
