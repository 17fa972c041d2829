// The card-face generator on small element pictures drawn by the test: the pictures of a whole
// deck at each quality, their names and sizes, when a deck must be made again, the suit colours,
// the blur and the refused cards.

#include "cards/CardsDecks.h"

#include "DecksTestSupport.h"
#include "engine/core/EngDebug.h"
#include "engine/graphics/EngJpeg.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const EngUInt32 kWhite = 0xFFFFFFFFu, kClear = 0x00FFFFFFu, kBlack = 0xFF000000u;

int Red(EngUInt32 c)
{
    return (c >> 16) & 255;
}
int Green(EngUInt32 c)
{
    return (c >> 8) & 255;
}
int Blue(EngUInt32 c)
{
    return c & 255;
}

class CardFaceGeneratorTest : public ::testing::Test
{
protected:
    DecksScratchHome home;
    CardsDecks gen;
    std::string elements, out;

    void SetUp() override
    {
        DebugClearLogs(0);
        elements = home.Dir() + "/elements";
        fs::create_directories(elements);
        // The card's outline, its paper, a sheet of solid black suit squares and one of black
        // rank blocks (transparent around them), a blue back and a grey side.
        ASSERT_TRUE(DecksWriteTga(elements + "/Shape.tga", 64, 64, kClear, 1, 1, 62, 62, kWhite));
        ASSERT_TRUE(DecksWriteTga(elements + "/Base.tga", 64, 64, kWhite));
        EngTga suits;
        ASSERT_TRUE(suits.CreateWithColour(128, 128, 32, 1, 1, 1, 0));
        suits.SetDataPartColour(-1, -1, -1, -1, 1, 1, 1, 0);
        for (int cell = 0; cell < 4; cell++)
            suits.SetDataPartColour((cell % 2) * 64 + 8, (cell / 2) * 64 + 8, 48, 48, 0, 0, 0, 1);
        ASSERT_TRUE(suits.SaveToFile((elements + "/Suits.tga").c_str()));
        EngTga ranks;
        ASSERT_TRUE(ranks.CreateWithColour(128, 128, 32, 1, 1, 1, 0));
        for (int cell = 0; cell < 16; cell++)
            ranks.SetDataPartColour((cell % 4) * 32 + 6, (cell / 4) * 32 + 6, 20, 20, 0, 0, 0, 1);
        ASSERT_TRUE(ranks.SaveToFile((elements + "/Ranks.tga").c_str()));
        ASSERT_TRUE(DecksWriteTga(elements + "/Back.tga", 64, 64, 0xFF2040C0u));
        ASSERT_TRUE(DecksWriteTga(elements + "/Side.tga", 16, 16, 0xFF606060u));

        gen.GenerateInit();
        DeckSettingsSetDefaults(gen.GenerateGetSettings(), nullptr);
        ASSERT_EQ(gen.GenerateSetFrontElementsPath(elements.c_str(), 0), 0); // no aces or courts
        ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_BACK, (elements + "/Back").c_str()));
        ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_SIDE, (elements + "/Side").c_str()));
        ASSERT_TRUE(gen.GenerateSetGeneratedCardsPath(home.Dir().c_str(), "Deck", 1, 0));
        out = home.Dir() + "/Deck";
        DebugClearLogs(0);
    }
    void TearDown() override { DebugClearLogs(0); }

    EngUInt32 PixelOf(const char *card, float fx, float fy)
    {
        EngTga tga;
        EXPECT_TRUE(tga.LoadFromFile((out + "/" + card + ".tga").c_str(), 1)) << card;
        return tga.GetPixel((int)(fx * tga.GetWidth()), (int)(fy * tga.GetHeight()));
    }
};

const char *const kAllCards[] = {"ah", "2h", "3h", "4h", "5h", "6h", "7h", "8h", "9h", "th", "jh",
                                 "qh", "kh", "as", "2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s",
                                 "ts", "js", "qs", "ks", "ad", "2d", "3d", "4d", "5d", "6d", "7d",
                                 "8d", "9d", "td", "jd", "qd", "kd", "ac", "2c", "3c", "4c", "5c",
                                 "6c", "7c", "8c", "9c", "tc", "jc", "qc", "kc", "ba", "ds"};

} // namespace

