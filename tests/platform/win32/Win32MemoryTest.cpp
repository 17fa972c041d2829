// The heap's trim at rest: it gives pages back once a megabyte or more has been freed inside the
// heap since the last trim, and does nothing while no new free space has appeared.

#include "platform/win32/Win32Memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace
{
size_t heap_free = 0;
int trims = 0;

size_t FakeFree()
{
    return heap_free;
}

void FakeTrim()
{
    trims++;
}

const Win32HeapCalls fake = {FakeFree, FakeTrim};

class Win32MemoryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        heap_free = 0;
        trims = 0;
        Win32SetHeapCallsForTesting(&fake);
    }
    void TearDown() override { Win32SetHeapCallsForTesting(nullptr); }
};

const size_t MB = 1u << 20;

TEST_F(Win32MemoryTest, TrimsOnceForEachMegabyteFreedSinceTheLastTrim)
{
    struct Step
    {
        size_t free_before_rest;
        bool trims;
    };
    // Rests one after another, each with the heap's free space as the frames before left it.
    const std::vector<Step> steps = {
        {MB / 2, false},         // less than a megabyte free: nothing to give back
        {3 * MB, true},          // a loading freed its blocks
        {3 * MB, false},         // nothing new freed: the pages went back already
        {3 * MB + MB / 2, false}, // half a megabyte more
        {4 * MB + MB / 8, true}, // a megabyte more than after the last trim
        {MB, false},             // the free blocks were taken again
        {2 * MB + MB / 8, true}, // and a megabyte freed from there
    };
    int expected = 0;
    for (size_t i = 0; i < steps.size(); i++)
    {
        heap_free = steps[i].free_before_rest;
        EXPECT_EQ(steps[i].trims, Win32TrimFreedHeap()) << "rest " << i;
        expected += steps[i].trims ? 1 : 0;
        EXPECT_EQ(expected, trims) << "rest " << i;
    }
}
} // namespace
