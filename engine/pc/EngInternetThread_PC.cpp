/*
 * Reads a URL in small steps for a caller that keeps calling. PrepareForReading stores the URL and
 * time-out, the first ReadFromOpenStream opens the session and the URL, later calls read at most
 * one chunk each, and Close releases everything. m_phase chooses between connecting and reading,
 * while m_read_step follows the progress of the reading. Close sets m_closing, which turns later
 * failures into cancelled results, and PrepareForReading clears it. Close must come between two
 * URLs, since the connecting step refuses handles that are still open.
 */
#include "engine/pc/EngInternetThread_PC.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "platform/wininet/CurlLibrary.h"
#include "platform/wininet/WinInet.h"

EngInternetThread_PC::EngInternetThread_PC(EngInternetThreadWorker *parent, const char *name)
{
    m_parent = parent;
    // A null name becomes an empty one, and the copy is bounded by the 16 bytes of m_name.
    EngSafeStrcpy(m_name, name ? name : "", sizeof(m_name));
}

EngInternetThread_PC::~EngInternetThread_PC()
{
    Close();
}

char EngInternetThread_PC::PrepareForReading(const char *url, int timeout_seconds)
{
    if (!m_parent)
    {
        DebugError(ENG_FUNC, "No parent.");
        return false;
    }
    if (!url || !*url)
    {
        DebugError(ENG_FUNC, "No URL");
        return false;
    }
    // Preparing twice without a Close in between would otherwise leak the first copy.
    if (m_url)
        EngFree(m_url, 0, "EngInternetThread_PC::PrepareForReading");
    // The connection is made later, so the caller's string need not live until then.
    m_url = EngMallocStringFromString(url, 1, "EngInternetThread_PC::PrepareForReading");
    if (!m_url)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    // Zero and negative values become 0; 10 seconds gives 10000 ms.
    m_timeout_ms = timeout_seconds > 0 ? static_cast<unsigned>(timeout_seconds) * 1000u : 0u;
    m_read_step = 0;
    m_closing = 0;
    // Set last, once the URL copy exists, because phase 1 is what makes the next read connect.
    m_phase = 1;
    return true;
}

char EngInternetThread_PC::OpenConnectionToUrl(const char *url)
{
    if (!m_session)
    {
        DebugError(ENG_FUNC, "No session exists");
        return false;
    }
    if (!url || !*url)
    {
        DebugError(ENG_FUNC, "No URL specified");
        return false;
    }
    m_url_handle = InternetOpenUrlA(m_session, url, nullptr, 0,
                                    INTERNET_FLAG_RELOAD | INTERNET_FLAG_RESYNCHRONIZE | INTERNET_FLAG_NO_UI,
                                    reinterpret_cast<uintptr_t>(this));
    if (!m_url_handle)
    {
        unsigned error = InternetGetLastErrorCode();
        DebugError(ENG_FUNC, "InternetOpenUrlA failed [0x%x].", error);
        // While closing, a failed open is expected, so the detailed message is left out.
        if (!m_closing)
            CheckError(ENG_FUNC, error);
        return false;
    }
    return true;
}

