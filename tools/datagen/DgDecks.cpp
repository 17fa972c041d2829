// Standard deck settings files, the new-deck settings template and the square-stack model.

#include "tools/datagen/DgDecks.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>
#include <cstdio>

// --- Deck settings ---

DgDeckSettings::DgDeckSettings()
{
    // Colours of a deck as the game shows it in two colours: red hearts, black spades; the
    // four-colour decks turn diamonds blue and clubs green.
    hearts[0] = 0.82f, hearts[1] = 0.06f, hearts[2] = 0.1f;
    spades[0] = 0.05f, spades[1] = 0.05f, spades[2] = 0.08f;
    diamonds[0] = 0.1f, diamonds[1] = 0.3f, diamonds[2] = 0.78f;
    clubs[0] = 0.08f, clubs[1] = 0.48f, clubs[2] = 0.16f;
}

std::string DgDeckSettingsText(const DgDeckSettings &s)
{
    std::string out;
    char line[160];
    auto put = [&](const char *fmt, auto... args)
    {
        std::snprintf(line, sizeof(line), fmt, args...);
        out += line;
        out += "\r\n";
    };
    auto colour = [&](const char *key, const float *c)
    {
        std::snprintf(line, sizeof(line), "%s: %.5f %.5f %.5f", key, c[0], c[1], c[2]);
        out += line;
        out += "\r\n";
    };
    put("MCG_FADE_LEVEL: %.5f", s.fade_level);
    put("MCG_USE_BASE_COL: %d", s.use_base_colour);
    colour("MCG_BASE_COL", s.base_colour);
    put("MCG_COURT_CARDS_MIRRORED: %d", s.court_mirrored);
    put("MCG_COURT_CARDS_WIDTH: %.5f", s.court_w);
    put("MCG_COURT_CARDS_HEIGHT: %.5f", s.court_h);
    put("MCG_COURT_CARDS_X: %.5f", s.court_x);
    put("MCG_COURT_CARDS_Y: %.5f", s.court_y);
    put("MCG_COURT_CARDS_TRANS: %d", s.court_trans);
    put("MCG_ADD_PIPS_TO_COURT_CARDS: %d", s.court_pips);
    put("MCG_COURT_PIPS_X: %.5f", s.court_pips_x);
    put("MCG_COURT_PIPS_Y: %.5f", s.court_pips_y);
    put("MCG_COURT_PIPS_W: %.5f", s.court_pips_w);
    put("MCG_COURT_PIPS_H: %.5f", s.court_pips_h);
    put("MCG_NUM_ACES_PICS: %d", s.num_ace_pics);
    put("MCG_ADD_ACES_CENTER_PIP: %d", s.ace_centre_pip);
    colour("MCG_HEARTS_COL", s.hearts);
    colour("MCG_SPADES_COL", s.spades);
    colour("MCG_DIAMONDS_COL", s.diamonds);
    colour("MCG_CLUBS_COL", s.clubs);
    put("MCG_SUITS_TRANS: %d", s.suits_trans);
    put("MCG_SUITS_NO_COLOURS: %d", s.suits_no_colours);
    put("MCG_RANKS_ON: %d", s.ranks_on);
    put("MCG_RANK_X: %.5f", s.rank_x);
    put("MCG_RANK_Y: %.5f", s.rank_y);
    put("MCG_RANK_W: %.5f", s.rank_w);
    put("MCG_RANK_H: %.5f", s.rank_h);
    put("MCG_RANK_TRANS: %d", s.rank_trans);
    put("MCG_MAIN_PIPS_ON: %d", s.main_pips_on);
    put("MCG_MAIN_PIP_W: %.5f", s.main_pip_w);
    put("MCG_MAIN_PIP_H: %.5f", s.main_pip_h);
    put("MCG_MAIN_PIPS_W: %.5f", s.main_pips_w);
    put("MCG_MAIN_PIPS_H: %.5f", s.main_pips_h);
    put("MCG_MAIN_PIPS_X: %.5f", s.main_pips_x);
    put("MCG_MAIN_PIPS_Y: %.5f", s.main_pips_y);
    put("MCG_SIDE_PIPS_ON: %d", s.side_pips_on);
    put("MCG_SIDE_PIPS_X: %.5f", s.side_pips_x);
    put("MCG_SIDE_PIPS_Y: %.5f", s.side_pips_y);
    put("MCG_SIDE_PIPS_W: %.5f", s.side_pips_w);
    put("MCG_SIDE_PIPS_H: %.5f", s.side_pips_h);
    put("DG_BASE_TYPE: %d", s.base_type);
    put("DG_SUITS_TYPE: %d", s.suits_type);
    put("DG_RANKS_TYPE: %d", s.ranks_type);
    put("DG_ACES_TYPE: %d", s.aces_type);
    put("DG_KINGS_TYPE: %d", s.kings_type);
    put("DG_QUEENS_TYPE: %d", s.queens_type);
    put("DG_JACKS_TYPE: %d", s.jacks_type);
    put("DG_DEFAULT_SHAPE_STR: %s", s.shape.c_str());
    put("DG_DEFAULT_BASE_STR: %s", s.base.c_str());
    put("DG_DEFAULT_SUITS_STR: %s", s.suits.c_str());
    put("DG_DEFAULT_RANKS_STR: %s", s.ranks.c_str());
    put("DG_DEFAULT_ACES_STR: %s", s.aces.c_str());
    put("DG_DEFAULT_JACKS_STR: %s", s.jacks.c_str());
    put("DG_DEFAULT_QUEENS_STR: %s", s.queens.c_str());
    put("DG_DEFAULT_KINGS_STR: %s", s.kings.c_str());
    put("DG_ACES_HAVE_CENTER_PIP: %d", s.aces_have_centre_pip);
    return out;
}

