// The Spider family: Spider (SPID), Spider 3 Suits (SP3S), Spider 2 Suits (SP2S), Spider 1 Suit
// (SP1S), Spider Triple Deck (SPTD), Spiderette (SPTT), Spiderette 3 Suits (SPT3), Spiderette 2
// Suits (SPT2), Spiderette 1 Suit (SPT1), Simple Simon (SIMO) and Simon Jester (SIMJ).
//
// Cards are built down regardless of suit, only runs of one suit move together, and a complete
// run from king to ace leaves the table for the first empty foundation by itself. The stock
// deals one card onto every tableau. The selection and autoplay hooks also serve the Scorpion
// family and Rouge et Noir; Simple Simon and Simon Jester win with four (eight) complete suits
// on the tableaus and limit mixed runs by the FreeCell confirm-drop hook.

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
    CODE_RENO = 75,
    CODE_SIMJ = 83,
    CODE_SIMO = 84,
    CODE_SPID = 86,
    CODE_SP3S = 87,
    CODE_SP2S = 88,
    CODE_SP1S = 89,
    CODE_SPTD = 91,
    CODE_SPTT = 92,
    CODE_SPT3 = 93,
    CODE_SPT2 = 94,
    CODE_SPT1 = 95,
};

struct SpiderMember
{
    int code;
    int numCards;
    int numDealCards;
    char style;
    int numTableaus;
    int numFoundations;
    EngUInt8 tableauPickup;
    char deckMode;
    GenCB dealSetup;
};

const SpiderMember spider_members[] = {
    {CODE_SPID, 104, 54, 2, 10, 8, GEN_RULE_DOWN_IN_SUIT, 2, &GenClass::StdDealSetupCB},
    {CODE_SP3S, 104, 54, 2, 10, 8, GEN_RULE_DOWN_IN_SUIT, 2, &GenClass::StdDealSetupCB},
    {CODE_SP2S, 104, 54, 2, 10, 8, GEN_RULE_DOWN_IN_SUIT, 2, &GenClass::StdDealSetupCB},
    {CODE_SP1S, 104, 54, 2, 10, 8, GEN_RULE_DOWN_IN_SUIT, 2, &GenClass::StdDealSetupCB},
    {CODE_SPTD, 156, 54, 2, 12, 12, GEN_RULE_DOWN_IN_SUIT, 2, &GenClass::StdDealSetupCB},
    {CODE_SPTT, 52, 28, 3, 7, 4, GEN_RULE_DOWN_IN_SUIT, 1, &GenClass::StdDealSetupCB},
    {CODE_SPT3, 52, 28, 3, 7, 4, GEN_RULE_DOWN_IN_SUIT, 1, &GenClass::StdDealSetupCB},
    {CODE_SPT2, 52, 28, 3, 7, 4, GEN_RULE_DOWN_IN_SUIT, 1, &GenClass::StdDealSetupCB},
    {CODE_SPT1, 52, 28, 3, 7, 4, GEN_RULE_DOWN_IN_SUIT, 1, &GenClass::StdDealSetupCB},
    {CODE_SIMO, 52, 52, 3, 10, 0, GEN_RULE_DOWN_ANY_SUIT, 2, &GenClass::StdDealSetupReverseFaceUpCB},
    {CODE_SIMJ, 104, 104, 3, 14, 0, GEN_RULE_DOWN_ANY_SUIT, 2, &GenClass::StdDealSetupReverseFaceUpCB},
};
} // namespace

