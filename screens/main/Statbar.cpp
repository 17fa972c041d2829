/*
 * Keeps a status bar object that can be constructed, reset and given a clock text although it has
 * no layout: making its collection or starting it only reports an error.
 */
#include "screens/main/Statbar.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWinButton.h"
#include "screens/main/InGameLayout.h"

StatbarCollectionController::StatbarCollectionController(MWinScreens *screens)
{
    m_screens = screens;
    m_mwin = nullptr;
    ClearButtonPointers();
    if (screens)
        SetScreensVar(screens);
}

void StatbarCollectionController::SetScreensVar(MWinScreens *screens)
{
    KivSetScreensVar(this, screens, ENG_FUNC);
}

void StatbarCollectionController::ClearButtonPointers()
{
    m_collection = nullptr;
    m_GameTime = nullptr;
    m_Clock = nullptr;
    m_Battery = nullptr;
    m_GameScore = nullptr;
}

bool StatbarCollectionController::CreateCollection(MWin *)
{
    DebugError(ENG_FUNC, "No desktop layout");
    return false;
}

StatbarCC::StatbarCC(MWinScreens *screens) : StatbarCollectionController(screens) {}

void StatbarCC::StartingCB(void *)
{
    DebugError(ENG_FUNC, "Should not be called.");
}

void StatbarCC::UpdateGameTime(const char *text)
{
    // A null text is turned into an empty one, so SetText gets a valid string.
    if (m_GameTime)
        m_GameTime->SetText(text ? text : "");
}

void StatbarCC::Reset()
{
    // The pointers are only set to null; the controls are not deleted here.
    ClearButtonPointers();
    m_shown_minute = 0;
    m_shown_battery = 0;
}

const char *StatbarCC::ScreenControlId(int)
{
    // No layout on this platform: the screen lays out no control.
    return nullptr;
}
