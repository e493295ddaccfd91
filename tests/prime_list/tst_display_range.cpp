// The display range: how typed positions are read and corrected, and the list
// and count texts built from them.
#include <QTest>

#include "display_range.h"
#include "primes.h"

using DisplayRange::Range;

// Checks the texts and corrections behind the display range, one data table per rule. Positions
// are typed from 1 and handled from 0, with -1 standing for a field that gives no position. The
// tests pass values straight in and compare the result, so they share no state and can run in any
// order.
class TstDisplayRange : public QObject {
    Q_OBJECT

private slots:
    void readsAPositionField_data();
    void readsAPositionField();
    void correctsTheRange_data();
    void correctsTheRange();
    void listsSixPrimesToALine_data();
    void listsSixPrimesToALine();
    void countsGroupedOrPlain();
};

void TstDisplayRange::readsAPositionField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("index");
    // An empty field and "0" both read as no position: the typed number less one is -1.
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("zero") << "0" << qint64(-1);
    QTest::newRow("first") << "1" << qint64(0);
    QTest::newRow("grouped") << "1 234 567" << qint64(1234566);
    QTest::newRow("not a number") << "abc" << qint64(-1);
    QTest::newRow("number then text") << "12abc" << qint64(11);
    // 2.5 is rounded up to position 3, which is index 2.
    QTest::newRow("fraction rounds") << "2.5" << qint64(2);
    // The number is held at 10^18, so the index is one less and stays inside a qint64 instead of
    // overflowing.
    QTest::newRow("far beyond any list") << "99999999999999999999999" << qint64(999999999999999999);
}

void TstDisplayRange::readsAPositionField()
{
    QFETCH(QString, text);
    QFETCH(qint64, index);
    QCOMPARE(DisplayRange::indexFromField(text), index);
}

void TstDisplayRange::correctsTheRange_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<bool>("keepStart");
    QTest::addColumn<qint64>("shownFrom");
    QTest::addColumn<qint64>("shownTo");
    // Positions below are 0-based indexes: the fields' numbers minus one.
    QTest::newRow("opening, seeds only") << qint64(0) << qint64(1999) << qint64(3) << true << qint64(0) << qint64(3);
    QTest::newRow("opening, long list") << qint64(0) << qint64(1999) << qint64(9999) << true << qint64(0) << qint64(1999);
    // An end before the start counts as not given. The kept side then sets the range: 99 + 1999 =
    // 2098 here, while in the next row 49 - 1999 falls below zero and becomes 0.
    QTest::newRow("reversed, keep start") << qint64(99) << qint64(49) << qint64(4999) << true << qint64(99) << qint64(2098);
    QTest::newRow("reversed, keep end") << qint64(99) << qint64(49) << qint64(4999) << false << qint64(0) << qint64(49);
    QTest::newRow("start beyond a short list") << qint64(9) << qint64(-1) << qint64(3) << true << qint64(0) << qint64(3);
    // The start lies past the list, so the last 2000 positions are shown instead: 4999 - 1999 =
    // 3000.
    QTest::newRow("start beyond a long list") << qint64(9000) << qint64(-1) << qint64(4999) << true << qint64(3000) << qint64(4999);
    QTest::newRow("start within the last 2000") << qint64(2499) << qint64(-1) << qint64(2999) << false << qint64(2499) << qint64(2999);
    QTest::newRow("last 2000") << qint64(0) << qint64(-1) << qint64(2999) << false << qint64(1000) << qint64(2999);
    QTest::newRow("end beyond the list") << qint64(0) << qint64(70000) << qint64(1500) << true << qint64(0) << qint64(1500);
    QTest::newRow("exactly 2000 asked") << qint64(10) << qint64(2009) << qint64(9999) << true << qint64(10) << qint64(2009);
    QTest::newRow("2001 asked, keep start") << qint64(10) << qint64(2010) << qint64(9999) << true << qint64(10) << qint64(2009);
    QTest::newRow("2001 asked, keep end") << qint64(10) << qint64(2010) << qint64(9999) << false << qint64(11) << qint64(2010);
    // The start kept would give 8500 + 1999 = 10499, so the end is held at the last index, 8999.
    QTest::newRow("cut start runs past the end") << qint64(8500) << qint64(100) << qint64(8999) << true << qint64(8500) << qint64(8999);
}

void TstDisplayRange::correctsTheRange()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(qint64, last);
    QFETCH(bool, keepStart);
    QFETCH(qint64, shownFrom);
    QFETCH(qint64, shownTo);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(DisplayRange::correct(from, to, last, keepStart), (Range{shownFrom, shownTo}));
}

void TstDisplayRange::listsSixPrimesToALine_data()
{
    // The last index listed, not a count.
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("text");
    QTest::newRow("four: one line, no line end") << qint64(3) << "\t2\t3\t5\t7";
    QTest::newRow("six: ends with a line end") << qint64(5) << "\t2\t3\t5\t7\t11\t13\n";
    QTest::newRow("seven") << qint64(6) << "\t2\t3\t5\t7\t11\t13\n\t17";
}

void TstDisplayRange::listsSixPrimesToALine()
{
    QFETCH(qint64, to);
    QFETCH(QString, text);
    const std::vector<std::uint64_t> primes{2, 3, 5, 7, 11, 13, 17, 19};
    // The end iterator is one past the last prime listed, hence the + 1: an index of 3 takes four
    // primes.
    QCOMPARE(DisplayRange::listText({primes.begin(), primes.begin() + to + 1}), text);
    QCOMPARE(DisplayRange::listText({7, 999999999989ULL}), QStringLiteral("\t7\t999999999989"));
}

void TstDisplayRange::countsGroupedOrPlain()
{
    // Grouping puts a blank between thousands, so 4 looks the same either way.
    QCOMPARE(DisplayRange::countText(17984, true), QStringLiteral("17 984"));
    QCOMPARE(DisplayRange::countText(17984, false), QStringLiteral("17984"));
    QCOMPARE(DisplayRange::countText(4, true), QStringLiteral("4"));
}

// No application object is made, as these tests need neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TstDisplayRange)
#include "tst_display_range.moc"
