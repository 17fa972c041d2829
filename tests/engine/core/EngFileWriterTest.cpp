// The whole-file writer under the failures a full or failing disk gives: the system calls the
// writer makes are stood in for by this program's own write, fsync, close and rename, which fail
// as told while a fault is set and otherwise hand the call to the system.
#include "engine/core/EngFile.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace
{
enum Fault
{
    FAULT_NONE,
    FAULT_FULL_AFTER, // writes take at most fault_budget bytes in all, then fail with ENOSPC
    FAULT_TAKES_NOTHING_AFTER, // as full, but the write returns 0 without an error number
    FAULT_FSYNC,      // fsync fails with EIO
    FAULT_CLOSE,      // close closes and then reports EIO, as a network file system may
    FAULT_RENAME,     // rename fails with EXDEV
};
Fault fault = FAULT_NONE;
size_t fault_budget = 0;

template <typename F> F Next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    static auto real = Next<ssize_t (*)(int, const void *, size_t)>("write");
    if (fault == FAULT_FULL_AFTER || fault == FAULT_TAKES_NOTHING_AFTER)
    {
        if (fault_budget == 0)
        {
            if (fault == FAULT_TAKES_NOTHING_AFTER)
                return 0;
            errno = ENOSPC;
            return -1;
        }
        if (size > fault_budget)
            size = fault_budget;
        ssize_t wrote = real(fd, data, size);
        if (wrote > 0)
            fault_budget -= static_cast<size_t>(wrote);
        return wrote;
    }
    return real(fd, data, size);
}

extern "C" int fsync(int fd)
{
    static auto real = Next<int (*)(int)>("fsync");
    if (fault == FAULT_FSYNC)
    {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int close(int fd)
{
    static auto real = Next<int (*)(int)>("close");
    int result = real(fd);
    if (fault == FAULT_CLOSE && result == 0)
    {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" int rename(const char *from, const char *to)
{
    static auto real = Next<int (*)(const char *, const char *)>("rename");
    if (fault == FAULT_RENAME)
    {
        errno = EXDEV;
        return -1;
    }
    return real(from, to);
}

namespace
{
std::set<std::string> Entries(const std::string &folder)
{
    std::set<std::string> names;
    DIR *d = opendir(folder.c_str());
    while (dirent *e = d ? readdir(d) : nullptr)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names.insert(e->d_name);
    if (d)
        closedir(d);
    return names;
}

class EngFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebugClearLogs(0);
        EngFileClearLastWriteError();
        std::ofstream(m_tmp.File("Alice.usr"), std::ios::binary) << m_old;
    }
    void TearDown() override { fault = FAULT_NONE; }
    TempFolder m_tmp{"engfilewriter"};
    const std::string m_old = std::string(10820, 'o');
};
} // namespace

TEST_F(EngFileWriterTest, AFailureAtAnyStepKeepsTheOldFileAndTellsTheReason)
{
    struct Case
    {
        Fault fault;
        size_t budget;
        int error;
        const char *line; // the writer's log line after the path
    };
    const Case cases[] = {
        {FAULT_FULL_AFTER, 0, ENOSPC, "Could not write to file <%s>: No space left on device"},
        // F1: the disk takes the first 8 KiB of the new record, then is full.
        {FAULT_FULL_AFTER, 8192, ENOSPC, "Could not write to file <%s>: No space left on device"},
        {FAULT_TAKES_NOTHING_AFTER, 100, ENOSPC, "Could not write to file <%s>: No space left on device"},
        {FAULT_FSYNC, 0, EIO, "Could not write to file <%s>: Input/output error"},
        {FAULT_CLOSE, 0, EIO, "Could not write to file <%s>: Input/output error"},
        {FAULT_RENAME, 0, EXDEV, "Could not replace file <%s>: Invalid cross-device link"},
    };
    const std::string target = m_tmp.File("Alice.usr");
    const std::string fresh(10820, 'n');
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.line);
        SCOPED_TRACE(c.budget);
        DebugClearLogs(0);
        EngFileClearLastWriteError();
        fault = c.fault;
        fault_budget = c.budget;
        const bool ok = EngFileOpenWriteAndClose((m_tmp.Path() + "\\Alice.usr").c_str(), false, fresh.data(),
                                                 static_cast<unsigned>(fresh.size()));
        fault = FAULT_NONE;
        EXPECT_FALSE(ok);
        EXPECT_EQ(FileContents(target), m_old) << "the old file is untouched";
        EXPECT_EQ(Entries(m_tmp.Path()), std::set<std::string>{"Alice.usr"}) << "no new file is left behind";
        EXPECT_EQ(EngFileLastWriteError(), c.error);
        EXPECT_STREQ(EngFileLastWriteFailedPath(), target.c_str()) << "the path as the player is shown it";
        char line[1024];
        snprintf(line, sizeof(line), c.line, (m_tmp.Path() + "\\Alice.usr").c_str());
        EXPECT_TRUE(LogHas(line)) << line;
        EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileOpenWriteAndClose )    Could not write to file <" + m_tmp.Path() +
                                     "\\Alice.usr>");
        const std::string told = EngFileFailedSaveText("the player Alice");
        EXPECT_EQ(told, "Could not save the player Alice.\n\n" + target + ":\n" + strerror(c.error));
    }
    // Nothing failing: the new file replaces the old one and the failure is not told again.
    EngFileClearLastWriteError();
    ASSERT_TRUE(EngFileOpenWriteAndClose(target.c_str(), false, fresh.data(), static_cast<unsigned>(fresh.size())));
    EXPECT_EQ(FileContents(target), fresh);
    EXPECT_EQ(EngFileLastWriteError(), 0);
    EXPECT_EQ(EngFileFailedSaveText("the player Alice"), "Could not save the player Alice.");
    EXPECT_EQ(Entries(m_tmp.Path()), std::set<std::string>{"Alice.usr"});
}

