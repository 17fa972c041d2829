// The end-of-game celebration: the fade from the table to the backdrop, the backdrop's scrolling
// and colours, the two text scripts and the eight card choreographies.

#include "game/Celebration.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cards/Cards.h"
#include "cards/CardsAnim.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngLayout.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMiscText.h"
#include "engine/core/EngMiscValues.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngDeviceLights.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTriangleList.h"
#include "engine/pc/EngWindow.h"
#include "game/Anim.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Misc.h"
#include "game/Sound.h"
#include "game/TextEffects.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "rules/KivCards.h"

namespace
{
// Runs the end-of-game celebration on top of the card animation system. Starting resets the shared
// state, claims an animation slot and registers callbacks; those callbacks then move the cards by
// one of eight choreographies, while the object's own tick advances the texts and the fade, and
// rendering draws backdrop, cards, text and dimming in that order. The choreographies share the
// scratch arrays, stage, mode and first-tick flag, and each gives them its own meaning, so they
// must be cleared between runs. Stopping ends the slot and gives view, lights, planes and cursor
// back to the game.
const float TWO_PI = 2 * ENG_MATH_PI;
const float DEG = ENG_MATH_PI / 180;
// The base card height at scale 1 and 0.4 of it.
const float BASE_CARD_HEIGHT = 8.12f;
// This is 3.248 units. Effect 0 uses it as the resting height of the rings and four times it as
// the height the cards first rise to.
const float RING_HEIGHT = 0.4f * BASE_CARD_HEIGHT;

// The shared oscillators of the two rings: they keep their values from one celebration to the next.
float ring_sway = 1, ring_sway_rate = 1, ring_spin = 1, ring_spin_rate = 1;

// The celebration on the game's own components.
class GameCelebrationHost : public CelebrationHost
{
public:
    explicit GameCelebrationHost(Game *game) : m_game(game) {}
    GenServices *GetServices() override { return m_game->GetServices(); }
    void SetCelebrationView(char on) override
    {
        if (Anim *anim = m_game->GetAnim())
            anim->SetCelebrationView(on);
    }
    void SetNearFarPlanes(signed char flag) override { m_game->SetNearFarPlanes(flag); }
    void RenderBoard() override
    {
        if (Misc *misc = m_game->GetMisc())
            misc->RenderBoard();
    }
    void RenderFlyingCards() override
    {
        if (Anim *anim = m_game->GetAnim())
            anim->Render();
    }
    void UpdateCameraLightsAndBoard() override { m_game->UpdateCameraLightsAndBoard(); }
    void StopMusic() override
    {
        if (Sound *sound = m_game->GetSound())
            sound->StopMusic();
    }
    void ShowCursor() override
    {
        if (eng_main_window)
            eng_main_window->ShowCursor();
    }

private:
    Game *m_game;
};

float Rand(float min, float max, char sign = 0)
{
    return EngMiscRandFloatInRange(min, max, sign);
}

int RandInt(int n)
{
    // The result lies in 0..n-1, so RandInt(3) gives 0, 1 or 2. A count of zero or less gives 0
    // and never reaches the modulo.
    return n > 0 ? std::rand() % n : 0;
}

float Wrap2Pi(float a)
{
    // fmod keeps the sign of its first argument, so a negative angle needs one more full turn: -90
    // degrees becomes 270.
    a = std::fmod(a, TWO_PI);
    return a < 0 ? a + TWO_PI : a;
}

// Into -pi..pi, the shorter way round.
float WrapPi(float a)
{
    // Reducing to one turn first means a single subtraction is enough afterwards: 350 degrees
    // becomes -10, and -350 becomes 10.
    a = Wrap2Pi(a);
    return a > ENG_MATH_PI ? a - TWO_PI : a;
}

// The result never passes the target and lands on it exactly, which lets callers compare with ==
// or >= to see that a movement is over. The step must not be negative. A step larger than the
// distance arrives at once.
float StepTowards(float value, float target, float step)
{
    if (value < target)
        return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Suit of the entry as the celebration deals the deck by suit: hearts, clubs, diamonds, spades.
int SuitOfEntry(int index)
{
    // Entries 0-12 give suit 0, 13-25 suit 3, 26-38 suit 2 and 39-51 suit 1.
    const int d = index / 13;
    return d == 0 ? 0 : 4 - d;
}
} // namespace

// --- Life ---

AnimGameOver::AnimGameOver(Game *game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
    // The object owns this adapter, while m_host is the plain pointer the rest of the code uses,
    // whoever owns the host.
    m_own_host = std::make_unique<GameCelebrationHost>(game);
    m_host = m_own_host.get();
    Init();
}

AnimGameOver::AnimGameOver(CelebrationHost *host)
{
    DebugExitIfFalse(host != nullptr, ENG_FUNC, "No game_p.");
    // This host stays the caller's property and must live as long as the celebration uses it.
    m_host = host;
    Init();
}

void AnimGameOver::Init()
{
    m_services = m_host->GetServices();
    DebugExitIfFalse(m_services != nullptr, ENG_FUNC, "No game_p.");
    DebugExitIfFalse(m_services->GetGenClass() != nullptr, ENG_FUNC, "No gen_p.");
    DebugExitIfFalse(m_services->GetCards() != nullptr, ENG_FUNC, "No cards_p.");
    DebugExitIfFalse(m_services->GetAnim() != nullptr, ENG_FUNC, "No anim_p.");
    // The nine grid colours start white. Rendering later changes only red, green and blue, so
    // alpha keeps the 1 set here.
    for (_ColourRGBA &c : m_colours)
        c = {1, 1, 1, 1};
}

AnimGameOver::~AnimGameOver()
{
    DestroyGraphics();
}

GenClass *AnimGameOver::Gen()
{
    return m_services->GetGenClass();
}

Cards *AnimGameOver::GetCards()
{
    return m_services->GetCards();
}

float AnimGameOver::FrameTime() const
{
    return eng_main_frame_period;
}

_CardsAnimCard *AnimGameOver::GetCardEntry(int i)
{
    // The result is null when no celebration is on, when the index is outside the deck or when the
    // slot is gone. The pointer refers to a place in the slot's array and not to a particular
    // card: effect 2 moves the cards between places.
    if (!IsOn() || i < 0 || i >= CELEBRATION_NUM_CARDS)
        return nullptr;
    _CardsAnimSlot *slot = GetCards()->GetAnimSlot(m_slot);
    return slot ? &slot->cards[i] : nullptr;
}

// --- Start and stop ---

void AnimGameOver::Start(float speed)
{
    StartEffect(speed, RandInt(CELEBRATION_NUM_EFFECTS));
}

void AnimGameOver::StartEffect(float speed, int effect)
{
    // A bad number is reported and replaced by effect 0, so the celebration still runs.
    if (effect < 0 || effect >= CELEBRATION_NUM_EFFECTS)
    {
        DebugError(ENG_FUNC, "Bad effect %d.", effect);
        effect = 0;
    }
    // An earlier run must be closed before its slot number and effect are overwritten, because
    // Stop needs both to end the right animation.
    if (IsOn())
        Stop();
    // There are 27 oscillators because nine grid colours have three components each. Random phases
    // and rates keep them from pulsing together.
    for (int i = 0; i < 27; i++)
    {
        m_phases[i] = EngMiscRandFloat(TWO_PI, 0);
        m_rates[i] = Rand(0.1f, 0.3f, 1);
    }
    m_fade_stage = 0;
    m_brightness = 1;
    m_texts_done = 0;
    m_stage_fraction = 0;
    m_stage_number = 2;
    m_stage = 0;
    // The effects count on zeroed memory. Cards use their flags to tell whether they were set up,
    // effect 5 takes zero as "no wave running", and effect 3 counts its cycles from zero.
    std::memset(m_scratch, 0, sizeof(m_scratch));
    std::memset(m_cards, 0, sizeof(m_cards));
    std::memset(m_more, 0, sizeof(m_more));
    m_timer = 0;
    m_mode = 0;
    // TickAllCB clears this after the first tick, so an effect can do its one-time setup inside
    // its normal tick.
    m_first = 1;
    // Effect and speed are set before the animation is registered, because the callbacks read them
    // through the pointer handed over there.
    m_effect = effect;
    m_speed = speed;

    Cards *cards = GetCards();
    // Effect 0 moves one card per call. The others need the whole deck at once and use a single
    // callback for it.
    const bool per_card = effect == 0;
    if (!cards->SetupCustomAnimation(CELEBRATION_NUM_CARDS, speed, nullptr, per_card ? nullptr : TickAllCB,
                                     InitCardCB, per_card ? Ago1TickCardCB : nullptr, StopCB, this, 1))
    {
        DebugError(ENG_FUNC, "Could not start the celebration.");
        // A negative effect marks the celebration as off, so Tick and Render return at once and
        // IsOn reports 0.
        m_effect = -1;
        return;
    }
    m_slot = cards->GetCurrentAnimSlotNum();
    // Effect 1 keeps the table's view for now, because it begins with the cards on the deck's
    // place; it switches the view itself once they have shrunk away.
    if (effect != 1)
        m_host->SetCelebrationView(1);

    m_congratulations_token = EngLanguagesGetTokenNum("Game_Congratulations", 1);
    GenClass *gen = Gen();
    const char *name = gen->GetGameName(gen->currentGameNum);
    // The text falls back to an empty string when the lookup fails, so the second text never shows
    // the name from an earlier game.
    if (!EngLanguagesSetStringFromTokenWith1Arg("Game_GameCompleted", name ? name : "", m_completed_text,
                                                sizeof(m_completed_text)))
        m_completed_text[0] = 0;
    m_text_scale = 1.0f;
    EngMiscMakeStringUpperCase(m_completed_text);
    DebugNote("Celebration %d started.", effect);

    // The graphics come after the completed text and the text scale, since the text setup reads
    // both. If this step fails the celebration stays on, but Render draws nothing without the
    // triangle list.
    CreateGraphics();
    m_host->SetNearFarPlanes(1);
}

char AnimGameOver::IsOn()
{
    // The effect is tested first because the slot number only has a meaning while an effect is
    // set. The animation system can also end the slot on its own, so both tests are needed.
    return m_effect >= 0 && GetCards()->AnimIsOn(m_slot);
}

char AnimGameOver::IsShowing()
{
    // Fade stage 2 is reached when the backdrop has come up to full brightness, so this is still 0
    // during both halves of the fade.
    return IsOn() && m_fade_stage > 1;
}

void AnimGameOver::StopCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->Stop();
}

