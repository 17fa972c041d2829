#pragma once
// The recorded-game file (".rec"): a 320-byte header followed by a timed list of states, each a
// 4-byte head and a payload whose size depends only on the state type. Everything is
// little-endian and read field by field. The file is outside input: the parser below forces
// the terminators of the game code and of captions and bounds the number of states by the
// file's size before anything is allocated. Header-only, so that the data generator's recorder
// writes the same format the player reads.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#define REC_HEADER_SIZE 320
#define REC_STATE_HEAD_SIZE 4
#define REC_VERSION 5.0f
#define REC_CAPTION_SIZE 64
// No recording of ours comes near this; a larger file is refused before it is read.
#define REC_MAX_FILE_SIZE (16 * 1024 * 1024)

// Header offsets.
#define REC_OFF_VERSION 0
#define REC_OFF_MARKER 43
#define REC_OFF_CODE 236
#define REC_OFF_SEED 244
#define REC_OFF_AUTOPLAY 248
#define REC_OFF_NUM_STATES 252
#define REC_OFF_ALIGN1 256
#define REC_OFF_ALIGN2 257
#define REC_OFF_FOUR_COLOURS 258

enum _AnimPlayerStateType
{
    REC_TYPE_NONE = 0,   // nothing ("Unknown type")
    REC_TYPE_START = 1,  // deal the recorded game
    REC_TYPE_IDLE = 2,   // a pause
    REC_TYPE_MOVE = 3,   // pointer move, 6 bytes
    REC_TYPE_BUTTON = 4, // pointer button, 20 bytes
    REC_TYPE_EXTRA = 5,  // kept, never used, 8 bytes
    REC_TYPE_TEXT = 6,   // caption token, 64 bytes
    REC_TYPE_COUNT = 7,
};

// The payload size of a state type; -1 for a type outside 0..6.
inline int RecPayloadSize(int type)
{
    static const int sizes[REC_TYPE_COUNT] = {0, 0, 0, 6, 20, 8, 64};
    return type >= 0 && type < REC_TYPE_COUNT ? sizes[type] : -1;
}

inline uint16_t RecGetU16(const uint8_t *p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}
inline int16_t RecGetS16(const uint8_t *p)
{
    return (int16_t)RecGetU16(p);
}
inline uint32_t RecGetU32(const uint8_t *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline float RecGetF32(const uint8_t *p)
{
    const uint32_t u = RecGetU32(p);
    float f;
    memcpy(&f, &u, sizeof(f));
    return f;
}
inline void RecPutU16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
inline void RecPutU32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}
inline void RecPutF32(uint8_t *p, float f)
{
    uint32_t u;
    memcpy(&u, &f, sizeof(u));
    RecPutU32(p, u);
}

// The header as the player reads it.
struct _AnimPlayerRecording
{
    uint8_t bytes[REC_HEADER_SIZE];

    float Version() const { return RecGetF32(bytes + REC_OFF_VERSION); }
    // The pointer is drawn as a marker when byte 43 is 'W' or 'M'.
    bool ShowsMarker() const { return bytes[REC_OFF_MARKER] == 'W' || bytes[REC_OFF_MARKER] == 'M'; }
    // The game code, always terminated.
    void GameCode(char out[5]) const
    {
        memcpy(out, bytes + REC_OFF_CODE, 4);
        out[4] = 0;
    }
    uint32_t Seed() const { return RecGetU32(bytes + REC_OFF_SEED); }
    int8_t Autoplay() const { return (int8_t)bytes[REC_OFF_AUTOPLAY]; }
    int32_t NumStates() const { return (int32_t)RecGetU32(bytes + REC_OFF_NUM_STATES); }
    uint8_t Align1() const { return bytes[REC_OFF_ALIGN1]; }
    uint8_t Align2() const { return bytes[REC_OFF_ALIGN2]; }
    uint8_t FourColours() const { return bytes[REC_OFF_FOUR_COLOURS]; }
};
static_assert(sizeof(_AnimPlayerRecording) == REC_HEADER_SIZE);

