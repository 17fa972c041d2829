#pragma once
// MWinPanel (type 9): the scrolling list of entries (players, files, log lines, the panel
// popup). Entry texts come from a callback or the sub-texts of a language token and are never
// stored. One entry is the cursor (or none when allowed); a multi-selection panel keeps a flag
// per entry (Shift adds a range from the anchor, Ctrl toggles one). Its own vertical
// scrollbar appears when the entries exceed a page. Reports: panel_event 0 a selection,
// 1 an activation (double click, Enter), with panel_pos and panel_flag (1 click, 2 key or
// double click, 0 other).

#include "mwin/MWinChoice.h" // MWinEntryTextCB

#include <algorithm>

typedef void (*MWinPanelEntryRenderCB)(MWinButton *button, _Dimension *row, _MWinTextureState state, int entry,
                                       void *context);

class MWinPanel : public MWinButton
{
public:
    MWinPanel(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
              float y, float w, float h);
    ~MWinPanel() override;
    static MWinPanel *From(MWinButton *button);

    bool PanelSetStringsCallback(int n, int per_page, MWinEntryTextCB cb, void *context);
    bool PanelSetStringsLanguageToken(int n, int per_page, const char *token);
    void PanelClear();
    // value > 0: that count; otherwise from the height (-1 default rows, -2 compact, -99 keep).
    void PanelUpdateNumPerPageVar(int value);
    void PanelSetMultiSelect(char on, char always_toggle);
    void PanelAllowNoSelection() { m_allow_none = 1; }
    void PanelSetShowSelection(char on) { m_show_selection = on; }
    void PanelSetTextCharCount(int count) { m_char_count = count; }
    void PanelSetEntryRenderCB(MWinPanelEntryRenderCB cb, void *context);
    bool PanelSetEntryColour(int entry, const _ColourRGBA *colour);

    // callback 1 a selection, 2 an activation; mode 1 click, 2 key or double click, 0 other.
    void PanelSetPos(int position, char callback, char mode);
    int PanelGetPos() const { return m_pos; }
    int PanelGetNumEntries() const { return m_num; }
    int PanelGetNumPerPage() const { return m_per_page; }
    float PanelGetTopPos() const { return m_top; }
    bool PanelIsScrollbarShown() const { return m_scrollbar_shown; }
    float PanelGetListWidth() const { return m_list_w; }
    int PanelGetNumMultiSelected();
    int PanelGetNthMultiSelected(int k);
    bool PanelIsMultiSelected(int entry) const;
    void PanelClearMultiSelection();
    void PanelSetTopPos(float top);
    void PanelCentreOnPos();
    bool PanelGetVisibleRange(int *first, int *last);
    const char *PanelGetEntryString(int entry);
    bool PanelRegisterIntVariable(int *var, char callback);
    bool PanelRegisterCharVariable(char *var, char callback);
    void PanelUpdateFromVariable(char callback);
    float PanelGetThumbY() const { return m_thumb_y; }
    float PanelGetThumbHeight() const { return m_thumb_h; }

    void PositionUpdated() override;
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleDoubleClick(char other_button) override;
    char HandleMouseMove() override;
    char HandleWheel(int delta) override;
    char HandleKeyDown(int key) override;
    char HoldsInput() override;
    void LoseHighlight() override;

private:
    bool PanelUpdateLayout();
    bool PanelAllocateMultiPos();
    void PanelFreeArrays();
    void SetRange(int from, int to);
    float TopFromY(float y);
    int MaxTop() const { return std::max(m_num - m_per_page, 0); }

    char m_allow_none = 0;
    int m_pos = 0;
    int m_anchor = 0;
    char *m_flags = nullptr;
    int m_num = 0;
    int m_per_page = 0;
    char m_per_page_mode = 1;
    char m_multi = 0;
    char m_always_toggle = 0;
    char m_show_selection = 1;
    MWinEntryTextCB m_strings_cb = nullptr;
    char m_use_token = 0;
    MWinPanelEntryRenderCB m_entry_render_cb = nullptr;
    void *m_entry_render_context = nullptr;
    float m_top = 0;
    float m_row_h = 0;
    int m_char_count = 0;
    char m_scrollbar_shown = 0;
    float m_list_w = 0;
    _Dimension m_track = {0, 0, 0, 0};
    float m_thumb_x = 0, m_thumb_w = 0, m_thumb_y = 0, m_thumb_bottom = 0, m_thumb_h = 0;
    float m_track_top = 0, m_track_bottom = 0, m_track_len = 0;
    _ColourRGBA *m_colours = nullptr;
};
