// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for pictures and the files they come from. A picture of the whole screen is megabytes;
// such blocks are mapped on their own, their pages made in one call when they are mapped, and
// given back to the system once they are freed. A new block then costs no page faults, which
// were most of what loading a background cost, and memory stays flat however often the
// backgrounds change.
//
// The block freed last is kept until the message loop next waits (releaseSpareBlock): a
// background that replaces another is decoded into the pages of the one it replaces, which the
// kernel need not clear again, and the game holds no more memory once it is idle.
//
// Not huge pages: on virtual machines whose host takes back the guest's free memory, a fresh huge
// page took up to 30 ms to touch, in a third of the game's starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace toolkit {

// Blocks of at least this many bytes are mapped on their own.
constexpr size_t kLargeBlock = size_t(2) << 20;

// Throws std::bad_alloc. Its contents are undefined, as a heap block's are.
void* mapLargeBlock(size_t bytes);
void unmapLargeBlock(void* block, size_t bytes) noexcept;
// Gives the kept block back to the system, if there is one.
void releaseSpareBlock() noexcept;

// The largest block asked for since the last reset: with it a test shows that no damaged file
// makes a decoder ask for more than the limits allow.
size_t largestBlockAskedFor();
void resetLargestBlockAskedFor();

template<typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template<typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept { }

    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) < kLargeBlock)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(mapLargeBlock(n * sizeof(T)));
    }

    void deallocate(T* block, size_t n) noexcept
    {
        if (n * sizeof(T) < kLargeBlock)
            std::allocator<T>().deallocate(block, n);
        else
            unmapLargeBlock(block, n * sizeof(T));
    }

    // An element made without a value is left as it is: a picture about to be overwritten whole
    // is not filled first (a mapped block starts zeroed, one from the heap does not).
    template<typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template<typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) { return true; }
};

} // namespace toolkit