// This is reached by a direct call and also through StopCB from the animation system, so the slot
// is ended only while it is still on. The rest runs even when no celebration was active: the view
// is reset, the music stopped and the cursor shown either way.
void AnimGameOver::Stop()
{
    const bool was_running = m_effect >= 0;
    Cards *cards = GetCards();
    if (was_running && cards->AnimIsOn(m_slot))
        cards->AnimEnd(m_slot, 0);
    m_host->SetCelebrationView(0);
    // The lights are touched only if the fade got as far as replacing them. A stop during the
    // first fade leaves the table's own lights alone.
    if (m_lights_changed)
    {
        Gen()->SetupLights();
        m_lights_changed = 0;
    }
    m_effect = -1;
    m_host->StopMusic();
    DestroyGraphics();
    m_host->SetNearFarPlanes(0);
    m_host->ShowCursor();
    if (was_running)
        DebugNote("Celebration stopped.");
}

// --- Graphics ---

char AnimGameOver::CreateGraphics()
{
    // Asking again is harmless: existing graphics are kept, and without a running effect there is
    // nothing to create. Both cases count as success.
    if (m_graphics_created || m_effect < 0)
        return true;
    m_texture = new (std::nothrow) EngTexture();
    if (!m_texture)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    if (!m_texture->LoadFromFile(CELEBRATION_BACKDROP_FILE, 0, 0, 0))
    {
        DebugError(ENG_FUNC, "Could not load <%s>", CELEBRATION_BACKDROP_FILE);
        delete m_texture;
        m_texture = nullptr;
        return false;
    }
    m_triangles = new (std::nothrow) EngTriangleList();
    if (!m_triangles || !m_triangles->Create(ETLT_POS_COL_TEX, m_texture, 8))
    {
        if (m_triangles)
            DebugError(ENG_FUNC, "Could not create triangle list");
        else
            DebugErrorCode(ENG_FUNC, 'OMEM');
        // A failure undoes the earlier steps in reverse: first the list that was created with the
        // texture, then the texture. m_graphics_created is still 0 here, so DestroyGraphics would
        // not do this clean-up later.
        delete m_triangles;
        m_triangles = nullptr;
        m_texture->Unload();
        delete m_texture;
        m_texture = nullptr;
        return false;
    }
    SetBackdropTriangles(m_u, m_v, m_u + 3, m_v + 3);
    SetupTextEffects(0);
    m_graphics_created = 1;
    return true;
}