TEST_F(CardFaceGeneratorTest, EveryQualityWritesTheWholeDeckAtItsSize)
{
    struct Case
    {
        int quality;
        int size;
        bool needed; // quality 3 differs from 2 only by the blur, which the sizes do not show
    };
    const Case cases[] = {{0, 64, true}, {1, 128, true}, {2, 256, true}, {3, 256, false}};
    for (const Case &c : cases)
    {
        ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(c.quality, 0));
        EXPECT_EQ(gen.GenerateIsGenerationNeeded(), c.needed) << c.quality;
        gen.GenerateForceRegeneration();
        ASSERT_EQ(gen.GenerateAllCards(), 1)
            << c.quality << " " << (DebugGetNumMessages() ? DebugGetMessage(0) : "");
        int files = 0;
        for (auto &e : fs::directory_iterator(out))
            files += e.path().extension() == ".tga";
        EXPECT_EQ(files, 54) << c.quality;
        for (const char *card : kAllCards)
            EXPECT_EQ(DecksTgaSize(out + "/" + card + ".tga"), std::make_pair(c.size, c.size)) << card;
        EXPECT_FALSE(gen.GenerateIsGenerationNeeded()) << c.quality;
    }
}

TEST_F(CardFaceGeneratorTest, PrintCardsAreMadeAtFullSize)
{
    ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(0, 1));
    EXPECT_EQ(gen.GenerateGetCardTextureSize(), 1024);
    EXPECT_EQ(gen.GenerateGetNumHalvings(), 0);
    EXPECT_EQ(gen.GenerateGetBlurPasses(), 0);
    ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(0, 2));
    EXPECT_EQ(gen.GenerateGetBlurPasses(), 1);
    ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(0, 1));
    ASSERT_EQ(gen.GeneratePrepareForGenerating(), 1);
    ASSERT_TRUE(gen.GenerateASingleCard(1, 10));
    gen.GenerateFreeElementTextures();
    EXPECT_EQ(DecksTgaSize(out + "/ts.tga"), std::make_pair(1024, 1024));
}

TEST_F(CardFaceGeneratorTest, AnyMissingOrOutdatedPictureMakesTheDeckAgain)
{
    ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(0, 0));
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    ASSERT_FALSE(gen.GenerateIsGenerationNeeded());
    for (const char *card : {"kc", "kh", "ba", "ds", "ah"})
    {
        fs::remove(out + "/" + card + ".tga");
        EXPECT_TRUE(gen.GenerateIsGenerationNeeded()) << card;
        ASSERT_EQ(gen.GenerateAllCards(), 1);
        EXPECT_FALSE(gen.GenerateIsGenerationNeeded()) << card;
    }
    // A damaged picture counts as missing.
    DecksWriteFile(out + "/7d.tga", "not a picture");
    EXPECT_TRUE(gen.GenerateIsGenerationNeeded());
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    // Another quality, the rank-and-suit sheet wanted, or a forced run.
    ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(1, 0));
    EXPECT_TRUE(gen.GenerateIsGenerationNeeded());
    ASSERT_TRUE(gen.GenerateSetCardTextureSizeFromQuality(0, 0));
    EXPECT_FALSE(gen.GenerateIsGenerationNeeded());
    gen.GenerateSetRanksAndSuitsWanted(1, 160);
    EXPECT_TRUE(gen.GenerateIsGenerationNeeded());
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    EXPECT_EQ(DecksTgaSize(out + "/RanksAndSuits.tga"), std::make_pair(160, 160));
    EXPECT_FALSE(gen.GenerateIsGenerationNeeded());
    gen.GenerateForceRegeneration();
    EXPECT_TRUE(gen.GenerateIsGenerationNeeded());
}

TEST_F(CardFaceGeneratorTest, SuitsTakeTheirColoursInTwoAndFourColours)
{
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(128, 0, 0));
    gen.GenerateGetSettings()->add_aces_center_pip = 1; // as "Use Suits" aces have it
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    const _CardsMcgSettings &s = *gen.GenerateGetSettings();
    auto expect_colour = [&](const char *card, const float rgb[3])
    {
        // The centre pip of an ace; white paper around it.
        const EngUInt32 c = PixelOf(card, 0.5f, 0.5f);
        EXPECT_EQ(c >> 24, 255u) << card;
        EXPECT_NEAR(Red(c), (int)(rgb[0] * 255), 1) << card;
        EXPECT_NEAR(Green(c), (int)(rgb[1] * 255), 1) << card;
        EXPECT_NEAR(Blue(c), (int)(rgb[2] * 255), 1) << card;
    };
    expect_colour("ah", s.hearts_col);
    expect_colour("ad", s.hearts_col);
    expect_colour("ac", s.spades_col);
    EXPECT_EQ(PixelOf("5h", 0.5f, 0.35f), kWhite);  // paper between the pips
    EXPECT_EQ(PixelOf("5h", 0.0f, 0.0f) >> 24, 0u); // outside the shape
    EXPECT_EQ(PixelOf("ba", 0.5f, 0.5f), 0xFF2040C0u);
    EXPECT_EQ(PixelOf("ds", 0.0f, 0.0f), 0xFF606060u);

    gen.DecksSetUseFourColours(1);
    gen.GenerateForceRegeneration();
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    expect_colour("ad", s.diamonds_col);
    expect_colour("ac", s.clubs_col);
    expect_colour("as", s.spades_col);
}

