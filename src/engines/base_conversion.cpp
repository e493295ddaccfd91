#include "base_conversion.h"

#include "ascii_text.h"
#include "number_text.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace engines {

namespace {

using Value = std::uint64_t;

// value = value * base + digit; false (value unchanged) when that reaches 2^64.
bool appendDigit(Value& value, Value base, Value digit)
{
    if (value > (std::numeric_limits<Value>::max() - digit) / base)
        return false;
    value = value * base + digit;
    return true;
}

// The whole part of a decimal number text, read exactly rather than through a
// double so that every value below 2^64 keeps all its digits. A number below
// zero has no digits in any base: it is no number here ("-0" is zero).
std::optional<Value> readDecimal(std::string_view text)
{
    if (!platform::IsNumeric(text))
        return std::nullopt;
    if (text.find('-') != std::string_view::npos && text.find_first_of("123456789") != std::string_view::npos)
        return std::nullopt;
    Value magnitude = 0;
    for (const char c : text) {
        if (c == '.')
            break;
        if (c >= '0' && c <= '9' && !appendDigit(magnitude, 10, static_cast<Value>(c - '0')))
            return std::nullopt;
    }
    return magnitude;
}

std::optional<Value> readInBase(std::string_view digits, int base, std::string_view alphabet)
{
    const std::string_view symbols = alphabet.substr(0, static_cast<std::size_t>(base));
    Value value = 0;
    for (const char c : digits) {
        const char wanted = asciiUpper(c);
        std::size_t digit = 0;
        while (digit < symbols.size() && asciiUpper(symbols[digit]) != wanted)
            ++digit;
        if (digit == symbols.size() || !appendDigit(value, static_cast<Value>(base), digit))
            return std::nullopt;
    }
    return value;
}

std::string writeInBase(Value value, int base, std::string_view alphabet)
{
    if (value == 0)
        return std::string(1, alphabet.front());
    const auto b = static_cast<Value>(base);
    std::string out;
    while (value > 0) {
        out += alphabet[static_cast<std::size_t>(value % b)];
        value /= b;
    }
    return std::string(out.rbegin(), out.rend());
}

bool validBase(int base, std::string_view alphabet)
{
    return base >= 2 && static_cast<std::size_t>(base) <= alphabet.size();
}

} // namespace

std::string ConvNbreBase(std::string_view digits, int sourceBase, int destBase,
                         std::string_view alphabet, const ConvErrorTexts& errors)
{
    if (!validBase(sourceBase, alphabet) || !validBase(destBase, alphabet))
        return errors.base;

    const std::optional<Value> value = sourceBase == 10 ? readDecimal(digits)
                                                        : readInBase(digits, sourceBase, alphabet);
    if (!value)
        return errors.number;
    if (destBase == 10)
        return std::to_string(*value);
    return writeInBase(*value, destBase, alphabet);
}

} // namespace engines
