// The card-face generator: composes every card picture of a deck from its element pictures (shape,
// base, suit and rank sheets, ace and court pictures, back, overlay and side) and writes them as
// TGA files into the deck's generated-pictures folder.

#include "cards/CardsDecks.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngJpeg.h"
#include "engine/graphics/EngTexture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace
{

// The order in which an element's file is looked for when testing that it exists ...
const char *const kExistExts[] = {".png", ".tga", ".jpg", ".bmp", ".gif", ".Png", ".Tga", ".Jpg",
                                  ".Bmp", ".Gif", ".PNG", ".TGA", ".JPG", ".BMP", ".GIF"};
// ... and when loading it.
const char *const kLoadExts[] = {".png", ".Png", ".PNG", ".tga", ".Tga", ".TGA", ".jpg", ".Jpg",
                                 ".JPG", ".bmp", ".Bmp", ".BMP", ".gif", ".Gif", ".GIF"};
// Both lists hold the same 15 spellings in a different order. Where file names are case-sensitive
// and Base.tga lies beside Base.PNG, the existence test finds the first and the loader takes the
// second.
const int kNumExts = 15;

// The place in this list is the element number, so the order must match the CARDS_GEN_ numbers
// from the shape up to CARDS_GEN_JACKS.
const char *const kFrontBaseNames[8] = {"Shape", "Base",  "Suits",  "Ranks",
                                        "Aces",  "Kings", "Queens", "Jacks"};

// A mark's centre as fractions of the card's width and height, with y counted from the top; turned
// marks are drawn upside down.
struct Pip
{
    float x, y;
    char turned;
};

// Main pips by rank (1 to 10).
const std::vector<Pip> kMainPips[11] = {
    {},
    {{0.5f, 0.5f, 0}},
    {{0.5f, 0.29f, 0}, {0.5f, 0.71f, 1}},
    {{0.5f, 0.2f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.8f, 1}},
    {{0.28f, 0.2f, 0}, {0.72f, 0.2f, 0}, {0.28f, 0.8f, 1}, {0.72f, 0.8f, 1}},
    {{0.28f, 0.2f, 0}, {0.72f, 0.2f, 0}, {0.5f, 0.5f, 0}, {0.28f, 0.8f, 1}, {0.72f, 0.8f, 1}},
    {{0.28f, 0.2f, 0},
     {0.72f, 0.2f, 0},
     {0.28f, 0.5f, 0},
     {0.72f, 0.5f, 0},
     {0.28f, 0.8f, 1},
     {0.72f, 0.8f, 1}},
    {{0.28f, 0.2f, 0},
     {0.72f, 0.2f, 0},
     {0.5f, 0.35f, 0},
     {0.28f, 0.5f, 0},
     {0.72f, 0.5f, 0},
     {0.28f, 0.8f, 1},
     {0.72f, 0.8f, 1}},
    {{0.28f, 0.2f, 0},
     {0.72f, 0.2f, 0},
     {0.5f, 0.35f, 0},
     {0.28f, 0.5f, 0},
     {0.72f, 0.5f, 0},
     {0.5f, 0.65f, 1},
     {0.28f, 0.8f, 1},
     {0.72f, 0.8f, 1}},
    {{0.28f, 0.18f, 0},
     {0.72f, 0.18f, 0},
     {0.28f, 0.4f, 0},
     {0.72f, 0.4f, 0},
     {0.5f, 0.5f, 0},
     {0.28f, 0.6f, 1},
     {0.72f, 0.6f, 1},
     {0.28f, 0.82f, 1},
     {0.72f, 0.82f, 1}},
    {{0.28f, 0.18f, 0},
     {0.72f, 0.18f, 0},
     {0.5f, 0.29f, 0},
     {0.28f, 0.4f, 0},
     {0.72f, 0.4f, 0},
     {0.28f, 0.6f, 1},
     {0.72f, 0.6f, 1},
     {0.5f, 0.71f, 1},
     {0.28f, 0.82f, 1},
     {0.72f, 0.82f, 1}},
};
// In this and the next two tables the second entry is the first one given a half turn: 0.1 becomes
// 0.9 and 0.27 becomes 0.73. Settings that want the top left mark alone skip the turned entry.
const Pip kSidePips[2] = {{0.1f, 0.27f, 0}, {0.9f, 0.73f, 1}};
const Pip kRankIndices[2] = {{0.1f, 0.12f, 0}, {0.9f, 0.88f, 1}};
const Pip kCourtPips[2] = {{0.28f, 0.17f, 0}, {0.72f, 0.83f, 1}};

// Cell (column, row) of each suit in a 2 x 2 sheet: hearts, spades, diamonds, clubs.
const int kSuitCell[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Cell (column, row) of each rank (1 to 13) in the 4 x 4 ranks sheet.
void RankCell(int rank, int *col, int *row)
{
    // The 7 lies at column 5 % 4 = 1 and row 5 / 4 = 1. The 10 takes column 0 of row 2, which
    // leaves columns 1 to 3 for the jack, queen and king; the ace stands alone in row 3.
    if (rank == 1)
        *col = 0, *row = 3;
    else if (rank >= 2 && rank <= 10)
        *col = (rank - 2) % 4, *row = (rank - 2) / 4;
    else
        *col = rank - 10, *row = 2; // jack 1, queen 2, king 3
}

// The largest size or place a generated picture works with: far beyond any card picture, and
// small enough that sums of a few stay within an int.
constexpr int kGenLimit = 1000000;

// A float as an int, toward zero as a cast does, for every input: not-a-number gives 0 and
// values beyond kGenLimit either way are held at it.
int ToInt(float v)
{
    // Not-a-number is the one value unequal to itself. It has to be caught before the cast, which
    // C++ leaves undefined for it and for values outside an int's range.
    if (!(v == v))
        return 0;
    if (v >= (float)kGenLimit)
        return kGenLimit;
    if (v <= -(float)kGenLimit)
        return -kGenLimit;
    return (int)v;
}

// To the nearest integer, halves toward zero.
int RoundHalfToZero(float v)
{
    // 2.5 gives ceil(2.0) = 2 and 2.6 gives ceil(2.1) = 3, while -2.5 gives floor(-2.0) = -2.
    return v >= 0 ? ToInt(std::ceil(v - 0.5f)) : ToInt(std::floor(v + 0.5f));
}

// Keeps a w x h box at (x, y) inside the canvas: right and bottom edges first, then not below 0.
void LimitToCanvas(int *x, int *y, int w, int h, int cw, int ch)
{
    // The order decides what happens to a box larger than the canvas: with a width of 600 on 512,
    // x becomes -88 and then 0. Such a box still hangs over the far edge, so callers have to check
    // the size themselves.
    if (*x + w > cw)
        *x = cw - w;
    if (*y + h > ch)
        *y = ch - h;
    if (*x < 0)
        *x = 0;
    if (*y < 0)
        *y = 0;
}

// Black becomes the colour, white stays white: in the whole image, or in the rectangle of
// w x h pixels at x, y.
void ColourImage(EngTga *image, const float rgb[3], int x = 0, int y = 0, int w = -1, int h = -1)
{
    unsigned char *data = image->GetData();
    int target[3];
    for (int i = 0; i < 3; i++)
    {
        // A colour part above 1 is held at 255, because the sums below count on a target no
        // brighter than white.
        int c = ToInt(rgb[i] * 255);
        target[i] = c > 255 ? 255 : c;
    }
    const int width = image->GetWidth();
    // A negative width or height stands for that of the whole image; this is what the default
    // arguments use.
    if (w < 0)
        w = width;
    if (h < 0)
        h = image->GetHeight();
    for (int row = y; row < y + h; row++)
    {
        unsigned char *d = data + ((size_t)row * width + x) * 4;
        for (int i = 0; i < w * 4; i += 4)
        {
            // bytes in memory: blue, green, red, alpha
            int mn = d[i] < d[i + 1] ? d[i] : d[i + 1];
            // The darkest of the three colour bytes tells how much ink a pixel has. With 100
            // there, dark is 155, and a target red of 200 gives 255 - 155 * 55 / 255 = 222.
            // Colours already in the picture are lost, and the alpha stays.
            mn = mn < d[i + 2] ? mn : d[i + 2];
            const int dark = 255 - mn;
            d[i + 2] = (unsigned char)(255 - dark * (255 - target[0]) / 255);
            d[i + 1] = (unsigned char)(255 - dark * (255 - target[1]) / 255);
            d[i + 0] = (unsigned char)(255 - dark * (255 - target[2]) / 255);
        }
    }
}

// The counterpart of ColourImage: here white takes the colour and black stays black. A darkest
// byte of 200 with a colour part of 0.5 gives 100.
void TintImage(EngTga *image, const float rgb[3])
{
    unsigned char *d = image->GetData();
    for (EngUInt32 i = 0; i + 3 < image->GetSize(); i += 4)
    {
        int mn = d[i] < d[i + 1] ? d[i] : d[i + 1];
        mn = mn < d[i + 2] ? mn : d[i + 2];
        d[i + 2] = (unsigned char)(ToInt(mn * rgb[0]) % 256);
        d[i + 1] = (unsigned char)(ToInt(mn * rgb[1]) % 256);
        d[i + 0] = (unsigned char)(ToInt(mn * rgb[2]) % 256);
    }
}

// These two kinds bring an alpha of their own. Other files hold 0 in file_kind and get their
// transparency from the settings through TransAlpha.
bool IsTgaOrPng(const _CardsGenElementSlot &slot)
{
    return slot.file_kind == 1 || slot.file_kind == 2;
}

// Setting 0 picks the first mode and 1 the second; any other value draws the colour with no
// transparency rule.
_EngTgaAlphaType TransAlpha(int trans, int zero, int one)
{
    return (_EngTgaAlphaType)(trans == 0 ? zero : (trans == 1 ? one : ETGA_ALPHA_COLOUR_ONLY));
}

// Width and height from a TGA file's header; false when it cannot be read.
bool ReadTgaSize(const char *file, int *w, int *h)
{
    EngFile f;
    // The fixed TGA header is 18 bytes long, with the width in bytes 12 and 13 and the height in
    // 14 and 15, low byte first. Reading just this keeps the check of a whole deck cheap.
    unsigned char header[18];
    if (!f.OpenForReadingQuiet(file, false) || !f.Read(header, sizeof(header), false))
        return false;
    *w = header[12] | (header[13] << 8);
    *h = header[14] | (header[15] << 8);
    return true;
}

char AcceptAnyName(int, const char *, const char *, void *)
{
    return true;
}

} // namespace

// --- Sizes and folders ---

char CardsDecks::GenerateSetCardTextureSize(int size, char halvings, int blur_passes)
{
    if (size != 32 && size != 64 && size != 128 && size != 256 && size != 512 && size != 1024)
    {
        DebugError(ENG_FUNC, "Size not ok (%d)", size);
        return false;
    }
    m_tex_w = m_tex_h = size;
    // Cards are drawn at the full size and then halved this many times, so 512 with one halving
    // gives files of 256. The limit of 2 matches the two images GenerateASingleCard has for
    // halving.
    m_halvings = halvings < 0 ? 0 : (halvings > 2 ? 2 : halvings);
    m_blur_passes = blur_passes;
    m_size_set = 1;
    return true;
}

char CardsDecks::GenerateSetCardTextureSizeFromQuality(int quality, char print)
{
    // Printing takes precedence over quality: 1024 pixels with no halving, and one blur pass when
    // print is 2.
    if (print == 1 || print == 2)
        return GenerateSetCardTextureSize(1024, 0, print - 1);
    // Qualities 2 and 3 both end as files of 256 pixels and differ in the blur alone, so
    // GenerateIsGenerationNeeded cannot tell them apart by size. A change between them relies on
    // GenerateForceRegeneration.
    switch (quality)
    {
        case 1:
            return GenerateSetCardTextureSize(256, 1, 0);
        case 2:
            return GenerateSetCardTextureSize(512, 1, 0);
        case 3:
            return GenerateSetCardTextureSize(512, 1, 1);
        default:
            return GenerateSetCardTextureSize(128, 1, 0);
    }
}

char CardsDecks::GenerateSetGeneratedCardsPath(const char *folder, const char *sub, char create, int value)
{
    // m_out_path is written at the very end, so a call that fails leaves the former output folder
    // in use.
    if (!folder || !sub || !*sub || strlen(folder) + strlen(sub) > 492 || !PrefFolderIsSafeFolderName(sub))
    {
        DebugError(ENG_FUNC, "Invalid Path");
        return false;
    }
    char path[CARDS_GEN_PATH_SIZE];
    // An empty folder means the current directory; without the dot the path would begin at the
    // root of the drive.
    snprintf(path, sizeof(path), "%s\\%s", *folder ? folder : ".", sub);
    if (!EngFileDirectoryExists(path))
    {
        if (!create)
        {
            DebugError(ENG_FUNC, "Directory not found <%s>", path);
            return false;
        }
        // A failed creation is forgiven when the folder is there afterwards, as happens when
        // something else made it in the meantime.
        if (!EngFileCreateDirectory(path, false) && !EngFileDirectoryExists(path))
        {
            DebugError(ENG_FUNC, "Could create directory <%s>", path);
            return false;
        }
    }
    EngSafeStrcpy(m_out_path, path, sizeof(m_out_path));
    m_out_set = 1;
    m_out_value = value;
    return true;
}

const char *CardsDecks::GenerateGetGeneratedCardsPath() const
{
    return m_out_set ? m_out_path : "";
}

// --- Element paths ---

const char *CardsDecks::GenerateFindElementFile(int element, const char *const *exts, int num_exts)
{
    // The result points into m_file_buffer, which the next search overwrites.
    // GenerateLoadElementPart therefore takes a copy before it goes on.
    const char *path = m_el[element].path;
    for (int i = 0; i < num_exts; i++)
    {
        snprintf(m_file_buffer, sizeof(m_file_buffer), "%s%s", path, exts[i]);
        if (EngFileExists(m_file_buffer, false))
            return m_file_buffer;
    }
    m_file_buffer[0] = 0;
    return nullptr;
}

char CardsDecks::GenerateSetElementPathAndFilename(int element, const char *folder, const char *file)
{
    if (element < 0 || element >= CARDS_GEN_NUM_ELEMENTS)
    {
        DebugError(ENG_FUNC, "Invalid element num %d", element);
        return false;
    }
    const bool no_folder = !folder || !*folder, no_file = !file || !*file;
    // Two empty names clear the element and count as success. Just one empty name is an error, and
    // the element then keeps its former path.
    if (no_folder && no_file)
    {
        m_el[element].path[0] = 0;
        return true;
    }
    if (no_file || no_folder || strlen(folder) + strlen(file) > 501)
    {
        DebugError(ENG_FUNC, "Invalid path/filename for element %d", element);
        return false;
    }
    char path[CARDS_GEN_PATH_SIZE];
    snprintf(path, sizeof(path), "%s\\%s", folder, file);
    // The path goes into the slot before the search because GenerateFindElementFile reads it from
    // there; it is emptied again when no file fits.
    EngSafeStrcpy(m_el[element].path, path, sizeof(m_el[element].path));
    if (!GenerateFindElementFile(element, kExistExts, kNumExts))
    {
        DebugError(ENG_FUNC, "Element %d does not exist <%s>", element, path);
        m_el[element].path[0] = 0;
        return false;
    }
    return true;
}

// The same as GenerateSetElementPathAndFilename for a path already joined. It too must come
// without an extension, since the search adds one.
char CardsDecks::GenerateSetElementFilename(int element, const char *path)
{
    if (element < 0 || element >= CARDS_GEN_NUM_ELEMENTS)
    {
        DebugError(ENG_FUNC, "Invalid element num %d", element);
        return false;
    }
    if (!path || !*path || strlen(path) > 502)
    {
        DebugError(ENG_FUNC, "Invalid filename for element %d", element);
        return false;
    }
    EngSafeStrcpy(m_el[element].path, path, sizeof(m_el[element].path));
    if (!GenerateFindElementFile(element, kExistExts, kNumExts))
    {
        DebugError(ENG_FUNC, "Element %d does not exist <%s>", element, path);
        m_el[element].path[0] = 0;
        return false;
    }
    return true;
}

// Returns -1 when the folder cannot be used, 0 when at least one picture is missing and 1 when the
// whole set is found. The old paths are cleared first, so a failure leaves no mixture of two
// decks.
signed char CardsDecks::GenerateSetFrontElementsPath(const char *folder, char report)
{
    for (int i = 0; i <= CARDS_GEN_JACKS; i++)
        m_el[i].path[0] = 0;
    if (!folder || !*folder || strlen(folder) > 502)
    {
        DebugError(ENG_FUNC, "Invalid Path");
        return -1;
    }
    if (!EngFileDirectoryExists(folder))
    {
        DebugError(ENG_FUNC, "Directory not found <%s>", folder);
        return -1;
    }
    signed char result = 1;
    for (int i = 0; i <= CARDS_GEN_JACKS; i++)
    {
        snprintf(m_el[i].path, sizeof(m_el[i].path), "%s\\%s", folder, kFrontBaseNames[i]);
        if (!GenerateFindElementFile(i, kExistExts, kNumExts))
        {
            if (report)
                DebugError(ENG_FUNC, "Element %d does not exist <%s>", i, m_el[i].path);
            // Missing pictures are left with an empty path while the rest of the set stays usable.
            // The loader then skips a king, queen or jack and puts blank data in place of the
            // others.
            m_el[i].path[0] = 0;
            result = 0;
        }
    }
    return result;
}

const char *CardsDecks::GenerateGetElementPath(int element) const
{
    return element >= 0 && element < CARDS_GEN_NUM_ELEMENTS ? m_el[element].path : "";
}

char CardsDecks::GenerateCheckElementFileExists(int element, char report)
{
    if (element < 0 || element >= CARDS_GEN_NUM_ELEMENTS)
    {
        DebugError(ENG_FUNC, "Invalid element num %d", element);
        return false;
    }
    // A deck without ace pictures draws its aces from pips, so the missing file is no error. No
    // search is made here, and m_file_buffer does not hold an ace's file.
    if (element == CARDS_GEN_ACES && m_gen.num_aces_pics == 0)
        return true;
    if (!m_el[element].path[0])
    {
        if (report)
            DebugError(ENG_FUNC, "Element %d - no filename", element);
        return false;
    }
    if (!GenerateFindElementFile(element, kExistExts, kNumExts))
    {
        if (report)
            DebugError(ENG_FUNC, "Part %d : file not found <%s>", element, m_el[element].path);
        return false;
    }
    return true;
}

const char *CardsDecks::GenerateGetElementFilename(int element, char report)
{
    if (element < 0 || element >= CARDS_GEN_NUM_ELEMENTS)
    {
        DebugError(ENG_FUNC, "Invalid element num %d", element);
        return "";
    }
    // Tested before the check below, which would answer true here without filling m_file_buffer;
    // the name of some earlier element would then be returned.
    if (element == CARDS_GEN_ACES && m_gen.num_aces_pics == 0)
        return "";
    if (!GenerateCheckElementFileExists(element, report))
        return "";
    return m_file_buffer;
}

const char *CardsDecks::GenerateLoadElementTexture(int element, EngTexture *texture, char name_only)
{
    // name_only goes with a null texture and loading with a real one; a mixed call is reported.
    if (element < 0 || element >= CARDS_GEN_NUM_ELEMENTS ||
        (name_only ? texture != nullptr : texture == nullptr))
    {
        DebugError(ENG_FUNC, "Parameters Error");
        return "";
    }
    if (!m_el[element].path[0])
    {
        // Kings, queens and jacks are optional, so their missing names go unreported.
        if (element < CARDS_GEN_KINGS || element > CARDS_GEN_JACKS)
            DebugError(ENG_FUNC, "Invalid filename in element %d", element);
        return "";
    }
    const char *file = GenerateFindElementFile(element, kLoadExts, kNumExts);
    if (!file)
        return "";
    if (!name_only)
    {
        const _EngTextureFileExt kind = EngTextureGetFileExtFromName(file, ETFE_UNKNOWN);
        // Alpha is asked for just from the two formats that store a full alpha channel and that
        // the generator treats as bringing their own.
        const bool alpha = kind == ETFE_PNG || kind == ETFE_TGA;
        texture->Unload();
        if (!texture->LoadFromFile(file, alpha, alpha ? 2 : 0, 0))
        {
            DebugError(ENG_FUNC, "Could not load element texture <%s>", file);
            return "";
        }
    }
    return file;
}

// --- Loading and preparing ---

// The pictures a card draws only whole and over the whole card: its outline, paper, back, back
// overlay and side.
static bool IsDrawnOverTheWholeCard(int i)
{
    return i == CARDS_GEN_SHAPE || i == CARDS_GEN_BASE || i == CARDS_GEN_BACK || i == CARDS_GEN_BACK_OVERLAY ||
           i == CARDS_GEN_SIDE;
}

// Such a picture larger than the card is kept at the card's size, each pixel the one of the
// picture that drawing it over the card reads (the drawing takes the nearest pixel, column
// x * width / card width): the card comes out the same, from a quarter of the memory or less.
static bool FitToCard(EngTga *image, int card_w, int card_h)
{
    const int w = image->GetWidth(), h = image->GetHeight(), bytes = 4;
    // The number of pixels decides, so a picture that is no larger than the card stays as it is
    // and drawing does the scaling.
    if ((long long)w * h <= (long long)card_w * card_h || image->GetBitsPerPixel() != 32 || card_w < 2 ||
        card_h < 2)
        return true;
    EngTga fitted;
    if (!fitted.Create(card_w, card_h, 32))
        return false;
    const unsigned char *from = image->GetData();
    unsigned char *to = fitted.GetData();
    for (int j = 0; j < card_h; j++)
    {
        // The product is taken in 64 bits before the division. For a picture 1500 wide on a card
        // of 512, column 100 reads pixel 150000 / 512 = 292, the same one the drawing would take.
        const unsigned char *row = from + (size_t)((long long)j * h / card_h) * w * bytes;
        for (int i = 0; i < card_w; i++)
            memcpy(to + ((size_t)j * card_w + i) * bytes, row + (size_t)((long long)i * w / card_w) * bytes,
                   (size_t)bytes);
    }
    // The large picture is let go before the small one is copied into its place, which keeps the
    // peak of memory down.
    image->Destroy();
    return image->CreateFromOtherTga(&fitted, 1);
}

// The height of a card's inside (its margins taken off), and the height a court picture is drawn at
// on a card of height card_h.
static float CardInsideHeight(int card_h)
{
    // The margin is 1% at the top and at the bottom: a card of 512 has 5.12 on each side and
    // 501.76 inside.
    const float my = 0.01f * card_h;
    return card_h - 2 * my;
}

static int CourtPictureHeight(const _CardsMcgSettings &g, int card_h)
{
    // The loader plans which rows to keep from this height and GenerateASingleCard draws with it,
    // so both must go on calling this one function. A setting of 0.8 on a card of 512 gives 0.8 *
    // 501.76 = 401.4, so 401.
    const int gh = RoundHalfToZero(g.court_cards_height * CardInsideHeight(card_h));
    return gh > card_h ? card_h : gh;
}

// The height of the one ace picture, drawn on the ace of spades alone.
static int LoneAcePictureHeight(int card_h)
{
    // The settings for court pictures have no say here. As with those, loading and drawing share
    // this height, so that the rows kept are the rows drawn.
    const int gh = ToInt(CardInsideHeight(card_h) * 150 / 256);
    return gh > card_h ? card_h : gh;
}

// The rows of an ace or court picture (2 x 2 cells, one a suit, or one ace picture whole) its
// cards read: each card draws its cell, by nearest rows, over the picture's height, or mirrored
// over half of it and again turned.
struct CourtRowsRead
{
    int height; // CourtPictureHeight or LoneAcePictureHeight
    bool mirrored;
    bool whole; // the one ace picture
    // One entry for each row of the picture in the file, 1 where a card reads it. It stays empty
    // when nothing was left out.
    std::vector<unsigned char> keep;
};

static void KeepCourtRowsRead(int, int h, unsigned char *keep, void *value)
{
    CourtRowsRead &plan = *static_cast<CourtRowsRead *>(value);
    const int card_h = plan.height;
    // A sheet of four pictures has two rows of cells, so a cell is half the height; the lone ace
    // fills the whole picture.
    const int sh = plan.whole ? h : h / 2;
    std::vector<unsigned char> read((size_t)h, 0);
    // As EngTga::FillFromData reads the part (0 or sh, sh rows) into th rows, and turned.
    auto mark = [&](int y, int th, bool turned)
    {
        for (int j = 0; j < th; j++)
        {
            // With a picture of 2048 rows and a half of 200, target row 100 reads row 100 * 1024 /
            // 200 = 512 of the upper cell, but turned it reads 1023 - 512 = 511. This is why
            // turned rows are marked separately.
            int sr = (turned ? h - y - sh : y) + (int)((long long)j * sh / th);
            if (turned)
                sr = h - 1 - sr;
            if (sr >= 0 && sr < h)
                read[(size_t)sr] = 1;
        }
    };
    // The second round marks the lower pair of cells. For the lone ace it repeats the first, which
    // changes nothing.
    for (int y : {0, plan.whole ? 0 : sh})
    {
        if (!plan.mirrored)
            mark(y, card_h, false);
        else
        {
            mark(y, card_h / 2, false);
            mark(y, card_h / 2, true);
        }
    }
    int kept = 0;
    for (int r = 0; r < h; r++)
        kept += read[(size_t)r];
    if (sh < 1 || card_h < 2 || kept == 0)
        return; // all rows kept
    // The reader and the plan get the same marks: the reader drops rows by them, and
    // GenerateLoadElementPart later builds its row index from them.
    memcpy(keep, read.data(), (size_t)h);
    plan.keep = read;
}

// The element's picture from a texture loaded from its file (kept on the processor, never given
// to OpenGL and read back); a picture drawn over the whole card is read at the card's size
// straight from the texture's (the same nearest pixels as FitToCard takes), never held whole.
char CardsDecks::GenerateLoadElementThroughTexture(const char *file, bool whole_card, bool gif, char alpha_type,
                                                   EngTga *image)
{
    EngTexture texture("GenerateElement");
    texture.SetReadOnProcessor(1);
    if (!texture.LoadFromFile(file, gif ? 0 : 1, alpha_type, 0))
    {
        DebugError(ENG_FUNC, "Could not load element texture <%s>", file);
        return false;
    }
    const int w = texture.GetWidth(), h = texture.GetHeight();
    // Just pictures drawn over the whole card may shrink here; in a sheet or a court picture the
    // cells are still to be cut out at their own size.
    const bool fit = whole_card && (long long)w * h > (long long)m_tex_w * m_tex_h;
    const int iw = fit ? m_tex_w : w, ih = fit ? m_tex_h : h;
    if (!image->Create(iw, ih, 32))
    {
        DebugError(ENG_FUNC, "Could not create tga data <%s>", file);
        texture.Unload();
        return false;
    }
    if (!image->FillFromTexture(0, 0, w, h, &texture, 0, 0, iw, ih, 0, 0,
                                gif ? ETGA_ALPHA_REPLACE_3 : ETGA_ALPHA_REPLACE_2, 1.0f))
    {
        DebugError(ENG_FUNC, "Could not fill tga data <%s>", file);
        texture.Unload();
        // A half-filled picture is thrown away, so the slot never looks usable after a failure.
        image->Destroy();
        return false;
    }
    texture.Unload();
    return true;
}

char CardsDecks::GenerateLoadElementPart(int i)
{
    _CardsGenElementSlot &slot = m_el[i];
    // The slot is emptied first, so after any failure below loaded is still 0.
    slot.image.Destroy();
    slot.rows.clear();
    slot.loaded = 0;
    slot.cell_w = slot.cell_h = 0;
    slot.file_kind = 0;
    // Success with loaded still 0: the deck wants no such picture. The code that draws must
    // therefore ask loaded and not rely on the result, here and for the court pictures that
    // follow.
    if (i == CARDS_GEN_ACES && m_gen.num_aces_pics == 0)
        return true;
    if (i >= CARDS_GEN_KINGS && i <= CARDS_GEN_JACKS && !slot.path[0])
        return true;
    const char *found = slot.path[0] ? GenerateFindElementFile(i, kLoadExts, kNumExts) : nullptr;
    if (!found)
    {
        DebugError(ENG_FUNC, "Could not load element %d <%s>", i, slot.path);
        if (i != CARDS_GEN_BACK_OVERLAY)
            DebugError(ENG_FUNC, "Could not load element <%d> <%s>", i, slot.path);
        return false;
    }
    const std::string file = found;
    // A fade level of 0 or less counts as not set and means full strength.
    const float fade = m_gen.fade_level > 0 ? m_gen.fade_level : 1.0f;
    const _EngTextureFileExt kind = EngTextureGetFileExtFromName(file.c_str(), ETFE_UNKNOWN);
    if (kind == ETFE_TGA)
    {
        if (!slot.image.LoadFromFile(file.c_str(), 1))
        {
            DebugError(ENG_FUNC, "Could not create tga data <%s>", file.c_str());
            return false;
        }
        // The shape's alpha is the outline of the card, so fading is kept away from it.
        if (i != CARDS_GEN_SHAPE)
            slot.image.FadeAlpha(fade);
        slot.file_kind = 1;
        if (IsDrawnOverTheWholeCard(i) && !FitToCard(&slot.image, m_tex_w, m_tex_h))
        {
            DebugError(ENG_FUNC, "Could not create tga data <%s>", file.c_str());
            slot.image.Destroy();
            return false;
        }
    }
    else
    {
        const bool gif = kind == ETFE_GIF, png = kind == ETFE_PNG;
        const char alpha_type = gif ? 0 : (png ? 2 : (i == CARDS_GEN_SHAPE ? 3 : 6));
        // A JPEG is read a row at a time straight into the element's picture, with the pixels a
        // texture of it would hold: a court of 1024 x 2048 is then held once, not beside the
        // decoded file and the texture's copy. A file the row reader does not take is loaded below.
        // An ace or court picture keeps only the rows its cards read.
        const bool court = (i >= CARDS_GEN_KINGS && i <= CARDS_GEN_JACKS) ||
                           (i == CARDS_GEN_ACES && (m_gen.num_aces_pics == 1 || m_gen.num_aces_pics == 4));
        const bool lone_ace = i == CARDS_GEN_ACES && m_gen.num_aces_pics == 1;
        // Each field must agree with the way GenerateASingleCard will draw: the same height,
        // mirrored for courts alone, and whole for the lone ace. Otherwise it would ask for rows
        // that were never kept.
        CourtRowsRead plan{lone_ace ? LoneAcePictureHeight(m_tex_h) : CourtPictureHeight(m_gen, m_tex_h),
                           i != CARDS_GEN_ACES && m_gen.court_cards_mirrored != 0, lone_ace, {}};
        // The plan is filled by KeepCourtRowsRead while the file is being read, so plan.keep means
        // something just after this call.
        if (kind == ETFE_JPG &&
            EngJpegReadFileIntoTga(file.c_str(), &slot.image, IsDrawnOverTheWholeCard(i) ? m_tex_w : 0, m_tex_h,
                                   alpha_type, court ? KeepCourtRowsRead : nullptr, &plan))
        {
            m_el_rows_read++;
            // Equal sizes mean that each row was kept and no index is needed. An empty plan gets
            // in here too, but gives an empty index, and that stands for a whole picture wherever
            // rows is tested.
            if (court && (int)plan.keep.size() != slot.image.GetHeight())
            {
                slot.full_h = (EngInt32)plan.keep.size();
                // The index leads from a row of the full picture to the row held, with -1 for rows
                // dropped. Marks of 1, 0, 1, 1 give 0, -1, 1, 2.
                slot.rows.assign(plan.keep.size(), -1);
                int held = 0;
                for (size_t r = 0; r < plan.keep.size(); r++)
                    if (plan.keep[r])
                        slot.rows[r] = held++;
            }
        }
        else if (!GenerateLoadElementThroughTexture(file.c_str(), IsDrawnOverTheWholeCard(i), gif, alpha_type,
                                                    &slot.image))
            return false;
        if (i != CARDS_GEN_SHAPE && (kind == ETFE_JPG || kind == ETFE_BMP))
            slot.image.InvertAlpha();
        slot.file_kind = png ? 2 : 0;
    }
    if (!slot.image.GetData() || slot.image.GetWidth() <= 0 || slot.image.GetHeight() <= 0)
    {
        DebugError(ENG_FUNC, "Invalid tga data");
        slot.image.Destroy();
        return false;
    }
    slot.cell_w = slot.image.GetWidth();
    // A picture held in part still reports its full height, because cells are placed by the rows
    // of the file and translated through rows when drawn.
    slot.cell_h = slot.rows.empty() ? slot.image.GetHeight() : slot.full_h;
    slot.loaded = 1;
    return true;
}

void CardsDecks::GenerateSetupCellOffsets()
{
    // Needs the cell sizes GeneratePrepare has just worked out, and must run before the suits are
    // coloured, which finds each suit's cell by these offsets.
    for (int s = 0; s < 4; s++)
    {
        m_suit_x[s] = kSuitCell[s][0] * m_el[CARDS_GEN_SUITS].cell_w;
        m_suit_y[s] = kSuitCell[s][1] * m_el[CARDS_GEN_SUITS].cell_h;
    }
    for (int r = 1; r <= 13; r++)
    {
        int col, row;
        RankCell(r, &col, &row);
        // With cells of 128 x 128 the 7, at column 1 and row 1, begins at (128, 128).
        m_rank_x[r - 1] = col * m_el[CARDS_GEN_RANKS].cell_w;
        m_rank_y[r - 1] = row * m_el[CARDS_GEN_RANKS].cell_h;
    }
}

char CardsDecks::GenerateSetupSuitAndRankDatas()
{
    if (!m_el[CARDS_GEN_SUITS].loaded || !m_el[CARDS_GEN_RANKS].loaded)
    {
        DebugError(ENG_FUNC, "Elements not ok");
        return false;
    }
    // Without four colours, diamonds and hearts point to the same setting, and so do clubs and
    // spades. The comparisons below look at these pointers and not at the colour values.
    const float *colours[4] = {m_gen.hearts_col, m_gen.spades_col,
                               m_four_colours ? m_gen.diamonds_col : m_gen.hearts_col,
                               m_four_colours ? m_gen.clubs_col : m_gen.spades_col};
    // A suit's pips are drawn from its own cell, turned ones from the same cell read mirrored both
    // ways (the part's place is mirrored in the sheet and its columns and rows read back from
    // there, so it lands on the cell again). Where hearts and diamonds, and spades and clubs, each
    // have one colour and the cells halve the sheet exactly, one sheet with every cell in its
    // suit's colour draws as a copy of the sheet for each colour does.
    const EngTga &suits = m_el[CARDS_GEN_SUITS].image;
    const _CardsGenElementSlot &suits_slot = m_el[CARDS_GEN_SUITS];
    // Even with two colours a sheet of odd width or height fails this test, as its cells leave a
    // column or row over; it then gets separate coloured copies.
    m_one_suits_sheet = (m_gen.suits_no_colours != 0 || (colours[0] == colours[2] && colours[1] == colours[3])) &&
                        suits_slot.cell_w * 2 == suits.GetWidth() && suits_slot.cell_h * 2 == suits.GetHeight();
    for (int s = 0; s < 4; s++)
    {
        m_col_suits[s].Destroy();
        m_col_sheet[s] = s;
        // The ranks stay in the sheet as read: each card colours its own rank's cell.
        m_rank_colour[s] = colours[s];
        for (int earlier = 0; earlier < s; earlier++)
            if (colours[earlier] == colours[s])
            {
                // Suits of one colour share the first one's sheet: with two colours the numbers
                // become 0, 1, 0, 1, and two copies are made in place of four.
                m_col_sheet[s] = earlier;
                break;
            }
        if (m_one_suits_sheet)
        {
            // The sheet as read becomes the coloured one (it is not needed again): never held twice.
            if (s == 0)
                m_col_suits[0].Swap(m_el[CARDS_GEN_SUITS].image);
            // Just this suit's cell is coloured, so the other three cells of the shared sheet stay
            // as they are for their own turn.
            if (m_gen.suits_no_colours == 0)
                ColourImage(&m_col_suits[0], colours[s], m_suit_x[s], m_suit_y[s], suits_slot.cell_w,
                            suits_slot.cell_h);
        }
        if (m_col_sheet[s] != s || m_one_suits_sheet)
            continue;
        if (!m_col_suits[s].CreateFromOtherTga(&m_el[CARDS_GEN_SUITS].image, 1))
            return false;
        if (m_gen.suits_no_colours == 0)
            ColourImage(&m_col_suits[s], colours[s]);
    }
    return true;
}

// The pictures only some cards draw: a whole deck's making loads each just before the first card
// that draws it and lets it go after the last, so that they are never all held at once.
static bool IsPictureElement(int i)
{
    return i == CARDS_GEN_ACES || i == CARDS_GEN_KINGS || i == CARDS_GEN_QUEENS || i == CARDS_GEN_JACKS ||
           i == CARDS_GEN_BACK || i == CARDS_GEN_BACK_OVERLAY || i == CARDS_GEN_SIDE;
}

// False means that a needed picture could not be loaded. Blank data usually stands in for it, so
// the caller may go on drawing and report the deck as incomplete.
char CardsDecks::GenerateLoadOrEmptyElement(int i)
{
    m_el_loads[i]++;
    _CardsGenElementSlot &slot = m_el[i];
    if (!GenerateLoadElementPart(i))
    {
        // Cards can do without these. The slot stays unloaded, and drawing skips it.
        if (i == CARDS_GEN_KINGS || i == CARDS_GEN_QUEENS || i == CARDS_GEN_JACKS ||
            i == CARDS_GEN_BACK_OVERLAY)
            return true;
        DebugError(ENG_FUNC, "Could not create element part %d - creating empty data", i);
        slot.image.Destroy();
        slot.rows.clear();
        // White with an alpha of 0 at the card's size. Marked as loaded and as a TGA, it goes
        // through the drawing code like a real picture.
        if (!slot.image.CreateWithColour(m_tex_w, m_tex_h, 32, 1, 1, 1, 0))
        {
            DebugError(ENG_FUNC, "Could not create empty tga data (part %d)", i);
            return false;
        }
        slot.cell_w = m_tex_w;
        slot.cell_h = m_tex_h;
        slot.loaded = 1;
        slot.file_kind = 1;
        return false;
    }
    // A court picture holds four cells in two rows and two columns. Aces are not divided here,
    // since their file may hold one picture or four; GenerateASingleCard works that out.
    if (i >= CARDS_GEN_KINGS && i <= CARDS_GEN_JACKS && slot.loaded)
    {
        slot.cell_w = slot.image.GetWidth() / 2;
        slot.cell_h = (slot.rows.empty() ? slot.image.GetHeight() : slot.full_h) / 2;
    }
    return true;
}

// The path stays in the slot, so the element can be loaded again later.
void CardsDecks::GenerateReleaseElement(int i)
{
    m_el[i].image.Destroy();
    m_el[i].rows.clear();
    m_el[i].cell_w = m_el[i].cell_h = 0;
    m_el[i].loaded = 0;
}

signed char CardsDecks::GeneratePrepareForGenerating()
{
    return GeneratePrepare(0);
}

// Returns 1 when ready, 0 when blank data stands in for something, and -1 when cards cannot be
// made. The steps build on one another: pictures, cell sizes, cell offsets, coloured suits.
signed char CardsDecks::GeneratePrepare(char defer_pictures)
{
    if (!m_init_done)
    {
        DebugError(ENG_FUNC, "Error - Call Cards::Init() first");
        return -1;
    }
    signed char result = 1;
    for (int i = 0; i < CARDS_GEN_NUM_ELEMENTS; i++)
    {
        m_el_loads[i] = 0;
        // Pictures left from an earlier run are dropped as well, so that each is read afresh when
        // its cards come up.
        if (defer_pictures && IsPictureElement(i))
            GenerateReleaseElement(i);
        else if (!GenerateLoadOrEmptyElement(i))
            result = 0;
    }
    // The loader set the size of the whole sheet as the cell; here it becomes a half for suits and
    // a quarter for ranks. This must come before the colouring, which may take the suit sheet out
    // of its slot.
    m_el[CARDS_GEN_SUITS].cell_w = m_el[CARDS_GEN_SUITS].image.GetWidth() / 2;
    m_el[CARDS_GEN_SUITS].cell_h = m_el[CARDS_GEN_SUITS].image.GetHeight() / 2;
    m_el[CARDS_GEN_RANKS].cell_w = m_el[CARDS_GEN_RANKS].image.GetWidth() / 4;
    m_el[CARDS_GEN_RANKS].cell_h = m_el[CARDS_GEN_RANKS].image.GetHeight() / 4;
    GenerateSetupCellOffsets();
    if (!GenerateSetupSuitAndRankDatas())
        return -1;
    // The pips draw with the coloured copies only: the suit sheet as read is not needed again.
    m_el[CARDS_GEN_SUITS].image.Destroy();
    // The base is read anew by each preparing, so the tint is never laid over an earlier tint.
    if (m_gen.use_base_col && m_el[CARDS_GEN_BASE].loaded)
        TintImage(&m_el[CARDS_GEN_BASE].image, m_gen.base_col);
    return result;
}

// The element paths are kept, so a later preparing can load the same deck again.
void CardsDecks::GenerateFreeElementTextures()
{
    for (auto &slot : m_el)
    {
        slot.image.Destroy();
        slot.rows.clear();
        slot.cell_w = slot.cell_h = 0;
        slot.loaded = 0;
    }
    for (int s = 0; s < 4; s++)
        m_col_suits[s].Destroy();
}

// The cell is copied out and coloured on its own, which leaves the sheet as read for the other
// suits. One coloured cell serves both indices of a card.
bool CardsDecks::GenerateColouredRankCell(int rank, const float rgb[3], EngTga *cell)
{
    const _CardsGenElementSlot &ranks = m_el[CARDS_GEN_RANKS];
    const EngTga &sheet = ranks.image;
    const int w = ranks.cell_w, h = ranks.cell_h, x = m_rank_x[rank - 1], y = m_rank_y[rank - 1];
    const int bytes = sheet.GetBitsPerPixel() / 8;
    // A released sheet has no data, and a cell reaching past its edge would make the row copies
    // read outside the picture; both end here.
    if (!sheet.GetData() || w < 1 || h < 1 || x < 0 || y < 0 || x + w > sheet.GetWidth() ||
        y + h > sheet.GetHeight() || !cell->Create(w, h, sheet.GetBitsPerPixel()))
        return false;
    // The cell's rows lie a full sheet width apart in the source and close together in the copy,
    // so they are copied one by one.
    for (int row = 0; row < h; row++)
        memcpy(cell->GetData() + (size_t)row * w * bytes,
               sheet.GetData() + ((size_t)(y + row) * sheet.GetWidth() + x) * bytes, (size_t)w * bytes);
    ColourImage(cell, rgb);
    return true;
}

// --- Composing ---

char CardsDecks::GenerateASingleCard(int suit, int rank)
{
    // Rank 0 is the back and -1 the side, and for these the suit is not looked at. A face is built
    // in layers, later ones covering earlier ones: shape and base, court pips, picture, main pips,
    // side pips, rank indices.
    if (rank > 0 && (suit < 0 || suit > 3 || rank > 13))
    {
        DebugError(ENG_FUNC, "Invalid suit or rank: %d,%d", suit, rank);
        return false;
    }
    if (rank < -1)
    {
        DebugError(ENG_FUNC, "Invalid rank: %d", rank);
        return false;
    }
    const bool court = rank >= 11 && rank <= 13;
    const _CardsMcgSettings &g = m_gen;
    if (court && (g.court_cards_width <= 0 || g.court_cards_height <= 0))
    {
        DebugError(ENG_FUNC, "Problem with mcg_settings");
        return false;
    }
    if (!m_out_set)
    {
        DebugError(ENG_FUNC, "No output folder");
        return false;
    }
    const int W = m_tex_w, H = m_tex_h;
    // Margins are 3% of the width and 1% of the height. For a card of 512 x 512 the inside is
    // 481.28 x 501.76, and most sizes below are fractions of it.
    const float mx = 0.03f * W, my = 0.01f * H;
    const float iw = W - 2 * mx, ih = CardInsideHeight(H);
    const float fade = g.fade_level > 0 ? g.fade_level : 1.0f;

    // Top offset: the centre moves down when the indices are drawn at the top left only.
    int e0 = 0;
    if ((g.side_pips_on == 0 || g.side_pips_on == 1) && (g.ranks_on == 0 || g.ranks_on == 2) &&
        (g.side_pips_on != 0 || g.ranks_on != 0))
    {
        int rank_part = 0, side_part = 0;
        if (g.ranks_on)
        {
            // The same sums as for drawing the marks below, so change them together. On a card of
            // 512 with rank_h 1 and rank_y 0, a is 70 and the index ends at 70 + 26 - 35 = 61.
            const int a = ToInt(g.rank_h * 36 * ih / 256);
            rank_part = a + ToInt(H * (g.rank_y + 0.12f) - a / 2) - a / 2;
        }
        if (g.side_pips_on)
        {
            const int s = ToInt(ToInt(ih * 36 / 256) * g.side_pips_h);
            side_part = ToInt(H * (g.side_pips_y + 0.27f) - s / 2);
        }
        // The lower of the two bottom edges. With an index ending at 61 and a side pip ending at
        // 103, pictures and main pips move down by 103 / 2 = 51.
        e0 = rank_part > side_part ? rank_part : side_part;
    }

    EngTga canvas;
    if (!canvas.CreateWithColour(W, H, 32, 1, 1, 1, 0))
    {
        DebugError(ENG_FUNC, "Problem creating card [%d,%d]", suit, rank);
        return false;
    }
    bool ok = true;
    if (rank != -1)
    {
        // The shape comes first because it sets the outline; the paper is then laid over it in
        // colour alone.
        ok = canvas.FillFromOtherTga(0, 0, -1, -1, &m_el[CARDS_GEN_SHAPE].image, 0, 0, W, H, 0, 0,
                                     ETGA_ALPHA_REPLACE_2, 1, 1.0f, 0) &&
             canvas.FillFromOtherTga(0, 0, -1, -1, &m_el[CARDS_GEN_BASE].image, 0, 0, W, H, 0, 0,
                                     ETGA_ALPHA_COLOUR_ONLY, 0, 1.0f, 0);
    }
    if (ok && rank == 0)
    {
        ok = canvas.FillFromOtherTga(0, 0, -1, -1, &m_el[CARDS_GEN_BACK].image, 0, 0, W, H, 0, 0,
                                     ETGA_ALPHA_COLOUR_ONLY, 0, 1.0f, 0);
        if (ok && m_el[CARDS_GEN_BACK_OVERLAY].loaded)
            ok = canvas.FillFromOtherTga(0, 0, -1, -1, &m_el[CARDS_GEN_BACK_OVERLAY].image, 0, 0, W, H, 0, 0,
                                         ETGA_ALPHA_BLEND, 0, 1.0f, 0);
    }
    else if (ok && rank == -1)
        ok = canvas.FillFromOtherTga(0, 0, -1, -1, &m_el[CARDS_GEN_SIDE].image, 0, 0, W, H, 0, 0,
                                     ETGA_ALPHA_REPLACE, 0, 1.0f, 0);
    else if (ok)
    {
        const _CardsGenElementSlot &suits = m_el[CARDS_GEN_SUITS];
        // Files with an alpha of their own are blended by it. For the others the setting chooses
        // which brightness counts as transparent.
        const _EngTgaAlphaType suit_alpha =
            IsTgaOrPng(suits)
                ? ETGA_ALPHA_BLEND_OR_REPLACE
                : TransAlpha(g.suits_trans, ETGA_ALPHA_BLEND_DARK_SOLID, ETGA_ALPHA_BLEND_BRIGHT);
        EngTga *suit_sheet = ColouredSuits(suit);
        auto draw_pip = [&](int x, int y, int w, int h, char turned)
        {
            // A pip scaled down to nothing is simply not drawn. One larger than the card cannot be
            // moved inside and makes the card fail.
            if (w < 1 || h < 1)
                return true;
            LimitToCanvas(&x, &y, w, h, W, H);
            if (w > W || h > H)
                return false;
            return canvas.FillFromOtherTga(m_suit_x[suit], m_suit_y[suit], suits.cell_w, suits.cell_h,
                                           suit_sheet, x, y, w, h, turned, turned, suit_alpha, 0, fade, 0);
        };

        // Court pips
        if (court && (g.add_pips_to_court_cards == 1 || g.add_pips_to_court_cards == 2))
        {
            // Courts follow the side pips: when those stand at the top left alone, the court gets
            // one pip as well.
            const int count = g.side_pips_on == 1 ? 1 : 2;
            const int pw = ToInt(g.court_pips_w * iw * 48 / 256), ph = ToInt(g.court_pips_h * ih * 42 / 256);
            for (int i = 0; i < count && ok; i++)
            {
                // The second pip moves the opposite way, which keeps the pair symmetric about the
                // centre: a shift of 0.1 turns 0.28 and 0.72 into 0.33 and 0.67.
                const float sign = i == 0 ? 1.0f : -1.0f;
                const float x = kCourtPips[i].x + sign * g.court_pips_x / 2,
                            y = kCourtPips[i].y + sign * g.court_pips_y / 2;
                const int px = ToInt((W - mx) * x - pw / 2 + mx / 2),
                          py = ToInt((H - my) * y - ph / 2 + my / 2);
                ok = draw_pip(px, py, pw, ph, kCourtPips[i].turned);
            }
        }

        // Picture: ace, king, queen or jack
        const int pic =
            rank == 1 ? CARDS_GEN_ACES
                      : (rank == 13 ? CARDS_GEN_KINGS
                                    : (rank == 12 ? CARDS_GEN_QUEENS : (rank == 11 ? CARDS_GEN_JACKS : -1)));
        // Aces without pictures, and with one picture the aces other than spades (suit 1), skip
        // this step, as does a court whose picture was not found.
        if (ok && pic >= 0 && m_el[pic].loaded && !(rank == 1 && g.num_aces_pics == 0) &&
            !(rank == 1 && g.num_aces_pics == 1 && suit != 1))
        {
            _CardsGenElementSlot &el = m_el[pic];
            // Both sizes are fractions of the inside height, so the picture's proportions do not
            // depend on the card's width.
            int gw = RoundHalfToZero(g.court_cards_width * ih), gh = CourtPictureHeight(g, H);
            int sx = kSuitCell[suit][0] * el.cell_w, sy = kSuitCell[suit][1] * el.cell_h;
            int sw = el.cell_w, sh = el.cell_h;
            if (rank == 1)
            {
                // The picture may hold just the rows that are read, so its full height has to come
                // from full_h then.
                const int picture_h = el.rows.empty() ? el.image.GetHeight() : el.full_h;
                if (g.num_aces_pics == 1)
                {
                    sx = sy = 0;
                    sw = el.image.GetWidth();
                    sh = picture_h;
                    gh = LoneAcePictureHeight(H);
                }
                else
                {
                    sw = el.image.GetWidth() / 2;
                    sh = picture_h / 2;
                    sx = kSuitCell[suit][0] * sw;
                    sy = kSuitCell[suit][1] * sh;
                }
            }
            gw = gw > W ? W : gw;
            gh = gh > H ? H : gh;
            const _EngTgaAlphaType alpha =
                IsTgaOrPng(el)
                    ? ETGA_ALPHA_BLEND
                    : TransAlpha(g.court_cards_trans, ETGA_ALPHA_BLEND_DARK_SOLID, ETGA_ALPHA_BLEND_BRIGHT);
            // Centred first and then shifted by a part of half the card's width: with W 512, gw
            // 300 and a setting of 0.1 this is 26 + 106 = 132. The limits after it keep the
            // picture on the card.
            int x = RoundHalfToZero(g.court_cards_x * W / 2) + (W - gw) / 2;
            if (x + gw > W)
                x = W - gw;
            if (x < 0)
                x = 0;
            // The cell into (tx, ty, tw, th), turned both ways when asked; from the rows held of a
            // court picture read in part.
            auto draw_part = [&](int tx, int ty, int tw, int th, char turned)
            {
                // sx, sy, sw and sh count in the full picture in both cases; el.rows translates
                // them when some rows were dropped.
                return el.rows.empty()
                           ? canvas.FillFromOtherTga(sx, sy, sw, sh, &el.image, tx, ty, tw, th, turned, turned,
                                                     alpha, 0, fade, 0)
                           : canvas.FillFromRowsOfTga(sx, sy, sw, sh, &el.image, el.rows.data(), el.full_h, tx, ty,
                                                      tw, th, turned, turned, alpha, 0, fade, 0);
            };
            if (gw >= 1 && gh >= 1 && sw >= 1 && sh >= 1)
            {
                if (!(court && g.court_cards_mirrored))
                {
                    // With H 512, gh 401 and e0 103 the top lies at 51 + 55 = 106, and the picture
                    // ends at 507. Without the limit a tall picture pushed down by e0 would run
                    // off the card.
                    int v = e0 / 2 + (H - gh) / 2;
                    if (v + gh > H)
                        v = H - gh;
                    int y = RoundHalfToZero(g.court_cards_y * H / 2) + (v < 0 ? 0 : v);
                    if (y < 0)
                        y = 0;
                    if (y + gh > H)
                        y = H - gh;
                    ok = draw_part(x, y, gw, gh, 0);
                }
                else
                {
                    // The whole cell is drawn into the upper half and again, turned, into the
                    // lower one. An odd height loses a row: 401 gives two halves of 200, the same
                    // halving KeepCourtRowsRead plans with.
                    const int hh = gh / 2;
                    int y = H / 2 + e0 / 2 + RoundHalfToZero(g.court_cards_y * H / 2) - hh;
                    if (y + 2 * hh > H)
                        y = H - 2 * hh;
                    if (y < 0)
                        y = 0;
                    if (hh >= 1)
                        ok = draw_part(x, y, gw, hh, 0) && draw_part(x, y + hh, gw, hh, 1);
                }
            }
        }

        // Main pips
        if (ok && g.main_pips_on != 0 && rank >= 1 && rank <= 10)
        {
            const int bw = ToInt(iw * 56 / 256), bh = ToInt(ih * 44 / 256);
            int w = ToInt(g.main_pip_w * bw), h = ToInt(g.main_pip_h * bh);
            int shift = 0;
            bool draw = true;
            if (rank == 1)
            {
                const bool big = suit == 1 && g.add_aces_center_pip != 2;
                // The ace of spades has its pip at 5/2 of the usual size and other aces at 3/2: a
                // width of 105 becomes 262 or 157. A setting of 2 gives spades the smaller size
                // too.
                w = big ? w * 5 / 2 : w * 3 / 2;
                h = big ? h * 5 / 2 : h * 3 / 2;
                // With the setting at 0 the ace of spades has no centre pip, and the other aces
                // have one unless all four have pictures.
                draw = g.add_aces_center_pip != 0 || (suit != 1 && g.num_aces_pics != 4);
                if (g.aces_pip_shift[suit] != 0)
                    shift = ToInt(g.aces_pip_shift[suit] * ih);
            }
            for (size_t i = 0; draw && ok && i < kMainPips[rank].size(); i++)
            {
                const Pip &p = kMainPips[rank][i];
                const int x0 = ToInt((W - mx) * p.x - w / 2 + mx / 2),
                          y0 = ToInt((H - my) * p.y - h / 2 + my / 2);
                // Scales the places about the middle of the card, not about its left edge. With W
                // 512, w 105 and main_pips_w 0.5, a pip at 94 goes to 47 + 101 = 148, nearer the
                // middle, while a centred one stays put.
                const int x = ToInt(x0 * g.main_pips_w) - ToInt(-0.5f * (1 - g.main_pips_w) * (W - w)) +
                              ToInt(g.main_pips_x * (W - w));
                const int y = ToInt(y0 * g.main_pips_h) - ToInt(-0.5f * (1 - g.main_pips_h) * (H - h)) +
                              ToInt(g.main_pips_y * (W - w)) + e0 / 2 + shift;
                ok = draw_pip(x, y, w, h, p.turned);
            }
        }

        // Side pips
        if (ok && g.side_pips_on != 0 && (!court || g.add_pips_to_court_cards < 2))
        {
            const int bw = ToInt(iw * 36 / 256), bh = ToInt(ih * 36 / 256);
            const int w = ToInt(g.side_pips_w * bw), h = ToInt(g.side_pips_h * bh);
            for (int i = 0; i < 2 && ok; i++)
            {
                const Pip &p = kSidePips[i];
                // Mode 1 keeps the top left pip alone, mode 3 adds the two other corners further
                // down, and other modes draw the opposite pair.
                if (g.side_pips_on == 1 && p.turned)
                    continue;
                const int t = p.turned ? -1 : 1;
                const float x = p.x + t * g.side_pips_x, y = p.y + t * g.side_pips_y;
                // The pip is pushed outward by its own size and then held at the edge. With W 512,
                // w 67 and x 0.1 this gives 18 - 67 = -49, which LimitToCanvas turns into 0.
                int px = ToInt(W * x - w / 2) - t * w, py = ToInt(H * y - h / 2) - t * h;
                LimitToCanvas(&px, &py, w, h, W, H);
                ok = draw_pip(px, py, w, h, p.turned);
                // The same pip mirrored to the other side of the card and not turned again, so
                // both upper pips stand upright.
                if (ok && g.side_pips_on == 3)
                    ok = draw_pip(W - px - w, py, w, h, p.turned);
            }
        }

        // Rank indices
        const _CardsGenElementSlot &ranks = m_el[CARDS_GEN_RANKS];
        if (ok && g.ranks_on != 0 && ranks.loaded)
        {
            const int w = ToInt(g.rank_w * 42 * iw / 256), h = ToInt(g.rank_h * 36 * ih / 256);
            const _EngTgaAlphaType alpha =
                IsTgaOrPng(ranks)
                    ? ETGA_ALPHA_BLEND_OR_REPLACE
                    : TransAlpha(g.rank_trans, ETGA_ALPHA_BLEND_DARK_SOLID, ETGA_ALPHA_BLEND_BRIGHT);
            EngTga cell;
            if (w >= 1 && h >= 1)
                ok = GenerateColouredRankCell(rank, m_rank_colour[suit], &cell);
            for (int i = 0; i < 2 && ok && w >= 1 && h >= 1; i++)
            {
                const Pip &p = kRankIndices[i];
                // Mode 1 draws both indices; other modes draw the upper left one alone.
                if (g.ranks_on != 1 && p.turned)
                    continue;
                const int t = p.turned ? -1 : 1;
                const float x = p.x + t * g.rank_x, y = p.y + t * g.rank_y;
                int px = ToInt(W * x - w / 2) - t * (w / 2), py = ToInt(H * y - h / 2) - t * (h / 2);
                LimitToCanvas(&px, &py, w, h, W, H);
                // The source starts at 0, 0 because cell holds this one rank and not the whole
                // sheet.
                ok = canvas.FillFromOtherTga(0, 0, ranks.cell_w, ranks.cell_h, &cell, px, py, w, h, p.turned,
                                             p.turned, alpha, 0, fade, 0);
            }
        }
    }

    // Halve, blur and save
    EngTga halves[2];
    EngTga *result = &canvas;
    for (int i = 0; ok && i < m_halvings; i++)
    {
        // Each round reads the image before it, so both halves must live until the file is saved;
        // result points to the last one made.
        ok = halves[i].CreateFromTwiceSizeData(result, 1);
        result = &halves[i];
    }
    // Faces alone are blurred, not the back or the side. It comes after the halving, so the blur
    // has the same width in the finished file whatever size was drawn.
    if (ok && rank >= 1)
        ok = CardsGenerateApplyBlurToData(m_blur_passes, result);
    if (ok)
    {
        char letters[3], file[CARDS_GEN_PATH_SIZE + 16];
        // The ten of spades becomes ts.tga, the back ba.tga and the side ds.tga.
        // GenerateIsGenerationNeeded looks for the same names.
        snprintf(file, sizeof(file), "%s\\%s.tga", m_out_path, GenerateCardLetters(suit, rank, letters));
        ok = result->SaveToFile(file);
        if (!ok)
            EngFileReportFailedSave("the card pictures");
    }
    if (!ok)
        DebugError(ENG_FUNC, "Problem creating card [%d,%d]", suit, rank);
    return ok;
}

const char *CardsDecks::GenerateCardLetters(int suit, int rank, char out[3])
{
    static const char suit_letters[4] = {'h', 's', 'd', 'c'};
    static const char rank_letters[14] = {'?', 'a', '2', '3', '4', '5', '6',
                                          '7', '8', '9', 't', 'j', 'q', 'k'};
    // These two names do not depend on the suit. The copying of backs and sides to other decks
    // names the same files, so they must change together.
    if (rank == 0)
        return EngSafeStrcpy(out, "ba", 3);
    if (rank == -1)
        return EngSafeStrcpy(out, "ds", 3);
    out[0] = rank >= 1 && rank <= 13 ? rank_letters[rank] : '?';
    out[1] = suit >= 0 && suit <= 3 ? suit_letters[suit] : '?';
    out[2] = 0;
    return out;
}

char CardsGenerateApplyBlurToData(int passes, EngTga *image)
{
    if (passes < 1)
        return true;
    if (!image || !image->GetData())
    {
        DebugError(ENG_FUNC, "Invalid data");
        return false;
    }
    const int w = image->GetWidth(), h = image->GetHeight();
    if (w < 33 || h < 33)
    {
        DebugError(ENG_FUNC, "Invalid data dimensions");
        return false;
    }
    if (w != h || (w != 32 && w != 64 && w != 128 && w != 256 && w != 512 && w != 1024 && w != 2048))
    {
        DebugError(ENG_FUNC, "Invalid data dimensions (2)");
        return false;
    }
    // A second buffer is needed because each pixel reads its neighbours as they were before the
    // pass.
    std::vector<unsigned char> out(image->GetSize());
    for (int pass = 0; pass < passes; pass++)
    {
        const unsigned char *in = image->GetData();
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                for (int c = 0; c < 4; c++)
                {
                    float sum = 0, weights = 0;
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++)
                        {
                            const int nx = x + dx, ny = y + dy;
                            // Neighbours outside the image are left out and the sum is divided by
                            // the weights really used: 4 inside the image but 2.25 in a corner.
                            // The edges thus do not darken.
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                                continue;
                            const float wt =
                                (dx == 0 && dy == 0) ? 1.0f : ((dx == 0 || dy == 0) ? 0.5f : 0.25f);
                            sum += wt * in[((size_t)ny * w + nx) * 4 + c];
                            weights += wt;
                        }
                    const float v = sum / weights;
                    out[((size_t)y * w + x) * 4 + c] = (unsigned char)(v > 255 ? 255 : v);
                }
        // Copied back after each pass, so the next one blurs the result of this one.
        memcpy(image->GetData(), out.data(), out.size());
    }
    return true;
}

