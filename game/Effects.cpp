// The foundation sparkle bursts: thirteen reusable particle systems and their shared texture.

#include "game/Effects.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngParticles.h"
#include "engine/graphics/EngTexture.h"

// Runs short particle bursts from a fixed table of slots. DoFoundation picks a slot, fills its
// parameter record, and creates and starts its particle system. Tick then advances the running
// systems on the times kept in Effects and destroys those that have finished, and Render draws
// what still runs. Destroying a system keeps its wrapper and record for the next burst. The bursts
// share one texture, so CreateGraphics and ReleaseGraphics must update the pointer in running
// systems as well as load or unload the picture.
#define EFFECTS_TEXTURE_FILE "Data\\Main\\0153.dat"

namespace
{
// Shared by every Effects object and not cleared by Reset, so the rotation through the slots
// carries on after a reset.
int last_slot_used = -1;
const float kTwoPi = 6.2831853f;
} // namespace

// --- FoundationEffect ---

FoundationEffect::FoundationEffect()
{
    m_parms = static_cast<_EngParticleSystemParms *>(
        EngMalloc(sizeof(_EngParticleSystemParms), "FoundationEffect::FoundationEffect", 1));
    // Zeroed so the record holds no stray values before SetupParameters. If the allocation failed,
    // m_parms stays null, and SetupParameters and CreateSystem report it and return false.
    if (m_parms)
        memset(m_parms, 0, sizeof(*m_parms));
}

FoundationEffect::~FoundationEffect()
{
    if (m_system)
    {
        if (m_system->IsCreated())
            m_system->Destroy(1);
        delete m_system;
    }
    if (m_parms)
        EngFree(m_parms, 1, "FoundationEffect::~FoundationEffect");
}

// A slot can hold an EngParticles object that is not created. That is the idle state DestroySystem
// leaves behind, so testing the pointer alone is not enough.
bool FoundationEffect::IsRunning() const
{
    return m_system && m_system->IsCreated();
}

char FoundationEffect::SetupParameters(int count, float size, EngTexture *texture)
{
    if (!m_parms)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    m_count = count;
    _EngParticleSystemParms &p = *m_parms;
    // Half the count goes out in the first burst: 100 gives 50. A count of 1 divides down to 0 and
    // is raised to 1, and a count of 0 means the default of 50.
    int first = count * 50 / 100;
    if (count == 0)
        first = 50;
    else if (first < 1)
        first = 1;
    p.burst_count = static_cast<float>(first);
    p.per_update_count = 0;
    p.update_mode = 1;
    // A texture object without a loaded picture is passed on as null, so the burst can start
    // before or without the sparkle file.
    p.texture = texture && texture->IsOk() ? texture : nullptr;
    p.coloured = 1;
    p.fade_in = 0;
    p.blend_mode = 0;
    p.rate = 16;
    p.min_interval = 0;
    // Life grows in proportion to size, and size 0 counts as 1: 2.0 gives 2.829688, while 0 and 1
    // both give 1.414844. The minimum and maximum are equal, so the range has no spread.
    const float life = size != 0 ? 1.414844f * size : 1.414844f;
    p.life_min = life;
    p.life_max = life;
    p.speed = 2.5625f;
    p.attraction_on = 1;
    p.attract_x = p.attract_y = p.attract_z = 1;
    p.attract_min = -0.958549f;
    p.attract_max = -0.502591f;
    p.start_r = 0.293388f, p.start_g = 0.289256f, p.start_b = 0.293388f;
    p.end_r = p.end_g = p.end_b = 0;
    p.start_r_max = p.start_g_max = p.start_b_max = 0.115702f;
    p.end_r_max = p.end_g_max = p.end_b_max = 0;
    p.start_random = 1;
    p.end_random = 0;
    p.start_alpha = 0;
    p.end_alpha = 0.536458f;
    p.start_size = 0.229167f;
    p.end_size = 0.677083f;
    p.spread_shape = 3;
    p.spread_divisor = 1.287117f;
    p.spread_min = -0.5f;
    p.spread_max = 0.5f;
    p.cone_angle = 360.0f;
    p.emitter_x = p.emitter_y = p.emitter_z = 0;
    p.direction = {};
    p.acceleration = {};
    p.position_spin = {};
    // Only the last pair is non-zero, a range of one full turn in radians either way.
    p.quad_spin = {0, 0, 0, 0, -kTwoPi, kTwoPi};
    p.velocity_spin = {0, 0, 0, 0, -kTwoPi, kTwoPi};
    p.oscillation_mode[0] = p.oscillation_mode[1] = p.oscillation_mode[2] = 0;
    p.oscillation_speed[0].value = 3.930636f;
    p.oscillation_speed[1].value = 3.98844f;
    p.oscillation_speed[2].value = 3.930636f;
    p.oscillation_amplitude[0].value = 1.763006f;
    p.oscillation_amplitude[1].value = 1.676301f;
    p.oscillation_amplitude[2].value = 1.589595f;
    p.keep_zbuffer = 1;
    p.two_sided = 0;
    return true;
}

