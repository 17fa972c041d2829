#pragma once
// The engine's calls into the card set-up glue (KivCards), kept in one place. Each does
// nothing when the game has no card set-up glue.

class GenClass;
class CardGroup;

// Card and board dimensions for the current layout at the given card scale.
void GenKivSetupDimensions(GenClass *gen, float scaleX, float scaleY);
void GenKivSetFoundationBaseRank(GenClass *gen, int rank);
// 1 the redeal picture, 2 the no-more-redeals picture, other values blank.
void GenKivSetDeckCardSpace(GenClass *gen, char kind);
void GenKivSetupCardGroupModelsAndTextures(GenClass *gen, CardGroup *group, char setOwner);
void GenKivSetTableauAndFanSpaceRanks(GenClass *gen, int rank);
