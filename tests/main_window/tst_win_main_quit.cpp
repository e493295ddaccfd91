// The closing check and the quit timer: every road out of the program, and
// the preferences written once per quit.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <QTemporaryDir>
#include <primesieve.hpp>

#include "file_size_limit.h"
#include "fncts_paths.h"
#include "named_pipe.h"

#include "segmented_button.h"
#include "sound.h"
#include "sound_server.h"
#include "service_list.h"
#include "started_program.h"
#include "win_charg_sauv_nb1ers.h"
#include "window_controls.h"

using TestSupport::mainForm;

using namespace MainWindowTests;

class TstWinMainQuit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void approvesACloseAndWritesThePreferencesOnce_data();
    void approvesACloseAndWritesThePreferencesOnce();
    void refusesWhileTheInterfaceIsBusy();
    void keepsACalculationWhenNotToQuit();
    void stopsTheCalculationThenQuits_data();
    void stopsTheCalculationThenQuits();
    void playsZoumToItsEndBeforeArmingTheQuitTimer();
    void waitsForACalculationOnTheApplicationsQuit();
    void aQuitDuringTheStartUpLoadWaitsForTheOpening();
    void reportsASecondCloseOnceApproved();
    void reportsFewerPrimesThanLoadedAndQuits();
    void asksToSaveNewPrimes_data();
    void asksToSaveNewPrimes();
    void offersAFailedSaveAgainAtTheQuit();
    void leavesAPrimeFileThatCouldNotBeReadAlone_data();
    void leavesAPrimeFileThatCouldNotBeReadAlone();
    void leavesANamedPipeAtThePrimeFilesPlaceAlone();
    void keepsADamagedPrimeFilesGoodPrimesAndTheFile_data();
    void keepsADamagedPrimeFilesGoodPrimesAndTheFile();

private:
    std::unique_ptr<StartedProgram> program_;
    WinMain* window_ = nullptr;
};

namespace {

// Ends the calculation after ms, as the hand-off of a finished thread would.
void endCalculationAfter(StartedProgram& program, WinMain* window, int ms)
{
    QTimer::singleShot(ms, window, [&program] { program.setCalculEnCours(false); });
}

const QByteArray oldPrimeFile = "Nombre de Nombres Premiers : 4\n2\t3\t5\t7\n";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeOldPrimeFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(oldPrimeFile);
}

