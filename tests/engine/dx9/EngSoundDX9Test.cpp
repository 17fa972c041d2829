// Sound effects: the sound system's start and stop, WAVE loading (and damaged files), volume
// and pitch as the mixer renders them, replay, and the reports of misuse. The mix is pulled by
// the tests; no audio output is opened.
#include "engine/dx9/EngSoundDX9.h"

#include "DX9TestSupport.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// RIFF numbers are little-endian. Shifting the value out byte by byte gives that order on any
// host: 22050 (0x5622) becomes 0x22, 0x56.
void PutU16(std::vector<char> &v, unsigned x)
{
    v.push_back(static_cast<char>(x & 0xFF));
    v.push_back(static_cast<char>((x >> 8) & 0xFF));
}

void PutU32(std::vector<char> &v, unsigned x)
{
    PutU16(v, x & 0xFFFF);
    PutU16(v, x >> 16);
}

// Appends one RIFF chunk. A claimed size of zero or more replaces the true one in the header,
// which lets a test build a file that lies about its length. The pad byte after an odd body keeps
// the next chunk on an even offset and is not counted in the size.
void PutChunk(std::vector<char> &v, const char *id, const std::vector<char> &body, long claimed = -1)
{
    v.insert(v.end(), id, id + 4);
    PutU32(v, claimed < 0 ? static_cast<unsigned>(body.size()) : static_cast<unsigned>(claimed));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1)
        v.push_back(0);
}

// Builds the body of a format chunk: 16 bytes, or 18 with the extra size field. The byte rate and
// block size are derived, so 22050 Hz mono at 16 bits gives 44100 bytes a second and 2 bytes a
// frame.
std::vector<char> Format(unsigned tag, unsigned channels, unsigned rate, unsigned bits,
                         bool with_extra = false)
{
    std::vector<char> f;
    PutU16(f, tag);
    PutU16(f, channels);
    PutU32(f, rate);
    PutU32(f, rate * channels * bits / 8);
    PutU16(f, channels * bits / 8);
    PutU16(f, bits);
    if (with_extra)
        PutU16(f, 0);
    return f;
}

std::vector<char> Samples(const std::vector<short> &s)
{
    std::vector<char> d;
    // Going through unsigned short keeps the two's complement bits of negative samples without
    // spreading the sign into the upper bytes.
    for (short x : s)
        PutU16(d, static_cast<unsigned short>(x));
    return d;
}

std::vector<char> Wave(const std::vector<char> &chunks)
{
    std::vector<char> body = {'W', 'A', 'V', 'E'};
    body.insert(body.end(), chunks.begin(), chunks.end());
    std::vector<char> file;
    PutChunk(file, "RIFF", body);
    return file;
}

std::vector<char> PcmWave(const std::vector<short> &samples, unsigned rate = 22050, bool with_extra = false)
{
    std::vector<char> chunks;
    PutChunk(chunks, "fmt ", Format(1, 1, rate, 16, with_extra));
    PutChunk(chunks, "data", Samples(samples));
    return Wave(chunks);
}

// The ten values all differ, so a mixed frame shows which source frame it was read from. At 22050
// Hz mono they take 20 bytes.
const std::vector<short> kRamp = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, -8000, -4000};

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Switched on before a test can start the system, and off in TearDown after the system has
        // stopped, so the output mode does not change under a running mixer.
        DSoundSetManualOutputForTesting(true);
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        m_dir = "/tmp/engsound_test_" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + m_dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        m_sample = Write("sample.wav", PcmWave({0, 0, 0, 0}));
        m_ramp = Write("ramp.wav", PcmWave(kRamp));
    }
    void TearDown() override
    {
        EngSoundExit();
        // Follows the exit with empty settings and no system, so that the next test does not begin
        // with the sample name and flags used here.
        EngSoundInit(ENG_SOUND_SYSTEM_NONE, 0, 0, 0, nullptr, 0);
        DSoundSetManualOutputForTesting(false);
        std::string cmd = "rm -rf " + m_dir;
        std::system(cmd.c_str());
    }

    std::string Write(const char *name, const std::vector<char> &bytes)
    {
        std::string path = m_dir + "/" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f)
        {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }

    bool Start(char frequency_control = 1, char allow_3d = 1)
    {
        // The engine takes the 3D flag before the frequency control flag, the reverse of this
        // helper's own parameters. The sample passed is four silent frames, from which the primary
        // buffer gets its format.
        return EngSoundInit(ENG_SOUND_SYSTEM_DIRECTSOUND, allow_3d, frequency_control, 0, m_sample.c_str(),
                            33);
    }

    // Pulls the next frames out of the mixer, so successive calls continue where the last one
    // ended. One short per frame is enough because the sample file makes the output mono.
    std::vector<short> Mix(int frames)
    {
        std::vector<short> out(static_cast<size_t>(frames));
        EXPECT_TRUE(DSoundMixForTesting(EngSoundGetDirectSound_DX9(), out.data(), frames));
        return out;
    }

    std::string m_dir, m_sample, m_ramp;
};

