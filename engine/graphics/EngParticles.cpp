/*
 * Keeps a fixed pool of particles, emitting new ones along the emitter's path and moving the live
 * ones by elapsed time. Create copies the settings, allocates the pool and marks its slots free;
 * Update then moves live slots through UpdateParticle and fills free ones through CreateParticle.
 * A slot's age is the shared state: -1 means free, 0 or more means alive. The flags that
 * UpdateRangeFlags derives from the settings decide which random ranges and spins are applied. The
 * vertex buffer has to be released, by Destroy(1) or DestroyGraphics, before the object is
 * destroyed.
 */
#include "engine/graphics/EngParticles.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscValues.h"
#include "engine/dx9/EngDeviceDX9.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesToRadians = 0.017453292f;

float Clamp(float v, float lo, float hi)
{
    // Written as a negated comparison because every comparison with a not-a-number is false, so
    // such a value ends up as lo instead of passing through.
    if (!(v >= lo)) // not-a-number too
        return lo;
    return v > hi ? hi : v;
}

float RandomBetween(float lo, float hi)
{
    return EngMiscRandFloatInRange(lo, hi, 0);
}

// set is one of the flags from UpdateRangeFlags; an unset range gives an exact zero vector, not a
// random one.
void RandomVectorOrZero(char set, const _EngMathRangeVector &range, _Vector3d *out)
{
    if (set)
        EngMathGetRandomVectorInRanges(out, &range);
    else
        *out = {0, 0, 0};
}

// Modes 1 and 2 swing between -1 and 1, mode 4 stays within 0..1 and mode 5 within -1..0. Mode 3
// is a tangent and has no bound near a quarter turn.
float Oscillate(int mode, float angle)
{
    float s = std::sin(angle);
    switch (mode)
    {
        case 1:
            return s;
        case 2:
            return std::cos(angle);
        case 3:
            return std::tan(angle);
        case 4:
            return s * s;
        case 5:
            return -s * s;
        default:
            return 0;
    }
}

// One counter for all particle systems in the process, so the missing-entries error of spread
// shape 8 is reported three times at most, however many systems run into it.
int g_spread_entry_warnings = 0;

} // namespace

// Angles are in radians. The order matters, since each turn works on the result of the one before.
// A roll of a quarter turn takes (1, 0, 0) to (0, 1, 0), and a pitch of a quarter turn then takes
// that to (0, 0, 1).
void EngParticlesRotateYawPitchRoll(_Vector3d *v, float yaw, float pitch, float roll)
{
    // Row vectors: roll about z, then pitch about x, then yaw about y.
    float cr = std::cos(roll), sr = std::sin(roll);
    float x = v->x * cr - v->y * sr, y = v->x * sr + v->y * cr, z = v->z;
    float cp = std::cos(pitch), sp = std::sin(pitch);
    float y2 = y * cp - z * sp, z2 = y * sp + z * cp;
    float cy = std::cos(yaw), sy = std::sin(yaw);
    v->x = x * cy + z2 * sy;
    v->y = y2;
    v->z = -x * sy + z2 * cy;
}

EngParticles::EngParticles()
{
    m_vertex_buffer = nullptr;
    m_pool = nullptr;
    InitVariables();
}

EngParticles::~EngParticles()
{
    // Destroy(0) only forgets a vertex buffer that is still held, so the owner has to release the
    // graphics first.
    if (m_vertex_buffer)
        DebugError(ENG_FUNC, "Graphics not destroyed.");
    Destroy(0);
}

// Clears the pointers without freeing anything; Destroy has to free the pool and deal with the
// vertex buffer before calling this.
void EngParticles::InitVariables()
{
    m_pool_size = 0;
    std::memset(&m_parms, 0, sizeof(m_parms));
    m_pool = nullptr;
    m_created = 0;
    m_alive = 0;
    m_last_move_time = 0;
    m_last_emit_time = 0;
    m_carry = 0;
    m_previous_emitter = {0, 0, 0};
    m_attraction_target = {0, 0, 0};
    m_attraction_direction = {0, 0, 0};
    m_vertex_buffer = nullptr;
}

