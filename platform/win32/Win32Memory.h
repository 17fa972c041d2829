#pragma once
// The heap of a program that holds a few hundred megabytes of pictures.
//
// Pictures pass through the processor's memory on their way to OpenGL: a file's bytes, its decoded
// picture, the texture's pixels until OpenGL has them. Prepared, the heap gives each of these
// large blocks back to the system as it is freed, so that the program holds each picture once
// (in OpenGL) after loading, and a later picture does not find the memory of the earlier ones
// still held.

#include <cstddef>

// Called first thing in main(), before the program's pictures are made.
void Win32PrepareHeapForPictures();

// Called around work that may leave free space inside the heap: a frame drawn whole (the loading
// before it, and the drawing programs software OpenGL compiles for it). When that free space has
// grown by a megabyte or more since the heap was last trimmed, the heap gives the system back the
// free pages it holds; otherwise nothing is done. True when it trimmed. (Asking the heap for its
// free space walks its free blocks: it is not asked at every frame.)
bool Win32TrimFreedHeap();

// The measures the trim rests on, given by a test in place of the C library's.
struct Win32HeapCalls
{
    size_t (*free_bytes)();
    void (*trim)();
};
void Win32SetHeapCallsForTesting(const Win32HeapCalls *calls); // null: the C library's
