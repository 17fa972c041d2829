/*
 * Shows a file chooser window and reports the user's answer through a callback. StartGetFile ends
 * an earlier run, turns the toolkit on if it was off, has a controller build the window from a
 * table of controls, and hands those controls to a GetFile that does the choosing. The answer
 * comes back through GetFileWinFinishCB to Finish, which closes the window, calls the caller's
 * callback while the GetFile still exists, and then frees it. The GetFile has to release its
 * controls before the collection holding them is removed, so CloseWindow runs before FreeGetFile.
 */
#include "mwin/GetFileWin.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinFonts.h"
#include "mwin/MWinFrameButton.h"
#include "mwin/MWinWindow.h"

#include <string.h>

// --- The chooser's window ---

namespace
{
// One control of the window: the fields up to h go to AddButton, alpha is the opacity of the white
// caption, and sx and sy are its text scale.
struct ControlRow
{
    const char *id;
    _MWinButtonType type;
    const char *texbut;
    const char *text;
    float x, y, w, h;
    float alpha, sx, sy;
    _MWinTextAlign align;
};

// Row order is a contract with the slots array in AddGetFileWindowButtonsToWindowNormal: the first
// row fills m_frame, the last m_cancel. Ok spans x 235 to 305 and Cancel 335 to 405, so the pair
// is centred on 320, as is the frame (40 to 600) in the 640 wide window.
const ControlRow GET_FILE_CONTROLS[] = {
    {"Frame1", MWIN_BUTTON_FRAME, MWIN_TEXBUT_DEFAULT, "", 40, 30, 560, 420, 0.7f, 1, 1.1f,
     MWIN_ALIGN_CENTRE},
    {"Title", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Choose File", 170, 40, 300, 20, 0.75f, 1.3f, 1.42f,
     MWIN_ALIGN_CENTRE},
    {"Drives", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, "", 55, 105, 85, 295, 0.7f, 1, 1.1f, MWIN_ALIGN_LEFT},
    {"Files", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, "", 145, 105, 305, 295, 0.7f, 1, 1.1f, MWIN_ALIGN_LEFT},
    {"Ok", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Ok", 235, 410, 70, 25, 0.7f, 1, 1.1f, MWIN_ALIGN_CENTRE},
    {"Dir", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "unset", 55, 75, 400, 25, 0.7f, 1, 1.1f, MWIN_ALIGN_LEFT},
    {"Preview", MWIN_BUTTON_LABEL, "Black", "", 460, 170, 125, 140, 0.7f, 1, 1.1f, MWIN_ALIGN_CENTRE},
    {"Cancel", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Cancel", 335, 410, 70, 25, 0.7f, 1, 1.1f,
     MWIN_ALIGN_CENTRE},
};
} // namespace

// The id given here must stay equal to the one CloseWindow removes the collection by.
bool GetFileCollectionController::CreateCollection(MWin *mwin)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return false;
    }
    return AddCollectionToDesktop(mwin, mwin->GetDesktop(), "GetFileWin");
}

// Forgets the pointers without deleting anything: the window and its buttons were made by
// AddWindow and AddButton, not by this class.
void GetFileCollectionController::ClearButtonPointers()
{
    m_collection = nullptr;
    m_window = nullptr;
    m_frame = m_title = m_drives = m_files = m_ok = m_dir = m_preview = m_cancel = nullptr;
}

bool GetFileCollectionController::BuildCollectionLayout(MWinCollection *collection, int)
{
    return AddGetFileWindowToCollectionNormal(collection);
}

