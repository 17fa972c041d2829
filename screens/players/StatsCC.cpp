// The statistics view: its layout and its behaviour.

#include "screens/players/StatsCC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMath.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinGraph.h"
#include "mwin/MWinWindow.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"
#include "screens/players/Stats.h"
#include "screens/players/StatsFigures.h"
#include "screens/players/UserClass.h"

namespace
{
// Serves as the graph's colour and, in UpdatePie, as the single colour of a pie without games.
const float kGrey[3] = {0.3592f, 0.378f, 0.4f};
// Each component is half of kGrey's.
const float kDarkGrey[3] = {0.1796f, 0.189f, 0.2f};
const float kWon[3] = {0.3984f, 0.8f, 0.3984f};
const float kLost[3] = {0.8f, 0.3984f, 0.3984f};
} // namespace

// --- Layout ---

const StatsCollectionController::ControlDef *StatsCollectionController::GetControlDefs(int *count)
{
    using S = StatsCollectionController;
    const _MWinButtonType P = MWIN_BUTTON_PUSH, C = MWIN_BUTTON_CHOICE, PIE = MWIN_BUTTON_PIE, G = MWIN_BUTTON_GRAPH;
    const char *N = MWIN_TEXBUT_NONE, *T = MWIN_TEXBUT_DEFAULT;
    // AddControlsToWindow, ClearButtonPointers and ScreenControlId all work from this table, so a
    // new control needs only a row here and its member. The last column names the member that
    // belongs to the control. Figures such as "22" and "(67%)" are placeholders that UpdatePie
    // overwrites. A row's position is also its index in ScreenControlId.
    static const ControlDef defs[] = {
        {"TempBg", P, "Back2", "", nullptr, 215, 105, 410, 320, 1, 1, &S::m_temp_bg},
        {"WonLostText", P, N, "Games Won / Lost", "Stats_WonLostText", 268, 112, 303, 23, 1, 1,
         &S::m_won_lost_text},
        {"PieBg", P, "Black", "", nullptr, 228.56f, 135, 382.4f, 86, 1, 1, &S::m_pie_bg},
        {"WonLostPie", PIE, N, "", nullptr, 288, 149, 61, 58, 1, 1, &S::m_won_lost_pie},
        {"WonCol", P, N, "", nullptr, 375, 150, 21, 15, 1, 1, &S::m_won_col},
        {"LostCol", P, N, "", nullptr, 375, 167, 21, 15, 1, 1, &S::m_lost_col},
        {"WonText", P, N, "Won:", "Stats_WonText", 370, 150, 75, 15, 1, 1, &S::m_won_text},
        {"WonNum", P, N, "22", nullptr, 443, 150, 47, 15, 1, 1, &S::m_won_num},
        {"WonPerc", P, N, "(67%)", nullptr, 498, 150, 55, 15, 1, 1, &S::m_won_perc},
        {"LostText", P, N, "Lost:", "Stats_LostText", 370, 168, 75, 15, 1, 1, &S::m_lost_text},
        {"LostNum", P, N, "11", nullptr, 443, 168, 47, 15, 1, 1, &S::m_lost_num},
        {"LostPerc", P, N, "(33%)", nullptr, 498, 168, 55, 15, 1, 1, &S::m_lost_perc},
        {"WinLostDiv", P, "Back2", "", nullptr, 376, 186, 117, 2, 1, 1, &S::m_win_lost_div},
        {"TotalText", P, N, "Total:", "Stats_TotalText", 399, 192, 47, 15, 1, 1, &S::m_total_text},
        {"TotalNum", P, N, "33", nullptr, 443, 192, 47, 15, 1, 1, &S::m_total_num},
        {"PieSet", C, T, "", nullptr, 228.56f, 221, 382.4f, 21, 0.9f, 0.95f, &S::m_pie_set},
        {"WonLostHistoryText", P, N, "Percentage Won History", "Stats_WonLostHistoryText", 290, 266, 260, 23, 1, 1,
         &S::m_history_text},
        {"GraphBg", P, "Black", "", nullptr, 228.56f, 289, 382.4f, 103, 1, 1, &S::m_graph_bg},
        {"Graph", G, N, "", nullptr, 288.96f, 300, 282.02f, 63, 0.9f, 0.95f, &S::m_graph},
        {"GraphSet", C, T, "", nullptr, 228.56f, 392, 382.4f, 21, 0.9f, 0.95f, &S::m_graph_set},
        {"Reset", P, T, "Reset", "Stats_Reset", 565.96f, 113.87f, 45, 19, 0.75f, 0.9f, &S::m_reset},
        {"PieNoDataText", P, N, "NOT ENOUGH DATA", "Stats_PieNoDataText", 356.78f, 165.8f, 126, 25, 1, 1,
         &S::m_pie_no_data},
        {"GraphNoDataText", P, N, "NOT ENOUGH DATA", "Stats_GraphNoDataText", 356.73f, 329.46f, 126, 21, 1, 1,
         &S::m_graph_no_data},
        {"GraphPercs", P, T, "% Won", "Stats_GraphPercs", 228.56f, 266.2f, 60, 19, 0.75f, 0.9f, &S::m_graph_percs},
        {"GraphTimes", P, T, "Times", "Stats_GraphTimes", 550.96f, 266.2f, 60, 19, 0.75f, 0.9f, &S::m_graph_times},
    };
    *count = (int)(sizeof(defs) / sizeof(defs[0]));
    return defs;
}

