/* A library whose loading holds the library loader's lock for as long as its test wants: its
 * constructor (run by the loader under that lock) tells the test it has started, on the second
 * descriptor of CORVELLA_HELD_LOADER_FDS ("<read>,<write>"), then waits for a byte on the first. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void HeldLoaderWait(void)
{
    const char *fds = getenv("CORVELLA_HELD_LOADER_FDS");
    int release = -1, started = -1;
    if (!fds || sscanf(fds, "%d,%d", &release, &started) != 2)
        return;
    char c = 1;
    if (write(started, &c, 1) != 1)
        return;
    while (read(release, &c, 1) < 0)
        ;
}
