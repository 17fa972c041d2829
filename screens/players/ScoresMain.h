#pragma once
// ScoresMain: the world high-score list of one set (a game at a speed) and range. It reads
// the list from the high-score service through a ring of background readers, parses the
// line-based reply, keeps a plain cache file of it for an hour and hands service messages
// to its caller. Only the main thread touches it; the readers each read into their own
// buffer. Beside it: the date helpers that decide whether a score lies in this year, month
// or week, and the validity check of an entry.

#include <functional>

#include "engine/core/EngInternetThread.h"
#include "screens/players/ScoresTypes.h"

#define SCORES_MAIN_RING_SIZE 20
#define SCORES_MAIN_REPLY_SIZE 8192
#define SCORES_MAIN_MESSAGE_SIZE 256

// Results of a poll beside the reader's own (_EngInternetThreadReadResult).
#define SCORES_MAIN_RESULT_SERVICE_ERROR -4 // an error answer, a version problem or an invalid reply
#define SCORES_MAIN_RESULT_OLD_VERSION -5   // this game is older than the service's

typedef bool (*ScoresMainFilter)(const _ScoresScore *entry);

class ScoresMain
{
public:
    // now: the engine clock in seconds; timeout_seconds bounds each download.
    explicit ScoresMain(std::function<double()> now, int timeout_seconds = 15);
    ~ScoresMain();
    ScoresMain(const ScoresMain &) = delete;
    ScoresMain &operator=(const ScoresMain &) = delete;

    bool Setup(int program, EngUInt16 game_version, int max_entries, EngUInt32 set_num, int range,
               ScoresMainFilter filter, bool auto_download, EngUInt32 refresh_minutes);
    // Starts a download; true also when one already runs. Without a service address set the
    // request fails at once.
    bool Update();
    // 0 still reading (result 1); 1 a new list was read (result 2); 254 no reader was active
    // (result 0); 255 finished without a new list (result the reader's failure or one of the
    // SCORES_MAIN_RESULT values). A service message is copied into message
    // (size bytes, may be null) and comes with result 2.
    char IsUpdateFinished(int *result, char *message, unsigned size);
    // 0 nothing done, 1 a download runs, 2 loaded from a fresh cache; else Update's result.
    char UpdateIfNeeded(char force);
    void StopUpdating();
    void Clear();
    void DeleteScoresFile();
    bool IsSetup() const { return m_setup; }
    bool IsUpdating() const { return m_updating; }
    int GetNumScores() const { return m_setup ? m_count : 0; }
    _ScoresScore *GetScoresList(char complain);
    _ScoresScore *GetScore(int n);
    const char *GetCachePath() const { return m_cache_path; }
    const char *GetUrl() const { return m_url; }

    // Interprets a reply of the service (size bytes, zero-terminated) as IsUpdateFinished
    // does once a reader is done: fills the list and writes the cache on success.
    char InterpretReply(const char *reply, int size, int *result, char *message,
                        unsigned message_size);
    // Prints the list request into the URL buffer; false without a service address.
    bool BuildUrl();

private:
    void NextThread();
    void WriteCache();
    bool ParseLine(const char *line, _ScoresScore *entry);
    void ClearFields();

    std::function<double()> m_now;
    int m_timeout;
    bool m_setup = false;
    int m_program = 0;
    EngUInt32 m_set_num = 0;
    int m_range = 0;
    ScoresMainFilter m_filter = nullptr;
    EngUInt16 m_game_version = 0;
    int m_max_entries = 0;
    bool m_auto_download = false;
    EngUInt32 m_refresh_minutes = 0;
    int m_count = 0;
    _ScoresScore *m_entries = nullptr;
    double m_next_update = 0.0;
    bool m_updating = false;
    char *m_reply = nullptr;
    int m_reply_size = 0;
    char *m_cache_path = nullptr;
    int m_start_pos = 1;
    int m_end_pos = 0;
    char *m_url = nullptr;
    EngInternetThread *m_ring[SCORES_MAIN_RING_SIZE] = {};
    int m_ring_index = 0;
};

// 1-based day of the year; 0 for no date or a bad month (reported).
int ScoresMainGetDatesYearDayNum(const _EngMiscDate *date);
// Day of the year / 7 + 1, kept within 1..52.
int ScoresMainGetDatesWeekNumber(const _EngMiscDate *date);
// Which ranges date shares with today; false (all answers false) for years before 1901.
bool ScoresMainGetRangesFromDate(const _EngMiscDate *today, const _EngMiscDate *date, bool *same_day,
                                 bool *same_week, bool *same_month, bool *same_year);
// True when an entry dated date lies in the range seen from today.
bool ScoresMainIsDateInRange(const _EngMiscDate *today, const _EngMiscDate *date, int range);
// The checks an entry must pass before it is submitted.
bool ScoresMainIsScoreValid(const _ScoresScore *entry, char check_platform);
// True when a poll of IsUpdateFinished (its return and result) is a real failure, which the
// scores screen shows as "Failed": not while reading, not when no reader ran, not for a new
// list or a service message.
bool ScoresMainIsUpdateFailure(char finished, int result);
// The set number of a game code at a speed: sum of the code's character values times powers
// of 36, then speed x 2000000 + 1 unless raw.
EngUInt32 ScoresMainGetSetNum(const char *game_code, int speed, char raw);
// The service's base address setting; "" when none is set.
const char *ScoresMainGetServiceAddress();
