// The main menu's behaviour: start, commands and tick, the games list, the right-hand panel,
// tips, badges, the title fade, and starting, continuing and ending games.

#include "screens/main/Main.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscValues.h"
#include "engine/graphics/EngDevice.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "screens/main/GamePanel.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/main/InGameHost.h"
#include "screens/main/MainMenuHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"
#include "screens/players/KivMenuPanel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// Runs the main menu from its start through clicks and ticks to the start or end of a game. A
// start places the controls first, then selects the game kept in the player's options and builds
// the right-hand panel, which is another screen's controller adding its controls to this window.
// Clicks that leave the menu for a game, a player change or the exit are only noted, and the next
// tick carries them out; a tick without one drives the hosted panel and the title fade. The rules
// object m_gen and the player's options are the shared state: the options hold the chosen game and
// panel, while m_gen holds the game being dealt, resumed or ended.
const int KEY_O = 0x4F;

// Both members are language tokens, not display text; ShowTip looks them up each time a tip is
// shown.
struct TipTexts
{
    const char *title;
    const char *body;
};
// The position in this table is what mainMenuState1 stores, so reordering the entries changes
// which tip a stored number means. An entry count below MAIN_NUM_TIPS would leave null tokens at
// the end, which the range checks would let through.
const TipTexts kTips[MAIN_NUM_TIPS] = {
    {"Tips_Title_GameSpeeds", "Tips_GameSpeeds"},
    {"Tips_Title_ColoredDecks", "Tips_ColoredDecks"},
    {"Tips_Title_Tutorials", "Tips_Tutorials"},
    {"Tips_Title_Backgrounds", "Tips_Backgrounds_Desktop"},
    {"Tips_Title_Startup", "Tips_Startup"},
    {"Tips_Title_Alignment", "Tips_Alignment"},
    {"Tips_Title_CardBacks", "Tips_CardBacks_Desktop"},
    {"Tips_Title_WhatsNew", "Tips_WhatsNew"},
    {"Tips_Title_Platforms", "Tips_Platforms"},
    {"Tips_Title_Cameras_Desktop", "Tips_Cameras_Desktop"},
    {"Tips_Title_CreateDecks_Desktop", "Tips_CreateDecks_Desktop"},
    {"Tips_Title_Modes_Desktop", "Tips_Modes_Desktop"},
    {"Tips_Title_Keys_Desktop", "Tips_Keys_Desktop"},
    {"Tips_Title_DeviceMode", "Tips_DeviceMode"},
};

// The list asks for its rows through this function instead of holding the strings, so the MainCC
// given as context has to outlive the list's use of it.
const char *MainCCGameListStringCB(int entry, MWinButton *, void *context)
{
    return context ? static_cast<MainCC *>(context)->GetGameListText(entry) : "";
}

void MainCCTipPopupCB(MWin *, char result, void *context)
{
    if (context)
        static_cast<MainCC *>(context)->TipPopupCB(result);
}

void MainCCLearnGamePopupCB(MWin *, char result, void *context)
{
    if (context)
        static_cast<MainCC *>(context)->LearnGamePromptDone(result);
}

// The steady clock is unaffected by changes to the system time, so differences never go negative.
// Its origin is arbitrary: only differences between two calls mean something.
double NowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

MainCC::MainCC(MWinScreens *screens) : MainCollectionController(screens)
{
    m_gen = m_game ? m_game.Get<OptionsHost>()->GetGenClass() : nullptr;
    DebugExitIfFalse(m_gen != nullptr, ENG_FUNC, "No genp.");
}

MainCC::~MainCC()
{
    m_badge.Destroy();
}

// Looks the screen up among those registered with the screen manager. The result is null before
// the manager has its screens, for an unregistered id, or when the screen's controller is of
// another type, so callers must test it.
MWinCollectionController *MainCC::GetController(unsigned id)
{
    if (!m_screens || !m_screens->GetEngScreens())
        return nullptr;
    int index = 0;
    _EngScreen *screen = m_screens->GetEngScreens()->GetScreenFromID(id, &index);
    return screen ? dynamic_cast<MWinCollectionController *>(screen->controller) : nullptr;
}

GameCC *MainCC::GetGameCC()
{
    return dynamic_cast<GameCC *>(GetController(KIV_SCREEN_GAME));
}

// Maps the player's stored panel choice to the screen whose controls fill the right-hand side.
// Null means no player is loaded, the stored type is unknown, or that screen is not registered;
// the callers then leave the panel out.
MWinCollectionController *MainCC::GetPanelController()
{
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (!options)
        return nullptr;
    switch (options->mainPanelType)
    {
        case MAIN_PANEL_GAME:
            return GetController(KIV_SCREEN_GAME);
        case MAIN_PANEL_HELP:
            return GetController(KIV_SCREEN_HELP);
        case MAIN_PANEL_STATS:
            return GetController(KIV_SCREEN_STATS);
        case MAIN_PANEL_SCORES:
            return GetController(KIV_SCREEN_SCORES);
        default:
            return nullptr;
    }
}

