// The drawing half of the boards: the background and table pictures composed in memory (grey,
// the picture tiled and mirrored, the gradient, the table's shape mask), their textures, the
// table's 5 x 4 quad under the cards and its drawing.

#include "screens/options/Sets.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMain.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "engine/graphics/EngTriangleList.h"
#include "screens/options/SetsPictureCache.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int kTableColumns = 5;
constexpr int kTableRows = 4;
constexpr unsigned kTableTriangles = 2 * kTableColumns * kTableRows;

// The tiles along one axis of S pixels for a tiling value (1, 2 or 4 of them).
struct SetsTile
{
    int start, size;
    char mirrored;
};

int SetsTilesOnAxis(int tiling, int s, SetsTile *tiles)
{
    switch (tiling)
    {
        case 0:
            tiles[0] = {0, s, 0};
            return 1;
        case 1:
        case 2:
            tiles[0] = {0, s / 2, 0};
            tiles[1] = {s / 2, s / 2, (char)(tiling == 2)};
            return 2;
        default: // 3 and 4
            for (int i = 0; i < 4; i++)
                tiles[i] = {(i & 1 ? s / 4 : 0) + (i & 2 ? s / 2 : 0), s / 4, (char)(tiling == 4 && (i & 1))};
            return 4;
    }
}
} // namespace

// --- Sizes and settings ---

void Sets::SetTableArea(_EngLayout layout, float x, float y, float width, float height, char centre_x,
                        char centre_y)
{
    // Phone and tablet layouts keep a rectangle of their own that this platform never draws.
    if (EngLayoutIsMobile(EngLayoutGetLayout(layout)))
        return;
    m_table_x = centre_x ? x - width / 2 : x;
    m_table_y = centre_y ? y - height / 2 : y;
    m_table_w = width;
    m_table_h = height;
}

char Sets::SetTextureQuality(EngUInt8 quality)
{
    m_quality = quality;
    return true;
}

int Sets::GetTableImageSize(EngUInt8 quality)
{
    return quality == 0 ? 512 : quality == 1 ? 1024 : 2048;
}

int Sets::GetShownTableImageSize(EngUInt8 quality, int width, int height)
{
    // The quality's size is the most; a window smaller than that shows the table in fewer
    // pixels, so the picture is held at the window's longer side (more would only be filtered
    // away: a 2048 picture with its smaller copies takes 21 MiB, one of 1280 for a window of
    // 1280 x 1024 8 MiB), rounded up to a multiple of 64 so that its first smaller levels halve
    // it exactly, and never less than 512. Without a window the quality's size holds.
    const int most = GetTableImageSize(quality);
    const int longer = width > height ? width : height;
    if (longer <= 0)
        return most;
    int size = (longer + 63) / 64 * 64;
    if (size < 512)
        size = 512;
    return size < most ? size : most;
}

int Sets::GetBackgroundImageSize(EngUInt8 quality)
{
    return GetTableImageSize(quality) / 2;
}

EngTexture *Sets::GetBackgroundTexture()
{
    if ((m_board.bgType != 1 && m_board.bgType != 2) || !m_background_texture || !m_background_texture->IsOk())
        return nullptr;
    return m_background_texture.get();
}

void Sets::ReleaseGraphics()
{
    if (m_table_triangles)
        m_table_triangles->Destroy();
    if (m_table_texture)
        m_table_texture->Unload();
    if (m_background_texture)
        m_background_texture->Unload();
}

// --- Composing the pictures ---

