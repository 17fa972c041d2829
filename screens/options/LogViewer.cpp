// The log viewer: reading the log, the panel and the copy to the clipboard.

#include "screens/options/LogViewer.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngMiscText.h"
#include "engine/core/EngPlatform.h"
#include "engine/pc/EngClipboard_PC.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/OptionsHost.h"

namespace
{
using Def = _OptionsControlDef<LogCollectionController>;
using C = LogCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;

// One row per control, used to create the controls, to reset their pointers and to look up their
// ids. The positions are absolute: the panel ends at y 395 and the row of buttons starts at 405.
const Def kLogControls[] = {
    {&C::m_CopySel, "CopySel", MWIN_BUTTON_PUSH, DEF, "Copy selected line(s)", "Logs_CopySel", 20, 405, 140, 35,
     MWIN_ALIGN_CENTRE},
    {&C::m_Log, "Log", MWIN_BUTTON_PANEL, DEF, " ", nullptr, 10, 5, 620, 390, MWIN_ALIGN_LEFT},
    {&C::m_CopyAll, "CopyAll", MWIN_BUTTON_PUSH, DEF, "Copy all lines", "Logs_CopyAll", 175, 405, 100, 35,
     MWIN_ALIGN_CENTRE},
    {&C::m_Help, "Help", MWIN_BUTTON_PUSH, DEF, "?", nullptr, 290, 405, 30, 35, MWIN_ALIGN_CENTRE},
    {&C::m_Clear, "Clear", MWIN_BUTTON_PUSH, DEF, "Clear", "Logs_Clear", 570, 405, 50, 35, MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kLogStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1};
// The size of the read buffer. LoadLogs passes one less, 512, to ReadLine, which keeps the last
// byte out of the length it gives.
const unsigned kLineSize = 513;

bool IsEmailChar(char c)
{
    // The cast matters: isalnum is undefined for negative values, which a plain char above 127 can
    // be. '@' is not in the set, so a run of these characters stops there.
    return isalnum((unsigned char)c) || c == '.' || c == '_' || c == '-' || c == '+' || c == '%';
}

void Message(MWin *mwin, const char *text)
{
    if (mwin)
        mwin->PopupMessage(text);
}
} // namespace

// --- Layout ---

LogCollectionController::LogCollectionController(MWinScreens *screens) : MWinFullScreenController("Log")
{
    m_screens = screens;
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void LogCollectionController::ClearControlPointers()
{
    for (const Def &d : kLogControls)
        this->*d.slot = nullptr;
}

MWinWindow *LogCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, OptionsTitledScreenWindow("Log Entries", "Logs_Title"),
                            ENG_FUNC);
}

bool LogCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kLogControls, kLogStyle, ENG_FUNC);
    // The panel exists only after the controls have been added, and the pointer can still be null
    // if that failed.
    if (m_Log)
        m_Log->SetTextScale(0.9f, 0.95f);
    return ok;
}

// --- Behaviour ---

LogCC::LogCC(MWinScreens *screens) : LogCollectionController(screens) {}

const char *LogControlGetListStringsCB(int row, MWinButton *, void *log_cc)
{
    // StartingCB registers this function with its own object as log_cc, so the cast is valid only
    // for a LogCC pointer.
    return log_cc ? static_cast<LogCC *>(log_cc)->GetListString(row) : "";
}

const char *LogCC::GetEntry(int n) const
{
    // The pointer refers to the stored string, so it is good only until m_lines is cleared or
    // reloaded.
    return n >= 0 && n < (int)m_lines.size() ? m_lines[n].c_str() : "";
}

const char *LogCC::GetListString(int row) const
{
    if (!m_lines.empty())
        return GetEntry(row);
    // The placeholder is made up here and not stored, so m_lines stays empty and the copy buttons
    // can still tell that there is nothing to copy.
    return row == 0 ? "No log entries." : "";
}

