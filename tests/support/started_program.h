#pragma once
// What the main window's tests share: the seams faked, the application object
// as main() makes it, and a main window started afresh for each test.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "win_main.h"

namespace MainWindowTests {

// The module flags as the program starts.
inline void resetModuleFlags()
{
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Fncts::AlertVerAjour = false;
    Fncts::TexteVerMaJ.clear();
    Fncts::DossierPref = FolderItem();
}

inline QString prefsFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/fr.Pellowin.Zorvane Datas");
}

inline QString prefsFilePath()
{
    return prefsFolderPath() + QStringLiteral("/Zorvane Prefs.txt");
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
// the time is up (code 99).
inline int runUntilQuit(int maxMs = 3000)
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
    }

    // Starts a new main window (the previous one goes) and returns it.
    WinMain* start()
    {
        stop();
        resetModuleFlags();
        return WinMain::instance();
    }

    void stop()
    {
        delete window();
        seams.dialogs.messages.clear();
        seams.dialogs.messageBoxes.clear();
        seams.dialogs.answers.clear();
        seams.beeper.ticks.clear();
    }

    ~StartedProgram() { delete window(); }

    static WinMain* window()
    {
        // instance() would start a window; only look for the running one.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<WinMain*>(top))
                return main;
        }
        return nullptr;
    }

    TestSupport::SeamFakes seams;
    QTemporaryDir resources;
    App app;
};

} // namespace MainWindowTests
