// The boards: the built-in boards and the template, the board list from the two folders, the
// ".brd" reader and writer, and the standard textures. The drawing half is in SetsDraw.cpp.

#include "screens/options/Sets.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTriangleList.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

// --- Built-in boards ---

namespace
{

// Packs one board into a single expression so that the tables below can be constants. The memset
// leaves whatever has no parameter, such as the two file names, at zero. The background values
// come first, then the table's in nearly the same order, with the shape put in before the tiling.
_SetsBoard SetsMakeBoard(EngInt32 bg_type, const char *bg_tex, float bg_r1, float bg_g1, float bg_b1,
                         float bg_r2, float bg_g2, float bg_b2, EngInt32 bg_grad, EngInt32 bg_tx, EngInt32 bg_ty,
                         EngInt32 table_type, const char *table_tex, float r1, float g1, float b1, float r2,
                         float g2, float b2, EngInt32 grad, EngInt32 shape, EngInt32 tx, EngInt32 ty, float ex,
                         float ey, EngUInt8 lit)
{
    _SetsBoard b;
    memset(&b, 0, sizeof(b));
    b.bgType = bg_type;
    EngSafeStrcpy(b.bgStdTex, bg_tex, sizeof(b.bgStdTex));
    b.bgColour1[0] = bg_r1, b.bgColour1[1] = bg_g1, b.bgColour1[2] = bg_b1;
    b.bgColour2[0] = bg_r2, b.bgColour2[1] = bg_g2, b.bgColour2[2] = bg_b2;
    b.bgGradientType = bg_grad;
    b.bgTiling[0] = bg_tx, b.bgTiling[1] = bg_ty;
    b.tableType = table_type;
    EngSafeStrcpy(b.tableStdTex, table_tex, sizeof(b.tableStdTex));
    b.tableColour1[0] = r1, b.tableColour1[1] = g1, b.tableColour1[2] = b1;
    b.tableColour2[0] = r2, b.tableColour2[1] = g2, b.tableColour2[2] = b2;
    b.tableGradientType = grad;
    b.tableShape = shape;
    b.tableTiling[0] = tx, b.tableTiling[1] = ty;
    b.tableExtraSize[0] = ex, b.tableExtraSize[1] = ey;
    b.tableLit = lit;
    return b;
}

// A row's index is the board number that the player's options store, so moving a row changes the
// board an existing selection shows. Texture names here are display names from kStandardTextures,
// not file names.
const _SetsBoard kBuiltInBoards[Sets::NUM_BUILT_IN] = {
    SetsMakeBoard(0, "", 0.077f, 0.168f, 0.125f, 0, 0, 0, 0, 0, 0, 1, "Wood & Velvet 1", 0, 0, 0, 0, 0, 0, 0, 5,
                  0, 0, 0, 0, 1),
    SetsMakeBoard(0, "", 0.051f, 0.083f, 0.068f, 0, 0, 0, 0, 0, 0, 1, "Wood & Velvet 2", 0, 0, 0, 0, 0, 0, 0, 5,
                  0, 0, 0, 0, 1),
    SetsMakeBoard(1, "Metal 1", 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, "Stone 1", 0.338f, 0.338f, 0.338f, 0.5f, 0.5f,
                  0.5f, 1, 0, 2, 2, 0, 0, 0),
    SetsMakeBoard(1, "Metal 4", 0.381f, 0.381f, 0.381f, 0.343f, 0.343f, 0.343f, 2, 2, 0, 1, "Metal 4", 0.433f,
                  0.381f, 0.381f, 0.5f, 0.5f, 0.5f, 2, 9, 1, 1, 0, 0, 0),
    SetsMakeBoard(0, "", 0.079f, 0.117f, 0.117f, 0, 0, 0, 0, 0, 0, 1, "Green Felt", 1, 1, 1, 0.5f, 0.5f, 0.5f, 0,
                  11, 0, 0, 0, 0, 0),
    SetsMakeBoard(0, "", 0.179f, 0.142f, 0.119f, 0, 0, 0, 0, 0, 0, 1, "Wood 1", 0.729f, 0.574f, 0.484f, 0.684f,
                  0.574f, 0.497f, 0, 3, 0, 1, 0, 0, 1),
    SetsMakeBoard(0, "", 0.311f, 0.402f, 0.439f, 0, 0, 0, 0, 0, 0, 1, "Checkered", 0.445f, 0.632f, 0.819f,
                  0.342f, 0.342f, 0.716f, 1, 3, 1, 1, 0, 0, 1),
    SetsMakeBoard(1, "None", 0.731f, 0.680f, 0.493f, 0.541f, 0.518f, 0.443f, 2, 2, 0, 1, "Wood 4", 0.5f, 0.5f,
                  0.75f, 0.5f, 0.5f, 0.5f, 0, 1, 4, 2, 0, 0, 0),
    SetsMakeBoard(0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, "Wood Table", 1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0,
                  0.665f, 0.090f, 1),
};

// This is both the content of a newly created board and the base a file is read over, so a value
// changed here also shows in every board file that lacks the matching line.
const _SetsBoard kNewBoardTemplate = SetsMakeBoard(0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, "Blinds", 0.5f, 0.5f,
                                                   0.75f, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0, 0, 1);

// --- Standard textures ---

struct SetsStandardTexture
{
    const char *display_name;
    const char *file_name; // in Data\Boards, with ".jpg"
};

// Board files store the display name, so renaming an entry makes files that use it fall back to
// entry 0. Entry 0 is also the answer for an unknown name, so it has to stay one that can always
// be shown.
const SetsStandardTexture kStandardTextures[Sets::NUM_STANDARD_TEXTURES] = {
    {"None", "Plain"},
    {"Blinds", "Blinds"},
    {"Cement", "Cement"},
    {"Checkered", "Checkered"},
    {"Glass", "Glass"},
    {"Leather", "Leather"},
    {"Metal 1", "Metal1"},
    {"Metal 2", "Metal2"},
    {"Metal 3", "Metal3"},
    {"Metal 4", "Metal4"},
    {"Paper", "Paper"},
    {"Pond", "Pond"},
    {"Sea", "Sea"},
    {"Stone 1", "Stone1"},
    {"Stone 2", "Stone2"},
    {"Stone 3", "Stone3"},
    {"Wood 1", "Wood1"},
    {"Wood 2", "Wood2"},
    {"Wood 3", "Wood3"},
    {"Wood 4", "Wood4"},
    {"Wood 5", "Wood5"},
    {"Velvet 1", "Velvet1"},
    {"Velvet 2", "Velvet2"},
    {"Velvet 3", "Velvet3"},
    {"Velvet 4", "Velvet4"},
    {"Green Felt", "GreenFelt"},
    {"Wood & Velvet 1", "VelvetWoodBorder1"},
    {"Wood & Velvet 2", "VelvetWoodBorder2"},
    {"Wood & Velvet 3", "VelvetWoodBorder3"},
    {"Wood & Velvet 4", "VelvetWoodBorder4"},
    {"Wood Table", "WoodTable"},
};

const char kBoardExtension[] = ".brd";
// The terminator is not counted, which gives 4 for ".brd".
constexpr size_t kBoardExtensionLength = sizeof(kBoardExtension) - 1;

// Reading: at most 597 characters of a line at a time.
constexpr unsigned kReadChunk = 598;

} // namespace

