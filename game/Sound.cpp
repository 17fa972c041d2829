// The game's sound slots, their volumes, the foundation pitch scale and the end-of-game music.

#include "game/Sound.h"

#include <cstdio>
#include <new>

#include "engine/core/EngDebug.h"
#include "engine/core/EngMidi.h"
#include "engine/graphics/EngSound.h"
#include "game/ResolutionSettings.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"

#define SOUND_SAMPLE_FILE "Data\\Main\\0210.dat"
#define SOUND_FOUNDATION_FILE "Data\\Main\\0250.dat"
#define SOUND_MUSIC_FILE "Data\\Main\\0200.dat"
#define SOUND_MUSIC_SLOT 0

namespace
{
// Belongs to the process and not to a Sound object, so a second Sound finds the system already
// running.
char system_started = false;
// The last foundation copy played by Play(20); -1 before the first.
int foundation_round_robin = -1;

// The four five-sample families in slot order, with their files and volume factors.
struct SoundFamily
{
    int first_slot;
    int first_file;
    float volume_factor;
    const char *error_text;
};
// Together the rows cover slots 0 to 19. The third pick-up sound, for example, is slot 5 + 2 = 7
// and comes from file 220 + 2, "Data\Main\0222.dat".
const SoundFamily kFamilies[] = {
    {0, 230, 0.5f, "Could not load card drop sound %d"},
    {5, 220, 0.9f, "Could not load card pickup sound %d"},
    {10, 210, 0.8f, "Could not load deal sound %d"},
    {15, 240, 0.9f, "Could not load turn sound %d"},
};
const float kFoundationVolumeFactor = 0.3f;

char SoundSettingOn()
{
    // Reads the process's record directly, because SoundInit has no game object to ask, unlike
    // Sound::SoundSwitchOn.
    _ResolutionSettings *settings = ResolutionGetSettings();
    return settings && settings->sound;
}
} // namespace

char SoundInit()
{
    // With the switch off this returns true but leaves system_started false, so a later call can
    // still start the system once the switch is on.
    if (system_started || !SoundSettingOn())
        return true;
    if (!EngSoundInit(ENG_SOUND_SYSTEM_DIRECTSOUND, 1, 1, 0, SOUND_SAMPLE_FILE, SOUND_NUM_SLOTS))
    {
        DebugError(ENG_FUNC, "EngSoundInit() Failed");
        // Turned off in the record, so later calls return at once and don't try the device again.
        ResolutionGetSettings()->sound = 0;
        return false;
    }
    EngMidiInit();
    system_started = true;
    return true;
}

char SoundIsSystemStarted()
{
    return system_started;
}

void SoundExit()
{
    EngSoundExit();
    // Clearing the flag lets a later load start the system anew. It also makes UnloadSounds do
    // nothing, so sounds should be unloaded before this call.
    system_started = false;
}

Sound::Sound(GenServices *game) : m_game(game)
{
    // The other methods use m_game without testing it, so a missing game ends here.
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
}

Sound::~Sound()
{
    // This does nothing once the sound system is stopped, so the loop below frees the slots that
    // are left. After a full unload they are null and deleting them has no effect.
    UnloadSounds();
    for (EngSound *&s : m_sounds)
    {
        delete s;
        s = nullptr;
    }
}

bool Sound::SoundSwitchOn()
{
    _ResolutionSettings *settings = m_game->GetResolutionSettings();
    return settings && settings->sound;
}

_UserOptions *Sound::Options()
{
    return m_game->GetUserOptions();
}

char Sound::LoadSounds()
{
    // Loaded sounds are kept as they are; a fresh load needs UnloadSounds first.
    if (m_loaded)
    {
        DebugError(ENG_FUNC, "Already loaded.");
        return true;
    }
    // The output is opened at the first need of it, when a player's sounds load, not while the
    // program starts: its first window does not wait for the sound device.
    if (!system_started)
        SoundInit();
    // Tested after SoundInit, because a failed start clears the switch in the settings record.
    if (!SoundSwitchOn())
        return true;
    if (!system_started)
    {
        DebugNoteWithName(ENG_FUNC, "Sound not setup.");
        return false;
    }
    // Slots can still be filled although m_loaded is false, when an earlier load found none of its
    // files. They are freed here before the pointers are overwritten.
    for (EngSound *&s : m_sounds)
    {
        delete s;
        s = nullptr;
    }
    for (EngSound *&s : m_sounds)
    {
        // All slots are created before any file is read, so the loading loops below can use them
        // without a null test.
        s = new (std::nothrow) EngSound();
        if (!s)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            UnloadSounds();
            return false;
        }
    }
    char file[64];
    for (const SoundFamily &f : kFamilies)
        for (int i = 0; i < 5; i++)
        {
            std::snprintf(file, sizeof(file), "Data\\Main\\%04d.dat", f.first_file + i);
            // A file that can't be loaded is only logged, with its number from 1 to 5, and the
            // other slots go on loading.
            if (!m_sounds[f.first_slot + i]->LoadSoundFromFile(file, 0))
                DebugError(ENG_FUNC, f.error_text, i + 1);
        }
    for (int j = 0; j < SOUND_NUM_FOUNDATION; j++)
    {
        EngSound *s = m_sounds[SOUND_FIRST_FOUNDATION + j];
        // The same file is loaded into all thirteen slots and only the pitch differs. Copy 0 is
        // shifted by -0.01 and copy 12 by -0.01 + 12 * 0.016 = +0.182.
        if (s->LoadSoundFromFile(SOUND_FOUNDATION_FILE, 0))
            s->SetPitch(s->GetPitch() - 0.01f + j * 0.016f);
        else
            DebugError(ENG_FUNC, "Could not load foundation sound");
    }
    // One existing sound is enough to count as loaded. This must be settled before SetVolumes,
    // which does nothing while m_loaded is false.
    m_loaded = false;
    for (EngSound *s : m_sounds)
        if (s->Exists())
            m_loaded = true;
    if (!m_loaded)
        DebugNoteWithName(ENG_FUNC, "No sounds were loaded");
    SetVolumes();
    return true;
}

