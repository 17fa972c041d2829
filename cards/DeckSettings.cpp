/*
 * Turns a deck's two settings records into text and back, and keeps the sorted lists of element
 * pictures that the choice settings index. One table, kReadKeys, ties each key to a field by
 * record, offset, kind and range, and both directions go through it. Writing follows kWriteOrder
 * and looks up each key in the table; reading takes one line at a time and stores into the field
 * of the first key found. The expected order is defaults first, then filled and sorted lists, then
 * the lines, since a line changes at most one field and a choice is stored as a list index.
 */
#include "cards/DeckSettings.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngString.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace
{

// The kind settles both the text form of a value and how many bytes its field has: one for
// KEY_BYTE, three floats for KEY_COLOUR and four bytes for the others. It must match the field's
// declared type, because the field is reached through an untyped pointer.
enum KeyKind
{
    KEY_FLOAT,
    KEY_BYTE,
    KEY_INT,
    KEY_COLOUR,
    KEY_CHOICE,
};

// One row per key. The offset is in bytes from the start of the record that dg selects, so fields
// can be moved within a record without touching the code that reads and writes them.
struct KeyDef
{
    const char *key;
    KeyKind kind;
    bool dg;       // field of _CardsDgSettings, else of _CardsMcgSettings
    size_t offset; // of the field in its record
    int list;      // element-type list of a choice
    // The values a number key allows (every component of a colour); a flag byte takes any
    // value's low byte and a choice is bounded by its list.
    float lo = 0, hi = 0;
};

// These macros each fill three members of KeyDef at once, dg, offset and list, so they depend on
// those staying next to each other in that order. The -1 marks a key that has no list.
#define MCG(field) false, offsetof(_CardsMcgSettings, field), -1
#define DG(field) true, offsetof(_CardsDgSettings, field), -1
#define DGC(field, list) true, offsetof(_CardsDgSettings, field), list

// The order in which a line is tested: a key that is part of a longer one comes after it only
// where the longer one must win ("MCG_RANKS_ON" before "MCG_RANK_X").
const KeyDef kReadKeys[] = {
    {"MCG_FADE_LEVEL", KEY_FLOAT, MCG(fade_level), 0, 1},
    {"MCG_USE_BASE_COL", KEY_BYTE, MCG(use_base_col)},
    {"MCG_BASE_COL", KEY_COLOUR, MCG(base_col), 0, 1},
    {"MCG_COURT_CARDS_WIDTH", KEY_FLOAT, MCG(court_cards_width), 0, 2},
    {"MCG_COURT_CARDS_HEIGHT", KEY_FLOAT, MCG(court_cards_height), 0, 2},
    {"MCG_COURT_CARDS_X", KEY_FLOAT, MCG(court_cards_x), -2, 2},
    {"MCG_COURT_CARDS_Y", KEY_FLOAT, MCG(court_cards_y), -2, 2},
    {"MCG_COURT_CARDS_MIRRORED", KEY_BYTE, MCG(court_cards_mirrored)},
    {"MCG_COURT_CARDS_TRANS", KEY_BYTE, MCG(court_cards_trans)},
    {"MCG_ADD_PIPS_TO_COURT_CARDS", KEY_BYTE, MCG(add_pips_to_court_cards)},
    {"MCG_COURT_PIPS_X", KEY_FLOAT, MCG(court_pips_x), -1, 1},
    {"MCG_COURT_PIPS_Y", KEY_FLOAT, MCG(court_pips_y), -1, 1},
    {"MCG_COURT_PIPS_W", KEY_FLOAT, MCG(court_pips_w), 0, 4},
    {"MCG_COURT_PIPS_H", KEY_FLOAT, MCG(court_pips_h), 0, 4},
    {"MCG_NUM_ACES_PICS", KEY_INT, MCG(num_aces_pics), 0, 4},
    {"MCG_ADD_ACES_CENTER_PIP", KEY_BYTE, MCG(add_aces_center_pip)},
    {"MCG_HEARTS_COL", KEY_COLOUR, MCG(hearts_col), 0, 1},
    {"MCG_SPADES_COL", KEY_COLOUR, MCG(spades_col), 0, 1},
    {"MCG_DIAMONDS_COL", KEY_COLOUR, MCG(diamonds_col), 0, 1},
    {"MCG_CLUBS_COL", KEY_COLOUR, MCG(clubs_col), 0, 1},
    {"MCG_SUITS_TRANS", KEY_BYTE, MCG(suits_trans)},
    {"MCG_SUITS_NO_COLOURS", KEY_BYTE, MCG(suits_no_colours)},
    {"MCG_RANKS_ON", KEY_INT, MCG(ranks_on), 0, 3},
    {"MCG_RANK_X", KEY_FLOAT, MCG(rank_x), -1, 1},
    {"MCG_RANK_Y", KEY_FLOAT, MCG(rank_y), -1, 1},
    {"MCG_RANK_W", KEY_FLOAT, MCG(rank_w), 0, 4},
    {"MCG_RANK_H", KEY_FLOAT, MCG(rank_h), 0, 4},
    {"MCG_RANK_TRANS", KEY_BYTE, MCG(rank_trans)},
    {"MCG_MAIN_PIPS_ON", KEY_INT, MCG(main_pips_on), 0, 3},
    {"MCG_MAIN_PIP_W", KEY_FLOAT, MCG(main_pip_w), 0, 4},
    {"MCG_MAIN_PIP_H", KEY_FLOAT, MCG(main_pip_h), 0, 4},
    {"MCG_MAIN_PIPS_W", KEY_FLOAT, MCG(main_pips_w), 0, 2},
    {"MCG_MAIN_PIPS_H", KEY_FLOAT, MCG(main_pips_h), 0, 2},
    {"MCG_MAIN_PIPS_X", KEY_FLOAT, MCG(main_pips_x), -1, 1},
    {"MCG_MAIN_PIPS_Y", KEY_FLOAT, MCG(main_pips_y), -1, 1},
    {"MCG_SIDE_PIPS_ON", KEY_INT, MCG(side_pips_on), 0, 3},
    {"MCG_SIDE_PIPS_X", KEY_FLOAT, MCG(side_pips_x), -1, 1},
    {"MCG_SIDE_PIPS_Y", KEY_FLOAT, MCG(side_pips_y), -1, 1},
    {"MCG_SIDE_PIPS_W", KEY_FLOAT, MCG(side_pips_w), 0, 4},
    {"MCG_SIDE_PIPS_H", KEY_FLOAT, MCG(side_pips_h), 0, 4},
    {"DG_BASE_TYPE", KEY_INT, DG(base_type), 0, 255},
    {"DG_SUITS_TYPE", KEY_INT, DG(suits_type), 0, 255},
    {"DG_RANKS_TYPE", KEY_INT, DG(ranks_type), 0, 255},
    {"DG_ACES_TYPE", KEY_INT, DG(aces_type), 0, 255},
    {"DG_KINGS_TYPE", KEY_INT, DG(kings_type), 0, 255},
    {"DG_QUEENS_TYPE", KEY_INT, DG(queens_type), 0, 255},
    {"DG_JACKS_TYPE", KEY_INT, DG(jacks_type), 0, 255},
    {"DG_DEFAULT_SHAPE_STR", KEY_CHOICE, DGC(shape_choice, CARDS_ELEMENT_TYPE_SHAPES)},
    {"DG_DEFAULT_BASE_STR", KEY_CHOICE, DGC(base_choice, CARDS_ELEMENT_TYPE_BASES)},
    {"DG_DEFAULT_SUITS_STR", KEY_CHOICE, DGC(suits_choice, CARDS_ELEMENT_TYPE_SUITS)},
    {"DG_DEFAULT_RANKS_STR", KEY_CHOICE, DGC(ranks_choice, CARDS_ELEMENT_TYPE_RANKS)},
    {"DG_DEFAULT_ACES_STR", KEY_CHOICE, DGC(aces_choice, CARDS_ELEMENT_TYPE_ACES)},
    {"DG_DEFAULT_JACKS_STR", KEY_CHOICE, DGC(jacks_choice, CARDS_ELEMENT_TYPE_COURTS)},
    {"DG_DEFAULT_QUEENS_STR", KEY_CHOICE, DGC(queens_choice, CARDS_ELEMENT_TYPE_COURTS)},
    {"DG_DEFAULT_KINGS_STR", KEY_CHOICE, DGC(kings_choice, CARDS_ELEMENT_TYPE_COURTS)},
    {"DG_ACES_HAVE_CENTER_PIP", KEY_BYTE, DG(aces_have_center_pip)},
};

// The order of the written file; it differs from the reading order only for the court
// mirror flag, which is written before the court picture's size.
const char *const kWriteOrder[] = {
    "MCG_FADE_LEVEL",
    "MCG_USE_BASE_COL",
    "MCG_BASE_COL",
    "MCG_COURT_CARDS_MIRRORED",
    "MCG_COURT_CARDS_WIDTH",
    "MCG_COURT_CARDS_HEIGHT",
    "MCG_COURT_CARDS_X",
    "MCG_COURT_CARDS_Y",
    "MCG_COURT_CARDS_TRANS",
    "MCG_ADD_PIPS_TO_COURT_CARDS",
    "MCG_COURT_PIPS_X",
    "MCG_COURT_PIPS_Y",
    "MCG_COURT_PIPS_W",
    "MCG_COURT_PIPS_H",
    "MCG_NUM_ACES_PICS",
    "MCG_ADD_ACES_CENTER_PIP",
    "MCG_HEARTS_COL",
    "MCG_SPADES_COL",
    "MCG_DIAMONDS_COL",
    "MCG_CLUBS_COL",
    "MCG_SUITS_TRANS",
    "MCG_SUITS_NO_COLOURS",
    "MCG_RANKS_ON",
    "MCG_RANK_X",
    "MCG_RANK_Y",
    "MCG_RANK_W",
    "MCG_RANK_H",
    "MCG_RANK_TRANS",
    "MCG_MAIN_PIPS_ON",
    "MCG_MAIN_PIP_W",
    "MCG_MAIN_PIP_H",
    "MCG_MAIN_PIPS_W",
    "MCG_MAIN_PIPS_H",
    "MCG_MAIN_PIPS_X",
    "MCG_MAIN_PIPS_Y",
    "MCG_SIDE_PIPS_ON",
    "MCG_SIDE_PIPS_X",
    "MCG_SIDE_PIPS_Y",
    "MCG_SIDE_PIPS_W",
    "MCG_SIDE_PIPS_H",
    "DG_BASE_TYPE",
    "DG_SUITS_TYPE",
    "DG_RANKS_TYPE",
    "DG_ACES_TYPE",
    "DG_KINGS_TYPE",
    "DG_QUEENS_TYPE",
    "DG_JACKS_TYPE",
    "DG_DEFAULT_SHAPE_STR",
    "DG_DEFAULT_BASE_STR",
    "DG_DEFAULT_SUITS_STR",
    "DG_DEFAULT_RANKS_STR",
    "DG_DEFAULT_ACES_STR",
    "DG_DEFAULT_JACKS_STR",
    "DG_DEFAULT_QUEENS_STR",
    "DG_DEFAULT_KINGS_STR",
    "DG_ACES_HAVE_CENTER_PIP",
};
// A new key needs a row in both tables and both counts raised. The counts don't compare the names:
// DeckSettingsFormat uses the result of FindKey unchecked, so a key in kWriteOrder must be spelled
// exactly as in kReadKeys.
static_assert(sizeof(kWriteOrder) / sizeof(kWriteOrder[0]) == 56);
static_assert(sizeof(kReadKeys) / sizeof(kReadKeys[0]) == 56);

// Matches the whole key, unlike DeckSettingsApplyLine, which looks for a key inside a line.
const KeyDef *FindKey(const char *key)
{
    for (const KeyDef &k : kReadKeys)
        if (!strcmp(k.key, key))
            return &k;
    return nullptr;
}

// The pointer is moved as char * because the offset counts bytes. The caller must cast the result
// to the type that goes with k.kind.
void *FieldOf(const KeyDef &k, _CardsMcgSettings *mcg, _CardsDgSettings *dg)
{
    return (k.dg ? (char *)dg : (char *)mcg) + k.offset;
}

// This table and the two after it are indexed by _CardsElementType, so their order must follow
// that enum.
const char *const kTypeWords[CARDS_NUM_ELEMENT_TYPES] = {"Shapes", "Bases", "Suits",
                                                         "Ranks",  "Aces",  "Courts"};
const char *const kTypeEndings[CARDS_NUM_ELEMENT_TYPES] = {" Shape", " Base", " Suits",
                                                           " Ranks", " Aces", " Jacks"};
// A null means that no name is put ahead for that type. "Use Suits" and "None" must stay the same
// as the entries DeckSettingsResetTypeLists adds, or those would lose their place at the head of
// the sorted lists.
const char *const kTypeFirst[CARDS_NUM_ELEMENT_TYPES] = {"Normal", "Plain",     nullptr,
                                                         nullptr,  "Use Suits", "None"};

} // namespace

