// Program: the game's start-up and its EngProgram callbacks, the product getters and the two
// file-name callbacks of the start-up.

#include "game/Program.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngPlatform.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/graphics/EngSound.h"
#include "engine/pc/EngWindow.h"
#include "game/Battery.h"
#include "game/Game.h"
#include "screens/extras/Updater.h"
#include "screens/extras/PlatformIcons.h"
#include "screens/main/KivMWinSkin.h"
#include "game/Sound.h"
#include "game/ResolutionSettings.h"
#include "screens/options/Modules.h"
#include "screens/players/Country.h"

namespace
{
Program *main_program = nullptr;
char main_init_once_done = false;
char main_configuration_requested = false;

// The window the engine creates, before the settings are applied.
_EngCreateWindowParms main_create_window_parms = [] {
    _EngCreateWindowParms parms{};
    parms.x = -1;
    parms.y = -1;
    parms.width = 1024;
    parms.height = 768;
    parms.bits_per_pixel = 32;
    parms.windowed = 1;
    parms.anti_alias = 0;
    return parms;
}();

#define PROGRAM_PLATFORM_ARCHITECTURE "PC"
#define PROGRAM_TEXTS_FOLDER "Data\\Texts"
#define PROGRAM_TITLE_PICTURE_NAME "MainKivTextFull.png"
#define PROGRAM_TITLE_PICTURE_FILE "Data\\Main\\0160.dat"
#define PROGRAM_CURSOR_FILE "Data\\Main\\0151.dat"
#define PROGRAM_BATTERY_FILE "Data\\Main\\0136.dat"

struct ProgramModulesItemFile
{
    int item;
    const char *file;
};

const ProgramModulesItemFile program_modules_item_files[] = {
    {MODULES_ITEM_TITLE_TEXTURE, "Data\\Main\\0160.dat"}, {MODULES_ITEM_TITLE_PICTURE, "Data\\Main\\0131.dat"},
    {MODULES_ITEM_RING, "Data\\Main\\0132.dat"},          {MODULES_ITEM_TEXT, "Data\\Main\\0133.dat"},
    {MODULES_ITEM_MISC, "Data\\Main\\0135.dat"},          {MODULES_ITEM_MENU_BACKGROUND, "Data\\Main\\0140.dat"},
};

// The large pictures the start screen's first frame and the main menu draw, in the order they are
// loaded: the battery gauge, the menu background, the title, the toolkit's skin and the splash
// ring. They are decoded on a thread of their own while the window and its OpenGL are made.
const char *const program_start_pictures[] = {PROGRAM_BATTERY_FILE, "Data\\Main\\0140.dat",
                                              PROGRAM_TITLE_PICTURE_FILE, KIV_SKIN_ATLAS_FILE,
                                              "Data\\Main\\0132.dat"};

// The settings module's set-up: all zero but the title texture kind and format, the second
// title texture, the splash on the start screen, the language flag button and the title width.
_ModulesSetup ProgramMakeModulesSetup()
{
    _ModulesSetup setup{};
    setup.bytes[0] = 1;
    setup.bytes[1] = 1;
    setup.bytes[80] = 2;
    setup.bytes[82] = 1;
    setup.bytes[101] = 1;
    setup.bytes[102] = 4;
    return setup;
}

void ProgramNoGame()
{
    DebugErrorCode(ENG_FUNC, 'NOGM');
}

// The lock of the preference folder, held by the copy of the program that runs on it.
#define PROGRAM_LOCK_FILE "Running.lock"

// The program's sub-folders outside the preference folder (under the documents and the maker's
// common folder), where a save may have been cut short too.
struct ProgramOtherFolder
{
    const char *sub;
    const char *sub_sub; // null: a folder of the common folder
    int depth;
};
const ProgramOtherFolder program_other_folders[] = {
    {"Card Decks", nullptr, 2},
    {"Quillfen", "Card Decks", 2},
    {PROGRAM_NAME, "Boards", 1},
    {"Corvella", "Recordings", 1},
};
} // namespace

