/*
 * Turns printf-style reports into labelled lines, keeps the latest ones in memory and copies each
 * stored line to a log file. The wrappers that log format their text and hand it to
 * DebugDoStringTruncated, which shortens it to what the sink, DebugDoString, accepts; the sink
 * stamps it, DebugStoreMessage stores it and DebugAppendLastMessageToFile writes it. Exit and
 * popup kinds then act on the user as well, after the shared lock has been released. The first
 * write replaces an old log file and later ones append, so the file name matters before the first
 * message. Once an exit message has been stored, the sink drops everything that follows.
 */
#include "engine/core/EngDebug.h"

#include "engine/core/EngFile.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngWindow.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
constexpr int kRingSize = 200;
// Room for a label of 9 characters, a space, the text and the terminator: with the sink's limit of
// 482 that is 493 bytes.
constexpr int kLineSize = 542;
constexpr int kFormatSize = 512;
constexpr int kMaxSinkText = 482;   // the sink refuses anything longer
// The suffix " ... (TRUNCATED)" adds 16 characters, so a shortened text is 478 long and still
// passes the sink's limit of 482. Raising this above 466 would make the sink refuse the shortened
// text too.
constexpr int kTruncatedKeep = 462; // what the wrappers keep of a longer text
constexpr int kMaxStoredText = 512;
constexpr const char *kDefaultLogName = "ErrorLog.txt";

// Indexed by _DebugMsgCode, so the order here has to follow the enum. The sink rejects kinds above
// DEBUG_MSG_PLAIN before they reach this table.
const char *const kLabels[] = {"<WARNING>", " <ERROR> ", " <EXIT>  ", " <POPUP> ", " : ", " * ", ""};

struct DebugMessage
{
    // The label and the text without the time stamp, which goes only to the file; the viewer gets
    // exactly this string.
    char line[kLineSize];
    int kind;
    _DebugNoteType note;
    double time;
};

// One lock guards ring, file and flags. It is recursive because the sink reports its own
// problems through the wrappers; re-entry from the file layer while a line is being
// written is dropped by the file-being-written flag, which only the lock holder can see.
std::recursive_mutex &ReporterLock()
{
    // Created on first use, so static constructors can already report, and never deleted, so
    // reports made during static destruction still find a live lock.
    static std::recursive_mutex *lock = new std::recursive_mutex;
    return *lock;
}

// Filled from index 0 upwards, with the newest entry at debug_num_messages - 1. It does not wrap
// round: when full, the newer half moves to the front.
DebugMessage debug_messages[kRingSize];
int debug_num_messages = 0;
char debug_log_filename[256] = "ErrorLog.txt";
// Stays true until the log file has been opened once, and DebugClearLogs sets it again. While
// true, the next write deletes the existing file and starts a new one.
bool debug_first_write = true;
bool debug_time_stamps = true;
bool debug_writing_file = false;
// Set by the first exit message and not cleared again.
bool debug_exit_seen = false;
bool debug_exit_if_false_failing = false;
bool debug_exit_if_false_plain_failing = false;

void FormatV(char *buffer, size_t size, const char *fmt, va_list args)
{
    // A null format gives an empty text, which DebugStoreMessage then drops. Longer results are
    // cut by vsnprintf to size - 1 characters.
    if (!fmt)
    {
        buffer[0] = 0;
        return;
    }
    vsnprintf(buffer, size, fmt, args);
}

// Stores the line in entry [count], writes it to the file and keeps the ring within 200.
void DebugStoreMessage(const char *text, _DebugMsgCode kind, const char *prefix)
{
    // The caller holds the lock and has already filled in kind, note and time of this entry. An
    // empty text leaves the count alone, so the next message reuses the entry.
    size_t length = strlen(text);
    if (length == 0 || length > static_cast<size_t>(kMaxStoredText))
        return;
    DebugMessage &entry = debug_messages[debug_num_messages];
    if (kind == DEBUG_MSG_PLAIN)
        snprintf(entry.line, sizeof(entry.line), "%s", text);
    else
        snprintf(entry.line, sizeof(entry.line), "%s %s", kLabels[kind], text);
    debug_num_messages++;
    // The count must already include the new entry, because the file writer takes the line at
    // count - 1. It also has to run before the compaction below, which moves the entries.
    DebugAppendLastMessageToFile(prefix);
    if (debug_num_messages >= kRingSize)
    {
        // At 200 entries, 100 to 199 move down to 0 to 99 and the count becomes 100. The marker
        // then overwrites entry 0, so 99 real lines survive. The marker is seen only in memory, as
        // the file still has the removed lines.
        const int half = kRingSize / 2;
        memmove(&debug_messages[0], &debug_messages[half], sizeof(DebugMessage) * half);
        debug_num_messages = half;
        DebugMessage &marker = debug_messages[0];
        EngSafeStrcpy(marker.line, "--- LOGS REMOVED ---", sizeof(marker.line));
        marker.kind = DEBUG_MSG_PLAIN;
        marker.note = 0;
    }
}

