/*
 * Supplies random numbers, gradual movement towards targets, number conversions and time-driven
 * curves. Random values draw on rand(), so they share the C library's one sequence and repeat for
 * the same seed. State that lasts between ticks lives in the caller's variable or record and is
 * changed in place. Blends and traverse curves advance by the engine's frame period, so they
 * expect one tick a frame; the eased and sine curves are built on the phase waves.
 */
#include "engine/core/EngMiscValues.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// --- Random values ---

// The integer range and the step of one unit for a random value below m (m >= 0).
template <typename T> static void GetRandResolution(T m, int *range, T *unit)
{
    // The range is m counted in units: 0.5 gives 5000 steps of 0.0001, so results run up to
    // 0.4999. From 100 up only whole numbers come out, 250 giving 0 to 249, and the cap at
    // RAND_MAX keeps the cast to int from overflowing.
    if (m < (T)0.01)
        *range = (int)(m * (T)1000000), *unit = (T)0.000001;
    else if (m < (T)0.1)
        *range = (int)(m * (T)100000), *unit = (T)0.00001;
    else if (m < (T)1)
        *range = (int)(m * (T)10000), *unit = (T)0.0001;
    else if (m < (T)10)
        *range = (int)(m * (T)1000), *unit = (T)0.001;
    else if (m < (T)100)
        *range = (int)(m * (T)100), *unit = (T)0.01;
    else
        *range = m >= (T)RAND_MAX ? RAND_MAX : (int)m, *unit = (T)1;
}

template <typename T> static T RandValue(T max, char allow_negative, const char *name)
{
    T m = max < 0 ? -max : max;
    int range;
    T unit;
    GetRandResolution(m, &range, &unit);
    // A limit under 0.000001 makes range 0, which must not reach the remainder as a divisor.
    T result = range > 0 ? (T)(rand() % range) * unit : (T)0;
    if (result < 0 || (result >= m && m > 0))
        DebugError(name, "Function not working properly");
    if (allow_negative && rand() % 2 == 0)
        result = -result;
    return result;
}

float EngMiscRandFloat(float max, char allow_negative)
{
    return RandValue<float>(max, allow_negative, ENG_FUNC);
}

double EngMiscRandDouble(double max, char allow_negative)
{
    return RandValue<double>(max, allow_negative, ENG_FUNC);
}

char EngMiscRandIsTrue(int n)
{
    if (n <= 0)
        return false;
    // True for n of the n + 1 remainders: about half the time for 1, three in four for 3. The
    // wider type keeps n + 1 from overflowing at the largest int.
    return rand() % ((long long)n + 1) > 0;
}

float EngMiscRandFloatInRange(float min, float max, char random_sign)
{
    if (max <= min)
        return min;
    float result = min + EngMiscRandFloat(max - min, false);
    // Mirrors the range: 2 to 5 gives a value from 2 up to 5 or its negative, not one anywhere
    // between -5 and 5.
    if (random_sign && EngMiscRandIsTrue(1))
        result = -result;
    return result;
}

double EngMiscRandDoubleInRange(double min, double max, char random_sign)
{
    if (max <= min)
        return min;
    double result = min + EngMiscRandDouble(max - min, false);
    if (random_sign && EngMiscRandIsTrue(1))
        result = -result;
    return result;
}

// --- Numbers ---

char EngMiscIsFloatAlmostEqual(float a, float b)
{
    if (a == b)
        return true;
    // Equal values are gone by now, so if b is 0, a is not. 1000 against 1000.5 gives about 0.0005
    // and passes; zero against another number gives 1 or -1 and fails.
    float relative = b != 0.0f ? (b - a) / b : (b - a) / a;
    return fabsf(relative) < 0.001f;
}

// Moves n floats towards their targets; the largest absolute difference decides the fraction.
static char MoveFloatsTowardsTarget(float *value, const float *target, int n, float step, float *used)
{
    float largest = 0.0f;
    for (int i = 0; i < n; i++)
        largest = fmaxf(largest, fabsf(target[i] - value[i]));
    if (largest == 0.0f)
        return true;
    // One fraction for all keeps the path straight: differences of 10 and 4 with step 2.5 give
    // 0.25, moving 2.5 and 1, so both arrive together. A step that covers the largest difference
    // gives 1 and ends the move.
    float fraction = largest >= step ? step / largest : 1.0f;
    for (int i = 0; i < n; i++)
        value[i] += fraction * (target[i] - value[i]);
    if (used)
        *used = fraction;
    return fraction == 1.0f;
}

char EngMiscMoveVector3TowardsTarget(_Vector3d *value, const _Vector3d *target, float step, float *used)
{
    if (!value || !target)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    float v[3] = {value->x, value->y, value->z};
    const float t[3] = {target->x, target->y, target->z};
    char arrived = MoveFloatsTowardsTarget(v, t, 3, step, used);
    *value = {v[0], v[1], v[2]};
    return arrived;
}

