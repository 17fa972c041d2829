// The frame record and its marks.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

// --- Drawing only what changed ---

bool GLDevice::KeepUntilSent(Texture *t)
{
    if (m_rec.sent >= m_rec.frame.size())
        return false;
    for (DWORD s = 0; s < MAX_STAGES; s++)
        if (m_calls.textures[s] == t)
        {
            m_calls.textures[s] = nullptr;
            Record(OP_TEXTURE, s, static_cast<Texture *>(nullptr));
            PutTextureIdentity(nullptr);
        }
    // No recorded draw that is not sent yet uses it: it goes now (each stage the record binds it
    // to is bound to another texture, or to none just above, before anything is drawn there).
    if (t->m_recorded_in != m_rec.record_part)
        return false;
    m_kept.push_back(t);
    return true;
}

void GLDevice::NoteTextureWritten(Texture *t)
{
    m_rec.changes++;
    // The record names a texture's contents by its version where it is bound: written while bound,
    // it is bound again in the record with its new version. A frame whose draws used it before and
    // after is then not taken for the last one (nor a draw for the last frame's), whose calls were
    // the same but whose texture was not written between them. (A texture written as the replay
    // binds it, its last strips given to OpenGL, adds nothing to the record being sent: the next
    // frame's record starts from its new version.)
    if (m_rec.sending)
        return;
    for (DWORD s = 0; s < MAX_STAGES; s++)
        if (m_calls.textures[s] == t)
        {
            Record(OP_TEXTURE, s, t);
            PutTextureIdentity(t);
        }
}

void GLDevice::FreeKept()
{
    std::vector<Texture *> kept;
    kept.swap(m_kept);
    for (Texture *t : kept)
        delete t;
}

void GLDevice::PutMark(const void *op_bytes, size_t op_size, RECT box, bool with_state, const void *tail,
                       size_t tail_size)
{
    if (!with_state)
    {
        Hash128 h;
        h.Add(op_bytes, op_size);
        h.Add(&m_calls.viewport, sizeof(m_calls.viewport));
        const bool cut = m_calls.rs[D3DRS_SCISSORTESTENABLE] != 0;
        h.Word(cut);
        if (cut)
            h.Add(&m_calls.scissor, sizeof(m_calls.scissor));
        m_rec.marks.push_back({h.a, h.b, box});
        return;
    }
    if (!m_rec.state_hashed)
        HashCallState();
    Hash128 h;
    h.Word(m_rec.state_a);
    h.Word(m_rec.state_b);
    for (Texture *t : m_calls.textures)
    {
        h.Word(t ? t->m_serial : 0);
        h.Word(t ? t->m_version : 0);
        if (t)
            NoteUsed(t);
    }
    h.Add(op_bytes, op_size);
    if (tail_size)
        h.Add(tail, tail_size);
    m_rec.marks.push_back({h.a, h.b, box});
}

void GLDevice::HashCallState()
{
    // Everything a call's pixels depend on besides its own bytes: the state as the calls set it
    // (textures by identity, in the mark itself, not by address). Its hash is the sum of the
    // hashes of its pieces, each of its place and bytes; a state set between two draws changes
    // one piece or a few, and only those are hashed again.
    const uint8_t *state = reinterpret_cast<const uint8_t *>(&m_calls);
    for (size_t p = 0; p < FrameRecord::STATE_PIECES; p++)
    {
        const size_t at = FrameRecord::StatePieceStart(p), size = FrameRecord::StatePieceEnd(p) - at;
        if (m_rec.state_pieces_hashed && std::memcmp(state + at, m_rec.state_hashed_bytes + at, size) == 0)
            continue;
        Hash128 h;
        h.Word(p);
        h.Add(state + at, size);
        m_rec.state_a += h.a - m_rec.piece_a[p];
        m_rec.state_b += h.b - m_rec.piece_b[p];
        m_rec.piece_a[p] = h.a, m_rec.piece_b[p] = h.b;
        std::memcpy(m_rec.state_hashed_bytes + at, state + at, size);
    }
    m_rec.state_pieces_hashed = true;
    m_rec.state_hashed = true;
}