TEST_F(EngFileWriterTest, AnEncryptedRecordOnAFullDiskLeavesTheOldRecordReadable)
{
    ASSERT_TRUE(EngEncryptionInit("writer-test"));
    const std::string path = m_tmp.File("Bob.usr");
    std::string record(10804, 'a');
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(path.c_str(), record.data(), 10804));
    const std::string before = FileContents(path);
    ASSERT_EQ(before.size(), 10820u);
    std::string changed(10804, 'b');
    fault = FAULT_FULL_AFTER;
    fault_budget = 8192;
    EXPECT_FALSE(EngEncryptionEncryptAndWriteToFile(path.c_str(), changed.data(), 10804));
    fault = FAULT_NONE;
    EXPECT_EQ(FileContents(path), before);
    std::string read(10804, 0);
    ASSERT_TRUE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), read.data(), 10804));
    EXPECT_EQ(read, record);
    EXPECT_EQ(Entries(m_tmp.Path()), (std::set<std::string>{"Alice.usr", "Bob.usr"}));
}

TEST_F(EngFileWriterTest, OnlyACommitPutsTheFileInPlace)
{
    const std::string target = m_tmp.File("Alice.usr");
    {
        EngFileWriter writer(target.c_str());
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_TRUE(writer.Write("part", 4));
        EXPECT_EQ(Entries(m_tmp.Path()).size(), 2u) << "the new file lies beside the old one";
    } // given up without a commit
    EXPECT_EQ(FileContents(target), m_old);
    EXPECT_EQ(Entries(m_tmp.Path()), std::set<std::string>{"Alice.usr"});

    // A write after a failure writes nothing more, and the commit fails.
    EngFileWriter writer(target.c_str());
    fault = FAULT_FULL_AFTER;
    fault_budget = 2;
    EXPECT_FALSE(writer.Write("abcd", 4));
    fault = FAULT_NONE;
    EXPECT_FALSE(writer.Write("efgh", 4));
    EXPECT_EQ(writer.Error(), ENOSPC);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(FileContents(target), m_old);
    EXPECT_EQ(Entries(m_tmp.Path()), std::set<std::string>{"Alice.usr"});

    // A new name that another file has taken in the meantime is not replaced when told so.
    const std::string other = m_tmp.File("copy");
    EngFileWriter keep(other.c_str());
    keep.KeepExistingTarget();
    ASSERT_TRUE(keep.Write("new", 3));
    std::ofstream(other) << "there first";
    EXPECT_FALSE(keep.Commit());
    EXPECT_EQ(keep.Error(), EEXIST);
    EXPECT_EQ(FileContents(other), "there first");
    EXPECT_EQ(Entries(m_tmp.Path()), (std::set<std::string>{"Alice.usr", "copy"}));
}

TEST_F(EngFileWriterTest, ACopyOnAFullDiskKeepsTheDestination)
{
    const std::string src = m_tmp.File("Alice.usr"), dst = m_tmp.File("Backup.usr");
    std::ofstream(dst, std::ios::binary) << "older backup";
    fault = FAULT_FULL_AFTER;
    fault_budget = 4096;
    EXPECT_FALSE(EngFileCopyFile(src.c_str(), dst.c_str(), false));
    fault = FAULT_NONE;
    EXPECT_EQ(FileContents(dst), "older backup");
    EXPECT_EQ(EngFileLastWriteError(), ENOSPC);
    EXPECT_EQ(Entries(m_tmp.Path()), (std::set<std::string>{"Alice.usr", "Backup.usr"}));
    ASSERT_TRUE(EngFileCopyFile(src.c_str(), dst.c_str(), false));
    EXPECT_EQ(FileContents(dst), m_old);
}

