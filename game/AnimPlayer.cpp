// The player of recorded games (see AnimPlayer.h).

#include "game/AnimPlayer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/RecordedGamePlay.h"
#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "screens/main/KivScreens.h"
#include "screens/main/Main.h"

namespace
{
// Plays a recorded game back through the rules engine. A file is parsed into a header and a list
// of timed states; the recorded game is dealt with the header's seed, and each frame's tick runs
// the next state once its delay is over. Loading must come first, and the deal must precede Play,
// which checks game and seed against the engine. A video playback also replaces some of the user's
// options, and EndVideoPlayback puts them back. The caption runs on its own clock beside the
// states, and the drawing methods read what the ticks leave behind.
std::string anim_player_data_folder = "Data";

// The game application as the player needs it.
class GamePlaybackHost : public AnimPlayerHost
{
public:
    explicit GamePlaybackHost(Game *game) : m_game(game) {}
    GenServices *GetPlaybackServices() override { return m_game->GetServices(); }
    // Looks the controller up on each call and gives null when there are no screens, so callers
    // must test the result.
    MainCC *Main()
    {
        KivScreens *screens = m_game->GetScreens();
        return screens ? static_cast<MainCC *>(screens->GetController(KIV_SCREEN_MAIN)) : nullptr;
    }
    void StartPlaybackGame(int position, unsigned seed, char fromMenu) override
    {
        MainCC *main = Main();
        if (!main)
        {
            DebugError(ENG_FUNC, "No main menu");
            return;
        }
        // Starting from the menu passes through StartGame, while a deal inside a running playback
        // goes straight to DoStartGame. The two take position and seed in a different order.
        if (fromMenu)
            main->StartGame(false, seed, false, position);
        else
            main->DoStartGame(position, false, seed);
    }
    int GetCurGameFromOptions() override
    {
        MainCC *main = Main();
        return main ? main->GetCurGameFromOptions() : 0;
    }
    void SetMainMenuStateAfterPlayback() override
    {
        m_game->SetGameState(GAME_STATE_MAIN_MENU);
        m_game->SetupClearColour(1);
    }
    char IsScreenShownForPlayback() override
    {
        MWin *mwin = m_game->GetMWin();
        return mwin && mwin->IsOn() && mwin->GetCurrentScreen() != 0;
    }

private:
    Game *m_game;
};

// The caption's base time at a speed.
double CaptionBaseTime(int speed)
{
    // TickPlayback multiplies this by 5 to get the seconds a caption stays up: 5 at speeds 1 and
    // 2, 4.25 at speed 3 and 3.75 at speed 4.
    return speed >= 4 ? 0.75 : speed == 3 ? 0.85 : 1.0;
}
} // namespace

void AnimPlayer::SetDataFolder(const char *folder)
{
    // One string serves all players, and a null or empty folder brings back the default.
    anim_player_data_folder = folder && folder[0] ? folder : "Data";
}

AnimPlayer::AnimPlayer(Game *game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
    m_game = game;
    m_host = new (std::nothrow) GamePlaybackHost(game);
    // This constructor makes its own host, so the destructor must delete it. The constructor that
    // is handed a host leaves the flag false, and that host stays the caller's to free.
    m_own_host = true;
    m_gen = game ? game->GetGenClass() : nullptr;
    DebugExitIfFalse(m_gen != nullptr, ENG_FUNC, "No gen_p.");
    DebugExitIfFalse(game->GetCards() != nullptr, ENG_FUNC, "No cards_p.");
}

AnimPlayer::AnimPlayer(AnimPlayerHost *host, GenClass *gen) : m_host(host), m_gen(gen)
{
    DebugExitIfFalse(host != nullptr, ENG_FUNC, "No game_p.");
    DebugExitIfFalse(gen != nullptr, ENG_FUNC, "No gen_p.");
}

AnimPlayer::~AnimPlayer()
{
    FreeRecording();
    if (m_own_host)
        delete m_host;
}

GenServices *AnimPlayer::Services()
{
    return m_host ? m_host->GetPlaybackServices() : nullptr;
}

// --- Files ---

