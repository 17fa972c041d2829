/*
 * Exercises the engine's indexed list, linked list and address book, checking both what the calls
 * return and the exact text of the errors they log. The fixture empties the message log before a
 * test starts, so message counts and last-line checks see just what that test caused. PointerList
 * opens the raw add to the tests, and the two comparators are handed to Sort. The ownership tests
 * use malloc blocks, because who frees a block is part of the contract and a mistake there shows
 * up under a sanitizer.
 */
#include "engine/core/EngList.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
class EngList : public ::testing::Test
{
protected:
    // Message counts below are absolute, so messages left by an earlier test in the same process
    // would break them.
    void SetUp() override { DebugClearLogs(0); }
};

// Reaches the pointer form of the add, which only derived lists use.
class PointerList : public EngIndexedList
{
public:
    // A step of 0 selects the default growth of 64 entries.
    PointerList() : EngIndexedList(0) {}
    // The list stores this pointer itself instead of a copy, and a block added this way stays the
    // caller's to free.
    int AddCallerBlock(void *block, int size) { return DoAdd(nullptr, &block, size, false); }
    // Passes data to copy and a ready block at once, a contradiction that DoAdd refuses with -1.
    // The size of 4 is valid, so the size check can't be what rejects it.
    int AddBoth(const void *data, void *block) { return DoAdd(data, &block, 4, false); }
};

// Sort passes pointers to entry pointers, not pointers to ints, so the values have to be fetched
// through EngIndexedList_GetDataFromSortPointer.
int CompareInts(const void *a, const void *b)
{
    int x = *static_cast<int *>(EngIndexedList_GetDataFromSortPointer(a, true));
    int y = *static_cast<int *>(EngIndexedList_GetDataFromSortPointer(b, true));
    // Gives -1, 0 or 1. Subtracting y from x instead could overflow for values far apart. For 5
    // and -2 this is 1 - 0 = 1.
    return (x > y) - (x < y);
}

// A global, because the comparator's signature has no room for a context argument. Reset it before
// the sort being measured.
int compare_calls = 0;
int CountingCompare(const void *a, const void *b)
{
    compare_calls++;
    return CompareInts(a, b);
}
} // namespace

// --- Indexed list ---

