// The pictures of the player screens: the title texture (0160.dat, the picture loader's
// "MainKivTextFull.png"), the title picture that shows it (0131.dat), and the splash picture
// shown behind the player screens (0130.dat) with its art (0132.dat). Picture descriptions name
// their textures by the names the loader's file-name hook maps to numbered data files: the
// splash's art is the settings module's picture "QuillfenRing.png". Beside them the banner of the
// start-up settings dialog (0129.dat).

#include <cmath>
#include <string>

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

static const DgColour kGold = DgRgb(0.98f, 0.80f, 0.36f);
static const DgColour kDeepGold = DgRgb(0.72f, 0.50f, 0.14f);

// --- Picture descriptions ---

// One picture description with a single texture shown still over the whole draw area.
static std::string DgStillPictureDescription(const char *folder, const char *file, const char *set)
{
    std::string stage = "{\"TexNum\": 0, \"Locks\": [0, 0, 0, 0, 0], \"Main Area\": [0, 0, 1, 1], "
                        "\"Trans Type\": 0, \"Trans Speeds\": [0, 0], \"Trans End Area\": [0, 0, 1, 1], "
                        "\"RotFlags\": [0, 0, 0, 0, 0], \"RotValues\": [0, 0, 0, 0], \"Show\": 1, "
                        "\"Alpha Level\": 1, \"Alpha Blend Type\": 0, \"Alpha Times\": [0, 0, 0, 0], "
                        "\"Alpha Throb On\": 0, \"Alpha Throb Min Level\": 1, \"Alpha Throb Speed\": 0, "
                        "\"Alpha Throb Mult\": 1, \"TC Default\": 1, \"TC TC\": [0, 0, 1, 1], \"TC Tile\": [1, 1], "
                        "\"TC Move\": 0, \"TC Speed\": [0, 0]}";
    return std::string("{\n  \"Draw Area\": [0, 0, 640, 480],\n  \"Textures\": [{\"Path\": \"") + folder +
           "\", \"Filename\": \"" + file + "\"}],\n  \"Sets\": [{\"Name\": \"" + set + "\", \"Stages\": [" + stage +
           "]}]\n}\n";
}

// --- The title ---

// Gold lettering with a soft dark rim, on transparency.
static bool DgTitleTexture(const DgContext &ctx)
{
    DgFont serif;
    if (!DgOpenFont(ctx, serif, "DejaVuSerif-Bold.ttf"))
        return false;
    const int w = 1024, h = 256;
    DgPath text;
    serif.AddTextFitted(text, "Free Corvella", 40, 58, 944, 140, 2.0f, 0.85f);
    DgImage shadow(w, h);
    DgFill(shadow, text, DgRgb(0.05f, 0.03f, 0.0f, 0.9f));
    DgBlur(shadow, 7.0f);
    DgImage img(w, h);
    img.clear_colour = DgRgb(0, 0, 0);
    DgComposite(img, shadow, 0, 4);
    DgFillShader(img, text, [](float, float y) { return DgMix(kGold, kDeepGold, DgSmooth(70, 200, y)); });
    return DgWritePng(ctx.out + "/Main/0160.dat", img);
}

// --- The start-up settings dialog's banner ---

// The title on a strip of green baize, at the size of the dialog's picture (550 x 114).
static bool DgStartupBanner(const DgContext &ctx)
{
    DgFont serif;
    if (!DgOpenFont(ctx, serif, "DejaVuSerif-Bold.ttf"))
        return false;
    const int w = 550, h = 114;
    DgImage img(w, h);
    DgPaint(img,
            [](float x, float y)
            {
                float dx = (x - 275) / 275, dy = (y - 57) / 57;
                float light = 1.0f - 0.45f * DgSmooth(0.2f, 1.4f, dx * dx + dy * dy);
                return DgRgb(0.05f * light, 0.36f * light, 0.16f * light);
            });
    DgPath rim;
    rim.RoundRect(3, 3, w - 6, h - 6, 6, 6);
    rim.RoundRect(5, 5, w - 10, h - 10, 5, 5, true);
    DgFill(img, rim, kDeepGold);
    DgPath text;
    serif.AddTextFitted(text, "Free Corvella", 24, 22, w - 48, 68, 1.0f, 0.85f);
    DgImage shadow(w, h);
    DgFill(shadow, text, DgRgb(0, 0, 0, 0.8f));
    DgBlur(shadow, 3.0f);
    DgComposite(img, shadow, 0, 2);
    DgFillShader(img, text, [](float, float y) { return DgMix(kGold, kDeepGold, DgSmooth(26, 90, y)); });
    return DgWritePng(ctx.out + "/Main/0129.dat", img);
}

