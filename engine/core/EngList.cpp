/*
 * Stores untyped data blocks in two ways and builds a contact list on the first. The indexed list
 * keeps an array of pointers to separately allocated entries, so growing or sorting moves only the
 * pointers and the data blocks stay where they are. The linked list chains its elements both ways
 * and keeps a current position, which must be set whenever the list is not empty. In both, the add
 * methods funnel into a DoAdd that completes its allocations before it raises the count, so a
 * failed add leaves the stored elements as they were. The address book never gets a list here, so
 * its queries take their empty paths.
 */
#include "engine/core/EngList.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"

#include <cstdlib>
#include <cstring>

// --- Indexed list ---

EngIndexedList::EngIndexedList(int grow_step)
{
    m_grow_step = grow_step > 0 ? grow_step : 64;
}

EngIndexedList::~EngIndexedList()
{
    RemoveAllEntries();
}

void EngIndexedList::Destroy()
{
    RemoveAllEntries();
}

int EngIndexedList::Add(const void *data, int size)
{
    return DoAdd(data, nullptr, size, false);
}

int EngIndexedList::AddEmpty(int size)
{
    return DoAdd(nullptr, nullptr, size, true);
}

// Appends one entry in one of four forms: a copy, a zeroed block, a borrowed block or, when data
// and data_pointer are null and zero_fill is off, an entry without data. That last form still
// takes an index and stores size 0, and GetEntryData reports it as having no data. Data and
// data_pointer together are refused because ownership would be ambiguous.
int EngIndexedList::DoAdd(const void *data, void **data_pointer, int size, char zero_fill)
{
    if (data && data_pointer)
    {
        DebugError(ENG_FUNC, "Parameters not ok");
        return -1;
    }
    if (size <= 0)
    {
        DebugError(ENG_FUNC, "Data size not ok");
        return -1;
    }
    // The array is created by the first add, so an unused or emptied list holds no array.
    if (!m_entries)
    {
        m_entries = static_cast<_EngIndexedListEntry **>(
            EngMalloc(static_cast<unsigned>(m_grow_step * sizeof(_EngIndexedListEntry *)), ENG_FUNC, true));
        if (!m_entries)
        {
            DebugError(ENG_FUNC, "No memory(1)");
            return -1;
        }
        m_capacity = m_grow_step;
        m_count = 0;
    }
    else if (m_count >= m_capacity)
    {
        // Growth is linear, by the grow step. With a step of 64, the 65th add finds m_count and
        // m_capacity both 64 and moves to an array of 128 pointers. The old array is freed only
        // after the copy, so a failed allocation leaves the list usable.
        int capacity = m_capacity + m_grow_step;
        _EngIndexedListEntry **entries = static_cast<_EngIndexedListEntry **>(
            EngMalloc(static_cast<unsigned>(capacity * sizeof(_EngIndexedListEntry *)), ENG_FUNC, true));
        if (!entries)
        {
            DebugError(ENG_FUNC, "No memory(2)");
            return -1;
        }
        memcpy(entries, m_entries, m_capacity * sizeof(_EngIndexedListEntry *));
        EngFree(m_entries, false, ENG_FUNC);
        m_entries = entries;
        m_capacity = capacity;
    }
    // Slots from m_count upwards must be null. The arrays are allocated zero-filled and the growth
    // step copies only the old capacity, so an occupied slot here means the count and the array
    // disagree.
    if (m_entries[m_count])
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return -1;
    }
    _EngIndexedListEntry *entry =
        static_cast<_EngIndexedListEntry *>(EngMalloc(sizeof(_EngIndexedListEntry), ENG_FUNC, true));
    if (!entry)
    {
        DebugError(ENG_FUNC, "No memory for element");
        return -1;
    }
    // Both owned forms share this branch. Owns is set to 1 only once the block exists, and
    // RemoveAllEntries depends on that flag to decide what to free.
    if (data || zero_fill)
    {
        entry->data = EngMalloc(static_cast<unsigned>(size), ENG_FUNC, zero_fill);
        if (!entry->data)
        {
            EngFree(entry, false, ENG_FUNC);
            DebugError(ENG_FUNC, "No memory for element data");
            return -1;
        }
        if (data)
            memcpy(entry->data, data, static_cast<size_t>(size));
        entry->size = size;
        entry->owns = 1;
    }
    else if (data_pointer)
    {
        entry->data = *data_pointer;
        entry->size = size;
        entry->owns = 0;
    }
    else
    {
        entry->data = nullptr;
        entry->size = 0;
        entry->owns = 0;
    }
    m_entries[m_count] = entry;
    m_count++;
    return m_count - 1;
}