// Either pointer may be null to set just the other record. UseDefault copies single fields from
// here without a range check, so a default must lie within its key's range in kReadKeys.
void DeckSettingsSetDefaults(_CardsMcgSettings *mcg, _CardsDgSettings *dg)
{
    if (mcg)
    {
        *mcg = _CardsMcgSettings{};
        mcg->fade_level = 0.0f;
        mcg->use_base_col = 0;
        // Set although use_base_col is off, so the colour already holds a usable value if a file
        // switches the flag on without giving one.
        mcg->base_col[0] = mcg->base_col[1] = mcg->base_col[2] = 1.0f;
        mcg->court_cards_width = 0.5f;
        mcg->court_cards_height = 0.742f;
        mcg->add_pips_to_court_cards = 1;
        mcg->court_pips_x = 0.1f;
        mcg->court_pips_y = 0.1f;
        mcg->court_pips_w = 1.0f;
        mcg->court_pips_h = 1.0f;
        const float hearts[3] = {1.0f, 0.3f, 0.2f}, diamonds[3] = {0.23f, 0.45f, 0.16f},
                    spades[3] = {0.1f, 0.13f, 0.13f}, clubs[3] = {0.2f, 0.24f, 0.43f};
        memcpy(mcg->hearts_col, hearts, sizeof(hearts));
        memcpy(mcg->diamonds_col, diamonds, sizeof(diamonds));
        memcpy(mcg->spades_col, spades, sizeof(spades));
        memcpy(mcg->clubs_col, clubs, sizeof(clubs));
        // No key reaches these two bytes, so a settings file can't change them.
        mcg->no_key_bytes[0] = mcg->no_key_bytes[1] = 1;
        mcg->ranks_on = 1;
        mcg->rank_x = 0.1f;
        mcg->rank_y = 0.05f;
        mcg->rank_w = 1.0f;
        mcg->rank_h = 1.0f;
        mcg->main_pips_on = 1;
        mcg->main_pip_w = 1.0f;
        mcg->main_pip_h = 1.0f;
        mcg->main_pips_w = 0.85f;
        mcg->main_pips_h = 1.0f;
        mcg->side_pips_on = 2;
        mcg->side_pips_x = 0.16f;
        mcg->side_pips_y = 0.15f;
        mcg->side_pips_w = 1.0f;
        mcg->side_pips_h = 1.0f;
    }
    // Zero in a choice field is the first entry of its list, which after sorting is "Use Suits"
    // for the aces and "None" for the courts.
    if (dg)
        *dg = _CardsDgSettings{};
}

