#pragma once
// The JPEG writer: pictures saved as baseline JPEG files through libjpeg.

class EngTga;

// Writes width x height pixels given as rows of red, green, blue bytes, top row first, rows
// without gaps. quality 0..100; dpi > 0 sets the density in dots per inch, otherwise the
// library's default stays. The file appears only when it is complete; any failure inside the
// library is reported and gives false.
[[nodiscard]] bool EngJpegWriteFileFromBuffer(const char *file, int quality, int dpi, unsigned width, unsigned height,
                                unsigned char *rgb);
// Writes a 32-bit image; its alpha is dropped.
[[nodiscard]] bool EngJpegSaveToFileFromTga(const char *file, EngTga *image, int quality, int dpi);