namespace
{
bool ReadWholeFile(const char *path, std::vector<EngUInt8> *out, std::string *error)
{
    EngFile file;
    if (!file.OpenForReading(path, 0, 1))
    {
        *error = "Could not open file";
        return false;
    }
    const unsigned size = file.GetSize();
    // A file shorter than the header cannot be parsed, and the upper limit below is tested before
    // the buffer is sized, so an oversized file costs no memory.
    if (size < REC_HEADER_SIZE)
    {
        *error = "Could not read data.";
        return false;
    }
    if (size > REC_MAX_FILE_SIZE)
    {
        *error = "File too large";
        return false;
    }
    out->resize(size);
    if (!file.Read(out->data(), size, 1))
    {
        *error = "Could not read data.";
        return false;
    }
    return true;
}
} // namespace

bool AnimPlayer::IsFileOk(const char *path, char codeOut[5])
{
    // Emptied first, so that a caller sees an empty code when the file cannot even be read.
    if (codeOut)
        codeOut[0] = 0;
    std::vector<EngUInt8> bytes;
    std::string error;
    if (!path || !ReadWholeFile(path, &bytes, &error))
    {
        DebugError(ENG_FUNC, "%s <%s>", error.c_str(), path ? path : "");
        return false;
    }
    // With null for header and states the parser just checks the data and fills the code, so the
    // recording held by this player stays as it is.
    if (!RecParse(bytes.data(), bytes.size(), nullptr, nullptr, codeOut, &error))
    {
        DebugError(ENG_FUNC, "%s <%s>", error.c_str(), path);
        return false;
    }
    return true;
}

bool AnimPlayer::Load(const char *path)
{
    std::vector<EngUInt8> bytes;
    std::string error;
    // The old recording goes before the new file is read, so after a failed load the player holds
    // nothing and is idle.
    FreeRecording();
    if (!path || !ReadWholeFile(path, &bytes, &error))
    {
        DebugError(ENG_FUNC, "%s <%s>", error.c_str(), path ? path : "");
        return false;
    }
    return LoadFromMemory(bytes);
}

bool AnimPlayer::LoadFromMemory(const std::vector<EngUInt8> &bytes)
{
    FreeRecording();
    std::string error;
    // Parsing goes into locals, and the members are set after it succeeds. A bad image therefore
    // leaves no half-filled recording behind, and m_loaded turns true last.
    _AnimPlayerRecording header;
    std::vector<_AnimPlayerAnim> states;
    if (!RecParse(bytes.data(), bytes.size(), &header, &states, nullptr, &error))
    {
        DebugError(ENG_FUNC, "%s", error.c_str());
        return false;
    }
    m_header = header;
    m_states = std::move(states);
    m_header.GameCode(m_code);
    m_loaded = true;
    return true;
}

void AnimPlayer::FreeRecording()
{
    // Also resets the play state, so loading over a running playback stops it. m_header keeps its
    // old values, which is why users of it test m_loaded or have just loaded.
    m_loaded = false;
    m_states.clear();
    m_states.shrink_to_fit();
    m_code[0] = 0;
    m_state = 0;
}

const char *AnimPlayer::GetRecordingsFolder(int dirType, char userFolder)
{
    // The static string keeps the returned pointer alive after the call, but the next call
    // overwrites it, so copy the text if it is needed longer. The user flag, or a type other than
    // tutorials and samples, selects the documents folder.
    static std::string folder;
    if (dirType == ANIMPLAYER_DIR_TUTORIALS && !userFolder)
        folder = anim_player_data_folder + "/recordings/tutorials";
    else if (dirType == ANIMPLAYER_DIR_SAMPLES && !userFolder)
        folder = anim_player_data_folder + "/recordings/samples";
    else
    {
        const char *docs = PrefFolderGetMyDocsSubSubFolder("Corvella", "Recordings", 1);
        folder = docs ? docs : "";
    }
    return folder.c_str();
}

