// The snake of the celebration (effect 7): a snake of cards following a leader card.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "engine/core/EngMiscValues.h"
#include "game/celebration/CelebrationMath.h"
#include "rules/GenClass.h"

using namespace celebration;

void AnimGameOver::Ago8TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickSnake);
}

// The leader is the last card and moves first. The others then follow in falling index order, each
// chasing the card one index above. Nothing here clears m_first, so the setup branch repeats for
// as long as the caller leaves it set.
void AnimGameOver::TickSnake()
{
    GenClass *gen = Gen();
    const float dt = FrameTime();
    const float hw = gen->boardHalfWidth, hh = gen->boardHalfHeight;
    const int lead = CELEBRATION_NUM_CARDS - 1;
    // These are references into m_scratch, so the turn count, phases, directions and spins survive
    // from one frame to the next.
    float &turns = m_scratch[0], &limit = m_scratch[1], &phase_x = m_scratch[2], &phase_y = m_scratch[3];
    float &dir_x = m_scratch[4], &dir_y = m_scratch[5], &spin_x = m_scratch[6], &spin_z = m_scratch[7];
    auto draw_spin = [&]()
    {
        spin_x = -(float)RandInt(2);
        spin_z = (float)(RandInt(3) - 1);
    };
    auto new_cycle = [&]()
    {
        m_mode = RandInt(2);
        limit = 10 + (float)RandInt(30);
        turns = 0;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CelebrationCard &k = m_cards[i];
            // The first four values are read for the leader alone: 0 and 1 are its bouncing
            // speeds, 2 and 3 its throb rates. Followers read just value 4.
            k.v[0] = Rand(12, 30), k.v[1] = Rand(10, 20);
            k.v[2] = Rand(0.05f, 0.8f), k.v[3] = Rand(0.02f, 0.5f);
            k.v[4] = 0.9f;
        }
        // Later cycles skip this block, so the snake keeps its place and heading when the mode and
        // speeds are drawn again.
        if (m_first)
        {
            dir_x = RandInt(2) ? 1.0f : -1.0f;
            dir_y = RandInt(2) ? 1.0f : -1.0f;
            draw_spin();
            for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
                GetCardEntry(i)->current_card_pos = {0, 0, 0};
        }
    };
    if (m_first)
        new_cycle();
    _CardsAnimCard *leader = GetCardEntry(lead);
    _CelebrationCard &lk = m_cards[lead];
    if (m_mode == 0)
    {
        char cx = 0, cy = 0;
        leader->current_card_pos.x = (EngMiscThrobTick(&phase_x, lk.v[2] * dt, &cx) - 0.5f) * gen->boardWidth;
        leader->current_card_pos.y = (EngMiscThrobTick(&phase_y, lk.v[3] * dt, &cy) - 0.5f) * gen->boardHeight;
        if (cx || cy)
        {
            // Both axes reporting in the same frame still count once. With a limit of 10 the count
            // goes 4, 8, 12, so the third report ends the cycle.
            turns += 4;
            draw_spin();
        }
    }
    else
    {
        _Vector3d &p = leader->current_card_pos;
        p.x += lk.v[0] * dir_x * dt;
        p.y += lk.v[1] * dir_y * dt;
        // The direction test stops a leader that is still outside the edge from being reversed
        // again on the next frame, which would pin it there.
        if ((p.x > hw && dir_x > 0) || (p.x < -hw && dir_x < 0))
        {
            dir_x = -dir_x;
            turns += 1;
            draw_spin();
        }
        if ((p.y > hh && dir_y > 0) || (p.y < -hh && dir_y < 0))
        {
            dir_y = -dir_y;
            turns += 1;
            draw_spin();
        }
    }
    leader->current_rot.x = Wrap2Pi(leader->current_rot.x + 30 * DEG * spin_x * dt);
    leader->current_rot.z = Wrap2Pi(leader->current_rot.z + 30 * DEG * spin_z * dt);
    leader->end_card_pos = leader->current_card_pos;
    leader->end_rot = leader->current_rot;
    if (turns > limit)
        new_cycle();
    // The falling order matters: the next card has already moved this frame, so the leader's
    // motion passes down the whole chain at once.
    for (int i = lead - 1; i >= 0; i--)
    {
        _CardsAnimCard *c = GetCardEntry(i), *next = GetCardEntry(i + 1);
        // The target lies just short of the next card. With dt 0.02 the factor is 0.1 * 0.02 * 0.9
        // = 0.0018 of the gap.
        const float f = 0.1f * dt * m_cards[i].v[4];
        c->end_card_pos.x = next->current_card_pos.x - f * (next->current_card_pos.x - c->current_card_pos.x);
        c->end_card_pos.y = next->current_card_pos.y - f * (next->current_card_pos.y - c->current_card_pos.y);
        c->end_card_pos.z = next->current_card_pos.z - f * (next->current_card_pos.z - c->current_card_pos.z);
        c->end_rot.x = next->current_rot.x - f * WrapPi(next->current_rot.x - c->current_rot.x);
        c->end_rot.z = next->current_rot.z - f * WrapPi(next->current_rot.z - c->current_rot.z);
        // The clamp keeps a long frame from overshooting. With dt 0.02 a card covers 0.2 of the
        // way and 0.1 of the turn; from dt 0.1 on it lands on its target position.
        const float move = Clamp(10 * dt, 0, 1), turn = Clamp(5 * dt, 0, 1);
        c->current_card_pos.x += (c->end_card_pos.x - c->current_card_pos.x) * move;
        c->current_card_pos.y += (c->end_card_pos.y - c->current_card_pos.y) * move;
        c->current_card_pos.z += (c->end_card_pos.z - c->current_card_pos.z) * move;
        c->current_rot.x += WrapPi(c->end_rot.x - c->current_rot.x) * turn;
        c->current_rot.z += WrapPi(c->end_rot.z - c->current_rot.z) * turn;
    }
}
