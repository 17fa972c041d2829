// The breathing spiral of the celebration (effect 3): a breathing spiral that flips over and
// re-sorts by suit or rank.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMiscValues.h"
#include "game/celebration/CelebrationMath.h"
#include "rules/GenClass.h"

using namespace celebration;

// Works out the card positions afresh on each tick from a few shared values in m_scratch, so the
// motion lies in those values and not in the cards. One throb value, spread, sets both the radius
// and the winding, so the spiral opens and winds up together. When the throb reports a finished
// cycle, the deck is dealt again and new rates, size and facing are drawn.
void AnimGameOver::Ago4TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickBreathingSpiral);
}

void AnimGameOver::TickBreathingSpiral()
{
    GenClass *gen = Gen();
    Cards *cards = GetCards();
    const float dt = FrameTime();
    float &angle = m_scratch[0], &turn_rate = m_scratch[1], &breath_phase = m_scratch[2];
    float &breath_rate = m_scratch[3], &breath_size = m_scratch[4], &flip = m_scratch[5];
    float &cycles = m_scratch[6];
    auto new_cycle = [&]()
    {
        DealDeck(RandInt(2) == 1);
        breath_rate = Rand(0.1f, 0.2f);
        breath_size = Rand(3, 9);
        turn_rate = Rand(0, 2, 1);
        // The count rises after this test, so with cycles at 0 the first cycle leaves m_mode as it
        // was.
        if (cycles >= 1)
            m_mode = RandInt(3) == 0; // turned over one time in three
        cycles += 1;
    };
    if (m_first)
    {
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            c->current_card_pos = {0, 0, 0};
            c->current_rot = {0, 0, 0};
            // The entry's place along the spiral, from 1/54 for entry 0 to 52/54 for entry 51.
            m_cards[i].v[0] = (i + 1) / 54.0f;
        }
        m_host->SetCelebrationView(1);
        new_cycle();
    }
    angle = Wrap2Pi(angle + turn_rate * DEG * dt);
    char cycled = 0;
    const float spread = EngMiscThrobTick(&breath_phase, breath_rate * dt, &cycled) * breath_size;
    if (cycled)
        new_cycle();
    // Turning over by 180 degrees at 20 per time unit takes 9 units, so the flip runs on over many
    // ticks after m_mode changes.
    flip = StepTowards(flip, m_mode ? ENG_MATH_PI : 0, 20 * DEG * dt);
    const float wx = gen->boardHalfWidth - cards->GetCardWidth();
    const float wy = gen->boardHalfHeight - cards->GetCardHeight();
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const float f = m_cards[i].v[0];
        // With spread 3 and f 0.5 the card lies 1.5 turns past the shared angle, at 3 * 0.1 * 1.0
        // = 0.3 of wx and wy.
        const float turn = spread * f * TWO_PI;
        const float a = angle + turn;
        c->current_card_pos.x = std::sin(a) * wx * spread * 0.1f * (f + 0.5f);
        c->current_card_pos.y = std::cos(a) * wy * spread * 0.1f * (f + 0.5f);
        c->current_card_pos.z = 0;
        c->current_rot.x = flip;
        c->current_rot.z = m_mode ? turn : -turn;
    }
}
