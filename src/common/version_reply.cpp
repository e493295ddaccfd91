/*
 * Cuts the reply into fields by line position and only then checks their prefixes.
 * ParseVersionReply evens out the line ends, takes off the first line and shortens the body before
 * counting, because releaseNotes gets its start as a character offset into that same body.
 * WebPageAddress works apart from this, on a single line.
 */
#include "version_reply.h"

#include <QStringList>

namespace Fncts {
namespace {

const QChar kLineFeed = QLatin1Char('\n');

// Counts from 1; a line past the end reads as empty, so a short body fails the prefix checks
// instead of the index.
QString lineAt(const QStringList& lines, qsizetype number)
{
    return number <= lines.size() ? lines.at(number - 1) : QString();
}

bool beginsWith(const QString& line, const char* prefix)
{
    return line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

QString releaseNotes(const QString& text, qint64 start)
{
    QString notes = start < text.size() ? text.mid(start) : QString();
    while (notes.endsWith(kLineFeed))
        notes.chop(1);
    notes.replace(QLatin1String(" -- "), QStringLiteral("\n• "));
    // A mark opening the notes has no blank before it, so the first pass misses it: "-- a -- b"
    // becomes "• a", then "• b".
    const qsizetype firstMark = notes.indexOf(QLatin1String("-- "));
    if (firstMark >= 0)
        notes.replace(firstMark, 3, QStringLiteral("• "));
    return notes;
}

} // namespace

VersionReply ParseVersionReply(const QString& text)
{
    VersionReply parsed;
    QString reply = text;
    // Pairs go first, or each CR LF would become two line ends and shift every later line.
    reply.replace(QLatin1String("\r\n"), QString(kLineFeed));
    reply.replace(QLatin1Char('\r'), kLineFeed);

    const qsizetype firstLineEnd = reply.indexOf(kLineFeed);
    if (firstLineEnd < 0) {
        parsed.errorText = reply;
        return parsed;
    }
    parsed.received = true;
    parsed.requestAddress = reply.left(firstLineEnd);
    QString body = reply.mid(firstLineEnd + 1);
    const qsizetype older = body.indexOf(QLatin1String("Older versions"), 0, Qt::CaseInsensitive);
    if (older >= 0)
        body.truncate(older);

    const QStringList lines = body.split(kLineFeed);
    const QString line1 = lineAt(lines, 1);
    const QString line2 = lineAt(lines, 2);
    const QString line3 = lineAt(lines, 3);
    qint64 skipped = 0;
    QString versionLine = line3;
    if (beginsWith(line3, "NextVers:")) {
        skipped = line3.size() + 1 + lineAt(lines, 4).size() + 1;
        versionLine = lineAt(lines, 5);
    }
    // The 3 counts the line ends after these lines; lengths 13, 9 and 3 with nothing skipped give
    // 28.
    const qint64 notesStart = qint64(line1.size()) + line2.size() + versionLine.size() + skipped + 3;

    parsed.downloadLine = line2;
    parsed.versionLine = versionLine;
    parsed.notes = releaseNotes(body, notesStart);
    // The fields stay filled even when this is false.
    parsed.valid = beginsWith(line1, "Release Notes") && beginsWith(line2, "https://") && beginsWith(versionLine, "v.");
    return parsed;
}

QUrl WebPageAddress(const QString& line)
{
    // Pages named by the server's text are opened only as https addresses with
    // a host, never as a local file or another scheme.
    const QUrl url(line.trimmed(), QUrl::TolerantMode);
    if (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty())
        return url;
    return QUrl();
}

} // namespace Fncts
