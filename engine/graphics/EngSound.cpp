/*
 * Keeps the module's one set of sound settings and forwards sound operations to the DirectSound
 * half. EngSoundInit fills eng_sound_settings, EngSoundUpdate compares that request with
 * g_running_system and starts the system where they differ, and EngSoundExit stops it. The
 * EngSound members that load, play or adjust a sound look at the configured system at the moment
 * of the call, so the settings must be stored before the first sound is made.
 */
#include "engine/graphics/EngSound.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngString.h"

#include <cstring>

// play_enabled starts at 1 and EngSoundInit leaves it alone, so its value carries over when the
// system is set up again.
_EngSoundSettings eng_sound_settings = {ENG_SOUND_SYSTEM_NONE, 0, 0, 0, 0, {0}, 0, 1};

namespace
{

_EngSoundSystem g_running_system = ENG_SOUND_SYSTEM_NONE;

// Tests the configured system, not the running one: after EngSoundExit the answer is unchanged and
// calls still go to the DirectSound half.
bool IsDirectSound()
{
    return eng_sound_settings.system == ENG_SOUND_SYSTEM_DIRECTSOUND;
}

void NoteNotImplemented(const char *name)
{
    DebugNoteOfTypeWithName(2, name, "%s", DebugGetResultCodeText('NIMP'));
}

} // namespace

// --- The system ---

bool EngSoundInit(_EngSoundSystem system, char allow_3d, char frequency_control, char current_position,
                  const char *sample_file, int count)
{
    eng_sound_settings.system = system;
    eng_sound_settings.allow_3d = allow_3d;
    eng_sound_settings.frequency_control = frequency_control;
    eng_sound_settings.current_position = current_position;
    eng_sound_settings.count = count;
    eng_sound_settings.sample_file[0] = 0;
    eng_sound_settings.sample_given = 0;
    if (system == ENG_SOUND_SYSTEM_NONE)
    {
        DebugError(ENG_FUNC, "Sound parameters not setup");
        return false;
    }
    if (system == ENG_SOUND_SYSTEM_DIRECTSOUND && sample_file && *sample_file)
    {
        // The array has 512 bytes, so a path of 511 characters still fits with its terminator. A
        // longer one is refused rather than cut, and the system is then not started.
        if (std::strlen(sample_file) > sizeof(eng_sound_settings.sample_file) - 1)
        {
            DebugError(ENG_FUNC, "Sample sound filename too long");
            return false;
        }
        eng_sound_settings.sample_given = 1;
        EngSafeStrcpy(eng_sound_settings.sample_file, sample_file, sizeof(eng_sound_settings.sample_file));
    }
    return EngSoundUpdate(nullptr);
}

bool EngSoundUpdate(const char *unused)
{
    // A system already running is left as it is, so changed settings alone do not start it afresh;
    // EngSoundExit has to come first.
    if (eng_sound_settings.system == g_running_system && g_running_system != ENG_SOUND_SYSTEM_NONE)
        return true;
    g_running_system = eng_sound_settings.system;
    EngSoundExit_DX9();
    if (g_running_system == ENG_SOUND_SYSTEM_DIRECTSOUND)
    {
        if (EngSoundInit_DX9())
            return true;
        // A start that failed is not a running system: the next update tries again.
        g_running_system = ENG_SOUND_SYSTEM_NONE;
        return false;
    }
    DebugError(ENG_FUNC, "Unknown sound system %d", static_cast<int>(g_running_system));
    g_running_system = ENG_SOUND_SYSTEM_NONE;
    return false;
}

void EngSoundExit()
{
    EngSoundExit_DX9();
    g_running_system = ENG_SOUND_SYSTEM_NONE;
}

_EngSoundSystem EngSoundGetRunningSystem()
{
    return g_running_system;
}

// --- Sounds ---

EngSound::EngSound(const char *file, char want_3d, const char *unused)
{
    m_loaded = 0;
    m_duration = 0;
    // Runs before the early returns below, because the destructor calls DestroyDX even for a sound
    // that never loaded.
    InitVariablesDX();
    if (!eng_sound_settings.allow_3d)
        want_3d = 0;
    if (!file || !*file)
    {
        DebugError(ENG_FUNC, "No filename");
        return;
    }
    if (!EngFileExists(file, 0))
    {
        DebugError(ENG_FUNC, "Filename does not exist <%s>", file);
        return;
    }
    if (!IsDirectSound())
    {
        NoteNotImplemented(ENG_FUNC);
        return;
    }
    m_loaded = CreateDX(file, want_3d) ? 1 : 0;
    if (!m_loaded)
        DebugError(ENG_FUNC, "Could not load sound");
}

EngSound::EngSound()
{
    m_loaded = 0;
    m_duration = 0;
    InitVariablesDX();
}

EngSound::~EngSound()
{
    DestroyDX();
}

bool EngSound::LoadSoundFromFile(const char *file, char want_3d)
{
    if (!IsDirectSound())
    {
        NoteNotImplemented(ENG_FUNC);
        return false;
    }
    return LoadSoundFromFileDX(file, want_3d, 0);
}

bool EngSound::Play()
{
    if (!IsDirectSound())
    {
        NoteNotImplemented(ENG_FUNC);
        return false;
    }
    // play_enabled is tested first: when it is 0, PlayDX is not reached and the false comes back
    // without a log entry.
    return eng_sound_settings.play_enabled && PlayDX();
}

void EngSound::SetVolume(float volume)
{
    if (IsDirectSound())
        SetVolumeDX(volume);
    else
        NoteNotImplemented(ENG_FUNC);
}

void EngSound::SetPitch(float pitch)
{
    if (IsDirectSound())
        SetPitchDX(pitch);
    else
        NoteNotImplemented(ENG_FUNC);
}

float EngSound::GetPitch()
{
    if (IsDirectSound())
        return GetPitchDX();
    NoteNotImplemented(ENG_FUNC);
    return 0;
}

bool EngSound::Exists()
{
    if (IsDirectSound())
        return ExistsDX();
    NoteNotImplemented(ENG_FUNC);
    return false;
}

void EngSound::Destroy()
{
    // Makes no system test, so DestroyDX still runs when another system has been configured since
    // the sound was loaded.
    DestroyDX();
}
