#pragma once
// The sparkle bursts shown where a card lands on a foundation. Effects owns thirteen reusable
// slots, each a FoundationEffect wrapping one particle system and its parameter record, and the
// sparkle texture they share. The playing tick advances the running bursts, the scene render
// draws them in the table's plane, and the celebration and a new game stop them.
//
// Main thread only.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class EngParticles;
class EngTexture;
struct _EngParticleSystemParms;

#define EFFECTS_NUM_SLOTS 13

// One burst: a particle system made from its own parameter record.
class FoundationEffect
{
public:
    FoundationEffect();
    ~FoundationEffect();
    FoundationEffect(const FoundationEffect &) = delete;
    FoundationEffect &operator=(const FoundationEffect &) = delete;

    // Fills the record for count particles of the given life scale with the texture (when it
    // holds a picture).
    char SetupParameters(int count, float size, EngTexture *texture);
    // Makes the particle system from the record (replace: an existing one is made again); with
    // start, its first burst is emitted at once.
    char CreateSystem(char start, char replace);
    // Draws the system under the current world matrix.
    char Render();
    void DestroySystem();
    bool IsRunning() const;

    _EngParticleSystemParms *GetParms() { return m_parms; }
    EngParticles *GetSystem() { return m_system; }
    float GetTime() const { return m_time; }

private:
    EngParticles *m_system = nullptr;
    _EngParticleSystemParms *m_parms = nullptr;
    float m_time = 0;
    int m_count = 0;
};

class Effects : public GenEffects
{
public:
    explicit Effects(GenServices *game);
    ~Effects() override;
    Effects(const Effects &) = delete;
    Effects &operator=(const Effects &) = delete;

    // Every running burst destroyed; positions, scales and times back to 0.
    void Reset();
    // Every running burst destroyed; positions 0, scales 1.
    void StopAll() override;
    // The sparkle texture; running bursts take it again. Always true.
    char CreateGraphics();
    void ReleaseGraphics();
    // A burst at a table position (y up) with an optional scale.
    void DoFoundation(const _Vector3d *position, const _Vector3d *scale) override;
    // Advances the running bursts (t = 1 in the playing tick); true when any ran.
    char Tick(float t);
    void Render();
    // True while any burst runs.
    bool AnyRunning() const;

    FoundationEffect *GetSlot(int i) { return i >= 0 && i < EFFECTS_NUM_SLOTS ? m_slots[i] : nullptr; }
    const _Vector3d &GetSlotPosition(int i) const { return m_position[i]; }
    const _Vector3d &GetSlotScale(int i) const { return m_scale[i]; }
    float GetSlotTime(int i) const { return m_time[i]; }
    // The slot the last burst used (-1 before the first).
    static int GetLastSlotUsed();

private:
    GenServices *m_game;
    FoundationEffect *m_slots[EFFECTS_NUM_SLOTS] = {};
    _Vector3d m_position[EFFECTS_NUM_SLOTS] = {};
    _Vector3d m_scale[EFFECTS_NUM_SLOTS] = {};
    float m_time[EFFECTS_NUM_SLOTS] = {};
    EngTexture *m_texture = nullptr;
};
