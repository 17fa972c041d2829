// The file chooser's edit menu: move or copy files through the chooser's own clipboard, paste
// them into another folder, delete files or an empty folder, rename an entry and create a
// folder. Every file operation goes through the engine's file helpers (a copy is written whole
// beside its target and renamed over it; the source itself under another spelling is refused).

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngString.h"
#include "mwin/GetFile.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinWindow.h"

#include <string.h>
#include <string>

namespace
{
// Characters a new name may not hold (the dot as well: names cannot carry an extension).
const char REFUSED_NAME_CHARACTERS[] = "~`'\"'{}[]|\\/.|!@#$%^&*()";

// The position in this table is the action's number everywhere: it picks the text in EDIT_TEXTS,
// the slot in m_edit_buttons and the case in EditAction. Reordering one of them means reordering
// them all.
const char *const EDIT_IDS[6] = {"GF_EB_CUT",    "GF_EB_COPY",   "GF_EB_PASTE",
                                 "GF_EB_DELETE", "GF_EB_RENAME", "GF_EB_NEWDIR"};
const char *const EDIT_TEXTS[6] = {"Move", "Copy", "Paste", "Delete", "Rename", "Create Dir."};

// Turns the popup's raw user pointer back into the chooser. DeleteCB, RenameCB and NewDirCB pass
// this as that pointer, so the chooser must still exist when the answer arrives. A null pointer is
// logged and returned as null, and the callers then drop the answer.
GetFile *FromPopup(void *user, const char *name)
{
    if (!user)
        DebugError(name, "No popup user data");
    return static_cast<GetFile *>(user);
}
} // namespace

// The whole name is scanned for refused characters: "notes" passes, while "notes.txt" and "a/b" do
// not. Because '/' and '\' are refused, a typed name cannot lead out of the current folder. Length
// is not checked here; JoinPath refuses a path that does not fit.
bool GetFile::IsValidNewName(const char *name)
{
    if (!name || !name[0] || name[0] == '.')
        return false;
    return strpbrk(name, REFUSED_NAME_CHARACTERS) == nullptr;
}

// The list and the mode are reset together, since PasteCB takes a non-zero mode to mean that there
// is something to paste.
void GetFile::ClearClipboard()
{
    m_clipboard.clear();
    m_clipboard_mode = 0;
}

void GetFile::ShowMessage(const char *message, char error_title)
{
    // The text is stored before the window check, so GetLastMessage reports it even when no window
    // is there to show it.
    EngSafeStrcpy(m_last_message, message, sizeof(m_last_message));
    if (!m_mwin)
        return;
    const char *title = error_title ? EngLanguagesGetStringOrDefault("Common_Error", "Error") : nullptr;
    m_mwin->PopupMessageForTime(title, message, m_message_seconds, 0);
}

// Without a files panel the count is 0, so the loops over the selection do not run.
int GetFile::NumSelectedEntries()
{
    MWinPanel *files = MWinPanel::From(m_files);
    return files ? files->PanelGetNumMultiSelected() : 0;
}

// Turns the k-th selected row into an index into m_entries, or -1 when there is no files panel.
// Callers must check the index, or the entry looked up with it, before use.
int GetFile::SelectedEntryIndex(int k)
{
    MWinPanel *files = MWinPanel::From(m_files);
    return files ? files->PanelGetNthMultiSelected(k) : -1;
}

// --- The menu ---

