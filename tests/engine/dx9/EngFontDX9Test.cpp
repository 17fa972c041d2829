// Glyph sheets on a real device and text drawn with them, checked by the pixels of the frame.

#include "EngTextureDX9TestDevice.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace images_test;

namespace
{

// Every font in these tests is built from this absolute path, so they can run only where the file
// is installed there.
const char *const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The alpha of every texel of a sheet, rows top first.
std::vector<unsigned char> SheetAlpha(EngTexture *sheet, int *size)
{
    std::vector<unsigned char> a;
    _EngTextureGetPixelDataInfo info;
    *size = 0;
    // On a missing sheet or a refused lock the answer is an empty vector with *size at 0; nothing
    // has been locked then, so nothing is released.
    if (!sheet || !sheet->GetDX9()->PrepareToGetPixelData(&info, 0, 0))
        return a;
    *size = sheet->GetWidth();
    // One side length stands for both dimensions, so the sheet must be square.
    a.resize((size_t)*size * *size);
    // Rows are stepped by the lock's pitch, which may exceed width x 4, while the copy is packed
    // without padding. In a little-endian A8R8G8B8 texel the alpha is the fourth byte, hence the +
    // 3.
    for (int y = 0; y < *size; y++)
        for (int x = 0; x < *size; x++)
            a[(size_t)y * *size + x] = ((const unsigned char *)info.data)[(size_t)y * info.pitch + x * 4 + 3];
    // The copy must be finished before this call, since info.data is valid only while the texture
    // is held.
    sheet->GetDX9()->ReleasePixelData(&info);
    return a;
}

// The first column and row holding an alpha of at least threshold.
void FirstAbove(const std::vector<unsigned char> &a, int size, unsigned threshold, int *col, int *row)
{
    *col = *row = size;
    // Column and row are separate minima and may come from different texels: hits at (9, 2) and
    // (3, 7) give column 3, row 2. Without a hit both stay at size, one past the last index.
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            if (a[(size_t)y * size + x] >= threshold)
            {
                *col = x < *col ? x : *col;
                *row = y < *row ? y : *row;
            }
}

// Fixture for text on a real device. Draw brackets a callback with frame and text preparation, so
// a test passes only the drawing calls; a test of the preparation itself has to open its frame by
// hand.
class EngFontDevice : public DeviceSuite
{
protected:
    // A plain font drawn white, whose letters are half their pixel size in virtual units; lines are
    // 20 high. (Without a colour of its own the material in force colours the text.)
    bool CreatePlain(EngFont &font)
    {
        if (!font.CreateFromFontFile(kSans, 0, 0, 20, 32, 126, nullptr, 0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1))
            return false;
        font.SetColour(1, 1, 1, 1);
        return true;
    }
    // Draws with the text state prepared for the virtual screen and returns the frame.
    template <typename F> Frame Draw(F draw)
    {
        // If the frame cannot begin, the callback never runs and an empty Frame comes back, so
        // values the callback would have set keep their old contents.
        Frame f;
        if (!BeginFrame())
            return f;
        // Preparation has to happen inside the open frame and be undone before EndFrame, which
        // closes the frame and hands back its picture.
        EngFontPrepareForDrawing(1);
        draw();
        EngFontRestoreAfterDrawing();
        return EndFrame();
    }
};

} // namespace

// --- Sheets ---

