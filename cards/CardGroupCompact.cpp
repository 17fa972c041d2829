// The compact record of a pile in saved games (21,964 bytes: a 124-byte header and 156 cards of
// 140 bytes, little-endian, everything not written zero) and copies of one pile into another.

#include "cards/CardGroup.h"

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"

#include <new>
#include <string.h>

// --- Little-endian field access ---

static void PutU8(EngUInt8 *at, int value)
{
    // Only the low byte is kept, so a char of -1 is stored as 255 and reads back as -1 only
    // through a signed cast such as (EngInt8).
    at[0] = (EngUInt8)value;
}

static void PutI16(EngUInt8 *at, int value)
{
    // Going through the unsigned type makes the shift below independent of the sign: -2 becomes
    // 0xfffe and is written as fe, ff.
    const EngUInt16 v = (EngUInt16)value;
    at[0] = (EngUInt8)(v & 0xff);
    at[1] = (EngUInt8)(v >> 8);
}

static void PutI32(EngUInt8 *at, EngInt32 value)
{
    const EngUInt32 v = (EngUInt32)value;
    // The low byte goes first whatever the byte order of the machine, so 258 (0x102) is written as
    // 2, 1, 0, 0.
    for (int i = 0; i < 4; i++)
        at[i] = (EngUInt8)(v >> (8 * i));
}

static void PutF32(EngUInt8 *at, float value)
{
    EngUInt32 v;
    // The bits of the float are copied, not its value converted, so GetF32 gives back exactly the
    // same number.
    memcpy(&v, &value, 4);
    PutI32(at, (EngInt32)v);
}

static void PutVec(EngUInt8 *at, const _Vector3d &v)
{
    PutF32(at, v.x);
    PutF32(at + 4, v.y);
    PutF32(at + 8, v.z);
}

static EngInt16 GetI16(const EngUInt8 *at)
{
    // The two bytes are joined as an int and then narrowed, which brings the sign back: fe, ff
    // gives 65534 and then -2.
    return (EngInt16)(EngUInt16)(at[0] | (at[1] << 8));
}

static EngInt32 GetI32(const EngUInt8 *at)
{
    EngUInt32 v = 0;
    // Each byte is widened to unsigned before the shift; a top byte of 128 or more shifted by 24
    // as a plain int would run into the sign bit.
    for (int i = 0; i < 4; i++)
        v |= (EngUInt32)at[i] << (8 * i);
    return (EngInt32)v;
}

static float GetF32(const EngUInt8 *at)
{
    const EngUInt32 v = (EngUInt32)GetI32(at);
    float f;
    memcpy(&f, &v, 4);
    return f;
}

static _Vector3d GetVec(const EngUInt8 *at)
{
    return {GetF32(at), GetF32(at + 4), GetF32(at + 8)};
}

// --- One card ---

char Card::FillCompactCardOld(_CardCompactOld *out) const
{
    if (!out)
    {
        DebugError(ENG_FUNC, "No card.");
        return false;
    }
    EngUInt8 *b = out->bytes;
    // Clearing first gives the unwritten bytes 5 to 7, 81 to 83 and 129 to 131 a fixed value, so
    // equal cards give equal records.
    memset(b, 0, sizeof(out->bytes));
    // A missing card has suit and rank -1, which are stored here as 255 and 255.
    PutU8(b + 0, suit & 0xff);
    PutU8(b + 1, rank & 0xff);
    PutU8(b + 2, second_deck);
    PutU8(b + 3, face_up);
    PutU8(b + 4, two_sided);
    PutVec(b + 8, home_position);
    PutVec(b + 20, position);
    PutVec(b + 32, saved_position);
    PutVec(b + 44, home_rotation);
    PutVec(b + 56, rotation);
    PutVec(b + 68, saved_rotation);
    PutU8(b + 80, scaled);
    PutVec(b + 84, scale);
    PutF32(b + 96, horz_gap_factor);
    PutF32(b + 100, vert_gap_factor);
    PutF32(b + 104, random_x_offset);
    PutF32(b + 108, random_y_offset);
    PutF32(b + 112, random_angle);
    PutF32(b + 116, extra_horz_space);
    PutF32(b + 120, spare_spacing);
    PutI16(b + 124, render_num);
    PutU8(b + 126, hidden);
    PutU8(b + 127, highlighted);
    PutU8(b + 128, flight_mark);
    PutI32(b + 132, user_data_1);
    PutI32(b + 136, user_data_2);
    return true;
}

