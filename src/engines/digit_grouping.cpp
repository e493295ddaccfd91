/*
 * Turns number texts into display texts, with or without blanks between groups. Digits of a given
 * base are stripped of blanks and split here by counting characters, while decimal texts become a
 * double that a platform mask lays out. Neither path keeps any state.
 */
#include "digit_grouping.h"

#include "blanks.h"
#include "number_text.h"

#include <cmath>

namespace engines {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A UTF-8 character starts at the first byte and at every byte that is not a
// continuation byte; malformed input thus still splits into whole pieces.
bool startsCharacter(std::string_view text, std::size_t i)
{
    return i == 0 || !isContinuationByte(text[i]);
}

int groupSizeForBase(int base)
{
    switch (base) {
    case 2:
        return 4;
    case 8:
    case 10:
        return 3;
    case 16:
        return 2;
    default:
        return 5;
    }
}

} // namespace

std::string FormatString(std::string_view text, std::string_view separator, int groupSize)
{
    if (groupSize <= 0)
        return std::string(text);
    std::size_t remaining = 0; // characters not yet written
    for (std::size_t i = 0; i < text.size(); ++i)
        remaining += startsCharacter(text, i);
    const auto size = static_cast<std::size_t>(groupSize);
    std::string out;
    out.reserve(text.size() + remaining / size * separator.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsCharacter(text, i)) {
            // remaining still counts the current character, so a multiple of size means that whole
            // groups follow: "1234567" in threes gets its separators at 6 and at 3, giving "1 234
            // 567". Without the test on i, "123456" would begin with a separator.
            if (i > 0 && remaining % size == 0)
                out += separator;
            --remaining;
        }
        out += text[i];
    }
    return out;
}

std::string FormatType(std::string_view digits, int base, bool grouped)
{
    // Old blanks go first, or they would count as characters: "12 34" in base 10 becomes "1234",
    // then "1 234".
    const std::string plain = platform::withoutBlanks(digits);
    return grouped ? FormatString(plain, " ", groupSizeForBase(base)) : plain;
}

std::string FormatNbre(std::string_view text, bool grouped)
{
    if (!platform::IsNumeric(text))
        return std::string(text);
    const double value = platform::CDbl(text);
    if (!std::isfinite(value))
        return std::string(text);
    std::string mask(grouped ? platform::kGroupedMask : platform::kPlainMask);
    if (value != std::round(value))
        mask += platform::kDecimalsSuffix;
    return platform::Format(value, mask);
}

} // namespace engines
