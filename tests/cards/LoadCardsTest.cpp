// LoadCards: card size, naming callbacks and the generation of the current deck.

#include "CardsWorldFixture.h"
#include "engine/core/EngFile.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// Runs the card loader against the game, cards and deck state that the fixture shares with its
// tests, with no graphics device present. The size and naming tests compare exact results, while
// the tests of loading and deck generation follow the failure paths and recognise them by return
// values and log text. Tests that need the naming callbacks install them first, inside a scratch
// folder, and then point the cards at a folder for generated pictures.
class LoadCardsTest : public CardsWorldFixture
{
};

TEST_F(LoadCardsTest, CardSizeFromScalesAndAspect)
{
    // Width is 5.8 times x scale and x aspect, height 8.12 times y scale and y aspect. Thickness
    // follows the mean scale only: scales 1 and 2 give 1.5, so 0.05 becomes 0.075. In the third
    // case the aspects change width and height but leave thickness and scales alone. An x scale of
    // 0 ends up as 1.
    struct Case
    {
        float x, y, aspect_x, aspect_y;
        float width, height, thickness, x_scale, y_scale, mean;
    } cases[] = {
        {1, 1, 1, 1, 5.8f, 8.12f, 0.05f, 1, 1, 1},
        {0, 2, 1, 1, 5.8f, 16.24f, 0.075f, 1, 2, 1.5f},
        {1, 1, 1.25f, 0.5f, 7.25f, 4.06f, 0.05f, 1, 1, 1},
    };
    for (auto &c : cases)
    {
        // The dimensions are global, so they are reset to keep one case's results from reaching
        // the next.
        load_cards_dimensions = {1, 1, 1, 0, 0, 0, 0, 0};
        game.aspectX = c.aspect_x;
        game.aspectY = c.aspect_y;
        loader->SetupDimensions(c.x, c.y, ENG_LAYOUT_DESKTOP);
        const _LoadCardsDimensions &d = load_cards_dimensions;
        EXPECT_FLOAT_EQ(d.card_width, c.width);
        EXPECT_FLOAT_EQ(d.card_height, c.height);
        EXPECT_FLOAT_EQ(d.card_thickness, c.thickness);
        EXPECT_FLOAT_EQ(d.half_width, c.width / 2);
        EXPECT_FLOAT_EQ(d.x_scale, c.x_scale);
        EXPECT_FLOAT_EQ(d.y_scale, c.y_scale);
        EXPECT_FLOAT_EQ(d.mean_scale, c.mean);
        EXPECT_FLOAT_EQ(cards->GetCardWidth(), c.width);
        EXPECT_FLOAT_EQ(cards->GetCardHeight(), c.height);
        EXPECT_FLOAT_EQ(cards->GetCardThickness(), c.thickness);
    }
}

