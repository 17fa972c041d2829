#pragma once
// Shared set-up of the drawing benchmarks: a window with a Direct3D 9 device on it, made the
// engine's main device.

#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Window.h"

inline intptr_t BenchWindowProc(HWND w, Win32MessageKind m, intptr_t wp, intptr_t lp)
{
    return Win32DefWindowProc(w, m, wp, lp);
}

// A window of width x height pixels and a device on it without vertical sync; the device
// becomes the engine's Direct3D 9 device and the screen size is set from its back buffer.
struct BenchDevice
{
    Win32WindowClass window_class = {nullptr, &BenchWindowProc, false};
    HWND window = nullptr;
    IDirect3D9 *d3d = nullptr;
    IDirect3DDevice9 *device = nullptr;

    bool Open(const char *class_name, int width, int height)
    {
        window_class.name = class_name;
        Win32RegisterClass(&window_class);
        window = Win32CreateWindow(class_name, "bench", W32_STYLE_OVERLAPPED, 0, 0, width, height);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!window || !d3d)
            return false;
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = 1;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.EnableAutoDepthStencil = 1;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device) !=
            D3D_OK)
            return false;
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        EngWindow::SetScreenSize(1, pp.BackBufferWidth, pp.BackBufferHeight, 32, 0);
        eng_dx9_device = device;
        return true;
    }

    // After the owner of the device (the EngDeviceDX9 made on it) has released it.
    void Close()
    {
        eng_dx9_device = nullptr;
        if (d3d)
            d3d->Release();
        if (window)
            Win32DestroyWindow(window);
    }
};
