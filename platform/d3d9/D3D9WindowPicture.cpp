// How the device draws, file by file: platform/d3d9/README.md.

#include "D3D9WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace
{
// Errors from the X server while a segment is attached: a server on another machine refuses it.
bool g_attach_failed = false;
int NoteAttachError(Display *, XErrorEvent *)
{
    g_attach_failed = true;
    return 0;
}

// The shared band: a quarter of a megabyte (64 rows of a window 1024 pixels wide). A frame's
// damaged boxes (a dragged card's two places, a clock) mostly fit in one or two bands; a frame
// drawn whole takes a dozen, each a wait for the server, which is no more work for it.
const size_t BAND_BYTES = 256u << 10;
} // namespace

bool D3D9WindowPicture::Open(void *display_ptr, unsigned long window, int width, int height, size_t band_bytes)
{
    Close();
    Display *display = static_cast<Display *>(display_ptr);
    if (!display || !window || width < 1 || height < 1 || !XShmQueryExtension(display))
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual)
        return false;
    const Visual *visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    auto *shm = new XShmSegmentInfo{};
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    const int band_rows = static_cast<int>(
        std::min<size_t>(height, std::max<size_t>(1, (band_bytes ? band_bytes : BAND_BYTES) / row_bytes)));
    XImage *image =
        XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr, shm, width, band_rows);
    if (!image || image->bits_per_pixel != 32 || image->byte_order != LSBFirst)
    {
        if (image)
            XDestroyImage(image);
        delete shm;
        return false;
    }
    const size_t size = static_cast<size_t>(image->bytes_per_line) * band_rows;
    shm->shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (shm->shmid >= 0)
        shm->shmaddr = static_cast<char *>(shmat(shm->shmid, nullptr, 0));
    if (shm->shmid < 0 || shm->shmaddr == reinterpret_cast<char *>(-1))
    {
        if (shm->shmid >= 0)
            shmctl(shm->shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        delete shm;
        return false;
    }
    image->data = shm->shmaddr;
    shm->readOnly = True;
    XSync(display, False);
    g_attach_failed = false;
    XErrorHandler before = XSetErrorHandler(NoteAttachError);
    const Bool attached = XShmAttach(display, shm);
    XSync(display, False);
    XSetErrorHandler(before);
    // Once both ends have it, the segment goes with the last of them, should this program end
    // without closing it.
    shmctl(shm->shmid, IPC_RMID, nullptr);
    if (!attached || g_attach_failed)
    {
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(shm->shmaddr);
        delete shm;
        return false;
    }
    m_display = display;
    m_window = window;
    m_image = image;
    m_shm = shm;
    m_gc = XCreateGC(display, window, 0, nullptr);
    // The band's memory as a plain picture too, for the boxes sent in the requests.
    XImage *sent = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0, shm->shmaddr, width,
                                band_rows, 32, image->bytes_per_line);
    if (sent && (sent->bits_per_pixel != 32 || sent->byte_order != LSBFirst))
    {
        sent->data = nullptr;
        XDestroyImage(sent);
        sent = nullptr;
    }
    m_sent = sent;
    m_pixels = reinterpret_cast<uint8_t *>(shm->shmaddr);
    m_stride = static_cast<size_t>(image->bytes_per_line);
    m_width = width;
    m_height = height;
    m_band_rows = band_rows;
    return true;
}

void D3D9WindowPicture::Close()
{
    if (!m_image)
        return;
    Display *display = static_cast<Display *>(m_display);
    auto *shm = static_cast<XShmSegmentInfo *>(m_shm);
    XShmDetach(display, shm);
    XSync(display, False);
    if (m_gc)
        XFreeGC(display, static_cast<GC>(m_gc));
    XImage *image = static_cast<XImage *>(m_image);
    image->data = nullptr;
    XDestroyImage(image);
    if (XImage *sent = static_cast<XImage *>(m_sent))
    {
        sent->data = nullptr;
        XDestroyImage(sent);
    }
    shmdt(shm->shmaddr);
    delete shm;
    m_image = m_sent = m_gc = m_shm = nullptr;
    m_display = nullptr;
    m_window = 0;
    m_pixels = nullptr;
    m_stride = 0;
    m_width = m_height = m_band_rows = 0;
}

