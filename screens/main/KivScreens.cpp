// The game's screen registry: the screen table, the sub-registries and the hooks around screen
// changes.

#include "screens/main/KivScreens.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"
#include "screens/main/GameOver.h"
#include "screens/decks/CardsScreens.h"
#include "screens/decks/Decks.h"
#include "screens/main/GamePanel.h"
#include "screens/main/Help.h"
#include "screens/main/InGame.h"
#include "screens/main/Main.h"
#include "screens/main/Pause.h"
#include "screens/main/PopupScreen.h"
#include "screens/main/Statbar.h"
// --- The information and online extras ---
#include "screens/extras/About.h"
#include "screens/extras/Friends.h"
#include "screens/extras/GameAdsCC.h"
#include "screens/extras/Layouts.h"
#include "screens/extras/Recommend.h"
// --- End of the extras ---
#include "screens/extras/Videos.h"
#include "screens/extras/VideosPlayer.h"
#include "screens/options/Display.h"
#include "screens/options/General.h"
#include "screens/options/Keys.h"
#include "screens/options/CamerasScreen.h"
#include "screens/options/Lights.h"
#include "screens/options/SetsScreen.h"
#include "screens/options/System.h"
#include "engine/core/EngScreens.h"
#include "screens/options/ModulesScreens.h"
#include "screens/options/Options.h"
#include "screens/options/Sounds.h"
#include "screens/options/StartupPage.h"
#include "screens/main/MainMenuHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/ScoresCC.h"
#include "screens/players/StatsCC.h"
#include "screens/players/UserScreens.h"

namespace
{
// The screens of the table in their creation order, each declared by its behaviour class.
const _MWinScreenDescriptor kiv_screens_entries[] = {
    MWinScreenDescriptorOf<MainCC>(),        MWinScreenDescriptorOf<AboutCC>(),
    MWinScreenDescriptorOf<GameCC>(),        MWinScreenDescriptorOf<ScoresCC>(),
    MWinScreenDescriptorOf<StatsCC>(),       MWinScreenDescriptorOf<OptionsCC>(),
    MWinScreenDescriptorOf<PauseCC>(),       MWinScreenDescriptorOf<HelpCC>(),
    MWinScreenDescriptorOf<GeneralCC>(),     MWinScreenDescriptorOf<DisplayCC>(),
    MWinScreenDescriptorOf<SoundsCC>(),      MWinScreenDescriptorOf<StartupCC>(),
    MWinScreenDescriptorOf<KeysCC>(),        MWinScreenDescriptorOf<PopupCC>(),
    MWinScreenDescriptorOf<GameOverCC>(),    MWinScreenDescriptorOf<FriendsCC>(),
    MWinScreenDescriptorOf<FriendsListCC>(), MWinScreenDescriptorOf<InGameCC>(),
    MWinScreenDescriptorOf<VideosCC>(),      MWinScreenDescriptorOf<PlayerCC>(),
    MWinScreenDescriptorOf<LayoutsCC>(),     MWinScreenDescriptorOf<StatbarCC>(),
    MWinScreenDescriptorOf<GameAdsCC>(),     MWinScreenDescriptorOf<RecommendCC>(),
    MWinScreenDescriptorOf<DesignerCC>(),
};
const int kiv_screens_count = (int)(sizeof(kiv_screens_entries) / sizeof(kiv_screens_entries[0]));

// The option pages that other screens show inside their own collections.
const unsigned kiv_option_pages[] = {KIV_SCREEN_GENERAL, KIV_SCREEN_DISPLAY, KIV_SCREEN_SOUNDS,
                                     KIV_SCREEN_STARTUP, KIV_SCREEN_KEYS,    KIV_SCREEN_LAYOUTS};
} // namespace

const _MWinScreenDescriptor *KivScreens::GetDescriptors(int *count)
{
    if (count)
        *count = kiv_screens_count;
    return kiv_screens_entries;
}

