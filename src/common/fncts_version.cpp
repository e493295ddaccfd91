#include "fncts_version.h"

#include <QStringList>
#include <QUrl>

#include "busy_guard.h"
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "seams.h"

namespace Fncts {
namespace {

const QChar kLineFeed = QLatin1Char('\n');

QString lineAt(const QStringList& lines, qsizetype number)
{
    return number <= lines.size() ? lines.at(number - 1) : QString();
}

bool beginsWith(const QString& line, const char* prefix)
{
    return line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Pages named by the server's text are opened only as https addresses with a
// host, never as a local file or another scheme.
void openWebPage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty())
        Seams::urlOpener().openUrl(url);
}

QString releaseNotes(const QString& text, qint64 start)
{
    QString notes = start < text.size() ? text.mid(start) : QString();
    while (notes.endsWith(kLineFeed))
        notes.chop(1);
    notes.replace(QLatin1String(" -- "), QStringLiteral("\n• "));
    const qsizetype firstMark = notes.indexOf(QLatin1String("-- "));
    if (firstMark >= 0)
        notes.replace(firstMark, 3, QStringLiteral("• "));
    return notes;
}

} // namespace

bool VrfVerMaJ(const QString& shortVersion, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpossible, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer)
{
    if (!DrapMenu)
        return true;
    {
        // Busy while a result is shown; free again on every way out.
        const BusyGuard busy(BusyGuard::Kind::Window);

        QString reply = TexteVerMaJ;
        reply.replace(QLatin1String("\r\n"), QString(kLineFeed));
        reply.replace(QLatin1Char('\r'), kLineFeed);

        const qsizetype firstLineEnd = reply.indexOf(kLineFeed);
        if (firstLineEnd < 0) {
            if (AlertVerAjour) {
                Seams::beeper().beep();
                MyDialogBox(txtImpossible, QStringLiteral("Server Error ") + reply, btnOk, QString(),
                            QString(), 1, nullptr);
            } else {
                AlertVerAjour = true;
            }
        } else {
            const QString requestAddress = reply.left(firstLineEnd);
            QString text = reply.mid(firstLineEnd + 1);
            const qsizetype older = text.indexOf(QLatin1String("Older versions"), 0, Qt::CaseInsensitive);
            if (older >= 0)
                text.truncate(older);

            const QStringList lines = text.split(kLineFeed);
            const QString line1 = lineAt(lines, 1);
            const QString line2 = lineAt(lines, 2);
            const QString line3 = lineAt(lines, 3);
            qint64 skipped = 0;
            QString versionLine = line3;
            if (beginsWith(line3, "NextVers:")) {
                skipped = line3.size() + 1 + lineAt(lines, 4).size() + 1;
                versionLine = lineAt(lines, 5);
            }
            const qint64 notesStart =
                qint64(line1.size()) + line2.size() + versionLine.size() + skipped + 3;
            const QString notes = releaseNotes(text, notesStart);

            const bool valid = beginsWith(line1, "Release Notes") && beginsWith(line2, "https://")
                               && beginsWith(versionLine, "v.");
            if (valid) {
                int answerCode = 0;
                if (versionLine.compare(QStringLiteral("v.") + shortVersion, Qt::CaseInsensitive) != 0) {
                    if (!AlertVerAjour) {
                        AlertVerAjour = true;
                        Seams::beeper().beep();
                    }
                    answerCode = MyDialogBox(txtNouv, versionLine + kLineFeed + notes, btnSiteWeb,
                                             btnFermer, btnHistoric, 0, nullptr);
                } else if (AlertVerAjour) {
                    const int answer =
                        MyDialogBox(txtAJour, versionLine, btnOk, btnHistoric, QString(), 0, nullptr);
                    // Closed without a button: nothing is opened.
                    answerCode = answer == 0 ? 0 : answer + 1;
                } else {
                    AlertVerAjour = true;
                    answerCode = 2;
                }
                if (answerCode == 1)
                    openWebPage(line2);
                else if (answerCode == 3)
                    openWebPage(requestAddress.chopped(qMin<qsizetype>(6, requestAddress.size()))
                                + QStringLiteral("_AffV.html"));
            } else if (AlertVerAjour) {
                Seams::beeper().beep();
                MyDialogBox(txtImpossible, QString(), btnOk, QString(), QString(), 1, nullptr);
            } else {
                AlertVerAjour = true;
            }
        }
        TexteVerMaJ.clear();
    }
    return false;
}

} // namespace Fncts
