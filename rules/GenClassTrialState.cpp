// The copy of the live game taken before a pick-up, which brings the held cards back when the
// pick-up is abandoned or a drop is refused, and the clearing of drop highlights.

#include "rules/GenClass.h"

void GenClass::SaveTrialState()
{
    GenCopy(&trialGen, &gen, 0, 1);
    if (trialGen.inited)
        trialGen.inited = 2;
}

void GenClass::RestoreTrialState()
{
    if (quickMoveActive == 2)
        return;
    ClearAllCardHighlights();
    if (trialGen.inited != 2)
        return;
    GenCopy(&gen, &trialGen, 0, 1);
    LetGoTrialState();
}

void GenClass::DiscardTrialState()
{
    if (quickMoveActive == 2)
        return;
    ClearAllCardHighlights();
    LetGoTrialState();
    UpdatePickableCardsList();
}

// The copy no longer stands for the game; its piles keep their cards' arrays for the next
// pick-up's copy, which fills them again (no pick-up then pays for freeing and allocating them).
void GenClass::LetGoTrialState()
{
    trialGen.inited = 0;
    trialGen.gameOver = 0;
}

void GenClass::ClearAllCardHighlights()
{
    dropTargetCount = 0;
    chosenDropTarget = -1;
    const _GenVars &v = gen.vars;
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        gen.foundations[i].ClearCardHighlights();
    for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        gen.cells[i].ClearCardHighlights();
    for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        gen.tableaus[i].ClearCardHighlights();
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
        gen.fans[i].ClearCardHighlights();
    for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
        gen.reserves[i].ClearCardHighlights();
    gen.deck.ClearCardHighlights();
    gen.waste.ClearCardHighlights();
}
