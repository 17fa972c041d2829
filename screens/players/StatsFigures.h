#pragma once
// The figures the statistics screen shows, computed from the per-day totals of Stats: the
// pie's percentages, each day's share of games won and average time, and the points of the
// history graph. Plain computations; the screen draws them.

#include <vector>

class Stats;

// won x 100 / played and (played - won) x 100 / played, each rounded on its own (halves
// toward zero), so the two need not add up to 100. Both 0 when nothing was played.
void StatsPiePercentages(int won, int played, int *won_percent, int *lost_percent);
// The days summed for the pie-range option 0..4: all (-1), today (0), 7, 30, 365.
int StatsPieRangeDays(int pie_range);
// The share of games won (0 when nothing was played), and the average time in hundredths of
// a second (integer division, 0 when nothing was played).
float StatsDayPercentWon(int played, int won);
unsigned StatsDayAverageTime(int played, unsigned time);

// The history graph over the days 0 (today) to oldest (the day index of the per-day totals).
struct StatsGraph
{
    bool shown = false;        // false: the graph is empty ("NOT ENOUGH DATA")
    bool range_enabled = true; // the range choice can be used
    int range = 0;             // days before today that the graph reaches back
    std::vector<float> points;
    float maximum = 0.0f;      // top of the vertical scale (percent, or hundredths of a second)
    bool first_day_empty = false; // the oldest day had no games (a damaged history)
};

// graph_range 0 all days, 1 the last 7, 2 the last 30, 3 the last 365 days; times chooses
// average times over the percentage won.
StatsGraph StatsBuildGraph(Stats *stats, int game, int oldest, int graph_range, bool times);