// --- The whole deck ---

char CardsDecks::GenerateIsGenerationNeeded()
{
    // Forcing skips the look at the files, which could be complete and of the right size but show
    // old settings.
    if (m_force)
        return true;
    char file[CARDS_GEN_PATH_SIZE + 32];
    if (m_rs_wanted)
    {
        snprintf(file, sizeof(file), "%s\\RanksAndSuits.tga", m_out_path);
        if (!EngFileExists(file, false))
            return true;
    }
    // Every picture of the deck is checked, and each must have the size the current quality
    // gives, so that a deck missing any one picture or made at another quality is made again.
    const int want = m_tex_w >> m_halvings;
    for (int suit = 0; suit < 4; suit++)
        for (int rank = -1; rank <= 13; rank++)
        {
            // The back and the side exist once per deck and are looked at with suit 0 alone, which
            // makes 52 + 2 = 54 files.
            if ((rank <= 0) && suit != 0)
                continue;
            char letters[3];
            snprintf(file, sizeof(file), "%s\\%s.tga", m_out_path, GenerateCardLetters(suit, rank, letters));
            int w = 0, h = 0;
            // A missing or unreadable file counts as out of date, just like one of the wrong size.
            if (!ReadTgaSize(file, &w, &h) || w != want || h != want)
                return true;
        }
    return false;
}

