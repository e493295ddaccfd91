#pragma once
// A certificate authority made for the test run (with the openssl tool) and a
// loopback HTTPS server whose certificate it signs, answering in the way the
// test asks: the version text (under any status), an error page, a redirect,
// an oversized body, a body sent one byte a second, or no answer at all.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "give_up.h"

namespace MainWindowTests {

class TestAuthority {
public:
    // Creates the authority and a certificate for localhost and 127.0.0.1.
    bool create()
    {
        if (!dir_.isValid())
            return false;
        const QString ext = path("server.ext");
        QFile extFile(ext);
        if (!extFile.open(QIODevice::WriteOnly))
            return false;
        extFile.write("basicConstraints=CA:FALSE\n"
                      "keyUsage=critical,digitalSignature\n"
                      "extendedKeyUsage=serverAuth\n"
                      "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        extFile.close();
        const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        return run(QStringList{"req", "-x509"} + ecKey
                   + QStringList{"-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "2", "-subj",
                                 "/CN=Test Authority", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign,cRLSign"})
               && run(QStringList{"req"} + ecKey
                      + QStringList{"-keyout", path("server.key"), "-out", path("server.csr"), "-subj",
                                    "/CN=localhost"})
               && run({"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                       "-CAcreateserial", "-out", path("server.pem"), "-days", "2", "-extfile", ext});
    }

    QList<QSslCertificate> authority() const { return QSslCertificate::fromPath(path("ca.pem")); }
    QSslCertificate serverCertificate() const { return QSslCertificate::fromPath(path("server.pem")).value(0); }
    QSslKey serverKey() const
    {
        QFile file(path("server.key"));
        return file.open(QIODevice::ReadOnly) ? QSslKey(&file, QSsl::Ec) : QSslKey();
    }

private:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    static bool run(const QStringList& arguments)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            qWarning("openssl %s: %s", qPrintable(arguments.join(' ')), openssl.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
};

class TlsTestServer : public QObject {
public:
    enum class Answer { VersionText, NotFound, RedirectToHttp, Oversized, OneBytePerSecond, Nothing };

    explicit TlsTestServer(const TestAuthority& authority)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(authority.serverCertificate());
        tls.setPrivateKey(authority.serverKey());
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(tls);
        // Qt's default limit (5 s) would fail a handshake that a loaded machine is slow to run.
        server_.setHandshakeTimeout(TestSupport::giveUpMs);
        connect(&server_, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection()))
                serve(socket);
        });
    }

    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    QUrl baseUrl() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort())); }

    Answer answer = Answer::VersionText;
    QByteArray status = "200 OK";   // of the version text
    QByteArray body = "Release Notes\nhttps://example.invalid/download\nv.1.5.7\n";
    int answerDelayMs = 0;

    QStringList requestedPaths;
    int open = 0;        // requests being served now
    int mostOpen = 0;    // the most served at one time
    int dripped = 0;     // the body's bytes sent one a second so far

private:
    void serve(QSslSocket* socket)
    {
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n") || socket->property("seen").toBool())
                return;
            socket->setProperty("seen", true);
            requestedPaths << QString::fromLatin1(request->split(' ').value(1));
            mostOpen = std::max(mostOpen, ++open);
            QTimer::singleShot(answerDelayMs, socket, [this, socket] { respond(socket); });
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    void respond(QSslSocket* socket)
    {
        QByteArray status = this->status;
        QByteArray content = body;
        QByteArray extra;
        switch (answer) {
        case Answer::VersionText:
            break;
        case Answer::NotFound:
            status = "404 Not Found";
            content = "<html><body>Not here</body></html>";
            break;
        case Answer::RedirectToHttp:
            status = "302 Found";
            extra = "Location: http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + "/elsewhere\r\n";
            content.clear();
            break;
        case Answer::Oversized:
            content = QByteArray(2 * 1024 * 1024, 'x');
            break;
        case Answer::OneBytePerSecond:
            drip(socket);
            return;
        case Answer::Nothing:
            return;
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(content.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + content);
        socket->disconnectFromHost();
        --open;
    }

    // The headers at once, then the body's bytes one a second, never finished
    // within a time limit of a few seconds. The seconds are the event loop's,
    // as the client's limit is: a machine too busy to run the loop delays
    // both alike, so the bytes sent tell how long the exchange lasted.
    void drip(QSslSocket* socket)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\nR");
        auto* timer = new QTimer(socket);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, socket, [this, socket] {
            socket->write("x");
            ++dripped;
        });
        timer->start(1000);
    }

    QSslServer server_;
};

} // namespace MainWindowTests
