// The in-game HUD (see Misc.h).

#include "game/Misc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngMiscValues.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "game/Battery.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "game/PlayingHost.h"

namespace
{
// The battery display option: 0 on battery power, 1 at 50 % or less, 2 at 25 % or less,
// 3 always, 5 never.
const int misc_battery_never = 5;
// Seconds of engine time between two battery readings, like the two limits below.
const double misc_battery_interval = 15.0;
const double misc_hover_time = 0.5;
// For this long after the game-over prompt is reset, ShowMenuButton ignores calls.
const double misc_game_over_grace = 0.5;

// Returns a malloc'ed copy that the caller must free. A null text gives an empty string; null
// comes back only when the allocation fails, and DrawLabel then draws nothing.
char *CopyText(const char *text)
{
    const size_t n = strlen(text ? text : "") + 1;
    char *copy = static_cast<char *>(malloc(n));
    if (copy)
        memcpy(copy, text ? text : "", n);
    return copy;
}
} // namespace

Misc::Misc(PlayingHost *game, GenServices *services) : m_game(game), m_services(services)
{
    DebugExitIfFalse(game != nullptr && services != nullptr, ENG_FUNC, "No game_p.");
    // The array has no initialiser of its own; an empty first character tells GetClockText that no
    // text has been made.
    m_clock_text[0] = 0;
    localTime = EngMiscGetLocalTime;
}

Misc::~Misc()
{
    free(m_menu_text);
    free(m_tutorial_text);
}

void Misc::Init()
{
    NewLanguageSet();
    SetupLayout();
}

void Misc::NewLanguageSet()
{
    // On the first call both pointers are still null, which free accepts, so Init and a later
    // language change can share this path.
    free(m_menu_text);
    free(m_tutorial_text);
    m_menu_text = CopyText(EngLanguagesGetText("Common_ButtonMenuCaps"));
    m_tutorial_text = CopyText(EngLanguagesGetText("Tutorial_ButtonTitleShortCaps"));
}

// Works out every position from the box size and the 640x480 screen. With 60x20 boxes the right
// box starts at x 580 with its centre at 610, the wide one at 550 with its centre at 595, and the
// bottom row at y 460. The _cx and _cy values are where labels are drawn.
void Misc::SetupLayout()
{
    m_box_w = 60;
    m_box_h = 20;
    m_left_x = 0;
    m_left_cx = m_box_w / 2;
    m_right_x = 640 - m_box_w;
    m_right_cx = 640 - m_box_w / 2;
    m_wide_w = 1.5f * m_box_w;
    m_wide_x = 640 - m_wide_w;
    m_wide_cx = 640 - m_wide_w / 2;
    m_top_y = 0;
    m_top_cy = m_box_h / 2;
    m_bottom_y = 480 - m_box_h;
    m_bottom_cy = 480 - m_box_h / 2;
}

bool Misc::IsPlaybackOn()
{
    GenAnimPlayer *player = m_services->GetAnimPlayer();
    return player && player->IsPlaying();
}

bool Misc::Tick(char screen_shown)
{
    const double now = eng_main_current_time;
    const float dt = eng_main_frame_period;
    _UserOptions *options = m_services->GetUserOptions();
    bool changed = false;
    // This comes before the screen check, so readings go on while a screen is shown.
    // m_next_battery starts at 0, so the first tick already takes one.
    if (options && options->showBattery != misc_battery_never && now >= m_next_battery)
    {
        BatteryUpdateStatus(0);
        m_next_battery = now + misc_battery_interval;
    }
    if (screen_shown)
        return false; // the button stands still under a screen
    bool fade_out = !m_menu_shown;
    if (m_menu_shown)
    {
        // Outside play or during playback the button fades although m_menu_shown stays set.
        if (m_services->GetGameState() == GAME_STATE_PLAYING && !IsPlaybackOn())
        {
            if (m_menu_alpha < 1)
            {
                // Two units a second: a full fade-in takes half a second, whatever the frame rate.
                m_menu_alpha += 2 * dt;
                if (m_menu_alpha > 1)
                    m_menu_alpha = 1;
                changed = true;
            }
            if (m_open_on_hover)
            {
                if (m_hover_start == 0)
                    m_hover_start = now;
                if (now - m_hover_start > misc_hover_time)
                {
                    // Both are cleared before the call, so one hover opens the menu once and
                    // anything the call sets here is not overwritten afterwards.
                    m_hover_start = 0;
                    m_open_on_hover = 0;
                    m_game->ShowInGameMenu();
                    changed = true;
                }
            }
            // Hides the button a second after it was asked for: shown at 10.0, it goes on the
            // first tick past 11.0. When a hover has just opened the menu, the start is back at 0
            // unless that call set it again, so the button goes in the same tick.
            if (options && options->hideMenu == 1 && m_hover_start + 1.0 < now)
            {
                HideMenuButton();
                changed = true;
            }
        }
        else
            fade_out = true;
    }
    if (fade_out)
    {
        // A fading button must not open the menu, so any hover in progress is dropped.
        m_hover_start = 0;
        m_open_on_hover = 0;
        if (m_menu_alpha > 0)
        {
            // A third of a unit a second: a full fade-out takes about three seconds.
            m_menu_alpha -= 0.333f * dt;
            if (m_menu_alpha < 0)
                m_menu_alpha = 0;
            changed = true;
        }
    }
    return changed;
}

