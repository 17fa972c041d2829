/*
 * Fetches one list of world scores, keeps it in memory and caches it on disk, and offers the date,
 * validity and set-number helpers used with such lists. Setup picks the list and must succeed
 * before the rest does anything. UpdateIfNeeded, called repeatedly, takes a fresh cache file or
 * starts a download through Update. IsUpdateFinished is then polled until the reader thread ends,
 * and hands the text to InterpretReply, which fills the entries and writes the cache. The timers
 * share the clock given to the constructor, and the reader threads live in a ring of slots.
 */
#include "screens/players/ScoresMain.h"

#include "screens/players/Country.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "screens/players/ScoresRecords.h"

namespace
{
// Indexed by the range number 0 to 3 to form the cache file name; Setup checks the range before
// using it.
const char kRangeLetters[] = "AYMW";
const char *const kListPath = "/cgi-bin/common/scores/Scores.fcgi";
// The version sits at offset 0, the time stamp at 2 and the count at 18, so the entries start at
// byte 22. WriteCache and UpdateIfNeeded must agree on this.
const int kCacheHeaderSize = 22;
} // namespace

// --- Dates ---

int ScoresMainGetDatesYearDayNum(const _EngMiscDate *date)
{
    return EngMiscGetDayOfYearForDate(date);
}

// Weeks are blocks of seven days counted from the start of the year, not calendar weeks. A day
// number of 10 gives 10 / 7 + 1 = 2.
int ScoresMainGetDatesWeekNumber(const _EngMiscDate *date)
{
    int week = ScoresMainGetDatesYearDayNum(date) / 7 + 1;
    if (week < 1)
        week = 1;
    // The last days of a year would form a week 53: day 364 gives 364 / 7 + 1 = 53. They are
    // counted with week 52 instead.
    if (week > 52)
        week = 52;
    return week;
}

// Each output pointer may be null. The outputs that are given are written even for invalid dates,
// as false, so a caller need not initialise them.
bool ScoresMainGetRangesFromDate(const _EngMiscDate *today, const _EngMiscDate *date, bool *same_day,
                                 bool *same_week, bool *same_month, bool *same_year)
{
    bool day = false, week = false, month = false, year = false;
    bool ok = today && date && today->year > 1900 && date->year > 1900;
    if (!ok)
        DebugError(ENG_FUNC, "Invalid dates");
    else if (today->year == date->year)
    {
        // Month, day and week are compared within one year only, so 31 December and the following
        // 1 January share no range, not even a week.
        year = true;
        month = today->month == date->month;
        day = month && today->day == date->day;
        week = ScoresMainGetDatesWeekNumber(today) == ScoresMainGetDatesWeekNumber(date);
    }
    if (same_day)
        *same_day = day;
    if (same_week)
        *same_week = week;
    if (same_month)
        *same_month = month;
    if (same_year)
        *same_year = year;
    return ok;
}

bool ScoresMainIsDateInRange(const _EngMiscDate *today, const _EngMiscDate *date, int range)
{
    // Tested before the dates are looked at, so an entry with an invalid date still belongs to the
    // full range.
    if (range == SCORES_RANGE_ALL)
        return true;
    bool day, week, month, year;
    if (!ScoresMainGetRangesFromDate(today, date, &day, &week, &month, &year))
        return false;
    // A range that is neither year nor month is treated as the week.
    return range == SCORES_RANGE_YEAR ? year : range == SCORES_RANGE_MONTH ? month : week;
}

// --- Checks ---

bool ScoresMainIsScoreValid(const _ScoresScore *entry, char check_platform)
{
    if (!entry)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // Stricter than ParseLine, which lets a score of 0 and a negative time through.
    if (entry->score < 1 || entry->time < 0 || !entry->name[0] || entry->user_id == 0)
    {
        DebugError(ENG_FUNC, "IE_IS [%ld %ld %.31s %d]", (long)entry->score, (long)entry->time, entry->name,
                   entry->user_id);
        return false;
    }
    // These four fields must each be a single decimal digit, 0 to 9.
    if (entry->won < 0 || entry->won > 9 || entry->chosen_deal < 0 || entry->chosen_deal > 9 || entry->mark < 0 ||
        entry->mark > 9 || entry->speed_code < 0 || entry->speed_code > 9)
    {
        DebugError(ENG_FUNC, "IS_IF [%d %d %d %d]", entry->won, entry->chosen_deal, entry->mark,
                   entry->speed_code);
        return false;
    }
    if (!EngMiscIsDateValid(&entry->date, true))
        return false;
    // The platform is a capital letter or '?'. A caller passes 0 for check_platform to accept
    // entries without a usable one.
    if (check_platform && !(entry->platform == '?' || (entry->platform >= 'A' && entry->platform <= 'Z')))
    {
        DebugError(ENG_FUNC, "Invalid platform %d", entry->platform);
        return false;
    }
    return true;
}

