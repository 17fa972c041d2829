#include "platform/d3d9/D3D9Levels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
