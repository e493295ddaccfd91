// The progress window: its form, its close guard while the task runs, its
// minimum time on screen, the load and save tasks with every message they
// show and what they leave in the shared list and the file setting, and its
// waits once the program has been told to exit.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

#include "app.h"
#include "calculation_service.h"
#include "cpu_time.h"
#include "failing_sync.h"
#include "fakes.h"
#include "give_up.h"
#include "held_calculation.h"
#include "named_pipe.h"
#include "service_list.h"
#include "fncts_flags.h"
#include "win_charg_sauv_nb1ers.h"
#include "window_controls.h"

using TestSupport::progressForm;

namespace {

using Primes = std::vector<std::uint64_t>;

const Primes seed{2, 3, 5, 7};
const Primes toTwentyNine{2, 3, 5, 7, 11, 13, 17, 19, 23, 29};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds every job of the service at its start, on the worker, until the stop
// request is set: a job that runs on until it is stopped, whatever the test
// does meanwhile. Once a job is held, the action given to whenHeld() runs on
// the context's thread, from its event loop. Before it goes it stops what it
// holds and waits for it.
class HeldUntilStopped {
public:
    explicit HeldUntilStopped(calculation::CalculationCore& service)
        : service_(service)
    {
        service_.setStartHook([this](calculation::JobKind) { hold(); });
    }
    ~HeldUntilStopped()
    {
        service_.stopRequest().store(true);
        service_.waitUntilIdle();
        service_.setStartHook({});
    }
    HeldUntilStopped(const HeldUntilStopped&) = delete;
    HeldUntilStopped& operator=(const HeldUntilStopped&) = delete;

    void whenHeld(QObject* context, std::function<void()> action)
    {
        std::lock_guard lock(mutex_);
        context_ = context;
        action_ = std::move(action);
        if (holding_)
            post();
    }

private:
    void post() { QMetaObject::invokeMethod(context_, std::exchange(action_, {}), Qt::QueuedConnection); }

    void hold()
    {
        std::unique_lock lock(mutex_);
        holding_ = true;
        if (action_)
            post();
        // The stop request is an atomic that nobody signals: look at it often.
        while (!service_.stopRequest().load())
            stopped_.wait_for(lock, std::chrono::milliseconds(1));
        holding_ = false;
    }

    calculation::CalculationCore& service_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool holding_ = false;
    QObject* context_ = nullptr;
    std::function<void()> action_;
};

// Ends the test run when the main thread has not come back from a call within
// the failure bound once started. A wait that spins on the main thread after
// the application's exit runs no timer and no slot, so nothing of the test's
// own can end it there: this thread does, telling how much processor time
// the main thread used meanwhile.
class ReturnWatchdog {
public:
    explicit ReturnWatchdog(const char* call)
        : call_(call)
    {
        pthread_getcpuclockid(pthread_self(), &mainThreadClock_);
    }
    ~ReturnWatchdog() { returned(); }
    ReturnWatchdog(const ReturnWatchdog&) = delete;
    ReturnWatchdog& operator=(const ReturnWatchdog&) = delete;

    // On the main thread, from where the call must come back.
    void start()
    {
        startCpuMs_ = TestSupport::cpuMs(mainThreadClock_);
        thread_ = std::thread([this] { watch(); });
    }
    // On the main thread, once it has come back.
    void returned()
    {
        {
            std::lock_guard lock(mutex_);
            returned_ = true;
        }
        returnedSignal_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        if (returnedSignal_.wait_for(lock, std::chrono::milliseconds(TestSupport::giveUpMs), [this] { return returned_; }))
            return;
        qFatal("%s did not come back once the program was told to exit: in %d ms the main thread used %.0f ms of "
               "processor time",
               call_, TestSupport::giveUpMs, TestSupport::cpuMs(mainThreadClock_) - startCpuMs_);
    }

    const char* call_;
    clockid_t mainThreadClock_{};
    double startCpuMs_ = 0;
    std::mutex mutex_;
    std::condition_variable returnedSignal_;
    bool returned_ = false;
    std::thread thread_;
};

} // namespace

