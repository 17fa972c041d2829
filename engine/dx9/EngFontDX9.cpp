// The Direct3D 9 half of EngFont: sheet textures and letter quads, the text-drawing state of the
// device and the drawing of one line of letters.

#include "engine/graphics/EngFont.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/dx9/EngVertexBufferDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"

#include <new>

// --- Module-wide drawing state ---

namespace
{
// One instance serves all fonts. The prepare functions fill it, DrawStringPart reads the mode from
// it, and the restore uses it to know which device changes to undo.
struct FontDrawingState
{
    char prepared;
    char mode; // 0 screen pixels, 1 the 640x480 virtual screen, 2 the caller's own matrices
    // Raised only when the preparation itself switched the device to 2D, so the restore does not
    // end a 2D mode that the caller had already set up.
    char entered_2d;
    char stage_changed;
    char lighting_turned_on;
    // A single save slot: saved marks it as occupied, the other two are copies of prepared and
    // mode from the moment of saving.
    char saved, saved_prepared, saved_mode;
};
FontDrawingState font_state = {};

// Both pointers are tested because the text code calls the raw Direct3D device as well as the
// engine's wrapper around it.
bool DeviceReady()
{
    return eng_main_device_type == ENG_DEVICE_TYPE_DX9 && eng_dx9_device && eng_device_dx9;
}

// Steps shared by both kinds of preparation: material colours, lighting, the modulating stage and
// ordinary alpha blending, each remembered so that the restore undoes exactly what was changed.
void PrepareCommon()
{
    // Letters take their colour from the material, which DrawStringPart sets, and not from their
    // vertices. This render state only has an effect while lighting is on, hence the next step.
    eng_dx9_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    if (!eng_device_dx9->IsLightingOn())
    {
        eng_device_dx9->TurnOnLighting();
        font_state.lighting_turned_on = 1;
    }
    // The flag is only raised here, never lowered, so a change that is still to be undone is not
    // forgotten by a second preparation.
    bool changed = false;
    eng_device_dx9->SetTextureStageModulateIfNeeded(&changed);
    if (changed)
        font_state.stage_changed = 1;
    // The caller's blending has to be saved before type 0 replaces it. The restore makes the
    // matching call with false.
    eng_device_dx9->SaveOrRestoreBlendingState(true);
    eng_device_dx9->EnableBlendingType(0);
}
} // namespace

// Drops the record of the stage and lighting changes without touching the device. A restore that
// follows leaves both as they are, while prepared and mode keep their values.
void EngFontClearDrawingRestoreFlags()
{
    font_state.stage_changed = 0;
    font_state.lighting_turned_on = 0;
}

void EngFontPrepareForDrawingWithOrientation(int orientation, char mode)
{
    // Mode 2 keeps the caller's matrices, so it must not reach the matrix push and the projection
    // below.
    if (mode == 2)
    {
        DebugError(ENG_FUNC, "Call EngFontPrepareForDrawingPure2() instead");
        EngFontPrepareForDrawingPure2();
        return;
    }
    if (!DeviceReady())
        return;
    font_state.entered_2d = 0;
    if (!eng_device_dx9->IsPreparedFor2D())
    {
        eng_device_dx9->PrepareFor2DIfNeeded(false);
        font_state.entered_2d = 1;
    }
    PrepareCommon();
    // The push comes before the projection is replaced. EngFontRestoreAfterDrawing pops it again
    // for modes 0 and 1.
    eng_device_dx9->PushAllMatrices();
    D3DXMATRIX projection;
    const float right = mode == 1 ? 640.0f : (float)eng_main_screen_width;
    const float top = mode == 1 ? 480.0f : (float)eng_main_screen_height;
    // Zero is the bottom edge and y grows upwards, which is why DrawStringPart flips its y. In
    // mode 1 the 640x480 range fills the viewport whatever the real screen size.
    D3DXMatrixOrthoOffCenterLH(&projection, 0, right, 0, top, -1, 1);
    eng_device_dx9->SetProjectionMatrixToDxMatrix(&projection);
    font_state.prepared = 1;
    font_state.mode = mode;
}

void EngFontPrepareForDrawing(char mode)
{
    EngFontPrepareForDrawingWithOrientation(0, mode);
}

void EngFontPrepareForDrawingWithScreenOrientation(char mode)
{
    EngFontPrepareForDrawingWithOrientation(EngMainGetOrientation(), mode);
}

