/*
 * Gives the program its file access: a stream object for reading and writing, helpers that work on
 * paths, a writer that replaces whole files, and a lock held until the process ends. Paths are
 * translated by SystemPath before they reach the system. EngFileWriter writes to a temporary file
 * beside the target and renames it in Commit, so the target keeps its old contents until then;
 * whole-file saves and copies both use it. Its latest failure is kept per thread, where the
 * failed-save message picks it up. Temporary files left by a process that has ended are found
 * again by their names.
 */
#include "engine/core/EngFile.h"
#include "engine/core/EngFrameChanges.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "platform/win32/Win32Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string SystemPath(const char *path)
{
    return Win32SystemPath(path);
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

// The old stream is overwritten without being closed, so callers must have closed the object
// first. On failure m_open stays false and m_stream is null, which the checks of the other methods
// rely on.
char EngFile::Open(const char *path, const char *mode)
{
    m_stream = fopen(SystemPath(path).c_str(), mode);
    if (!m_stream)
        return false;
    m_open = true;
    return true;
}

// A file still open is reported and closed, and the new one is opened all the same. That happens
// before the path is checked, so an empty path also leaves the object closed. The quiet form
// silences the messages about the path and the open, not the one about a file left open.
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

// The body of the three ways of opening for writing: name is the reporting name of the caller,
// what names the action in the failure message. A failed open is an error, or only verbose
// information when quiet is set.
char EngFile::OpenToWrite(const char *name, const char *path, const char *mode, char text_mode,
                          const char *what, char quiet)
{
    // Here the path is checked before the open file is closed, the other way round from
    // OpenForReading: an empty path leaves a file that is already open untouched.
    if (IsEmpty(path))
    {
        DebugError(name, "No filename specified");
        return false;
    }
    if (m_open)
    {
        DebugError(name, "File was already opened [%s]", path);
        Close();
    }
    if (!Open(path, mode))
    {
        if (quiet)
            DebugInfoQuick(name, "Could not %s file <%s>", what, path);
        else
            DebugError(name, "Could not %s file <%s>", what, path);
        return false;
    }
    m_reading = false;
    m_text_mode = text_mode != 0;
    return true;
}

char EngFile::CreateForWriting(const char *path, char text_mode)
{
    return OpenToWrite(ENG_FUNC, path, text_mode ? "wt" : "wb", text_mode, "create", false);
}

char EngFile::OpenForWriting(const char *path, char text_mode)
{
    // Callers probe with this; the failure is only verbose information.
    return OpenToWrite(ENG_FUNC, path, text_mode ? "wt" : "wb", text_mode, "open or create", true);
}

char EngFile::OpenForAppending(const char *path, char text_mode)
{
    return OpenToWrite(ENG_FUNC, path, text_mode ? "at" : "ab", text_mode, "open or create", false);
}

// The caller passes its own name, so the report shows the method that was misused and not this
// check. The reading flag decides the direction: an object serves either reading or writing until
// it is opened again.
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

// Succeeds only when exactly size bytes arrive. The complain flag covers just the case of no bytes
// at all, so that callers can read up to the end quietly; 5 bytes out of 20 are reported in any
// case.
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

// Returns the count of bytes read, and a short count is not reported. Since a misused object also
// gives 0, the count alone does not tell the end of the file from an error.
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
    // The line keeps its newline when it fits. A line longer than the buffer comes in pieces over
    // several calls, and only the last piece ends in a newline.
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

// The text is built in the thread's buffer and then written, so one call writes at most 2057
// characters and the rest of a longer text is dropped. An empty result counts as success.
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

// The size is found by moving to the end, so the position is noted first and restored afterwards,
// even when the move failed. A result of 0 means an empty file or a reported failure.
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

// The way to close a file whose contents matter, since Close drops the result of fclose. A file
// opened for reading is closed too, but the answer is false.
char EngFile::CloseAfterWriting()
{
    if (!m_open || !m_stream || m_reading)
    {
        Close();
        return false;
    }
    // The order counts: fflush hands the buffered bytes to the system, ferror recalls a write that
    // failed earlier, and only then can fsync bring everything to the disk.
    bool ok = fflush(m_stream) == 0 && !ferror(m_stream) && fsync(fileno(m_stream)) == 0;
    if (fclose(m_stream) != 0)
        ok = false;
    if (!ok)
        DebugError(ENG_FUNC, "Could not write to file: %s", strerror(errno));
    // The stream is already closed; without the null, Close would call fclose on it a second time.
    m_stream = nullptr;
    Close();
    return ok;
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
    // Existence is tested by opening for reading, so a file that is there but may not be read
    // counts as not found.
    bool found = probe.OpenForReadingQuiet(path, false);
    probe.Close();
    if (!found && complain)
        DebugError(ENG_FUNC, "File not found: %s", path);
    return found;
}

// Links are followed, so a link to a directory counts as one. A missing path and one that cannot
// be examined both give a quiet false; only an empty path is reported.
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
    // rmdir removes empty directories only, so the contents must be gone before this is called.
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
    // Creates one level only: the parent must exist, and a directory that is already there is a
    // failure. Callers that merely need the directory to exist should test for it first.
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
// Declared ahead of its definition because EngFileWriter::Commit needs it.
int RenameNoReplace(const std::string &src, const std::string &dst);

// Plain characters only: a thread's object with a destructor is enrolled for the thread's end
// under the library loader's lock at its first use, and the program's first save would wait there
// while the graphics driver is being loaded on a thread of its own at the start.
struct LastWriteFailure
{
    int error = 0;
    char path[4096] = "";
    char text[256] = "";
};
thread_local LastWriteFailure last_write_failure;

// Examples: "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives ".". Without the special
// case a file in the root would give an empty name, which cannot be opened.
std::string FolderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry of a renamed file reaches the disk only when the folder is flushed.
int SyncFolder(const std::string &folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The error number is taken before close, which may set errno itself.
    int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    // Some file systems cannot flush a folder; the rename stands all the same.
    return error == EINVAL || error == EROFS ? 0 : error;
}
} // namespace