class TstWinChargSauvNb1ers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void formFollowsTheDesign();
    void refusesEveryCloseWhileTheTaskRuns_data();
    void refusesEveryCloseWhileTheTaskRuns();
    void staysUpForItsMinimumTime();
    void loads_data();
    void loads();
    void savesAndCountsTheSavedPrimes();
    void aFailedSaveKeepsTheOldFileAndTheCount_data();
    void aFailedSaveKeepsTheOldFileAndTheCount();
    void aCalculationStillRunningGoesFirst();
    void endsItsWaitsWhenTheProgramIsToldToExit_data();
    void endsItsWaitsWhenTheProgramIsToldToExit();

private:
    TestSupport::SeamFakes seams_;
    App app_;
    QTemporaryDir dir_;

    Primes listed() { return TestSupport::listOf(app_.Calculation()); }
};

void TstWinChargSauvNb1ers::init()
{
    seams_.beeper.ticks.clear();
    seams_.dialogs.messages.clear();
    seams_.dialogs.answers.clear();
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    app_.FichNbPrems = FolderItem();
    TestSupport::setList(app_.Calculation(), {2, 3, 5, 7, 11, 13});
    app_.Calculation().setNb_NbrePcharg(6);
    app_.NbreNbPparLigne = 10;
}

void TstWinChargSauvNb1ers::formFollowsTheDesign()
{
    // The label's text stays black in the dark appearance too.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    WinChargSauvNb1ers window(app_, app_.Calculation());
    QApplication::setPalette(light);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(progressForm(&window).StaticTextFormNbre->palette().color(group, QPalette::WindowText), QColor(Qt::black));

    QCOMPARE(window.windowTitle(), QStringLiteral("… Lect/Sauv Nombres Premiers …"));
    QCOMPARE(window.size(), QSize(400, 72));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.isModal());
    QVERIFY(!(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));

    QCOMPARE(progressForm(&window).ProgBarNb1ers->objectName(), QStringLiteral("ProgBarNb1ers"));
    QCOMPARE(progressForm(&window).ProgBarNb1ers->geometry(), QRect(20, 42, 360, 13));   // moved down 3 at the opening
    QCOMPARE(progressForm(&window).ProgBarNb1ers->maximum(), 100);
    QCOMPARE(progressForm(&window).ProgBarNb1ers->value(), 0);
    QCOMPARE(progressForm(&window).StaticTextFormNbre->objectName(), QStringLiteral("StaticTextFormNbre"));
    QCOMPARE(progressForm(&window).StaticTextFormNbre->geometry(), QRect(20, 7, 360, 20));
    QCOMPARE(progressForm(&window).StaticTextFormNbre->text(), QStringLiteral("Formatage des nombres"));
    QCOMPARE(progressForm(&window).StaticTextFormNbre->font().pointSize(), 10);
    QVERIFY(window.LabBlockUI(0) != nullptr && window.LabBlockUI(1) != nullptr);
    QVERIFY(!window.LabBlockUI(0)->isVisible());
    QCOMPARE(window.LabBlockUI(0)->geometry(), QRect(0, 0, 16, 16));
    QVERIFY(window.LabBlockUI(2) == nullptr);

    // The opening marks the interface busy for the window's life.
    QVERIFY(!Fncts::DrapMenu);
}

void TstWinChargSauvNb1ers::refusesEveryCloseWhileTheTaskRuns_data()
{
    QTest::addColumn<bool>("drapMenu");
    QTest::newRow("interface free before") << true;
    QTest::newRow("interface busy before") << false;
}

