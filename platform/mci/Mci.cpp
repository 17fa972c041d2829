/*
 * Turns one-line text commands into MIDI playback through SDL2_mixer. MciSendString splits a
 * command into words and passes it to Open, Play, Stop or Close, which share the map of open
 * aliases, the alias last started and the state of the audio device. Open checks the file, brings
 * the audio up and stores the loaded music under its alias; Close frees it and lets the device go
 * with the last alias. The mixer is called through a table that stays null until LoadMixer
 * succeeds, so a call through it needs an open alias or a successful OpenAudio first.
 */
#include "platform/mci/Mci.h"
#include "platform/win32/Win32Path.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
const char *const sound_font_path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// Larger files are refused rather than read into memory for the check.
const long max_midi_file_size = 16 * 1024 * 1024;

struct Sequencer
{
    // Owned by the map entry: erasing the entry does not free the music, so Close calls FreeMusic
    // first.
    Mix_Music *music = nullptr;
};

// SDL2_mixer, with FluidSynth and the libraries it needs (several megabytes of the process once
// mapped), is loaded with the first device opened, not at the program's start: a player who
// never hears music never has them. Once loaded it stays.
struct MixerCalls
{
    decltype(&Mix_SetSoundFonts) SetSoundFonts;
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_LoadMUSType_RW) LoadMUSType_RW;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_SetMusicPosition) SetMusicPosition;
    decltype(&Mix_PlayingMusic) PlayingMusic;
};
const char *const mixer_library = "libSDL2_mixer-2.0.so.0";
MixerCalls mix{};

template <typename Call> bool Find(void *library, const char *name, Call *call)
{
    *call = reinterpret_cast<Call>(dlsym(library, name));
    return *call != nullptr;
}

// False when the library or one of its calls is missing (no music then).
bool LoadMixer()
{
    // The first answer is kept for good: after a failed attempt, later opens get false at once
    // without another dlopen.
    static bool tried = false, loaded = false;
    if (tried)
        return loaded;
    tried = true;
    void *library = dlopen(mixer_library, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    // Filled in a local table first, so mix holds either every call or none.
    MixerCalls calls{};
    loaded = Find(library, "Mix_SetSoundFonts", &calls.SetSoundFonts) && Find(library, "Mix_Init", &calls.Init) &&
             Find(library, "Mix_Quit", &calls.Quit) && Find(library, "Mix_OpenAudio", &calls.OpenAudio) &&
             Find(library, "Mix_CloseAudio", &calls.CloseAudio) &&
             Find(library, "Mix_LoadMUSType_RW", &calls.LoadMUSType_RW) &&
             Find(library, "Mix_FreeMusic", &calls.FreeMusic) && Find(library, "Mix_PlayMusic", &calls.PlayMusic) &&
             Find(library, "Mix_HaltMusic", &calls.HaltMusic) &&
             Find(library, "Mix_SetMusicPosition", &calls.SetMusicPosition) &&
             Find(library, "Mix_PlayingMusic", &calls.PlayingMusic);
    if (loaded)
        mix = calls;
    return loaded;
}

std::map<std::string, Sequencer> sequencers; // by lower-case alias
// Stays set when a piece ends by itself, so the status command also asks PlayingMusic. Empty when
// nothing was started or the last start failed.
std::string sounding;                        // the alias whose music was last started
bool audio_open = false;

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && isspace(static_cast<unsigned char>(text[i])))
            i++;
        size_t start = i;
        while (i < text.size() && !isspace(static_cast<unsigned char>(text[i])))
            i++;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

void SetReturn(char *return_text, unsigned return_size, const char *text)
{
    // snprintf cuts and terminates: with a return_size of 5, "playing" arrives as "play".
    if (return_text && return_size > 0)
        snprintf(return_text, return_size, "%s", text);
}

