#include "prime_file.h"

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <bit>
#include <charconv>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <cstring>
#include <limits>
#include <primesieve.hpp>
#include <string>

#include "number_text.h"
#include "regular_file.h"
#include "safe_save.h"
#include "utf8_lead.h"

namespace PrimeFile {
namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 20;
constexpr std::uint64_t progressUpdates = 500;
constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
// A whole character outside ASCII, as the line reader sees it: neither a
// digit, a blank nor a separator.
constexpr int otherCharacter = 256;
// Enough of the header's count for the progress bar.
constexpr std::size_t countTextLimit = 64;
// The UTF-8 byte-order mark that some editors put at the start of a text file.
constexpr unsigned char byteOrderMark[] = {0xEF, 0xBB, 0xBF};

std::uint64_t wholeCount(double value)
{
    if (!(value >= 1.0))
        return 0;
    if (value >= 18446744073709551615.0)
        return largest;
    return static_cast<std::uint64_t>(value);
}

// The decimal digits of an ascending series of numbers. Neighbouring primes
// differ by little, so the next number's digits come from the last one's by
// a short decimal addition instead of a full conversion.
class AscendingDigits {
public:
    // Writes the digits of value at out (which has room for 24 bytes) and
    // returns the end of what it wrote.
    char* write(char* out, std::uint64_t value)
    {
        if (value > last_ && value - last_ < maximumStep && length_ != 0)
            add(value - last_);
        else
            length_ = static_cast<int>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_);
        last_ = value;
        std::memcpy(out, digits_, sizeof digits_);
        return out + length_;
    }

private:
    static constexpr std::uint64_t maximumStep = 1'000'000;

    void add(std::uint64_t step)
    {
        int i = length_ - 1;
        while (step != 0 && i >= 0) {
            const std::uint64_t sum = static_cast<std::uint64_t>(digits_[i] - '0') + step;
            digits_[i] = static_cast<char>('0' + sum % 10);
            step = sum / 10;
            --i;
        }
        // Carried past the first digit: the number has grown by digits in front.
        if (step != 0) {
            char front[24];
            const int extra = static_cast<int>(std::to_chars(front, front + sizeof front, step).ptr - front);
            std::memmove(digits_ + extra, digits_, static_cast<std::size_t>(length_));
            std::memcpy(digits_, front, static_cast<std::size_t>(extra));
            length_ += extra;
        }
    }

    char digits_[24] = {};
    int length_ = 0;
    std::uint64_t last_ = 0;
};

// Eight bytes of text as one number, the first byte lowest.
std::uint64_t eightBytes(const char* p)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

// How many of the eight bytes, from the first, are ASCII digits.
int leadingDigitCount(std::uint64_t bytes)
{
    // A digit's byte becomes 0 to 9; adding 0x76 then leaves its high bit
    // clear, which any other byte has set. A carry only reaches later bytes.
    const std::uint64_t offsets = bytes ^ 0x3030303030303030ULL;
    const std::uint64_t high = ((offsets + 0x7676767676767676ULL) | offsets) & 0x8080808080808080ULL;
    return high == 0 ? 8 : std::countr_zero(high) / 8;
}

// The value of the first count (1 to 8) digits of the eight bytes.
std::uint64_t digitsValue(std::uint64_t bytes, int count)
{
    std::uint64_t v = (bytes - 0x3030303030303030ULL) << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
            + (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
           >> 32;
}

constexpr std::uint64_t powersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits at p (at least 24 readable bytes), eight at a time; stops after
// 19 digits, where a 64-bit value could overflow. Returns the end of the digits read.
const char* leadingNumber(const char* p, std::uint64_t& value)
{
    value = 0;
    const char* q = p;
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t bytes = eightBytes(q);
        int count = leadingDigitCount(bytes);
        if (round == 2)
            count = std::min(count, 3);
        if (count == 0)
            break;
        value = value * powersOfTen[count] + digitsValue(bytes, count);
        q += count;
        if (count < 8)
            break;
    }
    return q;
}

// The primes from 2, in order, to check a list against. After a first small
// batch the next batches are sieved on a thread of its own ahead of use, so
// that the check costs the reader little more than a comparison.
class ExpectedPrimes {
public:
    ExpectedPrimes() = default;
    ~ExpectedPrimes()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (producer_.joinable())
            producer_.join();
    }
    ExpectedPrimes(const ExpectedPrimes&) = delete;
    ExpectedPrimes& operator=(const ExpectedPrimes&) = delete;

    std::uint64_t next()
    {
        if (position_ == current_.size())
            refill();
        return current_[position_++];
    }

