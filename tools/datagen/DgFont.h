#pragma once
// Glyph outlines of a TrueType font as generator paths (FreeType, unscaled font units).

#include "tools/datagen/DgRaster.h"

#include <string>

struct DgTextBox
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // ink box in font units, y down
};

class DgFont
{
public:
    DgFont() = default;
    ~DgFont();
    DgFont(const DgFont &) = delete;
    DgFont &operator=(const DgFont &) = delete;

    // False (reported on stderr) when the file cannot be opened as a font.
    bool Open(const std::string &file);
    bool IsOpen() const { return m_face != nullptr; }

    // Adds the outlines of text to path, with the pen starting at the origin on the baseline
    // (font units, y down) and the path's transform applied. Returns the advance.
    float AddText(DgPath &path, const std::string &text, float letter_spacing = 0) const;
    // The ink box of text as AddText would lay it out.
    DgTextBox Measure(const std::string &text, float letter_spacing = 0) const;
    // Adds text (in the design space of the path's transform) so that its ink fills the box
    // (x, y, w, h) and is centred in it: scaled to the box's height, narrowed down to
    // min_squeeze of its width when it is too wide, and only then made smaller.
    void AddTextFitted(DgPath &path, const std::string &text, float x, float y, float w, float h,
                       float letter_spacing = 0, float min_squeeze = 1.0f) const;

private:
    void *m_library = nullptr; // FT_Library
    void *m_face = nullptr;    // FT_Face
};