void GetFile::ToggleEditMode()
{
    MWinPanel *files = MWinPanel::From(m_files);
    // This check comes before the mode is flipped, so a missing control leaves the chooser as it
    // was.
    if (!m_edit || !m_window || !files)
        return;
    m_edit_mode = !m_edit_mode;
    for (MWinButton *b : {m_ok, m_cancel})
        if (b)
        {
            if (m_edit_mode)
                b->Hide();
            else
                b->Show();
        }
    if (m_edit_mode)
    {
        // The area must be saved before the button is moved further down: the menu is laid out
        // from it, and leaving edit mode puts the button back there.
        m_edit->GetArea(&m_saved_edit_area);
        m_edit->SetText("Done");
        files->PanelSetMultiSelect(1, 1);
        files->PanelSetPos(files->PanelGetPos(), 0, 0);
    }
    else
    {
        // A width of 0 means that no area was saved, and the button then stays where it is.
        if (m_saved_edit_area.width > 0)
            m_edit->SetArea(&m_saved_edit_area);
        m_saved_edit_area = {0, 0, 0, 0};
        m_edit->SetText("Edit");
        files->PanelSetMultiSelect(0, 0);
        files->PanelAllowNoSelection();
        files->PanelSetPos(-1, 0, 0);
    }
    ColourEntries();
    // Old menu buttons go in both directions, so entering edit mode never leaves a second set
    // behind. The loop variable is a reference to the pointer so that the member itself becomes
    // null.
    for (MWinButton *&b : m_edit_buttons)
    {
        if (b)
            m_window->RemoveButton(b);
        b = nullptr;
    }
    if (m_edit_mode)
    {
        const _Dimension &a = m_saved_edit_area;
        for (int i = 0; i < 6; i++)
        {
            // Rows are one button height plus 10 apart. With a height of 30 the step is 40, so row
            // 0 lies at -3.5 * 40 + 250 = 110 and row 5 at 1.5 * 40 + 250 = 310.
            const float y = (i - 3.5f) * (a.height + 10) + 250;
            MWinButton *b = m_window->AddButton(EDIT_IDS[i], MWIN_BUTTON_PUSH, m_edit->GetTexButID(),
                                                EDIT_TEXTS[i], a.x, y, a.width, a.height);
            // A button that could not be added leaves its slot null, and the rest of the menu is
            // still built.
            if (!b)
                continue;
            // The index i comes back as the callback's first integer, which GetFileEditButtonsCB
            // hands to EditAction.
            b->SetCallback(GetFileEditButtonsCB, i, 0, 1);
            b->SetTextColour(m_edit->GetTextColourP());
            m_edit_buttons[i] = b;
        }
        // The "Done" button takes the row after the six actions: with a height of 30, 2.5 * 40 +
        // 250 = 350.
        m_edit->SetArea(a.x, (6 - 3.5f) * (a.height + 10) + 250, a.width, a.height);
        // The new buttons need their context set after they are created, because
        // GetFileEditButtonsCB finds the chooser through context 0.
        SetButtonContexts();
    }
    UpdateButtons();
}

void GetFile::EditAction(int index)
{
    switch (index)
    {
        case 0:
            CutOrCopyCB(0);
            break;
        case 1:
            CutOrCopyCB(1);
            break;
        case 2:
            PasteCB();
            break;
        case 3:
            DeleteCB();
            break;
        case 4:
            RenameCB();
            break;
        case 5:
            NewDirCB();
            break;
        default:
            break;
    }
}

// --- Clipboard ---

void GetFile::CutOrCopyCB(char copy)
{
    // The earlier clipboard is dropped first, even when nothing is selected now.
    ClearClipboard();
    if (m_files && !m_entries.empty() && NumSelectedEntries() > 0)
    {
        // Element 0 of the clipboard is not a file: it holds the source folder, marked with its
        // own kind. The files follow from index 1 and are stored as copies, so they outlast a
        // change of folder and a new listing.
        _GetFileEntry folder;
        memset(&folder, 0, sizeof(folder));
        EngSafeStrcpy(folder.name, m_current, sizeof(folder.name));
        folder.kind = GETFILE_KIND_CLIPBOARD_FOLDER;
        m_clipboard.push_back(folder);
        for (int k = 0; k < NumSelectedEntries(); k++)
        {
            const int i = SelectedEntryIndex(k);
            if (i >= 0 && i < GetNumEntries())
                m_clipboard.push_back(m_entries[i]);
        }
        // Two elements mean the folder plus at least one entry. Mode 1 is copy and 2 is move; with
        // fewer elements the mode stays 0 and no message follows.
        if (m_clipboard.size() >= 2)
            m_clipboard_mode = copy ? 1 : 2;
    }
    UpdateButtons();
    // Leaving edit mode switches multiple selection off, so this must come after the selected
    // entries have been copied.
    if (m_edit_mode)
        ToggleEditMode();
    if (!m_clipboard_mode || !m_mwin)
        return;
    // Until a paste has been carried out, the user gets the full instructions in a popup that is
    // not timed; afterwards a short message is enough.
    if (!m_pasted_before)
    {
        const char *text =
            copy ? "Files copied.\n\nChange to a different directory, then select \"Edit\" & \"Paste\" "
                   "to copy the files."
                 : "Change to a different directory, then select \"Edit\" & \"Paste\" to move the files.";
        EngSafeStrcpy(m_last_message, text, sizeof(m_last_message));
        m_mwin->PopupMessage(nullptr, text, nullptr, nullptr);
    }
    else
    {
        // The short message stays for at most one second: a setting of 2 becomes 1, and 0.5 stays
        // 0.5. The setting is put back for later messages.
        const double keep = m_message_seconds;
        m_message_seconds = keep < 1 ? keep : 1;
        ShowMessage(copy ? "Files copied." : "Files ready to be moved.", 0);
        m_message_seconds = keep;
    }
}