// line_fmt must hold exactly two %s, for the name and then the formatted text. A null name prints
// as empty. The extra 300 bytes take the name and the punctuation; the sink's own limit is applied
// afterwards.
void DebugLogWithName(_DebugMsgCode kind, _DebugNoteType note, const char *line_fmt, const char *name,
                      const char *fmt, va_list args)
{
    char text[kFormatSize];
    FormatV(text, sizeof(text), fmt, args);
    char line[kFormatSize + 300];
    snprintf(line, sizeof(line), line_fmt, name ? name : "", text);
    DebugDoStringTruncated(line, kind, note);
}

void DebugLogPlainV(_DebugMsgCode kind, _DebugNoteType note, const char *fmt, va_list args)
{
    char text[kFormatSize];
    FormatV(text, sizeof(text), fmt, args);
    DebugDoStringTruncated(text, kind, note);
}

void DebugLogPlainLine(const char *text)
{
    // Held across the whole call so that no other thread logs a line while the stamps are off.
    // Holding it into the sink is possible here because a plain line takes neither the exit nor
    // the popup path.
    std::lock_guard<std::recursive_mutex> guard(ReporterLock());
    bool was_on = debug_time_stamps;
    debug_time_stamps = false;
    DebugDoStringTruncated(text, DEBUG_MSG_PLAIN, 0);
    debug_time_stamps = was_on;
}

void DebugExitIfFalseCommon(bool *failing, const char *name, const char *fmt, va_list args)
{
    {
        // Only the first failure per flag is reported, which also stops a check that fails during
        // the exit itself from starting over. A later failure returns to its caller, which then
        // carries on. The lock ends with this block, before the exit calls.
        std::lock_guard<std::recursive_mutex> guard(ReporterLock());
        if (*failing)
            return;
        *failing = true;
    }
    // A single space rather than an empty string, since DebugStoreMessage drops empty text.
    DebugLogPlainLine(" ");
    DebugLogPlainLine("EXITING DUE TO FOLLOWING ERROR:");
    DebugLogPlainLine(" ");
    char text[kFormatSize];
    FormatV(text, sizeof(text), fmt, args);
    char line[kFormatSize + 300];
    snprintf(line, sizeof(line), "( %s )    %s", name ? name : "", text);
    // Logged as an error, not as an exit message, so the sink neither exits by itself nor goes
    // silent; the exit is made below with a popup text of its own.
    DebugDoStringTruncated(line, DEBUG_MSG_ERROR, 0);
    char popup[kLineSize];
    // "Reason:" and two line feeds take 9 characters and the terminator 1, leaving 532 of the 542
    // bytes for the line, which can be up to 811 characters long.
    snprintf(popup, sizeof(popup), "Reason:\n\n%.*s", static_cast<int>(sizeof(popup) - 10), line);
    EngMainForceExitNow("INTERNAL PROGRAM ERROR", popup);
    EngMainCallExit(-1);
}
} // namespace

// --- The sink ---

