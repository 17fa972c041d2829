#pragma once
// Fixed-width engine integers. Plain char is signed throughout (-fsigned-char);
// EngMainCheckInternals asserts both at start-up.

#include <cstdint>

typedef int8_t EngInt8;
typedef uint8_t EngUInt8;
typedef int16_t EngInt16;
typedef uint16_t EngUInt16;
typedef int32_t EngInt32;
typedef uint32_t EngUInt32;

static_assert(sizeof(EngInt8) == 1 && sizeof(EngUInt8) == 1);
static_assert(sizeof(EngInt16) == 2 && sizeof(EngUInt16) == 2);
static_assert(sizeof(EngInt32) == 4 && sizeof(EngUInt32) == 4);
static_assert(static_cast<char>(-1) < 0, "char is not signed.");

// Four-character result codes and ids are written as multi-character literals:
// 'NSTP' is the 32-bit value whose bytes, most significant first, are N, S, T, P.
static_assert('NSTP' == ((unsigned('N') << 24) | (unsigned('S') << 16) | (unsigned('T') << 8) | unsigned('P')));
