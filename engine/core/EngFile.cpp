#include "engine/core/EngFile.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The program writes paths with '\'; the system wants '/'.
std::string SystemPath(const char *path)
{
    std::string s = path ? path : "";
    for (char &c : s)
        if (c == '\\')
            c = '/';
    return s;
}

bool IsEmpty(const char *path)
{
    return !path || !path[0];
}

// One per thread: the reporter writes the log from worker threads too.
thread_local char eng_file_printf_buffer[2058];
} // namespace

EngFile::EngFile() = default;

EngFile::~EngFile()
{
    Close();
}

char EngFile::Open(const char *path, const char *mode)
{
    m_stream = fopen(SystemPath(path).c_str(), mode);
    if (!m_stream)
        return false;
    m_open = true;
    return true;
}

char EngFile::OpenForReading(const char *path, char text_mode, char complain)
{
    if (m_open)
    {
        DebugError(ENG_FUNC, "File was already opened [%s]", EngStrOrNone(path));
        Close();
    }
    if (IsEmpty(path))
    {
        if (complain)
            DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    if (!Open(path, text_mode ? "rt" : "rb"))
    {
        if (complain)
            DebugError(ENG_FUNC, "Could not open file <%s>", path);
        return false;
    }
    m_reading = true;
    m_text_mode = text_mode != 0;
    return true;
}

char EngFile::OpenForReadingQuiet(const char *path, char text_mode)
{
    return OpenForReading(path, text_mode, false);
}

char EngFile::CreateForWriting(const char *path, char text_mode)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    if (m_open)
    {
        DebugError(ENG_FUNC, "File was already opened [%s]", path);
        Close();
    }
    if (!Open(path, text_mode ? "wt" : "wb"))
    {
        DebugError(ENG_FUNC, "Could not create file <%s>", path);
        return false;
    }
    m_reading = false;
    m_text_mode = text_mode != 0;
    return true;
}

char EngFile::OpenForWriting(const char *path, char text_mode)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    if (m_open)
    {
        DebugError(ENG_FUNC, "File was already opened [%s]", path);
        Close();
    }
    if (!Open(path, text_mode ? "wt" : "wb"))
    {
        // Callers probe with this; the failure is only verbose information.
        DebugInfoQuick(ENG_FUNC, "Could not open or create file <%s>", path);
        return false;
    }
    m_reading = false;
    m_text_mode = text_mode != 0;
    return true;
}

char EngFile::OpenForAppending(const char *path, char text_mode)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    if (m_open)
    {
        DebugError(ENG_FUNC, "File was already opened [%s]", path);
        Close();
    }
    if (!Open(path, text_mode ? "at" : "ab"))
    {
        DebugError(ENG_FUNC, "Could not open or create file <%s>", path);
        return false;
    }
    m_reading = false;
    m_text_mode = text_mode != 0;
    return true;
}

char EngFile::CheckReadable(const char *name, const void *dst)
{
    if (!m_open || !m_stream)
    {
        DebugError(name, "File is not open");
        return false;
    }
    if (!m_reading)
    {
        DebugError(name, "File is not open for reading");
        return false;
    }
    if (!dst)
    {
        DebugError(name, "Nowhere to read to");
        return false;
    }
    return true;
}

char EngFile::CheckWritable(const char *name, const void *src)
{
    if (!m_open || !m_stream)
    {
        DebugError(name, "File is not open");
        return false;
    }
    if (m_reading)
    {
        DebugError(name, "File is not open for writing");
        return false;
    }
    if (!src)
    {
        DebugError(name, "Nowhere to write from");
        return false;
    }
    return true;
}

char EngFile::Read(void *dst, unsigned size, char complain)
{
    if (!CheckReadable(ENG_FUNC, dst))
        return false;
    size_t got = fread(dst, 1, size, m_stream);
    if (got == size)
        return true;
    if (got == 0)
    {
        if (complain)
            DebugError(ENG_FUNC, "Could not read from file");
        return false;
    }
    DebugError(ENG_FUNC, "Problem reading from file [ read %u not %u ]", static_cast<unsigned>(got), size);
    return false;
}