void SetsSetDefaultOptions(_SetsOptions *options)
{
    if (!options)
    {
        DebugError(ENG_FUNC, "No options.");
        return;
    }
    // Board numbers start at 0, so this is the second built-in board, named "Default Board 2".
    options->selectedBoard = 1;
    options->editedPart = 0;
    options->reserved2 = 1;
    options->selectedBoardMobile = 29;
    options->reserved4 = 0;
}

// Decides whether a name can become a file name inside the boards folder. Separators and ".."
// would lead out of the folder, and a leading dot or space is refused too. The length must stay
// below NAME_SIZE to leave room for the terminator.
char SetsIsSafeBoardName(const char *name)
{
    if (!name || !name[0] || name[0] == '.' || name[0] == ' ')
        return false;
    size_t length = 0;
    for (const char *c = name; *c; c++, length++)
    {
        // As a signed char, a byte of 128 or more would be negative and fail the test for control
        // characters; unsigned, accented letters pass.
        const unsigned char u = (unsigned char)*c;
        if (u < 32 || u == 127 || u == '/' || u == '\\')
            return false;
    }
    return length < (size_t)Sets::NAME_SIZE && !strstr(name, "..");
}

// --- Construction ---

Sets::Sets(SetsHost *host) : m_host(host)
{
    DebugExitIfFalse(host != nullptr, ENG_FUNC, "No game");
    memset(m_path, 0, sizeof(m_path));
    memset(m_line, 0, sizeof(m_line));
    memset(m_std_path, 0, sizeof(m_std_path));
    m_table_texture = std::make_unique<EngTexture>("Sets table");
    // The table is seen at a slant from most cameras.
    m_table_texture->SetMipmapped(1);
    m_table_triangles = std::make_unique<EngTriangleList>();
    m_background_texture = std::make_unique<EngTexture>("Sets background");
    // The constructor loads no selected board: the current board stays the template until
    // LoadSelectedBoard or UpdateSetsListDesktop runs.
    CopyNewBoardTemplate(&m_board);
    // The names of the built-in boards are made only here. A list update writes names from
    // NUM_BUILT_IN upwards, so the first ones must stay untouched afterwards.
    for (int i = 0; i < MAX_BOARDS; i++)
    {
        snprintf(m_names[i], sizeof(m_names[i]), "Default Board %d", i + 1);
        m_folders[i] = SETS_FOLDER_BUILT_IN;
    }
    m_count = NUM_BUILT_IN;
}

