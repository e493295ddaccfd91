#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <iterator>

#include "app.h"
#include "fncts.h"
#include "localisation.h"
#include "prime_list_window.h"
#include "primes.h"
#include "segmented_button.h"
#include "win_charg_sauv_nb1ers.h"
#include "ui_win_main.h"
#include "win_main.h"

bool WinMain::Event_CancelClosing(bool appQuitting)
{
    App* app = &app_;
    bool cancel = false;

    if (app->DrapOkQuit) {
        if (!appQuitting) {
            Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("The application should be quitting!")));
        }
    } else if (appQuitting) {
        // The quit request becomes a close of this window once the quit timer fires.
        TimerQuit->start();
        cancel = true;
    } else {
        if (calculation_.CalculEnCours()) {
            cancel = true;
            AskStopAndQuit();
        } else if (!Fncts::DrapMenu) {
            Fncts::BeepNbT(1);
            cancel = true;
        }

        bool savePrimes = false;
        if (Fncts::AinitProg && !cancel) {
            // More primes than the prime file holds are new ones; fewer can only be a fault.
            // A prime file that could not be read may hold more than the list:
            // it is neither offered for saving nor saved over.
            const std::uint64_t listed = Nbres_Premiers().count();
            const std::int64_t newPrimes = static_cast<std::int64_t>(listed)
                                           - static_cast<std::int64_t>(calculation_.Nb_NbrePcharg());
            // The seed primes alone are what a load that found no prime list
            // leaves: nothing worth writing over whatever the file holds.
            const bool grownPastTheSeeds = listed > std::size(engines::PrimeSeed);
            if (newPrimes > 0 && grownPastTheSeeds && Fncts::PasNil_Existe_Alias(app->FichNbPrems, true)
                && !app->primeFileUnread()) {
                savePrimes = AskToSaveNewPrimes(newPrimes, cancel);
            } else if (newPrimes < 0) {
                Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("WinMain.Close, Nb1ersEnPlus = ")
                                                       + QString::number(newPrimes)));
            }
        }

        if (!cancel) {
            app->DrapOkQuit = true;
            // Read before anything closes the prime list window, which clears the segment.
            const bool primeListShown = form_->SegButtListNb1ers->isSegmentSelected(0);
            // Its allowed close keeps its rectangle for the preferences written next.
            if (primeListShown) {
                if (PrimeListWindow* primeList = app->openPrimeListWindow())
                    primeList->widget()->close();
            }
            if (Fncts::AinitProg)
                app->PrefsSauver(primeListShown);
            if (savePrimes)
                WinChargSauvNb1ers(app_, calculation_, this).SaveNb1ers();
            Fncts::AinitProg = false;
            cancel = true;
            Fncts::DrapMenu = false;
            TimerQuit->start();
        }
    }

    if (!cancel)
        Fncts::WAcrashWinClose(this);
    return cancel;
}

bool WinMain::AskToSaveNewPrimes(std::int64_t newPrimes, bool& cancel)
{
    Fncts::BeepNbT(1);
    const QString question = Localisation::Txt_IlYaNouvNbPrem();
    const QString message = Fncts::FracTexte(question, 1) + FormatNbre(QString::number(newPrimes), true).trimmed()
                            + Fncts::FracTexte(question, 2);
    const int answer = Fncts::MyDialogBox(message, QString(), Localisation::Btn_Enreg(), Localisation::Btn_NePasEnreg(),
                                          Localisation::Btn_NePasQuit(), 0, nullptr, true);
    if (answer == 3)
        cancel = true;
    return answer == 1;
}

void WinMain::AskStopAndQuit()
{
    Fncts::BeepNbT(1);
    const int answer = Fncts::MyDialogBox(Localisation::Txt_CalculEnCours(), QString(),
                                          Localisation::Btn_StopEtQuit(), Localisation::Btn_NePasQuit(), QString(),
                                          1, nullptr, true);
    if (answer != 1)
        return;
    TimerTempo->stop();
    // Still True here: the end of a calculation is not handed over while a dialog is open.
    Fncts::ArretUrg = calculation_.CalculEnCours();
    Fncts::PlayT(app_.Zoum(), true);
    TimerQuit->start();
}

void WinMain::TimerQuit_Action()
{
    // Quitting from inside the opening would leave the program's event loop
    // to start afterwards with no window left: the quit waits for its end.
    if (opening_) {
        TimerQuit->start();
        return;
    }
    if (app_.DrapOkQuit) {
        quitApplication();
    } else if (calculation_.CalculEnCours()) {
        TimerQuit->start();
    } else {
        if (!Fncts::DrapMenu)
            Fncts::DrapMenu = true;
        close();
    }
}

// Closes every window as the application's quit, this one last, and leaves
// the event loop with code 0. A window that refuses (a modal window still at
// its task) keeps the program running: the quit timer tries again until every
// window has gone, so the program never stays approved to quit yet running.
void WinMain::quitApplication()
{
    App* app = &app_;
    app->quitting = true;
    appQuitting_ = true;
    bool refused = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->close())
            refused = true;
    }
    if (refused || !close()) {
        app->quitting = false;
        appQuitting_ = false;
        TimerQuit->start();
        return;
    }
    app->quitting = false;
    QCoreApplication::exit(0);
}