// The hosted panel's controls live in this menu's window, so its pointers become stale together
// with the menu's own and are dropped in the same call.
void MainCC::ClearButtonPointers()
{
    MainCollectionController::ClearButtonPointers();
    if (m_hosted)
        m_hosted->ClearButtonPointers();
    m_hosted = nullptr;
}

// --- Start ---

void MainCC::StartingCB(void *)
{
    m_gen = m_game ? m_game.Get<OptionsHost>()->GetGenClass() : nullptr;
    DebugExitIfFalse(m_gen != nullptr, ENG_FUNC, "No genp.");
    if (!m_gen)
        return;
    // The list of current games may be shorter than when the number was set, so an index outside
    // it falls back to the first game before anything reads a name with it.
    if (m_gen->currentGameNum < 0 || m_gen->currentGameNum >= m_gen->numCurrentGames)
        m_gen->SetCurrentGame(0);
    DoStartingCB(true);
}

// With first false the bottom row is not spaced again and the right-hand panel is not rebuilt; the
// texts, the title picture and the games list are set up either way.
void MainCC::DoStartingCB(bool first)
{
    if (!eng_main_window)
        return;
    // A command left over from an earlier visit must not run on the first tick of this one.
    m_pending_command = MAIN_CMD_NONE;
    m_game.Get<MainMenuHost>()->ClearForcedCardFaces();

    // These are hidden before the bottom row is laid out below, because the row takes in only
    // controls that are shown; m_Friends and m_OCM stand in both lists.
    MWinButton *unused[] = {m_BonusBg, m_BonusNote, m_BonusMarker, m_BonusInfo, m_Compete, m_Challenge,
                            m_OCM,     m_Tab,       m_GamesFavs,   m_FavsAdd,   m_FavsDel,  m_Friends};
    for (MWinButton *b : unused)
        if (b)
            b->Hide();
    if (m_OCM && m_OtherGames)
        m_OtherGames->SetText(EngLanguagesGetText("Main_OtherGames"));

    eng_main_window->SetTitle(m_game.Get<DeckScreensHost>()->GetMainProgramName());
    // The player's name goes in before the panel is shown: the panel may prepare the game's
    // default layout under a note drawn at once, and until then the button shows its language
    // text with the "%1" still in it.
    if (m_PlayerChange)
    {
        _UserInfo *info = m_game.Get<PlayersHost>()->GetUserInfo();
        // The stored name fills a fixed-size field that need not end in a zero, hence one extra
        // byte and an explicit terminator. The sizeof does not read through info, so the
        // declaration is valid with a null info, which leaves the name empty.
        char name[sizeof(info->name) + 1] = "";
        if (info)
        {
            memcpy(name, info->name, sizeof(info->name));
            name[sizeof(info->name)] = 0;
        }
        char text[128] = "";
        // If the language text cannot be filled in, the button shows the bare name.
        if (!EngLanguagesSetStringFromTokenWith1Arg("Main_PlayerName", name, text, sizeof(text)))
            snprintf(text, sizeof(text), "%s", name);
        m_PlayerChange->SetText(text);
        m_PlayerChange->SetText2("");
    }

    // Everything that places the screen's own controls comes before the game is chosen: that
    // may prepare the game's layout under a note drawn at once, and the frames drawn then show
    // the menu as the player will see it (the bottom row spaced, the title picture in place).
    CreateGraphics();
    if (m_KivTextPic)
    {
        _Dimension a = *m_KivTextPic->GetAreaP();
        // The picture gets a height of 35 around its old centre: y 100 and height 50 give centre
        // 125 and a new y of 107.5. Running it again on that result gives centre 125 once more, so
        // repeated starts do not move the picture.
        const float centre = a.y + a.height / 2;
        m_KivTextPic->SetArea(a.x, centre - 35.0f / 2, a.width, 35);
        m_KivTextPic->SetBackTexButToNone();
        if (EngTexture *t = m_game.Get<MainMenuHost>()->GetTitleTexture(0))
            m_KivTextPic->SetCustomTexture(t);
    }

    if (first && m_MainWin)
    {
        MWinButton *row[16];
        int n = 0;
        MWinButton *order[] = {m_Options, m_Videos, m_Friends, m_Tips, m_OCM, m_OtherGames, m_PlayerChange,
                               m_About, m_Exit};
        for (MWinButton *b : order)
            if (b && b->IsShown() && n < 16)
                row[n++] = b;
        // Fewer than three shown buttons stay where the layout put them.
        if (n >= 3)
        {
            m_MainWin->SpaceGroupOfButtons(row, n, 1, 0);
            m_MainWin->CenterGroupOfButtons(row, n, 1, 0);
        }
    }

    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (MWinChoice *type = MWinChoice::From(m_Type))
    {
        type->ChoiceSetStringsLanguageToken(4, "Main_TypeList");
        // The choice control is tied directly to the player's mainPanelType. That is why the click
        // on m_Type in ButtonsCallback only rebuilds the panel and does not read the selection
        // itself. The registration has to be renewed on each start, as another player's options
        // may be loaded by then.
        if (options)
            type->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->mainPanelType), 0);
    }

    SelectGameFromOptions();
    UpdateGameButtons(first);

    if (eng_current_device)
        eng_current_device->SetViewportFullScreen();

    // The first start of this controller begins half way through the fade cycle, where the title
    // is fully shown, with one of the two title pictures picked at random. Later starts carry on
    // from the phase they left.
    if (m_first_start)
    {
        m_fade_phase = 3.14159265f;
        m_wanted_face = (EngUInt8)(rand() % 2);
        m_fade_last = 0;
        m_fade_before = 0;
        m_first_start = false;
    }
    // No picture has the number -1, so the next fade step sets the wanted texture even if its
    // number has not changed; the title picture was set to number 0 above.
    m_shown_face = -1;
    IdleTick();
}

