#include "maker_links.h"

namespace MakerLinks {
namespace {

// The host setting may carry a port ("127.0.0.1:8443" for a test server).
QUrl onHost(const QString& pathAndQuery)
{
    return QUrl(QStringLiteral("https://") + QStringLiteral(ZV_WEB_HOST) + pathAndQuery, QUrl::StrictMode);
}

} // namespace

QUrl helpPage() { return onHost(QStringLiteral("/Brenvik/PgAide/Zorvane_FAQ.html")); }
QUrl donationPage() { return onHost(QStringLiteral("/site/PayPage.html?Zorvane")); }
QUrl versionInfo() { return onHost(QStringLiteral("/Brenvik/NtVers/Zorvane_V.txt")); }

QString webSite() { return QStringLiteral(ZV_MAKER_SITE); }
QString mailAddress() { return QStringLiteral(ZV_MAKER_MAIL); }
QString secondWebSite() { return QStringLiteral(ZV_AUTHOR2_SITE); }
QString secondMailAddress() { return QStringLiteral(ZV_AUTHOR2_MAIL); }
QString devToolSite() { return QStringLiteral(ZV_DEV_TOOL_SITE); }

} // namespace MakerLinks