TEST_F(CardFaceGeneratorTest, RankIndicesAreTheirOwnCellInTheirSuitsColour)
{
    // A rank sheet whose only black block is in the seven's cell (column 1, row 1 from the top;
    // the part's place is counted from the bottom); no pips, so that a card's coloured pixels are
    // its rank indices alone.
    EngTga ranks;
    ASSERT_TRUE(ranks.CreateWithColour(128, 128, 32, 1, 1, 1, 0));
    ranks.SetDataPartColour(32 + 6, 64 + 6, 20, 20, 0, 0, 0, 1);
    ASSERT_TRUE(ranks.SaveToFile((elements + "/Ranks.tga").c_str()));
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(128, 0, 0));
    _CardsMcgSettings &g = *gen.GenerateGetSettings();
    g.main_pips_on = 0;
    g.side_pips_on = 0;
    g.ranks_on = 1;
    g.add_pips_to_court_cards = 0;
    for (char four : {0, 1})
    {
        gen.DecksSetUseFourColours(four);
        gen.GenerateForceRegeneration();
        ASSERT_EQ(gen.GenerateAllCards(), 1);
        for (int c = 0; c < 52; c++)
        {
            const char *card = kAllCards[c];
            const char suit = card[1];
            const float *rgb = suit == 'h' ? g.hearts_col
                               : suit == 's' ? g.spades_col
                               : suit == 'd' ? (four ? g.diamonds_col : g.hearts_col)
                                             : (four ? g.clubs_col : g.spades_col);
            EngTga tga;
            ASSERT_TRUE(tga.LoadFromFile((out + "/" + card + ".tga").c_str(), 1)) << card;
            int coloured = 0, other = 0;
            for (int y = 0; y < 128; y++)
                for (int x = 0; x < 128; x++)
                {
                    const EngUInt32 p = tga.GetPixel(x, y);
                    if ((p >> 24) != 255 || p == kWhite)
                        continue;
                    coloured++;
                    other += std::abs(Red(p) - (int)(rgb[0] * 255)) > 1 ||
                             std::abs(Green(p) - (int)(rgb[1] * 255)) > 1 ||
                             std::abs(Blue(p) - (int)(rgb[2] * 255)) > 1;
                }
            EXPECT_EQ(coloured > 0, card[0] == '7') << card << (four ? " (four colours)" : "");
            EXPECT_EQ(other, 0) << card << (four ? " (four colours)" : "");
        }
    }
}

TEST_F(CardFaceGeneratorTest, AChangedElementComesOutInTheNewPictures)
{
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(128, 0, 0));
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    EXPECT_EQ(PixelOf("5h", 0.5f, 0.35f), kWhite);
    ASSERT_TRUE(DecksWriteTga(elements + "/Base.tga", 64, 64, 0xFFF0E0A0u)); // an ivory paper
    gen.GenerateForceRegeneration();
    ASSERT_TRUE(gen.GenerateIsGenerationNeeded());
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    EXPECT_EQ(PixelOf("5h", 0.5f, 0.35f), 0xFFF0E0A0u);
    EXPECT_FALSE(gen.GenerateIsGenerationNeeded()); // the forced run is done
}

TEST_F(CardFaceGeneratorTest, OneAcePictureGoesToTheAceOfSpadesFourToEachAce)
{
    // One colour per quarter: hearts, spades, diamonds, clubs in their sheet cells.
    EngTga aces;
    ASSERT_TRUE(aces.Create(128, 128, 32));
    const EngUInt32 quarter[4] = {0xFF00A000u, 0xFF0000A0u, 0xFFA0A000u, 0xFF00A0A0u};
    const int cell[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int s = 0; s < 4; s++)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                aces.SetPixel(cell[s][0] * 64 + x, cell[s][1] * 64 + y, quarter[s]);
    ASSERT_TRUE(aces.SaveToFile((elements + "/Aces.tga").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_ACES, (elements + "/Aces").c_str()));
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(128, 0, 0));

    gen.GenerateGetSettings()->num_aces_pics = 1;
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    // The whole picture on the ace of spades: its top-left quarter just above left of the middle.
    EXPECT_EQ(PixelOf("as", 0.45f, 0.45f), quarter[0]);
    EXPECT_EQ(PixelOf("as", 0.55f, 0.55f), quarter[2]);
    // The other aces keep their pip.
    EXPECT_EQ(Green(PixelOf("ah", 0.45f, 0.45f)), Green(PixelOf("ah", 0.5f, 0.5f)));
    EXPECT_NE(PixelOf("ah", 0.45f, 0.45f), quarter[0]);

    gen.GenerateGetSettings()->num_aces_pics = 4;
    gen.GenerateForceRegeneration();
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    for (int s = 0; s < 4; s++)
    {
        const char *card[4] = {"ah", "as", "ad", "ac"};
        EXPECT_EQ(PixelOf(card[s], 0.45f, 0.45f), quarter[s]) << card[s];
    }
}