void GetFile::PasteCB()
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return;
    }
    if (m_clipboard_mode == 0 || m_clipboard.size() < 2)
    {
        ShowMessage("Nothing to paste", 0);
        ClearClipboard();
        UpdateButtons();
        return;
    }
    const char *source_folder = m_clipboard[0].name;
    // This compares spelling only. If the same folder is reached under another spelling, the check
    // for existing targets below still stops the paste, because each file is already there.
    if (strcmp(source_folder, m_current) == 0)
    {
        ShowMessage("Choose a different directory first.", 0);
        return;
    }
    char source[2048], target[2048];
    // The first pass checks every entry before anything is touched, so a refusal leaves all files
    // in place. It also keeps the clipboard, and the user can try again in another folder.
    for (size_t i = 1; i < m_clipboard.size(); i++)
    {
        const _GetFileEntry &e = m_clipboard[i];
        // Folders can be put on the clipboard but are refused here, and one of them stops the
        // whole paste.
        if (e.kind != GETFILE_KIND_FILE)
        {
            ShowMessage("Cannot copy or move directories", 1);
            return;
        }
        if (!JoinPath(source, sizeof(source), source_folder, e.name) ||
            !JoinPath(target, sizeof(target), m_current, e.name))
        {
            ShowMessage("Path too long", 1);
            return;
        }
        if (!EngFileExists(source, 0))
        {
            ShowMessage("Files do not exist anymore", 1);
            return;
        }
        if (EngFileExists(target, 0) || EngFileDirectoryExists(target))
        {
            ShowMessage("A file with the same name already exists.", 1);
            return;
        }
    }
    const bool copy = m_clipboard_mode == 1;
    m_mwin->PopupRenderWaitMessage(nullptr, copy ? "Copying file(s)..." : "Moving file(s)...");
    int failures = 0;
    for (size_t i = 1; i < m_clipboard.size(); i++)
    {
        // The results need no check: the first pass made the same joins into buffers of the same
        // size.
        JoinPath(source, sizeof(source), source_folder, m_clipboard[i].name);
        JoinPath(target, sizeof(target), m_current, m_clipboard[i].name);
        const char ok = copy ? EngFileCopyFile(source, target, 1) : EngFileMoveFile(source, target);
        // A failed file is counted and the loop goes on, so one failure does not hold back the
        // others.
        failures += !ok;
    }
    // The wait message is closed before any problem is reported, and source_folder must not be
    // used after the clipboard is cleared, since it points into it.
    m_mwin->ClosePopupIfOn();
    ClearClipboard();
    if (m_edit_mode)
        ToggleEditMode();
    m_pasted_before = 1;
    UpdateFiles();
    if (failures)
        ShowMessage("Some problems occurred during the paste.", 1);
}

// --- Deleting ---

