/*
 * Plays DirectSound buffers by mixing them in software and handing the sum to SDL's audio output
 * as 16-bit samples. A SoundObject creates and lists the SoundBuffers; the primary one holds no
 * sound and only stands for the output's format. Play marks a buffer and opens the output if
 * needed, then SDL's thread runs AudioCallback, Mix and MixInto, which move the play positions on.
 * After a stretch with nothing playing, Mix asks a separate thread to close the output. Buffers
 * and mixer share state under m_mutex; opening and closing the output go under m_device_mutex,
 * taken first.
 */
#include "platform/dsound/DSound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

const GUID IID_IDirectSound3DBuffer = {
    0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

namespace
{

// When set, no SDL output is opened and sound is mixed only through DSoundMixForTesting. Start
// reads it once, so it has to be set before the object is created to keep SDL and the closing
// thread out altogether. Atomic because the mixing thread reads it too.
std::atomic<bool> g_manual_output{false};

constexpr int kDefaultRate = 44100;
constexpr int kDefaultChannels = 2;
// The output closes once it has mixed this long (in seconds) with nothing playing: an open output
// wakes to mix silence every few milliseconds, a closed one costs nothing. A sound started opens it
// again at once.
constexpr int kIdleSecondsBeforeClose = 1;

// Comparing raw bytes works because a GUID has no padding: 4 + 2 + 2 + 8 bytes fill its 16.
bool SameGuid(const GUID &a, const GUID &b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// The mixer relies on these limits: SampleAt knows only 8 and 16 bits, and MixInto has room for
// two channels.
bool IsValidPcmFormat(const WAVEFORMATEX *f)
{
    if (!f || f->wFormatTag != WAVE_FORMAT_PCM)
        return false;
    if (f->nChannels < 1 || f->nChannels > 2)
        return false;
    if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16)
        return false;
    if (f->nSamplesPerSec < DSBFREQUENCY_MIN || f->nSamplesPerSec > DSBFREQUENCY_MAX)
        return false;
    // SampleAt steps through the data by nBlockAlign, so it must match the other fields: 2
    // channels of 16 bits give 4 bytes, 1 channel of 8 bits gives 1.
    return f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

class SoundObject;

// One sound, reached through two interfaces that share a single reference count. Playback state is
// guarded by the owner's m_mutex, since the mixing thread reads and changes it.
class SoundBuffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer
{
public:
    SoundBuffer(SoundObject *owner, DWORD flags, bool primary)
        : m_owner(owner), m_flags(flags), m_primary(primary)
    {
    }

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryInterface(REFIID iid, void **out) override;

    HRESULT GetStatus(DWORD *status) override;
    HRESULT GetFormat(WAVEFORMATEX *format, DWORD size, DWORD *written) override;
    HRESULT SetFormat(const WAVEFORMATEX *format) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void **part1, DWORD *bytes1, void **part2, DWORD *bytes2,
                 DWORD flags) override;
    HRESULT Unlock(void *part1, DWORD bytes1, void *part2, DWORD bytes2) override;
    HRESULT GetCurrentPosition(DWORD *play, DWORD *write) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetVolume(LONG *volume) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT GetFrequency(DWORD *frequency) override;

    HRESULT SetMode(DWORD mode, DWORD apply) override;
    HRESULT GetMode(DWORD *mode) override;
    HRESULT SetMinDistance(float distance, DWORD apply) override;
    HRESULT GetMinDistance(float *distance) override;
    HRESULT SetMaxDistance(float distance, DWORD apply) override;
    HRESULT GetMaxDistance(float *distance) override;

    // Adds this buffer's next frames into the accumulator (caller holds the owner's lock).
    void MixInto(float *accumulator, int frames, int out_rate, int out_channels);

    // Not counted as a reference: the owner deletes the buffers still listed when it goes, so no
    // buffer outlives it.
    SoundObject *m_owner;
    DWORD m_flags;
    bool m_primary;
    ULONG m_refs = 1;
    WAVEFORMATEX m_format{};
    std::vector<BYTE> m_data;
    // Whole frames in m_data; stays 0 for the primary buffer, which has no data.
    DWORD m_frame_count = 0;
    // Set between Lock and Unlock. Mix passes over a locked buffer, so its sound pauses and its
    // position stands still meanwhile.
    bool m_locked = false;
    bool m_playing = false;
    bool m_looping = false;
    // Play position in frames of the buffer, 32.32 fixed point.
    unsigned long long m_position = 0;
    LONG m_volume = 0;
    // Linear factor worked out from m_volume by SetVolume, so that the mixer needs no power
    // function per sample.
    float m_gain = 1;
    // Playback rate in frames per second; it differs from the format's rate after SetFrequency and
    // so changes the pitch.
    DWORD m_frequency = 0;
    DWORD m_3d_mode = DS3DMODE_NORMAL;
    float m_min_distance = 1, m_max_distance = 1000000000.0f;
};

// Owns the output, the mixer and the buffers. Locks are taken in the order m_device_mutex,
// m_mutex, m_closer_mutex. SDL waits for a running callback when a device closes, and the callback
// needs m_mutex, so closing with m_mutex held would deadlock.
class SoundObject final : public IDirectSound8
{
public:
    ~SoundObject() override
    {
        // The order of the teardown matters: the closing thread ends first, so nothing else
        // handles the device; then the output closes, so no callback can mix; only then are the
        // buffers deleted. The join is done without m_device_mutex because the closing thread may
        // be waiting for it.
        if (m_closer.joinable())
        {
            {
                std::lock_guard<std::mutex> lock(m_closer_mutex);
                m_closer_quit = true;
            }
            m_closer_wake.notify_one();
            m_closer.join();
        }
        {
            std::lock_guard<std::mutex> lock(m_device_mutex);
            CloseOutput();
        }
        for (SoundBuffer *b : m_buffers)
            delete b;
        if (m_sdl_audio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    ULONG AddRef() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return ++m_refs;
    }
    ULONG Release() override
    {
        ULONG refs;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            refs = --m_refs;
        }
        // Deleted after the lock is let go, as the mutex is a member of the object being
        // destroyed.
        if (refs == 0)
            delete this;
        return refs;
    }
    HRESULT QueryInterface(REFIID iid, void **out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override
    {
        // Level 0 means "not set yet" and is refused here; CreateSoundBuffer fails until a level
        // has been set.
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_level = level;
        return DS_OK;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC *desc, IDirectSoundBuffer **out,
                              IDSoundUnknown *outer) override
    {
        if (!out || !desc)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (desc->dwSize != sizeof(DSBUFFERDESC))
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_level == 0)
            return DSERR_PRIOLEVELNEEDED;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER)
        {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
                return DSERR_INVALIDPARAM;
            // There is one primary buffer for each object: asking again returns the same one with
            // another reference, to be released separately.
            if (m_primary)
            {
                m_primary->m_refs++;
                *out = m_primary;
                return DS_OK;
            }
        }
        else
        {
            const WAVEFORMATEX *f = desc->lpwfxFormat;
            if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
                return DSERR_INVALIDPARAM;
            if (!f)
                return DSERR_INVALIDPARAM;
            if (!IsValidPcmFormat(f))
                return DSERR_BADFORMAT;
            // Positioned sounds are one channel.
            if ((desc->dwFlags & DSBCAPS_CTRL3D) && f->nChannels != 1)
                return DSERR_INVALIDPARAM;
        }
        SoundBuffer *b =
            new (std::nothrow) SoundBuffer(this, desc->dwFlags, (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0);
        if (!b)
            return E_OUTOFMEMORY;
        try
        {
            if (b->m_primary)
            {
                b->m_format = {WAVE_FORMAT_PCM,
                               static_cast<WORD>(m_channels),
                               static_cast<DWORD>(m_rate),
                               static_cast<DWORD>(m_rate * m_channels * 2),
                               static_cast<WORD>(m_channels * 2),
                               16,
                               0};
            }
            else
            {
                b->m_format = *desc->lpwfxFormat;
                b->m_format.cbSize = 0;
                b->m_data.assign(desc->dwBufferBytes, 0);
                // Bytes that do not fill a last frame are never played: 1001 bytes of 4-byte
                // frames give 250 frames.
                b->m_frame_count = desc->dwBufferBytes / b->m_format.nBlockAlign;
                b->m_frequency = b->m_format.nSamplesPerSec;
            }
            m_buffers.push_back(b);
        }
        catch (...)
        {
            // push_back leaves the list unchanged when it throws, and m_primary is set only after
            // this block, so nothing still points at the deleted buffer.
            delete b;
            return E_OUTOFMEMORY;
        }
        if (b->m_primary)
            m_primary = b;
        *out = b;
        return DS_OK;
    }

    HRESULT Compact() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // There is no sound memory to compact; only the cooperative level decides the result.
        return m_level >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED;
    }

    // --- Inside the layer ---
    bool Start()
    {
        if (g_manual_output)
            return true;
        // The object still works without audio, but nothing calls Mix: a started buffer keeps its
        // position and reports that it is playing until it is stopped.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return true; // no audio system: silent
        m_sdl_audio = true;
        try
        {
            m_closer = std::thread(&SoundObject::CloseWhenIdle, this);
            m_have_closer = true;
        }
        catch (...)
        {
            // Without the closing thread the output simply stays open once a sound opened it.
        }
        // The output opens as the first sound starts, with the format set by then: opening it
        // here would only mix silence, and a format set next would close it again, which waits
        // for the output's thread to finish mixing a whole buffer.
        std::lock_guard<std::mutex> lock(m_device_mutex);
        m_closed_until_sound = true;
        return true;
    }

    // A buffer started playing: the output is opened if it was not yet open or was closed while
    // nothing played.
    void WakeOutput()
    {
        // Called without m_mutex held, since m_device_mutex has to be taken before it.
        if (!m_sdl_audio || g_manual_output)
            return;
        std::lock_guard<std::mutex> lock(m_device_mutex);
        // m_closed_until_sound tells an output waiting for a sound from one that failed to open;
        // the latter is not tried again for each sound.
        if (!m_device && m_closed_until_sound)
            OpenOutput(m_rate, m_channels);
    }

    // The closing thread: closes the output when the mix asks, unless a sound started since.
    void CloseWhenIdle()
    {
        std::unique_lock<std::mutex> wait_lock(m_closer_mutex);
        for (;;)
        {
            // The flags are tested before sleeping and after each wake, so a request made while
            // this thread was busy is not lost and a stray wake does nothing.
            m_closer_wake.wait(wait_lock, [this] { return m_closer_quit || m_close_asked; });
            if (m_closer_quit)
                return;
            m_close_asked = false;
            // Mix takes m_closer_mutex while it runs in the callback, and CloseOutput waits for
            // the callback: holding this lock during the close could block both for good.
            wait_lock.unlock();
            {
                // The callback takes m_mutex: the output is closed outside it.
                std::lock_guard<std::mutex> device_lock(m_device_mutex);
                bool idle;
                {
                    std::lock_guard<std::recursive_mutex> lock(m_mutex);
                    // Checked afresh, because a sound may have started between the request and
                    // now; Play sets m_silent_frames back to 0.
                    idle = !AnyPlaying() && m_silent_frames >= m_rate * kIdleSecondsBeforeClose;
                }
                if (idle && m_device)
                {
                    CloseOutput();
                    // A Play that comes after the idle check waits in WakeOutput for
                    // m_device_mutex, then sees this flag and opens the output again, so its sound
                    // is not lost.
                    m_closed_until_sound = true;
                }
            }
            wait_lock.lock();
        }
    }

    // Caller holds m_mutex.
    bool AnyPlaying() const
    {
        for (const SoundBuffer *b : m_buffers)
            if (!b->m_primary && b->m_playing)
                return true;
        return false;
    }

    // Caller holds m_device_mutex but not m_mutex, which is taken here.
    void OpenOutput(int rate, int channels)
    {
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &SoundObject::AudioCallback;
        want.userdata = this;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // The count starts afresh, so a newly opened output gets its full stretch of silence
            // before it is closed.
            m_silent_frames = 0;
        }
        m_closed_until_sound = false;
        // Allowing no changes makes SDL convert to the hardware's format itself, so the callback
        // gets the rate, channels and 16-bit samples asked for.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // SDL opens a device paused; the callback runs only from here on.
        if (m_device)
            SDL_PauseAudioDevice(m_device, 0);
    }

    // Caller holds m_device_mutex and must not hold m_mutex. Does nothing when no device is open.
    void CloseOutput()
    {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }

    // The primary buffer's format is the output's.
    HRESULT SetOutputFormat(const WAVEFORMATEX *f)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_level < DSSCL_PRIORITY)
                return DSERR_PRIOLEVELNEEDED;
        }
        if (!IsValidPcmFormat(f))
            return DSERR_BADFORMAT;
        // The callback takes the lock: the output is closed and opened outside it.
        std::lock_guard<std::mutex> device_lock(m_device_mutex);
        // A closed output is not opened here: the new format is only stored, and the next sound
        // opens the output with it.
        bool reopen = m_device != 0;
        CloseOutput();
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // Only rate and channels are taken over. The output stays 16-bit, and the primary
            // buffer reports 16 bits even if 8 were asked for.
            m_rate = static_cast<int>(f->nSamplesPerSec);
            m_channels = f->nChannels;
            if (m_primary)
                m_primary->m_format = {WAVE_FORMAT_PCM,
                                       static_cast<WORD>(m_channels),
                                       static_cast<DWORD>(m_rate),
                                       static_cast<DWORD>(m_rate * m_channels * 2),
                                       static_cast<WORD>(m_channels * 2),
                                       16,
                                       0};
        }
        if (reopen)
            OpenOutput(m_rate, m_channels);
        return DS_OK;
    }

    // Writes frames x m_channels samples to out. Sounds are summed as floats and limited only at
    // the end, so loud ones may pass the 16-bit range on the way: 30000 + 10000 gives 40000,
    // written as 32767.
    void Mix(short *out, int frames)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        size_t n = static_cast<size_t>(frames) * m_channels;
        // The accumulator only grows, so once it is large enough the callback allocates no memory;
        // just the first n values are cleared and used.
        if (m_accumulator.size() < n)
            m_accumulator.resize(n);
        std::fill(m_accumulator.begin(), m_accumulator.begin() + static_cast<long>(n), 0.0f);
        for (SoundBuffer *b : m_buffers)
            if (!b->m_primary && b->m_playing && !b->m_locked)
                b->MixInto(m_accumulator.data(), frames, m_rate, m_channels);
        for (size_t i = 0; i < n; i++)
        {
            float v = std::nearbyint(m_accumulator[i]);
            out[i] = static_cast<short>(std::clamp(v, -32768.0f, 32767.0f));
        }
        // Counted from the mix after the last sound ended: the output closes after a stretch of it.
        if (AnyPlaying())
            m_silent_frames = 0;
        else if (m_silent_frames < m_rate * kIdleSecondsBeforeClose)
        {
            m_silent_frames += frames;
            // Asked once for each stretch of silence, as the count then stays at the limit. At
            // 44100 Hz in mixes of 1024 frames, 43 make 44032, still too few, and the 44th makes
            // 45056 and wakes the closing thread.
            if (m_silent_frames >= m_rate * kIdleSecondsBeforeClose && m_have_closer && !g_manual_output)
            {
                {
                    std::lock_guard<std::mutex> lock(m_closer_mutex);
                    m_close_asked = true;
                }
                m_closer_wake.notify_one();
            }
        }
    }

    static void AudioCallback(void *user, Uint8 *stream, int len)
    {
        SoundObject *self = static_cast<SoundObject *>(user);
        // len counts bytes: 4096 of them in stereo are 1024 frames. m_channels is read without
        // m_mutex because SetOutputFormat changes it only while the output is closed.
        int frames = len / (2 * self->m_channels);
        self->Mix(reinterpret_cast<short *>(stream), frames);
    }

    // Caller holds m_mutex, so the mixer cannot be walking the list while it changes.
    void Forget(SoundBuffer *b)
    {
        m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), b), m_buffers.end());
        if (m_primary == b)
            m_primary = nullptr;
    }

    std::recursive_mutex m_mutex;
    ULONG m_refs = 1;
    DWORD m_level = 0;
    // Each existing buffer, the primary included. A buffer leaves the list on its last Release;
    // the destructor deletes the rest.
    std::vector<SoundBuffer *> m_buffers;
    SoundBuffer *m_primary = nullptr;
    std::vector<float> m_accumulator;
    // True once SDL's audio was started here, so that the destructor ends it only in that case.
    bool m_sdl_audio = false;
    // Taken before m_mutex, never after it: opening and closing the output.
    std::mutex m_device_mutex;
    SDL_AudioDeviceID m_device = 0;
    // The output waits for a sound to open it: not opened yet, or closed because nothing played
    // (under m_device_mutex).
    bool m_closed_until_sound = false;
    // Frames mixed since the last one with a sound playing (under m_mutex).
    long m_silent_frames = 0;
    std::thread m_closer;
    bool m_have_closer = false; // set before the output first opens, never changed after
    std::mutex m_closer_mutex;
    std::condition_variable m_closer_wake;
    // Both under m_closer_mutex: the destructor sets the first, Mix the second.
    bool m_closer_quit = false, m_close_asked = false;
    // Rate and channels are written under both m_device_mutex and m_mutex, so holding either is
    // enough to read them.
    int m_rate = kDefaultRate;
    int m_channels = kDefaultChannels;
};

