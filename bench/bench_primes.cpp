// The prime engines beside their peers, in one run: growth of the list beside
// libprimesieve's count of the same range on as many threads and on one (the
// floor), trial division and the factorization flow beside GNU factor run as
// a process, the stop latency of a long growth and a timed run on a large list.
//
// Every engine call is given the memory cap as the program's calculation
// service holds it: asked of the system once, at the start. (The engines'
// default argument asks the system again at every call, a system call that
// costs over half as much as trial division of a typical twelve-digit number.)
//
// The factorizations are measured in CPU time, each iteration paired with a
// GNU factor process on the same numbers. The engine's side is the process's
// CPU time (every thread) across the calls. factor's side is the CPU time
// that wait4 reports for that child alone, user and system, less that of the
// same program run on an empty input: starting a program (exec, dynamic
// loading, exit) is a cost the engine, called in-process, never pays. The
// Time column of these benchmarks is the engine's CPU time per iteration
// (manual time); the counters give both sides per iteration and their ratio.
#include "bench_memory.h"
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
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The whole process's CPU time so far (every thread), in seconds.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The memory cap as the program passes it: read once.
std::uint64_t programCap()
{
    static const std::uint64_t cap = engines::defaultPrimeListCap();
    return cap;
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

// Numbers, one a line, in a file for factor's standard input: written before
// any timing, removed at the end.
class NumbersFile {
public:
    explicit NumbersFile(const std::vector<std::uint64_t>& numbers)
    {
        const int fd = mkstemp(path_);
        if (fd < 0) {
            path_[0] = '\0';
            return;
        }
        std::string text;
        for (std::uint64_t n : numbers)
            text += std::to_string(n) + '\n';
        written_ = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
    }
    ~NumbersFile()
    {
        if (path_[0] != '\0')
            unlink(path_);
    }
    NumbersFile(const NumbersFile&) = delete;
    NumbersFile& operator=(const NumbersFile&) = delete;

    bool written() const { return written_; }
    const char* path() const { return path_; }

private:
    char path_[32] = "/tmp/bench_primes_XXXXXX";
    bool written_ = false;
};

struct ProcessTimes {
    double cpu = -1; // user and system; negative when the run failed
    double wall = -1;
};

// One GNU factor process reading `input` on its standard input, its output
// going to /dev/null; no shell, the program is started directly.
ProcessTimes runFactor(const char* input)
{
    ProcessTimes times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char program[] = "factor";
    char* argv[] = {program, nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            times.wall = secondsSince(start);
            const auto seconds = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
            };
            times.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return times;
}

// factor on `input`, and on nothing: the first run's CPU time less the
// second's is its work on the numbers.
struct FactorTimes {
    double cpu = -1;      // net of the program's start; negative when a run failed
    double startCpu = -1; // the run on an empty input
    double wall = -1;     // the first run's, start included
};

FactorTimes factorTimes(const char* input)
{
    const ProcessTimes full = runFactor(input);
    const ProcessTimes empty = runFactor("/dev/null");
    if (full.cpu < 0 || empty.cpu < 0)
        return {};
    return {full.cpu - empty.cpu, empty.cpu, full.wall};
}

// The engine's side and factor's, added up over the iterations of a paired
// benchmark, and reported per iteration.
struct PairedTimes {
    double engineCpu = 0;
    double engineWall = 0;
    double factorCpu = 0;
    double factorStartCpu = 0;
    double factorWall = 0;

    // False when factor failed.
    bool add(double cpu, double wall, const FactorTimes& factor)
    {
        engineCpu += cpu;
        engineWall += wall;
        factorCpu += factor.cpu;
        factorStartCpu += factor.startCpu;
        factorWall += factor.wall;
        return factor.cpu >= 0;
    }

    void report(benchmark::State& state) const
    {
        const auto perIterationMs = [](double seconds) {
            return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
        };
        state.counters["engine_cpu_ms"] = perIterationMs(engineCpu);
        state.counters["factor_cpu_ms"] = perIterationMs(factorCpu);
        state.counters["engine_per_factor"] = engineCpu / factorCpu;
        state.counters["factor_start_cpu_ms"] = perIterationMs(factorStartCpu);
        state.counters["engine_wall_ms"] = perIterationMs(engineWall);
        state.counters["factor_wall_ms"] = perIterationMs(factorWall);
    }
};

// The factorization flow as the program runs it, from the seed primes:
// every number in turn, the list growing as the factorizations grow it; a
// fresh list at each iteration. Also reports the peak growth of the resident
// size while factorizing.
void BM_FactorizeAsTheProgramDoes(benchmark::State& state)
{
    const std::vector<std::uint64_t>& numbers = twelveDigitNumbers();
    const NumbersFile input(numbers);
    if (!input.written()) {
        state.SkipWithError("numbers file");
        return;
    }
    const std::uint64_t cap = programCap();
    PairedTimes times;
    long peakAbove = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKiB("VmRSS:");
        const Clock::time_point start = Clock::now();
        const double cpuStart = processCpuSeconds();
        engines::PrimeList primes;
        std::atomic<bool> stop{false};
        for (std::uint64_t n : numbers)
            benchmark::DoNotOptimize(engines::DecompPremCalc(n, primes, stop, std::nullopt, cap));
        const double cpu = processCpuSeconds() - cpuStart;
        const double wall = secondsSince(start);
        peakAbove = std::max(peakAbove, statusKiB("VmHWM:") - before);
        state.SetIterationTime(cpu);
        if (!times.add(cpu, wall, factorTimes(input.path()))) {
            state.SkipWithError("factor failed");
            return;
        }
    }
    times.report(state);
    state.counters["peak_growth_MiB"] = static_cast<double>(peakAbove) / 1024.0;
}
BENCHMARK(BM_FactorizeAsTheProgramDoes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Trial division alone: the list reaches GrowToFactorUpTo before the
// timing, so that no factorization grows it (the walk reads only the primes
// up to a million, the square root of twelve-digit numbers). Each iteration
// factorizes the 10 000 numbers, paired with factor on them.
//
// Then, untimed, each number's own time: reading a CPU clock is a system
// call of the same order as one number's whole factorization, so this
// profile is in wall time, each number's best over ten rounds (its run when
// the scheduler left it alone), reported with GNU factor's CPU time per
// number on the three slowest, each fed 50 000 times to one factor process
// (net of its start, the best of three processes).
void BM_FactorizeTwelveDigits(benchmark::State& state)
{
    const std::vector<std::uint64_t>& numbers = twelveDigitNumbers();
    const NumbersFile input(numbers);
    if (!input.written()) {
        state.SkipWithError("numbers file");
        return;
    }
    const std::uint64_t cap = programCap();
    engines::PrimeList primes;
    std::atomic<bool> stop{false};
    engines::NbresPremCalc(primes, engines::GrowToFactorUpTo, stop, std::nullopt, cap);
    PairedTimes times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = processCpuSeconds();
        for (std::uint64_t n : numbers)
            benchmark::DoNotOptimize(engines::DecompPremCalc(n, primes, stop, std::nullopt, cap));
        const double cpu = processCpuSeconds() - cpuStart;
        const double wall = secondsSince(start);
        state.SetIterationTime(cpu);
        if (!times.add(cpu, wall, factorTimes(input.path()))) {
            state.SkipWithError("factor failed");
            return;
        }
    }
    times.report(state);

    std::vector<double> best(numbers.size(), 1e300);
    for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(engines::DecompPremCalc(numbers[i], primes, stop, std::nullopt, cap));
            best[i] = std::min(best[i], secondsSince(start) * 1e6);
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
        constexpr std::size_t copies = 50'000;
        const NumbersFile same(std::vector<std::uint64_t>(copies, numbers[i]));
        double factorBest = 1e300;
        for (int run = 0; run < 3; ++run) {
            const double cpu = factorTimes(same.path()).cpu;
            if (cpu >= 0)
                factorBest = std::min(factorBest, cpu);
        }
        state.counters["slow" + rank + "_n"] = static_cast<double>(numbers[i]);
        state.counters["slow" + rank + "_us"] = best[i];
        state.counters["slow" + rank + "_factor_us"] = factorBest * 1e6 / copies;
    }
}
BENCHMARK(BM_FactorizeTwelveDigits)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The engine grows a fresh list from the seed primes up to the bound,
// sieving on ParallelSieve::threadsToUse() threads and appending on the
// calling one; its peers are libprimesieve counting the same primes on as
// many threads, and on one. Wall time and the whole process's CPU time are
// both reported: the growth's threads can make the first small and the second
// large. Run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true and compare the medians.
// Also reported: the peak growth of the resident size during a growth, and
// how much of the grown list huge pages back.
void BM_GrowList(benchmark::State& state)
{
    const auto bound = static_cast<std::uint64_t>(state.range(0));
    const std::uint64_t cap = programCap();
    std::atomic<bool> stop{false};
    engines::PrimeList primes;
    long peakAbove = 0;
    long hugeKiB = 0;
    for (auto _ : state) {
        // Fresh memory each time: pages already touched would hide the cost
        // of adding storage.
        state.PauseTiming();
        primes.resetToSeed();
        // Given back to the system, whatever the allocator would keep.
        malloc_trim(0);
        resetPeak();
        const long before = statusKiB("VmRSS:");
        state.ResumeTiming();
        engines::NbresPremCalc(primes, bound, stop, std::nullopt, cap);
        state.PauseTiming();
        peakAbove = std::max(peakAbove, statusKiB("VmHWM:") - before);
        hugeKiB = rollupKiB("AnonHugePages:");
        state.ResumeTiming();
    }
    state.counters["threads"] = engines::ParallelSieve::threadsToUse();
    state.counters["primes"] = static_cast<double>(primes.size());
    state.counters["bytes_per_prime"] =
        static_cast<double>(primes.memoryBytes()) / static_cast<double>(primes.size());
    state.counters["peak_growth_MiB"] = static_cast<double>(peakAbove) / 1024.0;
    state.counters["huge_MiB"] = static_cast<double>(hugeKiB) / 1024.0;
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
// the time from the request to the engine's return, the worst and the median
// of the iterations.
void BM_StopLatency(benchmark::State& state)
{
    const auto delay = std::chrono::milliseconds(state.range(0));
    const std::uint64_t cap = programCap();
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        engines::PrimeList primes;
        std::atomic<bool> stop{false};
        Clock::time_point ended;
        std::thread worker([&] {
            engines::NbresPremCalc(primes, 100'000'000'000, stop, std::nullopt, cap);
            ended = Clock::now();
        });
        std::this_thread::sleep_for(delay);
        const Clock::time_point requested = Clock::now();
        stop.store(true);
        worker.join();
        latenciesMs.push_back(std::chrono::duration<double, std::milli>(ended - requested).count());
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    const std::size_t middle = latenciesMs.size() / 2;
    state.counters["median_stop_ms"] = latenciesMs.size() % 2 == 1
        ? latenciesMs[middle]
        : (latenciesMs[middle - 1] + latenciesMs[middle]) / 2;
    state.counters["worst_stop_ms"] = latenciesMs.back();
}
BENCHMARK(BM_StopLatency)->Arg(50)->Arg(500)->Arg(3'000)->Iterations(5)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The quick attempt's 30-tick deadline on a list of 200 million primes:
// a timed growth and a timed factorization must end by the deadline (plus
// the time to see it).
void BM_TimedRunOnALargeList(benchmark::State& state)
{
    const std::uint64_t cap = programCap();
    engines::PrimeList primes;
    std::atomic<bool> stop{false};
    // The 200 000 000th prime is 4 222 234 741.
    engines::NbresPremCalc(primes, 4'222'234'741, stop, std::nullopt, cap);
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
                    engines::DecompPremCalc(999'999'999'989, primes, stop, deadline, cap));
            else
                engines::NbresPremCalc(primes, 999'999'999'999, stop, deadline, cap);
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
