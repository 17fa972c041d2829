// The picture a device shows in its X window, held by this program in memory it shares with the
// X server. A frame read from the device's canvas is written into it and put into the window box
// by box. OpenGL then never draws into the window's own buffers: software OpenGL would compile a
// copying program for that at every start (the copy between its offscreen picture and the window
// is not a plain copy of memory), and shade every pixel of each copy.
#pragma once

#include <cstddef>
#include <cstdint>

class D3D9WindowPicture
{
public:
    D3D9WindowPicture() = default;
    D3D9WindowPicture(const D3D9WindowPicture &) = delete;
    D3D9WindowPicture &operator=(const D3D9WindowPicture &) = delete;
    ~D3D9WindowPicture() { Close(); }

    // A picture of that size for the window on that display (an X Display and Window). False,
    // with nothing held, where the X server cannot share memory with this program (another
    // machine's display) or the window's pixels are not 32-bit words of blue, green, red and an
    // unused byte: the device then presents through OpenGL.
    bool Open(void *display, unsigned long window, int width, int height);
    void Close();
    bool IsOpen() const { return m_image != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels, rows top first and Stride() bytes apart, each pixel B, G, R and a byte the
    // window does not show. Written only between Put calls (Put waits until the X server has read
    // what it puts).
    uint8_t *Pixels() const { return m_pixels; }
    size_t Stride() const { return m_stride; }
    // Fills the picture with one opaque colour.
    void Fill(uint8_t blue, uint8_t green, uint8_t red);
    // Puts those boxes of the picture (left, top, right, bottom in window pixels; each cut to the
    // picture) into the window, then waits until the X server has them.
    struct Box
    {
        int left, top, right, bottom;
    };
    void Put(const Box *boxes, size_t count);

private:
    void *m_display = nullptr;
    unsigned long m_window = 0;
    void *m_image = nullptr; // XImage
    void *m_gc = nullptr;    // GC
    void *m_shm = nullptr;   // XShmSegmentInfo
    uint8_t *m_pixels = nullptr;
    size_t m_stride = 0;
    int m_width = 0, m_height = 0;
};