void D3D9WindowPicture::PutBand(const Box &part, int band_row)
{
    XShmPutImage(static_cast<Display *>(m_display), m_window, static_cast<GC>(m_gc), static_cast<XImage *>(m_image),
                 part.left, band_row, part.left, part.top, static_cast<unsigned>(part.right - part.left),
                 static_cast<unsigned>(part.bottom - part.top), False);
}

void D3D9WindowPicture::SendBand(const Box &part)
{
    // The pixels are copied into the request as it is made: the band is free again at once.
    XPutImage(static_cast<Display *>(m_display), m_window, static_cast<GC>(m_gc), static_cast<XImage *>(m_sent),
              part.left, 0, part.left, part.top, static_cast<unsigned>(part.right - part.left),
              static_cast<unsigned>(part.bottom - part.top));
}

void D3D9WindowPicture::WaitForServer()
{
    XSync(static_cast<Display *>(m_display), False);
}

void D3D9WindowPicture::Show(const Box *boxes, size_t count, PartReader read, void *context)
{
    if (!m_image)
        return;
    size_t bytes = 0;
    for (size_t i = 0; i < count; i++)
    {
        const int w = std::min(boxes[i].right, m_width) - std::max(boxes[i].left, 0);
        const int h = std::min(boxes[i].bottom, m_height) - std::max(boxes[i].top, 0);
        if (w > 0 && h > 0)
            bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    const bool sent = m_sent && bytes <= SENT_BYTES_MAX;
    // The band's rows are taken from the top down by the parts of the boxes, each at its own
    // columns; when the band is full, the server must have read it before it is written again.
    // Sent parts leave it free at once: each is read into the band's top.
    int used = 0;
    for (size_t i = 0; i < count; i++)
    {
        const int l = std::max(boxes[i].left, 0), r = std::min(boxes[i].right, m_width);
        int t = std::max(boxes[i].top, 0);
        const int b = std::min(boxes[i].bottom, m_height);
        if (l >= r || t >= b)
            continue;
        while (t < b)
        {
            if (sent)
            {
                const int rows = std::min(b - t, m_band_rows);
                const Box part{l, t, r, t + rows};
                read(context, part, m_pixels + static_cast<size_t>(l) * 4, m_stride);
                SendBand(part);
                t += rows;
                continue;
            }
            if (used == m_band_rows)
            {
                WaitForServer();
                used = 0;
            }
            const int rows = std::min(b - t, m_band_rows - used);
            const Box part{l, t, r, t + rows};
            read(context, part, m_pixels + static_cast<size_t>(used) * m_stride + static_cast<size_t>(l) * 4,
                 m_stride);
            PutBand(part, used);
            used += rows;
            t += rows;
        }
    }
    if (sent && bytes)
        XFlush(static_cast<Display *>(m_display));
    else if (used)
        WaitForServer();
}

void D3D9WindowPicture::ShowColour(uint8_t blue, uint8_t green, uint8_t red)
{
    if (!m_image)
        return;
    const uint32_t word = blue | green << 8 | red << 16 | 0xFFu << 24;
    for (int y = 0; y < m_band_rows; y++)
    {
        auto *row = reinterpret_cast<uint32_t *>(m_pixels + y * m_stride);
        std::fill(row, row + m_width, word);
    }
    // Every put reads the same rows: one wait at the end.
    for (int y = 0; y < m_height; y += m_band_rows)
        PutBand({0, y, m_width, std::min(m_height, y + m_band_rows)}, 0);
    WaitForServer();
}
