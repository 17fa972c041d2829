// The settings module's screens: creation, registration and deletion.

#include "screens/options/ModulesScreens.h"

#include <new>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWinScreens.h"
#include "screens/options/CamerasScreen.h"
#include "screens/options/Features.h"
#include "screens/options/Lights.h"
#include "screens/options/LogViewer.h"
#include "screens/options/SetsEdit.h"
#include "screens/options/SetsScreen.h"
#include "screens/options/System.h"

namespace
{
template <class T> T *ModulesCreate(MWinScreens *screens, const char *what)
{
    T *controller = new (std::nothrow) T(screens);
    DebugExitIfFalse(controller != nullptr, "ModulesScreens::ModulesScreens", "No memory (%s)", what);
    return controller;
}
} // namespace

ModulesScreens::ModulesScreens(MWinScreens *screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "No screens");
    m_screens = screens;
    m_cameras = ModulesCreate<CamerasCC>(screens, "CamerasCC");
    m_sets_edit = ModulesCreate<SetsEditCC>(screens, "SetsEditCC");
    m_system = ModulesCreate<SystemCC>(screens, "System");
    m_lights = ModulesCreate<LightsCC>(screens, "LightsCC");
    m_sets = ModulesCreate<SetsCC>(screens, "SetsCC");
    m_log = ModulesCreate<LogCC>(screens, "LogCC");
    m_features = ModulesCreate<FeaturesCC>(screens, "FeaturesCC");
    // The boards page and its editor share the preview and hand the page over to each other.
    if (m_sets && m_sets_edit)
    {
        m_sets->SetEditor(m_sets_edit);
        m_sets_edit->SetBoardsPage(m_sets);
    }
}

ModulesScreens::~ModulesScreens()
{
    delete m_cameras;
    m_cameras = nullptr;
    delete m_sets_edit;
    m_sets_edit = nullptr;
    delete m_system;
    m_system = nullptr;
    delete m_lights;
    m_lights = nullptr;
    delete m_sets;
    m_sets = nullptr;
    if (m_log)
        m_log->RemoveAllEntries();
    delete m_log;
    m_log = nullptr;
    delete m_features;
    m_features = nullptr;
}

bool ModulesScreens::RegisterScreens()
{
    if (!m_screens)
        return false;
    const struct
    {
        unsigned id;
        MWinCollectionController *controller;
    } screens[] = {
        {CamerasCC::SCREEN_ID, m_cameras}, {SetsEditCC::SCREEN_ID, m_sets_edit}, {SystemCC::SCREEN_ID, m_system},
        {LightsCC::SCREEN_ID, m_lights},   {SetsCC::SCREEN_ID, m_sets},          {LogCC::SCREEN_ID, m_log},
        {FeaturesCC::SCREEN_ID, m_features},
    };
    bool ok = true;
    for (const auto &s : screens)
    {
        if (!s.controller || !m_screens->AddScreen(s.id, s.controller))
            ok = false;
    }
    return ok;
}

void ModulesScreens::ClearButtonPointers()
{
    MWinCollectionController *controllers[] = {m_cameras, m_sets_edit, m_system, m_lights,
                                               m_sets,    m_log,       m_features};
    for (MWinCollectionController *c : controllers)
    {
        if (c)
            c->ClearButtonPointers();
    }
}

bool ModulesScreens::CreateGraphics()
{
    if (m_features && m_screens && m_screens->GetCurrentScreen() == FeaturesCC::SCREEN_ID)
        return m_features->CreateGraphics();
    return true;
}

void ModulesScreens::ReleaseGraphics()
{
    if (m_features)
        m_features->ReleaseGraphics();
    if (m_sets)
        m_sets->ReleasePreviewTexture();
}

CamerasCC *ModulesScreens::GetCamerasCC()
{
    DebugExitIfFalse(m_cameras != nullptr, ENG_FUNC, "%s", "");
    return m_cameras;
}

SetsEditCC *ModulesScreens::GetSetsEditCC()
{
    DebugExitIfFalse(m_sets_edit != nullptr, ENG_FUNC, "%s", "");
    return m_sets_edit;
}

LightsCC *ModulesScreens::GetLightsCC()
{
    DebugExitIfFalse(m_lights != nullptr, ENG_FUNC, "%s", "");
    return m_lights;
}

SetsCC *ModulesScreens::GetSetsCC()
{
    DebugExitIfFalse(m_sets != nullptr, ENG_FUNC, "%s", "");
    return m_sets;
}
