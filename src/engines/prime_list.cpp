/*
 * Stores ascending primes as blocks of one full value and byte-sized half gaps, with the gaps that
 * fit no byte in a side table sorted by index. Appending writes through tail_ and adds a chunk
 * when the capacity is used up; a run built elsewhere is copied in byte by byte, as it has the
 * same encoding. Reading by index sums the gaps from the start of a block, while an iterator
 * carries the value and its place in the side table along. Replacing the whole contents goes
 * through swap.
 */
#include "prime_list.h"

#include "divisor_table.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace engines {
namespace {

constexpr std::uint64_t SmallChunks = PrimeList::SmallChunks;
constexpr std::uint64_t BlocksInSmallChunks = (std::uint64_t{1} << SmallChunks) - 1;
constexpr std::uint64_t RegionBlocks = PrimeList::RegionBlocks;
// A chunk's entry in the list's directory of chunks.
constexpr std::uint64_t EntryBytes = sizeof(void*);

// The half-gap byte for a gap, 0 when the gap goes to the side table.
std::uint8_t halfGapOf(std::uint64_t gap)
{
    return gap % 2 == 0 && gap <= 510 ? static_cast<std::uint8_t>(gap / 2) : 0;
}

// The sum of count half-gap bytes.
std::uint64_t sumOf(const std::uint8_t* bytes, std::uint64_t count)
{
    std::uint32_t sum = 0; // at most 511 * 255
    for (std::uint64_t k = 0; k < count; ++k)
        sum += bytes[k];
    return sum;
}

// The blocks in the first `chunks` chunks.
std::uint64_t blocksInChunks(std::uint64_t chunks)
{
    if (chunks <= SmallChunks)
        return (std::uint64_t{1} << chunks) - 1;
    return BlocksInSmallChunks + (chunks - SmallChunks) * RegionBlocks;
}

// The bytes of the first `chunks` chunks with their directory entries.
std::uint64_t bytesOfChunks(std::uint64_t chunks, std::uint64_t blockBytes)
{
    const std::uint64_t small = std::min(chunks, SmallChunks);
    return blocksInChunks(small) * blockBytes + (chunks - small) * PrimeList::RegionBytes +
           chunks * EntryBytes;
}

} // namespace

void PrimeRun::clear()
{
    size_ = 0;
    halfGaps_.clear();
    escapes_.clear();
}

void PrimeRun::push_back(std::uint64_t p)
{
    if (size_ == 0) {
        first_ = p;
    } else {
        const std::uint64_t gap = p - last_;
        const std::uint8_t half = halfGapOf(gap);
        // size_ is still the index of the element being added: after 2, the prime 3 stores a zero
        // byte and the escape {1, 1}.
        if (half == 0)
            escapes_.push_back({size_, gap});
        halfGaps_.push_back(half);
    }
    last_ = p;
    ++size_;
}

void PrimeRun::append(const std::uint64_t* first, const std::uint64_t* last)
{
    if (first == last)
        return;
    if (size_ == 0)
        push_back(*first++);
    const std::size_t start = halfGaps_.size();
    halfGaps_.resize(start + static_cast<std::size_t>(last - first));
    std::uint8_t* out = halfGaps_.data() + start;
    std::uint64_t previous = last_;
    for (const std::uint64_t* p = first; p != last; ++p, ++out) {
        const std::uint64_t gap = *p - previous;
        *out = halfGapOf(gap);
        if (*out == 0)
            escapes_.push_back({size_ + static_cast<std::uint64_t>(p - first), gap});
        previous = *p;
    }
    size_ += static_cast<std::uint64_t>(last - first);
    last_ = previous;
}

// Small chunk c begins at block 2^c - 1, so the top bit of block + 1 names the chunk and the other
// bits the slot. Block 4 gives 5, binary 101: chunk 2, slot 1.
PrimeList::BlockPlace PrimeList::placeOfBlock(std::uint64_t block)
{
    if (block < BlocksInSmallChunks) {
        const std::uint64_t chunk = std::bit_width(block + 1) - 1;
        return {chunk, block + 1 - (std::uint64_t{1} << chunk)};
    }
    const std::uint64_t rest = block - BlocksInSmallChunks;
    return {SmallChunks + rest / RegionBlocks, rest % RegionBlocks};
}

std::uint64_t PrimeList::blocksInChunk(std::uint64_t chunk)
{
    return chunk < SmallChunks ? std::uint64_t{1} << chunk : RegionBlocks;
}

std::uint64_t PrimeList::memoryBytesFor(std::uint64_t count)
{
    if (count == 0)
        return 0;
    // Memory comes in whole chunks: 513 primes need 2 blocks, the second lies in chunk 1, and so
    // chunks 0 and 1 count in full, 3 blocks.
    const std::uint64_t blocks = (count - 1) / BlockPrimes + 1;
    return bytesOfChunks(placeOfBlock(blocks - 1).chunk + 1, sizeof(Block));
}

