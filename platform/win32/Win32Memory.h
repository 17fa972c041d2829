#pragma once
// The heap of a program that holds a few hundred megabytes of pictures.
//
// A picture of several megabytes taken from fresh memory arrives as pages that the system maps
// one 4 KiB page at a time as they are first written (a 2048 x 2048 table picture is 4096 such
// faults, and on a virtual machine each costs tens of microseconds). Prepared, the heap keeps
// the large blocks it gives out (up to 32 MiB each) and what is freed of them for the next ones,
// and its first 256 MiB are advised for large pages, each mapped by one fault.

// Called first thing in main(), before the program's pictures are made.
void Win32PrepareHeapForPictures();
