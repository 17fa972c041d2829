#pragma once
// Sets: the boards. Nine built-in boards and the player's own ".brd" board files (from the
// documents "Free Corvella\Boards" folder and the preference "Boards" folder), the player's
// selected board, and the background and table textures made from the current board. The table
// is drawn under the cards every frame (BoardRender); the background is a full-screen texture
// that the scene draws first (GetBackgroundTexture).
//
// Everything runs on the user-interface thread.

#include "engine/core/EngLayout.h"
#include "engine/core/EngTypes.h"

#include <memory>
#include <string>

class EngTexture;
class EngTriangleList;
class EngTga;

// One board: the background part, then the table part. Each field is one line of a ".brd" file.
struct _SetsBoard
{
    EngInt32 bgType;           // 0 plain colour, 1 standard texture, 2 picture file
    char bgFilename[512];      // picture file of type 2
    char bgStdTex[64];         // standard texture name of type 1
    float bgColour1[3];        // first gradient colour (red, green, blue 0..1); the clear colour of type 0
    float bgColour2[3];        // second gradient colour
    EngInt32 bgGradientType;   // 0 none, 1 colour 1 only, 2..7 gradients
    EngInt32 bgTiling[2];      // 0..4 per axis
    EngInt32 tableType;        // 0 no table, 1 standard texture, 2 picture file
    char tableFilename[512];   // picture file of type 2
    char tableStdTex[64];      // standard texture name of type 1
    float tableColour1[3];     // first gradient colour
    float tableColour2[3];     // second gradient colour
    EngInt32 tableGradientType; // as for the background
    EngInt32 tableShape;       // shape mask 0..11
    EngInt32 tableTiling[2];   // 0..4 per axis
    float tableExtraSize[2];   // how much larger than the card area the table is drawn (0 none)
    EngUInt8 tableLit;         // 1 drawn with the scene lights, 0 unlit
};

// The player's boards options: five bytes of the player's options record.
struct _SetsOptions
{
    signed char selectedBoard;   // index into the board list
    EngUInt8 editedPart;         // board editor: 0 background, 1 table
    EngUInt8 reserved2;          // not read on this platform
    EngUInt8 selectedBoardMobile; // phone and tablet builds only
    EngUInt8 reserved4;          // not read on this platform
};
static_assert(sizeof(_SetsOptions) == 5, "the boards options are five bytes of the player's record");

// Writes the defaults: board 1, background edited, then 1, 29, 0.
void SetsSetDefaultOptions(_SetsOptions *options);

// What the boards need of the game around them.
class SetsHost
{
public:
    // The current player's boards options; null without a player.
    virtual _SetsOptions *GetBoardOptions() = 0;

protected:
    ~SetsHost() = default;
};

// True when the name can stand as a board file name: 1 to 63 characters, no control
// characters, no '/' or '\\', no "..", and neither a leading dot nor a leading blank.
char SetsIsSafeBoardName(const char *name);

// Board folders.
enum
{
    SETS_FOLDER_DOCUMENTS = 0,
    SETS_FOLDER_PREFERENCES = 1,
    SETS_FOLDER_BUILT_IN = 255,
};

class Sets
{
public:
    static constexpr int NUM_BUILT_IN = 9;
    static constexpr int MAX_BOARDS = 50;
    static constexpr int NAME_SIZE = 64;
    static constexpr int NUM_STANDARD_TEXTURES = 31;
    static constexpr int NUM_SHAPES = 12;

    // Fatal without a host. The list holds the nine built-ins; the current board is the template.
    explicit Sets(SetsHost *host);
    ~Sets();
    Sets(const Sets &) = delete;
    Sets &operator=(const Sets &) = delete;

    // --- Board list and selection ---

    // Rebuilds the list from both folders, keeps the selection inside it (the last board when it
    // was outside) and loads the selected board. Returns the number of boards.
    int UpdateSetsListDesktop();
    int GetNumBoards() const { return m_count; }
    // Name and folder of list entry n; "" and 255 outside the list.
    const char *GetBoardName(int n) const;
    EngUInt8 GetBoardFolder(int n) const;
    // The player's boards options, null without a player.
    _SetsOptions *GetBoardOptions();
    // The selected-board byte; callers write a new index into it and then have the board applied.
    signed char *GetSelectedBoardPtr();
    // First index whose name is exactly name, or -1.
    int FindBoardByName(const char *name) const;
    // Fills the current board from the selection: true when a built-in was copied or the board's
    // file was read. A user board that was not read stays the template and cannot be saved.
    char LoadSelectedBoard();
    // Writes the board as <name>.brd into the preference boards folder. False for a refused
    // name and for a failed write (reported); the old file is kept whole on failure.
    char SaveBoardFile(const char *name, const _SetsBoard *board);
    // 0: empty or refused name, or the write failed; 255: that board file exists already in the
    // preference boards folder; 1: the template was written under the name.
    EngUInt8 CreateBoardFile(const char *name);
    // Writes the current board over the selected user board's file, in the folder it was listed
    // from. False for a built-in, for a board that is not the one loaded (its file was not read,
    // or the selection changed since) and for a failed write.
    char SaveSelectedBoard();
    // Deletes the selected user board's file and rebuilds the list (its count is returned); a
    // built-in selection returns the selection; 0 when no path can be made.
    int DeleteSelectedBoard();
    static void CopyNewBoardTemplate(_SetsBoard *board);
    // Built-in board n (0..8) or null.
    static const _SetsBoard *GetBuiltInBoard(int n);
    _SetsBoard *GetCurrentBoard() { return &m_board; }

