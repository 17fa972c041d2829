/*
 * Turns per-day totals from Stats into percentages, average times and history points, and keeps no
 * state between calls. Both branches of the graph builder read days through one helper, which
 * reports a day without games separately from its value. Up to 30 days back the graph has a point
 * per day; longer ranges are averaged into at most 30 points. Points run from the oldest day to
 * today, and gaps repeat the last known value.
 */
#include "screens/players/StatsFigures.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMath.h"
#include "screens/players/Stats.h"

void StatsPiePercentages(int won, int played, int *won_percent, int *lost_percent)
{
    int w = 0, l = 0;
    // With 1 won of 8, 12.5 and 87.5 become 12 and 87, which add up to 99.
    if (played > 0)
    {
        w = EngMathRoundFloat((float)won * 100.0f / (float)played);
        l = EngMathRoundFloat((float)(played - won) * 100.0f / (float)played);
    }
    if (won_percent)
        *won_percent = w;
    if (lost_percent)
        *lost_percent = l;
}

int StatsPieRangeDays(int pie_range)
{
    static const int days[5] = {-1, 0, 7, 30, 365};
    return pie_range >= 0 && pie_range <= 4 ? days[pie_range] : 365;
}

float StatsDayPercentWon(int played, int won)
{
    return played > 0 ? (float)won * 100.0f / (float)played : 0.0f;
}

unsigned StatsDayAverageTime(int played, unsigned time)
{
    return played > 0 ? time / (unsigned)played : 0u;
}

namespace
{
struct DayValue
{
    // Tells a day without games from a day whose games were all lost; both have the value 0
    // percent.
    bool has_games;
    float value;
};

DayValue ValueOfDay(Stats *stats, int game, int day, bool times)
{
    int played = 0, won = 0, time = 0;
    stats->GetDayStats(game, day, &played, &won, &time);
    DayValue v;
    v.has_games = played > 0;
    v.value = times ? (float)StatsDayAverageTime(played, (unsigned)time) : StatsDayPercentWon(played, won);
    return v;
}
} // namespace

StatsGraph StatsBuildGraph(Stats *stats, int game, int oldest, int graph_range, bool times)
{
    StatsGraph g;
    if (!stats || oldest < 1)
    {
        g.range_enabled = false;
        return g;
    }
    const int ranges[4] = {oldest, 7, 30, 365};
    const int r = graph_range >= 0 && graph_range <= 3 ? ranges[graph_range] : oldest;
    g.range = r;
    // A range longer than the history leaves the graph hidden but the range choice enabled, so a
    // shorter one can still be picked.
    if (r > oldest || r < 1)
        return g;
    g.shown = true;
    // The oldest day seeds the line even when it lies before the range, so leading days without
    // games have a value to show.
    DayValue first = ValueOfDay(stats, game, oldest, times);
    float running = first.value;
    if (!first.has_games)
    {
        DebugError(ENG_FUNC, "File Error");
        g.first_day_empty = true;
    }
    float maximum = times ? 0.0f : 100.0f;
    if (r <= 30)
    {
        if (times)
        {
            for (int d = r; d >= 0; d--)
            {
                DayValue v = ValueOfDay(stats, game, d, times);
                if ((unsigned)v.value > (unsigned)maximum)
                    maximum = v.value;
            }
            // The seed may come from outside the range: an average of 9000 there starts at 6000 if
            // that is the range's highest.
            if (running > maximum)
                running = maximum;
        }
        for (int i = 0; i <= r; i++)
        {
            DayValue v = ValueOfDay(stats, game, r - i, times);
            if (v.has_games)
                running = v.value;
            g.points.push_back(running);
        }
    }
    else
    {
        // For 365 days the step is about 12.17, so the first block covers offsets 0 to 12 and the
        // next 13 to 24.
        const float step = (float)r / 30.0f;
        float p = 0.0f;
        int last_end = -1;
        while (p <= (float)r)
        {
            p += step;
            int end = EngMathRoundFloat(p);
            if (end > r)
                end = r;
            const int start = last_end + 1;
            if (start <= r)
            {
                double sum = 0.0;
                unsigned sum_times = 0;
                int counted = 0;
                for (int k = start; k <= end; k++)
                {
                    DayValue v = ValueOfDay(stats, game, r - k, times);
                    if (!v.has_games)
                        continue;
                    sum += v.value;
                    sum_times += (unsigned)v.value;
                    counted++;
                }
                // Days with games weigh the same however many were played: 1 of 1 won and 0 of 9
                // won give 50, not 10.
                if (counted)
                    running = times ? (float)(sum_times / (unsigned)counted) : (float)(sum / counted);
                if (g.points.size() < 30)
                {
                    g.points.push_back(running);
                    if (running > maximum)
                        maximum = running;
                }
            }
            last_end = end;
        }
    }
    // Keeps the scale above zero when no time was recorded.
    if (maximum == 0.0f)
        maximum = times ? 3600.0f : 100.0f;
    g.maximum = maximum;
    return g;
}
