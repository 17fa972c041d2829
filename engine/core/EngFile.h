#pragma once
// The one wrapper through which the engine and the game read and write their own files,
// and the free path helpers beside it. Paths may be written with '\' (as everywhere in
// the program); they become '/' only at the system call. Every failure is reported under
// the operation's own name and the operation returns false (or 0).

#include <cstdio>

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

    char IsOpen() const { return m_open; }
    char IsReading() const { return m_reading; }
    char IsTextMode() const { return m_text_mode; }

private:
    char Open(const char *path, const char *mode);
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
char EngFileOpenWriteAndClose(const char *path, char text_mode, const void *data, unsigned size);
// Copies through a temporary file in the destination's folder that is renamed over the
// destination only when complete. Refuses a destination that is the source file itself
// under any spelling.
char EngFileCopyFile(const char *src, const char *dst, char fail_if_exists);
char EngFileMoveFile(const char *src, const char *dst);
// Logs "%s: Error 0x%x: %s" for a system error number (the thread's errno unless
// use_given_code); information_only sends it to the discarded verbose output.
void EngFileOutputLastError(const char *name, const char *text, char use_given_code, unsigned code,
                            char information_only);
