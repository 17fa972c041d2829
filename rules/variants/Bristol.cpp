// Bristol (BRIS).
//
// Twenty-four cards are dealt face up into eight fans of three, two below each foundation; the
// foundations build up regardless of suit from the ace. Fan top cards build down regardless of
// suit one at a time, and empty fans stay empty. A click on the stock deals one card onto each
// of the three reserves beside it, whose top cards may be played.

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
const int bristol_num_fans = 8;
const int bristol_num_reserves = 3;
} // namespace

char GenClass::InitBristol()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 24, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_ANY_SUIT;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyFan = GEN_RULE_NOTHING_ON_EMPTY;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::StdSetupDealToFans);
    SetSelectionCB(&GenClass::BristolSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X2 the gap between the columns (card widths), kept in the rule block as the fan spacing;
    // Y0 the gap between rows (card heights). Four columns: a foundation over two fans, and
    // along the bottom the stock in the first column with the reserves beside it.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    v.familyFanSpacing = w * GameLayoutsGetCurGameXVar(2, 0);
    const float pitch = w + v.familyFanSpacing, row = h + GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNFoundationsPosition(4, 13, 0, stdTopY2, v.familyFanSpacing, 0, 1, 1, 1);
    const float firstX = gen.foundations[0].position.x;
    v.numFans = bristol_num_fans;
    for (int i = 0; i < bristol_num_fans; i++)
    {
        CardGroup *f = &gen.fans[i];
        f->Setup(cards, "Fan", 32, 0, 1, 1, firstX + (i / 2) * pitch, stdTopY2 - (1 + i % 2) * row, 0, 1,
                 CARDS_ALIGN_SPREAD_FAN, 0, 0, stdGapX, 0, stdGapX, 0, (short)(GEN_SET_FAN + i), 0);
        f->draw_empty_space = 0;
        SetupSpreadedFan(f);
    }
    const float bottom = stdTopY2 - 3 * row;
    StdSetReservesOptions(1, 0, 0, 1, 0);
    StdSetNReservesPosition(bristol_num_reserves, firstX + pitch, bottom, v.familyFanSpacing, 0, 0);
    StdSetDeckPosition(firstX, bottom, 1, 0);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::BristolSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FAN))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards > 0 && anim)
    {
        const int n = gen.deck.num_cards < bristol_num_reserves ? gen.deck.num_cards : bristol_num_reserves;
        anim->SetupMoveNCardsFromDeckToReserve(n, 0, 1, 0.7f);
    }
    return true;
}