void AnimGameOver::DestroyGraphics()
{
    if (!m_graphics_created)
        return;
    delete m_triangles;
    m_triangles = nullptr;
    if (m_texture)
        m_texture->Unload();
    delete m_texture;
    m_texture = nullptr;
    m_texts[0].reset();
    m_texts[1].reset();
    // With -1 neither Tick nor Render looks at the texts, which were just released.
    m_current_text = -1;
    m_graphics_created = 0;
}

// The 2 x 2 squares of the screen, each cut along its rising diagonal; the corners of each
// triangle in normalised screen coordinates, then its square's lower-left corner.
namespace
{
struct BackdropTriangle
{
    float p[3][2];
    float square[2];
};
const BackdropTriangle backdrop_triangles[8] = {
    {{{-1, 0}, {-1, 1}, {0, 1}}, {-1, 0}},  {{{-1, 0}, {0, 1}, {0, 0}}, {-1, 0}},
    {{{0, 0}, {0, 1}, {1, 1}}, {0, 0}},     {{{0, 0}, {1, 1}, {1, 0}}, {0, 0}},
    {{{-1, -1}, {-1, 0}, {0, 0}}, {-1, -1}}, {{{-1, -1}, {0, 0}, {0, -1}}, {-1, -1}},
    {{{0, -1}, {0, 0}, {1, 0}}, {0, -1}},   {{{0, -1}, {1, 0}, {1, -1}}, {0, -1}},
};

// The colour number of a grid point: 0 top-left, then clockwise round the edge, 8 the centre.
int GridColour(float x, float y)
{
    // The corners are -1, 0 or 1, so adding one gives a table index. The top-left corner (-1, 1)
    // reads table[2][0], which is 0; the right middle (1, 0) reads table[1][2], which is 3.
    const int ix = (int)std::lround(x) + 1, iy = (int)std::lround(y) + 1; // 0..2, y up
    static const int table[3][3] = {
        {6, 5, 4}, // bottom row: left, middle, right
        {7, 8, 3}, // middle row
        {0, 1, 2}, // top row
    };
    return table[iy][ix];
}
} // namespace

void AnimGameOver::SetBackdropTriangles(float u, float v, float far_u, float far_v)
{
    if (!m_triangles)
        return;
    for (unsigned t = 0; t < 8; t++)
    {
        const BackdropTriangle &tri = backdrop_triangles[t];
        float vx[3], vy[3], tu[3], tv[3];
        for (int k = 0; k < 3; k++)
        {
            const float x = tri.p[k][0], y = tri.p[k][1];
            // Normalised coordinates become 640 x 480 units with y pointing down: x from -1 to 1
            // becomes 0 to 640, and y from 1 to -1 becomes 0 to 480.
            vx[k] = (x + 1) * 320;
            vy[k] = (1 - y) * 240;
            // Comparing floats exactly works here because both sides are the same literals from
            // the table, with no arithmetic between them.
            const bool left = x == tri.square[0], lower = y == tri.square[1];
            tu[k] = left ? u : far_u;
            tv[k] = lower ? v : far_v;
            // The colour depends only on the grid point, so triangles that meet there get the same
            // one and the colours run on across their edges.
            m_triangles->SetCornerColour(t, k, &m_colours[GridColour(x, y)]);
        }
        m_triangles->SetPositions2d(t, vx[0], vy[0], 0, vx[1], vy[1], 0, vx[2], vy[2], 0);
        m_triangles->SetTextureCoordinates(t, tu[0], tv[0], tu[1], tv[1], tu[2], tv[2]);
    }
}

char AnimGameOver::SetupTextEffects(char keep)
{
    // With keep set, the two text objects are reused and the current text stays as it is.
    // Otherwise, or when one is missing, both are made anew and the first text comes up.
    if (!keep || !m_texts[0] || !m_texts[1])
    {
        m_texts[0] = std::make_unique<TextEffects>();
        m_texts[1] = std::make_unique<TextEffects>();
        m_current_text = 0;
    }
    // The desktop layout's letter sizes.
    const _Vector2d pair = {0.18f, 0.36f};
    EngFont *font = m_services->GetFont();
    for (auto &t : m_texts)
        if (font)
            t->SetFont(font);
    m_texts[0]->SetScaleXY(pair, 0.94f);
    // At text scale 1 the letters of the second text are 0.198 by 0.396, ten percent larger than
    // the first.
    m_texts[1]->SetScale(pair.x * 1.1f * m_text_scale, pair.y * 1.1f * m_text_scale, 0.94f);
    for (auto &t : m_texts)
        t->SetPosition(0, 21, 0);
    m_texts[0]->SetString(EngLanguagesGetText("Game_Congratulations"));
    m_texts[1]->SetString(m_completed_text);

    const _ColourRGBA white = {1, 1, 1, 1};
    // One random colour serves both texts, and a new one is drawn on each setup. The components
    // stay between 0.6 and 1, so the colour remains bright.
    const _ColourRGBA random = {Rand(0.6f, 1.0f), Rand(0.6f, 1.0f), Rand(0.6f, 1.0f), 1};

    TextEffects *t = m_texts[0].get();
    // The objects may be reused from the last round, so the old script has to go before the new
    // one is added.
    t->ClearEffects();
    t->AddColour(1, 1, 1, 0)->SetTiming(0, 3, 0);
    t->AddFadeIn(0.2f, 0)->SetWaits(1);
    t->AddColourCycle(white, random, 0.1, 0.1, 0.1f);
    t->AddPulse(0.2f, 0.5f)->SetTiming(0, 1, 0);
    t->AddPause(8);
    t->AddFadeOut(0.5f, 0)->SetWaits(1);
    t->AddPause(5)->SetWaits(1);

    t = m_texts[1].get();
    t->ClearEffects();
    t->AddColourCycle(white, random, 0.1, 0.1, 0.1f);
    t->AddFadeIn(0.2f, 0);
    t->AddPause(3);
    TextEffectsEffect *hop = t->AddHop(0, 1, 0.7f, 0.2f);
    hop->SetTiming(0, 1, 0);
    hop->SetWaits(1);
    t->AddPause(6)->SetWaits(1);
    hop = t->AddHop(0, 1, 0.4f, 0.2f);
    hop->SetTiming(0, 1, 0);
    hop->SetWaits(1);
    t->AddPause(5);
    t->AddFadeOut(0.5f, 0)->SetWaits(1);
    t->AddPause(15)->SetWaits(1);
    return true;
}