// --- Buffers ---

ULONG SoundBuffer::AddRef()
{
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    return ++m_refs;
}

ULONG SoundBuffer::Release()
{
    // Copied to a local because the lock has to be let go through the owner after this buffer is
    // gone. Deleting under the lock keeps the mixer from using a buffer as it disappears.
    SoundObject *owner = m_owner;
    std::lock_guard<std::recursive_mutex> lock(owner->m_mutex);
    ULONG refs = --m_refs;
    if (refs == 0)
    {
        owner->Forget(this);
        delete this;
    }
    return refs;
}

HRESULT SoundBuffer::QueryInterface(REFIID iid, void **out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (SameGuid(iid, IID_IDirectSoundBuffer))
    {
        AddRef();
        *out = static_cast<IDirectSoundBuffer *>(this);
        return DS_OK;
    }
    // The 3D interface is given only to secondary buffers created with DSBCAPS_CTRL3D. The cast
    // matters, as the second base lies at another address within the object.
    if (SameGuid(iid, IID_IDirectSound3DBuffer) && (m_flags & DSBCAPS_CTRL3D) && !m_primary)
    {
        AddRef();
        *out = static_cast<IDirectSound3DBuffer *>(this);
        return DS_OK;
    }
    return E_NOINTERFACE;
}

