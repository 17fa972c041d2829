#pragma once
// Card: one playing card lying on the table. Cards are plain records held by value: every
// pile (CardGroup) owns an array of them and moving a card copies its record. This header
// also fixes the numbering of suits and ranks and the face-picture ("render") numbers.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngMatrix.h"
#include "engine/core/EngTypes.h"

class Cards;
class CardGroup;
struct _CardCompactOld;

enum _CardsSuit : EngInt32
{
    CARDS_SUIT_NONE = -1,
    CARDS_SUIT_HEARTS = 0,
    CARDS_SUIT_SPADES = 1,
    CARDS_SUIT_DIAMONDS = 2,
    CARDS_SUIT_CLUBS = 3,
};

enum _CardsRank : EngInt32
{
    CARDS_RANK_NONE = -1,
    CARDS_RANK_ACE = 1,
    CARDS_RANK_JACK = 11,
    CARDS_RANK_QUEEN = 12,
    CARDS_RANK_KING = 13,
    CARDS_RANK_ACE_HIGH = 14, // an ace ranking above the king
};

// A card's identity without any of its placement.
struct _CardTiny
{
    EngInt8 suit;
    EngInt8 rank;
    EngUInt8 second_deck;
};
static_assert(sizeof(_CardTiny) == 3);

// Face pictures are indexed by render number, 56 entries (0, 14, 28 and 42 unused).
#define CARDS_NUM_RENDER_NUMBERS 56

// suit x 14 + rank (rank 14 counts as 1); -1 with a report for a bad suit or rank.
EngInt16 CardsGetNumberFromSuitAndRank(int suit, int rank);
// For 0 <= number < 56 with number mod 14 > 0: suit and rank (either pointer may be null),
// true. Numbers outside 0..55 are reported; a remainder of 0 is false without a report.
char CardsGetSuitAndRankFromNumber(int number, _CardsSuit *suit, _CardsRank *rank);

class Card
{
public:
    explicit Card(Cards *owner = nullptr);
    Card(Cards *owner, char face_up, int suit, int rank, char second_deck);

    // Every field but the owner to its default, then the matrix.
    void Init();
    // The rules engine's name for clearing a slot: the same as Init.
    void Clear() { Init(); }
    char Setup(Cards *owner, char face_up, int suit, int rank, char second_deck, float x, float y, float z);

    // --- Identity ---
    // Stores the suit only when >= 0 and the rank only when >= 1, then the render number.
    char SetSuitAndRank(int suit, int rank);
    char SetCard(int suit, int rank) { return SetSuitAndRank(suit, rank); }
    void UpdateRenderNumber();
    char IsSuitAndRank(int suit, int rank) const { return this->suit == suit && this->rank == rank; }
    // 1..13 with a high ace counting 1; 0 for any other rank.
    int GetRankValue() const;
    int GetValue() const { return GetRankValue(); }
    char SetFromCardTiny(const _CardTiny *tiny);

    // --- Placement ---
    void SetPositionAndRotation(const _Vector3d *position, const _Vector3d *rotation);
    void SetPositionRotationAndScale(const _Vector3d *position, const _Vector3d *rotation,
                                     const _Vector3d *scale);
    // Position plus the pile's position, kept in absolute_position.
    _Vector3d *GetAbsolutePosition();
    // Rebuilds the world matrix (relative to the pile) from position, rotations and scale.
    void UpdateMatrix();
    // Rolls the gap factors, offsets and the random angle from the card set's messiness.
    void RollRandomFactors();

    // --- Geometry in the table plane ---
    char GetCornerPoints(_Vector2d *top_left, _Vector2d *bottom_left, _Vector2d *top_right,
                         _Vector2d *bottom_right) const;
    char IsPointInside(float x, float y) const;

    // --- Copies and the compact form ---
    // Every field but the owner and the pile.
    char CopyFromOtherCard(const Card *source);
    char FillCompactCardOld(_CardCompactOld *out) const;
    char SetupFromCompactCardOld(const _CardCompactOld *in);

    // --- The record ---
    Cards *cards = nullptr;
    _Vector3d absolute_position;
    CardGroup *group = nullptr;
    _CardsSuit suit;
    _CardsRank rank;
    char second_deck;
    char face_up;
    char two_sided;
    _Vector3d home_position;
    _Vector3d position;
    _Vector3d saved_position;
    _Vector3d home_rotation;
    _Vector3d rotation;
    _Vector3d saved_rotation;
    char scaled;
    _Vector3d scale;
    float horz_gap_factor; // 0 = not set
    float vert_gap_factor; // 0 = not set
    float random_x_offset;
    float random_y_offset;
    float random_angle;
    float extra_horz_space;
    float spare_spacing;
    EngInt16 render_num;
    char hidden;
    char highlighted;
    char flight_mark;
    EngInt32 user_data_1;
    EngInt32 user_data_2;
    EngMatrix matrix;

private:
    void Centre(float *x, float *y, float *angle) const;
};

char CardsSetCardTinyFromCard(_CardTiny *tiny, const Card *card);
// Suit and rank only; the second-deck flag is not compared.
char CardsIsSameCard(const Card *a, const Card *b);
// Home position, position, home rotation, rotation and the two gap factors; matrix rebuilt.
char CardsSetCardPosToAnotherCardPos(Card *target, const Card *source);
// The whole record (owner and pile included); unless take_place the target keeps its own
// place; with take_rotation the rotations and gap factors come from the source again.
char CardsCopyCard(Card *target, const Card *source, char take_place, char take_rotation);
// Exchanges the records; unless swap_places each card keeps where it lay.
char CardsSwapCards(Card *a, Card *b, char swap_places);
