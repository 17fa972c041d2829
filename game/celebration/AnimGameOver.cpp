// AnimGameOver: the end-of-game celebration's life, the fade from the table to the backdrop,
// the backdrop's scrolling and colours, the two text scripts and the cards' common steps. The
// eight card choreographies are in the other files of this folder, one each.

#include "game/celebration/AnimGameOver.h"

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
#include "game/celebration/CelebrationMath.h"

using namespace celebration;

namespace
{

// The celebration on the game's own components.
class GameCelebrationHost : public CelebrationHost
{
public:
    // The game is held but not owned. Calls that need the card animations, the board, the sound or
    // the window do nothing while that component is null.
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
} // namespace

// --- Life ---

AnimGameOver::AnimGameOver(Game *game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
    // m_own_host owns the adapter, while the rest of the class works through m_host. The other
    // constructor leaves m_own_host empty, so its caller must keep the host alive as long as the
    // celebration is used.
    m_own_host = std::make_unique<GameCelebrationHost>(game);
    m_host = m_own_host.get();
    Init();
}

AnimGameOver::AnimGameOver(CelebrationHost *host)
{
    DebugExitIfFalse(host != nullptr, ENG_FUNC, "No game_p.");
    m_host = host;
    Init();
}

void AnimGameOver::Init()
{
    // The services pointer is kept for the object's life, but the components behind it are fetched
    // again at each use.
    m_services = m_host->GetServices();
    DebugExitIfFalse(m_services != nullptr, ENG_FUNC, "No game_p.");
    DebugExitIfFalse(m_services->GetGenClass() != nullptr, ENG_FUNC, "No gen_p.");
    DebugExitIfFalse(m_services->GetCards() != nullptr, ENG_FUNC, "No cards_p.");
    DebugExitIfFalse(m_services->GetAnim() != nullptr, ENG_FUNC, "No anim_p.");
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
    // Entries exist only while the animation runs, so callers must be ready for null even with a
    // valid index.
    if (!IsOn() || i < 0 || i >= CELEBRATION_NUM_CARDS)
        return nullptr;
    _CardsAnimSlot *slot = GetCards()->GetAnimSlot(m_slot);
    return slot ? &slot->cards[i] : nullptr;
}

// --- Start and stop ---

void AnimGameOver::Start(float speed)
{
    // CORVELLA_CELEBRATION_EFFECT=digits (each 0 to 7), for the whole-program tests: the run's
    // celebrations take those effects in turn instead of one chosen by chance.
    const char *chosen = std::getenv("CORVELLA_CELEBRATION_EFFECT");
    const size_t n = chosen ? strlen(chosen) : 0;
    // The variable counts only if each of its characters is a digit from 0 to 7; an empty or mixed
    // value falls through to the random choice.
    if (n > 0 && strspn(chosen, "01234567") == n)
    {
        // The counter outlives a single celebration: "305" gives effects 3, 0, 5 and then 3 again.
        StartEffect(speed, chosen[m_chosen_starts++ % n] - '0');
        return;
    }
    StartEffect(speed, RandInt(CELEBRATION_NUM_EFFECTS));
}

// Resets the state of the last run, sets up the card animation, then prepares the texts and
// graphics. A number out of range is logged and replaced by effect 0.
void AnimGameOver::StartEffect(float speed, int effect)
{
    if (effect < 0 || effect >= CELEBRATION_NUM_EFFECTS)
    {
        DebugError(ENG_FUNC, "Bad effect %d.", effect);
        effect = 0;
    }
    // A running celebration is stopped first, which also frees its graphics; otherwise
    // CreateGraphics would find them present and keep the old texts.
    if (IsOn())
        Stop();
    // Nine backdrop colours with three components each make 27 values. Each gets its own phase and
    // rate, so the components drift independently.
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
    std::memset(m_scratch, 0, sizeof(m_scratch));
    std::memset(m_cards, 0, sizeof(m_cards));
    std::memset(m_more, 0, sizeof(m_more));
    m_timer = 0;
    m_mode = 0;
    m_first = 1;
    m_effect = effect;
    // InitCardCB reads m_speed, so it has to be set before the card animation is set up.
    m_speed = speed;

    // Effect 0 moves each card by itself, the others all the cards at once.
    static const CardsAnimSlotCB all_cards_ticks[CELEBRATION_NUM_EFFECTS] = {
        nullptr,       &Ago2TickAllCB, &Ago3TickAllCB, &Ago4TickAllCB,
        &Ago5TickAllCB, &Ago6TickAllCB, &Ago7TickAllCB, &Ago8TickAllCB};
    Cards *cards = GetCards();
    const bool per_card = effect == 0;
    // The callbacks are static, so this object travels as their value argument and is cast back
    // there. Only one of the two tick callbacks is given: the per-card one for effect 0, the
    // all-cards one for the rest.
    if (!cards->SetupCustomAnimation(CELEBRATION_NUM_CARDS, speed, nullptr, all_cards_ticks[effect], InitCardCB,
                                     per_card ? Ago1TickCardCB : nullptr, StopCB, this, 1))
    {
        DebugError(ENG_FUNC, "Could not start the celebration.");
        // With -1 in m_effect, Tick, Render and IsOn treat the celebration as not running.
        m_effect = -1;
        return;
    }
    // GetCardEntry, IsOn and Stop find the cards through this slot number.
    m_slot = cards->GetCurrentAnimSlotNum();
    if (effect != 1)
        m_host->SetCelebrationView(1);

    m_congratulations_token = EngLanguagesGetTokenNum("Game_Congratulations", 1);
    GenClass *gen = Gen();
    const char *name = gen->GetGameName(gen->currentGameNum);
    // The text must be complete before CreateGraphics below, because SetupTextEffects hands it to
    // the second text. If the token cannot be filled in, the line stays empty.
    if (!EngLanguagesSetStringFromTokenWith1Arg("Game_GameCompleted", name ? name : "", m_completed_text,
                                                sizeof(m_completed_text)))
        m_completed_text[0] = 0;
    m_text_scale = 1.0f;
    EngMiscMakeStringUpperCase(m_completed_text);
    DebugNote("Celebration %d started.", effect);

    CreateGraphics();
    m_host->SetNearFarPlanes(1);
}

char AnimGameOver::IsOn()
{
    // m_slot keeps its number after a stop, so the slot alone does not prove that the celebration
    // is running; m_effect has to agree.
    return m_effect >= 0 && GetCards()->AnimIsOn(m_slot);
}

char AnimGameOver::IsShowing()
{
    return IsOn() && m_fade_stage > 1;
}

void AnimGameOver::StopCB(int, void *value)
{
    static_cast<AnimGameOver *>(value)->Stop();
}

// Can be called with nothing running: the view, planes, music and cursor are still reset, while
// the card animation is ended only if its slot is active.
void AnimGameOver::Stop()
{
    const bool was_running = m_effect >= 0;
    Cards *cards = GetCards();
    if (was_running && cards->AnimIsOn(m_slot))
        cards->AnimEnd(m_slot, 0);
    m_host->SetCelebrationView(0);
    // TickFade replaces the lights only once the table is black. A stop before that moment leaves
    // the table's lights untouched.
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
    // With no celebration running there is nothing to build, and that counts as success.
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
    // The triangle list is created on the texture, so the texture has to be loaded first.
    if (!m_triangles || !m_triangles->Create(ETLT_POS_COL_TEX, m_texture, 8))
    {
        if (m_triangles)
            DebugError(ENG_FUNC, "Could not create triangle list");
        else
            DebugErrorCode(ENG_FUNC, 'OMEM');
        // A failure here undoes the texture too. m_graphics_created stays 0, so a later call
        // starts from the beginning.
        delete m_triangles;
        m_triangles = nullptr;
        m_texture->Unload();
        delete m_texture;
        m_texture = nullptr;
        return false;
    }
    // The far edge lies 3 beyond the near one, so each of the four squares spans three widths and
    // heights of the picture.
    SetBackdropTriangles(m_u, m_v, m_u + 3, m_v + 3);
    SetupTextEffects(0);
    m_graphics_created = 1;
    return true;
}

void AnimGameOver::DestroyGraphics()
{
    if (!m_graphics_created)
        return;
    // The triangle list goes before the texture it was created on.
    delete m_triangles;
    m_triangles = nullptr;
    if (m_texture)
        m_texture->Unload();
    delete m_texture;
    m_texture = nullptr;
    m_texts[0].reset();
    m_texts[1].reset();
    // An index of -1 stops Tick and Render from touching the released texts.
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
    // Coordinates -1, 0 and 1 become table indexes 0, 1 and 2. The top-left point (-1, 1) gives
    // column 0 of row 2, which is colour 0.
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
            // Normalised coordinates become 640 x 480 screen points with y turned downwards: (0,
            // 1) becomes (320, 0).
            vx[k] = (x + 1) * 320;
            vy[k] = (1 - y) * 240;
            // Exact comparison works because both sides are the same literals -1, 0 or 1.
            // Neighbouring squares meet at u + 3 and u, a whole number apart, so a repeating
            // picture shows no seam there.
            const bool left = x == tri.square[0], lower = y == tri.square[1];
            tu[k] = left ? u : far_u;
            tv[k] = lower ? v : far_v;
            // The colour depends on the grid point and not on the triangle, so triangles that
            // share a corner blend smoothly.
            m_triangles->SetCornerColour(t, k, &m_colours[GridColour(x, y)]);
        }
        m_triangles->SetPositions2d(t, vx[0], vy[0], 0, vx[1], vy[1], 0, vx[2], vy[2], 0);
        m_triangles->SetTextureCoordinates(t, tu[0], tv[0], tu[1], tv[1], tu[2], tv[2]);
    }
}