void GLDevice::PutDrawMark(size_t op_at, size_t vertices_at, RECT box)
{
    // The header ends where the padding starts: the draw's op and its five fields.
    const size_t header =
        sizeof(uint32_t) + sizeof(D3DPRIMITIVETYPE) + 2 * sizeof(UINT) + sizeof(DWORD) + sizeof(uint64_t);
    PutMark(m_rec.frame.data() + op_at, header, box, true, m_rec.frame.data() + vertices_at,
            m_rec.frame.size() - vertices_at);
}

bool GLDevice::ReuseLastMark(size_t op_at)
{
    FrameRecord &r = m_rec;
    const size_t end = r.frame.size(), index = r.marks.size();
    if (!r.lined_up)
        return false;
    const uint8_t *now = r.frame.data(), *last = r.last_frame.data();
    // The calls since the last draw compared (the frame's start, states, clears) are the same, at
    // the same places.
    if (end > r.last_frame.size() || index >= r.last_marks.size() ||
        std::memcmp(now + r.compared, last + r.compared, op_at - r.compared) != 0)
    {
        r.lined_up = false;
        return false;
    }
    r.compared = end;
    if (std::memcmp(now + op_at, last + op_at, end - op_at) == 0)
    {
        r.marks.push_back(r.last_marks[index]);
        for (Texture *t : m_calls.textures)
            if (t)
                NoteUsed(t);
        return true;
    }
    // Changed: the calls after it are at the same places as the last frame's only if the last
    // frame's call here is a draw of the same length (its op, and the size after the header).
    const size_t size_at = op_at + sizeof(uint32_t) + sizeof(D3DPRIMITIVETYPE) + 2 * sizeof(UINT) + sizeof(DWORD);
    uint32_t last_op = 0;
    uint64_t last_size = 0, size = 0;
    std::memcpy(&last_op, last + op_at, sizeof(last_op));
    std::memcpy(&last_size, last + size_at, sizeof(last_size));
    std::memcpy(&size, now + size_at, sizeof(size));
    if (last_op != OP_DRAW || last_size != size)
        r.lined_up = false;
    return false;
}

void GLDevice::NoteUsed(Texture *t)
{
    if (t->m_recorded_in == m_rec.record_part)
        return;
    t->m_recorded_in = m_rec.record_part;
    m_rec.used.push_back(t);
}

// --- Frames that start from the last one's calls ---

void GLDevice::NoteKeptPoint()
{
    FrameRecord &r = m_rec;
    KeptPoint &p = r.point;
    // Only a record wholly unsent, made while no texture changed: its calls are then what the
    // same calls make again as long as nothing changes.
    p.valid = !r.frame_sent && !r.sending && r.changes == r.frame_changes;
    if (!p.valid)
        return;
    p.size = r.frame.size();
    p.marks = r.marks.size();
    p.state = TakeRecordingState();
    p.cleared_colour = r.cleared_colour;
    p.cleared_mark = r.cleared_mark;
    p.one_colour_marks = r.one_colour_marks;
    p.one_colour = r.one_colour;
    p.changes = r.frame_changes;
    p.textures = r.used;
}

