// The games laid out on a clock face: Grandfather's Clock (GRCL), Clock (CLOC) and Crescent
// (CRES, file name Cresent).
//
// Grandfather's Clock starts twelve foundations from fixed cards, one at each hour, and
// builds each up in suit (ranks wrap) to the rank of its hour from eight tableaus built down.
// Clock deals thirteen face-down piles, one per hour and one in the centre; a turned card goes
// under the pile of its rank and the top card of that pile is turned next, until the fourth
// king shows. Crescent lays sixteen piles in a crescent round eight foundations, four built
// up from the aces and four down from the kings; three times the bottom card of every pile
// can be brought to its top.

#include <cmath>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// The starting card of each foundation of Grandfather's Clock (foundation i stands at hour i,
// 0 at twelve o'clock).
struct ClockCard
{
    int suit;
    int rank;
};
const ClockCard grandfathers_clock_starts[12] = {
    {CARDS_SUIT_HEARTS, 9},  {CARDS_SUIT_SPADES, 10}, {CARDS_SUIT_DIAMONDS, 11}, {CARDS_SUIT_CLUBS, 12},
    {CARDS_SUIT_HEARTS, 13}, {CARDS_SUIT_SPADES, 2},  {CARDS_SUIT_DIAMONDS, 3},  {CARDS_SUIT_CLUBS, 4},
    {CARDS_SUIT_HEARTS, 5},  {CARDS_SUIT_SPADES, 6},  {CARDS_SUIT_DIAMONDS, 7},  {CARDS_SUIT_CLUBS, 8},
};

const int clock_centre_fan = 12;
const float clock_hour_fine = 0.061086524f; // 3.5 degrees
const float clock_hour_finer = 0.02617994f; // 1.5 degrees
} // namespace

float GenClass::ClockHourAngle(int hour)
{
    while (hour > 12)
        hour -= 12;
    while (hour < 1)
        hour += 12;
    float angle = (float)hour * 6.2831855f / 12.0f;
    switch (hour)
    {
        case 1:
        case 7:
            angle -= clock_hour_fine;
            break;
        case 5:
        case 11:
            angle += clock_hour_fine;
            break;
        case 2:
        case 8:
            angle -= clock_hour_finer;
            break;
        case 4:
        case 10:
            angle += clock_hour_finer;
            break;
        default:
            break;
    }
    return angle;
}

void GenClass::ClockFacePosition(int hour, float centreX, float centreY, float radiusX, float radiusY,
                                 float *x, float *y)
{
    const float angle = ClockHourAngle(hour);
    *x = centreX + sinf(angle) * radiusX;
    *y = centreY + cosf(angle) * radiusY;
}

void GenClass::ClockResetLastPlaced()
{
    clockLastPlacedFan = -1;
    clockLastPlacedSuit = 0;
    clockLastPlacedRank = 0;
}

// --- Grandfather's Clock ---

char GenClass::InitGrandfathersClock()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.2f);

    _GenVars &v = gen.vars;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::GrandfathersClockDealSetup);
    SetSelectionCB(&GenClass::KingsSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 and Y0 the radius of the clock face in card widths and heights, X1 the gap between
    // tableaus in card widths. The tableaus fan down at the left, the clock face stands at the
    // right.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float radiusX = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float radiusY = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNTableausPosition(8, stdLeftX2, stdTopY2Copy, GameLayoutsGetCurGameXVar(1, 0) * w, 0);
    StdSetNFoundationsPosition(12, 5, stdRightX, stdTopY2Copy, 0, 0, 0, 1, 0);
    const float centreX = stdRightX - radiusX;
    const float centreY = stdTopY2Copy - radiusY;
    for (int i = 0; i < 12; i++)
    {
        CardGroup *f = &gen.foundations[i];
        if (i < 1 || i > 4)
            f->SetMaxCards(4);
        float x = 0, y = 0;
        ClockFacePosition(i, centreX, centreY, radiusX, radiusY, &x, &y);
        f->MoveTo(x, y, f->position.z);
    }
    SetBaseRank(0);
    StdSetDeckPosition(centreX, centreY, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::GrandfathersClockDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    gen.vars.ranksWrap = 1;
    gen.vars.quickMoveFoundationsFirst = 1;
    _Deal &deal = gen.deal;
    // The cards are dealt from the deck's top.
    char placed[12] = {0};
    int t = 0;
    const CardGroup &deck = gen.deck;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.group.card[i].face_up = 1;
        const Card *c = &deck.card[deck.num_cards - 1 - i];
        int to = -1;
        for (int f = 0; f < 12 && to < 0; f++)
            if (!placed[f] && c->suit == grandfathers_clock_starts[f].suit &&
                c->rank == grandfathers_clock_starts[f].rank)
            {
                placed[f] = 1;
                to = GEN_SET_FOUNDATION + f;
            }
        if (to < 0)
        {
            to = GEN_SET_TABLEAU + t;
            t = (t + 1) % 8;
        }
        deal.place[i] = to;
    }
    return true;
}