// The size is cleared before any check, so a caller that ignores the null result still sees 0. The
// pointer refers to the stored block itself, not a copy, and an owned block is gone after
// RemoveAllEntries.
void *EngIndexedList::GetEntryData(int index, int *size_out)
{
    if (size_out)
        *size_out = 0;
    if (!m_entries || index < 0 || index >= m_count)
    {
        DebugError(ENG_FUNC, "Entry does not exist (%ld, %ld)", static_cast<long>(index),
                   static_cast<long>(m_count));
        return nullptr;
    }
    _EngIndexedListEntry *entry = m_entries[index];
    if (!entry)
    {
        DebugError(ENG_FUNC, "No element at index %ld", static_cast<long>(index));
        return nullptr;
    }
    if (!entry->data)
    {
        DebugError(ENG_FUNC, "No data at index %ld", static_cast<long>(index));
        return nullptr;
    }
    if (size_out)
        *size_out = entry->size;
    return entry->data;
}

void EngIndexedList::Sort(int (*compare)(const void *, const void *))
{
    if (!m_entries || m_count < 2 || !compare)
        return;
    // Reorders the entry pointers, so an index returned by an earlier add may name another entry
    // afterwards, while data pointers remain valid. qsort promises no order among entries that
    // compare equal.
    qsort(m_entries, static_cast<size_t>(m_count), sizeof(_EngIndexedListEntry *), compare);
}

void *EngIndexedList_GetDataFromSortPointer(const void *sort_pointer, char complain)
{
    // The sort pointer is the address of an array slot, so one dereference gives the entry pointer
    // and a second step reaches the data.
    const _EngIndexedListEntry *entry =
        sort_pointer ? *static_cast<_EngIndexedListEntry *const *>(sort_pointer) : nullptr;
    if (!entry || !entry->data || entry->size == 0)
    {
        if (complain)
            DebugError(ENG_FUNC, "No data");
        return nullptr;
    }
    return entry->data;
}

char EngIndexedList::RemoveAllEntries()
{
    if (m_entries)
    {
        for (int i = 0; i < m_count; i++)
        {
            // An owns value other than 0 or 1 is reported and its data left unfreed; the entry
            // itself is still freed.
            _EngIndexedListEntry *entry = m_entries[i];
            if (!entry)
                continue;
            if (entry->owns == 1)
                EngFree(entry->data, false, ENG_FUNC);
            else if (entry->owns != 0)
                DebugError(ENG_FUNC, "Problem in element data.");
            EngFree(entry, false, ENG_FUNC);
        }
        EngFree(m_entries, false, ENG_FUNC);
    }
    // Clearing the array pointer makes the next add allocate afresh. The grow step is kept, so the
    // list can be used again.
    m_entries = nullptr;
    m_count = 0;
    m_capacity = 0;
    return true;
}

// --- Linked list ---

EngLinkedList::EngLinkedList() = default;

EngLinkedList::~EngLinkedList()
{
    Destroy();
}

void EngLinkedList::SetElementConstantSize(int size)
{
    if (size < 0)
    {
        // The cast through unsigned keeps the printed value at 32 bits: -1 appears as 4294967295
        // even where long has 64 bits.
        DebugError(ENG_FUNC, "Invalid constant data size %lu",
                   static_cast<unsigned long>(static_cast<unsigned>(size)));
        size = 0;
    }
    // Elements already in the list are not checked against the new size; it applies to later calls
    // that go through IsDataSizeOk.
    m_constant_size = size;
}

// The caller passes its own name so that the message names the public operation and not this
// helper.
char EngLinkedList::IsDataSizeOk(const char *name, int size)
{
    if (size <= 0)
    {
        DebugError(name, "Invalid data size %lu", static_cast<unsigned long>(static_cast<unsigned>(size)));
        return false;
    }
    if (m_constant_size != 0 && size != m_constant_size)
    {
        DebugError(name, "Data size is not constant data size (%lu != %lu)", static_cast<unsigned long>(size),
                   static_cast<unsigned long>(m_constant_size));
        return false;
    }
    return true;
}

namespace
{
// Checks only the ends, the count and the current position, so the cost does not grow with the
// list; a broken link in the middle goes unnoticed. An index of -1 passes, as it does after
// ReleaseAll, but a non-empty list without a current element fails.
bool IsConsistent(int count, const _EngLinkedListElement *head, const _EngLinkedListElement *tail,
                  const _EngLinkedListElement *current, int current_index)
{
    if ((head && !tail) || (tail && !head))
        return false;
    if (head && head->previous)
        return false;
    if (tail && tail->next)
        return false;
    if (count == 0 && (head || tail))
        return false;
    if (count > 0 && (!head || !tail))
        return false;
    if (count == 1 && head != tail)
        return false;
    if (count > 1 && (!head->next || !tail->previous))
        return false;
    if (count > 0 && (!current || current_index >= count))
        return false;
    return true;
}
} // namespace

