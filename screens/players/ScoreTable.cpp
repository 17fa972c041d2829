// Score: the current game's local table, its file, adding finished games, the range subsets
// and the player's queries.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngString.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresRecords.h"

// Two entries equal in all three keys compare false both ways, as the standard sort requires.
// AddGameScore relies on this too: a full table keeps its lowest entry when the new one merely
// ties with it.
bool ScoresCompareForSort(const _ScoresScore &a, const _ScoresScore &b)
{
    if (a.score != b.score)
        return a.score > b.score;
    if (a.time != b.time)
        return a.time < b.time;
    return strncmp(a.name, b.name, sizeof(a.name)) > 0; // plain char compares as unsigned bytes here
}

bool Score::AreScoresTheSame(const _ScoresScore *a, const _ScoresScore *b)
{
    if (!a || !b)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // Identical bytes settle it quickly. A difference proves nothing yet, since it may lie in the
    // mark, the social name or the deal number, which the comparison below leaves out; that is how
    // an entry read from the file still matches the marked copy in m_last_added.
    if (memcmp(a, b, sizeof(*a)) == 0)
        return true;
    return a->score == b->score && a->time == b->time && a->won == b->won && a->chosen_deal == b->chosen_deal &&
           a->speed_code == b->speed_code && a->date.year == b->date.year && a->date.month == b->date.month &&
           a->date.day == b->date.day && a->user_id == b->user_id &&
           strncmp(a->name, b->name, sizeof(a->name)) == 0 &&
           strncmp(a->country_code, b->country_code, sizeof(a->country_code)) == 0 && a->platform == b->platform;
}

// Being stable, the sort leaves full ties in their existing order. Pruning and the best-score
// queries take the first match as the best one, so they depend on this order.
void Score::Sort()
{
    std::stable_sort(m_table, m_table + m_count, ScoresCompareForSort);
}

void Score::SetSocialName(_ScoresScore *entry)
{
    // No social-network login exists on this platform.
    if (entry)
        memset(entry->social_name, 0, sizeof(entry->social_name));
}

const char *Score::GetRangeShortName(int i)
{
    // Ranges count from 0 and the strings from 1, so range 0 takes string 1.
    return EngLanguagesGetString("Scores_RangeListShort", i + 1);
}

// --- The file ---

const char *Score::GetFilename(char create_folder)
{
    // The result points into m_path, which the next call overwrites; callers that go on using it
    // copy it first.
    const int num = m_rules->CurrentGameNum();
    if (num < 0 || num >= m_rules->NumGames())
    {
        DebugError(ENG_FUNC, "Invalid game num %d", num);
        return nullptr;
    }
    const char *folder = PrefFolderGetSubFolder("Scores", create_folder);
    int n = snprintf(m_path, sizeof(m_path), "%s%s%s.sco", folder, "\\", m_rules->GameFilename());
    // snprintf returns the length it needed, so a value equal to the buffer size already means
    // that the path was cut off.
    if (n < 0 || n >= (int)sizeof(m_path))
    {
        DebugError(ENG_FUNC, "Path too long");
        return nullptr;
    }
    return m_path;
}

namespace
{
// strnlen stops at the field's size, so a name without a terminator is measured without reading
// beyond it. The year test rejects values with the top bit set, which is how a negative year looks
// in this comparison.
bool IsLocalEntryValid(const _ScoresScore &s)
{
    const size_t name = strnlen(s.name, sizeof(s.name)), code = strnlen(s.country_code, sizeof(s.country_code));
    return s.won <= 1 && s.date.year < 0x80000000u && s.date.month >= 1 && s.date.month <= 12 && s.date.day >= 1 &&
           s.date.day <= 31 && name >= 1 && name <= 31 && code >= 1 && code <= 2;
}
} // namespace

