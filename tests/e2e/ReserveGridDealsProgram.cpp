// Whole-program test of the game families' tables on a real window and device: Flower Garden,
// Brigade, Stonewall, Twenty, Gaps, Poker Square and Poker Shuffle are dealt from a fixed seed
// with the card animations running frame by frame. Just after the deal the table is read back, saved as a TGA
// picture named after the game's code, and checked by pixels: the top card of every pile in use is drawn
// inside the window, a face-up card in its own face colour (so that no other pile covers it), a face-down
// card not in the table colour.
//
// The faces are plain colours, one per card, written by this program into its output folder.
//
// Arguments: the output folder (screenshots, faces and the log). Exit code 0 when every check
// passed.

#include "cards/Cards.h"
#include "cards/CardsDecks.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "game/Anim.h"
#include "game/AnimGameOver.h"
#include "game/AnimPlayer.h"
#include "game/Cameras.h"
#include "game/Effects.h"
#include "game/Game.h"
#include "game/GameMenu.h"
#include "game/GameTime.h"
#include "game/ResolutionSettings.h"
#include "game/Sound.h"
#include "game/Tutorials.h"
#include "mwin/MWin.h"
#include "mwin/MWinScreens.h"
#include "platform/d3d9/D3DXMath.h"
#include "rules/GenClass.h"
#include "rules/GenClassKivCards.h"
#include "screens/main/GameCC.h"
#include "screens/main/InGameCC.h"
#include "screens/main/MainCC.h"
#include "screens/options/Modules.h"
#include "screens/players/Score.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserInfo.h"
#include "screens/players/UserOptions.h"
#include "screens/players/UserSingleGameOptions.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <string>

namespace
{
_EngCreateWindowParms g_parms;
EngProgram *g_program = nullptr;
std::string g_out = ".";
FILE *g_log = nullptr;
int g_failures = 0;
int g_checks = 0;
const int kWidth = 640, kHeight = 480;

Cards *g_cards = nullptr;
GenClass *g_gen = nullptr;
Anim *g_anim = nullptr;
std::unique_ptr<_UserOptions> g_options;
_UserSingleGameOptions g_game_options = {};
_ResolutionSettings g_resolution;
DecksLoadedState g_deck_state;
_UserInfo g_user_info;
AnimPlayer g_player;
AnimGameOver g_celebration;
GameTime g_clock;
GameMenu g_menu;
Stats g_stats;
Sound g_sound;
Effects g_effects;
Tutorials g_tutorials;
TutPlay g_tutplay;
MWin g_mwin;
MWinScreens g_screens;
MainCC g_main;
InGameCC g_in_game;
GameCC g_game_cc;
Score g_score;
UserClass g_user;
Cameras g_cameras;
int g_game_over_screens = 0;

void Log(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void Log(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vfprintf(g_log ? g_log : stdout, fmt, args);
    va_end(args);
    fputc('\n', g_log ? g_log : stdout);
    fflush(g_log ? g_log : stdout);
}

void Check(bool ok, const char *what, ...) __attribute__((format(printf, 2, 3)));
void Check(bool ok, const char *what, ...)
{
    char text[256];
    va_list args;
    va_start(args, what);
    vsnprintf(text, sizeof(text), what, args);
    va_end(args);
    g_checks++;
    if (!ok)
        g_failures++;
    Log("%s %s", ok ? "ok  " : "FAIL", text);
}

// The face colour of a card: suits apart in red and blue, ranks apart in green.
void FaceColour(int suit, int rank, int rgb[3])
{
    rgb[0] = 30 + suit * 64;
    rgb[1] = 20 + rank * 17;
    rgb[2] = 230 - suit * 64;
}

bool WriteFaces(const std::string &folder, Cards *cards)
{
    mkdir(folder.c_str(), 0755);
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 1; rank <= 13; rank++)
        {
            int rgb[3];
            FaceColour(suit, rank, rgb);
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

const char *PathCB(_CardsPathType type)
{
    switch (type)
    {
        case CARDS_PATH_DECK:
        case CARDS_PATH_CARD_SPACES:
            return "Data\\Deck";
        case CARDS_PATH_LETTERS:
            return "Data\\Letters";
        default:
            return nullptr;
    }
}

const char *XfileCB(_CardsXfileType type)
{
    return type == CARDS_XFILE_DECK_SIDE ? "0180.dat" : nullptr;
}

const char *TextureCB(Game *, Cards *, _CardsTextureFilenameType type, char *half, char, void *)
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

// --- Reading the frame back ---

struct Frame
{
    unsigned pixels[kWidth * kHeight];
    bool Read()
    {
        IDirect3DSurface9 *bb = nullptr;
        if (!eng_dx9_device || eng_dx9_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb) != D3D_OK)
            return false;
        D3DLOCKED_RECT lr;
        bool ok = bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK;
        if (ok)
        {
            for (int y = 0; y < kHeight; y++)
                memcpy(&pixels[y * kWidth], (const char *)lr.pBits + y * lr.Pitch, kWidth * 4);
            bb->UnlockRect();
        }
        bb->Release();
        return ok;
    }
    unsigned At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return 0;
        return pixels[y * kWidth + x];
    }
    bool Save(const char *name) const
    {
        EngTga tga;
        if (!tga.Create(kWidth, kHeight, 32))
            return false;
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++)
                tga.SetPixel(x, y, pixels[y * kWidth + x] | 0xFF000000u);
        return tga.SaveToFile((g_out + "/" + name + ".tga").c_str());
    }
};
Frame g_frame;

