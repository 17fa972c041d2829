#pragma once
// MWinScriptButton (type 13): a page of styled, word-wrapped text that scrolls (help and rules
// texts, credits, the script popup). The text is one string with three-character tags that
// start a paragraph and choose its alignment and style: '<n<' left, '<n>' centre, '>n>' right,
// '>n<' the control's own alignment, n 0..5 (1..4 the styles set with SetStyle, others the
// control's own colour and scale). Every newline ends a paragraph; a tag inside a line ends
// the paragraph before it on the same line ('Name>0>Value'). The text is split and measured
// once; each frame draws only the visible paragraphs. A vertical scrollbar of its own, valued
// in display lines, appears when the text does not fit.

#include "mwin/MWinScrollbar.h"

struct _MWinScriptParagraph
{
    signed char style; // the tag's digit, -1 without a tag
    int align;         // 0 left, 1 centre, 2 right, -1 the control's own
    int start;         // after the tag
    int end;           // just past the last character (a closing newline is not part of it)
    int text_len;      // the whole text's length when parsed
    char ends_line;    // 0 when a tag follows on the same line
    int lines;         // display lines it takes
    int first_line;    // its first display line in the whole text
};

struct _MWinScriptStyle
{
    float r, g, b, a;
    float scale; // on the control's text scale; 0 or less: the control's own
};

class MWinScriptButton : public MWinButton
{
public:
    MWinScriptButton(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, float x, float y, float w,
                     float h);
    ~MWinScriptButton() override;
    static MWinScriptButton *Add(MWinWindow *window, const char *id, const char *texbut_id, float x, float y,
                                 float w, float h);
    static MWinScriptButton *From(MWinButton *button);

    // The text stays the caller's: it must live (and stay writable) while the control shows it.
    void SetScriptText(char *text);
    bool SetStyle(int style, float r, float g, float b, float a, float scale);
    void ParseText();

    int GetNumParagraphs() const { return m_num_paragraphs; }
    const _MWinScriptParagraph *GetParagraph(int n) const
    {
        return n >= 0 && n < m_num_paragraphs ? &m_paragraphs[n] : nullptr;
    }
    float GetScrollPos() const { return m_scroll; }
    void SetScrollPos(float pos);
    int GetVisibleLines() const { return m_visible_lines; }
    int GetTotalLines() const { return m_total_lines; }
    bool IsScrollbarShown() const { return m_scrollbar_shown; }
    float GetTextWidth() const { return m_text_w; }
    MWinVertScrollbar *GetScrollbar() const { return m_scrollbar; }
    // The paragraph drawing starts with at the scroll position, and the lines it skips.
    int FindFirstParagraph(int *skip);

    void PositionUpdated() override;
    bool Tick() override { return false; }
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleDoubleClick(char other_button) override;
    void ClearPressed() override;
    char HandleMouseMove() override;
    char HandleWheel(int delta) override;
    char HandleKeyDown(int key) override;
    char HoldsInput() override;
    void SetHighlight() override;
    void LoseHighlight() override;

protected:
    void CalcLinesInPars();
    void RenderTexts();
    void UpdateScrollbar();
    void RenderBackground();
    void ClearParagraphs();

private:
    bool ScriptFont(EngFont **font, _MWinLayoutSettings **layout);
    void EffectiveScale(_MWinLayoutSettings *layout, float *sx, float *sy);
    float ScrollbarWidth(_MWinLayoutSettings *layout) const { return layout->panel_scrollbar_width; }

    char *m_script = nullptr;
    _MWinScriptParagraph *m_paragraphs = nullptr;
    int m_num_paragraphs = 0;
    float m_scroll = 0;
    _MWinScriptStyle m_styles[4];
    int m_visible_lines = 1;
    int m_total_lines = 0;
    char m_needs_scrolling = 0;
    float m_text_w = 0;
    float m_column_w = 0;
    char m_scrollbar_shown = 0;
    MWinVertScrollbar *m_scrollbar = nullptr;
};
