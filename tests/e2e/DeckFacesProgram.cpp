// Whole-program test of the card-face generator: the faces, back and side of a standard deck are
// made from the generated Data folder's element pictures at quality 2, loaded by the card set and
// laid out on the table (one overlapping row per suit, a few cards apart, a face-down pile). The
// frame is read back, checked at known points of the cards and saved as a TGA picture.
//
// Argument: the output folder (screenshot, generated pictures and the log). Exit code 0 when
// every check passed.

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "game/Game.h"
#include "platform/d3d9/D3DXMath.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
_EngCreateWindowParms g_parms;
EngProgram *g_program = nullptr;
std::string g_out = ".";
std::string g_back_file;
FILE *g_log = nullptr;
int g_failures = 0;
int g_checks = 0;
const int kWidth = 960, kHeight = 720;
const int kClear[3] = {25, 102, 51}; // the table colour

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

const char *TextureCB(Game *, Cards *, _CardsTextureFilenameType type, char *half, char, void *)
{
    if (half)
        *half = 0;
    switch (type)
    {
        case CARDS_TEXTURE_BACK:
            return g_back_file.c_str();
        case CARDS_TEXTURE_BACK_FALLBACK:
            return "Data\\CardBacks\\Back Blue.jpg";
        case CARDS_TEXTURE_SHADOW:
            return "Data\\Main\\0157.dat";
        default:
            return nullptr;
    }
}

struct Frame
{
    std::vector<unsigned> pixels = std::vector<unsigned>(kWidth * kHeight);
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

int Brightness(unsigned c)
{
    return (Channel(c, 16) + Channel(c, 8) + Channel(c, 0)) / 3;
}

bool IsTable(unsigned c)
{
    return abs(Channel(c, 16) - kClear[0]) <= 6 && abs(Channel(c, 8) - kClear[1]) <= 6 &&
           abs(Channel(c, 0) - kClear[2]) <= 6;
}

// Dark (ink) pixels inside a part of a card given in fractions of the card, row 0 at the top.
int InkIn(float cx, float cy, float fx0, float fy0, float fx1, float fy1)
{
    const float w = 5.8f, h = 8.12f;
    int x0, y0, x1, y1;
    Project(cx - w / 2 + fx0 * w, cy + h / 2 - fy0 * h, 0, &x0, &y0);
    Project(cx - w / 2 + fx1 * w, cy + h / 2 - fy1 * h, 0, &x1, &y1);
    int ink = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            ink += Brightness(g_frame.At(x, y)) < 110;
    return ink;
}

struct Shown
{
    int suit, rank;
    float x, y;
};
// The cards laid out apart, every one whole.
const Shown kShown[] = {{1, 1, 14, 17}, {0, 10, 21, 17}, {3, 7, 28, 17}, {2, 12, 35, 17},
                        {3, 13, 14, 5}, {0, 11, 21, 5},  {2, 1, 28, 5}};

class DeckFacesProgram : public EngProgram
{
public:
    Game game;
    Cards *cards = nullptr;
    std::vector<std::unique_ptr<CardGroup>> groups;
    int frames = 0;
    bool done = false;

    char InitCB(char *) override
    {
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        return true;
    }

    bool GenerateDeck()
    {
        cards->GenerateInit();
        // Pictures of an earlier run would pass as up to date.
        const std::string gen = g_out + "/DeckGen";
        std::error_code ec;
        std::filesystem::remove_all(gen, ec);
        mkdir(gen.c_str(), 0755);
        Check(cards->DecksSetPaths("Data\\DeckSettings", "Data\\Elements", nullptr, gen.c_str()),
              "deck paths set");
        _DeckOptionsOld options;
        DecksSetDefaultOptions(&options, 1);
        options.cur_back_desktop = 4; // the falcon
        Check(DecksSetupElementPathsForCardBackAndDeckSide(cards, &options, 0), "back and side elements set");
        Check(cards->GenerateSetCardTextureSizeFromQuality(2, 0), "quality 2");
        const signed char made = cards->DecksGenerateDeckIfNeeded(0, 0, 0);
        Check(made == 1, "deck %s generated (%d)", cards->DecksGetDeckNameDesktop(0), made);
        Check(cards->DecksGenerateDeckIfNeeded(0, 0, 1) == 0, "then up to date");
        g_back_file = std::string(cards->GenerateGetGeneratedCardsPath()) + "/ba.tga";
        EngTga side;
        Check(
            side.LoadFromFile((std::string(cards->GenerateGetGeneratedCardsPath()) + "/ds.tga").c_str(), 1) &&
                side.GetWidth() == 256,
            "deck side written at 256");
        return made == 1;
    }

    char CreateGraphicsObjectsCB() override
    {
        if (!cards)
        {
            cards = new Cards(&game);
            cards->SetTextureDefaults();
            cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 1, 1, 1);
            cards->SetPathFilenameCB(PathCB);
            cards->SetTextureFilenameCB(TextureCB, nullptr);
            if (!GenerateDeck())
                return true;
        }
        bool ok = true;
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
                ok = cards->LoadCardFace((_CardsSuit)suit, (_CardsRank)rank) && ok;
        Check(ok, "all 52 generated faces loaded");
        Check(cards->LoadCardBack(&game), "generated back loaded");
        return true;
    }

    void DestroyGraphicsObjectsCB() override
    {
        if (cards)
            cards->DestroyGraphics();
    }

    CardGroup *NewGroup(const char *name, short capacity, float x, float y, _CardsGroupAlignType type,
                        float gap, short place)
    {
        groups.push_back(std::make_unique<CardGroup>(nullptr, name));
        CardGroup *g = groups.back().get();
        g->Setup(cards, name, capacity, 0, 1, 1, x, y, 0, 1, type, 0, gap, 0, gap, 0, 0, place, -1);
        return g;
    }

