/*
 * Forwards texture work to a Direct3D 9 back end that is made on demand and owned through m_dx9.
 * The load and create calls make it through Create; Unload releases what it holds but keeps the
 * object for the next load, while Construct and the destructor delete it. Position, colour and
 * coordinate calls prepare the quad for a later Draw and belong after a load, since the forwarding
 * macro drops them while no texture is created. Two free functions stand beside the class: one
 * tells an image's kind from its file name, the other derives a pixel's alpha from its colour.
 */
#include "engine/graphics/EngTexture.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngTextureDX9.h"

#include <cstring>
#include <new>
#include <strings.h>

// --- Free functions ---

_EngTextureFileExt EngTextureGetFileExtFromName(const char *name, _EngTextureFileExt dat_kind)
{
    if (!name)
        return ETFE_UNKNOWN;
    const size_t n = strlen(name);
    if (n <= 3)
        return ETFE_UNKNOWN;
    const char *ext;
    // Only a dot four or five characters from the end counts. "a.jpeg" has n = 6 and its dot at
    // index 1, which is n - 5, so ext starts at index 2; "a.ps" has no dot at either place and is
    // unknown.
    if (name[n - 4] == '.')
        ext = name + n - 3;
    else if (n >= 5 && name[n - 5] == '.')
        ext = name + n - 4;
    else
        return ETFE_UNKNOWN;
    struct Kind
    {
        const char *ext;
        _EngTextureFileExt kind;
    };
    static const Kind kinds[] = {{"bmp", ETFE_BMP}, {"tga", ETFE_TGA}, {"jpg", ETFE_JPG}, {"jpeg", ETFE_JPG},
                                 {"png", ETFE_PNG}, {"gif", ETFE_GIF}, {"dds", ETFE_DDS}};
    for (const Kind &k : kinds)
        if (strcasecmp(ext, k.ext) == 0)
            return k.kind;
    // The name cannot tell what a ".dat" file holds, so the caller's dat_kind is handed back
    // unchecked.
    if (strcasecmp(ext, "dat") == 0)
        return dat_kind;
    return ETFE_UNKNOWN;
}

unsigned char EngTexture_GetPixelAlphaFromBrightness(char alpha_type, unsigned char r, unsigned char g,
                                                     unsigned char b)
{
    // The counters are static and so last for the whole program run: a picture with many pixels of
    // such a type cannot flood the log.
    static int warnings_from_file = 0, warnings_unknown = 0;
    // Types 3 to 5 fade out dark pixels and judge by the brightest channel; types 6 to 8 fade out
    // pale ones and judge by the darkest. Pure red (mx = 255, mn = 0) therefore comes out opaque
    // under all six.
    const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    switch (alpha_type)
    {
        case 0:
        case 9:
            return 255;
        case 1:
            return 0;
        case 2:
            if (warnings_from_file < 20)
            {
                warnings_from_file++;
                DebugDoString("Alpha from file specified", DEBUG_MSG_WARNING, 0);
            }
            return 0;
        case 3:
            return (unsigned char)mx;
        case 4:
            // Ramp over 32 to 63: 32 gives 0, 40 gives 64 and 63 gives 248. The factor is at most
            // 31, so the product fits a byte.
            return mx < 32 ? 0 : (mx < 64 ? (unsigned char)((mx - 32) * 8) : 255);
        case 5:
            return mx < 32 ? (unsigned char)(mx * 8) : 255;
        case 6:
            return (unsigned char)(255 - mn);
        case 7:
            // The falling ramp runs over 192 to 223: 192 gives 31 x 8 = 248, 208 gives 120 and 223
            // gives 0, which meets the 0 used above it.
            return mn < 192 ? 255 : (mn < 224 ? (unsigned char)((223 - mn) * 8) : 0);
        case 8:
            // The same slope shifted up to the end of the range: 224 gives 248 and only 255 gives
            // 0.
            return mn < 224 ? 255 : (unsigned char)((255 - mn) * 8);
        default:
            if (warnings_unknown < 5)
            {
                warnings_unknown++;
                DebugError(ENG_FUNC, "Unknown alpha type %d", alpha_type);
            }
            return 0;
    }
}