TEST_F(CardFaceGeneratorTest, IndicesOnlyAtTheTopLeftWhenAskedSo)
{
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(128, 0, 0));
    // Coloured pixels in the top-left and bottom-right quarter of the two of spades.
    auto corners = [&](int *top_left, int *bottom_right)
    {
        EngTga tga;
        ASSERT_TRUE(tga.LoadFromFile((out + "/2s.tga").c_str(), 1));
        *top_left = *bottom_right = 0;
        for (int y = 0; y < 128; y++)
            for (int x = 0; x < 128; x++)
            {
                const EngUInt32 c = tga.GetPixel(x, y);
                if ((c >> 24) == 255 && Red(c) < 128)
                    (x < 40 && y < 40 ? *top_left : (x > 88 && y > 88 ? *bottom_right : x))++;
            }
    };
    struct Case
    {
        int ranks_on, side_pips_on;
        bool bottom_right;
    };
    const Case cases[] = {{1, 2, true}, {2, 1, false}};
    for (const Case &c : cases)
    {
        gen.GenerateGetSettings()->ranks_on = c.ranks_on;
        gen.GenerateGetSettings()->side_pips_on = c.side_pips_on;
        ASSERT_EQ(gen.GeneratePrepareForGenerating(), 1);
        ASSERT_TRUE(gen.GenerateASingleCard(1, 2));
        gen.GenerateFreeElementTextures();
        int tl, br;
        corners(&tl, &br);
        EXPECT_GT(tl, 0) << c.ranks_on;
        EXPECT_EQ(br > 0, c.bottom_right) << c.ranks_on;
    }
}

TEST_F(CardFaceGeneratorTest, SettingsNoPictureCanHoldStillMakeSoundPictures)
{
    // Settings handed to the generator directly, past the reader's checks: every size and place
    // not a number, beyond any int, or hugely negative. Each card is still drawn inside its
    // picture (the sanitizers watch every fill) or refused, never written outside it.
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(64, 0, 0));
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f,
                            std::numeric_limits<float>::infinity()};
    for (float v : values)
    {
        SCOPED_TRACE(v);
        _CardsMcgSettings *g = gen.GenerateGetSettings();
        DeckSettingsSetDefaults(g, nullptr);
        float *fields[] = {&g->rank_x,       &g->rank_y,       &g->rank_w,        &g->rank_h,
                           &g->main_pip_w,   &g->main_pip_h,   &g->main_pips_w,   &g->main_pips_h,
                           &g->main_pips_x,  &g->main_pips_y,  &g->side_pips_x,   &g->side_pips_y,
                           &g->side_pips_w,  &g->side_pips_h,  &g->court_pips_x,  &g->court_pips_y,
                           &g->court_pips_w, &g->court_pips_h, &g->court_cards_x, &g->court_cards_y,
                           &g->hearts_col[0], &g->spades_col[1]};
        for (float *f : fields)
            *f = v;
        ASSERT_GE(gen.GeneratePrepareForGenerating(), 0);
        for (int rank : {1, 2, 10, 13})
            gen.GenerateASingleCard(1, rank);
        gen.GenerateFreeElementTextures();
    }
}

TEST_F(CardFaceGeneratorTest, RefusedCardsAndMissingElementsAreReported)
{
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(64, 0, 0));
    ASSERT_EQ(gen.GeneratePrepareForGenerating(), 1);
    struct Case
    {
        int suit, rank;
        const char *text;
    };
    const Case cases[] = {{4, 5, "Invalid suit or rank: 4,5"},
                          {0, 14, "Invalid suit or rank: 0,14"},
                          {0, -2, "Invalid rank: -2"}};
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        EXPECT_FALSE(gen.GenerateASingleCard(c.suit, c.rank));
        EXPECT_TRUE(LogHas(c.text)) << c.text;
    }
    gen.GenerateFreeElementTextures();
    EXPECT_FALSE(gen.GenerateSetCardTextureSize(100, 0, 0));
    EXPECT_TRUE(LogHas("Size not ok (100)"));

    // A missing base is replaced by an empty picture: the deck is still made, reported.
    DebugClearLogs(0);
    fs::remove(elements + "/Base.tga");
    EXPECT_EQ(gen.GeneratePrepareForGenerating(), 0);
    EXPECT_TRUE(LogHas("Could not create element part 1 - creating empty data"));
    gen.GenerateFreeElementTextures();

    // A generator with no element paths at all still makes (empty) pictures, and says so.
    CardsDecks fresh;
    EXPECT_EQ(fresh.GeneratePrepareForGenerating(), 0); // every required element replaced by an empty one
    fresh.GenerateFreeElementTextures();
}

