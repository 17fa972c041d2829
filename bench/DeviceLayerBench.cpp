// The same scene, 500 textured, lit, alpha-blended quads, drawn through the 3D device layer
// (EngDeviceDX9 and EngVertexBufferDX9) and through plain OpenGL calls, side by side: the
// difference is the layer's overhead per frame. Run under a virtual X server:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench-bin/bench_DeviceLayerBench

#include "bench/BenchSupport.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngLightsDX9.h"
#include "engine/dx9/EngVertexBufferDX9.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Place lays these out as 25 columns by 20 rows. The labels of both benchmarks spell the number
// out, so they have to change with it.
constexpr int kQuads = 500;
constexpr int kWidth = 640, kHeight = 480;

// One window and device for both benchmarks.
struct Scene
{
    BenchDevice bench;
    IDirect3DTexture9 *texture = nullptr;
    EngDeviceDX9 *dx9 = nullptr;
    std::vector<std::unique_ptr<EngVertexBufferDX9>> quads;
    // The layer's camera, kept so that the plain OpenGL run can draw from the same viewpoint.
    D3DXMATRIX view, projection;

    bool Open()
    {
        if (!bench.Open("DeviceBench", kWidth, kHeight))
            return false;
        IDirect3DDevice9 *device = bench.device;
        dx9 = new EngDeviceDX9(nullptr);
        eng_device_dx9 = dx9;
        dx9->SetupRenderStates();
        dx9->SetViewportFullScreen();
        if (device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr) !=
            D3D_OK)
            return false;
        D3DLOCKED_RECT lr;
        texture->LockRect(0, &lr, nullptr, 0);
        // Rows are found through lr.Pitch, as a row may take more than its 64 x 4 = 256 bytes. The
        // test on bit 3 of x ^ y gives a chequerboard of 8-texel squares: (8, 0) is light, (8, 8)
        // is dark. Both colours have alpha 0xC0, so the whole quad needs blending.
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<BYTE *>(lr.pBits) + y * lr.Pitch)[x] =
                    ((x ^ y) & 8) ? 0xC0FFFFFF : 0xC0804020;
        texture->UnlockRect(0);
        for (int i = 0; i < kQuads; i++)
        {
            // One buffer per quad, all sharing one texture, so a frame costs 500 separate buffer
            // draws rather than one batch.
            quads.push_back(std::make_unique<EngVertexBufferDX9>());
            quads.back()->CreateWithDXTexture(EVBT_POS_NORM_COL_TEX, texture);
            quads.back()->SetPositions(0, 0, 1.0f, 1.4f);
            // Alpha 0.8 is the 204 of 255 in the plain run's vertices.
            quads.back()->SetColour(1, 1, 1, 0.8f);
        }
        _Vector3d eye{0, -25, 30}, target{0, 0, 0};
        dx9->SetPerspectiveAspect(static_cast<float>(kWidth) / kHeight, true);
        dx9->SetViewMatrixLookAt(&eye, &target);
        // Read back only after the perspective and the view have been set.
        view = dx9->GetViewMatrix();
        projection = dx9->GetProjectionMatrix();
        EngLightsSetAmbientLevel_DX9(0.3f);
        EngLightsSetDirectionalLightDirection_DX9(0.3f, 0.5f, -1.0f);
        EngLightsSetLightSystem_DX9(0);
        dx9->SetTextureStageModulate();
        dx9->SetMaterialToDefault();
        return true;
    }

    // The quads go first, as they use the texture and the device; then the texture, then the layer
    // that holds the device, and last the window.
    void Close()
    {
        quads.clear();
        if (texture)
            texture->Release();
        delete dx9;
        eng_device_dx9 = nullptr;
        bench.Close();
    }

    // Gives quad i its place in the grid; both benchmarks use it, so their scenes match. Quad 0 is
    // at (-15, -16) and quad 499 at (13.8, 14.4). The steps of 1.2 and 1.6 exceed the quad size of
    // 1 x 1.4, so neighbours do not overlap.
    static void Place(int i, float *x, float *y)
    {
        *x = static_cast<float>(i % 25) * 1.2f - 15.0f;
        *y = static_cast<float>(i / 25) * 1.6f - 16.0f;
    }

    // One frame by way of the layer, with a world matrix and a draw for each quad. glFinish makes
    // the time cover OpenGL's work as well as the issuing of commands; the plain run ends its
    // frame the same way.
    void DrawThroughLayer()
    {
        dx9->BeginRendering();
        dx9->SetClearColour(0.1f, 0.3f, 0.2f);
        dx9->ClearScreenAndZBuffer();
        dx9->EnableBlendingType(0);
        for (int i = 0; i < kQuads; i++)
        {
            float x, y;
            Place(i, &x, &y);
            dx9->SetWorldMatrixToTranslation(x, y, 0);
            quads[i]->Draw();
        }
        dx9->EndRendering();
        glFinish();
    }
};

Scene g_scene;
bool g_open = false;

// Opens the scene on first use, ahead of the timed loop; null when that failed.
Scene *GetScene()
{
    if (!g_open)
        g_open = g_scene.Open();
    return g_open ? &g_scene : nullptr;
}

