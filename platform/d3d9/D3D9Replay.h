#pragma once
// The replay's own state: the damaged boxes a frame is sent in, and the pacing of its draws (see
// platform/d3d9/README.md).

#include "platform/d3d9/D3D9.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace d3d9gl
{

// The damaged boxes while a frame is sent in part (empty: in full) and the one in force.
struct SendingInPart
{
    std::vector<RECT> damage;
    bool in_part = false;
    bool damage_on = false;
    RECT damage_box{};
    // Drawn in part: the boxes' depth is still to be cleared to the far plane, before the first
    // call that uses depth.
    bool depth_pending = false;
    // Drawn in part, most calls meet no box: the render states, viewport and scissor the walk
    // sets are only noted (in the applied state) and given to OpenGL before the next call that is
    // sent, where they differ from what OpenGL was given last (held here), and once more at the
    // end of the walk.
    bool states_noted = false;
    DWORD gl_rs[256]{};
    D3DVIEWPORT9 gl_viewport{};
};

// Software OpenGL keeps a copy of its whole pixel-drawing state (tens of KiB: a slot for every
// texture it could sample) for each draw whose textures or states differ from the draw before,
// until the part of the frame that holds it is drawn; a frame of many such draws (a list of lit
// buttons over two textures) would hold megabytes of them. The frame's drawing is handed over
// every HELD_DRAWS_MAX of them, and each hand-over first waits for the one before it to be drawn:
// handed over faster than OpenGL draws them, the parts would wait in a queue holding all the same
// (and each part queued keeps its store when drawn, until used again).
struct DrawPacing
{
    static constexpr unsigned HELD_DRAWS_MAX = 24;
    unsigned held_draws = 0;           // changed draws sent since the last hand-over
    bool state_changed = true;         // a texture or state set differently since the last draw sent
    bool held_blend_as_opaque = false; // the last draw sent was blended as opaque
    // OpenGL's fences, where it has them (else a hand-over does not wait).
    struct
    {
        PFNGLFENCESYNCPROC FenceSync = nullptr;
        PFNGLCLIENTWAITSYNCPROC ClientWaitSync = nullptr;
        PFNGLDELETESYNCPROC DeleteSync = nullptr;
    } sync;
    GLsync handed = nullptr; // the fence after the last hand-over while the frame is sent
};

} // namespace d3d9gl
