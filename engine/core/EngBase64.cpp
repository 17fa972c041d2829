/*
 * Turns a block of bytes into base64 text in a buffer of the caller's, who sizes it with
 * GetEncodedLength.
 */
#include "engine/core/EngBase64.h"

#include <new>

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

EngBase64 *EngBase64::Create()
{
    return new (std::nothrow) EngBase64;
}

unsigned EngBase64::GetEncodedLength(unsigned n)
{
    return 4 * ((n + 2) / 3);
}

// The outer remainder turns 3 into 0 for whole groups: 4 bytes give 2, 3 bytes give 0.
unsigned EngBase64::GetPaddingCount(unsigned n)
{
    return (3 - n % 3) % 3;
}

void EngBase64::Encode(const void *data, int length, char *out) const
{
    if (!data || length <= 0 || !out)
        return;
    const unsigned char *in = (const unsigned char *)data;
    int i = 0;
    for (; i + 3 <= length; i += 3)
    {
        // Three bytes become four 6-bit indexes: "Man" is 0x4D616E, or 19, 22, 5, 46, giving
        // "TWFu".
        unsigned v = ((unsigned)in[i] << 16) | ((unsigned)in[i + 1] << 8) | in[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    int left = length - i;
    if (left > 0)
    {
        // Missing bytes count as zero bits: "M" gives "TQ==", "Ma" gives "TWE=".
        unsigned v = (unsigned)in[i] << 16;
        if (left == 2)
            v |= (unsigned)in[i + 1] << 8;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
}
