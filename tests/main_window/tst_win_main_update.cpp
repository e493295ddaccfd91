// The update check seen from the main window: the hand-off text left for the
// parser, the retry while the interface is busy, and what the user is told.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "give_up.h"
#include "started_program.h"
#include "tls_test_server.h"
#include "url_connection.h"
#include "window_controls.h"

using TestSupport::giveUpMs;
using TestSupport::mainForm;

using namespace MainWindowTests;

class TstWinMainUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void leavesTheHandOverText_data();
    void leavesTheHandOverText();
    void retriesEverySecondWhileBusy();
    void reportsUpToDateOnlyWhenAskedFromTheMenu();
    void handsOnEveryAnswerWhateverItsStatus_data();
    void handsOnEveryAnswerWhateverItsStatus();
    void endsASlowDripAfterTenSeconds();

private:
    QString sentAddress() const
    {
        return server_->baseUrl().toString() + QStringLiteral("/Brenvik/NtVers/Zorvane_V.txt");
    }

    TestAuthority authority_;
    std::unique_ptr<TlsTestServer> server_;
    std::unique_ptr<StartedProgram> program_;
    WinMain* window_ = nullptr;
};

void TstWinMainUpdate::initTestCase()
{
    QVERIFY(authority_.create());
    server_ = std::make_unique<TlsTestServer>(authority_);
    QVERIFY(server_->listen());
    UrlConnection::setTestSeam({server_->baseUrl(), authority_.authority(), {}});
    program_ = std::make_unique<StartedProgram>();
}

void TstWinMainUpdate::init()
{
    QFile::remove(prefsFilePath());
    window_ = program_->start();
    program_->seams.dialogs.messages.clear();   // the first-run note
}

void TstWinMainUpdate::cleanupTestCase()
{
    program_.reset();
    UrlConnection::setTestSeam({});
}

void TstWinMainUpdate::leavesTheHandOverText_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("numberOrStatus");
    QTest::addColumn<QByteArray>("content");   // the body, or the error message
    QTest::addColumn<QString>("expected");

    const QString url = QStringLiteral("https://example.invalid/Brenvik/NtVers/Zorvane_V.txt");
    QTest::newRow("reply") << false << 200 << QByteArray("Release Notes\nhttps://x\nv.1.5.7\nnotes é")
                           << url + QStringLiteral("\nRelease Notes\nhttps://x\nv.1.5.7\nnotes é");
    QTest::newRow("error page") << false << 404 << QByteArray("<html>Not Found</html>")
                                << url + QStringLiteral("\n<html>Not Found</html>");
    QTest::newRow("invalid UTF-8 dropped") << false << 200 << QByteArray("ab\xff\xfe" "cd\xc3\xa9")
                                           << url + QStringLiteral("\nabcdé");
    QTest::newRow("error on one line") << true << 2 << QByteArray("a\nb") << QStringLiteral("2 ab");
    QTest::newRow("error with CR LF") << true << 99 << QByteArray("Host\r\nunreachable")
                                      << QStringLiteral("99 Hostunreachable");
}

void TstWinMainUpdate::leavesTheHandOverText()
{
    QFETCH(bool, failed);
    QFETCH(int, numberOrStatus);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    Fncts::DrapMenu = false;   // the parser waits, so the text stays for us to read
    if (failed)
        window_->URLCnctVerMaJ_Error(numberOrStatus, QString::fromUtf8(content));
    else
        window_->URLCnctVerMaJ_ContentReceived(
            QStringLiteral("https://example.invalid/Brenvik/NtVers/Zorvane_V.txt"), numberOrStatus, content);
    QCOMPARE(Fncts::TexteVerMaJ, expected);
    QVERIFY(mainForm(window_).TimerVerMaJ->isActive());
    Fncts::DrapMenu = true;
}

void TstWinMainUpdate::retriesEverySecondWhileBusy()
{
    Fncts::DrapMenu = false;   // a calculation or a dialog holds the interface
    window_->SendUpdateRequest();
    QTRY_VERIFY_WITH_TIMEOUT(!Fncts::TexteVerMaJ.isEmpty(), giveUpMs);
    QCOMPARE(Fncts::TexteVerMaJ, sentAddress() + QStringLiteral("\n") + QString::fromUtf8(server_->body));
    QTRY_COMPARE(mainForm(window_).TimerVerMaJ->interval(), 1000);
    QVERIFY(mainForm(window_).TimerVerMaJ->isActive());
    // A retry a second later finds the interface still busy and waits again.
    QSignalSpy retried(mainForm(window_).TimerVerMaJ, &QTimer::timeout);
    QVERIFY(retried.wait(giveUpMs));
    QVERIFY(mainForm(window_).TimerVerMaJ->isActive());
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(!Fncts::TexteVerMaJ.isEmpty());

    Fncts::DrapMenu = true;
    QTRY_VERIFY_WITH_TIMEOUT(Fncts::TexteVerMaJ.isEmpty(), giveUpMs);
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    QCOMPARE(mainForm(window_).TimerVerMaJ->interval(), 1);
    QVERIFY(!mainForm(window_).TimerVerMaJ->isActive());
}

