// The engine's calls into the card set-up glue.

#include "rules/KivCards.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"
#include "rules/GenClassKivCards.h"

// Passes the engine's card set-up requests on to the KivCards object of the current game. Each
// call fetches that object again through GenKiv, so no pointer is kept that could outlive a change
// of game.
static KivCards *GenKiv(GenClass *gen)
{
    return (gen && gen->game) ? gen->game->GetKivCards() : nullptr;
}

// Callers choose only the two scales; the last two arguments are fixed at 0 and -1.
void GenKivSetupDimensions(GenClass *gen, float scaleX, float scaleY)
{
    if (KivCards *kiv = GenKiv(gen))
        kiv->SetupDimensions(scaleX, scaleY, 0, -1);
}

void GenKivSetFoundationBaseRank(GenClass *gen, int rank)
{
    if (KivCards *kiv = GenKiv(gen))
        kiv->SetFoundationBaseRank(rank);
}

void GenKivSetDeckCardSpace(GenClass *gen, char kind)
{
    if (KivCards *kiv = GenKiv(gen))
        kiv->SetDeckCardSpace(kind);
}

void GenKivSetupCardGroupModelsAndTextures(GenClass *gen, CardGroup *group, char setOwner)
{
    if (KivCards *kiv = GenKiv(gen))
        kiv->SetupCardGroupModelsAndTextures(group, setOwner);
}

void GenKivSetTableauAndFanSpaceRanks(GenClass *gen, int rank)
{
    if (KivCards *kiv = GenKiv(gen))
        kiv->SetTableauAndFanSpaceRanks(rank);
}
