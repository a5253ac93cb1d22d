// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/large_blocks.h"

#include <atomic>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace toolkit {
namespace {

std::atomic<size_t> largestAskedFor { 0 };

// The kept block, the larger of those freed since the loop last waited. Pictures are made on the
// loading threads too.
struct Spare {
    void* block = nullptr;
    size_t length = 0;
};
std::mutex spareLock;
Spare spare;

Spare takeSpare()
{
    std::lock_guard lock(spareLock);
    return std::exchange(spare, Spare {});
}

size_t pageRounded(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return bytes > SIZE_MAX - page ? 0 : (bytes + page - 1) / page * page;
}

} // namespace

void* mapLargeBlock(size_t bytes)
{
    for (size_t seen = largestAskedFor.load(std::memory_order_relaxed);
         bytes > seen && !largestAskedFor.compare_exchange_weak(seen, bytes, std::memory_order_relaxed);) { }
    const size_t length = pageRounded(bytes);
    if (length < bytes)
        throw std::bad_alloc();
    if (const Spare kept = takeSpare(); kept.length >= length) {
        if (kept.length > length)
            munmap(static_cast<char*>(kept.block) + length, kept.length - length);
        return kept.block;
    } else if (kept.block) {
        munmap(kept.block, kept.length);
    }
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
    // Each block is written whole the moment it is made (a file read into it, a picture decoded
    // into it), so the kernel makes all its pages in one call instead of a page fault every 4 KB.
    // Kernels before 5.14 refuse the advice; their pages come as they are written.
    madvise(block, length, MADV_POPULATE_WRITE);
#endif
    return block;
}

void unmapLargeBlock(void* block, size_t bytes) noexcept
{
    if (!block)
        return;
    Spare freed { block, pageRounded(bytes) };
    {
        std::lock_guard lock(spareLock);
        if (freed.length > spare.length)
            std::swap(freed, spare);
    }
    if (freed.block)
        munmap(freed.block, freed.length);
}

void releaseSpareBlock() noexcept
{
    if (const Spare kept = takeSpare(); kept.block)
        munmap(kept.block, kept.length);
}

size_t largestBlockAskedFor() { return largestAskedFor.load(std::memory_order_relaxed); }

void resetLargestBlockAskedFor() { largestAskedFor.store(0, std::memory_order_relaxed); }

} // namespace toolkit
