/*
 * Runs a file or folder chooser on controls that the caller supplies. SetupButtons records the
 * controls, then Start hooks up their callbacks, builds the list of places and calls UpdateFiles,
 * which reads the folder m_current into m_entries. The callbacks find the chooser through the
 * button's context and change either the current folder, which calls for another UpdateFiles, or
 * the selected row. UpdatePreview has to be called repeatedly, as it carries a picture through
 * m_preview_state in steps. Results go out through CallFinishCB, which does not end the chooser;
 * Stop does that and drops the controls.
 */
#include "mwin/GetFile.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscText.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinWindow.h"

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace
{
// Start picks these names by index, so their order must match the numbers passed to add_place.
const char *const PLACE_NAMES[] = {"Desktop", "Documents", "Downloads", "Photos", "Home"};
// Written without the dot and compared without regard to case.
const char *const PICTURE_EXTENSIONS[] = {"jpg", "gif", "bmp", "tga", "png"};
// The preview decodes only pictures within these bounds.
const unsigned PREVIEW_MAX_FILE_BYTES = 32u * 1024 * 1024;
const int PREVIEW_MAX_SIDE = 4096;

// Context 0 holds the chooser once SetButtonContexts has run. A missing button or context is
// reported and gives null, which the callbacks treat as nothing to do.
GetFile *FromButton(MWinButton *button, const char *name)
{
    if (!button)
    {
        DebugError(name, "No button");
        return nullptr;
    }
    GetFile *gf = static_cast<GetFile *>(button->GetContext(0));
    if (!gf)
        DebugError(name, "No button data");
    return gf;
}

GetFile *FromInfo(_MWinButtonCallbackInfo *info, const char *name)
{
    return FromButton(info ? info->button : nullptr, name);
}
} // namespace

GetFile::GetFile()
{
    EngSafeStrcpy(m_title, "Select A File", sizeof(m_title));
    EngSafeStrcpy(m_current, "/", sizeof(m_current));
    m_scratch[0] = 0;
    m_name_buffer[0] = 0;
    memset(m_places, 0, sizeof(m_places));
    memset(m_filters, 0, sizeof(m_filters));
    memset(m_history, 0, sizeof(m_history));
}

GetFile::~GetFile()
{
    Stop();
}

// --- Set-up ---

char GetFile::SetupButtons(MWinButton *title, MWinButton *dir, MWinButton *places, MWinButton *files,
                           MWinButton *ok, MWinButton *cancel, MWinButton *preview, MWinButton *edit)
{
    // The file list is the one control that is required. Every check comes before the first
    // assignment, so a refused call leaves the earlier set-up as it was.
    if (!files)
    {
        DebugError(ENG_FUNC, "Must at least have a files button");
        return false;
    }
    MWinWindow *window = files->GetWindow();
    MWinCollection *collection = window ? window->GetCollection() : nullptr;
    // The file list must be a panel inside a window and a collection. The places list may be
    // absent, but when given it must be a panel too.
    if (!window || !collection || !files->GetMWin() || !MWinPanel::From(files) ||
        (places && !MWinPanel::From(places)))
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    m_mwin = files->GetMWin();
    m_collection = collection;
    m_window = window;
    m_title_label = title;
    m_dir = dir;
    m_places_list = places;
    m_files = files;
    m_ok = ok;
    m_cancel = cancel;
    m_preview = preview;
    m_edit = edit;
    m_edit_mode = 0;
    for (MWinButton *&b : m_edit_buttons)
        b = nullptr;
    m_edit_allowed = edit != nullptr;
    return true;
}

void GetFile::SetTitle(const char *title)
{
    if (!title)
        title = "Select A File";
    // A title that is too long is refused whole, and the previous one stays.
    if (strlen(title) > 254)
        return;
    EngSafeStrcpy(m_title, title, sizeof(m_title));
}

