// The heap prepared for large pictures (see Win32Memory.h), by the C library's heap settings.

#include "platform/win32/Win32Memory.h"

#include <malloc.h>

namespace
{
size_t HeapFreeBytes()
{
    // Free bytes inside the heaps of every thread (blocks mapped for themselves not counted).
    return mallinfo2().fordblks;
}

void HeapTrim()
{
    malloc_trim(0);
}

const Win32HeapCalls library_calls = {HeapFreeBytes, HeapTrim};
const Win32HeapCalls *heap_calls = &library_calls;
// The free space left in the heap by the last trim: the pages of free blocks go back to the
// system, but the blocks stay free in the heap's own count.
size_t free_after_trim = 0;
const size_t TRIM_AFTER_FREED = 1u << 20;
} // namespace

void Win32PrepareHeapForPictures()
{
    // Fixed limits (the library's own move up with the blocks freed, and then keep them): every
    // block of a quarter of a megabyte or more is mapped for itself and goes back to the system
    // when freed, and the heap gives back a free top of more than a megabyte.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
}

bool Win32TrimFreedHeap()
{
    const size_t free_now = heap_calls->free_bytes();
    if (free_now < free_after_trim)
    {
        // Blocks freed before were taken again: what grows from here is new free space.
        free_after_trim = free_now;
        return false;
    }
    if (free_now - free_after_trim < TRIM_AFTER_FREED)
        return false;
    heap_calls->trim();
    free_after_trim = heap_calls->free_bytes();
    return true;
}

void Win32SetHeapCallsForTesting(const Win32HeapCalls *calls)
{
    heap_calls = calls ? calls : &library_calls;
    free_after_trim = 0;
}
