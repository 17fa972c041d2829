#pragma once
// The DirectSound state of the sound system (see engine/graphics/EngSound.h).

#include "engine/graphics/EngSound.h"
#include "platform/dsound/DSound.h"

// The sound object while the system runs, else null.
IDirectSound8 *EngSoundGetDirectSound_DX9();
IDirectSoundBuffer *EngSoundGetPrimaryBuffer_DX9();
bool EngSoundIsStarted_DX9();
// The primary buffer's format (a copy of the sample's).
const WAVEFORMATEX *EngSoundGetPrimaryFormat_DX9();