void GetFile::DeleteCB()
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return;
    }
    const int selected = NumSelectedEntries();
    if (!m_files || m_entries.empty() || selected < 1)
        return;
    for (int k = 0; k < selected; k++)
    {
        const int i = SelectedEntryIndex(k);
        char kind = 0;
        const char *path = GetFileEntryWithPath(i, &kind);
        if (!path || kind == GETFILE_KIND_PARENT)
        {
            ShowMessage("Internal Error (A)", 0);
            return;
        }
        if (kind == GETFILE_KIND_FOLDER)
        {
            // A folder can be deleted only when it is the sole selected entry.
            if (selected == 1 && EngFileDirectoryExists(path))
            {
                m_mwin->PopupYesNo(
                    "DELETE DIRECTORY",
                    "Are you sure you want to delete this directory?\n\nIt must be empty first.",
                    GetFileAfterDeleteDirectoryPopupCB, this);
                return;
            }
            ShowMessage("Internal Error (B)", 0);
            return;
        }
        if (!EngFileExists(path, 0))
        {
            ShowMessage("Internal Error (C)", 0);
            return;
        }
        if (selected == 1)
            m_mwin->PopupYesNo("DELETE FILE",
                               "Are you sure you want to delete this file?\n\nThis cannot be undone!",
                               GetFileAfterDeleteFilePopupCB, this);
        else
            m_mwin->PopupYesNo("DELETE FILES",
                               "Are you sure you want to delete these file?\n\nThis cannot be undone!",
                               GetFileAfterDeleteFilePopupCB, this);
        return;
    }
}

void GetFile::AfterDeleteDirectoryPopupCB(char answer)
{
    if (answer != 1)
        return;
    char kind = 0;
    const char *path = GetFileEntryWithPath(SelectedEntryIndex(0), &kind);
    if (!path || kind != GETFILE_KIND_FOLDER)
        return;
    // The path is copied so that the deletion does not depend on the buffer behind the returned
    // pointer.
    char folder[GETFILE_NAME_SIZE];
    EngSafeStrcpy(folder, path, sizeof(folder));
    if (EngFileDeleteDirectory(folder))
    {
        // The clipboard may name something that is now gone, so it is dropped after a successful
        // deletion.
        ClearClipboard();
        UpdateFiles();
        return;
    }
    UpdateFiles();
    ShowMessage("Deletion Failed", 0);
}

void GetFile::AfterDeleteFilePopupCB(char answer)
{
    if (answer != 1)
        return;
    // All paths are gathered before the first file is deleted. An entry that is not a plain file
    // therefore cancels the whole deletion, and the list refresh cannot change the selection
    // midway.
    std::vector<std::string> paths;
    for (int k = 0; k < NumSelectedEntries(); k++)
    {
        char kind = 0;
        const char *path = GetFileEntryWithPath(SelectedEntryIndex(k), &kind);
        if (!path || kind != GETFILE_KIND_FILE)
        {
            ShowMessage("Internal Error (A)", 0);
            return;
        }
        paths.push_back(path);
    }
    int failures = 0;
    for (const std::string &p : paths)
        failures += !EngFileDelete(p.c_str(), 1);
    ClearClipboard();
    UpdateFiles();
    if (failures)
        ShowMessage("Some problems occurred during the deletion", 0);
}

// --- Renaming and new folders ---

void GetFile::RenameCB()
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return;
    }
    m_name_buffer[0] = 0;
    char kind = 0;
    const int first = SelectedEntryIndex(0);
    const char *name = first >= 0 ? GetFileEntry(first, &kind) : nullptr;
    // The ".." entry has a kind of its own and cannot be renamed.
    if (!name || (kind != GETFILE_KIND_FILE && kind != GETFILE_KIND_FOLDER))
        return;
    EngSafeStrcpy(m_name_buffer, name, sizeof(m_name_buffer));
    // The popup edits the member buffer, already filled with the present name, and
    // AfterRenamePopupCB reads the result from the same member.
    m_mwin->PopupSetTextInputType(0, 0, 0);
    m_mwin->PopupGetText(nullptr, "Enter name:", m_name_buffer, sizeof(m_name_buffer),
                         GetFileAfterRenamePopupCB, this);
}

void GetFile::NewDirCB()
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return;
    }
    m_name_buffer[0] = 0;
    m_mwin->PopupSetTextInputType(0, 0, 0);
    m_mwin->PopupGetText(nullptr, "Enter name:", m_name_buffer, sizeof(m_name_buffer),
                         GetFileAfterNewDirPopupCB, this);
}

