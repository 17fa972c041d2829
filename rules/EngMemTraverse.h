#pragma once
// EngMemTraverse: a bounded cursor over a memory block, with which the compact state of a game
// is written and read. Every read or write of n bytes must fit in the block (position + n <=
// size); one that does not is refused and reported.

class EngMemTraverse
{
public:
    // With a block: wraps it (not owned). Without: allocates size bytes zero-filled (owned).
    // Size 0 reports "No size." and leaves no block.
    EngMemTraverse(unsigned size, void *block);
    ~EngMemTraverse();
    EngMemTraverse(const EngMemTraverse &) = delete;
    EngMemTraverse &operator=(const EngMemTraverse &) = delete;

    // Copy n bytes at the position and advance; false with a report without a block or when
    // the bytes do not fit.
    char Set(const void *source, unsigned n);
    char Get(void *target, unsigned n);
    char GetFloat(float *value);
    char GetEInt(int *value);
    char GetChar(char *value);
    unsigned GetCurrentPos();
    // True when the whole block was traversed; an owned block is released either way.
    char Finished();
    void Free();
    void *GetData() const { return m_data; }
    unsigned GetSize() const { return m_size; }

private:
    char Fits(const char *name, unsigned n);

    void *m_data = nullptr;
    char m_owned = 0;
    unsigned m_size = 0;
    unsigned m_pos = 0;
};
