#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;
struct _ResolutionSettings;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;

    // --- The game object: settings, the menu background and the clear colour (screen registry,
    // settings modules) ---
    // The display and start-up settings record.
    virtual _ResolutionSettings *GetResolutionSettings() = 0;
    // The main menu's background picture (and the frame rate that goes with it), created when
    // missing and released.
    virtual char CreateMenuGraphics() = 0;
    virtual void DestroyMenuGraphics() = 0;
    // The colour the frame is cleared with: the board's while playing with flag 0, else black.
    virtual void SetupClearColour(char flag) = 0;
};
