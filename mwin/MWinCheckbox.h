#pragma once
// MWinCheckbox (type 7): a box drawn checked or unchecked beside its label; a press or a
// double click toggles it. The state is written into a bound char or int and reported as
// checkbox_value.

#include "mwin/MWinButton.h"

class MWinCheckbox : public MWinButton
{
public:
    MWinCheckbox(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
                 float y, float w, float h);
    // The checkbox behind a control of type 7; null for another type.
    static MWinCheckbox *From(MWinButton *button);

    void CheckboxSet(char state, char callback);
    char CheckboxGet() const { return m_checked; }
    bool CheckboxRegisterCharVariable(char *var, char callback);
    // The box as last placed (screen units); width 0 when none was drawn.
    _Dimension GetBoxArea();

    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleDoubleClick(char other_button) override;

private:
    char m_checked = 0;
    float m_check_text_end = 0;
};
