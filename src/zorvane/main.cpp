// Start-up in its fixed order: the Qt application, the file types, the
// application object with its version data and menu bar, its opening event,
// and only then the main window, whose opening does the real start-up.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <exception>

#include "app.h"
#include "file_types.h"
#include "fncts_dialogs.h"
#include "qt_translations.h"
#include "win_main.h"
#include "win_nbres_premiers.h"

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
        app.MenuBar1();
        app.bindMenuHandlers();
        WinNbresPremiers::registerWithApp();
        QApplication::setWindowIcon(windowIcon(app));
        // Sets the text encoding that the main window's opening reads the
        // preferences with, so it must run before that window exists.
        app.Event_Opening();
        WinMain::instance();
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
