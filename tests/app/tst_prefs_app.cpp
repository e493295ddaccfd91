// Reading and writing the preferences file through App, with a stand-in main
// window that records what it is given.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "app.h"
#include "failing_sync.h"
#include "fake_main_window.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "fncts_paths.h"
#include "named_pipe.h"
#include "prefs_file.h"

using TestSupport::FakeMainWindow;

class TestPrefsApp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunTakesDefaults();
    void emptyFileIsNotFirstRun();
    void appliesStoredSettings();
    void roundTripThroughTheControls();
    void unknownLanguageLeavesFrenchAndTells_data();
    void unknownLanguageLeavesFrenchAndTells();
    void handEditedCountPerLineKeepsTen();
    void damagedCurrencyLineHealsAtQuit();
    void unreadableFileIsFirstRun_data();
    void unreadableFileIsFirstRun();
    void saveWithoutPreferencesFolderWritesNothing();
    void failedSaveBeepsAndTells();
    void saveCutShortKeepsTheOldFileAndTells();
    void failedSyncKeepsTheOldFileAndTells_data();
    void failedSyncKeepsTheOldFileAndTells();

private:
    void writePrefs(const QByteArray& bytes);
    QByteArray readPrefs() const;

    std::unique_ptr<TestSupport::SeamFakes> fakes_;
    std::unique_ptr<TestSupport::ManualTickSource> clock_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<App> app_;
    std::unique_ptr<FakeMainWindow> window_;
    // A fixed launch time, so the dates written to the file and read from it can be compared
    // exactly.
    const QDateTime launch_{QDate(2024, 3, 10), QTime(12, 0)};
};

void TestPrefsApp::init()
{
    fakes_ = std::make_unique<TestSupport::SeamFakes>();
    clock_ = std::make_unique<TestSupport::ManualTickSource>();
    clock_->setAutoAdvance(1);
    folder_ = std::make_unique<QTemporaryDir>();
    // Both reading and saving find their file through this shared value, so it must point at the
    // temporary folder before either is called.
    Fncts::DossierPref = FolderItem(folder_->path());
    app_ = std::make_unique<App>();
    app_->setResourcesFolder(folder_->filePath(QStringLiteral("no-resources")));
    window_ = std::make_unique<FakeMainWindow>();
    app_->registerWindow(window_.get());
    // Set by hand in place of the real date. It becomes DateDerLaunch on a first run, and it is
    // the date the next save writes.
    app_->DateDuJour = launch_;
}

void TestPrefsApp::cleanup()
{
    // The window goes first, while the App it is registered with still exists.
    window_.reset();
    app_.reset();
    Fncts::DossierPref = FolderItem();
    folder_.reset();
    clock_.reset();
    fakes_.reset();
}

