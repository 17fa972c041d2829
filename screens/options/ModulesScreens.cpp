// The settings module's screens: creation, registration and deletion.

#include "screens/options/ModulesScreens.h"

#include <new>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWinScreens.h"
#include "screens/options/LogViewer.h"

ModulesScreens::ModulesScreens(MWinScreens *screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "No screens");
    m_screens = screens;
    m_log = new (std::nothrow) LogCC(screens);
    DebugExitIfFalse(m_log != nullptr, ENG_FUNC, "No memory (LogCC)");
}

ModulesScreens::~ModulesScreens()
{
    if (m_log)
        m_log->RemoveAllEntries();
    delete m_log;
    m_log = nullptr;
}

bool ModulesScreens::RegisterScreens()
{
    bool ok = true;
    if (!m_screens || !m_log || !m_screens->AddScreen(LogCC::SCREEN_ID, m_log))
        ok = false;
    return ok;
}

void ModulesScreens::ClearButtonPointers()
{
    if (m_log)
        m_log->ClearButtonPointers();
}