void GetFile::AfterRenamePopupCB(char answer)
{
    if (answer != 1)
        return;
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return;
    }
    // An empty name or one with a leading dot ends the rename without a message; other refused
    // characters are reported below.
    if (!m_name_buffer[0] || m_name_buffer[0] == '.')
        return;
    if (!IsValidNewName(m_name_buffer))
    {
        ShowMessage("Invalid name", 0);
        return;
    }
    char kind = 0;
    const char *old_path = GetFileEntryWithPath(SelectedEntryIndex(0), &kind);
    if (!old_path || !old_path[0] || (kind != GETFILE_KIND_FILE && kind != GETFILE_KIND_FOLDER))
        return;
    char old_copy[GETFILE_PATH_SIZE], new_path[GETFILE_PATH_SIZE];
    // The old path is kept in a local copy while the new one is built and checked.
    EngSafeStrcpy(old_copy, old_path, sizeof(old_copy));
    if (!JoinPath(new_path, sizeof(new_path), m_current, m_name_buffer))
    {
        ShowMessage("Path too long", 0);
        return;
    }
    // A name already in use is refused, whether by a file or a folder. Leaving a folder's name
    // unchanged ends here too, since its own path exists.
    if (EngFileExists(new_path, 0) || EngFileDirectoryExists(new_path))
    {
        ShowMessage("File already exists", 0);
        return;
    }
    if (EngFileMoveFile(old_copy, new_path))
        UpdateFiles();
    else
        ShowMessage("Rename failed", 0);
}

void GetFile::AfterNewDirPopupCB(char answer)
{
    if (answer != 1)
        return;
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return;
    }
    if (!m_name_buffer[0] || m_name_buffer[0] == '.')
        return;
    if (!IsValidNewName(m_name_buffer))
    {
        ShowMessage("Invalid folder name", 0);
        return;
    }
    // The new folder goes into the folder shown when the answer arrives, because m_current is read
    // here and not when the question was asked.
    char path[GETFILE_PATH_SIZE];
    if (!JoinPath(path, sizeof(path), m_current, m_name_buffer))
    {
        ShowMessage("Path too long", 0);
        return;
    }
    if (EngFileExists(path, 0) || EngFileDirectoryExists(path))
    {
        ShowMessage("Folder already exists", 0);
        return;
    }
    if (EngFileCreateDirectory(path, 1))
        UpdateFiles();
    else
        ShowMessage("Creation failed", 0);
}

// --- Callbacks ---

void GetFileEditCB(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    GetFile *gf = info && info->button ? static_cast<GetFile *>(info->button->GetContext(0)) : nullptr;
    if (!gf)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    gf->ToggleEditMode();
}

void GetFileEditButtonsCB(MWin *, _MWinButtonCallbackInfo *info, int index, int)
{
    GetFile *gf = info && info->button ? static_cast<GetFile *>(info->button->GetContext(0)) : nullptr;
    if (!gf)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // The action may leave edit mode, which removes the very button that was pressed, so
    // info->button must not be used after this call.
    gf->EditAction(index);
}

void GetFileAfterDeleteDirectoryPopupCB(MWin *, char answer, void *user)
{
    if (GetFile *gf = FromPopup(user, ENG_FUNC))
        gf->AfterDeleteDirectoryPopupCB(answer);
}

void GetFileAfterDeleteFilePopupCB(MWin *, char answer, void *user)
{
    if (GetFile *gf = FromPopup(user, ENG_FUNC))
        gf->AfterDeleteFilePopupCB(answer);
}

void GetFileAfterRenamePopupCB(MWin *, char answer, void *user)
{
    if (GetFile *gf = FromPopup(user, ENG_FUNC))
        gf->AfterRenamePopupCB(answer);
}

void GetFileAfterNewDirPopupCB(MWin *, char answer, void *user)
{
    if (GetFile *gf = FromPopup(user, ENG_FUNC))
        gf->AfterNewDirPopupCB(answer);
}