void BM_DeviceLayer(benchmark::State &state)
{
    Scene *s = GetScene();
    if (!s)
    {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state)
        s->DrawThroughLayer();
    state.SetLabel("500 textured, lit, blended quads per frame");
}
// Benchmarks run in the order they are registered, so this has to stay above BM_PlainOpenGL, which
// changes OpenGL state without the layer knowing.
BENCHMARK(BM_DeviceLayer)->Unit(benchmark::kMillisecond);

// The same frame with OpenGL directly: client arrays of each quad's own vertices, one draw per
// quad, the other state set once.
// It runs after the layer's benchmark, whose cached view of the GL state it leaves stale.
void BM_PlainOpenGL(benchmark::State &state)
{
    // The scene supplies the window with its OpenGL context, and the camera matrices.
    Scene *s = GetScene();
    if (!s)
    {
        state.SkipWithError("no device");
        return;
    }
    // A GL texture and a quad in GL's own layout (RGBA colours).
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    std::vector<GLubyte> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
        {
            // The same chequerboard as the layer's texture, with the bytes reordered: the D3D
            // colour 0xC0804020 is alpha, red, green, blue, and OpenGL takes red, green, blue,
            // alpha.
            bool light = ((x ^ y) & 8) != 0;
            GLubyte *p = &pixels[(y * 64 + x) * 4];
            p[0] = light ? 255 : 0x80, p[1] = light ? 255 : 0x40, p[2] = light ? 255 : 0x20, p[3] = 0xC0;
        }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's default minifying filter expects mipmaps. This texture has only level 0, so with
    // the default it would be incomplete and the quads would be drawn untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    struct Vertex
    {
        float x, y, z, nx, ny, nz;
        GLubyte rgba[4];
        float u, v;
    };
    // Each quad has vertices of its own, as each has its own buffer in the layer's scene.
    std::vector<Vertex> quads(4 * kQuads);
    for (int i = 0; i < kQuads; i++)
    {
        // Strip order: bottom left, top left, bottom right, top right, making two triangles that
        // share the middle two corners. v is 0 at the top edge, where the first texture row goes.
        const Vertex corners[4] = {{0, -1.4f, 0, 0, 0, -1, {255, 255, 255, 204}, 0, 1},
                                   {0, 0, 0, 0, 0, -1, {255, 255, 255, 204}, 0, 0},
                                   {1, -1.4f, 0, 0, 0, -1, {255, 255, 255, 204}, 1, 1},
                                   {1, 0, 0, 0, 0, -1, {255, 255, 255, 204}, 1, 0}};
        std::memcpy(&quads[4 * i], corners, sizeof(corners));
    }
    // Direct3D clips depth to 0..w and OpenGL to -w..w. This matrix turns z into 2z - w, so 0
    // becomes -w, w / 2 becomes 0 and w stays w.
    D3DXMATRIX fix, proj;
    D3DXMatrixIdentity(&fix);
    fix._33 = 2, fix._43 = -1;
    D3DXMatrixMultiply(&proj, &s->projection, &fix);
    for (auto _ : state)
    {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.1f, 0.3f, 0.2f, 1);
        // glClear leaves the depth buffer alone while depth writes are masked off, so the mask has
        // to be opened first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        // With lighting on, vertex colours count only through the material. Feeding them to the
        // diffuse part also carries their alpha of 204 into the blending.
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glMatrixMode(GL_PROJECTION);
        // Direct3D stores row-vector matrices by rows and OpenGL column-vector matrices by
        // columns, so the sixteen floats have the same order and need no transposing.
        glLoadMatrixf(&proj._11);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&s->view._11);
        // OpenGL wants the direction towards the light, so this is the layer's (0.3, 0.5, -1)
        // negated; the last 0 marks a directional light. The position is transformed by the
        // modelview matrix current at the call, which is why the view alone is loaded first.
        float dir[4] = {-0.3f, -0.5f, 1.0f, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (int i = 0; i < kQuads; i++)
        {
            float x, y;
            Scene::Place(i, &x, &y);
            D3DXMATRIX world, mv;
            D3DXMatrixTranslation(&world, x, y, 0);
            // World first, then view, in Direct3D's row-vector order. The result replaces the
            // whole modelview matrix, so nothing builds up from quad to quad.
            D3DXMatrixMultiply(&mv, &world, &s->view);
            glLoadMatrixf(&mv._11);
            const Vertex *q = &quads[4 * i];
            // The pointers move to each quad's own four vertices, with the whole Vertex as stride,
            // to match the layer's buffer per quad.
            glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &q->x);
            glNormalPointer(GL_FLOAT, sizeof(Vertex), &q->nx);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), q->rgba);
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &q->u);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
    glDeleteTextures(1, &tex);
    state.SetLabel("500 textured, lit, blended quads per frame");
}
BENCHMARK(BM_PlainOpenGL)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the scene only if a benchmark opened it.
    if (g_open)
        g_scene.Close();
    return 0;
}
