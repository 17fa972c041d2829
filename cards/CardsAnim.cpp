// Card-move animations of the card set: four slots, each flying up to 156 cards from their
// places in a source pile to their places in a destination pile, turning them over and
// lifting them on the way, and landing them when they arrive.

#include "cards/Cards.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngProgram.h"

#include <math.h>

// --- Slots ---

char Cards::CheckSlotNumber(int slot) const
{
    // Shared guard of the methods that take a slot number: 0 to CARDS_ANIM_NUM_SLOTS - 1 pass,
    // anything else is reported and refused before it can index m_slots.
    if (slot < 0 || slot >= CARDS_ANIM_NUM_SLOTS)
    {
        DebugError(ENG_FUNC, "Bad animation number %d", slot);
        return false;
    }
    return true;
}

_CardsAnimSlot *Cards::GetAnimSlot(int slot)
{
    if (!CheckSlotNumber(slot))
        return nullptr;
    return m_slots[slot];
}

// Puts a slot back to idle. Both the starting methods and AnimEnd rely on it, so a field added to
// the slot or its cards has to be reset here too, or it leaks from one animation into the next.
// The piles are not touched, and the end-or-cancel callbacks survive because they are kept in the
// card set and not in the slot.
void Cards::AnimClearSlot(_CardsAnimSlot *slot)
{
    const _Vector3d zero = {0, 0, 0};
    slot->running = 0;
    slot->type = CARDS_ANIM_NONE;
    // Only the entries a move used hold anything.
    const int used = slot->num_cards > 0 && slot->num_cards <= CARDS_ANIM_MAX_CARDS ? slot->num_cards
                                                                                    : CARDS_ANIM_MAX_CARDS;
    // A slot whose count is 0 or out of range has all its entries cleared, which is what gives a
    // newly created slot its first values. It also means num_cards must cover every entry that was
    // written.
    for (int i = 0; i < used; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        c->from = c->to = nullptr;
        c->start_group_pos = c->end_group_pos = c->group_pos_change = c->current_group_pos = zero;
        c->start_group_angle = c->end_group_angle = c->group_angle_change = c->current_group_angle = 0;
        c->from_index = 0;
        // -1 stands for no fixed place: the card then lands on the end of its destination,
        // whatever the count is.
        c->to_index = -1;
        c->moving_card.cards = c->target_card.cards = c->drawn_card.cards = this;
        c->moving_card.Init();
        c->target_card.Init();
        c->drawn_card.Init();
        c->state = 0;
        c->progress = 0;
        c->start_card_pos = c->end_card_pos = c->card_pos_change = zero;
        c->start_rot = c->end_rot = c->rot_change = zero;
        c->in_flight = 0;
        c->speed = 0;
        // A scale of zero means unscaled; AnimTickGetCardRenderPosAndRots applies the scale only
        // when its x or y is not 0.
        c->current_card_pos = c->current_rot = c->scale = zero;
        c->start_sound = c->end_sound = 0;
    }
    slot->num_cards = 0;
    slot->turn_direction = 0;
    slot->next_card = 0;
    slot->launch_counter = 0;
    slot->together = 0;
    slot->group_move = slot->group_order = slot->timed = slot->timed_done = 0;
    slot->speed = 0;
    slot->finish_cb = slot->post_finish_cb = slot->custom_tick_cb = nullptr;
    slot->finish_value = slot->post_finish_value = slot->custom_tick_value = nullptr;
    slot->custom_card_cb = nullptr;
    slot->custom_card_value = nullptr;
    slot->deal_mark = 0;
    slot->num_added = 0;
    slot->preparing = 0;
}

static float WrapAngleChange(float start, float *end)
{
    float change = *end - start;
    while (change > ENG_MATH_PI)
    {
        *end -= ENG_MATH_TWO_PI;
        change = *end - start;
    }
    while (change < -ENG_MATH_PI)
    {
        *end += ENG_MATH_TWO_PI;
        change = *end - start;
    }
    return change;
}

