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
// runs the engine's after-animation step once no slot is active any more.

#include "cards/CardsAnim.h"
#include "rules/GenTypes.h"

class Game;
class Cards;
class CardGroup;

class Anim
{
public:
    // A bridge attached to nothing; only the attached form below moves cards.
    Anim() {}
    // A null game, or a game without its rules engine or card set, ends the program.
    explicit Anim(Game *game);

    // --- Per-frame work and state ---
    // Animation speed from the options, the end handler registered, callbacks cleared.
    void Reset();
    void UpdateSpeedFromOptions();
    // Advances the card animations by one frame (after the hold-back of StartDelay).
    void Tick();
    // The animations of a new game wait three ticks and then 0.2 s.
    void StartDelay();
    void Render();
    // True while a card animation runs.
    char IsOn();
    // True while the deal animation runs.
    char IsNewDealAnimOn();
    void CancelAll();
    // Lands the running move at once (callbacks only without skipCallbacks), then checks the
    // live game and refreshes the score and the pickable cards.
    void EndAnimation(char skipCallbacks);
    void StopNow(char skipCallbacks) { EndAnimation(skipCallbacks); }
    void SetSoundsToSkip(int n);
    char IsSkippingSound(char consume);
    void SetSoundsOn(char on) { soundsOn = on; }
    void SetCelebrationView(char on) { celebrationView = on; }

    // --- Callbacks ---
    // The engine callback run once when the running animation ends (and the one run after
    // it); a null pointer clears it.
    void SetFinishCB(GenCB cb);
    void SetPostFinishCB(GenCB cb);
    char IsFinishCBSet();
    char IsPostFinishCBSet();
    char IsFinishCBSetup() { return IsFinishCBSet(); }
    char IsPostFinishCBSetup() { return IsPostFinishCBSet(); }
    static void DoFinishCB(int slot, void *value);
    static void DoPostFinishCB(int slot, void *value);
    static void OnAnimEnded(int slot, void *value);

    // --- Card sounds ---
    void SetupCardSounds(char deal);
    void SetupPickupAndDropSounds(char pickup, char drop);
    static int GetRandomDropSound();
    static int GetRandomPickupSound();
    static int GetRandomDealSound();
    // Called by Cards at the start and the end of each card's flight.
    void SoundPlay(int sound, _CardsAnimType type, _CardsAnimCard *card, char atStart);
    static void SoundPlayCB(int sound, _CardsAnimType type, _CardsAnimCard *card, char atStart, void *value);

    // --- Set-ups (indexes into the live game's piles; "Parameter Error" for a bad one) ---
    // Moves the i-th card from the top of the deck to entry i of the deal's places.
    void SetupFromDeal(char newDeal);
    // A pause of the given length with no card moving; its finish callback runs at its end.
    void SetupPause(float seconds);
    void SetupMoveNCardsFromDeckToWaste(int n, float speed);
    void SetupMoveNCardsFromWasteToDeck(int n, char block, float speed);
    // Cards from the top of the deck onto the tableaus from first on: spread 0 all on one,
    // 1 round-robin, k > 1 k cards a tableau before moving on.
    void SetupMoveNCardsFromDeckToTableau(int n, int first, char spread, float speed);
    void SetupMoveNCardsFromDeckToReserve(int n, int first, char spread, float speed);
    void SetupMoveNCardsFromDeckToFan(int n, int first, char next, float speed);
    void SetupMoveNCardsFromDeckToCells(int n, int first, char next, float speed);
    void SetupMoveNCardsFromDeckToFoundation(int n, int foundation, float speed);
    void SetupMoveNCardsFromTableauToFoundation(int n, int tableau, int foundation, float speed);
    void SetupMoveCardFromTableauToCell(int tableau, int cell, float speed);
    void SetupMoveCardFromTableauToWaste(int tableau, float speed);
    void SetupMoveNCardsFromTableauToReserve(int n, int tableau, int reserve, float speed, char block);
    void SetupMoveNCardsFromTableauToTableau(int n, int from, int to, float speed);
    void SetupMoveNCardsFromFanToFoundation(int n, int fan, int foundation, float speed, char face);
    void SetupMoveACardFromFanToCell(int fan, int cell, float speed);
    void SetupMoveACardFromFanToWaste(int fan, float speed);
    void SetupMoveNCardsFromFanToFan(int n, int from, int to, float speed);
    void SetupMoveNCardsFromCellToFoundation(int n, int cell, int foundation, float speed);
    void SetupMoveNCardsFromCellToTableau(int n, int cell, int tableau, float speed);
    void SetupMoveNCardsFromCellToReserve(int n, int cell, int reserve, float speed);
    void SetupMoveNCardsFromCellsToTableaus(int n, int cell, int tableau, char nextCell, char nextTableau,
                                            char sameIndex, float speed);
    void SetupMoveNCardsFromFoundationToTableau(int n, int foundation, int target, float speed);
    void SetupMoveNCardsFromFoundationToFan(int n, int foundation, int target, float speed);
    void SetupMoveNCardsFromFoundationToReserve(int n, int foundation, int target, float speed);
    void SetupMoveNCardsFromFoundationToFoundation(int n, int foundation, int target, float speed);
    void SetupMoveNCardsFromWasteToFoundation(int n, int foundation, float speed);
    void SetupMoveNCardsFromWasteToReserve(int n, int reserve, float speed);
    void SetupMoveNCardsFromWasteToTableau(int n, int tableau, float speed);
    void SetupMoveNCardsFromWasteToFan(int n, int fan, float speed);
    void SetupMoveNCardsFromReserveToFoundation(int n, int reserve, int foundation, float speed);
    void SetupMoveNCardsFromReserveToTableau(int n, int reserve, int tableau, float speed, char block);
    void SetupMoveNCardsFromReserveToFan(int n, int reserve, int fan, float speed);
    void SetupMoveNCardsFromReserveToCell(int n, int reserve, int cell, float speed);
    void SetupMoveNCardsFromReserveToWaste(int n, int reserve, float speed);
    void SetupMoveNCardsFromReserveToReserve(int n, int from, int to, float speed);
    void SetupTurnOverCardInTableau(int index, float speed, char faceDown);
    void SetupTurnOverCardInFan(int index, float speed, char faceDown);
    void SetupTurnOverCardInReserve(int index, float speed, char faceDown);
    void SetupSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed);
    void SetupMoveAllCardsFromReserveToDeck(int reserve, float speed);
    void SetupMoveAllCardsFromWasteToDeck(float speed);
    void SetupMoveAllCardsFromFoundationsToDeck(float speed);
    void SetupMoveAllCardsFromTableausToDeck(float speed);
    void SetupMoveAllCardsFromFansToDeck(float speed);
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

    Game *game = nullptr;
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