const char *AnimPlayer::GetFilenameWithPath(const char *name, int dirType, char userFolder, char addExtension)
{
    if (!name || !name[0])
    {
        DebugError(ENG_FUNC, "No filename");
        return nullptr;
    }
    // A recording's name is a plain file name: no folder parts may come from it.
    if (strchr(name, '/') || strchr(name, '\\') || strstr(name, ".."))
    {
        DebugError(ENG_FUNC, "Bad filename <%s>", name);
        return nullptr;
    }
    if (m_gen)
        m_gen->GamesGetFullListGameNumFromFilenameCaseInsensitive(name);
    const char *folder = GetRecordingsFolder(dirType, userFolder);
    // The limit leaves room in the 640 bytes of m_path for the four characters of the extension.
    // With it, folder, slash and name may take 635 characters; adding 4 and the closing zero gives
    // exactly 640.
    const size_t limit = addExtension ? 636 : 640;
    if (strlen(folder) + strlen(name) + 1 >= limit)
    {
        DebugError(ENG_FUNC, "Filename+path too long");
        return nullptr;
    }
    snprintf(m_path, sizeof(m_path), "%s/%s%s", folder, name, addExtension ? ".rec" : "");
    return m_path;
}

// --- Video playback ---

bool AnimPlayer::PlaybackVideoFromFile(const _VideoFileInfo *info, _AnimPlayerFromWhere from, AnimPlayerStartCB cb,
                                       void *data)
{
    if (m_video_setup)
        DebugNote("AnimPlayer: Already setup");
    if (!info || !m_host || !m_host->IsScreenShownForPlayback())
    {
        DebugError(ENG_FUNC, "Unexpected call");
        return false;
    }
    // Copied with a forced closing zero, since the field in the entry may be filled to its last
    // byte.
    char name[sizeof(info->filename)];
    memcpy(name, info->filename, sizeof(name));
    name[sizeof(name) - 1] = 0;
    const char *path = GetFilenameWithPath(name, info->dirType, 0, 1);
    if (!path || !Load(path))
    {
        DebugError(ENG_FUNC, "Load failed.");
        return false;
    }
    char entry_code[5];
    memcpy(entry_code, info->gameCode, 5);
    entry_code[4] = 0;
    // A mismatch is just noted. The code from the recording itself decides which game is started.
    if (strcmp(entry_code, m_code) != 0)
        DebugNote("AnimPlayer: Game codes not ok ( %s != %s )", m_code, entry_code);
    m_file_path = path;
    m_file_dir_type = info->dirType;

    GenServices *services = Services();
    // The position is looked up in the list set up here, so the switch must come before the
    // lookup. Both the failure path below and EndVideoPlayback go back with
    // GamesSetupCurrentGames.
    m_gen->GamesSetupAllGames();
    const int position = m_gen->GamesGetGameNumFromNameCode(m_code, 1);
    if (position < 0)
    {
        DebugError(ENG_FUNC, "Unknown game <%s>", m_code);
        m_gen->GamesSetupCurrentGames();
        FreeRecording();
        return false;
    }
    // Must come before the options are fetched, because they are asked for by current game.
    m_gen->SetCurrentGame(position);

    _UserSingleGameOptions *game_options =
        services && services->GetUserClass() ? services->GetUserClass()->GetGameOptionsForCurrentGame() : nullptr;
    // 255 means that nothing was saved, and EndVideoPlayback then leaves the autoplay level alone.
    // A negative level in the header means that the recording sets none, so the user's own stays
    // in force.
    m_saved_autoplay = game_options ? game_options->autoplayLevel : 255;
    if (game_options && m_header.Autoplay() >= 0)
        game_options->autoplayLevel = (EngUInt8)m_header.Autoplay();

    if (_UserOptions *options = services ? services->GetUserOptions() : nullptr)
    {
        // These three slots are read back in the same order by EndVideoPlayback. Anyone adding an
        // option that a recording overrides must extend both places and the array.
        m_saved_options[0] = options->deckOptions[8];
        m_saved_options[1] = options->cardRotationLevel;
        m_saved_options[2] = options->cardOffsetLevel;
        options->deckOptions[8] = m_header.FourColours();
        options->cardRotationLevel = m_header.Align1();
        options->cardOffsetLevel = m_header.Align2();
    }
    // The deal has to happen before Play, which refuses to start unless the engine's current game
    // and deal seed already match the recording.
    m_host->StartPlaybackGame(position, m_header.Seed(), 1);
    if (cb)
        cb(data);
    Play(m_header.Seed(), 0, 1);
    // Set before ChangeSpeed, because SetSpeed applies the card speed only while this flag is on.
    // A step of 0 keeps the chosen speed and just applies it.
    m_video_setup = 1;
    m_from = from;
    ChangeSpeed(0);
    DebugNote("Playback started [%s] (%d states)", name, (int)m_states.size());
    return true;
}

