#pragma once
// GetFile: the in-game file chooser's logic, bound to the controls of one window: a title
// label, the current-folder label, the places list (Desktop, Documents, Downloads, Photos, Home,
// then the drives: the root and the mounted media), the file list (".." shown as "( Up )", then
// folders, then the files that pass the extension filters, each group sorted by name without
// regard to case; hidden entries, those whose name begins with '.', are not listed), OK,
// Cancel, a picture preview of the selected image file, and optionally an edit menu (move,
// copy, paste, delete, rename, create folder).
//
// Paths are absolute and joined with '/'; a joined path that would not fit its buffer is
// refused, never cut. Pictures for the preview are outside input: a file that is too large,
// claims too many pixels or cannot be decoded gets no preview and a logged reason.
//
// The finish callback hears 1 (OK or a file chosen by a double click or Enter), 0 (Cancel) and
// 2 (a file selected by a single click in double-click mode).

#include "mwin/MWinButton.h"

#include <vector>

class EngTexture;

const int GETFILE_NAME_SIZE = 1024;
const int GETFILE_PATH_SIZE = 1025;
const int GETFILE_MAX_PLACES = 30;
const int GETFILE_MAX_FILTERS = 10;
const int GETFILE_HISTORY = 20;

enum _GetFileEntryKind : unsigned char
{
    GETFILE_KIND_FILE = 0,
    GETFILE_KIND_FOLDER = 1,
    GETFILE_KIND_PARENT = 2,
    GETFILE_KIND_CLIPBOARD_FOLDER = 255,
};

struct _GetFileEntry
{
    char name[GETFILE_NAME_SIZE];
    unsigned char kind;
};

typedef void (*GetFileFinishCB)(int result, void *user);

class GetFile
{
public:
    GetFile();
    ~GetFile();
    GetFile(const GetFile &) = delete;
    GetFile &operator=(const GetFile &) = delete;

    // --- Set-up (before Start) ---
    char SetupButtons(MWinButton *title, MWinButton *dir, MWinButton *places, MWinButton *files,
                      MWinButton *ok, MWinButton *cancel, MWinButton *preview, MWinButton *edit);
    void SetTitle(const char *title);
    void SetStartDir(const char *folder);
    void SetShowFolders(char on) { m_show_folders = on; }
    void SetFolderMode(char on);
    void SetFilters(const char *const extensions[GETFILE_MAX_FILTERS]);
    void SetFinishCB(GetFileFinishCB cb) { m_finish_cb = cb; }
    void SetUser(void *user) { m_user = user; }
    void SetRowHeight(float height);
    void SetPlacesWidth(float width, float gap);
    // How long the edit menu's timed messages stay (seconds; 2 unless set).
    void SetMessageSeconds(double seconds) { m_message_seconds = seconds; }

    // --- Running ---
    char Start();
    void Stop();
    // Detaches the preview and forgets every control (their window is about to go); the
    // listing and the current folder stay readable.
    void ReleaseControls();
    bool IsRunning() const { return m_running != 0; }
    // Loads and shows the requested preview; true while running.
    char UpdatePreview();

    // --- Results and state ---
    const char *GetCurrentDir() const { return m_current; }
    const char *GetFileEntry(int n, char *kind);
    const char *GetFileEntryWithPath(int n, char *kind);
    const char *GetSelectedFileWithPath();
    const char *GetEntryText(int n);
    int GetNumEntries() const { return static_cast<int>(m_entries.size()); }
    int GetSelectedEntry() const { return m_selected; }
    const char *GetTitle() const { return m_title; }
    int GetNumPlaces() const { return m_num_places; }
    int GetPlaceCount() const { return m_place_count; }
    const char *GetPlaceName(int i) const;
    const char *GetPlacePath(int i) const;
    int GetHistoryDepth() const { return m_history_depth; }
    int GetPreviewState() const { return m_preview_state; }
    EngTexture *GetPreviewTexture() const { return m_preview_texture; }
    MWin *GetMWin() const { return m_mwin; }
    MWinButton *GetFilesButton() const { return m_files; }
    MWinButton *GetPlacesButton() const { return m_places_list; }
    MWinButton *GetDirButton() const { return m_dir; }

    // --- Actions of the controls' callbacks ---
    void ChoosePlace(int index);
    // open: enter a folder or take a file; flag 2 (double click or Enter) finishes with 1 on a file.
    void ActivateEntry(char open, char flag);
    void GoUp();
    void UpdateButtons();
    void ColourEntries();
    void CallFinishCB(int result);

