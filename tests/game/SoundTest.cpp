// The sound slots: the foundation pitch scale and which copy a rank plays, the round robin of
// plain foundation requests, bad numbers, the sound switch, and real output through SDL's disk
// audio driver: a card drop and the end-of-game music sound, a switched-off game stays silent.

#include "game/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EngMidi.h"
#include "engine/graphics/EngSound.h"
#include "game/ResolutionSettings.h"
#include "platform/dsound/DSound.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/FakeGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
bool SlotPlaying(Sound &sound, int n)
{
    EngSound *s = sound.GetSlot(n);
    DWORD status = 0;
    return s && s->GetBufferDX() && s->GetBufferDX()->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING);
}

std::vector<int> PlayingSlots(Sound &sound)
{
    std::vector<int> playing;
    for (int n = 0; n < SOUND_NUM_SLOTS; n++)
        if (SlotPlaying(sound, n))
            playing.push_back(n);
    return playing;
}

void StopAll(Sound &sound)
{
    for (int n = 0; n < SOUND_NUM_SLOTS; n++)
        if (EngSound *s = sound.GetSlot(n); s && s->GetBufferDX())
            s->GetBufferDX()->Stop();
}

// The sound system on a mix the test pulls itself: what plays stays playing.
class SoundSlots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FILE_EXISTS("Data/Main/0250.dat")) << "the generated Data folder is needed beside the tests";
        DSoundSetManualOutputForTesting(true);
        ResolutionGetSettings()->sound = 1;
        game.resolution.sound = 1;
        UserOptionsSetFieldDefaults(&game.options);
        ASSERT_TRUE(SoundInit());
        sound = std::make_unique<Sound>(&game);
        ASSERT_TRUE(sound->LoadSounds());
        ASSERT_TRUE(sound->AreSoundsLoaded());
    }
    void TearDown() override
    {
        sound.reset();
        SoundExit();
        DSoundSetManualOutputForTesting(false);
    }
    static bool FILE_EXISTS(const char *path)
    {
        FILE *f = fopen(path, "rb");
        if (f)
            fclose(f);
        return f != nullptr;
    }
    FakeGame game;
    std::unique_ptr<Sound> sound;
};

TEST_F(SoundSlots, TheFoundationCopiesRiseInPitchAndTheRankPicksTheCopy)
{
    for (int j = 0; j < SOUND_NUM_FOUNDATION; j++)
        EXPECT_NEAR(sound->GetSlot(SOUND_FIRST_FOUNDATION + j)->GetPitch(), 0.99f + 0.016f * j, 0.002f) << j;
    // Rank 1..13 → slots 20..32; rank 14 (a high ace) sounds like the ace.
    const struct
    {
        int rank, slot;
    } cases[] = {{1, 20}, {2, 21}, {7, 26}, {13, 32}, {14, 20}, {20, 20}};
    for (auto c : cases)
    {
        StopAll(*sound);
        sound->PlayFoundationSound(c.rank);
        EXPECT_EQ(PlayingSlots(*sound), std::vector<int>{c.slot}) << "rank " << c.rank;
    }
}

TEST_F(SoundSlots, PlainFoundationRequestsWalkTheCopiesInTurnAndBadNumbersPlayNothing)
{
    LogCapture log;
    std::vector<int> order;
    for (int i = 0; i < 14; i++)
    {
        StopAll(*sound);
        sound->Play(SOUND_FIRST_FOUNDATION);
        std::vector<int> playing = PlayingSlots(*sound);
        ASSERT_EQ(playing.size(), 1u);
        order.push_back(playing[0]);
    }
    // Consecutive copies, wrapping from 32 back to 20 (the counter is process-wide).
    for (size_t i = 1; i < order.size(); i++)
        EXPECT_EQ(order[i], order[i - 1] == 32 ? 20 : order[i - 1] + 1);
    EXPECT_EQ(log.Count("Sould not be called."), 14);

    StopAll(*sound);
    sound->Play(33);
    sound->Play(-1);
    EXPECT_TRUE(log.Has("Bad sound num 33."));
    EXPECT_TRUE(PlayingSlots(*sound).empty());

    sound->Play(3);
    EXPECT_EQ(PlayingSlots(*sound), std::vector<int>{3});
}

