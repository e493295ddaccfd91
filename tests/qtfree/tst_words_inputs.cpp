// Runs many digit strings, and strings that are not digits at all, through the
// French and English words so that the sanitizers see every path, and checks
// the properties every result must have.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "words_en.h"
#include "words_fr.h"
#include "check.h"

namespace {

// Handed to both converters as the text to return for overlong input, so a result equal to it
// marks that path, in the English checks too.
const std::string TooManyDigits =
    "Vous devez entrer un nombre en dessous d'un billion (mille milliards) !";

// The message goes to qtfree::check as a callable, so its strings are joined only when that
// function asks for them.
void check(bool ok, std::string_view what, std::string_view input, std::string_view result,
           qtfree::Where where = {})
{
    qtfree::check(
        ok,
        [&] { return std::string(what) + ": input \"" + std::string(input) + "\" gave \"" + std::string(result) + "\""; },
        where);
}

// Works byte by byte: the two bytes of é are each allowed on their own, and an empty text passes.
bool onlyCharacters(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// Words joined by single blanks, no blank at the start, exactly one at the end.
bool wellSpaced(std::string_view words)
{
    // The size test comes first because front() needs a non-empty text; it also rejects a lone
    // blank. "un " passes, "un" and "un  " do not.
    return words.size() >= 2 && words.front() != ' ' && words.ends_with(" ")
           && !words.ends_with("  ") && words.find("  ") == std::string_view::npos;
}

// True for a number above six digits whose last six are zeros: 1000000 qualifies, 1001000 does
// not, and neither does "000000" with its bare six digits.
bool hasElision(std::string_view digits)
{
    return digits.size() > 6 && digits.substr(digits.size() - 6) == "000000";
}

// Whole numbers without leading zeros, as the words driver passes them.
void checkFrench(const std::string& digits, bool belgianSwiss)
{
    // The same number is worded before a vowel and before a consonant, so that the two results can
    // be compared: they may differ only where French elides "de".
    const std::string vowel = engines::ConvNbreLettresFr(digits, belgianSwiss, "euros", TooManyDigits);
    const std::string consonant =
        engines::ConvNbreLettresFr(digits, belgianSwiss, "dollars", TooManyDigits);
    // This returns early because the message is a sentence with capitals and punctuation, which
    // the wording checks below would reject.
    if (digits.size() > engines::MaxDigitsFr) {
        check(vowel == TooManyDigits && consonant == TooManyDigits, "fr too many digits", digits,
              vowel);
        return;
    }
    if (digits.empty()) {
        check(vowel.empty(), "fr empty", digits, vowel);
        return;
    }
    // Lower-case letters, é, blanks, hyphens, and the apostrophe of "d'".
    check(onlyCharacters(vowel, "abcdefghijklmnopqrstuvwxyz \xC3\xA9-'"), "fr characters", digits,
          vowel);
    check(vowel.find("- ") == std::string::npos && vowel.find(" -") == std::string::npos
              && vowel.find("--") == std::string::npos && vowel.front() != '-',
          "fr hyphens", digits, vowel);
    // For 1000000 the vowel form is "un million d'". Cutting its last two bytes leaves "un million
    // ", which must be well spaced and, with "de " added, equal the consonant form.
    if (hasElision(digits)) {
        const std::string words = vowel.substr(0, vowel.size() - 2);
        check(vowel.ends_with("d'") && wellSpaced(words), "fr elision d'", digits, vowel);
        check(consonant == words + "de ", "fr elision de", digits, consonant);
    } else {
        check(wellSpaced(vowel), "fr spacing", digits, vowel);
        check(vowel == consonant, "fr no elision", digits, consonant);
    }
    // Each variant is only forbidden the other's tens, so a number without such tens, like 5,
    // passes in both.
    const bool hasFranceTens = vowel.find("soixante-dix") != std::string::npos
                               || vowel.find("quatre-vingt") != std::string::npos;
    const bool hasSwissTens = vowel.find("septante") != std::string::npos
                              || vowel.find("huitante") != std::string::npos
                              || vowel.find("nonante") != std::string::npos;
    check(belgianSwiss ? !hasFranceTens : !hasSwissTens, "fr variant", digits, vowel);
}

void checkEnglish(const std::string& digits)
{
    const std::string words = engines::ConvNbreLettresEn(digits, TooManyDigits);
    if (digits.size() > engines::MaxDigitsEn) {
        check(words == TooManyDigits, "en too many digits", digits, words);
        return;
    }
    // There is no exception for empty digits as in French: English must give at least one word for
    // them too.
    check(wellSpaced(words) && onlyCharacters(words, "abcdefghijklmnopqrstuvwxyz "),
          "en spacing", digits, words);
    // The blank put in front lets the search see the first word as it sees the later ones.
    check((" " + words).find(" and and ") == std::string::npos && !words.starts_with("and "),
          "en and", digits, words);
}

void checkAll(const std::string& digits)
{
    checkFrench(digits, false);
    checkFrench(digits, true);
    checkEnglish(digits);
}

// Different numbers must never read the same.
void checkDistinct(std::vector<std::size_t> hashes, std::string_view what)
{
    // Sorting brings equal hashes side by side, so comparing neighbours is enough to find a repeat
    // among all the numbers.
    std::sort(hashes.begin(), hashes.end());
    const bool distinct = std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
    check(distinct, what, "0 to 99999", distinct ? "" : "two numbers read the same");
}

void everyNumberBelow100000()
{
    std::vector<std::size_t> france, swiss, english;
    const std::hash<std::string> hash;
    for (int n = 0; n < 100000; ++n) {
        const std::string digits = std::to_string(n);
        france.push_back(hash(engines::ConvNbreLettresFr(digits, false, "euros", TooManyDigits)));
        swiss.push_back(hash(engines::ConvNbreLettresFr(digits, true, "euros", TooManyDigits)));
        english.push_back(hash(engines::ConvNbreLettresEn(digits, TooManyDigits)));
        // Distinctness covers all the numbers; the slower property checks run on those below 2000
        // and then on multiples of 97, such as 2037.
        if (n < 2000 || n % 97 == 0)
            checkAll(digits);
    }
    checkDistinct(std::move(france), "fr distinct");
    checkDistinct(std::move(swiss), "fr-ch distinct");
    checkDistinct(std::move(english), "en distinct");
}

// Every group value as thousands, millions and milliards.
void everyGroupAtEveryRank()
{
    for (int group = 1; group < 1000; ++group) {
        const std::string digits = std::to_string(group);
        // Group 7 gives 7000, 7000000, 7001000 and 7000000000. The second and last end in six
        // zeros and take the elision branch; the third has a thousand after the million and does
        // not.
        checkAll(digits + "000");
        checkAll(digits + "000000");
        checkAll(digits + "001000");
        checkAll(digits + "000000000");
    }
}

void everyDigitCount(std::mt19937_64& random)
{
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> leadingDigit(1, 9);
    for (std::size_t length = 0; length <= 13; ++length) {
        checkAll(std::string(length, '9'));
        // Length 0 is skipped because length - 1 would wrap around to a huge count.
        if (length > 0)
            checkAll("1" + std::string(length - 1, '0'));
        for (int i = 0; i < 1000; ++i) {
            std::string digits;
            // The first digit is drawn from 1 to 9, since checkFrench expects no leading zeros.
            for (std::size_t k = 0; k < length; ++k)
                digits += char('0' + (k == 0 ? leadingDigit(random) : digit(random)));
            checkAll(digits);

            // With leading zeros, English reads the number without them.
            const std::string padded = "00" + digits;
            // The padding adds two digits, which can push a number past the limit, where the
            // message would replace the words.
            if (padded.size() <= engines::MaxDigitsEn) {
                // With no digits the padded text is "00", which must read like "0".
                const std::string plain = digits.empty() ? "0" : digits;
                const std::string words = engines::ConvNbreLettresEn(padded, TooManyDigits);
                check(words == engines::ConvNbreLettresEn(plain, TooManyDigits), "en leading zeros",
                      padded, words);
            }
            // The result is dropped: French with leading zeros is run only for the sanitizers to
            // watch.
            engines::ConvNbreLettresFr(padded, i % 2 == 0, "euros", TooManyDigits);
        }
    }
}

std::string randomBytes(std::mt19937_64& random, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    // The bytes can include zero, so the length must travel with the string and not rest on a
    // terminator.
    std::string text(length(random), '\0');
    for (char& c : text)
        c = char(byte(random));
    return text;
}

// Outside the words driver's use: any bytes as digits, currency name and
// group, any rank and index. Nothing may crash, and text that is not digits
// gives the empty text.
void arbitraryText(std::mt19937_64& random)
{
    // Half of these bytes are digits, so both all-digit and mixed texts come up. Bytes are picked
    // singly, which also splits multi-byte characters.
    const std::string_view alphabet = "0123456789 -+.a\xC3\xA9\xE2\x82\xAC";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> rank(-3, 8);
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 2 == 0 ? randomBytes(random, 16) : std::string();
        if (i % 2 == 1)
            for (std::size_t k = pick(random) % 14; k > 0; --k)
                text += alphabet[pick(random)];
        // An empty text counts as digits here, so the checks for an empty result skip it.
        const bool digitsOnly = text.find_first_not_of("0123456789") == std::string::npos;
        const std::string currency = randomBytes(random, 4);

        const std::string fr = engines::ConvNbreLettresFr(text, i % 3 == 0, currency, TooManyDigits);
        if (!digitsOnly && text.size() <= engines::MaxDigitsFr)
            check(fr.empty(), "fr not digits", text, fr);
        const std::string en = engines::ConvNbreLettresEn(text, TooManyDigits);
        if (!digitsOnly && text.size() <= engines::MaxDigitsEn)
            check(en.empty(), "en not digits", text, en);

        // Takes 0 to 4 leading bytes; a shorter text is taken whole, since substr limits the count
        // to what is there.
        const std::string group = text.substr(0, pick(random) % 5);
        engines::TrouvNbreLettr(group, static_cast<std::int16_t>(rank(random)), i % 2 == 0);
        bool reported = false;
        const std::string century =
            engines::Century(group, static_cast<std::int16_t>(rank(random)),
                             static_cast<std::int16_t>(rank(random)),
                             [&](const std::string&) { reported = true; });
        // Holds both ways: the callback must run when the error text is returned, and must not run
        // otherwise.
        check(reported == (century == engines::CenturyError), "century report", group, century);
    }
}

} // namespace

int main()
{
    // The fixed seed repeats the same inputs on each run with a given standard library. The
    // generator is shared, so changing the draws in everyDigitCount also changes what
    // arbitraryText receives.
    std::mt19937_64 random(20240517);
    everyNumberBelow100000();
    everyGroupAtEveryRank();
    everyDigitCount(random);
    arbitraryText(random);
    return qtfree::report();
}
