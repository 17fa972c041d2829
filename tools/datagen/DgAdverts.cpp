// The advert pictures of the other-games screen (Data/IGA): for each game and edition a table of
// its own colour with the game's name, a fan of cards on the first picture and a game under way
// on the second; the screen shows them 257 x 262, the single tablet pictures 390 x 290.

#include <cmath>
#include <string>

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

namespace
{
// One picture to draw. The file name is more than a destination: DrawPicture reads the canvas
// size, the layout and the file format from it, so renaming an entry can change the picture.
struct AdvertPicture
{
    const char *file;
    const char *name;
    float hue; // 0..1
    // The suit of the first card; the others count on from it, wrapping after four.
    int suit;
};

// The file names the advert table of the game names (its first and second pictures).
const AdvertPicture kPictures[] = {
    {"SpadeworkPC1.jpg", "Spadework", 0.60f, DG_SPADES},      {"SpadeworkPC2.jpg", "Spadework", 0.62f, DG_SPADES},
    {"Spadework2PC1.jpg", "Spadework 2", 0.66f, DG_SPADES},   {"Spadework2PC2.jpg", "Spadework 2", 0.68f, DG_SPADES},
    {"HeartlinePC1.jpg", "Heartline", 0.98f, DG_HEARTS},      {"HeartlinePC2.jpg", "Heartline", 0.96f, DG_HEARTS},
    {"HeartlineIPad.jpg", "Heartline", 0.94f, DG_HEARTS},     {"CribbagePC1.jpg", "Cribbage Corner", 0.08f, DG_CLUBS},
    {"CribbagePC2.jpg", "Cribbage Corner", 0.10f, DG_CLUBS},  {"CribbageIPad.jpg", "Cribbage Corner", 0.12f, DG_CLUBS},
    {"CribbageAndroid1.png", "Cribbage Corner", 0.30f, DG_CLUBS}, {"BridgePC1.jpg", "Bridge Lane", 0.55f, DG_DIAMONDS},
    {"BridgePC2.jpg", "Bridge Lane", 0.57f, DG_DIAMONDS},     {"PontoonPC1.jpg", "Pontoon Plus", 0.40f, DG_DIAMONDS},
    {"PontoonPC2.jpg", "Pontoon Plus", 0.42f, DG_DIAMONDS},   {"WhistPC1.jpg", "Whist Hall", 0.75f, DG_CLUBS},
    {"WhistPC2.jpg", "Whist Hall", 0.77f, DG_CLUBS},          {"WhistIP1.jpg", "Whist Hall", 0.79f, DG_CLUBS},
    {"WhistIP2.jpg", "Whist Hall", 0.81f, DG_CLUBS},          {"WhistIPad.jpg", "Whist Hall", 0.73f, DG_CLUBS},
    {"WhistAndroid1.jpg", "Whist Hall", 0.33f, DG_CLUBS},     {"WhistAndroid2.jpg", "Whist Hall", 0.35f, DG_CLUBS},
    {"CanastaPC1.jpg", "Canasta Club", 0.02f, DG_DIAMONDS},   {"CanastaPC2.jpg", "Canasta Club", 0.04f, DG_DIAMONDS},
    {"CanastaIP1.jpg", "Canasta Club", 0.06f, DG_DIAMONDS},   {"CanastaIPad.jpg", "Canasta Club", 0.00f, DG_DIAMONDS},
    {"CanastaAndroid1.jpg", "Canasta Club", 0.31f, DG_DIAMONDS}, {"CanastaAndroid2.jpg", "Canasta Club", 0.32f, DG_DIAMONDS},
    {"AllGames.jpg", "Quillfen Games", 0.50f, DG_HEARTS},     {"GinPC1.jpg", "Gin Parlour", 0.45f, DG_SPADES},
    {"GinPC2.jpg", "Gin Parlour", 0.47f, DG_SPADES},          {"CorvellaPC1.jpg", "Corvella", 0.36f, DG_HEARTS},
    {"CorvellaPC2.jpg", "Corvella", 0.38f, DG_SPADES},        {"CorvellaIP1.jpg", "Corvella", 0.52f, DG_HEARTS},
    {"CorvellaIP2.jpg", "Corvella", 0.54f, DG_CLUBS},         {"CorvellaIPad.jpg", "Corvella", 0.58f, DG_DIAMONDS},
    {"CorvellaAndroid1.jpg", "Corvella", 0.28f, DG_HEARTS},   {"CorvellaAndroid2.jpg", "Corvella", 0.29f, DG_SPADES},
    {"CorvellaBB1.jpg", "Corvella", 0.70f, DG_HEARTS},        {"CorvellaBB2.jpg", "Corvella", 0.71f, DG_CLUBS},
    {"RummyPC1.jpg", "Rummy Room", 0.85f, DG_HEARTS},         {"RummyPC2.jpg", "Rummy Room", 0.87f, DG_CLUBS},
    {"EuchrePC1.jpg", "Euchre Camp", 0.20f, DG_SPADES},       {"EuchrePC2.jpg", "Euchre Camp", 0.22f, DG_DIAMONDS},
    {"SkatPC1.jpg", "Skat Tavern", 0.15f, DG_CLUBS},          {"SkatPC2.jpg", "Skat Tavern", 0.17f, DG_HEARTS},
};

// Converts hue, saturation and value to RGB, with hue going once round from 0 to 1. Each channel
// is a clamped ramp over six sectors: at h 0.5 the ramps give r -1, g 1 and b 1, clamped to 0, 1,
// 1, which is cyan.
DgColour Hue(float h, float s, float v)
{
    const float r = std::fabs(std::fmod(h * 6.0f, 6.0f) - 3.0f) - 1.0f;
    const float g = 2.0f - std::fabs(std::fmod(h * 6.0f, 6.0f) - 2.0f);
    const float b = 2.0f - std::fabs(std::fmod(h * 6.0f, 6.0f) - 4.0f);
    // Saturation lifts the low channels towards v: with s 0.55 and v 0.62, a ramp of 0 gives 0.279
    // and a ramp of 1 gives 0.62.
    auto c = [&](float x) { return v * (1.0f - s + s * std::fmin(1.0f, std::fmax(0.0f, x))); };
    return DgRgb(c(r), c(g), c(b));
}

// Paints in layers on one image: table, cards, then the name, so the order of the calls decides
// what covers what. Returns whether the file was written.
bool DrawPicture(const DgContext &ctx, const AdvertPicture &pic)
{
    // The search for "IPad" is case-sensitive and matches anywhere in the name.
    const bool wide = std::string(pic.file).find("IPad") != std::string::npos || std::string(pic.file) == "AllGames.jpg";
    const int w = wide ? 390 : 256, h = wide ? 290 : 262;
    DgImage img(w, h);
    const DgColour light = Hue(pic.hue, 0.55f, 0.62f), dark = Hue(pic.hue, 0.75f, 0.22f);
    // The table: a soft spotlight in the middle.
    DgPaint(img,
            [&](float x, float y)
            {
                const float dx = (x - w * 0.5f) / w, dy = (y - h * 0.45f) / h;
                // Distances are fractions of the width and height, so the spot is an ellipse. Full
                // dark is reached at 1 / 1.6 = 0.625; the middle of the left edge, about 0.5 away,
                // is some 0.8 dark.
                return DgMix(light, dark, std::fmin(1.0f, std::sqrt(dx * dx + dy * dy) * 1.6f));
            });
    // draw_card: a card face with its suit, placed by the transform.
    auto draw_card = [&](const DgMatrix &place, float cw, float ch, int s)
    {
        DgPath card;
        card.transform = place;
        card.RoundRect(0, 0, cw, ch, cw * 0.08f, cw * 0.08f);
        // A half-clear grey card goes down first. The face above it is inset by 1.5 on each side,
        // which leaves a thin border that parts overlapping cards.
        DgFill(img, card, DgRgb(0.2f, 0.2f, 0.2f, 0.5f));
        DgPath face;
        face.transform = place;
        face.RoundRect(1.5f, 1.5f, cw - 3, ch - 3, cw * 0.07f, cw * 0.07f);
        DgFill(img, face, DgRgb(0.98f, 0.97f, 0.93f));
        DgPath suit;
        suit.transform = place;
        DgAddSuit(suit, s, cw * 0.25f, ch * 0.3f, cw * 0.5f, cw * 0.5f);
        DgFill(img, suit, DgSuitColour(s));
    };
    const std::string file = pic.file;
    // Only the ending counts: "Spadework2PC1.jpg" is a first picture, "WhistIP2.jpg" a second. The
    // size test keeps size() - 5 from wrapping below zero.
    const bool second = file.size() > 5 && file.compare(file.size() - 5, 5, "2.jpg") == 0;
    if (second)
    {
        // The second picture shows a game under way: a row of four piles over five columns of
        // overlapping cards.
        const float cw = w * 0.15f, ch = cw / DG_CARD_ASPECT, gap = (w - 5 * cw) / 6;
        // The gap is chosen so that five cards and six gaps fill the width: at w 256, cards of
        // 38.4 leave gaps of about 10.7. The piles sit half a card off the columns.
        for (int i = 0; i < 4; i++)
            draw_card(DgMatrix::Translate(gap + (i + 1) * (cw + gap) - cw * 0.5f, h * 0.05f), cw, ch, (pic.suit + i) % 4);
        // Columns hold 2, 3, 4, 2 and 3 cards. Each card starts 0.28 of a height below the last
        // and is drawn after it, so the upper ones show only their top strip.
        for (int col = 0; col < 5; col++)
            for (int row = 0; row <= col % 3 + 1; row++)
                draw_card(DgMatrix::Translate(gap + col * (cw + gap), h * 0.05f + ch + h * 0.05f + row * ch * 0.28f), cw,
                          ch, (pic.suit + col + row) % 4);
    }
    else
    {
        // A fan of five cards.
        const float cw = h * 0.30f, ch = cw / DG_CARD_ASPECT, cx = w * 0.5f, cy = h * 0.42f;
        for (int i = 0; i < 5; i++)
        {
            // Angles run from -0.44 to 0.44 radians, with the middle card upright.
            const float angle = (i - 2) * 0.22f;
            // The first move puts the card's bottom middle at the origin, so the turn swings it
            // about that point before it goes to its place in the fan. Turning first would swing
            // it about its corner.
            draw_card(DgMatrix::Translate(-cw / 2, -ch).Then(DgMatrix::Rotate(angle)).Then(
                          DgMatrix::Translate(cx + (i - 2) * cw * 0.18f, cy + ch * 0.55f)),
                      cw, ch, (pic.suit + i) % 4);
        }
    }
    // The game's name along the bottom.
    DgFont font;
    // A font that does not open costs only the name; the picture is still written and the job can
    // succeed.
    if (DgOpenFont(ctx, font, "DejaVuSans-Bold.ttf"))
    {
        DgPath shadow, text;
        // The shadow is the same text moved 2 pixels right and down. It is filled first so that
        // the text lies over it.
        font.AddTextFitted(shadow, pic.name, w * 0.08f + 2, h * 0.78f + 2, w * 0.84f, h * 0.13f);
        font.AddTextFitted(text, pic.name, w * 0.08f, h * 0.78f, w * 0.84f, h * 0.13f);
        DgFill(img, shadow, DgRgb(0, 0, 0, 0.6f));
        DgFill(img, text, DgRgb(1.0f, 0.86f, 0.45f));
    }
    const std::string path = ctx.out + "/IGA/" + pic.file;
    // The format has to follow the name's ending. Names without ".png" are written as JPEG.
    if (std::string(pic.file).size() > 4 && std::string(pic.file).substr(std::string(pic.file).size() - 4) == ".png")
        return DgWritePng(path, img);
    return DgWriteJpeg(path, img, 88);
}
} // namespace

// Adds one job for each table entry and draws nothing itself; the work happens when a job is run
// with its context.
void DgAddAdvertJobs(std::vector<DgJob> &jobs)
{
    for (const AdvertPicture &pic : kPictures)
        jobs.push_back({std::string("advert ") + pic.file, [pic](const DgContext &ctx) { return DrawPicture(ctx, pic); }});
}
