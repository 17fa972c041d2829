#pragma once
// A fixture with the card set, the card loader and the glue object around the stand-ins of
// CardsTestDoubles.h; no graphics device (pictures do not load).

#include "CardsTestDoubles.h"
#include "CardsTestSupport.h"
#include "cards/KivCards.h"
#include "cards/LoadCards.h"
#include "game/Game.h"
#include "rules/GenClass.h"
#include "screens/options/Sets.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>
#include <string.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

class CardsWorldFixture : public ::testing::Test
{
protected:
    Game game;
    std::unique_ptr<Cards> cards;
    std::unique_ptr<_UserOptions> options = std::make_unique<_UserOptions>();
    _ResolutionSettings resolution{};
    DecksLoadedState deck_state;
    std::unique_ptr<GenClass> gen;
    Sets sets{nullptr};
    std::unique_ptr<LoadCards> loader;
    std::unique_ptr<KivCards> kiv;

    void SetUp() override
    {
        CardsTestWorld &w = CardsWorld();
        w = CardsTestWorld();
        memset(options.get(), 0, sizeof(*options));
        cards = std::make_unique<Cards>(&game);
        gen = std::make_unique<GenClass>(&game);
        w.cards = cards.get();
        w.options = options.get();
        w.resolution = &resolution;
        w.deck_state = &deck_state;
        w.gen = gen.get();
        w.sets = &sets;
        loader = std::make_unique<LoadCards>(&game);
        w.load_cards = loader.get();
        kiv = std::make_unique<KivCards>(&game);
        w.kiv_cards = kiv.get();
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

// Makes an empty folder of its own the current one for its lifetime: the loader's deck folders
// are missing there, and what the loader creates goes there.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        m_entered = !m_folder.Path().empty() && getcwd(m_previous, sizeof(m_previous)) &&
                    chdir(m_folder.Path().c_str()) == 0;
    }
    ~ScratchFolder()
    {
        if (m_entered)
            (void)!chdir(m_previous);
    }
    const char *Path() const { return m_entered ? m_folder.Path().c_str() : ""; }

private:
    TempFolder m_folder{"cards-scratch"};
    char m_previous[1024] = "";
    bool m_entered = false;
};
