#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;
class Score;
class Stats;
struct _Dimension;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;

    // --- Scores and statistics screens (ScoresCC, StatsCC) ---
    // The game's local score tables and world lists.
    virtual Score *GetScoresTables() = 0;
    // The loaded player's statistics of games.
    virtual Stats *GetPlayerStats() = 0;
    // The game's state byte: 1 choosing a player, 2 main menu, 3 playing, 4 and 5 the deck screens.
    virtual int GetGameState() = 0;
    // The display name of the current game.
    virtual const char *GetCurrentGameDisplayName() = 0;
    // True when the current game has a saved game that could be continued.
    virtual bool HasSavedGame() = 0;
    // True when the internet may be used now: always in a window, in full screen once the internet-access test passed (ask lets it ask the player).
    virtual bool IsInternetUseAllowed(char ask) = 0;
    // Saves the player's profile and the settings, not the game in play.
    virtual void SaveStateWithoutGame() = 0;
    // Ends the game in progress as the main menu's end of the current game does.
    virtual void EndCurrentGame() = 0;
    // Deals a new game as the in-game menu's New does.
    virtual void DealNewGame() = 0;
    // Leaves an interrupting screen the way the help screen's Done does.
    virtual void LeaveScreen() = 0;
    // The game clock's text for a time in tenths of a second, with or without the tenths.
    virtual const char *FormatGameTime(unsigned tenths, char with_tenths) = 0;
    // Draws the icon of a platform letter into an area of the 640 x 480 screen.
    virtual void DrawPlatformIcon(char platform, const _Dimension *area, float alpha) = 0;
};