TEST_F(EngFileWriterTest, ProgramNamesBecomeUtf8FileNames)
{
    // "Zoë" typed in the program (ISO 8859-1) and a folder the system named in UTF-8.
    const std::string folder = m_tmp.File("\xE5\x90\x8D\xE5\x89\x8D");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_TRUE(EngFileOpenWriteAndClose((folder + "\\Zo\xEB-1.usr").c_str(), false, "x", 1));
    EXPECT_EQ(Entries(folder), std::set<std::string>{"Zo\xC3\xAB-1.usr"});
    EXPECT_TRUE(EngFileExists((folder + "\\Zo\xEB-1.usr").c_str(), false));
    EXPECT_EQ(EngFileGetFileSize((folder + "/Zo\xEB-1.usr").c_str(), false), 1u);
    EXPECT_TRUE(EngFileDelete((folder + "\\Zo\xEB-1.usr").c_str(), false));
    EXPECT_TRUE(Entries(folder).empty());
}

TEST_F(EngFileWriterTest, AStreamClosedAfterWritingSaysWhetherItReachedTheDisk)
{
    const std::string path = m_tmp.File("download.part");
    for (Fault f : {FAULT_NONE, FAULT_FSYNC})
    {
        SCOPED_TRACE(f);
        EngFile file;
        ASSERT_TRUE(file.OpenForWriting(path.c_str(), false));
        ASSERT_TRUE(file.Write("bytes", 5));
        fault = f;
        const bool ok = file.CloseAfterWriting();
        fault = FAULT_NONE;
        EXPECT_EQ(ok, f == FAULT_NONE);
        EXPECT_FALSE(file.IsOpen());
    }
    EngFile reading;
    ASSERT_TRUE(reading.OpenForReading(path.c_str(), false, true));
    EXPECT_FALSE(reading.CloseAfterWriting()) << "a file read is not one written";
}

// --- New files left by a run that ended during a save ---

namespace
{
// The id of a process that has ended (and been reaped).
pid_t EndedProcess()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}
} // namespace

TEST(EngFileNewFiles, OnlyTheWritersNamesGiveTheirProcess)
{
    const struct
    {
        const char *name;
        long pid;
    } cases[] = {
        {".Alice.usr.new-1234-0", 1234},
        {"Users/.Alice.usr.new-1234-17", 1234},
        {"Users\\.Bob.usr.new-99-3", 99},
        {".a.new-5-6", 5},
        {".my.new-file.dat.new-42-1", 42}, // the name itself holds ".new-"
        {"Alice.usr.new-1234-0", 0},       // not hidden
        {"..new-1234-0", 0},               // no name
        {".Alice.usr.new-1234", 0},        // no count
        {".Alice.usr.new-1234-", 0},
        {".Alice.usr.new--0", 0},
        {".Alice.usr.new-12a4-0", 0},
        {".Alice.usr.new-1234-0~", 0},
        {".Alice.usr.new-0-0", 0},
        {".Alice.usr.old-1234-0", 0},
        {".Alice.usr.new-12345678901-0", 0}, // no process id is that long
        {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EngFileNewFileProcess(c.name), c.pid) << c.name;
    EXPECT_EQ(EngFileNewFileProcess(nullptr), 0);
}

TEST_F(EngFileWriterTest, NewFilesOfEndedRunsGoAndEverythingElseStays)
{
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    ASSERT_EQ(mkdir(m_tmp.File("Users").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(m_tmp.File("Users/Deep").c_str(), 0755), 0);
    TempFolder elsewhere("engfilewriter-linked");
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), m_tmp.File("Linked").c_str()), 0);
    const std::set<std::string> gone = {
        ".Alice.usr.new-" + ended + "-0",
        "Users/.Bob.usr.new-" + ended + "-3",
        "Linked/.Saved.dat.new-" + ended + "-1",
    };
    const std::set<std::string> kept = {
        "Alice.usr",
        ".Alice.usr.new-" + running + "-0", // a save under way in a process that runs
        ".Alice.usr.new-" + own + "-1",     // and in this one
        ".Alice.usr.new-" + ended + "-x",   // another program's name
        "Alice.usr.new-" + ended + "-0",
        ".hidden",
        "Users/Deep/.Carol.usr.new-" + ended + "-0", // deeper than asked
    };
    for (const std::set<std::string> *names : {&gone, &kept})
        for (const std::string &name : *names)
            if (name != "Alice.usr")
                std::ofstream(m_tmp.File(name)) << "part";
    // A folder of that name is no file of the writer's.
    const std::string folder = "Users/.Dan.usr.new-" + ended + "-0";
    ASSERT_EQ(mkdir(m_tmp.File(folder).c_str(), 0755), 0);

    EXPECT_EQ(EngFileRemoveLeftNewFiles(m_tmp.Path().c_str(), 1), 3);
    for (const std::string &name : gone)
        EXPECT_FALSE(std::ifstream(m_tmp.File(name)).good()) << name << " is left";
    for (const std::string &name : kept)
        EXPECT_TRUE(std::ifstream(m_tmp.File(name)).good()) << name << " was removed";
    struct stat about;
    EXPECT_EQ(stat(m_tmp.File(folder).c_str(), &about), 0);
    EXPECT_EQ(FileContents(m_tmp.File("Alice.usr")), m_old);
    // In the program's form of the path too, and nothing left to do a second time.
    EXPECT_EQ(EngFileRemoveLeftNewFiles((m_tmp.Path() + "\\").c_str(), 4), 1); // the deep one now
    EXPECT_EQ(EngFileRemoveLeftNewFiles(m_tmp.Path().c_str(), 4), 0);
    EXPECT_EQ(EngFileRemoveLeftNewFiles(m_tmp.File("missing").c_str(), 4), 0);
    EXPECT_EQ(EngFileRemoveLeftNewFiles(nullptr, 4), 0);
}

