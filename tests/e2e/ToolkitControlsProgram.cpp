// A whole-program test of the toolkit's value controls and popups on the real window, device and
// platform layer. One screen (started through the screen manager, with the interface skin of the
// generated atlas) shows a checkbox, a choice, a drop-down list, a text edit, a slider, a panel and
// a script text, each bound to a program variable, and a row of buttons that open every popup
// form. Every change of a bound variable ("var <name> <value>"), every control report, every popup
// answer ("answer <form> <result> ...") and the place of every control and popup button
// ("place <id> <x> <y> <w> <h>", pixels) go to the log named by CORVELLA_E2E_LOG, which
// toolkit_controls_test.sh reads while it drives the pointer and the keys with xdotool.
//
// The window is 640 x 480 pixels, so window pixels are the toolkit's virtual units.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinList.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptButton.h"
#include "mwin/MWinScrollbar.h"
#include "mwin/MWinTextEdit.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "screens/main/KivMWin.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/E2eToolkitSupport.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Runs one screen of bound controls and reports through the log what happens to them. The layout
// gives the toolkit the addresses of the variables below; on each tick LogChanges compares them
// with the copies in Watched and logs the differences, so a value is seen whether or not its
// control sent a report. Control reports arrive in ButtonsCallback, where a popup button leads to
// OpenPopup, and the answer comes back later in PopupDone. open_form links these steps: it is set
// before a popup opens, read by LogChanges and cleared by the answer. Places are logged once the
// screen has started, and the line "ready" follows at tick 10.
const unsigned SCREEN_CONTROLS = 'CTRL';
const int KEY_QUIT = 'Q';

// --- The bound variables ---
char sound = 0;
int level = 1;
char colour = 0;
char name[32] = "Anna";
float volume = 50;
int row = 0;
char popup_text[24] = "Typed";
int popup_row = 0;
// PopupPanel takes the address of this pointer rather than of popup_row, so it stands at namespace
// scope and stays valid while the popup is open. PopupDone then reads the row from popup_row.
int *popup_row_pointer = &popup_row;