// The current game is set before the list is built, because SetupGamesList takes its selected row
// from m_gen.
void MainCC::SelectGameFromOptions()
{
    m_gen->SetCurrentGame(GetCurGameFromOptions());
    SetupGamesList();
}

// The stored number is checked against the games now available: with 12 games, 0 to 11 pass, while
// 12 or a negative number is reported and read as 0. The stored option itself is left unchanged.
int MainCC::GetCurGameFromOptions()
{
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (!options || !m_gen)
        return 0;
    const int n = options->mainMenuGame;
    if (n < 0 || n >= m_gen->numCurrentGames)
    {
        DebugError(ENG_FUNC, "Invalid game num %d", n);
        return 0;
    }
    return n;
}

// --- Games list ---

const char *MainCC::GetGameListText(int row)
{
    return m_gen ? m_gen->GetGameDisplayName(row, 0) : "";
}

void MainCC::SetupGamesList()
{
    MWinPanel *list = MWinPanel::From(m_Games);
    if (!list)
        return;
    const int n = m_gen->numCurrentGames;
    _Dimension a = *list->GetAreaP();
    // The list grows by 40 per game up to 330: 5 games give 200, 8 give 320, and from 9 on (360)
    // the height stays at 330 and the list has to scroll.
    const float h = std::min(40.0f * n, 330.0f);
    list->SetArea(a.x, 60, a.width, h);
    list->PanelSetStringsCallback(n, n <= 10 ? n : -1, MainCCGameListStringCB, this);
    list->PanelSetPos(m_gen->currentGameNum, 0, 0);
    // The scroll position kept by GamesListCB is put back after the selection, so it has the last
    // word on which rows are in view. A negative value means none has been kept yet.
    if (m_list_scroll_pos >= 0)
        list->PanelSetTopPos((float)m_list_scroll_pos);
}

// The click is written to the options first and then read back through GetCurGameFromOptions, so a
// list position without a game goes through the same range check as a stored one.
void MainCC::GamesListCB()
{
    MWinPanel *list = MWinPanel::From(m_Games);
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (!list || !options)
        return;
    options->mainMenuGame = list->PanelGetPos();
    m_list_scroll_pos = (int)list->PanelGetTopPos();
    m_gen->SetCurrentGame(GetCurGameFromOptions());
    GameSelected();
}

void MainCC::GameSelected()
{
    DebugNote("Main menu game: [%s]", m_gen ? m_gen->GetGameName(m_gen->currentGameNum) : "");
    UpdateGameButtons(true);
    m_game.Get<MainMenuHost>()->UpdateDeckColoursForCurrentGame();
    // The help screen shows help for the current game. Going to the main menu and back makes it
    // start again, now with the newly selected game.
    if (m_screens && m_screens->GetCurrentScreen() == KIV_SCREEN_HELP)
    {
        m_screens->GotoScreen(KIV_SCREEN_MAIN, nullptr);
        m_screens->GotoScreen(KIV_SCREEN_HELP, nullptr);
    }
}

bool MainCC::HaveSavedGame()
{
    return m_gen && m_game.Get<PlayersHost>()->GetUserInfo() && m_gen->CheckForSavedGame();
}

// Needs m_gen->currentGameNum to be set already. The continue and quit buttons follow the saved
// game, so this has to run again whenever a save is removed, as EndCurrentGame does.
void MainCC::UpdateGameButtons(bool refresh_panel)
{
    if (m_GameTitle)
        m_GameTitle->SetText(m_gen->GetGameDisplayName(m_gen->currentGameNum, 0));
    if (refresh_panel)
        ShowTypePanel();
    const bool saved = HaveSavedGame();
    for (MWinButton *b : {m_ContinueGame, m_QuitGame})
        if (b)
            saved ? b->Enable() : b->Disable();
}

