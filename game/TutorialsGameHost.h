#pragma once
// What the tutorial mode reaches of the game object: the card animations, the toolkit, the
// player's options for the game in play, the main font and the game's own commands.

#include "game/Tutorials.h"

class Game;

class TutorialsGameHost : public TutorialsHost
{
public:
    explicit TutorialsGameHost(Game *game) : m_game(game) {}
    bool CardsMoving() override;
    bool ToolkitOn() override;
    unsigned CurrentScreen() override;
    bool PopupShown() override;
    _UserSingleGameOptions *CurrentGameOptions() override;
    void MeasureText(const char *text, float width, float *w, float *h) override;
    void EndCurrentGame() override;
    void NewGame() override;
    void ReturnToMainMenu() override;
    void ShowPopup(const char *text) override;
    bool HintsHidden() override;
    EngFont *Font() override;
    bool TableToScreen(const _Vector3d &p, float *x, float *y) override;

private:
    Game *m_game;
};
