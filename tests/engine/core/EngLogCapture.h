#pragma once
// Test helper: clears the reporter's ring of messages and searches what was reported since.

#include "engine/core/EngDebug.h"

#include <cstring>
#include <string>

class EngLogCapture
{
public:
    EngLogCapture() { DebugClearLogs(0); }
    ~EngLogCapture() { DebugClearLogs(0); }

    int Count() const { return DebugGetNumMessages(); }
    // True when a message since the start contains all of the given texts.
    bool Has(const char *text, const char *also = nullptr) const
    {
        for (int i = 0; i < DebugGetNumMessages(); i++)
        {
            const char *line = DebugGetMessage(i);
            if (line && strstr(line, text) && (!also || strstr(line, also)))
                return true;
        }
        return false;
    }
    std::string All() const
    {
        std::string all;
        for (int i = 0; i < DebugGetNumMessages(); i++)
            all += std::string(DebugGetMessage(i)) + "\n";
        return all;
    }
};
