// The prime file reader on any bytes, fed in two pieces cut where the input's
// first byte says: it never crashes, it reads the same as in one piece, and a
// list that it keeps is the primes from 2 up to its last element, at least
// four of them. On a text of ASCII bytes (no byte-order mark, nothing to drop)
// it also matches a plain reading of the format: the numbers of the lines,
// the first line skipped when it holds " : ", each line read up to its first
// field that does not begin (after blanks) with a number other than 0; when
// they begin 2, 3, 5, 7 the primes before the first number that breaks the
// run are kept, otherwise the file holds no primes; it holds nothing at all
// when no number is read and every line is blank (blanks, TABs, a CR), the
// first one aside when it holds " : ".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <primesieve.hpp>
#include <string_view>
#include <vector>

#include "prime_file.h"

namespace {

std::vector<std::uint64_t> elements(const engines::PrimeList& primes)
{
    std::vector<std::uint64_t> out;
    for (const std::uint64_t p : primes)
        out.push_back(p);
    return out;
}

// The value at the start of a field: blanks, then decimal digits, held at the
// largest 64-bit value once past it; 0 when there is no digit.
std::uint64_t fieldValue(std::string_view field)
{
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    std::uint64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(field[i] - '0');
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return value;
}

std::vector<std::uint64_t> numbersOf(std::string_view text)
{
    std::vector<std::uint64_t> numbers;
    bool firstLine = true;
    for (std::size_t start = 0;;) {
        const std::size_t lineEnd = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, lineEnd - start);
        if (!(firstLine && line.find(" : ") != std::string_view::npos)) {
            for (std::size_t field = 0;;) {
                const std::size_t fieldEnd = std::min(line.find('\t', field), line.size());
                const std::uint64_t value = fieldValue(line.substr(field, fieldEnd - field));
                if (value == 0)
                    break;
                numbers.push_back(value);
                if (fieldEnd == line.size())
                    break;
                field = fieldEnd + 1;
            }
        }
        firstLine = false;
        if (lineEnd == text.size())
            return numbers;
        start = lineEnd + 1;
    }
}

// Nothing but blank lines and a header.
bool blankButTheHeader(std::string_view text)
{
    const std::size_t firstEnd = std::min(text.find('\n'), text.size());
    std::size_t from = 0;
    if (text.substr(0, firstEnd).find(" : ") != std::string_view::npos)
        from = firstEnd;
    return text.find_first_not_of(" \t\r\n", from) == std::string_view::npos;
}

} // namespace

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
    const bool valid = result.outcome == PrimeFile::ReadOutcome::Valid;
    const std::vector<std::uint64_t> kept = valid ? elements(result.primes) : std::vector<std::uint64_t>();

    PrimeFile::Progress wholeProgress;
    PrimeFile::Reader wholeReader(wholeProgress);
    wholeReader.feed(bytes, length);
    const PrimeFile::ReadResult whole = wholeReader.finish();
    if (whole.outcome != result.outcome || (valid && elements(whole.primes) != kept))
        __builtin_trap();

    if (valid) {
        primesieve::iterator primes;
        for (const std::uint64_t p : kept) {
            if (p != primes.next_prime())
                __builtin_trap();
        }
        if (kept.size() < 4 || kept.size() > result.countRead)
            __builtin_trap();
    }

    for (std::size_t i = 0; i < length; ++i) {
        if (data[1 + i] >= 0x80)
            return 0;
    }
    const std::vector<std::uint64_t> numbers = numbersOf(std::string_view(bytes, length));
    PrimeFile::ReadOutcome outcome = PrimeFile::ReadOutcome::Valid;
    std::vector<std::uint64_t> expected;
    if (numbers.empty()) {
        outcome = blankButTheHeader(std::string_view(bytes, length)) ? PrimeFile::ReadOutcome::NothingRead
                                                                     : PrimeFile::ReadOutcome::NotPrimes;
    } else if (numbers.size() < 4 || numbers[0] != 2 || numbers[1] != 3 || numbers[2] != 5 || numbers[3] != 7) {
        outcome = PrimeFile::ReadOutcome::NotPrimes;
    } else {
        primesieve::iterator primes;
        for (const std::uint64_t n : numbers) {
            if (n != primes.next_prime())
                break;
            expected.push_back(n);
        }
    }
    if (result.outcome != outcome || kept != expected)
        __builtin_trap();
    return 0;
}