TEST_F(LoadCardsTest, CallbacksNameTheDeckFiles)
{
    {
        ScratchFolder scratch;
        ASSERT_TRUE(scratch.Path()[0]);
        CardsLog log;
        loader->SetupCallbacks(nullptr, nullptr, ENG_LAYOUT_DESKTOP);
        EXPECT_TRUE(log.Has("Could not set deck paths")) << log.All(); // no Data folder here
    }
    // The last argument decides the extension here: 1 gives .png and 0 gives .tga.
    EXPECT_STREQ(cards->GetTextureFileName("CardSpace", CARDS_PATH_CARD_SPACES, 1),
                 "Data\\Deck/CardSpace.png");
    EXPECT_STREQ(cards->GetTextureFileName("Blank", CARDS_PATH_LETTERS, 0), "Data\\Letters/Blank.tga");
    EXPECT_STREQ(LoadCardsGetXfileName(CARDS_XFILE_DECK_SIDE), "0180.dat");
    EXPECT_EQ(LoadCardsGetXfileName(CARDS_XFILE_TYPE_1), nullptr);
    EXPECT_EQ(LoadCardsGetPath(CARDS_PATH_GENERATED_CARDS), nullptr);

    // The back and the side only when the generator made them.
    TempFolder folder("cards-loader");
    ASSERT_FALSE(folder.Path().empty());
    cards->SetGeneratedCardsFolder(folder.Path().c_str());
    // Starts at 1 so that the 0 expected below proves the callback wrote it, even when it returns
    // no name.
    char half = 1;
    EXPECT_EQ(LoadCardsGetMcTextureFilenameCB(&game, cards.get(), CARDS_TEXTURE_BACK, &half, 0, loader.get()),
              nullptr);
    EXPECT_EQ(half, 0);
    const std::string back = folder.File("ba.tga");
    // One byte is enough, because the callback names the file without needing a valid picture in
    // it.
    ASSERT_TRUE(EngFileOpenWriteAndClose(back.c_str(), 0, "x", 1));
    EXPECT_EQ(std::string(LoadCardsGetMcTextureFilenameCB(&game, cards.get(), CARDS_TEXTURE_BACK, &half, 0,
                                                          loader.get())),
              back);
    // The back now exists but the side does not, so one generated file does not vouch for the
    // other.
    EXPECT_EQ(
        LoadCardsGetMcTextureFilenameCB(&game, cards.get(), CARDS_TEXTURE_DECK_SIDE, &half, 0, loader.get()),
        nullptr);
    EXPECT_STREQ(LoadCardsGetMcTextureFilenameCB(&game, cards.get(), CARDS_TEXTURE_BACK_FALLBACK, &half, 0,
                                                 loader.get()),
                 "Data\\CardBacks\\Back Blue.jpg");
    EXPECT_STREQ(
        LoadCardsGetMcTextureFilenameCB(&game, cards.get(), CARDS_TEXTURE_SHADOW, &half, 0, loader.get()),
        "Data\\Main\\0157.dat");
    EXPECT_EQ(LoadCardsGetMcTextureFilenameCB(&game, cards.get(), CARDS_TEXTURE_SPACES_SHEET, &half, 0,
                                              loader.get()),
              nullptr);
}

TEST_F(LoadCardsTest, MissingGeneratedBackFallsBack)
{
    {
        ScratchFolder scratch;
        loader->SetupCallbacks(nullptr, nullptr, ENG_LAYOUT_DESKTOP);
    }
    // With no generated back here the callback gives no name, which sends LoadCardBack on to the
    // fallback picture.
    cards->SetGeneratedCardsFolder("/nonexistent-deck-folder");
    CardsLog log;
    EXPECT_FALSE(cards->LoadCardBack(&game)); // no device here: nothing loads
    EXPECT_TRUE(log.Has("No texture filename (normal)"));
    EXPECT_TRUE(log.Has("Normal texture does not exist - using fallback"));
    EXPECT_TRUE(log.Has("Could not load normal texture - trying fallback"));
}

TEST_F(LoadCardsTest, FailedGenerationTriesDeckZeroOnce)
{
    // No deck folders are set, so no deck can be generated: a deck outside the list becomes deck 0,
    // which (not being a listed standard deck either) is tried once more before giving up.
    SetCurrentDeck(5);
    CardsLog log;
    EXPECT_EQ(loader->GenerateDeckIfNeeded(1, 0, 0), -1);
    // The switch from deck 5 to deck 0 stays in force although the call failed.
    EXPECT_EQ(CurrentDeck(), 0);
    EXPECT_TRUE(log.Has("Generating deck failed, trying deck 0.")) << log.All();
    EXPECT_TRUE(log.Has("Could not generate deck."));
    // Without the player's options nothing is tried.
    game.hasPlayer = false;
    EXPECT_EQ(loader->GenerateDeckIfNeeded(1, 0, 0), -1);
}

TEST_F(LoadCardsTest, DeckMarkGoesToTheDeckState)
{
    game.deckMark = 7;
    cards->SetPathFilenameCB(LoadCardsGetPath);
    CardsLog log;
    EXPECT_EQ(loader->CreateGraphics(), 0); // the faces cannot load without a device
    // The mark arrives even though CreateGraphics returned 0, so it does not depend on the faces
    // loading.
    EXPECT_EQ(deck_state.deck_mark, 7);
    EXPECT_TRUE(log.Has("LoadCards::LoadCardFaces() failed"));
    EXPECT_FALSE(loader->LoadAllCardFaces());
    // Non-zero starting values, adding up to 6, let the final 0 show that the defaults overwrote
    // them.
    _PrintCardsOptions print = {1, 2, 3};
    PrintCardsSetDefaultOptions(&print);
    EXPECT_EQ(print.image_size + print.shape + print.flag, 0);
}
