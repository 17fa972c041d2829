#pragma once
// The platform window that stands where the engine expects a window handle.
// One window record per top-level window; the 3D device draws into its OpenGL surface.

struct SDL_Window;

struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

// The SDL window behind a handle (null for a null handle). For the 3D device only.
SDL_Window *Win32WindowGetSDLWindow(HWND window);
