// How the program is put together, and its start-up in its fixed order: the
// Qt application, the file types, the application object with its version
// data and menu bar, its opening event, and only then the main window, whose
// opening does the real start-up.
//
// The layers, each a library that links only those below it:
//   platform, engines       number text, tick clock, the number engines (no Qt)
//   calculation             the shared prime list and its worker thread
//   prime_file              the prime file's format and the atomic save
//   common, widgets         Fncts, texts, seams; the custom controls
//   app                     App: settings, menu bar, preferences, sounds, and
//                           the small interfaces by which it knows the windows
//   progress                the prime file's progress window
//   main_window, prime_list, info_prefs   the windows, which never link each other
//
// Every window is made here or by the window that owns it, with App and the
// calculation service handed to its constructor. The main window lives for
// the whole run; the prime list window, the information window and the
// preferences dialog are made anew each time App asks for them (below) and
// discarded when they close; the progress window is made by the window that
// loads or saves the prime file, for that task alone.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <exception>
#include <memory>

#include "app.h"
#include "calculation_service.h"
#include "file_types.h"
#include "fncts_dialogs.h"
#include "qt_translations.h"
#include "win_infos.h"
#include "win_main.h"
#include "win_nbres_premiers.h"
#include "win_prefs.h"

namespace {

bool fatalErrorMet = false;

// An error that nothing caught ends the program, after telling the user.
void reportFatal(const char* what)
{
    if (fatalErrorMet)
        return;
    fatalErrorMet = true;
    const QString details = QStringLiteral("The program met an unexpected error and must close.\n\n")
                            + QString::fromLocal8Bit(what);
    QMessageBox::critical(nullptr, QStringLiteral("Zorvane"), Fncts::InternalErrorText(details));
}

// No exception may cross Qt's event dispatch: one that reaches it is reported
// and ends the run.
class ShellApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            reportFatal(error.what());
        } catch (...) {
            reportFatal("unknown exception");
        }
        QCoreApplication::exit(1);
        return false;
    }
};

QIcon windowIcon(App& app)
{
    QIcon icon;
    if (const Picture* picture = app.IconApp_128())
        for (qreal ratio : {1.0, 2.0, 3.0})
            icon.addPixmap(picture->pixmapFor(ratio));
    return icon;
}

// App asks for the windows it does not know the class of; each is made anew.
void makeWindowsOnRequest(App& app, calculation::CalculationService& calculation)
{
    QObject::connect(&app, &App::primeListWindowRequested, &app,
                     [&app, &calculation] { WinNbresPremiers::open(app, calculation); });
    QObject::connect(&app, &App::informationWindowRequested, &app, [&app] { (new WinInfos(app))->ShowModal(); });
    QObject::connect(&app, &App::donationAppealRequested, &app,
                     [&app] { (new WinInfos(app))->ShowDonationAppeal(); });
    QObject::connect(&app, &App::preferencesDialogRequested, &app, [&app] { (new WinPrefs(app))->ShowModal(); });
}

} // namespace

int main(int argc, char** argv)
{
    // High-resolution displays are Qt 6's default; the style follows the
    // platform's light or dark appearance by itself.
    ShellApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane"));
    QCoreApplication::setApplicationVersion(App::ShortVersion());
    installQtFrench();
    try {
        FileTypes::_Initialize();
        App app;
        calculation::CalculationService& calculation = app.Calculation();
        app.MenuBar1();
        app.bindMenuHandlers();
        makeWindowsOnRequest(app, calculation);
        QApplication::setWindowIcon(windowIcon(app));
        // Sets the text encoding that the main window's opening reads the
        // preferences with, so it must run before that window exists.
        app.Event_Opening();
        const auto mainWindow = std::make_unique<WinMain>(app, calculation);
        mainWindow->Event_Opening();
        // An error that notify() caught during the opening (in one of its
        // dialogs) ends the run here: exit() means nothing before exec().
        if (fatalErrorMet)
            return 1;
        return QApplication::exec();
    } catch (const std::exception& error) {
        reportFatal(error.what());
    } catch (...) {
        reportFatal("unknown exception");
    }
    return 1;
}