TEST(CardFaceGeneratorBlur, SpreadsByTheWeightsAndRefusesOddSizes)
{
    EngTga image;
    ASSERT_TRUE(image.CreateWithColour(64, 64, 32, 0, 0, 0, 0));
    image.SetPixel(10, 10, 0xFFFFFFFFu);
    ASSERT_TRUE(CardsGenerateApplyBlurToData(1, &image));
    // 255 / (1 + 4 x 0.5 + 4 x 0.25) at the pixel, half and a quarter of that beside it.
    EXPECT_EQ(image.GetPixel(10, 10), 0x3F3F3F3Fu);
    EXPECT_EQ(image.GetPixel(11, 10), 0x1F1F1F1Fu);
    EXPECT_EQ(image.GetPixel(11, 11), 0x0F0F0F0Fu);
    EXPECT_EQ(image.GetPixel(12, 10), 0u);
    // A corner pixel has fewer neighbours, so the divisor is smaller.
    EngTga corner;
    ASSERT_TRUE(corner.CreateWithColour(64, 64, 32, 0, 0, 0, 0));
    corner.SetPixel(0, 0, 0xFFFFFFFFu);
    ASSERT_TRUE(CardsGenerateApplyBlurToData(1, &corner));
    EXPECT_EQ(corner.GetPixel(0, 0), 0x71717171u); // 255 / 2.25

    struct Case
    {
        int w, h;
        const char *text;
    };
    const Case cases[] = {{512, 256, "Invalid data dimensions (2)"},
                          {32, 32, "Invalid data dimensions"},
                          {96, 96, "Invalid data dimensions (2)"}};
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        EngTga bad;
        ASSERT_TRUE(bad.CreateWithColour(c.w, c.h, 32, 0, 0, 0, 0));
        EXPECT_FALSE(CardsGenerateApplyBlurToData(1, &bad)) << c.w;
        EXPECT_TRUE(LogHas(c.text)) << c.w;
        EXPECT_TRUE(CardsGenerateApplyBlurToData(0, &bad)); // nothing to do
    }
    DebugClearLogs(0);
}

TEST_F(CardFaceGeneratorTest, AWholeDeckHoldsEachPictureOnlyForTheCardsThatDrawIt)
{
    // Ace and court sheets, each a 2 x 2 sheet of one colour.
    const struct
    {
        int element;
        const char *name;
    } sheets[] = {{CARDS_GEN_ACES, "Aces"},
                  {CARDS_GEN_KINGS, "Kings"},
                  {CARDS_GEN_QUEENS, "Queens"},
                  {CARDS_GEN_JACKS, "Jacks"}};
    for (const auto &sheet : sheets)
    {
        ASSERT_TRUE(DecksWriteTga(elements + "/" + sheet.name + ".tga", 128, 128, 0xFF30A030u));
        ASSERT_TRUE(gen.GenerateSetElementFilename(sheet.element, (elements + "/" + sheet.name).c_str()));
    }
    gen.GenerateGetSettings()->num_aces_pics = 4;

    // The pictures drawn by one card only: which card draws each.
    const int pictures[] = {CARDS_GEN_ACES,  CARDS_GEN_KINGS, CARDS_GEN_QUEENS,
                            CARDS_GEN_JACKS, CARDS_GEN_BACK,  CARDS_GEN_SIDE};
    auto draws = [](int element, int rank)
    {
        switch (element)
        {
            case CARDS_GEN_ACES:
                return rank == 1;
            case CARDS_GEN_JACKS:
                return rank == 11;
            case CARDS_GEN_QUEENS:
                return rank == 12;
            case CARDS_GEN_KINGS:
                return rank == 13;
            case CARDS_GEN_BACK:
                return rank == 0;
            default:
                return rank == -1; // the side
        }
    };
    struct Seen
    {
        CardsDecks *gen;
        std::vector<std::string> faults;
        int cards = 0;
        decltype(draws) *draws_fn;
        const int *pictures;
    } seen{&gen, {}, 0, &draws, pictures};
    gen.GenerateSetCardMadeCallback(
        [](int suit, int rank, void *value)
        {
            Seen &s = *static_cast<Seen *>(value);
            s.cards++;
            for (int i = 0; i < 6; i++)
                if ((bool)s.gen->GenerateIsElementHeld(s.pictures[i]) != (*s.draws_fn)(s.pictures[i], rank))
                    s.faults.push_back("element " + std::to_string(s.pictures[i]) + " at card " +
                                       std::to_string(suit) + "," + std::to_string(rank));
            // The suit sheet as read is not held (the pips draw with its coloured copy); the rank
            // sheet is, in place of coloured copies (each card colours its own rank's cell), for
            // the faces; the back and the side, which draw neither, are made without them.
            const bool face = rank >= 1;
            if (s.gen->GenerateIsElementHeld(CARDS_GEN_SUITS) ||
                (bool)s.gen->GenerateIsElementHeld(CARDS_GEN_RANKS) != face ||
                (s.gen->GenerateGetColouredSheetsHeld() > 0) != face)
                s.faults.push_back("suit sheet held, or rank or coloured sheets held or let go wrongly, at card " +
                                   std::to_string(suit) + "," + std::to_string(rank));
        },
        &seen);

    ASSERT_EQ(gen.GenerateAllCards(), 1);
    gen.GenerateSetCardMadeCallback(nullptr, nullptr);
    EXPECT_EQ(seen.cards, 54);
    EXPECT_TRUE(seen.faults.empty()) << seen.faults.size() << " faults, first: " << seen.faults[0];
    for (int i = 0; i < CARDS_GEN_NUM_ELEMENTS; i++)
    {
        EXPECT_EQ(gen.GenerateGetElementLoads(i), 1) << "element " << i;
        EXPECT_FALSE(gen.GenerateIsElementHeld(i)) << "element " << i;
    }
    // The court pictures were drawn.
    for (const char *card : {"ah", "jd", "qs", "kc"})
        EXPECT_EQ(PixelOf(card, 0.5f, 0.5f), 0xFF30A030u) << card;
}