// --- Clock ---

char GenClass::InitClock()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 0, 1.0f);
    ClockResetLastPlaced();

    _GenVars &v = gen.vars;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_ANY;
    v.dropEmptyFan = GEN_RULE_ANY;

    SetDealSetupCB(&GenClass::ClockDealSetup);
    SetPostDealCB(&GenClass::ClockPostDeal);
    SetSelectionCB(&GenClass::ClockSelection);
    SetAutoplayCB(&GenClass::ClockAutoplay);
    SetConfirmDropSelectionCB(&GenClass::ClockConfirmDrop);

    // X0 and Y0 the radius of the clock face in card widths and heights. Fan i stands at hour
    // i + 1, the kings' fan in the centre; each fan's cards lie in a row to the right.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    v.familyFanSpacing = w;
    const float radiusX = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float radiusY = GameLayoutsGetCurGameYVar(0, 0) * h;
    const float centreX = -0.5f * stdGapX * 3;
    const float centreY = (stdTopY2Copy + stdBottomY) * 0.5f;
    StdSetNFansPosition(13, 1, 0, 0, 0, 3, 0);
    for (int i = 0; i < 13; i++)
    {
        CardGroup *f = &gen.fans[i];
        f->SetMaxCards(13);
        float x = centreX, y = centreY;
        if (i != clock_centre_fan)
            ClockFacePosition(i + 1, centreX, centreY, radiusX, radiusY, &x, &y);
        f->MoveTo(x, y, f->position.z);
    }
    SetBaseRank(0);
    StdSetDeckPosition(stdLeftX2, stdTopY2Copy, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::ClockDealSetup(int, int, char)
{
    ClockResetLastPlaced();
    if (!FamilyDealIsReady())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    _Deal &deal = gen.deal;
    const int n = deal.group.num_cards < GEN_MAX_CARDS ? deal.group.num_cards : GEN_MAX_CARDS;
    for (int i = 0; i < n; i++)
    {
        deal.place[i] = GEN_SET_FAN + i % 13;
        deal.group.card[i].face_up = i == n - 1;
    }
    return true;
}

char GenClass::ClockPostDeal(int, int, char)
{
    ClockResetLastPlaced();
    return true;
}

char GenClass::ClockFanHoldsItsFour(int fan)
{
    if (fan < 0 || fan > clock_centre_fan || fan >= gen.vars.numFans)
        return false;
    const CardGroup *f = &gen.fans[fan];
    int own = 0;
    for (int i = 0; i < f->num_cards; i++)
        if (f->card[i].face_up && f->card[i].rank == fan + 1)
            own++;
    return own >= 4;
}

char GenClass::ClockSelection(int event, int pressed, char checkOnly)
{
    ClockResetLastPlaced();
    if (event != 0)
        return false;
    const int fan = currentPlace - GEN_SET_FAN;
    if (fan < 0 || fan > clock_centre_fan)
        return false;
    if (pressed)
    {
        // A complete hour keeps its four cards; a card turned onto them still goes to its hour
        // (else every deal would end on the first hour completed before the last turn there).
        const Card *top = gen.fans[fan].GetTopCard();
        if (ClockFanHoldsItsFour(fan) && (!top || top->rank == fan + 1))
            return false;
        return StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN);
    }
    if (GetSelNumCards(0) <= 0)
        return false;
    char suit = 0, rank = 0;
    if (!GetSelCard(0, &suit, &rank, 0, 0))
        return false;
    if (fan != rank - 1)
        return false;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FAN, 0) == 2)
    {
        clockLastPlacedFan = fan;
        clockLastPlacedSuit = suit;
        clockLastPlacedRank = rank;
    }
    return true;
}

char GenClass::ClockConfirmDrop(int target, char mode)
{
    if (GetSelNumCards(mode == 2) != 1)
        return false;
    return target == GetSelCardRank(0, mode == 2) + GEN_SET_FAN - 1;
}