std::string EngFileSystemPath(const char *path)
{
    return SystemPath(path);
}

std::string EngFileShownPath(const char *path)
{
    std::string s = path ? path : "";
    for (char &c : s)
        if (c == '\\')
            c = '/';
    return s;
}

// Opens the temporary file that takes all the writes. A failure is recorded in m_error and not
// thrown, so callers ask IsOpen or let Write and Commit return false.
EngFileWriter::EngFileWriter(const char *path) : m_path(path ? path : "")
{
    // The last failure told is always that of the latest write.
    EngFileClearLastWriteError();
    if (IsEmpty(path))
    {
        Fail(EINVAL, "No filename specified");
        return;
    }
    m_target = SystemPath(path);
    // A name no other writer (thread or process) uses at the same time.
    static std::atomic<unsigned> counter{0};
    // The temporary file must lie in the target's own folder, because rename works only within one
    // file system.
    size_t slash = m_target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    for (int attempt = 0; attempt < 100 && m_fd < 0; attempt++)
    {
        // For "/a/b.txt" in process 12 the first name is "/a/.b.txt.new-12-0".
        // EngFileNewFileProcess takes such names apart, so the two must change together. O_EXCL
        // refuses a name that exists; the next attempt then uses a higher count, while another
        // error ends the loop at once.
        m_temp = folder + "." + leaf + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
    {
        // The name tried last may belong to a file of someone else. Forgetting it keeps Abandon
        // from deleting that file.
        m_temp.clear();
        Fail(errno, "Could not open file");
        return;
    }
    // The replacement keeps the permissions the old file had.
    struct stat old_file;
    if (stat(m_target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode))
        (void)fchmod(m_fd, old_file.st_mode & 07777);
}

EngFileWriter::~EngFileWriter()
{
    if (!m_done)
        Abandon();
}

void EngFileWriter::Fail(int error, const char *step)
{
    // Only the first failure is kept, since later ones are mostly its consequences. From then on
    // Write refuses further data and Commit ends in Abandon.
    if (m_error)
        return;
    m_error = error ? error : EIO;
    last_write_failure.error = m_error;
    EngSafeStrcpy(last_write_failure.path, EngFileShownPath(m_path.c_str()).c_str(), sizeof(last_write_failure.path));
    // This strerror_r may return a text of its own and leave the buffer unused, so such a text is
    // copied into the record.
    const char *text = strerror_r(m_error, last_write_failure.text, sizeof(last_write_failure.text));
    if (text != last_write_failure.text)
        EngSafeStrcpy(last_write_failure.text, text, sizeof(last_write_failure.text));
    DebugError("EngFileWriter", "%s <%s>: %s", step, m_path.c_str(), last_write_failure.text);
}

bool EngFileWriter::Write(const void *data, size_t size)
{
    if (m_done || m_error || m_fd < 0)
        return false;
    if (!data && size)
    {
        Fail(EINVAL, "Nowhere to write from");
        return false;
    }
    const char *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size)
    {
        // The system may take fewer bytes than offered: of 100 bytes it may take 60, and the next
        // round offers the other 40. An interruption by a signal is simply tried again.
        ssize_t wrote = write(m_fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
        {
            // A write that takes nothing without an error number: the disk is full.
            Fail(wrote < 0 ? errno : ENOSPC, "Could not write to file");
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Puts the new file in place, and can be called once: after success or failure m_done is set and a
// further call returns false. The contents are flushed before the rename, as otherwise a crash
// could leave the target's name on a file whose bytes never reached the disk.
bool EngFileWriter::Commit()
{
    if (m_done)
        return false;
    // Set before the flush, so that the changed permissions are covered by it too.
    if (m_fd >= 0 && !m_error && m_permissions >= 0)
        (void)fchmod(m_fd, static_cast<mode_t>(m_permissions));
    if (m_fd >= 0 && !m_error && fsync(m_fd) != 0)
        Fail(errno, "Could not write to file");
    if (m_fd >= 0)
    {
        // The close is checked too: a file system may report a lost write only here.
        if (close(m_fd) != 0)
            Fail(errno, "Could not write to file");
        m_fd = -1;
    }
    if (!m_error && (m_keep_existing ? RenameNoReplace(m_temp, m_target) : rename(m_temp.c_str(), m_target.c_str())) != 0)
        Fail(errno, m_keep_existing && errno == EEXIST ? "File exists" : "Could not replace file");
    if (m_error)
    {
        Abandon();
        return false;
    }
    // From here the temporary name no longer exists, and m_done keeps the destructor from trying
    // to remove it. A folder that cannot be flushed is only logged, because the new file is
    // already in place.
    m_done = true;
    int error = SyncFolder(FolderOf(m_target));
    if (error)
        DebugError("EngFileWriter", "Could not flush the folder of <%s>: %s", m_path.c_str(), strerror(error));
    return true;
}

// Closes and deletes the temporary file; the target is not touched. It may be called repeatedly
// and also runs from the destructor, so a writer that goes out of scope without Commit leaves
// nothing behind.
void EngFileWriter::Abandon()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty() && !m_done)
        unlink(m_temp.c_str());
    m_temp.clear();
    m_done = true;
}

int EngFileLastWriteError()
{
    return last_write_failure.error;
}

const char *EngFileLastWriteErrorText()
{
    return last_write_failure.error ? last_write_failure.text : "";
}

const char *EngFileLastWriteFailedPath()
{
    // Like the error text, this points into the calling thread's record, which the next
    // EngFileWriter made on that thread clears. Copy it if it is needed longer.
    return last_write_failure.path;
}

void EngFileClearLastWriteError()
{
    last_write_failure.error = 0;
    last_write_failure.path[0] = 0;
    last_write_failure.text[0] = 0;
}

char EngFileOpenWriteAndClose(const char *path, char text_mode, const void *data, unsigned size)
{
    (void)text_mode;
    if (IsEmpty(path))
    {
        DebugError(ENG_FUNC, "No filename specified");
        return false;
    }
    // On every early return below, the writer's destructor removes the temporary file.
    EngFileWriter writer(path);
    if (!writer.IsOpen())
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", path);
        return false;
    }
    if (!data && size == 0)
        data = "";
    if (!writer.Write(data, size) || !writer.Commit())
    {
        DebugError(ENG_FUNC, "Could not write to file <%s>", path);
        return false;
    }
    return true;
}

void EngFileWriteAfterFrame(const char *path, std::string bytes, const char *failure, const char *what)
{
    // The callback owns copies of the path and the bytes, but failure and what are kept as bare
    // pointers: both texts must still exist when it runs, as string literals do.
    EngAfterFrame([file = std::string(path ? path : ""), bytes = std::move(bytes), failure, what] {
        if (EngFileOpenWriteAndClose(file.c_str(), false, bytes.data(), (unsigned)bytes.size()))
            return;
        DebugError(ENG_FUNC, "%s <%s>", failure, file.c_str());
        EngFileReportFailedSave(what);
    });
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
    // Three ways are tried, from best to weakest. The first two leave the refusal of an existing
    // name to the system in one step, so no other process can slip in between; a failure such as
    // EEXIST or EXDEV is returned to the caller at once.
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the flag: link() refuses an existing name too.
    if (link(src.c_str(), dst.c_str()) == 0)
    {
        // After link both names refer to the same file, and removing the old one completes the
        // move.
        unlink(src.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return -1;
    // Nor hard links (FAT): the destination was checked just before, so a plain rename is left.
    struct stat info;
    // lstat does not follow links, so a link that points nowhere also counts as an existing
    // destination.
    if (lstat(dst.c_str(), &info) == 0)
    {
        errno = EEXIST;
        return -1;
    }
    return rename(src.c_str(), dst.c_str());
}

// Copies src through the whole-file writer: a complete copy replaces dst (or, with
// fail_if_exists, takes a name still free) or nothing changes.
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
    EngFileWriter out(dst.c_str());
    if (fail_if_exists)
        out.KeepExistingTarget();
    bool ok = out.IsOpen();
    char buffer[65536];
    while (ok)
    {
        ssize_t got = read(in, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // A read of 0 bytes is the end of the source and a good copy; a negative one is an
            // error, and the half-made copy is abandoned below.
            ok = got == 0;
            break;
        }
        ok = out.Write(buffer, static_cast<size_t>(got));
    }
    close(in);
    // The copy keeps the source's permission bits.
    if (ok)
        out.SetPermissions(info.st_mode & 07777);
    if (!ok)
    {
        out.Abandon();
        return false;
    }
    return out.Commit();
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
    // Comparing the texts is not enough: links can give one file two names. The device and inode
    // test catches those, but it needs both files to exist, so equal texts are tested on their
    // own.
    if (src_path == dst_path || IsSameFile(src_path, dst_path))
    {
        DebugError(ENG_FUNC, "Files are the same <%s>", src);
        return false;
    }
    // This early test gives a clear message. The binding one comes with the final rename, which
    // refuses the name if it has appeared in the meantime.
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

// An existing destination is never replaced. Success is judged by looking at the disk afterwards:
// the destination must be there and the source gone, so a copy whose source could not be removed
// is reported as a failure although the new file exists.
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

namespace
{
// Atomic because a save may fail on one thread while the handler is being set on another.
std::atomic<EngFileFailedSaveHandler> failed_save_handler{nullptr};
} // namespace

void EngFileSetFailedSaveHandler(EngFileFailedSaveHandler handler)
{
    failed_save_handler = handler;
}

// The second part appears only if the latest write on this thread failed, so the text must be
// built on the thread that did the save and before it starts another write. With "a file" as the
// default, a null or empty what gives "Could not save a file."
std::string EngFileFailedSaveText(const char *what)
{
    std::string text = "Could not save ";
    text += what && what[0] ? what : "a file";
    text += ".";
    if (last_write_failure.error)
    {
        text += "\n\n";
        text += last_write_failure.path;
        text += ":\n";
        text += last_write_failure.text;
    }
    return text;
}

void EngFileReportFailedSave(const char *what)
{
    const std::string text = EngFileFailedSaveText(what);
    std::string line = text;
    // The message has line breaks for display; the log gets the same text on a single line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    DebugError(ENG_FUNC, "%s", line.c_str());
    // The handler is loaded once into a local, so it cannot become null between the test and the
    // call.
    if (EngFileFailedSaveHandler handler = failed_save_handler.load())
        handler(text.c_str());
}

void EngFileOutputLastError(const char *name, const char *text, char use_given_code, unsigned code,
                            char information_only)
{
    // errno is read before anything else, since the allocation and the calls below may change it.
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
        // The library answers unknown numbers with a text starting "Unknown error". Those 13
        // characters are compared so that such codes take the shorter message below.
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
    // The short name is a new block only when the decorated name could be shortened; otherwise it
    // is the caller's own text and must not be freed.
    if (short_name != name)
        free(short_name);
    EngFree(system_text, false, "EngFileOutputLastError");
}

// --- New files left by a run that ended during a save ---

long EngFileNewFileProcess(const char *leaf)
{
    if (!leaf)
        return 0;
    const char *slash = strrchr(leaf, '/');
    const char *back = strrchr(leaf, '\\');
    if (back && (!slash || back > slash))
        slash = back;
    if (slash)
        leaf = slash + 1;
    // "." name ".new-" pid "-" count, with a name of at least one character.
    const char *mark = leaf[0] == '.' ? strstr(leaf + 2, ".new-") : nullptr;
    if (!mark || leaf[1] == 0)
        return 0;
    // The name itself may hold ".new-": the last one counts.
    for (const char *next = mark; (next = strstr(next + 1, ".new-")) != nullptr;)
        mark = next;
    const char *p = mark + 5;
    long pid = 0;
    const char *digits = p;
    // At most ten digits are taken. An eleventh would leave p on a digit instead of the "-", and
    // the name is refused.
    while (*p >= '0' && *p <= '9' && p - digits < 10)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-' || pid <= 0)
        return 0;
    const char *count = ++p;
    while (*p >= '0' && *p <= '9')
        p++;
    // Nothing may follow the count: ".b.txt.new-12-0" gives 12, while ".b.txt.new-12-" and
    // ".b.txt.new-12-0x" give 0. The strictness matters because files that pass may be deleted.
    return p != count && *p == 0 ? pid : 0;
}

namespace
{
// Tells whether a temporary file may still be in use. Signal 0 sends nothing and only checks that
// the process exists. If the number has since gone to another program, the file is kept, which
// errs on the side of not deleting.
bool ProcessRuns(long pid)
{
    if (pid == (long)getpid())
        return true;
    // A process of another user answers EPERM: it runs.
    return kill((pid_t)pid, 0) == 0 || errno != ESRCH;
}

int RemoveLeftNewFilesIn(const std::string &folder, int depth)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    std::vector<std::string> folders;
    while (dirent *entry = readdir(dir))
    {
        const char *name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        const std::string path = folder + "/" + name;
        struct stat about;
        if (lstat(path.c_str(), &about) != 0)
            continue;
        // lstat describes the entry itself, so links are never taken for left files; only regular
        // files with a fitting name are considered.
        const long pid = S_ISREG(about.st_mode) ? EngFileNewFileProcess(name) : 0;
        if (pid > 0 && !ProcessRuns(pid))
        {
            if (unlink(path.c_str()) == 0)
            {
                removed++;
                DebugNote("Removed <%s>, a new file left by a run that ended during a save.", path.c_str());
            }
            else
                DebugError(ENG_FUNC, "Could not remove <%s>: %s", path.c_str(), strerror(errno));
            continue;
        }
        // A folder of the player's may stand elsewhere behind a link.
        if (depth > 0 && (S_ISDIR(about.st_mode) || (S_ISLNK(about.st_mode) && stat(path.c_str(), &about) == 0 &&
                                                    S_ISDIR(about.st_mode))))
            folders.push_back(path);
    }
    // Subfolders are visited only after this folder is closed, so however deep the search goes,
    // one directory is open at a time. The falling depth also ends the walk where links form a
    // circle; a depth of 0 looks at the given folder alone.
    closedir(dir);
    for (const std::string &sub : folders)
        removed += RemoveLeftNewFilesIn(sub, depth - 1);
    return removed;
}
} // namespace

int EngFileRemoveLeftNewFiles(const char *folder, int depth)
{
    if (IsEmpty(folder))
        return 0;
    std::string path = SystemPath(folder);
    // Trailing slashes go, because the search adds its own separator; the size test keeps "/"
    // itself from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return RemoveLeftNewFilesIn(path, depth);
}

// --- A lock held while the process runs ---

_EngFileLockResult EngFileHoldLock(const char *path)
{
    if (IsEmpty(path))
        return ENG_FILE_LOCK_FAILED;
    // The descriptor stays open (and is not handed to programs this one starts): the lock is the
    // open file's, released by the system with the last descriptor, at the process's end.
    const int fd = open(SystemPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return ENG_FILE_LOCK_FAILED;
    // LOCK_NB makes the call return at once instead of waiting for the holder. Since the lock
    // belongs to the open file, a second call for the same path in this process also finds it
    // busy.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return ENG_FILE_LOCK_HELD;
    // Kept before close, which could change errno and turn a busy lock into a plain failure.
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? ENG_FILE_LOCK_BUSY : ENG_FILE_LOCK_FAILED;
}
