#pragma once
// GenClass: the rules engine. One plain object that the game creates once; it holds the live
// game state, four scratch states, the nine hooks that a game family fills in, the pointer
// lists, the current games list, the pile layout of the current game and the standard layout
// measures from which the piles are placed. Each concern lives in its own source file:
//   GenClass.cpp            construction, per-game set-up, copies, checks, rank helpers
//   GenClassGameTable.cpp   lookups in the game table and composed rule texts
//   GenClassGamesList.cpp   the current (sorted) games list
//   GenClassLayouts.cpp     the pile-layout file
//   GenClassPlacement.cpp   the standard placement and deal set-up helpers
//   GenClassDeal.cpp        new game, shuffle, deal, tick, win and the card integrity check
//   GenClassSelection.cpp   the standard pick-up and drop rules
//   GenClassTrialState.cpp  the copy taken before a pick-up
//   GenClassAutoplay.cpp    autoplay to the foundations and the turning of top cards
//   GenClassQuickMove.cpp   quick moves: the fast and the slow search for a pile that takes cards
//   GenClassPointer.cpp     the pointer on the table: hit tests, pointer lists, clicks and drags
//   GenClassPointerKeys.cpp the keyboard actions of the table (deal from the stock, to a foundation)
//   GenClassRender.cpp      drawing the piles, the table lights and the untidy cards
//   GenClassUndo.cpp        undo and redo points (GenClassUndo.h: their records)
//   GenClassSave.cpp        the compact game state and the saved-game files (GenClassSave.h)
//   GenClassKivCards.cpp    the engine's calls into the card set-up glue (GenClassKivCards.h)
//   GenClassFamily.cpp      helpers shared by the game families
//   variants/*.cpp          the families' set-up operations and hooks

#include <memory>
#include <string>
#include <vector>

#include "rules/GenTypes.h"
#include "rules/GenClassSave.h"
#include "rules/GenClassUndo.h"
#include "engine/core/EngLayout.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"

class Cards;
class EngFile;
class EngIndexedList;

#define GEN_LAYOUT_MAX_VARS 7
#define GEN_UNDO_MAX 200

// One entry of the pickable-cards list or of the drop-target list.
struct _GenPointerEntry
{
    EngInt32 groupSet;
    EngInt32 groupNum;
    EngUInt8 emptyPile;
    EngUInt8 isSourcePile; // drop targets only
    EngInt32 cardIndex;
    CardGroup *group;
    Card *card;
};

// One click kept while cards move.
struct _GenQueuedClick
{
    double time;
    char button;
    char pressed;
    float x, y;
};

class GenClass
{
public:
    // A null game, or a game without its toolkit, ends the program.
    explicit GenClass(GenServices *game);
    ~GenClass();
    GenClass(const GenClass &) = delete;
    GenClass &operator=(const GenClass &) = delete;

    // --- Construction and set-up ---
    // Makes the current game ready; with callInitFunc its family's set-up operation runs.
    void Init(char callInitFunc);
    void SetupDimensions(float scale);
    void SetupStdLayoutMeasures();
    // The last step of every family set-up operation.
    void FinishGameSetup();
    void SetCurrentGame(int num);
    void SetBaseRank(int rank);
    void SetTableauGap(float gap);
    void SetDealSetupCB(GenCB cb) { dealSetupCB = cb; }
    void SetPreDealCB(GenCB cb) { preDealCB = cb; }
    void SetPostDealCB(GenCB cb) { postDealCB = cb; }
    void SetSelectionCB(GenCB cb) { selectionCB = cb; }
    void SetAutoplayCB(GenCB cb) { autoplayCB = cb; }
    void SetCustomRuleCB(GenCustomRuleCB cb) { customRuleCB = cb; }
    void SetDropCB(GenCustomRuleCB cb) { dropCB = cb; }
    void SetPickupAndDropCustomRuleCB(GenPickupAndDropRuleCB cb) { pickupAndDropCustomRuleCB = cb; }
    void SetConfirmDropSelectionCB(GenConfirmDropCB cb) { confirmDropSelectionCB = cb; }

    // --- Game states ---
    // A zero-filled state ready for use, or null; release with GenFree.
    _Gen *GenMalloc();
    void GenFree(_Gen *gen);
    void GenFirstTimeInit(_Gen *gen);
    // Frees every pile and clears the rest; before a copy from from, a pile of the same capacity
    // as its source keeps its card array for the copy to fill.
    void GenFreeGenInternals(_Gen *gen, const _Gen *from = nullptr);
    void GenFreeAllCards(_Gen *gen);
    char GenCopyAllExceptCards(_Gen *to, _Gen *from);
    void CardGroupCopy(CardGroup *to, CardGroup *from, char refresh);
    void SelectionCopy(_Selection *to, _Selection *from, char refresh);
    void DealCopy(_Deal *to, _Deal *from, char refresh);
    char GenCopy(_Gen *to, _Gen *from, char prepareSource, char refresh);
    void GenUpdateAllPointersAndResetUnusedCards(_Gen *gen);
    void UpdateGenCurrentPointers();
    void FreeAll();
    void ResetGenState();
    void ResetSelectionState();
    void Relayout(char reloadLayout);

    // --- Queries and helpers ---
    int GetGroupSetFromPlace(int place);
    CardGroup *GetCardGroupFromSetAndNum(int set, int num);
    // The label lives in one of two buffers used in turn, so two labels fit in one message.
    const char *GetPlaceLabel(int place, int index);
    int GetCardSuit(Card *card);
    int GetCardRank(Card *card, char acesHigh);
    char GetCardSuitAndRank(Card *card, char acesHigh, char *suit, char *rank);
    char AreSuitsSameColour(int a, int b);
    // Whether b is one rank below a (IsRankOneLower) or above a (IsRankOneHigher), with the
    // game's base rank, wrap and aces-high rules.
    char IsRankOneLower(int a, int b);
    char IsRankOneHigher(int a, int b);
    char CurrentGameUses4Colours();
    int GetNumReservesForSave(const _Gen *gen);
    char CheckOk();
    void ResetAll();
    // The start-up step the program runs once before its screens start: no pointer, press,
    // selection, queued click or drop target is left over, and the engine is marked set up.
    void InitOnStartup();
    bool IsSetUpOnStartup() const { return setUpOnStartup != 0; }

