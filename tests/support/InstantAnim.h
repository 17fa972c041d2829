/*
 * Lets tests of the rules engine play card moves without waiting for flights, with the test
 * choosing when the cards change piles. The engine reaches the set-ups, callback setters and state
 * queries through the GenAnim interface, while a test holding an InstantAnim can also call
 * FinishAnimation to land one move or FinishAllAnimations to follow a chain of them. The set-ups
 * share one pending move, so the order of set-up and finish matters.
 */
#pragma once
// Card-move animations for tests of the rules engine: every set-up records the one pending
// move; the move lands at once (its cards change piles) when the test finishes it or the engine
// ticks, and then its finish and post-finish callbacks run. Moves of the stock games land at
// set-up and leave a pause that carries the callbacks.

#include "rules/GenAnim.h"

// A forward declaration is enough while this header only passes the pointer along; code that calls
// into GenServices needs its full definition.
class GenServices;

// The class declares no fields of its own, so the pending move and its callbacks are kept outside
// this declaration. Marking the methods override makes a changed signature in GenAnim a compile
// error here instead of a silently separate method.
class InstantAnim : public GenAnim
{
public:
    // The engine is the world's (GenServices::GetGenClass).
    explicit InstantAnim(GenServices *world);
    // Since override compiles only over a virtual destructor, deleting the object through a
    // GenAnim pointer runs this one too.
    ~InstantAnim() override;

    // Lands the pending move (if any) and, with runCallbacks, runs its callbacks; true when
    // there was one.
    bool FinishAnimation(bool runCallbacks = true);
    // Runs moves to their ends (at most limit moves).
    void FinishAllAnimations(int limit = 1000);

    void Reset() override;
    // Uses the default limit of 1000, which bounds a chain in which each move's callbacks set up
    // the next: with 1001 such moves the last would still be pending.
    void FinishFlights() override { FinishAllAnimations(); }
    char IsOn() override;
    char IsNewDealAnimOn() override;
    // The flag has the opposite sense to FinishAnimation's runCallbacks: nonzero here asks for no
    // callbacks, true there asks for them.
    void EndAnimation(char skipCallbacks) override;
    void SetSoundsToSkip(int n) override;
    char IsSkippingSound(char consume) override;
    int GetRandomDropSound() override;
    int GetRandomPickupSound() override;
    void SetFinishCB(GenCB cb) override;
    void SetPostFinishCB(GenCB cb) override;
    char IsFinishCBSet() override;
    char IsPostFinishCBSet() override;
    void SetupFromDeal(char newDeal) override;
    void SetupPause(float seconds) override;
    void SetupMoveNCardsFromDeckToWaste(int n, float speed) override;
    // Here block comes before speed, but in the tableau-reserve moves it comes after. Swapped
    // arguments still compile through implicit conversion: passing (3, 0.5f, 1) gives block 0 and
    // speed 1.0.
    void SetupMoveNCardsFromWasteToDeck(int n, char block, float speed) override;
    void SetupMoveNCardsFromDeckToTableau(int n, int first, char spread, float speed) override;
    void SetupMoveNCardsFromDeckToReserve(int n, int first, char spread, float speed) override;
    void SetupMoveNCardsFromDeckToFan(int n, int first, char next, float speed) override;
    void SetupMoveNCardsFromDeckToCells(int n, int first, char next, float speed) override;
    void SetupMoveNCardsFromDeckToFoundation(int n, int foundation, float speed) override;
    void SetupMoveNCardsFromTableauToFoundation(int n, int tableau, int foundation, float speed) override;
    void SetupMoveCardFromTableauToCell(int tableau, int cell, float speed) override;
    void SetupMoveCardFromTableauToWaste(int tableau, float speed) override;
    void SetupMoveNCardsFromTableauToReserve(int n, int tableau, int reserve, float speed, char block) override;
    void SetupMoveNCardsFromTableauToTableau(int n, int from, int to, float speed) override;
    void SetupMoveNCardsFromFanToFoundation(int n, int fan, int foundation, float speed, char face) override;
    void SetupMoveACardFromFanToCell(int fan, int cell, float speed) override;
    void SetupMoveACardFromFanToWaste(int fan, float speed) override;
    void SetupMoveNCardsFromFanToFan(int n, int from, int to, float speed) override;
    void SetupMoveNCardsFromCellToFoundation(int n, int cell, int foundation, float speed) override;
    void SetupMoveNCardsFromCellToTableau(int n, int cell, int tableau, float speed) override;
    void SetupMoveNCardsFromCellToReserve(int n, int cell, int reserve, float speed) override;
    // Three char flags stand side by side before speed, so exchanging two of them compiles without
    // an error.
    void SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                            char sameIndex, float speed) override;
    void SetupMoveNCardsFromFoundationToTableau(int n, int foundation, int target, float speed) override;
    void SetupMoveNCardsFromFoundationToFan(int n, int foundation, int target, float speed) override;
    void SetupMoveNCardsFromFoundationToReserve(int n, int foundation, int target, float speed) override;
    void SetupMoveNCardsFromFoundationToFoundation(int n, int foundation, int target, float speed) override;
    void SetupMoveNCardsFromWasteToFoundation(int n, int foundation, float speed) override;
    void SetupMoveNCardsFromWasteToReserve(int n, int reserve, float speed) override;
    void SetupMoveNCardsFromWasteToTableau(int n, int tableau, float speed) override;
    void SetupMoveNCardsFromWasteToFan(int n, int fan, float speed) override;
    void SetupMoveNCardsFromReserveToFoundation(int n, int reserve, int foundation, float speed) override;
    void SetupMoveNCardsFromReserveToTableau(int n, int reserve, int tableau, float speed, char block) override;
    void SetupMoveNCardsFromReserveToFan(int n, int reserve, int fan, float speed) override;
    void SetupMoveNCardsFromReserveToCell(int n, int reserve, int cell, float speed) override;
    void SetupMoveNCardsFromReserveToWaste(int n, int reserve, float speed) override;
    void SetupMoveNCardsFromReserveToReserve(int n, int from, int to, float speed) override;
    void SetupTurnOverCardInTableau(int index, float speed, char faceDown) override;
    void SetupTurnOverCardInFan(int index, float speed, char faceDown) override;
    void SetupTurnOverCardInReserve(int index, float speed, char faceDown) override;
    // Takes its pile as a CardGroup pointer, where the other set-ups use pile indices or name the
    // pile in the method.
    void SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed) override;
    void SetupMoveAllCardsFromFansToDeck(float speed) override;
};
