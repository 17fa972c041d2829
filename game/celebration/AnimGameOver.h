#pragma once
// AnimGameOver: the end-of-game celebration. When a game is won it darkens the table, fades in a
// scrolling backdrop whose nine corner colours drift, throws a full deck of 52 cards into one of
// eight choreographies (a custom animation of the card set in its current slot) and alternates
// two animated texts: a congratulation and a "game completed" line. It runs until a new game, a
// return to the main menu or a saved game stops it; stopping puts the board lighting, the near
// and far planes, the camera and the cursor back as they were.
//
// The effects, by their number (StartEffect, GetEffectNumber): 0 two turning rings, 1 cards in
// slow 3D figures, 2 a stream through depth, 3 a breathing spiral, 4 bouncing cards, 5 a field
// with waves of flips, 6 two aces pushing the deck around, 7 a snake following its leader. Each
// lives in its own file of game/celebration/, named after what it shows.
//
// Main thread only.

#include <memory>

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class Game;
class GenClass;
class Cards;
class EngTexture;
class EngTriangleList;
class TextEffects;
struct _CardsAnimCard;

#define CELEBRATION_NUM_CARDS 52
#define CELEBRATION_NUM_EFFECTS 8
// The deepest a card of the stream through depth starts.
#define CELEBRATION_STREAM_DEPTH 450.0f
// The backdrop picture.
#define CELEBRATION_BACKDROP_FILE "Data\\Main\\0150.dat"

// What the celebration needs of the game beyond what the rules engine sees of it.
class CelebrationHost
{
public:
    virtual ~CelebrationHost() = default;
    // The rules engine, the card set, the card glue, the player's options and the font.
    virtual GenServices *GetServices() = 0;
    // The card-move animations draw their cards under the celebration's camera (or not).
    virtual void SetCelebrationView(char on) = 0;
    // 0: the table's near and far planes (10, 300); 1: the wide range (0.001, 1000).
    virtual void SetNearFarPlanes(signed char flag) = 0;
    // The board under the cards; the cards in flight.
    virtual void RenderBoard() = 0;
    virtual void RenderFlyingCards() = 0;
    // The game's camera, lights and board after the texts' own camera.
    virtual void UpdateCameraLightsAndBoard() = 0;
    virtual void StopMusic() = 0;
    // Shows the system cursor when the main window exists.
    virtual void ShowCursor() = 0;
};

// The scratch values each effect keeps for one card.
struct _CelebrationCard
{
    float v[9];
    EngUInt8 b[4];
    double time;
};

class AnimGameOver : public GenAnimGameOver
{
public:
    // The game's celebration (a null game is fatal).
    explicit AnimGameOver(Game *game);
    // A celebration on another host (a null host is fatal).
    explicit AnimGameOver(CelebrationHost *host);
    ~AnimGameOver() override;
    AnimGameOver(const AnimGameOver &) = delete;
    AnimGameOver &operator=(const AnimGameOver &) = delete;

    // Starts the celebration with an effect chosen at random.
    void Start(float speed) override;
    // Starts it with the given effect (0..7).
    void StartEffect(float speed, int effect);
    // True while its card animation runs.
    char IsOn() override;
    // On, and the backdrop has fully faded in.
    char IsShowing();
    void Stop() override;
    void Tick();
    void Render();
    char CreateGraphics();
    void DestroyGraphics();
    void ReleaseGraphics() { DestroyGraphics(); }
    // The two texts and their scripts (keep: the objects stay, a new colour is drawn).
    char SetupTextEffects(char keep);

