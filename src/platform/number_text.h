#pragma once
// Number text: reading and writing decimal numbers the same way whatever the
// user's locale. The decimal separator is always ".", digit groups are set
// apart with the ASCII blank (" ") and texts are UTF-8.
//
// A number text is: optional blanks, an optional sign ("-" or "+"), digits in
// which single blanks may stand between two digits ("1 234 567"), optionally a
// "." and more digits, optional blanks. At least one digit; no exponent.
//
// A mask lays a value out: '#' a digit written only when significant, '0' a
// digit always written, '.' the decimal point (the value is rounded half away
// from zero to the digit places after it; trailing zeros at '#' places are
// dropped), "\x" the character x, any other character itself. Digits beyond
// the places of the whole part are written at its first place. A character
// between two digit places is written only when a digit stands on its left, so
// no separator ever leads the result. A negative value starts with "-"; a '-'
// in the mask writes nothing of its own.
#include <string>
#include <string_view>

namespace platform {

// Whole numbers without separators; "0" for zero.
inline constexpr std::string_view kPlainMask = "-#################0";
// Whole numbers in groups of three digits set apart by one blank.
inline constexpr std::string_view kGroupedMask = "-###\\ ###\\ ###\\ ###\\ ###\\ ##0";
// Appended to either mask to show two decimals.
inline constexpr std::string_view kDecimalsSuffix = ".00";

// True when the whole text is a number text.
bool IsNumeric(std::string_view text);

// The value of a number text, +/-infinity beyond the range of a double; 0 for any other text.
double CDbl(std::string_view text);

// The value of the number text that starts text (leading blanks skipped, reading stops where the number does); 0 when none.
double Val(std::string_view text);

// value laid out by mask (see above); "nan", "inf" or "-inf" when it is not finite.
std::string Format(double value, std::string_view mask);

} // namespace platform