bool ScoresMainIsUpdateFailure(char finished, int result)
{
    // The codes 254 and 255 may be negative in a plain char, so the comparison needs the unsigned
    // value. 254 means the reader was idle, and 255 together with READ_DONE means the service sent
    // a message; neither counts as a failure.
    const unsigned char f = (unsigned char)finished;
    return f >= 128 && f != 254 && result != ENG_INTERNET_THREAD_READ_DONE;
}

// --- Set numbers and the service ---

EngUInt32 ScoresMainGetSetNum(const char *game_code, int speed, char raw)
{
    if (!game_code || !game_code[0])
        return 0;
    const bool crqu = strcmp(game_code, "CRQU") == 0;
    unsigned long long sum = 0, power = 1;
    for (int i = 0; game_code[i] && i < 8; i++, power *= 36)
    {
        // The code CRQU is numbered as if it were CRQ2, so its fourth digit is '2' - 22 = 28.
        // Changing this would select another set on the service and another cache file.
        char c = (crqu && i == 3) ? '2' : game_code[i];
        int v = 0;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= '0' && c <= '9')
            v = c - 22;
        else
            DebugError(ENG_FUNC, "Unexpected char %c = %d in game_code <%s>", c, c, game_code);
        // An unexpected character is logged and adds 0, just as an 'A' would, and the loop goes
        // on.
        sum += (unsigned long long)v * power;
    }
    // Codes of up to four characters stay below 36^4 = 1679616, so steps of 2000000 keep the
    // speeds apart. The added 1 keeps the number from being 0 for a code such as "A" at speed 0.
    if (!raw)
        sum += (unsigned long long)speed * 2000000ull + 1;
    // The sum is 64 bits wide, so eight characters fit while adding. A too large number is only
    // logged, and the return keeps its low 32 bits.
    if (sum >= 0xFFFFFFFFull)
        DebugError(ENG_FUNC, "Set num too long in game_code <%s>", game_code);
    return (EngUInt32)sum;
}

// Gives an empty text when the setting is absent, which BuildUrl takes as having no service.
const char *ScoresMainGetServiceAddress()
{
    return EngSecuritySettingsGetValue(SCORES_SETTING_ADDRESS, "");
}

// --- ScoresMain ---

ScoresMain::ScoresMain(std::function<double()> now, int timeout_seconds)
    : m_now(std::move(now)), m_timeout(timeout_seconds)
{
    // Lives as long as the object, unlike the entries and the cache path, which are replaced by
    // each Setup. Update and BuildUrl check it for null.
    m_url = (char *)EngMalloc(512, "ScoresMain::ScoresMain", true);
}

ScoresMain::~ScoresMain()
{
    // Clear may leave a cancelled reader in its slot, so the loop below must still go through the
    // whole ring, cancelling and destroying each reader before its delete.
    Clear();
    for (EngInternetThread *&t : m_ring)
    {
        if (t)
        {
            t->CancelReading();
            t->Destroy();
            delete t;
            t = nullptr;
        }
    }
    if (m_url)
        EngFree(m_url, false, "ScoresMain::ScoresMain");
}

void ScoresMain::ClearFields()
{
    m_setup = false;
    m_program = 0;
    m_set_num = 0;
    m_range = 0;
    m_filter = nullptr;
    m_game_version = 0;
    m_max_entries = 0;
    m_auto_download = false;
    m_refresh_minutes = 0;
    m_count = 0;
    // Zero means that no look has been scheduled yet; UpdateIfNeeded tests for exactly this value.
    m_next_update = 0.0;
    m_updating = false;
    m_reply_size = 0;
    m_start_pos = 1;
    m_end_pos = 0;
}