bool AnimPlayer::WatchVideo(const _VideoFileInfo *info, VideoPlaybackStartCB startCB, void *data)
{
    StopPlayback();
    return PlaybackVideoFromFile(info, ANIMPLAYER_FROM_VIDEOS_SCREEN, startCB, data);
}

// Gives back what PlaybackVideoFromFile changed: options, card speed, game list and current game.
// It neither stops the ticking nor frees the recording; StopPlayback does that. A second call
// finds the setup flag cleared and returns.
void AnimPlayer::EndVideoPlayback()
{
    if (!m_video_setup)
    {
        DebugNote("AnimPlayer: Not setup for playback");
        return;
    }
    if (m_from < 1 || m_from > 4)
        DebugNote("AnimPlayer: Unknown from where %d", (int)m_from);
    if (m_host)
        m_host->SetMainMenuStateAfterPlayback();
    m_title_button = m_view_button = nullptr;
    m_inset_x = m_inset_y = 0;
    m_viewport = {0, 0, 640, 480};
    GenServices *services = Services();
    // Restored while the recorded game is still current, since the level belongs to that game's
    // options. After the list and current game change further down, the same call would ask for
    // another game's options.
    if (m_saved_autoplay != 255)
    {
        _UserSingleGameOptions *game_options =
            services && services->GetUserClass() ? services->GetUserClass()->GetGameOptionsForCurrentGame() : nullptr;
        if (game_options)
            game_options->autoplayLevel = (EngUInt8)m_saved_autoplay;
    }
    _UserOptions *options = services ? services->GetUserOptions() : nullptr;
    if (options)
    {
        options->deckOptions[8] = m_saved_options[0];
        options->cardRotationLevel = m_saved_options[1];
        options->cardOffsetLevel = m_saved_options[2];
    }
    if (services && services->GetUserClass())
        services->GetUserClass()->UpdateCardSpeed();
    // ApplyCardSpeed gave the cards the address of a member of this player; here they get the
    // address of the user's own speed again.
    if (options && services->GetCards())
        services->GetCards()->SetAnimSpeedPointer(&options->cardSpeed);
    m_file_path.clear();
    m_file_dir_type = -1;
    m_gen->GamesSetupCurrentGames();
    if (m_host)
        m_gen->SetCurrentGame(m_host->GetCurGameFromOptions());
    m_video_setup = 0;
    m_from = ANIMPLAYER_FROM_NOT_SET;
}

// Answers with a source only while a state is set and a video is set up. The complain flag
// silences just the first note, not the later ones.
_AnimPlayerFromWhere AnimPlayer::PlayingBackFromWhere(char complain)
{
    if (!m_state)
    {
        if (complain)
            DebugNote("AnimPlayer: Not playing");
        return ANIMPLAYER_FROM_NOT_SET;
    }
    if (!m_video_setup)
    {
        DebugNote("AnimPlayer: Not setup for playback");
        return ANIMPLAYER_FROM_NOT_SET;
    }
    if (m_from == ANIMPLAYER_FROM_NOT_SET)
        DebugNote("AnimPlayer: From where not set");
    return m_from;
}

// --- Playing ---

