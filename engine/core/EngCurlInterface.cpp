/*
 * Runs HTTP downloads and uploads through libcurl, one at a time for each object. A request clears
 * the previous one with Exit, makes a handle, sets its options under m_mutex and then performs the
 * transfer without the lock, while libcurl calls back into the object. m_performing and m_exiting
 * are how threads talk to each other: an exit during a transfer only raises m_exiting, the
 * callbacks see it and stop, and the request itself frees the handle and the buffer. An upload
 * needs CurlInterface_InitCurl to have been called, whereas a download calls it when necessary.
 */
#include "engine/core/EngCurlInterface.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngSleep.h"
#include "engine/core/EngString.h"

#include "platform/wininet/CurlLibrary.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <type_traits>

static_assert(std::is_same_v<curl_off_t, int64_t>, "The progress callback passes curl_off_t as int64_t.");

namespace
{
// Says only that transfers are allowed; whether the library is really running is kept in
// curl_library_started.
std::atomic<char> curl_interface_setup{0};
// The library is loaded and started (curl_global_init) by the first transfer after the set-up,
// not by the set-up itself: a run that never goes online does not load it. Transfers begin on
// several threads; the start and the end are guarded by this lock.
std::mutex curl_library_lock;
bool curl_library_started = false;

const double CURL_INTERFACE_LOCK_WAIT = 2.0;
const long CURL_INTERFACE_UPLOAD_CONNECT_TIMEOUT = 120;
const int CURL_INTERFACE_EXIT_POLLS = 600; // 60 s in 0.1 s steps
// Kept in m_valid from the constructor to the destructor, so the write callback can turn away an
// object that is already gone.
const unsigned char CURL_INTERFACE_VALID = 123;

// The loaded and started library; null when it cannot be loaded (the reason is logged once) or
// does not start.
const CurlLibrary *StartedLibrary()
{
    // Held over both the load and the start, so two first transfers on different threads cannot
    // both run global_init. After a failed start the flag stays false and the next transfer tries
    // again.
    std::lock_guard<std::mutex> hold(curl_library_lock);
    const CurlLibrary *curl = CurlLibraryGet();
    if (!curl)
    {
        if (const char *why = CurlLibraryTakeLoadFailure())
            DebugError(ENG_FUNC, "%s", why);
        return nullptr;
    }
    if (!curl_library_started)
    {
        if (curl->global_init(CURL_GLOBAL_ALL) != CURLE_OK)
        {
            DebugError(ENG_FUNC, "curl_global_init() failed.");
            return nullptr;
        }
        curl_library_started = true;
    }
    return curl;
}
} // namespace

// --- Library set-up ---

char CurlInterface_InitCurl()
{
    // A second set-up is logged but still counts as success, so the caller can go on.
    if (curl_interface_setup)
    {
        DebugError(ENG_FUNC, "Already setup.");
        return true;
    }
    curl_interface_setup = 1;
    return true;
}

char CurlInterface_IsCurlSetup()
{
    return curl_interface_setup;
}

void CurlInterface_ExitCurl()
{
    if (!curl_interface_setup)
        return;
    {
        std::lock_guard<std::mutex> hold(curl_library_lock);
        // The clean-up runs only after a real start, because a run without transfers has not
        // started the library. Clearing the flag lets a later set-up start it again.
        if (curl_library_started)
            CurlLibraryLoaded().global_cleanup();
        curl_library_started = false;
    }
    curl_interface_setup = 0;
}

// Gives the caller a bare handle that belongs to no CurlInterface object, so the caller has to
// clean it up.
void *CurlInterface_CallCurlEasyInit()
{
    if (!curl_interface_setup)
    {
        DebugError(ENG_FUNC, "Curl is not setup.");
        return nullptr;
    }
    const CurlLibrary *library = StartedLibrary();
    if (!library)
        return nullptr;
    CURL *curl = library->easy_init();
    if (!curl)
        DebugError(ENG_FUNC, "curl_easy_init() failed.");
    return curl;
}

// --- Object ---

