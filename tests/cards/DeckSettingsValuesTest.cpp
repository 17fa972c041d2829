// Values read from a deck's settings are outside input: a number that is not finite, or lies
// outside what its key allows, leaves the key at its default and is reported.

#include "cards/DeckSettings.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

TEST(DeckSettingsValues, NumbersThatAreNotFiniteOrOutOfRangeTakeTheDefault)
{
    struct Case
    {
        const char *line;
        std::function<float(const _CardsMcgSettings &, const _CardsDgSettings &)> get;
        float want;
        bool reported;
    };
    const auto rank_y = [](auto &m, auto &) { return m.rank_y; };
    const Case cases[] = {
        // The one-line file that made the generator write far outside its picture.
        {"MCG_RANK_Y:nan", rank_y, 0.05f, true},
        {"MCG_RANK_Y: -nan", rank_y, 0.05f, true},
        {"MCG_RANK_Y: inf", rank_y, 0.05f, true},
        {"MCG_RANK_Y: -infinity", rank_y, 0.05f, true},
        {"MCG_RANK_Y: 1e30", rank_y, 0.05f, true},
        {"MCG_RANK_Y: 1.5", rank_y, 0.05f, true},
        {"MCG_RANK_Y: 0.25", rank_y, 0.25f, false},
        {"MCG_RANK_Y: -0.25", rank_y, -0.25f, false},
        {"MCG_COURT_CARDS_WIDTH: -0.1", [](auto &m, auto &) { return m.court_cards_width; }, 0.5f, true},
        {"MCG_MAIN_PIP_H: 4", [](auto &m, auto &) { return m.main_pip_h; }, 4.0f, false},
        {"MCG_FADE_LEVEL: 2", [](auto &m, auto &) { return m.fade_level; }, 0.0f, true},
        // A colour is refused whole when any component is.
        {"MCG_HEARTS_COL: 0.5 nan 0.5", [](auto &m, auto &) { return m.hearts_col[0]; }, 1.0f, true},
        {"MCG_HEARTS_COL: 0.5 0.5 7", [](auto &m, auto &) { return m.hearts_col[2]; }, 0.2f, true},
        {"MCG_HEARTS_COL: 0.5 0.6 0.7", [](auto &m, auto &) { return m.hearts_col[1]; }, 0.6f, false},
        {"MCG_RANKS_ON: -1", [](auto &m, auto &) { return (float)m.ranks_on; }, 1, true},
        {"MCG_SIDE_PIPS_ON: 2147483647", [](auto &m, auto &) { return (float)m.side_pips_on; }, 2, true},
        {"MCG_SIDE_PIPS_ON: 3", [](auto &m, auto &) { return (float)m.side_pips_on; }, 3, false},
        {"MCG_NUM_ACES_PICS: 5", [](auto &m, auto &) { return (float)m.num_aces_pics; }, 0, true},
        {"DG_ACES_TYPE: -7", [](auto &, auto &d) { return (float)d.aces_type; }, 0, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.line);
        _CardsMcgSettings mcg;
        _CardsDgSettings dg;
        DeckSettingsSetDefaults(&mcg, &dg);
        // A value read before: a refused one does not keep it either.
        mcg.rank_y = 0.3f;
        mcg.hearts_col[0] = 0.9f;
        DebugClearLogs(0);
        DeckSettingsApplyLine(c.line, &mcg, &dg, nullptr);
        EXPECT_FLOAT_EQ(c.get(mcg, dg), c.want);
        EXPECT_EQ(LogHas("Bad value in deck settings line"), c.reported);
    }
    DebugClearLogs(0);
}
