/*
 * Checks the French spelling of digit strings by engines::ConvNbreLettresFr, in the form used in
 * France and in the Belgian and Swiss one, and of single groups by engines::TrouvNbreLettr. The
 * whole-number tests go through frenchWords, which adds the variant, the plural name of the
 * currency and the refusal text. That plural matters when a number ends on a million or milliard,
 * since its first character chooses between "d'" and "de ". The group test bypasses this ending
 * and the trailing blank, so it sees the scale word and the plural marks by themselves.
 */
#include <QString>
#include <QTest>

#include "words_fr.h"

namespace {

const std::string TooManyDigits =
    "Vous devez entrer un nombre en dessous d'un billion (mille milliards) !";

// The default plural starts with a vowel, so round millions in the tests that omit it end in "d'".
QString frenchWords(const QString& digits, bool belgianSwiss, const QString& plural = "euros")
{
    return QString::fromStdString(engines::ConvNbreLettresFr(
        digits.toStdString(), belgianSwiss, plural.toStdString(), TooManyDigits));
}

} // namespace

class TstWordsFr : public QObject {
    Q_OBJECT

private slots:
    void spellsNumbersInBothVariants_data();
    void spellsNumbersInBothVariants();
    void choosesElisionFromPluralCurrency_data();
    void choosesElisionFromPluralCurrency();
    void refusesMoreThanTwelveDigits_data();
    void refusesMoreThanTwelveDigits();
    void spellsOneGroupWithItsScaleWord_data();
    void spellsOneGroupWithItsScaleWord();
    void handlesDigitStringsOutsideTheDriversUse_data();
    void handlesDigitStringsOutsideTheDriversUse();
};

// Each row holds one number with both spellings, so a change to one variant that leaks into the
// other shows up in the same row.
void TstWordsFr::spellsNumbersInBothVariants_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("france");
    QTest::addColumn<QString>("belgianSwiss");

    QTest::newRow("0") << "0" << "zéro " << "zéro ";
    QTest::newRow("1") << "1" << "un " << "un ";
    QTest::newRow("9") << "9" << "neuf " << "neuf ";
    QTest::newRow("10") << "10" << "dix " << "dix ";
    QTest::newRow("16") << "16" << "seize " << "seize ";
    QTest::newRow("17") << "17" << "dix-sept " << "dix-sept ";
    // 21, 31 and 61 take "et un" without hyphens, while the other units are joined by a hyphen, as
    // in 22.
    QTest::newRow("21") << "21" << "vingt et un " << "vingt et un ";
    QTest::newRow("22") << "22" << "vingt-deux " << "vingt-deux ";
    QTest::newRow("31") << "31" << "trente et un " << "trente et un ";
    QTest::newRow("61") << "61" << "soixante et un " << "soixante et un ";
    // The France form has no separate word for 70 or 90 and counts on from 60 and 80: 76 is sixty
    // and sixteen, 96 is eighty and sixteen. The other variant uses septante and nonante with the
    // plain units.
    QTest::newRow("70") << "70" << "soixante-dix " << "septante ";
    QTest::newRow("71") << "71" << "soixante et onze " << "septante et un ";
    QTest::newRow("76") << "76" << "soixante-seize " << "septante-six ";
    QTest::newRow("77") << "77" << "soixante-dix-sept " << "septante-sept ";
    QTest::newRow("80") << "80" << "quatre-vingts " << "huitante ";
    // 81 takes no "et" in either variant, although septante and nonante do take it before "un". 91
    // in the France form also goes without it, unlike 71.
    QTest::newRow("81") << "81" << "quatre-vingt-un " << "huitante-un ";
    QTest::newRow("82") << "82" << "quatre-vingt-deux " << "huitante-deux ";
    QTest::newRow("90") << "90" << "quatre-vingt-dix " << "nonante ";
    QTest::newRow("91") << "91" << "quatre-vingt-onze " << "nonante et un ";
    QTest::newRow("96") << "96" << "quatre-vingt-seize " << "nonante-six ";
    QTest::newRow("99") << "99" << "quatre-vingt-dix-neuf " << "nonante-neuf ";
    QTest::newRow("100") << "100" << "cent " << "cent ";
    QTest::newRow("101") << "101" << "cent un " << "cent un ";
    QTest::newRow("121") << "121" << "cent vingt et un " << "cent vingt et un ";
    QTest::newRow("180") << "180" << "cent quatre-vingts " << "cent huitante ";
    // "cent" takes its s when it is multiplied and nothing follows in the group: 200 is "deux
    // cents", 201 "deux cent un" and 100 plain "cent".
    QTest::newRow("200") << "200" << "deux cents " << "deux cents ";
    QTest::newRow("201") << "201" << "deux cent un " << "deux cent un ";
    QTest::newRow("1 000") << "1000" << "mille " << "mille ";
    QTest::newRow("1 001") << "1001" << "mille un " << "mille un ";
    QTest::newRow("2 000") << "2000" << "deux mille " << "deux mille ";
    QTest::newRow("21 000") << "21000" << "vingt et un mille " << "vingt et un mille ";
    // Before "mille" the final s of quatre-vingts is dropped, whereas it stays before "millions"
    // and "milliards". "huitante" has no s to lose.
    QTest::newRow("80 000") << "80000" << "quatre-vingt mille " << "huitante mille ";
    QTest::newRow("101 000") << "101000" << "cent un mille " << "cent un mille ";
    QTest::newRow("200 000") << "200000" << "deux cent mille " << "deux cent mille ";
    QTest::newRow("299 000") << "299000" << "deux cent quatre-vingt-dix-neuf mille "
                             << "deux cent nonante-neuf mille ";
    // With nothing after the million the text ends in "d'" and has no trailing blank, so a
    // currency name can follow directly. As soon as units or thousands follow, as in 1000001, the
    // ordinary ending with a blank returns.
    QTest::newRow("1 000 000") << "1000000" << "un million d'" << "un million d'";
    QTest::newRow("1 000 001") << "1000001" << "un million un " << "un million un ";
    QTest::newRow("1 001 000") << "1001000" << "un million mille " << "un million mille ";
    QTest::newRow("80 000 000") << "80000000" << "quatre-vingts millions d'"
                                << "huitante millions d'";
    // The same group of 200 is spelled three times: with s before "millions", without it before
    // "mille", and with it again at the end.
    QTest::newRow("200 200 200") << "200200200" << "deux cents millions deux cent mille deux cents "
                                 << "deux cents millions deux cent mille deux cents ";
    QTest::newRow("80 080 080") << "80080080"
                                << "quatre-vingts millions quatre-vingt mille quatre-vingts "
                                << "huitante millions huitante mille huitante ";
    QTest::newRow("1 000 000 000") << "1000000000" << "un milliard d'" << "un milliard d'";
    QTest::newRow("2 000 000 000") << "2000000000" << "deux milliards d'" << "deux milliards d'";
    QTest::newRow("1 001 000 000") << "1001000000" << "un milliard un million d'"
                                   << "un milliard un million d'";
    QTest::newRow("80 000 000 000") << "80000000000" << "quatre-vingts milliards d'"
                                    << "huitante milliards d'";
    // The largest number accepted: twelve digits, four full groups.
    QTest::newRow("999 999 999 999")
        << "999999999999"
        << "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions "
           "neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf "
        << "neuf cent nonante-neuf milliards neuf cent nonante-neuf millions "
           "neuf cent nonante-neuf mille neuf cent nonante-neuf ";
}

