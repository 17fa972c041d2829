// The toolkit's font registry.

#include "mwin/MWinFonts.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMemory.h"

#include <cstring>
#include <new>
#include <utility>

// --- One font ---

MWinFontC::MWinFontC()
    : id{}, file(nullptr), two_channels(0), reserved(0), size(0), min_char(0), max_char(0), wanted(nullptr),
      wanted_count(0), x_scale(0), y_scale(0), y_offset(0), line_offset(0), unused(0), f5(0), f6(0), f7(0),
      f8(0), reversed_order(0), effect{}, font(nullptr), user_font(nullptr), kind(0)
{
}

MWinFontC::~MWinFontC()
{
    Release();
}

// Delegating to the default constructor sets the pointers to null first. The assignment begins
// with Release, which would otherwise free uninitialised pointers. The vector moves its entries
// this way when it grows.
MWinFontC::MWinFontC(MWinFontC &&other) noexcept : MWinFontC()
{
    *this = std::move(other);
}

MWinFontC &MWinFontC::operator=(MWinFontC &&other) noexcept
{
    if (this == &other)
        return *this;
    Release();
    std::memcpy(id, other.id, sizeof(id));
    file = other.file;
    two_channels = other.two_channels;
    reserved = other.reserved;
    size = other.size;
    min_char = other.min_char;
    max_char = other.max_char;
    wanted = other.wanted;
    wanted_count = other.wanted_count;
    x_scale = other.x_scale;
    y_scale = other.y_scale;
    y_offset = other.y_offset;
    line_offset = other.line_offset;
    unused = other.unused;
    f5 = other.f5;
    f6 = other.f6;
    f7 = other.f7;
    f8 = other.f8;
    reversed_order = other.reversed_order;
    effect = other.effect;
    font = other.font;
    user_font = other.user_font;
    kind = other.kind;
    // Ownership has passed to this object. With null pointers and kind 0 the emptied source frees
    // nothing in its destructor, so the strings and the font are freed once.
    other.file = nullptr;
    other.wanted = nullptr;
    other.font = nullptr;
    other.user_font = nullptr;
    other.kind = 0;
    return *this;
}

EngFont *MWinFontC::GetFont() const
{
    if (kind == 1)
        return font;
    if (kind == 2)
        return user_font;
    return nullptr;
}

// Each pointer is nulled because entries are released more than once: RemoveAllFonts does it, and
// their destructors do it again. The id and the numbers of the description stay, so TakeEntry
// still sees the entry as taken.
void MWinFontC::Release()
{
    delete font;
    font = nullptr;
    if (file)
        EngFree(file, 0, "MWinFontC::Release");
    if (wanted)
        EngFree(wanted, 0, "MWinFontC::Release");
    file = nullptr;
    wanted = nullptr;
    user_font = nullptr;
    kind = 0;
}

// --- The registry ---

MWinFonts::MWinFonts(MWin *owner_mwin) : owner(owner_mwin), loaded(0)
{
    if (!owner)
        DebugExitError(ENG_FUNC, "Internal Error (MWinFonts)");
}

MWinFonts::~MWinFonts()
{
    RemoveAllFonts();
}

int MWinFonts::AddUserFontPointer(const char *id, EngFont *font)
{
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "No id specified");
        return MWIN_FONT_NUM_NONE;
    }
    return AddFontPointer(id, font);
}

// Does not write the id. The caller has to copy it into the entry before the next call, or the
// same entry would be handed out again. The caller's name is passed so that the error appears
// under the adding function.
int MWinFonts::TakeEntry(const char *id, const char *caller)
{
    for (const MWinFontC &e : entries)
        if (MWinCompareID(e.id, id))
        {
            DebugError(caller, "Font <%s> already created", id);
            return MWIN_FONT_NUM_NONE;
        }
    for (size_t i = 0; i < entries.size(); i++)
        if (MWinIsEmptyID(entries[i].id))
            return static_cast<int>(i);
    // With three entries in use the new one gets number 3. Growing may move the whole array, so a
    // pointer or reference to an entry has to be taken after this call.
    entries.emplace_back();
    return static_cast<int>(entries.size()) - 1;
}