    // --- Game table (full-list numbers 0..115) ---
    const char *GetFullListGameFilenameFromNum(int num);
    const char *GetFullListGameCodeFromNum(int num);
    int GetFullListGameNumFromGameCode(const char *code);
    int GamesGetFullListGameNumFromFilenameCaseInsensitive(const char *filename);
    int GetFullListGameNumFromGameNum(int num);
    const char *GetFullListGameName(int num);
    const char *GetFullListGameNameFromGameCode(const char *code);
    const char *GetGameName(int num);
    const char *GetGameDisplayName(int num, char shortForm);
    // kind 1 name, 2 objective, 3 section title, 4 section rules.
    const char *GetFullListGameString(char kind, int num, int section, char forCurrentGame);

    // --- Current games list ---
    char GamesSetupCurrentGames();
    void GamesSetupAllGames();
    void GamesSetupCodeGameNums();
    void GamesAddGameCodeToGameCodeList(EngIndexedList *list, const char *code);
    char GamesSetupGameFromList(int number, const char *code);
    const char *GamesGetGameNameCode(int num);
    const char *GamesGetGameFilenameSameForAll(int num);
    const char *GetGameFilename(int num);
    int GamesGetGameNumFromNameCode(const char *code, char complain);
    char DoesFullGameGameCodeExistInCurrentGamesList(const char *code);
    const char *GetGameString(char kind, int num, int section);
    void GotoScreen(int screen, int data);
    void ResetGamesList();
    // True when the current game has the given code (the code must be in the table).
    char IsCurrentGame(int codeIndex) const;

    // --- Pile layouts ---
    char LoadGameLayout(const char *code, char complain);
    char GameLayoutsLoadFromFile(const char *code);
    void GameLayoutsReadLines(const char *code, const std::vector<std::string> &lines, char secondFile);
    char GameLayoutsReadVarFromLine(const char *line, const char *key, float *value);
    const char *GameLayoutsGetLayoutGameCode(const char *code);
    float GameLayoutsGetCurGameXVar(int num, char quiet);
    float GameLayoutsGetCurGameYVar(int num, char quiet);
    float GameLayoutsGetCurGameCardScale();
    void ReloadGameLayout();
    _EngLayout GetLayout();
    // The layout file read on this platform; a test may point it elsewhere (null restores it).
    static void SetLayoutFilePath(const char *path);

    // --- Placement helpers ---
    void StdSetNTableausPosition(int count, float x, float y, float gap, char mode);
    void StdSetNFansPosition(int count, char spreadRight, float x, float y, float gap, char mode,
                             char showSpace);
    void StdSetNReservesPosition(int count, float x, float y, float xGap, float yGap, char centred);
    void StdSetReservePosition(float x, float y);
    void StdSetReservesOptions(char inPlay, char vertical, char spaces, char stacked, char dropOption);
    void StdSetNCellsPosition(int count, float x, float y, float xGap, float yGap, char centred);
    void StdSetFourCellsPosition(float gap);
    void StdSetNFoundationsPosition(int count, int capacity, float x, float y, float xGap, float yGap,
                                    char mode, char spaceMode, int baseRank);
    void StdSetNFoundationsBetween(int count, int capacity, float x1, float y1, float x2, float y2,
                                   char horizontal, char spaceMode, int baseRank);
    void StdSetFourFoundationsPosition(float gap, int baseRank);
    void StdSetFoundationCardsFaceUp(int index, char faceUp);
    void StdSetDeckPosition(float x, float y, char inPlay, char faceUp);
    void StdSetWastePosition(float x, float y, char inPlay, char faceUp);
    void StdCenterCardGroups(CardGroup **groups, int count, char centreX, char centreY, char realign);
    void SetupLayoutGaps();
    char StdSetupDealToTableaus(char reverse, char faceUp);
    char StdSetupDealToFans(int, int, char);
    char StdDealSetupCB(int, int, char);
    char StdDealSetupReverseCB(int, int, char);
    char StdDealSetupReverseFaceUpCB(int, int, char);

    // --- New game, deal and tick ---
    void StartNewGame(char deal);
    void StartNewGameWithSeed(int seed, char deal);
    void NewDeal(char setSeed, char useGivenSeed, int seed);
    void SetupDeckAndDeal(int numCards, int numDealCards, char style, float timeFactor);
    void SetupDeck();
    void Shuffle();
    void SetupDeckAndShuffle();
    // A deck order chosen in place of the shuffle, for the tests that must play one particular
    // arrangement of a game's cards (the rules audit's deals that a search can win, where a
    // shuffled deal is out of its reach). While it is set, every new deal lays the set-up deck
    // in this order, the first card at the bottom, instead of shuffling it, and the game's own
    // deal steps then run as on a shuffled deck. It is used only when its cards are the set-up
    // deck's cards (each suit, rank and deck mark as often), else the deal shuffles as usual and
    // ChosenDeckOrderLaid answers false. An empty order ends it. It is not part of the game
    // state: no copy, undo point or saved game holds it, and no player's deal ever sets it.
    void SetChosenDeckOrder(const std::vector<_CardTiny> &order);
    char ChosenDeckOrderLaid() const { return chosenDeckLaid; }
    int GetRandomSeed();
    char AfterDealCB(int a, int b, char c);
    // The engine's part of a frame, in two steps around the card flights, which the game ticks
    // between them. TickWin runs a win declared since the last frame and answers true when it
    // did: the rest of the table then waits for the next frame. TickAfterFlights moves the held
    // cards and the fans towards their places, takes an undo point left waiting, tells the
    // tutorials that a deal has been dealt and runs the clicks queued meanwhile.
    char TickWin();
    void TickAfterFlights();
    // Both steps, for a table whose card flights are ticked elsewhere or not at all.
    void Tick();
    char SetGameOver();
    char IsGameOver();
    void DoGameOver();
    char ShowGameOver(int a, int b, char c);
    void RunAutoplayNow();
    char CardsDoIntegrityCheck(const char *stage);
    char CheckCardsAfter(const char *stage, char quitOnFailure);

