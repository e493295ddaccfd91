#pragma once
// An HTTPS GET in the background, guarded for talking to an outside server:
// the server's certificate is always validated, a redirect never leads to
// plain http, the whole exchange has a hard time limit, the reply is capped
// at maxReplyBytes, and requests go out one at a time. Every request ends in
// exactly one of the two signals, on the thread that owns the connection.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class UrlConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    // Tests send every request to a server of their own: its scheme, host and
    // port replace the address's, its certificate authorities are trusted
    // besides the system's, and a time limit other than zero replaces the caller's.
    struct TestSeam {
        QUrl baseUrl;
        QList<QSslCertificate> trustedAuthorities;
        std::chrono::milliseconds timeout{0};
    };
    static void setTestSeam(const TestSeam& seam);   // a default TestSeam puts things back

    explicit UrlConnection(QObject* parent = nullptr);
    ~UrlConnection() override;

    // Sends a GET of url. While a request is pending the new one waits for it
    // to end; a later one then takes the waiting one's place.
    void send(const QUrl& url, std::chrono::milliseconds timeout);
    bool isBusy() const { return !reply_.isNull(); }

signals:
    // The server answered, whatever its HTTP status and even with an empty
    // body: the address as sent, the status and the body.
    void contentReceived(const QString& url, int httpStatus, const QByteArray& content);
    // No answer: network failure, refused certificate, a redirect to plain
    // http, time-out, oversized reply …
    void error(int number, const QString& message);

private:
    struct Request {
        QUrl url;
        std::chrono::milliseconds timeout;
    };
    enum class Stop { None, TimedOut, TooLarge };

    void start(const Request& request);
    void readBody();
    void finish(QNetworkReply* reply);

    QNetworkAccessManager* manager_;
    QTimer* deadline_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    Stop stop_ = Stop::None;
    std::chrono::milliseconds timeout_{0};
    std::optional<Request> waiting_;
};