// --- Element-type lists ---

const char *DeckSettingsElementTypeWord(int type)
{
    return type >= 0 && type < CARDS_NUM_ELEMENT_TYPES ? kTypeWords[type] : "";
}

const char *DeckSettingsElementTypeEnding(int type)
{
    return type >= 0 && type < CARDS_NUM_ELEMENT_TYPES ? kTypeEndings[type] : "";
}

const char *DeckSettingsElementTypeFirstName(int type)
{
    return type >= 0 && type < CARDS_NUM_ELEMENT_TYPES ? kTypeFirst[type] : nullptr;
}

void DeckSettingsResetTypeLists(_CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES])
{
    // Clearing a list also sets its count to 0, which DeckSettingsAddTypeEntry relies on to place
    // the next entry.
    for (int i = 0; i < CARDS_NUM_ELEMENT_TYPES; i++)
        memset(&lists[i], 0, sizeof(lists[i]));
    DeckSettingsAddTypeEntry(&lists[CARDS_ELEMENT_TYPE_ACES], CARDS_ELEMENT_TYPE_ACES, "Use Suits");
    DeckSettingsAddTypeEntry(&lists[CARDS_ELEMENT_TYPE_COURTS], CARDS_ELEMENT_TYPE_COURTS, "None");
}

bool DeckSettingsAddTypeEntry(_CardsElementTypeList *list, int type, const char *name)
{
    // The count is tested at both ends because it is used as the index of the new entry: 49 still
    // fits, 50 is refused. An empty name is accepted here, though DeckSettingsFindTypeEntry won't
    // find it.
    if (!list || !name || list->count < 0 || list->count >= CARDS_MAX_ELEMENT_ENTRIES)
        return false;
    // The old count is the new entry's index: with a count of 2 the name goes to entries[2] and
    // the count becomes 3.
    _CardsElementTypeEntry *e = &list->entries[list->count++];
    e->tag = (EngUInt8)type;
    EngSafeStrcpy(e->name, name, sizeof(e->name));
    return true;
}

