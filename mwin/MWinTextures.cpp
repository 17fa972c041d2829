// The toolkit's texture registry, its texture buttons and the id and rectangle helpers.

#include "mwin/MWinTextures.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngWindow.h"

#include <cstdio>
#include <cstring>
#include <new>

// The vertical end pieces are drawn a third taller than asked once the axis slices.
static const float MWIN_TEX_VERTICAL_END_BOOST = 1.333333f;

// --- Rectangle and id helpers ---

_Dimension *MWinCopyArea(_Dimension *dst, const _Dimension *src)
{
    // A null on either side is reported and gives null back, with the destination left as it was.
    if (!DebugErrorIfFalse(dst && src, "MWinCopyArea", "Parameter Error"))
        return nullptr;
    *dst = *src;
    return dst;
}

_Dimension *MWinSetArea(_Dimension *dst, float x, float y, float w, float h)
{
    if (!DebugErrorIfFalse(dst != nullptr, "MWinSetArea", "Parameter Error"))
        return nullptr;
    dst->x = x;
    dst->y = y;
    dst->width = w;
    dst->height = h;
    return dst;
}

char MWinCopyID(char *dst, const char *src)
{
    if (!DebugErrorIfFalse(dst != nullptr, "MWinCopyID", "No Dest ID"))
        return 0;
    if (!DebugErrorIfFalse(src != nullptr, "MWinCopyID", "No Source ID"))
        return 0;
    // The length must stay below MWIN_ID_SIZE to leave room for the terminator. Longer ids are
    // refused rather than cut, because two long ids could become equal once shortened. The null
    // test comes first because strlen needs a real string.
    if (!DebugErrorIfFalse(std::strlen(src) < (size_t)MWIN_ID_SIZE, "MWinCopyID",
                           "Source string Too Long <%s>", src))
        return 0;
    EngSafeStrcpy(dst, src, MWIN_ID_SIZE);
    return 1;
}

char MWinIsEmptyID(const char *id)
{
    // A null pointer and an empty string both count as no id, so callers may pass either to leave
    // something out.
    return !id || !id[0];
}

char MWinCompareID(const char *a, const char *b)
{
    // An empty id matches nothing, not even another empty one. That is how a button whose id
    // RemoveStandardTextureButton has blanked drops out of the searches.
    if (MWinIsEmptyID(a) || MWinIsEmptyID(b))
        return 0;
    return std::strncmp(a, b, MWIN_ID_SIZE) == 0;
}

// --- Slicing ---

void MWinTexturesSliceAxis(float start, float length, int style, float end_frac, float end_size,
                           float slice_boost, _MWinTexSlices *out)
{
    // Splits one axis into end, middle and end so that the ends keep their size while the middle
    // stretches. This needs a style above 1 and a length greater than both ends together;
    // otherwise the whole axis is one piece.
    bool sliced = style > 1 && end_size > 0 && 2 * end_size < length;
    if (sliced)
    {
        end_size *= slice_boost;
        // The boosted ends must fit as well. Ends of 16 pass the first test on a length of 40, but
        // boosted by a third they take about 42.7 together, so the axis stays in one piece.
        sliced = end_size > 0 && 2 * end_size < length;
    }
    if (!sliced)
    {
        out->count = 1;
        out->pos[0] = start;
        out->size[0] = length;
        out->frac_from[0] = 0;
        out->frac_to[0] = 1;
        return;
    }
    // For start 10, length 100 and boosted ends of 20, the pieces begin at 10, 30 and 90 with
    // sizes 20, 60 and 20. With end_frac 0.25 they show the texture from 0 to 0.25, 0.25 to 0.75
    // and 0.75 to 1, so they meet without gap or overlap on the screen and in the picture.
    out->count = 3;
    out->pos[0] = start;
    out->size[0] = end_size;
    out->frac_from[0] = 0;
    out->frac_to[0] = end_frac;
    out->pos[1] = start + end_size;
    out->size[1] = length - 2 * end_size;
    out->frac_from[1] = end_frac;
    out->frac_to[1] = 1 - end_frac;
    out->pos[2] = start + length - end_size;
    out->size[2] = end_size;
    out->frac_from[2] = 1 - end_frac;
    out->frac_to[2] = 1;
}

