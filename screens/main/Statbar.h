#pragma once
// The status bar (screen 25): a strip of the phone and tablet layouts showing the game clock,
// the time of day, the battery and the score. This platform has no layout for it: starting it
// is refused, and its two entry points that the rest of the game meets (the clock's text and
// the reset when the screens end) only touch controls that exist, so they do nothing here.

#include "mwin/MWinCollectionController.h"
#include "records/GameIds.h"

class StatbarCollectionController : public MWinCollectionController
{
public:
    explicit StatbarCollectionController(MWinScreens *screens);
    virtual ~StatbarCollectionController() = default;

    // There is no desktop layout: no collection is made ("No desktop layout").
    bool CreateCollection(MWin *mwin) override;
    void ClearButtonPointers() override;

    MWinCollection *m_collection = nullptr;
    MWinButton *m_GameTime = nullptr;
    MWinButton *m_Clock = nullptr;
    MWinButton *m_Battery = nullptr;
    MWinButton *m_GameScore = nullptr;

protected:
    void SetScreensVar(MWinScreens *screens);
};

class StatbarCC : public StatbarCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_STATBAR;
    static constexpr const char *SCREEN_NAME = "StatbarCC";
    static const char *ScreenControlId(int i);

    explicit StatbarCC(MWinScreens *screens);
    ~StatbarCC() override = default;

    // Refused on this platform ("Should not be called.").
    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *, _MWinButtonCallbackInfo *) override { return false; }

    // Writes the clock's text into the GameTime control when it exists.
    void UpdateGameTime(const char *text);
    // Forgets the controls and the bar's remembered values (when the screens end).
    void Reset();

    int GetShownMinute() const { return m_shown_minute; }
    int GetShownBattery() const { return m_shown_battery; }

private:
    // The time of day and the battery charge last written into the bar (0 until written).
    int m_shown_minute = 0;
    int m_shown_battery = 0;
};
