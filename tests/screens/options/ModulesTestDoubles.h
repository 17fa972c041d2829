#pragma once
// The game as the settings module reaches it: its display settings record and its toolkit object
// (none when modules_test_has_mwin is false).

#include "tests/support/FakeHosts.h"
#include "game/ResolutionSettings.h"
#include "tests/screens/options/OptionsStubGame.h"

extern _ResolutionSettings modules_test_settings;
extern bool modules_test_has_mwin;

class ModulesTestGame : public OptionsStubGame
{
public:
    _ResolutionSettings *GetResolutionSettings() override { return &modules_test_settings; }
    MWin *GetMWin() override;
    GenClass *GetGenClass() override { return nullptr; }
    UserClass *GetUserClass() override { return nullptr; }
    char CreateMenuGraphics() override { return true; }
    void DestroyMenuGraphics() override {}
    void SetupClearColour(char) override {}
    int GetFullListGameNumFromGameCode(const char *) override { return -1; }
    int GetFullListGameNumFromGameNum(int) override { return -1; }
};
