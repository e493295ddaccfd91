#pragma once
// Trial division without hardware division. For an odd d, the inverse of d
// modulo 2^64 maps the multiples of d, and only them, onto 0 .. (2^64 - 1) / d:
// w is a multiple of d exactly when w * inverse (mod 2^64) is at most that
// limit, and the product is then the quotient w / d. Two multiplications in
// place of a division that costs ten times more.
#include <cstdint>
#include <vector>

namespace engines {

class PrimeList;

// The inverse of the odd number d modulo 2^64, by Newton's iteration: each
// step doubles the bits that are right, and 3d xor 2 is right in five.
constexpr std::uint64_t inverseOf(std::uint64_t d)
{
    std::uint64_t x = (3 * d) ^ 2;
    for (int step = 0; step < 4; ++step)
        x *= 2 - d * x;
    return x;
}

// The list's primes below PrimesBelow with their inverses, by list index
// (index 0, the prime 2, holds an entry that never matches). The primes that
// a factorization of a twelve-digit number walks are all below PrimesBelow.
class DivisorTable {
public:
    static constexpr std::uint64_t PrimesBelow = std::uint64_t{1} << 20;

    struct Entry {
        std::uint64_t inverse;
        std::uint64_t limit; // the largest quotient: (2^64 - 1) / d
    };

    // Takes in the primes that the list gained since the last call, up to
    // PrimesBelow.
    void extend(const PrimeList& primes);
    void clear();

    std::uint64_t size() const { return entries_.size(); }
    const Entry* entries() const { return entries_.data(); }
    const std::uint32_t* primes() const { return primes_.data(); }

private:
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> primes_;
    bool complete_ = false; // the list reaches PrimesBelow: nothing more to take
};

} // namespace engines