// --- Construction ---

MWinTextures::MWinTextures(MWin *owner_mwin)
    : owner(owner_mwin), loaded(0), texture_count(0), texture_button_count(0)
{
    std::memset(textures, 0, sizeof(textures));
    std::memset(texture_buttons, 0, sizeof(texture_buttons));
    // Zero is a valid button index, so an unset standard slot has to be marked with -1.
    for (int &n : std_texbut)
        n = -1;
    if (!owner)
        DebugExitError(ENG_FUNC, "Internal Error (MWinTextures)");
}

MWinTextures::~MWinTextures()
{
    // DestroyTextures sets each pointer to null, so the loop below deletes nothing twice.
    if (loaded)
    {
        DebugError(ENG_FUNC, "Textures still loaded");
        DestroyTextures();
    }
    // Objects left by a failed load are released too.
    for (int i = 0; i < texture_count; i++)
    {
        delete textures[i].texture;
        textures[i].texture = nullptr;
    }
    texture_count = 0;
}

// --- Registration ---

char MWinTextures::AddTexture(const char *id, const char *file, char load_opt1, char load_opt2)
{
    // Records a texture's id, file and options without loading it; the picture is read by
    // CreateTextures. A texture registered after that call has no graphics object yet, and buttons
    // using it draw nothing until textures are created again.
    if (!file || !file[0])
    {
        DebugError(ENG_FUNC, "No filename passed in");
        return 0;
    }
    if (std::strlen(file) >= (size_t)MWIN_TEXTURE_FILE_SIZE)
    {
        DebugError(ENG_FUNC, "Filename too long");
        return 0;
    }
    if (texture_count >= MWIN_MAX_TEXTURES)
    {
        DebugError(ENG_FUNC, "Too many textures");
        return 0;
    }
    if (!EngFileExists(file, 0))
    {
        DebugError(ENG_FUNC, "File does not exist <%s>", file);
        return 0;
    }
    // The entry is filled in beyond the current count and becomes part of the registry only when
    // the count goes up. If the id is refused, the slot stays free for the next call.
    _MWinTexture &t = textures[texture_count];
    if (!MWinCopyID(t.id, id))
        return 0;
    EngSafeStrcpy(t.file, file, MWIN_TEXTURE_FILE_SIZE);
    t.load_opt1 = load_opt1;
    t.load_opt2 = load_opt2;
    t.texture = nullptr;
    texture_count++;
    return 1;
}

int MWinTextures::FindTexture(const char *id) const
{
    // The first match wins, so if two textures share an id the later one cannot be reached by it.
    for (int i = 0; i < texture_count; i++)
        if (MWinCompareID(textures[i].id, id))
            return i;
    return -1;
}

_MWinTextureButton *MWinTextures::FindButton(const char *id)
{
    int n = GetTextureButtonNum(id);
    return n >= 0 ? &texture_buttons[n] : nullptr;
}

_MWinTextureButton *MWinTextures::FindButtonOrReport(const char *id, const char *caller)
{
    _MWinTextureButton *b = FindButton(id);
    // The caller passes its own function name, so the report points to the method that was given
    // the wrong id.
    if (!b)
        DebugError(caller, "Texture Button <%s> does not exist", EngStrOrNone(id));
    return b;
}