void TstWinChargSauvNb1ers::refusesEveryCloseWhileTheTaskRuns()
{
    QFETCH(bool, drapMenu);
    Fncts::DrapMenu = drapMenu;
    TestSupport::HeldCalculation jobs(app_.Calculation());
    const QString path = dir_.filePath(QStringLiteral("held.txt"));
    app_.FichNbPrems = FolderItem(path);

    WinChargSauvNb1ers window(app_, app_.Calculation());
    QList<int> beepsAfter;
    bool shownMeanwhile = false;
    bool busyMeanwhile = false;
    bool calculatingMeanwhile = false;
    jobs.whenHeld(&window, [&] {
        window.close();                                  // the window manager's close
        beepsAfter.append(seams_.beeper.count());
        QTest::keyClick(&window, Qt::Key_Escape);
        beepsAfter.append(seams_.beeper.count());
        window.reject();
        beepsAfter.append(seams_.beeper.count());
        app_.quitting = true;                            // the program's own quit attempt
        window.close();
        beepsAfter.append(seams_.beeper.count());
        app_.quitting = false;
        shownMeanwhile = window.isVisible();
        busyMeanwhile = !Fncts::DrapMenu;
        calculatingMeanwhile = app_.Calculation().CalculEnCours();
    });
    window.SaveNb1ers();

    QCOMPARE(beepsAfter, (QList<int>{1, 2, 3, 3}));
    QVERIFY(shownMeanwhile);
    QVERIFY(busyMeanwhile);
    QVERIFY(calculatingMeanwhile);   // the typing road waits meanwhile
    QVERIFY(!app_.Calculation().CalculEnCours());
    QVERIFY(!window.isVisible());
    QCOMPARE(Fncts::DrapMenu, drapMenu);
    QVERIFY(contents(path).startsWith("Nombre de Nombres Premiers : 6\n"));
    QCOMPARE(seams_.beeper.count(), 3);   // nothing more once the task let go
}

void TstWinChargSauvNb1ers::staysUpForItsMinimumTime()
{
    TestSupport::ManualTickSource clock(1000);
    WinChargSauvNb1ers window(app_, app_.Calculation());
    QList<bool> shown;
    QTimer::singleShot(100, &window, [&] {
        shown.append(window.isVisible());
        clock.advance(5);
        QTimer::singleShot(100, &window, [&] {
            shown.append(window.isVisible());
            clock.advance(1);
        });
    });
    window.LoadNb1ers();   // no prime file: nothing to read
    QCOMPARE(shown, (QList<bool>{true, true}));
    QVERIFY(!window.isVisible());
    QCOMPARE(clock.now(), std::int64_t{1006});
    QCOMPARE(window.windowTitle(), QStringLiteral("Chargement des Nombres Premiers"));
}

void TstWinChargSauvNb1ers::loads_data()
{
    // A fixture of the prime file's data/read, or "none", "missing", "folder", "pipe" (a named pipe)
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<Primes>("primes");
    QTest::addColumn<std::uint64_t>("loaded");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fileKept");

    const QString notPrimes = QStringLiteral("Ce fichier ne contient pas de nombres premiers.\r"
                                             "Souhaitez-vous enregistrer vos nombres premiers dans ce fichier ?"
                                             "\n \nCela aura pour effet d'effacer son contenu actuel.");
    const QString readError = QStringLiteral("Il y a eu une erreur pendant la lecture du fichier.");
    QTest::newRow("prime file") << "written_example" << 0 << toTwentyNine << std::uint64_t{10} << 0 << QString() << true;
    QTest::newRow("no file set") << "none" << 0 << seed << std::uint64_t{0} << 0 << QString() << false;
    QTest::newRow("file missing") << "missing" << 0 << seed << std::uint64_t{0} << 0 << QString() << true;
    QTest::newRow("header alone") << "header_alone" << 0 << seed << std::uint64_t{0} << 0 << QString() << true;
    QTest::newRow("empty file") << "empty_file" << 0 << seed << std::uint64_t{0} << 0 << QString() << true;
    QTest::newRow("header and blank lines") << "header_and_blank_lines" << 0 << seed << std::uint64_t{0} << 0
                                            << QString() << true;
    QTest::newRow("cannot be read") << "folder" << 0 << seed << std::uint64_t{0} << 1 << readError << true;
    QTest::newRow("named pipe, never opened") << "pipe" << 0 << seed << std::uint64_t{0} << 1 << readError << true;
    QTest::newRow("begins with 3, save there") << "begins_with_3" << 1 << seed << std::uint64_t{0} << 1 << notPrimes << true;
    QTest::newRow("begins with 3, do not save") << "begins_with_3" << 2 << seed << std::uint64_t{0} << 1 << notPrimes << false;
    QTest::newRow("fewer than four") << "fewer_than_four" << 2 << seed << std::uint64_t{0} << 1 << notPrimes << false;
    QTest::newRow("a_one") << "a_one" << 1 << seed << std::uint64_t{0} << 1 << notPrimes << true;
    // A document chosen by mistake is no prime list either; neither key
    // leaves it set to be written over.
    constexpr int pressReturn = TestSupport::FakeDialogs::pressReturn;
    constexpr int pressEscape = TestSupport::FakeDialogs::pressEscape;
    QTest::newRow("a letter, Return") << "a_letter" << pressReturn << seed << std::uint64_t{0} << 1 << notPrimes
                                      << false;
    QTest::newRow("a letter, Escape") << "a_letter" << pressEscape << seed << std::uint64_t{0} << 1 << notPrimes
                                      << false;
    QTest::newRow("header then text, Return") << "header_then_text" << pressReturn << seed << std::uint64_t{0} << 1
                                              << notPrimes << false;
    QTest::newRow("begins with 3, Return") << "begins_with_3" << pressReturn << seed << std::uint64_t{0} << 1
                                           << notPrimes << false;
    QTest::newRow("begins with 3, Escape") << "begins_with_3" << pressEscape << seed << std::uint64_t{0} << 1
                                           << notPrimes << false;
    // Begun 2, 3, 5, 7: the primes before the fault, as a valid load.
    for (const char* damaged : {"gap", "duplicate", "unordered"})
        QTest::newRow(damaged) << damaged << 1 << seed << std::uint64_t{4} << 0 << QString() << true;
    QTest::newRow("even_number") << "even_number" << 1 << Primes{2, 3, 5, 7, 11} << std::uint64_t{5} << 0 << QString()
                                 << true;
}