// Falls back to the desktop when the folder is missing, too long or does not exist. If the desktop
// is unknown too, the path is left empty, which UpdateFiles replaces with the documents folder or
// the root.
void GetFile::SetStartDir(const char *folder)
{
    bool fallback = !folder || !folder[0];
    if (!fallback && strlen(folder) > 1024)
    {
        DebugError(ENG_FUNC, "dir too long");
        fallback = true;
    }
    else if (!fallback && !EngFileDirectoryExists(folder))
    {
        DebugError(ENG_FUNC, "directory does not exist <%s>", folder);
        fallback = true;
    }
    if (fallback)
    {
        if (!EngMiscGetDesktopDirectory(m_current, sizeof(m_current)))
            m_current[0] = 0;
    }
    else
        EngSafeStrcpy(m_current, folder, sizeof(m_current));
    // Backslashes written by the rest of the program are this platform's separators.
    for (char *p = m_current; *p; p++)
        if (*p == '\\')
            *p = '/';
    // Removes one closing slash, so "/home/a/" becomes "/home/a", but leaves the root "/" alone.
    // GoUp relies on this: with a closing slash it would merely cut the slash off and stay in the
    // same folder.
    const size_t len = strlen(m_current);
    if (len > 1 && m_current[len - 1] == '/')
        m_current[len - 1] = 0;
    if (strcmp(m_current, ".") == 0 && !EngMiscGetCurrentDirectory(m_current, sizeof(m_current)))
        m_current[0] = 0;
}

void GetFile::SetFolderMode(char on)
{
    m_folder_mode = on;
    // This program's window does not send double clicks as the chooser's own mode needs them.
    m_double_click_mode = 0;
}

// Reading stops at the first null or at an extension of 10 or more characters, so {"jpg", null,
// "png"} gives one filter. Passing null removes the filters, and then every file name is accepted.
void GetFile::SetFilters(const char *const extensions[GETFILE_MAX_FILTERS])
{
    m_num_filters = 0;
    if (!extensions)
        return;
    for (int i = 0; i < GETFILE_MAX_FILTERS; i++)
    {
        if (!extensions[i] || strlen(extensions[i]) >= 10)
            break;
        EngSafeStrcpy(m_filters[i], extensions[i], sizeof(m_filters[i]));
        m_num_filters++;
    }
}

void GetFile::SetRowHeight(float height)
{
    m_row_height = height > 0 ? height : 20;
}

void GetFile::SetPlacesWidth(float width, float gap)
{
    // A width of 0 is accepted, while a negative one becomes 90. The gap has to be above 0,
    // otherwise it becomes 5.
    m_places_width = width >= 0 ? width : 90;
    m_list_gap = gap > 0 ? gap : 5;
}

// --- Running ---

