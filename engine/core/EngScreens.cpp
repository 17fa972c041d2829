/*
 * Keeps a list of screens by id and drives the controller of the current one through creation,
 * start, ticks and drawing. A switch ends the old controller, makes the new screen current, then
 * starts it between the before and after callbacks. Ticking, drawing and polling do nothing until
 * a start has succeeded. Screens are therefore added and one is made current before TurnOn, unless
 * GotoScreen chooses the first.
 */
#include "engine/core/EngScreens.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"

EngScreens::EngScreens(EngScreensToolkit *mwin, void *user) : m_mwin(mwin), m_user(user), m_screens(0)
{
    if (!mwin)
        DebugError(ENG_FUNC, "No mwinp");
}

EngScreens::~EngScreens()
{
    Reset();
}

// Ids are unique in the list. 0 serves elsewhere as "no screen", so a screen added under 0 could
// not become current.
char EngScreens::Add(unsigned id, EngScreenController *controller)
{
    for (int i = 0; i < m_screens.GetNumEntries(); i++)
    {
        _EngScreen *s = static_cast<_EngScreen *>(m_screens.GetEntryData(i, nullptr));
        if (s && s->id == id)
        {
            DebugError(ENG_FUNC, "Screen [%s] already exists.", EngMainFourCharsToString(id));
            return false;
        }
    }
    _EngScreen screen = {id, controller, 0, 0, -1, -1};
    if (m_screens.Add(&screen, sizeof(screen)) < 0)
    {
        DebugError(ENG_FUNC, "Could not add screen.");
        return false;
    }
    return true;
}

// A miss is logged as an error, so code that merely wants to test for an id searches the list
// itself, as GotoScreen does for the old screen.
_EngScreen *EngScreens::GetScreenFromID(unsigned id, int *index)
{
    for (int i = 0; i < m_screens.GetNumEntries(); i++)
    {
        _EngScreen *s = static_cast<_EngScreen *>(m_screens.GetEntryData(i, nullptr));
        if (s && s->id == id)
        {
            if (index)
                *index = i;
            return s;
        }
    }
    DebugError(ENG_FUNC, "Screen [%s] not found.", EngMainFourCharsToString(id));
    return nullptr;
}

_EngScreen *EngScreens::GetScreenAt(int index)
{
    if (index < 0 || index >= m_screens.GetNumEntries())
        return nullptr;
    return static_cast<_EngScreen *>(m_screens.GetEntryData(index, nullptr));
}

_EngScreen *EngScreens::GetCurrentScreen()
{
    if (m_current_index < 0 || m_current_index >= m_screens.GetNumEntries() || m_current_id == 0)
        return nullptr;
    return static_cast<_EngScreen *>(m_screens.GetEntryData(m_current_index, nullptr));
}

char EngScreens::SetCurrentScreenID(unsigned id)
{
    // Cleared first: an unknown id leaves no current screen at all, not the former one. GotoScreen
    // and GoBack check the id beforehand for this reason.
    m_current_id = 0;
    m_current_index = -1;
    int index = -1;
    if (!GetScreenFromID(id, &index))
    {
        DebugError(ENG_FUNC, "Screen [%s] not found.", EngMainFourCharsToString(id));
        return false;
    }
    m_current_id = id;
    m_current_index = index;
    return true;
}

char EngScreens::SetCurrentBackScreenID(unsigned id)
{
    _EngScreen *current = GetCurrentScreen();
    if (!current)
        return false;
    // An unknown id clears the link and the answer is still true; false means only that there is
    // no current screen.
    current->back_id = GetScreenFromID(id, nullptr) ? id : 0;
    return true;
}

char EngScreens::SetCurrentPreviousScreenID(unsigned id)
{
    _EngScreen *current = GetCurrentScreen();
    if (!current)
        return false;
    current->previous_id = GetScreenFromID(id, nullptr) ? id : 0;
    return true;
}

