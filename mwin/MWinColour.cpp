#include "mwin/MWinColour.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscValues.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWinTextures.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace
{
unsigned char ToByte(float v)
{
    const float scaled = v * 255.0f + 0.5f;
    return static_cast<unsigned char>(scaled < 0 ? 0 : (scaled > 255 ? 255 : scaled));
}
} // namespace

MWinColour::MWinColour(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text,
                       float x, float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_COLOUR, texbut_id, text, x, y, w, h)
{
    SetDefaults();
    CreateScrollbarsIfNeeded();
}

MWinColour::~MWinColour()
{
    DeleteBars();
    for (unsigned char *&pixels : m_bar_pixels)
    {
        if (pixels)
            EngFree(pixels, 0, ENG_FUNC);
        pixels = nullptr;
    }
}

MWinColour *MWinColour::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_COLOUR ? static_cast<MWinColour *>(button) : nullptr;
}

void MWinColour::SetDefaults()
{
    m_hue = 127.5f;
    m_saturation = 0.5f;
    m_value = 0.5f;
    m_ready = 1;
    m_colour[0] = m_colour[1] = m_colour[2] = 0.5f;
    ColourFromHSV();
    m_var_scale = 1;
    m_var_offset = 0;
    if (m_bars[0] && m_bars[1] && m_bars[2])
        UpdateFromScrollbars(0);
}

void MWinColour::HueColour(MWin *mwin, float hue, float *rgb)
{
    int i = static_cast<int>(hue);
    i = i < 0 ? 0 : (i > 255 ? 255 : i);
    const float *c = mwin->GetHueTable()[i];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
}

void MWinColour::ColourFromHSV()
{
    if (!m_mwin)
        return;
    float hc[3];
    HueColour(m_mwin, m_hue, hc);
    const float m = fmaxf(hc[0], fmaxf(hc[1], hc[2]));
    for (int c = 0; c < 3; c++)
        m_colour[c] = m_value * (1 - m_saturation + m_saturation * (hc[c] + (1 - m)));
}

void MWinColour::WriteVariable()
{
    if (m_var_type != MWIN_VAR_COLOUR || !m_var_colour)
        return;
    for (int c = 0; c < 3; c++)
        m_var_colour[c] = m_colour[c] * m_var_scale + m_var_offset;
}

void MWinColour::DeleteBars()
{
    for (MWinHorzScrollbar *&bar : m_bars)
    {
        delete bar;
        bar = nullptr;
    }
}

bool MWinColour::CreateScrollbarsIfNeeded()
{
    if (!m_mwin || !m_mwin->GetTextures() || !m_group)
    {
        DeleteBars();
        return true;
    }
    for (int i = 0; i < 3; i++)
    {
        if (m_bars[i])
            continue;
        char id[MWIN_ID_SIZE];
        snprintf(id, sizeof(id), "Colour_HS_%d", i);
        MWinHorzScrollbar *bar = new MWinHorzScrollbar(m_mwin, id, m_group, MWIN_TEXBUT_NONE, "", m_area.x,
                                                       m_area.y, m_area.width, m_area.height);
        bar->SetRange(0, i == 0 ? 255.0f : 1.0f, -1, -1);
        // The bar starts where the control's colour is.
        bar->SetPos(i == 0 ? m_hue : (i == 1 ? m_saturation : m_value), 0);
        bar->SetOwnerControl(this);
        bar->SetCallback(BarCallback, i, 0, this, 0);
        bar->SetAlpha(0.6f);
        m_bars[i] = bar;
        if (!m_bar_pixels[i])
        {
            m_bar_pixels[i] = static_cast<unsigned char *>(EngMalloc(MWIN_COLOUR_BAR_BYTES, ENG_FUNC, 0));
            if (!m_bar_pixels[i])
                DebugErrorCode(ENG_FUNC, 'OMEM');
        }
    }
    PositionUpdated();
    UpdateFromScrollbars(0);
    return true;
}

void MWinColour::PositionUpdated()
{
    const float bh = (m_area.height - 4) / 3;
    for (int i = 0; i < 3; i++)
        if (m_bars[i])
            m_bars[i]->SetPosAndSize(m_area.x, m_area.y + i * (bh + 2), m_area.width, bh);
    MWinButton::PositionUpdated();
}

