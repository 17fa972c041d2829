// The heap prepared for large pictures (see Win32Memory.h), by the C library's heap settings.

#include "platform/win32/Win32Memory.h"

#include <malloc.h>

void Win32PrepareHeapForPictures()
{
    // Fixed limits (the library's own move up with the blocks freed, and then keep them): every
    // block of a quarter of a megabyte or more is mapped for itself and goes back to the system
    // when freed, and the heap gives back a free top of more than a megabyte.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
}
