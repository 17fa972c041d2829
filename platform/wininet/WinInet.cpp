/*
 * Reads one http or https reply body through libcurl with blocking calls. Sessions and URL handles
 * share one struct, told apart by a tag, and a URL handle copies the session's time-outs when it
 * opens. There is no background thread: the transfer advances while a caller waits in
 * WinInetDrive, where the libcurl callbacks note the end of the headers and append body bytes to a
 * buffer. Opening a URL drives it until the headers are complete; reads empty the buffer first and
 * drive the transfer again once nothing is left. A failed call leaves its reason in a per-thread
 * code.
 */
#include "platform/wininet/WinInet.h"

#include "platform/wininet/CurlLibrary.h"

#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace
{
// Every function that takes a handle tests these tags before it uses another field, so a session
// passed where a URL handle belongs is refused with WININET_ERROR_INVALID_HANDLE.
const unsigned WININET_MAGIC_SESSION = 0x53455353u;
const unsigned WININET_MAGIC_URL = 0x55524c48u;
const unsigned WININET_DEFAULT_TIMEOUT_MS = 60000;
// Above this many bytes waiting to be read the transfer pauses, so that a fast server
// cannot fill memory while the reader takes its time.
const size_t WININET_MAX_PENDING = 256 * 1024;
// The longest single wait in WinInetDrive, and so roughly how late a time-out can be noticed.
const long WININET_POLL_STEP_MS = 100;

// Successful calls do not reset this, so it means something only straight after a call that
// reported failure on the same thread.
thread_local unsigned wininet_last_error = WININET_ERROR_NONE;

// Taken from the steady clock, so a change of the system time cannot stretch or cut a time-out.
// Only differences between two values have a meaning.
long long WinInetNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

unsigned WinInetTimeoutOrDefault(unsigned ms)
{
    return ms ? ms : WININET_DEFAULT_TIMEOUT_MS;
}
} // namespace

// A session uses only the tag, the time-outs and the agent. A URL handle also owns its libcurl
// handles and header list, which WinInetFreeUrl releases. libcurl holds pointers to the struct
// itself, so it must stay at one address while the transfer exists.
struct WinInetHandle
{
    unsigned magic = 0;
    unsigned connect_ms = 0;
    unsigned send_ms = 0;
    unsigned receive_ms = 0;
    std::string agent;

    // URL handles only.
    CURL *easy = nullptr;
    CURLM *multi = nullptr;
    curl_slist *headers = nullptr;
    std::string pending;
    // Bytes of pending before this position have already been handed out. Moving the position
    // avoids shifting the rest of the buffer on each small read.
    size_t pending_pos = 0;
    bool paused = false;
    bool done = false;
    // Meaningful only once done is set; until then CURLE_OK just says that no end has been
    // reported.
    CURLcode result = CURLE_OK;
    bool headers_done = false;
    // Whether the header block now being received has a Location line; each new status line resets
    // it.
    bool block_has_location = false;
    // When WinInetDrive first saw that the connection was made; 0 means not yet.
    long long connected_at = 0;
    long long last_activity = 0;
    char error_text[CURL_ERROR_SIZE] = {};

    // With 1000 bytes in pending and pending_pos at 400, 600 are still to be read.
    size_t PendingSize() const { return pending.size() - pending_pos; }
};

