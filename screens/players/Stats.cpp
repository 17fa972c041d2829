/*
 * Adding a game or resetting one reads the whole encrypted file into a vector, changes the vector
 * and writes a complete new file; nothing is patched in place. A rebuild turns the records that
 * carry the current game's key into the array m_days, one entry per calendar day. The range and
 * day queries read only that array, so they give zeros until it is built and do not see later
 * changes to the file until it is rebuilt. Writing and reading share the same block sizes and key
 * text, which have to change together.
 */
#include "screens/players/Stats.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresRecords.h"

namespace
{
// Each block is encrypted on its own and takes 16 bytes more in the file than its plain data, so
// record counts must be worked out from these sizes and not from the plain ones.
const unsigned kHeaderBlock = STATS_HEADER_SIZE + 16;
const unsigned kRecordBlock = STATS_RECORD_SIZE + 16;

// What a statistics file holds: its header's version and its records, in order.
struct StatsFileContents
{
    float version = 0.0f;
    std::vector<_StatsGameRecord> records;
};

bool IsVersionOk(float version)
{
    // Both sides are cut to three decimals, so a difference beyond the third decimal does not make
    // a file unacceptable.
    return EngMathTruncateFloat(version, 3) == EngMathTruncateFloat(STATS_VERSION, 3);
}

// Reads the header and every whole record block. False when the file does not open or its
// header does not read; a damaged end is noted and what came before it kept.
bool ReadStatsFile(const char *path, StatsFileContents *out)
{
    EngFile file;
    if (!file.OpenForReadingQuiet(path, false))
        return false;
    const unsigned size = file.GetSize();
    unsigned char header[STATS_HEADER_SIZE];
    if (!EngEncryptionReadFromOpenFileAndDecrypt(&file, header, sizeof(header)))
        return false;
    out->version = ScoresRecordGetFloat(header);
    // The size test keeps the unsigned subtraction from wrapping on a file shorter than a header.
    // With a 32-byte header block and 96-byte records, 250 bytes give (250 - 32) / 96 = 2 whole
    // records, and the 26 bytes left over cause the note below.
    const unsigned blocks = size >= kHeaderBlock ? (size - kHeaderBlock) / kRecordBlock : 0;
    for (unsigned i = 0; i < blocks; i++)
    {
        unsigned char raw[STATS_RECORD_SIZE];
        // Reading stops at the first block that fails, yet the result is still true. A caller that
        // writes the vector back therefore drops that block and everything after it.
        if (!EngEncryptionReadFromOpenFileAndDecrypt(&file, raw, sizeof(raw)))
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            break;
        }
        _StatsGameRecord r;
        StatsRecordGet(raw, &r);
        out->records.push_back(r);
    }
    if (size > kHeaderBlock && (size - kHeaderBlock) % kRecordBlock != 0)
        DebugNote("Statistics file <%s> ends in a partial record", path);
    return true;
}

bool IsRecordValid(const _StatsGameRecord &r)
{
    // The cast also rejects years too large for an int. The day is checked only against 31, not
    // against the length of the month.
    return r.won <= 1 && (int)r.date.year > 0 && r.date.month >= 1 && r.date.month <= 12 && r.date.day >= 1 &&
           r.date.day <= 31;
}

bool SameDate(const _EngMiscDate &a, const _EngMiscDate &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool IsEarlier(const _EngMiscDate &a, const _EngMiscDate &b)
{
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    return a.day < b.day;
}

// Writes the header and the records as a whole new file; after_frame: when the saves wait for
// the frame (a new deal's), the file is written then.
bool WriteStatsFile(const char *path, float version, const std::vector<_StatsGameRecord> &records,
                    bool after_frame = false)
{
    std::string bytes, plain;
    StatsRecordPutHeader(plain, version);
    bool ok = ScoresRecordAppendEncrypted(bytes, plain);
    // The loop ends at the first block that cannot be encrypted, so an incomplete byte string is
    // never written.
    for (size_t i = 0; ok && i < records.size(); i++)
    {
        plain.clear();
        StatsRecordPut(plain, records[i]);
        ok = ScoresRecordAppendEncrypted(bytes, plain);
    }
    // On this path true means only that the bytes were handed over. The write happens later, which
    // is why the texts for a failure go along with it.
    if (ok && after_frame)
    {
        EngFileWriteAfterFrame(path, std::move(bytes), "Could not write stats file", "the statistics");
        return true;
    }
    if (!ok || !EngFileOpenWriteAndClose(path, false, bytes.data(), (unsigned)bytes.size()))
    {
        DebugError(ENG_FUNC, "Could not write stats file <%s>", path);
        EngFileReportFailedSave("the statistics");
        return false;
    }
    return true;
}
} // namespace