HRESULT SoundBuffer::GetStatus(DWORD *status)
{
    if (!status)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    *status = (m_playing ? DSBSTATUS_PLAYING : 0) | (m_playing && m_looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX *format, DWORD size, DWORD *written)
{
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    // A smaller size gets a cut-off copy. With format null, written receives the full size needed
    // instead.
    DWORD n = std::min<DWORD>(size, sizeof(WAVEFORMATEX));
    if (format)
        std::memcpy(format, &m_format, n);
    if (written)
        *written = format ? n : sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX *format)
{
    if (!m_primary)
        return DSERR_INVALIDCALL;
    // Called without m_mutex, because SetOutputFormat takes m_device_mutex first.
    return m_owner->SetOutputFormat(format);
}

// Hands out pointers straight into the buffer's data, in two parts when the range runs past the
// end and goes on at the start. One lock at a time.
HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void **part1, DWORD *bytes1, void **part2, DWORD *bytes2,
                          DWORD flags)
{
    if (!part1 || !bytes1)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    DWORD size = static_cast<DWORD>(m_data.size());
    if (m_primary || m_locked || size == 0)
        return DSERR_INVALIDCALL;
    // Only the length is replaced; offset still counts, so the range starts there and wraps round
    // to it.
    if (flags & DSBLOCK_ENTIREBUFFER)
        bytes = size;
    if (offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    // In a buffer of 1000 bytes, offset 900 and 300 bytes give a first part of 100 bytes and a
    // second of 200 from the start of the data.
    DWORD first = std::min(bytes, size - offset);
    *part1 = m_data.data() + offset;
    *bytes1 = first;
    DWORD rest = bytes - first;
    if (rest && (!part2 || !bytes2))
        return DSERR_INVALIDPARAM;
    if (part2)
        *part2 = rest ? m_data.data() : nullptr;
    if (bytes2)
        *bytes2 = rest;
    m_locked = true;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void *part1, DWORD bytes1, void *part2, DWORD bytes2)
{
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    if (!m_locked)
        return DSERR_INVALIDCALL;
    // The caller wrote into m_data itself, so there is nothing to copy back and the arguments are
    // not needed; the next mix plays the buffer again.
    m_locked = false;
    return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD *play, DWORD *write)
{
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    // Dropping the lower 32 bits leaves the whole frame, so the result falls on a frame's first
    // byte. Play and write positions are reported as the same.
    DWORD bytes = static_cast<DWORD>(m_position >> 32) * m_format.nBlockAlign;
    if (play)
        *play = bytes;
    if (write)
        *write = bytes;
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position)
{
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    if (m_primary)
        return DSERR_INVALIDCALL;
    if (position >= m_data.size())
        return DSERR_INVALIDPARAM;
    // Rounded down to a whole frame and the fraction cleared: byte 1003 with 4-byte frames gives
    // frame 250, which is read back as byte 1000.
    m_position = static_cast<unsigned long long>(position / m_format.nBlockAlign) << 32;
    return DS_OK;
}

// Goes on from the current position: Stop leaves it where it is, and only a sound that ran to its
// end is set back to 0. Playing again while playing just renews the looping flag.
HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags)
{
    if (reserved != 0 || priority != 0)
        return DSERR_INVALIDPARAM;
    {
        std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
        if (m_primary)
            return DS_OK;
        m_playing = true;
        m_looping = (flags & DSBPLAY_LOOPING) != 0;
        // Set under the same lock as m_playing, so the closing thread sees both changes or
        // neither.
        m_owner->m_silent_frames = 0;
    }
    // After the block above, so that m_mutex is free when WakeOutput takes m_device_mutex.
    m_owner->WakeOutput();
    return DS_OK;
}