std::uint64_t PrimeList::countWithin(std::uint64_t bytes)
{
    std::uint64_t chunks = 0;
    while (chunks < SmallChunks && bytesOfChunks(chunks + 1, sizeof(Block)) <= bytes)
        ++chunks;
    // Reaching SmallChunks proves that bytes covers all the small chunks, so the subtraction below
    // cannot wrap.
    if (chunks == SmallChunks) {
        const std::uint64_t base = bytesOfChunks(SmallChunks, sizeof(Block));
        chunks += (bytes - base) / (RegionBytes + EntryBytes);
    }
    return blocksInChunks(chunks) * BlockPrimes;
}

// Past the last element only the index moves on, which is enough to compare equal to end().
// Elsewhere a block's first prime is read directly, and a zero byte takes the next side table
// entry, so escape_ must advance exactly once for each zero byte.
PrimeList::const_iterator& PrimeList::const_iterator::operator++()
{
    ++index_;
    if (index_ >= list_->size_)
        return *this;
    const std::uint64_t offset = index_ % BlockPrimes;
    if (offset == 0) {
        block_ = &list_->block(index_ / BlockPrimes);
        value_ = block_->first;
        return *this;
    }
    const std::uint8_t half = block_->halfGaps[offset - 1];
    value_ += half != 0 ? 2 * std::uint64_t{half} : list_->escapes_[escape_++].gap;
    return *this;
}

PrimeList::PrimeList() : PrimeList({2, 3, 5, 7}) {}

PrimeList::PrimeList(std::initializer_list<std::uint64_t> primes)
{
    for (std::uint64_t p : primes)
        push_back(p);
}

PrimeList::PrimeList(const PrimeList& other)
    : escapes_(other.escapes_), size_(other.size_), last_(other.last_)
{
    // Whole blocks are copied, but only those in use; the copy's capacity may be smaller than the
    // source's.
    const std::uint64_t blocks = size_ == 0 ? 0 : (size_ - 1) / BlockPrimes + 1;
    while (capacity_ < size_)
        addChunk();
    for (std::uint64_t b = 0; b < blocks; ++b)
        block(b) = other.block(b);
    tail_ = blocks == 0 ? nullptr : &block(blocks - 1);
}

PrimeList::PrimeList(PrimeList&& other) noexcept
{
    // The new list starts with no chunks and no primes, so the source is left empty, without the
    // seed primes.
    swap(other);
}

PrimeList& PrimeList::operator=(const PrimeList& other)
{
    if (this != &other) {
        // The copy is complete before the swap, so a failed allocation leaves this list untouched.
        PrimeList copy(other);
        swap(copy);
    }
    return *this;
}

PrimeList& PrimeList::operator=(PrimeList&& other) noexcept
{
    PrimeList taken(std::move(other));
    swap(taken);
    return *this;
}

// Defined here, where DivisorTable is a complete type, as the unique_ptr needs to delete it.
PrimeList::~PrimeList() = default;

