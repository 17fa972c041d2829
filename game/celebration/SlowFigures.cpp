// The slow figures of the celebration (effect 1): the cards shrink away, reappear at the centre and
// fly in slow 3D figures.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "game/celebration/CelebrationMath.h"
#include "rules/GenClass.h"

using namespace celebration;

// Takes the cards from the stock to the centre and then flies each on its own sine curves, with
// rates shared by the deck. Stage 0 draws the rates and notes the time, stage 1 shrinks the cards
// away, and stage 2 grows them again while the flight code below already runs. Within the flight,
// the flags b[0] and b[1] of a card take it from waiting, through settling at the centre, to
// flying. The shared rates in m_scratch drift slowly, which keeps changing the figures.
void AnimGameOver::Ago2TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickSlowFigures);
}

void AnimGameOver::TickSlowFigures()
{
    GenClass *gen = Gen();
    Cards *cards = GetCards();
    const float dt = FrameTime();
    const double now = eng_main_current_time;
    float &a = m_scratch[0], &b = m_scratch[1], &c3 = m_scratch[2];
    float &da = m_scratch[3], &db = m_scratch[4], &dc = m_scratch[5];
    float &spin1 = m_scratch[6], &spin2 = m_scratch[7];
    const float half_height = cards->GetCardHeight() / 2;
    if (m_stage == 0)
    {
        a = Rand(0.2f, 2, 1), b = Rand(0.2f, 2, 1), c3 = Rand(2.5f, 4, 1);
        da = Rand(0.03f, 0.2f, 1), db = Rand(0.03f, 0.2f, 1), dc = Rand(0.03f, 0.2f, 1);
        spin1 = Rand(30, 70, 1), spin2 = Rand(90, 160, 1);
        const _Vector3d stock = gen->gen.deck.position;
        // The height of a stock holding numCards cards, so the cards start on top of it.
        const float top = stock.z + gen->gen.vars.numCards * cards->GetCardThickness();
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            c->current_card_pos = {stock.x, stock.y, top};
            m_cards[i].time = now;
        }
        m_stage = 1;
        return;
    }
    if (m_stage == 1)
    {
        bool all_gone = true;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            // A card of scale 1 is gone after 0.001 time units, so this stage is nearly instant,
            // while growing back at 0.1 takes 10 units.
            const float s = StepTowards(c->scale.x, 0, 1000 * dt);
            c->scale = {s, s, s};
            all_gone = all_gone && s <= 0;
        }
        if (all_gone)
            m_stage = 2;
        return;
    }
    if (m_stage == 2)
    {
        m_host->SetCelebrationView(1);
        bool grown = true;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            const float s = StepTowards(c->scale.x, 1, 0.1f * dt);
            c->scale = {s, s, s};
            grown = grown && s >= 1;
        }
        // Stage 3 only ends the growing. There is no return here, so cards are released and fly
        // while still small.
        if (grown)
            m_stage = 3;
    }
    const float hw = gen->boardHalfWidth, hh = gen->boardHalfHeight;
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        _CelebrationCard &k = m_cards[i];
        if (!k.b[0])
        {
            c->current_card_pos = {0, 0, half_height};
            // Staggers the start by 0.09 per entry, the last entry first: entry 51 waits 0.09 and
            // entry 0 waits 52 * 0.09 = 4.68. The wait counts from stage 0, so the shrinking is
            // part of it.
            if (now >= k.time + (CELEBRATION_NUM_CARDS - i) * 0.09)
                k.b[0] = 1;
            continue;
        }
        if (!k.b[1])
        {
            c->current_card_pos.x += (0 - c->current_card_pos.x) * 0.1f;
            c->current_card_pos.y += (0 - c->current_card_pos.y) * 0.1f;
            c->current_card_pos.z += (half_height - c->current_card_pos.z) * 0.1f;
            if (std::fabs(c->current_card_pos.x) < 0.2f && std::fabs(c->current_card_pos.y) < 0.2f)
            {
                k.b[1] = 1;
                // These phases make the flight begin exactly where the card is: the sines of x and
                // y are 0, and at 1.5 pi the sine is -1, which cancels the 16 added to z. The
                // position saved next is the origin of the figure.
                k.v[0] = 0, k.v[1] = 0, k.v[2] = 1.5f * ENG_MATH_PI;
                k.v[3] = c->current_card_pos.x, k.v[4] = c->current_card_pos.y, k.v[5] = c->current_card_pos.z;
            }
            continue;
        }
        k.v[0] += a * dt, k.v[1] += b * dt, k.v[2] += c3 * dt;
        c->current_card_pos.x = k.v[3] + std::sin(k.v[0]) * hw * 0.5f;
        c->current_card_pos.y = k.v[4] + std::sin(k.v[1]) * hh * 0.525f;
        // The height swings between the saved one and 32 above it, so a flying card does not sink
        // below its start.
        c->current_card_pos.z = k.v[5] + 16 + 16 * std::sin(k.v[2]);
        c->current_rot.y = Wrap2Pi(c->current_rot.y + spin1 * DEG * dt);
        c->current_rot.z = Wrap2Pi(c->current_rot.z + spin2 * DEG * dt);
    }
    // The figure rates drift, each drift turning back at its limit.
    struct
    {
        // Pointers into m_scratch, so that one loop can change the rates and drifts in place and
        // the next tick finds them there.
        float *value, *drift, limit;
    } drifts[3] = {{&a, &da, 1.5f}, {&b, &db, 1.5f}, {&c3, &dc, 2}};
    for (auto &d : drifts)
    {
        *d.value += *d.drift * dt;
        // The sign test matters most for c3, which is drawn at a size of 2.5 to 4 and so starts
        // beyond its limit of 2. An outward drift is turned once, then left alone while the rate
        // comes back into range.
        if ((*d.value > d.limit && *d.drift > 0) || (*d.value < -d.limit && *d.drift < 0))
            *d.drift = -*d.drift;
    }
}
