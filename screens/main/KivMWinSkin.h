/*
 * Holds the interface skin as compile-time data: one table row for each texture button, with the
 * atlas rectangles, stretching values and colours it needs. KivMWinSetupTexturesAndTexButs walks
 * the table from top to bottom, and the sign of a row's slot decides whether it registers an
 * ordinary button or fills one of the toolkit's standard slots. Screen layouts then refer to the
 * buttons by id, so renaming a row here breaks each layout table that names it. Several rows share
 * one piece of the atlas, so moving a piece means changing each row that uses it.
 */
#pragma once
// The program's interface skin as data: every texture button of the interface atlas with its
// four state rectangles, draw styles, extras and state colours, in the order in which it is
// registered. The skin set-up registers from it, and the data generator paints the atlas so
// that each of these rectangles holds its piece. Nothing here depends on the toolkit.

// The interface atlas: a 32-bit TGA picture of this size, registered as "Buttons".
#define KIV_SKIN_ATLAS_FILE "Data\\Main\\0101.dat"
// The same id is used twice: to register the picture, and as the texture name of each state that
// has its own rectangle. The two uses must agree for the buttons to find their picture.
#define KIV_SKIN_ATLAS_ID "Buttons"
// The rectangles below are fractions of this size, so a coordinate times 1024 gives the pixel:
// 0.249 falls at about pixel 255, just inside the first quarter of the picture.
constexpr int KIV_SKIN_ATLAS_SIZE = 1024;
// Both options are handed to AddTexture unchanged, as its last two arguments.
constexpr char KIV_SKIN_ATLAS_LOAD_OPT1 = 1;
constexpr char KIV_SKIN_ATLAS_LOAD_OPT2 = 2;

// A state's rectangle in texture coordinates. A left greater than the right mirrors the picture
// across, a top greater than the bottom mirrors it upside down. KIV_SKIN_NORMAL: the state has no
// rectangle and is drawn with the normal one.
struct _KivSkinRect
{
    // Both horizontal edges come first, then both vertical ones. ArrowR runs from 0.124 to 0.002,
    // about pixel 127 back to pixel 2, and so is mirrored across; TitleInv runs from 0.311 down to
    // 0.251 and so stands upside down.
    float left, right, top, bottom;
    // Only a negative left marks the missing rectangle. Zero is a real edge, used by StdBackMain,
    // so the test must not become "less than or equal".
    constexpr bool IsNormal() const { return left < 0; }
};
// All four values are -1, but only left is tested. The others are still passed to the toolkit
// along with a state that names no texture.
constexpr _KivSkinRect KIV_SKIN_NORMAL = {-1, -1, -1, -1};

// One colour for one state of a button. A list shorter than four needs the -1 entry, because the
// array's remaining elements are filled with zeros: without the end mark they would read as state
// 0 with colour 0, 0, 0, 0 and overwrite the normal state's colour.
struct _KivSkinColour
{
    int state; // -1 ends the list
    float r, g, b, a;
};

// The rows fill these fields by position. A field added or moved here shifts the values after it
// in every row, and since many neighbours are plain numbers the compiler may accept the wrong
// result without an error.
struct _KivSkinTexBut
{
    // Zero or above makes the set-up empty that standard slot, fill it with this row and set the
    // colours by slot number. Each slot may therefore appear only once: a second row for it would
    // remove the button the first one had registered.
    int slot; // the standard slot it fills, -1 for the program's own buttons
    const char *id;
    // Used only in the message logged when a standard button's colour cannot be set; the other
    // messages show the id. The program's own rows leave it empty.
    const char *slot_name;  // the toolkit's name of the slot (standard buttons)
    // The first state needs a real rectangle, since the others fall back on it. Repeating that
    // rectangle, as Close does, is not the same as KIV_SKIN_NORMAL: the state is then registered
    // with the atlas as its own texture. In this table each state after the first that has a
    // colour also has its own rectangle, which is why StdScrollBack repeats its rectangle for the
    // disabled state.
    _KivSkinRect states[4]; // normal, highlighted, pressed, disabled
    // How the picture is drawn across: style, fraction and size go together to SetTexButDrawStyle.
    // Rows with style 2 carry a fraction and a size above zero, as Back1 does with 0.09 and 7.
    int style_h;
    float frac_h, size_h;
    // The same three values for the vertical direction, independent of the horizontal ones:
    // HorzLine has style 1 with 0.43 and 19 across, but style 2 with 0.03 and 1 down.
    int style_v;
    float frac_v, size_v;
    // One value for the width but separate ones for top and bottom; Main has 6, 1.75 and 1.75.
    // They are set for each row, also when all three are zero.
    float extra_w, extra_top, extra_bottom;
    _KivSkinColour colours[4];
};

