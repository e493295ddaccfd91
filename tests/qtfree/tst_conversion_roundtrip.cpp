// Every accepted number, written in any base with either alphabet, reads back
// as itself; and malformed input gives the documented results (this test also
// runs under the sanitizers).
#include "base_conversion.h"
#include "digit_grouping.h"
#include "number_text.h"
#include "check.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Upper end of the range the round trips cover. It lies below 2^53, so each value up to it
// converts to double exactly and can be compared with ==.
constexpr std::uint64_t kNbreMax = 999'999'999'999;
// The two texts differ, so an expected result also tells which error was raised: number or base.
const engines::ConvErrorTexts kErrors{"#Erreur Nbre !", "#Erreur Base !"};

// Passes the caller's place on, so that a failure names the line in the test and not this wrapper.
// The text is built by the caller even when the check passes.
void check(bool ok, const std::string& what, qtfree::Where where = {})
{
    qtfree::check(ok, [&] { return what; }, where);
}

// Joins actual and expected into the message only on failure.
void checkEqual(const std::string& actual, const std::string& expected, const std::string& what,
                qtfree::Where where = {})
{
    qtfree::check(
        actual == expected, [&] { return what + ": got \"" + actual + "\", expected \"" + expected + "\""; }, where);
}

// The digits of value in base, written with alphabet, computed by the standard
// library rather than by the engine.
std::string referenceDigits(std::uint64_t value, int base, std::string_view alphabet)
{
    // A 64-bit value has at most 64 digits, reached in base 2. to_chars writes no terminating
    // zero, so the returned end pointer bounds the loop below.
    char buffer[65];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, base).ptr;
    std::string out;
    for (const char* p = buffer; p != end; ++p) {
        // to_chars writes the digits 10 to 35 as lower-case a to z, so 'f' gives 'f' - 'a' + 10 =
        // 15, the index into the alphabet.
        const int digit = *p <= '9' ? *p - '0' : *p - 'a' + 10;
        out += alphabet[static_cast<std::size_t>(digit)];
    }
    return out;
}

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Undoes digit grouping, so that grouped text can be compared with the bare digits.
std::string withoutBlanks(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ')
            out += c;
    return out;
}

void roundTrips()
{
    // Small values and both ends of the range are always tried; 35 and 36 are the last one-digit
    // and the first two-digit number in base 36.
    std::vector<std::uint64_t> values = {0, 1, 2, 9, 10, 35, 36, 255, 4096, kNbreMax - 1, kNbreMax};
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::uint64_t> anyAccepted(0, kNbreMax);
    for (int i = 0; i < 2000; ++i)
        values.push_back(anyAccepted(random));
    std::uniform_int_distribution<int> anyBase(2, 36);

    for (const std::uint64_t value : values) {
        const std::string decimal = std::to_string(value);
        const std::string grouped = engines::FormatNbre(decimal, true);
        check(platform::IsNumeric(grouped) && platform::CDbl(grouped) == static_cast<double>(value),
              "grouped decimal reads back: " + grouped);

        for (const std::string_view alphabet : {engines::DigitsFirstAlphabet, engines::LettersFirstAlphabet}) {
            for (int base = 2; base <= 36; ++base) {
                const std::string where = decimal + " in base " + std::to_string(base) + " with "
                                          + std::string(alphabet.substr(0, 1)) + "-first alphabet";
                const std::string digits = engines::ConvNbreBase(decimal, 10, base, alphabet, kErrors);
                // Base 10 is expected in ordinary digits whichever alphabet is given, so the
                // reference digits serve only the other bases.
                const std::string expected = base == 10 ? decimal : referenceDigits(value, base, alphabet);
                // Each step runs only while the earlier ones hold. The message shows the digits
                // and the reference, so when the two agree, one of the later steps failed.
                bool ok = digits == expected;
                ok = ok && engines::ConvNbreBase(digits, base, 10, alphabet, kErrors) == decimal;
                // Lower-case digits must read as their capitals do, with either alphabet.
                ok = ok && engines::ConvNbreBase(lower(digits), base, 10, alphabet, kErrors) == decimal;
                ok = ok && withoutBlanks(engines::FormatType(digits, base, true)) == digits;
                // The driver's cross-check: through the source base, or straight from decimal.
                const int other = anyBase(random);
                // The target base is drawn afresh for each combination and may equal the source
                // base or 10.
                ok = ok && engines::ConvNbreBase(digits, base, other, alphabet, kErrors)
                               == engines::ConvNbreBase(decimal, 10, other, alphabet, kErrors);
                check(ok, where + " gave \"" + digits + "\", expected \"" + expected + "\"");
            }
        }
    }
}

struct ConversionCase {
    // Held as std::string because some cases contain a zero byte, which a C string would end at.
    std::string digits;
    int sourceBase;
    int destBase;
    std::string alphabet;
    std::string expected;
};