// --- Tick ---

void AnimGameOver::Tick()
{
    if (m_effect < 0)
        return;
    if (m_current_text >= 0 && m_texts[m_current_text])
    {
        m_texts[m_current_text]->Tick();
        if (m_texts[m_current_text]->IsFinished())
        {
            // The texts take turns. Coming back to the first rebuilds both scripts, which also
            // draws a new colour.
            m_current_text = m_current_text == 0 ? 1 : 0;
            if (m_current_text == 0)
                SetupTextEffects(1);
            // The new text is ticked in the same frame, so it has gone through a tick before
            // Render draws it.
            if (m_texts[m_current_text])
                m_texts[m_current_text]->Tick();
        }
    }
    TickFade();
}

void AnimGameOver::TickFade()
{
    const float dt = FrameTime();
    const double now = eng_main_current_time;
    if (m_fade_stage == 0)
    {
        // The table goes dark in about 1.7 seconds (1 / 0.6). The return at positive brightness
        // keeps the scene unchanged until the screen is fully black.
        m_brightness -= 0.6f * dt;
        if (m_brightness > 0)
            return;
        m_brightness = 0;
        m_fade_stage = 1;
        // Card dimensions and lights change at brightness 0, where the dimming hides the switch
        // from table to backdrop.
        if (KivCards *kiv = m_services->GetKivCards())
            kiv->SetupDimensions(1.0f, 1.0f, 1, -1);
        // One point light in the player's light colour over the middle of the table, on the side
        // the card faces are lit from (-z, along their normal).
        float r = 1, g = 1, b = 1;
        if (_UserOptions *o = m_services->GetUserOptions())
            r = o->lightOptions.colour[0], g = o->lightOptions.colour[1], b = o->lightOptions.colour[2];
        EngLightsSetSinglePointLightSystem();
        EngLightsSetPointLightAttributes(0, r, g, b, 0, 0, 0, r, g, b, 0, 0, -150, 1, 0, 0, 400);
        // This tells Stop that the table's lights have to be set up again.
        m_lights_changed = 1;
        return;
    }
    if (m_fade_stage == 1)
    {
        // Coming up is half as fast as going down, about 3.3 seconds, so the whole fade takes
        // about 5.
        m_brightness += 0.3f * dt;
        if (m_brightness < 1)
            return;
        m_brightness = 1;
        m_fade_stage = 2;
        m_stage_clock = now;
        DebugNote("Celebration showing.");
        return;
    }
    bool began = false;
    if (now - m_stage_clock > 4)
    {
        m_stage_clock = now;
        // Stage numbers run from 2 to 19 and then start again at 2, one step about every four
        // seconds, so a full round takes about 72 seconds.
        m_stage_number = m_stage_number >= 19 ? 2 : m_stage_number + 1;
        began = true;
    }
    m_stage_fraction = (float)((now - m_stage_clock) * 0.25);
    if (m_stage_fraction > 1)
        m_stage_fraction = 1;
    // The number starts at 2 and first exceeds 5 at the fourth step, some 16 seconds after the
    // fade. The flag then stays set for the rest of the celebration, even when the numbers start
    // over.
    if (began && m_stage_number > 5)
        m_texts_done = 1;
}

// --- Render ---

void AnimGameOver::Render()
{
    if (m_effect < 0 || !m_triangles)
        return;
    const float dt = FrameTime();
    // Scrolling and colours advance here and not in Tick, so rendering twice in a frame would move
    // them twice. Taking off a whole unit keeps the fraction, so the offset does not lose its
    // place.
    m_u += 0.06f * dt;
    m_v += 0.07f * dt;
    if (m_u > 1)
        m_u -= 1;
    if (m_v > 1)
        m_v -= 1;
    for (int i = 0; i < 27; i++)
    {
        // Oscillator i drives colour i / 3, and the remainder picks the component: number 4 is the
        // green of colour 1.
        float *component = i % 3 == 0 ? &m_colours[i / 3].r : (i % 3 == 1 ? &m_colours[i / 3].g : &m_colours[i / 3].b);
        *component = EngMiscThrobTick(&m_phases[i], m_rates[i] * dt, nullptr) * 0.5f + 0.2f;
    }
    Cards *cards = GetCards();
    // The celebration draws the whole screen on an empty depth buffer: the depth the table's
    // last frame left (seen from the table's camera) would hide the flying cards and letters.
    if (eng_current_device)
        eng_current_device->ClearZBuffer();
    if (m_fade_stage >= 1 && eng_current_device)
    {
        eng_current_device->PrepareFor2D(true);
        // The triangles are rewritten before drawing because both the texture offset and the
        // corner colours have just changed.
        SetBackdropTriangles(m_u, m_v, m_u + 3, m_v + 3);
        m_triangles->Draw();
        eng_current_device->RestoreAfter2D();
    }
    // While the table fades out it is drawn as in the game, board and card groups included. From
    // stage 1 on only the flying cards are drawn, over the backdrop.
    if (m_fade_stage == 0)
    {
        m_host->RenderBoard();
        cards->EnableCardBlending();
        Gen()->RenderCardGroups();
        cards->DisableCardBlending();
    }
    else
    {
        cards->EnableCardBlending();
        m_host->RenderFlyingCards();
        cards->DisableCardBlending();
    }
    _UserOptions *options = m_services->GetUserOptions();
    const int mode = options ? options->celebration : 0;
    // Option 1 shows the texts throughout and option 2 only until m_texts_done is set. Other
    // values, or no player options, show none.
    if ((mode == 1 || (mode == 2 && !m_texts_done)) && m_fade_stage >= 1 && m_current_text >= 0 &&
        m_texts[m_current_text])
    {
        m_texts[m_current_text]->RenderAll();
        m_host->UpdateCameraLightsAndBoard();
    }
    if (m_fade_stage <= 1)
        EngDimRender(1 - m_brightness);
}

