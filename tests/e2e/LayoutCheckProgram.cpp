// e2e_layout_check <layout folder> <allowed layers file>: checks the layouts the toolkit wrote
// during a run (CORVELLA_LAYOUT_DUMP, mwin/MWinLayoutLog.h) and prints one line per fault:
// - a shown control outside the 640 x 480 virtual screen, or drawing beyond the window that
//   holds it;
// - a control drawing across the edge or the frame of the backdrop that holds it (a push
//   control with a look and no text, drawn before it, under its centre): the framed panel's
//   gold rim runs a few units inside its box, and what a control draws keeps inside it;
// - a text that any other control of its window draws over or against, whether drawn before or
//   after it (a backdrop drawn before it, under all of it, is no cover): what a control draws is
//   its look, grown by the look's extra size, or without a look only its lines of text; a box
//   that touches a text's line touches its letters' shadow;
// - a text drawn wider than the width its area leaves it, or taller than the area (measured by
//   the font that drew it, before the toolkit squeezes it), or a wrapped text cut short. The
//   toolkit squeezes a text that is too wide: a squeeze to 87 % of its width still reads as
//   the font, so only a text wider than 1.15 times its room is a fault; a line whose height
//   passes its box's by a tenth or less is the font's spacing, not its letters.
// The allowed list has one pair a line: <collection> <window> <control> <control> <reason>, or
// "text <collection> <window> <control> <reason>" for a control whose texts are the player's
// data of any length (the lines of the log), which no box can be sized for; a control id may
// end in '*' to stand for every id it begins. Exit code 1 when a fault is found
// (or nothing could be read), 0 otherwise. Each fault names the layout file and the screen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const float SCREEN_W = 640, SCREEN_H = 480;
// Areas are written with one decimal; a tenth of a unit either way is rounding.
const float SLACK = 0.6f;
// A text squeezed to no less than this share of its width still reads as its font.
const float SQUEEZE_READABLE = 1.15f;
// A box this near a text's line touches its letters (their shadow falls on the edge).
const float TEXT_TOUCH = 0.05f;
// A backdrop's frame: the bands from the edges of its box to the inside of its drawn rim, in
// virtual units at the interface scales of the tours. What a control held by the backdrop draws
// keeps inside the bands. The framed panel ("Back2", the main menu's right-hand panel) has a
// lacquer frame whose gold rim ends about 4 units in at the sides and 6.5 at the bottom; its top
// rim lies under the panel's first row. The other backdrops have their rim at the edge of their
// box.
struct Frame
{
    const char *texbut;
    float side, top, bottom;
};
const Frame FRAMES[] = {{"Back2", 4.0f, 4.0f, 6.5f}};

struct Box
{
    float x = 0, y = 0, w = 0, h = 0;
};

struct Control
{
    std::string collection, window, id, texbut, text;
    int type = 0;
    // Its area, and where its look is drawn (its area grown by the look's extra size; the area
    // in layouts written before the toolkit noted it).
    Box box, look;
};

struct Text
{
    std::string collection, window, control, text;
    Box box;
    float available = 0, width = 0, height = 0;
    bool multi = false, all_shown = true;
    int align = 1;
    // Where the toolkit wrote that the line begins (layouts written before it did have none).
    bool has_left = false;
    float left = 0;
    // Where the text's line lies: its width (after any squeeze) placed where it begins, or by
    // its alignment (a right-aligned one then ends at the area's edge), its height centred in
    // the area.
    Box Drawn() const
    {
        Box d;
        const float w = multi ? box.w : std::min(width, available);
        const float margin = box.w - available;
        if (has_left && !multi)
            d.x = left;
        else if (align == 0)
            d.x = box.x + margin;
        else if (align == 2)
            d.x = box.x + box.w - w;
        else
            d.x = box.x + box.w / 2 - w / 2;
        d.w = w;
        d.h = multi ? box.h : std::min(height, box.h);
        d.y = multi ? box.y : box.y + box.h / 2 - d.h / 2;
        return d;
    }
};

