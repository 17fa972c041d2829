// The display options page: its layout table and what its controls do.

#include "screens/options/Display.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScrollbar.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

// Outlives the page object, so opening the page anew doesn't bring the battery message back.
bool display_battery_message_shown = false;

namespace
{
using Def = _OptionsControlDef<DisplayCollectionController>;
using C = DisplayCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, L = MWIN_BUTTON_LIST,
                      S = MWIN_BUTTON_HORZ_SCROLLBAR;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign R = MWIN_ALIGN_RIGHT, M = MWIN_ALIGN_CENTRE;

// Rows pair a right-aligned label with its control, 5 or 10 units apart: AlignText ends at 110 +
// 155 = 265 and Align starts at 270. Widening a label to the right therefore means moving its
// control too.
const Def kDisplayControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 81, 94, 478, 292, M},
    {&C::m_AlignText, "AlignText", P, NONE, "Card Alignment", "Display_AlignText", 110, 102, 155, 17, R},
    {&C::m_Align, "Align", CH, DEF, " ", nullptr, 270, 102, 250, 17, M},
    {&C::m_SpacingText, "SpacingText", P, NONE, "Card Spacing", "Display_SpacingText", 110, 122, 155, 17, R},
    {&C::m_Spacing, "Spacing", CH, DEF, " ", nullptr, 270, 122, 250, 17, M},
    {&C::m_DeckNumText, "DeckNumText", P, NONE, "Number of Cards in Deck Indicator", "Display_DeckNumText", 145, 142,
     240, 17, R},
    {&C::m_DeckNum, "DeckNum", CH, DEF, " ", nullptr, 395, 142, 125, 17, M},
    {&C::m_HideMenuText, "HideMenuText", P, NONE, "Hide Menu Button", "Display_HideMenuText", 145, 171, 160, 17, R},
    {&C::m_HideMenu, "HideMenu", CH, DEF, " ", nullptr, 315, 171, 180, 17, M},
    {&C::m_ShowTimeText, "ShowTimeText", P, NONE, "Show Game Time", "Display_ShowTimeText", 145, 190.8f, 160, 17, R},
    {&C::m_ShowTime, "ShowTime", CH, DEF, " ", nullptr, 315, 190.8f, 180, 17, M},
    {&C::m_TimeFormatText, "TimeFormatText", P, NONE, "Game Time Format", "Display_TimeFormatText", 145, 210.6f, 160,
     17, R},
    {&C::m_TimeFormat, "TimeFormat", CH, DEF, " ", nullptr, 315, 210.6f, 180, 17, M},
    {&C::m_ShowScoresText, "ShowScoresText", P, NONE, "Show Game Score", "Display_ShowScoresText", 145, 230.4f, 160,
     17, R},
    {&C::m_ShowScores, "ShowScores", CH, DEF, " ", nullptr, 315, 230.4f, 180, 17, M},
    {&C::m_ShowClockText, "ShowClockText", P, NONE, "Show Clock", "Display_ShowClockText", 145, 250.2f, 160, 17, R},
    {&C::m_ShowClock, "ShowClock", CH, DEF, " ", nullptr, 315, 250.2f, 180, 17, M},
    {&C::m_ScoresTimeBlendText, "ScoresTimeBlendText", P, NONE, "Transparency", "Display_ScoresTimeBlendText", 145,
     270, 160, 17, R},
    {&C::m_ScoresTimeBlend, "ScoresTimeBlend", S, DEF, " ", nullptr, 315, 270, 180, 17, M},
    {&C::m_ShowBatteryText, "ShowBatteryText", P, NONE, "Show Battery Indicator", "Display_ShowBatteryText", 85, 300,
     235, 17, R},
    {&C::m_ShowBattery, "ShowBattery", L, DEF, "Row 1", nullptr, 325, 300, 230, 17, M},
    {&C::m_BatteryPosText, "BatteryPosText", P, NONE, "Battery Indicator Position", "Display_BatteryPosText", 85, 320,
     235, 17, R},
    {&C::m_BatteryPos, "BatteryPos", CH, DEF, " ", nullptr, 325, 320, 230, 17, M},
    {&C::m_FlashBatteryText, "FlashBatteryText", P, NONE, "Flash Indicator When Less Than",
     "Display_FlashBatteryText", 85, 340, 235, 17, R},
    {&C::m_FlashBattery, "FlashBattery", S, DEF, " N %", nullptr, 325, 340, 230, 17, M},
    {&C::m_BatteryTransText, "BatteryTransText", P, NONE, "Battery Indicator Transparency",
     "Display_BatteryTransText", 85, 360, 235, 17, R},
    {&C::m_BatteryTrans, "BatteryTrans", S, DEF, " ", nullptr, 325, 360, 230, 17, M},
};
const _OptionsControlStyle kDisplayStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1};

