// Whole-program check of which card a player sees, for every game of the game table (or one slice
// of it): each game is dealt from a fixed seed (the deal's card moves finished at once), then drawn
// through the real device the way the program draws its table — after the 2D drawing and the
// toolkit's windows of a frame, with the table's device states set as after the device's creation —
// and read back:
// - with the player's cameras 1, 2 and 3 over the whole window;
// - with the main menu's preview camera inside the game panel's preview viewport;
// - with a card picked up by the pointer and held over another pile (the player's default camera).
// For every card drawn, points of its index corners, its middle and a grid over it are projected
// with the card's and the device's matrices and the viewport; at each point the card that lies
// topmost there follows from the engine's piles in their drawing order (a pile's later card lies
// on an earlier one, the held cards on everything). The pixel there must be that card's face
// colour (the faces are plain colours, one per card), or for a face-down card a back: neither the
// table nor the face of a card it covers. Points near an edge of a card, inside a face's white
// border, near enough to it that the face's filtered smaller levels mix it in, or under the held
// cards' shadow are not judged.
//
// Arguments: the output folder (log and the pictures of failing views), then optionally the slice
// k and the number of slices n (1 <= k <= n). Exit code 0 when every check passed.

#include "tests/e2e/E2eRulesSupport.h"

#include "game/Cameras.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace
{
const int kSeed = 11;
// The views drawn of each game.
enum View
{
    VIEW_CAMERA_1,
    VIEW_CAMERA_2,
    VIEW_CAMERA_3,
    VIEW_PREVIEW,
    VIEW_HELD,
    VIEW_COUNT
};
const char *const kViewNames[VIEW_COUNT] = {"camera 1", "camera 2", "camera 3", "preview", "held card"};
const int kPreviewCamera = 10;
// The game panel's preview frame (250, 155, 340 x 220) less its 4-pixel border, in the 640 x 480
// window.
const int kPreview[4] = {254, 159, 332, 212};
// Pixels a judged point keeps from every card edge.
const float kMargin = 2.5f;
// The part of the width and height of a face picture that its white border takes.
const float kBorder = 0.06f;

int deal_first = 0, deal_end = GEN_NUM_GAMES;

// A card as drawn: its corners and its face corners in pixels, what it shows.
struct DrawnCard
{
    float outer[4][2], inner[4][2];
    bool faceUp, shadow;
    int suit, rank;
    const char *pile;
    int place, index;
};

// The signed distance in pixels of (x, y) from the inside of a convex quad (positive inside),
// whatever its winding.
float InsideBy(const float q[4][2], float x, float y)
{
    float area = 0;
    for (int i = 0; i < 4; i++)
    {
        const float *a = q[i], *b = q[(i + 1) % 4];
        area += a[0] * b[1] - b[0] * a[1];
    }
    const float sign = area >= 0 ? 1.0f : -1.0f;
    float least = 1e9f;
    for (int i = 0; i < 4; i++)
    {
        const float *a = q[i], *b = q[(i + 1) % 4];
        const float ex = b[0] - a[0], ey = b[1] - a[1];
        const float len = sqrtf(ex * ex + ey * ey);
        if (len < 1e-4f)
            return -1e9f;
        const float d = sign * (ex * (y - a[1]) - ey * (x - a[0])) / len;
        least = d < least ? d : least;
    }
    return least;
}

// The face pictures as the device holds them: 128 x 178 pixels stretched to 128 x 256 texels, the
// colour inside a white border of 6 pixels.
const float kTextureSize[2] = {128, 256};
const float kFaceBorder[2] = {6.0f / 128, 6.0f / 178};

// Whether the pixel centre (x, y) over a face quad (corners top-left, top-right, bottom-right,
// bottom-left of the whole card) samples the face's colour alone. The face texture is mipmapped
// and filtered between levels: where the card is drawn small, a smaller level's texel averages
// the white border with the colour, and filtering spreads it a texel further. The level is the one
// OpenGL picks from the texels a pixel steps over (the longer of its two axes), rounded up, and
// the point must keep two of its texels, a pixel's step and one texel of the picture's scaling
// from the border.
bool ClearOfFaceBorder(const float q[4][2], float x, float y)
{
    // The point's place (u, v) in the quad, by Newton's method on the bilinear map.
    float u = 0.5f, v = 0.5f, du[2] = {}, dv[2] = {};
    for (int it = 0; it < 12; it++)
    {
        float p[2];
        for (int a = 0; a < 2; a++)
        {
            p[a] = (1 - v) * ((1 - u) * q[0][a] + u * q[1][a]) + v * ((1 - u) * q[3][a] + u * q[2][a]);
            du[a] = (1 - v) * (q[1][a] - q[0][a]) + v * (q[2][a] - q[3][a]);
            dv[a] = (1 - u) * (q[3][a] - q[0][a]) + u * (q[2][a] - q[1][a]);
        }
        const float det = du[0] * dv[1] - du[1] * dv[0];
        if (fabsf(det) < 1e-6f)
            return false;
        const float ex = x - p[0], ey = y - p[1];
        u += (ex * dv[1] - ey * dv[0]) / det;
        v += (du[0] * ey - du[1] * ex) / det;
    }
    if (u <= 0 || u >= 1 || v <= 0 || v >= 1)
        return false;
    // Texels stepped over per pixel: (texel u, texel v) by (pixel x, pixel y) is diag(size) J^-1.
    const float det = du[0] * dv[1] - du[1] * dv[0];
    if (fabsf(det) < 1e-6f)
        return false;
    const float tu_x = kTextureSize[0] * dv[1] / det, tu_y = -kTextureSize[0] * dv[0] / det;
    const float tv_x = -kTextureSize[1] * du[1] / det, tv_y = kTextureSize[1] * du[0] / det;
    const float rho = fmaxf(sqrtf(tu_x * tu_x + tv_x * tv_x), sqrtf(tu_y * tu_y + tv_y * tv_y));
    const float texel = rho > 1 ? exp2f(ceilf(log2f(rho))) : 1.0f;
    const float keep = 2 * texel + rho + 1;
    const float uv[2] = {u, v};
    for (int a = 0; a < 2; a++)
    {
        const float from_border = (fminf(uv[a], 1 - uv[a]) - kFaceBorder[a]) * kTextureSize[a];
        if (from_border < keep)
            return false;
    }
    return true;
}

class TableSightProgram : public E2eRulesProgram
{
public:
    char TickCB() override
    {
        if (!e2e_gen || view >= 0)
            return true;
        if (current < 0)
            current = deal_first - 1;
        if (++current >= deal_end)
        {
            E2eLog("%d views judged, %d points judged", viewsJudged, pointsJudged);
            RequestQuit();
            return true;
        }
        Deal(current);
        view = VIEW_CAMERA_1;
        return true;
    }

    void RenderCB() override
    {
        EngDevice *device = eng_current_device;
        if (!e2e_gen || !e2e_cards || view < 0)
        {
            EngProgram::RenderCB();
            return;
        }
        if (!cameras)
        {
            cameras = std::make_unique<Cameras>(&game);
            CamerasSetDefaultOptions(e2e_options->cameraOptions, -1);
        }
        // The frame as the program draws it before its table: the screen cleared, the 2D drawing
        // of the board's picture (or the menu's, with the toolkit's windows) begun and ended. The
        // table's scene starts on an empty depth buffer; the menu clears only the colour, so the
        // preview meets the depth the frame before left.
        device->SetViewportFullScreen();
        device->SetClearColour(kE2eClear[0] / 255.0f, kE2eClear[1] / 255.0f, kE2eClear[2] / 255.0f);
        if (view == VIEW_PREVIEW)
            device->ClearScreen();
        else
            device->ClearScreenAndZBuffer();
        device->PrepareFor2D(true);
        device->RestoreAfter2D();
        if (device->TurnOffZBufferIfOn())
            device->TurnOnZBuffer();
        device->SetPerspectiveNearAndFarPlanes(10, 300, false);
        const char *code = FullGameList[current].code;
        bool drawn = true;
        switch (view)
        {
            case VIEW_CAMERA_1:
            case VIEW_CAMERA_2:
            case VIEW_CAMERA_3:
                cameras->SetView(view - VIEW_CAMERA_1);
                break;
            case VIEW_PREVIEW:
            {
                _EngDeviceViewport vp;
                EngDeviceViewportSet(&vp, kPreview[0], kPreview[1], kPreview[2], kPreview[3]);
                device->SetViewportToViewportStruct(&vp);
                cameras->SetView(kPreviewCamera);
                break;
            }
            default:
                cameras->SetView(-1);
                drawn = PickUp();
                break;
        }
        if (drawn)
        {
            device->TurnOffLighting();
            e2e_cards->EnableCardBlending();
            e2e_gen->RenderCardGroups();
            e2e_cards->AnimRenderAll();
            e2e_cards->DisableCardBlending();
            Judge(code);
        }
        if (view == VIEW_HELD)
            LetGo();
        device->SetViewportFullScreen();
        view = view + 1 < VIEW_COUNT ? view + 1 : -1;
    }

    // The device made, with the states the program gives it for its table.
    char CreateGraphicsObjectsCB() override
    {
        const char ok = E2eRulesProgram::CreateGraphicsObjectsCB();
        CamerasSetTableDeviceStates();
        return ok;
    }

private:
    std::unique_ptr<Cameras> cameras;
    int current = -1; // the entry of the game table dealt
    int view = -1;    // the view drawn next; -1 while the next game is dealt
    int viewsJudged = 0, pointsJudged = 0;
    E2eFrame frame{kE2eWidth, kE2eHeight};

    void CheckShot(const char *) override {}

    // The game dealt, its card moves and the autoplay after them finished without drawing.
    void Deal(int entry)
    {
        const char *code = FullGameList[entry].code;
        const int num = e2e_gen->GamesGetGameNumFromNameCode(code, 1);
        E2eCheck(num >= 0, "%s is in the games list", code);
        e2e_gen->currentGameNum = num;
        e2e_anim->SetSoundsToSkip(1 << 30);
        e2e_gen->StartNewGameWithSeed(kSeed, 1);
        FinishMoves();
        e2e_anim->SetSoundsToSkip(0);
    }

    void FinishMoves()
    {
        for (int ticks = 0; ticks < 100000; ticks++)
        {
            E2eTickTable();
            if (!e2e_anim->IsOn())
                return;
            e2e_anim->EndAnimation(0);
        }
        E2eCheck(false, "%s: the card moves ended", FullGameList[current].code);
        e2e_anim->Reset();
    }

    // The pointer at the pixel a table point is drawn at.
    void PointerTo(float x, float y)
    {
        int px, py;
        frame.Project(x, y, 0, &px, &py);
        e2e_gen->MouseMove((float)px, (float)py);
    }

    // The piles that may be picked from, in the drawing order.
    std::vector<CardGroup *> Piles(bool withSelection)
    {
        _Gen &live = e2e_gen->gen;
        const _GenVars &v = live.vars;
        std::vector<CardGroup *> piles;
        if (v.deckInPlay)
            piles.push_back(&live.deck);
        if (v.wasteInPlay)
            piles.push_back(&live.waste);
        for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
            piles.push_back(&live.cells[i]);
        for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
            piles.push_back(&live.foundations[i]);
        for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
            piles.push_back(&live.fans[i]);
        for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
            piles.push_back(&live.tableaus[i]);
        if (v.reservesInPlay == 1)
            for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
                piles.push_back(&live.reserves[i]);
        if (withSelection && live.selection.group.num_cards > 0)
            piles.push_back(&live.selection.group);
        return piles;
    }

    // A face-up top card of a tableau (else of any pile) pressed and the pointer moved over the
    // top card of another pile; false when no game pile gives up a card.
    bool PickUp()
    {
        std::vector<CardGroup *> piles = Piles(false);
        std::vector<CardGroup *> order;
        for (CardGroup *p : piles)
            if (p->place_id >= GEN_SET_TABLEAU && p->place_id < GEN_SET_TABLEAU + GEN_MAX_TABLEAUS)
                order.push_back(p);
        for (CardGroup *p : piles)
            order.push_back(p);
        const float hh = e2e_cards->GetHalfCardHeight();
        for (CardGroup *from : order)
        {
            const Card *top = from->GetTopCard();
            if (!top || !top->face_up || top->hidden)
                continue;
            // Over a pile of the same kind when there is one, else over any other pile with cards.
            CardGroup *to = nullptr;
            for (CardGroup *p : piles)
                if (p != from && p->num_cards > 0 && p->place_id / 100 == from->place_id / 100)
                {
                    to = p;
                    break;
                }
            for (CardGroup *p : piles)
                if (!to && p != from && p->num_cards > 0)
                    to = p;
            if (!to)
                break;
            PointerTo(from->position.x + top->position.x, from->position.y + top->position.y + 0.3f * hh);
            e2e_gen->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
            const Card *under = to->GetTopCard();
            PointerTo(to->position.x + under->position.x + 0.5f,
                      to->position.y + under->position.y - 0.5f * hh);
            E2eTickTable();
            if (e2e_gen->gen.selection.group.num_cards > 0)
            {
                E2eLog("%s: %s %d's top card held over %s %d", FullGameList[current].code, from->name,
                       from->place_id, to->name, to->place_id);
                return true;
            }
            e2e_gen->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
            FinishMoves();
        }
        E2eLog("%s: no card could be picked up", FullGameList[current].code);
        return false;
    }

    // The held card let go over the pile it is held above (a move where the rules allow it; the
    // next game is dealt afresh), and the moves finished.
    void LetGo()
    {
        if (e2e_gen->gen.selection.group.num_cards > 0)
            e2e_gen->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
        FinishMoves();
    }

    // A table point to window pixels with the device's matrices and viewport.
    bool ToPixels(const D3DXMATRIX &m, float x, float y, float out[2])
    {
        D3DXVECTOR4 r;
        D3DXVECTOR3 p(x, y, 0);
        D3DXVec3Transform(&r, &p, &m);
        if (r.w <= 0)
            return false;
        const _EngDeviceViewport *vp = eng_device_dx9->GetViewportStructPointer();
        out[0] = vp->x + (r.x / r.w + 1) * 0.5f * vp->width;
        out[1] = vp->y + (1 - r.y / r.w) * 0.5f * vp->height;
        return true;
    }

    // The quads of a card with the world matrix of the card in its pile, its face's inset by the
    // border; false when behind the eye.
    bool Place(CardGroup *pile, Card *card, float dx, float dy, DrawnCard *out)
    {
        EngMatrix world;
        Cards::GetCardWorldMatrix(pile, card, &world);
        D3DXMATRIX m, wv;
        D3DXMatrixMultiply(&wv, reinterpret_cast<const D3DXMATRIX *>(world.m),
                           &eng_device_dx9->GetViewMatrix());
        D3DXMatrixMultiply(&m, &wv, &eng_device_dx9->GetProjectionMatrix());
        const float hw = e2e_cards->GetHalfCardWidth(), hh = e2e_cards->GetHalfCardHeight();
        const float sx[4] = {-1, 1, 1, -1}, sy[4] = {1, 1, -1, -1};
        for (int i = 0; i < 4; i++)
            if (!ToPixels(m, sx[i] * hw + dx, sy[i] * hh + dy, out->outer[i]) ||
                !ToPixels(m, sx[i] * hw * (1 - 2 * kBorder) + dx, sy[i] * hh * (1 - 2 * kBorder) + dy,
                          out->inner[i]))
                return false;
        return true;
    }

    // Every card drawn, bottom first, and the shadows of the held cards before them.
    std::vector<DrawnCard> DrawnCards()
    {
        std::vector<DrawnCard> drawn;
        _Gen &live = e2e_gen->gen;
        for (CardGroup *pile : Piles(true))
        {
            const int n = pile->num_cards;
            int first = 0;
            if (pile->alignment == CARDS_ALIGN_STACK && n > 2)
                first = n - 2;
            const bool held = pile == &live.selection.group;
            for (int pass = held ? 0 : 1; pass < 2; pass++)
                for (int i = first; i < n; i++)
                {
                    Card *c = &pile->card[i];
                    if (c->hidden)
                        continue;
                    DrawnCard d = {};
                    // The shadow lies 1 right and 1.5 down of the held card (a little more is
                    // left unjudged around it).
                    if (!Place(pile, c, pass == 0 ? 1.0f : 0, pass == 0 ? -1.5f : 0, &d))
                        continue;
                    d.faceUp = c->face_up;
                    d.shadow = pass == 0;
                    d.suit = c->suit;
                    d.rank = c->rank;
                    d.pile = pile->name;
                    d.place = pile->place_id;
                    d.index = i;
                    drawn.push_back(d);
                }
        }
        return drawn;
    }

    // The points of a card looked at, in its face's quad: the index corners, the middle, a grid.
    static void Points(const DrawnCard &d, std::vector<std::pair<float, float>> *out)
    {
        out->clear();
        auto at = [&](float u, float v)
        {
            // Bilinear in the face's quad (corners top-left, top-right, bottom-right, bottom-left).
            const float x = (1 - v) * ((1 - u) * d.inner[0][0] + u * d.inner[1][0]) +
                            v * ((1 - u) * d.inner[3][0] + u * d.inner[2][0]);
            const float y = (1 - v) * ((1 - u) * d.inner[0][1] + u * d.inner[1][1]) +
                            v * ((1 - u) * d.inner[3][1] + u * d.inner[2][1]);
            out->push_back({x, y});
        };
        at(0.12f, 0.08f);
        at(0.88f, 0.92f);
        at(0.5f, 0.5f);
        for (int j = 0; j < 9; j++)
            for (int i = 0; i < 5; i++)
                at(0.1f + 0.2f * i, 0.05f + 0.1125f * j);
    }

    // Checks every point of every drawn card of the frame just drawn.
    void Judge(const char *code)
    {
        if (!frame.Read())
        {
            E2eCheck(false, "%s, %s: frame read back", code, kViewNames[view]);
            return;
        }
        const std::vector<DrawnCard> drawn = DrawnCards();
        const _EngDeviceViewport *vp = eng_device_dx9->GetViewportStructPointer();
        int judged = 0, wrong = 0, reported = 0;
        std::vector<std::pair<float, float>> points;
        for (const DrawnCard &own : drawn)
        {
            if (own.shadow)
                continue;
            Points(own, &points);
            for (const auto &pt : points)
            {
                const float x = pt.first, y = pt.second;
                const int px = (int)floorf(x), py = (int)floorf(y);
                if (px < vp->x + 1 || py < vp->y + 1 || px >= vp->x + vp->width - 1 ||
                    py >= vp->y + vp->height - 1)
                    continue;
                // The topmost card over the pixel's centre, and whether the point is clear of every
                // edge over it.
                const float cx = px + 0.5f, cy = py + 0.5f;
                int top = -1;
                bool unclear = false;
                for (size_t k = 0; k < drawn.size(); k++)
                {
                    const float in = InsideBy(drawn[k].outer, cx, cy);
                    if (drawn[k].shadow)
                    {
                        if (in > -kMargin - 1)
                            unclear = true;
                        continue;
                    }
                    if (in > kMargin)
                    {
                        top = (int)k;
                        unclear = InsideBy(drawn[k].inner, cx, cy) <= kMargin;
                    }
                    else if (in > -kMargin)
                        unclear = true;
                }
                if (top < 0 || unclear)
                    continue;
                const DrawnCard &t = drawn[top];
                if (t.faceUp && !ClearOfFaceBorder(t.outer, cx, cy))
                    continue;
                const unsigned c = frame.At(px, py);
                bool ok;
                if (t.faceUp)
                {
                    int rgb[3];
                    E2eFaceColour(t.suit, t.rank, rgb);
                    ok = E2eNear(c, rgb, 12);
                }
                else
                {
                    // A back: not the table, not the face of a card under it.
                    ok = !E2eNear(c, kE2eClear, 8);
                    for (int k = 0; k < top && ok; k++)
                    {
                        if (drawn[k].shadow || !drawn[k].faceUp || InsideBy(drawn[k].outer, cx, cy) <= 0)
                            continue;
                        int rgb[3];
                        E2eFaceColour(drawn[k].suit, drawn[k].rank, rgb);
                        ok = !E2eNear(c, rgb, 12);
                    }
                }
                judged++;
                if (ok)
                    continue;
                wrong++;
                if (reported++ < 4)
                    E2eLog("  %s, %s: at %d,%d %s %d card %d (%s %d/%d) should show, the pixel is %06x", code,
                           kViewNames[view], px, py, t.pile, t.place, t.index, t.faceUp ? "face" : "back",
                           t.suit, t.rank, c & 0xFFFFFF);
            }
        }
        viewsJudged++;
        pointsJudged += judged;
        E2eCheck(wrong == 0 && judged > 0, "%s, %s: %d of %d points show the card lying topmost there", code,
                 kViewNames[view], judged - wrong, judged);
        if (wrong)
        {
            char name[64];
            snprintf(name, sizeof(name), "%s-%d", code, view + 1);
            frame.Save(e2e_out, name);
        }
    }
};
} // namespace

// --- The application's side of the start-up ---

E2E_PROGRAM_HOOKS(TableSightProgram)

int main(int argc, char **argv)
{
    if (!E2eRulesSlice(argc, argv, &deal_first, &deal_end))
        return 2;
    E2eRulesSetup(argc, argv, "table_sight.log");
    E2eLog("games %d..%d of the table", deal_first, deal_end - 1);
    return E2eRunAndReport(argv, 4 * (deal_end - deal_first));
}
