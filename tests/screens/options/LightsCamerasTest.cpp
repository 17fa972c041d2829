// The lights (defaults, preset colours, the Lights page) and the cameras page.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/pc/EngWindow.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinScrollbar.h"
#include "records/GameIds.h"
#include "screens/options/CamerasScreen.h"
#include "screens/options/Lights.h"
#include "tests/screens/options/OptionsTestSupport.h"
#include "tests/support/LogCapture.h"

// Checks the light defaults and preset colours through direct function calls, and the Lights and
// Cameras pages through fixtures built on OptionsSuite. Each fixture's opener fills game->options,
// selects the page through lastOptionsPage, calls Open() and only then fetches the page object, so
// its pointer is null until the opener has run. Tests change a control or call a page callback,
// then read the same options record back or count entries in the fake game's log. That log also
// holds what was written while the page opened, so some counts are only lower bounds.
TEST(LightsOptions, ANewPlayerHasAWhitePointLightAtBFifteenHighAndAmbientTwoTenths)
{
    _LightOptions l;
    // The record starts as 0x55 bytes so that a field the defaults skip fails its check. A zeroed
    // record would hide a skipped colourSet, whose expected value is 0.
    memset(&l, 0x55, sizeof(l));
    LightsSetDefaultOptions(&l);
    EXPECT_FLOAT_EQ(l.ambientLevel, 0.2f);
    EXPECT_EQ(l.lightSystem, 1);
    EXPECT_EQ(l.colourSet, 0);
    EXPECT_EQ(l.position, 1) << "B";
    EXPECT_FLOAT_EQ(l.height, 15);
    for (float c : l.colour)
        EXPECT_FLOAT_EQ(c, 1);
    // A null record has to be accepted; the call passes simply by returning.
    LightsSetDefaultOptions(nullptr);
}

TEST(LightsOptions, PresetColoursAndThePlayersOwn)
{
    const struct
    {
        int set;
        float r, g, b;
    } cases[] = {{0, 1, 1, 1}, {1, 0.9f, 0.8946f, 0.8109f}, {2, 0.85f, 0.89f, 1.0f}, {3, 1.0f, 0.92f, 0.9f}};
    for (const auto &c : cases)
    {
        _LightOptions l{};
        LightsSetupMainColourInOptions(c.set, &l);
        EXPECT_FLOAT_EQ(l.colour[0], c.r) << c.set;
        EXPECT_FLOAT_EQ(l.colour[1], c.g) << c.set;
        EXPECT_FLOAT_EQ(l.colour[2], c.b) << c.set;
    }
    _LightOptions own{};
    own.colour[0] = 0.3f;
    // Set 4 stands for the player's own colour, so the function must leave the array alone: red
    // stays 0.3.
    LightsSetupMainColourInOptions(4, &own);
    EXPECT_FLOAT_EQ(own.colour[0], 0.3f);
    LogCapture capture;
    // An unknown set is logged and also changes nothing, so a bad stored value does not lose the
    // colour.
    LightsSetupMainColourInOptions(7, &own);
    EXPECT_TRUE(capture.Has("Unexpected setting 7"));
    EXPECT_FLOAT_EQ(own.colour[0], 0.3f);
}

class LightsPageTest : public OptionsSuite
{
protected:
    void OpenLights()
    {
        LightsSetDefaultOptions(&game->options.lightOptions);
        game->options.lastOptionsPage = OPTIONS_PAGE_LIGHTS;
        Open();
        lights = screens->modules->GetLightsCC();
    }
    LightsCC *lights = nullptr;
};

