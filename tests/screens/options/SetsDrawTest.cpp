// The table drawing on a real device: the composed background and table textures read back
// pixel by pixel (sizes by quality, gradients, tiling and mirroring, the shape mask, standard
// texture names), and the table quad drawn into a frame.

#include "SetsTestSupport.h"

#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "engine/graphics/EngTriangleList.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>

namespace
{

// Builds background and table textures from a board description, reads them back from the device
// and checks single pixels against values worked out here. A test fills the current board's
// fields, calls BoardLoadBackgroundTexture or BoardLoadTable, and then either copies the texture
// into an EngTga or draws the table between BeginFrame and EndFrame. Changed board fields show
// only after the next load, so the order is fields and quality first, then load, then read or
// draw. The tests share the fixture's one Sets object and its host, whose selectedBoard picks the
// board that LoadSelectedBoard brings in, and some also set the global window size that limits the
// table texture.
class SetsDrawTest : public images_test::DeviceSuite
{
protected:
    // Has to stay above the two environment members: members are initialised in declaration order,
    // and both of them take their value from this folder's path.
    TempFolder m_home{"sets-draw"};
    ScopedEnv m_env_home{"HOME", m_home.Path().c_str()};
    ScopedEnv m_env_data{"XDG_DATA_HOME", (m_home.Path() + "/data").c_str()};
    // Declared before m_sets because the Sets object is built with a pointer to it. Tests choose a
    // board by writing options.selectedBoard here and then calling LoadSelectedBoard.
    FakeSetsHost m_host;
    std::unique_ptr<Sets> m_sets;

    void SetUp() override
    {
        images_test::DeviceSuite::SetUp();
        // HOME and XDG_DATA_HOME already point into the temporary folder at this point, since
        // members are constructed before SetUp runs. Saved boards are therefore looked for under
        // m_home and not in the real user's folder.
        PrefFolderSetup("Corvella", false, nullptr);
        m_sets = std::make_unique<Sets>(&m_host);
        // Quality 0 gives a background of 256 and a table of 512 pixels a side. Several tests have
        // these sizes written into their loops and sample points, so another default here would
        // break them.
        m_sets->SetTextureQuality(0);
    }
    void TearDown() override { m_sets.reset(); }

    // Asks for the current board at each use. Editing it changes only the description; a texture
    // made earlier keeps its pixels until the matching load is called again.
    _SetsBoard &Board() { return *m_sets->GetCurrentBoard(); }

    // A plain grey board: picture files given but empty, so only the grey fill and the gradient
    // make the pictures; the table without a mask unless a shape is asked for.
    void PlainBoard(int shape = 99)
    {
        _SetsBoard &b = Board();
        // Start from the template so that a case in a loop does not carry on with fields the case
        // before it set. The lines below then override what the pixel checks depend on.
        Sets::CopyNewBoardTemplate(&b);
        // Type 2 takes the picture from the file name, type 1 (used for the standard textures)
        // from a texture name, and type 0 means there is no such part.
        b.bgType = 2;
        b.bgFilename[0] = 0;
        b.bgGradientType = 0;
        b.tableType = 2;
        b.tableFilename[0] = 0;
        b.tableGradientType = 0;
        // The default of 99 has no mask file, which leaves an opaque rectangle, so a test that
        // does not care about shapes can compare colours anywhere on the table.
        b.tableShape = shape;
        b.tableLit = 0;
    }

    // The texture's pixels as a picture.
    static bool ReadBack(EngTexture *texture, EngTga &out)
    {
        // The checks run left to right, so a null or failed texture gives false before anything is
        // read from it. Callers assert on the result before they look at a pixel.
        return texture && texture->IsOk() && out.CreateFromTexture(texture);
    }
    // Pixels are packed with alpha in the top byte, then red, green and blue. 0xFFC81E1E splits
    // into alpha 255, red 200, green 30 and blue 30.
    static int A(EngUInt32 p) { return (int)(p >> 24); }
    static int R(EngUInt32 p) { return (int)((p >> 16) & 255); }
    static int G(EngUInt32 p) { return (int)((p >> 8) & 255); }
    static int B(EngUInt32 p) { return (int)(p & 255); }

