// The whole Data folder as the generator writes it: names, formats, sizes, determinism, and a
// contact sheet of a standard deck composed from the generated elements.

#include "DgTestFaces.h"
#include "DgTestImages.h"
#include "engine/graphics/EngPicture.h"
#include "tests/support/LogCapture.h"
#include "tools/datagen/DgDecks.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

class DatagenOutputTest : public ::testing::Test
{
protected:
    static std::string s_root, s_data;

    static std::string Generate(const char *name)
    {
        DgContext ctx;
        ctx.out = s_root + "/" + name + "/Data";
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        EXPECT_TRUE(DgRunAll(ctx, 0));
        return ctx.out;
    }
    // The checks look at the Data folder the build made; a tree built without it gets a fresh
    // one. Only the determinism check generates again itself.
    static void SetUpTestSuite()
    {
        s_root = (fs::temp_directory_path() / ("datagen-test-" + std::to_string(getpid()))).string();
        s_data = std::string(CORVELLA_BIN_DIR) + "/Data";
        if (!fs::exists(s_data + "/Main/0100.dat"))
        {
            s_data = Generate("built");
        }
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_root, ec);
    }
    static std::map<std::string, std::vector<uint8_t>> ReadTree(const std::string &root)
    {
        std::map<std::string, std::vector<uint8_t>> files;
        for (auto &e : fs::recursive_directory_iterator(root))
        {
            if (e.is_regular_file())
            {
                files[fs::relative(e.path(), root).string()] = DgTestReadFile(e.path().string());
            }
        }
        return files;
    }
};

std::string DatagenOutputTest::s_root, DatagenOutputTest::s_data;

TEST_F(DatagenOutputTest, PicturesHaveTheirNamesFormatsAndSizes)
{
    struct Case
    {
        const char *path;
        int width, height;
    };
    const Case cases[] = {
        {"Main/0152.dat", 192, 64},
        {"Main/Icon.png", 64, 64},
        {"Main/0135.dat", 128, 96},
        {"Main/0155.dat", 256, 256},
        {"Main/0157.dat", 256, 256},
        {"Deck/CardSpace.png", 256, 256},
        {"Letters/Letters.png", 256, 256}, // 4 x 4 cells of 64
        {"Letters/Blank.png", 256, 256},
        {"Custom/Special1.png", 256, 256},
        {"Custom/X.png", 256, 256},
        {"Elements/Element Shapes/Normal Shape.png", 1024, 1024},
        {"Elements/Element Shapes/Print Shape.png", 1024, 1024},
        {"Elements/Element Bases/Plain Base.png", 1024, 1024},
        {"Elements/Element Bases/Print Base.png", 1024, 1024},
        {"Elements/Element Bases/Print2 Base.png", 1024, 1024},
        {"Elements/Element Suits/Type 1 Suits.png", 1024, 1024},
        {"Elements/Element Ranks/Type 1 Ranks.png", 1024, 1024},
        {"Elements/Element Courts/Classic Kings.png", 1024, 2048},
        {"Elements/Element Courts/Emblem Jacks.png", 1024, 2048},
        {"Elements/Element Aces/Velmarche Aces.png", 1024, 2048},
        {"Elements/Element Aces/Indonesian 1 Aces.png", 512, 1024},
        {"Elements/Element Aces/Indonesian 2 Aces.png", 1024, 2048},
        {"Elements/Element Aces/Polish Aces.png", 1024, 2048},
        {"Elements/Element Aces/English 2 Aces.png", 512, 1024},
        {"Elements/Element Empty/Base.jpg", 1024, 1024},
        {"Elements/Element Empty/Suits.jpg", 1024, 1024},
        {"Elements/Element Empty/Ranks.jpg", 1024, 1024},
        {"Elements/Element Empty/Aces.jpg", 1024, 2048},
        {"Elements/Element Empty/Kings.jpg", 1024, 2048},
        {"Elements/Element Empty/Queens.jpg", 1024, 2048},
        {"Elements/Element Empty/Jacks.jpg", 1024, 2048},
        {"CardBacks/Back Overlay.png", 1024, 1024},
        {"CardBacks/Side Dark Gray.png", 512, 512},
        {"CardBacks/Side Dark Gray 2.png", 512, 512},
        {"CardBacks/Side Dark Red.png", 512, 512},
        {"CardBacks/Side Dark Blue 2.png", 512, 512},
    };
    for (auto &c : cases)
    {
        DgTestImage img;
        std::string error;
        ASSERT_TRUE(DgTestLoadImage(s_data + "/" + c.path, img, error)) << c.path << ": " << error;
        EXPECT_EQ(img.width, c.width) << c.path;
        EXPECT_EQ(img.height, c.height) << c.path;
    }
}