bool StatsCollectionController::AddControlsToWindow(MWinWindow *window)
{
    int n = 0;
    const ControlDef *defs = GetControlDefs(&n);
    const bool ok = AddTableControls(this, window, defs, n, ENG_FUNC);
    return ok;
}

// The three touch pointers have no row in the table, so clearing the table's members does not
// reach them and they are reset by hand.
void StatsCollectionController::ClearButtonPointers()
{
    PanelCollectionController::ClearButtonPointers();
    int n = 0;
    const ControlDef *defs = GetControlDefs(&n);
    ClearTableControls(this, defs, n);
    m_touch_title = m_touch_bg = m_touch_done = nullptr;
}

// --- Behaviour ---

StatsCC::StatsCC(MWinScreens *screens)
{
    SetScreens(screens);
}

void StatsCC::ClearButtonPointers()
{
    StatsCollectionController::ClearButtonPointers();
}

MWinGraph *StatsCC::GetGraph() const
{
    return MWinGraph::From(m_graph);
}

// Null while no game is attached; most of the view's methods test for this and leave the screen as
// it is or work with zeros.
Stats *StatsCC::GetStats()
{
    return m_game ? m_game.Get<PlayersHost>()->GetPlayerStats() : nullptr;
}

// Without a game the result is -1, which Stats rejects as an index, so its queries answer with
// zeros.
int StatsCC::GameIndex()
{
    return m_game ? m_game.Get<UserGame>()->GetCurrentGameNum() : -1;
}

// Prepares the view each time it is started. The per-day totals must be rebuilt first, because
// both the pie and the graph read them and m_day_index decides whether a graph is possible at all.
void StatsCC::StartingCB(void *)
{
    Stats *stats = GetStats();
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!stats || !user)
    {
        DebugError(ENG_FUNC, "Screen not set up.");
        return;
    }
    _UserOptions *options = user->GetUserOptions();
    if (m_temp_bg)
        m_temp_bg->Hide();
    m_day_index = stats->GetPrevDaysStatsForCurGame();
    if (MWinChoice *pie_set = m_pie_set ? MWinChoice::From(m_pie_set) : nullptr)
    {
        pie_set->ChoiceSetStringsLanguageToken(5, "Stats_Times1List");
        // The choice gets the address of the player's option itself. That is why ButtonsCallback
        // only redraws and stores nothing, and why the options must stay in place while the
        // control uses them.
        pie_set->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->statsTimes1), 0);
    }
    UpdatePie();
    if (MWinChoice *graph_set = m_graph_set ? MWinChoice::From(m_graph_set) : nullptr)
    {
        graph_set->ChoiceSetStringsLanguageToken(4, "Stats_Times2List");
        graph_set->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->statsTimes2), 0);
    }
    if (MWinGraph *graph = GetGraph())
    {
        graph->SetStyle(1, 1, 1, 0, 6, 2, 2, 10, 0);
        graph->SetColours(kGrey[0], kGrey[1], kGrey[2], kGrey[0], kGrey[1], kGrey[2], 0.4f, 0.4f, 0.4f);
    }
    // Both calls end in UpdateGraph, so the graph needs no separate drawing here. A stored value
    // other than 1 falls back to percentages and is rewritten as 0.
    if (options->statsGraph == 1)
        ShowTimesGraph();
    else
        ShowPercentGraph();
}