// --- The cards ---

void AnimGameOver::InitCardCB(int index, _CardsAnimCard *c, void *value)
{
    AnimGameOver *self = static_cast<AnimGameOver *>(value);
    Cards *cards = self->GetCards();
    // The flying cards belong to no card groups, so there is neither a source nor a destination.
    c->from = c->to = nullptr;
    c->state = 0;
    c->progress = 0;
    c->in_flight = 1;
    c->current_group_pos = {0, 0, 0};
    c->current_group_angle = 0;
    c->current_card_pos = {0, 80, -100};
    c->current_rot = {0, 0, 0};
    c->end_card_pos = {0, 0, 0};
    c->end_rot = {0, 0, 0};
    c->speed = self->m_speed;
    const _LoadCardsDimensions &d = load_cards_dimensions;
    c->scale = {d.x_scale, d.y_scale, (d.x_scale + d.y_scale) / 2};
    c->drawn_card.cards = cards;
    c->drawn_card.Init();
    // The ranks fall within a suit: entry 0 is rank 13 and entry 12 is rank 1. Entries 12 and 51
    // are therefore the aces that effect 6 uses as its movers.
    c->drawn_card.SetCard(SuitOfEntry(index), 13 - index % 13);
    c->drawn_card.face_up = 1;
    // The choreographies turn cards over, so both sides have to be drawn.
    c->drawn_card.two_sided = 1;
    self->m_cards[index] = {};
    self->SyncCard(c);
}

// The effects work on the current position, rotation and scale of the entry only. This copies them
// to the card that is drawn; a change made without it does not show.
void AnimGameOver::SyncCard(_CardsAnimCard *c)
{
    c->in_flight = 1;
    c->drawn_card.SetPositionRotationAndScale(&c->current_card_pos, &c->current_rot, &c->scale);
}

void AnimGameOver::SyncAll()
{
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        if (_CardsAnimCard *c = GetCardEntry(i))
            SyncCard(c);
}

void AnimGameOver::DealDeck(char by_rank)
{
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        if (!c)
            return;
        // By rank, four neighbours share a rank and go through suits 2, 3, 0, 1: entries 0-3 are
        // rank 13 and entries 48-51 are rank 1. Only the faces change, while positions and motion
        // stay with the entries.
        if (by_rank)
            c->drawn_card.SetCard((i % 4 + 2) % 4, 13 - i / 4);
        else
            c->drawn_card.SetCard(SuitOfEntry(i), 13 - i % 13);
    }
}

void AnimGameOver::TickAllCB(int, void *value)
{
    AnimGameOver *self = static_cast<AnimGameOver *>(value);
    switch (self->m_effect)
    {
        case 1: self->Ago2TickAll(); break;
        case 2: self->Ago3TickAll(); break;
        case 3: self->Ago4TickAll(); break;
        case 4: self->Ago5TickAll(); break;
        case 5: self->Ago6TickAll(); break;
        case 6: self->Ago7TickAll(); break;
        case 7: self->Ago8TickAll(); break;
        default: return;
    }
    // The flag is cleared after the effect has run, so its helpers also see the first tick as
    // such. The sync that follows brings the whole deck's new state to the drawn cards in one go.
    self->m_first = 0;
    self->SyncAll();
}

// Effect 0: two rings of 26 cards turning around the centre.
void AnimGameOver::Ago1TickCardCB(int index, _CardsAnimCard *c, void *value)
{
    static_cast<AnimGameOver *>(value)->Ago1TickCard(index, c);
}

void AnimGameOver::Ago1TickCard(int i, _CardsAnimCard *c)
{
    const float dt = FrameTime();
    // Speed and frame time are combined once, so a faster celebration speeds up the flight, the
    // ring's turning and the shrinking together.
    const float e = c->speed * dt * 3;
    _CelebrationCard &k = m_cards[i];
    float &angle = k.v[0], &x_radius = k.v[1], &y_radius = k.v[2], &angle_factor = k.v[3], &spin_factor = k.v[4];
    if (!k.b[0])
    {
        k.b[0] = 1;
        // Each ring has 26 places, about 13.8 degrees apart, and i % 26 gives both halves of the
        // deck the same set of angles.
        angle = (i % 26) * TWO_PI / 26;
        c->end_card_pos.z = RING_HEIGHT;
        c->end_rot = {0, 0, angle};
        if (i >= 26)
        {
            x_radius = 16, y_radius = 16, angle_factor = 0.8f, spin_factor = 1.2f;
        }
        else
        {
            // The negative x radius mirrors the outer ring, so with the same sign of sway it turns
            // against the inner one.
            x_radius = -24, y_radius = 24, angle_factor = 0.5f, spin_factor = 2.5f;
            c->end_rot.y = ENG_MATH_PI;
        }
        if (i < 13)
            c->end_rot.z = Wrap2Pi(angle + ENG_MATH_PI);
    }
    // The shared oscillators move once a frame.
    if (i == 0)
    {
        ring_sway += ring_sway_rate * 0.02f * dt;
        // The direction is part of the test, so a value slightly past its limit turns back once
        // and does not flip on every frame. The sway passes through zero, which reverses both
        // rings, while the spin turns back near 0.1 and 2.
        if ((ring_sway > 10 && ring_sway_rate > 0) || (ring_sway < -10 && ring_sway_rate < 0))
            ring_sway_rate = -ring_sway_rate;
        ring_spin += ring_spin_rate * 0.007f * dt;
        if ((ring_spin > 2 && ring_spin_rate > 0) || (ring_spin < 0.1f && ring_spin_rate < 0))
            ring_spin_rate = -ring_spin_rate;
    }
    // Each card waits for the one before it to leave its first phase.
    _CardsAnimCard *previous = i > 0 ? GetCardEntry(i - 1) : nullptr;
    const bool may_go = i == 0 || (previous && previous->state >= 1);
    if (c->state == 0 && may_go)
    {
        // The first card skips the wait. The others count up to 1 only after the card before them
        // has left state 0, so the deck leaves as a chain.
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
        // The fraction grows from 0 to 1 while progress goes from 1 to 2. At the end it is exactly
        // 1, which puts the card at height 12.992 before the next state.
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
        // The target keeps moving, so each frame closes a growing share of what is left. At speed
        // 1 progress needs about 33 seconds for this state, but the card is close to its place
        // well before that.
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
        // From here on the card is fixed to its place in the ring and takes over its motion
        // directly.
        c->current_card_pos = c->end_card_pos;
        c->current_rot = c->end_rot;
    }
    if (c->state >= 2)
    {
        c->scale.x = StepTowards(c->scale.x, 0.8f, 1.1f * e);
        c->scale.y = StepTowards(c->scale.y, 0.8f, 1.1f * e);
        c->scale.z = StepTowards(c->scale.z, 0.8f, 1.1f * e);
    }
    // The place in the ring moves in every state, also for waiting cards. Cards of one ring take
    // equal angle steps, so the spacing holds until the last one arrives.
    c->end_card_pos.x = std::sin(angle) * x_radius;
    c->end_card_pos.y = std::cos(angle) * y_radius;
    angle = Wrap2Pi(angle + e * angle_factor * 0.2f * ring_sway);
    // At speed 1 and ring_spin 1 this is 3 * 2.5 * 15 = 112.5 degrees a second for the outer ring
    // and 54 for the inner one.
    c->end_rot.y = Wrap2Pi(c->end_rot.y + e * spin_factor * 15 * ring_spin * DEG);
    SyncCard(c);
}