// A missing file is no failure: the table is then empty and the result true. False means that no
// path could be built or that the file was rejected and deleted. The host is told once when the
// table is emptied and again when it is filled, as the old contents are gone in either case.
bool Score::ReadCurrentGameScores()
{
    m_count = 0;
    m_host->ScoresChanged();
    const char *found = GetFilename(false);
    if (!found)
        return false;
    std::string path = found;
    bool ok = true;
    EngFile file;
    if (file.OpenForReadingQuiet(path.c_str(), false))
    {
        const unsigned size = file.GetSize();
        unsigned char header[SCORES_LOCAL_HEADER_SIZE];
        float version = 0.0f;
        char name[64] = "";
        // When the header can't be read, the name stays empty and the check below fails for any
        // game whose file name is not empty.
        if (EngEncryptionReadFromOpenFileAndDecrypt(&file, header, sizeof(header)))
            ScoresRecordGetLocalHeader(header, &version, name);
        // Both sides are cut to three decimals, so the stored float need not match the constant in
        // its last bits.
        const float v = EngMathTruncateFloat(version, 3);
        const bool old = v == EngMathTruncateFloat(SCORES_LOCAL_VERSION_602, 3);
        if ((v != EngMathTruncateFloat(SCORES_LOCAL_VERSION, 3) && !old) || strcmp(name, m_rules->GameFilename()) != 0)
        {
            // Closed before the deletion, since Windows normally refuses to delete a file that is
            // still open.
            file.Close();
            EngFileDelete(path.c_str(), true);
            DebugError(ENG_FUNC, "Score file invalid - deleted <%s>", path.c_str());
            ok = false;
        }
        else
        {
            const unsigned entry_size = old ? SCORES_LOCAL_ENTRY_SIZE_602 : SCORES_LOCAL_ENTRY_SIZE;
            // Each encrypted record takes 16 bytes more on disk than its plain form, the header
            // included. A file of header + 16 + 3 * (entry_size + 16) bytes therefore gives three
            // rounds of the loop, and one too short for the header gives none.
            unsigned left = size > SCORES_LOCAL_HEADER_SIZE + 16 ? size - (SCORES_LOCAL_HEADER_SIZE + 16) : 0;
            int skipped = 0;
            while (left > 0)
            {
                // Sized for the current layout and used for the older one as well, so the older
                // entry must not be the larger of the two.
                unsigned char raw[SCORES_LOCAL_ENTRY_SIZE];
                if (left < entry_size + 16)
                {
                    DebugNote("Warning: size_left %u <= %u", left, entry_size + 16);
                    break;
                }
                left -= entry_size + 16;
                if (!EngEncryptionReadFromOpenFileAndDecrypt(&file, raw, entry_size))
                {
                    // What was read so far is kept; the file is rewritten whole at the next change.
                    DebugError(ENG_FUNC, "Score file invalid line <%s>", path.c_str());
                    break;
                }
                _ScoresScore entry;
                ScoresRecordGetLocalEntry(raw, old, &entry);
                if (!IsLocalEntryValid(entry))
                {
                    skipped++;
                    continue;
                }
                // Surplus entries are still read and checked, only not stored, so the count of
                // invalid ones covers the whole file.
                if (m_count >= SCORES_MAX_ENTRIES)
                    continue;
                // The mark is rebuilt by comparison on every read. WriteToFile finds the row of
                // the last added score by it, and the query that leaves that score out tests it.
                entry.mark = AreScoresTheSame(&entry, &m_last_added) ? 1 : 0;
                m_table[m_count++] = entry;
            }
            if (skipped)
                DebugError(ENG_FUNC, "%d invalid score entries skipped <%s>", skipped, path.c_str());
            file.Close();
        }
    }
    Sort();
    m_host->ScoresChanged();
    return ok;
}

