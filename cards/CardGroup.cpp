// CardGroup: life cycle, cards in the pile, layouts, squeezes, catching up and hit tests.
// The compact record and pile copies are in CardGroupCompact.cpp.

#include "cards/CardGroup.h"

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"

#include <math.h>
#include <new>
#include <string.h>

// Keeps one pile of cards in an array of max_cards slots, of which the first num_cards are in
// play, and works out where each card lies relative to the pile. Setup allocates and fills the
// slots, and until it has set set_up, adding, removing and laying out cards are refused. Adding
// and removing end in UpdateAll, which renews the stack height, runs the layout for the current
// alignment and rebuilds the pile matrix. Columns and rows are then squeezed to limits that the
// hit test also reads. SetPositionKeepCards moves the pile but leaves its cards behind, and
// TickCatchUp eases them back by one frame's share per call.
#define CARDS_DEG_TO_RAD 0.017453292f

// --- Life cycle ---

CardGroup::CardGroup(Cards *cards, const char *name)
{
    matrix.SetIdentity();
    // Create runs Init, which frees whatever card points to, so the pointer has to be null before
    // that first call.
    card = nullptr;
    memset(this->name, 0, sizeof(this->name));
    space_rank = -1;
    space_texture = nullptr;
    Create(cards, name);
}

CardGroup::~CardGroup()
{
    Exit();
}

// Stores the owner directly, so null is accepted here, whereas SetCardsOwner ignores a null and
// keeps the owner it has.
void CardGroup::Create(Cards *cards, const char *name)
{
    this->cards = cards;
    memset(this->name, 0, sizeof(this->name));
    if (name)
        EngSafeStrcpy(this->name, name, sizeof(this->name));
    Init(cards, 0);
}

// Resets the counts and settings but does not free the slots, so both callers run FreeCards first.
// The name, the owner and the matrix are left as they were.
void CardGroup::ClearSettings(char keep_place_numbers)
{
    const EngInt16 keep_id = place_id, keep_2 = place_number_2, keep_3 = place_number_3;
    set_up = 0;
    max_cards = num_cards = 0;
    position = {0, 0, 0};
    stack_height = 0;
    alignment = CARDS_ALIGN_FREE;
    angle = 0;
    fan_spread = 0;
    fan_radius = 0;
    fan_counts_present_cards = 0;
    face_up_gap = face_down_gap = 0;
    slot_count = 0;
    draw_empty_space = 0;
    space_model = 0;
    place_id = place_number_2 = place_number_3 = 0;
    turn_direction = 0;
    default_face_up_gap = default_face_down_gap = 0;
    right_limit_active = 0;
    right_limit = 0;
    bottom_limit_active = 0;
    bottom_limit = 0;
    own_bottom_limit_on = 0;
    own_bottom_limit = 0;
    fan_length_limit = 0;
    own_right_limit_on = 0;
    own_right_limit = 0;
    row_length_limit = 0;
    catching_up = 0;
    if (keep_place_numbers)
    {
        place_id = keep_id;
        place_number_2 = keep_2;
        place_number_3 = keep_3;
    }
}

void CardGroup::Init(Cards *cards, char keep_place_numbers)
{
    FreeCards();
    ClearSettings(keep_place_numbers);
    // ClearSettings leaves both fan factors at 0, which would put every card of a spread fan on
    // the same spot. 1 gives the normal spread and radius.
    fan_spread = 1;
    fan_radius = 1;
    space_model = 255;
    SetCardsOwner(cards);
    UpdateMatrix();
}

void CardGroup::FreeCards()
{
    delete[] card;
    card = nullptr;
    max_cards = num_cards = 0;
}

void CardGroup::FreeInternals()
{
    FreeCards();
    ClearSettings(0);
    fan_spread = 1;
    fan_radius = 1;
    matrix.SetIdentity();
    space_rank = -1;
    space_model = 255;
    space_texture = nullptr;
}

// Goes one step further than FreeInternals by also wiping the name. The pile can be used again
// through Create or Setup.
void CardGroup::Exit()
{
    FreeInternals();
    memset(name, 0, sizeof(name));
}

// Replaces the whole array with freshly constructed cards, so earlier contents are not carried
// over and Card pointers taken before the call become invalid. num_cards stays as it was unless
// the allocation fails.
char CardGroup::SetMaxCards(short capacity)
{
    if (capacity <= 0)
    {
        DebugError(ENG_FUNC, "Invalid max cards num: %d", capacity);
        return false;
    }
    delete[] card;
    // The nothrow form returns null when memory runs out, which the check below turns into an
    // empty pile and a false result instead of an exception.
    card = new (std::nothrow) Card[capacity];
    if (!card)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        max_cards = num_cards = 0;
        return false;
    }
    max_cards = capacity;
    for (int i = 0; i < capacity; i++)
    {
        // Each slot points back to its pile and owner, spare slots included, so a card put there
        // later already has both.
        card[i].group = this;
        card[i].cards = cards;
    }
    // By now the new array and max_cards are in place. A larger num_cards is reported but not cut
    // down, which is why GetTopCard and IsValidCardIndex compare with max_cards too.
    if (num_cards > capacity)
    {
        DebugError(ENG_FUNC, "Invalid num cards %d (max:%d)", num_cards, capacity);
        return false;
    }
    return true;
}