// Reads the same offsets that FillCompactCardOld writes, so the two must change together. The
// bytes are not checked here; CardGroup has IsCompactCardGroupOldSound pass the whole record
// before it calls this.
char Card::SetupFromCompactCardOld(const _CardCompactOld *in)
{
    if (!in)
    {
        DebugError(ENG_FUNC, "No card.");
        return false;
    }
    const EngUInt8 *b = in->bytes;
    // The signed casts turn a stored 255 back into -1, the mark of no suit or no rank.
    SetSuitAndRank((EngInt8)b[0], (EngInt8)b[1]);
    second_deck = (char)b[2];
    face_up = (char)b[3];
    two_sided = (char)b[4];
    home_position = GetVec(b + 8);
    position = GetVec(b + 20);
    saved_position = GetVec(b + 32);
    home_rotation = GetVec(b + 44);
    rotation = GetVec(b + 56);
    saved_rotation = GetVec(b + 68);
    scaled = (char)b[80];
    scale = GetVec(b + 84);
    horz_gap_factor = GetF32(b + 96);
    vert_gap_factor = GetF32(b + 100);
    random_x_offset = GetF32(b + 104);
    random_y_offset = GetF32(b + 108);
    random_angle = GetF32(b + 112);
    extra_horz_space = GetF32(b + 116);
    spare_spacing = GetF32(b + 120);
    hidden = (char)b[126];
    highlighted = (char)b[127];
    flight_mark = (char)b[128];
    user_data_1 = GetI32(b + 132);
    user_data_2 = GetI32(b + 136);
    render_num = GetI16(b + 124); // the stored number wins
    // Comes last so that the matrix is built from the position, rotation and scale just loaded.
    UpdateMatrix();
    return true;
}

// --- The pile ---

char CardGroup::FillCompactCardGroupOld(_CardGroupCompactOld *out) const
{
    if (!out)
    {
        DebugError(ENG_FUNC, "No cgc.");
        return false;
    }
    // Also turns away a negative capacity without naming it: a count of 0 is already greater than
    // a max_cards of -1. What passes has 0 <= num_cards <= max_cards <= 156.
    if (max_cards > CARDS_GROUP_COMPACT_MAX_CARDS || num_cards < 0 || num_cards > max_cards)
    {
        DebugError(ENG_FUNC, "Invalid max cards in card group");
        return false;
    }
    // A null array is acceptable only for a pile of capacity 0, where the card loop below does not
    // run.
    if (max_cards >= 1 && !card)
    {
        DebugError(ENG_FUNC, "Cards are not allocated.");
        return false;
    }
    // Done only after the checks, so a refused pile leaves the caller's buffer as it was. The
    // zeros also stand for the card slots beyond the capacity and for the gaps between header
    // fields.
    memset(out, 0, sizeof(*out));
    EngUInt8 *h = out->header;
    memcpy(h, name, CARDS_GROUP_NAME_SIZE);
    PutU8(h + 16, set_up);
    PutU8(h + 17, own_bottom_limit_on);
    PutF32(h + 20, own_bottom_limit);
    PutF32(h + 24, fan_length_limit);
    PutU8(h + 28, own_right_limit_on);
    PutF32(h + 32, own_right_limit);
    PutF32(h + 36, row_length_limit);
    // This offset and those of max_cards and place_id are repeated as CARDS_COMPACT_OFFSET_
    // defines in the header file, which callers use to read a record directly.
    PutI16(h + 40, num_cards);
    PutI16(h + 42, max_cards);
    PutVec(h + 44, position);
    PutF32(h + 56, stack_height);
    PutI32(h + 60, alignment);
    PutF32(h + 64, angle);
    PutF32(h + 68, fan_spread);
    PutF32(h + 72, fan_radius);
    PutU8(h + 76, fan_counts_present_cards);
    PutF32(h + 80, face_up_gap);
    PutF32(h + 84, face_down_gap);
    PutI16(h + 88, slot_count);
    PutU8(h + 90, draw_empty_space);
    // The place numbers are 16-bit in memory but take four bytes each here, with the sign carried
    // along.
    PutI32(h + 92, place_id);
    PutI32(h + 96, place_number_2);
    PutI32(h + 100, place_number_3);
    PutI16(h + 104, space_rank);
    PutU8(h + 106, turn_direction);
    PutU8(h + 107, right_limit_active);
    PutF32(h + 108, right_limit);
    PutU8(h + 112, bottom_limit_active);
    PutF32(h + 116, bottom_limit);
    // Runs over the capacity, not the count, so slots past num_cards are stored with whatever they
    // hold.
    for (int i = 0; i < max_cards; i++)
        card[i].FillCompactCardOld(&out->cards[i]);
    return true;
}

