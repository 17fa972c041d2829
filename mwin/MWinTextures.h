#pragma once
// MWinTextures: the toolkit's skin. A registry of image files (textures) and of named pieces of
// them (texture buttons) from which every control background, window frame, arrow and bar is
// drawn. The program's skin fills it once at start-up; the toolkit object owns the one instance,
// loads the files when its graphics objects are created and releases them when they go.
// Controls keep texture-button numbers (indices that are never reused) and draw by number and
// state; thirty-three standard numbers name the piece the toolkit wants for a purpose.
//
// Also here: the small rectangle and id helpers that the whole toolkit uses. Ids are character
// arrays of 32 bytes (at most 31 characters), compared case-sensitively; an id is empty when
// its pointer is null or its first character is 0.

#include "engine/core/EngGeometry.h"
#include "engine/graphics/EngTexture.h"

class MWin;

// Size of every toolkit id buffer (collections, windows, controls, texture buttons, fonts).
constexpr int MWIN_ID_SIZE = 32;
constexpr int MWIN_TEXTURE_FILE_SIZE = 256;
constexpr int MWIN_MAX_TEXTURES = 64;
constexpr int MWIN_MAX_TEXTURE_BUTTONS = 256;
constexpr int MWIN_NUM_TEXBUT_STATES =
    4; // indexed by _MWinTextureState: normal, highlighted, pressed, disabled
constexpr int MWIN_NUM_COLOUR_TEXTURES = 3;

// Reserved texture-button ids that the controls understand (the registry does not).
#define MWIN_TEXBUT_DEFAULT "MWIN_TEXBUT_DEFAULT" // the standard piece of the control's kind
#define MWIN_TEXBUT_NONE "MWIN_TEXBUT_NONE"       // no background

// The standard texture-button numbers: the piece the toolkit asks for by purpose.
enum _MWinStdTexture
{
    MWIN_STD_TEX_WIN_BACK = 0,
    MWIN_STD_TEX_WIN_TITLE = 1,
    MWIN_STD_TEX_BUTTON_HIDE = 2,
    MWIN_STD_TEX_BUTTON_BACK = 3,
    MWIN_STD_TEX_LABEL_BACK = 4,
    MWIN_STD_TEX_LEFT_ARROW = 5,
    MWIN_STD_TEX_RIGHT_ARROW = 6,
    MWIN_STD_TEX_UP_ARROW = 7,
    MWIN_STD_TEX_DOWN_ARROW = 8,
    MWIN_STD_TEX_SCROLL_BUTTON = 9,
    MWIN_STD_TEX_SCROLL_BACK = 10,
    MWIN_STD_TEX_VSCROLL_BUTTON = 11,
    MWIN_STD_TEX_VSCROLL_BACK = 12,
    MWIN_STD_TEX_LIST_OPEN_MAIN = 13,
    MWIN_STD_TEX_LIST_OPEN_TOP = 14,
    MWIN_STD_TEX_LIST_OPEN_BOT = 15,
    MWIN_STD_TEX_LIST_OPEN_SEL = 16,
    MWIN_STD_TEX_CHECK_BUTTON = 17,
    MWIN_STD_TEX_UNCHECK_BUTTON = 18,
    MWIN_STD_TEX_TABPANEL_HEADING = 19,
    MWIN_STD_TEX_TABPANEL_VERT_DIV = 20,
    MWIN_STD_TEX_TABPANEL_ROW_BACK_1 = 21,
    MWIN_STD_TEX_TABPANEL_ROW_BACK_2 = 22,
    MWIN_STD_TEX_TABPANEL_ROW_SEL = 23,
    MWIN_STD_TEX_TABPANEL_ROW_EMPTY = 24,
    MWIN_STD_TEX_BACK_HEADING = 25,
    MWIN_STD_TEX_BACK_MAIN = 26,
    MWIN_STD_TEX_PUSH_BUTTON = 27,
    MWIN_STD_TEX_TEXT_EDIT = 28,
    MWIN_STD_TEX_CHOICE = 29,
    MWIN_STD_TEX_PANEL = 30,
    MWIN_STD_TEX_BLACK = 31,
    MWIN_STD_TEX_WHITE = 32,
    MWIN_NUM_STD_TEXTURES = 33,
};

// One registered image file.
struct _MWinTexture
{
    char id[MWIN_ID_SIZE];
    char file[MWIN_TEXTURE_FILE_SIZE];
    char load_opt1; // passed unchanged to the texture loader
    char load_opt2;
    EngTexture *texture; // owned; null until CreateTextures
};

// One state of a texture button: a rectangle of one texture.
struct _MWinTextureButtonState
{
    int texture_num;                // the texture's index in the registry; -1: the state has no picture
    float left, top, right, bottom; // texture coordinates (0..1); left > right mirrors
    char use_colour;                // the colour multiplier applies
    _ColourRGBA colour;
};

// One skin piece.
struct _MWinTextureButton
{
    char id[MWIN_ID_SIZE];
    _MWinTextureButtonState states[MWIN_NUM_TEXBUT_STATES];
    // 2 or more: the ends of that axis keep their size (three slices); 0 and 1 stretch the piece.
    int draw_style_h, draw_style_v;
    // The fraction of the state rectangle's width (height) that each end piece takes.
    float end_frac_h, end_frac_v;
    // The width (height) of each end piece on screen, virtual units before scaling.
    float end_size_h, end_size_v;
    // Growth of the drawn area: width (half each side), height above, height below.
    float extra_w, extra_top, extra_bottom;
};