// Effect 1: the cards shrink away, reappear at the centre and fly in slow 3D figures.
void AnimGameOver::Ago2TickAll()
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
        const float top = stock.z + gen->gen.vars.numCards * cards->GetCardThickness();
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            // The cards start on top of the deck as it stands on the table, so its height depends
            // on how many cards are in play.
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
            // The step is so large that a card of ordinary scale vanishes in one frame. The scale
            // ends at exactly 0, which the growth in stage 2 starts from.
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
        // The view changes only now, when the cards have no size and the jump to the centre cannot
        // be seen. Growing takes about ten seconds, and the flight code below already runs
        // meanwhile.
        m_host->SetCelebrationView(1);
        bool grown = true;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CardsAnimCard *c = GetCardEntry(i);
            const float s = StepTowards(c->scale.x, 1, 0.1f * dt);
            c->scale = {s, s, s};
            grown = grown && s >= 1;
        }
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
            // The last entry is released first: entry 51 after 0.09 seconds and entry 0 after
            // 4.68, counted from the first tick.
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
                // These phases start the flight without a jump. The sines of x and y are 0, and
                // the sine of 1.5 pi is -1, so the height offset is 16 - 16 = 0 above the saved
                // position.
                k.v[0] = 0, k.v[1] = 0, k.v[2] = 1.5f * ENG_MATH_PI;
                k.v[3] = c->current_card_pos.x, k.v[4] = c->current_card_pos.y, k.v[5] = c->current_card_pos.z;
            }
            continue;
        }
        // The rates are shared by the deck, so the cards follow the same figure, each behind by
        // the time it was released later.
        k.v[0] += a * dt, k.v[1] += b * dt, k.v[2] += c3 * dt;
        c->current_card_pos.x = k.v[3] + std::sin(k.v[0]) * hw * 0.5f;
        c->current_card_pos.y = k.v[4] + std::sin(k.v[1]) * hh * 0.525f;
        c->current_card_pos.z = k.v[5] + 16 + 16 * std::sin(k.v[2]);
        c->current_rot.y = Wrap2Pi(c->current_rot.y + spin1 * DEG * dt);
        c->current_rot.z = Wrap2Pi(c->current_rot.z + spin2 * DEG * dt);
    }
    // The figure rates drift, each drift turning back at its limit.
    struct
    {
        float *value, *drift, limit;
    } drifts[3] = {{&a, &da, 1.5f}, {&b, &db, 1.5f}, {&c3, &dc, 2}};
    for (auto &d : drifts)
    {
        *d.value += *d.drift * dt;
        // A rate may start beyond its limit: c3 is drawn from 2.5 to 4 against a limit of 2.
        // Testing the drift's direction turns it back once and then lets it return.
        if ((*d.value > d.limit && *d.drift > 0) || (*d.value < -d.limit && *d.drift < 0))
            *d.drift = -*d.drift;
    }
}

// Effect 2: a stream of cards travelling through depth, recycled at the back.
void AnimGameOver::Ago3TickAll()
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
            // The cards are spaced about 5.77 apart, from depth 150 to about 444. At 10 units a
            // second the first reaches the front after 15 seconds, then one follows about every
            // 0.58 seconds.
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
    // Entries and their private data move together, otherwise a card would carry on with another's
    // depth. The count limits the loop to one pass through the deck, however long the frame was.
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
        // The last card is at most about 294 behind the first, so adding 300 places it one spacing
        // behind the end and keeps the depths in ascending order.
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
    // Each card's size follows its depth.
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const _CelebrationCard &k = m_cards[i];
        // The size is in proportion to the depth: 0.45 at 150 and 0.9 at 300. It reaches 0 at the
        // front, so a card has no size when it is moved to the back.
        const float s = k.v[0] * 0.9f / 300;
        c->scale = {s, s, s};
        c->current_card_pos = {k.v[1], k.v[2], -k.v[0]};
    }
}

// Effect 3: a breathing spiral that flips over and re-sorts by suit or rank.
void AnimGameOver::Ago4TickAll()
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
        // The first cycle is never turned over, since the counter is still 0 then.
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
    // Turning the spiral over runs at 20 degrees a second, so half a turn takes 9 seconds and
    // continues across frames after the mode has changed.
    flip = StepTowards(flip, m_mode ? ENG_MATH_PI : 0, 20 * DEG * dt);
    const float wx = gen->boardHalfWidth - cards->GetCardWidth();
    const float wy = gen->boardHalfHeight - cards->GetCardHeight();
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const float f = m_cards[i].v[0];
        // The fraction f runs from 1/54 to 52/54. With a spread of 3 the last card is turned by
        // almost three full circles and the first hardly at all, which winds the line into a
        // spiral; the radius grows with f as well.
        const float turn = spread * f * TWO_PI;
        const float a = angle + turn;
        c->current_card_pos.x = std::sin(a) * wx * spread * 0.1f * (f + 0.5f);
        c->current_card_pos.y = std::cos(a) * wy * spread * 0.1f * (f + 0.5f);
        c->current_card_pos.z = 0;
        c->current_rot.x = flip;
        c->current_rot.z = m_mode ? turn : -turn;
    }
}