bool AnimPlayer::Play(unsigned seed, char freeFirst, char tutorial)
{
    if (freeFirst)
        FreeRecording();
    if (!m_loaded)
    {
        DebugError(ENG_FUNC, "Nothing recorded.");
        return false;
    }
    if (m_state == 1)
    {
        DebugError(ENG_FUNC, "Already playing.");
        return false;
    }
    // Recorded input makes sense only on the game it was made in, so a different current game is
    // refused.
    if (!m_gen->IsCurrentGameCode(m_code))
    {
        const int num = m_gen->currentGameNum;
        const char *current = m_gen->GamesGetGameNameCode(num);
        DebugError(ENG_FUNC, "Not correct m_game_p-> [%s not %s]", current ? current : "", m_code);
        return false;
    }
    const unsigned deal = (unsigned)m_gen->gen.vars.dealSeed;
    // Three seeds must agree: the one asked for, the recorded one and the one the engine dealt
    // with. Any difference would mean other cards under the recorded pointer positions.
    if (seed != m_header.Seed() || seed != deal)
    {
        DebugError(ENG_FUNC, "Not correct seed. [%lu, %lu, %lu]", (unsigned long)seed,
                   (unsigned long)m_header.Seed(), (unsigned long)deal);
        return false;
    }
    m_state = 1;
    m_paused = 0;
    m_start_time = m_last_state_time = eng_main_current_time;
    m_tutorial = tutorial;
    // Minus one makes state 0 the next to run, and its delay counts from the start time set above.
    m_last_index = -1;
    m_caption[0] = 0;
    m_replayed_time = 0;
    m_restart_time = 0;
    m_caption_hide_time = 0;
    m_caption_opacity = 0;
    if (eng_current_device)
        m_box.Load();
    // An animation still running would make DoTick hold back the first deal or button state, so a
    // tutorial ends it here.
    if (tutorial)
        if (GenServices *services = Services())
            if (GenAnim *anim = services->GetAnim())
                anim->EndAnimation(0);
    return true;
}

bool AnimPlayer::Stop()
{
    if (!m_state)
    {
        DebugNote("AnimPlayer: Not playing");
        return false;
    }
    m_state = 0;
    return true;
}

void AnimPlayer::StopPlayback()
{
    // Unlike Stop, which keeps the recording for another Play, this frees it together with the
    // caption box. The user's options are left for EndVideoPlayback.
    m_state = 0;
    m_box.Free();
    FreeRecording();
}

void AnimPlayer::RestartPlayback()
{
    if (!m_loaded)
        return;
    m_restarting = 1;
    // Cleared because DoTick takes a finished game as the end of the recording and would not run
    // the states again.
    m_gen->gen.gameOver = 0;
    // Play refuses while the state is 1, so a running playback is stopped first. The recording is
    // kept, as Play is called without freeing it.
    if (m_state)
        Stop();
    Play(m_header.Seed(), 0, 1);
    DebugNote("Playback restarted [%s]", m_code);
    TickPlayback(1);
    ChangeSpeed(0);
    m_restarting = 0;
}

bool AnimPlayer::TogglePause()
{
    if (!m_state)
        return false;
    // The time of the last state is not moved, so a pause counts towards the next delay: with a
    // wait of 2 seconds, resuming after 5 runs the next state at once.
    m_paused = !m_paused;
    DebugNote("Playback %s", m_paused ? "paused" : "resumed");
    return true;
}

int AnimPlayer::SetSpeed(int speed)
{
    // A negative value selects the default speed 2, 0 becomes 1 and anything above 4 becomes 4.
    if (speed < 0)
        speed = 2;
    else if (speed == 0)
        speed = 1;
    else if (speed > 4)
        speed = 4;
    if (speed != m_speed)
        DebugNote("Playback speed %d", speed);
    m_speed = speed;
    if (m_video_setup)
        ApplyCardSpeed();
    return m_speed;
}

int AnimPlayer::ChangeSpeed(signed char step)
{
    int speed = m_speed + step;
    // Clamped here because SetSpeed reads a negative value as the default. From speed 1, a step of
    // -2 gives -1, which would otherwise raise the speed to 2.
    if (speed < 1)
        speed = 1;
    return SetSpeed(speed);
}

void AnimPlayer::ApplyCardSpeed()
{
    GenServices *services = Services();
    if (!services)
        return;
    if (services->GetUserClass())
        services->GetUserClass()->UpdateCardSpeed();
    _UserOptions *options = services->GetUserOptions();
    if (!options)
        return;
    // Computed afresh from the user's speed, so repeated calls do not add up. A card speed of 12
    // gives 18 at speed 4 and stays 12 at the slower ones.
    m_card_speed = options->cardSpeed * (m_speed >= 4 ? 1.5f : 1.0f);
    if (services->GetCards())
        services->GetCards()->SetAnimSpeedPointer(&m_card_speed);
}