char GenClass::ClockMoveTopCardToBottom()
{
    const int fan = clockLastPlacedFan;
    if (fan < 0 || fan >= gen.vars.numFans || fan > clock_centre_fan)
    {
        DebugError(ENG_FUNC, "Interal Error 1");
        ClockResetLastPlaced();
        return false;
    }
    CardGroup *f = &gen.fans[fan];
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    for (;;)
    {
        int at = -1;
        for (int i = 0; i < f->num_cards && at < 0; i++)
            if (f->card[i].suit == clockLastPlacedSuit && f->card[i].rank == clockLastPlacedRank)
                at = i;
        if (at < 0)
        {
            DebugError(ENG_FUNC, "Interal Error 1");
            ClockResetLastPlaced();
            return false;
        }
        if (at == 0)
            break;
        // One swap with the card below, landed at once without autoplay in between.
        const GenCB autoplay = autoplayCB;
        SetAutoplayCB(nullptr);
        anim->SetupSwapTwoCardsInAGroup(f, at, at - 1, 10.0f);
        anim->EndAnimation(0);
        SetAutoplayCB(autoplay);
    }
    ClockResetLastPlaced();
    Card *top = f->GetTopCard();
    if (top && !top->face_up)
        anim->SetupTurnOverCardInFan(fan, 0.3f, 0);
    return true;
}

char GenClass::ClockAutoplay(int, int, char)
{
    if (clockLastPlacedFan >= 0)
    {
        ClockMoveTopCardToBottom();
        return true;
    }
    char won = gen.vars.numFans >= 12;
    for (int fan = 0; won && fan < 12; fan++)
    {
        const CardGroup *f = &gen.fans[fan];
        won = f->num_cards >= 4;
        for (int i = 0; won && i < f->num_cards; i++)
            won = f->card[i].face_up && f->card[i].rank == fan + 1;
    }
    if (won)
    {
        SetGameOver();
        return false;
    }
    // The fourth king ends the game: a king showing on an hour's fan joins the centre.
    int kingsUp = 0, kingFan = -1;
    for (int fan = 0; fan <= clock_centre_fan && fan < gen.vars.numFans; fan++)
    {
        const CardGroup *f = &gen.fans[fan];
        for (int i = 0; i < f->num_cards; i++)
            if (f->card[i].face_up && f->card[i].rank == 13)
            {
                kingsUp++;
                if (fan != clock_centre_fan && i == f->num_cards - 1)
                    kingFan = fan;
            }
    }
    if (kingsUp == 4 && kingFan >= 0)
    {
        GenAnim *anim = game ? game->GetAnim() : nullptr;
        if (anim)
            anim->SetupMoveNCardsFromFanToFan(1, kingFan, clock_centre_fan, 0.2f);
    }
    return false;
}

int GenClass::ClockScore()
{
    int score = 0;
    for (int fan = 0; fan < 12 && fan < gen.vars.numFans; fan++)
    {
        const CardGroup *f = &gen.fans[fan];
        char done = f->num_cards >= 4;
        for (int i = 0; done && i < 4; i++)
            done = f->card[i].face_up && f->card[i].rank == fan + 1;
        if (done)
            score += 100;
    }
    return score;
}

// --- Crescent ---

namespace
{
const int crescent_tableaus = 16;
// Tags of the cards on their way through the stock during a rotation: 100 + their tableau.
const int crescent_tag_base = 100;
} // namespace