// A place id as the record holds it: a 16-bit value widened to 32 bits.
static char IsStoredPlaceNumberValid(EngInt32 value)
{
    // Loading narrows the value to EngInt16, so 32767 is accepted while 32768, which would turn
    // into -32768, is refused.
    return value >= -32768 && value <= 32767;
}

// A stored card: a suit and rank of the deck, or no card at all (suit and rank -1, as a gap
// holds), and a picture number in range. A slot beyond the pile's cards may also hold the
// zeros of a fresh slot or a card's suit or rank alone.
static char IsCompactCardSound(const EngUInt8 *b, char in_use)
{
    const int suit = (EngInt8)b[0], rank = (EngInt8)b[1], render = GetI16(b + 124);
    // -1 is allowed as a picture number; the upper bound itself is not.
    if (render < -1 || render >= CARDS_NUM_RENDER_NUMBERS)
        return false;
    const bool card = suit >= CARDS_SUIT_HEARTS && suit <= CARDS_SUIT_CLUBS && rank >= CARDS_RANK_ACE &&
                      rank <= CARDS_RANK_ACE_HIGH;
    // In a used slot suit and rank must be both present or both absent: a valid suit with rank -1
    // is refused.
    if (in_use)
        return card || (suit == CARDS_SUIT_NONE && rank == CARDS_RANK_NONE);
    // Here suit and rank are judged separately, so a half-filled or zeroed slot passes.
    return suit >= CARDS_SUIT_NONE && suit <= CARDS_SUIT_CLUBS && rank >= CARDS_RANK_NONE &&
           rank <= CARDS_RANK_ACE_HIGH;
}

char CardGroup::IsCompactCardGroupOldSound(const _CardGroupCompactOld *in)
{
    if (!in)
    {
        DebugError(ENG_FUNC, "No cgc.");
        return false;
    }
    const EngUInt8 *h = in->header;
    const EngInt16 count = GetI16(h + 40), capacity = GetI16(h + 42);
    if (count < 0 || count > CARDS_GROUP_COMPACT_MAX_CARDS)
    {
        DebugError(ENG_FUNC, "Invalid num cards in compact card group");
        return false;
    }
    if (capacity < 0 || capacity > CARDS_GROUP_COMPACT_MAX_CARDS)
    {
        DebugError(ENG_FUNC, "Invalid max cards in compact card group");
        return false;
    }
    // With the two range checks above this leaves 0 <= count <= capacity <= 156, which keeps the
    // loops over the record inside its card array. A count of 53 with a capacity of 52 stops here.
    if (count > capacity)
    {
        DebugError(ENG_FUNC, "Invalid num cards %d (max:%d)", count, capacity);
        return false;
    }
    if (h[16] > 1)
    {
        DebugError(ENG_FUNC, "Bad setup value %d.", h[16]);
        return false;
    }
    const EngInt32 stored_place_id = GetI32(h + 92);
    // Piles only ever get place ids of 0 or more.
    if (stored_place_id < 0 || !IsStoredPlaceNumberValid(stored_place_id) ||
        !IsStoredPlaceNumberValid(GetI32(h + 96)) || !IsStoredPlaceNumberValid(GetI32(h + 100)))
    {
        DebugError(ENG_FUNC, "Invalid place id %d in compact card group", stored_place_id);
        return false;
    }
    // Tested as a plain integer, since the loader casts it straight to the enum.
    const EngInt32 stored_alignment = GetI32(h + 60);
    if (stored_alignment < CARDS_ALIGN_FREE || stored_alignment > CARDS_ALIGN_SPREAD_FAN)
    {
        DebugError(ENG_FUNC, "Invalid alignment %d in compact card group", stored_alignment);
        return false;
    }
    // Every slot up to the capacity is checked because the loader reads them all; what lies beyond
    // the capacity is ignored.
    for (int i = 0; i < capacity; i++)
        if (!IsCompactCardSound(in->cards[i].bytes, i < count))
        {
            DebugError(ENG_FUNC, "Invalid card %d (suit %d, rank %d) in compact card group", i,
                       (EngInt8)in->cards[i].bytes[0], (EngInt8)in->cards[i].bytes[1]);
            return false;
        }
    return true;
}

