#pragma once
// The desktop half of the background URL reader: opens the URL on the platform's URL
// reader and reads it in chunks. Used only on the worker thread of its parent.

#include "engine/core/EngInternetThread.h"

struct WinInetHandle;

class EngInternetThread_PC
{
public:
    EngInternetThread_PC(EngInternetThreadWorker *parent, const char *name);
    ~EngInternetThread_PC();
    EngInternetThread_PC(const EngInternetThread_PC &) = delete;
    EngInternetThread_PC &operator=(const EngInternetThread_PC &) = delete;

    // Keeps a copy of the URL; the connection is made by the first ReadFromOpenStream.
    char PrepareForReading(const char *url, int timeout_seconds);
    // One step: connects (0 bytes, reading), or reads up to size bytes into buffer.
    // Reading: *read bytes came, more may follow; done: the reply has ended; time-out,
    // error or cancelled otherwise.
    _EngInternetThreadReadResult ReadFromOpenStream(char *buffer, unsigned size, unsigned *read);
    void Close();
    // Logs "Error code: %d => Message: %s" under name; 0 takes the last error of the reader.
    void CheckError(const char *name, unsigned error);

private:
    char OpenConnectionToUrl(const char *url);

    EngInternetThreadWorker *m_parent = nullptr;
    char m_name[16] = {};
    WinInetHandle *m_session = nullptr;
    WinInetHandle *m_url_handle = nullptr;
    unsigned m_timeout_ms = 0;
    char *m_url = nullptr;
    char m_phase = 0;     // 0 idle, 1 prepared, 2 connected
    char m_read_step = 0; // 0 before the first read, 1 reading, 2 end seen, 3 finished
    char m_closing = 0;
};
