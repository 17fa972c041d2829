#pragma once
// Viewport: the play area of the touch layouts, recomputed there from the orientation and the
// hide options. On the desktop the play area is always the whole window, so it has nothing to
// compute.

class Game;

class Viewport
{
public:
    explicit Viewport(Game *game);
    // Recomputes the play area; on the desktop it returns at once.
    void UpdateViewRect() {}

private:
    Game *m_game;
};
