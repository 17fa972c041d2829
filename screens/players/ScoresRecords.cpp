/*
 * Converts scores, dates and statistics records to fixed-width little-endian bytes and back. The
 * Put functions append to a growing string, so the order of their calls is the layout itself; the
 * matching Get functions read the same fields at fixed offsets, and a change on one side has to be
 * repeated on the other. Larger records are put together from the small helpers for numbers, dates
 * and texts. The Get functions take a bare pointer and check no length, so the caller must hold a
 * whole record before calling one.
 */
#include "screens/players/ScoresRecords.h"

#include <cstring>

#include "engine/core/EngEncryption.h"
#include "engine/core/EngMemory.h"

namespace
{
void PutBytes(std::string &out, const void *p, size_t n)
{
    out.append(static_cast<const char *>(p), n);
}

void PutZeros(std::string &out, size_t n)
{
    out.append(n, '\0');
}

// A text field of width bytes: the text cut to width - 1, zero-padded.
void PutText(std::string &out, const char *text, size_t width)
{
    // Stopping at width - 1 leaves room for at least one zero after the text: in a 3-byte field
    // "DE" becomes two letters and a zero, and "DEU" is cut to the same bytes.
    size_t n = strnlen(text, width - 1);
    PutBytes(out, text, n);
    PutZeros(out, width - n);
}

// A text field into dst (dst_size bytes), terminated whatever the stored bytes hold.
void GetText(const unsigned char *p, size_t width, char *dst, size_t dst_size)
{
    // The search for the end stays inside the stored field, and the cut below then keeps one byte
    // of dst for the terminator. Three letters filling a 3-byte field, read into a 3-byte array,
    // come back as two.
    size_t n = strnlen(reinterpret_cast<const char *>(p), width);
    if (n >= dst_size)
        n = dst_size - 1;
    memcpy(dst, p, n);
    memset(dst + n, 0, dst_size - n);
}
} // namespace

void ScoresRecordPutU16(std::string &out, EngUInt16 v)
{
    unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
    PutBytes(out, b, 2);
}

void ScoresRecordPutI32(std::string &out, EngInt32 v)
{
    // The shifts work on the unsigned value, so a negative number is split by its bit pattern:
    // 70000 is stored as 70 11 01 00 (hex) and -2 as FE FF FF FF.
    const EngUInt32 u = (EngUInt32)v;
    unsigned char b[4] = {(unsigned char)u, (unsigned char)(u >> 8), (unsigned char)(u >> 16), (unsigned char)(u >> 24)};
    PutBytes(out, b, 4);
}

void ScoresRecordPutFloat(std::string &out, float v)
{
    // The bits are copied, not converted, so a version number read back equals the constant it was
    // written from.
    EngInt32 bits;
    memcpy(&bits, &v, 4);
    ScoresRecordPutI32(out, bits);
}

EngUInt16 ScoresRecordGetU16(const unsigned char *p)
{
    return (EngUInt16)(p[0] | (p[1] << 8));
}

EngInt32 ScoresRecordGetI32(const unsigned char *p)
{
    // Each byte is widened to unsigned first; a top byte of 128 or more shifted left by 24 as a
    // plain int would not fit.
    return (EngInt32)((EngUInt32)p[0] | ((EngUInt32)p[1] << 8) | ((EngUInt32)p[2] << 16) | ((EngUInt32)p[3] << 24));
}

float ScoresRecordGetFloat(const unsigned char *p)
{
    EngInt32 bits = ScoresRecordGetI32(p);
    float v;
    memcpy(&v, &bits, 4);
    return v;
}

namespace
{
void PutDate(std::string &out, const _EngMiscDate &d)
{
    // Takes 8 bytes: the year in 0 to 3, month in 4, day in 5 and two zeros that keep the next
    // field on a multiple of four.
    ScoresRecordPutI32(out, (EngInt32)d.year);
    out.push_back(d.month);
    out.push_back(d.day);
    PutZeros(out, 2);
}

void GetDate(const unsigned char *p, _EngMiscDate *d)
{
    // Reads only the first six bytes, which lets a statistics record keep its won flag in byte 6.
    d->year = (unsigned)ScoresRecordGetI32(p);
    d->month = (char)p[4];
    d->day = (char)p[5];
}
} // namespace

