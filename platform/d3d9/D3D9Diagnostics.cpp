// The device's diagnostics: the partial-redraw check and the counts the tests read.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

void GLDevice::CheckPartialFrame(const SentState &start, const std::vector<RECT> &damage)
{
    RestoreSentState(start);
    BindCanvas(m_check_canvas);
    m_sent = m_ops_start;
    m_mark_at = 0;
    SendRecordedCalls();
    const size_t size = static_cast<size_t>(m_bb_width) * m_bb_height * 4;
    std::vector<uint8_t> drawn(size), whole(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadCanvas(m_check_canvas, whole.data());
    ReadCanvas(m_canvas, drawn.data());
    m_frames_checked++;
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < size; i += 4)
        if (std::memcmp(&drawn[i], &whole[i], 3) != 0 && differing++ == 0)
            first = i / 4;
    if (differing == 0)
        return;
    m_frames_differing++;
    const unsigned fx = static_cast<unsigned>(first % m_bb_width);
    const unsigned fy = m_bb_height - 1 - static_cast<unsigned>(first / m_bb_width);
    std::fprintf(stderr,
                 "A frame drawn in part differs from the whole frame at %zu pixels, the first at (%u, %u);"
                 " damaged:",
                 differing, fx, fy);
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

bool D3D9GetFrameBufferCounts(IDirect3DDevice9 *device, unsigned *colour, unsigned *depth)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !colour || !depth)
        return false;
    d->CountFrameBuffers(colour, depth);
    return true;
}