TEST_F(DatagenOutputTest, EveryStandardBackIsAJpegAtPrintSize)
{
    const char *const backs[] = {
        "Back Indo Black", "Back Indo Red",    "Back Red 1",         "Back Red 5",       "Back Kestrow",
        "Back Polish",     "Back Brindlecot",  "Back Blue",          "Back Hedgehog",    "Back Skeleton",
        "Back Bananas",    "Back Gold Petals", "Back Fennick",       "Back Space",       "Back Classic",
        "Back Quillfen",   "Back Flowers",     "Back White Flowers", "Back Red Squares", "Back Blue Squares"};
    std::vector<std::vector<uint8_t>> seen;
    for (const char *b : backs)
    {
        std::string path = s_data + "/CardBacks/" + b + ".jpg";
        DgTestImage img;
        std::string error;
        ASSERT_TRUE(DgTestLoadImage(path, img, error)) << b << ": " << error;
        EXPECT_EQ(img.width, 1024) << b;
        EXPECT_EQ(img.height, 1024) << b;
        // Twenty different pictures, not one repeated.
        std::vector<uint8_t> bytes = DgTestReadFile(path);
        for (auto &other : seen)
        {
            EXPECT_NE(other, bytes) << b << " repeats an earlier back";
        }
        seen.push_back(bytes);
    }
}

// The deck screens list element pictures by folder, name ending and extension; the standard
// decks choose among them by name.
TEST_F(DatagenOutputTest, ElementFoldersListAsTheDeckScreensExpect)
{
    struct Case
    {
        const char *folder, *ending, *first;
        int min_entries;
    };
    const Case cases[] = {{"Shapes", " Shape", "Normal", 2}, {"Bases", " Base", "Plain", 2},
                          {"Suits", " Suits", "Type 1", 2},  {"Ranks", " Ranks", "Type 1", 2},
                          {"Aces", " Aces", "Velmarche", 5}, {"Courts", " Jacks", "Classic", 2}};
    for (auto &c : cases)
    {
        int listed = 0;
        bool first_found = false;
        for (auto &e : fs::directory_iterator(s_data + "/Elements/Element " + c.folder))
        {
            std::string name = e.path().filename().string();
            std::string stem = e.path().stem().string();
            std::string ext = e.path().extension().string();
            EXPECT_TRUE(ext == ".png" || ext == ".jpg" || ext == ".tga") << name;
            if (name.rfind("Print", 0) == 0)
            {
                continue; // print variants are chosen by name, never listed
            }
            std::string ending = c.ending;
            if (stem.size() > ending.size() &&
                stem.compare(stem.size() - ending.size(), ending.size(), ending) == 0)
            {
                listed++;
                first_found |= stem == std::string(c.first) + c.ending;
                EXPECT_LT(stem.size(), ending.size() + 32) << name;
            }
        }
        EXPECT_GE(listed, c.min_entries) << c.folder;
        EXPECT_TRUE(first_found) << c.folder << " lacks " << c.first;
    }
    // Every court set has its three sheets.
    for (const char *set : {"Classic", "Emblem"})
    {
        for (const char *kind : {" Jacks.png", " Queens.png", " Kings.png"})
        {
            EXPECT_TRUE(fs::exists(s_data + "/Elements/Element Courts/" + set + kind)) << set << kind;
        }
    }
}