namespace
{
bool WinInetIsSession(HINTERNET h)
{
    return h && h->magic == WININET_MAGIC_SESSION;
}

bool WinInetIsUrl(HINTERNET h)
{
    return h && h->magic == WININET_MAGIC_URL;
}

// Reduces libcurl's many results to the codes callers know. Codes without a case, such as too many
// redirects, become ERROR_INTERNET_INTERNAL_ERROR.
unsigned WinInetErrorFromCurl(CURLcode code)
{
    switch (code)
    {
        case CURLE_OK:
            return WININET_ERROR_NONE;
        case CURLE_OPERATION_TIMEDOUT:
            return ERROR_INTERNET_TIMEOUT;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT:
            return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_URL_MALFORMAT:
            return ERROR_INTERNET_INVALID_URL;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        // The reply broke off or never came, for example when the connection closes before the
        // announced length has arrived.
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return ERROR_INTERNET_CONNECTION_ABORTED;
        case CURLE_SEND_ERROR:
            return ERROR_INTERNET_CONNECTION_RESET;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return ERROR_INTERNET_SECURE_FAILURE;
        case CURLE_OUT_OF_MEMORY:
            return WININET_ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// libcurl calls this with body bytes from inside multi_perform or easy_pause. The limit is tested
// before appending, so the buffer can pass it by one chunk: with 262143 bytes waiting, a chunk of
// 16384 is still taken and leaves 278527.
size_t WinInetWriteCB(char *data, size_t size, size_t count, void *user)
{
    WinInetHandle *h = static_cast<WinInetHandle *>(user);
    size_t n = size * count;
    if (h->PendingSize() >= WININET_MAX_PENDING)
    {
        h->paused = true;
        // This answer takes none of the bytes; libcurl keeps them and delivers them again after
        // the transfer is resumed.
        return CURL_WRITEFUNC_PAUSE;
    }
    if (h->pending_pos > 0 && h->pending_pos == h->pending.size())
    {
        h->pending.clear();
        h->pending_pos = 0;
    }
    h->pending.append(data, n);
    // Body bytes can only follow the headers, so their arrival also ends the wait in
    // InternetOpenUrlA.
    h->headers_done = true;
    h->last_activity = WinInetNowMs();
    return n;
}

// Called once for each header line, including those of interim replies and followed redirects. The
// data has no terminating zero, so each comparison checks the length first.
size_t WinInetHeaderCB(char *data, size_t size, size_t count, void *user)
{
    WinInetHandle *h = static_cast<WinInetHandle *>(user);
    size_t n = size * count;
    h->last_activity = WinInetNowMs();
    if (n >= 5 && strncmp(data, "HTTP/", 5) == 0)
        h->block_has_location = false;
    else if (n >= 9 && strncasecmp(data, "Location:", 9) == 0)
        h->block_has_location = true;
    else if ((n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n'))
    {
        // The end of one header block: the reply's own, unless it is an interim answer or a
        // redirect that is being followed.
        long code = 0;
        CurlLibraryLoaded().easy_getinfo(h->easy, CURLINFO_RESPONSE_CODE, &code);
        bool redirect = code >= 300 && code < 400 && h->block_has_location;
        // A 100 reply is below 200 and a 301 with a Location is being followed, so both keep
        // waiting for the next block. A 200, a 404, or a 304 without a Location ends the wait.
        if (code >= 200 && !redirect)
            h->headers_done = true;
    }
    return n;
}

// Runs the transfer until ready() holds, the transfer ends, or nothing came for the
// receive time-out after the connection was made. False only for the time-out.
template <typename Ready> bool WinInetDrive(WinInetHandle *h, Ready ready)
{
    long long start = WinInetNowMs();
    // Applies only until a connection is seen. With both time-outs at their default it lies 60000
    // + 60000 = 120000 ms after the start.
    long long hard_limit = start + static_cast<long long>(WinInetTimeoutOrDefault(h->connect_ms)) +
                           WinInetTimeoutOrDefault(h->receive_ms);
    // Time the caller spent between two reads must not count as silence of the server: if the last
    // data came at 1000 and this call starts at 90000, the quiet time runs from 90000.
    if (h->last_activity < start)
        h->last_activity = start;
    for (;;)
    {
        int running = 0;
        CurlLibraryLoaded().multi_perform(h->multi, &running);
        int left = 0;
        while (CURLMsg *msg = CurlLibraryLoaded().multi_info_read(h->multi, &left))
        {
            if (msg->msg == CURLMSG_DONE)
            {
                // The end of the transfer, good or bad, also makes this function return true, so
                // callers must look at result themselves.
                h->done = true;
                h->result = msg->data.result;
            }
        }
        // Tested before the clock, so data that arrived in this pass wins over a time-out that ran
        // out at the same moment.
        if (ready() || h->done)
            return true;

        long long now = WinInetNowMs();
        if (!h->connected_at)
        {
            curl_off_t connect_us = 0;
            if (CurlLibraryLoaded().easy_getinfo(h->easy, CURLINFO_CONNECT_TIME_T, &connect_us) == CURLE_OK &&
                connect_us > 0)
                h->connected_at = now;
        }
        if (h->connected_at)
        {
            // Silence is measured from the later of the connection and the last header or body
            // bytes, so a slow reply may take any total time as long as something keeps arriving.
            long long quiet_since = h->last_activity > h->connected_at ? h->last_activity : h->connected_at;
            if (now - quiet_since >= static_cast<long long>(WinInetTimeoutOrDefault(h->receive_ms)))
                return false;
        }
        else if (now >= hard_limit)
            return false; // the library's own connect time-out should have come first
        CurlLibraryLoaded().multi_poll(h->multi, nullptr, 0, WININET_POLL_STEP_MS, nullptr);
    }
}

// Also takes a half-built handle, hence the null tests. The easy handle leaves the multi handle
// before either is destroyed, and the header list goes after the easy handle, because libcurl uses
// the list without copying it.
void WinInetFreeUrl(WinInetHandle *h)
{
    if (h->multi && h->easy)
        CurlLibraryLoaded().multi_remove_handle(h->multi, h->easy);
    if (h->easy)
        CurlLibraryLoaded().easy_cleanup(h->easy);
    if (h->multi)
        CurlLibraryLoaded().multi_cleanup(h->multi);
    if (h->headers)
        CurlLibraryLoaded().slist_free_all(h->headers);
    h->magic = 0;
    delete h;
}

// Letter case does not matter. A bare host name or another scheme fails here, before any handle is
// made.
bool WinInetHasWebScheme(const char *url)
{
    return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}

// Sets the options of a new URL handle; false when the library refuses one.
bool WinInetSetupEasy(WinInetHandle *h, const WinInetHandle *session, const char *url)
{
    CURL *e = h->easy;
    bool ok = CurlLibraryLoaded().easy_setopt(e, CURLOPT_URL, url) == CURLE_OK;
    // Keeps libcurl from using signals for its time-outs, which would not work well in a program
    // with several threads.
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // A redirect may lead only to http or https as well; the scheme test in InternetOpenUrlA sees
    // just the first address.
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
    // Handed over once, while the URL opens. A connect time-out set on the URL handle later does
    // not reach libcurl.
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                                               static_cast<long>(WinInetTimeoutOrDefault(h->connect_ms))) ==
                   CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_WRITEFUNCTION, WinInetWriteCB) == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_WRITEDATA, h) == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_HEADERFUNCTION, WinInetHeaderCB) == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_HEADERDATA, h) == CURLE_OK;
    ok = ok && CurlLibraryLoaded().easy_setopt(e, CURLOPT_ERRORBUFFER, h->error_text) == CURLE_OK;
    if (ok && !session->agent.empty())
        ok = CurlLibraryLoaded().easy_setopt(e, CURLOPT_USERAGENT, session->agent.c_str()) == CURLE_OK;
    if (ok && h->headers)
        ok = CurlLibraryLoaded().easy_setopt(e, CURLOPT_HTTPHEADER, h->headers) == CURLE_OK;
    return ok;
}

