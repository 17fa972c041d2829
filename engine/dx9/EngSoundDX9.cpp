/*
 * Runs one DirectSound object and the buffers that EngSound objects play through. EngSoundInit_DX9
 * creates the object, and a primary buffer if the settings ask for a sample; a sound then loads a
 * wave file into a buffer of its own and stamps itself with the current session number. The
 * methods that play or change a sound first call CheckBufferDX, which drops buffers of an earlier
 * session. EngSoundExit_DX9 releases the object without telling the sounds, so that check is what
 * keeps them from using dead pointers.
 */
#include "engine/dx9/EngSoundDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/pc/EngWindow.h"
#include "platform/dsound/MMSystem.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

IDirectSound8 *g_ds = nullptr;
IDirectSoundBuffer *g_primary = nullptr;
bool g_started = false;
// Counts the sound objects made, so that a sound can tell whether its buffers belong to this one.
EngUInt32 g_session = 0;
WAVEFORMATEX g_primary_format{};

// EngSoundInit_DX9 and LoadSoundFromFileDX copy one record onto the other as raw bytes, so the
// sizes must agree.
static_assert(sizeof(WAVEFORMATEX) == sizeof(_EngSoundWaveFormat), "wave format records");

struct ErrorText
{
    HRESULT code;
    const char *text;
};

// Searched from the top by EngSoundGetErrorText_DX9. Codes such as E_FAIL and E_INVALIDARG stand
// here under their COM names because DirectSound defines its generic and bad-parameter errors as
// the same values.
const ErrorText kErrorTexts[] = {
    {E_NOTIMPL, "The function called is not supported at this time."},
    {E_NOINTERFACE, "The requested COM interface is not available."},
    {E_POINTER, "An invalid pointer, usually NULL, was passed as a parameter."},
    {E_FAIL, "An undetermined error occurred inside the DirectSound subsystem."},
    {CLASS_E_NOAGGREGATION, "The object does not support aggregation."},
    {REGDB_E_CLASSNOTREG, "The object class is not registered."},
    {E_ACCESSDENIED, "The request failed because access was denied."},
    {E_OUTOFMEMORY, "The DirectSound subsystem could not allocate sufficient memory to complete the caller's "
                    "request."},
    {E_INVALIDARG, "An invalid parameter was passed to the returning function."},
    {DSERR_ALLOCATED,
     "The request failed because resources, such as a priority level, were already in use by "
     "another caller."},
    {DSERR_CONTROLUNAVAIL,
     "The buffer control (volume, pan, and so on) requested by the caller is not available."},
    {DSERR_INVALIDCALL, "This function is not valid for the current state of this object."},
    {DSERR_PRIOLEVELNEEDED,
     "The caller does not have the priority level required for the function to succeed."},
    {DSERR_BADFORMAT, "The specified wave format is not supported."},
    {DSERR_NODRIVER,
     "No sound driver is available for use, or the given GUID is not a valid DirectSound device "
     "ID."},
    {DSERR_ALREADYINITIALIZED, "The object is already initialized."},
    {DSERR_BUFFERLOST, "The buffer memory has been lost and must be restored."},
    {DSERR_OTHERAPPHASPRIO, "Another application has a higher priority level, preventing this call from "
                            "succeeding."},
    {DSERR_UNINITIALIZED, "The IDirectSound8::Initialize method has not been called or has not been called "
                          "successfully before other methods were called."},
    {DSERR_BUFFERTOOSMALL, "The buffer size is not great enough to enable effects processing."},
    {DSERR_DS8_REQUIRED,
     "A DirectSound object of class CLSID_DirectSound8 or later is required for the requested "
     "functionality. For more information, see IDirectSound8."},
    {DSERR_OBJECTNOTFOUND, "The requested object was not found."},
};

HWND MainWindowHandle()
{
    return eng_main_window ? eng_main_window->GetWindowHandle_PC() : nullptr;
}

