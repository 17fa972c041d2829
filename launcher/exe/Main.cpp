// Corvella_Launcher: the program the player starts (see launcher/Launcher.h).

#include "launcher/Launcher.h"

int main() { return LauncherMain(); }
