/*
 * Builds per-user folder paths in three static buffers and creates the folders on request. A root
 * getter writes the application data, documents or desktop path into pref_folder_base; the
 * sub-folder getters join a checked name to it in pref_folder_result, and the two-level getter
 * uses pref_folder_result2. The main folder depends on the product name, so PrefFolderSetup has to
 * come before the functions built on it. Failures are reported and answered with a shorter path or
 * ".", so callers get a non-null pointer into one of these buffers.
 */
#include "engine/core/EngPrefFolder.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"

#include <cstdio>
#include <cstring>

namespace
{
const int PREF_FOLDER_BUFFER_SIZE = 768;
const int PREF_FOLDER_MAX_NAME = 127;
const char *const PREF_FOLDER_MAKER = "Quillfen";
const char *const PREF_FOLDER_COMMON = "Common";
const char *const PREF_FOLDER_DEFAULT_FILE = "Temp.dat";
const char *const PREF_FOLDER_FALLBACK = ".";

// Empty until PrefFolderSetup accepts a name; while it is empty the main folder is ".".
char pref_folder_product[PREF_FOLDER_MAX_NAME + 1];
char pref_folder_base[PREF_FOLDER_BUFFER_SIZE];
// Kept apart from pref_folder_base because a join reads the base while writing here, and snprintf
// must not have overlapping source and destination.
char pref_folder_result[PREF_FOLDER_BUFFER_SIZE];
// The two-level getter needs a third buffer, since its first level already sits in
// pref_folder_result and is the source of its second join.
char pref_folder_result2[PREF_FOLDER_BUFFER_SIZE];

// dst = base\name; false (reported) when it does not fit.
char PrefFolderJoin(char *dst, const char *base, const char *name)
{
    int n = snprintf(dst, PREF_FOLDER_BUFFER_SIZE, "%s%s%s", base, "\\", name);
    // snprintf returns the length it wanted to write, without the terminator, so 767 characters is
    // the longest path that fits and 768 already counts as cut off.
    if (n < 0 || n >= PREF_FOLDER_BUFFER_SIZE)
    {
        DebugError(ENG_FUNC, "Path too long <%s>", name);
        return false;
    }
    return true;
}

char PrefFolderIsValidName(const char *name)
{
    if (!name)
        return false;
    size_t length = strlen(name);
    return length >= 1 && length <= static_cast<size_t>(PREF_FOLDER_MAX_NAME) &&
           PrefFolderIsSafeFolderName(name);
}

// The common tail of the sub-folder getters: result = base\name, created on
// request. base is the base buffer, which stays the answer when anything goes
// wrong.
const char *PrefFolderGetSubFolderOf(const char *base, const char *name, char create, char *result)
{
    if (!PrefFolderIsValidName(name))
    {
        DebugError(ENG_FUNC, "Invalid sub folder name");
        return base;
    }
    if (!PrefFolderJoin(result, base, name))
        return base;
    // Without create the path is returned whether or not the folder exists, so a caller that means
    // to write there has to ask for creation.
    if (create && !EngFileDirectoryExists(result))
    {
        if (!EngFileCreateDirectory(result, true))
        {
            DebugError(ENG_FUNC, "Could not create directory <%s>", result);
            return base;
        }
    }
    return result;
}

const char *PrefFolderGetDocumentsFolder()
{
    if (!EngMiscGetDocumentsDirectory(pref_folder_base, PREF_FOLDER_BUFFER_SIZE))
    {
        DebugError(ENG_FUNC, "Could not get directory");
        EngSafeStrcpy(pref_folder_base, PREF_FOLDER_FALLBACK, sizeof(pref_folder_base));
    }
    return pref_folder_base;
}
} // namespace

char PrefFolderIsSafeFolderName(const char *name)
{
    if (!name || !*name || name[0] == '.')
        return false;
    // The search for two dots covers the whole name, so "a..b" is refused as well, while "a.b"
    // passes.
    if (strchr(name, '/') || strchr(name, '\\') || strstr(name, ".."))
        return false;
    return true;
}

const char *PrefFolderSetup(const char *product_folder, char set_log, const char *log_file_name)
{
    size_t length = product_folder ? strlen(product_folder) : 0;
    // A name of the wrong length clears an earlier one too, so later calls fall back to "."
    // instead of using a stale product folder.
    if (length >= 1 && length <= static_cast<size_t>(PREF_FOLDER_MAX_NAME))
        EngSafeStrcpy(pref_folder_product, product_folder, sizeof(pref_folder_product));
    else
    {
        DebugError(ENG_FUNC, "Invalid folder name");
        pref_folder_product[0] = 0;
    }
    // Has to follow the storing of the product name, because the log path is built from the main
    // folder.
    if (set_log)
        PrefFolderSetLogFile(log_file_name);
    return PrefFolderGetMainFolder();
}

void PrefFolderSetLogFile(const char *log_file_name)
{
    const char *main_folder = PrefFolderGetMainFolder();
    int n;
    if (log_file_name)
        n = snprintf(pref_folder_result, sizeof(pref_folder_result), "%s%s%s", main_folder, "\\",
                     log_file_name);
    else
        n = snprintf(pref_folder_result, sizeof(pref_folder_result), "%s%sLogFile.txt", main_folder, "\\");
    // A path that does not fit leaves the log file name as it was, rather than setting a truncated
    // one.
    if (n < 0 || n >= static_cast<int>(sizeof(pref_folder_result)))
    {
        DebugError(ENG_FUNC, "Path too long <%s>", log_file_name ? log_file_name : "");
        return;
    }
    DebugSetLogFilename(pref_folder_result, true);
}