static _Vector3d Sub(const _Vector3d &a, const _Vector3d &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The common last step of the starting methods. The caller has cleared the slot and filled its
// type, flags and cards; this sets the shared counters, records how the piles lie and only then
// marks the slot as running. The cards leave their piles later, in the ticks.
char Cards::AnimStart(_CardsAnimSlot *slot, CardsAnimSlotCB finish_cb, void *value, float speed)
{
    // A null callback keeps the one already in the slot. AnimMoveCardsBetweenGroupsEnd depends on
    // this, as its callback was stored when the move was begun.
    if (finish_cb)
    {
        slot->finish_cb = finish_cb;
        slot->finish_value = value;
    }
    if (speed > 0)
        slot->speed = speed;
    slot->next_card = 0;
    slot->launch_counter = 0;
    slot->timed_done = 0;
    // One direction serves the whole slot, taken from the pile of the first card. A custom
    // animation has no piles and keeps direction 0.
    if (slot->num_cards > 0 && slot->cards[0].from)
        slot->turn_direction = slot->cards[0].from->turn_direction;
    for (int i = 0; i < slot->num_cards; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        if (c->speed <= 0)
            c->speed = slot->speed;
    }
    // Timed cards overlap in the air, so their landing places have to be known before the first
    // launch. When they cannot be worked out the slot is cleared and nothing has started.
    if (slot->timed && slot->type == CARDS_ANIM_MOVE && !AnimComputeTimedEndPositions(slot))
    {
        AnimClearSlot(slot);
        return false;
    }
    for (int i = 0; i < slot->num_cards; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        // A swap has no destination pile, so the source serves as both ends and the pile movement
        // comes out as zero.
        CardGroup *end_group = c->to ? c->to : c->from;
        if (c->from)
        {
            c->start_group_pos = c->from->position;
            c->start_group_angle = c->from->angle;
        }
        if (end_group)
        {
            c->end_group_pos = end_group->position;
            c->end_group_angle = end_group->angle;
        }
        // Card positions are relative to their pile, so the flight blends two things: the pile's
        // place and angle from source to destination, and the card's place within the pile.
        c->group_pos_change = Sub(c->end_group_pos, c->start_group_pos);
        c->group_angle_change = WrapAngleChange(c->start_group_angle, &c->end_group_angle);
        c->current_group_pos = c->start_group_pos;
        c->current_group_angle = c->start_group_angle;
        c->state = 0;
        c->progress = 0;
        c->drawn_card.two_sided = 1;
    }
    slot->running = 1;
    return true;
}

// Progress runs from 0 to 1, so speed is the number of flights per unit of time. With speed 2,
// factor 1 and a frame period of 0.02 each tick adds 0.04, and the card arrives after 25 ticks. A
// speed factor of 0 holds the animation still.
float Cards::FrameProgress(float speed) const
{
    return *m_speed_factor * speed * eng_main_frame_period;
}

// --- Starting moves ---

char Cards::AnimMoveCardsFromGroupToGroup(int count, int together, char timed, char order, CardGroup *from,
                                          CardGroup *to, int from_index, EngUInt8 face_at_end, float speed,
                                          CardsAnimSlotCB finish_cb, void *value, char call_card_callback)
{
    // Checks everything first and fills the slot afterwards, so a refused move leaves both the
    // piles and the slot as they were. The entries hold copies of the cards; the piles change only
    // when the ticks launch and land them.
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (slot->running)
    {
        DebugError(ENG_FUNC, "Animation already on");
        return false;
    }
    // Written as not above 0 so that a NaN speed is refused as well. A speed of 0 would never
    // bring the card to its end.
    if (count < 1 || count > CARDS_ANIM_MAX_CARDS || !(speed > 0))
    {
        DebugError(ENG_FUNC, "Invalid num cards or speed");
        return false;
    }
    if (!from || from->num_cards < count || !from->card)
    {
        DebugError(ENG_FUNC, "Invalid from cards");
        return false;
    }
    if (!to || !to->card)
    {
        DebugError(ENG_FUNC, "Invalid \"to\" cards (1)");
        return false;
    }
    // Turning cards over within one pile needs no free room, so the limit applies only between two
    // piles.
    if (to != from && to->num_cards + count > to->max_cards)
    {
        DebugError(ENG_FUNC, "Invalid \"to\" cards (2)");
        return false;
    }
    // A block flies as a whole: together has to be 1 or the full count. Timed moves skip this
    // check, but their tick accepts only together 1.
    if (together > 1 && !timed && count != together)
    {
        DebugError(ENG_FUNC, "Moving subset of cards not supported");
        return false;
    }
    // A negative from_index means counting from the end of the pile. Otherwise the whole range has
    // to exist: index 8 with 3 cards needs a pile of at least 11.
    if (from_index >= 0 && from_index + count > from->num_cards)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    // This check and the next one report and carry on; unlike those above they do not refuse the
    // move.
    if (from_index >= 0 && together != 1 && !timed)
        DebugError(ENG_FUNC, "Can only move a bunch of cards together from the end of a group");
    if (timed && (!eng_main_program || eng_main_program->GetMainLoopType() > 1))
        DebugError(ENG_FUNC, "Timed moves need a constant frame rate.");

    // Also throws away a move that was begun with AnimMoveCardsBetweenGroupsBegin but never ended,
    // since such a slot is not yet running.
    AnimClearSlot(slot);
    slot->type = CARDS_ANIM_MOVE;
    slot->num_cards = count;
    slot->together = together;
    // These flags choose the tick method in DoAnimTick: timed is tested first, then group_move,
    // and what is left goes one card after another.
    slot->group_move = together > 1 && !timed;
    slot->group_order = order;
    slot->timed = timed;
    const int T = from->num_cards, U = to->num_cards, n = count;
    // Works out the source index fi and the destination index ti of each card. For 3 cards from
    // the end of a pile of 10 onto a pile of 4, the plain case takes 9, 8, 7 to 4, 5, 6, so their
    // order is turned round. A timed move with order 1 takes 7, 8, 9 to 4, 5, 6 and keeps it.
    for (int i = 0; i < n; i++)
    {
        int fi, ti;
        if (from == to)
        {
            fi = from_index >= 0 ? from_index + i : T - i - 1;
            // Taken from the end, fi and ti are equal here, which is what marks a card as turning
            // over in its own place.
            ti = T - i - 1;
        }
        else if (timed && order == 1)
        {
            fi = from_index >= 0 ? from_index + n - 1 - i : T + i - n;
            ti = U + i;
        }
        else
        {
            fi = from_index >= 0 ? from_index + i : T - i - 1;
            ti = order == 2 ? U + n - i - 1 : U + i;
        }
        if (fi < 0 || fi >= T || ti < 0 || ti >= to->max_cards)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            AnimClearSlot(slot);
            return false;
        }
        _CardsAnimCard *c = &slot->cards[i];
        c->from = from;
        c->to = to;
        c->from_index = fi;
        c->to_index = ti;
        c->moving_card = from->card[fi];
        // The destination slot may lie beyond the pile's present count, but the check above keeps
        // it below max_cards.
        c->target_card = to->card[ti];
        // A top bit in face_at_end, as in -1 passed as a byte, means that the card keeps the face
        // it has. Otherwise the value itself is the new face: 0 down, anything else up.
        c->target_card.face_up = (face_at_end & 0x80) ? c->moving_card.face_up : (char)face_at_end;
        c->drawn_card = c->moving_card;
        c->speed = speed;
    }
    return AnimStart(slot, finish_cb, value, speed);
}

// Passing -1 as the index takes the cards from the end, and 0 for timed leaves the choice between
// a block and single cards to together.
char Cards::AnimMoveCardsFromEndOfGroupToGroup(int count, int together, char order, CardGroup *from,
                                               CardGroup *to, EngUInt8 face_at_end, float speed,
                                               CardsAnimSlotCB finish_cb, void *value,
                                               char call_card_callback)
{
    return AnimMoveCardsFromGroupToGroup(count, together, 0, order, from, to, -1, face_at_end, speed,
                                         finish_cb, value, call_card_callback);
}

char Cards::AnimMoveOneCardFromGroupToGroup(CardGroup *from, CardGroup *to, int from_index,
                                            EngUInt8 face_at_end, float speed, CardsAnimSlotCB finish_cb,
                                            void *value, char call_card_callback)
{
    return AnimMoveCardsFromGroupToGroup(1, 1, 0, 0, from, to, from_index, face_at_end, speed, finish_cb,
                                         value, call_card_callback);
}

char Cards::AnimMoveTopCardToGroup(CardGroup *from, CardGroup *to, EngUInt8 face_at_end, float speed,
                                   CardsAnimSlotCB finish_cb, void *value, char call_card_callback)
{
    return AnimMoveOneCardFromGroupToGroup(from, to, -1, face_at_end, speed, finish_cb, value,
                                           call_card_callback);
}

