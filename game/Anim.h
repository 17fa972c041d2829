#pragma once
// Anim: the card-animation bridge of the game application. It starts every card movement of
// the rules engine on the card set (slot 0 of Cards carries the engine's moves), attaches the
// card sounds, calls the engine back when a movement ends, ticks and draws the animations,
// staggers the deal and collects the cards onto the stock at the end of a won game.
//
// Protocol: the engine calls one set-up, then SetFinishCB (and perhaps SetPostFinishCB) with
// the member function that continues the game. Every set-up starts a fresh animation record,
// which clears the slot's callbacks, so the callbacks are always set after the set-up. When
// slot 0 ends the finish callback runs, then the post-finish callback, then OnAnimEnded, which
// runs the engine's step for the landed move once no slot is active any more.

#include "cards/CardsAnim.h"
#include "rules/GenAnim.h"
#include "rules/GenTypes.h"

class GenServices;
class Cards;
class CardGroup;

class Anim : public GenAnim
{
public:
    // A bridge attached to nothing; only the attached form below moves cards.
    Anim() {}
    // A null game, or a game without its rules engine or card set, ends the program.
    explicit Anim(GenServices *game);

    // --- Per-frame work and state ---
    // Animation speed from the options, the end handler registered, callbacks cleared.
    void Reset() override;
    void UpdateSpeedFromOptions();
    // Advances the card animations by one frame (after the hold-back of StartDelay).
    void Tick();
    // The animations of a new game wait three ticks and then 0.2 s; true while they wait.
    void StartDelay();
    bool IsHeldBack() const { return delaySteps > 0 || delayUntil > 0; }
    void Render();
    // True while a card animation runs.
    char IsOn() override;
    // True while the deal animation runs.
    char IsNewDealAnimOn() override;
    // True while a card animation runs or a new game's animations are held back.
    bool IsPending() { return IsOn() || IsHeldBack(); }
    void CancelAll();
    // Lands the running move at once (callbacks only without skipCallbacks; its landing step
    // scores it), then checks the live game and refreshes the pickable cards (and the score
    // when no move was running).
    void EndAnimation(char skipCallbacks) override;
    void FinishFlights() override;
    void SetSoundsToSkip(int n) override;
    char IsSkippingSound(char consume) override;
    void SetSoundsOn(char on) { soundsOn = on; }
    void SetCelebrationView(char on) { celebrationView = on; }

    // --- Callbacks ---
    // The engine callback run once when the running animation ends (and the one run after
    // it); a null pointer clears it.
    void SetFinishCB(GenCB cb) override;
    void SetPostFinishCB(GenCB cb) override;
    char IsFinishCBSet() override;
    char IsPostFinishCBSet() override;
    char IsFinishCBSetup() { return IsFinishCBSet(); }
    char IsPostFinishCBSetup() { return IsPostFinishCBSet(); }
    static void DoFinishCB(int slot, void *value);
    static void DoPostFinishCB(int slot, void *value);
    static void OnAnimEnded(int slot, void *value);

    // --- Card sounds ---
    void SetupCardSounds(char deal);
    void SetupPickupAndDropSounds(char pickup, char drop);
    int GetRandomDropSound() override;
    int GetRandomPickupSound() override;
    static int GetRandomDealSound();
    // Called by Cards at the start and the end of each card's flight.
    void SoundPlay(int sound, _CardsAnimType type, _CardsAnimCard *card, char atStart);
    static void SoundPlayCB(int sound, _CardsAnimType type, _CardsAnimCard *card, char atStart, void *value);

    // --- Set-ups (indexes into the live game's piles; "Parameter Error" for a bad one) ---
    // Moves the i-th card from the top of the deck to entry i of the deal's places.
    void SetupFromDeal(char newDeal) override;
    // A pause of the given length with no card moving; its finish callback runs at its end.
    void SetupPause(float seconds) override;
    void SetupMoveNCardsFromDeckToWaste(int n, float speed) override;
    void SetupMoveNCardsFromWasteToDeck(int n, char block, float speed) override;
    // Cards from the top of the deck onto the tableaus from first on: spread 0 all on one,
    // 1 round-robin, k > 1 k cards a tableau before moving on.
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
    void SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                            char sameIndex, float speed);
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
    void SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed) override;
    void SetupMoveAllCardsFromReserveToDeck(int reserve, float speed);
    void SetupMoveAllCardsFromWasteToDeck(float speed);
    void SetupMoveAllCardsFromFoundationsToDeck(float speed);
    void SetupMoveAllCardsFromTableausToDeck(float speed);
    void SetupMoveAllCardsFromFansToDeck(float speed) override;
    // The end-of-game collection of the game in play.
    void SetupEndOfGameCollect(int, float speed);
    void SetupGatherCards(int kind, float speed) { SetupEndOfGameCollect(kind, speed); }

private:
    _Gen *Live();
    CardGroup *Pile(int base, int index);
    char IsValid(int base, int index);
    // One end-of-group move of n cards; face 255 keeps each card's face.
    void MoveEnd(int n, int together, char order, CardGroup *from, CardGroup *to, EngUInt8 face, float speed);
    // Checked form of MoveEnd: both piles valid and the source holding n cards.
    void MoveChecked(const char *name, int n, int fromBase, int fromIndex, int toBase, int toIndex,
                     char block, EngUInt8 face, float speed);
    EngUInt8 StockFirstSlotFace();
    void CollectToDeck(int base, int count, float speed);
    void DealFromDeck(int base, int n, int first, int spread, float speed);
    void TurnOver(int base, int index, float speed, char faceDown);
    static void PauseTickCB(int slot, void *value);

    GenServices *game = nullptr;
    GenClass *genClass = nullptr;
    Cards *cards = nullptr;
    char soundsOn = 1;
    float foundationSpeedFactor = 1.3f;
    signed char delaySteps = 0;
    double delayUntil = 0;
    int soundsToSkip = 0;
    GenCB finishCB = nullptr;
    GenCB postFinishCB = nullptr;
    char celebrationView = 0;
    float pauseLeft = 0;
};