TEST_F(SoundSlots, WithTheSoundSwitchOffNothingLoadsOrPlays)
{
    sound->UnloadSounds();
    game.resolution.sound = 0;
    EXPECT_TRUE(sound->LoadSounds());
    EXPECT_FALSE(sound->AreSoundsLoaded());
    sound->Play(0);
    sound->PlayFoundationSound(1);
    sound->PlayEndGameMusic();
    EXPECT_FALSE(sound->IsMusicPlaying());
}

TEST_F(SoundSlots, WithOnlyTheFoundationFileTheOtherSlotsStayMuteAndAreReported)
{
    sound->UnloadSounds();
    std::filesystem::path sample = std::filesystem::absolute("Data/Main/0250.dat");
    ScratchFolder scratch;
    ASSERT_TRUE(std::filesystem::create_directories("Data/Main"));
    std::filesystem::copy_file(sample, "Data/Main/0250.dat");
    LogCapture log;
    ASSERT_TRUE(SoundInit()); // already started: true at once
    ASSERT_TRUE(sound->LoadSounds());
    EXPECT_TRUE(sound->AreSoundsLoaded());
    const char *texts[] = {"Could not load card drop sound 1", "Could not load card drop sound 5",
                           "Could not load card pickup sound 3", "Could not load deal sound 2",
                           "Could not load turn sound 4"};
    for (const char *t : texts)
        EXPECT_TRUE(log.Has(t)) << t;
    EXPECT_FALSE(log.Has("Could not load foundation sound"));
    for (int n : {0, 7, 12, 19})
        sound->Play(n);
    EXPECT_TRUE(PlayingSlots(*sound).empty());
    sound->PlayFoundationSound(3);
    EXPECT_EQ(PlayingSlots(*sound), std::vector<int>{22});
    // A second load without an unload keeps what is loaded.
    EXPECT_TRUE(sound->LoadSounds());
    EXPECT_TRUE(log.Has("Already loaded."));
}

TEST_F(SoundSlots, LoadingBeforeTheSystemStartedStartsItFirst)
{
    // The program starts without the sound system: a player's first load of sounds starts it,
    // and what it loads plays.
    sound.reset();
    SoundExit();
    ASSERT_FALSE(SoundIsSystemStarted());
    Sound unstarted(&game);
    EXPECT_TRUE(unstarted.LoadSounds());
    EXPECT_TRUE(SoundIsSystemStarted());
    EXPECT_TRUE(unstarted.AreSoundsLoaded());
    unstarted.PlayFoundationSound(3);
    EXPECT_EQ(PlayingSlots(unstarted), std::vector<int>{22});
    StopAll(unstarted);
}

TEST_F(SoundSlots, ASystemThatCannotStartAtTheFirstLoadLoadsNothing)
{
    sound.reset();
    SoundExit();
    LogCapture log;
    {
        ScratchFolder scratch; // no sample file to take the output format from
        Sound unstarted(&game);
        EXPECT_FALSE(unstarted.LoadSounds());
        EXPECT_TRUE(log.Has("EngSoundInit() Failed")) << log.All();
        EXPECT_TRUE(log.Has("Sound not setup.")) << log.All();
        EXPECT_FALSE(unstarted.AreSoundsLoaded());
    }
    EXPECT_FALSE(SoundIsSystemStarted());
    EXPECT_EQ(ResolutionGetSettings()->sound, 0);
    ResolutionGetSettings()->sound = 1;
}

TEST(SoundInitTest, AFailedStartTurnsTheSoundSwitchOff)
{
    DSoundSetManualOutputForTesting(true);
    ScratchFolder scratch; // no sample file to take the output format from
    ResolutionGetSettings()->sound = 1;
    LogCapture log;
    EXPECT_FALSE(SoundInit());
    EXPECT_TRUE(log.Has("EngSoundInit() Failed")) << log.All();
    EXPECT_EQ(ResolutionGetSettings()->sound, 0);
    EXPECT_FALSE(SoundIsSystemStarted());
    // Switched off, a second start does nothing and answers true.
    EXPECT_TRUE(SoundInit());
    EXPECT_FALSE(SoundIsSystemStarted());
    SoundExit();
    DSoundSetManualOutputForTesting(false);
}

