/*
 * Turns text into path contours by having FreeType decompose the glyph of each byte, in unscaled
 * font units with y flipped to grow downwards. The callbacks share one DecomposeState, whose pen
 * moves on from glyph to glyph. Open has to succeed before AddText adds anything. Measure runs
 * AddText on a scratch path to get the ink box, and AddTextFitted turns that box into a transform
 * and runs AddText again.
 */
#include "tools/datagen/DgFont.h"

#include <algorithm>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace
{

struct DecomposeState
{
    DgPath *path;
    float ox; // pen x in font units
    float lastX, lastY;
};

// FreeType's y grows upwards; the generator's grows downwards.
int MoveToCB(const FT_Vector *to, void *user)
{
    auto *s = static_cast<DecomposeState *>(user);
    s->lastX = s->ox + to->x;
    s->lastY = -static_cast<float>(to->y);
    s->path->MoveTo(s->lastX, s->lastY);
    // A non-zero result would make FT_Outline_Decompose stop early.
    return 0;
}

int LineToCB(const FT_Vector *to, void *user)
{
    auto *s = static_cast<DecomposeState *>(user);
    s->lastX = s->ox + to->x;
    s->lastY = -static_cast<float>(to->y);
    s->path->LineTo(s->lastX, s->lastY);
    return 0;
}

int ConicToCB(const FT_Vector *c, const FT_Vector *to, void *user)
{
    auto *s = static_cast<DecomposeState *>(user);
    s->lastX = s->ox + to->x;
    s->lastY = -static_cast<float>(to->y);
    s->path->QuadTo(s->ox + c->x, -static_cast<float>(c->y), s->lastX, s->lastY);
    return 0;
}

int CubicToCB(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    auto *s = static_cast<DecomposeState *>(user);
    s->lastX = s->ox + to->x;
    s->lastY = -static_cast<float>(to->y);
    s->path->CubicTo(s->ox + c1->x, -static_cast<float>(c1->y), s->ox + c2->x, -static_cast<float>(c2->y),
                     s->lastX, s->lastY);
    return 0;
}

} // namespace

DgFont::~DgFont()
{
    // The face goes first, since FT_Done_FreeType also destroys the faces of its library.
    if (m_face)
    {
        FT_Done_Face(static_cast<FT_Face>(m_face));
    }
    if (m_library)
    {
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
    }
}

bool DgFont::Open(const std::string &file)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
    {
        std::fprintf(stderr, "datagen: FreeType did not start\n");
        return false;
    }
    // Stored before the face is opened, so the destructor releases the library even when the font
    // file fails.
    m_library = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0)
    {
        std::fprintf(stderr, "datagen: cannot open font <%s>\n", file.c_str());
        return false;
    }
    m_face = face;
    return true;
}

float DgFont::AddText(DgPath &path, const std::string &text, float spacing) const
{
    FT_Face face = static_cast<FT_Face>(m_face);
    if (!face)
    {
        return 0;
    }
    FT_Outline_Funcs funcs = {};
    funcs.move_to = MoveToCB;
    funcs.line_to = LineToCB;
    funcs.conic_to = ConicToCB;
    funcs.cubic_to = CubicToCB;
    DecomposeState state{&path, 0, 0, 0};
    bool savedKeep = path.keep_direction;
    path.keep_direction = true; // counters are drawn the other way round
    for (unsigned char ch : text)
    {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        // Index 0 means the font lacks the character; it is skipped without moving the pen.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0)
        {
            continue;
        }
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &state);
            path.Close();
        }
        state.ox += face->glyph->advance.x + spacing;
    }
    path.keep_direction = savedKeep;
    // Spacing was added after the last glyph too, so it comes off again: advances 600 and 700 with
    // spacing 10 give 1320 - 10 = 1310.
    return state.ox - spacing;
}

DgTextBox DgFont::Measure(const std::string &text, float spacing) const
{
    DgPath probe;
    AddText(probe, text, spacing);
    // Starts inside out, so the first point sets all four sides; without points x0 stays above x1.
    DgTextBox box{1e30f, 1e30f, -1e30f, -1e30f};
    for (auto &c : probe.contours)
    {
        for (size_t i = 0; i + 1 < c.xy.size(); i += 2)
        {
            box.x0 = std::min(box.x0, c.xy[i]);
            box.x1 = std::max(box.x1, c.xy[i]);
            box.y0 = std::min(box.y0, c.xy[i + 1]);
            box.y1 = std::max(box.y1, c.xy[i + 1]);
        }
    }
    if (box.x0 > box.x1)
    {
        return DgTextBox{};
    }
    return box;
}

void DgFont::AddTextFitted(DgPath &path, const std::string &text, float x, float y, float w, float h,
                           float spacing, float min_squeeze) const
{
    DgTextBox box = Measure(text, spacing);
    float tw = box.x1 - box.x0, th = box.y1 - box.y0;
    // Text without ink, such as spaces, ends here, before the divisions by its size.
    if (tw <= 0 || th <= 0)
    {
        return;
    }
    float sy = h / th;
    // min_squeeze must not exceed 1, the upper bound of the clamp. Ink of 1000 x 500 in a 300 x
    // 200 box with min_squeeze 0.8: sy is 0.4, the squeeze 0.75 is raised to 0.8, and the width
    // 320 is still too wide, so sy drops to 0.375 and the ink becomes 300 x 187.5.
    float squeeze = std::clamp(w / (tw * sy), min_squeeze, 1.0f);
    if (tw * sy * squeeze > w)
    {
        sy = w / (tw * squeeze);
    }
    DgMatrix saved = path.transform;
    // The ink's centre moves to the origin before scaling, so it lands exactly on the box's
    // centre.
    DgMatrix local = DgMatrix::Translate(-(box.x0 + box.x1) / 2, -(box.y0 + box.y1) / 2)
                         .Then(DgMatrix::Scale(sy * squeeze, sy))
                         .Then(DgMatrix::Translate(x + w / 2, y + h / 2));
    path.transform = local.Then(saved);
    AddText(path, text, spacing);
    path.transform = saved;
}
