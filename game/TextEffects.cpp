// Animated 3D texts: lines of separately placed letters, a queue of timed effects, and the
// text's own camera.

#include "game/TextEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"

namespace
{
// Matrices here are 16 floats in row order, used with row vectors, so the diagonal sits at 0, 5,
// 10 and 15 and a translation in the last row at 12 to 14.
void Identity(float *m)
{
    memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1;
}

void Translation(float *m, float x, float y, float z)
{
    Identity(m);
    m[12] = x, m[13] = y, m[14] = z;
}

// out = a × b for row vectors (a is applied first).
void Multiply(float *out, const float *a, const float *b)
{
    // The product is built in a separate array so that out may be the same matrix as a or b.
    // TextEffectsLetter::CalcMatrix relies on this when it multiplies into local.
    float r[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            float s = 0;
            for (int k = 0; k < 4; k++)
                s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    memcpy(out, r, sizeof(r));
}

// The letters are laid out for a 4:3 window; wider windows squeeze them back.
float AspectCorrection()
{
    // Without a known window size no correction is made, which also avoids a division by zero.
    if (eng_main_screen_width <= 0 || eng_main_screen_height <= 0)
        return 1;
    // For 1920 by 1080 this is 1080 / 1920 * 4 / 3 = 0.75. A 4:3 window gives 1, and the cap keeps
    // narrower windows from stretching the text.
    return std::min(1.0f, float(eng_main_screen_height) / float(eng_main_screen_width) * 4.0f / 3.0f);
}

double RandomBetween(double a, double b)
{
    return a + (b - a) * EngMiscRandDouble(1.0, 0);
}
} // namespace

// --- Camera ---

Camera::Camera()
{
    // TextEffects resets its camera straight after making it, so there the eye of Reset replaces
    // this one.
    eye = {0, -1, 100};
}

void Camera::Reset()
{
    near_plane = 0.01f;
    far_plane = 1000.0f;
    aspect = 1.0f;
    eye = {0, -0.01f, 100};
    target = {0, 0, 0};
}

// Saves each device setting before changing it, so RestoreView can put it back. Each successful
// call needs one RestoreView.
char Camera::SetupView()
{
    // Saving again while set up would overwrite the caller's settings with the text's own, so a
    // second call changes nothing and still counts as success.
    if (m_set_up)
    {
        DebugErrorCode(ENG_FUNC, 'ALSU');
        return true;
    }
    EngDevice *d = eng_current_device;
    if (!d)
        return false;
    // Lighting is read before 2D mode is left, so the saved value is the one the caller had.
    m_saved_lighting = d->IsLightingOn();
    if (m_saved_lighting)
        d->TurnOffLighting();
    m_saved_2d = d->IsPreparedFor2D();
    if (m_saved_2d)
        d->RestoreAfter2D();
    m_saved_two_sided = d->AreTwoSidedPolygonsShown();
    d->ShowTwoSidedPolygons(true);
    m_saved_aspect = d->GetPerspectiveAspect();
    d->GetPerspectiveNearAndFarPlanes(&m_saved_near, &m_saved_far);
    // The projection is rebuilt only when something differs, and once for all three values, since
    // the setters are passed false and UpdateProjectionMatrix follows.
    if (m_saved_aspect != aspect || m_saved_near != near_plane || m_saved_far != far_plane)
    {
        d->SetPerspectiveAspect(aspect, false);
        d->SetPerspectiveNearAndFarPlanes(near_plane, far_plane, false);
        d->UpdateProjectionMatrix();
    }
    d->SetViewMatrixLookAt(&eye, &target);
    m_set_up = 1;
    return true;
}

void Camera::RestoreView()
{
    // Without a set-up the saved fields hold only their defaults or old values, which must not
    // reach the device.
    if (!m_set_up)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    // Cleared before the device check, so a missing device does not leave the camera marked as set
    // up.
    m_set_up = 0;
    EngDevice *d = eng_current_device;
    if (!d)
        return;
    d->SetPerspectiveAspect(m_saved_aspect, false);
    d->SetPerspectiveNearAndFarPlanes(m_saved_near, m_saved_far, false);
    d->UpdateProjectionMatrix();
    d->ShowTwoSidedPolygons(m_saved_two_sided);
    // A caller that was in 2D gets 2D back, with its lighting state passed along. Otherwise
    // lighting needs switching on only if SetupView switched it off.
    if (m_saved_2d)
        d->PrepareFor2D(!m_saved_lighting);
    else if (m_saved_lighting)
        d->TurnOnLighting();
}

// --- Effects ---

void TextEffectsEffect::SetTiming(double start, double run, double end)
{
    start_delay = start;
    run_time = run;
    end_pause = end;
}

// Moves the effect from running through ending to finished. Each due time is fixed on the first
// Tick that needs it, with 0 meaning not yet fixed, so time spent queued behind another effect is
// not counted.
void TextEffectsEffect::Tick()
{
    const double now = eng_main_current_time;
    if (state == 0)
    {
        if (!started)
        {
            if (start_delay > 0)
            {
                if (start_due == 0)
                    start_due = now + start_delay;
                if (now < start_due)
                    return;
            }
            started = 1;
        }
        char swept = 0;
        if (sweep_on)
        {
            const float v = EngMiscTraverseVarTick(&sweep, &swept);
            // For AddPulse, with scale 2 and offset -0.5, a v of 0 gives -0.5 and a v of 1 gives
            // 1.5, so the sweep starts before the first letter at 0 and passes the last at 1.
            sweep_position = v * sweep_scale + sweep_offset;
        }
        if (run_time > 0)
        {
            if (run_due == 0)
                run_due = now + run_time;
            // A sweep ends only at the end of a pass, so the swell never stops halfway.
            if (now >= run_due && (!sweep_on || swept))
            {
                // Returning here leaves the end pause to the next Tick, whereas ends_at_once and a
                // finished fade go on to the ending stage below in the same Tick.
                state = 1;
                return;
            }
        }
        if (ends_at_once)
            state = 1;
        if (alpha_on)
        {
            char ended = 0;
            const float v = EngMiscTraverseVarTick(&alpha_var, &ended);
            alpha = v * alpha_scale + alpha_offset;
            if (ended)
                state = 1;
            // UpdateLetters reads an alpha of 0 as no alpha at all, which would show the text in
            // full again. A fully transparent colour therefore takes over once a fade out reaches
            // the bottom, and lasts through the end pause.
            if (alpha_var.speed < 0 && alpha <= 0)
            {
                alpha = 0;
                colour_on = 1;
                colour = {0, 0, 0, 0};
                state = 1;
            }
        }
        if (cycle_on)
        {
            // The step is scaled by the frame period, so the speed of the colour change does not
            // depend on the frame rate. Only once the target is reached does the wait for the next
            // one begin.
            if (EngMiscMoveVector4TowardsTarget(&cycle_current, &cycle_target, cycle_rate * eng_main_frame_period,
                                                nullptr))
            {
                // Zero means no wait has been drawn yet. The wait is drawn once per target, and
                // later frames only compare the time with it.
                if (cycle_next == 0)
                    cycle_next = now + RandomBetween(cycle_shortest, cycle_longest);
                else if (now >= cycle_next)
                {
                    // One fraction serves all four channels, so each target lies on the straight
                    // line between the two colours. From (1, 0, 0, 1) to (1, 1, 0, 1) a fraction
                    // of 0.25 gives (1, 0.25, 0, 1).
                    const float f = static_cast<float>(EngMiscRandDouble(1.0, 0));
                    cycle_target = {cycle_a.r + (cycle_b.r - cycle_a.r) * f, cycle_a.g + (cycle_b.g - cycle_a.g) * f,
                                    cycle_a.b + (cycle_b.b - cycle_a.b) * f, cycle_a.a + (cycle_b.a - cycle_a.a) * f};
                    cycle_next = 0;
                }
            }
        }
    }
    // A separate test rather than an else, so an effect that began ending above can finish in the
    // same Tick when it has no end pause.
    if (state == 1)
    {
        if (end_pause > 0)
        {
            if (end_due == 0)
                end_due = now + end_pause;
            if (now < end_due)
                return;
        }
        state = 2;
    }
}

// --- Letters ---

void TextEffectsLetter::SetParents(TextEffectsLine *owner_line, TextEffects *owner_text)
{
    line = owner_line;
    text = owner_text;
}

// Needs the line's matrix and the letter's x to be up to date, so PlaceLetters and the line's own
// matrix come first.
void TextEffectsLetter::CalcMatrix()
{
    if (!line || !text)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    if (hop_set)
        Translation(local, x + hop.x, hop.y, hop.z);
    else
        Translation(local, x, 0, 0);
    if (scale_set)
    {
        float s[16];
        Identity(s);
        s[0] = scale.x, s[5] = scale.y, s[10] = scale.z;
        // The scale is applied before the translation, so a letter swells around its own place
        // instead of sliding along the line.
        Multiply(local, s, local);
    }
    Multiply(world, local, line->matrix);
}

void TextEffectsLetter::Render()
{
    EngFont *font = text ? text->GetFont() : nullptr;
    if (!font || !eng_current_device)
        return;
    eng_current_device->SetWorldMatrix(world);
    // -99 marks a letter without a fade. An effect's colour replaces the text's colour, while a
    // fade multiplies whichever applies: a text alpha of 0.8 with a fade of 0.5 draws at 0.4.
    const bool alpha_set = alpha != -99;
    if (colour_set && alpha_set)
        font->SetColour(colour.r, colour.g, colour.b, colour.a * alpha);
    else if (colour_set)
        font->SetColour(colour.r, colour.g, colour.b, colour.a);
    else if (alpha_set)
        font->SetColour(text->colour.r, text->colour.g, text->colour.b, text->colour.a * alpha);
    else
        font->SetColour(text->colour.r, text->colour.g, text->colour.b, text->colour.a);
    // Drawn at the origin because the world matrix already holds the letter's place.
    font->DrawString(0, 0, 1, 1, string, 0);
}

// --- Lines ---

char TextEffectsLine::SetLineString(const char *new_text, float e, float o)
{
    // A null text leaves the line as it was.
    if (!new_text)
        return false;
    // Zero keeps the stored extra, which lets UpdateString rebuild the line without knowing the
    // values.
    if (e != 0)
        extra_space_width = e;
    if (o != 0)
        extra_width = o;
    text = new_text;
    num_letters = static_cast<int>(text.size());
    centre_index = (num_letters - 1) / 2.0f;
    // All letters are made anew, so pointers to the old ones become invalid and their effect state
    // is lost until the next Tick.
    letters.assign(num_letters, TextEffectsLetter());
    EngFont *font = m_owner->GetFont();
    if (!font)
        DebugNoteWithName(ENG_FUNC, "Should set the font or texture first");
    else
        font->SetScale(1, 1);
    int spaces = 0;
    float sum = 0;
    // A single letter would otherwise divide by zero; with a span of 1 it gets centred 0 and sweep
    // position 0.5.
    const float span = num_letters > 1 ? float(num_letters - 1) : 1.0f;
    for (int i = 0; i < num_letters; i++)
    {
        TextEffectsLetter &l = letters[i];
        l.SetParents(this, m_owner);
        l.character = text[i];
        l.string[0] = text[i];
        l.string[1] = 0;
        l.index = i;
        l.parity = (i % 2 == 0) ? 1 : -1;
        // Runs from -0.5 to 0.5 by index, not by width. Five letters get sweep positions 0, 0.25,
        // 0.5, 0.75 and 1.
        l.centred = (i - centre_index) / span;
        l.sweep_position = l.centred + 0.5f;
        // The cast keeps characters above 127 from becoming negative codes.
        l.glyph_width = font ? font->GetCharWidth(static_cast<unsigned char>(text[i])) : 1.0f;
        sum += l.glyph_width;
        spaces += text[i] == ' ';
    }
    // The extra is a total shared by all spaces, not an amount for each. With an extra of 1 and
    // two spaces, each grows by 0.5.
    const float space_extra = extra_space_width > 0 && spaces > 0 ? extra_space_width / spaces : 0;
    width = sum + space_extra * spaces;
    // An empty string ends up here; the small width keeps later divisions by it valid.
    if (width <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        width = 0.01f;
    }
    // Added after the letters are summed, so the room lies behind the last letter and centring
    // moves the letters left by half of it.
    width += extra_width;
    float before = 0;
    for (TextEffectsLetter &l : letters)
    {
        // The centre of the letter as a fraction of the line. Widths 2, 1 and 1 give 0.25, 0.625
        // and 0.875, which PlaceLetters turns into -1, 0.5 and 1.5 at scale and spacing 1.
        l.centre_fraction = (l.glyph_width / 2 + before) / width;
        before += l.glyph_width + (l.character == ' ' ? space_extra : 0);
    }
    if (num_letters > 0)
        width_per_letter = width / num_letters;
    else
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        width_per_letter = 1;
    }
    PlaceLetters();
    CalcMatrix();
    return true;
}