// With keep the existing text objects and the current index stay, and only their settings and
// scripts are written again. Without it, or if either object is missing, both are created anew and
// the first text becomes current.
char AnimGameOver::SetupTextEffects(char keep)
{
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
    m_texts[1]->SetScale(pair.x * 1.1f * m_text_scale, pair.y * 1.1f * m_text_scale, 0.94f);
    for (auto &t : m_texts)
        t->SetPosition(0, 21, 0);
    m_texts[0]->SetString(EngLanguagesGetText("Game_Congratulations"));
    m_texts[1]->SetString(m_completed_text);

    const _ColourRGBA white = {1, 1, 1, 1};
    // Components from 0.6 to 1 keep the colour light. Both texts cycle between white and this same
    // colour until the next setup.
    const _ColourRGBA random = {Rand(0.6f, 1.0f), Rand(0.6f, 1.0f), Rand(0.6f, 1.0f), 1};

    TextEffects *t = m_texts[0].get();
    // A kept object still holds the script of its last round, so it is emptied before the effects
    // are added again.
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
    // Only the current text advances. When it finishes, the other takes over and is ticked in the
    // same frame, so it has had one step before it is drawn.
    if (m_current_text >= 0 && m_texts[m_current_text])
    {
        m_texts[m_current_text]->Tick();
        if (m_texts[m_current_text]->IsFinished())
        {
            m_current_text = m_current_text == 0 ? 1 : 0;
            // Coming back to the first text means both have played, so the scripts are rebuilt
            // with a new random colour.
            if (m_current_text == 0)
                SetupTextEffects(1);
            if (m_texts[m_current_text])
                m_texts[m_current_text]->Tick();
        }
    }
    TickFade();
}

