#pragma once
// The shipped recordings: the tutorial videos and the sample games. Each is a won game of its
// game, found by the solver among the deals from firstSeed on, in order.

#include <cstddef>

struct DgRecordingSpec
{
    const char *code;
    int dirType;        // 0 tutorials, 1 samples
    unsigned firstSeed; // the first deal searched
    int seedsToTry;     // deals searched in order, from firstSeed
    long maxPositions;  // positions the search may enter for one deal
    bool mustWin;       // false: without a won deal the line that came furthest is kept
};

// Spider with two suits is not yet won by the search within its bounds: its video shows the
// line that came furthest on its first deal.
inline constexpr DgRecordingSpec dg_recordings[] = {
    {"CLOC", 0, 24, 40, 3000, true}, {"SP2S", 0, 11, 1, 3000, false}, {"SP1S", 0, 1, 20, 3000, true},
    {"SPT1", 0, 3, 20, 3000, true},  {"KLON", 1, 22, 20, 3000, true}, {"FRCE", 1, 18, 20, 3000, true},
    {"YUKO", 1, 11, 20, 3000, true},
};
inline constexpr size_t dg_recording_count = sizeof(dg_recordings) / sizeof(dg_recordings[0]);
