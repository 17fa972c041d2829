#pragma once
// The records of the rules engine: one complete game state (_Gen) with its rule block
// (_GenVars, stored whole in saved games), its deal and its held selection, the place numbers
// by which every pile is addressed, and the records of the game table.

#include <cstddef>

#include "cards/CardGroup.h"
#include "engine/core/EngTypes.h"

class GenClass;

// --- Places ---
// A pile is addressed by its place number; a group set is the base number of one kind.
enum
{
    GEN_SET_FOUNDATION = 10,
    GEN_SET_CELL = 100,
    GEN_SET_TABLEAU = 200,
    GEN_SET_FAN = 300,
    GEN_SET_DECK = 400,
    GEN_SET_WASTE = 500,
    GEN_SET_RESERVE = 600,
    GEN_SET_DEAL = 800,
    GEN_PLACE_SELECTION = 801,
};

#define GEN_MAX_FOUNDATIONS 12
#define GEN_MAX_CELLS 11
#define GEN_MAX_TABLEAUS 52
#define GEN_MAX_FANS 64
#define GEN_MAX_RESERVES 28
#define GEN_MAX_CARDS 156
#define GEN_NUM_GAMES 116

// --- Rule codes (pick-up and drop) ---
enum
{
    GEN_RULE_ANY = 0,
    GEN_RULE_DOWN_ALT_COLOUR = 1,
    GEN_RULE_DOWN_IN_SUIT = 2,
    GEN_RULE_DOWN_SAME_COLOUR = 3,
    GEN_RULE_UP_OR_DOWN_IN_SUIT = 4,
    GEN_RULE_DOWN_OTHER_SUIT = 5,
    GEN_RULE_DOWN_ANY_SUIT = 6,
    GEN_RULE_UP_OR_DOWN_ANY_SUIT = 7,
    GEN_RULE_ONE_CARD = 8,
    GEN_RULE_DOWN_IN_SUIT_OR_SAME_RANK = 9,
    GEN_RULE_UP_IN_SUIT = 10,
    GEN_RULE_UP_ANY_SUIT = 11,
    GEN_RULE_UP_ALT_COLOUR = 12,
    GEN_RULE_TWO_WAY_FOUNDATIONS = 13,
    GEN_RULE_CUSTOM = 14,
    GEN_RULE_CELL_ANY = 15,
    GEN_RULE_NEVER = 16,
    GEN_RULE_KING_ONLY = 17,
    GEN_RULE_RANK_BELOW_BASE = 18,
    GEN_RULE_NOTHING_ON_EMPTY = 19,
    GEN_RULE_DROP_HOOK = 20,
    GEN_RULE_PICKUP_AND_DROP_HOOK = 21,
};

// The rule and count block of one game: 128 bytes with fixed offsets (it is stored whole in
// saved games). Bytes not named are not used and stay zero.
struct _GenVars
{
    EngInt32 dealSeed;                  // 0
    EngUInt8 acesHigh;                  // 4
    EngUInt8 unused5[3];                // 5
    EngInt32 numCards;                  // 8
    EngInt32 numDealCards;              // 12
    EngInt32 numFoundations;            // 16
    EngInt32 numCells;                  // 20
    EngInt32 numTableaus;               // 24
    EngInt32 numFans;                   // 28
    EngInt32 numReserves;               // 32
    EngInt32 numReservesForSave;        // 36
    EngUInt8 pickupCell;                // 40
    EngUInt8 pickupFoundation;          // 41
    EngUInt8 pickupTableau;             // 42
    EngUInt8 unused43;                  // 43
    EngUInt8 pickupFan;                 // 44
    EngUInt8 unused45;                  // 45
    EngUInt8 pickupDeck;                // 46
    EngUInt8 pickupWaste;               // 47
    EngUInt8 unused48;                  // 48
    EngUInt8 pickupReserve;             // 49
    EngUInt8 dropCell;                  // 50
    EngUInt8 dropFoundation;            // 51
    EngUInt8 dropTableau;               // 52
    EngUInt8 dropEmptyTableau;          // 53
    EngUInt8 dropFan;                   // 54
    EngUInt8 dropEmptyFan;              // 55
    EngUInt8 dropDeck;                  // 56
    EngUInt8 dropWaste;                 // 57
    EngUInt8 dropEmptyWaste;            // 58
    EngUInt8 dropReserve;               // 59
    EngUInt8 ranksWrap;                 // 60
    EngUInt8 deckInPlay;                // 61
    EngUInt8 wasteInPlay;               // 62
    EngUInt8 reservesInPlay;            // 63
    EngUInt8 tableauSpaces;             // 64
    EngUInt8 tableauGapOption;          // 65
    EngUInt8 unused66[2];               // 66
    EngInt32 noMoveCount;               // 68: quick moves that found no place for their cards
    float familyFanSpacing;             // 72: a fan spacing some families keep
    EngUInt8 foundationSpaces;          // 76
    EngUInt8 unused77[3];               // 77
    EngInt32 baseRank;                  // 80
    EngInt32 tableauSpaceRank;          // 84
    EngInt32 fanSpaceRank;              // 88
    EngUInt8 deckSpaceKind;             // 92
    EngUInt8 dropRuleOption;            // 93
    EngUInt8 reservesVertical;          // 94
    EngUInt8 reserveSpaces;             // 95
    EngUInt8 reservesStacked;           // 96
    EngUInt8 fansNotHittable;           // 97
    EngUInt8 quickMoveFoundationsFirst; // 98
    EngUInt8 tableauStackWhole;         // 99
    EngInt32 undoPointCount;            // 100
    EngUInt8 statsState;                // 104
    EngUInt8 unused105[3];              // 105
    EngInt32 markedUndoCount;           // 108
    EngInt32 plainUndoCount;            // 112
    EngInt32 moveCount;                 // 116
    EngInt8 familyCounter;              // 120: the families' own counter (redeals left); -1 not in use
    EngUInt8 numberedDeal;              // 121
    EngUInt8 quickMoveRule;             // 122
    EngUInt8 notCounted;                // 123
    EngUInt8 timeImplausible;           // 124
    EngUInt8 unused125[3];              // 125
};
static_assert(sizeof(_GenVars) == 128);
static_assert(offsetof(_GenVars, numCards) == 8);
static_assert(offsetof(_GenVars, numReservesForSave) == 36);
static_assert(offsetof(_GenVars, pickupFan) == 44);
static_assert(offsetof(_GenVars, pickupDeck) == 46);
static_assert(offsetof(_GenVars, pickupReserve) == 49);
static_assert(offsetof(_GenVars, dropCell) == 50);
static_assert(offsetof(_GenVars, dropReserve) == 59);
static_assert(offsetof(_GenVars, tableauGapOption) == 65);
static_assert(offsetof(_GenVars, noMoveCount) == 68);
static_assert(offsetof(_GenVars, foundationSpaces) == 76);
static_assert(offsetof(_GenVars, baseRank) == 80);
static_assert(offsetof(_GenVars, deckSpaceKind) == 92);
static_assert(offsetof(_GenVars, tableauStackWhole) == 99);
static_assert(offsetof(_GenVars, undoPointCount) == 100);
static_assert(offsetof(_GenVars, statsState) == 104);
static_assert(offsetof(_GenVars, moveCount) == 116);
static_assert(offsetof(_GenVars, familyCounter) == 120);
static_assert(offsetof(_GenVars, timeImplausible) == 124);

