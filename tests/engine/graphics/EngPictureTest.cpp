// Picture descriptions: reading (and refusing) them, and the animation on a fixed clock: stage
// changes, fades, transitions, rotation and scrolling. No device is needed.
#include "engine/graphics/EngPicture.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

// Gives each test its own folder content and a clock it controls. The frame period and current
// time are globals shared by the whole process, so they are saved before they are changed and put
// back afterwards.
class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_dir = "/tmp/engpicture_test_" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + m_dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        m_period = eng_main_frame_period;
        m_time = eng_main_current_time;
        // One frame is a quarter of a second, and the clock starts at 100 s.
        eng_main_frame_period = 0.25f;
        eng_main_current_time = 100;
        // Messages from earlier tests would otherwise satisfy a LogHas check in this one.
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        eng_main_frame_period = m_period;
        eng_main_current_time = m_time;
        std::string cmd = "rm -rf " + m_dir;
        std::system(cmd.c_str());
        DebugClearLogs(0);
    }
    void Write(const char *name, const std::string &text)
    {
        FILE *f = std::fopen((m_dir + "/" + name).c_str(), "wb");
        // A failed ASSERT returns from this helper only. The calling test goes on, and its load
        // then reports the file it could not find.
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Advances the clock and the picture by n frames, one at a time.
    void Run(EngPicture &p, int frames)
    {
        for (int i = 0; i < frames; i++)
        {
            // The clock moves before the tick, so the picture is evaluated at the time the frame
            // ends. Going frame by frame matters because wraps and turning points are handled as
            // they are reached.
            eng_main_current_time += eng_main_frame_period;
            p.Tick(1);
        }
    }

    std::string m_dir;
    float m_period = 0;
    double m_time = 0;
};

// Shared by the stages and layers written in these tests, so that a case which leaves out another
// key fails or passes because of that key alone.
const char kThrobKeys[] = "\"Alpha Throb On\": 0, \"Alpha Throb Min Level\": 0, \"Alpha Throb Speed\": 0, "
                          "\"Alpha Throb Mult\": 0";

// The extra keys go last on purpose. When a test passes a key that is already in the defaults,
// such as "TexNum", the object holds it twice and the tests rely on the later value winning.
std::string Stage(const std::string &extra)
{
    return std::string("{\"TexNum\": 0, \"Show\": 1, \"Alpha Level\": 1, \"Locks\": [0,0,0,0], ") +
           kThrobKeys + (extra.empty() ? "" : ", " + extra) + "}";
}

// Wraps one stage, or several joined by commas, in a single set. The three textures make 0 to 2
// the valid texture numbers.
std::string Picture(const std::string &stages, const std::string &extra_top = "")
{
    return "{" + extra_top +
           "\"Textures\": [{\"Path\": \"\", \"Filename\": \"a.bmp\"}, {\"Path\": \"x\", \"Filename\": "
           "\"b.png\"}, "
           "{\"Path\": \"\", \"Filename\": \"c.tga\"}],"
           "\"Sets\": [{\"Name\": \"Main\", \"Stages\": [" +
           stages + "]}]}";
}

