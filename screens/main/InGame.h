#pragma once
// The in-game button column (screen 17): a narrow column of ten buttons in the top right-hand
// corner of the table, over the game in play. The HUD's menu corner opens it; it closes when
// the player picks one of its actions or moves the pointer out of it to the left. Each button
// first closes the column (back to the game in play) and then runs one command of the in-game
// menu: undo, redo, pause, autoplay, new game, rules, scores, options, main menu, exit.
//
// InGameCollectionController is the layout (its control table is in InGame.cpp), InGameCC the
// behaviour. The rules engine reaches the column as GenInGameCC to refresh Undo and Redo.

#include "engine/core/EngTypes.h"
#include "records/GameIds.h"
#include "screens/main/InGameLayout.h"
#include "rules/GenServices.h"

class MWinGame;
class MWinWindow;
struct _Dimension;

class InGameCollectionController : public MWinFullScreenController
{
public:
    explicit InGameCollectionController(MWinScreens *screens);
    virtual ~InGameCollectionController() = default;

    void ClearButtonPointers() override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;

    MWinButton *m_Frame1 = nullptr;
    MWinButton *m_Undo = nullptr;
    MWinButton *m_Redo = nullptr;
    MWinButton *m_Pause = nullptr;
    MWinButton *m_Autoplay = nullptr;
    MWinButton *m_New = nullptr;
    MWinButton *m_Rules = nullptr;
    MWinButton *m_Scores = nullptr;
    MWinButton *m_Options = nullptr;
    MWinButton *m_Main = nullptr;
    MWinButton *m_Exit = nullptr;

protected:
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
};

class InGameCC : public InGameCollectionController, public GenInGameCC
{
public:
    // The pointer's virtual x below which the open column closes.
    static constexpr float CLOSE_X = 575.0f;
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_IN_GAME;
    static constexpr const char *SCREEN_NAME = "InGameCC";
    static const char *ScreenControlId(int i);

    explicit InGameCC(MWinScreens *screens);
    ~InGameCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Enables Undo and Redo as the game allows them; nothing while cards move or while the
    // column is not shown.
    void UpdateUndoRedoButtons() override;
    // Closes the column without an action (back to the game in play).
    void Close();
    // The table's pointer moved to the virtual x: closes the column when it is the current
    // screen and x is left of CLOSE_X; true when it closed.
    bool PointerMoved(float virtual_x);
    // Forgets the column's collection and sets the device's viewport back to the whole window.
    void ResetBar();

    MWinCollection *GetShownCollection() const { return m_bar_collection; }

    // The buttons' actions.
    void MainCB();
    void UndoCB();
    void RedoCB();
    void AutoplayCB();
    void NewCB();
    void OptionsCB();
    void RulesCB();
    void ScoresCB();
    void PauseCB();
    void ExitCB();
    void DoNewGame();

private:
    // Every button leaves the column before its action.
    void CloseColumn();
    // The common start of the actions but Exit: the game, after the column has closed; null
    // (and the column stays open) while a tutorial message holds the game's input.
    const MWinGame *LeaveForAction();

    MWinCollection *m_bar_collection = nullptr;
};