char TextEffectsLine::UpdateString()
{
    // The copy keeps the argument independent of the member that SetLineString assigns to.
    const std::string copy = text;
    return SetLineString(copy.c_str(), 0, 0);
}

// Changes only x; CalcMatrix must follow before the letters are drawn in their new places.
void TextEffectsLine::PlaceLetters()
{
    const float correction = AspectCorrection();
    for (TextEffectsLetter &l : letters)
        l.x = (l.centre_fraction - 0.5f) * num_letters * width_per_letter * m_owner->glyph_scale_x *
              m_owner->letter_spacing * correction;
}

// Higher line numbers lie lower. The letters' world matrices contain this one, so they are
// recomputed with it.
void TextEffectsLine::CalcMatrix()
{
    const _Vector3d &p = m_owner->position;
    Translation(matrix, p.x,
                p.y - line_number * m_owner->GetLineHeight() * m_owner->line_spacing * m_owner->glyph_scale_y, p.z);
    for (TextEffectsLetter &l : letters)
        l.CalcMatrix();
}

// --- The text ---

TextEffects::TextEffects()
{
    // The allocation may yield null, which is why Reset, Tick and SetupForRendering test the
    // camera.
    m_camera.reset(new (std::nothrow) Camera());
    Reset();
}

TextEffects::~TextEffects()
{
    Reset();
}

