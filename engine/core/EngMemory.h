#pragma once
// Heap blocks with owner names, and an owned fixed-capacity string.

// A heap block of size bytes, zero-filled when zero is true. Null (reported under owner)
// for size 0 or when memory runs out.
void *EngMalloc(unsigned size, const char *owner, char zero);
void EngFree(void *p, char complain_if_null, const char *owner);
// A copy of src in an EngMalloc block. Null for null src; an empty src is refused only with complain.
char *EngMallocStringFromString(const char *src, char complain, const char *owner);
void EngZeroMemory(void *p, unsigned n);

class EngMemAnsiString
{
public:
    EngMemAnsiString(int max_length, const char *owner);
    ~EngMemAnsiString();
    EngMemAnsiString(const EngMemAnsiString &) = delete;
    EngMemAnsiString &operator=(const EngMemAnsiString &) = delete;

    void Alloc(int max_length, const char *owner);
    void Free();
    char *Get();
    void Set(const char *s);
    void Clear();
    char &operator[](int i);
    int GetMaxLength() const { return m_max_length; }

private:
    char *m_buffer = nullptr;
    int m_max_length = 0;
};
