#ifndef PLATFORM_D3D9_D3D9LEVELS_H
#define PLATFORM_D3D9_D3D9LEVELS_H

// The smaller levels of a picture, made on the processor (OpenGL's own making of them can be far
// slower in software).

#include <cstdint>

// Writes the next smaller level of a picture of 4 bytes a pixel, w x h, into out (max(1, w / 2) x
// max(1, h / 2)): each texel the rounded average of the 2 x 2 texels above it. A side of 1 pairs
// each texel with itself; the last row or column of an odd side has no part in the next level.
void D3D9HalveLevel(const uint8_t *from, unsigned w, unsigned h, uint8_t *out);

#endif