TEST_F(EngList, IndexedListGrowsByItsStep)
{
    struct Case
    {
        int grow_step;
        int step;
    };
    // Zero and negative steps both fall back to 64, while 5 is used as given.
    const Case cases[] = {{0, 64}, {-3, 64}, {5, 5}};
    for (const Case &c : cases)
    {
        EngIndexedList list(c.grow_step);
        EXPECT_EQ(list.GetNumEntries(), 0);
        EXPECT_EQ(list.GetCapacity(), 0);
        // Fills three blocks and opens a fourth: a step of 5 adds 16 entries and ends with a
        // capacity of 20.
        for (int i = 0; i < 3 * c.step + 1; i++)
        {
            ASSERT_EQ(list.Add(&i, sizeof(i)), i);
            // Capacity is the entry count rounded up to a multiple of the step. With a step of 5,
            // i = 4 still gives 5 and i = 5 gives 10.
            EXPECT_EQ(list.GetCapacity(), (i / c.step + 1) * c.step) << i;
        }
        // Reading back after the last growth shows that enlarging the list kept the earlier
        // entries and their order.
        for (int i = 0; i < list.GetNumEntries(); i++)
        {
            int size = 0;
            int *value = static_cast<int *>(list.GetEntryData(i, &size));
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(*value, i);
            EXPECT_EQ(size, static_cast<int>(sizeof(int)));
        }
    }
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(EngList, IndexedListCopiesAndZeroFills)
{
    EngIndexedList list(2);
    char text[] = "abc";
    // Four bytes take in the terminator, which the string comparison below needs.
    ASSERT_EQ(list.Add(text, 4), 0);
    // Changing the source after the add shows that the list holds its own copy.
    text[0] = 'x';
    EXPECT_STREQ(static_cast<char *>(list.GetEntryData(0, nullptr)), "abc");
    ASSERT_EQ(list.AddEmpty(16), 1);
    int size = 0;
    unsigned char *zeros = static_cast<unsigned char *>(list.GetEntryData(1, &size));
    ASSERT_EQ(size, 16);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(zeros[i], 0);
}

TEST_F(EngList, IndexedListRefusesBadAdds)
{
    PointerList list;
    int value = 1;
    struct Case
    {
        int result;
        const char *line;
    };
    // The adds run while this table is being filled. Braced initialisers are evaluated left to
    // right, so message i belongs to case i.
    const Case cases[] = {
        {list.Add(&value, 0), " <ERROR>  ( DoAdd@EngIndexedList )    Data size not ok"},
        {list.AddEmpty(-1), " <ERROR>  ( DoAdd@EngIndexedList )    Data size not ok"},
        {list.AddBoth(&value, &value), " <ERROR>  ( DoAdd@EngIndexedList )    Parameters not ok"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, -1);
    EXPECT_EQ(DebugGetNumMessages(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(DebugGetMessage(i), cases[i].line);
    EXPECT_EQ(list.GetNumEntries(), 0);
}

TEST_F(EngList, IndexedListBadIndexes)
{
    EngIndexedList list(0);
    int value = 7;
    list.Add(&value, sizeof(value));
    struct Case
    {
        int index;
        const char *line;
    };
    // With one entry, index 0 is the sole valid one. The second number in the message is the entry
    // count.
    const Case cases[] = {
        {-1, " <ERROR>  ( GetEntryData@EngIndexedList )    Entry does not exist (-1, 1)"},
        {1, " <ERROR>  ( GetEntryData@EngIndexedList )    Entry does not exist (1, 1)"},
    };
    for (const Case &c : cases)
    {
        // Starts at 99 so that the 0 expected below must have been written by the failing call.
        int size = 99;
        EXPECT_EQ(list.GetEntryData(c.index, &size), nullptr);
        EXPECT_EQ(size, 0);
        EXPECT_EQ(LogLastLine(), c.line);
    }
}

TEST_F(EngList, IndexedListSorts)
{
    EngIndexedList list(0);
    const int values[] = {5, -2, 9, 0, 3};
    for (int v : values)
        list.Add(&v, sizeof(v));
    list.Sort(CompareInts);
    const int sorted[] = {-2, 0, 3, 5, 9};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(*static_cast<int *>(list.GetEntryData(i, nullptr)), sorted[i]);

    // A single entry is already in order, so the comparator must not be called at all.
    EngIndexedList single(0);
    single.Add(&values[0], sizeof(int));
    compare_calls = 0;
    single.Sort(CountingCompare);
    EXPECT_EQ(compare_calls, 0);
}

TEST_F(EngList, IndexedListLeavesCallerBlocksToTheCaller)
{
    // Heap memory, so that a free by the list would show at the later read and again at the final
    // free.
    int *block = static_cast<int *>(malloc(sizeof(int)));
    *block = 42;
    {
        PointerList list;
        ASSERT_EQ(list.AddCallerBlock(block, sizeof(int)), 0);
        int owned = 1;
        // This entry is a copy the list owns, so emptying the list has to tell the two kinds of
        // entry apart.
        list.Add(&owned, sizeof(owned));
        EXPECT_EQ(list.GetEntryData(0, nullptr), block);
        EXPECT_TRUE(list.RemoveAllEntries());
        EXPECT_EQ(list.GetNumEntries(), 0);
        // Emptying drops the capacity too, so the next add allocates afresh and gets index 0.
        EXPECT_EQ(list.GetCapacity(), 0);
        // Still usable after emptying.
        EXPECT_EQ(list.Add(&owned, sizeof(owned)), 0);
    }
    // Still valid after the list is gone (the sanitizer catches a use after free).
    EXPECT_EQ(*block, 42);
    free(block);
}

TEST_F(EngList, SortPointerWithoutData)
{
    _EngIndexedListEntry empty = {nullptr, 0, 0};
    // The sort pointer is the address of a pointer to an entry, which is the form a comparator
    // receives.
    _EngIndexedListEntry *pointer = &empty;
    // The flag decides just whether missing data is reported; the result is null either way.
    EXPECT_EQ(EngIndexedList_GetDataFromSortPointer(&pointer, false), nullptr);
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_EQ(EngIndexedList_GetDataFromSortPointer(&pointer, true), nullptr);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngIndexedList_GetDataFromSortPointer )    No data");
}

// --- Linked list ---

TEST_F(EngList, LinkedListCurrentPosition)
{
    EngLinkedList list;
    EXPECT_EQ(list.GetNumElements(), 0);
    int a = 1, b = 2, c = 3;
    // Add returns the new element's index. The first element becomes current even with false;
    // after that the position moves when true is passed.
    EXPECT_EQ(list.Add(&a, sizeof(a), false), 0);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.Add(&b, sizeof(b), false), 1);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.Add(&c, sizeof(c), true), 2);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(*static_cast<int *>(list.GetCurrentData()), 3);
    EXPECT_EQ(list.GetNumElements(), 3);
    EXPECT_TRUE(list.SetCurrentPos(1));
    EXPECT_EQ(*static_cast<int *>(list.GetCurrentData()), 2);

    // A bad position is reported and the list stays usable.
    EXPECT_FALSE(list.SetCurrentPos(3));
    // The max in the message is the element count, so the highest valid position is 2.
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( SetCurrentPos@EngLinkedList )    Bad pos [max = 3]");
    // A refused position leaves the current one where it was.
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_TRUE(list.IsListOk());
    EXPECT_EQ(list.Add(&a, sizeof(a), false), 3);
}

TEST_F(EngList, LinkedListConstantSize)
{
    EngLinkedList list;
    list.SetElementConstantSize(8);
    char twelve[12] = {};
    EXPECT_EQ(list.Add(twelve, 12, false), -1);
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( EngLinkedList::DoAdd )    Data size is not constant data size (12 != 8)");
    EXPECT_EQ(list.Add(twelve, 8, false), 0);
    // Zero also differs from the constant size 8, but the report names the zero size, not the
    // mismatch.
    EXPECT_EQ(list.Add(twelve, 0, false), -1);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngLinkedList::DoAdd )    Invalid data size 0");

    // The message shows the value as unsigned 32 bits. The failed call also drops the earlier
    // constant of 8, which is why 12 bytes are accepted afterwards.
    list.SetElementConstantSize(-1);
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( SetElementConstantSize@EngLinkedList )    Invalid constant data size 4294967295");
    EXPECT_EQ(list.Add(twelve, 12, false), 1);
}

