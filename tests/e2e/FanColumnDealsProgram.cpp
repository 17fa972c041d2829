// Whole-program test of the game families' tables on a real window and device: each game of the
// La Belle Lucie, Baker's Dozen, Tournament, Calculation and Queen of Italy families and Beleaguered
// Castle, Kingsdown Eights, Golf, Aces Up, Kings, Miss Milligan, Baroness, Giant, New York, Penguin,
// Black Hole, Curds and Whey and Bristol is dealt from a fixed seed with the card animations running
// frame by frame. Just after the deal the table is read back, saved as a TGA picture named after the
// game's code, and checked by pixels: the top card of every pile in use is drawn inside the window, a
// face-up card in its own face colour (so that no other pile covers it), a face-down card not in the
// table colour.
//
// The faces are plain colours, one per card, written by this program into its output folder.
//
// Arguments: the output folder (screenshots, faces and the log). Exit code 0 when every check
// passed.

#include "tests/e2e/E2eRulesSupport.h"

namespace
{
const char *const kCodes[] = {"LBLU", "TSAD", "FANN", "INTE", "SHAM", "BECA", "BADO", "CAIS",
                              "GDMS", "CRUL", "PERS", "TOUR", "CICY", "LNIV", "KDN8", "GOLF",
                              "ACUP", "KING", "MIMI", "BARO", "CALC", "SIRT", "STRA", "QOIT",
                              "BLBR", "GIAN", "NEYO", "PENG", "BLHO", "CUWH", "BRIS"};
const int kNumCodes = (int)(sizeof(kCodes) / sizeof(kCodes[0]));
} // namespace

// --- The application's side of the start-up ---

// A pile lying across is looked at in its middle, which its neighbours leave uncovered.
char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    return E2eInitProgram(new E2eDealsProgram(kCodes, kNumCodes, true), instance, command_line, exit_code);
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
    E2eRulesSetup(argc, argv, "fan_column_deals.log");
    return E2eRunAndReport(argv, 100);
}