unsigned EngFile::FRead(void *dst, unsigned size)
{
    if (!CheckReadable(ENG_FUNC, dst))
        return 0;
    return static_cast<unsigned>(fread(dst, 1, size, m_stream));
}

char EngFile::ReadLine(char *buffer, unsigned size)
{
    if (!CheckReadable(ENG_FUNC, buffer))
        return false;
    if (size == 0)
        return false;
    // fgets takes an int; a larger buffer is simply not filled beyond that.
    int limit = size > 0x7fffffffu ? 0x7fffffff : static_cast<int>(size);
    return fgets(buffer, limit, m_stream) != nullptr;
}

unsigned EngFile::FWrite(const void *src, unsigned size)
{
    if (!CheckWritable(ENG_FUNC, src))
        return 0;
    return static_cast<unsigned>(fwrite(src, 1, size, m_stream));
}

char EngFile::Write(const void *src, unsigned size)
{
    if (!CheckWritable(ENG_FUNC, src))
        return false;
    size_t wrote = fwrite(src, 1, size, m_stream);
    if (wrote == size)
        return true;
    if (wrote == 0)
    {
        DebugError(ENG_FUNC, "Could not write to file");
        return false;
    }
    if (m_text_mode)
        return true;
    DebugError(ENG_FUNC, "Only wrote %u of %u bytes to file", static_cast<unsigned>(wrote), size);
    return false;
}

char EngFile::Printf(const char *fmt, ...)
{
    if (!CheckWritable(ENG_FUNC, fmt))
        return false;
    va_list args;
    va_start(args, fmt);
    vsnprintf(eng_file_printf_buffer, sizeof(eng_file_printf_buffer), fmt, args);
    va_end(args);
    size_t length = strlen(eng_file_printf_buffer);
    if (length == 0)
        return true;
    if (!Write(eng_file_printf_buffer, static_cast<unsigned>(length)))
    {
        DebugError(ENG_FUNC, "Could not write to file");
        return false;
    }
    return true;
}

char EngFile::Rewind()
{
    if (!m_open || !m_stream)
    {
        DebugError(ENG_FUNC, "File is not opened");
        return false;
    }
    if (fseek(m_stream, 0, SEEK_SET) != 0)
    {
        DebugError(ENG_FUNC, "Error rewinding file");
        return false;
    }
    return true;
}

char EngFile::MoveToEnd()
{
    if (!m_open || !m_stream)
    {
        DebugError(ENG_FUNC, "File is not opened");
        return false;
    }
    if (fseek(m_stream, 0, SEEK_END) != 0)
    {
        DebugError(ENG_FUNC, "Error moving to end of file");
        return false;
    }
    return true;
}

unsigned EngFile::GetSize()
{
    if (!m_open || !m_stream)
    {
        DebugError(ENG_FUNC, "File is not opened");
        return 0;
    }
    long position = ftell(m_stream);
    if (position < 0)
    {
        DebugError(ENG_FUNC, "Problem getting size");
        return 0;
    }
    long end = -1;
    if (fseek(m_stream, 0, SEEK_END) == 0)
        end = ftell(m_stream);
    fseek(m_stream, position, SEEK_SET);
    if (end < 0)
    {
        DebugError(ENG_FUNC, "Problem getting size");
        return 0;
    }
    return static_cast<unsigned>(end);
}

void EngFile::Close()
{
    if (m_open && m_stream)
        fclose(m_stream);
    m_stream = nullptr;
    m_open = false;
    m_reading = false;
    m_text_mode = false;
}

// --- Path helpers ---

char EngFileExists(const char *path, char complain)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    // A local object, so that worker threads (which log) can test for files too.
    EngFile probe;
    bool found = probe.OpenForReadingQuiet(path, false);
    probe.Close();
    if (!found && complain)
        DebugError(ENG_FUNC, "File not found: %s", path);
    return found;
}