// Sets the count without laying out the cards or renewing the stack height. A count above
// max_cards goes through SetMaxCards, so the pile then holds blank cards, not the former ones.
char CardGroup::SetNumCards(short count)
{
    if (count < 0)
    {
        DebugError(ENG_FUNC, "Bad num_cards %d.", count);
        return false;
    }
    if (count > max_cards)
    {
        DebugError(ENG_FUNC, "%d > max %d", count, max_cards);
        if (!SetMaxCards(count))
            return false;
    }
    num_cards = count;
    return true;
}

// A null owner leaves the current one in place, but the cached space_rank and space_texture are
// dropped in either case.
void CardGroup::SetCardsOwner(Cards *cards)
{
    space_rank = -1;
    space_texture = nullptr;
    if (cards)
        this->cards = cards;
    if (!card)
        return;
    for (int i = 0; i < max_cards; i++)
    {
        card[i].group = this;
        card[i].cards = this->cards;
    }
}

// Values other than 0 and 1 are reported and count as not set up.
char CardGroup::IsSetup() const
{
    if (set_up == 1)
        return true;
    if (set_up != 0)
        DebugError(ENG_FUNC, "Bad setup value %d.", set_up);
    return false;
}

// A pile with no capacity is simply unallocated and gives false quietly. A capacity without an
// array is a broken state, so that case is reported.
char CardGroup::AreCardsAllocated() const
{
    if (max_cards <= 0)
        return false;
    if (!card)
    {
        DebugError(ENG_FUNC, "Cards are not allocated.");
        return false;
    }
    return true;
}

// Sets up the pile in a fixed order: owner and counts, slots, card values, set_up, layout, then
// home places. A negative count, place_id or place_number_2 means keep the present value. An early
// return leaves the fields written so far changed.
char CardGroup::Setup(Cards *cards, const char *name, short capacity, short count, char face_up,
                      char set_position, float x, float y, float z, char set_alignment,
                      _CardsGroupAlignType type, short slot_count, float face_up_gap_fraction,
                      float face_up_gap, float face_down_gap_fraction, float face_down_gap,
                      char fill_with_deck, short place_id, short place_number_2)
{
    this->cards = cards;
    if (name)
        EngSafeStrcpy(this->name, name, sizeof(this->name));
    else if (this->name[0])
    {
        DebugError(ENG_FUNC, "Warning removing old name: %s", this->name);
        memset(this->name, 0, sizeof(this->name));
    }
    if (capacity <= 0)
    {
        DebugError(ENG_FUNC, "Invalid max cards num [%d]", capacity);
        return false;
    }
    // The deck fill below deals whole decks, so only one or two decks' worth of cards is accepted.
    if (fill_with_deck && count != 52 && count != 104)
    {
        DebugError(ENG_FUNC, "Invalid num cards to fill for deck");
        return false;
    }
    // Stored before SetMaxCards so that its check can refuse a count above the capacity.
    if (count >= 0)
        num_cards = count;
    if (set_alignment)
        alignment = type;
    if (!SetMaxCards(capacity))
        return false;
    if (set_position)
        position = {x, y, z};

    if (fill_with_deck)
    {
        int made = 0;
        // Each round makes one suit of 13 cards. A count of 104 gives 104 / 52 * 4 = 8 rounds, d %
        // 4 runs through the four suits twice, and cards from index 52 on are marked as the second
        // deck.
        for (int d = 0; d < count / 52 * 4; d++)
        {
            for (int r = 1; r <= 13 && made < capacity; r++)
            {
                // With aces high the ace is stored as rank 14, not 1, so later rank comparisons
                // have to use the same value.
                const int rank = (r == 1 && cards && cards->AreAcesHigh()) ? 14 : r;
                card[made].Setup(cards, face_up, d % 4, rank, made >= 52, x, y, z);
                made++;
            }
        }
        if (made != count)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return false;
        }
    }
    else
    {
        // Without a deck, every slot up to the capacity gets suit and rank -1, the mark of a card
        // with no value yet.
        for (int i = 0; i < capacity; i++)
            card[i].Setup(cards, face_up, -1, -1, 0, x, y, z);
    }

    if (place_id >= 0)
        this->place_id = place_id;
    if (place_number_2 >= 0)
        this->place_number_2 = place_number_2;
    // Only the fractions are kept as defaults. ComputeGaps returns to them when a later layout is
    // given no gaps.
    default_face_up_gap = face_up_gap_fraction;
    default_face_down_gap = face_down_gap_fraction;
    // Must come before the layout, because UpdateAlignment refuses a pile that is not set up.
    set_up = 1;

    if (set_alignment && !UpdateAlignment(slot_count, face_up_gap_fraction, face_up_gap,
                                          face_down_gap_fraction, face_down_gap, 1))
        return false;
    if (set_position)
    {
        // Taken after the layout, so the home places are the laid out ones when an alignment was
        // set.
        for (int i = 0; i < capacity; i++)
        {
            card[i].home_position = card[i].position;
            card[i].home_rotation = card[i].rotation;
        }
    }
    for (int i = 0; i < num_cards && i < capacity; i++)
        card[i].group = this;
    UpdateAll(1);
    UpdateMatrix();
    // Called last, when the cards are laid out and the matrices built, so the callback receives a
    // finished pile.
    if (cards)
        cards->CallGroupSetupCB(this);
    return true;
}

