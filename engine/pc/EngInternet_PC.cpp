/*
 * Reads a whole URL into the caller's buffer, blocking until the reply ends, the buffer fills,
 * time runs out or a step fails. EngInternetConnectAndReadURL runs the steps in order: open a
 * session, set its time-outs, open the URL, loop over the reply, then close the URL handle before
 * the session. Its error text starts with the caller's prefix, gains a reason on failure and is
 * emptied on success. The steps can also be called singly, in that same order, with the caller
 * closing the handles.
 */
#include "engine/pc/EngInternet_PC.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "platform/wininet/CurlLibrary.h"
#include "platform/wininet/WinInet.h"

#include <cstdio>
#include <cstring>

namespace
{
// Bounds one read and sizes the chunk array on the stack of EngInternetReadOpenUrl.
const unsigned ENG_INTERNET_CHUNK = 511;
const int ENG_INTERNET_DEFAULT_TIMEOUT = 10;

void EngInternetAppendError(char *error_text, const char *reason)
{
    if (!error_text)
        return;
    // Capping the count at one less than the size leaves room for at least the terminator, so a
    // full text stays as it is. With the prefix "News" the result reads "News - No URL specified".
    size_t used = strnlen(error_text, ENG_INTERNET_ERROR_TEXT_SIZE - 1);
    snprintf(error_text + used, ENG_INTERNET_ERROR_TEXT_SIZE - used, "%s", reason);
}

void EngInternetSetTimeouts(WinInetHandle *session, int timeout_seconds)
{
    // The options take milliseconds: 10 seconds becomes 10000.
    unsigned ms = static_cast<unsigned>(timeout_seconds) * 1000u;
    InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof(ms));
    InternetSetOptionA(session, INTERNET_OPTION_CONTROL_SEND_TIMEOUT, &ms, sizeof(ms));
    InternetSetOptionA(session, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &ms, sizeof(ms));
}
} // namespace

char EngInternetIsConnected()
{
    // Makes no test of its own, so a missing connection shows up when the URL is opened.
    return true;
}

char EngInternetReadURL(const char *url, char *buffer, unsigned size, int *length, char *error_text,
                        const char *error_prefix, int timeout_seconds)
{
    return EngInternetConnectAndReadURL(url, buffer, size, length, error_text, error_prefix, timeout_seconds);
}

char EngInternetConnectAndReadURL(const char *url, char *buffer, unsigned size, int *length, char *error_text,
                                  const char *error_prefix, int timeout_seconds)
{
    // The outputs are set before the first check, so they hold defined values on each early
    // return.
    if (length)
        *length = 0;
    if (error_text)
    {
        if (error_prefix && *error_prefix)
            snprintf(error_text, ENG_INTERNET_ERROR_TEXT_SIZE, "%s - ", error_prefix);
        else
            error_text[0] = 0;
    }
    const char *reason = nullptr;
    if (!url || !*url)
        reason = "No URL specified";
    else if (!buffer)
        reason = "Internal Error";
    else if (!EngInternetIsConnected())
        reason = "No connection to the internet found";
    // Bad arguments are turned away before a handle is opened, so there is nothing to close.
    if (reason)
    {
        DebugError(ENG_FUNC, "%s", reason);
        EngInternetAppendError(error_text, reason);
        return false;
    }

    WinInetHandle *session = EngInternetInitSession("EngInternetConnectAndReadURL");
    if (!session)
    {
        reason = "Error trying to initialise internet session";
        DebugError(ENG_FUNC, "%s", reason);
        EngInternetAppendError(error_text, reason);
        return false;
    }
    // Only a negative value takes the default of 10 seconds. Zero is kept, and it switches off the
    // limit on the whole read in EngInternetReadOpenUrl.
    if (timeout_seconds < 0)
        timeout_seconds = ENG_INTERNET_DEFAULT_TIMEOUT;
    EngInternetSetTimeouts(session, timeout_seconds);

    WinInetHandle *url_handle = EngInternetOpenConnectionToUrl(session, url, 1, 0);
    if (!url_handle)
    {
        EngInternetCloseHandle(session);
        reason = "Problem connecting to internet site";
        DebugError(ENG_FUNC, "%s <%s>", reason, url);
        EngInternetAppendError(error_text, reason);
        return false;
    }

    int read = 0;
    // With size 0 the URL is opened and closed without reading, and the call succeeds with length
    // 0. The buffer must still be non-null.
    if (size)
    {
        char truncated = 0;
        char ok = EngInternetReadOpenUrl(url_handle, buffer, size, 0, &read, timeout_seconds, &truncated);
        if (!ok)
        {
            EngInternetCloseConnection(url_handle);
            EngInternetCloseHandle(session);
            reason = truncated ? "Reply larger than the buffer" : "Problem communicating with internet site";
            DebugError(ENG_FUNC, "%s <%s>", reason, url);
            EngInternetAppendError(error_text, reason);
            // Only a truncated reply reports its length. After other failures the length stays 0,
            // even if part of the reply is in the buffer.
            if (truncated && length)
                *length = read;
            return false;
        }
    }
    EngInternetCloseConnection(url_handle);
    EngInternetCloseHandle(session);
    // read is at most size - 1, so the terminator stays inside the buffer.
    if (size)
        buffer[read] = 0;
    if (length)
        *length = read;
    // Removes the prefix written at the start, so an empty text goes with success.
    if (error_text)
        error_text[0] = 0;
    return true;
}

