#pragma once
// French number words, in the France variant and in the Belgian and Swiss
// variant (septante, huitante, nonante).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engines {

// Longest digit string the French words spell out: up to 999 999 999 999.
inline constexpr std::size_t MaxDigitsFr = 12;

// The words of a whole number given as decimal digits, most significant first
// ("0" for zero, no sign, separator or leading zero). The result is meant to
// stand directly before the currency name:
// - the words followed by one blank ("vingt et un "), "zéro " for "0";
// - after a final "million", "millions", "milliard" or "milliards", the words
//   followed by one blank and "d'" when the first character of
//   pluralCurrency, upper-cased, is "€", A, E, I, O, U or Y, else "de ";
// - tooManyDigitsText itself, unchanged, for more than MaxDigitsFr digits.
// Leading zeros are dropped group by group, so a string of zeros other than
// "0" and the empty string give the empty text; so does a string holding
// anything but the digits 0 to 9.
std::string ConvNbreLettresFr(std::string_view digits, bool belgianSwiss,
                              std::string_view pluralCurrency,
                              std::string_view tooManyDigitsText);

// The words of one group of one to three digits (first digit not "0") with
// the scale word of its rank (1 units, 2 thousands, 3 millions, 4 milliards),
// without a blank before or after: TrouvNbreLettr("80", 2, false) is
// "quatre-vingt mille". The plural marks of "quatre-vingts" and "cents" are
// never given in the thousands group. A group of no or more than three
// characters gives the empty text.
std::string TrouvNbreLettr(std::string_view group, std::int16_t rank, bool belgianSwiss);

} // namespace engines