CurlInterface::CurlInterface(const char *name, char verbosity)
{
    m_mutex = new EngMutex(CURL_INTERFACE_LOCK_WAIT);
    char locked = m_mutex->Lock();
    m_performing = 0;
    m_exiting = 0;
    EngSafeStrcpy(m_name, name && *name ? name : "CurlI", sizeof(m_name));
    m_valid = CURL_INTERFACE_VALID;
    m_curl = nullptr;
    m_verbosity = verbosity;
    m_self = this;
    if (locked)
        m_mutex->Unlock();
}

CurlInterface::~CurlInterface()
{
    // Comes first because a running transfer still calls back into this object and uses its mutex.
    // It can hold the destructor for up to 60 seconds.
    ExitWithWait();
    // A transfer still running elsewhere keeps its handle; the buffer went with Exit.
    delete m_mutex;
    m_mutex = nullptr;
    m_valid = 0;
    m_self = nullptr;
    // Only the object whose download did the set-up ends the library, and it does so after its own
    // handle has been dealt with.
    if (m_initialised_curl)
        CurlInterface_ExitCurl();
}

char CurlInterface::DownloadFromUrl(const char *url, const char *query, unsigned buffer_size, char trim,
                                    int timeout_seconds, char *exiting)
{
    return DoDownloadFromUrl(url, query, buffer_size, nullptr, 0, trim, timeout_seconds, exiting);
}

char CurlInterface::DownloadFromUrlWithPostData(const char *url, const char *query, unsigned buffer_size,
                                                const char *post_data, unsigned post_size, char trim,
                                                int timeout_seconds, char *exiting)
{
    return DoDownloadFromUrl(url, query, buffer_size, post_data, post_size, trim, timeout_seconds, exiting);
}