    // A 64 x 64 TGA picture with four coloured quadrants.
    std::string QuadrantPicture()
    {
        // The checks in here are EXPECT and not ASSERT because the function returns a value, and a
        // fatal check can only return from a void function.
        EngTga tga;
        EXPECT_TRUE(tga.CreateWithColour(64, 64, 32, 0, 0, 0, 1));
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                tga.SetPixel(x, y, kQuadrants[(y >= 32) * 2 + (x >= 32)]);
        std::string path = m_home.File("quadrants.tga");
        EXPECT_TRUE(tga.SaveToFile(path.c_str()));
        return path;
    }
    // Order: top left, top right, bottom left, bottom right, matching the index (lower half) * 2 +
    // (right half). Pixel (40, 10) is in the upper right, so it gets entry 1, the green one. The
    // four colours differ, so a flipped or shifted copy cannot pass for the right one.
    static constexpr EngUInt32 kQuadrants[4] = {0xFFC81E1E, 0xFF1EC81E, 0xFF1E1EC8, 0xFFE6E6E6};
};

} // namespace

TEST_F(SetsDrawTest, QualityGivesTheTableAndBackgroundSizes)
{
    struct Case
    {
        EngUInt8 quality;
        int table, background;
    };
    // A window as large as the best quality's picture: the quality alone sets the sizes.
    const int saved_w = eng_main_screen_width, saved_h = eng_main_screen_height;
    eng_main_screen_width = 2048;
    eng_main_screen_height = 1536;
    for (const Case &c : {Case{0, 512, 256}, Case{1, 1024, 512}, Case{2, 2048, 1024}})
    {
        PlainBoard(0);
        // Set before both loads, because they read the quality while making the textures. The
        // background comes out at half the table's side at each of the three qualities.
        m_sets->SetTextureQuality(c.quality);
        ASSERT_TRUE(m_sets->BoardLoadTable());
        ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
        EXPECT_EQ(m_sets->GetTableTexture()->GetWidth(), c.table);
        EXPECT_EQ(m_sets->GetTableTexture()->GetHeight(), c.table);
        ASSERT_NE(m_sets->GetBackgroundTexture(), nullptr);
        EXPECT_EQ(m_sets->GetBackgroundTexture()->GetWidth(), c.background);
        EXPECT_EQ(m_sets->GetBackgroundTexture()->GetHeight(), c.background);
        EXPECT_EQ(m_sets->GetTableTriangles()->GetNumTriangles(), 40u);
    }
    // The window size is global and outlives the fixture, so the values kept at the start go back
    // for the tests that follow.
    eng_main_screen_width = saved_w;
    eng_main_screen_height = saved_h;
}

TEST_F(SetsDrawTest, TheTablePictureIsHeldAtTheSizeTheWindowShowsIt)
{
    // The window's longer side rounded up to a multiple of 64, never more than the quality's
    // size nor less than 512; no window: the quality's size.
    struct Case
    {
        EngUInt8 quality;
        int width, height, table;
    };
    // Worked through the rule: 1366 is 21.3 steps of 64, so it becomes 22 * 64 = 1408, and 1025
    // becomes 17 * 64 = 1088. 400 would give 448 and is raised to 512. 2560 is cut to 2048, the
    // limit of quality 2. 768 x 1024 gives 1024 because the longer side counts, whichever it is.
    const Case cases[] = {
        {2, 1024, 768, 1024},  {2, 1280, 1024, 1280}, {2, 640, 480, 640},   {2, 400, 300, 512},
        {2, 2560, 1440, 2048}, {1, 1920, 1080, 1024}, {0, 1024, 768, 512},  {2, 768, 1024, 1024},
        {2, 0, 0, 2048},       {1, 0, 0, 1024},       {2, 1366, 768, 1408}, {2, 1025, 700, 1088},
        {2, 2048, 1536, 2048}, {2, 1980, 1080, 1984},
    };
    const int saved_w = eng_main_screen_width, saved_h = eng_main_screen_height;
    for (const Case &c : cases)
    {
        // The quality is cast to int for the message, since an 8-bit value would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message()
                     << "quality " << (int)c.quality << ", " << c.width << " x " << c.height);
        EXPECT_EQ(Sets::GetShownTableImageSize(c.quality, c.width, c.height), c.table);
    }
    // The texture made for the board follows the window the device shows.
    PlainBoard(0);
    // With quality 2 the limit is 2048, above both window sizes used below, so it is the window
    // that decides the size.
    m_sets->SetTextureQuality(2);
    eng_main_screen_width = 1024;
    eng_main_screen_height = 768;
    ASSERT_TRUE(m_sets->BoardLoadTable());
    EXPECT_EQ(m_sets->GetTableTexture()->GetWidth(), 1024);
    EXPECT_EQ(m_sets->GetTableTexture()->GetHeight(), 1024);
    // A window between two powers of two: the texture is made at its side, not rounded up.
    eng_main_screen_width = 1280;
    eng_main_screen_height = 1024;
    ASSERT_TRUE(m_sets->BoardLoadTable());
    EXPECT_EQ(m_sets->GetTableTexture()->GetWidth(), 1280);
    EXPECT_EQ(m_sets->GetTableTexture()->GetHeight(), 1280);
    eng_main_screen_width = saved_w;
    eng_main_screen_height = saved_h;
}

