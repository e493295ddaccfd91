/*
 * Checks the three functions that put blanks into numbers for display. engines::FormatString cuts
 * a text into groups counted from the right, engines::FormatType removes existing blanks and picks
 * the group size from the base, and engines::FormatNbre treats the text as a decimal number and
 * also settles its decimals. The last two take a flag for grouping, so their tests call them twice
 * per row, with and without it, on the same input.
 */
#include "digit_grouping.h"

#include <QtTest>

#include <string>

class TestDigitGrouping : public QObject {
    Q_OBJECT

private slots:
    void groupsFromTheRight_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<int>("groupSize");
        QTest::addColumn<QByteArray>("expected");

        // Counting from the right leaves the short group in front: 7 characters in threes give 1 +
        // 3 + 3.
        QTest::newRow("threes") << QByteArray("1234567") << QByteArray(" ") << 3 << QByteArray("1 234 567");
        QTest::newRow("fours") << QByteArray("ABCDEFGHIJK") << QByteArray(" ") << 4 << QByteArray("ABC DEFG HIJK");
        // A length that is an exact multiple of the group size must not produce a separator at the
        // start.
        QTest::newRow("one full group") << QByteArray("123") << QByteArray(" ") << 3 << QByteArray("123");
        QTest::newRow("single character") << QByteArray("7") << QByteArray(" ") << 3 << QByteArray("7");
        QTest::newRow("empty") << QByteArray("") << QByteArray(" ") << 3 << QByteArray("");
        // A size of zero or less means no grouping at all, and the text comes back as it is.
        // Blanks already in it stay, since this function does not remove any.
        QTest::newRow("size 0 keeps blanks") << QByteArray("1 234") << QByteArray(" ") << 0 << QByteArray("1 234");
        QTest::newRow("negative size") << QByteArray("1234") << QByteArray(" ") << -3 << QByteArray("1234");
        QTest::newRow("empty separator") << QByteArray("1234") << QByteArray("") << 2 << QByteArray("1234");
        // The separator may be longer than one character; its length plays no part in the
        // counting.
        QTest::newRow("longer separator") << QByteArray("12345") << QByteArray("--") << 2 << QByteArray("1--23--45");
        QTest::newRow("size 1") << QByteArray("abc") << QByteArray(".") << 1 << QByteArray("a.b.c");
        // "é€1" counted as three characters, none of them split.
        QTest::newRow("multi-byte characters") << QByteArray("\xC3\xA9\xE2\x82\xAC" "1") << QByteArray(" ") << 1
                                               << QByteArray("\xC3\xA9 \xE2\x82\xAC 1");
    }
    void groupsFromTheRight()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, separator);
        QFETCH(int, groupSize);
        QFETCH(QByteArray, expected);
        // The comparison is made on bytes, so a multi-byte character split by a separator would
        // show up as a difference.
        QCOMPARE(QByteArray::fromStdString(engines::FormatString(text.toStdString(), separator.toStdString(), groupSize)),
                 expected);
    }

    void formatsDigitsByBase_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("base");
        QTest::addColumn<QByteArray>("grouped");
        QTest::addColumn<QByteArray>("plain");

        // The rows fix the group size for each base: 3 for base 10 and 8, 4 for base 2, 2 for base
        // 16, and 5 for base 20 and 36.
        QTest::newRow("base 10") << QByteArray("1234567") << 10 << QByteArray("1 234 567") << QByteArray("1234567");
        // Blanks are taken out before grouping, so text that is already grouped gives the same
        // result again, and the plain form has none left.
        QTest::newRow("base 10, blanks") << QByteArray("1 234 567") << 10 << QByteArray("1 234 567")
                                         << QByteArray("1234567");
        QTest::newRow("base 2") << QByteArray("11111111") << 2 << QByteArray("1111 1111") << QByteArray("11111111");
        QTest::newRow("base 16, odd") << QByteArray("FFF") << 16 << QByteArray("F FF") << QByteArray("FFF");
        QTest::newRow("base 16") << QByteArray("FF") << 16 << QByteArray("FF") << QByteArray("FF");
        QTest::newRow("base 8") << QByteArray("1234") << 8 << QByteArray("1 234") << QByteArray("1234");
        QTest::newRow("base 36") << QByteArray("12345678") << 36 << QByteArray("123 45678") << QByteArray("12345678");
        QTest::newRow("base 20") << QByteArray("ABCDEFGHIJK") << 20 << QByteArray("A BCDEF GHIJK")
                                 << QByteArray("ABCDEFGHIJK");
        // The old groups must not influence the new ones: 1 2D 687 is first joined to 12D687 and
        // then cut in twos.
        QTest::newRow("base 16, regrouped") << QByteArray("1 2D 687") << 16 << QByteArray("12 D6 87")
                                            << QByteArray("12D687");
        // A tab, a no-break space (C2 A0) and a narrow no-break space (E2 80 AF) all count as
        // blanks. The literal is split because a hex escape takes in every hex digit that follows,
        // so the 3 after \xA0 would become part of it.
        QTest::newRow("every kind of blank") << QByteArray("1\t2\xC2\xA0" "3\xE2\x80\xAF" "4") << 10
                                             << QByteArray("1 234") << QByteArray("1234");
        QTest::newRow("line ends around") << QByteArray("\r\n12D687 \n") << 16 << QByteArray("12 D6 87")
                                          << QByteArray("12D687");
        // C2 without its second byte is not a blank and must be kept. The real blank after it
        // goes, and the stray byte counts as one character: four in all, grouped 1 + 3.
        QTest::newRow("a cut no-break space stays") << QByteArray("12\xC2 3") << 10 << QByteArray("1 2\xC2" "3")
                                                    << QByteArray("12\xC2" "3");
        QTest::newRow("empty") << QByteArray("") << 16 << QByteArray("") << QByteArray("");
        QTest::newRow("blanks only") << QByteArray("   ") << 10 << QByteArray("") << QByteArray("");
        QTest::newRow("one digit") << QByteArray("7") << 10 << QByteArray("7") << QByteArray("7");
        // Grouping does not look at what the characters are, so even an error text is cut: five
        // characters in fours give 1 + 4.
        QTest::newRow("characters not checked") << QByteArray("#Err!") << 2 << QByteArray("# Err!")
                                                << QByteArray("#Err!");
    }
    void formatsDigitsByBase()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, base);
        QFETCH(QByteArray, grouped);
        QFETCH(QByteArray, plain);
        // Grouped and plain forms come from the same input, so a row also shows that the flag
        // changes nothing except the blanks.
        QCOMPARE(QByteArray::fromStdString(engines::FormatType(text.toStdString(), base, true)), grouped);
        QCOMPARE(QByteArray::fromStdString(engines::FormatType(text.toStdString(), base, false)), plain);
    }

    void formatsDecimalNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("grouped");
        QTest::addColumn<QByteArray>("plain");

        QTest::newRow("whole") << QByteArray("1234567") << QByteArray("1 234 567") << QByteArray("1234567");
        QTest::newRow("already grouped") << QByteArray("1 234 567") << QByteArray("1 234 567") << QByteArray("1234567");
        QTest::newRow("zero") << QByteArray("0") << QByteArray("0") << QByteArray("0");
        // Decimals are shown with two places, so 12.5 gains a zero; when they are all zero, as in
        // 12.00, they are left out together with the point.
        QTest::newRow("one decimal") << QByteArray("12.5") << QByteArray("12.50") << QByteArray("12.50");
        // Grouping applies to the whole part and stops at the point.
        QTest::newRow("grouped decimals") << QByteArray("1234567.5") << QByteArray("1 234 567.50")
                                          << QByteArray("1234567.50");
        QTest::newRow("whole with zero decimals") << QByteArray("12.00") << QByteArray("12") << QByteArray("12");
        QTest::newRow("largest accepted") << QByteArray("999999999999.99") << QByteArray("999 999 999 999.99")
                                          << QByteArray("999999999999.99");
        QTest::newRow("leading zeros") << QByteArray("007") << QByteArray("7") << QByteArray("7");
        // A missing whole part is filled in with 0.
        QTest::newRow("leading point") << QByteArray(".5") << QByteArray("0.50") << QByteArray("0.50");
        QTest::newRow("surrounding blanks") << QByteArray(" 1234 ") << QByteArray("1 234") << QByteArray("1234");
        QTest::newRow("13 digits") << QByteArray("1000000000000") << QByteArray("1 000 000 000 000")
                                   << QByteArray("1000000000000");
        // The sign is not counted as a digit: -1234 has four digits and is grouped 1 + 3 after the
        // sign.
        QTest::newRow("negative") << QByteArray("-1234") << QByteArray("-1 234") << QByteArray("-1234");

        const QByteArray error = "#Erreur Nbre !";
        const QByteArray overLimit = "Plus grand nombre possible = 999 999 999 999";
        const QByteArray huge(400, '9');
        // Text that is not a number comes back untouched in both forms, so a message can pass
        // through in place of a result.
        QTest::newRow("error text") << error << error << error;
        // The blanks in this message must survive the plain form too, although blanks inside a
        // number are removed there.
        QTest::newRow("over-limit message") << overLimit << overLimit << overLimit;
        QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("");
        QTest::newRow("letters") << QByteArray("12a") << QByteArray("12a") << QByteArray("12a");
        // 400 nines exceed the largest double, about 1.8 x 10^308, and the text is returned as it
        // was instead of as infinity.
        QTest::newRow("beyond a double") << huge << huge << huge;
    }
    void formatsDecimalNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, grouped);
        QFETCH(QByteArray, plain);
        QCOMPARE(QByteArray::fromStdString(engines::FormatNbre(text.toStdString(), true)), grouped);
        QCOMPARE(QByteArray::fromStdString(engines::FormatNbre(text.toStdString(), false)), plain);
    }
};

QTEST_APPLESS_MAIN(TestDigitGrouping)
#include "tst_digit_grouping.moc"
