#pragma once
// The one wrapper through which the engine and the game read and write their own files,
// and the free path helpers beside it. Paths may be written with '\' (as everywhere in
// the program); they become '/' only at the system call. Every failure is reported under
// the operation's own name and the operation returns false (or 0).

#include <cstddef>
#include <cstdio>
#include <string>

class EngFile
{
public:
    EngFile();
    ~EngFile();
    EngFile(const EngFile &) = delete;
    EngFile &operator=(const EngFile &) = delete;

    // Modes "rt"/"rb". Quiet about a missing or empty path unless complain is set.
    char OpenForReading(const char *path, char text_mode, char complain);
    char OpenForReadingQuiet(const char *path, char text_mode);
    // Modes "wt"/"wb": creates or truncates. Failure is reported.
    char CreateForWriting(const char *path, char text_mode);
    // As CreateForWriting, but an open failure is only verbose information (not logged).
    char OpenForWriting(const char *path, char text_mode);
    // Modes "at"/"ab".
    char OpenForAppending(const char *path, char text_mode);

    // True only when exactly size bytes came; nothing read is silent unless complain is set.
    char Read(void *dst, unsigned size, char complain);
    unsigned FRead(void *dst, unsigned size);
    // One line as fgets reads it (newline kept); false at end of file or on an error.
    char ReadLine(char *buffer, unsigned size);
    // A short count fails, except in text mode where any non-zero count succeeds.
    char Write(const void *src, unsigned size);
    unsigned FWrite(const void *src, unsigned size);
    // Output longer than 2057 characters is cut; an empty result writes nothing and succeeds.
    char Printf(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    char Rewind();
    char MoveToEnd();
    // Size in bytes; the position is left where it was. 0 on failure.
    unsigned GetSize();
    // Safe on a closed file.
    void Close();
    // Closes a file written through this object and says whether everything written reached the
    // disk: the flush, fsync and the close are checked (Close ignores them). Whole files the
    // program keeps are written with EngFileWriter instead; this is for a stream such as a
    // download whose complete file is moved into place afterwards.
    [[nodiscard]] char CloseAfterWriting();

    char IsOpen() const { return m_open; }
    char IsReading() const { return m_reading; }
    char IsTextMode() const { return m_text_mode; }

private:
    char Open(const char *path, const char *mode);
    char OpenToWrite(const char *name, const char *path, const char *mode, char text_mode, const char *what,
                     char quiet);
    char CheckReadable(const char *name, const void *dst);
    char CheckWritable(const char *name, const void *src);

    char m_open = false;
    char m_reading = false;
    char m_text_mode = false;
    FILE *m_stream = nullptr;
};

// True when the path opens for binary reading. "File not found: %s" only with complain.
char EngFileExists(const char *path, char complain);
char EngFileDirectoryExists(const char *path);
unsigned EngFileGetFileSize(const char *path, char text_mode);
// Seconds since 1 January 1970 UTC; 0 on failure.
unsigned EngFileGetLastModifiedTime(const char *path);
char EngFileDelete(const char *path, char complain);
// Removes an empty directory.
char EngFileDeleteDirectory(const char *path);
// One directory level; fails (quietly without complain) when it already exists.
char EngFileCreateDirectory(const char *path, char complain);
// Writes a whole file through EngFileWriter (the text mode changes nothing on this system).
[[nodiscard]] char EngFileOpenWriteAndClose(const char *path, char text_mode, const void *data, unsigned size);
// The same write of a whole file after the frame when the saves wait for it (EngAfterFrameHold,
// a new deal's statistics), else at once; a failure is logged ("<failure> <path>") and told to
// the player as the failed save of what (EngFileReportFailedSave).
void EngFileWriteAfterFrame(const char *path, std::string bytes, const char *failure, const char *what);
// Copies through a temporary file in the destination's folder that is renamed over the
// destination only when complete. Refuses a destination that is the source file itself
// under any spelling.
[[nodiscard]] char EngFileCopyFile(const char *src, const char *dst, char fail_if_exists);
[[nodiscard]] char EngFileMoveFile(const char *src, const char *dst);
// Logs "%s: Error 0x%x: %s" for a system error number (the thread's errno unless
// use_given_code); information_only sends it to the discarded verbose output.
void EngFileOutputLastError(const char *name, const char *text, char use_given_code, unsigned code,
                            char information_only);

// --- Writing whole files ---
// Every file the program writes goes through this writer, so that a file either appears
// whole or not at all and the old one stays as it was until then: the bytes go to a new file
// of a unique name beside the target; every write, the flush to the disk (fsync) and the close
// are checked; the new file is then renamed over the target and the folder is flushed too. On
// any failure the new file is removed, the old file is untouched, the failure is logged with
// the system's error text and kept for the caller (Error(), and EngFileLastWriteError() for the
// message to the player), and Commit() returns false. An object destroyed without a
// successful Commit() removes its new file: nothing is written unless Commit() succeeds.
class EngFileWriter
{
public:
    // Creates the new file beside path; a failure shows in IsOpen() and in Commit().
    explicit EngFileWriter(const char *path);
    ~EngFileWriter();
    EngFileWriter(const EngFileWriter &) = delete;
    EngFileWriter &operator=(const EngFileWriter &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes; false (and nothing more is written) once any step has failed.
    bool Write(const void *data, size_t size);
    // Puts the new file in place of the old one; true only when every step succeeded.
    [[nodiscard]] bool Commit();
    // Gives up: the new file goes, the old one stays.
    void Abandon();
    // Commit() then takes the name only while no file has it.
    void KeepExistingTarget() { m_keep_existing = true; }
    // The new file gets these permission bits (else those of the file it replaces).
    void SetPermissions(unsigned mode) { m_permissions = static_cast<int>(mode & 07777); }
    // The system's error number of the first failure, 0 while none.
    int Error() const { return m_error; }

private:
    void Fail(int error, const char *step);
    bool m_done = false;
    bool m_keep_existing = false;
    int m_permissions = -1;
    int m_fd = -1;
    int m_error = 0;
    std::string m_path;   // as the program wrote it, for the messages
    std::string m_target; // the system's form
    std::string m_temp;
};

// The failure of the latest whole-file write on this thread: the system's error number (0 when
// it succeeded, or none was made since EngFileClearLastWriteError), its text ("No space left on
// device") and the file's path with '/' separators, as the player is told.
int EngFileLastWriteError();
const char *EngFileLastWriteErrorText();
const char *EngFileLastWriteFailedPath();
void EngFileClearLastWriteError();

// The system's form of a program path: '\' becomes '/', the program's 8-bit letters UTF-8.
std::string EngFileSystemPath(const char *path);
// A program path as the player is shown it: '\' becomes '/'.
std::string EngFileShownPath(const char *path);

// --- Telling the player of a failed save ---
// A save the player must hear of is reported here; the game shows the reports in one popup of
// its toolkit (it installs the handler, which may be called several times before the popup can
// show); without a handler they are only logged.
typedef void (*EngFileFailedSaveHandler)(const char *text);
void EngFileSetFailedSaveHandler(EngFileFailedSaveHandler handler);
// The text of the report that what ("the player Alice") could not be saved: the file's path
// and the system's error text of the last failed write of this thread, when it has one.
std::string EngFileFailedSaveText(const char *what);
// Logs that text and hands it to the handler.
void EngFileReportFailedSave(const char *what);

// --- New files left by a run that ended during a save ---
// The process id in the name of a writer's new file (".<name>.new-<pid>-<n>"), 0 for any other
// name. Only the last part of a path is looked at.
long EngFileNewFileProcess(const char *leaf);
// Removes the writer's new files in folder (a program path) and in its sub-folders down to depth
// levels below it, of processes that no longer run: a kill during a save leaves one. A new file
// of a running process (this one or another) is left alone, and so is every other file. The
// number removed; each is logged.
int EngFileRemoveLeftNewFiles(const char *folder, int depth);

// --- A lock held while the process runs ---
enum _EngFileLockResult
{
    ENG_FILE_LOCK_FAILED = -1, // no lock could be taken (a read-only folder, a file system without locks)
    ENG_FILE_LOCK_BUSY = 0,    // another process holds it
    ENG_FILE_LOCK_HELD = 1,    // this process holds it now, until it ends
};
// Takes the lock of the file at path (a program path; made empty when missing, never written)
// for the rest of the process: the system releases it when the process ends, however it ends.
// Reports nothing, so that a caller that is told BUSY can end without touching any other file.
_EngFileLockResult EngFileHoldLock(const char *path);