char EngFileDirectoryExists(const char *path)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    struct stat info;
    if (stat(SystemPath(path).c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode);
}

unsigned EngFileGetFileSize(const char *path, char text_mode)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return 0;
    }
    EngFile file;
    if (!file.OpenForReading(path, text_mode, false))
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", path);
        return 0;
    }
    unsigned size = file.GetSize();
    file.Close();
    return size;
}

unsigned EngFileGetLastModifiedTime(const char *path)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename");
        return 0;
    }
    int fd = open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", path);
        return 0;
    }
    struct stat info;
    int result = fstat(fd, &info);
    close(fd);
    if (result != 0)
    {
        DebugError(ENG_FUNC, "fstat failed");
        return 0;
    }
    return static_cast<unsigned>(info.st_mtime);
}

char EngFileDelete(const char *path, char complain)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    if (unlink(SystemPath(path).c_str()) != 0)
    {
        if (complain)
            DebugError(ENG_FUNC, "Deletion failed.");
        return false;
    }
    return true;
}

char EngFileDeleteDirectory(const char *path)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No name specified");
        return false;
    }
    if (rmdir(SystemPath(path).c_str()) != 0)
    {
        DebugError(ENG_FUNC, "Deletion failed.");
        return false;
    }
    return true;
}

char EngFileCreateDirectory(const char *path, char complain)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    if (mkdir(SystemPath(path).c_str(), 0777) != 0)
    {
        if (complain)
            DebugError(ENG_FUNC, "Failed to create directory <%s>", path);
        return false;
    }
    if (!EngFileDirectoryExists(path))
    {
        if (complain)
            DebugError(ENG_FUNC, "Directory was not created <%s>", path);
        return false;
    }
    return true;
}

namespace
{
// Writes all of size bytes to fd; false on any failure.
bool WriteAllTo(int fd, const char *data, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        ssize_t wrote = write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}
} // namespace

char EngFileOpenWriteAndClose(const char *path, char text_mode, const void *data, unsigned size)
{
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    // The whole file goes to a new name beside it first and replaces the old one only when
    // complete, so a full disk or a crash never leaves half a file behind.
    static std::atomic<unsigned> counter{0};
    std::string target = SystemPath(path);
    std::string temp = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", path);
        return false;
    }
    bool ok = (data || size == 0) && WriteAllTo(fd, static_cast<const char *>(data), size);
    struct stat old_file;
    if (ok && stat(target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode))
        (void)fchmod(fd, old_file.st_mode & 07777);
    if (ok)
        ok = fsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok)
        ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        unlink(temp.c_str());
        DebugError(ENG_FUNC, "Could not write to file <%s>", path);
        return false;
    }
    return true;
}

