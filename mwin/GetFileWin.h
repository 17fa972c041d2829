#pragma once
// GetFileWin: runs one file chooser (GetFile) in a collection of its own ("GetFileWin") on top
// of the current screen and reports the outcome to the screen that asked. The chooser's window
// is the layout of GetFileCollectionController; its behaviour class GetFileWinCC keeps every
// controller default, as the controls' own callbacks do all the work.
//
// The screen calls Tick from its own tick while a chooser runs (the preview loads there) and
// reads GetFilename and GetLastDir inside its finish callback for result 1.

#include "mwin/GetFile.h"
#include "mwin/MWinCollectionController.h"

class GetFileWin;
typedef void (*GetFileWinDoneCB)(GetFile *get_file, char result, void *user);

class GetFileCollectionController : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override;
    void ClearButtonPointers() override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
    // The window of the desktop layout and its controls.
    bool AddGetFileWindowToCollectionNormal(MWinCollection *collection);
    bool AddGetFileWindowButtonsToWindowNormal(MWinWindow *window);

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_window = nullptr;
    MWinButton *m_frame = nullptr, *m_title = nullptr, *m_drives = nullptr, *m_files = nullptr;
    MWinButton *m_ok = nullptr, *m_dir = nullptr, *m_preview = nullptr, *m_cancel = nullptr;

protected:
    ~GetFileCollectionController() = default;
};

class GetFileWinCC final : public GetFileCollectionController
{
};

class GetFileWin
{
public:
    GetFileWin();
    ~GetFileWin();
    GetFileWin(const GetFileWin &) = delete;
    GetFileWin &operator=(const GetFileWin &) = delete;

    char StartGetFile(MWin *mwin, const char *title, const char *start_folder, char show_folders,
                      char folder_mode, GetFileWinDoneCB finish, void *user, const char *e1, const char *e2,
                      const char *e3, const char *e4, const char *e5, const char *e6, const char *e7,
                      const char *e8, const char *e9, const char *e10);
    const char *GetFilename();
    const char *GetLastDir();
    void Tick();
    void EndGetFile();
    bool IsRunning() const { return m_running != 0; }
    GetFile *GetGetFile() const { return m_get_file; }
    GetFileWinCC *GetController() const { return m_controller; }
    // 0 and 1 close the chooser after the caller heard them; 2 is only passed on.
    void Finish(char result);

private:
    void ClearState(char also_get_file);
    void CloseWindow();
    void FreeGetFile();
    bool AllocMemory();

    MWin *m_mwin = nullptr;
    char m_running = 0;
    GetFile *m_get_file = nullptr;
    char m_started_mwin = 0;
    MWinCollection *m_collection = nullptr;
    GetFileWinDoneCB m_finish = nullptr;
    void *m_user = nullptr;
    GetFileWinCC *m_controller = nullptr;
};

void GetFileWinFinishCB(int result, void *user);
