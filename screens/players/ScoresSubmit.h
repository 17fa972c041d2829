#pragma once
// Sending one score entry to the high-score service: the entry becomes an ordered JSON object,
// which is encrypted, compressed and base64-encoded with the service's submission key (a
// setting) and posted in one blocking request; the service's short answer is shown as a popup.

#include "screens/players/ScoresServices.h"
#include "screens/players/ScoresTypes.h"

// The payload as JSON text in a new EngMalloc block (EngFree it); null on failure.
char *ScoresSubmitBuildJson(int program, EngUInt16 game_version, EngUInt32 set_num, const _ScoresScore *entry);
// year x 750 + month x 50 + day.
EngUInt32 ScoresSubmitDateValue(const _EngMiscDate *date);
// The result of a reply of size bytes; popups through host when it is given and can show one.
_ScoresSubmitResult ScoresSubmitInterpretReply(const char *reply, unsigned size, EngUInt16 game_version,
                                               ScoresHost *host);
// Posts the entry. host shows the popups and the wait message; null runs without a screen.
_ScoresSubmitResult ScoresSubmitScore(int program, EngUInt16 game_version, EngUInt32 set_num,
                                      const _ScoresScore *entry, ScoresHost *host, int *unused = nullptr,
                                      int timeout_seconds = 15);