char GenClass::InitCresent()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 104, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    v.pickupFoundation = GEN_RULE_ONE_CARD;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_UP_OR_DOWN_IN_SUIT;
    v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
    v.ranksWrap = 1;
    v.quickMoveFoundationsFirst = 1;
    v.familyCounter = 3;

    SetDealSetupCB(&GenClass::CresentSetupDeal);
    SetSelectionCB(&GenClass::CresentSelection);
    SetAutoplayCB(&GenClass::MissMilliganAutoplay);

    // X0 and Y0 the radii of the crescent in card widths and heights, X1 the gap between the
    // foundations in card widths. The sixteen piles lie on an arc from -120 to +120 degrees
    // (0 at the top) as squared stacks; the foundations stand in two rows inside it, the aces'
    // row above the kings', the stock below them in the crescent's opening.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float radiusX = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float radiusY = GameLayoutsGetCurGameYVar(0, 0) * h;
    const float centreY = stdTopY - radiusY;
    StdSetNTableausPosition(crescent_tableaus, 0, 0, 0, 1);
    for (int t = 0; t < crescent_tableaus; t++)
    {
        CardGroup *tab = &gen.tableaus[t];
        const float angle = (-120.0f + 16.0f * (float)t) * 3.1415927f / 180.0f;
        tab->SetAlignmentType(CARDS_ALIGN_STACK, 0, 0, 0, 0, 0);
        tab->MoveTo(sinf(angle) * radiusX, centreY + cosf(angle) * radiusY, tab->position.z);
    }
    const float gap = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetNFoundationsPosition(8, 13, 0, centreY, 0, 0, 0, 1, 1);
    for (int f = 0; f < 8; f++)
    {
        CardGroup *fnd = &gen.foundations[f];
        const int column = f % 4;
        const float x = ((float)column - 1.5f) * (w + gap);
        const float y = centreY + (f < 4 ? 0.55f : -0.55f) * h;
        fnd->MoveTo(x, y, fnd->position.z);
        fnd->space_rank = f < 4 ? 1 : 13;
        fnd->draw_empty_space = 1;
    }
    StdSetDeckPosition(0, centreY - 1.8f * h, 1, 0);
    FinishGameSetup();
    return true;
}

char GenClass::CresentSetupDeal(int, int, char)
{
    if (!FamilyDealIsReady() || gen.vars.numTableaus <= 0 || gen.vars.numFoundations < 8)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    char aceOut[4] = {0}, kingOut[4] = {0};
    int t = 0;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.group.card[i].face_up = 1;
        const Card &c = deck.card[deck.num_cards - 1 - i];
        const int suit = c.suit;
        if (suit >= 0 && suit < 4 && c.rank == 1 && !aceOut[suit])
        {
            aceOut[suit] = 1;
            deal.place[i] = GEN_SET_FOUNDATION + suit;
        }
        else if (suit >= 0 && suit < 4 && c.rank == 13 && !kingOut[suit])
        {
            kingOut[suit] = 1;
            deal.place[i] = GEN_SET_FOUNDATION + 4 + suit;
        }
        else
        {
            deal.place[i] = GEN_SET_TABLEAU + t;
            t = (t + 1) % gen.vars.numTableaus;
        }
    }
    return true;
}

char GenClass::CresentSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    _GenVars &v = gen.vars;
    if (v.familyCounter <= 0)
        return true;
    if (checkOnly)
        return true;
    v.familyCounter--;
    UpdateDeckSpacePicture(1);
    // The bottom card of every pile of two or more goes to the stock, tagged with its pile.
    int moved = 0;
    for (int t = 0; t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
    {
        CardGroup *tab = &gen.tableaus[t];
        if (tab->num_cards < 2)
            continue;
        Card bottom = tab->card[0];
        if (bottom.user_data_1 != 0)
            DebugNote("UD1 = %d.", (int)bottom.user_data_1);
        bottom.user_data_1 = crescent_tag_base + t;
        if (!gen.deck.AddCard(&bottom, 0, 1, 1))
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            break;
        }
        tab->RemoveCard(0, 1);
        moved++;
    }
    CheckOk();
    if (moved == 0)
    {
        // Nothing to bring round: no pile holds two cards.
        MissMilliganAutoplay(0, 0, 0);
        return false;
    }
    CresentFinishRotation(0, 0, 0);
    return false;
}

char GenClass::CresentFinishRotation(int, int, char)
{
    CardGroup *deck = &gen.deck;
    const int tableaus = gen.vars.numTableaus;
    if (deck->num_cards <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    for (int i = 0; i < deck->num_cards; i++)
    {
        const int tag = deck->card[i].user_data_1;
        if (tag < crescent_tag_base || tag >= crescent_tag_base + tableaus)
        {
            DebugError(ENG_FUNC, "Bad UD2 in card %d: %d", i, tag);
            return false;
        }
    }
    while (deck->num_cards > 0)
    {
        Card card = deck->card[deck->num_cards - 1];
        const int t = card.user_data_1 - crescent_tag_base;
        if (t < 0 || t >= tableaus || t >= GEN_MAX_TABLEAUS)
        {
            DebugErrorCode(ENG_FUNC, 'IER2');
            return false;
        }
        card.user_data_1 = 0;
        if (!gen.tableaus[t].AddCard(&card, 0, 1, 1))
        {
            DebugErrorCode(ENG_FUNC, 'IER2');
            return false;
        }
        deck->RemoveCardFromEnd();
    }
    CheckOk();
    MissMilliganAutoplay(0, 0, 0);
    return true;
}