// The pixel a table point is drawn at.
bool Project(float x, float y, float z, int *px, int *py)
{
    if (!eng_device_dx9)
        return false;
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &eng_device_dx9->GetViewMatrix(), &eng_device_dx9->GetProjectionMatrix());
    D3DXVECTOR3 p(x, y, z), r;
    D3DXVec3TransformCoord(&r, &p, &m);
    *px = (int)(kWidth / 2 + kWidth / 2 * r.x);
    *py = (int)(kHeight / 2 - kHeight / 2 * r.y);
    return true;
}

int Channel(unsigned c, int shift)
{
    return (c >> shift) & 0xFF;
}

bool Near(unsigned c, const int rgb[3], int tolerance)
{
    return abs(Channel(c, 16) - rgb[0]) <= tolerance && abs(Channel(c, 8) - rgb[1]) <= tolerance &&
           abs(Channel(c, 0) - rgb[2]) <= tolerance;
}

const int kClear[3] = {25, 102, 51}; // the table colour
} // namespace

// --- The game and its components, as far as the rules engine and the animations reach them ---

Cards *Game::GetCards()
{
    return g_cards;
}
GenClass *Game::GetGenClass()
{
    return g_gen;
}
KivCards *Game::GetKivCards()
{
    return nullptr;
}
_UserOptions *Game::GetUserOptions()
{
    return g_options.get();
}
_ResolutionSettings *Game::GetResolutionSettings()
{
    return &g_resolution;
}
DecksLoadedState *Game::GetDecksLoadedState()
{
    return &g_deck_state;
}
Anim *Game::GetAnim()
{
    return g_anim;
}
AnimPlayer *Game::GetAnimPlayer()
{
    return &g_player;
}
AnimGameOver *Game::GetAnimGameOver()
{
    return &g_celebration;
}
GameTime *Game::GetGameTime()
{
    return &g_clock;
}
GameMenu *Game::GetGameMenu()
{
    return &g_menu;
}
Stats *Game::GetStats()
{
    return &g_stats;
}
Sound *Game::GetSound()
{
    return &g_sound;
}
Effects *Game::GetEffects()
{
    return &g_effects;
}
Tutorials *Game::GetTutorials()
{
    return &g_tutorials;
}
TutPlay *Game::GetTutPlay()
{
    return &g_tutplay;
}
MWin *Game::GetMWin()
{
    return &g_mwin;
}
MainCC *Game::GetMainCC()
{
    return &g_main;
}
InGameCC *Game::GetInGameCC()
{
    return &g_in_game;
}
GameCC *Game::GetGameCC()
{
    return &g_game_cc;
}
Score *Game::GetScore()
{
    return &g_score;
}
UserClass *Game::GetUserClass()
{
    return &g_user;
}
_UserInfo *Game::GetUserInfo()
{
    return &g_user_info;
}
Cameras *Game::GetCameras()
{
    return &g_cameras;
}
int Game::GetGameState()
{
    return 3;
}
EngFont *Game::GetFont()
{
    return nullptr;
}
_UserSingleGameOptions *UserClass::GetGameOptionsForCurrentGame()
{
    return &g_game_options;
}
// Cards fly three times as fast as at the default game speed, to keep the run short.
void UserClass::UpdateCardSpeed()
{
    g_options->cardSpeed = 21;
}
const char *MainGetProgramName()
{
    return "Corvella";
}
void Modules_GetTableAspectRatioScales(float *sx, float *sy, _EngLayout)
{
    *sx = 1;
    *sy = 1;
}
char DecksGetPlayerDeckMark(Game *)
{
    return 0;
}
void AnimPlayer::Tick(char) {}
void AnimPlayer::Render() {}
char AnimPlayer::IsPlaying()
{
    return false;
}
void AnimGameOver::Start(float) {}
char AnimGameOver::IsOn()
{
    return false;
}
void AnimGameOver::Stop() {}
void AnimGameOver::Tick() {}
void GameTime::GameOver() {}
void GameTime::StartAfterDeal() {}
void GameMenu::ReturnToMainMenu(int) {}
void Stats::AddCurrentGame(char, char, char) {}
void Sound::Play(int) {}
void Sound::PlayFoundationSound(int) {}
void Sound::PlayEndGameMusic() {}
void Effects::StopAll() {}
void Effects::DoFoundation(const _Vector3d *, const _Vector3d *) {}
void Cameras::SetView(int) {}
char Tutorials::AllowsGameInput()
{
    return true;
}
void Tutorials::CheckFirstGame() {}
char Tutorials::OnGameWon()
{
    return false;
}
void TutPlay::UpdatePointersOnGenCurrentChange() {}
void TutPlay::UpdateArrows() {}
void MainCC::EndGame() {}
void InGameCC::UpdateUndoRedoButtons() {}
void GameCC::WriteSnapshotToSavedGame() {}
void Score::CalculateCurrentScore() {}
char MWin::IsOn()
{
    return false;
}
MWinScreens *MWin::GetScreens()
{
    return &g_screens;
}
char MWin::PopupMessage(const char *, const char *, MWinPopupCB, void *)
{
    return true;
}
char MWinScreens::StartScreen(unsigned id, char)
{
    if (id == 16)
        g_game_over_screens++;
    return true;
}
char MWinScreens::GotoScreen(unsigned id, void *)
{
    if (id == 16)
        g_game_over_screens++;
    return true;
}
char MWin::Startup()
{
    return true;
}
char MWin::Shutdown()
{
    return true;
}
char MWin::IsPopupOn()
{
    return false;
}
char MWin::PopupMessageForTime(const char *, const char *, float, char)
{
    return true;
}
// This program's step after the last card animation: the pickable cards and the highlights
// follow the piles (the game's autoplay hook already runs as the animations' finish callback).
void GenClass::AfterAnimationStep()
{
    UpdatePickableCardsList();
    ClearAllCardHighlights();
}
unsigned MWinScreens::GetCurrentScreenID()
{
    return 0;
}

