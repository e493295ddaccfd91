/*
 * Fetches the version information and passes the outcome to the version check through a timer. A
 * request is answered in the content handler or the error handler; both leave a single text in
 * Fncts::TexteVerMaJ and start TimerVerMaJ. The timer's action then runs Fncts::VrfVerMaJ, and
 * starts the timer again at a slower period for as long as that call reports busy.
 */
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "app.h"
#include "fncts.h"
#include "localisation.h"
#include "maker_links.h"
#include "url_connection.h"
#include "win_main.h"

namespace {

constexpr std::chrono::seconds requestTimeout{10};
constexpr int retryPeriodMs = 1000;
constexpr int handOverPeriodMs = 1;

} // namespace

void WinMain::SendUpdateRequest()
{
    URLCnctVerMaJ->send(MakerLinks::versionInfo(), requestTimeout);
}

void WinMain::URLCnctVerMaJ_ContentReceived(const QString& url, int /*httpStatus*/, const QByteArray& content)
{
    // Whatever the status, the body goes to the parser, which judges its layout.
    Fncts::TexteVerMaJ = Fncts::DecodeText(url.toUtf8() + "\n" + content, Fncts::DefAppEncod);
    TimerVerMaJ->start();
}

void WinMain::URLCnctVerMaJ_Error(int number, const QString& message)
{
    // One line: the parser tells an error from a reply by the absence of a line end.
    QString text = QString::number(number) + QStringLiteral(" ") + message;
    // Line ends are dropped, not turned into blanks: number 3 with a message of "no" and "host" on
    // two lines gives "3 nohost".
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    Fncts::TexteVerMaJ = text;
    TimerVerMaJ->start();
}

void WinMain::TimerVerMaJ_Action()
{
    const bool busy = Fncts::VrfVerMaJ(App::ShortVersion(), Localisation::Txt_Ver_a_jour(),
                                       Localisation::Txt_Ver_Nouv(), Localisation::Txt_Ver_MaJ_impo(),
                                       Localisation::Btn_Ok(), Localisation::Btn_Historic(),
                                       Localisation::Btn_SiteWeb(), Localisation::Btn_Fermer());
    if (busy) {
        if (TimerVerMaJ->interval() != retryPeriodMs)
            TimerVerMaJ->setInterval(retryPeriodMs);
        TimerVerMaJ->start();
    } else if (TimerVerMaJ->interval() != handOverPeriodMs) {
        // The retry period would otherwise stay on the timer and delay the next reply by a second.
        TimerVerMaJ->setInterval(handOverPeriodMs);
        TimerVerMaJ->stop();
    }
}