// Ends a running update before the buffers go and leaves the object not set up. Pointers obtained
// from GetScoresList or GetScore are invalid afterwards.
void ScoresMain::Clear()
{
    StopUpdating();
    if (m_entries)
        EngFree(m_entries, false, "ScoresMain::Setup");
    m_entries = nullptr;
    if (m_cache_path)
        EngFree(m_cache_path, false, "ScoresMain::Setup");
    m_cache_path = nullptr;
    ClearFields();
}

bool ScoresMain::Setup(int program, EngUInt16 game_version, int max_entries, EngUInt32 set_num, int range,
                       ScoresMainFilter filter, bool auto_download, EngUInt32 refresh_minutes)
{
    // The old list is dropped before the parameters are checked, so a rejected call leaves the
    // object empty rather than on its former list.
    Clear();
    if (max_entries <= 0 || program == 0 || game_version == 0 || refresh_minutes == 0 || range < 0 || range > 3)
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return false;
    }
    m_program = program;
    m_game_version = game_version;
    m_max_entries = max_entries;
    m_set_num = set_num;
    m_range = range;
    m_filter = filter;
    m_auto_download = auto_download;
    m_refresh_minutes = refresh_minutes;
    m_start_pos = 1;
    // The request covers positions 1 to max_entries - 1: with 100 entries it asks for 1 to 99.
    m_end_pos = max_entries - 1;
    m_entries = (_ScoresScore *)EngMalloc((unsigned)(sizeof(_ScoresScore) * max_entries), "ScoresMain::Setup", true);
    m_cache_path = (char *)EngMalloc(512, "ScoresMain::Setup", true);
    if (!m_entries || !m_cache_path)
    {
        Clear();
        return false;
    }
    // The test program gets a fixed name without a folder, and its file is not read, written or
    // deleted here. Other programs get one file for each program, set and range, such as
    // Scores_7_4000037_W.sco for range 3.
    if (program == SCORES_PROGRAM_TEST)
        EngSafeStrcpy(m_cache_path, "ScoresMainTest.sco", 512);
    else
        snprintf(m_cache_path, 512, "%s%sScores_%d_%u_%c.sco", PrefFolderGetSubFolder("Scores", true), "\\",
                 program, (unsigned)set_num, kRangeLetters[range]);
    // Set last, once both buffers exist, because the other methods rely on it.
    m_setup = true;
    return true;
}

// Lends the internal array, which a later update overwrites in place. Only the first m_count
// entries belong to the list.
_ScoresScore *ScoresMain::GetScoresList(char complain)
{
    if (!m_setup || !m_entries)
    {
        if (complain)
            DebugError(ENG_FUNC, "Class not setup.");
        return nullptr;
    }
    return m_entries;
}

_ScoresScore *ScoresMain::GetScore(int n)
{
    if (!m_setup || !m_entries || n < 0 || n >= m_count)
        return nullptr;
    return &m_entries[n];
}

void ScoresMain::DeleteScoresFile()
{
    if (m_setup && m_cache_path && m_cache_path[0] && m_program != SCORES_PROGRAM_TEST &&
        EngFileExists(m_cache_path, false))
        EngFileDelete(m_cache_path, true);
}

// A finished reader is deleted; a running one is cancelled and left in its slot to end on its
// own, and the slot after it (20 steps old) is freed, waiting for it only then.
void ScoresMain::NextThread()
{
    // On return the slot at m_ring_index is empty in each case, and Update relies on that when it
    // stores a new reader there. With a reader still running in slot 3, slot 4 is emptied and
    // becomes the current one.
    EngInternetThread *&current = m_ring[m_ring_index];
    if (!current)
        return;
    if (!current->IsThreadRunning())
    {
        current->Destroy();
        delete current;
        current = nullptr;
        return;
    }
    const int next = (m_ring_index + 1) % SCORES_MAIN_RING_SIZE;
    if (m_ring[next])
    {
        m_ring[next]->CancelReading();
        m_ring[next]->Destroy();
        delete m_ring[next];
        m_ring[next] = nullptr;
    }
    current->CancelReading();
    m_ring_index = next;
}