TEST_F(EngList, LinkedListDataAccess)
{
    EngLinkedList list;
    int a = 10, b = 20;
    list.Add(&a, sizeof(a), false);
    list.Add(&b, sizeof(b), false);

    EXPECT_EQ(*static_cast<int *>(list.GetElementData(1, sizeof(int))), 20);
    // The caller states the size it expects, and a mismatch with the stored 4 bytes gives null
    // instead of data of the wrong width.
    EXPECT_EQ(list.GetElementData(1, 8), nullptr);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( GetElementData@EngLinkedList )    Data size of element 4 is not 8");
    EXPECT_EQ(list.GetElementData(2, sizeof(int)), nullptr);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( GetElement@EngLinkedList )    Bad index 2 [max = 2]");

    int out = 0;
    EXPECT_TRUE(list.CopyElementData(0, sizeof(int), &out));
    EXPECT_EQ(out, 10);
    EXPECT_FALSE(list.CopyElementData(0, sizeof(int), nullptr));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( CopyElementData@EngLinkedList )    Bad parameters.");
    // An 8-byte target against a 4-byte element: the copy is refused rather than cut or padded.
    long long wide = 0;
    EXPECT_FALSE(list.CopyElementData(0, sizeof(wide), &wide));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( CopyElementData@EngLinkedList )    Data size not ok");

    int c = 30;
    EXPECT_TRUE(list.OverwriteData(0, &c, sizeof(c)));
    EXPECT_EQ(*static_cast<int *>(list.GetElementData(0, sizeof(int))), 30);
    EXPECT_FALSE(list.OverwriteData(0, nullptr, sizeof(c)));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( OverwriteData@EngLinkedList )    No data passed in");
    // Overwriting works within the existing block, so the new data must have exactly the stored
    // size.
    EXPECT_FALSE(list.OverwriteData(0, &wide, sizeof(wide)));
    EXPECT_EQ(
        LogLastLine(),
        " <ERROR>  ( OverwriteData@EngLinkedList )    Size not ok (can be updated to re-alloc if desired)");
}

TEST_F(EngList, LinkedListFindsTheFirstEqualBlock)
{
    EngLinkedList list;
    // The value 7 sits at indexes 1 and 2, and the search must report 1.
    int values[] = {4, 7, 7, 9};
    for (int &v : values)
        list.Add(&v, sizeof(v), false);
    struct Case
    {
        int value;
        bool found;
        int index;
    };
    const Case cases[] = {{7, true, 1}, {4, true, 0}, {9, true, 3}, {5, false, -1}};
    for (const Case &c : cases)
    {
        // Preset to -1, which is also what the missing value 5 expects afterwards.
        int index = -1;
        EXPECT_EQ(list.DoesEntryDataExist(&c.value, sizeof(c.value), &index) != 0, c.found) << c.value;
        EXPECT_EQ(index, c.index);
    }
    // Same value but a narrower type: blocks match when their sizes agree as well as their bytes.
    short other_size = 7;
    EXPECT_FALSE(list.DoesEntryDataExist(&other_size, sizeof(other_size), nullptr));
    EXPECT_FALSE(list.DoesEntryDataExist(nullptr, sizeof(int), nullptr));
}

TEST_F(EngList, LinkedListFreesHandedOverBlocks)
{
    EngLinkedList list;
    void *block = malloc(16);
    memset(block, 1, 16);
    // Passing true hands the block over, so the test must not free it. The next check shows that
    // the pointer was kept and not copied.
    EXPECT_EQ(list.AddPointer(&block, 16, true), 0);
    EXPECT_EQ(list.GetElementData(0, 16), block);
    EXPECT_TRUE(list.ReleaseAll());
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.GetNumElements(), 0);
    // The sanitizer's leak check shows that ReleaseAll freed the handed-over block.
    int a = 1;
    list.Add(&a, sizeof(a), false);
    list.Destroy();
    // Destroy leaves the current index at 0 where ReleaseAll leaves -1, so the index is no test
    // for an empty list.
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.Add(&a, sizeof(a), false), 0);
}

// --- Address book ---

TEST_F(EngList, AddressBookIsEmptyHere)
{
    // Construction logs an error but still yields a usable object with no contacts.
    EngAddressBook book(false, false);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngAddressBook@EngAddressBook )    Not implemented.");
    EXPECT_EQ(book.GetNumContacts(), 0);
    EXPECT_EQ(book.GetContact(0), nullptr);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( GetContact@EngAddressBook )    Not setup.");
    // With true a missing name becomes an empty string, and with false it becomes null.
    EXPECT_STREQ(book.GetContactName(0, true), "");
    EXPECT_EQ(book.GetContactName(0, false), nullptr);
}
