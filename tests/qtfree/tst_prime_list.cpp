// The compact prime list against a plain vector of the same numbers: reads
// by index and by iterator, appends one by one and by runs across block
// edges, the gaps kept apart, its storage in regions and what it counts of
// them, with and without huge pages, and its index and size arithmetic far
// beyond 32 bits (by the layout functions, without allocating gigabytes).
#include "prime_list.h"

#include "check.h"
#include "huge_region.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include <sys/mman.h>

using engines::PrimeList;
using engines::PrimeRun;
using qtfree::check;
using qtfree::withValue;

namespace {

// The primes up to end by the sieve of Eratosthenes.
std::vector<std::uint64_t> primesUpTo(std::uint64_t end)
{
    std::vector<bool> composite(end + 1, false);
    std::vector<std::uint64_t> primes;
    for (std::uint64_t x = 2; x <= end; ++x) {
        if (composite[x])
            continue;
        primes.push_back(x);
        for (std::uint64_t m = x * x; m <= end; m += x)
            composite[m] = true;
    }
    return primes;
}

// Ascending numbers from 2 with every kind of gap the list must keep: the
// odd one from 2 to 3, half-gaps from 1 to 255, the first ones too large for
// a byte (512, 514), odd ones and a huge one, each also at the first and
// last places of a block.
std::vector<std::uint64_t> numbersWithEveryGap(std::mt19937_64& random)
{
    const std::uint64_t block = PrimeList::BlockPrimes;
    std::vector<std::uint64_t> gaps;
    for (std::uint64_t half = 1; half <= 255; ++half)
        gaps.push_back(2 * half);
    for (std::uint64_t gap : {512u, 514u, 1'000u, 65'536u, 3u, 511u})
        gaps.push_back(gap);
    gaps.push_back(std::uint64_t{1} << 40);

    std::vector<std::uint64_t> numbers{2, 3};
    std::uniform_int_distribution<std::size_t> pick(0, gaps.size() - 1);
    while (numbers.size() < 6 * block)
        numbers.push_back(numbers.back() + gaps[pick(random)]);
    // Gaps widened by 1 000 right at block edges.
    for (std::uint64_t at : {block, block + 1, 2 * block - 1, 3 * block, 4 * block + 1})
        for (std::uint64_t k = at; k < numbers.size(); ++k)
            numbers[k] += 1'000;
    return numbers;
}

PrimeList listOf(const std::vector<std::uint64_t>& numbers)
{
    PrimeList list;
    list.clear();
    for (std::uint64_t x : numbers)
        list.push_back(x);
    return list;
}

// The list holds exactly the numbers: size, last element, iteration, reads
// by index and iteration from random places.
void checkHolds(const PrimeList& list, const std::vector<std::uint64_t>& numbers,
                std::mt19937_64& random, const char* what)
{
    const bool same = list.size() == numbers.size() && !list.empty() &&
                      list.back() == numbers.back() &&
                      std::equal(list.begin(), list.end(), numbers.begin(), numbers.end());
    check(same, withValue(what, list.size()));
    if (!same)
        return;
    std::uniform_int_distribution<std::uint64_t> index(0, numbers.size() - 1);
    bool reads = true;
    for (int k = 0; k < 300; ++k) {
        const std::uint64_t i = index(random);
        reads = reads && list[i] == numbers[i];
        const std::uint64_t steps = std::min<std::uint64_t>(700, numbers.size() - i);
        reads = reads && std::equal(list.iteratorAt(i), list.iteratorAt(i + steps),
                                    numbers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    check(reads, withValue("reads by index and from any place agree", list.size()));
}

void holdsWhatIsAppendedOneByOne(std::mt19937_64& random)
{
    const std::vector<std::uint64_t> primes = primesUpTo(3'000'000);
    checkHolds(listOf(primes), primes, random, "a list of the primes to 3 000 000");

    const std::vector<std::uint64_t> numbers = numbersWithEveryGap(random);
    checkHolds(listOf(numbers), numbers, random, "a list with every kind of gap");

    for (std::size_t count : {1u, 2u, 511u, 512u, 513u, 1'024u, 1'025u}) {
        const std::vector<std::uint64_t> prefix(primes.begin(), primes.begin() + count);
        checkHolds(listOf(prefix), prefix, random, "a list ending next to a block edge");
    }
}

void holdsWhatIsAppendedByRuns(std::mt19937_64& random)
{
    for (const std::vector<std::uint64_t>& numbers :
         {primesUpTo(400'000), numbersWithEveryGap(random)}) {
        // Runs of every length from one to several blocks, each cut short at
        // a random count: what is left out goes into the next run.
        std::uniform_int_distribution<std::size_t> lengths(1, 3 * PrimeList::BlockPrimes);
        PrimeList list = listOf({numbers[0], numbers[1], numbers[2]});
        std::size_t next = 3;
        PrimeRun run;
        while (next < numbers.size()) {
            run.clear();
            // Built in bulk up to a random point, then one by one.
            const std::size_t length = std::min(lengths(random), numbers.size() - next);
            const std::size_t bulk = std::uniform_int_distribution<std::size_t>(0, length)(random);
            run.append(numbers.data() + next, numbers.data() + next + bulk);
            for (std::size_t k = bulk; k < length; ++k)
                run.push_back(numbers[next + k]);
            const std::size_t taken = std::uniform_int_distribution<std::size_t>(0, length)(random);
            list.append(run, taken);
            next += taken;
        }
        checkHolds(list, numbers, random, "a list appended by runs");
    }
}

void copiesMovesAndResets(std::mt19937_64& random)
{
    const std::vector<std::uint64_t> numbers = numbersWithEveryGap(random);
    PrimeList list = listOf(numbers);
    PrimeList copy = list;
    checkHolds(copy, numbers, random, "a copy holds the same");
    check(copy == list, "a copy compares equal");

    // The copy is a list of its own.
    copy.push_back(numbers.back() + 2);
    check(!(copy == list) && list.size() == numbers.size(), "a copy grows alone");

    PrimeList moved = std::move(copy);
    PrimeList other;
    other.swap(moved);
    check(other.size() == numbers.size() + 1 && moved == PrimeList(),
          "a swap exchanges whole lists");

    PrimeList seed;
    check(std::vector<std::uint64_t>(seed.begin(), seed.end()) ==
              std::vector<std::uint64_t>{2, 3, 5, 7},
          "a new list holds the seed primes");
    list.clear();
    check(list.empty() && list.size() == 0 && list.begin() == list.end() &&
              list.memoryBytes() == 0,
          "a cleared list is empty and holds no memory");
    list.push_back(2);
    list.push_back(3);
    check(list.size() == 2 && list[1] == 3, "a cleared list takes primes again from 2");
    other.resetToSeed();
    check(other == seed && other.memoryBytes() == seed.memoryBytes(),
          "a reset list is the seed list with its memory");
}

// What the list asked of the system for its regions, through the test seam:
// each region's place and size, and whether the request was granted.
struct HugePageRequests {
    std::vector<std::pair<std::uintptr_t, std::size_t>> regions;
    bool refuse = false;
};
HugePageRequests requests;

// Records the request; a refusing system is played by forbidding huge pages
// on the region instead, so that it really has ordinary pages.
int recordHugePageRequest(void* region, std::size_t bytes)
{
    requests.regions.emplace_back(reinterpret_cast<std::uintptr_t>(region), bytes);
    if (!requests.refuse)
        return madvise(region, bytes, MADV_HUGEPAGE);
    madvise(region, bytes, MADV_NOHUGEPAGE);
    errno = EINVAL;
    return -1;
}

// Grown across the end of the small chunks and two region edges, on a system
// that grants huge pages and on one that refuses them: at each size of the
// table the list counts exactly the bytes its layout holds (a region whole,
// 2 MiB, with its entry in the directory of chunks), as memoryBytesFor
// reckons them, and countWithin gives back its capacity; regions are asked
// for only past the small chunks, each aligned on 2 MiB; the list holds
// exactly what was appended, read across every edge, and so does a copy.
void regionsHoldAndCountExactly(std::mt19937_64& random)
{
    constexpr std::uint64_t smallEnd = 2'047 * PrimeList::BlockPrimes; // the primes the small chunks hold
    constexpr std::uint64_t regionPrimes = PrimeList::RegionBlocks * PrimeList::BlockPrimes;
    constexpr std::uint64_t smallBytes = 2'047 * 520 + 11 * 8;
    constexpr std::uint64_t regionBytes = 2'097'152 + 8;
    struct Size {
        std::uint64_t count;
        std::uint64_t bytes;
        std::uint64_t regions;
    };
    const Size sizes[] = {
        {4, 520 + 8, 0},
        {513, 3 * 520 + 2 * 8, 0},
        {smallEnd, smallBytes, 0},
        {smallEnd + 1, smallBytes + regionBytes, 1},
        {smallEnd + regionPrimes, smallBytes + regionBytes, 1},
        {smallEnd + regionPrimes + 1, smallBytes + 2 * regionBytes, 2},
        {smallEnd + regionPrimes + 1'500, smallBytes + 2 * regionBytes, 2},
    };
    // Half-gaps near those of primes around 10^8; gaps kept apart on both
    // sides of each edge between chunks.
    const std::uint64_t count = sizes[std::size(sizes) - 1].count;
    std::uniform_int_distribution<std::uint64_t> halfGaps(1, 40);
    std::vector<std::uint64_t> numbers{2, 3};
    numbers.reserve(count);
    while (numbers.size() < count) {
        const std::uint64_t at = numbers.size();
        const bool edge = at + 1 == smallEnd || at == smallEnd + 1 ||
                          at + 1 == smallEnd + regionPrimes || at == smallEnd + regionPrimes + 1;
        numbers.push_back(numbers.back() + (edge ? 1'000 : 2 * halfGaps(random)));
    }

    platform::setHugePageRequest(&recordHugePageRequest);
    for (const bool refuse : {false, true}) {
        requests = {};
        requests.refuse = refuse;
        const char* const system = refuse ? "refusing huge pages" : "granting huge pages";
        PrimeList list;
        list.clear();
        std::uint64_t next = 0;
        // The gaps kept apart (the odd one, those of 1 000), 16 bytes each,
        // come on top of the layout's bytes.
        std::uint64_t apart = 0;
        for (const Size& size : sizes) {
            for (; next < size.count; ++next) {
                list.push_back(numbers[next]);
                const std::uint64_t gap = next == 0 ? 2 : numbers[next] - numbers[next - 1];
                apart += gap == 1 || gap > 510 ? 16 : 0;
            }
            check(list.memoryBytes() == size.bytes + apart &&
                      PrimeList::memoryBytesFor(size.count) == size.bytes,
                  withValue(system, list.memoryBytes()));
            check(PrimeList::countWithin(size.bytes) == list.capacity() && list.capacity() >= size.count &&
                      PrimeList::memoryBytesFor(list.capacity()) == size.bytes &&
                      PrimeList::memoryBytesFor(list.capacity() + 1) > size.bytes,
                  withValue("countWithin gives the capacity", size.count));
            check(requests.regions.size() == size.regions,
                  withValue("huge pages asked for past the small chunks only", requests.regions.size()));
        }
        bool aligned = true;
        for (const auto& [place, bytes] : requests.regions)
            aligned = aligned && place % (std::uintptr_t{1} << 21) == 0 && bytes == std::size_t{1} << 21;
        check(aligned, "regions of 2 MiB aligned on 2 MiB");

        checkHolds(list, numbers, random, system);
        bool edges = true;
        for (const std::uint64_t edge : {smallEnd, smallEnd + regionPrimes}) {
            for (std::uint64_t i = edge - 600; i < edge + 600; ++i)
                edges = edges && list[i] == numbers[i];
            edges = edges && std::equal(list.iteratorAt(edge - 1'000), list.iteratorAt(edge + 1'000),
                                        numbers.begin() + static_cast<std::ptrdiff_t>(edge - 1'000));
        }
        check(edges, withValue("reads across the edges between chunks", list.size()));
        const PrimeList copy = list;
        check(copy == list && copy.memoryBytes() == list.memoryBytes(),
              withValue("a copy across regions", copy.size()));
    }
    platform::setHugePageRequest(nullptr);
}

// Storage depends on the gaps alone: five million numbers or so, with gaps
// as primes near 10^9 have, stand for the primes; the list is taken with its
// storage full, as a large list nearly is.
void storesAboutOneBytePerPrime(std::mt19937_64& random)
{
    std::uniform_int_distribution<std::uint64_t> halfGaps(1, 60);
    PrimeList list;
    list.clear();
    list.push_back(2);
    list.push_back(3);
    while (list.size() < 5'000'000 || list.size() < list.capacity())
        list.push_back(list.back() + 2 * halfGaps(random));
    const double perPrime = static_cast<double>(list.memoryBytes()) / static_cast<double>(list.size());
    std::printf("bytes per prime for %llu primes: %.4f\n",
                static_cast<unsigned long long>(list.size()), perPrime);
    check(perPrime <= 1.02, withValue("about one byte per prime", list.memoryBytes()));
    check(list.memoryBytes() <= PrimeList::memoryBytesFor(list.size()) + 64, withValue("memory as reckoned for the count", list.memoryBytes()));
}

// Blocks follow one another through the chunks without holes or overlaps,
// sizes and counts agree, far beyond 32-bit indices.
void layoutHoldsBeyondThirtyTwoBits()
{
    const std::uint64_t block = PrimeList::BlockPrimes;
    bool contiguous = true;
    for (std::uint64_t start : {std::uint64_t{0}, std::uint64_t{1} << 21, std::uint64_t{1} << 23,
                                (std::uint64_t{1} << 32) / block - 3, std::uint64_t{1} << 32,
                                std::uint64_t{1} << 45}) {
        for (std::uint64_t b = start; b < start + 5'000; ++b) {
            const PrimeList::BlockPlace here = PrimeList::placeOfBlock(b);
            const PrimeList::BlockPlace next = PrimeList::placeOfBlock(b + 1);
            const bool inChunk = here.slot < PrimeList::blocksInChunk(here.chunk);
            const bool follows = here.slot + 1 < PrimeList::blocksInChunk(here.chunk)
                                     ? next == PrimeList::BlockPlace{here.chunk, here.slot + 1}
                                     : next == PrimeList::BlockPlace{here.chunk + 1, 0};
            contiguous = contiguous && inChunk && follows;
        }
    }
    check(contiguous, "blocks follow one another through the chunks");

    // 5 * 10^10 primes (those to about 1.3 * 10^12) in about 50 GB.
    const std::uint64_t count = 50'000'000'000;
    const std::uint64_t bytes = PrimeList::memoryBytesFor(count);
    check(bytes >= count && bytes <= count + count / 50, withValue("bytes for 5e10 primes", bytes));
    bool agree = true;
    for (std::uint64_t c : {std::uint64_t{1}, block, block + 1, std::uint64_t{1} << 32,
                            (std::uint64_t{1} << 32) + 1, count, std::uint64_t{1} << 50}) {
        const std::uint64_t fit = PrimeList::countWithin(PrimeList::memoryBytesFor(c));
        agree = agree && fit >= c && PrimeList::memoryBytesFor(fit) <= PrimeList::memoryBytesFor(c) &&
                PrimeList::memoryBytesFor(fit + 1) > PrimeList::memoryBytesFor(c);
    }
    check(agree, "the count within a size and the size of a count agree");
    check(PrimeList::countWithin(0) == 0 && PrimeList::memoryBytesFor(0) == 0,
          "nothing holds nothing");
}

} // namespace

int main()
{
    const std::uint64_t seedValue = std::random_device{}();
    std::printf("random seed: %llu\n", static_cast<unsigned long long>(seedValue));
    std::mt19937_64 random(seedValue);

    holdsWhatIsAppendedOneByOne(random);
    holdsWhatIsAppendedByRuns(random);
    copiesMovesAndResets(random);
    regionsHoldAndCountExactly(random);
    storesAboutOneBytePerPrime(random);
    layoutHoldsBeyondThirtyTwoBits();

    return qtfree::report();
}
