// The step after the last card animation of a move has ended.

#include "rules/GenClass.h"

void GenClass::AfterAnimationStep()
{
    // The game's automatic moves come first; when one starts, this step runs again after it.
    if (autoplayCB)
        (this->*autoplayCB)(0, 0, 0);
    ClearAllCardHighlights();
    UpdatePickableCardsList();
}
