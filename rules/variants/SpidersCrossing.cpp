// Spiders Crossing (SPCO) and Spiders Crossing Triple Deck (SCTD).
//
// A Spider whose next cards wait face up in a row of cells, one above each tableau. Cards in
// the cells may be played onto the tableaus at any time; a click on the stock moves the cards
// still in the cells onto the tableaus below them and deals a fresh card into every cell.
// Complete runs from king to ace in one suit leave for the foundations as in Spider.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
enum
{
    CODE_SPCO = 96,
    CODE_SCTD = 97,
};

struct SpidersCrossingMember
{
    int code;
    int numCards;
    int numDealCards;
    int numTableaus;
    int numCells;
    int numFoundations;
};

const SpidersCrossingMember spiders_crossing_members[] = {
    {CODE_SPCO, 104, 68, 9, 9, 8},
    {CODE_SCTD, 156, 79, 11, 11, 12},
};
} // namespace

char GenClass::InitSpidersCrossing()
{
    const SpidersCrossingMember *m = &spiders_crossing_members[0];
    for (const SpidersCrossingMember &member : spiders_crossing_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(m->numCards, m->numDealCards, 2, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_DOWN_IN_SUIT;
    v.dropTableau = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.pickupCell = GEN_RULE_ONE_CARD;
    v.dropCell = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::SpidersCrossingDealSetup);
    SetSelectionCB(&GenClass::SpidersCrossingSelection);
    SetAutoplayCB(&GenClass::SpidersCrossingAutoplay);

    // X0 the gap between tableaus in card widths. The cells stand in a row above the
    // tableaus, one above each; the stock at the top left and the foundations spread along
    // the rest of the top row without spaces.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float gap = GameLayoutsGetCurGameXVar(0, 0) * w;
    StdSetNTableausPosition(m->numTableaus, 0, stdTopY2Low - 1.1f * h, gap, 1);
    const int last = m->numTableaus - 1;
    StdSetNCellsPosition(m->numCells, gen.tableaus[0].position.x, stdTopY2Low, gap, 0, 0);
    StdSetNFoundationsBetween(m->numFoundations, 13, gen.tableaus[1].position.x, stdTopY2Copy,
                              gen.tableaus[last].position.x, stdTopY2Copy, 1, 0, 0);
    StdSetDeckPosition(gen.tableaus[0].position.x, stdTopY2Copy, 1, 0);
    FinishGameSetup();
    return true;
}

char GenClass::SpidersCrossingDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    _Deal &deal = gen.deal;
    const int cells = gen.vars.numCells;
    const int tableaus = gen.vars.numTableaus;
    const int toTableaus = deal.group.num_cards - cells;
    if (cells <= 0 || tableaus <= 0 || toTableaus < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        if (i < toTableaus)
        {
            deal.place[i] = GEN_SET_TABLEAU + i % tableaus;
            deal.group.card[i].face_up = 0;
        }
        else
        {
            deal.place[i] = GEN_SET_CELL + (i - toTableaus);
            deal.group.card[i].face_up = 1;
        }
    }
    return true;
}

char GenClass::SpidersCrossingSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_CELL))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    int occupied = 0, first = -1;
    for (int c = 0; c < gen.vars.numCells && c < GEN_MAX_CELLS; c++)
        if (gen.cells[c].num_cards > 0)
        {
            occupied++;
            if (first < 0)
                first = c;
        }
    if (occupied > 0)
    {
        GenAnim *anim = game ? game->GetAnim() : nullptr;
        if (!anim)
            return false;
        // Every card goes to the tableau below its cell.
        anim->SetupMoveNCardsFromCellsToTableaus(occupied, first, first, 1, 1, 1, 0.4f);
        anim->SetFinishCB(&GenClass::SpidersCrossingRefillCells);
        return true;
    }
    if (gen.deck.num_cards > 0)
        return SpidersCrossingRefillCells(0, 0, 0);
    return false;
}

char GenClass::SpidersCrossingRefillCells(int, int, char)
{
    if (gen.deck.num_cards <= 0)
    {
        SpidersCrossingAutoplay(0, 0, 0);
        return true;
    }
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    int n = gen.vars.numCells;
    if (n > gen.deck.num_cards)
        n = gen.deck.num_cards;
    anim->SetupMoveNCardsFromDeckToCells(n, 0, 1, 0.5f);
    anim->SetFinishCB(&GenClass::SpidersCrossingAutoplay);
    return true;
}

char GenClass::SpidersCrossingAutoplay(int, int, char)
{
    if (FamilyTurnOverTableauTop(&GenClass::SpidersCrossingAutoplay))
        return false;
    const _GenVars &v = gen.vars;
    for (int t = 0; t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
    {
        const CardGroup *tab = &gen.tableaus[t];
        if (tab->num_cards < 13)
            continue;
        // The top thirteen cards: face up, one suit, king down to ace.
        const int base = tab->num_cards - 13;
        char whole = true;
        for (int i = 0; whole && i < 13; i++)
        {
            const Card &c = tab->card[base + i];
            whole = c.face_up && c.suit == tab->card[base].suit && c.rank == 13 - i;
        }
        if (!whole)
            continue;
        int target = -1;
        for (int f = 0; f < v.numFoundations && f < GEN_MAX_FOUNDATIONS && target < 0; f++)
            if (gen.foundations[f].num_cards == 0)
                target = f;
        if (target < 0)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return false;
        }
        GenAnim *anim = game ? game->GetAnim() : nullptr;
        if (!anim)
            return false;
        anim->SetupMoveNCardsFromTableauToFoundation(13, t, target, 0.6f);
        anim->SetFinishCB(&GenClass::SpidersCrossingFoundationFilledCB);
        return false;
    }
    return false;
}

char GenClass::SpidersCrossingFoundationFilledCB(int, int, char)
{
    const int last = gen.vars.numFoundations - 1;
    if (last < 0 || last >= GEN_MAX_FOUNDATIONS)
        return false;
    if (gen.foundations[last].num_cards == 0)
    {
        SpidersCrossingAutoplay(0, 0, 0);
        return false;
    }
    return SetGameOver();
}