char Sets::BoardApplyTextureToData(char background, EngTga *image)
{
    if (!image || !image->GetData() || image->GetWidth() < 256 || image->GetHeight() < 256 ||
        image->GetBitsPerPixel() != 32)
        return false;
    const EngInt32 type = background ? m_board.bgType : m_board.tableType;
    const char *path;
    if (type == 1)
        path = GetStandardTextureFilename(background ? m_board.bgStdTex : m_board.tableStdTex);
    else if (type == 2)
        path = background ? m_board.bgFilename : m_board.tableFilename;
    else
        return true;
    if (!path || !path[0])
        return true;
    if (!EngFileExists(path, false))
    {
        DebugError(ENG_FUNC, "File does not exist: <%s>", path);
        return false;
    }
    EngTexture picture("Sets picture");
    picture.SetReadOnProcessor(1);
    const char with_alpha = EngTextureGetFileExtFromName(path, ETFE_UNKNOWN) != ETFE_GIF;
    if (!picture.LoadFromFile(path, with_alpha, 2, 0))
    {
        DebugError(ENG_FUNC, "Could not load file <%s>", path);
        return false;
    }
    const EngInt32 *tiling = background ? m_board.bgTiling : m_board.tableTiling;
    const int w = image->GetWidth(), h = image->GetHeight();
    const int pw = picture.GetWidth(), ph = picture.GetHeight();
    SetsTile columns[4], rows[4];
    int num_columns = 0, num_rows = 0;
    if (tiling[0] <= 0 && tiling[1] <= 0)
    {
        num_columns = SetsTilesOnAxis(0, w, columns);
        num_rows = SetsTilesOnAxis(0, h, rows);
    }
    else if (tiling[0] >= 0 && tiling[1] >= 0 && tiling[0] <= 4 && tiling[1] <= 4)
    {
        num_columns = SetsTilesOnAxis(tiling[0], w, columns);
        num_rows = SetsTilesOnAxis(tiling[1], h, rows);
    }
    for (int r = 0; r < num_rows; r++)
        for (int c = 0; c < num_columns; c++)
            image->FillFromTexture(0, 0, pw, ph, &picture, columns[c].start, rows[r].start, columns[c].size,
                                   rows[r].size, columns[c].mirrored, rows[r].mirrored, ETGA_ALPHA_COLOUR_ONLY, 1.0f);
    picture.Unload();
    return true;
}

namespace
{
// The weights of the two gradient colours at a pixel (types 1 to 7), X and Y the last column and row.
void GradientWeights(int type, float X, float Y, float fx, float fy, float *w1, float *w2)
{
    switch (type)
    {
        case 1:
            *w1 = 255.0f, *w2 = 0.0f;
            break;
        case 2:
            *w1 = 255.0f * fy / Y, *w2 = 255.0f * (Y - fy) / Y;
            break;
        case 3:
            *w1 = 255.0f * (X - fx) / X, *w2 = 255.0f * fx / X;
            break;
        case 4:
            *w1 = 255.0f * ((X - fx) + fy) / (X + Y), *w2 = 255.0f - *w1;
            break;
        case 5:
            *w1 = 255.0f * (fx + fy) / (X + Y), *w2 = 255.0f - *w1;
            break;
        case 6:
            *w1 = 255.0f * ((X - fx) + (Y - fy)) / (X + Y), *w2 = 255.0f - *w1;
            break;
        default: // 7
            *w1 = 255.0f * (fx + (Y - fy)) / (X + Y), *w2 = 255.0f - *w1;
            break;
    }
}

// The gradient's value of one channel before it is laid over the picture's.
float GradientValue(float c1, float c2, float w1, float w2)
{
    return (float)(int)(c1 * w1 + c2 * w2);
}

// A channel g of the gradient laid over a channel p of the picture.
unsigned char GradientOver(float g, float p)
{
    float v = 255.0f - (255.0f - g) * (255.0f - p) / 127.0f;
    v = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
    return (unsigned char)(int)v;
}
} // namespace

void Sets::BoardApplyGradientToPixel(EngUInt8 mode, int x, int y, EngUInt32 *pixel, int width, int height)
{
    if (mode == 1 || mode == 2)
    {
        const char background = mode == 2;
        memcpy(m_grad_c1, background ? m_board.bgColour1 : m_board.tableColour1, sizeof(m_grad_c1));
        memcpy(m_grad_c2, background ? m_board.bgColour2 : m_board.tableColour2, sizeof(m_grad_c2));
        m_grad_type = background ? m_board.bgGradientType : m_board.tableGradientType;
        m_grad_x = (float)(width - 1);
        m_grad_y = (float)(height - 1);
        return;
    }
    if (!pixel || m_grad_type <= 0 || m_grad_type > 7)
        return;
    float w1, w2;
    GradientWeights(m_grad_type, m_grad_x, m_grad_y, (float)x, (float)y, &w1, &w2);
    EngUInt32 value = *pixel;
    for (int k = 0; k < 3; k++)
    {
        // Channel k is red, green, blue: bits 16, 8, 0.
        const int shift = 16 - 8 * k;
        const float g = GradientValue(m_grad_c1[k], m_grad_c2[k], w1, w2);
        const float p = (float)((value >> shift) & 0xFF);
        value = (value & ~(0xFFu << shift)) | ((EngUInt32)GradientOver(g, p) << shift);
    }
    *pixel = value;
}