// True means the transfer completed, not that the server was content: libcurl reports a 404 page
// as success here, so m_http_status has to be looked at as well. After a failure the buffer is
// released, except when the reply was too large.
char CurlInterface::DoDownloadFromUrl(const char *url, const char *query, unsigned buffer_size,
                                      const char *post_data, unsigned post_size, char trim,
                                      int timeout_seconds, char *exiting)
{
    if (!IsValid())
    {
        DebugError(ENG_FUNC, "Already destroyed.");
        return false;
    }
    if (!CurlInterface_IsCurlSetup())
    {
        if (!CurlInterface_InitCurl())
            return false;
        m_initialised_curl = 1;
    }
    // Drops the previous reply, so a pointer from GetDownloadedData does not outlive the next
    // request.
    Exit();
    // UINT_MAX is refused because the allocation below adds 1, which would wrap round to 0.
    if (!url || !*url || buffer_size == 0 || buffer_size == UINT_MAX)
    {
        DebugError(ENG_FUNC, "Parameters error.");
        return false;
    }
    if (exiting)
        *exiting = 0;
    m_buffer = static_cast<char *>(EngMalloc(buffer_size + 1, "CurlInterface::DoDownloadFromUrl", 1));
    if (!m_buffer)
        return false;
    // The write callback keeps one byte of this size for the terminator, so a size of 100 takes a
    // reply of at most 99 bytes.
    m_buffer_size = buffer_size;
    m_received = 0;
    m_truncated = 0;
    m_trim = trim;

    // Exit leaves the handle alone only while a transfer is running, so one found here belongs to
    // a request that has not ended.
    if (m_curl)
    {
        DebugError(ENG_FUNC, "m_curl_e already exists.");
        Exit();
        return false;
    }
    if (!m_mutex->Lock())
    {
        Exit();
        return false;
    }
    const CurlLibrary *library = StartedLibrary();
    m_curl = library ? library->easy_init() : nullptr;
    m_mutex->Unlock();
    if (!m_curl)
    {
        if (library)
            DebugError(ENG_FUNC, "curl_easy_init() failed");
        Exit();
        return false;
    }

    // Room for the address, a '?' with the query, and the terminator: 20 characters and a query of
    // 5 need 27 bytes.
    size_t url_size = strlen(url) + (query ? strlen(query) + 1 : 0) + 1;
    char *full_url = static_cast<char *>(
        EngMalloc(static_cast<unsigned>(url_size), "CurlInterface::DoDownloadFromUrl", 0));
    if (!full_url)
    {
        Exit();
        return false;
    }
    if (query)
        snprintf(full_url, url_size, "%s?%s", url, query);
    else
        snprintf(full_url, url_size, "%s", url);
    if (m_verbosity)
        DebugNote("Downloading from: <%s>\n", full_url);

    if (!m_mutex->Lock())
    {
        EngFree(full_url, 1, "CurlInterface::DoDownloadFromUrl");
        Exit();
        return false;
    }
    CURL *curl = static_cast<CURL *>(m_curl);
    // A time-out of 0 or less becomes 0, which libcurl takes as no limit for the whole transfer
    // and as its own default for connecting.
    long timeout = timeout_seconds > 0 ? timeout_seconds : 0;
    // Counts the options so that the error message can tell which one failed: 0 is the write data,
    // 2 the address, 5 the certificate check, and 10 the transfer itself. The "++step" in each
    // condition is true every time and only does the counting.
    int step = 0;
    CURLcode rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_WRITEDATA, this);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteDataFunctionCB_Static);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_URL, full_url);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    CurlLibraryLoaded().easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    // Keeps libcurl from using signals for its time-outs, which it asks of programs with several
    // threads.
    CurlLibraryLoaded().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // Without a body the request stays a GET. libcurl keeps only the pointer to the body, so
    // post_data must stay in place until the transfer ends; the explicit size lets it contain zero
    // bytes.
    if (post_data && post_size)
    {
        if (rc == CURLE_OK && ++step)
            rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post_size));
        if (rc == CURLE_OK && ++step)
            rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_POSTFIELDS, post_data);
        if (rc == CURLE_OK && ++step)
            rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_POST, 1L);
    }
    if (m_performing || m_exiting)
        DebugError(ENG_FUNC, "m_doing_perform = %d,  m_exiting = %d", m_performing.load(), m_exiting.load());
    // Raised before the lock is released, so an Exit from another thread finds a transfer running
    // and leaves its handle and buffer alone.
    m_performing = 1;
    m_exiting = 0;
    m_mutex->Unlock();

    if (rc == CURLE_OK)
    {
        step = 10;
        // Runs without the lock, otherwise no other thread could ask for an exit until the
        // transfer was over.
        rc = CurlLibraryLoaded().easy_perform(curl);
    }
    char exit_asked = 0;
    // If the lock cannot be had in time the flags are handled all the same, since m_performing
    // left on would block later clean-ups.
    if (m_mutex->Lock())
    {
        m_performing = 0;
        exit_asked = m_exiting;
        m_mutex->Unlock();
    }
    else
    {
        m_performing = 0;
        exit_asked = m_exiting;
    }

    // An exit wins over the result: even a complete reply is thrown away. With m_performing now 0,
    // this Exit really frees the handle and the buffer.
    if (exit_asked)
    {
        if (m_verbosity)
            DebugNote("Done as exiting.");
        EngFree(full_url, 1, "CurlInterface::DoDownloadFromUrl");
        Exit();
        return false;
    }
    m_http_status = 0;
    // Has to be read before CleanupHandles, because the status goes with the handle.
    CurlLibraryLoaded().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_http_status);
    CleanupHandles();
    EngFree(full_url, 1, "CurlInterface::DoDownloadFromUrl");

    if (rc == CURLE_OK)
        return true;
    if (rc == CURLE_WRITE_ERROR && m_truncated)
    {
        // What fitted stays readable, but the reply is not complete.
        DebugError(ENG_FUNC, "Reply larger than %u bytes: more data available to download is ignored.",
                   m_buffer_size - 1);
        return false;
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK)
    {
        Exit();
        return false;
    }
    if (rc == CURLE_COULDNT_CONNECT && step == 10)
        DebugError(ENG_FUNC, "Could not connect.");
    else
        DebugError(ENG_FUNC, "Problem ( from: %d  error: %d (%s) )", step, static_cast<int>(rc),
                   CurlLibraryLoaded().easy_strerror(rc));
    Exit();
    return false;
}

