// The device's OpenGL context, its making, and the sample counts it offers.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

using namespace d3d9gl;

namespace
{

// The context a device's window gets, made early when the multisample levels were asked before
// the device (the levels are the context's): the device made next on that window takes it.
SDL_GLContext g_early_context = nullptr;
Uint32 g_early_window = 0;

SDL_GLContext MakeDeviceContext(SDL_Window *window)
{
    Win32UseTwoDrawingThreads();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    return SDL_GL_CreateContext(window);
}

// The context for a device on the window: the one made early for it, else a new one.
SDL_GLContext TakeDeviceContext(SDL_Window *window)
{
    if (g_early_context)
    {
        SDL_GLContext early = g_early_context;
        const bool ours = g_early_window == SDL_GetWindowID(window);
        g_early_context = nullptr;
        g_early_window = 0;
        if (ours)
            return early;
        SDL_GL_DeleteContext(early);
    }
    return MakeDeviceContext(window);
}

// The OpenGL window a device will be made on: the first window of this process made for OpenGL
// (SDL numbers its windows from 1 up as they are made).
SDL_Window *DeviceWindowToBe()
{
    for (Uint32 id = 1; id < 1024; id++)
        if (SDL_Window *w = SDL_GetWindowFromID(id); w && (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL))
            return w;
    return nullptr;
}

} // namespace

HRESULT D3D9CreateGLDevice(IDirect3D9 *d3d, SDL_Window *window, const D3DPRESENT_PARAMETERS *params,
                           D3DPRESENT_PARAMETERS *actual, IDirect3DDevice9 **out)
{
    *actual = *params;
    if (!params->Windowed)
    {
        // A fullscreen device takes the display mode of its back buffer.
        SDL_DisplayMode want{}, got{};
        want.w = params->BackBufferWidth;
        want.h = params->BackBufferHeight;
        want.refresh_rate = params->FullScreen_RefreshRateInHz;
        int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got))
            SDL_SetWindowDisplayMode(window, &got);
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) &&
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
            return D3DERR_NOTAVAILABLE;
    }
    SDL_GLContext context = TakeDeviceContext(window);
    if (!context)
        return D3DERR_NOTAVAILABLE;
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(params->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0)
    {
        SDL_GL_DeleteContext(context);
        return D3DERR_INVALIDCALL;
    }
    // The back buffer is the window's drawable.
    actual->BackBufferWidth = w;
    actual->BackBufferHeight = h;

    if (actual->BackBufferFormat == D3DFMT_UNKNOWN)
        actual->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (actual->BackBufferCount == 0)
        actual->BackBufferCount = 1;
    GLDevice *device = new GLDevice(d3d, window, context, *actual);
    // The window holds colour only: depth and stencil are the canvas's, so a device that cannot
    // make one cannot draw.
    if (!device->HasCanvas() || (params->MultiSampleType != D3DMULTISAMPLE_NONE &&
                                 !device->StartMultisampling(params->MultiSampleType)))
    {
        device->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *out = device;
    return D3D_OK;
}

namespace
{

// The sample counts of 2 and above that the current context's framebuffers offer for both the
// canvas's colour and its depth and stencil: what glGetInternalformativ lists, else the powers of
// two up to GL_MAX_SAMPLES. A device checks that it got exactly the count asked for.
std::vector<int> SampleCountsOfCurrentContext()
{
    std::vector<int> counts;
    if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
        !SDL_GL_GetProcAddress("glRenderbufferStorageMultisample"))
        return counts;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    glGetError();
    using FormatQuery = void(APIENTRY *)(GLenum, GLenum, GLenum, GLsizei, GLint *);
    auto query = reinterpret_cast<FormatQuery>(SDL_GL_GetProcAddress("glGetInternalformativ"));
    auto listed = [&](GLenum format)
    {
        std::vector<int> list;
        GLint n = 0;
        query(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &n);
        if (glGetError() != GL_NO_ERROR || n <= 0)
            return list;
        std::vector<GLint> got(static_cast<size_t>(n), 0);
        query(GL_RENDERBUFFER, format, GL_SAMPLES, n, got.data());
        if (glGetError() != GL_NO_ERROR)
            return std::vector<int>{};
        for (GLint c : got)
            list.push_back(c);
        return list;
    };
    if (query && SDL_GL_ExtensionSupported("GL_ARB_internalformat_query"))
    {
        const std::vector<int> colour = listed(GL_RGBA8), depth = listed(GL_DEPTH24_STENCIL8);
        for (int c : colour)
            if (c >= 2 && c <= most && std::find(depth.begin(), depth.end(), c) != depth.end())
                counts.push_back(c);
        std::sort(counts.begin(), counts.end());
        return counts;
    }
    for (int c = 2; c <= 16 && c <= most; c *= 2)
        counts.push_back(c);
    return counts;
}

} // namespace

const std::vector<int> &D3D9GLSampleCounts()
{
    static std::vector<int> counts;
    static bool asked = false;
    if (asked)
        return counts;
    asked = true;
    // The levels are those of the context a device draws with: the current one; else the context
    // of the window a device will be made on, made now and kept for that device; else, with no
    // such window yet, one made for the question on a hidden window of its own.
    SDL_Window *window = nullptr, *was_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = nullptr, was_context = SDL_GL_GetCurrentContext();
    if (!was_context)
    {
        if (SDL_Window *device_window = DeviceWindowToBe())
        {
            if (!g_early_context)
            {
                g_early_context = MakeDeviceContext(device_window);
                g_early_window = g_early_context ? SDL_GetWindowID(device_window) : 0;
            }
            if (g_early_context && SDL_GL_MakeCurrent(device_window, g_early_context) == 0)
            {
                counts = SampleCountsOfCurrentContext();
                return counts;
            }
        }
        window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? MakeDeviceContext(window) : nullptr;
        if (!context)
        {
            if (window)
                SDL_DestroyWindow(window);
            return counts;
        }
        SDL_GL_MakeCurrent(window, context);
    }
    counts = SampleCountsOfCurrentContext();
    if (context)
    {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    else if (was_context)
        SDL_GL_MakeCurrent(was_window, was_context);
    return counts;
}

void D3D9AllowWindowPicture(bool allowed)
{
    g_window_picture_allowed = allowed;
}

bool D3D9PresentsThroughWindowPicture(IDirect3DDevice9 *device)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    return d && d->PresentsThroughPicture();
}
