/*
 * Checks engines::ConvNbreBase, which rewrites a number given as text from one base into another
 * using a digit alphabet chosen by the caller. One table covers ordinary conversions, zero and
 * empty input, signs, the 64-bit limit, bad digits and bad bases; errors come back as texts in
 * place of the digits. Texts are held as QByteArray so that Qt Test can print them on a mismatch,
 * and are turned into std::string for the call.
 */
#include "base_conversion.h"

#include <QtTest>

#include <string>

namespace {

const QByteArray kErrNbre = "#Erreur Nbre !";
const QByteArray kErrBase = "#Erreur Base !";
// Built from the two constants above, so it has to stay below them: objects in one source file are
// initialized in the order they are defined.
const engines::ConvErrorTexts kErrors{kErrNbre.toStdString(), kErrBase.toStdString()};

const QByteArray kDigitsFirst = QByteArray::fromStdString(std::string(engines::DigitsFirstAlphabet));
const QByteArray kLettersFirst = QByteArray::fromStdString(std::string(engines::LettersFirstAlphabet));

} // namespace

class TestBaseConversion : public QObject {
    Q_OBJECT

private slots:
    void converts_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<int>("sourceBase");
        QTest::addColumn<int>("destBase");
        QTest::addColumn<QByteArray>("alphabet");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray d = kDigitsFirst;
        const QByteArray l = kLettersFirst;
        QTest::newRow("255 to 16") << QByteArray("255") << 10 << 16 << d << QByteArray("FF");
        QTest::newRow("ff to 10") << QByteArray("ff") << 16 << 10 << d << QByteArray("255");
        QTest::newRow("255 to 2") << QByteArray("255") << 10 << 2 << d << QByteArray("11111111");
        // With letters first, A is 0 and P is 15, so 255 = 15 x 16 + 15 is written PP. The source
        // is in base 10 and is read with the usual digits whatever the alphabet.
        QTest::newRow("255 to 16, letters first") << QByteArray("255") << 10 << 16 << l << QByteArray("PP");
        QTest::newRow("PP to 10, letters first") << QByteArray("PP") << 16 << 10 << l << QByteArray("255");
        QTest::newRow("largest accepted to 36") << QByteArray("999999999999") << 10 << 36 << d
                                                << QByteArray("CRE66I9R");
        QTest::newRow("largest accepted to 2") << QByteArray("999999999999") << 10 << 2 << d
                                               << QByteArray("1110100011010100101001010000111111111111");
        // Thirteen digits are converted like shorter ones, and the next row takes the result back
        // again.
        QTest::newRow("13 digits to 16") << QByteArray("1000000000000") << 10 << 16 << d
                                         << QByteArray("E8D4A51000");
        QTest::newRow("13 digits back to 10") << QByteArray("E8D4A51000") << 16 << 10 << d
                                              << QByteArray("1000000000000");
        QTest::newRow("leading zeros, decimal") << QByteArray("007") << 10 << 10 << d << QByteArray("7");
        QTest::newRow("leading zeros, base 16") << QByteArray("00FF") << 16 << 10 << d << QByteArray("255");
        QTest::newRow("Z in 36") << QByteArray("Z") << 36 << 10 << d << QByteArray("35");
        QTest::newRow("A in 11") << QByteArray("A") << 11 << 10 << d << QByteArray("10");
        // The decimals are dropped, not rounded: 12.7 becomes 12, which is 1100 in base 2.
        QTest::newRow("fraction truncates") << QByteArray("12.7") << 10 << 2 << d << QByteArray("1100");
        // Neither base is 10: 66 in base 7 is 6 x 7 + 6 = 48, and 48 = 3 x 13 + 9 gives 39.
        QTest::newRow("base 7 to base 13") << QByteArray("66") << 7 << 13 << d << QByteArray("39");

        QTest::newRow("zero to 2") << QByteArray("0") << 10 << 2 << d << QByteArray("0");
        // Zero is written with the first character of the alphabet, here A. The next row shows the
        // exception: a result in base 10 uses ordinary digits even with letters first.
        QTest::newRow("zero to 2, letters first") << QByteArray("0") << 10 << 2 << l << QByteArray("A");
        QTest::newRow("zero to 10, letters first") << QByteArray("0") << 10 << 10 << l << QByteArray("0");
        // Empty text counts as zero when the source base is not 10. From base 10 it is a number
        // error, as a later row checks.
        QTest::newRow("empty from 2") << QByteArray("") << 2 << 10 << d << QByteArray("0");
        QTest::newRow("empty from 16 to 36") << QByteArray("") << 16 << 36 << d << QByteArray("0");
        QTest::newRow("empty from 16, letters first") << QByteArray("") << 16 << 8 << l << QByteArray("A");

        // A number below zero has no digits in any base; zero keeps its sign away.
        QTest::newRow("negative to 10") << QByteArray("-5") << 10 << 10 << d << kErrNbre;
        QTest::newRow("negative to 16") << QByteArray("-5") << 10 << 16 << d << kErrNbre;
        QTest::newRow("negative fraction") << QByteArray("-12.7") << 10 << 10 << d << kErrNbre;
        // The sign is judged before the decimals are dropped: -0.5 would truncate to 0 but is
        // still refused, while -0 and -0.00 are accepted as zero.
        QTest::newRow("negative below one") << QByteArray("-0.5") << 10 << 2 << d << kErrNbre;
        QTest::newRow("largest negative") << QByteArray("-18446744073709551615") << 10 << 10 << d << kErrNbre;
        QTest::newRow("minus zero") << QByteArray("-0") << 10 << 2 << d << QByteArray("0");
        QTest::newRow("minus zero with decimals") << QByteArray("-0.00") << 10 << 16 << d << QByteArray("0");
        QTest::newRow("plus sign") << QByteArray("+5") << 10 << 2 << d << QByteArray("101");

