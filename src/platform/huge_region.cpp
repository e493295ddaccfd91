#include "huge_region.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace platform {
namespace {

int adviseHugePages(void* region, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    return madvise(region, bytes, MADV_HUGEPAGE);
#else
    (void)region;
    (void)bytes;
    return -1;
#endif
}

std::atomic<HugePageRequest> currentRequest{&adviseHugePages};

} // namespace

void* mapHugeRegion(std::size_t bytes)
{
    // The system aligns a mapping on a page only: map one huge page more and
    // give back what lies outside the aligned region.
    const std::size_t mapped = bytes + HugePageBytes;
    void* const start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (first + HugePageBytes - 1) & ~std::uintptr_t{HugePageBytes - 1};
    const std::size_t head = aligned - first;
    const std::size_t tail = mapped - head - bytes;
    if (head != 0)
        munmap(start, head);
    if (tail != 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* const region = reinterpret_cast<void*>(aligned);
    // A refusal leaves ordinary pages, which serve the same.
    currentRequest.load(std::memory_order_relaxed)(region, bytes);
    return region;
}

void unmapHugeRegion(void* region, std::size_t bytes) noexcept
{
    if (region != nullptr)
        munmap(region, bytes);
}

void setHugePageRequest(HugePageRequest request)
{
    currentRequest.store(request != nullptr ? request : &adviseHugePages, std::memory_order_relaxed);
}

} // namespace platform
