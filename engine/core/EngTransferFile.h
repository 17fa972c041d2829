#pragma once
// A file download on a transfer handle of CurlInterface_CallCurlEasyInit: the received blocks go
// to a write callback, the progress to a progress callback that can stop the transfer. Only
// http and https addresses are fetched; host names resolve to IPv4 addresses only; certificates
// of secure addresses are verified.

#include <cstddef>

typedef size_t (*EngTransferWriteCB)(char *data, size_t size, size_t count, void *user);
// Non-zero stops the transfer.
typedef int (*EngTransferProgressCB)(void *user, double download_total, double download_now,
                                     double upload_total, double upload_now);

struct _EngTransferFileResult
{
    // The option that failed: 0 write target, 1 write callback, 2 address, 3 progress switch,
    // 4 progress callback; 8 the transfer; -1 none.
    int failed_step;
    int error;     // the transfer library's code, 0 for none
    char aborted;  // the progress callback stopped it
};

char CurlInterface_DownloadToCallbacks(void *handle, const char *url, EngTransferWriteCB write_cb, void *write_user,
                                       EngTransferProgressCB progress_cb, void *progress_user,
                                       _EngTransferFileResult *result);
// Ends a handle of CurlInterface_CallCurlEasyInit; nothing for null.
void CurlInterface_CallCurlEasyCleanup(void *handle);