// --- Life cycle ---

EngTexture::EngTexture(const char *name, char defer) : m_dx9(nullptr)
{
    // Deferred or not, the new object has no back end yet; the first load or create call makes it.
    if (defer)
    {
        if (name)
            DebugError(ENG_FUNC, "Cannot set name if not contstructing.");
        return;
    }
    Construct(name);
}

EngTexture::~EngTexture()
{
    // Neither this nor Unload tests the device type, so the back end is freed even if the main
    // device type has changed since it was made.
    Unload();
    delete m_dx9;
    m_dx9 = nullptr;
}

bool EngTexture::IsDX9() const
{
    return eng_main_device_type == ENG_DEVICE_TYPE_DX9;
}

bool EngTexture::Construct(const char *name)
{
    // Deleting the back end here would take a loaded texture with it, so the caller has to call
    // Unload first.
    if (m_dx9 && m_dx9->IsCreated())
    {
        DebugError(ENG_FUNC, "Must be called before loading textures.");
        return false;
    }
    delete m_dx9;
    m_dx9 = nullptr;
    return true;
}

bool EngTexture::Create()
{
    if (!IsDX9())
        return false;
    // An existing back end is reused, so loading again after an Unload allocates nothing here.
    if (m_dx9)
        return true;
    // The nothrow form turns a failed allocation into a null pointer, which the test below reports
    // as a plain false.
    m_dx9 = new (std::nothrow) EngTextureDX9(this);
    if (!m_dx9)
    {
        DebugError(ENG_FUNC, "No memory (DX9)");
        return false;
    }
    return true;
}

void EngTexture::Unload()
{
    if (m_dx9)
        m_dx9->Release();
}

bool EngTexture::IsOk()
{
    return m_dx9 && m_dx9->IsCreated();
}
int EngTexture::GetWidth()
{
    // The 0 stands for a missing back end only. After an Unload the back end still exists and
    // gives its own answer.
    return m_dx9 ? m_dx9->GetWidth() : 0;
}
int EngTexture::GetHeight()
{
    return m_dx9 ? m_dx9->GetHeight() : 0;
}

// --- Loading and creating ---

bool EngTexture::LoadFromFile(const char *file, char with_alpha, char alpha_type, char unused)
{
    if (!Create())
        return false;
    return m_dx9->LoadFromFile(file, with_alpha, alpha_type);
}

bool EngTexture::LoadFromFileUsingExt(const char *file, char with_alpha, char alpha_type,
                                      _EngTextureFileExt dat_kind, char unused)
{
    if (!Create())
        return false;
    _EngTextureFileExt kind = EngTextureGetFileExtFromName(file, dat_kind);
    // Relies on the order of the enum: bmp (1) to png (4) pass, while gif (5) and dds (6) are
    // refused although their names are recognised. It also stops a dat_kind outside that range.
    // The kind only admits the file; it is not passed on to the loader.
    if (kind < ETFE_BMP || kind > ETFE_PNG)
    {
        DebugError(ENG_FUNC, "Unknown extension in file <%s>", file ? file : "");
        return false;
    }
    return m_dx9->LoadFromFile(file, with_alpha, alpha_type);
}

bool EngTexture::CreateEmpty(int *width, int *height, char with_alpha)
{
    if (!Create())
        return false;
    return m_dx9->DoCreateEmptyTexture(width, height, with_alpha, 0, 0, 0);
}

bool EngTexture::CreateEmpty2D(int *width, int *height, char with_alpha)
{
    if (!Create())
        return false;
    // Differs from CreateEmpty only in the fourth argument, which is 1 here.
    return m_dx9->DoCreateEmptyTexture(width, height, with_alpha, 1, 0, 0);
}

