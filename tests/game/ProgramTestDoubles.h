#pragma once
// A recording Game for the program's tests: ProgramCreateGame makes one, and each operation that
// the program's callbacks forward is written to program_game_calls.

#include <string>
#include <vector>

extern std::vector<std::string> program_game_calls;
// When false, ProgramCreateGame answers null (the Game could not be created).
extern bool program_game_can_be_created;