// Reads the range from the player's options and the sums from the totals already in memory, so
// changing the range does not read the file again. An empty range is shown as a grey pie with zero
// counts, not with the "not enough data" text, which is hidden here in every case.
void StatsCC::UpdatePie()
{
    Stats *stats = GetStats();
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!stats || !user)
        return;
    MWinButton *const shown[] = {m_won_lost_pie, m_won_col, m_lost_col, m_won_text, m_won_num, m_won_perc,
                                 m_lost_text, m_lost_num, m_lost_perc, m_win_lost_div, m_total_text, m_total_num};
    for (MWinButton *b : shown)
        if (b)
            b->Show();
    if (m_pie_no_data)
        m_pie_no_data->Hide();
    int played = 0, won = 0;
    stats->GetPlayedAndWonForDays(GameIndex(), StatsPieRangeDays(user->GetUserOptions()->statsTimes1), &played, &won);
    if (MWinButton *pie = m_won_lost_pie)
    {
        // The pie takes its alpha from the control's colour multiplier when it is built.
        if (played > 0)
        {
            pie->SetAlpha(0.7f);
            pie->PieSetDefaults();
            // The second value is the total and not the losses: 22 won of 33 played is passed as
            // 22 and 33.
            pie->PieSetValues((float)won, (float)played);
            pie->PieSetColours(kWon[0], kWon[1], kWon[2], kLost[0], kLost[1], kLost[2], kGrey[0], kGrey[1], kGrey[2]);
        }
        else
        {
            pie->SetAlpha(1.0f);
            // With no games a half-and-half pie is drawn with the same grey for both parts, so it
            // looks like one plain disc. It also avoids passing a total of zero.
            pie->PieSetValues(0.5f, 1.0f);
            pie->PieSetColours(kGrey[0], kGrey[1], kGrey[2], kGrey[0], kGrey[1], kGrey[2], kDarkGrey[0], kDarkGrey[1],
                               kDarkGrey[2]);
        }
    }
    if (m_won_num)
        m_won_num->SetTextF("%d", won);
    if (m_lost_num)
        m_lost_num->SetTextF("%d", played - won);
    if (m_total_num)
        m_total_num->SetTextF("%d", played);
    int won_percent = 0, lost_percent = 0;
    StatsPiePercentages(won, played, &won_percent, &lost_percent);
    // With nothing played a percentage has no meaning, so the text is emptied instead of showing
    // "(0%)".
    if (m_won_perc)
        played > 0 ? m_won_perc->SetTextF("(%d%%)", won_percent) : m_won_perc->SetText("");
    if (m_lost_perc)
        played > 0 ? m_lost_perc->SetTextF("(%d%%)", lost_percent) : m_lost_perc->SetText("");
}

// The option has to be set before UpdateGraph, which reads it to decide what to plot; it also
// makes the view open with this graph next time.
void StatsCC::ShowPercentGraph()
{
    if (UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr)
        user->GetUserOptions()->statsGraph = 0;
    if (m_history_text)
    {
        m_history_text->SetText(EngLanguagesGetText("Stats_PercGamesWonHistory"));
        // The token is replaced together with the text, since the table gave this control a
        // different one.
        m_history_text->SetLanguageToken("Stats_PercGamesWonHistory");
    }
    UpdateGraph();
}

// The counterpart of ShowPercentGraph, with 1 as the stored option; the same order applies.
void StatsCC::ShowTimesGraph()
{
    if (UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr)
        user->GetUserOptions()->statsGraph = 1;
    if (m_history_text)
    {
        m_history_text->SetText(EngLanguagesGetText("Stats_GamesWonTimesHistory"));
        m_history_text->SetLanguageToken("Stats_GamesWonTimesHistory");
    }
    UpdateGraph();
}

// The played output lets a caller tell a day without games from a day on which none was won.
// Without statistics both counts stay 0.
float StatsCC::GetDayPercentWon(int day, int *played)
{
    int p = 0, w = 0;
    if (Stats *stats = GetStats())
        stats->GetDayStats(GameIndex(), day, &p, &w, nullptr);
    if (played)
        *played = p;
    return StatsDayPercentWon(p, w);
}

// Passes on the day's summed time, in hundredths of a second, with the count of all games played
// that day, won or lost.
unsigned StatsCC::GetDayAverageTime(int day, int *played)
{
    int p = 0, t = 0;
    if (Stats *stats = GetStats())
        stats->GetDayStats(GameIndex(), day, &p, nullptr, &t);
    if (played)
        *played = p;
    return StatsDayAverageTime(p, (unsigned)t);
}

// Leaves the graph with two marks at zero and no labels, so nothing of an earlier curve remains in
// it, then swaps it for the "not enough data" text.
void StatsCC::ResetGraph()
{
    if (MWinGraph *graph = GetGraph())
    {
        graph->SetTexts(nullptr, nullptr, nullptr, nullptr);
        graph->SetMarks(0, 1, 2, 0, 1, 2);
        graph->SetMarkValue(0, 0);
        graph->SetMarkValue(1, 0);
    }
    if (m_graph)
        m_graph->Hide();
    if (m_graph_no_data)
        m_graph_no_data->Show();
}

