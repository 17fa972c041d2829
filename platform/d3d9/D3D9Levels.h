#ifndef PLATFORM_D3D9_D3D9LEVELS_H
#define PLATFORM_D3D9_D3D9LEVELS_H

// The smaller levels of a picture, made on the processor (OpenGL's own making of them can be far
// slower in software).
// How the device draws, file by file: platform/d3d9/README.md.

#include <cstdint>
#include <functional>
#include <vector>

// Writes the next smaller level of a picture of 4 bytes a pixel, w x h, into out (max(1, w / 2) x
// max(1, h / 2)): each texel the rounded average of the 2 x 2 texels above it. A side of 1 pairs
// each texel with itself; the last row or column of an odd side has no part in the next level.
void D3D9HalveLevel(const uint8_t *from, unsigned w, unsigned h, uint8_t *out);

// Makes every smaller level of a picture of 4 bytes a pixel from its rows as they come, top to
// bottom, in strips of any height, so that neither the picture nor a level of it is ever held
// whole: each level's rows are handed on as soon as the rows above them are there, and between
// strips a level keeps at most one row that waits for its pair. The levels are the same, texel
// for texel, as D3D9HalveLevel's from the whole picture.
class D3D9LevelRows
{
public:
    // Rows first_row to first_row + rows - 1 of a level (1 for the first smaller one), that
    // level's width times 4 bytes each.
    using Send = std::function<void(int level, unsigned first_row, unsigned rows, const uint8_t *pixels)>;

    D3D9LevelRows(unsigned w, unsigned h);
    // The picture's next rows (w x 4 bytes each); rows past its last one are ignored.
    void Add(const uint8_t *pixels, unsigned rows, const Send &send);
    // Every row of the picture was given, so every level was sent whole.
    bool Done() const { return m_levels.front().received >= m_levels.front().h; }
    // The bytes held between strips and for the levels' rows being made.
    size_t BytesHeld() const;

private:
    struct Level
    {
        unsigned w, h;
        // Rows of this level given so far.
        unsigned received = 0;
        // An even row waiting for the odd one after it, and that one copied beside it.
        std::vector<uint8_t> pair;
        bool waiting = false;
        // The rows of the level below made from one strip.
        std::vector<uint8_t> made;
    };
    void Feed(size_t level, const uint8_t *pixels, unsigned rows, const Send &send);

    std::vector<Level> m_levels;
};

#endif
