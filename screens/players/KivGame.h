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
    // The last player's name held in the display settings record ("" when none).
    virtual const char *GetLastPlayerName() = 0;
    // Makes the loaded (or just created) player current: builds its graphics with progress on
    // the player screen shown, applies its options and goes on to the main menu or resumes;
    // with unloadSoundsOnly set it only unloads the sounds (the player stays on its screen).
    virtual void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) = 0;
    // Puts the language name into the display settings record and marks the language changed,
    // so that the next loaded player takes this language.
    virtual void SetSettingsLanguage(const char *languageName) = 0;
    // The data file of a settings-module picture item (0 the title texture, 9 the title
    // picture); null while the settings module has no item-file callback.
    virtual const char *GetModulesItemFilename(int item) = 0;
    // A byte of the settings module's set-up record (81 flags only with several languages, 82
    // show the splash, 101 language flag on the start screen); 0 before the set-up.
    virtual int GetModulesSetupByte(int offset) = 0;
    // The splash picture behind the start screen (the splash component): whether it runs;
    // set up with "Data\Main\0130.dat", no done check, drawn over the area (640 x 480 units)
    // keeping its look, started and shown fully at once (false when it cannot start); its
    // per-frame tick and its drawing after the windows; (re)creating its graphics.
    virtual bool IsSplashOn() = 0;
    virtual bool StartPlayerSplash(float x, float y, float w, float h) = 0;
    virtual void SetSplashFullyShown() = 0;
    virtual void TickSplash() = 0;
    virtual void RenderSplash() = 0;
    virtual void CreateSplashGraphics() = 0;
};