// clang-format off
#define KIV_NO_COLOURS {{-1, 0, 0, 0, 0}}
// An opaque grey: KIV_GREY(0, 0.597f) becomes {0, 0.597f, 0.597f, 0.597f, 1}. Colours that are
// tinted or partly transparent, such as HorzLine's white at 0.303 alpha, are written out in full.
// Both macros are undefined again after the table, so they do not leak into files that include
// this header.
#define KIV_GREY(state, v) {state, v, v, v, 1}

// The program's own buttons come first, then the standard ones by rising slot number, going from 3
// straight to 5. Main and StdPushButton have the same rectangles, draw values and colours, so a
// change to one must be made to the other if they are to go on looking alike. Back4, Black and
// StdBlack take the same piece of the atlas but draw it with different sizes. Being inline, the
// table is one object shared by all files that include it.
inline constexpr _KivSkinTexBut kiv_skin_texbuts[] = {
    {-1, "ArrowL", "", {{0.007f, 0.124f, 0.635f, 0.875f}, {0.127f, 0.249f, 0.627f, 0.874f}, {0.251f, 0.374f, 0.628f, 0.875f}, {0.376f, 0.498f, 0.627f, 0.874f}},
     0, 0, 0, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "ArrowR", "", {{0.124f, 0.002f, 0.629f, 0.875f}, {0.25f, 0.127f, 0.628f, 0.874f}, {0.374f, 0.251f, 0.628f, 0.876f}, {0.499f, 0.377f, 0.627f, 0.873f}},
     1, 0, 0, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Back1", "", {{0.003f, 0.247f, 0.003f, 0.247f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.09f, 7, 2, 0.09f, 7, 8, 4, 4, KIV_NO_COLOURS},
    {-1, "Back1NoHead", "", {{0.001f, 0.249f, 0.057f, 0.247f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.04f, 3, 2, 0.09f, 5, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Back2", "", {{0.256f, 0.495f, 0.001f, 0.249f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 2, 0.18f, 12, 4, 2, 2, KIV_NO_COLOURS},
    {-1, "Back3", "", {{0.002f, 0.248f, 0.002f, 0.248f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.09f, 5, 2, 0.09f, 5, 4, 2, 2, {KIV_GREY(0, 0.597f), {-1, 0, 0, 0, 0}}},
    {-1, "Back4", "", {{0.649f, 0.726f, 0.774f, 0.851f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.4f, 14, 2, 0.3f, 12, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Black", "", {{0.649f, 0.726f, 0.774f, 0.851f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 3, 2, 0.09f, 3, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Black2", "", {{0.661f, 0.711f, 0.784f, 0.841f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     1, 0, 0, 1, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Box", "", {{0.004f, 0.245f, 0.004f, 0.245f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.061f, 3.2f, 2, 0.065f, 3, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Close", "", {{0.002f, 0.061f, 0.376f, 0.435f}, {0.002f, 0.061f, 0.376f, 0.435f}, {0.002f, 0.061f, 0.376f, 0.435f}, {0.002f, 0.061f, 0.376f, 0.435f}},
     1, 0.18f, 13, 1, 0.2f, 6, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Heading", "", {{0.001f, 0.249f, 0.315f, 0.369f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.04f, 3, 1, 0.18f, 3, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "HorzLine", "", {{0.784f, 0.843f, 0.775f, 0.851f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     1, 0.43f, 19, 2, 0.03f, 1, 0, 0, 0, {{0, 1, 1, 1, 0.303f}, {-1, 0, 0, 0, 0}}},
    {-1, "Main", "", {{0.752f, 0.998f, 0.005f, 0.058f}, {0.752f, 0.998f, 0.068f, 0.12f}, {0.752f, 0.998f, 0.13f, 0.183f}, {0.752f, 0.998f, 0.192f, 0.246f}},
     2, 0.11f, 6, 2, 0.28f, 4, 6, 1.75f, 1.75f, {KIV_GREY(0, 0.874f), KIV_GREY(2, 0.81f), {-1, 0, 0, 0, 0}}},
    {-1, "Panel", "", {{0.501f, 0.749f, 0.375f, 0.436f}, {0.502f, 0.749f, 0.313f, 0.374f}, {0.501f, 0.749f, 0.44f, 0.499f}, {0.501f, 0.749f, 0.375f, 0.436f}},
     2, 0.04f, 4, 2, 0.07f, 2, 2, 1.8f, 1.8f, {KIV_GREY(3, 0.475f), {-1, 0, 0, 0, 0}}},
    {-1, "Start", "", {{0.879f, 0.997f, 0.752f, 0.87f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.12f, 3, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "Title", "", {{0.001f, 0.249f, 0.254f, 0.31f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 2, 0.25f, 5, 4, 2, 2, KIV_NO_COLOURS},
    {-1, "TitleBack", "", {{0.033f, 0.47f, 0.022f, 0.447f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.13f, 7, 2, 0.11f, 4, 0, 0, 0, KIV_NO_COLOURS},
    {-1, "TitleInv", "", {{0.02f, 0.23f, 0.311f, 0.251f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0.04f, 3, 0, 0, 0, 0.001f, 0, 0, KIV_NO_COLOURS},

    {0, "StdWinBack", "MWIN_STD_TEX_WIN_BACK", {{0.001f, 0.249f, 0.001f, 0.249f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.1f, 6, 2, 0.14f, 6, 4, 2, 2, KIV_NO_COLOURS},
    {1, "StdWinTitle", "MWIN_STD_TEX_WIN_TITLE", {{0.001f, 0.249f, 0.318f, 0.369f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.04f, 5, 2, 0.1f, 3, 4, 0, 0, KIV_NO_COLOURS},
    {2, "StdButtonHide", "MWIN_STD_TEX_BUTTON_HIDE", {{0.001f, 0.249f, 0.438f, 0.498f}, {0.001f, 0.249f, 0.438f, 0.498f}, {0.001f, 0.249f, 0.438f, 0.498f}, {0.001f, 0.249f, 0.438f, 0.498f}},
     2, 0.09f, 6, 0, 0, 0, 0, 0, 0, {KIV_GREY(0, 0.865f), {2, 0.974f, 0.962f, 1, 1}, KIV_GREY(3, 0.452f), {-1, 0, 0, 0, 0}}},
    {3, "StdButtonBack", "MWIN_STD_TEX_BUTTON_BACK", {{0.001f, 0.249f, 0.001f, 0.249f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.09f, 7, 2, 0.09f, 7, 0, 0, 0, KIV_NO_COLOURS},
    {5, "StdLeftArrow", "MWIN_STD_TEX_LEFT_ARROW", {{0.003f, 0.12f, 0.255f, 0.37f}, {0.003f, 0.12f, 0.255f, 0.37f}, {0.003f, 0.12f, 0.255f, 0.37f}, {0.003f, 0.12f, 0.255f, 0.37f}},
     1, 0, 0, 0, 0, 0, 0, 0, 0, {KIV_GREY(0, 0.829f), KIV_GREY(1, 1), KIV_GREY(2, 0.846f), KIV_GREY(3, 0.558f)}},
    {6, "StdRightArrow", "MWIN_STD_TEX_RIGHT_ARROW", {{0.131f, 0.246f, 0.255f, 0.37f}, {0.131f, 0.246f, 0.255f, 0.37f}, {0.131f, 0.246f, 0.255f, 0.37f}, {0.131f, 0.246f, 0.255f, 0.37f}},
     1, 0, 0, 0, 0, 0, 0, 0, 0, {KIV_GREY(0, 0.883f), KIV_GREY(1, 1), KIV_GREY(2, 0.892f), KIV_GREY(3, 0.533f)}},
    {7, "StdUpArrow", "MWIN_STD_TEX_UP_ARROW", {{0.751f, 0.874f, 0.876f, 0.999f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {8, "StdDownArrow", "MWIN_STD_TEX_DOWN_ARROW", {{0.876f, 0.999f, 0.876f, 0.999f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {9, "StdScrollButton", "MWIN_STD_TEX_SCROLL_BUTTON", {{0.506f, 0.619f, 0.504f, 0.563f}, {0.506f, 0.619f, 0.504f, 0.563f}, {0.506f, 0.619f, 0.504f, 0.563f}, {0.506f, 0.619f, 0.504f, 0.563f}},
     0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, {KIV_GREY(0, 0.933f), KIV_GREY(2, 0.907f), KIV_GREY(3, 0.716f), {-1, 0, 0, 0, 0}}},
    {10, "StdScrollBack", "MWIN_STD_TEX_SCROLL_BACK", {{0.501f, 0.749f, 0.128f, 0.184f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, {0.501f, 0.749f, 0.128f, 0.184f}},
     2, 0.08f, 6, 0, 0, 0, 2.5f, 0.75f, 0.75f, {KIV_GREY(3, 0.443f), {-1, 0, 0, 0, 0}}},
    {11, "StdVScrollButton", "MWIN_STD_TEX_VSCROLL_BUTTON", {{0.628f, 0.682f, 0.508f, 0.616f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 2, 0.15f, 4, 0, 0, 0, KIV_NO_COLOURS},
    {12, "StdVScrollBack", "MWIN_STD_TEX_VSCROLL_BACK", {{0.688f, 0.746f, 0.507f, 0.747f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 2, 0.14f, 13, 2, 0.65f, 0.65f, KIV_NO_COLOURS},
    {13, "StdListOpenMain", "MWIN_STD_TEX_LIST_OPEN_MAIN", {{0.001f, 0.249f, 0.025f, 0.226f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 4, 0, 0, 0, 4, 0, 0, KIV_NO_COLOURS},
    {14, "StdListOpenTop", "MWIN_STD_TEX_LIST_OPEN_TOP", {{0.001f, 0.249f, 0.001f, 0.024f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 4, 0, 0, 0, 4, 0, 0, KIV_NO_COLOURS},
    {15, "StdListOpenBot", "MWIN_STD_TEX_LIST_OPEN_BOT", {{0.001f, 0.249f, 0.22f, 0.248f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 4, 0, 0, 0, 4, 0, 0, KIV_NO_COLOURS},
    {16, "StdListOpenSel", "MWIN_STD_TEX_LIST_OPEN_SEL", {{0.501f, 0.749f, 0.445f, 0.494f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 4, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {17, "StdCheckButton", "MWIN_STD_TEX_CHECK_BUTTON", {{0.561f, 0.625f, 0.563f, 0.624f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {18, "StdUnCheckButton", "MWIN_STD_TEX_UNCHECK_BUTTON", {{0.499f, 0.562f, 0.563f, 0.624f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 0, 0, 0, 0, 0, 0, KIV_NO_COLOURS},
    {19, "StdTabPanelHeading", "MWIN_STD_TEX_TABPANEL_HEADING", {{0.015f, 0.234f, 0.267f, 0.296f}, {0.015f, 0.234f, 0.267f, 0.296f}, {0.015f, 0.234f, 0.267f, 0.296f}, {0.015f, 0.234f, 0.267f, 0.296f}},
     2, 0.18f, 12, 0, 0, 0, 4, 0, 0, {KIV_GREY(3, 0.69f), {-1, 0, 0, 0, 0}}},
    {20, "StdTabPanelVertDiv", "MWIN_STD_TEX_TABPANEL_VERT_DIV", {{0.691f, 0.743f, 0.508f, 0.745f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     0, 0, 0, 1, 0.21f, 4, 0, 0, 0, {{0, 1, 1, 1, 0.339f}, {-1, 0, 0, 0, 0}}},
    {21, "StdTabPanelRowBack1", "MWIN_STD_TEX_TABPANEL_ROW_BACK_1", {{0.501f, 0.749f, 0.32f, 0.369f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 0, 0, 0, 4, 0, 0, {KIV_GREY(0, 0.545f), {-1, 0, 0, 0, 0}}},
    {22, "StdTabPanelRowBack2", "MWIN_STD_TEX_TABPANEL_ROW_BACK_2", {{0.501f, 0.749f, 0.258f, 0.305f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 0, 0, 0, 4, 0, 0, {KIV_GREY(0, 0.727f), {-1, 0, 0, 0, 0}}},
    {23, "StdTabPanelRowSel", "MWIN_STD_TEX_TABPANEL_ROW_SEL", {{0.501f, 0.749f, 0.317f, 0.37f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 0, 0, 0, 4, 0, 0, {KIV_GREY(0, 1), {-1, 0, 0, 0, 0}}},
    {24, "StdTabPanelRowEmpty", "MWIN_STD_TEX_TABPANEL_ROW_EMPTY", {{0.02f, 0.212f, 0.027f, 0.089f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 0, 0, 0, 4, 0, 0, {KIV_GREY(0, 0.379f), {-1, 0, 0, 0, 0}}},
    {25, "StdBackHeading", "MWIN_STD_TEX_BACK_HEADING", {{0.001f, 0.249f, 0.313f, 0.369f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.04f, 3, 2, 0.18f, 3, 4.025f, 0, 0, KIV_NO_COLOURS},
    {26, "StdBackMain", "MWIN_STD_TEX_BACK_MAIN", {{0, 0.249f, 0.057f, 0.246f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.18f, 12, 2, 0.24f, 11, 4.011f, 0, 0, KIV_NO_COLOURS},
    {27, "StdPushButton", "MWIN_STD_TEX_PUSH_BUTTON", {{0.752f, 0.998f, 0.005f, 0.058f}, {0.752f, 0.998f, 0.068f, 0.12f}, {0.752f, 0.998f, 0.13f, 0.183f}, {0.752f, 0.998f, 0.192f, 0.246f}},
     2, 0.11f, 6, 2, 0.28f, 4, 6, 1.75f, 1.75f, {KIV_GREY(0, 0.874f), KIV_GREY(2, 0.81f), {-1, 0, 0, 0, 0}}},
    {28, "StdTextEdit", "MWIN_STD_TEX_TEXT_EDIT", {{0.503f, 0.746f, 0.25f, 0.311f}, {0.503f, 0.746f, 0.25f, 0.311f}, {0.503f, 0.746f, 0.312f, 0.374f}, {0.503f, 0.746f, 0.25f, 0.311f}},
     2, 0.04f, 5, 2, 0.14f, 5, 0, 2, 2, {KIV_GREY(0, 0.837f), KIV_GREY(1, 1), KIV_GREY(3, 0.625f), {-1, 0, 0, 0, 0}}},
    {29, "StdChoice", "MWIN_STD_TEX_CHOICE", {{0.503f, 0.746f, 0.377f, 0.436f}, {0.503f, 0.746f, 0.377f, 0.436f}, {0.503f, 0.746f, 0.439f, 0.498f}, {0.503f, 0.746f, 0.377f, 0.436f}},
     2, 0.08f, 8, 0, 0, 0, 2, 1.05f, 1.05f, {KIV_GREY(1, 0.925f), KIV_GREY(3, 0.543f), {-1, 0, 0, 0, 0}}},
    {30, "StdPanel", "MWIN_STD_TEX_PANEL", {{0.503f, 0.746f, 0.379f, 0.433f}, {0.503f, 0.746f, 0.442f, 0.496f}, {0.503f, 0.746f, 0.442f, 0.496f}, {0.503f, 0.746f, 0.379f, 0.433f}},
     2, 0.09f, 6, 1, 0.18f, 3, 2, 1.8f, 1.8f, {KIV_GREY(3, 0.475f), {-1, 0, 0, 0, 0}}},
    {31, "StdBlack", "MWIN_STD_TEX_BLACK", {{0.649f, 0.726f, 0.774f, 0.851f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 3, 2, 0.08f, 3, 3.2f, 2, 2, KIV_NO_COLOURS},
    {32, "StdWhite", "MWIN_STD_TEX_WHITE", {{0.774f, 0.851f, 0.774f, 0.851f}, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL, KIV_SKIN_NORMAL},
     2, 0.08f, 3, 2, 0.08f, 3, 3.2f, 2, 2, KIV_NO_COLOURS},
};
// clang-format on

constexpr int KIV_SKIN_NUM_TEXBUTS = sizeof(kiv_skin_texbuts) / sizeof(kiv_skin_texbuts[0]);
// Kept by hand, unlike the total above, which follows the table. Raise it when adding a row with
// slot -1.
constexpr int KIV_SKIN_NUM_OWN_TEXBUTS = 19;
// Stops the build when a row is added or lost without the counts being updated: 19 and 32 make 51
// rows. It compares only the total, so a repeated slot, a repeated id or a row of the wrong kind
// still passes.
static_assert(KIV_SKIN_NUM_TEXBUTS == KIV_SKIN_NUM_OWN_TEXBUTS + 32, "19 own buttons and 32 standard slots");

#undef KIV_NO_COLOURS
#undef KIV_GREY