struct Allowed
{
    std::string collection, window, a, b;
};

std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> f;
    std::string cur;
    for (char c : line)
    {
        if (c == '\t')
        {
            f.push_back(cur);
            cur.clear();
        }
        else
            cur += c;
    }
    f.push_back(cur);
    return f;
}

Box ParseBox(const std::string &s)
{
    Box b;
    std::istringstream in(s);
    in >> b.x >> b.y >> b.w >> b.h;
    return b;
}

bool IdMatches(const std::string &pattern, const std::string &id)
{
    if (!pattern.empty() && pattern.back() == '*')
        return id.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == id;
}

bool IsAllowed(const std::vector<Allowed> &allowed, const Control &a, const Control &b)
{
    for (const Allowed &l : allowed)
    {
        if (!IdMatches(l.collection, a.collection) || !IdMatches(l.window, a.window))
            continue;
        if ((IdMatches(l.a, a.id) && IdMatches(l.b, b.id)) || (IdMatches(l.a, b.id) && IdMatches(l.b, a.id)))
            return true;
    }
    return false;
}

float Overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

// inner lies wholly in outer (a tenth either way is rounding).
bool Contains(const Box &outer, const Box &inner)
{
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK && inner.x + inner.w <= outer.x + outer.w + SLACK &&
           inner.y + inner.h <= outer.y + outer.h + SLACK;
}

// A backdrop: a push control with a look of its own and no text (a panel behind other controls).
bool IsBackdrop(const Control &c)
{
    return c.type == 1 && c.text.empty() && c.texbut != "MWIN_TEXBUT_NONE" && c.box.w > 2 && c.box.h > 2;
}

// The area inside a backdrop's frame.
Box InsideFrame(const Control &backdrop)
{
    Box in = backdrop.box;
    for (const Frame &f : FRAMES)
        if (backdrop.texbut == f.texbut)
            in = {in.x + f.side, in.y + f.top, in.w - 2 * f.side, in.h - f.top - f.bottom};
    return in;
}

std::string Name(const Control &c) { return c.collection + "/" + c.window + "/" + c.id; }