TEST_F(SetsDrawTest, TypeZeroMeansNoTableAndNoBackground)
{
    PlainBoard();
    // A real background is made first, so the null check further down proves that loading with
    // type 0 drops the old texture instead of merely not making one.
    ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
    ASSERT_NE(m_sets->GetBackgroundTexture(), nullptr);
    Board().bgType = 0;
    Board().tableType = 0;
    EXPECT_TRUE(m_sets->BoardLoadBackgroundTexture());
    EXPECT_EQ(m_sets->GetBackgroundTexture(), nullptr);
    // Having no table is a valid board, so the load still reports success. What shows the absence
    // is the triangle list, which is not created.
    EXPECT_TRUE(m_sets->BoardLoadTable());
    EXPECT_FALSE(m_sets->GetTableTriangles()->IsCreated());
    ASSERT_TRUE(BeginFrame());
    // Drawing must cope with a board that has neither table nor triangles: the call has to return
    // without putting anything in the frame.
    m_sets->BoardRender();
    images_test::Frame f = EndFrame();
    int l, t, r, b;
    EXPECT_FALSE(f.LitBox(5, &l, &t, &r, &b)) << "nothing drawn";
}

// The gradient over the grey fill, computed here from the blend rule.
static int ExpectedGradient(int type, int x, int y, int size, float c1, float c2)
{
    // The weights divide by the last pixel's index, not by the size, so the far edge gets the full
    // weight: with size 256, row 255 of type 2 gives w1 = 255 and w2 = 0.
    const float X = (float)(size - 1), Y = (float)(size - 1);
    float w1 = 0, w2 = 0;
    switch (type)
    {
        case 0:
            return 127;
        case 1:
            w1 = 255, w2 = 0;
            break;
        case 2:
            w1 = 255 * y / Y, w2 = 255 * (Y - y) / Y;
            break;
        case 3:
            w1 = 255 * (X - x) / X, w2 = 255 * x / X;
            break;
        // Types 4 to 7 run along a diagonal. Colour 1 is at full weight at the bottom left for
        // type 4, bottom right for 5, top left for 6 and top right for 7, with colour 2 in the
        // opposite corner. The second weight is the rest up to 255.
        case 4:
            w1 = 255 * ((X - x) + y) / (X + Y), w2 = 255 - w1;
            break;
        case 5:
            w1 = 255 * (x + y) / (X + Y), w2 = 255 - w1;
            break;
        case 6:
            w1 = 255 * ((X - x) + (Y - y)) / (X + Y), w2 = 255 - w1;
            break;
        case 7:
            w1 = 255 * (x + (Y - y)) / (X + Y), w2 = 255 - w1;
            break;
    }
    // The mix is cut to a whole number before it meets the grey fill of 127, which enters the next
    // line as 255 - 127 = 128 over 127. For colour 0.9 at full weight g is 229, and 255 - 26 * 128
    // / 127 = 228.8 gives 228.
    const int g = (int)(c1 * w1 + c2 * w2);
    const float v = 255.0f - (255.0f - g) * 128.0f / 127.0f;
    // The limit is needed at the dark end: g = 0 gives about -2, which has to become 0.
    return v < 0 ? 0 : v > 255 ? 255 : (int)v;
}