// The font is only forgotten, not freed, so SetFont and SetString are needed again before drawing.
// The line spacing keeps its value.
void TextEffects::Reset()
{
    m_font = nullptr;
    m_line_height = 0;
    m_lines.clear();
    m_set_up = 0;
    ClearEffects();
    glyph_scale_x = glyph_scale_y = 1;
    letter_spacing = 1;
    colour = {1, 1, 1, 1};
    position = {0, 0, 0};
    if (m_camera)
        m_camera->Reset();
}

char TextEffects::SetFont(EngFont *font)
{
    if (!font)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    m_font = font;
    m_line_height = font->GetHeight(0);
    // Letter widths come from the font, so existing lines have to be laid out again. The text
    // keeps the pointer, so the font must outlive its use here.
    for (auto &line : m_lines)
        line->UpdateString();
    return true;
}

void TextEffects::SetScale(float x, float y, float spacing)
{
    glyph_scale_x = x;
    glyph_scale_y = y;
    letter_spacing = spacing;
    for (auto &line : m_lines)
    {
        line->PlaceLetters();
        line->CalcMatrix();
    }
}

void TextEffects::SetPosition(float x, float y, float z)
{
    position = {x, y, z};
    for (auto &line : m_lines)
        line->CalcMatrix();
}

char TextEffects::SetString(const char *text)
{
    m_lines.clear();
    auto line = std::make_unique<TextEffectsLine>(this, 0);
    if (!line->SetLineString(text, 1, 0))
    {
        m_set_up = 0;
        return false;
    }
    m_lines.push_back(std::move(line));
    m_set_up = 1;
    return true;
}

