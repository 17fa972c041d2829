// Whole-program test of the game families' tables on a real window and device: each game of the
// FreeCell, Spider, Scorpion, Rouge et Noir, Yukon, Harp, Agnes, Pyramid, Forty Thieves, Canfield
// and Coleopter families is dealt from a fixed seed with the card animations running frame by
// frame. Just after the deal the table is read back, saved as a TGA picture named after the
// game's code, and checked by pixels: the top card of every pile in use is drawn inside the
// window, a face-up card in its own face colour (so that no other pile covers it), a face-down
// card not in the table colour.
//
// The faces are plain colours, one per card, written by this program into its output folder.
//
// Arguments: the output folder (screenshots, faces and the log). Exit code 0 when every check
// passed.

#include "cards/Cards.h"
#include "engine/core/EngProgram.h"
#include "rules/GenClass.h"
#include "tests/e2e/E2eRulesSupport.h"

#include <string.h>

namespace
{
const char *const kCodes[] = {"FRCE", "BAGA", "EIOF", "SEAT", "THCE", "SPID", "SP3S", "SP2S", "SP1S",
                              "SPTD", "SPTT", "SPT3", "SPT2", "SPT1", "SIMO", "SIMJ", "SCOR", "SCR2",
                              "SCII", "SCI2", "WASP", "TBMI", "DSCR", "DSC2", "RENO", "YUKO", "RUSO",
                              "DOYU", "HARP", "GARG", "STEP", "AGBE", "AGSO", "PYRA", "TUTO", "GIZA",
                              "TRPE", "FOTH", "FOTE", "NUTE", "STRE", "FOR8", "WAMO", "CANF", "COLE"};
const int kNumCodes = (int)(sizeof(kCodes) / sizeof(kCodes[0]));
const int kSeed = 7;

// The frame read back for the checks.
E2eFrame g_frame(kE2eWidth, kE2eHeight);

class FamilyDealsProgram : public E2eRulesProgram
{
public:
    int frames = 0;
    int current = -1;
    bool dealing = false;

    void StartGame(int i)
    {
        const int num = e2e_gen->GamesGetGameNumFromNameCode(kCodes[i], 1);
        E2eCheck(num >= 0, "%s is in the games list", kCodes[i]);
        e2e_gen->currentGameNum = num;
        e2e_gen->StartNewGameWithSeed(kSeed, 1);
        dealing = true;
    }
    char TickCB() override
    {
        frames++;
        if (frames > 60 * 300)
        {
            E2eCheck(false, "every game was dealt within five minutes of frames");
            RequestQuit();
            return true;
        }
        if (!e2e_gen || shotRequested)
            return true;
        SetCamera();
        if (current < 0)
        {
            StartGame(current = 0);
            return true;
        }
        e2e_gen->Tick();
        if (e2e_anim->IsOn())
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

    // The table is drawn from the first deal on.
    bool TableShown() override { return current >= 0; }

    // The top card of a pile: drawn inside the window, its face colour when face up, not the
    // table when face down. The point looked at lies in the card's upper part, which the next
    // row of a pyramid leaves uncovered.
    void CheckTopCard(const char *code, CardGroup *pile)
    {
        const Card *top = pile->GetTopCard();
        if (!top)
            return;
        const float hw = e2e_cards->GetHalfCardWidth(), hh = e2e_cards->GetHalfCardHeight();
        const float x = pile->position.x + top->position.x, y = pile->position.y + top->position.y;
        int left, bottom, right, topEdge, px, py;
        g_frame.Project(x - hw, y - hh, 0, &left, &bottom);
        g_frame.Project(x + hw, y + hh, 0, &right, &topEdge);
        E2eCheck(left >= 0 && right < kE2eWidth && topEdge >= 0 && bottom < kE2eHeight,
                 "%s: %s %d lies inside the window (%d..%d, %d..%d)", code, pile->name, pile->place_id, left,
                 right, topEdge, bottom);
        g_frame.Project(x, y + 0.3f * 2 * hh, 0, &px, &py);
        const unsigned c = g_frame.At(px, py);
        if (top->face_up)
        {
            int rgb[3];
            E2eFaceColour(top->suit, top->rank, rgb);
            E2eCheck(E2eNear(c, rgb, 12), "%s: %s %d shows its top card (%06x)", code, pile->name,
                     pile->place_id, c & 0xFFFFFF);
        }
        else
            E2eCheck(!E2eNear(c, kE2eClear, 8), "%s: %s %d shows a card back", code, pile->name,
                     pile->place_id);
    }

    void CheckShot(const char *code) override
    {
        if (!g_frame.Read())
        {
            E2eCheck(false, "%s: frame read back", code);
            return;
        }
        E2eCheck(g_frame.Save(e2e_out, code), "%s saved", code);
        E2eCheck(e2e_gen->CardsDoIntegrityCheck("dealt"), "%s: every card once after the deal", code);
        _Gen &live = e2e_gen->gen;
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
    return E2eInitProgram(new FamilyDealsProgram, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &e2e_parms;
}

int main(int argc, char **argv)
{
    E2eRulesSetup(argc, argv, "family_deals.log");
    return E2eRunAndReport(argv, 100);
}