// Extra request header lines, separated by CR LF.
bool WinInetAddHeaders(WinInetHandle *h, const char *headers, unsigned length)
{
    std::string all(headers, length);
    size_t pos = 0;
    while (pos < all.size())
    {
        size_t end = all.find("\r\n", pos);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(pos, end - pos);
        if (!line.empty())
        {
            curl_slist *next = CurlLibraryLoaded().slist_append(h->headers, line.c_str());
            if (!next)
                return false;
            // Stored after each append, so that when a later one fails WinInetFreeUrl still
            // releases the lines added so far.
            h->headers = next;
        }
        pos = end + 2;
    }
    return true;
}
} // namespace

unsigned InternetGetLastErrorCode()
{
    return wininet_last_error;
}

void InternetSetLastErrorCode(unsigned code)
{
    wininet_last_error = code;
}

// The texts are constants, so the caller must not free them.
const char *InternetGetErrorMessage(unsigned code)
{
    switch (code)
    {
        case WININET_ERROR_NONE:
            return "The operation completed successfully";
        case WININET_ERROR_INVALID_HANDLE:
            return "The handle is invalid";
        case WININET_ERROR_NOT_ENOUGH_MEMORY:
            return "Not enough memory";
        case WININET_ERROR_INVALID_PARAMETER:
            return "The parameter is incorrect";
        case WININET_ERROR_IO_PENDING:
            return "Overlapped I/O operation is in progress";
        case ERROR_INTERNET_TIMEOUT:
            return "The operation timed out";
        case ERROR_INTERNET_EXTENDED_ERROR:
            return "An extended error was returned from the server";
        case ERROR_INTERNET_INTERNAL_ERROR:
            return "An internal error occurred";
        case ERROR_INTERNET_INVALID_URL:
            return "The URL is invalid";
        case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
            return "The URL scheme could not be recognized or is not supported";
        case ERROR_INTERNET_NAME_NOT_RESOLVED:
            return "The server name or address could not be resolved";
        case ERROR_INTERNET_SECURE_FAILURE:
            return "The server's security certificate could not be verified";
        case ERROR_INTERNET_CANNOT_CONNECT:
            return "A connection with the server could not be established";
        case ERROR_INTERNET_CONNECTION_ABORTED:
            return "The connection with the server was terminated abnormally";
        case ERROR_INTERNET_CONNECTION_RESET:
            return "The connection with the server was reset";
        default:
            return "Unknown error";
    }
}

