/*
 * Draws a background panel from the toolkit's standard textures and leaves mouse input to others.
 * Whether the control has a text decides the picture: GetHeadingHeight gives the band's height,
 * and Render splits the screen area at that height. The mouse handler resets the press state and
 * declines the event, while the key handler hands keys to the callback.
 */
#include "mwin/MWinFrameButton.h"

#include "engine/pc/EngWindow.h"
#include "mwin/MWinTextures.h"
#include "mwin/MWinWindow.h"

MWinFrameButton::MWinFrameButton(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id,
                                 const char *text, float x, float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_FRAME, texbut_id, text, x, y, w, h)
{
    m_ready = 1;
}

MWinFrameButton *MWinFrameButton::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_FRAME ? static_cast<MWinFrameButton *>(button)
                                                            : nullptr;
}

float MWinFrameButton::GetHeadingHeight()
{
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout || !HasText())
        return 0;
    // Only a stretched window scales the band: a layout height of 20 at a vertical scale of 1.5
    // gives 30, otherwise it stays 20.
    const float scale = m_window && m_window->IsStretched() ? eng_window_interface_scale_y : 1.0f;
    return layout->frame_heading_height * scale;
}

void MWinFrameButton::Render()
{
    if (!m_mwin || !m_mwin->GetTextures() || !GetLayoutSettings() || !IsRenderable())
        return;
    MWinTextures *textures = m_mwin->GetTextures();
    const _ColourRGBA *colour = m_multiplier_mode != 0 ? &m_multiplier : nullptr;
    const _Dimension &s = m_screen_area;
    if (HasText())
    {
        const float a = GetHeadingHeight();
        TurnOnWindowCrop();
        _Dimension heading = {s.x, s.y, s.width, a};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_BACK_HEADING),
                                            MWIN_TEXSTATE_NORMAL, &heading, colour);
        TurnOnCrop();
        // The body takes what the heading leaves. For an area at y 100 with height 80 and a band
        // of 20, the heading covers 100 to 120 and the body 120 to 180.
        _Dimension body = {s.x, s.y + a, s.width, s.height - a};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_BACK_MAIN),
                                            MWIN_TEXSTATE_NORMAL, &body, colour);
        SetFontScaleForText();
        m_mwin->DrawTextInArea(m_font_num, m_text_align, m_text_margin, s.x, s.y, s.width, a, nullptr,
                               GetTextP(), 0, 1, m_shrink_to_fit);
    }
    else
    {
        TurnOnWindowCrop();
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_BUTTON_BACK),
                                            MWIN_TEXSTATE_NORMAL, &s, colour);
        TurnOnCrop();
    }
    TurnOffCrop();
}

char MWinFrameButton::HandleMouseButton(char, char, int)
{
    m_pressed = 0;
    m_holding = 0;
    return false;
}

char MWinFrameButton::HandleKeyDown(int key)
{
    // The callback gets the key only while the frame is ready, highlighted and shown; its answer
    // becomes the result.
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    return CallKeyCallback(key, false);
}