std::vector<DgStandardDeck> DgStandardDecks()
{
    std::vector<DgStandardDeck> decks;

    DgDeckSettings classic;
    decks.push_back({"Classic", classic});

    // Large corner indices for small screens: bigger ranks, side pips only at the top.
    DgDeckSettings large;
    large.rank_w = large.rank_h = 1.35f;
    large.rank_x = 0.148f;
    large.rank_y = 0.094f;
    large.side_pips_w = large.side_pips_h = 1.1f;
    large.side_pips_x = 0.1725f;
    large.side_pips_y = 0.187f;
    large.main_pips_w = 0.78f;
    large.main_pips_h = 0.92f;
    large.court_w = 0.44f;
    large.court_h = 0.62f;
    large.shape = "Round";
    decks.push_back({"Large Index", large});

    // Emblem courts, laurel aces on ivory.
    DgDeckSettings emblem;
    emblem.base = "Ivory";
    emblem.suits = "Type 2";
    emblem.ranks = "Type 2";
    emblem.aces = "Velmarche";
    emblem.jacks = emblem.queens = emblem.kings = "Emblem";
    emblem.num_ace_pics = 4;
    emblem.ace_centre_pip = 2;
    decks.push_back({"Emblem", emblem});

    // Folk aces on linen, serif indices.
    DgDeckSettings folk;
    folk.base = "Linen";
    folk.ranks = "Type 2";
    folk.aces = "Polish";
    folk.num_ace_pics = 4;
    folk.ace_centre_pip = 0;
    folk.shape = "Square";
    decks.push_back({"Folk", folk});
    return decks;
}

static bool DgDeckSettingsFiles(const DgContext &ctx)
{
    for (auto &d : DgStandardDecks())
    {
        if (!DgWriteText(ctx.out + "/DeckSettings/" + d.name + ".dat", DgDeckSettingsText(d.settings)))
        {
            return false;
        }
    }
    // A new deck uses its own base, suits, ranks and court pictures (copied from the templates
    // next to this file) and the suits for its aces.
    DgDeckSettings fresh;
    fresh.base_type = fresh.suits_type = fresh.ranks_type = 1;
    fresh.kings_type = fresh.queens_type = fresh.jacks_type = 1;
    return DgWriteText(ctx.out + "/Elements/Element Empty/Settings.dat", DgDeckSettingsText(fresh));
}

// --- Square-stack model ---

