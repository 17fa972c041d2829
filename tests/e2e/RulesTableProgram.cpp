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
#include "engine/core/EngProgram.h"
#include "rules/GenClass.h"
#include "tests/e2e/E2eRulesSupport.h"

#include <string.h>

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

// A deal that the move preference below wins (turning three).
const int kWinningSeed = 15;

// The frame read back for the checks.
E2eFrame g_frame(kE2eWidth, kE2eHeight);

class RulesTableProgram : public E2eRulesProgram
{
public:
    Phase phase = PHASE_DEALING;
    int frames = 0;
    int moves = 0, clicks = 0, drags = 0, stockClicks = 0, idleClicks = 0;
    int wonFrames = 0;
    bool midShotTaken = false;

    void GamesReady() override
    {
        e2e_gen->currentGameNum = e2e_gen->GamesGetGameNumFromNameCode("KLON", 1);
        e2e_gen->StartNewGameWithSeed(kWinningSeed, 1);
    }

    // The pointer to the pixel where a table point is drawn, as the window delivers it.
    void PointerTo(float x, float y)
    {
        int px, py;
        g_frame.Project(x, y, 0, &px, &py);
        e2e_gen->MouseMove((float)px, (float)py);
    }
    // The upper part of card index of a pile, which the next card leaves visible.
    void PointerToCard(CardGroup *pile, int index)
    {
        const float y = pile->position.y + pile->card[index].position.y + 0.4f * e2e_cards->GetCardHeight();
        PointerTo(pile->position.x + pile->card[index].position.x, y);
    }
    void Click()
    {
        e2e_gen->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        e2e_gen->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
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
        e2e_gen->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        const Card *top = to->GetTopCard();
        PointerTo(to->position.x + (top ? top->position.x : 0), to->position.y + (top ? top->position.y : 0));
        e2e_gen->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
        drags++;
    }

    // One move by the preference; false when none is left.
    bool PlayOneMove()
    {
        _Gen &live = e2e_gen->gen;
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
        for (int f = 0; f < e2e_gen->gen.vars.numFoundations; f++)
            n += e2e_gen->gen.foundations[f].num_cards;
        return n;
    }

    char TickCB() override
    {
        frames++;
        if (frames > 60 * 240)
        {
            E2eCheck(false, "the game ended within four minutes of frames (%d moves)", moves);
            RequestQuit();
            return true;
        }
        if (!e2e_gen || shotRequested)
            return true;
        SetCamera();
        E2eTickTable();
        if (e2e_anim->IsOn())
            return true;
        switch (phase)
        {
            case PHASE_DEALING:
                shotRequested = "1-dealt";
                phase = PHASE_PLAYING;
                break;
            case PHASE_PLAYING:
                if (e2e_gen->gen.gameOver)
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
                    E2eCheck(false, "the deal was won (stuck after %d moves, %d on foundations)", moves,
                             OnFoundations());
                    shotRequested = "3-stuck";
                    phase = PHASE_DONE;
                }
                else
                {
                    PointerTo(e2e_gen->gen.deck.position.x, e2e_gen->gen.deck.position.y);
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

    bool ShowsFace(const Card *c, float x, float y)
    {
        int px, py, rgb[3];
        E2eFaceColour(c->suit, c->rank, rgb);
        g_frame.Project(x, y, 0, &px, &py);
        return E2eNear(g_frame.At(px, py), rgb, 12);
    }

    void CheckShot(const char *name) override
    {
        if (!g_frame.Read())
        {
            E2eCheck(false, "%s: frame read back", name);
            return;
        }
        E2eCheck(g_frame.Save(e2e_out, name), "%s saved", name);
        _Gen &live = e2e_gen->gen;
        if (!strcmp(name, "1-dealt"))
        {
            for (int t = 0; t < live.vars.numTableaus; t++)
            {
                CardGroup *pile = &live.tableaus[t];
                E2eCheck(pile->num_cards == t + 1, "1-dealt: tableau %d holds %d cards", t, pile->num_cards);
                const Card *top = pile->GetTopCard();
                if (top)
                    E2eCheck(top->face_up && ShowsFace(top, pile->position.x + top->position.x,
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
                E2eCheck(ShowsFace(top, pile->position.x, pile->position.y),
                         "%s: foundation %d shows its %d of suit %d", name, f, top->rank, top->suit);
        }
        if (!strcmp(name, "3-won"))
        {
            E2eCheck(OnFoundations() == 52 && live.gameOver, "3-won: every card on the foundations");
            for (int t = 0; t < live.vars.numTableaus; t++)
            {
                int px, py;
                g_frame.Project(live.tableaus[t].position.x, live.tableaus[t].position.y - 5, 0, &px, &py);
                E2eCheck(E2eNear(g_frame.At(px, py), kE2eClear, 8), "3-won: tableau %d is empty table", t);
            }
            E2eCheck(clicks > 0 && drags > 0 && stockClicks > 0,
                     "3-won: %d clicks, %d drags and %d stock clicks", clicks, drags, stockClicks);
            E2eCheck(e2e_game_over_screens == 1, "3-won: the game-over screen was asked for once (%d)",
                     e2e_game_over_screens);
            E2eCheck(e2e_gen->CardsDoIntegrityCheck("won"), "3-won: every card once");
        }
    }
};
} // namespace

// --- The application's side of the start-up ---

E2E_PROGRAM_HOOKS(RulesTableProgram)

int main(int argc, char **argv)
{
    E2eRulesSetup(argc, argv, "rules_table.log");
    return E2eRunAndReport(argv, 10);
}
