#pragma once
// Picture files made byte by byte for the loader's checks: JPEG, PNG and GIF files of a claimed
// size with as much coded data as asked for, and the damaged pictures a player may hand the
// editors (each claims a large picture its few bytes cannot fill).

#include <cstddef>
#include <string>
#include <vector>

// A JPEG's start and frame header: width x height, three components sampled 2 x 2, 1 x 1, 1 x 1
// (4:2:0; marker 0xC0 baseline, 0xC2 progressive, 0xC3 lossless, 0xC9 arithmetic coding).
inline std::vector<unsigned char> TestJpegStart(unsigned width, unsigned height, unsigned char marker = 0xC0)
{
    return {0xFF,
            0xD8,
            0xFF,
            marker,
            0x00,
            0x11,
            0x08,
            (unsigned char)(height >> 8),
            (unsigned char)height,
            (unsigned char)(width >> 8),
            (unsigned char)width,
            0x03,
            0x01,
            0x22,
            0x00,
            0x02,
            0x11,
            0x01,
            0x03,
            0x11,
            0x01};
}

// The start followed by a scan header and its data, size bytes in all, ending in the end marker
// when ended is set.
inline std::vector<unsigned char> TestJpegOf(std::vector<unsigned char> bytes, size_t size, bool ended = true)
{
    bytes.insert(bytes.end(),
                 {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00});
    bytes.resize(size - 2, 0x5A);
    if (ended)
        bytes.insert(bytes.end(), {0xFF, 0xD9});
    else
        bytes.insert(bytes.end(), {0x5A, 0x5A});
    return bytes;
}

inline void TestPushBe32(std::vector<unsigned char> *bytes, unsigned long v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes->push_back((unsigned char)(v >> shift));
}

// A PNG chunk of this type holding data, with its check value (the CRC-32 of type and data).
inline void TestPngChunk(std::vector<unsigned char> *bytes, const char *type,
                         const std::vector<unsigned char> &data)
{
    TestPushBe32(bytes, data.size());
    const size_t checked = bytes->size();
    bytes->insert(bytes->end(), type, type + 4);
    bytes->insert(bytes->end(), data.begin(), data.end());
    unsigned long crc = 0xFFFFFFFFul;
    for (size_t i = checked; i < bytes->size(); i++)
    {
        crc ^= (*bytes)[i];
        for (int bit = 0; bit < 8; bit++)
            crc = crc & 1 ? 0xEDB88320ul ^ (crc >> 1) : crc >> 1;
    }
    TestPushBe32(bytes, crc ^ 0xFFFFFFFFul);
}

// A PNG's signature and header: width x height, bits per channel, colour type (0 grey, 2 RGB,
// 3 palette, 4 grey and alpha, 6 RGBA), interlaced or not.
inline std::vector<unsigned char> TestPngStart(unsigned long width, unsigned long height, unsigned char depth,
                                               unsigned char colour, bool interlaced = false)
{
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    TestPushBe32(&header, width);
    TestPushBe32(&header, height);
    header.insert(header.end(), {depth, colour, 0, 0, (unsigned char)(interlaced ? 1 : 0)});
    TestPngChunk(&bytes, "IHDR", header);
    return bytes;
}

// The start followed by compressed data of these sizes, each in an IDAT chunk of its own, and the
// end chunk.
inline std::vector<unsigned char> TestPngOf(std::vector<unsigned char> bytes, const std::vector<size_t> &data)
{
    for (size_t n : data)
        TestPngChunk(&bytes, "IDAT", std::vector<unsigned char>(n, 0x78));
    TestPngChunk(&bytes, "IEND", {});
    return bytes;
}

// A GIF of one image of width x height on a screen of the same size, with data bytes of coded
// data in sub-blocks of up to 255 bytes.
inline std::vector<unsigned char> TestGifOf(unsigned width, unsigned height, size_t data)
{
    const unsigned char w0 = (unsigned char)width, w1 = (unsigned char)(width >> 8);
    const unsigned char h0 = (unsigned char)height, h1 = (unsigned char)(height >> 8);
    std::vector<unsigned char> bytes = {'G', 'I',  'F', '8', '9', 'a', w0, w1, h0, h1, 0, 0,
                                        0,   0x2C, 0,   0,   0,   0,   w0, w1, h0, h1, 0, 0x08};
    while (data > 0)
    {
        const size_t n = data < 255 ? data : 255;
        bytes.push_back((unsigned char)n);
        bytes.resize(bytes.size() + n, 0x55);
        data -= n;
    }
    bytes.insert(bytes.end(), {0x00, 0x3B});
    return bytes;
}

struct TestDamagedPicture
{
    const char *name; // a file name for it
    std::vector<unsigned char> bytes;
};

// Damaged pictures whose headers claim far more than their data can fill: a 4 KB 4:2:0 JPEG
// claiming 2896 x 2896 (room enough for a bit for each block of its two small components, not
// for its large one), a 33 KB one claiming 8192 x 8192, a 112-byte PNG claiming 8192 x 8192, and
// a GIF of 8192 x 8192 with 1 KB of data.
inline std::vector<TestDamagedPicture> TestDamagedPictures()
{
    std::vector<unsigned char> png = TestPngOf(TestPngStart(8192, 8192, 8, 6), {55});
    return {
        {"damaged-2896.jpg", TestJpegOf(TestJpegStart(2896, 2896), 4 * 1024 + 200)},
        {"damaged-8192.jpg", TestJpegOf(TestJpegStart(8192, 8192), 33 * 1024)},
        {"damaged-8192.png", png},
        {"damaged-8192.gif", TestGifOf(8192, 8192, 1024)},
    };
}