    // --- Edit menu ---
    void ToggleEditMode();
    bool IsEditMode() const { return m_edit_mode != 0; }
    void EditAction(int index);
    void CutOrCopyCB(char copy);
    void PasteCB();
    void DeleteCB();
    void RenameCB();
    void NewDirCB();
    void AfterDeleteDirectoryPopupCB(char answer);
    void AfterDeleteFilePopupCB(char answer);
    void AfterRenamePopupCB(char answer);
    void AfterNewDirPopupCB(char answer);
    char *GetNameBuffer() { return m_name_buffer; }
    int GetClipboardMode() const { return m_clipboard_mode; }
    int GetClipboardCount() const { return static_cast<int>(m_clipboard.size()); }
    MWinButton *GetEditButton() const { return m_edit; }
    MWinButton *GetEditMenuButton(int i) const { return i >= 0 && i < 6 ? m_edit_buttons[i] : nullptr; }
    // True when name may be given to a file or folder: not empty, not beginning with '.', and
    // without any character of the refused set (which holds '.', '/' and '\').
    static bool IsValidNewName(const char *name);
    // The last message the edit menu showed.
    const char *GetLastMessage() const { return m_last_message; }

private:
    void UpdateFiles();
    void SetButtonContexts();
    bool JoinPath(char *out, int size, const char *folder, const char *name);
    bool PlaceMatches(int i, int *path_length);
    bool PassesFilters(const char *name);
    void FinishPreview();
    bool PreviewAcceptable(const char *path);
    void ClearClipboard();
    void ShowMessage(const char *message, char error_title);
    int SelectedEntryIndex(int k);
    int NumSelectedEntries();

    struct Place
    {
        char name[16];
        char path[GETFILE_NAME_SIZE];
    };

    char m_running = 0;
    MWin *m_mwin = nullptr;
    char m_title[256];
    char m_current[GETFILE_PATH_SIZE];
    char m_edit_allowed = 0;
    GetFileFinishCB m_finish_cb = nullptr;
    char m_edit_mode = 0;
    char m_scratch[GETFILE_NAME_SIZE];
    std::vector<_GetFileEntry> m_clipboard;
    char m_clipboard_mode = 0;
    char m_pasted_before = 0;
    std::vector<_GetFileEntry> m_entries;
    int m_selected = -1;
    Place m_places[GETFILE_MAX_PLACES];
    int m_place_count = 0;
    int m_num_places = 0;
    char m_show_folders = 1;
    char m_folder_mode = 0;
    MWinCollection *m_collection = nullptr;
    MWinWindow *m_window = nullptr;
    MWinButton *m_title_label = nullptr, *m_dir = nullptr, *m_places_list = nullptr, *m_files = nullptr;
    MWinButton *m_ok = nullptr, *m_cancel = nullptr, *m_preview = nullptr, *m_edit = nullptr;
    MWinButton *m_edit_buttons[6] = {};
    _Dimension m_saved_edit_area = {0, 0, 0, 0};
    int m_num_filters = 0;
    char m_filters[GETFILE_MAX_FILTERS][10];
    char m_double_click_mode = 0;
    float m_row_height = 20;
    int m_visible_rows[2] = {10, 10};
    float m_places_pitch = 20;
    float m_places_width = 90;
    float m_list_gap = 5;
    char m_preview_state = 0;
    EngTexture *m_preview_texture = nullptr;
    char m_name_buffer[128];
    int m_history_depth = 0;
    int m_history[GETFILE_HISTORY];
    void *m_user = nullptr;
    double m_message_seconds = 2;
    char m_last_message[512] = "";
};

// The controls' callbacks; each finds its GetFile through the control's context pointer.
void GetFileDriveCB(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
void GetFileFilesCB(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
void GetFileOkCB(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
void GetFileCancelCB(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
void GetFileEditCB(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
void GetFileEditButtonsCB(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
const char *GetFileDriveFillCB(int entry, MWinButton *button, void *context);
const char *GetFileFilesFillCB(int entry, MWinButton *button, void *context);
void GetFileAfterDeleteDirectoryPopupCB(MWin *mwin, char answer, void *user);
void GetFileAfterDeleteFilePopupCB(MWin *mwin, char answer, void *user);
void GetFileAfterRenamePopupCB(MWin *mwin, char answer, void *user);
void GetFileAfterNewDirPopupCB(MWin *mwin, char answer, void *user);
