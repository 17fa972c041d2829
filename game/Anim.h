#pragma once
// Anim: the card-animation bridge of the game application. It starts every card movement of
// the rules engine on the card set and calls the engine back when a movement ends. Declared
// here with what the rules engine calls of it; the game application implements it.

#include "rules/GenTypes.h"

class Anim
{
public:
    // Animation speed from the options, callbacks cleared.
    void Reset();
    // True while a card animation runs.
    char IsOn();
    // True while the deal animation runs.
    char IsNewDealAnimOn();
    // Advances the card animations by one frame.
    void Tick();
    // The engine callback run once when the running animation ends (and the one run after
    // it); a null pointer clears it.
    void SetFinishCB(GenCB cb);
    void SetPostFinishCB(GenCB cb);
    char IsFinishCBSet();
    char IsPostFinishCBSet();
    // Moves the i-th card from the top of the deck to entry i of the deal's places.
    void SetupFromDeal(char newDeal);
    // A pause of the given length with no card moving; its finish callback runs at its end.
    void SetupPause(float seconds);
    void SetupMoveNCardsFromDeckToWaste(int n, float seconds);
    void SetupMoveNCardsFromWasteToDeck(int n, char flag, float seconds);
    // Cards from the top of the deck onto the tableaus from firstTableau on, moving to the
    // next tableau after every step cards.
    void SetupMoveNCardsFromDeckToTableau(int n, int firstTableau, char step, float seconds);
    void SetSoundsToSkip(int n);
    char IsSkippingSound(char consume);
};
