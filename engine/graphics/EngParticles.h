#pragma once
// EngParticles: a particle system on the processor. A fixed pool of particles is emitted from an
// emitter position with a spread shape, a direction cone and random ranges, moved with velocity,
// acceleration, attraction to the emitter and optional spins, coloured, faded and resized over
// their lifetime, and drawn one camera-facing square at a time through a one-quad vertex buffer.
// Its behaviour is set by the parameter record the owner fills; the owner calls Update with the
// current time each frame and Render when drawing. Random values come from the C library
// generator (EngMiscRandFloat, EngMiscRandFloatInRange, rand).
//
// No allocation happens after Create. The vertex buffer is a device resource: the owner releases
// it (DestroyGraphics) before the device goes and makes it again (CreateGraphics) afterwards.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

#include <cstddef>

class EngTexture;
class IDirect3DVertexBuffer9;

// A value of the oscillation record; the second float of each pair is not used.
struct _EngParticleOscillationValue
{
    float value;
    float spare;
};

// The parameters of a system, owned by the caller and copied by Create. Fields marked computed
// are written by the system into its copy. Byte fields are 0 or 1 unless stated. The pointers
// are the machine's size, so offsets after the texture differ from a 32-bit layout.
struct _EngParticleSystemParms
{
    float burst_count;      // particles added by an update that is asked to burst
    float per_update_count; // added by every other update, on top of the rate
    char update_mode;       // 0 emit only, 1 move only (bursts still emit), 2 move and emit
    EngTexture *texture;    // drawn on every particle, or null
    char coloured;          // draw the particle's colour (else white with its alpha)
    char fade_in;           // alpha grows from 0 at 1 a second up to the start alpha
    char blend_mode;        // 0..5, see Render
    EngUInt32 rate;         // particles a second
    float min_interval;     // seconds between two emissions (0: every update)
    float life_min, life_max;
    float life_last; // computed: the lifetime drawn for the last particle
    float speed;
    char attraction_on;
    EngInt32 attract_x, attract_y, attract_z; // axes the attraction acts on (non-zero = yes)
    float attract_min, attract_max;           // strength range (negative repels)
    float start_r, start_g, start_b;          // lower bounds
    float end_r, end_g, end_b;
    float start_r_max, start_g_max, start_b_max; // upper bounds
    float end_r_max, end_g_max, end_b_max;
    char start_random; // start colour random between its bounds (else the lower bounds)
    char end_random;
    float start_alpha; // also where a fade-in ends
    float end_alpha;
    float start_size; // edge of the square, world units
    float end_size;
    EngInt32 spread_shape; // 0..8, see CreateParticle
    float spread_divisor;  // must be greater than 0
    float spread_min, spread_max;
    float cone_angle; // degrees
    float emitter_x, emitter_y, emitter_z;
    char direction_set; // computed
    _EngMathRangeVector direction;
    char acceleration_set; // computed
    _EngMathRangeVector acceleration;
    char position_spin_set;            // computed
    _EngMathRangeVector position_spin; // radians a second
    char quad_spin_set;                // computed
    _EngMathRangeVector quad_spin;
    char velocity_spin_set; // computed
    _EngMathRangeVector velocity_spin;
    char oscillation_set;     // computed: any oscillation mode is set
    char oscillation_mode[3]; // x, y, z: 0 off, 1 sine, 2 cosine, 3 tangent, 4 sine squared, 5 minus sine
                              // squared
    _EngParticleOscillationValue oscillation_speed[3];     // radians a second
    _EngParticleOscillationValue oscillation_amplitude[3]; //
    float oscillation_angle[3];                            // advanced by the system
    char keep_zbuffer;                                     // also selects the quad's corner order
    char two_sided;
    EngUInt32 spread_count;   // number of spread entries
    EngInt32 *spread_entries; // pairs (x, y)
    EngInt32 spread_x_origin, spread_x_extent;
    EngInt32 spread_y_origin, spread_y_extent;
};
static_assert(offsetof(_EngParticleSystemParms, per_update_count) == 4 &&
                  offsetof(_EngParticleSystemParms, update_mode) == 8,
              "_EngParticleSystemParms layout");

// One pool entry.
struct _EngParticle
{
    _Vector3d previous_position;
    _Vector3d position;
    _Vector3d velocity;
    _Vector3d acceleration;
    _Vector3d base_direction;
    float r, g, b, drawn_alpha;                     // the particle's colour
    float white_r, white_g, white_b, drawn_alpha_2; // white with the same alpha
    float r_rate, g_rate, b_rate;
    float spare;
    char fading_in;
    char spare_bytes[3];
    float fade_time;
    float alpha;
    float alpha_rate;
    float size;
    float size_rate;
    float age; // -1: a free slot
    float lifetime;
    float attraction;
    _Vector3d position_spin;
    _Vector3d velocity_spin;
    _Vector3d quad_spin;
};
static_assert(sizeof(_EngParticle) == 180, "_EngParticle layout");

class EngParticles
{
public:
    EngParticles();
    ~EngParticles();
    EngParticles(const EngParticles &) = delete;
    EngParticles &operator=(const EngParticles &) = delete;

    void InitVariables();
    bool Create(int pool_size, const _EngParticleSystemParms *parms, char recreate);
    // 'NSTP' (reported) when not created.
    bool InitAllParticles();
    void UpdateRangeFlags();
    bool CreateGraphics();
    void DestroyGraphics();
    void Destroy(char release_graphics);
    // Advances to now (seconds): 1 normally, 0 when a moving system's last particles died, -1 when
    // not created.
    signed char Update(float now, char burst);
    bool CreateParticle(float dt, _EngParticle *p);
    bool UpdateParticle(_EngParticle *p, float dt);
    bool Render();
    bool Render_DX9();

    bool IsCreated() const { return m_created != 0; }
    int GetPoolSize() const { return m_pool_size; }
    _EngParticle *GetParticle(int i) { return m_pool && i >= 0 && i < m_pool_size ? &m_pool[i] : nullptr; }
    int GetNumAlive() const { return m_alive; }
    // The system's own copy of the parameters (the owner moves the emitter through it).
    _EngParticleSystemParms *GetParms() { return &m_parms; }
    IDirect3DVertexBuffer9 *GetVertexBufferDX9() const { return m_vertex_buffer; }

private:
    int m_pool_size;
    _EngParticleSystemParms m_parms;
    _EngParticle *m_pool;
    char m_created;
    int m_alive;
    float m_last_move_time;
    float m_last_emit_time;
    float m_carry;
    _Vector3d m_previous_emitter;
    _Vector3d m_attraction_target, m_attraction_direction;
    IDirect3DVertexBuffer9 *m_vertex_buffer;
};

// D3DX-style yaw (about y), pitch (about x) and roll (about z) rotation of a point, roll first.
void EngParticlesRotateYawPitchRoll(_Vector3d *v, float yaw, float pitch, float roll);
