#pragma once
// The friends screens, laid out for a social-network account: Friends (screen 14) and the
// connected-friends list (screen 15). The account service does not exist on this platform: the
// main menu hides its Friends button, and a screen started all the same reports that it is not
// implemented and goes straight back to the screen before it.

#include "mwin/MWinCollectionController.h"

class MWinWindow;
class MWinCollection;

class FriendsCollectionController : public MWinCollectionController
{
public:
    explicit FriendsCollectionController(MWinScreens *screens);
    virtual ~FriendsCollectionController() = default;

    bool CreateCollection(MWin *mwin) override;
    void ClearButtonPointers() override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
    MWinWindow *AddMainWinWindowToCollectionNormal(MWinCollection *collection);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window);

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_MainWin = nullptr;
    MWinButton *m_FbBg = nullptr, *m_FbLogo = nullptr, *m_FbAccountText = nullptr, *m_FbAccount = nullptr,
               *m_FbConnect = nullptr, *m_FbNumFriendsLabel = nullptr, *m_FbNumFriends = nullptr,
               *m_FbFriendsShow = nullptr, *m_FbInvite = nullptr, *m_Privacy = nullptr, *m_Info = nullptr,
               *m_FbFriendsInfo = nullptr;
};

class FriendsCC : public FriendsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = 14;
    explicit FriendsCC(MWinScreens *screens) : FriendsCollectionController(screens) {}
    void StartingCB(void *data) override;
};

class FriendsListCollectionController : public MWinCollectionController
{
public:
    explicit FriendsListCollectionController(MWinScreens *screens);
    virtual ~FriendsListCollectionController() = default;

    bool CreateCollection(MWin *mwin) override;
    void ClearButtonPointers() override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
    MWinWindow *AddMainWinWindowToCollectionNormal(MWinCollection *collection);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window);

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_MainWin = nullptr;
    MWinButton *m_FriendsTitle = nullptr, *m_FriendsBg = nullptr, *m_Friends = nullptr, *m_Set = nullptr,
               *m_Back = nullptr, *m_SetInfo = nullptr;
};

class FriendsListCC : public FriendsListCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = 15;
    explicit FriendsListCC(MWinScreens *screens) : FriendsListCollectionController(screens) {}
    void StartingCB(void *data) override;
};
