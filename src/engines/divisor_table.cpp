/*
 * Fills and empties a cache of multipliers and limits that runs index for index with a prime list,
 * each call resuming where the last one stopped.
 */
#include "divisor_table.h"

#include "prime_list.h"

#include <limits>

namespace engines {

void DivisorTable::extend(const PrimeList& primes)
{
    if (complete_ || entries_.size() >= primes.size())
        return;
    if (entries_.empty()) {
        entries_.push_back({1, 0}); // 2: w * 1 <= 0 never holds for w > 0
        primes_.push_back(2);
    }
    for (auto it = primes.iteratorAt(entries_.size()), end = primes.end(); it != end; ++it) {
        const std::uint64_t d = *it;
        // Primes ascend, so the first one at or above the bound ends the filling for good.
        if (d >= PrimesBelow) {
            complete_ = true;
            break;
        }
        entries_.push_back({inverseOf(d), std::numeric_limits<std::uint64_t>::max() / d});
        primes_.push_back(static_cast<std::uint32_t>(d));
    }
}

void DivisorTable::clear()
{
    *this = DivisorTable();
}

} // namespace engines