// m_collection and m_window are recorded only once the window has all its buttons, so a failed
// build leaves both as they were. Activation comes last, when the controller is already attached.
bool GetFileCollectionController::AddGetFileWindowToCollectionNormal(MWinCollection *collection)
{
    if (!collection)
        return false;
    collection->SetScreenLayout(0);
    _MWinWindowCreateInfo info;
    // Fields not set below go to AddWindow as 0.
    memset(&info, 0, sizeof(info));
    info.type = 0;
    info.w = 640;
    info.h = 480;
    strcpy(info.title_bar_texbut_id, MWIN_TEXBUT_NONE);
    strcpy(info.background_texbut_id, MWIN_TEXBUT_NONE);
    strcpy(info.font_id, MWIN_FONT_DEFAULT);
    MWinWindow *window = collection->AddWindow("GetFile", &info);
    if (!window)
    {
        DebugError(ENG_FUNC, "Could not add window");
        return false;
    }
    window->SetTitleTextColour(1, 1, 1, 1);
    window->SetTitleTextScale(1, 1);
    window->SetTitleTextAlign(MWIN_ALIGN_LEFT);
    if (!AddGetFileWindowButtonsToWindowNormal(window))
    {
        DebugError(ENG_FUNC, "Could not add buttons to window");
        return false;
    }
    window->SetController(this);
    m_collection = collection;
    m_window = window;
    collection->Activate();
    window->Activate();
    return true;
}

bool GetFileCollectionController::AddGetFileWindowButtonsToWindowNormal(MWinWindow *window)
{
    // A new table row needs a slot at the same index here, or the write at the end of the loop
    // would run past this array.
    MWinButton **slots[] = {&m_frame, &m_title, &m_drives, &m_files, &m_ok, &m_dir, &m_preview, &m_cancel};
    // Looked up once ahead of the loop. When no font answers to this id, SetFont is skipped and
    // the buttons keep the font they were created with.
    const bool main_font =
        window->GetMWin()->GetFonts() && window->GetMWin()->GetFonts()->GetFontNumFromID("Main") >= 0;
    int i = 0;
    for (const ControlRow &row : GET_FILE_CONTROLS)
    {
        MWinButton *b = window->AddButton(row.id, row.type, row.texbut, row.text, row.x, row.y, row.w, row.h);
        if (!b)
        {
            DebugError(ENG_FUNC, "Could not add button(s) to window");
            return false;
        }
        if (main_font)
            b->SetFont("Main");
        b->SetTextColour(1, 1, 1, row.alpha);
        b->SetTextScale(row.sx, row.sy);
        b->SetTextAlign(row.align);
        *slots[i++] = b;
    }
    // Has to follow the loop, which is what fills m_cancel.
    m_cancel->SetLanguageToken("Popup_Cancel");
    return true;
}

// --- Running a chooser ---

GetFileWin::GetFileWin() = default;

GetFileWin::~GetFileWin()
{
    EndGetFile();
    ClearState(1);
}

// Drops pointers without freeing them, so the GetFile must be gone before also_get_file is passed,
// as EndGetFile arranges. m_mwin and m_controller are left alone.
void GetFileWin::ClearState(char also_get_file)
{
    m_running = 0;
    m_started_mwin = 0;
    m_collection = nullptr;
    m_finish = nullptr;
    m_user = nullptr;
    if (also_get_file)
        m_get_file = nullptr;
}

bool GetFileWin::AllocMemory()
{
    if (!m_get_file)
        m_get_file = new GetFile();
    if (!m_get_file)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    return true;
}

void GetFileWin::FreeGetFile()
{
    if (m_get_file)
    {
        m_get_file->Stop();
        delete m_get_file;
        m_get_file = nullptr;
    }
}

