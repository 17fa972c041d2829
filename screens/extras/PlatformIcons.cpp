// Platform icons: the atlas, the letter table and the drawing of one icon.

#include "screens/extras/PlatformIcons.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngGeometry.h"
#include "engine/graphics/EngTexture.h"

namespace
{
struct IconCell
{
    char letter;
    int column, row;
};
// The lookup is case-sensitive: 'R' and 'r' have different cells, as have 'B' and 'b', while 'M'
// and 'm' share cell 0, 0.
const IconCell kCells[] = {
    {'M', 0, 0}, {'m', 0, 0}, {'W', 1, 0}, {'I', 2, 0}, {'P', 3, 0}, {'A', 0, 1}, {'L', 1, 1},
    {'R', 2, 1}, {'S', 3, 1}, {'F', 0, 2}, {'r', 1, 2}, {'B', 2, 2}, {'b', 3, 2},
};
// This list is kept apart from kCells: a new letter needs an entry in both to be accepted as valid
// and to have an icon.
const char kValid[] = "ABFILMPRWbmr";
const int kMaxUnknownReports = 20;

int unknown_reports = 0;
// Made when the shared graphics are created and deleted when they are released.
EngTexture *atlas = nullptr;
} // namespace

bool PlatformGetIconCell(char platform, int *column, int *row)
{
    for (const IconCell &c : kCells)
    {
        if (c.letter == platform)
        {
            if (column)
                *column = c.column;
            if (row)
                *row = c.row;
            return true;
        }
    }
    return false;
}

// For 'R' in column 2, row 1 this gives left 0.51, right 0.74, top 0.26 and bottom 0.49. The
// margin keeps texture filtering from pulling in the edge of a neighbouring icon.
void PlatformGetCellTexCoords(int column, int row, float *left, float *top, float *right, float *bottom)
{
    *left = column * 0.25f + 0.01f;
    *right = column * 0.25f + 0.24f;
    *top = row * 0.25f + 0.01f;
    *bottom = row * 0.25f + 0.24f;
}

char PlatformCreateGraphics()
{
    if (atlas && atlas->IsOk())
        return true;
    if (!atlas)
        atlas = new EngTexture;
    // An existing object that is no longer usable is emptied and loaded again, not replaced. It
    // also stays allocated after a failed load, which is why drawing tests IsOk as well as the
    // pointer.
    atlas->Unload();
    if (!atlas->LoadFromFile("Data\\Common\\Platform.png", 1, 2, 0))
    {
        DebugError(ENG_FUNC, "Could not create texture");
        return false;
    }
    return true;
}

void PlatformReleaseGraphics()
{
    // Deleting null does nothing, so a repeated release is harmless, and the null pointer makes
    // the next PlatformCreateGraphics build a new texture.
    delete atlas;
    atlas = nullptr;
}

void PlatformDrawIcon(char platform, const _Dimension *area, float alpha)
{
    if (!area || !atlas || !atlas->IsOk())
        return;
    int column = 0, row = 0;
    if (!PlatformGetIconCell(platform, &column, &row))
    {
        if (unknown_reports < kMaxUnknownReports)
        {
            unknown_reports++;
            DebugError(ENG_FUNC, "Unknown platform: %c", platform);
        }
        return;
    }
    atlas->PositionRatioedToDimension(area);
    float l, t, r, b;
    PlatformGetCellTexCoords(column, row, &l, &t, &r, &b);
    atlas->DrawWithTextureCoordinatesAndColour(l, t, r, b, 1, 1, 1, alpha);
    // The colour stays on the texture: the next caller draws it opaque again.
    if (alpha != 1.0f)
        atlas->SetColour(1, 1, 1, 1);
}

char PlatformGetCurrentPlatform()
{
    return 'W';
}

char PlatformIsPlatformValid(char platform, char report)
{
    for (const char *p = kValid; *p; p++)
    {
        if (*p == platform)
            return true;
    }
    // The letter is printed as its character code, so 'X' is reported as 88.
    if (report)
        DebugError(ENG_FUNC, "Invalid platform '%d'.", platform);
    return false;
}

int PlatformGetUnknownReportCount()
{
    return unknown_reports;
}

void PlatformResetUnknownReportCount()
{
    unknown_reports = 0;
}