// --- Right-hand panel ---

void MainCC::ShowTypePanel()
{
    // The anchor marks the end of the menu's own controls: everything after it in the window is
    // taken to belong to the hosted panel and is removed. A menu control added behind m_Exit would
    // vanish at the first panel change.
    MWinButton *anchor = m_Exit ? m_Exit : m_About;
    MWinWindow *window = anchor ? anchor->GetWindow() : nullptr;
    if (!window)
        return;
    // The controls after the anchor are the previous panel's: it forgets them before they go.
    if (m_hosted)
        m_hosted->ClearButtonPointers();
    m_hosted = nullptr;
    // The last button is asked for again on each pass, since removing one changes it. A refused
    // removal ends the loop, which would otherwise meet the same button for ever.
    for (MWinButton *last = window->GetLastButton(); last && last != anchor; last = window->GetLastButton())
        if (!window->RemoveButton(last))
            break;
    MWinCollectionController *panel = GetPanelController();
    if (!panel)
        return;
    // The new panel may still hold pointers from its use as a screen of its own; they go before it
    // creates controls here.
    panel->ClearButtonPointers();
    // Only controllers that also implement KivMenuPanel can put their controls in a foreign
    // window. For any other the right-hand side stays empty and m_hosted stays null.
    KivMenuPanel *builder = dynamic_cast<KivMenuPanel *>(panel);
    if (!builder)
    {
        DebugError(ENG_FUNC, "The panel cannot be shown in the main menu");
        return;
    }
    m_hosted = panel;
    // The controls must exist before the panel's StartingCB runs, as that is the step that sets
    // them up.
    builder->AddMainWinWindowButtonsToWindowNormal(window);
    panel->StartingCB(nullptr);
    _UserOptions *shown = m_game.Get<PlayersHost>()->GetUserOptions();
    DebugNote("Main menu panel %d shown.", shown ? (int)shown->mainPanelType : -1);
}

void MainCC::SetTypePanel(int type)
{
    if (MWinChoice *choice = MWinChoice::From(m_Type))
    {
        // The selection is set on the control and written to the options by hand, so that the
        // ShowTypePanel call below, which reads the options, sees the new type. Without the choice
        // control the options keep their value and the present panel is simply rebuilt.
        choice->ChoiceSetSelNoCB(type);
        if (_UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions())
            options->mainPanelType = (EngUInt8)type;
    }
    ShowTypePanel();
}

// --- Commands and tick ---

bool MainCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!button)
        return false;
    if (button == m_PlayerChange)
        m_pending_command = MAIN_CMD_CHANGE_PLAYER;
    else if (button == m_Type)
        ShowTypePanel();
    else if (button == m_Games)
        GamesListCB();
    else if (button == m_NewGame)
        m_pending_command = MAIN_CMD_NEW_GAME;
    else if (button == m_ContinueGame)
        m_pending_command = MAIN_CMD_CONTINUE;
    else if (button == m_QuitGame)
        EndGame();
    else if (button == m_About)
        AboutCB();
    else if (button == m_Options)
        OptionsCB();
    else if (button == m_OtherGames)
        GameAdsCB();
    else if (button == m_Videos)
        m_screens->GotoScreen(KIV_SCREEN_VIDEOS, nullptr);
    else if (button == m_KivTextPic)
        GoOnline();
    else if (button == m_Tips)
        TipsCB();
    else if (button == m_Exit)
        m_pending_command = MAIN_CMD_EXIT;
    else
    {
        _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
        if (!options || options->mainPanelType > MAIN_PANEL_SCORES)
            return true;
        MWinCollectionController *panel = GetPanelController();
        return panel ? panel->ButtonsCallback(button, info) : true;
    }
    return true;
}

void MainCC::TickCB()
{
    if (m_pending_command == MAIN_CMD_NONE)
    {
        IdleTick();
        return;
    }
    const int command = m_pending_command;
    // Cleared before the command runs, so that a command is carried out once even if it leaves
    // this screen, and one that it sets itself is kept for the next tick.
    m_pending_command = MAIN_CMD_NONE;
    switch (command)
    {
    case MAIN_CMD_NEW_GAME: NewGameCommand(); break;
    case MAIN_CMD_CONTINUE: ContinueGame(); break;
    case MAIN_CMD_CHANGE_PLAYER: ChangePlayer(); break;
    case MAIN_CMD_GO_ONLINE: GoOnline(); break;
    case MAIN_CMD_EXIT: EngMiscQuitProgram(); break;
    default: DebugError(ENG_FUNC, "Unknown button command %d", command); break;
    }
}