KivScreens::KivScreens(const MWinGame &game, MWin *mwin) : MWinScreens(mwin, 0)
{
    DebugExitIfFalse(bool(game), ENG_FUNC, "No game_p");
    m_game = game;
    for (const _MWinScreenDescriptor &entry : kiv_screens_entries)
    {
        if (entry.create && entry.id < KIV_SCREENS_TABLE_SIZE)
            m_table[entry.id] = entry.create(this, nullptr);
    }
    // The sub-registries in their order: the module screens, the player screens, the deck screens.
    m_modules_screens = new (std::nothrow) ModulesScreens(this);
    DebugExitIfFalse(m_modules_screens != nullptr, ENG_FUNC, "No memory (ModulesScreens)");
    m_user_screens = new (std::nothrow) UserScreens(this);
    // --- Deck screens ---
    m_cards_screens = new (std::nothrow) CardsScreens(this);
    DebugExitIfFalse(m_cards_screens != nullptr, ENG_FUNC, "No memory (CardsScreens)");
}

KivScreens::~KivScreens()
{
    RemoveAllScreens();
    delete m_modules_screens;
    m_modules_screens = nullptr;
    delete m_user_screens;
    m_user_screens = nullptr;
    delete m_cards_screens;
    m_cards_screens = nullptr;
    for (const _MWinScreenDescriptor &entry : kiv_screens_entries)
    {
        if (entry.id < KIV_SCREENS_TABLE_SIZE && m_table[entry.id])
        {
            if (entry.destroy)
                entry.destroy(m_table[entry.id]);
            m_table[entry.id] = nullptr;
        }
    }
}

MWinCollectionController *KivScreens::GetController(unsigned id) const
{
    return id < KIV_SCREENS_TABLE_SIZE ? m_table[id] : nullptr;
}

UserScreens *KivScreens::GetUserScreens()
{
    DebugExitIfFalse(m_user_screens != nullptr, ENG_FUNC, " ");
    return m_user_screens;
}

ModulesScreens *KivScreens::GetModulesScreens()
{
    DebugExitIfFalse(m_modules_screens != nullptr, ENG_FUNC, " ");
    return m_modules_screens;
}

CardsScreens *KivScreens::GetCardsScreens()
{
    DebugExitIfFalse(m_cards_screens != nullptr, ENG_FUNC, " ");
    return m_cards_screens;
}

void KivScreens::SetStartScreen()
{
    // With the player screens, their start screen is the first screen.
    if (m_user_screens)
        m_user_screens->SetStartScreen();
    else if (m_table[KIV_SCREEN_MAIN])
        SetCurrentScreen(KIV_SCREEN_MAIN);
}

bool KivScreens::SetupAllScreensHook()
{
    bool ok = true;
    for (unsigned id = 1; id < KIV_SCREENS_TABLE_SIZE; id++)
    {
        if (m_table[id] && !AddScreen(id, m_table[id]))
            ok = false;
    }
    // The sub-registries register their screens (the player screens with the country screen).
    if (m_user_screens && !m_user_screens->RegisterScreens(true))
        ok = false;
    if (m_modules_screens && !m_modules_screens->RegisterScreens())
        ok = false;
    if (m_cards_screens && !m_cards_screens->RegisterScreens())
        ok = false;
    SetStartScreen();
    return ok;
}

