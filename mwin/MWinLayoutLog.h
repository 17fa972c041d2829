#pragma once
// MWinLayoutLog: a record of what the toolkit lays out, for the whole-program layout check.
//
// When the environment variable CORVELLA_LAYOUT_DUMP names a folder as the toolkit is made, each
// drawn frame's shown windows and controls are compared with the layouts written so far, and a
// layout drawn for the first time is written into that folder as one text file (layout-NNNN.txt):
// the current screen, every shown window with its client area, every shown control with its
// screen area, type, font, texture button and texts, and every text the frame drew into an area
// with the extent measured by the font that drew it, before any squeezing to fit. Texts are
// compared with their digits masked, so a ticking clock writes no new layout. Without the
// variable the log does not exist and the toolkit pays one test of a pointer per text drawn.
// The file "current" in the folder holds the number of the layout on the screen now (0 once the
// folder is full), rewritten whenever the drawn layout changes: the whole-program tests read
// the points they click from it.
//
// Lines of a file (fields separated by tabs, areas as x y w h in virtual units):
//   screen <id> <collection ids, comma separated>
//   window <collection> <window> <modal 0/1> <x y w h of the client area> <virtual w h>
//   control <collection> <window> <control> <type> <x y w h> <texbut> <font> <text>
//           <x y w h where its look is drawn: the area grown by the look's extra size>
//   text <collection> <window> <control or -> <font> <x y w h> <available w> <text w> <text h>
//        <multi-line 0/1> <all shown 0/1> <text> <alignment 0 left, 1 centre, 2 right>
//        <x where a single line begins as drawn, the area's x for a wrapped text>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EngGeometry.h"

class MWin;
class MWinButton;
class MWinWindow;
class EngFont;

class MWinLayoutLog
{
public:
    // The log when the variable names a folder, else null.
    static MWinLayoutLog *CreateFromEnvironment();
    explicit MWinLayoutLog(const std::string &folder);

    // The control (or window title) whose drawing follows; null for drawing of no control.
    void SetDrawing(MWinWindow *window, MWinButton *control)
    {
        m_window = window;
        m_control = control;
    }
    // A single-line text drawn into an area; available is the width the text may take (the
    // area less its margins), width and height the text's extent at the font's scale, left the
    // x where its drawn line begins (after any squeeze).
    void NoteText(const char *font_id, const _Dimension &area, int align, float available, float width,
                  float height, float left, const char *text);
    // A wrapped text drawn into an area, with the widest line, the height taken and whether
    // the whole text was drawn.
    void NoteMultiline(const char *font_id, const _Dimension &area, float widest, float height, bool all_shown,
                       const char *text);
    // The end of a frame: the layout is written when it has not been seen before.
    void EndFrame(MWin *mwin);
    // The toolkit is shut down: no layout of it is on the screen until it draws again.
    void ToolkitOff()
    {
        m_has_last_raw = false;
        NoteShown(0);
    }
    int GetWrittenCount() const { return m_written; }

private:
    struct TextRecord
    {
        std::string where;
        std::string font;
        _Dimension area;
        int align;
        float available, width, height;
        bool multi, all_shown;
        float left;
        std::string text;
    };
    std::string Where() const;
    // Records the number of the layout now drawn when it is not the one recorded.
    void NoteShown(int number);
    std::string m_folder;
    MWinWindow *m_window = nullptr;
    MWinButton *m_control = nullptr;
    std::vector<TextRecord> m_texts;
    // Each layout written, by its signature, with its file's number.
    std::map<std::string, int> m_seen;
    int m_written = 0;
    int m_shown = -1;
    // The last frame's values as EndFrame read them (see AddRaw in the source).
    std::string m_last_raw;
    bool m_has_last_raw = false;
};
