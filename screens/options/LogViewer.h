#pragma once
// The log viewer ('mLOG'): the lines of the program's log file in a panel, with buttons that copy
// the selected or all lines to the clipboard under a header naming the product, its version, the
// platform and the date, and one that clears the log. The copy leaves out e-mail addresses and
// the query and form data of web addresses, which may carry the player's personal data.

#include <string>
#include <vector>

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinCollection;

class LogCollectionController : public MWinFullScreenController
{
public:
    explicit LogCollectionController(MWinScreens *screens);
    virtual ~LogCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_CopySel = nullptr, *m_Log = nullptr, *m_CopyAll = nullptr, *m_Help = nullptr, *m_Clear = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class LogCC : public LogCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_LOG;
    static constexpr const char *SCREEN_NAME = "LogCC";
    static const char *ScreenControlId(int i);
    // At most this many lines of the file are shown (the newest).
    static constexpr int MAX_LINES = 20000;

    explicit LogCC(MWinScreens *screens);
    ~LogCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Reads the log file (or, when it cannot be read, the messages kept in memory).
    void LoadLogs();
    int GetNumEntries() const { return (int)m_lines.size(); }
    const char *GetEntry(int n) const;
    const char *GetListString(int row) const;
    // The text a copy puts on the clipboard: the header and the lines, each ended by a newline.
    std::string BuildCopyText(bool selected);
    void DoCopy(bool selected);
    void ClearLogs();
    void RemoveAllEntries() { m_lines.clear(); }

    // A line as it may leave the program: e-mail addresses and the query part of web addresses
    // are replaced by placeholders.
    static std::string ScrubLine(const std::string &line);

private:
    std::vector<int> RowsToCopy(bool selected);
    std::vector<std::string> m_lines;
};

const char *LogControlGetListStringsCB(int row, MWinButton *panel, void *log_cc);
