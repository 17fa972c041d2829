#pragma once
// The frame record and its marks: plain data, no OpenGL. How the device uses them is told in
// platform/d3d9/README.md.

#include "platform/d3d9/D3D9.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace d3d9gl
{

class Texture;
class VertexBuffer;

constexpr int MAX_LIGHTS = 8;
constexpr int MAX_STAGES = 2;

// A 128-bit hash of bytes, two lanes of 64 bits mixed word by word; marks of the same calls are
// equal, and a change anywhere makes both lanes differ.
struct Hash128
{
    uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    void Add(const void *data, size_t size)
    {
        const uint8_t *p = static_cast<const uint8_t *>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            Word(w);
        }
        if (i < size)
        {
            uint64_t w = 0;
            std::memcpy(&w, p + i, size - i);
            Word(w ^ (static_cast<uint64_t>(size - i) << 59));
        }
        Word(size);
    }
    void Word(uint64_t w)
    {
        a = (a ^ w) * 0x9E3779B97F4A7C15ull;
        a ^= a >> 29;
        b = (b + w) * 0xC2B2AE3D27D4EB4Full;
        b = (b << 31) | (b >> 33);
    }
};

// The device records a frame's calls instead of sending them to OpenGL at once, and sends them
// when the frame is presented, unless the frame is the same as the one presented before: the
// same calls with the same values, vertices and texture contents from the same state. Such a
// frame would draw the picture already on the screen, so it is neither drawn nor presented.
// The records are sent at once when something outside the calls needs them done: a read of
// the back buffer, a change or the release of a texture they use.
enum FrameOp : uint32_t
{
    OP_START = 1, // the state the frame starts from
    OP_CLEAR,
    OP_TRANSFORM,
    OP_VIEWPORT,
    OP_MATERIAL,
    OP_LIGHT,
    OP_LIGHT_ENABLE,
    OP_RENDER_STATE,
    OP_TEXTURE,
    OP_STAGE_STATE,
    OP_SAMPLER_STATE,
    OP_SCISSOR,
    OP_FILL,
    OP_DRAW,
};

// The state as the calls have set it (what the getters answer and what a frame starts from).
struct CallState
{
    DWORD rs[256];
    DWORD tss[MAX_STAGES][8];
    DWORD samp[MAX_STAGES][8];
    Texture *textures[MAX_STAGES];
    D3DMATRIX world, view, proj;
    D3DVIEWPORT9 viewport;
    RECT scissor;
    D3DMATERIAL9 material;
    D3DLIGHT9 lights[MAX_LIGHTS];
    bool light_set[MAX_LIGHTS];
    bool light_on[MAX_LIGHTS];
};

// A drawing call's mark: the hash of everything its pixels depend on, and the box of the pixels
// it can touch.
struct Mark
{
    uint64_t a, b;
    RECT box;
};

inline bool SameCall(const Mark &x, const Mark &y)
{
    return x.a == y.a && x.b == y.b;
}

// A place in a frame's record that the next frame may start from instead of making its calls
// again: the calls before it kept as the last frame recorded them, only those after it made anew
// (the table's frame at the clock's second: the table and its cards kept, the clock's box made).
// What the recording had set and learnt up to it.
// What the calls have set that the record's next calls are made from.
struct RecordingState
{
    CallState calls{};
    DWORD fvf = 0;
    VertexBuffer *stream = nullptr;
    UINT stream_offset = 0, stream_stride = 0;
};

struct KeptPoint
{
    bool valid = false;
    size_t size = 0, marks = 0; // the record's bytes and marks before it
    RecordingState state;
    bool cleared_colour = false;
    size_t cleared_mark = 0, one_colour_marks = 0;
    D3DCOLOR one_colour = 0;
    // The textures and buffers changed or let go before the kept calls were made; any change
    // since makes them stale (a texture's version, a texture freed and another at its address).
    uint64_t changes = 0;
    std::vector<Texture *> textures; // those the calls before it draw with
};

