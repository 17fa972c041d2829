// The four MIDI slots: loading, playing only with the main window, stopping and closing
// forgetting the play command, bad slots and files, and a missing audio device.

#include "EngWindowTestSupport.h"

#include "engine/core/EngMidi.h"
#include "platform/mci/Mci.h"
#include "../core/EngLogCapture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestMidi.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace window_test;

namespace
{
namespace fs = std::filesystem;

// What the sequencer says of a slot's device: "playing", "stopped" or "closed".
std::string SlotMode(int slot)
{
    // The device of a slot goes by the alias midi followed by the slot number. A query that fails
    // counts as "closed", so a slot number that does not exist gives the same answer.
    char command[32], answer[32];
    snprintf(command, sizeof(command), "status midi%d mode", slot);
    // The result is copied into a std::string before the local buffer goes away.
    return MciSendString(command, answer, sizeof(answer), nullptr) == MCI_OK ? answer : "closed";
}

// Gives each test a valid tune in its own folder and a MIDI module that has been started but has
// no slot loaded.
class EngMidiFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        tune = (dir / "tune.mid").string();
        Write(tune, TestMidiBytes());
        EngMidiInit();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the MIDI module ends while the window fixture is still in
        // place.
        EngMidiExit();
        WindowFixture::TearDown();
    }
    static void Write(const std::string &path, const std::string &bytes)
    {
        FILE *f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    // Declared before dir, which is initialised from its path.
    TempFolder folder{"midi_test"};
    fs::path dir = folder.Path();
    std::string tune;
};

TEST_F(EngMidiFixture, ALoadedSlotPlaysWithTheMainWindowUntilStopped)
{
    ASSERT_TRUE(Open());
    // Starts after the window is open, so the count of 0 below covers loading and playing.
    EngLogCapture log;
    ASSERT_TRUE(EngMidiLoadFromFile(0, tune.c_str(), true));
    EXPECT_EQ(SlotMode(0), "stopped");
    EXPECT_TRUE(EngMidiPlay(0));
    EXPECT_EQ(SlotMode(0), "playing");
    EXPECT_EQ(log.Count(), 0) << log.All();

    // Stopping forgets the command: the slot must be loaded again.
    EngMidiStop(0);
    // Stopping leaves the device open: the mode is "stopped", not "closed". What is lost is the
    // slot's play command, so the next play finds nothing to send.
    EXPECT_EQ(SlotMode(0), "stopped");
    EXPECT_FALSE(EngMidiPlay(0));
    EXPECT_TRUE(log.Has("No midi at 0"));
    EXPECT_EQ(SlotMode(0), "stopped");
}

TEST_F(EngMidiFixture, PlayWithoutTheMainWindowSendsAndReportsNothing)
{
    // Loading needs no main window; Open is first called further down.
    ASSERT_TRUE(EngMidiLoadFromFile(2, tune.c_str(), false));
    EngLogCapture log;
    // False without a log line. An emptied slot also returns false but reports "No midi at".
    EXPECT_FALSE(EngMidiPlay(2));
    EXPECT_EQ(SlotMode(2), "stopped");
    EXPECT_EQ(log.Count(), 0) << log.All();
    // The slot keeps its command for when the window is there.
    ASSERT_TRUE(Open());
    EXPECT_TRUE(EngMidiPlay(2));
    EXPECT_EQ(SlotMode(2), "playing");
}

TEST_F(EngMidiFixture, CloseForgetsTheSlotAndCloseAllClosesEverySlot)
{
    ASSERT_TRUE(Open());
    for (int slot = 0; slot < 4; slot++)
        ASSERT_TRUE(EngMidiLoadFromFile(slot, tune.c_str(), false)) << slot;
    // Closes one slot out of four, then loads it again below, so that closing all of them starts
    // with four open devices.
    EngMidiClose(1);
    EXPECT_EQ(SlotMode(1), "closed");
    EngLogCapture log;
    EXPECT_FALSE(EngMidiPlay(1));
    EXPECT_TRUE(log.Has("No midi at 1"));
    // A closed slot loads again.
    EXPECT_TRUE(EngMidiLoadFromFile(1, tune.c_str(), false));
    EngMidiCloseAll();
    for (int slot = 0; slot < 4; slot++)
    {
        EXPECT_EQ(SlotMode(slot), "closed") << slot;
        EXPECT_FALSE(EngMidiPlay(slot));
    }
}

