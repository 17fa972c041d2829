// The playing scene on a real device: each frame starts on an empty depth buffer, so what earlier
// frames left in it (cards flying above the table during the deal) hides nothing drawn now; once
// the device is ready the scene is drawn back to front, each drawing over the one before.

#include "game/Game.h"

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "game/Program.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
class GameSceneTest : public images_test::DeviceSuite
{
protected:
    void SetUp() override
    {
        images_test::DeviceSuite::SetUp();
        ASSERT_TRUE(EngFileDirectoryExists("Data/Texts")) << "the generated Data folder is needed beside the tests";
        MainInitOnce();
    }
    // A square over the middle of the screen at the given depth, drawn with the device's depth
    // state as it stands.
    static void DrawSquare(D3DCOLOR colour, float z)
    {
        struct Vertex
        {
            float x, y, z;
            D3DCOLOR colour;
        };
        const Vertex square[4] = {{-0.5f, -0.5f, z, colour}, {-0.5f, 0.5f, z, colour},
                                  {0.5f, -0.5f, z, colour},  {0.5f, 0.5f, z, colour}};
        D3DMATRIX identity = {};
        identity._11 = identity._22 = identity._33 = identity._44 = 1;
        eng_dx9_device->SetTransform(D3DTS_WORLD, &identity);
        eng_dx9_device->SetTransform(D3DTS_VIEW, &identity);
        eng_dx9_device->SetTransform(D3DTS_PROJECTION, &identity);
        eng_dx9_device->SetRenderState(D3DRS_LIGHTING, 0);
        eng_dx9_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        eng_dx9_device->SetTexture(0, nullptr);
        eng_dx9_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        eng_dx9_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(Vertex));
    }

    // A green square in the middle of the screen, half way into the depth range, drawn with the
    // depth test on as the cards are.
    static void DrawGreenSquareAtMidDepth()
    {
        eng_dx9_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        DrawSquare(0xFF00FF00u, 0.5f);
    }

    TempFolder home{"corvella-scene"};
    ScopedEnv data_home{"XDG_DATA_HOME", home.Path().c_str()};
};
} // namespace

TEST_F(GameSceneTest, TheSceneStartsOnAnEmptyDepthBuffer)
{
    Game game(nullptr, "Game", 0);
    ASSERT_TRUE(BeginFrame());
    // What an earlier frame left: depth nearer than anything drawn since.
    eng_dx9_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
    game.RenderScene(0);
    DrawGreenSquareAtMidDepth();
    const images_test::Frame f = EndFrame();
    ASSERT_GT(f.width, 0);
    EXPECT_GT(f.Green(f.width / 2, f.height / 2), 200u) << "the square drawn after the scene is hidden by old depth";
    EXPECT_LT(f.Red(f.width / 2, f.height / 2), 40u);
}

// The table is drawn back to front: once the device is ready, what is drawn later covers what was
// drawn before it, whatever its depth, also after a 2D drawing (a board's picture, the menu's
// background) and the toolkit's windows have switched depth testing off and on again around
// themselves.
TEST_F(GameSceneTest, AfterTheDeviceIsReadyTheLaterDrawingLiesOnTop)
{
    Game game(nullptr, "Game", 0);
    game.ResetAfterDeviceChange();
    ASSERT_TRUE(BeginFrame());
    eng_dx9_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    eng_current_device->PrepareFor2D(true);
    eng_current_device->RestoreAfter2D();
    const bool was_on = eng_current_device->TurnOffZBufferIfOn();
    if (was_on)
        eng_current_device->TurnOnZBuffer();
    DrawSquare(0xFFFF0000u, 0.2f); // red, nearer
    DrawSquare(0xFF00FF00u, 0.8f); // green, farther but drawn later
    const images_test::Frame f = EndFrame();
    ASSERT_GT(f.width, 0);
    EXPECT_GT(f.Green(f.width / 2, f.height / 2), 200u) << "the later square is hidden by the depth of the earlier";
    EXPECT_LT(f.Red(f.width / 2, f.height / 2), 40u);
}

// The log's first-frame line means the frame is on the screen: it comes at the tick after the
// frame's render (the loop presents in between), once per creation of the graphics.
TEST_F(GameSceneTest, TheFirstFrameIsNotedOnceItHasBeenPresented)
{
    Game game(nullptr, "Game", 0);
    ASSERT_TRUE(game.Init());
    ASSERT_TRUE(game.CreateGraphics());
    LogCapture log;
    game.Render();
    EXPECT_FALSE(LogHas("Game frame drawn.")) << "noted before the frame was presented";
    eng_current_device->SwapBuffers();
    game.Tick();
    EXPECT_TRUE(LogHas("Game frame drawn."));
    DebugClearLogs(0);
    game.Render();
    eng_current_device->SwapBuffers();
    game.Tick();
    EXPECT_FALSE(LogHas("Game frame drawn.")) << "only the first frame after the graphics were made";
    game.DestroyGraphics();
}

// The board alone (the previews of the option pages) is drawn with the lighting on, so a lit
// table shows the scene's lights; the lighting is left as it was for what is drawn next.
TEST_F(GameSceneTest, TheBoardAloneLeavesTheLightingAsItWas)
{
    Game game(nullptr, "Game", 0);
    for (const bool on : {false, true})
    {
        ASSERT_TRUE(BeginFrame());
        if (on)
            eng_current_device->TurnOnLighting();
        else
            eng_current_device->TurnOffLighting();
        game.RenderScene(1);
        EXPECT_EQ(eng_current_device->IsLightingOn(), on);
        EndFrame();
    }
}
