// Deck settings files and the square-stack model.

#include "tools/datagen/DgDecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

static std::vector<std::string> SplitCrLf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(pos) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST(DgDecksTest, SettingsHoldTheFiftySixKeysInOrder)
{
    static const char *const kKeys[56] = {"MCG_FADE_LEVEL",
                                          "MCG_USE_BASE_COL",
                                          "MCG_BASE_COL",
                                          "MCG_COURT_CARDS_MIRRORED",
                                          "MCG_COURT_CARDS_WIDTH",
                                          "MCG_COURT_CARDS_HEIGHT",
                                          "MCG_COURT_CARDS_X",
                                          "MCG_COURT_CARDS_Y",
                                          "MCG_COURT_CARDS_TRANS",
                                          "MCG_ADD_PIPS_TO_COURT_CARDS",
                                          "MCG_COURT_PIPS_X",
                                          "MCG_COURT_PIPS_Y",
                                          "MCG_COURT_PIPS_W",
                                          "MCG_COURT_PIPS_H",
                                          "MCG_NUM_ACES_PICS",
                                          "MCG_ADD_ACES_CENTER_PIP",
                                          "MCG_HEARTS_COL",
                                          "MCG_SPADES_COL",
                                          "MCG_DIAMONDS_COL",
                                          "MCG_CLUBS_COL",
                                          "MCG_SUITS_TRANS",
                                          "MCG_SUITS_NO_COLOURS",
                                          "MCG_RANKS_ON",
                                          "MCG_RANK_X",
                                          "MCG_RANK_Y",
                                          "MCG_RANK_W",
                                          "MCG_RANK_H",
                                          "MCG_RANK_TRANS",
                                          "MCG_MAIN_PIPS_ON",
                                          "MCG_MAIN_PIP_W",
                                          "MCG_MAIN_PIP_H",
                                          "MCG_MAIN_PIPS_W",
                                          "MCG_MAIN_PIPS_H",
                                          "MCG_MAIN_PIPS_X",
                                          "MCG_MAIN_PIPS_Y",
                                          "MCG_SIDE_PIPS_ON",
                                          "MCG_SIDE_PIPS_X",
                                          "MCG_SIDE_PIPS_Y",
                                          "MCG_SIDE_PIPS_W",
                                          "MCG_SIDE_PIPS_H",
                                          "DG_BASE_TYPE",
                                          "DG_SUITS_TYPE",
                                          "DG_RANKS_TYPE",
                                          "DG_ACES_TYPE",
                                          "DG_KINGS_TYPE",
                                          "DG_QUEENS_TYPE",
                                          "DG_JACKS_TYPE",
                                          "DG_DEFAULT_SHAPE_STR",
                                          "DG_DEFAULT_BASE_STR",
                                          "DG_DEFAULT_SUITS_STR",
                                          "DG_DEFAULT_RANKS_STR",
                                          "DG_DEFAULT_ACES_STR",
                                          "DG_DEFAULT_JACKS_STR",
                                          "DG_DEFAULT_QUEENS_STR",
                                          "DG_DEFAULT_KINGS_STR",
                                          "DG_ACES_HAVE_CENTER_PIP"};
    for (auto &deck : DgStandardDecks())
    {
        std::vector<std::string> lines = SplitCrLf(DgDeckSettingsText(deck.settings));
        ASSERT_EQ(lines.size(), 56u) << deck.name;
        for (int i = 0; i < 56; i++)
        {
            std::string prefix = std::string(kKeys[i]) + ": ";
            EXPECT_EQ(lines[i].compare(0, prefix.size(), prefix), 0)
                << deck.name << " line " << i << ": " << lines[i];
            EXPECT_LE(lines[i].size(), 127u) << lines[i]; // the reader's line limit
        }
    }
}