void DebugDoString(const char *text, _DebugMsgCode kind, _DebugNoteType note)
{
    // A unique_lock, because the exit and popup branches release it early. The cast to unsigned
    // also turns a negative kind into a large value, so one comparison rejects both ends.
    std::unique_lock<std::recursive_mutex> guard(ReporterLock());
    if (debug_exit_seen || debug_writing_file || !text || static_cast<unsigned>(kind) > DEBUG_MSG_PLAIN)
        return;
    if (strlen(text) > static_cast<size_t>(kMaxSinkText))
    {
        DebugError(ENG_FUNC, "Error String Too Long");
        return;
    }
    // The copy is still needed after the lock is released, and text may point into the ring
    // itself, where storing a message can overwrite or move it.
    char work[kLineSize];
    EngSafeStrcpy(work, text, sizeof(work));
    if (debug_num_messages < 0 || debug_num_messages >= kRingSize)
    {
        // The count is reset before reporting, because DebugError comes back through this function
        // and needs a valid index. The entry is picked only afterwards, so it follows the reported
        // line instead of overwriting it.
        debug_num_messages = 0;
        DebugError(ENG_FUNC, "Invalid message num - truncating file");
    }
    DebugMessage &entry = debug_messages[debug_num_messages];
    entry.kind = kind;
    entry.note = note;
    entry.time = eng_main_current_time;
    // A time of 12.34 gives "12.3 | ". With stamps off the prefix stays empty.
    char prefix[35] = "";
    if (debug_time_stamps)
        snprintf(prefix, sizeof(prefix), "%.1f | ", static_cast<double>(static_cast<float>(entry.time)));
    DebugStoreMessage(work, kind, prefix);

    if (kind == DEBUG_MSG_EXIT)
    {
        // Set while the lock is still held, so that reports from other threads and from the exit
        // path are dropped from here on.
        debug_exit_seen = true;
        // The exit paths tear down the window and may report; never while holding the lock.
        guard.unlock();
        EngMainForceExitNow("INTERNAL PROGRAM ERROR", work);
        EngMainCallExit(-1);
    }
    else if (kind == DEBUG_MSG_POPUP)
    {
        // Released first, so other threads can go on logging while the popup is handled.
        guard.unlock();
        if (eng_main_window)
            eng_main_window->ShowCursor();
        EngMiscShowPopupMessage(ENG_MISC_POPUP_WARNING, "Warning", work);
    }
}

void DebugDoStringTruncated(const char *text, _DebugMsgCode kind, _DebugNoteType note)
{
    {
        // Not held into the sink: its exit and popup paths must run without the lock.
        std::lock_guard<std::recursive_mutex> guard(ReporterLock());
        // An early way out only: the lock is dropped again before the sink runs, and the sink
        // repeats these tests under its own lock.
        if (debug_exit_seen || debug_writing_file || !text)
            return;
    }
    // A text of 482 characters passes whole; one of 483 is cut to its first 462 plus the suffix.
    if (strlen(text) <= static_cast<size_t>(kMaxSinkText))
    {
        DebugDoString(text, kind, note);
        return;
    }
    char cut[kLineSize];
    snprintf(cut, sizeof(cut), "%.*s ... (TRUNCATED)", kTruncatedKeep, text);
    DebugDoString(cut, kind, note);
}

// --- Wrappers ---

void DebugError(const char *name, const char *fmt, ...)
{
    char *short_name = DebugGetShortFunctionName(name);
    va_list args;
    va_start(args, fmt);
    DebugLogWithName(DEBUG_MSG_ERROR, 0, "( %s )    %s", short_name, fmt, args);
    va_end(args);
    // DebugGetShortFunctionName returns either its argument or a malloc'd copy, so a differing
    // pointer is the sign that there is something to free.
    if (short_name != name)
        free(short_name);
}

void DebugErrorCode(const char *name, unsigned code)
{
    // Passed through "%s" so that the text is never read as a format.
    DebugError(name, "%s", DebugGetResultCodeText(code));
}

// Hands cond back, so the check can sit inside an if. The name is printed as given, without the
// shortening that DebugError does.
char DebugErrorIfFalse(char cond, const char *name, const char *fmt, ...)
{
    if (!cond)
    {
        va_list args;
        va_start(args, fmt);
        DebugLogWithName(DEBUG_MSG_ERROR, 0, "( %s )    %s", name, fmt, args);
        va_end(args);
    }
    return cond;
}

void DebugExitError(const char *name, const char *fmt, ...)
{
    // Without a program object, or once it is quitting, this logs nothing and returns, so callers
    // must cope with control coming back.
    if (!eng_main_program || eng_main_program->IsQuitting())
        return;
    va_list args;
    va_start(args, fmt);
    if (name && name[0])
        DebugLogWithName(DEBUG_MSG_EXIT, 0, "( %s )     %s", name, fmt, args);
    else
        DebugLogPlainV(DEBUG_MSG_EXIT, 0, fmt, args);
    va_end(args);
}

void DebugExitIfFalse(char cond, const char *name, const char *fmt, ...)
{
    if (cond)
        return;
    char *short_name = DebugGetShortFunctionName(name);
    // A local copy lets the heap copy be freed before the exit path, which may not return here.
    char name_copy[256];
    EngSafeStrcpy(name_copy, short_name ? short_name : "", sizeof(name_copy));
    if (short_name != name)
        free(short_name);
    va_list args;
    va_start(args, fmt);
    DebugExitIfFalseCommon(&debug_exit_if_false_failing, name_copy, fmt, args);
    va_end(args);
}

