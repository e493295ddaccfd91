// The prime engines: trial division with the primes up to a million known,
// and growth of the list set beside libprimesieve's own generation into a
// vector and beside plain trial division of every odd candidate.
#include "primes.h"

#include <benchmark/benchmark.h>
#include <primesieve.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

engines::PrimeList seed()
{
    return engines::PrimeList(std::begin(engines::PrimeSeed), std::end(engines::PrimeSeed));
}

// The primes up to a million, grown once and shared by the factorization runs.
engines::PrimeList& primesToAMillion()
{
    static engines::PrimeList primes = [] {
        engines::PrimeList list = seed();
        std::atomic<bool> stop{false};
        engines::NbresPremCalc(list, 1'000'000, stop);
        return list;
    }();
    return primes;
}

void BM_Factorize(benchmark::State& state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    engines::PrimeList& primes = primesToAMillion();
    std::atomic<bool> stop{false};
    for (auto _ : state)
        benchmark::DoNotOptimize(engines::DecompPremCalc(n, primes, stop));
    state.counters["list_size"] = static_cast<double>(primes.size());
}
BENCHMARK(BM_Factorize)
    ->Arg(999'999'999'989)  // the largest accepted prime
    ->Arg(999'962'000'357)  // 999 979 x 999 983
    ->Arg(999'999'999'999)  // small factors only
    ->Unit(benchmark::kMicrosecond);

// Random twelve-digit numbers, the list held at its size by the memory cap so
// that only trial division is measured (a factor above a million but within
// the default cap would otherwise grow the list, which is growth, measured
// below). Reports the mean time per number and the slowest number.
void BM_FactorizeRandomTwelveDigits(benchmark::State& state)
{
    engines::PrimeList primes = primesToAMillion();
    std::atomic<bool> stop{false};
    engines::DecompPremCalc(999'999'999'989, primes, stop); // the one prime past a million
    const std::uint64_t frozen = primes.size() * sizeof(std::uint64_t);

    std::mt19937_64 random(12345);
    std::uniform_int_distribution<std::uint64_t> numbers(100'000'000'000, 999'999'999'999);
    std::vector<std::uint64_t> batch(1000);
    for (std::uint64_t& n : batch)
        n = numbers(random);

    // Each number's best time over the iterations, so that the slowest
    // number is not confused with a moment the scheduler took the core away.
    std::vector<double> best(batch.size(), 1e300);
    double total = 0;
    std::int64_t count = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(engines::DecompPremCalc(batch[i], primes, stop, {}, frozen));
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count());
            total += took.count();
            ++count;
        }
    }
    state.SetItemsProcessed(count);
    state.counters["mean_us"] = total / static_cast<double>(count);
    state.counters["slowest_us"] = *std::max_element(best.begin(), best.end());
}
BENCHMARK(BM_FactorizeRandomTwelveDigits)->Unit(benchmark::kMillisecond);

void reportList(benchmark::State& state, const std::vector<std::uint64_t>& primes)
{
    const auto size = static_cast<double>(primes.size());
    const auto capacity = static_cast<double>(primes.capacity());
    state.counters["primes"] = size;
    state.counters["capacity_per_size"] = capacity / size;
    state.counters["bytes_per_prime"] = capacity * sizeof(std::uint64_t) / size;
}

// The engine, from the seed primes up to the bound.
void BM_GrowList(benchmark::State& state)
{
    const auto bound = static_cast<std::uint64_t>(state.range(0));
    std::atomic<bool> stop{false};
    engines::PrimeList primes;
    for (auto _ : state) {
        // A fresh block each time, as below: reusing the memory already
        // touched would hide the page faults.
        primes = seed();
        primes.shrink_to_fit();
        engines::NbresPremCalc(primes, bound, stop);
        benchmark::DoNotOptimize(primes.data());
    }
    reportList(state, primes);
}
BENCHMARK(BM_GrowList)->Arg(10'000'000)->Arg(100'000'000)->Arg(1'000'000'000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// libprimesieve's own generation into a vector, for comparison.
void BM_PrimesieveIntoVector(benchmark::State& state)
{
    const auto bound = static_cast<std::uint64_t>(state.range(0));
    std::vector<std::uint64_t> primes;
    for (auto _ : state) {
        primes.clear();
        primes.shrink_to_fit();
        primesieve::generate_primes(bound, &primes);
        benchmark::DoNotOptimize(primes.data());
    }
    reportList(state, primes);
}
BENCHMARK(BM_PrimesieveIntoVector)->Arg(10'000'000)->Arg(100'000'000)->Arg(1'000'000'000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Plain trial division of every odd candidate by the known primes up to its
// square root, one candidate after the other, reading the stop request at
// every division.
void BM_PlainTrialDivision(benchmark::State& state)
{
    const auto bound = static_cast<std::uint64_t>(state.range(0));
    std::atomic<bool> stop{false};
    engines::PrimeList primes;
    for (auto _ : state) {
        primes = seed();
        std::uint64_t c = primes.back();
        while (c < bound) {
            c += 2;
            const auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(c)));
            std::size_t k = 1;
            bool prime = true;
            while (primes[k] <= r && prime) {
                if (c % primes[k] == 0)
                    prime = false;
                else if (++k >= primes.size())
                    break;
                if (stop.load(std::memory_order_relaxed))
                    prime = false;
            }
            if (prime)
                primes.push_back(c);
        }
        benchmark::DoNotOptimize(primes.data());
    }
    reportList(state, primes);
}
BENCHMARK(BM_PlainTrialDivision)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