    // --- State, as the game-over screen and the tests read it ---
    int GetEffectNumber() const { return m_effect; }
    int GetFadeStage() const { return m_fade_stage; }
    float GetBrightness() const { return m_brightness; }
    int GetStage() const { return m_stage_number; }
    char AreTextsDone() const { return m_texts_done; }
    signed char GetCurrentTextIndex() const { return m_current_text; }
    TextEffects *GetText(int i) { return i >= 0 && i < 2 ? m_texts[i].get() : nullptr; }
    char AreGraphicsCreated() const { return m_graphics_created; }
    char AreLightsChanged() const { return m_lights_changed; }
    const char *GetCompletedText() const { return m_completed_text; }
    const _ColourRGBA &GetBackdropColour(int i) const { return m_colours[i]; }
    // The card entries of the running animation (null when none runs).
    _CardsAnimCard *GetCardEntry(int i);

private:
    void Init();
    GenClass *Gen();
    Cards *GetCards();
    float FrameTime() const;
    void SetBackdropTriangles(float u, float v, float far_u, float far_v);
    void TickFade();
    void SyncCard(_CardsAnimCard *c);
    void SyncAll();

    static void InitCardCB(int index, _CardsAnimCard *card, void *value);
    static void StopCB(int slot, void *value);
    void DealDeck(char by_rank);
    // One frame of an effect that moves all its cards at once, then the cards drawn from it.
    void TickAllCards(void (AnimGameOver::*effect)());

    // --- The effects, by their number; each in its own file of this folder ---
    // The card set calls effect 0 for each card, the others once a frame for all the cards.
    static void Ago1TickCardCB(int index, _CardsAnimCard *card, void *value); // 0 TwoRings.cpp
    static void Ago2TickAllCB(int slot, void *value);                           // 1 SlowFigures.cpp
    static void Ago3TickAllCB(int slot, void *value);                           // 2 DepthStream.cpp
    static void Ago4TickAllCB(int slot, void *value);                           // 3 BreathingSpiral.cpp
    static void Ago5TickAllCB(int slot, void *value);                           // 4 BouncingCards.cpp
    static void Ago6TickAllCB(int slot, void *value);                           // 5 FlipWaves.cpp
    static void Ago7TickAllCB(int slot, void *value);                           // 6 PushingAces.cpp
    static void Ago8TickAllCB(int slot, void *value);                           // 7 Snake.cpp
    void TickTwoRingsCard(int index, _CardsAnimCard *c);
    void TickSlowFigures();
    void TickDepthStream();
    // The height of the celebration camera's eye over the table, where the stream through depth
    // comes to.
    float StreamEyeHeight();
    void TickBreathingSpiral();
    void TickBouncingCards();
    void TickFlipWaves();
    void TickPushingAces();
    void TickSnake();

    std::unique_ptr<CelebrationHost> m_own_host;
    CelebrationHost *m_host = nullptr;
    GenServices *m_services = nullptr;
    int m_slot = 0;

    int m_stage = 0;
    float m_scratch[12] = {};
    char m_graphics_created = 0;
    EngTexture *m_texture = nullptr;
    EngTriangleList *m_triangles = nullptr;
    std::unique_ptr<TextEffects> m_texts[2];
    signed char m_current_text = -1;
    EngUInt8 m_fade_stage = 0;
    float m_brightness = 1.0f;
    float m_stage_fraction = 0;
    int m_stage_number = 2;
    double m_stage_clock = 0;
    int m_effect = -1;
    unsigned m_chosen_starts = 0; // celebrations started with the tests' chosen effects
    float m_speed = 0;
    char m_lights_changed = 0;
    _ColourRGBA m_colours[9];
    float m_phases[27] = {};
    float m_rates[27] = {};
    char m_texts_done = 0;
    int m_congratulations_token = -1;
    char m_completed_text[128] = {};
    char m_second_line[128] = {};
    float m_text_scale = 1.0f;
    float m_u = 0, m_v = 0;
    _CelebrationCard m_cards[CELEBRATION_NUM_CARDS] = {};
    // Effect-wide values of the running effect.
    double m_timer = 0;
    float m_more[20] = {};
    double m_due[2] = {};
    int m_mode = 0;
    char m_first = 1;
};
