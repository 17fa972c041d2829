// The game program: the process's start runs the engine's flow from start to exit with the
// command line; the start-up, the Program and the Game do the rest.

#include "engine/core/EngWinMain.h"
#include "platform/win32/Win32Memory.h"

int main(int argc, char **argv)
{
    Win32PrepareHeapForPictures();
    return EngWinMainRunFromArguments(argc, argv);
}
