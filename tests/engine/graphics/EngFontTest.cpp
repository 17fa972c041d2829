// Font creation, measuring and word wrap without a 3D device: the layout and the advance widths are
// made all the same, only the sheet textures and letter quads are missing. The drawn glyph sheets
// and text are checked by pixels in tests/engine/dx9/EngFontDX9Test.cpp.

#include "engine/graphics/EngFont.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{

// The tests need the DejaVu fonts installed at these paths; without them the fonts cannot be
// created.
const char *const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The advance of a character in whole pixels at size points and 150 dpi, measured independently.
int AdvancePixels(const char *file, int size, int code)
{
    // Asks FreeType directly, so the expected widths do not come from the code under test. Any
    // failure gives -1, which no real advance here equals.
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib))
        return -1;
    int adv = -1;
    if (!FT_New_Face(lib, file, 0, &face))
    {
        // FreeType takes sizes in 1/64 of a point, so 32 points are passed as 2048. The advance
        // comes back in 1/64 of a pixel, and the shift by 6 turns 1280 into 20.
        FT_Set_Char_Size(face, size * 64, size * 64, 150, 150);
        if (!FT_Load_Char(face, (FT_ULong)code, FT_LOAD_DEFAULT))
            adv = (int)(face->glyph->advance.x >> 6);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return adv;
}

// Makes a two-channel font of characters 32 to 255 with border, shadow and blur. The effect must
// be set before creation, which checks it and uses it to lay out the glyphs.
bool CreateMain(EngFont &font)
{
    _EngFontGlyphEffect e = {};
    e.border = 2;
    e.shadow_x = 7;
    e.shadow_y = 6;
    e.shadow_factor_0 = 0.0f;
    e.shadow_factor_1 = 0.7665490f;
    e.blur_passes_0 = 3;
    e.blur_passes_1 = 2;
    font.SetGlyphEffectParms(&e);
    return font.CreateFromFontFile(kSans, 1, 144, 32, 32, 255, nullptr, 0, 0.1604040f, 0.2048890f, 2.000135f,
                                   6.747f, 0, 0, 0, 0, 1);
}

class EngFontNoDevice : public ::testing::Test
{
protected:
    // A device type left behind by another test would send creation down a different path, so the
    // test stops here instead.
    void SetUp() override { ASSERT_EQ(eng_main_device_type, ENG_DEVICE_TYPE_NONE); }
};

// A monospaced font whose every advance is exactly one unit.
class EngFontUnitAdvance : public EngFontNoDevice
{
protected:
    void SetUp() override
    {
        EngFontNoDevice::SetUp();
        // The measured advance becomes the divisor of the width scale: with 13 pixels a scale of
        // 1/13 makes each character 1.0 wide. Widths in these tests can then be read as numbers of
        // characters.
        int adv = AdvancePixels(kMono, 10, 'a');
        ASSERT_GT(adv, 0);
        ASSERT_TRUE(m_font.CreateFromFontFile(kMono, 0, 0, 10, 32, 126, nullptr, 0, 1.0f / (float)adv, 1.0f,
                                              0, 0, 0, 0, 0, 0, 1));
        ASSERT_FLOAT_EQ(m_font.GetCharWidth('a'), 1.0f);
        ASSERT_FLOAT_EQ(m_font.GetCharWidth(' '), 1.0f);
        // Kept so that the tests can give box heights in lines without knowing the font's real
        // height.
        m_lh = m_font.GetHeight(0);
    }

    struct Result
    {
        float max_width, height;
        int lines;
        char all_shown;
    };
    Result Wrap(const char *text, float width, float height, int first_line = 0)
    {
        // Every output starts at -1, a value no case expects, so one that is left unwritten shows
        // up.
        Result r = {-1, -1, -1, -1};
        m_font.DrawMultilineText(0, 0, width, height, 0, 0, text, 0, first_line, &r.max_width, &r.height,
                                 &r.lines, &r.all_shown);
        return r;
    }

    EngFont m_font;
    float m_lh = 0;
};

} // namespace

// --- Creation ---

