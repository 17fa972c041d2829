// Deck folders: the deck list, the element-type lists, deck settings files and player decks.

#include "cards/CardsDecks.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngTexture.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{

// Compares the tail of name with ending, ignoring case, so "Blue.DAT" ends with ".dat". The length
// test comes first, because name + n - e would point before the string when name is the shorter
// one.
bool EndsWithNoCase(const char *name, const char *ending)
{
    const size_t n = strlen(name), e = strlen(ending);
    return n >= e && !strcasecmp(name + n - e, ending);
}

// DirList filter for the standard settings folder. A file called just ".dat" is refused, since
// cutting off the ending would leave a deck with no name.
char AcceptDatFile(int, const char *name, const char *, void *)
{
    return strlen(name) > 4 && EndsWithNoCase(name, ".dat");
}

// DirList filter that lets through only folders, because each player deck is a folder of its own.
// The name arrives without its path, so the full path is put together before the file system is
// asked.
char AcceptFolder(int, const char *name, const char *dir_path, void *)
{
    std::string full = std::string(dir_path) + "/" + name;
    return EngFileDirectoryExists(full.c_str());
}

char AcceptAnyName(int, const char *, const char *, void *)
{
    return true;
}

// The path as the file system knows it, every link resolved; empty when it does not exist.
std::string ResolvedPath(const char *path)
{
    const std::string p = EngFileSystemPath(path);
    // realpath needs a buffer of at least PATH_MAX bytes when the caller supplies one. It also
    // fails for a path that does not exist, so a folder must have been created before this can be
    // asked about it.
    char resolved[PATH_MAX];
    if (!realpath(p.c_str(), resolved))
        return std::string();
    return resolved;
}

// True when folder exists and lies strictly inside parent (after resolving links), so that
// nothing outside the decks folder is ever created in or deleted.
bool FolderLiesInside(const char *folder, const char *parent)
{
    const std::string f = ResolvedPath(folder), p = ResolvedPath(parent);
    // The slash right after the parent's length stops a sibling with the same beginning from
    // matching: for parent "/a/decks", "/a/decks/x" passes but "/a/decks2/x" fails. The search for
    // a further slash accepts only direct children, so "/a/decks/x/y" fails too. The size test
    // guarantees at least one character after the slash.
    return !f.empty() && !p.empty() && f.size() > p.size() + 1 && !f.compare(0, p.size(), p) &&
           f[p.size()] == '/' && f.find('/', p.size() + 1) == std::string::npos;
}

// File name and extension of each file that DecksCreateUserDeck copies into a new player deck. The
// first gives the Settings.dat that DecksLoadDeckSettings looks for in a player deck's folder.
const char *const kTemplates[][2] = {{"Settings", "dat"}, {"Base", "jpg"}, {"Suits", "jpg"},
                                     {"Ranks", "jpg"},    {"Aces", "jpg"}, {"Kings", "jpg"},
                                     {"Queens", "jpg"},   {"Jacks", "jpg"}};

} // namespace

CardsDecks::CardsDecks()
{
    // Set here because DecksSetDefaults leaves this pointer alone, and the destructor deletes
    // whatever it holds.
    m_rs_texture = nullptr;
    m_init_done = 0;
    DecksSetDefaults();
    for (auto &slot : m_el)
    {
        slot.cell_w = slot.cell_h = 0;
        slot.loaded = 0;
        slot.file_kind = 0;
    }
    // The card set's construction is its initialisation: the generator is ready from here.
    GenerateInit();
}

// The card set owns the ranks and suits texture, so a pointer obtained from
// GenerateGetRanksAndSuitsTexture must not be used after this.
CardsDecks::~CardsDecks()
{
    GenerateFreeElementTextures();
    GenerateUnloadRanksAndSuitsTexture();
    delete m_rs_texture;
}

// Puts the deck and generator fields back to their starting values without freeing anything. It
// also drops both filters and forgets the paths, so filters have to be set after this call and
// before DecksSetPaths.
void CardsDecks::DecksSetDefaults()
{
    m_four_colours = 0;
    m_current_gen_deck = -1;
    m_paths_set = 0;
    m_settings_path[0] = m_elements_path[0] = m_deck_gen_path[0] = 0;
    m_deck_filter = m_courts_filter = nullptr;
    m_deck_filter_value = m_courts_filter_value = nullptr;
    memset(&m_mcg, 0, sizeof(m_mcg));
    memset(&m_dg, 0, sizeof(m_dg));
    m_num_std_decks = m_num_decks = 0;
    memset(m_names, 0, sizeof(m_names));
    // memset works here because a location is a single byte, so each entry becomes 255, the
    // standard location.
    memset(m_location, DECKS_LOCATION_STANDARD, sizeof(m_location));
    memset(m_types, 0, sizeof(m_types));

    m_tex_w = m_tex_h = 32;
    m_size_set = 0;
    m_halvings = 0;
    m_blur_passes = 0;
    memset(&m_gen, 0, sizeof(m_gen));
    memset(m_suit_x, 0, sizeof(m_suit_x));
    memset(m_suit_y, 0, sizeof(m_suit_y));
    memset(m_rank_x, 0, sizeof(m_rank_x));
    memset(m_rank_y, 0, sizeof(m_rank_y));
    m_out_path[0] = 0;
    m_out_set = 0;
    m_out_value = 0;
    m_force = 0;
    m_rs_wanted = 0;
    m_rs_size = 256;
    m_rs_colour[0] = m_rs_colour[1] = m_rs_colour[2] = m_rs_colour[3] = -1;
}

