// A whole-program test of the toolkit's table, graph, pie chart, colour control and file chooser
// on the real window, device and platform layer. One screen shows a table of players (sortable
// headings, row selection), a graph of a known series, a pie chart of 3 of 4 and the colour
// control; its "Choose" button opens the file chooser on the folder named by
// CORVELLA_E2E_PICTURES. Every report of the controls, every folder the chooser shows, every
// preview it finishes and its result go to the log named by CORVELLA_E2E_LOG, which
// toolkit_widgets_test.sh reads while it drives the pointer and the keys with xdotool.
//
// The window is 640 x 480 pixels, so window pixels are the toolkit's virtual units.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngWinMain.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/GetFileWin.h"
#include "mwin/MWin.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinGraph.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinTabPanel.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "screens/main/KivMWin.h"
#include "tests/e2e/E2eSupport.h"

#include <stdlib.h>
#include <string.h>
#include <string>

namespace
{
const unsigned SCREEN_WIDGETS = 'WIDG';
const int KEY_QUIT = 'Q';

// Logs the box and answers OK at once, so that the run doesn't wait for a person. A null text or
// caption is logged as empty.
int AnswerBox(const char *text, const char *caption, unsigned)
{
    E2eLog("box %s: %s", caption ? caption : "", text ? text : "");
    return NUI_ID_OK;
}

// PLAYERS and SCORES run in parallel: the same index gives a player and that player's score, so
// row 4 is Edith with 2030. Add or remove entries in both, and change the row count passed to
// SetEntryCallback to match.
const char *const PLAYERS[] = {"Ada", "Bruno", "Clara", "Dev", "Edith", "Farid", "Greta", "Hugo"};
const int SCORES[] = {420, 1310, 880, 95, 2030, 640, 1200, 310};

// Supplies the table's texts on demand. A negative row asks for a heading; other rows index the
// arrays unchecked, so they must stay below 8. Score texts share one static buffer, which the next
// score overwrites, so a caller can't hold two of them at once.
const char *PlayerCell(int row, int column, MWinTabPanel *)
{
    static char text[32];
    if (row < 0)
        return column == 0 ? "Player" : "Score";
    if (column == 0)
        return PLAYERS[row];
    snprintf(text, sizeof(text), "%d", SCORES[row]);
    return text;
}

// Shared by the screen, which opens it, the program, which ticks and ends it, and ChooserDone,
// which reads its result.
GetFileWin chooser;
// Carries the picked file from ChooserDone to TickCB, which shows it and clears the string. Empty
// means that nothing is waiting.
std::string chosen;

// Result 1 means a file was picked and 0 that the chooser was cancelled; other values pass without
// a log line. The screen isn't touched here: the name is only stored for the next step of TickCB.
void ChooserDone(GetFile *, char result, void *)
{
    if (result == 1)
    {
        const char *file = chooser.GetFilename();
        chosen = file ? file : "";
        E2eLog("chosen %s", chosen.c_str());
    }
    else if (result == 0)
        E2eLog("chooser cancelled in %s", chooser.GetLastDir() ? chooser.GetLastDir() : "?");
}

class WidgetsScreen : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Widgets"); }

    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info;
        // Zeroing the struct leaves every field not set below at 0, among them the title-bar and
        // hide-button switches and the window's position.
        memset(&info, 0, sizeof(info));
        info.w = 640;
        info.h = 480;
        strcpy(info.title_bar_texbut_id, MWIN_TEXBUT_NONE);
        strcpy(info.background_texbut_id, MWIN_TEXBUT_NONE);
        strcpy(info.font_id, "Main");
        MWinWindow *w = collection->AddWindow("WidgetsWin", &info);
        if (!w)
            return false;
        table = MWinTabPanel::Add(w, "Table", MWIN_TEXBUT_DEFAULT, 20, 20, 300, 204);
        graph = MWinGraph::Add(w, "Graph", MWIN_TEXBUT_NONE, 370, 20, 250, 140);
        pie = w->AddButton("Pie", MWIN_BUTTON_PIE, MWIN_TEXBUT_NONE, "", 370, 200, 120, 120);
        // The colour control starts as an ordinary button of the colour type, and From gives the
        // MWinColour pointer for it, which is tested with the others below.
        colour = MWinColour::From(
            w->AddButton("Colour", MWIN_BUTTON_COLOUR, MWIN_TEXBUT_NONE, "", 20, 250, 300, 64));
        choose = w->AddButton("Choose", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Choose", 500, 240, 120, 40);
        line =
            w->AddButton("Line", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "No picture chosen", 20, 340, 600, 30);
        if (!table || !graph || !pie || !colour || !choose || !line)
            return false;
        // The casts are needed because a braced list in a range-based for must hold one type. The
        // pie and the colour control are left out; both were made with an empty text.
        for (MWinButton *b :
             {static_cast<MWinButton *>(table), static_cast<MWinButton *>(graph), choose, line})
        {
            b->SetFont("Main");
            b->SetTextColour(1, 1, 1, 1);
        }
        // The numbers have to agree with what PlayerCell can answer: eight rows and two columns.
        table->SetEntryCallback(8, 2, 8, PlayerCell);
        table->SetHeading(1, 1, 1, 1, 0, 1, 24);
        table->SetColumnWidthPercentage(0, 60);
        table->SetColumnWidthPercentage(1, 40);
        table->SetColumnTextAlign(0, MWIN_ALIGN_LEFT);
        table->SetTextScale(0.8f, 0.8f);
        graph->SetStyle(0, 1, 2, 0, 4, 2, 2, 8, 0);
        graph->SetColours(0.8f, 0.8f, 0.8f, 0.9f, 0.9f, 0.3f, 0.3f, 0.9f, 1);
        graph->SetTexts("100%", "0%", "1", "5");
        graph->SetMarks(0, 4, 5, 0, 100, 5);
        // Five values for the five marks set up above, each within the 0 to 100 range given there.
        // Index 3, for example, gets 90, the highest.
        const double values[] = {10, 60, 35, 90, 75};
        for (int i = 0; i < 5; i++)
            graph->SetMarkValue(i, values[i]);
        // 3 of 4 is 0.75, which GraphicsDeviceReadyCB reads back from the pie's first layer.
        // Change the two together.
        pie->PieSetValues(3, 4);
        colour->Set(0.2f, 0.4f, 0.9f, 0);
        w->SetController(this);
        return true;
    }
    // The code outside this class that uses these members, in GraphicsDeviceReadyCB and TickCB,
    // tests them for null, so clearing them here keeps it from following old pointers.
    void ClearButtonPointers() override
    {
        table = nullptr;
        graph = nullptr;
        colour = nullptr;
        pie = choose = line = nullptr;
    }
    void StartingCB(void *) override { E2eLog("screen widgets started"); }
    // Tells the controls apart by pointer. The pie and the two labels have no branch, so a report
    // from them would be accepted without a log line.
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override
    {
        if (button == table)
        {
            if (info->table_heading_clicked)
                E2eLog("table sort %d %d", table->GetSortColumn(), table->GetSortDirection());
            else
                E2eLog("table row %d selected %d reason %d", info->table_row, info->table_row_selected,
                       info->table_flag);
        }
        else if (button == colour || button->GetOwnerControl() == colour)
        {
            // The outer test also catches controls owned by the colour control. Their reports end
            // here unlogged, so one change isn't written once for the part and again for the
            // whole.
            if (button == colour)
                E2eLog("colour %.2f %.2f %.2f drag %d", colour->GetColour()[0], colour->GetColour()[1],
                       colour->GetColour()[2], info->colour_dragging);
        }
        else if (button == choose)
        {
            const char *folder = getenv("CORVELLA_E2E_PICTURES");
            // The call only opens the chooser; the pick or the cancel arrives later through
            // ChooserDone. So "open" in the log means started, not finished. The nulls after "gif"
            // fill the unused extension slots.
            const bool ok =
                chooser.StartGetFile(GetMWin(), "Choose a picture", folder, 1, 0, ChooserDone, nullptr, "bmp",
                                     "jpg", "tga", "png", "gif", nullptr, nullptr, nullptr, nullptr, nullptr);
            E2eLog("chooser %s", ok ? "open" : "refused");
        }
        return true;
    }

