// The update check's connection against a loopback HTTPS server: a trusted
// reply, an error page, and every way of getting no answer.
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <chrono>

#include "give_up.h"
#include "tls_test_server.h"
#include "url_connection.h"

using namespace MainWindowTests;
using namespace std::chrono_literals;
using TestSupport::giveUpMs;

// Drives UrlConnection through send() and its two signals, with a test seam that decides which
// server an address really reaches. Before a test or data row, init makes a new loopback server
// and points the seam at it; a test that needs another base address, no trusted authority or a
// short limit sets the seam again before it sends. The seam is static, so a change lasts until the
// next init, and cleanupTestCase ends with an empty one. Checks read both ends: the arguments of
// the signals and what the server recorded.
class TstUrlConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void handsOnWhatTheServerAnswers_data();
    void handsOnWhatTheServerAnswers();
    void reportsEveryRequestWithoutAnswer_data();
    void reportsEveryRequestWithoutAnswer();
    void sendsOneRequestAtATime();
    void cutsASlowDripAtTheTimeLimit();

private:
    // The reserved .invalid domain does not resolve, so an answer proves that the seam's base
    // address took the place of this scheme and host. The path is kept and shows up in the
    // server's list.
    QUrl versionAddress() const { return QUrl(QStringLiteral("https://example.invalid/Brenvik/NtVers/Zorvane_V.txt")); }

    // Declared before server_, so it is destroyed after the server that was built from it.
    TestAuthority authority_;
    std::unique_ptr<TlsTestServer> server_;
};

void TstUrlConnection::initTestCase()
{
    // A failure here makes Qt Test skip the test functions. Without TLS they would fail on the
    // handshake, whatever they meant to check.
    QVERIFY(QSslSocket::supportsSsl());
    QVERIFY(authority_.create());
}

void TstUrlConnection::init()
{
    server_ = std::make_unique<TlsTestServer>(authority_);
    QVERIFY(server_->listen());
    // The third field is the time limit. It stays empty here; the silent row and the slow drip
    // test fill it and expect it to win over the 10 s given to send().
    UrlConnection::setTestSeam({server_->baseUrl(), authority_.authority(), {}});
}

void TstUrlConnection::cleanupTestCase()
{
    UrlConnection::setTestSeam({});
}

// statusLine and body go into the server, status and content must come out of the signal. The
// error page row leaves the first two empty, because the NotFound answer brings its own 404 and
// page.
void TstUrlConnection::handsOnWhatTheServerAnswers_data()
{
    QTest::addColumn<TlsTestServer::Answer>("answer");
    QTest::addColumn<QByteArray>("statusLine");   // of the version text
    QTest::addColumn<QByteArray>("body");         // of the version text
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("content");
    const QByteArray text("Release Notes\nhttps://example.invalid/download\nv.1.5.7\n");
    QTest::newRow("version text") << TlsTestServer::Answer::VersionText << QByteArray("200 OK") << text << 200 << text;
    QTest::newRow("error page") << TlsTestServer::Answer::NotFound << QByteArray() << QByteArray() << 404
                                << QByteArray("<html><body>Not here</body></html>");
    // Whatever the status, an answer is an answer: the parser judges its body.
    QTest::newRow("bad request") << TlsTestServer::Answer::VersionText << QByteArray("400 Bad Request")
                                 << QByteArray("bad") << 400 << QByteArray("bad");
    QTest::newRow("proxy authentication") << TlsTestServer::Answer::VersionText
                                          << QByteArray("407 Proxy Authentication Required") << QByteArray("who")
                                          << 407 << QByteArray("who");
    QTest::newRow("teapot") << TlsTestServer::Answer::VersionText << QByteArray("418 I'm a teapot") << text << 418
                            << text;
    // An empty body still has to arrive as contentReceived with an empty array, here and for the
    // 204 below; it does not count as a missing answer.
    QTest::newRow("server error, empty body") << TlsTestServer::Answer::VersionText
                                              << QByteArray("500 Internal Server Error") << QByteArray() << 500
                                              << QByteArray();
    QTest::newRow("no content") << TlsTestServer::Answer::VersionText << QByteArray("204 No Content") << QByteArray()
                                << 204 << QByteArray();
}

// QNetworkReply itself reports 4xx and 5xx statuses as errors, so these rows check that the
// connection tells them apart from a lost exchange: contentReceived fires and error stays silent.
void TstUrlConnection::handsOnWhatTheServerAnswers()
{
    QFETCH(TlsTestServer::Answer, answer);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, content);
    server_->answer = answer;
    server_->status = statusLine;
    server_->body = body;

    UrlConnection connection;
    QSignalSpy received(&connection, &UrlConnection::contentReceived);
    QSignalSpy failed(&connection, &UrlConnection::error);
    connection.send(versionAddress(), 10s);
    // Read before the event loop has run, so the connection must be busy from send() on and not
    // just from the first network event.
    QVERIFY(connection.isBusy());
    // wait() counts signals emitted while it waits. Anything that ran the event loop between
    // send() and this line could swallow the reply and make it time out.
    QVERIFY(received.wait(giveUpMs));
    QCOMPARE(failed.count(), 0);
    const QList<QVariant> reply = received.first();
    // The signal names the address really fetched, the server's base plus the path, not the one
    // passed to send(). The comparison holds as long as baseUrl() has no slash at its end.
    QCOMPARE(reply.at(0).toString(), server_->baseUrl().toString() + QStringLiteral("/Brenvik/NtVers/Zorvane_V.txt"));
    QCOMPARE(reply.at(1).toInt(), status);
    QCOMPARE(reply.at(2).toByteArray(), content);
    // One entry also means that the request was not repeated.
    QCOMPARE(server_->requestedPaths, QStringList{QStringLiteral("/Brenvik/NtVers/Zorvane_V.txt")});
    QVERIFY(!connection.isBusy());
}

