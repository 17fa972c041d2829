// The waves of flips of the celebration (effect 5): a drifting field of cards with travelling waves
// of flips.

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

// Moves a target for each card through a slowly changing flow field and lets the card trail behind
// it, while two independent waves run along the deck and set the rotations. The shared state lives
// in m_more and m_due and is advanced once per tick, before the loop over the cards reads it. The
// flow is redrawn each time its pulse phase passes pi, and m_mode then picks the pattern or sends
// the targets back to the centre. Each wave waits for its due time, runs from a negative to a
// positive position and then sets its next due time.
void AnimGameOver::Ago6TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickFlipWaves);
}

void AnimGameOver::TickFlipWaves()
{
    GenClass *gen = Gen();
    Cards *cards = GetCards();
    const float dt = FrameTime();
    const double now = eng_main_current_time;
    // The flow, the pattern pulse, the two waves and the tilt.
    float &theta = m_more[0], &rate = m_more[1], &drawn_rate = m_more[2], &pulse_phase = m_more[3];
    float &pulse_rate = m_more[4], &radius = m_more[5], &drift = m_more[6];
    float &turn_pos = m_more[7], &turn_rate = m_more[8], &tilt_pos = m_more[9], &tilt_rate = m_more[10];
    float &tilt_amount = m_more[11], &tilt_phase = m_more[12], &tilt_phase_rate = m_more[13], &tilt_size = m_more[14];
    float &turn_mode = m_more[15], &turn_running = m_more[16], &tilt_running = m_more[17];
    double &turn_due = m_due[0], &tilt_due = m_due[1];
    const float hw = gen->boardHalfWidth, hh = gen->boardHalfHeight;
    const float W = cards->GetCardWidth(), H = cards->GetCardHeight();
    auto redraw_flow = [&]()
    {
        pulse_rate = Rand(0.2f, 0.5f);
        drawn_rate = Rand(0.1f, 1, 1) * DEG;
        drift = Rand(0.003f, 0.006f, 1);
        m_mode = RandInt(4);
        _CardsAnimCard *a = GetCardEntry(0), *z = GetCardEntry(CELEBRATION_NUM_CARDS - 1);
        // The first and last entries stand for the whole field: if the target of either has left
        // the board, the next pattern is the return to the centre, mode 4. Otherwise that happens
        // one time in nine.
        const bool outside = std::fabs(a->end_card_pos.x) > hw || std::fabs(a->end_card_pos.y) > hh ||
                             std::fabs(z->end_card_pos.x) > hw || std::fabs(z->end_card_pos.y) > hh;
        if (outside || RandInt(9) == 0)
        {
            m_mode = 4;
            pulse_rate = 0.4f;
        }
    };
    auto redraw_tilt = [&]()
    {
        tilt_phase_rate = Rand(0.03f, 0.5f);
        tilt_size = Rand(100, 1000);
    };
    if (m_first)
    {
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            c->current_card_pos = c->end_card_pos = {0, 0, 0};
            c->current_rot = c->end_rot = {ENG_MATH_PI, 0, 0};
            // Runs from 51/52 for entry 0 down to 0 for entry 51. The waves subtract this value
            // from their position, so they reach the last entry first.
            m_cards[i].v[0] = (51 - i) / 52.0f;
        }
        turn_due = now + Rand(0, 2.5f);
        tilt_due = now + Rand(0, 5);
        turn_mode = 0;
        m_host->SetCelebrationView(1);
        redraw_flow();
        redraw_tilt();
    }
    theta = Wrap2Pi(theta + rate * dt);
    // The rate and the radius below close in on their drawn values gradually, so a redraw bends
    // the flow instead of making it jump.
    rate += (drawn_rate - rate) * 0.17453292f * dt;
    const float throb = EngMiscThrobTick(&pulse_phase, pulse_rate * dt, nullptr);
    radius += (throb * drift - radius) * 0.17453292f * dt;
    if (pulse_phase >= ENG_MATH_PI)
    {
        // Subtracting pi instead of setting 0 keeps the part of the step that went past the end.
        pulse_phase -= ENG_MATH_PI;
        redraw_flow();
    }
    // The waves: idle until due, then running from their start position.
    if (!turn_running && now >= turn_due)
        turn_running = 1, turn_pos = -2.1f, turn_rate = Rand(0.02f, 0.3f);
    if (turn_running)
    {
        turn_pos += turn_rate * dt;
        // The run is wider than the cards need. Entry 51 starts to turn at -1 and entry 0 is done
        // at 51/52 + 1, about 1.98, so the deck is at rest at both ends of the run.
        if (turn_pos > 2.1f)
        {
            turn_running = 0;
            // The mode is kept as a float among the other values of m_more, hence the casts; it
            // goes 0, 1, 2, 3 and back to 0.
            turn_mode = (float)(((int)turn_mode + 1) % 4);
            turn_due = now + Rand(0, 25);
        }
    }
    if (!tilt_running && now >= tilt_due)
        tilt_running = 1, tilt_pos = -2, tilt_rate = Rand(0.1f, 0.3f);
    if (tilt_running)
    {
        tilt_pos += tilt_rate * dt;
        if (tilt_pos > 2)
        {
            tilt_running = 0;
            tilt_due = now + Rand(0, 1);
        }
    }
    const float tilt_target = EngMiscThrobTick(&tilt_phase, tilt_phase_rate * dt, nullptr) * tilt_size;
    if (tilt_phase >= ENG_MATH_PI)
    {
        tilt_phase -= ENG_MATH_PI;
        redraw_tilt();
    }
    // The target can be hundreds of degrees, so the amount follows it by at most 30 per time unit.
    tilt_amount = StepTowards(tilt_amount, tilt_target, 30 * dt);
    const float k = 100 * dt;
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const float f = m_cards[i].v[0];
        // The deck covers nearly half a turn of the flow's angle, so neighbouring entries are
        // pushed in slightly different directions.
        const float u = theta + f * ENG_MATH_PI;
        const float s = std::sin(u) * radius, co = std::cos(u) * radius;
        _Vector3d &t = c->end_card_pos;
        switch (m_mode)
        {
            case 0: t.x += k * s * W, t.y += k * co * H; break;
            case 1: t.x += k * co * W, t.y += k * s * H; break;
            // Both factors carry the radius, so their product carries its square. With radius
            // 0.005 it is at most 0.0000125, which the 1000 lifts to 0.0125.
            case 2: t.x += k * co * s * 1000 * W, t.y += k * co * H; break;
            case 3: t.x += k * (co + s) * 0.5f * W, t.y += k * co * H; break;
            default:
                t.x = StepTowards(t.x, 0, W * dt);
                t.y = StepTowards(t.y, 0, H * dt);
                break;
        }
        if (turn_running)
        {
            const float value = Clamp(turn_pos - f, -1, 1);
            switch ((int)turn_mode)
            {
                // As value goes from -1 to 1, this mode turns x from 180 to 360 degrees and the
                // next one from 0 to 180. The two y modes pair up the same way, so each wave
                // starts at the angle where the last one on its axis ended.
                case 0: c->end_rot.x = (value * 90 + 270) * DEG; break;
                case 1: c->end_rot.x = (value * 90 + 90) * DEG; break;
                case 2: c->end_rot.y = (value * 90 + 90) * DEG; break;
                default: c->end_rot.y = (value * 90 + 270) * DEG; break;
            }
        }
        // Resting at -1 gives the same tilt as the end of a run at 1, since -cos is 1 at both. In
        // the middle of the wave, at 0, the tilt is reversed, so a card swings over and back
        // without a jump.
        const float tilt_value = tilt_running ? Clamp(tilt_pos - f, -1, 1) : -1;
        c->end_rot.z = -std::cos(tilt_value * ENG_MATH_PI) * tilt_amount * DEG;
        // The card covers 0.3 of the remaining gap on each tick: a gap of 10 becomes 7, then 4.9.
        c->current_card_pos.x += (t.x - c->current_card_pos.x) * 0.3f;
        c->current_card_pos.y += (t.y - c->current_card_pos.y) * 0.3f;
        c->current_card_pos.z += (t.z - c->current_card_pos.z) * 0.3f;
        c->current_rot = c->end_rot;
    }
}
