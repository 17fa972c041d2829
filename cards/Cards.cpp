// Cards: construction, defaults and the shared settings of the card set. Pictures and drawing
// are in CardsDraw.cpp, the animations in CardsAnim.cpp.

#include "cards/Cards.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngXfile.h"
#include "engine/graphics/EngTexture.h"

#include <string.h>

// Builds and tears down the card set and keeps the settings that its drawing and animation methods
// read. The constructor allocates the pictures, the side model and the animation slots, then
// SetDefaults gives the settings their starting values, and the game adjusts them through the
// setters. Optional amounts are stored as a switch plus a value. Half sizes and radians are worked
// out when they are set, so readers use them as they are.
#define CARDS_DEG_TO_RAD 0.017453292f

Cards::Cards(CardsHost *game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game");
    m_game = game;
    for (int i = 0; i < CARDS_NUM_RENDER_NUMBERS; i++)
        m_faces[i] = new EngTexture("CardFace");
    m_back = new EngTexture("CardBack");
    m_shadow = new EngTexture("CardShadow");
    m_spaces = new EngTexture("CardSpaces");
    m_letters = new EngTexture("CardLetters");
    m_space_blank = new EngTexture("CardSpaceBlank");
    // Every picture of the cards lies on the table, mostly seen smaller than its size and at a
    // slant: each has its smaller levels.
    for (int i = 0; i < CARDS_NUM_RENDER_NUMBERS; i++)
        m_faces[i]->SetMipmapped(1);
    for (EngTexture *t : {m_back, m_shadow, m_spaces, m_letters})
        t->SetMipmapped(1);
    m_deck_side = new EngXfile();
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
    {
        m_slots[i] = new _CardsAnimSlot();
        // Each slot has a pile of its own, which takes the place of the real piles while a card is
        // drawn in flight.
        m_slots[i]->work_group.Create(this, nullptr);
    }
    // Has to follow the slot loop, since it hands each slot to AnimClearSlot, which writes through
    // the pointer.
    SetDefaults();
    m_forced_face = 0;
}

Cards::~Cards()
{
    for (int i = CARDS_ANIM_NUM_SLOTS - 1; i >= 0; i--)
        delete m_slots[i];
    DestroyGraphics();
    delete m_deck_side;
    delete m_space_blank;
    delete m_letters;
    delete m_spaces;
    delete m_shadow;
    delete m_back;
    for (int i = CARDS_NUM_RENDER_NUMBERS - 1; i >= 0; i--)
        delete m_faces[i];
}

// On a live card set this also drops an animation under way without running its finish callbacks,
// and forgets the callbacks the game has set, so those must be registered again.
void Cards::SetDefaults()
{
    m_models = 0;
    m_aces_high = 0;
    m_card_width = m_card_height = m_card_thickness = 1;
    m_half_width = m_half_height = m_half_thickness = 0.5f;
    m_side_scale_x = m_side_scale_y = m_side_scale_z = 1;
    m_pictures_have_alpha = 0;
    m_alpha_kind = 1;
    m_group_setup_cb = nullptr;
    m_group_setup_value = nullptr;
    m_bottom_limit_on = 0;
    m_bottom_limit = 0;
    m_right_limit_on = 0;
    m_right_limit = 0;
    m_random_vert_gap_on = m_random_horz_gap_on = 0;
    m_random_vert_gap = m_random_horz_gap = 0;
    m_row_angle_on = m_stack_angle_on = m_spread_angle_on = 0;
    m_row_angle = m_stack_angle = m_spread_angle = 0;

    // Animations
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
    {
        AnimClearSlot(m_slots[i]);
        m_end_or_cancel_cb[i] = nullptr;
        m_end_or_cancel_value[i] = nullptr;
    }
    m_current_slot = 0;
    m_own_speed_factor = 1;
    m_speed_factor = &m_own_speed_factor;
    m_launch_rate = 3;
    m_lift_height = 3;
    m_sound_cb = nullptr;
    m_sound_value = nullptr;

    m_model_x = m_model_y = m_model_z = m_model_factor = 1;
    m_path_cb = nullptr;
    m_xfile_cb = nullptr;
    // The buffer has 5 bytes, just enough for a dot, three letters and the ending zero.
    EngSafeStrcpy(m_texture_ext, ".bmp", sizeof(m_texture_ext));
    m_generated_folder[0] = 0;
    m_filename[0] = 0;
    memset(m_letters_buffer, 0, sizeof(m_letters_buffer));
    m_material_file[0] = 0;
    m_texture_cb = nullptr;
    m_texture_value = nullptr;
    m_forced_face = 0;
    m_custom_draw_cb = nullptr;
    m_custom_draw_value = nullptr;

    DecksSetDefaults(); // the deck folders and the generator
}

