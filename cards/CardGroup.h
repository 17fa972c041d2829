#pragma once
// CardGroup: a pile of cards on the table (stock, waste, tableau column, foundation, cell,
// fan, reserve, the deal pile or the held cards). It owns an array of Card records sized for
// its capacity, lays its cards out by one of eleven alignment types, squeezes long fans and
// rows into their limits, lets its cards catch up smoothly after a drag, answers hit tests,
// and can be copied and written to the fixed-size compact record of saved games.

#include "cards/Card.h"

class EngTexture;

enum _CardsGroupAlignType : EngInt32
{
    CARDS_ALIGN_FREE = 0,        // cards keep the positions given to them
    CARDS_ALIGN_STACK = 1,       // square stack, each card raised by the thickness
    CARDS_ALIGN_DOWN = 2,        // vertical fan downwards
    CARDS_ALIGN_RIGHT = 3,       // row to the right
    CARDS_ALIGN_LEFT = 4,        // row to the left
    CARDS_ALIGN_CENTRED_ROW = 5, // centred row of N slots
    CARDS_ALIGN_ARC_UP = 6,      // arc fan, middle highest
    CARDS_ALIGN_ARC_DOWN = 7,    // arc fan, middle lowest
    CARDS_ALIGN_VERT_8 = 8,      // vertical, no layout
    CARDS_ALIGN_VERT_9 = 9,      // vertical, no layout
    CARDS_ALIGN_SPREAD_FAN = 10, // turned out from a common pivot, as held in a hand
};

// Place numbers the rules engine gives its piles.
enum
{
    CARDS_PLACE_FOUNDATION = 10, // + n
    CARDS_PLACE_CELL = 100,      // + n
    CARDS_PLACE_TABLEAU = 200,   // + n
    CARDS_PLACE_FAN = 300,       // + n
    CARDS_PLACE_DECK = 400,
    CARDS_PLACE_WASTE = 500,
    CARDS_PLACE_RESERVE = 600, // + n
    CARDS_PLACE_DEAL = 800,
    CARDS_PLACE_SELECTION = 801,
};

#define CARDS_GROUP_NAME_SIZE 16
// The most cards a pile of a saved game holds.
#define CARDS_GROUP_COMPACT_MAX_CARDS 156

// The stored form of one card: 140 bytes, little-endian (layout in CardGroupCompact.cpp).
struct _CardCompactOld
{
    EngUInt8 bytes[140];
};
// The stored form of a pile in saved games: a 124-byte header and 156 compact cards.
struct _CardGroupCompactOld
{
    EngUInt8 header[124];
    _CardCompactOld cards[CARDS_GROUP_COMPACT_MAX_CARDS];
};
static_assert(sizeof(_CardCompactOld) == 140);
static_assert(sizeof(_CardGroupCompactOld) == 21964);
// Offsets in the header that callers rely on.
#define CARDS_COMPACT_OFFSET_NUM_CARDS 40
#define CARDS_COMPACT_OFFSET_MAX_CARDS 42
#define CARDS_COMPACT_OFFSET_PLACE_ID 92

class CardGroup
{
public:
    explicit CardGroup(Cards *cards = nullptr, const char *name = nullptr);
    ~CardGroup();
    CardGroup(const CardGroup &) = delete;
    CardGroup &operator=(const CardGroup &) = delete;

    // --- Life cycle ---
    void Create(Cards *cards, const char *name);
    // Frees the array and clears the settings (the place numbers survive when asked).
    void Init(Cards *cards, char keep_place_numbers);
    char Setup(Cards *cards, const char *name, short capacity, short count, char face_up, char set_position,
               float x, float y, float z, char set_alignment, _CardsGroupAlignType type, short slot_count,
               float face_up_gap_fraction, float face_up_gap, float face_down_gap_fraction,
               float face_down_gap, char fill_with_deck, short place_id, short place_number_2);
    void FreeCards();
    void FreeInternals();
    void Exit();
    // A zero-filled array for the capacity; the old cards are lost.
    char SetMaxCards(short capacity);
    char SetNumCards(short count);
    void SetCardsOwner(Cards *cards);
    char IsSetup() const;
    char AreCardsAllocated() const;

