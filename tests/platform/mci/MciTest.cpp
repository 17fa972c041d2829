// The MIDI sequencer's text commands: opening files by path (with blanks and backslashes),
// refusing damaged files, playing one sequence at a time, and the errors of each command.

#include "platform/mci/Mci.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"
#include "tests/support/TestMidi.h"

#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The file is opened in binary mode and written by length, so bytes of zero inside the string
// reach the disk. A failed assertion ends only this helper; the calling test goes on.
void WriteFile(const fs::path &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Runs one command with a buffer of 128 bytes and no fourth argument. The answer is copied up to
// its terminator, so it relies on the command having put a terminated text into the buffer.
unsigned Send(const std::string &command, std::string *answer = nullptr)
{
    char text[128];
    unsigned result = MciSendString(command.c_str(), text, sizeof(text), nullptr);
    if (answer)
        *answer = text;
    return result;
}

// Every test starts with a whole tune in a folder whose name holds a blank, so that each open of
// it also exercises a path of several words.
class MciFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "with blank");
        tune = dir / "with blank" / "tune.mid";
        WriteFile(tune, TestMidiBytes());
    }
    void TearDown() override
    {
        // Open aliases belong to the sequencer and not to the fixture, so they must be closed here
        // or the next test's open of midi0 would find the alias in use. Closing one that was not
        // opened only returns an error, which is ignored.
        for (const char *alias : {"midi0", "midi1", "other"})
            Send(std::string("close ") + alias);
    }
    std::string Open(const std::string &path, const char *alias)
    {
        return "open " + path + " type sequencer alias " + alias;
    }
    // The order of these members matters: dir is initialised from folder, so folder must be
    // declared first.
    TempFolder folder{"mci_test"};
    fs::path dir = folder.Path(), tune;
};

// Follows one alias through its whole life: stopped after opening, playing, stopped again, played
// once more, closed. The second play spells it MIDI0, which shows that aliases are matched without
// regard to case.
TEST_F(MciFixture, AnOpenedTunePlaysAndStops)
{
    ASSERT_EQ(Send(Open(tune.string(), "midi0")), MCI_OK);
    std::string mode;
    EXPECT_EQ(Send("status midi0 mode", &mode), MCI_OK);
    EXPECT_EQ(mode, "stopped");
    ASSERT_EQ(Send("play midi0 from 1 notify"), MCI_OK);
    EXPECT_EQ(Send("status midi0 mode", &mode), MCI_OK);
    EXPECT_EQ(mode, "playing");
    EXPECT_EQ(Send("stop midi0"), MCI_OK);
    Send("status midi0 mode", &mode);
    EXPECT_EQ(mode, "stopped");
    // Stopped, it can play again from the start; closed, the alias is gone.
    EXPECT_EQ(Send("play MIDI0 from 1"), MCI_OK);
    EXPECT_EQ(Send("close midi0"), MCI_OK);
    EXPECT_EQ(Send("play midi0 from 1"), MCI_ERR_ALIAS_UNKNOWN);
    EXPECT_EQ(Send("status midi0 mode"), MCI_ERR_ALIAS_UNKNOWN);
}

TEST_F(MciFixture, BackslashesInThePathWorkAsSlashes)
{
    std::string path = tune.string();
    for (char &c : path)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(Send(Open(path, "midi1")), MCI_OK);
}

TEST_F(MciFixture, ThePathEndsBeforeTheLastFourWords)
{
    // The folder name repeats the very words that follow a path in the command. A parser looking
    // for the first "type" would cut the path short; only counting the last four words (type,
    // sequencer, alias and the name) from the end finds all of it.
    fs::path odd = dir / "type sequencer alias" / "my type.mid";
    fs::create_directories(odd.parent_path());
    WriteFile(odd, TestMidiBytes());
    // The extra blanks before the path, after it and at the end of the command must not become
    // part of the path or the alias.
    EXPECT_EQ(Send("open   " + odd.string() + "   type sequencer alias typed  "), MCI_OK);
    EXPECT_EQ(Send("play TYPED from 1"), MCI_OK);
    EXPECT_EQ(Send("close typed"), MCI_OK);
    EXPECT_EQ(Send("open \"" + tune.string() + "\" type sequencer alias midi0"), MCI_OK);
}

// Two aliases can be open on the same file, but starting the second stops the first. The first
// stays open and reports "stopped" instead of being closed.
TEST_F(MciFixture, OneTuneSoundsAtATime)
{
    ASSERT_EQ(Send(Open(tune.string(), "midi0")), MCI_OK);
    ASSERT_EQ(Send(Open(tune.string(), "midi1")), MCI_OK);
    ASSERT_EQ(Send("play midi0 from 1"), MCI_OK);
    ASSERT_EQ(Send("play midi1 from 1"), MCI_OK);
    std::string first, second;
    Send("status midi0 mode", &first);
    Send("status midi1 mode", &second);
    EXPECT_EQ(first, "stopped");
    EXPECT_EQ(second, "playing");
    // Stopping the silent one leaves the other playing.
    Send("stop midi0");
    Send("status midi1 mode", &second);
    EXPECT_EQ(second, "playing");
}