char GetFile::Start()
{
    // A second Start leaves edit mode and drops the clipboard and the listing first, so no row
    // number or edit state carries over into the new run.
    if (m_running)
    {
        // The controls and settings stay; what the running chooser built is dropped.
        DebugError(ENG_FUNC, "Already On. Restarting...");
        if (m_edit_mode)
            ToggleEditMode();
        ClearClipboard();
        m_entries.clear();
        m_selected = -1;
        m_running = 0;
    }
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return false;
    }
    if (!m_collection || !m_window || !m_files)
    {
        DebugError(ENG_FUNC, "MWin elements not setup");
        return false;
    }
    m_history_depth = 0;
    m_window->TurnOffController();
    MWinPanel *files = MWinPanel::From(m_files);
    MWinPanel *places = MWinPanel::From(m_places_list);
    if (places)
        places->SetCallback(GetFileDriveCB, -1, 0, 1);
    files->SetCallback(GetFileFilesCB, 0, 0, 1);
    if (m_ok)
        m_ok->SetCallback(GetFileOkCB, 0, 0, 1);
    if (m_cancel)
    {
        m_cancel->SetCallback(GetFileCancelCB, 0, 0, 1);
        m_cancel->SetEscapeButtonForParentWindow();
    }
    if (m_edit_allowed && m_edit)
        m_edit->SetCallback(GetFileEditCB, 0, 0, 1);
    files->PanelSetTextCharCount(0);
    files->SetShrinkToFit(1);
    files->PanelAllowNoSelection();

    SetRowHeight(0);
    if (m_row_height < 1)
        m_row_height = 1;
    float fx, fy, fw, fh;
    files->GetArea(&fx, &fy, &fw, &fh);
    // Index 1 is the file list and index 0 the places. A height of 250 with rows of 20 gives 12
    // rows, and a panel lower than one row still counts as 1.
    m_visible_rows[1] = std::max(1, static_cast<int>(fh / m_row_height));
    files->PanelSetMultiSelect(0, 0);
    if (places)
    {
        float px, py, pw, ph;
        places->GetArea(&px, &py, &pw, &ph);
        m_visible_rows[0] = std::max(1, static_cast<int>(ph / m_row_height));
        // Stretches the rows to fill the height: 250 over 12 rows gives a pitch of about 20.8.
        m_places_pitch = std::max(1.0f, ph / m_visible_rows[0]);
        places->SetArea(px, py, m_places_width, ph);
        // The right edge of the file list stays put while its left edge moves to follow the
        // places. With places at 10, width 90 and gap 5, the list starts at 105; a right edge at
        // 500 leaves it 395 wide.
        const float right = fx + fw;
        fx = px + m_places_width + m_list_gap;
        files->SetArea(fx, fy, right - fx, fh);
        if (!m_show_folders)
            places->Hide();
    }
    // Has to come before any callback runs, since the callbacks reach the chooser through this
    // context.
    SetButtonContexts();
    if (m_title_label)
        m_title_label->SetText(m_title);

    // Places, then the drives.
    m_place_count = 0;
    // The count rises after the getter has succeeded, so a place the system cannot name leaves no
    // gap: the next one takes over its slot.
    auto add_place = [&](int name, char (*get)(char *, int))
    {
        Place &p = m_places[m_place_count];
        if (get && !get(p.path, sizeof(p.path)))
            return;
        EngSafeStrcpy(p.name, PLACE_NAMES[name], sizeof(p.name));
        m_place_count++;
    };
    add_place(0, EngMiscGetDesktopDirectory);
    add_place(1, EngMiscGetDocumentsDirectory);
    // A chooser with the single filter "exe" or "app" leaves out the downloads and photos folders.
    const bool programs_only =
        m_num_filters == 1 && (strcasecmp(m_filters[0], "exe") == 0 || strcasecmp(m_filters[0], "app") == 0);
    if (!programs_only)
    {
        add_place(2, EngMiscGetDownloadsDirectory);
        add_place(3, EngMiscGetUserPhotosFolder);
    }
    add_place(4, EngMiscGetHomeDirectory);
    // Marks where the named places end; entries from this index on are drives.
    m_num_places = m_place_count;
    char drives[GETFILE_MAX_PLACES][1024];
    const int num_drives = EngMiscGetDrives(drives, GETFILE_MAX_PLACES - m_place_count);
    for (int i = 0; i < num_drives && m_place_count < GETFILE_MAX_PLACES; i++)
    {
        Place &p = m_places[m_place_count++];
        EngSafeStrcpy(p.path, drives[i], sizeof(p.path));
        const char *slash = strrchr(drives[i], '/');
        // A drive is named after the last part of its path: "/media/usb" shows as "usb". The root
        // has nothing after its slash and shows as "/".
        EngSafeStrcpy(p.name, slash && slash[1] ? slash + 1 : drives[i], sizeof(p.name));
    }
    if (places)
    {
        float px, py, pw, ph;
        places->GetArea(&px, &py, &pw, &ph);
        // Shrinks the panel to the rows in use: 7 places in a panel with room for 12 take 7
        // pitches. With no places it keeps one row.
        const int shown = std::min(std::max(m_place_count, 1), m_visible_rows[0]);
        places->SetArea(px, py, pw, m_places_pitch * shown);
        places->PanelSetStringsCallback(m_place_count, shown, GetFileDriveFillCB, this);
    }

    m_running = 1;
    m_preview_state = 0;
    delete m_preview_texture;
    m_preview_texture = nullptr;
    UpdateFiles();
    return true;
}

// Also resets the title, start folder, filters and finish callback, so these must be set again for
// another run. Start fails afterwards until SetupButtons has supplied the controls anew.
void GetFile::Stop()
{
    EngSafeStrcpy(m_title, "Select File", sizeof(m_title));
    SetStartDir(nullptr);
    m_num_filters = 0;
    m_finish_cb = nullptr;
    // Comes before the delete because the preview button may still have the texture attached.
    ReleaseControls();
    delete m_preview_texture;
    m_preview_texture = nullptr;
    m_preview_state = 0;
    m_history_depth = 0;
    ClearClipboard();
    m_entries.clear();
    m_selected = -1;
    m_running = 0;
}