// The 3D interface goes first because it was obtained from the buffer. Both pointers become null,
// so a second call does nothing.
void ReleaseBuffers(IDirectSound3DBuffer **b3, IDirectSoundBuffer **b)
{
    if (*b3)
        (*b3)->Release();
    *b3 = nullptr;
    if (*b)
        (*b)->Release();
    *b = nullptr;
}

} // namespace

// --- The system ---

const char *EngSoundGetErrorText_DX9(long result)
{
    for (const ErrorText &e : kErrorTexts)
        if (e.code == static_cast<HRESULT>(result))
            return e.text;
    // A code that is not in the table is written into a static buffer, "Unknown Error (5) (0x5)"
    // for 5, and the next unknown code overwrites it.
    static char unknown[64];
    std::snprintf(unknown, sizeof(unknown), "Unknown Error (%d) (0x%x)", static_cast<int>(result),
                  static_cast<unsigned>(result));
    return unknown;
}

bool EngSoundErrorCheck_DX9(long result, const char *context, const char *operation)
{
    // COM success codes are the values not below zero, so those other than S_OK pass as well.
    if (static_cast<HRESULT>(result) >= 0)
        return true;
    char text[256];
    std::snprintf(text, sizeof(text), "%s", EngSoundGetErrorText_DX9(result));
    char message[300];
    std::snprintf(message, sizeof(message), "%s - %s", operation ? operation : "", text);
    DebugError(context, "%s", message);
    return false;
}