TEST_F(CardFaceGeneratorTest, OneSuitSheetForTwoColoursDrawsAsACopyForEachColour)
{
    // Suit cells of different shapes, each off its cell's centre, so that a turned pip (drawn from
    // the opposite cell) differs from an upright one.
    EngTga suits;
    ASSERT_TRUE(suits.CreateWithColour(128, 128, 32, 1, 1, 1, 0));
    for (int cell = 0; cell < 4; cell++)
        suits.SetDataPartColour((cell % 2) * 64 + 4 + cell * 6, (cell / 2) * 64 + 6, 20 + cell * 4, 40 - cell * 6, 0,
                                0, 0, 1);
    ASSERT_TRUE(suits.SaveToFile((elements + "/Suits.tga").c_str()));
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(128, 0, 0));
    _CardsMcgSettings &settings = *gen.GenerateGetSettings();
    struct Held
    {
        CardsDecks *gen;
        int most = 0;
    } held{&gen};
    gen.GenerateSetCardMadeCallback(
        [](int, int, void *value)
        {
            Held &h = *static_cast<Held *>(value);
            const int now = h.gen->GenerateGetColouredSheetsHeld();
            h.most = now > h.most ? now : h.most;
        },
        &held);
    // Two colours: one suit sheet in colour, the ranks coloured card by card.
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    EXPECT_EQ(held.most, 1);
    std::vector<std::string> two_colours;
    for (const char *card : kAllCards)
    {
        std::ifstream file(out + "/" + card + ".tga", std::ios::binary);
        two_colours.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        EXPECT_FALSE(two_colours.back().empty()) << card;
    }
    // Four colours holding the two colours' values: a sheet for each suit, the same pictures.
    memcpy(settings.diamonds_col, settings.hearts_col, sizeof(settings.hearts_col));
    memcpy(settings.clubs_col, settings.spades_col, sizeof(settings.spades_col));
    gen.DecksSetUseFourColours(1);
    gen.GenerateForceRegeneration();
    held.most = 0;
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    gen.GenerateSetCardMadeCallback(nullptr, nullptr);
    EXPECT_EQ(held.most, 4);
    for (size_t i = 0; i < two_colours.size(); i++)
    {
        std::ifstream file(out + "/" + kAllCards[i] + ".tga", std::ios::binary);
        const std::string four((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(four == two_colours[i]) << kAllCards[i] << " differs";
    }
}

TEST_F(CardFaceGeneratorTest, SomeCardsHoldEachPictureOnlyForTheCardsThatDrawIt)
{
    for (const char *name : {"Kings", "Queens", "Jacks", "Aces"})
        ASSERT_TRUE(DecksWriteTga(elements + "/" + name + ".tga", 128, 128, 0xFF30A030u));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_KINGS, (elements + "/Kings").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_QUEENS, (elements + "/Queens").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_JACKS, (elements + "/Jacks").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_ACES, (elements + "/Aces").c_str()));
    gen.GenerateGetSettings()->num_aces_pics = 4;
    struct Seen
    {
        CardsDecks *gen;
        std::vector<std::string> held; // per card: the pictures held while it was made
    } seen{&gen, {}};
    gen.GenerateSetCardMadeCallback(
        [](int suit, int rank, void *value)
        {
            Seen &s = *static_cast<Seen *>(value);
            std::string held = std::to_string(suit) + "," + std::to_string(rank) + ":";
            for (int e : {CARDS_GEN_ACES, CARDS_GEN_KINGS, CARDS_GEN_QUEENS, CARDS_GEN_JACKS, CARDS_GEN_BACK,
                          CARDS_GEN_BACK_OVERLAY, CARDS_GEN_SIDE})
                if (s.gen->GenerateIsElementHeld(e))
                    held += " " + std::to_string(e);
            s.held.push_back(held);
        },
        &seen);
    // Two kings in a row share one loading of their picture.
    const int suits[] = {0, 1, 3, 2, 0, 0}, ranks[] = {13, 13, 2, 12, 0, -1};
    int made = 0;
    ASSERT_EQ(gen.GenerateSomeCards(suits, ranks, 6, &made), 1);
    gen.GenerateSetCardMadeCallback(nullptr, nullptr);
    EXPECT_EQ(made, 6);
    const std::vector<std::string> expected = {"0,13: 5", "1,13: 5", "3,2:", "2,12: 6", "0,0: 8", "0,-1: 10"};
    EXPECT_EQ(seen.held, expected);
    EXPECT_EQ(gen.GenerateGetElementLoads(CARDS_GEN_KINGS), 1);
    EXPECT_EQ(gen.GenerateGetElementLoads(CARDS_GEN_ACES), 0);
    // Until the elements are freed: the outline, the paper and the rank sheet as read.
    for (int e = 0; e < CARDS_GEN_NUM_ELEMENTS; e++)
        if (e != CARDS_GEN_SHAPE && e != CARDS_GEN_BASE && e != CARDS_GEN_RANKS)
            EXPECT_FALSE(gen.GenerateIsElementHeld(e)) << "element " << e;
    gen.GenerateFreeElementTextures();
    EXPECT_EQ(PixelOf("kh", 0.5f, 0.5f), 0xFF30A030u);
    EXPECT_EQ(PixelOf("ba", 0.5f, 0.5f), 0xFF2040C0u);

    // A required picture missing: nothing is made, as when every picture is loaded up front.
    fs::remove(elements + "/Aces.tga");
    made = -1;
    EXPECT_EQ(gen.GenerateSomeCards(suits, ranks, 6, &made), 0);
    EXPECT_EQ(made, 0);
    gen.GenerateFreeElementTextures();
}

