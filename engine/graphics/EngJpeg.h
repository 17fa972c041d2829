#pragma once
// The JPEG writer and a row-by-row reader, both through libjpeg: pictures saved as baseline JPEG
// files, and large JPEG pictures read without holding them twice.

class EngTga;

// Writes width x height pixels given as rows of red, green, blue bytes, top row first, rows
// without gaps. quality 0..100; dpi > 0 sets the density in dots per inch, otherwise the
// library's default stays. The file appears only when it is complete; any failure inside the
// library is reported and gives false.
[[nodiscard]] bool EngJpegWriteFileFromBuffer(const char *file, int quality, int dpi, unsigned width, unsigned height,
                                unsigned char *rgb);
// Writes a 32-bit image; its alpha is dropped.
[[nodiscard]] bool EngJpegSaveToFileFromTga(const char *file, EngTga *image, int quality, int dpi);

// Reads a JPEG file of one or three components into image (which must be empty) as 32-bit pixels
// (bytes blue, green, red, alpha), the colours as the picture loader of the 3D layer decodes them
// and each alpha EngTexture_GetPixelAlphaFromBrightness(alpha_type) of its colour: the pixels a
// texture loaded from the file with that alpha type holds. When fit_w > 0 and the file has more
// pixels than fit_w x fit_h, the image is fit_w x fit_h, each pixel the file's nearest one
// (column x * width / fit_w, row y * height / fit_h). The file is decoded a row at a time straight
// into the image: neither the file nor a second copy of the picture is held. Only files the
// loader takes exactly as they are read here: false, the image left empty and nothing reported,
// for a file that is missing, not a JPEG, arithmetic-coded, of another number of components, of a
// side that is no power of two or above 8192 (the loader stretches those), damaged or cut short
// (the library warns or fails); the caller then loads it as a texture.
//
// keep_rows, when given and the picture is read at the file's size, is called once the file's size
// is known with keep, one byte a row, all 1: the rows it sets to 0 are not held, and the image
// holds the kept rows only, one after another in their order (at least one must be kept).
typedef void (*EngJpegKeepRowsCB)(int width, int height, unsigned char *keep, void *value);
[[nodiscard]] bool EngJpegReadFileIntoTga(const char *file, EngTga *image, int fit_w, int fit_h, char alpha_type,
                                          EngJpegKeepRowsCB keep_rows = nullptr, void *value = nullptr);
