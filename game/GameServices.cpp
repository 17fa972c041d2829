// The game as the rules engine sees it: GenServices forwarded to the Game and its components.

#include "game/GameServices.h"

#include "cards/DeckOptions.h"
#include "engine/core/EngWinMain.h"
#include "game/Anim.h"
#include "game/Game.h"
#include "game/Cameras.h"
#include "game/Effects.h"
#include "game/GameMenu.h"
#include "game/celebration/AnimGameOver.h"
#include "game/AnimPlayer.h"
#include "game/GamePending.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "game/GameTime.h"
#include "game/Misc.h"
#include "game/Sound.h"
#include "mwin/MWin.h"
#include "screens/main/KivScreens.h"
#include "screens/main/GamePanel.h"
#include "screens/main/InGame.h"
#include "screens/main/Main.h"
#include "screens/options/Modules.h"
#include "screens/options/Sets.h"
#include "screens/players/Score.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"

// --- The adapters of the components that do not implement their interface themselves ---

namespace
{
class UserAdapter : public GenUserClass
{
public:
    explicit UserAdapter(Game *game) : m_game(game) {}
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override
    {
        UserClass *user = m_game->GetUserClass();
        // A user that exists but is not loaded yet counts as no user, so callers must expect null
        // here; the game clock, for one, then has nowhere to store its time.
        return user && user->IsLoaded() ? user->GetGameOptionsForCurrentGame() : nullptr;
    }
    void UpdateCardSpeed() override
    {
        if (UserClass *user = m_game->GetUserClass())
            user->UpdateCardSpeed();
    }

private:
    Game *m_game;
};

class StatsAdapter : public GenStats
{
public:
    explicit StatsAdapter(Game *game) : m_game(game) {}
    void AddCurrentGame(char won, char a, char b) override
    {
        if (Stats *stats = m_game->GetStats())
            stats->AddCurrentGame(won, a, b);
    }

private:
    Game *m_game;
};

class ScoreAdapter : public GenScore
{
public:
    explicit ScoreAdapter(Game *game) : m_game(game) {}
    void CalculateCurrentScore() override
    {
        if (Score *score = m_game->GetScore())
            score->CalculateCurrentScore();
    }
    const char *GetScoreText() override
    {
        Score *score = m_game->GetScore();
        // Null means that there is no score component, so the caller has to test the text before
        // using it.
        return score ? score->GetScoreStr() : nullptr;
    }

private:
    Game *m_game;
};

class BoardsAdapter : public GenBoards
{
public:
    explicit BoardsAdapter(Game *game) : m_game(game) {}
    void SetCardCellRect(_EngLayout layout, float x, float y, float width, float height, char centreX,
                         char centreY) override
    {
        if (Sets *sets = m_game->GetSets())
            sets->SetCardCellRect(layout, x, y, width, height, centreX, centreY);
    }
    void SetTableTextureQuality(EngUInt8 quality) override
    {
        if (Sets *sets = m_game->GetSets())
            sets->SetTableTextureQuality(quality);
    }
    char UpdateSetsListDesktop() override
    {
        Sets *sets = m_game->GetSets();
        // Reduces the result to yes or no: a positive value gives 1, while zero, a negative value
        // or missing sets give 0.
        return sets && sets->UpdateSetsListDesktop() > 0;
    }
    char BoardLoadTable() override
    {
        Sets *sets = m_game->GetSets();
        return sets && sets->BoardLoadTable();
    }

private:
    Game *m_game;
};
} // namespace

// Defined here and only declared in the header, so users of the header need none of the adapter
// classes. GameServices owns the one instance, and the pointers handed out to its members are good
// for as long as GameServices lives.
struct GameServices::Adapters
{
    explicit Adapters(Game *game) : user(game), stats(game), score(game), boards(game) {}
    UserAdapter user;
    StatsAdapter stats;
    ScoreAdapter score;
    BoardsAdapter boards;
    // Serves as the fallback for the main, in-game and game screens alike, so it has to implement
    // all three of their interfaces.
    GamePendingScreens screens;
};

// --- The toolkit ---

char GameToolkit::IsOn()
{
    MWin *mwin = m_game->GetMWin();
    return mwin && mwin->IsOn();
}