// Neither pushes matrices nor enters 2D. It records mode 2 and a cleared entered_2d so that the
// restore skips both of those steps.
void EngFontPrepareForDrawingPure2()
{
    if (!DeviceReady())
        return;
    PrepareCommon();
    font_state.entered_2d = 0;
    font_state.prepared = 1;
    font_state.mode = 2;
}

// Must be paired with a successful preparation, otherwise an error is logged and nothing changes.
// If the device has gone in the meantime, only the prepared and entered_2d flags are cleared.
void EngFontRestoreAfterDrawing()
{
    if (!font_state.prepared)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    if (DeviceReady())
    {
        // Mode 2 pushed nothing, so a pop here would take a matrix level that belongs to the
        // caller.
        if (font_state.mode != 2)
            eng_device_dx9->PopAllMatrices();
        if (font_state.stage_changed)
        {
            eng_device_dx9->SetTextureStageBlendTextureAlpha();
            font_state.stage_changed = 0;
        }
        eng_device_dx9->SaveOrRestoreBlendingState(false);
        if (font_state.entered_2d)
            eng_device_dx9->RestoreAfter2D();
        // Vertex colour is the Direct3D default source for the diffuse material, and other lit
        // drawing may rely on it.
        eng_dx9_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        eng_device_dx9->SetMaterialToDefault();
        if (font_state.lighting_turned_on)
        {
            eng_device_dx9->TurnOffLighting();
            font_state.lighting_turned_on = 0;
        }
    }
    font_state.entered_2d = 0;
    font_state.prepared = 0;
}

bool EngFontIsPreparedForDrawing()
{
    return font_state.prepared != 0;
}

bool EngFontRestoreAfterDrawingIfNeeded()
{
    if (!font_state.prepared)
        return false;
    EngFontRestoreAfterDrawing();
    return true;
}

// Returns true if a usable preparation was already in place, false if this call went through the
// preparation itself. prepared_now reports the opposite and may be null; a caller can use it to
// decide whether the restore is its own job.
bool EngFontPrepareForDrawingWithOrientationIfNeeded(char mode, char *prepared_now)
{
    if (font_state.prepared)
    {
        // Only mode 0 against the non-zero modes counts as a mismatch. With mode 1 prepared, a
        // request for mode 2 keeps mode 1, while a request for mode 0 restores first and prepares
        // anew.
        if ((font_state.mode == 0) == (mode == 0))
        {
            if (prepared_now)
                *prepared_now = 0;
            return true;
        }
        DebugError(ENG_FUNC, "Ratio mix problem");
        EngFontRestoreAfterDrawing();
    }
    EngFontPrepareForDrawingWithScreenOrientation(mode);
    if (prepared_now)
        *prepared_now = 1;
    return false;
}

// Lets other drawing run in the middle of text drawing. There is one level only: a second save
// before the restore is refused and leaves the first one intact.
void EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(char save)
{
    if (save)
    {
        if (font_state.saved)
        {
            DebugError(ENG_FUNC, "Already saved");
            return;
        }
        font_state.saved_prepared = font_state.prepared;
        font_state.saved_mode = font_state.mode;
        if (font_state.prepared)
            EngFontRestoreAfterDrawing();
        font_state.saved = 1;
        return;
    }
    if (!font_state.saved)
    {
        DebugError(ENG_FUNC, "Not saved");
        return;
    }
    // Text is prepared again only if it was prepared at the time of the save, so the pair has no
    // effect on the device for a caller that was not drawing text.
    if (font_state.saved_prepared)
        EngFontPrepareForDrawing(font_state.saved_mode);
    font_state.saved = 0;
}

// --- Sheets and letter quads ---

bool EngFont::HasDevice_DX9()
{
    return eng_dx9_device && eng_device_dx9;
}

