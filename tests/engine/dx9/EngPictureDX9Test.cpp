// A sample picture description loaded, animated on a fixed clock and drawn: its textures, the
// fade and rotation of a stage, the change to a hidden stage, and the blending it leaves behind.
#include "engine/graphics/EngPicture.h"

#include "DX9TestSupport.h"
#include "engine/graphics/EngTexture.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::string g_texture_dir;
std::vector<std::string> g_asked;

char TextureFile(const char *folder, const char *file_name, char *out, int out_size)
{
    g_asked.push_back(file_name);
    std::snprintf(out, static_cast<size_t>(out_size), "%s/%s", g_texture_dir.c_str(), file_name);
    return 1;
}

class PictureDX9Test : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        m_period = eng_main_frame_period;
        m_time = eng_main_current_time;
        eng_main_frame_period = 0.25f;
        eng_main_current_time = 100;
        g_texture_dir = "/tmp/engpicture_dx9_" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + g_texture_dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        WriteBmp("Red.bmp", 0, 0, 255);
        WriteBmp("Blue.bmp", 255, 0, 0);
        WriteBmp("Unused.bmp", 0, 255, 0);
        g_asked.clear();
        EngPictureSetFilenameCallback(&TextureFile);
    }
    void TearDown() override
    {
        EngPictureSetFilenameCallback(nullptr);
        eng_main_frame_period = m_period;
        eng_main_current_time = m_time;
        std::string cmd = "rm -rf " + g_texture_dir;
        std::system(cmd.c_str());
        DX9DeviceFixture::TearDown();
    }

    // A 2 x 2 picture of one colour, 24 bits (bytes blue, green, red).
    static void WriteBmp(const char *name, unsigned char b, unsigned char g, unsigned char r)
    {
        std::vector<unsigned char> d = {'B',  'M',  70, 0, 0, 0, 0,  0, 0, 0, 54,   0,    0, 0,
                                        40,   0,    0,  0, 2, 0, 0,  0, 2, 0, 0,    0,    1, 0,
                                        24,   0,    0,  0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0,
                                        0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0,    0};
        for (int row = 0; row < 2; row++)
        {
            for (int px = 0; px < 2; px++)
                d.insert(d.end(), {b, g, r});
            d.insert(d.end(), {0, 0});
        }
        FILE *f = std::fopen((g_texture_dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }

    void Run(EngPicture &p, int frames)
    {
        for (int i = 0; i < frames; i++)
        {
            eng_main_current_time += eng_main_frame_period;
            p.Tick(1);
        }
    }

    void Draw(EngPicture &p)
    {
        BeginFrame();
        m_dx9->PrepareFor2D(true);
        p.DrawAllSets();
        m_dx9->RestoreAfter2D();
    }

    float m_period = 0;
    double m_time = 0;
};

TEST_F(PictureDX9Test, TheSamplePictureAnimatesAndDraws)
{
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(CORVELLA_FIXTURES_DIR "/media", "sample", 1));
    ASSERT_TRUE(p.CreateGraphics());
    // The texture used only by a hidden stage is not loaded.
    EXPECT_EQ(g_asked, (std::vector<std::string>{"Red.bmp", "Blue.bmp"}));
    EXPECT_EQ(p.GetTexture(2)->texture, nullptr);
    ASSERT_NE(p.GetTexture(1)->texture, nullptr);
    EXPECT_TRUE(p.GetTexture(1)->texture->IsOk());

    // A quarter second in: the blue stage is a quarter faded in and turned 45 degrees.
    Run(p, 1);
    _EngPictureSet *fader = p.GetSet(1);
    EXPECT_FLOAT_EQ(fader->stages[0].rotation_vars.angle, 45);
    Draw(p);
    EXPECT_TRUE(ColourNear(Pixel(40, 60), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(Pixel(120, 30), 0xFF00003F, 4));
    // The corner of its area is uncovered by the turn; the lower right quarter stays empty.
    EXPECT_TRUE(ColourNear(Pixel(81, 1), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(120, 90), 0xFF000000));
    EndFrame();
    // Ordinary alpha blending was switched off again.
    EXPECT_FALSE(m_dx9->IsBlendingOn());

    // Fully in after the first second; the backdrop's coordinates scroll and wrap.
    Run(p, 8);
    Draw(p);
    EXPECT_TRUE(ColourNear(Pixel(120, 30), 0xFF0000FF));
    EndFrame();
    EXPECT_FLOAT_EQ(p.GetSet(0)->stages[0].tc_current[0], 0.25f);

    // After five seconds the hidden stage follows: nothing drawn there.
    Run(p, 12);
    EXPECT_EQ(fader->current_stage, 1);
    Draw(p);
    EXPECT_TRUE(ColourNear(Pixel(120, 30), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(40, 60), 0xFFFF0000));
    EndFrame();
    p.DestroyGraphics();
    EXPECT_EQ(p.GetTexture(0)->texture, nullptr);
}

TEST_F(PictureDX9Test, TheDrawAreaIsPlacedInsideAViewportThatIsNotTheScreen)
{
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(CORVELLA_FIXTURES_DIR "/media", "sample", 1));
    ASSERT_TRUE(p.CreateGraphics());
    // The picture covers the left half of the screen's virtual units.
    p.SetDrawAreaValues(0, 0, 320, 480);
    BeginFrame();
    m_dx9->PrepareFor2D(true);
    // Inside the right half of the screen, the picture takes the left half of that half.
    m_dx9->SetViewportToSize(80, 0, 80, 120);
    p.DrawSet(0, 1);
    _EngDeviceViewport after;
    m_dx9->GetViewportStruct(&after);
    EXPECT_EQ(after.x, 80);
    EXPECT_EQ(after.width, 80);
    EXPECT_TRUE(ColourNear(Pixel(90, 60), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(Pixel(110, 60), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(70, 60), 0xFF000000));
    m_dx9->SetViewportFullScreen();
    // With the full screen as viewport the draw area is the viewport: the left quarter.
    p.DrawSet(0, 1);
    EXPECT_TRUE(ColourNear(Pixel(30, 60), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(Pixel(50, 60), 0xFF000000));
    EXPECT_TRUE(m_dx9->IsViewportFullScreen());
    m_dx9->RestoreAfter2D();
    EndFrame();
}

TEST_F(PictureDX9Test, BlendTypeZeroKeepsTheDevicesBlending)
{
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(CORVELLA_FIXTURES_DIR "/media", "sample.ttx", 0));
    ASSERT_TRUE(p.CreateGraphics());
    BeginFrame();
    m_dx9->PrepareFor2D(true);
    m_dx9->EnableBlending(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    p.DrawSet(0, 1);
    EXPECT_TRUE(m_dx9->IsBlendingOn());
    p.DrawSet(1, 1);
    EXPECT_FALSE(m_dx9->IsBlendingOn());
    DX9LogCapture log;
    p.DrawSet(5, 1);
    EXPECT_TRUE(log.Has("Invalid set num 5 (2)"));
    m_dx9->RestoreAfter2D();
    EndFrame();
}

TEST_F(PictureDX9Test, TexturesThatCannotBeFoundAreReported)
{
    EngPictureSetFilenameCallback(nullptr);
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(CORVELLA_FIXTURES_DIR "/media", "sample", 1));
    DX9LogCapture log;
    // Without the callback the files are looked for beside the description.
    EXPECT_FALSE(p.CreateGraphics());
    EXPECT_TRUE(log.Has("File not found: <", "Red.bmp")) << log.All();
    EXPECT_TRUE(p.AreGraphicsCreated());
    // The rest of the picture still works: drawing skips the stages without textures.
    BeginFrame();
    p.DrawAllSets();
    EXPECT_TRUE(ColourNear(Pixel(40, 60), 0xFF000000));
    EndFrame();
}

char NoFile(const char *, const char *, char *out, int)
{
    out[0] = 0;
    return 1;
}

TEST_F(PictureDX9Test, ACallbackWithoutAnAnswerLoadsNothing)
{
    EngPictureSetFilenameCallback(&NoFile);
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(CORVELLA_FIXTURES_DIR "/media", "sample", 1));
    DX9LogCapture log;
    EXPECT_FALSE(p.CreateGraphics());
    EXPECT_TRUE(log.Has("No file returned for <Red.bmp>"));
    EXPECT_FALSE(p.CreateGraphics());
    EXPECT_TRUE(log.Has("Graphics already created (continuing...)"));
}

} // namespace