_MWinTextureButton *MWinTextures::AddTextureButton(const char *id, const char *tex0, float l0, float t0,
                                                   float r0, float b0, const char *tex1, float l1, float t1,
                                                   float r1, float b1, const char *tex2, float l2, float t2,
                                                   float r2, float b2, const char *tex3, float l3, float t3,
                                                   float r3, float b3)
{
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "Invalid ID passed in");
        return nullptr;
    }
    if (texture_button_count >= MWIN_MAX_TEXTURE_BUTTONS)
    {
        DebugError(ENG_FUNC, "Too many texture buttons");
        return nullptr;
    }
    // Ids must be unique here, because all look-ups by id return the first match.
    if (GetTextureButtonNum(id) >= 0)
    {
        DebugError(ENG_FUNC, "Texture button alread exits <%s>", id);
        return nullptr;
    }
    // Builds the button in the slot just past the last one. It stays invisible to look-ups until
    // the count is raised at the end, so a failure half way leaves no partial button behind.
    _MWinTextureButton *b = &texture_buttons[texture_button_count];
    std::memset(b, 0, sizeof(*b));
    const char *tex[MWIN_NUM_TEXBUT_STATES] = {tex0, tex1, tex2, tex3};
    const float rect[MWIN_NUM_TEXBUT_STATES][4] = {
        {l0, t0, r0, b0}, {l1, t1, r1, b1}, {l2, t2, r2, b2}, {l3, t3, r3, b3}};
    for (int s = 0; s < MWIN_NUM_TEXBUT_STATES; s++)
    {
        // A state without a texture keeps -1, and DrawableState then draws state 0 in its place.
        // An unknown texture id is reported and has the same effect, but does not stop the button
        // from being created.
        b->states[s].texture_num = -1;
        if (!MWinIsEmptyID(tex[s]))
            SetTextureButtonState(b, s, tex[s], rect[s][0], rect[s][1], rect[s][2], rect[s][3]);
    }
    if (!MWinCopyID(b->id, id))
    {
        std::memset(b, 0, sizeof(*b));
        return nullptr;
    }
    // Style 1 draws the picture in one piece. The end size of 16 has no effect until
    // SetTexButDrawStyle raises a style above 1.
    b->draw_style_h = b->draw_style_v = 1;
    b->end_frac_h = b->end_frac_v = 0;
    b->end_size_h = b->end_size_v = 16;
    texture_button_count++;
    return b;
}

char MWinTextures::SetTextureButtonState(_MWinTextureButton *button, int state, const char *texture_id,
                                         float left, float top, float right, float bottom)
{
    if (!button || MWinIsEmptyID(texture_id) || state < 0 || state >= MWIN_NUM_TEXBUT_STATES)
    {
        DebugError(ENG_FUNC, "Invalid parameters passed in");
        return 0;
    }
    _MWinTextureButtonState &s = button->states[state];
    // Cleared before the search, so an unknown texture id leaves the state without a texture
    // instead of with its former one.
    s.texture_num = -1;
    int t = FindTexture(texture_id);
    if (t < 0)
    {
        DebugError(ENG_FUNC, "Texture <%s> does not exist", texture_id);
        return 0;
    }
    // The state keeps an index, not a pointer, so it stays valid when the textures are destroyed
    // and created again.
    s.texture_num = t;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    return 1;
}

char MWinTextures::AddStandardTextureButton(int num, const char *id, const char *tex0, float l0, float t0,
                                            float r0, float b0, const char *tex1, float l1, float t1,
                                            float r1, float b1, const char *tex2, float l2, float t2,
                                            float r2, float b2, const char *tex3, float l3, float t3,
                                            float r3, float b3)
{
    // The button has to be registered first because the standard slot stores its index, which is
    // looked up by id.
    if (!AddTextureButton(id, tex0, l0, t0, r0, b0, tex1, l1, t1, r1, b1, tex2, l2, t2, r2, b2, tex3, l3, t3,
                          r3, b3))
        return 0;
    return SetStandardTextureToTexBut(num, id);
}

char MWinTextures::SetStandardTextureToTexBut(int num, const char *id)
{
    if (num < 0 || num >= MWIN_NUM_STD_TEXTURES)
    {
        DebugError(ENG_FUNC, "Invalid std tex num %d", num);
        return 0;
    }
    // An empty id is a valid request: it clears the slot and counts as success.
    if (MWinIsEmptyID(id))
    {
        std_texbut[num] = -1;
        return 1;
    }
    int n = GetTextureButtonNum(id);
    if (n < 0)
    {
        DebugError(ENG_FUNC, "Texture Button <%s> does not exist", id);
        return 0;
    }
    std_texbut[num] = n;
    return 1;
}