const char *levels[] = {"Easy", "Normal", "Hard"};
const char *colours[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Indigo", "Violet", "Black", "White", "Grey"};
// Has to equal the number of strings in colours, because ColourText uses it as its bound and the
// start-up check compares the list's entry count with it.
const int NUM_COLOURS = 10;
const int NUM_ROWS = 30;

// Supplies the drop-down's text by index. Entry 3 gives "Green"; -1 or 10 gives an empty string
// instead of a read outside the array.
const char *ColourText(int entry, MWinButton *, void *)
{
    return entry >= 0 && entry < NUM_COLOURS ? colours[entry] : "";
}

// One buffer for each row, so a pointer returned for one row stays good when another row's text is
// asked for. The control and the popup panel share the buffers without conflict, since a given
// entry produces the same text for both. The longest text, "Row 29", needs 7 of the 16 bytes.
char row_texts[NUM_ROWS][16];
const char *RowText(int entry, MWinButton *, void *)
{
    if (entry < 0 || entry >= NUM_ROWS)
        return "";
    snprintf(row_texts[entry], sizeof(row_texts[entry]), "Row %d", entry);
    return row_texts[entry];
}

// Kept long enough to overflow its 250 x 110 button: the start-up check expects the scrollbar to
// be shown, so shortening this text can fail the test.
char script_text[] = "<1>Rules of the game\n"
                     "<0<Build the four foundations up in suit from Ace to King. The tableau builds down "
                     "in alternate colours, and a space may be filled by a King only.\n"
                     ">0<Cards are turned from the stock one at a time; the waste's top card is always "
                     "playable.\n"
                     "<0>Centred paragraph\n"
                     "<0<One more paragraph of text, long enough to wrap over several lines of the page.\n"
                     "<0<Line A\n<0<Line B\n<0<Line C\n<0<Line D\n<0<Line E\n<0<Line F\n<0<Line G\n"
                     "<0<The last line";

char popup_script[] = "<1>A script popup\n<0<It shows a short text with its own styles.\n"
                      "<0<Press OK or Cancel.";

// The popup forms, by the id of the button that opens them.
const char *const forms[] = {"Message", "Error", "OkCancel", "YesNo", "YesNoCnl", "GetText", "Panel", "Script"};
// Sizes popup_buttons and bounds the loops over forms. A new form needs its name in the array,
// this count raised, a branch in OpenPopup and room in the button row.
const int NUM_FORMS = 8;

// Points at a string in forms, or at an empty one when no answer is awaited, so nothing is copied
// or freed.
const char *open_form = "";

// A null button is skipped without a line, which lets LogPopupPlaces ask for parts that the
// current popup may not have. Fractions are cut off: 20.9 is logged as 20.
void LogPlace(const char *id, MWinButton *b)
{
    if (!b)
        return;
    const _Dimension *s = b->GetScreenAreaP();
    E2eLog("place %s %d %d %d %d", id, (int)s->x, (int)s->y, (int)s->width, (int)s->height);
}

// The context is the form name that OpenPopup passed in, so one function serves all the forms. The
// result is logged as a number, and the two forms that fill a variable add its value, whichever
// way the popup was answered.
void PopupDone(MWin *, char result, void *context)
{
    const char *form = static_cast<const char *>(context);
    if (strcmp(form, "GetText") == 0)
        E2eLog("answer %s %d text %s", form, result, popup_text);
    else if (strcmp(form, "Panel") == 0)
        E2eLog("answer %s %d row %d", form, result, popup_row);
    else
        E2eLog("answer %s %d", form, result);
    open_form = "";
}

void PopupSelect(MWin *, int entry, void *)
{
    E2eLog("popup select %d", entry);
}

// Returns what the popup call returns, or false for an unknown name. The name itself travels as
// the context, so it must outlive the popup; the strings in forms do. The const_cast only fits the
// parameter type, as PopupDone just reads the text.
bool OpenPopup(MWin *mwin, const char *form)
{
    void *context = const_cast<char *>(form);
    // A std::string makes the comparisons below test the characters, not the pointers.
    const std::string f = form;
    if (f == "Message")
        return mwin->PopupMessage("Message", "A message for the player.", PopupDone, context);
    if (f == "Error")
        return mwin->PopupError(nullptr, "Something went wrong.", PopupDone, context);
    if (f == "OkCancel")
        return mwin->PopupOkCancel("Question", "Start a new game?", PopupDone, context);
    if (f == "YesNo")
        return mwin->PopupYesNo("Question", "Save the game?", PopupDone, context);
    if (f == "YesNoCnl")
        return mwin->PopupYesNoCancel("Question", "Save before leaving?", PopupDone, context);
    if (f == "GetText")
    {
        // Empties the buffer first, which would otherwise still hold its initial text or the
        // previous answer. popup_row gets no such reset and keeps its value between openings.
        popup_text[0] = 0;
        return mwin->PopupGetText("Your name", "Type a name:", popup_text, sizeof(popup_text), PopupDone, context);
    }
    if (f == "Panel")
        return mwin->PopupPanel("Choose", "Pick a row:", NUM_ROWS, 0, 200, 120, RowText, 1, &popup_row_pointer,
                                PopupSelect, PopupDone, context);
    if (f == "Script")
        return mwin->PopupScript("Script", nullptr, popup_script, MWIN_TEXBUT_DEFAULT, 260, 110, 1, 1, 0, PopupDone,
                                 context);
    return false;
}

// The test's one screen: the controls on the left and right, the popup buttons along the bottom.
class ControlsScreen : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Controls"); }

    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info = E2eClearedWindowInfo();
        info.x = 20;
        info.y = 50;
        // With x at 20 this leaves 20 pixels free on either side of the 640-pixel window.
        info.w = 600;
        info.h = 400;
        info.has_title_bar = 1;
        strcpy(info.title, "Controls Test");
        strcpy(info.title_bar_texbut_id, MWIN_TEXBUT_DEFAULT);
        strcpy(info.background_texbut_id, MWIN_TEXBUT_DEFAULT);
        strcpy(info.font_id, "Main");
        MWinWindow *w = collection->AddWindow("CtrlWin", &info);
        if (!w)
            return false;
        w->SetTitleTextColour(1, 1, 1, 1);
        w->SetTitleTextAlign(MWIN_ALIGN_CENTRE);
        // Done before any button is added, so a build that stops halfway leaves null pointers and
        // not those of an earlier build.
        ClearButtonPointers();

        check = MWinCheckbox::From(w->AddButton("Sound", MWIN_BUTTON_CHECKBOX, MWIN_TEXBUT_NONE, "Sound", 20, 20,
                                                200, 26));
        choice = MWinChoice::From(w->AddButton("Level", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, "", 20, 60, 270,
                                               30));
        list = MWinList::From(w->AddButton("Colour", MWIN_BUTTON_LIST, MWIN_TEXBUT_DEFAULT, "", 20, 104, 200, 26));
        edit = MWinTextEdit::From(w->AddButton("Name", MWIN_BUTTON_TEXT_EDIT, MWIN_TEXBUT_DEFAULT, "", 20, 146, 220,
                                               28));
        slider = MWinScrollbar::Add<MWinHorzScrollbar>(w, "Volume", MWIN_TEXBUT_DEFAULT, "Volume", 20, 190, 270, 28);
        panel = MWinPanel::From(w->AddButton("Rows", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, "", 320, 20, 250, 160));
        script = MWinScriptButton::Add(w, "Text", MWIN_TEXBUT_DEFAULT, 320, 196, 250, 110);
        line = w->AddButton("Line", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "Nothing yet", 20, 240, 270, 26);
        // One check for all eight controls, so the set-up below can use them without testing each.
        if (!check || !choice || !list || !edit || !slider || !panel || !script || !line)
            return false;
        // Buttons 68 wide at a step of 72 leave gaps of 4. The eighth starts at 12 + 7 * 72 = 516
        // and ends at 584, inside the 600-wide window; a ninth would end at 656.
        float x = 12;
        for (int i = 0; i < NUM_FORMS; i++, x += 72)
        {
            popup_buttons[i] = w->AddButton(forms[i], MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, forms[i], x, 340, 68, 36);
            if (!popup_buttons[i])
                return false;
        }
        // The casts give the braced list a single element type; the control pointers have
        // different classes, and the loop would not compile without them.
        for (MWinButton *b : {(MWinButton *)check, (MWinButton *)choice, (MWinButton *)list, (MWinButton *)edit,
                              (MWinButton *)slider, (MWinButton *)panel, (MWinButton *)script, line})
        {
            b->SetFont("Main");
            b->SetTextColour(1, 1, 1, 1);
        }
        for (MWinButton *b : popup_buttons)
        {
            b->SetFont("Main");
            b->SetTextColour(1, 1, 1, 1);
        }
        panel->SetTextScale(0.75f, 0.75f);
        script->SetTextScale(0.75f, 0.75f);
        line->SetTextAlign(MWIN_ALIGN_LEFT);
        check->SetTextAlign(MWIN_ALIGN_LEFT);
        // The bindings from here on take addresses of namespace-scope variables, which outlive the
        // screen. The register call has to match the variable's type: sound and colour are char,
        // level and row int, volume float.
        check->CheckboxRegisterCharVariable(&sound, 0);
        // The 3 is the length of levels and has to change with it.
        choice->ChoiceSetStrings(3, levels);
        choice->ChoiceRegisterIntVariable(&level, 0);
        list->ListSetStringsCallback(NUM_COLOURS, ColourText, nullptr);
        list->ListRegisterCharVariable(&colour);
        edit->TextEditRegisterTextVariable(name, sizeof(name));
        slider->SetRange(0, 100, 10, 1);
        slider->RegisterFloatVariable(&volume, 1, 0);
        slider->SetValueText(1, 6, 1, 0);
        panel->PanelSetStringsCallback(NUM_ROWS, 0, RowText, nullptr);
        panel->PanelRegisterIntVariable(&row, 0);
        script->SetScriptText(script_text);
        // Attached after the controls are created and bound, so ButtonsCallback has its pointers
        // to compare with.
        w->SetController(this);
        return true;
    }
    // Null is the sign of a control that does not exist: LogChanges, LogPlace and the label update
    // in ButtonsCallback test for it.
    void ClearButtonPointers() override
    {
        check = nullptr;
        choice = nullptr;
        list = nullptr;
        edit = nullptr;
        slider = nullptr;
        panel = nullptr;
        script = nullptr;
        line = nullptr;
        // The loop variable is a reference to the pointer; a plain copy would leave the array
        // unchanged.
        for (MWinButton *&b : popup_buttons)
            b = nullptr;
    }
    void StartingCB(void *) override { E2eLog("screen controls started"); }
    // Finds the sender by comparing pointers, then logs the field of info that belongs to that
    // kind of control. A popup button returns early, so it does not change the "Last:" label. Any
    // other button is logged by its id.
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override
    {
        const char *id = info->button_id;
        if (button == check)
            E2eLog("report Sound %d", info->checkbox_value);
        else if (button == choice)
            E2eLog("report Level %d", info->choice_sel);
        else if (button == list)
            E2eLog("report Colour %d event %d", info->list_pos, info->list_event);
        else if (button == edit)
            E2eLog("report Name event %d", info->text_event);
        else if (button == slider)
            E2eLog("report Volume %.0f", info->scroll_value);
        else if (button == panel)
            E2eLog("report Rows %d event %d flag %d", info->panel_pos, info->panel_event, info->panel_flag);
        else
        {
            for (int i = 0; i < NUM_FORMS; i++)
                if (button == popup_buttons[i])
                {
                    E2eLog("pressed %s", id);
                    // Set before the call, so that if the answer came while the popup was being
                    // opened, the clearing in PopupDone would stand.
                    open_form = forms[i];
                    if (!OpenPopup(button->GetMWin(), forms[i]))
                        E2eLog("FAIL: the %s popup did not open", forms[i]);
                    return true;
                }
            E2eLog("pressed %s", id);
        }
        if (line)
            line->SetTextF("Last: %s", id);
        return true;
    }
    // Needs a built layout, since slider and script are used here without a null test.
    void LogPlaces()
    {
        LogPlace("Sound", check);
        LogPlace("Level", choice);
        LogPlace("Colour", list);
        LogPlace("Name", edit);
        LogPlace("Volume", slider);
        LogPlace("Rows", panel);
        LogPlace("Text", script);
        E2eLog("thumb Volume %d %d", (int)slider->GetThumbStart(), (int)slider->GetThumbLength());
        // The script's scrollbar is not one of the stored controls, so it is fetched from the
        // script and left out if there is none.
        if (MWinVertScrollbar *bar = script->GetScrollbar())
            LogPlace("TextBar", bar);
        for (int i = 0; i < NUM_FORMS; i++)
            LogPlace(forms[i], popup_buttons[i]);
    }

    MWinCheckbox *check = nullptr;
    MWinChoice *choice = nullptr;
    MWinList *list = nullptr;
    MWinTextEdit *edit = nullptr;
    MWinHorzScrollbar *slider = nullptr;
    MWinPanel *panel = nullptr;
    MWinScriptButton *script = nullptr;
    MWinButton *line = nullptr;
    MWinButton *popup_buttons[NUM_FORMS] = {};
};

