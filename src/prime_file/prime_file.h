#pragma once
// The prime file: the shared prime list kept as text between runs.
//
// As written: a header line (a label, " : ", the number of primes), then the
// primes in ascending order from 2 in plain decimal, a TAB between two primes
// of a line, perLine primes to a line (0: all on one line; a negative count
// acts as its absolute value), a line end ("\n") after every line, UTF-8.
//
// As read: the header is optional (the first line is one when it holds " : ";
// its count only scales the progress); each line is cut at TABs and read from
// its first field until a field whose value is 0 (empty, not beginning with a
// digit, or zero); a UTF-8 byte-order mark at the start is skipped and bytes
// that cannot belong to UTF-8 are dropped first; "\r\n" ends a line as "\n"
// does. A field's value is the decimal number at its start
// after any blanks; one beyond 64 bits reads as the largest 64-bit value.
// Only the primes from 2 in order ever reach the list: anything else would make
// the engines loop or lie. A file whose first four numbers are 2, 3, 5, 7
// gives the primes up to the last number before the first one that breaks the
// run (out of order, not a prime, a prime left out, a number repeated or cut
// short, a smaller one added after the list), so that a file damaged after
// its start still gives all its good primes; one that does not begin so gives
// none. A file that gives no number is an empty list when it holds nothing
// but blank lines (blanks, TABs, carriage returns) and a header, and some
// other document otherwise. The check runs against a sieve while reading,
// and the reading stops at the first break (once the first line, which may
// yet prove a header, has ended).
//
// Reading and writing touch no widget and no timer: they run on any thread
// and tell their progress through atomics that the interface polls.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "primes.h"

class QIODevice;

namespace PrimeFile {

// The progress bar's maximum and value, set by the worker about 500 times per
// task at most.
struct Progress {
    std::atomic<std::uint64_t> maximum{0};
    std::atomic<std::uint64_t> value{0};
};

// The bar's maximum for a file without header.
inline constexpr std::uint64_t maximumWithoutHeader = 200'000;

enum class ReadOutcome {
    Valid,       // numbers beginning 2, 3, 5, 7: the primes before the first break, at least four
    NothingRead, // nothing but blank lines and a header: an empty list
    NotPrimes,   // numbers, but fewer than four or not beginning 2, 3, 5, 7, or no
                 // number from a file that holds more (some other document)
    ReadError,   // the file could not be opened or read, or is no regular file
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::NothingRead;
    engines::PrimeList primes;   // the primes kept when Valid; nothing to keep otherwise
    std::uint64_t countRead = 0; // numbers read before the outcome was known, a breaking one included
};

// The reader, fed with the file's bytes in pieces of any size.
class Reader {
public:
    explicit Reader(Progress& progress);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False once the outcome is known and nothing more needs to be read.
    bool feed(const char* data, std::size_t size);
    // The end of the file.
    ReadResult finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads only a regular file: anything else at path is a ReadError, found without waiting.
ReadResult read(const QString& path, Progress& progress);
ReadResult read(QIODevice& device, Progress& progress);

// The header label and the list in the file's form, streamed to the device;
// False when a write fails.
bool write(QIODevice& device, const engines::PrimeList& primes, int perLine, const QByteArray& headerLabel,
           Progress& progress);
// Replaces the file at path whole, or leaves it as it was and returns False.
bool write(const QString& path, const engines::PrimeList& primes, int perLine, const QByteArray& headerLabel,
           Progress& progress);

} // namespace PrimeFile
