#include "words_en.h"

#include "ascii_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engines {

namespace {

constexpr std::array<std::string_view, 20> UnitsEn = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
    "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
    "eighteen", "nineteen"};

constexpr std::array<std::string_view, 10> TensEn = {
    "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// The words of 0 to 99: one word, or the tens and the unit with one blank.
std::string TabMotsEn(int value)
{
    if (value < 20)
        return std::string(UnitsEn[value]);
    std::string text(TensEn[value / 10]);
    if (value % 10 != 0) {
        text += ' ';
        text += UnitsEn[value % 10];
    }
    return text;
}

// Scale words by the rank of a group counted from the right.
constexpr std::array<std::string_view, 3> TabEchelleEn = {"", "thousand", "million"};

// Runs of blanks become one blank, blanks at both ends go.
std::string tidyBlanks(std::string_view text)
{
    std::string tidy;
    for (char c : text) {
        if (c == ' ' && (tidy.empty() || tidy.back() == ' '))
            continue;
        tidy += c;
    }
    if (!tidy.empty() && tidy.back() == ' ')
        tidy.pop_back();
    return tidy;
}

} // namespace

std::string Century(std::string_view hNbre, std::int16_t lastIndex, std::int16_t index,
                    const InternalErrorReport& report)
{
    // The value, held at 1000 once past it so that no length can overflow it.
    const bool valid = isAsciiDigits(hNbre);
    int value = 0;
    for (std::size_t i = 0; valid && i < hNbre.size() && value < 1000; ++i)
        value = value * 10 + (hNbre[i] - '0');
    if (!valid || value > 999) {
        if (report)
            report("Error ! Please contact the authors.\nCentury, hNbre : Less than 1000 please !");
        return std::string(CenturyError);
    }
    if (value == 0)
        return {};

    const int hundreds = value / 100;
    const int rest = value % 100;
    if (rest == 0)
        return TabMotsEn(hundreds) + " hundred";
    if (hundreds == 0) {
        const bool followsHigherGroups = lastIndex > 0 && index == lastIndex;
        return (followsHigherGroups ? "and " : "") + TabMotsEn(rest);
    }
    return TabMotsEn(hundreds) + " hundred and " + TabMotsEn(rest);
}

std::string ConvNbreLettresEn(std::string_view digits, std::string_view tooManyDigitsText)
{
    if (digits.size() > MaxDigitsEn)
        return std::string(tooManyDigitsText);
    if (!isAsciiDigits(digits))
        return {};
    // Without leading zeros a group of zeros is never the leftmost one, and a
    // rightmost group never reads as following higher groups it does not have.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return "zero ";

    std::vector<std::string_view> groups;
    const std::size_t leading = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    groups.push_back(digits.substr(0, leading));
    for (std::size_t at = leading; at < digits.size(); at += 3)
        groups.push_back(digits.substr(at, 3));

    const auto last = static_cast<std::int16_t>(groups.size() - 1);
    std::string text;
    for (std::int16_t i = 0; i <= last; ++i) {
        text += Century(groups[i], last, i) + " ";
        if (groups[i] != "000")
            text += std::string(TabEchelleEn[last - i]) + " ";
    }
    return tidyBlanks(text) + " ";
}

} // namespace engines