// Also serves as the clean-up after a failed or finished update. It frees the reply buffer, so
// nothing may point into the reply afterwards; the entries and their count stay.
void ScoresMain::StopUpdating()
{
    NextThread();
    m_updating = false;
    if (m_reply)
        EngFree(m_reply, false, "ScoresMain::Update");
    m_reply = nullptr;
    m_reply_size = 0;
}

bool ScoresMain::BuildUrl()
{
    if (!m_url)
        return false;
    m_url[0] = 0;
    const char *base = ScoresMainGetServiceAddress();
    if (!base[0])
    {
        DebugError(ENG_FUNC, "No high-score service address is set");
        return false;
    }
    int n = snprintf(m_url, 512, "%s%s?zz=%d&gv=%u&pr=%d&st=%d&ra=%d&sp=%d&ep=%d", base, kListPath, 1,
                     (unsigned)m_game_version, m_program, (int)m_set_num, m_range, m_start_pos, m_end_pos);
    // snprintf returns the length it needed, so 512 or more means the address was cut. It is then
    // cleared and refused rather than requested incomplete.
    if (n < 0 || n >= 512)
    {
        DebugError(ENG_FUNC, "Address too long");
        m_url[0] = 0;
        return false;
    }
    return true;
}

bool ScoresMain::Update()
{
    if (!m_setup || !m_url)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // An update under way is left alone and reported as success, so repeated calls do not start a
    // second reader.
    if (m_updating)
        return true;
    NextThread();
    // The next automatic look is a refresh period after this attempt, whether it starts or not: a
    // request that cannot start (no service address) is not tried again at every tick.
    m_next_update = m_now() + m_refresh_minutes * 60.0;
    m_reply_size = 0;
    if (!m_reply)
        m_reply = (char *)EngMalloc(SCORES_MAIN_REPLY_SIZE, "ScoresMain::Update", true);
    if (!m_reply)
        return false;
    if (!BuildUrl())
    {
        StopUpdating();
        return false;
    }
    char name[16];
    snprintf(name, sizeof(name), "SCMT%d", m_ring_index);
    EngInternetThread *thread = new (std::nothrow) EngInternetThread(name, 0);
    if (!thread)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        StopUpdating();
        return false;
    }
    // The ring owns the reader before it is started, so StopUpdating can dispose of it if the
    // start fails.
    m_ring[m_ring_index] = thread;
    if (!thread->StartReading(m_url, SCORES_MAIN_REPLY_SIZE, m_timeout))
    {
        DebugError(ENG_FUNC, "StartReading() failed");
        StopUpdating();
        return false;
    }
    m_updating = true;
    m_next_update = m_now() + m_refresh_minutes * 60.0;
    return true;
}

// Returns 0 while reading or when not set up, 1 when a new list was taken, 254 for an idle reader
// and 255 when the update ended without a list or none is running. An ended update is reported
// once, since m_updating is then cleared.
char ScoresMain::IsUpdateFinished(int *result, char *message, unsigned size)
{
    int dummy;
    if (!result)
        result = &dummy;
    if (message && size)
        message[0] = 0;
    if (!m_setup)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    EngInternetThread *thread = m_ring[m_ring_index];
    if (!m_entries || !m_updating || !thread)
        return (char)255;
    _EngInternetThreadReadResult status = thread->GetReadingStatus(0.0);
    if (status == ENG_INTERNET_THREAD_READ_READING)
    {
        *result = ENG_INTERNET_THREAD_READ_READING;
        return 0;
    }
    if (status == ENG_INTERNET_THREAD_READ_IDLE)
    {
        *result = ENG_INTERNET_THREAD_READ_IDLE;
        StopUpdating();
        return (char)254;
    }
    if (status != ENG_INTERNET_THREAD_READ_DONE)
    {
        *result = status;
        StopUpdating();
        return (char)255;
    }
    int length = 0;
    char *data = thread->GetDataReadFreeWhenDone(&length);
    // The buffer now belongs to this method, and each path below frees it. A length equal to the
    // buffer size is refused too, because the terminating zero needs one byte.
    if (!data || length <= 0 || length >= SCORES_MAIN_REPLY_SIZE)
    {
        if (!data || length <= 0)
            DebugNote("Update failed");
        else
            DebugError(ENG_FUNC, "Too much data read.");
        if (data)
            EngFree(data, false, "ScoresMain");
        *result = ENG_INTERNET_THREAD_READ_ERROR;
        StopUpdating();
        return (char)255;
    }
    if (!m_reply)
        m_reply = (char *)EngMalloc(SCORES_MAIN_REPLY_SIZE, "ScoresMain::Update", true);
    if (!m_reply)
    {
        EngFree(data, false, "ScoresMain");
        StopUpdating();
        return (char)255;
    }
    memcpy(m_reply, data, (size_t)length);
    m_reply[length] = 0;
    m_reply_size = length;
    EngFree(data, false, "ScoresMain");
    NextThread();
    m_updating = false;
    m_next_update = m_now() + m_refresh_minutes * 60.0;
    // The result and the message must be taken before StopUpdating, which frees the reply they are
    // read from.
    char ret = InterpretReply(m_reply, m_reply_size, result, message, size);
    StopUpdating();
    return ret;
}

