#pragma once
// A PNG reader for the pictures the data generator takes from Debian packages: 8-bit RGB or RGBA,
// without interlace.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/DgRaster.h"

// The picture as premultiplied pixels; false with a reason in error for anything else.
bool DgDecodePng(const std::vector<uint8_t> &bytes, DgImage &out, std::string &error);
bool DgReadPng(const std::string &path, DgImage &out, std::string &error);