// The card set-up glue: card and board measures of the desktop; the empty spaces stay blank.
void GenKivSetupDimensions(GenClass *g, float scaleX, float scaleY)
{
    if (!g_cards || !g)
        return;
    g_cards->SetCardDimensions(5.8f * scaleX, 8.12f * scaleY, 0.05f, 1, 1, 1);
    g->boardWidth = 75;
    g->boardHeight = 60;
    g->boardHalfWidth = 37.5f;
    g->boardHalfHeight = 30;
}
void GenKivSetFoundationBaseRank(GenClass *, int) {}
void GenKivSetDeckCardSpace(GenClass *g, char kind)
{
    if (g)
        g->gen.vars.deckSpaceKind = kind;
}
void GenKivSetupCardGroupModelsAndTextures(GenClass *, CardGroup *group, char setOwner)
{
    if (group && setOwner)
        group->SetCardsOwner(g_cards);
}
void GenKivSetTableauAndFanSpaceRanks(GenClass *, int) {}

namespace
{
const char *const kCodes[] = {"FLGA", "BRIG", "STON", "TWEN", "GAPS", "POSQ", "POSH"};
const int kNumCodes = (int)(sizeof(kCodes) / sizeof(kCodes[0]));
const int kSeed = 7;

class ReserveGridDealsProgram : public EngProgram
{
public:
    Game game;
    int frames = 0;
    int current = -1;
    bool dealing = false;
    const char *shotRequested = nullptr;