        // Exact beyond 2^53, up to 2^64 - 1.
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << 10 << 16 << d << QByteArray("20000000000001");
        QTest::newRow("2^64 - 1 from 16") << QByteArray("FFFFFFFFFFFFFFFF") << 16 << 10 << d
                                          << QByteArray("18446744073709551615");
        QTest::newRow("2^64 - 1 to 2") << QByteArray("18446744073709551615") << 10 << 2 << d << QByteArray(64, '1');
        // One past the largest 64-bit value must give the error, not wrap round to 0.
        QTest::newRow("2^64 from 16") << QByteArray("10000000000000000") << 16 << 10 << d << kErrNbre;
        QTest::newRow("2^64 from 10") << QByteArray("18446744073709551616") << 10 << 16 << d << kErrNbre;
        QTest::newRow("-2^64 from 10") << QByteArray("-18446744073709551616") << 10 << 16 << d << kErrNbre;
        // A long text must fail in the same way, however far it runs past the limit.
        QTest::newRow("long string from 2") << QByteArray(1000, '1') << 2 << 10 << d << kErrNbre;

        QTest::newRow("empty from 10") << QByteArray("") << 10 << 2 << d << kErrNbre;
        QTest::newRow("letter in base 10") << QByteArray("a") << 10 << 2 << d << kErrNbre;
        QTest::newRow("1A in base 10") << QByteArray("1A") << 10 << 16 << d << kErrNbre;
        QTest::newRow("2 in base 2") << QByteArray("12") << 2 << 10 << d << kErrNbre;
        QTest::newRow("blank in base 2") << QByteArray("1 0") << 2 << 10 << d << kErrNbre;
        // A decimal point and a sign are accepted in base 10 only; in base 16 they are characters
        // outside the alphabet.
        QTest::newRow("point in base 16") << QByteArray("F.8") << 16 << 10 << d << kErrNbre;
        QTest::newRow("sign in base 16") << QByteArray("-F") << 16 << 10 << d << kErrNbre;
        QTest::newRow("G in base 16") << QByteArray("G") << 16 << 10 << d << kErrNbre;
        // With letters first, the character 0 comes after the 26 letters and is worth 26, too much
        // for a digit in base 16.
        QTest::newRow("0 in 16, letters first") << QByteArray("0") << 16 << 10 << l << kErrNbre;
        // The two UTF-8 bytes of the letter match no digit, so neither may be taken for one.
        QTest::newRow("accented letter") << QByteArray("\xC3\xA9") << 16 << 10 << d << kErrNbre;

        // Bases run from 2 to 36; the rows from here try values just outside both ends, for the
        // source and for the destination.
        QTest::newRow("source base 1") << QByteArray("1") << 1 << 10 << d << kErrBase;
        QTest::newRow("source base 0") << QByteArray("0") << 0 << 10 << d << kErrBase;
        QTest::newRow("negative source base") << QByteArray("1") << -2 << 10 << d << kErrBase;
        QTest::newRow("source base 37") << QByteArray("1") << 37 << 10 << d << kErrBase;
        QTest::newRow("destination base 1") << QByteArray("1") << 10 << 1 << d << kErrBase;
        QTest::newRow("destination base 37") << QByteArray("1") << 10 << 37 << d << kErrBase;
        // Both the digits and the destination base are wrong here, and the base error is the one
        // returned, which fixes the order of the checks.
        QTest::newRow("base wins over digits") << QByteArray("xyz!") << 10 << 0 << d << kErrBase;
        // Ten characters cannot write base 16, and an alphabet too short for the base is reported
        // as a base error.
        QTest::newRow("short alphabet") << QByteArray("1") << 10 << 16 << QByteArray("0123456789") << kErrBase;
        QTest::newRow("empty alphabet") << QByteArray("1") << 10 << 2 << QByteArray() << kErrBase;
    }
    void converts()
    {
        QFETCH(QByteArray, digits);
        QFETCH(int, sourceBase);
        QFETCH(int, destBase);
        QFETCH(QByteArray, alphabet);
        QFETCH(QByteArray, expected);
        const std::string result = engines::ConvNbreBase(digits.toStdString(), sourceBase, destBase,
                                                         alphabet.toStdString(), kErrors);
        QCOMPARE(QByteArray::fromStdString(result), expected);
    }

    void returnsTheCallersErrorTexts()
    {
        const engines::ConvErrorTexts english{"#Number error!", "#Base error!"};
        // G would be worth 16, one more than the largest digit in base 16, so the number text
        // comes back exactly as passed in.
        QCOMPARE(QByteArray::fromStdString(engines::ConvNbreBase("G", 16, 10, engines::DigitsFirstAlphabet, english)),
                 QByteArray("#Number error!"));
        QCOMPARE(QByteArray::fromStdString(engines::ConvNbreBase("1", 16, 99, engines::DigitsFirstAlphabet, english)),
                 QByteArray("#Base error!"));
    }
};

// The conversion needs no event loop, so the test runs without creating an application object.
QTEST_APPLESS_MAIN(TestBaseConversion)
#include "tst_base_conversion.moc"
