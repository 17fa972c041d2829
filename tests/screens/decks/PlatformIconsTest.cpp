// The platform icons: the letter table, the atlas and the drawing of unknown letters.

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "engine/core/EngGeometry.h"
#include "screens/extras/PlatformIcons.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"

// Checks how a platform letter becomes a picture: letter to atlas cell, cell to texture
// coordinates, and the drawing itself. The first two tests need no graphics device, while the last
// one runs on the shared device suite and loads the real atlas. Having a cell and being a valid
// platform are separate questions, answered by separate functions. The log and the count of
// unknown letters are shared state, so the tests that use them reset them first.
TEST(PlatformIconCells, LettersAndTheirCells)
{
    struct Case
    {
        char letter;
        int column, row;
    };
    // Case matters for some letters: 'M' and 'm' share a cell, but 'R' and 'r', like 'B' and 'b',
    // have their own.
    const Case cases[] = {{'M', 0, 0}, {'m', 0, 0}, {'W', 1, 0}, {'I', 2, 0}, {'P', 3, 0}, {'A', 0, 1}, {'L', 1, 1},
                          {'R', 2, 1}, {'S', 3, 1}, {'F', 0, 2}, {'r', 1, 2}, {'B', 2, 2}, {'b', 3, 2}};
    for (const Case &c : cases)
    {
        int column = -1, row = -1;
        ASSERT_TRUE(PlatformGetIconCell(c.letter, &column, &row)) << c.letter;
        EXPECT_EQ(column, c.column) << c.letter;
        EXPECT_EQ(row, c.row) << c.letter;
    }
    EXPECT_FALSE(PlatformGetIconCell('Z', nullptr, nullptr));
    EXPECT_FALSE(PlatformGetIconCell('?', nullptr, nullptr));
    float l, t, r, b;
    PlatformGetCellTexCoords(1, 0, &l, &t, &r, &b);
    // A cell is a quarter of the atlas, drawn in by 0.01 on each side: column 1 spans 0.25 to 0.5
    // and gives 0.26 to 0.49.
    EXPECT_FLOAT_EQ(l, 0.26f);
    EXPECT_FLOAT_EQ(r, 0.49f);
    EXPECT_FLOAT_EQ(t, 0.01f);
    EXPECT_FLOAT_EQ(b, 0.24f);
    EXPECT_EQ(PlatformGetCurrentPlatform(), 'W');
}

TEST(PlatformIconCells, TwelveLettersAreValidAndSIsNot)
{
    DebugClearLogs(0);
    for (char c : std::string("ABFILMPRWbmr"))
        EXPECT_TRUE(PlatformIsPlatformValid(c, 1)) << c;
    // The second argument turns the log message on. The silent call must come first, or the check
    // for no message would fail.
    EXPECT_FALSE(PlatformIsPlatformValid('S', 0));
    EXPECT_FALSE(LogHas("Invalid platform"));
    EXPECT_FALSE(PlatformIsPlatformValid('S', 1));
    // The message holds the character code, and 'S' is 83.
    EXPECT_TRUE(LogHas("Invalid platform '83'."));
    EXPECT_FALSE(PlatformIsPlatformValid('w', 0));
    DebugClearLogs(0);
}

class PlatformIconsDraw : public images_test::DeviceSuite
{
};

TEST_F(PlatformIconsDraw, TheAtlasLoadsAndUnknownLettersAreReportedTwentyTimes)
{
    DebugClearLogs(0);
    ASSERT_TRUE(PlatformCreateGraphics()) << "Data/Common/Platform.png beside the tests";
    // A second call with the atlas already loaded also succeeds.
    EXPECT_TRUE(PlatformCreateGraphics());
    PlatformResetUnknownReportCount();
    const _Dimension area = {10, 10, 16, 16};
    ASSERT_TRUE(BeginFrame());
    PlatformDrawIcon('W', &area, 0.5f);
    PlatformDrawIcon('m', &area, 1.0f);
    // 25 tries against a limit of 20: the last five add neither to the count nor to the log.
    for (int i = 0; i < 25; i++)
        PlatformDrawIcon('?', &area, 1.0f);
    EndFrame();
    EXPECT_EQ(PlatformGetUnknownReportCount(), 20);
    EXPECT_EQ(LogCount("Unknown platform: ?"), 20);
    PlatformReleaseGraphics();
    // Without the atlas nothing is drawn and nothing reported.
    PlatformResetUnknownReportCount();
    PlatformDrawIcon('?', &area, 1.0f);
    // The count was reset after the release, so zero means that the draw itself reported nothing,
    // not that the limit was reached.
    EXPECT_EQ(PlatformGetUnknownReportCount(), 0);
    DebugClearLogs(0);
}
