// The Forty Thieves, Canfield and Coleopter families: Forty Thieves (FOTH), Forty Thieves
// (Easier) (FOTE), Number Ten (NUTE), Streets (STRE), Forty and Eight (FOR8), Waning Moon
// (WAMO); Canfield (CANF); Coleopter (COLE).
//
// Stock-and-waste games built on foundations. The Forty Thieves games deal rows of face-up
// cards and build on eight foundations (Waning Moon lays its thirteen tableaus in two rows).
// Canfield's reserve refills every empty tableau at once. In Coleopter every foundation starts
// with an ace and is fed only from the tableau below it.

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
    CODE_CANF = 16,
    CODE_COLE = 22,
    CODE_FOR8 = 38,
    CODE_FOTH = 39,
    CODE_FOTE = 40,
    CODE_NUTE = 66,
    CODE_STRE = 102,
    CODE_WAMO = 112,
};

struct FortyThievesMember
{
    int code;
    int numTableaus;
    int numDealCards;
    EngUInt8 tableauPickup;
    EngUInt8 tableauDrop;
    EngInt8 redeals;
};

const FortyThievesMember forty_thieves_members[] = {
    {CODE_FOTH, 8, 40, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_IN_SUIT, 1},
    {CODE_FOTE, 10, 40, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_IN_SUIT, 0},
    {CODE_NUTE, 10, 40, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_DOWN_ALT_COLOUR, 0},
    {CODE_STRE, 10, 40, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_ALT_COLOUR, 0},
    {CODE_FOR8, 10, 40, GEN_RULE_ANY, GEN_RULE_DOWN_IN_SUIT, 0},
    {CODE_WAMO, 13, 39, GEN_RULE_ONE_CARD, GEN_RULE_DOWN_IN_SUIT, 0},
};

// The top row: the deck, the waste, then the foundations, at a pitch of (1 + X1) card widths,
// centred on the board. Answers the pitch.
float PlaceStockAndFoundationRow(GenClass *g, int numFoundations)
{
    const float w = g->cards ? g->cards->GetCardWidth() : 0;
    const float pitch = w * (1 + g->GameLayoutsGetCurGameXVar(1, 0));
    const float x0 = -pitch * (numFoundations + 1) * 0.5f;
    const float y = g->stdTopY2Copy;
    g->StdSetDeckPosition(x0, y, 1, 0);
    g->StdSetWastePosition(x0 + pitch, y, 1, 1);
    g->StdSetNFoundationsPosition(numFoundations, 13, x0 + 2 * pitch, y, pitch - w, 0, 0, 1, 1);
    return pitch;
}
} // namespace

// --- Forty Thieves ---

char GenClass::InitFortyThieves()
{
    const FortyThievesMember *m = &forty_thieves_members[0];
    for (const FortyThievesMember &member : forty_thieves_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, m->numDealCards, m->code == CODE_NUTE ? 0 : 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupWaste = GEN_RULE_ANY;
    v.pickupTableau = m->tableauPickup;
    v.dropTableau = m->tableauDrop;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.familyCounter = m->redeals;
    v.quickMoveFoundationsFirst = m->code == CODE_FOTH;

    SetDealSetupCB(m->code == CODE_NUTE ? &GenClass::NumberTenDealSetup : &GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::FortyThievesSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus in card widths.
    const float w = cards ? cards->GetCardWidth() : 0;
    PlaceStockAndFoundationRow(this, 8);
    StdSetNTableausPosition(m->numTableaus, 0, stdTopY2Low, GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

char GenClass::InitWaningMoon()
{
    // The shared set-up deals 39 cards face up to 13 tableaus for this member; only the
    // tableaus are laid out again.
    InitFortyThieves();
    // Seven tableaus along the first row and six along the second, Y0 card heights apart; the
    // first row's columns stop above the second row.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float gap = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float pitch = w + gap;
    const float firstY = stdTopY2Low, secondY = firstY - GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNTableausPosition(13, 0, firstY, gap, 1);
    for (int i = 0; i < 13; i++)
    {
        CardGroup *t = &gen.tableaus[i];
        if (i < 7)
        {
            t->MoveTo((i - 3) * pitch, firstY, t->position.z);
            t->SetBottomLimit(1, secondY + 0.5f * h + stdGapYSmall);
        }
        else
        {
            // The second row sits between the columns of the first.
            t->MoveTo((i - 7 - 2.5f) * pitch, secondY, t->position.z);
            t->SetBottomLimit(1, -boardHalfHeight + stdGapYSmall);
        }
    }
    FinishGameSetup();
    return true;
}

char GenClass::FortyThievesSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU) ||
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    if (gen.deck.num_cards > 0)
        DealNCardsFromDeckToWaste(1, &GenClass::StdAutoplay, 0.7f);
    else if (IsCurrentGame(CODE_FOTH) && gen.vars.familyCounter > 0)
    {
        gen.vars.familyCounter--;
        UpdateDeckSpacePicture(1);
        AnimateWasteToDeck();
    }
    return true;
}

char GenClass::NumberTenDealSetup(int, int, char)
{
    if (!FamilyDealIsReady() || gen.vars.numTableaus <= 0)
        return false;
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.place[i] = GEN_SET_TABLEAU + i % gen.vars.numTableaus;
        deal.group.card[i].face_up = i >= 20;
    }
    return true;
}

// --- Canfield ---

char GenClass::InitCanfield()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 18, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_NEVER;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::CanfieldDealSetup);
    SetPreDealCB(&GenClass::SetBaseRankFromDeckTopCB);
    SetSelectionCB(&GenClass::CanfieldSelection);
    SetAutoplayCB(&GenClass::CanfieldAutoplay);

    // The deck and the waste at the top left, the foundations at the top right; below them
    // the reserve (fanned down) and the four tableaus under the foundations. X1 the foundation
    // and tableau gap in card widths.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float gap = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetFourFoundationsPosition(gap, 1);
    StdSetDeckPosition(stdLeftX2, stdTopY2Copy, 1, 0);
    StdSetWastePosition(stdLeftX2 + w + gap, stdTopY2Copy, 1, 1);
    StdSetReservesOptions(1, 1, 0, 0, 0);
    StdSetReservePosition(stdLeftX2, stdTopY2Low);
    StdSetNTableausPosition(4, gen.foundations[0].position.x, stdTopY2Low, gap, 0);
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