HINTERNET InternetOpenA(const char *agent, unsigned access_type, const char *proxy, const char *proxy_bypass,
                        unsigned flags)
{
    if (access_type != INTERNET_OPEN_TYPE_DIRECT || (proxy && *proxy))
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The library loads with the first session; without it no session opens, as when it
    // cannot start.
    const CurlLibrary *curl = CurlLibraryGet();
    // libcurl counts these initialisations, so each session that opens needs one global_cleanup:
    // in InternetCloseHandle, or below when the handle cannot be allocated.
    if (!curl || curl->global_init(CURL_GLOBAL_ALL) != CURLE_OK)
    {
        InternetSetLastErrorCode(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }
    WinInetHandle *h = new (std::nothrow) WinInetHandle;
    if (!h)
    {
        CurlLibraryLoaded().global_cleanup();
        InternetSetLastErrorCode(WININET_ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    h->magic = WININET_MAGIC_SESSION;
    if (agent)
        h->agent = agent;
    return h;
}

bool InternetSetOptionA(HINTERNET handle, unsigned option, const void *buffer, unsigned length)
{
    if (!WinInetIsSession(handle) && !WinInetIsUrl(handle))
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_HANDLE);
        return false;
    }
    if (!buffer || length < sizeof(unsigned))
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_PARAMETER);
        return false;
    }
    unsigned value;
    // Copied bytewise, so the caller's buffer needs no particular alignment; bytes beyond the
    // first unsigned are ignored.
    memcpy(&value, buffer, sizeof(value));
    switch (option)
    {
        case INTERNET_OPTION_CONNECT_TIMEOUT:
            handle->connect_ms = value;
            return true;
        case INTERNET_OPTION_CONTROL_SEND_TIMEOUT:
            handle->send_ms = value;
            return true;
        case INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT:
            handle->receive_ms = value;
            return true;
        default:
            InternetSetLastErrorCode(WININET_ERROR_INVALID_PARAMETER);
            return false;
    }
}

