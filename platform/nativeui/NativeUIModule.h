#pragma once
// The native windows are made by a shared module on GTK 3 (gtk/NativeUIGtk.cpp), which sits
// beside the programs and is loaded the first time a program asks for anything of NativeUI.h:
// GTK and the libraries below it take a good part of a program's start to map, and most runs
// never show a native window. The front (NativeUI.cpp, in each program) hands every call on
// through the module's table of functions.

#include "platform/nativeui/NativeUI.h"

#include <string>

// The module's file name in the program's folder (its CMake target gives it this name).
#define NATIVEUI_MODULE_FILE "Corvella_NativeUI.so"
// The module's one exported function, of type NativeUIModuleEntry.
#define NATIVEUI_MODULE_ENTRY "NativeUIModuleGetFunctions"

// Every function of NativeUI.h: X(Name) stands for NativeUIName.
#define NATIVEUI_MODULE_FUNCTIONS(X)                                                                         \
    X(PeekMessage)                                                                                           \
    X(DispatchMessage)                                                                                       \
    X(DefWindowProc)                                                                                         \
    X(PostQuitMessage)                                                                                       \
    X(CreateSolidBrush)                                                                                      \
    X(DeleteBrush)                                                                                           \
    X(RegisterClass)                                                                                         \
    X(CreateWindow)                                                                                          \
    X(DestroyWindow)                                                                                         \
    X(IsWindow)                                                                                              \
    X(SetWindowUserData)                                                                                     \
    X(GetWindowUserData)                                                                                     \
    X(GetClientSize)                                                                                         \
    X(GetWindowRect)                                                                                         \
    X(CreateControl)                                                                                         \
    X(CreateRadioButton)                                                                                     \
    X(SetWindowText)                                                                                         \
    X(GetWindowText)                                                                                         \
    X(GetStyle)                                                                                              \
    X(SetStyle)                                                                                              \
    X(EnableWindow)                                                                                          \
    X(IsWindowEnabled)                                                                                       \
    X(ComboBoxAddString)                                                                                     \
    X(ComboBoxGetSelection)                                                                                  \
    X(ComboBoxSetSelection)                                                                                  \
    X(ComboBoxClear)                                                                                         \
    X(ComboBoxGetCount)                                                                                      \
    X(ButtonSetCheck)                                                                                        \
    X(ButtonGetCheck)                                                                                        \
    X(PictureSetFromFile)                                                                                    \
    X(GetScreenDpi)                                                                                          \
    X(GetScreenSize)                                                                                         \
    X(SetScreenDpi)                                                                                          \
    X(ClickButton)                                                                                           \
    X(ChooseComboBoxEntry)                                                                                   \
    X(ReleaseKey)                                                                                            \
    X(RequestClose)                                                                                          \
    X(MessageBox)                                                                                            \
    X(CloseAllWindows)                                                                                       \
    X(WatchStopRequests)                                                                                     \
    X(WatchSleep)

struct NativeUIModuleFunctions
{
    // sizeof(NativeUIModuleFunctions) where the module was built: a module of another build,
    // with another list, is refused.
    unsigned size;
#define NATIVEUI_MODULE_FIELD(name) decltype(&NativeUI##name) name;
    NATIVEUI_MODULE_FUNCTIONS(NATIVEUI_MODULE_FIELD)
#undef NATIVEUI_MODULE_FIELD
};

extern "C"
{
    typedef const NativeUIModuleFunctions *(*NativeUIModuleEntry)();
}

// Loads the module file at path (kept loaded until the process ends: GTK cannot be unloaded)
// and answers its table; null when the file does not load, has no entry or answers a table of
// another build; error (when given) then says why.
const NativeUIModuleFunctions *NativeUILoadModule(const char *path, std::string *error);