// Effect 4: cards bouncing around the board, then gathering at the centre, again and again.
void AnimGameOver::Ago5TickAll()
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
        // The bouncing lasts 15 to 44 seconds. This stage runs once per round so that the end time
        // is fixed before the cards move.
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
            // Only a card that is still heading outwards is turned round, so one that is beyond
            // the edge after a long frame can come back without flipping again.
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
                // The cards unwind towards 0 next. Bringing the angles into -180..180 first gives
                // them the short way: 350 degrees becomes -10 and needs 10 degrees of turning, not
                // 350.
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
        // Exact zero can be tested because StepTowards lands on its target. At 90 degrees a second
        // the longest way, 180 degrees, takes two seconds.
        const bool unwound = c->current_rot.x == 0 && c->current_rot.y == 0 && c->current_rot.z == 0;
        all_home = all_home && arrived && unwound;
    }
    if (all_home)
        m_stage = 0;
}

// Effect 5: a drifting field of cards with travelling waves of flips.
void AnimGameOver::Ago6TickAll()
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
    // The due times are doubles like the clock they are compared with. The running flags and the
    // turn mode above live in the float array and hold whole numbers.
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
        // The first and last entries are the ends of the line and stand for the whole field. If
        // either target has left the board, pattern 4 brings the cards back; otherwise that
        // happens one time in nine.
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
    // The flow rate follows its drawn value slowly, closing about 17 percent of the difference per
    // second, so a new pattern does not jerk the field.
    rate += (drawn_rate - rate) * 0.17453292f * dt;
    const float throb = EngMiscThrobTick(&pulse_phase, pulse_rate * dt, nullptr);
    radius += (throb * drift - radius) * 0.17453292f * dt;
    if (pulse_phase >= ENG_MATH_PI)
    {
        pulse_phase -= ENG_MATH_PI;
        redraw_flow();
    }
    // The waves: idle until due, then running from their start position.
    if (!turn_running && now >= turn_due)
        turn_running = 1, turn_pos = -2.1f, turn_rate = Rand(0.02f, 0.3f);
    if (turn_running)
    {
        turn_pos += turn_rate * dt;
        if (turn_pos > 2.1f)
        {
            turn_running = 0;
            // The four modes fit together: x goes from 180 to 360 degrees, then 0 to 180, then y
            // goes from 0 to 180 and 180 to 360. Each starts at an angle equal to the one last
            // reached on that axis, and the first matches the deck's starting x of 180.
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
    tilt_amount = StepTowards(tilt_amount, tilt_target, 30 * dt);
    const float k = 100 * dt;
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        _CardsAnimCard *c = GetCardEntry(i);
        const float f = m_cards[i].v[0];
        const float u = theta + f * ENG_MATH_PI;
        const float s = std::sin(u) * radius, co = std::cos(u) * radius;
        _Vector3d &t = c->end_card_pos;
        switch (m_mode)
        {
            case 0: t.x += k * s * W, t.y += k * co * H; break;
            case 1: t.x += k * co * W, t.y += k * s * H; break;
            // The product of two small offsets is far smaller than either. With a radius of 0.005
            // it is at most 0.0000125, and the factor 1000 brings it to 0.0125, near the size of
            // the other patterns.
            case 2: t.x += k * co * s * 1000 * W, t.y += k * co * H; break;
            case 3: t.x += k * (co + s) * 0.5f * W, t.y += k * co * H; break;
            default:
                // The gathering pattern moves the targets home by one card width and one card
                // height per second.
                t.x = StepTowards(t.x, 0, W * dt);
                t.y = StepTowards(t.y, 0, H * dt);
                break;
        }
        if (turn_running)
        {
            const float value = Clamp(turn_pos - f, -1, 1);
            switch ((int)turn_mode)
            {
                case 0: c->end_rot.x = (value * 90 + 270) * DEG; break;
                case 1: c->end_rot.x = (value * 90 + 90) * DEG; break;
                case 2: c->end_rot.y = (value * 90 + 90) * DEG; break;
                default: c->end_rot.y = (value * 90 + 270) * DEG; break;
            }
        }
        // An idle tilt counts as -1. The cosine is the same at -1 and 1, so a card has the full
        // tilt amount before and after the wave and swings to its negative in the middle.
        const float tilt_value = tilt_running ? Clamp(tilt_pos - f, -1, 1) : -1;
        c->end_rot.z = -std::cos(tilt_value * ENG_MATH_PI) * tilt_amount * DEG;
        c->current_card_pos.x += (t.x - c->current_card_pos.x) * 0.3f;
        c->current_card_pos.y += (t.y - c->current_card_pos.y) * 0.3f;
        c->current_card_pos.z += (t.z - c->current_card_pos.z) * 0.3f;
        // The position is eased, but the rotation is taken over directly, because the waves
        // already change it gradually.
        c->current_rot = c->end_rot;
    }
}

