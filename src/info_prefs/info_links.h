#pragma once
// The addresses the information window opens. A web link opens only as an
// https address with a host; a mail link carries the address and the subject
// each percent-encoded as one URL component (UTF-8), so that no character of
// either can end the part it belongs to.
#include <QString>
#include <QUrl>

namespace InfoLinks {

// The text as an https address with a host, or an empty address.
QUrl httpsLink(const QString& text);

// "mailto:" + the encoded address + "?Subject=" + the encoded subject.
QUrl mailLink(const QString& address, const QString& subject);

} // namespace InfoLinks
