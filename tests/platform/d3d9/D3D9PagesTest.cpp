// Pictures' buffers: a large one's pages go back to the system as it is let go, whatever the
// heap around it does.
#include "platform/d3d9/D3D9Pages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace
{
// Whether the page holding p is mapped in the process (mincore fails with ENOMEM on one that is not).
bool Mapped(const void *p)
{
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    unsigned char resident = 0;
    void *start = reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(p) & ~(page - 1));
    return mincore(start, page, &resident) == 0 || errno != ENOMEM;
}

TEST(PictureBuffer, ALargePictureGivesItsPagesBackWhenLetGo)
{
    struct Case
    {
        size_t bytes;
        bool own_pages;
    };
    // A card face's picture (128 x 128 x 4) and a table's (2048 x 2048 x 4) have pages of their
    // own; a small letter's stays in the heap.
    const Case cases[] = {{128 * 128 * 4, true}, {2048u * 2048 * 4, true}, {16 * 16 * 4, false}};
    for (const Case &c : cases)
    {
        const uint8_t *middle;
        {
            PictureBuffer<uint8_t> pixels(c.bytes, 0x7F);
            EXPECT_EQ(pixels[c.bytes - 1], 0x7F);
            middle = pixels.data() + c.bytes / 2;
            EXPECT_TRUE(Mapped(middle));
            // Grown, it moves whole into new pages, and the old ones go.
            PictureBuffer<uint8_t> copy(pixels);
            copy.resize(c.bytes * 2);
            EXPECT_EQ(copy[c.bytes - 1], 0x7F);
            EXPECT_EQ(copy[c.bytes], 0);
        }
        if (c.own_pages)
            EXPECT_FALSE(Mapped(middle)) << c.bytes << " bytes let go must leave the process";
    }
}

} // namespace
