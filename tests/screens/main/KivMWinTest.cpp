// The interface skin: what it registers in the toolkit, its control metrics, and a contact sheet
// of every texture button in its four states drawn through the real registry from the generated
// atlas (kept as tests-out/screens_main/skin-contact-sheet.png).

#include "screens/main/KivMWin.h"

#include "mwin/MWin.h"
#include "mwin/MWinTextures.h"
#include "screens/main/KivMWinSkin.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace images_test;

namespace
{

// A working folder holding Data/Main/0101.dat as the generator paints it, made current for the
// life of the object (the skin names its atlas by the program's relative path).
class SkinFolder
{
public:
    // Without the atlas the folder is still made current but stays empty, which gives the case of
    // a missing file.
    explicit SkinFolder(bool with_atlas)
    {
        if (with_atlas)
        {
            DgContext ctx;
            // The generator writes below Data in the temporary folder, so the skin's relative path
            // Data\Main\0101.dat resolves once that folder is current.
            ctx.out = m_folder.File("Data");
            ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
            ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
            std::vector<DgJob> jobs;
            DgAddSkinJobs(jobs);
            // EXPECT and not ASSERT, because a fatal assertion returns from its function and
            // cannot be used in a constructor.
            for (DgJob &j : jobs)
                EXPECT_TRUE(j.run(ctx)) << j.name;
        }
        std::error_code ec;
        m_previous = fs::current_path(ec);
        // This overload throws if the folder cannot be entered, so no test goes on in the wrong
        // one. The destructor uses the error code form instead, as it must not throw.
        fs::current_path(m_folder.Path());
    }
    ~SkinFolder()
    {
        std::error_code ec;
        // The destructor's body runs before the members are destroyed, so the process has left the
        // temporary folder by the time m_folder goes.
        fs::current_path(m_previous, ec);
    }

private:
    TempFolder m_folder{"kivskin"};
    fs::path m_previous;
};

// Exact, case-sensitive search by id. Returns an entry of the skin's own table, or null if no
// button has that id.
const _KivSkinTexBut *Find(const char *id)
{
    for (const _KivSkinTexBut &b : kiv_skin_texbuts)
        if (!std::strcmp(b.id, id))
            return &b;
    return nullptr;
}

// The colour a state is drawn with: its multiplier, or none (white).
_ColourRGBA StateColour(const _KivSkinTexBut &b, int state)
{
    for (const _KivSkinColour &c : b.colours)
    {
        // A negative state ends the list early; a full list has no such mark and ends with the
        // array.
        if (c.state < 0)
            break;
        if (c.state == state)
            return {c.r, c.g, c.b, c.a};
    }
    return {1, 1, 1, 1};
}

} // namespace