// --- Cards in the pile ---

Card *CardGroup::GetCard(short n, char no_warning)
{
    if (!card)
    {
        DebugError(ENG_FUNC, "Cards are not allocated.");
        return nullptr;
    }
    // The limit is max_cards, not num_cards: spare slots past the last card may be fetched too.
    // They only cause a note, which no_warning turns off.
    if (n < 0 || n >= max_cards)
    {
        DebugError(ENG_FUNC, "No card %d (max cards: %d)", n, max_cards);
        return nullptr;
    }
    if (n >= num_cards && !no_warning)
        DebugNoteOfType((_DebugNoteType)2, "CardGroup::GetCard > No card %d (num cards: %d)", n, num_cards);
    return &card[n];
}

Card *CardGroup::GetTopCard()
{
    if (!card || num_cards <= 0 || num_cards > max_cards)
        return nullptr;
    return &card[num_cards - 1];
}

// Adds the card's offset to the pile's position without applying the pile's angle. An empty pile
// gives its own position.
float CardGroup::GetTopCardX()
{
    Card *top = GetTopCard();
    return top ? top->position.x + position.x : position.x;
}

float CardGroup::GetTopCardY()
{
    Card *top = GetTopCard();
    return top ? top->position.y + position.y : position.y;
}

char CardGroup::IsValidCardIndex(short n) const
{
    return n >= 0 && n < num_cards && n < max_cards && card;
}

short CardGroup::GetMaxCards() const
{
    if (max_cards <= 0)
        return 0;
    if (!card)
    {
        DebugError(ENG_FUNC, "Not allocated.");
        return 0;
    }
    return max_cards;
}

// Searches upwards from index 0, so with two decks the lower of two equal cards is found. Returns
// -1 if there is none. Ranks are compared as stored: in a deck filled with aces high, rank 1
// matches nothing.
int CardGroup::GetCardNumberForFirstOccurenceOfSuitAndRank(_CardsSuit suit, _CardsRank rank)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return -1;
    }
    for (int i = 0; i < num_cards && card; i++)
        if (card[i].suit == suit && card[i].rank == rank)
            return i;
    DebugErrorCode(ENG_FUNC, 'DNEX');
    return -1;
}

// Puts a copy of source into the first spare slot and does not remove it from where it came from.
// A full pile refuses the card instead of growing.
char CardGroup::AddCard(const Card *source, char keep_own_place, char keep_random_factors, char realign)
{
    if (!IsSetup() || !source || !AreCardsAllocated())
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return false;
    }
    if (num_cards >= max_cards)
    {
        DebugError(ENG_FUNC, "Too many cards in group");
        return false;
    }
    Card *slot = &card[num_cards];
    // The layouts also place spare slots, so this one already holds the spot for the next card. It
    // is saved before being overwritten and handed to the new card unless keep_own_place is set.
    const Card former = *slot;
    const Card copy = *source; // the source may be a card of this pile
    *slot = copy;
    if (!keep_own_place)
        CardsSetCardPosToAnotherCardPos(slot, &former);
    slot->group = this;
    if (keep_random_factors)
    {
        slot->home_rotation = copy.home_rotation;
        slot->rotation = copy.rotation;
        slot->horz_gap_factor = copy.horz_gap_factor;
        slot->vert_gap_factor = copy.vert_gap_factor;
        slot->extra_horz_space = copy.extra_horz_space;
        slot->spare_spacing = copy.spare_spacing;
    }
    else
        slot->RollRandomFactors();
    slot->UpdateMatrix();
    num_cards++;
    // Only the top card of a square stack lies askew.
    if (alignment == CARDS_ALIGN_STACK && num_cards >= 2)
    {
        // The card just covered was the top one until now, so its random angle is cleared and its
        // matrix rebuilt.
        card[num_cards - 2].random_angle = 0;
        card[num_cards - 2].UpdateMatrix();
    }
    UpdateAll(realign);
    return true;
}

char CardGroup::AddNewCard(char face_up, int suit, int rank, char second_deck, char realign)
{
    Card fresh(cards, face_up, suit, rank, second_deck);
    return AddCard(&fresh, 0, 0, realign);
}

char CardGroup::RemoveCard(short n, char realign)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (num_cards <= 0)
    {
        DebugError(ENG_FUNC, "No cards in group");
        return false;
    }
    if (n < 0 || n >= num_cards)
    {
        DebugError(ENG_FUNC, "Card num invalid %d [%d]", n, num_cards);
        return false;
    }
    // The top card needs no shifting. This path realigns whatever the value of realign.
    if (n == num_cards - 1)
        return RemoveCardFromEnd();
    // Closes the hole by copying each higher card down one slot. Removing 1 from a pile of 4
    // copies 2 to 1 and 3 to 2, and slot 3 becomes spare. Going upwards matters, as each card must
    // be read before it is overwritten.
    for (int i = n; i < num_cards - 1; i++)
        CardsCopyCard(&card[i], &card[i + 1], 1, 0);
    num_cards--;
    UpdateAll(realign);
    return true;
}