void TstWordsFr::spellsNumbersInBothVariants()
{
    QFETCH(QString, digits);
    QFETCH(QString, france);
    QFETCH(QString, belgianSwiss);
    QCOMPARE(frenchWords(digits, false), france);
    QCOMPARE(frenchWords(digits, true), belgianSwiss);
}

// The ending depends on both the digits and the plural: the first character counts when the number
// stops at a million or milliard, and is ignored otherwise.
void TstWordsFr::choosesElisionFromPluralCurrency_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("plural");
    QTest::addColumn<QString>("words");

    QTest::newRow("vowel") << "1000000" << "euros" << "un million d'";
    QTest::newRow("capital vowel") << "1000000" << "Euros" << "un million d'";
    QTest::newRow("a") << "3000000" << "ampères" << "trois millions d'";
    QTest::newRow("i") << "1000000000" << "itérations" << "un milliard d'";
    QTest::newRow("o") << "1000000000" << "onces" << "un milliard d'";
    QTest::newRow("u") << "2000000000" << "unités" << "deux milliards d'";
    // The letter y is treated as a vowel, whatever its sound in the name.
    QTest::newRow("y") << "2000000000" << "yens" << "deux milliards d'";
    // The sign elides like the word euros, although it is not a letter.
    QTest::newRow("euro sign") << "1000000" << "€" << "un million d'";
    // Dotless i (U+0131) is not an ASCII letter, but its upper-case form is the plain I, which
    // puts it among the vowels.
    QTest::newRow("dotless i upper-cases to I") << "1000000" << "ıtems" << "un million d'";
    QTest::newRow("consonant") << "1000000" << "dollars" << "un million de ";
    QTest::newRow("h is not elided") << "1000000" << "hectares" << "un million de ";
    // An accented letter stays accented in upper case, so É does not match E and the name takes
    // "de ".
    QTest::newRow("accented vowel") << "1000000" << "écus" << "un million de ";
    QTest::newRow("accented capital") << "1000000" << "Écus" << "un million de ";
    // The name is not trimmed first: its first character is the blank, which is no vowel.
    QTest::newRow("leading blank") << "1000000" << " euros" << "un million de ";
    QTest::newRow("empty name") << "1000000" << "" << "un million de ";
    // The last three rows keep a plural that would elide, to show that the digits alone can rule
    // the elision out.
    QTest::newRow("units after millions") << "1000001" << "euros" << "un million un ";
    QTest::newRow("thousands after millions") << "1001000" << "euros" << "un million mille ";
    QTest::newRow("below a million") << "200" << "euros" << "deux cents ";
}

