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

#include "tests/e2e/E2eRulesSupport.h"

namespace
{
const char *const kCodes[] = {"FLGA", "BRIG", "STON", "TWEN", "GAPS", "POSQ", "POSH"};
const int kNumCodes = (int)(sizeof(kCodes) / sizeof(kCodes[0]));

// A pile lying across is looked at in its middle, which its neighbours leave uncovered.
class ReserveGridDealsProgram : public E2eDealsProgram
{
public:
    ReserveGridDealsProgram() : E2eDealsProgram(kCodes, kNumCodes, true) {}

protected:
    // A card of the overlapping reserve row is looked at in its left part, which the next card
    // leaves free.
    float LookX(const CardGroup *pile, float x, float hw) override
    {
        return pile->place_id >= GEN_SET_RESERVE && pile->place_id < GEN_SET_DEAL &&
                       e2e_gen->IsCurrentGameCode("FLGA") + e2e_gen->IsCurrentGameCode("BRIG") +
                           e2e_gen->IsCurrentGameCode("STON")
                   ? x - 0.6f * hw
                   : x;
    }
};
} // namespace

// --- The application's side of the start-up ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    return E2eInitProgram(new ReserveGridDealsProgram, instance, command_line, exit_code);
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
    E2eRulesSetup(argc, argv, "reserve_grid_deals.log");
    return E2eRunAndReport(argv, 50);
}