Sets::~Sets()
{
    ReleaseGraphics();
}

void Sets::CopyNewBoardTemplate(_SetsBoard *board)
{
    if (board)
        *board = kNewBoardTemplate;
}

const _SetsBoard *Sets::GetBuiltInBoard(int n)
{
    return n >= 0 && n < NUM_BUILT_IN ? &kBuiltInBoards[n] : nullptr;
}

// --- Folders ---

const char *Sets::GetDirOrFileNameDesktop(const char *name, char create, int folder)
{
    // The result points into m_path, which the next call overwrites, so callers copy it into a
    // string before they go on. On failure the buffer is emptied and null is returned.
    m_path[0] = 0;
    const char *dir = nullptr;
    if (folder == SETS_FOLDER_DOCUMENTS)
    {
        dir = PrefFolderGetMyDocsSubSubFolder("Free Corvella", "Boards", create);
        if (!dir || !dir[0])
            dir = nullptr;
    }
    // The preferences folder serves its own number and also stands in when the documents folder
    // gives no path.
    if (!dir)
        dir = PrefFolderGetSubFolder("Boards", create);
    EngSafeStrcpy(m_path, dir ? dir : "", sizeof(m_path));
    // The folder helpers fall back to a parent folder when the boards folder cannot be made;
    // boards are never listed from or written to anywhere else.
    const size_t length = strlen(m_path);
    const size_t leaf = sizeof("Boards") - 1;
    // The length is tested first because the later tests index back from the end: at the minimum
    // of 26 the separator is looked for at position 19. That separator test refuses a folder such
    // as "MyBoards", which also ends in the right letters.
    if (length < 26 || length > 443 || strcmp(m_path + length - leaf, "Boards") != 0 ||
        (m_path[length - leaf - 1] != '\\' && m_path[length - leaf - 1] != '/'))
    {
        DebugError(ENG_FUNC, "Invalid dir <%s>", m_path);
        m_path[0] = 0;
        return nullptr;
    }
    // A null name asks for the folder alone, as the board listing does.
    if (!name)
        return m_path;
    if (!SetsIsSafeBoardName(name))
    {
        DebugError(ENG_FUNC, "Invalid name <%s>", name);
        m_path[0] = 0;
        return nullptr;
    }
    const size_t used = strlen(m_path);
    // For the name "Felt" this adds "\Felt.brd" to the folder.
    snprintf(m_path + used, sizeof(m_path) - used, "\\%s%s", name, kBoardExtension);
    return m_path;
}

