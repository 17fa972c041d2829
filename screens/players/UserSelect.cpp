#include "screens/players/UserSelect.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWin.h"

namespace
{
const _UserScreenControl kUserSelectControls[] = {
    {"TitlePic", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, 0.7f, 1, MWIN_ALIGN_CENTRE, 0, 0,
     0, 0.7f, nullptr},
};
} // namespace

UserSelectCollectionController::UserSelectCollectionController(MWinScreens *screens, UserScreens *userScreens)
    : MWinFullScreenController("UserSelect"), m_user_screens(userScreens)
{
    DebugExitIfFalse(userScreens != nullptr, ENG_FUNC, "No user screens");
    ClearButtonPointers();
    if (screens)
        SetScreensVar(screens);
}

void UserSelectCollectionController::SetScreensVar(MWinScreens *screens)
{
    UserScreensCheckScreensVar(screens, ENG_FUNC);
    SetScreens(screens);
}

bool UserSelectCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return UserScreensAddControls(window, kUserSelectControls, 1, &m_title);
}

void UserSelectCollectionController::ClearControlPointers()
{
    m_title = nullptr;
}

UserSelectCC::UserSelectCC(MWinScreens *screens, UserScreens *userScreens)
    : UserSelectCollectionController(screens, userScreens)
{
}

const char *UserSelectCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kUserSelectControls, i);
}
