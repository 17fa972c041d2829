// A whole-program test of the widget toolkit on the real window, device and platform layer: the
// interface skin is set up from the generated atlas, a screen with a title-bar window (title, hide
// button, a label, two push buttons and a texture button of the skin) is started through the
// screen manager, and a second, area-limited collection holds a status bar with a control that
// reports through its own callback. Every control report, every change of the focused control
// and the program's own checks go to the log named by CORVELLA_E2E_LOG, which toolkit_test.sh
// reads while it drives the pointer and the keys with xdotool.
//
// The window is 640 x 480 pixels, so window pixels are the toolkit's virtual units.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinScreens.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "screens/main/KivMWin.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/E2eToolkitSupport.h"

#include <stdlib.h>
#include <string.h>

namespace
{
// A four-character constant has a compiler-defined int value, so it serves purely as a key:
// AddScreen, SetCurrentScreen and PostChangeHook have to use this same constant.
const unsigned SCREEN_MAIN = 'MAIN';
const int KEY_QUIT = 'Q';

// The test's one screen: a title-bar window with a label, two push buttons, a texture button of
// the skin and a line that shows the last press.
class MainScreen : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Main"); }

    // Answers false as soon as the window or one of the five controls can't be made. The
    // controller is set last, once every pointer that ButtonsCallback may use is in place.
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        // strcpy checks no bounds, so each text copied into this struct has to fit its array,
        // terminator included.
        _MWinWindowCreateInfo info = E2eClearedWindowInfo();
        info.x = 40;
        info.y = 70;
        info.w = 560;
        info.h = 300;
        info.has_title_bar = 1;
        info.has_hide_button = 1;
        strcpy(info.title, "Toolkit Test");
        strcpy(info.title_bar_texbut_id, MWIN_TEXBUT_DEFAULT);
        strcpy(info.background_texbut_id, MWIN_TEXBUT_DEFAULT);
        strcpy(info.font_id, "Main");
        strcpy(info.hide_button_text, "Back");
        strcpy(info.hide_button_texbut_id, MWIN_TEXBUT_DEFAULT);
        MWinWindow *w = collection->AddWindow("MainWin", &info);
        if (!w)
            return false;
        w->SetTitleTextColour(1, 1, 1, 1);
        w->SetTitleTextAlign(MWIN_ALIGN_CENTRE);
        // From here on no pointer of an earlier layout is left in the members, whatever the calls
        // below return.
        ClearButtonPointers();
        heading = w->AddButton("Heading", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "Choose a button", 20, 20, 520, 30);
        one = w->AddButton("One", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "One", 40, 80, 140, 40);
        two = w->AddButton("Two", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Two", 220, 80, 140, 40);
        // The first "Start" after the type names the skin piece and the second is the caption. One
        // and Two take the default piece instead.
        start = w->AddButton("Start", MWIN_BUTTON_PUSH, "Start", "Start", 400, 80, 120, 40);
        line = w->AddButton("Line", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "Nothing pressed yet", 20, 200, 520, 30);
        // The loop and the calls below dereference these pointers without a test, so all five are
        // checked here.
        if (!heading || !one || !two || !start || !line)
            return false;
        for (MWinButton *b : {heading, one, two, start, line})
        {
            b->SetFont("Main");
            b->SetTextColour(1, 1, 1, 1);
        }
        one->SetDefaultButtonForParentWindow();
        w->SetController(this);
        return true;
    }
    // The members only point at controls added to the window, so nothing is deleted here. After
    // this call a null line makes ButtonsCallback skip the text update.
    void ClearButtonPointers() override { heading = one = two = start = line = nullptr; }
    void StartingCB(void *) override { E2eLog("screen main started"); }
    // A press of Two, for example, logs "pressed Two" and sets the line to "Pressed: Two". The
    // hide button is sorted out first, because it comes with the window's title bar and is logged
    // as "back".
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override
    {
        if (button->GetWindow() && button->GetWindow()->IsHideButton(button))
        {
            E2eLog("back");
            return true;
        }
        E2eLog("pressed %s", info->button_id);
        if (line)
            line->SetTextF("Pressed: %s", info->button_id);
        return true;
    }

    MWinButton *heading = nullptr, *one = nullptr, *two = nullptr, *start = nullptr, *line = nullptr;
};

class TestScreens : public MWinScreens
{
public:
    explicit TestScreens(MWin *mwin) : MWinScreens(mwin, 0) {}
    // The screens have to go in this body: C++ destroys the member main before the base destructor
    // runs, and the base was given its address in SetupAllScreensHook.
    ~TestScreens() override { RemoveAllScreens(); }
    // The screen is a member, not a heap object, so its address stays valid for as long as this
    // manager lives.
    bool SetupAllScreensHook() override
    {
        main.SetScreens(this);
        return AddScreen(SCREEN_MAIN, &main);
    }
    void PostChangeHook(unsigned id) override { E2eLog("screen %s shown", id == SCREEN_MAIN ? "MAIN" : "?"); }
    MainScreen main;
};

// Kept at file scope because CountCB is a free function. It starts at 0 to agree with the label's
// first text, "Count: 0".
int count_presses = 0;

// Looks the label up by its ids on each press instead of keeping a pointer, so a label that is
// gone is simply skipped. The count and its log line go on regardless: the third press logs "count
// 3".
void CountCB(MWin *mwin, _MWinButtonCallbackInfo *, int, int)
{
    count_presses++;
    E2eLog("count %d", count_presses);
    MWinButton *label = mwin->GetButtonFromIDs("Status", "Bar", "CountText", 1);
    if (label)
        label->SetTextF("Count: %d", count_presses);
}

