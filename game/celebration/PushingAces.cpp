// The pushing aces of the celebration (effect 6): two moving aces push the other cards around,
// which are drawn back to the centre.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "game/celebration/CelebrationMath.h"
#include "rules/GenClass.h"

using namespace celebration;

// Moves entries 12 and 51 freely about the board and lets them push the targets of the other
// cards, kept in end_card_pos, away from them. A pull towards the centre works against the push,
// and the cards follow their targets with a delay. Both aces are moved before any other card is
// handled, so the whole deck reacts to the same two positions. Positions and targets carry over
// from tick to tick, and only the first tick sets them up.
void AnimGameOver::Ago7TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickPushingAces);
}

void AnimGameOver::TickPushingAces()
{
    GenClass *gen = Gen();
    const float dt = FrameTime();
    const float hw = gen->boardHalfWidth, hh = gen->boardHalfHeight;
    const int aces[2] = {12, 51};
    if (m_first)
    {
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            c->end_card_pos = {Rand(0, hw * 0.5f, 1), Rand(0, hh * 0.5f, 1), 0};
            c->current_card_pos = c->end_card_pos;
            c->current_rot = c->end_rot = {0, 0, 0};
        }
        for (int a : aces)
            m_cards[a].v[0] = Rand(4, 10, 1), m_cards[a].v[1] = Rand(4, 10, 1);
    }
    for (int a : aces)
    {
        _CardsAnimCard *c = GetCardEntry(a);
        _CelebrationCard &k = m_cards[a];
        c->current_card_pos.x += k.v[0] * dt;
        c->current_card_pos.y += k.v[1] * dt;
        // Reverses only a speed that still points outward and draws a new size for it, so the ace
        // does not leave the edge at the speed it came with.
        if ((c->current_card_pos.x > hw && k.v[0] > 0) || (c->current_card_pos.x < -hw && k.v[0] < 0))
            k.v[0] = k.v[0] > 0 ? -Rand(4, 10) : Rand(4, 10);
        if ((c->current_card_pos.y > hh && k.v[1] > 0) || (c->current_card_pos.y < -hh && k.v[1] < 0))
            k.v[1] = k.v[1] > 0 ? -Rand(4, 10) : Rand(4, 10);
        c->end_card_pos = c->current_card_pos;
    }
    const _Vector3d hearts = GetCardEntry(12)->current_card_pos, spades = GetCardEntry(51)->current_card_pos;
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        if (i == 12 || i == 51)
            continue;
        _CardsAnimCard *c = GetCardEntry(i);
        _Vector3d &t = c->end_card_pos;
        // Scales both the push and the pull, so heavy entries react faster to both. Entry 26 gets
        // 0.2, while entry 0 gets 26 * 0.2 + 0.2 = 5.4.
        const float weight = (i % 13) / 13.0f + std::fabs((float)(i - 26)) * 0.2f + 0.2f;
        const bool feels_spades = i <= 12 || (i >= 26 && i <= 38);
        float closeness[2];
        for (int a = 0; a < 2; a++)
        {
            const _Vector3d &ace = a == 0 ? hearts : spades;
            const float ox = t.x - ace.x, oy = t.y - ace.y;
            const float d = std::sqrt(ox * ox + oy * oy);
            // Entries 0 to 12 and 26 to 38 feel the ace at entry 51 in full and the other at a
            // hundredth; for the remaining entries it is the reverse.
            const float full = (a == 1) == feels_spades ? 1.0f : 0.01f;
            // The push fades to nothing at a distance of hh. It is applied at once, so the second
            // ace is measured from where the first has left the target.
            const float push = weight * 0.03f * std::fmax(0.0f, hh - d) * 22 * dt * full;
            t.x += ox * push;
            t.y += oy * push;
            closeness[a] = std::fmax(0.0f, hh - d);
        }
        const float d = std::sqrt(t.x * t.x + t.y * t.y);
        // The pull grows with the square of the distance, as t is multiplied by d, so stray cards
        // return quickly and central ones hardly move. Taking d beforehand keeps the change of x
        // out of that of y.
        t.x -= weight * 0.0004f * t.x * d * 22 * dt;
        t.y -= weight * 0.0004f * t.y * d * 22 * dt;
        t.z = 0;
        const float close = std::fmax(closeness[0], closeness[1]);
        if (close > 10)
        {
            const float change = 0.1f * close * dt;
            // The nearer ace decides the direction of the turn, entry 12 on a tie; with no ace
            // close, the target angle goes back to 0.
            c->end_rot.z += closeness[0] >= closeness[1] ? -change : change;
        }
        else
            c->end_rot.z = StepTowards(c->end_rot.z, 0, 1.7453293f * dt);
        // The clamp limits the share to the whole gap, so a long frame lands on the target and not
        // beyond it.
        c->current_card_pos.x += (t.x - c->current_card_pos.x) * Clamp(dt, 0, 1);
        c->current_card_pos.y += (t.y - c->current_card_pos.y) * Clamp(dt, 0, 1);
        c->current_card_pos.z += (t.z - c->current_card_pos.z) * Clamp(dt, 0, 1);
        c->current_rot.z += (c->end_rot.z - c->current_rot.z) * 0.0034906585f * dt;
    }
}
