/*
 * Builds the replacement list inside a job and swaps it in whole, waiting for idle before and
 * after.
 */
#include "service_list.h"

namespace TestSupport {

void setList(calculation::CalculationCore& service, const std::vector<std::uint64_t>& primes)
{
    service.waitUntilIdle();
    // The job captures its own copy of primes, not the caller's reference.
    service.startOnList([primes](engines::PrimeList& list, const calculation::JobContext&) -> std::any {
        engines::PrimeList replacement;
        replacement.clear();
        for (const std::uint64_t prime : primes)
            replacement.push_back(prime);
        list.swap(replacement);
        return {};
    });
    service.waitUntilIdle();
}

std::vector<std::uint64_t> listOf(const calculation::CalculationCore& service)
{
    // An empty list asks for range(0, 0).
    return service.range(0, service.count());
}

} // namespace TestSupport