// Ties a choice control to one byte of the options, so the page needs no code to copy values back.
// The control is given the field's address, so the options must stay in place while it is in use.
// A button that isn't a choice is skipped.
void BindChoice(MWinButton *button, int entries, const char *token, EngUInt8 *field)
{
    if (MWinChoice *choice = MWinChoice::From(button))
    {
        choice->ChoiceSetStringsLanguageToken(entries, token);
        choice->ChoiceRegisterCharVariable(reinterpret_cast<char *>(field), 0);
    }
}

void EnableBoth(MWinButton *a, MWinButton *b, bool on)
{
    for (MWinButton *x : {a, b})
    {
        // A missing label or control is skipped, and the other one is still switched.
        if (!x)
            continue;
        if (on)
            x->Enable();
        else
            x->Disable();
    }
}
} // namespace

// Places the gauge at the middle of one edge of the 640 x 480 virtual screen: 0 bottom, 1 top, 2
// left, otherwise right. Centred means 300 + 40 / 2 = 320 across or 220 + 40 / 2 = 240 down; the
// side places leave 4 units, as 622 + 14 = 636. The default also catches a stored position outside
// 0 to 3.
_DisplayBatteryPlace DisplayBatteryPlaceForPosition(int position)
{
    switch (position)
    {
    case 0: return {true, 300, 463, 40, 14};
    case 1: return {true, 300, 2, 40, 14};
    case 2: return {false, 4, 220, 14, 40};
    default: return {false, 622, 220, 14, 40};
    }
}

// --- Layout ---

DisplayCollectionController::DisplayCollectionController(MWinScreens *screens) : OptionsPageLayout(screens, "Display", ENG_FUNC)
{
}

void DisplayCollectionController::ClearControlPointers()
{
    // The slots come from the layout table, so a new row there is cleared here as well.
    for (const Def &d : kDisplayControls)
        this->*d.slot = nullptr;
}

bool DisplayCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return OptionsAddControls(this, window, kDisplayControls, kDisplayStyle, ENG_FUNC);
}

// --- Behaviour ---

DisplayCC::DisplayCC(MWinScreens *screens) : DisplayCollectionController(screens) {}

void DisplayCC::StartingCB(void *)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    // The code below takes addresses of option fields, so the page can't start without them.
    DebugExitIfFalse(o != nullptr, ENG_FUNC, "No user options");
    BindChoice(m_HideMenu, 2, "Common_NoYesList", &o->hideMenu);
    // Taken only while the member is still -1, and before the list is bound, so it holds the mode
    // from before the player's changes here; UpdateBatteryIndicator compares against it.
    if (m_initial_battery_mode == -1)
        m_initial_battery_mode = (signed char)o->showBattery;
    BindChoice(m_Align, 4, "Display_CardAlignList", &o->cardRotationLevel);
    BindChoice(m_Spacing, 4, "Display_CardAlignList", &o->cardOffsetLevel);
    BindChoice(m_DeckNum, 2, "Common_OffOnList", &o->showStockCount);
    BindChoice(m_ShowTime, 2, "Common_NoYesList", &o->showTime);
    BindChoice(m_TimeFormat, 2, "Display_TimeFormatList", &o->timeFormat);
    BindChoice(m_ShowScores, 2, "Common_NoYesList", &o->showScores);
    BindChoice(m_ShowClock, 2, "Common_NoYesList", &o->showClock);
    if (auto *blend = dynamic_cast<MWinHorzScrollbar *>(m_ScoresTimeBlend))
    {
        // The span is 1.0 - 0.1 = 0.9, so the steps are a tenth and a hundredth of it.
        blend->SetRange(0.1f, 1.0f, 0.09f, 0.009f);
        blend->RegisterFloatVariable(&o->scoresTimeBlend, 1.0f, 1);
    }
    if (MWinList *mode = MWinList::From(m_ShowBattery))
    {
        mode->ListSetStringsLanguageToken(6, "Display_ShowBatteryList");
        mode->ListRegisterCharVariable(reinterpret_cast<char *>(&o->showBattery));
    }
    BindChoice(m_BatteryPos, 4, "Display_BatteryPosList", &o->batteryPos);
    if (auto *flash = dynamic_cast<MWinHorzScrollbar *>(m_FlashBattery))
    {
        // Whole percent, which fits the one-byte field; WriteFlashText prints the same number.
        flash->SetRangeInt(1, 95, 10, 1);
        flash->RegisterCharVariable(reinterpret_cast<char *>(&o->flashBattery), 1);
    }
    if (auto *trans = dynamic_cast<MWinHorzScrollbar *>(m_BatteryTrans))
    {
        trans->SetRangeInt(0, 100, 10, 1);
        trans->RegisterCharVariable(reinterpret_cast<char *>(&o->batteryTrans), 1);
    }
    // Sets the enabled state from the stored options, since no button event has done so yet.
    UpdateTimeControls();
    OptionsControlMoveButtons(m_screens, m_Bg);
}

