#pragma once
// The message popup screen (screen 13): one message as a screen of its own, with OK and a
// "Show this message again" checkbox. It carries the explanation of the undo level, shown by
// the undo command when a step may not be undone at the player's undo level; the checkbox
// switches that explanation off. The game clock runs on while it is shown.

#include "records/GameIds.h"
#include "screens/main/InGameLayout.h"

class MWinWindow;

class PopupCollectionController : public MWinFullScreenController
{
public:
    explicit PopupCollectionController(MWinScreens *screens);
    virtual ~PopupCollectionController() = default;

    void ClearButtonPointers() override;

    MWinButton *m_Frame1 = nullptr;
    MWinButton *m_Title = nullptr;
    MWinButton *m_Text = nullptr;
    MWinButton *m_Ok = nullptr;
    MWinButton *m_ShowAgain = nullptr;

protected:
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
};

class PopupCC : public PopupCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_POPUP;
    static constexpr const char *SCREEN_NAME = "PopupCC";
    static const char *ScreenControlId(int i);
    // The messages the screen can show.
    enum Request : char
    {
        REQUEST_NONE = 0,
        REQUEST_UNDO_LEVEL = 1,
    };

    explicit PopupCC(MWinScreens *screens);
    ~PopupCC() override = default;

    // The message the next start shows (set just before screen 13 is started).
    void SetRequest(char request) { m_request = request; }
    char GetRequest() const { return m_request; }

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Closes the screen: back to the game in play with the HUD's menu button shown.
    void OkCB();

private:
    char m_request = REQUEST_NONE;
};