void TextEffects::ClearEffects()
{
    m_effects.clear();
    m_current = 0;
    m_highest_started = -1;
}

// The queue owns the effect. The returned pointer survives further additions, but not ClearEffects
// or Reset.
TextEffectsEffect *TextEffects::AddEffect()
{
    auto *e = new (std::nothrow) TextEffectsEffect(this);
    if (!e)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return nullptr;
    }
    m_effects.emplace_back(e);
    m_highest_started = GetNumEffects() - 1;
    return e;
}

TextEffectsEffect *TextEffects::AddPause(double seconds)
{
    TextEffectsEffect *e = AddEffect();
    if (e)
    {
        // The effect goes straight to its ending stage and spends the pause there, so the time
        // counts from its first Tick. Later effects are held back only if they are set to wait.
        e->ends_at_once = 1;
        e->end_pause = seconds;
    }
    return e;
}

TextEffectsEffect *TextEffects::AddFadeIn(float speed, char eased)
{
    TextEffectsEffect *e = AddEffect();
    if (e)
    {
        e->alpha_on = 1;
        EngMiscSetupTraverseVar(&e->alpha_var, eased ? ENG_MISC_TRAVERSE_EASED_ONCE : ENG_MISC_TRAVERSE_LINEAR_ONCE,
                                speed);
        e->alpha_scale = 1;
        e->alpha_offset = 0;
    }
    return e;
}