    // --- Pick-up and drop ---
    char StdSelectionPickup(int ignored, int pressed, char checkOnly, int kind);
    // 0 not applicable; check modes 1 allowed; a real drop 2 dropped, 1 refused (cards back).
    char StdSelectionDrop(int ignored, int pressed, char mode, int kind, char keepTarget);
    char StdSelectionPickupOrDrop(int ignored, int pressed, char mode, int kind);

    // --- Trial state and highlights ---
    void SaveTrialState();
    void RestoreTrialState();
    void DiscardTrialState();
    void LetGoTrialState();
    void ClearAllCardHighlights();
    // The pointer lists; rebuilt by the pointer code.
    void UpdatePickableCardsList();
    void UpdateDropTargetsList();

    // --- Helpers shared by the families ---
    char GetSelCard(int index, _CardsSuit *suit, _CardsRank *rank, EngUInt8 acesHigh, char fromCheckedRun);
    char GetSelCard(int index, char *suit, char *rank, EngUInt8 acesHigh, char fromCheckedRun);
    EngUInt8 GetSelCardRank(int index, char fromCheckedRun);
    int GetSelFromPlace(char fromCheckedRun);
    int GetSelNumCards(char fromCheckedRun);
    char IsDeckClickWithEmptySelection(int event, int pressed, char fromCheckedRun);
    char DealNCardsFromDeckToWaste(int n, GenCB callback, float seconds);
    char AnimateWasteToDeck();
    char SetBaseRankFromDeckTopCB(int, int, char);
    void UpdateDeckSpacePicture(char force);
    char ResetDealGroup(int capacity);
    char SetupSpreadedFan(CardGroup *group);

    // --- Later parts of the engine (pointer, autoplay, scatter, lights, undo, saved games) ---
    char StdAutoplay(int a, int b, char c);
    void UpdateCardsRandomRotations();
    void UpdateCardsRandomOffsets(char reroll);
    void SetupLights();
    void UndoReset();
    void UndoAddPoint(char marked);
    void UndoUpdateButtons();
    char DeleteSavedGame();
    char ProcessQueuedClicks();

    // --- Families ---
    char InitKlondike();
    char KlondikeSelection(int event, int pressed, char checkOnly);

    // --- FreeCell, Spider, Scorpion, Yukon, Harp, Agnes, Pyramid, Forty Thieves, Canfield and
    // Coleopter families (rules/variants/FreeCell.cpp ... Coleopter.cpp) ---
    // True when the deal group is ready for a deal set-up hook: the game set up, a non-empty
    // deal and a deck holding at least the dealt cards.
    char FamilyDealIsReady();
    char InitFreeCell();
    char FreeCellSelection(int event, int pressed, char checkOnly);
    char EightOffDealSetup(int, int, char);
    char SeaTowersDealSetup(int, int, char);
    // Limits a multi-card move onto a tableau by the free cells and the empty tableaus.
    char FreeCellConfirmDropSelection(int target, char mode);
    char InitSpider();
    char SpiderSelection(int event, int pressed, char checkOnly);
    char SpiderAutoplay(int, int, char);
    char SpiderFoundationFilledCB(int, int, char);
    // A negative game number asks about the current game.
    char IsGameASpiderNSuitsGame(int num);
    char IsGameASpideretteNSuitsGame(int num);
    char InitScorpion();
    char ScorpionDealSetup(int, int, char);
    char IsCurrentGameAScorpionTypeGame(char alsoChinese);
    char InitRougeEtNoir();
    char RougeEtNoirDealSetup(int, int, char);
    char RougeEtNoirFoundationDropCustomCB(int target, int source, char isDrop, int suit, int rank, char mode);
    char InitYukon();
    char YukonDealSetup(int, int, char);
    char DoubleYukonDealSetup(int, int, char);
    char YukonSelection(int event, int pressed, char checkOnly);
    char InitHarp();
    char HarpSelection(int event, int pressed, char checkOnly);
    char InitAgnes();
    char AgnesDealSetup(int, int, char);
    char AgnesSelection(int event, int pressed, char checkOnly);
    char InitPyramid();
    char PyramidDealSetup(int, int, char);
    char PyramidSelection(int event, int pressed, char checkOnly);
    char PyramidAutoplay(int, int, char);
    char PyramidPickupAndDropRule(int place, char isDrop, int suitA, int rankA, int suitB, int rankB, char mode);
    // Moves an uncovered pyramid card out of its fan into a new reserve; false (piles untouched)
    // for a fan outside the layout or a full reserve table.
    char PyramidMoveFanToReserve(int fan);
    char IsPyramidPositionVacant(int position);
    char IsPyramidPositionFree(int position);
    // False while any reserve holds a card; else the end-of-pyramid step, true.
    char PyramidCheckCleared();
    char PyramidKingCheck(char checkOnly);
    int TriPeaksScore();
    char InitFortyThieves();
    char InitWaningMoon();
    char FortyThievesSelection(int event, int pressed, char checkOnly);
    char NumberTenDealSetup(int, int, char);
    char InitCanfield();
    char CanfieldDealSetup(int, int, char);
    char CanfieldSelection(int event, int pressed, char checkOnly);
    char CanfieldAutoplay(int, int, char);
    char InitColeopter();
    char ColeopterDealSetup(int, int, char);
    char ColeopterSelection(int event, int pressed, char checkOnly);
    char ColeopterCustomRule(int target, int source, char isDrop, int suit, int rank, char mode);
    // Starts the turn-over of the first face-down tableau top with the callback as finish
    // callback; true when one started (the standard autoplay step, answered the other way).
    char FamilyTurnOverTableauTop(GenCB callback);
    // --- end of the FreeCell ... Coleopter families ---

