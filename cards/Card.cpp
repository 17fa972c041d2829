// Card: numbering, set-up, placement, the world matrix, random messiness and geometry tests.

#include "cards/Card.h"

#include "cards/CardGroup.h"
#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMiscValues.h"

#include <math.h>
#include <string.h>

// --- Numbering ---

EngInt16 CardsGetNumberFromSuitAndRank(int suit, int rank)
{
    // Both values are checked before the sum, so a result lies within 1 to 55 and never lands on
    // 0, 14, 28 or 42. Suit 2 with rank 5 gives 2 * 14 + 5 = 33.
    if (suit < 0 || suit > 3 || rank < 1 || rank > 14)
    {
        DebugError(ENG_FUNC, "Invalid suit/rank [%d/%d]", suit, rank);
        return -1;
    }
    // The high ace shares the picture of the low one. Left at 14, the high ace of hearts would
    // give 0 * 14 + 14 = 14, a number that belongs to no card.
    if (rank == 14)
        rank = 1;
    return (EngInt16)(suit * 14 + rank);
}

char CardsGetSuitAndRankFromNumber(int number, _CardsSuit *suit, _CardsRank *rank)
{
    if (number < 0 || number > 55)
    {
        DebugError(ENG_FUNC, "Invalid render num %d]", number);
        return false;
    }
    // On this and the reported failure the outputs stay as they were. On success 33 gives suit 33
    // / 14 = 2 and rank 33 % 14 = 5; an ace comes back as rank 1, never as 14.
    if (number % 14 == 0)
        return false;
    if (suit)
        *suit = (_CardsSuit)(number / 14);
    if (rank)
        *rank = (_CardsRank)(number % 14);
    return true;
}

// --- Construction and set-up ---

Card::Card(Cards *owner)
{
    matrix.SetIdentity();
    cards = owner;
    Init();
}

// The first constructor runs Init before Setup, which gives values to the fields Setup leaves
// alone, such as group, two_sided and the saved places. As group is still null then, the roll in
// Setup can give no random angle.
Card::Card(Cards *owner, char face_up, int suit, int rank, char second_deck) : Card(owner)
{
    Setup(owner, face_up, suit, rank, second_deck, 0, 0, 0);
}

// The owner in cards is kept. The matrix comes last because it is worked out from the fields set
// before it.
void Card::Init()
{
    const _Vector3d zero = {0, 0, 0};
    absolute_position = zero;
    group = nullptr;
    suit = CARDS_SUIT_NONE;
    rank = CARDS_RANK_NONE;
    second_deck = face_up = two_sided = 0;
    home_position = position = saved_position = zero;
    home_rotation = rotation = saved_rotation = zero;
    scaled = 0;
    scale = {1, 1, 1};
    horz_gap_factor = vert_gap_factor = 0;
    random_x_offset = random_y_offset = random_angle = 0;
    extra_horz_space = spare_spacing = 0;
    render_num = -1;
    hidden = highlighted = flight_mark = 0;
    user_data_1 = user_data_2 = 0;
    UpdateMatrix();
}

// The pile, scale, saved places, hidden and highlighted keep their values, so a used slot needs
// Init first to start afresh. The roll comes before UpdateMatrix because random_angle goes into
// the matrix.
char Card::Setup(Cards *owner, char face_up, int suit, int rank, char second_deck, float x, float y, float z)
{
    cards = owner;
    this->face_up = face_up;
    this->suit = (_CardsSuit)suit;
    this->rank = (_CardsRank)rank;
    this->second_deck = second_deck;
    UpdateRenderNumber();
    flight_mark = 0;
    home_position = position = {x, y, z};
    home_rotation = rotation = {0, 0, 0};
    horz_gap_factor = vert_gap_factor = 0;
    random_x_offset = random_y_offset = random_angle = 0;
    extra_horz_space = spare_spacing = 0;
    RollRandomFactors();
    UpdateMatrix();
    return true;
}

// --- Identity ---

char Card::SetSuitAndRank(int suit, int rank)
{
    // Values below these limits mean "keep what is there", so this method cannot empty a card;
    // Init does that.
    if (suit >= 0)
        this->suit = (_CardsSuit)suit;
    if (rank >= 1)
        this->rank = (_CardsRank)rank;
    UpdateRenderNumber();
    return true;
}

void Card::UpdateRenderNumber()
{
    // An empty card has rank -1 and gets its -1 here, without the error report
    // CardsGetNumberFromSuitAndRank would make.
    render_num = rank > 0 ? CardsGetNumberFromSuitAndRank(suit, rank) : -1;
}

int Card::GetRankValue() const
{
    if (rank == 14)
        return 1;
    if (rank >= 1 && rank <= 13)
        return rank;
    return 0;
}

char Card::SetFromCardTiny(const _CardTiny *tiny)
{
    if (!tiny)
    {
        DebugError(ENG_FUNC, "No card.");
        return false;
    }
    // A _CardTiny taken from an empty card holds -1 for both, which SetSuitAndRank passes over:
    // this card then keeps its suit and rank and takes just the second-deck flag.
    SetSuitAndRank((EngInt8)tiny->suit, (EngInt8)tiny->rank);
    second_deck = tiny->second_deck;
    return true;
}