char CardsDecks::GenerateMadeCard(int suit, int rank)
{
    const char ok = GenerateASingleCard(suit, rank);
    // The callback is told about failed cards too, so a progress count still reaches its end.
    if (m_card_made_cb)
        m_card_made_cb(suit, rank, m_card_made_value);
    return ok;
}

// The pictures a card draws besides the sheets: its ace or court picture, or the back with its
// overlay, or the side; -1 where there are fewer.
static void PictureElementsOf(int rank, int out[2])
{
    out[0] = rank == 1    ? CARDS_GEN_ACES
             : rank == 11 ? CARDS_GEN_JACKS
             : rank == 12 ? CARDS_GEN_QUEENS
             : rank == 13 ? CARDS_GEN_KINGS
             : rank == 0  ? CARDS_GEN_BACK
             : rank == -1 ? CARDS_GEN_SIDE
                          : -1;
    out[1] = rank == 0 ? CARDS_GEN_BACK_OVERLAY : -1;
}

signed char CardsDecks::GenerateSomeCards(const int *suits, const int *ranks, int count, int *made)
{
    // Set before anything can fail, so the caller reads 0 and not an old value after an early
    // return.
    if (made)
        *made = 0;
    // Deferred pictures are not loaded at this point, so a missing ace, back or side does not show
    // in this result; the loop after it looks for those files.
    signed char prepared = GeneratePrepare(1);
    if (prepared <= 0)
        return prepared;
    // As when every picture is loaded up front: a required picture that is missing makes the
    // preparing fail, whichever cards are asked for.
    for (int i = 0; i < CARDS_GEN_NUM_ELEMENTS; i++)
        if (IsPictureElement(i) && i != CARDS_GEN_KINGS && i != CARDS_GEN_QUEENS && i != CARDS_GEN_JACKS &&
            i != CARDS_GEN_BACK_OVERLAY && !GenerateCheckElementFileExists(i, 0))
            return 0;
    // Each picture is held only while the cards that draw it are made (cards asked for one after
    // another that draw the same picture share one loading).
    for (int c = 0; c < count; c++)
    {
        int wanted[2];
        PictureElementsOf(ranks[c], wanted);
        for (int i = 0; i < CARDS_GEN_NUM_ELEMENTS; i++)
        {
            if (!IsPictureElement(i))
                continue;
            // A picture the next card shares is neither released nor read again, so asking for
            // cards grouped by rank saves loading.
            const bool needed = i == wanted[0] || i == wanted[1];
            if (needed && !m_el[i].loaded)
                GenerateLoadOrEmptyElement(i);
            else if (!needed && m_el[i].loaded)
                GenerateReleaseElement(i);
        }
        if (GenerateMadeCard(suits[c], ranks[c]) && made)
            (*made)++;
    }
    // Lets go of the pictures the last card used. The shape, the base, the rank sheet and the
    // coloured suits stay loaded.
    for (int i = 0; i < CARDS_GEN_NUM_ELEMENTS; i++)
        if (IsPictureElement(i))
            GenerateReleaseElement(i);
    return prepared;
}