// --- Board list ---

namespace
{
// Carries the list owner and the folder through the untyped user pointer of the directory
// callback.
struct SetsListing
{
    Sets *sets;
    const char *dir;
};

// Accepts only plain files that end in ".brd", and none once the list is full. The comparison is
// case-sensitive, so "Felt.BRD" is not taken, and a file called just ".brd" is refused because no
// name would be left.
char SetsDirListCBDesktop(int index, const char *name, const char *dir_path, void *user)
{
    SetsListing *listing = (SetsListing *)user;
    if (!name || listing->sets->GetNumBoards() >= Sets::MAX_BOARDS)
        return false;
    const size_t length = strlen(name);
    if (length <= kBoardExtensionLength || strcmp(name + length - kBoardExtensionLength, kBoardExtension) != 0)
        return false;
    std::string path = std::string(listing->dir) + "\\" + name;
    return EngFileExists(path.c_str(), false) && !EngFileDirectoryExists(path.c_str());
}
} // namespace

// Appends the boards of one folder to the list. The folder is asked for without creating it, so
// listing leaves no empty folder behind; a missing one simply adds nothing.
void Sets::AddFolderBoards(int folder)
{
    const char *found = GetDirOrFileNameDesktop(nullptr, false, folder);
    if (!found || !EngFileDirectoryExists(found))
        return;
    // The listing keeps a bare pointer to this string, so the copy must live as long as the
    // directory list is in use.
    const std::string dir = found;
    SetsListing listing = {this, dir.c_str()};
    DirList list;
    if (!list.OpenDir(dir.c_str(), SetsDirListCBDesktop, &listing) || !list.PrepareToGetFilenamesInDir())
        return;
    for (const char *file = list.GetNextFilenameInDir(); file && *file; file = list.GetNextFilenameInDir())
    {
        char name[NAME_SIZE];
        // Relies on the callback having checked the extension: a shorter name would make this
        // unsigned subtraction wrap. "Felt.brd" has 8 characters, so 4 are kept.
        const size_t length = strlen(file) - kBoardExtensionLength;
        // A full list or an overlong name skips the entry and does not return, so the cleanup and
        // close after the loop are still reached.
        if (m_count >= MAX_BOARDS || length == 0 || length >= sizeof(name))
            continue;
        memcpy(name, file, length);
        name[length] = 0;
        // A name that could not be made back into its path is not offered.
        if (!SetsIsSafeBoardName(name))
            continue;
        EngSafeStrcpy(m_names[m_count], name, sizeof(m_names[m_count]));
        m_folders[m_count] = (EngUInt8)folder;
        m_count++;
    }
    list.CleanupAfterGettingFilenamesInDir();
    list.CloseDir();
}

// Rebuilds the list as built-in boards, then documents, then preferences. Selections are numbers
// into this order, so a file added or removed can make the same number mean another board.
int Sets::UpdateSetsListDesktop()
{
    m_count = NUM_BUILT_IN;
    for (int i = 0; i < NUM_BUILT_IN; i++)
        m_folders[i] = SETS_FOLDER_BUILT_IN;
    AddFolderBoards(SETS_FOLDER_DOCUMENTS);
    AddFolderBoards(SETS_FOLDER_PREFERENCES);
    // A number outside the new list, negative ones included, becomes the last board: with 12
    // boards, 14 turns into 11. The number is stored in a signed char, so the last index must not
    // exceed 127.
    if (signed char *selected = GetSelectedBoardPtr())
        if (*selected < 0 || *selected >= m_count)
            *selected = (signed char)(m_count - 1);
    // The current board is read again here, so edits in m_board that have not been saved are lost
    // by a list update.
    LoadSelectedBoard();
    return m_count;
}

const char *Sets::GetBoardName(int n) const
{
    return n >= 0 && n < m_count ? m_names[n] : "";
}

EngUInt8 Sets::GetBoardFolder(int n) const
{
    return n >= 0 && n < m_count ? m_folders[n] : (EngUInt8)SETS_FOLDER_BUILT_IN;
}

