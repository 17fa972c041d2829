#pragma once
// The still picture: what the first calls of a frame draw (colour and depth), kept in a canvas of
// its own while those calls stay the same, as under a dragged card (see platform/d3d9/README.md).

#include "platform/d3d9/D3D9Canvas.h"
#include "platform/d3d9/D3D9FramePlan.h"
#include "platform/d3d9/D3D9Record.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace d3d9gl
{

class GLDevice;

// A frame drawn in part whose first calls are the still picture's starts each damaged box from it
// and sends only the calls after them. It is made when STILL_AFTER_FRAMES frames drawn in part in
// a row began with the same calls as the frame before them, that many and at least
// STILL_MIN_CALLS. Its canvas has a depth of its own only when one of those calls tests depth or
// clears it nearer than the far plane: until then the depth is the far plane everywhere, and a box
// starting from a picture without depth clears its depth to that. Without one it is drawn with the
// frame's depth lent to it. (Nothing tests the stencil, so a box's stencil is never read.)
class StillPicture
{
public:
    // The calls it holds (0: none).
    size_t Calls() const { return m_marks.size(); }
    const std::vector<Mark> &Marks() const { return m_marks; }
    // Whether the frame of these marks begins with the calls it holds.
    bool Holds(const std::vector<Mark> &marks) const { return MarksBeginWith(marks, m_marks); }
    // Whether it holds the last frame's first calls (and the new frame has as many).
    bool HeldLast(const std::vector<Mark> &last, const std::vector<Mark> &now) const;
    // Before a frame drawn by the plan is sent (its boxes handed to the replay): makes, draws again
    // or keeps the still picture and sets how many of the frame's first calls the boxes start from
    // it with (From()).
    void StartFrame(GLDevice &device, const FramePlan &plan, size_t cleared_mark);
    // The calls before this are in the still picture while the frame is sent in part (0: none).
    size_t From() const { return m_from; }
    void EndFrame() { m_from = 0; }
    // Lets the picture go (its canvas stays made for the next).
    void Drop();

    // While the replay sends a call: whether the call of this index is left out (held by the still
    // picture the boxes start from, or after the calls being drawn into it).
    bool LeavesOut(size_t index, bool in_part) const
    {
        return (in_part && index < m_from) || index >= m_until;
    }
    // While the still picture is drawn, a call about to be sent into it; depth: the call tests
    // depth or writes a depth other than the far plane's. Its depth is added as the first call that
    // needs one comes (drawn again in boxes, it cannot be: the depth outside them would be the far
    // plane's). False: the call is not sent.
    bool TakesCall(GLDevice &device, bool depth);

    Canvas m_canvas;

private:
    void Make(GLDevice &device, size_t calls);
    // Draws the frame's first calls into the still canvas, whole or in the damaged boxes, and
    // makes them its calls; false where its depth could not be had.
    bool Draw(GLDevice &device, size_t calls, bool in_boxes);
    // A frame drawn in part whose changes reach into the calls the still picture holds (the
    // clock's tens of seconds, where its seconds are what changes at each tick): the still picture
    // held the last frame's, so it differs from this frame's only in the damaged boxes, and it is
    // drawn again in them alone, instead of being let go and made again whole some frames later.
    // False (and the still let go) where it cannot be: a call it holds would need a depth it has
    // not got.
    bool Refresh(GLDevice &device);
    // Whether most of the calls it holds are in the frame of these marks no more (a new deal):
    // drawn again in the boxes, it would be a new picture that the frames after change again as
    // the new calls settle; it is let go, and made again once they rest.
    bool MostlyReplaced(const std::vector<Mark> &now);

    std::vector<Mark> m_marks; // the calls it holds; empty: none
    size_t m_wanted = 0;       // the calls the last frame drawn in part shared with the one before
    size_t m_run = 0;          // the frames drawn in part in a row that shared those calls
    size_t m_from = 0;         // while sending in part: the calls before it are in the still picture
    size_t m_until = SIZE_MAX; // while making the still picture: the calls it holds
    bool m_failed = false;     // while making the still picture: its depth could not be added
    bool m_refreshing = false; // it is drawn again in the damaged boxes
    std::vector<std::pair<uint64_t, uint64_t>> m_sorted_now; // MostlyReplaced's sorted hashes
};

} // namespace d3d9gl
