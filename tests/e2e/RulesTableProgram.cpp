// Whole-program test of the rules engine on a real window and device: a Klondike deal is played
// to a win with pointer events only. Each move goes through the engine's pointer code as the
// window would deliver it: the pointer is moved to the pixel where a card is drawn, pressed,
// moved to the pixel of the target pile and released (a drag), or pressed and released on the
// spot (a click, which sends the card to a foundation by a quick move, or deals from the stock).
// The card animations run frame by frame. The table is read back at the start, midway and at
// the end, checked by pixels and saved as TGA pictures.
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
// A deal that the move preference below wins (turning three).
const int kWinningSeed = 15;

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
// --- The player: a fixed move preference, played with the pointer ---

bool Black(int suit)
{
    return suit == CARDS_SUIT_SPADES || suit == CARDS_SUIT_CLUBS;
}

bool FoundationTakes(CardGroup *f, const Card *c)
{
    const Card *top = f->GetTopCard();
    if (!top)
        return c->rank == 1;
    return top->suit == c->suit && top->rank + 1 == c->rank;
}

bool TableauTakes(CardGroup *t, const Card *c)
{
    const Card *top = t->GetTopCard();
    if (!top)
        return c->rank == 13;
    return top->face_up && Black(top->suit) != Black(c->suit) && top->rank == c->rank + 1;
}

enum Phase
{
    PHASE_DEALING,
    PHASE_PLAYING,
    PHASE_WON,
    PHASE_DONE,
};

class RulesTableProgram : public EngProgram
{
public:
    Game game;
    Phase phase = PHASE_DEALING;
    int frames = 0;
    int moves = 0, clicks = 0, drags = 0, stockClicks = 0, idleClicks = 0;
    int wonFrames = 0;
    bool midShotTaken = false;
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
            g_gen->currentGameNum = g_gen->GamesGetGameNumFromNameCode("KLON", 1);
            g_gen->StartNewGameWithSeed(kWinningSeed, 1);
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

    // The pointer to the pixel where a table point is drawn, as the window delivers it.
    void PointerTo(float x, float y)
    {
        int px, py;
        Project(x, y, 0, &px, &py);
        g_gen->MouseMove((float)px, (float)py);
    }
    // The upper part of card index of a pile, which the next card leaves visible.
    void PointerToCard(CardGroup *pile, int index)
    {
        const float y = pile->position.y + pile->card[index].position.y + 0.4f * g_cards->GetCardHeight();
        PointerTo(pile->position.x + pile->card[index].position.x, y);
    }
    void Click()
    {
        g_gen->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        g_gen->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
    }
    void ClickCard(CardGroup *pile, int index)
    {
        PointerToCard(pile, index);
        Click();
        clicks++;
    }
    void Drag(CardGroup *from, int index, CardGroup *to)
    {
        PointerToCard(from, index);
        g_gen->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        const Card *top = to->GetTopCard();
        PointerTo(to->position.x + (top ? top->position.x : 0), to->position.y + (top ? top->position.y : 0));
        g_gen->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
        drags++;
    }

    // One move by the preference; false when none is left.
    bool PlayOneMove()
    {
        _Gen &live = g_gen->gen;
        const int nt = live.vars.numTableaus, nf = live.vars.numFoundations;
        for (int f = 0; f < nf; f++)
        {
            if (live.waste.num_cards && FoundationTakes(&live.foundations[f], live.waste.GetTopCard()))
            {
                ClickCard(&live.waste, live.waste.num_cards - 1);
                return true;
            }
            for (int t = 0; t < nt; t++)
            {
                CardGroup *from = &live.tableaus[t];
                if (from->num_cards && FoundationTakes(&live.foundations[f], from->GetTopCard()))
                {
                    ClickCard(from, from->num_cards - 1);
                    return true;
                }
            }
        }
        for (int t = 0; t < nt; t++)
        {
            CardGroup *from = &live.tableaus[t];
            int first = -1;
            for (int i = 0; i < from->num_cards && first < 0; i++)
                if (from->card[i].face_up)
                    first = i;
            if (first < 0 || (first == 0 && from->card[0].rank == 13))
                continue;
            for (int u = 0; u < nt; u++)
            {
                CardGroup *to = &live.tableaus[u];
                if (u != t && (to->num_cards || from->card[first].rank == 13) &&
                    TableauTakes(to, &from->card[first]))
                {
                    Drag(from, first, to);
                    return true;
                }
            }
        }
        if (live.waste.num_cards)
            for (int t = 0; t < nt; t++)
                if (TableauTakes(&live.tableaus[t], live.waste.GetTopCard()))
                {
                    Drag(&live.waste, live.waste.num_cards - 1, &live.tableaus[t]);
                    return true;
                }
        return false;
    }

