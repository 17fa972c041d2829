#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;

    // --- Player screens (start, load player, new player, country) ---
    // The last player's name in the display settings record ("" for none).
    virtual const char *GetLastPlayerName() = 0;
    // Makes the loaded or created player current and goes on to the menu; unloadSoundsOnly: only unloads
    // sounds.
    virtual void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) = 0;
    // Puts the language name into the display settings record and sets its language-changed byte.
    virtual void SetSettingsLanguage(const char *languageName) = 0;
    // The settings module's file of a picture item (0 title texture, 9 title picture); null before its
    // set-up.
    virtual const char *GetModulesItemFilename(int item) = 0;
    // A byte of the settings module's set-up record (81, 82 splash on, 101 language flag); 0 before the
    // set-up.
    virtual int GetModulesSetupByte(int offset) = 0;
    // Whether the splash picture runs (SplashIsOn).
    virtual bool IsSplashOn() = 0;
    // Starts "Data\\Main\\0130.dat" over the area keeping 4:3, shown fully, staying until ended; false if it
    // cannot.
    virtual bool StartPlayerSplash(float x, float y, float w, float h) = 0;
    // SplashSetFullyShown.
    virtual void SetSplashFullyShown() = 0;
    // SplashTick, once per frame while the start screen is current.
    virtual void TickSplash() = 0;
    // SplashRender with no clear, after the windows of the start screen.
    virtual void RenderSplash() = 0;
    // SplashCreateGraphics.
    virtual void CreateSplashGraphics() = 0;
};