TEST_F(SoundTest, StartsWithThePrimaryFormatOfTheSample)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(EngSoundIsStarted_DX9());
    EXPECT_EQ(EngSoundGetRunningSystem(), ENG_SOUND_SYSTEM_DIRECTSOUND);
    int rate = 0, channels = 0;
    ASSERT_TRUE(DSoundGetOutputFormat(EngSoundGetDirectSound_DX9(), &rate, &channels));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    // A second start of the same system keeps what runs.
    IDirectSound8 *before = EngSoundGetDirectSound_DX9();
    EXPECT_TRUE(Start());
    EXPECT_EQ(EngSoundGetDirectSound_DX9(), before);
    EngSoundExit();
    EXPECT_EQ(EngSoundGetDirectSound_DX9(), nullptr);
    EXPECT_EQ(EngSoundGetRunningSystem(), ENG_SOUND_SYSTEM_NONE);
    // Without a sample there is no primary buffer, and the system still runs.
    ASSERT_TRUE(EngSoundInit(ENG_SOUND_SYSTEM_DIRECTSOUND, 0, 1, 0, "", 0));
    EXPECT_EQ(EngSoundGetPrimaryBuffer_DX9(), nullptr);
    EXPECT_TRUE(EngSoundIsStarted_DX9());
}

TEST_F(SoundTest, SettingsThatCannotStart)
{
    // Counts the folder, the slash and the filler to exactly 511 characters: with a folder name of
    // 24, that is 24 + 1 + 486. One more character crosses the limit.
    std::string name_511 = m_dir + "/" + std::string(511 - m_dir.size() - 1, 'n');
    std::string name_512 = name_511 + "n";
    struct Case
    {
        _EngSoundSystem system;
        const char *sample;
        const char *message;
    };
    const Case cases[] = {
        {ENG_SOUND_SYSTEM_NONE, "", "Sound parameters not setup"},
        {static_cast<_EngSoundSystem>(2), "", "Unknown sound system 2"},
        {ENG_SOUND_SYSTEM_DIRECTSOUND, name_512.c_str(), "Sample sound filename too long"},
        // 511 characters are taken; that file does not exist, so the primary format cannot be set.
        {ENG_SOUND_SYSTEM_DIRECTSOUND, name_511.c_str(), "(primary)SetFormat"},
    };
    for (const Case &c : cases)
    {
        // A new capture for each case ties the message to that case's start.
        DX9LogCapture log;
        EXPECT_FALSE(EngSoundInit(c.system, 0, 1, 0, c.sample, 0)) << c.message;
        EXPECT_TRUE(log.Has(c.message)) << c.message << "\n" << log.All();
        EXPECT_FALSE(EngSoundIsStarted_DX9()) << c.message;
        EngSoundExit();
    }
    // A failed start is tried again by the next update.
    EXPECT_FALSE(EngSoundInit(ENG_SOUND_SYSTEM_DIRECTSOUND, 0, 1, 0, name_511.c_str(), 0));
    // The settings outlive the failed start, which is what the update needs for its new attempt.
    // That attempt fails too, since the file is still missing.
    EXPECT_EQ(eng_sound_settings.sample_given, 1);
    EXPECT_EQ(EngSoundGetRunningSystem(), ENG_SOUND_SYSTEM_NONE);
    EXPECT_FALSE(EngSoundUpdate(nullptr));
}

