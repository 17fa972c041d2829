// The La Belle Lucie family: La Belle Lucie (LBLU), Three Shuffles and a Draw (TSAD), Fan
// (FANN), Intelligence (INTE) and Shamrocks (SHAM).
//
// Every card is dealt face up into eighteen small fans whose top cards alone are played, onto
// foundations built up in suit from the ace. La Belle Lucie, Three Shuffles and Intelligence
// gather, shuffle and deal the fans again from the stock pile (a reshuffle is reproducible
// from the game's seed); Three Shuffles ends with a draw of one buried card; Intelligence
// keeps a stock that refills emptied fans; Shamrocks fans hold at most three cards.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngRandom.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// Entries of the code table.
enum
{
    LUCIE_CODE_FANN = 35,
    LUCIE_CODE_INTE = 50,
    LUCIE_CODE_LBLU = 56,
    LUCIE_CODE_SHAM = 82,
    LUCIE_CODE_TSAD = 105,
};

struct LucieMember
{
    int code;
    int numCards;
    int numDealCards;
    int numFoundations;
    EngUInt8 fanDrop;
    EngUInt8 emptyFanDrop;
    int fanSpaceRank;
    EngInt8 redeals;  // -1 none
    char cardsPerFan; // 3: the fan changes after every third card; 1 round robin
};

const LucieMember lucie_members[] = {
    {LUCIE_CODE_LBLU, 52, 52, 4, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_NOTHING_ON_EMPTY, 0, 2, 3},
    {LUCIE_CODE_TSAD, 52, 52, 4, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_NOTHING_ON_EMPTY, 0, 4, 3},
    {LUCIE_CODE_FANN, 52, 52, 4, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_KING_ONLY, 13, -1, 1},
    {LUCIE_CODE_INTE, 104, 62, 8, GEN_RULE_UP_OR_DOWN_IN_SUIT, GEN_RULE_NOTHING_ON_EMPTY, 0, 2, 3},
    {LUCIE_CODE_SHAM, 52, 52, 4, GEN_RULE_UP_OR_DOWN_ANY_SUIT, GEN_RULE_NOTHING_ON_EMPTY, 0, -1, 1},
};

const int lucie_num_fans = 18;
const int lucie_fan_columns = 6;
// Intelligence deals until this many cards that are not aces have been passed.
const int lucie_intelligence_non_aces = 54;

const LucieMember *LucieCurrentMember(GenClass *g)
{
    for (const LucieMember &m : lucie_members)
        if (g->IsCurrentGame(m.code))
            return &m;
    return &lucie_members[0];
}
// The deal group is ready for the deal set-up: the game set up and a deck holding the dealt cards.
bool LucieDealIsReady(const _Gen &g)
{
    return g.inited && g.deal.group.card && g.deal.group.num_cards > 0 &&
           g.deck.num_cards >= g.deal.group.num_cards;
}
} // namespace