TEST(KivMWinTest, TheSkinFillsTheRegistry)
{
    // Must come before the set-up, which loads the atlas by its relative path.
    SkinFolder folder(true);
    LogCapture log;
    EXPECT_FALSE(KivMWinSetupTexturesAndTexButs(nullptr));
    EXPECT_TRUE(log.Has("No mwinp"));

    MWin mwin(nullptr);
    ASSERT_TRUE(KivMWinSetupTexturesAndTexButs(&mwin)) << log.All();
    MWinTextures *tex = mwin.GetTextures();
    ASSERT_EQ(tex->GetTextureCount(), 1);
    EXPECT_STREQ(tex->GetTexture(0)->id, "Buttons");
    EXPECT_STREQ(tex->GetTexture(0)->file, "Data\\Main\\0101.dat");
    EXPECT_EQ(tex->GetTexture(0)->load_opt1, 1);
    EXPECT_EQ(tex->GetTexture(0)->load_opt2, 2);
    EXPECT_EQ(tex->GetTextureButtonCount(), 51);

    // Every slot but 4 holds the skin's button of its name.
    for (int slot = 0; slot < MWIN_NUM_STD_TEXTURES; slot++)
    {
        const char *id = tex->GetStandardTexButID(slot);
        if (slot == MWIN_STD_TEX_LABEL_BACK)
        {
            EXPECT_EQ(id, nullptr) << "labels and tables draw no standard background";
            continue;
        }
        ASSERT_NE(id, nullptr) << slot;
        // Checked both ways: the id held by the slot must be in the skin's table, and that entry
        // must name the same slot.
        const _KivSkinTexBut *b = Find(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->slot, slot) << id;
    }

    // Each button as the table gives it: rectangles (a state without one keeps no picture),
    // styles, extras and colours.
    for (const _KivSkinTexBut &b : kiv_skin_texbuts)
    {
        const int num = tex->GetTextureButtonNum(b.id);
        ASSERT_GE(num, 0) << b.id;
        const _MWinTextureButton *r = tex->GetTextureButton(num);
        for (int s = 0; s < 4; s++)
        {
            if (b.states[s].IsNormal())
            {
                // -1 means no picture of its own. Such a state is drawn as the normal one, which
                // SameLook below relies on.
                EXPECT_EQ(r->states[s].texture_num, -1) << b.id << " " << s;
                continue;
            }
            // 0 is the number of "Buttons", the one texture registered.
            EXPECT_EQ(r->states[s].texture_num, 0) << b.id << " " << s;
            EXPECT_FLOAT_EQ(r->states[s].left, b.states[s].left);
            EXPECT_FLOAT_EQ(r->states[s].bottom, b.states[s].bottom);
        }
        for (int s = 0; s < 4; s++)
        {
            bool listed = false;
            for (const _KivSkinColour &c : b.colours)
            {
                if (c.state < 0)
                    break;
                listed = listed || c.state == s;
            }
            // A state missing from the colour list must have its multiplier off, not set to some
            // default, so this is checked for unlisted states too.
            EXPECT_EQ(r->states[s].use_colour, listed) << b.id << " " << s;
            if (listed)
            {
                EXPECT_FLOAT_EQ(r->states[s].colour.r, StateColour(b, s).r) << b.id << " " << s;
                EXPECT_FLOAT_EQ(r->states[s].colour.a, StateColour(b, s).a) << b.id << " " << s;
            }
        }
        EXPECT_EQ(r->draw_style_h, b.style_h) << b.id;
        EXPECT_FLOAT_EQ(r->end_size_v, b.size_v) << b.id;
        EXPECT_FLOAT_EQ(r->extra_w, b.extra_w) << b.id;
    }

    // "ArrowR" is "ArrowL" mirrored across; "TitleInv" a title piece upside down.
    const _MWinTextureButton *l = tex->GetTextureButton(tex->GetTextureButtonNum("ArrowL"));
    const _MWinTextureButton *rr = tex->GetTextureButton(tex->GetTextureButtonNum("ArrowR"));
    for (int s = 0; s < 4; s++)
    {
        // Mirroring is stored as swapped edges: left is less than right for the plain arrow and
        // greater for the mirrored one. The same goes for top and bottom in "TitleInv".
        EXPECT_LT(l->states[s].left, l->states[s].right);
        EXPECT_GT(rr->states[s].left, rr->states[s].right);
    }
    const _MWinTextureButton *inv = tex->GetTextureButton(tex->GetTextureButtonNum("TitleInv"));
    EXPECT_GT(inv->states[0].top, inv->states[0].bottom);

    // "Main" and the standard push button are one picture with one look.
    const _MWinTextureButton *main = tex->GetTextureButton(tex->GetTextureButtonNum("Main"));
    // Reached through its standard slot, while "Main" is found by name, so the two ways in are
    // compared.
    const _MWinTextureButton *push =
        tex->GetTextureButton(tex->GetStandardTexButNum(MWIN_STD_TEX_PUSH_BUTTON));
    // Compares the four state records byte by byte, so texture number, rectangle and colour must
    // all agree.
    EXPECT_EQ(std::memcmp(main->states, push->states, sizeof(main->states)), 0);
    EXPECT_EQ(main->draw_style_h, push->draw_style_h);
    EXPECT_EQ(main->end_frac_v, push->end_frac_v);
    EXPECT_EQ(main->extra_top, push->extra_top);
}

TEST(KivMWinTest, AMissingAtlasFailsTheSetUpButTheButtonsStayRegistered)
{
    SkinFolder folder(false);
    LogCapture log;
    MWin mwin(nullptr);
    EXPECT_FALSE(KivMWinSetupTexturesAndTexButs(&mwin));
    EXPECT_TRUE(log.Has("Could not load texture <Data\\Main\\0101.dat>"));
    MWinTextures *tex = mwin.GetTextures();
    EXPECT_EQ(tex->GetTextureCount(), 0);
    EXPECT_EQ(tex->GetTextureButtonCount(), 51) << "later steps still run";
    // With no texture registered, even a state that has a rectangle gets no texture number.
    EXPECT_EQ(tex->GetTextureButton(0)->states[0].texture_num, -1);
    EXPECT_FALSE(log.Has("Could not load texbut"));
}

