#include "primes.h"

#include "divisor_table.h"
#include "parallel_sieve.h"
#include "ticks.h"

#include <primesieve.hpp>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <unistd.h>

namespace engines {
namespace {

constexpr std::uint64_t FourGiB = std::uint64_t{1} << 32;

// Division steps between two readings of the stop request (well under a
// microsecond of work), and between two readings of the clock, which costs
// more than a step.
constexpr std::uint64_t StopEverySteps = 256;
constexpr std::uint64_t ClockEverySteps = 1024;

// Growths over a span this wide or wider share the sieving among threads:
// below it a single thread takes a few tens of milliseconds at most.
constexpr std::uint64_t ParallelSpan = std::uint64_t{1} << 27;

// How often a growth waiting for its sieving threads looks at the stop
// request and the clock.
constexpr std::chrono::milliseconds WaitSlice{2};

// The stop request, and in a timed run the deadline, as one check.
class StopCheck {
public:
    StopCheck(std::atomic<bool>& stop, const std::optional<Deadline>& deadline)
        : stop_(stop), deadline_(deadline ? &*deadline : nullptr)
    {
    }

    // After some division steps: true when the run must end.
    bool afterSteps(std::uint64_t count)
    {
        steps_ += count;
        if (deadline_ && steps_ >= nextClockRead_) {
            nextClockRead_ = steps_ + ClockEverySteps;
            readClock();
        }
        return requested();
    }

    // Now, reading the clock in a timed run: true when the run must end.
    bool now()
    {
        if (deadline_)
            readClock();
        return requested();
    }

    // The stop request alone, without the clock.
    bool requested() const { return stop_.load(std::memory_order_relaxed); }

    std::atomic<bool>& flag() { return stop_; }

private:
    void readClock()
    {
        if (deadline_->clock.ticks() > deadline_->endTicks)
            stop_.store(true);
    }

