#pragma once
// The tutorial text-box picture (Data/Main/0154.dat) and its two uses: the box, drawn nine-sliced
// over a rectangle of the 640 x 480 screen (captions of recorded games, hints and messages), and
// the pointer marker of a recorded game, drawn in the current world frame.

#include <memory>

class EngTexture;

#define TUTORIAL_TEXT_BOX_FILE "Data\\Main\\0154.dat"

class TutorialTextBox
{
public:
    TutorialTextBox();
    ~TutorialTextBox();
    // Loads the picture when it is not loaded; false when it cannot be.
    bool Load();
    void Free();
    bool IsLoaded() const;
    // The box over a rectangle: 8 x 8 corners from the outer tenth of the box region on each side,
    // edges and centre stretched; white with the alpha.
    void Draw(float x, float y, float w, float h, float alpha);
    // The marker quad: (-2.5, -0.85) to (0, 0.85) in the world frame set by the caller.
    void DrawMarker();
    // A quad of the arrow pieces in the world frame set by the caller: corners 0 and 1 along
    // one edge, 2 and 3 along the other; the texture region from (u0, v0) to (u1, v1).
    void DrawArrowQuad(const float corners[4][3], float u0, float v0, float u1, float v1, const float rgba[4]);

private:
    // The same picture twice: one drawn on the screen, one drawn as a quad in the world, so the
    // two uses never share a set of corners.
    std::unique_ptr<EngTexture> m_texture;
    std::unique_ptr<EngTexture> m_marker;
    bool m_loaded = false;
};
