#pragma once
// The Game as the settings module reaches it: its display settings record and its toolkit object
// (none when modules_test_has_mwin is false).

#include "game/ResolutionSettings.h"

extern _ResolutionSettings modules_test_settings;
extern bool modules_test_has_mwin;
