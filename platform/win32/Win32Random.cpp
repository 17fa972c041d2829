/*
 * Fills a caller's buffer from the kernel's random source, asking again until all bytes have
 * arrived.
 */
#include "platform/win32/Win32Random.h"

#include <cerrno>
#include <sys/random.h>

char Win32RandomGetBytes(void *buffer, unsigned count)
{
    if (!buffer)
        return false;
    unsigned char *p = (unsigned char *)buffer;
    unsigned done = 0;
    while (done < count)
    {
        ssize_t got = getrandom(p + done, count - done, 0);
        if (got < 0)
        {
            // A signal interrupted the call; nothing was delivered, so ask again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += (unsigned)got;
    }
    return true;
}