void CardsDecks::GenerateInit()
{
    GenerateFreeElementTextures();
    for (auto &slot : m_el)
        slot.path[0] = 0;
    m_init_done = 1;
}

// Empties the deck list and the type lists and marks the paths as not set. Loading, saving and
// creating decks then fail until DecksSetPaths has run again; the filters, the colour choice and
// the current settings stay as they are.
void CardsDecks::DecksResetDeckList()
{
    m_num_std_decks = m_num_decks = 0;
    memset(m_names, 0, sizeof(m_names));
    memset(m_location, DECKS_LOCATION_STANDARD, sizeof(m_location));
    memset(m_types, 0, sizeof(m_types));
    m_paths_set = 0;
}

// The filter is asked only while DecksGetDecksDesktop lists the standard decks; player decks are
// never put to it. Setting it does not change a list already made, and value is kept as a bare
// pointer, so it must stay valid for later listings.
void CardsDecks::DecksSetDeckFilter(DecksFilterCB cb, void *value)
{
    m_deck_filter = cb;
    m_deck_filter_value = value;
}

// Asked by DecksGetTypes for entries of the courts type only, with the name already stripped of
// its type ending and extension. It takes effect at the next listing.
void CardsDecks::DecksSetCourtsFilter(DecksFilterCB cb, void *value)
{
    m_courts_filter = cb;
    m_courts_filter_value = value;
}

const _CardsElementTypeList *CardsDecks::DecksGetElementTypeList(int type) const
{
    return type >= 0 && type < CARDS_NUM_ELEMENT_TYPES ? &m_types[type] : nullptr;
}

EngUInt8 CardsDecks::DecksGetDeckLocation(int deck) const
{
    // A number outside the list answers standard, the same value as a real standard deck, so the
    // answer alone does not show that the deck exists.
    return deck >= 0 && deck < m_num_decks ? m_location[deck] : DECKS_LOCATION_STANDARD;
}

// --- Paths ---

char CardsDecks::DecksSetPaths(const char *settings_path, const char *elements_path, const char *custom_path,
                               const char *deck_gen_path)
{
    const char *checked[2] = {settings_path, elements_path};
    // Each checked path goes to the member at the same index. The limit lets through at most 411
    // characters, which leaves room for the terminator in DECKS_PATH_SIZE.
    char *stored[2] = {m_settings_path, m_elements_path};
    for (int i = 0; i < 2; i++)
    {
        const char *p = checked[i];
        if (!p || !*p || strlen(p) >= DECKS_PATH_SIZE)
        {
            DebugError(ENG_FUNC, "Invalid path <%s>", EngStrOrNone(p));
            return false;
        }
        if (!EngFileDirectoryExists(p))
        {
            DebugError(ENG_FUNC, "Path does not exist <%s>", p);
            return false;
        }
        EngSafeStrcpy(stored[i], p, DECKS_PATH_SIZE);
    }
    if (custom_path && *custom_path)
    {
        DebugError(ENG_FUNC, "Custom decks path not implemented yet");
        return false;
    }
    if (!DecksSetDeckGenPath(deck_gen_path))
        return false;
    // The flag has to be set before the two listings, since both refuse to run without it. It
    // stays set when a listing fails, so a false result from here does not mean that the paths are
    // unset.
    m_paths_set = 1;
    const char types_ok = DecksGetTypes();
    // Called even when the type listing failed, so the deck list is filled as far as possible;
    // that is why both results are kept and combined only at the end.
    const char decks_ok = DecksGetDecksDesktop();
    return types_ok && decks_ok;
}