// First of three steps for a move whose cards come from different places: Begin reserves the slot
// for a fixed count, AddCard is called exactly that many times, and End starts the flight. The
// slot must stay the current one throughout, and nothing else may be started in it before End.
char Cards::AnimMoveCardsBetweenGroupsBegin(int count, int together, float speed, CardsAnimSlotCB finish_cb,
                                            void *value)
{
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (slot->running)
    {
        DebugError(ENG_FUNC, "Animation already on");
        return false;
    }
    if (count < 1 || count > CARDS_ANIM_MAX_CARDS)
    {
        DebugError(ENG_FUNC, "Invalid num cards: %d", count);
        return false;
    }
    if (!(speed > 0))
    {
        DebugError(ENG_FUNC, "Invalid speed: %f", speed);
        return false;
    }
    if (together > 1 && together != count)
    {
        DebugError(ENG_FUNC, "Moving subset of cards not supported");
        return false;
    }
    if (finish_cb && !value)
        DebugError(ENG_FUNC, "Warning: no context.");
    AnimClearSlot(slot);
    slot->type = CARDS_ANIM_MOVE;
    slot->num_cards = count;
    slot->together = together;
    // Whether the move is timed is not known until End, which sets that flag; a timed move then
    // wins over this one.
    slot->group_move = together > 1;
    slot->speed = speed;
    slot->finish_cb = finish_cb;
    slot->finish_value = value;
    slot->preparing = 1;
    slot->num_added = 0;
    return true;
}

// Fills the next free entry of the prepared slot. The order of the calls is the order of
// launching, and for single cards that fly one after another also the order of landing.
char Cards::AnimMoveCardsBetweenGroupsAddCard(CardGroup *from, int from_index, CardGroup *to, int to_index,
                                              EngUInt8 face_at_end, char call_card_callback)
{
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (!slot->preparing || slot->type != CARDS_ANIM_MOVE || slot->running)
    {
        DebugError(ENG_FUNC, "Not prepared");
        return false;
    }
    if (!from || !from->card || from_index < 0 || from_index >= from->num_cards)
    {
        DebugError(ENG_FUNC, "Invalid from card");
        return false;
    }
    // -1 is allowed as the destination index and means the end of the pile at the time of landing.
    if (!to || !to->card || to_index < -1 || to_index >= to->max_cards)
    {
        DebugError(ENG_FUNC, "Invalid \"to\" card");
        return false;
    }
    if (slot->num_added >= slot->num_cards)
    {
        DebugError(ENG_FUNC, "Too many cards being added (%d)", slot->num_added + 1);
        return false;
    }
    if (from == to)
    {
        DebugError(ENG_FUNC, "Same groups not supported.");
        return false;
    }
    // The counter moves only after all the checks, so a refused card uses up no entry and the
    // caller may still add another in its place.
    _CardsAnimCard *c = &slot->cards[slot->num_added++];
    c->from = from;
    c->to = to;
    c->from_index = from_index;
    c->to_index = to_index;
    c->moving_card = from->card[from_index];
    // Without a fixed place there is no slot to copy from, so the moving card itself serves as the
    // target and only its face may change.
    c->target_card = to_index >= 0 ? to->card[to_index] : c->moving_card;
    c->target_card.face_up = (face_at_end & 0x80) ? c->moving_card.face_up : (char)face_at_end;
    c->drawn_card = c->moving_card;
    c->speed = slot->speed;
    return true;
}

char Cards::AnimMoveCardsBetweenGroupsEnd(char timed)
{
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (!slot->preparing || slot->type != CARDS_ANIM_MOVE || slot->running)
    {
        DebugError(ENG_FUNC, "Not prepared");
        return false;
    }
    // Entries that were never filled have no piles, so the move starts only when the promised
    // number has been added. On refusal the slot stays prepared and the missing cards can still be
    // added.
    if (slot->num_added != slot->num_cards)
    {
        DebugError(ENG_FUNC, "Incorrect number of cards added");
        return false;
    }
    // Cleared before the start, so that AddCard and a second End are refused from here on.
    slot->preparing = 0;
    slot->timed = timed;
    return AnimStart(slot, nullptr, nullptr, slot->speed);
}

// Exchanges two cards of one pile while they stay part of it. The pile count never changes: the
// ticks move the pile's own cards, and on arrival each one is copied into the other's slot.
char Cards::AnimSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed, CardsAnimSlotCB finish_cb,
                                     void *value, char call_card_callback)
{
    if (!group)
        return false;
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (slot->running)
    {
        DebugError(ENG_FUNC, "Animation already on");
        return false;
    }
    if (!(speed > 0))
    {
        DebugError(ENG_FUNC, "Invalid speed");
        return false;
    }
    if (a < 0 || b < 0 || a >= group->num_cards || b >= group->num_cards || !group->card)
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    if (group->alignment == CARDS_ALIGN_STACK)
    {
        DebugError(ENG_FUNC, "Not supported for that alignment");
        return false;
    }
    AnimClearSlot(slot);
    slot->type = CARDS_ANIM_SWAP;
    slot->num_cards = 2;
    slot->together = 2;
    const int index[2] = {a, b};
    // The two entries mirror each other. With a = 2 and b = 5, entry 0 goes from 2 to 5 and entry
    // 1 from 5 to 2. Both copies are taken now because landing writes over the slots.
    for (int i = 0; i < 2; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        c->from = group;
        c->to = nullptr;
        c->from_index = index[i];
        c->to_index = index[1 - i];
        c->moving_card = group->card[index[i]];
        c->target_card = group->card[index[1 - i]];
        // The target supplies only the place; the card keeps its own face, so a swap never turns a
        // card over.
        c->target_card.face_up = c->moving_card.face_up;
        c->drawn_card = c->moving_card;
        c->speed = speed;
    }
    return AnimStart(slot, finish_cb, value, speed);
}