char CardGroup::RemoveCardFromEnd()
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (num_cards <= 0)
    {
        DebugError(ENG_FUNC, "No cards in group");
        return false;
    }
    // Dropping the count is enough: the slot keeps its data as a spare and is overwritten by the
    // next AddCard.
    num_cards--;
    UpdateAll(1);
    return true;
}

char CardGroup::RemoveAllCards()
{
    while (num_cards > 0)
        if (!RemoveCardFromEnd())
            return false;
    return true;
}

void CardGroup::ClearCardHighlights()
{
    for (int i = 0; i < num_cards && card; i++)
        card[i].highlighted = 0;
}

// Turns the spare slots too, then lays out again, because columns and rows use different gaps for
// face up and face down cards.
void CardGroup::SetAllCardsFace(char face_up)
{
    for (int i = 0; i < max_cards && card; i++)
    {
        card[i].face_up = face_up;
        card[i].UpdateMatrix();
    }
    UpdateAll(1);
}

// --- Placement ---

void CardGroup::UpdateMatrix()
{
    matrix.SetTranslation(position.x, position.y, position.z);
    if (angle != 0)
    {
        EngMatrix rot;
        matrix.PreMultiply(rot.SetRotationZ(angle));
    }
}

// Takes degrees, while SetPositionAndAngle takes radians. The angle field itself is in radians.
void CardGroup::SetAngle(float degrees)
{
    angle = degrees * CARDS_DEG_TO_RAD;
    UpdateMatrix();
}

void CardGroup::SetPositionAndAngle(const _Vector3d *position, float radians)
{
    this->position = position ? *position : _Vector3d{0, 0, 0};
    angle = radians;
    UpdateMatrix();
}

// The cards move along with the pile, since their positions are relative to it.
// SetPositionKeepCards is the variant that lets them trail behind.
void CardGroup::MoveTo(float x, float y, float z)
{
    position = {x, y, z};
    UpdateMatrix();
}

void CardGroup::SetPositionKeepCards(float x, float y, float z)
{
    // Notes where each card is now, pile position included, so the second loop can express the
    // same spot relative to the new position. With the pile at x 100 and a card at 5, saved is
    // 105; after a move to 110 the card is at -5 and has not visibly moved.
    for (int i = 0; i < num_cards && card; i++)
    {
        card[i].saved_position.x = card[i].position.x + position.x;
        card[i].saved_position.y = card[i].position.y + position.y;
        card[i].saved_position.z = card[i].position.z + position.z;
    }
    const float dx = x - position.x;
    if (alignment == CARDS_ALIGN_DOWN && dx != 0)
    {
        // A move to the left swings the angle up and one to the right swings it down. If the pile
        // still leans from a move the other way, the lean is dropped so the new swing starts from
        // 0.
        if ((dx < 0 && angle < 0) || (dx > 0 && angle > 0))
            angle = 0;
        const float sign = dx > 0 ? 1.0f : -1.0f;
        // The square root keeps fast moves from swinging the column in proportion: four times the
        // distance gives twice the swing. The clamps below hold it within 1 radian either way.
        angle -= sign * sqrtf(fabsf(dx)) * ENG_MATH_HALF_PI * 0.5f * eng_main_frame_period;
        if (angle > 1)
            angle = 1;
        if (angle < -1)
            angle = -1;
    }
    position = {x, y, z};
    for (int i = 0; i < num_cards && card; i++)
    {
        card[i].position.x = card[i].saved_position.x - x;
        card[i].position.y = card[i].saved_position.y - y;
        card[i].position.z = card[i].saved_position.z - z;
        card[i].UpdateMatrix();
    }
    UpdateMatrix();
    // Makes TickCatchUp start easing the cards towards their layout places.
    catching_up = 1;
}

