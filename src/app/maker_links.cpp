/*
 * Turns the build settings into addresses: pages on the web host become https URLs, while the
 * other links are returned as the settings' own text, decoded from UTF-8.
 */
#include "maker_links.h"

#include <QString>

#include "app_build_settings.h"

namespace MakerLinks {
namespace {

// The host setting may carry a port ("127.0.0.1:8443" for a test server).
QUrl onHost(const QString& pathAndQuery)
{
    // Strict parsing repairs nothing: a malformed host setting gives an invalid QUrl. The path
    // must start with "/", or it would run into the host or port.
    return QUrl(QStringLiteral("https://") + QString::fromUtf8(AppBuildSettings::webHost) + pathAndQuery,
                QUrl::StrictMode);
}

} // namespace

QUrl helpPage() { return onHost(QStringLiteral("/Brenvik/PgAide/Zorvane_FAQ.html")); }
QUrl donationPage() { return onHost(QStringLiteral("/site/PayPage.html?Zorvane")); }
QUrl versionInfo() { return onHost(QStringLiteral("/Brenvik/NtVers/Zorvane_V.txt")); }

QString webSite() { return QString::fromUtf8(AppBuildSettings::authorWeb); }
QString mailAddress() { return QString::fromUtf8(AppBuildSettings::authorMail); }
QString secondWebSite() { return QString::fromUtf8(AppBuildSettings::secondAuthorWeb); }
QString secondMailAddress() { return QString::fromUtf8(AppBuildSettings::secondAuthorMail); }
QString devToolSite() { return QString::fromUtf8(AppBuildSettings::toolWeb); }

} // namespace MakerLinks
