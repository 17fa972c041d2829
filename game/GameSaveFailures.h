#pragma once
// Failed saves told to the player: the file writer's reports (EngFileReportFailedSave) are
// gathered and shown in one popup of the toolkit as soon as one can show, and the game goes on.
// Reports of the same moment share the popup; of several about one thing the first is shown.

#include <string>

class MWin;

// The reports go to this toolkit from now on (null: only the log).
void GameSaveFailuresInstall(MWin *mwin);
// Shows what has gathered, when the toolkit is on and no popup is up. Called every tick.
void GameSaveFailuresTick();
// True while reports wait to be shown, and their text (on one line).
bool GameSaveFailuresPending();
std::string GameSaveFailuresText();
