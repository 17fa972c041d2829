#pragma once
// EngTexture: a picture on the graphics card with the quad that draws it. A texture has one level,
// or, when it is made mipmapped (pictures seen at a slant or far smaller than their size: cards,
// card backs, the table), a chain of smaller levels that the device makes from the picture. The
// portable front forwards to its Direct3D 9 half (EngTextureDX9) when the main device type is
// Direct3D 9; with any other type every operation does nothing and answers false, 0 or null.
//
// Device resources do not survive the device: owners unload their textures when the graphics
// objects are destroyed and load them again from their files when they are created. Positions,
// colours and texture coordinates do not survive an unload either.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

#include <functional>

class EngTextureDX9;
struct _EngTextureCornersInfo;

// The kind of an image file by its extension.
enum _EngTextureFileExt
{
    ETFE_UNKNOWN = 0,
    ETFE_BMP = 1,
    ETFE_TGA = 2,
    ETFE_JPG = 3,
    ETFE_PNG = 4,
    ETFE_GIF = 5,
    ETFE_DDS = 6,
};

// Texture coordinates of a quad.
struct _TexCoords
{
    float left, top, right, bottom;
};

// Writes rows first_row to first_row + rows - 1 of a texture's picture into pixels: rows x the
// texture's width pixels of 4 bytes (blue, green, red, alpha, as EngTga holds them); false stops
// the writing.
using EngTextureStripFill = std::function<bool(int first_row, int rows, unsigned char *pixels)>;

// Settings of a part copy between textures; none are supported (callers pass null).
struct _EngTextureCopyPartSettings;

// The record of a pixel-data lock (see EngTextureDX9::PrepareToGetPixelData).
struct _EngTextureGetPixelDataInfo
{
    EngUInt32 format; // the texture's format (_D3DFORMAT value)
    EngInt32 pitch;   // bytes between rows
    void *data;       // the locked pixels; null when no lock is held
};

class EngTexture
{
public:
    // The name is a label only; unless defer is set the texture is constructed at once.
    explicit EngTexture(const char *name = nullptr, char defer = 0);
    ~EngTexture();
    EngTexture(const EngTexture &) = delete;
    EngTexture &operator=(const EngTexture &) = delete;

    // A fresh back end replaces any earlier one; refused while a texture is loaded.
    bool Construct(const char *name);
    // Releases the device texture and its quad; the object stays and can be loaded again.
    void Unload();
    bool IsOk();
    int GetWidth();
    int GetHeight();
    EngTextureDX9 *GetDX9() const { return m_dx9; }

    // The textures loaded or created from now on have a chain of smaller levels (kept over
    // unloads; off for a new object).
    void SetMipmapped(char on) { m_mipmapped = on; }
    char IsMipmapped() const { return m_mipmapped; }
    // The pictures loaded from now on are sources read on the processor (a picture composed
    // from them is what is drawn): they keep their pixels there and reach the graphics device
    // only if drawn after all (kept over unloads; off for a new object).
    void SetReadOnProcessor(char on) { m_read_on_processor = on; }
    char IsReadOnProcessor() const { return m_read_on_processor; }

    // --- Loading and creating ---
    // Loads an image file; with_alpha asks for a format with alpha, and alpha types other than
    // 2 and 9 then fill the alpha channel from the pixels' brightness.
    bool LoadFromFile(const char *file, char with_alpha, char alpha_type, char unused);
    // The size a picture file's header claims, read without decoding its pixels; false for a
    // file that is no readable picture of the known kinds or is cut short.
    static bool GetImageFileSize(const char *file, int *width, int *height);
    // As LoadFromFile for bmp, tga, jpg and png files; dat_kind names the kind a ".dat" file holds.
    bool LoadFromFileUsingExt(const char *file, char with_alpha, char alpha_type, _EngTextureFileExt dat_kind,
                              char unused);
    // Empty textures; the size created is written back.
    bool CreateEmpty(int *width, int *height, char with_alpha);
    bool CreateEmpty2D(int *width, int *height, char with_alpha);
    // Not available with Direct3D 9: report 'NIMP' and give false.
    bool LoadFromFileToMemory(const char *file);
    bool LoadFromFileAndShrinkToHalfSize(const char *file);
    bool LoadFromTextureInMemory(_TexCoords *coords);
    bool IsTextureLoadedToMemory();
    bool CanLoadToMemory() { return false; }

    // --- Device binding ---
    bool SetDeviceTextureToTexture();
    void Set3dDrawDir(char dir);

    // --- The quad ---
    void PositionPure(float x, float y, float w, float h);
    void PositionPureToDimension(const _Dimension *d);
    void PositionRatioed(float x, float y, float w, float h);
    void PositionRatioedFromInts(int x, int y, int w, int h);
    void PositionRatioedToDimension(const _Dimension *d);
    void SetPositions3dVec3(char layout, _Vector3d *a, _Vector3d *b);
    void SetTextureCoordinates(float left, float top, float right, float bottom);
    void SetTexCoords(const _TexCoords *coords);
    void SetColour(float r, float g, float b, float a);
    void SetColourFromRGBA(const float *rgba);
    void SetAlpha(float a);
    void SetNormal(float x, float y, float z);
    void Draw();
    void DrawAtPure(const _Dimension *d);
    void DrawAtRatioed(const _Dimension *d);
    void DrawWithColour(float r, float g, float b, float a);
    void DrawWithTextureCoordinates(float left, float top, float right, float bottom);
    void DrawWithTexCoords(const _TexCoords *coords);
    void DrawWithTextureCoordinatesAndColour(float left, float top, float right, float bottom, float r,
                                             float g, float b, float a);
    void DrawWithTextureCoordinatesAndColourRGBA(float left, float top, float right, float bottom,
                                                 const float *rgba);
    void DrawWithCorners(_EngTextureCornersInfo *corners);

    // --- Pixel operations ---
    // Writes the whole picture of a texture that holds none yet (just created empty), a strip of
    // rows at a time from the top: a strip goes to the graphics device as soon as it is written,
    // so that only it is held on the processor. False when fill stops it (the rows before stay
    // written, the rows after hold what a new texture holds) or the texture cannot be written.
    bool FillInStrips(const EngTextureStripFill &fill);
    bool SetTextureFromExternalPixelDataBuffer(unsigned char *data, char four_bytes);
    // Sets the channels of a region to factor x 255 (negative factors leave their channel; a
    // negative width or height means the whole texture).
    bool TransformPixels(int x, int y, int w, int h, float r, float g, float b, float a);
    bool CopyPartFromAnotherTexture(EngTexture *from, float fx, float fy, float fw, float fh, float tx,
                                    float ty, float tw, float th, char blend,
                                    _EngTextureCopyPartSettings *settings);
    bool CopyPartFromAnotherTextureInts(EngTexture *from, int fx, int fy, int fw, int fh, int tx, int ty,
                                        int tw, int th, char blend, _EngTextureCopyPartSettings *settings);

private:
    bool Create();
    bool IsDX9() const;

    EngTextureDX9 *m_dx9;
    char m_mipmapped = 0;
    char m_read_on_processor = 0;
};

_EngTextureFileExt EngTextureGetFileExtFromName(const char *name, _EngTextureFileExt dat_kind);
// The alpha that alpha type gives a pixel of this colour.
unsigned char EngTexture_GetPixelAlphaFromBrightness(char alpha_type, unsigned char r, unsigned char g,
                                                     unsigned char b);
