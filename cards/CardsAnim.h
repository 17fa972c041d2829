#pragma once
// The records of the card-move animations of the card set: one animated card and one of the
// four animation slots. The operations are members of Cards (Cards.h, CardsAnim.cpp).

#include "cards/Card.h"
#include "cards/CardGroup.h"

enum _CardsAnimType : EngInt32
{
    CARDS_ANIM_NONE = 0,
    CARDS_ANIM_MOVE = 1,
    CARDS_ANIM_REPOSITION_ALL = 2, // kept for its number; never started
    CARDS_ANIM_SWAP = 3,
    CARDS_ANIM_INSERT = 4, // kept for its number; never started
    CARDS_ANIM_CUSTOM = 5,
};

#define CARDS_ANIM_MAX_CARDS 156
#define CARDS_ANIM_NUM_SLOTS 4

struct _CardsAnimCard;

typedef void (*CardsAnimSlotCB)(int slot, void *value);
typedef void (*CardsAnimCardCB)(int index, _CardsAnimCard *card, void *value);
typedef int (*CardsAnimSoundNumberCB)(_CardsAnimCard *card, int index, void *value);
typedef void (*CardsAnimSoundCB)(int sound, _CardsAnimType type, _CardsAnimCard *card, char is_start,
                                 void *value);

// One card in flight.
struct _CardsAnimCard
{
    CardGroup *from;
    CardGroup *to; // null for a swap
    _Vector3d start_group_pos;
    _Vector3d end_group_pos;
    _Vector3d group_pos_change;
    float start_group_angle;
    float end_group_angle;
    float group_angle_change; // within -pi..pi
    _Vector3d current_group_pos;
    float current_group_angle;
    EngInt32 from_index;
    EngInt32 to_index; // -1 = none given
    Card moving_card;  // the card as it left; this copy lands
    Card target_card;  // the destination slot at set-up; its face is the face on arrival
    Card drawn_card;   // drawn in flight
    EngUInt8 state;
    float progress; // 0 .. 1
    _Vector3d start_card_pos;
    _Vector3d end_card_pos;
    _Vector3d card_pos_change;
    _Vector3d start_rot;
    _Vector3d end_rot;
    _Vector3d rot_change;
    char in_flight;
    float speed;
    _Vector3d current_card_pos;
    _Vector3d current_rot;
    _Vector3d scale;      // applied when x or y is non-zero
    EngInt32 start_sound; // sound number + 1; 0 none
    EngInt32 end_sound;
};

struct _CardsAnimSlot
{
    char running;
    _CardsAnimType type;
    EngInt32 num_cards;
    _CardsAnimCard cards[CARDS_ANIM_MAX_CARDS];
    CardGroup work_group; // moving frame of reference for the cards in flight
    char turn_direction;
    EngInt32 next_card;
    float launch_counter;
    EngInt32 together;
    char group_move;
    char group_order;
    char timed;
    char timed_done;
    float speed;
    CardsAnimSlotCB finish_cb;
    void *finish_value;
    CardsAnimSlotCB post_finish_cb;
    void *post_finish_value;
    CardsAnimSlotCB custom_tick_cb;
    void *custom_tick_value;
    CardsAnimCardCB custom_card_cb;
    void *custom_card_value;
    EngInt32 deal_mark;
    EngInt32 num_added; // cards added while a move is built card by card
    char preparing;     // a move is being built card by card
};