TEST_F(EngFontNoDevice, CreationChecksItsArguments)
{
    struct Case
    {
        const char *file;
        char two_channels;
        int size, min_char, max_char;
        const char *message;
    };
    // The numbers lie just outside the accepted ranges, such as 7 and 513 for sizes 8 to 512. With
    // 100 to 99 it is the minimum that gets the blame. The last file exists but is not a font,
    // which tells a load failure from a missing file.
    const Case cases[] = {
        {nullptr, 0, 32, 32, 126, "No font file name specified"},
        {"", 0, 32, 32, 126, "No font file name specified"},
        {kSans, 0, 32, -1, 126, "Bad min_char_needed [-1]"},
        {kSans, 0, 32, 100, 99, "Bad min_char_needed [100]"},
        {kSans, 0, 32, 0, 31, "Bad max_char_needed [31]"},
        {kSans, 0, 32, 32, 256, "Bad max_char_needed [256]"},
        {kSans, 0, 7, 32, 126, "Bad max bitmap size [7]"},
        {kSans, 0, 513, 32, 126, "Bad max bitmap size [513]"},
        {kSans, 2, 32, 32, 126, "Bad has_two_channels [2]"},
        {"/nonexistent/font.ttf", 0, 32, 32, 126, "Could not find file"},
        {CORVELLA_SOURCE_DIR "/CMakeLists.txt", 0, 32, 32, 126, "Problem loading font"},
    };
    for (const Case &c : cases)
    {
        // A new font for each case, so that no refusal can come from the state an earlier one
        // left.
        EngFont font;
        EXPECT_FALSE(font.CreateFromFontFile(c.file, c.two_channels, 0, c.size, c.min_char, c.max_char,
                                             nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1))
            << c.message;
        EXPECT_TRUE(LogLastHas(c.message)) << c.message;
        EXPECT_FALSE(font.IsCreated());
    }

    EngFont font;
    EXPECT_TRUE(font.CreateFromFontFile("\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf", 0, 0, 8, 65,
                                        65, nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1))
        << "size 8 and a single character are accepted, and paths may be written with backslashes";
    // The arguments are good this time; the refusal comes only from the object having been created
    // already.
    EXPECT_FALSE(font.CreateFromFontFile(kSans, 0, 0, 8, 65, 65, nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_TRUE(LogLastHas("FD already setup"));
}

TEST_F(EngFontNoDevice, NegativeEffectOffsetsAreRefused)
{
    // They would place images before the start of the sheet memory.
    for (EngInt32 _EngFontGlyphEffect::*field :
         {&_EngFontGlyphEffect::border, &_EngFontGlyphEffect::shadow_x, &_EngFontGlyphEffect::shadow_y})
    {
        // Cleared on each pass, so just one field is negative and the refusal must be due to that
        // one.
        _EngFontGlyphEffect e = {};
        e.*field = -3;
        EngFont font;
        font.SetGlyphEffectParms(&e);
        EXPECT_FALSE(font.CreateFromFontFile(kSans, 0, 0, 12, 32, 90, nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1));
        EXPECT_TRUE(LogLastHas("Bad glyph effect"));
    }
}

TEST_F(EngFontNoDevice, GlyphsLargerThanASheetAreRefusedWithAReport)
{
    // 512 points at 150 dpi make glyphs over 1000 pixels high; only the blank space fits a sheet.
    EngFont font;
    // Creation still succeeds. A glyph that does not fit gets sheet -1 and the rest of the font
    // stays usable, so callers cannot take a sheet for granted.
    ASSERT_TRUE(font.CreateFromFontFile(kSans, 0, 0, 512, 32, 33, nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_TRUE(LogRecentHas("too large for the sheet", 4));
    EXPECT_EQ(font.GetSheetOfChar(32), 0);
    EXPECT_EQ(font.GetSheetOfChar(33), -1);
    EXPECT_EQ(font.GetSheetCount(), 1);
}

TEST_F(EngFontNoDevice, MainFontSizesAndWidths)
{
    EngFont font;
    ASSERT_TRUE(CreateMain(font));
    EXPECT_NEAR(font.GetHeight(0), 13.303448f, 1e-4);
    EXPECT_EQ(font.GetSlotCount(), 256);
    EXPECT_GE(font.GetSheetCount(), 1);
    // Up to the last letter of ISO 8859-1: ö, ø, ü and ÿ (the last slot) are drawn.
    for (int code : {(int)'A', (int)'W', (int)'g', (int)' ', 0xE9, 0xF6, 0xF8, 0xFC, 0xFF})
    {
        // The width is the plain advance times the horizontal scale, so 40 pixels would give
        // 6.41616. Border and shadow enlarge the image but are not added to the advance.
        int adv = AdvancePixels(kSans, 32, code);
        EXPECT_FLOAT_EQ(font.GetCharWidth(code), (float)adv * 0.1604040f) << code;
        EXPECT_GE(font.GetSheetOfChar(code), 0) << code;
    }
    // Code 31 lies below the first character asked for, so its slot is there but has no width.
    EXPECT_EQ(font.GetCharWidth(31), 0.0f);
    // Codes past the last slot wrap round: 65 + 256 = 321 gives slot 65 again.
    EXPECT_EQ(font.GetCharWidth('A' + 256), font.GetCharWidth('A'));
    font.Destroy();
    EXPECT_FALSE(font.IsCreated());
    EXPECT_EQ(font.GetCharWidth('A'), 0.0f);
}

TEST_F(EngFontNoDevice, ShortSelectionListRendersEverythingPastItsEnd)
{
    // The list is indexed by the character code itself, not by its distance from the first
    // character. Its 70 entries cover codes 0 to 69, that is up to 'E'.
    char wanted[70] = {};
    wanted['A'] = 1;
    EngFont font;
    ASSERT_TRUE(font.CreateFromFontFile(kSans, 0, 0, 12, 32, 90, wanted, 70, 1, 1, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_GT(font.GetCharWidth('A'), 0);
    EXPECT_EQ(font.GetCharWidth('B'), 0) << "below the list's length and not wanted";
    EXPECT_EQ(font.GetSheetOfChar('B'), -1);
    EXPECT_GT(font.GetCharWidth('F'), 0) << "70 is 'F': at the list's length, always wanted";
    EXPECT_GT(font.GetCharWidth('Z'), 0);
}

TEST(EngFontGlyphSize, EffectsWidenTheImage)
{
    _EngFontGlyphEffect e = {};
    e.border = 2;
    e.shadow_x = 7;
    e.shadow_y = 6;
    int w = 0, h = 0;
    EXPECT_TRUE(EngFontGetGlyphBitmapSize(&e, 10, 20, &w, &h));
    // The border of 2 is added on both sides and the shadow offset once: 10 + 4 + 7 = 21 wide and
    // 20 + 4 + 6 = 30 high.
    EXPECT_EQ(w, 10 + 4 + 7);
    EXPECT_EQ(h, 20 + 4 + 6);
    for (auto wh : {std::pair{0, 5}, std::pair{5, 0}, std::pair{5001, 5}})
    {
        // A refused size still writes 2 x 2 over the earlier result, so the outputs hold a small
        // valid size even if the return value is ignored.
        EXPECT_FALSE(EngFontGetGlyphBitmapSize(&e, wh.first, wh.second, &w, &h));
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
    }
}

TEST(EngFontBlur, BinomialKernelAndBorders)
{
    // One bright pixel in the middle of a 5 x 5 single-channel sheet.
    std::vector<unsigned char> d(25, 0);
    // Index 12 is row 2, column 2, since a pixel lies at row * 5 + column.
    d[12] = 160;
    // The second argument is the pass count of channel 1 and the third that of channel 0, the
    // reverse of what one might expect. The last argument is the size of the data in bytes.
    BinomColor(1, 0, 1, 5, 5, d.data(), 25);
    // Centre 160 * 4 / 16 = 40, edge neighbours 160 * 2 / 16 = 20, corners 160 / 16 = 10.
    EXPECT_EQ(d[12], 40);
    EXPECT_EQ(d[7], 20);
    EXPECT_EQ(d[11], 20);
    EXPECT_EQ(d[6], 10);
    // The outer columns copy their inner neighbours, then the outer rows copy theirs.
    EXPECT_EQ(d[10], d[11]);
    EXPECT_EQ(d[2], d[7]);
    // The corner is filled in two steps: d[5] takes 10 from d[6], then d[0] takes it from d[5].
    EXPECT_EQ(d[0], d[6]);

    // Two channels are blurred separately, each with its own pass count.
    std::vector<unsigned char> two(50, 0);
    // The channels are interleaved, so pixel 12 has its bytes at 24 and 25.
    two[24] = 160; // channel 0 of the centre
    two[25] = 160; // channel 1 of the centre
    BinomColor(2, 0, 1, 5, 5, two.data(), 50);
    EXPECT_EQ(two[24], 40);
    EXPECT_EQ(two[25], 160) << "no passes for channel 1";

    std::vector<unsigned char> same(25, 7);
    BinomColor(1, 0, 0, 5, 5, same.data(), 25);
    EXPECT_EQ(same, std::vector<unsigned char>(25, 7));
}

// --- Measuring ---

TEST_F(EngFontUnitAdvance, WidthsAndScale)
{
    EXPECT_FLOAT_EQ(m_font.GetStringWidth("abcde"), 5.0f);
    EXPECT_EQ(m_font.GetStringWidth(nullptr), 0.0f);
    m_font.SetScale(2, 0);
    EXPECT_FLOAT_EQ(m_font.GetStringWidth("abcde"), 5.0f) << "a zero scale leaves scaling off";
    m_font.SetScale(2, 3);
    EXPECT_FLOAT_EQ(m_font.GetStringWidth("abcde"), 10.0f);
    EXPECT_FLOAT_EQ(m_font.GetCharWidth('a'), 1.0f) << "unscaled";
    EXPECT_FLOAT_EQ(m_font.GetHeight(1), m_lh * 3);
    EXPECT_FLOAT_EQ(m_font.GetHeight(0), m_lh);
    // The scaled line height is taken off: all of it for alignment 2, half for 1 and nothing for
    // 0.
    EXPECT_FLOAT_EQ(m_font.GetYForVerticalAlignment(100, 2), 100 - m_lh * 3);
    EXPECT_FLOAT_EQ(m_font.GetYForVerticalAlignment(100, 1), 100 - m_lh * 1.5f);
    EXPECT_FLOAT_EQ(m_font.GetYForVerticalAlignment(100, 0), 100);
    // A null vector switches scaling off, so the width falls back from 10 to 5.
    m_font.SetScaleFromVector(nullptr);
    EXPECT_FLOAT_EQ(m_font.GetStringWidth("abcde"), 5.0f);

    _ColourRGBA c;
    m_font.GetColour(&c);
    EXPECT_EQ(c.a, 1.0f);
    m_font.SetColour(0.5f, -1, 0.25f, 0.75f);
    m_font.GetColour(&c);
    EXPECT_EQ(c.r, 0.5f);
    EXPECT_EQ(c.g, 1.0f) << "a negative component leaves it";
    EXPECT_EQ(c.a, 0.75f);
}

// --- Word wrap ---

TEST_F(EngFontUnitAdvance, WordWrap)
{
    struct Case
    {
        const char *what;
        const char *text;
        // The width is in characters, as each is one unit wide, and the height is multiplied by
        // the line height before the call.
        float width, height_in_lines;
        int first_line;
        int lines;
        char all_shown;
        float max_width;
    };
    // In the first case the blank at the break still counts, so "aaa " is 4 wide, while a text of
    // one blank measures 0. Eight letters in 3.5 units need three lines, and the expected maximum
    // of 2 shows that the longer, forcibly broken lines are left out of it.
    const Case cases[] = {
        {"breaks at the space", "aaa bbb", 5.5f, 10, 0, 2, 1, 4},
        {"fits on one line", "aaa bbb", 20, 10, 0, 1, 1, 7},
        {"two new lines first", "\n\nbbb", 20, 10, 0, 3, 1, 3},
        {"forced breaks in a long word", "aaaaaaaa", 3.5f, 10, 0, 3, 1, 2},
        {"from line 2 of five", "a\nb\nc\nd\ne", 20, 10, 2, 3, 1, 1},
        {"a box lower than a line", "aaa bbb", 5.5f, 0.5f, 0, 1, 0, 4},
        {"empty", "", 20, 10, 0, 1, 1, 0},
        {"a single blank", " ", 20, 10, 0, 1, 1, 0},
        {"a single tab", "\t", 20, 10, 0, 1, 1, 0},
    };
    for (const Case &c : cases)
    {
        Result r = Wrap(c.text, c.width, c.height_in_lines * m_lh, c.first_line);
        EXPECT_EQ(r.lines, c.lines) << c.what;
        EXPECT_EQ(r.all_shown, c.all_shown) << c.what;
        EXPECT_FLOAT_EQ(r.max_width, c.max_width) << c.what;
        EXPECT_FLOAT_EQ(r.height, (float)c.lines * m_lh) << c.what;
    }
}

TEST_F(EngFontUnitAdvance, WordWrapOnFontsNotMade)
{
    EngFont none;
    float w = -1, h = -1;
    int lines = -1;
    char all = -1;
    // A font that was never created reports no lines and claims that all is shown, so a caller
    // paging through text does not wait for more.
    none.DrawMultilineText(0, 0, 100, 100, 0, 0, "text", 0, 0, &w, &h, &lines, &all);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(all, 1);
    // Each output pointer may be null, and so may the text.
    m_font.DrawMultilineText(0, 0, 100, 100, 0, 0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(EngFontUnitAdvance, LineSpacingReplacesTheLineHeight)
{
    // The spacing is used as it stands instead of the font's own line height: 3 lines x 50 = 150.
    // The box of 1000 is high enough not to cut any off.
    m_font.SetLineSpacing(50);
    Result r = Wrap("a\nb\nc", 20, 1000);
    EXPECT_EQ(r.lines, 3);
    EXPECT_FLOAT_EQ(r.height, 150);
}