TEST_F(LightsPageTest, ColourSetTwoThenAPickedColourBecomesThePlayersOwn)
{
    OpenLights();
    MWinChoice::From(lights->m_ColourSet)->ChoiceSetSel(2, 1);
    // This is a reference into the live options, so the checks after each control change see the
    // new values.
    const _LightOptions &l = game->options.lightOptions;
    EXPECT_FLOAT_EQ(l.colour[0], 0.85f);
    EXPECT_FLOAT_EQ(l.colour[1], 0.89f);
    EXPECT_FLOAT_EQ(l.colour[2], 1.0f);
    const float *shown = MWinColour::From(lights->m_CustomColour)->GetColour();
    EXPECT_NEAR(shown[0], 0.85f, 0.01f) << "the colour control shows the preset";
    MWinColour::From(lights->m_CustomColour)->Set(0.2f, 0.6f, 0.4f, 1);
    EXPECT_EQ(l.colourSet, 4);
    EXPECT_NEAR(l.colour[0], 0.2f, 0.02f);
    EXPECT_NEAR(l.colour[1], 0.6f, 0.02f);
    // The preset and the picked colour must each apply the lights, hence at least two entries;
    // extra ones do no harm.
    EXPECT_GE(game->Count("lights and board"), 2);
}

TEST_F(LightsPageTest, TheDirectionalLightDisablesPositionAndHeightKeepingThem)
{
    OpenLights();
    EXPECT_TRUE(lights->m_PosSet->IsEnabled());
    EXPECT_EQ(std::string(MWinChoice::From(lights->m_PosSet)->ChoiceGetString(8)), "I");
    MWinChoice::From(lights->m_System)->ChoiceSetSel(0, 1);
    EXPECT_FALSE(lights->m_PosSet->IsEnabled());
    EXPECT_FALSE(lights->m_Height->IsEnabled());
    // Disabling the two controls must not touch the record: position 1 and height 15 are still
    // there if the player switches the light system back.
    EXPECT_EQ(game->options.lightOptions.position, 1);
    EXPECT_FLOAT_EQ(game->options.lightOptions.height, 15);
}

// --- Cameras ---

TEST(CamerasPage, TheSliderRanges)
{
    // The table is compared index by index, so the order of the sliders is checked as well as
    // their limits. Distance starts at 0.0001 and not at 0, which keeps the camera off its look-at
    // point.
    const struct
    {
        const char *id;
        float lo, hi;
    } want[] = {{"FromX", -100, 100},     {"FromY", -20, 70},  {"FromZ", -100, 200}, {"Side", -100, 100},
                {"Distance", 0.0001f, 100}, {"Height", 10, 300}, {"Fov", 30, 120},     {"Aspect", 0.3333f, 3}};
    for (int i = 0; i < 8; i++)
    {
        EXPECT_STREQ(cameras_slider_ranges[i].id, want[i].id);
        EXPECT_FLOAT_EQ(cameras_slider_ranges[i].minimum, want[i].lo) << want[i].id;
        EXPECT_FLOAT_EQ(cameras_slider_ranges[i].maximum, want[i].hi) << want[i].id;
    }
}

TEST(CamerasPage, DigitKeysPickPresetsTheLastInOrderWinning)
{
    // The array is indexed by character code. A value of 2 marks a new press and 1 a key already
    // seen.
    unsigned char keys[256] = {};
    EXPECT_EQ(CamerasPresetFromDigitKeys(keys), -1);
    const struct
    {
        // Each string names digits pressed together. Digit d gives preset d - 1 and 0 gives 9.
        // With "31" the 3 wins because it comes after 1, and with "02" the 0 wins because it
        // counts as the tenth key.
        const char *held;
        int preset;
    } cases[] = {{"1", 0}, {"5", 4}, {"9", 8}, {"0", 9}, {"31", 2}, {"02", 9}, {"95", 8}};
    for (const auto &c : cases)
    {
        memset(keys, 0, sizeof(keys));
        for (const char *k = c.held; *k; k++)
            keys[(unsigned char)*k] = 2;
        EXPECT_EQ(CamerasPresetFromDigitKeys(keys), c.preset) << c.held;
        // The losing key is cleared too: after "31" both '3' and '1' are 0, so the 1 cannot choose
        // a preset on the next call.
        for (const char *k = c.held; *k; k++)
            EXPECT_EQ(keys[(unsigned char)*k], 0) << "a key that chose is reset";
    }
    memset(keys, 0, sizeof(keys));
    keys['4'] = 1; // seen before, not pressed again
    EXPECT_EQ(CamerasPresetFromDigitKeys(keys), -1);
}