// The deal: where each card of the "Deal" group goes, in deal order.
struct _Deal
{
    EngInt32 place[GEN_MAX_CARDS];
    EngUInt8 style;             // 1 every card face up, 3 the tableaus in a triangle
    EngUInt8 firstToFoundation; // the first dealt card goes to foundation 10
    float timeFactor;           // speed factor of the deal animation, 0 = default
    CardGroup group;            // "Deal", place 800
};

// What the pick-up rules record of the run they looked at (492 bytes).
struct _GenPickupDetails
{
    EngInt32 place;
    EngInt32 groupSet;
    EngInt32 groupNum;
    EngInt32 firstIndex;
    EngInt32 endIndex; // one past the last card
    EngInt32 numCards;
    _CardTiny cards[GEN_MAX_CARDS];
};
static_assert(sizeof(_GenPickupDetails) == 492);

// The source place and the pick-up details, copied and stored as one block.
struct _GenSelectionBlock
{
    EngInt32 sourcePlace;
    _GenPickupDetails details;
};
static_assert(sizeof(_GenSelectionBlock) == 496);

// The cards held under the pointer.
struct _Selection
{
    CardGroup group; // "Sel", place 801
    _GenSelectionBlock block;
};

// One complete game state.
struct _Gen
{
    EngUInt8 inited;   // 0 not set up, 1 the live game, 2 a copy in the trial slot
    EngUInt8 gameOver; // 1 once won
    _GenVars vars;
    CardGroup deck;
    CardGroup waste;
    CardGroup reserves[GEN_MAX_RESERVES];
    CardGroup foundations[GEN_MAX_FOUNDATIONS];
    CardGroup tableaus[GEN_MAX_TABLEAUS];
    CardGroup fans[GEN_MAX_FANS];
    CardGroup cells[GEN_MAX_CELLS];
    _Deal deal;
    _Selection selection;
};

// --- Hooks ---
// Every hook is a member function of the engine answering a byte; null = not set.
typedef char (GenClass::*GenCB)(int, int, char);
typedef char (GenClass::*GenCustomRuleCB)(int target, int source, char isDrop, int suit, int rank, char mode);
typedef char (GenClass::*GenPickupAndDropRuleCB)(int place, char isDrop, int lowerSuit, int lowerRank,
                                                 int upperSuit, int upperRank, char mode);
typedef char (GenClass::*GenConfirmDropCB)(int target, char mode);
typedef char (GenClass::*GenInitFunc)();

// --- The game table ---
struct _FullGameListEntry
{
    char filename[64];
    char code[8];
    GenInitFunc initFunc; // the family's set-up operation
    EngInt8 skill;
    EngInt8 ease;
    EngInt32 numDecks;
    EngUInt8 autoplay;
    EngUInt8 autoplayLevelAllowed[3];
    EngUInt8 uses4Colours;
    EngInt32 glossaryIds[16];
};

struct _GameRulesSection
{
    char titleToken[64];
    EngInt32 count;
    char placeToken[64];
    char ruleTokens[4][64];
};

struct _GameRulesText
{
    char englishName[64];
    char objectiveToken[64];
    _GameRulesSection sections[8];
};

extern const _FullGameListEntry FullGameList[GEN_NUM_GAMES];
extern const _GameRulesText GameRulesTexts[GEN_NUM_GAMES];