char GameToolkit::Startup()
{
    MWin *mwin = m_game->GetMWin();
    return mwin ? mwin->Startup() : false;
}

char GameToolkit::Shutdown()
{
    MWin *mwin = m_game->GetMWin();
    return mwin ? mwin->Shutdown() : false;
}

// Keeps the engine's answer codes independent of the toolkit's constants. Any code not listed, the
// cancel button's included, becomes 0, so an unexpected answer is never taken for a Yes.
char GameToolkit::ToGenResult(char mwin_result)
{
    switch (mwin_result)
    {
        case MWIN_POPUP_RESULT_OK:
            return 1;
        case MWIN_POPUP_RESULT_NO:
            return 2;
        case MWIN_POPUP_RESULT_EXTRA:
            return 3;
        default:
            return 0;
    }
}

void GameToolkit::PopupDoneCB(MWin *mwin, char result, void *context)
{
    GameToolkit *toolkit = static_cast<GameToolkit *>(context);
    GenPopupCB cb = toolkit->m_cb;
    void *cb_context = toolkit->m_context;
    // The pair is cleared before the callback runs, because the callback may itself open a popup.
    // PopupMessage would then store a new pair, and clearing afterwards would wipe it and lose the
    // second answer.
    toolkit->m_cb = nullptr;
    toolkit->m_context = nullptr;
    if (cb)
        cb(ToGenResult(result), cb_context);
}

char GameToolkit::PopupMessage(const char *title, const char *message, GenPopupCB cb, void *context)
{
    MWin *mwin = m_game->GetMWin();
    if (!mwin)
        return false;
    // Stored before the popup is shown, so that PopupDoneCB finds the pair even if the answer
    // arrives before the toolkit's call returns.
    m_cb = cb;
    m_context = context;
    // The toolkit gets this object as its context, not the caller's, so the object must outlive
    // the popup. PopupDoneCB casts it back and passes the caller's own context on with the
    // translated code.
    if (mwin->PopupMessage(title, message, &GameToolkit::PopupDoneCB, this))
        return true;
    // No popup was shown, so no answer will come; the caller's context must not be kept for a
    // later one.
    m_cb = nullptr;
    m_context = nullptr;
    return false;
}

char GameToolkit::IsPopupOn()
{
    MWin *mwin = m_game->GetMWin();
    return mwin && mwin->IsPopupOn();
}

char GameToolkit::PopupMessageForTime(const char *title, const char *message, float seconds, char fade)
{
    MWin *mwin = m_game->GetMWin();
    return mwin && mwin->PopupMessageForTime(title, message, seconds, fade);
}

char GameToolkit::StartScreen(unsigned id, char mwinMode)
{
    KivScreens *screens = m_game->GetScreens();
    if (!screens)
        return false;
    screens->StartScreen(id, mwinMode);
    // True says that the request reached the screens, not that the screen was started, since
    // StartScreen's outcome is not looked at. GotoScreen below follows the same rule.
    return true;
}

char GameToolkit::GotoScreen(unsigned id, void *data)
{
    KivScreens *screens = m_game->GetScreens();
    if (!screens)
        return false;
    screens->GotoScreen(id, data);
    return true;
}

unsigned GameToolkit::GetCurrentScreenID()
{
    KivScreens *screens = m_game->GetScreens();
    // 0 stands for no current screen, both when the screens do not exist and when they are not on.
    return screens && screens->IsOn() ? screens->GetCurrentScreen() : 0;
}

// --- GameServices ---

GameServices::GameServices(Game *game) : m_game(game), m_adapters(new Adapters(game)), m_toolkit(game) {}

GameServices::~GameServices()
{
    // Has to stand in this file, where Adapters is a complete type. Adapter pointers obtained from
    // the getters are dangling from here on.
    delete m_adapters;
}

Cards *GameServices::GetCards()
{
    return m_game->GetCards();
}

LoadCards *GameServices::GetLoadCards()
{
    return m_game->GetLoadCards();
}

DecksLoadedState *GameServices::GetDecksLoadedState()
{
    return m_game->GetDecksLoadedState();
}

_UserOptions *GameServices::GetUserOptions()
{
    UserClass *user = m_game->GetUserClass();
    // Unlike GetUserInfo, this does not ask whether the user is loaded.
    return user ? user->GetUserOptions() : nullptr;
}

