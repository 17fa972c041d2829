// e2e_write_settings: writes a player's display settings file into the preference folder of the
// environment (windowed, no start-up dialog, the internet test passed; a window size when given
// as two arguments), as a player who has run the game before has it, so that a whole-program run
// starts straight into the game.

#include <cstdio>
#include <cstdlib>

#include "game/Program.h"
#include "game/ResolutionSettings.h"
#include "records/ResolutionSettings.h"

int main(int argc, char **argv)
{
    MainInitOnce();
    ResolutionSetFilename();
    ResolutionSetDefaults();
    _ResolutionSettings *s = ResolutionGetSettings();
    s->windowed = 1;
    s->show_startup_dialog = 0;
    s->internet_test = 1;
    // A window size may be given (width, height), else the default one is kept.
    if (argc == 3)
    {
        const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
        if (w < 320 || h < 240 || w > 4096 || h > 4096)
        {
            std::fprintf(stderr, "window size %s x %s refused\n", argv[1], argv[2]);
            return 1;
        }
        s->window_width = (EngInt16)w;
        s->window_height = (EngInt16)h;
    }
    if (!ResolutionSaveToFile())
    {
        std::fprintf(stderr, "could not write %s\n", ResolutionGetFilename());
        return 1;
    }
    std::printf("%s\n", ResolutionGetFilename());
    return 0;
}
