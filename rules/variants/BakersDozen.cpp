// The Baker's Dozen family: Baker's Dozen (BADO), Castles in Spain (CAIS), Good Measure (GDMS),
// Cruel (CRUL) and Perseverance (PERS).
//
// The whole deck is dealt face up into short columns; top cards are played onto foundations
// built up in suit from the ace. After the deal the kings sink to the bottom of their columns
// (except in Castles in Spain). Cruel and Perseverance gather the columns and deal them again,
// four cards a column, when the stock pile is clicked. The deal set-up and the gather-and-redeal
// also serve the Tournament family (rules/variants/Tournament.cpp).

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// Entries of the code table.
enum
{
    BAKERS_CODE_BADO = 5,
    BAKERS_CODE_CAIS = 17,
    BAKERS_CODE_CICY = 20,
    BAKERS_CODE_CRUL = 26,
    BAKERS_CODE_GDMS = 47,
    BAKERS_CODE_LNIV = 57,
    BAKERS_CODE_PERS = 70,
    BAKERS_CODE_TOUR = 107,
};

struct BakersMember
{
    int code;
    int numTableaus;
    EngUInt8 tableauPickup;
    EngUInt8 tableauDrop;
    EngUInt8 emptyTableauDrop;
    EngInt8 redeals; // -1 none or unlimited
};

const BakersMember bakers_members[] = {
    {BAKERS_CODE_BADO, 13, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_ANY_SUIT, GEN_RULE_NOTHING_ON_EMPTY, -1},
    {BAKERS_CODE_CAIS, 13, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, -1},
    {BAKERS_CODE_GDMS, 10, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_ANY_SUIT, GEN_RULE_NOTHING_ON_EMPTY, -1},
    {BAKERS_CODE_CRUL, 12, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_NOTHING_ON_EMPTY, -1},
    {BAKERS_CODE_PERS, 12, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_NOTHING_ON_EMPTY, 2},
};

// Kings sink below the cards at these positions from the bottom of a column.
const int bakers_sink_depth = 3;

bool BakersDealIsReady(const _Gen &g)
{
    return g.inited && g.deal.group.card && g.deal.group.num_cards > 0 &&
           g.deck.num_cards >= g.deal.group.num_cards;
}
} // namespace

