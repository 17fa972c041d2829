// The cameras on a real device: the built-in presets, the view built from a preset, invalid
// camera numbers and presets refused and replaced, and nothing done without a device.

#include <gtest/gtest.h>

#include <cstring>

#include "game/Cameras.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/game/PlayWorld.h"

namespace
{
// Gives each test the built-in presets, player camera 0 and an empty log, so LogHas finds only
// messages from the test itself.
class CamerasTest : public images_test::DeviceSuite
{
protected:
    void SetUp() override
    {
        images_test::DeviceSuite::SetUp();
        CamerasSetDefaultOptions(world.options.cameraOptions, -1);
        world.options.cameraView = 0;
        DebugClearLogs(0);
    }
    // Returns a copy: a changed preset takes effect only after CamerasSetPreset writes it back.
    _CameraOptionsOld Preset(int n) { return CamerasGetPreset(world.options.cameraOptions, n); }
    // The eye and target the view of a preset has.
    void ExpectViewOf(const _CameraOptionsOld &p)
    {
        // The y axis is flipped between preset and view, and the offset is subtracted in x and y
        // but added in z. A target of (1, 2, 3) with offset (4, 5, 6) gives the eye (-3, -7, 9)
        // and the target (1, -2, 3).
        EXPECT_FLOAT_EQ(cameras.GetEye().x, p.target[0] - p.offset[0]);
        EXPECT_FLOAT_EQ(cameras.GetEye().y, -p.target[1] - p.offset[1]);
        EXPECT_FLOAT_EQ(cameras.GetEye().z, p.target[2] + p.offset[2]);
        EXPECT_FLOAT_EQ(cameras.GetTarget().x, p.target[0]);
        EXPECT_FLOAT_EQ(cameras.GetTarget().y, -p.target[1]);
        EXPECT_FLOAT_EQ(cameras.GetTarget().z, p.target[2]);
    }

    // Declared before cameras, which takes its address, so it is built first and destroyed last.
    PlayWorld world;
    Cameras cameras{&world};
};

TEST_F(CamerasTest, ThePlayersCameraBecomesTheView)
{
    EXPECT_FLOAT_EQ(cameras.GetEye().z, 1) << "the view before any is set";
    world.options.cameraView = 4;
    // -1 selects the player's own camera from cameraView, here 4.
    cameras.SetView(-1);
    const _CameraOptionsOld p = Preset(4);
    EXPECT_FLOAT_EQ(p.offset[2], 66.9159f);
    ExpectViewOf(p);
    // The aspect factor is taken for a 1.28 screen and widened for this 4:3 one.
    EXPECT_NEAR(eng_current_device->GetPerspectiveAspect(), 1.38498f / 1.28f * (640.0f / 480.0f), 1e-4);
    // An explicit number wins over cameraView, which is still 4. 11 is the last of the twelve
    // presets.
    cameras.SetView(11);
    EXPECT_FLOAT_EQ(Preset(11).fieldOfView, 31.1f);
    ExpectViewOf(Preset(11));
    EXPECT_FALSE(LogHas("Invalid"));
}

TEST_F(CamerasTest, InvalidCameraNumbersShowCameraZero)
{
    struct Case
    {
        int userCamera, n;
        const char *message;
    };
    // An explicit number may be 0 to 11, but the player's camera only 0 to 9, so 10 is refused
    // when it comes from cameraView.
    const Case cases[] = {
        {0, 12, "Invalid camera num 12."},
        {0, 100, "Invalid camera num 100."},
        {10, -1, "Invalid user camera num 10."},
        {-3, -1, "Invalid user camera num -3."},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.message);
        DebugClearLogs(0);
        // Starts from another view, so a call that changed nothing could not pass for camera 0.
        cameras.SetView(5);
        world.options.cameraView = c.userCamera;
        cameras.SetView(c.n);
        EXPECT_TRUE(LogHas(c.message));
        // A player number out of range is stored back as 0, while a bad argument leaves cameraView
        // alone.
        EXPECT_EQ(world.options.cameraView, c.userCamera >= 0 && c.userCamera <= 9 ? c.userCamera : 0);
        ExpectViewOf(Preset(0));
    }
}

TEST_F(CamerasTest, APresetSavedWithoutAspectIsResetAndShownFromTheNextCall)
{
    for (int broken : {0, 1})
    {
        SCOPED_TRACE(broken ? "field of view 0" : "aspect 0");
        cameras.SetView(0);
        _CameraOptionsOld p = Preset(3);
        (broken ? p.fieldOfView : p.aspect) = 0;
        // A marker: its return to 85.5187 shows that the whole preset was reset, not just the zero
        // field.
        p.offset[2] = 1;
        CamerasSetPreset(world.options.cameraOptions, 3, p);
        DebugClearLogs(0);
        cameras.SetView(3);
        EXPECT_TRUE(LogHas("Camera 3 is invalid."));
        EXPECT_FLOAT_EQ(Preset(3).aspect, 1.3504f);
        EXPECT_FLOAT_EQ(Preset(3).offset[2], 85.5187f);
        ExpectViewOf(Preset(0)); // unchanged this time
        cameras.SetView(3);
        ExpectViewOf(Preset(3));
    }
}

TEST_F(CamerasTest, DefaultsFillOneOrAllPresetsAndRefuseOtherNumbers)
{
    // Twelve presets of 32 bytes each. The 0x55 fill makes a stray write show up in the
    // comparisons.
    EngUInt8 presets[384], before[384];
    memset(presets, 0x55, sizeof(presets));
    memcpy(before, presets, sizeof(presets));
    for (int bad : {12, -2, 1000})
    {
        DebugClearLogs(0);
        CamerasSetDefaultOptions(presets, bad);
        EXPECT_TRUE(LogHas(("Bad num " + std::to_string(bad) + ".").c_str()));
        EXPECT_EQ(memcmp(presets, before, sizeof(presets)), 0) << bad;
    }
    CamerasSetDefaultOptions(presets, 7);
    EXPECT_FLOAT_EQ(CamerasGetPreset(presets, 7).aspect, 1.406f);
    // Preset 7 takes bytes 224 to 255, so the bytes before it and the 128 after it must be
    // untouched.
    EXPECT_EQ(memcmp(presets, before, 7 * 32), 0) << "only preset 7 is written";
    EXPECT_EQ(memcmp(presets + 8 * 32, before + 8 * 32, 4 * 32), 0);
    CamerasSetDefaultOptions(presets, -1);
    EXPECT_FLOAT_EQ(CamerasGetPreset(presets, 0).offset[2], 215.17f);
    EXPECT_FLOAT_EQ(CamerasGetPreset(presets, 10).aspect, 1.21f);

    // The player's preset back to its built-in values.
    _CameraOptionsOld p = Preset(2);
    p.fieldOfView = 55;
    CamerasSetPreset(world.options.cameraOptions, 2, p);
    cameras.ResetCameraToDefault(2);
    EXPECT_FLOAT_EQ(Preset(2).fieldOfView, 30);
}

TEST_F(CamerasTest, WithoutADeviceNothingChanges)
{
    EngDevice *device = eng_current_device;
    eng_current_device = nullptr;
    // Both 42 and the 12 below would be refused with a device, so an unchanged value and a silent
    // log show that neither was even checked.
    world.options.cameraView = 42;
    cameras.SetView(12);
    // Restored before the checks, so the rest of the suite has its device again.
    eng_current_device = device;
    EXPECT_EQ(world.options.cameraView, 42);
    EXPECT_FALSE(LogHas("Invalid"));
    EXPECT_FLOAT_EQ(cameras.GetEye().z, 1);
}
} // namespace