void Misc::ShowMenuButton(char at_once)
{
    const double now = eng_main_current_time;
    const double reset = m_game->GetGameOverResetTime();
    // A reset time of 0 means there was none. After a reset at 20.0, calls before 20.5 are
    // ignored.
    if (reset > 0 && now >= reset && now - reset < misc_game_over_grace)
        return; // the click that left the game-over screen does not bring the button up
    m_menu_shown = 1;
    if (at_once)
        m_menu_alpha = 1;
    // Without at_once the alpha is left as it is, and Tick raises it and times the hover. Each
    // call restarts that timer, so calls repeated faster than the hover time would keep the menu
    // from opening.
    m_open_on_hover = at_once ? 0 : 1;
    m_hover_start = now;
}

void Misc::HideMenuButton()
{
    // Leaving the corner always cancels the pending open; the auto-hide option decides
    // whether the button itself goes.
    m_open_on_hover = 0;
    m_hover_start = 0;
    _UserOptions *options = m_services->GetUserOptions();
    if (options && options->hideMenu == 1)
        m_menu_shown = 0;
}

bool Misc::CanRest(double *due)
{
    // Fades and hovers advance only in Tick, so the loop has to keep running until they end.
    if (m_open_on_hover || (m_menu_alpha > 0 && m_menu_alpha < 1))
        return false;
    _UserOptions *options = m_services->GetUserOptions();
    if (m_menu_shown && options && options->hideMenu == 1)
        return false;
    if (options && options->showBattery != misc_battery_never && m_next_battery < *due)
        *due = m_next_battery;
    // A time of 0 means no clock text exists yet. With *due at 100 and a text made at 30, *due
    // becomes 90.
    if (m_clock_time > 0 && m_clock_time + 60.0 < *due)
        *due = m_clock_time + 60.0;
    return true;
}

const char *Misc::GetClockText()
{
    const double now = eng_main_current_time;
    // Remade when there is no text, when it is a minute old, or when engine time has gone
    // backwards.
    if (m_clock_time == 0 || !m_clock_text[0] || now - m_clock_time >= 60.0 || now < m_clock_time)
    {
        int hour = 0, minute = 0, second = 0;
        if (localTime)
            localTime(&hour, &minute, &second);
        if (hour > 12)
            hour -= 12;
        snprintf(m_clock_text, sizeof(m_clock_text), "%d:%02d", hour, minute);
        // 0 is kept for "no text yet", so a text made at engine time 0 gets a tiny positive time
        // that CanRest can count from.
        m_clock_time = now > 0 ? now : 1e-9;
    }
    return m_clock_text;
}

void Misc::DrawBox(EngTexture *texture, float x, float y, float w, float h, float alpha)
{
    if (!texture || !texture->IsOk())
        return;
    texture->PositionRatioed(x, y, w, h);
    texture->DrawWithColour(1, 1, 1, alpha);
}

void Misc::DrawLabel(EngFont *font, float x, float y, const char *text)
{
    if (font && text && text[0])
        font->DrawString(x, y, 1, 1, text, 0);
}

void Misc::RenderBattery()
{
    _UserOptions *options = m_services->GetUserOptions();
    const _BatteryStatus *battery = BatteryGetStatus();
    if (!options || options->showBattery == misc_battery_never || !battery || !battery->present)
        return;
    const int percent = battery->percent;
    const bool on_battery = battery->discharging != 0;
    // Low counts only on battery power, and it shows the gauge even where options 1 or 2 would
    // not: at 30 % with flashBattery at 35, option 2 still shows it.
    const bool low = on_battery && percent >= 0 && percent <= options->flashBattery;
    bool shown = options->showBattery == 3;
    if (!shown && on_battery)
        shown = options->showBattery == 0 || (options->showBattery == 1 && percent <= 50) ||
                (options->showBattery == 2 && percent <= 25) || low;
    if (!shown)
        return;
    float alpha = options->batteryTrans / 100.0f;
    if (low)
    {
        m_battery_throbbing = 1;
        // The throb replaces the player's transparency. Its phase is kept between frames and
        // cleared once the charge is no longer low, so the next warning starts afresh.
        alpha = EngMiscThrobTick(&m_battery_phase, eng_main_frame_period, nullptr);
    }
    else if (m_battery_throbbing)
    {
        m_battery_throbbing = 0;
        m_battery_phase = 0;
    }
    BatterySetGaugeAlpha(alpha);
    BatteryRender(1);
}