signed char CardsDecks::GenerateAllCards()
{
    const signed char prepared = GeneratePrepare(1);
    // Just -1 stops the work. With 0 the deck is still made, with blank data where a picture is
    // missing.
    if (prepared < 0)
    {
        GenerateFreeElementTextures();
        return -1;
    }
    // Rank by rank, so that the ace and court pictures are each held for their own four cards
    // only; then the back with its overlay, then the side.
    bool all = true;
    for (int rank = 1; rank <= 13; rank++)
    {
        int pictures[2];
        PictureElementsOf(rank, pictures);
        const int pic = pictures[0];
        if (pic >= 0)
            GenerateLoadOrEmptyElement(pic);
        // The call stands before && all, so one failed card does not keep the rest from being
        // made.
        for (int suit = 0; suit < 4; suit++)
            all = GenerateMadeCard(suit, rank) && all;
        if (pic >= 0)
            GenerateReleaseElement(pic);
    }
    // This has to come before the release below, as it draws from the rank sheet and the coloured
    // suits.
    if (m_rs_wanted)
        all = GenerateRankAndSuitsTex() && all;
    // The back and the side draw no pips or indices: the sheets are let go before their pictures
    // are loaded.
    GenerateReleaseElement(CARDS_GEN_RANKS);
    GenerateReleaseElement(CARDS_GEN_SUITS);
    for (EngTga &sheet : m_col_suits)
        sheet.Destroy();
    GenerateLoadOrEmptyElement(CARDS_GEN_BACK);
    GenerateLoadOrEmptyElement(CARDS_GEN_BACK_OVERLAY);
    all = GenerateMadeCard(0, 0) && all;
    GenerateReleaseElement(CARDS_GEN_BACK);
    GenerateReleaseElement(CARDS_GEN_BACK_OVERLAY);
    GenerateLoadOrEmptyElement(CARDS_GEN_SIDE);
    all = GenerateMadeCard(0, -1) && all;
    GenerateReleaseElement(CARDS_GEN_SIDE);
    GenerateFreeElementTextures();
    // Cleared at the end of a full run; the early return above leaves it set, so the next check
    // asks for generating again.
    m_force = 0;
    return all ? 1 : 0;
}