WinInetHandle *EngInternetInitSession(const char *agent)
{
    if (!agent || !*agent)
    {
        DebugError(ENG_FUNC, "No session name");
        return nullptr;
    }
    WinInetHandle *session = InternetOpenA(agent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (!session)
    {
        EngInternetCheckError("InternetOpenA", 0);
        // If the curl library could not be loaded, that reason is logged as well.
        if (const char *why = CurlLibraryTakeLoadFailure())
            DebugError(ENG_FUNC, "%s", why);
    }
    return session;
}

WinInetHandle *EngInternetOpenConnectionToUrl(WinInetHandle *session, const char *url, char reload,
                                              char hide_window)
{
    if (!session)
    {
        DebugError(ENG_FUNC, "No session exists");
        return nullptr;
    }
    if (!url || !*url)
    {
        DebugError(ENG_FUNC, "No URL specified");
        return nullptr;
    }
    if (hide_window)
        DebugError(ENG_FUNC, "Check SW_HIDE calling here - causes deletion / creation of graphics");
    unsigned flags = INTERNET_FLAG_RESYNCHRONIZE | INTERNET_FLAG_NO_UI;
    if (reload)
        flags |= INTERNET_FLAG_RELOAD;
    WinInetHandle *handle = InternetOpenUrlA(session, url, nullptr, 0, flags, 0);
    if (!handle)
        EngInternetCheckError("InternetOpenUrlA", 0);
    return handle;
}

char EngInternetReadOpenUrl(WinInetHandle *url, char *buffer, unsigned size, unsigned start, int *length,
                            int timeout_seconds, char *truncated)
{
    if (length)
        *length = 0;
    if (truncated)
        *truncated = 0;
    if (!url)
    {
        DebugError(ENG_FUNC, "No connection exists");
        return false;
    }
    // start may be at most size - 1, which leaves room for the terminator alone.
    if (!buffer || size == 0 || start >= size)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    unsigned pos = start;
    buffer[pos] = 0;
    // A buffer of 100 bytes is read in chunks of up to 100, one of 4096 in chunks of up to 511.
    unsigned chunk_size = size < ENG_INTERNET_CHUNK ? size : ENG_INTERNET_CHUNK;
    char chunk[ENG_INTERNET_CHUNK];
    double started = EngMainGetTimeNow();
    char ok = false;
    for (;;)
    {
        unsigned available = 0;
        // Only the success of this call matters; the count is not used, and the read below decides
        // how much arrives.
        if (!InternetQueryDataAvailable(url, &available, 0, 0))
        {
            EngInternetCheckError("InternetQueryDataAvailable", 0);
            break;
        }
        unsigned n = 0;
        if (!InternetReadFile(url, chunk, chunk_size, &n))
        {
            EngInternetCheckError("InternetReadFile", 0);
            break;
        }
        // An empty read marks the end of the reply and is the only way to a true result.
        if (n == 0)
        {
            ok = true;
            break;
        }
        // Equality counts as too large because one byte is kept for the terminator. With size 100,
        // pos 90 and n 10, room is 9, so nine bytes are copied and the terminator goes to index
        // 99.
        if (pos + n >= size)
        {
            // What fits is kept; the caller learns that it is not the whole reply.
            unsigned room = size - 1 - pos;
            memcpy(buffer + pos, chunk, room);
            pos += room;
            DebugError(ENG_FUNC, "Warning: Buffer too small to read all data.");
            if (truncated)
                *truncated = 1;
            break;
        }
        memcpy(buffer + pos, chunk, n);
        pos += n;
        // Checked only after a chunk is stored, so it does not interrupt a read that is waiting.
        // The bytes read so far stay in the buffer, but the result is false.
        if (timeout_seconds > 0 && EngMainGetTimeNow() >= started + timeout_seconds)
        {
            DebugError(ENG_FUNC, "Timeout after %d seconds", timeout_seconds);
            break;
        }
    }
    buffer[pos] = 0;
    // Bytes before start are not counted: start 10 and pos 60 give 50.
    if (length)
        *length = static_cast<int>(pos - start);
    return ok;
}

void EngInternetCloseConnection(WinInetHandle *handle)
{
    if (handle)
        InternetCloseHandle(handle);
}

void EngInternetCloseHandle(WinInetHandle *handle)
{
    if (handle)
        InternetCloseHandle(handle);
}

void EngInternetCheckError(const char *name, unsigned error)
{
    // The code is fetched before the message is looked up, so number and text belong together.
    if (error == 0)
        error = InternetGetLastErrorCode();
    DebugError(name, "Error code: %d => Message: %s", static_cast<int>(error),
               InternetGetErrorMessage(error));
}
