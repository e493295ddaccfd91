#pragma once
// Digit grouping and the display formats of numbers: grouped ("1 234 567",
// "1111 1111") or plain, without any separator.
#include <string>
#include <string_view>

namespace engines {

// text with separator inserted every groupSize characters counted from the
// right (never at either end); text unchanged when groupSize is 0 or less.
// Characters are UTF-8 characters, so a multi-byte character is never split.
std::string FormatString(std::string_view text, std::string_view separator, int groupSize);

// The digits of a number in base `base` for display: every blank removed (and
// the line ends around them, see platform::withoutBlanks) and, when grouped,
// one blank between groups counted from the right (4 digits for base 2, 3 for
// bases 8 and 10, 2 for base 16, 5 for any other base). The characters are not
// checked.
std::string FormatType(std::string_view digits, int base, bool grouped);

// A decimal number text for display: with the grouped or the plain mask, two
// decimals when the number is not whole, leading blanks removed ("1 234 567",
// "12.50"). A text that is not a number (or too large for a double) comes
// back unchanged.
std::string FormatNbre(std::string_view text, bool grouped);

} // namespace engines
