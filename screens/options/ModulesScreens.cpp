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
// The module screens, made, registered and deleted in this order.
const _MWinScreenDescriptor kModulesScreensEntries[] = {
    MWinScreenDescriptorOf<CamerasCC>(),  MWinScreenDescriptorOf<SetsEditCC>(),
    MWinScreenDescriptorOf<SystemCC>(),   MWinScreenDescriptorOf<LightsCC>(),
    MWinScreenDescriptorOf<SetsCC>(),     MWinScreenDescriptorOf<LogCC>(),
    MWinScreenDescriptorOf<FeaturesCC>(),
};
} // namespace

// Hands out the static table itself, so the pointer stays valid and must not be freed. The
// assertion ties the number of rows to NUM_ENTRIES, which also sizes m_controllers; a screen added
// to one without the other fails to compile.
const _MWinScreenDescriptor *ModulesScreens::GetDescriptors(int *count)
{
    static_assert(sizeof(kModulesScreensEntries) / sizeof(kModulesScreensEntries[0]) == NUM_ENTRIES);
    if (count)
        *count = NUM_ENTRIES;
    return kModulesScreensEntries;
}

ModulesScreens::ModulesScreens(MWinScreens *screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "No screens");
    m_screens = screens;
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        // Slot i belongs to table row i, and lookup, registration and deletion all rely on that
        // pairing. Later slots are still null here, so a screen cannot find the ones after it
        // while it is being made.
        m_controllers[i] = kModulesScreensEntries[i].create(screens, nullptr);
        DebugExitIfFalse(m_controllers[i] != nullptr, ENG_FUNC, "No memory (%s)",
                         kModulesScreensEntries[i].name);
    }
    // The boards page and its editor share the preview and hand the page over to each other.
    SetsCC *sets = static_cast<SetsCC *>(GetController(SetsCC::SCREEN_ID));
    // Linked only after the loop, because the editor is the second row and the boards page the
    // fifth: neither could be given the other before both exist. The links do not change
    // ownership, which stays with m_controllers.
    SetsEditCC *sets_edit = static_cast<SetsEditCC *>(GetController(SetsEditCC::SCREEN_ID));
    if (sets && sets_edit)
    {
        sets->SetEditor(sets_edit);
        sets_edit->SetBoardsPage(sets);
    }
}

ModulesScreens::~ModulesScreens()
{
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (!m_controllers[i])
            continue;
        // The log's entries must go while its controller still exists, hence before destroy.
        if (kModulesScreensEntries[i].id == LogCC::SCREEN_ID)
            static_cast<LogCC *>(m_controllers[i])->RemoveAllEntries();
        kModulesScreensEntries[i].destroy(m_controllers[i]);
        // From here on GetController gives null for this id instead of a pointer to a deleted
        // controller.
        m_controllers[i] = nullptr;
    }
}

bool ModulesScreens::RegisterScreens()
{
    if (!m_screens)
        return false;
    bool ok = true;
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        // The null test comes first so that a missing controller is not passed to AddScreen. A
        // failure does not undo the others: if the third screen fails, the other six can still be
        // registered and the result is false.
        if (!m_controllers[i] || !m_screens->AddScreen(kModulesScreensEntries[i].id, m_controllers[i]))
            ok = false;
    }
    return ok;
}

void ModulesScreens::ClearButtonPointers()
{
    for (MWinCollectionController *c : m_controllers)
    {
        if (c)
            c->ClearButtonPointers();
    }
}

bool ModulesScreens::CreateGraphics()
{
    FeaturesCC *features = GetFeatures();
    // Loads nothing for a features screen that is not current, and this counts as success.
    if (features && m_screens && m_screens->GetCurrentScreen() == FeaturesCC::SCREEN_ID)
        return features->CreateGraphics();
    return true;
}

void ModulesScreens::ReleaseGraphics()
{
    // Unlike CreateGraphics, this does not ask which screen is current, so pictures are given up
    // on hidden screens too. The boards preview is released here as well, but CreateGraphics does
    // not make it again.
    if (FeaturesCC *features = GetFeatures())
        features->ReleaseGraphics();
    if (SetsCC *sets = static_cast<SetsCC *>(GetController(SetsCC::SCREEN_ID)))
        sets->ReleasePreviewTexture();
}

// Gives the base type; the static casts in the getters are right only because each row pairs an id
// with the class that it creates. An empty slot gives null just as an unknown id does.
MWinCollectionController *ModulesScreens::GetController(unsigned id) const
{
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (kModulesScreensEntries[i].id == id)
            return m_controllers[i];
    }
    return nullptr;
}

// For callers that cannot go on without the screen: a missing controller ends in the fatal check,
// so the result needs no test. The getters for the editor, the lights and the boards page work the
// same way.
CamerasCC *ModulesScreens::GetCamerasCC()
{
    CamerasCC *cameras = static_cast<CamerasCC *>(GetController(CamerasCC::SCREEN_ID));
    DebugExitIfFalse(cameras != nullptr, ENG_FUNC, "%s", "");
    return cameras;
}

SetsEditCC *ModulesScreens::GetSetsEditCC()
{
    SetsEditCC *sets_edit = static_cast<SetsEditCC *>(GetController(SetsEditCC::SCREEN_ID));
    DebugExitIfFalse(sets_edit != nullptr, ENG_FUNC, "%s", "");
    return sets_edit;
}

LightsCC *ModulesScreens::GetLightsCC()
{
    LightsCC *lights = static_cast<LightsCC *>(GetController(LightsCC::SCREEN_ID));
    DebugExitIfFalse(lights != nullptr, ENG_FUNC, "%s", "");
    return lights;
}

SetsCC *ModulesScreens::GetSetsCC()
{
    SetsCC *sets = static_cast<SetsCC *>(GetController(SetsCC::SCREEN_ID));
    DebugExitIfFalse(sets != nullptr, ENG_FUNC, "%s", "");
    return sets;
}

// Has no fatal check, and neither do GetLog and GetFeatures: null comes back when the slot is
// empty, so callers must test the result as CreateGraphics does.
SystemCC *ModulesScreens::GetSystem() const
{
    return static_cast<SystemCC *>(GetController(SystemCC::SCREEN_ID));
}

LogCC *ModulesScreens::GetLog() const
{
    return static_cast<LogCC *>(GetController(LogCC::SCREEN_ID));
}

FeaturesCC *ModulesScreens::GetFeatures() const
{
    return static_cast<FeaturesCC *>(GetController(FeaturesCC::SCREEN_ID));
}
