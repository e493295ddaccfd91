#pragma once
// Large storage that fills quickly: memory mapped from the system in whole
// regions of 2 MiB, each aligned on 2 MiB and asked to be backed by huge
// pages (madvise(MADV_HUGEPAGE), which most distributions' kernels honour
// for memory that asks). Filling fresh memory costs one page fault a page:
// 512 of them for 2 MiB of ordinary 4 KiB pages, one for a huge page. Where
// the system refuses huge pages (turned off, or no such call), the region
// works the same with ordinary pages.
#include <cstddef>

namespace platform {

inline constexpr std::size_t HugePageBytes = std::size_t{1} << 21;

// A fresh region of `bytes` (a multiple of HugePageBytes), aligned on
// HugePageBytes, its pages not touched yet. Throws std::bad_alloc when the
// system gives no memory.
void* mapHugeRegion(std::size_t bytes);
// Gives back a region that mapHugeRegion made, with the same size.
void unmapHugeRegion(void* region, std::size_t bytes) noexcept;

// The request for huge pages on a new region: 0 when granted, as madvise
// answers. Tests install another one (nullptr restores the system's) to see
// what is asked or to play a system that refuses; safe from any thread.
using HugePageRequest = int (*)(void* region, std::size_t bytes);
void setHugePageRequest(HugePageRequest request);

} // namespace platform