HINTERNET InternetOpenUrlA(HINTERNET session, const char *url, const char *headers, unsigned headers_length,
                           unsigned flags, uintptr_t context)
{
    if (!WinInetIsSession(session))
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!url || !*url)
    {
        InternetSetLastErrorCode(ERROR_INTERNET_INVALID_URL);
        return nullptr;
    }
    if (!WinInetHasWebScheme(url))
    {
        InternetSetLastErrorCode(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return nullptr;
    }
    WinInetHandle *h = new (std::nothrow) WinInetHandle;
    if (!h)
    {
        InternetSetLastErrorCode(WININET_ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    h->magic = WININET_MAGIC_URL;
    // Copied, so changing the session's time-outs later does not affect URLs already open.
    h->connect_ms = session->connect_ms;
    h->send_ms = session->send_ms;
    h->receive_ms = session->receive_ms;
    h->easy = CurlLibraryLoaded().easy_init();
    h->multi = CurlLibraryLoaded().multi_init();
    bool ok = h->easy && h->multi;
    if (ok && headers && headers_length)
        ok = WinInetAddHeaders(h, headers, headers_length);
    ok = ok && WinInetSetupEasy(h, session, url);
    ok = ok && CurlLibraryLoaded().multi_add_handle(h->multi, h->easy) == CURLM_OK;
    if (!ok)
    {
        WinInetFreeUrl(h);
        InternetSetLastErrorCode(ERROR_INTERNET_INTERNAL_ERROR);
        return nullptr;
    }

    bool in_time = WinInetDrive(h, [h] { return h->headers_done; });
    if (!in_time)
    {
        WinInetFreeUrl(h);
        InternetSetLastErrorCode(ERROR_INTERNET_TIMEOUT);
        return nullptr;
    }
    // A transfer that failed after its headers still opens. The bytes that did arrive can be read,
    // and InternetQueryDataAvailable reports the failure after them.
    if (h->done && h->result != CURLE_OK && !h->headers_done)
    {
        // Translated first, because the result is stored in the handle that is freed next.
        unsigned code = WinInetErrorFromCurl(h->result);
        WinInetFreeUrl(h);
        InternetSetLastErrorCode(code);
        return nullptr;
    }
    return h;
}

bool InternetQueryDataAvailable(HINTERNET url, unsigned *available, unsigned flags, uintptr_t context)
{
    if (!WinInetIsUrl(url))
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_HANDLE);
        return false;
    }
    if (!available)
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_PARAMETER);
        return false;
    }
    *available = 0;
    // Nothing is transferred while unread bytes remain, so a paused transfer resumes only after
    // the reader has emptied the buffer.
    if (!url->PendingSize() && !url->done)
    {
        if (url->paused)
        {
            // Cleared before the call, because easy_pause can deliver the held bytes at once and
            // the write callback may set the flag again.
            url->paused = false;
            CurlLibraryLoaded().easy_pause(url->easy, CURLPAUSE_CONT);
        }
        // The handle stays open after a time-out; another call waits afresh, and the caller still
        // has to close it.
        if (!WinInetDrive(url, [url] { return url->PendingSize() > 0; }))
        {
            InternetSetLastErrorCode(ERROR_INTERNET_TIMEOUT);
            return false;
        }
    }
    if (url->PendingSize())
    {
        size_t n = url->PendingSize();
        *available = n > 0xffffffffu ? 0xffffffffu : static_cast<unsigned>(n);
        return true;
    }
    // Reached only when the transfer has ended and its bytes are used up. An error is then
    // reported on every further call, while a good end gives true with 0 available.
    if (url->result != CURLE_OK)
    {
        InternetSetLastErrorCode(WinInetErrorFromCurl(url->result));
        return false;
    }
    return true;
}

bool InternetReadFile(HINTERNET url, void *buffer, unsigned size, unsigned *read)
{
    if (!WinInetIsUrl(url))
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_HANDLE);
        return false;
    }
    if (!buffer || !read)
    {
        InternetSetLastErrorCode(WININET_ERROR_INVALID_PARAMETER);
        return false;
    }
    *read = 0;
    // Returns without looking at the transfer, so a read of size 0 gives the same answer as the
    // end of the body and cannot be used to test for it.
    if (size == 0)
        return true;
    unsigned available = 0;
    if (!InternetQueryDataAvailable(url, &available, 0, 0))
        return false;
    if (available == 0)
        return true; // the end of the body
    // A read can return less than was asked for without being the last: with 1000 bytes waiting
    // and a size of 400, three reads give 400, 400 and 200. Only a count of 0 marks the end.
    unsigned n = available < size ? available : size;
    memcpy(buffer, url->pending.data() + url->pending_pos, n);
    url->pending_pos += n;
    if (url->pending_pos == url->pending.size())
    {
        url->pending.clear();
        url->pending_pos = 0;
    }
    *read = n;
    return true;
}

bool InternetCloseHandle(HINTERNET handle)
{
    if (WinInetIsUrl(handle))
    {
        WinInetFreeUrl(handle);
        return true;
    }
    if (WinInetIsSession(handle))
    {
        handle->magic = 0;
        delete handle;
        // Matches the global_init of InternetOpenA. URL handles should be closed before their
        // session, since libcurl wants its global cleanup after the last use of its handles.
        CurlLibraryLoaded().global_cleanup();
        return true;
    }
    InternetSetLastErrorCode(WININET_ERROR_INVALID_HANDLE);
    return false;
}
