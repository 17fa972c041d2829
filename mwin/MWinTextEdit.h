#pragma once
// MWinTextEdit (type 3): a one-line field for names, numbers and addresses. Idle it shows its
// text like a label; a click or Enter starts editing (a copy of the text in an edit buffer, a
// blinking caret, typed characters, editing keys, Ctrl+C and Ctrl+V through the system
// clipboard), and Enter, Escape, a click outside or the loss of the highlight end it. Ending
// writes the text (or its leading number) into the bound variable and reports text_event
// (1 after Enter, 0 otherwise; Escape keeps the typed text too).

#include "mwin/MWinButton.h"

enum _MWinTextInputType
{
    MWIN_TEXT_INPUT_ANY = 0,
    MWIN_TEXT_INPUT_NUMBER = 1,   // a signed decimal number
    MWIN_TEXT_INPUT_DOTTED = 2,   // groups of at most three digits separated by single points
    MWIN_TEXT_INPUT_NO_SPACE = 3, // anything but space and tab (e-mail addresses)
};

const int MWIN_TEXT_EDIT_MAX_LEN = 511;

class MWinTextEdit : public MWinButton
{
public:
    MWinTextEdit(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
                 float y, float w, float h);
    ~MWinTextEdit() override;
    static MWinTextEdit *From(MWinButton *button);

    void TextEditSetLength(int n);
    int TextEditGetLength() const { return m_edit_max_len; }
    void TextEditSetInputType(int type) { m_edit_input_type = type; }
    // Binds a text buffer of size bytes (size - 1 characters) and shows its text.
    bool TextEditRegisterTextVariable(char *buffer, int size);
    bool TextEditRegisterIntVariable(int *var);
    void TextEditSetText(const char *text);
    bool TextEditHasText();
    const char *TextEditGetTextP();
    const char *TextEditGetText();
    int TextEditGetNumber();
    int TextEditGetCursor() const { return m_edit_cursor; }
    void TextEditUpdateCursor();
    void TextEditStartEditing(char mode);
    void TextEditTurnOffEditing(char accept);
    bool TextEditHandleKeyDownUChar(unsigned char ch);
    bool TextEditHandleKeyDown(int key);
    void TextEditMoveCursorToButtonAndTurnOnEditing();
    bool TextEditIsEditing() const { return m_text_editing; }

    bool Tick() override;
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleKeyDown(int key) override;
    char HandleKeyChar(int character) override;
    char HoldsInput() override;
    void LoseHighlight() override;

protected:
    bool TextEditAllocText();

private:
    bool Accepts(unsigned char ch);
    void Paste();

    char m_edit_cursor_on = 0;
    char m_edit_mode = 0;
    char *m_edit_buffer = nullptr;
    int m_edit_cursor = 0;
    int m_edit_max_len = MWIN_TEXT_EDIT_MAX_LEN;
    int m_edit_input_type = 0;
    int m_var_text_size = 0;

    static double s_last_blink_time;
    // Until this time the caret shows that a typed letter was refused.
    double m_refused_until = 0;
};