char EngLinkedList::IsListOk()
{
    if (!IsConsistent(m_count, m_head, m_tail, m_current, m_current_index))
    {
        DebugError(ENG_FUNC, "List not ok");
        return false;
    }
    return true;
}

int EngLinkedList::GetNumElements()
{
    return IsListOk() ? m_count : 0;
}

int EngLinkedList::Add(const void *data, int size, char make_current)
{
    return DoAdd(data, nullptr, size, make_current);
}

int EngLinkedList::AddPointer(void **data_pointer, int size, char make_current)
{
    return DoAdd(nullptr, data_pointer, size, make_current);
}

// Appends at the tail. With both data and data_pointer null the element has no data but keeps the
// given size. The element is linked in only after its allocations succeeded, so the error returns
// leave the chain untouched.
int EngLinkedList::DoAdd(const void *data, void **data_pointer, int size, char make_current)
{
    if (!IsListOk() || !IsDataSizeOk("EngLinkedList::DoAdd", size))
        return -1;
    if (data && data_pointer)
    {
        DebugError(ENG_FUNC, "Parameters not ok");
        return -1;
    }
    _EngLinkedListElement *element =
        static_cast<_EngLinkedListElement *>(EngMalloc(sizeof(_EngLinkedListElement), ENG_FUNC, true));
    if (!element)
    {
        DebugError(ENG_FUNC, "No memory for m_list entry");
        return -1;
    }
    if (data)
    {
        element->data = EngMalloc(static_cast<unsigned>(size), ENG_FUNC, false);
        if (!element->data)
        {
            EngFree(element, false, ENG_FUNC);
            DebugError(ENG_FUNC, "No memory for element data");
            return -1;
        }
        memcpy(element->data, data, static_cast<size_t>(size));
        element->owns = 1;
    }
    else if (data_pointer)
    {
        element->data = *data_pointer;
        element->owns = 0;
    }
    element->size = size;
    element->previous = m_tail;
    element->next = nullptr;
    if (m_tail)
        m_tail->next = element;
    else
        m_head = element;
    m_tail = element;
    m_count++;
    // The first element becomes current even without make_current, because IsConsistent rejects a
    // non-empty list that has no current element.
    if (!m_current)
    {
        m_current = m_head;
        m_current_index = 0;
    }
    // Must follow the increase of m_count, since SetCurrentPos refuses an index that is not below
    // the count.
    if (make_current)
        SetCurrentPos(m_count - 1);
    return m_count - 1;
}

_EngLinkedListElement *EngLinkedList::GetElement(int index)
{
    if (index < 0 || index >= m_count)
    {
        DebugError(ENG_FUNC, "Bad index %ld [max = %ld]", static_cast<long>(index),
                   static_cast<long>(m_count));
        return nullptr;
    }
    // Walks from the head, so the cost rises with the index: index 2 follows two next links. The
    // null test inside the loop catches a chain shorter than m_count.
    _EngLinkedListElement *element = m_head;
    for (int i = 0; i < index; i++)
    {
        if (!element)
        {
            DebugError(ENG_FUNC, "List problem");
            return nullptr;
        }
        element = element->next;
    }
    if (!element)
        DebugError(ENG_FUNC, "No element at index %ld", static_cast<long>(index));
    return element;
}

char EngLinkedList::SetCurrentPos(int index)
{
    // A bad index leaves the current position as it was: clearing it would make the list
    // fail its own consistency check and refuse every later operation.
    if (index < 0 || index >= m_count)
    {
        DebugError(ENG_FUNC, "Bad pos [max = %ld]", static_cast<long>(index));
        return false;
    }
    _EngLinkedListElement *element = m_head;
    for (int i = 0; i < index && element; i++)
        element = element->next;
    if (!element)
    {
        DebugError(ENG_FUNC, "List problem");
        m_current = nullptr;
        m_current_index = -1;
        return false;
    }
    m_current = element;
    m_current_index = index;
    return true;
}

// The caller must know the exact stored size; a mismatch gives null. The result is the list's own
// block, valid until ReleaseAll.
void *EngLinkedList::GetElementData(int index, int size)
{
    _EngLinkedListElement *element = GetElement(index);
    if (!element)
        return nullptr;
    if (!element->data)
    {
        DebugError(ENG_FUNC, "No data at index %ld", static_cast<long>(index));
        return nullptr;
    }
    if (element->size != size)
    {
        DebugError(ENG_FUNC, "Data size of element %ld is not %ld", static_cast<long>(element->size),
                   static_cast<long>(size));
        return nullptr;
    }
    return element->data;
}

char EngLinkedList::CopyElementData(int index, int size, void *out)
{
    if (!IsDataSizeOk("EngLinkedList::CopyElementData", size))
        return false;
    if (!out)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    _EngLinkedListElement *element = GetElement(index);
    if (!element)
        return false;
    if (!element->data)
    {
        DebugError(ENG_FUNC, "No data at index %ld", static_cast<long>(index));
        return false;
    }
    if (element->size != size)
    {
        DebugError(ENG_FUNC, "Data size not ok");
        return false;
    }
    memcpy(out, element->data, static_cast<size_t>(size));
    return true;
}

