#pragma once
// The error reporter: every failure, warning and note of the program goes through here.
// It keeps the newest messages in a ring of 200 (read by the log viewer), appends each
// message at once to the log file, and turns fatal messages into the exit popup.
// Safe to call from worker threads: ring and file are guarded by one lock.

#include "engine/core/EngFunctionName.h"
#include "engine/core/EngTypes.h"

enum _DebugMsgCode
{
    DEBUG_MSG_WARNING = 0,
    DEBUG_MSG_ERROR = 1,
    DEBUG_MSG_EXIT = 2,
    DEBUG_MSG_POPUP = 3,
    DEBUG_MSG_NOTE = 4,
    DEBUG_MSG_TYPED_NOTE = 5,
    DEBUG_MSG_PLAIN = 6,
};

typedef int _DebugNoteType;

#define ENG_DEBUG_PRINTF(fmt_index) __attribute__((format(printf, fmt_index, fmt_index + 1)))

// The sink. Texts of 483 characters or more are refused ("Error String Too Long").
void DebugDoString(const char *text, _DebugMsgCode kind, _DebugNoteType note);
// Common tail of the wrappers: cuts texts longer than 482 characters to 462 + " ... (TRUNCATED)".
void DebugDoStringTruncated(const char *text, _DebugMsgCode kind, _DebugNoteType note);

void DebugError(const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(2);
void DebugErrorCode(const char *name, unsigned code);
char DebugErrorIfFalse(char cond, const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(3);
void DebugExitError(const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(2);
void DebugExitIfFalse(char cond, const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(3);
void DebugExitIfFalsePlainName(char cond, const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(3);
void DebugNote(const char *fmt, ...) ENG_DEBUG_PRINTF(1);
void DebugNoteWithName(const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(2);
void DebugNoteOfType(_DebugNoteType note, const char *fmt, ...) ENG_DEBUG_PRINTF(2);
void DebugNoteOfTypeWithName(_DebugNoteType note, const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(3);
void DebugPlainLine(const char *fmt, ...) ENG_DEBUG_PRINTF(1);
// False (nothing logged) while now < *next_time; otherwise logs a note and moves *next_time on.
char DebugNoteThrottled(double *next_time, double interval, const char *fmt, ...) ENG_DEBUG_PRINTF(3);
// Verbose information: formatted and discarded.
void DebugInfoQuickAlt(const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(2);
void DebugInfoQuick(const char *name, const char *fmt, ...) ENG_DEBUG_PRINTF(2);

// The fixed text of a four-character result code ('OMEM' -> "Out of memory."), "?" when unknown.
const char *DebugGetResultCodeText(unsigned code);

char DebugSetLogFilename(const char *name, char delete_existing);
const char *DebugGetLogFilename();
void DebugAppendLastMessageToFile(const char *time_prefix);

// For the log viewer. DebugGetMessage returns null outside 0..count-1.
int DebugGetNumMessages();
const char *DebugGetMessage(int i);
void DebugClearLogs(int unused);

// "?ReadLine@EngFile@@QAEDPADI@Z" -> "ReadLine@EngFile" in a new heap block (free() it when it
// differs from the input); returns the input itself when it has no "@@".
char *DebugGetShortFunctionName(const char *decorated);