TEST_F(SetsDrawTest, GradientsBlendOverTheGreyFill)
{
    // Red falls from colour 1 to colour 2 while green and blue rise by different amounts, so
    // swapped colours or swapped channels give wrong values.
    const float c1[3] = {0.9f, 0.2f, 0.55f}, c2[3] = {0.1f, 0.7f, 1.0f};
    struct Point
    {
        int x, y;
    };
    // The four corners are where the weights reach their extremes, and the two inner points check
    // the slope between them. The comparison allows a difference of 1 because both sides cut
    // fractions off.
    const Point points[] = {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 64}, {17, 201}};
    for (int type = 0; type <= 7; type++)
    {
        SCOPED_TRACE(type);
        PlainBoard();
        memcpy(Board().bgColour1, c1, sizeof(c1));
        memcpy(Board().bgColour2, c2, sizeof(c2));
        Board().bgGradientType = type;
        ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
        EngTga got;
        ASSERT_TRUE(ReadBack(m_sets->GetBackgroundTexture(), got));
        // The expected values below are computed for a side of 256, so another size would make
        // them meaningless.
        ASSERT_EQ(got.GetWidth(), 256);
        for (const Point &p : points)
        {
            const EngUInt32 px = got.GetPixel(p.x, p.y);
            EXPECT_NEAR(R(px), ExpectedGradient(type, p.x, p.y, 256, c1[0], c2[0]), 1) << p.x << "," << p.y;
            EXPECT_NEAR(G(px), ExpectedGradient(type, p.x, p.y, 256, c1[1], c2[1]), 1) << p.x << "," << p.y;
            EXPECT_NEAR(B(px), ExpectedGradient(type, p.x, p.y, 256, c1[2], c2[2]), 1) << p.x << "," << p.y;
            EXPECT_EQ(A(px), 255);
        }
    }
    // Type 2 runs from colour 2 at the top to colour 1 at the bottom; type 3 from colour 1 at the
    // left to colour 2 at the right.
    EXPECT_EQ(ExpectedGradient(2, 0, 0, 256, 1, 0), 0);
    // Checks the helper itself: if it had the directions wrong in the same way as the drawing, the
    // comparisons above would still pass.
    EXPECT_EQ(ExpectedGradient(3, 0, 0, 256, 1, 0), 255);
}

// A board file's colours far outside what a colour can be (a damaged or hand-edited file) draw
// as the nearest colours: each gradient type over both parts, the same pixels as the board with
// those colours.
TEST_F(SetsDrawTest, ABoardsColoursOutOfRangeDrawAsTheNearestColours)
{
    const std::string dir = m_home.Path() + "/data/Quillfen/Corvella/Boards";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the board list is read again.
    std::ofstream(dir + "/Absurd.brd") << "BG_TYPE: 2\nBG_FILENAME: \nBG_COL_1: 0 0 66666666\n"
                                          "BG_COL_2: -1e30 inf nan\nTABLE_TYPE: 2\nTABLE_FILENAME: \n"
                                          "TABLE_COL_1: -inf 1e39 0.5\nTABLE_COL_2: 66666666 -66666666 inf\n";
    // The file was written after the Sets object was made, so the list has to be refreshed before
    // the name can be found. Boards from files are numbered after the built-in ones, hence the
    // lower bound on n.
    m_sets->UpdateSetsListDesktop();
    const int n = m_sets->FindBoardByName("Absurd");
    ASSERT_GE(n, Sets::NUM_BUILT_IN);
    m_host.options.selectedBoard = (signed char)n;
    // The nearest colours to those in the file: 66666666, inf and 1e39 (too large for a float)
    // become 1, while -1e30, -inf and -66666666 become 0. The nan counts as 0, and 0.5 is in range
    // and stays.
    const float bg1[3] = {0, 0, 1}, bg2[3] = {0, 1, 0}, table1[3] = {0, 1, 0.5f}, table2[3] = {1, 0, 1};
    // Starts at 1 because type 0 uses no colours and could not show a difference.
    for (int type = 1; type <= 7; type++)
    {
        SCOPED_TRACE(type);
        EngTga absurd[2], nearest[2];
        for (int limited = 0; limited <= 1; limited++)
        {
            // Loaded again for each pass, so the second pass starts from the same file and differs
            // from the first only in the four colours replaced below.
            ASSERT_TRUE(m_sets->LoadSelectedBoard());
            _SetsBoard &b = Board();
            if (limited)
            {
                memcpy(b.bgColour1, bg1, sizeof(bg1));
                memcpy(b.bgColour2, bg2, sizeof(bg2));
                memcpy(b.tableColour1, table1, sizeof(table1));
                memcpy(b.tableColour2, table2, sizeof(table2));
            }
            b.bgGradientType = b.tableGradientType = type;
            b.tableShape = 99;
            b.tableLit = 0;
            // Slot 0 holds the background and slot 1 the table, the order in which the comparison
            // below names them.
            EngTga *out = limited ? nearest : absurd;
            ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
            ASSERT_TRUE(ReadBack(m_sets->GetBackgroundTexture(), out[0]));
            ASSERT_TRUE(m_sets->BoardLoadTable());
            ASSERT_TRUE(ReadBack(m_sets->GetTableTexture(), out[1]));
        }
        for (int part = 0; part < 2; part++)
        {
            ASSERT_EQ(absurd[part].GetWidth(), nearest[part].GetWidth());
            ASSERT_EQ(absurd[part].GetHeight(), nearest[part].GetHeight());
            int wrong = 0;
            for (int y = 0; y < nearest[part].GetHeight(); y++)
                for (int x = 0; x < nearest[part].GetWidth(); x++)
                    wrong += absurd[part].GetPixel(x, y) != nearest[part].GetPixel(x, y);
            EXPECT_EQ(wrong, 0) << (part ? "table" : "background");
        }
    }
}