class MWinTextures
{
public:
    // A null owner is fatal.
    explicit MWinTextures(MWin *owner);
    ~MWinTextures();
    MWinTextures(const MWinTextures &) = delete;
    MWinTextures &operator=(const MWinTextures &) = delete;

    // --- Registration (before CreateTextures) ---
    char AddTexture(const char *id, const char *file, char load_opt1, char load_opt2);
    // For each of the four states in order a texture id (empty: no picture) and its rectangle.
    _MWinTextureButton *AddTextureButton(const char *id, const char *tex0, float l0, float t0, float r0,
                                         float b0, const char *tex1, float l1, float t1, float r1, float b1,
                                         const char *tex2, float l2, float t2, float r2, float b2,
                                         const char *tex3, float l3, float t3, float r3, float b3);
    char SetTextureButtonState(_MWinTextureButton *button, int state, const char *texture_id, float left,
                               float top, float right, float bottom);
    char AddStandardTextureButton(int num, const char *id, const char *tex0, float l0, float t0, float r0,
                                  float b0, const char *tex1, float l1, float t1, float r1, float b1,
                                  const char *tex2, float l2, float t2, float r2, float b2, const char *tex3,
                                  float l3, float t3, float r3, float b3);
    // An empty id unassigns the number.
    char SetStandardTextureToTexBut(int num, const char *id);
    // Clears the assigned button's id (its number stays taken) and unassigns the number.
    char RemoveStandardTextureButton(int num);
    char SetTexButDrawStyle(const char *id, int style_h, float frac_h, float size_h, int style_v,
                            float frac_v, float size_v);
    char SetTexButDrawExtra(const char *id, float extra_w, float extra_top, float extra_bottom);
    // A colour with alpha above 0 is stored and switched on; null or alpha 0 or less switches it off.
    char SetTextureButtonStateColourMultiplier(const char *id, int state, const _ColourRGBA *colour);
    char SetTexButStateColour(const char *id, int state, float r, float g, float b, float a);
    char SetStandardTexButStateColour(int num, int state, float r, float g, float b, float a);

    // --- Look-ups ---
    int GetTextureButtonNum(const char *id);
    int GetStandardTexButNum(int num);
    const char *GetStandardTexButID(int num);
    char GetTexButDrawExtra(int num, float *extra_w, float *extra_top, float *extra_bottom);
    char IsLoaded() const { return loaded; }
    // Read access for the toolkit and its tests; null or -1 style answers outside the ranges.
    const _MWinTextureButton *GetTextureButton(int num) const;
    const _MWinTexture *GetTexture(int num) const;
    int GetTextureCount() const { return texture_count; }
    int GetTextureButtonCount() const { return texture_button_count; }
    // The colour control's three gradient textures.
    EngTexture *GetColourTexture(int i)
    {
        return i >= 0 && i < MWIN_NUM_COLOUR_TEXTURES ? &colour_textures[i] : nullptr;
    }

    // --- Drawing (in the device's 2D mode; true when something was drawn) ---
    // state is a _MWinTextureState (0 normal, 1 highlighted, 2 pressed, 3 disabled); colour may be null.
    char RenderTextureButton(int num, int state, float x, float y, float w, float h,
                             const _ColourRGBA *colour);
    char RenderTextureButtonInArea(int num, int state, const _Dimension *area, const _ColourRGBA *colour);
    char RenderTextureButtonInAreaOffset(int num, int state, const _Dimension *area, const float *offset,
                                         const _ColourRGBA *colour);
    // One quad showing the part (fl, ft)-(fr, fb) of the state's rectangle; no extras, no slices.
    char RenderTextureButtonPart(int num, int state, float x, float y, float w, float h, float fl, float ft,
                                 float fr, float fb, const _ColourRGBA *colour);

    // --- Graphics objects ---
    char CreateTextures();
    void DestroyTextures();

private:
    _MWinTextureButton *FindButton(const char *id);
    // The same, reporting an unknown id under the caller's name.
    _MWinTextureButton *FindButtonOrReport(const char *id, const char *caller);
    int FindTexture(const char *id) const;
    // The state to draw (falling back to normal) and its texture, or null when nothing can be drawn.
    const _MWinTextureButtonState *DrawableState(int num, int state, EngTexture **texture);

    MWin *owner;
    char loaded;
    _MWinTexture textures[MWIN_MAX_TEXTURES];
    _MWinTextureButton texture_buttons[MWIN_MAX_TEXTURE_BUTTONS];
    int std_texbut[MWIN_NUM_STD_TEXTURES];
    int texture_count;
    int texture_button_count;
    EngTexture colour_textures[MWIN_NUM_COLOUR_TEXTURES];
};

// The three-slice split of one axis: the cells' positions and sizes on screen and the fractions
// of the state rectangle they show. Shared by the drawing and its tests.
struct _MWinTexSlices
{
    int count; // 1 or 3
    float pos[3], size[3];
    float frac_from[3], frac_to[3];
};
// start and length: the drawn area on that axis; style, end fraction and end size (already
// scaled to the window) of the button on that axis. When the axis slices, the end size is then
// multiplied by slice_boost and the axis stays sliced only if the ends still fit (the vertical
// axis passes 1.333333, the horizontal 1).
void MWinTexturesSliceAxis(float start, float length, int style, float end_frac, float end_size,
                           float slice_boost, _MWinTexSlices *out);

// --- Rectangle and id helpers ---
_Dimension *MWinCopyArea(_Dimension *dst, const _Dimension *src);
_Dimension *MWinSetArea(_Dimension *dst, float x, float y, float w, float h);
char MWinCopyID(char *dst, const char *src);
char MWinCompareID(const char *a, const char *b);
char MWinIsEmptyID(const char *id);