private:
    static constexpr std::size_t firstBatch = 4096;
    static constexpr std::size_t batch = std::size_t{1} << 16;

    void refill()
    {
        position_ = 0;
        if (current_.empty()) {
            fill(current_, firstBatch);
            return;
        }
        if (!producer_.joinable())
            producer_ = std::thread([this] { produce(); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return readyFull_; });
        current_.swap(ready_);
        readyFull_ = false;
        changed_.notify_all();
    }

    void produce()
    {
        std::vector<std::uint64_t> made;
        for (;;) {
            fill(made, batch);
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !readyFull_ || stopping_; });
            if (stopping_)
                return;
            ready_.swap(made);
            readyFull_ = true;
            changed_.notify_all();
        }
    }

    void fill(std::vector<std::uint64_t>& primes, std::size_t count)
    {
        primes.resize(count);
        for (std::uint64_t& p : primes)
            p = sieve_.next_prime();
    }

    primesieve::iterator sieve_;   // the reader's thread, then only the producer's
    std::vector<std::uint64_t> current_;
    std::size_t position_ = 0;
    std::thread producer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::uint64_t> ready_;
    bool readyFull_ = false;
    bool stopping_ = false;
};

// Writes the pieces of a file on a thread of its own while the next piece is
// being made, in their order. On a file, the disk is also set writing each
// piece at once rather than all of them at the final sync.
class PieceWriter {
public:
    // A separator and a number's digits, copied 24 bytes at a time, may pass a piece's end.
    static constexpr std::size_t slack = 32;

    PieceWriter(QIODevice& device, qint64 offset) : device_(device), offset_(offset)
    {
        auto* file = qobject_cast<QFileDevice*>(&device);
        fd_ = file != nullptr ? file->handle() : -1;
        for (auto& piece : pieces_)
            piece = std::make_unique<char[]>(chunkSize + slack);
        thread_ = std::thread([this] { run(); });
    }

    ~PieceWriter() { stop(); }

    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    char* emptyPiece() { return pieces_[0].get(); }

    // Hands the piece [first, end) over and returns the piece to fill next,
    // or nullptr once a write has failed.
    char* handOver(char* first, char* end)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return data_ == nullptr; });
        if (failed_)
            return nullptr;
        data_ = first;
        size_ = end - first;
        changed_.notify_all();
        return first == pieces_[0].get() ? pieces_[1].get() : pieces_[0].get();
    }

    // Writes the last piece and waits for every write; True when all succeeded.
    bool finish(char* first, char* end)
    {
        if (handOver(first, end) == nullptr)
            return false;
        stop();
        return !failed_;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return data_ != nullptr || stopping_; });
            if (data_ == nullptr)
                return;
            const char* data = data_;
            const qint64 size = size_;
            lock.unlock();
            const bool written = device_.write(data, size) == size;
            if (written && fd_ >= 0)
                ::sync_file_range(fd_, offset_, size, SYNC_FILE_RANGE_WRITE);
            offset_ += size;
            lock.lock();
            failed_ = failed_ || !written;
            data_ = nullptr;
            changed_.notify_all();
        }
    }

    void stop()
    {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return data_ == nullptr; });
            stopping_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
    }

    QIODevice& device_;
    qint64 offset_;
    int fd_ = -1;
    std::unique_ptr<char[]> pieces_[2];
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* data_ = nullptr;   // the piece being written, nullptr when none
    qint64 size_ = 0;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

struct Reader::State {
    explicit State(Progress& p) : progress(p)
    {
        primes.clear();
        setMaximum(maximumWithoutHeader);
    }

    enum class Field { Start, Digits, Rest, SkipLine };

    Progress& progress;
    engines::PrimeList primes;
    std::unique_ptr<ExpectedPrimes> expected = std::make_unique<ExpectedPrimes>();
    std::uint64_t countRead = 0;
    // A number read was not the prime expected: the list ends before it.
    bool broken = false;

    std::uint64_t step = 0;
    std::uint64_t untilUpdate = 0;

    // The first line may be the header; its numbers count only once it has
    // ended without " : ".
    bool firstLine = true;
    bool header = false;
    int headerMatch = 0; // how much of " : " was just seen
    std::string countText;

    Field field = Field::Start;
    std::uint64_t value = 0;

    // Whether the file holds anything but blank lines and a header: a file
    // that gives no number is then some other document, not an empty list.
    // The first line's part is known once it has ended as no header.
    bool firstLineText = false;
    bool text = false;

