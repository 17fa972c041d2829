#pragma once
// A small blocking URL reader: a session carries the time-outs, a URL handle opened on it
// reads one reply body in pieces. Only http and https are read; there is no proxy, no
// cache and no user interface. Redirects are followed.
//
// Each handle is used by one thread at a time. Failures leave their reason for the calling
// thread in InternetGetLastErrorCode.

#include <cstdint>

typedef struct WinInetHandle *HINTERNET;

// Access types of InternetOpenA.
enum
{
    INTERNET_OPEN_TYPE_DIRECT = 1,
};

// Flags of InternetOpenUrlA. Every read goes to the server, so reload and resynchronize
// only say what the caller asks for.
enum : unsigned
{
    INTERNET_FLAG_RELOAD = 0x1u,
    INTERNET_FLAG_RESYNCHRONIZE = 0x2u,
    INTERNET_FLAG_NO_UI = 0x4u,
};

// Options of InternetSetOptionA: an unsigned number of milliseconds; 0 keeps the
// default of 60 s.
enum
{
    INTERNET_OPTION_CONNECT_TIMEOUT = 1,
    INTERNET_OPTION_CONTROL_SEND_TIMEOUT = 2,
    INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT = 3,
};

// Reasons left by a failed call.
enum : unsigned
{
    WININET_ERROR_NONE = 0,
    WININET_ERROR_INVALID_HANDLE = 6,
    WININET_ERROR_NOT_ENOUGH_MEMORY = 8,
    WININET_ERROR_INVALID_PARAMETER = 87,
    WININET_ERROR_IO_PENDING = 997,
    ERROR_INTERNET_TIMEOUT = 12002,
    ERROR_INTERNET_EXTENDED_ERROR = 12003,
    ERROR_INTERNET_INTERNAL_ERROR = 12004,
    ERROR_INTERNET_INVALID_URL = 12005,
    ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006,
    ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
    ERROR_INTERNET_SECURE_FAILURE = 12175,
    ERROR_INTERNET_CANNOT_CONNECT = 12029,
    ERROR_INTERNET_CONNECTION_ABORTED = 12030,
    ERROR_INTERNET_CONNECTION_RESET = 12031,
};

// A session; null on failure. Only direct access is offered: a proxy is refused. The first
// session loads the transfer library (see CurlLibrary.h); when it cannot be loaded no session
// opens (ERROR_INTERNET_INTERNAL_ERROR).
HINTERNET InternetOpenA(const char *agent, unsigned access_type, const char *proxy, const char *proxy_bypass,
                        unsigned flags);
// Sets a time-out of a session (for the URLs opened on it afterwards) or of a URL handle.
bool InternetSetOptionA(HINTERNET handle, unsigned option, const void *buffer, unsigned length);
// Connects, sends the request and waits for the reply's headers. Null on failure; a reply
// with an HTTP error status still opens (its body is what the server sent).
HINTERNET InternetOpenUrlA(HINTERNET session, const char *url, const char *headers, unsigned headers_length,
                           unsigned flags, uintptr_t context);
// Reads up to size bytes of the body, waiting up to the receive time-out for the first of
// them. True with *read = 0 at the end of the body; false on a failure (time-out,
// connection closed before the announced end, ...).
bool InternetReadFile(HINTERNET url, void *buffer, unsigned size, unsigned *read);
// Waits like InternetReadFile until data is there or the body has ended; *available
// receives the bytes that a read would give at once (0 at the end).
bool InternetQueryDataAvailable(HINTERNET url, unsigned *available, unsigned flags, uintptr_t context);
// Closes a session or a URL handle; false for null.
bool InternetCloseHandle(HINTERNET handle);

// The reason of the calling thread's last failed call.
unsigned InternetGetLastErrorCode();
void InternetSetLastErrorCode(unsigned code);
// A fixed text for a reason ("The operation timed out"); "Unknown error" for others.
const char *InternetGetErrorMessage(unsigned code);