char CardsDecks::DecksSetDeckGenPath(const char *path)
{
    // The limit of 404 leaves room for the six characters of "/2Cols" or "/4Cols": 404 + 6 + 1 for
    // the terminator is 411, within the 412 of DECKS_PATH_SIZE.
    if (!path || !*path || strlen(path) > 404)
    {
        DebugError(ENG_FUNC, "Invalid deck gen path");
        return false;
    }
    if (!EngFileDirectoryExists(path))
    {
        DebugError(ENG_FUNC, "Deck gen path does not exist <%s>", path);
        return false;
    }
    EngSafeStrcpy(m_deck_gen_path, path, sizeof(m_deck_gen_path));
    char sub[DECKS_PATH_SIZE];
    // Both colour folders are made now, whichever is in use, so that DecksSetUseFourColours can
    // switch between them by changing the path text alone.
    for (const char *ending : {"/2Cols", "/4Cols"})
    {
        snprintf(sub, sizeof(sub), "%s%s", path, ending);
        if (!EngFileDirectoryExists(sub) && !EngFileCreateDirectory(sub, true))
            return false;
    }
    strncat(m_deck_gen_path, m_four_colours ? "/4Cols" : "/2Cols",
            sizeof(m_deck_gen_path) - strlen(m_deck_gen_path) - 1);
    return true;
}

const char *CardsDecks::DecksGetDeckGenPath()
{
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return "";
    }
    return m_deck_gen_path;
}

// Swaps the colour folder at the end of the generated-pictures path, so "/gen/2Cols" becomes
// "/gen/4Cols". With no path stored yet only the flag changes, and DecksSetDeckGenPath picks the
// matching ending later. Pictures are not generated here; the return value tells the caller that
// the choice changed.
char CardsDecks::DecksSetUseFourColours(char on)
{
    // Brought to 0 or 1 first, because the comparison with the stored flag would otherwise report
    // a change between two different non-zero values.
    on = on ? 1 : 0;
    const char changed = on != m_four_colours;
    m_four_colours = on;
    size_t n = strlen(m_deck_gen_path);
    // An existing colour ending is cut off and n is shortened with it, so that repeated calls
    // replace the ending instead of stacking another behind it. Requiring more than six characters
    // keeps the path from becoming empty.
    if (n > 6 && (!strcmp(m_deck_gen_path + n - 6, "/4Cols") || !strcmp(m_deck_gen_path + n - 6, "/2Cols")))
        m_deck_gen_path[n -= 6] = 0;
    if (n > 0 && n < 405)
        strncat(m_deck_gen_path, on ? "/4Cols" : "/2Cols", sizeof(m_deck_gen_path) - n - 1);
    return changed;
}

// --- Element types ---

char CardsDecks::DecksGetTypes()
{
    // Cleared before any check, so a failed listing does not leave entries from an earlier folder
    // behind. A failure part way through leaves the later types unlisted.
    DeckSettingsResetTypeLists(m_types);
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return false;
    }
    if (!EngFileDirectoryExists(m_elements_path))
    {
        DebugError(ENG_FUNC, "Elements path does not exist");
        return false;
    }
    for (int type = 0; type < CARDS_NUM_ELEMENT_TYPES; type++)
    {
        char folder[DECKS_PATH_SIZE + 32];
        snprintf(folder, sizeof(folder), "%s/Element %s", m_elements_path, DeckSettingsElementTypeWord(type));
        if (!EngFileDirectoryExists(folder))
        {
            DebugError(ENG_FUNC, "Element paths does not exist <%s>", folder);
            return false;
        }
        _CardsElementTypeList *list = &m_types[type];
        const char *ending = DeckSettingsElementTypeEnding(type);
        const size_t ending_len = strlen(ending);
        DirList dir;
        if (dir.OpenDir(folder, AcceptAnyName, nullptr) && dir.PrepareToGetFilenamesInDir())
            for (const char *name = dir.GetNextFilenameInDir(); *name; name = dir.GetNextFilenameInDir())
            {
                const size_t n = strlen(name);
                if (n <= 4 || !(EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".tga") ||
                                EndsWithNoCase(name, ".png")))
                    continue;
                // The three accepted extensions are all four characters long, dot included, so
                // cutting four always gives the bare name.
                const std::string stem(name, n - 4);
                // The file name must end in the type's own ending. Files starting with "Print" are
                // left out of the choices because DecksSetupElementPathsForDeck picks them itself
                // when it is asked for a print version.
                if (!EndsWithNoCase(stem.c_str(), ending) || !strncasecmp(name, "Print", 5))
                    continue;
                if (list->count >= CARDS_MAX_ELEMENT_ENTRIES)
                    break;
                // With the extension and the type ending taken off, 1 to 31 characters must
                // remain. For an ending of 6 characters that means file names of 11 to 41
                // characters.
                if (n <= ending_len + 4 || n >= ending_len + 36)
                    continue;
                const std::string entry = stem.substr(0, stem.size() - ending_len);
                if (type == CARDS_ELEMENT_TYPE_COURTS && m_courts_filter &&
                    !m_courts_filter(m_courts_filter_value, entry.c_str()))
                    continue;
                DeckSettingsAddTypeEntry(list, type, entry.c_str());
            }
        dir.CloseDir();
        if (list->count == 0)
        {
            DebugError(ENG_FUNC, "No standard elements found for type <%s>",
                       DeckSettingsElementTypeWord(type));
            return false;
        }
        // The order in which a directory yields its names is not fixed, so the list is sorted once
        // it is complete. The settings refer to entries by a choice number that is looked up in
        // this list, so the order matters to them.
        DeckSettingsSortTypeList(list);
    }
    return true;
}

