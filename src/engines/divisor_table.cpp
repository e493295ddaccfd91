#include "divisor_table.h"

#include "prime_list.h"

namespace engines {

void DivisorTable::extend(const PrimeList& primes)
{
    if (complete_ || inverses_.size() >= primes.size())
        return;
    if (inverses_.empty()) {
        inverses_.push_back(0);
        primes_.push_back(2);
    }
    for (auto it = primes.iteratorAt(inverses_.size()), end = primes.end(); it != end; ++it) {
        const std::uint64_t d = *it;
        if (d >= PrimesBelow) {
            complete_ = true;
            break;
        }
        inverses_.push_back(inverseOf(d));
        primes_.push_back(static_cast<std::uint32_t>(d));
    }
}

void DivisorTable::clear()
{
    *this = DivisorTable();
}

} // namespace engines
