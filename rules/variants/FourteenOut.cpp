// The Fourteen Out family: Fourteen Out (FRTO).
//
// The whole deck face up on twelve fans; the top cards of two different fans whose ranks add up
// to fourteen (ace 1, jack 11, queen 12, king 13) are discarded together. The game is won when
// every card has been discarded.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

// Sets up and runs a pairing game in which the deck lies on twelve fans and matched pairs go to a
// single foundation used as a discard pile. The set-up registers the other methods as callbacks:
// one assigns each dealt card its fan, one handles clicks, one judges whether a held card may land
// on a fan, one tests for the win. An accepted drop first joins the two cards on the target fan,
// and the selection method then animates both to the pile.
char GenClass::InitFourteenOut()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_PICKUP_AND_DROP_HOOK;
    v.dropEmptyFan = GEN_RULE_NOTHING_ON_EMPTY;
    // The player can neither drop on the pile nor take from it; only the animation started in
    // FourteenOutSelection fills it, so its count tells how far the game has come.
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_NEVER;
    v.quickMoveRule = 3;

    SetDealSetupCB(&GenClass::FourteenOutSetupDeal);
    SetSelectionCB(&GenClass::FourteenOutSelection);
    SetAutoplayCB(&GenClass::FourteenOutCheckWin);
    SetPickupAndDropCustomRuleCB(&GenClass::FourteenOutPickupAndDropCustomRuleCB);

    // X0, Y0 the discard pile; X1, Y1 the first fan; X2 and Y2 the steps between the fans'
    // columns and rows (card widths and heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x1 = GameLayoutsGetCurGameXVar(1, 0) * w, y1 = GameLayoutsGetCurGameYVar(1, 0) * h;
    const float xStep = GameLayoutsGetCurGameXVar(2, 0) * w, yStep = GameLayoutsGetCurGameYVar(2, 0) * h;
    StdSetNFoundationsPosition(1, 52, GameLayoutsGetCurGameXVar(0, 0) * w,
                               GameLayoutsGetCurGameYVar(0, 0) * h, 0, 0, 0, 0, 0);
    gen.foundations[0].SetAlignmentType(CARDS_ALIGN_RIGHT, 0, 0, stdGapX, 0, stdGapX);
    StdSetNFansPosition(12, 1, 0, 0, 0, 3, 0);
    // Four fans to a row: fan 5 stands in column 1 of row 1.
    for (int i = 0; i < 12; i++)
        gen.fans[i].MoveTo(x1 + (i % 4) * xStep, y1 - (i / 4) * yStep, gen.fans[i].position.z);
    StdSetDeckPosition(0, 0, 0, 0);
    FinishGameSetup();
    return true;
}

char GenClass::FourteenOutSetupDeal(int, int, char)
{
    const int n = gen.vars.numFans;
    // The test on n also keeps the modulo below from dividing by zero.
    if (!FamilyDealIsReady() || n <= 0)
        return false;
    for (int i = 0; i < gen.deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        // With 12 fans, 52 cards give fans 0 to 3 five cards each and the others four.
        gen.deal.place[i] = GEN_SET_FAN + i % n;
        gen.deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::FourteenOutPickupAndDropCustomRuleCB(int place, char isDrop, int, int rankA, int, int rankB,
                                                    char mode)
{
    if (!isDrop)
        return false;
    const int origin = GetSelFromPlace(mode == 2);
    if (GetGroupSetFromPlace(origin) != GEN_SET_FAN)
    {
        DebugError(ENG_FUNC, "Bad from_where %d.", origin);
        return false;
    }
    if (GetGroupSetFromPlace(place) != GEN_SET_FAN)
    {
        DebugError(ENG_FUNC, "Bad to_where %d.", place);
        return false;
    }
    const int fan = place - GEN_SET_FAN;
    // An empty fan has no partner to offer. The origin must differ from the target because 7 + 7
    // is 14, so a 7 could otherwise be matched within its own fan.
    return fan < gen.vars.numFans && gen.fans[fan].num_cards > 0 && rankA + rankB == 14 && place != origin;
}

char GenClass::FourteenOutSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN))
        return true;
    const char result = StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FAN, 0);
    if (result == 0)
        return false;
    // Only a result other than 0 and 1, outside a mere check, goes on to discard the pair.
    if (result == 1 || checkOnly)
        return true;
    const int fan = currentPlace - GEN_SET_FAN;
    if (GetGroupSetFromPlace(currentPlace) != GEN_SET_FAN || fan >= gen.vars.numFans)
    {
        DebugError(ENG_FUNC, "Selection not a fan (%d).", currentPlace);
        return false;
    }
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return true;
    }
    // Two cards leave the target fan: its former top card and the one just dropped on it.
    anim->SetupMoveNCardsFromFanToFoundation(2, fan, 0, 0.5f, 1);
    anim->SetFinishCB(&GenClass::FourteenOutCheckWin);
    return true;
}

char GenClass::FourteenOutCheckWin(int, int, char)
{
    // The pile grows by two, so the 26th pair brings it to 52.
    if (gen.foundations[0].num_cards < 52)
        return false;
    SetGameOver();
    return true;
}