char GetFileWin::StartGetFile(MWin *mwin, const char *title, const char *start_folder, char show_folders,
                              char folder_mode, GetFileWinDoneCB finish, void *user, const char *e1,
                              const char *e2, const char *e3, const char *e4, const char *e5, const char *e6,
                              const char *e7, const char *e8, const char *e9, const char *e10)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return false;
    }
    m_mwin = mwin;
    // Ends an earlier run before anything new is recorded: it resets m_running and m_started_mwin,
    // and called any later it would wipe the flags of this run.
    EndGetFile();
    if (!mwin->IsOn())
    {
        mwin->Startup();
        m_started_mwin = 1;
    }
    delete m_controller;
    m_controller = nullptr;
    // Set ahead of the steps that can fail. CloseWindow touches the toolkit only while this is 1,
    // so EndGetFile on a failure path still shuts down a toolkit started above.
    m_running = 1;
    m_controller = new GetFileWinCC();
    if (!m_controller->AddCollectionToDesktop(mwin, mwin->GetDesktop(), "GetFileWin"))
    {
        DebugError(ENG_FUNC, "Could not add collection");
        EndGetFile();
        return false;
    }
    // The controller's pointers are filled while its layout is built, so the collection has to be
    // added before they are read here and passed to SetupButtons.
    m_collection = m_controller->m_collection;
    if (!AllocMemory() ||
        !m_get_file->SetupButtons(m_controller->m_title, m_controller->m_dir, m_controller->m_drives,
                                  m_controller->m_files, m_controller->m_ok, m_controller->m_cancel,
                                  m_controller->m_preview, nullptr))
    {
        EndGetFile();
        return false;
    }
    m_finish = finish;
    m_user = user;
    m_get_file->SetTitle(title);
    m_get_file->SetStartDir(start_folder);
    m_get_file->SetShowFolders(show_folders);
    m_get_file->SetFolderMode(folder_mode);
    m_get_file->SetUser(this);
    m_get_file->SetFinishCB(GetFileWinFinishCB);
    const char *const extensions[GETFILE_MAX_FILTERS] = {e1, e2, e3, e4, e5, e6, e7, e8, e9, e10};
    m_get_file->SetFilters(extensions);
    // EndGetFile does not call the finish callback, so the caller has to check the return value to
    // learn of a failed start.
    if (!m_get_file->Start())
    {
        EndGetFile();
        return false;
    }
    DebugNote("File chooser shown: [%s] in <%s>.", title ? title : "", m_get_file->GetCurrentDir());
    return true;
}

// Answers while the GetFile exists, which for results 0 and 1 means until the finish callback
// returns; after that it logs an error and gives null.
const char *GetFileWin::GetFilename()
{
    if (!m_get_file)
    {
        DebugError(ENG_FUNC, "No get file");
        return nullptr;
    }
    return m_get_file->GetSelectedFileWithPath();
}

const char *GetFileWin::GetLastDir()
{
    if (!m_get_file)
    {
        DebugError(ENG_FUNC, "No get file");
        return nullptr;
    }
    return m_get_file->GetCurrentDir();
}

void GetFileWin::Tick()
{
    if (m_running && m_get_file)
        m_get_file->UpdatePreview();
}

// Runs twice for one answer, from Finish and again from EndGetFile. The first call clears
// m_running, so the second neither removes the collection nor shuts the toolkit down again. The
// controller is deleted last, because the window refers to it through SetController.
void GetFileWin::CloseWindow()
{
    if (m_get_file)
        m_get_file->ReleaseControls();
    if (m_running && m_mwin && m_mwin->IsOn())
    {
        if (m_mwin->GetDesktop() && m_collection)
            m_mwin->GetDesktop()->RemoveCollection("GetFileWin");
        // A toolkit that was already on before StartGetFile stays on for the screen beneath.
        if (m_started_mwin)
            m_mwin->Shutdown();
        m_mwin->ButtonsChanged();
    }
    m_running = 0;
    m_collection = nullptr;
    delete m_controller;
    m_controller = nullptr;
}

void GetFileWin::EndGetFile()
{
    CloseWindow();
    FreeGetFile();
    ClearState(1);
}

// For 0 and 1 the GetFile is deleted before this returns, so code further up the call chain cannot
// use it afterwards. Values other than 0, 1 and 2 are ignored.
void GetFileWin::Finish(char result)
{
    if (result == 1)
    {
        const char *file = m_get_file ? m_get_file->GetSelectedFileWithPath() : nullptr;
        DebugNote("File chooser answered: 1 <%s>.", file ? file : "");
    }
    else if (result == 0)
        DebugNote("File chooser answered: 0.");
    if (result == 0 || result == 1)
    {
        // The window is already gone when the callback runs, but the GetFile lives on until
        // EndGetFile, so the chosen path can still be read.
        CloseWindow();
        if (m_finish)
            m_finish(m_get_file, result, m_user);
        EndGetFile();
    }
    else if (result == 2 && m_finish)
        m_finish(m_get_file, result, m_user);
}

// Bridges the plain function pointer that SetFinishCB takes to the object: user is the GetFileWin
// that StartGetFile passed to SetUser.
void GetFileWinFinishCB(int result, void *user)
{
    if (!user)
    {
        DebugError(ENG_FUNC, "No user data set");
        return;
    }
    static_cast<GetFileWin *>(user)->Finish(static_cast<char>(result));
}