void GetFile::ReleaseControls()
{
    // The button is touched just while it belongs to the recorded MWin and that MWin is on. The
    // pointers below are dropped without deleting the controls.
    if (m_preview && m_mwin && m_preview->GetMWin() == m_mwin && m_mwin->IsOn())
        m_preview->PictureDetach();
    m_collection = nullptr;
    m_window = nullptr;
    m_title_label = m_dir = m_places_list = m_files = m_ok = m_cancel = m_preview = m_edit = nullptr;
    for (MWinButton *&b : m_edit_buttons)
        b = nullptr;
    m_edit_mode = 0;
}

void GetFile::SetButtonContexts()
{
    MWinButton *all[] = {m_title_label, m_dir, m_places_list, m_files, m_ok, m_cancel, m_preview, m_edit};
    for (MWinButton *b : all)
        if (b)
            b->SetContext(this);
    for (MWinButton *b : m_edit_buttons)
        if (b)
            b->SetContext(this);
}

// --- Places ---

const char *GetFile::GetPlaceName(int i) const
{
    return i >= 0 && i < m_place_count ? m_places[i].name : "";
}

const char *GetFile::GetPlacePath(int i) const
{
    return i >= 0 && i < m_place_count ? m_places[i].path : "";
}

// Tells whether the current folder is the place or lies beneath it, ignoring slashes at the end of
// the place's path. A place "/" matches any absolute path. The length is written on a match and
// left alone otherwise.
bool GetFile::PlaceMatches(int i, int *path_length)
{
    const char *path = m_places[i].path;
    size_t len = strlen(path);
    while (len > 1 && path[len - 1] == '/')
        len--;
    if (len == 0 || strncmp(path, m_current, len) != 0)
        return false;
    // A whole folder of the path: "/home/a/Doc" does not begin "/home/a/Documents".
    if (m_current[len] != 0 && m_current[len] != '/' && !(len == 1 && path[0] == '/'))
        return false;
    *path_length = static_cast<int>(len);
    return true;
}

void GetFile::ChoosePlace(int index)
{
    if (index < 0 || index >= m_place_count)
        return;
    EngSafeStrcpy(m_current, m_places[index].path, sizeof(m_current));
    // The remembered rows belong to the folders walked through before, so they mean nothing after
    // a jump to a place.
    m_history_depth = 0;
    UpdateFiles();
}

// --- Listing ---

bool GetFile::JoinPath(char *out, int size, const char *folder, const char *name)
{
    // Adds a slash only where the folder lacks one: "/" and "etc" give "/etc", "/home" and "a"
    // give "/home/a". On failure the output is an empty string.
    const size_t flen = strlen(folder);
    const bool slash = flen > 0 && folder[flen - 1] == '/';
    const int needed = snprintf(out, static_cast<size_t>(size), "%s%s%s", folder, slash ? "" : "/", name);
    // snprintf returns the length it needed without the terminator, so a result equal to the size
    // already means the path was cut.
    if (needed < 0 || needed >= size)
    {
        DebugError(ENG_FUNC, "Path too long <%s> + <%s>", folder, name);
        out[0] = 0;
        return false;
    }
    return true;
}

bool GetFile::PassesFilters(const char *name)
{
    if (m_num_filters == 0)
        return true;
    const size_t len = strlen(name);
    for (int i = 0; i < m_num_filters; i++)
    {
        const size_t elen = strlen(m_filters[i]);
        // There must be room for the dot as well. "photo.JPG" passes the filter "jpg" with its dot
        // at index 5, while a file named just "jpg" does not.
        if (len < elen + 1 || len > 1024)
            continue;
        if (name[len - elen - 1] == '.' && strcasecmp(name + len - elen, m_filters[i]) == 0)
            return true;
    }
    return false;
}

