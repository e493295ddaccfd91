#pragma once
// Byte tests of the engines: only the ASCII digits and letters count, whatever
// the locale, and a byte of a multi-byte character never matches.
#include <algorithm>
#include <string_view>

namespace engines {

inline bool isAsciiDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace engines