TEST(KivMWinTest, SettingUpAgainReplacesTheStandardButtonsAndRefusesTheOwnOnes)
{
    SkinFolder folder(true);
    MWin mwin(nullptr);
    ASSERT_TRUE(KivMWinSetupTexturesAndTexButs(&mwin));
    // Made after the first set-up, so it holds the messages of the second one only.
    LogCapture log;
    EXPECT_FALSE(KivMWinSetupTexturesAndTexButs(&mwin));
    EXPECT_TRUE(log.Has("Could not load texbut <ArrowL>"));
    EXPECT_FALSE(log.Has("Could not load standard texbut")) << "each slot's old holder is removed first";
    MWinTextures *tex = mwin.GetTextures();
    // The first run used numbers 0 to 50. Numbers are not reused, so the first button the second
    // run adds gets 51, while entry 19 remains in place with an empty id.
    EXPECT_EQ(tex->GetStandardTexButNum(MWIN_STD_TEX_WIN_BACK), 51) << "the new holder";
    EXPECT_STREQ(tex->GetTextureButton(19)->id, "") << "the old holder keeps its number without its id";
}

TEST(KivMWinTest, ControlMetrics)
{
    LogCapture log;
    EXPECT_FALSE(KivMWinSetupControlMetrics(nullptr));
    MWin mwin(nullptr);
    ASSERT_TRUE(KivMWinSetupControlMetrics(&mwin));
    _MWinSettings s;
    mwin.GetSettings(&s);
    EXPECT_EQ(s.m_shrink_to_fit_default, 1);
    EXPECT_EQ(s.m_choice_highlight, 0);
    // Every layout has to carry the same metrics, not just the first.
    for (const _MWinLayoutSettings &l : s.m_layout_settings)
    {
        EXPECT_FLOAT_EQ(l.default_button_width, 60);
        EXPECT_FLOAT_EQ(l.default_button_height, 20);
        EXPECT_FLOAT_EQ(l.font_scale_x, 0);
        EXPECT_FLOAT_EQ(l.text_margin, 4.5f);
        EXPECT_FLOAT_EQ(l.hscroll_thumb_length, 27.1f);
        EXPECT_FLOAT_EQ(l.list_arrow_height, 15.6f);
        EXPECT_FLOAT_EQ(l.checkbox_side_gap, 3);
    }
}

// --- The contact sheet ---

namespace
{

// Drawing needs a device, which the registry tests above do without.
class SkinSheetTest : public DeviceSuite
{
};

// Cells of one sheet page: two columns of buttons, each a row of its four states.
constexpr float CELL_W = 70, CELL_H = 36, COL_GAP = 40, LEFT = 20, TOP = 6;
// The layout must fit a 640 by 480 frame: the second column starts at 20 + 280 + 40 = 340 and ends
// at 620, and 13 rows end at 6 + 13 * 36 = 474. Change a cell size and these sums need checking
// again.
constexpr int ROWS = 13, PER_PAGE = 2 * ROWS;
const float BG[3] = {0.30f, 0.31f, 0.35f};

_Dimension PieceArea(int index, int state)
{
    // Index 40, state 2: 40 % 26 = 14, so column 1, row 1. The cell is at x 20 + 320 + 140 = 480,
    // y 6 + 36 = 42, and the piece at (488, 48), 54 by 24. The margin keeps neighbours apart.
    int i = index % PER_PAGE, col = i / ROWS, row = i % ROWS;
    float x = LEFT + col * (4 * CELL_W + COL_GAP) + state * CELL_W;
    float y = TOP + row * CELL_H;
    return {x + 8, y + 6, CELL_W - 16, CELL_H - 12};
}

// Mean difference per channel between a drawn area and the background, and between two areas.
double Difference(const Frame &f, const _Dimension &a, const _Dimension *b)
{
    double sum = 0;
    int n = 0;
    for (int y = (int)a.y; y < (int)(a.y + a.height); y++)
        for (int x = (int)a.x; x < (int)(a.x + a.width); x++, n++)
        {
            // With a second area, each pixel is paired with the one at the same offset in b.
            // Without one the coordinates are unused, as the background is a flat colour.
            int bx = b ? x - (int)a.x + (int)b->x : x, by = b ? y - (int)a.y + (int)b->y : y;
            unsigned r = f.Red(x, y), g = f.Green(x, y), bl = f.Blue(x, y);
            if (b)
                sum += std::abs((int)r - (int)f.Red(bx, by)) + std::abs((int)g - (int)f.Green(bx, by)) +
                       std::abs((int)bl - (int)f.Blue(bx, by));
            else
                sum += std::abs((int)r - (int)(BG[0] * 255)) + std::abs((int)g - (int)(BG[1] * 255)) +
                       std::abs((int)bl - (int)(BG[2] * 255));
        }
    // Averaged over pixels and three channels, in steps of 0 to 255: one channel off by 30
    // everywhere gives 10. An empty area gives 0 and no division by zero.
    return n ? sum / (3.0 * n) : 0;
}

// Two states draw alike when they end up with the same state record: a state without a
// rectangle is drawn as the normal state, colour included.
bool SameLook(const _KivSkinTexBut &b, int s, int t)
{
    // Mapped before the colours are read, so a colour listed for a state without a rectangle has
    // no effect. Such a state compares equal to state 0.
    s = b.states[s].IsNormal() ? 0 : s;
    t = b.states[t].IsNormal() ? 0 : t;
    _ColourRGBA cs = StateColour(b, s), ct = StateColour(b, t);
    return !std::memcmp(&b.states[s], &b.states[t], sizeof(b.states[s])) &&
           !std::memcmp(&cs, &ct, sizeof(cs));
}

} // namespace

