#pragma once
// Shared fixture of the window tests: a program that records its callbacks, a device table that
// records the device's life without a renderer, and a fixed list of display modes.

#include "engine/core/EngProgram.h"
#include "engine/core/EngResModes.h"
#include "engine/pc/EngWindow.h"
#include "engine/pc/EngWindowDevice.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window_test
{
// Every callback, device operation and input event in order, e.g. "CreateGraphicsObjectsCB",
// "device.create", "input 5 65 0".
extern std::vector<std::string> events;
extern int message_boxes;
extern bool device_create_fails;

std::string Joined(const std::vector<std::string> &list);
// The events from the first one named first on (all of them when first is empty).
std::vector<std::string> EventsOf(const char *prefix);
void ClearEvents();

class RecordingProgram : public EngProgram
{
public:
    char pre_create_window_result = 1;
    char pre_device_init_result = 1;
    char create_objects_result = 1;
    char close_requested_result = 1;

    char PreCreateWindowCB(_EngCreateWindowParms *) override;
    char PreDeviceInitCB() override;
    char PostDeviceInitCB() override;
    char PreCreateGraphicsObjectsCB() override;
    char CreateGraphicsObjectsCB() override;
    char PostCreateGraphicsObjectsCB() override;
    void PreDestroyGraphicsObjectsCB() override;
    void DestroyGraphicsObjectsCB() override;
    void PostDestroyGraphicsObjectsCB() override;
    char TickCB() override;
    char InputCB(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override;
    void OrientationChangedCB(int orientation) override;
    void PowerSuspendCB(char suspending) override;
    void WindowActivatedCB(char active) override;
    void WindowMinimisedCB(char minimised) override;
    void GraphicsDeviceReadyCB() override;
    void PreDestroyGraphicsDeviceCB() override;
    void PostDestroyGraphicsDeviceCB() override;
    void ExitCB() override;
    char CloseRequestedCB() override;
};

// A program with its window and (recorded) device, windowed 800 x 600 unless told otherwise.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates window and device; true on success.
    bool Open(int width = 800, int height = 600, char windowed = true);
    // Posts a message and dispatches it through the window procedure (messages already waiting
    // in the queue would come first: the fixture starts each test with an empty queue).
    void Send(Win32MessageKind message, intptr_t wparam = 0, intptr_t lparam = 0);
    // Pumps until no message is left (at most the given seconds).
    void PumpAll(double seconds = 0.5);
    HWND Handle() const;

    RecordingProgram *program = nullptr;
    _EngCreateWindowParms parms;
};
} // namespace window_test