// Must follow each change of m_current, as row numbers and the selection are valid for one listing
// only. It also moves the places list, the folder label, the colours and the buttons into step
// with the new folder.
void GetFile::UpdateFiles()
{
    if (!m_files)
        return;
    m_entries.clear();
    // An unreadable folder is replaced rather than refused: first by the documents folder, then by
    // the root, so m_current is never left empty here.
    if (!m_current[0] || !EngFileDirectoryExists(m_current))
    {
        DebugError(ENG_FUNC, "Cannot access start dir <%s>", m_current);
        if (!EngMiscGetDocumentsDirectory(m_current, sizeof(m_current)) || !EngFileDirectoryExists(m_current))
            EngSafeStrcpy(m_current, "/", sizeof(m_current));
    }
    int matched = -1, matched_len = 0;
    // The first match wins, so the order of the places counts: a path inside the documents folder
    // is found there before the home folder, which Start adds later, can claim it.
    for (int i = 0; i < m_place_count; i++)
        if (PlaceMatches(i, &matched_len))
        {
            matched = i;
            break;
        }
    if (MWinPanel *places = MWinPanel::From(m_places_list))
        places->PanelSetPos(matched >= 0 ? matched : 0, 0, 0);
    if (m_dir)
    {
        const int cur_len = static_cast<int>(strlen(m_current));
        if (matched < 0)
            m_dir->SetText(m_current);
        else if (matched_len < cur_len)
            m_dir->SetText(m_current + matched_len + (m_current[matched_len] == '/' ? 1 : 0));
        else
            m_dir->SetText("");
    }

    DirList list;
    list.SetListParentDirectory(1);
    if (!list.OpenDir(m_current, nullptr, nullptr) || !list.PrepareToGetFilenamesInDir())
        DebugError(ENG_FUNC, "Could not open directory");
    else
    {
        const bool at_root = strcmp(m_current, "/") == 0;
        for (const char *name = list.GetNextFilenameInDir(); name && *name;
             name = list.GetNextFilenameInDir())
        {
            _GetFileEntry e;
            memset(&e, 0, sizeof(e));
            // A name that does not fit is left out, since a shortened one would point to a
            // different file or to none.
            if (strlen(name) >= sizeof(e.name))
                continue;
            EngSafeStrcpy(e.name, name, sizeof(e.name));
            char full[GETFILE_PATH_SIZE];
            if (!JoinPath(full, sizeof(full), m_current, name))
                continue;
            const bool parent = strcmp(name, "..") == 0;
            // Entries whose name begins with '.' are this system's hidden entries.
            if (!parent && name[0] == '.')
                continue;
            if (parent)
            {
                if (at_root)
                    continue;
                e.kind = GETFILE_KIND_PARENT;
            }
            else
                e.kind = EngFileDirectoryExists(full) ? GETFILE_KIND_FOLDER : GETFILE_KIND_FILE;
            // With folders turned off the row for going up disappears as well, because it is not a
            // file either.
            if (e.kind != GETFILE_KIND_FILE && !m_show_folders)
                continue;
            if (e.kind == GETFILE_KIND_FILE && (m_folder_mode || !PassesFilters(name)))
                continue;
            m_entries.push_back(e);
        }
        list.CleanupAfterGettingFilenamesInDir();
    }
    list.CloseDir();
    m_selected = -1;
    // Larger kind values come first, so the values of the GETFILE_KIND constants decide the order
    // of the groups. Within a group the names are sorted without regard to case.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const _GetFileEntry &a, const _GetFileEntry &b)
              {
                  if (a.kind != b.kind)
                      return a.kind > b.kind;
                  return strcasecmp(a.name, b.name) < 0;
              });
    MWinPanel *files = MWinPanel::From(m_files);
    // The panel asks for each text by row number, so m_entries must not be reordered without
    // setting the panel up again.
    files->PanelSetStringsCallback(GetNumEntries(), m_visible_rows[1], GetFileFilesFillCB, this);
    files->PanelSetPos(-1, 0, 0);
    ColourEntries();
    UpdateButtons();
}

const char *GetFile::GetEntryText(int n)
{
    if (n < 0 || n >= GetNumEntries())
        return "";
    if (m_entries[n].kind == GETFILE_KIND_PARENT)
        return "( Up )";
    return m_entries[n].name;
}

// The colours depend on the edit mode as well as on the kind, so they have to be set again when
// either the mode or the listing changes.
void GetFile::ColourEntries()
{
    MWinPanel *files = MWinPanel::From(m_files);
    if (!files)
        return;
    for (int i = 0; i < GetNumEntries(); i++)
    {
        const bool file = m_entries[i].kind == GETFILE_KIND_FILE;
        _ColourRGBA c;
        if (!m_edit_mode)
            c = file ? _ColourRGBA{1, 1, 1, -1} : _ColourRGBA{1, 1, 0.4f, -1};
        else
            c = file ? _ColourRGBA{0.7f, 1, 1, -1} : _ColourRGBA{1, 0.8f, 0.5f, -1};
        files->PanelSetEntryColour(i, &c);
    }
}

