// The Tournament family: Tournament (TOUR), Cicely (CICY) and La Nivernaise (LNIV); and
// Kingsdown Eights (KDN8).
//
// Tournament: two decks; eight reserves at the sides (each holds one card once played from),
// tableaus of four cards whose top cards play onto the foundations (four up from the ace, four
// down from the king) or into an empty reserve; the stock deals four cards onto every tableau,
// and an empty tableau is refilled from the stock at once. Tournament and La Nivernaise gather
// the tableaus and deal them again twice when the stock is empty; Cicely builds on its tableaus.
// Kingsdown Eights: eight tableaus built down in alternate colours, eight reserves that the
// stock deals four cards onto, foundations up in suit.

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
    TOURNAMENT_CODE_CICY = 20,
    TOURNAMENT_CODE_KDN8 = 53,
    TOURNAMENT_CODE_LNIV = 57,
    TOURNAMENT_CODE_TOUR = 107,
};

const int tournament_num_reserves = 8;
// Reserves stand in two columns, four a side.
const int tournament_reserve_rows = 4;

bool TournamentDealIsReady(const _Gen &g)
{
    return g.inited && g.deal.group.card && g.deal.group.num_cards > 0 &&
           g.deck.num_cards >= g.deal.group.num_cards;
}
} // namespace

char GenClass::IsGameATournamentTypeGame()
{
    return IsCurrentGame(TOURNAMENT_CODE_TOUR) || IsCurrentGame(TOURNAMENT_CODE_CICY) ||
           IsCurrentGame(TOURNAMENT_CODE_LNIV);
}

char GenClass::InitTournament()
{
    const char cicely = IsCurrentGame(TOURNAMENT_CODE_CICY);
    const int numTableaus = cicely ? 8 : 6;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, tournament_num_reserves + numTableaus * 4, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_ONE_CARD;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = cicely ? GEN_RULE_UP_OR_DOWN_IN_SUIT : GEN_RULE_NEVER;
    v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
    v.familyCounter = cicely ? -1 : 2;

    SetDealSetupCB(&GenClass::TournamentDealSetup);
    SetPostDealCB(&GenClass::TournamentAfterDeal);
    SetSelectionCB(&GenClass::TournamentSelection);
    SetAutoplayCB(&GenClass::TournamentAutoplay);

    // X0 the gap between tableaus, X1 the gap between foundations (card widths); Y0 the gap
    // between the reserves of a column (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    const float y0 = GameLayoutsGetCurGameYVar(0, 0) * h;
    // The foundations building up on the left of the stock, those building down on its right.
    StdSetNFoundationsPosition(8, 13, 0, stdTopY2, x1, 0, 1, 2, 1);
    for (int i = 0; i < 8; i++)
        gen.foundations[i].MoveTo(((i < 4 ? i : i + 1) - 4) * (w + x1), stdTopY2, 0);
    StdSetNTableausPosition(numTableaus, 0, stdTopY2Low, x0, 1);

    StdSetReservesOptions(1, 0, 1, 1, 0);
    v.numReserves = tournament_num_reserves;
    for (int i = 0; i < tournament_num_reserves; i++)
    {
        const float x = i < tournament_reserve_rows ? stdLeftX : stdRightX;
        const float y = stdTopY2Low - (i % tournament_reserve_rows) * (h + y0);
        gen.reserves[i].Setup(cards, "Res", GEN_MAX_CARDS, 0, 1, 1, x, y, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0,
                              0, 0, (short)(GEN_SET_RESERVE + i), 0);
        gen.reserves[i].draw_empty_space = 1;
    }
    StdSetDeckPosition(0, stdTopY2, 1, 0);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::TournamentDealSetup(int, int, char)
{
    if (!TournamentDealIsReady(gen))
        return false;
    _Deal &deal = gen.deal;
    const int reserves = gen.vars.numReserves, tableaus = gen.vars.numTableaus;
    int k = 0;
    if (reserves > 0)
        for (; k < 8 && k < deal.group.num_cards; k++)
        {
            deal.place[k] = GEN_SET_RESERVE + k % reserves;
            deal.group.card[k].face_up = 1;
        }
    if (tableaus <= 0 && k < deal.group.num_cards)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    for (int t = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++, t = (t + 1) % tableaus)
    {
        deal.place[k] = GEN_SET_TABLEAU + t;
        deal.group.card[k].face_up = 1;
    }
    return true;
}

char GenClass::TournamentAfterDeal(int a, int b, char checkOnly)
{
    if (checkOnly)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    if (!gen.inited || gen.deck.num_cards <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IER2');
        return false;
    }
    const auto isAceOrKing = [](const Card *c) { return c && (c->rank == 1 || c->rank == 13); };
    for (int r = 0; r < gen.vars.numReserves; r++)
        if (isAceOrKing(gen.reserves[r].GetTopCard()))
            return autoplayCB ? (this->*autoplayCB)(a, b, 0) : false;
    // No reserve shows an ace or a king: the first one in the tableaus (each searched from its
    // bottom card) changes places with the first card of reserve 0.
    CardGroup *reserve = &gen.reserves[0];
    if (gen.vars.numReserves > 0 && reserve->num_cards > 0)
        for (int t = 0; t < gen.vars.numTableaus; t++)
        {
            CardGroup *col = &gen.tableaus[t];
            int found = -1;
            for (int k = 0; k < col->num_cards && found < 0; k++)
                if (isAceOrKing(&col->card[k]))
                    found = k;
            if (found < 0)
                continue;
            Card &x = col->card[found], &y = reserve->card[0];
            const _CardsSuit suit = x.suit;
            const _CardsRank rank = x.rank;
            const char second = x.second_deck;
            x.SetSuitAndRank(y.suit, y.rank);
            x.second_deck = y.second_deck;
            y.SetSuitAndRank(suit, rank);
            y.second_deck = second;
            col->UpdateAll(1);
            reserve->UpdateAll(1);
            break;
        }
    return autoplayCB ? (this->*autoplayCB)(a, b, 0) : false;
}

char GenClass::TournamentSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    const char cicely = IsCurrentGame(TOURNAMENT_CODE_CICY);
    if (cicely && StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    const int deckCount = gen.deck.num_cards;
    if (deckCount > 0)
    {
        if (!anim)
            return true;
        const int most = gen.vars.numTableaus * 4;
        anim->SetupMoveNCardsFromDeckToTableau(deckCount < most ? deckCount : most, 0, 4, 0.1f);
        anim->SetFinishCB(autoplayCB);
        return true;
    }
    if (!cicely && gen.vars.familyCounter > 0)
        GatherTableausAndRedeal();
    return true;
}

char GenClass::TournamentAutoplay(int a, int b, char c)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards > 0 && anim)
        for (int t = 0; t < gen.vars.numTableaus; t++)
            if (gen.tableaus[t].num_cards == 0)
            {
                const int n = gen.deck.num_cards < 4 ? gen.deck.num_cards : 4;
                anim->SetupMoveNCardsFromDeckToTableau(n, t, 0, 0.3f);
                anim->SetFinishCB(autoplayCB);
                return false;
            }
    return StdAutoplay(a, b, c);
}