void EngScreens::CallBeforeSwitch()
{
    if (m_before_switch)
        m_before_switch(m_mwin, m_user);
}

void EngScreens::CallAfterSwitch()
{
    if (m_after_switch)
        m_after_switch(m_mwin, m_user);
}

void EngScreens::StartCurrent(void *data)
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return;
    }
    if (!m_mwin->IsOn())
    {
        DebugError(ENG_FUNC, "MWin is not on");
        return;
    }
    _EngScreen *current = GetCurrentScreen();
    if (m_current_id == 0 || !current)
    {
        DebugError(ENG_FUNC, "No start screen set.");
        return;
    }
    DebugExitIfFalse(current->controller != nullptr, ENG_FUNC, "No controller");
    if (!current->controller)
        return;
    current->controller->CreateCollection(m_mwin);
    // Set before StartingCB, so the controller already finds the screens on, and a TurnOff from
    // inside that call is not ignored.
    m_on = true;
    current->controller->StartingCB(data);
    m_mwin->ButtonsChanged();
    // Each screen shown leaves a line in the log: numbered screens by number, the others by
    // their four letters.
    if (m_current_id < 256)
        DebugNote("Screen [%u] shown.", m_current_id);
    else
        DebugNote("Screen [%s] shown.", EngMainFourCharsToString(m_current_id));
}

// Only makes the controller drop its button pointers; the current id and the on flag stay. It has
// to run before the current screen changes, or the wrong controller would be told.
void EngScreens::EndCurrent()
{
    _EngScreen *current = GetCurrentScreen();
    if (current && current->controller)
        current->controller->ClearButtonPointers();
}

void EngScreens::GotoScreen(unsigned id, void *data)
{
    unsigned old_id = m_current_id;
    // Checked before anything is ended, so an unknown id leaves the current screen running.
    if (!GetScreenFromID(id, nullptr))
        return;
    EndCurrent();
    SetCurrentScreenID(id);
    _EngScreen *current = GetCurrentScreen();
    if (current)
    {
        unsigned back = 0;
        // The old id can outlive its screen, since Reset keeps m_current_id while emptying the
        // list. It becomes a link only if it is still listed; otherwise the links are 0.
        for (int i = 0; old_id != 0 && i < m_screens.GetNumEntries(); i++)
        {
            _EngScreen *s = static_cast<_EngScreen *>(m_screens.GetEntryData(i, nullptr));
            if (s && s->id == old_id)
                back = old_id;
        }
        // Going from screen 5 to screen 9 gives 9 the back id 5, while 5 keeps its own, so a path
        // 3, 5, 9 can be walked back to 3. The links are written before the callbacks and
        // StartingCB run, which can thus read or replace them.
        current->back_id = back;
        current->previous_id = back;
    }
    CallBeforeSwitch();
    StartCurrent(data);
    CallAfterSwitch();
}

void EngScreens::GoBack()
{
    _EngScreen *current = GetCurrentScreen();
    if (!current)
        return;
    unsigned left_id = m_current_id;
    unsigned back_id = current->back_id;
    int index = -1;
    // A back id of 0 ends the path: the call does nothing and the screen stays.
    if (back_id == 0 || !GetScreenFromID(back_id, &index))
        return;
    EndCurrent();
    SetCurrentScreenID(back_id);
    _EngScreen *back = GetCurrentScreen();
    // Only the previous id changes. Setting the back id too would make repeated calls bounce
    // between two screens.
    if (back)
        back->previous_id = left_id;
    CallBeforeSwitch();
    StartCurrent(nullptr);
    CallAfterSwitch();
}

void EngScreens::ReloadCurrent()
{
    EndCurrent();
    CallBeforeSwitch();
    StartCurrent(nullptr);
    CallAfterSwitch();
    if (m_mwin)
        m_mwin->ButtonsChanged();
}

