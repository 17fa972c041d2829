/* x_probe: what the benchmark asks of the X server about any program's window, the same way for
 * ours and for the peers'.
 *   x_probe key <window> <key> [<bar>]      gives the window the input focus, presses Control
 *                                           with the key (a keysym name, e.g. n) and prints the
 *                                           milliseconds until the screen is first drawn on
 *                                           within the window's rectangle above its bottom <bar>
 *                                           pixels (a status bar that repaints as Control goes
 *                                           down is not the table's new picture)
 *   x_probe drag <window> <x> <y> <r> <s>   presses the first button at the window's point (x, y),
 *                                           moves it in circles of radius r (one a second, 60
 *                                           moves a second) for s seconds, lets go, and prints the
 *                                           repaints seen meanwhile (drawing within 2 ms counts as
 *                                           one) and their rate
 * The screen's drawing is watched through the DAMAGE extension on the root window, which sees
 * every window's drawing (there is no compositor under the virtual X server). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static Display *dpy;
static int damage_event;
static int win_x, win_y, win_w, win_h, bar_h;

/* Waits up to until (ms) for drawing within the window's rectangle; the time it was seen, or -1. */
static double next_drawing(double until)
{
    for (;;)
    {
        while (XPending(dpy))
        {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != damage_event + XDamageNotify)
                continue;
            XDamageNotifyEvent *d = (XDamageNotifyEvent *)&e;
            XDamageSubtract(dpy, d->damage, None, None);
            const XRectangle *a = &d->area;
            if (a->x < win_x + win_w && a->x + a->width > win_x && a->y < win_y + win_h - bar_h &&
                a->y + a->height > win_y)
                return now_ms();
        }
        double left = until - now_ms();
        if (left <= 0)
            return -1;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        struct timeval tv = {(long)(left / 1000), (long)fmod(left, 1000.0) * 1000};
        select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
    }
}

static void drain(void)
{
    XSync(dpy, False);
    while (next_drawing(now_ms() + 30) >= 0)
    {
    }
}

int main(int argc, char **argv)
{
    if (argc < 4 || !(dpy = XOpenDisplay(NULL)))
    {
        fprintf(stderr, "usage: x_probe key <window> <key> [<bar>] | drag <window> <x> <y> <r> <seconds>\n");
        return 2;
    }
    int error_base, major, minor;
    if (!XDamageQueryExtension(dpy, &damage_event, &error_base) ||
        !XTestQueryExtension(dpy, &error_base, &error_base, &major, &minor))
    {
        fprintf(stderr, "x_probe: the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    Window win = (Window)strtoul(argv[2], NULL, 0), root = DefaultRootWindow(dpy), child;
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, win, &wa))
        return 2;
    XTranslateCoordinates(dpy, win, root, 0, 0, &win_x, &win_y, &child);
    win_w = wa.width, win_h = wa.height;
    XDamageCreate(dpy, root, XDamageReportNonEmpty);
    drain();

    if (strcmp(argv[1], "key") == 0)
    {
        /* Without the focus a toolkit that takes keys only when focused (Qt) never sees them. */
        XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        XSync(dpy, False);
        struct timespec settle = {0, 100 * 1000 * 1000};
        nanosleep(&settle, NULL);
        drain();
        if (argc >= 5)
            bar_h = atoi(argv[4]);
        KeyCode ctrl = XKeysymToKeycode(dpy, XK_Control_L);
        KeyCode key = XKeysymToKeycode(dpy, XStringToKeysym(argv[3]));
        XTestFakeKeyEvent(dpy, ctrl, True, 0);
        XSync(dpy, False);
        /* A hand holds Control a moment before the key. */
        struct timespec hold = {0, 50 * 1000 * 1000};
        nanosleep(&hold, NULL);
        drain();
        XTestFakeKeyEvent(dpy, key, True, 0);
        XFlush(dpy);
        const double t0 = now_ms();
        const double seen = next_drawing(t0 + 5000);
        XTestFakeKeyEvent(dpy, key, False, 0);
        XTestFakeKeyEvent(dpy, ctrl, False, 0);
        XSync(dpy, False);
        if (seen < 0)
        {
            printf("none\n");
            return 1;
        }
        printf("%.1f\n", seen - t0);
        return 0;
    }
    if (strcmp(argv[1], "drag") == 0 && argc >= 7)
    {
        const int x = atoi(argv[3]) + win_x, y = atoi(argv[4]) + win_y;
        const double r = atof(argv[5]), seconds = atof(argv[6]);
        XTestFakeMotionEvent(dpy, -1, x, y, 0);
        XSync(dpy, False);
        struct timespec pause = {0, 200 * 1000 * 1000};
        nanosleep(&pause, NULL);
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XSync(dpy, False);
        nanosleep(&pause, NULL);
        drain();
        const double t0 = now_ms(), end = t0 + seconds * 1000;
        int repaints = 0, moves = 0;
        double last = -1e9;
        for (double next = t0; now_ms() < end; next += 1000.0 / 60)
        {
            const double a = 2 * M_PI * (next - t0) / 1000;
            XTestFakeMotionEvent(dpy, -1, (int)(x + r * sin(a)), (int)(y - r + r * cos(a)), 0);
            XFlush(dpy);
            moves++;
            double seen;
            while ((seen = next_drawing(next + 1000.0 / 60)) >= 0)
            {
                if (seen - last > 2)
                    repaints++;
                last = seen;
            }
        }
        XTestFakeMotionEvent(dpy, -1, x, y, 0);
        XTestFakeButtonEvent(dpy, 1, False, 0);
        XSync(dpy, False);
        printf("%d repaints, %.1f a second (%d moves)\n", repaints, repaints / seconds, moves);
        return 0;
    }
    fprintf(stderr, "x_probe: unknown request %s\n", argv[1]);
    return 2;
}
