#include "primes.h"

#include "ticks.h"

#include <primesieve.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <unistd.h>

namespace engines {
namespace {

constexpr std::uint64_t FourGiB = std::uint64_t{1} << 32;

// Division steps between two readings of the stop request (a few
// microseconds of work), and between two readings of the clock, which costs
// more than a division.
constexpr std::uint64_t StopEverySteps = 256;
constexpr std::uint64_t ClockEverySteps = 1024;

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

std::size_t capInElements(std::uint64_t memoryCapBytes)
{
    const std::uint64_t elements = memoryCapBytes / sizeof(std::uint64_t);
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(elements, std::numeric_limits<std::size_t>::max()));
}

// Room for `extra` more primes without the capacity passing the cap. Small
// steps grow the capacity by an eighth, so an oversized block never holds
// much more than the primes it keeps. False when the cap or the memory is
// reached.
bool makeRoom(PrimeList& primes, std::size_t extra, std::size_t capElements)
{
    const std::size_t size = primes.size();
    if (size > capElements || extra > capElements - size)
        return false;
    const std::size_t needed = size + extra;
    if (needed <= primes.capacity())
        return true;
    const std::size_t wanted =
        std::min(capElements, std::max({needed, primes.capacity() + primes.capacity() / 8,
                                        std::size_t{64}}));
    try {
        primes.reserve(wanted);
    } catch (const std::bad_alloc&) {
        try {
            primes.reserve(needed);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

// Reserves once for the whole growth up to target (a close upper estimate of
// the count), so a finished growth carries almost no spare capacity and the
// list is copied at most once. Failure is not an error here: makeRoom then
// grows the block step by step and reports the cap.
void reserveForGrowth(PrimeList& primes, std::uint64_t target, std::size_t capElements)
{
    const std::size_t expected =
        primes.size() + primesieve::prime_count_approx(primes.back() + 1, target);
    const std::size_t wanted = std::min(capElements, expected);
    if (wanted <= primes.capacity())
        return;
    try {
        primes.reserve(wanted);
    } catch (const std::bad_alloc&) {
    }
}

// Appends every prime above the last element up to target (odd, above the
// last element), one buffer of the sieve (about a thousand primes, well under
// a millisecond at these sizes) at a time, checking the stop request and the
// deadline between buffers. A buffer that is ready when a stop is seen is
// dropped: those are the candidates under test.
GrowthEnd growTo(PrimeList& primes, std::uint64_t target, StopCheck& check,
                 std::size_t capElements)
{
    if (check.now())
        return GrowthEnd::Stopped;
    reserveForGrowth(primes, target, capElements);
    primesieve::iterator sieve(primes.back() + 1, target);
    for (;;) {
        sieve.generate_next_primes();
        const std::uint64_t* first = sieve.primes_;
        const std::uint64_t* last = first + sieve.size_;
        const std::uint64_t* end = std::upper_bound(first, last, target);
        const bool reached = end != last || *(last - 1) == target;
        if (check.now())
            return GrowthEnd::Stopped;
        const auto count = static_cast<std::size_t>(end - first);
        if (!makeRoom(primes, count, capElements)) {
            const std::size_t room =
                capElements > primes.size() ? capElements - primes.size() : 0;
            if (room > 0 && makeRoom(primes, std::min(room, count), capElements))
                primes.insert(primes.end(), first, first + std::min(room, count));
            return GrowthEnd::MemoryFull;
        }
        primes.insert(primes.end(), first, end);
        if (reached)
            return GrowthEnd::Finished;
    }
}

// Appends the one prime that follows the last element. Every candidate
// costs at least one division step, so a stop already requested, or a
// deadline already passed, ends the search before a prime is found; a stop
// that comes during the search drops the candidate.
GrowthEnd growByOne(PrimeList& primes, StopCheck& check, std::size_t capElements)
{
    if (check.now())
        return GrowthEnd::Stopped;
    if (!makeRoom(primes, 1, capElements))
        return GrowthEnd::MemoryFull;
    const std::uint64_t last = primes.back();
    primesieve::iterator sieve(last + 1, last + 10'000);
    const std::uint64_t next = sieve.next_prime();
    if (check.now())
        return GrowthEnd::Stopped;
    primes.push_back(next);
    return GrowthEnd::Finished;
}

PrimeGrowth grow(PrimeList& primes, std::uint64_t bound, StopCheck& check,
                 std::size_t capElements)
{
    assert(primes.size() >= 4 && primes.back() % 2 == 1);
    GrowthEnd end = GrowthEnd::Finished;
    if (bound == 0)
        end = growByOne(primes, check, capElements);
    else if (bound > primes.back())
        // Candidates are odd: the last one tested is the first odd number not
        // below the bound.
        end = growTo(primes, bound | 1, check, capElements);
    return {primes.back(), end};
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

// The index of the first known prime from j on that divides w or exceeds r,
// the square root of w; the list's size when the list runs out first; nothing
// when a stop ends the scan. Below 2^53 the test goes through a double
// quotient, which the floating-point unit gives much faster than an integer
// division: when d divides w the quotient is exact, and when it does not, no
// whole number times d gives w.
std::optional<std::size_t> scanList(const PrimeList& primes, std::size_t j, std::uint64_t w,
                                    std::uint64_t r, StopCheck& check)
{
    const std::uint64_t* p = primes.data();
    const std::size_t end = primes.size();
    const bool exactInDouble = w < (std::uint64_t{1} << 53);
    const double wd = static_cast<double>(w);
    while (j < end) {
        const std::size_t blockEnd = std::min<std::size_t>(end, j + StopEverySteps);
        if (exactInDouble) {
            for (; j < blockEnd; ++j) {
                const std::uint64_t d = p[j];
                if (d > r || static_cast<std::uint64_t>(wd / static_cast<double>(d)) * d == w)
                    return j;
            }
        } else {
            for (; j < blockEnd; ++j) {
                if (p[j] > r || w % p[j] == 0)
                    return j;
            }
        }
        if (check.afterSteps(StopEverySteps))
            return std::nullopt;
    }
    return end;
}

// The primes that follow the list, for a factorization that has tried every
// known one; each is appended as it comes, so the list keeps every prime that
// was tried. Once the cap refuses one, no later one is appended, so the list
// never holds a gap.
class PastTheList {
public:
    PastTheList(PrimeList& primes, std::size_t capElements, std::uint64_t hint)
        : primes_(primes), capElements_(capElements), hint_(hint)
    {
    }

    std::uint64_t next()
    {
        if (!sieve_)
            sieve_.emplace(primes_.back() + 1, hint_);
        const std::uint64_t d = sieve_->next_prime();
        if (appending_ && makeRoom(primes_, 1, capElements_))
            primes_.push_back(d);
        else
            appending_ = false;
        return d;
    }

    bool appending() const { return appending_; }

private:
    PrimeList& primes_;
    std::size_t capElements_;
    std::uint64_t hint_;
    std::optional<primesieve::iterator> sieve_;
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
    StopCheck check(stop, deadline);
    return grow(primes, bound, check, capInElements(memoryCapBytes));
}

std::vector<std::uint64_t> DecompPremCalc(std::uint64_t n, PrimeList& primes,
                                          std::atomic<bool>& stop,
                                          const std::optional<Deadline>& deadline,
                                          std::uint64_t memoryCapBytes)
{
    if (static_cast<std::int64_t>(n) <= 1)
        return {n == 1 ? std::uint64_t{1} : std::uint64_t{0}};
    assert(primes.size() >= 4 && primes.back() % 2 == 1);

    const std::size_t capElements = capInElements(memoryCapBytes);
    StopCheck check(stop, deadline);
    const std::vector<std::uint64_t> stopped{0};
    // The first division step would see a stop already requested or a
    // deadline already passed.
    if (check.now())
        return stopped;

    std::vector<std::uint64_t> factors;
    std::uint64_t w = n;
    std::uint64_t r = isqrt(w);
    PastTheList past(primes, capElements, r + 1);
    std::size_t j = 0; // the next known prime to try
    while (w != 1) {
        std::uint64_t d = 0;
        if (j < primes.size()) {
            const std::optional<std::size_t> found = scanList(primes, j, w, r, check);
            if (!found)
                return stopped;
            j = *found;
            if (j == primes.size())
                continue;
            d = primes[j];
        } else {
            if (check.afterSteps(1))
                return stopped;
            d = past.next();
            if (past.appending())
                j = primes.size() - 1;
        }

        if (d > r) {
            // w is prime. Walking the list up to it would only find it; the
            // primes up to it join the list, unless the list already reaches
            // it or they would pass the memory cap.
            if (w > primes.back() && past.appending()) {
                const std::size_t expected =
                    primes.size() + primesieve::prime_count_approx(primes.back() + 1, w);
                if (expected <= capElements &&
                    growTo(primes, w, check, capElements) == GrowthEnd::Stopped)
                    return stopped;
            }
            factors.push_back(w);
            break;
        }
        if (w % d == 0) {
            // The same prime again, for repeated factors.
            do {
                factors.push_back(d);
                w /= d;
            } while (w % d == 0);
            r = isqrt(w);
        }
        ++j;
    }
    // Even the step that completed the factorization yields to a stop.
    if (check.now())
        return stopped;
    return factors;
}

} // namespace engines
