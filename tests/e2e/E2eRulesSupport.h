#pragma once
// Shared parts of the whole-program tests of the rules engine: the plain-colour faces, the card
// set's file names, the game around the rules engine (fakes for the components these programs
// leave out), the program that draws the table and its start-up. Include this header from one
// source file of each program only.

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTga.h"
#include "game/Anim.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "rules/GenClass.h"
#include "rules/KivCards.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "tests/e2e/E2eSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <string>

// --- The output, the window and the table colour ---

inline std::string e2e_out = "."; // screenshots, faces and the log
inline const int kE2eWidth = 640, kE2eHeight = 480;
inline const int kE2eClear[3] = {25, 102, 51}; // the table colour

inline bool E2eNear(unsigned c, const int rgb[3], int tolerance)
{
    return abs(E2eChannel(c, 16) - rgb[0]) <= tolerance && abs(E2eChannel(c, 8) - rgb[1]) <= tolerance &&
           abs(E2eChannel(c, 0) - rgb[2]) <= tolerance;
}

// --- The faces ---

// The face colour of a card: suits apart in red and blue, ranks apart in green.
inline void E2eFaceColour(int suit, int rank, int rgb[3])
{
    rgb[0] = 30 + suit * 64;
    rgb[1] = 20 + rank * 17;
    rgb[2] = 230 - suit * 64;
}

inline bool E2eWriteFaces(const std::string &folder, Cards *cards)
{
    mkdir(folder.c_str(), 0755);
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 1; rank <= 13; rank++)
        {
            int rgb[3];
            E2eFaceColour(suit, rank, rgb);
            EngTga tga;
            if (!tga.CreateWithColour(128, 178, 32, 1, 1, 1, 1))
                return false;
            tga.SetDataPartColour(6, 6, 116, 166, rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1);
            const std::string file = folder + "/" + cards->GetCardFilenameLetters(suit, rank) + ".tga";
            if (!tga.SaveToFile(file.c_str()))
                return false;
        }
    return true;
}

// The back, the shadow and the deck side from the Data folder.
inline const char *E2eRulesTextureCB(CardsHost *, Cards *, _CardsTextureFilenameType type, char *half, char,
                                     void *)
{
    if (half)
        *half = 0;
    switch (type)
    {
        case CARDS_TEXTURE_BACK:
        case CARDS_TEXTURE_BACK_FALLBACK:
            return "Data\\CardBacks\\Back Blue.jpg";
        case CARDS_TEXTURE_SHADOW:
            return "Data\\Main\\0157.dat";
        case CARDS_TEXTURE_DECK_SIDE:
            return "Data\\CardBacks\\Side Dark Blue 2.png";
        default:
            return nullptr;
    }
}

// --- The game around the rules engine: the real card set, card loader, card set-up glue, rules
// engine and card animations, with fakes for the components these programs leave out ---

inline Cards *e2e_cards = nullptr;
inline LoadCards *e2e_loader = nullptr;
inline KivCards *e2e_kiv = nullptr;
inline GenClass *e2e_gen = nullptr;
inline Anim *e2e_anim = nullptr;
inline std::unique_ptr<_UserOptions> e2e_options;
inline _UserSingleGameOptions e2e_game_options = {};
inline _ResolutionSettings e2e_resolution;
inline DecksLoadedState e2e_deck_state;
inline _UserInfo e2e_user_info;

// One frame of the table in the game's order: a win declared since the last frame, else the
// card flights and then the engine's step after them.
inline void E2eTickTable()
{
    if (!e2e_gen || e2e_gen->TickWin())
        return;
    if (e2e_anim)
        e2e_anim->Tick();
    e2e_gen->TickAfterFlights();
}
inline int e2e_game_over_screens = 0; // how often the game-over screen was asked for

struct E2eQuietParts : GenSound, GenStats, GenScore, GenAnimPlayer, GenAnimGameOver, GenGameTime, GenGameMenu,
                       GenEffects, GenTutorials, GenTutPlay, GenMainCC, GenInGameCC, GenGameCC, GenUserClass,
                       GenCameras, GenBoards, GenScreens, GenToolkit
{
    void Play(int) override {}
    void PlayEndGameMusic() override {}
    void PlayFoundationSound(int) override {}
    void AddCurrentGame(char, char, char) override {}
    void CalculateCurrentScore() override {}
    char IsPlaying() override { return false; }
    void Start(float) override {}
    char IsOn() override { return false; } // the celebration and the toolkit
    void Stop() override {}
    void GameOver() override {}
    void StartAfterDeal() override {}
    void ReturnToMainMenu(int) override {}
    void StopAll() override {}
    void DoFoundation(const _Vector3d *, const _Vector3d *) override {}
    char AllowsGameInput() override { return true; }
    void CheckFirstGame() override {}
    char OnGameWon() override { return false; }
    void UpdatePointersOnGenCurrentChange() override {}
    void UpdateArrows() override {}
    void EndGame() override {}
    void UpdateUndoRedoButtons() override {}
    void WriteSnapshotToSavedGame() override {}
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return &e2e_game_options; }
    // Cards fly three times as fast as at the default game speed, to keep the run short.
    void UpdateCardSpeed() override { e2e_options->cardSpeed = 21; }
    void SetView(int) override {}
    void SetCardCellRect(_EngLayout, float, float, float, float, char, char) override {}
    void SetTableTextureQuality(EngUInt8) override {}
    char UpdateSetsListDesktop() override { return true; }
    char BoardLoadTable() override { return true; }
    char StartScreen(unsigned id, char) override
    {
        if (id == 16)
            e2e_game_over_screens++;
        return true;
    }
    char GotoScreen(unsigned id, void *) override
    {
        if (id == 16)
            e2e_game_over_screens++;
        return true;
    }
    unsigned GetCurrentScreenID() override { return 0; }
    char Startup() override { return true; }
    char Shutdown() override { return true; }
    GenScreens *GetScreens() override { return this; }
    char PopupMessage(const char *, const char *, GenPopupCB, void *) override { return true; }
    char IsPopupOn() override { return false; }
    char PopupMessageForTime(const char *, const char *, float, char) override { return true; }
};

