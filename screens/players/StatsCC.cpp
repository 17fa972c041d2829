// The statistics view: its layout, the pie and graph drawing, and its behaviour.

#include "screens/players/StatsCC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMath.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTriangleList.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinWindow.h"
#include "screens/players/KivGame.h"
#include "screens/players/Stats.h"
#include "screens/players/StatsFigures.h"
#include "screens/players/UserClass.h"

namespace
{
const float kGrey[3] = {0.3592f, 0.378f, 0.4f};
const float kDarkGrey[3] = {0.1796f, 0.189f, 0.2f};
const float kWon[3] = {0.3984f, 0.8f, 0.3984f};
const float kLost[3] = {0.8f, 0.3984f, 0.3984f};

// Flat-coloured triangles in 640 x 480 units (six floats a triangle), drawn in 2D with normal
// blending and the depth test off.
void DrawTriangles2d(const std::vector<float> &xy, const float rgb[3], float alpha)
{
    const unsigned count = (unsigned)(xy.size() / 6);
    if (!count || !eng_current_device)
        return;
    EngTriangleList list;
    if (!list.Create(ETLT_POS_COL, nullptr, count))
        return;
    for (unsigned t = 0; t < count; t++)
    {
        const float *p = &xy[t * 6];
        list.SetPositions2d(t, p[0], p[1], 0, p[2], p[3], 0, p[4], p[5], 0);
        list.SetColour(t, rgb[0], rgb[1], rgb[2], alpha);
    }
    const bool prepared = eng_current_device->PrepareFor2DIfNeeded(true);
    const bool depth = eng_current_device->TurnOffZBufferIfOn();
    bool blend_on;
    int src, dst;
    eng_current_device->GetBlendingState(&blend_on, &src, &dst);
    eng_current_device->EnableBlendingType(0);
    list.Draw();
    eng_current_device->SetBlendingState(blend_on, src, dst);
    if (depth)
        eng_current_device->TurnOnZBuffer();
    if (prepared)
        eng_current_device->RestoreAfter2D();
    list.Destroy();
}

void AddQuad(std::vector<float> &xy, float x, float y, float w, float h)
{
    xy.insert(xy.end(), {x, y, x + w, y, x, y + h, x + w, y, x + w, y + h, x, y + h});
}

// A thick line from (x0, y0) to (x1, y1).
void AddLine(std::vector<float> &xy, float x0, float y0, float x1, float y1, float width)
{
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0)
        return;
    // The corners go round in the same direction as the quads' (the device culls the others).
    const float nx = dy / len * width / 2, ny = -dx / len * width / 2;
    xy.insert(xy.end(), {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x0 - nx, y0 - ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny,
                         x0 - nx, y0 - ny});
}

void CopyColour(float out[3], const float in[3])
{
    if (in && in[0] >= 0)
        memcpy(out, in, 3 * sizeof(float));
}
} // namespace

// --- The pie ---

void StatsPieView::SetDefaults()
{
    m_part = 0.5f;
    m_total = 1.0f;
    const float part[3] = {0.4f, 0.8f, 0.4f}, rest[3] = {0.8f, 0.4f, 0.4f}, rim[3] = {0.36f, 0.38f, 0.4f};
    SetColours(part, rest, rim);
}

void StatsPieView::SetValues(float part, float total)
{
    if (part < 0 || part > total || total <= 0)
        return;
    m_part = part;
    m_total = total;
}

void StatsPieView::SetColours(const float part[3], const float rest[3], const float rim[3])
{
    CopyColour(m_colours[0], part);
    CopyColour(m_colours[1], rest);
    CopyColour(m_colours[2], rim);
}

void StatsPieView::Render()
{
    if (!m_control || !m_control->IsShown())
        return;
    const _Dimension &a = *m_control->GetScreenAreaP();
    const float cx = a.x + a.width / 2, cy = a.y + a.height / 2;
    const float r = std::min(a.width, a.height) / 2;
    const int segments = 64;
    const float split = m_total > 0 ? m_part / m_total : 0.5f;
    std::vector<float> rim, part, rest;
    const float pi2 = 6.2831853f;
    for (int i = 0; i < segments; i++)
    {
        const float a0 = pi2 * i / segments - pi2 / 4, a1 = pi2 * (i + 1) / segments - pi2 / 4;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        rim.insert(rim.end(), {cx, cy, cx + c0 * r, cy + s0 * r, cx + c1 * r, cy + s1 * r});
        const float ri = r - 2.0f;
        std::vector<float> &side = (i + 0.5f) / segments < split ? part : rest;
        side.insert(side.end(), {cx, cy, cx + c0 * ri, cy + s0 * ri, cx + c1 * ri, cy + s1 * ri});
    }
    DrawTriangles2d(rim, m_colours[2], m_alpha);
    DrawTriangles2d(part, m_colours[0], m_alpha);
    DrawTriangles2d(rest, m_colours[1], m_alpha);
}

