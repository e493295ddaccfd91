/*
 * Reads decimal numbers out of text and lays values out by a mask, with no use of the locale. The
 * readers share one scan that splits the text into a sign, whole digits and fraction digits and
 * marks where the number stopped; they differ in what they accept after that mark. Writing goes
 * the other way: the mask is split at its point, the value is rounded to the mask's fraction
 * places on its exact decimal digits, and each side is then laid out on its own. No state is kept
 * between calls.
 */
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace platform {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number text found at the start of a text.
struct ScannedNumber {
    bool found = false;       // at least one digit was read
    std::size_t end = 0;      // one past the number's last character
    bool negative = false;
    std::string whole;        // digits before the point, group blanks removed
    std::string fraction;     // digits after the point
};

// Takes the longest number at the start and leaves judging the rest to the caller. A sign must
// touch its digits or point, so "- 5" gives no number, and two blanks in a row end it: "1  2"
// stops after the 1.
ScannedNumber scanNumber(std::string_view text)
{
    ScannedNumber n;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        n.negative = text[i] == '-';
        ++i;
    }
    while (i < text.size()) {
        if (isDigit(text[i])) {
            n.whole += text[i];
            ++i;
        } else if (text[i] == ' ' && !n.whole.empty() && i + 1 < text.size() && isDigit(text[i + 1])) {
            ++i; // a group blank: one blank between two digits
        } else {
            break;
        }
    }
    // The end stays before the point until a digit on either side makes that point part of the
    // number.
    n.end = i;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && isDigit(text[j]))
            n.fraction += text[j++];
        if (!n.whole.empty() || !n.fraction.empty())
            n.end = j; // "12." is a number, "." alone is not
    }
    n.found = !n.whole.empty() || !n.fraction.empty();
    return n;
}

double valueOf(const ScannedNumber& n)
{
    // ".5" becomes "0.5" for from_chars. The sign is kept out and applied last, so "-0" yields a
    // negative zero.
    std::string digits = n.whole.empty() ? std::string("0") : n.whole;
    if (!n.fraction.empty())
        digits += '.' + n.fraction;
    double magnitude = 0.0;
    const std::errc ec = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                         std::chars_format::fixed).ec;
    // from_chars reports both overflow and underflow with this code and leaves magnitude unset, so
    // a nonzero whole digit has to tell them apart.
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double, or so small that it reads as zero.
        const bool large = n.whole.find_first_not_of('0') != std::string::npos;
        magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        magnitude = 0.0;
    }
    return n.negative ? -magnitude : magnitude;
}

bool onlyBlanks(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// ---- Format ----

struct MaskItem {
    enum Kind { Optional, Required, Literal } kind;
    char ch = 0; // the character of a literal
};

struct ParsedMask {
    std::vector<MaskItem> whole;
    bool hasPoint = false;
    std::vector<MaskItem> fraction;
};

// Only the first point splits the mask; a later one is a literal, as is a backslash that ends the
// mask.
ParsedMask parseMask(std::string_view mask)
{
    ParsedMask m;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        auto& items = m.hasPoint ? m.fraction : m.whole;
        // Tested first, so that an escaped '#', '0', '.' or '-' is written as itself.
        if (c == '\\' && i + 1 < mask.size())
            items.push_back({MaskItem::Literal, mask[++i]});
        else if (c == '#')
            items.push_back({MaskItem::Optional});
        else if (c == '0')
            items.push_back({MaskItem::Required});
        else if (c == '.' && !m.hasPoint)
            m.hasPoint = true;
        else if (c != '-')
            items.push_back({MaskItem::Literal, c});
    }
    return m;
}

std::size_t placeCount(const std::vector<MaskItem>& items)
{
    std::size_t count = 0;
    for (const MaskItem& item : items)
        count += item.kind != MaskItem::Literal;
    return count;
}