// The negative speed makes the traversed value fall from 0 and the offset of 1 lifts it, so a
// value of -0.25 gives an alpha of 0.75.
TextEffectsEffect *TextEffects::AddFadeOut(float speed, char eased)
{
    TextEffectsEffect *e = AddEffect();
    if (e)
    {
        e->alpha_on = 1;
        EngMiscSetupTraverseVar(&e->alpha_var, eased ? ENG_MISC_TRAVERSE_EASED_ONCE : ENG_MISC_TRAVERSE_LINEAR_ONCE,
                                -speed);
        e->alpha_scale = 1;
        e->alpha_offset = 1;
    }
    return e;
}

// Has no end of its own: without a run time from SetTiming it stays in force and holds back
// waiting effects behind it.
TextEffectsEffect *TextEffects::AddColour(float r, float g, float b, float a)
{
    TextEffectsEffect *e = AddEffect();
    if (e)
    {
        e->colour_on = 1;
        e->colour = {r, g, b, a};
    }
    return e;
}

TextEffectsEffect *TextEffects::AddColourCycle(const _ColourRGBA &a, const _ColourRGBA &b, double shortest,
                                               double longest, float rate)
{
    TextEffectsEffect *e = AddEffect();
    if (e)
    {
        e->cycle_on = 1;
        e->cycle_a = a;
        e->cycle_b = b;
        // Current and target start equal, so the text first rests on colour a for one random wait.
        e->cycle_current = a;
        e->cycle_target = a;
        e->cycle_shortest = shortest;
        e->cycle_longest = longest;
        e->cycle_rate = rate;
    }
    return e;
}

TextEffectsEffect *TextEffects::AddPulse(float speed, float size)
{
    TextEffectsEffect *e = AddEffect();
    if (e)
    {
        e->sweep_on = 1;
        EngMiscSetupTraverseVar(&e->sweep, ENG_MISC_TRAVERSE_EASED_REPEAT, speed);
        e->sweep_scale = 2.0f;
        e->sweep_offset = -0.5f;
        // The high power keeps the swell narrow. With size 1 the letter under the sweep grows to
        // 1.4, while one 0.1 away gets 0.9 to the tenth, about 0.35, and grows to about 1.14.
        e->sweep_exponent = 10;
        e->sweep_position = e->sweep_offset;
        e->scale_on = 1;
        e->scale_axes[0] = e->scale_axes[1] = e->scale_axes[2] = 1;
        e->scale_a = size * 0.4f;
        e->scale_b = 1;
    }
    return e;
}

TextEffectsEffect *TextEffects::AddHop(int sweep_shape, int curve, float speed, float height)
{
    // Each offset places the start of the sweep 0.8 or more before the first letter, so the
    // letters are at or almost at rest when a pass begins. A larger exponent makes the hop
    // narrower.
    static const struct
    {
        int type;
        float scale, offset, exponent;
    } shapes[4] = {{ENG_MISC_TRAVERSE_EASED_REPEAT, 2.6f, -0.8f, 3.0f},
                   {ENG_MISC_TRAVERSE_EASED_REPEAT, 3.0f, -1.0f, 1.0f},
                   {ENG_MISC_TRAVERSE_SINE_WAVE, 2.6f, -0.8f, 3.0f},
                   {ENG_MISC_TRAVERSE_SINE_WAVE, 3.02f, -1.01f, 1.0f}};
    TextEffectsEffect *e = AddEffect();
    if (!e)
        return e;
    const auto &s = shapes[std::clamp(sweep_shape, 0, 3)];
    e->sweep_on = 1;
    EngMiscSetupTraverseVar(&e->sweep, s.type, speed);
    e->sweep_scale = s.scale;
    e->sweep_offset = s.offset;
    e->sweep_exponent = s.exponent;
    e->sweep_position = s.offset;
    // With no height the sweep still runs and times the effect, but no letter moves.
    if (height != 0)
    {
        e->hop_on = 1;
        e->hop_curve = curve;
        e->hop_height = height;
    }
    return e;
}

// Advances the queue from the first unfinished effect, then rebuilds the letters from the effects
// that have started. Call it once a frame, after SetString.
char TextEffects::Tick()
{
    if (!m_set_up)
        return false;
    if (m_camera)
        m_camera->Tick();
    for (int i = m_current; i < GetNumEffects(); i++)
    {
        TextEffectsEffect *e = m_effects[i].get();
        // Stopping the loop here is what holds back every later effect too, even those that do not
        // wait.
        if (e->waits_for_previous && i > 0 && !m_effects[i - 1]->IsFinished())
        {
            m_highest_started = i - 1;
            break;
        }
        e->Tick();
        m_highest_started = i;
        // Only the front of the queue moves on. An effect that finishes while an earlier one still
        // runs keeps acting on the letters until that one ends, and is then passed in the same
        // loop. Passed effects no longer act.
        if (i == m_current && e->IsFinished())
            m_current = i + 1;
    }
    UpdateLetters();
    return true;
}