// The first letter placed on a sheet creates its texture and later letters share it; each
// character code has one quad of its own. When a creation step fails, the object is deleted and
// its slot set to null, so that a later call can start again.
bool EngFont::CreateQuad_DX9(int code, int sheet, const float tex[4], float w, float h, char reversed_order)
{
    if (!m_sheet_textures[sheet])
    {
        m_sheet_textures[sheet] = new (std::nothrow) EngTexture("m_sheet_texs_dx9");
        if (!m_sheet_textures[sheet])
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
    }
    EngTexture *texture = m_sheet_textures[sheet];
    if (!texture->IsOk())
    {
        int sw = m_sheet_size, sh = m_sheet_size;
        if (!texture->CreateEmpty2D(&sw, &sh, 1))
        {
            delete texture;
            m_sheet_textures[sheet] = nullptr;
            return false;
        }
    }
    EngVertexBufferDX9 *quad = m_letter_quads[code];
    if (!quad)
    {
        quad = m_letter_quads[code] = new (std::nothrow) EngVertexBufferDX9();
        if (!quad)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
    }
    if (!quad->Create(EVBT_POS_COL_TEX, texture))
    {
        delete quad;
        m_letter_quads[code] = nullptr;
        return false;
    }
    if (!reversed_order)
    {
        DebugError(ENG_FUNC, "normal polygon order not finished");
        return true;
    }
    // The quad starts at the origin because DrawStringPart moves it into place with the world
    // matrix.
    quad->SetPositions(0, 0, w, h);
    quad->SetTextureCoordinates(tex[0], tex[1], tex[2], tex[3]);
    return true;
}

// Expects m_sheet_data to hold the pixels of this very sheet, since the sheet number selects only
// the texture. Two-channel data is read as grey and alpha pairs, one-channel data as alpha on
// white.
bool EngFont::UploadSheet_DX9(int sheet)
{
    if (!m_sheet_textures)
    {
        DebugError(ENG_FUNC, "m_sheet_texs_dx9 = NULL");
        return false;
    }
    EngTexture *texture = m_sheet_textures[sheet];
    if (!texture)
    {
        DebugError(ENG_FUNC, "Sheet tex [%d] not created", sheet);
        return false;
    }
    EngTextureDX9 *t = texture->GetDX9();
    if (!t || !t->GetD3DTexture())
    {
        DebugError(ENG_FUNC, "No DX9 tex.");
        return false;
    }
    D3DLOCKED_RECT locked;
    if (!t->LockDxSurface(&locked))
        return false;
    const D3DFORMAT format = t->GetFormat();
    const int s = m_sheet_size;
    const bool two = m_two_channels != 0;
    // Both loops stop at the smaller of sheet and texture. Destination rows are stepped by Pitch,
    // which may be larger than the visible width in bytes.
    for (int y = 0; y < s && y < t->GetHeight(); y++)
    {
        unsigned char *row = (unsigned char *)locked.pBits + (size_t)y * locked.Pitch;
        const unsigned char *src = m_sheet_data + (size_t)y * s * (two ? 2 : 1);
        for (int x = 0; x < s && x < t->GetWidth(); x++)
        {
            const unsigned g = two ? src[x * 2] : 255;
            const unsigned a = two ? src[x * 2 + 1] : src[x];
            unsigned v;
            switch (format)
            {
                case D3DFMT_A8R8G8B8:
                    row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = (unsigned char)g;
                    row[x * 4 + 3] = (unsigned char)a;
                    // The pixel is complete, so the 16-bit store after the switch is skipped.
                    continue;
                case D3DFMT_A1R5G5B5:
                    // Alpha shrinks to one bit, set from 128 upwards. Grey 200 becomes 25 in each
                    // colour field, so with alpha 128 the pixel is 0xE739.
                    v = (a >> 7) << 15 | (g / 8) << 10 | (g / 8) << 5 | (g / 8);
                    break;
                case D3DFMT_A4R4G4B4:
                    // Four bits per channel: alpha 128 and grey 255 give 0x8FFF.
                    v = (a / 16) << 12 | (g / 16) << 8 | (g / 16) << 4 | (g / 16);
                    break;
                default:
                    DebugError(ENG_FUNC, "Unsupported format %lu", (unsigned long)format);
                    // The surface has to be unlocked on this way out too, or it would stay locked
                    // after the failure.
                    t->UnlockDxSurface();
                    return false;
            }
            row[x * 2] = (unsigned char)(v & 255);
            row[x * 2 + 1] = (unsigned char)(v >> 8);
        }
    }
    t->UnlockDxSurface();
    return true;
}

// Quads go before the textures they were created with. Empty slots are null, which delete accepts,
// and the cleared array pointers make a second call harmless.
void EngFont::DestroyDeviceObjects_DX9()
{
    if (m_letter_quads)
    {
        for (int i = 0; i < m_letter_quad_count; i++)
            delete m_letter_quads[i];
        EngFree(m_letter_quads, 1, "EngFont::Destroy");
        m_letter_quads = nullptr;
    }
    if (m_sheet_textures)
    {
        for (int i = 0; i < m_sheet_capacity; i++)
            delete m_sheet_textures[i];
        EngFree(m_sheet_textures, 1, "EngFont::Destroy");
        m_sheet_textures = nullptr;
    }
}