// SetupParameters must run first, because both the record and m_count are read here. With replace
// 0 a running system is left alone and the call fails.
char FoundationEffect::CreateSystem(char start, char replace)
{
    if (!m_parms)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (IsRunning())
    {
        if (!replace)
        {
            DebugError(ENG_FUNC, "System already created");
            return false;
        }
        m_system->Destroy(1);
    }
    // The object left by an earlier Destroy is used again, so a slot allocates its EngParticles
    // once.
    if (!m_system)
    {
        m_system = new (std::nothrow) EngParticles();
        if (!m_system)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
    }
    // The same sum as the first burst in SetupParameters, so the pool is exactly as large as that
    // burst. Change both together: 100 gives a pool of 50 and a burst of 50.
    int pool = m_count == 0 ? 50 : m_count * 50 / 100;
    if (pool < 1)
        pool = 1;
    if (!m_system->Create(pool, m_parms, 1))
        return false;
    if (start)
    {
        // Moves the new system to time 0.1 at once. DoFoundation stores the same 0.1 in its own
        // time table, so the next Tick goes on from there.
        m_system->Update(0.1f, 1);
        m_time = 0.1f;
    }
    return true;
}

char FoundationEffect::Render()
{
    if (!IsRunning())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return m_system->Render();
}

void FoundationEffect::DestroySystem()
{
    if (!IsRunning())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    m_system->Destroy(1);
}

// --- Effects ---

Effects::Effects(GenServices *game) : m_game(game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
    for (FoundationEffect *&slot : m_slots)
    {
        slot = new (std::nothrow) FoundationEffect();
        if (!slot)
            DebugErrorCode(ENG_FUNC, 'OMEM');
    }
    m_texture = new (std::nothrow) EngTexture();
    // No slot is running yet, so here this only clears the position, scale and time tables.
    Reset();
}

Effects::~Effects()
{
    // Deleting a slot destroys its running system. The pointers are nulled so that the Reset below
    // skips them, and the texture is deleted last because the systems point to it.
    for (FoundationEffect *&slot : m_slots)
    {
        delete slot;
        slot = nullptr;
    }
    Reset();
    delete m_texture;
}

bool Effects::AnyRunning() const
{
    for (const FoundationEffect *slot : m_slots)
        if (slot && slot->IsRunning())
            return true;
    return false;
}

int Effects::GetLastSlotUsed()
{
    return last_slot_used;
}

void Effects::Reset()
{
    for (int i = 0; i < EFFECTS_NUM_SLOTS; i++)
    {
        if (m_slots[i] && m_slots[i]->IsRunning())
            m_slots[i]->DestroySystem();
        m_position[i] = {0, 0, 0};
        m_scale[i] = {0, 0, 0};
        m_time[i] = 0;
    }
}

// Leaves m_time as it is, since DoFoundation sets a slot's time again when it starts a burst
// there.
void Effects::StopAll()
{
    for (int i = 0; i < EFFECTS_NUM_SLOTS; i++)
    {
        m_position[i] = {0, 0, 0};
        m_scale[i] = {1, 1, 1};
        if (m_slots[i] && m_slots[i]->IsRunning())
            m_slots[i]->DestroySystem();
    }
}