char CardsSetCardTinyFromCard(_CardTiny *tiny, const Card *card)
{
    if (!tiny || !card)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return false;
    }
    tiny->suit = (EngInt8)(card->suit & 0xff);
    tiny->rank = (EngInt8)(card->rank & 0xff);
    tiny->second_deck = (EngUInt8)card->second_deck;
    return true;
}

char CardsIsSameCard(const Card *a, const Card *b)
{
    if (!a || !b)
        return false;
    // A high ace (14) and a low ace (1) of one suit count as different here, while two empty cards
    // count as the same.
    return a->suit == b->suit && a->rank == b->rank;
}

// --- Placement ---

void Card::SetPositionAndRotation(const _Vector3d *position, const _Vector3d *rotation)
{
    const _Vector3d zero = {0, 0, 0};
    this->position = position ? *position : zero;
    this->rotation = rotation ? *rotation : zero;
    // UpdateMatrix ignores scale while this is 0, so the numbers still held in scale have no
    // effect.
    scaled = 0;
    UpdateMatrix();
}

void Card::SetPositionRotationAndScale(const _Vector3d *position, const _Vector3d *rotation,
                                       const _Vector3d *scale)
{
    const _Vector3d zero = {0, 0, 0};
    this->position = position ? *position : zero;
    this->rotation = rotation ? *rotation : zero;
    // A scale of 1 in each direction is stored as no scale, which spares UpdateMatrix a
    // multiplication.
    if (scale && (scale->x != 1 || scale->y != 1 || scale->z != 1))
    {
        this->scale = *scale;
        scaled = 1;
    }
    else
    {
        this->scale = {1, 1, 1};
        scaled = 0;
    }
    UpdateMatrix();
}

// The result points into this card and is worked out anew on each call, so copy the value if it
// must outlast the card's next move.
_Vector3d *Card::GetAbsolutePosition()
{
    absolute_position = position;
    if (group)
    {
        absolute_position.x += group->position.x;
        absolute_position.y += group->position.y;
        absolute_position.z += group->position.z;
    }
    return &absolute_position;
}

// The matrix does not follow the fields by itself: call this after changing position, rotation,
// random_angle, scaled or scale. The random angle is added here and not stored in rotation.z, so
// the angle that was set stays exact.
void Card::UpdateMatrix()
{
    // Row vectors: each later step is put on the left, so a vertex is scaled, turned about y,
    // about z, about x and then moved.
    EngMatrix step;
    matrix.SetTranslation(position.x, position.y, position.z);
    if (rotation.x != 0)
        matrix.PreMultiply(step.SetRotationX(rotation.x));
    if (rotation.z != 0 || random_angle != 0)
        matrix.PreMultiply(step.SetRotationZ(rotation.z + random_angle));
    if (rotation.y != 0)
        matrix.PreMultiply(step.SetRotationY(rotation.y));
    if (scaled)
        matrix.PreMultiply(step.SetScale(scale.x, scale.y, scale.z));
}

// The matrix is not rebuilt here, so a caller must run UpdateMatrix afterwards for the new
// random_angle to show.
void Card::RollRandomFactors()
{
    float h = 0, v = 0;
    char h_on = false, v_on = false;
    float max_angle = 0;
    if (cards)
    {
        h = cards->GetRandomHorzGap();
        v = cards->GetRandomVertGap();
        // A limit strictly between 0 and 1 keeps 1 minus the roll above 0, so the reciprocals
        // taken further down never divide by 0.
        h_on = cards->IsRandomHorzGapOn() && h > 0 && h < 1;
        v_on = cards->IsRandomVertGapOn() && v > 0 && v < 1;
        if (group)
            max_angle = cards->GetRandomAngleForAlignment(group->alignment);
    }
    vert_gap_factor = 0;
    if (v_on)
    {
        // A roll of 0.2 gives a factor of 0.8, or 1.25 when it is turned over, so gaps can shrink
        // as well as grow.
        vert_gap_factor = 1 - EngMiscRandFloatInRange(0, v, 0);
        if (EngMiscRandIsTrue(1))
            vert_gap_factor = 1 / vert_gap_factor;
    }
    horz_gap_factor = 0;
    if (h_on)
    {
        horz_gap_factor = 1 - EngMiscRandFloatInRange(0, h, 0);
        if (EngMiscRandIsTrue(1))
            horz_gap_factor = 1 / horz_gap_factor;
    }
    random_x_offset = h_on ? EngMiscRandFloatInRange(0, h, 1) : 0;
    random_y_offset = v_on ? EngMiscRandFloatInRange(0, v, 1) : 0;
    random_angle = 0;
    if (group && max_angle > 0)
        random_angle = EngMiscRandFloatInRange(0, max_angle, 1);
}

// --- Geometry ---

