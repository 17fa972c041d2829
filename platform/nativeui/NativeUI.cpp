// The front of the native windows: each call goes on to the GTK module, which the first call
// loads from the program's own folder (see NativeUIModule.h). Without the module every call
// fails as it does when the desktop cannot be reached.

#include "platform/nativeui/NativeUIModule.h"

#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Stop.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

namespace
{
// Filled by Module() when loading fails and left alone afterwards, so the pointer
// NativeUITakeLoadFailure gives out stays valid.
std::string load_failure;
bool load_failure_pending = false;
// Atomic because the sleep watch may load the module from a worker thread while another thread
// asks.
std::atomic<bool> module_asked{false};

// The module's table, or null; the first call loads it from the program's folder, once.
const NativeUIModuleFunctions *Module()
{
    // The initialiser of the static runs once even when threads meet here; the others wait for it.
    // A null result is kept too, so a failed load is not tried again. Nothing inside may call
    // Module() or a function that forwards through it, as that would re-enter the initialisation;
    // WatchStopRequests is therefore called on the table itself.
    static const NativeUIModuleFunctions *const module = []() -> const NativeUIModuleFunctions *
    {
        // Set before the attempt, so NativeUIIsModuleLoaded answers true during a load and after a
        // failed one.
        module_asked = true;
        char folder[PATH_MAX];
        const NativeUIModuleFunctions *loaded = nullptr;
        if (Win32GetProgramFolder(folder, sizeof(folder)))
            loaded =
                NativeUILoadModule((std::string(folder) + "/" + NATIVEUI_MODULE_FILE).c_str(), &load_failure);
        else
            load_failure = "The native window module could not be loaded: the program's folder is unknown";
        load_failure_pending = !loaded;
        // A request to stop the program closes the module's windows and dialogs.
        if (loaded)
            loaded->WatchStopRequests(Win32GetStopDescriptor());
        return loaded;
    }();
    return module;
}

using Table = NativeUIModuleFunctions;

// Calls the module's function in that field of its table with the arguments; without the module,
// answers fallback.
template <auto Field, typename Fallback, typename... Args> auto Forward(Fallback fallback, Args... args)
{
    // Field points to a member of the table, so m->*Field is the function stored there. decltype
    // finds its return type without calling it, and the fallback is converted to that type:
    // nullptr becomes a null pointer for CreateWindow. Output arguments stay untouched when the
    // fallback is answered.
    const Table *m = Module();
    using Result = decltype((m->*Field)(args...));
    return m ? (m->*Field)(args...) : Result(fallback);
}

// Calls the module's function in that field that answers nothing; without the module, nothing.
template <auto Field, typename... Args> void Send(Args... args)
{
    if (const Table *m = Module())
        (m->*Field)(args...);
}
} // namespace

bool NativeUIIsModuleLoaded()
{
    return module_asked;
}

// On success the library is left open, because the table's functions live in it, and error is not
// written. On failure the reason goes to error, which may be null.
const NativeUIModuleFunctions *NativeUILoadModule(const char *path, std::string *error)
{
    std::string why;
    // A null path must not reach dlopen, which would answer a handle for the main program instead
    // of failing.
    void *library = path && *path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!library)
    {
        const char *text = path && *path ? dlerror() : "no file named";
        why = std::string("The native window module could not be loaded: ") + (text ? text : path);
    }
    else
    {
        auto entry = reinterpret_cast<NativeUIModuleEntry>(dlsym(library, NATIVEUI_MODULE_ENTRY));
        const NativeUIModuleFunctions *table = entry ? entry() : nullptr;
        // The size the table reports must match the layout compiled in here. In a table with more
        // or fewer fields the functions could lie at other offsets, and Forward would call the
        // wrong one.
        if (table && table->size == sizeof(NativeUIModuleFunctions))
            return table;
        dlclose(library);
        // entry is still tested here but must not be called, as the library may be unmapped by
        // now. A null table is also reported as another build.
        why = std::string("The native window module could not be used: ") + path +
              (entry ? " is of another build" : " has no " NATIVEUI_MODULE_ENTRY);
    }
    if (error)
        *error = why;
    return nullptr;
}

// Loads nothing itself: before the first forwarded call it answers null.
const char *NativeUITakeLoadFailure()
{
    if (!load_failure_pending)
        return nullptr;
    load_failure_pending = false;
    return load_failure.c_str();
}