bool GLDevice::StartFromKeptPoint()
{
    FrameRecord &r = m_rec;
    const KeptPoint &p = r.last_point;
    // The frame has made no call yet and starts from the state the last one started from, and
    // nothing the kept calls draw with changed since they were made.
    if (!p.valid || r.kept || r.frame_sent || r.frame.size() != r.ops_start || !r.marks.empty() ||
        r.changes != p.changes || r.last_frame.size() < p.size || r.last_marks.size() < p.marks ||
        p.size < r.ops_start || std::memcmp(r.frame.data(), r.last_frame.data(), r.ops_start) != 0)
        return false;
    r.kept_from = TakeRecordingState();
    r.frame.assign(r.last_frame.begin(), r.last_frame.begin() + static_cast<std::ptrdiff_t>(p.size));
    r.marks.assign(r.last_marks.begin(), r.last_marks.begin() + static_cast<std::ptrdiff_t>(p.marks));
    PutRecordingState(p.state);
    r.cleared_colour = p.cleared_colour;
    r.cleared_mark = p.cleared_mark;
    r.one_colour_marks = p.one_colour_marks;
    r.one_colour = p.one_colour;
    r.state_hashed = false;
    // The kept calls are the last frame's at the same places: the calls after them line up.
    r.lined_up = true;
    r.compared = p.size;
    for (Texture *t : p.textures)
        NoteUsed(t);
    r.point = p;
    r.kept = true;
    m_counts.kept++;
    return true;
}

bool GLDevice::KeptFrameHolds()
{
    FrameRecord &r = m_rec;
    if (!r.kept)
        return true;
    // The calls made after the kept place are as many drawing calls and as many bytes as the last
    // frame's there (the clock's digits changed, their glyphs placed anew): nothing drew more or
    // less than before, as something would that saw other states than the kept calls left.
    if (r.frame.size() == r.last_frame.size() && r.marks.size() == r.last_marks.size())
        return true;
    DropKeptFrame();
    return false;
}

void GLDevice::DropKeptFrame()
{
    FrameRecord &r = m_rec;
    // Part of it sent already (a texture written after a kept call drew with it): the canvas
    // holds more than the last frame; the frame made again is drawn and shown whole.
    if (r.frame_sent)
        m_must_draw = true;
    PutRecordingState(r.kept_from);
    KeptPoint last = std::move(r.last_point);
    StartFrameRecord();
    r.last_point = std::move(last);
    r.last_point.valid = false;
}

bool GLDevice::SetKeptFrameAside()
{
    FrameRecord &r = m_rec;
    if (!m_switches.check_partial || !r.kept || r.frame_sent)
        return false;
    r.set_aside = r.frame;
    r.set_aside_marks = r.marks;
    DropKeptFrame();
    return true;
}

bool GLDevice::MatchesSetAside()
{
    FrameRecord &r = m_rec;
    if (r.set_aside.empty())
        return true;
    bool same = r.set_aside == r.frame && r.set_aside_marks.size() == r.marks.size();
    for (size_t i = 0; same && i < r.marks.size(); i++)
        same = SameCall(r.set_aside_marks[i], r.marks[i]) &&
               std::memcmp(&r.set_aside_marks[i].box, &r.marks[i].box, sizeof(RECT)) == 0;
    r.set_aside.clear();
    r.set_aside_marks.clear();
    m_counts.kept_checked++;
    if (!same)
    {
        m_counts.kept_differing++;
        std::fprintf(stderr, "A frame started from the last frame's kept calls differs from the whole frame (its record).\n");
    }
    return same;
}

RECT GLDevice::ClipToTarget(RECT box, bool viewport_and_scissor) const
{
    if (viewport_and_scissor)
    {
        const D3DVIEWPORT9 &v = m_calls.viewport;
        box = BoxCut(box, {static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                           static_cast<LONG>(v.Y + v.Height)});
        if (m_calls.rs[D3DRS_SCISSORTESTENABLE])
            box = BoxCut(box, m_calls.scissor);
    }
    box = BoxCut(box, {0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)});
    if (BoxEmpty(box))
        return {0, 0, 0, 0};
    return box;
}