void PrimeList::swap(PrimeList& other) noexcept
{
    chunks_.swap(other.chunks_);
    escapes_.swap(other.escapes_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(last_, other.last_);
    // Chunks keep their addresses when their table changes hands, so tail_ stays valid. The
    // divisor table goes along because its entries match the list's indices.
    std::swap(tail_, other.tail_);
    divisors_.swap(other.divisors_);
}

std::uint64_t PrimeList::operator[](std::uint64_t i) const
{
    assert(i < size_);
    const Block& b = block(i / BlockPrimes);
    const std::uint64_t offset = i % BlockPrimes;
    // Escaped gaps add zero to this sum and are added by the loop below. In 2, 3, 5 the bytes are
    // 0 and 1: index 2 gives 2 + 2 * 1 = 4, plus the escape of 1 makes 5.
    std::uint64_t value = b.first + 2 * sumOf(b.halfGaps, offset);
    for (std::size_t e = firstEscapeAfter(i - offset); e < escapes_.size() && escapes_[e].index <= i;
         ++e)
        value += escapes_[e].gap;
    return value;
}

std::uint64_t PrimeList::memoryBytes() const
{
    return memoryBytesFor(capacity_) + escapes_.size() * sizeof(Escape);
}

void PrimeList::push_back(std::uint64_t p)
{
    assert(size_ == 0 ? p == 2 : p > last_);
    // The chunk is added before any other member changes, so a failed allocation leaves the list
    // as it was. The first prime of a block stores no gap, not even a large one.
    if (size_ % BlockPrimes == 0) {
        if (size_ == capacity_)
            addChunk();
        tail_ = &block(size_ / BlockPrimes);
        tail_->first = p;
    } else {
        store(p - last_);
    }
    last_ = p;
    ++size_;
}

void PrimeList::store(std::uint64_t gap)
{
    const std::uint8_t half = halfGapOf(gap);
    // The escape goes in first because it may throw; the byte and the size are written only
    // afterwards.
    if (half == 0)
        escapes_.push_back({size_, gap});
    tail_->halfGaps[size_ % BlockPrimes - 1] = half;
}

// Copies the run in stretches that end at a block boundary or at count. The two lists of bytes are
// rarely aligned, so each block start is rebuilt from the running value and the bytes after it are
// copied as they are.
void PrimeList::append(const PrimeRun& run, std::uint64_t count)
{
    assert(count <= run.size());
    if (count == 0)
        return;
    push_back(run.first_);
    std::uint64_t value = run.first_;
    std::uint64_t pos = 1; // the next element of the run
    std::size_t escape = 0; // the run's next escape
    while (pos < count) {
        const std::uint64_t offset = size_ % BlockPrimes;
        if (offset == 0) {
            // A block begins with the prime itself.
            const std::uint8_t half = run.halfGaps_[pos - 1];
            // An escape used here is consumed from the run but not stored in the list, since the
            // block's first prime makes it needless.
            value += half != 0 ? 2 * std::uint64_t{half} : run.escapes_[escape++].gap;
            push_back(value);
            ++pos;
            continue;
        }
        const std::uint64_t n = std::min(count - pos, BlockPrimes - offset);
        std::size_t escapeEnd = escape;
        // Collects the escapes of this stretch only; those at or beyond count stay behind.
        while (escapeEnd < run.escapes_.size() && run.escapes_[escapeEnd].index < pos + n)
            ++escapeEnd;
        // Reserving before the copy means that nothing after it can throw, so bytes, escapes and
        // size stay in step.
        escapes_.reserve(escapes_.size() + (escapeEnd - escape));
        std::memcpy(&tail_->halfGaps[offset - 1], &run.halfGaps_[pos - 1], n);
        value += 2 * sumOf(&run.halfGaps_[pos - 1], n);
        for (; escape < escapeEnd; ++escape) {
            const Escape& e = run.escapes_[escape];
            // Moves the index from the run's numbering to the list's: with size_ 100 and pos 1,
            // the run's element 5 becomes element 104.
            escapes_.push_back({size_ + (e.index - pos), e.gap});
            value += e.gap;
        }
        size_ += n;
        pos += n;
        last_ = value;
    }
}

void PrimeList::clear()
{
    // The explicit empty list matters: plain empty braces would pick the default constructor and
    // its seed primes.
    PrimeList empty{std::initializer_list<std::uint64_t>{}};
    swap(empty);
}

void PrimeList::resetToSeed()
{
    PrimeList seed;
    swap(seed);
}

PrimeList::const_iterator PrimeList::iteratorAt(std::uint64_t index) const
{
    const_iterator it;
    it.list_ = this;
    it.index_ = index;
    // From size_ on, the iterator holds an index but no block or value: it may be compared, not
    // read.
    if (index < size_) {
        it.block_ = &block(index / BlockPrimes);
        it.value_ = (*this)[index];
        it.escape_ = firstEscapeAfter(index);
    }
    return it;
}

DivisorTable& PrimeList::divisorTable()
{
    if (!divisors_)
        divisors_ = std::make_unique<DivisorTable>();
    return *divisors_;
}

bool operator==(const PrimeList& a, const PrimeList& b)
{
    // Equal sizes are checked first, as std::equal would otherwise read b past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

const PrimeList::Block& PrimeList::block(std::uint64_t index) const
{
    const BlockPlace place = placeOfBlock(index);
    return chunks_[place.chunk][place.slot];
}

PrimeList::Block& PrimeList::block(std::uint64_t index)
{
    const BlockPlace place = placeOfBlock(index);
    return chunks_[place.chunk][place.slot];
}

void PrimeList::addChunk()
{
    chunks_.add();
    // Counted only once the chunk exists, so capacity_ never promises room that is not there.
    capacity_ += blocksInChunk(chunks_.size() - 1) * BlockPrimes;
}

void PrimeList::Chunks::add()
{
    static_assert(RegionBlocks * sizeof(Block) <= RegionBytes &&
                  (RegionBlocks + 1) * sizeof(Block) > RegionBytes);
    const std::uint64_t chunk = table_.size();
    // Room in the table first, so that no storage is left without an owner.
    if (table_.size() == table_.capacity())
        table_.reserve(2 * table_.size() + 1);
    // Left uninitialised: pages the list has not reached yet are not touched.
    table_.push_back(chunk < SmallChunks
                         ? new Block[blocksInChunk(chunk)]
                         : static_cast<Block*>(platform::mapHugeRegion(RegionBytes)));
}

PrimeList::Chunks::~Chunks()
{
    for (std::size_t c = 0; c < table_.size(); ++c) {
        // The position alone tells how a chunk was obtained, so this test must match the one in
        // add().
        if (c < SmallChunks)
            delete[] table_[c];
        else
            platform::unmapHugeRegion(table_[c], RegionBytes);
    }
}

std::size_t PrimeList::firstEscapeAfter(std::uint64_t index) const
{
    // Relies on escapes_ being in ascending index order, which holds because elements are only
    // ever added at the end.
    return static_cast<std::size_t>(
        std::upper_bound(escapes_.begin(), escapes_.end(), index,
                         [](std::uint64_t i, const Escape& e) { return i < e.index; }) -
        escapes_.begin());
}

} // namespace engines
