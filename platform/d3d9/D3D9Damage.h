#pragma once
// The damage finder: where a frame's drawing calls differ from the last frame's, as a few boxes
// of the picture. Plain data, no OpenGL; how the device uses it is told in
// platform/d3d9/README.md.

#include "platform/d3d9/D3D9Record.h"

#include <cstddef>
#include <vector>

namespace d3d9gl
{

bool BoxEmpty(const RECT &r);
RECT BoxCut(const RECT &a, const RECT &b);
RECT BoxJoin(const RECT &a, const RECT &b);
long long BoxArea(const RECT &r);
bool BoxesMeet(const RECT &a, const RECT &b);

// The most calls left out or put in between the two frames that the finder looks for: past it
// the frame changed too much to be worth drawing in part, and the search, which grows as the
// square of the changes, stops.
constexpr int DAMAGE_MAX_CHANGES = 256;
// Two boxes whose joined box is at most this much larger (in pixels, a 64 x 64 square) than the
// two together are drawn as one: each box sends the calls that meet it once more, which costs
// more than a few pixels drawn twice.
constexpr long long DAMAGE_JOIN_SLACK = 4096;
// The most boxes a frame is drawn in: past it the pairs that grow least are joined, for the same
// reason.
constexpr size_t DAMAGE_MAX_BOXES = 6;
// A frame whose boxes cover more than this share of the picture is drawn whole: drawing it in
// part would cost no less.
constexpr long long DAMAGE_WHOLE_SHARE_NUM = 3, DAMAGE_WHOLE_SHARE_DEN = 5;

// The damaged boxes of the frame of marks `now` against the frame of marks `last`, on a picture
// of width x height; false when the frame is to be drawn whole (too many changes, or too much of
// the picture). common: how many calls the two frames begin with alike. still_calls: the calls a
// still picture holds (0: none), drawn again in the boxes as this frame's first calls: a call
// alike in both frames that the changes before it move across that count is damaged too.
bool FindDamage(const std::vector<Mark> &last, const std::vector<Mark> &now, size_t still_calls,
                unsigned width, unsigned height, std::vector<RECT> *damage, size_t *common);

// How many calls the two frames begin with alike.
size_t CallsAlikeAtStart(const std::vector<Mark> &a, const std::vector<Mark> &b);
// Whether the marks begin with all of `start` (false when start is empty).
bool MarksBeginWith(const std::vector<Mark> &marks, const std::vector<Mark> &start);

} // namespace d3d9gl