void TstWinChargSauvNb1ers::loads()
{
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(Primes, primes);
    QFETCH(std::uint64_t, loaded);
    QFETCH(int, beeps);
    QFETCH(QString, message);
    QFETCH(bool, fileKept);

    const bool unreadable = file == QLatin1String("folder") || file == QLatin1String("pipe");
    std::optional<TestSupport::NamedPipe> pipe;
    if (file == QLatin1String("missing")) {
        app_.FichNbPrems = FolderItem(dir_.filePath(QStringLiteral("missing.txt")));
    } else if (file == QLatin1String("folder")) {
        app_.FichNbPrems = FolderItem(dir_.path());
    } else if (file == QLatin1String("pipe")) {
        pipe.emplace(dir_.filePath(QStringLiteral("pipe.txt")));
        QVERIFY(pipe->made());
        app_.FichNbPrems = FolderItem(dir_.filePath(QStringLiteral("pipe.txt")));
    } else if (file != QLatin1String("none")) {
        app_.FichNbPrems = FolderItem(QFINDTESTDATA(QStringLiteral("../prime_file/data/read/%1/input.txt").arg(file)));
    }
    const FolderItem chosen = app_.FichNbPrems;
    app_.unreadPrimeFile = chosen;   // as if an earlier read of it had failed
    seams_.dialogs.answers = {answer};

    WinChargSauvNb1ers(app_, app_.Calculation()).LoadNb1ers();

    QCOMPARE(listed(), primes);
    QCOMPARE(app_.Calculation().Nb_NbrePcharg(), loaded);
    QCOMPARE(seams_.beeper.count(), beeps);
    if (message.isEmpty()) {
        QVERIFY(seams_.dialogs.messages.isEmpty());
    } else {
        QCOMPARE(seams_.dialogs.messages.size(), 1);
        const auto& shown = seams_.dialogs.messages.first();
        QCOMPARE(shown.text, message);
        if (message.startsWith(QLatin1String("Ce fichier"))) {
            QCOMPARE(shown.action, QStringLiteral("Enregistrer"));
            QCOMPARE(shown.cancel, QStringLiteral("Ne pas enregistrer"));
            QCOMPARE(shown.iconKind, 0);
            // Return and Escape both keep the file as it is.
            QCOMPARE(shown.defaultButton, 2);
            QCOMPARE(shown.escapeAnswer, 2);
        } else {
            QCOMPARE(shown.action, QStringLiteral("Ok"));
            QVERIFY(shown.cancel.isEmpty());
            QCOMPARE(shown.iconKind, 1);
            QCOMPARE(shown.defaultButton, 1);
        }
        QVERIFY(shown.alternate.isEmpty());
    }
    QCOMPARE(app_.FichNbPrems, fileKept ? chosen : FolderItem());
    // Only a read that failed leaves the file's content unknown.
    QCOMPARE(app_.primeFileUnread(), unreadable);
    if (pipe)
        QVERIFY(pipe->stillThere());
    QVERIFY(Fncts::DrapMenu);
}

