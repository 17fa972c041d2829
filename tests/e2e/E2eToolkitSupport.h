#pragma once
// Shared parts of the whole-program tests of the widget toolkit: the message-box answer that
// only logs, a cleared window record, and the program base that owns the toolkit (set up with
// the interface skin, the control metrics and the main font), its screen manager and the font,
// renders the screens around the toolkit's windows and passes input to the toolkit.

#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngFont.h"
#include "mwin/MWin.h"
#include "mwin/MWinScreens.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "screens/main/KivMWin.h"
#include "tests/e2e/E2eSupport.h"

#include <string.h>

// Logs a message box as "box <caption>: <text>" and answers OK.
inline int E2eAnswerBox(const char *text, const char *caption, unsigned)
{
    E2eLog("box %s: %s", caption ? caption : "", text ? text : "");
    return NUI_ID_OK;
}

inline _MWinWindowCreateInfo E2eClearedWindowInfo()
{
    _MWinWindowCreateInfo info;
    memset(&info, 0, sizeof(info));
    return info;
}

// Screens is the test's screen manager, made from the toolkit.
template <typename Screens> class E2eToolkitProgram : public EngProgram
{
public:
    MWin *mwin = nullptr;
    Screens *screens = nullptr;
    EngFont *font = nullptr;
    int ticks = 0;
    double started = 0;

    char InitCB(char *) override
    {
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        mwin = new MWin(nullptr);
        E2eCheck(KivMWinSetupTexturesAndTexButs(mwin), "the interface skin is set up");
        E2eCheck(KivMWinSetupControlMetrics(mwin), "the control metrics are set");
        font = new EngFont;
        E2eCheck(mwin->GetFonts()->AddUserFontPointer("Main", font) == 0, "the main font is registered");
        SetupToolkitHook();
        screens = new Screens(mwin);
        E2eCheck(screens->SetupAllScreens(), "the screens are set up");
        return 1;
    }
    char CreateGraphicsObjectsCB() override
    {
        const bool ok = font->CreateFromFontFile("Data\\Main\\0100.dat", 0, 0, 32, 32, 255, nullptr, 0, 0.36f,
                                                 0.36f, 0, 12, 0, 0, 0, 0, 1);
        E2eCheck(ok, "the main font is made");
        return mwin->CreateGraphicsObjects();
    }
    void DestroyGraphicsObjectsCB() override
    {
        mwin->DestroyGraphicsObjects();
        font->Destroy();
    }
    void RenderCB() override
    {
        EngProgram::RenderCB();
        if (!screens || !mwin)
            return;
        screens->Render(MWIN_RENDER_STAGE_BEFORE_WINDOWS);
        mwin->RenderMain();
        if (!mwin->IsPopupOn())
            screens->Render(MWIN_RENDER_STAGE_AFTER_WINDOWS);
        mwin->RenderPopups();
    }

protected:
    // Between the toolkit's set-up and the making of the screens.
    virtual void SetupToolkitHook() {}

    // Deletes the screens, the toolkit and the font.
    void DeleteToolkit()
    {
        delete screens;
        screens = nullptr;
        delete mwin;
        mwin = nullptr;
        delete font;
        font = nullptr;
    }

    // Counts the tick (the first one notes the start time) and ticks the screens.
    void TickScreens()
    {
        if (ticks++ == 0)
            started = eng_main_current_time;
        if (screens)
            screens->Tick();
    }

    // Hands an input event to the toolkit (pointer moves carry their place as floats); true
    // when the toolkit took it.
    bool PassInputToToolkit(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2)
    {
        int a = p1.i, b = p2.i;
        if (type == ENG_INPUT_MOUSE_MOVE)
        {
            memcpy(&a, &p1.f, sizeof(a));
            memcpy(&b, &p2.f, sizeof(b));
        }
        return mwin && mwin->HandleInputEvent(type, a, b);
    }
};