// Sort before choices are read. A choice holds an index, so sorting or adding entries ahead of it
// later would make the same number name another picture.
void DeckSettingsSortTypeList(_CardsElementTypeList *list)
{
    if (!list || list->count < 2)
        return;
    std::stable_sort(list->entries, list->entries + list->count,
                     [](const _CardsElementTypeEntry &a, const _CardsElementTypeEntry &b)
                     {
                         // The tag is compared first, so the two special rules below see entries
                         // of the same type only.
                         if (a.tag != b.tag)
                             return a.tag < b.tag;
                         const char *first = DeckSettingsElementTypeFirstName(a.tag);
                         if (first)
                         {
                             // The type's first name goes ahead of the rest. If both entries or
                             // neither carry it, the decision passes to the rules below.
                             const bool fa = !strcmp(a.name, first), fb = !strcmp(b.name, first);
                             if (fa != fb)
                                 return fa;
                         }
                         if (a.tag == CARDS_ELEMENT_TYPE_SUITS || a.tag == CARDS_ELEMENT_TYPE_RANKS)
                         {
                             // The suits "Classic", "Type B" and "Type A" come out as "Type A",
                             // "Type B", "Classic".
                             const bool ta = !strncmp(a.name, "Type ", 5), tb = !strncmp(b.name, "Type ", 5);
                             if (ta != tb)
                                 return ta;
                         }
                         // Names go by bytes, not by number, so "Type 10" comes before "Type 2".
                         // The strict < makes equal names compare as equal, which the sort
                         // requires.
                         return strcmp(a.name, b.name) < 0;
                     });
}