TEST_F(PictureTest, ReadsTexturesSetsAndStages)
{
    Write("p.ttx",
          "{\"Draw Area\": [10, 20, 300, 200],"
          "\"Textures\": [{\"Path\": \"Data\\\\Main\", \"Filename\": \"Back.png\"}],"
          "\"Sets\": [{\"Name\": \"\", \"Stages\": [" +
              Stage("\"Main Area\": [0.25, 0.5, 0.5], \"Trans Type\": 2, \"Trans Speeds\": [0.5, 2],"
                    "\"RotFlags\": [1, 2], \"RotValues\": [10, 20, 90, 1],"
                    "\"Alpha Blend Type\": 1, \"TC Default\": 1, \"TC Tile\": [2, 3], \"TexNum\": 0.4") +
              "]}],"
              "\"Layers\": [{\"Name\": \"ignored\"}]}");
    EngPicture p;
    // The name is given without its extension here, together with 1 as the last argument, and
    // p.ttx is found. The other tests pass the full name and 0.
    ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "p", 1)) << DebugGetMessage(0);
    EXPECT_STREQ(p.GetPath(), m_dir.c_str());
    EXPECT_EQ(p.GetDrawArea().x, 10);
    EXPECT_EQ(p.GetDrawArea().height, 200);
    ASSERT_EQ(p.GetNumTextures(), 1);
    // The four backslashes in the source are two in the file, which JSON reads as one.
    EXPECT_STREQ(p.GetTexture(0)->folder, "Data\\Main");
    EXPECT_STREQ(p.GetTexture(0)->file_name, "Back.png");
    // "Sets" is read, "Layers" not.
    ASSERT_EQ(p.GetNumSets(), 1);
    _EngPictureSet *set = p.GetSet(0);
    // An empty name is replaced by one built from the set's position.
    EXPECT_STREQ(set->name, "Set 0");
    ASSERT_EQ(set->stages.size(), 1u);
    const _EngPictureStage &s = set->stages[0];
    EXPECT_EQ(s.check, 102);
    // 0.4 from the extra keys, rounded to the nearest whole number.
    EXPECT_EQ(s.tex_num, 0);
    // A short area array fills what it has over the preset 0, 0, 1, 1.
    EXPECT_EQ(s.pos.main_area.x, 0.25f);
    EXPECT_EQ(s.pos.main_area.width, 0.5f);
    EXPECT_EQ(s.pos.main_area.height, 1.0f);
    EXPECT_EQ(s.pos.trans_type, 2);
    EXPECT_EQ(s.rotation.on, 1);
    EXPECT_EQ(s.rotation.mode, 2);
    EXPECT_EQ(s.rotation.speed, 90);
    EXPECT_EQ(s.alpha.blend_type, 1);
    // With the default coordinates the far edges equal the tile counts, so the texture repeats 2
    // times across and 3 times down.
    EXPECT_EQ(s.tc_current[2], 2);
    EXPECT_EQ(s.tc_current[3], 3);
}

TEST_F(PictureTest, TextureNumbersAreRoundedAndCheckedAgainstTheList)
{
    struct Case
    {
        const char *tex_num;
        int want;
    };
    // Halves go to the even neighbour, 2.5 to 2 and -0.5 to 0. The list has three textures, so 3
    // is out of range and becomes -1, as does anything below -1; the file still loads.
    const Case cases[] = {{"2.5", 2}, {"1.6", 2}, {"-1", -1}, {"-3", -1}, {"3", -1}, {"-0.5", 0}};
    for (const Case &c : cases)
    {
        Write("t.ttx", Picture(Stage(std::string("\"TexNum\": ") + c.tex_num)));
        EngPicture p;
        ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "t.ttx", 0)) << c.tex_num;
        EXPECT_EQ(p.GetSet(0)->stages[0].tex_num, c.want) << c.tex_num;
    }
}

TEST_F(PictureTest, RefusedFilesLeaveAnEmptyPicture)
{
    Write("notexnum.ttx", Picture("{\"Show\": 1, \"Alpha Level\": 1, " + std::string(kThrobKeys) + "}"));
    Write("nolevel.ttx", Picture("{\"TexNum\": 0, " + std::string(kThrobKeys) + "}"));
    Write("wrongtype.ttx", Picture(Stage("\"TexNum\": \"zero\"")));
    Write("nothing.ttx", "{\"Textures\": []}");
    Write("broken.ttx", "{\"Textures\": [");
    // The empty "Layers" list is there so that the missing "Filename" is what fails, and not the
    // check for needed elements that nothing.ttx runs into.
    Write("nofilename.ttx", "{\"Textures\": [{\"Path\": \"\"}], \"Layers\": []}");
    struct Case
    {
        const char *name;
        const char *message;
    };
    const Case cases[] = {
        {"notexnum.ttx", "json::Exception <"},
        {"nolevel.ttx", "json::Exception <"},
        {"wrongtype.ttx", "json::Exception <"},
        {"nofilename.ttx", "json::Exception <"},
        {"nothing.ttx", "Needed elements not found file [nothing.ttx]"},
        {"broken.ttx", ""},
        {"missing.ttx", "File not found <"},
        {"", "No filename"},
    };
    for (const Case &c : cases)
    {
        // Several cases expect the same json::Exception text, so a message left from the case
        // before would hide a missing one.
        DebugClearLogs(0);
        EngPicture p;
        // A picture that had content is emptied by a failed load.
        Write("good.ttx", Picture(Stage("")));
        ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "good.ttx", 0));
        EXPECT_FALSE(p.LoadFromFile(m_dir.c_str(), c.name, 0)) << c.name;
        EXPECT_TRUE(LogHas(c.message)) << c.name;
        EXPECT_EQ(p.GetNumSets(), 0) << c.name;
        EXPECT_EQ(p.GetNumTextures(), 0) << c.name;
    }
}