// --- The graph ---

void StatsGraphView::SetStyle(int style, int, int, float c, float, float, float, float, float)
{
    if (style >= 0 && style <= 2)
        m_style = style;
    if (c > 0)
        m_line_width = c;
}

void StatsGraphView::SetColours(const float axis[3], const float marks[3], const float data[3])
{
    CopyColour(m_colours[0], axis);
    CopyColour(m_colours[1], marks);
    CopyColour(m_colours[2], data);
}

void StatsGraphView::SetTexts(const char *top, const char *bottom, const char *left, const char *right)
{
    const char *texts[4] = {top, bottom, left, right};
    for (int i = 0; i < 4; i++)
        m_texts[i] = std::string(texts[i] ? texts[i] : "").substr(0, 31);
}

bool StatsGraphView::SetMarks(double h_min, double h_max, int h_count, double v_min, double v_max, int v_count)
{
    if (h_count < 2 || v_count < 2 || h_max <= h_min || v_max <= v_min)
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    m_h_min = h_min;
    m_h_max = h_max;
    m_v_min = v_min;
    m_v_max = v_max;
    m_v_count = v_count;
    m_values.assign(h_count, v_min);
    return true;
}

bool StatsGraphView::SetMarkValue(int point, double value)
{
    if (m_values.empty())
    {
        DebugError(ENG_FUNC, "Marks not setup");
        return false;
    }
    if (point < 0 || point >= (int)m_values.size())
    {
        DebugError(ENG_FUNC, "Invalid horz mark num %d", point);
        return false;
    }
    if (value < m_v_min || value > m_v_max)
    {
        DebugNote("Warning - Invalid vert val %f - cropping", value);
        value = std::clamp(value, m_v_min, m_v_max);
    }
    m_values[point] = value;
    return true;
}

void StatsGraphView::Render()
{
    if (!m_control || !m_control->IsShown() || m_values.size() < 2)
        return;
    const _Dimension &a = *m_control->GetScreenAreaP();
    // The axes at the left and the bottom, a tick for each point, then the line of the values.
    std::vector<float> axes, ticks, line;
    AddQuad(axes, a.x, a.y, 1.5f, a.height);
    AddQuad(axes, a.x, a.y + a.height - 1.5f, a.width, 1.5f);
    const int n = (int)m_values.size();
    auto px = [&](int i) { return a.x + a.width * (float)i / (float)(n - 1); };
    auto py = [&](double v) { return a.y + a.height - a.height * (float)((v - m_v_min) / (m_v_max - m_v_min)); };
    for (int i = 0; i < n; i++)
        AddQuad(ticks, px(i) - 0.5f, a.y + a.height, 1.0f, 3.0f);
    for (int i = 1; i < n; i++)
        AddLine(line, px(i - 1), py(m_values[i - 1]), px(i), py(m_values[i]), m_line_width);
    DrawTriangles2d(axes, m_colours[0], 1.0f);
    DrawTriangles2d(ticks, m_colours[1], 1.0f);
    DrawTriangles2d(line, m_colours[2], 1.0f);
    MWin *mwin = m_control->GetMWin();
    EngFont *font = m_control->GetFont();
    if (!mwin || !font)
        return;
    m_control->SetFontScaleForText();
    m_control->ApplyTextColour(font, nullptr);
    const float th = 12.0f;
    mwin->DrawTextInArea(m_control->GetFontNum(), MWIN_ALIGN_RIGHT, 0, a.x - 62, a.y - th / 2, 58, th, nullptr,
                         m_texts[0].c_str(), 0, 1, 1);
    mwin->DrawTextInArea(m_control->GetFontNum(), MWIN_ALIGN_RIGHT, 0, a.x - 62, a.y + a.height - th / 2, 58, th,
                         nullptr, m_texts[1].c_str(), 0, 1, 1);
    mwin->DrawTextInArea(m_control->GetFontNum(), MWIN_ALIGN_LEFT, 0, a.x, a.y + a.height + 4, a.width / 2, th,
                         nullptr, m_texts[2].c_str(), 0, 1, 1);
    mwin->DrawTextInArea(m_control->GetFontNum(), MWIN_ALIGN_RIGHT, 0, a.x + a.width / 2, a.y + a.height + 4,
                         a.width / 2, th, nullptr, m_texts[3].c_str(), 0, 1, 1);
}

