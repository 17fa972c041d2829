/*
 * Builds the country screen from a table of four controls, fills its list and confirms the choice.
 * StartingCB connects the list's callbacks, selects the user's own country, applies the layout
 * offsets and loads the flags. While the list draws, the row callback records each row in the
 * controller; RenderCB then draws the flags beside the recorded rows and empties the record for
 * the next frame. The Continue button and the list's confirm event both end in
 * CountryControlContinueCB.
 */
#include "screens/players/CountryScreen.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngDevice.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "screens/players/Country.h"

#include <cstring>

namespace
{
const float W = 0.7f;
// Indexes for the control table, the slots and the layout arrays. The order must match the rows of
// kCountryControls and the controls array in StartingCB.
enum
{
    TITLE,
    CONTINUE,
    PANEL,
    NOTE,
    NUM_CONTROLS
};
// "Country" and "Continue" are also the strings ButtonsCallback compares with, so rename them in
// both places.
const _UserScreenControl kCountryControls[NUM_CONTROLS] = {
    {"Title", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "SELECT YOUR COUNTRY", 189, 18, 262, 18, 1.3f, 1.42f,
     MWIN_ALIGN_CENTRE, 1, 1, 1, 0.75f, "Country_Title"},
    {"Continue", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Continue", 250, 425, 140, 35, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, "Common_ButtonContinue"},
    {"Country", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, " unset", 169.5f, 50, 301, 323, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, nullptr},
    {"Note", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "Your country is displayed in network games.", 40, 380, 560,
     33, 1, 1.1f, MWIN_ALIGN_CENTRE, 1, 1, 1, W, "Country_Note"},
};

// The vertical position and height of the four controls as first built, for the layout offsets.
bool country_originals_taken = false;
float country_original_y[NUM_CONTROLS];
float country_original_h[NUM_CONTROLS];

// The flags beside the rows, on the desktop layout.
const float COUNTRY_FLAG_W = 20;
const float COUNTRY_FLAG_H = 10;
// Added to the flag's height, with half of it added to the vertical position.
const float COUNTRY_FLAG_MARGIN = 2;

// The controller is the pointer given to PanelSetEntryRenderCB and must be a CountryCC. Nothing is
// drawn here, only recorded for RenderCB.
void CountryRowRenderCB(MWinButton *, _Dimension *row, _MWinTextureState, int entry, void *controller)
{
    if (controller && row)
        static_cast<CountryCC *>(controller)->NoteVisibleRow(entry, row);
}
} // namespace

// --- Layout ---

CountryCollectionController::CountryCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Country")
{
    ClearButtonPointers();
    if (screens)
        SetScreensVar(screens);
}

void CountryCollectionController::SetScreensVar(MWinScreens *screens)
{
    UserScreensCheckScreensVar(screens, ENG_FUNC);
    SetScreens(screens);
}

bool CountryCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // The members are set only when all controls were added; on failure they keep their former
    // values.
    MWinButton *slots[NUM_CONTROLS] = {};
    if (!UserScreensAddControls(window, kCountryControls, NUM_CONTROLS, slots))
        return false;
    m_title = slots[TITLE];
    m_continue = slots[CONTINUE];
    m_panel = slots[PANEL];
    m_note = slots[NOTE];
    return true;
}

// Only forgets the pointers; the controls are not deleted here.
void CountryCollectionController::ClearControlPointers()
{
    m_title = m_continue = m_panel = m_note = nullptr;
}

// --- Behaviour ---

CountryCC::CountryCC(MWinScreens *screens, UserScreens *userScreens)
    : CountryCollectionController(screens), m_user_screens(userScreens)
{
    DebugExitIfFalse(userScreens != nullptr, ENG_FUNC, "No user screens");
}

void CountryCC::StartingCB(void *)
{
    MWinPanel *panel = MWinPanel::From(m_panel);
    if (!panel)
    {
        DebugErrorCode(ENG_FUNC, 'DNEX');
        return;
    }
    // The panel keeps a pointer to this controller for its callbacks, so the controller must live
    // as long as they can run.
    panel->PanelSetStringsCallback(COUNTRY_NUM_COUNTRIES, -1, CountryPanelTextCB, this);
    panel->PanelSetEntryRenderCB(CountryRowRenderCB, this);
    const int own = CountryGetLocalCountryPos();
    if (own >= 0)
    {
        // The position is set first because the centring works from it. Without a known own
        // country the list's position is left alone.
        panel->PanelSetPos(own, 0, 0);
        panel->PanelCentreOnPos();
    }

    MWinButton *controls[NUM_CONTROLS] = {m_title, m_continue, m_panel, m_note};
    // Taken once and kept, so that each start applies the offsets to the same base. Reading the
    // current positions instead would add them up: a top offset of 10 would move y 50 to 60, then
    // to 70.
    if (!country_originals_taken)
    {
        for (int i = 0; i < NUM_CONTROLS; i++)
        {
            country_original_y[i] = controls[i] ? controls[i]->GetAreaP()->y : kCountryControls[i].y;
            country_original_h[i] = controls[i] ? controls[i]->GetAreaP()->height : kCountryControls[i].h;
        }
        country_originals_taken = true;
    }
    float top = 0, bottom = 0;
    CountryGetLayoutOffsets(&top, &bottom);
    if (top != 0 || bottom != 0)
    {
        // With the table's positions, top 10 and bottom 20: the title goes from 18 to 28, Continue
        // from 425 to 405 and the note from 380 to 360. The panel moves from 50 to 60 and shrinks
        // from 323 to 293, so its lower edge rises by 20.
        const float y[NUM_CONTROLS] = {country_original_y[TITLE] + top, country_original_y[CONTINUE] - bottom,
                                       country_original_y[PANEL] + top, country_original_y[NOTE] - bottom};
        const float h[NUM_CONTROLS] = {country_original_h[TITLE], country_original_h[CONTINUE],
                                       country_original_h[PANEL] - top - bottom, country_original_h[NOTE]};
        for (int i = 0; i < NUM_CONTROLS; i++)
            if (controls[i])
            {
                const _Dimension *a = controls[i]->GetAreaP();
                controls[i]->SetPosAndSize(a->x, y[i], a->width, h[i]);
            }
    }
    CountryCreateGraphics();
}