char Sets::BoardApplyGradientToData(char background, EngTga *image)
{
    if (!image || !image->GetData() || image->GetWidth() <= 255 || image->GetHeight() <= 255 ||
        image->GetBitsPerPixel() != 32)
        return false;
    const int w = image->GetWidth(), h = image->GetHeight();
    BoardApplyGradientToPixel(background ? 2 : 1, 0, 0, nullptr, w, h);
    const int type = m_grad_type;
    if (type <= 0 || type > 7)
        return true;
    // What BoardApplyGradientToPixel gives, pixel by pixel, found in tables: the weights follow
    // from one whole number per pixel (its row, its column or a sum of both, all exact in
    // floating point), and a channel's result from the gradient's whole value and the picture's.
    const int keys = w + h - 1;
    std::vector<int> values((size_t)keys * 3);
    std::vector<char> known((size_t)keys, 0);
    // Laid-over channels for gradient values 0 to 255, each row of 256 made when first needed.
    std::vector<unsigned char> over((size_t)256 * 256);
    std::vector<char> over_made(256, 0);
    auto over_row = [&](int g) -> const unsigned char *
    {
        if (g < 0 || g > 255)
            return nullptr;
        if (!over_made[(size_t)g])
        {
            for (int p = 0; p < 256; p++)
                over[(size_t)g * 256 + (size_t)p] = GradientOver((float)g, (float)p);
            over_made[(size_t)g] = 1;
        }
        return &over[(size_t)g * 256];
    };
    unsigned char *data = image->GetData();
    for (int y = 0; y < h; y++)
    {
        unsigned char *row = data + (size_t)y * w * 4;
        for (int x = 0; x < w; x++)
        {
            int key;
            switch (type)
            {
                case 1: key = 0; break;
                case 2: key = y; break;
                case 3: key = x; break;
                case 4: key = (w - 1 - x) + y; break;
                case 5: key = x + y; break;
                case 6: key = (w - 1 - x) + (h - 1 - y); break;
                default: key = x + (h - 1 - y); break;
            }
            int *g = &values[(size_t)key * 3];
            if (!known[(size_t)key])
            {
                float w1, w2;
                GradientWeights(type, m_grad_x, m_grad_y, (float)x, (float)y, &w1, &w2);
                for (int k = 0; k < 3; k++)
                    g[k] = (int)GradientValue(m_grad_c1[k], m_grad_c2[k], w1, w2);
                known[(size_t)key] = 1;
            }
            unsigned char *at = row + (size_t)x * 4;
            // Bytes 2, 1, 0 are red, green, blue.
            for (int k = 0; k < 3; k++)
            {
                unsigned char &channel = at[2 - k];
                const unsigned char *table = over_row(g[k]);
                channel = table ? table[channel] : GradientOver((float)g[k], (float)channel);
            }
        }
    }
    return true;
}

// --- The table ---

void Sets::SetTablePictureFile(const char *path, unsigned long long program_stamp)
{
    m_table_picture_file = path ? path : "";
    m_program_stamp = program_stamp;
}

namespace
{
const char *TableMaskFile(const _SetsBoard &board, char *buffer, size_t size)
{
    snprintf(buffer, size, "%s%d%s", "Data\\Boards\\BoardShape", (int)board.tableShape + 1, ".png");
    return buffer;
}
} // namespace

bool Sets::ComposeTablePicture(int size, EngTga *image)
{
    if (!image->CreateWithColour(size, size, 32, 0.5f, 0.5f, 0.5f, 1.0f))
    {
        DebugError(ENG_FUNC, "Could not create empty tga data");
        return false;
    }
    bool whole = BoardApplyTextureToData(false, image);
    whole = BoardApplyGradientToData(false, image) && whole;
    // The shape is read once the picture it is laid over has let go of its own, so that the two
    // are not held at once.
    char mask_file[1024];
    TableMaskFile(m_board, mask_file, sizeof(mask_file));
    EngTga mask;
    bool have_mask = false;
    {
        EngTexture mask_texture("Sets mask");
        mask_texture.SetReadOnProcessor(1);
        if (mask_texture.LoadFromFile(mask_file, 1, 2, 0))
        {
            have_mask = mask.CreateFromTexture(&mask_texture);
            mask_texture.Unload();
        }
    }
    if (have_mask)
    {
        whole = image->FillFromOtherTga(0, 0, -1, -1, &mask, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_MULTIPLY, 0, 1.0f, 0) &&
                whole;
        mask.Destroy();
    }
    // A shape whose file is there but did not load is a fault of this start, not of the board.
    else if (EngFileExists(mask_file, false))
        whole = false;
    return whole;
}

