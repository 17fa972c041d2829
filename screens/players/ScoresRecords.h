#pragma once
// The byte layouts of the scores' and statistics' files, field by field and little-endian:
// the 88-byte score entry of the world-list cache, the header (68 bytes) and entries (132
// bytes; 124 in version 6.02 files) of a local table, and the statistics header (16 bytes)
// and game record (80 bytes). Readers force every text field's terminator.

#include <string>

#include "engine/core/EngMiscDate.h"
#include "screens/players/ScoresTypes.h"

#define SCORES_LOCAL_HEADER_SIZE 68
#define SCORES_LOCAL_ENTRY_SIZE 132
#define SCORES_LOCAL_ENTRY_SIZE_602 124
#define SCORES_LOCAL_VERSION 6.51f
#define SCORES_LOCAL_VERSION_602 6.02f
#define STATS_HEADER_SIZE 16
#define STATS_RECORD_SIZE 80
#define STATS_VERSION 4.3f
#define STATS_KEY_SIZE 68

void ScoresRecordPutU16(std::string &out, EngUInt16 v);
void ScoresRecordPutI32(std::string &out, EngInt32 v);
void ScoresRecordPutFloat(std::string &out, float v);
void ScoresRecordPutDateAndTime(std::string &out, const _EngMiscDateAndTime &t);
void ScoresRecordPutScore(std::string &out, const _ScoresScore &s);
EngUInt16 ScoresRecordGetU16(const unsigned char *p);
EngInt32 ScoresRecordGetI32(const unsigned char *p);
float ScoresRecordGetFloat(const unsigned char *p);
void ScoresRecordGetDateAndTime(const unsigned char *p, _EngMiscDateAndTime *t);
// 88 bytes into an entry, with its texts terminated.
bool ScoresRecordGetScore(const unsigned char *p, _ScoresScore *s);
// The checks a downloaded line passes, applied to an entry read back from the cache.
bool ScoresRecordIsWorldEntrySound(const _ScoresScore *s);

// Appends plain as one encrypted record block (16-byte vector, then the cipher text).
bool ScoresRecordAppendEncrypted(std::string &out, const std::string &plain);

// --- Local tables ---
void ScoresRecordPutLocalHeader(std::string &out, const char *game_filename);
// The version and the game file name of a header block.
void ScoresRecordGetLocalHeader(const unsigned char *p, float *version, char name[64]);
void ScoresRecordPutLocalEntry(std::string &out, const _ScoresScore &s);
// An entry of a version 6.51 (old false) or 6.02 (old true) table.
void ScoresRecordGetLocalEntry(const unsigned char *p, bool old, _ScoresScore *s);

// --- Statistics ---
struct _StatsGameRecord
{
    _EngMiscDate date;
    EngUInt8 won;
    EngUInt32 time; // hundredths of a second
    char key[STATS_KEY_SIZE];
};
void StatsRecordPutHeader(std::string &out, float version);
void StatsRecordPut(std::string &out, const _StatsGameRecord &r);
void StatsRecordGet(const unsigned char *p, _StatsGameRecord *r);