char GenClass::InitLaBelleLucie()
{
    const LucieMember *m = LucieCurrentMember(this);

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(m->numCards, m->numDealCards, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = m->fanDrop;
    v.dropEmptyFan = m->emptyFanDrop;
    v.fanSpaceRank = m->fanSpaceRank;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.familyCounter = m->redeals;
    v.quickMoveFoundationsFirst = IsCurrentGame(LUCIE_CODE_LBLU) || IsCurrentGame(LUCIE_CODE_INTE);

    SetDealSetupCB(&GenClass::LaBelleLucieDealSetup);
    SetSelectionCB(&GenClass::LaBelleLucieSelection);
    SetAutoplayCB(IsCurrentGame(LUCIE_CODE_INTE) ? &GenClass::IntelligenceAutoplay : &GenClass::StdAutoplay);
    SetConfirmDropSelectionCB(&GenClass::ShamrocksConfirmDrop);

    // X0 the gap between foundations, X1 the gap between fan columns (card widths); Y0 the
    // gap between fan rows, Y1 the gap between the foundation row and the first fan row (card
    // heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    const float y0 = GameLayoutsGetCurGameYVar(0, 0) * h, y1 = GameLayoutsGetCurGameYVar(1, 0) * h;
    StdSetNFoundationsPosition(m->numFoundations, 13, 0, stdTopY2, x0, 0, 1, 1, 1);

    gen.vars.numFans = lucie_num_fans;
    const float pitchX = w + x1;
    const float firstX = -pitchX * (lucie_fan_columns - 1) * 0.5f;
    const float firstY = stdTopY2 - h - y1;
    for (int i = 0; i < lucie_num_fans; i++)
    {
        CardGroup *f = &gen.fans[i];
        const float x = firstX + (i % lucie_fan_columns) * pitchX;
        const float y = firstY - (i / lucie_fan_columns) * (h + y0);
        f->Setup(cards, "Fan", 32, 0, 1, 1, x, y, 0, 1, CARDS_ALIGN_SPREAD_FAN, 0, 0, stdGapX, 0, stdGapX, 0,
                 (short)(GEN_SET_FAN + i), 0);
        f->draw_empty_space = m->emptyFanDrop == GEN_RULE_KING_ONLY;
        SetupSpreadedFan(f);
    }

    const char deckMode = m->redeals >= 0 ? 1 : 2;
    StdSetDeckPosition(stdLeftX, stdTopY2, deckMode, 0);
    if (m->redeals >= 0)
        UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::LaBelleLucieDealSetup(int, int, char)
{
    if (!LucieDealIsReady(gen))
        return false;
    _Deal &deal = gen.deal;
    CardGroup &deck = gen.deck;
    const char intelligence = IsCurrentGame(LUCIE_CODE_INTE);
    int nextFoundation = 0;
    if (intelligence)
    {
        // The deal stops once 54 cards that are not aces have gone, with the aces right after.
        int count = 0, nonAces = 0;
        while (count < deck.num_cards)
        {
            const Card &c = deck.card[deck.num_cards - 1 - count];
            if (nonAces >= lucie_intelligence_non_aces && c.rank != 1)
                break;
            if (c.rank != 1)
                nonAces++;
            count++;
        }
        if (count > deal.group.max_cards)
            count = deal.group.max_cards;
        deal.group.SetNumCards((short)count);
    }
    // Each ace met goes to the next empty foundation: at a redeal an empty one may lie before or
    // between built ones, and an ace never goes onto a built foundation.
    auto skipBuilt = [&]()
    {
        while (nextFoundation < gen.vars.numFoundations && gen.foundations[nextFoundation].num_cards > 0)
            nextFoundation++;
    };
    const char perFan = LucieCurrentMember(this)->cardsPerFan;
    const char shamrocks = IsCurrentGame(LUCIE_CODE_SHAM);
    const int fans = gen.vars.numFans > 0 ? gen.vars.numFans : 1;
    int fan = 0, onFan = 0;
    for (int k = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++)
    {
        const Card &c = deck.card[deck.num_cards - 1 - k];
        deal.group.card[k].face_up = 1;
        if (intelligence && c.rank == 1)
        {
            skipBuilt();
            if (nextFoundation < gen.vars.numFoundations)
            {
                deal.place[k] = GEN_SET_FOUNDATION + nextFoundation++;
                continue;
            }
        }
        if (shamrocks && k == 51)
            fan = fans - 1;
        deal.place[k] = GEN_SET_FAN + fan;
        if (++onFan >= perFan)
        {
            onFan = 0;
            fan++;
            if (fan >= (shamrocks ? fans - 1 : fans))
                fan = 0;
        }
    }
    return true;
}

char GenClass::LaBelleLucieSelection(int event, int pressed, char checkOnly)
{
    _GenVars &v = gen.vars;
    const char tsad = IsCurrentGame(LUCIE_CODE_TSAD);
    const char deckClick = IsDeckClickWithEmptySelection(event, pressed, 0);

    // After both reshuffles the next stock click offers the draw.
    if (tsad && v.familyCounter == 2 && deckClick && !checkOnly)
    {
        GenToolkit *win = mwin ? mwin : (game ? game->GetMWin() : nullptr);
        if (!(win && win->IsOn() && win->IsPopupOn()))
        {
            if (win)
            {
                const char wasOn = win->IsOn();
                if (!wasOn)
                    win->Startup();
                win->PopupMessageForTime(nullptr, EngLanguagesGetText("Game_SelectDrawCard"), 3.0f, 0);
                if (!wasOn)
                    win->Shutdown();
            }
            v.familyCounter = 1;
            UpdateDeckSpacePicture(1);
            return true;
        }
    }
    // The draw: a buried card of a fan comes to the top of the same fan.
    if (tsad && v.familyCounter == 1)
    {
        if (!pressed || checkOnly)
            return false;
        if (currentPlace < GEN_SET_FAN || currentPlace >= GEN_SET_FAN + v.numFans)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return false;
        }
        // The press lifts the pointed card with all above it; the copy taken before the lift
        // holds that one-time code, so the fans' own code is put back after every return of
        // the held cards.
        v.pickupFan = GEN_RULE_ANY;
        const char picked = StdSelectionPickup(event, pressed, 0, GEN_SET_FAN);
        v.pickupFan = GEN_RULE_ONE_CARD;
        const int held = gen.selection.group.num_cards;
        if (!picked || held == 0)
            return false;
        const Card chosen = gen.selection.group.card[0];
        RestoreTrialState();
        gen.vars.pickupFan = GEN_RULE_ONE_CARD;
        if (held == 1)
            return true;
        CardGroup *fan = &gen.fans[currentPlace - GEN_SET_FAN];
        const int index = fan->num_cards - held;
        if (index < 0 || fan->card[index].suit != chosen.suit || fan->card[index].rank != chosen.rank)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return false;
        }
        Card moving = fan->card[index];
        fan->RemoveCard((short)index, 0);
        fan->AddCard(&moving, 0, 1, 1);
        v.familyCounter = 0;
        CountMoveFrom(currentPlace, 1);
        UpdateDeckSpacePicture(1);
        return true;
    }

    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FAN, 0))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;

    const char reshuffles =
        IsCurrentGame(LUCIE_CODE_LBLU) || IsCurrentGame(LUCIE_CODE_INTE) || (tsad && v.familyCounter > 2);
    if (!reshuffles || !deckClick)
        return false;
    if (v.familyCounter <= 0)
        return true;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    anim->SetupMoveAllCardsFromFansToDeck(4);
    anim->SetFinishCB(&GenClass::LaBelleLucieRedealCB);
    return false;
}