TEST_F(CardFaceGeneratorTest, PicturesOverTheWholeCardComeOutAsTheirNearestPixels)
{
    // A back and a side larger than the card, of sizes that are no multiple of it, each pixel of
    // its own colour: the card's pixel (i, j) is the picture's (i * w / 64, j * h / 64), whether
    // the picture is held whole or at the card's size.
    auto unique = [](int x, int y) { return 0xFF000000u | (EngUInt32)(x & 255) << 16 | (EngUInt32)(y & 255) << 8 |
                                            (EngUInt32)((x >> 8) | (y >> 8) << 4); };
    const struct
    {
        const char *name, *card;
        int element, w, h;
    } pictures[] = {{"BigBack", "ba", CARDS_GEN_BACK, 300, 200}, {"BigSide", "ds", CARDS_GEN_SIDE, 150, 333}};
    for (const auto &p : pictures)
    {
        EngTga tga;
        ASSERT_TRUE(tga.Create(p.w, p.h, 32));
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++)
                tga.SetPixel(x, y, unique(x, y));
        ASSERT_TRUE(tga.SaveToFile((elements + "/" + p.name + ".tga").c_str()));
        ASSERT_TRUE(gen.GenerateSetElementFilename(p.element, (elements + "/" + p.name).c_str()));
    }
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(64, 0, 0));
    ASSERT_EQ(gen.GenerateAllCards(), 1);
    for (const auto &p : pictures)
    {
        EngTga card;
        ASSERT_TRUE(card.LoadFromFile((out + "/" + p.card + ".tga").c_str(), 1)) << p.card;
        ASSERT_EQ(card.GetWidth(), 64);
        int wrong = 0;
        for (int j = 0; j < 64; j++)
            for (int i = 0; i < 64; i++)
            {
                const EngUInt32 want = unique((int)((long long)i * p.w / 64), (int)((long long)j * p.h / 64));
                const EngUInt32 got = card.GetPixel(i, j);
                // The back keeps the outline's alpha; its colour is the picture's.
                if ((got & 0xFFFFFFu) != (want & 0xFFFFFFu) && (got >> 24) == 255)
                    wrong++;
            }
        EXPECT_EQ(wrong, 0) << p.card;
    }
}