// Moves the cards one frame nearer to their layout and returns whether more calls are needed.
char CardGroup::TickCatchUp()
{
    if (set_up != 1 || !catching_up || num_cards < 1 || !card)
        return false;
    if (alignment == CARDS_ALIGN_FREE || alignment == CARDS_ALIGN_STACK)
    {
        // These two kinds are not eased: a stack snaps to its layout at once, and free cards have
        // no layout and stay where they are.
        RefreshAlignment(0, 0, 0, 0, 0, 0, 1);
        catching_up = 0;
        return false;
    }
    const float dt = eng_main_frame_period;
    for (int i = 0; i < num_cards; i++)
    {
        // UpdateAlignment writes the target places straight into position and rotation, so the
        // present ones have to be saved first. Below, each card is set between saved and target.
        card[i].saved_position = card[i].position;
        card[i].saved_rotation = card[i].rotation;
    }
    UpdateAlignment(0, 0, 0, 0, 0, 1);
    char moving = false;
    if (alignment == CARDS_ALIGN_SPREAD_FAN)
    {
        for (int i = 0; i < num_cards; i++)
        {
            Card *c = &card[i];
            const float dx = c->position.x - c->saved_position.x;
            const float dy = c->position.y - c->saved_position.y;
            const float rx = c->rotation.x - c->saved_rotation.x;
            const float ry = c->rotation.y - c->saved_rotation.y;
            const float rz = c->rotation.z - c->saved_rotation.z;
            if (fabsf(dx) < 0.01f && fabsf(dy) < 0.01f && fabsf(rx) < 0.001f && fabsf(ry) < 0.001f &&
                fabsf(rz) < 0.001f)
            {
                // Close enough counts as arrived. The card keeps its present place and does not
                // set moving.
                c->position.x = c->saved_position.x;
                c->position.y = c->saved_position.y;
                c->rotation = c->saved_rotation;
            }
            else
            {
                // The share of the remaining way covered per frame, scaled by frame time: 0.45 at
                // 1/60 s and 0.9 at 1/30 s.
                const float k = 0.9f * dt * 30;
                c->position.x = c->saved_position.x + dx * k;
                c->position.y = c->saved_position.y + dy * k;
                c->rotation.x = c->saved_rotation.x + rx * k;
                c->rotation.y = c->saved_rotation.y + ry * k;
                c->rotation.z = c->saved_rotation.z + rz * k;
                moving = true;
            }
            c->UpdateMatrix();
        }
    }
    else
    {
        const float capacity = (float)max_cards, count = (float)num_cards;
        for (int j = 0; j < num_cards; j++)
        {
            Card *c = &card[j];
            float ref_x = c->saved_position.x, ref_y = c->saved_position.y;
            if (j > 0)
            {
                // The reference is where this card would be had it kept its old spacing to the
                // card before, which this loop has already moved. Only the rest of the way counts
                // as its own distance, so the motion runs down the row like a chain. The loop must
                // therefore go upwards.
                ref_x = c->saved_position.x - card[j - 1].saved_position.x + card[j - 1].position.x;
                ref_y = c->saved_position.y - card[j - 1].saved_position.y + card[j - 1].position.y;
            }
            const float dx = c->position.x - ref_x, dy = c->position.y - ref_y;
            if (fabsf(dx) < 0.01f && fabsf(dy) < 0.01f)
            {
                c->position.x = c->saved_position.x;
                c->position.y = c->saved_position.y;
            }
            else
            {
                // Later cards follow more slowly, and a sparsely filled pile moves faster. With
                // capacity 10 and 5 cards, card 0 gets 2 * 0.95 * 0.7 = 1.33, and at 1/60 s covers
                // 1.33 * 0.5 = 0.665 of its distance.
                float k = (capacity / count) * ((capacity - j) / capacity * 0.8f + 0.15f);
                if (j == 0)
                    k *= 0.7f;
                if (j == num_cards - 1)
                    k *= 1.1f;
                c->position.x = c->saved_position.x + k * dx * dt * 30;
                c->position.y = c->saved_position.y + k * dy * dt * 30;
                moving = true;
            }
            c->UpdateMatrix();
        }
    }
    if (alignment == CARDS_ALIGN_DOWN && angle != 0)
    {
        // The swing loses 6 * dt of itself per frame: at 1/60 s an angle of 0.5 becomes 0.45. A
        // frame longer than 1/6 s would push it past 0, which the sign test below catches.
        const float next = angle - angle * 6 * dt;
        // A geometric decay never reaches 0 by itself (it stalls in the smallest floats), so a
        // swing too small to see ends here.
        angle = (next > 0) != (angle > 0) || fabsf(next) < 0.0001f ? 0 : next;
        if (angle != 0)
            moving = true;
        UpdateMatrix();
    }
    // Ends once no card and no swing moved in this call. Later calls then return at the top until
    // SetPositionKeepCards starts another catch up.
    if (!moving)
        catching_up = 0;
    return catching_up;
}

// --- Layouts ---

char CardGroup::ComputeGaps(float face_up_gap_fraction, float face_up_gap, float face_down_gap_fraction,
                            float face_down_gap)
{
    // Each face takes either a fraction of the card size or an absolute gap, and giving both is an
    // error. A realign passes zeros, so the gaps return to the defaults if both defaults are above
    // 0 and otherwise stay as they were.
    const float fractions[2] = {face_up_gap_fraction, face_down_gap_fraction};
    const float absolutes[2] = {face_up_gap, face_down_gap};
    float *gaps[2] = {&this->face_up_gap, &this->face_down_gap};
    for (int i = 0; i < 2; i++)
    {
        const float g = fractions[i], a = absolutes[i];
        if (g > 0 && a > 0)
        {
            DebugError(ENG_FUNC, "Specify only one gap parameter");
            return false;
        }
        if (g > 0)
        {
            // A column measures its fraction in card heights, sideways layouts in card widths. For
            // other alignments the fraction leaves the gap unchanged.
            if (alignment == CARDS_ALIGN_DOWN)
                *gaps[i] = g * cards->GetCardHeight();
            else if ((alignment >= 3 && alignment <= 5) || alignment == CARDS_ALIGN_SPREAD_FAN)
                *gaps[i] = g * cards->GetCardWidth();
        }
        else if (a > 0)
            *gaps[i] = a;
        else if (default_face_up_gap > 0 && default_face_down_gap > 0)
            // Neither given: start again from the defaults (for both faces).
            return ComputeGaps(default_face_up_gap, 0, default_face_down_gap, 0);
    }
    return true;
}

