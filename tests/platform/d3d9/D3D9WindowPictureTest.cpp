// The window picture: what is read into it reaches the X window only in the boxes shown, cut to
// the window, a band of rows at a time, and a window it cannot serve is refused with nothing held.
#include "platform/d3d9/D3D9WindowPicture.h"

#include <gtest/gtest.h>

// After the test library: X's headers define names (Bool, None) that it uses.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int W = 64, H = 48;

class D3D9WindowPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no display: " << SDL_GetError();
        m_window = SDL_CreateWindow("picture", 0, 0, W, H, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(m_window, &info));
        if (info.subsystem != SDL_SYSWM_X11)
            GTEST_SKIP() << "not an X display";
        m_display = info.info.x11.display;
        m_x_window = info.info.x11.window;
        // The window mapped and its first exposure taken before anything is put into it.
        for (int i = 0; i < 10; i++)
        {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        XSync(m_display, False);
    }
    void TearDown() override
    {
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // What the X window shows, as 0xRRGGBB a pixel, rows top first.
    std::vector<uint32_t> Shown()
    {
        std::vector<uint32_t> out(static_cast<size_t>(W) * H, 0xDEADBEEF);
        XSync(m_display, False);
        XImage *image = XGetImage(m_display, m_x_window, 0, 0, W, H, AllPlanes, ZPixmap);
        if (!image)
            return out;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                out[static_cast<size_t>(y) * W + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return out;
    }
    // Each pixel of the picture its own colour from its place.
    static uint32_t PatternAt(int x, int y)
    {
        return static_cast<uint32_t>(x * 4) << 16 | (y * 5) << 8 | 0x33;
    }
    // The parts read, each written with the pattern.
    struct Reads
    {
        std::vector<D3D9WindowPicture::Box> parts;
        size_t stride = 0;
    };
    static void ReadPattern(void *context, const D3D9WindowPicture::Box &part, uint8_t *at, size_t stride)
    {
        auto *reads = static_cast<Reads *>(context);
        reads->parts.push_back(part);
        reads->stride = stride;
        for (int y = part.top; y < part.bottom; y++)
            for (int x = part.left; x < part.right; x++)
            {
                const uint32_t c = PatternAt(x, y);
                uint8_t *p = at + static_cast<size_t>(y - part.top) * stride + static_cast<size_t>(x - part.left) * 4;
                p[0] = c & 0xFF, p[1] = c >> 8 & 0xFF, p[2] = c >> 16 & 0xFF, p[3] = 0xFF;
            }
    }
    SDL_Window *m_window = nullptr;
    Display *m_display = nullptr;
    unsigned long m_x_window = 0;
};
} // namespace

TEST_F(D3D9WindowPictureTest, OnlyTheBoxesShownReachTheWindowCutToItABandAtATime)
{
    // A band of 10 rows: a box of 25 rows goes in three parts, and boxes that together pass the
    // band's end go on in the next band (each band read only after the last was put).
    const int band = 10;
    D3D9WindowPicture picture;
    ASSERT_TRUE(picture.Open(m_display, m_x_window, W, H, static_cast<size_t>(W) * 4 * band + 7))
        << "the test's X server shares memory";
    ASSERT_TRUE(picture.IsOpen());
    EXPECT_EQ(picture.Width(), W);
    EXPECT_EQ(picture.Height(), H);
    EXPECT_EQ(picture.BandRows(), band);
    ASSERT_GE(picture.Stride(), static_cast<size_t>(W) * 4);

    picture.ShowColour(0x10, 0x20, 0x30);
    for (uint32_t c : Shown())
        ASSERT_EQ(c, 0x302010u);

    // Boxes inside; reaching past the window's right and bottom edges (cut to them); empty; wholly
    // outside (nothing read).
    const D3D9WindowPicture::Box boxes[] = {{3, 4, 10, 9},   {30, 2, 40, 27}, {50, 40, W + 20, H + 30},
                                            {20, 20, 20, 30}, {-9, -9, -1, -1}, {12, 30, 16, 34}};
    Reads reads;
    picture.Show(boxes, sizeof(boxes) / sizeof(boxes[0]), ReadPattern, &reads);
    EXPECT_EQ(reads.stride, picture.Stride());
    int rows = 0;
    for (const D3D9WindowPicture::Box &p : reads.parts)
    {
        EXPECT_LE(p.bottom - p.top, band);
        EXPECT_GT(p.right, p.left);
        rows += p.bottom - p.top;
    }
    EXPECT_EQ(rows, 5 + 25 + 8 + 4) << "each row of each box read once";
    const std::vector<uint32_t> shown = Shown();
    size_t wrong = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
        {
            const bool put = (x >= 3 && x < 10 && y >= 4 && y < 9) || (x >= 30 && x < 40 && y >= 2 && y < 27) ||
                             (x >= 50 && y >= 40) || (x >= 12 && x < 16 && y >= 30 && y < 34);
            const uint32_t want = put ? PatternAt(x, y) : 0x302010u;
            if (shown[static_cast<size_t>(y) * W + x] != want && wrong++ == 0)
                ADD_FAILURE() << "first at (" << x << ", " << y << "): shown 0x" << std::hex
                              << shown[static_cast<size_t>(y) * W + x] << ", wanted 0x" << want;
        }
    EXPECT_EQ(wrong, 0u);

    // A colour fills the whole window, band after band.
    picture.ShowColour(0x01, 0x02, 0x03);
    for (uint32_t c : Shown())
        ASSERT_EQ(c, 0x030201u);

    picture.Close();
    EXPECT_FALSE(picture.IsOpen());
    // Opened again at another size, with the usual band (taller than this window): a picture of
    // that size, shown whole in one band.
    ASSERT_TRUE(picture.Open(m_display, m_x_window, W / 2, H / 2));
    EXPECT_EQ(picture.Width(), W / 2);
    EXPECT_EQ(picture.BandRows(), H / 2);
    reads = {};
    const D3D9WindowPicture::Box all{0, 0, W, H};
    picture.Show(&all, 1, ReadPattern, &reads);
    ASSERT_EQ(reads.parts.size(), 1u);
    EXPECT_EQ(reads.parts[0].right, W / 2);
    EXPECT_EQ(reads.parts[0].bottom, H / 2);
    const std::vector<uint32_t> again = Shown();
    EXPECT_EQ(again[static_cast<size_t>(H / 2 - 1) * W], PatternAt(0, H / 2 - 1));
    EXPECT_EQ(again[static_cast<size_t>(H - 1) * W + W - 1], 0x030201u) << "outside the smaller picture";
}