char MWinTextures::RemoveStandardTextureButton(int num)
{
    if (num < 0 || num >= MWIN_NUM_STD_TEXTURES)
    {
        DebugError(ENG_FUNC, "Invalid standard texbut num: %d", num);
        return 0;
    }
    int n = std_texbut[num];
    if (n < 0 || n >= texture_button_count)
        return 0;
    // Only the id is blanked; the entry and the count stay, so the indices of all later buttons
    // remain valid. The button can no longer be found by id, and the id becomes free for a new
    // button.
    texture_buttons[n].id[0] = 0;
    std_texbut[num] = -1;
    return 1;
}

char MWinTextures::SetTexButDrawStyle(const char *id, int style_h, float frac_h, float size_h, int style_v,
                                      float frac_v, float size_v)
{
    _MWinTextureButton *b = FindButtonOrReport(id, ENG_FUNC);
    if (!b)
        return 0;
    // The fractions are parts of the state's rectangle in the texture, while the sizes are in
    // unscaled interface units that RenderTextureButton multiplies by the interface scale.
    b->draw_style_h = style_h;
    b->end_frac_h = frac_h;
    b->end_size_h = size_h;
    b->draw_style_v = style_v;
    b->end_frac_v = frac_v;
    b->end_size_v = size_v;
    return 1;
}

char MWinTextures::SetTexButDrawExtra(const char *id, float extra_w, float extra_top, float extra_bottom)
{
    _MWinTextureButton *b = FindButtonOrReport(id, ENG_FUNC);
    if (!b)
        return 0;
    // These amounts enlarge the drawn area beyond the one asked for, and are added as they stand,
    // without the interface scale.
    b->extra_w = extra_w;
    b->extra_top = extra_top;
    b->extra_bottom = extra_bottom;
    return 1;
}

char MWinTextures::SetTextureButtonStateColourMultiplier(const char *id, int state, const _ColourRGBA *colour)
{
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "Empty texbut ID");
        return 0;
    }
    _MWinTextureButton *b = FindButton(id);
    if (!b)
    {
        DebugError(ENG_FUNC, "Unknown texbut ID <%s>", id);
        return 0;
    }
    if (state < 0 || state >= MWIN_NUM_TEXBUT_STATES)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    _MWinTextureButtonState &s = b->states[state];
    // A null colour or an alpha of zero or less switches the multiplier off, so the state draws in
    // its plain colours. Alpha 0 therefore cannot be used to hide a state.
    if (colour && colour->a > 0)
    {
        s.colour = *colour;
        s.use_colour = 1;
    }
    else
    {
        s.use_colour = 0;
    }
    return 1;
}

char MWinTextures::SetTexButStateColour(const char *id, int state, float r, float g, float b, float a)
{
    const _ColourRGBA c = {r, g, b, a};
    return SetTextureButtonStateColourMultiplier(id, state, &c);
}

char MWinTextures::SetStandardTexButStateColour(int num, int state, float r, float g, float b, float a)
{
    // An unset slot or a number out of range yields a null id, which is reported as an empty one
    // and returns 0.
    return SetTexButStateColour(GetStandardTexButID(num), state, r, g, b, a);
}

// --- Look-ups ---

int MWinTextures::GetTextureButtonNum(const char *id)
{
    if (MWinIsEmptyID(id))
        return -1;
    for (int i = 0; i < texture_button_count; i++)
        if (MWinCompareID(texture_buttons[i].id, id))
            return i;
    return -1;
}

// The result -1 has two meanings: a number out of range, which is reported, and a slot without a
// button, which is not.
int MWinTextures::GetStandardTexButNum(int num)
{
    if (num < 0 || num >= MWIN_NUM_STD_TEXTURES)
    {
        DebugError(ENG_FUNC, "Invalid standard texbut num: %d", num);
        return -1;
    }
    return std_texbut[num];
}

const char *MWinTextures::GetStandardTexButID(int num)
{
    int n = GetStandardTexButNum(num);
    if (n < 0 || n >= texture_button_count)
        return nullptr;
    // Points into the button's own entry, so the text changes if that entry is blanked later.
    return texture_buttons[n].id;
}

