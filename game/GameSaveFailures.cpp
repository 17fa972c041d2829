/*
 * Collects reports of failed saves in one list and gets them to the player. The handler installed
 * with the file writer fills the list, the tick empties it into a popup, and other callers can
 * read it or take it for themselves. The ask function stands apart from the list: it puts one
 * failure to the player as a question, answered through the caller's callback.
 */
#include "game/GameSaveFailures.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "mwin/MWin.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
MWin *failures_mwin = nullptr;
std::vector<std::string> failures_waiting;

// The first line says what could not be saved: of several files of one thing (the pictures of a
// deck) the first failure is told.
std::string WhatOf(const std::string &text)
{
    // Text without a line break is kept whole, because find then returns npos.
    return text.substr(0, text.find('\n'));
}

void Gather(const char *text)
{
    if (!text || !text[0])
        return;
    const std::string what = WhatOf(text);
    // "Deck\na" followed by "Deck\nb" keeps only the first.
    for (const std::string &one : failures_waiting)
        if (WhatOf(one) == what)
            return;
    failures_waiting.emplace_back(text);
}
} // namespace

void GameSaveFailuresInstall(MWin *mwin)
{
    failures_mwin = mwin;
    EngFileSetFailedSaveHandler(mwin ? &Gather : nullptr);
    if (!mwin)
        failures_waiting.clear();
}

bool GameSaveFailuresPending()
{
    return !failures_waiting.empty();
}

std::string GameSaveFailuresText()
{
    std::string text;
    for (const std::string &one : failures_waiting)
    {
        if (!text.empty())
            text += " ";
        text += one;
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string GameSaveFailuresTake()
{
    std::string text;
    for (const std::string &one : failures_waiting)
    {
        if (!text.empty())
            text += "\n\n";
        text += one;
    }
    failures_waiting.clear();
    return text;
}

void GameSaveFailuresTick()
{
    // Until a popup can open, the reports stay in the list.
    if (failures_waiting.empty() || !failures_mwin || !failures_mwin->IsOn() || failures_mwin->IsPopupOn())
        return;
    // Taking empties the list first, so each report is tried once; if the popup fails, the text
    // goes to the log.
    const std::string text = GameSaveFailuresTake();
    if (!failures_mwin->PopupError("Not Saved", text.c_str(), nullptr, nullptr))
        DebugError(ENG_FUNC, "Could not show: %s", text.c_str());
}

bool GameSaveFailuresAsk(MWin *mwin, const std::string &text, const char *question, const char *without_label,
                         MWinPopupDoneCB done, void *context)
{
    if (!mwin)
        return false;
    if (!mwin->IsOn())
        mwin->Startup();
    if (mwin->IsPopupOn())
        mwin->ClosePopupIfOn();
    const std::string message = text + "\n\n" + question;
    mwin->PopupSetYesNoTexts("Try Again", without_label);
    // Return tries again; Escape goes on without saving.
    return mwin->PopupOkCancel("Not Saved", message.c_str(), done, context);
}