namespace
{
// Same file on disk: same device and inode, whatever the spelling of the two paths.
bool IsSameFile(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// rename() that never replaces an existing destination: 0, or -1 with errno set.
int RenameNoReplace(const std::string &src, const std::string &dst)
{
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the flag: link() refuses an existing name too.
    if (link(src.c_str(), dst.c_str()) == 0)
    {
        unlink(src.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return -1;
    // Nor hard links (FAT): the destination was checked just before, so a plain rename is left.
    struct stat info;
    if (lstat(dst.c_str(), &info) == 0)
    {
        errno = EEXIST;
        return -1;
    }
    return rename(src.c_str(), dst.c_str());
}

std::string TemporaryPathBeside(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + ".engcopy-XXXXXX";
}

// Copies src into a new temporary file beside dst and renames it over dst when complete.
bool EngFileCopyToTemporaryThenRename(const std::string &src, const std::string &dst, bool fail_if_exists)
{
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info;
    if (fstat(in, &info) != 0)
    {
        close(in);
        return false;
    }
    std::string temp = TemporaryPathBeside(dst);
    int out = mkstemp(temp.data());
    if (out < 0)
    {
        close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;)
    {
        ssize_t got = read(in, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        ssize_t done = 0;
        while (done < got)
        {
            ssize_t wrote = write(out, buffer + done, static_cast<size_t>(got - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
            {
                ok = false;
                break;
            }
            done += wrote;
        }
        if (!ok)
            break;
    }
    close(in);
    // The copy keeps the source's permission bits; a failure here does not spoil the data.
    if (ok)
        (void)fchmod(out, info.st_mode & 07777);
    if (ok)
        ok = fsync(out) == 0;
    if (close(out) != 0)
        ok = false;
    if (ok)
        ok = (fail_if_exists ? RenameNoReplace(temp, dst) : rename(temp.c_str(), dst.c_str())) == 0;
    unlink(temp.c_str());
    return ok;
}
} // namespace

char EngFileCopyFile(const char *src, const char *dst, char fail_if_exists)
{
    if (IsEmpty(src) || IsEmpty(dst))
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    std::string src_path = SystemPath(src);
    std::string dst_path = SystemPath(dst);
    if (src_path == dst_path || IsSameFile(src_path, dst_path))
    {
        DebugError(ENG_FUNC, "Files are the same <%s>", src);
        return false;
    }
    if (fail_if_exists && EngFileExists(dst, false))
    {
        DebugError(ENG_FUNC, "File <%s> exists", dst);
        return false;
    }
    if (!EngFileExists(src, false))
    {
        DebugError(ENG_FUNC, "File <%s> does not exist", src);
        return false;
    }
    if (!EngFileCopyToTemporaryThenRename(src_path, dst_path, fail_if_exists) || !EngFileExists(dst, false))
    {
        DebugError(ENG_FUNC, "File was not copied: <%s> to <%s>", src, dst);
        return false;
    }
    return true;
}

char EngFileMoveFile(const char *src, const char *dst)
{
    if (IsEmpty(src) || IsEmpty(dst))
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    if (EngFileExists(dst, false))
    {
        DebugError(ENG_FUNC, "File <%s> exists", dst);
        return false;
    }
    if (!EngFileExists(src, false))
    {
        DebugError(ENG_FUNC, "File <%s> does not exist", src);
        return false;
    }
    std::string src_path = SystemPath(src);
    std::string dst_path = SystemPath(dst);
    // Across file systems: a whole copy, then the source goes.
    if (RenameNoReplace(src_path, dst_path) != 0 && errno == EXDEV &&
        EngFileCopyToTemporaryThenRename(src_path, dst_path, true))
        unlink(src_path.c_str());
    if (!EngFileExists(dst, false))
    {
        DebugError(ENG_FUNC, "File was not moved: <%s> to <%s>", src, dst);
        return false;
    }
    if (EngFileExists(src, false))
    {
        DebugError(ENG_FUNC, "Existing file still exists: <%s> to <%s>", src, dst);
        return false;
    }
    return true;
}

void EngFileOutputLastError(const char *name, const char *text, char use_given_code, unsigned code,
                            char information_only)
{
    if (!use_given_code)
        code = static_cast<unsigned>(errno);
    if (!text)
        text = "";
    char *system_text = static_cast<char *>(EngMalloc(512, "EngFileOutputLastError", true));
    const char *found = nullptr;
    if (system_text && code != 0)
    {
        // The GNU strerror_r returns its text, which may not be the buffer.
        const char *message = strerror_r(static_cast<int>(code), system_text, 512);
        if (message && strncmp(message, "Unknown error", 13) != 0)
        {
            if (message != system_text)
                EngSafeStrcpy(system_text, message, 512);
            found = system_text;
        }
    }
    char *short_name = DebugGetShortFunctionName(name);
    if (information_only)
    {
        if (found)
            DebugInfoQuick(short_name, "%s: Error 0x%x: %s", text, code, found);
        else
            DebugInfoQuick(short_name, "%s: Unknown error 0x%x", text, code);
    }
    else if (found)
        DebugError(short_name, "%s: Error 0x%x: %s", text, code, found);
    else
        DebugError(short_name, "%s: Unknown error 0x%x", text, code);
    if (short_name != name)
        free(short_name);
    EngFree(system_text, false, "EngFileOutputLastError");
}
