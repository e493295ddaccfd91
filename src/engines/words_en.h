#pragma once
// English number words, with "and" between the hundreds and the rest and
// blanks between all words (twenty one).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engines {

// Longest digit string the English words spell out: up to 999 999 999.
inline constexpr std::size_t MaxDigitsEn = 9;

// The words of a whole number given as decimal digits, most significant first,
// separated by single blanks and followed by exactly one blank ("twenty one ");
// "0" and the empty string give "zero ". More than MaxDigitsEn characters give
// tooManyDigitsText itself, unchanged. Leading zeros are ignored once the
// length has been checked; a string holding anything but the digits 0 to 9
// gives the empty text.
std::string ConvNbreLettresEn(std::string_view digits, std::string_view tooManyDigitsText);

// Told of a fault that should never happen, with a message for the user.
using InternalErrorReport = std::function<void(const std::string& message)>;

inline constexpr std::string_view CenturyError = "### Error ###";

// The words of one group of up to three digits, without a blank before or
// after; the empty text for a group of zeros. lastIndex is the index of the
// number's rightmost group and index that of this group, counted from the
// leftmost group (0): a rightmost group below 100 that follows higher groups
// begins with "and ". A group whose value exceeds 999 (or that is not made of
// digits) is a programming error: report is told, and the result is
// CenturyError.
std::string Century(std::string_view hNbre, std::int16_t lastIndex, std::int16_t index,
                    const InternalErrorReport& report = {});

} // namespace engines
