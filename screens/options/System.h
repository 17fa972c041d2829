#pragma once
// The System page ('mSYS', shown only as the options menu's "System" page): windowed or
// fullscreen display, the fullscreen resolution and the anti-alias level. "Change" hands a
// resolution-change request to the main window, which re-creates the window and the graphics
// device on its next frame, and closes the options.

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"

class EngResModes;
struct _EngResMode;
struct _EngWindowResChangeSettings;

class SystemCollectionController : public OptionsPageLayout
{
public:
    explicit SystemCollectionController(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_ModeText = nullptr, *m_Mode = nullptr, *m_Res = nullptr;
    MWinButton *m_FreqText = nullptr, *m_Freq = nullptr, *m_AaText = nullptr, *m_Aa = nullptr;
    MWinButton *m_AaInfo = nullptr, *m_Change = nullptr;

protected:
    void ClearControlPointers() override;
};

class SystemCC : public SystemCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_SYSTEM;
    static constexpr const char *SCREEN_NAME = "SystemCC";
    static const char *ScreenControlId(int i);

    explicit SystemCC(MWinScreens *screens);
    ~SystemCC() override;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Recomputes what the page shows and whether "Change" is usable from the controls.
    void UpdateButtons();
    // Sends the resolution-change request and closes the options.
    void ChangeCB();
    // Forgets the mode list and leaves.
    void Done();
    void AACB(_MWinButtonCallbackInfo *info);
    void AAInfoCB();
    // Restarts the page after a resolution change when it is still built.
    void ResChangeDone();

    const char *GetResListString(int n);
    const char *GetAAListString(int n);

    // Hands the request to the main window, which applies it on its next frame.
    virtual void SendResolutionChange(const _EngWindowResChangeSettings &request);

    bool IsChanged() const { return m_changed != 0; }
    EngResModes *GetModeList() const { return m_modes; }
    int GetAAPos() const { return m_aa_pos; }

private:
    char m_changed = 0;
    char m_initial_windowed = 0;
    int m_initial_mode = 0;
    int m_initial_freq = 0, m_freq = 0;
    int m_initial_aa_pos = 0, m_aa_pos = 0;
    EngResModes *m_modes = nullptr;
    _EngResMode *m_mode = nullptr;
};

const char *SystemControlGetModeStringsCB(int entry, MWinButton *button, void *data);
const char *SystemControlGetResListStringsCB(int entry, MWinButton *button, void *system_cc);
const char *SystemControlGetAAListStringsCB(int entry, MWinButton *button, void *system_cc);
void SystemControlResChangeDoneCB(void *system_cc);