char GenClass::InitSpider()
{
    const SpiderMember *m = &spider_members[0];
    for (const SpiderMember &member : spider_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(m->numCards, m->numDealCards, m->style, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = m->tableauPickup;
    v.dropTableau = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_NEVER;
    v.tableauSpaces = 1;

    SetDealSetupCB(m->dealSetup);
    SetSelectionCB(&GenClass::SpiderSelection);
    SetAutoplayCB(&GenClass::SpiderAutoplay);
    if (m->code == CODE_SIMO || m->code == CODE_SIMJ)
        SetConfirmDropSelectionCB(&GenClass::FreeCellConfirmDropSelection);

    // X0 the gap between tableaus in card widths. The deck stands above the first tableau, the
    // foundations are spread evenly above the last ones.
    const float w = cards ? cards->GetCardWidth() : 0;
    StdSetNTableausPosition(m->numTableaus, 0, stdTopY2Low, GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    const int last = m->numTableaus - 1;
    int first = m->numTableaus - m->numFoundations;
    if (first < 1)
        first = 1;
    if (m->numFoundations > 0)
        StdSetNFoundationsBetween(m->numFoundations, 13, gen.tableaus[first].position.x, stdTopY2Copy,
                                  gen.tableaus[last].position.x, stdTopY2Copy, 1, 0, 0);
    else
        SetBaseRank(0);
    StdSetDeckPosition(gen.tableaus[0].position.x, stdTopY2Copy, m->deckMode, 0);
    FinishGameSetup();
    return true;
}

char GenClass::IsGameASpiderNSuitsGame(int num)
{
    if (num < 0)
        num = currentGameNum;
    if (num < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    for (int code : {CODE_SPID, CODE_SP3S, CODE_SP2S, CODE_SP1S})
        if (gameNumByCode[code] == num)
            return true;
    return false;
}

char GenClass::IsGameASpideretteNSuitsGame(int num)
{
    if (num < 0)
        num = currentGameNum;
    if (num < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    for (int code : {CODE_SPTT, CODE_SPT3, CODE_SPT2, CODE_SPT1})
        if (gameNumByCode[code] == num)
            return true;
    return false;
}

char GenClass::FamilyTurnOverTableauTop(GenCB callback)
{
    return !StdAutoplayTurnOverTableauCards(callback);
}

char GenClass::SpiderSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (IsCurrentGame(CODE_RENO) && StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || gen.deck.num_cards <= 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    // The Spider games and Rouge et Noir deal a card onto every tableau; the Scorpion games
    // deal their last cards onto the first three.
    const char everyTableau = IsGameASpiderNSuitsGame(-1) || IsGameASpideretteNSuitsGame(-1) ||
                              IsCurrentGame(CODE_SPTD) || IsCurrentGame(CODE_RENO);
    int n = everyTableau ? gen.vars.numTableaus : 3;
    if (n > gen.deck.num_cards)
        n = gen.deck.num_cards;
    anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.3f);
    anim->SetFinishCB(&GenClass::SpiderAutoplay);
    return true;
}

char GenClass::SpiderAutoplay(int, int, char)
{
    // A face-down top turns over first; this runs again when it has.
    if (!StdAutoplayTurnOverTableauCards(&GenClass::SpiderAutoplay))
        return false;
    const _GenVars &v = gen.vars;
    if (IsCurrentGame(CODE_RENO))
    {
        for (int f = 0; f < 8; f++)
            if (f >= v.numFoundations || gen.foundations[f].num_cards != 13)
                return false;
        return SetGameOver();
    }
    if (IsCurrentGame(CODE_SIMO) || IsCurrentGame(CODE_SIMJ))
    {
        int complete = 0;
        for (int t = 0; t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
        {
            CardGroup *tab = &gen.tableaus[t];
            if (tab->num_cards == 0)
                continue;
            char whole = tab->num_cards == 13;
            for (int i = 0; whole && i < 13; i++)
                whole = tab->card[i].rank == 13 - i && tab->card[i].suit == tab->card[0].suit;
            if (!whole)
                return false;
            complete++;
        }
        if (complete == (IsCurrentGame(CODE_SIMO) ? 4 : 8))
            return SetGameOver();
        return false;
    }
    for (int t = 0; t < v.numTableaus && t < GEN_MAX_TABLEAUS; t++)
    {
        CardGroup *tab = &gen.tableaus[t];
        // The length of the one-suit run from a face-up king that reaches the top card.
        int run = 0;
        for (int i = 0; i < tab->num_cards; i++)
        {
            const Card &c = tab->card[i];
            if (!c.face_up)
            {
                run = 0;
                continue;
            }
            if (run > 0)
            {
                const Card &below = tab->card[i - 1];
                if (c.suit == below.suit && IsRankOneLower(below.rank, c.rank))
                {
                    run++;
                    continue;
                }
            }
            run = c.rank == 13 ? 1 : 0;
        }
        const Card *top = tab->GetTopCard();
        if (run == 13 && top && top->rank == 1)
        {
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
            anim->SetFinishCB(&GenClass::SpiderFoundationFilledCB);
            return false;
        }
        CheckOk();
    }
    return false;
}

char GenClass::SpiderFoundationFilledCB(int, int, char)
{
    const int last = gen.vars.numFoundations - 1;
    if (last < 0 || last >= GEN_MAX_FOUNDATIONS)
        return false;
    if (gen.foundations[last].num_cards == 0)
    {
        SpiderAutoplay(0, 0, 0);
        return false;
    }
    return SetGameOver();
}
