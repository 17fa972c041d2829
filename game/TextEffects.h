#pragma once
// A short text drawn as a row of separately transformed 3D letters in front of its own camera,
// animated by a queue of timed effects: pauses, fades, a fixed colour, a flickering colour
// cycle, a swell running along the text and a sweep that makes the letters hop. An effect may
// wait for the one before it; a waiting effect also holds back every later one.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngGeometry.h"
#include "engine/core/EngMiscValues.h"

class EngFont;
class TextEffects;
class TextEffectsLine;

// The text's view: its own eye, target, aspect and planes, set up around the drawing and the
// device's state put back afterwards.
class Camera
{
public:
    Camera();
    void Reset();
    void Tick() {}
    char SetupView();
    void RestoreView();
    bool IsSetUp() const { return m_set_up; }

    float near_plane = 0.01f, far_plane = 1000.0f, aspect = 1.0f;
    _Vector3d eye = {0, -1, 100}, target = {0, 0, 0};

private:
    char m_set_up = 0;
    bool m_saved_lighting = false, m_saved_2d = false, m_saved_two_sided = false;
    float m_saved_aspect = 1, m_saved_near = 10, m_saved_far = 300;
};

// One queued effect; the presets of TextEffects fill its groups.
class TextEffectsEffect
{
public:
    explicit TextEffectsEffect(TextEffects *owner) : m_owner(owner) {}
    void SetTiming(double start_delay, double run_time, double end_pause);
    void SetWaits(char waits) { waits_for_previous = waits; }
    // One frame of the effect's own state.
    void Tick();
    bool IsFinished() const { return state == 2; }

    char started = 0;
    char state = 0; // 0 running, 1 ending, 2 finished
    char waits_for_previous = 0;
    double start_delay = 0, run_time = 0, end_pause = 0;
    double start_due = 0, run_due = 0, end_due = 0;
    char ends_at_once = 0;

    char sweep_on = 0;
    _EngMiscTraverseVar sweep = {};
    float sweep_scale = 1, sweep_offset = 0, sweep_exponent = 0, sweep_position = 0;

    char alpha_on = 0;
    _EngMiscTraverseVar alpha_var = {};
    float alpha_scale = 1, alpha_offset = 0, alpha = 0;

    char colour_on = 0;
    _ColourRGBA colour = {};

    char cycle_on = 0;
    _ColourRGBA cycle_a = {}, cycle_b = {}, cycle_current = {}, cycle_target = {};
    double cycle_shortest = 0, cycle_longest = 0, cycle_next = 0;
    float cycle_rate = 0;

    char scale_on = 0;
    char scale_axes[3] = {};
    float scale_a = 0, scale_b = 1;

    char hop_on = 0;
    int hop_curve = 0;
    float hop_height = 0;

private:
    TextEffects *m_owner;
};

class TextEffectsLetter
{
public:
    void SetParents(TextEffectsLine *line, TextEffects *text);
    void CalcMatrix();
    void Render();

    TextEffectsLine *line = nullptr;
    TextEffects *text = nullptr;
    char character = 0;
    char string[2] = {};
    int index = 0;
    signed char parity = 1;
    float centred = 0, sweep_position = 0.5f;
    float glyph_width = 1, centre_fraction = 0, x = 0;
    float alpha = -99;
    char colour_set = 0;
    _ColourRGBA colour = {1, 1, 1, 1};
    char hop_set = 0;
    _Vector3d hop = {};
    char scale_set = 0;
    _Vector3d scale = {1, 1, 1};
    float local[16] = {}, world[16] = {};
};

class TextEffectsLine
{
public:
    TextEffectsLine(TextEffects *owner, int number) : line_number(number), m_owner(owner) {}
    // Builds one letter per character; each non-zero extra replaces the stored one.
    char SetLineString(const char *text, float extra_space_width, float extra_width);
    // Rebuilds the letters from the stored text (after the font changed).
    char UpdateString();
    // Places the letters along the line (after the scale changed).
    void PlaceLetters();
    void CalcMatrix();

    int line_number;
    std::string text;
    int num_letters = 0;
    float centre_index = 0;
    float width = 0, width_per_letter = 0, extra_space_width = 0, extra_width = 0;
    std::vector<TextEffectsLetter> letters;
    float matrix[16] = {};

private:
    TextEffects *m_owner;
};

class TextEffects
{
public:
    TextEffects();
    ~TextEffects();
    TextEffects(const TextEffects &) = delete;
    TextEffects &operator=(const TextEffects &) = delete;

    void Reset();
    char SetFont(EngFont *font);
    void SetScale(float x, float y, float letter_spacing);
    void SetScaleXY(const _Vector2d &xy, float letter_spacing) { SetScale(xy.x, xy.y, letter_spacing); }
    void SetPosition(float x, float y, float z);
    char SetString(const char *text);

    void ClearEffects();
    TextEffectsEffect *AddPause(double seconds);
    TextEffectsEffect *AddFadeIn(float speed, char eased);
    TextEffectsEffect *AddFadeOut(float speed, char eased);
    TextEffectsEffect *AddColour(float r, float g, float b, float a);
    TextEffectsEffect *AddColourCycle(const _ColourRGBA &a, const _ColourRGBA &b, double shortest, double longest,
                                      float rate);
    TextEffectsEffect *AddPulse(float speed, float size);
    TextEffectsEffect *AddHop(int sweep_shape, int curve, float speed, float height);

    char Tick();
    char IsFinished();
    char SetupForRendering();
    char Render();
    void RestoreAfterRendering();
    // Set-up, drawing and restore in one.
    char RenderAll();

    EngFont *GetFont() { return m_font; }
    float GetLineHeight() const { return m_line_height; }
    float line_spacing = 1.0f;
    float glyph_scale_x = 1, glyph_scale_y = 1, letter_spacing = 1;
    _ColourRGBA colour = {1, 1, 1, 1};
    _Vector3d position = {};
    Camera *GetCamera() { return m_camera.get(); }
    int GetNumLines() const { return static_cast<int>(m_lines.size()); }
    TextEffectsLine *GetLine(int i) { return m_lines[i].get(); }
    int GetNumEffects() const { return static_cast<int>(m_effects.size()); }
    TextEffectsEffect *GetEffect(int i) { return m_effects[i].get(); }
    int GetCurrentIndex() const { return m_current; }
    int GetHighestStarted() const { return m_highest_started; }
    bool IsSetUp() const { return m_set_up; }

private:
    TextEffectsEffect *AddEffect();
    void UpdateLetters();

    EngFont *m_font = nullptr;
    float m_line_height = 0;
    std::unique_ptr<Camera> m_camera;
    std::vector<std::unique_ptr<TextEffectsLine>> m_lines;
    char m_set_up = 0, m_rendering = 0;
    std::vector<std::unique_ptr<TextEffectsEffect>> m_effects;
    int m_current = 0, m_highest_started = -1;
};
