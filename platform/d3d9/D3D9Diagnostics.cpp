// The device's diagnostics: the partial-redraw check and the counts the tests read.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

// Turns the environment into device switches, compares a partly drawn frame with the same frame
// replayed in full, and hands the resulting counts to the error output and to outside callers. The
// check puts the sent state back, replays the recorded calls into a second canvas and compares the
// pixels, adding to the counts that the summary later prints. The free functions at the end reach
// the device through its Direct3D interface and give false, writing nothing, when it is not a
// GLDevice.
DeviceSwitches ReadDeviceSwitches()
{
    DeviceSwitches s;
    // An empty value counts as unset. If the file can't be opened, frame_times stays null, as when
    // the variable is missing.
    if (const char *path = std::getenv("CORVELLA_FRAME_TIMES"); path && path[0])
        s.frame_times = std::fopen(path, "a");
    // Just the first character is looked at: "1" and "10" both switch this on, "true" does not.
    if (const char *every = std::getenv("CORVELLA_DRAW_EVERY_FRAME"); every && every[0] == '1')
        s.draw_every_frame = true;
    if (const char *check = std::getenv("CORVELLA_CHECK_PARTIAL_REDRAW"); check && check[0] == '1')
        s.check_partial = true;
    return s;
}

void PrintFrameSummary(const FrameCounts &c)
{
    auto why = [&](WholeWhy w) { return c.whole_why[static_cast<int>(w)]; };
    std::fprintf(
        stderr,
        "Frames: %u drawn, %u of them in part, %u skipped; %u drawn in part checked against the whole"
        " frame, %u differing. Drawn whole: %u sent before presenting, %u after a window or"
        " device change, %u without a whole clear, %u after such a frame, %u changed much, %u "
        "multisampled. Drawn in part from the still picture: %u. Started from the last frame's kept calls: %u,"
        " %u checked against the frame made whole, %u differing.\n",
        c.drawn, c.partial, c.skipped, c.checked, c.differing, why(WholeWhy::SentBeforePresent),
        why(WholeWhy::WindowOrDevice), why(WholeWhy::NoWholeClear), why(WholeWhy::AfterNotAlone),
        why(WholeWhy::ChangedMuch), why(WholeWhy::Multisampled), c.from_still, c.kept, c.kept_checked,
        c.kept_differing);
}

// Expects the frame's calls still in the record and start to be the state they were first sent
// from; the replay changes the record's sending position.
void GLDevice::CheckPartialFrame(const SentState &start, const std::vector<RECT> &damage)
{
    RestoreSentState(start);
    BindCanvas(m_check_canvas);
    // Rewinds to the frame's first recorded call, so the send below goes through the frame again.
    m_rec.sent = m_rec.ops_start;
    m_rec.mark_at = 0;
    SendRecordedCalls();
    // Widened before multiplying, so the product isn't worked out in 32 bits where size_t is
    // larger.
    const size_t size = static_cast<size_t>(m_bb_width) * m_bb_height * 4;
    std::vector<uint8_t> drawn(size), whole(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadCanvas(m_check_canvas, whole.data());
    ReadCanvas(m_canvas, drawn.data());
    m_counts.checked++;
    size_t differing = 0, first = 0;
    // Compares three bytes of each four, leaving the last out. The count goes up for each
    // differing pixel, but first is set at the first one alone.
    for (size_t i = 0; i < size; i += 4)
        if (std::memcmp(&drawn[i], &whole[i], 3) != 0 && differing++ == 0)
            first = i / 4;
    if (differing == 0)
        return;
    // Counts frames, not pixels.
    m_counts.differing++;
    const unsigned fx = static_cast<unsigned>(first % m_bb_width);
    // OpenGL's rows run from the bottom up: at 800x600, pixel 1605 is x 5 in row 2, reported as y
    // 597.
    const unsigned fy = m_bb_height - 1 - static_cast<unsigned>(first / m_bb_width);
    std::fprintf(stderr,
                 "A frame drawn in part differs from the whole frame at %zu pixels, the first at (%u, %u);"
                 " damaged:",
                 differing, fx, fy);
    // Width x height + left + top: a box from (10, 20) to (110, 70) prints as 100x50+10+20.
    for (const RECT &r : damage)
        std::fprintf(stderr, " %ldx%ld+%ld+%ld", static_cast<long>(r.right - r.left),
                     static_cast<long>(r.bottom - r.top), static_cast<long>(r.left),
                     static_cast<long>(r.top));
    std::fprintf(stderr, "\n");
}

} // namespace d3d9gl

using namespace d3d9gl;

bool D3D9GetFrameCounts(IDirect3DDevice9 *device, unsigned *drawn, unsigned *skipped)
{
    // The cast gives null for a null device as well as for another implementation, so one test
    // covers both.
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !drawn || !skipped)
        return false;
    d->CountFrames(drawn, skipped);
    return true;
}

bool D3D9GetPartialFrameCount(IDirect3DDevice9 *device, unsigned *partial)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !partial)
        return false;
    *partial = d->PartialFrames();
    return true;
}

bool D3D9GetHandOverCount(IDirect3DDevice9 *device, unsigned *hand_overs)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !hand_overs)
        return false;
    *hand_overs = d->HandOvers();
    return true;
}

bool D3D9GetStillFrameCount(IDirect3DDevice9 *device, unsigned *from_still)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !from_still)
        return false;
    *from_still = d->StillFrames();
    return true;
}

bool D3D9GetStillRedrawCount(IDirect3DDevice9 *device, unsigned *redrawn)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !redrawn)
        return false;
    *redrawn = d->StillRedrawnFrames();
    return true;
}

bool D3D9GetFrameBufferCounts(IDirect3DDevice9 *device, unsigned *colour, unsigned *depth)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !colour || !depth)
        return false;
    d->CountFrameBuffers(colour, depth);
    return true;
}