std::string Describe(const Box &b)
{
    char buffer[96];
    snprintf(buffer, sizeof buffer, "(%.1f %.1f %.1f %.1f)", b.x, b.y, b.w, b.h);
    return buffer;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: e2e_layout_check <layout folder> <allowed layers file>\n";
        return 2;
    }
    std::vector<Allowed> allowed, free_texts;
    {
        std::ifstream in(argv[2]);
        std::string line;
        while (std::getline(in, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            Allowed a;
            if (line.rfind("text ", 0) == 0)
            {
                std::string word;
                if (fields >> word >> a.collection >> a.window >> a.a)
                    free_texts.push_back(a);
            }
            else if (fields >> a.collection >> a.window >> a.a >> a.b)
                allowed.push_back(a);
        }
    }
    std::vector<std::string> files;
    if (DIR *dir = opendir(argv[1]))
    {
        while (dirent *e = readdir(dir))
            if (std::string(e->d_name).rfind("layout-", 0) == 0)
                files.push_back(std::string(argv[1]) + "/" + e->d_name);
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    if (files.empty())
    {
        std::cout << "FAIL: no layouts in " << argv[1] << "\n";
        return 1;
    }
    // The same fault on many frames of a screen is reported once, with the first file.
    std::set<std::string> reported;
    int faults = 0;
    auto report = [&](const std::string &file, const std::string &screen, const std::string &what)
    {
        if (!reported.insert(screen + " " + what).second)
            return;
        faults++;
        std::cout << "FAIL: screen " << screen << ": " << what << " [" << file.substr(file.rfind('/') + 1) << "]\n";
    };
    for (const std::string &file : files)
    {
        std::ifstream in(file);
        std::string line, screen = "?";
        std::vector<Control> controls;
        std::vector<Text> texts;
        std::map<std::string, bool> virtual_window;
        std::map<std::string, Box> window_area;
        while (std::getline(in, line))
        {
            std::vector<std::string> f = Split(line);
            if (f[0] == "screen" && f.size() >= 2)
                screen = f[1];
            else if (f[0] == "window" && f.size() >= 6)
            {
                virtual_window[f[1] + "/" + f[2]] = f[5] != "0 0";
                window_area[f[1] + "/" + f[2]] = ParseBox(f[4]);
            }
            else if (f[0] == "control" && f.size() >= 9)
            {
                Control c;
                c.collection = f[1];
                c.window = f[2];
                c.id = f[3];
                c.type = atoi(f[4].c_str());
                c.box = ParseBox(f[5]);
                c.texbut = f[6];
                c.text = f[8];
                c.look = f.size() >= 10 ? ParseBox(f[9]) : c.box;
                controls.push_back(c);
            }
            else if (f[0] == "text" && f.size() >= 12)
            {
                Text t;
                t.collection = f[1];
                t.window = f[2];
                t.control = f[3];
                t.box = ParseBox(f[5]);
                t.available = strtof(f[6].c_str(), nullptr);
                t.width = strtof(f[7].c_str(), nullptr);
                t.height = strtof(f[8].c_str(), nullptr);
                t.multi = f[9] == "1";
                t.all_shown = f[10] == "1";
                t.text = f[11];
                if (f.size() >= 13)
                    t.align = atoi(f[12].c_str());
                if (f.size() >= 14)
                {
                    t.has_left = true;
                    t.left = strtof(f[13].c_str(), nullptr);
                }
                texts.push_back(t);
            }
        }
        // The drawn lines of text of each control (texts of blanks draw nothing).
        // A control's drawing is cropped to its box: a list's row half out of it shows its half.
        std::map<std::string, Box> box_of;
        for (const Control &c : controls)
            box_of[Name(c)] = c.box;
        std::map<std::string, std::vector<Box>> drawn;
        for (const Text &t : texts)
        {
            if (t.text.find_first_not_of(' ') == std::string::npos)
                continue;
            const std::string name = t.collection + "/" + t.window + "/" + t.control;
            Box line = t.Drawn();
            if (box_of.count(name))
            {
                const Box &c = box_of[name];
                const float x0 = std::max(line.x, c.x), y0 = std::max(line.y, c.y);
                const float x1 = std::min(line.x + line.w, c.x + c.w), y1 = std::min(line.y + line.h, c.y + c.h);
                line = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            drawn[name].push_back(line);
        }
        for (const Text &t : texts)
        {
            const std::string where = t.collection + "/" + t.window + "/" + t.control;
            bool free_text = false;
            for (const Allowed &l : free_texts)
                free_text = free_text || (IdMatches(l.collection, t.collection) && IdMatches(l.window, t.window) &&
                                          IdMatches(l.a, t.control));
            if (free_text)
                continue;
            const std::string quoted = "\"" + t.text + "\"";
            char buffer[160];
            if (t.multi)
            {
                if (!t.all_shown)
                    report(file, screen, where + ": wrapped text " + quoted + " does not fit its area " + Describe(t.box));
                continue;
            }
            if (t.width > t.available * SQUEEZE_READABLE + SLACK && t.text.find_first_not_of(' ') != std::string::npos)
            {
                snprintf(buffer, sizeof buffer, " is %.1f wide in %.1f", t.width, t.available);
                report(file, screen, where + ": text " + quoted + buffer);
            }
            if (t.height > t.box.h * 1.1f + SLACK)
            {
                snprintf(buffer, sizeof buffer, " is %.1f high in %.1f", t.height, t.box.h);
                report(file, screen, where + ": text " + quoted + buffer);
            }
        }
        // What each control draws: its look over its whole box, or without a look only its lines
        // of text; nothing for a control too small to show (the toolkit gives every control at
        // least 2 x 2 units).
        std::vector<std::vector<Box>> ink(controls.size());
        for (size_t i = 0; i < controls.size(); i++)
        {
            const Control &c = controls[i];
            if (c.box.w <= 2 || c.box.h <= 2)
                continue;
            if (c.texbut != "MWIN_TEXBUT_NONE")
                ink[i].push_back(c.look);
            else
                for (const Box &line : drawn[Name(c)])
                    if (line.w > 0 && line.h > 0)
                        ink[i].push_back(line);
        }
        for (size_t i = 0; i < controls.size(); i++)
        {
            const Control &a = controls[i];
            // The toolkit gives every control at least 2 x 2 units: smaller ones show nothing.
            if (a.box.w <= 2 || a.box.h <= 2)
                continue;
            if (!virtual_window[a.collection + "/" + a.window] &&
                (a.box.x < -SLACK || a.box.y < -SLACK || a.box.x + a.box.w > SCREEN_W + SLACK ||
                 a.box.y + a.box.h > SCREEN_H + SLACK))
                report(file, screen, Name(a) + " " + Describe(a.box) + " lies outside the screen");
            // A backdrop that holds this control (drawn before it, with its centre inside): what
            // the control draws lies wholly inside the backdrop's frame, not across its edge or
            // its rim.
            const std::vector<Box> &ink_a = ink[i];
            for (size_t j = 0; j < i && !ink_a.empty(); j++)
            {
                const Control &p = controls[j];
                if (!IsBackdrop(p) || a.collection != p.collection || a.window != p.window || Contains(a.box, p.box))
                    continue;
                const float cx = a.box.x + a.box.w / 2, cy = a.box.y + a.box.h / 2;
                if (cx < p.box.x || cx > p.box.x + p.box.w || cy < p.box.y || cy > p.box.y + p.box.h)
                    continue;
                const Box inner = InsideFrame(p);
                bool inside = true, in_box = true;
                for (const Box &b : ink_a)
                {
                    inside = inside && Contains(inner, b);
                    in_box = in_box && Contains(p.box, b);
                }
                if (inside || IsAllowed(allowed, a, p))
                    continue;
                report(file, screen,
                       Name(a) + " " + Describe(a.box) + " crosses the " + (in_box ? "frame" : "edge") + " of " + p.id +
                           " " + Describe(p.box));
            }
            // The window that holds it: no control reaches beyond the window's area (a look
            // grown past the window's edge is cut there).
            auto w = window_area.find(a.collection + "/" + a.window);
            for (const Box &b : ink_a)
                if (w != window_area.end() && !Contains(w->second, a.texbut == "MWIN_TEXBUT_NONE" ? b : a.box))
                {
                    report(file, screen,
                           Name(a) + " " + Describe(a.box) + " crosses the edge of its window " + Describe(w->second));
                    break;
                }
            // Its text: no other control draws over or against it, whether drawn before or after.
            for (size_t j = 0; j < controls.size(); j++)
            {
                const Control &b = controls[j];
                if (j == i || a.collection != b.collection || a.window != b.window)
                    continue;
                // A backdrop drawn before the control, under all of its text, is no cover of it.
                bool under = j < i;
                for (const Box &line : drawn[Name(a)])
                    under = under && Contains(b.box, line);
                if (under)
                    continue;
                bool covers = false;
                for (const Box &line : drawn[Name(a)])
                    for (const Box &over : ink[j])
                        covers = covers || (Overlap(over.x, over.x + over.w, line.x, line.x + line.w) > -TEXT_TOUCH &&
                                            Overlap(over.y, over.y + over.h, line.y, line.y + line.h) > -TEXT_TOUCH);
                if (!covers || IsAllowed(allowed, a, b))
                    continue;
                report(file, screen,
                       Name(a) + " " + Describe(a.box) + " and " + b.id + " " + Describe(b.box) +
                           (j < i ? " touch its text" : " overlap on a text"));
            }
        }
    }
    std::cout << files.size() << " layouts checked, " << faults << " faults\n";
    return faults ? 1 : 0;
}