void StatsCC::MonthDayText(const _EngMiscDate &date, bool with_year, char *out, unsigned size)
{
    const char *month = EngLanguagesGetString("Misc_MonthsShortList", date.month);
    if (with_year)
        snprintf(out, size, "%d %s %04d", date.day, month, (int)date.year);
    else
        snprintf(out, size, "%d %s", date.day, month);
}

// Has two ways to end without a curve. With less than one day between the oldest record and today,
// no range could help, so the range choice is disabled. When only the chosen range lacks data, the
// choice stays enabled so that the player can pick another.
void StatsCC::UpdateGraph()
{
    Stats *stats = GetStats();
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!stats || !user)
        return;
    const _UserOptions *options = user->GetUserOptions();
    const bool times = options->statsGraph == 1;
    if (m_day_index < 1)
    {
        ResetGraph();
        if (m_graph_set)
            m_graph_set->Disable();
        return;
    }
    if (m_graph_set)
        m_graph_set->Enable();
    // The graph is shown and the text hidden before the data is examined; ResetGraph turns both
    // round again if there is nothing to plot.
    if (m_graph)
        m_graph->Show();
    if (m_graph_no_data)
        m_graph_no_data->Hide();
    const StatsGraph g = StatsBuildGraph(stats, GameIndex(), m_day_index, options->statsTimes2, times);
    if (!g.shown)
    {
        ResetGraph();
        return;
    }
    MWinGraph *graph = GetGraph();
    if (!graph)
        return;
    const int n = (int)g.points.size();
    // The marks are numbered from 0, so 8 points run from 0 to 7. The vertical scale goes from 0
    // to the maximum that was found, and the count is set before the single values.
    graph->SetMarks(0, n - 1, n, 0, g.maximum, 2);
    for (int i = 0; i < n; i++)
        graph->SetMarkValue(i, g.points[i]);

    char top[32];
    if (times)
    {
        // Stored times are hundredths of a second, and the division brings them to tenths: 7540
        // becomes 754. The fallback covers a formatter that returns null.
        const char *t = m_game.Get<PlayersHost>()->FormatGameTime((unsigned)g.maximum / 10u, 0);
        snprintf(top, sizeof(top), "%s", t ? t : "0:00:00");
    }
    else
        snprintf(top, sizeof(top), "%d%%", EngMathRoundFloat(g.maximum));

    _EngMiscDate today, first;
    EngMiscGetCurrentDate(&today);
    first = today;
    // The left label is the date range days before today: with a range of 7 on 10 March it is 3
    // March.
    for (int i = 0; i < g.range; i++)
        EngMiscGetPreviousDay(&first);
    char left[32], right[32];
    // The year appears on both labels or on neither. It is needed only when the span crosses a new
    // year, such as 28 December to 4 January.
    const bool same_year = first.year == today.year;
    MonthDayText(first, !same_year, left, sizeof(left));
    MonthDayText(today, !same_year, right, sizeof(right));
    graph->SetTexts(top, times ? "0:00" : "0%", left, right);
}

void StatsCC::AskReset()
{
    // Holds one title and question for the current game and one pair for all games. Being static,
    // the tokens outlive this call.
    static const _PanelResetTokens kTokens = {"Stats_ResetStatistics", "Stats_ResetStatisticsQuestion",
                                              "Stats_ResetAllStatistics", "Stats_ResetAllStatisticsQuestion"};
    AskPanelReset(kTokens);
}

bool StatsCC::CanReset()
{
    return GetStats() != nullptr;
}

// Uses the statistics without a null test, so it may run only when CanReset is true; the same
// holds for ResetAllGames. Only the file changes: the totals in memory stay until
// GetPrevDaysStatsForCurGame rebuilds them.
void StatsCC::ResetThisGame()
{
    GetStats()->ResetThisGame();
}

void StatsCC::ResetAllGames()
{
    // All games share one file, so deleting it resets them together.
    GetStats()->DeleteStatsFile();
}

bool StatsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // Needed because a control that was not created has a null pointer here: a null button would
    // match it and start that control's action.
    if (!button)
        return false;
    if (button == m_pie_set)
        UpdatePie();
    else if (button == m_graph_set)
        UpdateGraph();
    else if (button == m_reset)
        AskReset();
    else if (button == m_graph_percs)
        ShowPercentGraph();
    else if (button == m_graph_times)
        ShowTimesGraph();
    else
        return false;
    return true;
}

const char *StatsCC::ScreenControlId(int i)
{
    int count = 0;
    const ControlDef *defs = GetControlDefs(&count);
    // An index outside the table gives null, so a caller can count up from 0 until it gets null.
    return i >= 0 && i < count ? defs[i].id : nullptr;
}
