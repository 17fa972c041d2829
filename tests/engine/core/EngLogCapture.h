#pragma once
// Test helper of the engine tests: the shared capture of the reporter's messages.

#include "tests/support/LogCapture.h"

using EngLogCapture = LogCapture;
