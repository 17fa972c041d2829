/*
 * Works on plain C strings and keeps no state apart from one static buffer for float text. Results
 * have different lifetimes: some functions edit in place, one returns a newly allocated string,
 * and others return a pointer into the caller's text or the static buffer.
 */
#include "engine/core/EngMiscText.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"

#include <cctype>
#include <cstdio>
#include <cstring>

char EngMiscRemoveTrailingNewLines(char *text)
{
    if (!text || !text[0])
        return false;
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n'))
        text[--n] = 0;
    // True means that there was text to look at, not that something was removed.
    return true;
}

char EngMiscIsCharAllowed(char c, char space, char dot, char comma, char dash)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    return (space && c == ' ') || (dot && c == '.') || (comma && c == ',') || (dash && c == '-');
}

char *EngMiscGetStringAfterReplacingStringInStringOnce(const char *text, const char *find,
                                                       const char *replacement, char case_sensitive,
                                                       char whole_word)
{
    if (!text || !find || !find[0] || !replacement)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }
    if (!text[0])
        return nullptr;
    const char *match =
        case_sensitive ? EngStrStr(text, find, whole_word) : EngStrIStr(text, find, whole_word);
    if (!match)
        return nullptr;
    // For "a-b-c" with "-" replaced by "--", before is 1, after is 3 and size is 1 + 2 + 3 + 1 =
    // 7, enough for "a--b-c".
    size_t before = (size_t)(match - text);
    size_t find_length = strlen(find);
    size_t replacement_length = strlen(replacement);
    size_t after = strlen(match + find_length);
    size_t size = before + replacement_length + after + 1;
    char *result =
        (char *)EngMalloc((unsigned)size, "EngMiscGetStringAfterReplacingStringInStringOnce", true);
    if (!result)
        return nullptr;
    // The three copies fill size - 1 bytes and write no terminator, so the result relies on
    // EngMalloc returning the buffer with its last byte zero.
    memcpy(result, text, before);
    memcpy(result + before, replacement, replacement_length);
    memcpy(result + before + replacement_length, match + find_length, after);
    return result;
}

void EngMiscMakeStringUpperCase(char *text)
{
    if (!text)
        return;
    // toupper is defined only for EOF and unsigned char values, so a negative char must be cast
    // first.
    for (; *text; text++)
        *text = (char)toupper((unsigned char)*text);
}

const char *EngMiscGetFloatAsString(float x)
{
    static char buffer[24];
    float two = (float)EngMathRoundFloat(x * 100.0f) / 100.0f;
    if (two != x)
        snprintf(buffer, sizeof(buffer), "%.2f.%d", two, EngMathRoundFloat((x - two) * 1000.0f));
    else
        snprintf(buffer, sizeof(buffer), "%.2f", x);
    return buffer;
}

char EngMiscIsEmailAddressValid(const char *address, int max_length)
{
    if (!address || !address[0])
        return false;
    size_t length = strlen(address);
    if (length < 3)
        return false;
    // A length equal to max_length fails, so max_length can be the size of a buffer including its
    // terminator.
    if (max_length > 0 && length >= (size_t)max_length)
        return false;
    int at_signs = 0;
    size_t at = 0;
    for (size_t i = 0; i < length; i++)
    {
        if (address[i] < 33) // blanks, controls and, characters being signed, all bytes from 128
            return false;
        if (address[i] == '@')
        {
            at_signs++;
            at = i;
        }
    }
    if (at_signs != 1 || at == 0 || at + 1 >= length)
        return false;
    // Searches only the part after the '@', so "a.b@c" fails.
    return strchr(address + at + 1, '.') != nullptr;
}

const char *EngMiscGetExtensionFromFilename(const char *filename)
{
    if (!filename || !filename[0])
    {
        DebugError(ENG_FUNC, "No filename.");
        return nullptr;
    }
    const char *dot = strrchr(filename, '.');
    if (!dot || dot == filename || dot[1] == 0)
    {
        DebugError(ENG_FUNC, "No extension in [%s].", filename);
        return nullptr;
    }
    // Points into filename, so it is valid only as long as that string; "a.tar.gz" gives "gz".
    return dot + 1;
}