TEST_F(DatagenOutputTest, StandardDecksNameExistingElements)
{
    auto decks = DgStandardDecks();
    ASSERT_GE(decks.size(), 2u); // the default deck is the second one
    for (auto &d : decks)
    {
        auto bytes = DgTestReadFile(s_data + "/DeckSettings/" + d.name + ".dat");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), DgDeckSettingsText(d.settings)) << d.name;
        const std::string el = s_data + "/Elements/Element ";
        EXPECT_TRUE(fs::exists(el + "Shapes/" + d.settings.shape + " Shape.png")) << d.name;
        EXPECT_TRUE(fs::exists(el + "Bases/" + d.settings.base + " Base.png")) << d.name;
        EXPECT_TRUE(fs::exists(el + "Suits/" + d.settings.suits + " Suits.png")) << d.name;
        EXPECT_TRUE(fs::exists(el + "Ranks/" + d.settings.ranks + " Ranks.png")) << d.name;
        EXPECT_TRUE(d.settings.aces == "Use Suits" ||
                    fs::exists(el + "Aces/" + d.settings.aces + " Aces.png"))
            << d.name;
        for (auto *court : {&d.settings.jacks, &d.settings.queens, &d.settings.kings})
        {
            EXPECT_TRUE(*court == "None" || fs::exists(el + "Courts/" + *court + " Jacks.png")) << d.name;
        }
    }
    // A new deck is made from these templates, its settings file among them.
    for (const char *t : {"Settings.dat", "Base.jpg", "Suits.jpg", "Ranks.jpg", "Aces.jpg", "Kings.jpg",
                          "Queens.jpg", "Jacks.jpg"})
    {
        EXPECT_TRUE(fs::exists(s_data + "/Elements/Element Empty/" + t)) << t;
    }
}