// Takes the name as it stands and has its own failing flag, so a failure here is still reported
// after one in DebugExitIfFalse.
void DebugExitIfFalsePlainName(char cond, const char *name, const char *fmt, ...)
{
    if (cond)
        return;
    va_list args;
    va_start(args, fmt);
    DebugExitIfFalseCommon(&debug_exit_if_false_plain_failing, name, fmt, args);
    va_end(args);
}

void DebugNote(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    DebugLogPlainV(DEBUG_MSG_NOTE, 0, fmt, args);
    va_end(args);
}

void DebugNoteWithName(const char *name, const char *fmt, ...)
{
    char *short_name = DebugGetShortFunctionName(name);
    va_list args;
    va_start(args, fmt);
    DebugLogWithName(DEBUG_MSG_NOTE, 0, "%s > %s", short_name, fmt, args);
    va_end(args);
    if (short_name != name)
        free(short_name);
}

void DebugNoteOfType(_DebugNoteType note, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    DebugLogPlainV(DEBUG_MSG_TYPED_NOTE, note, fmt, args);
    va_end(args);
}

void DebugNoteOfTypeWithName(_DebugNoteType note, const char *name, const char *fmt, ...)
{
    char *short_name = DebugGetShortFunctionName(name);
    va_list args;
    va_start(args, fmt);
    DebugLogWithName(DEBUG_MSG_TYPED_NOTE, note, "%s > %s", short_name, fmt, args);
    va_end(args);
    if (short_name != name)
        free(short_name);
}

void DebugPlainLine(const char *fmt, ...)
{
    char text[kFormatSize];
    va_list args;
    va_start(args, fmt);
    FormatV(text, sizeof(text), fmt, args);
    va_end(args);
    DebugLogPlainLine(text);
}

char DebugNoteThrottled(double *next_time, double interval, const char *fmt, ...)
{
    // The caller owns next_time and keeps one per message. With an interval of 5, a call at time
    // 10 logs and sets 15, and calls before 15 return false. The next slot counts from the current
    // time, so a long gap causes no burst. A null pointer never logs.
    if (!next_time || eng_main_current_time < *next_time)
        return false;
    va_list args;
    va_start(args, fmt);
    DebugLogPlainV(DEBUG_MSG_NOTE, 0, fmt, args);
    va_end(args);
    *next_time = eng_main_current_time + interval;
    return true;
}

void DebugInfoQuickAlt(const char *name, const char *fmt, ...)
{
    (void)name;
    char *buffer = static_cast<char *>(EngMalloc(kLineSize, "DebugInfoQuickAlt", false));
    if (!buffer)
        return;
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, kLineSize, fmt, args);
    va_end(args);
    EngFree(buffer, false, "DebugInfoQuickAlt");
}

void DebugInfoQuick(const char *name, const char *fmt, ...)
{
    (void)name;
    char buffer[kFormatSize];
    va_list args;
    va_start(args, fmt);
    FormatV(buffer, sizeof(buffer), fmt, args);
    va_end(args);
}

// --- Result codes ---

const char *DebugGetResultCodeText(unsigned code)
{
    // The codes are multi-character constants, whose numeric value is up to the compiler, so
    // callers should pass the same literals rather than numbers. Unlisted codes give "?", never
    // null, and the strings are static and must not be freed.
    switch (code)
    {
        case 'ALEX':
            return "Already exists.";
        case 'ALSU':
            return "Already setup.";
        case 'BAPA':
            return "Bad parameters.";
        case 'CACN':
            return "Cannot call now.";
        case 'DNEX':
            return "Does not exist.";
        case 'EXOC':
            return "An exception occurred.";
        case 'FILL':
            return "Function not present.";
        case 'IER2':
            return "Internal error 2.";
        case 'IERR':
            return "Internal error.";
        case 'LODF':
            return "Load failed.";
        case 'UNKN':
            return "(Unknown)";
        case 'NAVL':
            return "Not available.";
        case 'NIMP':
            return "Not implemented.";
        case 'NLOD':
            return "Not loaded.";
        case 'NOGM':
            return "No game.";
        case 'NSTP':
            return "Not setup.";
        case 'NVAL':
            return "Not valid.";
        case 'NVER':
            return "Not verified.";
        case 'OMEM':
            return "Out of memory.";
        case 'OPFA':
            return "Operation failed.";
        case 'STEX':
            return "Still exists.";
        case 'UPDT':
            return "Needs updating.";
    }
    return "?";
}