    // How much of a byte-order mark the file has begun with, until it is
    // known whether it has one.
    std::size_t markSeen = 0;
    bool markDecided = false;

    // An unfinished UTF-8 sequence: continuation bytes still expected and the
    // range of the next one.
    int pending = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;

    void setMaximum(std::uint64_t maximum)
    {
        progress.maximum.store(maximum, std::memory_order_relaxed);
        step = maximum / progressUpdates;
        untilUpdate = 0;
    }

    void startList()
    {
        primes.clear();
        expected = std::make_unique<ExpectedPrimes>();
        countRead = 0;
        broken = false;
    }

    // Whether the reading can stop: the list has ended, and the first line
    // can no longer turn out to be a header that starts it afresh.
    bool decided() const { return broken && !firstLine; }

    void number(std::uint64_t v)
    {
        if (untilUpdate == 0) {
            progress.value.store(countRead, std::memory_order_relaxed);
            untilUpdate = step == 0 ? largest : step;
        }
        --untilUpdate;
        ++countRead;
        if (broken)
            return;
        if (v != expected->next()) {
            broken = true;
            return;
        }
        primes.push_back(v);
    }

    void endField()
    {
        if ((field == Field::Digits || field == Field::Rest) && value != 0) {
            number(value);
            field = Field::Start;
        } else {
            field = Field::SkipLine;
        }
        value = 0;
    }

    void endLine()
    {
        if (field != Field::SkipLine)
            endField();
        field = Field::Start;
        value = 0;
    }

    void endFirstLine()
    {
        firstLine = false;
        if (header)
            setMaximum(wholeCount(platform::Val(countText)));
        else
            text = text || firstLineText;
    }

    // Something other than a blank, a TAB, a carriage return or a line end:
    // a character or a byte dropped as no part of UTF-8.
    void notBlank()
    {
        if (firstLine)
            firstLineText = true;
        else
            text = true;
    }

    void matchHeader(int c)
    {
        if (headerMatch == 2 && c == ' ') {
            header = true;
            startList();
            field = Field::SkipLine;
            return;
        }
        if (headerMatch == 1 && c == ':')
            headerMatch = 2;
        else
            headerMatch = c == ' ' ? 1 : 0;
    }

    void character(int c)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            notBlank();
        if (firstLine) {
            if (c == '\n') {
                if (!header)
                    endLine();
                endFirstLine();
                field = Field::Start;
                value = 0;
                return;
            }
            if (header) {
                if (countText.size() < countTextLimit)
                    countText.push_back(c < 0x80 ? static_cast<char>(c) : 'x');
                return;
            }
            matchHeader(c);
            if (header)
                return;
        }

        if (c == '\n') {
            endLine();
            return;
        }
        if (field == Field::SkipLine)
            return;
        if (c == '\t') {
            endField();
            return;
        }
        if (c >= '0' && c <= '9') {
            if (field == Field::Start || field == Field::Digits) {
                field = Field::Digits;
                const auto digit = static_cast<std::uint64_t>(c - '0');
                value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
            }
            return;
        }
        if (c == ' ' && field == Field::Start)
            return;
        field = Field::Rest;
    }

    // A byte-order mark at the start is no part of the text. The bytes of a
    // mark begun but not finished are read as any others.
    void atStart(unsigned char b)
    {
        if (b == byteOrderMark[markSeen]) {
            markDecided = ++markSeen == std::size(byteOrderMark);
            return;
        }
        markDecided = true;
        for (std::size_t i = 0; i < markSeen; ++i)
            byte(byteOrderMark[i]);
        byte(b);
    }

    // Bytes that cannot belong to well-formed UTF-8 are dropped; a whole
    // character outside ASCII goes on as one character.
    void byte(unsigned char b)
    {
        if (pending > 0) {
            if (b >= low && b <= high) {
                low = 0x80;
                high = 0xBF;
                if (--pending == 0)
                    character(otherCharacter);
                return;
            }
            pending = 0;
            low = 0x80;
            high = 0xBF;
            notBlank();
        }
        if (b < 0x80) {
            character(b);
            return;
        }
        const platform::Utf8Lead lead = platform::utf8Lead(b);
        if (lead.continuations > 0) {
            pending = lead.continuations;
            low = lead.low;
            high = lead.high;
        } else {
            notBlank();
        }
    }
};

Reader::Reader(Progress& progress) : state_(std::make_unique<State>(progress))
{
    progress.value.store(0, std::memory_order_relaxed);
}

