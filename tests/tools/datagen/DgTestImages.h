#pragma once
// Readers the data generator's tests use to look at what it wrote: PNG (8-bit RGBA, as the
// generator writes it), and JPEG, both to straight RGBA rows, top row first.

#include <cstdint>
#include <string>
#include <vector>

struct DgTestImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t *At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

std::vector<uint8_t> DgTestReadFile(const std::string &path);
// False with a reason in `error` when the file is not what the reader expects.
bool DgTestDecodePng(const std::vector<uint8_t> &bytes, DgTestImage &out, std::string &error);
bool DgTestDecodeJpeg(const std::vector<uint8_t> &bytes, DgTestImage &out, std::string &error);
// By the file name's extension (".jpg"; anything else, ".dat" pictures included, is PNG).
bool DgTestLoadImage(const std::string &path, DgTestImage &out, std::string &error);