unsigned OpenAudio()
{
    if (audio_open)
        return MCI_OK;
    // The font is tested before LoadMixer, so a system without it does not map the mixer library.
    FILE *font = fopen(sound_font_path, "rb");
    if (!font)
        return MCI_ERR_NO_DEVICE;
    fclose(font);
    if (!LoadMixer() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return MCI_ERR_NO_DEVICE;
    mix.SetSoundFonts(sound_font_path);
    // Init answers a mask of the formats that are ready, hence the test of one bit. The device
    // runs at 44100 Hz in stereo with 2048 frames a buffer, about 46 ms of sound.
    if ((mix.Init(MIX_INIT_MID) & MIX_INIT_MID) == 0 || mix.OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0)
    {
        mix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return MCI_ERR_NO_DEVICE;
    }
    audio_open = true;
    return MCI_OK;
}

// Called after an alias is erased and after a failed load; it does nothing while another alias is
// open. The teardown runs in the reverse order of OpenAudio.
void CloseAudioWhenUnused()
{
    if (!audio_open || !sequencers.empty())
        return;
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_open = false;
}

// Most significant byte first, as MIDI files store their numbers: the bytes 0, 0, 1, 2 give 258.
unsigned ReadBig32(const unsigned char *p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}

// A standard MIDI file: the header chunk, then whole chunks to the end, at least one a track.
bool IsWholeMidiFile(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::vector<unsigned char> data;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    long size = ok ? ftell(f) : -1;
    // 14 bytes are the smallest header: 4 of name, 4 of length and 6 of data. The reads up to
    // data[13] below rely on this.
    if (size >= 14 && size <= max_midi_file_size && fseek(f, 0, SEEK_SET) == 0)
    {
        data.resize(static_cast<size_t>(size));
        ok = fread(data.data(), 1, data.size(), f) == data.size();
    }
    else
        ok = false;
    fclose(f);
    if (!ok || memcmp(data.data(), "MThd", 4) != 0)
        return false;
    unsigned header_length = ReadBig32(&data[4]);
    unsigned format = (data[8] << 8) | data[9];
    unsigned division = (data[12] << 8) | data[13];
    if (header_length < 6 || format > 2 || division == 0)
        return false;
    size_t at = 8 + static_cast<size_t>(header_length);
    int tracks = 0;
    // In a 26-byte file with a 6-byte header, at starts at 14. A track of length 4 passes, because
    // 26 - 14 - 8 is 4, and at becomes 26, which ends the loop with one track.
    while (at < data.size())
    {
        if (data.size() - at < 8)
            return false;
        size_t length = ReadBig32(&data[at + 4]);
        // Compared by subtraction, which the check above keeps from wrapping, rather than by
        // adding a length taken from the file to at.
        if (length > data.size() - at - 8)
            return false;
        if (memcmp(&data[at], "MTrk", 4) == 0)
            tracks++;
        at += 8 + length;
    }
    return tracks > 0;
}

std::string SystemPath(std::string path)
{
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return Win32SystemPath(path.c_str());
}

unsigned Open(const std::string &rest)
{
    // The path may hold blanks: the last four words are "type sequencer alias <alias>".
    std::vector<std::string> words = Words(rest);
    if (words.size() < 5 || Lower(words[words.size() - 4]) != "type" ||
        Lower(words[words.size() - 3]) != "sequencer" || Lower(words[words.size() - 2]) != "alias")
        return MCI_ERR_UNRECOGNISED_COMMAND;
    std::string alias = Lower(words.back());
    // The path is what stands before those four words.
    size_t end = rest.size();
    // Walks back over the text itself instead of joining words, so double blanks inside the path
    // survive. From " my  song.mid type sequencer alias Bgm" it leaves " my  song.mid "; the
    // blanks at both ends go next.
    for (int word = 0; word < 4; word++)
    {
        while (end > 0 && isspace(static_cast<unsigned char>(rest[end - 1])))
            end--;
        while (end > 0 && !isspace(static_cast<unsigned char>(rest[end - 1])))
            end--;
    }
    std::string path = rest.substr(0, end);
    while (!path.empty() && isspace(static_cast<unsigned char>(path.back())))
        path.pop_back();
    size_t first = path.find_first_not_of(" \t");
    path = SystemPath(first == std::string::npos ? "" : path.substr(first));

    // A taken alias or a bad file is answered before the audio device is opened.
    if (sequencers.count(alias))
        return MCI_ERR_ALIAS_IN_USE;
    if (!IsWholeMidiFile(path))
        return MCI_ERR_FILE;
    unsigned audio = OpenAudio();
    if (audio != MCI_OK)
        return audio;
    SDL_RWops *rw = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 hands rw to the mixer, which closes it whether or not the load succeeds, so it is not
    // closed here.
    Mix_Music *music = rw ? mix.LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    if (!music)
    {
        CloseAudioWhenUnused();
        return MCI_ERR_FILE;
    }
    sequencers[alias].music = music;
    return MCI_OK;
}

unsigned Play(const std::vector<std::string> &words)
{
    auto it = sequencers.find(Lower(words[1]));
    if (it == sequencers.end())
        return MCI_ERR_ALIAS_UNKNOWN;
    long from = 0;
    for (size_t i = 2; i < words.size(); i++)
    {
        std::string word = Lower(words[i]);
        if (word == "notify")
            continue;
        if (word != "from" || i + 1 >= words.size())
            return MCI_ERR_UNRECOGNISED_COMMAND;
        char *end = nullptr;
        // ++i consumes the number, so "from 1500 notify" goes on at notify. A trailing letter, as
        // in "15x", leaves *end non-zero and is refused.
        from = strtol(words[++i].c_str(), &end, 10);
        if (!end || *end || from < 0)
            return MCI_ERR_BAD_VALUE;
    }
    // Reached once the whole command has parsed, so a malformed play leaves the current music
    // running.
    mix.HaltMusic();
    sounding.clear();
    if (mix.PlayMusic(it->second.music, 0) != 0)
        return MCI_ERR_NO_DEVICE;
    // Positions of a millisecond or less are the start itself.
    if (from > 1 && mix.SetMusicPosition(from / 1000.0) != 0)
    {
        // The music has already started from its beginning, so a refused position has to silence
        // it; sounding is still empty.
        mix.HaltMusic();
        return MCI_ERR_BAD_VALUE;
    }
    sounding = it->first;
    return MCI_OK;
}

unsigned Stop(const std::string &alias)
{
    if (!sequencers.count(alias))
        return MCI_ERR_ALIAS_UNKNOWN;
    if (sounding == alias)
    {
        mix.HaltMusic();
        sounding.clear();
    }
    return MCI_OK;
}

unsigned Close(const std::string &alias)
{
    auto it = sequencers.find(alias);
    if (it == sequencers.end())
        return MCI_ERR_ALIAS_UNKNOWN;
    // Stop runs while the entry still exists, as it looks the alias up. The entry is erased before
    // CloseAudioWhenUnused, which acts only on an empty map.
    Stop(alias);
    mix.FreeMusic(it->second.music);
    sequencers.erase(it);
    CloseAudioWhenUnused();
    return MCI_OK;
}
} // namespace