class E2eGame : public GenServices
{
public:
    Cards *GetCards() override { return e2e_cards; }
    LoadCards *GetLoadCards() override { return e2e_loader; }
    DecksLoadedState *GetDecksLoadedState() override { return &e2e_deck_state; }
    _UserOptions *GetUserOptions() override { return e2e_options.get(); }
    _ResolutionSettings *GetResolutionSettings() override { return &e2e_resolution; }
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout) override
    {
        *sx = 1;
        *sy = 1;
    }
    char GetPlayerDeckMark() override { return 0; }
    GenClass *GetGenClass() override { return e2e_gen; }
    GenAnim *GetAnim() override { return e2e_anim; }
    KivCards *GetKivCards() override { return e2e_kiv; }
    GenAnimPlayer *GetAnimPlayer() override { return &parts; }
    GenAnimGameOver *GetAnimGameOver() override { return &parts; }
    GenGameTime *GetGameTime() override { return &parts; }
    GenGameMenu *GetGameMenu() override { return &parts; }
    GenStats *GetStats() override { return &parts; }
    GenScore *GetScore() override { return &parts; }
    GenSound *GetSound() override { return &parts; }
    GenEffects *GetEffects() override { return &parts; }
    GenTutorials *GetTutorials() override { return &parts; }
    GenTutPlay *GetTutPlay() override { return &parts; }
    GenToolkit *GetMWin() override { return &parts; }
    GenMainCC *GetMainCC() override { return &parts; }
    GenInGameCC *GetInGameCC() override { return &parts; }
    GenGameCC *GetGameCC() override { return &parts; }
    GenUserClass *GetUserClass() override { return &parts; }
    GenCameras *GetCameras() override { return &parts; }
    GenBoards *GetSets() override { return &parts; }
    _UserInfo *GetUserInfo() override { return &e2e_user_info; }
    int GetGameState() override { return GAME_STATE_PLAYING; }
    EngFont *GetFont() override { return nullptr; }
    const char *GetProgramName() override { return "Corvella"; }
    void SavedGameWritten() override {}

private:
    E2eQuietParts parts;
};

// The program's name, for its window.
const char *MainGetProgramName()
{
    return "Corvella";
}

// --- The program: the card set and the rules engine on the main device, the table drawn ---

class E2eRulesProgram : public EngProgram
{
public:
    E2eGame game;
    const char *shotRequested = nullptr; // read back, checked and saved after the next frame

    char InitCB(char *) override
    {
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        return true;
    }

