/*
 * Runs one GET at a time under a time limit and a size limit, and reports its outcome by a single
 * signal, contentReceived or error. A request sent meanwhile waits in a single place. The timeout
 * and the size check do not report anything themselves: they note the reason in stop_ and abort
 * the reply, which leads to finish, where the outcome is chosen and the waiting request started.
 */
#include "url_connection.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

UrlConnection::TestSeam& testSeam()
{
    static UrlConnection::TestSeam seam;
    return seam;
}

// Errors of the network layer: the exchange broke off, or a redirect was
// refused, before a whole answer came. Any other error that comes with an HTTP
// status (400, 407, 418, 500 …) is the server's answer, to be handed on.
bool isNetworkFailure(QNetworkReply::NetworkError error)
{
    // A refused connection (1) is inside the range; a 404 gives ContentNotFoundError (203), which
    // is above it and counts as an answer.
    return error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError;
}

} // namespace

void UrlConnection::setTestSeam(const TestSeam& seam)
{
    testSeam() = seam;
}

UrlConnection::UrlConnection(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), deadline_(new QTimer(this))
{
    deadline_->setSingleShot(true);
    deadline_->setTimerType(Qt::PreciseTimer);   // a limit, not a hint
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (reply_.isNull())
            return;
        // Noted before abort(), which can emit finished at once and so run finish() inside this
        // call.
        stop_ = Stop::TimedOut;
        reply_->abort();
    });
}

UrlConnection::~UrlConnection()
{
    if (!reply_.isNull()) {
        QNetworkReply* reply = reply_;
        // Cleared and disconnected before abort(), so that no signal reaches an object being
        // destroyed.
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
    }
}

void UrlConnection::send(const QUrl& url, std::chrono::milliseconds timeout)
{
    const Request request{url, timeout};
    if (isBusy()) {
        // Replaces a request already waiting; the replaced one is never sent and gets no signal.
        waiting_ = request;
        return;
    }
    start(request);
}

void UrlConnection::start(const Request& request)
{
    const TestSeam& seam = testSeam();
    QUrl url = request.url;
    // Only scheme, host and port are replaced; path and query stay those of the request.
    if (seam.baseUrl.isValid()) {
        url.setScheme(seam.baseUrl.scheme());
        url.setHost(seam.baseUrl.host());
        url.setPort(seam.baseUrl.port());
    }
    timeout_ = seam.timeout.count() > 0 ? seam.timeout : request.timeout;

    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!seam.trustedAuthorities.isEmpty())
        tls.addCaCertificates(seam.trustedAuthorities);
    networkRequest.setSslConfiguration(tls);

    body_.clear();
    stop_ = Stop::None;
    QNetworkReply* reply = manager_->get(networkRequest);
    reply_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, &UrlConnection::readBody);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    deadline_->start(timeout_);
}

void UrlConnection::readBody()
{
    if (reply_.isNull() || stop_ != Stop::None)
        return;
    body_ += reply_->readAll();
    if (body_.size() > maxReplyBytes) {
        // With stop_ set, the readBody() call in finish() returns at once, so nothing more is
        // added to the body.
        stop_ = Stop::TooLarge;
        reply_->abort();
    }
}

void UrlConnection::finish(QNetworkReply* reply)
{
    if (reply != reply_)
        return;
    // Fetches the last bytes, which can still pass the size limit; stop_ is therefore examined
    // only afterwards.
    readBody();
    reply_.clear();
    deadline_->stop();
    reply->deleteLater();

    const QString sentTo = reply->request().url().toString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QByteArray body;
    // Emptied before the signals, since a receiver may call send() and start an exchange that uses
    // body_ anew.
    body.swap(body_);
    switch (stop_) {
    case Stop::TimedOut:
        emit error(QNetworkReply::TimeoutError,
                   QStringLiteral("No complete answer from the server within %1 ms").arg(timeout_.count()));
        break;
    case Stop::TooLarge:
        emit error(QNetworkReply::UnknownContentError,
                   QStringLiteral("The answer of the server is larger than %1 bytes").arg(maxReplyBytes));
        break;
    case Stop::None:
        // A status alone is not enough: a refused redirect carries one too, yet is reported as an
        // error.
        if (status.isValid() && !isNetworkFailure(reply->error()))
            emit contentReceived(sentTo, status.toInt(), body);
        else
            emit error(reply->error(), reply->errorString());
        break;
    }

    // If a receiver has already started an exchange, the waiting request stays for that one's
    // finish().
    if (waiting_.has_value() && !isBusy()) {
        const Request next = *waiting_;
        waiting_.reset();
        start(next);
    }
}