// The pointer leads into the list itself, so it follows later changes to that entry and must not
// outlive the list.
const char *DeckSettingsTypeEntryName(const _CardsElementTypeList *list, int index)
{
    if (!list || index < 0 || index >= list->count)
        return "???";
    return list->entries[index].name;
}

// An empty name is refused, so a choice line with nothing after its key changes nothing. With
// duplicate names the lowest index is returned.
int DeckSettingsFindTypeEntry(const _CardsElementTypeList *list, const char *name)
{
    if (!list || !name || !*name)
        return -1;
    for (int i = 0; i < list->count; i++)
        if (!strcmp(list->entries[i].name, name))
            return i;
    return -1;
}

// --- The settings file ---

std::string DeckSettingsFormat(const _CardsMcgSettings *mcg, const _CardsDgSettings *dg,
                               const _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES])
{
    std::string out;
    // A choice line needs at most 23 characters for the longest key with its colon and blank, 31
    // for the name and 2 for the line end, 56 in all.
    char line[160];
    for (const char *key : kWriteOrder)
    {
        const KeyDef *k = FindKey(key);
        // FieldOf takes writable records, hence the casts; the field is only read here.
        const void *field = FieldOf(*k, (_CardsMcgSettings *)mcg, (_CardsDgSettings *)dg);
        switch (k->kind)
        {
            case KEY_FLOAT:
                // Five decimals are kept, so the default court height is written as
                // "MCG_COURT_CARDS_HEIGHT: 0.74200". Finer differences are lost on saving.
                snprintf(line, sizeof(line), "%s: %.5f\r\n", key, (double)*(const float *)field);
                break;
            case KEY_BYTE:
                snprintf(line, sizeof(line), "%s: %d\r\n", key, (int)*(const EngUInt8 *)field);
                break;
            case KEY_INT:
                snprintf(line, sizeof(line), "%s: %d\r\n", key, (int)*(const EngInt32 *)field);
                break;
            case KEY_COLOUR:
            {
                const float *c = (const float *)field;
                snprintf(line, sizeof(line), "%s: %.5f %.5f %.5f\r\n", key, (double)c[0], (double)c[1],
                         (double)c[2]);
                break;
            }
            case KEY_CHOICE:
                snprintf(
                    line, sizeof(line), "%s: %s\r\n", key,
                    DeckSettingsTypeEntryName(lists ? &lists[k->list] : nullptr, *(const EngInt32 *)field));
                break;
        }
        out += line;
    }
    return out;
}

// A value read for the key is finite and within the key's range.
static bool InRange(const KeyDef &k, double v)
{
    // Both ends of the range belong to it: for MCG_FADE_LEVEL 0 and 1 pass, while 1.5 does not.
    return std::isfinite(v) && v >= k.lo && v <= k.hi;
}