char ProgramHoldHome()
{
    // Nothing is written before this: a second copy must not even empty the log of the first.
    PrefFolderSetup(PROGRAM_NAME, false, nullptr);
    char path[1024];
    snprintf(path, sizeof(path), "%s\\%s", PrefFolderGetMainFolder(), PROGRAM_LOCK_FILE);
    if (EngFileHoldLock(path) != ENG_FILE_LOCK_BUSY)
        return true; // held, or no lock can be had here (the copy runs as it always did)
    char text[512];
    snprintf(text, sizeof(text),
             "%s is already running for this user (perhaps on another display).\n\n"
             "Only one copy at a time can keep the players' games and settings: carry on in the one "
             "that is running.",
             PROGRAM_NAME);
    // Started from a terminal, or where no box can be shown, it is said there too.
    fprintf(stderr, "%s\n", text);
    EngMiscMessageBox(ENG_MISC_POPUP_WARNING, "Already Running", text, false);
    return false;
}

void ProgramRemoveLeftNewFiles()
{
    const std::string main_folder = PrefFolderGetMainFolder();
    int removed = EngFileRemoveLeftNewFiles(main_folder.c_str(), 4);
    // The maker's common folder stands beside the main folder (its getter would make it).
    const size_t cut = main_folder.rfind('\\');
    const std::string common = cut == std::string::npos ? std::string() : main_folder.substr(0, cut) + "\\Common";
    for (const ProgramOtherFolder &folder : program_other_folders)
    {
        // Only folders that exist: none is made for this.
        const std::string path = folder.sub_sub ? PrefFolderGetMyDocsSubSubFolder(folder.sub, folder.sub_sub, false)
                                 : common.empty() ? std::string()
                                                  : common + "\\" + folder.sub;
        if (!path.empty() && EngFileDirectoryExists(path.c_str()))
            removed += EngFileRemoveLeftNewFiles(path.c_str(), folder.depth);
    }
    if (removed)
        DebugNote("%d new files left by an ended run removed.", removed);
}

// --- Start-up ---

void MainInitOnce()
{
    if (main_init_once_done)
        return;
    EngEncryptionInit(EngEncryptionGetFilePassword());
    PrefFolderSetup(PROGRAM_NAME, true, PROGRAM_LOG_FILE_NAME);
    main_init_once_done = true;
}

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    if (!main_init_once_done && !ProgramHoldHome())
    {
        *exit_code = 0;
        return false;
    }
    MainInitOnce();
    main_program = new (std::nothrow) Program();
    if (!main_program)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        *exit_code = -1;
        return false;
    }
    char result = main_program->Init(instance, command_line);
    if (result < 0)
    {
        *exit_code = 0;
        return false;
    }
    if (result == 0)
    {
        DebugError(ENG_FUNC, "Init Failed");
        *exit_code = -1;
        return false;
    }
    return true;
}

void MainDeleteMainProgram()
{
    if (!main_program)
        return;
    main_program->Close(1);
    delete main_program;
    main_program = nullptr;
}

Program *MainGetMainProgram()
{
    return main_program;
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &main_create_window_parms;
}

char ProgramIsConfigurationCommandLine(const char *command_line)
{
    return command_line && strcmp(command_line, PROGRAM_CONFIGURATION_COMMAND_LINE) == 0;
}

char ProgramIsStartupDialogNeeded(char configuration_requested, int version_read, _ResolutionSettings *settings)
{
    if (version_read != PROGRAM_VERSION_X1000)
        settings->show_startup_dialog = 1;
    return configuration_requested || settings->show_startup_dialog;
}

