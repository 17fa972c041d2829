// The sound layer: buffers, the mixer's output for known samples, and the rules the engine
// relies on. The mix is pulled by the tests (no audio output is opened), except in the last
// group, which runs on SDL's dummy driver.
#include "platform/dsound/DSound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// Builds a PCM format whose derived fields agree: 16-bit stereo at 22050 gives a block of 4 bytes
// and 88200 bytes a second. It checks nothing, so the tests can also ask it for formats to be
// refused, such as 24 bits or six channels.
WAVEFORMATEX Pcm(int channels, int bits, int rate)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    f.wBitsPerSample = static_cast<WORD>(bits);
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    return f;
}

// Gives each test a sound object at the exclusive level, with a primary buffer set to mono, 16
// bits, 22050. MakeBuffer uses the same format, so a buffer at its own rate and full volume comes
// out of Mix sample for sample.
class DSoundMixer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switch belongs to no object: it holds for the whole process until TearDown turns it
        // back, and the tests on the system output need it off.
        DSoundSetManualOutputForTesting(true);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &m_ds, nullptr), DS_OK);
        // The level comes first: no buffer can be made without one, and setting the primary
        // buffer's format needs at least the priority level.
        ASSERT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
        DSBUFFERDESC d{};
        d.dwSize = sizeof(d);
        d.dwFlags = DSBCAPS_PRIMARYBUFFER;
        ASSERT_EQ(m_ds->CreateSoundBuffer(&d, &m_primary, nullptr), DS_OK);
        WAVEFORMATEX out = Pcm(1, 16, 22050);
        ASSERT_EQ(m_primary->SetFormat(&out), DS_OK);
    }
    void TearDown() override
    {
        // Releasing the object releases the buffers with it.
        if (m_ds)
            m_ds->Release();
        DSoundSetManualOutputForTesting(false);
    }

    // Makes a static buffer and fills it through Lock and Unlock. On failure it records the error
    // and returns null. Callers may leave the buffer unreleased, since releasing m_ds in TearDown
    // takes it along.
    IDirectSoundBuffer *MakeBuffer(const std::vector<short> &samples, DWORD extra_flags = 0)
    {
        WAVEFORMATEX f = Pcm(1, 16, 22050);
        DSBUFFERDESC d{};
        d.dwSize = sizeof(d);
        d.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | extra_flags;
        d.dwBufferBytes = static_cast<DWORD>(samples.size() * 2);
        d.lpwfxFormat = &f;
        IDirectSoundBuffer *b = nullptr;
        EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
        if (!b)
            return nullptr;
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(b->Lock(0, d.dwBufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        // The lock starts at 0 and spans the whole buffer, so it does not wrap: the first part
        // holds all the bytes and the second has nothing to fill.
        std::memcpy(p1, samples.data(), n1);
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        return b;
    }

    // Pulls the next frames of the mix, moving the playing buffers on by as much. There is one
    // short per frame, so it fits a mono output only; the stereo test calls the mixer itself with
    // room for two.
    std::vector<short> Mix(int frames)
    {
        std::vector<short> out(static_cast<size_t>(frames));
        EXPECT_TRUE(DSoundMixForTesting(m_ds, out.data(), frames));
        return out;
    }

    IDirectSound8 *m_ds = nullptr;
    IDirectSoundBuffer *m_primary = nullptr;
};

// Each sample has its own value, so an output sample tells which position of the buffer it was
// read from.
const std::vector<short> kRamp = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

// Volume is in hundredths of a decibel, so the gain is 10^(volume / 2000): -2000 gives 0.1 and
// -602 about 0.5. The lowest volume, -10000, is expected to be silence. The tolerance of 1 leaves
// room for rounding to whole samples.
TEST_F(DSoundMixer, VolumeScalesTheSamplesByItsDecibels)
{
    struct Case
    {
        LONG volume;
        double gain;
    };
    const Case cases[] = {{0, 1.0}, {-602, std::pow(10.0, -0.301)}, {-2000, 0.1}, {-10000, 0.0}};
    for (const Case &c : cases)
    {
        IDirectSoundBuffer *b = MakeBuffer(kRamp);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        std::vector<short> out = Mix(static_cast<int>(kRamp.size()));
        for (size_t i = 0; i < kRamp.size(); i++)
            EXPECT_NEAR(out[i], kRamp[i] * c.gain, 1.0) << "volume " << c.volume << " sample " << i;
        // Each round drops its buffer, so the next one hears only its own.
        b->Release();
    }
}

TEST_F(DSoundMixer, FrequencyResamplesFromTheBaseRate)
{
    IDirectSoundBuffer *b = MakeBuffer(kRamp);
    // Twice the rate takes every second sample; half the rate interpolates between them.
    ASSERT_EQ(b->SetFrequency(44100), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The step is 44100 / 22050 = 2 samples a frame: positions 0, 2, 4 and 6 are read, then the
    // buffer has ended and the last two frames are silent.
    std::vector<short> fast = Mix(6);
    EXPECT_EQ(fast, (std::vector<short>{1000, 3000, 5000, 7000, 0, 0}));

    ASSERT_EQ(b->SetFrequency(11025), DS_OK);
    // The fast pass ran to the end, so the position is set back explicitly before the slow one.
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The step is now half a sample: positions 0, 0.5, 1 and 1.5, where 0.5 gives the middle of
    // 1000 and 2000.
    std::vector<short> slow = Mix(4);
    EXPECT_EQ(slow, (std::vector<short>{1000, 1500, 2000, 2500}));

    DWORD f = 0;
    // The constant is a request for the format's own rate, and GetFrequency must then report that
    // rate, not the constant.
    ASSERT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    ASSERT_EQ(b->GetFrequency(&f), DS_OK);
    EXPECT_EQ(f, 22050u);
    // DirectSound's lowest frequency is 100, so 50 is refused.
    EXPECT_EQ(b->SetFrequency(50), DSERR_INVALIDPARAM);
}

TEST_F(DSoundMixer, PlaysOnceThenStopsAndRestartsFromTheStart)
{
    IDirectSoundBuffer *b = MakeBuffer(kRamp);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<short> first = Mix(5);
    EXPECT_EQ(first[4], 5000);
    // Replaying from position 0 while it still plays starts it again.
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // Ten frames from a buffer of eight samples: the last two show that it does not loop.
    std::vector<short> again = Mix(10);
    EXPECT_EQ(again[0], 1000);
    EXPECT_EQ(again[7], 8000);
    EXPECT_EQ(again[8], 0);
    // Starts at a value that is not expected, so the check fails if GetStatus writes nothing. Zero
    // means neither playing nor looping.
    DWORD status = 99;
    ASSERT_EQ(b->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
}

TEST_F(DSoundMixer, SeveralBuffersAddUpAndClip)
{
    IDirectSoundBuffer *a = MakeBuffer(kRamp);
    IDirectSoundBuffer *b = MakeBuffer({30000, 30000, -30000, 100});
    ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<short> out = Mix(5);
    // The first four are sums, such as 3000 - 30000 = -27000. The second buffer then ends, and
    // 5000 is the ramp alone.
    EXPECT_EQ(out, (std::vector<short>{31000, 32000, -27000, 4100, 5000}));
    IDirectSoundBuffer *c = MakeBuffer({32000, 32000});
    ASSERT_EQ(c->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(a->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
    // 1000 from the rewound ramp and 32000 make 33000, which must stop at the largest short and
    // not wrap to a negative one.
    EXPECT_EQ(Mix(1)[0], 32767);
}

TEST_F(DSoundMixer, StereoAndEightBitBuffersMixIntoTheOutput)
{
    // Replaces the fixture's mono output, so each mixed frame is now a left and a right sample.
    WAVEFORMATEX out = Pcm(2, 16, 22050);
    ASSERT_EQ(m_primary->SetFormat(&out), DS_OK);
    WAVEFORMATEX f = Pcm(1, 8, 22050);
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    d.dwBufferBytes = 4;
    d.lpwfxFormat = &f;
    IDirectSoundBuffer *b = nullptr;
    ASSERT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    void *p = nullptr;
    DWORD n = 0;
    // With this flag the byte count of 0 is ignored and the whole buffer is locked; it cannot
    // wrap, so no second part is asked for.
    ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // Eight-bit PCM is unsigned with silence at 128: 128 becomes 0, and 192 becomes (192 - 128) *
    // 256 = 16384.
    const BYTE bytes[4] = {128, 192, 64, 255};
    std::memcpy(p, bytes, 4);
    ASSERT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    std::vector<short> mixed(4);
    // The count is in frames: two frames of two channels fill the four shorts.
    ASSERT_TRUE(DSoundMixForTesting(m_ds, mixed.data(), 2));
    // One channel goes to both sides.
    EXPECT_EQ(mixed, (std::vector<short>{0, 0, 16384, 16384}));
    int rate = 0, channels = 0;
    ASSERT_TRUE(DSoundGetOutputFormat(m_ds, &rate, &channels));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 2);
    // Without frequency control the rate cannot be changed or read.
    DWORD freq = 0;
    EXPECT_EQ(b->SetFrequency(44100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->GetFrequency(&freq), DSERR_CONTROLUNAVAIL);
}

TEST_F(DSoundMixer, RefusesBuffersItCannotPlay)
{
    struct Case
    {
        const char *what;
        WAVEFORMATEX format;
        DWORD bytes;
        DWORD flags;
        HRESULT want;
    };
    // Only the tag differs from a playable format, so the refusal must come from the tag.
    WAVEFORMATEX adpcm = Pcm(1, 16, 22050);
    adpcm.wFormatTag = 2;
    WAVEFORMATEX bad_align = Pcm(2, 16, 22050);
    // Two channels of 16 bits need a block of 4.
    bad_align.nBlockAlign = 3;
    // Each case spoils one thing. A format that cannot be mixed gives DSERR_BADFORMAT; a good
    // format with no bytes, or with two channels in 3D, gives DSERR_INVALIDPARAM.
    const Case cases[] = {
        {"compressed", adpcm, 64, DSBCAPS_STATIC, DSERR_BADFORMAT},
        {"24-bit", Pcm(1, 24, 22050), 64, DSBCAPS_STATIC, DSERR_BADFORMAT},
        {"six channels", Pcm(6, 16, 22050), 64, DSBCAPS_STATIC, DSERR_BADFORMAT},
        {"wrong block align", bad_align, 64, DSBCAPS_STATIC, DSERR_BADFORMAT},
        {"rate 0", Pcm(1, 16, 0), 64, DSBCAPS_STATIC, DSERR_BADFORMAT},
        {"empty", Pcm(1, 16, 22050), 0, DSBCAPS_STATIC, DSERR_INVALIDPARAM},
        {"stereo in 3D", Pcm(2, 16, 22050), 64, DSBCAPS_STATIC | DSBCAPS_CTRL3D, DSERR_INVALIDPARAM},
    };
    for (const Case &c : cases)
    {
        WAVEFORMATEX f = c.format;
        DSBUFFERDESC d{};
        d.dwSize = sizeof(d);
        d.dwFlags = c.flags;
        d.dwBufferBytes = c.bytes;
        d.lpwfxFormat = &f;
        // Starts as not null, to show that a refused call clears the caller's pointer.
        IDirectSoundBuffer *b = reinterpret_cast<IDirectSoundBuffer *>(1);
        EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), c.want) << c.what;
        EXPECT_EQ(b, nullptr) << c.what;
    }
}

TEST_F(DSoundMixer, ThreeDimensionalSettingsOnlyOnThreeDimensionalBuffers)
{
    IDirectSoundBuffer *plain = MakeBuffer(kRamp);
    // Not null at first, so the check below proves that the failed query cleared it.
    void *out = reinterpret_cast<void *>(1);
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSound3DBuffer, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // The ramp is mono, as a 3D buffer must be: stereo with this flag is refused.
    IDirectSoundBuffer *spatial = MakeBuffer(kRamp, DSBCAPS_CTRL3D);
    IDirectSound3DBuffer *b3 = nullptr;
    ASSERT_EQ(spatial->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void **>(&b3)), DS_OK);
    ASSERT_EQ(b3->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(b3->SetMinDistance(1, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(b3->SetMaxDistance(10000, DS3D_IMMEDIATE), DS_OK);
    float d = 0;
    ASSERT_EQ(b3->GetMaxDistance(&d), DS_OK);
    EXPECT_EQ(d, 10000);
    // The 3D face shares the buffer's count: both references must go before the buffer does.
    EXPECT_EQ(b3->Release(), 1u);
    EXPECT_EQ(spatial->Release(), 0u);
}

// Stands outside the fixture, whose SetUp would already have set a level.
TEST(DSoundObject, BuffersNeedACooperativeLevel)
{
    DSoundSetManualOutputForTesting(true);
    IDirectSound8 *ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer *b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_PRIOLEVELNEEDED);
    // The normal level is enough to make the primary buffer, though not to set its format.
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    // The output format needs at least the priority level.
    WAVEFORMATEX f = Pcm(2, 16, 44100);
    EXPECT_EQ(b->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
    EXPECT_EQ(b->Release(), 0u);
    EXPECT_EQ(ds->Release(), 0u);
    DSoundSetManualOutputForTesting(false);
}

// Both ends are compared exactly: full volume must leave samples unchanged, and -10000 must be
// true silence, where the formula alone would give 0.00001.
TEST(DSoundObject, GainOfAVolume)
{
    EXPECT_EQ(DSoundGainFromVolume(0), 1.0f);
    EXPECT_EQ(DSoundGainFromVolume(-10000), 0.0f);
    EXPECT_NEAR(DSoundGainFromVolume(-2000), 0.1f, 1e-6);
    EXPECT_NEAR(DSoundGainFromVolume(-602), 0.5f, 1e-3);
}

// With SDL's dummy driver an output opens and mixes on its own thread; everything else is the same.
TEST(DSoundOutput, PlaysOnTheSystemOutput)
{
    IDirectSound8 *ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer *primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
    WAVEFORMATEX f = Pcm(2, 16, 22050);
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    WAVEFORMATEX mono = Pcm(1, 16, 22050);
    d.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    // 2205 samples of 2 bytes, a tenth of a second.
    d.dwBufferBytes = 4410;
    d.lpwfxFormat = &mono;
    IDirectSoundBuffer *b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(ds->Compact(), DS_OK);
    // Reaches 0 with both buffers unreleased: they add nothing to the object's count. The sound
    // may still be playing on the output's thread at this point.
    EXPECT_EQ(ds->Release(), 0u);
}

// Waits (at most 10 s) until the output is open or closed as wanted.
bool OutputBecomes(IDirectSound8 *ds, bool open)
{
    // Taken from the steady clock, so a change of the system time neither shortens nor stretches
    // the wait. A state already as wanted returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DSoundIsOutputOpen(ds) != open)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// No output opens before a sound starts (it would only mix silence, and the format set next would
// close it again); a sound started opens it before Play returns, with the format set while it was
// closed; with nothing playing it closes again (it would wake to mix silence), and a looping sound
// keeps it open.
TEST(DSoundOutput, OpensForASoundAndClosesWhileNothingPlays)
{
    IDirectSound8 *ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
    EXPECT_FALSE(DSoundIsOutputOpen(ds)) << "an output opened before any sound";
    WAVEFORMATEX mono = Pcm(1, 16, 22050);
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DSBCAPS_STATIC;
    d.dwBufferBytes = 2205 * 2; // a tenth of a second
    d.lpwfxFormat = &mono;
    IDirectSoundBuffer *b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    EXPECT_FALSE(DSoundIsOutputOpen(ds)) << "a buffer made opens no output";

    // The description is used again for the primary buffer, which takes no size and no format of
    // its own: both must be cleared.
    d.dwFlags = DSBCAPS_PRIMARYBUFFER;
    d.dwBufferBytes = 0;
    d.lpwfxFormat = nullptr;
    IDirectSoundBuffer *primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
    WAVEFORMATEX out = Pcm(2, 16, 22050);
    EXPECT_EQ(primary->SetFormat(&out), DS_OK);
    EXPECT_FALSE(DSoundIsOutputOpen(ds)) << "a format change opens no output";

    // The checks above need no audio driver, but those below do. Skipping leaves the test here, so
    // the objects are released first.
    if (!SDL_GetCurrentAudioDriver())
    {
        primary->Release();
        ds->Release();
        GTEST_SKIP() << "no audio output here";
    }
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_TRUE(DSoundIsOutputOpen(ds)) << "a sound started opens the output at once";
    int rate = 0, channels = 0;
    ASSERT_TRUE(DSoundGetOutputFormat(ds, &rate, &channels));
    // This is the primary buffer's format; the sound itself is mono.
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 2);
    // The sound ends by itself, and a second later the output closes.
    EXPECT_TRUE(OutputBecomes(ds, false));
    DWORD status = 1;
    EXPECT_EQ(b->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);

    // Playing the ended sound again must also open the output a second time.
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_TRUE(DSoundIsOutputOpen(ds));
    // Without looping, the sound would end after 0.1 s and the output close a second later, at
    // about 1.1 s; 1.2 s is past that.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_TRUE(DSoundIsOutputOpen(ds)) << "a looping sound keeps the output open";
    EXPECT_EQ(b->Stop(), DS_OK);
    EXPECT_TRUE(OutputBecomes(ds, false));

    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(ds->Release(), 0u);
}

} // namespace