bool Score::WriteToFile(bool after_frame)
{
    Sort();
    // The row is looked up only after sorting, because sorting moves the entries. If several are
    // marked, the last one wins; if none is, the index stays -1.
    m_last_added_index = -1;
    for (int i = 0; i < m_count; i++)
        if (m_table[i].mark == 1)
            m_last_added_index = i;
    m_last_added_game = m_rules->CurrentGameNum();
    const char *found = GetFilename(true);
    if (!found)
        return false;
    std::string path = found;
    // The whole file is built in memory first, so a failed encryption leaves the file on disk
    // untouched.
    std::string bytes;
    std::string plain;
    ScoresRecordPutLocalHeader(plain, m_rules->GameFilename());
    bool ok = ScoresRecordAppendEncrypted(bytes, plain);
    for (int i = 0; ok && i < m_count; i++)
    {
        plain.clear();
        ScoresRecordPutLocalEntry(plain, m_table[i]);
        ok = ScoresRecordAppendEncrypted(bytes, plain);
    }
    if (ok && after_frame)
    {
        // True here means only that the write was queued; a later failure can't show in this
        // result.
        EngFileWriteAfterFrame(path.c_str(), std::move(bytes), "Could not write the score file", "the score table");
        return true;
    }
    if (!ok || !EngFileOpenWriteAndClose(path.c_str(), false, bytes.data(), (unsigned)bytes.size()))
    {
        DebugError(ENG_FUNC, "Could not write the score file <%s>", path.c_str());
        EngFileReportFailedSave("the score table");
        return false;
    }
    return true;
}

// --- Adding a finished game ---

bool Score::IsUsersEntry(const _ScoresScore &s)
{
    // A player is recognised here by name and country code, not by user_id, unlike in
    // PruneUsersEntries. A missing code is compared as empty text, because strncmp must not be
    // given null.
    const char *code = m_host->UserCountryCode();
    return strncmp(s.name, m_host->UserName(), sizeof(s.name)) == 0 &&
           strncmp(s.country_code, code ? code : "", sizeof(s.country_code)) == 0;
}

// Compacts the table in place and keeps its order, so a sorted table stays sorted. The write
// position never runs ahead of the read position.
void Score::RemoveMarked(char marker)
{
    int kept = 0;
    for (int i = 0; i < m_count; i++)
        if (m_table[i].mark != marker)
            m_table[kept++] = m_table[i];
    m_count = kept;
}

// Needs the table sorted best first, since the first match for each speed supplies the best score
// overall (a), of this year (b) and of this month (c). Older entries survive only if they equal
// the best of their period. In June, with 900 and 700 from last year, 650 from March, 600 from May
// and 500 from this week, a is 900, b is 650 and c is 500: 700 and 600 go, the others stay.
void Score::PruneUsersEntries(const _EngMiscDate &today)
{
    for (int k = 1; k <= 2; k++)
    {
        bool has_a = false, has_b = false, has_c = false;
        int a = 0, b = 0, c = 0;
        for (int i = 0; i < m_count; i++)
        {
            _ScoresScore &s = m_table[i];
            if (s.speed_code != k || s.user_id != (EngUInt16)m_host->UserId() ||
                strncmp(s.name, m_host->UserName(), sizeof(s.name)) != 0)
                continue;
            if (!has_a)
                a = s.score, has_a = true;
            if (s.date.year < today.year)
            {
                if (s.score < a)
                    s.mark = 'c';
                continue;
            }
            if (!has_b)
                b = s.score, has_b = true;
            if (s.date.month < today.month)
            {
                if (s.score < b)
                    s.mark = 'c';
                continue;
            }
            if (!has_c)
                c = s.score, has_c = true;
            // Scores from the last eight days stay whatever their value. On the 20th the limit is
            // 12, so a lower score from the 11th goes and one from the 12th stays. The test for
            // day 9 keeps the limit at 1 or more.
            if (today.day >= 9 && s.date.day < today.day - 8 && s.score < c)
                s.mark = 'c';
        }
    }
    RemoveMarked('c');
}

void Score::AddWonGameScore()
{
    AddGameScore(1);
}

void Score::AddLostGameScore()
{
    // A lost game counts only from the second move on; a won game has no such minimum.
    if (m_rules->MoveCount() >= 2)
        AddGameScore(0);
}

