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

struct CurlLibrary
{
    decltype(&curl_global_init) global_init;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_pause) easy_pause;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The functions of CURL_LIBRARY_FILE, loaded by the first call and kept until the process ends;
// null when the library cannot be loaded or lacks one of them (every later call answers the
// same without trying again).
const CurlLibrary *CurlLibraryGet();

// Why CurlLibraryGet answered null ("The transfer library could not be loaded: ..."), given to the
// first caller that asks after the failure, so that the reason reaches the log once; null
// before a failed load, after a successful one and for every later caller.
const char *CurlLibraryTakeLoadFailure();

// Loads the named library (the system's search rules for a bare name) and fills table with its
// functions; it stays loaded. False when it does not load or lacks a function; error (when
// given) then says which. CurlLibraryGet uses it with CURL_LIBRARY_FILE.
bool CurlLibraryLoad(const char *file_name, CurlLibrary *table, std::string *error);
