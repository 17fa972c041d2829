// Popups while the graphics device is up: the program is closed first, then the box is shown.

#include "EngWindowTestSupport.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMisc.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>

using namespace window_test;

namespace
{
// Adds nothing to the window fixture but its own suite name.
class EngMiscPopupWithDevice : public WindowFixture
{
};

// Position of the first recorded event that starts with the prefix, or -1. Searching backwards
// from 0 can match only at the very start of the text.
long IndexOf(const std::string &prefix)
{
    for (size_t i = 0; i < events.size(); i++)
        if (events[i].rfind(prefix, 0) == 0)
            return static_cast<long>(i);
    return -1;
}
} // namespace

TEST_F(EngMiscPopupWithDevice, ClosesTheProgramBeforeShowingTheBox)
{
    struct Case
    {
        char windowed;
    };
    // Runs the same check full screen and in a window.
    const Case cases[] = {{false}, {true}};
    for (const Case &c : cases)
    {
        // The first pass deletes the program at its end, so the second needs a new one before it
        // can open a window.
        if (!program)
            program = new RecordingProgram;
        ClearEvents();
        message_boxes = 0;
        ASSERT_TRUE(Open(800, 600, c.windowed)) << int(c.windowed);
        DebugClearLogs(0);
        EngMiscShowPopupMessage(ENG_MISC_POPUP_ERROR, "Title", "Text");
        EXPECT_TRUE(LogHasLine(" <ERROR>  ( EngMiscShowPopupMessage )    POPUP: No device <Title> <Text>"));
        EXPECT_TRUE(LogHasLine(" :  Exiting main program."));
        EXPECT_EQ(message_boxes, 1);
        long box = IndexOf("box Title: Text");
        long released = IndexOf("device.release");
        // Both events must be found before they are compared: a missing release would give -1,
        // which is less than a real position and would pass as the right order.
        ASSERT_GE(box, 0);
        ASSERT_GE(released, 0);
        EXPECT_LT(released, box);
        EXPECT_TRUE(program->IsQuitting());
        EXPECT_FALSE(EngMiscIsPopupMessageSet());
        delete program;
        program = nullptr;
    }
}

namespace
{
// Kept outside the classes because CountSwap is installed as a plain function and has no object to
// count in.
int renders = 0;
int swaps = 0;

class RenderCountingProgram : public RecordingProgram
{
public:
    void RenderCB() override { renders++; }
};

// Used for both swap entries of the table, so a frame is counted whichever of the two presents it.
void CountSwap(EngDevice *)
{
    swaps++;
}
} // namespace

TEST_F(EngMiscPopupWithDevice, RenderFrameNowDrawsAndSwapsOnce)
{
    // Exchanged before the window is opened, so that the window is opened with the counting
    // program.
    delete program;
    program = new RenderCountingProgram;
    ASSERT_TRUE(Open(800, 600, true));
    // The table stays installed until the fixture closes the window, so it outlives the test body.
    static _EngWindowDeviceOps ops;
    // Starts as a copy of the current table, so the operations other than the two swaps keep
    // working as before.
    ops = *EngWindowDeviceGetOps();
    ops.swap = CountSwap;
    ops.sync_and_swap = CountSwap;
    EngWindowDeviceSetOps(&ops);
    renders = swaps = 0;

    struct Case
    {
        char render, update_timing;
        int renders, swaps;
    };
    // Drawing depends on the first flag alone: updating the timing by itself neither renders nor
    // swaps, and together with drawing it adds no second frame.
    const Case cases[] = {{true, false, 1, 1}, {false, true, 0, 0}, {true, true, 1, 1}};
    for (const Case &c : cases)
    {
        renders = swaps = 0;
        EngMiscRenderFrameNow(c.render, c.update_timing);
        EXPECT_EQ(renders, c.renders);
        EXPECT_EQ(swaps, c.swaps);
    }
}
