#pragma once
// The blanks of a number as people write it, one definition for the engines
// and for the fields that read what the user types or pastes: the characters
// that group its digits, and the line ends that a copied line brings around it.
#include <string>
#include <string_view>

namespace platform {

// The space, the tab, and the no-break and narrow no-break spaces of French
// typography.
constexpr bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u202F';
}

// What may stand around a copied number: blanks and line ends.
constexpr bool isBlankOrLineEnd(char32_t c)
{
    return isBlank(c) || c == U'\n' || c == U'\r';
}

// The text without its blanks, and without the line ends before its first
// character and after its last: the number typed, pasted or shown, its digit
// groups joined. A line end between two characters stays, for the number
// readers to refuse. Text in UTF-8 or UTF-16; a byte or unit that begins no
// well-formed character is kept as it is.
std::string withoutBlanks(std::string_view utf8);
std::u16string withoutBlanks(std::u16string_view utf16);

} // namespace platform
