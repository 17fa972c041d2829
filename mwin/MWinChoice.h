#pragma once
// MWinChoice (type 8): every entry side by side as one segment of the control, the selected
// one drawn pressed. A press selects the segment under the pointer; Enter walks (and wraps),
// the arrow keys step without wrapping. The selection is written into a bound char, int or
// int16 and reported as choice_sel.

#include "mwin/MWinButton.h"

typedef const char *(*MWinEntryTextCB)(int entry, MWinButton *button, void *context);

// A count of entries above 0 and a token that is not empty (reported under function otherwise).
bool MWinCheckEntriesAndToken(const char *function, const char *id, int n, const char *token);

class MWinChoice : public MWinButton
{
public:
    MWinChoice(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
               float y, float w, float h);
    static MWinChoice *From(MWinButton *button);

    bool ChoiceSetStrings(int n, const char **strings);
    bool ChoiceSetStringsCallback(int n, MWinEntryTextCB cb, void *context);
    bool ChoiceSetStringsLanguageToken(int n, const char *token);
    // mode 0 never reports, 2 only a changed selection, any other always.
    bool ChoiceSetSel(int sel, char mode);
    bool ChoiceSetSelNoCB(int sel) { return ChoiceSetSel(sel, 0); }
    int ChoiceGetSel() const { return m_choice_sel; }
    int ChoiceGetNum() const { return m_choice_num; }
    bool ChoiceRegisterCharVariable(char *var, char mode);
    bool ChoiceRegisterIntVariable(int *var, char mode);
    const char *ChoiceGetString(int entry);
    int ChoiceGetItemFromMousePos(char clamp);

    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleKeyDown(int key) override;

private:
    void TakeEntries(int n, const char **strings, MWinEntryTextCB cb, const char *token);

    int m_choice_sel = 0;
    int m_choice_num = 0;
    MWinEntryTextCB m_choice_strings_cb = nullptr;
    const char **m_choice_strings = nullptr;
    char m_choice_token_mode = 0;
};