char GenClass::InitKingsdownEights()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 40, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_ONE_CARD;
    v.tableauSpaces = 1;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::KingsdownEightsSetupDeal);
    SetSelectionCB(&GenClass::KingsdownEightsSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between piles of a row (card widths); Y0 the gap between foundations and Y1 the
    // gap between the tableau row and the reserve row (card heights). Tableaus top left,
    // foundations in two columns top right, reserves below the tableaus, the stock bottom right.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float y0 = GameLayoutsGetCurGameYVar(0, 0) * h, y1 = GameLayoutsGetCurGameYVar(1, 0) * h;
    StdSetNFoundationsPosition(8, 13, stdRightX, stdTopY2, 0, y0, 0, 1, 1);
    for (int i = 4; i < 8; i++)
        gen.foundations[i].MoveTo(stdRightX - w - x0, gen.foundations[i - 4].position.y, 0);
    StdSetNTableausPosition(8, stdLeftX, stdTopY2, x0, 0);
    StdSetReservesOptions(1, 1, 0, 0, 0);
    StdSetNReservesPosition(8, stdLeftX, stdTopY2 - h - y1, x0, 0, 0);
    StdSetDeckPosition(stdRightX, stdBottomY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::KingsdownEightsSetupDeal(int, int, char)
{
    const int tableaus = gen.vars.numTableaus, reserves = gen.vars.numReserves;
    if (tableaus <= 0 || reserves <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    if (!TournamentDealIsReady(gen))
        return false;
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.place[i] = i <= 7 ? GEN_SET_TABLEAU + i % tableaus : GEN_SET_RESERVE + i % reserves;
        deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::KingsdownEightsSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    const int deckCount = gen.deck.num_cards;
    if (deckCount <= 0 || !anim)
        return false;
    const int most = gen.vars.numReserves * 4;
    anim->SetupMoveNCardsFromDeckToReserve(deckCount < most ? deckCount : most, 0, 4, 0.1f);
    anim->SetFinishCB(autoplayCB);
    return true;
}
