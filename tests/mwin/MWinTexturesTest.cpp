// The texture registry: ids and areas, registration limits and checks, standard slots, state
// colours, the three-slice split and drawing through a real device.

#include "mwin/MWinTextures.h"

#include "engine/graphics/EngTga.h"
#include "mwin/MWin.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace images_test;

namespace
{

// A registry of its own (the toolkit's own one is left alone), with a file to register.
class TexturesTest : public ::testing::Test
{
protected:
    // The members are already set up when this body runs, so the path is known. The content is no
    // picture, which is enough here because registering checks that the file exists and does not
    // load it.
    TexturesTest() { std::ofstream(m_file) << "x"; }
    // The order of these members matters: the registry takes the toolkit's address, and the file
    // path is built from the folder declared above it.
    MWin m_mwin{nullptr};
    MWinTextures m_tex{&m_mwin};
    TempFolder m_folder{"mwintex"};
    std::string m_file = m_folder.File("atlas.tga");
    LogCapture m_log;
};

// Gives the normal state the whole picture, 0 to 1 both ways, and leaves the other three states
// without a texture. Returns null when the registry refuses the button.
_MWinTextureButton *AddPlain(MWinTextures &tex, const char *id, const char *texture = "T")
{
    return tex.AddTextureButton(id, texture, 0, 0, 1, 1, "", 0, 0, 0, 0, "", 0, 0, 0, 0, "", 0, 0, 0, 0);
}

} // namespace

TEST(MWinIdsTest, CopyCompareAndEmpty)
{
    LogCapture log;
    char id[MWIN_ID_SIZE] = "keep";
    // The longest id has 31 characters, which with the closing zero makes 32; one character more
    // is refused, not cut short.
    const std::string longest(31, 'a'), too_long(32, 'b');
    EXPECT_FALSE(MWinCopyID(nullptr, "x"));
    EXPECT_TRUE(log.Has("No Dest ID"));
    EXPECT_FALSE(MWinCopyID(id, nullptr));
    EXPECT_TRUE(log.Has("No Source ID"));
    EXPECT_FALSE(MWinCopyID(id, too_long.c_str()));
    EXPECT_TRUE(log.Has("Source string Too Long", too_long.c_str()));
    EXPECT_STREQ(id, "keep") << "a refused copy leaves the id unchanged";
    EXPECT_TRUE(MWinCopyID(id, longest.c_str()));
    EXPECT_EQ(std::string(id), longest);
    // Copying an empty string is allowed and is the way to clear an id, unlike copying from null,
    // which is refused.
    EXPECT_TRUE(MWinCopyID(id, ""));
    EXPECT_TRUE(MWinIsEmptyID(id));
    EXPECT_TRUE(MWinIsEmptyID(nullptr));

    // Two empty ids do not count as equal. A search by an empty id therefore cannot hit an entry
    // whose id has been cleared.
    EXPECT_FALSE(MWinCompareID("", ""));
    EXPECT_FALSE(MWinCompareID(nullptr, nullptr));
    EXPECT_FALSE(MWinCompareID("Main", ""));
    EXPECT_FALSE(MWinCompareID("Main", "main")) << "case-sensitive";
    EXPECT_TRUE(MWinCompareID("Main", "Main"));
}

TEST(MWinIdsTest, AreasRefuseNullPointers)
{
    LogCapture log;
    _Dimension a = {1, 2, 3, 4}, b = {};
    EXPECT_EQ(MWinCopyArea(&b, &a), &b);
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(MWinCopyArea(nullptr, &a), nullptr);
    EXPECT_EQ(MWinCopyArea(&b, nullptr), nullptr);
    // Both refused copies were logged, once each.
    EXPECT_EQ(log.Count("Parameter Error"), 2);
    EXPECT_EQ(MWinSetArea(&b, 5, 6, 7, 8), &b);
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.height, 8);
    EXPECT_EQ(MWinSetArea(nullptr, 0, 0, 0, 0), nullptr);
    EXPECT_TRUE(log.Has("MWinSetArea", "Parameter Error"));
}

