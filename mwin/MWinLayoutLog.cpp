/*
 * Gathers the texts drawn during a frame and, at its end, turns them and the visible windows and
 * controls into a layout record. SetDrawing names the window and control first, the Note calls
 * then add texts under those names, and EndFrame consumes them. EndFrame filters in stages: a
 * frame with the same raw values as the last stops early, a layout with a known signature only has
 * its number noted, and a new one is written to a file while the limit allows. NoteShown keeps the
 * number of the current layout on disk.
 */
#include "mwin/MWinLayoutLog.h"

#include <cstdlib>
#include <sys/stat.h>

#include "engine/core/EngString.h"
#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"

namespace
{
// A layout run of a whole tour stays far below this; a screen that moves its controls every
// frame cannot fill the disk.
const int LAYOUT_LOG_MAX_FILES = 2000;

// Tabs and line ends of a text are written as spaces, so that a record stays one line.
std::string OneLine(const char *text)
{
    std::string s = text ? text : "";
    for (char &c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// One decimal is kept, so 10.04 and 10.0 give the same text and do not count as different layouts
// in the signature.
std::string Area(const _Dimension &a)
{
    char buffer[96];
    snprintf(buffer, sizeof buffer, "%.1f %.1f %.1f %.1f", a.x, a.y, a.width, a.height);
    return buffer;
}

// The exact values a frame's layout is made of, appended as they are held (no formatting): a frame
// whose values are all the last frame's lays out the same, so it is not formatted and compared
// again (the menu's title fades at 20 frames a second over controls that do not move).
template <typename T> void AddRaw(std::string *raw, const T &value)
{
    // The bytes are compared exactly, so even a change too small for Area to show gets past the
    // raw comparison; the signature then recognises the layout as already written.
    raw->append(reinterpret_cast<const char *>(&value), sizeof value);
}
// The closing zero keeps neighbouring texts apart: without it "ab" then "c" would equal "a" then
// "bc". A null text is stored like an empty one.
void AddRawText(std::string *raw, const char *text)
{
    if (text)
        raw->append(text);
    raw->push_back('\0');
}

// Digits are replaced one for one, so "12:59" and "13:00" both become "00:00", but a counter going
// from 9 to 10 still changes the signature because the text grows longer.
std::string Masked(const std::string &s)
{
    std::string m = s;
    for (char &c : m)
        if (c >= '0' && c <= '9')
            c = '0';
    return m;
}
} // namespace

// An unset or empty variable gives no log. The result of mkdir is not looked at, since the folder
// may already exist; only its last level is created. The caller owns the returned object.
MWinLayoutLog *MWinLayoutLog::CreateFromEnvironment()
{
    const char *folder = std::getenv("CORVELLA_LAYOUT_DUMP");
    if (!folder || !folder[0])
        return nullptr;
    mkdir(folder, 0777);
    return new MWinLayoutLog(folder);
}

MWinLayoutLog::MWinLayoutLog(const std::string &folder) : m_folder(folder) {}

// Builds the collection, window and control fields as text at the moment of drawing, because
// SetDrawing changes the two pointers before EndFrame runs. A dash fills the place of whatever is
// not set, so the number of fields stays fixed.
std::string MWinLayoutLog::Where() const
{
    std::string w;
    MWinCollection *c = m_window ? m_window->GetCollection() : nullptr;
    w += c ? c->GetID() : "-";
    w += '\t';
    w += m_window ? m_window->GetID() : "-";
    w += '\t';
    w += m_control ? m_control->GetID() : "-";
    return w;
}

void MWinLayoutLog::NoteText(const char *font_id, const _Dimension &area, int align, float available, float width,
                             float height, float left, const char *text)
{
    m_texts.push_back(
        {Where(), font_id ? font_id : "-", area, align, available, width, height, false, true, left, OneLine(text)});
}

// A wrapped text has no alignment or margin of its own here: alignment is stored as 0, and the
// available width and left edge are those of the area.
void MWinLayoutLog::NoteMultiline(const char *font_id, const _Dimension &area, float widest, float height,
                                  bool all_shown, const char *text)
{
    m_texts.push_back(
        {Where(), font_id ? font_id : "-", area, 0, area.width, widest, height, true, all_shown, area.x, OneLine(text)});
}

void MWinLayoutLog::EndFrame(MWin *mwin)
{
    std::vector<TextRecord> texts;
    // Swapping empties the member at once, so that the early returns below cannot carry this
    // frame's texts into the next one.
    texts.swap(m_texts);
    m_window = nullptr;
    m_control = nullptr;
    MWinDesktop *desktop = mwin ? mwin->GetDesktop() : nullptr;
    if (!desktop)
        return;
    // The frame's values first: when they are the last frame's, so is everything made of them.
    std::string raw;
    raw.reserve(m_last_raw.size());
    // These loops must visit the same windows and controls as the formatting loops below. A value
    // added to the records there belongs here as well, or a frame in which only that value changes
    // is skipped.
    for (MWinCollection *c = desktop->GetFirstCollection(); c; c = c->GetNext())
    {
        AddRawText(&raw, c->GetID());
        for (MWinWindow *w = c->GetFirstWindow(); w; w = w->GetNext())
        {
            if (!w->IsShown())
                continue;
            float vw = 0, vh = 0;
            w->GetVirtualSize(&vw, &vh, 0);
            AddRawText(&raw, w->GetID());
            AddRaw(&raw, w->IsModal() ? 1 : 0);
            AddRaw(&raw, *w->GetClientAreaP());
            AddRaw(&raw, vw);
            AddRaw(&raw, vh);
            for (MWinButton *b = w->GetFirstButton(); b; b = b->GetNext())
            {
                if (!b->IsAlive() || !b->IsShown())
                    continue;
                AddRawText(&raw, b->GetID());
                AddRaw(&raw, static_cast<int>(b->GetType()));
                AddRaw(&raw, *b->GetScreenAreaP());
                AddRawText(&raw, b->GetTexButID());
                AddRawText(&raw, b->GetFontID());
                AddRawText(&raw, b->HasText() ? b->GetTextP() : "");
                AddRaw(&raw, b->GetTexButNum());
            }
        }
        raw.push_back('\1');
    }
    for (const TextRecord &t : texts)
    {
        AddRawText(&raw, t.where.c_str());
        AddRawText(&raw, t.font.c_str());
        AddRaw(&raw, t.area);
        AddRaw(&raw, t.align);
        AddRaw(&raw, t.available);
        AddRaw(&raw, t.width);
        AddRaw(&raw, t.height);
        AddRaw(&raw, t.multi);
        AddRaw(&raw, t.all_shown);
        AddRaw(&raw, t.left);
        AddRawText(&raw, t.text.c_str());
    }
    // The flag is needed besides the comparison: ToolkitOff clears it so that an unchanged layout
    // drawn afterwards gets its number recorded again in place of the 0.
    if (m_has_last_raw && raw == m_last_raw)
        return;
    m_last_raw.swap(raw);
    m_has_last_raw = true;
    // The body is what gets written, the signature what gets compared. The signature leaves out a
    // control's own text, its look area and the left edge of texts, and masks digits.
    std::string body, signature, collections;
    char buffer[160];
    for (MWinCollection *c = desktop->GetFirstCollection(); c; c = c->GetNext())
    {
        if (!collections.empty())
            collections += ',';
        collections += c->GetID();
        for (MWinWindow *w = c->GetFirstWindow(); w; w = w->GetNext())
        {
            if (!w->IsShown())
                continue;
            float vw = 0, vh = 0;
            w->GetVirtualSize(&vw, &vh, 0);
            snprintf(buffer, sizeof buffer, "\t%d\t", w->IsModal() ? 1 : 0);
            std::string line = std::string("window\t") + c->GetID() + '\t' + w->GetID() + buffer +
                               Area(*w->GetClientAreaP());
            snprintf(buffer, sizeof buffer, "\t%.0f %.0f\n", vw, vh);
            line += buffer;
            body += line;
            signature += line;
            for (MWinButton *b = w->GetFirstButton(); b; b = b->GetNext())
            {
                if (!b->IsAlive() || !b->IsShown())
                    continue;
                const char *text = b->HasText() ? b->GetTextP() : "";
                std::string l = std::string("control\t") + c->GetID() + '\t' + w->GetID() + '\t' + b->GetID();
                snprintf(buffer, sizeof buffer, "\t%d\t", static_cast<int>(b->GetType()));
                l += buffer + Area(*b->GetScreenAreaP()) + '\t' + b->GetTexButID() + '\t' + b->GetFontID() + '\t';
                // Where its look is drawn: the area grown by the look's extra width and height.
                _Dimension look = *b->GetScreenAreaP();
                float extra_w = 0, extra_top = 0, extra_bottom = 0;
                // With an area of 100 50 200 20 and extras of 10, 4 and 2, the look becomes 95 46
                // 210 26: the width grows equally on both sides, the height by separate amounts
                // above and below.
                if (mwin->GetTextures() && b->GetTexButNum() >= 0 &&
                    mwin->GetTextures()->GetTexButDrawExtra(b->GetTexButNum(), &extra_w, &extra_top, &extra_bottom))
                    look = {look.x - extra_w / 2, look.y - extra_top, look.width + extra_w,
                            look.height + extra_top + extra_bottom};
                signature += l + '\n';
                body += l + OneLine(text) + '\t' + Area(look) + '\n';
            }
        }
    }
    for (const TextRecord &t : texts)
    {
        snprintf(buffer, sizeof buffer, "\t%.1f\t%.1f\t%.1f\t%d\t%d\t", t.available, t.width, t.height, t.multi ? 1 : 0,
                 t.all_shown ? 1 : 0);
        const std::string l = "text\t" + t.where + '\t' + t.font + '\t' + Area(t.area) + buffer;
        snprintf(buffer, sizeof buffer, "\t%d\n", t.align);
        signature += l + Masked(t.text) + buffer;
        snprintf(buffer, sizeof buffer, "\t%d\t%.1f\n", t.align, t.left);
        body += l + t.text + buffer;
    }
    if (body.empty())
        return;
    // The lookup comes before the file limit, so layouts already written keep reporting their own
    // number once the folder is full.
    auto seen = m_seen.find(signature);
    if (seen != m_seen.end())
    {
        NoteShown(seen->second);
        return;
    }
    if (m_written >= LAYOUT_LOG_MAX_FILES)
    {
        NoteShown(0);
        return;
    }
    // Stored as one more than the count because the count itself is only raised when the file name
    // is made below; both give the same number.
    m_seen.emplace(signature, m_written + 1);
    std::string screen = "-";
    if (MWinScreens *screens = mwin->GetScreensIfSet())
    {
        const unsigned id = screens->GetCurrentScreen();
        // Small ids are written as decimal numbers, such as 3; larger ones are treated as four
        // packed characters and written as letters.
        if (id < 256)
            screen = std::to_string(id);
        else
            screen = EngMainFourCharsToString(id);
    }
    snprintf(buffer, sizeof buffer, "%s/layout-%04d.txt", m_folder.c_str(), ++m_written);
    if (FILE *f = fopen(buffer, "w"))
    {
        fprintf(f, "screen\t%s\t%s\n%s", screen.c_str(), collections.c_str(), body.c_str());
        fclose(f);
    }
    NoteShown(m_written);
}

// The last recorded number starts at -1, which no layout has, so the first call writes the file
// even for 0.
void MWinLayoutLog::NoteShown(int number)
{
    if (number == m_shown)
        return;
    m_shown = number;
    // Written aside and renamed, so that a reader never sees half a number.
    const std::string path = m_folder + "/current", part = path + ".part";
    if (FILE *f = fopen(part.c_str(), "w"))
    {
        fprintf(f, "%d\n", number);
        fclose(f);
        rename(part.c_str(), path.c_str());
    }
}