    // --- Cards in the pile ---
    Card *GetCard(short n) { return GetCard(n, 0); }
    Card *GetCard(short n, char no_warning);
    Card *GetTopCard();
    float GetTopCardX();
    float GetTopCardY();
    char IsValidCardIndex(short n) const;
    short GetMaxCards() const;
    short GetNumCards() const { return num_cards; }
    int GetCardNumberForFirstOccurenceOfSuitAndRank(_CardsSuit suit, _CardsRank rank);
    char AddCard(const Card *card, char keep_own_place, char keep_random_factors, char realign);
    char AddNewCard(char face_up, int suit, int rank, char second_deck, char realign);
    char RemoveCard(short n, char realign);
    char RemoveCardFromEnd();
    char RemoveAllCards();
    void ClearCardHighlights();
    void SetAllCardsFace(char face_up);
    void SetAllCardsFaceUp(char face_up) { SetAllCardsFace(face_up); }

    // --- Placement and layout ---
    void UpdateMatrix();
    void SetAngle(float degrees);
    void SetPositionAndAngle(const _Vector3d *position, float radians);
    // Moves the pile and its cards together.
    void MoveTo(float x, float y, float z);
    // Moves the pile while its cards keep their places on the table; they catch up later.
    void SetPositionKeepCards(float x, float y, float z);
    // One frame of catching up; true while cards are still moving.
    char TickCatchUp();
    char TickPositions() { return TickCatchUp(); }
    char UpdateAlignment(short slot_count, float face_up_gap_fraction, float face_up_gap,
                         float face_down_gap_fraction, float face_down_gap, char flag);
    char SetAlignmentType(_CardsGroupAlignType type, short slot_count, float face_up_gap_fraction,
                          float face_up_gap, float face_down_gap_fraction, float face_down_gap);
    char RefreshAlignment(short slot_count, char use_gaps, float face_up_gap_fraction, float face_up_gap,
                          float face_down_gap_fraction, float face_down_gap, char flag);
    char RealignCards();
    char UpdateStackHeight();
    void UpdateAll(char realign);
    void SetSpreadFanParameters(float spread, float radius, char count_present_cards);
    void SetBottomLimit(char on, float y);
    void SetBottomLimitAndRealign(float y);
    char IsHorzAlignment() const { return alignment >= 3 && alignment <= 7; }
    char IsVertAlignment() const { return alignment == 2 || alignment == 8 || alignment == 9; }

    // --- Hit test ---
    // Whether a table-plane point lies in the pile's area; out_x/out_y (optional) receive the
    // area's reference point.
    char IsScreenPointInsideGroupArea(float px, float py, float other_x, float other_y, float *out_x,
                                      float *out_y);

    // --- Copies and the compact form ---
    char CopyFromOtherCardGroup(CardGroup *source, char copy_name, char take_place, char take_rotation);
    char FillCompactCardGroupOld(_CardGroupCompactOld *out) const;
    // Whether a stored record (outside input) can be set up: counts, capacity, place ids,
    // alignment and every card's suit, rank and picture number; a failure is reported.
    static char IsCompactCardGroupOldSound(const _CardGroupCompactOld *in);
    // Validates the whole record first; a bad record leaves the pile untouched.
    char SetupFromCompactCardGroupOld(Cards *cards, const _CardGroupCompactOld *in);

    // --- The record ---
    char name[CARDS_GROUP_NAME_SIZE];
    Cards *cards = nullptr;
    Card *card = nullptr; // owned, capacity entries
    char catching_up;
    EngMatrix matrix;
    // The settings from here to row_length_limit are cleared by Init and copied by copies.
    EngUInt8 set_up;
    EngInt16 max_cards;
    EngInt16 num_cards;
    _Vector3d position;
    float stack_height;
    _CardsGroupAlignType alignment;
    float angle;
    float fan_spread;
    float fan_radius;
    char fan_counts_present_cards;
    float face_up_gap;
    float face_down_gap;
    EngInt16 slot_count;
    char draw_empty_space;
    EngUInt8 space_model;
    EngInt16 place_id;
    EngInt16 place_number_2;
    EngInt16 place_number_3;
    char turn_direction;
    float default_face_up_gap;
    float default_face_down_gap;
    char right_limit_active;
    float right_limit;
    char bottom_limit_active;
    float bottom_limit;
    char own_bottom_limit_on;
    float own_bottom_limit;
    float fan_length_limit;
    char own_right_limit_on;
    float own_right_limit;
    float row_length_limit;
    // Not part of the settings block.
    EngInt16 space_rank;
    EngTexture *space_texture; // not owned; null = none

private:
    void ClearSettings(char keep_place_numbers);
    void CopySettingsFrom(const CardGroup *source);
    char ComputeGaps(float face_up_gap_fraction, float face_up_gap, float face_down_gap_fraction,
                     float face_down_gap);
    void SqueezeDown();
    void SqueezeRow(char to_right);
};
