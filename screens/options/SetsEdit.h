#pragma once
// The board editor ('mSED'): edits the background or the table of one of the player's boards
// (never a built-in): type, standard texture or picture file, gradient and its colours, tiling,
// and for the table its shape, lighting and extra size. Every change rebuilds the part at once;
// the board file is written when the editor closes and when a picture is chosen. From the main
// menu it takes the Boards page's place inside the options window; during a game it is a screen
// of its own over the table.

#include <memory>

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"

class GetFile;
class GetFileWin;
class Sets;
class SetsCC;

// The short form of a picture path that fits the file-name box: a path under 15 characters
// whole; else the part after the last '\\' or '/' when it has at most 14; else "..." and the
// path's last 11 characters. out must hold 64 characters.
void SetsEditShortFilename(const char *path, char *out, int size);
// Checks a picture the player chose before a board takes it: it must exist, fit the board's file
// field and load as a picture of a size the device takes. False with the reason in message.
bool SetsEditCheckPicture(const char *path, char *message, int size);

class SetsEditCollectionController : public OptionsScreenLayout
{
public:
    explicit SetsEditCollectionController(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_WhichText = nullptr, *m_Which = nullptr, *m_Close = nullptr;
    MWinButton *m_TypeText = nullptr, *m_Type = nullptr, *m_ShapeText = nullptr, *m_Shape = nullptr;
    MWinButton *m_FileText = nullptr, *m_Filename = nullptr, *m_Textures = nullptr, *m_LitText = nullptr;
    MWinButton *m_Lit = nullptr, *m_GradientText = nullptr, *m_Gradient = nullptr, *m_Browse = nullptr;
    MWinButton *m_Colour1Text = nullptr, *m_Colour1 = nullptr, *m_Colour2Text = nullptr, *m_Colour2 = nullptr;
    MWinButton *m_XTilingText = nullptr, *m_XTiling = nullptr, *m_YTilingText = nullptr, *m_YTiling = nullptr;
    MWinButton *m_ExtraWidthText = nullptr, *m_ExtraWidth = nullptr, *m_ExtraHeight = nullptr;
    MWinButton *m_ExtraWidthInfo = nullptr, *m_RenderBg = nullptr;

protected:
    void ClearControlPointers() override;
};

class SetsEditCC : public SetsEditCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_SETS_EDIT;
    static constexpr const char *SCREEN_NAME = "SetsEditCC";
    static const char *ScreenControlId(int i);

    explicit SetsEditCC(MWinScreens *screens);
    ~SetsEditCC() override;

    void StartingCB(void *data) override;
    void TickCB() override;
    double NextPollTime(double now) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void SetBoardsPage(SetsCC *boards) { m_boards = boards; }
    void UpdateControls();
    // Takes a chosen picture into the part being chosen for and writes the board; false for an
    // empty path, a refused picture (the board keeps its picture) or no part being chosen.
    bool UpdateBoardOrTableFromChoosenFile(const char *path);
    void SetFilenameText(MWinButton *control, const char *path);
    // Opens the file chooser for the part being edited.
    void BrowseCB();
    void FileChosen(char result);
    // Writes the board and closes; with leave (the editor's own screen) back to the game.
    void CloseEditor(bool leave);
    // Writes the board when the editor is open (the program is ending).
    void SaveIfEditing();

    bool IsEditing() const { return m_editing != 0; }
    bool IsChoosingFile() const { return m_choose_bg || m_choose_table; }
    GetFileWin *GetFileChooser() const { return m_get_file.get(); }

protected:
    void ClearControlPointers() override;

private:
    Sets *GetSets();
    // The part's texture again: the table, or the background and the preview.
    void RebuildPart();

    SetsCC *m_boards = nullptr;
    std::unique_ptr<GetFileWin> m_get_file;
    char m_starting = 0;
    char m_choose_bg = 0, m_choose_table = 0;
    char m_editing = 0;
};
