// Where the prime list window opens from its saved rectangle.
#include <QTest>

#include "window_placement.h"

using WindowPlacement::Rect;

// Registers Rect with Qt's meta-type system so that it can be a column of the data table and be
// fetched back; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Rect)

class TstWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name without _data, fills the table first, then
    // runs that slot once per row.
    void keepsOrReplacesTheSavedRectangle_data();
    void keepsOrReplacesTheSavedRectangle();
};

void TstWindowPlacement::keepsOrReplacesTheSavedRectangle_data()
{
    QTest::addColumn<Rect>("saved");
    QTest::addColumn<bool>("kept");
    // Display 1920 x 1080, window 520 wide, minimum 520 x 400.
    QTest::newRow("fits") << Rect{100, 100, 520, 600} << true;
    QTest::newRow("no preferences: left and top -1") << Rect{-1, -1, 0, 0} << false;
    // The smallest top kept is 20, so 19 is replaced.
    QTest::newRow("top 19") << Rect{100, 19, 520, 600} << false;
    QTest::newRow("top 20") << Rect{100, 20, 520, 600} << true;
    QTest::newRow("width 519") << Rect{100, 100, 519, 600} << false;
    QTest::newRow("height 399") << Rect{100, 100, 520, 399} << false;
    QTest::newRow("height 400") << Rect{100, 100, 520, 400} << true;
    // Touching the edge still fits: 1400 + 520 = 1920.
    QTest::newRow("right edge on the display's") << Rect{1400, 100, 520, 600} << true;
    QTest::newRow("right edge one beyond") << Rect{1401, 100, 520, 600} << false;
    // Likewise downwards: 480 + 600 = 1080.
    QTest::newRow("bottom edge on the display's") << Rect{100, 480, 520, 600} << true;
    QTest::newRow("bottom edge one beyond") << Rect{100, 481, 520, 600} << false;
    // 32000 + 1000 would wrap below zero as a 16-bit sum and pass.
    QTest::newRow("edge sum beyond 16 bits") << Rect{32000, 100, 1000, 600} << false;
    // 32000 + 32000 = 64000 would wrap to -1536 as a signed 16-bit sum.
    QTest::newRow("height sum beyond 16 bits") << Rect{100, 32000, 520, 32000} << false;
}

void TstWindowPlacement::keepsOrReplacesTheSavedRectangle()
{
    QFETCH(Rect, saved);
    QFETCH(bool, kept);
    const Rect placed = WindowPlacement::place(saved, QSize(1920, 1080), 520, QSize(520, 400));
    // A refused rectangle is replaced whole, size included: left 1390, so the right edge is at
    // 1910, 10 short of the display's.
    const Rect defaultPlace{1920 - 530, 60, 520, 400};
    QCOMPARE(placed, kept ? saved : defaultPlace);
}

// No application object is created; the display size is passed to place() as an argument.
QTEST_APPLESS_MAIN(TstWindowPlacement)
#include "tst_window_placement.moc"