    // --- Buffalo Bill, Martha, Alternations, Chinese Solitaire, Accordion, Memory, Monte Carlo,
    // Fourteen Out, Crazy Quilt, Osmosis and Colorado families (rules/variants/BuffaloBill.cpp
    // ... Colorado.cpp) ---
    char InitBuffaloBill();
    char BuffaloBillSelection(int event, int pressed, char checkOnly);
    char InitMartha();
    char MarthaSetupDeal(int, int, char);
    char MarthaSelection(int event, int pressed, char checkOnly);
    char InitAlternations();
    char AlternationsSetupDeal(int, int, char);
    char AlternationsSelection(int event, int pressed, char checkOnly);
    char InitChineseSolitaire();
    char ChineseSolitaireSetupDeal(int, int, char);
    char ChineseSolitaireSelection(int event, int pressed, char checkOnly);
    char InitAccordion();
    char AccordionSelection(int event, int pressed, char checkOnly);
    char AccordionAutoplay(int, int, char);
    char AccordionConfirmDrop(int target, char mode);
    // 520 less 10 for every pile left.
    int AccordionGetScore();
    char InitMemory();
    char MemoryDealFunc(int, int, char);
    char MemorySelection(int event, int pressed, char checkOnly);
    char MemoryAutoplay(int, int, char);
    char MemoryTurnBackCB(int, int, char);
    char MemoryRemovePairCB(int, int, char);
    // The piles holding exactly one card, face up; the first two of them in pile order.
    int MemoryCountShown(int *first, int *second);
    char InitMonteCarlo();
    char MonteCarloSelection(int event, int pressed, char checkOnly);
    char MonteCarloConsolidate(int, int, char);
    char MonteCarloCheckWin(int, int, char);
    char InitFourteenOut();
    char FourteenOutSetupDeal(int, int, char);
    char FourteenOutSelection(int event, int pressed, char checkOnly);
    char FourteenOutCheckWin(int, int, char);
    char FourteenOutPickupAndDropCustomRuleCB(int place, char isDrop, int suitA, int rankA, int suitB, int rankB,
                                              char mode);
    char InitCrazyQuilt();
    char CrazyQuiltDealSetup(int, int, char);
    char CrazyQuiltPreDealFunc(int, int, char);
    char CrazyQuiltSelection(int event, int pressed, char checkOnly);
    char CrazyQuiltPickupAndDropCustomRuleCB(int place, char isDrop, int suitA, int rankA, int suitB, int rankB,
                                             char mode);
    char InitOsmosis();
    char OsmosisSetupDeal(int, int, char);
    char OsmosisSetBaseRankPreDeal(int, int, char);
    char OsmosisSelection(int event, int pressed, char checkOnly);
    char OsmosisFoundationDropCustomCB(int target, int source, char isDrop, int suit, int rank, char mode);
    char InitColorado();
    char ColoradoSetupDeal(int, int, char);
    char ColoradoSelection(int event, int pressed, char checkOnly);
    char ColoradoAutoplay(int, int, char);
    char ColoradoPickupAndDropCustomRuleCB(int place, char isDrop, int suitA, int rankA, int suitB, int rankB,
                                           char mode);
    // --- end of the Buffalo Bill ... Colorado families ---

    // --- La Belle Lucie family and Beleaguered Castle (rules/variants/LaBelleLucie.cpp,
    // BeleagueredCastle.cpp) ---
    char InitLaBelleLucie();
    char LaBelleLucieDealSetup(int, int, char);
    char LaBelleLucieSelection(int event, int pressed, char checkOnly);
    // After the fans are gathered: a fresh shuffle, seeded from the game's seed and the
    // reshuffles left, dealt again.
    char LaBelleLucieRedealCB(int, int, char);
    char IntelligenceAutoplay(int, int, char);
    char ShamrocksConfirmDrop(int target, char checkOnly);
    char InitBeleagueredCastle();
    char BeleagueredCastleDealSetup(int, int, char);
    char BeleagueredCastleSelection(int event, int pressed, char checkOnly);
    // --- end of the La Belle Lucie family and Beleaguered Castle ---

    // --- Baker's Dozen and Tournament families, Kingsdown Eights (rules/variants/BakersDozen.cpp,
    // Tournament.cpp) ---
    char InitBakersDozen();
    // Also the deal of the redeals of Cruel, Perseverance and the Tournament games.
    char BakersDozenDealSetup(int, int, char);
    // Sinks the kings to the bottom of their columns one swap at a time, then autoplay.
    char BakersDozenPostDeal(int, int, char checkOnly);
    char BakersDozenSelection(int event, int pressed, char checkOnly);
    // Gathers every tableau into the stock and deals it again (PerseveranceRedeal); true.
    char GatherTableausAndRedeal();
    char PerseveranceRedeal(int, int, char);
    char IsGameATournamentTypeGame();
    char InitTournament();
    char TournamentDealSetup(int, int, char);
    char TournamentAfterDeal(int, int, char checkOnly);
    char TournamentSelection(int event, int pressed, char checkOnly);
    char TournamentAutoplay(int, int, char);
    char InitKingsdownEights();
    char KingsdownEightsSetupDeal(int, int, char);
    char KingsdownEightsSelection(int event, int pressed, char checkOnly);
    // --- end of the Baker's Dozen and Tournament families ---