void MWinColour::UpdateFromScrollbars(char notify)
{
    if (!m_mwin)
        return;
    if (!m_bars[0] || !m_bars[1] || !m_bars[2])
    {
        DebugError(ENG_FUNC, "No scrollbars");
        return;
    }
    float hue = m_bars[0]->GetPos();
    hue = hue < 0 ? 0 : (hue > 255 ? 255 : hue);
    const float saturation = m_bars[1]->GetPos(), value = m_bars[2]->GetPos();
    const bool changed = hue != m_hue || saturation != m_saturation || value != m_value;
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    if (changed || notify)
        UpdateBars(notify);
}

void MWinColour::UpdateBars(char notify)
{
    if (!m_mwin)
        return;
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    const int bx = layout->colour_border_x, by = layout->colour_border_y;
    const float *border = m_mwin->GetSettingsP()->m_colour_border;
    float hc[3];
    HueColour(m_mwin, m_hue, hc);
    for (int i = 0; i < 3; i++)
    {
        unsigned char *pixels = m_bar_pixels[i];
        if (!pixels)
            continue;
        for (int x = 0; x < MWIN_COLOUR_BAR_W; x++)
        {
            const float f = x / 255.0f;
            float inside[3];
            if (i == 0)
                HueColour(m_mwin, static_cast<float>(x), inside);
            else
                for (int c = 0; c < 3; c++)
                    inside[c] = i == 1 ? (1 - f) * m_value + f * hc[c]
                                       : f * (m_saturation * hc[c] + (1 - m_saturation));
            const bool x_in = bx < 1 || (x >= bx && x <= 255 - bx);
            for (int y = 0; y < MWIN_COLOUR_BAR_H; y++)
            {
                const bool y_in = by < 1 || (y >= by && y <= 31 - by);
                const float *c = x_in && y_in ? inside : border;
                unsigned char *p = pixels + (y * MWIN_COLOUR_BAR_W + x) * 3;
                p[0] = ToByte(c[0]);
                p[1] = ToByte(c[1]);
                p[2] = ToByte(c[2]);
            }
        }
    }
    ColourFromHSV();
    WriteVariable();
    m_mwin->RequestRender();
    if (notify && HasCallback())
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        for (MWinHorzScrollbar *bar : m_bars)
            if (bar && bar->HoldsInput())
                info.colour_dragging = 1;
        CallCallback(&info);
    }
}

void MWinColour::Set(float r, float g, float b, char notify)
{
    float in[3] = {r, g, b};
    if (m_var_type == MWIN_VAR_COLOUR && m_var_colour)
    {
        for (float &c : in)
            c = (c - m_var_offset) / m_var_scale;
    }
    else if (r < 0 || r > 1 || g < 0 || g > 1 || b < 0 || b > 1)
    {
        DebugError(ENG_FUNC, "invalid col R:%f G:%f B:%f (ID: %s)", r, g, b, m_id);
        return;
    }
    if (in[0] != m_colour[0] || in[1] != m_colour[1] || in[2] != m_colour[2])
    {
        memcpy(m_colour, in, sizeof(m_colour));
        float h = 0, s = 0, v = 0;
        EngMiscConvertRGBToHSV(in[0], in[1], in[2], &h, &s, &v);
        if (v != 0)
        {
            m_saturation = s;
            m_value = v;
            if (s != 0)
                m_hue = (1 - h) * 255;
        }
        else
            m_value = 0;
        const float values[3] = {m_hue, m_saturation, m_value};
        for (int i = 0; i < 3; i++)
            if (m_bars[i])
                m_bars[i]->SetPos(values[i], 0);
        UpdateBars(0);
    }
    WriteVariable();
    if (notify && HasCallback())
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        CallCallback(&info);
    }
}

void MWinColour::SetFromVector(const float *rgb, char notify)
{
    if (rgb)
        Set(rgb[0], rgb[1], rgb[2], notify);
    else
        Set(1, 1, 1, notify);
}

void MWinColour::RegisterColourVariable(float *var)
{
    RegisterColourVariableScaled(var, 1, 0);
}

void MWinColour::RegisterColourVariableScaled(float *var, float scale, float offset)
{
    MWinButton::RegisterColourVariable(var);
    if (var)
    {
        m_var_scale = scale == 0 ? 0.00001f : scale;
        m_var_offset = offset;
        SetFromVector(var, 0);
    }
    else
    {
        m_var_scale = 1;
        m_var_offset = 0;
    }
}

