// The board picture's file between starts (see SetsPictureCache.h). Layout, little-endian:
//   "CVBOARDP"   8 bytes
//   format       4 bytes (kFormat)
//   width        4 bytes
//   height       4 bytes
//   reserved     4 bytes (0)
//   key          16 bytes
//   pixel hash   16 bytes
//   pixels       width x height x 4 bytes, as EngTga holds them

#include "screens/options/SetsPictureCache.h"

#include "engine/core/EngDebug.h"
#include "engine/graphics/EngTga.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Hashes the inputs and pixels of a composed board picture, and stores or reads back that picture
// as one checked file. SetsHash gathers bytes into 32-byte blocks over four lanes, and Get mixes
// them down to 128 bits. The reader is used in a fixed order: Open checks the header and the
// file's length, Read takes strips of rows and hashes them, and Finish compares that hash with the
// header's. A fault closes the file and makes the later steps fail. SetsPictureCacheWrite lays out
// the same header and commits the file last.
constexpr char kMagic[8] = {'C', 'V', 'B', 'O', 'A', 'R', 'D', 'P'};
// 2: the hashes made four words at a time.
constexpr uint32_t kFormat = 2;
// 56 bytes in all: the key starts at 24, the pixel hash at 40 and the pixels at 56, the offsets
// used by both the reader and the writer.
constexpr unsigned kHeaderSize = 8 + 4 * 4 + 16 + 16;
// At this limit a picture takes 4096 x 4096 x 4 = 67,108,864 bytes, so byte counts fit the
// unsigned that FRead is given.
constexpr int kLargest = 4096;

// by must be 1 to 63: with 0 the right shift would be by 64, which the language leaves undefined.
inline uint64_t Rotate(uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }

inline uint64_t Finish(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

void PutU32(unsigned char *at, uint32_t v)
{
    // Shifting bytes out fixes the order whatever the machine's own: 0x01020304 is stored as 04 03
    // 02 01.
    for (int i = 0; i < 4; i++)
        at[i] = (unsigned char)(v >> (8 * i));
}
uint32_t GetU32(const unsigned char *at)
{
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}
void PutValue(unsigned char *at, const SetsHash::Value &v)
{
    for (int i = 0; i < 8; i++)
    {
        at[i] = (unsigned char)(v.a >> (8 * i));
        at[8 + i] = (unsigned char)(v.b >> (8 * i));
    }
}
SetsHash::Value GetValue(const unsigned char *at)
{
    SetsHash::Value v = {0, 0};
    for (int i = 0; i < 8; i++)
    {
        v.a |= (uint64_t)at[i] << (8 * i);
        v.b |= (uint64_t)at[8 + i] << (8 * i);
    }
    return v;
}

SetsHash::Value PixelHash(const unsigned char *data, size_t size)
{
    // One call over the whole picture gives the same hash as the reader's strips, because Add's
    // result does not depend on how the bytes are split between calls.
    SetsHash h;
    h.Add(data, size);
    return h.Get();
}
} // namespace

// --- The hash ---

namespace
{
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full, kPrime3 = 0x165667B19E3779F9ull,
                   kPrime4 = 0x85EBCA77C2B2AE63ull;

inline uint64_t Round(uint64_t lane, uint64_t word)
{
    return Rotate(lane + word * kPrime2, 31) * kPrime1;
}
} // namespace

void SetsHash::Block(const unsigned char *block)
{
    for (int i = 0; i < 4; i++)
    {
        uint64_t w;
        // Copied rather than read through a cast pointer, since the block may start at an address
        // not aligned for 8 bytes.
        memcpy(&w, block + 8 * i, 8);
        m_lanes[i] = Round(m_lanes[i], w);
    }
}