void LogCC::LoadLogs()
{
    m_lines.clear();
    std::vector<char> buffer(kLineSize, 0);
    int count = 0;
    // The log is read twice: the first pass only counts the non-empty lines, and the second stores
    // the newest ones. That way older lines are never held in memory just to be dropped.
    for (int pass = 0; pass < 2; pass++)
    {
        const int skip = pass == 1 && count > MAX_LINES ? count - MAX_LINES : 0;
        int i = 0;
        const char *name = DebugGetLogFilename();
        if (name && name[0] && EngFileExists(name, 0))
        {
            EngFile file;
            if (file.OpenForReading(name, 1, 1))
            {
                while (file.ReadLine(buffer.data(), kLineSize - 1))
                {
                    EngMiscRemoveTrailingNewLines(buffer.data());
                    // Empty lines are neither counted nor stored. Both passes must apply the same
                    // rule, or the skip would no longer fit the count.
                    if (!buffer[0])
                        continue;
                    if (pass == 1 && i >= skip)
                    {
                        if (skip > 0 && i == skip)
                            m_lines.emplace_back("(Entries Truncated)");
                        std::string line = buffer.data();
                        // Changed in the stored text, so the panel and the copies both have it:
                        // "a|b" becomes "a>b".
                        for (char &c : line)
                            if (c == '|')
                                c = '>';
                        m_lines.push_back(line);
                    }
                    i++;
                }
                file.Close();
            }
            else
            {
                DebugError(ENG_FUNC, "Could not load logfile.");
                // Reached when the file exists but cannot be opened. A missing file does not come
                // here and simply leaves the list empty.
                for (int j = 0; j < DebugGetNumMessages(); j++)
                {
                    const char *message = DebugGetMessage(j);
                    if (!message || !message[0])
                        continue;
                    if (pass == 1 && i >= skip)
                        m_lines.emplace_back(message);
                    i++;
                }
            }
        }
        // Hands the total of the first pass to the second, which works out its skip from it.
        count = i;
    }
}

void LogCC::StartingCB(void *)
{
    LoadLogs();
    // An empty log still gets one row, so that GetListString has a row 0 in which to show its
    // placeholder.
    const int rows = m_lines.empty() ? 1 : (int)m_lines.size();
    if (MWinPanel *panel = MWinPanel::From(m_Log))
    {
        panel->SetAlpha(0.6f);
        panel->PanelAllowNoSelection();
        panel->PanelSetMultiSelect(1, 0);
        panel->PanelSetStringsCallback(rows, -2, LogControlGetListStringsCB, this);
        // Opens the list at its end, where the newest lines are: 300 rows give position 299.
        panel->PanelSetTopPos((float)(rows - 1));
    }
}

bool LogCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    MWin *mwin = GetMWin();
    MWinPanel *panel = MWinPanel::From(m_Log);
    // Clicks in the panel need no work here, because the selection is read from the panel when a
    // copy is made.
    if (button == m_Log)
        return true;
    if (button == m_CopySel)
    {
        // Tested before the selection, because the placeholder row may be selected while there are
        // no entries behind it.
        if (m_lines.empty())
            Message(mwin, "There are no log entries to copy.");
        else if (!panel || panel->PanelGetNumMultiSelected() < 1)
            Message(mwin, "You have not selected any lines.");
        else
            DoCopy(true);
        return true;
    }
    if (button == m_CopyAll)
    {
        if (m_lines.empty())
            Message(mwin, "There are no log entries to copy.");
        else
            DoCopy(false);
        return true;
    }
    if (button == m_Help)
    {
        Message(mwin, "Use the copy buttons to copy the log entries to the system clipboard.\n\nYou can then use an "
                      "external app's \"Paste\" command to paste the entries into an e-mail or forum posting.");
        return true;
    }
    if (button == m_Clear)
    {
        // The log is cleared straight away, with no question to the player first.
        ClearLogs();
        return true;
    }
    if (m_MainWin && button == m_MainWin->GetHideButton())
    {
        RemoveAllEntries();
        if (m_screens)
            m_screens->GoBack();
        return true;
    }
    return false;
}

