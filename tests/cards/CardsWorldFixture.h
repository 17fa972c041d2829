#pragma once
// A fixture with the card set and the card loader on the shared fake card host; no graphics
// device (pictures do not load).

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
    FakeCardsHost game;
    std::unique_ptr<Cards> &cards = game.cards;
    _UserOptions *options = &game.options;
    _ResolutionSettings &resolution = game.resolution;
    DecksLoadedState &deck_state = game.deckState;
    std::unique_ptr<LoadCards> &loader = game.loadCards;

    // A card set without dimensions and options all zero, as the card code finds them before
    // the program has set anything.
    void SetUp() override
    {
        memset(options, 0, sizeof(*options));
        loader.reset();
        cards = std::make_unique<Cards>(&game);
        loader = std::make_unique<LoadCards>(&game);
    }

    void SetCurrentDeck(short deck) { memcpy(options->deckOptions, &deck, sizeof(deck)); }
    short CurrentDeck()
    {
        short deck;
        memcpy(&deck, options->deckOptions, sizeof(deck));
        return deck;
    }
};