QString prefsText()
{
    QFile file(prefsFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void TstWinMainQuit::initTestCase()
{
    program_ = std::make_unique<StartedProgram>();
}

void TstWinMainQuit::init()
{
    QFile::remove(prefsFilePath());
    window_ = program_->start();
    program_->seams.dialogs.messages.clear();   // the first-run note
    QVERIFY(Fncts::DrapMenu && Fncts::AinitProg);
}

void TstWinMainQuit::cleanupTestCase()
{
    program_.reset();
}

void TstWinMainQuit::approvesACloseAndWritesThePreferencesOnce_data()
{
    QTest::addColumn<bool>("primeListShown");
    QTest::newRow("prime list hidden") << false;
    QTest::newRow("prime list shown") << true;
}

void TstWinMainQuit::approvesACloseAndWritesThePreferencesOnce()
{
    QFETCH(bool, primeListShown);
    mainForm(window_).SegButtListNb1ers->setSegmentSelected(0, primeListShown);

    QVERIFY(!window_->close());   // the close itself is always turned into the quit timer's
    QVERIFY(program_->app.DrapOkQuit);
    QVERIFY(!Fncts::AinitProg);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(mainForm(window_).TimerQuit->isActive());
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QCOMPARE(program_->seams.beeper.count(), 0);
    const QString written = prefsText();
    QVERIFY(written.contains(QStringLiteral("Liste Nb1ers Visible :@: ")
                             + (primeListShown ? QStringLiteral("True") : QStringLiteral("False"))));

    QFile::remove(prefsFilePath());
    QCOMPARE(runUntilQuit(), 0);
    QVERIFY(!window_->isVisible());
    QVERIFY(!QFile::exists(prefsFilePath()));   // not written a second time
    QVERIFY(program_->seams.dialogs.messageBoxes.isEmpty());
}

void TstWinMainQuit::refusesWhileTheInterfaceIsBusy()
{
    Fncts::DrapMenu = false;
    QVERIFY(!window_->close());
    QCOMPARE(program_->seams.beeper.count(), 1);
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(!program_->app.DrapOkQuit);
    QVERIFY(!mainForm(window_).TimerQuit->isActive());
    QVERIFY(Fncts::AinitProg);
    QVERIFY(!QFile::exists(prefsFilePath()));
    QVERIFY(window_->isVisible());
}

void TstWinMainQuit::keepsACalculationWhenNotToQuit()
{
    program_->setCalculEnCours(true);
    program_->seams.dialogs.answers = {2};
    QVERIFY(!window_->close());

    QCOMPARE(program_->seams.beeper.count(), 1);
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    const auto& question = program_->seams.dialogs.messages.first();
    QCOMPARE(question.text, QStringLiteral("Des calculs sont en cours, souhaitez-vous les stopper ?"));
    QCOMPARE(question.action, QStringLiteral("Stopper et quitter"));
    QCOMPARE(question.cancel, QStringLiteral("Ne pas quitter"));
    QVERIFY(question.alternate.isEmpty());
    QCOMPARE(question.iconKind, 1);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!mainForm(window_).TimerQuit->isActive());
    QVERIFY(!program_->app.DrapOkQuit);
    QVERIFY(!QFile::exists(prefsFilePath()));
    program_->setCalculEnCours(false);
}

void TstWinMainQuit::stopsTheCalculationThenQuits_data()
{
    QTest::addColumn<bool>("busy");
    QTest::newRow("interface free") << false;
    // A calculation keeps the interface busy until its end is handed over;
    // the quit timer frees it, or its close would be refused with a beep.
    QTest::newRow("interface busy") << true;
}

void TstWinMainQuit::stopsTheCalculationThenQuits()
{
    QFETCH(bool, busy);
    Fncts::DrapMenu = !busy;
    program_->setCalculEnCours(true);
    mainForm(window_).TimerTempo->start();
    program_->seams.dialogs.answers = {1};
    QVERIFY(!window_->close());

    QVERIFY(Fncts::ArretUrg);
    QVERIFY(!mainForm(window_).TimerTempo->isActive());
    QVERIFY(mainForm(window_).TimerQuit->isActive());
    QVERIFY(!program_->app.DrapOkQuit);

    // The quit timer waits for the calculation to end, then closes again.
    endCalculationAfter(*program_, window_, 100);
    QCOMPARE(runUntilQuit(), 0);
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    QCOMPARE(program_->seams.beeper.count(), 1);   // the question's only
    QVERIFY(program_->app.DrapOkQuit);
    QVERIFY(QFile::exists(prefsFilePath()));
    Fncts::ArretUrg = false;
}

void TstWinMainQuit::playsZoumToItsEndBeforeArmingTheQuitTimer()
{
    // A program whose sounds are the build's, played through a sound server
    // of the test's own, so that Zoum is heard and its end reported.
    ZV_SKIP_WITHOUT_SOUND_SERVER();
    TestSupport::SoundServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    server.useIt();
    program_.reset();
    program_ = std::make_unique<StartedProgram>();
    program_->app.setResourcesFolder(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/resources")));
    window_ = program_->start();
    Sound* zoum = program_->app.Zoum();
    QVERIFY(zoum != nullptr);
    const qint64 zoumMs = zoum->lengthTicks() * 1000 / 60;
    QVERIFY(zoumMs >= 200);

    program_->setCalculEnCours(true);
    program_->seams.dialogs.answers = {1};
    // A period long enough for the timer's deadline to be read back however
    // late this test runs on: from it, the moment the timer was armed.
    QTimer* quitTimer = mainForm(window_).TimerQuit;
    const int period = quitTimer->interval();
    const int longPeriod = 600'000;
    quitTimer->setTimerType(Qt::PreciseTimer);
    quitTimer->setInterval(longPeriod);
    const std::size_t from = server.played().size();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!window_->close());
    // Zoum's stream is gone, and all of it is heard: it was heard to its end
    // before the window went on. (The server may report the end as early as
    // the little its output renders ahead.)
    QVERIFY(!zoum->isPlaying());
    QCOMPARE(server.streamCount(), 0);
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= zoumMs - 50, qPrintable(QString::number(waited)));
    QTRY_VERIFY_WITH_TIMEOUT(TestSupport::heardAndOver(server, from, 1), TestSupport::giveUpMs);
    const std::vector<TestSupport::Heard> heard = TestSupport::heardIn(server.played(), from);
    ZV_VERIFY_RECORDED_WHOLE(server, from);
    QCOMPARE(heard.size(), std::size_t(1));
    QVERIFY2(heard[0].ms() >= zoumMs - 10, qPrintable(QString::number(heard[0].ms())));
    // Armed once the sound was over (to the millisecond of the readings).
    QVERIFY(quitTimer->isActive());
    const qint64 armedAt = clock.elapsed() + quitTimer->remainingTime() - longPeriod;
    QVERIFY2(armedAt >= zoumMs - 50, qPrintable(QString::number(armedAt)));
    quitTimer->setInterval(period);

    endCalculationAfter(*program_, window_, 50);
    QCOMPARE(runUntilQuit(), 0);
    Fncts::ArretUrg = false;
}

