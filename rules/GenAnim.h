#pragma once
// GenAnim: the card-move animations as the rules engine drives them. The game's animation
// bridge (Anim) implements it on the card set; every card movement of the engine starts here.
//
// Protocol: the engine calls one set-up, then SetFinishCB (and perhaps SetPostFinishCB) with
// the member function that continues the game. Every set-up starts a fresh animation, which
// clears the callbacks, so the callbacks are always set after the set-up. When the movement
// ends the finish callback runs, then the post-finish callback (both through
// GenClass::RunLandingCallback), then, once no card moves any more, the engine's one step for
// the landed move (GenClass::AfterAnimationStep). Pile numbers are indexes into the live
// game's piles; a bad one is reported and starts nothing.

#include "rules/GenTypes.h"

class CardGroup;

class GenAnim
{
public:
    virtual ~GenAnim() = default;

    // --- State ---
    // Animation speed from the options, callbacks cleared.
    virtual void Reset() = 0;
    // True while a card animation runs; true while the deal animation runs.
    virtual char IsOn() = 0;
    virtual char IsNewDealAnimOn() = 0;
    // Lands the running move at once (its callbacks only without skipCallbacks; its landing
    // step scores it), then checks the live game and refreshes the pickable cards (and the
    // score when no move was running).
    virtual void EndAnimation(char skipCallbacks) = 0;
    void StopNow(char skipCallbacks) { EndAnimation(skipCallbacks); }
    // Lands every running movement at once, and the movements their callbacks start, with
    // every callback run as at the movement's end; a new game's hold-back ends with it.
    virtual void FinishFlights() = 0;
    // The next n move sounds are skipped; whether a skip is pending (consuming one when asked).
    virtual void SetSoundsToSkip(int n) = 0;
    virtual char IsSkippingSound(char consume) = 0;
    // Random card sounds, played through the game's sounds.
    virtual int GetRandomDropSound() = 0;
    virtual int GetRandomPickupSound() = 0;

    // --- Callbacks: run once when the running movement ends; a null pointer clears one ---
    virtual void SetFinishCB(GenCB cb) = 0;
    virtual void SetPostFinishCB(GenCB cb) = 0;
    virtual char IsFinishCBSet() = 0;
    virtual char IsPostFinishCBSet() = 0;

    // --- Set-ups ---
    // Moves the i-th card from the top of the deck to entry i of the deal's places.
    virtual void SetupFromDeal(char newDeal) = 0;
    // A pause with no card moving; its finish callback runs at its end.
    virtual void SetupPause(float seconds) = 0;
    virtual void SetupMoveNCardsFromDeckToWaste(int n, float speed) = 0;
    virtual void SetupMoveNCardsFromWasteToDeck(int n, char block, float speed) = 0;
    // Cards from the top of the deck onto the tableaus from first on: spread 0 all on one,
    // 1 round-robin, k > 1 k cards a tableau before moving on.
    virtual void SetupMoveNCardsFromDeckToTableau(int n, int first, char spread, float speed) = 0;
    virtual void SetupMoveNCardsFromDeckToReserve(int n, int first, char spread, float speed) = 0;
    virtual void SetupMoveNCardsFromDeckToFan(int n, int first, char next, float speed) = 0;
    virtual void SetupMoveNCardsFromDeckToCells(int n, int first, char next, float speed) = 0;
    virtual void SetupMoveNCardsFromDeckToFoundation(int n, int foundation, float speed) = 0;
    virtual void SetupMoveNCardsFromTableauToFoundation(int n, int tableau, int foundation, float speed) = 0;
    virtual void SetupMoveCardFromTableauToCell(int tableau, int cell, float speed) = 0;
    virtual void SetupMoveCardFromTableauToWaste(int tableau, float speed) = 0;
    virtual void SetupMoveNCardsFromTableauToReserve(int n, int tableau, int reserve, float speed, char block) = 0;
    virtual void SetupMoveNCardsFromTableauToTableau(int n, int from, int to, float speed) = 0;
    virtual void SetupMoveNCardsFromFanToFoundation(int n, int fan, int foundation, float speed, char face) = 0;
    virtual void SetupMoveACardFromFanToCell(int fan, int cell, float speed) = 0;
    virtual void SetupMoveACardFromFanToWaste(int fan, float speed) = 0;
    virtual void SetupMoveNCardsFromFanToFan(int n, int from, int to, float speed) = 0;
    virtual void SetupMoveNCardsFromCellToFoundation(int n, int cell, int foundation, float speed) = 0;
    virtual void SetupMoveNCardsFromCellToTableau(int n, int cell, int tableau, float speed) = 0;
    virtual void SetupMoveNCardsFromCellToReserve(int n, int cell, int reserve, float speed) = 0;
    virtual void SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                                    char sameIndex, float speed) = 0;
    virtual void SetupMoveNCardsFromFoundationToTableau(int n, int foundation, int target, float speed) = 0;
    virtual void SetupMoveNCardsFromFoundationToFan(int n, int foundation, int target, float speed) = 0;
    virtual void SetupMoveNCardsFromFoundationToReserve(int n, int foundation, int target, float speed) = 0;
    virtual void SetupMoveNCardsFromFoundationToFoundation(int n, int foundation, int target, float speed) = 0;
    virtual void SetupMoveNCardsFromWasteToFoundation(int n, int foundation, float speed) = 0;
    virtual void SetupMoveNCardsFromWasteToReserve(int n, int reserve, float speed) = 0;
    virtual void SetupMoveNCardsFromWasteToTableau(int n, int tableau, float speed) = 0;
    virtual void SetupMoveNCardsFromWasteToFan(int n, int fan, float speed) = 0;
    virtual void SetupMoveNCardsFromReserveToFoundation(int n, int reserve, int foundation, float speed) = 0;
    virtual void SetupMoveNCardsFromReserveToTableau(int n, int reserve, int tableau, float speed, char block) = 0;
    virtual void SetupMoveNCardsFromReserveToFan(int n, int reserve, int fan, float speed) = 0;
    virtual void SetupMoveNCardsFromReserveToCell(int n, int reserve, int cell, float speed) = 0;
    virtual void SetupMoveNCardsFromReserveToWaste(int n, int reserve, float speed) = 0;
    virtual void SetupMoveNCardsFromReserveToReserve(int n, int from, int to, float speed) = 0;
    virtual void SetupTurnOverCardInTableau(int index, float speed, char faceDown) = 0;
    virtual void SetupTurnOverCardInFan(int index, float speed, char faceDown) = 0;
    virtual void SetupTurnOverCardInReserve(int index, float speed, char faceDown) = 0;
    virtual void SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed) = 0;
    virtual void SetupMoveAllCardsFromFansToDeck(float speed) = 0;
};
