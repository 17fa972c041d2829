// The game of the settings module's tests.

#include "tests/screens/options/ModulesTestDoubles.h"

#include "mwin/MWin.h"

_ResolutionSettings modules_test_settings;
bool modules_test_has_mwin = true;

namespace
{
MWin modules_test_mwin{nullptr};
}

MWin *ModulesTestGame::GetMWin()
{
    return modules_test_has_mwin ? &modules_test_mwin : nullptr;
}
