// The picture a device shows in its X window, put into it from memory this program shares with the
// X server. A frame read from the device's canvas is written into that memory and put into the
// window box by box, a band of rows at a time. OpenGL then never draws into the window's own buffers: software OpenGL would compile a
// copying program for that at every start (the copy between its offscreen picture and the window
// is not a plain copy of memory), and shade every pixel of each copy.
// How the device draws, file by file: platform/d3d9/README.md.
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

    // A picture for a window of that size on that display (an X Display and Window). False,
    // with nothing held, where the X server cannot share memory with this program (another
    // machine's display) or the window's pixels are not 32-bit words of blue, green, red and an
    // unused byte: the device then presents through OpenGL.
    // band_bytes: the shared memory's size (0: a quarter of a megabyte), at least one row.
    bool Open(void *display, unsigned long window, int width, int height, size_t band_bytes = 0);
    void Close();
    bool IsOpen() const { return m_image != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The shared memory holds a band of BandRows() rows of the window's width, not the whole
    // window (the frame itself is the canvas's): boxes taller than the band, or more of them than
    // it holds at once, go to the window a band at a time.
    int BandRows() const { return m_band_rows; }

    struct Box
    {
        int left, top, right, bottom;
    };
    // Writes the pixels of a part of a box (left, top, right, bottom in window pixels): rows top
    // first, Stride() bytes apart from at, each pixel B, G, R and a byte the window does not
    // show.
    using PartReader = void (*)(void *context, const Box &part, uint8_t *at, size_t stride);
    // Shows those boxes (each cut to the picture) in the window: each is read part by part into
    // the band and put into the window from it. A few small boxes (a clock's second, a caret)
    // travel in the requests themselves, and Show returns as soon as they are sent: nothing
    // waits for the X server, whose reply would be one more wake of the program. Larger boxes are
    // put from the shared band, which is written again only once the X server has read what was
    // put from it; Show then returns when the server has all of it.
    void Show(const Box *boxes, size_t count, PartReader read, void *context);
    // Boxes of at most this many pixel bytes in all are sent in the requests, not shared.
    static constexpr size_t SENT_BYTES_MAX = 128u << 10;
    // Fills the window with one opaque colour.
    void ShowColour(uint8_t blue, uint8_t green, uint8_t red);
    size_t Stride() const { return m_stride; }

private:
    void PutBand(const Box &part, int band_row);
    void SendBand(const Box &part);
    void WaitForServer();

    void *m_display = nullptr;
    unsigned long m_window = 0;
    void *m_image = nullptr; // XImage of the band
    void *m_sent = nullptr;  // XImage of the same memory, sent in requests
    void *m_gc = nullptr;    // GC
    void *m_shm = nullptr;   // XShmSegmentInfo
    uint8_t *m_pixels = nullptr;
    size_t m_stride = 0;
    int m_width = 0, m_height = 0, m_band_rows = 0;
};