// --- The deck list ---

char CardsDecks::DecksGetDecksDesktop()
{
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return false;
    }
    if (!EngFileDirectoryExists(m_settings_path))
    {
        DebugError(ENG_FUNC, "Std decks paths does not exist");
        return false;
    }
    // Rebuilds the list from nothing: standard decks first, then the documents folder, then the
    // common folder. Deck numbers are positions in this list, so a number kept from before a new
    // listing may mean another deck afterwards.
    m_num_std_decks = m_num_decks = 0;
    {
        DirList dir;
        if (dir.OpenDir(m_settings_path, AcceptDatFile, nullptr) && dir.PrepareToGetFilenamesInDir())
            for (const char *name = dir.GetNextFilenameInDir(); *name; name = dir.GetNextFilenameInDir())
            {
                const size_t n = strlen(name);
                // A name of 35 characters less the four of ".dat" leaves 31, which with its
                // terminator fills DECKS_NAME_SIZE exactly. Longer names are skipped rather than
                // cut, so the stored name still leads back to its file.
                if (n < 5 || n > 35 || m_num_decks >= DECKS_MAX_DECKS)
                    continue;
                char deck[DECKS_NAME_SIZE];
                const size_t keep = n - 4 < DECKS_NAME_SIZE - 1 ? n - 4 : DECKS_NAME_SIZE - 1;
                memcpy(deck, name, keep);
                deck[keep] = 0;
                if (m_deck_filter && !m_deck_filter(m_deck_filter_value, deck))
                    continue;
                EngSafeStrcpy(m_names[m_num_decks], deck, DECKS_NAME_SIZE);
                m_location[m_num_decks++] = DECKS_LOCATION_STANDARD;
            }
        dir.CloseDir();
    }
    // Taken before any player deck is added, so decks 0 to m_num_std_decks - 1 are the standard
    // ones. Player decks share the same limit of DECKS_MAX_DECKS and get only the places left
    // over.
    m_num_std_decks = m_num_decks;
    for (int location = DECKS_LOCATION_DOCUMENTS; location <= DECKS_LOCATION_COMMON; location++)
    {
        char folder[DECKS_PATH_SIZE];
        // The location doubles as the common flag: documents is 0 and common is 1. Nothing is
        // created while listing, and a location whose folder cannot be formed is passed over so
        // that the other is still read.
        if (!DecksGetUserDecksFolder(folder, sizeof(folder), (char)location, false))
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            continue;
        }
        if (!EngFileDirectoryExists(folder))
            continue;
        DirList dir;
        if (dir.OpenDir(folder, AcceptFolder, nullptr) && dir.PrepareToGetFilenamesInDir())
            for (const char *name = dir.GetNextFilenameInDir(); *name && m_num_decks < DECKS_MAX_DECKS;
                 name = dir.GetNextFilenameInDir())
            {
                if (strlen(name) >= DECKS_NAME_SIZE)
                    continue;
                EngSafeStrcpy(m_names[m_num_decks], name, DECKS_NAME_SIZE);
                m_location[m_num_decks++] = (EngUInt8)location;
            }
        dir.CloseDir();
    }
    // Clears the places behind the list, which may still hold names from an earlier, longer
    // listing.
    for (int i = m_num_decks; i < DECKS_MAX_DECKS; i++)
    {
        m_names[i][0] = 0;
        m_location[i] = DECKS_LOCATION_STANDARD;
    }
    if (m_num_std_decks == 0)
    {
        DebugError(ENG_FUNC, "No standard decks found");
        return false;
    }
    return true;
}

const char *CardsDecks::DecksGetDeckNameDesktop(int deck)
{
    if (deck < 0 || deck >= m_num_decks)
        return "???";
    return m_names[deck];
}

const char *CardsDecksGetDeckNameDesktop(int index, void *button, void *value)
{
    (void)button;
    if (!value)
    {
        DebugError(ENG_FUNC, "No user data");
        return "???";
    }
    // The cast does no pointer adjustment, so the list control's value must have been given as a
    // CardsDecks pointer, not as a pointer to some unrelated type.
    return static_cast<CardsDecks *>(value)->DecksGetDeckNameDesktop(index);
}

int CardsDecks::DecksGetMobileDecks()
{
    DebugError(ENG_FUNC, "Should not be called.");
    return 0;
}

const char *CardsDecks::DecksGetDeckNameTablet(int deck)
{
    (void)deck;
    DebugError(ENG_FUNC, "Should not be called.");
    return "";
}