void TstWinMainQuit::waitsForACalculationOnTheApplicationsQuit()
{
    program_->setCalculEnCours(true);
    emit program_->app.quitRequested();   // the Exit item

    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(mainForm(window_).TimerQuit->isActive());
    QVERIFY(!program_->app.DrapOkQuit);

    endCalculationAfter(*program_, window_, 100);
    QCOMPARE(runUntilQuit(), 0);
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(QFile::exists(prefsFilePath()));
}

void TstWinMainQuit::aQuitDuringTheStartUpLoadWaitsForTheOpening()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("2\t3\t5\t7\t11\t13\n");
    }
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)});
    // The system's quit arrives while the progress window is up.
    bool progressShown = false;
    QTimer::singleShot(0, [&] {
        progressShown = QApplication::activeModalWidget() != nullptr;
        emit program_->app.quitRequested();
    });
    window_ = program_->start();

    QVERIFY(progressShown);
    // The quit is carried out by the program's event loop, once the opening is over.
    QVERIFY(window_->isVisible() && mainForm(window_).TimerQuit->isActive());
    QCOMPARE(runUntilQuit(), 0);
    QCOMPARE(TestSupport::listOf(program_->app.Calculation()).size(), std::size_t{6});
    QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{6});
    QCOMPARE(program_->seams.beeper.count(), 0);
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(QFile::exists(prefsFilePath()));
}

void TstWinMainQuit::reportsASecondCloseOnceApproved()
{
    QVERIFY(!window_->close());
    QVERIFY(program_->app.DrapOkQuit);
    QVERIFY(window_->close());   // allowed, but it should not have come
    QCOMPARE(program_->seams.dialogs.messageBoxes,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nThe application should be quitting!")});
}

void TstWinMainQuit::reportsFewerPrimesThanLoadedAndQuits()
{
    window_->Calculation().setNb_NbrePcharg(10);   // four seed primes only
    QVERIFY(!window_->close());
    QCOMPARE(program_->seams.dialogs.messageBoxes,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nWinMain.Close, Nb1ersEnPlus = -6")});
    QVERIFY(program_->app.DrapOkQuit);
    QCOMPARE(runUntilQuit(), 0);
}

void TstWinMainQuit::asksToSaveNewPrimes_data()
{
    QTest::addColumn<bool>("fileSet");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("quits");
    QTest::newRow("save") << true << 1 << true << true;
    QTest::newRow("do not save") << true << 2 << false << true;
    QTest::newRow("closed without a button") << true << 0 << false << true;
    QTest::newRow("do not quit") << true << 3 << false << false;
    QTest::newRow("no prime file") << false << 1 << false << true;
}

void TstWinMainQuit::asksToSaveNewPrimes()
{
    QFETCH(bool, fileSet);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, quits);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    writeOldPrimeFile(path);
    if (fileSet)
        program_->app.FichNbPrems = FolderItem(path);
    std::vector<std::uint64_t> generated;
    primesieve::generate_n_primes(1238, &generated);
    TestSupport::setList(program_->app.Calculation(), generated);
    window_->Calculation().setNb_NbrePcharg(4);
    program_->seams.dialogs.answers = {answer};

    QVERIFY(!window_->close());

    const auto& messages = program_->seams.dialogs.messages;
    if (fileSet) {
        QCOMPARE(messages.size(), 1);
        const auto& question = messages.first();
        // Grouped whatever the display format.
        QCOMPARE(question.text,
                 QStringLiteral("Il y a 1 234 nouveaux nombres premiers, souhaitez vous les enregistrer ?"));
        QCOMPARE(question.action, QStringLiteral("Enregistrer"));
        QCOMPARE(question.cancel, QStringLiteral("Ne pas enregistrer"));
        QCOMPARE(question.alternate, QStringLiteral("Ne pas quitter"));
        QCOMPARE(question.iconKind, 0);
        QCOMPARE(program_->seams.beeper.count(), 1);
    } else {
        QVERIFY(messages.isEmpty());
    }
    QCOMPARE(program_->app.DrapOkQuit, quits);
    if (saved) {
        QVERIFY(contents(path).startsWith("Nombre de Nombres Premiers : 1238\n2\t3\t5\t7\t11\t"));
        QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{1238});
    } else {
        QCOMPARE(contents(path), oldPrimeFile);
        QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{4});
    }
    if (quits) {
        QCOMPARE(runUntilQuit(), 0);
    } else {
        QVERIFY(window_->isVisible());
        QVERIFY(!mainForm(window_).TimerQuit->isActive());
        QVERIFY(!QFile::exists(prefsFilePath()));
        QVERIFY(Fncts::DrapMenu && Fncts::AinitProg);
    }
}