HRESULT SoundBuffer::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    m_playing = false;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume)
{
    if (!(m_flags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    m_volume = volume;
    m_gain = DSoundGainFromVolume(volume);
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG *volume)
{
    if (!volume)
        return E_POINTER;
    if (!(m_flags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    *volume = m_volume;
    return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency)
{
    if (!(m_flags & DSBCAPS_CTRLFREQUENCY) || m_primary)
        return DSERR_CONTROLUNAVAIL;
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    // MixInto works out its step from this at each call, so a change is heard from the next mix
    // on, without moving the position.
    m_frequency = frequency == DSBFREQUENCY_ORIGINAL ? m_format.nSamplesPerSec : frequency;
    return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD *frequency)
{
    if (!frequency)
        return E_POINTER;
    if (!(m_flags & DSBCAPS_CTRLFREQUENCY) || m_primary)
        return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::recursive_mutex> lock(m_owner->m_mutex);
    *frequency = m_frequency;
    return DS_OK;
}

HRESULT SoundBuffer::SetMode(DWORD mode, DWORD apply)
{
    if (mode > DS3DMODE_DISABLE)
        return DSERR_INVALIDPARAM;
    // Mode and distances are kept for the getters; the mix takes its loudness from the volume
    // alone.
    m_3d_mode = mode;
    return DS_OK;
}

HRESULT SoundBuffer::GetMode(DWORD *mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_3d_mode;
    return DS_OK;
}

HRESULT SoundBuffer::SetMinDistance(float distance, DWORD apply)
{
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(distance > 0))
        return DSERR_INVALIDPARAM;
    m_min_distance = distance;
    return DS_OK;
}

HRESULT SoundBuffer::GetMinDistance(float *distance)
{
    if (!distance)
        return E_POINTER;
    *distance = m_min_distance;
    return DS_OK;
}

HRESULT SoundBuffer::SetMaxDistance(float distance, DWORD apply)
{
    if (!(distance > 0))
        return DSERR_INVALIDPARAM;
    m_max_distance = distance;
    return DS_OK;
}

HRESULT SoundBuffer::GetMaxDistance(float *distance)
{
    if (!distance)
        return E_POINTER;
    *distance = m_max_distance;
    return DS_OK;
}

// One sample on the 16-bit scale, whatever the buffer's format. 8-bit samples are unsigned around
// 128: 128 gives 0, 0 gives -32768 and 255 gives 32512.
float SampleAt(const SoundBuffer *b, DWORD frame, int channel)
{
    const BYTE *p = b->m_data.data() + static_cast<size_t>(frame) * b->m_format.nBlockAlign;
    if (b->m_format.wBitsPerSample == 8)
        return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
    const BYTE *s = p + channel * 2;
    // Put together from low and high byte, so the result does not depend on the machine's byte
    // order: 0x00, 0x80 gives -32768.
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(s[0] | (s[1] << 8))));
}

// Resamples by linear interpolation between neighbouring frames and adds to what is already in the
// accumulator, so buffers can be mixed in any order.
void SoundBuffer::MixInto(float *accumulator, int frames, int out_rate, int out_channels)
{
    // An empty buffer would make end 0, and the wrap below would divide by it.
    if (m_frame_count == 0)
    {
        m_playing = false;
        return;
    }
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into a 44100 Hz output gives
    // 0x80000000, half a frame, so every second output frame falls midway between two source
    // frames.
    unsigned long long step =
        (static_cast<unsigned long long>(m_frequency) << 32) / static_cast<unsigned>(out_rate);
    unsigned long long end = static_cast<unsigned long long>(m_frame_count) << 32;
    int in_channels = m_format.nChannels;
    for (int i = 0; i < frames; i++)
    {
        if (m_position >= end)
        {
            if (!m_looping)
            {
                m_playing = false;
                m_position = 0;
                return;
            }
            // The remainder keeps the overshoot, so a loop stays in time: with 100 frames,
            // position 100.5 goes on at 0.5. It also holds when one step is longer than the
            // buffer.
            m_position %= end;
        }
        DWORD frame = static_cast<DWORD>(m_position >> 32);
        float t = static_cast<float>(m_position & 0xFFFFFFFFull) / 4294967296.0f;
        // After the last frame a loop blends into its first one, which avoids a click at the seam;
        // a sound played once holds its last frame.
        DWORD next = frame + 1 < m_frame_count ? frame + 1 : (m_looping ? 0 : frame);
        float v[2];
        for (int c = 0; c < in_channels; c++)
        {
            float a = SampleAt(this, frame, c);
            float b = t > 0 ? SampleAt(this, next, c) : a;
            v[c] = (a + (b - a) * t) * m_gain;
        }
        float *out = accumulator + static_cast<size_t>(i) * out_channels;
        // Stereo into one channel is averaged, so it is no louder than either side; one channel
        // into stereo goes to both sides at full level.
        if (out_channels == 1)
            out[0] += in_channels == 1 ? v[0] : (v[0] + v[1]) * 0.5f;
        else
        {
            out[0] += v[0];
            out[1] += in_channels == 1 ? v[0] : v[1];
        }
        m_position += step;
    }
}

} // namespace

