// The bounded cursor of the compact state: reads and writes that fit, and those that do not.

#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "rules/EngMemTraverse.h"
#include "tests/support/LogCapture.h"

// Fills an 8-byte block through one cursor and reads it back through a second, then tries a cursor
// that provides its own memory and one of size zero.
TEST(EngMemTraverseTest, ReadsAndWritesStayInsideTheBlock)
{
    unsigned char block[8] = {};
    EngMemTraverse w(sizeof(block), block);
    const int value = 0x01020304;
    EXPECT_TRUE(w.Set(&value, 4));
    EXPECT_FALSE(w.Set(block, 5)); // 4 + 5 > 8
    // The refused write left the position at 4, so these four bytes fill the block exactly.
    EXPECT_TRUE(w.Set("abcd", 4));
    EXPECT_TRUE(w.Finished());

    EngMemTraverse r(sizeof(block), block);
    int got = 0;
    char c = 0;
    EXPECT_TRUE(r.GetEInt(&got));
    EXPECT_EQ(got, value);
    EXPECT_FALSE(r.GetEInt(nullptr));
    // The refused null read did not advance either: the next byte is still the one at offset 4.
    EXPECT_TRUE(r.GetChar(&c));
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(r.GetCurrentPos(), 5u);
    DebugClearLogs(0);
    EXPECT_FALSE(r.Finished());
    EXPECT_TRUE(LogHas("Total size [8] was not traversed [5]."));

    EngMemTraverse owned(16, nullptr);
    ASSERT_NE(owned.GetData(), nullptr);
    float f = 1;
    EXPECT_TRUE(owned.GetFloat(&f));
    EXPECT_EQ(f, 0.0f);                          // zero-filled
    EXPECT_FALSE(owned.Get(block, 0xfffffff0u)); // no wrap-around
    // Four bytes would fit in the 16, so the refusal below comes from the release.
    owned.Free();
    EXPECT_FALSE(owned.Set(&value, 4));

    DebugClearLogs(0);
    EngMemTraverse none(0, nullptr);
    EXPECT_TRUE(LogHas("No size."));
    EXPECT_EQ(none.GetCurrentPos(), 0u);
}