_SetsOptions *Sets::GetBoardOptions()
{
    return m_host ? m_host->GetBoardOptions() : nullptr;
}

signed char *Sets::GetSelectedBoardPtr()
{
    _SetsOptions *options = GetBoardOptions();
    return options ? &options->selectedBoard : nullptr;
}

// Returns the first match. The same name can stand in the list twice, as both folders are added
// without a check for duplicates, and the documents folder's board is then the one found.
int Sets::FindBoardByName(const char *name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < m_count; i++)
        if (strcmp(m_names[i], name) == 0)
            return i;
    return -1;
}

// Makes the selected board the current one. Whatever fails, m_board holds a complete board
// afterwards, because the template is put in before a file is tried; the return value tells
// whether the board is the selected one.
char Sets::LoadSelectedBoard()
{
    // Stays -1 until a load succeeds. SaveSelectedBoard compares this number with the selection,
    // so it must be cleared before the first way out.
    m_loaded_board = -1;
    const signed char *selected = GetSelectedBoardPtr();
    if (!selected)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        CopyNewBoardTemplate(&m_board);
        return false;
    }
    const int n = *selected;
    if (n >= 0 && n < NUM_BUILT_IN)
    {
        m_board = kBuiltInBoards[n];
        m_loaded_board = n;
        return true;
    }
    // A file's lines only overwrite what they name, so the template supplies the values of lines
    // that are missing or cannot be read.
    CopyNewBoardTemplate(&m_board);
    if (n < 0 || n >= m_count || !m_names[n][0])
        return false;
    const char *path = GetDirOrFileNameDesktop(m_names[n], false, m_folders[n]);
    if (!path)
        return false;
    const std::string file = path;
    if (!ReadBoardFile(file.c_str(), &m_board))
        return false;
    m_loaded_board = n;
    return true;
}

// --- Reading and writing ".brd" files ---

namespace
{
// The kinds of value a board file line holds.
enum SetsFieldKind
{
    SETS_FIELD_INT,    // "%d"
    SETS_FIELD_TEXT,   // the rest of the line
    SETS_FIELD_COLOUR, // "%.3f %.3f %.3f"
    SETS_FIELD_PAIR,   // "%d %d"
    SETS_FIELD_SIZE,   // "%.3f %.3f"
    SETS_FIELD_LIT,    // "%d", its low byte; lit when no number follows
};

struct SetsBoardField
{
    // The reader also searches for this text inside a line, so a new key must not contain an
    // earlier one, or its lines would be taken for the earlier field.
    const char *key;
    SetsFieldKind kind;
    size_t offset; // in _SetsBoard
    size_t size;   // text fields: the buffer's size
};

// Takes offset and size from the same member, so a row cannot pair one member's place with
// another's size. The kind must still match the member's real type, since values are copied as raw
// bytes.
#define SETS_FIELD(key, kind, member) {key, kind, offsetof(_SetsBoard, member), sizeof(_SetsBoard::member)}

// The lines of a board file in the order they are written; a line's key is the first of these
// that occurs in it.
const SetsBoardField kBoardFields[] = {
    SETS_FIELD("BG_TYPE", SETS_FIELD_INT, bgType),
    SETS_FIELD("BG_FILENAME", SETS_FIELD_TEXT, bgFilename),
    SETS_FIELD("BG_STD_TEX", SETS_FIELD_TEXT, bgStdTex),
    SETS_FIELD("BG_COL_1", SETS_FIELD_COLOUR, bgColour1),
    SETS_FIELD("BG_COL_2", SETS_FIELD_COLOUR, bgColour2),
    SETS_FIELD("BG_GRADIENT_TYPE", SETS_FIELD_INT, bgGradientType),
    SETS_FIELD("BG_TILING", SETS_FIELD_PAIR, bgTiling),
    SETS_FIELD("TABLE_TYPE", SETS_FIELD_INT, tableType),
    SETS_FIELD("TABLE_FILENAME", SETS_FIELD_TEXT, tableFilename),
    SETS_FIELD("TABLE_STD_TEX", SETS_FIELD_TEXT, tableStdTex),
    SETS_FIELD("TABLE_COL_1", SETS_FIELD_COLOUR, tableColour1),
    SETS_FIELD("TABLE_COL_2", SETS_FIELD_COLOUR, tableColour2),
    SETS_FIELD("TABLE_GRADIENT_TYPE", SETS_FIELD_INT, tableGradientType),
    SETS_FIELD("TABLE_SHAPE", SETS_FIELD_INT, tableShape),
    SETS_FIELD("TABLE_TILING", SETS_FIELD_PAIR, tableTiling),
    SETS_FIELD("TABLE_EXTRA_SIZE", SETS_FIELD_SIZE, tableExtraSize),
    SETS_FIELD("TABLE_LIT", SETS_FIELD_LIT, tableLit),
};

#undef SETS_FIELD
} // namespace