size_t CurlInterface::WriteDataFunctionCB_Static(char *data, size_t size, size_t count, void *user)
{
    CurlInterface *self = static_cast<CurlInterface *>(user);
    if (!self)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return 0;
    }
    return self->WriteDataFunctionCB(data, size, count);
}

// Returning any count other than the one offered makes libcurl end the transfer with a write
// error; the checks below use 0 for that.
size_t CurlInterface::WriteDataFunctionCB(char *data, size_t size, size_t count)
{
    if (!CurlInterface_IsCurlSetup())
    {
        DebugError(ENG_FUNC, "Curl is not setup.");
        return 0;
    }
    if (m_valid != CURL_INTERFACE_VALID)
    {
        DebugError(ENG_FUNC, "Class not setup. [%d] ...", m_valid);
        DebugError(ENG_FUNC, "                 [%s] .", m_name);
        return 0;
    }
    size_t n = size * count;
    if (n == 0)
        return 0;
    if (!m_buffer)
    {
        DebugError(ENG_FUNC, "No data");
        return 0;
    }
    // An exit asked for from elsewhere stops the transfer here.
    if (m_exiting)
        return 0;
    // With a size of 100 and 90 bytes received, a piece of 20 has room for 9: those are copied and
    // the reply is marked as truncated. A piece of exactly 9 fits and is not marked.
    if (m_received + n >= m_buffer_size - 1)
    {
        // A shortened count is given in bytes, which matches libcurl's count only for items of
        // size 1.
        if (size != 1)
        {
            DebugError(ENG_FUNC, "Expected a size of 1");
            return 0;
        }
        size_t room = m_buffer_size - m_received - 1;
        if (room < n)
        {
            // Taking less than offered ends the transfer with a write error.
            m_truncated = 1;
            n = room;
        }
        if (n == 0)
            return 0;
    }
    memcpy(m_buffer + m_received, data, n);
    m_received += static_cast<unsigned>(n);
    // Ended after each piece, so the buffer can be read as text at any stage; the index is at most
    // m_buffer_size - 1.
    m_buffer[m_received] = 0;
    return n;
}

// The buffer itself is left as it is: "\n\nabc" gives 2, so the reader starts at "abc" with a size
// of 3. A third line feed or a carriage return is kept.
unsigned CurlInterface::LeadingLineFeedsToSkip() const
{
    if (!m_trim || !m_buffer)
        return 0;
    if (m_received >= 2 && m_buffer[0] == '\n' && m_buffer[1] == '\n')
        return 2;
    if (m_received >= 1 && m_buffer[0] == '\n')
        return 1;
    return 0;
}

char *CurlInterface::GetDownloadedData()
{
    if (!m_buffer || m_received == 0)
    {
        DebugError(ENG_FUNC, "No Data");
        return nullptr;
    }
    // Points into the object's own buffer and must not be freed by the caller. A reply made up of
    // skipped line feeds alone gives an empty string rather than null.
    return m_buffer + LeadingLineFeedsToSkip();
}

unsigned CurlInterface::GetDownloadedDataSize()
{
    return m_received - LeadingLineFeedsToSkip();
}

// --- Upload ---