// A pointer position: a compact pile code, a card index (255 the pile itself) and offsets in
// 1/1000 of the card size.
struct _AnimPlayerMousePos
{
    uint8_t place;
    uint8_t card;
    int16_t dx, dy;

    static _AnimPlayerMousePos Read(const uint8_t *p) { return {p[0], p[1], RecGetS16(p + 2), RecGetS16(p + 4)}; }
    void Write(uint8_t *p) const
    {
        p[0] = place;
        p[1] = card;
        RecPutU16(p + 2, (uint16_t)dx);
        RecPutU16(p + 4, (uint16_t)dy);
    }
};

// A pointer button event: the four event values, a flag, the position, the pile and card under
// the pointer and the grab offsets in 1/100 of the card size.
struct _AnimPlayerMouseButton
{
    int8_t values[4];
    uint8_t flag;
    _AnimPlayerMousePos pos;
    int16_t place, index;
    int16_t grabX, grabY;

    static _AnimPlayerMouseButton Read(const uint8_t *p)
    {
        _AnimPlayerMouseButton b;
        for (int i = 0; i < 4; i++)
            b.values[i] = (int8_t)p[i];
        b.flag = p[4];
        b.pos = _AnimPlayerMousePos::Read(p + 6);
        b.place = RecGetS16(p + 12);
        b.index = RecGetS16(p + 14);
        b.grabX = RecGetS16(p + 16);
        b.grabY = RecGetS16(p + 18);
        return b;
    }
    void Write(uint8_t *p) const
    {
        memset(p, 0, 20);
        for (int i = 0; i < 4; i++)
            p[i] = (uint8_t)values[i];
        p[4] = flag;
        pos.Write(p + 6);
        RecPutU16(p + 12, (uint16_t)place);
        RecPutU16(p + 14, (uint16_t)index);
        RecPutU16(p + 16, (uint16_t)grabX);
        RecPutU16(p + 18, (uint16_t)grabY);
    }
};

// One state as loaded: the head and its payload.
struct _AnimPlayerAnim
{
    int8_t type;
    uint16_t delay; // in 1/100 s
    std::vector<uint8_t> payload;
};

