/*
 * Wraps an EngScreens in null guards, fades, hooks and desktop clean-up. A change such as
 * GotoScreen runs Fade(1), the EngScreens call and Fade(0); the two free callbacks at the end cast
 * their user pointer back to MWinScreens and lead to PreChangingCB and PostChangingCB.
 * SetupAllScreens installs those callbacks, so it belongs before the first start or change. If the
 * constructor got no MWin, m_eng_screens stays null and the methods report 'NSTP' or return a
 * neutral value.
 */
#include "mwin/MWinScreens.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/graphics/EngDeviceLights.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"

namespace
{
// Length of one Fade call. A change makes two, so with fades on it takes at least 0.3 seconds.
const double FADE_SECONDS = 0.15;
}

MWinScreens::MWinScreens(MWin *mwin, char fade) : m_fade(fade), m_mwinp(mwin)
{
    DebugExitIfFalse(mwin != nullptr, ENG_FUNC, "No m_mwinp");
    if (!mwin)
        return;
    m_eng_screens = new EngScreens(mwin, this);
    MWinScreens *self = this;
    mwin->SetScreens(&self);
}

MWinScreens::~MWinScreens()
{
    if (m_eng_screens)
    {
        // Must come before the delete, while the list still exists. The controllers themselves are
        // not deleted here.
        RemoveAllScreens();
        delete m_eng_screens;
        m_eng_screens = nullptr;
    }
}

bool MWinScreens::AddScreen(unsigned id, MWinCollectionController *controller)
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return m_eng_screens->Add(id, controller);
}

void MWinScreens::RemoveAllScreens()
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    m_eng_screens->RemoveAllScreens();
}

bool MWinScreens::SetupAllScreens()
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // Starting from an empty list keeps a second call from registering the screens on top of the
    // first set.
    RemoveAllScreens();
    m_eng_screens->SetBeforeSwitchCallback(MWinScreens_PreChangingCB);
    m_eng_screens->SetAfterSwitchCallback(MWinScreens_PostChangingCB);
    if (!SetupAllScreensHook())
    {
        DebugError(ENG_FUNC, "Could not setup program's screens");
        return false;
    }
    return true;
}

void MWinScreens::Fade(char out)
{
    if (!m_fade)
        return;
    // Frames are drawn here until the fade is complete; Render (1) lays the dim over each.
    const double start = EngMainUpdateCurrentTime();
    for (;;)
    {
        const double t = (EngMainUpdateCurrentTime() - start) / FADE_SECONDS;
        const float amount = static_cast<float>(t > 1 ? 1 : t);
        m_fade_alpha = out ? amount : 1 - amount;
        EngMiscRenderFrameNow(1, 0);
        // Tested after drawing, so the last frame shows the full amount, t being capped at 1.
        if (t >= 1)
            break;
        EngMiscWaitSeconds(0.01);
    }
    m_fade_alpha = out ? 1.0f : 0.0f;
}

void MWinScreens::Start(char mwin_mode)
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    Fade(1);
    BeforeStartHook();
    m_eng_screens->TurnOn(mwin_mode);
    AfterStartHook(m_eng_screens->GetCurrentScreenID());
    Fade(0);
}

void MWinScreens::StartScreen(unsigned id, char mwin_mode)
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    Fade(1);
    // Selected before TurnOn, which takes no id of its own.
    m_eng_screens->SetCurrentScreenID(id);
    BeforeStartHook();
    m_eng_screens->TurnOn(mwin_mode);
    Fade(0);
}

void MWinScreens::End(char mwin_mode)
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    Fade(1);
    m_eng_screens->TurnOff(mwin_mode);
    if (m_mwinp && m_mwinp->IsOn() && m_mwinp->GetDesktop())
        m_mwinp->GetDesktop()->RemoveAllCollections();
    AtEndHook();
    // End has no Fade(0), so the dim is cleared directly; left at 1 it would keep blacking out
    // later frames.
    m_fade_alpha = 0;
}

void MWinScreens::GotoScreen(unsigned id, void *data)
{
    if (!m_mwinp || !m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    if (m_mwinp->IsPopupOn())
    {
        DebugError(ENG_FUNC, "Called when a popup was on. Turning popup off...");
        m_mwinp->ClosePopupIfOn();
    }
    Fade(1);
    m_eng_screens->GotoScreen(id, data);
    Fade(0);
}

void MWinScreens::GoBack()
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    Fade(1);
    m_eng_screens->GoBack();
    Fade(0);
}

void MWinScreens::ReloadCurrentScreen()
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    m_eng_screens->ReloadCurrent();
}

bool MWinScreens::SetCurrentScreen(unsigned id)
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return m_eng_screens->SetCurrentScreenID(id);
}

unsigned MWinScreens::GetCurrentScreen()
{
    // 0 stands for no current screen, the value PreChangingCB tests for.
    return m_eng_screens ? m_eng_screens->GetCurrentScreenID() : 0;
}

bool MWinScreens::IsOn()
{
    return m_mwinp && m_mwinp->IsOn() && m_eng_screens && m_eng_screens->IsOn();
}

bool MWinScreens::Tick()
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return m_eng_screens->Tick();
}

double MWinScreens::NextPollTime(double now)
{
    return m_eng_screens ? m_eng_screens->NextPollTime(now) : -1;
}

void MWinScreens::Render(_MWinRenderStage stage)
{
    if (!m_eng_screens)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    m_eng_screens->Render(stage);
    // Drawn in the stage after the windows so that the dim covers them too.
    if (stage == MWIN_RENDER_STAGE_AFTER_WINDOWS && m_fade && m_fade_alpha > 0)
        EngDimRender(m_fade_alpha);
}

void MWinScreens::PreChangingCB()
{
    // With id 0 no screen is being left, so there is nothing to run hook 3 for or to clear.
    if (!m_eng_screens || m_eng_screens->GetCurrentScreenID() == 0)
        return;
    PreChangeHook();
    if (m_mwinp && m_mwinp->GetDesktop())
        m_mwinp->GetDesktop()->RemoveAllCollections();
}

void MWinScreens::PostChangingCB()
{
    PostChangeHook(GetCurrentScreen());
}

void MWinScreens_PreChangingCB(EngScreensToolkit *, void *user)
{
    DebugExitIfFalse(user != nullptr, ENG_FUNC, "No user data");
    if (user)
        static_cast<MWinScreens *>(user)->PreChangingCB();
}

void MWinScreens_PostChangingCB(EngScreensToolkit *, void *user)
{
    DebugExitIfFalse(user != nullptr, ENG_FUNC, "No user data");
    if (user)
        static_cast<MWinScreens *>(user)->PostChangingCB();
}
