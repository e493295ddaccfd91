/*
 * Builds the links, answering an empty QUrl for a refused web address.
 */
#include "info_links.h"

namespace InfoLinks {

QUrl httpsLink(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QUrl();
    return url;
}

QUrl mailLink(const QString& address, const QString& subject)
{
    const QByteArray encoded = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(address)
                               + QByteArrayLiteral("?Subject=") + QUrl::toPercentEncoding(subject);
    // The parts are already encoded, so fromEncoded is needed: encoding again would turn "%20"
    // into "%2520".
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace InfoLinks
