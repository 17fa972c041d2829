// libcurl's functions, loaded on first use (see CurlLibrary.h).

#include "platform/wininet/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace
{
std::string load_failure;
std::atomic<bool> load_failure_pending{false};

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
#define CURL_LIBRARY_TAKE(name) Take(library, "curl_" #name, &loaded.name, &missing);
    CURL_LIBRARY_FUNCTIONS(CURL_LIBRARY_TAKE)
#undef CURL_LIBRARY_TAKE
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

const char *CurlLibraryTakeLoadFailure()
{
    if (!load_failure_pending.exchange(false))
        return nullptr;
    return load_failure.c_str();
}