char CardsDecks::DecksGetUserDecksFolder(char *out, int size, char common, char create)
{
    if (!out || size < 12)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const char *folder = common ? PrefFolderGetQuillfenCommonSubFolder("Card Decks", create)
                                : PrefFolderGetMyDocsSubSubFolder("Quillfen", "Card Decks", create);
    // A path that does not fit is refused instead of cut short, because a shortened path could
    // name a different folder.
    if (!folder || strlen(folder) >= (size_t)size)
    {
        DebugError(ENG_FUNC, "Folder does not fit <%s>", EngStrOrNone(folder));
        out[0] = 0;
        return false;
    }
    EngSafeStrcpy(out, folder, (unsigned)size);
    return true;
}

// Forms the folder in a static buffer that the next call overwrites, so callers copy the result
// before calling again. The folder itself must be 12 to 411 characters long. The create flag
// concerns the decks folder only; the sub folder is just appended as text.
const char *CardsDecks::DecksGetUserDecksDirectory(const char *sub, char create, char common)
{
    static char buffer[1024];
    char folder[1024];
    if (!DecksGetUserDecksFolder(folder, sizeof(folder), common, create))
        return nullptr;
    const size_t n = strlen(folder);
    if (n <= 11 || n >= DECKS_PATH_SIZE)
    {
        DebugError(ENG_FUNC, "Invalid dir <%s>", folder);
        return nullptr;
    }
    if (sub && *sub)
    {
        // snprintf returns the length it would have needed, so a result as large as the buffer
        // means the text was cut, and the path is refused.
        if (snprintf(buffer, sizeof(buffer), "%s\\%s", folder, sub) >= (int)sizeof(buffer))
        {
            DebugError(ENG_FUNC, "Invalid dir <%s>", folder);
            return nullptr;
        }
    }
    else
        EngSafeStrcpy(buffer, folder, sizeof(buffer));
    return buffer;
}

// The folder that holds the deck's settings: the standard settings folder or the player deck's
// own folder. Its length, or 0 (reported) when it cannot be formed.
int CardsDecks::DecksCurrentLocationFolder(int deck, char *out, int size)
{
    // There is no range check on deck here; callers test it against m_num_decks first.
    if (m_location[deck] == DECKS_LOCATION_STANDARD)
        return snprintf(out, size, "%s", m_settings_path);
    const char *dir =
        DecksGetUserDecksDirectory(m_names[deck], false, m_location[deck] == DECKS_LOCATION_COMMON);
    if (!dir)
        return 0;
    const int n = snprintf(out, size, "%s", dir);
    return n < size ? n : 0;
}

// --- Settings files ---

char CardsDecks::DecksLoadDeckSettings(int deck)
{
    // The defaults go in before anything can fail, so values missing from the file keep their
    // defaults, and a failed load leaves plain defaults instead of the previous deck's settings.
    // Unsaved changes to the settings are lost here.
    DeckSettingsSetDefaults(&m_mcg, &m_dg);
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return false;
    }
    if (deck < 0 || deck >= m_num_decks)
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        return false;
    }
    const bool standard = m_location[deck] == DECKS_LOCATION_STANDARD;
    char folder[1024];
    if (standard)
        EngSafeStrcpy(folder, m_settings_path, sizeof(folder));
    else if (!DecksGetUserDecksFolder(folder, sizeof(folder), m_location[deck] == DECKS_LOCATION_COMMON,
                                      false))
        return false;
    if (!EngFileDirectoryExists(folder))
    {
        DebugError(ENG_FUNC, "Settings path does not exist <%s>", folder);
        return false;
    }
    char file[1200];
    // A standard deck is a single file named after the deck in the settings folder, while a player
    // deck is a folder with its settings in Settings.dat.
    if (standard)
        snprintf(file, sizeof(file), "%s/%s.dat", folder, m_names[deck]);
    else
        snprintf(file, sizeof(file), "%s/%s/Settings.dat", folder, m_names[deck]);
    if (!EngFileExists(file, false))
    {
        DebugError(ENG_FUNC, "Settings file does not exist <%s>", file);
        return false;
    }
    EngFile in;
    if (!in.OpenForReading(file, true, false))
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", file);
        return false;
    }
    char line[128];
    while (in.ReadLine(line, sizeof(line)))
    {
        size_t n = strlen(line);
        // Takes off a Windows or a Unix line end, so that files written with either give the same
        // text to the parser. A last line without any line end is passed on as it is.
        if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n')
            line[n - 2] = 0;
        else if (n >= 1 && line[n - 1] == '\n')
            line[n - 1] = 0;
        // The type lists are passed along as well, so DecksGetTypes must have filled them before a
        // deck is loaded.
        DeckSettingsApplyLine(line, &m_mcg, &m_dg, m_types);
    }
    in.Close();
    return true;
}