// The type test matches the one in IdleTick: a panel is asked for its next poll time exactly when
// it would also be ticked. Changing one range means changing the other.
double MainCC::NextPollTime(double now)
{
    if (!m_game)
        return -1;
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (options && options->mainPanelType >= MAIN_PANEL_HELP && options->mainPanelType <= MAIN_PANEL_SCORES)
        if (MWinCollectionController *panel = GetPanelController())
            return panel->NextPollTime(now);
    return -1;
}

void MainCC::IdleTick()
{
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (options && options->mainPanelType >= MAIN_PANEL_HELP && options->mainPanelType <= MAIN_PANEL_SCORES)
        if (MWinCollectionController *panel = GetPanelController())
            panel->TickCB();
    m_badge.Tick(1.0f);
    if (m_KivTextPic)
        TitleFadeTick();

    if (EngKeyStates[KEY_O] && m_MainWin)
    {
        MWinButton *active = m_MainWin->GetActiveButton();
        // While a list or a text field is active, the letter belongs to it and does not open the
        // options.
        const bool typing = active && (active->GetType() == MWIN_BUTTON_PANEL ||
                                       active->GetType() == MWIN_BUTTON_TEXT_EDIT);
        if (!typing)
        {
            // The key state is used up here; otherwise a key still held down would count as a new
            // press on a following tick.
            EngKeyStates[KEY_O] = 0;
            OptionsCB();
        }
    }
}

namespace
{
// The title's fade steps at most this often: smooth to the eye, and the menu is drawn no faster
// for it than that. Each step covers the time since the last.
const double MAIN_TITLE_STEP = 1.0 / 20;
const double MAIN_TITLE_STEP_EARLY = 0.005;
// The fade phase's radians a second (the throb moves its phase by twice its step, the step being
// 2 / 15 of the seconds passed), and the phase from which 15 x (1 - cos) / 2 falls below 1 (the
// title no longer shows fully) up to 2 pi.
const double MAIN_TITLE_PHASE_RATE = 4.0 / 15.0;
const double MAIN_TITLE_FULL_FROM = 0.52231; // acos(13 / 15)
const double MAIN_TITLE_TWO_PI = 6.283185307179586;
} // namespace

// Tells how many seconds may pass before the title looks different. While it fades, that is one
// step of 0.05 s. While it shows fully, the wait runs to the point where it begins to dim: from
// phase 3.1416 that is (6.2832 - 0.5223 - 3.1416) / 0.2667, about 9.8 s. The time since the last
// step is taken off, never below 0, and without a title picture the answer is practically
// unlimited.
double MainCC::TitleRestTime() const
{
    if (!m_KivTextPic)
        return 1e9;
    double phase = std::fmod((double)m_fade_phase, MAIN_TITLE_TWO_PI);
    // fmod keeps the sign of its argument, so a negative phase is brought into 0 to 2 pi before it
    // is compared.
    if (phase < 0)
        phase += MAIN_TITLE_TWO_PI;
    double wait = MAIN_TITLE_STEP;
    if (phase >= MAIN_TITLE_FULL_FROM && phase < MAIN_TITLE_TWO_PI - MAIN_TITLE_FULL_FROM)
        wait = std::max(wait, (MAIN_TITLE_TWO_PI - MAIN_TITLE_FULL_FROM - phase) / MAIN_TITLE_PHASE_RATE);
    const double since = m_last_fade_time > 0 ? NowSeconds() - m_last_fade_time : 0;
    return std::max(0.0, wait - since);
}

void MainCC::TitleFadeTick()
{
    const double now = NowSeconds();
    // A wake from a rest a few milliseconds before the step's time (the wait's rounding) takes it.
    if (m_last_fade_time > 0 && now - m_last_fade_time < MAIN_TITLE_STEP - MAIN_TITLE_STEP_EARLY)
        return;
    float seconds = m_last_fade_time > 0 ? (float)(now - m_last_fade_time) : 0.0f;
    m_last_fade_time = now;
    // A long stall (a load) does not jump the fade; a rest of the still menu between steps does
    // not stop it.
    seconds = std::clamp(seconds, 0.0f, 0.5f);
    // The step is the one the menu's rest named: drawn, the loop rests again until the next.
    EngFrameChangesTimedStep timed;
    const float v = EngMiscThrobTick(&m_fade_phase, 2.0f * seconds / 15.0f, nullptr);
    // The last value was lower than both the one before it and the new one, so the fade has just
    // passed its lowest point: 0.02, 0.001, 0.01 swaps the pictures. The swap thus falls where the
    // title is all but invisible. Two equal values, as after the first start, do not trigger it.
    if (m_fade_before > m_fade_last && m_fade_last < v)
        m_wanted_face = m_wanted_face ? 0 : 1;
    // Multiplying by 15 and capping at 1 keeps the title solid for much of the cycle: a value of
    // 0.02 gives alpha 0.3, and 1/15 or more gives 1.
    const float alpha = std::min(15.0f * v, 1.0f);
    if ((signed char)m_wanted_face != m_shown_face)
    {
        if (EngTexture *t = m_game.Get<MainMenuHost>()->GetTitleTexture(m_wanted_face))
            m_KivTextPic->SetCustomTexture(t);
        m_shown_face = (signed char)m_wanted_face;
    }
    m_KivTextPic->SetAlpha(alpha);
    m_fade_before = m_fade_last;
    m_fade_last = v;
}

