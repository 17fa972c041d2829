#pragma once
// Test helpers for the error reporter's ring of messages: searching what was reported, and a
// capture that clears the ring when it starts and when it ends.

#include "engine/core/EngDebug.h"

#include <cstring>
#include <string>

// True when a message in the ring contains text (and also, when given).
inline bool LogHas(const char *text, const char *also = nullptr)
{
    for (int i = 0; i < DebugGetNumMessages(); i++)
    {
        const char *line = DebugGetMessage(i);
        if (line && std::strstr(line, text) && (!also || std::strstr(line, also)))
            return true;
    }
    return false;
}
inline bool LogHas(const std::string &text)
{
    return LogHas(text.c_str());
}

// True when a message in the ring is exactly line.
inline bool LogHasLine(const std::string &line)
{
    for (int i = 0; i < DebugGetNumMessages(); i++)
    {
        const char *message = DebugGetMessage(i);
        if (message && line == message)
            return true;
    }
    return false;
}

// How many messages in the ring contain text.
inline int LogCount(const char *text)
{
    int n = 0;
    for (int i = 0; i < DebugGetNumMessages(); i++)
    {
        const char *line = DebugGetMessage(i);
        if (line && std::strstr(line, text))
            n++;
    }
    return n;
}

// The newest message, or "" when the ring is empty.
inline std::string LogLastLine()
{
    const int n = DebugGetNumMessages();
    const char *line = n > 0 ? DebugGetMessage(n - 1) : nullptr;
    return line ? line : "";
}

// True when the newest message contains text.
inline bool LogLastHas(const char *text)
{
    const int n = DebugGetNumMessages();
    const char *line = n > 0 ? DebugGetMessage(n - 1) : nullptr;
    return line && std::strstr(line, text);
}

// True when one of the last few messages contains text.
inline bool LogRecentHas(const char *text, int last)
{
    const int n = DebugGetNumMessages();
    for (int i = n - 1; i >= 0 && i >= n - last; i--)
    {
        const char *line = DebugGetMessage(i);
        if (line && std::strstr(line, text))
            return true;
    }
    return false;
}

// Every message in the ring, one a line.
inline std::string LogAll()
{
    std::string all;
    for (int i = 0; i < DebugGetNumMessages(); i++)
        all += std::string(DebugGetMessage(i)) + "\n";
    return all;
}

// Clears the ring at the start and at the end of a scope; searches what was reported since.
class LogCapture
{
public:
    LogCapture() { DebugClearLogs(0); }
    ~LogCapture() { DebugClearLogs(0); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    int Count() const { return DebugGetNumMessages(); }
    int Count(const char *text) const { return LogCount(text); }
    bool Has(const char *text, const char *also = nullptr) const { return LogHas(text, also); }
    std::string All() const { return LogAll(); }
};
