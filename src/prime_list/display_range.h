#pragma once
// The window's display range: at most 2000 consecutive primes of the list,
// chosen by two positions that the user types and the window corrects.
#include <QString>
#include <cstdint>

#include <vector>

namespace DisplayRange {

inline constexpr std::int64_t MaxShown = 2000;

// First and last index shown (0-based, from <= to, at most MaxShown apart).
struct Range {
    std::int64_t from;
    std::int64_t to;
    bool operator==(const Range&) const = default;
};

// The index a position field names: its text without blanks, read as a number
// (0 when it does not begin with one), rounded, minus 1. Empty or "0" give -1.
std::int64_t indexFromField(const QString& text);

// The range shown for the two indexes read from the fields, with last the
// list's last index. A start beyond the list moves to MaxShown places before
// its end; an end below 0 or beyond the list is the last prime. A range that
// is reversed or too long is cut from the start (keepStart) or from the end.
Range correct(std::int64_t from, std::int64_t to, std::int64_t last, bool keepStart);

// The primes of a range, each after a tab, six to a line, a line end after
// every sixth.
QString listText(const std::vector<std::uint64_t>& primes);

// The count of known primes: grouped (leading blanks removed) or plain.
QString countText(std::uint64_t count, bool grouped);

} // namespace DisplayRange
