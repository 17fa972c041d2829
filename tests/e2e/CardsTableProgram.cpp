// Whole-program test of the cards on a real window and device: a deck is dealt into piles of
// several layouts and cards are moved between them by the card animations. At fixed points of
// the run the table is read back, checked pixel by pixel and saved as a TGA picture.
//
// The pictures of the backs, the empty spaces, the rank letters and the shadow come from the
// generated Data folder. The faces stand in for the face generator: one plain colour per card,
// written by this program into its output folder, so that every card can be told by its colour.
//
// With the word "generated" after the output folder the faces and the back are those of the
// current deck instead, made by the card loader and the face generator from the deck settings
// and element pictures of the Data folder; the cards are then told apart by their place only.
//
// Arguments: the output folder (screenshots, faces and the log), optionally "generated". Exit
// code 0 when every check passed.

#include "cards/Cards.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "tests/e2e/E2eSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <string>

namespace
{
std::string g_out = ".";
bool g_generated = false;
Cards *g_cards = nullptr;
std::unique_ptr<_UserOptions> g_options;
_ResolutionSettings g_resolution;
DecksLoadedState g_deck_state;
const int kWidth = 640, kHeight = 480;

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

const char *TextureCB(CardsHost *, Cards *, _CardsTextureFilenameType type, char *half, char custom, void *)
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

struct Frame : E2eFrame
{
    unsigned back_pixel = 0; // the deck's top card, a back, in generated mode
    Frame() : E2eFrame(kWidth, kHeight) {}
};
Frame g_frame;

bool Near(unsigned c, const int rgb[3], int tolerance)
{
    return abs(E2eChannel(c, 16) - rgb[0]) <= tolerance && abs(E2eChannel(c, 8) - rgb[1]) <= tolerance &&
           abs(E2eChannel(c, 0) - rgb[2]) <= tolerance;
}

const int kClear[3] = {25, 102, 51}; // the table colour

// The card at table point (x, y, z) shows this card's face colour.
void CheckFace(const char *shot, float x, float y, float z, int suit, int rank)
{
    int px, py, rgb[3];
    FaceColour(suit, rank, rgb);
    g_frame.Project(x, y, z, &px, &py);
    const unsigned c = g_frame.At(px, py);
    if (g_generated)
    {
        // A generated face is drawn there: not the table and not the back.
        E2eCheck(!Near(c, kClear, 6) && c != g_frame.back_pixel, "%s: face %d/%d at (%d, %d): got %06X", shot,
                 suit, rank, px, py, c & 0xFFFFFF);
        return;
    }
    E2eCheck(Near(c, rgb, 10), "%s: face %d/%d at (%d, %d): got %06X want %02X%02X%02X", shot, suit, rank, px,
             py, c & 0xFFFFFF, rgb[0], rgb[1], rgb[2]);
}

// Something other than the table and other than any face shows at table point (x, y).
void CheckNotTableOrFace(const char *shot, const char *what, float x, float y, float z)
{
    int px, py;
    g_frame.Project(x, y, z, &px, &py);
    const unsigned c = g_frame.At(px, py);
    bool face = false;
    for (int s = 0; s < 4 && !g_generated; s++)
        for (int r = 1; r <= 13; r++)
        {
            int rgb[3];
            FaceColour(s, r, rgb);
            face = face || Near(c, rgb, 4);
        }
    E2eCheck(!Near(c, kClear, 6) && !face, "%s: %s at (%d, %d): got %06X", shot, what, px, py, c & 0xFFFFFF);
}

void CheckTable(const char *shot, float x, float y)
{
    int px, py;
    g_frame.Project(x, y, 0, &px, &py);
    const unsigned c = g_frame.At(px, py);
    E2eCheck(Near(c, kClear, 6), "%s: table at (%d, %d): got %06X", shot, px, py, c & 0xFFFFFF);
}

char NoFourColours(void *)
{
    return false;
}

// --- The application's answers to the card loader ---
} // namespace

class CardsTableHost : public CardsHost
{
public:
    Cards *GetCards() override { return g_cards; }
    LoadCards *GetLoadCards() override { return nullptr; }
    _UserOptions *GetUserOptions() override { return g_options.get(); }
    _ResolutionSettings *GetResolutionSettings() override { return &g_resolution; }
    DecksLoadedState *GetDecksLoadedState() override { return &g_deck_state; }
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout) override
    {
        *sx = 1;
        *sy = 1;
    }
    char GetPlayerDeckMark() override { return 0; }
};