void TstWinMainQuit::offersAFailedSaveAgainAtTheQuit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    writeOldPrimeFile(path);
    program_->app.FichNbPrems = FolderItem(path);
    std::vector<std::uint64_t> generated;
    primesieve::generate_primes(1'000'000, &generated);   // about 600 kB of text
    TestSupport::setList(program_->app.Calculation(), generated);
    window_->Calculation().setNb_NbrePcharg(4);

    {
        const TestSupport::FileSizeLimit limit(64 * 1024);
        program_->app.NbreNbPparLigne = 10;
        WinChargSauvNb1ers(program_->app, program_->app.Calculation(), window_).SaveNb1ers();
    }
    auto& messages = program_->seams.dialogs.messages;
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, QStringLiteral("Il y a eu une erreur pendant l'écriture du fichier."));
    QCOMPARE(contents(path), oldPrimeFile);
    QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{4});

    messages.clear();
    program_->seams.dialogs.answers = {1};
    QVERIFY(!window_->close());
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().text.contains(QStringLiteral(" 78 494 ")));
    QVERIFY(contents(path).startsWith("Nombre de Nombres Premiers : 78498\n2\t3\t5\t7\t11\t"));
    QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{78'498});
    QCOMPARE(runUntilQuit(), 0);
}

void TstWinMainQuit::leavesAPrimeFileThatCouldNotBeReadAlone_data()
{
    QTest::addColumn<int>("listed");         // primes in the list at the quit
    QTest::addColumn<bool>("otherFile");     // another prime file chosen since
    QTest::newRow("the seed primes") << 4 << false;
    QTest::newRow("more primes than the file held") << 1238 << false;
    QTest::newRow("another prime file since") << 1238 << true;
}

void TstWinMainQuit::leavesAPrimeFileThatCouldNotBeReadAlone()
{
    QFETCH(int, listed);
    QFETCH(bool, otherFile);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    const QString other = dir.filePath(QStringLiteral("autres.txt"));
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)});
    // The start-up's read fails: a folder stands where the file should be.
    QVERIFY(QDir().mkdir(path));
    window_ = program_->start();
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    QCOMPARE(program_->seams.dialogs.messages.first().text,
             QStringLiteral("Il y a eu une erreur pendant la lecture du fichier."));
    QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{0});

    // By the quit the file is there again, as after a drive that failed for a while.
    QVERIFY(QDir().rmdir(path));
    QByteArray held = "Nombre de Nombres Premiers : 78498\n";
    for (int line = 0; line < 7850; ++line)
        held += "2\t3\t5\t7\t11\t13\t17\t19\t23\t29\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(held);
    }
    if (otherFile) {
        writeOldPrimeFile(other);
        program_->app.FichNbPrems = FolderItem(other);
    }
    std::vector<std::uint64_t> generated;
    primesieve::generate_n_primes(listed, &generated);
    TestSupport::setList(program_->app.Calculation(), generated);
    program_->seams.dialogs.messages.clear();
    program_->seams.dialogs.answers = {1};   // "Enregistrer", the default

    QVERIFY(!window_->close());
    QCOMPARE(runUntilQuit(), 0);

    const auto& messages = program_->seams.dialogs.messages;
    QCOMPARE(contents(path), held);
    if (otherFile) {
        // That one holds what was read of it: the new primes are offered.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.startsWith(QStringLiteral("Il y a 1 238 nouveaux nombres premiers")));
        QVERIFY(contents(other).startsWith("Nombre de Nombres Premiers : 1238\n"));
    } else {
        QVERIFY(messages.isEmpty());
    }
    // The next run tries the file again.
    const QString kept = Fncts::AbsPath_f(FolderItem(otherFile ? other : path), true);
    QVERIFY(prefsText().contains(QStringLiteral("Fichier Nbres 1ers :@: ") + kept + QLatin1Char('\n')));
}