bool Sets::CreateTableTexture(int size)
{
    if (!m_table_texture)
    {
        DebugError(ENG_FUNC, "No tex.");
        return false;
    }
    m_table_texture->Unload();
    int w = size, h = size;
    if (!m_table_texture->CreateEmpty(&w, &h, 1) || w != size || h != size)
    {
        DebugError(ENG_FUNC, "Could not create full empty texture");
        m_table_texture->Unload();
        return false;
    }
    return true;
}

char Sets::BoardLoadTable()
{
    m_table_from_file = false;
    if (m_board.tableType == 0)
        return true;
    const int size = GetShownTableImageSize(m_quality, eng_main_screen_width, eng_main_screen_height);
    SetsHash::Value key = {0, 0};
    const bool kept = !m_table_picture_file.empty();
    // The texture made from the kept picture, read straight into it a strip at a time; a file
    // that turns out damaged on the way leaves no texture.
    auto from_kept_file = [&](bool written_now)
    {
        SetsPictureCacheReader reader;
        if (!reader.Open(m_table_picture_file.c_str(), key, size, size, written_now) ||
            !CreateTableTexture(size))
            return false;
        if (m_table_texture->FillInStrips([&](int, int rows, unsigned char *pixels)
                                          { return reader.Read(pixels, rows); }) &&
            reader.Finish())
            return true;
        m_table_texture->Unload();
        return false;
    };
    if (kept)
    {
        // Everything the composition reads: the program, the size, the board's table settings
        // and the bytes of the picture and shape files.
        SetsHash hash;
        hash.AddText("board table picture");
        hash.AddNumber((long long)m_program_stamp);
        hash.AddNumber(size);
        const _SetsBoard &b = m_board;
        for (long long v : {(long long)b.tableType, (long long)b.tableGradientType, (long long)b.tableShape,
                            (long long)b.tableTiling[0], (long long)b.tableTiling[1]})
            hash.AddNumber(v);
        for (int k = 0; k < 3; k++)
        {
            hash.AddFloat(b.tableColour1[k]);
            hash.AddFloat(b.tableColour2[k]);
        }
        const char *picture = b.tableType == 1   ? GetStandardTextureFilename(b.tableStdTex)
                              : b.tableType == 2 ? b.tableFilename
                                                 : "";
        hash.AddText(picture);
        hash.AddFileBytes(picture);
        char mask_file[1024];
        hash.AddText(TableMaskFile(b, mask_file, sizeof(mask_file)));
        hash.AddFileBytes(mask_file);
        key = hash.Get();
        m_table_from_file = from_kept_file(false);
        if (m_table_from_file)
            DebugNote("Table picture read back from <%s>.",
                      EngFileShownPath(m_table_picture_file.c_str()).c_str());
    }
    if (!m_table_from_file)
    {
        EngTga image;
        const bool whole = ComposeTablePicture(size, &image);
        if (!image.GetData())
            return false;
        bool loaded = false;
        if (kept)
        {
            DebugNote("Table picture composed, %d pixels square.", size);
            // Kept, the picture goes to the texture from its file once it is let go of here, so
            // that OpenGL's storage for it is not made beside it; should the file fail to read
            // back, the picture is composed again.
            if (whole && SetsPictureCacheWrite(m_table_picture_file.c_str(), key, image))
            {
                image.Destroy();
                loaded = from_kept_file(true);
                if (!loaded)
                    ComposeTablePicture(size, &image);
            }
        }
        if (!loaded)
        {
            if (!image.GetData() || !CreateTableTexture(size))
                return false;
            if (!image.FillTextureAndDestroy(m_table_texture.get()))
            {
                DebugError(ENG_FUNC, "Could not fill full texture with data");
                m_table_texture->Unload();
                return false;
            }
        }
    }
    if (!m_table_triangles)
    {
        DebugError(ENG_FUNC, "No tex 2.");
        return false;
    }
    m_table_triangles->Destroy();
    if (!m_table_triangles->Create(ETLT_POS_NORM_TEX, m_table_texture.get(), kTableTriangles))
    {
        DebugError(ENG_FUNC, "Could not create triangles");
        return false;
    }
    BoardUpdateTablePosition();
    return true;
}