TEST(CamerasPage, ThePreviewViewportInPixelsAndInsideAnotherViewport)
{
    // RenderBg at 330, 105, 290 x 270 on a 1280 x 960 screen: 4 units in on each side.
    _EngDeviceViewport v = CamerasPreviewViewport(330, 105, 290, 270, 1280, 960, nullptr);
    // The input is in 640 x 480 layout units, here scaled by 2: x = (330 + 4) * 2 = 668, y = (105
    // + 4) * 2 = 218, width = (290 - 8) * 2 = 564, height = (270 - 8) * 2 = 524.
    EXPECT_EQ(v.x, 668);
    EXPECT_EQ(v.y, 218);
    EXPECT_EQ(v.width, 564);
    EXPECT_EQ(v.height, 524);
    EXPECT_FLOAT_EQ(v.max_z, 1);
    // Fractions are cut off before scaling.
    v = CamerasPreviewViewport(10.9f, 20.5f, 100.7f, 50.2f, 640, 480, nullptr);
    // The scale is 1 here, so 10.9 becomes 10 + 4 = 14 and 100.7 becomes 100 - 8 = 92.
    EXPECT_EQ(v.x, 14);
    EXPECT_EQ(v.y, 24);
    EXPECT_EQ(v.width, 92);
    EXPECT_EQ(v.height, 42);
    // Inside the left half of the screen the result is mapped into that half.
    const _EngDeviceViewport half = {0, 0, 640, 960, 0, 1};
    v = CamerasPreviewViewport(330, 105, 290, 270, 1280, 960, &half);
    // The half is 640 of 1280 pixels wide, so x and width are halved, 668 to 334 and 564 to 282.
    // It has the full height, so y stays 218.
    EXPECT_EQ(v.x, 334);
    EXPECT_EQ(v.width, 282);
    EXPECT_EQ(v.y, 218);
}

class CamerasPageTest : public OptionsSuite
{
protected:
    void OpenCameras(int current)
    {
        // Twelve presets are filled although the list offers ten, so a stored view of 11 still
        // points at valid numbers.
        for (int n = 0; n < 12; n++)
        {
            float *p = reinterpret_cast<float *>(game->options.cameraOptions + 32 * n);
            // The first float, the look-at x, is the preset's own number, which lets a test tell
            // which preset a slider is bound to. Index 4 is the distance. Eight floats of 4 bytes
            // give the step of 32 between presets.
            const float preset[8] = {1.0f * n, 5, 0, 0, 40, 60, 45, 1.4f};
            memcpy(p, preset, sizeof(preset));
        }
        game->options.cameraView = current;
        game->options.lastOptionsPage = OPTIONS_PAGE_CAMERAS;
        Open();
        cameras = screens->modules->GetCamerasCC();
    }
    // Points into the live options, so a slider's write is visible through it at once.
    float *Preset(int n) { return reinterpret_cast<float *>(game->options.cameraOptions + 32 * n); }
    CamerasCC *cameras = nullptr;
};

TEST_F(CamerasPageTest, TheListHasTenPresetsAndAStoredElevenIsReportedAndShownAsTheFirst)
{
    // The capture has to exist before the page opens, because the invalid number is reported
    // during opening.
    LogCapture capture;
    OpenCameras(11);
    MWinChoice *current = MWinChoice::From(cameras->m_Current);
    EXPECT_EQ(current->ChoiceGetNum(), 10);
    EXPECT_EQ(std::string(current->ChoiceGetString(0)), "1");
    EXPECT_EQ(std::string(current->ChoiceGetString(9)), "10");
    EXPECT_TRUE(capture.Has("Invalid user camera num 11."));
    // The stored view itself is corrected to 0, not just the selection shown.
    EXPECT_EQ(game->options.cameraView, 0);
    EXPECT_EQ(current->ChoiceGetSel(), 0);
    EXPECT_FALSE(cameras->m_Side->IsShown());
    EXPECT_FALSE(cameras->m_FovDefault->IsShown());
}

