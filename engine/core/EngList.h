#pragma once
// Two small containers of untyped data blocks: EngIndexedList, a growable array addressed
// by index, and EngLinkedList, a doubly linked list with a current position. Every misuse
// is reported under the operation's own name. EngAddressBook is the contact list built on
// EngIndexedList; this platform has no address book, so it stays empty.

struct _EngIndexedListEntry
{
    void *data;
    int size;
    char owns; // 1: the list allocated the data and frees it; 0: the block is the caller's
};

class EngIndexedList
{
public:
    // A grow step of 0 or less means 64.
    explicit EngIndexedList(int grow_step);
    ~EngIndexedList();
    EngIndexedList(const EngIndexedList &) = delete;
    EngIndexedList &operator=(const EngIndexedList &) = delete;

    // Appends an owned copy of size bytes; the new index, or -1.
    int Add(const void *data, int size);
    // Appends an owned block of size zero bytes; the new index, or -1.
    int AddEmpty(int size);
    int GetNumEntries() const { return m_count; }
    // The entry's data (and size when size_out is given); null and size 0 on failure.
    void *GetEntryData(int index, int *size_out);
    // Sorts when there are two or more entries. The comparison receives pointers to entry
    // pointers; read the data with EngIndexedList_GetDataFromSortPointer.
    void Sort(int (*compare)(const void *, const void *));
    // Frees owned data, leaves the caller's blocks alone, frees entries and the array.
    char RemoveAllEntries();
    void Destroy();
    int GetCapacity() const { return m_capacity; }

protected:
    // The add behind Add and AddEmpty. With data: an owned copy; with zero_fill: an owned
    // zeroed block; with data_pointer: the caller's block *data_pointer, not owned.
    int DoAdd(const void *data, void **data_pointer, int size, char zero_fill);

private:
    _EngIndexedListEntry **m_entries = nullptr;
    int m_count = 0;
    int m_capacity = 0;
    int m_grow_step = 64;
};

// The data of the entry a sort element points to; null for no data or size 0.
void *EngIndexedList_GetDataFromSortPointer(const void *sort_pointer, char complain);

struct _EngLinkedListElement
{
    _EngLinkedListElement *previous;
    _EngLinkedListElement *next;
    void *data;
    int size;
    char owns;
};

class EngLinkedList
{
public:
    EngLinkedList();
    ~EngLinkedList();
    EngLinkedList(const EngLinkedList &) = delete;
    EngLinkedList &operator=(const EngLinkedList &) = delete;

    // Every later block must have this size (0: any size).
    void SetElementConstantSize(int size);
    // Appends an owned copy; the new index, or -1.
    int Add(const void *data, int size, char make_current);
    // Appends the block *data_pointer itself. ReleaseAll frees it whatever its owns flag
    // says, so it must come from malloc (or EngMalloc).
    int AddPointer(void **data_pointer, int size, char make_current);
    int GetNumElements();
    char IsListOk();
    // Any failure leaves no current element and index -1.
    char SetCurrentPos(int index);
    int GetCurrentIndex() const { return m_current_index; }
    void *GetCurrentData() const { return m_current ? m_current->data : nullptr; }
    // The element's data when its stored size equals size.
    void *GetElementData(int index, int size);
    char CopyElementData(int index, int size, void *out);
    char OverwriteData(int index, const void *data, int size);
    // The first element whose size and bytes equal the block.
    char DoesEntryDataExist(const void *data, int size, int *index_out);
    char ReleaseAll();
    // ReleaseAll and all positions cleared; the constant size is kept.
    void Destroy();

private:
    int DoAdd(const void *data, void **data_pointer, int size, char make_current);
    _EngLinkedListElement *GetElement(int index);
    char IsDataSizeOk(const char *name, int size);

    int m_count = 0;
    _EngLinkedListElement *m_head = nullptr;
    _EngLinkedListElement *m_tail = nullptr;
    _EngLinkedListElement *m_current = nullptr;
    int m_current_index = 0;
    int m_constant_size = 0;
};

struct _EngAddressBookPerson
{
    char name[128];
};

class EngAddressBook
{
public:
    EngAddressBook(char a, char b);
    ~EngAddressBook();
    EngAddressBook(const EngAddressBook &) = delete;
    EngAddressBook &operator=(const EngAddressBook &) = delete;

    int GetNumContacts();
    _EngAddressBookPerson *GetContact(int num);
    const char *GetContactName(int num, char empty_if_none);

private:
    EngIndexedList *m_list = nullptr;
    void *m_buffer = nullptr;
};
