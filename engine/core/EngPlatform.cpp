/*
 * Answers the platform queries with constants and compares text without regard to ASCII case.
 */
#include "engine/core/EngPlatform.h"

static const char kFormFactorTablet = 2;

char EngPlatformIsDesktop()
{
    return 1;
}

char EngPlatformGetFormFactor()
{
    return 0;
}

char EngPlatformIsTablet()
{
    return EngPlatformGetFormFactor() == kFormFactorTablet;
}

const char *EngPlatformGetName()
{
    return "Windows";
}

static char FoldCase(char c)
{
    // Folds by arithmetic, independent of the locale: 'C' is 'A' + 2 and becomes 'a' + 2, 'c'.
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

int EngStrnicmp(const char *a, const char *b, unsigned n)
{
    if (!a || !b)
        return -1;
    for (unsigned i = 0; i < n; i++)
    {
        char ca = FoldCase(a[i]);
        char cb = FoldCase(b[i]);
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
    }
    return 0;
}
