#pragma once
// The country screen 'mCTY': the 222 countries with their flags, the user's own country chosen
// at the start. Continue (or a double click, or Enter in the list) stores the chosen code in the
// country module and runs the module's continue callback, or goes back when none is set.

#include "screens/players/UserScreens.h"

class MWinWindow;

class CountryCollectionController : public MWinFullScreenController
{
public:
    explicit CountryCollectionController(MWinScreens *screens);
    virtual ~CountryCollectionController() = default;
    void SetScreensVar(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *GetTitle() const { return m_title; }
    MWinButton *GetContinue() const { return m_continue; }
    MWinButton *GetPanel() const { return m_panel; }
    MWinButton *GetNote() const { return m_note; }

protected:
    void ClearControlPointers() override;

    MWinButton *m_title = nullptr;
    MWinButton *m_continue = nullptr;
    MWinButton *m_panel = nullptr;
    MWinButton *m_note = nullptr;
};

class CountryCC : public CountryCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_COUNTRY;
    static constexpr const char *SCREEN_NAME = "CountryCC";
    static const char *ScreenControlId(int i);
    CountryCC(MWinScreens *screens, UserScreens *userScreens);
    void StartingCB(void *data) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // A row the list drew in this frame (the flags are drawn beside them after the windows).
    void NoteVisibleRow(int entry, const _Dimension *row);

private:
    UserScreens *m_user_screens = nullptr;
    struct VisibleRow
    {
        int entry;
        _Dimension area;
    };
    VisibleRow m_rows[64] = {};
    int m_num_rows = 0;
};

// Confirms the chosen country (a fatal check for a missing toolkit or controller).
void CountryControlContinueCB(MWin *mwin, CountryCC *controller);
// The list's entry text: the country's name, "" outside 0..221.
const char *CountryPanelTextCB(int entry, MWinButton *panel, void *context);