char GenClass::CanfieldDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        if (i == 0)
            deal.place[i] = GEN_SET_FOUNDATION;
        else if (i <= 4)
            deal.place[i] = GEN_SET_TABLEAU + i - 1;
        else
            deal.place[i] = GEN_SET_RESERVE;
        deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::CanfieldSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU) ||
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    if (gen.deck.num_cards > 0)
        DealNCardsFromDeckToWaste(3, &GenClass::StdAutoplay, 0.6f);
    else
        AnimateWasteToDeck();
    return true;
}

char GenClass::CanfieldAutoplay(int a, int b, char c)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (anim && gen.vars.numReserves > 0 && gen.reserves[0].num_cards > 0)
        for (int t = 0; t < gen.vars.numTableaus && t < GEN_MAX_TABLEAUS; t++)
            if (gen.tableaus[t].num_cards == 0)
            {
                anim->SetupMoveNCardsFromReserveToTableau(1, 0, t, 0.2f, 0);
                anim->SetFinishCB(&GenClass::CanfieldAutoplay);
                return false;
            }
    return StdAutoplay(a, b, c);
}

// --- Coleopter ---

char GenClass::InitColeopter()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 16, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_CUSTOM;
    v.pickupTableau = GEN_RULE_DOWN_IN_SUIT;
    v.dropTableau = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::ColeopterDealSetup);
    SetSelectionCB(&GenClass::ColeopterSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);
    SetCustomRuleCB(&GenClass::ColeopterCustomRule);

    // Each foundation stands above the tableau that feeds it.
    const float pitch = PlaceStockAndFoundationRow(this, 8);
    const float w = cards ? cards->GetCardWidth() : 0;
    StdSetNTableausPosition(8, gen.foundations[0].position.x, stdTopY2Low, pitch - w, 0);
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

char GenClass::ColeopterDealSetup(int, int, char)
{
    if (!FamilyDealIsReady() || gen.deal.group.num_cards < 16)
        return false;
    CardGroup *deck = &gen.deck;
    const int count = deck->num_cards;
    // Bring eight aces to the top of the deck: for the i-th card from the top, the lowest ace
    // of suit i mod 4 below it.
    for (int i = 0; i < 8; i++)
    {
        const int target = count - i - 1;
        int found = -1;
        for (int k = 0; k <= target && found < 0; k++)
            if (deck->card[k].rank == 1 && deck->card[k].suit == i % 4)
                found = k;
        if (found < 0)
        {
            DebugError(ENG_FUNC, "No ace of suit %d", i % 4);
            return false;
        }
        if (found != target)
        {
            Card swap = deck->card[found];
            deck->card[found] = deck->card[target];
            deck->card[target] = swap;
        }
    }
    deck->UpdateAll(1);
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.place[i] = i < 8 ? GEN_SET_FOUNDATION + i : GEN_SET_TABLEAU + (i - 8) % 8;
        deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::ColeopterSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU) ||
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    DealNCardsFromDeckToWaste(1, &GenClass::StdAutoplay, 0.6f);
    return true;
}

char GenClass::ColeopterCustomRule(int target, int source, char isDrop, int suit, int rank, char mode)
{
    const int f = target - GEN_SET_FOUNDATION;
    if (!isDrop || f < 0 || f >= gen.vars.numFoundations || f >= GEN_MAX_FOUNDATIONS)
    {
        DebugError(ENG_FUNC, "Bad Call (%d,%d,[%d,%d])", target, isDrop, suit, rank);
        return false;
    }
    Card *top = gen.foundations[f].GetTopCard();
    if (!top)
    {
        DebugError(ENG_FUNC, "Empty Foundation [%d]", f);
        return false;
    }
    // A drop names the held run's origin; autoplay's test names its candidate card's pile and
    // holds nothing.
    int count = GetSelNumCards(mode == 2);
    if (count == 0 && mode != 2)
        count = 1;
    return count == 1 && source == GEN_SET_TABLEAU + f && suit == top->suit &&
           IsRankOneHigher(top->rank, rank);
}