_EngInternetThreadReadResult EngInternetThread_PC::ReadFromOpenStream(char *buffer, unsigned size,
                                                                      unsigned *read)
{
    // Cleared first, so connecting and failing calls report no bytes.
    if (read)
        *read = 0;
    if (m_phase == 1)
    {
        if (m_session || m_url_handle || !m_url)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return ENG_INTERNET_THREAD_READ_ERROR;
        }
        m_session = InternetOpenA("EngInternetThread_PC::PrepareForReading", INTERNET_OPEN_TYPE_DIRECT,
                                  nullptr, nullptr, 0);
        if (!m_session)
        {
            DebugError(ENG_FUNC, "Error trying to initialise internet session");
            CheckError("InternetOpenA", 0);
            if (const char *why = CurlLibraryTakeLoadFailure())
                DebugError(ENG_FUNC, "%s", why);
            return ENG_INTERNET_THREAD_READ_ERROR;
        }
        // The time-outs go on the session before the URL is opened, so that they are in place for
        // the connect itself.
        InternetSetOptionA(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &m_timeout_ms, sizeof(m_timeout_ms));
        InternetSetOptionA(m_session, INTERNET_OPTION_CONTROL_SEND_TIMEOUT, &m_timeout_ms,
                           sizeof(m_timeout_ms));
        InternetSetOptionA(m_session, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &m_timeout_ms,
                           sizeof(m_timeout_ms));
        // Connecting uses up this whole call: it reports reading with 0 bytes, and the caller must
        // call again for data.
        if (OpenConnectionToUrl(m_url))
        {
            m_phase = 2;
            return ENG_INTERNET_THREAD_READ_READING;
        }
        // Fetched before the session is closed, as closing may change the last error.
        unsigned error = InternetGetLastErrorCode();
        // m_phase stays 1 and both handles are null after this, so another call tries the
        // connection again.
        InternetCloseHandle(m_session);
        m_session = nullptr;
        if (m_closing)
            return ENG_INTERNET_THREAD_READ_CANCELLED;
        if (error == ERROR_INTERNET_TIMEOUT)
            return ENG_INTERNET_THREAD_READ_TIMEOUT;
        DebugError(ENG_FUNC, "Problem connecting to internet site");
        return ENG_INTERNET_THREAD_READ_ERROR;
    }
    // Phase 0 ends up here: a read before PrepareForReading or after Close.
    if (m_phase != 2)
    {
        DebugError(ENG_FUNC, "Internal Error [%d]", m_phase);
        return ENG_INTERNET_THREAD_READ_ERROR;
    }
    if (!m_url_handle)
        return ENG_INTERNET_THREAD_READ_READING;
    if (!m_session)
    {
        DebugError(ENG_FUNC, "Not setup properly");
        return ENG_INTERNET_THREAD_READ_ERROR;
    }
    if (!buffer || !size || !read)
    {
        DebugError(ENG_FUNC, "Parameters error");
        return ENG_INTERNET_THREAD_READ_ERROR;
    }
    switch (m_read_step)
    {
        // The first call after connecting only moves the step on, so data arrives at the third
        // call at the earliest: connect, step, read.
        case 0:
            m_read_step = 1;
            return ENG_INTERNET_THREAD_READ_READING;
        case 1:
        {
            unsigned n = 0;
            if (InternetReadFile(m_url_handle, buffer, size, &n))
            {
                *read = n;
                // Only a successful read of 0 bytes ends the reply. A 1200-byte reply read as 500,
                // 500 and 200 needs a fourth read to report done.
                if (n > 0)
                    return ENG_INTERNET_THREAD_READ_READING;
                m_read_step = 2;
                return ENG_INTERNET_THREAD_READ_DONE;
            }
            unsigned error = InternetGetLastErrorCode();
            // Pending is no failure: the step stays at 1 and the next call reads again.
            if (error == WININET_ERROR_IO_PENDING)
            {
                *read = n;
                return ENG_INTERNET_THREAD_READ_READING;
            }
            // Tested before logging, so a cancelled read leaves no error message.
            if (m_closing)
                return ENG_INTERNET_THREAD_READ_CANCELLED;
            CheckError("InternetReadFile", error);
            return error == ERROR_INTERNET_TIMEOUT ? ENG_INTERNET_THREAD_READ_TIMEOUT
                                                   : ENG_INTERNET_THREAD_READ_ERROR;
        }
        case 2:
            if (m_closing)
                return ENG_INTERNET_THREAD_READ_CANCELLED;
            // A call after the end goes back to reading, and the call after that asks the stream
            // again.
            m_read_step = 1;
            return ENG_INTERNET_THREAD_READ_READING;
        case 3:
            return ENG_INTERNET_THREAD_READ_ERROR;
        default:
            DebugError(ENG_FUNC, "Bad wfd value %d.", m_read_step);
            return ENG_INTERNET_THREAD_READ_ERROR;
    }
}

void EngInternetThread_PC::Close()
{
    // Set before the handles go, so that a failure from here on counts as cancelled.
    m_closing = 1;
    // The URL handle is closed before the session it was opened on. Each pointer is cleared after
    // its release, so the destructor can run Close again after an explicit one.
    if (m_url_handle)
        InternetCloseHandle(m_url_handle);
    m_url_handle = nullptr;
    if (m_session)
        InternetCloseHandle(m_session);
    m_session = nullptr;
    if (m_url)
        EngFree(m_url, 0, "EngInternetThread_PC::PrepareForReading");
    m_url = nullptr;
    m_read_step = 0;
    m_phase = 0;
}

void EngInternetThread_PC::CheckError(const char *name, unsigned error)
{
    if (error == 0)
        error = InternetGetLastErrorCode();
    DebugError(name, "Error code: %d => Message: %s", static_cast<int>(error),
               InternetGetErrorMessage(error));
}