    // --- Golf, Aces Up, Kings, Miss Milligan and Baroness (rules/variants/Golf.cpp, AcesUp.cpp,
    // Kings.cpp, MissMilligan.cpp, Baroness.cpp) ---
    char InitGolf();
    char GolfPreDeal(int, int, char);
    char GolfSelection(int event, int pressed, char checkOnly);
    char InitAcesUp();
    char AcesUpSelection(int event, int pressed, char checkOnly);
    // Once only the aces are left they are swept onto the discard pile one by one; the game is
    // won when it holds every card.
    char AcesUpSweepCB(int, int, char);
    char InitKings();
    char KingsDealSetup(int, int, char);
    char KingsSelection(int event, int pressed, char checkOnly);
    char InitMissMilligan();
    char MissMilliganSelection(int event, int pressed, char checkOnly);
    char MissMilliganAutoplay(int, int, char);
    // A card may be set aside on the reserve only once the stock is empty.
    char MissMilliganConfirmDrop(int target, char checkOnly);
    char InitBaroness();
    char BaronessSelection(int event, int pressed, char checkOnly);
    // A single king just picked up from a pile goes to the discard row at once; true then.
    char BaronessKingCheck();
    char BaronessAutoplay(int, int, char);
    // 50 points for each card on the discard reserve (reserve 0).
    int ScoreDiscardedCards();
    // --- end of Golf, Aces Up, Kings, Miss Milligan and Baroness ---

    // --- Calculation and Queen of Italy families (rules/variants/Calculation.cpp,
    // QueenOfItaly.cpp) ---
    char InitCalculation();
    // Turns the whole stock face up into the waste (Calculation: its four base cards onto the
    // foundations), then autoplay.
    char CalculationPostDeal(int, int, char checkOnly);
    // Foundation 10 + k counts by k + 1 from its top card, regardless of suit.
    char CalculationCustomRule(int target, int origin, char isDrop, int suit, int rank, char checkOnly);
    char CalculationPickupAndDropRule(int place, char isDrop, int suitA, int rankA, int suitB, int rankB,
                                      char checkOnly);
    char CalculationConfirmDrop(int target, char checkOnly);
    char CalculationSelection(int event, int pressed, char checkOnly);
    char StrategySelection(int event, int pressed, char checkOnly);
    // The toolkit to shut down again comes as the context.
    static void StrategyHintClosedCB(char result, void *context);
    char StrategyAutoplay(int, int, char);
    char InitBlondesAndBrunettes();
    char QueenOfItalyDealSetup(int, int, char);
    char BlondesAndBrunettesPostDeal(int, int, char);
    char QueenOfItalySelection(int event, int pressed, char checkOnly);
    char QueenOfItalyAutoplay(int, int, char);
    // --- end of the Calculation and Queen of Italy families ---

    // --- Giant, New York, Penguin, Black Hole, Curds and Whey and Bristol (rules/variants/Giant.cpp,
    // NewYork.cpp, Penguin.cpp, BlackHole.cpp, CurdsAndWhey.cpp, Bristol.cpp) ---
    char InitGiant();
    char GiantSelection(int event, int pressed, char checkOnly);
    // A foundation's top card may be taken back once the stock is empty.
    char GiantFoundationPickupCustomCB(int place, int origin, char isDrop, int suit, int rank, char checkOnly);
    char InitNewYork();
    char NewYorkSelection(int event, int pressed, char checkOnly);
    char NewYorkPickupAndDropRule(int place, char isDrop, int suitA, int rankA, int suitB, int rankB, char checkOnly);
    char NewYorkConfirmDrop(int target, char checkOnly);
    // An empty tableau takes a single card from the stock or a reserve.
    char NewYorkTableauSpaceCustomCB(int target, int origin, char isDrop, int suit, int rank, char checkOnly);
    char InitPenguin();
    char PenguinDealSetup(int, int, char);
    char InitBlackHole();
    char BlackHoleDealSetup(int, int, char);
    char BlackHoleSelection(int event, int pressed, char checkOnly);
    char InitCurdsAndWhey();
    char CurdsAndWheySelection(int event, int pressed, char checkOnly);
    // Won when every column holds thirteen cards or none.
    char CurdsAndWheyCheckWin(int, int, char);
    char InitBristol();
    char BristolSelection(int event, int pressed, char checkOnly);
    // --- end of Giant, New York, Penguin, Black Hole, Curds and Whey and Bristol ---

    // --- Spider Trap, Spiders Crossing, Clock games and Crescent (rules/variants/SpiderTrap.cpp,
    // SpidersCrossing.cpp, Clock.cpp) ---
    char InitSpiderTrap();
    char SpiderTrapSelection(int event, int pressed, char checkOnly);
    // A drop on the reserve only while it would then hold at most three cards.
    char SpiderTrapConfirmDrop(int target, char mode);
    char InitSpidersCrossing();
    char SpidersCrossingDealSetup(int, int, char);
    char SpidersCrossingSelection(int event, int pressed, char checkOnly);
    char SpidersCrossingRefillCells(int, int, char);
    char SpidersCrossingAutoplay(int, int, char);
    char SpidersCrossingFoundationFilledCB(int, int, char);
    // The angle of an hour on the clock face, clockwise from twelve o'clock (hours outside
    // 1..12 are brought into it), with the small corrections that even out the ring.
    float ClockHourAngle(int hour);
    void ClockFacePosition(int hour, float centreX, float centreY, float radiusX, float radiusY, float *x,
                           float *y);
    char InitGrandfathersClock();
    char GrandfathersClockDealSetup(int, int, char);
    char InitClock();
    char ClockDealSetup(int, int, char);
    char ClockPostDeal(int, int, char);
    char ClockSelection(int event, int pressed, char checkOnly);
    char ClockConfirmDrop(int target, char mode);
    // Sinks the card just placed to the bottom of its fan, then turns the fan's top card.
    char ClockMoveTopCardToBottom();
    char ClockAutoplay(int, int, char);
    // 100 points for every hour's fan whose first four cards are its own rank, face up.
    int ClockScore();
    // True when the fan holds the four cards of its rank face up.
    char ClockFanHoldsItsFour(int fan);
    void ClockResetLastPlaced();
    // Clock's last placed card (not part of the rule block): its fan (-1 none), suit and rank.
    EngInt32 clockLastPlacedFan = -1;
    char clockLastPlacedSuit = 0;
    char clockLastPlacedRank = 0;
    char InitCresent();
    char CresentSetupDeal(int, int, char);
    // A stock click brings the bottom card of every pile of two or more to its top, three
    // times in a game.
    char CresentSelection(int event, int pressed, char checkOnly);
    char CresentFinishRotation(int, int, char);
    // --- end of Spider Trap ... Crescent ---