char Effects::CreateGraphics()
{
    // A failed load is only logged: running bursts then get a null texture and the method still
    // returns true.
    if (m_texture && !m_texture->LoadFromFile(EFFECTS_TEXTURE_FILE, 1, 2, 0))
        DebugError(ENG_FUNC, "Could not load normal effect texture");
    EngTexture *texture = m_texture && m_texture->IsOk() ? m_texture : nullptr;
    for (FoundationEffect *slot : m_slots)
        if (slot && slot->IsRunning())
        {
            slot->GetParms()->texture = texture;
            slot->GetSystem()->GetParms()->texture = texture;
            // A burst that ran through a device change goes on drawing on the new device.
            if (!slot->GetSystem()->GetVertexBufferDX9())
                slot->GetSystem()->CreateGraphics();
        }
    return true;
}

void Effects::ReleaseGraphics()
{
    // The pointers are cleared before the Unload below, so no running burst keeps the unloaded
    // picture. The texture object itself stays for CreateGraphics to load again.
    for (FoundationEffect *slot : m_slots)
        if (slot && slot->IsRunning())
        {
            slot->GetParms()->texture = nullptr;
            slot->GetSystem()->GetParms()->texture = nullptr;
            // Its quad's buffer is the device's: a burst still running as the device goes (a
            // close or a display change mid-sparkle) gives it back.
            slot->GetSystem()->DestroyGraphics();
        }
    if (m_texture)
        m_texture->Unload();
}

void Effects::DoFoundation(const _Vector3d *position, const _Vector3d *scale)
{
    if (!position)
        return;
    int chosen = -1;
    for (int i = 0; i < EFFECTS_NUM_SLOTS && chosen < 0; i++)
        if (m_slots[i] && !m_slots[i]->IsRunning())
            chosen = i;
    // With no idle slot, the one after the last used is taken over, wrapping at the end: after 4
    // comes 5, after 12 comes 0. Its running burst is cut short by the replace flag below.
    if (chosen < 0)
        chosen = last_slot_used + 1 >= EFFECTS_NUM_SLOTS ? 0 : last_slot_used + 1;
    last_slot_used = chosen;
    FoundationEffect *slot = m_slots[chosen];
    if (!slot)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    // Stored with y negated and negated back in Render: a y of 5 is kept as -5 and drawn at 5.
    // GetSlotPosition returns the negated value.
    m_position[chosen] = {position->x, -position->y, position->z};
    m_scale[chosen] = scale ? *scale : _Vector3d{1, 1, 1};
    slot->SetupParameters(100, 1.0f, m_texture);
    // The burst's final pull and fade: gentler than the record's defaults.
    _EngParticleSystemParms *p = slot->GetParms();
    // These changes must come after SetupParameters, which rewrites the whole set, and before
    // CreateSystem uses it. The pull is about half the default, the end alpha 0.4 of it, the start
    // size 1.5 times and the end size half.
    p->attract_min = -0.479275f;
    p->attract_max = -0.251296f;
    p->start_alpha = 0;
    p->end_alpha = 0.214583f;
    p->start_size = 0.343751f;
    p->end_size = 0.338542f;
    slot->CreateSystem(1, 1);
    m_time[chosen] = 0.1f;
}

char Effects::Tick(float t)
{
    // With a frame period of 0.02 and t = 1, a burst's time moves on by 0.04.
    const float step = 2 * eng_main_frame_period * t;
    char any = false;
    for (int i = 0; i < EFFECTS_NUM_SLOTS; i++)
    {
        FoundationEffect *slot = m_slots[i];
        if (!slot || !slot->IsRunning())
            continue;
        // Set before the update, so the call in which the last burst ends still returns true and
        // the next one returns false.
        any = true;
        m_time[i] += step;
        if (slot->GetSystem()->Update(m_time[i], 0) == 0)
            slot->DestroySystem();
    }
    return any;
}

void Effects::Render()
{
    if (!eng_current_device)
        return;
    for (int i = 0; i < EFFECTS_NUM_SLOTS; i++)
    {
        FoundationEffect *slot = m_slots[i];
        if (!slot || !slot->IsRunning())
            continue;
        // The push and pop keep one burst's matrix from reaching the next slot or whatever is
        // drawn afterwards.
        eng_current_device->PushTransformMatrix();
        // Drawn in the table's plane whatever the depth it was given.
        eng_current_device->SetWorldMatrixToScaleAndTranslation(m_position[i].x, -m_position[i].y, 0,
                                                                m_scale[i].x, m_scale[i].y, 1);
        slot->Render();
        eng_current_device->PopTransformMatrix();
    }
}