// --- RanksAndSuits sheet ---

void CardsDecks::GenerateSetRanksAndSuitsWanted(char on, int size)
{
    m_rs_wanted = on ? 1 : 0;
    // A size of 0 or less leaves the former size, so the sheet can be switched on or off without
    // knowing it.
    if (size > 0)
        m_rs_size = size;
}

char CardsDecks::GenerateRankAndSuitsTex()
{
    const int a = m_rs_size;
    EngTga sheet;
    // Under 5 pixels a fifth of the side would be 0 and the cells would have no width.
    if (a < 5 || !sheet.CreateWithColour(a, a, 32, 1, 1, 1, 0))
    {
        DebugError(ENG_FUNC, "Could not create Tga data");
        return false;
    }
    // Five columns and four rows take 13 ranks and then 4 suits, 17 of the 20 cells. At a size of
    // 512 a cell is 102 x 128, the 7 (n = 6) lies at (102, 128) and hearts (n = 13) at (306, 256).
    const int cw = a / 5, ch = a / 4;
    const _CardsGenElementSlot &ranks = m_el[CARDS_GEN_RANKS], &suits = m_el[CARDS_GEN_SUITS];
    if (!ranks.loaded || !ranks.image.GetData())
    {
        DebugError(ENG_FUNC, "No ranks");
        return false;
    }
    const _EngTgaAlphaType rank_alpha =
        IsTgaOrPng(ranks) ? ETGA_ALPHA_BLEND_OR_REPLACE
                          : TransAlpha(m_gen.rank_trans, ETGA_ALPHA_REPLACE_11, ETGA_ALPHA_REPLACE_10);
    for (int r = 1; r <= 13; r++)
    {
        const int n = r - 1;
        EngTga cell;
        if (!GenerateColouredRankCell(r, m_rank_colour[0], &cell) ||
            !sheet.FillFromOtherTga(0, 0, ranks.cell_w, ranks.cell_h, &cell, (n % 5) * cw, (n / 5) * ch, cw, ch,
                                    0, 0, rank_alpha, 1, 1.0f, 0))
            return false;
    }
    // loaded stays set after the suit sheet has been let go, so the coloured copies are asked for
    // their data as well.
    for (int s = 0; s < 4; s++)
        if (!suits.loaded || !ColouredSuits(s)->GetData())
        {
            DebugError(ENG_FUNC, "No suits");
            return false;
        }
    const bool suits_tga_png = IsTgaOrPng(suits);
    const _EngTgaAlphaType suit_alpha =
        suits_tga_png ? ETGA_ALPHA_BLEND_OR_REPLACE
                      : TransAlpha(m_gen.suits_trans, ETGA_ALPHA_REPLACE_11, ETGA_ALPHA_REPLACE_10);
    for (int s = 0; s < 4; s++)
    {
        const int n = 13 + s;
        if (!sheet.FillFromOtherTga(m_suit_x[s], m_suit_y[s], suits.cell_w, suits.cell_h, ColouredSuits(s),
                                    (n % 5) * cw, (n / 5) * ch, cw, ch, 0, 0, suit_alpha, 1, 1.0f,
                                    suits_tga_png ? 0 : 1))
            return false;
    }
    char file[CARDS_GEN_PATH_SIZE + 32];
    snprintf(file, sizeof(file), "%s\\RanksAndSuits.tga", m_out_path);
    if (!sheet.SaveToFile(file))
    {
        DebugError(ENG_FUNC, "Could not save data");
        EngFileReportFailedSave("the card pictures");
        return false;
    }
    // A texture already in use still shows the old sheet, so it is loaded again from the new file
    // and gets its remembered colour back through the -1.
    if (m_rs_texture && m_rs_texture->IsOk())
    {
        GenerateUnloadRanksAndSuitsTexture();
        if (GenerateCreateRanksAndSuitsTexture())
            GenerateSetRanksAndSuitsTextureColour(-1, 0, 0, 0);
    }
    return true;
}