TEST_F(PictureTest, OptionalKeysKeepTheirDefaults)
{
    // No "Locks": all off, and the reading function says why.
    Write("nolocks.ttx",
          Picture("{\"TexNum\": 0, \"Alpha Level\": 1, \"Trans Type\": 7, " + std::string(kThrobKeys) + "}"));
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "nolocks.ttx", 0));
    // Refers into the picture's own data, so it is good only while p lives and is not loaded
    // again.
    const _EngPictureStage &s = p.GetSet(0)->stages[0];
    EXPECT_EQ(std::memcmp(s.locks, "\0\0\0\0", 4), 0);
    EXPECT_TRUE(LogHas("Locks"));
    EXPECT_TRUE(LogHas("Invalid trans type 7."));
    // An unknown type does not refuse the file: it is logged and type 0 is used.
    EXPECT_EQ(s.pos.trans_type, 0);
    // "Show" is missing from this stage too, and a missing one counts as off.
    EXPECT_EQ(s.alpha.show, 0);
    EXPECT_EQ(s.pos.main_area.width, 1.0f);
    EXPECT_EQ(p.GetDrawArea().width, 640);
}

TEST_F(PictureTest, LayersAreSetsOfOneStage)
{
    Write("l.ttx",
          "{\"Textures\": [{\"Path\": \"\", \"Filename\": \"a.bmp\"}],"
          "\"Layers\": [{\"Name\": \"\", \"TexNum\": 0, \"Alpha Level\": 0.5, \"Alpha Times\": [1,1,1,1], " +
              std::string(kThrobKeys) + "}, {\"Name\": \"Top\", \"TexNum\": 0, \"Alpha Level\": 1, " +
              kThrobKeys + "}]}");
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "l.ttx", 0));
    // Each layer becomes a set of its own, in file order. An empty name gets the layer's position,
    // a given name is kept.
    ASSERT_EQ(p.GetNumSets(), 2);
    EXPECT_STREQ(p.GetSet(0)->name, "Layer 0");
    EXPECT_STREQ(p.GetSet(1)->name, "Top");
    EXPECT_EQ(p.GetSet(0)->stages.size(), 1u);
    // Layers have no alpha times.
    EXPECT_EQ(p.GetSet(0)->stages[0].alpha_vars.duration, 0);
    EXPECT_EQ(p.GetSet(0)->stages[0].alpha.level, 0.5f);
}

TEST_F(PictureTest, StagesFollowEachOtherByTheirAlphaTimes)
{
    Write("s.ttx",
          Picture(Stage("\"Alpha Times\": [1, 1, 3, 0]") + "," + Stage("\"Alpha Times\": [0, 0, 2, 0]")));
    EngPicture p;
    ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "s.ttx", 0));
    _EngPictureSet *set = p.GetSet(0);
    struct Step
    {
        int frames;
        int stage;
        float alpha;
    };
    // 0.25 s a frame: rises over the first second, stays three, falls over the fifth.
    const Step steps[] = {{2, 0, 0.5f}, {2, 0, 1}, {12, 0, 1}, {2, 0, 0.5f}, {2, 1, 1}, {8, 0, 0}};
    // The steps end 0.5, 1, 4, 4.5, 5 and 7 s after the load. At 5 s the first stage has used up 1
    // + 3 + 1 and the second starts at full alpha, as it has no fade. At 7 s its 2 s are over and
    // the set returns to stage 0, where the fade begins at 0 again.
    for (const Step &s : steps)
    {
        Run(p, s.frames);
        EXPECT_EQ(set->current_stage, s.stage) << eng_main_current_time;
        EXPECT_NEAR(EngPicture::FadedAlpha(set, 1), s.alpha, 1e-5) << eng_main_current_time;
    }
    // A set of one stage never changes stage.
    Write("one.ttx", Picture(Stage("\"Alpha Times\": [1, 1, 1, 1]")));
    EngPicture single;
    ASSERT_TRUE(single.LoadFromFile(m_dir.c_str(), "one.ttx", 0));
    Run(single, 40);
    EXPECT_EQ(single.GetSet(0)->current_stage, 0);
    // The second argument is the alpha to be faded. With one stage it comes back unchanged even
    // though "Alpha Times" is given.
    EXPECT_EQ(EngPicture::FadedAlpha(single.GetSet(0), 0.75f), 0.75f);
}