// Runs an animation whose motion comes from the caller's callbacks. The slot supplies the entries,
// the calls in each tick and the drawing. Progress is not advanced here and nothing ends it by
// itself, so a callback or the game has to call AnimEnd or AnimCancel.
char Cards::SetupCustomAnimation(int count, float speed, CardsAnimSlotCB start_cb, CardsAnimSlotCB tick_cb,
                                 CardsAnimCardCB card_setup_cb, CardsAnimCardCB card_tick_cb,
                                 CardsAnimSlotCB finish_cb, void *value, char unused)
{
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (slot->running)
    {
        DebugError(ENG_FUNC, "Animation already on");
        return false;
    }
    if (count < 1 || count > CARDS_ANIM_MAX_CARDS)
    {
        DebugError(ENG_FUNC, "Invalid num cards %d", count);
        return false;
    }
    if (!(speed > 0))
    {
        DebugError(ENG_FUNC, "Invalid speed");
        return false;
    }
    AnimClearSlot(slot);
    slot->type = CARDS_ANIM_CUSTOM;
    slot->num_cards = count;
    // With next_card staying 0, this makes AnimDoRender go through all the cards. It still draws
    // only those whose in_flight mark the callbacks have set.
    slot->together = count;
    slot->custom_tick_cb = tick_cb;
    slot->custom_tick_value = value;
    slot->custom_card_cb = card_tick_cb;
    slot->custom_card_value = value;
    if (!AnimStart(slot, finish_cb, value, speed))
        return false;
    // Remembered before the callback, so that the number passed on belongs to the slot that was
    // started.
    const int slot_num = m_current_slot;
    if (start_cb)
        start_cb(slot_num, value);
    // The slot is already running here, so the start callback may set sounds or even end the
    // animation. In that case num_cards is 0 and the loop does nothing.
    if (card_setup_cb)
        for (int i = 0; i < slot->num_cards; i++)
            card_setup_cb(i, &slot->cards[i], value);
    return true;
}

// --- Control and queries ---

char Cards::AnimEnd(int slot_num, char run_callbacks)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    _CardsAnimSlot *slot = m_slots[slot_num];
    // The callbacks and their values are copied out because clearing the slot sets them to null.
    const CardsAnimSlotCB finish = slot->finish_cb, post = slot->post_finish_cb;
    void *const finish_value = slot->finish_value, *const post_value = slot->post_finish_value;
    // Cleared first, so that a callback may start the next animation in this slot.
    AnimClearSlot(slot);
    // Cards still in the air are not landed by this method; the ticks call it once their cards
    // have been dealt with.
    if (run_callbacks)
    {
        if (finish)
            finish(slot_num, finish_value);
        if (post)
            post(slot_num, post_value);
    }
    // Runs last and does not depend on run_callbacks. It is looked up only now, so one registered
    // by the finish callback is already the one called.
    if (m_end_or_cancel_cb[slot_num])
        m_end_or_cancel_cb[slot_num](slot_num, m_end_or_cancel_value[slot_num]);
    return true;
}

// Only resets the slot: no callback is run and the piles are left as they stand.
char Cards::AnimCancel(int slot_num)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    AnimClearSlot(m_slots[slot_num]);
    return true;
}

void Cards::AnimCancelAll()
{
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
        AnimCancel(i);
}

char Cards::AnimIsOn(int slot_num)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    return m_slots[slot_num]->running != 0;
}

char Cards::AnimIsAnyOn()
{
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
        if (m_slots[i]->running)
            return true;
    return false;
}

// Clearing a slot drops its callback, so this is false once the animation has ended, unless a
// callback has started another.
char Cards::AnimIsFinishedCBSetup(int slot_num)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    return m_slots[slot_num]->finish_cb != nullptr;
}

char Cards::AnimIsPostFinishedCBSetup(int slot_num)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    return m_slots[slot_num]->post_finish_cb != nullptr;
}

// There is one callback for each slot, and a new one replaces the old. It stays for later
// animations until it is replaced, or reset by SetDefaults; null removes it.
char Cards::RegisterOnEndOrCancelCB(int slot_num, CardsAnimSlotCB cb, void *value)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    m_end_or_cancel_cb[slot_num] = cb;
    m_end_or_cancel_value[slot_num] = value;
    return true;
}

// To be called after a move has started and before its first tick, since starting clears the
// stored sounds and launches play theirs in the ticks.
char Cards::AnimSetSoundsForAllCardsCB(CardsAnimSoundNumberCB start_fn, CardsAnimSoundNumberCB end_fn,
                                       void *value)
{
    _CardsAnimSlot *slot = m_slots[m_current_slot];
    if (!slot->running)
    {
        DebugError(ENG_FUNC, "Animation not on");
        return false;
    }
    for (int i = 0; i < slot->num_cards; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        // Stored one higher so that 0 can mean silence: sound 0 is kept as 1, and a function
        // returning -1 gives 0, no sound. AnimPlaySound takes the 1 off again.
        c->start_sound = start_fn ? start_fn(c, i, value) + 1 : 0;
        c->end_sound = end_fn ? end_fn(c, i, value) + 1 : 0;
    }
    return true;
}

void Cards::SetAnimSoundCB(CardsAnimSoundCB cb, void *value)
{
    m_sound_cb = cb;
    m_sound_value = value;
}

// The pointer is kept and read in each tick, so a change of the game's variable takes effect at
// once, and the variable has to outlive its use here.
void Cards::SetAnimSpeedPointer(float *factor)
{
    m_own_speed_factor = 1;
    m_speed_factor = factor ? factor : &m_own_speed_factor;
}

void Cards::AnimPlaySound(_CardsAnimSlot *slot, _CardsAnimCard *card, char is_start)
{
    const int stored = is_start ? card->start_sound : card->end_sound;
    if (stored > 0 && m_sound_cb)
        m_sound_cb(stored - 1, slot->type, card, is_start, m_sound_value);
}

// --- Interpolation ---