    char InitCB(char *) override
    {
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        return true;
    }
    char CreateGraphicsObjectsCB() override
    {
        if (!g_cards)
        {
            g_cards = new Cards(&game);
            g_cards->SetTextureDefaults();
            g_cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 1, 1, 1);
            g_cards->SetPathFilenameCB(PathCB);
            g_cards->SetXfileFilenameCB(XfileCB);
            g_cards->SetTextureFilenameCB(TextureCB, nullptr);
            const std::string faces = g_out + "/faces";
            if (!WriteFaces(faces, g_cards))
            {
                Log("FAIL could not write the faces");
                return false;
            }
            g_cards->SetGeneratedCardsFolder(faces.c_str());
        }
        bool ok = true;
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
                ok = g_cards->LoadCardFace((_CardsSuit)suit, (_CardsRank)rank) && ok;
        Check(ok, "all 52 faces loaded");
        Check(g_cards->LoadCardBack(&game), "back loaded");
        Check(g_cards->LoadCardShadow(&game), "shadow loaded");
        if (!g_gen)
        {
            g_gen = new GenClass(&game);
            g_anim = new Anim(&game);
            g_anim->Reset();
            g_gen->GamesSetupCurrentGames();
        }
        return true;
    }
    void DestroyGraphicsObjectsCB() override
    {
        if (g_cards)
            g_cards->DestroyGraphics();
    }
    void ExitCB() override
    {
        delete g_anim;
        g_anim = nullptr;
        delete g_gen;
        g_gen = nullptr;
        delete g_cards;
        g_cards = nullptr;
    }
    void SetCamera()
    {
        EngDevice *device = eng_current_device;
        const _Vector3d eye = {0, -1, 100}, target = {0, 0, 0};
        device->SetPerspectiveFieldOfView(45, false);
        device->SetPerspectiveAspect((float)kWidth / kHeight, false);
        device->SetPerspectiveNearAndFarPlanes(1, 500, true);
        device->SetViewMatrixLookAt(&eye, &target);
    }
    void StartGame(int i)
    {
        const int num = g_gen->GamesGetGameNumFromNameCode(kCodes[i], 1);
        Check(num >= 0, "%s is in the games list", kCodes[i]);
        g_gen->currentGameNum = num;
        g_gen->StartNewGameWithSeed(kSeed, 1);
        dealing = true;
    }
    char TickCB() override
    {
        frames++;
        if (frames > 60 * 300)
        {
            Check(false, "every game was dealt within five minutes of frames");
            RequestQuit();
            return true;
        }
        if (!g_gen || shotRequested)
            return true;
        SetCamera();
        if (current < 0)
        {
            StartGame(current = 0);
            return true;
        }
        g_gen->Tick();
        if (g_anim->IsOn())
            return true;
        if (dealing)
        {
            // The deal and the autoplay after it have ended.
            dealing = false;
            shotRequested = kCodes[current];
            return true;
        }
        if (++current >= kNumCodes)
        {
            RequestQuit();
            return true;
        }
        StartGame(current);
        return true;
    }

    void RenderCB() override
    {
        if (!g_gen || !g_cards || current < 0)
        {
            EngProgram::RenderCB();
            return;
        }
        EngDevice *device = eng_current_device;
        device->SetClearColour(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f);
        device->ClearScreenAndZBuffer();
        SetCamera();
        device->TurnOffLighting();
        device->TurnOffZBuffer();
        g_cards->EnableCardBlending();
        g_gen->RenderCardGroups();
        g_cards->AnimRenderAll();
        g_cards->DisableCardBlending();
        if (shotRequested)
        {
            CheckShot(shotRequested);
            shotRequested = nullptr;
        }
    }