const char *AnimPlayer::GetGameCodeOfCurrentRecording()
{
    if (!m_loaded)
    {
        DebugError(ENG_FUNC, "No recording");
        return "";
    }
    return m_code;
}

unsigned AnimPlayer::GetSeedOfCurrentRecording()
{
    if (!m_loaded)
    {
        DebugError(ENG_FUNC, "No recording");
        return 0;
    }
    return m_header.Seed();
}

int AnimPlayer::WaitHundredths(int delay, int stateIndex, int speed)
{
    // After state 10 long pauses are shortened: the part above 60 counts a third, and delays are
    // cut off at 300. A delay of 300 or 500 at state 11 becomes 60 + 240 / 3 = 140, which is then
    // 93 at speed 2, 46 at speed 3 and 0 at speed 4.
    if (delay > 60 && stateIndex > 10)
        delay = 60 + ((delay < 300 ? delay : 300) - 60) / 3;
    if (speed <= 1)
        return delay;
    if (speed == 2)
        return 2 * delay / 3;
    if (speed == 3)
        return delay / 3;
    return 0;
}

int AnimPlayer::TickPlayback(char timed)
{
    if (!m_loaded)
        return 0;
    const double now = eng_main_current_time;
    const float frame = eng_main_frame_period;
    // The caption is handled before the pause test, so it fades in and out even while the playback
    // is paused or finished.
    if (m_caption[0])
    {
        // Zero means that the clock has not started. It starts at the first tick that sees the
        // caption, not when the text was set.
        if (m_caption_hide_time == 0)
            m_caption_hide_time = now + 5 * CaptionBaseTime(m_speed);
        // Opacity changes by 2 per second, so a full fade takes half a second in either direction.
        if (now < m_caption_hide_time)
            m_caption_opacity = fminf(1.0f, m_caption_opacity + 2 * frame);
        else
        {
            m_caption_opacity -= 2 * frame;
            if (m_caption_opacity <= 0)
            {
                m_caption_opacity = 0;
                m_caption[0] = 0;
                // Once playing has ended, the box has no further use after the last caption.
                // During play it stays loaded, because RenderPointer draws the marker from it.
                if (m_state != 1)
                    m_box.Free();
            }
        }
    }
    if (m_state == 1)
    {
        if (m_paused)
            return 0;
        int result = DoTick(timed);
        // At speed 4 a second state may run in the same frame, unless the first call has just
        // finished the playback.
        if (result == 1 && m_speed >= 4 && m_state == 1)
            result = DoTick(timed);
        return result;
    }
    if (!m_auto_restart || m_state != 2)
        return 0;
    // Reached only when finished with looping on. The result is 1 both while waiting out the 3
    // seconds and on the restart itself.
    if (now >= m_restart_time)
        RestartPlayback();
    return 1;
}

int AnimPlayer::DoTick(char timed)
{
    const double now = eng_main_current_time;
    GenServices *services = Services();
    GenAnim *anim = services ? services->GetAnim() : nullptr;
    const bool moving = anim && anim->IsOn();
    const int n = m_last_index + 1;
    if (n < (int)m_states.size() && !m_gen->IsGameOver())
    {
        const _AnimPlayerAnim &state = m_states[(size_t)n];
        // Deals, buttons and extra states wait until the cards have come to rest, as they act on
        // the table. Idle, move and text states may run during an animation.
        if (moving && state.type != REC_TYPE_IDLE && state.type != REC_TYPE_MOVE && state.type != REC_TYPE_TEXT)
            return 1;
        const int wait = WaitHundredths(state.delay, n, m_speed);
        // Measured from when the previous state actually ran, so a slow frame delays the rest
        // instead of making several states catch up. An untimed tick skips this wait, but not the
        // one for moving cards.
        const int elapsed = (int)((now - m_last_state_time) * 100);
        if (timed && elapsed < wait)
            return 1;
        RunState(n);
        m_last_index = n;
        // Adds the recorded delay, not the shortened wait, so this tells the position in the
        // recording's own time whatever the speed.
        m_replayed_time += state.delay / 100.0;
        m_last_state_time = now;
        return 1;
    }
    // Past the last state, or once the game is over, the finish still waits for the last cards to
    // land.
    if (moving)
        return 1;
    if (m_gen->IsGameOver())
        DebugNote("AnimPlayer::DoTick: Game is over");
    // A caption still showing keeps the box; TickPlayback frees it when the fade-out ends.
    if (!m_caption[0])
        m_box.Free();
    m_state = 2;
    m_restart_time = now + 3;
    // The engine's win is not declared while a recording plays back; it says whether it was reached.
    DebugNote("Playback finished [%s] at state %d of %d%s", m_code, m_last_index + 1, (int)m_states.size(),
              m_gen->playbackWon ? ", the game won" : "");
    return 2;
}