void Cards::AnimTickGetCardRenderPosAndRots(_CardsAnimSlot *slot, _CardsAnimCard *c)
{
    // Turns the progress of an entry into the drawn card. The limits keep a progress that
    // overshoots, or one set by a custom callback, from carrying the card past either end.
    float t = c->progress;
    if (t < 0)
        t = 0;
    if (t > 1)
        t = 1;
    c->current_group_pos.x = c->start_group_pos.x + c->group_pos_change.x * t;
    c->current_group_pos.y = c->start_group_pos.y + c->group_pos_change.y * t;
    c->current_group_pos.z = c->start_group_pos.z + c->group_pos_change.z * t;
    c->current_group_angle = c->start_group_angle + c->group_angle_change * t;
    c->current_card_pos.x = c->start_card_pos.x + c->card_pos_change.x * t;
    c->current_card_pos.y = c->start_card_pos.y + c->card_pos_change.y * t;
    c->current_rot.x = c->start_rot.x + c->rot_change.x * t;
    c->current_rot.y = c->start_rot.y + c->rot_change.y * t;
    c->current_rot.z = c->start_rot.z + c->rot_change.z * t;

    // Adds the half turn that shows a card's back. Face down at both ends, it is added to the
    // blended angle. When the face changes it replaces that angle: down to up runs from pi to two
    // pi in direction 0 or from pi to 0 otherwise, and up to down runs from 0 to minus pi or plus
    // pi.
    const char a = c->moving_card.face_up != 0, b = c->target_card.face_up != 0;
    const char d = slot->turn_direction;
    if (!a && !b)
        c->current_rot.y += ENG_MATH_PI;
    else if (!a && b)
        c->current_rot.y = d == 0 ? ENG_MATH_PI + t * ENG_MATH_PI : ENG_MATH_PI - t * ENG_MATH_PI;
    else if (a && !b)
        c->current_rot.y = d == 0 ? -t * ENG_MATH_PI : t * ENG_MATH_PI;

    // The sine is 0 at both ends and 1 halfway, so the lift fades out exactly on landing. With a
    // lift height of 3, a start at z 0 and an end at z 2, the middle of the flight is at 1 + 1 *
    // (3 + 2) = 6.
    c->current_card_pos.z = c->start_card_pos.z + c->card_pos_change.z * t +
                            sinf(t * ENG_MATH_PI) * (m_lift_height + c->card_pos_change.z);

    Card *drawn = &c->drawn_card;
    // Copies the moving card afresh in each tick, then replaces what differs in flight. The
    // overrides have to come after the copy, and the matrix last of all, or the card would be
    // drawn with the old place.
    drawn->CopyFromOtherCard(&c->moving_card);
    drawn->cards = this;
    drawn->group = &slot->work_group;
    drawn->hidden = 0;
    drawn->two_sided = 1;
    drawn->flight_mark = 1;
    drawn->random_angle = 0;
    drawn->position = c->current_card_pos;
    drawn->rotation = c->current_rot;
    if (c->scale.x != 0 || c->scale.y != 0)
    {
        drawn->scale = c->scale;
        drawn->scaled = 1;
    }
    else
        drawn->scaled = 0;
    drawn->UpdateMatrix();
}

// --- Moves: one card after another ---

// A card that flies from its own slot back into it (turning over in place).
static char IsInPlace(const _CardsAnimCard *c)
{
    return c->from == c->to && c->from_index == c->to_index;
}

// The card leaves its source: a top card is taken off, any other stays hidden until the end.
// A card turning over in place stays in its slot, hidden while it flies.
static void LeaveSource(_CardsAnimCard *c)
{
    CardGroup *from = c->from;
    // Hiding a card leaves the count and the other indexes alone, so entries still waiting to
    // launch keep a valid from_index. From the end of a pile of 10, cards 9, 8 and 7 are each the
    // top one in turn and come straight off; cards 4, 5 and 6 are hidden until AnimCleanSources
    // removes them.
    if (IsInPlace(c))
        from->card[c->from_index].hidden = 1;
    else if (c->from_index == from->num_cards - 1)
        from->RemoveCardFromEnd();
    else
        from->card[c->from_index].hidden = 1;
}

// A card that cannot land goes back where it came from, so that no card is lost.
static void ReturnToSource(_CardsAnimCard *c)
{
    CardGroup *from = c->from;
    c->in_flight = 0;
    // A card that was only hidden is still in its slot and is shown again. A top card was really
    // taken off, so its index is past the end or its slot is not hidden, and it is added back as
    // the last card.
    if (c->from_index < from->num_cards && from->card[c->from_index].hidden)
    {
        from->card[c->from_index].hidden = 0;
        return;
    }
    Card back = c->moving_card;
    back.hidden = 0;
    from->AddCard(&back, 0, 1, 1);
}

// Expects the end place and rotation to be set already: the single-card tick sets them just
// before, the timed move when it starts. The change is worked out from them here.
void Cards::AnimLaunchCard(_CardsAnimSlot *slot, _CardsAnimCard *c, int index)
{
    c->progress = 0;
    c->start_card_pos = c->moving_card.position;
    c->start_rot = c->moving_card.rotation;
    LeaveSource(c);
    c->card_pos_change = Sub(c->end_card_pos, c->start_card_pos);
    c->rot_change = Sub(c->end_rot, c->start_rot);
    c->state = 1;
    c->in_flight = 1;
    AnimTickGetCardRenderPosAndRots(slot, c);
    AnimPlaySound(slot, c, 1);
}

char Cards::AnimLandCard(_CardsAnimSlot *slot, _CardsAnimCard *c)
{
    CardGroup *to = c->to;
    c->in_flight = 0;
    const int count = to->num_cards;
    // The expected index has to agree with the pile as it is now, since AddCard puts the card at
    // the end. -1 takes any count, and between two piles an index one above the count is let
    // through as well.
    if (c->to_index != -1 && c->to_index != count && !(to != c->from && c->to_index == count + 1))
    {
        DebugError(ENG_FUNC, "Unmatched to cards");
        return false;
    }
    if (count >= to->max_cards)
    {
        DebugError(ENG_FUNC, "Too many cards in to group");
        return false;
    }
    Card landing = c->moving_card;
    landing.face_up = c->target_card.face_up;
    landing.hidden = 0;
    // Only a card with a fixed place takes over the rotation stored for that place; with -1 it
    // keeps its own.
    if (c->to_index >= 0)
    {
        landing.rotation = c->target_card.rotation;
        landing.home_rotation = c->target_card.home_rotation;
    }
    if (!to->AddCard(&landing, 0, 1, 1))
        return false;
    AnimPlaySound(slot, c, 0);
    return true;
}

// Flies a single card at a time: one tick launches it, later ticks advance it, and the tick in
// which it lands moves next_card on. The next card is launched a tick later, so its end place is
// read after the previous landing. False means that the move cannot go on.
char Cards::AnimTickOneByOne(int slot_num, _CardsAnimSlot *slot)
{
    // A together of 0 is taken as nothing to do: the counter jumps to the end, and DoAnimTick then
    // finishes the move.
    if (slot->together == 0 || slot->next_card >= slot->num_cards)
    {
        slot->next_card = slot->num_cards;
        return true;
    }
    _CardsAnimCard *c = &slot->cards[slot->next_card];
    if (c->state == 0)
    {
        if (!c->from || c->from_index < 0 || c->from_index >= c->from->num_cards)
        {
            DebugError(ENG_FUNC, "Bad from card");
            return false;
        }
        if (c->to_index < -1)
        {
            DebugError(ENG_FUNC, "Bad to num %d.", c->to_index);
            return false;
        }
        if (c->to_index >= 0)
        {
            c->end_card_pos = c->to->card[c->to_index].position;
            c->end_rot = c->target_card.rotation;
        }
        else
        {
            c->end_card_pos = {0, 0, 0};
            c->end_rot = {0, 0, 0};
        }
        AnimLaunchCard(slot, c, slot->next_card);
        return true;
    }
    // A card launched in this very tick has already returned, so it is first drawn at its start.
    c->progress += FrameProgress(c->speed);
    if (c->progress < 1)
    {
        AnimTickGetCardRenderPosAndRots(slot, c);
        return true;
    }
    c->progress = 1;
    if (IsInPlace(c))
    {
        // Several cards of one pile each land on their own place, whatever the count is now.
        c->in_flight = 0;
        Card *home = &c->from->card[c->from_index];
        // The slot is still occupied by the hidden original, so the card is copied over it and
        // shown again. Adding it as a new card would leave two of them.
        home->CopyFromOtherCard(&c->moving_card);
        home->face_up = c->target_card.face_up;
        home->hidden = 0;
        home->UpdateMatrix();
        c->from->RealignCards(); // the new face may take another gap
        AnimPlaySound(slot, c, 0);
    }
    else if (!AnimLandCard(slot, c))
    {
        ReturnToSource(c);
        return false;
    }
    slot->next_card++;
    return true;
}

