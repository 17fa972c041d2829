#pragma once
// Short sound effects: one module-wide sound system (DirectSound: one sound object and a primary
// buffer whose format is taken from a sample WAVE file) and EngSound, one effect loaded from an
// uncompressed PCM WAVE file into a static buffer, with volume, pitch and an optional 3D buffer.
// Each play starts the sound from its beginning, once. The portable front checks the configured
// system and forwards to the DirectSound half (the ...DX members and the _DX9 functions); for any
// other system each operation does nothing and logs "Not implemented.".
//
// Sounds are created after the system started and destroyed before it stops. Main thread only.

#include "engine/core/EngTypes.h"

class IDirectSoundBuffer;
class IDirectSound3DBuffer;

enum _EngSoundSystem : int
{
    ENG_SOUND_SYSTEM_NONE = 0,
    ENG_SOUND_SYSTEM_DIRECTSOUND = 1,
};

// The format record of a WAVE file, 18 bytes as the file lays it out.
#pragma pack(push, 2)
struct _EngSoundWaveFormat
{
    EngUInt16 format_tag;
    EngUInt16 channels;
    EngUInt32 samples_per_second;
    EngUInt32 average_bytes_per_second;
    EngUInt16 block_align;
    EngUInt16 bits_per_sample;
    EngUInt16 extra_size;
};
#pragma pack(pop)
static_assert(sizeof(_EngSoundWaveFormat) == 18, "_EngSoundWaveFormat layout");

// The settings EngSoundInit stores.
struct _EngSoundSettings
{
    _EngSoundSystem system;
    char allow_3d;
    char frequency_control;
    char current_position;
    char sample_given;
    char sample_file[512];
    int count; // kept, not used
    char play_enabled;
};
extern _EngSoundSettings eng_sound_settings;

// Stores the settings and starts the system (EngSoundUpdate).
bool EngSoundInit(_EngSoundSystem system, char allow_3d, char frequency_control, char current_position,
                  const char *sample_file, int count);
// Starts the configured system unless it is the one running. The argument is not used.
bool EngSoundUpdate(const char *unused);
void EngSoundExit();
// The system that was last started (0 = none).
_EngSoundSystem EngSoundGetRunningSystem();

bool EngSoundInit_DX9();
void EngSoundExit_DX9();
// True for success codes; a failure is reported as "<operation> - <error text>" under context.
bool EngSoundErrorCheck_DX9(long result, const char *context, const char *operation);
// The text EngSoundErrorCheck_DX9 gives a code (a shared buffer for unknown codes).
const char *EngSoundGetErrorText_DX9(long result);

class EngSound
{
public:
    // Loads file at once (want_3d is dropped when 3D is not allowed). The third argument is not used.
    EngSound(const char *file, char want_3d, const char *unused);
    // Empty; load later with LoadSoundFromFile.
    EngSound();
    ~EngSound();
    EngSound(const EngSound &) = delete;
    EngSound &operator=(const EngSound &) = delete;

    bool LoadSoundFromFile(const char *file, char want_3d);
    bool Play();
    // 0..1: 1 full volume, 0.1 twenty decibels down, 0 (or below 0.00001) silent.
    void SetVolume(float volume);
    // A factor of the file's rate: 1 restores it, 2 doubles it.
    void SetPitch(float pitch);
    float GetPitch();
    bool Exists();
    void Destroy();

    bool IsLoaded() const { return m_loaded != 0; }
    float GetDuration() const { return m_duration; }
    EngUInt32 GetBaseFrequency() const { return m_base_frequency; }
    const _EngSoundWaveFormat &GetWaveFormat() const { return m_format; }
    IDirectSoundBuffer *GetBufferDX() const { return m_buffer; }
    IDirectSound3DBuffer *Get3DBufferDX() const { return m_buffer_3d; }

    // --- The DirectSound half ---
    void InitVariablesDX();
    bool CreateDX(const char *file, char want_3d);
    bool LoadSoundFromFileDX(const char *file, char want_3d, char format_only);
    bool PlayDX();
    void SetVolumeDX(float volume);
    void SetFrequencyDX(EngUInt32 hz);
    EngUInt32 GetFrequencyDX();
    void SetPitchDX(float pitch);
    float GetPitchDX();
    bool ExistsDX() { return CheckBufferDX(); }
    void DestroyDX();
    void Set3DModeDX(EngUInt32 mode, char immediate);
    void Set3DDistancesDX(float min_distance, float max_distance, char immediate);

private:
    // Forgets buffers of a sound object that is gone (reported once); true when a buffer is held.
    bool CheckBufferDX();

    char m_loaded;
    float m_duration;
    EngUInt32 m_base_frequency;
    IDirectSoundBuffer *m_buffer;
    IDirectSound3DBuffer *m_buffer_3d;
    _EngSoundWaveFormat m_format;
    // The sound object the buffers belong to (its number since the program started).
    EngUInt32 m_session;
};