// A value of 0 or below leaves the stored one alone, so one size can be changed by itself: width 3
// with zeros for the rest gives a width of 3 and a half width of 1.5, and the height stays.
void Cards::SetCardDimensions(float width, float height, float thickness, float side_x, float side_y,
                              float side_z)
{
    if (width > 0)
        m_card_width = width;
    if (height > 0)
        m_card_height = height;
    if (thickness > 0)
        m_card_thickness = thickness;
    if (side_x > 0)
        m_side_scale_x = side_x;
    if (side_y > 0)
        m_side_scale_y = side_y;
    if (side_z > 0)
        m_side_scale_z = side_z;
    m_half_width = m_card_width / 2;
    m_half_height = m_card_height / 2;
    m_half_thickness = m_card_thickness / 2;
    UpdateAllPictureQuads();
}

void Cards::SetRandomGaps(float horizontal, float vertical)
{
    // Both bounds are excluded: 0.2 switches the gap on, while 0 and 1 switch it off and store 0.
    m_random_horz_gap_on = horizontal > 0 && horizontal < 1;
    m_random_horz_gap = m_random_horz_gap_on ? horizontal : 0;
    m_random_vert_gap_on = vertical > 0 && vertical < 1;
    m_random_vert_gap = m_random_vert_gap_on ? vertical : 0;
}

void Cards::SetRandomAngles(float row_degrees, float stack_degrees, float spread_degrees)
{
    // Switch and value always agree, as off stores 0. An angle of 2 degrees is kept as about 0.035
    // radians.
    m_row_angle_on = row_degrees > 0;
    m_row_angle = m_row_angle_on ? row_degrees * CARDS_DEG_TO_RAD : 0;
    m_stack_angle_on = stack_degrees > 0;
    m_stack_angle = m_stack_angle_on ? stack_degrees * CARDS_DEG_TO_RAD : 0;
    m_spread_angle_on = spread_degrees > 0;
    m_spread_angle = m_spread_angle_on ? spread_degrees * CARDS_DEG_TO_RAD : 0;
}

// Maps the alignments onto three settings: the listed free, stacked and vertical ones use the
// stack angle, the fan uses the spread angle, and an alignment not listed falls to the row angle,
// so a new one gets that unless it is added here.
float Cards::GetRandomAngleForAlignment(_CardsGroupAlignType type) const
{
    switch (type)
    {
        case CARDS_ALIGN_FREE:
        case CARDS_ALIGN_STACK:
        case CARDS_ALIGN_DOWN:
        case CARDS_ALIGN_VERT_8:
        case CARDS_ALIGN_VERT_9:
            return m_stack_angle_on ? m_stack_angle : 0;
        case CARDS_ALIGN_SPREAD_FAN:
            return m_spread_angle_on ? m_spread_angle : 0;
        default:
            return m_row_angle_on ? m_row_angle : 0;
    }
}

void Cards::SetGroupSetupCB(CardsGroupSetupCB cb, void *value)
{
    m_group_setup_cb = cb;
    m_group_setup_value = value;
}

void Cards::CallGroupSetupCB(CardGroup *group)
{
    if (m_group_setup_cb)
        m_group_setup_cb(group, m_group_setup_value);
}

// Switching the limit off keeps the old y, so the value has a meaning only while the switch is on.
void Cards::SetBottomLimit(char on, float y)
{
    m_bottom_limit_on = on;
    if (on)
        m_bottom_limit = y;
}

void Cards::SetTextureFilenameCB(CardsTextureFilenameCB cb, void *value)
{
    m_texture_cb = cb;
    m_texture_value = value;
}

// Replaces the file ending and alpha settings chosen by SetDefaults, so it lasts only when called
// after it.
void Cards::SetTextureDefaults()
{
    EngSafeStrcpy(m_texture_ext, ".tga", sizeof(m_texture_ext));
    m_pictures_have_alpha = 1;
    m_alpha_kind = 9;
}

void Cards::SetModelDimensions(float x, float y, float z, float factor)
{
    if (x > 0)
        m_model_x = x;
    if (y > 0)
        m_model_y = y;
    if (z > 0)
        m_model_z = z;
    if (factor > 0)
        m_model_factor = factor;
}

void Cards::SetGeneratedCardsFolder(const char *folder)
{
    EngSafeStrcpy(m_generated_folder, folder ? folder : "", sizeof(m_generated_folder));
}

const char *Cards::GetGeneratedCardsFolder() const
{
    const char *generated = GenerateGetGeneratedCardsPath();
    return generated && generated[0] ? generated : m_generated_folder;
}

void Cards::SetCustomDrawCB(CardsCustomDrawCB cb, void *value)
{
    m_custom_draw_cb = cb;
    m_custom_draw_value = value;
}
