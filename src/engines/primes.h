#pragma once
// The prime engines: growth of the list of known primes and factorization by
// trial division over it. Both work on a list that the caller owns and hands
// in; while one of them runs, nothing else may touch that list.
#include "prime_list.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class TickSource;
}

namespace engines {

// The engines take a list that holds every prime from 2 up to its last
// element, ascending, beginning with the seed primes 2, 3, 5, 7: it is never
// empty and its last element is odd.
inline constexpr std::uint64_t PrimeSeed[] = {2, 3, 5, 7};

// The deadline of a timed run: once the clock reads more than endTicks
// (sixtieths of a second), the run sets the stop request and ends as if
// stopped. An untimed run has no deadline and never reads a clock.
struct Deadline {
    std::int64_t endTicks;
    const platform::TickSource& clock;
};

enum class GrowthEnd {
    Finished,   // every prime asked for is in the list
    Stopped,    // the stop request (or a passed deadline) ended the growth
    MemoryFull, // the list reached its memory cap; what was found stays
};

struct PrimeGrowth {
    std::uint64_t lastPrime; // the list's last element when the growth ended
    GrowthEnd end;
};

// The memory the list may occupy (PrimeList::memoryBytes) unless a caller
// says otherwise: the smaller of 4 GiB and a quarter of the physical memory.
std::uint64_t defaultPrimeListCap();

// Extends the list and returns its last element with the reason it ended.
// bound 0 appends the one prime that follows the last element. Any other bound
// appends every prime up to the first odd number not below it: from 2, 3, 5, 7
// the bound 100 ends the list at 101, 98 and 99 at 97. A bound not above the
// last element changes nothing and reads neither the stop request nor the
// clock. A stop appends nothing more (the primes found before it stay); so
// does the memory cap. The stop request is only ever set here (by a timed run
// past its deadline), never cleared.
PrimeGrowth NbresPremCalc(PrimeList& primes, std::uint64_t bound, std::atomic<bool>& stop,
                          const std::optional<Deadline>& deadline = std::nullopt,
                          std::uint64_t memoryCapBytes = defaultPrimeListCap());

// The largest last factor up to which a factorization grows the list.
inline constexpr std::uint64_t GrowToFactorUpTo = 10'000'000;

// The prime factors of n in ascending order, each as often as it divides n
// (360 gives 2, 2, 2, 3, 3, 5); the single element 1 for n = 1; the single
// element 0 for n = 0, for n of 2^63 or more, and whenever the stop request is
// seen (set by anybody, or by this run past its deadline), even on the step
// that completed the factorization.
//
// Trial division ends at the first prime d that leaves the cofactor w
// undivided with d * d > w: w is then the last factor. The list gains every
// prime tried, so it then ends at d (or where it was, if further); when w is
// at most GrowToFactorUpTo, it is grown on to w in bulk, so that it ends at
// the largest factor. A larger w would cost billions of primes for a number
// typed in: the list is left at d. Growth stops at the memory cap like any
// other; the factors stay exact.
std::vector<std::uint64_t> DecompPremCalc(std::uint64_t n, PrimeList& primes,
                                          std::atomic<bool>& stop,
                                          const std::optional<Deadline>& deadline = std::nullopt,
                                          std::uint64_t memoryCapBytes = defaultPrimeListCap());

} // namespace engines