TEST_F(SkinSheetTest, EveryTextureButtonInItsFourStates)
{
    SkinFolder folder(true);
    MWin mwin(nullptr);
    ASSERT_TRUE(KivMWinSetupTexturesAndTexButs(&mwin));
    MWinTextures *tex = mwin.GetTextures();
    ASSERT_TRUE(tex->CreateTextures());

    // Rounded up so that a part-filled last page counts: 51 buttons give (51 + 25) / 26 = 2 pages.
    const int pages = (KIV_SKIN_NUM_TEXBUTS + PER_PAGE - 1) / PER_PAGE;
    DgImage sheet(640, 480 * pages);
    for (int page = 0; page < pages; page++)
    {
        ASSERT_TRUE(BeginFrame());
        eng_current_device->SetClearColour(BG[0], BG[1], BG[2]);
        eng_current_device->ClearScreenAndZBuffer();
        eng_current_device->PrepareFor2D(true);
        eng_current_device->TurnOffZBuffer();
        eng_current_device->EnableBlendingType(0);
        for (int i = page * PER_PAGE; i < std::min(KIV_SKIN_NUM_TEXBUTS, (page + 1) * PER_PAGE); i++)
        {
            const int num = tex->GetTextureButtonNum(kiv_skin_texbuts[i].id);
            for (int s = 0; s < 4; s++)
            {
                _Dimension area = PieceArea(i, s);
                // EXPECT lets the loop go on after a failed piece, so the frame that was begun is
                // still ended and the other pieces are drawn.
                EXPECT_TRUE(tex->RenderTextureButtonInArea(num, s, &area, nullptr)) << kiv_skin_texbuts[i].id;
            }
        }
        eng_current_device->DisableBlending();
        eng_current_device->RestoreAfter2D();
        Frame f = EndFrame();
        ASSERT_EQ(f.width, 640);
        ASSERT_EQ(f.height, 480);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
            {
                // Pages are stacked downwards, so page 1 starts at row 480 of the sheet.
                float *p = sheet.At(x, page * 480 + y);
                p[0] = f.Red(x, y) / 255.0f;
                p[1] = f.Green(x, y) / 255.0f;
                p[2] = f.Blue(x, y) / 255.0f;
                p[3] = 1;
            }

        // Every piece shows, and two states look different exactly where the skin says so.
        for (int i = page * PER_PAGE; i < std::min(KIV_SKIN_NUM_TEXBUTS, (page + 1) * PER_PAGE); i++)
        {
            // The checks read this page's frame, not the sheet. PieceArea wraps the index by page,
            // so the same i finds the piece again.
            const _KivSkinTexBut &b = kiv_skin_texbuts[i];
            for (int s = 0; s < 4; s++)
            {
                _Dimension area = PieceArea(i, s);
                EXPECT_GT(Difference(f, area, nullptr), 8) << b.id << " state " << s << " is not drawn";
                // Starting at s + 1 takes each pair of states once, six pairs for a button.
                for (int t = s + 1; t < 4; t++)
                {
                    _Dimension other = PieceArea(i, t);
                    // A piece has 54 * 24 = 1296 pixels and so 3888 channel values. The limit of
                    // 0.05 allows about 194 steps in total, while 0.3 asks for more than 1166,
                    // which leaves a clear gap between alike and different.
                    double d = Difference(f, area, &other);
                    // Some of the skin's state colours differ by less than one percent.
                    if (SameLook(b, s, t))
                        EXPECT_LT(d, 0.05) << b.id << " states " << s << " and " << t << " should match";
                    else
                        EXPECT_GT(d, 0.3) << b.id << " states " << s << " and " << t << " should differ";
                }
            }
        }
    }
    tex->DestroyTextures();

    fs::create_directories(KIV_TEST_OUT);
    // Failed EXPECT checks do not stop the test, so the sheet is still written and can be looked
    // at when pieces are wrong.
    EXPECT_TRUE(DgWritePng(std::string(KIV_TEST_OUT) + "/skin-contact-sheet.png", sheet));
}