bool AnimPlayer::RunState(int n)
{
    const _AnimPlayerAnim &state = m_states[(size_t)n];
    const int count = (int)m_states.size();
    char why[128];
    switch (state.type)
    {
        case REC_TYPE_START:
        {
            const int position = m_gen->GamesGetGameNumFromNameCode(m_code, 1);
            if (position < 0)
                return false;
            // Deals alone, without the menu's game start, and with the recorded seed. This is how
            // a restarted recording gets its cards back to the beginning.
            m_host->StartPlaybackGame(position, m_header.Seed(), 0);
            ShowTutorialTitle();
            return true;
        }
        case REC_TYPE_IDLE:
        case REC_TYPE_EXTRA:
            return true;
        case REC_TYPE_MOVE:
        {
            const _AnimPlayerMousePos pos = _AnimPlayerMousePos::Read(state.payload.data());
            // The pointer must be placed first, since the selection is then moved to wherever the
            // engine's pointer is.
            if (!RecSetPointer(m_gen, pos, 0, why, sizeof(why)))
                return false;
            m_gen->pointerTableZ = 0;
            m_gen->MoveSelectionToPointer(0);
            return true;
        }
        case REC_TYPE_BUTTON:
        {
            const _AnimPlayerMouseButton b = _AnimPlayerMouseButton::Read(state.payload.data());
            char old_reserve = 0;
            if (!RecApplyButton(m_gen, b, why, sizeof(why), &old_reserve))
            {
                // The percentage shows how far into the recording the refused button lies: state
                // index 49 of 200 gives 50 * 100 / 200 = 25.
                DebugError(ENG_FUNC, "%s, %d, %d%%)", why, n, (n + 1) * 100 / (count ? count : 1));
                return false;
            }
            if (old_reserve)
                DebugNote("AnimPlayer: Got old reserve value: %d  (%s)", b.pos.place, m_code);
            return true;
        }
        case REC_TYPE_TEXT:
            PlaybackText((const char *)state.payload.data());
            return true;
        default:
            DebugNote("AnimPlayer: Unknown type %d", state.type);
            return false;
    }
}

void AnimPlayer::PlaybackText(const char *token)
{
    if (!token || !token[0])
    {
        DebugNote("AnimPlayer: No text");
        m_caption[0] = 0;
        return;
    }
    if (m_silent)
        return;
    const char *text = EngLanguagesGetString(token, 0);
    // A token without a translation is shown as it stands, and text longer than the buffer is cut
    // off at 127 characters.
    snprintf(m_caption, sizeof(m_caption), "%s", text && text[0] ? text : token);
    // Resetting both values gives a new caption its own fade-in and full display time, even when
    // it replaces one still on screen.
    m_caption_hide_time = 0;
    m_caption_opacity = 0;
    DebugNote("Rec> [%s]", token);
}

void AnimPlayer::ShowTutorialTitle()
{
    // Called both when the buttons are set and when a start state deals, so the title appears
    // whichever comes first. Without a button or a recording there is nothing to do.
    if (!m_title_button || !m_loaded)
        return;
    const char *name = m_gen->GetGameDisplayName(m_gen->currentGameNum, 0);
    if (!name)
        name = "";
    if (m_file_dir_type == ANIMPLAYER_DIR_TUTORIALS)
    {
        char text[256];
        if (EngLanguagesSetStringFromTokenWith1Arg("Tutorials_TutorialForGame", name, text, sizeof(text)))
        {
            m_title_button->SetText(text);
            return;
        }
    }
    m_title_button->SetText(name);
}