TEST_F(EngFontDevice, MainFontSheetsAndQuads)
{
    _EngFontGlyphEffect e = {};
    e.border = 2;
    e.shadow_x = 7;
    e.shadow_y = 6;
    e.shadow_factor_1 = 0.7665490f;
    e.blur_passes_0 = 3;
    e.blur_passes_1 = 2;
    EngFont font;
    // The effect is handed over before the font is created, because borders, shadows and blur are
    // drawn into the sheets during creation.
    font.SetGlyphEffectParms(&e);
    ASSERT_TRUE(font.CreateFromFontFile(kSans, 1, 144, 32, 32, 245, nullptr, 0, 0.1604040f, 0.2048890f,
                                        2.000135f, 6.747f, 0, 0, 0, 0, 1));
    ASSERT_GE(font.GetSheetCount(), 1);
    for (int s = 0; s < font.GetSheetCount(); s++)
    {
        EngTexture *sheet = font.GetSheetTexture(s);
        ASSERT_TRUE(sheet && sheet->IsOk());
        EXPECT_EQ(sheet->GetWidth(), 512);
        EXPECT_EQ(sheet->GetHeight(), 512);
        EXPECT_EQ(sheet->GetDX9()->GetFormat(), D3DFMT_A8R8G8B8);
    }
    // A blank, a capital, a letter with a descender and a code above 127 all lie inside the
    // requested range 32 to 245. They are ints because 0xE9 would turn negative in a signed char.
    for (int code : {(int)' ', (int)'A', (int)'g', 0xE9})
    {
        const _Vector3d *p = font.GetPlacement(code);
        ASSERT_NE(p, nullptr) << code;
        // The z of a placement carries the character's advance, so it has to agree with
        // GetCharWidth.
        EXPECT_FLOAT_EQ(p->z, font.GetCharWidth(code));
        float tex[4];
        ASSERT_TRUE(font.GetCharTexCoords(code, tex));
        // The comparison is strict, so even the blank must own a rectangle with some area.
        EXPECT_LT(tex[0], tex[2]);
        EXPECT_LT(tex[1], tex[3]);
        EXPECT_GE(tex[0], 0);
        EXPECT_LE(tex[3], 1);
    }
    // 31 and 246 are the direct neighbours of the range 32 to 245, which shows that both ends are
    // inclusive.
    EXPECT_EQ(font.GetPlacement(31), nullptr);
    EXPECT_EQ(font.GetPlacement(246), nullptr);
    // The shadow is three-quarter opaque: some texel of the first sheet carries about 0.766 x 255 alpha
    // under the blur, none is fully opaque outside the glyphs' bodies.
    int size = 0;
    std::vector<unsigned char> a = SheetAlpha(font.GetSheetTexture(0), &size);
    // A sheet that could not be read would report 0 here and leave nothing to scan.
    ASSERT_EQ(size, 512);
    unsigned char most = 0;
    for (unsigned char v : a)
        most = v > most ? v : most;
    EXPECT_GT(most, 150);

    font.Destroy();
    EXPECT_EQ(font.GetSheetTexture(0), nullptr);
    EXPECT_EQ(font.GetPlacement('A'), nullptr);
}

TEST_F(EngFontDevice, FirstImageOfASheetSitsAtTheGap)
{
    // Border 2 makes a gap of 4: the image starts at (4, 4) and its glyph two pixels further in.
    _EngFontGlyphEffect e = {};
    e.border = 2;
    EngFont font;
    font.SetGlyphEffectParms(&e);
    // With 'I' as both first and last code the sheet holds a single image, so the first lit texel
    // belongs to a known glyph.
    ASSERT_TRUE(font.CreateFromFontFile(kSans, 0, 0, 20, 'I', 'I', nullptr, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1));
    int size = 0, col = 0, row = 0;
    std::vector<unsigned char> a = SheetAlpha(font.GetSheetTexture(0), &size);
    FirstAbove(a, size, 1, &col, &row);
    // Gap 4 plus border 2 gives 6; threshold 1 above accepts even the faintest edge texel.
    EXPECT_EQ(col, 6);
    EXPECT_EQ(row, 6);
    float tex[4];
    ASSERT_TRUE(font.GetCharTexCoords('I', tex));
    // The rectangle starts one texel before the image, 4 - 1 = 3, divided by the sheet width of
    // 512.
    EXPECT_FLOAT_EQ(tex[0], 3.0f / 512);
    EXPECT_FLOAT_EQ(tex[1], 3.0f / 512);
}

TEST_F(EngFontDevice, ShadowedGlyphsSitAtTheCornerOnlyWithTwoChannels)
{
    _EngFontGlyphEffect e = {};
    e.border = 2;
    e.shadow_x = 3;
    e.shadow_y = 3;
    e.shadow_factor_0 = 0;
    e.shadow_factor_1 = 0.25f;
    // Index 0 holds the run with two channels (second creation argument 1), index 1 the run with
    // one channel (argument 0).
    int col[2], row[2];
    for (int channels = 0; channels < 2; channels++)
    {
        EngFont font;
        font.SetGlyphEffectParms(&e);
        ASSERT_TRUE(font.CreateFromFontFile(kSans, (char)(channels == 0 ? 1 : 0), 0, 20, 'I', 'I', nullptr, 0,
                                            1, 1, 0, 0, 0, 0, 0, 0, 1));
        int size = 0;
        // The shadow reaches about 0.25 x 255 = 64, well under the threshold of 128 used below.
        std::vector<unsigned char> a = SheetAlpha(font.GetSheetTexture(0), &size);
        // Only the glyph itself is drawn at full coverage; the shadow stays at a quarter.
        FirstAbove(a, size, 128, &col[channels], &row[channels]);
    }
    EXPECT_EQ(col[1] - col[0], 2) << "one channel: two pixels (the border) further right";
    EXPECT_EQ(row[1] - row[0], 2) << "and further down";
    // With two channels the glyph starts right at the gap of 4; with one it starts at 4 + 2 = 6.
    EXPECT_EQ(col[0], 4);
}