TEST_F(SoundTest, VolumeInHundredthsOfADecibelAsTheMixerPlaysIt)
{
    ASSERT_TRUE(Start());
    struct Case
    {
        float volume;
        LONG level;
    };
    // The level is 2000 * log10(volume), held to the range -10000 to 0: 0.5 gives -602, and
    // 0.000001 would give -12000 and is held at -10000. Negative volumes and NaN count as silence,
    // and 2 is held at full volume.
    const Case cases[] = {{1, 0},       {0.5f, -602}, {0.1f, -2000}, {0, -10000}, {0.000001f, -10000},
                          {-3, -10000}, {2, 0},       {NAN, -10000}};
    for (const Case &c : cases)
    {
        EngSound sound(m_ramp.c_str(), 0, nullptr);
        ASSERT_TRUE(sound.IsLoaded());
        sound.SetVolume(c.volume);
        // Starts at a value that no case expects, so a call that left it unwritten would show.
        LONG level = 1;
        ASSERT_EQ(sound.GetBufferDX()->GetVolume(&level), DS_OK);
        EXPECT_EQ(level, c.level) << c.volume;
        ASSERT_TRUE(sound.Play());
        std::vector<short> out = Mix(static_cast<int>(kRamp.size()) + 2);
        // Turns the level back into a factor: -602 gives about 0.5, so the sample 8000 comes out
        // near 4000. The tolerance of 1 below absorbs the mixer's rounding. The lowest level is
        // taken as complete silence.
        double gain = c.level <= -10000 ? 0 : std::pow(10.0, c.level / 2000.0);
        for (size_t i = 0; i < kRamp.size(); i++)
            EXPECT_NEAR(out[i], kRamp[i] * gain, 1.0) << c.volume << " at " << i;
        // The mix asks for two frames more than the sound has, and the first one past the end must
        // be silent because the sound does not loop.
        EXPECT_EQ(out[kRamp.size()], 0);
    }
}

TEST_F(SoundTest, PitchIsAFactorOfTheFileRate)
{
    ASSERT_TRUE(Start());
    EngSound sound(m_ramp.c_str(), 0, nullptr);
    ASSERT_TRUE(sound.IsLoaded());
    EXPECT_EQ(sound.GetBaseFrequency(), 22050u);
    // The duration is the data size over the byte rate: 20 bytes at 44100 bytes a second.
    EXPECT_FLOAT_EQ(sound.GetDuration(), 20.0f / 44100.0f);
    sound.SetPitch(2);
    EXPECT_FLOAT_EQ(sound.GetPitch(), 2);
    ASSERT_TRUE(sound.Play());
    // A pitch of 2 steps two source frames for each output frame and reads frames 0, 2, 4, 6 and
    // 8. The sixth output frame lies past the end and is silent.
    EXPECT_EQ(Mix(6), (std::vector<short>{1000, 3000, 5000, 7000, -8000, 0}));
    sound.SetPitch(0.5f);
    ASSERT_TRUE(sound.Play());
    // At half pitch each second output frame falls between two source frames and takes their mean,
    // such as 1500 between 1000 and 2000. Play also went back to the first frame.
    EXPECT_EQ(Mix(4), (std::vector<short>{1000, 1500, 2000, 2500}));
    sound.SetPitch(1);
    EXPECT_FLOAT_EQ(sound.GetPitch(), 1);
}

TEST_F(SoundTest, PlayingAgainRestartsFromTheBeginning)
{
    ASSERT_TRUE(Start());
    EngSound sound(m_ramp.c_str(), 0, nullptr);
    EngSound other(m_ramp.c_str(), 0, nullptr);
    ASSERT_TRUE(sound.Play());
    EXPECT_EQ(Mix(3), (std::vector<short>{1000, 2000, 3000}));
    ASSERT_TRUE(sound.Play());
    EXPECT_EQ(Mix(2), (std::vector<short>{1000, 2000}));
    // Two sounds play at once.
    ASSERT_TRUE(other.Play());
    // The first sound goes on from its third frame while the other begins, so the mixer adds 3000
    // to 1000 and 4000 to 2000.
    EXPECT_EQ(Mix(2), (std::vector<short>{3000 + 1000, 4000 + 2000}));
}