// Only the default device, given as null, is known. The object comes with one reference for the
// caller, and is also made when there is no audio system.
HRESULT DirectSoundCreate8(const GUID *device, IDirectSound8 **out, IDSoundUnknown *outer)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (device)
        return DSERR_NODRIVER;
    SoundObject *s = new (std::nothrow) SoundObject;
    if (!s)
        return E_OUTOFMEMORY;
    s->Start();
    *out = s;
    return DS_OK;
}

void DSoundSetManualOutputForTesting(bool manual)
{
    g_manual_output = manual;
}

// Runs the same mix as the callback, on the caller's thread. out needs room for frames times the
// output's channels, as DSoundGetOutputFormat reports them; sound must come from
// DirectSoundCreate8, because of the cast.
bool DSoundMixForTesting(IDirectSound8 *sound, short *out, int frames)
{
    if (!sound || !out || frames < 0)
        return false;
    static_cast<SoundObject *>(sound)->Mix(out, frames);
    return true;
}

bool DSoundGetOutputFormat(IDirectSound8 *sound, int *rate, int *channels)
{
    if (!sound)
        return false;
    SoundObject *s = static_cast<SoundObject *>(sound);
    std::lock_guard<std::recursive_mutex> lock(s->m_mutex);
    if (rate)
        *rate = s->m_rate;
    if (channels)
        *channels = s->m_channels;
    return true;
}

bool DSoundIsOutputOpen(IDirectSound8 *sound)
{
    if (!sound)
        return false;
    SoundObject *s = static_cast<SoundObject *>(sound);
    // m_device is guarded by this mutex rather than m_mutex, so the call may wait while the output
    // is being opened or closed.
    std::lock_guard<std::mutex> lock(s->m_device_mutex);
    return s->m_device != 0;
}

// Volume is in hundredths of a decibel, and 20 dB are a factor of 10 in amplitude, hence the 2000:
// -2000 gives 0.1 and -600 about 0.5. The lowest volume is full silence, not just a very small
// gain.
float DSoundGainFromVolume(LONG volume)
{
    if (volume <= DSBVOLUME_MIN)
        return 0;
    if (volume >= 0)
        return 1;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}