std::vector<int> LogCC::RowsToCopy(bool selected)
{
    std::vector<int> rows;
    if (!selected)
    {
        for (int i = 0; i < (int)m_lines.size(); i++)
            rows.push_back(i);
        return rows;
    }
    MWinPanel *panel = MWinPanel::From(m_Log);
    const int n = panel ? panel->PanelGetNumMultiSelected() : 0;
    for (int k = 0; k < n; k++)
    {
        const int row = panel->PanelGetNthMultiSelected(k);
        // Row numbers are indexes into m_lines. Dropping those outside it, such as the
        // placeholder's row 0 in an empty log, lets BuildCopyText index without a check.
        if (row >= 0 && row < (int)m_lines.size())
            rows.push_back(row);
    }
    return rows;
}

std::string LogCC::ScrubLine(const std::string &line)
{
    std::string out;
    size_t i = 0;
    while (i < line.size())
    {
        // An e-mail address: the run of address characters around an '@'.
        if (line[i] == '@' && i > 0 && IsEmailChar(line[i - 1]) && i + 1 < line.size() && IsEmailChar(line[i + 1]))
        {
            // The part before the '@' has already been copied to the output, so it is taken back
            // off the end.
            while (!out.empty() && IsEmailChar(out.back()))
                out.pop_back();
            size_t end = i + 1;
            // A full stop is an address character, so one that directly follows the address is
            // swallowed with it.
            while (end < line.size() && IsEmailChar(line[end]))
                end++;
            out += "<e-mail>";
            i = end;
            continue;
        }
        // The query of a web address, which carries the request's data.
        if (line[i] == '?' && (out.find("://") != std::string::npos) && i + 1 < line.size() &&
            !isspace((unsigned char)line[i + 1]))
        {
            // Everything up to the next white space goes, so "?id=7&x=1 done" becomes "?<removed>
            // done". A '?' is left alone when no "://" came before it, or when a space or the end
            // of the line follows.
            size_t end = i + 1;
            while (end < line.size() && !isspace((unsigned char)line[end]))
                end++;
            out += "?<removed>";
            i = end;
            continue;
        }
        out += line[i++];
    }
    return out;
}

std::string LogCC::BuildCopyText(bool selected)
{
    const std::vector<int> rows = RowsToCopy(selected);
    // No rows means no header either, so an empty result tells DoCopy that there was nothing to
    // copy.
    if (rows.empty())
        return "";
    _EngMiscDateAndTime now{};
    EngMiscGetCurrentDateAndTime(&now);
    char header[128];
    // The day comes before the month, and the month and minute are padded to two digits. A header
    // longer than 127 characters is cut off.
    snprintf(header, sizeof(header), "%s %s version %.3f [%s, %d/%02d/%04d %d:%02d]\n\n",
             selected ? "Selected log entries for" : "Log entries for",
             m_game ? m_game.Get<OptionsHost>()->GetProductDisplayName() : "",
             m_game ? m_game.Get<OptionsHost>()->GetGameVersion() : 0.0f, EngPlatformGetName(),
             (int)now.date.day, (int)now.date.month, (int)now.date.year, now.hour, (int)now.minute);
    std::string text = header;
    // Lines are scrubbed only here, on their way out; the panel shows them as stored.
    for (int row : rows)
        text += ScrubLine(m_lines[row]) + "\n";
    return text;
}

void LogCC::DoCopy(bool selected)
{
    const std::string text = BuildCopyText(selected);
    // ButtonsCallback has already turned away an empty log and an empty selection, so an empty
    // text here is unexpected and is logged, not shown to the player.
    if (text.empty())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    MWin *mwin = GetMWin();
    if (EngClipboardSetText_PC(text.c_str()))
        Message(mwin, "Copy successful.\n\nYou can now use an external app's \"Paste\" command to paste the log "
                      "entries into an e-mail or forum posting.");
    else if (mwin)
        mwin->PopupError("A problem occurred copying the log to the clipboard.");
}

void LogCC::ClearLogs()
{
    if (MWinPanel *panel = MWinPanel::From(m_Log))
        panel->PanelClear();
    RemoveAllEntries();
    DebugClearLogs(1);
    // Written after the clearing, since an earlier note would be cleared with the rest.
    DebugNote("Cleared logs.");
    // Reads the log again and gives the panel its new row count, which still belonged to the old
    // lines.
    StartingCB(nullptr);
}

const char *LogCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kLogControls, i);
}
