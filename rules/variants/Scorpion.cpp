// The Scorpion family and Rouge et Noir: Scorpion (SCOR), Scorpion (Easier) (SCR2), Scorpion II
// (SCII), Scorpion II (Easier) (SCI2), Wasp (WASP), Three Blind Mice (TBMI), Double Scorpion
// (DSCR), Double Scorpion (Easier) (DSC2); Rouge et Noir (RENO).
//
// The Scorpion games play with the Spider hooks: any face-up card moves with every card on it,
// cards are built down in suit and a complete king-to-ace run leaves for the first empty
// foundation. Rouge et Noir builds down in alternate colours and has its own foundation rule:
// single cards by colour on the first row, whole king-to-ace runs on the second.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

namespace
{
enum
{
    CODE_CHSO = 18,
    CODE_CHS2 = 19,
    CODE_DSCR = 30,
    CODE_DSC2 = 31,
    CODE_SCOR = 77,
    CODE_SCR2 = 78,
    CODE_SCII = 79,
    CODE_SCI2 = 80,
    CODE_TBMI = 103,
    CODE_WASP = 113,
};

// One row holds everything InitScorpion varies between the games; the face-down pattern is chosen
// separately in ScorpionDealSetup, so a new game may need a change in both.
struct ScorpionMember
{
    int code;
    int numCards;
    // The rest stays in the stock for SpiderSelection to deal: 52 - 49 leaves three cards, 52 - 50
    // leaves two, and the 104-card games leave none.
    int numDealCards;
    int numTableaus;
    int numFoundations;
    EngUInt8 emptyTableauCode;
    // Goes with emptyTableauCode: 13 where only a king may fill a space, 0 where any card may.
    int spaceRank;
    char foundationSpaces;
};

const ScorpionMember scorpion_members[] = {
    {CODE_SCOR, 52, 49, 7, 4, GEN_RULE_KING_ONLY, 13, 1},
    {CODE_SCII, 52, 49, 7, 4, GEN_RULE_KING_ONLY, 13, 1},
    {CODE_SCR2, 52, 49, 7, 4, GEN_RULE_ANY, 0, 1},
    {CODE_SCI2, 52, 49, 7, 4, GEN_RULE_ANY, 0, 1},
    {CODE_WASP, 52, 49, 7, 4, GEN_RULE_ANY, 0, 1},
    {CODE_TBMI, 52, 50, 10, 4, GEN_RULE_KING_ONLY, 13, 0},
    {CODE_DSCR, 104, 104, 10, 8, GEN_RULE_KING_ONLY, 13, 0},
    {CODE_DSC2, 104, 104, 10, 8, GEN_RULE_ANY, 0, 0},
};

// The tableaus, the deck above the first and the foundations spread above the last ones.
void PlaceSpiderLikeBoard(GenClass *g, int numTableaus, int numFoundations, char foundationSpaces,
                          int baseRank)
{
    const float w = g->cards ? g->cards->GetCardWidth() : 0;
    g->StdSetNTableausPosition(numTableaus, 0, g->stdTopY2Low, g->GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    // Lines the foundations up with the last tableaus: 7 tableaus and 4 foundations give 3, so
    // they span tableaus 3 to 6. The floor of 1 keeps them clear of tableau 0, where the deck
    // stands.
    int first = numTableaus - numFoundations;
    if (first < 1)
        first = 1;
    // Reads the tableau positions, so the tableaus must be placed before this call and the deck
    // call below.
    g->StdSetNFoundationsBetween(numFoundations, 13, g->gen.tableaus[first].position.x, g->stdTopY2Copy,
                                 g->gen.tableaus[numTableaus - 1].position.x, g->stdTopY2Copy, 1,
                                 foundationSpaces, baseRank);
    g->StdSetDeckPosition(g->gen.tableaus[0].position.x, g->stdTopY2Copy, 2, 0);
}
} // namespace

char GenClass::InitScorpion()
{
    // The first row is the fallback when no code matches.
    const ScorpionMember *m = &scorpion_members[0];
    for (const ScorpionMember &member : scorpion_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(m->numCards, m->numDealCards, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ANY;
    v.dropTableau = GEN_RULE_DOWN_IN_SUIT;
    v.dropEmptyTableau = m->emptyTableauCode;
    v.tableauSpaceRank = m->spaceRank;
    v.pickupFoundation = GEN_RULE_ANY;
    // SpiderSelection tries a foundation drop only for Rouge et Noir; here the complete runs are
    // moved by SpiderAutoplay.
    v.dropFoundation = GEN_RULE_ANY;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::ScorpionDealSetup);
    SetSelectionCB(&GenClass::SpiderSelection);
    SetAutoplayCB(&GenClass::SpiderAutoplay);

    PlaceSpiderLikeBoard(this, m->numTableaus, m->numFoundations, m->foundationSpaces, 0);
    FinishGameSetup();
    return true;
}

// The two extra codes have no row in scorpion_members, so they count only when the caller asks for
// them.
char GenClass::IsCurrentGameAScorpionTypeGame(char alsoChinese)
{
    for (const ScorpionMember &member : scorpion_members)
        if (IsCurrentGame(member.code))
            return true;
    return alsoChinese && (IsCurrentGame(CODE_CHSO) || IsCurrentGame(CODE_CHS2));
}

char GenClass::ScorpionDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    // These defaults turn down the first three cards of tableaus 0 to 3, twelve in all. They serve
    // each game not named below, Wasp included.
    int columns = 7, faceDownRows = 3, firstDown = 0, lastDown = 3;
    if (IsCurrentGame(CODE_TBMI))
    {
        columns = 10;
        firstDown = 7;
        lastDown = 9;
    }
    else if (IsCurrentGame(CODE_DSCR) || IsCurrentGame(CODE_DSC2))
    {
        columns = 10;
        faceDownRows = 4;
        lastDown = 4;
    }
    else if (IsCurrentGame(CODE_SCII) || IsCurrentGame(CODE_SCI2))
        lastDown = 2;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        // Deals row by row. With the defaults, card 17 is in tableau 3, row 2 and lies face down;
        // card 18 is in tableau 4 and lies face up.
        const int t = i % columns, row = i / columns;
        deal.place[i] = GEN_SET_TABLEAU + t;
        deal.group.card[i].face_up = !(row < faceDownRows && t >= firstDown && t <= lastDown);
    }
    return true;
}