    // --- Flower Garden family, Twenty, Gaps and Poker (rules/variants/FlowerGarden.cpp,
    // Twenty.cpp, Gaps.cpp, Poker.cpp) ---
    char InitFlowerGarden();
    char FlowerGardenDealSetup(int, int, char);
    char BrigadeDealSetup(int, int, char);
    char FlowerGardenSelection(int event, int pressed, char checkOnly);
    // Closes the gaps of the reserve row first, then the standard autoplay.
    char FlowerGardenAutoplay(int, int, char);
    char InitTwenty();
    char TwentySetupDeal(int, int, char);
    char TwentySelection(int event, int pressed, char checkOnly);
    char TwentyAutoplay(int, int, char);
    // A drop on a reserve only while that reserve is empty.
    char ReserveEmptyConfirmDrop(int target, char checkOnly);
    char InitGaps();
    char GapsDealSetup(int, int, char);
    char GapsSelection(int event, int pressed, char checkOnly);
    // Whether the card may go from position origin into the gap at position target.
    char GapsCanMoveTo(int origin, Card *card, int target, char avoidFutileMoves);
    char GapsReshuffle(int, int, char);
    char GapsCheckWin(int, int, char);
    char InitPoker();
    char PokerSelection(int event, int pressed, char checkOnly);
    char PokerAutoplay(int, int, char);
    // The points of the hand on the five reserves (an empty reserve counts as absent).
    int PokerScoreHand(const int reserves[5]);
    // Scores the rows and columns into their label texts; the total.
    int PokerScoreAll();
    void PokerRenderScores();
    // The labels beside the grid: rows 0..4, columns 5..9, the total 10 (table positions).
    float pokerLabelX[11] = {}, pokerLabelY[11] = {};
    char pokerLabelText[11][12] = {};
    EngInt32 pokerScoreTotal = 0;
    // --- end of the Flower Garden family, Twenty, Gaps and Poker ---

    // --- The record ---
    GenServices *game;
    GenToolkit *mwin;
    Cards *cards;

    EngUInt8 autoplayEnabled;
    EngUInt8 dealFinished;
    EngUInt8 clickHandled;
    EngUInt8 useStoredPointer;
    EngUInt8 gameOverPending;
    // Set when the game's win was declared while a recorded game plays back (the game-over
    // state is then left alone); cleared by every new game.
    EngUInt8 playbackWon = 0;
    // The deck order chosen in place of the shuffle (SetChosenDeckOrder), and whether the last
    // deal laid it.
    std::vector<_CardTiny> chosenDeckOrder;
    EngUInt8 chosenDeckLaid = 0;

    EngInt32 pressX, pressY;
    double pressTime;
    EngUInt8 pressMoved;
    float lastPointerX, lastPointerY;

    char stockCountText[8];
    EngInt32 cachedStockCount;
    char placeLabels[2][32];
    EngUInt8 placeLabelToggle;

    float layoutGaps[3];

    // Games list and text buffers.
    EngUInt8 gamesListSetup;
    char gameStringResult[1024];
    char gameStringParts[2][256];
    char gameTokenBuffer[256];

    // Pile layout of the current game.
    float layoutCardScale;
    EngUInt8 layoutHasCardScale;
    EngInt32 layoutNumXVars, layoutNumYVars;
    float layoutXVars[GEN_LAYOUT_MAX_VARS];
    float layoutYVars[GEN_LAYOUT_MAX_VARS];
    EngUInt8 layoutSecondCardScale;
    EngInt32 layoutSecondNumXVars, layoutSecondNumYVars;
    EngUInt8 layoutSecondXVars[GEN_LAYOUT_MAX_VARS];
    EngUInt8 layoutSecondYVars[GEN_LAYOUT_MAX_VARS];

    EngUInt8 queuedClickCount;
    _GenQueuedClick queuedClicks[20];

    void *compactState;
    EngInt32 compactStateSize;

    EngInt32 undoCount;
    EngInt32 undoIndex;
    EngUInt8 undoFlag;
    // A point asked for while the moving cards' two landing calls were both taken; it is taken by
    // the tick once nothing moves.
    char undoPointPending = 0;
    // The game's autoplay hook has run as a callback of the move landing now.
    char autoplayStepTaken = 0;

    EngInt32 currentGameNum;
    _Gen gen;
    _Gen trialGen;
    _Gen layoutGen;
    _Gen savedGen;
    _Gen screenGen;

    GenCB dealSetupCB;
    GenCB preDealCB;
    GenCB postDealCB;
    GenCB selectionCB;
    GenCB autoplayCB;
    GenCustomRuleCB customRuleCB;
    GenCustomRuleCB dropCB;
    GenPickupAndDropRuleCB pickupAndDropCustomRuleCB;
    GenConfirmDropCB confirmDropSelectionCB;

