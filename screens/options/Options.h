#pragma once
// The options menu (screen 6): one window with a "Type" choice of the ten option pages; the
// chosen page's controls are built into the same window under the choice, and the page's
// controller then receives the window's ticks, drawing and control uses. Back leaves the page
// (and the screen), and every page change and Back write the display settings file.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinButton;
class MWinCollection;

// The pages in the order of the Type choice on this platform.
enum _OptionsPageType : signed char
{
    OPTIONS_PAGE_MAIN = 0,
    OPTIONS_PAGE_DISPLAY,
    OPTIONS_PAGE_SOUNDS,
    OPTIONS_PAGE_DECKS,
    OPTIONS_PAGE_BOARDS,
    OPTIONS_PAGE_STARTUP,
    OPTIONS_PAGE_CAMERAS,
    OPTIONS_PAGE_LIGHTS,
    OPTIONS_PAGE_SYSTEM,
    OPTIONS_PAGE_KEYS,
    OPTIONS_NUM_PAGE_TYPES
};

// A screen that can also be shown as a page of the options menu.
class OptionsPage
{
public:
    // Appends the page's desktop controls to the window.
    virtual bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) = 0;
    // The page's controller (its StartingCB, TickCB, RenderCB and ButtonsCallback serve the page).
    virtual MWinCollectionController *GetPageController() = 0;
    // The page is left inside the options menu (a page change or Back).
    virtual void LeaveOptionsPage() {}
    // Back while a page shows an inner page of its own (the board editor inside the Boards page):
    // the inner page closes and true is returned, and the options menu shows the page again.
    virtual bool CloseInnerPage() { return false; }

protected:
    ~OptionsPage() = default;
};

// What the options menu asks of the screen registry: the controllers of its pages and itself.
class OptionsPageSource
{
public:
    // The page of a type, null when this build has no such page.
    virtual OptionsPage *GetOptionsPage(int type) = 0;
    // The options menu's controller (screen 6), null when it does not exist.
    virtual MWinCollectionController *GetOptionsController() = 0;

protected:
    ~OptionsPageSource() = default;
};

class OptionsCollectionController : public MWinFullScreenController
{
public:
    explicit OptionsCollectionController(MWinScreens *screens);
    virtual ~OptionsCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_TypeBg = nullptr;
    MWinButton *m_Type = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class OptionsCC : public OptionsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_OPTIONS;
    static constexpr const char *SCREEN_NAME = "OptionsCC";
    static const char *ScreenControlId(int i);

    explicit OptionsCC(MWinScreens *screens);
    ~OptionsCC() override = default;

    void StartingCB(void *data) override;
    void TickCB() override;
    // The page shown's.
    double NextPollTime(double now) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Fills the page-type table and the page count.
    void SetupTypes();
    int GetPageCount() const { return m_page_count; }
    // The Type index of a page kind, -1 when the platform has none.
    int GetTypeIndex(int page) const;
    // True when type is the page shown now; a negative type is reported and gives false.
    bool IsMenuType(signed char type);
    bool IsMainPage();
    bool IsDecksPage();
    bool IsBoardsPage();
    bool IsCamerasPage();
    bool IsLightsPage();
    // The Type entry text of a page type; "?" (reported) for any other.
    const char *GetTypeHeading(int type);
    // The window title of a page type; "?" for any other.
    static const char *GetPageTitle(int type);

    // Rebuilds the window for the page chosen in "Type"; with info (the player changed it) the
    // page shown before is left first.
    void TypeCB(_MWinButtonCallbackInfo *info);
    // Leaves the current page; with leave also the options screen.
    void BackCB(bool leave);
    // Lays the page out under "Type"; a page passes its own background control. Does nothing
    // without the options window (a page shown as a screen of its own).
    void MoveButtons(MWinButton *background);

private:
    OptionsPageSource *Source() const;
    OptionsPage *CurrentPage() const;
    int CurrentType() const;

    char m_page_background_id[32] = {};
    signed char m_types[OPTIONS_NUM_PAGE_TYPES];
    signed char m_page_count = 0;
};

// The options menu's controller of the registry, or null: the pages call its MoveButtons
// through this at the end of their StartingCB.
void OptionsControlMoveButtons(MWinScreens *screens, MWinButton *background);
// The strings callback of the Type choice.
const char *OptionsControlGetTypeStringsCB(int entry, MWinButton *button, void *options_cc);