char CurlInterface::UploadToUrl(const char *url, const void *data, unsigned size,
                                int response_timeout_seconds, char *exiting)
{
    if (exiting)
        *exiting = 0;
    if (!url || !*url || !data || !size)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (!IsValid())
    {
        DebugError(ENG_FUNC, "Already destroyed.");
        return false;
    }
    // Unlike a download, an upload does not set the library up by itself.
    if (!CurlInterface_IsCurlSetup())
    {
        DebugError(ENG_FUNC, "Curl is not setup.");
        return false;
    }
    // Also releases the reply of an earlier download on the same object.
    Exit();
    if (m_curl)
    {
        DebugError(ENG_FUNC, "m_curl_e already exists.");
        Exit();
        return false;
    }
    if (!m_mutex->Lock())
        return false;
    const CurlLibrary *library = StartedLibrary();
    m_curl = library ? library->easy_init() : nullptr;
    m_mutex->Unlock();
    if (!m_curl)
    {
        if (library)
            DebugError(ENG_FUNC, "curl_easy_init() failed");
        Exit();
        return false;
    }
    if (m_verbosity)
        DebugNote("Sending %d bytes (%.2f Kb) (%.2f Mb).\n", static_cast<int>(size), size / 1024.0,
                  size / (1024.0 * 1024.0));

    if (!m_mutex->Lock())
    {
        Exit();
        return false;
    }
    CURL *curl = static_cast<CURL *>(m_curl);
    m_upload_progress = 0.0f;
    m_upload_size = size;
    // Starts at 0, so a transfer that brings no answer at all counts as nothing uploaded.
    m_upload_confirmed = 0;
    curl_slist *headers = CurlLibraryLoaded().slist_append(nullptr, "Content-Type: text/xml");
    long response_timeout = response_timeout_seconds > 0 ? response_timeout_seconds : 0;
    int step = 0;
    // A header list that could not be made becomes the first error, and the option steps that test
    // rc, as well as the transfer, are then skipped.
    CURLcode rc = headers ? CURLE_OK : CURLE_OUT_OF_MEMORY;
    if (rc == CURLE_OK)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_WRITEDATA, this);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_WRITEFUNCTION, UploadWriteDataFunctionCB_Static);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_URL, url);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(size));
    // libcurl does not copy the data, so the caller's block must stay unchanged until this method
    // returns.
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_POSTFIELDS, data);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_POST, 1L);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, UploadProgressCB_Static);
    // libcurl calls the progress function only when this option is off; without it neither an exit
    // nor the quiet-server limit could stop an upload that is waiting for its answer.
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (rc == CURLE_OK)
    {
        step = 10;
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, response_timeout);
    }
    // The library applies that time-out to some protocols only; for HTTP the progress
    // callback ends an upload whose server stays quiet that long.
    m_response_timeout = static_cast<int>(response_timeout);
    m_last_bytes_moved = 0;
    // The quiet time is counted from here until the first bytes move.
    m_last_activity = EngMainGetTimeNow();
    m_response_timed_out = 0;
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                                             CURL_INTERFACE_UPLOAD_CONNECT_TIMEOUT);
    if (rc == CURLE_OK && ++step)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    CurlLibraryLoaded().easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    CurlLibraryLoaded().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (rc == CURLE_OK)
        rc = CurlLibraryLoaded().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    if (m_performing || m_exiting)
        DebugError(ENG_FUNC, "m_doing_perform = %d,  m_exiting = %d", m_performing.load(), m_exiting.load());
    // 2 marks an upload and 1 a download; the difference shows only in the log, as the tests ask
    // just for non-zero.
    m_performing = 2;
    m_exiting = 0;
    m_mutex->Unlock();

    if (rc == CURLE_OK)
    {
        step = 100;
        rc = CurlLibraryLoaded().easy_perform(curl);
    }
    char exit_asked = 0;
    char locked = m_mutex->Lock();
    m_performing = 0;
    // The handle keeps a pointer to the header list, so it is taken off the handle before the list
    // is freed.
    CurlLibraryLoaded().easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist *>(nullptr));
    CurlLibraryLoaded().easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    if (headers)
        CurlLibraryLoaded().slist_free_all(headers);
    exit_asked = m_exiting;
    if (locked)
        m_mutex->Unlock();

    if (exit_asked)
    {
        // *exiting becomes 1 only when the exit cut the transfer short. An upload that finished
        // anyway also returns false, but leaves it at 0.
        if (rc != CURLE_OK)
        {
            if (m_verbosity)
                DebugNote("Perform failed (exiting).");
            if (exiting)
                *exiting = 1;
        }
        else if (m_verbosity)
            DebugNote("Done as exiting.");
        Exit();
        return false;
    }
    m_http_status = 0;
    CurlLibraryLoaded().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_http_status);
    CleanupHandles();

    // A quiet server and an exit both end the transfer through the progress callback with the same
    // code; m_response_timed_out tells them apart.
    if (rc == CURLE_ABORTED_BY_CALLBACK && m_response_timed_out)
    {
        DebugError(ENG_FUNC, "No answer from the server within %d s.", m_response_timeout);
        Exit();
        return false;
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK)
    {
        Exit();
        DebugNote("Upload aborted.");
        return false;
    }
    if (rc == CURLE_OK)
    {
        // A completed transfer is not enough: the server has to confirm the exact size. For 5000
        // bytes sent, "Y 5000" succeeds and "Y 4000" fails.
        if (m_upload_confirmed == 0)
        {
            DebugError(ENG_FUNC, "Nothing uploaded.");
            return false;
        }
        if (m_upload_confirmed != m_upload_size)
        {
            DebugError(ENG_FUNC, "Uploaded %u not %u.", m_upload_confirmed, m_upload_size);
            return false;
        }
        DebugNote("CI_DUTF: Uploaded ok.");
        return true;
    }
    if (step == 100 && rc == CURLE_WRITE_ERROR)
        DebugError(ENG_FUNC, "Write error.");
    else if (step == 100 && rc == CURLE_COULDNT_CONNECT)
        DebugError(ENG_FUNC, "Could not connect.");
    else
        DebugError(ENG_FUNC, "Problem (from: %d  error: %d)", step, static_cast<int>(rc));
    Exit();
    return false;
}