bool EngParticles::Create(int pool_size, const _EngParticleSystemParms *parms, char recreate)
{
    if (!parms)
    {
        DebugError(ENG_FUNC, "No parms");
        return false;
    }
    // A pool whose size in bytes would not fit in 32 bits is refused like an empty one.
    if (pool_size <= 0 || pool_size > static_cast<int>(0x7FFFFFFFu / sizeof(_EngParticle)))
    {
        DebugError(ENG_FUNC, "Bad num max particles [%d]", pool_size);
        return false;
    }
    if (m_created)
    {
        if (!recreate)
        {
            DebugError(ENG_FUNC, "System already created");
            return false;
        }
        // Destroy ends in InitVariables, which clears m_parms, so on a recreate parms must not
        // point at this object's own settings.
        Destroy(1);
    }
    m_parms = *parms;
    m_previous_emitter = {m_parms.emitter_x, m_parms.emitter_y, m_parms.emitter_z};
    m_pool = static_cast<_EngParticle *>(
        EngMalloc(static_cast<unsigned>(sizeof(_EngParticle)) * static_cast<unsigned>(pool_size),
                  "EngParticles::Create", 1));
    if (!m_pool)
        return false;
    m_pool_size = pool_size;
    // Set before InitAllParticles, which refuses to run on a system that is not marked as created.
    m_created = 1;
    InitAllParticles();
    UpdateRangeFlags();
    // Without a device the system is still created and can be updated; only its graphics are left
    // out.
    if (eng_dx9_device)
        CreateGraphics();
    return true;
}

bool EngParticles::InitAllParticles()
{
    if (!m_created || !m_pool)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    std::memset(m_pool, 0, sizeof(_EngParticle) * static_cast<size_t>(m_pool_size));
    // The zeroed memory alone would give every slot age 0, which counts as alive.
    for (int i = 0; i < m_pool_size; i++)
        m_pool[i].age = -1;
    m_alive = 0;
    return true;
}

// Has to run again whenever these ranges or modes change in m_parms, or CreateParticle and
// UpdateParticle go on with the old flags.
void EngParticles::UpdateRangeFlags()
{
    m_parms.direction_set = EngMathIsRangeVectorSet(&m_parms.direction) ? 1 : 0;
    m_parms.acceleration_set = EngMathIsRangeVectorSet(&m_parms.acceleration) ? 1 : 0;
    m_parms.position_spin_set = EngMathIsRangeVectorSet(&m_parms.position_spin) ? 1 : 0;
    m_parms.quad_spin_set = EngMathIsRangeVectorSet(&m_parms.quad_spin) ? 1 : 0;
    m_parms.velocity_spin_set = EngMathIsRangeVectorSet(&m_parms.velocity_spin) ? 1 : 0;
    m_parms.oscillation_set =
        (m_parms.oscillation_mode[0] || m_parms.oscillation_mode[1] || m_parms.oscillation_mode[2]) ? 1 : 0;
}

void EngParticles::Destroy(char release_graphics)
{
    // The mismatch is only reported; the pool is still freed below.
    if (m_pool && !m_created)
        DebugError(ENG_FUNC, "EngParticles exist, but not created");
    if (m_pool)
        EngFree(m_pool, 0, "EngParticles::Destroy");
    m_pool = nullptr;
    if (release_graphics)
        DestroyGraphics();
    else if (m_vertex_buffer)
    {
        DebugError(ENG_FUNC, "Vertex buffer was not released.");
        // Forgotten, not released: its owner's device may already be gone.
        m_vertex_buffer = nullptr;
    }
    InitVariables();
}