void Score::AddGameScore(char won)
{
    for (int i = 0; i < m_count; i++)
        m_table[i].mark = 0;
    // The previous result is cleared before any early return, so a game that is not recorded
    // leaves no last added score behind. The zeroed copy also matches nothing during the read
    // below, because a valid entry has a name.
    m_last_added_index = -1;
    memset(&m_last_added, 0, sizeof(m_last_added));
    if (m_rules->IsTutorialGame())
        return;
    if (!m_host->IsUserLoaded())
    {
        DebugError(ENG_FUNC, "User not loaded");
        return;
    }
    const int score = m_host->CurrentGameScore();
    if (score == 0)
        return;
    if (score > 200000)
    {
        DebugNoteOfType(2, "AddGameScore: AS_IS");
        return;
    }
    const unsigned time = m_host->GameTimeTenths();
    if (time == 0)
    {
        DebugNoteOfType(2, "AddGameScore: AS_DS");
        return;
    }
    // Must come before the flag is read, so that whatever the check records there counts for this
    // game.
    m_host->CheckGameTime("AS");
    if (m_rules->IsTimeImplausible())
    {
        DebugNoteOfType(2, "AddGameScore: AS_SP");
        return;
    }
    // The file, not the table in memory, is the base for the addition, and the read leaves it
    // sorted for the pruning.
    ReadCurrentGameScores();
    for (int i = 0; i < m_count; i++)
        m_table[i].mark = 0;
    _EngMiscDate today;
    m_host->Today(&today);
    PruneUsersEntries(today);

    _ScoresScore entry;
    // Fields not set below, such as the platform, stay zero, and the bytewise comparison in
    // AreScoresTheSame gets defined contents.
    memset(&entry, 0, sizeof(entry));
    entry.score = score;
    entry.date = today;
    entry.won = won;
    entry.chosen_deal = m_rules->IsChosenDeal() ? 1 : 0;
    // Stored from 1 while the game's speed counts from 0: speed 0 is saved as 1, which pruning and
    // GetSubsetForRange both expect.
    entry.speed_code = (EngInt8)(m_host->GameSpeed() + 1);
    entry.time = (EngInt32)time;
    entry.deal_number = m_rules->DealNumber();
    entry.user_id = (EngUInt16)m_host->UserId();
    EngSafeStrcpy(entry.name, m_host->UserName(), sizeof(entry.name));
    const char *code = m_host->UserCountryCode();
    EngSafeStrcpy(entry.country_code, (!code || !code[0] || code[0] == '?') ? "US" : code, sizeof(entry.country_code));
    entry.mark = 1;
    SetSocialName(&entry);

    // A full table takes the new score only when it beats the lowest one.
    bool entered = true;
    // Pruning may just have made room. Otherwise the last row is the lowest, because the table is
    // still sorted: if it holds 120 points, a score of 130 replaces it, and so does 120 in a
    // shorter time. WriteToFile then moves the entry to its place.
    if (m_count < SCORES_MAX_ENTRIES)
        m_table[m_count++] = entry;
    else if (ScoresCompareForSort(entry, m_table[m_count - 1]))
        m_table[m_count - 1] = entry;
    else
        entered = false;
    if (entered)
        m_last_added = entry;
    // Written even if the score did not enter, since the table may have been pruned.
    WriteToFile(true);
}

const _ScoresScore *Score::GetLastAddedScore(char complain)
{
    // A score of zero stands for "none", which is what AddGameScore leaves when it records
    // nothing.
    if (m_last_added.score <= 0)
    {
        if (complain)
            DebugError(ENG_FUNC, "No last added score.");
        return nullptr;
    }
    return &m_last_added;
}

// --- Subsets and queries ---

void Score::FreeSubset()
{
    // Pointers obtained from GetSubset are dead after this. Calling it again does no harm, as the
    // pointer is reset to null.
    if (m_subset)
        EngFree(m_subset, false, "Score::GetSubsetForRange");
    m_subset = nullptr;
    m_subset_count = 0;
}

