#pragma once
// OptionsHost: what the options menu and its pages, the boards, the board editor, the cameras,
// lights, system and features screens ask of the game, beside PlayersHost: the settings, the
// table's look, the clock, the sounds and the battery gauge.

class GenClass;
class Sets;
struct _ResolutionSettings;

class OptionsHost
{
public:
    // The rules engine.
    virtual GenClass *GetGenClass() = 0;
    // The boards component; null before the game's components exist.
    virtual Sets *GetSets() = 0;
    // The display and start-up settings record.
    virtual _ResolutionSettings *GetResolutionSettings() = 0;
    // Leaves the game for the main menu for the reason given; false when it refused to.
    virtual bool MenuReturnToMainMenu(int reason) = 0;
    // A game is in play that counts in the statistics: no tutorial, more than 7 moves, not over.
    virtual bool IsCountedGameInProgress() = 0;

    // --- The settings file ---
    // Takes the current display into the display settings record and writes "Resolution.dat".
    virtual void SaveDisplaySettings() = 0;
    // Writes "Resolution.dat" as the record stands.
    virtual void WriteDisplaySettingsFile() = 0;

    // --- The table's look ---
    // The view, lights and board after a camera change; the frame's clear colour (flag 0: the
    // board's while playing).
    virtual void UpdateCameraLightsAndBoard() = 0;
    virtual void SetupClearColour(char flag) = 0;
    // Makes camera preset n the view (-1: the player's current preset); preset n back to its
    // built-in values.
    virtual void SetCameraView(int n) = 0;
    virtual void ResetCameraToDefault(int n) = 0;
    // The scene lights from the player's options, the table's position and the clear colour.
    virtual void UpdateLightsAndBoard() = 0;
    // Draws the scene into the device's current viewport; board_only: background and table alone.
    virtual void RenderScene(char board_only) = 0;

    // --- The clock, the pointer and the card speed ---
    // Stops the game clock; with cardsFaceDown the cards are shown face down while it is stopped.
    virtual void PauseGameTime(char cardsFaceDown) = 0;
    // Lets a stopped game clock run on from where it stopped.
    virtual void ResumeGameTime() = 0;
    // The clock's text brought up to date (force: at once).
    virtual void UpdateGameClockText(char force) = 0;
    // Seconds since the program started.
    virtual double GetTimeNow() = 0;
    // Applies the player's cursor speed to the program's own pointer while a game is played.
    virtual void SetCursorSpeedIfNeeded() = 0;
    // The system mouse speed back to the player's own while the game is left.
    virtual void RestoreCursorSpeed() = 0;
    // The card-move speed derived again from the player's game speed, at once.
    virtual void UpdateCardSpeedFromOptions() = 0;

    // --- Sounds ---
    // The sound volumes applied from the player's options; one sound slot played.
    virtual void SetSoundVolumes() = 0;
    virtual void PlaySoundSlot(int slot) = 0;
    // The card animations' sound hook set or removed after the player's card-sounds option.
    virtual void SetCardSoundsFromOptions() = 0;

    // --- The battery gauge ---
    // The battery gauge's place on the 640 x 480 screen, its direction and opacity.
    virtual void SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha) = 0;
    // The battery status is read again at once (its gauge options changed).
    virtual void PollBatteryNow() = 0;

    // --- The program ---
    // The game's version number (6.72 for version 6.72).
    virtual float GetGameVersion() = 0;
    // The product's display name (the About screen's title).
    virtual const char *GetProductDisplayName() = 0;
    // Opens a web page in the player's browser, after asking.
    virtual void OpenWebAddress(const char *address) = 0;

protected:
    ~OptionsHost() = default;
};
