#pragma once
// Program: the game's EngProgram. WinMain calls MainCreateAndInitMainProgram, which prepares the
// process once, creates the one Program and runs EngProgram::Init; InitCB reads the settings, loads
// the texts, writes the start banner, runs the weekly new-version check and, when needed, the
// start-up settings dialog, and creates the Game. Every other callback forwards an engine event
// to the Game or to the few program-wide graphics. Beside it: the product getters and the two
// file-name callbacks that the start-up gives the picture loader and the settings modules.

#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"

class Game;
class MWin;
struct _EngMiscDate;
struct _ResolutionSettings;

// --- Product values ---
#define PROGRAM_NAME "Free Corvella"
#define PROGRAM_ID_NAME "FreeCorvella"
// The game version 6.72 x 1000, as the settings file stores it; MainGetGameVersion derives from it.
#define PROGRAM_VERSION_X1000 6720
#define PROGRAM_DATA_FILE_VERSION 4.30f
#define PROGRAM_LOG_FILE_NAME "LogFile.txt"
// The only command line with a meaning: show the start-up settings dialog.
#define PROGRAM_CONFIGURATION_COMMAND_LINE "CONFIGURATION"

#define PROGRAM_BANNER_LINES 6
#define PROGRAM_BANNER_LINE_SIZE 128

class Program : public EngProgram
{
public:
    Program();
    ~Program() override;

    // --- Callbacks, in the order of EngProgram's slots (the others keep the engine's defaults) ---
    // > 0 go on, 0 failed, < 0 quiet exit (a new version is being downloaded, the dialog closed).
    char InitCB(char *command_line) override;
    char PreCreateWindowCB(_EngCreateWindowParms *parms) override;
    char PreDeviceInitCB() override;
    char PostDeviceInitCB() override;
    char CreateGraphicsObjectsCB() override;
    void DestroyGraphicsObjectsCB() override;
    char TickCB() override;
    void RenderCB() override;
    double IdleRestCB() override;
    char InputCB(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2) override;
    void WindowActivatedCB(char active) override;
    void GraphicsDeviceReadyCB() override;
    void PreDestroyGraphicsDeviceCB() override;
    void ExitCB() override;
    char CloseRequestedCB() override;
    void DisplayLostCB() override;

    // The Game from the end of InitCB to ExitCB; null before and after.
    Game *GetGame() const { return m_game; }
    // The toolkit object, borrowed from the Game.
    MWin *GetMWin() const { return m_mwin; }

private:
    Game *m_game = nullptr;
    MWin *m_mwin = nullptr;
};

// Creates the Game with its components for the program (name "Game", flag 0); null when it cannot.
// Implemented with the Game.
Game *ProgramCreateGame(Program *program);

// --- Start-up ---
// The once-per-process preparation: the file-encryption password (a setting), the preference
// folder named after the product and the log file in it.
void MainInitOnce();
// Takes the preference folder for this process before anything is written in it. When another
// copy of the program holds it, says so in a desktop box and answers false, having written no
// file (not even the log).
char ProgramHoldHome();
// Removes the new files that a run ended during a save left in the program's folders.
void ProgramRemoveLeftNewFiles();
// The one Program while it exists.
Program *MainGetMainProgram();

// The steps of InitCB that need no Game: the transfer library, the settings file, the language
// texts and the settings modules. False when the texts or the modules cannot be set up.
char ProgramSetupStartup();
// True only for the exact, case-sensitive, whole command line "CONFIGURATION".
char ProgramIsConfigurationCommandLine(const char *command_line);
// Whether the start-up settings dialog runs: asked for on the command line, by the settings, or
// the settings file came from another program version (which also sets the settings' byte).
char ProgramIsStartupDialogNeeded(char configuration_requested, int version_read, _ResolutionSettings *settings);
// The six lines of the start banner for the given date.
void ProgramGetStartBannerLines(const _EngMiscDate *today, char lines[PROGRAM_BANNER_LINES][PROGRAM_BANNER_LINE_SIZE]);
// Writes the start banner for today to the log, one plain line each.
void ProgramWriteStartBanner();

// The program-wide graphics: country flags, platform icons, the battery gauge. Always true.
char ProgramCreateSharedGraphics();
void ProgramDestroySharedGraphics();

// --- Product getters ---
const char *MainGetProgramIdName();
float MainGetGameVersion();

// --- File-name callbacks ---
// The picture loader's hook behind the settings modules' own: "MainKivTextFull.png" (exactly) is
// "Data\Main\0160.dat"; any other name is reported and refused.
char ProgramSetEngPictureTextureFileOverwriteCB(const char *folder, const char *file, char *out, int out_size);
// The data file of a settings-module picture item; an empty text (reported) for an unknown item.
const char *ProgramGetModulesItemFilenameCB(int item);
