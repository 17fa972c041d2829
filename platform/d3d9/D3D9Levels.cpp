#include "platform/d3d9/D3D9Levels.h"

#include <cstddef>

void D3D9HalveLevel(const uint8_t *from, unsigned w, unsigned h, uint8_t *out)
{
    const unsigned nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    const size_t right = w > 1 ? 4 : 0;
    for (unsigned y = 0; y < nh; y++)
    {
        const uint8_t *r0 = from + static_cast<size_t>(2 * y) * w * 4;
        const uint8_t *r1 = h > 1 ? r0 + static_cast<size_t>(w) * 4 : r0;
        uint8_t *row = out + static_cast<size_t>(y) * nw * 4;
        for (unsigned x = 0; x < nw; x++)
        {
            const size_t a = static_cast<size_t>(x) * 8, b = a + right;
            for (int c = 0; c < 4; c++)
                row[x * 4 + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
}