// The block drawn under the top cards of a square stack: a rounded-cornered slab of 200 x 200
// units (the loader scales it to the card size) and 96 units high, its base on z = 0; the
// stack height scales it up from there. Its walls carry the deck side and its top the back.
std::string DgStackModelText()
{
    const float half = 100.0f, r = 9.0f, top = 96.0f;
    const int arc = 6; // segments per rounded corner
    // Outline, anticlockwise seen from above (+z).
    std::vector<float> ox, oy;
    const float cxs[4] = {half - r, -half + r, -half + r, half - r};
    const float cys[4] = {half - r, half - r, -half + r, -half + r};
    for (int c = 0; c < 4; c++)
    {
        for (int i = 0; i <= arc; i++)
        {
            float a = (c * 90.0f + 90.0f * i / arc) * 3.14159265f / 180.0f;
            ox.push_back(cxs[c] + r * std::cos(a));
            oy.push_back(cys[c] + r * std::sin(a));
        }
    }
    const int n = static_cast<int>(ox.size());
    // Perimeter length for the wall texture's u.
    std::vector<float> along(n + 1, 0.0f);
    for (int i = 0; i < n; i++)
    {
        int j = (i + 1) % n;
        along[i + 1] = along[i] + std::hypot(ox[j] - ox[i], oy[j] - oy[i]);
    }
    struct V
    {
        float x, y, z, nx, ny, nz, u, v;
    };
    std::vector<V> verts;
    std::vector<int> faces; // triangles
    std::vector<int> material;
    // Walls: two vertices per outline point and per end of the loop (u runs round the wall).
    for (int i = 0; i <= n; i++)
    {
        int k = i % n;
        float mx = ox[k], my = oy[k];
        // Outward normal from the corner centre the point belongs to.
        int corner = k / (arc + 1);
        float nx = ox[k] - cxs[corner], ny = oy[k] - cys[corner];
        float len = std::hypot(nx, ny);
        nx /= len;
        ny /= len;
        float u = along[i] / along[n] * 4.0f;
        verts.push_back({mx, my, 0.0f, nx, ny, 0.0f, u, 1.0f});
        verts.push_back({mx, my, top, nx, ny, 0.0f, u, 0.0f});
    }
    for (int i = 0; i < n; i++)
    {
        int b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * (i + 1), t1 = 2 * (i + 1) + 1;
        // Clockwise as seen from outside, the front-face order of the Direct3D convention.
        faces.insert(faces.end(), {b0, t0, t1});
        faces.insert(faces.end(), {b0, t1, b1});
        material.push_back(0);
        material.push_back(0);
    }
    // Top: a fan round the centre.
    int centre = static_cast<int>(verts.size());
    verts.push_back({0, 0, top, 0, 0, 1, 0.5f, 0.5f});
    int first = static_cast<int>(verts.size());
    for (int i = 0; i < n; i++)
    {
        verts.push_back({ox[i], oy[i], top, 0, 0, 1, 0.5f + ox[i] / (2 * half), 0.5f - oy[i] / (2 * half)});
    }
    for (int i = 0; i < n; i++)
    {
        faces.insert(faces.end(), {centre, first + (i + 1) % n, first + i});
        material.push_back(1);
    }

    std::string out = "xof 0303txt 0032\r\n\r\n";
    char buf[512];
    auto add = [&](const char *fmt, auto... args)
    {
        std::snprintf(buf, sizeof(buf), fmt, args...);
        out += buf;
    };
    out += "Mesh SquareStack {\r\n";
    add(" %d;\r\n", static_cast<int>(verts.size()));
    for (size_t i = 0; i < verts.size(); i++)
    {
        add(" %.6f;%.6f;%.6f;%s\r\n", verts[i].x, verts[i].y, verts[i].z, i + 1 < verts.size() ? "," : ";");
    }
    int nf = static_cast<int>(faces.size() / 3);
    add(" %d;\r\n", nf);
    for (int f = 0; f < nf; f++)
    {
        add(" 3;%d,%d,%d;%s\r\n", faces[3 * f], faces[3 * f + 1], faces[3 * f + 2], f + 1 < nf ? "," : ";");
    }
    out += "\r\n MeshNormals {\r\n";
    add("  %d;\r\n", static_cast<int>(verts.size()));
    for (size_t i = 0; i < verts.size(); i++)
    {
        add("  %.6f;%.6f;%.6f;%s\r\n", verts[i].nx, verts[i].ny, verts[i].nz,
            i + 1 < verts.size() ? "," : ";");
    }
    add("  %d;\r\n", nf);
    for (int f = 0; f < nf; f++)
    {
        add("  3;%d,%d,%d;%s\r\n", faces[3 * f], faces[3 * f + 1], faces[3 * f + 2], f + 1 < nf ? "," : ";");
    }
    out += " }\r\n\r\n MeshTextureCoords {\r\n";
    add("  %d;\r\n", static_cast<int>(verts.size()));
    for (size_t i = 0; i < verts.size(); i++)
    {
        add("  %.6f;%.6f;%s\r\n", verts[i].u, verts[i].v, i + 1 < verts.size() ? "," : ";");
    }
    out += " }\r\n\r\n MeshMaterialList {\r\n  2;\r\n";
    add("  %d;\r\n", nf);
    for (int f = 0; f < nf; f++)
    {
        add("  %d%s\r\n", material[f], f + 1 < nf ? "," : ";");
    }
    // The materials stand inside the list (no references), each naming the texture that the
    // card set replaces by the deck side or the back.
    for (const char *texture : {"DeckSide.bmp", "Back.bmp"})
    {
        add("  Material {\r\n   1.000000;1.000000;1.000000;1.000000;;\r\n   0.000000;\r\n"
            "   0.000000;0.000000;0.000000;;\r\n   0.000000;0.000000;0.000000;;\r\n"
            "   TextureFilename {\r\n    \"%s\";\r\n   }\r\n  }\r\n",
            texture);
    }
    out += " }\r\n}\r\n";
    return out;
}

static bool DgStackModel(const DgContext &ctx)
{
    return DgWriteText(ctx.out + "/Deck/0180.dat", DgStackModelText());
}

void DgAddDeckJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"deck settings", DgDeckSettingsFiles});
    jobs.push_back({"square stack model", DgStackModel});
}