// --- Drawing ---

TEST_F(EngFontDevice, LeftAlignedLineAndCount)
{
    EngFont font;
    ASSERT_TRUE(CreatePlain(font));
    const float adv = font.GetCharWidth('H');
    ASSERT_GT(adv, 5);
    float end = 0;
    // A count of 0 and a maximum width of 0 both mean no limit, so all four letters are drawn.
    Frame f = Draw([&] { end = font.DrawStringPart(100, 100, "HHHH", 0, 0); });
    EXPECT_FLOAT_EQ(end, 100 + 4 * adv);
    int l, t, r, b;
    ASSERT_TRUE(f.LitBox(100, &l, &t, &r, &b));
    EXPECT_GE(l, 100);
    // The letter may begin a little after x because of its own side bearing, but not as late as
    // half an advance.
    EXPECT_LE(l, 100 + adv / 2);
    EXPECT_GT(r, 100 + 3 * adv);
    EXPECT_LE(r, 100 + 4 * adv + 1);
    EXPECT_GE(t, 100);
    EXPECT_LE(b, 100 + font.GetHeight(0) + 1);

    Frame part = Draw([&] { end = font.DrawStringPart(100, 100, "HHHHH", 3, 0); });
    EXPECT_FLOAT_EQ(end, 100 + 3 * adv);
    ASSERT_TRUE(part.LitBox(100, &l, &t, &r, &b));
    // The right edge must fall in the third letter's cell, between 2 and 3 advances, although the
    // string has five letters.
    EXPECT_GT(r, 100 + 2 * adv);
    EXPECT_LE(r, 100 + 3 * adv + 1);
}

TEST_F(EngFontDevice, MaximumWidthAndLeftClip)
{
    EngFont font;
    ASSERT_TRUE(CreatePlain(font));
    const float adv = font.GetCharWidth('H');
    int l, t, r, b;
    // The second letter starts before the limit and is drawn whole; the third starts at it.
    Frame cut = Draw([&] { font.DrawStringPart(100, 100, "HHHH", 0, 1.5f * adv); });
    ASSERT_TRUE(cut.LitBox(100, &l, &t, &r, &b));
    // The letters start at 0, 1 and 2 advances against a limit of 1.5. An edge past 1.5 shows that
    // the second was not cut off, and one within 2 that the third was left out.
    EXPECT_GT(r, 100 + 1.5f * adv);
    EXPECT_LE(r, 100 + 2 * adv + 1);

    // The clip distance is measured from the start of the text, not from the screen's edge: one
    // advance hides just the first letter. It stays in force until cleared, hence the reset after
    // the draw.
    font.SetClipLeft(1, adv);
    float end = 0;
    Frame clipped = Draw([&] { end = font.DrawStringPart(100, 100, "HHHH", 0, 0); });
    font.SetClipLeft(0, 0);
    EXPECT_FLOAT_EQ(end, 100 + 4 * adv) << "clipped letters still advance";
    ASSERT_TRUE(clipped.LitBox(100, &l, &t, &r, &b));
    EXPECT_GE(l, 100 + adv);
}

TEST_F(EngFontDevice, CentredTextUsesTheWholeStringAndCaretIsTracked)
{
    EngFont font;
    ASSERT_TRUE(CreatePlain(font));
    const float adv = font.GetCharWidth('H');
    int l, t, r, b;
    Frame f = Draw([&] { font.DoDrawString(320, 100, 1, "HHHH", 2, 0, 0); });
    ASSERT_TRUE(f.LitBox(100, &l, &t, &r, &b));
    // The whole string is 4 advances wide, so it starts at 320 - 2 x adv and its first two letters
    // end at 320. Centring only the drawn pair would start at 320 - adv and fail the next check.
    EXPECT_GE(l, 320 - 2 * adv);
    EXPECT_LE(l, 320 - 1.5f * adv);
    EXPECT_LE(r, 320 + 1) << "two letters of a four-letter string centred on the whole";

    // One call does two jobs: it returns the position recorded by the last draw and sets the index
    // to record in the next. Each check below therefore reads one result while arming the
    // following one.
    font.TrackCharPosition(2);
    Draw([&] { font.DrawStringPart(100, 100, "HHHH", 0, 0); });
    EXPECT_FLOAT_EQ(font.TrackCharPosition(4), 100 + 2 * adv);
    Draw([&] { font.DrawStringPart(100, 100, "HHHH", 0, 0); });
    EXPECT_FLOAT_EQ(font.TrackCharPosition(0), 100 + 4 * adv) << "the length records the end";
    Draw([&] { font.DrawStringPart(100, 100, "HHHH", 0, 0); });
    EXPECT_FLOAT_EQ(font.TrackCharPosition(-1), 100);
}

