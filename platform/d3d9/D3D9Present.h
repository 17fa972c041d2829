#pragma once
// What presenting puts the frames into the window through (see platform/d3d9/README.md).

#include "platform/d3d9/D3D9WindowPicture.h"

#include <cstdint>
#include <vector>

namespace d3d9gl
{

struct WindowOutput
{
    // glXCopySubBufferMESA on the window, where the X server's OpenGL offers it.
    using CopySubBufferCall = void (*)(void *display, unsigned long drawable, int x, int y, int w, int h);
    CopySubBufferCall copy_sub_buffer = nullptr;
    void *x_display = nullptr;
    unsigned long x_window = 0;
    bool back_holds_canvas = false; // the window's back buffer holds the canvas's picture
    // Where the X server can share memory with this program, frames are read from the canvas into
    // this picture and put into the window from it (the window's OpenGL buffers are not drawn).
    D3D9WindowPicture picture;
    bool pack_invert = false;       // OpenGL reads rows top first when asked (GL_MESA_pack_invert)
    std::vector<uint8_t> read_rows; // rows of a part read bottom first, without it
};

} // namespace d3d9gl
