// The sound mixer's cost: one second of output (44100 stereo frames) with 16 voices playing,
// each resampled from its own rate, with its own volume. Reported, never asserted.
#include "platform/dsound/DSound.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Builds one second of 16-bit mono sine at 22050 Hz; the index sets its pitch, volume and playback
// rate, so the voices differ.
IDirectSoundBuffer *MakeVoice(IDirectSound8 *ds, int index)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = 44100;
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    // SetVolume and SetFrequency below work only on a buffer created with these two control flags.
    d.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;
    d.dwBufferBytes = 22050 * 2;
    d.lpwfxFormat = &f;
    IDirectSoundBuffer *b = nullptr;
    if (ds->CreateSoundBuffer(&d, &b, nullptr) != DS_OK)
        return nullptr;
    void *p = nullptr;
    DWORD n = 0;
    // DSBLOCK_ENTIREBUFFER ignores the byte count of 0, and a lock from the start never wraps, so
    // no second region is asked for.
    b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    short *s = static_cast<short *>(p);
    for (DWORD i = 0; i < n / 2; i++)
        s[i] = static_cast<short>(8000 * std::sin(i * (0.05 + 0.01 * index)));
    b->Unlock(p, n, nullptr, 0);
    // Volume is in hundredths of a decibel: voice 15 plays at -15 dB, and at 41025 Hz.
    b->SetVolume(-100 * index);
    b->SetFrequency(11025 + 2000 * index);
    return b;
}

void BM_MixOneSecondOf16Voices(benchmark::State &state)
{
    DSoundSetManualOutputForTesting(true);
    IDirectSound8 *ds = nullptr;
    if (DirectSoundCreate8(nullptr, &ds, nullptr) != DS_OK)
    {
        state.SkipWithError("no sound object");
        return;
    }
    ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE);
    std::vector<IDirectSoundBuffer *> voices;
    for (int i = 0; i < 16; i++)
        voices.push_back(MakeVoice(ds, i));
    int rate = 0, channels = 0;
    DSoundGetOutputFormat(ds, &rate, &channels);
    const int block = 1024;
    std::vector<short> out(static_cast<size_t>(block) * channels);
    for (auto _ : state)
    {
        for (IDirectSoundBuffer *v : voices)
        {
            // Play does not rewind a buffer that is already playing, so this gives each iteration
            // the same start. Looping keeps the fast voices sounding: voice 15 ends its data after
            // about 0.54 s.
            v->SetCurrentPosition(0);
            v->Play(0, 0, DSBPLAY_LOOPING);
        }
        // Whole blocks only: a rate of 44100 takes 44 blocks, 45056 frames.
        for (int done = 0; done < rate; done += block)
            DSoundMixForTesting(ds, out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["seconds_of_audio"] = benchmark::Counter(static_cast<double>(state.iterations()));
    ds->Release();
    DSoundSetManualOutputForTesting(false);
}
BENCHMARK(BM_MixOneSecondOf16Voices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
