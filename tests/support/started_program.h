#pragma once
// What the main window's tests share: the seams faked, the application object
// as main() makes it, with the information window and the preferences dialog
// made on App's requests as main() makes them, and a main window started
// afresh for each test.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "give_up.h"
#include "modal_driver.h"
#include "calculation_service.h"
#include "win_infos.h"
#include "win_main.h"
#include "win_nbres_premiers.h"
#include "win_prefs.h"

namespace MainWindowTests {

inline QString prefsFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/fr.Pellowin.Zorvane Datas");
}

inline QString prefsFilePath()
{
    return prefsFolderPath() + QStringLiteral("/Zorvane Prefs.txt");
}

// Writes a file of the given bytes, in place of whatever it held.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes a preferences file of the given lines (key " :@: " value).
inline void writePrefs(const QStringList& lines)
{
    QDir().mkpath(prefsFolderPath());
    QFile file(prefsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& line : lines)
        file.write(line.toUtf8() + "\n");
}

// Runs the event loop as main() does, until the program quits (code 0) or
// the tests' failure bound has passed (code 99).
inline int runUntilQuit(int maxMs = TestSupport::giveUpMs)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(maxMs);
    return QApplication::exec();
}

class StartedProgram {
public:
    StartedProgram()
    {
        app.setResourcesFolder(resources.path());   // no sounds: nothing waits for one to end
        app.Event_Opening();
        QObject::connect(&app, &App::informationWindowRequested, &app, [this] { (new WinInfos(app))->ShowModal(); });
        QObject::connect(&app, &App::donationAppealRequested, &app,
                         [this] { (new WinInfos(app))->ShowDonationAppeal(); });
        QObject::connect(&app, &App::preferencesDialogRequested, &app, [this] { (new WinPrefs(app))->ShowModal(); });
    }

    // From now on App's requests for the prime list window open a real one.
    void makePrimeListWindowOnRequest()
    {
        QObject::connect(&app, &App::primeListWindowRequested, &app,
                         [this] { WinNbresPremiers::open(app, app.Calculation()); });
    }

    // Marks a calculation as running, as its starter does, or as ended.
    void setCalculEnCours(bool running)
    {
        if (running)
            calculating.emplace(app.Calculation());
        else
            calculating.reset();
    }

    // The prime list window that is open, or nullptr.
    WinNbresPremiers* primeListWindow() const
    {
        return dynamic_cast<WinNbresPremiers*>(app.openPrimeListWindow());
    }

    // Starts a new main window (the previous one goes) and returns it.
    // An action set on `modals` before the start answers the windows it shows.
    WinMain* start()
    {
        auto modalAction = std::move(modals.onShown);
        stop();
        modals.onShown = std::move(modalAction);
        // The module flags as the program starts, then the application's opening as main() runs it.
        Fncts::moduleFlags().reset();
        app.Event_Opening();
        auto* window = new WinMain(app, app.Calculation());
        window->Event_Opening();
        return window;
    }

    // start(), then the window made active, with the start-up's beeps and
    // first-run note forgotten; nullptr when it never becomes active.
    WinMain* startActive()
    {
        WinMain* window = start();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        seams.beeper.ticks.clear();
        seams.dialogs.messages.clear();
        return window;
    }

    void stop()
    {
        delete window();
        calculating.reset();
        seams.dialogs.messages.clear();
        seams.dialogs.messageBoxes.clear();
        seams.dialogs.answers.clear();
        seams.beeper.ticks.clear();
        modals.onShown = nullptr;
        modals.shown.clear();
    }

    ~StartedProgram() { delete window(); }

    static WinMain* window()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<WinMain*>(top))
                return main;
        }
        return nullptr;
    }

    TestSupport::SeamFakes seams;
    // The information window that the start-up shows is answered with OK
    // unless a test says otherwise.
    TestSupport::ModalDriver modals;
    QTemporaryDir resources;
    App app;
    std::optional<calculation::CalculationService::Busy> calculating;
};

} // namespace MainWindowTests