void ScoresRecordPutDateAndTime(std::string &out, const _EngMiscDateAndTime &t)
{
    // Takes 16 bytes: the date in 0 to 7, the hour in 8 to 11, minute in 12, second in 13 and two
    // zeros.
    PutDate(out, t.date);
    ScoresRecordPutI32(out, t.hour);
    out.push_back(t.minute);
    out.push_back(t.second);
    PutZeros(out, 2);
}

void ScoresRecordGetDateAndTime(const unsigned char *p, _EngMiscDateAndTime *t)
{
    GetDate(p, &t->date);
    t->hour = ScoresRecordGetI32(p + 8);
    t->minute = (char)p[12];
    t->second = (char)p[13];
}

void ScoresRecordPutScore(std::string &out, const _ScoresScore &s)
{
    // The four numbers end at byte 16, the date at 24, the user id at 26, the texts at 58, 61 and
    // 81, and five single bytes with two zeros fill up to 88. The text widths come from the arrays
    // in _ScoresScore, while ScoresRecordGetScore has them as plain numbers, so resizing an array
    // there changes only this side.
    ScoresRecordPutI32(out, s.score);
    ScoresRecordPutI32(out, s.time);
    ScoresRecordPutI32(out, (EngInt32)s.deal_number);
    ScoresRecordPutI32(out, (EngInt32)s.extra_value);
    PutDate(out, s.date);
    ScoresRecordPutU16(out, s.user_id);
    PutText(out, s.name, sizeof(s.name));
    PutText(out, s.country_code, sizeof(s.country_code));
    PutText(out, s.social_name, sizeof(s.social_name));
    out.push_back(s.platform);
    out.push_back((char)s.won);
    out.push_back((char)s.chosen_deal);
    out.push_back((char)s.mark);
    out.push_back((char)s.speed_code);
    PutZeros(out, 2);
}

bool ScoresRecordGetScore(const unsigned char *p, _ScoresScore *s)
{
    // Decodes without judging and always returns true; whether the values make sense is for
    // ScoresRecordIsWorldEntrySound to say.
    memset(s, 0, sizeof(*s));
    s->score = ScoresRecordGetI32(p);
    s->time = ScoresRecordGetI32(p + 4);
    s->deal_number = (EngUInt32)ScoresRecordGetI32(p + 8);
    s->extra_value = (EngUInt32)ScoresRecordGetI32(p + 12);
    GetDate(p + 16, &s->date);
    s->user_id = ScoresRecordGetU16(p + 24);
    GetText(p + 26, 32, s->name, sizeof(s->name));
    GetText(p + 58, 3, s->country_code, sizeof(s->country_code));
    GetText(p + 61, 20, s->social_name, sizeof(s->social_name));
    s->platform = (char)p[81];
    s->won = (EngInt8)p[82];
    s->chosen_deal = (EngInt8)p[83];
    s->mark = (EngInt8)p[84];
    s->speed_code = (EngInt8)p[85];
    return true;
}

bool ScoresRecordIsWorldEntrySound(const _ScoresScore *s)
{
    return s->score >= 0 && s->user_id > 0 && s->name[0] && strlen(s->country_code) == 2 && s->date.year >= 2000 &&
           s->date.year < 10000 && s->date.month >= 1 && s->date.month <= 12 && s->date.day >= 1 && s->date.day <= 31;
}

bool ScoresRecordAppendEncrypted(std::string &out, const std::string &plain)
{
    unsigned char *block = EngEncryptionEncrypt(plain.data(), (unsigned)plain.size());
    if (!block)
        return false;
    // The block is 16 bytes longer than the plain text, so an 88-byte entry adds 104 bytes. When
    // encryption fails, out is left as it was.
    out.append(reinterpret_cast<char *>(block), plain.size() + 16);
    EngFree(block, false, "EngEncryptionEncrypt");
    return true;
}