// Finds the line's field, then stores the value at that field's offset in the board. A line with
// no known key is ignored, and a number that cannot be read leaves the board's value as it was,
// except for the lit flag, which becomes 1.
void Sets::ReadBoardLine(char *line, _SetsBoard *board)
{
    const SetsBoardField *field = nullptr;
    for (const SetsBoardField &f : kBoardFields)
        if (strstr(line, f.key))
        {
            field = &f;
            break;
        }
    if (!field)
        return;
    unsigned char *at = (unsigned char *)board + field->offset;
    const size_t key_length = strlen(field->key);
    if (field->kind == SETS_FIELD_TEXT)
    {
        // The text starts after the key, the colon and one space, wherever the key stands.
        const size_t skip = key_length + 2;
        // For "TABLE_STD_TEX: Wood 4" the key has 13 characters, so the text starts at 15 with the
        // "W". A line that ends sooner gives an empty text, and one longer than the member is cut
        // to its size.
        EngSafeStrcpy((char *)at, strlen(line) >= skip ? line + skip : "", (unsigned)field->size);
        return;
    }
    // Numbers are read only from a line that begins with the key and its colon.
    int lit = 1;
    if (strncmp(line, field->key, key_length) != 0 || line[key_length] != ':')
    {
        // A lit line without its colon still counts as present and switches the light on.
        if (field->kind == SETS_FIELD_LIT)
            board->tableLit = (EngUInt8)lit;
        return;
    }
    const char *value = line + key_length + 1;
    int i[2];
    float f[3];
    switch (field->kind)
    {
        case SETS_FIELD_INT:
            if (sscanf(value, "%d", &i[0]) == 1)
                memcpy(at, &i[0], sizeof(EngInt32));
            break;
        case SETS_FIELD_PAIR:
            // Both numbers must be read before either is stored, so a half-written pair does not
            // mix with the old one.
            if (sscanf(value, "%d %d", &i[0], &i[1]) == 2)
                memcpy(at, i, 2 * sizeof(EngInt32));
            break;
        case SETS_FIELD_COLOUR:
            if (sscanf(value, "%f %f %f", &f[0], &f[1], &f[2]) == 3)
            {
                // A channel is 0 to 1: a damaged file's larger, smaller or infinite numbers are
                // taken as the nearest, and what is no number at all as 0.
                for (float &channel : f)
                    channel = std::isnan(channel) ? 0.0f
                              : channel < 0.0f    ? 0.0f
                              : channel > 1.0f    ? 1.0f
                                                  : channel;
                // A line with "1.2 -0.1 0.5" is stored as 1, 0 and 0.5.
                memcpy(at, f, 3 * sizeof(float));
            }
            break;
        case SETS_FIELD_SIZE:
            if (sscanf(value, "%f %f", &f[0], &f[1]) == 2)
                memcpy(at, f, 2 * sizeof(float));
            break;
        default: // SETS_FIELD_LIT
            // When no number is found, lit keeps its starting value of 1. Only the low byte
            // counts, so 256 is stored as 0 and 257 as 1.
            sscanf(value, "%d", &lit);
            *at = (EngUInt8)(lit & 0xFF);
            break;
    }
}

