// Pictures' buffers in pages of their own.
// How the device draws, file by file: platform/d3d9/README.md.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

// A buffer of 64 KiB or more (a card face's picture and anything larger) is mapped for itself and
// its pages go back to the system the moment it is let go. From the heap, a let-go picture would
// stay there as a hole that the pictures OpenGL makes next (a little larger, with their smaller
// levels) do not fit, and each loading would leave the heap larger by what it decoded.
constexpr size_t OWN_PAGES_BYTES = 64u << 10;

template <class T> struct OwnPagesAllocator
{
    using value_type = T;
    OwnPagesAllocator() = default;
    template <class U> OwnPagesAllocator(const OwnPagesAllocator<U> &) {}
    T *allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes < OWN_PAGES_BYTES)
            return static_cast<T *>(::operator new(bytes));
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T *>(p);
    }
    void deallocate(T *p, size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes < OWN_PAGES_BYTES)
            ::operator delete(p);
        else
            munmap(p, bytes);
    }
    template <class U> bool operator==(const OwnPagesAllocator<U> &) const { return true; }
    template <class U> bool operator!=(const OwnPagesAllocator<U> &) const { return false; }
};

template <class T> using PictureBuffer = std::vector<T, OwnPagesAllocator<T>>;