    MWinTabPanel *table = nullptr;
    MWinGraph *graph = nullptr;
    MWinColour *colour = nullptr;
    MWinButton *pie = nullptr, *choose = nullptr, *line = nullptr;
};

class TestScreens : public MWinScreens
{
public:
    explicit TestScreens(MWin *mwin) : MWinScreens(mwin, 0) {}
    // As a member, widgets is destroyed before the base class, so the base has to let go of the
    // screen here, while it still exists.
    ~TestScreens() override { RemoveAllScreens(); }
    bool SetupAllScreensHook() override
    {
        widgets.SetScreens(this);
        return AddScreen(SCREEN_WIDGETS, &widgets);
    }
    WidgetsScreen widgets;
};

class WidgetsTestProgram : public EngProgram
{
public:
    MWin *mwin = nullptr;
    TestScreens *screens = nullptr;
    EngFont *font = nullptr;
    int ticks = 0;
    double started = 0;
    std::string folder;
    // True from the tick on which a preview request is first seen until LogChooser has logged its
    // outcome, so each request is noted once.
    bool preview_pending = false;
    std::string previewed;

    // The toolkit comes first, because the skin, the fonts and the screens are all set up on it.
    // The font is registered by pointer while still empty and filled later in
    // CreateGraphicsObjectsCB, so the object must not be replaced in between.
    char InitCB(char *) override
    {
        SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        SetMainLoopType(0);
        mwin = new MWin(nullptr);
        E2eCheck(KivMWinSetupTexturesAndTexButs(mwin), "the interface skin is set up");
        E2eCheck(KivMWinSetupControlMetrics(mwin), "the control metrics are set");
        font = new EngFont;
        // Here 0 is the success value, unlike the neighbouring calls, whose results are used as
        // plain true or false.
        E2eCheck(mwin->GetFonts()->AddUserFontPointer("Main", font) == 0, "the main font is registered");
        screens = new TestScreens(mwin);
        E2eCheck(screens->SetupAllScreens(), "the screens are set up");
        return 1;
    }
    // A font that can't be made is reported through E2eCheck only. The answer to the engine comes
    // from the toolkit alone.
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
    // Does its work only while the screens are off, so a repeated call doesn't start them again.
    // Start has to come before the checks, which read the controls that BuildCollectionLayout
    // stored in the screen.
    void GraphicsDeviceReadyCB() override
    {
        if (screens->IsOn())
            return;
        screens->SetCurrentScreen(SCREEN_WIDGETS);
        screens->Start(-1);
        WidgetsScreen &s = screens->widgets;
        // Eight rows on a page for eight players means that nothing needs scrolling, hence the
        // check for no scrollbar.
        E2eCheck(s.table && s.table->GetRowsPerPage() == 8 && !s.table->HasScrollbar(),
                 "the table shows 8 rows");
        E2eCheck(s.graph && s.graph->GetHorzTickX().size() == 5, "the graph has its ticks");
        // Starts at 0, so a layer that can't be read doesn't pass for 0.75. The exact comparison
        // is sound because 0.75 has an exact float form.
        float f = 0;
        E2eCheck(s.pie && s.pie->PieGetLayer(0, nullptr, nullptr, &f) && f == 0.75f, "the pie shows 3 of 4");
        // Logs the middle of the thumb and of the bar's height, giving the driver script a point
        // to press. A thumb starting at 100 with length 20 gives 110; fractions are cut off.
        MWinHorzScrollbar *value = s.colour ? s.colour->GetBar(2) : nullptr;
        if (value)
            E2eLog("value thumb %d %d",
                   static_cast<int>(value->GetThumbStart() + value->GetThumbLength() / 2),
                   static_cast<int>(value->GetScreenAreaP()->y + value->GetScreenAreaP()->height / 2));
        mwin->ButtonsChanged();
    }
    // The order matters: the chooser was opened on the toolkit and the screens were built with it,
    // so both end before it is deleted. The font goes last, because the toolkit holds its pointer.
    // The members are nulled for the callbacks that test them.
    void ExitCB() override
    {
        chooser.EndGetFile();
        delete screens;
        screens = nullptr;
        delete mwin;
        mwin = nullptr;
        delete font;
        font = nullptr;
        E2eLog("cb ExitCB");
    }
    // Before the chooser's tick: remembers a requested preview's file.
    void NotePreviewRequest()
    {
        GetFile *gf = chooser.IsRunning() ? chooser.GetGetFile() : nullptr;
        // Leaves at once when no preview is under way or the current one is already noted, so
        // previewed keeps the name of the request being waited for.
        if (!gf || gf->GetPreviewState() == 0 || preview_pending)
            return;
        const char *file = gf->GetSelectedFileWithPath();
        // Keeps the part after the last slash, so "/pics/a.bmp" is logged as "a.bmp". A name
        // without a slash is kept whole.
        const char *slash = strrchr(file, '/');
        previewed = slash ? slash + 1 : file;
        preview_pending = true;
    }
    // After it: the folder shown and the outcome of a finished preview.
    void LogChooser()
    {
        GetFile *gf = chooser.IsRunning() ? chooser.GetGetFile() : nullptr;
        // Forgetting the folder when the chooser closes makes the next opening log it again, even
        // if it is the same one.
        if (!gf)
        {
            folder.clear();
            preview_pending = false;
            return;
        }
        if (folder != gf->GetCurrentDir())
        {
            folder = gf->GetCurrentDir();
            E2eLog("folder %s entries %d", folder.c_str(), gf->GetNumEntries());
        }
        // State 0 alone would also fit a chooser that was never asked for a preview; together with
        // the pending flag it means the noted one has finished.
        if (preview_pending && gf->GetPreviewState() == 0)
        {
            MWinButton *preview = chooser.GetController()->m_preview;
            E2eLog("preview %s %s", preview->GetPictureKind() ? "shown" : "none", previewed.c_str());
            preview_pending = false;
        }
    }
    // The two helpers must stay on either side of chooser.Tick: the first sees a request before
    // the tick can finish it, the second sees what the tick left behind.
    char TickCB() override
    {
        if (ticks++ == 0)
            started = eng_main_current_time;
        if (screens)
            screens->Tick();
        NotePreviewRequest();
        chooser.Tick();
        LogChooser();
        // If the line doesn't exist at the moment, the name stays in chosen and is tried again on
        // the next tick.
        if (!chosen.empty() && screens && screens->widgets.line)
        {
            screens->widgets.line->SetTextF("Chosen: %s", chosen.c_str());
            chosen.clear();
        }
        if (ticks == 10)
            E2eLog("ready");
        if (eng_main_current_time - started > 100)
        {
            E2eLog("time out");
            RequestQuit();
        }
        return true;
    }
    // Draws from back to front: the screens' first stage, the windows, the screens' second stage,
    // then the popups on top. While a popup is on, the second stage is left out.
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
    char InputCB(_EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override
    {
        // A move carries its position as floats. memcpy hands on their bits unconverted, so 1.0f
        // arrives as 0x3F800000 and not as 1; a plain cast here would change what HandleInputEvent
        // receives.
        int a = p1.i, b = p2.i;
        if (type == ENG_INPUT_MOUSE_MOVE)
        {
            memcpy(&a, &p1.f, sizeof(a));
            memcpy(&b, &p2.f, sizeof(b));
        }
        if (mwin && mwin->HandleInputEvent(type, a, b))
            return true;
        // While the chooser is running, Q doesn't quit, even if the toolkit leaves the key unused.
        if (type == ENG_INPUT_KEY_DOWN && p1.i == KEY_QUIT && !chooser.IsRunning())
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
    return E2eInitProgram(new WidgetsTestProgram, instance, command_line, exit_code);
}

void MainDeleteMainProgram()
{
    E2eDeleteProgram();
}

const char *MainGetProgramName()
{
    return "Corvella Widgets Test";
}

_EngCreateWindowParms *MainGetCreateWindowParms()
{
    return &e2e_parms;
}

int main(int, char **argv)
{
    // The log has to be open before the box handler and the program start writing to it.
    const char *log = getenv("CORVELLA_E2E_LOG");
    e2e_log = fopen(log ? log : "toolkit_widgets_program.log", "w");
    NativeUISetMessageBoxHandler(AnswerBox);
    E2eSetWindowParms(640, 480);
    return E2eRunAndReport(argv, 5);
}