_ResolutionSettings *GameServices::GetResolutionSettings()
{
    return m_game->GetResolutionSettings();
}

void GameServices::GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout)
{
    Modules_GetTableAspectRatioScales(sx, sy, layout);
}

char GameServices::GetPlayerDeckMark()
{
    DecksLoadedState *state = m_game->GetDecksLoadedState();
    return state ? (char)state->deck_mark : 0;
}

GenClass *GameServices::GetGenClass()
{
    return m_game->GetGenClass();
}

GenAnim *GameServices::GetAnim()
{
    // Turning the component into its interface pointer needs the full class definition, so its
    // header must stay included even though no member is called here. The same holds for the other
    // getters that return a component as its interface.
    return m_game->GetAnim();
}

KivCards *GameServices::GetKivCards()
{
    return m_game->GetKivCards();
}

GenAnimPlayer *GameServices::GetAnimPlayer()
{
    return m_game->GetAnimPlayer();
}

GenAnimGameOver *GameServices::GetAnimGameOver()
{
    return m_game->GetAnimGameOver();
}

GenGameTime *GameServices::GetGameTime()
{
    return m_game->GetGameTime();
}

GenGameMenu *GameServices::GetGameMenu()
{
    return m_game->GetGameMenu();
}

GenStats *GameServices::GetStats()
{
    // Never null, even when the Game has no statistics; the adapter then drops the call. A null
    // test on this pointer therefore says nothing about the component. The score, user and boards
    // getters behave the same way.
    return &m_adapters->stats;
}

GenScore *GameServices::GetScore()
{
    return &m_adapters->score;
}

GenSound *GameServices::GetSound()
{
    return m_game->GetSound();
}

GenEffects *GameServices::GetEffects()
{
    return m_game->GetEffects();
}

GenTutorials *GameServices::GetTutorials()
{
    return m_game->GetTutorials();
}

GenTutPlay *GameServices::GetTutPlay()
{
    return m_game->GetTutPlay();
}

GenToolkit *GameServices::GetMWin()
{
    // The toolkit object exists as long as this one does, so the Game is asked first: null tells
    // the engine that there is no toolkit to talk to.
    return m_game->GetMWin() ? &m_toolkit : nullptr;
}

// The registry's screen of that id as the rules engine's view of it; the stand-in (which notes
// once that the screen is missing) only while no such screen is registered.
template <class Screen, class View>
static View *RegisteredScreen(Game *game, unsigned id, View *missing)
{
    KivScreens *screens = game ? game->GetScreens() : nullptr;
    Screen *screen = screens ? dynamic_cast<Screen *>(screens->GetController(id)) : nullptr;
    return screen ? static_cast<View *>(screen) : missing;
}

GenMainCC *GameServices::GetMainCC()
{
    return RegisteredScreen<MainCC, GenMainCC>(m_game, KIV_SCREEN_MAIN, &m_adapters->screens);
}

GenInGameCC *GameServices::GetInGameCC()
{
    return RegisteredScreen<InGameCC, GenInGameCC>(m_game, KIV_SCREEN_IN_GAME, &m_adapters->screens);
}

GenGameCC *GameServices::GetGameCC()
{
    return RegisteredScreen<GameCC, GenGameCC>(m_game, KIV_SCREEN_GAME, &m_adapters->screens);
}

GenUserClass *GameServices::GetUserClass()
{
    return &m_adapters->user;
}

GenCameras *GameServices::GetCameras()
{
    return m_game->GetCameras();
}

GenBoards *GameServices::GetSets()
{
    return &m_adapters->boards;
}

_UserInfo *GameServices::GetUserInfo()
{
    UserClass *user = m_game->GetUserClass();
    return user && user->IsLoaded() ? user->GetUserInfo() : nullptr;
}

int GameServices::GetGameState()
{
    return m_game->GetGameState();
}

EngFont *GameServices::GetFont()
{
    return m_game->GetFont();
}

const char *GameServices::GetProgramName()
{
    return MainGetProgramName();
}

void GameServices::SavedGameWritten()
{
    // The game panel writes the preview of the saved game from the live game.
    if (GenGameCC *panel = GetGameCC())
        panel->WriteSnapshotToSavedGame();
}