// The exact decimal digits of magnitude (finite, not negative) rounded half
// away from zero to `places` decimals: the significant digits of the whole
// part (empty below one) and exactly `places` fraction digits.
void roundedDigits(double magnitude, std::size_t places, std::string& whole, std::string& fraction)
{
    // 309 whole digits, the point and 1074 decimals hold any double exactly.
    char buffer[1400];
    // Rounding works on the exact expansion, not on a shortened one: 1.005 is stored slightly
    // below its name, so two places give 1.00, while 0.125 gives 0.13.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::fixed, 1074);
    const std::string_view exact(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t point = exact.find('.');
    whole = std::string(exact.substr(0, point));
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : exact.substr(point + 1);

    fraction = std::string(decimals.substr(0, std::min(places, decimals.size())));
    fraction.resize(places, '0');
    // The digits are exact, so the first one dropped decides alone whether at least half is lost.
    if (places < decimals.size() && decimals[places] >= '5') {
        // Whole and fraction are joined so that a carry can cross the point: 9.996 at two places
        // gives "999", then "1000", split again into "10" and "00".
        std::string digits = whole + fraction;
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
        whole = digits.substr(0, digits.size() - places);
        fraction = digits.substr(digits.size() - places);
    }
    // When all digits are zeros the search returns npos, and the min turns that into erasing
    // everything.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
}

// Digits are aligned on the right of the places. The first '0' place forces every place after it,
// even a '#': "0##" writes 5 as "005".
std::string layWhole(const std::vector<MaskItem>& items, const std::string& digits)
{
    const std::size_t places = placeCount(items);
    std::size_t firstRequired = places;
    for (std::size_t i = 0, place = 0; i < items.size(); ++i) {
        if (items[i].kind == MaskItem::Literal)
            continue;
        if (items[i].kind == MaskItem::Required && firstRequired == places)
            firstRequired = place;
        ++place;
    }

    std::string out;
    std::size_t place = 0;    // index of the next digit place, from the left
    bool digitWritten = false;
    for (const MaskItem& item : items) {
        if (item.kind == MaskItem::Literal) {
            // Literals before the first place or after the last are written regardless of the
            // digits.
            const bool between = place > 0 && place < places;
            if (!between || digitWritten)
                out += item.ch;
            continue;
        }
        const std::size_t fromRight = places - place; // 1 for the units place
        // With "##0", the digits 12345 put "12" here and "345" in the places.
        if (place == 0 && digits.size() > places)
            out += digits.substr(0, digits.size() - places);
        if (fromRight <= digits.size())
            out += digits[digits.size() - fromRight];
        else if (place >= firstRequired)
            out += '0';
        digitWritten = digitWritten || fromRight <= digits.size() || place >= firstRequired;
        ++place;
    }
    if (places == 0)
        out += digits;
    return out;
}

// Expects one digit for each place in items, as roundedDigits supplies; the backward walk indexes
// digits by place.
std::string layFraction(const std::vector<MaskItem>& items, const std::string& digits)
{
    // Trailing zeros at '#' places are dropped.
    std::size_t keep = digits.size();
    std::size_t place = digits.size();
    // keep equals place only while every place so far was dropped, so a '0' place or a nonzero
    // digit ends the walk: "500" under "0##" keeps "5".
    for (auto it = items.rbegin(); it != items.rend() && keep == place; ++it) {
        if (it->kind == MaskItem::Literal)
            continue;
        --place;
        if (it->kind == MaskItem::Optional && digits[place] == '0')
            keep = place;
    }
    std::string out;
    place = 0;
    for (const MaskItem& item : items) {
        if (item.kind == MaskItem::Literal)
            out += item.ch;
        else if (place++ < keep)
            out += digits[place - 1];
    }
    // With no digit left the point goes too, but literals stay: 5 under "0.##%" is "5%".
    return keep > 0 ? '.' + out : out;
}

} // namespace

bool IsNumeric(std::string_view text)
{
    const ScannedNumber n = scanNumber(text);
    return n.found && onlyBlanks(text.substr(n.end));
}

// Trailing text voids the number here: "12abc" gives 0, where Val gives 12.
double CDbl(std::string_view text)
{
    const ScannedNumber n = scanNumber(text);
    if (!n.found || !onlyBlanks(text.substr(n.end)))
        return 0.0;
    return valueOf(n);
}

double Val(std::string_view text)
{
    const ScannedNumber n = scanNumber(text);
    return n.found ? valueOf(n) : 0.0;
}

std::string Format(double value, std::string_view mask)
{
    // These values have no decimal digits for roundedDigits to work on, so they leave before the
    // mask is read.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    const ParsedMask m = parseMask(mask);
    std::string whole;
    std::string fraction;
    // A mask without a point has no fraction places, so 2.5 under "0" rounds to 3.
    roundedDigits(std::fabs(value), placeCount(m.fraction), whole, fraction);

    std::string out;
    // A value that rounds to zero is written without a sign.
    const bool nonZero = !whole.empty() || fraction.find_first_not_of('0') != std::string::npos;
    // The sign precedes even the literals that open the mask.
    if (std::signbit(value) && nonZero)
        out += '-';
    out += layWhole(m.whole, whole);
    if (m.hasPoint)
        out += layFraction(m.fraction, fraction);
    return out;
}

} // namespace platform
