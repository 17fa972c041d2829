#pragma once
// The standard base64 encoding (alphabet A-Z a-z 0-9 + /, '=' padding, no line breaks).

class EngBase64
{
public:
    // A new encoder that the caller deletes; null when memory runs out.
    static EngBase64 *Create();

    // 4 x ceil(n / 3), 0 for 0.
    static unsigned GetEncodedLength(unsigned n);
    // (3 - n mod 3) mod 3.
    static unsigned GetPaddingCount(unsigned n);
    // Writes GetEncodedLength(length) characters, without a terminator, to out; nothing for
    // no data or a length of 0 or less.
    void Encode(const void *data, int length, char *out) const;
};