// --- Layout ---

const StatsCollectionController::ControlDef *StatsCollectionController::GetControlDefs(int *count)
{
    using S = StatsCollectionController;
    const _MWinButtonType P = MWIN_BUTTON_PUSH, C = MWIN_BUTTON_CHOICE, D = MWIN_BUTTON_PLAIN;
    const char *N = MWIN_TEXBUT_NONE, *T = MWIN_TEXBUT_DEFAULT;
    static const ControlDef defs[] = {
        {"TempBg", P, "Back2", "", nullptr, 215, 105, 410, 320, 1, 1, &S::m_temp_bg},
        {"WonLostText", P, N, "Games Won / Lost", "Stats_WonLostText", 268, 112, 303, 23, 1, 1,
         &S::m_won_lost_text},
        {"PieBg", P, "Black", "", nullptr, 228.56f, 135, 382.4f, 86, 1, 1, &S::m_pie_bg},
        {"WonLostPie", D, N, "", nullptr, 288, 149, 61, 58, 1, 1, &S::m_won_lost_pie},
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
        {"Graph", D, N, "", nullptr, 288.96f, 300, 282.02f, 63, 0.9f, 0.95f, &S::m_graph},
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
    m_pie.Attach(nullptr);
    m_graph_view.Attach(nullptr);
}

Stats *StatsCC::GetStats()
{
    return m_game ? m_game->GetPlayerStats() : nullptr;
}

int StatsCC::GameIndex()
{
    return m_game ? m_game->GetCurrentGameNum() : -1;
}

void StatsCC::StartingCB(void *)
{
    Stats *stats = GetStats();
    UserClass *user = m_game ? m_game->GetUserClass() : nullptr;
    if (!stats || !user)
    {
        DebugError(ENG_FUNC, "Screen not set up.");
        return;
    }
    _UserOptions *options = user->GetUserOptions();
    m_pie.Attach(m_won_lost_pie);
    m_graph_view.Attach(m_graph);
    if (m_temp_bg)
        m_temp_bg->Hide();
    m_day_index = stats->GetPrevDaysStatsForCurGame();
    if (MWinChoice *pie_set = m_pie_set ? MWinChoice::From(m_pie_set) : nullptr)
    {
        pie_set->ChoiceSetStringsLanguageToken(5, "Stats_Times1List");
        pie_set->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->statsTimes1), 0);
    }
    UpdatePie();
    if (MWinChoice *graph_set = m_graph_set ? MWinChoice::From(m_graph_set) : nullptr)
    {
        graph_set->ChoiceSetStringsLanguageToken(4, "Stats_Times2List");
        graph_set->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->statsTimes2), 0);
    }
    m_graph_view.SetStyle(1, 1, 1, 0, 6, 2, 2, 10, 0);
    const float dull[3] = {0.4f, 0.4f, 0.4f};
    m_graph_view.SetColours(kGrey, kGrey, dull);
    if (options->statsGraph == 1)
        ShowTimesGraph();
    else
        ShowPercentGraph();
}

void StatsCC::UpdatePie()
{
    Stats *stats = GetStats();
    UserClass *user = m_game ? m_game->GetUserClass() : nullptr;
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
    if (played > 0)
    {
        m_pie.SetAlpha(0.7f);
        m_pie.SetDefaults();
        m_pie.SetValues((float)won, (float)played);
        m_pie.SetColours(kWon, kLost, kGrey);
    }
    else
    {
        m_pie.SetAlpha(1.0f);
        m_pie.SetValues(0.5f, 1.0f);
        m_pie.SetColours(kGrey, kGrey, kDarkGrey);
    }
    if (m_won_num)
        m_won_num->SetTextF("%d", won);
    if (m_lost_num)
        m_lost_num->SetTextF("%d", played - won);
    if (m_total_num)
        m_total_num->SetTextF("%d", played);
    int won_percent = 0, lost_percent = 0;
    StatsPiePercentages(won, played, &won_percent, &lost_percent);
    if (m_won_perc)
        played > 0 ? m_won_perc->SetTextF("(%d%%)", won_percent) : m_won_perc->SetText("");
    if (m_lost_perc)
        played > 0 ? m_lost_perc->SetTextF("(%d%%)", lost_percent) : m_lost_perc->SetText("");
}

