/*
 * Converts text between ISO 8859-1 and UTF-8 and exchanges it with SDL's clipboard. Setting and
 * getting both first make sure SDL's video subsystem is up, starting it if needed. The converters
 * read a null input as empty text and cut output that does not fit at a whole character.
 */
#include "platform/win32/Win32Clipboard.h"

#include <SDL.h>

#include "platform/win32/Win32Window.h"

#include <cstring>
#include <vector>

namespace
{
bool VideoReady()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The length in bytes of the UTF-8 sequence starting with lead (0 for a stray byte).
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}
} // namespace

int Win32Latin1ToUtf8(const char *in, char *out, int size)
{
    if (!out || size <= 0)
        return 0;
    int n = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(in ? in : ""); *p; p++)
    {
        const int need = *p < 0x80 ? 1 : 2;
        // One byte is kept for the terminator, and a pair is never split: at size 3, 'a' followed
        // by 0xE9 gives only 'a'.
        if (n + need > size - 1)
            break;
        if (*p < 0x80)
            out[n++] = static_cast<char>(*p);
        else
        {
            // 0xE9 becomes 0xC3 0xA9.
            out[n++] = static_cast<char>(0xC0 | (*p >> 6));
            out[n++] = static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    out[n] = 0;
    return n;
}

int Win32Utf8ToLatin1(const char *in, char *out, int size)
{
    if (!out || size <= 0)
        return 0;
    int n = 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(in ? in : "");
    while (*p && n < size - 1)
    {
        int len = SequenceLength(*p);
        bool whole = len > 0;
        // The terminator is no continuation byte, so a sequence cut short stops the check before
        // it reads past the text.
        for (int i = 1; whole && i < len; i++)
            whole = (p[i] & 0xC0) == 0x80;
        if (!whole)
        {
            // Only one byte is skipped, so E2 82 at the end of the text gives two '?'.
            out[n++] = '?';
            p++;
            continue;
        }
        // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        unsigned code = len == 1 ? *p : (*p & (0x7F >> len));
        for (int i = 1; i < len; i++)
            code = (code << 6) | (p[i] & 0x3F);
        out[n++] = code <= 0xFF ? static_cast<char>(code) : '?';
        p += len;
    }
    out[n] = 0;
    return n;
}

bool Win32SetClipboardText(const char *text)
{
    if (!VideoReady())
        return false;
    const size_t len = text ? strlen(text) : 0;
    // Each character needs at most two bytes, so the conversion never cuts the text.
    std::vector<char> utf8(len * 2 + 1);
    Win32Latin1ToUtf8(text, utf8.data(), static_cast<int>(utf8.size()));
    if (SDL_SetClipboardText(utf8.data()) != 0)
        return false;
    // The first time the window takes the clipboard, its claim is only queued on the display's
    // connection; until it is sent, another program asking for the clipboard finds no owner.
    Win32FlushDisplay();
    return true;
}

bool Win32GetClipboardText(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    // Set before SDL is asked, so the later failures leave an empty text.
    buffer[0] = 0;
    if (!VideoReady())
        return false;
    if (!SDL_HasClipboardText())
        return true;
    char *utf8 = SDL_GetClipboardText();
    if (!utf8)
        return false;
    Win32Utf8ToLatin1(utf8, buffer, size);
    SDL_free(utf8);
    return true;
}