bool EngTexture::LoadFromFileToMemory(const char *file)
{
    // This and the three functions below fail on every device type and make no back end.
    DebugErrorCode(ENG_FUNC, 'NIMP');
    return false;
}

bool EngTexture::LoadFromFileAndShrinkToHalfSize(const char *file)
{
    DebugErrorCode(ENG_FUNC, 'NIMP');
    return false;
}

bool EngTexture::LoadFromTextureInMemory(_TexCoords *coords)
{
    DebugErrorCode(ENG_FUNC, 'NIMP');
    return false;
}

bool EngTexture::IsTextureLoadedToMemory()
{
    DebugErrorCode(ENG_FUNC, 'NIMP');
    return false;
}

// --- Device binding and the quad ---

bool EngTexture::SetDeviceTextureToTexture()
{
    // Asks only for a back end, not for a created texture as the macro below does; with an empty
    // back end the answer is the back end's.
    return IsDX9() && m_dx9 && m_dx9->SetDx9D3dDeviceTextureToTexture();
}

void EngTexture::Set3dDrawDir(char dir)
{
    if (IsDX9() && m_dx9)
        m_dx9->Set3dDrawDir(dir);
}

// Skips the call, and the evaluation of its arguments, unless a texture is created. The do-while
// wrapper makes it a single statement, which lets SetTexCoords use it as an else branch.
#define ENG_TEXTURE_FORWARD(call)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (IsDX9() && m_dx9 && m_dx9->IsCreated())                                                          \
            m_dx9->call;                                                                                     \
    } while (0)

void EngTexture::PositionPure(float x, float y, float w, float h)
{
    ENG_TEXTURE_FORWARD(PositionPure(x, y, w, h));
}

void EngTexture::PositionPureToDimension(const _Dimension *d)
{
    // A null rectangle changes nothing, so DrawAtPure with null still draws, with the position the
    // quad already has.
    if (d)
        PositionPure(d->x, d->y, d->width, d->height);
}

void EngTexture::PositionRatioed(float x, float y, float w, float h)
{
    ENG_TEXTURE_FORWARD(PositionRatioed(x, y, w, h));
}

void EngTexture::PositionRatioedFromInts(int x, int y, int w, int h)
{
    PositionRatioed((float)x, (float)y, (float)w, (float)h);
}

void EngTexture::PositionRatioedToDimension(const _Dimension *d)
{
    if (d)
        PositionRatioed(d->x, d->y, d->width, d->height);
}

void EngTexture::SetPositions3dVec3(char layout, _Vector3d *a, _Vector3d *b)
{
    ENG_TEXTURE_FORWARD(SetPositions3dVec3(layout, a, b));
}

void EngTexture::SetTextureCoordinates(float left, float top, float right, float bottom)
{
    ENG_TEXTURE_FORWARD(SetTextureCoordinates(left, top, right, bottom));
}

void EngTexture::SetTexCoords(const _TexCoords *c)
{
    // Null does not mean "keep the coordinates": it asks the back end for its automatic ones.
    if (c)
        SetTextureCoordinates(c->left, c->top, c->right, c->bottom);
    else
        ENG_TEXTURE_FORWARD(SetAutoTextureCoordinates());
}

void EngTexture::SetColour(float r, float g, float b, float a)
{
    ENG_TEXTURE_FORWARD(TextureBufferSetColour(r, g, b, a, 0));
}

void EngTexture::SetColourFromRGBA(const float *rgba)
{
    // Null stands for opaque white, not for the colour set before.
    if (rgba)
        SetColour(rgba[0], rgba[1], rgba[2], rgba[3]);
    else
        SetColour(1, 1, 1, 1);
}

void EngTexture::SetAlpha(float a)
{
    // Alpha is set together with white, so a tint set earlier is lost. To keep a tint, pass all
    // four values to SetColour.
    SetColour(1, 1, 1, a);
}

void EngTexture::SetNormal(float x, float y, float z)
{
    ENG_TEXTURE_FORWARD(TextureBufferSetNormal(x, y, z));
}

