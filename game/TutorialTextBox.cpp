// The tutorial text-box picture (see TutorialTextBox.h).

#include "game/TutorialTextBox.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngGeometry.h"
#include "engine/dx9/EngVertexBufferDX9.h"
#include "engine/graphics/EngTexture.h"

// Loads one picture into two texture objects and draws parts of it as a stretched box, a marker or
// arrow quads. Load must succeed before anything shows, since the draw methods check IsLoaded
// first and otherwise return without drawing. The upper-left quarter of the picture holds the box;
// the marker comes from the region below it, and arrow callers pass their own region. The box goes
// through m_texture, the world quads through m_marker.
TutorialTextBox::TutorialTextBox() = default;
TutorialTextBox::~TutorialTextBox() = default;

bool TutorialTextBox::Load()
{
    if (m_loaded)
        return true;
    m_texture = std::make_unique<EngTexture>();
    m_marker = std::make_unique<EngTexture>();
    if (!m_texture->LoadFromFile(TUTORIAL_TEXT_BOX_FILE, 1, 2, 0) ||
        !m_marker->LoadFromFile(TUTORIAL_TEXT_BOX_FILE, 1, 2, 0))
    {
        DebugError(ENG_FUNC, "Could not load <%s>", TUTORIAL_TEXT_BOX_FILE);
        // Both textures are dropped even if just one failed, so a later call starts again from
        // nothing.
        m_texture.reset();
        m_marker.reset();
        return false;
    }
    _Vector3d a = {-2.5f, 0.85f, 0}, b = {0, -0.85f, 0};
    m_marker->SetPositions3dVec3(0, &a, &b);
    m_marker->SetNormal(0, 0, -1);
    m_marker->Set3dDrawDir(0);
    m_loaded = true;
    return true;
}

void TutorialTextBox::Free()
{
    m_texture.reset();
    m_marker.reset();
    m_loaded = false;
}

bool TutorialTextBox::IsLoaded() const
{
    return m_loaded && m_texture && m_texture->IsOk() && m_marker && m_marker->IsOk();
}

void TutorialTextBox::Draw(float x, float y, float w, float h, float alpha)
{
    if (!IsLoaded() || w <= 0 || h <= 0)
        return;
    const float c = 8;            // corner size in screen units
    const float u0 = 0, u1 = 0.5f; // the box region
    // With these values t is 0.05, giving texture cuts at 0, 0.05, 0.45 and 0.5. A 440 x 30 box at
    // (100, 450) has x cuts 100, 108, 532, 540 and y cuts 450, 458, 472, 480.
    const float t = 0.1f * (u1 - u0);
    const float xs[4] = {x, x + c, x + w - c, x + w}, ys[4] = {y, y + c, y + h - c, y + h};
    const float us[4] = {u0, u0 + t, u1 - t, u1}, vs[4] = {u0, u0 + t, u1 - t, u1};
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++)
        {
            const float pw = xs[col + 1] - xs[col], ph = ys[row + 1] - ys[row];
            // A box no more than 16 units wide or high has no room between its corners, so its
            // middle column or row is skipped.
            if (pw <= 0 || ph <= 0)
                continue;
            m_texture->PositionRatioed(xs[col], ys[row], pw, ph);
            m_texture->DrawWithTextureCoordinatesAndColour(us[col], vs[row], us[col + 1], vs[row + 1], 1, 1, 1,
                                                           alpha);
        }
}

void TutorialTextBox::DrawMarker()
{
    if (!IsLoaded())
        return;
    m_marker->DrawWithTextureCoordinatesAndColour(0, 0.5f, 0.5f, 0.75f, 1, 1, 1, 1);
}

void TutorialTextBox::DrawArrowQuad(const float corners[4][3], float u0, float v0, float u1, float v1,
                                    const float rgba[4])
{
    if (!IsLoaded())
        return;
    _EngTextureCornersInfo info = {};
    // Texture coordinates follow the corner order: the first two share v0, the last two share v1.
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; i++)
    {
        info.position[i] = {corners[i][0], corners[i][1], corners[i][2]};
        info.uv[i] = {us[i], vs[i]};
        info.colour[i] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    m_marker->DrawWithCorners(&info);
}