// Reads a file over the values already in the board, so the caller fills it first. True means that
// the file could be opened, not that any line in it was recognised.
char Sets::ReadBoardFile(const char *path, _SetsBoard *board)
{
    EngFile file;
    if (!file.OpenForReading(path, true, true))
        return false;
    while (file.ReadLine(m_line, kReadChunk))
    {
        // Lines may end in LF, CR LF or CR CR LF.
        size_t length = strlen(m_line);
        // The last line of a file may have no line end, so the newline is removed only when it is
        // there.
        if (length > 0 && m_line[length - 1] == '\n')
            m_line[--length] = 0;
        for (int i = 0; i < 2 && length > 0 && m_line[length - 1] == '\r'; i++)
            m_line[--length] = 0;
        ReadBoardLine(m_line, board);
    }
    file.Close();
    return true;
}

// Builds the complete text in memory and hands it over in one write. Every row of kBoardFields is
// written, in table order, in the form ReadBoardLine accepts, so a new row needs a kind that both
// functions handle.
char Sets::WriteBoardFile(const char *path, const _SetsBoard *board)
{
    std::string text;
    char line[700];
    for (const SetsBoardField &field : kBoardFields)
    {
        const unsigned char *at = (const unsigned char *)board + field.offset;
        int i[2];
        float f[3];
        int written = 0;
        switch (field.kind)
        {
            case SETS_FIELD_INT:
                memcpy(&i[0], at, sizeof(EngInt32));
                written = snprintf(line, sizeof(line), "%s: %d", field.key, i[0]);
                break;
            case SETS_FIELD_TEXT:
                // The length is limited to the member's size, so a text that fills its buffer
                // without a terminator is not read past its end.
                written = snprintf(line, sizeof(line), "%s: %.*s", field.key, (int)strnlen((const char *)at, field.size),
                                   (const char *)at);
                break;
            case SETS_FIELD_COLOUR:
                memcpy(f, at, 3 * sizeof(float));
                // Three decimals are kept, so a channel of 0.12345 comes back as 0.123 after
                // saving and loading.
                written = snprintf(line, sizeof(line), "%s: %.3f %.3f %.3f", field.key, f[0], f[1], f[2]);
                break;
            case SETS_FIELD_PAIR:
                memcpy(i, at, 2 * sizeof(EngInt32));
                written = snprintf(line, sizeof(line), "%s: %d %d", field.key, i[0], i[1]);
                break;
            case SETS_FIELD_SIZE:
                memcpy(f, at, 2 * sizeof(float));
                written = snprintf(line, sizeof(line), "%s: %.3f %.3f", field.key, f[0], f[1]);
                break;
            default: // SETS_FIELD_LIT
                written = snprintf(line, sizeof(line), "%s: %d", field.key, (int)*at);
                break;
        }
        // snprintf returns the length the full text would have had, which can exceed the buffer;
        // the cap of 699 keeps the append within what was really written.
        if (written > 0)
            text.append(line, (size_t)written < sizeof(line) ? (size_t)written : sizeof(line) - 1);
        text += "\r\n";
    }
    // Written whole to a temporary name and renamed: a failed write keeps the old file.
    if (!EngFileOpenWriteAndClose(path, false, text.data(), (unsigned)text.size()))
    {
        DebugError(ENG_FUNC, "Could not write board <%s>", path);
        EngFileReportFailedSave("the board");
        return false;
    }
    return true;
}

// Writes a given board under a given name, always in the preferences folder, and replaces a file
// of that name. Neither the list nor the selection changes, so a new name appears only after
// UpdateSetsListDesktop.
char Sets::SaveBoardFile(const char *name, const _SetsBoard *board)
{
    if (!name || !name[0] || !board)
        return false;
    const char *path = GetDirOrFileNameDesktop(name, true, SETS_FOLDER_PREFERENCES);
    if (!path)
        return false;
    const std::string file = path;
    return WriteBoardFile(file.c_str(), board);
}

