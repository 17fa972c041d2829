// The heap prepared for large pictures (see Win32Memory.h), by the C library's heap settings and
// the large-page advice.

#include "platform/win32/Win32Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace
{
const size_t LARGE_PAGE = 2u << 20;
} // namespace

void Win32PrepareHeapForPictures()
{
    // Blocks up to the largest the heap takes (32 MiB) come from the heap, which keeps what is
    // freed for the next blocks instead of giving it back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // A block larger than the heap's free top makes the heap grow, by the block and the pad
    // together: that span is advised for large pages (whole large pages inside it only).
    const size_t span = 256u << 20;
    mallopt(M_TOP_PAD, (int)span);
    void *grow = std::malloc(8u << 20);
    if (grow)
    {
        // Only when the block lies in the span just added below the heap's end (an allocator that
        // replaces the C library's, as a memory checker's does, keeps its blocks elsewhere).
        const uintptr_t block = reinterpret_cast<uintptr_t>(grow);
        const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
        const uintptr_t from = (block + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
        const uintptr_t to = end / LARGE_PAGE * LARGE_PAGE;
#ifdef MADV_HUGEPAGE
        if (block < end && end - block <= span + (16u << 20) && to > from)
            madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
        std::free(grow);
    }
    mallopt(M_TOP_PAD, 128 << 10);
}