bool GLDevice::FullTarget(DWORD count, const D3DRECT *rects) const
{
    const RECT all{0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};
    auto covers = [&](const RECT &r)
    { return r.left <= 0 && r.top <= 0 && r.right >= all.right && r.bottom >= all.bottom; };
    const D3DVIEWPORT9 &v = m_calls.viewport;
    if (!covers({static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                 static_cast<LONG>(v.Y + v.Height)}))
        return false;
    if (m_calls.rs[D3DRS_SCISSORTESTENABLE] && !covers(m_calls.scissor))
        return false;
    if (count == 0)
        return true;
    for (DWORD i = 0; i < count; i++)
        if (covers({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}))
            return true;
    return false;
}

RECT GLDevice::DrawBox(DWORD fvf, const uint8_t *vertices, int count, UINT stride) const
{
    const VertexLayout layout = DecodeFVF(fvf);
    const D3DVIEWPORT9 &v = m_calls.viewport;
    const RECT whole{static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                     static_cast<LONG>(v.Y + v.Height)};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    D3DXMATRIX m;
    if (!layout.rhw)
    {
        D3DXMATRIX wv;
        D3DXMatrixMultiply(&wv, static_cast<const D3DXMATRIX *>(&m_calls.world),
                           static_cast<const D3DXMATRIX *>(&m_calls.view));
        D3DXMatrixMultiply(&m, &wv, static_cast<const D3DXMATRIX *>(&m_calls.proj));
    }
    for (int i = 0; i < count; i++)
    {
        float p[3];
        std::memcpy(p, vertices + static_cast<size_t>(i) * stride + layout.pos_offset, sizeof(p));
        float sx, sy;
        if (layout.rhw)
            sx = p[0], sy = p[1];
        else
        {
            const float cx = p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41;
            const float cy = p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42;
            const float cw = p[0] * m._14 + p[1] * m._24 + p[2] * m._34 + m._44;
            // A vertex at or behind the eye: its triangles, cut at the near plane, can reach any
            // part of the viewport.
            if (!(cw > 1e-6f))
                return ClipToTarget(whole, true);
            sx = v.X + (cx / cw + 1.0f) * 0.5f * v.Width;
            sy = v.Y + (1.0f - cy / cw) * 0.5f * v.Height;
        }
        if (!std::isfinite(sx) || !std::isfinite(sy))
            return ClipToTarget(whole, true);
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
    }
    if (count <= 0)
        return {0, 0, 0, 0};
    // Two pixels of margin: pixel centres, the half-pixel shift, lines and points.
    const float limit = 1e7f;
    // Both sides of each edge: a draw wholly far outside the window has its box there too.
    x0 = std::clamp(x0, -limit, limit), y0 = std::clamp(y0, -limit, limit);
    x1 = std::clamp(x1, -limit, limit), y1 = std::clamp(y1, -limit, limit);
    RECT box{static_cast<LONG>(std::floor(x0)) - 2, static_cast<LONG>(std::floor(y0)) - 2,
             static_cast<LONG>(std::ceil(x1)) + 3, static_cast<LONG>(std::ceil(y1)) + 3};
    return ClipToTarget(box, true);
}

} // namespace d3d9gl

using namespace d3d9gl;

void D3D9NoteKeptPoint(IDirect3DDevice9 *device)
{
    if (GLDevice *d = dynamic_cast<GLDevice *>(device))
        d->NoteKeptPoint();
}

bool D3D9StartFromKeptPoint(IDirect3DDevice9 *device)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    return d && d->StartFromKeptPoint();
}

bool D3D9KeptFrameHolds(IDirect3DDevice9 *device)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    return !d || d->KeptFrameHolds();
}

bool D3D9SetKeptFrameAside(IDirect3DDevice9 *device)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    return d && d->SetKeptFrameAside();
}

bool D3D9MatchesSetAsideFrame(IDirect3DDevice9 *device)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    return !d || d->MatchesSetAside();
}

bool D3D9GetKeptFrameCount(IDirect3DDevice9 *device, unsigned *kept)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !kept)
        return false;
    *kept = d->KeptFrames();
    return true;
}