char CardsDecks::DecksSaveDeckSettings(int deck)
{
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return false;
    }
    if (deck < 0 || deck >= m_num_decks)
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        return false;
    }
    // Standard decks are read-only here; only a player deck's own Settings.dat is ever written.
    if (m_location[deck] == DECKS_LOCATION_STANDARD)
    {
        DebugError(ENG_FUNC, "Cannot change standard deck (%d)", deck);
        return false;
    }
    char folder[1024];
    if (!DecksCurrentLocationFolder(deck, folder, sizeof(folder)))
        return false;
    if (!EngFileDirectoryExists(folder))
    {
        DebugError(ENG_FUNC, "Settings path does not exist <%s>", folder);
        return false;
    }
    char file[1100];
    snprintf(file, sizeof(file), "%s/Settings.dat", folder);
    const std::string text = DeckSettingsFormat(&m_mcg, &m_dg, m_types);
    if (EngFileOpenWriteAndClose(file, false, text.data(), (unsigned)text.size()))
        return true;
    EngFileReportFailedSave("the deck's settings");
    return false;
}

// --- Element paths ---

void CardsDecks::DecksApplyAcesSettings()
{
    // Works out the values derived from the deck's ace choice. They are reset first, because an
    // ace set that is not in the table below keeps these: no ace pictures, no shift, and the
    // centre pip as the deck's settings have it.
    m_mcg.add_aces_center_pip = m_dg.aces_have_center_pip;
    m_mcg.num_aces_pics = 0;
    for (float &s : m_mcg.aces_pip_shift)
        s = 0;
    if (m_dg.aces_type != 0)
    {
        // For aces that are not from the standard list, type 1 means one picture and any other
        // type means four. The table of standard sets is not consulted.
        m_mcg.num_aces_pics = m_dg.aces_type == 1 ? 1 : 4;
        return;
    }
    const char *name = DeckSettingsTypeEntryName(&m_types[CARDS_ELEMENT_TYPE_ACES], m_dg.aces_choice);
    struct Aces
    {
        const char *name;
        int pics, centre_pip;
        float shift[4];
    };
    // Facts about the standard ace sets, found by exact entry name: the number of pictures, the
    // centre pip setting and four pip shifts. "Velmarche", for example, gives 4 pictures, pip
    // setting 2 and shifts of -0.09, 0.06, 0 and 0.06. Renaming one of these picture files breaks
    // its match here.
    static const Aces kAces[] = {
        {"Use Suits", 0, 1, {0, 0, 0, 0}},    {"Velmarche", 4, 2, {-0.09f, 0.06f, 0, 0.06f}},
        {"Indonesian 1", 1, 0, {0, 0, 0, 0}}, {"Indonesian 2", 4, 0, {0, 0, 0, 0}},
        {"Polish", 4, 0, {0, 0, 0, 0}},       {"English 2", 1, 0, {0, 0, 0, 0}},
    };
    for (const Aces &a : kAces)
        if (!strcmp(a.name, name))
        {
            m_mcg.num_aces_pics = a.pics;
            m_mcg.add_aces_center_pip = (EngUInt8)a.centre_pip;
            memcpy(m_mcg.aces_pip_shift, a.shift, sizeof(a.shift));
            return;
        }
}

