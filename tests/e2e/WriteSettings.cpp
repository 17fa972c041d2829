// e2e_write_settings: writes a player's display settings file into the preference folder of the
// environment (windowed, no start-up dialog, the internet test passed), as a player who has run
// the game before has it, so that a whole-program run starts straight into the game.

#include <cstdio>

#include "game/Program.h"
#include "game/ResolutionSettings.h"
#include "records/ResolutionSettings.h"

int main()
{
    MainInitOnce();
    ResolutionSetFilename();
    ResolutionSetDefaults();
    _ResolutionSettings *s = ResolutionGetSettings();
    s->windowed = 1;
    s->show_startup_dialog = 0;
    s->internet_test = 1;
    if (!ResolutionSaveToFile())
    {
        std::fprintf(stderr, "could not write %s\n", ResolutionGetFilename());
        return 1;
    }
    std::printf("%s\n", ResolutionGetFilename());
    return 0;
}
