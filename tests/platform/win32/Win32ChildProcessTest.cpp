// Work done in a copy of the program: its answer handed back, a copy that dies, and a request to
// stop the program passed on to the copy.

#include "platform/win32/Win32ChildProcess.h"
#include "platform/win32/Win32Stop.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace
{
int touched_by_the_copy = 0;

struct Answer
{
    int pid;
    char text[32];
};

int AnswerFromTheCopy(void *answer, int answer_size, void *context)
{
    touched_by_the_copy = 1;
    Answer *out = static_cast<Answer *>(answer);
    EXPECT_EQ(answer_size, (int)sizeof(Answer));
    out->pid = getpid();
    strcpy(out->text, static_cast<const char *>(context));
    return 42;
}

int DyingCopy(void *, int, void *)
{
    abort();
}

// With SIGTERM held back, waits a second for the copy's own stop descriptor (the program's
// request must not wake it); then lets the signal in and looks again. Answers whether each look
// woke and returns the request the copy holds.
int WaitForAStop(void *answer, int, void *)
{
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    pollfd p = {Win32GetStopDescriptor(), POLLIN, 0};
    int woke[2];
    woke[0] = poll(&p, 1, 1000);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    do
        woke[1] = poll(&p, 1, 5000);
    while (woke[1] < 0 && errno == EINTR);
    memcpy(answer, woke, sizeof(woke));
    return Win32GetStopRequest();
}
} // namespace

TEST(Win32ChildProcess, TheCopyAnswersAndLeavesTheProgramAsItWas)
{
    Answer answer{};
    int code = 0;
    char text[] = "from the program";
    ASSERT_EQ(Win32RunInChildProcess(AnswerFromTheCopy, text, &answer, sizeof(answer), &code), WIN32_CHILD_ANSWERED);
    EXPECT_EQ(code, 42);
    EXPECT_STREQ(answer.text, "from the program");
    EXPECT_NE(answer.pid, getpid()) << "the work ran in the program itself";
    EXPECT_EQ(touched_by_the_copy, 0) << "the copy's memory is its own";
}

TEST(Win32ChildProcess, ACopyThatDiesGivesNoAnswer)
{
    Answer answer{};
    answer.pid = 7;
    int code = 5;
    EXPECT_EQ(Win32RunInChildProcess(DyingCopy, nullptr, &answer, sizeof(answer), &code), WIN32_CHILD_NO_ANSWER);
    EXPECT_EQ(answer.pid, 7);
    EXPECT_EQ(code, 5);
}

TEST(Win32ChildProcess, ARequestToStopTheProgramReachesTheCopyAsItsOwn)
{
    Win32InstallStopHandler();
    Win32ClearStopRequest();
    std::thread stopper(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(getpid(), SIGTERM);
        });
    int woke[2] = {-2, -2};
    int code = -1;
    const auto start = std::chrono::steady_clock::now();
    Win32ChildOutcome outcome = Win32RunInChildProcess(WaitForAStop, nullptr, woke, sizeof(woke), &code);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stopper.join();
    EXPECT_EQ(outcome, WIN32_CHILD_ANSWERED);
    EXPECT_EQ(woke[0], 0) << "the program's own request woke the copy's stop descriptor";
    EXPECT_EQ(woke[1], 1) << "the signal passed on did not wake the copy's stop descriptor";
    EXPECT_EQ(code, SIGTERM);
    EXPECT_LT(seconds, 4.0);
    EXPECT_EQ(Win32GetStopRequest(), SIGTERM);
    Win32ClearStopRequest();
}