// Gives -1 when there is no pool, 0 when the last live particles died in this call, and 1
// otherwise. An ordinary call moves only in mode 1, moves and then emits in mode 2, and only emits
// in other modes. A burst skips the move; burst 1 may emit in any mode, other burst values in any
// mode but 1.
signed char EngParticles::Update(float now, char burst)
{
    if (!m_created || !m_pool)
        return -1;
    const float dt = now - m_last_move_time;
    for (int axis = 0; axis < 3; axis++)
    {
        if (!m_parms.oscillation_mode[axis])
            continue;
        float &angle = m_parms.oscillation_angle[axis];
        angle += dt * m_parms.oscillation_speed[axis].value;
        // One turn at most is taken off or added per call: 6.4 becomes about 0.117, while a step
        // of several turns stays outside the range until later calls.
        if (angle > kTwoPi)
            angle -= kTwoPi;
        else if (angle < 0)
            angle += kTwoPi;
    }
    const int mode = m_parms.update_mode;
    // Moving comes before emitting, so particles born in this call are not aged by it, and slots
    // freed here can be filled again at once.
    if (!burst && (mode == 1 || mode == 2))
    {
        m_last_move_time = now;
        int moved = 0, alive = 0;
        for (int i = 0; i < m_pool_size; i++)
        {
            if (m_pool[i].age > -1)
            {
                moved++;
                if (UpdateParticle(&m_pool[i], dt))
                    alive++;
            }
        }
        m_alive = alive;
        // Only a system whose last particles just died has ended; an empty one goes on to emit.
        if (moved > 0 && alive == 0)
            return 0;
        if (mode == 1)
            return 1;
    }
    if (burst && burst != 1 && mode == 1)
        return 1;
    // A last emit time of 0 means nothing has been emitted yet, so the first emission is not held
    // back by the interval.
    if (m_last_emit_time > 0 && m_parms.min_interval > now - m_last_emit_time)
        return 1;
    m_last_emit_time = now;
    // The fraction is carried over so that low rates still come out right. With no per-update
    // count, rate 10 and dt 0.25 give 2.5: two particles and a carry of 0.5; the next such call
    // reaches 3 and emits three.
    float count = (burst ? m_parms.burst_count : m_parms.per_update_count) + m_carry +
                  dt * static_cast<float>(m_parms.rate);
    if (count > static_cast<float>(m_pool_size))
        count = static_cast<float>(m_pool_size);
    // Catches not-a-number as well as negative counts, neither of which may reach the conversion
    // to int.
    if (!(count >= 0))
        count = 0;
    int n = static_cast<int>(count);
    m_carry = count - static_cast<float>(n);
    if (n == 0)
    {
        // Nothing is emitted, but the emitter may have moved; the next particle's path then starts
        // here and not at an older place.
        m_previous_emitter = {m_parms.emitter_x, m_parms.emitter_y, m_parms.emitter_z};
        return 1;
    }
    for (int i = 0; i < m_pool_size && n > 0; i++)
    {
        if (m_pool[i].age <= -1)
        {
            if (CreateParticle(dt, &m_pool[i]))
                m_alive++;
            // Counted down even when creation fails, so bad settings are not tried on every free
            // slot. Particles that find no free slot are dropped, not carried over.
            n--;
        }
    }
    return 1;
}