void Sets::GetDrawnTableRect(float *x, float *y, float *width, float *height) const
{
    const float ex = m_board.tableExtraSize[0], ey = m_board.tableExtraSize[1];
    const float sx = ex > 0 ? 1 + ex : 1, sy = ey > 0 ? 1 + ey : 1;
    const float w = m_table_w * sx, h = m_table_h * sy;
    *x = sx > 1 ? m_table_x - (w - m_table_w) / 2 : m_table_x;
    *y = sy > 1 ? m_table_y - (h - m_table_h) / 2 : m_table_y;
    *width = w;
    *height = h;
}

void Sets::BoardUpdateTablePosition()
{
    float left, bottom, w, h;
    GetDrawnTableRect(&left, &bottom, &w, &h);
    if (!m_table_triangles)
    {
        DebugError(ENG_FUNC, "No tex.");
        return;
    }
    if (!m_table_triangles->IsCreated())
        return;
    for (int j = 0; j < kTableRows; j++)
        for (int i = 0; i < kTableColumns; i++)
        {
            const float x0 = left + w * i / kTableColumns, x1 = left + w * (i + 1) / kTableColumns;
            const float y0 = bottom + h * j / kTableRows, y1 = bottom + h * (j + 1) / kTableRows;
            const float u0 = 0.2f * i, u1 = 0.2f * i + 0.2f;
            const float v0 = 1 - 0.25f * j, v1 = 1 - 0.25f * (j + 1);
            const unsigned t = (unsigned)(2 * i + 10 * j);
            m_table_triangles->SetPositions(t, x0, y0, 0, x0, y1, 0, x1, y1, 0);
            m_table_triangles->SetPositions(t + 1, x0, y0, 0, x1, y1, 0, x1, y0, 0);
            m_table_triangles->SetTextureCoordinates(t, u0, v0, u0, v1, u1, v1);
            m_table_triangles->SetTextureCoordinates(t + 1, u0, v0, u1, v1, u1, v0);
            for (unsigned k = t; k <= t + 1; k++)
                m_table_triangles->SetNormals(k, 0, 0, -1, 0, 0, -1, 0, 0, -1);
        }
}

void Sets::BoardRender()
{
    if (m_board.tableType == 0 || !m_table_triangles || !m_table_triangles->IsCreated() || !eng_current_device)
        return;
    eng_current_device->EnableBlendingType(0);
    const bool lights_off = !m_board.tableLit && eng_current_device->TurnOffLightingIfOn();
    // The table writes no depth: the cards drawn after it lie on it, never in it.
    const bool depth_off = eng_current_device->TurnOffZBufferIfOn();
    m_table_triangles->Draw();
    if (depth_off)
        eng_current_device->TurnOnZBuffer();
    if (lights_off)
        eng_current_device->TurnOnLighting();
    eng_current_device->DisableBlending();
}

// --- The background ---

char Sets::BoardLoadBackgroundTexture()
{
    if (!m_background_texture)
    {
        DebugError(ENG_FUNC, "No tex.");
        return false;
    }
    m_background_texture->Unload();
    if (m_board.bgType == 0)
        return true;
    const int size = GetBackgroundImageSize(m_quality);
    EngTga image;
    if (!image.CreateWithColour(size, size, 32, 0.5f, 0.5f, 0.5f, 1.0f))
    {
        DebugError(ENG_FUNC, "Could not create empty tga data");
        return false;
    }
    BoardApplyTextureToData(true, &image);
    BoardApplyGradientToData(true, &image);
    int w = image.GetWidth(), h = image.GetHeight();
    if (!m_background_texture->CreateEmpty2D(&w, &h, 1))
    {
        DebugError(ENG_FUNC, "Could not create empty texture");
        return false;
    }
    if (!image.FillTextureAndDestroy(m_background_texture.get()))
    {
        DebugError(ENG_FUNC, "Could not fill bg texture with data");
        m_background_texture->Unload();
        return false;
    }
    m_background_texture->PositionRatioedFromInts(0, 0, 640, 480);
    return true;
}
