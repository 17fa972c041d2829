#pragma once
// Test helpers for byte data: bytes written as hex digits, a text of a given size, whole files
// read and written as bytes, and the header of a TGA picture.

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// "00ff10" as the bytes 0x00, 0xff, 0x10 (an odd last digit is ignored).
inline std::vector<unsigned char> TestHexBytes(const char *hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    {
        unsigned v;
        sscanf(hex + i, "%2x", &v);
        bytes.push_back((unsigned char)v);
    }
    return bytes;
}

// size letters "abc...xyzabc...", so that a lost or moved piece shows.
inline std::string TestPatternText(size_t size)
{
    std::string s;
    for (size_t i = 0; i < size; i++)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// Every byte of a file; none when it cannot be read.
inline std::vector<unsigned char> TestReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Writes the file with exactly these bytes.
inline void TestWriteBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
}

// The 18-byte header of a TGA picture of this image type (2 uncompressed, 10 run-length), size
// and bits per pixel, with no identifier and no colour map.
inline std::vector<unsigned char> TestTgaHeader(int type, int width, int height, int bpp)
{
    std::vector<unsigned char> h(18, 0);
    h[2] = (unsigned char)type;
    h[12] = (unsigned char)(width & 255);
    h[13] = (unsigned char)(width >> 8);
    h[14] = (unsigned char)(height & 255);
    h[15] = (unsigned char)(height >> 8);
    h[16] = (unsigned char)bpp;
    return h;
}