void TstWinMainUpdate::reportsUpToDateOnlyWhenAskedFromTheMenu()
{
    // The automatic check of a new day finds this very version and says nothing.
    writePrefs({QStringLiteral("Date Launch :@: 2020-01-01 12:00:00"), QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Auto Check Update :@: True")});
    window_ = program_->start();
    QVERIFY(!Fncts::AlertVerAjour);
    QTRY_VERIFY_WITH_TIMEOUT(Fncts::AlertVerAjour, giveUpMs);
    QVERIFY(Fncts::TexteVerMaJ.isEmpty());
    QVERIFY(program_->seams.dialogs.messages.isEmpty());

    emit program_->app.updateCheckRequested();   // the Help menu's item
    QTRY_COMPARE_WITH_TIMEOUT(program_->seams.dialogs.messages.size(), 1, giveUpMs);
    QVERIFY(program_->seams.dialogs.messages.first().text.startsWith(QStringLiteral("Cette version est à jour.")));
    QVERIFY(Fncts::TexteVerMaJ.isEmpty());
    QVERIFY(!mainForm(window_).TimerVerMaJ->isActive());
}

void TstWinMainUpdate::handsOnEveryAnswerWhateverItsStatus_data()
{
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("bad request") << QByteArray("400 Bad Request") << QByteArray("Release Notes\n");
    QTest::newRow("proxy authentication") << QByteArray("407 Proxy Authentication Required") << QByteArray("x");
    QTest::newRow("teapot, empty body") << QByteArray("418 I'm a teapot") << QByteArray();
}

void TstWinMainUpdate::handsOnEveryAnswerWhateverItsStatus()
{
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, body);
    server_->status = statusLine;
    server_->body = body;
    Fncts::DrapMenu = false;   // the parser waits, so the text stays for us to read
    window_->SendUpdateRequest();
    QTRY_VERIFY_WITH_TIMEOUT(!Fncts::TexteVerMaJ.isEmpty(), giveUpMs);
    QCOMPARE(Fncts::TexteVerMaJ, sentAddress() + QStringLiteral("\n") + QString::fromUtf8(body));

    // The parser then finds no version text in it: the menu's check says so
    // without a server error.
    Fncts::DrapMenu = true;
    QTRY_VERIFY_WITH_TIMEOUT(Fncts::TexteVerMaJ.isEmpty(), giveUpMs);
    server_->status = "200 OK";
}

void TstWinMainUpdate::endsASlowDripAfterTenSeconds()
{
    // The real limit: a byte a second never lets an exchange end by itself.
    server_->answer = TlsTestServer::Answer::OneBytePerSecond;
    Fncts::DrapMenu = false;
    int drippedAtTheCut = -1;
    const QObject scope;
    connect(mainForm(window_).URLCnctVerMaJ, &UrlConnection::error, &scope,
            [&] { drippedAtTheCut = server_->dripped; });
    server_->dripped = 0;
    QElapsedTimer clock;
    clock.start();
    window_->SendUpdateRequest();
    QTRY_VERIFY_WITH_TIMEOUT(!Fncts::TexteVerMaJ.isEmpty(), giveUpMs);
    // Never before the limit; and cut within it: the server, whose seconds
    // pass in the same event loop, had sent fewer than 10 of its bytes.
    QVERIFY2(clock.elapsed() >= 9900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(drippedAtTheCut >= 0 && drippedAtTheCut < 10, qPrintable(QString::number(drippedAtTheCut)));
    QCOMPARE(Fncts::TexteVerMaJ, QStringLiteral("4 No complete answer from the server within 10000 ms"));
    Fncts::DrapMenu = true;
    server_->answer = TlsTestServer::Answer::VersionText;
}

QTEST_MAIN(TstWinMainUpdate)
#include "tst_win_main_update.moc"
