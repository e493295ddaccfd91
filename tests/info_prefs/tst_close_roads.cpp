// The close guard of the two movable-modal windows: every road out other than
// their own buttons (Escape where the window does not take it as Cancel, a
// close request, the application closing its windows, reject()) is refused
// with one beep, and the window stays open with the interface busy.
#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

#include "win_infos.h"
#include "win_prefs.h"
#include "windows_fixture.h"

using WindowsTests::WindowsFixture;

Q_DECLARE_METATYPE(std::function<QDialog*(WindowsFixture&)>)

namespace {

using Opener = std::function<QDialog*(WindowsFixture&)>;

enum Road { Escape, CloseRequest, ApplicationQuitting, Reject };

template <class Window>
Opener opener()
{
    return [](WindowsFixture& fixture) -> QDialog* { return fixture.open<Window>(); };
}

} // namespace

class TstCloseRoads : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<WindowsFixture>(); }
    void cleanup()
    {
        delete WindowsFixture::existing<WinInfos>();
        delete WindowsFixture::existing<WinPrefs>();
        fixture_.reset();
    }
    void everyOtherCloseRoadIsRefused_data();
    void everyOtherCloseRoadIsRefused();

private:
    std::unique_ptr<WindowsFixture> fixture_;
};

void TstCloseRoads::everyOtherCloseRoadIsRefused_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<int>("road");
    // Escape is the preferences dialog's Cancel.
    QTest::newRow("information: Escape") << opener<WinInfos>() << int(Escape);
    QTest::newRow("information: close request") << opener<WinInfos>() << int(CloseRequest);
    QTest::newRow("information: application quitting") << opener<WinInfos>() << int(ApplicationQuitting);
    QTest::newRow("information: reject") << opener<WinInfos>() << int(Reject);
    QTest::newRow("preferences: close request") << opener<WinPrefs>() << int(CloseRequest);
    QTest::newRow("preferences: application quitting") << opener<WinPrefs>() << int(ApplicationQuitting);
    QTest::newRow("preferences: reject") << opener<WinPrefs>() << int(Reject);
}

void TstCloseRoads::everyOtherCloseRoadIsRefused()
{
    QFETCH(Opener, open);
    QFETCH(int, road);
    QDialog* window = open(*fixture_);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    switch (road) {
    case Escape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    case CloseRequest:
        QVERIFY(!window->close());
        break;
    case ApplicationQuitting:
        QApplication::closeAllWindows();
        break;
    default:
        window->reject();
        break;
    }
    QCOMPARE(fixture_->seams.beeper.count(), 1);
    QVERIFY(window->isVisible());
    QVERIFY(!Fncts::DrapMenu);
    QCOMPARE(open(*fixture_), window);   // the same window, still open
}

QTEST_MAIN(TstCloseRoads)
#include "tst_close_roads.moc"