void EngTexture::Draw()
{
    ENG_TEXTURE_FORWARD(Draw());
}

void EngTexture::DrawAtPure(const _Dimension *d)
{
    PositionPureToDimension(d);
    Draw();
}

void EngTexture::DrawAtRatioed(const _Dimension *d)
{
    PositionRatioedToDimension(d);
    Draw();
}

void EngTexture::DrawWithColour(float r, float g, float b, float a)
{
    SetColour(r, g, b, a);
    Draw();
}

void EngTexture::DrawWithTextureCoordinates(float left, float top, float right, float bottom)
{
    SetTextureCoordinates(left, top, right, bottom);
    Draw();
}

void EngTexture::DrawWithTexCoords(const _TexCoords *c)
{
    SetTexCoords(c);
    Draw();
}

void EngTexture::DrawWithTextureCoordinatesAndColour(float left, float top, float right, float bottom,
                                                     float r, float g, float b, float a)
{
    // Coordinates and colour go first because Draw takes no arguments and relies on what has been
    // set.
    SetTextureCoordinates(left, top, right, bottom);
    SetColour(r, g, b, a);
    Draw();
}

void EngTexture::DrawWithTextureCoordinatesAndColourRGBA(float left, float top, float right, float bottom,
                                                         const float *rgba)
{
    SetTextureCoordinates(left, top, right, bottom);
    SetColourFromRGBA(rgba);
    Draw();
}

void EngTexture::DrawWithCorners(_EngTextureCornersInfo *corners)
{
    ENG_TEXTURE_FORWARD(DrawWithCorners(corners));
}

// --- Pixel operations ---

bool EngTexture::FillInStrips(const EngTextureStripFill &fill)
{
    // Makes no back end of its own, so without an earlier create or load call the answer is false
    // and fill is not called.
    return IsDX9() && m_dx9 && m_dx9->FillInStrips(fill);
}

bool EngTexture::SetTextureFromExternalPixelDataBuffer(unsigned char *data, char four_bytes)
{
    return IsDX9() && m_dx9 && m_dx9->SetTextureFromExternalPixelDataBuffer(data, four_bytes);
}

bool EngTexture::TransformPixels(int x, int y, int w, int h, float r, float g, float b, float a)
{
    // Only a missing back end under Direct3D 9 is logged; any other device type gives false
    // silently.
    if (!IsDX9() || !m_dx9)
    {
        if (IsDX9())
            DebugError(ENG_FUNC, "Texture not ok");
        return false;
    }
    return m_dx9->TransformPixels(x, y, w, h, r, g, b, a);
}

bool EngTexture::CopyPartFromAnotherTexture(EngTexture *from, float fx, float fy, float fw, float fh,
                                            float tx, float ty, float tw, float th, char blend,
                                            _EngTextureCopyPartSettings *settings)
{
    if (!IsDX9())
        return false;
    // Settings are refused outright rather than ignored, so that no copy runs with its options
    // dropped.
    if (settings)
    {
        DebugError(ENG_FUNC, "Cps not implemeted yet");
        return false;
    }
    if (!m_dx9)
    {
        DebugError(ENG_FUNC, "To texture not ok");
        return false;
    }
    return m_dx9->CopyPartFromAnotherTextureWithColour(from, fx, fy, fw, fh, tx, ty, tw, th, blend, nullptr);
}

bool EngTexture::CopyPartFromAnotherTextureInts(EngTexture *from, int fx, int fy, int fw, int fh, int tx,
                                                int ty, int tw, int th, char blend,
                                                _EngTextureCopyPartSettings *settings)
{
    // The checks are left to the float version. Whole numbers up to 16777216 convert to float
    // exactly, so pixel positions lose nothing.
    return CopyPartFromAnotherTexture(from, (float)fx, (float)fy, (float)fw, (float)fh, (float)tx, (float)ty,
                                      (float)tw, (float)th, blend, settings);
}
