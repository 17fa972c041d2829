// The bouncing cards of the celebration (effect 4): cards bouncing around the board, then gathering
// at the centre, again and again.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMiscValues.h"
#include "game/celebration/CelebrationMath.h"
#include "rules/GenClass.h"

using namespace celebration;

// Loops through the values of m_stage. One tick puts the cards at the centre and draws their
// speeds, the next sets an end time, and the following ticks move, spin and bounce the cards until
// that time has passed. The last stage brings the cards home, turns them flat and goes back to 0
// for a new round. The speeds in m_cards carry over between ticks, and the callback's value
// pointer must be the AnimGameOver itself.
void AnimGameOver::Ago5TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickBouncingCards);
}

void AnimGameOver::TickBouncingCards()
{
    GenClass *gen = Gen();
    const float dt = FrameTime();
    const double now = eng_main_current_time;
    if (m_stage == 0)
    {
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            c->current_card_pos = {0, 0, 0};
            _CelebrationCard &k = m_cards[i];
            k.v[0] = Rand(2, 10, 1), k.v[1] = Rand(2, 10, 1);
            k.v[2] = Rand(10, 100, 1), k.v[3] = Rand(10, 100, 1);
        }
        m_stage = 1;
        return;
    }
    if (m_stage == 1)
    {
        // RandInt(30) gives 0 to 29, so the bouncing lasts 15 to 44 on the clock of
        // eng_main_current_time.
        m_timer = now + 15 + RandInt(30);
        m_stage = 2;
        return;
    }
    if (m_stage == 2)
    {
        const float hw = gen->boardHalfWidth, hh = gen->boardHalfHeight;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            _CelebrationCard &k = m_cards[i];
            c->current_card_pos.x += k.v[0] * dt;
            c->current_card_pos.y += k.v[1] * dt;
            // The speed turns round only while it still points outward. A card can stay past the
            // edge for several ticks, and without the sign test it would reverse on each of them
            // and stick there.
            if ((c->current_card_pos.x > hw && k.v[0] > 0) || (c->current_card_pos.x < -hw && k.v[0] < 0))
                k.v[0] = -k.v[0];
            if ((c->current_card_pos.y > hh && k.v[1] > 0) || (c->current_card_pos.y < -hh && k.v[1] < 0))
                k.v[1] = -k.v[1];
            c->current_rot.y = Wrap2Pi(c->current_rot.y + k.v[2] * DEG * dt);
            c->current_rot.z = Wrap2Pi(c->current_rot.z + k.v[3] * DEG * dt);
        }
        if (now >= m_timer)
        {
            m_stage = 3;
            for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
            {
                _CardsAnimCard *c = GetCardEntry(i);
                // Folds the angles so that the unwinding takes the short way: 270 degrees becomes
                // -90 and needs a third of the steps.
                c->current_rot = {WrapPi(c->current_rot.x), WrapPi(c->current_rot.y), WrapPi(c->current_rot.z)};
            }
        }
        return;
    }
    bool all_home = true;
    const _Vector3d centre = {0, 0, 0};
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const char arrived = EngMiscMoveVector3TowardsTarget(&c->current_card_pos, &centre, 15 * dt, nullptr);
        const float step = ENG_MATH_PI / 2 * dt;
        c->current_rot = {StepTowards(c->current_rot.x, 0, step), StepTowards(c->current_rot.y, 0, step),
                          StepTowards(c->current_rot.z, 0, step)};
        // The exact test against 0 works because StepTowards returns the target itself once a step
        // would pass it.
        const bool unwound = c->current_rot.x == 0 && c->current_rot.y == 0 && c->current_rot.z == 0;
        all_home = all_home && arrived && unwound;
    }
    if (all_home)
        m_stage = 0;
}