class ToolkitTestProgram : public E2eToolkitProgram<TestScreens>
{
public:
    // Id of the control last logged as focused, empty for none. As it starts empty, nothing is
    // logged until some control first gets the focus.
    char focus[MWIN_ID_SIZE] = "";

    // The IsOn test keeps a repeated call from starting the screens and adding the status bar a
    // second time. Both collections must be there before the checks, which look up their windows
    // and buttons by id.
    void GraphicsDeviceReadyCB() override
    {
        if (screens->IsOn())
            return;
        screens->SetCurrentScreen(SCREEN_MAIN);
        screens->Start(-1);
        AddStatusBar();
        MWinDesktop *desktop = mwin->GetDesktop();
        E2eCheck(desktop->GetNumCollections() == 2, "the desktop holds two collections");
        MWinWindow *main = mwin->GetWindowFromIDs("Main", "MainWin", 1);
        // The lookup comes first in the condition, so a window that isn't found fails the check
        // instead of being dereferenced.
        E2eCheck(main && main->HasTitleBar() && main->GetHideButton(), "the main window has a title bar and a hide button");
        E2eCheck(mwin->GetTextures()->IsLoaded(), "the atlas is loaded");
        MWinButton *start = mwin->GetButtonFromIDs("Main", "MainWin", "Start", 1);
        E2eCheck(start && start->GetTexButNum() >= 0, "the texture button has its skin piece");
        MWinButton *one = mwin->GetButtonFromIDs("Main", "MainWin", "One", 1);
        E2eCheck(one && one->GetTexButNum() >= 0, "the push button has the standard push-button piece");
        mwin->ButtonsChanged();
    }
    // No controller is set for this window: its push button carries CountCB itself. If the
    // collection or the window can't be made, the method returns without a log line.
    void AddStatusBar()
    {
        MWinCollection *status = mwin->GetDesktop()->AddCollection("Status");
        if (!status)
            return;
        _MWinWindowCreateInfo info = E2eClearedWindowInfo();
        info.x = 40;
        info.y = 400;
        info.w = 560;
        info.h = 60;
        strcpy(info.background_texbut_id, "Black");
        strcpy(info.font_id, "Main");
        MWinWindow *bar = status->AddWindow("Bar", &info);
        if (!bar)
            return;
        MWinButton *text = bar->AddButton("CountText", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "Count: 0", 20, 10, 300, 40);
        MWinButton *count = bar->AddButton("Count", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Count", 440, 10, 100, 40,
                                           CountCB, 0, 0);
        // Here a missing control is skipped on its own, unlike the main window, where one missing
        // control fails the whole layout.
        for (MWinButton *b : {text, count})
            if (b)
            {
                b->SetFont("Main");
                b->SetTextColour(1, 1, 1, 1);
            }
        if (text)
            text->SetTextAlign(MWIN_ALIGN_LEFT);
        // The window has to exist by now, since the area is taken from it. It covers y 400 to 460,
        // clear of the main window, which ends at 70 + 300 = 370.
        status->SetAreaFromFirstWindow();
    }
    // The line is logged after the toolkit is deleted, so its presence in the log shows that the
    // deletion returned.
    void ExitCB() override
    {
        DeleteToolkit();
        E2eLog("cb ExitCB");
    }
    // The screens are ticked first, so a focus change made by that tick is logged in the same
    // call. The focus is compared by id, not by pointer, and only a difference is logged.
    char TickCB() override
    {
        TickScreens();
        MWinButton *focused = mwin ? mwin->GetDesktop()->GetActiveButton() : nullptr;
        const char *id = focused ? focused->GetID() : "";
        if (strcmp(id, focus) != 0)
        {
            MWinCopyID(focus, id);
            E2eLog("focus %s", id[0] ? id : "none");
        }
        if (ticks == 10)
            E2eLog("ready");
        // Ends a run that nobody quits once more than 90 seconds have passed since started.
        if (eng_main_current_time - started > 90)
        {
            E2eLog("time out");
            RequestQuit();
        }
        return true;
    }
    // The toolkit sees each event first, so Q quits only when the toolkit hasn't taken the key.
    char InputCB(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override
    {
        if (PassInputToToolkit(type, p1, p2))
            return true;
        if (type == ENG_INPUT_KEY_DOWN && p1.i == KEY_QUIT)
        {
            E2eLog("quit");
            RequestQuit();
        }
        return true;
    }
};
} // namespace

// --- The application's side of the start-up ---

char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code)
{
    return E2eInitProgram(new ToolkitTestProgram, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

const char *MainGetProgramName()
{
    return "Corvella Toolkit Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    // main fills this structure through E2eSetWindowParms before it starts the run, so it is ready
    // when asked for.
    return &e2e_parms;
}

int main(int, char **argv)
{
    // The log is opened and the box handler installed before the run starts, so that start-up
    // messages are caught too. Without the variable, the log goes to the working directory. Mode
    // "w" empties an earlier log.
    const char *log = getenv("CORVELLA_E2E_LOG");
    e2e_log = fopen(log ? log : "toolkit_program.log", "w");
    NativeUISetMessageBoxHandler(E2eAnswerBox);
    E2eSetWindowParms(640, 480);
    return E2eRunAndReport(argv, 5);
}
