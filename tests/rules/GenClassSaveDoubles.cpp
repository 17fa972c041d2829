// Stand-ins for the components the undo list and the saved games reach (see GenClassSaveDoubles.h).

#include "tests/rules/GenClassSaveDoubles.h"

#include "game/Anim.h"
#include "game/Game.h"
#include "screens/main/GameCC.h"
#include "screens/players/Score.h"

_UserInfo gen_save_test_user;
GenSaveDoublesLog gen_save_log;

namespace
{
GameCC the_game_panel;
// Never constructed: the code under test calls only the stand-in member below, which touches no field.
alignas(Score) unsigned char the_score[sizeof(Score)];
} // namespace

GameCC *Game::GetGameCC()
{
    return &the_game_panel;
}
Score *Game::GetScore()
{
    return reinterpret_cast<Score *>(the_score);
}
_UserInfo *Game::GetUserInfo()
{
    return &gen_save_test_user;
}
void GameCC::WriteSnapshotToSavedGame()
{
    gen_save_log.snapshots++;
}
void Score::CalculateCurrentScore()
{
    gen_save_log.scores++;
}
// The animation stand-in lands its moves on the next tick; there is nothing left to cut short.
void Anim::EndAnimation(char) {}