unsigned MciSendString(const char *command, char *return_text, unsigned return_size, HWND notify_window)
{
    // Cleared first, so a failing command leaves an empty text; status is the one command that
    // fills it.
    SetReturn(return_text, return_size, "");
    if (!command)
        return MCI_ERR_UNRECOGNISED_COMMAND;
    std::string text = command;
    std::vector<std::string> words = Words(text);
    if (words.size() < 2)
        return MCI_ERR_UNRECOGNISED_COMMAND;
    std::string verb = Lower(words[0]);
    std::string alias = Lower(words[1]);
    if (verb == "open")
        return Open(text.substr(text.find(words[0]) + words[0].size()));
    if (verb == "play")
        return Play(words);
    if (verb == "stop" && words.size() == 2)
        return Stop(alias);
    if (verb == "close" && words.size() == 2)
        return Close(alias);
    if (verb == "status" && words.size() == 3 && Lower(words[2]) == "mode")
    {
        if (!sequencers.count(alias))
            return MCI_ERR_ALIAS_UNKNOWN;
        // PlayingMusic knows nothing of aliases, so sounding is compared first: while one alias
        // plays, the status of another is "stopped".
        SetReturn(return_text, return_size, sounding == alias && mix.PlayingMusic() ? "playing" : "stopped");
        return MCI_OK;
    }
    return MCI_ERR_UNRECOGNISED_COMMAND;
}

const char *MciGetErrorText(unsigned error)
{
    switch (error)
    {
        case MCI_OK:
            return "The command succeeded.";
        case MCI_ERR_UNRECOGNISED_COMMAND:
            return "The command was not recognised.";
        case MCI_ERR_NO_DEVICE:
            return "No MIDI output device is available.";
        case MCI_ERR_FILE:
            return "The file is missing or is not a MIDI file.";
        case MCI_ERR_ALIAS_UNKNOWN:
            return "No device is open under that alias.";
        case MCI_ERR_ALIAS_IN_USE:
            return "The alias is already in use.";
        case MCI_ERR_BAD_VALUE:
            return "A value of the command cannot be used.";
    }
    return "Unknown error.";
}

const char *MciGetSoundFontPath()
{
    return sound_font_path;
}
