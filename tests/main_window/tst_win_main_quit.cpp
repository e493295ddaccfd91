// The closing check and the quit timer: every road out of the program, and
// the preferences written once per quit.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "segmented_button.h"
#include "sound.h"
#include "started_program.h"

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
    void reportsASecondCloseOnceApproved();
    void reportsFewerPrimesThanLoadedAndQuits();

private:
    std::unique_ptr<StartedProgram> program_;
    WinMain* window_ = nullptr;
};

namespace {

// Ends the calculation after ms, as the hand-off of a finished thread would.
void endCalculationAfter(WinMain* window, int ms)
{
    QTimer::singleShot(ms, window, [window] { window->CalculEnCours = false; });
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
    window_->SegButtListNb1ers->setSegmentSelected(0, primeListShown);

    QVERIFY(!window_->close());   // the close itself is always turned into the quit timer's
    QVERIFY(program_->app.DrapOkQuit);
    QVERIFY(!Fncts::AinitProg);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(window_->TimerQuit->isActive());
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
    QVERIFY(!window_->TimerQuit->isActive());
    QVERIFY(Fncts::AinitProg);
    QVERIFY(!QFile::exists(prefsFilePath()));
    QVERIFY(window_->isVisible());
}

void TstWinMainQuit::keepsACalculationWhenNotToQuit()
{
    window_->CalculEnCours = true;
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
    QVERIFY(!window_->TimerQuit->isActive());
    QVERIFY(!program_->app.DrapOkQuit);
    QVERIFY(!QFile::exists(prefsFilePath()));
    window_->CalculEnCours = false;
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
    window_->CalculEnCours = true;
    window_->TimerTempo->start();
    program_->seams.dialogs.answers = {1};
    QVERIFY(!window_->close());

    QVERIFY(Fncts::ArretUrg);
    QVERIFY(!window_->TimerTempo->isActive());
    QVERIFY(window_->TimerQuit->isActive());
    QVERIFY(!program_->app.DrapOkQuit);

    // The quit timer waits for the calculation to end, then closes again.
    endCalculationAfter(window_, 100);
    QCOMPARE(runUntilQuit(), 0);
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    QCOMPARE(program_->seams.beeper.count(), 1);   // the question's only
    QVERIFY(program_->app.DrapOkQuit);
    QVERIFY(QFile::exists(prefsFilePath()));
    Fncts::ArretUrg = false;
}

void TstWinMainQuit::playsZoumToItsEndBeforeArmingTheQuitTimer()
{
    // A program whose sounds are the build's; Zoum never reports its end
    // without an audio device, so its wait runs its whole length.
    program_.reset();
    program_ = std::make_unique<StartedProgram>();
    program_->app.setResourcesFolder(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/resources")));
    window_ = program_->start();
    Sound* zoum = program_->app.Zoum();
    QVERIFY(zoum != nullptr);
    const qint64 zoumMs = zoum->lengthTicks() * 1000 / 60;
    QVERIFY(zoumMs >= 200);

    window_->CalculEnCours = true;
    program_->seams.dialogs.answers = {1};
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!window_->close());
    QVERIFY(clock.elapsed() >= zoumMs);
    QVERIFY(!zoum->isPlaying());
    // Armed once the sound was over: its 10 ms have not yet run out.
    QVERIFY(window_->TimerQuit->isActive());
    QVERIFY(window_->TimerQuit->remainingTime() > 0);

    endCalculationAfter(window_, 50);
    QCOMPARE(runUntilQuit(), 0);
    Fncts::ArretUrg = false;
}

void TstWinMainQuit::waitsForACalculationOnTheApplicationsQuit()
{
    window_->CalculEnCours = true;
    emit program_->app.quitRequested();   // the Exit item

    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(window_->TimerQuit->isActive());
    QVERIFY(!program_->app.DrapOkQuit);

    endCalculationAfter(window_, 100);
    QCOMPARE(runUntilQuit(), 0);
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
    window_->Nb_NbrePcharg = 10;   // four seed primes only
    QVERIFY(!window_->close());
    QCOMPARE(program_->seams.dialogs.messageBoxes,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nWinMain.Close, Nb1ersEnPlus = -6")});
    QVERIFY(program_->app.DrapOkQuit);
    QCOMPARE(runUntilQuit(), 0);
}

QTEST_MAIN(TstWinMainQuit)
#include "tst_win_main_quit.moc"