TEST_F(SoundTest, DamagedWaveFilesAreRefused)
{
    ASSERT_TRUE(Start());
    std::vector<char> list_first;
    // The format chunk is present and correct but not the first one, and the loader expects it
    // directly after the WAVE mark.
    PutChunk(list_first, "LIST", {'I', 'N', 'F', 'O'});
    PutChunk(list_first, "fmt ", Format(1, 1, 22050, 16));
    PutChunk(list_first, "data", Samples(kRamp));
    std::vector<char> adpcm;
    // Format tag 2 is Microsoft ADPCM; the loader accepts plain PCM, which is tag 1.
    PutChunk(adpcm, "fmt ", Format(2, 1, 22050, 16, true));
    PutChunk(adpcm, "data", Samples(kRamp));
    std::vector<char> truncated;
    PutChunk(truncated, "fmt ", Format(1, 1, 22050, 16));
    // The header promises 100000 bytes where 20 follow, so the read comes up short.
    PutChunk(truncated, "data", Samples(kRamp), 100000);
    std::vector<char> no_data;
    PutChunk(no_data, "fmt ", Format(1, 1, 22050, 16));
    std::vector<char> short_format;
    // This body holds the tag and the channel count and ends before the sample rate.
    PutChunk(short_format, "fmt ", {1, 0, 1, 0});
    PutChunk(short_format, "data", Samples(kRamp));
    std::vector<char> deep;
    // Thirty bytes are ten whole frames at 24 bits, so the file itself is consistent and the depth
    // is the reason for the refusal.
    PutChunk(deep, "fmt ", Format(1, 1, 22050, 24));
    PutChunk(deep, "data", std::vector<char>(30, 0));
    std::vector<char> empty_data;
    PutChunk(empty_data, "fmt ", Format(1, 1, 22050, 16));
    PutChunk(empty_data, "data", {});
    std::vector<char> text = {'h', 'e', 'l', 'l', 'o'};
    struct Case
    {
        const char *name;
        std::vector<char> bytes;
        const char *message;
    };
    // The messages tell which layer refused. Those ending in "in" come from reading the file. The
    // last two are texts of DirectSound result codes, so those files were read and then failed
    // when their buffer was made.
    const Case cases[] = {
        {"text.wav", text, "Invalid format in"},
        {"list.wav", Wave(list_first), "Invalid format in"},
        {"adpcm.wav", Wave(adpcm), "Invalid format in"},
        {"short.wav", Wave(short_format), "Invalid format in"},
        {"truncated.wav", Wave(truncated), "No wave data in"},
        {"nodata.wav", Wave(no_data), "No wave data in"},
        {"deep.wav", Wave(deep), "The specified wave format is not supported."},
        {"empty.wav", Wave(empty_data), "An invalid parameter was passed to the returning function."},
    };
    for (const Case &c : cases)
    {
        std::string path = Write(c.name, c.bytes);
        DX9LogCapture log;
        EngSound sound(path.c_str(), 0, nullptr);
        EXPECT_FALSE(sound.IsLoaded()) << c.name;
        EXPECT_FALSE(sound.Exists()) << c.name;
        EXPECT_TRUE(log.Has(c.message)) << c.name << "\n" << log.All();
        EXPECT_TRUE(log.Has("Could not load sound")) << c.name;
        // The object stays usable and plays nothing.
        EXPECT_FALSE(sound.Play()) << c.name;
        EXPECT_TRUE(log.Has("Sound called but no buffer present")) << c.name;
    }
    DX9LogCapture log;
    EngSound missing((m_dir + "/none.wav").c_str(), 0, nullptr);
    EXPECT_TRUE(log.Has("Filename does not exist <"));
    EngSound unnamed(nullptr, 0, nullptr);
    EXPECT_TRUE(log.Has("No filename"));
}

TEST_F(SoundTest, AFormatChunkWithoutExtraSizeReadsAsZero)
{
    ASSERT_TRUE(Start());
    // Without the extra bytes the chunk has 16 bytes and ends before the extra size field, which
    // must then read as 0 and not as leftover memory. With them it has 18 bytes and the field
    // itself holds 0.
    for (bool with_extra : {false, true})
    {
        std::string path = Write("format.wav", PcmWave(kRamp, 22050, with_extra));
        EngSound sound(path.c_str(), 0, nullptr);
        ASSERT_TRUE(sound.IsLoaded()) << with_extra;
        EXPECT_EQ(sound.GetWaveFormat().extra_size, 0) << with_extra;
        EXPECT_EQ(sound.GetWaveFormat().bits_per_sample, 16) << with_extra;
    }
}

TEST_F(SoundTest, FrequencyOperationsNeedFrequencyControl)
{
    ASSERT_TRUE(Start(0));
    EngSound sound(m_ramp.c_str(), 0, nullptr);
    ASSERT_TRUE(sound.IsLoaded());
    // Without frequency control the base frequency stays 0, and GetPitch answers with the neutral
    // 1 and a log entry.
    EXPECT_EQ(sound.GetBaseFrequency(), 0u);
    DX9LogCapture log;
    EXPECT_EQ(sound.GetPitch(), 1.0f);
    EXPECT_TRUE(log.Has("Frequency operations not enabled."));
}