TEST_F(CardFaceGeneratorTest, JpegPicturesAreReadARowAtATimeWithoutATexture)
{
    // Ace and court pictures and a back given as JPEG files: read by rows into the generator's
    // own pictures (no texture is made for them: this test has no 3D device), and drawn; an ace
    // or court picture holds only the rows its cards read (a card that read a row not held would
    // fail), drawn straight or mirrored, at the court heights given. One of a side that is no power of two is left to the texture's loading,
    // which it cannot have here.
    auto write = [&](const char *name, unsigned w, unsigned h, unsigned char r, unsigned char g, unsigned char b)
    {
        std::vector<unsigned char> rgb((size_t)w * h * 3);
        for (size_t p = 0; p < rgb.size(); p += 3)
            rgb[p] = r, rgb[p + 1] = g, rgb[p + 2] = b;
        ASSERT_TRUE(EngJpegWriteFileFromBuffer((elements + "/" + name + ".jpg").c_str(), 95, 0, w, h, rgb.data()));
    };
    write("Kings", 128, 256, 40, 40, 160);
    write("Queens", 128, 256, 40, 40, 160);
    write("Jacks", 96, 256, 40, 40, 160);
    write("JpegBack", 128, 128, 30, 120, 30);
    write("Aces", 128, 256, 40, 40, 160);
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_ACES, (elements + "/Aces").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_KINGS, (elements + "/Kings").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_QUEENS, (elements + "/Queens").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_JACKS, (elements + "/Jacks").c_str()));
    ASSERT_TRUE(gen.GenerateSetElementFilename(CARDS_GEN_BACK, (elements + "/JpegBack").c_str()));
    ASSERT_TRUE(gen.GenerateSetCardTextureSize(64, 0, 0));
    // Within a colour step or two of the file's (the JPEG coding), where the picture lies.
    auto near = [](EngUInt32 c, int r, int g, int b)
    { return std::abs(Red(c) - r) <= 3 && std::abs(Green(c) - g) <= 3 && std::abs(Blue(c) - b) <= 3; };
    int reads = 0;
    for (const int mirrored : {1, 0})
        for (const float height : {0.6f, 0.93f})
        {
            // The aces: four pictures, or one (on the ace of spades) at its own height.
            const int aces = mirrored ? 4 : 1;
            const std::string what = "mirrored " + std::to_string(mirrored) + " height " + std::to_string(height) +
                                     " aces " + std::to_string(aces);
            gen.GenerateGetSettings()->court_cards_mirrored = (EngUInt8)mirrored;
            gen.GenerateGetSettings()->court_cards_height = height;
            gen.GenerateGetSettings()->num_aces_pics = aces;
            int held[2] = {-1, -1}; // rows of the ace and king pictures held while their cards are made
            std::pair<CardsDecks *, int *> seen{&gen, held};
            gen.GenerateSetCardMadeCallback(
                [](int, int rank, void *value)
                {
                    auto *seen = static_cast<std::pair<CardsDecks *, int *> *>(value);
                    if (rank == 1)
                        seen->second[0] = seen->first->GenerateGetElementRowsHeld(CARDS_GEN_ACES);
                    if (rank == 13)
                        seen->second[1] = seen->first->GenerateGetElementRowsHeld(CARDS_GEN_KINGS);
                },
                &seen);
            const char made = gen.GenerateAllCards();
            gen.GenerateSetCardMadeCallback(nullptr, nullptr);
            if (made != 1)
                for (int i = 0; i < DebugGetNumMessages(); i++)
                    ADD_FAILURE() << DebugGetMessage(i);
            ASSERT_EQ(made, 1) << what;
            reads += 4;
            EXPECT_EQ(gen.GenerateGetElementsReadByRows(), reads) << what;
            for (const int rows : held)
            {
                EXPECT_GT(rows, 0) << what;
                EXPECT_LT(rows, 256) << what;
            }
            for (const char *card : {"kh", "qs"})
            {
                const EngUInt32 c = PixelOf(card, 0.5f, 0.5f);
                EXPECT_TRUE(near(c, 40, 40, 160)) << what << " " << card << " " << std::hex << c;
            }
            const EngUInt32 jack = PixelOf("jh", 0.5f, 0.5f);
            EXPECT_FALSE(near(jack, 40, 40, 160)) << what << " " << std::hex << jack;
            const EngUInt32 back = PixelOf("ba", 0.5f, 0.5f);
            EXPECT_TRUE(near(back, 30, 120, 30)) << what << " " << std::hex << back;
        }
}