void TstWordsFr::choosesElisionFromPluralCurrency()
{
    QFETCH(QString, digits);
    QFETCH(QString, plural);
    QFETCH(QString, words);
    // One expected text serves both variants, so the numbers in this table must be ones that both
    // spell alike; a row with 80 could not be added.
    QCOMPARE(frenchWords(digits, false, plural), words);
    QCOMPARE(frenchWords(digits, true, plural), words);
}

// Thirteen digits is the first refused length. The 20-digit row is also larger than a signed
// 64-bit integer can hold, and must still give the refusal text.
void TstWordsFr::refusesMoreThanTwelveDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::newRow("13 digits") << "1000000000000";
    QTest::newRow("13 nines") << "9999999999999";
    QTest::newRow("20 digits") << "12345678901234567890";
}

void TstWordsFr::refusesMoreThanTwelveDigits()
{
    QFETCH(QString, digits);
    const QString expected = QString::fromStdString(TooManyDigits);
    QCOMPARE(frenchWords(digits, false), expected);
    QCOMPARE(frenchWords(digits, true), expected);
}

// The rank selects the scale word: 1 has none, 2 is mille, 3 million and 4 milliard. The results
// carry no trailing blank.
void TstWordsFr::spellsOneGroupWithItsScaleWord_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("words");

    QTest::newRow("un alone") << "1" << 1 << "un";
    // A lone 1 is dropped before "mille" but kept before "million" and "milliard".
    QTest::newRow("mille, never un mille") << "1" << 2 << "mille";
    QTest::newRow("un million") << "1" << 3 << "un million";
    QTest::newRow("un milliard") << "1" << 4 << "un milliard";
    QTest::newRow("cent, never un cent") << "100" << 1 << "cent";
    QTest::newRow("thousands keep quatre-vingt") << "80" << 2 << "quatre-vingt mille";
    QTest::newRow("millions take quatre-vingts") << "80" << 3 << "quatre-vingts millions";
    QTest::newRow("thousands keep cent") << "300" << 2 << "trois cent mille";
    QTest::newRow("milliards take cents") << "300" << 4 << "trois cents milliards";
    // Two plural rules meet in one group: "cent" loses its s because 80 follows, while
    // quatre-vingts keeps it at the end.
    QTest::newRow("hundreds before tens") << "380" << 1 << "trois cent quatre-vingts";
}

void TstWordsFr::spellsOneGroupWithItsScaleWord()
{
    QFETCH(QString, group);
    QFETCH(int, rank);
    QFETCH(QString, words);
    // The column is an int, a type QFETCH reads without further registration; the ranks used, 1 to
    // 4, fit the 16-bit parameter.
    const std::string result =
        engines::TrouvNbreLettr(group.toStdString(), static_cast<std::int16_t>(rank), false);
    QCOMPARE(QString::fromStdString(result), words);
}

void TstWordsFr::handlesDigitStringsOutsideTheDriversUse_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");

    QTest::newRow("empty") << "" << "";
    // A single "0" is spelled "zéro ", but several zeros give no words at all, even at the
    // accepted length of twelve.
    QTest::newRow("zeros") << "000" << "";
    QTest::newRow("twelve zeros") << "000000000000" << "";
    QTest::newRow("leading zeros") << "0007" << "sept ";
    QTest::newRow("letter") << "12a" << "";
    QTest::newRow("sign") << "-12" << "";
    // Blanks between groups are not skipped, so a number formatted for reading must be stripped to
    // its digits before the call.
    QTest::newRow("blank") << "1 000" << "";
}

void TstWordsFr::handlesDigitStringsOutsideTheDriversUse()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QCOMPARE(frenchWords(digits, false), words);
}

QTEST_APPLESS_MAIN(TstWordsFr)
#include "tst_words_fr.moc"