// Returns null for an empty listing or a row out of range, and leaves kind untouched then. The
// parent row gives its real name "..", not the text shown in the list.
const char *GetFile::GetFileEntry(int n, char *kind)
{
    if (m_entries.empty())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    if (n < 0 || n >= GetNumEntries())
    {
        DebugError(ENG_FUNC, "Invalid num %d", n);
        return nullptr;
    }
    if (kind)
        *kind = static_cast<char>(m_entries[n].kind);
    return m_entries[n].name;
}

// The result lives in m_scratch and lasts until the next call, so a caller that needs it longer
// must copy it.
const char *GetFile::GetFileEntryWithPath(int n, char *kind)
{
    const char *name = GetFileEntry(n, kind);
    if (!name)
        return nullptr;
    if (!JoinPath(m_scratch, sizeof(m_scratch), m_current, name))
        return nullptr;
    return m_scratch;
}

// Does not return null. In file mode nothing selected gives an empty string. In folder mode the
// highlighted row counts, and without one the answer is the current folder.
const char *GetFile::GetSelectedFileWithPath()
{
    if (!m_folder_mode)
    {
        if (m_entries.empty() || m_selected < 0 || m_selected >= GetNumEntries())
            return "";
        const char *path = GetFileEntryWithPath(m_selected, nullptr);
        return path ? path : "";
    }
    if (m_entries.empty())
        return m_current;
    int n = m_selected;
    if (n < 0 || n >= GetNumEntries())
    {
        MWinPanel *files = MWinPanel::From(m_files);
        n = files ? files->PanelGetPos() : -1;
        if (n < 0 || n >= GetNumEntries())
            return m_current;
    }
    const char *path = GetFileEntryWithPath(n, nullptr);
    return path ? path : m_current;
}

// --- Navigation ---

void GetFile::ActivateEntry(char open, char flag)
{
    // In edit mode a row is merely marked: no folder opens, no file is taken and the preview stays
    // as it is.
    if (m_edit_mode)
    {
        UpdateButtons();
        return;
    }
    if (m_ok)
    {
        if (m_folder_mode)
            m_ok->Enable();
        else
            m_ok->Disable();
    }
    // Asks UpdatePreview to drop the old picture and to look at the selection again on its next
    // call.
    m_preview_state = 1;
    MWinPanel *files = MWinPanel::From(m_files);
    const int n = files ? files->PanelGetPos() : -1;
    if (n < 0 || n >= GetNumEntries())
        return;
    const unsigned char kind = m_entries[n].kind;
    // Moving the highlight selects a file and reports it with result 2, but does not enter
    // folders.
    if (!open)
    {
        if (kind == GETFILE_KIND_FILE)
        {
            m_selected = n;
            UpdateButtons();
            CallFinishCB(2);
        }
        return;
    }
    if (kind == GETFILE_KIND_FILE)
    {
        m_selected = n;
        DebugNote("File chooser: <%s> selected.", m_entries[n].name);
        UpdateButtons();
        if (m_ok)
            m_ok->Enable();
        // A plain opening click leaves the file selected for the Ok button; flag 2 takes it at
        // once.
        if (flag == 2)
            CallFinishCB(1);
        return;
    }
    if (kind == GETFILE_KIND_PARENT)
    {
        GoUp();
        return;
    }
    char next[GETFILE_PATH_SIZE];
    if (!JoinPath(next, sizeof(next), m_current, m_entries[n].name))
        return;
    // The folder may have been removed since the listing was read.
    if (!EngFileDirectoryExists(next))
        return;
    EngSafeStrcpy(m_current, next, sizeof(m_current));
    // The depth goes on counting beyond the stored rows, so GoUp stays in step: folders deeper
    // than the limit simply get no row back.
    if (m_history_depth < GETFILE_HISTORY)
        m_history[m_history_depth] = n;
    m_history_depth++;
    UpdateFiles();
}