const char *PrefFolderGetMainFolder()
{
    if (!pref_folder_product[0])
    {
        DebugError(ENG_FUNC, "Folder name is empty");
        EngSafeStrcpy(pref_folder_base, PREF_FOLDER_FALLBACK, sizeof(pref_folder_base));
        return pref_folder_base;
    }
    // The path is rebuilt in the base buffer at each call, so a pointer kept from another root
    // getter then reads as the main folder.
    if (!EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(PREF_FOLDER_MAKER, pref_folder_product,
                                                                 pref_folder_base, PREF_FOLDER_BUFFER_SIZE))
    {
        DebugError(ENG_FUNC, "Could not create/get directory");
        EngSafeStrcpy(pref_folder_base, PREF_FOLDER_FALLBACK, sizeof(pref_folder_base));
    }
    return pref_folder_base;
}

const char *PrefFolderGetMainFolderWithFileAppended(const char *file_name)
{
    const char *main_folder = PrefFolderGetMainFolder();
    if (!file_name || !*file_name)
    {
        DebugError(ENG_FUNC, "No file specified");
        return main_folder;
    }
    // 127 characters is the longest name used as given; a longer one is replaced, so all such
    // names lead to the same file.
    if (strlen(file_name) >= 128)
    {
        DebugError(ENG_FUNC, "Filename too long");
        file_name = PREF_FOLDER_DEFAULT_FILE;
    }
    if (!PrefFolderJoin(pref_folder_result, main_folder, file_name))
        return main_folder;
    return pref_folder_result;
}

const char *PrefFolderGetSubFolder(const char *name, char create)
{
    return PrefFolderGetSubFolderOf(PrefFolderGetMainFolder(), name, create, pref_folder_result);
}

const char *PrefFolderGetQuillfenCommonFolder()
{
    // Shares the base buffer with the main folder: after this call a pointer from
    // PrefFolderGetMainFolder shows the common folder.
    if (!EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(PREF_FOLDER_MAKER, PREF_FOLDER_COMMON,
                                                                 pref_folder_base, PREF_FOLDER_BUFFER_SIZE))
    {
        DebugError(ENG_FUNC, "Could not create/get directory");
        EngSafeStrcpy(pref_folder_base, PREF_FOLDER_FALLBACK, sizeof(pref_folder_base));
    }
    return pref_folder_base;
}

const char *PrefFolderGetQuillfenCommonSubFolder(const char *name, char create)
{
    return PrefFolderGetSubFolderOf(PrefFolderGetQuillfenCommonFolder(), name, create, pref_folder_result);
}

const char *PrefFolderGetMyDocsSubFolder(const char *name, char create)
{
    return PrefFolderGetSubFolderOf(PrefFolderGetDocumentsFolder(), name, create, pref_folder_result);
}

const char *PrefFolderGetMyDocsSubSubFolder(const char *sub, const char *sub_sub, char create)
{
    const char *sub_folder = PrefFolderGetMyDocsSubFolder(sub, create);
    // Compares addresses, not text: the sub-folder getter returns the base buffer itself on
    // failure and pref_folder_result on success. Changing which buffer it returns would break this
    // test.
    if (sub_folder == pref_folder_base)
    {
        // The sub folder was refused or could not be made (reported): the sub-sub folder must
        // not land in the documents folder itself.
        EngSafeStrcpy(pref_folder_result2, pref_folder_base, sizeof(pref_folder_result2));
        return pref_folder_result2;
    }
    if (!PrefFolderIsValidName(sub_sub))
    {
        DebugError(ENG_FUNC, "Invalid sub sub folder name");
        // The first level worked, so the answer is that folder, copied so that the result still
        // lives in the second buffer.
        EngSafeStrcpy(pref_folder_result2, sub_folder, sizeof(pref_folder_result2));
        return pref_folder_result2;
    }
    if (!PrefFolderJoin(pref_folder_result2, sub_folder, sub_sub))
    {
        EngSafeStrcpy(pref_folder_result2, sub_folder, sizeof(pref_folder_result2));
        return pref_folder_result2;
    }
    if (create && !EngFileDirectoryExists(pref_folder_result2))
    {
        if (!EngFileCreateDirectory(pref_folder_result2, true))
        {
            DebugError(ENG_FUNC, "Could not create directory <%s>", pref_folder_result2);
            EngSafeStrcpy(pref_folder_result2, pref_folder_base, sizeof(pref_folder_result2));
        }
    }
    return pref_folder_result2;
}

const char *PrefFolderGetDesktopFolder()
{
    if (!EngMiscGetDesktopDirectory(pref_folder_base, PREF_FOLDER_BUFFER_SIZE))
    {
        DebugError(ENG_FUNC, "Could not get directory");
        EngSafeStrcpy(pref_folder_base, PREF_FOLDER_FALLBACK, sizeof(pref_folder_base));
    }
    return pref_folder_base;
}

const char *PrefFolderGetDesktopSubFolder(const char *name, char create)
{
    return PrefFolderGetSubFolderOf(PrefFolderGetDesktopFolder(), name, create, pref_folder_result);
}
