#pragma once
// The friends screens, laid out for a social-network account: Friends (screen 14) and the
// connected-friends list (screen 15). The account service does not exist on this platform: the
// main menu hides its Friends button, and a screen started all the same reports that it is not
// implemented and goes straight back to the screen before it.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinCollection;

class FriendsCollectionController : public MWinFullScreenController
{
public:
    explicit FriendsCollectionController(MWinScreens *screens);
    virtual ~FriendsCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_FbBg = nullptr, *m_FbLogo = nullptr, *m_FbAccountText = nullptr, *m_FbAccount = nullptr,
               *m_FbConnect = nullptr, *m_FbNumFriendsLabel = nullptr, *m_FbNumFriends = nullptr,
               *m_FbFriendsShow = nullptr, *m_FbInvite = nullptr, *m_Privacy = nullptr, *m_Info = nullptr,
               *m_FbFriendsInfo = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class FriendsCC : public FriendsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_FRIENDS;
    static constexpr const char *SCREEN_NAME = "FriendsCC";
    static const char *ScreenControlId(int i);
    explicit FriendsCC(MWinScreens *screens) : FriendsCollectionController(screens) {}
    void StartingCB(void *data) override;
};

class FriendsListCollectionController : public MWinFullScreenController
{
public:
    explicit FriendsListCollectionController(MWinScreens *screens);
    virtual ~FriendsListCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_FriendsTitle = nullptr, *m_FriendsBg = nullptr, *m_Friends = nullptr, *m_Set = nullptr,
               *m_Back = nullptr, *m_SetInfo = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class FriendsListCC : public FriendsListCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_FRIENDS_LIST;
    static constexpr const char *SCREEN_NAME = "FriendsListCC";
    static const char *ScreenControlId(int i);
    explicit FriendsListCC(MWinScreens *screens) : FriendsListCollectionController(screens) {}
    void StartingCB(void *data) override;
};