Stats::Stats(ScoreRules *rules, ScoresHost *host, Score *score) : m_rules(rules), m_host(host), m_score(score)
{
    // Only the rules and the host are required; score may be null, and AddCurrentGame tests it
    // before use.
    DebugExitIfFalse(rules != nullptr && host != nullptr, ENG_FUNC, "No game_p.");
}

Stats::~Stats()
{
    FreeDayStats();
}

char *Stats::GetFilename(char *buffer, char sta, char)
{
    if (!buffer)
    {
        DebugError(ENG_FUNC, "No string.");
        return nullptr;
    }
    buffer[0] = 0;
    if (!m_host->IsUserLoaded() ||
        !m_host->UserFilePath(sta ? STATS_FILE_TYPE_STA : STATS_FILE_TYPE_STB, buffer, STATS_PATH_SIZE))
    {
        DebugError(ENG_FUNC, "User not loaded");
        return nullptr;
    }
    return buffer;
}

void Stats::GameKey(char *key, unsigned size)
{
    // The whole key is zeroed first because it is stored in a record at full size, and the bytes
    // after the text would otherwise be leftovers from the stack. A game file name "abc" gives
    // "_abc_".
    memset(key, 0, size);
    snprintf(key, size, "_%s_", m_rules->GameFilename());
}

// This is more than a test: a file that exists but cannot be opened, decrypted or matched to the
// version is deleted. A missing file just gives false. The file is closed before the deletion.
char Stats::CheckFileOk()
{
    char path[STATS_PATH_SIZE];
    if (!GetFilename(path, true))
        return false;
    EngFile file;
    bool ok = false;
    if (file.OpenForReadingQuiet(path, false))
    {
        unsigned char header[STATS_HEADER_SIZE];
        if (EngEncryptionReadFromOpenFileAndDecrypt(&file, header, sizeof(header)))
        {
            const float version = ScoresRecordGetFloat(header);
            ok = IsVersionOk(version);
            if (!ok)
                DebugError(ENG_FUNC, "Got version %f not %f", version, STATS_VERSION);
        }
        file.Close();
    }
    if (!ok && EngFileExists(path, false))
        EngFileDelete(path, true);
    return ok;
}

char Stats::IsCurrentGameCountable()
{
    return m_rules->MoveCount() > 7;
}