int MWinFonts::AddFontPointer(const char *id, EngFont *font)
{
    if (!font)
    {
        DebugError(ENG_FUNC, "No font passed in");
        return MWIN_FONT_NUM_NONE;
    }
    if (id && !id[0])
    {
        DebugError(ENG_FUNC, "Empty id");
        return MWIN_FONT_NUM_NONE;
    }
    MWinFontC *entry = &default_entry;
    int num = MWIN_FONT_NUM_DEFAULT;
    if (id)
    {
        // The id must fit before an entry is taken for it.
        if (!DebugErrorIfFalse(std::strlen(id) < (size_t)MWIN_ID_SIZE, "MWinCopyID",
                               "Source string Too Long <%s>", id))
            return MWIN_FONT_NUM_NONE;
        num = TakeEntry(id, ENG_FUNC);
        if (num < 0)
            return MWIN_FONT_NUM_NONE;
        entry = &entries[num];
    }
    if (entry->kind != 0)
    {
        DebugError(ENG_FUNC, "Font is already loaded");
        return MWIN_FONT_NUM_NONE;
    }
    // Only the pointer is stored, so the program must keep the font alive for as long as controls
    // can ask for it.
    entry->user_font = font;
    entry->kind = 2;
    MWinCopyID(entry->id, id ? id : MWIN_STANDARD_FONT);
    return num;
}

// Stores the description only. The kind stays 0, so GetFont gives null for the new number until
// CreateFonts has rasterised the file.
int MWinFonts::AddFontFile(const char *id, const _MWinFontDescription *desc)
{
    if (MWinIsEmptyID(id) || !desc || !desc->file || !desc->file[0])
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return MWIN_FONT_NUM_NONE;
    }
    if (!DebugErrorIfFalse(std::strlen(id) < (size_t)MWIN_ID_SIZE, "MWinCopyID",
                           "Source string Too Long <%s>", id))
        return MWIN_FONT_NUM_NONE;
    // Both strings are copied before an entry is taken, so running out of memory leaves the list
    // unchanged. The entry then no longer depends on the caller's strings.
    char *file = EngMallocStringFromString(desc->file, 1, "MWinFonts::AddFontFile");
    char *wanted =
        desc->wanted ? EngMallocStringFromString(desc->wanted, 0, "MWinFonts::AddFontFile") : nullptr;
    if (!file || (desc->wanted && !wanted))
    {
        EngFree(file, 0, "MWinFonts::AddFontFile");
        EngFree(wanted, 0, "MWinFonts::AddFontFile");
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return MWIN_FONT_NUM_NONE;
    }
    int num = TakeEntry(id, ENG_FUNC);
    if (num < 0)
    {
        EngFree(file, 0, "MWinFonts::AddFontFile");
        EngFree(wanted, 0, "MWinFonts::AddFontFile");
        return MWIN_FONT_NUM_NONE;
    }
    MWinFontC &e = entries[num];
    e.Release();
    MWinCopyID(e.id, id);
    e.file = file;
    e.two_channels = desc->two_channels;
    e.reserved = desc->reserved;
    e.size = desc->size;
    e.min_char = desc->min_char;
    e.max_char = desc->max_char;
    e.wanted = wanted;
    e.wanted_count = desc->wanted_count;
    e.x_scale = desc->x_scale;
    e.y_scale = desc->y_scale;
    e.y_offset = desc->y_offset;
    e.line_offset = desc->line_offset;
    e.unused = desc->unused;
    e.f5 = desc->f5;
    e.f6 = desc->f6;
    e.f7 = desc->f7;
    e.f8 = desc->f8;
    e.reversed_order = desc->reversed_order;
    e.effect = desc->effect;
    return num;
}

