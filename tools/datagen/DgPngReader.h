#pragma once
// A PNG reader for the pictures the data generator takes from Debian packages: 8-bit RGB or RGBA,
// without interlace.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/DgRaster.h"

// The picture as straight 8-bit RGBA rows, top row first; false with a reason in error for
// anything else.
bool DgDecodePng(const std::vector<uint8_t> &bytes, int &width, int &height, std::vector<uint8_t> &rgba,
                 std::string &error);
// A PNG file as a picture to draw with (premultiplied pixels).
bool DgReadPng(const std::string &path, DgImage &out, std::string &error);