TEST_F(TexturesTest, TexturesAreCheckedAndLimitedToSixtyFour)
{
    EXPECT_FALSE(m_tex.AddTexture("A", "", 1, 2));
    EXPECT_TRUE(m_log.Has("No filename passed in"));
    EXPECT_FALSE(m_tex.AddTexture("A", m_folder.File("none.tga").c_str(), 1, 2));
    EXPECT_TRUE(m_log.Has("File does not exist <"));
    // The file is a good one here, so the id of 32 characters is the sole reason for the refusal.
    EXPECT_FALSE(m_tex.AddTexture(std::string(32, 'i').c_str(), m_file.c_str(), 1, 2));
    EXPECT_TRUE(m_log.Has("Source string Too Long"));
    // None of the refused calls has taken up a slot.
    EXPECT_EQ(m_tex.GetTextureCount(), 0);

    // A path of exactly 255 characters is taken, one of 256 is not.
    std::string base = m_folder.Path() + "/";
    // The filler is worked out from the folder's length, so the whole path has the exact size
    // wherever the temporary folder lies. That folder path must itself be shorter than 255, as the
    // subtraction is unsigned.
    std::string p255 = base + std::string(255 - base.size(), 'f');
    std::string p256 = base + std::string(256 - base.size(), 'g');
    // Both files are created, so the second path can fail for its length alone and not because the
    // file is missing.
    std::ofstream(p255) << "x";
    std::ofstream(p256) << "x";
    ASSERT_EQ(p255.size(), 255u);
    EXPECT_TRUE(m_tex.AddTexture("Long", p255.c_str(), 1, 2));
    EXPECT_STREQ(m_tex.GetTexture(0)->file, p255.c_str());
    EXPECT_FALSE(m_tex.AddTexture("Longer", p256.c_str(), 1, 2));
    EXPECT_TRUE(m_log.Has("Filename too long"));

    // Starts at 1 because "Long" already has slot 0; 63 more fill the registry, and "T64" would be
    // the 65th.
    for (int i = 1; i < MWIN_MAX_TEXTURES; i++)
        ASSERT_TRUE(m_tex.AddTexture(("T" + std::to_string(i)).c_str(), m_file.c_str(), 1, 2));
    EXPECT_EQ(m_tex.GetTextureCount(), 64);
    EXPECT_FALSE(m_tex.AddTexture("T64", m_file.c_str(), 1, 2));
    EXPECT_TRUE(m_log.Has("Too many textures"));
    // The two load options are kept with the texture as they were passed in.
    EXPECT_EQ(m_tex.GetTexture(5)->load_opt1, 1);
    EXPECT_EQ(m_tex.GetTexture(5)->load_opt2, 2);
}

