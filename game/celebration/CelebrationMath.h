#pragma once
// What the celebration's effects share: the angles, the random numbers and the small steps of
// their motion.

#include <cmath>
#include <cstdlib>

#include "engine/core/EngMath.h"
#include "engine/core/EngMiscValues.h"

namespace celebration
{
const float TWO_PI = 2 * ENG_MATH_PI;
const float DEG = ENG_MATH_PI / 180;

inline float Rand(float min, float max, char sign = 0)
{
    return EngMiscRandFloatInRange(min, max, sign);
}

inline int RandInt(int n)
{
    return n > 0 ? std::rand() % n : 0;
}

inline float Wrap2Pi(float a)
{
    a = std::fmod(a, TWO_PI);
    return a < 0 ? a + TWO_PI : a;
}

// Into -pi..pi, the shorter way round.
inline float WrapPi(float a)
{
    a = Wrap2Pi(a);
    return a > ENG_MATH_PI ? a - TWO_PI : a;
}

inline float StepTowards(float value, float target, float step)
{
    if (value < target)
        return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

inline float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Suit of the entry as the celebration deals the deck by suit: hearts, clubs, diamonds, spades.
inline int SuitOfEntry(int index)
{
    const int d = index / 13;
    return d == 0 ? 0 : 4 - d;
}
} // namespace celebration