// Bytes short of a block wait in m_tail for the next call. Adding 40 bytes hashes one block and
// keeps 8; adding 30 more fills the tail with 24, hashes it and keeps 6.
void SetsHash::Add(const void *data, size_t size)
{
    const unsigned char *p = static_cast<const unsigned char *>(data);
    m_length += size;
    if (m_tail_size > 0)
    {
        const size_t n = std::min<size_t>(size, sizeof(m_tail) - m_tail_size);
        memcpy(m_tail + m_tail_size, p, n);
        m_tail_size += (unsigned)n;
        p += n;
        size -= n;
        // Still short of a block, so all input is used up. Going on would reach the last lines,
        // which set the tail size to 0 and lose the waiting bytes.
        if (m_tail_size < sizeof(m_tail))
            return;
        Block(m_tail);
        m_tail_size = 0;
    }
    for (; size >= sizeof(m_tail); p += sizeof(m_tail), size -= sizeof(m_tail))
        Block(p);
    memcpy(m_tail, p, size);
    m_tail_size = (unsigned)size;
}

void SetsHash::AddNumber(long long value)
{
    Add(&value, sizeof(value));
}

void SetsHash::AddText(const char *text)
{
    // A null text hashes like an empty one: a length of 0 and no bytes.
    const size_t n = text ? strlen(text) : 0;
    AddNumber((long long)n);
    Add(text ? text : "", n);
}

void SetsHash::AddFloat(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    AddNumber(bits);
}

void SetsHash::AddFileBytes(const char *path)
{
    EngFile file;
    if (!path || !path[0] || !file.OpenForReadingQuiet(path, false))
    {
        // No file has a size of -1, so an unreadable file differs from an empty one, which adds 0.
        AddNumber(-1);
        return;
    }
    // The bytes are gathered first because the size goes into the hash ahead of them.
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (;;)
    {
        const unsigned n = file.FRead(chunk, sizeof(chunk));
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A read short of the chunk ends the file. One of exactly 65536 bytes needs a second read,
        // which gives 0.
        if (n < sizeof(chunk))
            break;
    }
    AddNumber((long long)bytes.size());
    Add(bytes.data(), bytes.size());
}

SetsHash::Value SetsHash::Get() const
{
    uint64_t lanes[4];
    // Works on a copy of the lanes, so Get changes nothing and more bytes may be added afterwards.
    memcpy(lanes, m_lanes, sizeof(lanes));
    // The bytes short of a block: whole words to the lanes in turn, then the last part of one
    // with its length.
    unsigned at = 0;
    for (; at + 8 <= m_tail_size; at += 8)
    {
        uint64_t w;
        memcpy(&w, m_tail + at, 8);
        lanes[at / 8] = Round(lanes[at / 8], w);
    }
    uint64_t last = 0;
    memcpy(&last, m_tail + at, m_tail_size - at);
    // At most seven bytes remain, so the top byte is free for their count. With 20 bytes in the
    // tail, lanes 0 and 1 take a word each and the last 4 bytes go in with a 4 on top.
    lanes[3] = Round(lanes[3], last ^ ((uint64_t)(m_tail_size - at) << 56));
    uint64_t h = Rotate(lanes[0], 1) + Rotate(lanes[1], 7) + Rotate(lanes[2], 12) + Rotate(lanes[3], 18);
    for (uint64_t lane : lanes)
        h = (h ^ Round(0, lane)) * kPrime1 + kPrime4;
    h = Round(h, m_length);
    const uint64_t a = Finish(h), b = Finish(Round(h ^ kPrime3, lanes[0] ^ Rotate(lanes[2], 29)) + a);
    return {a, b};
}

// --- The file ---

