#pragma once
// PlayersHost: what the player screens, the scores and statistics screens and every screen above
// them ask of the game: the toolkit and the player's records, the game state, leaving a screen,
// loading a player and the splash picture behind the player screens. The game hands it to the
// toolkit (mwin/MWinGame.h); tests fake it with tests/support/FakeHosts.h.

class UserClass;
class MWin;
struct _UserOptions;
struct _UserInfo;
struct _UserSingleGameOptions;
class Score;
class Stats;
struct _Dimension;

class PlayersHost
{
public:
    // --- The components every screen reaches ---
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;
    // The game's local score tables and world lists.
    virtual Score *GetScoresTables() = 0;
    // The loaded player's statistics of games.
    virtual Stats *GetPlayerStats() = 0;

    // --- Game state and screens ---
    // The game state byte: 1 choosing a player, 2 main menu, 3 playing, 4 and 5 the deck screens.
    virtual int GetGameState() = 0;
    // Leaves an interrupting screen (help, scores) back to the table or the main menu.
    virtual void LeaveScreen() = 0;

    // --- Settings ---
    // The last player's name in the display settings record ("" for none).
    virtual const char *GetLastPlayerName() = 0;
    // Puts the language name into the display settings record and sets its language-changed byte.
    virtual void SetSettingsLanguage(const char *languageName) = 0;
    // The settings module's file of a picture item (0 title texture, 9 title picture); null before
    // its set-up.
    virtual const char *GetModulesItemFilename(int item) = 0;
    // A byte of the settings module's set-up record (81, 82 splash on, 101 language flag); 0 before
    // the set-up.
    virtual int GetModulesSetupByte(int offset) = 0;
    // True when the internet may be used now (ask lets it ask the player).
    virtual bool IsInternetUseAllowed(char ask) = 0;

    // --- The player ---
    // The current player's options record; null without a player.
    virtual _UserOptions *GetUserOptions() = 0;
    // The current player's record (name, options); null without a player.
    virtual _UserInfo *GetUserInfo() = 0;
    // The current player's options of the rules engine's current game; null without a player.
    virtual _UserSingleGameOptions *GetGameOptionsForCurrentGame() = 0;
    // Makes the loaded or created player current and goes on to the menu; unloadSoundsOnly: only
    // unloads sounds.
    virtual void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) = 0;
    // Saves the player's profile and the settings, not the game in play.
    virtual void SaveStateWithoutGame() = 0;

    // --- The current game, as the scores and statistics screens see it ---
    // The display name of the current game.
    virtual const char *GetCurrentGameDisplayName() = 0;
    // True when the current game has a saved game that could be continued.
    virtual bool HasSavedGame() = 0;
    // Ends the game in progress as the main menu's end of the current game does.
    virtual void EndCurrentGame() = 0;
    // Deals a new game at once (the in-game menu's new game).
    virtual void MenuNewGame() = 0;
    // The current score set to the start value of a new game.
    virtual void ResetCurrentScore() = 0;
    // The game clock's text for a time in tenths of a second, with or without the tenths.
    virtual const char *FormatGameTime(unsigned tenths, char with_tenths) = 0;
    // Draws the icon of a platform letter into an area of the 640 x 480 screen.
    virtual void DrawPlatformIcon(char platform, const _Dimension *area, float alpha) = 0;

    // --- The splash picture behind the player screens ---
    // Whether the splash picture runs.
    virtual bool IsSplashOn() = 0;
    // Starts the player screens' splash picture over the area keeping 4:3; false if it cannot.
    virtual bool StartPlayerSplash(float x, float y, float w, float h) = 0;
    virtual void SetSplashFullyShown() = 0;
    // Once per frame while the start screen is current; drawn after its windows.
    virtual void TickSplash() = 0;
    virtual void RenderSplash() = 0;
    virtual void CreateSplashGraphics() = 0;

protected:
    ~PlayersHost() = default;
};
