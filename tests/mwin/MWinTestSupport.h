#pragma once
// A toolkit on a real main window and device (640 x 480, so window pixels are virtual units),
// made once per test suite by the device suite of the texture tests, with helpers that build
// collections, windows and controls and move the pointer, press and type through the toolkit's
// own input entry.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinScreens.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mwin_test
{

// Every callback and controller report of a test is written here.
inline std::vector<std::string> events;

inline void RecordingCallback(MWin *, _MWinButtonCallbackInfo *info, int int1, int)
{
    events.push_back(std::string("cb ") + (info ? info->button_id : "?") + " " + std::to_string(int1));
}

// A screen controller that records what it is told and may run an action inside its callback.
class RecordingController : public MWinCollectionController
{
public:
    explicit RecordingController(const char *name = "ctl") : m_name(name) {}
    bool CreateCollection(MWin *) override
    {
        events.push_back(m_name + " create");
        return true;
    }
    void ClearButtonPointers() override { events.push_back(m_name + " clear"); }
    void StartingCB(void *) override { events.push_back(m_name + " starting"); }
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override
    {
        events.push_back(m_name + " " + (info ? info->button_id : "?"));
        if (action)
            action(button);
        return true;
    }
    void (*action)(MWinButton *) = nullptr;
    std::string m_name;
};

inline _MWinWindowCreateInfo WindowInfo(float x, float y, float w, float h, char title_bar = 0, int drag_mode = 0,
                                        int type = 0)
{
    _MWinWindowCreateInfo info;
    memset(&info, 0, sizeof(info));
    info.type = type;
    info.x = x;
    info.y = y;
    info.w = w;
    info.h = h;
    info.drag_mode = drag_mode;
    info.has_title_bar = title_bar;
    strcpy(info.title_bar_texbut_id, MWIN_TEXBUT_NONE);
    strcpy(info.background_texbut_id, MWIN_TEXBUT_NONE);
    strcpy(info.font_id, MWIN_FONT_NONE);
    return info;
}

class ToolkitSuite : public images_test::DeviceSuite
{
protected:
    void SetUp() override
    {
        DeviceSuite::SetUp();
        ASSERT_TRUE(eng_main_program && eng_main_window) << "no main window";
        events.clear();
        mwin = new MWin(nullptr);
        mwin->Startup();
    }
    void TearDown() override
    {
        delete mwin;
        mwin = nullptr;
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
    }

    MWinCollection *AddCollection(const char *id) { return mwin->GetDesktop()->AddCollection(id); }
    MWinWindow *AddWindow(MWinCollection *c, const char *id, _MWinWindowCreateInfo info)
    {
        return c->AddWindow(id, &info);
    }
    MWinButton *AddPush(MWinWindow *w, const char *id, float x, float y, float bw = 60, float bh = 20, int tag = 0)
    {
        return w->AddButton(id, MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, id, x, y, bw, bh, RecordingCallback, tag, 0);
    }
    // The pointer at a point of the 640x480 screen (a pixel of the 640x480 window).
    bool Move(float x, float y)
    {
        int a, b;
        memcpy(&a, &x, sizeof(a));
        memcpy(&b, &y, sizeof(b));
        return mwin->HandleInputEvent(ENG_INPUT_MOUSE_MOVE, a, b);
    }
    bool Press(int button = 0) { return mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, button, 1); }
    bool Release(int button = 0) { return mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, button, 0); }
    bool Click(float x, float y)
    {
        Move(x, y);
        Press();
        return Release();
    }
    bool Key(int key) { return mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, key, 0); }

    MWin *mwin = nullptr;
};

} // namespace mwin_test