TEST_F(SoundTest, ThreeDimensionalBuffersOnlyWhenAllowed)
{
    ASSERT_TRUE(Start(1, 1));
    EngSound spatial(m_ramp.c_str(), 1, nullptr);
    ASSERT_NE(spatial.Get3DBufferDX(), nullptr);
    // 9 is no 3D mode, so the comparison below proves that GetMode wrote its result.
    DWORD mode = 9;
    float max_distance = 0, min_distance = 0;
    ASSERT_EQ(spatial.Get3DBufferDX()->GetMode(&mode), DS_OK);
    ASSERT_EQ(spatial.Get3DBufferDX()->GetMinDistance(&min_distance), DS_OK);
    ASSERT_EQ(spatial.Get3DBufferDX()->GetMaxDistance(&max_distance), DS_OK);
    EXPECT_EQ(mode, DS3DMODE_NORMAL);
    EXPECT_EQ(min_distance, 1);
    EXPECT_EQ(max_distance, 10000);
    EngSoundExit();
    ASSERT_TRUE(Start(1, 0));
    EngSound flat(m_ramp.c_str(), 1, nullptr);
    // The request for 3D is dropped, not refused: the sound still loads, as a plain buffer.
    ASSERT_TRUE(flat.IsLoaded());
    EXPECT_EQ(flat.Get3DBufferDX(), nullptr);
    spatial.Destroy();
}

TEST_F(SoundTest, ASoundOutlivingTheSystemIsReportedOnce)
{
    ASSERT_TRUE(Start());
    EngSound sound(m_ramp.c_str(), 0, nullptr);
    ASSERT_TRUE(sound.Exists());
    EngSoundExit();
    DX9LogCapture log;
    sound.Destroy();
    sound.Destroy();
    // Both Destroy calls find the system gone, but the first one clears what the sound held, so
    // the second has nothing left to report.
    EXPECT_EQ(log.Count("Sound was not released"), 1);
    EXPECT_FALSE(sound.Exists());
    // A sound of an earlier start does not use the buffers of the sound object that went.
    {
        // Here a new sound object is already running when the old sound is used. Exists has to
        // notice that the sound belongs to the earlier start and report it; Play then fails
        // without a second report.
        ASSERT_TRUE(Start());
        EngSound earlier(m_ramp.c_str(), 0, nullptr);
        ASSERT_TRUE(earlier.Exists());
        EngSoundExit();
        ASSERT_TRUE(Start());
        DX9LogCapture restart_log;
        EXPECT_FALSE(earlier.Exists());
        EXPECT_FALSE(earlier.Play());
        EXPECT_EQ(restart_log.Count("Sound was not released"), 1);
        EngSoundExit();
    }
    DebugClearLogs(0);
    // Without a sound object a sound loads nothing and its misuse is not reported.
    EngSound late(m_ramp.c_str(), 0, nullptr);
    EXPECT_FALSE(late.IsLoaded());
    EXPECT_FALSE(late.Play());
    EXPECT_FALSE(log.Has("Sound called but no buffer present"));
}

TEST_F(SoundTest, OtherSystemsDoNothing)
{
    // An unknown system number leaves no working system behind. The calls below then return false
    // or zero; note that GetPitch gives 0 here, not the 1 it gives when just frequency control is
    // missing.
    EngSoundInit(static_cast<_EngSoundSystem>(2), 0, 1, 0, "", 0);
    DX9LogCapture log;
    EngSound sound;
    EXPECT_FALSE(sound.Play());
    EXPECT_EQ(sound.GetPitch(), 0.0f);
    EXPECT_FALSE(sound.LoadSoundFromFile(m_ramp.c_str(), 0));
    EXPECT_TRUE(log.Has("Not implemented.")) << log.All();
}

TEST(SoundErrorCheck, TextsOfTheResultCodes)
{
    struct Case
    {
        long code;
        const char *text;
    };
    // A code without a text is printed in decimal and as its 32-bit pattern, so -5 becomes
    // 0xfffffffb.
    const Case cases[] = {
        {DSERR_BADFORMAT, "The specified wave format is not supported."},
        {E_POINTER, "An invalid pointer, usually NULL, was passed as a parameter."},
        {DSERR_NODRIVER,
         "No sound driver is available for use, or the given GUID is not a valid DirectSound device "
         "ID."},
        {DSERR_OBJECTNOTFOUND, "The requested object was not found."},
        {-5, "Unknown Error (-5) (0xfffffffb)"},
    };
    for (const Case &c : cases)
    {
        DX9LogCapture log;
        EXPECT_FALSE(EngSoundErrorCheck_DX9(c.code, "Where", "Operation"));
        std::string want = std::string("Operation - ") + c.text;
        EXPECT_TRUE(log.Has(want.c_str(), "Where")) << log.All();
    }
    EXPECT_TRUE(EngSoundErrorCheck_DX9(DS_OK, "Where", "Operation"));
    // S_FALSE is 1 and still a success: result codes fail when they are negative, so the check
    // must not compare with DS_OK alone.
    EXPECT_TRUE(EngSoundErrorCheck_DX9(S_FALSE, "Where", "Operation"));
}

} // namespace
