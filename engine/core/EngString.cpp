/*
 * Copies and searches C strings and turns codes into text for messages. The four search functions
 * share one index search and differ only in case handling and constness.
 */
#include "engine/core/EngString.h"

#include "engine/core/EngDebug.h"

#include <cctype>
#include <cstring>

char *EngSafeStrcpy(char *dst, const char *src, unsigned size)
{
    if (!dst)
    {
        DebugError(ENG_FUNC, "No string");
        return nullptr;
    }
    if (size == 0)
        return dst;
    if (!src)
    {
        dst[0] = 0;
        return dst;
    }
    // Reads at most size-1 characters of src: "hello" with size 4 gives "hel". memmove allows src
    // and dst to overlap.
    size_t length = strnlen(src, size - 1);
    memmove(dst, src, length);
    dst[length] = 0;
    dst[size - 1] = 0;
    return dst;
}

char EngStrIsWordEnd(char c)
{
    return c == 0 || c == 9 || c == 10 || c == 13 || c == 32;
}

namespace
{
bool CharsEqual(char a, char b, bool ignore_case)
{
    if (!ignore_case)
        return a == b;
    // tolower is undefined for negative values other than EOF, and a char above 127 may be
    // negative, hence the casts.
    return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

// Index of the first match, or -1. Only the end of a whole-word match is tested.
long FindIndex(const char *name, const char *str, const char *find, bool whole_word, bool ignore_case)
{
    if (!str || !find || !find[0])
    {
        DebugError(name, "Invalid parameters");
        return -1;
    }
    // An empty str is an ordinary miss and is not reported, unlike a null one.
    if (!str[0])
        return -1;
    size_t str_length = strlen(str);
    size_t find_length = strlen(find);
    if (str_length < find_length)
        return -1;
    for (size_t i = 0; i + find_length <= str_length; i++)
    {
        size_t j = 0;
        while (j < find_length && CharsEqual(str[i + j], find[j], ignore_case))
            j++;
        if (j < find_length)
            continue;
        // A match inside a longer word does not end the search: "cat" in "category cat" is found
        // at 9. At the end of str the terminator counts as a word end.
        if (!whole_word || EngStrIsWordEnd(str[i + find_length]))
            return static_cast<long>(i);
    }
    return -1;
}
} // namespace

const char *EngStrStr(const char *str, const char *find, char whole_word)
{
    // ENG_FUNC is passed along so that an error names this function and not the shared search.
    long i = FindIndex(ENG_FUNC, str, find, whole_word, false);
    return i < 0 ? nullptr : str + i;
}

char *EngStrStr(char *str, const char *find, char whole_word)
{
    long i = FindIndex(ENG_FUNC, str, find, whole_word, false);
    return i < 0 ? nullptr : str + i;
}

const char *EngStrIStr(const char *str, const char *find, char whole_word)
{
    long i = FindIndex(ENG_FUNC, str, find, whole_word, true);
    return i < 0 ? nullptr : str + i;
}

char *EngStrIStr(char *str, const char *find, char whole_word)
{
    long i = FindIndex(ENG_FUNC, str, find, whole_word, true);
    return i < 0 ? nullptr : str + i;
}

const char *EngStrOrNone(const char *s)
{
    return s ? s : "(none)";
}

// The highest byte comes first: 0x41424344 gives "ABCD". A zero byte ends the text early.
const char *EngMainFourCharsToString(unsigned code)
{
    // Shared by every caller on the main thread; the next call overwrites it.
    static char text[5] = "XXXX";
    text[0] = static_cast<char>((code >> 24) & 0xff);
    text[1] = static_cast<char>((code >> 16) & 0xff);
    text[2] = static_cast<char>((code >> 8) & 0xff);
    text[3] = static_cast<char>(code & 0xff);
    text[4] = 0;
    return text;
}