char CardGroup::SetupFromCompactCardGroupOld(Cards *cards, const _CardGroupCompactOld *in)
{
    // The whole record is checked before anything of the pile changes.
    if (!IsCompactCardGroupOldSound(in))
        return false;
    const EngUInt8 *h = in->header;
    const EngInt16 count = GetI16(h + 40), capacity = GetI16(h + 42);
    const EngInt32 stored_place_id = GetI32(h + 92);
    const EngInt32 stored_alignment = GetI32(h + 60);
    Card *fresh = nullptr;
    if (capacity >= 1)
    {
        // The new array is obtained before the old one is released, so running out of memory also
        // leaves the pile unchanged. With a capacity of 0 the pointer stays null.
        fresh = new (std::nothrow) Card[capacity];
        if (!fresh)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
    }

    // From here on there is no failure return, so the pile is replaced completely. The default
    // gaps, space_model and space_texture are not in the record and are not assigned here.
    delete[] card;
    card = fresh;
    memcpy(name, h, CARDS_GROUP_NAME_SIZE);
    // The 16 stored bytes need not end in a zero, so the last one is forced; at most 15 characters
    // remain.
    name[CARDS_GROUP_NAME_SIZE - 1] = 0;
    set_up = h[16];
    own_bottom_limit_on = (char)h[17];
    own_bottom_limit = GetF32(h + 20);
    fan_length_limit = GetF32(h + 24);
    own_right_limit_on = (char)h[28];
    own_right_limit = GetF32(h + 32);
    row_length_limit = GetF32(h + 36);
    num_cards = count;
    max_cards = capacity;
    position = GetVec(h + 44);
    stack_height = GetF32(h + 56);
    alignment = (_CardsGroupAlignType)stored_alignment;
    angle = GetF32(h + 64);
    fan_spread = GetF32(h + 68);
    fan_radius = GetF32(h + 72);
    fan_counts_present_cards = (char)h[76];
    face_up_gap = GetF32(h + 80);
    face_down_gap = GetF32(h + 84);
    slot_count = GetI16(h + 88);
    draw_empty_space = (char)h[90];
    // These three casts lose nothing, as the check has limited the values to 16 bits.
    place_id = (EngInt16)stored_place_id;
    place_number_2 = (EngInt16)GetI32(h + 96);
    place_number_3 = (EngInt16)GetI32(h + 100);
    turn_direction = (char)h[106];
    right_limit_active = (char)h[107];
    right_limit = GetF32(h + 108);
    bottom_limit_active = (char)h[112];
    bottom_limit = GetF32(h + 116);
    catching_up = 0;
    for (int i = 0; i < capacity; i++)
    {
        // A fresh slot holds zeros; a stored -1 leaves them. A slot the pile uses that holds no
        // card (as a deal's slots do until their cards are taken into them) holds no card again:
        // the zeros would be a card of no rank, which the next save would write and the next
        // resume refuse.
        const EngUInt8 *stored = in->cards[i].bytes;
        const bool no_card_in_use = i < count && (EngInt8)stored[0] == CARDS_SUIT_NONE &&
                                    (EngInt8)stored[1] == CARDS_RANK_NONE;
        // Set before the card is loaded, because a stored -1 does not replace them. With a count
        // of 5, slot 3 stored as 255, 255 ends as -1, -1, while slot 6 with the same bytes stays
        // 0, 0.
        card[i].suit = no_card_in_use ? CARDS_SUIT_NONE : (_CardsSuit)0;
        card[i].rank = no_card_in_use ? CARDS_RANK_NONE : (_CardsRank)0;
        card[i].SetupFromCompactCardOld(&in->cards[i]);
    }
    // The record holds no owner, so the new cards get the one passed in; the parameter hides the
    // member of the same name.
    SetCardsOwner(cards);
    space_rank = GetI16(h + 104);
    // The matrix is not stored either, so it is rebuilt once position and angle are in place.
    UpdateMatrix();
    return true;
}

