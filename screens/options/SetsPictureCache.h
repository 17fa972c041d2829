#pragma once
// A composed board picture kept on disk between starts, so that a returning player's table is
// read back instead of being decoded, tiled, blended and masked again.
//
// The file is found by a key: a 128-bit hash of everything that shapes the picture (the bytes
// of every file it is made from, every board setting and size that changes it, and the
// program's own stamp). The file holds the key, the picture's size and a hash of its pixels;
// a file of another key, size or format, a short or long one, or one whose pixels do not give
// their hash is not used, and the picture is composed anew (and written over it).

#include "engine/core/EngFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

class EngTga;

// A 128-bit hash built up from bytes (not for secrets: it tells apart inputs and finds damage).
class SetsHash
{
public:
    void Add(const void *data, size_t size);
    void AddNumber(long long value);
    // The text with its length, so that "ab" then "c" differs from "a" then "bc".
    void AddText(const char *text);
    // A float by its bits.
    void AddFloat(float value);
    // The file's size and bytes, or a mark of its own when it cannot be read.
    void AddFileBytes(const char *path);

    struct Value
    {
        uint64_t a, b;
        bool operator==(const Value &o) const { return a == o.a && b == o.b; }
        bool operator!=(const Value &o) const { return !(*this == o); }
    };
    Value Get() const;

private:
    // The bytes go in blocks of 32, a word of 8 to each of four lanes, so that a picture's
    // megabytes are hashed four words at a time rather than one after another.
    void Block(const unsigned char *block);
    uint64_t m_lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                           0x27D4EB2F165667C5ull};
    uint64_t m_length = 0;
    unsigned char m_tail[32] = {};
    unsigned m_tail_size = 0;
};

// Reads the kept picture a strip of rows at a time, straight into where it goes (no copy of the
// whole picture is made on the way), hashing the pixels as they come: the rows read are the
// picture only once Finish says so; until then they may be a damaged file's.
class SetsPictureCacheReader
{
public:
    // Opens the file of that key and size: false when it is missing or is the picture of another
    // key or size (passed over without a word), or when it is not a board picture of this program
    // or its length is wrong (logged). For a file written from the very pixels moments ago,
    // written_now leaves out the hash of the pixels (it takes a few milliseconds a picture).
    bool Open(const char *path, const SetsHash::Value &key, int width, int height, bool written_now = false);
    // The next rows, width x 4 bytes each, as EngTga holds them; false (logged) when the file
    // has fewer.
    bool Read(unsigned char *pixels, int rows);
    // True when every row was read and the pixels give the file's hash of them; else logged.
    bool Finish();

private:
    bool Fault(const char *fault);

    EngFile m_file;
    std::string m_path;
    SetsHash m_hash;
    SetsHash::Value m_want = {0, 0};
    size_t m_row_bytes = 0;
    int m_rows_left = 0;
    bool m_failed = true;
    bool m_check_pixels = true;
};
// Writes the 32-bit picture under the key; the file appears only when it is complete. A failure
// (a full disk, a folder that cannot be written) is logged and changes nothing else.
bool SetsPictureCacheWrite(const char *path, const SetsHash::Value &key, const EngTga &image);