char MWinTextures::GetTexButDrawExtra(int num, float *extra_w, float *extra_top, float *extra_bottom)
{
    // The outputs are written even for an invalid number, as zeros, so a caller may use them
    // without checking the result. Any of the three pointers may be null.
    bool ok = num >= 0 && num < texture_button_count;
    const _MWinTextureButton *b = ok ? &texture_buttons[num] : nullptr;
    if (extra_w)
        *extra_w = b ? b->extra_w : 0;
    if (extra_top)
        *extra_top = b ? b->extra_top : 0;
    if (extra_bottom)
        *extra_bottom = b ? b->extra_bottom : 0;
    return ok;
}

const _MWinTextureButton *MWinTextures::GetTextureButton(int num) const
{
    return num >= 0 && num < texture_button_count ? &texture_buttons[num] : nullptr;
}

const _MWinTexture *MWinTextures::GetTexture(int num) const
{
    return num >= 0 && num < texture_count ? &textures[num] : nullptr;
}

// --- Drawing ---

const _MWinTextureButtonState *MWinTextures::DrawableState(int num, int state, EngTexture **texture)
{
    // Finds what can be drawn for a button state. The output texture is set only on success, so
    // callers must test the returned state before they use it.
    if (num < 0 || num >= texture_button_count)
        return nullptr;
    const _MWinTextureButton &b = texture_buttons[num];
    // A state out of range or without a texture falls back to state 0. The choice depends on the
    // registration only: if the chosen state's texture failed to load, nothing is drawn.
    if (state < 0 || state >= MWIN_NUM_TEXBUT_STATES || b.states[state].texture_num < 0)
        state = 0;
    const _MWinTextureButtonState *s = &b.states[state];
    if (s->texture_num < 0 || s->texture_num >= texture_count)
        return nullptr;
    EngTexture *t = textures[s->texture_num].texture;
    if (!t || !t->IsOk())
        return nullptr;
    *texture = t;
    return s;
}

// The colour of every quad: the given colour times the state's multiplier, either alone, or white.
static _ColourRGBA MWinTexturesQuadColour(const _MWinTextureButtonState *s, const _ColourRGBA *given)
{
    // Starting from white leaves the picture unchanged when neither colour is given. With both,
    // the channels multiply: a given alpha of 0.5 and a multiplier of 0.5 draw at 0.25.
    _ColourRGBA c = {1, 1, 1, 1};
    if (given)
        c = *given;
    if (s->use_colour)
    {
        c.r *= s->colour.r;
        c.g *= s->colour.g;
        c.b *= s->colour.b;
        c.a *= s->colour.a;
    }
    return c;
}

static void MWinTexturesDrawQuad(EngTexture *t, const _MWinTextureButtonState *s, const _ColourRGBA &c,
                                 float x, float y, float w, float h, float fl, float ft, float fr, float fb)
{
    // The fractions count within the state's rectangle, not the whole texture. For left 0.5 and
    // right 0.75, a fraction of 0.25 lands at 0.5625.
    const float dx = s->right - s->left, dy = s->bottom - s->top;
    t->PositionRatioed(x, y, w, h);
    t->DrawWithTextureCoordinatesAndColour(s->left + dx * fl, s->top + dy * ft, s->left + dx * fr,
                                           s->top + dy * fb, c.r, c.g, c.b, c.a);
}

char MWinTextures::RenderTextureButton(int num, int state, float x, float y, float w, float h,
                                       const _ColourRGBA *colour)
{
    EngTexture *t = nullptr;
    const _MWinTextureButtonState *s = DrawableState(num, state, &t);
    if (!s)
        return 0;
    const _MWinTextureButton &b = texture_buttons[num];
    // The extras are applied before slicing, so the end pieces sit at the edges of the enlarged
    // area. The extra width is split between both sides: x 100 and width 50 with 10 extra become
    // 95 and 60.
    if (b.extra_w != 0)
    {
        x -= b.extra_w * 0.5f;
        w += b.extra_w;
    }
    if (b.extra_top != 0)
    {
        // The top edge moves up while the bottom stays, which is why the height grows by the same
        // amount. With y 20, height 30, 4 extra above and 6 below, the button covers 16 to 56.
        y -= b.extra_top;
        h += b.extra_top;
    }
    if (b.extra_bottom != 0)
        h += b.extra_bottom;

    _MWinTexSlices cols, rows;
    MWinTexturesSliceAxis(x, w, b.draw_style_h, b.end_frac_h, b.end_size_h * eng_window_interface_scale_x,
                          1.0f, &cols);
    MWinTexturesSliceAxis(y, h, b.draw_style_v, b.end_frac_v, b.end_size_v * eng_window_interface_scale_y,
                          MWIN_TEX_VERTICAL_END_BOOST, &rows);
    const _ColourRGBA c = MWinTexturesQuadColour(s, colour);
    // Each row piece is combined with each column piece, so a button takes one, three or nine
    // quads, depending on which axes are sliced.
    for (int r = 0; r < rows.count; r++)
        for (int k = 0; k < cols.count; k++)
            MWinTexturesDrawQuad(t, s, c, cols.pos[k], rows.pos[r], cols.size[k], rows.size[r],
                                 cols.frac_from[k], rows.frac_from[r], cols.frac_to[k], rows.frac_to[r]);
    return 1;
}

