/*
 * Draws the current stage of a picture set as one textured quad inside the picture's draw area.
 * Position, rotation, alpha and texture coordinates are each read from the stage that a helper
 * picks for them, which need not be the current one. The checks come first; after them blending,
 * viewport and world matrix are changed, the quad is drawn and the changes are undone.
 */
#include "engine/graphics/EngPicture.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMatrix.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"

namespace
{

// Source and destination factors of blend types 1 to 19.
const int kBlendFactors[19][2] = {
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_SRCALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLEND_SRCALPHA, D3DBLEND_SRCCOLOR},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCCOLOR},
    {D3DBLEND_SRCALPHA, D3DBLEND_DESTCOLOR},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVDESTCOLOR},
    {D3DBLEND_SRCALPHA, D3DBLEND_DESTALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVDESTALPHA},
    {D3DBLEND_SRCALPHA, D3DBLEND_SRCALPHASAT},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHA},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_ONE},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_SRCCOLOR},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_INVSRCCOLOR},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_DESTCOLOR},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_INVDESTCOLOR},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA},
    {D3DBLEND_INVDESTALPHA, D3DBLEND_INVDESTALPHA},
};

} // namespace

void EngPicture::DrawSet(int set_index, float alpha)
{
    EngDeviceDX9 *dev = eng_device_dx9;
    if (!dev || !eng_dx9_device)
        return;
    _EngPictureSet *set = GetSet(set_index);
    if (!set)
        return;
    const int i = set->current_stage;
    if (i < 0 || i >= static_cast<int>(set->stages.size()))
        return;
    const _EngPictureStage &stage = set->stages[i];
    const _EngPictureStage *ps = PosStage(set, i);
    const _EngPictureStage *rs = RotationStage(set, i);
    const _EngPictureStage *as = AlphaStage(set, i);
    const _EngPictureStage *ts = TexCoordStage(set, i);
    // A negative texture number means that the stage has no picture to show.
    if (stage.tex_num < 0 || !as->alpha.show)
        return;
    _EngPictureTexture *entry = GetTexture(stage.tex_num);
    if (!entry || !entry->texture)
        return;
    EngTexture *texture = entry->texture;

    // Without a transition the fixed area applies; with one, the area kept in pos_vars does.
    const _Dimension &r = ps->pos.trans_type <= 0 ? ps->pos.main_area : ps->pos_vars.current_area;
    // Checked before any device state changes, so that nothing is left switched on.
    if (!(r.width > 0 && r.height > 0))
    {
        DebugError(ENG_FUNC, "No pos.");
        return;
    }

    // The factors multiply: a faded alpha of 0.8 at level 0.5 gives 0.4, and a throb value of 0.5
    // lowers that to 0.2.
    alpha = FadedAlpha(set, alpha) * as->alpha.level;
    if (as->alpha.throb_on)
        alpha *= as->alpha_vars.throb_value;
    texture->SetAlpha(alpha);
    const _TexCoords coords = {ts->tc_current[0], ts->tc_current[1], ts->tc_current[2], ts->tc_current[3]};
    texture->SetTexCoords(&coords);

    // Types start at 1, so type 1 uses row 0 of the table. Zero or less leaves the blending of the
    // device as it is.
    const int blend = as->alpha.blend_type;
    if (blend >= 1 && blend <= 19)
        dev->EnableBlending(kBlendFactors[blend - 1][0], kBlendFactors[blend - 1][1]);
    else if (blend == 20)
        DebugError(ENG_FUNC, "Invalid blend num");
    else if (blend > 20)
        dev->EnableBlending(D3DBLEND_INVDESTALPHA, D3DBLEND_ZERO);

    // Turns fractions of the draw area into the -1 to 1 span of the viewport: x 0.25 with width
    // 0.5 becomes -0.5 with width 1.
    const float x = 2 * r.x - 1, y = 2 * r.y - 1, w = 2 * r.width, h = 2 * r.height;

    const bool full_screen = dev->IsViewportFullScreen();
    _EngDeviceViewport saved{};
    if (full_screen)
        dev->SetViewportToDimensionRatioed(&m_draw_area);
    else
    {
        dev->GetViewportStruct(&saved);
        // Shrinks the draw area in step with a partial viewport: at half the screen width sx is
        // 0.5. The test avoids a division by zero.
        const float sx =
            eng_main_screen_width > 0 ? static_cast<float>(saved.width) / eng_main_screen_width : 1;
        const float sy =
            eng_main_screen_height > 0 ? static_cast<float>(saved.height) / eng_main_screen_height : 1;
        const _Dimension pixels = {saved.x + m_draw_area.x * eng_window_ratio_x * sx,
                                   saved.y + m_draw_area.y * eng_window_ratio_y * sy,
                                   m_draw_area.width * eng_window_ratio_x * sx,
                                   m_draw_area.height * eng_window_ratio_y * sy};
        dev->SetViewportToDimension(&pixels);
    }

    EngMatrix world, step;
    // Scale, rotation and translation are combined in this order, so the quad turns around its own
    // centre before it is moved.
    world.SetScale(w, h, 1);
    // The factor turns degrees into radians. The sign is reversed along with the y axis.
    if (rs->rotation.on)
        world.Multiply(step.SetRotationZ(-rs->rotation_vars.angle * 0.017453292f));
    // y is negated because areas count downwards: a top half with y 0 and height 0.5 gets its
    // centre at +0.5.
    world.Multiply(step.SetTranslation(x + w / 2, -(y + h / 2), 0));
    dev->PushTransformMatrix();
    dev->SetWorldMatrixFromFloats(world.m);
    // A unit quad centred on the origin; its size and place come from the world matrix alone.
    texture->PositionPure(-0.5f, -0.5f, 1, 1);
    texture->Draw();
    dev->PopTransformMatrix();

    if (full_screen)
        dev->SetViewportFullScreen();
    else
        dev->SetViewportToViewportStruct(&saved);
    // Matches the blend test above, so blending that was not enabled here is not switched off.
    if (blend > 0)
        dev->DisableBlending();
}