char EngMiscMoveVector4TowardsTarget(_ColourRGBA *value, const _ColourRGBA *target, float step, float *used)
{
    if (!value || !target)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    float v[4] = {value->r, value->g, value->b, value->a};
    const float t[4] = {target->r, target->g, target->b, target->a};
    char arrived = MoveFloatsTowardsTarget(v, t, 4, step, used);
    *value = {v[0], v[1], v[2], v[3]};
    return arrived;
}

void EngMiscClampFloat(float *value, float min, float max)
{
    if (!value)
        return;
    // With min above max the upper limit wins, as it is applied last.
    if (*value < min)
        *value = min;
    if (*value > max)
        *value = max;
}

char EngMiscCheckIntervalElapsed(double *next_time, double interval)
{
    if (!next_time)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // The next time counts from now rather than from the old one, so a late call isn't followed by
    // a burst: due at 10, called at 13.5 with interval 1, next at 14.5.
    if (eng_main_current_time < *next_time)
        return false;
    *next_time = eng_main_current_time + interval;
    return true;
}

// Hue is scaled to 0..1 instead of degrees, and greys get a fixed 0.5, which avoids dividing by
// zero. The colour 0.2, 0.6, 0.4 has d = 0.4 and hue (0.2 / 0.4 + 2) / 6, about 0.417, with
// saturation about 0.667 and value 0.6.
void EngMiscConvertRGBToHSV(float r, float g, float b, float *h, float *s, float *v)
{
    float max = fmaxf(r, fmaxf(g, b));
    float min = fminf(r, fminf(g, b));
    float d = max - min;
    float hue;
    if (d == 0.0f)
        hue = 0.5f;
    else
    {
        // Adding 6 when blue exceeds green keeps the hue from going negative.
        if (r == max)
            hue = (g - b) / d + (g < b ? 6.0f : 0.0f);
        else if (g == max)
            hue = (b - r) / d + 2.0f;
        else
            hue = (r - g) / d + 4.0f;
        hue /= 6.0f;
    }
    if (h)
        *h = hue;
    if (s)
        *s = max == 0.0f ? 0.0f : d / max;
    if (v)
        *v = max;
}

unsigned EngMiscConvertFourCharsToNumber(const unsigned char *chars)
{
    if (!chars)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    // The first character lands in the top byte whatever the machine's byte order. The cast
    // matters for chars[0]: 128 or more shifted by 24 would not fit an int.
    return ((unsigned)chars[0] << 24) | ((unsigned)chars[1] << 16) | ((unsigned)chars[2] << 8) | chars[3];
}

char EngMiscConvertNumberToFourChars(unsigned number, unsigned char *chars)
{
    if (!chars)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    chars[0] = (unsigned char)(number >> 24);
    chars[1] = (unsigned char)(number >> 16);
    chars[2] = (unsigned char)(number >> 8);
    chars[3] = (unsigned char)number;
    return true;
}

// --- Phase waves ---

static const float kPi = 3.1415927f;
static const float kTwoPi = 6.2831855f;
static const float kFourPi = 12.566371f;

// The phase covers two full throbs, 0 to 4 pi, and the result goes 0, 1, 0 as it passes 0, pi and
// 2 pi. Wrapping by 4 pi is a whole number of cosine periods, so the result doesn't jump.
float EngMiscThrobTick(float *phase, float step, char *cycled)
{
    if (!phase)
        return 0.0f;
    float old = *phase;
    *phase += 2.0f * step;
    char cycle = false;
    if (*phase >= kFourPi)
    {
        *phase -= kFourPi;
        cycle = true;
    }
    else if (*phase < -kPi / 2.0f)
    {
        *phase += kFourPi;
        cycle = true;
    }
    else if ((old < kTwoPi && *phase >= kTwoPi) || *phase < old)
        cycle = true;
    if (cycled)
        *cycled = cycle;
    return (1.0f - cosf(*phase)) / 2.0f;
}

// Advances the phase and wraps it into [0, period).
static float PhaseWaveTick(float *phase, float step, char *wrapped, float period)
{
    if (!phase)
        return 0.0f;
    *phase += 2.0f * step;
    char wrap = false;
    // fmodf copes with steps longer than a period. Its result keeps the sign of the phase, hence
    // the period added below: -0.5 becomes about 5.78 with a period of 2 pi.
    if (*phase >= period)
    {
        *phase = fmodf(*phase, period);
        wrap = true;
    }
    else if (*phase < 0.0f)
    {
        *phase = fmodf(*phase, period) + period;
        wrap = true;
    }
    if (wrapped)
        *wrapped = wrap;
    return (1.0f - cosf(*phase)) / 2.0f;
}

float EngMiscSineWaveTick(float *phase, float step, char *wrapped)
{
    return PhaseWaveTick(phase, step, wrapped, kTwoPi);
}

// Half a cosine period: with a positive step the result rises from 0 towards 1 and drops back near
// 0 at the wrap. The phase moves at twice the step, so one pass takes steps adding up to about
// 1.57.
float EngMiscSineEaseTick(float *phase, float step, char *wrapped)
{
    return PhaseWaveTick(phase, step, wrapped, kPi);
}