// --- Moves: timed launches ---

char Cards::AnimComputeTimedEndPositions(_CardsAnimSlot *slot)
{
    // Finds where each timed card will come to rest by really adding trial cards to the
    // destination piles, reading their places and taking them off again. It runs before anything
    // has left a source, so afterwards every pile has its old count.
    int added = 0;
    char ok = true;
    for (int i = 0; i < slot->num_cards && ok; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        if (!c->from || !c->to)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            ok = false;
            break;
        }
        if (c->from == c->to)
        {
            if (c->from_index != c->to_index)
            {
                DebugError(ENG_FUNC, "Different cards in same group not supported.");
                ok = false;
                break;
            }
            if (c->from_index < 0 || c->from_index >= c->from->num_cards)
            {
                DebugError(ENG_FUNC, "Bad card num %d (%d)", c->from_index, c->from->num_cards);
                ok = false;
                break;
            }
            // A card turning over in its own place ends where it lies; it adds no trial card, so
            // there is nothing to remove for it.
            c->end_card_pos = c->from->card[c->from_index].position;
            c->end_rot = c->from->card[c->from_index].rotation;
            continue;
        }
        if (c->from_index < 0 || c->from_index >= c->from->num_cards)
        {
            DebugError(ENG_FUNC, "Bad card num %d (%d)", c->from_index, c->from->num_cards);
            ok = false;
            break;
        }
        if (c->to->num_cards >= c->to->max_cards)
        {
            DebugError(ENG_FUNC, "Too many cards in to group");
            ok = false;
            break;
        }
        // The trial cards stay on while the loop runs, so the count grows with them: on a pile of
        // 4 the first card must name place 4, the second 5, the third 6.
        if (c->to_index >= 0 && c->to_index != c->to->num_cards)
        {
            DebugError(ENG_FUNC, "Unmatched to cards");
            ok = false;
            break;
        }
        Card trial = c->moving_card;
        trial.face_up = c->target_card.face_up;
        if (!c->to->AddCard(&trial, 0, 1, 1))
        {
            ok = false;
            break;
        }
        // Counts the entries dealt with so far, so that a failure further on removes just the
        // trial cards that were added.
        added = i + 1;
        const Card *placed = &c->to->card[c->to->num_cards - 1];
        c->end_card_pos = placed->position;
        c->end_rot = c->target_card.rotation;
        c->end_rot.z = placed->rotation.z;
    }
    // Take the trial cards off again, top first.
    for (int i = added - 1; i >= 0; i--)
    {
        _CardsAnimCard *c = &slot->cards[i];
        if (c->from != c->to)
            c->to->RemoveCardFromEnd();
    }
    if (!ok)
        return false;
    // With a single speed the cards arrive in the order of launching, which the places found above
    // depend on.
    for (int i = 1; i < slot->num_cards; i++)
        slot->cards[i].speed = slot->cards[0].speed;
    return true;
}

// Lets several cards be in the air at once. Each tick first advances and lands the launched ones,
// then launches those that are due, and last checks whether all have landed. An entry's state goes
// from 0 waiting to 1 flying to 2 landed.
char Cards::AnimTickTimed(int slot_num, _CardsAnimSlot *slot)
{
    if (slot->together != 1)
    {
        DebugError(ENG_FUNC, "Only one card at a time supported");
        return false;
    }
    // Cards in flight advance; arrivals land.
    for (int i = 0; i < slot->next_card; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        if (c->state != 1)
            continue;
        c->progress += FrameProgress(c->speed);
        if (c->progress < 1)
        {
            AnimTickGetCardRenderPosAndRots(slot, c);
            continue;
        }
        c->progress = 1;
        if (c->from == c->to)
        {
            c->in_flight = 0;
            Card *home = &c->from->card[c->from_index];
            home->CopyFromOtherCard(&c->moving_card);
            home->face_up = c->target_card.face_up;
            home->hidden = 0;
            home->UpdateMatrix();
            c->from->RealignCards(); // the new face may take another gap
            AnimPlaySound(slot, c, 0);
        }
        else
        {
            Card landing = c->moving_card;
            landing.face_up = c->target_card.face_up;
            landing.hidden = 0;
            c->in_flight = 0;
            if (!c->to->AddCard(&landing, 0, 1, 1))
            {
                ReturnToSource(c);
                return false;
            }
            AnimPlaySound(slot, c, 0);
        }
        c->state = 2;
    }
    // Launches at the fixed rate.
    slot->launch_counter += *m_speed_factor * m_launch_rate * eng_main_frame_period;
    while (slot->next_card < slot->num_cards && slot->next_card < slot->launch_counter)
    {
        _CardsAnimCard *c = &slot->cards[slot->next_card];
        if (!c->from || c->from_index < 0 || c->from_index >= c->from->num_cards)
        {
            DebugError(ENG_FUNC, "Bad from card");
            return false;
        }
        if (!c->to)
        {
            DebugError(ENG_FUNC, "No fc.");
            return false;
        }
        if (c->from == c->to)
        {
            // Turns in place: the card stays in its slot, hidden while it flies.
            c->progress = 0;
            c->start_card_pos = c->moving_card.position;
            c->start_rot = c->moving_card.rotation;
            c->from->card[c->from_index].hidden = 1;
            c->card_pos_change = Sub(c->end_card_pos, c->start_card_pos);
            c->rot_change = Sub(c->end_rot, c->start_rot);
            c->state = 1;
            c->in_flight = 1;
            AnimTickGetCardRenderPosAndRots(slot, c);
            AnimPlaySound(slot, c, 1);
        }
        else
            AnimLaunchCard(slot, c, slot->next_card);
        slot->next_card++;
    }
    // Launching the last card is not enough: the move is over only when each entry has state 2.
    char done = slot->next_card >= slot->num_cards;
    for (int i = 0; i < slot->num_cards && done; i++)
        if (slot->cards[i].state != 2)
            done = false;
    slot->timed_done = done;
    return true;
}

