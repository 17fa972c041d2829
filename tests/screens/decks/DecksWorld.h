#pragma once
// The world of the deck screen tests: a scratch home (documents, desktop and application data
// inside it), the real card set and card loader on the shared fake card host over the program's
// generated Data folder (the tests run beside it), a game behind the screens' hosts that holds the player's
// record and logs what the screens ask of it and the deck screens registry, on the shared
// screen-test world (tests/support/ScreenSuite.h).

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngTga.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinFonts.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "engine/core/EngPrefFolder.h"
#include "screens/decks/CardsScreens.h"
#include "screens/decks/Decks.h"
#include "screens/options/Options.h"
#include "screens/main/KivMWin.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/FakeCardsHost.h"
#include "tests/support/FakeHosts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenSuite.h"
#include "tests/support/TestFolders.h"

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DecksTestGame : public FakeScreenHosts
{
public:
    DecksTestGame()
    {
        memset(&info, 0, sizeof(info));
        strcpy(info.name, "Al");
        strcpy(info.country, "France");
        info.playerId = 42;
        host.resolution.card_texture_quality = 0;
        host.resolution.windowed = 1;
    }
    MWin *GetMWin() override { return mwin; }
    _UserOptions *GetUserOptions() override { return &host.options; }
    _ResolutionSettings *GetResolutionSettings() override { return &host.resolution; }
    _UserInfo *GetUserInfo() override { return &info; }
    int GetGameState() override { return state; }
    void SetGameState(int s) override { state = s; }
    void LeaveScreen() override
    {
        log.push_back("leave screen");
        if (mwin && mwin->GetScreensIfSet())
            mwin->GetScreensIfSet()->GoBack();
    }
    CardsHost *GetCardsHost() override { return &host; }
    const char *GetMainProgramName() override { return "Corvella"; }
    const char *GetProgramIdName() override { return "FreeCorvella"; }
    bool IsInternetUseAllowed(char) override { return true; }

    MWin *mwin = nullptr;
    FakeCardsHost host;
    _UserInfo info;
    int state = GAME_STATE_MAIN_MENU;
    std::vector<std::string> log;
};

// The registry of the tests: a first screen to come back to, and the deck screens.
class DecksTestScreens : public MWinScreens, public OptionsPageSource
{
public:
    class Home : public MWinCollectionController
    {
    public:
        bool CreateCollection(MWin *) override { return true; }
        void ClearButtonPointers() override {}
    };
    explicit DecksTestScreens(MWin *mwin) : MWinScreens(mwin, 0)
    {
        home.SetScreens(this);
        options = new OptionsCC(this);
        cards = new CardsScreens(this);
    }
    ~DecksTestScreens() override
    {
        RemoveAllScreens();
        delete cards;
        delete options;
    }
    OptionsPage *GetOptionsPage(int type) override
    {
        return type == OPTIONS_PAGE_DECKS ? cards->GetDecksCC() : nullptr;
    }
    MWinCollectionController *GetOptionsController() override { return options; }
    bool SetupAllScreensHook() override
    {
        return AddScreen(KIV_SCREEN_MAIN, &home) && cards->RegisterScreens();
    }
    void PreChangeHook() override
    {
        cards->ClearButtonPointers();
        GetMWin()->GetDesktop()->RemoveAllCollections();
    }

    Home home;
    OptionsCC *options;
    CardsScreens *cards;
};

class DecksSuite : public screen_test::ScreenSuite<DecksTestGame>
{
protected:
    // The program's generated Data folder is where the tests run; the working folder is the home.
    DecksSuite() : ScreenSuite("decks-world", false, false) {}
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::is_directory("Data/DeckSettings")) << "run beside the generated Data folder";
        for (const char *d : {"/home/Documents", "/home/Desktop", "/data", "/config"})
            std::filesystem::create_directories(dir + d);
        PrefFolderSetup("Corvella", false, nullptr);
        DebugClearLogs(0);
        ASSERT_NO_FATAL_FAILURE(ScreenSuite::SetUp());
        screens = new DecksTestScreens(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
        ASSERT_TRUE(screens->SetCurrentScreen(KIV_SCREEN_MAIN));
        screens->Start(1);
    }
    // The player's first deck, its loader's callbacks set, before the toolkit exists.
    std::unique_ptr<DecksTestGame> MakeGame() override
    {
        auto g = std::make_unique<DecksTestGame>();
        memcpy(g->host.options.deckOptions, &kFirstDeck, sizeof(kFirstDeck));
        g->host.loadCards->SetupCallbacks(nullptr, nullptr, ENG_LAYOUT_DESKTOP);
        return g;
    }
    void TearDown() override
    {
        delete screens;
        screens = nullptr;
        ScreenSuite::TearDown();
    }

    Cards *GetCards() { return game->host.cards.get(); }
    _DeckOptionsOld *DeckOptions() { return reinterpret_cast<_DeckOptionsOld *>(game->host.options.deckOptions); }
    std::string CommonDecks() const { return dir + "/data/Quillfen/Common/Card Decks"; }
    // Makes a player deck through the cards component and makes it current.
    int MakeDeck(const char *name)
    {
        if (DeckGenCreateNewDeck(GetCards(), name) != 1)
            return -1;
        DecksRefreshDeckList(GetCards());
        const int deck = DecksFindDeckByName(GetCards(), name);
        DeckOptions()->cur_deck_desktop = (EngInt16)deck;
        return deck;
    }
    std::string PopupText()
    {
        MWinButton *m = mwin->IsPopupOn() ? mwin->GetPopupMessageButton() : nullptr;
        return m && m->GetTextP() ? m->GetTextP() : "";
    }

    static constexpr EngInt16 kFirstDeck = 1;
    std::string dir = work.Path();
    ScopedEnv env_home{"HOME", (dir + "/home").c_str()};
    ScopedEnv env_data{"XDG_DATA_HOME", (dir + "/data").c_str()};
    ScopedEnv env_config{"XDG_CONFIG_HOME", (dir + "/config").c_str()};
    DecksTestScreens *screens = nullptr;
};
