#pragma once
// The frame plan: whether a frame is drawn whole, in the boxes where it changed, or over the still
// picture, and why it is drawn whole. Plain data, no OpenGL; see platform/d3d9/README.md.

#include "platform/d3d9/D3D9Record.h"

#include <cstddef>
#include <vector>

namespace d3d9gl
{

// The still picture is made from a frame's first calls only when there are at least this many:
// fewer are cheap to draw again, and a still picture holds a whole window's picture more.
constexpr size_t STILL_MIN_CALLS = 8;
// ... and only after this many frames in a row drawn in part began with the same calls as the
// frame before them: a button hovered, pressed and let go is drawn without one (a dragged card or
// a dealt one moves on for many more frames).
constexpr size_t STILL_AFTER_FRAMES = 3;

// Why a frame is drawn whole.
enum class WholeWhy
{
    SentBeforePresent, // part of it went to OpenGL before presenting (a read, a texture change)
    WindowOrDevice,    // the window or device changed, the picture was lost, or every frame is drawn
    NoWholeClear,      // it does not clear the whole picture, so depends on what was there
    AfterNotAlone,     // the frame before it did not clear the whole picture
    ChangedMuch,       // the change is too large to draw in part
    Multisampled,      // a multisample canvas is always drawn whole
    COUNT
};

enum class FrameDraw
{
    Whole,
    InPart,   // in the damaged boxes
    OverStill // over the whole picture, starting from the still picture
};

// What the plan needs to know of the device and the two frames.
struct FrameFacts
{
    bool frame_sent = false;        // part of the frame went to OpenGL before presenting
    bool must_draw_whole = false;   // lost, never drawn, or every frame asked drawn
    bool has_canvas = false;        // the device draws into a canvas
    bool canvas_holds_last = false; // the canvas holds the last frame's picture
    bool stands_alone = false;      // the frame clears the whole picture
    bool multisampled = false;
    size_t cleared_mark = 0; // the mark of the frame's first whole clear
    const std::vector<Mark> *last = nullptr, *now = nullptr;
    const std::vector<Mark> *still = nullptr; // the calls the still picture holds (empty: none)
    unsigned width = 0, height = 0;
};

struct FramePlan
{
    FrameDraw draw = FrameDraw::Whole;
    WholeWhy why = WholeWhy::ChangedMuch; // when drawn whole
    std::vector<RECT> damage;             // drawn in part: the boxes
    size_t common = 0;                    // the calls the frame begins with alike with the last
    bool InPart() const { return draw != FrameDraw::Whole; }
};

// A frame that shares the last frame's picture is drawn in the boxes where its calls differ. A
// frame changed too much for that may still begin with the calls of the still picture, or with
// enough calls of the frame before it to make one (a new deal over the same board and table): it
// starts from a copy of that picture over the whole window, and only the calls after them are
// drawn. A multisample canvas is drawn whole: Mesa's software rasteriser lets a triangle cut by
// the scissor reach half the samples of the row below the scissor's box, where the depth buffer
// was not cleared, so a frame drawn in part there is not the frame drawn whole.
FramePlan PlanFrame(const FrameFacts &facts);

} // namespace d3d9gl