// Tells the generator where each element picture lies. It works on the settings currently loaded,
// so DecksLoadDeckSettings must have run for the same deck. A type of 0 means a choice from the
// standard lists.
char CardsDecks::DecksSetupElementPathsForDeck(int deck, char print)
{
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return false;
    }
    if (deck < 0 || deck >= m_num_decks)
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        return false;
    }
    DecksApplyAcesSettings();
    // The generator works from its own copy of the settings. The copy has to follow the aces step,
    // or it would carry the ace values of the deck before.
    m_gen = m_mcg;
    if (m_location[deck] != DECKS_LOCATION_STANDARD)
    {
        char folder[1024];
        // For a player deck the front elements first point into its own folder, and the steps
        // below then replace those set to a standard choice. Only a negative result stops this; a
        // 0 for a missing picture is accepted, since a standard one may take its place.
        if (!DecksCurrentLocationFolder(deck, folder, sizeof(folder)) ||
            GenerateSetFrontElementsPath(folder, 0) < 0)
            return false;
    }
    char folder[DECKS_PATH_SIZE + 32], file[80];
    snprintf(folder, sizeof(folder), "%s/Element Shapes", m_elements_path);
    // The shape comes from the standard folder for player decks too. Any non-zero print value
    // selects the print shape, while the base tells print 1 from print 2.
    if (print)
        EngSafeStrcpy(file, "Print Shape", sizeof(file));
    else
        snprintf(file, sizeof(file), "%s Shape", DeckSettingsTypeEntryName(&m_types[0], m_dg.shape_choice));
    GenerateSetElementPathAndFilename(CARDS_GEN_SHAPE, folder, file);
    if (m_dg.base_type == 0)
    {
        snprintf(folder, sizeof(folder), "%s/Element Bases", m_elements_path);
        if (print == 2)
            EngSafeStrcpy(file, "Print2 Base", sizeof(file));
        else if (print == 1)
            EngSafeStrcpy(file, "Print Base", sizeof(file));
        else
            snprintf(file, sizeof(file), "%s Base", DeckSettingsTypeEntryName(&m_types[1], m_dg.base_choice));
        GenerateSetElementPathAndFilename(CARDS_GEN_BASE, folder, file);
    }
    struct Std
    {
        EngInt32 type, choice;
        int element, list;
        const char *word, *ending;
    };
    const Std simple[] = {
        {m_dg.suits_type, m_dg.suits_choice, CARDS_GEN_SUITS, CARDS_ELEMENT_TYPE_SUITS, "Suits", " Suits"},
        {m_dg.ranks_type, m_dg.ranks_choice, CARDS_GEN_RANKS, CARDS_ELEMENT_TYPE_RANKS, "Ranks", " Ranks"},
        {m_dg.aces_type, m_dg.aces_choice, CARDS_GEN_ACES, CARDS_ELEMENT_TYPE_ACES, "Aces", " Aces"},
    };
    for (const Std &s : simple)
        if (s.type == 0)
        {
            const char *name = DeckSettingsTypeEntryName(&m_types[s.list], s.choice);
            // Aces that use their suit's symbol have no picture of their own.
            if (s.list == CARDS_ELEMENT_TYPE_ACES && name && !strcmp(name, "Use Suits"))
            {
                GenerateSetElementPathAndFilename(s.element, nullptr, nullptr);
                continue;
            }
            snprintf(folder, sizeof(folder), "%s/Element %s", m_elements_path, s.word);
            snprintf(file, sizeof(file), "%s%s", name, s.ending);
            GenerateSetElementPathAndFilename(s.element, folder, file);
        }
    const Std courts[] = {
        {m_dg.jacks_type, m_dg.jacks_choice, CARDS_GEN_JACKS, CARDS_ELEMENT_TYPE_COURTS, "Courts", " Jacks"},
        {m_dg.queens_type, m_dg.queens_choice, CARDS_GEN_QUEENS, CARDS_ELEMENT_TYPE_COURTS, "Courts",
         " Queens"},
        {m_dg.kings_type, m_dg.kings_choice, CARDS_GEN_KINGS, CARDS_ELEMENT_TYPE_COURTS, "Courts", " Kings"},
    };
    for (const Std &s : courts)
        if (s.type == 0)
        {
            // A court choice below 1 stands for no picture, so the element's path is cleared
            // instead of being left at the one set earlier.
            if (s.choice >= 1)
            {
                snprintf(folder, sizeof(folder), "%s/Element Courts", m_elements_path);
                snprintf(file, sizeof(file), "%s%s", DeckSettingsTypeEntryName(&m_types[s.list], s.choice),
                         s.ending);
                GenerateSetElementPathAndFilename(s.element, folder, file);
            }
            else
                GenerateSetElementPathAndFilename(s.element, nullptr, nullptr);
        }
    return true;
}

// --- Generating a deck ---

char CardsDecks::DecksUpdateGeneratedPathForDeck(int deck)
{
    if (deck < 0 || deck >= m_num_decks)
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        return false;
    }
    // Recorded before the path is set, so it names the requested deck even when the path then
    // fails.
    m_current_gen_deck = deck;
    if (!GenerateSetGeneratedCardsPath(m_deck_gen_path, m_names[deck], true, 0))
    {
        DebugError(ENG_FUNC, "Could not set generate path");
        return false;
    }
    return true;
}

// Runs the whole chain in the order it depends on: load the settings, point the elements at their
// pictures, set the output folder, then ask whether the pictures are out of date. Even with
// check_only the deck's settings replace those in memory, so changes must be saved before this is
// called.
signed char CardsDecks::DecksGenerateDeckIfNeeded(int deck, char print, char check_only)
{
    if (deck < 0 || deck >= m_num_decks)
    {
        DebugError(ENG_FUNC, "Invalid deck num %d", deck);
        return -1;
    }
    if (!DecksLoadDeckSettings(deck) || !DecksSetupElementPathsForDeck(deck, print))
        return -1;
    if (!DecksUpdateGeneratedPathForDeck(deck))
    {
        DebugError(ENG_FUNC, "Could not set generate path");
        // A deck whose output folder cannot be set has no usable pictures, so a mere check answers
        // that generation is needed, while a real run reports failure.
        return check_only ? 1 : -1;
    }
    if (!GenerateIsGenerationNeeded())
        return 0;
    if (check_only)
        return 1;
    return GenerateAllCards() == -1 ? -1 : 1;
}

// --- Player decks ---

