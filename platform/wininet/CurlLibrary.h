#pragma once
// libcurl, opened the first time a transfer needs it rather than when the program starts: its
// types and constants come from its header, its functions only through this table. Loading it
// maps a few dozen libraries, which a start that never goes online does not need.
//
// Thread-safe: the first call of CurlLibraryGet loads the library once for every thread.

#include <curl/curl.h>

#include <string>

// The file name the system's library search looks for.
#define CURL_LIBRARY_FILE "libcurl.so.4"

// Every function of the table: X(name) stands for curl_name.
#define CURL_LIBRARY_FUNCTIONS(X)                                                                            \
    X(global_init)                                                                                           \
    X(global_cleanup)                                                                                        \
    X(easy_init)                                                                                             \
    X(easy_setopt)                                                                                           \
    X(easy_perform)                                                                                          \
    X(easy_getinfo)                                                                                          \
    X(easy_pause)                                                                                            \
    X(easy_strerror)                                                                                         \
    X(easy_cleanup)                                                                                          \
    X(multi_init)                                                                                            \
    X(multi_add_handle)                                                                                      \
    X(multi_perform)                                                                                         \
    X(multi_info_read)                                                                                       \
    X(multi_poll)                                                                                            \
    X(multi_remove_handle)                                                                                   \
    X(multi_cleanup)                                                                                         \
    X(slist_append)                                                                                          \
    X(slist_free_all)

struct CurlLibrary
{
#define CURL_LIBRARY_FIELD(name) decltype(&curl_##name) name;
    CURL_LIBRARY_FUNCTIONS(CURL_LIBRARY_FIELD)
#undef CURL_LIBRARY_FIELD
};

// The functions of CURL_LIBRARY_FILE, loaded by the first call and kept until the process ends;
// null when the library cannot be loaded or lacks one of them (every later call answers the
// same without trying again).
const CurlLibrary *CurlLibraryGet();

// The loaded library where it is known to have loaded: a handle it made exists.
inline const CurlLibrary &CurlLibraryLoaded()
{
    return *CurlLibraryGet();
}

// Why CurlLibraryGet answered null ("The transfer library could not be loaded: ..."), given to the
// first caller that asks after the failure, so that the reason reaches the log once; null
// before a failed load, after a successful one and for every later caller.
const char *CurlLibraryTakeLoadFailure();

// Loads the named library (the system's search rules for a bare name) and fills table with its
// functions; it stays loaded. False when it does not load or lacks a function; error (when
// given) then says which. CurlLibraryGet uses it with CURL_LIBRARY_FILE.
bool CurlLibraryLoad(const char *file_name, CurlLibrary *table, std::string *error);