// Stage 0 darkens the table, stage 1 brings up the backdrop, and stage 2 counts the stages that
// the effects and texts use. Brightness moves with the frame time, so the fades last about 1.7 and
// 3.3 seconds at any frame rate.
void AnimGameOver::TickFade()
{
    const float dt = FrameTime();
    const double now = eng_main_current_time;
    if (m_fade_stage == 0)
    {
        m_brightness -= 0.6f * dt;
        if (m_brightness > 0)
            return;
        m_brightness = 0;
        // The change from table to celebration falls in the frame where brightness is 0, so the
        // new card dimensions and lights are put in place while the screen is dimmed fully.
        m_fade_stage = 1;
        if (KivCards *kiv = m_services->GetKivCards())
            kiv->SetupDimensions(1.0f, 1.0f, 1, -1);
        // One point light in the player's light colour over the middle of the table, on the side
        // the card faces are lit from (-z, along their normal).
        float r = 1, g = 1, b = 1;
        if (_UserOptions *o = m_services->GetUserOptions())
            r = o->lightOptions.colour[0], g = o->lightOptions.colour[1], b = o->lightOptions.colour[2];
        EngLightsSetSinglePointLightSystem();
        EngLightsSetPointLightAttributes(0, r, g, b, 0, 0, 0, r, g, b, 0, 0, -150, 1, 0, 0, 400);
        // Tells Stop that the rules engine must set up its lights again.
        m_lights_changed = 1;
        return;
    }
    if (m_fade_stage == 1)
    {
        m_brightness += 0.3f * dt;
        if (m_brightness < 1)
            return;
        m_brightness = 1;
        m_fade_stage = 2;
        // The stage clock starts only here, so the first stage gets its full four seconds after
        // the fade.
        m_stage_clock = now;
        DebugNote("Celebration showing.");
        return;
    }
    bool began = false;
    if (now - m_stage_clock > 4)
    {
        m_stage_clock = now;
        // Stage numbers run from 2 to 19 and then return to 2, a round of 18 stages or about 72
        // seconds.
        m_stage_number = m_stage_number >= 19 ? 2 : m_stage_number + 1;
        began = true;
    }
    // A quarter per second turns the four seconds of a stage into 0 to 1; three seconds in, the
    // fraction is 0.75.
    m_stage_fraction = (float)((now - m_stage_clock) * 0.25);
    if (m_stage_fraction > 1)
        m_stage_fraction = 1;
    // This first happens on the step from stage 5 to 6, about 16 seconds after the fade-in. The
    // flag then stays set until the next start, and Render uses it to end the texts in option mode
    // 2.
    if (began && m_stage_number > 5)
        m_texts_done = 1;
}

// --- Render ---