char CardsDecks::DecksIsPermittedDeckName(const char *name)
{
    if (!name)
        return false;
    const size_t n = strlen(name);
    if (n < 1 || n >= DECKS_NAME_SIZE || name[0] == '.' || name[0] == ' ' || strstr(name, ".."))
        return false;
    for (size_t i = 0; i < n; i++)
    {
        // Taken as unsigned so that bytes above 127 fall outside every range and are refused.
        // Slashes and backslashes are not in the list either, so a name cannot lead into another
        // folder: "My deck (2)" passes, "a/b" does not.
        const unsigned char c = (unsigned char)name[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        (c && strchr(" -_.,()'&+!#", c));
        if (!ok)
            return false;
    }
    return PrefFolderIsSafeFolderName(name);
}

signed char CardsDecks::DecksCreateUserDeck(const char *name)
{
    if (!m_paths_set)
    {
        DebugError(ENG_FUNC, "Decks paths not setup");
        return 0;
    }
    if (!DecksIsPermittedDeckName(name))
    {
        DebugError(ENG_FUNC, "Not a permitted deck name <%s>", EngStrOrNone(name));
        return -2;
    }
    const char *dir = DecksGetUserDecksDirectory(nullptr, true, true);
    if (!dir)
        return -2;
    // Copied at once, because the returned text lies in the shared buffer of
    // DecksGetUserDecksDirectory.
    const std::string parent = dir;
    const std::string folder = parent + "\\" + name;
    if (EngFileDirectoryExists(folder.c_str()) || EngFileExists(folder.c_str(), false))
        return -1;
    if (!EngFileCreateDirectory(folder.c_str(), true))
        return -2;
    // This can only be asked after the folder exists, because links are resolved on the real path.
    // A folder that turns out to lie elsewhere is removed again.
    if (!FolderLiesInside(folder.c_str(), parent.c_str()))
    {
        DebugError(ENG_FUNC, "Deck folder outside the decks folder <%s>", folder.c_str());
        EngFileDeleteDirectory(folder.c_str());
        return -2;
    }
    for (const auto &t : kTemplates)
    {
        char src[DECKS_PATH_SIZE + 64];
        snprintf(src, sizeof(src), "%s\\Element Empty\\%s.%s", m_elements_path, t[0], t[1]);
        const std::string dst = folder + "\\" + t[0] + "." + t[1];
        if (!EngFileCopyFile(src, dst.c_str(), true))
        {
            DebugError(ENG_FUNC, "Could not copy <%s>", src);
            return 0;
        }
    }
    // The new deck is on disk but not yet in the list; DecksGetDecksDesktop has to run before it
    // gets a number.
    return 1;
}

char CardsDecks::DecksDeleteUserDeck(int deck)
{
    if (deck < 0 || deck >= m_num_decks || m_location[deck] == DECKS_LOCATION_STANDARD)
        return false;
    // Points into the deck list, which stays unchanged during the deletion. The deck keeps its
    // number until DecksGetDecksDesktop lists again.
    const char *name = m_names[deck];
    if (!PrefFolderIsSafeFolderName(name))
    {
        DebugError(ENG_FUNC, "Not a deck folder name <%s>", name);
        return false;
    }
    const char common = m_location[deck] == DECKS_LOCATION_COMMON;
    const char *parent_dir = DecksGetUserDecksDirectory(nullptr, false, common);
    if (!parent_dir)
        return false;
    const std::string parent = parent_dir;
    const std::string folder = parent + "\\" + name;
    // Checked before the first file is deleted: a deck folder that is really a link to somewhere
    // else resolves outside the parent and is left alone.
    if (!FolderLiesInside(folder.c_str(), parent.c_str()))
    {
        DebugError(ENG_FUNC, "Deck folder outside the decks folder <%s>", folder.c_str());
        return false;
    }
    char ok = true;
    {
        DirList dir;
        if (!dir.OpenDir(folder.c_str(), AcceptAnyName, nullptr) || !dir.PrepareToGetFilenamesInDir())
            return false;
        for (const char *file = dir.GetNextFilenameInDir(); *file; file = dir.GetNextFilenameInDir())
        {
            const std::string path = folder + "\\" + file;
            if (EngFileDirectoryExists(path.c_str()))
                continue; // only the deck's own files go; a folder inside stays and keeps the deck
            if (!EngFileDelete(path.c_str(), true))
                ok = false;
        }
        dir.CloseDir();
    }
    if (!EngFileDeleteDirectory(folder.c_str()))
    {
        DebugError(ENG_FUNC, "Could not delete deck folder <%s>", folder.c_str());
        ok = false;
    }
    // The generated pictures of this deck, not of whichever deck the generator last wrote.
    const std::string generated = std::string(m_deck_gen_path) + "\\" + name;
    // Without a stored path the text would be just a backslash and the deck name, hence the first
    // test. The generator's output path is then moved to this deck, because
    // GenerateDeleteGeneratedFiles takes no folder of its own; DecksGenerateDeckIfNeeded sets the
    // path anew for the next deck.
    if (m_deck_gen_path[0] && EngFileDirectoryExists(generated.c_str()) &&
        GenerateSetGeneratedCardsPath(m_deck_gen_path, name, false, 0))
        GenerateDeleteGeneratedFiles();
    return ok;
}
