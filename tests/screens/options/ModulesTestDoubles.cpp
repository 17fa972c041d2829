// The Game of the settings module's tests.

#include "tests/screens/options/ModulesTestDoubles.h"

#include "game/Game.h"
#include "mwin/MWin.h"

_ResolutionSettings modules_test_settings;
bool modules_test_has_mwin = true;

namespace
{
MWin modules_test_mwin{nullptr};
}

_ResolutionSettings *Game::GetResolutionSettings()
{
    return &modules_test_settings;
}

MWin *Game::GetMWin()
{
    return modules_test_has_mwin ? &modules_test_mwin : nullptr;
}