    std::atomic<bool>& stop_;
    const Deadline* deadline_;
    std::uint64_t steps_ = 0;
    std::uint64_t nextClockRead_ = ClockEverySteps;
};

// The most primes the list may hold under the cap. Gaps kept in the side
// table count as they stand: the few that a growth adds (one per gap above
// 510, a handful below 10^12) may pass the cap by their 16 bytes each.
std::uint64_t countUnderCap(const PrimeList& primes, std::uint64_t memoryCapBytes)
{
    const std::uint64_t sideTable =
        primes.memoryBytes() - PrimeList::memoryBytesFor(primes.capacity());
    if (memoryCapBytes < sideTable)
        return 0;
    return PrimeList::countWithin(memoryCapBytes - sideTable);
}

// Appends the primes of [first, last) that fit under limit, the most primes
// the list may hold. False when not all of them fit.
bool appendUnder(PrimeList& primes, const std::uint64_t* first, const std::uint64_t* last,
                 std::uint64_t limit)
{
    const std::uint64_t room = limit > primes.size() ? limit - primes.size() : 0;
    const auto count = static_cast<std::uint64_t>(last - first);
    const std::uint64_t taken = std::min(room, count);
    try {
        for (std::uint64_t k = 0; k < taken; ++k)
            primes.push_back(first[k]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return taken == count;
}

// Appends every prime above the last element up to target on this thread,
// one buffer of the sieve (a few thousand primes, well under a millisecond)
// at a time, checking the stop request and the deadline between buffers. A
// buffer that is ready when a stop is seen is dropped: those are the
// candidates under test.
GrowthEnd growHere(PrimeList& primes, std::uint64_t target, StopCheck& check, std::uint64_t limit)
{
    primesieve::iterator sieve(primes.back() + 1, target);
    for (;;) {
        sieve.generate_next_primes();
        const std::uint64_t* first = sieve.primes_;
        const std::uint64_t* last = first + sieve.size_;
        const std::uint64_t* end = std::upper_bound(first, last, target);
        const bool reached = end != last || *(last - 1) == target;
        if (check.now())
            return GrowthEnd::Stopped;
        if (!appendUnder(primes, first, end, limit))
            return GrowthEnd::MemoryFull;
        if (reached)
            return GrowthEnd::Finished;
    }
}

// The same with the sieving shared among threads, the segments appended in
// order as they come. Waiting for a segment, the growth still looks at the
// stop request and the clock every WaitSlice.
GrowthEnd growShared(PrimeList& primes, std::uint64_t target, StopCheck& check,
                     std::uint64_t limit, unsigned threads)
{
    ParallelSieve sieve(primes.back() + 1, target, check.flag(), threads);
    for (std::uint64_t k = 0; k < sieve.segments(); ++k) {
        const ParallelSieve::Segment* segment = nullptr;
        while ((segment = sieve.waitFor(k, WaitSlice)) == nullptr) {
            if (check.now())
                return GrowthEnd::Stopped;
        }
        if (check.now() || segment->state == ParallelSieve::Segment::Abandoned)
            return GrowthEnd::Stopped;
        if (segment->state == ParallelSieve::Segment::Failed) {
            try {
                std::rethrow_exception(segment->error);
            } catch (const std::bad_alloc&) {
                return GrowthEnd::MemoryFull;
            }
        }
        const PrimeRun& run = segment->run;
        const std::uint64_t room = limit > primes.size() ? limit - primes.size() : 0;
        const std::uint64_t taken = std::min(room, run.size());
        try {
            primes.append(run, taken);
        } catch (const std::bad_alloc&) {
            return GrowthEnd::MemoryFull;
        }
        if (taken < run.size())
            return GrowthEnd::MemoryFull;
        sieve.release(k);
    }
    return GrowthEnd::Finished;
}

// Appends every prime above the last element up to target (odd, above the
// last element).
GrowthEnd growTo(PrimeList& primes, std::uint64_t target, StopCheck& check, std::uint64_t limit)
{
    if (check.now())
        return GrowthEnd::Stopped;
    if (primes.size() >= limit)
        return GrowthEnd::MemoryFull;
    const unsigned threads = ParallelSieve::threadsToUse();
    if (threads > 1 && target - primes.back() >= ParallelSpan)
        return growShared(primes, target, check, limit, threads);
    return growHere(primes, target, check, limit);
}

// Appends the one prime that follows the last element. A stop already
// requested, or a deadline already passed, ends the search before a prime is
// found; a stop that comes during the search drops the candidate.
GrowthEnd growByOne(PrimeList& primes, StopCheck& check, std::uint64_t limit)
{
    if (check.now())
        return GrowthEnd::Stopped;
    if (primes.size() >= limit)
        return GrowthEnd::MemoryFull;
    const std::uint64_t last = primes.back();
    primesieve::iterator sieve(last + 1, last + 10'000);
    const std::uint64_t next = sieve.next_prime();
    if (check.now())
        return GrowthEnd::Stopped;
    return appendUnder(primes, &next, &next + 1, limit) ? GrowthEnd::Finished
                                                       : GrowthEnd::MemoryFull;
}

// The floor of the square root of w.
std::uint64_t isqrt(std::uint64_t w)
{
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(w)));
    while (r > 0 && (r > 0xFFFFFFFFu || r * r > w))
        --r;
    while (r < 0xFFFFFFFFu && (r + 1) * (r + 1) <= w)
        ++r;
    return r;
}

// d divides w, for an odd d, without a division: the quotient w * d^-1
// (mod 2^64) is the true one, and so times d fits 64 bits, only when d
// divides w.
bool divides(std::uint64_t d, std::uint64_t w)
{
    const std::uint64_t q = w * inverseOf(d);
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(q) * d) >> 64) == 0;
}

// The odd primes in order for trial division: first the table of
// reciprocals, then the rest of the list, then past the list from the sieve.
// Every prime taken past the list is appended as it comes, so the list keeps
// every prime that was tried; once the cap refuses one, no later one is
// appended, so the list never holds a gap.
class DivisorWalk {
public:
    DivisorWalk(PrimeList& primes, std::uint64_t limit, StopCheck& check)
        : primes_(primes), table_(primes.divisorTable()), limit_(limit), check_(check)
    {
        table_.extend(primes_);
    }

    // The next prime that divides w or exceeds r, the square root of w;
    // nothing when a stop ends the walk.
    std::optional<std::uint64_t> next(std::uint64_t w, std::uint64_t r)
    {
        if (j_ < table_.size()) {
            const std::optional<std::uint64_t> d = inTable(w, r);
            if (!d || *d != 0)
                return d;
        }
        while (j_ < primes_.size()) {
            if (!inList_ || inList_->index() != j_)
                inList_ = primes_.iteratorAt(j_);
            const std::uint64_t d = **inList_;
            ++*inList_;
            ++j_;
            if (d > r || divides(d, w))
                return d;
            if (check_.afterSteps(1))
                return std::nullopt;
        }
        for (;;) {
            if (!pastTheList_)
                pastTheList_.emplace(primes_.back() + 1, std::max(r, primes_.back()) + 1);
            const std::uint64_t d = pastTheList_->next_prime();
            if (appending_ && !appendUnder(primes_, &d, &d + 1, limit_))
                appending_ = false;
            if (appending_)
                j_ = primes_.size();
            if (d > r || divides(d, w))
                return d;
            if (check_.afterSteps(1))
                return std::nullopt;
        }
    }

