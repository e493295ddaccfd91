#pragma once
// The list of known primes in compact form: about one byte a prime.
//
// Primes are kept in blocks of BlockPrimes: each block holds its first prime
// as it is and every following one as half the gap to the one before, in one
// byte. The rare gap that does not fit a byte (above 510, or the single odd
// gap from 2 to 3) is marked by a zero byte and kept in a side table. Blocks
// live in chunks that are never moved: growth adds chunks and never copies
// what is stored. The first SmallChunks chunks are small heap blocks (1, 2,
// 4 … 1 024 blocks, about 1 MiB in all, a million primes) so that a short
// list stays small; every later chunk is a region of 2 MiB aligned on 2 MiB
// that asks the system for a huge page, so that a large list is faulted in
// 2 MiB at a time instead of 4 KiB (see huge_region.h).
//
// The list has the shape of a vector so that code reads it the same way;
// reading by index costs a walk within one block, so code that reads in
// order uses an iterator (begin(), iteratorAt()).
#include "huge_region.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace engines {

class DivisorTable;

// Consecutive primes encoded as a list stores them, built aside (on another
// thread, say) and then appended to a list whole by PrimeList::append.
class PrimeRun {
public:
    void clear();
    // p is the prime that follows back() (any prime when the run is empty).
    void push_back(std::uint64_t p);
    // The primes of [first, last), which follow back(), in order.
    void append(const std::uint64_t* first, const std::uint64_t* last);
    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint64_t front() const { return first_; }
    std::uint64_t back() const { return last_; }

private:
    friend class PrimeList;
    struct Escape {
        std::uint64_t index; // of the prime whose gap it holds
        std::uint64_t gap;
    };
    std::uint64_t first_ = 0;
    std::uint64_t last_ = 0;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> halfGaps_; // [k]: between elements k and k + 1
    std::vector<Escape> escapes_;
};

class PrimeList {
    struct Block;

public:
    static constexpr std::uint64_t BlockPrimes = 512;
    static constexpr std::uint64_t SmallChunks = 11;
    static constexpr std::uint64_t RegionBytes = platform::HugePageBytes;
    // The blocks (of 520 bytes) that a region holds.
    static constexpr std::uint64_t RegionBlocks = 4032;

    // Where a block lives: which chunk, and which block within it. Chunk c
    // holds 2^c blocks below SmallChunks, then RegionBlocks.
    struct BlockPlace {
        std::uint64_t chunk;
        std::uint64_t slot;
        friend bool operator==(const BlockPlace&, const BlockPlace&) = default;
    };
    static BlockPlace placeOfBlock(std::uint64_t block);
    static std::uint64_t blocksInChunk(std::uint64_t chunk);
    // The bytes a list of count primes holds (without the side table of
    // large gaps), and the most primes a list may hold within bytes. A
    // region counts whole: the system backs it whole once it gives a huge
    // page.
    static std::uint64_t memoryBytesFor(std::uint64_t count);
    static std::uint64_t countWithin(std::uint64_t bytes);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::uint64_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::uint64_t*;
        using reference = std::uint64_t;

        const_iterator() = default;
        std::uint64_t operator*() const { return value_; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.index_ == b.index_;
        }
        // The index of the element it points to.
        std::uint64_t index() const { return index_; }

    private:
        friend class PrimeList;
        const PrimeList* list_ = nullptr;
        const Block* block_ = nullptr;
        std::uint64_t index_ = 0;
        std::uint64_t value_ = 0;
        std::size_t escape_ = 0; // the next entry of the side table
    };

    // The seed primes 2, 3, 5, 7.
    PrimeList();
    // Ascending primes from 2, every prime up to the last one.
    PrimeList(std::initializer_list<std::uint64_t> primes);
    PrimeList(const PrimeList& other);
    PrimeList(PrimeList&& other) noexcept;
    PrimeList& operator=(const PrimeList& other);
    PrimeList& operator=(PrimeList&& other) noexcept;
    ~PrimeList();
    void swap(PrimeList& other) noexcept;

    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint64_t operator[](std::uint64_t i) const;
    std::uint64_t back() const { return last_; }
    // The primes the list holds before it must add storage.
    std::uint64_t capacity() const { return capacity_; }
    // The bytes the list holds: its chunks, their directory and the side
    // table of large gaps. The memory cap of a growth counts these.
    std::uint64_t memoryBytes() const;

    // p is the prime that follows back() (2 when the list is empty). Throws
    // std::bad_alloc when storage cannot be added; the list is then as before.
    void push_back(std::uint64_t p);
    // The first count primes of run, which begins with the prime that follows
    // back().
    void append(const PrimeRun& run, std::uint64_t count);

    // Empty, with its memory released.
    void clear();
    // Back to the seed primes, with the rest of its memory released.
    void resetToSeed();

    const_iterator begin() const { return iteratorAt(0); }
    const_iterator end() const { return iteratorAt(size_); }
    const_iterator iteratorAt(std::uint64_t index) const;

    // The reciprocals of the list's small primes for trial division, filled
    // by the factorization as it walks the list and kept while the list
    // lives. A cache: copies do not take it over, and it does not count in
    // memoryBytes() (it stays under 2 MB).
    DivisorTable& divisorTable();

    friend bool operator==(const PrimeList& a, const PrimeList& b);

private:
    struct Block {
        std::uint64_t first;
        std::uint8_t halfGaps[BlockPrimes - 1];
    };
    using Escape = PrimeRun::Escape;

    const Block& block(std::uint64_t index) const;
    Block& block(std::uint64_t index);
    void addChunk();
    // Stores the gap of a new element that is not the first of its block.
    void store(std::uint64_t gap);
    std::size_t firstEscapeAfter(std::uint64_t index) const;

    // The chunks in order: the small ones from new[], the later ones regions
    // from platform::mapHugeRegion, each given back as it came.
    class Chunks {
    public:
        Chunks() = default;
        Chunks(const Chunks&) = delete;
        Chunks& operator=(const Chunks&) = delete;
        ~Chunks();
        std::uint64_t size() const { return table_.size(); }
        Block* operator[](std::uint64_t chunk) const { return table_[chunk]; }
        // Adds the next chunk, uninitialised. Throws std::bad_alloc.
        void add();
        void swap(Chunks& other) noexcept { table_.swap(other.table_); }

    private:
        std::vector<Block*> table_;
    };

    Chunks chunks_;
    std::vector<Escape> escapes_;
    std::uint64_t size_ = 0;
    std::uint64_t capacity_ = 0;
    std::uint64_t last_ = 0;
    Block* tail_ = nullptr; // the block that holds the last element
    std::unique_ptr<DivisorTable> divisors_;
};

inline void swap(PrimeList& a, PrimeList& b) noexcept
{
    a.swap(b);
}

} // namespace engines