TEST_F(CamerasPageTest, DigitFiveChoosesTheFifthPresetAndRebindsTheSliders)
{
    OpenCameras(0);
    EngKeyStates['5'] = 2;
    // The page polls the key states in its tick, so the test calls the tick by hand after faking
    // the press.
    cameras->TickCB();
    EXPECT_EQ(EngKeyStates['5'], 0);
    EXPECT_EQ(game->options.cameraView, 4);
    auto *from_x = dynamic_cast<MWinHorzScrollbar *>(cameras->m_FromX);
    ASSERT_NE(from_x, nullptr);
    EXPECT_NEAR(from_x->GetPos(), 4.0f, 0.01f) << "the slider shows preset 4's look-at x";
    // The write must land in preset 4. A slider still bound to preset 0, which was current at
    // opening, would fail the next check.
    from_x->SetPos(-30, 1);
    EXPECT_NEAR(Preset(4)[0], -30, 0.01f);
    EXPECT_GE(game->Count("camera -1"), 2) << "each change applies the view";
}

TEST_F(CamerasPageTest, CentreXZeroesTheLookAtAndDistanceStopsAboveZero)
{
    OpenCameras(3);
    cameras->ButtonsCallback(cameras->m_CenterFromX, nullptr);
    EXPECT_FLOAT_EQ(Preset(3)[0], 0);
    auto *distance = dynamic_cast<MWinHorzScrollbar *>(cameras->m_Distance);
    // -5 lies below the slider's minimum of 0.0001, so the stored distance has to stay positive.
    distance->SetPos(-5, 1);
    EXPECT_GT(Preset(3)[4], 0);
    cameras->ButtonsCallback(cameras->m_Restore, nullptr);
    // The default is requested for the current preset, 3, and just once.
    EXPECT_EQ(game->Count("camera default 3"), 1);
}

TEST_F(CamerasPageTest, DuringAGameThereIsNoPreviewControl)
{
    game->state = GAME_STATE_PLAYING;
    OpenCameras(0);
    EXPECT_FALSE(cameras->m_RenderBg->IsShown());
    // Even when the drawing stage is reached during a game, the page must not draw the board.
    cameras->RenderCB(MWIN_RENDER_STAGE_AFTER_WINDOWS);
    EXPECT_EQ(game->Count("render board"), 0);
}

// From the main menu the Lights and Cameras pages draw the table into their preview box: the
// options menu's drawing reaches the cameras page, whose viewport lies inside the page's own
// preview control.
TEST_F(CamerasPageTest, TheLightsAndCamerasPagesDrawTheTableIntoTheirPreviewBox)
{
    for (const int page : {OPTIONS_PAGE_CAMERAS, OPTIONS_PAGE_LIGHTS})
    {
        LightsSetDefaultOptions(&game->options.lightOptions);
        // Both rounds open the Cameras page first, because this sets the cameras pointer and the
        // cameras page owns the viewport that is read below. The Lights round then switches page.
        OpenCameras(2);
        if (page == OPTIONS_PAGE_LIGHTS)
            ChoosePage(OPTIONS_PAGE_LIGHTS);
        mwin->Tick();
        // The log is cleared after the tick, so the count below covers only this one RenderCB
        // call.
        game->log.clear();
        options->RenderCB(MWIN_RENDER_STAGE_AFTER_WINDOWS);
        EXPECT_EQ(game->Count("render board"), 1) << page;
        MWinButton *preview = page == OPTIONS_PAGE_LIGHTS ? screens->modules->GetLightsCC()->m_RenderBg : cameras->m_RenderBg;
        ASSERT_NE(preview, nullptr);
        float x, y, w, h;
        preview->GetScreenArea(&x, &y, &w, &h);
        const _EngDeviceViewport &vp = cameras->GetPreviewViewport();
        // The control's area is in 640 x 480 units but the viewport is in pixels, so the area is
        // scaled before comparing. The extra 1 on the right and bottom edges allows for fractions
        // cut off in the conversion.
        const float sx = (float)eng_main_screen_width / 640, sy = (float)eng_main_screen_height / 480;
        EXPECT_GT(vp.width, 0) << page;
        EXPECT_GT(vp.height, 0) << page;
        EXPECT_GE(vp.x, (int)(x * sx)) << page;
        EXPECT_LE(vp.x + vp.width, (int)((x + w) * sx) + 1) << page;
        EXPECT_GE(vp.y, (int)(y * sy)) << page;
        EXPECT_LE(vp.y + vp.height, (int)((y + h) * sy) + 1) << page;
        screens->End(1);
    }
}
