#pragma once
// Misc: the heads-up display over the playing table. Up to three small boxes in the corners of
// the 640x480 virtual screen show the game time, the score (or the tutorial label) and the time
// of day; the battery gauge; and the "MENU" button in the top-right corner that fades in when
// the pointer comes near and opens the in-game menu after a short hover. It also draws the board
// under the cards. Every box is the score background texture stretched to the box, drawn with
// the player's HUD transparency.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class PlayingHost;
class EngTexture;

class Misc
{
public:
    // Fatal without the game ("No game_p.").
    Misc(PlayingHost *game, GenServices *services);
    ~Misc();
    Misc(const Misc &) = delete;
    Misc &operator=(const Misc &) = delete;

    // The texts of the current language, then the layout.
    void Init();
    // Fresh copies of the menu and tutorial labels in the current language.
    void NewLanguageSet();
    // The box positions (also after every device change).
    void SetupLayout();
    // The battery refresh and the menu button's fade and hover; true when anything changed.
    bool Tick(char screen_shown);
    // The pointer entered the menu corner (at_once: fully shown, no hover timer).
    void ShowMenuButton(char at_once);
    // The pointer left the corner: hidden when the auto-hide option is on.
    void HideMenuButton();
    char IsMenuButtonShown() const { return m_menu_shown; }
    float GetMenuAlpha() const { return m_menu_alpha; }
    void Render();
    void RenderMenuButton();
    // The board under the cards, with the world matrix reset.
    void RenderBoard();
    // The time of day, "%d:%02d" on a 12-hour clock, refreshed once a minute.
    const char *GetClockText();
    // For the loop's rest while the picture stands still: false while the button fades, a hover
    // is about to open the menu or the button is about to hide itself; otherwise *due (when
    // earlier) becomes the time of the next battery reading or clock text, and true.
    bool CanRest(double *due);

    // The HUD boxes in virtual units.
    _Dimension GetTimeBox() const { return {m_left_x, m_bottom_y, m_box_w, m_box_h}; }
    _Dimension GetScoreBox() const { return {m_right_x, m_bottom_y, m_box_w, m_box_h}; }
    _Dimension GetMenuBox() const { return {m_right_x, m_top_y, m_box_w, m_box_h}; }

    // The local time of day; a test may replace it.
    void (*localTime)(int *hour, int *minute, int *second) = nullptr;

private:
    void DrawBox(EngTexture *texture, float x, float y, float w, float h, float alpha);
    void DrawLabel(EngFont *font, float x, float y, const char *text);
    bool IsPlaybackOn();
    void RenderBattery();

    PlayingHost *m_game;
    GenServices *m_services;
    float m_menu_alpha = 0;
    char m_open_on_hover = 0;
    double m_hover_start = 0;
    char m_menu_shown = 0;
    char *m_menu_text = nullptr;
    char *m_tutorial_text = nullptr;
    float m_box_h = 20, m_box_w = 60;
    float m_left_x = 0, m_left_cx = 30;
    float m_right_x = 580, m_right_cx = 610;
    float m_wide_x = 550, m_wide_w = 90, m_wide_cx = 595;
    float m_top_y = 0, m_top_cy = 10;
    float m_bottom_y = 460, m_bottom_cy = 470;
    float m_text_colour[3] = {0.7f, 0.6f, 0.4f};
    float m_text_scale[2] = {0.9f, 1.0f};
    char m_clock_text[16];
    double m_next_battery = 0;
    double m_clock_time = 0;
    float m_battery_phase = 0;
    char m_battery_throbbing = 0;
};