    void SetUpTable()
    {
        for (int suit = 0; suit < 4; suit++)
        {
            CardGroup *row =
                NewGroup("Row", 13, -33, 22 - 10.0f * suit, CARDS_ALIGN_RIGHT, 0.55f, 600 + suit);
            for (int rank = 1; rank <= 13; rank++)
                row->AddNewCard(1, suit, rank, 0, 1);
        }
        int i = 0;
        for (const Shown &s : kShown)
        {
            CardGroup *g = NewGroup("Shown", 1, s.x, s.y, CARDS_ALIGN_STACK, 0, 100 + i++);
            g->AddNewCard(1, s.suit, s.rank, 0, 1);
        }
        CardGroup *pile = NewGroup("Deck", 8, 35, 5, CARDS_ALIGN_STACK, 0, 400);
        for (int j = 0; j < 8; j++)
            pile->AddNewCard(0, j % 4, j + 1, 0, 1);
    }

    char TickCB() override
    {
        if (++frames > 600)
        {
            Check(false, "the run ended in time");
            RequestQuit();
        }
        if (cards && groups.empty())
            SetUpTable();
        return true;
    }

    void RenderCB() override
    {
        if (!cards || groups.empty() || done)
        {
            EngProgram::RenderCB();
            return;
        }
        EngDevice *device = eng_current_device;
        device->SetClearColour(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f);
        device->ClearScreenAndZBuffer();
        const _Vector3d eye = {0, -1, 70}, target = {0, 0, 0};
        device->SetPerspectiveFieldOfView(45, false);
        device->SetPerspectiveAspect((float)kWidth / kHeight, false);
        device->SetPerspectiveNearAndFarPlanes(1, 500, true);
        device->SetViewMatrixLookAt(&eye, &target);
        device->TurnOffLighting();
        device->TurnOffZBuffer();
        cards->EnableCardBlending();
        for (auto &g : groups)
            cards->RenderCardGroup(g.get());
        cards->DisableCardBlending();
        if (frames >= 3)
        {
            done = true;
            CheckTable();
            RequestQuit();
        }
    }

    void CheckTable()
    {
        if (!g_frame.Read())
        {
            Check(false, "frame read");
            return;
        }
        g_frame.Save("deck-faces");
        int px, py;
        // The ace of spades: one large pip in the middle, a rank index at the top left only
        // (the turned one sits at the bottom right), so a card drawn upside down or mirrored shows.
        const Shown &as = kShown[0];
        Project(as.x, as.y, 0, &px, &py);
        Check(Brightness(g_frame.At(px, py)) < 80, "ace of spades has its pip in the middle (%06X)",
              g_frame.At(px, py) & 0xFFFFFF);
        Check(InkIn(as.x, as.y, 0.08f, 0.05f, 0.3f, 0.22f) > 20, "ace of spades index at the top left");
        Check(InkIn(as.x, as.y, 0.7f, 0.78f, 0.92f, 0.95f) > 20, "turned index at the bottom right");
        Check(InkIn(as.x, as.y, 0.08f, 0.78f, 0.3f, 0.95f) == 0, "nothing at the bottom left");
        Check(InkIn(as.x, as.y, 0.7f, 0.05f, 0.92f, 0.22f) == 0, "nothing at the top right");
        // Paper between the pips of the ten of hearts; the heart pips are red.
        const Shown &th = kShown[1];
        Project(th.x, th.y, 0, &px, &py);
        Check(Brightness(g_frame.At(px, py)) > 200, "ten of hearts shows paper in the middle (%06X)",
              g_frame.At(px, py) & 0xFFFFFF);
        Project(th.x - 5.8f * 0.22f, th.y + 8.12f * 0.32f, 0, &px, &py);
        const unsigned pip = g_frame.At(px, py);
        Check(Channel(pip, 16) > 150 && Channel(pip, 8) < 100, "ten of hearts has a red pip (%06X)",
              pip & 0xFFFFFF);
        // The court picture fills the middle of the king of clubs.
        const Shown &kc = kShown[4];
        Check(InkIn(kc.x, kc.y, 0.3f, 0.3f, 0.7f, 0.7f) > 50, "king of clubs has a picture");
        // The face-down pile shows the back, not the table and not paper.
        Project(35, 5, 0, &px, &py);
        const unsigned back = g_frame.At(px, py);
        Check(!IsTable(back) && Brightness(back) < 230, "pile shows the back (%06X)", back & 0xFFFFFF);
        // Every row's last card (the king) lies whole on the table, the table shows between rows.
        for (int suit = 0; suit < 4; suit++)
        {
            Project(-33 + 12 * 0.55f * 5.8f, 22 - 10.0f * suit, 0, &px, &py);
            Check(!IsTable(g_frame.At(px, py)), "row %d king drawn", suit);
        }
        Project(-20, 17, 0, &px, &py);
        Check(IsTable(g_frame.At(px, py)), "table between the rows (%06X)", g_frame.At(px, py) & 0xFFFFFF);
        Log("%d checks, %d failed", g_checks, g_failures);
    }

    void ExitCB() override
    {
        groups.clear();
        delete cards;
        cards = nullptr;
    }
};
} // namespace

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    DeckFacesProgram *program = new DeckFacesProgram;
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

const char *MainGetProgramName()
{
    return "Corvella Deck Faces Test";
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
    g_log = fopen((g_out + "/deck_faces.log").c_str(), "w");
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
    return (code == 0 && g_failures == 0 && g_checks > 15) ? 0 : 1;
}