bool DisplayCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!button)
        return false;
    // Can be null; the two card branches test it before use.
    GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass();
    // The empty branch still matters: it makes these controls return true instead of falling
    // through to false.
    if (button == m_HideMenu || button == m_DeckNum || button == m_ScoresTimeBlend)
    {
        // Read by the in-game display as it draws.
    }
    else if (button == m_Align)
    {
        if (gen)
            gen->UpdateCardsRandomRotations();
    }
    else if (button == m_Spacing)
    {
        if (gen)
            gen->UpdateCardsRandomOffsets(0);
    }
    else if (button == m_ShowTime)
        UpdateTimeControls();
    else if (button == m_TimeFormat)
    {
        // The clock is resumed just for the text update and paused again afterwards, so it stands
        // still while the page stays open. Leaving out the last call would let the game time run
        // on.
        m_game.Get<OptionsHost>()->ResumeGameTime();
        m_game.Get<OptionsHost>()->UpdateGameClockText(1);
        m_game.Get<OptionsHost>()->PauseGameTime(1);
    }
    else if (button == m_ShowScores || button == m_ShowClock)
        UpdateTransparencyControls();
    else if (button == m_ShowBattery)
        UpdateBatteryIndicator(info, false);
    else if (button == m_BatteryPos || button == m_BatteryTrans)
        UpdateBatteryIndicator(nullptr, false);
    else if (button == m_FlashBattery)
        WriteFlashText();
    else if (m_MainWin && button == m_MainWin->GetHideButton())
        m_game.Get<PlayersHost>()->LeaveScreen();
    else
        return false;
    return true;
}

void DisplayCC::WriteFlashText()
{
    _UserOptions *o = m_game.Get<PlayersHost>()->GetUserOptions();
    if (m_FlashBattery && o)
        m_FlashBattery->SetTextF("%d %%", (int)o->flashBattery);
}

void DisplayCC::UpdateTransparencyControls()
{
    _UserOptions *o = m_game.Get<PlayersHost>()->GetUserOptions();
    // The transparency serves game time, score and clock together, so it stays usable while at
    // least one of the three is shown.
    if (o)
        EnableBoth(m_ScoresTimeBlendText, m_ScoresTimeBlend, o->showTime || o->showScores || o->showClock);
}

void DisplayCC::UpdateTimeControls()
{
    // The game time counts for the transparency as well, so ShowTime needs both updates; score and
    // clock changes need only this first one.
    UpdateTransparencyControls();
    _UserOptions *o = m_game.Get<PlayersHost>()->GetUserOptions();
    if (o)
        EnableBoth(m_TimeFormatText, m_TimeFormat, o->showTime != 0);
}

void DisplayCC::UpdateBatteryIndicator(_MWinButtonCallbackInfo *info, bool force)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (!o)
        return;
    const _DisplayBatteryPlace place = DisplayBatteryPlaceForPosition(o->batteryPos);
    // The 100.0f forces a float division: 25 becomes 0.25, where an integer 100 would give 0 for
    // values below 100.
    m_game.Get<OptionsHost>()->SetBatteryGauge(place.horizontal, place.x, place.y, place.w, place.h,
                                               o->batteryTrans / 100.0f);
    // Only the ShowBattery branch passes info; position and transparency pass null, so without
    // force they can't raise the message.
    const bool list_event = info && info->list_event != 0;
    // The message appears when the remembered mode was BATTERY_NEVER and the option now holds a
    // lower one, so a player who had the indicator on from the start doesn't see it.
    if (!display_battery_message_shown && (force || list_event) && m_initial_battery_mode == BATTERY_NEVER &&
        o->showBattery < BATTERY_NEVER)
    {
        if (MWin *mwin = GetMWin())
            mwin->PopupMessage(EngLanguagesGetText("Display_BatteryPollingMessage"));
        // Set even if there was no MWin to show the message, so it isn't tried again.
        display_battery_message_shown = true;
    }
    // Comes after SetBatteryGauge, so the poll finds the gauge's new place and transparency.
    m_game.Get<OptionsHost>()->PollBatteryNow();
}

// Reads only the table, so control ids can be had without a page object.
const char *DisplayCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kDisplayControls, i);
}