void malformedConversions()
{
    const std::string d(engines::DigitsFirstAlphabet);
    const std::string nbre = kErrors.number;
    const std::string base = kErrors.base;
    // Accepted limits stand beside the refused inputs: 18446744073709551615 is 2^64 - 1 and
    // converts, one more is a number error, in base 36 as well. Empty text is an error from base
    // 10 but "0" from base 2. A base may not exceed the alphabet's length: "01" refuses base 3.
    // Literals are split after an escape so that the next digit is not taken into it.
    const std::vector<ConversionCase> cases = {
        {"", 10, 2, d, nbre},
        {"", 2, 10, d, "0"},
        {"-", 10, 2, d, nbre},
        {".", 10, 2, d, nbre},
        {"1e3", 10, 2, d, nbre},
        {std::string("1\0" "2", 3), 10, 2, d, nbre},
        {std::string("1\0" "2", 3), 16, 2, d, nbre},
        {"\xFF\xFE", 16, 10, d, nbre},
        {"\x80", 36, 10, d, nbre},
        {"-5", 10, 10, d, nbre},
        {"-18446744073709551615", 10, 10, d, nbre},
        {"-0", 10, 10, d, "0"},
        {"18446744073709551615", 10, 36, d, "3W5E11264SGSF"},
        {"18446744073709551616", 10, 2, d, nbre},
        {"3W5E11264SGSG", 36, 10, d, nbre},
        {std::string(100000, '1'), 2, 10, d, nbre},
        {std::string(100000, '0'), 2, 10, d, "0"},
        {std::string(100000, '9'), 10, 2, d, nbre},
        {"1", INT_MIN, 10, d, base},
        {"1", 10, INT_MAX, d, base},
        {"1", 0, 0, "", base},
        {"0", 2, 2, "01", "0"},
        {"1", 2, 3, "01", base},
        // A long alphabet allows bases beyond 36.
        {"10", 40, 10, std::string(d) + "abcd", "40"},
    };
    for (const ConversionCase& c : cases) {
        // Cut to 24 characters, since some inputs have 100000.
        const std::string what = "ConvNbreBase(\"" + c.digits.substr(0, 24) + "\", " + std::to_string(c.sourceBase)
                                 + ", " + std::to_string(c.destBase) + ")";
        checkEqual(engines::ConvNbreBase(c.digits, c.sourceBase, c.destBase, c.alphabet, kErrors), c.expected, what);
    }
}

void malformedNumberTexts()
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::string huge(100000, '9');

    struct ReadCase {
        std::string text;
        bool numeric;
        double cdbl;
        double val;
    };
    // IsNumeric and CDbl judge the whole text, while Val keeps the number it starts with: "12"
    // before a bad byte gives false, 0 and 12. Too many digits still count as numeric and read as
    // infinity.
    const std::vector<ReadCase> reads = {
        {"", false, 0, 0},
        {"-", false, 0, 0},
        {"+.", false, 0, 0},
        {"\xFF" "12", false, 0, 0},
        {"12\xFF", false, 0, 12},
        {std::string("7\0" "8", 3), false, 0, 7},
        {huge, true, inf, inf},
        {"-" + huge + ".5", true, -inf, -inf},
        {"0." + std::string(100000, '0') + "1", true, 0, 0},
        {std::string(100000, ' '), false, 0, 0},
    };
    for (const ReadCase& r : reads) {
        const std::string what = "\"" + r.text.substr(0, 24) + "\"";
        check(platform::IsNumeric(r.text) == r.numeric, "IsNumeric " + what);
        check(platform::CDbl(r.text) == r.cdbl, "CDbl " + what);
        check(platform::Val(r.text) == r.val, "Val " + what);
    }

    struct FormatCase {
        double value;
        std::string mask;
        std::string expected;
    };
    const std::string plain(platform::kPlainMask);
    const std::string grouped(platform::kGroupedMask);
    const std::string decimals = plain + std::string(platform::kDecimalsSuffix);
    // The double nearest to 9.995 lies just below it, hence -9.99 and not -10.00. A negative value
    // that rounds to zero loses its sign.
    const std::vector<FormatCase> formats = {
        {std::nan(""), grouped, "nan"},
        {-inf, decimals, "-inf"},
        {std::numeric_limits<double>::denorm_min(), decimals, "0.00"},
        {-std::numeric_limits<double>::denorm_min(), plain, "0"},
        {-9.995, decimals, "-9.99"},
        {1e15, "\\", "\\1000000000000000"},
        {12.0, "..", "12."},
        {3.25, "#.#.#", "3.2.5"},
        {5.0, std::string(5000, '#') + "0", "5"},
        {-1.0, "", "-1"},
    };
    for (const FormatCase& f : formats)
        checkEqual(platform::Format(f.value, f.mask), f.expected, "Format(" + std::to_string(f.value) + ", \""
                                                                  + f.mask.substr(0, 24) + "\")");
    const double largest = std::numeric_limits<double>::max();
    // Holds only if Format writes enough digits to identify the double; the grouped mask below
    // also needs CDbl to accept the separators.
    check(platform::CDbl(platform::Format(largest, plain)) == largest, "largest double reads back");
    check(platform::CDbl(platform::Format(-largest, grouped)) == -largest, "lowest double reads back");

    // Text that cannot be grouped as a number comes back unchanged.
    checkEqual(engines::FormatNbre(huge, true), huge, "FormatNbre beyond a double");
    checkEqual(engines::FormatNbre("\xFF", true), "\xFF", "FormatNbre invalid UTF-8");
    checkEqual(engines::FormatString("123", " ", INT_MIN), "123", "FormatString INT_MIN");
    checkEqual(engines::FormatString("\x80\x80" "ab", " ", 2), "\x80\x80 ab", "FormatString stray continuation bytes");
    // The two bytes of the unfinished character stay together as one group.
    checkEqual(engines::FormatString("ab\xE2\x82", "-", 1), "a-b-\xE2\x82", "FormatString cut character");
    // 40000 digits in groups of four make 10000 groups and 9999 separators, 49999 characters. Only
    // the size is compared, which keeps the long text out of a failure message.
    checkEqual(engines::FormatType(std::string(40000, '1'), 2, true).size() == 49999 ? "ok" : "bad", "ok",
               "FormatType beyond 32767 characters");
    checkEqual(engines::FormatType("12345", INT_MIN, true), "12345", "FormatType odd base");
}

} // namespace

// The tests share nothing but the tally, so their order is free; report() must come last to count
// them all.
int main()
{
    roundTrips();
    malformedConversions();
    malformedNumberTexts();
    return qtfree::report();
}