char MWinTextures::RenderTextureButtonInArea(int num, int state, const _Dimension *area,
                                             const _ColourRGBA *colour)
{
    if (!area)
        return 0;
    return RenderTextureButton(num, state, area->x, area->y, area->width, area->height, colour);
}

char MWinTextures::RenderTextureButtonInAreaOffset(int num, int state, const _Dimension *area,
                                                   const float *offset, const _ColourRGBA *colour)
{
    if (!area)
        return 0;
    // A missing offset counts as zero. The offset moves the area without changing its size.
    float ox = offset ? offset[0] : 0, oy = offset ? offset[1] : 0;
    return RenderTextureButton(num, state, area->x + ox, area->y + oy, area->width, area->height, colour);
}

char MWinTextures::RenderTextureButtonPart(int num, int state, float x, float y, float w, float h, float fl,
                                           float ft, float fr, float fb, const _ColourRGBA *colour)
{
    EngTexture *t = nullptr;
    const _MWinTextureButtonState *s = DrawableState(num, state, &t);
    if (!s)
        return 0;
    // Draws one quad from a chosen part of the state's picture, stretched over the given area.
    // Neither the extras nor the slicing of RenderTextureButton apply here.
    MWinTexturesDrawQuad(t, s, MWinTexturesQuadColour(s, colour), x, y, w, h, fl, ft, fr, fb);
    return 1;
}

// --- Graphics objects ---

char MWinTextures::CreateTextures()
{
    // Creating twice is reported, and then the old objects are released and all textures are
    // loaded afresh.
    if (loaded)
    {
        DebugError(ENG_FUNC, "Textures already loaded");
        DestroyTextures();
    }
    char ok = 1;
    char name[MWIN_ID_SIZE];
    for (int i = 0; i < texture_count; i++)
    {
        _MWinTexture &t = textures[i];
        // After a failed load some objects may still exist although loaded is 0, so the old one is
        // deleted before its pointer is replaced.
        delete t.texture;
        std::snprintf(name, sizeof(name), "MWinTextures:%d", i);
        t.texture = new (std::nothrow) EngTexture(name);
        if (!t.texture)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            ok = 0;
            // One failure does not end the loop, so the remaining textures still load and can be
            // drawn.
            continue;
        }
        // Every texture of the toolkit is a TGA picture, whatever its file is called.
        if (!t.texture->LoadFromFileUsingExt(t.file, t.load_opt1, t.load_opt2, ETFE_TGA, 0))
        {
            delete t.texture;
            t.texture = nullptr;
            ok = 0;
        }
    }
    // Set only when every texture loaded. DrawableState looks at each texture object rather than
    // at this flag, so a partial load still draws what it has.
    loaded = ok;
    return ok;
}

void MWinTextures::DestroyTextures()
{
    // The call is reported but goes on, so it also clears what a partly failed CreateTextures left
    // behind.
    if (!loaded)
        DebugError(ENG_FUNC, "Textures not loaded");
    for (int i = 0; i < texture_count; i++)
    {
        _MWinTexture &t = textures[i];
        if (!t.texture)
            continue;
        t.texture->Unload();
        delete t.texture;
        t.texture = nullptr;
    }
    // The ids, files and buttons stay registered, so CreateTextures can load the same set again.
    loaded = 0;
}
