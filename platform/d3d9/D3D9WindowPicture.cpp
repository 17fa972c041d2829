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
} // namespace

bool D3D9WindowPicture::Open(void *display_ptr, unsigned long window, int width, int height)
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
    XImage *image =
        XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr, shm, width, height);
    if (!image || image->bits_per_pixel != 32 || image->byte_order != LSBFirst)
    {
        if (image)
            XDestroyImage(image);
        delete shm;
        return false;
    }
    const size_t size = static_cast<size_t>(image->bytes_per_line) * height;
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
    m_pixels = reinterpret_cast<uint8_t *>(shm->shmaddr);
    m_stride = static_cast<size_t>(image->bytes_per_line);
    m_width = width;
    m_height = height;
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
    shmdt(shm->shmaddr);
    delete shm;
    m_image = m_gc = m_shm = nullptr;
    m_display = nullptr;
    m_window = 0;
    m_pixels = nullptr;
    m_stride = 0;
    m_width = m_height = 0;
}

void D3D9WindowPicture::Fill(uint8_t blue, uint8_t green, uint8_t red)
{
    if (!m_pixels)
        return;
    const uint32_t word = blue | green << 8 | red << 16 | 0xFFu << 24;
    for (int y = 0; y < m_height; y++)
    {
        auto *row = reinterpret_cast<uint32_t *>(m_pixels + y * m_stride);
        std::fill(row, row + m_width, word);
    }
}

void D3D9WindowPicture::Put(const Box *boxes, size_t count)
{
    if (!m_image)
        return;
    Display *display = static_cast<Display *>(m_display);
    bool any = false;
    for (size_t i = 0; i < count; i++)
    {
        const int l = std::max(boxes[i].left, 0), t = std::max(boxes[i].top, 0);
        const int r = std::min(boxes[i].right, m_width), b = std::min(boxes[i].bottom, m_height);
        if (l >= r || t >= b)
            continue;
        XShmPutImage(display, m_window, static_cast<GC>(m_gc), static_cast<XImage *>(m_image), l, t, l, t,
                     static_cast<unsigned>(r - l), static_cast<unsigned>(b - t), False);
        any = true;
    }
    // The next frame writes into the same memory: the server must have read this one first.
    if (any)
        XSync(display, False);
}