// --- Messages ---

bool NativeUIPeekMessage(NativeUIMsg *msg, bool remove)
{
    return Forward<&Table::PeekMessage>(false, msg, remove);
}

intptr_t NativeUIDispatchMessage(const NativeUIMsg *msg)
{
    return Forward<&Table::DispatchMessage>(0, msg);
}

intptr_t NativeUIDefWindowProc(NUIWindow window, NativeUIMessageKind message, intptr_t wparam,
                               intptr_t lparam)
{
    return Forward<&Table::DefWindowProc>(0, window, message, wparam, lparam);
}

void NativeUIPostQuitMessage(int code)
{
    Send<&Table::PostQuitMessage>(code);
}

// --- Brushes ---

NUIBrush NativeUICreateSolidBrush(uint8_t red, uint8_t green, uint8_t blue)
{
    return Forward<&Table::CreateSolidBrush>(nullptr, red, green, blue);
}

void NativeUIDeleteBrush(NUIBrush brush)
{
    Send<&Table::DeleteBrush>(brush);
}

// --- Classes and windows ---

bool NativeUIRegisterClass(const char *name, NativeUIWindowProc proc, NUIBrush background)
{
    return Forward<&Table::RegisterClass>(false, name, proc, background);
}

NUIWindow NativeUICreateWindow(const char *class_name, const char *title, int x, int y, int width, int height,
                               void *param)
{
    return Forward<&Table::CreateWindow>(nullptr, class_name, title, x, y, width, height, param);
}

bool NativeUIDestroyWindow(NUIWindow window)
{
    return Forward<&Table::DestroyWindow>(false, window);
}

bool NativeUIIsWindow(NUIWindow window)
{
    return Forward<&Table::IsWindow>(false, window);
}

void NativeUISetWindowUserData(NUIWindow window, void *data)
{
    Send<&Table::SetWindowUserData>(window, data);
}

void *NativeUIGetWindowUserData(NUIWindow window)
{
    return Forward<&Table::GetWindowUserData>(nullptr, window);
}

// When this answers false for want of the module, width and height keep what the caller had in
// them.
bool NativeUIGetClientSize(NUIWindow window, int *width, int *height)
{
    return Forward<&Table::GetClientSize>(false, window, width, height);
}

bool NativeUIGetWindowRect(NUIWindow window, int *x, int *y, int *width, int *height)
{
    return Forward<&Table::GetWindowRect>(false, window, x, y, width, height);
}

// --- Controls ---

NUIWindow NativeUICreateControl(NativeUIControlKind kind, NUIWindow parent, const char *text, int x, int y,
                                int width, int height)
{
    return Forward<&Table::CreateControl>(nullptr, kind, parent, text, x, y, width, height);
}

NUIWindow NativeUICreateRadioButton(NUIWindow parent, NUIWindow group_with, const char *text, int x, int y,
                                    int width, int height)
{
    return Forward<&Table::CreateRadioButton>(nullptr, parent, group_with, text, x, y, width, height);
}

bool NativeUISetWindowText(NUIWindow window, const char *text)
{
    return Forward<&Table::SetWindowText>(false, window, text);
}

// Without the module the answer is -1 rather than 0, which would read as an empty text, and the
// buffer is not written, not even terminated.
int NativeUIGetWindowText(NUIWindow window, char *buffer, int size)
{
    return Forward<&Table::GetWindowText>(-1, window, buffer, size);
}

unsigned NativeUIGetStyle(NUIWindow window)
{
    return Forward<&Table::GetStyle>(0, window);
}

bool NativeUISetStyle(NUIWindow window, unsigned style)
{
    return Forward<&Table::SetStyle>(false, window, style);
}

bool NativeUIEnableWindow(NUIWindow control, bool enabled)
{
    return Forward<&Table::EnableWindow>(false, control, enabled);
}

bool NativeUIIsWindowEnabled(NUIWindow control)
{
    return Forward<&Table::IsWindowEnabled>(false, control);
}

int NativeUIComboBoxAddString(NUIWindow combo, const char *text)
{
    return Forward<&Table::ComboBoxAddString>(-1, combo, text);
}

