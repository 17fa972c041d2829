// A file download through the transfer library (see EngTransferFile.h).

#include "engine/core/EngTransferFile.h"

#include "platform/wininet/CurlLibrary.h"

namespace
{
// Carries the caller's callback and its user pointer through curl's single user pointer. It lives
// on the stack of CurlInterface_DownloadToCallbacks, so the address put into the handle is valid
// only until that call returns.
struct ProgressBridge
{
    EngTransferProgressCB cb;
    void *user;
};

int ProgressCB(void *user, curl_off_t dl_total, curl_off_t dl_now, curl_off_t ul_total, curl_off_t ul_now)
{
    const ProgressBridge *bridge = static_cast<const ProgressBridge *>(user);
    return bridge->cb(bridge->user, (double)dl_total, (double)dl_now, (double)ul_total, (double)ul_now);
}
} // namespace

char CurlInterface_DownloadToCallbacks(void *handle, const char *url, EngTransferWriteCB write_cb, void *write_user,
                                       EngTransferProgressCB progress_cb, void *progress_user,
                                       _EngTransferFileResult *result)
{
    _EngTransferFileResult r = {-1, 0, 0};
    CURL *curl = static_cast<CURL *>(handle);
    // A handle exists only when the library has loaded.
    const CurlLibrary *library = curl ? CurlLibraryGet() : nullptr;
    if (!library || !url || !write_cb || !progress_cb)
    {
        // A missing argument also gives failed_step 0, like a refused write target, but with error
        // 0.
        r.failed_step = 0;
        if (result)
            *result = r;
        return false;
    }
    ProgressBridge bridge = {progress_cb, progress_user};
    CURLcode rc = library->easy_setopt(curl, CURLOPT_WRITEDATA, write_user);
    int step = 0;
    // step rises only while the options before it succeeded, so it ends as the number of the
    // option that failed. If the address is refused, step has gone 0, 1, 2, the later tests stop
    // at rc, and failed_step becomes 2.
    if (rc == CURLE_OK && ++step)
        rc = library->easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_cb);
    if (rc == CURLE_OK && ++step)
        rc = library->easy_setopt(curl, CURLOPT_URL, url);
    // curl calls no progress callback unless this switch is cleared.
    if (rc == CURLE_OK && ++step)
        rc = library->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (rc == CURLE_OK && ++step)
    {
        rc = library->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressCB);
        if (rc == CURLE_OK)
            rc = library->easy_setopt(curl, CURLOPT_XFERINFODATA, &bridge);
    }
    library->easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    library->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    library->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    library->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    library->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    if (rc == CURLE_OK)
    {
        // 8 keeps a failed transfer apart from the option steps 0 to 4; it is reached only when
        // those five succeeded.
        step = 8;
        rc = library->easy_perform(curl);
    }
    if (rc != CURLE_OK)
    {
        r.failed_step = step;
        r.error = (int)rc;
        r.aborted = rc == CURLE_ABORTED_BY_CALLBACK;
    }
    if (result)
        *result = r;
    return rc == CURLE_OK;
}

void CurlInterface_CallCurlEasyCleanup(void *handle)
{
    const CurlLibrary *library = handle ? CurlLibraryGet() : nullptr;
    if (library)
        library->easy_cleanup(static_cast<CURL *>(handle));
}
