#pragma once
// The device's counts and its switches from the environment (see platform/d3d9/README.md).

#include "platform/d3d9/D3D9FramePlan.h"

#include <cstdio>

namespace d3d9gl
{

struct FrameCounts
{
    unsigned drawn = 0, skipped = 0;
    unsigned partial = 0, checked = 0, differing = 0, from_still = 0;
    unsigned still_redrawn = 0; // frames whose still picture was drawn again in their boxes
    // Frames drawn whole, by why.
    unsigned whole_why[static_cast<int>(WholeWhy::COUNT)]{};
    unsigned hand_overs = 0; // hand-overs within frames, over the device's life
    // Frames started from the last frame's kept place; of those made both ways for the check,
    // the ones whose record differed from the frame made whole.
    unsigned kept = 0, kept_checked = 0, kept_differing = 0;
};

struct DeviceSwitches
{
    // For the benchmarks: with CORVELLA_FRAME_TIMES naming a file, each presented frame appends a
    // line with the wall-clock time in milliseconds and whether it was drawn (1) or skipped (0).
    FILE *frame_times = nullptr;
    // For comparing in the benchmarks: CORVELLA_DRAW_EVERY_FRAME=1 draws and presents every frame.
    bool draw_every_frame = false;
    // CORVELLA_CHECK_PARTIAL_REDRAW=1: each frame drawn in part is drawn once more in full into a
    // second canvas and the two are compared; a difference is reported on the error output.
    bool check_partial = false;
};

// The switches as the environment sets them (the frame-times file opened to append).
DeviceSwitches ReadDeviceSwitches();
// The check's summary of a device's frames, on the error output as the device goes.
void PrintFrameSummary(const FrameCounts &counts);

} // namespace d3d9gl