// --- Rouge et Noir ---

char GenClass::InitRougeEtNoir()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    // The 67 cards left in the stock make six deals of ten and a last one of seven.
    SetupDeckAndDeal(104, 37, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_KING_ONLY;
    v.tableauSpaceRank = 13;
    v.dropFoundation = GEN_RULE_CUSTOM;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::RougeEtNoirDealSetup);
    SetSelectionCB(&GenClass::SpiderSelection);
    SetAutoplayCB(&GenClass::SpiderAutoplay);
    SetCustomRuleCB(&GenClass::RougeEtNoirFoundationDropCustomCB);

    PlaceSpiderLikeBoard(this, 10, 8, 1, 1);
    FinishGameSetup();
    return true;
}

// Deals shrinking rows, each starting again at tableau 0: 9 cards, then 7, 6, 5, 4, 3, 2 and 1, 37
// in all. Tableau 0 gets eight cards, tableaus 7 and 8 one each, and tableau 9 stays empty.
char GenClass::RougeEtNoirDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    int counter = 0;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.place[i] = GEN_SET_TABLEAU + counter;
        // These are the last cards of the rows, each also the top card of its tableau. Cards 7 and
        // 36 top tableaus 7 and 0 without restarting the count, so they are added below. The
        // indexes fit only a 37-card deal.
        const char restart = i == 8 || i == 15 || i == 21 || i == 26 || i == 30 || i == 33 || i == 35;
        deal.group.card[i].face_up = restart || i == 7 || i == 36;
        counter = restart ? 0 : counter + 1;
    }
    return true;
}

// Foundations 0 to 3 take single cards, 4 to 7 whole runs; in each half the first two are red and
// the last two black. SpiderAutoplay ends the game once all eight hold 13 cards.
char GenClass::RougeEtNoirFoundationDropCustomCB(int target, int source, char isDrop, int suit, int rank,
                                                 char mode)
{
    (void)source;
    const int f = target - GEN_SET_FOUNDATION;
    if (!isDrop || f < 0 || f >= gen.vars.numFoundations || f >= GEN_MAX_FOUNDATIONS)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    const int count = GetSelNumCards(mode == 2);
    const char red = suit == CARDS_SUIT_HEARTS || suit == CARDS_SUIT_DIAMONDS;
    if (f >= 4)
    {
        // Only the length and the head card are tested here; the alternating sequence rests on the
        // tableau pickup rule set in InitRougeEtNoir.
        if (count != 13)
            return false;
        if (rank != 13)
        {
            DebugError(ENG_FUNC, "13 card sel not headed by a king");
            return false;
        }
        // The king's colour decides, since the run itself holds both colours.
        return f < 6 ? red : !red;
    }
    if (count != 1 || (f < 2 ? !red : red))
        return false;
    Card *top = gen.foundations[f].GetTopCard();
    if (!top)
        return rank == 1;
    // Suit is not compared: on a five of hearts, either red six fits.
    return rank == top->rank + 1;
}
