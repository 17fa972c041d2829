#pragma once
// MWinList (type 6): the drop-down list. Closed it shows the selected entry beside an up and
// down arrow pair; a press or Enter opens a list of the entries over the screen, with the
// selected entry on the control's own row. Where entries are cut off by the screen an arrow
// row appears; while the cursor rests on it the list scrolls, faster and faster. The wheel
// and the arrow keys on a closed list step the selection without showing the list.
// Reports: list_event 0 cursor moved, 1 accepted, 2 cancelled after the cursor moved.

#include "mwin/MWinChoice.h" // MWinEntryTextCB

class MWinList : public MWinButton
{
public:
    MWinList(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x, float y,
             float w, float h);
    static MWinList *From(MWinButton *button);

    bool ListSetStringsCallback(int n, MWinEntryTextCB cb, void *context);
    bool ListSetStringsLanguageToken(int n, const char *token);
    int ListGetPos() const { return m_list_pos; }
    int ListGetNum() const { return m_list_num; }
    const char *ListGetString();
    const char *ListGetStringAtPos(int n);
    bool ListSetPos(int pos, char callback);
    bool ListSetPosNoCB(int pos) { return ListSetPos(pos, 0); }
    bool ListRegisterCharVariable(char *var);
    void ListOpen();
    void ListClose(char accept, char callback);
    bool ListCancel();
    bool ListSetCursor(int entry, char set_anchor);
    void ListMoveCursor(int delta);
    bool ListCalcOpenListVariables();

    // The open list's layout, for drawing and tests.
    int GetListTop() const { return m_list_top; }
    int GetListEnd() const { return m_list_end; }
    int GetListCursor() const { return m_list_cursor; }
    int GetListScroll() const { return m_list_scroll; }
    int GetListScrollDelay() const { return m_list_scroll_delay; }
    float GetListBodyY() const { return m_list_body_y; }
    float GetListBodyH() const { return m_list_body_h; }
    float GetListTopCapY() const { return m_list_top_cap_y; }
    float GetListUpRowY() const { return m_list_up_row_y; }
    float GetListDownRowY() const { return m_list_down_row_y; }
    bool ListMoreAbove() const { return m_list_more_above; }
    bool ListMoreBelow() const { return m_list_more_below; }
    float GetListOriginY() const { return m_list_origin_y; }
    // The time of the last automatic step, shared by all lists.
    static void ResetScrollClock() { s_last_scroll_time = 0; }

    bool Tick() override;
    void Render() override;
    void RenderOpenList() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleMouseMove() override;
    char HandleWheel(int delta) override;
    char HandleKeyDown(int key) override;
    char HoldsInput() override;
    void LoseHighlight() override;

private:
    void ResetLayout();
    void Report(char event, int pos);
    bool OpenKeyOnClosed(int key);

    int m_list_pos = 0;
    int m_list_num = 0;
    MWinEntryTextCB m_list_strings_cb = nullptr;
    char m_list_token_mode = 0;
    int m_list_top = -1, m_list_end = -1, m_list_cursor = -1, m_list_anchor = -1;
    float m_list_body_y = -1, m_list_body_h = -1, m_list_top_cap_y = -1, m_list_top_cap_h = -1;
    float m_list_bottom_cap_y = -1, m_list_bottom_cap_h = -1, m_list_cursor_y = -1;
    char m_list_more_above = 0, m_list_more_below = 0;
    float m_list_up_row_y = -1, m_list_up_row_h = -1, m_list_down_row_y = -1, m_list_down_row_h = -1;
    int m_list_scroll = 0;
    int m_list_scroll_delay = 400;
    double m_list_open_time = 0;
    float m_list_x = 0, m_list_origin_y = 0;

    static double s_last_scroll_time;
    static char s_stepping; // one level of open-step-close for the wheel and keys on a closed list
};