Reader::~Reader() = default;

bool Reader::feed(const char* data, std::size_t size)
{
    State& s = *state_;
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        // The usual field, digits then a TAB or a line end, read in one go.
        if (s.field == State::Field::Start && s.pending == 0 && !s.firstLine) {
            const char* q = p;
            std::uint64_t v = 0;
            if (end - p >= 24) {
                q = leadingNumber(p, v);
            } else {
                while (q < end && q - p < 19 && *q >= '0' && *q <= '9') {
                    v = v * 10 + static_cast<std::uint64_t>(*q - '0');
                    ++q;
                }
            }
            if (q < end && v != 0 && (*q == '\t' || *q == '\n')) {
                s.number(v);
                if (s.broken)
                    return false;
                p = q + 1;
                continue;
            }
        }
        if (s.markDecided)
            s.byte(static_cast<unsigned char>(*p++));
        else
            s.atStart(static_cast<unsigned char>(*p++));
        if (s.decided())
            return false;
    }
    return true;
}

ReadResult Reader::finish()
{
    State& s = *state_;
    // An unfinished character (or byte-order mark) at the end is dropped; the
    // last line may lack its line end.
    if (s.pending > 0 || (!s.markDecided && s.markSeen > 0))
        s.notBlank();
    s.pending = 0;
    s.character('\n');

    // The primes kept are those before the first break; four of them mean
    // that the numbers began 2, 3, 5, 7.
    ReadResult result;
    result.countRead = s.countRead;
    if (s.primes.size() >= 4)
        result.outcome = ReadOutcome::Valid;
    else if (s.countRead == 0 && !s.text)
        result.outcome = ReadOutcome::NothingRead;
    else
        result.outcome = ReadOutcome::NotPrimes;
    if (result.outcome == ReadOutcome::Valid)
        result.primes.swap(s.primes);
    return result;
}

ReadResult read(QIODevice& device, Progress& progress)
{
    Reader reader(progress);
    const auto buffer = std::make_unique<char[]>(chunkSize);
    for (;;) {
        const qint64 got = device.read(buffer.get(), static_cast<qint64>(chunkSize));
        if (got < 0)
            return {ReadOutcome::ReadError, {}, 0};
        if (got == 0 || !reader.feed(buffer.get(), static_cast<std::size_t>(got)))
            break;
    }
    return reader.finish();
}

ReadResult read(const QString& path, Progress& progress)
{
    QFile file;
    if (!Fncts::OpenRegularFile(file, path))
        return {ReadOutcome::ReadError, {}, 0};
    return read(file, progress);
}

bool write(QIODevice& device, const engines::PrimeList& primes, int perLine, const QByteArray& headerLabel,
           Progress& progress)
{
    const std::uint64_t count = primes.size();
    const std::uint64_t step = count / progressUpdates;
    progress.maximum.store(count, std::memory_order_relaxed);
    progress.value.store(0, std::memory_order_relaxed);

    const QByteArray header = headerLabel + " : " + QByteArray::number(static_cast<qulonglong>(count)) + "\n";
    if (device.write(header) != header.size())
        return false;

    PieceWriter writer(device, header.size());
    char* first = writer.emptyPiece();
    char* out = first;
    const std::uint64_t lineLength = perLine < 0 ? -static_cast<std::int64_t>(perLine) : perLine;
    std::uint64_t untilBreak = lineLength;
    std::uint64_t untilUpdate = step;
    std::uint64_t index = 0;
    AscendingDigits digits;
    for (const std::uint64_t prime : primes) {
        if (index != 0) {
            if (lineLength != 0 && --untilBreak == 0) {
                *out++ = '\n';
                untilBreak = lineLength;
            } else {
                *out++ = '\t';
            }
            if (step == 0 || --untilUpdate == 0) {
                progress.value.store(index, std::memory_order_relaxed);
                untilUpdate = step;
            }
        }
        out = digits.write(out, prime);
        ++index;
        if (static_cast<std::size_t>(out - first) >= chunkSize) {
            first = writer.handOver(first, out);
            if (first == nullptr)
                return false;
            out = first;
        }
    }
    if (index != 0)
        *out++ = '\n';
    return writer.finish(first, out);
}

bool write(const QString& path, const engines::PrimeList& primes, int perLine, const QByteArray& headerLabel,
           Progress& progress)
{
    return Fncts::SaveAtomically(
        path, [&](QIODevice& device) { return write(device, primes, perLine, headerLabel, progress); });
}

} // namespace PrimeFile