// The two reserved ids are compared before the list, so an entry registered under one of them
// cannot be found here. MWIN_FONT_NONE gives -2 silently; an unknown id gives the same number with
// an error.
int MWinFonts::GetFontNumFromID(const char *id)
{
    if (MWinIsEmptyID(id))
        return MWIN_FONT_NUM_NONE;
    if (std::strcmp(id, MWIN_FONT_DEFAULT) == 0)
        return MWIN_FONT_NUM_DEFAULT;
    if (std::strcmp(id, MWIN_FONT_NONE) == 0)
        return MWIN_FONT_NUM_NONE;
    for (size_t i = 0; i < entries.size(); i++)
        if (MWinCompareID(entries[i].id, id))
            return static_cast<int>(i);
    DebugError(ENG_FUNC, "Font <%s> does not exist", id);
    return MWIN_FONT_NUM_NONE;
}

// Negative numbers fail the range test, so -1 gives null here and reaches the default slot only
// through GetFontFromNum. A valid number also gives null while its font is not loaded.
EngFont *MWinFonts::GetFont(int num)
{
    if (num < 0 || num >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[num].GetFont();
}

EngFont *MWinFonts::GetDefaultFont()
{
    return default_entry.GetFont();
}

EngFont *MWinFonts::GetFontFromNum(int num)
{
    if (num == MWIN_FONT_NUM_DEFAULT)
        return GetDefaultFont();
    if (num < MWIN_FONT_NUM_DEFAULT)
        return nullptr;
    return GetFont(num);
}

// Finds entries of both kinds, rasterised ones included. An id that exists without a loaded font
// gives null with no error, whatever complain says.
EngFont *MWinFonts::GetUserFont(const char *id, char complain)
{
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "No id specified");
        return nullptr;
    }
    for (const MWinFontC &e : entries)
        if (MWinCompareID(e.id, id))
            return e.GetFont();
    if (complain)
        DebugError(ENG_FUNC, "Font <%s> does not exist", id);
    return nullptr;
}

// --- Graphics objects ---

char MWinFonts::LoadFont(MWinFontC *entry)
{
    if (!entry || MWinIsEmptyID(entry->id))
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    // A font already present counts as success, so CreateFonts can be called again and passes over
    // the program's fonts.
    if (entry->kind != 0)
        return 1;
    delete entry->font;
    entry->font = new (std::nothrow) EngFont;
    if (!entry->font)
        return 0;
    entry->font->SetGlyphEffectParms(&entry->effect);
    if (entry->font->CreateFromFontFile(entry->file, entry->two_channels, entry->reserved, entry->size,
                                        entry->min_char, entry->max_char, entry->wanted, entry->wanted_count,
                                        entry->x_scale, entry->y_scale, entry->y_offset, entry->line_offset,
                                        entry->f5, entry->f6, entry->f7, entry->f8, entry->reversed_order))
    {
        entry->kind = 1;
        return 1;
    }
    // Dropping the failed font leaves the entry at kind 0 with a null pointer, so a later
    // CreateFonts tries it again.
    delete entry->font;
    entry->font = nullptr;
    DebugError(ENG_FUNC, "Could not create font <%s>", entry->id);
    return 0;
}

// One failure does not stop the loop: the remaining fonts are still loaded and the result is 0.
// Only the list decides the result, and an empty list gives 1.
char MWinFonts::CreateFonts()
{
    char ok = 1;
    if (!MWinIsEmptyID(default_entry.id))
        LoadFont(&default_entry);
    for (MWinFontC &e : entries)
        if (!LoadFont(&e))
            ok = 0;
    loaded = ok;
    return ok;
}

// Returns a rasterised entry to its described state. The file name and the numbers remain, so
// CreateFonts can build the font again; the program's fonts keep their kind and stay available.
void MWinFonts::DestroyEntryFont(MWinFontC *entry)
{
    if (entry->kind == 0 || entry->user_font)
        return;
    delete entry->font;
    entry->font = nullptr;
    entry->kind = 0;
}

void MWinFonts::DestroyFonts()
{
    DestroyEntryFont(&default_entry);
    for (MWinFontC &e : entries)
        DestroyEntryFont(&e);
    loaded = 0;
}

void MWinFonts::RemoveAllFonts()
{
    DestroyFonts();
    default_entry.Release();
    for (MWinFontC &e : entries)
        e.Release();
    loaded = 0;
}
