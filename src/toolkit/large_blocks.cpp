// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/large_blocks.h"

#include <atomic>

#include <sys/mman.h>
#include <unistd.h>

namespace toolkit {
namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

std::atomic<size_t> largestAskedFor { 0 };

size_t pageRounded(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// What is mapped for a block: whole small pages, or whole huge pages where that wastes at most an
// eighth of the block. A tail of small pages costs a page fault for every 4 KB touched, which on
// some virtual machines is most of the time a new full-screen picture takes (1920 x 1080 x 4 bytes
// is 92 KB short of four huge pages).
size_t mappedLength(size_t bytes)
{
    const size_t small = pageRounded(bytes);
    if (small > SIZE_MAX - kHugePage)
        return small;
    const size_t huge = (small + kHugePage - 1) & ~(kHugePage - 1);
    return huge - small <= small / 8 ? huge : small;
}

} // namespace

void* mapLargeBlock(size_t bytes)
{
    for (size_t seen = largestAskedFor.load(std::memory_order_relaxed);
         bytes > seen && !largestAskedFor.compare_exchange_weak(seen, bytes, std::memory_order_relaxed);) { }
    const size_t length = mappedLength(bytes);
    if (length < bytes || length > SIZE_MAX - kHugePage)
        throw std::bad_alloc();
    // Map a huge page more than needed, then trim both ends so the block starts on a huge page.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
#ifdef MADV_HUGEPAGE
    // Only advice: where huge pages are off, the block works the same with small ones.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(aligned);
}

void unmapLargeBlock(void* block, size_t bytes) noexcept
{
    if (block)
        munmap(block, mappedLength(bytes));
}

size_t largestBlockAskedFor() { return largestAskedFor.load(std::memory_order_relaxed); }

void resetLargestBlockAskedFor() { largestAskedFor.store(0, std::memory_order_relaxed); }

} // namespace toolkit
