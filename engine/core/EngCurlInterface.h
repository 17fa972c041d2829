#pragma once
// One blocking HTTP request or upload at a time through the transfer library.
//
// CurlInterface_InitCurl is called once at start-up and CurlInterface_ExitCurl at exit. The
// library itself (platform/wininet/CurlLibrary.h) is loaded and started by the first transfer
// after the set-up; when it cannot be loaded, the reason is logged once and every transfer fails.
// A download (GET, or POST of form data) lands in a receive buffer of a fixed size; an
// upload POSTs a block of data and succeeds only when the server confirms every byte.
// Requests run on the calling thread; an EngMutex guards the transfer handle and the
// perform and exit flags, so that Exit or ExitWithWait may come from elsewhere.

#include "engine/core/EngMutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

char CurlInterface_InitCurl();
char CurlInterface_IsCurlSetup();
void CurlInterface_ExitCurl();
// A new transfer handle, or null ("Curl is not setup.", "curl_easy_init() failed.", or the
// library cannot be loaded or started).
void *CurlInterface_CallCurlEasyInit();

class CurlInterface
{
public:
    // The name keeps at most 11 characters ("CurlI" when none is given).
    CurlInterface(const char *name, char verbosity);
    ~CurlInterface();
    CurlInterface(const CurlInterface &) = delete;
    CurlInterface &operator=(const CurlInterface &) = delete;

    // A GET of url, or url?query, into a buffer of buffer_size bytes (at most buffer_size - 1
    // bytes of data). The time-out bounds the connection and the whole transfer. True only
    // for a complete reply. A reply that does not fit fails, keeps what fitted and sets
    // IsDownloadTruncated. *exiting (when given) is cleared.
    char DownloadFromUrl(const char *url, const char *query, unsigned buffer_size, char trim,
                         int timeout_seconds, char *exiting);
    // The same as a POST of post_size bytes of post_data when both are given.
    char DownloadFromUrlWithPostData(const char *url, const char *query, unsigned buffer_size,
                                     const char *post_data, unsigned post_size, char trim,
                                     int timeout_seconds, char *exiting);
    // The received bytes, zero-terminated, past one or two leading line feeds when the
    // request asked for trimming; null ("No Data") when nothing came.
    char *GetDownloadedData();
    unsigned GetDownloadedDataSize();
    // The last download's reply was larger than its buffer.
    char IsDownloadTruncated() const { return m_truncated; }

    // POSTs size bytes of data ("Content-Type: text/xml"). True when the server answers
    // "Y " and exactly size. The server must answer within response_timeout_seconds of
    // going quiet. *exiting (when given) is set when an exit ended a failed upload.
    char UploadToUrl(const char *url, const void *data, unsigned size, int response_timeout_seconds,
                     char *exiting);
    float GetUploadProgress() const { return m_upload_progress; }
    // The HTTP status of the last request's reply (0 when none came).
    long GetLastHttpStatus() const { return m_http_status; }
    unsigned GetUploadConfirmedCount() const { return m_upload_confirmed; }

    // Drops the result. A transfer that is running is only asked to stop; its request then
    // fails and drops the result itself.
    void Exit();
    // Asks a running transfer to stop and waits for it, at most 60 s; then Exit.
    char ExitWithWait();

    // Given to the transfer library; they forward to the object passed as user data.
    static size_t WriteDataFunctionCB_Static(char *data, size_t size, size_t count, void *user);
    static size_t UploadWriteDataFunctionCB_Static(char *data, size_t size, size_t count, void *user);
    static int UploadProgressCB_Static(void *user, int64_t download_total, int64_t download_now,
                                       int64_t upload_total, int64_t upload_now);

private:
    char DoDownloadFromUrl(const char *url, const char *query, unsigned buffer_size, const char *post_data,
                           unsigned post_size, char trim, int timeout_seconds, char *exiting);
    size_t WriteDataFunctionCB(char *data, size_t size, size_t count);
    size_t UploadWriteDataFunctionCB(char *data, size_t size, size_t count);
    int UploadProgressCB(int64_t download_now, int64_t upload_total, int64_t upload_now);
    void CleanupHandles();
    void CleanupHandlesLocked();
    char IsValid() const { return m_self == this && m_valid == 123; }
    unsigned LeadingLineFeedsToSkip() const;

    char m_initialised_curl = 0;
    char *m_buffer = nullptr;
    unsigned m_received = 0;
    unsigned m_buffer_size = 0;
    char m_truncated = 0;
    unsigned m_upload_size = 0;
    unsigned m_upload_confirmed = 0;
    float m_upload_progress = 0.0f;
    // The server-response time-out of an upload: counted from the last byte that moved,
    // once sending has begun.
    int m_response_timeout = 0;
    int64_t m_last_bytes_moved = 0;
    double m_last_activity = 0.0;
    char m_response_timed_out = 0;
    char m_trim = 0;
    long m_http_status = 0;
    std::atomic<char> m_performing{0}; // 0 none, 1 download, 2 upload
    char m_name[12] = {};
    void *m_curl = nullptr;
    char m_verbosity = 0;
    CurlInterface *m_self = nullptr;
    unsigned char m_valid = 0;
    EngMutex *m_mutex = nullptr;
    std::atomic<char> m_exiting{0};
};