void AnimGameOver::Render()
{
    // Draws from back to front: backdrop, board or cards, text, and last the dimming over them
    // all. Scrolling and colour drift also advance here and not in Tick, so they move once per
    // drawn frame.
    if (m_effect < 0 || !m_triangles)
        return;
    const float dt = FrameTime();
    m_u += 0.06f * dt;
    m_v += 0.07f * dt;
    // Taking off 1 moves the picture by exactly one repeat, so the wrap does not show.
    if (m_u > 1)
        m_u -= 1;
    if (m_v > 1)
        m_v -= 1;
    for (int i = 0; i < 27; i++)
    {
        // i / 3 picks the colour and i % 3 its component: i = 7 is the green of colour 2.
        float *component = i % 3 == 0 ? &m_colours[i / 3].r : (i % 3 == 1 ? &m_colours[i / 3].g : &m_colours[i / 3].b);
        *component = EngMiscThrobTick(&m_phases[i], m_rates[i] * dt, nullptr) * 0.5f + 0.2f;
    }
    Cards *cards = GetCards();
    // The celebration draws the whole screen on an empty depth buffer: the depth the table's
    // last frame left (seen from the table's camera) would hide the flying cards and letters.
    if (eng_current_device)
        eng_current_device->ClearZBuffer();
    // The backdrop is drawn in 2D before the cards so that they appear over it. During stage 0 it
    // is left out, since the table is still on screen.
    if (m_fade_stage >= 1 && eng_current_device)
    {
        eng_current_device->PrepareFor2D(true);
        SetBackdropTriangles(m_u, m_v, m_u + 3, m_v + 3);
        m_triangles->Draw();
        eng_current_device->RestoreAfter2D();
    }
    // While the table darkens, the board and the game's own card groups are drawn; the 52
    // celebration cards appear from stage 1 on.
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
    // Mode 1 shows the texts throughout and mode 2 until m_texts_done is set. Other values, and
    // missing options, show none.
    if ((mode == 1 || (mode == 2 && !m_texts_done)) && m_fade_stage >= 1 && m_current_text >= 0 &&
        m_texts[m_current_text])
    {
        m_texts[m_current_text]->RenderAll();
        // The texts draw with a camera of their own, so the game's camera is put back after them.
        m_host->UpdateCameraLightsAndBoard();
    }
    // The overlay is the reverse of the brightness: 0.25 gives a dimming of 0.75. In stage 2
    // brightness stays at 1, so no overlay is needed.
    if (m_fade_stage <= 1)
        EngDimRender(1 - m_brightness);
}

// --- The cards ---

void AnimGameOver::InitCardCB(int index, _CardsAnimCard *c, void *value)
{
    // Gives one card entry a complete starting state, since the effects change only the parts they
    // need. The same starting position serves all entries; spreading them out is left to the
    // effects.
    AnimGameOver *self = static_cast<AnimGameOver *>(value);
    Cards *cards = self->GetCards();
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
    // The depth scale is the mean of the other two, so a card resized unevenly keeps a thickness
    // between them.
    c->scale = {d.x_scale, d.y_scale, (d.x_scale + d.y_scale) / 2};
    c->drawn_card.cards = cards;
    c->drawn_card.Init();
    // Ranks fall from 13 to 1 within each run of 13 entries: entry 0 is 13, entry 12 is 1 and
    // entry 13 is 13 again.
    c->drawn_card.SetCard(SuitOfEntry(index), 13 - index % 13);
    c->drawn_card.face_up = 1;
    c->drawn_card.two_sided = 1;
    self->m_cards[index] = {};
    self->SyncCard(c);
}

// The effects work on the entry's current position, rotation and scale. The card that is drawn
// follows only when they are copied here, so a change without this call does not show.
void AnimGameOver::SyncCard(_CardsAnimCard *c)
{
    c->in_flight = 1;
    c->drawn_card.SetPositionRotationAndScale(&c->current_card_pos, &c->current_rot, &c->scale);
}

void AnimGameOver::SyncAll()
{
    // Entries become null once the celebration has stopped, so each one is checked.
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
        // By rank, four neighbouring entries share a rank: entries 0 to 3 are rank 13 in suits 2,
        // 3, 0 and 1, and entry 4 starts rank 12 with suit 2 again.
        if (by_rank)
            c->drawn_card.SetCard((i % 4 + 2) % 4, 13 - i / 4);
        else
            c->drawn_card.SetCard(SuitOfEntry(i), 13 - i % 13);
    }
}

void AnimGameOver::TickAllCards(void (AnimGameOver::*effect)())
{
    (this->*effect)();
    // Cleared after the effect has run, so m_first is still 1 during the first frame and an effect
    // can do its one-time setup then. StartEffect sets it again.
    m_first = 0;
    SyncAll();
}