char GenClass::LaBelleLucieRedealCB(int, int, char)
{
    const int count = gen.deck.num_cards;
    if (count <= 0)
        return false;
    if (!ResetDealGroup(gen.vars.numCards) || !gen.deal.group.SetNumCards((short)count))
        return false;
    // The seed of each reshuffle follows from the game's seed and the reshuffles already made.
    const int game_seed = gen.vars.dealSeed;
    EngRandomSeed((EngUInt32)game_seed);
    int draws = gen.vars.familyCounter * 7 + 25;
    if (draws < 2)
        draws = 1;
    EngUInt32 seed = 0;
    for (int i = 0; i < draws; i++)
        seed = EngRandomNext();
    NewDeal(1, 1, (int)seed);
    // The game keeps its own seed; it names the deal in saved games and statistics.
    gen.vars.dealSeed = game_seed;
    if (gen.vars.familyCounter > 0)
        gen.vars.familyCounter--;
    UpdateDeckSpacePicture(1);
    return true;
}

char GenClass::IntelligenceAutoplay(int a, int b, char c)
{
    StdAutoplay(a, b, c);
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (IsGameOver() || !anim || anim->IsOn() || gen.deck.num_cards <= 0)
        return false;
    for (int i = 0; i < gen.vars.numFans; i++)
        if (gen.fans[i].num_cards == 0)
        {
            const int n = gen.deck.num_cards < 3 ? gen.deck.num_cards : 3;
            anim->SetupMoveNCardsFromDeckToFan(n, i, 0, 0.5f);
            anim->SetFinishCB(&GenClass::IntelligenceAutoplay);
            return false;
        }
    return false;
}

char GenClass::ShamrocksConfirmDrop(int target, char)
{
    if (!IsCurrentGame(LUCIE_CODE_SHAM))
        return true;
    if (target < GEN_SET_FAN || target >= GEN_SET_FAN + gen.vars.numFans)
        return true;
    return gen.fans[target - GEN_SET_FAN].num_cards < 3;
}
