#pragma once
// The general options page (screen 9, the options menu's Main page): game speed, undo level,
// foundation effects, highlighting of playable moves, swapped mouse buttons, cursor speed, date
// format, world-score updates and the end-game options. The controls write the player's options
// at every change; the game speed goes through a confirmation when a counted game is in play.

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/Options.h"

class MWinWindow;
class MWinCollection;

class GeneralCollectionController : public OptionsPageLayout
{
public:
    explicit GeneralCollectionController(MWinScreens *screens);

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_GameSpeedText = nullptr, *m_GameSpeed = nullptr, *m_GameSpeedInfo = nullptr;
    MWinButton *m_UndoText = nullptr, *m_Undo = nullptr, *m_UndoInfo = nullptr;
    MWinButton *m_FndEffectsText = nullptr, *m_FndEffects = nullptr;
    MWinButton *m_ShowPlayMovesText = nullptr, *m_ShowPlayMoves = nullptr;
    MWinButton *m_SwapButtonsText = nullptr, *m_SwapButtons = nullptr;
    MWinButton *m_CursorSpeedText = nullptr, *m_CursorSpeed = nullptr, *m_CursorSpeedInfo = nullptr;
    MWinButton *m_DateFormatText = nullptr, *m_DateFormat = nullptr;
    MWinButton *m_UpdateScoresText = nullptr, *m_UpdateScores = nullptr;
    MWinButton *m_LangFlag = nullptr, *m_Device = nullptr;
    MWinButton *m_EndGameText = nullptr, *m_EndGameCardsText = nullptr, *m_EndGameCards = nullptr;
    MWinButton *m_EndGameAfterText = nullptr, *m_EndGameAfter = nullptr;

protected:
    void ClearControlPointers() override;
};

class GeneralCC : public GeneralCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_GENERAL;
    static constexpr const char *SCREEN_NAME = "GeneralCC";
    static const char *ScreenControlId(int i);

    explicit GeneralCC(MWinScreens *screens);
    ~GeneralCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void LeaveOptionsPage() override { DoneCB(false); }

    // Stores a changed language in the player's options; with leave also leaves the page.
    void DoneCB(bool leave);
    // The game speed choice was used: asks first when a counted game is in play.
    void GameSpeedCB();
    // Applies (confirmed) or undoes the choice's new game speed.
    void ChangeGameSpeed(bool confirmed);
    void ShowGameSpeedMessage();
    bool SpeedMessageShown() const { return m_speed_message_shown; }

private:
    bool m_speed_message_shown = false;
};