void Sound::UnloadSounds()
{
    if (!system_started)
        return;
    // The music is stopped and closed while the MIDI layer still runs, so this comes before
    // EngMidiExit.
    StopMusic();
    EngMidiExit();
    for (EngSound *&s : m_sounds)
    {
        // Slots can be null when LoadSounds ran out of memory halfway and calls this to clean up.
        if (!s)
            continue;
        s->Destroy();
        delete s;
        s = nullptr;
    }
    m_loaded = false;
}

void Sound::SetVolumes()
{
    _UserOptions *options = Options();
    if (!SoundSwitchOn() || !m_loaded || !options)
        return;
    // The player's volume is read at each call, so call this again after it changes. With a volume
    // of 0.8, card drops get 0.8 * 0.5 = 0.4 and foundation sounds 0.8 * 0.3 = 0.24.
    const float volume = options->cardSoundVolume;
    for (const SoundFamily &f : kFamilies)
        for (int i = 0; i < 5; i++)
            if (m_sounds[f.first_slot + i])
                m_sounds[f.first_slot + i]->SetVolume(volume * f.volume_factor);
    for (int j = 0; j < SOUND_NUM_FOUNDATION; j++)
        if (m_sounds[SOUND_FIRST_FOUNDATION + j])
            m_sounds[SOUND_FIRST_FOUNDATION + j]->SetVolume(volume * kFoundationVolumeFactor);
}

bool Sound::MayPlay()
{
    if (!SoundSwitchOn() || !m_loaded)
        return false;
    // No sound while the game panel replays a layout into its snapshot.
    GenGameCC *panel = m_game->GetGameCC();
    return !(panel && panel->IsPreparingSnapshot());
}

void Sound::PlaySlot(int slot)
{
    // Play passes its number on without an upper bound, so the range is enforced here before the
    // array is used.
    if (slot < 0 || slot >= SOUND_NUM_SLOTS)
    {
        DebugError(ENG_FUNC, "Bad sound num %d.", slot);
        return;
    }
    if (m_sounds[slot])
        m_sounds[slot]->Play();
}

void Sound::Play(int n)
{
    if (!MayPlay() || n < 0)
        return;
    if (n == SOUND_FIRST_FOUNDATION)
    {
        // The foundation family is played by rank; a plain request walks the copies in turn.
        DebugError(ENG_FUNC, "Sould not be called.");
        // Starts at -1, so the first request plays slot 20; after slot 32 it wraps back to 20. The
        // counter is shared by all Sound objects.
        foundation_round_robin++;
        if (foundation_round_robin >= SOUND_NUM_FOUNDATION)
            foundation_round_robin = 0;
        PlaySlot(SOUND_FIRST_FOUNDATION + foundation_round_robin);
        return;
    }
    PlaySlot(n);
}

void Sound::PlayFoundationSound(int rank)
{
    if (!MayPlay())
        return;
    // Rank 1 gives slot 20 and rank 13 gives slot 32, while 14 goes back to slot 20. Ranks start
    // at 1, because the slots just below belong to the turn sounds.
    PlaySlot(rank < 14 ? SOUND_FIRST_FOUNDATION - 1 + rank : SOUND_FIRST_FOUNDATION);
}

void Sound::PlayEndGameMusic()
{
    _UserOptions *options = Options();
    // The playing flag makes a repeated request do nothing, so the music doesn't start over until
    // StopMusic has cleared it.
    if (!SoundSwitchOn() || m_music_playing || !options || !options->music)
        return;
    EngMidiLoadFromFile(SOUND_MUSIC_SLOT, SOUND_MUSIC_FILE, 1);
    EngMidiPlay(SOUND_MUSIC_SLOT);
    m_music_playing = true;
}

void Sound::StopMusic()
{
    if (!SoundSwitchOn() || !m_music_playing)
        return;
    EngMidiStop(SOUND_MUSIC_SLOT);
    EngMidiClose(SOUND_MUSIC_SLOT);
    // Cleared so that PlayEndGameMusic can load and start the music again.
    m_music_playing = false;
}
