// The Buffalo Bill family: Buffalo Bill (BUBI).
//
// Two decks dealt face up to 26 fans of four cards. Only the top card of a fan or a cell card
// moves, onto the foundations (four up from the ace, four down from the king) or into one of
// eight cells; nothing is ever put on a fan.

#include "cards/Cards.h"
#include "rules/GenClass.h"

char GenClass::InitBuffaloBill()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 104, 1, 1.5f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_NEVER;
    v.pickupCell = GEN_RULE_ONE_CARD;
    v.dropCell = GEN_RULE_ONE_CARD;

    SetDealSetupCB(&GenClass::StdSetupDealToFans);
    SetSelectionCB(&GenClass::BuffaloBillSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between neighbouring fans, X2 how far the rows of six sit right of the rows of
    // seven (card widths); Y0 the gap between rows (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float fanGap = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float shortRowShift = GameLayoutsGetCurGameXVar(2, 0) * w;
    const float rowStep = h * (1 + GameLayoutsGetCurGameYVar(0, 0));

    StdSetNFoundationsPosition(8, 13, 0, stdTopY2Copy, 0.1f * w, 0, 1, 2, 1);
    // The second four build down from the king: their spaces show a king.
    for (int i = 4; i < 8; i++)
        gen.foundations[i].space_rank = 13;

    StdSetNFansPosition(26, 1, 0, 0, 0, 3, 0);
    static const int rowLength[4] = {6, 7, 7, 6};
    const float fanWidth = w + 3 * stdGapX;
    const float step = fanWidth + fanGap;
    CardGroup *fans[26];
    int n = 0;
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < rowLength[row]; col++, n++)
        {
            const float x = col * step + (rowLength[row] == 6 ? shortRowShift : 0);
            gen.fans[n].MoveTo(x, stdTopY2Copy - (row + 1) * rowStep, gen.fans[n].position.z);
            fans[n] = &gen.fans[n];
        }
    StdCenterCardGroups(fans, 26, 1, 0, 0);
    // The fans' cards lie to the right of their positions: the block is centred on its cards.
    for (int i = 0; i < 26; i++)
        gen.fans[i].MoveTo(gen.fans[i].position.x - (fanWidth - w) * 0.5f, gen.fans[i].position.y,
                           gen.fans[i].position.z);

    StdSetNCellsPosition(8, 0, stdTopY2Copy - 5 * rowStep, 0.1f * w, 0, 1);
    StdSetDeckPosition(stdLeftX, stdTopY2Copy, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::BuffaloBillSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_CELL))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_CELL, 0) != 0;
}
