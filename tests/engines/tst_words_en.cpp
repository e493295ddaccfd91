/*
 * Feeds digit strings to engines::ConvNbreLettresEn and compares the English words that come back,
 * then calls engines::Century directly for its limit on one group. Each slot ending in _data fills
 * a table, and Qt Test runs the slot of the same name once for each row. Those rows pass through
 * englishWords, which supplies the refusal text itself, so a refused number is recognised by that
 * same text coming back. The expected words of a whole number keep a trailing blank, while a group
 * from Century has none.
 */
#include <QString>
#include <QStringList>
#include <QTest>

#include "words_en.h"

namespace {

const std::string TooManyDigits =
    "Vous devez entrer un nombre en dessous d'un billion (mille milliards) !";

// The result can be words, the refusal text or an empty string, with no separate status; a test
// tells them apart by comparing text.
QString englishWords(const QString& digits)
{
    return QString::fromStdString(engines::ConvNbreLettresEn(digits.toStdString(), TooManyDigits));
}

} // namespace

class TstWordsEn : public QObject {
    Q_OBJECT

private slots:
    void spellsNumbers_data();
    void spellsNumbers();
    void refusesMoreThanNineDigits_data();
    void refusesMoreThanNineDigits();
    void reportsGroupAboveNineHundredNinetyNine();
    void handlesDigitStringsOutsideTheDriversUse_data();
    void handlesDigitStringsOutsideTheDriversUse();
};

void TstWordsEn::spellsNumbers_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");

    QTest::newRow("0") << "0" << "zero ";
    // No digits at all reads as zero here, unlike the French conversion, which returns an empty
    // string.
    QTest::newRow("empty") << "" << "zero ";
    QTest::newRow("7") << "7" << "seven ";
    QTest::newRow("15") << "15" << "fifteen ";
    QTest::newRow("20") << "20" << "twenty ";
    QTest::newRow("21") << "21" << "twenty one ";
    QTest::newRow("99") << "99" << "ninety nine ";
    QTest::newRow("100") << "100" << "one hundred ";
    // The word "and" comes before a remainder below one hundred: 101 gives "one hundred and one"
    // and 1021 "one thousand and twenty one". When hundreds or another scale word follow, it is
    // left out, as in 1100 and 1001000.
    QTest::newRow("101") << "101" << "one hundred and one ";
    QTest::newRow("110") << "110" << "one hundred and ten ";
    QTest::newRow("1 000") << "1000" << "one thousand ";
    QTest::newRow("1 001") << "1001" << "one thousand and one ";
    QTest::newRow("1 021") << "1021" << "one thousand and twenty one ";
    QTest::newRow("1 100") << "1100" << "one thousand one hundred ";
    QTest::newRow("2 050") << "2050" << "two thousand and fifty ";
    QTest::newRow("10 000") << "10000" << "ten thousand ";
    QTest::newRow("100 010") << "100010" << "one hundred thousand and ten ";
    QTest::newRow("200 000") << "200000" << "two hundred thousand ";
    QTest::newRow("1 000 000") << "1000000" << "one million ";
    QTest::newRow("1 000 001") << "1000001" << "one million and one ";
    QTest::newRow("1 000 100") << "1000100" << "one million one hundred ";
    QTest::newRow("1 001 000") << "1001000" << "one million one thousand ";
    QTest::newRow("1 005 000") << "1005000" << "one million five thousand ";
    QTest::newRow("100 000 000") << "100000000" << "one hundred million ";
    QTest::newRow("123 456 789")
        << "123456789"
        << "one hundred and twenty three million four hundred and fifty six thousand "
           "seven hundred and eighty nine ";
    QTest::newRow("999 999 999")
        << "999999999"
        << "nine hundred and ninety nine million nine hundred and ninety nine thousand "
           "nine hundred and ninety nine ";
}

void TstWordsEn::spellsNumbers()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QCOMPARE(englishWords(digits), words);
}

void TstWordsEn::refusesMoreThanNineDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::newRow("10 digits") << "1000000000";
    QTest::newRow("11 digits") << "99999999999";
    QTest::newRow("12 digits") << "999999999999";
    QTest::newRow("13 digits") << "1000000000000";
    // The length decides, not the value: ten zeros are refused, while the three zeros tested
    // further down are spelled "zero ".
    QTest::newRow("10 zeros") << "0000000000";
}

void TstWordsEn::refusesMoreThanNineDigits()
{
    QFETCH(QString, digits);
    QCOMPARE(englishWords(digits), QString::fromStdString(TooManyDigits));
}

void TstWordsEn::reportsGroupAboveNineHundredNinetyNine()
{
    QStringList reports;
    const engines::InternalErrorReport report = [&](const std::string& message) {
        reports << QString::fromStdString(message);
    };

    // 1000 is the first value too large for one group, so the error text is returned and one
    // report is sent as well.
    QCOMPARE(engines::Century("1000", 0, 0, report), std::string(engines::CenturyError));
    QCOMPARE(reports, QStringList{"Error ! Please contact the authors.\n"
                                  "Century, hNbre : Less than 1000 please !"});

    // Emptied so that the last check speaks for the two valid groups alone.
    reports.clear();
    QCOMPARE(engines::Century("999", 0, 0, report), std::string("nine hundred and ninety nine"));
    // A group of zeros contributes no words and is not an error.
    QCOMPARE(engines::Century("000", 1, 1, report), std::string());
    QVERIFY(reports.isEmpty());
}

void TstWordsEn::handlesDigitStringsOutsideTheDriversUse_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");

    QTest::newRow("zeros") << "000" << "zero ";
    QTest::newRow("leading zeros") << "007" << "seven ";
    QTest::newRow("leading zeros before thousands") << "0001021" << "one thousand and twenty one ";
    // One character that is not a digit empties the whole result; the digits before it are not
    // spelled and the refusal text is not used.
    QTest::newRow("letter") << "12a" << "";
    QTest::newRow("sign") << "-12" << "";
}

void TstWordsEn::handlesDigitStringsOutsideTheDriversUse()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QCOMPARE(englishWords(digits), words);
}

// String work needs no application object. The .moc file is included at the end because a class
// with Q_OBJECT is declared in this .cpp, so its meta-object code must be compiled with it.
QTEST_APPLESS_MAIN(TstWordsEn)
#include "tst_words_en.moc"