    _Selection scratchSelection;

    // Standard layout measures.
    float stdGapX, stdGapXWide, stdGapXWider;
    float stdFanGapY, stdGapYSmall, stdGapYTiny;
    float stdLiftZ;
    float stdLeftX, stdLeftX2, stdLeftMidX;
    float stdRightX, stdRightX2, stdRightMidX;
    float stdTopY, stdTopY2, stdTopMidY;
    float stdBottomY, stdBottomY2, stdBottomMidY;
    float stdTopY2Copy, stdTopY2Low, stdTopYCopy, stdTopYLow;
    float stdCentreY, stdCentreYLow;
    float stdSpreadTiny, stdSpreadSmall, stdSpread;
    float stdFanStep, stdFanStep2, stdFanStep3;

    EngInt32 currentPlace;
    EngInt32 currentCardIndex;
    float grabOffsetX, grabOffsetY;
    float pointerTableX, pointerTableY, pointerTableZ;
    EngUInt8 quickMoveActive;

    _GenPointerEntry pickables[GEN_MAX_CARDS];
    EngInt32 pickableCount;
    EngInt32 pickableUnderPointer;
    _GenPointerEntry dropTargets[GEN_MAX_TABLEAUS];
    EngInt32 dropTargetCount;
    EngInt32 chosenDropTarget;

    EngUInt8 chosenTargetEmpty;
    EngInt32 pointerX, pointerY;
    EngUInt8 simulatedClick;
    float stockClickX, stockClickY, stockClickZ;
    EngUInt8 noGameOverScreen;
    EngUInt8 setUpOnStartup = 0;

    float boardWidth, boardHeight, cameraDepth;
    float boardHalfWidth, boardHalfHeight;

    EngInt32 gameNumByCode[GEN_NUM_GAMES];
    EngInt32 numCurrentGames;
    _FullGameListEntry currentGames[GEN_NUM_GAMES];
    char savedGamePath[1024];

    CardGroup extraTableauGroups[GEN_MAX_TABLEAUS];
    CardGroup extraReserveGroups[GEN_MAX_RESERVES];

private:
    CardGroup *GetPileOfKind(int kind, int num);
    char DropRuleOntoCards(int code, int target, int source, int t, int u, int s, int r, char mode);
    char DropRuleOntoEmpty(int kind, int code, int target, int source, int s, int r, int runLength,
                           char mode);
    void PlaceFoundationsFinish(int baseRank);
    void SetupReserve(int i, float x, float y, char setPosition);

    // --- Undo and saved games (GenClassUndo.cpp, GenClassSave.cpp) ---
public:
    // Takes an undo point when the board changed; while cards move, once they have landed
    // (AfterAnimationStep). The arguments are not used; always false.
    char UndoAddPoint(int, int, char);
    void UndoAddPointAndUpdateButtons();
    bool UndoCreateUndoDetailsFromGen(int index, char marked);
    // Builds in target the game of the current point; answers target (the live game for none).
    _Gen *UndoCreateGenFromUndoDetails(int index, _Gen *target);
    void UndoCopyGenGroupToUndoGroup(_GenUndoDetails *details, _GenUndoCardGroup *to, CardGroup *from, int place);
    void UndoCopyUndoGroupToGenGroup(_GenUndoDetails *details, CardGroup *to, _GenUndoCardGroup *from, int place);
    char UndoCopyUndoCardToGenGroupCard(CardGroup *group, _GenUndoCard *card);
    char UndoCheckGenGroup(CardGroup *group, char checkCards);
    bool CanUndo(char *marked);
    bool CanRedo();
    void UndoOrRedo(char undo);
    void Undo() { UndoOrRedo(1); }
    void Redo() { UndoOrRedo(0); }

    bool FillCompactedCardDetailsFromGen(_Gen *from, unsigned *size);
    bool FillGenFromCompactedCardDetails(_Gen *target, char release);
    unsigned CalcSizeofGenCompactFromVars(const _GenVars *vars);
    void FreeCompactedCardDetails();
    void ResetSavedGameState();
    char FillSelectionCompactFromSelection(_Selection *from, _SelectionCompact *to);
    char FillSelectionFromSelectionCompact(const _SelectionCompact *from, _Selection *to);
    char FillDealCompactFromDeal(_Deal *from, _DealCompact *to);
    char FillDealFromDealCompact(const _DealCompact *from, _Deal *to);
    char SetupSavedGameFilename(char kind, char createFolder);
    [[nodiscard]] bool WriteGenToSavedGameFile(const char *path, _Gen *from);
    // A null target only checks the file.
    bool ReadGenFromSavedGameFile(const char *path, _Gen *target, char reportMissing);
    [[nodiscard]] bool SaveCurrentGame();
    bool CheckForSavedGame();
    bool DoResumeGame(char);
    bool ResumeSavedGameIfAny(char);
    void DeleteAllSavedGames();
    bool ReadSavedGameFileIntoSavedGen();
    int GetSavedGameDealSeed();
    void UpdateAllTextures(_Gen *g);
    void UpdateLiveTextures() { UpdateAllTextures(&gen); }
    // The landing of a move, as the card animations report it. Its finish and post-finish
    // callbacks run through RunLandingCallback; when they have started another move the landing
    // is passed on to that move (LandingPassedOn). Otherwise AfterAnimationStep is the one step
    // for the landed move: the game's autoplay hook (unless a callback already was that step),
    // the highlights and the pickable list; then, unless autoplay has started a move, the undo
    // point the move waits for; and the score, once.
    void RunLandingCallback(GenCB cb);
    void LandingPassedOn();
    void AfterAnimationStep();