// --- Drawing and graphics ---

void MainCC::RenderCB(_MWinRenderStage stage)
{
    // Panel graphics and badges go on top of the finished windows, and only while the game state
    // is the main menu.
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS || m_game.Get<PlayersHost>()->GetGameState() != GAME_STATE_MAIN_MENU)
        return;
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (options && (options->mainPanelType == MAIN_PANEL_GAME || options->mainPanelType == MAIN_PANEL_SCORES))
        if (MWinCollectionController *panel = GetPanelController())
            panel->RenderCB(stage);
    if (!options || !m_badge.AreGraphicsCreated())
        return;
    // The state bytes are read as signed, so a stored 255 is -1 and still counts as new.
    // CreateGraphics repeats these four tests to decide whether the badge is loaded at all, so a
    // new badge needs its condition in both places.
    if ((signed char)options->mainMenuState2 < 0)
        DrawNewBadge(m_Friends);
    if ((signed char)options->videosSeen < 1)
        DrawNewBadge(m_Videos);
    if ((signed char)options->mainMenuState3 < 0)
        DrawNewBadge(m_Tips);
    if ((signed char)options->mainMenuAdvertState < 0)
        DrawNewBadge(m_OtherGames);
}

void MainCC::DrawNewBadge(MWinButton *button)
{
    if (!button || !button->IsShown() || !eng_current_device)
        return;
    const _Dimension *s = button->GetScreenAreaP();
    // The badge of 40 by 30 overlaps the button's top right corner: a button at x 100, y 500 with
    // width 120 gets it at about x 193.3, y 488, so it sticks out 13.3 to the right and 12 above.
    m_badge.SetDrawAreaValues(s->x + s->width - 40.0f / 1.5f, s->y - 30.0f / 2.5f, 40, 30);
    eng_current_device->PrepareFor2D(true);
    m_badge.DrawAllSets();
    eng_current_device->RestoreAfter2D();
}

// Runs on each menu start as well as after the device objects are made again, hence the test for a
// badge that already exists. The title pictures do not depend on a player; the badge does, because
// its conditions are in the player's options.
void MainCC::CreateGraphics()
{
    m_game.Get<MainMenuHost>()->CreateTitleGraphics();
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (!options)
        return;
    const bool no_badge = (signed char)options->videosSeen >= 1 && (signed char)options->mainMenuState3 >= 0 &&
                          (signed char)options->mainMenuAdvertState >= 0 &&
                          (signed char)options->mainMenuState2 >= 0;
    if (no_badge || m_badge.AreGraphicsCreated())
        return;
    if (m_badge.LoadFromFile("Data\\Main", "0134.dat", 0))
        m_badge.CreateGraphics();
}

void MainCC::ReleaseGraphics()
{
    m_badge.Destroy();
    if (m_game)
        m_game.Get<MainMenuHost>()->ReleaseTitleGraphics();
}

// --- Tips ---

const char *MainCC::GetTipTitle(int index)
{
    return index >= 0 && index < MAIN_NUM_TIPS ? kTips[index].title : kTips[0].title;
}

const char *MainCC::GetTipBody(int index)
{
    return index >= 0 && index < MAIN_NUM_TIPS ? kTips[index].body : kTips[0].body;
}

void MainCC::TipsCB()
{
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (!m_mwin || m_mwin->IsPopupOn() || !options)
        return;
    // Each click moves on one tip: a stored 255 reads as -1 and gives tip 0, and the last tip is
    // followed by tip 0 again. The new number is stored before ShowTip, which reads it from the
    // options.
    int index = (signed char)options->mainMenuState1 + 1;
    if (index >= MAIN_NUM_TIPS)
        index = 0;
    options->mainMenuState1 = (EngUInt8)index;
    ShowTip();
}

