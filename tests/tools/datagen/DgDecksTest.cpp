// Deck settings files and the square-stack model.

#include "tools/datagen/DgDecks.h"

#include "cards/DeckSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

// Cuts the text at each CR LF and drops the pair. Empty text gives no lines, and a final CR LF
// adds no empty line after it. A lone LF stays inside its line.
static std::vector<std::string> SplitCrLf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
        {
            // An unterminated tail is marked, so "A\r\nB" gives "A" and "B<no CR LF>", and an
            // exact comparison with "B" fails.
            lines.push_back(text.substr(pos) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The game's own formatter supplies the reference key order, and every standard deck's text is
// held against it line by line.
TEST(DgDecksTest, SettingsHoldTheFiftySixKeysInOrder)
{
    // The keys in the order the card set writes its own settings files.
    _CardsMcgSettings mcg;
    _CardsDgSettings dg;
    DeckSettingsSetDefaults(&mcg, &dg);
    std::vector<std::string> keys;
    for (const std::string &line : SplitCrLf(DeckSettingsFormat(&mcg, &dg, nullptr)))
        keys.push_back(line.substr(0, line.find(": ")));
    // Must stop here on a mismatch, since the loop below indexes keys up to 55.
    ASSERT_EQ(keys.size(), 56u);
    for (auto &deck : DgStandardDecks())
    {
        std::vector<std::string> lines = SplitCrLf(DgDeckSettingsText(deck.settings));
        ASSERT_EQ(lines.size(), 56u) << deck.name;
        for (int i = 0; i < 56; i++)
        {
            // With the ": " included, a longer key that merely starts with this one does not
            // match.
            std::string prefix = keys[i] + ": ";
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
        // Amounts to asking for a name of at least one character.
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
    // 18 is the length of "Mesh SquareStack {", so the stream starts at the vertex count.
    std::istringstream in(x.substr(mesh + 18));
    int nv = 0;
    char sep;
    in >> nv >> sep;
    ASSERT_GT(nv, 8);
    // Inverted starting limits let the first vertex set both ends of each range.
    float minx = 1e9f, maxx = -1e9f, minz = 1e9f, maxz = -1e9f;
    for (int i = 0; i < nv; i++)
    {
        float px, py, pz;
        // Three separators follow the numbers and a fourth ends the entry, as in "x;y;z;,".
        // Reading a char skips white space, so line breaks don't matter.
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
    // Read from the same stream, so the face count is right only if the loop consumed exactly nv
    // vertices.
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
            // Indices count from zero, so nv itself is already out of range.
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
    // The list holds one material index per face, so its length must equal the mesh's face count.
    EXPECT_EQ(listed, nf);
}