TEST_F(MciFixture, FilesThatAreNotWholeMidiFilesAreRefused)
{
    std::string whole = TestMidiBytes();
    std::string long_track = whole;
    // The file header takes 14 bytes, the track's id the next 4 and its big-endian length the 4
    // after that, so index 21 is the lowest byte of the length.
    long_track[21] = 0x7f; // the track claims more bytes than the file holds
    // The division is the last two bytes of the 14-byte header, at 12 and 13, which the last case
    // sets to zero. Its string is built with an explicit length of 2, because a string made from
    // the literal alone would end at the first zero byte and be empty.
    struct Case
    {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a tune at all, just some words"},
        {"header only", whole.substr(0, 14)},
        {"cut in the track", whole.substr(0, whole.size() - 5)},
        {"track too long", long_track},
        {"no division", whole.substr(0, 12) + std::string("\x00\x00", 2) + whole.substr(14)},
    };
    for (const Case &c : cases)
    {
        fs::path path = dir / "bad.mid";
        WriteFile(path, c.bytes);
        EXPECT_EQ(Send(Open(path.string(), "midi0")), MCI_ERR_FILE) << c.name;
        // A refused open must not leave its alias behind; otherwise the next case would fail with
        // the alias in use and not with the file error.
        EXPECT_EQ(Send("play midi0 from 1"), MCI_ERR_ALIAS_UNKNOWN) << c.name;
    }
    EXPECT_EQ(Send(Open((dir / "missing.mid").string(), "midi0")), MCI_ERR_FILE);
}

TEST_F(MciFixture, CommandErrors)
{
    ASSERT_EQ(Send(Open(tune.string(), "midi0")), MCI_OK);
    // The cases separate the kinds of error: a missing word or an unknown one makes the command
    // unrecognised, while a start position that is present but is not a number, or is negative, is
    // a bad value. A well-formed command for an alias that is not open gives the unknown alias
    // error.
    struct Case
    {
        std::string command;
        unsigned result;
    } cases[] = {
        {Open(tune.string(), "midi0"), MCI_ERR_ALIAS_IN_USE},
        {"open " + tune.string() + " type waveaudio alias other", MCI_ERR_UNRECOGNISED_COMMAND},
        {"open type sequencer alias other", MCI_ERR_UNRECOGNISED_COMMAND},
        {"play", MCI_ERR_UNRECOGNISED_COMMAND},
        {"", MCI_ERR_UNRECOGNISED_COMMAND},
        {"rewind midi0", MCI_ERR_UNRECOGNISED_COMMAND},
        {"play midi0 from", MCI_ERR_UNRECOGNISED_COMMAND},
        {"play midi0 from soon", MCI_ERR_BAD_VALUE},
        {"play midi0 from -5", MCI_ERR_BAD_VALUE},
        {"play midi0 backwards", MCI_ERR_UNRECOGNISED_COMMAND},
        {"stop other", MCI_ERR_ALIAS_UNKNOWN},
        {"close other", MCI_ERR_ALIAS_UNKNOWN},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Send(c.command), c.result) << c.command;
    EXPECT_EQ(MciSendString(nullptr, nullptr, 0, nullptr), MCI_ERR_UNRECOGNISED_COMMAND);
    EXPECT_STREQ(MciGetErrorText(MCI_ERR_FILE), "The file is missing or is not a MIDI file.");
}

TEST_F(MciFixture, TheReturnTextIsBoundedAndClearedForEveryCommand)
{
    ASSERT_EQ(Send(Open(tune.string(), "midi0")), MCI_OK);
    ASSERT_EQ(Send("play midi0 from 1"), MCI_OK);
    char small[4] = {'x', 'x', 'x', 'x'};
    // Four bytes hold three characters and the terminator, so "playing" is cut to "pla" and the
    // command still succeeds.
    EXPECT_EQ(MciSendString("status midi0 mode", small, sizeof(small), nullptr), MCI_OK);
    EXPECT_STREQ(small, "pla");
    // Stop has no answer of its own, yet it must empty the buffer, or the caller would read the
    // "pla" of the command before.
    EXPECT_EQ(MciSendString("stop midi0", small, sizeof(small), nullptr), MCI_OK);
    EXPECT_STREQ(small, "");
}
} // namespace

namespace
{
// Sets an environment variable for the scope and puts the old value back.

TEST_F(MciFixture, WithoutAnAudioDeviceOpeningFailsAndLeavesNothingOpen)
{
    {
        // SDL takes its audio driver from this variable when its audio starts. The inner braces
        // end the setting before the open that must succeed.
        ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
        EXPECT_EQ(Send(Open(tune.string(), "midi0")), MCI_ERR_NO_DEVICE);
        EXPECT_EQ(Send("play midi0 from 1"), MCI_ERR_ALIAS_UNKNOWN);
    }
    // The device is tried again by the next open.
    EXPECT_EQ(Send(Open(tune.string(), "midi0")), MCI_OK);
}

bool MixerInProcess()
{
    // dl_iterate_phdr stops at the first callback that returns non-zero and returns that value, so
    // a non-zero result means that a loaded object has the mixer's name in its path.
    return dl_iterate_phdr([](dl_phdr_info *info, size_t, void *)
                           { return info->dlpi_name && std::strstr(info->dlpi_name, "libSDL2_mixer") ? 1 : 0; },
                           nullptr) != 0;
}

// The music library (and the synthesiser's libraries behind it) is not part of a program that
// has not opened a device. Run in a process of its own, started afresh.
TEST_F(MciFixture, TheMusicLibraryIsLoadedWithTheFirstDeviceOpened)
{
    // In this style the child runs the test program again from its start, up to the statement
    // below, instead of continuing a copy of this process. Libraries loaded by earlier tests are
    // therefore not in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string command = Open(tune.string(), "midi0");
    // The exit code tells which step failed: 1 when the mixer was loaded before any open, 2 when
    // the open or the play failed, 3 when the mixer was still not loaded after them.
    EXPECT_EXIT(
        {
            if (MixerInProcess())
                std::exit(1);
            if (Send(command) != MCI_OK || Send("play midi0") != MCI_OK)
                std::exit(2);
            std::exit(MixerInProcess() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
