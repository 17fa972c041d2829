#pragma once
// The main menu, screen 1: the games list on the left, the chosen game's title with New,
// Continue and End at the top right, a right-hand panel that hosts the controls of the game
// panel, help, statistics or scores, the title picture at the top left and the row of buttons
// along the bottom.
//
// MainCollectionController is the layout: it builds the collection "Main" with the one window
// "MainWin" on the 640 x 480 virtual screen and keeps a pointer to every control. MainCC is the
// behaviour: it fills and refreshes the controls, records the commands of its buttons and runs
// them on its next tick, and owns the operations that start, continue, deal by number and end
// games.

#include "engine/graphics/EngPicture.h"
#include "records/GameIds.h"
#include "rules/GenServices.h"
#include "screens/main/InGameLayout.h"

class GenClass;
class GameCC;
class MWinCollection;
class MWinWindow;
class MWinButton;

class MainCollectionController : public KivDesktopScreenController
{
public:
    explicit MainCollectionController(MWinScreens *screens);
    virtual ~MainCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinCollection *GetCollection() const { return m_collection; }
    MWinWindow *GetMainWin() const { return m_MainWin; }

protected:
    void ClearControlPointers() override;

public:
    // The controls of the desktop layout, in the order they are added.
    MWinButton *m_KivTextPic = nullptr;
    MWinButton *m_GameSelBg = nullptr;
    MWinButton *m_Tab = nullptr;
    MWinButton *m_Games = nullptr;
    MWinButton *m_GamesFavs = nullptr;
    MWinButton *m_FavsAdd = nullptr;
    MWinButton *m_FavsDel = nullptr;
    MWinButton *m_GameBg = nullptr;
    MWinButton *m_GameTitle = nullptr;
    MWinButton *m_GameDiv = nullptr;
    MWinButton *m_BonusBg = nullptr;
    MWinButton *m_BonusNote = nullptr;
    MWinButton *m_BonusMarker = nullptr;
    MWinButton *m_BonusInfo = nullptr;
    MWinButton *m_TypeBg = nullptr;
    MWinButton *m_Type = nullptr;
    MWinButton *m_Compete = nullptr;
    MWinButton *m_Challenge = nullptr;
    MWinButton *m_NewGame = nullptr;
    MWinButton *m_ContinueGame = nullptr;
    MWinButton *m_QuitGame = nullptr;
    MWinButton *m_BottomDiv = nullptr;
    MWinButton *m_Options = nullptr;
    MWinButton *m_Videos = nullptr;
    MWinButton *m_Friends = nullptr;
    MWinButton *m_Tips = nullptr;
    MWinButton *m_OCM = nullptr;
    MWinButton *m_OtherGames = nullptr;
    MWinButton *m_PlayerChange = nullptr;
    MWinButton *m_About = nullptr;
    MWinButton *m_Exit = nullptr;
};

// Commands recorded by the main menu's buttons and run by its next tick.
enum
{
    MAIN_CMD_NONE = 0,
    MAIN_CMD_NEW_GAME = 1,
    MAIN_CMD_CONTINUE = 2,
    MAIN_CMD_CHANGE_PLAYER = 3,
    MAIN_CMD_GO_ONLINE = 4,
    MAIN_CMD_EXIT = 5,
};

// Panel types of the right-hand panel (the player's option byte bound to "Type").
enum
{
    MAIN_PANEL_GAME = 0,
    MAIN_PANEL_HELP = 1,
    MAIN_PANEL_STATS = 2,
    MAIN_PANEL_SCORES = 3,
};

const int MAIN_NUM_TIPS = 14;

class MainCC : public MainCollectionController, public GenMainCC
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_MAIN;
    static constexpr const char *SCREEN_NAME = "MainCC";
    static const char *ScreenControlId(int i);

    explicit MainCC(MWinScreens *screens);
    ~MainCC() override;

    // Also makes the hosted panel forget its controls: they live in this screen's window.
    void ClearButtonPointers() override;
    void StartingCB(void *data) override;
    void TickCB() override;
    // The panel's (the scores' lists) when one is shown.
    double NextPollTime(double now) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // --- Graphics ---
    void CreateGraphics();
    void ReleaseGraphics();

    // --- Panel, buttons and list ---
    void ShowTypePanel();
    void SetTypePanel(int type);
    void UpdateGameButtons(bool refresh_panel);
    int GetCurGameFromOptions();
    void SetupGamesList();
    void GamesListCB();
    void GameSelected();
    const char *GetGameListText(int row);
    // The first visible row of the games list as last left by the player (-1 not yet set).
    int GetGamesListScrollPos() const { return m_list_scroll_pos; }
    void SetGamesListScrollPos(int pos) { m_list_scroll_pos = pos; }

    // --- Starting and ending games ---
    void NewGameCommand();
    void StartNewGame();
    void ContinueGame();
    void StartGameWithDealNumber(unsigned deal);
    void StartGame(bool continue_game, unsigned deal, bool leave_screens, int position);
    void DoStartGame(int position, bool continue_game, unsigned deal);
    void EndGame() override;
    void EndCurrentGame(signed char mode);
    void AbandonSavedGame();
    void LearnGamePromptDone(char result);

    // --- Other actions ---
    void TipsCB();
    void ShowTip();
    void TipPopupCB(char result);
    static const char *GetTipTitle(int index);
    static const char *GetTipBody(int index);
    static int GetNumTips() { return MAIN_NUM_TIPS; }
    void GameAdsCB();
    void GoOnline();
    void ChangePlayer();
    void AboutCB();
    void OptionsCB();

    int GetPendingCommand() const { return m_pending_command; }
    GenClass *GetGenClass() const { return m_gen; }
    // The game panel of the registry (screen 3), null when it is not registered.
    GameCC *GetGameCC();
    // Seconds until the title's fade next changes what is drawn: long while the title shows
    // fully, a fade step's length while it fades.
    double TitleRestTime() const;

private:
    void DoStartingCB(bool first);
    void SelectGameFromOptions();
    void IdleTick();
    void TitleFadeTick();
    void DrawNewBadge(MWinButton *button);
    // The controller of the registry under id, null when there is none.
    MWinCollectionController *GetController(unsigned id);
    MWinCollectionController *GetPanelController();
    bool HaveSavedGame();
    void RecordSavedGameAsLost();
    void ResetAfterStart();

    GenClass *m_gen = nullptr;
    int m_list_scroll_pos = -1;
    float m_fade_phase = 3.14159265f;
    float m_fade_last = 0;
    float m_fade_before = 0;
    EngUInt8 m_wanted_face = 0;
    signed char m_shown_face = -1;
    EngPicture m_badge;
    bool m_first_start = true;
    int m_pending_command = MAIN_CMD_NONE;
    // The panel whose controls are in this screen's window now, null for none.
    MWinCollectionController *m_hosted = nullptr;
    double m_last_fade_time = 0;
};
