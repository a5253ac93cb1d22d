// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for pictures and the files they come from. A picture of the whole screen is megabytes;
// such blocks are mapped on their own, their pages made in one call when they are mapped, and
// given back to the system once they are freed. A new block then costs no page faults, which
// were most of what loading a background cost, and memory stays flat however often the
// backgrounds change.
//
// The block freed last is kept until the message loop next waits (releaseSpare): a background
// that replaces another is decoded into the pages of the one it replaces, which the kernel need
// not clear again, and the game holds no more memory once it is idle.
//
// Not huge pages: on virtual machines whose host takes back the guest's free memory, a fresh huge
// page took up to 30 ms to touch, in a third of the game's starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace toolkit {

// Blocks of at least this many bytes are mapped on their own.
constexpr size_t kLargeBlock = size_t(2) << 20;

// The large blocks of one program: the application owns it (the start-up's read-ahead makes it
// before, and hands it over). Pictures are made on loading threads too.
class PictureMemory {
public:
    PictureMemory() = default;
    ~PictureMemory();
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;

    // Throws std::bad_alloc. Its contents are undefined, as a heap block's are.
    void* map(size_t bytes);
    void unmap(void* block, size_t bytes) noexcept;
    // Gives the kept block back to the system, if there is one.
    void releaseSpare() noexcept;

private:
    struct Spare {
        void* block = nullptr;
        size_t length = 0;
    };
    Spare takeSpare();

    std::mutex lock_;
    Spare spare_; // the larger of the blocks freed since the loop last waited
};

// Blocks below kLargeBlock, and every block of an allocator without picture memory, come from the
// heap. Containers hand the allocator on with their contents (a picture scaled from another is made
// in the same memory), and each block holds its memory alive.
template<typename T>
struct LargeBlockAllocator {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    LargeBlockAllocator() = default;
    explicit LargeBlockAllocator(std::shared_ptr<PictureMemory> memory) noexcept : memory(std::move(memory)) { }
    template<typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>& other) noexcept : memory(other.memory) { }

    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        if (!memory || n * sizeof(T) < kLargeBlock)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(memory->map(n * sizeof(T)));
    }

    void deallocate(T* block, size_t n) noexcept
    {
        if (!memory || n * sizeof(T) < kLargeBlock)
            std::allocator<T>().deallocate(block, n);
        else
            memory->unmap(block, n * sizeof(T));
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

    template<typename U>
    friend bool operator==(const LargeBlockAllocator& a, const LargeBlockAllocator<U>& b)
    {
        return a.memory == b.memory;
    }

    std::shared_ptr<PictureMemory> memory;
};

} // namespace toolkit
