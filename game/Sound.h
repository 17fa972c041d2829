#pragma once
// The game's sound effects and end-of-game music. SoundInit starts the sound system once per
// process (at the first load of a player's sounds, not while the program starts); Sound owns the 33 sound slots of the current player:
// 0-4 card drops, 5-9 pick-ups, 10-14 deal, 15-19 turn-over and 20-32 the foundation sound in
// thirteen rising pitches. Volumes follow the player's card-sound volume; the music follows the
// player's music switch. With the settings' sound switch off nothing is loaded or played.
//
// Main thread only.

#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class GenServices;
class EngSound;
struct _UserOptions;

#define SOUND_NUM_SLOTS 33
#define SOUND_FIRST_FOUNDATION 20
#define SOUND_NUM_FOUNDATION 13

// Starts the sound system and the MIDI layer once; true at once when started already or when the
// settings' sound switch is off. A failure turns the sound switch off and returns false.
char SoundInit();
// True once SoundInit has started the system.
char SoundIsSystemStarted();
// Stops the sound system (the device's shut-down side of SoundInit).
void SoundExit();

class Sound : public GenSound
{
public:
    explicit Sound(GenServices *game);
    ~Sound() override;
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    // Loads the 33 slots for the current player, starting the sound system first when it is not
    // started yet (true also when sound is off).
    char LoadSounds();
    void UnloadSounds();
    char AreSoundsLoaded() const { return m_loaded; }
    // Every slot's volume from the player's volume and the slot's family factor.
    void SetVolumes();

    void Play(int n) override;
    // Rank 1..13 picks the foundation pitch; 14 (a high ace) plays the ace's.
    void PlayFoundationSound(int rank) override;
    void PlayEndGameMusic() override;
    void StopMusic();
    char IsMusicPlaying() const { return m_music_playing; }

    // The slot's sound, or null (for tests and the options page).
    EngSound *GetSlot(int n) { return n >= 0 && n < SOUND_NUM_SLOTS ? m_sounds[n] : nullptr; }

private:
    // False when nothing may sound now (switch off, nothing loaded, layout snapshot being made).
    bool MayPlay();
    bool SoundSwitchOn();
    // The player's options; null without a player.
    _UserOptions *Options();
    void PlaySlot(int slot);

    GenServices *m_game;
    char m_loaded = 0;
    char m_music_playing = 0;
    EngSound *m_sounds[SOUND_NUM_SLOTS] = {};
};
