// The program's icon (Main/Icon.png, 64 x 64), shown by the window's frame and the task bar: two
// fanned cards, the ace of spades over the ace of hearts, on a rounded square of green table
// cloth. It must read at 16 pixels too, so it has few large shapes and strong edges.

#include <cmath>

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

namespace
{
const int kSize = 64;

// One card of w x h whose centre is at (cx, cy), turned by the angle, with a suit in its middle.
void Card(DgImage &img, float cx, float cy, float angle, int suit)
{
    const float w = 30, h = 42;
    const DgMatrix place = DgMatrix::Translate(-w / 2, -h / 2)
                               .Then(DgMatrix::Rotate(angle))
                               .Then(DgMatrix::Translate(cx, cy));
    DgPath shadow;
    shadow.transform = place.Then(DgMatrix::Translate(1.2f, 1.8f));
    shadow.RoundRect(0, 0, w, h, 4, 4);
    DgFill(img, shadow, DgRgb(0, 0, 0, 0.35f));
    DgPath edge;
    edge.transform = place;
    edge.RoundRect(0, 0, w, h, 4, 4);
    DgFill(img, edge, DgRgb(0.25f, 0.25f, 0.28f));
    DgPath face;
    face.transform = place;
    face.RoundRect(1, 1, w - 2, h - 2, 3, 3);
    DgFill(img, face, DgRgb(1, 1, 1));
    DgPath mark;
    mark.transform = place;
    DgAddSuit(mark, suit, 5, 9, w - 10, h - 18);
    DgFill(img, mark, DgSuitColour(suit));
}

bool DgProgramIcon(const DgContext &ctx)
{
    DgImage img(kSize, kSize);
    DgPath cloth;
    cloth.RoundRect(1, 1, kSize - 2, kSize - 2, 12, 12);
    const DgColour light = DgRgb(0.18f, 0.58f, 0.30f), dark = DgRgb(0.05f, 0.32f, 0.15f);
    DgFillShader(img, cloth, [&](float px, float py) {
        const float d = std::sqrt((px - 26) * (px - 26) + (py - 22) * (py - 22)) / 46.0f;
        return DgMix(light, dark, d > 1 ? 1 : d);
    });
    Card(img, 25, 33, -0.30f, DG_HEARTS);
    Card(img, 39, 31, 0.22f, DG_SPADES);
    return DgWritePng(ctx.out + "/Main/Icon.png", img);
}
} // namespace

void DgAddProgramIconJobs(std::vector<DgJob> &jobs) { jobs.push_back({"program icon", DgProgramIcon}); }
