/*
 * Turns the reply text held in the shared TexteVerMaJ into a dialog box and, depending on the
 * button pressed, opens a web page. The shared flag AlertVerAjour decides whether an unremarkable
 * outcome is shown: while it is false, a failed check or an up-to-date version passes silently and
 * only sets the flag, so the next one is shown. A differing version is shown in either case. The
 * reply is cleared once handled.
 */
#include "fncts_version.h"

#include <QUrl>

#include "busy_guard.h"
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_open.h"
#include "seams.h"
#include "version_reply.h"

namespace Fncts {
namespace {

void openWebPage(const QString& address)
{
    if (const QUrl url = WebPageAddress(address); !url.isEmpty())
        OpenUrl(url);
}

} // namespace

bool VrfVerMaJ(const QString& shortVersion, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpossible, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer)
{
    // The reply is left untouched here, so a later call can still handle it.
    if (!DrapMenu)
        return true;
    {
        // Busy while a result is shown; free again on every way out.
        const BusyGuard busy(BusyGuard::Kind::Window);

        const VersionReply reply = ParseVersionReply(TexteVerMaJ);
        if (!reply.received) {
            if (AlertVerAjour) {
                Seams::beeper().beep();
                MyDialogBox(txtImpossible, QStringLiteral("Server Error ") + reply.errorText, btnOk, QString(),
                            QString(), 1, nullptr);
            } else {
                AlertVerAjour = true;
            }
        } else if (reply.valid) {
            int answerCode = 0;
            // This is a test for difference, not for order: with short version "2.1", a line
            // "V.2.1" counts as current, while "v.2.0" is announced just like "v.2.2".
            if (reply.versionLine.compare(QStringLiteral("v.") + shortVersion, Qt::CaseInsensitive) != 0) {
                if (!AlertVerAjour) {
                    AlertVerAjour = true;
                    Seams::beeper().beep();
                }
                answerCode = MyDialogBox(txtNouv, reply.versionLine + QLatin1Char('\n') + reply.notes, btnSiteWeb,
                                         btnFermer, btnHistoric, 0, nullptr);
            } else if (AlertVerAjour) {
                // The buttons stand in other places than in the new-version box, so the answer
                // moves up by one: Ok, 1, becomes 2 and opens nothing; history, 2, becomes 3 as in
                // the other box.
                const int answer = MyDialogBox(txtAJour, reply.versionLine, btnOk, btnHistoric, QString(), 0, nullptr);
                // Closed without a button: nothing is opened.
                answerCode = answer == 0 ? 0 : answer + 1;
            } else {
                AlertVerAjour = true;
                answerCode = 2;
            }
            // The history address swaps the last six characters of the request address for a new
            // ending; qMin keeps the cut within a shorter address, since chopped() needs a count
            // no larger than the size.
            if (answerCode == 1)
                openWebPage(reply.downloadLine);
            else if (answerCode == 3)
                openWebPage(reply.requestAddress.chopped(qMin<qsizetype>(6, reply.requestAddress.size()))
                            + QStringLiteral("_AffV.html"));
        } else if (AlertVerAjour) {
            Seams::beeper().beep();
            MyDialogBox(txtImpossible, QString(), btnOk, QString(), QString(), 1, nullptr);
        } else {
            AlertVerAjour = true;
        }
        TexteVerMaJ.clear();
    }
    return false;
}

} // namespace Fncts