size_t CurlInterface::UploadWriteDataFunctionCB_Static(char *data, size_t size, size_t count, void *user)
{
    CurlInterface *self = static_cast<CurlInterface *>(user);
    if (!self)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return 0;
    }
    return self->UploadWriteDataFunctionCB(data, size, count);
}

// Returns the full count even for a bad answer, so the transfer ends normally and UploadToUrl
// judges the outcome by m_upload_confirmed. That is reset on each call, so the last piece received
// decides.
size_t CurlInterface::UploadWriteDataFunctionCB(char *data, size_t size, size_t count)
{
    size_t n = size * count;
    m_upload_confirmed = 0;
    if (n == 0 || !data)
    {
        DebugError(ENG_FUNC, "No buffer.");
        return n;
    }
    // The answer is not terminated: read it from a bounded copy.
    char answer[64];
    size_t copy = n < sizeof(answer) - 1 ? n : sizeof(answer) - 1;
    memcpy(answer, data, copy);
    answer[copy] = 0;
    unsigned long count_received = 0;
    // With only two bytes answer[2] is the terminator and fails the digit test. The test also
    // keeps out a sign or further spaces, which sscanf would accept. Counts above UINT_MAX are
    // held at that value.
    if (n >= 2 && answer[0] == 'Y' && answer[1] == ' ' && isdigit(static_cast<unsigned char>(answer[2])) &&
        sscanf(answer + 2, "%lu", &count_received) == 1)
        m_upload_confirmed = count_received > UINT_MAX ? UINT_MAX : static_cast<unsigned>(count_received);
    else
        DebugError(ENG_FUNC, "Problem: [%.200s].", answer);
    return n;
}

int CurlInterface::UploadProgressCB_Static(void *user, int64_t download_total, int64_t download_now,
                                           int64_t upload_total, int64_t upload_now)
{
    CurlInterface *self = static_cast<CurlInterface *>(user);
    if (!self)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return 0;
    }
    return self->UploadProgressCB(download_now, upload_total, upload_now);
}

