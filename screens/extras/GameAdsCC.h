#pragma once
// The adverts screen (screen 30, "Also by Quillfen"): one advert record at a time with its title,
// four description lines and one or two pictures; Prev and Next (and the arrow keys) move through
// the offered records, Tell A Friend opens the tell-a-friend page, and the get-game button
// downloads the game, opens its page or says where to find the app. Presses are handled on the
// next tick, after the toolkit has finished its input handling.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinCollection;

class GameAdsCollectionController : public MWinFullScreenController
{
public:
    explicit GameAdsCollectionController(MWinScreens *screens);
    virtual ~GameAdsCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Title = nullptr, *m_Pic1Bg = nullptr, *m_Pic1 = nullptr, *m_Pic2Bg = nullptr, *m_Pic2 = nullptr,
               *m_PicCen = nullptr, *m_Desc1 = nullptr, *m_Desc2 = nullptr, *m_Desc3 = nullptr, *m_Desc4 = nullptr,
               *m_Download = nullptr, *m_TellAFriend = nullptr, *m_Prev = nullptr, *m_Next = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class GameAdsCC : public GameAdsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_GAME_ADS;
    static constexpr const char *SCREEN_NAME = "GameAdsCC";
    static const char *ScreenControlId(int i);

    explicit GameAdsCC(MWinScreens *screens);
    ~GameAdsCC() override;

    void StartingCB(void *data) override;
    void TickCB() override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void SkipExitCountdown() { m_browse = true; }
    void SetDisplayOptions(signed char flag, float a, float b);
    void ReleaseGraphics();
    bool RecreateGraphics();

    bool IsInstantDownload() const { return m_instant_download; }
    MWinButton *GetGetGameButton() const { return m_get_game; }
    MWinButton *GetBackButton() const { return m_back; }

private:
    void Handle(MWinButton *button);
    bool IsShowing();

    bool m_browse = false;
    bool m_started = false;
    bool m_instant_download = false;
    MWinButton *m_pressed = nullptr;
    MWinButton *m_back = nullptr;
    MWinButton *m_get_game = nullptr;
    signed char m_display_flag = 1;
    float m_display_a = 1.0f, m_display_b = 1.0f;
    float m_throb = 0;
};

// Shows where to find the current record's app (phone, tablet, Android or BlackBerry edition).
void GameAdsScreenShowSearchAppStorePopupCB(MWin *mwin);