    int OnFoundations()
    {
        int n = 0;
        for (int f = 0; f < g_gen->gen.vars.numFoundations; f++)
            n += g_gen->gen.foundations[f].num_cards;
        return n;
    }

    char TickCB() override
    {
        frames++;
        if (frames > 60 * 240)
        {
            Check(false, "the game ended within four minutes of frames (%d moves)", moves);
            RequestQuit();
            return true;
        }
        if (!g_gen || shotRequested)
            return true;
        SetCamera();
        g_gen->Tick();
        if (g_anim->IsOn())
            return true;
        switch (phase)
        {
            case PHASE_DEALING:
                shotRequested = "1-dealt";
                phase = PHASE_PLAYING;
                break;
            case PHASE_PLAYING:
                if (g_gen->gen.gameOver)
                {
                    phase = PHASE_WON;
                    break;
                }
                if (!midShotTaken && OnFoundations() >= 20)
                {
                    midShotTaken = true;
                    shotRequested = "2-midway";
                    break;
                }
                if (PlayOneMove())
                {
                    moves++;
                    idleClicks = 0;
                }
                else if (++idleClicks > 2 * (52 / 3 + 2))
                {
                    Check(false, "the deal was won (stuck after %d moves, %d on foundations)", moves,
                          OnFoundations());
                    shotRequested = "3-stuck";
                    phase = PHASE_DONE;
                }
                else
                {
                    PointerTo(g_gen->gen.deck.position.x, g_gen->gen.deck.position.y);
                    Click();
                    stockClicks++;
                }
                break;
            case PHASE_WON:
                // Let the end of the game run its frames.
                if (++wonFrames > 30)
                {
                    shotRequested = "3-won";
                    phase = PHASE_DONE;
                }
                break;
            case PHASE_DONE:
                RequestQuit();
                break;
        }
        return true;
    }

    void RenderCB() override
    {
        if (!g_gen || !g_cards)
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

    bool ShowsFace(const Card *c, float x, float y)
    {
        int px, py, rgb[3];
        FaceColour(c->suit, c->rank, rgb);
        Project(x, y, 0, &px, &py);
        return Near(g_frame.At(px, py), rgb, 12);
    }

    void CheckShot(const char *name)
    {
        if (!g_frame.Read())
        {
            Check(false, "%s: frame read back", name);
            return;
        }
        Check(g_frame.Save(name), "%s saved", name);
        _Gen &live = g_gen->gen;
        if (!strcmp(name, "1-dealt"))
        {
            for (int t = 0; t < live.vars.numTableaus; t++)
            {
                CardGroup *pile = &live.tableaus[t];
                Check(pile->num_cards == t + 1, "1-dealt: tableau %d holds %d cards", t, pile->num_cards);
                const Card *top = pile->GetTopCard();
                if (top)
                    Check(top->face_up && ShowsFace(top, pile->position.x + top->position.x,
                                                    pile->position.y + top->position.y),
                          "1-dealt: tableau %d shows its top card", t);
            }
            return;
        }
        // Each foundation shows its top card.
        for (int f = 0; f < live.vars.numFoundations; f++)
        {
            CardGroup *pile = &live.foundations[f];
            const Card *top = pile->GetTopCard();
            if (top)
                Check(ShowsFace(top, pile->position.x, pile->position.y),
                      "%s: foundation %d shows its %d of suit %d", name, f, top->rank, top->suit);
        }
        if (!strcmp(name, "3-won"))
        {
            Check(OnFoundations() == 52 && live.gameOver, "3-won: every card on the foundations");
            for (int t = 0; t < live.vars.numTableaus; t++)
            {
                int px, py;
                Project(live.tableaus[t].position.x, live.tableaus[t].position.y - 5, 0, &px, &py);
                Check(Near(g_frame.At(px, py), kClear, 8), "3-won: tableau %d is empty table", t);
            }
            Check(clicks > 0 && drags > 0 && stockClicks > 0,
                  "3-won: %d clicks, %d drags and %d stock clicks", clicks, drags, stockClicks);
            Check(g_game_over_screens == 1, "3-won: the game-over screen was asked for once (%d)",
                  g_game_over_screens);
            Check(g_gen->CardsDoIntegrityCheck("won"), "3-won: every card once");
        }
    }
};
} // namespace

// --- The application's side of the start-up ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    RulesTableProgram *program = new RulesTableProgram;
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
    g_log = fopen((g_out + "/rules_table.log").c_str(), "w");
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
    return (code == 0 && g_failures == 0 && g_checks > 10) ? 0 : 1;
}