// Opened, a named pipe would hold the start-up until something writes to it;
// it is a file that cannot be read, and nothing replaces it at the quit.
void TstWinMainQuit::leavesANamedPipeAtThePrimeFilesPlaceAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    const TestSupport::NamedPipe pipe(path);
    QVERIFY(pipe.made());
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)});
    window_ = program_->start();
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    QCOMPARE(program_->seams.dialogs.messages.first().text,
             QStringLiteral("Il y a eu une erreur pendant la lecture du fichier."));
    QCOMPARE(window_->Calculation().Nb_NbrePcharg(), std::uint64_t{0});
    QVERIFY(Fncts::DrapMenu && Fncts::AinitProg);

    std::vector<std::uint64_t> generated;
    primesieve::generate_n_primes(1238, &generated);
    TestSupport::setList(program_->app.Calculation(), generated);
    program_->seams.dialogs.messages.clear();
    program_->seams.dialogs.answers = {1};   // "Enregistrer", were it asked

    QVERIFY(!window_->close());
    QCOMPARE(runUntilQuit(), 0);
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(pipe.stillThere());
    QVERIFY(prefsText().contains(QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)
                                 + QLatin1Char('\n')));
}

void TstWinMainQuit::keepsADamagedPrimeFilesGoodPrimesAndTheFile_data()
{
    // The primes to a thousand (168) as the program writes them, ten to a line.
    std::vector<std::uint64_t> primes;
    primesieve::generate_primes(1000, &primes);
    const auto fileText = [](const std::vector<std::uint64_t>& numbers) {
        QByteArray text = "Nombre de Nombres Premiers : " + QByteArray::number(qulonglong(numbers.size())) + "\n";
        for (std::size_t i = 0; i < numbers.size(); ++i)
            text += QByteArray::number(qulonglong(numbers[i])) + (i % 10 == 9 ? "\n" : "\t");
        return text.endsWith('\t') ? text.chopped(1) + "\n" : text;
    };
    const QByteArray whole = fileText(primes);

    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kept");
    QTest::newRow("cut in a number") << whole.left(whole.indexOf("\t997\n") + 3) << 167;   // ends "…\t99"
    QTest::newRow("a number appended") << whole + "12345\n" << 168;
    std::vector<std::uint64_t> damaged = primes;
    damaged[100] = 549;   // 9 × 61, where 547 stands
    QTest::newRow("a composite") << fileText(damaged) << 100;
    damaged = primes;
    damaged.erase(damaged.begin() + 100);
    QTest::newRow("a prime missing") << fileText(damaged) << 100;
    damaged = primes;
    damaged.insert(damaged.begin() + 100, primes[100]);
    QTest::newRow("a duplicate") << fileText(damaged) << 101;
}

// A prime file damaged after its start (an interrupted copy, a number added by
// hand) gives its primes up to the first fault, without a question, and they
// count as loaded: the quit has nothing new to offer. With every question
// answered by its default button, the file stays byte for byte as it was.
void TstWinMainQuit::keepsADamagedPrimeFilesGoodPrimesAndTheFile()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kept);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    writeFile(path, text);
    if (QTest::currentTestFailed())
        return;
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)});
    // Every question, at start-up and at the quit, answered by its default button.
    auto& dialogs = program_->seams.dialogs;
    dialogs.defaultAnswer = 1;
    window_ = program_->start();
    QStringList askedAtStart;
    for (const auto& message : std::as_const(dialogs.messages))
        askedAtStart.append(message.text);
    const int beepsAtStart = program_->seams.beeper.count();
    const std::vector<std::uint64_t> listed = TestSupport::listOf(window_->Nbres_Premiers());
    const std::uint64_t loaded = window_->Calculation().Nb_NbrePcharg();

    dialogs.messages.clear();
    QVERIFY(!window_->close());
    QCOMPARE(runUntilQuit(), 0);

    QCOMPARE(contents(path), text);
    QCOMPARE(askedAtStart, QStringList());
    QCOMPARE(beepsAtStart, 0);
    std::vector<std::uint64_t> expected;
    primesieve::generate_n_primes(kept, &expected);
    QCOMPARE(listed, expected);
    QCOMPARE(loaded, std::uint64_t(kept));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(prefsText().contains(QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)
                                 + QLatin1Char('\n')));
}

QTEST_MAIN(TstWinMainQuit)
#include "tst_win_main_quit.moc"
