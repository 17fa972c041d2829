// The class each control type is made of.

#include "mwin/MWinCheckbox.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinFrameButton.h"
#include "mwin/MWinList.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinTextEdit.h"

MWinButton *MWinButton::Create(MWin *mwin, const char *id, MWinGroup *group, _MWinButtonType type,
                               const char *texbut_id, const char *text, float x, float y, float w, float h)
{
    switch (type)
    {
    case MWIN_BUTTON_CHECKBOX:
        return new MWinCheckbox(mwin, id, group, texbut_id, text, x, y, w, h);
    case MWIN_BUTTON_CHOICE:
        return new MWinChoice(mwin, id, group, texbut_id, text, x, y, w, h);
    case MWIN_BUTTON_LIST:
        return new MWinList(mwin, id, group, texbut_id, text, x, y, w, h);
    case MWIN_BUTTON_TEXT_EDIT:
        return new MWinTextEdit(mwin, id, group, texbut_id, text, x, y, w, h);
    case MWIN_BUTTON_PANEL:
        return new MWinPanel(mwin, id, group, texbut_id, text, x, y, w, h);
    case MWIN_BUTTON_COLOUR:
        return new MWinColour(mwin, id, group, texbut_id, text, x, y, w, h);
    case MWIN_BUTTON_FRAME:
        return new MWinFrameButton(mwin, id, group, texbut_id, text, x, y, w, h);
    default:
        return new MWinButton(mwin, id, group, type, texbut_id, text, x, y, w, h);
    }
}