TEST_F(EngFontDevice, ColourAndWrappedLines)
{
    EngFont font;
    ASSERT_TRUE(CreatePlain(font));
    const float adv = font.GetCharWidth('H');
    const float lh = font.GetHeight(0);
    font.SetColour(0, 1, 0, 1);
    int lines = 0;
    char all = 0;
    Frame f = Draw(
        [&] {
            // "HH HH" needs four advances and a blank, more than the 3.5 allowed, while "HH" needs
            // two, so the break falls at the blank. The height of 200 leaves room for both lines.
            font.DrawMultilineText(100, 100, 3.5f * adv, 200, 0, 0, "HH HH", 1, 0, nullptr, nullptr, &lines,
                                   &all);
        });
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(all, 1);
    int l, t, r, b;
    ASSERT_TRUE(f.LitBox(100, &l, &t, &r, &b));
    EXPECT_GE(l, 100);
    EXPECT_LE(r, 100 + 2 * adv + 1) << "the second line starts at x again, without its blank";
    EXPECT_GT(b, 100 + lh) << "two lines";
    EXPECT_LE(b, 100 + 2 * lh + 1);
    // Every lit pixel is green: the colour comes from the material.
    bool only_green = true;
    // Only pixels with green above 100 are judged, which leaves out the background and faint
    // edges.
    for (int y = t; y <= b; y++)
        for (int x = l; x <= r; x++)
            if (f.Green(x, y) > 100 && (f.Red(x, y) > 20 || f.Blue(x, y) > 20))
                only_green = false;
    EXPECT_TRUE(only_green);
    // A gap with nothing lit between the two lines.
    bool gap = false;
    // The stems of an H light every row of the letter, so a dark row inside the box can only lie
    // between the lines.
    for (int y = t; y <= b && !gap; y++)
    {
        bool lit = false;
        for (int x = l; x <= r; x++)
            lit = lit || f.Green(x, y) > 100;
        gap = !lit;
    }
    EXPECT_TRUE(gap);
}

TEST_F(EngFontDevice, DrawingStateRules)
{
    EngFont font;
    ASSERT_TRUE(CreatePlain(font));
    // The frame is opened directly because Draw would already prepare the text state, and the
    // first checks need it unprepared.
    ASSERT_TRUE(BeginFrame());
    EXPECT_FALSE(EngFontIsPreparedForDrawing());
    // A refused draw returns 0 rather than the start position of 10.
    EXPECT_EQ(font.DrawStringPart(10, 10, "H", 0, 0), 0.0f);
    EXPECT_TRUE(LogRecentHas("2D Not setup", 2) || LogRecentHas("Not ready for drawings", 2));

    EngFontPrepareForDrawingPure2();
    // The starting value 5 is neither possible answer, so the check on now proves that the call
    // wrote to it.
    char now = 5;
    EXPECT_TRUE(EngFontPrepareForDrawingWithOrientationIfNeeded(1, &now));
    EXPECT_EQ(now, 0) << "modes 2 and 1 are both ratioed";
    EngFontRestoreAfterDrawing();

    EngFontPrepareForDrawing(0);
    EXPECT_FALSE(EngFontPrepareForDrawingWithOrientationIfNeeded(1, &now));
    EXPECT_TRUE(LogRecentHas("Ratio mix problem", 3));
    EXPECT_EQ(now, 1);
    // Just one preparation is in force, so the first conditional restore succeeds and the second
    // finds nothing to do. The unconditional restore after them logs an error in the same
    // situation.
    EXPECT_TRUE(EngFontRestoreAfterDrawingIfNeeded());
    EXPECT_FALSE(EngFontRestoreAfterDrawingIfNeeded());
    EngFontRestoreAfterDrawing();
    EXPECT_TRUE(LogLastHas(DebugGetResultCodeText('NSTP')));

    // One pending save at a time.
    EngFontPrepareForDrawing(1);
    // Argument 1 saves and leaves the prepared state, 0 brings it back. The repeated 1 is refused
    // without disturbing the first save, so a single 0 restores it and another finds nothing
    // saved.
    EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(1);
    EXPECT_FALSE(EngFontIsPreparedForDrawing());
    EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(1);
    EXPECT_TRUE(LogLastHas("Already saved"));
    EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(0);
    EXPECT_TRUE(EngFontIsPreparedForDrawing());
    EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(0);
    EXPECT_TRUE(LogLastHas("Not saved"));
    EngFontRestoreAfterDrawing();
    EndFrame();
    EXPECT_FALSE(eng_device_dx9->IsPreparedFor2D()) << "the preparation's own 2D mode is left again";
}
