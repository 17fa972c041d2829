// The friends screens (see Friends.h).

#include "screens/extras/Friends.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "screens/extras/ExtrasLayout.h"

namespace
{
// Short names that keep the rows of both layout tables in this file narrow.
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;
const _MWinButtonType PUSH = MWIN_BUTTON_PUSH, LABEL = MWIN_BUTTON_LABEL, CHOICE = MWIN_BUTTON_CHOICE,
                      TABLE = MWIN_BUTTON_TABLE;
const _MWinTextAlign CENTRE = MWIN_ALIGN_CENTRE, LEFT = MWIN_ALIGN_LEFT, RIGHT = MWIN_ALIGN_RIGHT;
const _ColourRGBA kText = {1, 1, 1, 0.7f};
// The usual text scale of both tables. Rows that need another size give their own numbers, such as
// 0.9 by 0.95 for m_Privacy and 1.3 by 1.42 for m_FriendsTitle.
const float SX = 1, SY = 1.1f;

using F = FriendsCollectionController;
using FDef = _ExtrasControlDef<F>;
// The account controls sit on the panel m_FbBg, which covers x 65 to 575 and y 35 to 185. The
// right-hand buttons end at 455 + 105 = 560 and the lower row at 140 + 30 = 170, so a moved
// control should be checked against those edges. m_Privacy and m_Info stand outside the panel and
// end at 405 + 35 = 440, within the window's height of 450.
const FDef kFriendsControls[] = {
    {&F::m_FbBg, "FbBg", PUSH, "Back2", "", nullptr, 65, 35, 510, 150, SX, SY, CENTRE},
    {&F::m_FbLogo, "FbLogo", LABEL, "Black", "", nullptr, 300, 40, 40, 45, SX, SY, CENTRE},
    {&F::m_FbAccountText, "FbAccountText", LABEL, NONE, "Facebook Account:", "Friends_FbAccountText", 79, 95, 131, 30,
     SX, SY, RIGHT},
    {&F::m_FbAccount, "FbAccount", LABEL, "Back3", "", nullptr, 215, 95, 215, 30, SX, SY, CENTRE},
    {&F::m_FbConnect, "FbConnect", PUSH, DEF, "Connect", "Common_ButtonConnect", 455, 95, 105, 30, SX, SY, CENTRE},
    {&F::m_FbNumFriendsLabel, "FbNumFriendsLabel", LABEL, NONE, "Friends Connected:", "Friends_FbNumFriendsLabel", 75,
     140, 135, 30, SX, SY, RIGHT},
    {&F::m_FbNumFriends, "FbNumFriends", LABEL, "Back3", "", nullptr, 215, 140, 120, 30, SX, SY, CENTRE},
    {&F::m_FbFriendsShow, "FbFriendsShow", PUSH, DEF, "Show", "Friends_FbFriendsShow", 375, 140, 55, 30, SX, SY,
     CENTRE},
    {&F::m_FbInvite, "FbInvite", PUSH, DEF, "Invite Friends", "Friends_FbInvite", 455, 140, 105, 30, SX, SY, CENTRE},
    {&F::m_Privacy, "Privacy", PUSH, DEF, "Privacy", "Friends_Privacy", 10, 405, 60, 35, 0.9f, 0.95f, CENTRE},
    {&F::m_Info, "Info", PUSH, DEF, "Info.", "Common_InfoShort", 570, 405, 60, 35, SX, SY, CENTRE},
    {&F::m_FbFriendsInfo, "FbFriendsInfo", PUSH, DEF, "?", nullptr, 345, 140, 20, 30, SX, SY, CENTRE},
};
const _OptionsWindowDef kFriendsWindow = {0,      30,        640,   450, 0, 1, "Friends", "Friends_Title", DEF, NONE,
                                         "Main", {1, 1, 1, 0.7f}, 1, 1.1f, CENTRE};

using L = FriendsListCollectionController;
using LDef = _ExtrasControlDef<L>;
// The controls are stacked with small gaps: m_Set ends at 55 + 30 = 85 and the list starts at 90,
// the background ends at 45 + 385 = 430 and m_Back starts at 435. m_Back ends at 476, just inside
// the window's height of 480, so there is little room to make anything taller.
const LDef kFriendsListControls[] = {
    {&L::m_FriendsTitle, "FriendsTitle", PUSH, "Back2", "CONNECTED FRIENDS", "FriendsList_FriendsTitle", 125, 4, 390,
     36, 1.3f, 1.42f, CENTRE},
    {&L::m_FriendsBg, "FriendsBg", PUSH, "Back2", "", nullptr, 125, 45, 390, 385, 0.9f, 1.8f, CENTRE},
    {&L::m_Friends, "Friends", TABLE, NONE, "", nullptr, 140, 90, 360, 270, SX, SY, LEFT},
    {&L::m_Set, "Set", CHOICE, DEF, "", nullptr, 217.5f, 55, 205, 30, SX, SY, CENTRE},
    {&L::m_Back, "Back", PUSH, DEF, "Back", "Common_ButtonGoBack", 264, 435, 112, 41, SX, SY, CENTRE},
    {&L::m_SetInfo, "SetInfo", PUSH, DEF, "?", nullptr, 480, 55, 20, 30, SX, SY, CENTRE},
};
// Takes the full 640 by 480 with an empty title. The heading and the way back are ordinary
// controls in the table above, m_FriendsTitle and m_Back, where the Friends window is given a
// title of its own.
const _OptionsWindowDef kFriendsListWindow = {0,   0,   640, 480, 0, 0, "", nullptr, NONE, NONE, MWIN_FONT_DEFAULT,
                                             {1, 1, 1, 1}, 1, 1, LEFT};
} // namespace