void TstWinChargSauvNb1ers::savesAndCountsTheSavedPrimes()
{
    const QString path = dir_.filePath(QStringLiteral("primes.txt"));
    app_.FichNbPrems = FolderItem(path);
    app_.unreadPrimeFile = app_.FichNbPrems;
    TestSupport::setList(app_.Calculation(), toTwentyNine);
    app_.Calculation().setNb_NbrePcharg(0);

    app_.NbreNbPparLigne = 4;
    WinChargSauvNb1ers window(app_, app_.Calculation());
    window.SaveNb1ers();
    QVERIFY(!app_.primeFileUnread());   // what the file holds is known now

    QCOMPARE(contents(path), contents(QFINDTESTDATA("../prime_file/data/write/written_example/expected.txt")));
    QCOMPARE(app_.Calculation().Nb_NbrePcharg(), std::uint64_t{10});
    QCOMPARE(window.windowTitle(), QStringLiteral("Sauvegarde des Nombres Premiers"));
    QCOMPARE(progressForm(&window).ProgBarNb1ers->maximum(), 10);
    QVERIFY(seams_.dialogs.messages.isEmpty());
    QCOMPARE(seams_.beeper.count(), 0);
}

void TstWinChargSauvNb1ers::aFailedSaveKeepsTheOldFileAndTheCount_data()
{
    QTest::addColumn<int>("syncError");   // 0: an existing folder stands where the file should be written
    QTest::newRow("a folder at the path") << 0;
    QTest::newRow("sync: disk error") << EIO;
    QTest::newRow("sync: disk full") << ENOSPC;
}

void TstWinChargSauvNb1ers::aFailedSaveKeepsTheOldFileAndTheCount()
{
    QFETCH(int, syncError);
    QTemporaryDir dir;
    const QString path = dir.filePath(syncError == 0 ? QStringLiteral("a folder.txt") : QStringLiteral("primes.txt"));
    const QByteArray old = "Nombre de Nombres Premiers : 4\n2\t3\t5\t7\n";
    if (syncError == 0) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    app_.FichNbPrems = FolderItem(path);
    app_.unreadPrimeFile = app_.FichNbPrems;
    TestSupport::setList(app_.Calculation(), toTwentyNine);
    app_.Calculation().setNb_NbrePcharg(4);

    {
        std::optional<TestSupport::FailingSync> sync;
        if (syncError != 0)
            sync.emplace(syncError);
        WinChargSauvNb1ers(app_, app_.Calculation()).SaveNb1ers();
    }
    QVERIFY(app_.primeFileUnread());

    QCOMPARE(app_.Calculation().Nb_NbrePcharg(), std::uint64_t{4});
    QCOMPARE(seams_.beeper.count(), 3);
    QCOMPARE(seams_.dialogs.messages.size(), 1);
    const auto& shown = seams_.dialogs.messages.first();
    QCOMPARE(shown.text, QStringLiteral("Il y a eu une erreur pendant l'écriture du fichier."));
    QCOMPARE(shown.action, QStringLiteral("Ok"));
    QVERIFY(shown.cancel.isEmpty() && shown.alternate.isEmpty());
    QCOMPARE(shown.iconKind, 1);
    if (syncError == 0)
        QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    else
        QCOMPARE(contents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
    QCOMPARE(listed(), toTwentyNine);
    QVERIFY(Fncts::DrapMenu);
}

void TstWinChargSauvNb1ers::aCalculationStillRunningGoesFirst()
{
    const QString path = dir_.filePath(QStringLiteral("after the growth.txt"));
    app_.FichNbPrems = FolderItem(path);
    TestSupport::HeldCalculation jobs(app_.Calculation());
    QVERIFY(app_.Calculation().startGrowth(100) != 0);

    // The save's own start is refused while the growth runs: it waits for
    // the growth, which is let go once the save is waiting.
    WinChargSauvNb1ers window(app_, app_.Calculation());
    bool shownMeanwhile = false;
    QTimer::singleShot(0, &window, [&] {
        shownMeanwhile = window.isVisible();
        jobs.release();
    });
    QVERIFY(window.SaveNb1ers());

    QVERIFY(shownMeanwhile);
    QVERIFY(contents(path).startsWith("Nombre de Nombres Premiers : 26\n"));   // 2 to 101
    QCOMPARE(app_.Calculation().Nb_NbrePcharg(), std::uint64_t{26});
    QVERIFY(seams_.dialogs.messages.isEmpty());
    QCOMPARE(seams_.beeper.count(), 0);
    QVERIFY(!app_.Calculation().CalculEnCours() && Fncts::DrapMenu);
}

void TstWinChargSauvNb1ers::endsItsWaitsWhenTheProgramIsToldToExit_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("behindAGrowth");   // the task first waits for a running growth to let it start
    QTest::newRow("load, waiting for its end") << false << false;
    QTest::newRow("save, waiting for its end") << true << false;
    QTest::newRow("load, waiting for a running growth") << false << true;
    QTest::newRow("save, waiting for a running growth") << true << true;
}