void CountryCC::NoteVisibleRow(int entry, const _Dimension *row)
{
    // Rows beyond the 64th are dropped and get no flag. The rectangle is copied, so the caller's
    // need not last.
    if (m_num_rows < (int)(sizeof(m_rows) / sizeof(m_rows[0])))
        m_rows[m_num_rows++] = {entry, *row};
}

void CountryCC::RenderCB(_MWinRenderStage stage)
{
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS)
        return;
    // The record is emptied before the early returns below, or rows from a frame that drew no
    // flags would pile up and show later.
    const int count = m_num_rows;
    m_num_rows = 0;
    if (!eng_current_device || !m_panel || count == 0 || !m_panel->IsShown())
        return;
    const bool prepared = eng_current_device->PrepareFor2DIfNeeded(true);
    eng_current_device->EnableBlendingType(1);
    // The flags lie left of the rows: the clip takes the list's height and reaches out to them.
    const _Dimension *area = m_panel->GetScreenAreaP();
    // This is 30, enough for a flag that starts 21 to the left of its row.
    const float reach = 1.5f * COUNTRY_FLAG_W;
    if (m_panel->TurnOnCropToArea(area->x - reach, area->y, area->width + reach, area->height))
    {
        // The first row sets the height for all: rows 8 high give 8, rows of 10 or more give 10.
        const float h =
            count > 0 && m_rows[0].area.height < COUNTRY_FLAG_H ? m_rows[0].area.height : COUNTRY_FLAG_H;
        for (int i = 0; i < count; i++)
        {
            const int n = m_rows[i].entry;
            if (n < 0 || n >= COUNTRY_NUM_COUNTRIES)
                continue;
            const _Dimension &r = m_rows[i].area;
            // A row at x 200, y 100 and 16 high gives a flag at x 179, y 104.5, 20 wide and 12
            // high.
            const _Dimension flag = {r.x - COUNTRY_FLAG_W - 1,
                                     r.y + r.height / 2 + COUNTRY_FLAG_MARGIN / 2 + 0.5f - h / 2,
                                     COUNTRY_FLAG_W, h + COUNTRY_FLAG_MARGIN};
            CountryDrawFlag(n, &flag);
        }
        m_panel->TurnOffCrop();
    }
    eng_current_device->DisableBlending();
    // Restored only if the call above did the switch, so a 2D state set up by someone else is left
    // in place.
    if (prepared)
        eng_current_device->RestoreAfter2D();
}

bool CountryCC::ButtonsCallback(MWinButton *, _MWinButtonCallbackInfo *info)
{
    if (!info)
        return false;
    if (!strcmp(info->button_id, "Country"))
    {
        // Only event 1 confirms; the list's other events are still reported as handled.
        if (info->panel_event == 1)
            CountryControlContinueCB(m_mwin, this);
        return true;
    }
    if (!strcmp(info->button_id, "Continue"))
    {
        CountryControlContinueCB(m_mwin, this);
        return true;
    }
    return false;
}

void CountryControlContinueCB(MWin *mwin, CountryCC *controller)
{
    DebugExitIfFalse(mwin != nullptr, ENG_FUNC, "No mwin");
    DebugExitIfFalse(controller != nullptr, ENG_FUNC, "No controller");
    // Keeps the pointers from being used should the checks above return.
    if (!mwin || !controller)
        return;
    MWinPanel *panel = MWinPanel::From(controller->GetPanel());
    if (!panel)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // Every row is a country, the first one too; only a list without a cursor has no choice.
    const int pos = panel->PanelGetPos();
    // A position outside the table gives null here; the message then asks for a choice and the
    // screen stays open.
    const _CountryInfo *country = CountryGetCountryInfo(pos);
    if (!country)
    {
        mwin->PopupMessage(nullptr, EngLanguagesGetStringOrDefault("Country_PleaseSelectACountryFirst",
                                                                   "Please select a country first"));
        return;
    }
    // Stored before the callback runs, so the callback can already read the new code.
    CountrySetChosenCountryCode(country->code);
    if (CountryGetReleaseAfterChoice())
        CountryReleaseGraphics();
    void *user = nullptr;
    CountryContinueCB callback = CountryGetContinueCallback(&user);
    // A callback takes over the navigation completely: GoBack is called only when none is set.
    if (callback)
        callback(user);
    else if (controller->GetScreens())
        controller->GetScreens()->GoBack();
}

const char *CountryPanelTextCB(int entry, MWinButton *, void *)
{
    const _CountryInfo *country = CountryGetCountryInfo(entry);
    return country ? country->name : "";
}

// Uses the same table that builds the controls, so the ids cannot drift apart from them.
const char *CountryCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kCountryControls, i);
}
