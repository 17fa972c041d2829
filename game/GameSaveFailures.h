#pragma once
// Failed saves told to the player: the file writer's reports (EngFileReportFailedSave) are
// gathered and shown in one popup of the toolkit as soon as one can show, and the game goes on.
// Reports of the same moment share the popup; of several about one thing the first is shown.

#include <string>

class MWin;
typedef void (*MWinPopupDoneCB)(MWin *mwin, char result, void *context);

// The reports go to this toolkit from now on (null: only the log).
void GameSaveFailuresInstall(MWin *mwin);
// Shows what has gathered, when the toolkit is on and no popup is up. Called every tick.
void GameSaveFailuresTick();
// True while reports wait to be shown, and their text (on one line).
bool GameSaveFailuresPending();
std::string GameSaveFailuresText();
// Takes what has gathered, as the popup would show it (one report a paragraph); empty when
// nothing waits. The reports are then no longer shown by the tick.
std::string GameSaveFailuresTake();
// Asks in a popup of the toolkit (titled "Not Saved") about a save that failed: the text, then
// the question; the first button ("Try Again", Return) answers MWIN_POPUP_RESULT_OK to done, the
// second (without_label, Escape) anything else. A popup already up gives way. False when the
// question cannot be shown.
bool GameSaveFailuresAsk(MWin *mwin, const std::string &text, const char *question, const char *without_label,
                         MWinPopupDoneCB done, void *context);