TEST_F(PictureTest, TransitionsMoveTheAreaTowardsTheEndArea)
{
    const std::string areas = "\"Main Area\": [0, 0, 0.5, 0.5], \"Trans End Area\": [0.5, 0.5, 0.5, 0.5], "
                              "\"Trans Speeds\": [0.5, 2]";
    Write("loop.ttx", Picture(Stage("\"Trans Type\": 1, " + areas)));
    Write("bounce.ttx", Picture(Stage("\"Trans Type\": 2, " + areas)));
    Write("eased.ttx", Picture(Stage("\"Trans Type\": 3, " + areas)));
    EngPicture loop, bounce, eased;
    // Loading advances once by one frame (0.25 s).
    ASSERT_TRUE(loop.LoadFromFile(m_dir.c_str(), "loop.ttx", 0));
    ASSERT_TRUE(bounce.LoadFromFile(m_dir.c_str(), "bounce.ttx", 0));
    ASSERT_TRUE(eased.LoadFromFile(m_dir.c_str(), "eased.ttx", 0));
    // Reads the moving area, which is kept apart from the main area so that a loop can return to
    // its start.
    auto x = [](EngPicture &p) { return p.GetSet(0)->stages[0].pos_vars.current_area.x; };
    // Speed 0.5 x 0.25 s = 0.125 of the way from x 0 to x 0.5.
    EXPECT_FLOAT_EQ(x(loop), 0.125f);
    // The full distance of 0.5 takes one second, so a quarter of it has passed. The cosine turns
    // that quarter into a slow start: about 0.073 instead of 0.125.
    EXPECT_FLOAT_EQ(x(eased), 0.5f * (1 - std::cos(3.14159265f * 0.25f)) / 2);
    // Three frames and the one from loading make one second.
    Run(loop, 3);
    Run(bounce, 3);
    // One second: the loop is back at the main area, the bounce at the end area.
    EXPECT_FLOAT_EQ(x(loop), 0);
    EXPECT_FLOAT_EQ(x(bounce), 0.5f);
    Run(bounce, 2);
    // Two frames back from the end area: 0.5 - 2 x 0.125. Two more reach the main area, and the
    // frame after those heads for the end area again.
    EXPECT_FLOAT_EQ(x(bounce), 0.25f);
    Run(bounce, 2);
    EXPECT_FLOAT_EQ(x(bounce), 0);
    Run(bounce, 1);
    EXPECT_FLOAT_EQ(x(bounce), 0.125f);
}

TEST_F(PictureTest, RotationModes)
{
    struct Case
    {
        const char *values;
        int mode;
        int frames;
        float angle;
    };
    // "RotValues" holds the start angle, the end angle, the speed and a factor on the speed. The
    // load adds one frame to each count: 15 frames are 4 s, and 4 x 90 = 360 wraps to 0. In mode 3
    // a frame turns 22.5 degrees, so 45 is reached after one run frame and the next goes back to
    // 22.5. Mode 0 stays at the start angle.
    const Case cases[] = {
        // A quarter turn a second, wrapping at 360.
        {"[0, 0, 90, 1]", 2, 3, 90},
        {"[0, 0, 90, 1]", 2, 15, 0},
        {"[0, 0, 90, 2]", 2, 3, 180},
        // From the start towards the end angle; reaching it starts again at the start (the load
        // itself advances one frame).
        {"[10, 50, 80, 1]", 1, 0, 30},
        {"[10, 50, 80, 1]", 1, 1, 10},
        // Back and forth between the angles.
        {"[0, 45, 90, 1]", 3, 1, 45},
        {"[0, 45, 90, 1]", 3, 2, 22.5f},
        // Eased between the angles: half way by distance takes half the turn.
        {"[0, 90, 90, 1]", 4, 1, 45},
        {"[30, 30, 90, 1]", 0, 5, 30},
    };
    for (const Case &c : cases)
    {
        Write("r.ttx", Picture(Stage(std::string("\"RotFlags\": [1, ") + std::to_string(c.mode) +
                                     "], \"RotValues\": " + c.values)));
        EngPicture p;
        ASSERT_TRUE(p.LoadFromFile(m_dir.c_str(), "r.ttx", 0));
        Run(p, c.frames);
        EXPECT_FLOAT_EQ(p.GetSet(0)->stages[0].rotation_vars.angle, c.angle)
            << c.values << " mode " << c.mode;
    }
}

