// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/large_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

namespace toolkit {
namespace {

size_t pageRounded(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return bytes > SIZE_MAX - page ? 0 : (bytes + page - 1) / page * page;
}

} // namespace

PictureMemory::~PictureMemory() { releaseSpare(); }

PictureMemory::Spare PictureMemory::takeSpare()
{
    std::lock_guard lock(lock_);
    return std::exchange(spare_, Spare {});
}

void* PictureMemory::map(size_t bytes)
{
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

void PictureMemory::unmap(void* block, size_t bytes) noexcept
{
    if (!block)
        return;
    Spare freed { block, pageRounded(bytes) };
    {
        std::lock_guard lock(lock_);
        if (freed.length > spare_.length)
            std::swap(freed, spare_);
    }
    if (freed.block)
        munmap(freed.block, freed.length);
}

void PictureMemory::releaseSpare() noexcept
{
    if (const Spare kept = takeSpare(); kept.block)
        munmap(kept.block, kept.length);
}

} // namespace toolkit