// --- Friends ---

FriendsCollectionController::FriendsCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Friends", false)
{
    ClearButtonPointers();
    // A null screens is accepted and skips the connection, so the controller can be built without
    // any screens.
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Uses the same table as the builder, so the members cleared and the members filled cannot drift
// apart.
void FriendsCollectionController::ClearControlPointers()
{
    for (const FDef &d : kFriendsControls)
        this->*d.slot = nullptr;
}

MWinWindow *FriendsCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, kFriendsWindow, ENG_FUNC);
}

// One font and colour serve the whole table, while scale and alignment come from each row. False
// means that at least one control is missing and its member is null.
bool FriendsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return ExtrasAddControls(this, window, kFriendsControls, "Main", kText, ENG_FUNC);
}

// Reports the screen and leaves it again without touching any control, so the texts and buttons
// keep what the table gave them.
void FriendsCC::StartingCB(void *)
{
    // 'NIMP' is a multi-character constant: an int whose value is chosen by the compiler, not a
    // string.
    DebugErrorCode(ENG_FUNC, 'NIMP');
    // Both links are tested before use. If either is null, the error is still reported but the
    // screen is not left.
    if (GetMWin() && GetMWin()->GetScreens())
        GetMWin()->GetScreens()->GoBack();
}

// --- Connected friends ---

FriendsListCollectionController::FriendsListCollectionController(MWinScreens *screens)
    : MWinFullScreenController("FriendsList", false)
{
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Has to walk this screen's own table, because its slots point to members of a different class
// from those of the Friends table.
void FriendsListCollectionController::ClearControlPointers()
{
    for (const LDef &d : kFriendsListControls)
        this->*d.slot = nullptr;
}

MWinWindow *FriendsListCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, kFriendsListWindow, ENG_FUNC);
}

bool FriendsListCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return ExtrasAddControls(this, window, kFriendsListControls, "Main", kText, ENG_FUNC);
}

// Behaves as FriendsCC::StartingCB does. The two share no code, so a change to how one of them
// leaves has to be made in the other as well.
void FriendsListCC::StartingCB(void *)
{
    DebugErrorCode(ENG_FUNC, 'NIMP');
    if (GetMWin() && GetMWin()->GetScreens())
        GetMWin()->GetScreens()->GoBack();
}

// Looks the id up by position in the layout table, so reordering the rows changes which control an
// index stands for.
const char *FriendsCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kFriendsControls, i);
}

// The same lookup over the list screen's table, whose six rows are numbered separately from those
// of the Friends screen.
const char *FriendsListCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kFriendsListControls, i);
}