TEST_F(DatagenOutputTest, FontTextsAndModelAreInPlace)
{
    auto font = DgTestReadFile(s_data + "/Main/0100.dat");
    auto original = DgTestReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(font, original);
    for (const char *folder : {"Texts", "Common/CommonTexts", "Common/CardsTexts"})
    {
        auto copied = DgTestReadFile(s_data + "/" + folder + "/English.txt");
        std::string src = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/" +
                          fs::path(folder).filename().string() + "/English.txt";
        EXPECT_FALSE(copied.empty()) << folder;
        EXPECT_EQ(copied, DgTestReadFile(src)) << folder;
    }
    auto model = DgTestReadFile(s_data + "/Deck/0180.dat");
    EXPECT_EQ(std::string(model.begin(), model.end()), DgStackModelText());
    auto layouts = DgTestReadFile(s_data + "/Main/0110.dat");
    EXPECT_FALSE(layouts.empty());
    EXPECT_EQ(layouts, DgTestReadFile(std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt"));
}

// The build's own Data folder (or the one made for this suite) against a run of its own.
TEST_F(DatagenOutputTest, SameBytesOnEveryRun)
{
    std::string again = Generate("again");
    auto a = ReadTree(s_data), b = ReadTree(again);
    ASSERT_EQ(a.size(), b.size());
    for (auto &[name, bytes] : a)
    {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name << " is missing from the second run";
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
}

// Composes every face and the back of the standard decks the way the game does and saves
// them as a contact sheet next to the test log, so a person can look at the cards.
TEST_F(DatagenOutputTest, StandardDecksComposeIntoPlayingCards)
{
    const int face = 512, cw = 120, ch = 168, gap = 8;
    for (auto &d : DgStandardDecks())
    {
        DgTestDeckElements e;
        std::string error;
        ASSERT_TRUE(DgTestLoadDeckElements(s_data, d.settings, "Back Blue", e, error)) << error;
        DgTestColourSheets(e, d.settings, false);
        const int sw = 13 * (cw + gap) + gap, sh = 5 * (ch + gap) + gap;
        std::vector<uint8_t> sheet(static_cast<size_t>(sw) * sh * 4);
        for (size_t i = 0; i < sheet.size(); i += 4)
        {
            sheet[i] = 20, sheet[i + 1] = 95, sheet[i + 2] = 45, sheet[i + 3] = 255; // table cloth
        }
        auto place = [&](const DgTestImage &card, int col, int row)
        {
            // Faces are square pictures stretched over a 5.8 x 8.12 card, as on the table.
            for (int y = 0; y < ch; y++)
            {
                for (int x = 0; x < cw; x++)
                {
                    const uint8_t *s = card.At(x * card.width / cw, y * card.height / ch);
                    uint8_t *t = &sheet[((static_cast<size_t>(gap + row * (ch + gap) + y)) * sw + gap +
                                         col * (cw + gap) + x) *
                                        4];
                    for (int k = 0; k < 3; k++)
                    {
                        t[k] = static_cast<uint8_t>((s[k] * s[3] + t[k] * (255 - s[3])) / 255);
                    }
                }
            }
        };
        for (int suit = 0; suit < 4; suit++)
        {
            for (int rank = 1; rank <= 13; rank++)
            {
                DgTestImage card = DgTestComposeCard(e, d.settings, suit, rank, face);
                place(card, rank - 1, suit);
                // Rounded corners are clear, the middle of the card is opaque.
                EXPECT_EQ(card.At(0, 0)[3], 0) << d.name << " " << suit << "," << rank;
                EXPECT_EQ(card.At(card.width / 2, card.height / 2)[3], 255)
                    << d.name << " " << suit << "," << rank;
            }
        }
        DgTestImage back = DgTestComposeCard(e, d.settings, 0, 0, face);
        place(back, 0, 4);
        // The ace of hearts has a red pip in its middle and the ace of spades a dark one.
        DgTestImage aceH = DgTestComposeCard(e, d.settings, 0, 1, face);
        const uint8_t *h = aceH.At(aceH.width / 2, aceH.height / 2);
        if (d.settings.ace_centre_pip != 0)
        {
            EXPECT_GT(h[0], 150) << d.name;
            EXPECT_LT(h[1], 90) << d.name;
        }
        DgTestImage three = DgTestComposeCard(e, d.settings, 1, 3, face);
        const uint8_t *sp = three.At(three.width / 2, three.height / 2);
        EXPECT_LT(sp[0] + sp[1] + sp[2], 150) << d.name << ": the middle pip of the three of spades";
        std::vector<uint8_t> png = DgEncodePng(sheet.data(), sw, sh);
        std::string out =
            std::string(CORVELLA_BIN_DIR) + "/../Testing/Temporary/DatagenDeck " + d.name + ".png";
        EXPECT_TRUE(DgWriteFile(out, png.data(), png.size()));
    }
}

// What the card set relies on when it draws spaces, highlights and shadows.
TEST_F(DatagenOutputTest, SpaceHighlightAndShadowPicturesSuitTheirDrawing)
{
    DgTestImage space, letters, highlight, shadow;
    std::string error;
    ASSERT_TRUE(DgTestLoadImage(s_data + "/Deck/CardSpace.png", space, error)) << error;
    ASSERT_TRUE(DgTestLoadImage(s_data + "/Letters/Letters.png", letters, error)) << error;
    ASSERT_TRUE(DgTestLoadImage(s_data + "/Main/0155.dat", highlight, error)) << error;
    ASSERT_TRUE(DgTestLoadImage(s_data + "/Main/0157.dat", shadow, error)) << error;
    // A letter cell is copied over (96, 96)-(160, 160) of the space: that part is clear.
    for (int y = 96; y < 160; y++)
    {
        for (int x = 96; x < 160; x++)
        {
            ASSERT_EQ(space.At(x, y)[3], 0) << x << "," << y;
        }
    }
    EXPECT_GT(int(space.At(128, 3)[3]), 100); // the rim shows
    // The thirteen letter cells hold a letter; the three cells after the ace are empty.
    for (int cell = 0; cell < 16; cell++)
    {
        int opaque = 0;
        for (int y = 0; y < 64; y++)
        {
            for (int x = 0; x < 64; x++)
            {
                opaque += letters.At((cell % 4) * 64 + x, (cell / 4) * 64 + y)[3] > 128;
            }
        }
        if (cell < 13)
        {
            EXPECT_GT(opaque, 150) << "cell " << cell;
        }
        else
        {
            EXPECT_EQ(opaque, 0) << "cell " << cell;
        }
    }
    // The highlight is drawn with an inverting blend: black (no change) outside the card's
    // rounded outline, a tint inside, opaque everywhere.
    EXPECT_EQ(highlight.At(0, 0)[0] + highlight.At(0, 0)[1] + highlight.At(0, 0)[2], 0);
    EXPECT_GT(highlight.At(128, 128)[0], 30);
    for (size_t i = 3; i < highlight.rgba.size(); i += 4)
    {
        ASSERT_EQ(highlight.rgba[i], 255);
    }
    // The shadow is a soft dark card, clear at its edges.
    EXPECT_EQ(shadow.At(0, 0)[3], 0);
    EXPECT_EQ(shadow.At(128, 0)[3], 0);
    EXPECT_GT(shadow.At(128, 128)[3], 120);
    EXPECT_LT(shadow.At(128, 128)[0], 10);
}

// Suits and ranks are black on clear, so the generator's colouring gives each suit its
// colour: red and black, or in four colours blue diamonds and green clubs.
TEST_F(DatagenOutputTest, SuitSheetsTakeEachDecksColours)
{
    DgDeckSettings s = DgStandardDecks()[0].settings;
    DgTestDeckElements e;
    std::string error;
    ASSERT_TRUE(DgTestLoadDeckElements(s_data, s, "Back Red 1", e, error)) << error;
    struct Case
    {
        bool four;
        int suit;
        const float *colour;
    };
    const Case cases[] = {{false, 0, s.hearts}, {false, 1, s.spades},  {false, 2, s.hearts},
                          {false, 3, s.spades}, {true, 2, s.diamonds}, {true, 3, s.clubs}};
    for (auto &c : cases)
    {
        DgTestColourSheets(e, s, c.four);
        DgTestImage three = DgTestComposeCard(e, s, c.suit, 3, 256);
        const uint8_t *pip = three.At(three.width / 2, three.height / 2);
        for (int k = 0; k < 3; k++)
        {
            EXPECT_NEAR(pip[k], static_cast<int>(c.colour[k] * 255), 8)
                << "suit " << c.suit << (c.four ? " in four colours" : "") << " channel " << k;
        }
    }
}

TEST_F(DatagenOutputTest, TheNewBadgeIsARedRosetteWithWhiteLettersOnTransparency)
{
    // The main menu's badge picture names the settings module's "Misc.png", which the picture
    // hook maps to the badge texture 0135.dat.
    EngPicture picture;
    LogCapture log;
    ASSERT_TRUE(picture.LoadFromFile((s_data + "/Main").c_str(), "0134.dat", false));
    EXPECT_EQ(log.Count("not found"), 0);
    ASSERT_EQ(picture.GetNumSets(), 1);
    ASSERT_EQ(picture.GetNumTextures(), 1);
    EXPECT_STREQ(picture.GetTexture(0)->file_name, "Misc.png");
    DgTestImage img;
    std::string error;
    ASSERT_TRUE(DgTestLoadImage(s_data + "/Main/0135.dat", img, error)) << error;
    EXPECT_EQ(img.At(1, 1)[3], 0) << "the corners are transparent";
    EXPECT_EQ(img.At(126, 94)[3], 0);
    int red = 0, white = 0;
    for (int y = 20; y < 76; y++)
        for (int x = 20; x < 108; x++)
        {
            const uint8_t *p = img.At(x, y);
            if (p[3] < 250)
                continue;
            if (p[0] > 120 && p[1] < 80 && p[2] < 80)
                red++;
            else if (p[0] > 235 && p[1] > 235 && p[2] > 235)
                white++;
        }
    EXPECT_GT(red, 1500) << "a red body";
    EXPECT_GT(white, 300) << "white letters";
}