// The rules engine's state makes the recording happen once: 0 is not yet recorded, 1 lost, 2 won.
// A win counts whatever its length, while a loss needs IsCurrentGameCountable. The local score is
// added before that test, so a short abandoned game still reaches m_score although it gets no
// record here.
void Stats::AddCurrentGame(char won, char lost, char)
{
    char path[STATS_PATH_SIZE];
    if (!GetFilename(path, true))
        return;
    if (m_rules->IsTutorialGame())
        return;
    if ((won && lost) || (!won && !lost))
    {
        DebugError(ENG_FUNC, "Parameter Error");
        return;
    }
    const int state = m_rules->StatsState();
    if (state != 0)
    {
        // A won game that is then left or redealt stays recorded as won, and only as won.
        if (!(state == 2 && lost))
            DebugError(ENG_FUNC, "Game already added to stats (%d,%d)", won, lost);
        return;
    }
    if (m_score)
    {
        if (won)
            m_score->AddWonGameScore();
        else
            m_score->AddLostGameScore();
    }
    bool counts = true;
    if (lost)
    {
        // The state is set even when the game turns out not to count, so a later call for the same
        // deal stops at the state check above.
        counts = IsCurrentGameCountable();
        m_rules->SetStatsState(1);
    }
    else
        m_rules->SetStatsState(2);
    if (!counts)
        return;
    m_host->CountGamePlayed();

    _StatsGameRecord record;
    memset(&record, 0, sizeof(record));
    m_host->Today(&record.date);
    record.won = won ? 1 : 0;
    // The clock gives tenths of a second and records hold hundredths: 754 tenths (75.4 s) is
    // stored as 7540.
    record.time = m_host->GameTimeTenths() * 10u;
    GameKey(record.key, sizeof(record.key));

    StatsFileContents contents;
    contents.version = STATS_VERSION;
    // With no usable file the contents stay empty at the current version, so the new record starts
    // a new file.
    if (CheckFileOk() && !ReadStatsFile(path, &contents))
        contents = StatsFileContents{STATS_VERSION, {}};
    contents.records.push_back(record);
    if (!WriteStatsFile(path, STATS_VERSION, contents.records, true))
        DebugError(ENG_FUNC, "Could not open stats file");
}

void Stats::ResetThisGame()
{
    char path[STATS_PATH_SIZE], temp[STATS_PATH_SIZE];
    if (!GetFilename(path, true) || !GetFilename(temp, false))
        return;
    if (!EngFileExists(path, false))
        return;
    // Nothing in this class writes the second path; one that is found there is only removed.
    if (EngFileExists(temp, false))
        EngFileDelete(temp, true);
    StatsFileContents contents;
    if (!ReadStatsFile(path, &contents))
    {
        DebugError(ENG_FUNC, "Could not read version");
        return;
    }
    // Unlike CheckFileOk, this leaves a file of another version untouched.
    if (!IsVersionOk(contents.version))
    {
        DebugError(ENG_FUNC, "Internal Error <%f>", contents.version);
        return;
    }
    char key[STATS_KEY_SIZE];
    GameKey(key, sizeof(key));
    std::vector<_StatsGameRecord> kept;
    for (const _StatsGameRecord &r : contents.records)
        if (strcmp(r.key, key) != 0)
            kept.push_back(r);
    // The new file replaces the old one only once it is complete.
    WriteStatsFile(path, contents.version, kept);
}

void Stats::DeleteStatsFile()
{
    char path[STATS_PATH_SIZE];
    if (GetFilename(path, true) && EngFileExists(path, false))
        EngFileDelete(path, true);
}

int Stats::GetNumberOfDaysSinceStartForCurGame(int *year, int *month, int *day)
{
    _EngMiscDate today;
    m_host->Today(&today);
    // The outputs get today's date up front, so each early return below leaves them filled.
    if (year)
        *year = (int)today.year;
    if (month)
        *month = today.month;
    if (day)
        *day = today.day;
    char path[STATS_PATH_SIZE];
    if (!GetFilename(path, true))
        return 0;
    StatsFileContents contents;
    if (!ReadStatsFile(path, &contents) || !IsVersionOk(contents.version))
        return 0;
    char key[STATS_KEY_SIZE];
    GameKey(key, sizeof(key));
    // Starting from today means a record dated in the future cannot move the start, though it
    // still counts as found.
    _EngMiscDate first = today;
    bool found = false;
    int bad = 0;
    for (const _StatsGameRecord &r : contents.records)
    {
        if (strcmp(r.key, key) != 0)
            continue;
        if (!IsRecordValid(r))
        {
            bad++;
            continue;
        }
        if (IsEarlier(r.date, first))
            first = r.date;
        found = true;
    }
    if (bad)
        DebugError(ENG_FUNC, "Invalid entry in file (%d skipped)", bad);
    if (!found)
        return 0;
    // Both ends are counted: from 3 March back to 1 March is two steps and gives 3.
    int count = 1;
    _EngMiscDate d = today;
    while (!SameDate(d, first))
    {
        // The limit, about 137 years of days, ends the walk when stepping back never meets the
        // first date, for instance a stored day that its month does not have.
        if (count >= 50000)
        {
            DebugError(ENG_FUNC, "No start day found from %d/%d/%u back to %d/%d/%u", today.day, today.month,
                       today.year, first.day, first.month, first.year);
            return 0;
        }
        EngMiscGetPreviousDay(&d);
        count++;
    }
    if (year)
        *year = (int)first.year;
    if (month)
        *month = first.month;
    if (day)
        *day = first.day;
    return count;
}

