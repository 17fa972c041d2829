/*
 * Converts names between the program's ISO 8859-1 and the system's UTF-8, byte by byte, with one
 * shared test for well-formed sequences deciding what is kept whole. Win32NameComesBack runs both
 * conversions in a row to find names that do not survive them.
 */
#include "platform/win32/Win32Path.h"

int Win32Utf8SequenceLength(const unsigned char *s)
{
    if (!s)
        return 0;
    const unsigned c = s[0];
    // The closing zero is no follow byte, so a sequence cut off by the end of the text fails
    // before anything past it is read.
    auto follow = [&](int i) { return (s[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return follow(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF)
    {
        // No overlong forms, no surrogates.
        if (c == 0xE0 && s[1] < 0xA0)
            return 0;
        if (c == 0xED && s[1] >= 0xA0)
            return 0;
        return follow(1) && follow(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4)
    {
        if (c == 0xF0 && s[1] < 0x90)
            return 0;
        if (c == 0xF4 && s[1] >= 0x90)
            return 0;
        return follow(1) && follow(2) && follow(3) ? 4 : 0;
    }
    return 0;
}

std::string Win32SystemPath(const char *path)
{
    std::string out;
    if (!path)
        return out;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(path);
    while (*s)
    {
        if (*s < 0x80)
        {
            out += *s == '\\' ? '/' : static_cast<char>(*s);
            s++;
            continue;
        }
        int n = Win32Utf8SequenceLength(s);
        if (n > 0)
        {
            out.append(reinterpret_cast<const char *>(s), static_cast<size_t>(n));
            s += n;
            continue;
        }
        // A lone 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (*s >> 6));
        out += static_cast<char>(0x80 | (*s & 0x3F));
        s++;
    }
    return out;
}

std::string Win32ProgramName(const char *name)
{
    std::string out;
    if (!name)
        return out;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(name);
    while (*s)
    {
        int n = *s < 0x80 ? 0 : Win32Utf8SequenceLength(s);
        // Lead bytes 0xC2 and 0xC3 cover U+0080 to U+00FF: 0xC3 0xA9 becomes 0xE9.
        if (n == 2 && s[0] <= 0xC3)
        {
            out += static_cast<char>((s[0] & 0x1Fu) << 6 | (s[1] & 0x3Fu));
            s += 2;
            continue;
        }
        if (n == 0)
            n = 1;
        out.append(reinterpret_cast<const char *>(s), static_cast<size_t>(n));
        s += n;
    }
    return out;
}

bool Win32NameComesBack(const char *name)
{
    // The system name C3 83 C2 A9 turns into C3 A9, which is kept as a sequence on the way back
    // and so differs. A name containing a backslash fails too, since it returns as a slash.
    return name && Win32SystemPath(Win32ProgramName(name).c_str()) == name;
}
