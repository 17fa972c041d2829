#pragma once
// The fake program around the card code: FakeCardsHost answers what the card set, the card
// loader and the deck code ask of the program, with the real card set and card loader, and
// FakeGameLog records what the fakes of this world and of FakeGame (FakeGame.h) were asked.

#include <memory>
#include <string>
#include <vector>

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"

// What the fakes were asked, in the order asked where it matters.
struct FakeGameLog
{
    // Boards: "cell rect ...", "table quality n", "sets list", "board table".
    std::vector<std::string> calls;
    std::vector<int> sounds;           // GenSound::Play
    std::vector<int> foundationSounds; // GenSound::PlayFoundationSound (rank)
    int endGameMusic = 0;
    int statsWins = 0;
    int scores = 0;  // GenScore::CalculateCurrentScore
    int effects = 0; // GenEffects::DoFoundation
    std::vector<int> views; // GenCameras::SetView
    int popups = 0;
    int gameOverScreens = 0; // the game-over screen started or gone to
    int returnsToMenu = 0;
    int snapshots = 0; // GenServices::SavedGameWritten (the saved game's preview written)
    // Steps of the game in order: "after deal" (the clock told the deal is dealt), "autoplay"
    // (the player's autoplay level asked), "arrows" (the tutorial arrows refreshed after the
    // pickable cards changed).
    std::vector<std::string> steps;
};

class FakeCardsHost : public CardsHost
{
public:
    FakeCardsHost();
    ~FakeCardsHost() override;

    Cards *GetCards() override { return cards.get(); }
    LoadCards *GetLoadCards() override { return loadCards.get(); }
    DecksLoadedState *GetDecksLoadedState() override { return &deckState; }
    _UserOptions *GetUserOptions() override { return hasPlayer ? &options : nullptr; }
    _ResolutionSettings *GetResolutionSettings() override { return &resolution; }
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout) override
    {
        *sx = aspectX;
        *sy = aspectY;
    }
    char GetPlayerDeckMark() override { return deckMark; }

    std::unique_ptr<Cards> cards;
    std::unique_ptr<LoadCards> loadCards;
    DecksLoadedState deckState;
    _UserOptions options;
    _ResolutionSettings resolution{};
    bool hasPlayer = true;
    float aspectX = 1, aspectY = 1;
    char deckMark = 0;
    FakeGameLog log;
};

