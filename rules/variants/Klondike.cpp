// The Klondike family: Klondike (KLON), Klondike (Easier) (KLO2), Las Vegas Solitaire (LAVE),
// Las Vegas Solitaire (Easier) (LAV2), Thumb and Pouch (TAPO), Blind Alleys (BLAL), Westcliff
// (WCLF), Easthaven (EHVN), Double Klondike (DOKL) and Double Easthaven (DEHN).
//
// A stock turned to a waste (or, in the Easthaven games, dealt in rows onto the tableaus),
// foundations built up in suit from the ace, tableaus built down. The members differ in counts,
// the tableau codes, the empty-tableau rule, how many cards a stock click turns and redeals.

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
struct KlondikeMember
{
    int code;
    int numCards;
    int numTableaus;
    int numFoundations;
    int numDealCards;
    char style;
    EngUInt8 tableauCode;
    EngUInt8 emptyTableauCode;
    int spaceRank;
    char hasWaste;
    EngInt8 redeals; // the family counter at set-up
};

const KlondikeMember klondike_members[] = {
    {GEN_CODE_KLON, 52, 7, 4, 28, 3, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_KING_ONLY, 13, 1, 0},
    {GEN_CODE_KLO2, 52, 7, 4, 28, 3, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, 1, 0},
    {GEN_CODE_LAVE, 52, 7, 4, 28, 3, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_KING_ONLY, 13, 1, 0},
    {GEN_CODE_LAV2, 52, 7, 4, 28, 3, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_KING_ONLY, 13, 1, 0},
    {GEN_CODE_TAPO, 52, 7, 4, 28, 3, GEN_RULE_DOWN_OTHER_SUIT, GEN_RULE_ANY, 0, 1, 0},
    {GEN_CODE_BLAL, 52, 6, 4, 18, 2, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, 1, 1},
    {GEN_CODE_WCLF, 52, 10, 4, 30, 2, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, 1, 0},
    {GEN_CODE_EHVN, 52, 7, 4, 21, 2, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, 0, 0},
    {GEN_CODE_DOKL, 104, 9, 8, 45, 3, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_KING_ONLY, 13, 1, 0},
    {GEN_CODE_DEHN, 104, 8, 8, 24, 2, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, 0, 0},
};

// The gap between neighbouring tableaus, in card widths.
const float klondike_tableau_gap = 0.08f;
} // namespace

char GenClass::InitKlondike()
{
    const KlondikeMember *m = &klondike_members[0];
    for (const KlondikeMember &member : klondike_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(m->numCards, m->numDealCards, m->style, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;
    v.pickupTableau = m->tableauCode;
    v.dropTableau = m->tableauCode;
    v.dropEmptyTableau = m->emptyTableauCode;
    v.tableauSpaceRank = m->spaceRank;
    v.tableauSpaces = 1;
    v.quickMoveFoundationsFirst = 1;
    v.familyCounter = m->redeals;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::KlondikeSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    const float w = cards ? cards->GetCardWidth() : 0;
    const char deckMode = m->hasWaste ? 1 : 2;
    if (m->numFoundations == 4)
    {
        StdSetFourFoundationsPosition(-1, 1);
        StdSetNTableausPosition(m->numTableaus, 0, stdTopY2Low, klondike_tableau_gap * w, 1);
        StdSetDeckPosition(-gen.foundations[3].position.x, gen.foundations[3].position.y, deckMode, 0);
        StdSetWastePosition(-gen.foundations[2].position.x, gen.foundations[2].position.y, m->hasWaste, 1);
    }
    else
    {
        // X0 the first foundation, X1 the foundation gap, X2 the first tableau, X3 the deck's
        // distance left of the first foundation, X4 the waste's distance right of the deck; all
        // in card widths.
        const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
        const float x2 = GameLayoutsGetCurGameXVar(2, 0) * w, x3 = GameLayoutsGetCurGameXVar(3, 0) * w;
        const float x4 = GameLayoutsGetCurGameXVar(4, 0) * w;
        StdSetNFoundationsPosition(m->numFoundations, 13, x0, stdTopY2Copy, x1, 0, 0, 1, 1);
        StdSetNTableausPosition(m->numTableaus, x2, stdTopY2Low, klondike_tableau_gap * w, 0);
        const float deckX = x0 - x3;
        StdSetDeckPosition(deckX, stdTopY2Copy, deckMode, 0);
        StdSetWastePosition(deckX + x4, stdTopY2Copy, m->hasWaste, 1);
    }
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

char GenClass::KlondikeSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;

    GenAnim *anim = game ? game->GetAnim() : nullptr;
    const int deckCount = gen.deck.num_cards;
    if (IsCurrentGame(GEN_CODE_EHVN) || IsCurrentGame(GEN_CODE_DEHN))
    {
        if (deckCount <= 0 || !anim)
            return false;
        const int n = gen.vars.numTableaus < deckCount ? gen.vars.numTableaus : deckCount;
        anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.3f);
        anim->SetFinishCB(&GenClass::StdAutoplay);
        return true;
    }
    if (deckCount > 0)
    {
        const char turnsThree =
            IsCurrentGame(GEN_CODE_KLON) || IsCurrentGame(GEN_CODE_KLO2) || IsCurrentGame(GEN_CODE_DOKL);
        DealNCardsFromDeckToWaste(turnsThree ? 3 : 1, &GenClass::StdAutoplay, 0.6f);
        return true;
    }
    if (IsCurrentGame(GEN_CODE_TAPO) || IsCurrentGame(GEN_CODE_LAVE) || IsCurrentGame(GEN_CODE_WCLF))
        return true;
    if (IsCurrentGame(GEN_CODE_BLAL))
    {
        if (gen.vars.familyCounter <= 0)
            return true;
        gen.vars.familyCounter--;
        UpdateDeckSpacePicture(1);
    }
    AnimateWasteToDeck();
    return true;
}