void MainCC::ShowTip()
{
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (!m_mwin || !options)
        return;
    int index = (signed char)options->mainMenuState1;
    // A stored number outside the table is reported and put back to 0, so that previous and next
    // count from the tip actually shown.
    if (index < 0 || index >= MAIN_NUM_TIPS)
    {
        DebugError(ENG_FUNC, "Bad tip num %d (%d).", index, MAIN_NUM_TIPS);
        index = 0;
        options->mainMenuState1 = 0;
    }
    // The popup's three answers are relabelled, and TipPopupCB depends on this order: yes is
    // previous, no is next and cancel is done.
    m_mwin->PopupSetYesNoCancelTexts(EngLanguagesGetText("Common_PreviousShort"),
                                     EngLanguagesGetText("Common_NextShort"),
                                     EngLanguagesGetText("Common_ButtonDone"));
    m_mwin->PopupSetFixedBoxSize(400, 220);
    m_mwin->PopupYesNoCancel(EngLanguagesGetText(GetTipTitle(index)), EngLanguagesGetText(GetTipBody(index)),
                             MainCCTipPopupCB, this);
}

// Previous and next wrap round the table and open the popup again with the new tip, so the chain
// ends only with another answer. With 14 tips, previous from 0 gives 13 and next from 13 gives 0.
void MainCC::TipPopupCB(char result)
{
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (!options)
        return;
    int index = (signed char)options->mainMenuState1;
    if (result == MWIN_POPUP_RESULT_OK) // previous
        index = index <= 0 ? MAIN_NUM_TIPS - 1 : index - 1;
    else if (result == MWIN_POPUP_RESULT_NO) // next
        index = index >= MAIN_NUM_TIPS - 1 ? 0 : index + 1;
    else
        return; // done
    options->mainMenuState1 = (EngUInt8)index;
    ShowTip();
}

// --- Other screens ---

void MainCC::AboutCB()
{
    m_screens->GotoScreen(KIV_SCREEN_ABOUT, nullptr);
}

void MainCC::OptionsCB()
{
    m_screens->GotoScreen(KIV_SCREEN_OPTIONS, nullptr);
}

void MainCC::GameAdsCB()
{
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (!options)
        return;
    // The first click takes the new badge off this button, even when the screen then turns out not
    // to be available.
    if ((signed char)options->mainMenuAdvertState < 0)
    {
        options->mainMenuAdvertState = 0;
        options->advertCounter = 3;
    }
    if (!m_game.Get<MainMenuHost>()->SetupOtherGames() || !GetController(KIV_SCREEN_GAME_ADS))
    {
        DebugError(ENG_FUNC, "No game ads CC.");
        return;
    }
    m_screens->GotoScreen(KIV_SCREEN_GAME_ADS, nullptr);
}

void MainCC::GoOnline()
{
    m_game.Get<MainMenuHost>()->SaveState();
    m_game.Get<MainMenuHost>()->GoOnline(EngLanguagesGetText("Misc_GoOnline"));
}

void MainCC::ChangePlayer()
{
    // The order matters: control pointers go first, alwaysStart is cleared while the player's
    // options are still loaded so that the save includes it, and only then is the player unloaded
    // and the player list shown.
    ClearButtonPointers();
    if (_UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions())
        options->alwaysStart = 0;
    m_game.Get<MainMenuHost>()->SaveAndUnloadCurrentUser();
    m_game.Get<DeckScreensHost>()->SetGameState(GAME_STATE_CHOOSING_PLAYER);
    m_screens->GotoScreen(KIV_SCREEN_USERS, nullptr);
}

// --- Starting and ending games ---

void MainCC::NewGameCommand()
{
    _UserSingleGameOptions *game_options = m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame();
    // The offer to learn the game appears only for a game this player has never played, that has a
    // tutorial video but no tutorial script. In every other case the game starts at once.
    if (game_options && game_options->timesPlayed == 0 &&
        !m_game.Get<InGameHost>()->HasTutorialScriptForCurrentGame() &&
        m_game.Get<InGameHost>()->GetTutorialVideoTypeForCurrentGame() != 0 && m_mwin)
    {
        m_mwin->PopupYesNo(nullptr, EngLanguagesGetText("Main_LearnGamePrompt"), MainCCLearnGamePopupCB, this);
        return;
    }
    StartNewGame();
}

void MainCC::LearnGamePromptDone(char result)
{
    _UserSingleGameOptions *game_options = m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame();
    // Counting the game as played once, whatever the answer, keeps the question from coming up
    // again. Choosing the video starts no game; the player does that afterwards.
    if (game_options && game_options->timesPlayed == 0)
        game_options->timesPlayed = 1;
    if (result == MWIN_POPUP_RESULT_OK)
        m_game.Get<InGameHost>()->ShowTutorialVideo();
    else
        StartNewGame();
}

void MainCC::RecordSavedGameAsLost()
{
    if (!HaveSavedGame())
        return;
    // Resuming loads the save into m_gen, since the statistics are taken from the current game;
    // whatever m_gen held is replaced. A save whose game was already over is not counted as a
    // loss.
    if (m_gen->ResumeSavedGameIfAny(0) && !m_gen->gen.gameOver)
        m_game.Get<MainMenuHost>()->AddCurrentGameToStats(0, 1);
}