// Counts the matches first and then allocates exactly that many. The subset holds copies, so later
// changes to the table don't reach it; with no match it stays null with a count of zero.
bool Score::GetSubsetForRange(int range, int speed, char, char)
{
    FreeSubset();
    _EngMiscDate today;
    m_host->Today(&today);
    auto counts = [&](const _ScoresScore &s)
    { return s.speed_code - 1 == speed && ScoresMainIsDateInRange(&today, &s.date, range); };
    int n = 0;
    for (int i = 0; i < m_count; i++)
        n += counts(m_table[i]);
    if (n == 0)
        return false;
    m_subset = (_ScoresScore *)EngMalloc((unsigned)(n * sizeof(_ScoresScore)), "Score::GetSubsetForRange", true);
    if (!m_subset)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    int copied = 0;
    // The bound on copied keeps the loop inside the allocation even if the two passes were to
    // disagree, which the check after it reports.
    for (int i = 0; i < m_count && copied < n; i++)
        if (counts(m_table[i]))
            m_subset[copied++] = m_table[i];
    if (copied != n)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        FreeSubset();
        return false;
    }
    m_subset_count = n;
    return true;
}

bool Score::ReadTableForUsersQuery()
{
    if (!m_host->IsUserLoaded())
    {
        DebugError(ENG_FUNC, "User not loaded.");
        return false;
    }
    // The result can be ignored: after a failed read the table is empty and the query finds
    // nothing.
    ReadCurrentGameScores();
    return true;
}

// The first match is the best only because the entries are sorted. The returned pointer leads into
// the given array, so it holds only until that table is read again or the subset is freed.
_ScoresScore *Score::FirstUsersEntry(_ScoresScore *entries, int count, int range, bool skip_last_added)
{
    _EngMiscDate today;
    m_host->Today(&today);
    for (int i = 0; i < count; i++)
    {
        _ScoresScore &s = entries[i];
        if (IsUsersEntry(s) && !(skip_last_added && s.mark == 1) && ScoresMainIsDateInRange(&today, &s.date, range))
        {
            SetSocialName(&s);
            return &s;
        }
    }
    return nullptr;
}

const _ScoresScore *Score::GetUsersBestScoreForCurrentGame()
{
    if (!ReadTableForUsersQuery())
        return nullptr;
    return FirstUsersEntry(m_table, m_count, SCORES_RANGE_ALL, false);
}

const _ScoresScore *Score::GetUsersBestScoreForCurrentGameAndRange(int range)
{
    if (!ReadTableForUsersQuery())
        return nullptr;
    // Unlike the other two queries, this one looks only at the current speed, and it replaces any
    // subset the caller had built. The range is already applied here, so the search below takes
    // all dates.
    GetSubsetForRange(range, m_host->GameSpeed());
    return FirstUsersEntry(m_subset, m_subset_count, SCORES_RANGE_ALL, false);
}

const _ScoresScore *Score::GetUsersBestScoreForCurrentGameNotLastScore(int range)
{
    if (!ReadTableForUsersQuery())
        return nullptr;
    return FirstUsersEntry(m_table, m_count, range, true);
}

void Score::DeleteUsersScoresForCurrentGame()
{
    ReadCurrentGameScores();
    // The deletion mark overwrites the mark of the last added score, so WriteToFile finds no such
    // row and sets the index to -1.
    for (int i = 0; i < m_count; i++)
        m_table[i].mark = IsUsersEntry(m_table[i]) ? 'd' : 0;
    RemoveMarked('d');
    WriteToFile();
}

void Score::DeleteUsersScoresForAllGames()
{
    // Reading and writing both work on the engine's current game, so it has to be switched for
    // each table. Afterwards the number is restored and that game's table reloaded, or memory
    // would still hold the last game's entries.
    const int current = m_rules->CurrentGameNum();
    for (int g = 0; g < m_rules->NumGames(); g++)
    {
        m_rules->SetCurrentGameNum(g);
        DeleteUsersScoresForCurrentGame();
    }
    m_rules->SetCurrentGameNum(current);
    ReadCurrentGameScores();
}

void Score::DeleteUsersChosenDealScores(char answer)
{
    if (answer != 1)
        return;
    ReadCurrentGameScores();
    for (int i = 0; i < m_count; i++)
        m_table[i].mark = (IsUsersEntry(m_table[i]) && m_table[i].chosen_deal) ? 'd' : 0;
    RemoveMarked('d');
    WriteToFile();
    // The read above reported its change before the entries were removed, so the host has to be
    // told again.
    m_host->ScoresChanged();
}
