// The tutorial mode's view of the game object (see TutorialsGameHost.h).

#include "game/TutorialsGameHost.h"

#include "cards/Cards.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "game/Anim.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/GameTime.h"
#include "rules/GenClass.h"

// Answers the tutorial mode's questions and carries out its commands by passing them to one Game,
// which is held but not owned. Nothing is cached: each call asks the game again for its toolkit,
// clock or font. A missing component gives a neutral answer, such as false or screen 0, so the
// tutorial code needs no null checks of its own for them.
bool TutorialsGameHost::CardsMoving()
{
    return (m_game->GetAnim() && m_game->GetAnim()->IsOn()) || (m_game->GetCards() && m_game->GetCards()->AnimIsAnyOn());
}

bool TutorialsGameHost::ToolkitOn()
{
    GenToolkit *t = m_game->GetServices() ? m_game->GetServices()->GetMWin() : nullptr;
    return t && t->IsOn();
}

unsigned TutorialsGameHost::CurrentScreen()
{
    GenToolkit *t = m_game->GetServices() ? m_game->GetServices()->GetMWin() : nullptr;
    return t && t->GetScreens() ? t->GetScreens()->GetCurrentScreenID() : 0;
}

bool TutorialsGameHost::PopupShown()
{
    GenToolkit *t = m_game->GetServices() ? m_game->GetServices()->GetMWin() : nullptr;
    return t && t->IsPopupOn();
}

_UserSingleGameOptions *TutorialsGameHost::CurrentGameOptions()
{
    return m_game->GetGameOptionsForCurrentGame();
}

void TutorialsGameHost::MeasureText(const char *text, float width, float *w, float *h)
{
    *w = *h = 0;
    EngFont *font = m_game->GetFont();
    // Without a created font the caller gets the zero size written above.
    if (!font || !font->IsCreated())
        return;
    _Vector2d old;
    font->GetScale(&old);
    // The game's main font is shared, so the tutorial scale is set just for this measurement and
    // the old scale is put back below.
    font->SetScale(1.1f, 1.2f);
    int lines = 0;
    char all = 0;
    font->DrawMultilineText(0, 0, width, 480, 0, 0, text, 0, 0, w, h, &lines, &all);
    font->SetScaleFromVector(&old);
}

void TutorialsGameHost::EndCurrentGame()
{
    m_game->EndCurrentGame();
}

void TutorialsGameHost::NewGame()
{
    m_game->MenuNewGame();
}

void TutorialsGameHost::ReturnToMainMenu()
{
    m_game->MenuReturnToMainMenu(5);
    if (GenMainCC *main = m_game->GetServices() ? m_game->GetServices()->GetMainCC() : nullptr)
        main->EndGame();
}

void TutorialsGameHost::ShowPopup(const char *text)
{
    GenToolkit *t = m_game->GetServices() ? m_game->GetServices()->GetMWin() : nullptr;
    if (t)
        t->PopupMessage(nullptr, text, nullptr, nullptr);
}

bool TutorialsGameHost::HintsHidden()
{
    GameTime *clock = m_game->GetGameTime();
    // A missing rules engine or clock does not hide the hints.
    return (m_game->GetGenClass() && m_game->GetGenClass()->IsGameOver()) ||
           (clock && (clock->IsWaiting() || clock->IsPaused()));
}

EngFont *TutorialsGameHost::Font()
{
    return m_game->GetFont();
}

bool TutorialsGameHost::TableToScreen(const _Vector3d &p, float *x, float *y)
{
    _Vector2d out;
    // On failure x and y are left as they were, so the caller must look at the result first.
    if (!eng_current_device || !eng_current_device->Convert3DPointTo2D(&p, &out, true))
        return false;
    *x = out.x;
    *y = out.y;
    return true;
}
