// The country flags sheets of Data/Common: 16 x 16 square cells, cell c holding the flag of
// entry c of the game's country table (and cell 223 the union flag), taken from Debian's
// iso-flags-png-320x240 pictures and scaled down by area averaging. The few flags the package
// lacks are drawn here.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "screens/players/Country.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgPngReader.h"
#include "tools/datagen/DgWriters.h"

static const int kFlagWidth = 320, kFlagHeight = 240; // the design size of every flag

// --- Flags the package does not have ---

static void DgStar(DgPath &path, float cx, float cy, float r)
{
    float xy[20];
    for (int i = 0; i < 10; i++)
    {
        const float angle = -1.5707963f + i * 0.62831853f;
        const float radius = i % 2 ? r * 0.382f : r;
        xy[2 * i] = cx + radius * std::cos(angle);
        xy[2 * i + 1] = cy + radius * std::sin(angle);
    }
    path.Polygon(xy, 10);
}

// St George's cross.
static DgImage DgDrawEngland()
{
    DgImage img(kFlagWidth, kFlagHeight, DgRgb(1, 1, 1));
    DgPath cross;
    const float bar = kFlagHeight / 5.0f;
    cross.Rect(0, (kFlagHeight - bar) / 2, kFlagWidth, bar);
    cross.Rect((kFlagWidth - bar) / 2, 0, bar, kFlagHeight);
    DgFill(img, cross, DgRgb(0.81f, 0.08f, 0.17f));
    return img;
}

// White with a red upright, a blue band across and five white stars on it.
static DgImage DgDrawNetherlandsAntilles()
{
    DgImage img(kFlagWidth, kFlagHeight, DgRgb(1, 1, 1));
    DgPath red, blue, stars;
    const float upright = kFlagWidth / 9.0f, band = kFlagHeight / 3.0f;
    red.Rect((kFlagWidth - upright) / 2, 0, upright, kFlagHeight);
    DgFill(img, red, DgRgb(0.80f, 0.07f, 0.13f));
    blue.Rect(0, (kFlagHeight - band) / 2, kFlagWidth, band);
    DgFill(img, blue, DgRgb(0.0f, 0.14f, 0.49f));
    const float cx = kFlagWidth / 2.0f, cy = kFlagHeight / 2.0f;
    for (int i = 0; i < 5; i++)
    {
        const float angle = -1.5707963f + i * 1.2566371f;
        DgStar(stars, cx + 0.36f * band * 1.5f * std::cos(angle), cy + 0.32f * band * std::sin(angle), band * 0.13f);
    }
    DgFill(img, stars, DgRgb(1, 1, 1));
    return img;
}

// --- The sheet ---

// The flag of a cell; false with a reason when its picture cannot be had, true with an empty
// picture for a cell that no country uses.
static bool DgFlagOfCell(const DgContext &ctx, int cell, DgImage &flag, std::string &error)
{
    std::string file;
    if (cell == COUNTRY_UK_FLAG_NUM)
        file = "gb";
    else if (const _CountryInfo *country = CountryGetCountryInfo(cell))
    {
        const std::string code = country->code;
        if (code == "GB") // England
        {
            flag = DgDrawEngland();
            return true;
        }
        if (code == "AN")
        {
            flag = DgDrawNetherlandsAntilles();
            return true;
        }
        if (code == "G2") // Northern Ireland flies the union flag
            file = "gb";
        else if (code == "G3")
            file = "_scotland";
        else if (code == "G4")
            file = "_wales";
        else
            for (char c : code)
                file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    else
    {
        flag = DgImage();
        return true;
    }
    return DgReadPng(ctx.flags_dir + "/" + file + ".png", flag, error);
}

// The box of the picture's opaque pixels (the package's pictures have clear margins around
// their flags), the whole picture when it has none.
static void DgOpaqueBox(const DgImage &picture, int &x0, int &y0, int &x1, int &y1)
{
    x0 = picture.width;
    y0 = picture.height;
    x1 = y1 = 0;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            if (picture.At(x, y)[3] > 0.5f)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0 || y1 <= y0)
    {
        x0 = y0 = 0;
        x1 = picture.width;
        y1 = picture.height;
    }
}

// Puts the flag of the picture, averaged over the areas it covers, into the size x size square
// at (ox, oy), so that the flag fills its cell.
static void DgPutScaled(DgImage &sheet, const DgImage &picture, int ox, int oy, int size)
{
    int bx0, by0, bx1, by1;
    DgOpaqueBox(picture, bx0, by0, bx1, by1);
    const float sx = static_cast<float>(bx1 - bx0) / size, sy = static_cast<float>(by1 - by0) / size;
    for (int j = 0; j < size; j++)
    {
        const float y0 = by0 + j * sy, y1 = by0 + (j + 1) * sy;
        for (int i = 0; i < size; i++)
        {
            const float x0 = bx0 + i * sx, x1 = bx0 + (i + 1) * sx;
            float sum[4] = {0, 0, 0, 0};
            for (int y = static_cast<int>(y0); y < by1 && y < y1; y++)
            {
                const float wy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
                for (int x = static_cast<int>(x0); x < bx1 && x < x1; x++)
                {
                    const float w = wy * (std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x)));
                    const float *p = picture.At(x, y);
                    for (int k = 0; k < 4; k++)
                        sum[k] += w * p[k];
                }
            }
            float *q = sheet.At(ox + i, oy + j);
            for (int k = 0; k < 4; k++)
                q[k] = sum[k] / (sx * sy);
        }
    }
}

static bool DgFlagSheet(const DgContext &ctx, int width)
{
    const int cells = COUNTRY_FLAG_CELLS_ACROSS, size = width / cells;
    DgImage sheet(width, width);
    for (int cell = 0; cell < cells * cells; cell++)
    {
        DgImage flag;
        std::string error;
        if (!DgFlagOfCell(ctx, cell, flag, error))
        {
            std::fprintf(stderr, "datagen: flag of cell %d: %s\n", cell, error.c_str());
            return false;
        }
        if (flag.width > 0)
            DgPutScaled(sheet, flag, (cell % cells) * size, (cell / cells) * size, size);
    }
    char name[64];
    std::snprintf(name, sizeof(name), "/Common/CountryFlags%d.png", width);
    return DgWritePng(ctx.out + name, sheet);
}

void DgAddFlagJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"country flags 512", [](const DgContext &ctx) { return DgFlagSheet(ctx, 512); }});
    jobs.push_back({"country flags 1024", [](const DgContext &ctx) { return DgFlagSheet(ctx, 1024); }});
}