    // The top card of a pile: drawn inside the window, its face colour when face up, not the
    // table when face down. The point looked at lies in the card's upper part, which the next
    // row of a pyramid leaves uncovered.
    void CheckTopCard(const char *code, CardGroup *pile)
    {
        const Card *top = pile->GetTopCard();
        if (!top)
            return;
        const float hw = g_cards->GetHalfCardWidth(), hh = g_cards->GetHalfCardHeight();
        const float x = pile->position.x + top->position.x, y = pile->position.y + top->position.y;
        int left, bottom, right, topEdge, px, py;
        Project(x - hw, y - hh, 0, &left, &bottom);
        Project(x + hw, y + hh, 0, &right, &topEdge);
        Check(left >= 0 && right < kWidth && topEdge >= 0 && bottom < kHeight,
              "%s: %s %d lies inside the window (%d..%d, %d..%d)", code, pile->name, pile->place_id, left,
              right, topEdge, bottom);
        // A card lying across is looked at in its middle, which its neighbours leave uncovered; a
        // card of the overlapping reserve row at its left part, which the next card leaves free.
        const float lookX = pile->place_id >= GEN_SET_RESERVE && pile->place_id < GEN_SET_DEAL &&
                                    g_gen->IsCurrentGameCode("FLGA") + g_gen->IsCurrentGameCode("BRIG") +
                                        g_gen->IsCurrentGameCode("STON")
                                ? x - 0.6f * hw
                                : x;
        Project(lookX, pile->angle != 0 ? y : y + 0.3f * 2 * hh, 0, &px, &py);
        const unsigned c = g_frame.At(px, py);
        if (top->face_up)
        {
            int rgb[3];
            FaceColour(top->suit, top->rank, rgb);
            Check(Near(c, rgb, 12), "%s: %s %d shows its top card (%06x)", code, pile->name, pile->place_id,
                  c & 0xFFFFFF);
        }
        else
            Check(!Near(c, kClear, 8), "%s: %s %d shows a card back", code, pile->name, pile->place_id);
    }

    void CheckShot(const char *code)
    {
        if (!g_frame.Read())
        {
            Check(false, "%s: frame read back", code);
            return;
        }
        Check(g_frame.Save(code), "%s saved", code);
        Check(g_gen->CardsDoIntegrityCheck("dealt"), "%s: every card once after the deal", code);
        _Gen &live = g_gen->gen;
        const _GenVars &v = live.vars;
        if (v.deckInPlay || live.deck.num_cards)
            CheckTopCard(code, &live.deck);
        if (v.wasteInPlay)
            CheckTopCard(code, &live.waste);
        for (int i = 0; i < v.numFoundations; i++)
            CheckTopCard(code, &live.foundations[i]);
        for (int i = 0; i < v.numCells; i++)
            CheckTopCard(code, &live.cells[i]);
        for (int i = 0; i < v.numTableaus; i++)
            CheckTopCard(code, &live.tableaus[i]);
        for (int i = 0; i < v.numReserves; i++)
            CheckTopCard(code, &live.reserves[i]);
        for (int i = 0; i < v.numFans; i++)
            CheckTopCard(code, &live.fans[i]);
    }
};
} // namespace

// --- The application's side of the start-up ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    ReserveGridDealsProgram *program = new ReserveGridDealsProgram;
    g_program = program;
    const char result = program->Init(instance, command_line);
    if (result >= 1)
        return true;
    *exit_code = result < 0 ? 0 : -1;
    return false;
}

void MainDeleteMainProgram()
{
    if (!g_program)
        return;
    g_program->Close();
    delete g_program;
    g_program = nullptr;
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &g_parms;
}

int main(int argc, char **argv)
{
    if (argc > 1)
        g_out = argv[1];
    mkdir(g_out.c_str(), 0755);
    g_log = fopen((g_out + "/reserve_grid_deals.log").c_str(), "w");
    g_options = std::make_unique<_UserOptions>();
    UserOptionsSetFieldDefaults(g_options.get());
    g_options->endGameCards = 0;
    g_options->cardSounds = 0;
    g_options->cardSpeed = 7;
    g_game_options.autoplayLevel = 0;
    memset(&g_resolution, 0, sizeof(g_resolution));
    g_resolution.card_texture_quality = 1;
    memset(&g_user_info, 0, sizeof(g_user_info));
    memset(&g_parms, 0, sizeof(g_parms));
    g_parms.x = -1;
    g_parms.y = -1;
    g_parms.width = kWidth;
    g_parms.height = kHeight;
    g_parms.bits_per_pixel = 32;
    g_parms.windowed = true;
    const int code = EngWinMainRunFromArguments(1, argv);
    Log("exit %d, %d checks, %d failed", code, g_checks, g_failures);
    if (g_log)
        fclose(g_log);
    return (code == 0 && g_failures == 0 && g_checks > 50) ? 0 : 1;
}