// --- Copies ---

void CardGroup::CopySettingsFrom(const CardGroup *s)
{
    // Plain values only: the name, the owner, the card array, the matrix, space_rank and
    // space_texture are left out.
    set_up = s->set_up;
    // From this point the capacity describes the source's array, so the caller must supply one of
    // that size before the cards are used.
    max_cards = s->max_cards;
    num_cards = s->num_cards;
    position = s->position;
    stack_height = s->stack_height;
    alignment = s->alignment;
    angle = s->angle;
    fan_spread = s->fan_spread;
    fan_radius = s->fan_radius;
    fan_counts_present_cards = s->fan_counts_present_cards;
    face_up_gap = s->face_up_gap;
    face_down_gap = s->face_down_gap;
    slot_count = s->slot_count;
    draw_empty_space = s->draw_empty_space;
    space_model = s->space_model;
    place_id = s->place_id;
    place_number_2 = s->place_number_2;
    place_number_3 = s->place_number_3;
    turn_direction = s->turn_direction;
    default_face_up_gap = s->default_face_up_gap;
    default_face_down_gap = s->default_face_down_gap;
    right_limit_active = s->right_limit_active;
    right_limit = s->right_limit;
    bottom_limit_active = s->bottom_limit_active;
    bottom_limit = s->bottom_limit;
    own_bottom_limit_on = s->own_bottom_limit_on;
    own_bottom_limit = s->own_bottom_limit;
    fan_length_limit = s->fan_length_limit;
    own_right_limit_on = s->own_right_limit_on;
    own_right_limit = s->own_right_limit;
    row_length_limit = s->row_length_limit;
}

char CardGroup::CopyFromOtherCardGroup(CardGroup *source, char copy_name, char take_place, char take_rotation)
{
    if (!source)
    {
        DebugError(ENG_FUNC, "No cg.");
        return false;
    }
    // Must come before anything is freed, as a pile copied onto itself would lose its own cards.
    if (source == this)
        return true;
    // The source is checked in full before this pile is touched. The 156-card limit of the stored
    // record does not apply to copies.
    if (source->max_cards < 0)
    {
        DebugError(ENG_FUNC, "Invalid max cards in card group");
        return false;
    }
    if (source->num_cards < 0 || source->num_cards > source->max_cards)
    {
        DebugError(ENG_FUNC, "Invalid num cards in card group");
        return false;
    }
    if (source->max_cards >= 1 && !source->card)
    {
        DebugError(ENG_FUNC, "Cards are not allocated.");
        return false;
    }
    // Put back after FreeInternals, so the copy stays with its own Cards object even when the
    // source belongs to another.
    Cards *own_cards = cards;
    // With the places taken from the source every field of every card is overwritten below, so
    // an array of the source's capacity is kept rather than freed and allocated again.
    Card *kept = nullptr;
    // Has to be tested before CopySettingsFrom overwrites max_cards. A pile of 52 copied from one
    // of 52 keeps its array; copied from one of 104 it gets a new one.
    if (take_place && card && max_cards == source->max_cards && max_cards >= 1)
    {
        kept = card;
        // Hides the kept array from FreeInternals, which would otherwise leave kept pointing at
        // freed memory.
        card = nullptr;
    }
    FreeInternals();
    cards = own_cards;
    CopySettingsFrom(source);
    if (max_cards < 1)
        max_cards = 0;
    else
    {
        card = kept ? kept : new (std::nothrow) Card[max_cards];
        if (!card)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            // The copied counts are reset so that they do not describe an array that is not there.
            // Unlike a failed load from a record, the pile's former cards are already gone.
            max_cards = num_cards = 0;
            return false;
        }
        // Slots past num_cards are copied as well, so a reused array keeps no cards of its earlier
        // contents.
        for (int i = 0; i < max_cards; i++)
        {
            card[i].cards = cards;
            // A different owner is only reported; the card is copied all the same.
            if (source->card[i].cards != cards)
                DebugError(ENG_FUNC, "Cards class not the same [%d].", i);
            CardsCopyCard(&card[i], &source->card[i], take_place, take_rotation);
        }
    }
    SetCardsOwner(cards);
    UpdateMatrix();
    // CopySettingsFrom leaves the name out, so it is taken over only on request.
    if (copy_name)
        memcpy(name, source->name, sizeof(name));
    return true;
}
