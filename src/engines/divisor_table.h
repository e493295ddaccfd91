#pragma once
// Trial division without hardware division. For an odd d, the inverse of d
// modulo 2^64 maps each multiple of d onto its quotient, and every other
// number onto something of at least 2^64 / d: w is a multiple of d exactly
// when w * inverse (mod 2^64) is below that, and the product is then w / d.
// One multiplication in place of a division that costs ten times more.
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

// d divides w, for an odd d, given d's inverse: the product q = w * inverse
// (mod 2^64) is the true quotient, and so q * d fits 64 bits, only when d
// divides w.
inline bool dividesBy(std::uint64_t w, std::uint64_t d, std::uint64_t inverse)
{
    const std::uint64_t q = w * inverse;
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(q) * d) >> 64) == 0;
}

// The list's primes below PrimesBelow with their inverses, by list index
// (index 0, the prime 2, holds an entry that is never used). The primes that
// a factorization of a twelve-digit number walks are all below PrimesBelow.
//
// Below SmallNumbers the test needs the inverse alone: a quotient is at most
// w, and a non-multiple maps to at least 2^64 / d > 2^44 > w, so d divides w
// exactly when w * inverse <= w.
class DivisorTable {
public:
    static constexpr std::uint64_t PrimesBelow = std::uint64_t{1} << 20;
    static constexpr std::uint64_t SmallNumbers = std::uint64_t{1} << 44;

    // Takes in the primes that the list gained since the last call, up to
    // PrimesBelow.
    void extend(const PrimeList& primes);
    void clear();

    std::uint64_t size() const { return inverses_.size(); }
    const std::uint64_t* inverses() const { return inverses_.data(); }
    const std::uint32_t* primes() const { return primes_.data(); }

private:
    std::vector<std::uint64_t> inverses_;
    std::vector<std::uint32_t> primes_;
    bool complete_ = false; // the list reaches PrimesBelow: nothing more to take
};

} // namespace engines
