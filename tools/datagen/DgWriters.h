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
// Baseline JPEG of the colour through the engine's JPEG writer (the alpha is flattened over white).
bool DgWriteJpeg(const std::string &path, const DgImage &img, int quality);