TEST_F(TexturesTest, TextureButtonsAreCheckedAndLimitedToTwoHundredFiftySix)
{
    ASSERT_TRUE(m_tex.AddTexture("T", m_file.c_str(), 1, 2));
    EXPECT_EQ(AddPlain(m_tex, ""), nullptr);
    EXPECT_TRUE(m_log.Has("Invalid ID passed in"));
    // The id is refused as a whole; it is not registered in a shortened form.
    EXPECT_EQ(AddPlain(m_tex, std::string(32, 'x').c_str()), nullptr);
    EXPECT_EQ(m_tex.GetTextureButtonCount(), 0) << "a too long id registers nothing";

    // Defaults, and a state naming an unknown texture stays empty.
    _MWinTextureButton *b = m_tex.AddTextureButton("B", "T", 0.1f, 0.2f, 0.3f, 0.4f, "Nope", 0, 0, 1, 1, "",
                                                   0, 0, 0, 0, "", 0, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(m_log.Has("Texture <Nope> does not exist"));
    // A state keeps the index of its texture, and -1 stands for no picture. The fourth coordinate
    // passed in is the bottom edge.
    EXPECT_EQ(b->states[0].texture_num, 0);
    EXPECT_FLOAT_EQ(b->states[0].bottom, 0.4f);
    for (int s = 1; s < 4; s++)
        EXPECT_EQ(b->states[s].texture_num, -1);
    // Style 1 stretches the picture in one piece, so a new button is not sliced until a draw style
    // is set for it.
    EXPECT_EQ(b->draw_style_h, 1);
    EXPECT_EQ(b->draw_style_v, 1);
    EXPECT_EQ(b->end_frac_h, 0);
    EXPECT_EQ(b->end_size_h, 16);
    EXPECT_EQ(b->end_size_v, 16);

    // A second button with a known id is refused and the first one stays as it was registered.
    EXPECT_EQ(AddPlain(m_tex, "B"), nullptr);
    EXPECT_TRUE(m_log.Has("Texture button alread exits <B>"));
    EXPECT_EQ(m_tex.GetTextureButtonCount(), 1);

    // "B" holds number 0, so the numbers in the names match the registry's own, and "B255" takes
    // the last place.
    for (int i = 1; i < MWIN_MAX_TEXTURE_BUTTONS; i++)
        ASSERT_NE(AddPlain(m_tex, ("B" + std::to_string(i)).c_str()), nullptr);
    EXPECT_EQ(AddPlain(m_tex, "Extra"), nullptr);
    EXPECT_TRUE(m_log.Has("Too many texture buttons"));
    EXPECT_EQ(m_tex.GetTextureButtonNum("B255"), 255);
    EXPECT_EQ(m_tex.GetTextureButtonNum("Extra"), -1);
}

TEST_F(TexturesTest, StandardSlotsAssignRemoveAndColour)
{
    ASSERT_TRUE(m_tex.AddTexture("T", m_file.c_str(), 1, 2));
    EXPECT_EQ(m_tex.GetStandardTexButNum(MWIN_STD_TEX_PUSH_BUTTON), -1);
    EXPECT_EQ(m_tex.GetStandardTexButID(MWIN_STD_TEX_PUSH_BUTTON), nullptr);
    // One call registers the button and puts it into the standard slot; the slot then answers with
    // the button's number, here 0 as the first one.
    ASSERT_TRUE(m_tex.AddStandardTextureButton(MWIN_STD_TEX_PUSH_BUTTON, "Push", "T", 0, 0, 1, 1, "", 0, 0, 0,
                                               0, "", 0, 0, 0, 0, "", 0, 0, 0, 0));
    EXPECT_EQ(m_tex.GetStandardTexButNum(MWIN_STD_TEX_PUSH_BUTTON), 0);
    EXPECT_STREQ(m_tex.GetStandardTexButID(MWIN_STD_TEX_PUSH_BUTTON), "Push");
    // The colour is set through the slot but stored in the button itself, so it applies wherever
    // that button is drawn.
    EXPECT_TRUE(m_tex.SetStandardTexButStateColour(MWIN_STD_TEX_PUSH_BUTTON, 2, 0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(m_tex.GetTextureButton(0)->states[2].use_colour);

    EXPECT_FALSE(m_tex.SetStandardTextureToTexBut(33, "Push"));
    EXPECT_TRUE(m_log.Has("Invalid std tex num 33"));
    EXPECT_FALSE(m_tex.SetStandardTextureToTexBut(3, "Nobody"));
    EXPECT_TRUE(m_log.Has("Texture Button <Nobody> does not exist"));
    // One button may fill two slots at once: it still sits in the push button slot.
    EXPECT_TRUE(m_tex.SetStandardTextureToTexBut(3, "Push"));
    // An empty id empties the slot. The button stays registered, as the push button slot can still
    // be removed further down.
    EXPECT_TRUE(m_tex.SetStandardTextureToTexBut(3, ""));
    EXPECT_EQ(m_tex.GetStandardTexButNum(3), -1);

    EXPECT_FALSE(m_tex.RemoveStandardTextureButton(40));
    EXPECT_TRUE(m_log.Has("Invalid standard texbut num: 40"));
    // The count is taken first because the claim is that nothing is added: removing from an empty
    // slot fails silently, unlike a slot number out of range.
    int before = m_log.Count();
    EXPECT_FALSE(m_tex.RemoveStandardTextureButton(4)) << "an empty slot";
    EXPECT_EQ(m_log.Count(), before) << "without a message";

    // Removing clears the holder's id; its number stays taken.
    EXPECT_TRUE(m_tex.RemoveStandardTextureButton(MWIN_STD_TEX_PUSH_BUTTON));
    EXPECT_EQ(m_tex.GetStandardTexButNum(MWIN_STD_TEX_PUSH_BUTTON), -1);
    EXPECT_EQ(m_tex.GetTextureButtonNum("Push"), -1);
    // The name is free again as the old holder's id was cleared, but the new button gets number 1.
    // Numbers are not reused, so those of other buttons do not shift.
    ASSERT_NE(AddPlain(m_tex, "Push"), nullptr);
    EXPECT_EQ(m_tex.GetTextureButtonNum("Push"), 1);
    // The new "Push" was registered without a slot, so the standard slot is still empty and has no
    // button to colour.
    EXPECT_FALSE(m_tex.SetStandardTexButStateColour(MWIN_STD_TEX_PUSH_BUTTON, 0, 1, 1, 1, 1));
    EXPECT_TRUE(m_log.Has("Empty texbut ID"));
    // Slot numbers out of range are answered like an empty slot, with -1 for the number and null
    // for the id.
    EXPECT_EQ(m_tex.GetStandardTexButNum(-1), -1);
    EXPECT_EQ(m_tex.GetStandardTexButID(33), nullptr);
}

TEST_F(TexturesTest, StylesExtrasAndColourMultipliers)
{
    ASSERT_TRUE(m_tex.AddTexture("T", m_file.c_str(), 1, 2));
    ASSERT_NE(AddPlain(m_tex, "B"), nullptr);
    // The horizontal style, end fraction and end size come first, then the same three for the
    // vertical axis.
    EXPECT_TRUE(m_tex.SetTexButDrawStyle("B", 2, 0.1f, 6, 3, 0.2f, 4));
    EXPECT_FALSE(m_tex.SetTexButDrawStyle("C", 2, 0.1f, 6, 3, 0.2f, 4));
    EXPECT_TRUE(m_log.Has("Texture Button <C> does not exist"));
    // Points at the registry's own record, so the colour changes made further down show through it
    // without fetching it again.
    const _MWinTextureButton *b = m_tex.GetTextureButton(0);
    EXPECT_EQ(b->draw_style_v, 3);
    EXPECT_FLOAT_EQ(b->end_size_h, 6);

    EXPECT_TRUE(m_tex.SetTexButDrawExtra("B", 8, 4, 2));
    EXPECT_FALSE(m_tex.SetTexButDrawExtra("C", 1, 1, 1));
    // Started at -1 so that the zeros expected from the failing call below cannot be left over
    // from before.
    float w = -1, t = -1, bottom = -1;
    EXPECT_TRUE(m_tex.GetTexButDrawExtra(0, &w, &t, &bottom));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(bottom, 2);
    // No button has number 7. The call fails, yet it sets the outputs to 0, and it accepts null
    // for a value the caller does not want.
    EXPECT_FALSE(m_tex.GetTexButDrawExtra(7, &w, nullptr, &bottom));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(bottom, 0);

    EXPECT_FALSE(m_tex.SetTexButStateColour("", 0, 1, 1, 1, 1));
    EXPECT_TRUE(m_log.Has("Empty texbut ID"));
    EXPECT_FALSE(m_tex.SetTexButStateColour("C", 0, 1, 1, 1, 1));
    EXPECT_TRUE(m_log.Has("Unknown texbut ID <C>"));
    EXPECT_TRUE(m_tex.SetTexButStateColour("B", 1, 0.5f, 0.25f, 1, 0.8f));
    EXPECT_TRUE(b->states[1].use_colour);
    EXPECT_FLOAT_EQ(b->states[1].colour.g, 0.25f);
    // Alpha 0 switches the multiplier off rather than hiding the piece; so does null.
    EXPECT_TRUE(m_tex.SetTexButStateColour("B", 1, 0.5f, 0.5f, 0.5f, 0));
    EXPECT_FALSE(b->states[1].use_colour);
    EXPECT_TRUE(m_tex.SetTexButStateColour("B", 1, 0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(m_tex.SetTextureButtonStateColourMultiplier("B", 1, nullptr));
    EXPECT_FALSE(b->states[1].use_colour);
}

TEST_F(TexturesTest, NothingIsDrawnWithoutALoadedTexture)
{
    // The texture is registered but not created on a device, so the button exists and has nothing
    // to draw with.
    ASSERT_TRUE(m_tex.AddTexture("T", m_file.c_str(), 1, 2));
    ASSERT_NE(AddPlain(m_tex, "B"), nullptr);
    const _Dimension area = {0, 0, 10, 10};
    int before = m_log.Count();
    EXPECT_FALSE(m_tex.RenderTextureButton(0, 0, 0, 0, 10, 10, nullptr)) << "not loaded";
    // Number 1 is just past the single registered button and -1 is what a failed lookup returns,
    // so a caller may pass on such a result unchecked.
    EXPECT_FALSE(m_tex.RenderTextureButton(1, 0, 0, 0, 10, 10, nullptr));
    EXPECT_FALSE(m_tex.RenderTextureButton(-1, 0, 0, 0, 10, 10, nullptr));
    EXPECT_FALSE(m_tex.RenderTextureButtonInArea(0, 0, nullptr, nullptr));
    EXPECT_FALSE(m_tex.RenderTextureButtonInAreaOffset(0, 0, &area, nullptr, nullptr));
    EXPECT_FALSE(m_tex.RenderTextureButtonPart(0, 0, 0, 0, 10, 10, 0, 0, 1, 1, nullptr));
    EXPECT_EQ(m_log.Count(), before) << "a missing piece reports nothing per frame";
}

// An axis is cut into three when its style is 2 or more, it has an end size and twice that size
// times the boost is less than the length. In the other cases one piece covers the whole length.
TEST(MWinTexturesSliceTest, EndsKeepTheirSizeOnlyWhenBothFit)
{
    struct Case
    {
        float length;
        int style;
        float end_size, boost;
        int count;
        float sizes[3];
    };
    const Case cases[] = {
        {40, 2, 16, 1, 3, {16, 8, 16}}, // three columns
        {32, 2, 16, 1, 1, {32}},        // twice the end is not less than the width: one stretched column
        {40, 1, 16, 1, 1, {40}},        // styles below 2 stretch
        {40, 0, 16, 1, 1, {40}},
        {40, 2, 0, 1, 1, {40}},                 // no end size
        {40, 2, 12, 1.333333f, 3, {16, 8, 16}}, // the vertical end grows by a third ...
        {30, 2, 12, 1.333333f, 1, {30}},        // ... and the axis stops slicing when it no longer fits
    };
    for (const Case &c : cases)
    {
        _MWinTexSlices s;
        MWinTexturesSliceAxis(100, c.length, c.style, 0.25f, c.end_size, c.boost, &s);
        ASSERT_EQ(s.count, c.count) << c.length << " style " << c.style;
        // Follows the end of the previous cell, so a gap or an overlap between cells is caught as
        // well as a wrong size.
        float pos = 100;
        for (int i = 0; i < s.count; i++)
        {
            // The boosted end comes to 15.999996 and not exactly 16, hence the tolerance.
            EXPECT_NEAR(s.size[i], c.sizes[i], 1e-3) << c.length << " cell " << i;
            EXPECT_NEAR(s.pos[i], pos, 1e-3);
            pos += s.size[i];
        }
        if (s.count == 3)
        {
            // The fractions are places in the picture, not on the screen: the ends show its outer
            // quarters and the middle shows the half between, however long the cells are.
            EXPECT_FLOAT_EQ(s.frac_to[0], 0.25f);
            EXPECT_FLOAT_EQ(s.frac_from[1], 0.25f);
            EXPECT_FLOAT_EQ(s.frac_to[1], 0.75f);
            EXPECT_FLOAT_EQ(s.frac_from[2], 0.75f);
        }
        else
        {
            EXPECT_EQ(s.frac_from[0], 0);
            EXPECT_EQ(s.frac_to[0], 1);
        }
    }
}

// --- Drawing on a real device (640 x 480: one virtual unit is one pixel) ---

namespace
{

class TexturesDrawTest : public DeviceSuite
{
protected:
    void SetUp() override
    {
        // The device has to exist before the textures are created on it at the end of this set-up.
        DeviceSuite::SetUp();
        // Stripes: red on the left quarter, green in the middle half, blue on the right quarter;
        // and a white picture for the colour rule.
        EngTga stripes;
        ASSERT_TRUE(stripes.Create(64, 16, 32));
        // The colours are alpha, red, green, blue from the top byte down. The stripes change at
        // columns 16 and 48, exactly the end fraction of 0.25 from either side, so each slice
        // shows a single colour.
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 64; x++)
                stripes.SetPixel(x, y, x < 16 ? 0xFFFF0000 : x < 48 ? 0xFF00FF00 : 0xFF0000FF);
        ASSERT_TRUE(stripes.SaveToFile(m_folder.File("stripes.dat").c_str()));
        EngTga white;
        ASSERT_TRUE(white.CreateWithColour(8, 8, 32, 1, 1, 1, 1));
        ASSERT_TRUE(white.SaveToFile(m_folder.File("white.dat").c_str()));
        ASSERT_TRUE(m_tex.AddTexture("Stripes", m_folder.File("stripes.dat").c_str(), 1, 2));
        ASSERT_TRUE(m_tex.AddTexture("White", m_folder.File("white.dat").c_str(), 1, 2));
        // The order of registration fixes the numbers used in the tests: button 0 draws the
        // stripes and button 1 the white picture.
        ASSERT_TRUE(AddPlain(m_tex, "Sliced", "Stripes"));
        // Slices the width with ends of 16 units, while the height is simply stretched.
        ASSERT_TRUE(m_tex.SetTexButDrawStyle("Sliced", 2, 0.25f, 16, 1, 0, 0));
        ASSERT_TRUE(AddPlain(m_tex, "Plain", "White"));
        // Comes after the registrations, because it loads the files of the textures registered so
        // far.
        ASSERT_TRUE(m_tex.CreateTextures());
        EXPECT_TRUE(m_tex.IsLoaded());
    }
    // Also runs after a test that has destroyed the textures itself; destroying them twice is only
    // logged.
    void TearDown() override { m_tex.DestroyTextures(); }

    // Runs the given draw calls within one frame, with the 2D state set up before and undone after
    // them, and returns the finished picture. The depth buffer is off, so later pieces cover
    // earlier ones. A failed start of the frame is recorded but does not stop the call, so the
    // tests check the frame's width before they read pixels.
    Frame Draw(const std::function<void()> &draw)
    {
        EXPECT_TRUE(BeginFrame());
        eng_current_device->PrepareFor2D(true);
        eng_current_device->TurnOffZBuffer();
        eng_current_device->EnableBlendingType(0);
        draw();
        eng_current_device->DisableBlending();
        eng_current_device->RestoreAfter2D();
        return EndFrame();
    }

    TempFolder m_folder{"mwintexdraw"};
    MWin m_mwin{nullptr};
    MWinTextures m_tex{&m_mwin};
};

// The dominant channel of a pixel: 'r', 'g', 'b' or '-' for none.
char Channel(const Frame &f, int x, int y)
{
    // The wide gap between the limits of 200 and 60 sorts out mixed pixels at a stripe's border.
    // White and black give '-' too.
    unsigned r = f.Red(x, y), g = f.Green(x, y), b = f.Blue(x, y);
    if (r > 200 && g < 60 && b < 60)
        return 'r';
    if (g > 200 && r < 60 && b < 60)
        return 'g';
    if (b > 200 && r < 60 && g < 60)
        return 'b';
    return '-';
}

} // namespace

TEST_F(TexturesDrawTest, ThreeSlicesAtFortyOneStretchedColumnAtThirtyTwo)
{
    Frame f = Draw(
        [&]
        {
            EXPECT_TRUE(m_tex.RenderTextureButton(0, 0, 100, 100, 40, 20, nullptr));
            EXPECT_TRUE(m_tex.RenderTextureButton(0, 0, 100, 200, 32, 20, nullptr));
        });
    ASSERT_GT(f.width, 0);
    // 40 wide: the ends keep 16 pixels each, the middle 8.
    std::string sliced, stretched;
    // Red is expected from 100 to 116, green to 124 and blue to 140. The samples keep two pixels
    // away from these borders, where filtering could mix the colours.
    for (int x : {101, 108, 114, 118, 121, 126, 132, 138})
        sliced += Channel(f, x, 110);
    EXPECT_EQ(sliced, "rrrggbbb");
    // The piece ends at 140, so nothing may be drawn here.
    EXPECT_EQ(Channel(f, 142, 110), '-');
    // 32 wide: the whole picture stretched once: red 8, green 16, blue 8.
    for (int x : {101, 106, 110, 116, 122, 126, 130})
        stretched += Channel(f, x, 210);
    EXPECT_EQ(stretched, "rrggg"
                         "bb");
}

TEST_F(TexturesDrawTest, MissingStatesFallBackAndColoursMultiply)
{
    const _ColourRGBA red = {1, 0, 0, 1};
    Frame f = Draw(
        [&]
        {
            // Pressed, highlighted and disabled have no picture: the normal one is drawn.
            EXPECT_TRUE(m_tex.RenderTextureButton(0, 2, 100, 20, 40, 20, nullptr));
            EXPECT_TRUE(m_tex.RenderTextureButton(0, 3, 150, 20, 40, 20, nullptr));
            // The colour rule on white: none, the given one, the state's, both.
            EXPECT_TRUE(m_tex.RenderTextureButton(1, 0, 100, 300, 20, 20, nullptr));
            EXPECT_TRUE(m_tex.RenderTextureButton(1, 0, 130, 300, 20, 20, &red));
            // Changes the registered button in the middle of the frame. The two pieces drawn
            // before keep their colours, while those that follow, the widened ones included, are
            // drawn at half brightness.
            EXPECT_TRUE(m_tex.SetTexButStateColour("Plain", 0, 0.5f, 0.5f, 0.5f, 1));
            EXPECT_TRUE(m_tex.RenderTextureButton(1, 0, 160, 300, 20, 20, nullptr));
            EXPECT_TRUE(m_tex.RenderTextureButton(1, 0, 190, 300, 20, 20, &red));
            // Extras widen the drawn area half to each side and raise its top.
            EXPECT_TRUE(m_tex.SetTexButDrawExtra("Plain", 10, 6, 0));
            // Half of 10 goes to each side and 6 is added on top, so the piece covers x 295 to 325
            // and y 294 to 320.
            EXPECT_TRUE(m_tex.RenderTextureButton(1, 0, 300, 300, 20, 20, nullptr));
            const _Dimension area = {400, 300, 20, 20};
            const float offset[2] = {50, 10};
            // The extras apply here too: the left edge is 400 + 50 - 5 = 445 and the top is 300 +
            // 10 - 6 = 304.
            EXPECT_TRUE(m_tex.RenderTextureButtonInAreaOffset(1, 0, &area, offset, nullptr));
        });
    ASSERT_GT(f.width, 0);
    EXPECT_EQ(Channel(f, 104, 30), 'r');
    EXPECT_EQ(Channel(f, 120, 30), 'g');
    EXPECT_EQ(Channel(f, 136, 30), 'b');
    EXPECT_EQ(Channel(f, 154, 30), 'r');
    EXPECT_EQ(f.At(110, 310) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Channel(f, 140, 310), 'r');
    // White times the state's 0.5 is about 128 in the channels checked.
    EXPECT_NEAR((int)f.Green(170, 310), 128, 3);
    EXPECT_NEAR((int)f.Red(170, 310), 128, 3);
    // Both colours multiply: red is 1 * 0.5, about 128, and green is 0 * 0.5, so it stays dark.
    EXPECT_NEAR((int)f.Red(200, 310), 128, 3);
    EXPECT_LT(f.Green(200, 310), 3u);
    // The limit is 100 and not near 255 because the state's half grey is still in force.
    EXPECT_GT(f.Red(296, 296), 100u) << "widened by 5 and raised by 6";
    EXPECT_LT(f.Red(294, 310), 3u);
    EXPECT_LT(f.Red(300, 292), 3u);
    EXPECT_GT(f.Red(453, 313), 100u) << "moved by the offset";
    EXPECT_LT(f.Red(442, 313), 3u);
}

TEST_F(TexturesDrawTest, DestroyAndCreateAgain)
{
    LogCapture log;
    m_tex.DestroyTextures();
    EXPECT_FALSE(m_tex.IsLoaded());
    EXPECT_EQ(m_tex.GetTexture(0)->texture, nullptr);
    // A second destroy does no harm and is only logged.
    m_tex.DestroyTextures();
    EXPECT_TRUE(log.Has("Textures not loaded"));
    EXPECT_TRUE(m_tex.CreateTextures());
    // Creating again while loaded counts as success: the call is logged and the textures stay
    // usable.
    EXPECT_TRUE(m_tex.CreateTextures());
    EXPECT_TRUE(log.Has("Textures already loaded"));
    ASSERT_NE(m_tex.GetTexture(0)->texture, nullptr);
    EXPECT_TRUE(m_tex.GetTexture(0)->texture->IsOk());

    // A file that no longer loads: that texture is left out, the others still load.
    std::ofstream(m_folder.File("stripes.dat"), std::ios::trunc) << "not a picture";
    // Creating does nothing while the textures are loaded, so they have to be destroyed first for
    // the changed file to be read.
    m_tex.DestroyTextures();
    EXPECT_FALSE(m_tex.CreateTextures());
    // One failed texture makes the registry count as not loaded, although the white one below is
    // there.
    EXPECT_FALSE(m_tex.IsLoaded());
    EXPECT_EQ(m_tex.GetTexture(0)->texture, nullptr);
    ASSERT_NE(m_tex.GetTexture(1)->texture, nullptr);
    // Button 0 draws from the texture that failed, so it is refused like one whose textures were
    // not created.
    EXPECT_FALSE(m_tex.RenderTextureButton(0, 0, 0, 0, 40, 20, nullptr));
}