// Replaces the bytes in place, so the block's address and size stay the same and pointers from
// GetElementData see the new content.
char EngLinkedList::OverwriteData(int index, const void *data, int size)
{
    if (!IsDataSizeOk("EngLinkedList::OverwriteData", size))
        return false;
    if (!data)
    {
        DebugError(ENG_FUNC, "No data passed in");
        return false;
    }
    _EngLinkedListElement *element = GetElement(index);
    if (!element)
        return false;
    if (!element->data)
    {
        DebugError(ENG_FUNC, "No data at index %ld", static_cast<long>(index));
        return false;
    }
    if (element->size != size)
    {
        DebugError(ENG_FUNC, "Size not ok (can be updated to re-alloc if desired)");
        return false;
    }
    memcpy(element->data, data, static_cast<size_t>(size));
    return true;
}

char EngLinkedList::DoesEntryDataExist(const void *data, int size, int *index_out)
{
    // Calls IsConsistent directly instead of IsListOk, so null data or an inconsistent list gives
    // a quiet false.
    if (!data || !IsConsistent(m_count, m_head, m_tail, m_current, m_current_index))
        return false;
    if (!IsDataSizeOk("EngLinkedList::DoesEntryDataExist", size))
        return false;
    int index = 0;
    for (_EngLinkedListElement *element = m_head; element; element = element->next, index++)
    {
        // Stops a chain that is longer than the count, including a circular one. With m_count 3,
        // reaching a fourth element at index 3 ends the search.
        if (index >= m_count)
        {
            DebugError(ENG_FUNC, "Checked too many");
            return false;
        }
        // Sizes are compared first so that memcmp never reads past the stored block. The
        // comparison covers raw bytes, so padding inside a structure counts too; index_out is
        // written only on a match.
        if (element->size == size && element->data &&
            memcmp(element->data, data, static_cast<size_t>(size)) == 0)
        {
            if (index_out)
                *index_out = index;
            return true;
        }
    }
    return false;
}

char EngLinkedList::ReleaseAll()
{
    int freed = 0;
    _EngLinkedListElement *element = m_head;
    while (element)
    {
        // The link must be read before the element is freed.
        _EngLinkedListElement *next = element->next;
        // Blocks handed over by AddPointer are freed too.
        free(element->data);
        EngFree(element, false, ENG_FUNC);
        freed++;
        element = next;
    }
    // Compared before m_count is cleared. Having freed more elements than were counted makes the
    // result false, but the list is emptied either way.
    bool ok = freed <= m_count;
    m_count = 0;
    m_head = nullptr;
    m_tail = nullptr;
    m_current = nullptr;
    m_current_index = -1;
    if (!ok)
    {
        DebugError(ENG_FUNC, "Freed too many");
        return false;
    }
    return true;
}

void EngLinkedList::Destroy()
{
    // ReleaseAll leaves the current index at -1; the assignments below return it to 0, its value
    // in a newly built list.
    ReleaseAll();
    m_count = 0;
    m_head = nullptr;
    m_tail = nullptr;
    m_current = nullptr;
    m_current_index = 0;
}

// --- Address book ---

EngAddressBook::EngAddressBook(char, char)
{
    // Only reports; m_list and m_buffer keep their null initialisers, so GetNumContacts gives 0
    // and GetContact gives null with 'NSTP'.
    DebugErrorCode(ENG_FUNC, 'NIMP');
}

EngAddressBook::~EngAddressBook()
{
    if (m_list)
    {
        m_list->RemoveAllEntries();
        delete m_list;
    }
    m_list = nullptr;
    EngFree(m_buffer, false, ENG_FUNC);
    m_buffer = nullptr;
}

int EngAddressBook::GetNumContacts()
{
    return m_list ? m_list->GetNumEntries() : 0;
}

_EngAddressBookPerson *EngAddressBook::GetContact(int num)
{
    if (!m_list)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    // Checked here so that a bad number is reported as a contact number, before GetEntryData would
    // report it as a list index.
    if (num < 0 || num >= m_list->GetNumEntries())
    {
        DebugError(ENG_FUNC, "Bad contact num %d (%d)", num, m_list->GetNumEntries());
        return nullptr;
    }
    return static_cast<_EngAddressBookPerson *>(m_list->GetEntryData(num, nullptr));
}

const char *EngAddressBook::GetContactName(int num, char empty_if_none)
{
    _EngAddressBookPerson *person = GetContact(num);
    // With empty_if_none the caller can use the result as a string without a null test.
    if (!person)
        return empty_if_none ? "" : nullptr;
    return person->name;
}
