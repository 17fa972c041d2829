// The two turning rings of the celebration (effect 0): two rings of 26 cards turning around the
// centre.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/CardsAnim.h"
#include "engine/core/EngMath.h"
#include "game/celebration/CelebrationMath.h"

using namespace celebration;

namespace
{
// The base card height at scale 1 and 0.4 of it.
const float BASE_CARD_HEIGHT = 8.12f;
const float RING_HEIGHT = 0.4f * BASE_CARD_HEIGHT;

// The shared oscillators of the two rings: they keep their values from one celebration to the next.
float ring_sway = 1, ring_sway_rate = 1, ring_spin = 1, ring_spin_rate = 1;
} // namespace

void AnimGameOver::Ago1TickCardCB(int index, _CardsAnimCard *c, void *value)
{
    static_cast<AnimGameOver *>(value)->TickTwoRingsCard(index, c);
}

// Moves one card through four states, with progress counting along: 0 waits for its turn, 1 lifts
// the card, 2 blends it into its moving ring place, and 3 holds it there. The ring target is
// advanced in each state, so waiting cards join a ring that is already turning.
void AnimGameOver::TickTwoRingsCard(int i, _CardsAnimCard *c)
{
    const float dt = FrameTime();
    const float e = c->speed * dt * 3;
    _CelebrationCard &k = m_cards[i];
    float &angle = k.v[0], &x_radius = k.v[1], &y_radius = k.v[2], &angle_factor = k.v[3], &spin_factor = k.v[4];
    if (!k.b[0])
    {
        k.b[0] = 1;
        // Both rings use the same 26 angles: cards 13 and 39 both start at half a turn.
        angle = (i % 26) * TWO_PI / 26;
        c->end_card_pos.z = RING_HEIGHT;
        c->end_rot = {0, 0, angle};
        if (i >= 26)
        {
            x_radius = 16, y_radius = 16, angle_factor = 0.8f, spin_factor = 1.2f;
        }
        else
        {
            // The negative x radius mirrors this ring, so a growing angle carries its cards round
            // the opposite way to the inner ring of radius 16.
            x_radius = -24, y_radius = 24, angle_factor = 0.5f, spin_factor = 2.5f;
            c->end_rot.y = ENG_MATH_PI;
        }
        if (i < 13)
            c->end_rot.z = Wrap2Pi(angle + ENG_MATH_PI);
    }
    // The shared oscillators move once a frame.
    if (i == 0)
    {
        // Card 0 alone does this, otherwise the step would be repeated for every card. The sway
        // passes through zero and so reverses the rings' travel, while the spin turns back near
        // 0.1 and 2 and keeps its sign.
        ring_sway += ring_sway_rate * 0.02f * dt;
        if ((ring_sway > 10 && ring_sway_rate > 0) || (ring_sway < -10 && ring_sway_rate < 0))
            ring_sway_rate = -ring_sway_rate;
        ring_spin += ring_spin_rate * 0.007f * dt;
        if ((ring_spin > 2 && ring_spin_rate > 0) || (ring_spin < 0.1f && ring_spin_rate < 0))
            ring_spin_rate = -ring_spin_rate;
    }
    // Each card waits for the one before it to leave its first phase.
    _CardsAnimCard *previous = i > 0 ? GetCardEntry(i - 1) : nullptr;
    // The cards start as a chain: card 5 cannot gather progress until card 4 has reached state 1,
    // while card 0 starts at once.
    const bool may_go = i == 0 || (previous && previous->state >= 1);
    if (c->state == 0 && may_go)
    {
        c->progress = i == 0 ? 1 : c->progress + 3 * e;
        if (c->progress >= 1)
        {
            c->progress = 1;
            c->state = 1;
        }
    }
    else if (c->state == 1)
    {
        c->progress += 4 * e;
        const float f = Clamp(c->progress - 1, 0, 1);
        c->current_card_pos.z += (4 * RING_HEIGHT - c->current_card_pos.z) * f;
        if (c->progress >= 2)
        {
            c->progress = 2;
            c->state = 2;
            c->end_card_pos.z = RING_HEIGHT;
        }
    }
    else if (c->state == 2)
    {
        // The fraction itself grows, so the blend starts gently and speeds up. With e at 0.06 it
        // gains 0.0006 a frame, and after 100 frames about 5% of a fixed gap is left, long before
        // progress reaches 3.
        c->progress += 0.01f * e;
        const float f = Clamp(c->progress - 2, 0, 1);
        c->current_card_pos.x += (c->end_card_pos.x - c->current_card_pos.x) * f;
        c->current_card_pos.y += (c->end_card_pos.y - c->current_card_pos.y) * f;
        c->current_card_pos.z += (c->end_card_pos.z - c->current_card_pos.z) * f;
        // Rotations take the shorter way.
        float *rot[3] = {&c->current_rot.x, &c->current_rot.y, &c->current_rot.z};
        const float target[3] = {c->end_rot.x, c->end_rot.y, c->end_rot.z};
        for (int a = 0; a < 3; a++)
            *rot[a] += WrapPi(target[a] - *rot[a]) * f;
        if (c->progress >= 3)
        {
            c->progress = 3;
            c->state = 3;
        }
    }
    else if (c->state == 3)
    {
        // The target is recomputed further down, so a settled card shows the place worked out on
        // the frame before.
        c->current_card_pos = c->end_card_pos;
        c->current_rot = c->end_rot;
    }
    if (c->state >= 2)
    {
        c->scale.x = StepTowards(c->scale.x, 0.8f, 1.1f * e);
        c->scale.y = StepTowards(c->scale.y, 0.8f, 1.1f * e);
        c->scale.z = StepTowards(c->scale.z, 0.8f, 1.1f * e);
    }
    // Angle 0 lies at (0, y_radius) and a quarter turn at (x_radius, 0), which is x = -24 for the
    // outer ring and 16 for the inner one.
    c->end_card_pos.x = std::sin(angle) * x_radius;
    c->end_card_pos.y = std::cos(angle) * y_radius;
    angle = Wrap2Pi(angle + e * angle_factor * 0.2f * ring_sway);
    c->end_rot.y = Wrap2Pi(c->end_rot.y + e * spin_factor * 15 * ring_spin * DEG);
    SyncCard(c);
}