// The key's field takes its default, and the refused value is reported.
static void UseDefault(const KeyDef &k, void *field, const char *line)
{
    // Whole default records are built to fetch one field, so a refused value and a key absent from
    // the file end up with the same default.
    _CardsMcgSettings mcg;
    _CardsDgSettings dg;
    DeckSettingsSetDefaults(&mcg, &dg);
    // Gives 12 bytes for a colour, 1 for a flag and 4 for the rest. A larger size would write over
    // the fields that follow.
    const size_t size = k.kind == KEY_COLOUR ? 3 * sizeof(float) : (k.kind == KEY_BYTE ? 1 : 4);
    memcpy(field, FieldOf(k, &mcg, &dg), size);
    DebugError(ENG_FUNC, "Bad value in deck settings line <%.80s>: %s takes its default", line, k.key);
}

// Fields whose keys don't occur in a file are left untouched, so set the defaults before the first
// line is applied. Lines may come in any order; if a key occurs twice, the later usable value
// replaces the earlier one.
void DeckSettingsApplyLine(const char *line, _CardsMcgSettings *mcg, _CardsDgSettings *dg,
                           const _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES])
{
    if (!line || !mcg || !dg)
        return;
    for (const KeyDef &k : kReadKeys)
    {
        // The key may stand anywhere in the line, but the number and colour formats below must
        // match from the line's first character. With text before the key, such a line is still
        // used up by this key and changes nothing.
        if (!strstr(line, k.key))
            continue;
        void *field = FieldOf(k, mcg, dg);
        char fmt[64];
        switch (k.kind)
        {
            case KEY_FLOAT:
            {
                float v;
                // The doubled %% leaves a single one, giving "MCG_FADE_LEVEL: %f". The blank in a
                // scan format matches any amount of white space, even none, so
                // "MCG_FADE_LEVEL:0.5" is read too.
                snprintf(fmt, sizeof(fmt), "%s: %%f", k.key);
                // Text that is not a number keeps the current value, while a number out of range
                // is replaced by the default: "MCG_RANK_X: abc" changes nothing, and "MCG_RANK_X:
                // 5" sets 0.1.
                if (sscanf(line, fmt, &v) == 1)
                {
                    if (InRange(k, v))
                        *(float *)field = v;
                    else
                        UseDefault(k, field, line);
                }
                break;
            }
            case KEY_BYTE:
            case KEY_INT:
            {
                // Both kinds are scanned as int and differ in storing. A flag of 256 becomes 0,
                // 257 becomes 1 and -1 becomes 255, whereas MCG_RANKS_ON accepts 0 to 3 and falls
                // back to 1 for a 4.
                int v;
                snprintf(fmt, sizeof(fmt), "%s: %%d", k.key);
                if (sscanf(line, fmt, &v) == 1)
                {
                    // A flag byte keeps the value's low byte, which is always one it allows.
                    if (k.kind == KEY_BYTE)
                        *(EngUInt8 *)field = (EngUInt8)(v & 0xFF);
                    else if (!InRange(k, v))
                        UseDefault(k, field, line);
                    else
                        *(EngInt32 *)field = v;
                }
                break;
            }
            case KEY_COLOUR:
            {
                float c[3];
                snprintf(fmt, sizeof(fmt), "%s: %%f %%f %%f", k.key);
                // All three components must scan, or the colour stays as it was.
                if (sscanf(line, fmt, &c[0], &c[1], &c[2]) == 3)
                {
                    // One component out of range replaces the whole colour: "MCG_HEARTS_COL: 1.5
                    // 0.9 0.9" gives 1.0 0.3 0.2, not a mix of file and default.
                    if (InRange(k, c[0]) && InRange(k, c[1]) && InRange(k, c[2]))
                        memcpy(field, c, sizeof(c));
                    else
                        UseDefault(k, field, line);
                }
                break;
            }
            case KEY_CHOICE:
            {
                char prefix[64];
                // Unlike the scans above, this needs exactly one blank after the colon; a second
                // blank would count as part of the name.
                snprintf(prefix, sizeof(prefix), "%s: ", k.key);
                const char *at = strstr(line, prefix);
                if (at && lists)
                {
                    // Everything after the prefix is taken as the name, blanks inside it included.
                    // A line end or trailing blank left on the line would therefore keep "Use
                    // Suits" from being found.
                    const int index = DeckSettingsFindTypeEntry(&lists[k.list], at + strlen(prefix));
                    if (index >= 0)
                        *(EngInt32 *)field = index;
                }
                break;
            }
        }
        // Ends the search at the first key found, whether or not its value was usable, so one line
        // can't reach a second field.
        return;
    }
}
