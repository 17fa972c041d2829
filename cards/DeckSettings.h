#pragma once
// The settings of one deck: how its card faces are laid out (_CardsMcgSettings, the face
// generator's working record) and which element pictures it uses (_CardsDgSettings), the lists
// of standard element pictures by type, and the text form of a deck's settings file.
//
// A settings file is plain text, one "KEY: value" line per key ended by CR LF, integers with
// "%d", floats with "%.5f", colours as three floats, choices as the chosen entry's name.

#include "engine/core/EngTypes.h"

#include <string>

struct _CardsMcgSettings
{
    float fade_level;
    EngUInt8 use_base_col;
    float base_col[3];
    float court_cards_width;
    float court_cards_height;
    float court_cards_x;
    float court_cards_y;
    EngUInt8 court_cards_mirrored;
    EngUInt8 court_cards_trans;
    EngUInt8 add_pips_to_court_cards;
    float court_pips_x, court_pips_y, court_pips_w, court_pips_h;
    EngInt32 num_aces_pics;
    EngUInt8 add_aces_center_pip;
    float aces_pip_shift[4]; // hearts, spades, diamonds, clubs; no key
    float hearts_col[3];
    float diamonds_col[3];
    float spades_col[3];
    float clubs_col[3];
    EngUInt8 no_key_bytes[2]; // carried with the record, read by nobody
    EngUInt8 suits_no_colours;
    EngUInt8 suits_trans;
    EngInt32 ranks_on;
    float rank_x, rank_y, rank_w, rank_h;
    EngUInt8 rank_trans;
    EngInt32 main_pips_on;
    float main_pip_w, main_pip_h;
    float main_pips_w, main_pips_h;
    float main_pips_x, main_pips_y;
    EngInt32 side_pips_on;
    float side_pips_x, side_pips_y, side_pips_w, side_pips_h;
};

struct _CardsDgSettings
{
    EngInt32 base_type;
    EngInt32 suits_type;
    EngInt32 ranks_type;
    EngInt32 aces_type;
    EngInt32 kings_type;
    EngInt32 queens_type;
    EngInt32 jacks_type;
    EngInt32 shape_choice;  // index into the shapes list
    EngInt32 base_choice;   // bases list
    EngInt32 suits_choice;  // suits list
    EngInt32 ranks_choice;  // ranks list
    EngInt32 aces_choice;   // aces list
    EngInt32 kings_choice;  // courts list
    EngInt32 queens_choice; // courts list
    EngInt32 jacks_choice;  // courts list
    EngUInt8 aces_have_center_pip;
};

// The values loading starts from before a file's lines are applied.
void DeckSettingsSetDefaults(_CardsMcgSettings *mcg, _CardsDgSettings *dg);

// --- Element-type lists ---

enum _CardsElementType : EngInt32
{
    CARDS_ELEMENT_TYPE_SHAPES = 0,
    CARDS_ELEMENT_TYPE_BASES = 1,
    CARDS_ELEMENT_TYPE_SUITS = 2,
    CARDS_ELEMENT_TYPE_RANKS = 3,
    CARDS_ELEMENT_TYPE_ACES = 4,
    CARDS_ELEMENT_TYPE_COURTS = 5,
    CARDS_NUM_ELEMENT_TYPES = 6,
};

#define CARDS_MAX_ELEMENT_ENTRIES 50
#define CARDS_ELEMENT_NAME_SIZE 32

struct _CardsElementTypeEntry
{
    EngUInt8 tag; // the list's type index
    char name[CARDS_ELEMENT_NAME_SIZE];
};

struct _CardsElementTypeList
{
    EngInt32 count;
    _CardsElementTypeEntry entries[CARDS_MAX_ELEMENT_ENTRIES];
};

// "Shapes", "Bases", "Suits", "Ranks", "Aces", "Courts" (the folder is "Element " + word).
const char *DeckSettingsElementTypeWord(int type);
// " Shape", " Base", " Suits", " Ranks", " Aces", " Jacks".
const char *DeckSettingsElementTypeEnding(int type);
// The entry that sorts first: "Normal", "Plain", "Use Suits", "None"; null for suits and ranks.
const char *DeckSettingsElementTypeFirstName(int type);

// Empties all six lists, then puts "Use Suits" into the aces list and "None" into the courts list.
void DeckSettingsResetTypeLists(_CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES]);
// Adds a name (cut to 31 characters); false when the list is full.
bool DeckSettingsAddTypeEntry(_CardsElementTypeList *list, int type, const char *name);
// Sorts by tag, the list's first name ahead, "Type " names ahead for suits and ranks, then bytewise.
void DeckSettingsSortTypeList(_CardsElementTypeList *list);
// The entry's name, or "???" for an index outside the list.
const char *DeckSettingsTypeEntryName(const _CardsElementTypeList *list, int index);
// Index of the entry named exactly so, or -1.
int DeckSettingsFindTypeEntry(const _CardsElementTypeList *list, const char *name);

// --- The settings file ---

// The whole file: the 56 lines in their fixed order, each ended by CR LF.
std::string DeckSettingsFormat(const _CardsMcgSettings *mcg, const _CardsDgSettings *dg,
                               const _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES]);
// Applies one line (without its line end): the first key found in the line decides; a value
// that does not scan, or a choice not found in its list, leaves the field as it was.
void DeckSettingsApplyLine(const char *line, _CardsMcgSettings *mcg, _CardsDgSettings *dg,
                           const _CardsElementTypeList lists[CARDS_NUM_ELEMENT_TYPES]);
