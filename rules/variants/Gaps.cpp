// Gaps (GAPS).
//
// The 52 cards lie in four rows of thirteen; the aces are taken out, leaving four gaps. A card
// may move into a gap whose left neighbour is the card one rank lower in its suit, and any 2
// into a gap at the start of a row. A click on the stock gathers every card not yet in order
// from its row's 2 and deals them again (three times at most). The game is won when every row
// runs from 2 to king in one suit.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
const int gaps_rows = 4, gaps_columns = 13, gaps_positions = gaps_rows * gaps_columns;

// How many cards of the row stay in place before a reshuffle: a 2 at its start and the cards
// of its suit following it in order.
int GapsRunInPlace(GenClass *g, int row)
{
    int n = 0;
    int suit = -1;
    for (int c = 0; c < gaps_columns; c++)
    {
        const CardGroup &t = g->gen.tableaus[row * gaps_columns + c];
        if (t.num_cards != 1 || t.card[0].rank != c + 2 || (suit >= 0 && (int)t.card[0].suit != suit))
            break;
        suit = (int)t.card[0].suit;
        n++;
    }
    return n;
}
} // namespace

char GenClass::InitGaps()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 3.5f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.familyCounter = 3;

    SetDealSetupCB(&GenClass::GapsDealSetup);
    SetSelectionCB(&GenClass::GapsSelection);
    SetAutoplayCB(&GenClass::GapsCheckWin);

    // X0 the gap between columns (card widths), Y0 the gap between rows (card heights). The
    // grid is centred on the board; the aces' reserve and the stock stand below it.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float xStep = (1 + GameLayoutsGetCurGameXVar(0, 0)) * w;
    const float yStep = (1 + GameLayoutsGetCurGameYVar(0, 0)) * h;
    StdSetNTableausPosition(gaps_positions, 0, 0, 0, 2);
    CardGroup *groups[gaps_positions];
    for (int r = 0; r < gaps_rows; r++)
        for (int c = 0; c < gaps_columns; c++)
        {
            CardGroup *t = &gen.tableaus[r * gaps_columns + c];
            t->SetAlignmentType(CARDS_ALIGN_STACK, 0, 0, 0, 0, 0);
            t->MoveTo(c * xStep, -r * yStep, t->position.z);
            groups[r * gaps_columns + c] = t;
        }
    StdCenterCardGroups(groups, gaps_positions, 1, 1, 0);
    const float bottom = gen.tableaus[gaps_positions - 1].position.y - yStep;
    StdSetReservesOptions(1, 0, 0, 0, 0);
    StdSetReservePosition(gen.tableaus[gaps_positions - gaps_columns].position.x, bottom);
    StdSetDeckPosition(gen.tableaus[gaps_positions - 1].position.x, bottom, 1, 0);
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

char GenClass::GapsDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    char occupied[gaps_positions];
    for (int i = 0; i < gaps_positions; i++)
        occupied[i] = gen.tableaus[i].num_cards > 0;
    int p = 0;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        for (int tries = 0; tries < 5 && occupied[p]; tries++)
        {
            // Past the run of occupied positions and one further, wrapping after the last.
            for (int steps = 0; steps < gaps_positions && occupied[p]; steps++)
                p = (p + 1) % gaps_positions;
            p = (p + 1) % gaps_positions;
        }
        if (gen.vars.familyCounter < 2 && p % gaps_columns == 0 && !occupied[p])
            p = (p + 1) % gaps_positions;
        const Card &card = deck.card[deck.num_cards - 1 - i];
        deal.group.card[i].face_up = 1;
        if (card.rank == 1)
            deal.place[i] = GEN_SET_RESERVE;
        else
        {
            deal.place[i] = GEN_SET_TABLEAU + p;
            occupied[p] = 1;
        }
        p = (p + 1) % gaps_positions;
    }
    return true;
}

char GenClass::GapsCanMoveTo(int origin, Card *card, int target, char avoidFutileMoves)
{
    if (!card || target < 0 || target >= gaps_positions || gen.tableaus[target].num_cards != 0)
        return false;
    if (target % gaps_columns == 0)
    {
        if (card->rank != 2)
            return false;
        if (avoidFutileMoves && origin >= 0 && origin % gaps_columns == 0 && origin + 1 < gaps_positions)
        {
            const CardGroup &next = gen.tableaus[origin + 1];
            if (next.num_cards == 1 && next.card[0].rank == 3 && next.card[0].suit == card->suit)
                return false;
        }
        return true;
    }
    const CardGroup &left = gen.tableaus[target - 1];
    return left.num_cards == 1 && left.card[0].suit == card->suit && left.card[0].rank + 1 == card->rank;
}

char GenClass::GapsSelection(int event, int pressed, char checkOnly)
{
    if (pressed || checkOnly || gen.selection.group.num_cards > 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    const int set = GetGroupSetFromPlace(currentPlace);
    if (set == GEN_SET_TABLEAU)
    {
        const int from = currentPlace - GEN_SET_TABLEAU;
        if (from < 0 || from >= gaps_positions || gen.tableaus[from].num_cards != 1 || !anim)
            return false;
        Card *card = &gen.tableaus[from].card[0];
        for (int to = 0; to < gaps_positions; to++)
            if (GapsCanMoveTo(from, card, to, 0))
            {
                anim->SetupMoveNCardsFromTableauToTableau(1, from, to, 1.0f);
                anim->SetFinishCB(&GenClass::GapsCheckWin);
                CountMoveFrom(currentPlace, 1);
                return true;
            }
        return false;
    }
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    if (gen.vars.familyCounter <= 0)
        return true;
    // Every card out of order goes back to the stock, rows in order.
    for (int r = 0; r < gaps_rows; r++)
    {
        const int stay = GapsRunInPlace(this, r);
        for (int c = stay; c < gaps_columns; c++)
        {
            CardGroup *t = &gen.tableaus[r * gaps_columns + c];
            if (t->num_cards <= 0)
                continue;
            Card moving = t->card[0];
            moving.face_up = 0;
            gen.deck.AddCard(&moving, 0, 1, 1);
            t->num_cards = 0;
            t->UpdateAll(1);
        }
    }
    gen.deck.UpdateAll(1);
    if (anim)
    {
        anim->SetupPause(3.5f);
        anim->SetFinishCB(&GenClass::GapsReshuffle);
    }
    else
        GapsReshuffle(0, 0, 0);
    return false;
}

char GenClass::GapsReshuffle(int, int, char)
{
    const CardGroup &aces = gen.reserves[0];
    char onlyAces = aces.num_cards == 4;
    for (int i = 0; i < aces.num_cards && onlyAces; i++)
        onlyAces = aces.card[i].rank == 1;
    if (gen.deck.num_cards > 48 || !onlyAces)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    Shuffle();
    if (gen.vars.familyCounter > 0)
        gen.vars.familyCounter--;
    UpdateDeckSpacePicture(1);
    if (!ResetDealGroup(gen.deck.num_cards))
        return false;
    gen.deal.group.SetNumCards((short)gen.deck.num_cards);
    if (!GapsDealSetup(0, 0, 0))
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (anim)
    {
        anim->SetupFromDeal(0);
        anim->SetFinishCB(&GenClass::GapsCheckWin);
    }
    return true;
}

char GenClass::GapsCheckWin(int, int, char)
{
    if (gen.gameOver)
        return false;
    for (int r = 0; r < gaps_rows; r++)
        if (GapsRunInPlace(this, r) < gaps_columns - 1)
            return false;
    SetGameOver();
    return false;
}
