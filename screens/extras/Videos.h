#pragma once
// The recordings screen (screen 19): a choice between the tutorial videos and the sample games,
// the list of the chosen kind and a Watch button that plays the selected recording in the video
// player screen. The layout's maintenance buttons (Delete, Rename, Test, Test All, Make Tut,
// Make Sample) are built and hidden.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinCollection;
class MWinWindow;

class VideosCollectionController : public MWinFullScreenController
{
public:
    explicit VideosCollectionController(MWinScreens *screens);
    virtual ~VideosCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Videos = nullptr, *m_View = nullptr, *m_Delete = nullptr, *m_Rename = nullptr, *m_Type = nullptr,
               *m_MakeTut = nullptr, *m_MakeSample = nullptr, *m_Info = nullptr, *m_TestAll = nullptr,
               *m_Test = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class VideosCC : public VideosCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_VIDEOS;
    static constexpr const char *SCREEN_NAME = "VideosCC";
    static const char *ScreenControlId(int i);
    static constexpr unsigned PLAYER_SCREEN_ID = KIV_SCREEN_PLAYER;
    static constexpr unsigned MAIN_SCREEN_ID = KIV_SCREEN_MAIN;

    explicit VideosCC(MWinScreens *screens);
    ~VideosCC() override;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    // The list's selection.
    void VideosCB();

    // Rebuilds the list for the kind shown.
    void RefreshList();
    // The entry to watch: the first selected row, or the only entry; -1 when none.
    int GetSelectedEntry();
    void WatchCB();
    // The recorded game is dealt: the list goes and the video player screen comes.
    void PlaybackStarted();
    int GetShownKind();
    const char *GetRowText(int row);

private:
    int m_rows[4] = {-1, -1, -1, -1};
};