char CardsDecks::GenerateCreateRanksAndSuitsTexture()
{
    if (!m_rs_wanted)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // The object is made once and then reused; later calls just change what it holds.
    if (!m_rs_texture)
        m_rs_texture = new EngTexture("RanksAndSuits");
    m_rs_texture->Unload();
    char file[CARDS_GEN_PATH_SIZE + 32];
    snprintf(file, sizeof(file), "%s\\RanksAndSuits.tga", m_out_path);
    return m_rs_texture->LoadFromFile(file, 1, 2, 0);
}

void CardsDecks::GenerateSetRanksAndSuitsTextureColour(float r, float g, float b, float a)
{
    // A red of 0 or more stores and applies the colour, even before there is a texture. A negative
    // red applies the stored colour again, provided one was ever set.
    if (r >= 0)
    {
        m_rs_colour[0] = r, m_rs_colour[1] = g, m_rs_colour[2] = b, m_rs_colour[3] = a;
        if (m_rs_texture)
            m_rs_texture->SetColour(r, g, b, a);
    }
    else if (m_rs_colour[0] >= 0 && m_rs_texture)
        m_rs_texture->SetColour(m_rs_colour[0], m_rs_colour[1], m_rs_colour[2], m_rs_colour[3]);
}

void CardsDecks::GenerateUnloadRanksAndSuitsTexture()
{
    if (m_rs_texture)
        m_rs_texture->Unload();
}

char CardsDecks::GenerateDeleteGeneratedFiles()
{
    if (!m_out_set)
        return false;
    char ok = true;
    {
        // The listing has a block of its own so that it is closed and gone before the folder it
        // reads is deleted.
        DirList dir;
        if (!dir.OpenDir(m_out_path, AcceptAnyName, nullptr) || !dir.PrepareToGetFilenamesInDir())
            return false;
        // An empty name marks the end of the listing.
        for (const char *name = dir.GetNextFilenameInDir(); *name; name = dir.GetNextFilenameInDir())
        {
            const std::string path = std::string(m_out_path) + "\\" + name;
            // Subfolders are passed over here. One that is left behind makes the deletion of the
            // folder fail, and the result is then false.
            if (!EngFileDirectoryExists(path.c_str()) && !EngFileDelete(path.c_str(), true))
                ok = false;
        }
        dir.CloseDir();
    }
    if (!EngFileDeleteDirectory(m_out_path))
        ok = false;
    // The folder is forgotten even after a partial failure, so cards cannot be made until
    // GenerateSetGeneratedCardsPath has been called again.
    m_out_set = 0;
    m_out_path[0] = 0;
    return ok;
}
