// Whole-program test of the card-face generator: the faces, back and side of a standard deck are
// made from the generated Data folder's element pictures at quality 2, loaded by the card set and
// laid out on the table (one overlapping row per suit, a few cards apart, a face-down pile). The
// frame is read back, checked at known points of the cards and saved as a TGA picture.
//
// Argument: the output folder (screenshot, generated pictures and the log). Exit code 0 when
// every check passed.

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "tests/support/FakeCardsHost.h"
#include "tests/e2e/E2eSupport.h"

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
std::string g_out = ".";
std::string g_back_file;
const int kWidth = 960, kHeight = 720;
const int kClear[3] = {25, 102, 51}; // the table colour

const char *TextureCB(CardsHost *, Cards *, _CardsTextureFilenameType type, char *half, char, void *)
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

E2eFrame g_frame(kWidth, kHeight);

int Brightness(unsigned c)
{
    return (E2eChannel(c, 16) + E2eChannel(c, 8) + E2eChannel(c, 0)) / 3;
}

bool IsTable(unsigned c)
{
    return abs(E2eChannel(c, 16) - kClear[0]) <= 6 && abs(E2eChannel(c, 8) - kClear[1]) <= 6 &&
           abs(E2eChannel(c, 0) - kClear[2]) <= 6;
}

// Dark (ink) pixels inside a part of a card given in fractions of the card, row 0 at the top.
int InkIn(float cx, float cy, float fx0, float fy0, float fx1, float fy1)
{
    const float w = 5.8f, h = 8.12f;
    int x0, y0, x1, y1;
    g_frame.Project(cx - w / 2 + fx0 * w, cy + h / 2 - fy0 * h, 0, &x0, &y0);
    g_frame.Project(cx - w / 2 + fx1 * w, cy + h / 2 - fy1 * h, 0, &x1, &y1);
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
    FakeCardsHost game;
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
        E2eCheck(cards->DecksSetPaths("Data\\DeckSettings", "Data\\Elements", nullptr, gen.c_str()),
                 "deck paths set");
        _DeckOptionsOld options;
        DecksSetDefaultOptions(&options, 1);
        options.cur_back_desktop = 4; // the falcon
        E2eCheck(DecksSetupElementPathsForCardBackAndDeckSide(cards, &options, 0),
                 "back and side elements set");
        E2eCheck(cards->GenerateSetCardTextureSizeFromQuality(2, 0), "quality 2");
        const signed char made = cards->DecksGenerateDeckIfNeeded(0, 0, 0);
        E2eCheck(made == 1, "deck %s generated (%d)", cards->DecksGetDeckNameDesktop(0), made);
        E2eCheck(cards->DecksGenerateDeckIfNeeded(0, 0, 1) == 0, "then up to date");
        g_back_file = std::string(cards->GenerateGetGeneratedCardsPath()) + "/ba.tga";
        EngTga side;
        E2eCheck(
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
            cards->SetPathFilenameCB(LoadCardsGetPath);
            cards->SetTextureFilenameCB(TextureCB, nullptr);
            if (!GenerateDeck())
                return true;
        }
        bool ok = true;
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
                ok = cards->LoadCardFace((_CardsSuit)suit, (_CardsRank)rank) && ok;
        E2eCheck(ok, "all 52 generated faces loaded");
        E2eCheck(cards->LoadCardBack(&game), "generated back loaded");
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
            E2eCheck(false, "the run ended in time");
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
            E2eCheck(false, "frame read");
            return;
        }
        g_frame.Save(g_out, "deck-faces");
        int px, py;
        // The ace of spades: one large pip in the middle, a rank index at the top left only
        // (the turned one sits at the bottom right), so a card drawn upside down or mirrored shows.
        const Shown &as = kShown[0];
        g_frame.Project(as.x, as.y, 0, &px, &py);
        E2eCheck(Brightness(g_frame.At(px, py)) < 80, "ace of spades has its pip in the middle (%06X)",
                 g_frame.At(px, py) & 0xFFFFFF);
        E2eCheck(InkIn(as.x, as.y, 0.08f, 0.05f, 0.3f, 0.22f) > 20, "ace of spades index at the top left");
        E2eCheck(InkIn(as.x, as.y, 0.7f, 0.78f, 0.92f, 0.95f) > 20, "turned index at the bottom right");
        E2eCheck(InkIn(as.x, as.y, 0.08f, 0.78f, 0.3f, 0.95f) == 0, "nothing at the bottom left");
        E2eCheck(InkIn(as.x, as.y, 0.7f, 0.05f, 0.92f, 0.22f) == 0, "nothing at the top right");
        // Paper between the pips of the ten of hearts; the heart pips are red.
        const Shown &th = kShown[1];
        g_frame.Project(th.x, th.y, 0, &px, &py);
        E2eCheck(Brightness(g_frame.At(px, py)) > 200, "ten of hearts shows paper in the middle (%06X)",
                 g_frame.At(px, py) & 0xFFFFFF);
        g_frame.Project(th.x - 5.8f * 0.22f, th.y + 8.12f * 0.32f, 0, &px, &py);
        const unsigned pip = g_frame.At(px, py);
        E2eCheck(E2eChannel(pip, 16) > 150 && E2eChannel(pip, 8) < 100, "ten of hearts has a red pip (%06X)",
                 pip & 0xFFFFFF);
        // The court picture fills the middle of the king of clubs.
        const Shown &kc = kShown[4];
        E2eCheck(InkIn(kc.x, kc.y, 0.3f, 0.3f, 0.7f, 0.7f) > 50, "king of clubs has a picture");
        // The face-down pile shows the back, not the table and not paper.
        g_frame.Project(35, 5, 0, &px, &py);
        const unsigned back = g_frame.At(px, py);
        E2eCheck(!IsTable(back) && Brightness(back) < 230, "pile shows the back (%06X)", back & 0xFFFFFF);
        // Every row's last card (the king) lies whole on the table, the table shows between rows.
        for (int suit = 0; suit < 4; suit++)
        {
            g_frame.Project(-33 + 12 * 0.55f * 5.8f, 22 - 10.0f * suit, 0, &px, &py);
            E2eCheck(!IsTable(g_frame.At(px, py)), "row %d king drawn", suit);
        }
        g_frame.Project(-20, 17, 0, &px, &py);
        E2eCheck(IsTable(g_frame.At(px, py)), "table between the rows (%06X)", g_frame.At(px, py) & 0xFFFFFF);
        E2eLog("%d checks, %d failed", e2e_checks, e2e_failures);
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
    return E2eInitProgram(new DeckFacesProgram, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

const char *MainGetProgramName()
{
    return "Corvella Deck Faces Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &e2e_parms;
}

int main(int argc, char **argv)
{
    if (argc > 1)
        g_out = argv[1];
    mkdir(g_out.c_str(), 0755);
    e2e_log = fopen((g_out + "/deck_faces.log").c_str(), "w");
    E2eSetWindowParms(kWidth, kHeight);
    return E2eRunAndReport(argv, 15);
}