    bool appending() const { return appending_; }

private:
    // The walk over the table: the prime found, 0 when the table ends first,
    // nothing on a stop.
    std::optional<std::uint64_t> inTable(std::uint64_t w, std::uint64_t r)
    {
        const DivisorTable::Entry* entries = table_.entries();
        const std::uint32_t* divisors = table_.primes();
        const std::uint64_t size = table_.size();
        // The first prime above r ends the walk: the search itself needs to
        // test divisibility alone.
        const std::uint64_t end =
            static_cast<std::uint64_t>(std::upper_bound(divisors + j_, divisors + size, r) - divisors);
        std::uint64_t j = j_;
        while (j < end) {
            const std::uint64_t stretchEnd = std::min(end, j + StopEverySteps);
            const std::uint64_t from = j;
            for (; j < stretchEnd; ++j) {
                if (w * entries[j].inverse <= entries[j].limit) {
                    j_ = j + 1;
                    return divisors[j];
                }
            }
            if (check_.afterSteps(j - from)) {
                j_ = j;
                return std::nullopt;
            }
        }
        if (end < size) {
            j_ = end + 1;
            return divisors[end];
        }
        j_ = size;
        return 0;
    }

    PrimeList& primes_;
    DivisorTable& table_;
    std::uint64_t limit_;
    StopCheck& check_;
    std::uint64_t j_ = 1; // the list index of the next prime to try (2 is done apart)
    std::optional<PrimeList::const_iterator> inList_;
    std::optional<primesieve::iterator> pastTheList_;
    bool appending_ = true;
};

} // namespace

std::uint64_t defaultPrimeListCap()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return FourGiB;
    const std::uint64_t quarter =
        static_cast<std::uint64_t>(pages) / 4 * static_cast<std::uint64_t>(pageSize);
    return std::min(FourGiB, quarter);
}

PrimeGrowth NbresPremCalc(PrimeList& primes, std::uint64_t bound, std::atomic<bool>& stop,
                          const std::optional<Deadline>& deadline, std::uint64_t memoryCapBytes)
{
    assert(primes.size() >= 4 && primes.back() % 2 == 1);
    StopCheck check(stop, deadline);
    GrowthEnd end = GrowthEnd::Finished;
    if (bound == 0)
        end = growByOne(primes, check, countUnderCap(primes, memoryCapBytes));
    else if (bound > primes.back())
        // Candidates are odd: the last one tested is the first odd number not
        // below the bound.
        end = growTo(primes, bound | 1, check, countUnderCap(primes, memoryCapBytes));
    return {primes.back(), end};
}

std::vector<std::uint64_t> DecompPremCalc(std::uint64_t n, PrimeList& primes,
                                          std::atomic<bool>& stop,
                                          const std::optional<Deadline>& deadline,
                                          std::uint64_t memoryCapBytes)
{
    if (static_cast<std::int64_t>(n) <= 1)
        return {n == 1 ? std::uint64_t{1} : std::uint64_t{0}};
    assert(primes.size() >= 4 && primes.back() % 2 == 1);

    StopCheck check(stop, deadline);
    const std::vector<std::uint64_t> stopped{0};
    // The first division step would see a stop already requested or a
    // deadline already passed.
    if (check.now())
        return stopped;

    std::vector<std::uint64_t> factors;
    std::uint64_t w = n;
    for (; (w & 1) == 0; w >>= 1)
        factors.push_back(2);

    const std::uint64_t limit = countUnderCap(primes, memoryCapBytes);
    DivisorWalk walk(primes, limit, check);
    while (w != 1) {
        const std::uint64_t r = isqrt(w);
        const std::optional<std::uint64_t> d = walk.next(w, r);
        if (!d)
            return stopped;
        if (*d > r) {
            // No prime up to its square root divides w: w is prime.
            factors.push_back(w);
            if (w <= GrowToFactorUpTo && w > primes.back() && walk.appending() &&
                growTo(primes, w, check, limit) == GrowthEnd::Stopped)
                return stopped;
            break;
        }
        // The same prime again, for repeated factors; the quotient is exact,
        // so the multiplication by the inverse gives it.
        const std::uint64_t inverse = inverseOf(*d);
        do {
            factors.push_back(*d);
            w *= inverse;
        } while (divides(*d, w));
    }
    // Even the step that completed the factorization yields to a stop.
    if (check.now())
        return stopped;
    return factors;
}

} // namespace engines
