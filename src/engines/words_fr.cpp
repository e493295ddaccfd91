#include "words_fr.h"

#include "ascii_text.h"

#include <algorithm>
#include <array>

namespace engines {

namespace {

using WordTable = std::array<std::string_view, 40>;

// Keys and words run in parallel; the word of a key is the one at the key's
// position in the variant's table. The words keep blanks between their parts:
// the hyphens are put in when a group is assembled.
constexpr WordTable TabClesNbre = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09",
    "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
    "20", "30", "40", "50", "60", "70", "71", "72", "73", "74",
    "75", "76", "80", "90", "91", "92", "93", "94", "95", "96"};

constexpr WordTable TabMotsFr = {
    "zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf",
    "dix", "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix sept", "dix huit", "dix neuf",
    "vingt", "trente", "quarante", "cinquante", "soixante",
    "soixante dix", "soixante et onze", "soixante douze", "soixante treize", "soixante quatorze",
    "soixante quinze", "soixante seize", "quatre vingt",
    "quatre vingt dix", "quatre vingt onze", "quatre vingt douze", "quatre vingt treize",
    "quatre vingt quatorze", "quatre vingt quinze", "quatre vingt seize"};

constexpr WordTable TabMotsChBe = {
    "zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf",
    "dix", "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix sept", "dix huit", "dix neuf",
    "vingt", "trente", "quarante", "cinquante", "soixante",
    "septante", "septante et un", "septante deux", "septante trois", "septante quatre",
    "septante cinq", "septante six", "huitante",
    "nonante", "nonante et un", "nonante deux", "nonante trois",
    "nonante quatre", "nonante cinq", "nonante six"};

// The word of a two-digit key, or the empty text for a key the table lacks.
std::string_view word(const WordTable& words, std::string_view key)
{
    const auto it = std::find(TabClesNbre.begin(), TabClesNbre.end(), key);
    return it == TabClesNbre.end() ? std::string_view() : words[it - TabClesNbre.begin()];
}

std::string_view word(const WordTable& words, char first, char second)
{
    const char key[2] = {first, second};
    return word(words, std::string_view(key, 2));
}

bool containsIgnoringCase(std::string_view text, std::string_view needle)
{
    const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return asciiUpper(a) == asciiUpper(b); });
    return it != text.end();
}

// Whether the currency name takes "d'" rather than "de ": decided by its first
// character, a whole UTF-8 character, upper-cased. An accented capital (É) or
// anything else that is not a plain vowel or the euro sign takes "de ".
bool takesElision(std::string_view pluralCurrency)
{
    constexpr std::string_view euroSign = "€";
    constexpr std::string_view dotlessI = "ı"; // upper-cases to a plain I
    if (pluralCurrency.empty())
        return false;
    if (pluralCurrency.starts_with(euroSign) || pluralCurrency.starts_with(dotlessI))
        return true;
    const char first = asciiUpper(pluralCurrency.front());
    return first != '\0' && std::string_view("AEIOUY").find(first) != std::string_view::npos;
}

} // namespace

std::string TrouvNbreLettr(std::string_view group, std::int16_t rank, bool belgianSwiss)
{
    const WordTable& words = belgianSwiss ? TabMotsChBe : TabMotsFr;
    if (group.empty() || group.size() > 3)
        return {};

    std::string text;
    if (group.size() == 1) {
        text = group == "1" ? std::string("un") : std::string(word(words, '0', group[0]));
    } else {
        const std::string_view last2 = group.substr(group.size() - 2);
        std::string tens(word(words, last2));
        if (tens.empty()) {
            // Built from its tens and its unit: 81 is quatre-vingt-un (huitante-un),
            // without the "et" that the other tens take before un.
            const char tensDigit = last2[0];
            const char unitDigit = last2[1];
            const char* joiner = tensDigit == '8' ? " " : unitDigit == '1' ? " et " : " ";
            tens = std::string(word(words, tensDigit, '0')) + joiner
                   + std::string(word(words, '0', unitDigit));
        }
        // "vingt et un" keeps its blanks; everything else is hyphenated.
        if (!containsIgnoringCase(tens, "et")) {
            std::replace(tens.begin(), tens.end(), ' ', '-');
            if (tens == "quatre-vingt" && rank != 2)
                tens = "quatre-vingts";
        }
        if (group.size() == 2) {
            text = tens;
        } else {
            const bool wholeHundreds = tens == "zéro";
            std::string hundreds;
            if (group[0] == '1')
                hundreds = "cent";
            else
                hundreds = std::string(word(words, '0', group[0]))
                           + (wholeHundreds && rank != 2 ? " cents" : " cent");
            text = wholeHundreds ? hundreds : hundreds + " " + tens;
        }
    }

    if (text == "un") {
        switch (rank) {
        case 2: return "mille";
        case 3: return "un million";
        case 4: return "un milliard";
        default: return text;
        }
    }
    switch (rank) {
    case 2: return text + " mille";
    case 3: return text + " millions";
    case 4: return text + " milliards";
    default: return text;
    }
}

std::string ConvNbreLettresFr(std::string_view digits, bool belgianSwiss,
                              std::string_view pluralCurrency,
                              std::string_view tooManyDigitsText)
{
    if (digits.size() > MaxDigitsFr)
        return std::string(tooManyDigitsText);
    if (!isAsciiDigits(digits))
        return {};
    if (digits == "0")
        return "zéro ";

    std::string result;
    std::int16_t rank = 1;
    for (std::size_t end = digits.size(); end > 0; ++rank) {
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        const std::string_view group = digits.substr(begin, end - begin);
        end = begin;
        const std::size_t firstNonZero = group.find_first_not_of('0');
        if (firstNonZero == std::string_view::npos)
            continue;
        result = TrouvNbreLettr(group.substr(firstNonZero), rank, belgianSwiss) + " " + result;
    }

    const std::string_view words = result;
    if (words.ends_with("million ") || words.ends_with("millions ")
        || words.ends_with("milliard ") || words.ends_with("milliards "))
        result += takesElision(pluralCurrency) ? "d'" : "de ";
    return result;
}

} // namespace engines