void MWinColour::UpdateFromVariable(char notify)
{
    if (m_var_type == MWIN_VAR_COLOUR && m_var_colour)
        SetFromVector(m_var_colour, notify);
}

void MWinColour::BarCallback(MWin *, _MWinButtonCallbackInfo *, int bar, int, void *data)
{
    MWinColour *self = static_cast<MWinColour *>(data);
    if (self && bar >= 0 && bar < 3 && self->m_bars[bar])
        self->UpdateFromScrollbars(1);
}

// --- Input ---

void MWinColour::HighlightBarUnderPointer()
{
    if (!m_mwin)
        return;
    for (MWinHorzScrollbar *bar : m_bars)
    {
        if (!bar)
            continue;
        const bool over = m_mwin->IsMouseInArea(bar->GetScreenAreaP(), nullptr);
        if (over && !bar->IsHighlighted())
            bar->SetHighlight();
        else if (!over && bar->IsHighlighted() && !bar->HoldsInput())
            bar->LoseHighlight();
    }
}

char MWinColour::HandleMouseButton(char other_button, char down, int c)
{
    if (!CanPress(other_button))
        return false;
    HighlightBarUnderPointer();
    char taken = false;
    for (MWinHorzScrollbar *bar : m_bars)
        if (bar && bar->HandleMouseButton(other_button, down, c))
            taken = true;
    return taken;
}

char MWinColour::HandleDoubleClick(char other_button)
{
    if (!CanPress(other_button))
        return false;
    HighlightBarUnderPointer();
    char taken = false;
    for (MWinHorzScrollbar *bar : m_bars)
        if (bar && bar->HandleDoubleClick(other_button))
            taken = true;
    return taken;
}

char MWinColour::HandleWheel(int delta)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    HighlightBarUnderPointer();
    char taken = false;
    for (MWinHorzScrollbar *bar : m_bars)
        if (bar && bar->IsHighlighted() && bar->HandleWheel(delta))
            taken = true;
    return taken;
}

void MWinColour::ClearPressed()
{
    for (MWinHorzScrollbar *bar : m_bars)
        if (bar)
            bar->ClearPressed();
    MWinButton::ClearPressed();
}

char MWinColour::HoldsInput()
{
    for (MWinHorzScrollbar *bar : m_bars)
        if (bar && bar->HoldsInput())
            return true;
    return false;
}

void MWinColour::SetHighlight()
{
    MWinButton::SetHighlight();
}

void MWinColour::LoseHighlight()
{
    for (MWinHorzScrollbar *bar : m_bars)
        if (bar)
            bar->LoseHighlight();
    MWinButton::LoseHighlight();
}

char MWinColour::HandleMouseMove()
{
    if (!m_window || !m_mwin)
        return false;
    int under = -1, holding = -1;
    for (int i = 0; i < 3; i++)
    {
        if (!m_bars[i])
            continue;
        if (m_mwin->IsMouseInArea(m_bars[i]->GetScreenAreaP(), nullptr))
            under = i;
        if (m_bars[i]->HoldsInput())
            holding = i;
    }
    m_holding = holding >= 0;
    if (holding >= 0)
        return m_bars[holding]->HandleMouseMove();
    for (int i = 0; i < 3; i++)
        if (m_bars[i] && i != under && m_bars[i]->IsHighlighted() && !m_holding)
            m_bars[i]->LoseHighlight();
    if (under < 0)
        return false;
    if (!m_bars[under]->IsHighlighted())
        m_bars[under]->SetHighlight();
    return m_bars[under]->HandleMouseMove();
}

// --- Drawing ---

void MWinColour::Render()
{
    if (!m_mwin || !m_mwin->GetTextures() || !IsRenderable())
        return;
    RenderTexBut(GetTextureState());
    for (int i = 0; i < 3; i++)
    {
        if (!m_bars[i])
            continue;
        EngTexture *texture = m_mwin->GetTextures()->GetColourTexture(i);
        if (texture && texture->IsOk())
        {
            if (m_bar_pixels[i])
                texture->SetTextureFromExternalPixelDataBuffer(m_bar_pixels[i], 0);
            texture->SetColour(1, 1, 1, 1);
            texture->DrawAtRatioed(m_bars[i]->GetScreenAreaP());
        }
        m_bars[i]->RenderContents();
    }
    TurnOffCrop();
}
