// The prime engines beside their peers, in one run: growth of the list beside
// libprimesieve's count of the same range on as many threads and on one (the
// floor), trial division and the factorization flow beside GNU factor run as
// a process, the stop latency of a long growth and a timed run on a large list.
#include "parallel_sieve.h"
#include "primes.h"
#include "ticks.h"

#include <benchmark/benchmark.h>
#include <primesieve.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The 10 000 random twelve-digit numbers of every factorization figure.
const std::vector<std::uint64_t>& twelveDigitNumbers()
{
    static const std::vector<std::uint64_t> numbers = [] {
        std::mt19937_64 random(12345);
        std::uniform_int_distribution<std::uint64_t> pick(100'000'000'000, 999'999'999'999);
        std::vector<std::uint64_t> list(10'000);
        for (std::uint64_t& n : list)
            n = pick(random);
        return list;
    }();
    return numbers;
}

// Seconds that one GNU factor process takes for the numbers given on its
// standard input (written to a file first, so that writing is not timed);
// its output goes to /dev/null. No shell: the program is started directly.
double factorSeconds(const std::vector<std::uint64_t>& numbers)
{
    char path[] = "/tmp/bench_primes_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return -1;
    std::string text;
    for (std::uint64_t n : numbers)
        text += std::to_string(n) + '\n';
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);

    double seconds = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, path, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char program[] = "factor";
    char* argv[] = {program, nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (written && posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            seconds = secondsSince(start);
    }
    posix_spawn_file_actions_destroy(&actions);
    unlink(path);
    return seconds;
}

// The factorization flow as the program runs it, from the seed primes:
// every number in turn, the list growing as the factorizations grow it.
// Runs in a child process so that its peak memory is its own; reports the
// seconds and the child's peak resident memory in MiB.
void BM_FactorizeAsTheProgramDoes(benchmark::State& state)
{
    const std::vector<std::uint64_t>& numbers = twelveDigitNumbers();
    double seconds = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            engines::PrimeList primes;
            std::atomic<bool> stop{false};
            const Clock::time_point start = Clock::now();
            for (std::uint64_t n : numbers)
                benchmark::DoNotOptimize(engines::DecompPremCalc(n, primes, stop));
            const double took = secondsSince(start);
            const bool sent = write(pipeFds[1], &took, sizeof took) == sizeof took;
            _exit(sent ? 0 : 1);
        }
        close(pipeFds[1]);
        double took = -1;
        if (read(pipeFds[0], &took, sizeof took) != sizeof took)
            took = -1;
        close(pipeFds[0]);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        seconds = took;
        peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    const double factor = factorSeconds(numbers);
    state.counters["engine_s"] = seconds;
    state.counters["factor_s"] = factor;
    state.counters["engine_per_factor"] = seconds / factor;
    state.counters["peak_MiB"] = peakMiB;
}
BENCHMARK(BM_FactorizeAsTheProgramDoes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Trial division alone: the list reaches GrowToFactorUpTo before the
// timing, so that no factorization grows it (the walk reads only the primes
// up to a million, the square root of twelve-digit numbers). Each number's
// best time over ten rounds, so that the scheduler taking the core away is
// not taken for a slow number; reported with GNU factor's time per number on
// the three slowest, each fed 10 000 times to one factor process.
void BM_FactorizeTwelveDigits(benchmark::State& state)
{
    const std::vector<std::uint64_t>& numbers = twelveDigitNumbers();
    engines::PrimeList primes;
    std::atomic<bool> stop{false};
    engines::NbresPremCalc(primes, engines::GrowToFactorUpTo, stop);
    std::vector<double> best(numbers.size(), 1e300);
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round) {
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const Clock::time_point start = Clock::now();
                benchmark::DoNotOptimize(engines::DecompPremCalc(numbers[i], primes, stop));
                best[i] = std::min(best[i], secondsSince(start) * 1e6);
            }
        }
    }
    std::vector<std::size_t> order(numbers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return best[a] < best[b]; });
    double mean = 0;
    for (double us : best)
        mean += us;
    state.counters["mean_us"] = mean / static_cast<double>(best.size());
    state.counters["p99_us"] = best[order[order.size() * 99 / 100]];
    state.counters["max_us"] = best[order.back()];
    for (int k = 0; k < 3; ++k) {
        const std::size_t i = order[order.size() - 1 - static_cast<std::size_t>(k)];
        const std::string rank = std::to_string(k + 1);
        state.counters["slow" + rank + "_n"] = static_cast<double>(numbers[i]);
        state.counters["slow" + rank + "_us"] = best[i];
        state.counters["slow" + rank + "_factor_us"] =
            factorSeconds(std::vector<std::uint64_t>(10'000, numbers[i])) * 1e6 / 10'000;
    }
}
BENCHMARK(BM_FactorizeTwelveDigits)->Iterations(1)->Unit(benchmark::kMillisecond);

// The engine grows a fresh list from the seed primes up to the bound,
// sieving on ParallelSieve::threadsToUse() threads and appending on the
// calling one; its peers are libprimesieve counting the same primes on as
// many threads, and on one. Wall time and the whole process's CPU time are
// both reported: the growth's threads can make the first small and the second
// large. Run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true and compare the medians.
void BM_GrowList(benchmark::State& state)
{
    const auto bound = static_cast<std::uint64_t>(state.range(0));
    std::atomic<bool> stop{false};
    engines::PrimeList primes;
    for (auto _ : state) {
        // Fresh memory each time: pages already touched would hide the cost
        // of adding storage.
        state.PauseTiming();
        primes.resetToSeed();
        state.ResumeTiming();
        engines::NbresPremCalc(primes, bound, stop);
    }
    state.counters["threads"] = engines::ParallelSieve::threadsToUse();
    state.counters["primes"] = static_cast<double>(primes.size());
    state.counters["bytes_per_prime"] =
        static_cast<double>(primes.memoryBytes()) / static_cast<double>(primes.size());
}
BENCHMARK(BM_GrowList)->ArgName("bound")->Arg(1'000'000'000)->Arg(10'000'000'000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_CountPrimes(benchmark::State& state)
{
    const auto bound = static_cast<std::uint64_t>(state.range(0));
    const auto threads = static_cast<int>(state.range(1));
    primesieve::set_num_threads(threads);
    std::uint64_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = primesieve::count_primes(0, bound));
    state.counters["threads"] = threads;
    state.counters["primes"] = static_cast<double>(count);
}
BENCHMARK(BM_CountPrimes)->ArgNames({"bound", "threads"})
    ->ArgsProduct({{1'000'000'000, 10'000'000'000}, {1, static_cast<std::int64_t>(engines::ParallelSieve::threadsToUse())}})
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A growth to 10^11 stopped from another thread after `delay` milliseconds:
// the time from the request to the engine's return.
void BM_StopLatency(benchmark::State& state)
{
    const auto delay = std::chrono::milliseconds(state.range(0));
    double worstMs = 0;
    for (auto _ : state) {
        engines::PrimeList primes;
        std::atomic<bool> stop{false};
        Clock::time_point ended;
        std::thread worker([&] {
            engines::NbresPremCalc(primes, 100'000'000'000, stop);
            ended = Clock::now();
        });
        std::this_thread::sleep_for(delay);
        const Clock::time_point requested = Clock::now();
        stop.store(true);
        worker.join();
        worstMs = std::max(worstMs,
                           std::chrono::duration<double, std::milli>(ended - requested).count());
    }
    state.counters["worst_stop_ms"] = worstMs;
}
BENCHMARK(BM_StopLatency)->Arg(50)->Arg(500)->Arg(3'000)->Iterations(5)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The quick attempt's 30-tick deadline on a list of 200 million primes:
// a timed growth and a timed factorization must end by the deadline (plus
// the time to see it).
void BM_TimedRunOnALargeList(benchmark::State& state)
{
    engines::PrimeList primes;
    std::atomic<bool> stop{false};
    // The 200 000 000th prime is 4 222 234 741.
    engines::NbresPremCalc(primes, 4'222'234'741, stop);
    const platform::TickSource& clock = platform::steadyTicks();
    double worstOverMs = -1e300;
    for (auto _ : state) {
        for (bool factorize : {false, true}) {
            stop = false;
            // Starting on a fresh tick, the deadline passes 31 ticks later,
            // once the clock reads more than 30 ticks on.
            const std::int64_t before = clock.ticks();
            std::int64_t now = before;
            while (now == before)
                now = clock.ticks();
            const Clock::time_point start = Clock::now();
            const engines::Deadline deadline{now + 30, clock};
            if (factorize)
                benchmark::DoNotOptimize(
                    engines::DecompPremCalc(999'999'999'989, primes, stop, deadline));
            else
                engines::NbresPremCalc(primes, 999'999'999'999, stop, deadline);
            const double overMs = secondsSince(start) * 1e3 - 31'000.0 / 60;
            worstOverMs = std::max(worstOverMs, overMs);
        }
    }
    state.counters["primes_before"] = 200e6;
    state.counters["worst_ms_past_deadline"] = worstOverMs;
}
BENCHMARK(BM_TimedRunOnALargeList)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