bool SetsPictureCacheReader::Open(const char *path, const SetsHash::Value &key, int width, int height,
                                  bool written_now)
{
    // Stays set until the header and length are accepted, so Read and Finish fail after a refused
    // Open.
    m_failed = true;
    m_file.Close();
    if (!path || !path[0] || width < 1 || height < 1 || width > kLargest || height > kLargest)
        return false;
    if (!m_file.OpenForReadingQuiet(path, false))
        return false;
    // Set before the first call of Fault, which names the path in the log.
    m_path = path;
    m_row_bytes = (size_t)width * 4;
    const size_t pixels = m_row_bytes * (size_t)height;
    unsigned char header[kHeaderSize];
    // A file shorter than the header skips the quiet test below and is logged as a fault.
    const bool header_read = m_file.FRead(header, kHeaderSize) == kHeaderSize;
    // Any other key or size is a picture of other settings: it is simply composed again.
    if (header_read && memcmp(header, kMagic, 8) == 0 && GetU32(header + 8) == kFormat &&
        (GetU32(header + 12) != (uint32_t)width || GetU32(header + 16) != (uint32_t)height ||
         GetValue(header + 24) != key))
    {
        m_file.Close();
        return false;
    }
    if (!header_read || memcmp(header, kMagic, 8) != 0 || GetU32(header + 8) != kFormat || GetU32(header + 20) != 0)
        return Fault("not a board picture of this program");
    // The length is known before any pixel is taken.
    if (m_file.GetSize() != kHeaderSize + pixels)
        return Fault("its length is wrong");
    m_want = GetValue(header + 40);
    m_hash = SetsHash();
    // With written_now, Finish checks only that all rows were read and that nothing follows them.
    m_check_pixels = !written_now;
    m_rows_left = height;
    m_failed = false;
    return true;
}

bool SetsPictureCacheReader::Read(unsigned char *pixels, int rows)
{
    if (m_failed || !pixels || rows < 1 || rows > m_rows_left)
        return Fault("its length is wrong");
    const size_t bytes = m_row_bytes * (size_t)rows;
    if (m_file.FRead(pixels, (unsigned)bytes) != bytes)
        return Fault("its length is wrong");
    if (m_check_pixels)
        m_hash.Add(pixels, bytes);
    m_rows_left -= rows;
    return true;
}

bool SetsPictureCacheReader::Finish()
{
    if (m_failed)
        return false;
    unsigned char extra;
    // One more byte is asked for, and getting it means the file is longer than its rows.
    if (m_rows_left != 0 || m_file.FRead(&extra, 1) != 0)
        return Fault("its length is wrong");
    if (m_check_pixels && m_hash.Get() != m_want)
        return Fault("its pixels are damaged");
    m_file.Close();
    return true;
}

bool SetsPictureCacheReader::Fault(const char *fault)
{
    // Taken before the state changes, so one opening logs one fault at most. Open's own faults
    // come with m_failed set but the file still open, and are therefore logged.
    const bool noted = m_failed && !m_file.IsOpen();
    m_failed = true;
    m_file.Close();
    if (!noted)
        DebugNote("The kept board picture <%s> is not used (%s); it is composed again.",
                  EngFileShownPath(m_path.c_str()).c_str(), fault);
    return false;
}

bool SetsPictureCacheWrite(const char *path, const SetsHash::Value &key, const EngTga &image)
{
    if (!path || !path[0] || !image.GetData() || image.GetBitsPerPixel() != 32 || image.GetWidth() < 1 ||
        image.GetHeight() < 1 || image.GetWidth() > kLargest || image.GetHeight() > kLargest)
        return false;
    const size_t pixels = (size_t)image.GetWidth() * (size_t)image.GetHeight() * 4;
    // Zeroed so that the reserved bytes 20 to 23 are 0, as Open demands.
    unsigned char header[kHeaderSize] = {};
    memcpy(header, kMagic, 8);
    PutU32(header + 8, kFormat);
    PutU32(header + 12, (uint32_t)image.GetWidth());
    PutU32(header + 16, (uint32_t)image.GetHeight());
    PutValue(header + 24, key);
    PutValue(header + 40, PixelHash(image.GetData(), pixels));
    EngFileWriter writer(path);
    // Commit is reached only when both writes succeeded.
    const bool ok = writer.Write(header, kHeaderSize) && writer.Write(image.GetData(), pixels) && writer.Commit();
    // Only a copy was lost: the picture is on the screen all the same, and nothing the player
    // keeps failed to save.
    if (!ok)
    {
        EngFileClearLastWriteError();
        DebugNote("The board picture could not be kept in <%s>; it is composed again at the next start.",
                  EngFileShownPath(path).c_str());
    }
    return ok;
}
