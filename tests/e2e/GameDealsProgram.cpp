// Whole-program test of every game's table on a real window and device: each game of the rules
// engine's game table (or of one slice of it) is dealt from a fixed seed with the card animations
// running frame by frame. Just after the deal the table is read back, saved as a TGA picture named
// after the game's code, and checked by pixels: the top card of every pile in use is drawn inside
// the window, a face-up card in its own face colour (so that no other pile covers it), a face-down
// card not in the table colour.
//
// The faces are plain colours, one per card, written by this program into its output folder.
//
// Arguments: the output folder (screenshots, faces and the log), then optionally the slice k and
// the number of slices n (1 <= k <= n): the k-th of n runs of consecutive games of the table, so
// that the runs together deal every game once. Exit code 0 when every check passed.

#include "tests/e2e/E2eRulesSupport.h"

#include <string.h>

namespace
{
const int kSeed = 7;

// The games dealt: FullGameList[deal_first] up to, not including, FullGameList[deal_end].
int deal_first = 0, deal_end = GEN_NUM_GAMES;

// A game whose reserve row overlaps, each card covering the right part of the one before.
bool OverlappingReserveRow(const char *code)
{
    return !strcmp(code, "FLGA") || !strcmp(code, "BRIG") || !strcmp(code, "STON");
}

class GameDealsProgram : public E2eRulesProgram
{
public:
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
            StartGame(current = deal_first);
            return true;
        }
        E2eTickTable();
        if (e2e_anim->IsOn())
            return true;
        if (dealing)
        {
            // The deal and the autoplay after it have ended.
            dealing = false;
            shotRequested = FullGameList[current].code;
            return true;
        }
        if (++current >= deal_end)
        {
            RequestQuit();
            return true;
        }
        StartGame(current);
        return true;
    }

private:
    int frames = 0;
    int current = -1; // the entry of the game table being dealt
    bool dealing = false;
    E2eFrame frame{kE2eWidth, kE2eHeight}; // the frame read back for the checks

    void StartGame(int entry)
    {
        const char *code = FullGameList[entry].code;
        const int num = e2e_gen->GamesGetGameNumFromNameCode(code, 1);
        E2eCheck(num >= 0, "%s is in the games list", code);
        e2e_gen->currentGameNum = num;
        e2e_gen->StartNewGameWithSeed(kSeed, 1);
        dealing = true;
    }

    // The table is drawn from the first deal on.
    bool TableShown() override { return current >= 0; }

    // The top card of a pile: drawn inside the window, its face colour when face up, not the
    // table when face down. The point looked at lies in the card's upper part, which the next
    // row of a pyramid leaves uncovered; a pile lying across is looked at in its middle, which
    // its neighbours leave uncovered; a card of an overlapping reserve row in its left part,
    // which the next card leaves free.
    void CheckTopCard(const char *code, CardGroup *pile)
    {
        const Card *top = pile->GetTopCard();
        if (!top)
            return;
        const float hw = e2e_cards->GetHalfCardWidth(), hh = e2e_cards->GetHalfCardHeight();
        const float x = pile->position.x + top->position.x, y = pile->position.y + top->position.y;
        int left, bottom, right, topEdge, px, py;
        frame.Project(x - hw, y - hh, 0, &left, &bottom);
        frame.Project(x + hw, y + hh, 0, &right, &topEdge);
        E2eCheck(left >= 0 && right < kE2eWidth && topEdge >= 0 && bottom < kE2eHeight,
                 "%s: %s %d lies inside the window (%d..%d, %d..%d)", code, pile->name, pile->place_id, left,
                 right, topEdge, bottom);
        const bool inReserveRow =
            OverlappingReserveRow(code) && pile->place_id >= GEN_SET_RESERVE && pile->place_id < GEN_SET_DEAL;
        frame.Project(inReserveRow ? x - 0.6f * hw : x, pile->angle != 0 ? y : y + 0.3f * 2 * hh, 0, &px,
                      &py);
        const unsigned c = frame.At(px, py);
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
        if (!frame.Read())
        {
            E2eCheck(false, "%s: frame read back", code);
            return;
        }
        E2eCheck(frame.Save(e2e_out, code), "%s saved", code);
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

E2E_PROGRAM_HOOKS(GameDealsProgram)

int main(int argc, char **argv)
{
    if (!E2eRulesSlice(argc, argv, &deal_first, &deal_end))
        return 2;
    E2eRulesSetup(argc, argv, "game_deals.log");
    E2eLog("dealing games %d..%d of the table", deal_first, deal_end - 1);
    // Every game gives at least a listing, a picture, an integrity check and two checks of a pile.
    return E2eRunAndReport(argv, 5 * (deal_end - deal_first));
}