// Fills one free slot from the settings. All checks come before age is set, so a refused particle
// leaves its slot free.
bool EngParticles::CreateParticle(float dt, _EngParticle *p)
{
    if (!p)
    {
        DebugError(ENG_FUNC, "No EngParticle");
        return false;
    }
    if (!m_created || !m_pool)
    {
        DebugError(ENG_FUNC, "Bad Parent");
        return false;
    }
    const _EngParticleSystemParms &s = m_parms;
    if (!(s.spread_divisor > 0))
    {
        DebugError(ENG_FUNC, "Parent spread factor <= 0");
        return false;
    }
    // dt divides the random offset along the emitter's path below, so zero, negative and
    // not-a-number are refused.
    if (!(dt > 0))
    {
        DebugError(ENG_FUNC, "time counter<= 0");
        return false;
    }
    p->age = 0;
    // The lower bound keeps the divisions by lifetime below finite.
    p->lifetime = Clamp(RandomBetween(s.life_min, s.life_max), 0.001f, 10000);
    m_parms.life_last = p->lifetime;

    RandomVectorOrZero(s.acceleration_set, s.acceleration, &p->acceleration);
    RandomVectorOrZero(s.direction_set, s.direction, &p->base_direction);
    RandomVectorOrZero(s.position_spin_set, s.position_spin, &p->position_spin);
    RandomVectorOrZero(s.velocity_spin_set, s.velocity_spin, &p->velocity_spin);
    RandomVectorOrZero(s.quad_spin_set, s.quad_spin, &p->quad_spin);

    // --- Colour, alpha and size ---
    auto pick = [](char random, float lo, float hi)
    { return Clamp(random ? RandomBetween(lo, hi) : lo, 0, 1); };
    // Without the random flag the first bound is the value itself and the _max one is ignored.
    p->r = pick(s.start_random, s.start_r, s.start_r_max);
    p->g = pick(s.start_random, s.start_g, s.start_g_max);
    p->b = pick(s.start_random, s.start_b, s.start_b_max);
    const float end_r = pick(s.end_random, s.end_r, s.end_r_max);
    const float end_g = pick(s.end_random, s.end_g, s.end_g_max);
    const float end_b = pick(s.end_random, s.end_b, s.end_b_max);
    // Rates are per unit of time, spread over the whole life: from 1 to 0 with a lifetime of 2
    // gives -0.5.
    p->r_rate = (end_r - p->r) / p->lifetime;
    p->g_rate = (end_g - p->g) / p->lifetime;
    p->b_rate = (end_b - p->b) / p->lifetime;
    p->white_r = p->white_g = p->white_b = 1;
    p->drawn_alpha = p->drawn_alpha_2 = 1;
    p->alpha = Clamp(s.start_alpha, 0, 1);
    p->alpha_rate = (s.end_alpha - p->alpha) / p->lifetime;
    p->size = Clamp(s.start_size, 0.0001f, 10000);
    p->size_rate = (s.end_size - p->size) / p->lifetime;

    // --- Position: on the emitter's path during the frame, then spread ---
    const _Vector3d emitter = {s.emitter_x, s.emitter_y, s.emitter_z};
    // A random fraction of the way from the previous emitter position to the present one: 0.25
    // between x = 10 and x = 18 starts the particle at 12.
    const float along = EngMiscRandFloat(dt, 0) / dt;
    p->position.x = m_previous_emitter.x + (emitter.x - m_previous_emitter.x) * along;
    p->position.y = m_previous_emitter.y + (emitter.y - m_previous_emitter.y) * along;
    p->position.z = m_previous_emitter.z + (emitter.z - m_previous_emitter.z) * along;
    // Every shape works on the bounds a and b divided by d, so a larger divisor makes the same
    // shape smaller.
    const float d = s.spread_divisor, a = s.spread_min, b = s.spread_max;
    switch (s.spread_shape)
    {
        case 0:
            p->position.x += RandomBetween(a, b) / d;
            p->position.y += RandomBetween(a, b) / d;
            p->position.z += RandomBetween(a, b) / d;
            break;
        case 1:
        case 2:
        {
            // Both shapes lie in the xy plane around the start point. Shape 1 picks a random
            // radius, shape 2 stays on the rim: a = 2, b = 6, d = 2 gives a radius of 2.
            float angle = EngMiscRandFloat(kTwoPi, 0);
            float radius = s.spread_shape == 1 ? EngMiscRandFloat((b - a) / d, 0) : (b - a) / d;
            p->position.x += radius * std::cos(angle);
            p->position.y += radius * std::sin(angle);
            break;
        }
        case 3:
            // Picks one side of a square outline in the xy plane, then a random point along that
            // side.
            switch (std::rand() % 4)
            {
                case 0:
                    p->position.x += a / d;
                    p->position.y += RandomBetween(a, b) / d;
                    break;
                case 1:
                    p->position.x += b / d;
                    p->position.y += RandomBetween(a, b) / d;
                    break;
                case 2:
                    p->position.x += RandomBetween(a, b) / d;
                    p->position.y += a / d;
                    break;
                default:
                    p->position.x += RandomBetween(a, b) / d;
                    p->position.y += b / d;
                    break;
            }
            break;
        case 4:
            p->position.x += EngMiscRandFloatInRange(a, b, 1) / d;
            break;
        case 5:
            p->position.y += EngMiscRandFloatInRange(a, b, 1) / d;
            break;
        case 6:
            p->position.x += EngMiscRandFloatInRange(a, b, 1) / d;
            p->position.z += EngMiscRandFloatInRange(a, b, 1) / d;
            break;
        case 7:
            p->position.y += EngMiscRandFloatInRange(a, b, 1) / d;
            p->position.z += EngMiscRandFloatInRange(a, b, 1) / d;
            break;
        case 8:
            if (s.spread_count > 1 && s.spread_entries && s.spread_x_extent > 0 && s.spread_y_extent > 0)
            {
                // Entries are x, y pairs. Each is turned into a fraction of the extent and mapped
                // onto a..b: x = 40 with origin 10 and extent 40 is 0.75, and with a = -4, b = 4,
                // d = 2 the offset is 1.
                unsigned e = static_cast<unsigned>(std::rand()) % s.spread_count;
                float ex = static_cast<float>(s.spread_entries[2 * e] - s.spread_x_origin) /
                           static_cast<float>(s.spread_x_extent);
                float ey = static_cast<float>(s.spread_entries[2 * e + 1] - s.spread_y_origin) /
                           static_cast<float>(s.spread_y_extent);
                p->position.x += (ex * (b - a) + a) / d;
                p->position.y += (ey * (b - a) + a) / d;
            }
            else if (g_spread_entry_warnings < 3)
            {
                g_spread_entry_warnings++;
                DebugError(ENG_FUNC, "No spread entries");
            }
            break;
        default:
            break;
    }
    m_previous_emitter = emitter;
    p->previous_position = p->position;

    // --- Velocity in the direction cone ---
    const float w = EngMiscRandFloat(kTwoPi, 0);
    const float e = EngMiscRandFloat(s.cone_angle, 0) * kDegreesToRadians;
    const float speed = Clamp(s.speed, 0.001f, 10000);
    // The cone opens around the x axis, e being the tilt away from it and w the angle around it.
    // Each component is scaled by the same component of base_direction, so an unset direction
    // gives no starting velocity whatever the speed.
    p->velocity.x = std::cos(e) * p->base_direction.x * speed;
    p->velocity.y = std::cos(w) * std::sin(e) * p->base_direction.y * speed;
    p->velocity.z = std::sin(e) * std::sin(w) * p->base_direction.z * speed;

    p->attraction = RandomBetween(s.attract_min, s.attract_max);
    float *axes[3] = {&p->position.x, &p->position.y, &p->position.z};
    for (int axis = 0; axis < 3; axis++)
    {
        int mode = s.oscillation_mode[axis];
        // The oscillation only displaces the starting point; UpdateParticle does not apply it
        // again.
        if (mode >= 1 && mode <= 5)
            *axes[axis] += s.oscillation_amplitude[axis].value * Oscillate(mode, s.oscillation_angle[axis]);
    }
    p->fade_time = 0;
    p->fading_in = s.fade_in;
    return true;
}