// --- Moves: a block of cards together ---

char Cards::AnimTickGroup(int slot_num, _CardsAnimSlot *slot)
{
    // Moves a block in step. The first tick takes all the cards off their sources and finds their
    // places, later ticks fly them, and the last one adds them for good. The block is placed on
    // the pile of its first card, so all its cards are expected to name the same one.
    const int n = slot->num_cards;
    _CardsAnimCard *first = &slot->cards[0];
    if (first->state == 0)
    {
        CardGroup *to = first->to;
        for (int i = 0; i < n; i++)
        {
            _CardsAnimCard *c = &slot->cards[i];
            if (!c->from || !c->to || c->from_index < 0 || c->from_index >= c->from->num_cards)
            {
                DebugError(ENG_FUNC, "Bad from card");
                return false;
            }
            c->start_card_pos = c->moving_card.position;
            c->start_rot = c->moving_card.rotation;
        }
        // Room is checked before any card leaves its source, so that a refused move loses none.
        int leaving_to = 0;
        for (int i = 0; i < n; i++)
            if (slot->cards[i].from == to)
                leaving_to++;
        if (to->num_cards - leaving_to + n > to->max_cards)
        {
            DebugError(ENG_FUNC, "Too many cards in to group");
            return false;
        }
        // Off the sources, highest index first so that the other indexes stay valid.
        for (int pass = 0; pass < n; pass++)
        {
            int best = -1;
            for (int i = 0; i < n; i++)
                if (slot->cards[i].state == 0 &&
                    (best < 0 || slot->cards[i].from_index > slot->cards[best].from_index))
                    best = i;
            // There is always a card to take, as all entries start at state 0 and each pass marks
            // exactly one.
            _CardsAnimCard *c = &slot->cards[best];
            c->from->RemoveCard((short)c->from_index, 1);
            c->state = 1;
        }
        // A trial landing reads the places the cards will take.
        const int base = to->num_cards;
        for (int j = 0; j < n; j++)
        {
            // Order 1 places entry 0 first; any other order starts with the last entry. For
            // entries taken from the end as 9, 8, 7 the usual order is 7, 8, 9, which keeps the
            // block as it lay. The three loops that use this choice must agree, or cards would fly
            // to each other's places.
            _CardsAnimCard *c = &slot->cards[slot->group_order == 1 ? j : n - 1 - j];
            Card trial = c->moving_card;
            trial.face_up = c->target_card.face_up;
            to->AddCard(&trial, 0, 1, 0);
        }
        // Places are read only after realigning the whole pile, with all the trial cards on it.
        to->RealignCards();
        for (int j = 0; j < n; j++)
        {
            _CardsAnimCard *c = &slot->cards[slot->group_order == 1 ? j : n - 1 - j];
            const Card *placed = &to->card[base + j];
            // Kept in the target card as well, because the final landing takes its place and
            // rotation from there and not from a new alignment of the card.
            c->target_card.position = placed->position;
            c->target_card.home_position = placed->home_position;
            c->target_card.rotation = placed->rotation;
            c->target_card.home_rotation = placed->home_rotation;
            c->end_card_pos = placed->position;
            c->end_rot = placed->rotation;
        }
        for (int j = 0; j < n; j++)
            to->RemoveCardFromEnd();
        for (int i = 0; i < n; i++)
        {
            _CardsAnimCard *c = &slot->cards[i];
            c->card_pos_change = Sub(c->end_card_pos, c->start_card_pos);
            c->rot_change = Sub(c->end_rot, c->start_rot);
            c->progress = 0;
            c->in_flight = 1;
            AnimTickGetCardRenderPosAndRots(slot, c);
            AnimPlaySound(slot, c, 1);
        }
        return true;
    }
    for (int i = 0; i < n; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        c->progress += FrameProgress(c->speed);
        if (c->progress > 1)
            c->progress = 1;
        AnimTickGetCardRenderPosAndRots(slot, c);
    }
    // The first card decides for all; the starting methods give each card of a block the same
    // speed, so they arrive together.
    if (first->progress < 1)
        return true;
    for (int j = 0; j < n; j++)
    {
        _CardsAnimCard *c = &slot->cards[slot->group_order == 1 ? j : n - 1 - j];
        Card landing = c->moving_card;
        landing.position = c->target_card.position;
        landing.home_position = c->target_card.home_position;
        landing.rotation = c->target_card.rotation;
        landing.home_rotation = c->target_card.home_rotation;
        landing.face_up = c->target_card.face_up;
        landing.hidden = 0;
        c->in_flight = 0;
        c->state = 2;
        if (!c->to->AddCard(&landing, 1, 1, 0))
            return false;
        AnimPlaySound(slot, c, 0);
    }
    first->to->UpdateAll(1);
    // This is what tells DoAnimTick that a block has finished, as it compares next_card with
    // num_cards.
    slot->next_card = n;
    return true;
}

// --- Swaps ---