// --- Log file ---

char DebugSetLogFilename(const char *name, char delete_existing)
{
    std::lock_guard<std::recursive_mutex> guard(ReporterLock());
    if (!name || !name[0])
        EngSafeStrcpy(debug_log_filename, kDefaultLogName, sizeof(debug_log_filename));
    else if (strlen(name) >= sizeof(debug_log_filename))
    {
        // The default name is put in place before the error is reported, since that report is
        // itself written to the log file.
        EngSafeStrcpy(debug_log_filename, kDefaultLogName, sizeof(debug_log_filename));
        DebugError(ENG_FUNC, "Filename too long");
        return false;
    }
    else
        EngSafeStrcpy(debug_log_filename, name, sizeof(debug_log_filename));
    // Deletes only while nothing has been written yet. After the first write, a changed name makes
    // later lines append to the new file.
    if (debug_first_write && delete_existing && EngFileExists(debug_log_filename, false))
        EngFileDelete(debug_log_filename, false);
    return true;
}

const char *DebugGetLogFilename()
{
    // Points at the shared buffer, so a later DebugSetLogFilename changes what the caller sees.
    return debug_log_filename;
}

void DebugAppendLastMessageToFile(const char *time_prefix)
{
    // Usually taken a second time by the thread already in the sink, which the recursive lock
    // allows.
    std::lock_guard<std::recursive_mutex> guard(ReporterLock());
    if (debug_num_messages < 1 || debug_writing_file)
        return;
    // Reports of the file layer itself arrive while this flag is set and are dropped.
    debug_writing_file = true;
    if (debug_first_write && EngFileExists(debug_log_filename, false))
        EngFileDelete(debug_log_filename, false);
    EngFile file;
    char opened = debug_first_write ? file.OpenForWriting(debug_log_filename, true)
                                    : file.OpenForAppending(debug_log_filename, true);
    // On failure debug_first_write keeps its value, so the next message tries again to start the
    // file. The current line then exists only in memory.
    if (!opened)
    {
        debug_writing_file = false;
        return;
    }
    debug_first_write = false;
    const char *line = debug_messages[debug_num_messages - 1].line;
    if (debug_time_stamps)
        file.Printf("%s%s\n", time_prefix ? time_prefix : "", line);
    else
        file.Printf("%s\n", line);
    // The file is opened and closed for each line, so no handle stays open between messages.
    file.Close();
    debug_writing_file = false;
}

// --- Log viewer ---

int DebugGetNumMessages()
{
    std::lock_guard<std::recursive_mutex> guard(ReporterLock());
    return debug_num_messages;
}

const char *DebugGetMessage(int i)
{
    std::lock_guard<std::recursive_mutex> guard(ReporterLock());
    if (i < 0 || i >= debug_num_messages)
        return nullptr;
    // Points into the ring and is used after the lock is gone, so later messages can change the
    // text; copy it to keep it. Indexes also shift when the ring is halved.
    return debug_messages[i].line;
}

void DebugClearLogs(int)
{
    std::lock_guard<std::recursive_mutex> guard(ReporterLock());
    debug_num_messages = 0;
    // The file is not touched here; the next message deletes it and starts afresh.
    debug_first_write = true;
}

// --- Names ---

char *DebugGetShortFunctionName(const char *decorated)
{
    // Keeps what lies between a leading '?' and the first "@@": "?Foo@Bar@@YAXXZ" becomes
    // "Foo@Bar". Null, empty or undecorated names, and a failed allocation, return the argument
    // itself.
    if (!decorated || !decorated[0])
        return const_cast<char *>(decorated);
    const char *end = strstr(decorated, "@@");
    if (!end)
        return const_cast<char *>(decorated);
    const char *begin = decorated[0] == '?' ? decorated + 1 : decorated;
    if (end < begin)
        end = begin;
    size_t length = static_cast<size_t>(end - begin);
    // Plain malloc, because the callers release the result with free.
    char *copy = static_cast<char *>(malloc(length + 1));
    if (!copy)
        return const_cast<char *>(decorated);
    memcpy(copy, begin, length);
    copy[length] = 0;
    return copy;
}