// A frame's calls as recorded (the bytes the replay sends), the marks of its drawing calls, and
// what the recording learnt on the way.
struct FrameRecord
{
    std::vector<uint8_t> frame, last_frame; // this frame's record and the last presented one
    size_t sent = 0;                        // how much of frame OpenGL has been given
    uint64_t record_part = 1; // counts the parts of the record sent (see Texture::m_recorded_in)
    bool frame_sent = false;  // part of this frame went to OpenGL already
    std::vector<Mark> marks, last_marks;
    size_t mark_at = 0;   // the next mark while a record is sent
    size_t ops_start = 0; // where a frame's record starts after its starting state
    uint64_t state_a = 0, state_b = 0;
    bool state_hashed = false;
    // The calls' state hashed by pieces of STATE_PIECE bytes, the textures left out: each piece's
    // hash, and the bytes it was made of.
    static constexpr size_t STATE_PIECE = 64;
    static constexpr size_t STATE_TEXTURES_AT = offsetof(CallState, textures);
    static constexpr size_t STATE_TEXTURES_END = STATE_TEXTURES_AT + sizeof(CallState::textures);
    static constexpr size_t STATE_PIECES_BEFORE = (STATE_TEXTURES_AT + STATE_PIECE - 1) / STATE_PIECE;
    static constexpr size_t STATE_PIECES =
        STATE_PIECES_BEFORE + (sizeof(CallState) - STATE_TEXTURES_END + STATE_PIECE - 1) / STATE_PIECE;
    static constexpr size_t StatePieceStart(size_t p)
    {
        return p < STATE_PIECES_BEFORE ? p * STATE_PIECE
                                       : STATE_TEXTURES_END + (p - STATE_PIECES_BEFORE) * STATE_PIECE;
    }
    static constexpr size_t StatePieceEnd(size_t p)
    {
        return p < STATE_PIECES_BEFORE ? std::min(STATE_TEXTURES_AT, (p + 1) * STATE_PIECE)
                                       : std::min(sizeof(CallState), StatePieceStart(p) + STATE_PIECE);
    }
    uint64_t piece_a[STATE_PIECES]{}, piece_b[STATE_PIECES]{};
    uint8_t state_hashed_bytes[sizeof(CallState)]{};
    bool state_pieces_hashed = false;
    // A frame stands on its own when it clears the whole picture: its picture is then the same
    // whatever the canvas held before (depth is cleared as each frame starts). The mark of the
    // first such clear.
    bool cleared_colour = false;
    size_t cleared_mark = 0;
    // A frame whose last call is a colour clear of the whole picture is that one colour: the marks
    // up to and with that clear, and its colour.
    size_t one_colour_marks = 0;
    D3DCOLOR one_colour = 0;
    // A frame mostly repeats the last one's calls: while its record so far lines up with the last
    // frame's (each call at the same place, the states set byte for byte the same), a draw whose
    // bytes are the same has the same mark, taken from the last frame's instead of hashed again.
    // A draw that changed keeps the rest lined up when its length stayed; a state set otherwise
    // ends it for the frame. (A texture's contents are in the record as its version wherever it is
    // bound, and again where it is written while bound.)
    bool lined_up = false;
    size_t compared = 0; // the record up to here is the same as the last frame's
    bool sending = false; // the replay is sending the record to OpenGL
    // Every write of a texture and every resource let go counts here; frame_changes is the count
    // as this frame's record began.
    uint64_t changes = 0, frame_changes = 0;
    std::vector<Texture *> used; // the textures this frame's draws use, each once
    // The place noted in this frame's record, and the one the last presented frame's had. kept:
    // this frame started from the last one's; kept_from: what the calls had set as it began.
    KeptPoint point, last_point;
    bool kept = false;
    RecordingState kept_from;
    // A frame made from the kept place and set aside to compare with the same frame made whole
    // (the partial-redraw check).
    std::vector<uint8_t> set_aside;
    std::vector<Mark> set_aside_marks;

    void PutBytes(const void *data, size_t size)
    {
        const uint8_t *b = static_cast<const uint8_t *>(data);
        frame.insert(frame.end(), b, b + size);
    }
    template <typename T> void Put(const T &value) { PutBytes(&value, sizeof(T)); }
    // Vertices start at a multiple of 16 bytes of the record (its storage is aligned so), as the
    // floats in them must be aligned for reading.
    static size_t Aligned(size_t at) { return (at + 15) & ~static_cast<size_t>(15); }
    void Align() { frame.resize(Aligned(frame.size()), 0); }
    template <typename T> T Take(size_t *at) const
    {
        T value;
        std::memcpy(&value, frame.data() + *at, sizeof(T));
        *at += sizeof(T);
        return value;
    }
};

} // namespace d3d9gl