    // --- Standard textures ---

    // Index of the standard texture of that display name; "Wood" is taken as "Wood 1"; an unknown
    // name is reported and gives 0 ("None").
    int GetStandardTextureNumDesktop(const char *name);
    // "Data\Boards\<file name>.jpg" of the named standard texture, in a buffer of this object.
    const char *GetStandardTextureFilename(const char *name);
    static const char *GetStandardTextureDisplayName(int n);

    // The boards folder (name null) or the path of <name>.brd in it, in a buffer of this object;
    // null when the folder or the name is refused (reported).
    const char *GetDirOrFileNameDesktop(const char *name, char create, int folder);

    // --- Table and textures ---

    // The table rectangle in world units; each flag centres it on x (or y).
    void SetTableArea(_EngLayout layout, float x, float y, float width, float height, char centre_x,
                      char centre_y);
    // Board texture quality: 0 low, 1 medium, 2 high.
    char SetTextureQuality(EngUInt8 quality);
    // The names the card layout calls them by.
    void SetCardCellRect(_EngLayout layout, float x, float y, float width, float height, char centre_x,
                         char centre_y)
    {
        SetTableArea(layout, x, y, width, height, centre_x, centre_y);
    }
    void SetTableTextureQuality(EngUInt8 quality) { SetTextureQuality(quality); }
    EngUInt8 GetTextureQuality() const { return m_quality; }
    static int GetTableImageSize(EngUInt8 quality);
    // The table picture's size for a window of that size (0: none) at the quality.
    static int GetShownTableImageSize(EngUInt8 quality, int width, int height);
    static int GetBackgroundImageSize(EngUInt8 quality);

    // Builds the table texture and its 40 triangles from the current board (type 0: nothing).
    // With a picture file set, the composed table picture is kept there and read back while
    // everything that shapes it is unchanged.
    char BoardLoadTable();
    // The file the table picture is kept in between starts (null or "" for none) and the stamp
    // of the program that composes it (a new build or decoder composes anew).
    void SetTablePictureFile(const char *path, unsigned long long program_stamp);
    // True when the last table built was read from the kept picture instead of composed.
    bool WasTableReadFromFile() const { return m_table_from_file; }
    // Builds the background texture, placed over the whole 640 x 480 screen (type 0: none).
    char BoardLoadBackgroundTexture();
    // Lays the triangles out from the table rectangle and the board's extra size.
    void BoardUpdateTablePosition();
    // Draws the table (blended by the mask's alpha, unlit when the board says so).
    void BoardRender();
    // Releases the device objects; the objects stay and are filled again later.
    void ReleaseGraphics();
    // The background texture when the current board has one (type 1 or 2) and it is built.
    EngTexture *GetBackgroundTexture();
    EngTexture *GetTableTexture() { return m_table_texture.get(); }
    EngTriangleList *GetTableTriangles() { return m_table_triangles.get(); }
    // The drawn table: left, bottom, width, height in world units.
    void GetDrawnTableRect(float *x, float *y, float *width, float *height) const;

    // Copies the part's picture (background or table) into the image, tiled and mirrored.
    char BoardApplyTextureToData(char background, EngTga *image);
    // Blends the part's gradient over every pixel of the image.
    char BoardApplyGradientToData(char background, EngTga *image);
    // Mode 2 captures the background's colours and gradient, mode 1 the table's, with the image
    // size; mode 0 blends one pixel (0xAARRGGBB) at column x, row y.
    void BoardApplyGradientToPixel(EngUInt8 mode, int x, int y, EngUInt32 *pixel, int width, int height);

private:
    void ReadBoardLine(char *line, _SetsBoard *board);
    char ReadBoardFile(const char *path, _SetsBoard *board);
    char WriteBoardFile(const char *path, const _SetsBoard *board);
    void AddFolderBoards(int folder);
    // Composes the table picture of the current board into the (empty) image; false when a part
    // of it could not be made, so that it is not kept.
    bool ComposeTablePicture(int size, EngTga *image);
    // The table's texture made anew, empty, size pixels square.
    bool CreateTableTexture(int size);

    SetsHost *m_host;
    char m_path[512];
    char m_line[600];
    char m_std_path[512];
    float m_table_x = 0, m_table_y = 0, m_table_w = 1, m_table_h = 1;
    EngUInt8 m_quality = 2;
    _SetsBoard m_board;
    // The list index whose board the current board was loaded from, -1 when none (its file
    // could not be read); only that board can be written back.
    int m_loaded_board = -1;
    char m_names[MAX_BOARDS][NAME_SIZE];
    EngUInt8 m_folders[MAX_BOARDS];
    int m_count = NUM_BUILT_IN;
    std::unique_ptr<EngTexture> m_table_texture;
    std::unique_ptr<EngTriangleList> m_table_triangles;
    std::unique_ptr<EngTexture> m_background_texture;
    std::string m_table_picture_file;
    unsigned long long m_program_stamp = 0;
    bool m_table_from_file = false;
    // Captured by BoardApplyGradientToPixel's set-up modes.
    float m_grad_c1[3] = {0, 0, 0}, m_grad_c2[3] = {0, 0, 0};
    int m_grad_type = 0;
    float m_grad_x = 1, m_grad_y = 1;
};