// Gives every slot up to max_cards its place relative to the pile, so AddCard finds a spot waiting
// in the first spare slot. Returns false if the pile is not ready or the alignment has no layout.
char CardGroup::UpdateAlignment(short slot_count, float face_up_gap_fraction, float face_up_gap,
                                float face_down_gap_fraction, float face_down_gap, char flag)
{
    if (!cards)
    {
        DebugError(ENG_FUNC, "No cards class");
        return false;
    }
    if (!IsSetup() || !AreCardsAllocated())
        return false;
    if (!ComputeGaps(face_up_gap_fraction, face_up_gap, face_down_gap_fraction, face_down_gap))
        return false;
    // 0 means keep the number of slots stored earlier, which is what realigning relies on.
    if (slot_count > 0)
        this->slot_count = slot_count;

    const float W = cards->GetCardWidth(), H = cards->GetCardHeight(), T = cards->GetCardThickness();
    const int capacity = max_cards;
    switch (alignment)
    {
        case CARDS_ALIGN_STACK:
            for (int j = 0; j < capacity; j++)
            {
                // Each card lies one thickness above the one below, so card 3 is at z = 3 * T.
                card[j].position = {0, 0, T * j};
                card[j].rotation = {0, 0, 0};
            }
            break;
        case CARDS_ALIGN_DOWN:
        {
            float y = 0;
            for (int j = 0; j < capacity; j++)
            {
                card[j].position = {0, y, 0};
                // The gap belongs to the card above it: card j's face and factor decide how far
                // down card j + 1 starts. A factor of 0 means no factor, not a gap of zero.
                float gap = card[j].face_up ? this->face_up_gap : this->face_down_gap;
                if (card[j].vert_gap_factor != 0)
                    gap *= card[j].vert_gap_factor;
                y -= gap;
            }
            SqueezeDown();
            break;
        }
        case CARDS_ALIGN_RIGHT:
        case CARDS_ALIGN_LEFT:
        {
            const float dir = alignment == CARDS_ALIGN_RIGHT ? 1.0f : -1.0f;
            float x = 0;
            for (int j = 0; j < capacity; j++)
            {
                card[j].position = {x, 0, 0};
                float gap = card[j].face_up ? this->face_up_gap : this->face_down_gap;
                if (card[j].horz_gap_factor != 0)
                    gap *= card[j].horz_gap_factor;
                x += dir * gap + card[j].extra_horz_space;
            }
            SqueezeRow(alignment == CARDS_ALIGN_RIGHT);
            break;
        }
        case CARDS_ALIGN_CENTRED_ROW:
        {
            if (this->slot_count < 0)
            {
                DebugError(ENG_FUNC, "Invalid num cards for spacing");
                return false;
            }
            // The row is centred for slot_count places, not for the cards present, so cards keep
            // their places as the row fills up.
            const int n = this->slot_count;
            float total = W;
            if (n > 1)
                total += (n - 1) * this->face_up_gap;
            for (int j = 0; j < num_cards; j++)
                total += card[j].extra_horz_space;
            // The centre of the first card. With W 80, a gap of 100 and 3 slots, total is 280 and
            // s is 40 - 140 = -100, so the cards lie at -100, 0 and 100.
            float s = W / 2 - total / 2;
            for (int j = 0; j < capacity; j++)
            {
                // Added to s itself, so the extra space shifts this card and all later ones.
                if (card[j].extra_horz_space != 0)
                    s += card[j].extra_horz_space;
                const float x = j == 0 ? s : s + this->face_up_gap * j;
                card[j].position = {x, 0, 0};
            }
            break;
        }
        case CARDS_ALIGN_ARC_UP:
        case CARDS_ALIGN_ARC_DOWN:
        {
            int n = this->slot_count > 0 ? this->slot_count : capacity;
            if (n <= 0)
            {
                DebugError(ENG_FUNC, "Invalid num cards for spacing");
                return false;
            }
            for (int j = 0; j < capacity; j++)
            {
                // A single card lies flat in the middle. The formula below would divide by n - 1 =
                // 0.
                if (n == 1)
                {
                    card[j].position = {0, 0, 0};
                    card[j].rotation = {0, 0, 0};
                    continue;
                }
                // Runs evenly from +6 * n degrees at the first card to -6 * n at the last: for n =
                // 5 that is 30, 15, 0, -15 and -30.
                float a = -((j + 0.5f - n / 2.0f) / ((n - 1) / 2.0f)) * n * 6 * CARDS_DEG_TO_RAD;
                if (alignment == CARDS_ALIGN_ARC_DOWN)
                    a = -a;
                card[j].rotation = {0, 0, a};
                float x = W * 0.4f * n * sinf(a);
                float y = H * 0.3f * n * (cosf(a) - 1);
                // Either way the first card ends up on the left. For n = 5 its x is -W, and its y
                // is about 0.2 * H below the middle card when arching up, or the same amount above
                // it when arching down.
                if (alignment == CARDS_ALIGN_ARC_UP)
                    x = -x;
                else
                    y = -y;
                card[j].position = {x, y, 0};
            }
            break;
        }
        case CARDS_ALIGN_SPREAD_FAN:
        {
            if (this->slot_count < 0)
            {
                DebugError(ENG_FUNC, "Invalid num cards for aligning");
                return false;
            }
            int n = capacity;
            if (this->slot_count > 0)
                n = this->slot_count;
            // When fan_counts_present_cards is set, the fan centres on the cards actually held and
            // overrides slot_count, so it closes up as cards leave.
            if (fan_counts_present_cards && num_cards > 0)
                n = num_cards;
            // The cards share 150 degrees, but the step is at most 5 degrees, both scaled by
            // fan_spread. With a spread of 1, 50 cards get 3 degrees each, while 30 or fewer get
            // 5.
            float step = fan_spread * 150 / n;
            if (step > fan_spread * 5)
                step = fan_spread * 5;
            const float r = H * fan_radius;
            for (int j = 0; j < capacity; j++)
            {
                // Measured from the middle of the fan: 5 cards at 5 degrees get -10, -5, 0, 5 and
                // 10. The places lie on an ellipse that is wider than it is high, with the middle
                // card at the pile's origin.
                const float a = (j - (n - 1) / 2.0f) * step * CARDS_DEG_TO_RAD;
                float x = 2 * r * sinf(a);
                float y = 1.5f * r * cosf(a) - 1.5f * r;
                if (card[j].random_x_offset != 0)
                    x += card[j].random_x_offset * W * 0.4f;
                if (card[j].random_y_offset != 0)
                    y += card[j].random_y_offset * H * 0.2f;
                // Only x and y are set, so z keeps its former value, unlike in the other layouts.
                card[j].position.x = x;
                card[j].position.y = y;
                card[j].rotation = {0, 0, -a};
                card[j].two_sided = 0;
            }
            break;
        }
        default:
            return false; // free and the vertical kinds 8 and 9 have no layout
    }
    // Done after the squeezes, which change positions without touching the card matrices.
    for (int j = 0; j < capacity; j++)
        card[j].UpdateMatrix();
    return true;
}