// Cuts the last part off the path: "/home/a" becomes "/home", and "/home" becomes "/". It then
// tries to highlight the folder it came from.
void GetFile::GoUp()
{
    if (strcmp(m_current, "/") == 0)
        return;
    char *last = strrchr(m_current, '/');
    if (!last)
    {
        // Not an absolute path: start again from the root.
        EngSafeStrcpy(m_current, "/", sizeof(m_current));
        m_history_depth = 0;
        UpdateFiles();
        return;
    }
    // The folder just below the root goes up to the root itself.
    if (last == m_current)
        last[1] = 0;
    else
        *last = 0;
    int reselect = -1;
    if (m_history_depth > 0)
    {
        m_history_depth--;
        if (m_history_depth < GETFILE_HISTORY)
            reselect = m_history[m_history_depth];
    }
    UpdateFiles();
    MWinPanel *files = MWinPanel::From(m_files);
    // The remembered value is a row number, not a name, so it is used just when that row still
    // exists and is not a file.
    if (files && reselect >= 0 && reselect < GetNumEntries() && m_entries[reselect].kind != GETFILE_KIND_FILE)
    {
        files->PanelSetPos(reselect, 0, 0);
        files->PanelCentreOnPos();
        // With open at 0 this does not enter the folder again; it refreshes the Ok button and the
        // preview request.
        ActivateEntry(0, 0);
    }
    UpdateButtons();
}

void GetFile::UpdateButtons()
{
    if (!m_edit_mode)
    {
        if (m_ok && m_cancel)
        {
            if (m_folder_mode || (m_selected >= 0 && m_selected < GetNumEntries()))
                m_ok->Enable();
            else
                m_ok->Disable();
        }
        return;
    }
    MWinPanel *files = MWinPanel::From(m_files);
    if (!m_edit_allowed || !m_edit || !files)
        return;
    int num_files = 0, num_folders = 0, num_parent = 0;
    for (int k = 0; k < NumSelectedEntries(); k++)
    {
        const int i = SelectedEntryIndex(k);
        if (i < 0 || i >= GetNumEntries())
            continue;
        const unsigned char kind = m_entries[i].kind;
        num_files += kind == GETFILE_KIND_FILE;
        num_folders += kind == GETFILE_KIND_FOLDER;
        num_parent += kind == GETFILE_KIND_PARENT;
    }
    m_edit->Enable();
    // One condition for each edit button, in the order of m_edit_buttons. Two selected files
    // enable the first, second, fourth and sixth; a single folder enables the fourth, fifth and
    // sixth. The third depends on the clipboard alone.
    const bool enable[6] = {
        num_files >= 1 && num_folders == 0 && num_parent == 0,
        num_files >= 1 && num_folders == 0 && num_parent == 0,
        m_clipboard.size() >= 2 && m_clipboard_mode != 0,
        num_parent == 0 && ((num_folders == 1 && num_files == 0) || (num_folders == 0 && num_files >= 1)),
        num_parent == 0 && num_files + num_folders == 1,
        true,
    };
    for (int i = 0; i < 6; i++)
        if (m_edit_buttons[i])
        {
            if (enable[i])
                m_edit_buttons[i]->Enable();
            else
                m_edit_buttons[i]->Disable();
        }
}

// The results used here are 0 for cancel, 1 for taken and 2 for a newly highlighted file. The
// chooser goes on running after each of them.
void GetFile::CallFinishCB(int result)
{
    if (m_finish_cb)
        m_finish_cb(result, m_user);
}

// --- Preview ---

bool GetFile::PreviewAcceptable(const char *path)
{
    // The length and the dimensions are tested before any decoding, which keeps huge pictures out
    // of memory. A side of 4096 still passes and 4097 does not; an empty file is refused.
    const unsigned bytes = EngFileGetFileSize(path, 0);
    if (bytes == 0 || bytes > PREVIEW_MAX_FILE_BYTES)
    {
        DebugError(ENG_FUNC, "No preview of <%s>: %u bytes is no picture the preview shows", path, bytes);
        return false;
    }
    int w = 0, h = 0;
    if (!EngTexture::GetImageFileSize(path, &w, &h))
    {
        DebugError(ENG_FUNC, "No preview of <%s>: not a readable picture", path);
        return false;
    }
    if (w > PREVIEW_MAX_SIDE || h > PREVIEW_MAX_SIDE)
    {
        DebugError(ENG_FUNC, "No preview of <%s>: %d x %d pixels is too large", path, w, h);
        return false;
    }
    return true;
}