void TstWinChargSauvNb1ers::endsItsWaitsWhenTheProgramIsToldToExit()
{
    QFETCH(bool, save);
    QFETCH(bool, behindAGrowth);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("primes.txt"));
    const QByteArray old = contents(QFINDTESTDATA("../prime_file/data/write/written_example/expected.txt"));
    const QByteArray whole = "Nombre de Nombres Premiers : 6\n2\t3\t5\t7\t11\t13\n";   // the list, saved
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    app_.FichNbPrems = FolderItem(path);
    app_.unreadPrimeFile = FolderItem();

    HeldUntilStopped jobs(app_.Calculation());
    if (behindAGrowth)
        QVERIFY(app_.Calculation().startGrowth(100) != 0);
    WinChargSauvNb1ers window(app_, app_.Calculation());
    ReturnWatchdog watchdog(save ? "SaveNb1ers" : "LoadNb1ers");
    bool returned = false;
    bool savedOnReturn = true;
    bool idleOnReturn = false;
    // The task runs from the program's event loop. While its wait (for its
    // own job, or for the growth before it) goes on, an error reaches the
    // application's handler, which ends that loop: every event loop begun
    // from then on returns at once. The task must come back all the same.
    QTimer::singleShot(0, &window, [&] {
        jobs.whenHeld(&window, [&] {
            QCoreApplication::exit(1);
            watchdog.start();
        });
        if (save)
            savedOnReturn = window.SaveNb1ers();
        else
            window.LoadNb1ers();
        watchdog.returned();
        idleOnReturn = !app_.Calculation().running();
        returned = true;
    });
    QTimer neverTold;   // the failure bound of a task that never meets the exit
    neverTold.setSingleShot(true);
    connect(&neverTold, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    neverTold.start(TestSupport::giveUpMs);
    QCOMPARE(QApplication::exec(), 1);
    QVERIFY(returned);

    // Nothing runs on the list once the task is back: whoever called it may
    // read it while the program unwinds to its end.
    QVERIFY(idleOnReturn);
    QVERIFY(!app_.Calculation().CalculEnCours());
    // The task counts as not done, without a word: the program's last word
    // is its report of the error.
    QCOMPARE(seams_.beeper.count(), 0);
    QVERIFY(seams_.dialogs.messages.isEmpty());
    QVERIFY(!window.isVisible());
    QVERIFY(Fncts::DrapMenu);
    if (save) {
        QVERIFY(!savedOnReturn);
        QCOMPARE(app_.Calculation().Nb_NbrePcharg(), std::uint64_t{6});
    } else {
        // As after a failed read: the file is not written over later on.
        QVERIFY(app_.primeFileUnread());
        QCOMPARE(app_.Calculation().Nb_NbrePcharg(), std::uint64_t{0});
    }
    QCOMPARE(app_.FichNbPrems, FolderItem(path));
    // The file is whole, as it was or as saved, with nothing left beside it.
    const QByteArray now = contents(path);
    QVERIFY2(now == old || (save && now == whole), now.constData());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("primes.txt")});
}

QTEST_MAIN(TstWinChargSauvNb1ers)
#include "tst_win_charg_sauv_nb1ers.moc"
