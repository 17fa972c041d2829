#pragma once
// The records of the undo list: one point holds, for the live game, every pile in use with its
// storage size, count and position, and every card with its suit, rank, face, offset and where
// it lay. The operations are members of GenClass (GenClassUndo.cpp).

#include "engine/core/EngTypes.h"

#define GEN_UNDO_MAX_POINTS 200
#define GEN_UNDO_MAX_CARD_RECORDS 312

// A pile of an undo point.
struct _GenUndoCardGroup
{
    EngInt16 capacity;
    EngInt16 numCards;
    float x, y, z;
};

// A card of an undo point.
struct _GenUndoCard
{
    EngInt8 suit;
    EngInt8 rank;
    EngInt8 faceUp;
    EngInt8 secondDeck; // the card comes from the second deck (its back and face are that deck's)
    float x, y, z;      // offset within its pile
    EngInt16 place;
    EngInt16 index;
};

// One undo point.
struct _GenUndoDetails
{
    EngInt32 numFoundations;
    EngInt32 numTableaus;
    EngInt32 numFans;
    EngInt32 numReserves;
    EngInt32 numCells;
    _GenUndoCardGroup deck;
    _GenUndoCardGroup waste;
    _GenUndoCardGroup reserves[28];
    _GenUndoCardGroup foundations[12];
    _GenUndoCardGroup tableaus[52];
    _GenUndoCardGroup fans[64];
    _GenUndoCardGroup cells[11];
    // The move that led here left more face-up cards on the board than the point before.
    EngUInt8 marked;
    _GenUndoCard cards[GEN_UNDO_MAX_CARD_RECORDS];
    EngInt32 numCardRecords;
    EngInt8 familyCounter;
};