TEST_F(PictureTest, TextureCoordinatesScroll)
{
    Write("wrap.ttx",
          Picture(Stage("\"TC Default\": 1, \"TC Tile\": [2, 1], \"TC Move\": 1, \"TC Speed\": [0.5, 0]")));
    Write("range.ttx", Picture(Stage("\"TC TC\": [0.25, 0, 0.5, 1], \"TC Tile\": [1, 1], \"TC Move\": 1, "
                                     "\"TC Speed\": [0.5, 0]")));
    EngPicture wrap, range;
    ASSERT_TRUE(wrap.LoadFromFile(m_dir.c_str(), "wrap.ttx", 0));
    ASSERT_TRUE(range.LoadFromFile(m_dir.c_str(), "range.ttx", 0));
    // Both pointers are taken once and read again after Run, which works because ticking changes
    // the stage's array in place.
    const float *w = wrap.GetSet(0)->stages[0].tc_current;
    const float *r = range.GetSet(0)->stages[0].tc_current;
    // 0.5 x 0.25 s x tile 2 a frame; wraps at 1.
    EXPECT_FLOAT_EQ(w[0], 0.25f);
    EXPECT_FLOAT_EQ(w[2], 2.25f);
    Run(wrap, 3);
    EXPECT_FLOAT_EQ(w[0], 0);
    // Both edges move and wrap together, so the width of 2 tiles is kept.
    EXPECT_FLOAT_EQ(w[2], 2);
    // 0.125 a frame from 0.25; past 0.5 it starts again at the given rectangle.
    EXPECT_FLOAT_EQ(r[0], 0.375f);
    EXPECT_FLOAT_EQ(r[2], 0.625f);
    // The left edge goes from 0.375 to 0.5 and then to 0.625. Only the last is past 0.5, so it is
    // the second frame that resets the rectangle, not the first.
    Run(range, 2);
    EXPECT_FLOAT_EQ(r[0], 0.25f);
    EXPECT_FLOAT_EQ(r[2], 0.5f);
}

TEST_F(PictureTest, PathsAndAccessors)
{
    EngPicture p;
    // The longest accepted path has 512 characters; one more is refused and logged.
    EXPECT_FALSE(p.SetPath(std::string(513, 'p').c_str()));
    EXPECT_TRUE(LogHas("Path too long"));
    EXPECT_TRUE(p.SetPath(std::string(512, 'p').c_str()));
    // Null is a valid argument that clears the path, and GetPath then returns null, not an empty
    // string.
    EXPECT_TRUE(p.SetPath(nullptr));
    EXPECT_EQ(p.GetPath(), nullptr);
    EXPECT_EQ(p.GetNumTextures(), 0);
    // Cleared so that the two messages below can only come from the failed lookups, which return
    // null instead of reading outside the lists.
    DebugClearLogs(0);
    EXPECT_EQ(p.GetSet(0), nullptr);
    EXPECT_TRUE(LogHas("Invalid set num 0 (0)"));
    EXPECT_EQ(p.GetTexture(0), nullptr);
    EXPECT_TRUE(LogHas("No textures"));
    // Without textures there is nothing to create.
    EXPECT_TRUE(p.CreateGraphics());
    // With a null area the picture reports the default width of 640, not an empty area.
    p.SetDrawArea(nullptr);
    EXPECT_EQ(p.GetDrawArea().width, 640);
    p.SetDrawAreaValues(1, 2, 3, 4);
    EXPECT_EQ(p.GetDrawArea().height, 4);
}

} // namespace