void Misc::Render()
{
    if (IsPlaybackOn())
        return;
    _UserOptions *options = m_services->GetUserOptions();
    if (!options)
        return;
    const EngUInt8 score_box = options->showScores, time_box = options->showTime, clock_box = options->showClock;
    if (!score_box && !time_box && !clock_box && m_menu_alpha <= 0)
        return;
    EngDevice *device = eng_current_device;
    if (!device)
        return;
    // The corner of the time of day: top left when the score and time boxes are both on, the
    // score's corner when that box is off, else the time's corner.
    const int variant = (score_box && time_box) ? 1 : (!score_box ? 2 : 0);
    // With score and time both on, the clock box is at (0, 0); with the score off, at (580, 460);
    // with only the time off, at (0, 460).
    const float clock_x = variant == 2 ? m_right_x : m_left_x, clock_y = variant == 1 ? m_top_y : m_bottom_y;
    const float clock_cx = variant == 2 ? m_right_cx : m_left_cx, clock_cy = variant == 1 ? m_top_cy : m_bottom_cy;
    const float alpha = options->scoresTimeBlend;

    // Only a true answer is undone at the end, so a 2D set-up made by a caller stays in place.
    const bool prepared = device->PrepareFor2DIfNeededVariant(true);
    if (alpha < 1)
        device->EnableBlendingType(0);
    EngTexture *box = m_game->GetScoreBackground();
    if (time_box)
        DrawBox(box, m_left_x, m_bottom_y, m_box_w, m_box_h, alpha);
    if (score_box == 1)
        DrawBox(box, m_right_x, m_bottom_y, m_box_w, m_box_h, alpha);
    else if (score_box)
    {
        // Any other non-zero setting gets two wide rows, one at y 460 and one at 440.
        DrawBox(box, m_wide_x, m_bottom_y, m_wide_w, m_box_h, alpha);
        DrawBox(box, m_wide_x, m_bottom_y - m_box_h, m_wide_w, m_box_h, alpha);
    }
    if (clock_box)
        DrawBox(box, clock_x, clock_y, m_box_w, m_box_h, alpha);
    RenderBattery();
    device->DisableBlending();

    if (EngFont *font = m_services->GetFont(); font && font->IsCreated())
    {
        _Vector2d old_scale;
        _ColourRGBA old_colour;
        // The font is shared through GenServices, so its scale and colour are saved here and put
        // back after the labels.
        font->GetScale(&old_scale);
        font->GetColour(&old_colour);
        EngFontPrepareForDrawingWithScreenOrientation(1);
        font->SetScale(m_text_scale[0], m_text_scale[1]);
        font->SetColour(m_text_colour[0], m_text_colour[1], m_text_colour[2], alpha);
        if (time_box)
            DrawLabel(font, m_left_cx, m_bottom_cy, m_game->GetGameClockText());
        if (score_box)
        {
            if (m_game->AreTutorialsOn())
                DrawLabel(font, m_right_cx, m_bottom_cy, m_tutorial_text);
            else if (score_box == 1)
                DrawLabel(font, m_right_cx, m_bottom_cy, m_game->GetScoreText());
        }
        if (clock_box)
            DrawLabel(font, clock_cx, clock_cy, GetClockText());
        EngFontRestoreAfterDrawing();
        font->SetScaleFromVector(&old_scale);
        font->SetColourFromRGBA(&old_colour);
    }
    RenderMenuButton();
    if (prepared)
        device->RestoreAfter2D();
}

void Misc::RenderMenuButton()
{
    if (m_menu_alpha <= 0 || IsPlaybackOn())
        return;
    EngDevice *device = eng_current_device;
    _UserOptions *options = m_services->GetUserOptions();
    if (!device || !options)
        return;
    // The fade multiplies the HUD transparency: 0.8 at half fade draws at 0.4. Blending is
    // therefore switched on whatever the player's setting.
    const float alpha = options->scoresTimeBlend * m_menu_alpha;
    const bool prepared = device->PrepareFor2DIfNeededVariant(true);
    device->EnableBlendingType(0);
    DrawBox(m_game->GetScoreBackground(), m_right_x, m_top_y, m_box_w, m_box_h, alpha);
    device->DisableBlending();
    if (EngFont *font = m_services->GetFont(); font && font->IsCreated())
    {
        _Vector2d old_scale;
        _ColourRGBA old_colour;
        font->GetScale(&old_scale);
        font->GetColour(&old_colour);
        EngFontPrepareForDrawingWithScreenOrientation(1);
        font->SetScale(m_text_scale[0], m_text_scale[1]);
        font->SetColour(m_text_colour[0], m_text_colour[1], m_text_colour[2], alpha);
        DrawLabel(font, m_right_cx, m_top_cy, m_menu_text);
        EngFontRestoreAfterDrawing();
        font->SetScaleFromVector(&old_scale);
        font->SetColourFromRGBA(&old_colour);
    }
    if (prepared)
        device->RestoreAfter2D();
}

void Misc::RenderBoard()
{
    // PlayingHost::RenderBoard expects the world matrix already reset; otherwise the board would
    // take the transform of whatever was drawn before.
    if (eng_current_device)
        eng_current_device->SetWorldMatrixToIdentity();
    m_game->RenderBoard();
}