void StatsCC::ShowPercentGraph()
{
    if (UserClass *user = m_game ? m_game->GetUserClass() : nullptr)
        user->GetUserOptions()->statsGraph = 0;
    if (m_history_text)
    {
        m_history_text->SetText(EngLanguagesGetText("Stats_PercGamesWonHistory"));
        m_history_text->SetLanguageToken("Stats_PercGamesWonHistory");
    }
    UpdateGraph();
}

void StatsCC::ShowTimesGraph()
{
    if (UserClass *user = m_game ? m_game->GetUserClass() : nullptr)
        user->GetUserOptions()->statsGraph = 1;
    if (m_history_text)
    {
        m_history_text->SetText(EngLanguagesGetText("Stats_GamesWonTimesHistory"));
        m_history_text->SetLanguageToken("Stats_GamesWonTimesHistory");
    }
    UpdateGraph();
}

float StatsCC::GetDayPercentWon(int day, int *played)
{
    int p = 0, w = 0;
    if (Stats *stats = GetStats())
        stats->GetDayStats(GameIndex(), day, &p, &w, nullptr);
    if (played)
        *played = p;
    return StatsDayPercentWon(p, w);
}

unsigned StatsCC::GetDayAverageTime(int day, int *played)
{
    int p = 0, t = 0;
    if (Stats *stats = GetStats())
        stats->GetDayStats(GameIndex(), day, &p, nullptr, &t);
    if (played)
        *played = p;
    return StatsDayAverageTime(p, (unsigned)t);
}

void StatsCC::ResetGraph()
{
    m_graph_view.SetTexts(nullptr, nullptr, nullptr, nullptr);
    m_graph_view.SetMarks(0, 1, 2, 0, 1, 2);
    m_graph_view.SetMarkValue(0, 0);
    m_graph_view.SetMarkValue(1, 0);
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

void StatsCC::UpdateGraph()
{
    Stats *stats = GetStats();
    UserClass *user = m_game ? m_game->GetUserClass() : nullptr;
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
    const int n = (int)g.points.size();
    m_graph_view.SetMarks(0, n - 1, n, 0, g.maximum, 2);
    for (int i = 0; i < n; i++)
        m_graph_view.SetMarkValue(i, g.points[i]);

    char top[32];
    if (times)
    {
        const char *t = m_game->FormatGameTime((unsigned)g.maximum / 10u, 0);
        snprintf(top, sizeof(top), "%s", t ? t : "0:00:00");
    }
    else
        snprintf(top, sizeof(top), "%d%%", EngMathRoundFloat(g.maximum));

    _EngMiscDate today, first;
    EngMiscGetCurrentDate(&today);
    first = today;
    for (int i = 0; i < g.range; i++)
        EngMiscGetPreviousDay(&first);
    char left[32], right[32];
    const bool same_year = first.year == today.year;
    MonthDayText(first, !same_year, left, sizeof(left));
    MonthDayText(today, !same_year, right, sizeof(right));
    m_graph_view.SetTexts(top, times ? "0:00" : "0%", left, right);
}

void StatsCC::AskReset()
{
    static const _PanelResetTokens kTokens = {"Stats_ResetStatistics", "Stats_ResetStatisticsQuestion",
                                              "Stats_ResetAllStatistics", "Stats_ResetAllStatisticsQuestion"};
    AskPanelReset(kTokens);
}

bool StatsCC::CanReset()
{
    return GetStats() != nullptr;
}

void StatsCC::ResetThisGame()
{
    GetStats()->ResetThisGame();
}

void StatsCC::ResetAllGames()
{
    GetStats()->DeleteStatsFile();
}

bool StatsCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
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

void StatsCC::RenderCB(_MWinRenderStage stage)
{
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS)
        return;
    m_pie.Render();
    m_graph_view.Render();
}
