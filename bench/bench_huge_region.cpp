// The cost of filling fresh memory: 64 MiB written one byte a page, in a
// plain mapping (ordinary pages, one fault each) and in regions that ask for
// huge pages, as the prime list's storage does. The mappings are made and
// given back outside the timing; huge_MiB tells how much of the regions the
// system backed with huge pages (0 where it refuses them).
#include "bench_memory.h"
#include "huge_region.h"

#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstddef>

namespace {

constexpr std::size_t Bytes = std::size_t{64} << 20;

void touch(char* memory)
{
    for (std::size_t at = 0; at < Bytes; at += 4096)
        memory[at] = 1;
    benchmark::ClobberMemory();
}

void BM_TouchPlainMapping(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        void* memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            state.SkipWithError("mmap");
            return;
        }
        state.ResumeTiming();
        touch(static_cast<char*>(memory));
        state.PauseTiming();
        munmap(memory, Bytes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TouchPlainMapping)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TouchHugeRegions(benchmark::State& state)
{
    long hugeKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        void* memory = platform::mapHugeRegion(Bytes);
        state.ResumeTiming();
        touch(static_cast<char*>(memory));
        state.PauseTiming();
        hugeKiB = rollupKiB("AnonHugePages:");
        platform::unmapHugeRegion(memory, Bytes);
        state.ResumeTiming();
    }
    state.counters["huge_MiB"] = static_cast<double>(hugeKiB) / 1024.0;
}
BENCHMARK(BM_TouchHugeRegions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