TEST_F(D3D9WindowPictureTest, AWindowItCannotServeIsRefusedWithNothingHeld)
{
    struct Case
    {
        const char *what;
        bool display;
        bool window;
        int w, h;
    };
    const Case cases[] = {
        {"no display", false, true, W, H},
        {"no window", true, false, W, H},
        {"an empty size", true, true, 0, H},
        {"a negative size", true, true, W, -1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        D3D9WindowPicture picture;
        EXPECT_FALSE(picture.Open(c.display ? m_display : nullptr, c.window ? m_x_window : 0, c.w, c.h));
        EXPECT_FALSE(picture.IsOpen());
        Reads reads;
        const D3D9WindowPicture::Box all{0, 0, W, H};
        picture.Show(&all, 1, ReadPattern, &reads); // nothing to show: no effect
        picture.ShowColour(1, 2, 3);
        EXPECT_TRUE(reads.parts.empty());
    }
}

TEST_F(D3D9WindowPictureTest, AFewSmallBoxesAreSentWithoutWaitingForTheServerAndMoreWaitForIt)
{
    // Whether Show waited for the server: a wait is a round trip, after which every request made
    // is known to be done. Boxes sent in the requests leave the last ones unanswered.
    const auto waited = [this] { return XLastKnownRequestProcessed(m_display) + 1 == XNextRequest(m_display); };
    const int band = 10;
    D3D9WindowPicture picture;
    ASSERT_TRUE(picture.Open(m_display, m_x_window, W, H, static_cast<size_t>(W) * 4 * band));
    picture.ShowColour(0x10, 0x20, 0x30);

    // Small boxes, one taller than the band (read into the band's top part after part, each part
    // sent before the next is read): each reaches the window, and what came before stays.
    const D3D9WindowPicture::Box first[] = {{2, 3, 9, 7}};
    const D3D9WindowPicture::Box second[] = {{20, 1, 30, 36}, {40, 40, 50, 44}};
    Reads reads;
    for (const auto &boxes : {std::vector<D3D9WindowPicture::Box>(std::begin(first), std::end(first)),
                              std::vector<D3D9WindowPicture::Box>(std::begin(second), std::end(second))})
    {
        XSync(m_display, False);
        picture.Show(boxes.data(), boxes.size(), ReadPattern, &reads);
        EXPECT_FALSE(waited()) << "a box of " << boxes[0].right - boxes[0].left << " x "
                               << boxes[0].bottom - boxes[0].top << " waited for the server";
    }
    const std::vector<uint32_t> shown = Shown();
    size_t wrong = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
        {
            const bool put = (x >= 2 && x < 9 && y >= 3 && y < 7) || (x >= 20 && x < 30 && y >= 1 && y < 36) ||
                             (x >= 40 && x < 50 && y >= 40 && y < 44);
            const uint32_t want = put ? PatternAt(x, y) : 0x302010u;
            if (shown[static_cast<size_t>(y) * W + x] != want && wrong++ == 0)
                ADD_FAILURE() << "first at (" << x << ", " << y << "): shown 0x" << std::hex
                              << shown[static_cast<size_t>(y) * W + x] << ", wanted 0x" << want;
        }
    EXPECT_EQ(wrong, 0u);

    // More than that in all goes through the shared band, and Show returns once the server has
    // read it (the band is written again for the next frame).
    picture.Close();
    const int big_w = 320, big_h = 160;
    static_assert(static_cast<size_t>(big_w) * big_h * 4 > D3D9WindowPicture::SENT_BYTES_MAX, "a large frame");
    SDL_SetWindowSize(m_window, big_w, big_h);
    for (int i = 0; i < 5; i++)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    ASSERT_TRUE(picture.Open(m_display, m_x_window, big_w, big_h));
    const D3D9WindowPicture::Box all{0, 0, big_w, big_h};
    XSync(m_display, False);
    picture.Show(&all, 1, ReadPattern, &reads);
    EXPECT_TRUE(waited()) << "a whole frame from the shared band";
}