// Shortens a column that reaches below its limit. The pile's own fan length comes first, then its
// own bottom limit, then the one shared through cards.
void CardGroup::SqueezeDown()
{
    const float H = cards->GetCardHeight();
    float limit;
    if (fan_length_limit != 0)
        limit = position.y - fan_length_limit + H;
    else if (own_bottom_limit_on)
        limit = own_bottom_limit + H;
    else if (cards->IsBottomLimitOn())
        limit = cards->GetBottomLimit() + H;
    else
    {
        bottom_limit_active = 0;
        return;
    }
    // Recorded even for a pile too small to squeeze, because the hit test reads both fields.
    bottom_limit_active = 1;
    bottom_limit = limit;
    if (num_cards < 2)
        return;
    const float d = card[num_cards - 1].position.y;
    if (d < 0 && limit > position.y + d)
    {
        // Scales the column so the last card lands on the limit. With the pile at y 0, H 100 and a
        // fan length of 300, the limit is -200; a last card at -250 gives 0.8 and moves to -200.
        float f = (limit - position.y) / d;
        // Keeps a tenth of the spacing. If the limit lies above the pile, the quotient is negative
        // and would turn the column upside down without this.
        if (f < 0.1f)
            f = 0.1f;
        for (int j = 0; j < max_cards; j++)
            card[j].position.y *= f;
    }
}

// The sideways counterpart of SqueezeDown, with the same order of precedence and the same floor of
// 0.1 for the factor.
void CardGroup::SqueezeRow(char to_right)
{
    const float W = cards->GetCardWidth();
    float limit;
    if (row_length_limit != 0)
        limit = to_right ? position.x + row_length_limit - W : position.x - row_length_limit - W;
    else if (own_right_limit_on)
        limit = own_right_limit - W;
    else if (cards->IsRightLimitOn())
        limit = to_right ? cards->GetRightLimit() - W : -cards->GetRightLimit() - W;
    else
    {
        right_limit_active = 0;
        return;
    }
    right_limit_active = 1;
    right_limit = limit;
    if (num_cards < 2)
        return;
    const float d = card[num_cards - 1].position.x;
    const char over = to_right ? (d > 0 && limit < position.x + d) : (d < 0 && limit > position.x + d);
    if (over)
    {
        // Going right from x 0 with a row length of 500 and W 80, the limit is 420. A last card at
        // 600 gives 0.7 and ends at 420.
        float f = (limit - position.x) / d;
        if (f < 0.1f)
            f = 0.1f;
        for (int j = 0; j < max_cards; j++)
            card[j].position.x *= f;
    }
}