TEST_F(SoundSlots, VolumesFollowThePlayersVolumeByFamily)
{
    game.options.cardSoundVolume = 0.5f;
    sound->SetVolumes();
    // The linear gain of each slot is the player's volume times its family's factor.
    const struct
    {
        int slot;
        float factor;
    } cases[] = {{0, 0.5f}, {4, 0.5f}, {5, 0.9f}, {10, 0.8f}, {15, 0.9f}, {20, 0.3f}, {32, 0.3f}};
    for (auto c : cases)
    {
        LONG volume = 0;
        ASSERT_EQ(sound->GetSlot(c.slot)->GetBufferDX()->GetVolume(&volume), DS_OK);
        EXPECT_NEAR(DSoundGainFromVolume(volume), 0.5f * c.factor, 0.01f) << "slot " << c.slot;
    }
}

// --- Real output ---

// Reads the 16-bit samples written so far.
std::vector<short> ReadSamples(const std::string &path)
{
    std::vector<short> samples;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return samples;
    short buffer[4096];
    size_t n;
    while ((n = fread(buffer, sizeof(short), 4096, f)) > 0)
        samples.insert(samples.end(), buffer, buffer + n);
    fclose(f);
    return samples;
}

bool AnyNonZero(const std::vector<short> &s)
{
    for (short v : s)
        if (v != 0)
            return true;
    return false;
}

// Waits (at most 15 s) until the file holds a non-silent sample, or at least min_samples.
bool WaitForOutput(const std::string &path, bool want_sound, size_t min_samples)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::vector<short> s = ReadSamples(path);
        if (want_sound ? AnyNonZero(s) : s.size() >= min_samples)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The music needs the main window (the sequencer is addressed through it).
class SoundOutput : public images_test::DeviceSuite
{
protected:
    void SetUp() override
    {
        images_test::DeviceSuite::SetUp();
        ResolutionGetSettings()->sound = 1;
        game.resolution.sound = 1;
        UserOptionsSetFieldDefaults(&game.options);
        game.options.cardSoundVolume = 1.0f;
    }
    void TearDown() override
    {
        sound.reset();
        SoundExit();
    }
    void Start()
    {
        ASSERT_TRUE(SoundInit());
        sound = std::make_unique<Sound>(&game);
        ASSERT_TRUE(sound->LoadSounds());
    }
    TempFolder folder{"sound-output"};
    std::string effects_file = folder.Path() + "/effects.raw";
    std::string music_file = folder.Path() + "/music.raw";
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv delay{"SDL_DISKAUDIODELAY", "5"};
    FakeGame game;
    std::unique_ptr<Sound> sound;
};

TEST_F(SoundOutput, ACardDropSoundsAndTheSwitchedOffGameStaysSilent)
{
    {
        // The output opens with the first sound: the file is named until then.
        ScopedEnv file{"SDL_DISKAUDIOFILE", effects_file.c_str()};
        Start();
        sound->Play(0);
    }
    EXPECT_TRUE(WaitForOutput(effects_file, true, 0)) << "a card drop is heard";

    // Switched off: the same requests leave the output silent (a sound played would have opened
    // it and written its samples within a few buffers of the disk driver's 5 ms).
    sound.reset();
    SoundExit();
    const std::string quiet_file = folder.Path() + "/quiet.raw";
    {
        ScopedEnv file{"SDL_DISKAUDIOFILE", quiet_file.c_str()};
        Start();
        game.resolution.sound = 0;
        sound->Play(0);
        sound->PlayFoundationSound(5);
        sound->PlayEndGameMusic();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_FALSE(AnyNonZero(ReadSamples(quiet_file)));
    EXPECT_FALSE(sound->IsMusicPlaying());
}

TEST_F(SoundOutput, TheEndOfGameMusicSoundsOnceUntilStopped)
{
    {
        ScopedEnv file{"SDL_DISKAUDIOFILE", effects_file.c_str()};
        Start();
    }
    ScopedEnv file{"SDL_DISKAUDIOFILE", music_file.c_str()};
    sound->PlayEndGameMusic();
    ASSERT_TRUE(sound->IsMusicPlaying());
    sound->PlayEndGameMusic(); // already playing: not started again
    EXPECT_TRUE(WaitForOutput(music_file, true, 0)) << "the tune is heard";
    sound->StopMusic();
    EXPECT_FALSE(sound->IsMusicPlaying());

    // The player's music switch off: no music.
    game.options.music = 0;
    sound->PlayEndGameMusic();
    EXPECT_FALSE(sound->IsMusicPlaying());
}
} // namespace