// A whole picture (not square, every channel value in it) gets, for every gradient type and for
// both parts, exactly what the one-pixel blend gives each of its pixels.
TEST_F(SetsDrawTest, AWholePictureGetsThePixelBlendAtEveryPixel)
{
    // Width and height differ so that a mix-up of the two in the blend shows as wrong pixels.
    const int w = 300, h = 261;
    const float c1[3] = {0.93f, 0.0f, 0.51f}, c2[3] = {0.07f, 1.0f, 0.33f};
    for (int background = 0; background <= 1; background++)
        for (int type = 1; type <= 7; type++)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << (background ? " background" : " table"));
            PlainBoard();
            memcpy(background ? Board().bgColour1 : Board().tableColour1, c1, sizeof(c1));
            memcpy(background ? Board().bgColour2 : Board().tableColour2, c2, sizeof(c2));
            (background ? Board().bgGradientType : Board().tableGradientType) = type;
            EngTga picture, expected;
            ASSERT_TRUE(picture.Create(w, h, 32));
            ASSERT_TRUE(expected.Create(w, h, 32));
            // A fixed seed for each type gives the same picture on every run. The multiplication
            // wraps around, which is well defined for unsigned numbers, and spreads values over
            // all four bytes, alpha included.
            EngUInt32 seed = 12345u + (EngUInt32)type;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                {
                    seed = seed * 1664525u + 1013904223u;
                    picture.SetPixel(x, y, seed);
                }
            // This call has no pixel and names the part, 2 for the background or 1 for the table.
            // The calls in the loop pass 0 and a pixel but not the part, so this one must come
            // before them.
            m_sets->BoardApplyGradientToPixel(background ? 2 : 1, 0, 0, nullptr, w, h);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                {
                    // Works on a copy: the picture must keep its original pixels until the
                    // whole-picture call below, which changes it in place.
                    EngUInt32 p = picture.GetPixel(x, y);
                    m_sets->BoardApplyGradientToPixel(0, x, y, &p, w, h);
                    expected.SetPixel(x, y, p);
                }
            ASSERT_TRUE(m_sets->BoardApplyGradientToData((char)background, &picture));
            // Counts each differing pixel but reports only the first three, so a broken blend does
            // not flood the output with up to 78300 messages. The count goes up only when the
            // pixels differ, because the comparison comes first in the condition.
            int wrong = 0;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    if (picture.GetPixel(x, y) != expected.GetPixel(x, y) && wrong++ < 3)
                        ADD_FAILURE() << x << "," << y << ": " << std::hex << picture.GetPixel(x, y) << " not "
                                      << expected.GetPixel(x, y);
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(SetsDrawTest, TilingRepeatsAndMirrorsThePicture)
{
    const std::string picture = QuadrantPicture();
    struct Tile
    {
        int start, size;
        bool mirrored;
    };
    // Splits one axis of length s into the tiles expected for tiling value t: one for 0, two
    // halves for 1 and 2, four quarters for 3 and 4. The even values 2 and 4 mirror every second
    // tile. With t = 4 and s = 256 the tiles start at 0, 64, 128 and 192, and those at 64 and 192
    // are mirrored.
    auto tiles = [](int t, int s)
    {
        std::vector<Tile> list;
        if (t == 0)
            list = {{0, s, false}};
        else if (t <= 2)
            list = {{0, s / 2, false}, {s / 2, s / 2, t == 2}};
        else
            list = {{0, s / 4, false}, {s / 4, s / 4, t == 4}, {s / 2, s / 4, false}, {s / 4 + s / 2, s / 4, t == 4}};
        return list;
    };
    // The two axes are tiled independently, so each of the 25 pairs is tried.
    for (int tx = 0; tx <= 4; tx++)
        for (int ty = 0; ty <= 4; ty++)
        {
            SCOPED_TRACE(testing::Message() << "tiling " << tx << " " << ty);
            PlainBoard();
            strcpy(Board().bgFilename, picture.c_str());
            Board().bgTiling[0] = tx, Board().bgTiling[1] = ty;
            ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
            EngTga got;
            ASSERT_TRUE(ReadBack(m_sets->GetBackgroundTexture(), got));
            for (const Tile &col : tiles(tx, 256))
                for (const Tile &row : tiles(ty, 256))
                    for (float fx : {0.25f, 0.75f})
                        for (float fy : {0.25f, 0.75f})
                        {
                            // Samples the middle of each quadrant inside a tile, away from the
                            // borders where scaling blends neighbouring colours. For tiling 2 the
                            // second column starts at 128, so fx = 0.25 lands on x = 160; that
                            // tile is mirrored, so the picture's right half is expected there.
                            const int x = col.start + (int)(fx * col.size), y = row.start + (int)(fy * row.size);
                            const bool right = col.mirrored ? fx < 0.5f : fx > 0.5f;
                            const bool bottom = row.mirrored ? fy < 0.5f : fy > 0.5f;
                            const EngUInt32 want = kQuadrants[bottom * 2 + right];
                            // Only the colour is compared; the mask leaves the alpha byte out.
                            ASSERT_EQ(got.GetPixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
                        }
        }
    // A value above 4, or a negative one beside a positive one, copies nothing; both at or below 0
    // cover the whole picture.
    struct Case
    {
        int tx, ty;
        bool copied;
    };
    for (const Case &c : {Case{5, 0, false}, Case{-1, 2, false}, Case{2, 7, false}, Case{-1, -3, true}})
    {
        PlainBoard();
        strcpy(Board().bgFilename, picture.c_str());
        Board().bgTiling[0] = c.tx, Board().bgTiling[1] = c.ty;
        ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
        EngTga got;
        ASSERT_TRUE(ReadBack(m_sets->GetBackgroundTexture(), got));
        // Points near two opposite corners. One copy over the whole picture puts the first and the
        // last quadrant there; where nothing was copied both still show the grey fill, 127 in each
        // channel.
        EXPECT_EQ(got.GetPixel(10, 10) & 0xFFFFFF, c.copied ? kQuadrants[0] & 0xFFFFFF : 0x7F7F7Fu)
            << c.tx << " " << c.ty;
        EXPECT_EQ(got.GetPixel(250, 250) & 0xFFFFFF, c.copied ? kQuadrants[3] & 0xFFFFFF : 0x7F7F7Fu);
    }
}

TEST_F(SetsDrawTest, AMissingPictureLeavesTheGreyWithItsGradient)
{
    PlainBoard();
    strcpy(Board().bgFilename, m_home.File("deleted.png").c_str());
    Board().bgGradientType = 1;
    Board().bgColour1[0] = 1, Board().bgColour1[1] = 0, Board().bgColour1[2] = 0;
    // Has to exist before the load, as the message is written during it. The load itself still
    // succeeds: a missing picture is logged and the grey is used in its place.
    LogCapture log;
    ASSERT_TRUE(m_sets->BoardLoadBackgroundTexture());
    EXPECT_TRUE(LogHas("File does not exist: <", "deleted.png"));
    EngTga got;
    ASSERT_TRUE(ReadBack(m_sets->GetBackgroundTexture(), got));
    const EngUInt32 px = got.GetPixel(100, 100);
    // Type 1 has the same weight everywhere, so the position passed here does not have to be that
    // of the pixel read.
    EXPECT_EQ(R(px), ExpectedGradient(1, 0, 0, 256, 1, 0));
    EXPECT_EQ(G(px), 0);
}

TEST_F(SetsDrawTest, TheShapeMaskCutsAndShadesTheTable)
{
    // Shape 4 is an oval: its corners are cut away, its middle is the table's own colour.
    PlainBoard(4);
    ASSERT_TRUE(m_sets->BoardLoadTable());
    EngTga table;
    ASSERT_TRUE(ReadBack(m_sets->GetTableTexture(), table));
    ASSERT_EQ(table.GetWidth(), 512);
    EXPECT_EQ(A(table.GetPixel(2, 2)), 0);
    EXPECT_EQ(A(table.GetPixel(509, 509)), 0);
    EXPECT_EQ(A(table.GetPixel(256, 256)), 255);
    EXPECT_EQ(R(table.GetPixel(256, 256)), 127);

    // Every pixel takes the mask's alpha and is darkened by the mask's darkest channel.
    EngTexture mask_texture("mask");
    // Shape 4 uses the file numbered 5. The mask is loaded here separately so that the table can
    // be compared with its source pixel by pixel.
    ASSERT_TRUE(mask_texture.LoadFromFile("Data\\Boards\\BoardShape5.png", 1, 2, 0));
    EngTga mask;
    ASSERT_TRUE(mask.CreateFromTexture(&mask_texture));
    // The mask may be larger than the table by a whole factor. With a mask 1024 wide the factor is
    // 2, and table pixel (5, 7) is compared with mask pixel (10, 14).
    const int scale = mask.GetWidth() / 512;
    int edge_seen = 0;
    for (int y = 0; y < 512; y += 7)
        for (int x = 0; x < 512; x += 5)
        {
            const EngUInt32 m = mask.GetPixel(x * scale, y * scale), p = table.GetPixel(x, y);
            const int darkest = std::min(R(m), std::min(G(m), B(m)));
            ASSERT_EQ(A(p), A(m)) << x << "," << y;
            // Colour is checked only where the mask is fully opaque; elsewhere the alpha check
            // above is enough. The division is in whole numbers: a darkest channel of 200 gives
            // 127 * 200 / 255 = 99.
            if (A(m) == 255)
            {
                ASSERT_EQ(R(p), 127 * darkest / 255) << x << "," << y;
                // Counts opaque pixels that are visibly darkened. Without the check after the
                // loop, a mask that is white throughout would pass without testing the shading.
                edge_seen += darkest < 250;
            }
        }
    EXPECT_GT(edge_seen, 0) << "the mask shades the table's edge";

    // Shape 0 covers the whole quad; a shape without a mask file gives a plain rectangle.
    for (int shape : {0, 40})
    {
        PlainBoard(shape);
        ASSERT_TRUE(m_sets->BoardLoadTable());
        EngTga plain;
        ASSERT_TRUE(ReadBack(m_sets->GetTableTexture(), plain));
        for (int at : {0, 255, 511})
            EXPECT_EQ(A(plain.GetPixel(at, at)), 255) << shape;
        EXPECT_EQ(R(plain.GetPixel(256, 256)), 127) << shape;
    }
}

TEST_F(SetsDrawTest, StandardTextureNamesWoodIsWood1AndUnknownIsPlain)
{
    // Builds a table from a standard texture name and returns its raw bytes, so two names can be
    // compared as whole pictures. As it returns a value, it can use only non-fatal checks.
    auto table_of = [&](const char *name)
    {
        PlainBoard(0);
        Board().tableType = 1;
        strcpy(Board().tableStdTex, name);
        EXPECT_TRUE(m_sets->BoardLoadTable());
        EngTga got;
        EXPECT_TRUE(ReadBack(m_sets->GetTableTexture(), got));
        return std::vector<unsigned char>(got.GetData(), got.GetData() + got.GetSize());
    };
    const auto wood1 = table_of("Wood 1");
    EXPECT_EQ(table_of("Wood"), wood1);
    // Shows that the match above means something: if names were ignored, these two would be equal
    // as well.
    EXPECT_NE(table_of("Wood 2"), wood1);
    // Built before the log capture starts, so the message looked for below can only come from the
    // unknown name, which falls back to this same picture.
    const auto plain = table_of("None");
    LogCapture log;
    EXPECT_EQ(table_of("Marble"), plain);
    EXPECT_TRUE(LogHas("Unknown name <Marble>"));
}

TEST_F(SetsDrawTest, EveryBuiltInBoardBuildsFromTheGeneratedData)
{
    for (int n = 0; n < Sets::NUM_BUILT_IN; n++)
    {
        SCOPED_TRACE(n);
        m_host.options.selectedBoard = (signed char)n;
        ASSERT_TRUE(m_sets->LoadSelectedBoard());
        // Begins after the board is loaded, so the count covers only the two texture builds. A
        // missing picture or unknown texture name would be logged there even though the load
        // returns true.
        LogCapture log;
        EXPECT_TRUE(m_sets->BoardLoadTable());
        EXPECT_TRUE(m_sets->BoardLoadBackgroundTexture());
        EXPECT_EQ(log.Count(), 0) << log.All();
        // The texture must exist exactly when the built-in board has a background type other than
        // 0.
        EXPECT_EQ(m_sets->GetBackgroundTexture() != nullptr, Sets::GetBuiltInBoard(n)->bgType != 0);
    }
}

// --- The table in the scene ---

// World, view and projection all identity: world units are clip units, the screen spans -1..1.
static void IdentityTransforms()
{
    D3DMATRIX identity;
    memset(&identity, 0, sizeof(identity));
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    eng_dx9_device->SetTransform(D3DTS_WORLD, &identity);
    eng_dx9_device->SetTransform(D3DTS_VIEW, &identity);
    eng_dx9_device->SetTransform(D3DTS_PROJECTION, &identity);
}

TEST_F(SetsDrawTest, TheTableQuadLiesCentredWithTheBoardsExtraSize)
{
    // Built-in board 8 is 1.665 times wider and 1.09 times taller than the card area.
    m_host.options.selectedBoard = 8;
    ASSERT_TRUE(m_sets->LoadSelectedBoard());
    // A card area of 1 by 1 about the origin makes the drawn size equal to the board's own
    // factors, which is what the next checks read.
    m_sets->SetTableArea(ENG_LAYOUT_DESKTOP, 0, 0, 1, 1, 1, 1);
    float x, y, w, h;
    m_sets->GetDrawnTableRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(w, 1.665f);
    EXPECT_FLOAT_EQ(h, 1.09f);
    EXPECT_FLOAT_EQ(x, -w / 2);
    EXPECT_FLOAT_EQ(y, -h / 2);

    // Drawn in green so that its outline can be found in the frame.
    Board().tableType = 2;
    Board().tableFilename[0] = 0;
    Board().tableGradientType = 1;
    Board().tableColour1[0] = 0.2f, Board().tableColour1[1] = 0.9f, Board().tableColour1[2] = 0.2f;
    Board().tableLit = 0;
    // The board was changed after it was loaded, so the texture has to be built before the green
    // can appear in the frame.
    ASSERT_TRUE(m_sets->BoardLoadTable());
    ASSERT_TRUE(BeginFrame());
    IdentityTransforms();
    // The board is unlit, so drawing it has to switch the lights off. They are turned on here to
    // show that BoardRender puts that state back for whatever is drawn next.
    eng_current_device->TurnOnLighting();
    m_sets->BoardRender();
    EXPECT_TRUE(eng_current_device->IsLightingOn()) << "the lights are switched back on";
    images_test::Frame f = EndFrame();
    int left, top, right, bottom;
    // Clip units become pixels by (1 + x) * 320 across and (1 - y) * 240 down: -0.8325 gives 53.6
    // and 0.545 gives 109.2. The checks allow 2 pixels for rounding at the edges.
    ASSERT_TRUE(f.LitBox(60, &left, &top, &right, &bottom));
    // 640 x 480 pixels: x from -0.8325 to 0.8325, y from -0.545 to 0.545.
    EXPECT_NEAR(left, 53.6, 2);
    EXPECT_NEAR(right, 586.4, 2);
    EXPECT_NEAR(top, 109.2, 2);
    EXPECT_NEAR(bottom, 370.8, 2);
}

TEST_F(SetsDrawTest, TheTablePicturesFirstRowLiesAlongTheFarEdge)
{
    // Gradient 2 runs from colour 2 (here blue) at the picture's top row to colour 1 (red).
    PlainBoard(0);
    Board().tableGradientType = 2;
    Board().tableColour1[0] = 1, Board().tableColour1[1] = 0, Board().tableColour1[2] = 0;
    Board().tableColour2[0] = 0, Board().tableColour2[1] = 0, Board().tableColour2[2] = 1;
    // An area of 2 by 2 about the origin reaches from -1 to 1 both ways, so rows 40 and 440 of the
    // 480 fall near the table's far and near edges.
    m_sets->SetTableArea(ENG_LAYOUT_DESKTOP, 0, 0, 2, 2, 1, 1);
    ASSERT_TRUE(m_sets->BoardLoadTable());
    ASSERT_TRUE(BeginFrame());
    IdentityTransforms();
    m_sets->BoardRender();
    images_test::Frame f = EndFrame();
    // The limits are loose because the sampled rows lie a little inside the gradient, where some
    // of the other colour is already mixed in.
    EXPECT_GT(f.Blue(320, 40), 150u);
    EXPECT_LT(f.Red(320, 40), 60u);
    EXPECT_GT(f.Red(320, 440), 150u);
    EXPECT_LT(f.Blue(320, 440), 60u);

    // After a device release nothing is drawn until the table is built again.
    m_sets->ReleaseGraphics();
    EXPECT_FALSE(m_sets->GetTableTriangles()->IsCreated());
    ASSERT_TRUE(BeginFrame());
    m_sets->BoardRender();
    images_test::Frame released = EndFrame();
    // The same point was strongly red in the frame before, so a 0 here means the table really was
    // not drawn.
    EXPECT_EQ(released.Red(320, 440), 0u);
}