// -1 stands for no selection as well as for failure; NativeUIComboBoxGetCount tells them apart,
// being 0 or more for a real list.
int NativeUIComboBoxGetSelection(NUIWindow combo)
{
    return Forward<&Table::ComboBoxGetSelection>(-1, combo);
}

bool NativeUIComboBoxSetSelection(NUIWindow combo, int index)
{
    return Forward<&Table::ComboBoxSetSelection>(false, combo, index);
}

bool NativeUIComboBoxClear(NUIWindow combo)
{
    return Forward<&Table::ComboBoxClear>(false, combo);
}

int NativeUIComboBoxGetCount(NUIWindow combo)
{
    return Forward<&Table::ComboBoxGetCount>(-1, combo);
}

bool NativeUIButtonSetCheck(NUIWindow button, bool checked)
{
    return Forward<&Table::ButtonSetCheck>(false, button, checked);
}

bool NativeUIButtonGetCheck(NUIWindow button)
{
    return Forward<&Table::ButtonGetCheck>(false, button);
}

bool NativeUIPictureSetFromFile(NUIWindow picture, const char *path)
{
    if (!path)
        return false;
    // A program path: its letters are ISO 8859-1 and its folders joined with '\'.
    const std::string system_path = Win32SystemPath(path);
    // system_path is local, so its characters last just until this call returns.
    return Forward<&Table::PictureSetFromFile>(false, picture, system_path.c_str());
}

// --- Desktop ---

bool NativeUIGetScreenDpi(double *dpi)
{
    return Forward<&Table::GetScreenDpi>(false, dpi);
}

bool NativeUIGetScreenSize(int *width, int *height)
{
    return Forward<&Table::GetScreenSize>(false, width, height);
}

bool NativeUISetScreenDpi(double dpi)
{
    return Forward<&Table::SetScreenDpi>(false, dpi);
}

// --- User actions ---

bool NativeUIClickButton(NUIWindow button)
{
    return Forward<&Table::ClickButton>(false, button);
}

bool NativeUIChooseComboBoxEntry(NUIWindow combo, int index)
{
    return Forward<&Table::ChooseComboBoxEntry>(false, combo, index);
}

bool NativeUIReleaseKey(NUIWindow window, int virtual_key)
{
    return Forward<&Table::ReleaseKey>(false, window, virtual_key);
}

bool NativeUIRequestClose(NUIWindow window)
{
    return Forward<&Table::RequestClose>(false, window);
}

// --- Message boxes ---

int NativeUIMessageBox(const char *text, const char *caption, unsigned type)
{
    // NUI_ID_FAILED is 0 and matches no button (1, 6 and 7), so a caller can tell that the text
    // was not shown.
    return Forward<&Table::MessageBox>(NUI_ID_FAILED, text, caption, type);
}

// --- Closing down ---

bool NativeUICloseAllWindows()
{
    // Loads the module if nothing has yet; NativeUIIsModuleLoaded lets a caller find that out
    // first without loading it.
    return Forward<&Table::CloseAllWindows>(false);
}

// Module() hands over the program's stop descriptor on loading, so a descriptor given here arrives
// after that one, even when this call is the first to load the module.
void NativeUIWatchStopRequests(int descriptor)
{
    Send<&Table::WatchStopRequests>(descriptor);
}

// --- Sleep and wake ---

bool NativeUIHasSystemBus()
{
    // An empty variable counts as unset. access with F_OK asks whether the socket exists, not
    // whether anything listens on it, so true means just that a connection is worth trying.
    const char *address = getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return (address && *address) || access("/run/dbus/system_bus_socket", F_OK) == 0 ||
           access("/var/run/dbus/system_bus_socket", F_OK) == 0;
}

bool NativeUIWatchSleep(void (*notify)(bool sleeping), char *why, int why_size)
{
    // The module is loaded only where a system bus can be there.
    if (!NativeUIHasSystemBus())
    {
        if (why && why_size > 0)
            snprintf(why, (size_t)why_size, "there is no system bus");
        return false;
    }
    // Asked separately from Forward, whose fallback could not fill in why.
    if (!Module())
    {
        // Reads load_failure directly rather than through NativeUITakeLoadFailure, so the reason
        // is still there for the caller that logs it.
        if (why && why_size > 0)
            snprintf(why, (size_t)why_size, "%s", load_failure.c_str());
        return false;
    }
    return Forward<&Table::WatchSleep>(false, notify, why, why_size);
}
