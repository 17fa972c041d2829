// How the device draws, file by file: platform/d3d9/README.md.

#include "platform/d3d9/D3D9Levels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
#if defined(__SSE2__)
// Texels x to x + 3 of a level's row (x a multiple of 4, x + 4 <= the row's width) from the 8
// texels above each in rows r0 and r1: the same sums as the texel by texel loop, 8 channels at
// a time in 16 bits (4 x 255 + 2 fits).
inline void HalveFour(const uint8_t *r0, const uint8_t *r1, unsigned x, uint8_t *row)
{
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    const uint8_t *a = r0 + static_cast<size_t>(x) * 8, *b = r1 + static_cast<size_t>(x) * 8;
    __m128i out[2];
    for (int half = 0; half < 2; half++)
    {
        const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + 16 * half));
        const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + 16 * half));
        // Each column of the pair of rows summed: texels 0 and 1, then 2 and 3, of the four.
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
        // Columns 0 + 1 and 2 + 3: two texels of the level.
        const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
        out[half] = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(row + static_cast<size_t>(x) * 4),
                     _mm_packus_epi16(out[0], out[1]));
}
#endif
} // namespace

void D3D9HalveLevel(const uint8_t *from, unsigned w, unsigned h, uint8_t *out)
{
    const unsigned nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    const size_t right = w > 1 ? 4 : 0;
    for (unsigned y = 0; y < nh; y++)
    {
        const uint8_t *r0 = from + static_cast<size_t>(2 * y) * w * 4;
        const uint8_t *r1 = h > 1 ? r0 + static_cast<size_t>(w) * 4 : r0;
        uint8_t *row = out + static_cast<size_t>(y) * nw * 4;
        unsigned x = 0;
#if defined(__SSE2__)
        if (w > 1)
            for (; x + 4 <= nw; x += 4)
                HalveFour(r0, r1, x, row);
#endif
        for (; x < nw; x++)
        {
            const size_t a = static_cast<size_t>(x) * 8, b = a + right;
            for (int c = 0; c < 4; c++)
                row[x * 4 + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
}

D3D9LevelRows::D3D9LevelRows(unsigned w, unsigned h)
{
    w = std::max(1u, w);
    h = std::max(1u, h);
    for (;;)
    {
        Level l;
        l.w = w;
        l.h = h;
        m_levels.push_back(std::move(l));
        if (w == 1 && h == 1)
            break;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

size_t D3D9LevelRows::BytesHeld() const
{
    size_t bytes = 0;
    for (const Level &l : m_levels)
        bytes += l.pair.capacity() + l.made.capacity();
    return bytes;
}

void D3D9LevelRows::Add(const uint8_t *pixels, unsigned rows, const Send &send)
{
    Feed(0, pixels, rows, send);
}

void D3D9LevelRows::Feed(size_t level, const uint8_t *pixels, unsigned rows, const Send &send)
{
    Level &l = m_levels[level];
    rows = std::min(rows, l.h - std::min(l.h, l.received));
    if (rows == 0 || level + 1 == m_levels.size())
    {
        l.received += rows;
        return;
    }
    Level &below = m_levels[level + 1];
    const size_t row_bytes = static_cast<size_t>(l.w) * 4, below_bytes = static_cast<size_t>(below.w) * 4;
    const unsigned first = below.received;
    unsigned made = 0;
    if (l.h == 1)
    {
        // One row, paired with itself.
        l.made.resize(below_bytes);
        D3D9HalveLevel(pixels, l.w, 1, l.made.data());
        l.received = 1;
        made = 1;
    }
    else
    {
        // Rows 2y and 2y + 1 make row y below; an odd side's last row makes none.
        const unsigned pairs_left = below.h - first;
        l.made.resize(std::min<size_t>(pairs_left, rows / 2 + 1) * below_bytes);
        if (l.waiting)
        {
            std::memcpy(l.pair.data() + row_bytes, pixels, row_bytes);
            D3D9HalveLevel(l.pair.data(), l.w, 2, l.made.data());
            l.waiting = false;
            pixels += row_bytes;
            rows--;
            l.received++;
            made = 1;
        }
        const unsigned pairs = std::min(rows / 2, pairs_left - made);
        if (pairs > 0)
            D3D9HalveLevel(pixels, l.w, 2 * pairs, l.made.data() + made * below_bytes);
        made += pairs;
        pixels += 2 * static_cast<size_t>(pairs) * row_bytes;
        rows -= 2 * pairs;
        l.received += 2 * pairs;
        if (rows > 0 && made < pairs_left)
        {
            // The first of a pair: it waits for the next strip.
            l.pair.resize(2 * row_bytes);
            std::memcpy(l.pair.data(), pixels, row_bytes);
            l.waiting = true;
            l.received++;
        }
        else
            l.received += rows;
        if (l.received >= l.h)
        {
            std::vector<uint8_t>().swap(l.pair);
            l.waiting = false;
        }
    }
    if (made > 0)
    {
        send(static_cast<int>(level + 1), first, made, l.made.data());
        Feed(level + 1, l.made.data(), made, send);
    }
    if (l.received >= l.h)
        std::vector<uint8_t>().swap(l.made);
}
