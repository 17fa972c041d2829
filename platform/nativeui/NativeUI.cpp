// The front of the native windows: each call goes on to the GTK module, which the first call
// loads from the program's own folder (see NativeUIModule.h). Without the module every call
// fails as it does when the desktop cannot be reached.

#include "platform/nativeui/NativeUIModule.h"

#include "platform/win32/Win32Process.h"

#include <dlfcn.h>
#include <limits.h>

namespace
{
std::string load_failure;
bool load_failure_pending = false;

// The module's table, or null; the first call loads it from the program's folder, once.
const NativeUIModuleFunctions *Module()
{
    static const NativeUIModuleFunctions *const module = []() -> const NativeUIModuleFunctions *
    {
        char folder[PATH_MAX];
        const NativeUIModuleFunctions *loaded = nullptr;
        if (Win32GetProgramFolder(folder, sizeof(folder)))
            loaded =
                NativeUILoadModule((std::string(folder) + "/" + NATIVEUI_MODULE_FILE).c_str(), &load_failure);
        else
            load_failure = "The native window module could not be loaded: the program's folder is unknown";
        load_failure_pending = !loaded;
        return loaded;
    }();
    return module;
}
} // namespace

const NativeUIModuleFunctions *NativeUILoadModule(const char *path, std::string *error)
{
    std::string why;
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
        if (table && table->size == sizeof(NativeUIModuleFunctions))
            return table;
        dlclose(library);
        why = std::string("The native window module could not be used: ") + path +
              (entry ? " is of another build" : " has no " NATIVEUI_MODULE_ENTRY);
    }
    if (error)
        *error = why;
    return nullptr;
}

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
    const NativeUIModuleFunctions *m = Module();
    return m && m->PeekMessage(msg, remove);
}

intptr_t NativeUIDispatchMessage(const NativeUIMsg *msg)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->DispatchMessage(msg) : 0;
}

intptr_t NativeUIDefWindowProc(NUIWindow window, NativeUIMessageKind message, intptr_t wparam,
                               intptr_t lparam)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->DefWindowProc(window, message, wparam, lparam) : 0;
}

void NativeUIPostQuitMessage(int code)
{
    if (const NativeUIModuleFunctions *m = Module())
        m->PostQuitMessage(code);
}

// --- Brushes ---

NUIBrush NativeUICreateSolidBrush(uint8_t red, uint8_t green, uint8_t blue)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->CreateSolidBrush(red, green, blue) : nullptr;
}

void NativeUIDeleteBrush(NUIBrush brush)
{
    if (const NativeUIModuleFunctions *m = Module())
        m->DeleteBrush(brush);
}

// --- Classes and windows ---

bool NativeUIRegisterClass(const char *name, NativeUIWindowProc proc, NUIBrush background)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->RegisterClass(name, proc, background);
}

NUIWindow NativeUICreateWindow(const char *class_name, const char *title, int x, int y, int width, int height,
                               void *param)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->CreateWindow(class_name, title, x, y, width, height, param) : nullptr;
}

bool NativeUIDestroyWindow(NUIWindow window)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->DestroyWindow(window);
}

bool NativeUIIsWindow(NUIWindow window)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->IsWindow(window);
}

void NativeUISetWindowUserData(NUIWindow window, void *data)
{
    if (const NativeUIModuleFunctions *m = Module())
        m->SetWindowUserData(window, data);
}

void *NativeUIGetWindowUserData(NUIWindow window)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->GetWindowUserData(window) : nullptr;
}

bool NativeUIGetClientSize(NUIWindow window, int *width, int *height)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->GetClientSize(window, width, height);
}

bool NativeUIGetWindowRect(NUIWindow window, int *x, int *y, int *width, int *height)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->GetWindowRect(window, x, y, width, height);
}

// --- Controls ---

NUIWindow NativeUICreateControl(NativeUIControlKind kind, NUIWindow parent, const char *text, int x, int y,
                                int width, int height)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->CreateControl(kind, parent, text, x, y, width, height) : nullptr;
}

NUIWindow NativeUICreateRadioButton(NUIWindow parent, NUIWindow group_with, const char *text, int x, int y,
                                    int width, int height)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->CreateRadioButton(parent, group_with, text, x, y, width, height) : nullptr;
}

bool NativeUISetWindowText(NUIWindow window, const char *text)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->SetWindowText(window, text);
}

int NativeUIGetWindowText(NUIWindow window, char *buffer, int size)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->GetWindowText(window, buffer, size) : -1;
}

unsigned NativeUIGetStyle(NUIWindow window)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->GetStyle(window) : 0;
}

bool NativeUISetStyle(NUIWindow window, unsigned style)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->SetStyle(window, style);
}

bool NativeUIEnableWindow(NUIWindow control, bool enabled)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->EnableWindow(control, enabled);
}

bool NativeUIIsWindowEnabled(NUIWindow control)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->IsWindowEnabled(control);
}

int NativeUIComboBoxAddString(NUIWindow combo, const char *text)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->ComboBoxAddString(combo, text) : -1;
}

int NativeUIComboBoxGetSelection(NUIWindow combo)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->ComboBoxGetSelection(combo) : -1;
}

bool NativeUIComboBoxSetSelection(NUIWindow combo, int index)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ComboBoxSetSelection(combo, index);
}

bool NativeUIComboBoxClear(NUIWindow combo)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ComboBoxClear(combo);
}

int NativeUIComboBoxGetCount(NUIWindow combo)
{
    const NativeUIModuleFunctions *m = Module();
    return m ? m->ComboBoxGetCount(combo) : -1;
}

bool NativeUIButtonSetCheck(NUIWindow button, bool checked)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ButtonSetCheck(button, checked);
}

bool NativeUIButtonGetCheck(NUIWindow button)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ButtonGetCheck(button);
}

bool NativeUIPictureSetFromFile(NUIWindow picture, const char *path)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->PictureSetFromFile(picture, path);
}

// --- Desktop ---

bool NativeUIGetScreenDpi(double *dpi)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->GetScreenDpi(dpi);
}

bool NativeUIGetScreenSize(int *width, int *height)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->GetScreenSize(width, height);
}

bool NativeUISetScreenDpi(double dpi)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->SetScreenDpi(dpi);
}

// --- User actions ---

bool NativeUIClickButton(NUIWindow button)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ClickButton(button);
}

bool NativeUIChooseComboBoxEntry(NUIWindow combo, int index)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ChooseComboBoxEntry(combo, index);
}

bool NativeUIReleaseKey(NUIWindow window, int virtual_key)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->ReleaseKey(window, virtual_key);
}

bool NativeUIRequestClose(NUIWindow window)
{
    const NativeUIModuleFunctions *m = Module();
    return m && m->RequestClose(window);
}
