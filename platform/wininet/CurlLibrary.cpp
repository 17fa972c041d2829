// libcurl's functions, loaded on first use (see CurlLibrary.h).

#include "platform/wininet/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace
{
std::string load_failure;
std::atomic<bool> load_failure_pending{false};

// The loaded table, or null; the first call loads.
const CurlLibrary *LoadedLibrary()
{
    static const CurlLibrary *const library = []() -> const CurlLibrary *
    {
        static CurlLibrary table;
        if (CurlLibraryLoad(CURL_LIBRARY_FILE, &table, &load_failure))
            return &table;
        load_failure_pending = true;
        return nullptr;
    }();
    return library;
}

// One function of the library; the first one it lacks is named in missing.
template <typename Function>
void Take(void *library, const char *name, Function *function, std::string *missing)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (!*function && missing->empty())
        *missing = name;
}
} // namespace

bool CurlLibraryLoad(const char *file_name, CurlLibrary *table, std::string *error)
{
    if (!file_name || !*file_name || !table)
    {
        if (error)
            *error = "no library named";
        return false;
    }
    // Kept until the process ends: handles and callbacks of the library may outlive any one user.
    void *library = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char *why = dlerror();
        if (error)
            *error = std::string("The transfer library could not be loaded: ") + (why ? why : file_name);
        return false;
    }
    CurlLibrary loaded{};
    std::string missing;
    Take(library, "curl_global_init", &loaded.global_init, &missing);
    Take(library, "curl_global_cleanup", &loaded.global_cleanup, &missing);
    Take(library, "curl_easy_init", &loaded.easy_init, &missing);
    Take(library, "curl_easy_setopt", &loaded.easy_setopt, &missing);
    Take(library, "curl_easy_perform", &loaded.easy_perform, &missing);
    Take(library, "curl_easy_getinfo", &loaded.easy_getinfo, &missing);
    Take(library, "curl_easy_pause", &loaded.easy_pause, &missing);
    Take(library, "curl_easy_strerror", &loaded.easy_strerror, &missing);
    Take(library, "curl_easy_cleanup", &loaded.easy_cleanup, &missing);
    Take(library, "curl_multi_init", &loaded.multi_init, &missing);
    Take(library, "curl_multi_add_handle", &loaded.multi_add_handle, &missing);
    Take(library, "curl_multi_perform", &loaded.multi_perform, &missing);
    Take(library, "curl_multi_info_read", &loaded.multi_info_read, &missing);
    Take(library, "curl_multi_poll", &loaded.multi_poll, &missing);
    Take(library, "curl_multi_remove_handle", &loaded.multi_remove_handle, &missing);
    Take(library, "curl_multi_cleanup", &loaded.multi_cleanup, &missing);
    Take(library, "curl_slist_append", &loaded.slist_append, &missing);
    Take(library, "curl_slist_free_all", &loaded.slist_free_all, &missing);
    if (!missing.empty())
    {
        dlclose(library);
        if (error)
            *error =
                "The transfer library could not be used: " + std::string(file_name) + " has no " + missing;
        return false;
    }
    *table = loaded;
    return true;
}

const CurlLibrary *CurlLibraryGet()
{
    return LoadedLibrary();
}

const char *CurlLibraryTakeLoadFailure()
{
    if (!load_failure_pending.exchange(false))
        return nullptr;
    return load_failure.c_str();
}