// Returns the result of the first layout, the one that received the caller's values; that of the
// second is not passed on.
char CardGroup::SetAlignmentType(_CardsGroupAlignType type, short slot_count, float face_up_gap_fraction,
                                 float face_up_gap, float face_down_gap_fraction, float face_down_gap)
{
    alignment = type;
    const char ok = UpdateAlignment(slot_count, face_up_gap_fraction, face_up_gap, face_down_gap_fraction,
                                    face_down_gap, 1);
    RealignCards();
    return ok;
}

char CardGroup::RefreshAlignment(short slot_count, char use_gaps, float face_up_gap_fraction,
                                 float face_up_gap, float face_down_gap_fraction, float face_down_gap,
                                 char flag)
{
    if (!IsSetup())
        return false;
    // An empty pile counts as success without a layout, so its slots keep the places of the last
    // one.
    if (num_cards <= 0)
        return true;
    if (use_gaps)
        return UpdateAlignment(slot_count, face_up_gap_fraction, face_up_gap, face_down_gap_fraction,
                               face_down_gap, flag);
    // Without use_gaps the gap arguments are ignored and ComputeGaps decides from the defaults.
    return UpdateAlignment(slot_count, 0, 0, 0, 0, flag);
}

char CardGroup::RealignCards()
{
    return RefreshAlignment(0, 0, 0, 0, 0, 0, 1);
}

char CardGroup::UpdateStackHeight()
{
    if (!cards)
    {
        DebugError(ENG_FUNC, "No cards class");
        return false;
    }
    stack_height = cards->GetCardThickness() * num_cards;
    return true;
}

// Without realign, the height and the pile matrix are still renewed, but the cards keep their
// places.
void CardGroup::UpdateAll(char realign)
{
    UpdateStackHeight();
    if (realign)
        RefreshAlignment(0, 0, 0, 0, 0, 0, 1);
    UpdateMatrix();
}

// Only stores the values. A fan on display changes at its next layout.
void CardGroup::SetSpreadFanParameters(float spread, float radius, char count_present_cards)
{
    fan_spread = spread;
    fan_radius = radius;
    fan_counts_present_cards = count_present_cards;
}

// Switching the limit off leaves the old value stored. No layout runs here, and a fan length limit
// still takes precedence over this one.
void CardGroup::SetBottomLimit(char on, float y)
{
    own_bottom_limit_on = on;
    if (on)
        own_bottom_limit = y;
}

void CardGroup::SetBottomLimitAndRealign(float y)
{
    SetBottomLimit(1, y);
    RefreshAlignment(0, 0, 0, 0, 0, 0, 1);
}

// --- Hit test ---

char CardGroup::IsScreenPointInsideGroupArea(float px, float py, float other_x, float other_y, float *out_x,
                                             float *out_y)
{
    if (!cards)
    {
        DebugError(ENG_FUNC, "No cards class");
        return false;
    }
    if (set_up != 1 || max_cards <= 0 || !card)
        return false;
    // The test works from the pile's position and the card's half sizes and does not take the
    // pile's angle into account.
    const float x = position.x, y = position.y;
    const float w = cards->GetHalfCardWidth(), h = cards->GetHalfCardHeight();
    char inside = false;
    float rx = x, ry = y;
    switch (alignment)
    {
        case CARDS_ALIGN_STACK:
            // The left and top edges belong to the area, the right and bottom ones do not. With x
            // 100 and w 40, px from 60 up to but not including 140 is inside.
            inside = px >= x - w && px < x + w && py > y - h && py <= y + h;
            break;
        case CARDS_ALIGN_DOWN:
            // The area reaches down however few cards are present, and ends only where a bottom
            // limit is active. The resulting y is the caller's other_y, not the pile's.
            inside =
                px >= x - w && px < x + w && py <= y + h && (!bottom_limit_active || py > bottom_limit + h);
            ry = other_y;
            break;
        case CARDS_ALIGN_RIGHT:
            inside =
                py >= y - h && py < y + h && px >= x - w && (!right_limit_active || px < right_limit - w);
            rx = other_x;
            break;
        case CARDS_ALIGN_CENTRED_ROW:
            // Spans from the left edge of the first card to the right edge of the last. The count
            // is tested first because an empty pile has no last card to index.
            inside = py >= y - h && py < y + h && num_cards > 0 && px >= card[0].position.x + x - w &&
                     px <= card[num_cards - 1].position.x + x + w;
            rx = other_x;
            break;
        case CARDS_ALIGN_LEFT:
        case CARDS_ALIGN_ARC_UP:
        case CARDS_ALIGN_ARC_DOWN:
        case CARDS_ALIGN_VERT_8:
        case CARDS_ALIGN_VERT_9:
            DebugError(ENG_FUNC, "Group alignment %d not implemented yet", alignment);
            return false;
        default:
            return false;
    }
    // The outputs are written only on a hit, and either pointer may be null.
    if (inside)
    {
        if (out_x)
            *out_x = rx;
        if (out_y)
            *out_y = ry;
    }
    return inside;
}