namespace
{

// --- The table ---

enum Step
{
    STEP_START,
    STEP_DEALING,
    STEP_DEALT,
    STEP_BLOCK_MOVE,
    STEP_BLOCK_MOVED,
    STEP_FAN,
    STEP_FAN_DONE,
    STEP_SWAP,
    STEP_DONE,
};

class CardsTableProgram : public EngProgram
{
public:
    CardsTableHost game;
    Cards *cards = nullptr;
    LoadCards *loader = nullptr;
    CardGroup deck{nullptr, "Deck"};
    CardGroup tableau[4] = {CardGroup(nullptr, "Tab0"), CardGroup(nullptr, "Tab1"),
                            CardGroup(nullptr, "Tab2"), CardGroup(nullptr, "Tab3")};
    CardGroup row{nullptr, "Res"}, fan{nullptr, "Fan"}, arc{nullptr, "Arc"}, cell{nullptr, "Cell"};
    EngTexture tableau_space{"TableauSpace"}, cell_space{"CellSpace"}, fresh_space{"FreshSpace"};
    Step step = STEP_START;
    int frames = 0;
    bool shot_requested = false;
    bool flight_shot_taken = false;
    bool ready = false;

    char InitCB(char *command_line) override
    {
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        return true;
    }

    char CreateGraphicsObjectsCB() override
    {
        if (!cards && g_generated)
        {
            cards = new Cards(&game);
            g_cards = cards;
            loader = new LoadCards(&game);
            loader->SetupCallbacks(NoFourColours, nullptr, ENG_LAYOUT_DESKTOP);
            // As the main menu does before a game: make the current deck's pictures when needed.
            E2eCheck(loader->GenerateDeckIfNeeded(0, 0, 1) >= 0, "current deck generated");
        }
        if (g_generated)
        {
            E2eCheck(loader->CreateGraphics() == 1, "card pictures created by the loader");
            E2eCheck(cards->SetCardSpaceRank(0, &tableau_space, 13, 0), "tableau space with K made");
            E2eCheck(cards->SetCardSpaceRank(0, &cell_space, 1, 0), "cell space with A made");
            CheckSpaceLettersChange();
            E2eCheck(cards->IsDeckSideLoaded(), "deck side model loaded");
            return true;
        }
        if (!cards)
        {
            cards = new Cards(&game);
            g_cards = cards;
            cards->SetTextureDefaults();
            cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 1, 1, 1);
            cards->SetPathFilenameCB(LoadCardsGetPath);
            cards->SetXfileFilenameCB(LoadCardsGetXfileName);
            cards->SetTextureFilenameCB(TextureCB, nullptr);
            const std::string faces = g_out + "/faces";
            if (!WriteFaces(faces, cards))
            {
                E2eLog("FAIL could not write the faces");
                return false;
            }
            cards->SetGeneratedCardsFolder(faces.c_str());
        }
        bool ok = true;
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
                ok = cards->LoadCardFace((_CardsSuit)suit, (_CardsRank)rank) && ok;
        E2eCheck(ok, "all 52 faces loaded");
        E2eCheck(cards->LoadCardBack(&game), "back loaded");
        E2eCheck(cards->LoadCardShadow(&game), "shadow loaded");
        E2eCheck(cards->LoadDeckSide(&game, 0.029f * 0.98f, 8.12f * 0.005f * 0.98f, 0.01f),
                 "deck side model loaded");
        E2eCheck(cards->LoadLettersTexture(), "letters loaded");
        E2eCheck(cards->SetCardSpaceRank(0, &tableau_space, 13, 0), "tableau space with K made");
        E2eCheck(cards->SetCardSpaceRank(0, &cell_space, 1, 0), "cell space with A made");
        CheckSpaceLettersChange();
        return true;
    }