class TestScreens : public MWinScreens
{
public:
    explicit TestScreens(MWin *mwin) : MWinScreens(mwin, 0) {}
    // The screen is a member, destroyed after this body but before the base class. Removing the
    // screens here lets the base let go of it while it still exists.
    ~TestScreens() override { RemoveAllScreens(); }
    bool SetupAllScreensHook() override
    {
        controls.SetScreens(this);
        return AddScreen(SCREEN_CONTROLS, &controls);
    }
    ControlsScreen controls;
};

// What the log last said about each watched value; a change writes a "var" line.
struct Watched
{
    // Start values that the variables do not begin with, so the first tick logs the whole starting
    // state, such as "var sound 0". The strings below do the same with a control character, which
    // is why a "popup closed" line appears before any popup has opened.
    int editing = -99, sound = -99, level = -99, colour = -99, volume = -99, row = -99, panel_top = -99, script_top = -99;
    char name[32] = "\x01";
    char popup[48] = "\x01";
    char focus[MWIN_ID_SIZE] = "\x01";
};

class ControlsTestProgram : public E2eToolkitProgram<TestScreens>
{
public:
    Watched seen;

protected:
    void SetupToolkitHook() override
    {
        mwin->PopupSetStyle("", "", "Main", "", "Main", 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, -1, -1, 1);
    }

public:
    void GraphicsDeviceReadyCB() override
    {
        // A repeated call with the screen already on does nothing, so the screen is not started
        // twice and the places are not logged again.
        if (screens->IsOn())
            return;
        screens->SetCurrentScreen(SCREEN_CONTROLS);
        screens->Start(-1);
        // The checks and LogPlaces read the controls directly, so they have to follow Start.
        E2eCheck(mwin->GetWindowFromIDs("Controls", "CtrlWin", 1) != nullptr, "the controls window is built");
        E2eCheck(screens->controls.list && screens->controls.list->ListGetNum() == NUM_COLOURS,
                 "the list holds its entries");
        E2eCheck(screens->controls.script && screens->controls.script->IsScrollbarShown(),
                 "the script text needs its scrollbar");
        screens->controls.LogPlaces();
        mwin->ButtonsChanged();
    }
    void ExitCB() override
    {
        // Comes first, so anything logged while the toolkit is torn down stands before the closing
        // lines.
        DeleteToolkit();
        E2eLog("ticks %d in %.1f s", ticks, eng_main_current_time - started);
        E2eLog("cb ExitCB");
    }
    // A "var" line for every watched value that changed since the last tick.
    void LogChanges()
    {
        // Updates the stored copy together with writing the line, so a change is logged once. The
        // char variables widen to int on the way in.
        auto watch = [](const char *what, int now, int *was) {
            if (now != *was)
            {
                *was = now;
                E2eLog("var %s %d", what, now);
            }
        };
        watch("sound", sound, &seen.sound);
        watch("level", level, &seen.level);
        watch("colour", colour, &seen.colour);
        // Rounded to whole numbers, so small moves make no line: from 50 to 50.4 is silent, while
        // 50.6 logs 51.
        watch("volume", (int)lroundf(volume), &seen.volume);
        watch("row", row, &seen.row);
        // While the panel is missing no line is written and the last logged position is kept.
        if (screens && screens->controls.panel)
            watch("panel_top", (int)screens->controls.panel->PanelGetTopPos(), &seen.panel_top);
        if (screens && screens->controls.script)
            watch("script_top", (int)screens->controls.script->GetScrollPos(), &seen.script_top);
        // The && turns the answer into 0 or 1, and gives 0 when there is no toolkit.
        watch("editing", mwin && mwin->AnyTextEditActive(), &seen.editing);
        if (strcmp(name, seen.name) != 0)
        {
            // The copy needs to be at least as large as name, here 32 bytes each. A shortened copy
            // would differ from a long name on every tick and log it again and again.
            snprintf(seen.name, sizeof(seen.name), "%s", name);
            E2eLog("var name %s", name);
        }
        MWinButton *focused = mwin ? mwin->GetDesktop()->GetActiveButton() : nullptr;
        const char *id = focused ? focused->GetID() : "none";
        if (strcmp(id, seen.focus) != 0)
        {
            MWinCopyID(seen.focus, id);
            E2eLog("focus %s", id);
        }
        // Both conditions are needed, because open_form is set before the popup is up. Only the
        // state at the tick counts: going from one form straight to another within a tick logs the
        // new form with no "popup closed" between them.
        const char *popup = mwin && mwin->IsPopupOn() ? open_form : "";
        if (strcmp(popup, seen.popup) != 0)
        {
            snprintf(seen.popup, sizeof(seen.popup), "%s", popup);
            if (popup[0])
            {
                // The places go out before the "shown" line, so a reader waiting for that line
                // already has the coordinates.
                LogPopupPlaces();
                E2eLog("popup %s shown", popup);
            }
            else
                E2eLog("popup closed");
        }
    }
    void LogPopupPlaces()
    {
        LogPlace("OK", mwin->GetPopupOkButton());
        LogPlace("CANCEL", mwin->GetPopupCancelButton());
        LogPlace("NO", mwin->GetPopupNoButton());
        LogPlace("TEXTEDIT", mwin->GetPopupTextEdit());
        MWinWindow *w = mwin->GetPopupWindow();
        LogPlace("PANEL", w ? w->GetButtonFromID("PANEL", 0) : nullptr);
        LogPlace("SCRIPT", w ? w->GetButtonFromID("SCRIPT", 0) : nullptr);
    }
    char TickCB() override
    {
        // The screens are ticked first, so changes they make are logged in the same tick.
        TickScreens();
        LogChanges();
        // LogChanges has already run by now, so the starting values stand in the log ahead of this
        // line.
        if (ticks == 10)
            E2eLog("ready");
        // Ends the run after 600 seconds if the quit key has not done so.
        if (eng_main_current_time - started > 600)
        {
            E2eLog("time out");
            RequestQuit();
        }
        return true;
    }
    char InputCB(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override
    {
        if (type == ENG_INPUT_DOUBLE_CLICK)
            E2eLog("input double click");
        // The toolkit gets the input first, and what it uses goes no further. A Q typed into an
        // active text edit and taken there therefore does not quit the program; an unused one logs
        // "key 81 unused" and then "quit".
        if (PassInputToToolkit(type, p1, p2))
            return true;
        if (type == ENG_INPUT_KEY_DOWN)
            E2eLog("key %d unused", p1.i);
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
    return E2eInitProgram(new ControlsTestProgram, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

const char *MainGetProgramName()
{
    return "Corvella Controls Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &e2e_parms;
}

int main(int, char **argv)
{
    const char *log = getenv("CORVELLA_E2E_LOG");
    // Opened before the engine runs so that start-up lines have somewhere to go. Mode "w" drops
    // the lines of an earlier run, and without the variable the log goes to the working directory.
    e2e_log = fopen(log ? log : "toolkit_controls_program.log", "w");
    NativeUISetMessageBoxHandler(E2eAnswerBox);
    E2eSetWindowParms(640, 480);
    // This window reports double clicks (the game's does not), so that the panels' double-click
    // activation is driven too.
    e2e_parms.double_clicks = 1;
    return E2eRunAndReport(argv, 5);
}