// --- A lock held while the process runs ---

TEST_F(EngFileWriterTest, ALockIsHeldUntilItsHolderEndsHoweverItEnds)
{
    const std::string lock = m_tmp.File("Running.lock");
    // A holder that is killed, without a chance to let go.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0)
    {
        const char held = EngFileHoldLock(lock.c_str()) == ENG_FILE_LOCK_HELD ? 1 : 0;
        (void)!::write(ready[1], &held, 1);
        for (;;)
            pause();
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(EngFileHoldLock(lock.c_str()), ENG_FILE_LOCK_BUSY);
    EXPECT_EQ(FileContents(lock), "") << "nothing is written in the lock's file";
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(EngFileHoldLock(lock.c_str()), ENG_FILE_LOCK_HELD);
    // Held now by this process: a second take (another open of the file) is refused as well.
    EXPECT_EQ(EngFileHoldLock(lock.c_str()), ENG_FILE_LOCK_BUSY);
    // No lock to be had: no folder for its file.
    EXPECT_EQ(EngFileHoldLock(m_tmp.File("missing/Running.lock").c_str()), ENG_FILE_LOCK_FAILED);
    EXPECT_EQ(EngFileHoldLock(""), ENG_FILE_LOCK_FAILED);
    close(ready[0]);
    close(ready[1]);
}

// A thread's first save while another thread loads a library (the graphics driver is loaded on a
// thread of its own at the start, and its libraries' constructors run under the loader's lock for
// tens of milliseconds): the save goes on without waiting for the loading to end.
TEST_F(EngFileWriterTest, AThreadsFirstSaveDoesNotWaitForALibraryBeingLoaded)
{
    int release[2], started[2];
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(started), 0);
    setenv("CORVELLA_HELD_LOADER_FDS", (std::to_string(release[0]) + "," + std::to_string(started[1])).c_str(), 1);
    std::thread loader([] {
        if (void *library = dlopen(CORVELLA_HELD_LOADER_LIBRARY, RTLD_NOW | RTLD_LOCAL))
            dlclose(library);
    });
    char c = 0;
    ASSERT_EQ(read(started[0], &c, 1), 1) << "the library's constructor did not run";
    // The loader is inside the library's constructor now, its lock held.
    std::promise<bool> saved;
    std::future<bool> result = saved.get_future();
    const std::string path = m_tmp.File("Resolution.dat");
    std::thread saver([&] { saved.set_value(EngFileOpenWriteAndClose(path.c_str(), false, "settings", 8)); });
    // A bound on the wait only, so that a save held by the lock fails the test instead of hanging it.
    const bool finished = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_EQ(write(release[1], &c, 1), 1);
    loader.join();
    saver.join();
    unsetenv("CORVELLA_HELD_LOADER_FDS");
    for (int fd : {release[0], release[1], started[0], started[1]})
        close(fd);
    EXPECT_TRUE(finished) << "the save waited for the library's loading to end";
    EXPECT_TRUE(result.get());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "settings");
}
