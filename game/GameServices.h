#pragma once
// GameServices: the game as the rules engine, the card code and the card-move animations see it
// (GenServices). It forwards every getter to the Game and hands out each component through the
// small interface the engine calls of it: the components that implement their interface
// themselves are handed out as they are, the player, the statistics, the score, the boards and
// the toolkit through the adapters below.

#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class Game;
class KivScreens;
class MWin;

// The toolkit's popups and screens as the rules engine asks for them. The popup's callback and
// context are passed through to the toolkit's popup with its answer codes (1 OK or Yes, 0 the
// cancel-slot button, 2 No, 3 Extra).
class GameToolkit : public GenToolkit, public GenScreens
{
public:
    explicit GameToolkit(Game *game) : m_game(game) {}
    char IsOn() override;
    char Startup() override;
    char Shutdown() override;
    GenScreens *GetScreens() override { return this; }
    char PopupMessage(const char *title, const char *message, GenPopupCB cb, void *context) override;
    char IsPopupOn() override;
    char PopupMessageForTime(const char *title, const char *message, float seconds, char fade) override;
    // The toolkit's answer (MWIN_POPUP_RESULT_*) as the rules engine's answer code.
    static char ToGenResult(char mwin_result);

    char StartScreen(unsigned id, char mwinMode) override;
    char GotoScreen(unsigned id, void *data) override;
    unsigned GetCurrentScreenID() override;

private:
    static void PopupDoneCB(MWin *mwin, char result, void *context);
    Game *m_game;
    // The callback of the popup shown last; the toolkit shows one popup at a time.
    GenPopupCB m_cb = nullptr;
    void *m_context = nullptr;
};

class GameServices : public GenServices
{
public:
    explicit GameServices(Game *game);
    ~GameServices() override;

    // --- CardsHost ---
    Cards *GetCards() override;
    LoadCards *GetLoadCards() override;
    DecksLoadedState *GetDecksLoadedState() override;
    _UserOptions *GetUserOptions() override;
    _ResolutionSettings *GetResolutionSettings() override;
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout) override;
    char GetPlayerDeckMark() override;

    // --- GenServices ---
    GenClass *GetGenClass() override;
    GenAnim *GetAnim() override;
    KivCards *GetKivCards() override;
    GenAnimPlayer *GetAnimPlayer() override;
    GenAnimGameOver *GetAnimGameOver() override;
    GenGameTime *GetGameTime() override;
    GenGameMenu *GetGameMenu() override;
    GenStats *GetStats() override;
    GenScore *GetScore() override;
    GenSound *GetSound() override;
    GenEffects *GetEffects() override;
    GenTutorials *GetTutorials() override;
    GenTutPlay *GetTutPlay() override;
    GenToolkit *GetMWin() override;
    GenMainCC *GetMainCC() override;
    GenInGameCC *GetInGameCC() override;
    GenGameCC *GetGameCC() override;
    GenUserClass *GetUserClass() override;
    GenCameras *GetCameras() override;
    GenBoards *GetSets() override;
    _UserInfo *GetUserInfo() override;
    int GetGameState() override;
    EngFont *GetFont() override;
    const char *GetProgramName() override;
    void SavedGameWritten() override;

private:
    struct Adapters;
    Game *m_game;
    Adapters *m_adapters;
    GameToolkit m_toolkit;
};
