#pragma once
// Base conversion: a number written in one base from 2 to 36 rewritten in another.
#include <string>
#include <string_view>

namespace engines {

// The digit alphabets: the first b symbols are the digits of base b.
inline constexpr std::string_view DigitsFirstAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// "A" is the digit 0, "Z" is 25, "0" to "9" are 26 to 35.
inline constexpr std::string_view LettersFirstAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The texts that stand in place of a result, in the user's language.
struct ConvErrorTexts {
    std::string number; // the digits are not a number in the source base
    std::string base;   // a base is below 2 or beyond the alphabet
};

// digits (most significant first) read in sourceBase and written in destBase
// with alphabet (single-byte symbols), without blanks or grouping; or one of
// the error texts.
//
// Bases are checked first (the base error wins over bad digits). Base 10 is
// read as a decimal number text (platform::IsNumeric), its whole part only
// ("12.7" reads 12); a number below zero gives the number error text ("-0" is
// zero). Base 10 is written in plain decimal digits, whatever the alphabet.
// Other bases are read symbol by symbol, letters without regard to case, the
// empty text being 0, and 0 is written as the alphabet's first symbol. Values
// are exact up to 2^64 - 1; digits whose value reaches 2^64 give the number
// error text.
std::string ConvNbreBase(std::string_view digits, int sourceBase, int destBase,
                         std::string_view alphabet, const ConvErrorTexts& errors);

} // namespace engines