void MainCC::AbandonSavedGame()
{
    m_game.Get<MainMenuHost>()->StopPlayback();
    RecordSavedGameAsLost();
}

void MainCC::ResetAfterStart()
{
    m_game.Get<MainMenuHost>()->ResetGameTime();
    m_game.Get<PlayersHost>()->ResetCurrentScore();
    m_game.Get<InGameHost>()->RestartTutorialsIfOn();
}

void MainCC::StartNewGame()
{
    m_game.Get<UserGame>()->EndSplash();
    m_game.Get<MainMenuHost>()->StopPlayback();
    AbandonSavedGame();
    StartGame(false, 0, true, -1);
    ResetAfterStart();
    // Set after the start because it describes the deal just made: 0 for a random deal, 1 in
    // StartGameWithDealNumber.
    m_gen->gen.vars.numberedDeal = 0;
}

// The saved time is taken up after the game has been resumed. ResetAfterStart is not used here, as
// it would put the game time back to zero.
void MainCC::ContinueGame()
{
    m_game.Get<UserGame>()->EndSplash();
    StartGame(true, 0, true, -1);
    m_game.Get<MainMenuHost>()->ResumeGameTimeFromOptions();
    m_game.Get<PlayersHost>()->ResetCurrentScore();
}

void MainCC::StartGameWithDealNumber(unsigned deal)
{
    // DoStartGame takes 0 to mean a random deal, so 0 cannot be played as a deal number.
    if (deal == 0)
        return;
    RecordSavedGameAsLost();
    StartGame(false, deal, true, -1);
    ResetAfterStart();
    m_gen->gen.vars.numberedDeal = 1;
}

void MainCC::StartGame(bool continue_game, unsigned deal, bool leave_screens, int position)
{
    // The deal number is dealt whatever position is given: a typed number is the deal played.
    if (position < 0)
        position = GetCurGameFromOptions();
    if (leave_screens && m_screens)
        m_screens->End(-1);
    DoStartGame(position, continue_game, deal);
    m_game.Get<MainMenuHost>()->AfterGameStarted();
    if (GameCC *panel = GetGameCC())
        panel->SetupAutoplayEntries();
    // A resumed game marked as not counted, with no tutorials running, asks for the tutorial to be
    // started again.
    if (continue_game && m_gen->gen.vars.notCounted && !m_game.Get<InGameHost>()->AreTutorialsOn())
        m_game.Get<InGameHost>()->SetTutorialStartRequest(2);
    m_game.Get<MainMenuHost>()->ClearLastAddedScore();
}

void MainCC::DoStartGame(int position, bool continue_game, unsigned deal)
{
    m_game.Get<DeckScreensHost>()->SetGameState(GAME_STATE_PLAYING);
    m_game.Get<MainMenuHost>()->PrepareTableForPlay();
    m_gen->SetCurrentGame(position);
    // A deal is made even when continuing. The resume below then replaces it, and if there is no
    // save to resume, the player still has a complete new game.
    if (deal == 0)
        m_gen->StartNewGame(1);
    else
        m_gen->StartNewGameWithSeed((int)deal, 1);
    if (continue_game)
        m_gen->ResumeSavedGameIfAny(0);
    m_gen->CheckCardsAfter("main menu start game", 1);
}

void MainCC::EndGame()
{
    EndCurrentGame(1);
}

// Ends the saved game as a loss and leaves the menu without one. The mode decides about the
// display: above 0 it is always refreshed, below 0 only if the main menu is on and current, and at
// 0 not at all.
void MainCC::EndCurrentGame(signed char mode)
{
    m_gen->ResumeSavedGameIfAny(0);
    m_game.Get<MainMenuHost>()->ResumeGameTimeFromOptions();
    m_game.Get<PlayersHost>()->ResetCurrentScore();
    // The statistics are added while the resumed game and its time are still in place;
    // ResetAfterStart and Init below wipe them. A game played with tutorials on is not recorded.
    if (!m_game.Get<InGameHost>()->AreTutorialsOn())
        m_game.Get<MainMenuHost>()->AddCurrentGameToStats(0, 1);
    m_gen->gen.vars.moveCount = 0;
    ResetAfterStart();
    m_gen->DeleteSavedGame();
    m_gen->Init(1);
    // The refresh comes after the save is deleted, so HaveSavedGame answers false and the continue
    // and quit buttons are disabled.
    if (mode > 0)
        UpdateGameButtons(true);
    else if (mode < 0 && m_mwin && m_mwin->IsOn() && m_screens &&
             m_screens->GetCurrentScreen() == KIV_SCREEN_MAIN)
        UpdateGameButtons(true);
    m_game.Get<MainMenuHost>()->ClearLastAddedScore();
}