// Each preview attempt must end here, otherwise the file list, disabled while a picture loads,
// would stay disabled.
void GetFile::FinishPreview()
{
    if (m_files)
        m_files->Enable();
    if (m_preview)
        m_preview->SetText("");
    m_preview_state = 0;
}

// State 1 loads the picture and state 2, on the following call, attaches it. In between the file
// list stays disabled, so the selection cannot be changed through it. The return value tells
// whether the chooser is still running.
char GetFile::UpdatePreview()
{
    if (m_preview_state == 1)
    {
        // The button must let go of the old texture before it is deleted.
        if (m_preview)
            m_preview->PictureDetach();
        delete m_preview_texture;
        m_preview_texture = nullptr;
        const char *path = m_folder_mode || !m_preview ? "" : GetSelectedFileWithPath();
        const char *ext = path[0] ? EngMiscGetExtensionFromFilename(path) : nullptr;
        bool picture = false;
        for (const char *p : PICTURE_EXTENSIONS)
            picture = picture || (ext && strcasecmp(ext, p) == 0);
        // The path points into m_scratch, which another path request may overwrite while frames
        // are drawn, so the name is copied first.
        char file[GETFILE_NAME_SIZE];
        EngSafeStrcpy(file, path, sizeof(file));
        if (picture && PreviewAcceptable(file))
        {
            m_preview->SetText("Loading");
            if (m_files)
                m_files->Disable();
            // Loading blocks the program, so frames are drawn here to show the text beforehand.
            EngMiscRenderFrameNow(1, 0);
            EngMiscRenderFrameNow(1, 0);
            m_preview_texture = new EngTexture();
            if (!m_preview_texture->LoadFromFile(file, 0, 0, 0))
            {
                DebugError(ENG_FUNC, "No preview of <%s>: the picture could not be decoded", file);
                delete m_preview_texture;
                m_preview_texture = nullptr;
            }
        }
        if (m_preview_texture)
            m_preview_state = 2;
        else
            FinishPreview();
    }
    else if (m_preview_state == 2)
    {
        if (m_preview && m_preview_texture && m_preview_texture->IsOk())
        {
            m_preview->PictureAttachTextureToButton(m_preview_texture, 0);
            m_preview->PictureSetAreaPercent(5, 5, 5, 5);
        }
        else
        {
            if (m_preview)
                m_preview->PictureDetach();
            delete m_preview_texture;
            m_preview_texture = nullptr;
        }
        FinishPreview();
    }
    return m_running != 0;
}

// --- Callbacks of the controls ---

void GetFileDriveCB(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    GetFile *gf = FromInfo(info, ENG_FUNC);
    MWinPanel *places = gf ? MWinPanel::From(gf->GetPlacesButton()) : nullptr;
    if (!places)
        return;
    gf->ChoosePlace(places->PanelGetPos());
}

void GetFileFilesCB(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    GetFile *gf = FromInfo(info, ENG_FUNC);
    if (!gf)
        return;
    // A click opens; keys move the selection, and Enter or a double click (an activation)
    // opens and takes a file.
    const char activation = info->panel_event == 1;
    // A click on a file gives open with flag 1, which selects it. An activation passes flag 2,
    // which also finishes with that file. A key press that is neither just moves the highlight.
    const char open = activation || info->panel_flag == 1;
    gf->ActivateEntry(open, activation ? 2 : info->panel_flag);
}

void GetFileOkCB(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    if (GetFile *gf = FromInfo(info, ENG_FUNC))
        gf->CallFinishCB(1);
}

void GetFileCancelCB(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    if (GetFile *gf = FromInfo(info, ENG_FUNC))
        gf->CallFinishCB(0);
}

const char *GetFileDriveFillCB(int entry, MWinButton *button, void *context)
{
    // The chooser passed with the fill callback comes first, and the button's own context is the
    // fallback. With neither, the row is blank.
    GetFile *gf = static_cast<GetFile *>(context ? context : (button ? button->GetContext(0) : nullptr));
    return gf ? gf->GetPlaceName(entry) : "";
}

const char *GetFileFilesFillCB(int entry, MWinButton *button, void *context)
{
    GetFile *gf = static_cast<GetFile *>(context ? context : (button ? button->GetContext(0) : nullptr));
    return gf ? gf->GetEntryText(entry) : "";
}