// Checks a whole file image and, when it is sound, reads it. On failure the reason is put in
// *error and nothing is returned in header or states. codeOut (may be null) receives the
// game code whenever the header could be read.
inline bool RecParse(const uint8_t *data, size_t size, _AnimPlayerRecording *header,
                     std::vector<_AnimPlayerAnim> *states, char codeOut[5], std::string *error)
{
    auto fail = [error](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    if (codeOut)
        codeOut[0] = 0;
    if (!data || size < REC_HEADER_SIZE)
        return fail("Could not read data.");
    if (size > REC_MAX_FILE_SIZE)
        return fail("File too large");
    _AnimPlayerRecording h;
    memcpy(h.bytes, data, REC_HEADER_SIZE);
    if (codeOut)
        h.GameCode(codeOut);
    if (h.Version() != REC_VERSION)
        return fail("Invalid version " + std::to_string(h.Version()) + " (not " + std::to_string(REC_VERSION) +
                    ") in file");
    const int32_t n = h.NumStates() > 0 ? h.NumStates() : 0;
    // Every state takes at least its head: more states than that cannot be in the file.
    if ((size_t)n > (size - REC_HEADER_SIZE) / REC_STATE_HEAD_SIZE)
        return fail("Invalid size in file (" + std::to_string(size) + " too short for " + std::to_string(n) +
                    " states)");
    size_t at = REC_HEADER_SIZE;
    std::vector<_AnimPlayerAnim> read;
    if (states)
        read.reserve((size_t)n);
    for (int32_t i = 0; i < n; i++)
    {
        if (size - at < REC_STATE_HEAD_SIZE)
            return fail("Could not read state head " + std::to_string(i));
        const int8_t type = (int8_t)data[at];
        const int payload = RecPayloadSize(type);
        if (payload < 0)
            return fail("Bad as type " + std::to_string(type) + ".");
        const uint16_t delay = RecGetU16(data + at + 2);
        at += REC_STATE_HEAD_SIZE;
        if (size - at < (size_t)payload)
            return fail("Could not read state " + std::to_string(i));
        if (states)
        {
            _AnimPlayerAnim a{type, delay, std::vector<uint8_t>(data + at, data + at + payload)};
            if (type == REC_TYPE_TEXT)
                a.payload[REC_CAPTION_SIZE - 1] = 0;
            read.push_back(std::move(a));
        }
        at += (size_t)payload;
    }
    if (at != size)
        return fail("Invalid size in file (" + std::to_string(size) + " != " + std::to_string(at) + ")");
    if (header)
        *header = h;
    if (states)
        *states = std::move(read);
    return true;
}

// Builds a recording in memory; the recorder and the tests write files with it.
class RecWriter
{
public:
    RecWriter(const char *code, uint32_t seed)
    {
        memset(m_header.bytes, 0, sizeof(m_header.bytes));
        RecPutF32(m_header.bytes + REC_OFF_VERSION, REC_VERSION);
        memcpy(m_header.bytes + REC_OFF_CODE, code, strnlen(code, 4));
        RecPutU32(m_header.bytes + REC_OFF_SEED, seed);
        m_header.bytes[REC_OFF_AUTOPLAY] = (uint8_t)-1;
    }
    _AnimPlayerRecording &Header() { return m_header; }
    void SetMarker(char m) { m_header.bytes[REC_OFF_MARKER] = (uint8_t)m; }
    void SetAutoplay(int8_t level) { m_header.bytes[REC_OFF_AUTOPLAY] = (uint8_t)level; }
    void SetOptions(uint8_t align1, uint8_t align2, uint8_t fourColours)
    {
        m_header.bytes[REC_OFF_ALIGN1] = align1;
        m_header.bytes[REC_OFF_ALIGN2] = align2;
        m_header.bytes[REC_OFF_FOUR_COLOURS] = fourColours;
    }
    void Add(int type, uint16_t delay, const uint8_t *payload = nullptr)
    {
        const int size = RecPayloadSize(type);
        uint8_t head[REC_STATE_HEAD_SIZE] = {(uint8_t)type, 0, 0, 0};
        RecPutU16(head + 2, delay);
        m_states.insert(m_states.end(), head, head + REC_STATE_HEAD_SIZE);
        for (int i = 0; i < size; i++)
            m_states.push_back(payload ? payload[i] : 0);
        m_count++;
    }
    void AddMove(uint16_t delay, const _AnimPlayerMousePos &pos)
    {
        uint8_t p[6];
        pos.Write(p);
        Add(REC_TYPE_MOVE, delay, p);
    }
    void AddButton(uint16_t delay, const _AnimPlayerMouseButton &b)
    {
        uint8_t p[20];
        b.Write(p);
        Add(REC_TYPE_BUTTON, delay, p);
    }
    void AddText(uint16_t delay, const char *token)
    {
        uint8_t p[REC_CAPTION_SIZE] = {};
        memcpy(p, token, strnlen(token, REC_CAPTION_SIZE - 1));
        Add(REC_TYPE_TEXT, delay, p);
    }
    int Count() const { return m_count; }
    std::vector<uint8_t> Bytes() const
    {
        _AnimPlayerRecording h = m_header;
        RecPutU32(h.bytes + REC_OFF_NUM_STATES, (uint32_t)m_count);
        std::vector<uint8_t> out(h.bytes, h.bytes + REC_HEADER_SIZE);
        out.insert(out.end(), m_states.begin(), m_states.end());
        return out;
    }

private:
    _AnimPlayerRecording m_header;
    std::vector<uint8_t> m_states;
    int m_count = 0;
};
