// The stream through depth of the celebration (effect 2): a stream of cards travelling through
// depth, recycled at the back.

#include "game/celebration/AnimGameOver.h"

#include <cmath>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMiscValues.h"
#include "game/Cameras.h"
#include "game/celebration/CelebrationMath.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"

using namespace celebration;

void AnimGameOver::Ago3TickAllCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->TickAllCards(&AnimGameOver::TickDepthStream);
}

void AnimGameOver::TickDepthStream()
{
    GenClass *gen = Gen();
    const float dt = FrameTime();
    auto new_flight = [&](_CardsAnimCard *c, _CelebrationCard &k)
    {
        k.v[1] = Rand(0.02f, 0.03f, 1) * gen->boardWidth;
        k.v[2] = Rand(0.02f, 0.03f, 1) * gen->boardHeight;
        k.v[3] = Rand(0, 30, 1);
        c->current_rot.z = EngMiscRandFloat(360, 0) * DEG;
    };
    if (m_first)
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            m_cards[i].v[0] = 300.0f / 52 * i + 150;
            new_flight(GetCardEntry(i), m_cards[i]);
        }
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        m_cards[i].v[0] -= 10 * dt;
        GetCardEntry(i)->current_rot.z = Wrap2Pi(GetCardEntry(i)->current_rot.z + m_cards[i].v[3] * DEG * dt);
    }
    // The front card goes to the back of the stream and to the end of the entries; a long frame
    // may take several cards past the front at once.
    _CardsAnimSlot *slot = GetCards()->GetAnimSlot(m_slot);
    for (int n = 0; n < CELEBRATION_NUM_CARDS && m_cards[0].v[0] <= 0; n++)
    {
        _CardsAnimCard first = slot->cards[0];
        _CelebrationCard first_k = m_cards[0];
        for (int i = 0; i + 1 < CELEBRATION_NUM_CARDS; i++)
        {
            slot->cards[i] = slot->cards[i + 1];
            m_cards[i] = m_cards[i + 1];
        }
        slot->cards[CELEBRATION_NUM_CARDS - 1] = first;
        first_k.v[0] += 300;
        m_cards[CELEBRATION_NUM_CARDS - 1] = first_k;
        new_flight(&slot->cards[CELEBRATION_NUM_CARDS - 1], m_cards[CELEBRATION_NUM_CARDS - 1]);
    }
    // Any other card at the front is out of order.
    for (int i = 1; i < CELEBRATION_NUM_CARDS; i++)
        if (m_cards[i].v[0] <= 0)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            m_cards[i].v[0] += 300;
        }
    // The stream runs along the celebration camera's line of sight, from the table's plane (the
    // deepest start) up to the eye (depth 0), in the reach of the celebration's light: a card's
    // distance from the eye follows its depth as its size does, so each card keeps its size on
    // the screen while the stream comes on and spreads out from the middle past the edges.
    const float eye = StreamEyeHeight();
    const float per_depth = eye / CELEBRATION_STREAM_DEPTH;
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const _CelebrationCard &k = m_cards[i];
        const float s = k.v[0] * 0.9f / 300;
        c->scale = {s, s, s};
        c->current_card_pos = {k.v[1], k.v[2], eye - k.v[0] * per_depth};
    }
}

float AnimGameOver::StreamEyeHeight()
{
    // The celebration's camera (preset 11) from the player's presets, or the built-in one.
    _UserOptions *options = m_services ? m_services->GetUserOptions() : nullptr;
    _CameraOptionsOld preset;
    if (options)
        preset = CamerasGetPreset(options->cameraOptions, CAMERAS_NUM_PRESETS - 1);
    else
    {
        EngUInt8 presets[sizeof(_CameraOptionsOld) * CAMERAS_NUM_PRESETS];
        CamerasSetDefaultOptions(presets, CAMERAS_NUM_PRESETS - 1);
        preset = CamerasGetPreset(presets, CAMERAS_NUM_PRESETS - 1);
    }
    return preset.target[2] + preset.offset[2];
}