char Cards::AnimTickSwap(int slot_num, _CardsAnimSlot *slot)
{
    // Advances both cards and, unlike the other tick methods, returns whether anything is still
    // going on. The states are 0 not started, 1 moving, 2 arrived and 3 written into the pile.
    // Arrival and writing happen in the same tick.
    char active = false;
    for (int i = 0; i < 2; i++)
    {
        _CardsAnimCard *c = &slot->cards[i];
        CardGroup *group = c->from;
        if (c->state == 0)
        {
            c->start_card_pos = c->moving_card.position;
            c->start_rot = c->moving_card.rotation;
            c->end_card_pos = c->target_card.position;
            c->end_rot = c->target_card.rotation;
            c->card_pos_change = Sub(c->end_card_pos, c->start_card_pos);
            c->rot_change = Sub(c->end_rot, c->start_rot);
            c->progress = 0;
            c->state = 1;
            AnimPlaySound(slot, c, 1);
        }
        else if (c->state == 1)
            c->progress += FrameProgress(c->speed);
        if (c->state == 1)
        {
            if (c->progress >= 1)
            {
                c->progress = 1;
                c->state = 2;
            }
            else
            {
                // The pile's own card travels; the pile draws it.
                AnimTickGetCardRenderPosAndRots(slot, c);
                Card *real = &group->card[c->from_index];
                const float t = c->progress;
                real->position = c->current_card_pos;
                // The rotation is blended anew because current_rot carries the extra half turn of
                // a face-down card, which is meant for the separately drawn copy.
                real->rotation = {c->start_rot.x + c->rot_change.x * t, c->start_rot.y + c->rot_change.y * t,
                                  c->start_rot.z + c->rot_change.z * t};
                real->UpdateMatrix();
            }
        }
        if (c->state == 2)
        {
            // Both cards have the same speed and arrive in the same tick. Writing the first one
            // destroys the pile's copy of the second, which does no harm as the second is written
            // from its entry.
            Card *slot_card = &group->card[c->to_index];
            Card arrived = c->moving_card;
            // The card takes over the home place and rotation of its new slot too, so that it
            // belongs there and not just lies there.
            arrived.home_position = c->target_card.home_position;
            arrived.position = c->target_card.position;
            arrived.home_rotation = c->target_card.home_rotation;
            arrived.rotation = c->target_card.rotation;
            arrived.hidden = 0;
            slot_card->CopyFromOtherCard(&arrived);
            slot_card->UpdateMatrix();
            AnimPlaySound(slot, c, 0);
            c->state = 3;
        }
        if (c->state != 3)
            active = true;
    }
    return active;
}

// --- The tick ---

void Cards::AnimCleanSources(_CardsAnimSlot *slot)
{
    // Removes the cards that were only hidden at launch. Each hidden card of a source pile goes,
    // so one that is to stay must be shown again before this runs, as landing in place does.
    // Several entries may share a pile; the later passes then find nothing left.
    for (int i = 0; i < slot->num_cards; i++)
    {
        CardGroup *from = slot->cards[i].from;
        if (!from || !from->card)
            continue;
        // From the top down, so that removing a card does not shift the ones still to be looked
        // at.
        for (int j = from->num_cards - 1; j >= 0; j--)
            if (from->card[j].hidden)
                from->RemoveCard((short)j, 0);
    }
}

// Advances one slot by a frame and ends it when its work is done. False comes back only for a bad
// slot number; an idle slot, and a move that had to be given up, both return true.
char Cards::DoAnimTick(int slot_num)
{
    if (!CheckSlotNumber(slot_num))
        return false;
    _CardsAnimSlot *slot = m_slots[slot_num];
    if (!slot->running)
        return true;
    switch (slot->type)
    {
        case CARDS_ANIM_MOVE:
        {
            char ok;
            if (slot->timed)
                ok = AnimTickTimed(slot_num, slot);
            else if (slot->group_move)
                ok = AnimTickGroup(slot_num, slot);
            else
                ok = AnimTickOneByOne(slot_num, slot);
            if (!ok)
            {
                // A move that cannot finish still ends, so the game never waits for it.
                AnimCleanSources(slot);
                AnimEnd(slot_num, 1);
                return true;
            }
            // Timed moves need their own mark, because next_card reaches the count at the last
            // launch while cards are still in the air.
            const char going = slot->timed ? !slot->timed_done : slot->next_card < slot->num_cards;
            if (!going)
            {
                // The sources are cleaned before the end, since AnimEnd clears the entries that
                // name them and its callbacks should find the piles complete.
                AnimCleanSources(slot);
                AnimEnd(slot_num, 1);
            }
            return true;
        }
        case CARDS_ANIM_SWAP:
            if (!AnimTickSwap(slot_num, slot))
                AnimEnd(slot_num, 1);
            return true;
        case CARDS_ANIM_CUSTOM:
            if (slot->num_cards < 1)
            {
                DebugError(ENG_FUNC, "No cards");
                AnimEnd(slot_num, 1);
                return true;
            }
            if (slot->custom_tick_cb)
                slot->custom_tick_cb(slot_num, slot->custom_tick_value);
            // The tick callback may have ended the animation.
            if (!slot->running || slot->type != CARDS_ANIM_CUSTOM)
                return true;
            // Both conditions are tested again for each card, so a card callback that ends the
            // animation also stops the loop: clearing sets the count to 0 and the callback to
            // null.
            for (int i = 0; i < slot->num_cards && slot->custom_card_cb; i++)
                slot->custom_card_cb(i, &slot->cards[i], slot->custom_card_value);
            return true;
        default:
            DebugError(ENG_FUNC, "Unknown anim type");
            AnimEnd(slot_num, 1);
            return true;
    }
}

char Cards::DoAnimTickAll()
{
    char ok = true;
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
        if (!DoAnimTick(i))
            ok = false;
    return ok;
}

// --- Drawing the cards in flight ---

void Cards::AnimRenderCard(_CardsAnimSlot *slot, _CardsAnimCard *c)
{
    // Waiting and landed cards are skipped, as their pile holds them. Swapped cards never get this
    // mark, so they are not drawn a second time here.
    if (!c->in_flight)
        return;
    CardGroup *work = &slot->work_group;
    // All the cards of a slot share this one pile, so its place, angle and matrix have to be set
    // again right before each card is drawn.
    work->position = c->current_group_pos;
    work->angle = c->current_group_angle;
    work->UpdateMatrix();
    RenderCard(work, 0, &c->drawn_card);
}

void Cards::AnimDoRender(int slot_num)
{
    if (!CheckSlotNumber(slot_num))
        return;
    _CardsAnimSlot *slot = m_slots[slot_num];
    if (!slot->running)
        return;
    if (slot->type == CARDS_ANIM_MOVE && slot->group_move)
    {
        // Last entry first: for a block taken from the end of a pile, entry 0 is the top card and
        // so is drawn last, over the others.
        for (int i = slot->num_cards - 1; i >= 0; i--)
            AnimRenderCard(slot, &slot->cards[i]);
    }
    else if (slot->type == CARDS_ANIM_MOVE && slot->timed)
    {
        // Goes up to the last launched card, in the order of launching; those after it are still
        // in their piles.
        for (int i = 0; i < slot->next_card; i++)
            AnimRenderCard(slot, &slot->cards[i]);
    }
    else
    {
        // A single-card move has together 1 and draws just the card now flying. A custom animation
        // has together equal to its count and covers all its entries.
        const int together = slot->together > 0 ? slot->together : 1;
        for (int i = slot->next_card; i < slot->next_card + together && i < slot->num_cards; i++)
            AnimRenderCard(slot, &slot->cards[i]);
    }
}