    char CreateGraphicsObjectsCB() override
    {
        if (!e2e_cards)
        {
            e2e_cards = new Cards(&game);
            e2e_loader = new LoadCards(&game);
            e2e_cards->SetTextureDefaults();
            e2e_cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 1, 1, 1);
            e2e_cards->SetPathFilenameCB(LoadCardsGetPath);
            e2e_cards->SetXfileFilenameCB(LoadCardsGetXfileName);
            e2e_cards->SetTextureFilenameCB(E2eRulesTextureCB, nullptr);
            const std::string faces = e2e_out + "/faces";
            if (!E2eWriteFaces(faces, e2e_cards))
            {
                E2eLog("FAIL could not write the faces");
                return false;
            }
            e2e_cards->SetGeneratedCardsFolder(faces.c_str());
        }
        bool ok = true;
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
                ok = e2e_cards->LoadCardFace((_CardsSuit)suit, (_CardsRank)rank) && ok;
        E2eCheck(ok, "all 52 faces loaded");
        E2eCheck(e2e_cards->LoadCardBack(&game), "back loaded");
        E2eCheck(e2e_cards->LoadCardShadow(&game), "shadow loaded");
        if (!e2e_gen)
        {
            e2e_gen = new GenClass(&game);
            e2e_kiv = new KivCards(&game);
            e2e_anim = new Anim(&game);
            e2e_anim->Reset();
            e2e_gen->GamesSetupCurrentGames();
            GamesReady();
        }
        return true;
    }

    void DestroyGraphicsObjectsCB() override
    {
        if (e2e_kiv)
            e2e_kiv->DestroyGraphics();
        if (e2e_cards)
            e2e_cards->DestroyGraphics();
    }

    void ExitCB() override
    {
        delete e2e_anim;
        e2e_anim = nullptr;
        delete e2e_kiv;
        e2e_kiv = nullptr;
        delete e2e_gen;
        e2e_gen = nullptr;
        delete e2e_loader;
        e2e_loader = nullptr;
        delete e2e_cards;
        e2e_cards = nullptr;
    }

    void SetCamera()
    {
        EngDevice *device = eng_current_device;
        const _Vector3d eye = {0, -1, 100}, target = {0, 0, 0};
        device->SetPerspectiveFieldOfView(45, false);
        device->SetPerspectiveAspect((float)kE2eWidth / kE2eHeight, false);
        device->SetPerspectiveNearAndFarPlanes(1, 500, true);
        device->SetViewMatrixLookAt(&eye, &target);
    }

    void RenderCB() override
    {
        if (!e2e_gen || !e2e_cards || !TableShown())
        {
            EngProgram::RenderCB();
            return;
        }
        EngDevice *device = eng_current_device;
        device->SetClearColour(kE2eClear[0] / 255.0f, kE2eClear[1] / 255.0f, kE2eClear[2] / 255.0f);
        device->ClearScreenAndZBuffer();
        SetCamera();
        device->TurnOffLighting();
        device->TurnOffZBuffer();
        e2e_cards->EnableCardBlending();
        e2e_gen->RenderCardGroups();
        e2e_cards->AnimRenderAll();
        e2e_cards->DisableCardBlending();
        if (shotRequested)
        {
            CheckShot(shotRequested);
            shotRequested = nullptr;
        }
    }

protected:
    // Called once the games list is set up.
    virtual void GamesReady() {}
    // Whether the table is drawn yet.
    virtual bool TableShown() { return true; }
    // Checks and saves the frame just drawn.
    virtual void CheckShot(const char *name) = 0;
};

// --- The start-up ---

// The output folder from the arguments, the log opened in it and the options of these runs:
// no end-of-game cards, no card sounds, no autoplay, the default card speed and texture quality.
inline void E2eRulesSetup(int argc, char **argv, const char *log_name)
{
    if (argc > 1)
        e2e_out = argv[1];
    mkdir(e2e_out.c_str(), 0755);
    e2e_log = fopen((e2e_out + "/" + log_name).c_str(), "w");
    e2e_options = std::make_unique<_UserOptions>();
    UserOptionsSetFieldDefaults(e2e_options.get());
    e2e_options->endGameCards = 0;
    e2e_options->cardSounds = 0;
    e2e_options->cardSpeed = 7;
    e2e_game_options.autoplayLevel = 0;
    memset(&e2e_resolution, 0, sizeof(e2e_resolution));
    e2e_resolution.card_texture_quality = 1;
    memset(&e2e_user_info, 0, sizeof(e2e_user_info));
    E2eSetWindowParms(kE2eWidth, kE2eHeight);
}

// The slice of the games table a run deals, from the arguments after the output folder: slice k of
// n (1 <= k <= n), as games *first up to, not including, *end. With no slice asked for, the whole
// table. Says how to call the program and returns false on anything else.
inline bool E2eRulesSlice(int argc, char **argv, int *first, int *end)
{
    *first = 0;
    *end = GEN_NUM_GAMES;
    if (argc <= 2)
        return true;
    // A whole number from 1 to the number of games from an argument, or -1.
    const auto count = [](const char *text)
    {
        char *rest = nullptr;
        const long n = strtol(text, &rest, 10);
        return (rest != text && !*rest && n > 0 && n <= GEN_NUM_GAMES) ? (int)n : -1;
    };
    const int k = count(argv[2]), n = argc > 3 ? count(argv[3]) : -1;
    if (k < 1 || n < 1 || k > n)
    {
        fprintf(stderr, "usage: %s <output folder> [<slice k> <of n slices>], 1 <= k <= n <= %d\n", argv[0],
                GEN_NUM_GAMES);
        return false;
    }
    *first = (k - 1) * GEN_NUM_GAMES / n;
    *end = k * GEN_NUM_GAMES / n;
    return true;
}

// The application's side of the start-up: the hooks the engine's main loop calls, running a program
// of class PROGRAM in the test window. Written once at file scope in each test program.
#define E2E_PROGRAM_HOOKS(PROGRAM)                                                                           \
    char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)                    \
    {                                                                                                        \
        return E2eInitProgram(new PROGRAM, instance, command_line, exit_code);                               \
    }                                                                                                        \
    void MainDeleteMainProgram()                                                                             \
    {                                                                                                        \
        E2eDeleteProgram();                                                                                  \
    }                                                                                                        \
    _EngCreateWindowParms *MainGetCreateWindowParms()                                                        \
    {                                                                                                        \
        return &e2e_parms;                                                                                   \
    }