void TestPrefsApp::writePrefs(const QByteArray& bytes)
{
    // WriteOnly empties an existing file, so a second call replaces the contents. A failed QVERIFY
    // leaves just this helper, and the calling test goes on.
    QFile file(folder_->filePath(PrefsFile::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestPrefsApp::readPrefs() const
{
    QFile file(folder_->filePath(PrefsFile::fileName()));
    // A missing file and an empty one both give an empty array, so a test that needs the file to
    // exist must look for some text in it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPrefsApp::firstRunTakesDefaults()
{
    FakeMainWindow* w = window_.get();
    // No file at all is an ordinary first run: the result is true and, as the last checks show,
    // nothing beeps and no message appears, unlike a file that is there but cannot be read.
    QVERIFY(app_->PrefsCharger());

    QCOMPARE(w->applied, 1);
    QCOMPARE(w->geometry().topLeft(), QPoint(20, 60));
    const PrefsFile::Settings& c = w->controls;
    QCOMPARE(c.baseOrg, 14);
    QCOMPARE(c.baseDest, 0);
    QCOMPARE(c.base09AZ, 0);
    QVERIFY(c.formatAuto);
    QVERIFY(!c.majuscule);
    QVERIFY(!c.listeVisible);
    QCOMPARE(w->appliedLanguageRow, 1);
    QCOMPARE(c.monnaie, QStringLiteral("euro"));
    QCOMPARE(c.centimes, QStringLiteral("centimes"));
    QCOMPARE(c.nbPparLigne, qint16(10));
    // Passing -1 asks for the volume without setting it; the round trip test stores 25 through the
    // same method.
    QCOMPARE(app_->DefVolSon(-1, false), qint16(80));
    // With no stored date to take, the date of the last launch is that of the present one.
    QCOMPARE(app_->DateDerLaunch, launch_);
    QCOMPARE(app_->WinNBP, (std::array<qint16, 4>{-1, -1, 0, 0}));
    QVERIFY(app_->FichNbPrems.isNil());
    QVERIFY(!app_->DejaDonne);
    QVERIFY(!app_->AutoCheckUpdt);
    QCOMPARE(fakes_->beeper.count(), 0);
    QVERIFY(fakes_->dialogs.messageBoxes.isEmpty());
}

void TestPrefsApp::emptyFileIsNotFirstRun()
{
    writePrefs(QByteArray());
    // It is the file's presence that decides, not its contents: an empty file gives the same
    // defaults but is not a first run.
    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(window_->controls.baseOrg, 14);
    QCOMPARE(app_->DefVolSon(-1, false), qint16(80));
}

void TestPrefsApp::appliesStoredSettings()
{
    QFile fixture(QFINDTESTDATA("data/prefs/full.txt"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    writePrefs(fixture.readAll());
    FakeMainWindow* w = window_.get();
    const PrefsFile::Settings& c = w->controls;

    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(app_->DateDerLaunch, QDateTime(QDate(2024, 3, 9), QTime(23, 15, 42)));
    QVERIFY(app_->DejaDonne);
    QVERIFY(app_->AutoCheckUpdt);
    QCOMPARE(app_->DefVolSon(-1, false), qint16(35));
    QCOMPARE(w->geometry().topLeft(), QPoint(300, 120));
    QCOMPARE(w->size(), QSize(550, 594));
    QVERIFY(c.majuscule);
    QCOMPARE(app_->WinNBP, (std::array<qint16, 4>{700, 80, 420, 510}));
    QVERIFY(c.listeVisible);
    QCOMPARE(c.nbPparLigne, qint16(12));
    QCOMPARE(c.baseOrg, 8);
    QCOMPARE(c.baseDest, 34);
    QCOMPARE(c.base09AZ, 1);
    QVERIFY(!c.formatAuto);
    QVERIFY(c.traitUnion);
    QCOMPARE(w->appliedLanguageRow, 2);
    QCOMPARE(c.monnaie, QStringLiteral("franc"));
    QCOMPARE(c.monnaies, QStringLiteral("francs"));

    // The same file on a display too low for that position.
    fakes_->screen.geometry = QRect(0, 0, 1280, 700);
    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(w->geometry().topLeft(), QPoint(20, 60));
}

void TestPrefsApp::roundTripThroughTheControls()
{
    FakeMainWindow* w = window_.get();
    QVERIFY(app_->PrefsCharger());
    const QString primes = folder_->filePath(QStringLiteral("mes premiers.txt"));
    // Creates an empty file. It has to exist, because the save drops the name of a prime file that
    // is gone.
    QFile(primes).open(QIODevice::WriteOnly);
    app_->FichNbPrems = FolderItem(primes);
    app_->DejaDonne = true;
    app_->WinNBP = {640, 90, 400, 500};
    app_->DefVolSon(25, true);
    w->setGeometry(QRect(QPoint(210, 150), w->size()));
    w->controls.majuscule = true;
    w->controls.baseOrg = 6;
    w->controls.base09AZ = 1;
    w->controls.langue = QStringLiteral("en");
    w->controls.monnaie = QStringLiteral("dollar");
    w->controls.nbPparLigne = 7;
    // The save must bring the window back from its minimized state, so that the position and size
    // it writes are those of the normal window.
    w->showMinimized();   // quitting from the task bar

    // The argument becomes the "Liste Nb1ers Visible" value: the control is still false from the
    // first run, yet True is written and read back.
    app_->PrefsSauver(true);
    QVERIFY(!w->isMinimized());
    const QByteArray saved = readPrefs();
    QVERIFY(saved.startsWith("Date Launch :@: 2024-03-10 12:00:00\n"));
    QVERIFY(saved.contains("\nFenetre WinMain :@: 210,150,550,594\n"));
    QVERIFY(saved.contains("\nListe Nb1ers Visible :@: True\n"));
    // One line for each setting, each ended by a newline, so adding or removing a setting changes
    // this number.
    QCOMPARE(saved.count('\n'), 20);

    // A new run reads back what this one kept.
    window_ = std::make_unique<FakeMainWindow>();
    w = window_.get();
    app_.reset();
    app_ = std::make_unique<App>();
    app_->registerWindow(w);
    // A day later than the saved launch, so DateDerLaunch can equal launch_ just by being read
    // from the file.
    app_->DateDuJour = launch_.addDays(1);
    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(app_->DateDerLaunch, launch_);
    QCOMPARE(app_->FichNbPrems, FolderItem(primes));
    QVERIFY(app_->DejaDonne);
    QCOMPARE(app_->WinNBP, (std::array<qint16, 4>{640, 90, 400, 500}));
    QCOMPARE(app_->DefVolSon(-1, false), qint16(25));
    QCOMPARE(w->geometry().topLeft(), QPoint(210, 150));
    QVERIFY(w->controls.majuscule);
    QVERIFY(w->controls.listeVisible);
    QCOMPARE(w->controls.baseOrg, 6);
    QCOMPARE(w->controls.base09AZ, 1);
    QCOMPARE(w->appliedLanguageRow, 0);
    QCOMPARE(w->controls.monnaie, QStringLiteral("dollar"));
    QCOMPARE(w->controls.nbPparLigne, qint16(7));

    // A prime file that has gone by the next quit is kept as no file, unless
    // reading it failed: the next run tries it again.
    QFile::remove(primes);
    app_->PrefsSauver(false);
    QVERIFY(readPrefs().contains("\nFichier Nbres 1ers :@: \n"));
    // Naming the file here marks its reading as failed. The file is still missing, but its path is
    // now written instead of an empty value.
    app_->unreadPrimeFile = app_->FichNbPrems;
    app_->PrefsSauver(false);
    QVERIFY(readPrefs().contains("\nFichier Nbres 1ers :@: " + Fncts::AbsPath_f(FolderItem(primes), true).toUtf8() + "\n"));
}

void TestPrefsApp::unknownLanguageLeavesFrenchAndTells_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("code");   // the code the message names
    QTest::newRow("unknown code") << QByteArray("Langue Nombre Lettre :@: klingon\n") << "klingon";
    QTest::newRow("empty code") << QByteArray("Langue Nombre Lettre :@: \n") << "";
    // The last line for a setting decides, even when its value is refused: the result is the
    // default "fr", not the "en" read before it.
    QTest::newRow("a known code before it does not stand")
        << QByteArray("Langue Nombre Lettre :@: en\nLangue Nombre Lettre :@: klingon\n") << "klingon";
}

// The popup starts from the design row "en": the reader's default must take
// its place before an unknown code is refused, and it is the one written back.
void TestPrefsApp::unknownLanguageLeavesFrenchAndTells()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, code);
    writePrefs(lines);
    QVERIFY(!app_->PrefsCharger());
    // Row 1 is French, the reader's default; the message tells of the refusal but does not stop
    // the loading.
    QCOMPARE(window_->appliedLanguageRow, 1);
    QCOMPARE(window_->controls.langue, QStringLiteral("fr"));
    QCOMPARE(fakes_->dialogs.messageBoxes,
             QStringList{"Error ! Please contact the authors.\nPrefsCharger, LangNbreLettr = '" + code + "'"});

    app_->PrefsSauver(false);
    QVERIFY(readPrefs().contains("\nLangue Nombre Lettre :@: fr\n"));
}

void TestPrefsApp::handEditedCountPerLineKeepsTen()
{
    // Zero and negative numbers are both well-formed integers, so it is the range that is checked,
    // not just the syntax.
    writePrefs("Nbre Nb Prem par Lignes :@: 0\n");
    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(window_->controls.nbPparLigne, qint16(10));
    writePrefs("Nbre Nb Prem par Lignes :@: -3\n");
    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(window_->controls.nbPparLigne, qint16(10));
}

// A currency line far too long to be one the program wrote: the name keeps its
// default, silently, and the next quit writes that default in its place.
void TestPrefsApp::damagedCurrencyLineHealsAtQuit()
{
    // Four mebibytes of text between two sound lines: the settings before and after must still be
    // read, so the long line has to be passed over up to its own end.
    writePrefs("Base Org :@: 6\nMonnaie :@: " + QByteArray(4 * 1024 * 1024, 'x') + "\nMonnaies :@: livres\n");
    QVERIFY(!app_->PrefsCharger());
    QCOMPARE(window_->controls.monnaie, QStringLiteral("euro"));
    QCOMPARE(window_->controls.monnaies, QStringLiteral("livres"));
    QCOMPARE(window_->controls.baseOrg, 6);
    QCOMPARE(fakes_->beeper.count(), 0);
    QVERIFY(fakes_->dialogs.messageBoxes.isEmpty());

    app_->PrefsSauver(false);
    const QByteArray saved = readPrefs();
    // The limit is far below the damaged line's length, so the long value cannot have been carried
    // over into the new file.
    QVERIFY2(saved.size() < 1024, qPrintable(QString::number(saved.size())));
    QVERIFY(saved.contains("\nMonnaie :@: euro\nCentime :@: centime\nMonnaies :@: livres\n"));
}

void TestPrefsApp::unreadableFileIsFirstRun_data()
{
    QTest::addColumn<bool>("pipe");   // what stands at the file's place: a named pipe, else a folder
    QTest::newRow("folder") << false;
    QTest::newRow("named pipe, never opened") << true;
}

void TestPrefsApp::unreadableFileIsFirstRun()
{
    QFETCH(bool, pipe);
    std::optional<TestSupport::NamedPipe> namedPipe;
    if (pipe) {
        // Opening a named pipe for reading normally waits until something opens it for writing,
        // which would hang the start of the program. It must be recognised before any opening.
        namedPipe.emplace(folder_->filePath(PrefsFile::fileName()));
        QVERIFY(namedPipe->made());
    } else {
        QVERIFY(QDir(folder_->path()).mkdir(PrefsFile::fileName()));
    }
    // Something stands at the file's place but cannot be read, so the run counts as a first one
    // and takes the defaults, this time with three beeps and a message.
    QVERIFY(app_->PrefsCharger());
    QCOMPARE(fakes_->beeper.count(), 3);
    QCOMPARE(fakes_->dialogs.messageBoxes,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!")});
    QCOMPARE(window_->controls.baseOrg, 14);
    if (namedPipe)
        QVERIFY(namedPipe->stillThere());
}

void TestPrefsApp::saveWithoutPreferencesFolderWritesNothing()
{
    Fncts::DossierPref = FolderItem();
    app_->PrefsSauver(false);
    // The second case is a folder that is named but does not exist. The empty listing below also
    // shows that the save did not create it.
    Fncts::DossierPref = FolderItem(folder_->filePath(QStringLiteral("gone")));
    app_->PrefsSauver(false);
    QVERIFY(QDir(folder_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QCOMPARE(fakes_->beeper.count(), 0);
    QVERIFY(fakes_->dialogs.messageBoxes.isEmpty());
}

void TestPrefsApp::failedSaveBeepsAndTells()
{
    // A folder under the file's own name cannot be replaced by a file, so the save fails at that
    // place.
    QVERIFY(QDir(folder_->path()).mkdir(PrefsFile::fileName()));
    app_->PrefsSauver(false);
    QCOMPARE(fakes_->beeper.count(), 3);
    QCOMPARE(fakes_->dialogs.messageBoxes,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!")});
}

// The disk refuses the bytes only when they leave the save's buffer: a file
// cut short must not replace the old one, and the user is told.
void TestPrefsApp::saveCutShortKeepsTheOldFileAndTells()
{
    QFile fixture(QFINDTESTDATA("data/prefs/full.txt"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray old = fixture.readAll();
    writePrefs(old);

    // The save runs in a program of its own, so a limit set there does not touch this test's
    // process or its other files.
    QProcess program;
    program.start(QStringLiteral(ZV_LIMITED_SAVE), {"--fsize", "64", "prefs", folder_->path()});
    QVERIFY(program.waitForFinished(30'000));
    QCOMPARE(program.exitCode(), 0);
    // The program reports each beep and message as a line of output, with "|" standing where the
    // message breaks its line.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"beep", "beep", "beep",
                          "message Error ! Please contact the authors.|PrefsSauver, problem while writing file!"}));
    QCOMPARE(readPrefs(), old);
    // Hidden files are listed as well, so a temporary file left behind by the broken save would be
    // noticed whatever its name.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{PrefsFile::fileName()});
}

void TestPrefsApp::failedSyncKeepsTheOldFileAndTells_data()
{
    QTest::addColumn<int>("error");
    // Two errors a sync can report. Both must end the same way, with the old file kept and the
    // user told.
    QTest::newRow("disk error") << EIO;
    QTest::newRow("disk full, told at the sync") << ENOSPC;
}

// The new bytes may never reach the disk: they must not take the old file's place.
void TestPrefsApp::failedSyncKeepsTheOldFileAndTells()
{
    QFETCH(int, error);
    QFile fixture(QFINDTESTDATA("data/prefs/full.txt"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray old = fixture.readAll();
    writePrefs(old);

    {
        // The object needs a name to last through the save, since an unnamed one would be gone
        // before the next statement. The braces end the forced failure before the checks read the
        // folder.
        const TestSupport::FailingSync sync(error);
        app_->PrefsSauver(false);
    }
    QCOMPARE(fakes_->beeper.count(), 3);
    QCOMPARE(fakes_->dialogs.messageBoxes,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!")});
    QCOMPARE(readPrefs(), old);
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{PrefsFile::fileName()});
}

QTEST_MAIN(TestPrefsApp)
#include "tst_prefs_app.moc"
