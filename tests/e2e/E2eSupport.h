#pragma once
// Shared parts of the whole-program tests: the log and the checks written to it, the frame read
// back from the device (pixels, table points projected to pixels, the TGA screenshot) and the
// application's side of the start-up.

#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngTga.h"
#include "platform/d3d9/D3DXMath.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

// --- The log and the checks ---

inline FILE *e2e_log = nullptr; // stdout while no log file is open
inline int e2e_checks = 0;
inline int e2e_failures = 0;

inline void E2eLog(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
inline void E2eLog(const char *fmt, ...)
{
    FILE *out = e2e_log ? e2e_log : stdout;
    va_list args;
    va_start(args, fmt);
    vfprintf(out, fmt, args);
    va_end(args);
    fputc('\n', out);
    fflush(out);
}

// Counts the check and writes it to the log as "ok" or "FAIL" with its description.
inline void E2eCheck(bool ok, const char *what, ...) __attribute__((format(printf, 2, 3)));
inline void E2eCheck(bool ok, const char *what, ...)
{
    char text[256];
    va_list args;
    va_start(args, what);
    vsnprintf(text, sizeof(text), what, args);
    va_end(args);
    e2e_checks++;
    if (!ok)
        e2e_failures++;
    E2eLog("%s %s", ok ? "ok  " : "FAIL", text);
}

// --- The frame ---

inline int E2eChannel(unsigned c, int shift)
{
    return (c >> shift) & 0xFF;
}

// The back buffer of the main device as 0xAARRGGBB words, rows top first.
struct E2eFrame
{
    int width, height;
    std::vector<unsigned> pixels;

    E2eFrame(int w, int h) : width(w), height(h), pixels((size_t)w * h) {}

    bool Read()
    {
        IDirect3DSurface9 *bb = nullptr;
        if (!eng_dx9_device || eng_dx9_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb) != D3D_OK)
            return false;
        D3DLOCKED_RECT lr;
        bool ok = bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK;
        if (ok)
        {
            for (int y = 0; y < height; y++)
                memcpy(&pixels[(size_t)y * width], (const char *)lr.pBits + y * lr.Pitch, width * 4);
            bb->UnlockRect();
        }
        bb->Release();
        return ok;
    }
    // The pixel at (x, y) from the top-left corner; 0 outside the frame.
    unsigned At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return pixels[(size_t)y * width + x];
    }
    // Saves the frame, opaque, as folder/name.tga.
    bool Save(const std::string &folder, const char *name) const
    {
        EngTga tga;
        if (!tga.Create(width, height, 32))
            return false;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                tga.SetPixel(x, y, pixels[(size_t)y * width + x] | 0xFF000000u);
        return tga.SaveToFile((folder + "/" + name + ".tga").c_str());
    }
    // The pixel a table point is drawn at, with the device's current view and projection.
    bool Project(float x, float y, float z, int *px, int *py) const
    {
        if (!eng_device_dx9)
            return false;
        D3DXMATRIX m;
        D3DXMatrixMultiply(&m, &eng_device_dx9->GetViewMatrix(), &eng_device_dx9->GetProjectionMatrix());
        D3DXVECTOR3 p(x, y, z), r;
        D3DXVec3TransformCoord(&r, &p, &m);
        *px = (int)(width / 2 + width / 2 * r.x);
        *py = (int)(height / 2 - height / 2 * r.y);
        return true;
    }
};

// --- The application's side of the start-up ---

inline _EngCreateWindowParms e2e_parms;
inline EngProgram *e2e_program = nullptr;

// A window of width x height pixels at the default place, 32 bits, windowed.
inline void E2eSetWindowParms(int width, int height)
{
    memset(&e2e_parms, 0, sizeof(e2e_parms));
    e2e_parms.x = -1;
    e2e_parms.y = -1;
    e2e_parms.width = width;
    e2e_parms.height = height;
    e2e_parms.bits_per_pixel = 32;
    e2e_parms.windowed = true;
}

// MainCreateAndInitMainProgram's work: keeps the program and runs its Init; a stop asked for by
// Init (a negative answer) ends the run with exit code 0, a failure with -1.
inline char E2eInitProgram(EngProgram *program, void *instance, char *command_line, int *exit_code)
{
    e2e_program = program;
    const char result = program->Init(instance, command_line);
    if (result >= 1)
        return true;
    *exit_code = result < 0 ? 0 : -1;
    return false;
}

// MainDeleteMainProgram's work.
inline void E2eDeleteProgram()
{
    if (!e2e_program)
        return;
    e2e_program->Close();
    delete e2e_program;
    e2e_program = nullptr;
}

// Runs the program on the window set by E2eSetWindowParms, then writes the totals to the log and
// closes it. Exit code 0 when the run ended well, no check failed and more than min_checks ran.
inline int E2eRunAndReport(char **argv, int min_checks)
{
    const int code = EngWinMainRunFromArguments(1, argv);
    E2eLog("exit %d, %d checks, %d failed", code, e2e_checks, e2e_failures);
    if (e2e_log)
        fclose(e2e_log);
    e2e_log = nullptr;
    return (code == 0 && e2e_failures == 0 && e2e_checks > min_checks) ? 0 : 1;
}
