#pragma once
// Small value helpers used all over the game: random values from the C library generator
// (seeded once at start-up; deals use EngRandom instead), tolerant float comparison,
// stepping towards targets, and time-driven animated values that advance by the engine's
// frame period or compare against its current time.

#include "engine/core/EngGeometry.h"

// --- Random values (C library rand) ---

// A value in [0, |max|) whose resolution follows |max|: 0.000001 below 0.01, 0.00001 below
// 0.1, 0.0001 below 1, 0.001 below 10, 0.01 below 100, whole numbers above. With
// allow_negative the result is negated half of the time.
float EngMiscRandFloat(float max, char allow_negative);
double EngMiscRandDouble(double max, char allow_negative);
// False for n <= 0; otherwise true with probability n / (n + 1).
char EngMiscRandIsTrue(int n);
// min when max <= min; otherwise in [min, max). random_sign negates half of the time.
float EngMiscRandFloatInRange(float min, float max, char random_sign);
double EngMiscRandDoubleInRange(double min, double max, char random_sign);

// --- Numbers ---

// Equal, or within 0.1 % of b (of a when b is 0).
char EngMiscIsFloatAlmostEqual(float a, float b);
// Moves every axis the same fraction of its way so that the largest axis moves at most step.
// True once the target is reached; *used (optional) receives the fraction moved.
char EngMiscMoveVector3TowardsTarget(_Vector3d *value, const _Vector3d *target, float step, float *used);
char EngMiscMoveVector4TowardsTarget(_ColourRGBA *value, const _ColourRGBA *target, float step, float *used);
// Raises to min, then lowers to max; null is ignored.
void EngMiscClampFloat(float *value, float min, float max);
// False while the current time is below *next_time; otherwise moves it on by interval.
char EngMiscCheckIntervalElapsed(double *next_time, double interval);

// HSV of an RGB colour, all components 0..1; grey has hue 0.5. Null outputs are skipped.
void EngMiscConvertRGBToHSV(float r, float g, float b, float *h, float *s, float *v);
// Four bytes, the first the most significant.
unsigned EngMiscConvertFourCharsToNumber(const unsigned char *chars);
char EngMiscConvertNumberToFourChars(unsigned number, unsigned char *chars);

// --- Animated values ---

// Phase waves: each advances *phase by 2 x step and returns (1 - cos(phase)) / 2; null
// phase gives 0. The flags (optional) are set on a wrap and cleared otherwise.
// Wraps at 4 pi; also cycles when crossing 2 pi or going backwards.
float EngMiscThrobTick(float *phase, float step, char *cycled);
// Wraps at 2 pi.
float EngMiscSineWaveTick(float *phase, float step, char *wrapped);
// Wraps at pi: rises from 0 to 1 once per wrap.
float EngMiscSineEaseTick(float *phase, float step, char *wrapped);

enum _EngMiscBlendState
{
    ENG_MISC_BLEND_START = 0,
    ENG_MISC_BLEND_SCHEDULE_WAIT = 1,
    ENG_MISC_BLEND_WAITING = 2,
    ENG_MISC_BLEND_RISING = 3,
    ENG_MISC_BLEND_HOLD_MAX = 4,
    ENG_MISC_BLEND_FALLING = 5,
    ENG_MISC_BLEND_HOLD_MIN = 6,
};

// A value that waits, rises to a maximum, holds, falls to a minimum, holds, and repeats.
struct _EngMiscBlendVar
{
    float speed_factor; // 0 or less counts as 1; divides the waits and multiplies the speeds
    float start_value;
    float min;
    float max;
    float rise_speed; // units per second
    float fall_speed;
    double first_wait; // seconds
    double hold_at_max;
    double hold_at_min;
    char state; // _EngMiscBlendState
    double next_time;
    float value;
};

// One call per frame. True when a cycle completed. A null record reports 'BAPA'.
char EngMiscUpdateBlendVar(_EngMiscBlendVar *blend);

enum _EngMiscTraverseType
{
    ENG_MISC_TRAVERSE_FIXED = 1,
    ENG_MISC_TRAVERSE_LINEAR_ONCE = 2,
    ENG_MISC_TRAVERSE_EASED_ONCE = 3,
    ENG_MISC_TRAVERSE_LINEAR_REPEAT = 4,
    ENG_MISC_TRAVERSE_EASED_REPEAT = 5,
    ENG_MISC_TRAVERSE_PING_PONG = 6,
    ENG_MISC_TRAVERSE_SINE_WAVE = 7,
};

// A value 0..1 that moves along one of the curves above.
struct _EngMiscTraverseVar
{
    int type;    // _EngMiscTraverseType
    float speed; // units per second
    float phase;
    char direction; // +1 or -1
    float value;
};

char EngMiscSetupTraverseVar(_EngMiscTraverseVar *var, int type, float speed);
// Advances by speed x frame period and returns the value; *ended (optional) is set when a
// run ends, a repeat wraps or a ping-pong turns.
float EngMiscTraverseVarTick(_EngMiscTraverseVar *var, char *ended);
