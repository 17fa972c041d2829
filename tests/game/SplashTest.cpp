// The splash picture on a real device: its start checks, the fade sequence that ends by itself,
// the shown state with a done check, the end callbacks, the 4:3 look of its area on a wide
// window, and the drawing (black while fading in from black, the picture once shown).

#include "game/Splash.h"

#include "engine/core/EngMain.h"
#include "engine/core/EngMiscDate.h"
#include "engine/pc/EngWindow.h"
#include "screens/options/Modules.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace images_test;

namespace
{
// Drives the splash through its free functions: a set-up, a start, then ticks that move the state
// on and renders that draw it. The splash state, the window aspect and the variables below are all
// process-wide, so the fixture puts the splash back before and after each test. The fixture writes
// a one-picture description into a temporary folder and has the settings module's lookup answer
// with a fixture image. The callbacks below take their answers from, or leave their counts in,
// plain globals that the tests set and read.
std::string splash_art;
const char *SplashItemFile(int)
{
    // The pointer leads into splash_art, so the string must stay unchanged for as long as a caller
    // uses it.
    return splash_art.c_str();
}

int end_calls = 0;
void CountEnd(void *user)
{
    // Adds the caller's number instead of 1: the count is right only if the user pointer given at
    // set-up comes back unchanged.
    end_calls += *static_cast<int *>(user);
}

// Read anew at each call, so a test can change the answer between two ticks.
bool done_answer = false;
bool AnswerDone(double, void *)
{
    return done_answer;
}

class SplashTest : public DeviceSuite
{
protected:
    void SetUp() override
    {
        DeviceSuite::SetUp();
        // A splash another test of this program left set up would start without one of its own.
        SplashEndWithoutCallback();
        splash_art = std::string(CORVELLA_FIXTURES_DIR) + "/images/seed.png";
        ModulesEngSetup(nullptr, SplashItemFile);
        // One still picture over the whole area, its texture named as the settings module names
        // the splash art.
        std::ofstream(folder.File("splash.ttx"))
            << "{\"Draw Area\": [0, 0, 640, 480], \"Textures\": [{\"Path\": \"Data/Main\", \"Filename\": "
               "\"QuillfenRing.png\"}], \"Sets\": [{\"Name\": \"Splash\", \"Stages\": [{\"TexNum\": 0, "
               "\"Locks\": "
               "[0, 0, 0, 0, 0], \"Main Area\": [0, 0, 1, 1], \"Trans Type\": 0, \"Trans Speeds\": [0, 0], "
               "\"Trans End Area\": [0, 0, 1, 1], \"RotFlags\": [0, 0, 0, 0, 0], \"RotValues\": [0, 0, 0, "
               "0], "
               "\"Show\": 1, \"Alpha Level\": 1, \"Alpha Blend Type\": 0, \"Alpha Times\": [0, 0, 0, 0], "
               "\"Alpha Throb On\": 0, \"Alpha Throb Min Level\": 1, \"Alpha Throb Speed\": 0, \"Alpha Throb "
               "Mult\": 1, \"TC Default\": 1, \"TC TC\": [0, 0, 1, 1], \"TC Tile\": [1, 1], \"TC Move\": 0, "
               "\"TC Speed\": [0, 0]}]}]}\n";
        end_calls = 0;
        done_answer = false;
        // LogHas must find only what this test logs, not messages left by an earlier one.
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        // The end callback must not run here: its user pointer may lead to a local of the test
        // body, which is gone by now.
        SplashEndWithoutCallback();
        SplashSetArea(0, 0, 0, 0, 0);
    }
    bool Setup(SplashDoneCB done = nullptr, SplashEndCB end = nullptr, void *user = nullptr)
    {
        return SplashSetup(folder.Path().c_str(), "splash.ttx", done, end, user);
    }
    // The mean brightness of the middle of the drawn frame.
    unsigned MiddleRed()
    {
        // A frame that cannot be begun, or comes back without a width, gives 999, which fails a
        // "below 8" check. Otherwise the answer is the red value of the one centre pixel.
        if (!BeginFrame())
            return 999;
        SplashRender(0);
        Frame f = EndFrame();
        return f.width ? f.Red(f.width / 2, f.height / 2) : 999;
    }
    TempFolder folder{"splash"};
};
} // namespace

TEST_F(SplashTest, StartNeedsASetUpAndRunsOnce)
{
    EXPECT_FALSE(SplashStart());
    EXPECT_TRUE(LogHas("Splash not setup"));
    // A set-up that fails must leave nothing behind that could be started.
    EXPECT_FALSE(SplashSetup(folder.Path().c_str(), "missing.ttx", nullptr, nullptr, nullptr));
    EXPECT_FALSE(SplashStart());

    ASSERT_TRUE(Setup());
    ASSERT_TRUE(SplashStart());
    EXPECT_TRUE(SplashIsOn());
    EXPECT_EQ(SplashGetState(), SPLASH_STATE_FADING_IN);
    // Cleared so that the message checked below can only come from the second start.
    DebugClearLogs(0);
    EXPECT_FALSE(SplashStart());
    EXPECT_TRUE(LogHas("Splash is already on"));
    EXPECT_TRUE(SplashIsOn());
    EXPECT_EQ(SplashGetState(), SPLASH_STATE_FADING_IN) << "nothing changed";
}

