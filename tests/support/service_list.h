#pragma once
// The calculation service's list as a test sets and reads it: written by a
// job on the service's worker, as the program's own loading does, and read
// back through the accessors.
#include <cstdint>
#include <vector>

#include "calculation_core.h"

namespace TestSupport {

// Replaces the list with primes (which must be the primes from 2 up to their
// last) and waits until the job has ended.
void setList(calculation::CalculationCore& service, const std::vector<std::uint64_t>& primes);
// The whole list.
std::vector<std::uint64_t> listOf(const calculation::CalculationCore& service);

} // namespace TestSupport