OptionsPage *KivScreens::GetOptionsPage(int type)
{
    // The pages of the screen table; the module and deck pages come from their sub-registries.
    unsigned id = 0;
    switch (type)
    {
    case OPTIONS_PAGE_MAIN: id = KIV_SCREEN_GENERAL; break;
    case OPTIONS_PAGE_DISPLAY: id = KIV_SCREEN_DISPLAY; break;
    case OPTIONS_PAGE_SOUNDS: id = KIV_SCREEN_SOUNDS; break;
    case OPTIONS_PAGE_STARTUP: id = KIV_SCREEN_STARTUP; break;
    case OPTIONS_PAGE_KEYS: id = KIV_SCREEN_KEYS; break;
    case OPTIONS_PAGE_DECKS: return m_cards_screens ? m_cards_screens->GetDecksCC() : nullptr;
    // --- The options module's pages and the deck chooser ---
    case OPTIONS_PAGE_BOARDS: return m_modules_screens ? m_modules_screens->GetSetsCC() : nullptr;
    case OPTIONS_PAGE_CAMERAS: return m_modules_screens ? m_modules_screens->GetCamerasCC() : nullptr;
    case OPTIONS_PAGE_LIGHTS: return m_modules_screens ? m_modules_screens->GetLightsCC() : nullptr;
    case OPTIONS_PAGE_SYSTEM: return m_modules_screens ? m_modules_screens->GetSystem() : nullptr;
    default: return nullptr;
    }
    return dynamic_cast<OptionsPage *>(GetController(id));
}

void KivScreens::ClearOptionButtonPointers()
{
    for (unsigned id : kiv_option_pages)
    {
        if (m_table[id])
            m_table[id]->ClearButtonPointers();
    }
    if (m_cards_screens)
        m_cards_screens->ClearButtonPointers();
}

void KivScreens::BeforeStartHook()
{
    ClearOptionButtonPointers();
    m_game.Get<OptionsHost>()->SetupClearColour(false);
    m_game.Get<MainMenuHost>()->CreateMenuGraphics();
}

void KivScreens::PreChangeHook()
{
    ClearOptionButtonPointers();
    // A world-list download of the scores screen stops before its screen goes.
    if (m_table[KIV_SCREEN_SCORES])
        static_cast<ScoresCC *>(m_table[KIV_SCREEN_SCORES])->StopWorldUpdate();
    if (m_modules_screens)
        m_modules_screens->ClearButtonPointers();
    if (GetMWin() && GetMWin()->GetDesktop())
        GetMWin()->GetDesktop()->RemoveAllCollections();
}

void KivScreens::AtEndHook()
{
    ClearOptionButtonPointers();
    // The status bar and the in-game column start from their rest state the next time.
    if (m_table[KIV_SCREEN_STATBAR])
        static_cast<StatbarCC *>(m_table[KIV_SCREEN_STATBAR])->Reset();
    if (m_table[KIV_SCREEN_IN_GAME])
        static_cast<InGameCC *>(m_table[KIV_SCREEN_IN_GAME])->ResetBar();
    m_game.Get<OptionsHost>()->SetupClearColour(false);
    m_game.Get<MainMenuHost>()->DestroyMenuGraphics();
}

bool KivScreens::RecreateGraphics()
{
    // Of the screens in the build only the main menu holds graphics of its own.
    bool ok = true;
    if (m_cards_screens && !m_cards_screens->CreateGraphics())
        ok = false;
    if (m_table[KIV_SCREEN_MAIN])
        static_cast<MainCC *>(m_table[KIV_SCREEN_MAIN])->CreateGraphics();
    // The options module's features screen reloads its picture when it is shown.
    if (m_modules_screens && !m_modules_screens->CreateGraphics())
        ok = false;
    // The extras: the advert pictures.
    if (m_table[KIV_SCREEN_GAME_ADS])
        static_cast<GameAdsCC *>(m_table[KIV_SCREEN_GAME_ADS])->RecreateGraphics();
    return ok;
}

void KivScreens::ReleaseGraphics()
{
    if (m_cards_screens)
        m_cards_screens->ReleaseGraphics();
    if (m_table[KIV_SCREEN_MAIN])
        static_cast<MainCC *>(m_table[KIV_SCREEN_MAIN])->ReleaseGraphics();
    if (m_modules_screens)
        m_modules_screens->ReleaseGraphics();
    // The extras: the advert pictures.
    if (m_table[KIV_SCREEN_GAME_ADS])
        static_cast<GameAdsCC *>(m_table[KIV_SCREEN_GAME_ADS])->ReleaseGraphics();
}
