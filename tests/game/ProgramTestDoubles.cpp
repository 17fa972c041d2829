// The recording Game of the program's tests.

#include "tests/game/ProgramTestDoubles.h"

#include "game/Game.h"
#include "game/Program.h"
#include "game/ResolutionSettings.h"
#include "mwin/MWin.h"

// Stands in for the program's own Game: every callback the program forwards here appends a line of
// text to program_game_calls, so a test can compare both which calls arrived and their order. The
// getters answer without recording anything. Nothing here empties the list or resets the creation
// flag, so both carry over from one test to the next unless the test resets them.
std::vector<std::string> program_game_calls;
bool program_game_can_be_created = true;

Game *ProgramCreateGame(Program *program)
{
    // Recorded before the flag is looked at, so a refused creation leaves "create" in the list
    // too.
    program_game_calls.push_back("create");
    return program_game_can_be_created ? new Game() : nullptr;
}

_ResolutionSettings *Game::GetResolutionSettings()
{
    return ResolutionGetSettings();
}
// The toolkit the start-up checks for; the program's tests never start it.
MWin *Game::GetMWin()
{
    static MWin mwin{nullptr};
    return &mwin;
}
char Game::Init()
{
    program_game_calls.push_back("Init");
    return true;
}
char Game::Post3dInit()
{
    program_game_calls.push_back("Post3dInit");
    return true;
}
char Game::CreateGraphics()
{
    program_game_calls.push_back("CreateGraphics");
    return true;
}
void Game::DestroyGraphics()
{
    program_game_calls.push_back("DestroyGraphics");
}
void Game::Tick()
{
    program_game_calls.push_back("Tick");
}
void Game::Render()
{
    program_game_calls.push_back("Render");
}
char Game::Input(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2)
{
    // Type 2 with parm1.i 13 gives "Input 2 13"; parm2 is not recorded.
    program_game_calls.push_back("Input " + std::to_string((int)type) + " " + std::to_string(parm1.i));
    return true;
}
void Game::WindowActivated(char active)
{
    program_game_calls.push_back("WindowActivated " + std::to_string((int)active));
}
void Game::WindowModeChanged()
{
    program_game_calls.push_back("WindowModeChanged");
}
void Game::WindowClosing()
{
    program_game_calls.push_back("WindowClosing");
}
void Game::PreDestroy()
{
    program_game_calls.push_back("PreDestroy");
}