    // The undo points (GEN_UNDO_MAX_POINTS), allocated with the first point.
    std::unique_ptr<_GenUndoDetails[]> undoList;
    EngUInt8 savingInProgress = 0;

    // --- Pointer, clicks, quick moves, autoplay and drawing (GenClassPointer.cpp,
    // GenClassPointerKeys.cpp, GenClassQuickMove.cpp, GenClassAutoplay.cpp, GenClassRender.cpp) ---
public:
    // One quick-move candidate: its pile, group set and pile number.
    struct _QMC_FastVars
    {
        CardGroup *group;
        EngInt32 set;
        EngInt32 num;
    };
    typedef _QMC_FastVars _QMC_SlowVars;

    // A pointer movement in window pixels; ignored while a recording plays back.
    void MouseMove(float x, float y);
    // A button event on the table (button 0 primary, 1 secondary); simulated events come from
    // the quick-move search. True when the game's selection hook acted.
    char MouseButtonEvent(char button, char pressed, char simulated, char touchA, char touchB,
                          void *tutorialCheck);
    // The table position under the pointer at height z; without a device the stored one.
    void ProjectPointerToTable(float *x, float *y, float z);
    char IsPointOnCard(float x, float y, CardGroup *group, float cx, float cy);
    char HitTest(int *place, int *index, char tableauColumns);
    char ResolvePointerPlace(char useDropTarget);
    char CurrentUpdateSelectionFromMousePress(char button, char pressed, char simulated, int heldBefore,
                                              char countMove, void *tutorialCheck);
    void MoveSelectionToPointer(char noHighlight);
    void FindNearestDropTarget();
    void AddPickableCards(CardGroup *group, int set, int num);
    void CheckForDroppableCardsInGroup(CardGroup *group, int set, int num, char force);
    char IsSelectionActive();
    // The move counter: one more for a move made, or tried and refused, that took cards from a
    // place other than the deck. CountMove reads the place and the number of cards from the held
    // cards (fromSelection) or from the pick-up record; CountMoveFrom is given them.
    void CountMove(char fromSelection);
    void CountMoveFrom(int place, int numCards);
    char ClickMovesCards();
    // The quick move of a secondary press with the preferred destinations of the Spider-style
    // games; true when a move was started.
    char QuickMoveWithGamePreferences();
    char DealFromStockByKey();
    char SendToFoundationByKey();
    // True when the current game has the four-letter code.
    char IsCurrentGameCode(const char *code);

    // Quick moves: the destination place of the cards under the pointer, or 0.
    int QuickMove(int preferredSet, short preferredNum, char *fromDetails);
    int DoQuickMoveCheck(char fast, int preferredSet, short preferredNum, char unused);
    char DoQuickMoveCheckPart(char fast, _QMC_FastVars *fastVars, _QMC_SlowVars *slowVars, char mustHaveCards);
    char QuickMoveCheckPart_Slow(CardGroup *group, int set, int num, float x, float y, short *count,
                                 char mustHaveCards);
    void AnimateQuickMove(int destination, char fromDetails);

    // Autoplay: the standard pieces the families' own hooks may call.
    char StdAutoplayCheckAllCardsOnFoundations(int a, int b, char c);
    char StdAutoplayCheckMove(int set, int suit, int rank, int limit, int num, char checkOnly, GenCB callback);
    int StdAutoplayGetFoundationLimit();
    char StdAutoplayTurnOverTableauCards(GenCB callback);
    char StdAutoplayTurnOverFanCards(GenCB callback);
    char StdAutoplayTableaus(int limit, char checkOnly, GenCB callback);
    char StdAutoplayReserves(int limit, char checkOnly, GenCB callback);
    char StdAutoplayWaste(int limit, char checkOnly, GenCB callback);
    char AreAllFoundationsFull();

    // Drawing of the piles of the live game.
    void RenderCardGroups();

    // The clock of the click tracking and the click queue (a test may replace it).
    double (*pointerClock)() = nullptr;
    EngInt32 quickMoveSource = 0;
};

// Entries of gameNumByCode (the code order: the table's, except that FRTO comes before FOR8,
// FOTH and FOTE).
enum
{
    GEN_CODE_ACCO = 0,
    GEN_CODE_BLAL = 10,
    GEN_CODE_CANF = 16,
    GEN_CODE_CHSO = 18,
    GEN_CODE_DEHN = 28,
    GEN_CODE_DOKL = 29,
    GEN_CODE_EHVN = 33,
    GEN_CODE_FRTO = 37,
    GEN_CODE_FOR8 = 38,
    GEN_CODE_FOTH = 39,
    GEN_CODE_FOTE = 40,
    GEN_CODE_GIZA = 45,
    GEN_CODE_KLON = 54,
    GEN_CODE_KLO2 = 55,
    GEN_CODE_LAVE = 58,
    GEN_CODE_LAV2 = 59,
    GEN_CODE_MEMO = 61,
    GEN_CODE_MEM2 = 62,
    GEN_CODE_PYRA = 73,
    GEN_CODE_QOIT = 74,
    GEN_CODE_RENO = 75,
    GEN_CODE_SP3S = 87,
    GEN_CODE_SP2S = 88,
    GEN_CODE_SP1S = 89,
    GEN_CODE_SPT3 = 93,
    GEN_CODE_SPT2 = 94,
    GEN_CODE_SPT1 = 95,
    GEN_CODE_SPIR = 98,
    GEN_CODE_TAPO = 106,
    GEN_CODE_TRPE = 108,
    GEN_CODE_TUTO = 109,
    GEN_CODE_WCLF = 114,
};
// The code of entry i of gameNumByCode.
const char *GenGetCodeOfCodeEntry(int i);
// The sort comparison of two code entries of the games list, by display name.
int GenClass_GamesSortGameCodesListCB(const void *a, const void *b);