TEST_F(SplashTest, WithoutADoneCheckTheSequenceFadesInStaysAndFadesOutByItself)
{
    ASSERT_TRUE(Setup());
    ASSERT_TRUE(SplashStart());
    const double start = EngMainUpdateCurrentTime();
    SplashTick();
    EXPECT_EQ(SplashGetOpacity(), 0) << "black at first";
    EXPECT_LT(MiddleRed(), 8u) << "the picture is drawn fully darkened while black";

    std::vector<_SplashState> seen;
    // The 20 seconds only keep a splash that never ends from hanging the test; the check after the
    // loop then fails.
    while (SplashIsOn() && EngMainUpdateCurrentTime() - start < 20)
    {
        SplashTick();
        // Notes a state only when it differs from the last one. The state is read after the tick,
        // so the tick that ends the splash still adds SPLASH_STATE_NONE before the loop stops.
        if (seen.empty() || seen.back() != SplashGetState())
            seen.push_back(SplashGetState());
        EngMiscWaitSeconds(0.02);
    }
    EXPECT_FALSE(SplashIsOn()) << "ended by itself";
    // The parts add up to 5.9 seconds. The 0.05 taken off leaves 5.85, which allows for the clock
    // being read just after the start.
    EXPECT_GE(EngMainUpdateCurrentTime() - start, 0.8 + 1.6 + 2 + 1.5 - 0.05);
    // Stops the test here if states are missing, since the lines below index the list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], SPLASH_STATE_FADING_IN);
    EXPECT_EQ(seen[1], SPLASH_STATE_SHOWN);
    EXPECT_EQ(seen[2], SPLASH_STATE_FADING_OUT);
    EXPECT_EQ(seen.back(), SPLASH_STATE_NONE);
}

TEST_F(SplashTest, FullyShownItWaitsForItsDoneCheck)
{
    ASSERT_TRUE(Setup(AnswerDone));
    ASSERT_TRUE(SplashStart());
    SplashSetFullyShown();
    EXPECT_EQ(SplashGetState(), SPLASH_STATE_SHOWN);
    EXPECT_EQ(SplashGetOpacity(), 1);
    EXPECT_GT(MiddleRed(), 8u) << "the picture shows at once";
    for (int i = 0; i < 5; i++)
        SplashTick();
    EXPECT_EQ(SplashGetState(), SPLASH_STATE_SHOWN) << "the done check said no";
    // The same tick that was refused before now goes through, so the answer alone starts the
    // fade-out.
    done_answer = true;
    SplashTick();
    EXPECT_EQ(SplashGetState(), SPLASH_STATE_FADING_OUT);
}

TEST_F(SplashTest, EndingRunsTheEndCallbackOnlyWhenItWasOnAndNotWithoutCallback)
{
    int weight = 1;
    ASSERT_TRUE(Setup(nullptr, CountEnd, &weight));
    SplashEnd();
    EXPECT_EQ(end_calls, 0) << "set up but never started";

    ASSERT_TRUE(Setup(nullptr, CountEnd, &weight));
    ASSERT_TRUE(SplashStart());
    SplashEnd();
    EXPECT_EQ(end_calls, 1);
    EXPECT_FALSE(SplashIsOn());
    EXPECT_FALSE(SplashTick());
    EXPECT_FALSE(SplashRender(0));

    ASSERT_TRUE(Setup(nullptr, CountEnd, &weight));
    ASSERT_TRUE(SplashStart());
    SplashEndWithoutCallback();
    // Still 1 from the part before, as the count is not reset between the parts.
    EXPECT_EQ(end_calls, 1);
    EXPECT_FALSE(SplashIsOn());
}

TEST_F(SplashTest, TheAreaKeepsAFourToThreeLookOnAWideWindow)
{
    // The aspect is shared with the rest of the program and is put back at the end. Only EXPECT
    // checks stand in between, so a failed one does not skip that.
    const float aspect = eng_window_aspect, inv = eng_window_inv_aspect;
    const struct
    {
        float windowAspect;
        char keep;
        float x, y, w, h;
    } cases[] = {
        {4.0f / 3.0f, 1, 200, 135, 240, 240},
        {16.0f / 9.0f, 1, 230, 135, 180, 240},
        {16.0f / 9.0f, 0, 200, 135, 240, 240},
    };
    for (const auto &c : cases)
    {
        eng_window_aspect = c.windowAspect;
        // The inverse is a variable of its own and has to be changed along with the aspect.
        eng_window_inv_aspect = 1 / c.windowAspect;
        // At 16:9 with keep on, the width shrinks by (4/3) / (16/9) = 0.75, from 240 to 180. The
        // centre stays at 320, so x moves from 200 to 230, while y and height do not change. At
        // 4:3, or with keep off, the area comes back as given.
        SplashSetArea(200, 135, 240, 240, c.keep);
        float x, y, w, h;
        SplashGetDrawArea(&x, &y, &w, &h);
        EXPECT_NEAR(x, c.x, 0.01) << c.windowAspect << " keep " << int(c.keep);
        EXPECT_NEAR(y, c.y, 0.01);
        EXPECT_NEAR(w, c.w, 0.01);
        EXPECT_NEAR(h, c.h, 0.01);
    }
    // No width of its own: the default area.
    SplashSetArea(0, 0, 0, 0, 0);
    float x, y, w, h;
    SplashGetDrawArea(&x, &y, &w, &h);
    // The last case's 16:9 aspect is still set here, yet the default area comes back unscaled, as
    // keep is 0.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 115);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 250);
    eng_window_aspect = aspect;
    eng_window_inv_aspect = inv;
}
