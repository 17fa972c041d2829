// Score: the world lists of the current game and the submission of the player's scores.

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "records/ResolutionSettings.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresSubmit.h"

// --- World lists ---

EngUInt32 Score::WorldGetSetNumFromCurrentGame(char raw)
{
    // Game code and speed are read from the game at each call, so a set number fetched earlier may
    // no longer fit once either has changed.
    return ScoresMainGetSetNum(m_rules->GameCode(), m_host->GameSpeed(), raw);
}

// Starts from a cleared object and takes the range from the host at this moment.
// WorldAllScoresForCurrentGameNeedToBeUpdated relies on that when it steps the host through the
// ranges.
bool Score::WorldSetupNew()
{
    if (!m_main)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    m_main->Clear();
    if (!m_main->Setup(WorldGetProgram(), SCORES_GAME_VERSION, SCORES_MAX_ENTRIES, WorldGetSetNumFromCurrentGame(0),
                       m_host->ScoresRange(), nullptr, m_host->UpdateScoresLists(), SCORES_REFRESH_MINUTES))
    {
        DebugError(ENG_FUNC, "Setup failed");
        return false;
    }
    return true;
}

// An object that is already set up keeps the range and speed it was set up with. Only
// WorldSetupNew reads these anew.
bool Score::WorldEnsureSetup()
{
    if (!m_main)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return m_main->IsSetup() || WorldSetupNew();
}

// Zero also stands for a setup that could not be made. The scores screen takes 2 to mean that a
// list is ready to be shown.
char Score::WorldUpdateIfNeeded()
{
    return WorldEnsureSetup() ? m_main->UpdateIfNeeded(0) : 0;
}

char Score::WorldUpdate()
{
    return WorldEnsureSetup() && m_main->Update() ? 1 : 0;
}

char Score::WorldIsUpdateFinished()
{
    // Reset before the first return, so a poll without a setup does not repeat an earlier failure.
    m_world_failed = false;
    if (!m_main || !m_main->IsSetup())
    {
        DebugError(ENG_FUNC, "Class not setup.");
        return 0;
    }
    int result = ENG_INTERNET_THREAD_READ_IDLE;
    char message[SCORES_MAIN_MESSAGE_SIZE];
    const char finished = m_main->IsUpdateFinished(&result, message, sizeof(message));
    // A message from the poll goes before the built-in text about an old version.
    if (message[0])
        m_host->SetScoresInfoText(message);
    else if (result == SCORES_MAIN_RESULT_OLD_VERSION)
        m_host->SetScoresInfoText(EngLanguagesGetText("Scores_OldVersionNormal"));
    if (finished == 1)
    {
        // These fields are reset because they steer local behaviour: SubmitScore turns away an
        // entry with chosen_deal set, and the screen selects local rows whose mark is 1.
        _ScoresScore *list = m_main->GetScoresList(false);
        for (int i = 0; list && i < m_main->GetNumScores(); i++)
        {
            list[i].won = -1;
            list[i].chosen_deal = 0;
            list[i].mark = 0;
        }
    }
    m_world_failed = ScoresMainIsUpdateFailure(finished, result);
    return finished;
}

bool Score::WorldIsUpdating()
{
    return m_main && m_main->IsSetup() && m_main->IsUpdating();
}

int Score::WorldGetNumScores()
{
    return m_main && m_main->IsSetup() ? m_main->GetNumScores() : 0;
}

_ScoresScore *Score::WorldGetScoresList()
{
    return m_main && m_main->IsSetup() ? m_main->GetScoresList(false) : nullptr;
}

void Score::WorldStopUpdating()
{
    // Pointers got from WorldGetScoresList must be dropped by their holders before this runs.
    if (m_main && m_main->IsSetup())
        m_main->Clear();
}

void Score::WorldStopUpdatingAndFreeSubset()
{
    WorldStopUpdating();
    FreeSubset();
}

void Score::WorldAllScoresForCurrentGameNeedToBeUpdated()
{
    if (!m_main)
    {
        DebugError(ENG_FUNC, "No class.");
        return;
    }
    WorldStopUpdating();
    // The host's range is borrowed for the loop, since setup reads it from there. With range 2 the
    // host goes through 0, 1, 2 and 3 and is then put back to 2.
    const int range = m_host->ScoresRange();
    for (int r = 0; r <= 3; r++)
    {
        m_host->SetScoresRange(r);
        if (WorldSetupNew())
            m_main->DeleteScoresFile();
        // Clears after a failed setup too, so that the next range does not begin with leftovers.
        m_main->Clear();
    }
    m_host->SetScoresRange(range);
}

// --- Submission ---

bool Score::SubmitScore(const _ScoresScore *entry)
{
    const bool popups = m_host->CanShowPopup();
    // A null entry is expected here: SubmitUsersBestScore passes on whatever the search for the
    // best score returned.
    if (!entry || !ScoresMainIsScoreValid(entry, false))
    {
        DebugError(ENG_FUNC, entry ? "Internal Error (invalid ss)" : "Internal Error (no ss)");
        if (popups)
            m_host->ShowPopup("", EngLanguagesGetStringOrDefault("Common_InternalError", "Internal Error"), 0.0);
        return false;
    }
    // An entry with a chosen deal is never sent. The method returns false at once, and the
    // player's answer arrives later in the callback.
    if (entry->chosen_deal)
    {
        m_host->AskYesNo(EngLanguagesGetText("Score_InternetGameNumberMessage"),
                         [this](char answer) { DeleteUsersChosenDealScores(answer); });
        return false;
    }
    const int result =
        ScoresSubmitScore(WorldGetProgram(), SCORES_GAME_VERSION, WorldGetSetNumFromCurrentGame(0), entry, m_host);
    // Only an accepted score makes the stored world lists out of date, so other results leave them
    // alone.
    if (result == SCORES_SUBMIT_OK)
        WorldAllScoresForCurrentGameNeedToBeUpdated();
    _ResolutionSettings *settings = m_host->ResolutionSettings();
    // This comes before the failure return below, so the settings change although the caller is
    // told false.
    if (settings && result == SCORES_SUBMIT_OLD_VERSION)
    {
        settings->show_startup_dialog = 1;
        settings->check_year = 0;
        settings->check_month = 0;
        settings->check_day = 0;
        settings->padding14[0] = settings->padding14[1] = 0;
    }
    // Any result from 1 up counts here, including the old version one that is reported as a
    // failure further down.
    if (settings && result >= 1)
        settings->internet_test = 1;
    if (result < 1 || result == SCORES_SUBMIT_OLD_VERSION)
    {
        DebugError(ENG_FUNC, "Problem submitting score [%d].", result);
        return false;
    }
    return true;
}

bool Score::SubmitUsersBestScore()
{
    return SubmitScore(GetUsersBestScoreForCurrentGame());
}

bool Score::SubmitUsersBestScoreForRange(int range)
{
    return SubmitScore(GetUsersBestScoreForCurrentGameAndRange(range));
}
