/*
 * Checks the conversion between numbers and their text in both directions: which texts count as
 * numbers, what CDbl and Val read from a text, and what Format writes for a value under a mask.
 * The checks come in pairs, where the _data slot fills a table and Qt Test runs the slot of the
 * same name once per row. Texts stay QByteArray in the tables and become std::string only at the
 * call. The last pair joins the two directions: what Format writes must be accepted by IsNumeric
 * and read back by CDbl and Val.
 */
#include "number_text.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Goes by the array's length, not by a terminator, so a nul inside a text reaches the tested
// function with the bytes after it.
std::string str(const QByteArray& bytes)
{
    return bytes.toStdString();
}

const QByteArray kPlain = QByteArray::fromStdString(std::string(platform::kPlainMask));
const QByteArray kGrouped = QByteArray::fromStdString(std::string(platform::kGroupedMask));
// A suffix appended to either mask above, not used as a mask by itself.
const QByteArray kDecimals = QByteArray::fromStdString(std::string(platform::kDecimalsSuffix));

const double kInf = std::numeric_limits<double>::infinity();

} // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    // The rows draw this rule: blanks may surround the number, a sign must touch what follows it,
    // single blanks may stand between whole digits, and there is at most one point and at least
    // one digit.
    void acceptsOnlyNumberTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("numeric");

        QTest::newRow("zero") << QByteArray("0") << true;
        QTest::newRow("plain") << QByteArray("1234567") << true;
        QTest::newRow("grouped") << QByteArray("1 234 567") << true;
        QTest::newRow("decimals") << QByteArray("12.50") << true;
        QTest::newRow("grouped decimals") << QByteArray("1 234 567.50") << true;
        QTest::newRow("negative") << QByteArray("-5") << true;
        QTest::newRow("plus sign") << QByteArray("+5") << true;
        QTest::newRow("trailing point") << QByteArray("12.") << true;
        QTest::newRow("leading point") << QByteArray(".5") << true;
        QTest::newRow("blanks around") << QByteArray("  12 ") << true;
        QTest::newRow("leading zeros") << QByteArray("007") << true;

        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("blanks only") << QByteArray("   ") << false;
        QTest::newRow("sign only") << QByteArray("-") << false;
        QTest::newRow("point only") << QByteArray(".") << false;
        QTest::newRow("letter") << QByteArray("1A") << false;
        QTest::newRow("error text") << QByteArray("#Erreur Nbre !") << false;
        QTest::newRow("over-limit message")
            << QByteArray("Plus grand nombre possible = 999 999 999 999") << false;
        QTest::newRow("two blanks") << QByteArray("1  234") << false;
        QTest::newRow("blank before point") << QByteArray("1 .5") << false;
        QTest::newRow("blank in decimals") << QByteArray("1.5 0") << false;
        QTest::newRow("blank after sign") << QByteArray("- 5") << false;
        QTest::newRow("two points") << QByteArray("1.2.3") << false;
        QTest::newRow("comma") << QByteArray("1,5") << false;
        // strtod would read this row and the hexadecimal one whole, so its verdict alone cannot
        // decide what is numeric.
        QTest::newRow("exponent") << QByteArray("1e3") << false;
        QTest::newRow("hexadecimal") << QByteArray("0x1F") << false;
        // The literal is split because a hex escape takes in every hex digit after it, and the 2,
        // 3 and 4 would join \xA0.
        QTest::newRow("no-break space") << QByteArray("1\xC2\xA0" "234") << false;
        QTest::newRow("full-width digits") << QByteArray("\xEF\xBC\x91\xEF\xBC\x92") << false;
        // Without the length 4 the array would end at the nul and hold "12", which is numeric. The
        // split keeps \0 and 3 from being read as the single octal escape \03.
        QTest::newRow("nul inside") << QByteArray("12\0" "3", 4) << false;
    }
    void acceptsOnlyNumberTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, numeric);
        QCOMPARE(platform::IsNumeric(str(text)), numeric);
    }

    // CDbl wants the whole text to be a number and otherwise gives 0, while Val reads as far as
    // the number goes. A 0 can therefore mean zero or nothing read.
    void readsNumberTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("cdbl");
        QTest::addColumn<double>("val");

        QTest::newRow("whole") << QByteArray("255") << 255.0 << 255.0;
        QTest::newRow("fraction") << QByteArray("12.7") << 12.7 << 12.7;
        QTest::newRow("grouped") << QByteArray("1 234 567.50") << 1234567.5 << 1234567.5;
        QTest::newRow("negative") << QByteArray("-5") << -5.0 << -5.0;
        QTest::newRow("largest accepted") << QByteArray("999999999999") << 999999999999.0 << 999999999999.0;
        QTest::newRow("empty") << QByteArray("") << 0.0 << 0.0;
        QTest::newRow("error text") << QByteArray("#Erreur Nbre !") << 0.0 << 0.0;
        QTest::newRow("number then words") << QByteArray("  -3.5 apples") << 0.0 << -3.5;
        // Val passes the blank between 1 and 234, but stops at the blank before x, which no digit
        // follows.
        QTest::newRow("group blank then word") << QByteArray("1 234 x") << 0.0 << 1234.0;
        QTest::newRow("two blanks") << QByteArray("1  234") << 0.0 << 1.0;
        QTest::newRow("exponent") << QByteArray("2e3") << 0.0 << 2.0;
        // 400 nines exceed the largest double, about 1.8e308, and must give infinity rather than 0
        // or a capped value.
        QTest::newRow("beyond a double") << QByteArray(400, '9') << kInf << kInf;
        QTest::newRow("beyond a double, negative") << "-" + QByteArray(400, '9') << -kInf << -kInf;
        // This is 1e-401, under the smallest double above zero (about 4.9e-324), so the 0 from
        // CDbl is here a rounded value, not a refusal.
        QTest::newRow("below the smallest double") << "0." + QByteArray(400, '0') + "1" << 0.0 << 0.0;
    }
    void readsNumberTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, cdbl);
        QFETCH(double, val);
        // QCOMPARE allows doubles a relative difference of about 1e-12, but an expected 0 must be
        // met exactly.
        QCOMPARE(platform::CDbl(str(text)), cdbl);
        QCOMPARE(platform::Val(str(text)), val);
    }

    void formatsByMask_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("plain") << 1234567.0 << kPlain << QByteArray("1234567");
        QTest::newRow("plain zero") << 0.0 << kPlain << QByteArray("0");
        QTest::newRow("grouped") << 1234567.0 << kGrouped << QByteArray("1 234 567");
        QTest::newRow("grouped zero") << 0.0 << kGrouped << QByteArray("0");
        QTest::newRow("grouped one group") << 999.0 << kGrouped << QByteArray("999");
        QTest::newRow("grouped largest accepted") << 999999999999.0 << kGrouped << QByteArray("999 999 999 999");
        // Doubles of this size lie 16 apart and this one is stored exactly, so all eighteen digits
        // can be expected.
        QTest::newRow("all places") << 123456789012345680.0 << kGrouped
                                    << QByteArray("123 456 789 012 345 680");
        // This value and 2^64 in the next row do not fit an unsigned 64-bit integer, so the digits
        // cannot come from a plain cast to one.
        QTest::newRow("beyond the places") << 1e20 << kPlain << QByteArray("100000000000000000000");
        QTest::newRow("2^64") << 18446744073709551616.0 << kPlain << QByteArray("18446744073709551616");
        QTest::newRow("decimals") << 12.5 << kPlain + kDecimals << QByteArray("12.50");
        QTest::newRow("grouped decimals") << 1234567.5 << kGrouped + kDecimals << QByteArray("1 234 567.50");
        QTest::newRow("decimals below one") << 0.5 << kGrouped + kDecimals << QByteArray("0.50");
        // 0.125 is stored exactly, halfway between 0.12 and 0.13. Rounding half to even would give
        // 0.12.
        QTest::newRow("exact tie rounds up") << 0.125 << kPlain + kDecimals << QByteArray("0.13");
        // 2.675 is stored as 2.67499999…: the stored value decides.
        QTest::newRow("near tie") << 2.675 << kPlain + kDecimals << QByteArray("2.67");
        // Grouping has to follow rounding: the whole part grows from 999999 to 1000000 and needs a
        // second blank.
        QTest::newRow("carry into a new group") << 999999.999 << kGrouped + kDecimals << QByteArray("1 000 000.00");
        QTest::newRow("whole mask rounds") << 2.5 << kPlain << QByteArray("3");
        QTest::newRow("negative") << -1234.0 << kGrouped << QByteArray("-1 234");
        // Ties go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, not -2.
        QTest::newRow("negative rounds away") << -2.5 << kPlain << QByteArray("-3");
        // The sign is decided after rounding, since -0.001 has become 0.00 and a minus would be
        // left before a zero.
        QTest::newRow("negative rounding to zero") << -0.001 << kPlain + kDecimals << QByteArray("0.00");
        QTest::newRow("negative zero") << -0.0 << kPlain << QByteArray("0");
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << kPlain
                                        << QByteArray::number(std::numeric_limits<double>::max(), 'f', 0);
        // Values that are not finite come out as bare words, with none of the mask's places or
        // groups applied.
        QTest::newRow("nan") << std::nan("") << kPlain << QByteArray("nan");
        QTest::newRow("infinity") << kInf << kGrouped << QByteArray("inf");
        QTest::newRow("minus infinity") << -kInf << kPlain << QByteArray("-inf");
        QTest::newRow("optional decimals dropped") << 1.5 << QByteArray("0.##") << QByteArray("1.5");
        // When no optional decimal is left, the point goes too, giving 2 and not "2." as text.
        QTest::newRow("no decimal left") << 2.0 << QByteArray("0.##") << QByteArray("2");
        QTest::newRow("prefix and required places") << 5.0 << QByteArray("No 000") << QByteArray("No 005");
        QTest::newRow("empty mask") << 42.4 << QByteArray("") << QByteArray("42");
    }
    void formatsByMask()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, mask);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(platform::Format(value, str(mask))), expected);
    }

    // The display formats must read back as the same number.
    void formattedNumbersReadBack_data()
    {
        // The values have at most two decimals, since the display masks keep no more and further
        // ones could not be read back.
        QTest::addColumn<double>("value");
        for (const double v : {0.0, 7.0, 12.5, 1234.0, 1234567.5, 999999999999.0, 999999999999.99})
            QTest::newRow(QByteArray::number(v, 'f', 2).constData()) << v;
    }
    void formattedNumbersReadBack()
    {
        QFETCH(double, value);
        // A whole value is shown without decimals. 12.5 needs the suffix, because the plain mask
        // alone would round it to 13.
        const QByteArray suffix = value == std::round(value) ? QByteArray() : kDecimals;
        for (const QByteArray& mask : {kPlain + suffix, kGrouped + suffix}) {
            const std::string text = platform::Format(value, str(mask));
            // The text is printed on failure, as the row name tells only the value and not which
            // mask was in use.
            QVERIFY2(platform::IsNumeric(text), text.c_str());
            QCOMPARE(platform::CDbl(text), value);
            QCOMPARE(platform::Val(text), value);
        }
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
