// The card set without a device: picture names, the settings and what drawing needs.

#include "CardsTestSupport.h"
#include "engine/graphics/EngTexture.h"

#include <gtest/gtest.h>

#include <string>

// Exercises the card set directly: how it builds picture names, which settings it accepts, and how
// loading and drawing fail when something they need is absent. TestPath is the callback the tests
// install for folder lookups; it gives a folder for card spaces, an empty one for letters and null
// for other types. Each test makes its own CardsFixtureSet, so a callback or folder set in one
// does not carry into the next. Inside a test the order counts: the checks for a missing callback
// must run before SetPathFilenameCB.
static const char *TestPath(_CardsPathType type)
{
    switch (type)
    {
        case CARDS_PATH_CARD_SPACES:
            return "Data\\Deck";
        case CARDS_PATH_LETTERS:
            return "";
        default:
            return nullptr;
    }
}

TEST(CardsNames, LettersOfFacesBackAndSide)
{
    CardsFixtureSet set;
    // Suits 0 to 3 give h, s, d, c. An ace may be rank 1 or 14, while ranks 0 and -1 select the
    // back and the side instead of a face. A bad suit or rank spoils only its own letter, so suit
    // 4 with rank 5 gives "5?".
    struct Case
    {
        int suit, rank;
        const char *letters;
        const char *report;
    } cases[] = {
        {0, 14, "ah", nullptr},
        {0, 1, "ah", nullptr},
        {1, 10, "ts", nullptr},
        {3, 13, "kc", nullptr},
        {2, 11, "jd", nullptr},
        {1, 12, "qs", nullptr},
        {3, 7, "7c", nullptr},
        {2, 0, "ba", nullptr},
        {3, -1, "ds", nullptr},
        {4, 5, "5?", "Invalid suit specified"},
        {0, 15, "?h", "Invalid rank specified"},
    };
    for (auto &c : cases)
    {
        CardsLog log;
        EXPECT_STREQ(set.cards.GetCardFilenameLetters(c.suit, c.rank), c.letters) << c.suit << "/" << c.rank;
        if (c.report)
        {
            EXPECT_TRUE(log.Has(c.report)) << log.All();
        }
        else
        {
            EXPECT_EQ(log.Count(), 0) << log.All();
        }
    }
}

TEST(CardsNames, TextureFileNames)
{
    CardsFixtureSet set;
    CardsLog log;
    EXPECT_EQ(set.cards.GetTextureFileName("CardSpace", CARDS_PATH_CARD_SPACES, 1), nullptr);
    EXPECT_TRUE(log.Has("No path filename cb setup"));
    set.cards.SetPathFilenameCB(TestPath);
    // The last argument 1 selects png; the folder and the name are joined with a forward slash.
    EXPECT_STREQ(set.cards.GetTextureFileName("CardSpace", CARDS_PATH_CARD_SPACES, 1),
                 "Data\\Deck/CardSpace.png");
    // With an empty folder no slash is put in front of the name.
    EXPECT_STREQ(set.cards.GetTextureFileName("Blank", CARDS_PATH_LETTERS, 0), "Blank.bmp");
    // From here on the last argument 0 gives tga, where it gave bmp above.
    set.cards.SetTextureDefaults();
    EXPECT_STREQ(set.cards.GetTextureFileName("Blank", CARDS_PATH_DECK, 0), "Blank.tga");
    // Generated faces come from the generated-cards folder when it is set.
    EXPECT_STREQ(set.cards.GetCardFacePicName(1, 10), "ts.tga");
    set.cards.SetGeneratedCardsFolder("/tmp/deck");
    EXPECT_STREQ(set.cards.GetCardFacePicName(1, 10), "/tmp/deck/ts.tga");
    const std::string long_prefix(60, 'x');
    // 60 characters is the first length refused; the 59 below still pass.
    EXPECT_EQ(set.cards.GetTextureFileName(long_prefix.c_str(), CARDS_PATH_DECK, 0), nullptr);
    EXPECT_TRUE(log.Has("Invalid prefix"));
    const std::string prefix_59(59, 'x');
    EXPECT_NE(set.cards.GetTextureFileName(prefix_59.c_str(), CARDS_PATH_DECK, 0), nullptr);
    EXPECT_EQ(set.cards.GetTextureFileName("", CARDS_PATH_DECK, 0), nullptr);
    EXPECT_EQ(set.cards.GetTextureFileName(nullptr, CARDS_PATH_DECK, 0), nullptr);
}

TEST(CardsSettings, AnglesDimensionsAndForcedFaces)
{
    CardsFixtureSet set;
    set.cards.SetRandomAngles(2, 0, 10);
    // The factor is pi / 180: angles are set in degrees and returned in radians, so 2 becomes
    // about 0.0349.
    EXPECT_NEAR(set.cards.GetRandomAngleForAlignment(CARDS_ALIGN_RIGHT), 2 * 0.017453292f, 1e-7);
    EXPECT_EQ(set.cards.GetRandomAngleForAlignment(CARDS_ALIGN_STACK), 0);
    EXPECT_EQ(set.cards.GetRandomAngleForAlignment(CARDS_ALIGN_DOWN), 0);
    EXPECT_NEAR(set.cards.GetRandomAngleForAlignment(CARDS_ALIGN_SPREAD_FAN), 10 * 0.017453292f, 1e-7);
    set.cards.SetCardDimensions(0, 10, -1, 0, 0, 0); // only values above 0 are taken
    // Width and thickness keep the fixture's values because 0 and -1 were ignored; only the height
    // changes, and its half follows.
    EXPECT_FLOAT_EQ(set.cards.GetCardWidth(), 5.8f);
    EXPECT_FLOAT_EQ(set.cards.GetCardHeight(), 10);
    EXPECT_FLOAT_EQ(set.cards.GetHalfCardHeight(), 5);
    EXPECT_FLOAT_EQ(set.cards.GetCardThickness(), 0.05f);
    set.cards.ForceAllCardsFaceDown();
    EXPECT_EQ(set.cards.GetForcedFace(), -1);
    set.cards.ClearForcedCardFaces();
    EXPECT_EQ(set.cards.GetForcedFace(), 0);
}

TEST(CardsPictures, LoadingWithoutCallbacksOrDeviceFails)
{
    CardsFixtureSet set;
    CardsLog log;
    EXPECT_FALSE(set.cards.LoadCardFace((_CardsSuit)4, (_CardsRank)1));
    EXPECT_TRUE(log.Has("Could not get mod tex num for [4,1]"));
    EXPECT_FALSE(set.cards.LoadCardShadow(CardsTestGame()));
    EXPECT_TRUE(log.Has("Texture filename CB not setup"));
    EXPECT_FALSE(set.cards.LoadLettersTexture());
    EXPECT_TRUE(log.Has("No path filename cb setup"));
    set.cards.SetPathFilenameCB(TestPath);
    // The callback now answers with an empty folder, so loading gets past the path check and stops
    // at the missing file instead.
    EXPECT_FALSE(set.cards.LoadLettersTexture());
    EXPECT_TRUE(log.Has("Letters file does not exist."));
    EngTexture space("Space");
    EXPECT_FALSE(set.cards.SetCardSpaceRank(0, &space, 1, 0));
    EXPECT_TRUE(log.Has("Letters tex not ok."));
    EXPECT_FALSE(set.cards.SetCardSpaceRank(0, nullptr, 1, 0));
    EXPECT_TRUE(log.Has("Texture not specified"));
    EXPECT_FALSE(set.cards.SetCardSpaceToCustomPic(0, 1, &space, ""));
    EXPECT_TRUE(log.Has("No filename"));
}