// Effect 6: two moving aces push the other cards around, which are drawn back to the centre.
void AnimGameOver::Ago7TickAll()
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
        if ((c->current_card_pos.x > hw && k.v[0] > 0) || (c->current_card_pos.x < -hw && k.v[0] < 0))
            k.v[0] = k.v[0] > 0 ? -Rand(4, 10) : Rand(4, 10);
        if ((c->current_card_pos.y > hh && k.v[1] > 0) || (c->current_card_pos.y < -hh && k.v[1] < 0))
            k.v[1] = k.v[1] > 0 ? -Rand(4, 10) : Rand(4, 10);
        // For the aces the target is the position itself; they are not eased and the loop below
        // leaves them out.
        c->end_card_pos = c->current_card_pos;
    }
    const _Vector3d hearts = GetCardEntry(12)->current_card_pos, spades = GetCardEntry(51)->current_card_pos;
    for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
    {
        if (i == 12 || i == 51)
            continue;
        _CardsAnimCard *c = GetCardEntry(i);
        _Vector3d &t = c->end_card_pos;
        // The weight sets how strongly a card reacts to pushes and to the pull home. Entry 0 gets
        // 5.4 and entry 26 only 0.2, so cards in one spot drift apart.
        const float weight = (i % 13) / 13.0f + std::fabs((float)(i - 26)) * 0.2f + 0.2f;
        const bool feels_spades = i <= 12 || (i >= 26 && i <= 38);
        float closeness[2];
        for (int a = 0; a < 2; a++)
        {
            const _Vector3d &ace = a == 0 ? hearts : spades;
            const float ox = t.x - ace.x, oy = t.y - ace.y;
            const float d = std::sqrt(ox * ox + oy * oy);
            // Entries 0-12 and 26-38, hearts and diamonds, feel the ace of spades fully and the
            // ace of hearts at one percent. For clubs and spades it is the other way round.
            const float full = (a == 1) == feels_spades ? 1.0f : 0.01f;
            const float push = weight * 0.03f * std::fmax(0.0f, hh - d) * 22 * dt * full;
            // The push multiplies the offset itself, so no division by the distance is needed and
            // a card exactly on an ace is simply not moved. Beyond half the board height the push
            // is 0.
            t.x += ox * push;
            t.y += oy * push;
            closeness[a] = std::fmax(0.0f, hh - d);
        }
        const float d = std::sqrt(t.x * t.x + t.y * t.y);
        // The pull home grows with the square of the distance from the centre, so it is weak in
        // the middle and strong for a card pushed far out.
        t.x -= weight * 0.0004f * t.x * d * 22 * dt;
        t.y -= weight * 0.0004f * t.y * d * 22 * dt;
        t.z = 0;
        const float close = std::fmax(closeness[0], closeness[1]);
        // A card near an ace is turned, one way for hearts and the other for spades. Away from
        // both, its target angle returns to 0 at 100 degrees a second.
        if (close > 10)
        {
            const float change = 0.1f * close * dt;
            c->end_rot.z += closeness[0] >= closeness[1] ? -change : change;
        }
        else
            c->end_rot.z = StepTowards(c->end_rot.z, 0, 1.7453293f * dt);
        // The card closes the share dt of its distance. The clamp keeps a frame longer than a
        // second from carrying it past the target.
        c->current_card_pos.x += (t.x - c->current_card_pos.x) * Clamp(dt, 0, 1);
        c->current_card_pos.y += (t.y - c->current_card_pos.y) * Clamp(dt, 0, 1);
        c->current_card_pos.z += (t.z - c->current_card_pos.z) * Clamp(dt, 0, 1);
        c->current_rot.z += (c->end_rot.z - c->current_rot.z) * 0.0034906585f * dt;
    }
}

// Effect 7: a snake of cards following a leader card.
void AnimGameOver::Ago8TickAll()
{
    GenClass *gen = Gen();
    const float dt = FrameTime();
    const float hw = gen->boardHalfWidth, hh = gen->boardHalfHeight;
    const int lead = CELEBRATION_NUM_CARDS - 1;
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
        // A cycle ends once the turns exceed a limit of 10 to 39. Deals of new speeds happen then
        // too, but directions, spin and the start at the centre are set only on the first tick.
        limit = 10 + (float)RandInt(30);
        turns = 0;
        for (int i = 0; i < CELEBRATION_NUM_CARDS; i++)
        {
            _CelebrationCard &k = m_cards[i];
            k.v[0] = Rand(12, 30), k.v[1] = Rand(10, 20);
            k.v[2] = Rand(0.05f, 0.8f), k.v[3] = Rand(0.02f, 0.5f);
            k.v[4] = 0.9f;
        }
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
        // Taking off 0.5 centres the throb, so a value between 0 and 1 covers the board from edge
        // to edge.
        leader->current_card_pos.x = (EngMiscThrobTick(&phase_x, lk.v[2] * dt, &cx) - 0.5f) * gen->boardWidth;
        leader->current_card_pos.y = (EngMiscThrobTick(&phase_y, lk.v[3] * dt, &cy) - 0.5f) * gen->boardHeight;
        if (cx || cy)
        {
            // A finished swing counts as four turns against one for a bounce in the other mode.
            // With a limit of 10 the cycle ends at the third swing, when the count is 12.
            turns += 4;
            draw_spin();
        }
    }
    else
    {
        _Vector3d &p = leader->current_card_pos;
        p.x += lk.v[0] * dir_x * dt;
        p.y += lk.v[1] * dir_y * dt;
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
    // The loop runs from the leader backwards, so each card follows a neighbour that has already
    // moved in this frame. The other direction would add a frame of delay per card.
    for (int i = lead - 1; i >= 0; i--)
    {
        _CardsAnimCard *c = GetCardEntry(i), *next = GetCardEntry(i + 1);
        const float f = 0.1f * dt * m_cards[i].v[4];
        // The target lies a little short of the neighbour, by the share f of the gap. At 60 frames
        // a second f is 0.0015.
        c->end_card_pos.x = next->current_card_pos.x - f * (next->current_card_pos.x - c->current_card_pos.x);
        c->end_card_pos.y = next->current_card_pos.y - f * (next->current_card_pos.y - c->current_card_pos.y);
        c->end_card_pos.z = next->current_card_pos.z - f * (next->current_card_pos.z - c->current_card_pos.z);
        c->end_rot.x = next->current_rot.x - f * WrapPi(next->current_rot.x - c->current_rot.x);
        c->end_rot.z = next->current_rot.z - f * WrapPi(next->current_rot.z - c->current_rot.z);
        // At 60 frames a second a card closes a sixth of its distance. The clamp makes a frame
        // longer than 0.1 seconds land on the target instead of passing it.
        const float move = Clamp(10 * dt, 0, 1), turn = Clamp(5 * dt, 0, 1);
        c->current_card_pos.x += (c->end_card_pos.x - c->current_card_pos.x) * move;
        c->current_card_pos.y += (c->end_card_pos.y - c->current_card_pos.y) * move;
        c->current_card_pos.z += (c->end_card_pos.z - c->current_card_pos.z) * move;
        // The leader's angle jumps from 360 to 0 when it wraps. Taking the shorter way turns a
        // follower from 359 to 1 degree by 2 degrees, not back by 358.
        c->current_rot.x += WrapPi(c->end_rot.x - c->current_rot.x) * turn;
        c->current_rot.z += WrapPi(c->end_rot.z - c->current_rot.z) * turn;
    }
}
