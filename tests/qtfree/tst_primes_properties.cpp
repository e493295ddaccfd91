// Properties of the prime engines over many random inputs, checked against an
// independent sieve, and their behaviour when another thread asks them to stop.
#include "primes.h"

#include "check.h"
#include "cpu_time.h"
#include "give_up.h"
#include "ticks.h"

#include <primesieve.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using engines::GrowthEnd;
using engines::PrimeList;

namespace {

void check(bool ok, const char* what, std::uint64_t detail = 0, qtfree::Where where = {})
{
    qtfree::check(ok, [&] { return std::string(what) + " (" + std::to_string(detail) + ")"; }, where);
}

// Past every bound used below, past the largest factor up to which a
// factorization grows the list, and past what the caps below let a list hold.
constexpr std::uint64_t SieveEnd = 10'100'000;

constexpr std::size_t CapCount = 300'000;

// The primes up to SieveEnd by the plain sieve of Eratosthenes over odd numbers.
std::vector<std::uint64_t> referencePrimes()
{
    std::vector<std::uint8_t> compositeOdd(SieveEnd / 2 + 1, 0);
    std::vector<std::uint64_t> primes{2};
    for (std::uint64_t x = 3; x <= SieveEnd; x += 2) {
        if (compositeOdd[x / 2])
            continue;
        primes.push_back(x);
        for (std::uint64_t m = x * x; m <= SieveEnd; m += 2 * x)
            compositeOdd[m / 2] = 1;
    }
    return primes;
}

const std::vector<std::uint64_t>& reference()
{
    static const std::vector<std::uint64_t> primes = referencePrimes();
    return primes;
}

PrimeList seed()
{
    return PrimeList();
}

PrimeList referencePrefix(std::size_t count)
{
    PrimeList primes;
    primes.clear();
    for (std::size_t k = 0; k < count; ++k)
        primes.push_back(reference()[k]);
    return primes;
}

// How many primes there are up to x.
std::size_t referenceCountUpTo(std::uint64_t x)
{
    return static_cast<std::size_t>(
        std::upper_bound(reference().begin(), reference().end(), x) - reference().begin());
}

// The list holds exactly the first count primes.
bool holdsTheFirstPrimes(const PrimeList& list, std::size_t count)
{
    return list.size() == count && count <= reference().size() &&
           std::equal(list.begin(), list.end(), reference().begin());
}

// The list holds exactly the primes from 2 to its last element.
bool isCompletePrefix(const PrimeList& list)
{
    return list.size() >= 4 && holdsTheFirstPrimes(list, list.size());
}

// Prime by trial division over the reference primes; good up to SieveEnd^2.
bool isPrime(std::uint64_t x)
{
    if (x < 2)
        return false;
    for (std::uint64_t p : reference()) {
        if (p * p > x)
            return true;
        if (x % p == 0)
            return x == p;
    }
    return true;
}

// A memory cap that lets a list hold at least count primes (with room for
// the few gaps it keeps apart).
std::uint64_t capFor(std::size_t count)
{
    return PrimeList::memoryBytesFor(count) + 64;
}

// How many primes a growth from the seed reaches under the cap.
std::size_t countUnder(std::uint64_t cap)
{
    std::atomic<bool> stop{false};
    PrimeList primes = seed();
    engines::NbresPremCalc(primes, SieveEnd, stop, {}, cap);
    return primes.size();
}

// Where the list ends after factorizing n from the seed primes, when nothing
// caps it: at the last prime that trial division tried, or at the last
// factor when that one is at most GrowToFactorUpTo.
std::uint64_t expectedListEnd(std::uint64_t n)
{
    std::uint64_t end = 7;
    std::uint64_t w = n;
    for (std::uint64_t p : reference()) {
        if (w == 1)
            break;
        end = std::max(end, p);
        if (p * p > w) {
            if (w <= engines::GrowToFactorUpTo)
                end = std::max(end, w);
            break;
        }
        while (w % p == 0)
            w /= p;
    }
    return end;
}

// n is the product of the factors, ascending and all prime.
void checkFactorization(std::uint64_t n, const std::vector<std::uint64_t>& factors)
{
    unsigned __int128 product = 1;
    bool prime = true;
    for (std::uint64_t f : factors) {
        product *= f;
        prime = prime && isPrime(f);
    }
    check(product == n, "factors multiply back", n);
    check(prime, "every factor is prime", n);
    check(std::is_sorted(factors.begin(), factors.end()), "factors ascend", n);
}

void randomNumbersFactorBackExactly(std::mt19937_64& random)
{
    std::uniform_int_distribution<std::uint64_t> numbers(2, 999'999'999'999);
    std::atomic<bool> stop{false};
    // Growth is allowed while the list stays within about CapCount primes;
    // larger factors are taken without growing.
    const std::uint64_t cap = capFor(CapCount);
    const std::size_t limit = countUnder(cap);

    PrimeList shared = seed();
    for (int k = 0; k < 150; ++k) {
        const std::uint64_t n = numbers(random);
        checkFactorization(n, engines::DecompPremCalc(n, shared, stop, {}, cap));
    }
    for (std::uint64_t n : {999'999'999'989ull, 999'966'000'289ull, 999'962'000'357ull,
                            999'999'999'999ull, 549'755'813'888ull /* 2^39 */}) {
        checkFactorization(n, engines::DecompPremCalc(n, shared, stop, {}, cap));
    }
    check(isCompletePrefix(shared), "a shared list stays complete", shared.size());
    check(!stop, "an unstopped run leaves the stop request clear");

    // From the seed, the list ends where trial division ended, or at the
    // last factor when that is small, unless the cap ends it first.
    for (int k = 0; k < 40; ++k) {
        // Every fourth number has its last factor within the growth bound.
        const std::uint64_t n = k % 4 == 0 ? numbers(random) % engines::GrowToFactorUpTo * 100'003
                                           : numbers(random);
        if (n < 2)
            continue;
        PrimeList primes = seed();
        const std::vector<std::uint64_t> factors = engines::DecompPremCalc(n, primes, stop, {}, cap);
        checkFactorization(n, factors);
        check(isCompletePrefix(primes), "the list stays complete", n);
        const std::uint64_t end = expectedListEnd(n);
        if (referenceCountUpTo(end) <= limit)
            check(primes.back() == end, "the list ends where trial division ended", n);
        else
            check(primes.size() == limit, "the cap ends the list", n);
    }
}

void growthHoldsExactlyThePrimesUpToTheFirstOddNotBelowTheBound(std::mt19937_64& random)
{
    std::uniform_int_distribution<std::size_t> starts(4, 100'000);
    std::uniform_int_distribution<std::uint64_t> bounds(0, 2'000'000);
    std::atomic<bool> stop{false};
    for (int k = 0; k < 40; ++k) {
        const std::size_t start = k % 4 == 0 ? 4 : starts(random);
        const std::uint64_t bound = k % 5 == 0 ? 0 : bounds(random);
        PrimeList primes = referencePrefix(start);
        const std::uint64_t last = primes.back();

        const engines::PrimeGrowth result = engines::NbresPremCalc(primes, bound, stop);

        std::size_t expected = start;
        if (bound == 0)
            expected = start + 1;
        else if (bound > last)
            expected = referenceCountUpTo(bound | 1);
        check(holdsTheFirstPrimes(primes, expected), "growth holds exactly the expected primes",
              bound);
        check(result.lastPrime == primes.back() && result.end == GrowthEnd::Finished,
              "growth reports its last prime", bound);
    }

    // Under a cap the list ends with its storage full, still complete.
    for (std::size_t capCount : {4u, 5u, 1'000u, 77'777u}) {
        const std::uint64_t cap = referencePrefix(capCount).memoryBytes();
        PrimeList primes = seed();
        const engines::PrimeGrowth result = engines::NbresPremCalc(primes, 2'000'000, stop, {}, cap);
        check(result.end == GrowthEnd::MemoryFull, "the cap ends the growth", capCount);
        check(isCompletePrefix(primes) && primes.size() >= capCount,
              "the cap keeps a complete list", capCount);
        check(primes.memoryBytes() <= cap && primes.size() == primes.capacity(),
              "the list fills its storage under the cap", primes.size());
    }
    check(!stop, "growth leaves the stop request clear");
}

// A cap near the edges of the list's storage, with a growth from the seed
// that shares its sieving among threads: the list takes whole chunks only (a
// region of 2 MiB counts whole, one byte short of it takes none of it), ends
// with its storage full and under the cap, and holds every prime up to there
// across the edge between the small chunks and the regions.
void capEndsAGrowthWithWholeRegions()
{
    constexpr std::uint64_t smallEnd = 2'047 * PrimeList::BlockPrimes; // the primes the small chunks hold
    constexpr std::uint64_t regionPrimes = PrimeList::RegionBlocks * PrimeList::BlockPrimes;
    // The one gap the list keeps apart below 10^9, from 2 to 3.
    const std::uint64_t apart = PrimeList{2, 3}.memoryBytes() - PrimeList::memoryBytesFor(2);
    struct Case {
        std::uint64_t cap;
        std::uint64_t count;
    };
    const Case cases[] = {
        {PrimeList::memoryBytesFor(smallEnd + 1) + apart - 1, smallEnd},
        {PrimeList::memoryBytesFor(smallEnd + 1) + apart, smallEnd + regionPrimes},
        {PrimeList::memoryBytesFor(smallEnd + regionPrimes + 1) + apart + 100, smallEnd + 2 * regionPrimes},
    };
    for (const Case& c : cases) {
        std::atomic<bool> stop{false};
        PrimeList primes = seed();
        const engines::PrimeGrowth result = engines::NbresPremCalc(primes, 1'000'000'000, stop, {}, c.cap);
        check(result.end == GrowthEnd::MemoryFull && primes.size() == c.count &&
                  primes.capacity() == c.count,
              "the cap takes whole regions", primes.size());
        check(primes.memoryBytes() <= c.cap, "the list stays under the cap", primes.memoryBytes());
        primesieve::iterator sieve;
        bool exact = true;
        for (const std::uint64_t p : primes)
            exact = exact && p == sieve.next_prime();
        check(exact && result.lastPrime == primes.back(), "the list under the cap is exact", c.count);
    }
}

// Runs work on one thread while another sets the stop request once
// beforeStop has returned; returns the processor time, in milliseconds, that
// the process spent between the stop and the end of the work (zero when the
// work ended first): the work done after the stop, which waiting for a
// processor does not swell.
template <typename Work, typename Wait>
double runAndStop(Work work, Wait beforeStop, std::atomic<bool>& stop)
{
    std::atomic<bool> stopped{false};
    double ended = 0;
    double stoppedAt = 0;
    bool endedFirst = false;
    std::thread worker([&] {
        work();
        ended = TestSupport::processCpuMs();
        endedFirst = !stopped.load();
    });
    std::thread stopper([&] {
        beforeStop();
        stoppedAt = TestSupport::processCpuMs();
        stopped.store(true);
        stop.store(true);
    });
    worker.join();
    stopper.join();
    return endedFirst ? 0.0 : std::max(0.0, ended - stoppedAt);
}

// The same with the stop set after delay, wherever the work then stands.
template <typename Work>
double runAndStop(Work work, std::chrono::microseconds delay, std::atomic<bool>& stop)
{
    return runAndStop(work, [delay] { std::this_thread::sleep_for(delay); }, stop);
}

// A clock that stands still, so that a deadline at its end never passes, and
// counts how often a run reads it: a growth reads it as it goes, after each
// part of the primes it appends and while it waits for its sieving threads.
class WatchedClock final : public platform::TickSource {
public:
    std::int64_t ticks() const override
    {
        {
            const std::lock_guard lock(mutex_);
            ++reads_;
        }
        read_.notify_all();
        return 0;
    }

    // Until the clock has been read count times; false when that never came.
    bool waitForReads(int count) const
    {
        std::unique_lock lock(mutex_);
        return read_.wait_for(lock, std::chrono::milliseconds(TestSupport::giveUpMs),
                              [&] { return reads_ >= count; });
    }

    engines::Deadline never() const { return {std::numeric_limits<std::int64_t>::max(), *this}; }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable read_;
    mutable int reads_ = 0;
};

void stopFromAnotherThreadLeavesConsistentResults()
{
    using std::chrono::microseconds;

    // Growth towards the largest accepted bound under a cap: a stop (or the
    // cap) ends it with a complete list.
    for (int delay : {0, 100, 300, 1'000, 3'000}) {
        std::atomic<bool> stop{false};
        PrimeList primes = seed();
        engines::PrimeGrowth result{};
        runAndStop(
            [&] {
                result = engines::NbresPremCalc(primes, 999'999'999'999, stop, {},
                                                capFor(CapCount));
            },
            microseconds(delay), stop);
        check(result.end != GrowthEnd::Finished, "a stopped growth is not finished", delay);
        check(result.lastPrime == primes.back(), "a stopped growth reports its last prime", delay);
        check(isCompletePrefix(primes), "a stopped growth keeps a complete list", delay);
        check(stop, "the stop request stays set", delay);
    }

    // 2 x the largest prime below 2^22: the list grows to it unless stopped
    // first; the result is then exact or the single 0.
    const std::uint64_t prime = reference()[referenceCountUpTo(1u << 22) - 1];
    for (int delay : {0, 30, 100, 300, 1'000, 3'000, 10'000}) {
        std::atomic<bool> stop{false};
        PrimeList primes = seed();
        std::vector<std::uint64_t> factors;
        runAndStop([&] { factors = engines::DecompPremCalc(2 * prime, primes, stop); },
                   microseconds(delay), stop);
        const bool exact = factors == std::vector<std::uint64_t>{2, prime};
        check(exact || factors == std::vector<std::uint64_t>{0},
              "a factorization ends exact or with the single 0", delay);
        check(isCompletePrefix(primes), "a stopped factorization keeps a complete list", delay);
        check(!exact || primes.back() == prime, "an exact factorization grew to its factor", delay);
    }
}

// A growth under way ends soon after the request. It is stopped once it has
// read its clock a few times (some millions of primes in), and has room for
// 200 million primes, seconds of work at full speed: a stopping thread that
// runs late on a loaded machine still finds it under way.
void stopEndsALongGrowthPromptly()
{
    std::atomic<bool> stop{false};
    PrimeList primes = seed();
    engines::PrimeGrowth result{};
    const WatchedClock clock;
    bool underWay = false;
    const double ms = runAndStop(
        [&] {
            result = engines::NbresPremCalc(primes, 999'999'999'999, stop, clock.never(),
                                            capFor(200'000'000));
        },
        // Its first readings come before the sieving starts.
        [&] { underWay = clock.waitForReads(32); }, stop);
    std::printf("processor time after a stop: %.3f ms, %llu primes\n", ms,
                static_cast<unsigned long long>(primes.size()));
    check(underWay, "the growth got under way");
    check(result.end == GrowthEnd::Stopped, "a long growth ends by the stop",
          static_cast<std::uint64_t>(result.end));
    // Generous for sanitizer builds on a loaded machine: the sieving threads
    // each end the part of their segment in hand.
    check(ms < 250.0, "a stop is honoured promptly", static_cast<std::uint64_t>(ms));
    check(result.lastPrime == primes.back(), "a stopped growth reports its last prime");
    const std::size_t known = std::min<std::size_t>(primes.size(), reference().size());
    check(std::equal(primes.begin(), primes.iteratorAt(known), reference().begin()) &&
              std::adjacent_find(primes.begin(), primes.end(), std::greater_equal<>()) ==
                  primes.end(),
          "a stopped growth keeps an ascending list of the first primes");
}

} // namespace

int main()
{
    const std::uint64_t seedValue = std::random_device{}();
    std::printf("random seed: %llu\n", static_cast<unsigned long long>(seedValue));
    std::mt19937_64 random(seedValue);

    randomNumbersFactorBackExactly(random);
    growthHoldsExactlyThePrimesUpToTheFirstOddNotBelowTheBound(random);
    capEndsAGrowthWithWholeRegions();
    stopFromAnotherThreadLeavesConsistentResults();
    stopEndsALongGrowthPromptly();

    return qtfree::report();
}
