#pragma once
// File writers of the data generator. Every file is written whole to a temporary name next to
// its target and renamed, so an interrupted run never leaves a half file under the real name.
// All return false after reporting the failure on stderr.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/DgRaster.h"

bool DgWriteFile(const std::string &path, const void *data, size_t size);
bool DgWriteText(const std::string &path, const std::string &text);
// Creates the folder and its parents.
bool DgMakeDirs(const std::string &path);

// PNG, 8-bit RGBA, no ancillary chunks (so the bytes depend on the pixels only).
std::vector<uint8_t> DgEncodePng(const uint8_t *rgba, int width, int height);
bool DgWritePng(const std::string &path, const DgImage &img);
// TGA as the engine reads it: uncompressed true-colour, 32 bits, rows bottom first, BGRA.
std::vector<uint8_t> DgEncodeTga(const uint8_t *rgba, int width, int height);
bool DgWriteTga(const std::string &path, const DgImage &img);
// Baseline JPEG of the colour (the alpha is dropped over white).
bool DgWriteJpeg(const std::string &path, const DgImage &img, int quality);
