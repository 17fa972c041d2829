#pragma once
// MWinFonts: the toolkit's font registry. It maps font ids to EngFont objects so that controls
// can keep a small font number and ask for the font when they measure or draw text. The toolkit
// object owns the one instance.
//
// Fonts arrive in two ways: the program registers a font it owns under an id
// (AddUserFontPointer; the registry never deletes it), or an entry describes a font file that
// the registry rasterises itself whenever the graphics objects are created (AddFontFile).
//
// Font numbers: -2 no font (MWIN_FONT_NONE, also the answer for an empty or unknown id), -1 the
// default slot (MWIN_FONT_DEFAULT), 0 and up an entry of the list. Entries are never removed
// while the registry lives, so numbers stay valid.

#include "engine/graphics/EngFont.h"
#include "mwin/MWinTextures.h"

#include <vector>

class MWin;

#define MWIN_FONT_DEFAULT "MWIN_FONT_DEFAULT"
#define MWIN_FONT_NONE "MWIN_FONT_NONE"
// The id the default slot takes when a font is put into it.
#define MWIN_STANDARD_FONT "MWIN_STANDARD_FONT"

constexpr int MWIN_FONT_NUM_NONE = -2;
constexpr int MWIN_FONT_NUM_DEFAULT = -1;

// What the registry needs to rasterise a font file: the arguments of EngFont::CreateFromFontFile
// in their order (with one further float kept beside them), then the glyph effect.
struct _MWinFontDescription
{
    const char *file;
    char two_channels;
    int reserved;
    int size;     // the maximum glyph bitmap size (character size)
    int min_char; // first and last character needed
    int max_char;
    const char *wanted; // optional: the characters wanted
    int wanted_count;
    float x_scale, y_scale, y_offset, line_offset;
    float unused; // stored, not passed on
    float f5, f6, f7, f8;
    char reversed_order;
    _EngFontGlyphEffect effect;
};

// One font of the registry.
class MWinFontC
{
public:
    MWinFontC();
    ~MWinFontC();
    MWinFontC(MWinFontC &&other) noexcept;
    MWinFontC &operator=(MWinFontC &&other) noexcept;
    MWinFontC(const MWinFontC &) = delete;
    MWinFontC &operator=(const MWinFontC &) = delete;

    // The font by the kind rule: kind 1 the own font, kind 2 the program's, else null.
    EngFont *GetFont() const;
    // Releases the own font and the description's strings; the program's font is left alone.
    void Release();

    char id[MWIN_ID_SIZE]; // empty marks a free entry
    // Font description (fonts the registry rasterises; all zero otherwise).
    char *file; // owned (EngMalloc)
    char two_channels;
    int reserved;
    int size;
    int min_char;
    int max_char;
    char *wanted; // owned (EngMalloc)
    int wanted_count;
    float x_scale, y_scale, y_offset, line_offset;
    float unused;
    float f5, f6, f7, f8;
    char reversed_order;
    _EngFontGlyphEffect effect;
    EngFont *font;      // owned (kind 1)
    EngFont *user_font; // the program's (kind 2)
    char kind;          // 0 nothing loaded, 1 own font rasterised here, 2 the program's font
};

class MWinFonts
{
public:
    // A null owner is fatal.
    explicit MWinFonts(MWin *owner);
    ~MWinFonts();
    MWinFonts(const MWinFonts &) = delete;
    MWinFonts &operator=(const MWinFonts &) = delete;

    // Registers a font the program owns; the font number or -2.
    int AddUserFontPointer(const char *id, EngFont *font);
    // Registers a font file that the registry rasterises at CreateFonts; the font number or -2.
    int AddFontFile(const char *id, const _MWinFontDescription *desc);

    int GetFontNumFromID(const char *id);
    EngFont *GetFont(int num);
    EngFont *GetDefaultFont();
    // -1 the default slot, below -1 null, else GetFont.
    EngFont *GetFontFromNum(int num);
    EngFont *GetUserFont(const char *id, char complain);
    char IsLoaded() const { return loaded; }
    int GetFontCount() const { return static_cast<int>(entries.size()); }

    // --- Graphics objects ---
    char CreateFonts();
    void DestroyFonts();
    void RemoveAllFonts();

private:
    // A null id puts the font into the default slot.
    int AddFontPointer(const char *id, EngFont *font);
    // A free entry for the id (the first with an empty id, else a new one), -2 when the id is taken.
    int TakeEntry(const char *id, const char *caller);
    char LoadFont(MWinFontC *entry);
    void DestroyEntryFont(MWinFontC *entry);

    MWin *owner;
    char loaded;
    std::vector<MWinFontC> entries;
    MWinFontC default_entry;
};