TEST_F(EngMidiFixture, BadSlotsAndFilesAreRefused)
{
    std::string damaged = (dir / "damaged.mid").string();
    // The first 30 bytes make a file that exists but cannot be opened as a tune, which separates
    // this message from that of the missing file.
    Write(damaged, TestMidiBytes().substr(0, 30));
    std::string missing = (dir / "missing.mid").string();
    struct Case
    {
        int slot;
        std::string path;
        std::string message;
    } cases[] = {
        {4, tune, "Invalid midi num 4"},
        {-1, tune, "Invalid midi num -1"},
        {0, missing, "No file <" + missing + ">"},
        {0, damaged, "Could not open <" + damaged + ">"},
    };
    // With the window open, a play that returns false further down is due to the slot and not to
    // the missing window.
    ASSERT_TRUE(Open());
    for (const Case &c : cases)
    {
        // One capture per case, so a message from an earlier case cannot satisfy this one.
        EngLogCapture log;
        EXPECT_FALSE(EngMidiLoadFromFile(c.slot, c.path.c_str(), false)) << c.message;
        EXPECT_TRUE(log.Has(c.message.c_str())) << log.All();
        EXPECT_EQ(SlotMode(c.slot), "closed") << c.message;
        // Slot 0 must have no play command after a refused load, whether the load was aimed at it
        // or not.
        EXPECT_FALSE(EngMidiPlay(0));
    }
    // Commands for slots that do not exist touch nothing.
    EngLogCapture log;
    // Stopping and closing are checked through the log alone, so each call uses a different number
    // that its message must repeat.
    EngMidiStop(7);
    EngMidiClose(-3);
    EXPECT_FALSE(EngMidiPlay(4));
    EXPECT_TRUE(log.Has("Invalid midi num 7"));
    EXPECT_TRUE(log.Has("Invalid midi num -3"));
    EXPECT_TRUE(log.Has("Invalid midi num 4"));
}

TEST_F(EngMidiFixture, ALoadedSlotThatIsLoadedAgainKeepsItsTune)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(EngMidiLoadFromFile(0, tune.c_str(), false));
    EngLogCapture log;
    // The second load is refused because the slot's device is still open. The first tune and its
    // play command must outlive that, as the play below shows.
    EXPECT_FALSE(EngMidiLoadFromFile(0, tune.c_str(), false));
    EXPECT_TRUE(log.Has("Could not open", "already in use"));
    EXPECT_TRUE(EngMidiPlay(0));
    EXPECT_EQ(SlotMode(0), "playing");
}

TEST_F(EngMidiFixture, WithoutAnAudioDeviceTheMusicStaysSilentAndQuiet)
{
    ASSERT_TRUE(Open());
    const char *old = getenv("SDL_AUDIODRIVER");
    // Copied at once, since setenv may overwrite or release the text that getenv pointed to.
    std::string saved = old ? old : "";
    // Names a driver that SDL does not have, so opening the audio fails. It is set after Open,
    // which therefore runs with the usual setting.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EngLogCapture log;
    // Loading and playing report success although the slot has no device, as its mode "closed"
    // shows.
    EXPECT_TRUE(EngMidiLoadFromFile(0, tune.c_str(), true));
    EXPECT_TRUE(EngMidiPlay(0));
    EXPECT_EQ(SlotMode(0), "closed");
    EngMidiStop(0);
    EngMidiClose(0);
    EXPECT_EQ(log.Count(), 0) << log.All();
    // A variable that was not set is removed again rather than left empty, so later tests find the
    // environment as it was.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
} // namespace