// Gives 1 when the board was created, 0 on failure and 255 when the file already exists. As 255 is
// also nonzero, callers must compare with 1 to know that a file was made. Only the preferences
// folder is checked for the name.
EngUInt8 Sets::CreateBoardFile(const char *name)
{
    if (!name || !name[0])
        return 0;
    const char *path = GetDirOrFileNameDesktop(name, true, SETS_FOLDER_PREFERENCES);
    if (!path)
        return 0;
    const std::string file = path;
    if (EngFileExists(file.c_str(), false))
        return 255;
    _SetsBoard board;
    // The new file gets the template, not the current board, and m_board is left alone.
    CopyNewBoardTemplate(&board);
    if (!WriteBoardFile(file.c_str(), &board))
        return 0;
    DebugNote("Board [%s] created.", name);
    return 1;
}

char Sets::SaveSelectedBoard()
{
    const signed char *selected = GetSelectedBoardPtr();
    // Built-in boards have no file to write to, so saving starts at NUM_BUILT_IN.
    if (!selected || *selected < NUM_BUILT_IN || *selected >= m_count)
        return false;
    const int n = *selected;
    if (m_loaded_board != n)
    {
        // The current board is not this board's own (its file could not be read, or another
        // board was loaded): writing it would destroy the board.
        DebugError(ENG_FUNC, "Board <%s> was not read; not saved", m_names[n]);
        return false;
    }
    // The board goes back to the folder it was listed from, so one read from the documents folder
    // does not gain a second copy in the preferences folder.
    const char *path = GetDirOrFileNameDesktop(m_names[n], true, m_folders[n]);
    if (!path)
        return false;
    const std::string file = path;
    if (!WriteBoardFile(file.c_str(), &m_board))
        return false;
    DebugNote("Board [%s] saved.", m_names[n]);
    return true;
}

// The result depends on the way out: 0 without options or a path, the unchanged selection for a
// number that has no file, and otherwise the board count after the list is rebuilt.
int Sets::DeleteSelectedBoard()
{
    const signed char *selected = GetSelectedBoardPtr();
    if (!selected)
        return 0;
    const int n = *selected;
    if (n < NUM_BUILT_IN || n >= m_count)
        return n;
    const char *path = GetDirOrFileNameDesktop(m_names[n], false, m_folders[n]);
    if (!path)
        return 0;
    const std::string file = path;
    const std::string name = m_names[n];
    if (EngFileDelete(file.c_str(), true))
        DebugNote("Board [%s] deleted.", name.c_str());
    // The list is rebuilt whether or not the delete worked. The selected number stays, so the
    // board that moves into that place is loaded; after deleting the last of 12 boards, number 11
    // is out of range and becomes 10.
    return UpdateSetsListDesktop();
}

// --- Standard textures ---

int Sets::GetStandardTextureNumDesktop(const char *name)
{
    if (!name)
        return 0;
    // The first pass tries the name as given. Only when that fails does the second pass run, and
    // only for "Wood"; any other unknown name ends the loop at once.
    for (int pass = 0; pass < 2; pass++)
    {
        // Boards of older versions call the first wood "Wood".
        const char *wanted = pass == 0 ? name : (strcmp(name, "Wood") == 0 ? "Wood 1" : nullptr);
        if (!wanted)
            break;
        for (int i = 0; i < NUM_STANDARD_TEXTURES; i++)
            if (strcmp(kStandardTextures[i].display_name, wanted) == 0)
                return i;
    }
    // An unknown name is reported and then treated as entry 0, "None", so the result can always be
    // used as an index.
    DebugError(ENG_FUNC, "Unknown name <%s>", name);
    return 0;
}

// "Green Felt" gives "Data\Boards\GreenFelt.jpg". The index needs no range check, since the lookup
// returns only numbers inside the table. The path lives in m_std_path until the next call, so a
// caller that needs two paths must copy the first.
const char *Sets::GetStandardTextureFilename(const char *name)
{
    const int n = GetStandardTextureNumDesktop(name);
    snprintf(m_std_path, sizeof(m_std_path), "Data\\Boards\\%s.jpg", kStandardTextures[n].file_name);
    return m_std_path;
}

// A number outside the table gives an empty text and not null, so the result can go straight into
// a text call.
const char *Sets::GetStandardTextureDisplayName(int n)
{
    return n >= 0 && n < NUM_STANDARD_TEXTURES ? kStandardTextures[n].display_name : "";
}