// --- Blend cycle ---

char EngMiscUpdateBlendVar(_EngMiscBlendVar *blend)
{
    if (!blend)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // Multiplies the speeds and divides the waits, so 2 runs the cycle about twice as fast; zero
    // or less counts as 1.
    float factor = blend->speed_factor > 0.0f ? blend->speed_factor : 1.0f;
    double now = eng_main_current_time;
    float period = eng_main_frame_period;
    switch (blend->state)
    {
        case ENG_MISC_BLEND_START:
            blend->value = blend->start_value;
            blend->next_time = now;
            blend->state = ENG_MISC_BLEND_SCHEDULE_WAIT;
            break;
        case ENG_MISC_BLEND_SCHEDULE_WAIT:
            // The cycle returns here after the hold at min, so first_wait delays each rise, not
            // just the first.
            blend->next_time = now + blend->first_wait / factor;
            blend->state = ENG_MISC_BLEND_WAITING;
            break;
        case ENG_MISC_BLEND_WAITING:
            if (now > blend->next_time)
                blend->state = ENG_MISC_BLEND_RISING;
            break;
        case ENG_MISC_BLEND_RISING:
            blend->value += factor * blend->rise_speed * period;
            if (blend->value >= blend->max)
            {
                blend->value = blend->max;
                blend->next_time = now + blend->hold_at_max / factor;
                blend->state = ENG_MISC_BLEND_HOLD_MAX;
            }
            break;
        case ENG_MISC_BLEND_HOLD_MAX:
            if (now > blend->next_time)
                blend->state = ENG_MISC_BLEND_FALLING;
            break;
        case ENG_MISC_BLEND_FALLING:
            blend->value -= factor * blend->fall_speed * period;
            if (blend->value <= blend->min)
            {
                blend->value = blend->min;
                blend->next_time = now + blend->hold_at_min / factor;
                blend->state = ENG_MISC_BLEND_HOLD_MIN;
            }
            break;
        case ENG_MISC_BLEND_HOLD_MIN:
            if (now > blend->next_time)
            {
                blend->state = ENG_MISC_BLEND_SCHEDULE_WAIT;
                // The one place that returns true, so a caller sees it for a single tick per
                // cycle.
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

// --- Traverse curves ---

char EngMiscSetupTraverseVar(_EngMiscTraverseVar *var, int type, float speed)
{
    if (!var)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    memset(var, 0, sizeof(*var));
    var->type = type;
    var->speed = speed;
    var->phase = 0.0f;
    var->direction = 1;
    var->value = 0.0f;
    return true;
}

float EngMiscTraverseVarTick(_EngMiscTraverseVar *var, char *ended)
{
    char end = false;
    if (ended)
        *ended = false;
    if (!var)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0.0f;
    }
    float step = var->speed * eng_main_frame_period;
    switch (var->type)
    {
        case ENG_MISC_TRAVERSE_FIXED:
            break;
        case ENG_MISC_TRAVERSE_LINEAR_ONCE:
            var->value += step;
            // Later ticks with a positive speed land here again, so the end is reported on each of
            // them, not once.
            if (var->value >= 1.0f)
            {
                var->value = 1.0f;
                end = true;
            }
            break;
        case ENG_MISC_TRAVERSE_EASED_ONCE:
            if (var->value < 1.0f)
            {
                char wrapped = false;
                float v = EngMiscSineEaseTick(&var->phase, step, &wrapped);
                // After the wrap v has restarted near 0, so 1 is stored in its place; the test
                // above then keeps the phase from moving on.
                var->value = wrapped ? 1.0f : v;
            }
            if (var->value >= 1.0f)
                end = true;
            break;
        case ENG_MISC_TRAVERSE_LINEAR_REPEAT:
            var->value += step;
            if (var->value >= 1.0f)
            {
                // Keeps the overshoot so the pace stays even: 0.95 + 0.1 goes on from 0.05.
                var->value -= 1.0f;
                end = true;
            }
            break;
        case ENG_MISC_TRAVERSE_EASED_REPEAT:
            var->value = EngMiscSineEaseTick(&var->phase, step, &end);
            break;
        case ENG_MISC_TRAVERSE_PING_PONG:
            var->value += step * var->direction;
            // Testing the direction as well prevents a second turn while the value is still
            // outside: at 1.05 it turns, and 1.04 on the next tick is left alone. The value isn't
            // clamped, so it can pass 0 or 1 by part of a step.
            if ((var->direction > 0 && var->value >= 1.0f) || (var->direction < 0 && var->value <= 0.0f))
            {
                var->direction = (char)-var->direction;
                end = true;
            }
            break;
        case ENG_MISC_TRAVERSE_SINE_WAVE:
            var->value = EngMiscSineWaveTick(&var->phase, step, &end);
            break;
        default:
            DebugError(ENG_FUNC, "Unknown type: %d", var->type);
            break;
    }
    if (ended)
        *ended = end;
    return var->value;
}