void TextEffects::UpdateLetters()
{
    const int last = std::min(m_highest_started, GetNumEffects() - 1);
    for (auto &line : m_lines)
        for (TextEffectsLetter &l : line->letters)
        {
            // Each frame starts from a letter without effects, so nothing remains of effects that
            // have been passed. Where several effects set the same property, the later one wins.
            l.alpha = -99;
            l.colour_set = 0;
            l.hop_set = 0;
            l.scale_set = 0;
            l.scale = {1, 1, 1};
            l.hop = {0, 0, 0};
            for (int i = m_current; i <= last; i++)
            {
                const TextEffectsEffect *e = m_effects[i].get();
                // The strength is 1 under the sweep and falls to 0 one text length away. At a
                // distance of 0.25 it is 0.75, and an exponent of 3 makes that about 0.42.
                float t = std::clamp(1.0f - std::fabs(e->sweep_position - l.sweep_position), 0.0f, 1.0f);
                if (e->sweep_exponent > 0)
                    t = std::pow(t, e->sweep_exponent);
                if (e->alpha != 0)
                    l.alpha = e->alpha;
                if (e->colour_on)
                    l.colour = e->colour, l.colour_set = 1;
                else if (e->cycle_on)
                    l.colour = e->cycle_current, l.colour_set = 1;
                if (e->scale_on)
                {
                    const float f = t * e->scale_a + e->scale_b;
                    if (e->scale_axes[0])
                        l.scale.x = f;
                    if (e->scale_axes[1])
                        l.scale.y = f;
                    if (e->scale_axes[2])
                        l.scale.z = f;
                    l.scale_set = 1;
                }
                if (e->hop_on)
                {
                    float h = t;
                    switch (e->hop_curve)
                    {
                        // At full strength curve 1 gives 1, curve 2 about 1.72 and curve 3 about
                        // -1.72, so curve 3 dips the letters below the line. Other values use the
                        // strength itself.
                        case 1: h = std::sin(t * 1.5707963f); break;
                        case 2: h = std::exp(t) - 1; break;
                        case 3: h = 1 - std::exp(t); break;
                        default: break;
                    }
                    // The height is in line heights: 0.5 at full strength lifts a letter by half a
                    // line.
                    l.hop.y = h * m_line_height * e->hop_height;
                    l.hop_set = 1;
                }
            }
            // Always recomputed, so a letter a hop or swell has left returns to its place.
            l.CalcMatrix();
        }
}

// Looks only at the last effect in the queue. Without a string or effects it reports finished, so
// a caller waiting for the end is not held up.
char TextEffects::IsFinished()
{
    if (!m_set_up || m_effects.empty())
        return true;
    return m_effects.back()->IsFinished();
}

char TextEffects::SetupForRendering()
{
    if (m_rendering)
    {
        DebugErrorCode(ENG_FUNC, 'ALSU');
        return true;
    }
    // Success also means there is a current device, which the next lines use unchecked.
    if (!m_camera || !m_camera->SetupView())
        return false;
    EngFontPrepareForDrawingPure2();
    eng_current_device->SetWorldMatrixToIdentity();
    m_rendering = 1;
    return true;
}

char TextEffects::Render()
{
    if (!m_font || m_lines.empty() || !m_rendering)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!eng_current_device)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    m_font->SetScale(glyph_scale_x, glyph_scale_y);
    m_font->SetColour(colour.r, colour.g, colour.b, colour.a);
    for (auto &line : m_lines)
        for (TextEffectsLetter &l : line->letters)
            l.Render();
    return true;
}

// Undoes SetupForRendering in reverse: first the font's state, then the camera's. A set
// m_rendering implies that the camera exists.
void TextEffects::RestoreAfterRendering()
{
    if (!m_rendering)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    if (!eng_current_device)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        m_rendering = 0;
        return;
    }
    EngFontRestoreAfterDrawing();
    eng_current_device->SetWorldMatrixToIdentity();
    m_camera->RestoreView();
    m_rendering = 0;
}

char TextEffects::RenderAll()
{
    if (!SetupForRendering())
        return false;
    const char ok = Render();
    // Runs even when Render fails, so the device settings are put back in either case.
    RestoreAfterRendering();
    return ok;
}
