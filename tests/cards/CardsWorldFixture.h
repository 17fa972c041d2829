#pragma once
// A fixture with the card set and the card loader on the card host of CardsTestHost.h; no
// graphics device (pictures do not load).

#include "CardsTestHost.h"
#include "CardsTestSupport.h"
#include "cards/LoadCards.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <string.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

class CardsWorldFixture : public ::testing::Test
{
protected:
    CardsTestHost game;
    std::unique_ptr<Cards> cards;
    std::unique_ptr<_UserOptions> options = std::make_unique<_UserOptions>();
    _ResolutionSettings resolution{};
    DecksLoadedState deck_state;
    std::unique_ptr<LoadCards> loader;

    void SetUp() override
    {
        CardsTestWorld &w = CardsWorld();
        w = CardsTestWorld();
        memset(options.get(), 0, sizeof(*options));
        cards = std::make_unique<Cards>(&game);
        w.cards = cards.get();
        w.options = options.get();
        w.resolution = &resolution;
        w.deck_state = &deck_state;
        loader = std::make_unique<LoadCards>(&game);
        w.load_cards = loader.get();
    }
    void TearDown() override { CardsWorld() = CardsTestWorld(); }

    void SetCurrentDeck(short deck) { memcpy(options->deckOptions, &deck, sizeof(deck)); }
    short CurrentDeck()
    {
        short deck;
        memcpy(&deck, options->deckOptions, sizeof(deck));
        return deck;
    }
};