void Card::Centre(float *x, float *y, float *angle) const
{
    *x = position.x;
    *y = position.y;
    *angle = rotation.z;
    if (group)
    {
        *x += group->position.x;
        *y += group->position.y;
        *angle += group->angle;
    }
}

char Card::GetCornerPoints(_Vector2d *top_left, _Vector2d *bottom_left, _Vector2d *top_right,
                           _Vector2d *bottom_right) const
{
    if (!cards)
    {
        DebugError(ENG_FUNC, "No cards class");
        return false;
    }
    float x, y, angle;
    Centre(&x, &y, &angle);
    const float w = cards->GetHalfCardWidth(), h = cards->GetHalfCardHeight();
    // Unturned offsets of the corners, in the order of the arguments.
    const float ox[4] = {-w, -w, w, w};
    const float oy[4] = {h, -h, h, -h};
    _Vector2d *out[4] = {top_left, bottom_left, top_right, bottom_right};
    const float c = cosf(angle), s = sinf(angle);
    for (int i = 0; i < 4; i++)
    {
        // Corners the caller does not want may be null; IsPointInside asks for three of the four.
        if (!out[i])
            continue;
        if (angle == 0)
        {
            out[i]->x = x + ox[i];
            out[i]->y = y + oy[i];
        }
        else
        {
            // A plain turn about the centre. For a centre of (100, 100), half sizes 30 and 40 and
            // a quarter turn (c = 0, s = 1), the top left corner goes to (100 - 40, 100 - 30) =
            // (60, 70).
            out[i]->x = x + ox[i] * c - oy[i] * s;
            out[i]->y = y + ox[i] * s + oy[i] * c;
        }
    }
    return true;
}

char Card::IsPointInside(float px, float py) const
{
    if (!cards)
    {
        DebugError(ENG_FUNC, "No cards class");
        return false;
    }
    float x, y, angle;
    Centre(&x, &y, &angle);
    const float w = cards->GetHalfCardWidth(), h = cards->GetHalfCardHeight();
    if (rotation.z == 0)
        return px >= x - w && px < x + w && py >= y - h && py < y + h;
    _Vector2d a, b, d;
    GetCornerPoints(&a, &b, &d, nullptr);
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float dax = d.x - a.x, day = d.y - a.y;
    // The point must lie between a and b along one side and between a and d along the other. With
    // a (60, 70), b (140, 70) and d (60, 130), the point (100, 100) gives 3200, -3200, 1800 and
    // -1800, so it is inside.
    return (px - a.x) * bax + (py - a.y) * bay >= 0 && (px - b.x) * bax + (py - b.y) * bay <= 0 &&
           (px - a.x) * dax + (py - a.y) * day >= 0 && (px - d.x) * dax + (py - d.y) * day <= 0;
}

// --- Copies ---

char Card::CopyFromOtherCard(const Card *source)
{
    if (!source)
    {
        DebugError(ENG_FUNC, "No card.");
        return false;
    }
    if (source == this)
        return true;
    // The assignment copies the whole record, so both pointers are put aside and restored. The
    // copied matrix needs no rebuilding, as it is relative to the pile.
    Cards *own_cards = cards;
    CardGroup *own_group = group;
    *this = *source;
    cards = own_cards;
    group = own_group;
    return true;
}

char CardsSetCardPosToAnotherCardPos(Card *target, const Card *source)
{
    if (!target || !source)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return false;
    }
    target->home_position = source->home_position;
    target->position = source->position;
    target->home_rotation = source->home_rotation;
    target->rotation = source->rotation;
    target->horz_gap_factor = source->horz_gap_factor;
    target->vert_gap_factor = source->vert_gap_factor;
    // The target's own random_angle and scale are kept and go into the rebuilt matrix.
    target->UpdateMatrix();
    return true;
}

char CardsCopyCard(Card *target, const Card *source, char take_place, char take_rotation)
{
    if (!target || !source)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return false;
    }
    if (take_place)
        *target = *source;
    else
    {
        // The assignment wipes out the target's place, so it is taken from this copy afterwards.
        // If take_rotation is also set, the card stays on its spot but lies at the source's angle.
        const Card former = *target;
        *target = *source;
        CardsSetCardPosToAnotherCardPos(target, &former);
    }
    if (take_rotation)
    {
        target->home_rotation = source->home_rotation;
        target->rotation = source->rotation;
        target->horz_gap_factor = source->horz_gap_factor;
        target->vert_gap_factor = source->vert_gap_factor;
        target->UpdateMatrix();
    }
    return true;
}

char CardsSwapCards(Card *a, Card *b, char swap_places)
{
    if (!a || !b)
    {
        DebugError(ENG_FUNC, "Invalid parameters.");
        return false;
    }
    // Both old records are needed: one to carry out the exchange, and each again to give a card
    // its old place back. The owner and pile pointers travel with the records in either case.
    const Card former_a = *a;
    const Card former_b = *b;
    *a = former_b;
    *b = former_a;
    if (!swap_places)
    {
        CardsSetCardPosToAnotherCardPos(a, &former_a);
        CardsSetCardPosToAnotherCardPos(b, &former_b);
    }
    return true;
}