// --- The reply ---

namespace
{
// The fields of a score line: the text between single spaces.
bool SplitFields(const char *line, std::string fields[10])
{
    // Counting nine spaces first guarantees that strchr below finds one for each of the first nine
    // fields. Two spaces in a row give an empty field.
    int spaces = 0;
    for (const char *p = line; *p; p++)
        spaces += *p == ' ';
    if (spaces < 9)
        return false;
    const char *p = line;
    for (int i = 0; i < 9; i++)
    {
        const char *space = strchr(p, ' ');
        fields[i].assign(p, (size_t)(space - p));
        p = space + 1;
    }
    // The last field is the rest of the line, including further spaces.
    fields[9] = p;
    return true;
}

// The whole text must be a number, so "12a" fails. strtoll clamps a number too long for it to its
// limit, which the range checks in ParseLine then reject.
bool ParseInt(const std::string &text, long long *out)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    *out = strtoll(text.c_str(), &end, 10);
    return end && *end == 0;
}

// A code of the country table.
bool IsKnownCountryCode(const char *code)
{
    return CountryGetCountryNumFromCode(code, 1) >= 0;
}
} // namespace

// For example, "1500 320 77 0 42 Blue_Fox UK - 2020-05-17 W" gives score 1500, time 320, user 42,
// name "Blue Fox", country GB, date 17 May 2020 and platform 'W'. On false the entry may be partly
// filled and must not be used.
bool ScoresMain::ParseLine(const char *line, _ScoresScore *entry)
{
    std::string f[10];
    if (!SplitFields(line, f))
    {
        DebugError(ENG_FUNC, "Invalid line received: <%.64s>", line);
        return false;
    }
    // The zeros also end the name, whose characters are copied below without a terminator.
    memset(entry, 0, sizeof(*entry));
    long long score, time, deal, extra, uid;
    // The limits match the width of the target fields, so the casts below lose nothing; the user
    // number must fit 16 bits and not be 0.
    if (!ParseInt(f[0], &score) || score < 0 || score > 0x7FFFFFFF || !ParseInt(f[1], &time) ||
        time < -0x7FFFFFFFll || time > 0x7FFFFFFF || !ParseInt(f[2], &deal) || deal < 0 || deal > 0xFFFFFFFFll ||
        !ParseInt(f[3], &extra) || extra < 0 || extra > 0xFFFFFFFFll || !ParseInt(f[4], &uid) || uid <= 0 ||
        uid > 0xFFFF)
        return false;
    if (f[5].empty() || f[5].size() > 31 || f[6].size() < 2 || f[7].empty() || f[7].size() > 19 ||
        f[8].size() != 10 || f[9].empty())
        return false;
    entry->score = (EngInt32)score;
    entry->time = (EngInt32)time;
    entry->deal_number = (EngUInt32)deal;
    entry->extra_value = (EngUInt32)extra;
    entry->user_id = (EngUInt16)uid;
    for (size_t i = 0; i < f[5].size(); i++)
        entry->name[i] = f[5][i] == '_' ? ' ' : f[5][i];
    char code[3] = {f[6][0], f[6][1], 0};
    // The service may send UK, which is stored as GB before the code is looked up in the country
    // table.
    if (strcmp(code, "UK") == 0)
        EngSafeStrcpy(code, "GB", sizeof(code));
    if (!IsKnownCountryCode(code))
        return false;
    EngSafeStrcpy(entry->country_code, code, sizeof(entry->country_code));
    EngSafeStrcpy(entry->social_name, f[7].c_str(), sizeof(entry->social_name));
    const std::string &d = f[8];
    // Positions 4 and 7 hold the separators and may be any character. The day is checked against
    // 31 whatever the month.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isdigit((unsigned char)d[i]))
            return false;
    const int year = atoi(d.substr(0, 4).c_str()), month = atoi(d.substr(5, 2).c_str()),
              day = atoi(d.substr(8, 2).c_str());
    if (year < 2000 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    entry->date.year = (unsigned)year;
    entry->date.month = (char)month;
    entry->date.day = (char)day;
    entry->platform = f[9][0];
    return true;
}

// The first three characters tell the kind of reply. Only the "Y" kind touches the entries; after
// an error, a message or a version reply the previous list stays.
char ScoresMain::InterpretReply(const char *reply, int size, int *result, char *message,
                                unsigned message_size)
{
    int dummy;
    if (!result)
        result = &dummy;
    if (!reply || size < 3)
    {
        DebugError(ENG_FUNC, "No data received");
        *result = ENG_INTERNET_THREAD_READ_ERROR;
        return (char)255;
    }
    if (reply[0] == 'Y' && reply[1] == ' ' && reply[2] == '\n')
    {
        m_count = 0;
        const char *p = reply + 3;
        // The list ends at a '*', at the end of the text or when the array is full. A line that
        // fails to parse or is refused by the filter is skipped without failing the update.
        while (*p && *p != '*' && m_count < m_max_entries)
        {
            const char *end = strchr(p, '\n');
            if (!end)
                break; // a last line without its line end is not taken
            std::string line(p, (size_t)(end - p));
            _ScoresScore entry;
            if (ParseLine(line.c_str(), &entry) && (!m_filter || m_filter(&entry)))
                m_entries[m_count++] = entry;
            p = end + 1;
        }
        // The cache holds the list after filtering, and an empty list is written as well.
        if (m_program != SCORES_PROGRAM_TEST)
            WriteCache();
        *result = ENG_INTERNET_THREAD_READ_DONE;
        return 1;
    }
    if (reply[0] == ' ' && reply[1] == 'X' && reply[2] == ' ')
    {
        DebugError(ENG_FUNC, "Error received: <%.64s>", reply + 3);
        *result = SCORES_MAIN_RESULT_SERVICE_ERROR;
        return (char)255;
    }
    if (reply[0] == ' ' && reply[1] == 'M' && reply[2] == ' ')
    {
        DebugNote("Main scores message received: <%.200s>", reply + 3);
        // Copied now: the reply buffer goes when the update stops.
        if (message && message_size)
            EngSafeStrcpy(message, reply + 3, message_size);
        *result = ENG_INTERNET_THREAD_READ_DONE;
        return (char)255;
    }
    if (reply[0] == ' ' && reply[1] == 'V' && reply[2] == ' ')
    {
        int a = 0, b = 0, c = 0;
        sscanf(reply + 3, "%d %d %d", &a, &b, &c);
        // With game version 5, the reply " V 5 7 0" gives the old-version result because 5 < 7.
        // Numbers missing from the reply stay 0 and so lead to the service error.
        if (a == m_game_version && a < b)
            *result = SCORES_MAIN_RESULT_OLD_VERSION;
        else
        {
            DebugError(ENG_FUNC, "Version problem: <%.64s>  <%d,%d> <%d> <%d>", reply, a, m_game_version, b, c);
            *result = SCORES_MAIN_RESULT_SERVICE_ERROR;
        }
        return (char)255;
    }
    DebugError(ENG_FUNC, "Invalid data received: <%.64s>", reply);
    *result = SCORES_MAIN_RESULT_SERVICE_ERROR;
    return (char)255;
}

// --- The cache file ---

void ScoresMain::WriteCache()
{
    if (!m_cache_path || !m_cache_path[0])
        return;
    std::string bytes;
    ScoresRecordPutU16(bytes, m_game_version);
    _EngMiscDateAndTime now;
    EngMiscGetCurrentDateAndTime(&now);
    ScoresRecordPutDateAndTime(bytes, now);
    ScoresRecordPutI32(bytes, m_count);
    for (int i = 0; i < m_count; i++)
        ScoresRecordPutScore(bytes, m_entries[i]);
    // A failed write is only logged, as the list in memory is complete without it.
    if (!EngFileOpenWriteAndClose(m_cache_path, false, bytes.data(), (unsigned)bytes.size()))
        DebugError(ENG_FUNC, "Could not write the scores cache <%s>", m_cache_path);
}

// Returns 0 when nothing was done, 1 when a download is running or was started, and 2 when the
// list came from the cache.
char ScoresMain::UpdateIfNeeded(char force)
{
    if (!m_setup)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    if (!m_cache_path || !m_entries)
        return 0;
    if (m_updating)
        return 1;
    // Forcing makes the look due at once, but a fresh cache is still preferred to a download.
    if (force)
        m_next_update = m_now() - 0.1;
    // The first call only schedules a look 0.2 seconds later, so the work does not happen within
    // that call.
    if (m_next_update == 0.0)
    {
        m_next_update = m_now() + 0.2;
        return 0;
    }
    if (m_now() < m_next_update)
        return 0;

    if (m_program != SCORES_PROGRAM_TEST)
    {
        EngFile file;
        if (file.OpenForReadingQuiet(m_cache_path, false))
        {
            unsigned char head[kCacheHeaderSize];
            _EngMiscDateAndTime now, stamp;
            EngMiscGetCurrentDateAndTime(&now);
            if (file.Read(head, sizeof(head), false) && ScoresRecordGetU16(head) == m_game_version)
            {
                ScoresRecordGetDateAndTime(head + 2, &stamp);
                const long long minutes_stamp = EngMiscGetMinutesFromDateAndTime(&stamp);
                const long long minutes_now = EngMiscGetMinutesFromDateAndTime(&now);
                const int count = ScoresRecordGetI32(head + 18);
                // With a refresh period of 30 minutes, a stamp at minute 1000 and the time at
                // minute 1020, 1000 >= 990 makes the cache fresh.
                const bool fresh = minutes_stamp >= minutes_now - (long long)m_refresh_minutes;
                // A cache is outside input: its count is bounded and each entry checked.
                if (fresh && count >= 0 && count < m_max_entries)
                {
                    bool ok = true;
                    int kept = 0;
                    for (int i = 0; i < count && ok; i++)
                    {
                        unsigned char raw[sizeof(_ScoresScore)];
                        _ScoresScore entry;
                        ok = file.Read(raw, sizeof(raw), false);
                        // An unsound or filtered entry is left out, while a short read rejects the
                        // whole cache.
                        if (ok && ScoresRecordGetScore(raw, &entry) && ScoresRecordIsWorldEntrySound(&entry) &&
                            (!m_filter || m_filter(&entry)))
                            m_entries[kept++] = entry;
                    }
                    if (ok)
                    {
                        m_count = kept;
                        // The next look comes when the cache's own period ends, not a full period
                        // from now: (30 + 1000 - 1020) * 60 = 600 seconds in the example above.
                        m_next_update =
                            m_now() + ((long long)m_refresh_minutes + minutes_stamp - minutes_now) * 60.0;
                        file.Close();
                        // At exactly the end of the period the remaining time is 0, and the file
                        // is deleted once the clock has moved past that moment. It is closed first
                        // because Windows normally refuses to delete an open file.
                        if (m_next_update < m_now())
                            EngFileDelete(m_cache_path, false);
                        return 2;
                    }
                    // Entries may already have been overwritten by the partial read, so the former
                    // count no longer describes a valid list.
                    m_count = 0;
                }
            }
            file.Close();
        }
    }
    // Reached when the cache is missing, stale, of another game version or unreadable, and for the
    // test program. A download that cannot start gives 0, and Update has by then moved the next
    // attempt a full period on.
    if (m_auto_download)
        return Update() ? 1 : 0;
    return 0;
}
