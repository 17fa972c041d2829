#pragma once
// The heap of a program that holds a few hundred megabytes of pictures.
//
// Pictures pass through the processor's memory on their way to OpenGL: a file's bytes, its decoded
// picture, the texture's pixels until OpenGL has them. Prepared, the heap gives each of these
// large blocks back to the system as it is freed, so that the program holds each picture once
// (in OpenGL) after loading, and a later picture does not find the memory of the earlier ones
// still held.

// Called first thing in main(), before the program's pictures are made.
void Win32PrepareHeapForPictures();