char GenClass::InitBakersDozen()
{
    const BakersMember *m = &bakers_members[0];
    for (const BakersMember &member : bakers_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = m->tableauPickup;
    v.dropTableau = m->tableauDrop;
    v.dropEmptyTableau = m->emptyTableauDrop;
    v.tableauSpaces = 0;
    v.familyCounter = m->redeals;

    SetDealSetupCB(&GenClass::BakersDozenDealSetup);
    SetPostDealCB(&GenClass::BakersDozenPostDeal);
    SetSelectionCB(&GenClass::BakersDozenSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between columns (card widths), Y0 the gap between foundations (card heights).
    // The columns run from the left, the foundations down the right side below the stock.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, y0 = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNFoundationsPosition(4, 13, stdRightX, stdTopY2Low, 0, y0, 0, 1, 1);
    StdSetNTableausPosition(m->numTableaus, stdLeftX, stdTopY2, x0, 0);
    const char redeals = IsCurrentGame(BAKERS_CODE_CRUL) || IsCurrentGame(BAKERS_CODE_PERS);
    StdSetDeckPosition(stdRightX, stdTopY2, redeals ? 1 : 2, 0);
    if (redeals)
        UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::BakersDozenDealSetup(int, int, char)
{
    if (!BakersDealIsReady(gen))
        return false;
    const int n = gen.vars.numTableaus;
    if (n <= 0 || n > GEN_MAX_TABLEAUS)
    {
        DebugError(ENG_FUNC, "Deal of %d cards does not fit %d tableaus", gen.deal.group.num_cards, n);
        return false;
    }
    const char allAces =
        IsCurrentGame(BAKERS_CODE_BADO) || IsCurrentGame(BAKERS_CODE_CRUL) || IsCurrentGame(BAKERS_CODE_PERS);
    const char twoAces = IsCurrentGame(BAKERS_CODE_GDMS);
    const int perTableau = (IsCurrentGame(BAKERS_CODE_CRUL) || IsCurrentGame(BAKERS_CODE_PERS) ||
                            IsCurrentGame(BAKERS_CODE_TOUR) || IsCurrentGame(BAKERS_CODE_LNIV) ||
                            IsCurrentGame(BAKERS_CODE_CICY))
                               ? 4
                               : 1;
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    int tableau = 0, onTableau = 0, acesOut = 0;
    for (int k = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++)
    {
        const Card &c = deck.card[deck.num_cards - 1 - k];
        deal.group.card[k].face_up = 1;
        if (c.rank == 1 && (allAces || (twoAces && acesOut < 2)))
        {
            deal.place[k] = GEN_SET_FOUNDATION + static_cast<int>(c.suit);
            acesOut++;
            continue;
        }
        deal.place[k] = GEN_SET_TABLEAU + tableau;
        if (++onTableau >= perTableau)
        {
            onTableau = 0;
            if (++tableau >= n)
                tableau = 0;
        }
    }
    return true;
}

char GenClass::BakersDozenPostDeal(int a, int b, char checkOnly)
{
    if (checkOnly)
        DebugError(ENG_FUNC, "Check only should not be set.");
    if (IsCurrentGame(BAKERS_CODE_CAIS))
    {
        StdAutoplay(a, b, 0);
        return false;
    }
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    for (int t = 0; t < gen.vars.numTableaus; t++)
    {
        CardGroup *col = &gen.tableaus[t];
        for (int i = 1; i <= bakers_sink_depth && i < col->num_cards; i++)
        {
            if (col->card[i - 1].rank == 13)
                continue;
            int king = -1;
            for (int j = i; j < col->num_cards; j++)
                if (col->card[j].rank == 13)
                {
                    king = j;
                    break;
                }
            if (king < 0)
                continue;
            if (checkOnly || !anim)
            {
                DebugNote(ENG_FUNC, "King to sink in tableau %d at %d.", t, king);
                continue;
            }
            anim->SetupSwapTwoCardsInAGroup(col, king, king - 1, 1.0f);
            anim->SetFinishCB(&GenClass::BakersDozenPostDeal);
            return false;
        }
    }
    StdAutoplay(a, b, 0);
    return false;
}

char GenClass::BakersDozenSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if ((IsCurrentGame(BAKERS_CODE_CRUL) || IsCurrentGame(BAKERS_CODE_PERS)) &&
        IsDeckClickWithEmptySelection(event, pressed, 0) && !checkOnly)
        return GatherTableausAndRedeal();
    return false;
}

char GenClass::GatherTableausAndRedeal()
{
    if (IsCurrentGame(BAKERS_CODE_PERS) && gen.vars.familyCounter <= 0)
        return true;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    int total = 0;
    for (int t = 0; t < gen.vars.numTableaus; t++)
        total += gen.tableaus[t].num_cards;
    if (!anim || !cards || total <= 0)
        return true;
    if (!cards->AnimMoveCardsBetweenGroupsBegin(total, 1, 3.5f, nullptr, nullptr))
        return true;
    // The last column goes first and each column from its top card down, so the redeal takes
    // the first column's bottom card first.
    int added = 0;
    for (int t = gen.vars.numTableaus - 1; t >= 0; t--)
    {
        CardGroup *col = &gen.tableaus[t];
        for (int k = col->num_cards - 1; k >= 0; k--)
            cards->AnimMoveCardsBetweenGroupsAddCard(col, k, &gen.deck, gen.deck.num_cards + added++, 0, 1);
    }
    cards->AnimMoveCardsBetweenGroupsEnd(1);
    anim->SetFinishCB(&GenClass::PerseveranceRedeal);
    return true;
}

char GenClass::PerseveranceRedeal(int, int, char)
{
    const int count = gen.deck.num_cards;
    if (count <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    const char tournament = IsCurrentGame(BAKERS_CODE_TOUR) || IsCurrentGame(BAKERS_CODE_LNIV);
    if (IsCurrentGame(BAKERS_CODE_PERS) || tournament)
    {
        if (gen.vars.familyCounter > 0)
            gen.vars.familyCounter--;
        UpdateDeckSpacePicture(1);
    }
    int dealt = count;
    if (tournament && dealt > gen.vars.numTableaus * 4)
        dealt = gen.vars.numTableaus * 4;
    if (!ResetDealGroup(gen.vars.numCards) || !gen.deal.group.SetNumCards((short)dealt))
        return false;
    if (!BakersDozenDealSetup(0, 0, 0))
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    anim->SetupFromDeal(0);
    if (autoplayCB)
        anim->SetFinishCB(autoplayCB);
    return true;
}