TEST(DgDecksTest, ValuesAreWrittenInTheReadersFormats)
{
    DgDeckSettings s;
    s.rank_w = 1.35f;
    s.side_pips_on = 3;
    s.aces = "Velmarche";
    std::vector<std::string> lines = SplitCrLf(DgDeckSettingsText(s));
    EXPECT_EQ(lines[0], "MCG_FADE_LEVEL: 0.00000");
    EXPECT_EQ(lines[2], "MCG_BASE_COL: 1.00000 1.00000 1.00000");
    EXPECT_EQ(lines[25], "MCG_RANK_W: 1.35000");
    EXPECT_EQ(lines[35], "MCG_SIDE_PIPS_ON: 3");
    EXPECT_EQ(lines[47], "DG_DEFAULT_SHAPE_STR: Normal");
    EXPECT_EQ(lines[51], "DG_DEFAULT_ACES_STR: Velmarche");
    // Every float key scans back with "%f" to what was written.
    float v = 0;
    EXPECT_EQ(std::sscanf(lines[25].c_str(), "MCG_RANK_W: %f", &v), 1);
    EXPECT_FLOAT_EQ(v, 1.35f);
}

TEST(DgDecksTest, StandardDeckNamesFitTheDeckList)
{
    auto decks = DgStandardDecks();
    ASSERT_GE(decks.size(), 2u);
    for (auto &d : decks)
    {
        EXPECT_GE(d.name.size() + 4, 5u);
        EXPECT_LE(d.name.size(), 31u) << d.name;
        EXPECT_EQ(d.name.find_first_of("/\\:"), std::string::npos) << d.name;
    }
}

// Reads the header counts of the mesh and checks every face and material against them.
TEST(DgDecksTest, StackModelIsAConsistentTextMesh)
{
    std::string x = DgStackModelText();
    ASSERT_EQ(x.compare(0, 16, "xof 0303txt 0032"), 0);
    EXPECT_NE(x.find("\"DeckSide.bmp\""), std::string::npos);
    EXPECT_NE(x.find("\"Back.bmp\""), std::string::npos);
    size_t mesh = x.find("Mesh SquareStack {");
    ASSERT_NE(mesh, std::string::npos);
    std::istringstream in(x.substr(mesh + 18));
    int nv = 0;
    char sep;
    in >> nv >> sep;
    ASSERT_GT(nv, 8);
    float minx = 1e9f, maxx = -1e9f, minz = 1e9f, maxz = -1e9f;
    for (int i = 0; i < nv; i++)
    {
        float px, py, pz;
        char a, b, c, d;
        in >> px >> a >> py >> b >> pz >> c >> d;
        ASSERT_TRUE(in) << "vertex " << i;
        minx = std::min(minx, px);
        maxx = std::max(maxx, px);
        minz = std::min(minz, pz);
        maxz = std::max(maxz, pz);
    }
    // The loader scales 200 units to a card's width and height; the stack height scales z.
    EXPECT_NEAR(minx, -100.0f, 1e-3);
    EXPECT_NEAR(maxx, 100.0f, 1e-3);
    EXPECT_NEAR(minz, 0.0f, 1e-3);
    EXPECT_LE(maxz, 100.0f);
    int nf = 0;
    in >> nf >> sep;
    ASSERT_GT(nf, 0);
    for (int f = 0; f < nf; f++)
    {
        int n, i0, i1, i2;
        char a, b, c, d, e;
        in >> n >> a >> i0 >> b >> i1 >> c >> i2 >> d >> e;
        ASSERT_EQ(n, 3);
        for (int i : {i0, i1, i2})
        {
            ASSERT_GE(i, 0);
            ASSERT_LT(i, nv);
        }
    }
    size_t list = x.find("MeshMaterialList {");
    ASSERT_NE(list, std::string::npos);
    std::istringstream ml(x.substr(list + 18));
    int materials = 0, listed = 0;
    ml >> materials >> sep >> listed >> sep;
    EXPECT_EQ(materials, 2);
    EXPECT_EQ(listed, nf);
}