void ProgramGetStartBannerLines(const _EngMiscDate *today, char lines[PROGRAM_BANNER_LINES][PROGRAM_BANNER_LINE_SIZE])
{
    char rule[76];
    memset(rule, '-', 75);
    rule[75] = 0;
    snprintf(lines[0], PROGRAM_BANNER_LINE_SIZE, "%s (%s, %d/%02d/%04d)", MainGetProgramName(), EngPlatformGetName(),
             (int)today->day, (int)today->month, (int)today->year);
    EngSafeStrcpy(lines[1], rule, PROGRAM_BANNER_LINE_SIZE);
    snprintf(lines[2], PROGRAM_BANNER_LINE_SIZE, "Game Version: %0.3f", MainGetGameVersion());
    snprintf(lines[3], PROGRAM_BANNER_LINE_SIZE, "File Version: %0.2f", PROGRAM_DATA_FILE_VERSION);
    EngSafeStrcpy(lines[4], "Architecture: " PROGRAM_PLATFORM_ARCHITECTURE, PROGRAM_BANNER_LINE_SIZE);
    EngSafeStrcpy(lines[5], rule, PROGRAM_BANNER_LINE_SIZE);
}

void ProgramWriteStartBanner()
{
    _EngMiscDate today{};
    EngMiscGetCurrentDate(&today);
    char lines[PROGRAM_BANNER_LINES][PROGRAM_BANNER_LINE_SIZE];
    ProgramGetStartBannerLines(&today, lines);
    for (const char *line : lines)
        DebugPlainLine("%s", line);
}

char ProgramSetupStartup()
{
    // The graphics driver loads on a thread of its own from the start, while the settings ask the
    // desktop for its size and the texts, the game and the window are made.
    EngWindowLoadGraphicsDriverAhead();
    CurlInterface_InitCurl();
    ResolutionLoadFromFile();
    if (!EngLanguagesInit(PROGRAM_TEXTS_FOLDER, ResolutionGetSettings()->language, true) ||
        !EngLanguagesInitAddCommonTextsPath() || !EngLanguagesInitAddCardsTextsPath())
        return false;
    EngLanguagesInitFinished();
    _ModulesSetup setup = ProgramMakeModulesSetup();
    if (!ModulesEngSetup(&setup, ProgramGetModulesItemFilenameCB))
        return false;
    ModulesEngSetPictureTextureFileOverwriteCB(ProgramSetEngPictureTextureFileOverwriteCB);
    CountrySetup(0, 0, nullptr, nullptr, 0, 0);
    return true;
}

char ProgramCreateSharedGraphics()
{
    // The country flags load when a screen first shows one.
    PlatformCreateGraphics();
    BatterySetTextureFilename(PROGRAM_BATTERY_FILE);
    BatteryCreateGraphics();
    return true;
}

void ProgramDestroySharedGraphics()
{
    BatteryDestroyGraphics();
    CountryReleaseGraphics();
    PlatformReleaseGraphics();
}

// --- Product getters ---

const char *MainGetProgramName()
{
    return PROGRAM_NAME;
}

const char *MainGetProgramIdName()
{
    return PROGRAM_ID_NAME;
}

float MainGetGameVersion()
{
    return PROGRAM_VERSION_X1000 / 1000.0f;
}

// --- File-name callbacks ---

char ProgramSetEngPictureTextureFileOverwriteCB(const char *folder, const char *file, char *out, int out_size)
{
    if (file && strcmp(file, PROGRAM_TITLE_PICTURE_NAME) == 0)
    {
        if (out && out_size > 0)
            EngSafeStrcpy(out, PROGRAM_TITLE_PICTURE_FILE, (unsigned)out_size);
        return true;
    }
    DebugError(ENG_FUNC, "Unexpected file <%s>", file ? file : "");
    return false;
}

const char *ProgramGetModulesItemFilenameCB(int item)
{
    for (const ProgramModulesItemFile &entry : program_modules_item_files)
    {
        if (entry.item == item)
            return entry.file;
    }
    DebugError(ENG_FUNC, "Unexpected item %d", item);
    return "";
}

// --- Program ---

Program::Program() = default;

Program::~Program() = default;

