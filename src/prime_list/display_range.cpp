/*
 * Turns the two position fields into a range of list indexes, and the primes of a range into text.
 * indexFromField() takes what was typed, however far off, and leaves it to correct() to bring the
 * result within the list.
 */
#include "display_range.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fncts_text.h"
#include "number_text.h"

namespace DisplayRange {

std::int64_t indexFromField(const QString& text)
{
    const QString digits = Fncts::withoutBlanks(text);
    const double value = std::round(platform::Val(digits.toStdString()));
    // The fields take nine digits, but the program may have written more:
    // anything beyond the list is corrected the same way, however far.
    constexpr double limit = 1e18;
    // A double outside the 64-bit range has no defined conversion, so the value is clamped before
    // the cast.
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit)) - 1;
}

Range correct(std::int64_t from, std::int64_t to, std::int64_t last, bool keepStart)
{
    constexpr std::int64_t span = MaxShown - 1;
    if (from < 0)
        from = 0;
    else if (from > last)
        from = std::max<std::int64_t>(last - span, 0);
    if (to < 0 || to > last)
        to = last;
    // With last 9999 and indexes 500 and 100, keepStart gives 500 to 2499; otherwise the end holds
    // and the range is 0 to 100.
    if (to < from || to - from >= span) {
        if (keepStart)
            to = std::min(from + span, last);
        else
            from = std::max<std::int64_t>(to - span, 0);
    }
    return {from, to};
}

QString listText(const std::vector<std::uint64_t>& primes)
{
    std::string text;
    text.reserve(primes.size() * 14);
    // Digits come out lowest first, so they fill the buffer from its end; 24 places hold the 20
    // digits of the largest value.
    char digits[24];
    int onLine = 0;
    for (std::uint64_t value : primes) {
        text += '\t';
        char* end = digits + sizeof digits;
        char* start = end;
        do {
            *--start = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        text.append(start, end);
        if (++onLine == 6) {
            text += '\n';
            onLine = 0;
        }
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString countText(std::uint64_t count, bool grouped)
{
    const auto mask = grouped ? platform::kGroupedMask : platform::kPlainMask;
    return QString::fromStdString(platform::Format(static_cast<double>(count), mask)).trimmed();
}

} // namespace DisplayRange