bool EngSoundInit_DX9()
{
    if (g_started)
        return true;
    if (!g_ds)
    {
        HRESULT hr = DirectSoundCreate8(nullptr, &g_ds, nullptr);
        if (!EngSoundErrorCheck_DX9(hr, "EngSoundInit_DX9", "DirectSoundCreate"))
        {
            g_ds = nullptr;
            return false;
        }
        // A new object starts a new session. The count goes up before a buffer can exist, so the
        // first session is 1 and the 0 set by InitVariablesDX does not match it.
        g_session++;
    }
    // Setting the primary buffer's format further down needs more than the normal cooperative
    // level. If this call fails the object is kept, and the next call skips the creation and tries
    // the level again.
    HRESULT hr = g_ds->SetCooperativeLevel(MainWindowHandle(), DSSCL_EXCLUSIVE);
    if (!EngSoundErrorCheck_DX9(hr, "EngSoundInit_DX9", "IDirectSound8_SetCooperativeLevel"))
        return false;
    // Without a sample the system counts as started with no primary buffer, and
    // EngSoundGetPrimaryBuffer_DX9 gives null.
    if (!eng_sound_settings.sample_given)
    {
        g_started = true;
        return true;
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    hr = g_ds->CreateSoundBuffer(&desc, &g_primary, nullptr);
    if (!EngSoundErrorCheck_DX9(hr, "EngSoundInit_DX9", "(primary)CreateSoundBuffer"))
    {
        g_primary = nullptr;
        g_ds->Release();
        g_ds = nullptr;
        return false;
    }
    if (!eng_sound_settings.sample_file[0])
    {
        g_started = true;
        return true;
    }
    {
        // The sample is made for its format record alone, and the inner block ends its life before
        // SetFormat. g_ds has to be set by now, because the loading methods return false without
        // it.
        EngSound sample(eng_sound_settings.sample_file, 0, nullptr);
        std::memcpy(&g_primary_format, &sample.GetWaveFormat(), sizeof(g_primary_format));
    }
    hr = g_primary->SetFormat(&g_primary_format);
    if (!EngSoundErrorCheck_DX9(hr, "EngSoundInit_DX9", "(primary)SetFormat"))
    {
        g_primary->Release();
        g_primary = nullptr;
        g_ds->Release();
        g_ds = nullptr;
        return false;
    }
    g_started = true;
    return true;
}

// The primary buffer is released before the object that made it. Sounds that still hold buffers
// are found out by CheckBufferDX at their next use.
void EngSoundExit_DX9()
{
    if (g_primary)
        g_primary->Release();
    g_primary = nullptr;
    if (g_ds)
        g_ds->Release();
    g_ds = nullptr;
    g_started = false;
}

IDirectSound8 *EngSoundGetDirectSound_DX9()
{
    return g_ds;
}

IDirectSoundBuffer *EngSoundGetPrimaryBuffer_DX9()
{
    return g_primary;
}

bool EngSoundIsStarted_DX9()
{
    return g_started;
}

const WAVEFORMATEX *EngSoundGetPrimaryFormat_DX9()
{
    return &g_primary_format;
}

// --- Sounds ---

void EngSound::InitVariablesDX()
{
    m_session = 0;
    m_base_frequency = 0;
    m_buffer = nullptr;
    m_buffer_3d = nullptr;
    std::memset(&m_format, 0, sizeof(m_format));
}

// More than a test: a buffer of another session is reported and forgotten, not released. A sound
// loaded in session 1 and used after an exit and a new start compares 1 with 2 and stays without a
// buffer until it is loaded again.
bool EngSound::CheckBufferDX()
{
    if (m_buffer && (!g_ds || m_session != g_session))
    {
        // The sound object took its buffers with it.
        DebugError(ENG_FUNC, "Sound was not released");
        m_buffer = nullptr;
        m_buffer_3d = nullptr;
    }
    return m_buffer != nullptr;
}

bool EngSound::CreateDX(const char *file, char want_3d)
{
    if (!g_ds)
        return false;
    return LoadSoundFromFileDX(file, want_3d, 0);
}

bool EngSound::LoadSoundFromFileDX(const char *file, char want_3d, char format_only)
{
    if (!g_ds)
        return false;
    // The old buffer has to be dealt with while m_session still names its session. Were the new
    // number stored first, a stale buffer would pass the check and be released.
    if (CheckBufferDX())
        ReleaseBuffers(&m_buffer_3d, &m_buffer);
    m_session = g_session;
    HMMIO h = file ? mmioOpenA(file, nullptr, MMIO_ALLOCBUF) : nullptr;
    if (!h)
    {
        DebugError(ENG_FUNC, "Can not open wafefile %s", file ? file : "");
        return false;
    }
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk{};
    // The second descend does not search, so the format chunk has to be the first one in the file.
    // Further down, a format tag other than 1, plain PCM, is refused.
    bool ok = mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
              mmioDescend(h, &chunk, &riff, 0) == MMSYSERR_NOERROR &&
              chunk.ckid == mmioFOURCC('f', 'm', 't', ' ') && chunk.cksize >= 16;
    if (ok)
    {
        // A plain 16-byte format chunk has no extra-size field: it stays 0 rather than being read
        // from the next chunk's header.
        std::memset(&m_format, 0, sizeof(m_format));
        ok = mmioRead(h, reinterpret_cast<char *>(&m_format), sizeof(m_format)) >= 16 &&
             m_format.format_tag == 1;
    }
    if (!ok)
    {
        mmioClose(h, 0);
        DebugError(ENG_FUNC, "Invalid format in %s", file);
        return false;
    }
    // The format is now in m_format, and the sound is left without a buffer.
    if (format_only)
    {
        mmioClose(h, 0);
        return true;
    }
    // Moves to the end of the format chunk wherever the read stopped, so that the search below
    // starts at a chunk header and can pass over other chunks until it meets the data.
    mmioAscend(h, &chunk, 0);
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(h, &data, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
    {
        mmioClose(h, 0);
        DebugError(ENG_FUNC, "No wave data in %s", file);
        return false;
    }

    WAVEFORMATEX format;
    std::memcpy(&format, &m_format, sizeof(format));
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    // Controls must be asked for when the buffer is made: setting the volume or frequency and
    // getting the 3D interface fail on a buffer without the matching flag.
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    if (eng_sound_settings.frequency_control)
        desc.dwFlags |= DSBCAPS_CTRLFREQUENCY;
    if (eng_sound_settings.current_position)
        desc.dwFlags |= DSBCAPS_GETCURRENTPOSITION2;
    if (want_3d)
        desc.dwFlags |= DSBCAPS_CTRL3D;
    desc.dwBufferBytes = data.cksize;
    desc.lpwfxFormat = &format;
    HRESULT hr = g_ds->CreateSoundBuffer(&desc, &m_buffer, nullptr);
    if (!EngSoundErrorCheck_DX9(hr, "LoadSoundFromFileDX", "IDirectSound8_CreateSoundBuffer"))
    {
        m_buffer = nullptr;
        mmioClose(h, 0);
        return false;
    }

    void *part1 = nullptr, *part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    // Lock may hand the range back in two pieces, so both are filled in file order. Unlock belongs
    // to a successful lock alone and comes before the buffer can be released. A short read drops
    // the buffer, so a half-filled one is not kept.
    hr = m_buffer->Lock(0, data.cksize, &part1, &bytes1, &part2, &bytes2, 0);
    bool read = EngSoundErrorCheck_DX9(hr, "LoadSoundFromFileDX", "IDirectSoundBuffer_Lock");
    if (read)
    {
        read =
            mmioRead(h, static_cast<char *>(part1), static_cast<LONG>(bytes1)) == static_cast<LONG>(bytes1);
        if (read && part2 && bytes2)
            read = mmioRead(h, static_cast<char *>(part2), static_cast<LONG>(bytes2)) ==
                   static_cast<LONG>(bytes2);
        m_buffer->Unlock(part1, bytes1, part2, bytes2);
    }
    mmioClose(h, 0);
    if (!read)
    {
        DebugError(ENG_FUNC, "Can not read wave data in %s", file);
        ReleaseBuffers(&m_buffer_3d, &m_buffer);
        return false;
    }

    if (want_3d)
    {
        // A missing 3D interface does not fail the load: the sound plays without it, and
        // Set3DModeDX and Set3DDistancesDX then do nothing.
        hr = m_buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void **>(&m_buffer_3d));
        if (!EngSoundErrorCheck_DX9(hr, "LoadSoundFromFileDX", "QueryInterface(3d sound buffer)"))
            m_buffer_3d = nullptr;
        else
        {
            Set3DModeDX(DS3DMODE_NORMAL, 1);
            Set3DDistancesDX(1, 10000, 1);
        }
    }
    // Bytes over bytes per second: 176400 bytes at 88200 give 2 seconds. A rate of 0 gives 0
    // instead of a division by zero.
    m_duration = m_format.average_bytes_per_second
                     ? static_cast<float>(data.cksize) / static_cast<float>(m_format.average_bytes_per_second)
                     : 0;
    // SetPitchDX and GetPitchDX measure against this value. It is 0 without frequency control,
    // where GetFrequencyDX would report an error.
    m_base_frequency = eng_sound_settings.frequency_control ? GetFrequencyDX() : 0;
    hr = g_ds->Compact();
    EngSoundErrorCheck_DX9(hr, "LoadSoundFromFileDX", "IDirectSound8_Compact");
    return true;
}

bool EngSound::PlayDX()
{
    if (!CheckBufferDX())
    {
        if (g_ds)
            DebugError(ENG_FUNC, "Sound called but no buffer present");
        return false;
    }
    // A lost buffer fails here without a report: the sound is simply not heard.
    m_buffer->SetCurrentPosition(0);
    // Play on a buffer that is already playing lets it go on, which is why the position was set to
    // the start first. Without a loop flag the sound plays once.
    m_buffer->Play(0, 0, 0);
    return true;
}

void EngSound::SetVolumeDX(float volume)
{
    if (!CheckBufferDX())
    {
        if (g_ds)
            DebugError(ENG_FUNC, "Sound called but no buffer present");
        return;
    }
    // Not-a-number counts as silence and anything above 1 as full volume, so that the level is a
    // real number of hundredths of a decibel.
    if (!(volume >= 0.00001f))
        volume = 0.00001f;
    if (volume > 1)
        volume = 1;
    // Hundredths of a decibel are 2000 times the logarithm: a volume of 0.5 gives -602, 0.1 gives
    // -2000 and the floor of 0.00001 gives -10000, which is DSBVOLUME_MIN. The limits below catch
    // rounding.
    LONG level = static_cast<LONG>(2000.0f * std::log10(volume));
    if (level < DSBVOLUME_MIN)
        level = DSBVOLUME_MIN;
    if (level > DSBVOLUME_MAX)
        level = DSBVOLUME_MAX;
    EngSoundErrorCheck_DX9(m_buffer->SetVolume(level), "EngSound::SetVolumeDX", "SetVolume");
}

void EngSound::SetFrequencyDX(EngUInt32 hz)
{
    if (!CheckBufferDX())
    {
        if (g_ds)
            DebugError(ENG_FUNC, "No buffer for sound");
        return;
    }
    EngSoundErrorCheck_DX9(m_buffer->SetFrequency(hz), "EngSound::SetFrequencyDX",
                           "IDirectSoundBuffer_SetFrequency");
}

EngUInt32 EngSound::GetFrequencyDX()
{
    if (!eng_sound_settings.frequency_control)
        DebugError(ENG_FUNC, "Frequency operations not enabled.");
    if (!CheckBufferDX())
    {
        DebugError(ENG_FUNC, "No buffer for sound");
        return 0;
    }
    DWORD hz = 0;
    if (!EngSoundErrorCheck_DX9(m_buffer->GetFrequency(&hz), "EngSound::GetFrequencyDX",
                                "IDirectSoundBuffer_GetFrequency"))
        return 0;
    return hz;
}

void EngSound::SetPitchDX(float pitch)
{
    if (!eng_sound_settings.frequency_control)
        DebugError(ENG_FUNC, "Frequency operations not enabled.");
    double hz = static_cast<double>(pitch) * m_base_frequency;
    // Negative and not-a-number pitches give 0; the frequency is a whole number of hertz.
    if (!(hz >= 0))
        hz = 0;
    // The product is a double because a float cannot hold 4294967295 exactly, and converting a
    // value beyond the unsigned range is undefined. A pitch of 1.5 on a base of 22050 gives 33075.
    if (hz > 4294967295.0)
        hz = 4294967295.0;
    SetFrequencyDX(static_cast<EngUInt32>(hz));
}

// The inverse of SetPitchDX: 33075 over a base of 22050 gives 1.5. Failures and a base of 0 give
// 1, the unchanged pitch.
float EngSound::GetPitchDX()
{
    if (!eng_sound_settings.frequency_control)
        DebugError(ENG_FUNC, "Frequency operations not enabled.");
    if (!CheckBufferDX())
    {
        DebugError(ENG_FUNC, "No buffer for sound");
        return 1;
    }
    DWORD hz = 0;
    if (!EngSoundErrorCheck_DX9(m_buffer->GetFrequency(&hz), "EngSound::GetFrequencyFloatDX",
                                "IDirectSoundBuffer_GetFrequency"))
        return 1;
    if (m_base_frequency == 0)
        return 1;
    return static_cast<float>(hz) / static_cast<float>(m_base_frequency);
}

void EngSound::DestroyDX()
{
    if (CheckBufferDX())
        ReleaseBuffers(&m_buffer_3d, &m_buffer);
}

void EngSound::Set3DModeDX(EngUInt32 mode, char immediate)
{
    // A deferred change waits until the listener commits its deferred settings.
    if (CheckBufferDX() && m_buffer_3d)
        EngSoundErrorCheck_DX9(m_buffer_3d->SetMode(mode, immediate ? DS3D_IMMEDIATE : DS3D_DEFERRED),
                               "EngSound::Set3DModeDX", "SetMode");
}

void EngSound::Set3DDistancesDX(float min_distance, float max_distance, char immediate)
{
    if (!CheckBufferDX() || !m_buffer_3d)
        return;
    DWORD apply = immediate ? DS3D_IMMEDIATE : DS3D_DEFERRED;
    EngSoundErrorCheck_DX9(m_buffer_3d->SetMinDistance(min_distance, apply), "EngSound::Set3DDistancesDX",
                           "SetMinDistance");
    EngSoundErrorCheck_DX9(m_buffer_3d->SetMaxDistance(max_distance, apply), "EngSound::Set3DDistancesDX",
                           "SetMaxDistance");
}