    // The pixels of the two textures' pictures are the same (both readable, of one size).
    static bool SamePictures(EngTexture *a, EngTexture *b)
    {
        if (!a->IsOk() || !b->IsOk() || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
            return false;
        _EngTextureGetPixelDataInfo ia{}, ib{};
        bool same = a->GetDX9()->PrepareToGetPixelData(&ia, 0, 0);
        if (same && !b->GetDX9()->PrepareToGetPixelData(&ib, 0, 0))
            same = false;
        for (int y = 0; same && y < a->GetHeight(); y++)
            same = memcmp(static_cast<const char *>(ia.data) + static_cast<size_t>(y) * ia.pitch,
                          static_cast<const char *>(ib.data) + static_cast<size_t>(y) * ib.pitch,
                          static_cast<size_t>(a->GetWidth()) * 4) == 0;
        if (ib.data)
            b->GetDX9()->ReleasePixelData(&ib);
        if (ia.data)
            a->GetDX9()->ReleasePixelData(&ia);
        return same;
    }

    // A space given other letters in turn (as at each deal of a game whose spaces take the rank of a
    // card dealt), then none and its first again, shows each time what a space made afresh shows.
    void CheckSpaceLettersChange()
    {
        struct Letter
        {
            int rank;
            char none;
        } letters[] = {{5, 0}, {12, 0}, {0, 1}, {10, 0}, {1, 0}};
        bool all_same = true;
        for (const Letter &l : letters)
        {
            fresh_space.Unload();
            fresh_space.SetMipmapped(cell_space.IsMipmapped());
            const bool made = cards->SetCardSpaceRank(0, &cell_space, l.rank, l.none) &&
                              cards->SetCardSpaceRank(0, &fresh_space, l.rank, l.none);
            if (!made || !SamePictures(&cell_space, &fresh_space))
            {
                E2eLog("space with rank %d (no letter: %d) differs from one made afresh", l.rank, l.none);
                all_same = false;
            }
        }
        fresh_space.Unload();
        E2eCheck(all_same, "a space given another letter shows what one made afresh shows");
    }

    void DestroyGraphicsObjectsCB() override
    {
        tableau_space.Unload();
        cell_space.Unload();
        fresh_space.Unload();
        if (loader)
            loader->DestroyGraphics();
        else if (cards)
            cards->DestroyGraphics();
    }

    void SetUpTable()
    {
        deck.Setup(cards, "Deck", 52, 52, 0, 1, -30, 18, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 1, 400, -1);
        for (int i = 0; i < 4; i++)
        {
            tableau[i].Setup(cards, "Tab", 20, 0, 1, 1, -16 + 10.0f * i, 18, 0, 1, CARDS_ALIGN_DOWN, 0, 0.22f,
                             0, 0.1f, 0, 0, 200 + i, -1);
            tableau[i].draw_empty_space = 1;
            tableau[i].space_texture = &tableau_space;
        }
        row.Setup(cards, "Res", 20, 0, 1, 1, -30, -8, 0, 1, CARDS_ALIGN_RIGHT, 0, 0.3f, 0, 0.3f, 0, 0, 600,
                  -1);
        fan.Setup(cards, "Fan", 8, 0, 1, 1, 14, -14, 0, 1, CARDS_ALIGN_SPREAD_FAN, 0, 0, 0, 0, 0, 0, 300, -1);
        arc.Setup(cards, "Arc", 3, 0, 1, 1, -6, -18, 0, 1, CARDS_ALIGN_ARC_UP, 3, 0, 0, 0, 0, 0, 301, -1);
        cell.Setup(cards, "Cell", 1, 0, 1, 1, 30, 18, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, 100, -1);
        cell.draw_empty_space = 1;
        cell.space_texture = &cell_space;
    }

    static void StepDone(int slot, void *value)
    {
        CardsTableProgram *p = (CardsTableProgram *)value;
        p->step = (Step)(p->step + 1);
        p->shot_requested = true;
    }

    char TickCB() override
    {
        frames++;
        if (frames > 60 * 60)
        {
            E2eCheck(false, "the run ended in time (step %d)", step);
            RequestQuit();
            return true;
        }
        if (!cards || shot_requested)
            return true;
        switch (step)
        {
            case STEP_START:
                SetUpTable();
                cards->SetTimedLaunchRate(12);
                // Deal 12 cards round the tableaus, face up, launched one after another.
                cards->AnimMoveCardsBetweenGroupsBegin(12, 1, 9, StepDone, this);
                for (int i = 0; i < 12; i++)
                    cards->AnimMoveCardsBetweenGroupsAddCard(&deck, 51 - i, &tableau[i % 4], -1, 1, 0);
                E2eCheck(cards->AnimMoveCardsBetweenGroupsEnd(1), "deal started");
                step = STEP_DEALING;
                break;
            case STEP_DEALT:
                // The three cards of the first tableau fly together into the row.
                E2eCheck(cards->AnimMoveCardsFromEndOfGroupToGroup(3, 3, 1, &tableau[0], &row, 1, 1.5f,
                                                                   StepDone, this, 0),
                         "block move started");
                step = STEP_BLOCK_MOVE;
                break;
            case STEP_BLOCK_MOVED:
                // Five cards from the deck into the spread fan, turned over on the way.
                E2eCheck(cards->AnimMoveCardsFromGroupToGroup(5, 1, 0, 0, &deck, &fan, -1, 1, 6, StepDone,
                                                              this, 0),
                         "fan move started");
                step = STEP_FAN;
                break;
            case STEP_FAN_DONE:
                E2eCheck(cards->AnimMoveCardsFromGroupToGroup(3, 1, 0, 0, &tableau[1], &arc, -1, 1, 8,
                                                              nullptr, nullptr, 0),
                         "arc move started");
                while (cards->AnimIsRunning())
                    cards->DoAnimTickAll(); // landed at once; the swap below is drawn
                E2eCheck(cards->AnimSwapTwoCardsInAGroup(&row, 0, 2, 4, StepDone, this, 0), "swap started");
                step = STEP_SWAP;
                break;
            default:
                break;
        }
        cards->DoAnimTickAll();
        for (CardGroup *g :
             {&deck, &tableau[0], &tableau[1], &tableau[2], &tableau[3], &row, &fan, &arc, &cell})
            g->TickCatchUp();
        return true;
    }

    void DrawTable()
    {
        EngDevice *device = eng_current_device;
        device->SetClearColour(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f);
        device->ClearScreenAndZBuffer();
        const _Vector3d eye = {0, -1, 100}, target = {0, 0, 0};
        device->SetPerspectiveFieldOfView(45, false);
        device->SetPerspectiveAspect((float)kWidth / kHeight, false);
        device->SetPerspectiveNearAndFarPlanes(1, 500, true);
        device->SetViewMatrixLookAt(&eye, &target);
        device->TurnOffLighting();
        device->TurnOffZBuffer();
        cards->EnableCardBlending();
        for (CardGroup *g :
             {&deck, &tableau[0], &tableau[1], &tableau[2], &tableau[3], &row, &fan, &arc, &cell})
            cards->RenderCardGroup(g);
        cards->AnimRenderAll();
        cards->DisableCardBlending();
    }

    void RenderCB() override
    {
        if (!cards || step == STEP_START)
        {
            EngProgram::RenderCB();
            return;
        }
        DrawTable();
        _CardsAnimSlot *slot = cards->GetAnimSlot(0);
        if (step == STEP_BLOCK_MOVE && !flight_shot_taken && slot->running && slot->cards[0].progress >= 0.5f)
        {
            flight_shot_taken = true;
            CheckFlight(slot);
        }
        if (shot_requested)
        {
            shot_requested = false;
            CheckStep();
        }
    }

    // The block in flight: each card is drawn where its drawn copy lies.
    void CheckFlight(_CardsAnimSlot *slot)
    {
        if (!g_frame.Read())
        {
            E2eCheck(false, "frame read");
            return;
        }
        g_frame.Save(g_out, "2-block-in-flight");
        // The first card of the block is drawn last and lies on top.
        _CardsAnimCard *c = &slot->cards[0];
        EngMatrix world;
        Cards::GetCardWorldMatrix(&slot->work_group, &c->drawn_card, &world);
        CheckFace("flight", world.m[12], world.m[13], world.m[14], c->moving_card.suit, c->moving_card.rank);
    }

    void CheckStep()
    {
        if (!g_frame.Read())
        {
            E2eCheck(false, "frame read");
            return;
        }
        switch (step)
        {
            case STEP_DEALT:
                g_frame.Save(g_out, "1-dealt");
                {
                    int px, py;
                    g_frame.Project(deck.position.x, deck.position.y, 0, &px, &py);
                    g_frame.back_pixel = g_frame.At(px, py);
                }
                for (int i = 0; i < 4; i++)
                {
                    E2eCheck(tableau[i].num_cards == 3, "tableau %d holds 3 cards (%d)", i,
                             tableau[i].num_cards);
                    const Card *top = &tableau[i].card[2];
                    CheckFace("dealt", tableau[i].position.x, tableau[i].position.y + top->position.y - 2, 0,
                              top->suit, top->rank);
                    // The part of a lower card that stays visible above the top card.
                    const Card *first = &tableau[i].card[0];
                    CheckFace("dealt", tableau[i].position.x, tableau[i].position.y + 3, 0, first->suit,
                              first->rank);
                }
                CheckNotTableOrFace("dealt", "deck back", deck.position.x, deck.position.y, 0);
                CheckNotTableOrFace("dealt", "empty cell space", cell.position.x, cell.position.y, 0);
                CheckTable("dealt", 0, 0);
                break;
            case STEP_BLOCK_MOVED:
                g_frame.Save(g_out, "3-block-moved");
                E2eCheck(row.num_cards == 3 && tableau[0].num_cards == 0, "block landed in the row");
                for (int i = 0; i < row.num_cards; i++)
                    CheckFace("moved", row.position.x + row.card[i].position.x - (i < 2 ? 2.0f : 0),
                              row.position.y, 0, row.card[i].suit, row.card[i].rank);
                CheckNotTableOrFace("moved", "empty tableau space", tableau[0].position.x,
                                    tableau[0].position.y, 0);
                break;
            case STEP_FAN_DONE:
                g_frame.Save(g_out, "4-fan");
                E2eCheck(fan.num_cards == 5 && deck.num_cards == 35, "five cards in the fan (%d), deck %d",
                         fan.num_cards, deck.num_cards);
                for (int i = 0; i < fan.num_cards; i++)
                    E2eCheck(fan.card[i].face_up, "fan card %d turned face up", i);
                if (fan.num_cards > 0)
                {
                    const Card *top = &fan.card[fan.num_cards - 1];
                    CheckFace("fan", fan.position.x + top->position.x, fan.position.y + top->position.y, 0,
                              top->suit, top->rank);
                }
                break;
            case STEP_DONE:
                g_frame.Save(g_out, "5-swapped-and-arc");
                if (arc.num_cards == 3 && row.num_cards == 3)
                {
                    const Card *mid = &arc.card[1];
                    CheckFace("arc", arc.position.x + mid->position.x, arc.position.y + mid->position.y + 3,
                              0, mid->suit, mid->rank);
                    // After the swap the former first card of the row lies third, on top.
                    const Card *last = &row.card[2];
                    CheckFace("swap", row.position.x + last->position.x, row.position.y, 0, last->suit,
                              last->rank);
                }
                // Every card drawn with its back while the faces are forced down.
                cards->ForceAllCardsFaceDown();
                DrawTable();
                cards->ClearForcedCardFaces();
                if (g_frame.Read() && fan.num_cards > 0)
                {
                    g_frame.Save(g_out, "6-forced-face-down");
                    const Card *top = &fan.card[fan.num_cards - 1];
                    CheckNotTableOrFace("forced", "fan top card back", fan.position.x + top->position.x,
                                        fan.position.y + top->position.y, 0);
                    CheckNotTableOrFace("forced", "row card back", row.position.x + row.card[2].position.x,
                                        row.position.y, 0);
                }
                E2eLog("%d checks, %d failed", e2e_checks, e2e_failures);
                RequestQuit();
                break;
            default:
                break;
        }
    }

    void ExitCB() override
    {
        delete loader;
        loader = nullptr;
        delete cards;
        cards = nullptr;
    }
};
} // namespace

// --- The application's side of the start-up ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    return E2eInitProgram(new CardsTableProgram, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

const char *MainGetProgramName()
{
    return "Corvella Cards Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &e2e_parms;
}

int main(int argc, char **argv)
{
    if (argc > 1)
        g_out = argv[1];
    g_generated = argc > 2 && strcmp(argv[2], "generated") == 0;
    mkdir(g_out.c_str(), 0755);
    // The generated deck goes into a preference folder of this run.
    const std::string data_home = g_out + "/data-home";
    mkdir(data_home.c_str(), 0755);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    PrefFolderSetup("Corvella", 0, nullptr);
    g_options = std::make_unique<_UserOptions>();
    UserOptionsSetFieldDefaults(g_options.get());
    DecksSetDefaultOptions((_DeckOptionsOld *)g_options->deckOptions, 1);
    memset(&g_resolution, 0, sizeof(g_resolution));
    g_resolution.card_texture_quality = 1;
    e2e_log = fopen((g_out + "/cards_table.log").c_str(), "w");
    E2eSetWindowParms(kWidth, kHeight);
    return E2eRunAndReport(argv, 20);
}
