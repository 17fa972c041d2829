// The picture every self-drawn control can carry and the pie chart (type 11), both blocks of
// MWinButton.

#include "engine/core/EngDebug.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngPicture.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWinButton.h"

#include <math.h>
#include <string.h>

namespace
{
// The pointer is tested first, so IsCreated is not called through a null device.
bool HasDevice()
{
    return eng_current_device && eng_current_device->IsCreated();
}
// One triangle per segment: each layer has 64 triangles and its corners are numbered 0 to 64.
const int PIE_SEGMENTS = 64;
} // namespace

// --- Picture ---

void MWinButton::PictureAttachTextureToButton(EngTexture *texture, char blend_type)
{
    // A null texture clears the whole picture, insets included, so the previous one is no longer
    // drawn.
    if (!texture)
    {
        DebugError(ENG_FUNC, "No texture");
        PictureDetach();
        return;
    }
    if (!texture->IsOk())
        DebugError(ENG_FUNC, "Warning: texture is not loaded");
    // Only the pointer is kept and PictureDetach merely clears it, so the texture must stay alive
    // while it is attached. Insets survive a new attachment, texture coordinates do not.
    m_picture_texture = texture;
    m_picture = nullptr;
    m_picture_tex_coords_set = 0;
    // The blend type is stored with 4 added, so type 1 becomes 5 and PictureRender takes the 4 off
    // again. This keeps kind 0 free for no picture and 2 for an EngPicture.
    m_picture_kind = static_cast<char>(4 + blend_type);
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::PictureSetTextureCoordinates(float left, float top, float right, float bottom)
{
    // Coordinates apply to a plain texture only, and must be set after it is attached because
    // attaching resets them.
    if (!m_picture_texture || m_picture || !m_picture_texture->IsOk())
    {
        DebugError(ENG_FUNC, "Texture Not Ok");
        return;
    }
    m_picture_tex_coords_set = 1;
    m_picture_tex_coords[0] = left;
    m_picture_tex_coords[1] = top;
    m_picture_tex_coords[2] = right;
    m_picture_tex_coords[3] = bottom;
}

// The width and height fields are passed on as the right and bottom edges, not as sizes: {0.25, 0,
// 0.75, 1} selects the middle half. Null selects the whole texture.
void MWinButton::PictureSetTextureRect(const _Dimension *rect)
{
    if (rect)
        PictureSetTextureCoordinates(rect->x, rect->y, rect->width, rect->height);
    else
        PictureSetTextureCoordinates(0, 0, 1, 1);
}

char MWinButton::PictureAttachPictureToButton(EngPicture *picture, char animate)
{
    if (!picture)
    {
        DebugError(ENG_FUNC, "No picture");
        PictureDetach();
        return 0;
    }
    // A button draws either a picture or a texture, so attaching one drops the other.
    m_picture = picture;
    m_picture_texture = nullptr;
    m_picture_tex_coords_set = 0;
    m_picture_animate = animate;
    m_picture_kind = 2;
    if (m_mwin)
        m_mwin->RequestRender();
    return 1;
}

// The percentages become lengths of the present screen area at once: 10 percent of a width of 200
// is stored as 20. They do not follow a later resize, so call this again after one.
void MWinButton::PictureSetAreaPercent(float left, float top, float right, float bottom)
{
    const float w = m_screen_area.width, h = m_screen_area.height;
    m_picture_insets_set = 1;
    m_picture_insets[0] = w * left / 100;
    m_picture_insets[1] = h * top / 100;
    m_picture_insets[2] = w * right / 100;
    m_picture_insets[3] = h * bottom / 100;
}

void MWinButton::PictureDetach()
{
    m_picture_kind = 0;
    m_picture_texture = nullptr;
    m_picture = nullptr;
    m_picture_animate = 0;
    m_picture_tex_coords_set = 0;
    m_picture_insets_set = 0;
    for (int i = 0; i < 4; i++)
        m_picture_tex_coords[i] = m_picture_insets[i] = 0;
    if (m_mwin)
        m_mwin->RequestRender();
}

// Returns true whenever an animated picture was advanced, even if it is a still one that needs no
// new frame.
bool MWinButton::PictureTick()
{
    if (m_picture_kind == 0 || !m_picture || !m_picture_animate)
        return false;
    m_picture->Tick(1);
    // A picture that moves by itself is drawn at each of its steps.
    if (m_mwin && !m_picture->IsStill())
        m_mwin->RequestRender();
    return true;
}

// Returns false when nothing was drawn. The blending state is saved only after the last early
// return, so each save is matched by the restore at the end.
bool MWinButton::PictureRender()
{
    if (!HasDevice() || m_picture_kind == 0)
        return false;
    const _Dimension &s = m_screen_area;
    const float *in = m_picture_insets;
    if (m_picture)
    {
        eng_current_device->SaveOrRestoreBlendingState(true);
        // Insets shrink the area from each side: a width of 200 with 20 on the left and 10 on the
        // right leaves 170.
        if (m_picture_insets_set != 0)
            m_picture->SetDrawAreaValues(s.x + in[0], s.y + in[1], s.width - in[0] - in[2],
                                         s.height - in[1] - in[3]);
        else
            m_picture->SetDrawArea(&s);
        // A picture takes only the alpha of the multiplier, whereas a texture below is tinted with
        // all four values.
        if (m_multiplier_mode != 0)
            m_picture->DrawAllSetsWithAlpha(m_multiplier.a);
        else
            m_picture->DrawAllSets();
    }
    else
    {
        if (!m_picture_texture)
            return false;
        eng_current_device->SaveOrRestoreBlendingState(true);
        eng_current_device->EnableBlendingType(m_picture_kind - 4);
        if (m_multiplier_mode != 0)
            m_picture_texture->SetColour(m_multiplier.r, m_multiplier.g, m_multiplier.b, m_multiplier.a);
        else
            m_picture_texture->SetColour(1, 1, 1, 1);
        if (m_picture_insets_set != 0)
            m_picture_texture->PositionRatioed(s.x + in[0], s.y + in[1], s.width - in[0] - in[2],
                                               s.height - in[1] - in[3]);
        else
            m_picture_texture->PositionRatioedToDimension(&s);
        if (m_picture_tex_coords_set != 0)
            m_picture_texture->DrawWithTextureCoordinates(m_picture_tex_coords[0], m_picture_tex_coords[1],
                                                          m_picture_tex_coords[2], m_picture_tex_coords[3]);
        else
            m_picture_texture->Draw();
    }
    eng_current_device->SaveOrRestoreBlendingState(false);
    return true;
}

// --- Pie chart ---

void MWinButton::PieSetDefaults()
{
    // Starts as a half-filled pie, with the colours from the toolkit's settings when the button
    // has a toolkit.
    m_pie_part = 0.5f;
    m_pie_total = 1;
    if (m_mwin)
        memcpy(m_pie_colours, m_mwin->GetSettingsP()->m_pie_colours, sizeof(m_pie_colours));
}

// A negative red value leaves that layer's whole colour as it was, so a layer can be skipped with
// -1. The layers are the part, the rest and the rim.
void MWinButton::PieSetColours(float r1, float g1, float b1, float r2, float g2, float b2, float r3, float g3,
                               float b3)
{
    const float in[3][3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
    for (int layer = 0; layer < 3; layer++)
        if (in[layer][0] >= 0)
            for (int c = 0; c < 3; c++)
                m_pie_colours[layer][c] = in[layer][c];
    PieRebuild();
}

void MWinButton::PieSetValues(float part, float total)
{
    // Written as a negated condition so that NaN is refused too. A part of 0 is valid, a total of
    // 0 is not, and refused values leave the old pie.
    if (!(part >= 0 && part <= total && total > 0))
        return;
    m_pie_part = part;
    m_pie_total = total;
    PieRebuild();
}

// Answers only once PieRebuild has computed the layers; a null out pointer skips that value.
bool MWinButton::PieGetLayer(int layer, float *rx, float *ry, float *fraction)
{
    if (!m_pie_built || layer < 0 || layer > 2)
        return false;
    if (rx)
        *rx = m_pie_radii[layer][0];
    if (ry)
        *ry = m_pie_radii[layer][1];
    if (fraction)
        *fraction = m_pie_fraction[layer];
    return true;
}

bool MWinButton::PieGetCorner(int layer, int k, float *x, float *y)
{
    if (!m_pie_built || layer < 0 || layer > 2 || k < 0 || k > PIE_SEGMENTS)
        return false;
    // Corner 0 is the leftmost point. On a full circle, corner 16 is at the centre's y minus the
    // vertical radius, and corner 64 meets corner 0 again.
    const float a = -(6.2831855f * m_pie_fraction[layer] * static_cast<float>(k) / PIE_SEGMENTS + 1.5707964f);
    if (x)
        *x = m_pie_centre[0] + sinf(a) * m_pie_radii[layer][0];
    if (y)
        *y = m_pie_centre[1] + cosf(a) * m_pie_radii[layer][1];
    return true;
}

// Position, size, colours, values and alpha are all baked into the triangles, so a change to one
// of them shows only after this has run again. PieRender just draws the lists.
bool MWinButton::PieRebuild()
{
    if (!HasDevice() || !m_mwin)
        return false;
    for (EngTriangleList &list : m_pie_lists)
        if (!list.IsCreated() && !list.Create(ETLT_POS_COL, nullptr, PIE_SEGMENTS))
            return false;
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return false;
    const _MWinSettings *settings = m_mwin->GetSettingsP();
    const char switches[3] = {settings->m_pie_part_on, settings->m_pie_rest_on, settings->m_pie_rim_on};
    const _Dimension &s = m_screen_area;
    m_pie_centre[0] = s.x + s.width / 2;
    m_pie_centre[1] = s.y + s.height / 2;
    const float alpha = m_multiplier_mode != 0 ? m_multiplier.a : 1;
    // The rim first, then the part and the rest.
    const int order[3] = {2, 0, 1};
    for (int layer : order)
    {
        float rx = s.width / 2, ry = s.height / 2;
        // Margin and rim width are shares of the full size: at a width of 100, a margin of 0.1
        // cuts the radius from 50 to 40, and a rim width of 0.05 cuts the part and the rest to 35.
        if (layout->pie_margin != 0)
        {
            rx -= s.width * layout->pie_margin;
            ry -= s.height * layout->pie_margin;
        }
        if (layer != 2 && layout->pie_rim_width != 0)
        {
            rx -= s.width * layout->pie_rim_width;
            ry -= s.height * layout->pie_rim_width;
        }
        // The floor of 1 keeps large margins from giving a zero or negative radius.
        m_pie_radii[layer][0] = rx < 1 ? 1 : rx;
        m_pie_radii[layer][1] = ry < 1 ? 1 : ry;
        // Only the part covers a slice, so 1 of 4 gives 0.25. The rest is a full circle that the
        // part is drawn over.
        m_pie_fraction[layer] = layer == 0 ? (m_pie_total > 0 ? m_pie_part / m_pie_total : 0) : 1;
    }
    // Must be set before the loop below, as PieGetCorner fails and leaves its outputs unset until
    // then.
    m_pie_built = 1;
    for (int layer : order)
    {
        if (!switches[layer])
            continue;
        const float *c = m_pie_colours[layer];
        for (int k = 0; k < PIE_SEGMENTS; k++)
        {
            float x0, y0, x1, y1;
            PieGetCorner(layer, k, &x0, &y0);
            PieGetCorner(layer, k + 1, &x1, &y1);
            m_pie_lists[layer].SetPositions2d(k, x0, y0, 0, x1, y1, 0, m_pie_centre[0], m_pie_centre[1], 0);
            m_pie_lists[layer].SetColour(k, c[0], c[1], c[2], alpha);
        }
    }
    return true;
}

// The draw order matters: the rim is the widest disc, the rest covers all but its edge, and the
// part lies on top.
void MWinButton::PieRender()
{
    if (!HasDevice() || !m_mwin)
        return;
    const _MWinSettings *settings = m_mwin->GetSettingsP();
    bool on = false;
    int source = 0, destination = 0;
    // A negative blend type leaves the device's blending untouched, so there is nothing to restore
    // either.
    const bool blend = settings->m_pie_blend_type >= 0;
    if (blend)
    {
        eng_current_device->GetBlendingState(&on, &source, &destination);
        eng_current_device->EnableBlendingType(settings->m_pie_blend_type);
    }
    if (settings->m_pie_rim_on)
        m_pie_lists[2].Draw();
    if (settings->m_pie_rest_on)
        m_pie_lists[1].Draw();
    if (settings->m_pie_part_on)
        m_pie_lists[0].Draw();
    if (blend)
        eng_current_device->SetBlendingState(on, source, destination);
}

// The built flag stays set, so PieGetLayer and PieGetCorner still answer from the last rebuild.
void MWinButton::PieDestroy()
{
    for (EngTriangleList &list : m_pie_lists)
        list.Destroy();
}