// --- Local tables ---

void ScoresRecordPutLocalHeader(std::string &out, const char *game_filename)
{
    ScoresRecordPutFloat(out, SCORES_LOCAL_VERSION);
    PutText(out, game_filename, 64);
}

void ScoresRecordGetLocalHeader(const unsigned char *p, float *version, char name[64])
{
    *version = ScoresRecordGetFloat(p);
    GetText(p + 4, 64, name, 64);
}

void ScoresRecordPutLocalEntry(std::string &out, const _ScoresScore &s)
{
    // Extra value, social name, platform and mark are not stored and read back as zero. The name
    // and code fields (34 and 66 bytes) are wider than the entry's arrays, so both texts must be
    // terminated.
    ScoresRecordPutI32(out, s.score);
    ScoresRecordPutI32(out, s.time);
    ScoresRecordPutI32(out, (EngInt32)s.deal_number);
    ScoresRecordPutI32(out, 0);
    out.push_back((char)s.won);
    out.push_back((char)s.chosen_deal);
    out.push_back((char)s.speed_code);
    PutZeros(out, 1);
    PutDate(out, s.date);
    ScoresRecordPutI32(out, s.user_id);
    PutText(out, s.name, 34);
    PutText(out, s.country_code, 66);
}

void ScoresRecordGetLocalEntry(const unsigned char *p, bool old, _ScoresScore *s)
{
    memset(s, 0, sizeof(*s));
    s->score = ScoresRecordGetI32(p);
    s->time = ScoresRecordGetI32(p + 4);
    // q marks the won flag, from which both versions share one layout. The 6.02 entry lacks the
    // deal number and the four zeros after it, so q is p + 8 instead of p + 16, which accounts for
    // 124 against 132 bytes; its deal number stays 0.
    const unsigned char *q = p + 8;
    if (!old)
    {
        s->deal_number = (EngUInt32)ScoresRecordGetI32(p + 8);
        q = p + 16;
    }
    s->won = (EngInt8)q[0];
    s->chosen_deal = (EngInt8)q[1];
    s->speed_code = (EngInt8)q[2];
    GetDate(q + 4, &s->date);
    s->user_id = (EngUInt16)ScoresRecordGetI32(q + 12);
    // The stored fields are wider than the entry's; a longer text is refused by the caller's
    // checks through its length, so keep one byte more than fits to see it.
    char name[34], code[66];
    GetText(q + 16, 34, name, sizeof(name));
    GetText(q + 50, 66, code, sizeof(code));
    // A name of 32 characters or more, like a code of three or more, is emptied rather than cut,
    // so that it cannot pass for a valid shorter one.
    if (strlen(name) <= 31)
        memcpy(s->name, name, strlen(name) + 1);
    else
        s->name[0] = 0;
    if (strlen(code) <= 2)
        memcpy(s->country_code, code, strlen(code) + 1);
    else
        s->country_code[0] = 0;
}

// --- Statistics ---

void StatsRecordPutHeader(std::string &out, float version)
{
    ScoresRecordPutFloat(out, version);
    PutZeros(out, 12);
}

void StatsRecordPut(std::string &out, const _StatsGameRecord &r)
{
    // The date is written by hand instead of through PutDate because won takes byte 6, where
    // PutDate would put a zero. Time follows at 8 and the key at 12, 80 bytes in all.
    ScoresRecordPutI32(out, (EngInt32)r.date.year);
    out.push_back(r.date.month);
    out.push_back(r.date.day);
    out.push_back((char)r.won);
    PutZeros(out, 1);
    ScoresRecordPutI32(out, (EngInt32)r.time);
    PutText(out, r.key, STATS_KEY_SIZE);
}

void StatsRecordGet(const unsigned char *p, _StatsGameRecord *r)
{
    memset(r, 0, sizeof(*r));
    GetDate(p, &r->date);
    r->won = p[6];
    r->time = (EngUInt32)ScoresRecordGetI32(p + 8);
    GetText(p + 12, STATS_KEY_SIZE, r->key, sizeof(r->key));
}
