// The prime file reader on any bytes, fed in two pieces cut where the input's
// first byte says: it never crashes, and a list that it keeps is exactly the
// primes from 2 up to its last element, at least four of them.
#include <cstddef>
#include <cstdint>
#include <primesieve.hpp>

#include "prime_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    const std::size_t cut = length == 0 ? 0 : data[0] % (length + 1);

    PrimeFile::Progress progress;
    PrimeFile::Reader reader(progress);
    if (reader.feed(bytes, cut))
        reader.feed(bytes + cut, length - cut);
    const PrimeFile::ReadResult result = reader.finish();

    if (result.outcome == PrimeFile::ReadOutcome::Valid) {
        primesieve::iterator primes;
        std::uint64_t kept = 0;
        for (const std::uint64_t p : result.primes) {
            if (p != primes.next_prime())
                __builtin_trap();
            ++kept;
        }
        if (kept < 4 || kept != result.countRead)
            __builtin_trap();
    }
    return 0;
}
