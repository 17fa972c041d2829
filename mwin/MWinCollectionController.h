#pragma once
// The interface every screen implements: it builds the screen's collection of windows,
// forgets its control pointers when the screen ends, and receives the screen's start,
// frame tick and render stages.

class MWin;
class MWinScreens;
class Game;

enum _MWinRenderStage
{
    MWIN_RENDER_STAGE_BEFORE_WINDOWS = 0,
    MWIN_RENDER_STAGE_AFTER_WINDOWS = 1,
};

class MWinCollectionController
{
public:
    virtual bool CreateCollection(MWin *mwin) = 0;
    virtual void ClearButtonPointers() = 0;
    virtual void StartingCB(void *data) {}
    virtual void TickCB() {}
    virtual void RenderCB(_MWinRenderStage stage) {}

    MWinScreens *m_screens = nullptr;
    MWin *m_mwin = nullptr;
    Game *m_game = nullptr;
};