// --- One line of letters ---

float EngFont::DrawStringPart(float x, float y, const char *text, int count, float max_width)
{
    // Returns the x position after the last letter, or 0 when nothing could be drawn.
    if (!DeviceReady() || !m_created || !text || !m_placements || !m_letter_quads)
        return 0;
    if (!eng_device_dx9->IsRendering())
    {
        DebugError(ENG_FUNC, "Scene not on");
        return 0;
    }
    if (font_state.mode != 2 && !eng_device_dx9->IsPreparedFor2D())
    {
        DebugError(ENG_FUNC, "2D Not setup");
        return 0;
    }
    if (!font_state.prepared)
    {
        DebugError(ENG_FUNC, "Not ready for drawings");
        return 0;
    }
    int n = 0;
    while (text[n])
        n++;
    // A count of zero or less means the whole string, and a count beyond the end is cut to its
    // length.
    if (count > 0 && count < n)
        n = count;

    // Callers count y downwards, the projection counts it upwards: in mode 1 a y of 100 becomes
    // 380. Mode 2 has no known height and only changes the sign.
    const float flipped_y = font_state.mode == 1   ? 480.0f - y
                            : font_state.mode == 0 ? (float)eng_main_screen_height - y
                                                   : -y;
    D3DXMATRIX base, scale;
    D3DXMatrixTranslation(&base, x, flipped_y, 0);
    if (m_scaling_on)
    {
        D3DXMatrixScaling(&scale, m_x_scale, m_y_scale, 1);
        // Scaling comes first and the move second, so letters grow from the start of the line and
        // x and y themselves are not scaled.
        D3DXMatrixMultiply(&base, &scale, &base);
    }
    const float xs = m_scaling_on ? m_x_scale : 1.0f;
    if (m_colour_set)
    {
        D3DMATERIAL9 material = {};
        // The colour goes into Emissive, which does not depend on any light, and the other terms
        // are black. Diffuse still carries m_a because the alpha of a lit vertex comes from there.
        material.Diffuse = material.Ambient = material.Specular = {0, 0, 0, m_a};
        material.Emissive = {m_r, m_g, m_b, m_a};
        material.Power = 0;
        eng_dx9_device->SetMaterial(&material);
    }
    D3DXMATRIX previous;
    eng_device_dx9->GetWorldMatrix(&previous);
    float pen = 0;
    for (int i = 0; i < n; i++)
    {
        const int c = (unsigned char)text[i];
        // pen counts unscaled units and s is the scaled distance from x: a pen of 40 at scale 1.5
        // gives 60. Both limits below are compared with s, not with a screen position.
        const float s = pen * xs;
        if (c < m_slot_count && c < m_letter_quad_count && m_letter_quads[c])
        {
            // Only the start of a letter is tested, so with a limit of 100 a letter starting at 95
            // is drawn whole. After the cut pen stands still, which cuts the following letters
            // too. Letters left of the clip are not drawn but still advance pen.
            if (max_width > 0 && s >= max_width)
            {
                // The rest of the line is cut.
            }
            else if (m_clip_left_on && s < m_clip_left_x)
                pen += m_placements[c].z;
            else
            {
                D3DXMATRIX letter, world;
                D3DXMatrixTranslation(&letter, pen + m_placements[c].x, m_placements[c].y, 0);
                // The letter's own offset is applied first, then the line's scale and position,
                // then the caller's world matrix.
                D3DXMatrixMultiply(&world, &letter, &base);
                D3DXMatrixMultiply(&world, &world, &previous);
                eng_device_dx9->SetWorldMatrix(&world);
                m_letter_quads[c]->Draw();
                pen += m_placements[c].z;
                eng_device_dx9->SetWorldMatrix(&previous);
            }
        }
        // s was taken before pen advanced, so the caret lands in front of letter i. The check
        // after the loop covers a caret behind the last letter.
        if (i == m_caret_index)
            m_caret_x = x + s;
    }
    const float result = x + pen * xs;
    if (n == m_caret_index)
        m_caret_x = result;
    if (m_colour_set)
        eng_device_dx9->SetMaterialToDefault();
    return result;
}