// A non-zero result makes libcurl abort the upload.
int CurlInterface::UploadProgressCB(int64_t download_now, int64_t upload_total, int64_t upload_now)
{
    // The total can still be 0 in early calls, which would divide by zero. 2500 of 10000 bytes
    // give 25.
    if (upload_total > 0)
        m_upload_progress = static_cast<float>(static_cast<double>(upload_now) * 100.0 / upload_total);
    // An exit asked for from elsewhere stops the upload.
    if (m_exiting)
        return 1;
    double now = EngMainGetTimeNow();
    // Bytes in either direction count as activity, so a slow answer restarts the quiet time just
    // as a slow upload does.
    int64_t moved = upload_now + download_now;
    if (moved != m_last_bytes_moved)
    {
        m_last_bytes_moved = moved;
        m_last_activity = now;
    }
    // Applies once some data has gone out; before that the connect time-out is in charge. With a
    // limit of 30 and the last movement at 100.0, a call at 130.5 ends the upload. A limit of 0
    // switches this off.
    if (m_response_timeout > 0 && upload_now > 0 && now - m_last_activity > m_response_timeout)
    {
        m_response_timed_out = 1;
        return 1;
    }
    return 0;
}

// --- Ending ---

void CurlInterface::CleanupHandles()
{
    // The clean-up goes ahead even when the lock was not obtained; the lock is released only if it
    // was.
    char locked = m_mutex && m_mutex->Lock();
    CleanupHandlesLocked();
    if (locked)
        m_mutex->Unlock();
}

// For callers that already hold m_mutex, as Exit does.
void CurlInterface::CleanupHandlesLocked()
{
    // libcurl does not allow a handle to be cleaned up while it is performing, so a running
    // transfer is only told to stop and its request frees the handle afterwards.
    if (m_performing)
    {
        if (!m_exiting)
            DebugError(ENG_FUNC, "Exiting not on.");
        m_exiting = 1;
    }
    else if (m_curl)
    {
        CurlLibraryLoaded().easy_cleanup(static_cast<CURL *>(m_curl));
        m_curl = nullptr;
    }
}

void CurlInterface::Exit()
{
    if (!IsValid())
    {
        DebugError(ENG_FUNC, "Already destroyed.");
        return;
    }
    // One lock over the whole clean-up: an exit from another thread may meet the request's own.
    if (!m_mutex->Lock())
        return;
    // An exit is already on its way, and the running request will do the clean-up.
    if (m_exiting && m_performing)
    {
        if (m_verbosity)
            DebugNote("Already exiting.");
        m_mutex->Unlock();
        return;
    }
    // Set before the clean-up, which logs an error if it finds a transfer running without it.
    m_exiting = 1;
    CleanupHandlesLocked();
    // A transfer still running writes into the buffer: it stays until that request ends,
    // which sees the exit and comes back here.
    if (!m_performing)
    {
        if (m_buffer)
            EngFree(m_buffer, 1, "CurlInterface::DoDownloadFromUrl");
        m_buffer = nullptr;
        m_buffer_size = 0;
        m_received = 0;
        m_truncated = 0;
        m_trim = 0;
        // Lowered only when no transfer is running; otherwise it has to stay up until the
        // callbacks have seen it.
        m_exiting = 0;
    }
    m_mutex->Unlock();
}

// Asks a running transfer to stop, waits for it and then cleans up. It returns false if the
// transfer outlasts the wait, and the handle and buffer then stay with that request.
char CurlInterface::ExitWithWait()
{
    if (!IsValid())
    {
        DebugError(ENG_FUNC, "Destroyed while waiting.");
        return false;
    }
    char locked = m_mutex->Lock();
    char running = m_performing;
    if (running)
        m_exiting = 1;
    if (locked)
        m_mutex->Unlock();
    // 600 polls of 0.1 s make 60 seconds. The lock is not held in between, because the request
    // needs it to report its end.
    for (int i = 0; running && i < CURL_INTERFACE_EXIT_POLLS; i++)
    {
        EngSleepSeconds(0.1);
        // The object may have been destroyed during the sleep, so it is tested before m_performing
        // is read again.
        if (!IsValid())
        {
            DebugError(ENG_FUNC, "Destroyed while waiting (2).");
            return false;
        }
        running = m_performing;
    }
    if (running)
    {
        DebugError(ENG_FUNC, "Perform did not complete.");
        return false;
    }
    // The ended request may have cleaned up already; Exit then finds null pointers and frees
    // nothing twice.
    Exit();
    return true;
}