// --- The splash ---

// A card of the fan: white with a grey rim, an "A" and a small pip in the corner that the fan
// leaves visible, and the ace's big pip in the middle; drawn in a 150 x 210 box turned about the
// fan's pivot.
static void DgFanCard(DgImage &img, const DgFont &serif, int suit, const DgMatrix &place)
{
    DgPath rim, face, pip, rank;
    rim.transform = face.transform = pip.transform = rank.transform = place;
    rim.RoundRect(-2, -2, 154, 214, 14, 14);
    face.RoundRect(0, 0, 150, 210, 12, 12);
    DgAddSuit(pip, suit, 40, 70, 70, 70);
    serif.AddTextFitted(rank, "A", 10, 10, 26, 30);
    DgAddSuit(pip, suit, 12, 46, 22, 22);
    DgFill(img, rim, DgRgb(0.35f, 0.35f, 0.38f));
    DgFill(img, face, DgRgb(0.99f, 0.98f, 0.95f));
    DgFill(img, pip, DgSuitColour(suit));
    DgFill(img, rank, DgSuitColour(suit));
}

static bool DgSplashArt(const DgContext &ctx)
{
    DgFont serif;
    if (!DgOpenFont(ctx, serif, "DejaVuSerif-Bold.ttf"))
        return false;
    const int n = 512;
    DgImage img(n, n, DgRgb(0.02f, 0.08f, 0.04f));
    DgPath felt, border;
    felt.RoundRect(14, 14, n - 28, n - 28, 28, 28);
    DgFillShader(img, felt,
                 [n](float x, float y)
                 {
                     const float d = std::hypot(x - n * 0.5f, y - n * 0.42f) / (n * 0.7f);
                     return DgMix(DgRgb(0.10f, 0.46f, 0.22f), DgRgb(0.03f, 0.20f, 0.09f), DgSmooth(0, 1, d));
                 });
    border.RoundRect(22, 22, n - 44, n - 44, 22, 22);
    border.RoundRect(26, 26, n - 52, n - 52, 18, 18, true);
    DgFill(img, border, kDeepGold);

    // Four aces fanned about a point below the middle.
    const int suits[4] = {DG_SPADES, DG_HEARTS, DG_CLUBS, DG_DIAMONDS};
    for (int i = 0; i < 4; i++)
    {
        const float angle = (-27.0f + 18.0f * i) * 3.14159265f / 180.0f;
        const DgMatrix place =
            DgMatrix::Translate(-75, -290).Then(DgMatrix::Rotate(angle)).Then(DgMatrix::Translate(n * 0.5f, 370));
        DgFanCard(img, serif, suits[i], place);
    }

    DgPath title, subtitle;
    serif.AddTextFitted(title, "FREE CORVELLA", 70, 382, n - 140, 56, 4.0f);
    serif.AddTextFitted(subtitle, "116 PATIENCE GAMES", 150, 448, n - 300, 24, 8.0f);
    DgImage shadow(n, n);
    DgFill(shadow, title, DgRgb(0, 0, 0, 0.8f));
    DgBlur(shadow, 4.0f);
    DgComposite(img, shadow, 0, 3);
    DgFill(img, title, kGold);
    DgFill(img, subtitle, DgRgb(0.93f, 0.90f, 0.80f));
    return DgWritePng(ctx.out + "/Main/0132.dat", img);
}

void DgAddTitleJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"title texture", DgTitleTexture});
    jobs.push_back({"title picture",
                    [](const DgContext &ctx)
                    {
                        return DgWriteText(ctx.out + "/Main/0131.dat",
                                           DgStillPictureDescription("Data/Main", "MainKivTextFull.png", "Title"));
                    }});
    jobs.push_back({"splash picture",
                    [](const DgContext &ctx)
                    {
                        return DgWriteText(ctx.out + "/Main/0130.dat",
                                           DgStillPictureDescription("Data/Main", "QuillfenRing.png", "Splash"));
                    }});
    jobs.push_back({"splash art", DgSplashArt});
    jobs.push_back({"start-up banner", DgStartupBanner});
}