char EngScreens::Tick()
{
    if (!m_on)
        return false;
    _EngScreen *current = GetCurrentScreen();
    if (current && current->controller)
        current->controller->TickCB();
    // The controller's tick may have ended the program or switched the screens off.
    if (!eng_main_program || eng_main_program->IsQuitting() || !m_on)
        return false;
    if (m_tick_callback)
        m_tick_callback(m_mwin, m_user);
    // Tested again because the callback may have switched the screens off; the result is true even
    // then.
    if (m_on && m_mwin)
        m_mwin->Tick();
    return true;
}

double EngScreens::NextPollTime(double now)
{
    if (!m_on)
        return -1;
    _EngScreen *current = GetCurrentScreen();
    // The controller's answer is passed on unchanged; -1 also stands for screens that are off or a
    // missing controller.
    return current && current->controller ? current->controller->NextPollTime(now) : -1;
}

void EngScreens::Render(int stage)
{
    if (!m_on)
        return;
    _EngScreen *current = GetCurrentScreen();
    if (current && current->controller)
        current->controller->RenderCB(stage);
}

void EngScreens::TurnOn(char start_graphics)
{
    if (m_on)
        return;
    char start = start_graphics;
    // A negative value starts the toolkit only if it is not already on, 0 never starts it, and a
    // positive value always does.
    if (start_graphics < 0)
        start = !(m_mwin && m_mwin->IsOn());
    m_graphics_state = 0;
    if (start)
    {
        if (!m_mwin)
        {
            DebugError(ENG_FUNC, "No mwinp");
            return;
        }
        if (!m_mwin->Startup())
        {
            DebugExitError("", "Could not start the user interface");
            return;
        }
        // Remembers that this call started the toolkit. After TurnOn(-1) with the toolkit already
        // on it stays 0, and TurnOff(-1) then leaves the toolkit running.
        m_graphics_state = 1;
    }
    CallBeforeSwitch();
    // The on flag is set in here and not by TurnOn, so without a current screen the screens stay
    // off.
    StartCurrent(nullptr);
    CallAfterSwitch();
}

void EngScreens::TurnOff(char release_graphics)
{
    if (!m_on)
        return;
    // Button pointers are dropped before the toolkit that they belong to may be shut down.
    EndCurrent();
    DebugNote("Screens off.");
    if (m_graphics_state == 255)
        DebugErrorCode(ENG_FUNC, 'IERR');
    // Positive always shuts the toolkit down, 0 never, and negative only if TurnOn started it.
    char release = release_graphics > 0 || (release_graphics < 0 && m_graphics_state == 1);
    if (release)
    {
        if (m_mwin)
            m_mwin->Shutdown();
        else
            DebugError(ENG_FUNC, "No mwinp");
    }
    m_graphics_state = 255;
    // 2 also forgets the current screen; after other values the next TurnOn shows the same screen
    // again.
    if (release_graphics == 2)
    {
        m_current_index = -1;
        m_current_id = 0;
    }
    m_on = false;
}

// Blanks the record but keeps its place, so the indexes hold while RemoveAllScreens walks the
// list; that method then empties it. The controller is not deleted here.
void EngScreens::RemoveScreen(int index)
{
    _EngScreen *s = static_cast<_EngScreen *>(m_screens.GetEntryData(index, nullptr));
    if (!s)
        return;
    if (s->controller && s->controller->HasScreenManager())
        s->controller->ClearButtonPointers();
    else
        DebugError(ENG_FUNC, "Bad controller_p");
    *s = _EngScreen{0, nullptr, 0, 0, -1, -1};
}

void EngScreens::RemoveAllScreens()
{
    for (int i = 0; i < m_screens.GetNumEntries(); i++)
        RemoveScreen(i);
    m_screens.RemoveAllEntries();
}

// The toolkit is not shut down by this; that takes a TurnOff beforehand, which does nothing once
// the on flag is cleared.
void EngScreens::Reset()
{
    RemoveAllScreens();
    m_current_index = -1;
    m_on = false;
}