// Advances one live particle by dt. False means that it is not alive afterwards, which is how
// Update counts the survivors.
bool EngParticles::UpdateParticle(_EngParticle *p, float dt)
{
    if (!m_created || !m_pool)
    {
        DebugError(ENG_FUNC, "Bad Parent");
        return false;
    }
    if (!p)
        return false;
    p->age += dt;
    if (p->age >= p->lifetime)
    {
        // Frees the slot for CreateParticle; the other fields keep their old values until then.
        p->age = -1;
        return false;
    }
    p->previous_position = p->position;
    // Position moves with the velocity from before this step's acceleration: velocity 10,
    // acceleration -4 and dt 0.5 move it by 5 and leave a velocity of 8.
    p->position.x += dt * p->velocity.x;
    p->position.y += dt * p->velocity.y;
    p->position.z += dt * p->velocity.z;
    p->velocity.x += dt * p->acceleration.x;
    p->velocity.y += dt * p->acceleration.y;
    p->velocity.z += dt * p->acceleration.z;
    if (m_parms.attraction_on)
    {
        m_attraction_target = {m_parms.emitter_x, m_parms.emitter_y, m_parms.emitter_z};
        m_attraction_direction.x = m_parms.attract_x ? m_attraction_target.x - p->position.x : 0;
        m_attraction_direction.y = m_parms.attract_y ? m_attraction_target.y - p->position.y : 0;
        m_attraction_direction.z = m_parms.attract_z ? m_attraction_target.z - p->position.z : 0;
        // Only the direction is kept, so the pull depends on the particle's attraction and not on
        // its distance. An axis that is switched off has already been set to 0 and gets no pull.
        EngMathNormaliseVector3d(&m_attraction_direction);
        p->velocity.x += dt * p->attraction * m_attraction_direction.x;
        p->velocity.y += dt * p->attraction * m_attraction_direction.y;
        p->velocity.z += dt * p->attraction * m_attraction_direction.z;
    }
    // The turn is about the coordinate origin, not the emitter, so a particle far from the origin
    // sweeps a wide arc. The spin's x, y and z are yaw, pitch and roll in radians per unit of
    // time.
    if (m_parms.position_spin_set)
        EngParticlesRotateYawPitchRoll(&p->position, dt * p->position_spin.x, dt * p->position_spin.y,
                                       dt * p->position_spin.z);
    if (m_parms.velocity_spin_set)
        EngParticlesRotateYawPitchRoll(&p->velocity, dt * p->velocity_spin.x, dt * p->velocity_spin.y,
                                       dt * p->velocity_spin.z);
    p->r += dt * p->r_rate;
    p->g += dt * p->g_rate;
    p->b += dt * p->b_rate;
    p->size += dt * p->size_rate;
    // Rounding can carry a colour that fades towards 0 slightly below it.
    if (p->r < 0)
        p->r = 0;
    if (p->g < 0)
        p->g = 0;
    if (p->b < 0)
        p->b = 0;
    if (p->fading_in)
    {
        p->fade_time += dt;
        // While fading in, the drawn alpha is the elapsed time itself, so the fade lasts as long
        // as start_alpha's value.
        p->drawn_alpha = p->drawn_alpha_2 = p->fade_time;
        if (p->fade_time >= m_parms.start_alpha)
        {
            p->alpha = p->fade_time;
            p->fading_in = 0;
            float left = p->lifetime - p->age;
            // The fade has used up part of the life, so the rate is worked out again for the rest:
            // start_alpha 0.5, end_alpha 0 and lifetime 2.5 leave 2 after the fade, a rate of
            // -0.25.
            p->alpha_rate = left > 0 ? (m_parms.end_alpha - p->alpha) / left : 0;
        }
    }
    else
    {
        p->alpha += dt * p->alpha_rate;
        p->drawn_alpha = p->drawn_alpha_2 = p->alpha;
    }
    return true;
}