// The result is one less than the number of days, so a history of today alone gives 0, the same as
// no history. The array is still filled in that case, and GetNumDays tells the two apart.
int Stats::GetPrevDaysStatsForCurGame()
{
    FreeDayStats();
    const int n = GetNumberOfDaysSinceStartForCurGame(nullptr, nullptr, nullptr);
    if (n <= 0)
        return n;
    // The loop below only adds to the entries, so they have to start at zero.
    m_days = (_StatsDay *)EngMalloc((unsigned)(n * sizeof(_StatsDay)), "Stats::GetPrevDaysStatsForCurGame", true);
    if (!m_days)
    {
        DebugError(ENG_FUNC, "No memory [%d]", n);
        return 0;
    }
    m_day_count = n;
    char path[STATS_PATH_SIZE];
    StatsFileContents contents;
    if (!GetFilename(path, true) || !ReadStatsFile(path, &contents) || !IsVersionOk(contents.version))
        return 0;
    if (contents.records.empty())
    {
        DebugError(ENG_FUNC, "Stats file empty.");
        return 0;
    }
    char key[STATS_KEY_SIZE];
    GameKey(key, sizeof(key));
    _EngMiscDate today;
    m_host->Today(&today);
    for (const _StatsGameRecord &r : contents.records)
    {
        if (strcmp(r.key, key) != 0 || !IsRecordValid(r))
            continue;
        int index = -1;
        _EngMiscDate d = today;
        // Walks back from today until the dates match; k is then the age in days, so on 3 March a
        // record of 1 March goes to entry 2. A date after today matches nothing and is skipped.
        for (int k = 0; k < n; k++)
        {
            if (SameDate(d, r.date))
            {
                index = k;
                break;
            }
            EngMiscGetPreviousDay(&d);
        }
        if (index < 0)
        {
            DebugError(ENG_FUNC, "Could not find date");
            continue;
        }
        m_days[index].played++;
        m_days[index].won += r.won ? 1 : 0;
        m_days[index].time += r.time;
    }
    return n - 1;
}

// The index is only checked for range and selects nothing: m_days holds the game that was current
// at the last rebuild.
bool Stats::IsGameIndexValid(int game)
{
    return game >= 0 && game < m_rules->NumGames();
}

void Stats::GetPlayedAndWonForDays(int game, int days, int *played, int *won)
{
    if (!played || !won)
        return;
    *played = 0;
    *won = 0;
    if (!IsGameIndexValid(game) || !m_days)
        return;
    // The range includes today, so days = 6 sums seven entries. It is cut to the entries that
    // exist.
    int n = days < 0 ? m_day_count : days + 1;
    if (n > m_day_count)
        n = m_day_count;
    for (int i = 0; i < n; i++)
    {
        *played += (int)m_days[i].played;
        *won += (int)m_days[i].won;
    }
}

void Stats::GetDayStats(int game, int day, int *played, int *won, int *time)
{
    if (played)
        *played = 0;
    if (won)
        *won = 0;
    if (time)
        *time = 0;
    if (!IsGameIndexValid(game) || !m_days || day < 0 || day >= m_day_count)
        return;
    if (played)
        *played = (int)m_days[day].played;
    if (won)
        *won = (int)m_days[day].won;
    if (time)
        *time = (int)m_days[day].time;
}

// Clearing the pointer and the count makes a second call harmless and lets the queries see that no
// totals are loaded.
void Stats::FreeDayStats()
{
    if (m_days)
        EngFree(m_days, false, "Stats::GetPrevDaysStatsForCurGame");
    m_days = nullptr;
    m_day_count = 0;
}