// --- Viewport and drawing ---

void AnimPlayer::SetViewportFromButton(MWinButton *title, MWinButton *view, float ix, float iy)
{
    m_title_button = title;
    m_view_button = view;
    m_inset_x = ix;
    m_inset_y = iy;
    UpdateViewportFromButton();
    ShowTutorialTitle();
}

void AnimPlayer::UpdateViewportFromButton()
{
    if (!m_view_button)
        return;
    _Dimension area{};
    // If the button has no screen area to give, the previous viewport stays in force.
    if (!m_view_button->GetScreenArea(&area))
        return;
    // The inset is taken once from the position and twice from the size, leaving an equal margin
    // on both sides, and fractions are cut off. With x 100.7, width 300 and inset 4, the result is
    // x 104 and width 292.
    m_viewport.x = (float)(int)(area.x + m_inset_x);
    m_viewport.y = (float)(int)(area.y + m_inset_y);
    m_viewport.width = (float)(int)(area.width - 2 * m_inset_x);
    m_viewport.height = (float)(int)(area.height - 2 * m_inset_y);
}

void AnimPlayer::ApplyViewport()
{
    if (!eng_current_device)
        return;
    // The toolkit's screen is drawn over the playback each frame: the whole window and its depth
    // are cleared first, then the playback area becomes the viewport.
    eng_current_device->SetViewportFullScreen();
    eng_current_device->ClearScreenAndZBuffer();
    eng_current_device->TurnOffZBuffer();
    eng_current_device->SetViewportToDimensionRatioed(&m_viewport);
}

void AnimPlayer::RestoreFullScreenViewport()
{
    if (eng_current_device)
        eng_current_device->SetViewportFullScreen();
}

void AnimPlayer::RenderCaption()
{
    if (!m_loaded || !m_caption[0] || !eng_current_device)
        return;
    EngDevice *device = eng_current_device;
    const bool prepared = device->PrepareFor2DIfNeededVariant(true);
    device->EnableBlendingType(0);
    m_box.Draw(100, 360, 440, 30, m_caption_opacity);
    GenServices *services = Services();
    EngFont *font = services ? services->GetFont() : nullptr;
    if (font && font->IsCreated())
    {
        _Vector2d old_scale;
        _ColourRGBA old_colour;
        font->GetScale(&old_scale);
        font->GetColour(&old_colour);
        EngFontPrepareForDrawingWithScreenOrientation(1);
        font->SetScale(1, 1);
        const float width = font->GetStringWidth(m_caption);
        // Squeezes a long line sideways to fit the 440 wide box: a width of 860 gets the scale
        // 0.5. The height is unchanged.
        if (width > 430)
            font->SetScale(430 / width, 1);
        font->SetColour(1, 1, 1, 0.8f * m_caption_opacity);
        font->DrawString(320, 375, 1, 1, m_caption, 0);
        EngFontRestoreAfterDrawing();
        // The font is shared through the services, so its earlier scale and colour are put back
        // for whoever draws next.
        font->SetScaleFromVector(&old_scale);
        font->SetColourFromRGBA(&old_colour);
    }
    device->DisableBlending();
    if (prepared)
        device->RestoreAfter2D();
}

void AnimPlayer::RenderPointer()
{
    // The marker shows only during play, not after the finish, and only if the recording's header
    // asks for it.
    if (m_state != 1 || !m_loaded || !m_header.ShowsMarker() || !m_box.IsLoaded() || !eng_current_device)
        return;
    EngDevice *device = eng_current_device;
    device->EnableBlendingType(0);
    const bool lighting = device->TurnOffLightingIfOn();
    const _Vector3d position = {m_gen->pointerTableX, m_gen->pointerTableY, m_gen->pointerTableZ};
    const _Vector3d rotation = {0, 0, 1.88496f};
    device->SetWorldMatrixToPositionAndRotation(&position, &rotation);
    m_box.DrawMarker();
    if (lighting)
        device->TurnOnLighting();
    device->DisableBlending();
    // Reset so that the marker's position and rotation do not carry over to what is drawn next.
    device->SetWorldMatrixToIdentity();
}
