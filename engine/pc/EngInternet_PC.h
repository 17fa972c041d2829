#pragma once
// The steps of the blocking URL reader on the platform's URL reader handles.

#include "engine/core/EngInternet.h"

struct WinInetHandle;

// A session with the given agent name; null on failure (logged).
WinInetHandle *EngInternetInitSession(const char *agent);
// Opens url on the session (resynchronize and no user interface; reload when asked).
// The window flag is not supported here and must be 0.
WinInetHandle *EngInternetOpenConnectionToUrl(WinInetHandle *session, const char *url, char reload,
                                              char hide_window);
// Reads the reply into buffer from offset start on, at most size - 1 bytes in all, and
// terminates it; *length receives the bytes stored. A time-out above 0 bounds the whole
// read. A reply that does not fit stops with false and *truncated (when given) set.
char EngInternetReadOpenUrl(WinInetHandle *url, char *buffer, unsigned size, unsigned start, int *length,
                            int timeout_seconds, char *truncated = nullptr);
void EngInternetCloseConnection(WinInetHandle *handle);
void EngInternetCloseHandle(WinInetHandle *handle);
// Logs "Error code: %d => Message: %s" under name; 0 takes the last error of the reader.
void EngInternetCheckError(const char *name, unsigned error);
