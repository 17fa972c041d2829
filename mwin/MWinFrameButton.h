#pragma once
// MWinFrameButton (type 16): a passive frame that groups other controls visually. With a text
// it draws a heading band holding the text over a body; without one, a single background. It
// never takes the focus, a press or the input; keys are only offered to its key callback.

#include "mwin/MWinButton.h"

class MWinFrameButton : public MWinButton
{
public:
    MWinFrameButton(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text,
                    float x, float y, float w, float h);
    static MWinFrameButton *From(MWinButton *button);
    // The heading band's height as drawn (0 without a text).
    float GetHeadingHeight();

    void PositionUpdated() override {}
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    void ClearPressed() override {}
    char HandleKeyDown(int key) override;
    char HoldsInput() override { return false; }
};