char Program::InitCB(char *command_line)
{
    m_game = nullptr;
    m_mwin = nullptr;
    if (!ProgramSetupStartup())
        return 0;
    SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
    if (ProgramIsConfigurationCommandLine(command_line))
        main_configuration_requested = true;
    ProgramWriteStartBanner();
    ProgramRemoveLeftNewFiles();
    _ResolutionSettings *settings = ResolutionGetSettings();
    int version_read = settings->version;
    if (ResolutionCheckVersionAndSave())
        return -1;
    if (ProgramIsStartupDialogNeeded(main_configuration_requested, version_read, settings))
    {
        signed char dialog = ResolutionDoStartupDialog();
        if (dialog <= 0)
            return dialog;
    }
    // A request to stop the program that came during the weekly check or the dialog (both closed
    // at once by it) ends the start quietly: what the dialog's Play chose is saved already.
    if (EngProgram::GetStopRequest())
    {
        DebugNote("Signal %d during the start-up: not started.", EngProgram::GetStopRequest());
        return -1;
    }
    ResolutionUpdateSettingsFromCurrent();
    ResolutionSaveToFileMarkedAsRunning();
    SetMainLoopType(0);
    m_game = ProgramCreateGame(this);
    DebugExitIfFalse(m_game != nullptr, ENG_FUNC, "No game");
    if (!m_game)
        return 0;
    m_mwin = m_game->GetMWin();
    DebugExitIfFalse(m_mwin != nullptr, ENG_FUNC, "No mwin.");
    m_game->Init();
    return 1;
}

char Program::PreCreateWindowCB(_EngCreateWindowParms *parms)
{
    if (m_game)
    {
        EngTextureDX9_DecodeAhead(program_start_pictures,
                                  (int)(sizeof(program_start_pictures) / sizeof(program_start_pictures[0])));
        return true;
    }
    ProgramNoGame();
    return false;
}

char Program::PreDeviceInitCB()
{
    if (ResolutionGetSettings()->cursor_type == 0 && eng_main_window)
        eng_main_window->SetupTextureCursor_PC(PROGRAM_CURSOR_FILE, 2, 2, 14, 20, true, 0, 0);
    if (!m_game)
    {
        ProgramNoGame();
        return false;
    }
    return true;
}

char Program::PostDeviceInitCB()
{
    if (!m_game)
    {
        ProgramNoGame();
        return false;
    }
    return m_game->Post3dInit();
}

char Program::CreateGraphicsObjectsCB()
{
    if (!m_game)
    {
        ProgramNoGame();
        return false;
    }
    char shared = ProgramCreateSharedGraphics();
    char game = m_game->CreateGraphics();
    return shared && game;
}

void Program::DestroyGraphicsObjectsCB()
{
    if (m_game)
        m_game->DestroyGraphics();
    ProgramDestroySharedGraphics();
}

char Program::TickCB()
{
    if (!eng_main_window || !eng_main_window->IsDeviceCreated())
        return false;
    if (m_game)
        m_game->Tick();
    return true;
}

double Program::IdleRestCB()
{
    if (!m_game || !eng_main_window || !eng_main_window->IsDeviceCreated())
        return 0;
    return m_game->IdleRestTime();
}

void Program::RenderCB()
{
    if (m_game && eng_main_window && eng_main_window->IsDeviceCreated())
        m_game->Render();
}

char Program::InputCB(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2)
{
    if (!eng_main_window)
        return false;
    if (!m_game)
    {
        ProgramNoGame();
        return false;
    }
    return m_game->Input(type, parm1, parm2);
}

void Program::WindowActivatedCB(char active)
{
    if (m_game)
        m_game->WindowActivated(active);
    else
        DebugNoteOfTypeWithName(2, ENG_FUNC, "%s", DebugGetResultCodeText('NOGM'));
}

void Program::GraphicsDeviceReadyCB()
{
    if (m_game)
        m_game->WindowModeChanged();
}

void Program::PreDestroyGraphicsDeviceCB()
{
    if (m_game)
        m_game->WindowClosing();
    SoundExit();
}

void Program::ExitCB()
{
    if (m_game)
    {
        m_game->PreDestroy();
        delete m_game;
        m_game = nullptr;
        m_mwin = nullptr;
    }
    EngLanguagesFreeAll();
    CurlInterface_ExitCurl();
}

char Program::CloseRequestedCB()
{
    return m_game ? m_game->CloseRequested() : true;
}

void Program::DisplayLostCB()
{
    if (m_game)
        m_game->SaveWithoutDisplay();
}