void TstUrlConnection::reportsEveryRequestWithoutAnswer_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("number");
    QTest::newRow("untrusted certificate") << "untrusted" << int(QNetworkReply::SslHandshakeFailedError);
    QTest::newRow("closed port") << "closed" << int(QNetworkReply::ConnectionRefusedError);
    QTest::newRow("server never answers") << "silent" << int(QNetworkReply::TimeoutError);
    QTest::newRow("redirect to plain http") << "redirect" << int(QNetworkReply::InsecureRedirectError);
    QTest::newRow("reply over the cap") << "oversized" << int(QNetworkReply::UnknownContentError);
}

// A road spoils either the seam (no authority, a closed port, a short limit) or the server's
// answer. The last branch takes every other name, so a new row without a branch of its own would
// run as the oversized reply.
void TstUrlConnection::reportsEveryRequestWithoutAnswer()
{
    QFETCH(QString, road);
    QFETCH(int, number);

    UrlConnection::TestSeam seam{server_->baseUrl(), authority_.authority(), {}};
    if (road == QLatin1String("untrusted")) {
        seam.trustedAuthorities.clear();   // only the system's authorities, which never signed it
    } else if (road == QLatin1String("closed")) {
        // The system picks a free port for the probe, which stops listening when this branch ends.
        // By the time of send() nobody answers on that port and the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        seam.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(probe.serverPort()));
    } else if (road == QLatin1String("silent")) {
        server_->answer = TlsTestServer::Answer::Nothing;
        // Replaces the 10 s of send(), so the row ends after about a third of a second.
        seam.timeout = 300ms;
    } else if (road == QLatin1String("redirect")) {
        server_->answer = TlsTestServer::Answer::RedirectToHttp;
    } else {
        server_->answer = TlsTestServer::Answer::Oversized;
    }
    UrlConnection::setTestSeam(seam);

    UrlConnection connection;
    QSignalSpy received(&connection, &UrlConnection::contentReceived);
    QSignalSpy failed(&connection, &UrlConnection::error);
    connection.send(versionAddress(), 10s);
    QVERIFY(failed.wait(giveUpMs));
    // One error and no content: a request ends in one of the two signals, not in both.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(received.count(), 0);
    // Each road has an error of its own: none waited for the time limit but
    // the silent server's, cut at its short one.
    QCOMPARE(failed.first().at(0).toInt(), number);
    QVERIFY(!failed.first().at(1).toString().isEmpty());
    QVERIFY(!connection.isBusy());
}

void TstUrlConnection::sendsOneRequestAtATime()
{
    // The delay keeps the first exchange open while the second send() is already waiting. If the
    // two overlapped, mostOpen would reach 2.
    server_->answerDelayMs = 100;
    UrlConnection connection;
    QSignalSpy received(&connection, &UrlConnection::contentReceived);
    connection.send(versionAddress(), 10s);
    connection.send(versionAddress(), 10s);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, giveUpMs);
    QCOMPARE(server_->requestedPaths.size(), 2);
    QCOMPARE(server_->mostOpen, 1);
}

void TstUrlConnection::cutsASlowDripAtTheTimeLimit()
{
    // A byte a second keeps the exchange alive: only a limit on the whole
    // exchange ends it.
    server_->answer = TlsTestServer::Answer::OneBytePerSecond;
    // 2500 ms lies midway between two whole seconds, so a byte due on the second does not race
    // with the cut.
    UrlConnection::setTestSeam({server_->baseUrl(), authority_.authority(), 2500ms});
    UrlConnection connection;
    QSignalSpy received(&connection, &UrlConnection::contentReceived);
    QSignalSpy failed(&connection, &UrlConnection::error);
    // Stays at -1 if the error signal does not come, which 0 bytes could not tell. The count is
    // taken inside the slot, because the server may send more before wait() returns.
    int drippedAtTheCut = -1;
    connect(&connection, &UrlConnection::error, this, [&] { drippedAtTheCut = server_->dripped; });
    // Started before send(), so the time covers the whole exchange, handshake included. The lower
    // bound of 2400 leaves 100 ms below the limit for a timer that fires a little early.
    QElapsedTimer clock;
    clock.start();
    connection.send(versionAddress(), 10s);
    QVERIFY(failed.wait(giveUpMs));
    // Never before the limit; and cut within it: the server, whose seconds
    // pass in the same event loop, had sent fewer than 3 of its bytes.
    QVERIFY2(clock.elapsed() >= 2400, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(drippedAtTheCut >= 0 && drippedAtTheCut < 3, qPrintable(QString::number(drippedAtTheCut)));
    QCOMPARE(failed.first().at(0).toInt(), int(QNetworkReply::TimeoutError));
    QCOMPARE(received.count(), 0);
    QVERIFY(!connection.isBusy());
}

QTEST_MAIN(TstUrlConnection)
#include "tst_url_connection.moc"
