// The program's start-up in the main window's opening: the screen and
// preferences-folder checks that end the program, the first run with its
// information window, a normal run with or without the donation appeal, the
// menus' windows and the automatic update check by day number.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "bevel_button.h"
#include "fncts_paths.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "service_list.h"
#include "started_program.h"
#include "win_infos.h"
#include "url_connection.h"
#include "window_controls.h"

using TestSupport::infosForm;
using TestSupport::mainForm;

using namespace MainWindowTests;

// Sets up the surroundings of a start (screen size, preferences file, answers to modal windows),
// starts the program, then checks what it showed, loaded and sent. One StartedProgram serves the
// class; init stops it, removes the preferences folder and puts back a large screen, so a test
// sets up what differs, and does so before start(). Modal windows are answered in the onShown
// callback, which also reads state that holds just while the window is open. The two kinds of
// refused start share verifyEndedWith, which runs the program to its end. Update checks go to a
// closed local port for the whole class.
class TstWinMainStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void checksTheScreenFirst_data();
    void checksTheScreenFirst();
    void refusedStartUpLeavesThePreferencesAlone();
    void endsWhenThePreferencesFolderCannotBeMade();
    void firstRunShowsTheNoteAndFreesTheInterface();
    void normalRunShowsNothing();
    void laterStartShowsTheDonationAppealUntilGiven();
    void menusOpenTheInformationWindowAndThePreferences();
    void loadsThePrimeFileOfThePreferences_data();
    void loadsThePrimeFileOfThePreferences();
    void sendsTheAutomaticCheckOncePerDay_data();
    void sendsTheAutomaticCheckOncePerDay();

private:
    void verifyEndedWith(const QString& reason);

    std::unique_ptr<StartedProgram> program_;
    // Stays 0 until initTestCase has found a port.
    quint16 closedPort_ = 0;
};

void TstWinMainStartup::initTestCase()
{
    program_ = std::make_unique<StartedProgram>();
    // The automatic check must reach no real server: a port that nothing listens on.
    QTcpServer probe;
    // With no port given, the system picks a free one.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    // Read before the close, because a closed QTcpServer reports port 0.
    closedPort_ = probe.serverPort();
    // Once the probe is closed, a connection to the port fails quickly instead of waiting for an
    // answer.
    probe.close();
    UrlConnection::setTestSeam({QUrl(QStringLiteral("https://127.0.0.1:%1").arg(closedPort_)), {}, {}});
}

void TstWinMainStartup::init()
{
    program_->stop();
    QDir(prefsFolderPath()).removeRecursively();
    // A test of a small screen leaves its size behind; this puts back one that passes the check.
    program_->seams.screen.geometry = QRect(0, 0, 1920, 1080);
}

void TstWinMainStartup::cleanupTestCase()
{
    program_.reset();
    // Removes the redirection, which is set for the class and not by StartedProgram.
    UrlConnection::setTestSeam({});
}

// The failure message with the single Quit button and the stop icon after one
// beep; then the program ends through the quit timer, having written nothing.
void TstWinMainStartup::verifyEndedWith(const QString& reason)
{
    const auto& dialogs = program_->seams.dialogs;
    // Exactly one message: a refused start must not go on to a second check or to the first-run
    // note.
    QCOMPARE(dialogs.messages.size(), 1);
    const auto& shown = dialogs.messages.first();
    QCOMPARE(shown.text, QStringLiteral("Error ! Please contact the authors.\n \n") + reason);
    QCOMPARE(shown.action, QStringLiteral("Quitter"));
    // Empty texts for the other two buttons are how a message with a single button is recognised.
    QVERIFY(shown.cancel.isEmpty() && shown.alternate.isEmpty());
    QCOMPARE(shown.iconKind, 3);
    QCOMPARE(program_->seams.beeper.count(), 1);

    // The window object exists even though the start was refused; it must just never have been
    // shown.
    WinMain* window = StartedProgram::window();
    QVERIFY(!window->isVisible());
    QVERIFY(Fncts::DossierPref.isNil());
    // AinitProg turns true at the end of a complete start-up, so here it must still be false.
    QVERIFY(!Fncts::AinitProg);
    QVERIFY(program_->app.DrapOkQuit);
    // The timer needs the event loop to fire, so its pending state can be seen here, before
    // runUntilQuit.
    QVERIFY(mainForm(window).TimerQuit->isActive());

    QCOMPARE(runUntilQuit(), 0);
    // Checked after the end, because the way out is where the preferences are otherwise written.
    QVERIFY(!QFile::exists(prefsFilePath()));
    QVERIFY(program_->seams.dialogs.messageBoxes.isEmpty());
}

void TstWinMainStartup::checksTheScreenFirst_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<bool>("accepted");
    // The smallest accepted screen is 610 x 654. The first row misses the width by one with height
    // to spare, the second misses the height by one at the exact width.
    QTest::newRow("609 x 800") << QSize(609, 800) << false;
    QTest::newRow("610 x 653") << QSize(610, 653) << false;
    QTest::newRow("610 x 654") << QSize(610, 654) << true;
}

void TstWinMainStartup::checksTheScreenFirst()
{
    QFETCH(QSize, display);
    QFETCH(bool, accepted);
    // Must be in place before start(), which is when the screen is checked.
    program_->seams.screen.geometry = QRect(QPoint(0, 0), display);
    WinMain* window = program_->start();
    if (accepted) {
        QVERIFY(window->isVisible());
        QVERIFY(Fncts::AinitProg);
        // The program is left running here; the next init, or cleanupTestCase after the last test,
        // ends it.
        return;
    }
    // The preferences folder is not even looked for.
    QVERIFY(!QDir(prefsFolderPath()).exists());
    verifyEndedWith(QStringLiteral("The screen size is too small."));
}

// An existing preferences file is neither read nor written by a start-up that
// the screen refuses.
void TstWinMainStartup::refusedStartUpLeavesThePreferencesAlone()
{
    // Each value differs from the state set below or from an untouched menu: volume 35 against 50,
    // True against false, row 8 against no row. Reading the file would therefore show.
    writePrefs({QStringLiteral("Volume Sonore :@: 35"), QStringLiteral("Base Org :@: 8"),
                QStringLiteral("Deja Envoye Don 03 :@: True"), QStringLiteral("Auto Check Update :@: True")});
    QFile file(prefsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that the same QFile can be opened again after the run.
    file.close();

    program_->seams.screen.geometry = QRect(0, 0, 609, 800);
    // The second argument true sets the volume; further down, false with -1 reads it back.
    program_->app.DefVolSon(50, true);
    program_->app.DejaDonne = false;
    program_->app.AutoCheckUpdt = false;
    WinMain* window = program_->start();
    QCOMPARE(program_->app.DefVolSon(-1, false), qint16(50));
    QVERIFY(!program_->app.DejaDonne && !program_->app.AutoCheckUpdt);
    // -1 is QComboBox's answer when no row is selected: the menu has not received even its default
    // row.
    QCOMPARE(mainForm(window).PopupMenuBaseOrg->currentIndex(), -1);
    QCOMPARE(runUntilQuit(), 0);
    // Read after the program has ended, so a write on the way out would be caught too. The
    // comparison is byte for byte.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TstWinMainStartup::endsWhenThePreferencesFolderCannotBeMade()
{
    // A file where the configuration folder should be: no folder can be made there.
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // A failing QCOMPARE or QVERIFY returns from the function at once. The guard puts the variable
    // back on that path as well, otherwise the tests that follow would look for their folder under
    // the blocker.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
    // The path runs through "blocker", a plain file, so creating "config" below it must fail
    // whatever the user's rights are.
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("blocker/config")).toUtf8());

    program_->start();
    verifyEndedWith(QStringLiteral("Impossible to create the Preferences folder."));
}

void TstWinMainStartup::firstRunShowsTheNoteAndFreesTheInterface()
{
    // The information window follows the note, with its own text.
    qsizetype notesBefore = -1;
    // Filled in by the callback and checked after the start; the count above begins at -1, so a
    // callback that never ran cannot pass for a good one.
    bool ownText = false;
    // Set before start(), because the window opens during it.
    program_->modals.onShown = [&](QDialog* dialog) {
        auto* infos = qobject_cast<WinInfos*>(dialog);
        // Inside a lambda a failing QVERIFY leaves just the lambda: the failure is recorded, but
        // the test function goes on.
        QVERIFY(infos);
        // A count of 1 at this moment proves that the note came before the window and not after
        // it.
        notesBefore = program_->seams.dialogs.messages.size();
        // Taken while the window is open, since isVisible() is false for the parts of a closed
        // window and would prove nothing later.
        ownText = infosForm(infos).TexteInfo->toPlainText().startsWith(Localisation::Infos_Texte())
                  && !infosForm(infos).BevButtDejDon->isVisible();
        QVERIFY(!Fncts::AinitProg);
        infosForm(infos).BoutonOk->click();
    };
    WinMain* window = program_->start();
    QCOMPARE(program_->modals.shown.size(), 1);
    // The flag as it stood when the window was shown: the interface was busy.
    QVERIFY(!program_->modals.shown.first().drapMenu);
    QCOMPARE(notesBefore, 1);
    QVERIFY(ownText);
    // Leaving with Ok does not count as having given.
    QVERIFY(!program_->app.DejaDonne);

    const auto& messages = program_->seams.dialogs.messages;
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, Localisation::Txt_SiVsVoulezConservNbPrem());
    QCOMPARE(messages.first().action, QStringLiteral("Ok"));
    QVERIFY(messages.first().cancel.isEmpty() && messages.first().alternate.isEmpty());
    QCOMPARE(messages.first().iconKind, 0);
    // Shown while the interface is still busy and start-up unfinished.
    QVERIFY(!messages.first().drapMenu);

    QVERIFY(window->isVisible());
    // Both flags were false while the note and the window were up; the start frees them at its
    // end.
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(Fncts::AinitProg);
    QVERIFY(Fncts::AlertVerAjour);   // no automatic check without preferences
    QVERIFY(!mainForm(window).URLCnctVerMaJ->isBusy());
    QVERIFY(!program_->app.DrapOkQuit);
    // The decimal field is the source of the conversion from the outset, and it has the focus.
    QVERIFY(window->typing().DrapTimerNbre);
    QVERIFY(window->typing().FocusNbre);
    QVERIFY(!window->typing().FocusBase);
    QVERIFY(!window->Calculation().CalculEnCours());
    QCOMPARE(App::instance()->NbreMax, std::uint64_t{999'999'999'999});
    // Without a prime file the list begins with these four.
    QCOMPARE(window->Nbres_Premiers().range(0, 10), (std::vector<std::uint64_t>{2, 3, 5, 7}));
    QVERIFY(mainForm(window).CheckBoxFormatAuto->isEnabled());   // the controls follow the free interface
    QCOMPARE(mainForm(window).StaticTextEnBase10->text(), QStringLiteral("en base 10"));
    // Row r carries base r + 2: 35 rows run from base 2 at row 0 to base 36 at row 34.
    for (const QComboBox* bases : {mainForm(window).PopupMenuBaseOrg, mainForm(window).PopupMenuBaseDest}) {
        QCOMPARE(bases->count(), 35);
        QCOMPARE(bases->itemText(0), QStringLiteral("en base 2"));
        QCOMPARE(bases->itemText(34), QStringLiteral("en base 36"));
    }
    // The preferences' defaults: base 16 to base 2.
    QCOMPARE(mainForm(window).PopupMenuBaseOrg->currentIndex(), 14);
    QCOMPARE(mainForm(window).PopupMenuBaseDest->currentIndex(), 0);
    // The first start creates the folder, which init had removed.
    QVERIFY(QDir(prefsFolderPath()).exists());
    QCOMPARE(program_->seams.beeper.count(), 0);
}

void TstWinMainStartup::normalRunShowsNothing()
{
    // Row 8 is not the default 14, so finding it below shows that the file was read and not just
    // that nothing was displayed.
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"), QStringLiteral("Base Org :@: 8")});
    WinMain* window = program_->start();
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QVERIFY(program_->modals.shown.isEmpty());
    QVERIFY(Fncts::DrapMenu && Fncts::AinitProg);
    QCOMPARE(mainForm(window).PopupMenuBaseOrg->currentIndex(), 8);
    QVERIFY(window->isVisible());
}

void TstWinMainStartup::laterStartShowsTheDonationAppealUntilGiven()
{
    // An existing file makes this a later start, and False says that no gift is recorded: the note
    // is skipped but the appeal is shown.
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: False")});
    QString appeal;
    bool alreadyGivenShown = false;
    program_->modals.onShown = [&](QDialog* dialog) {
        auto* infos = qobject_cast<WinInfos*>(dialog);
        QVERIFY(infos);
        appeal = infosForm(infos).TexteInfo->toPlainText();
        // The same button is hidden on a first run.
        alreadyGivenShown = infosForm(infos).BevButtDejDon->isVisible();
        QVERIFY(!Fncts::AinitProg);
        // This answer, unlike Ok, sets DejaDonne, as checked after the start.
        infosForm(infos).BevButtDejDon->click();
    };
    program_->start();
    QVERIFY(program_->seams.dialogs.messages.isEmpty());   // no first-run note
    QCOMPARE(program_->modals.shown.size(), 1);
    QVERIFY(appeal.startsWith(QStringLiteral(u"Faire un don…\n\nUn don serait apprécié")));
    QVERIFY(alreadyGivenShown);
    QVERIFY(program_->app.DejaDonne);
    QVERIFY(Fncts::DrapMenu && Fncts::AinitProg);
}

void TstWinMainStartup::menusOpenTheInformationWindowAndThePreferences()
{
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True")});
    program_->start();
    // Nothing opened during the start, so the two windows counted below come from the two
    // requests.
    QVERIFY(program_->modals.shown.isEmpty());
    // A direct signal runs its slots before emit returns, so the first window is over when the
    // second is requested and the order of the records is fixed.
    emit program_->app.informationWindowRequested();   // About, or the help message's first answer
    emit program_->app.preferencesDialogRequested();  // Preferences
    QCOMPARE(program_->modals.shown.size(), 2);
    QCOMPARE(program_->modals.shown.at(0).name, QStringLiteral("WinInfos"));
    QCOMPARE(program_->modals.shown.at(1).name, QStringLiteral("WinPrefs"));
    QVERIFY(!program_->modals.shown.at(0).drapMenu && !program_->modals.shown.at(1).drapMenu);
    // The interface was busy while each window was up and is free again afterwards.
    QVERIFY(Fncts::DrapMenu);
}

void TstWinMainStartup::loadsThePrimeFileOfThePreferences_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<std::vector<std::uint64_t>>("primes");
    QTest::addColumn<std::uint64_t>("loaded");
    // The file announces ten primes and holds ten, so ten are counted as loaded.
    QTest::newRow("prime file") << true << std::vector<std::uint64_t>{2, 3, 5, 7, 11, 13, 17, 19, 23, 29}
                                << std::uint64_t{10};
    // A missing file is no error: the list falls back to its first four primes, the loaded count
    // is 0, and there is neither message nor beep.
    QTest::newRow("prime file gone") << false << std::vector<std::uint64_t>{2, 3, 5, 7} << std::uint64_t{0};
}

void TstWinMainStartup::loadsThePrimeFileOfThePreferences()
{
    QFETCH(bool, present);
    QFETCH(std::vector<std::uint64_t>, primes);
    QFETCH(std::uint64_t, loaded);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mes premiers.txt"));
    {
        // The block closes the file, which flushes the text to disk before the program reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Nombre de Nombres Premiers : 10\n2\t3\t5\t7\n11\t13\t17\t19\n23\t29\n");
    }
    // The path goes through AbsPath_f while the file still exists; the row without a file removes
    // it only afterwards.
    writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true)});
    if (!present)
        QFile::remove(path);

    WinMain* window = program_->start();
    QCOMPARE(TestSupport::listOf(window->Nbres_Premiers()), primes);
    QCOMPARE(window->Calculation().Nb_NbrePcharg(), loaded);
    QVERIFY(program_->seams.dialogs.messages.isEmpty());
    QCOMPARE(program_->seams.beeper.count(), 0);
    QVERIFY(Fncts::DrapMenu && Fncts::AinitProg);
}

void TstWinMainStartup::sendsTheAutomaticCheckOncePerDay_data()
{
    QTest::addColumn<bool>("autoCheck");
    QTest::addColumn<QDateTime>("previousLaunch");
    QTest::addColumn<bool>("sent");

    // What counts is the UTC day, not the hours elapsed, so the rows are built around midnight
    // UTC.
    const QDate todayUtc = QDateTime::currentDateTimeUtc().date();
    const QDateTime midnightUtc(todayUtc, QTime(0, 0), Qt::UTC);
    // 23:59 yesterday has an earlier day number, so the check is due even if the last launch was
    // minutes ago.
    QTest::newRow("one minute before midnight UTC yesterday") << true << midnightUtc.addSecs(-60) << true;
    QTest::newRow("a year ago") << true << midnightUtc.addDays(-365) << true;
    // 00:00:01 today has the same day number, so nothing is sent however late in the day the test
    // runs.
    QTest::newRow("today just after midnight UTC") << true << midnightUtc.addSecs(1) << false;
    // A later day number, as after a clock set back, does not trigger a check.
    QTest::newRow("in the future") << true << midnightUtc.addDays(2) << false;
    // Three days have passed, so the switch alone holds the check back.
    QTest::newRow("automatic check off") << false << midnightUtc.addDays(-3) << false;
}

void TstWinMainStartup::sendsTheAutomaticCheckOncePerDay()
{
    QFETCH(bool, autoCheck);
    QFETCH(QDateTime, previousLaunch);
    QFETCH(bool, sent);

    // The file keeps the local time, to the second.
    writePrefs({QStringLiteral("Date Launch :@: ")
                    + previousLaunch.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                QStringLiteral("Deja Envoye Don 03 :@: True"),
                QStringLiteral("Auto Check Update :@: ") + (autoCheck ? QStringLiteral("True") : QStringLiteral("False"))});
    WinMain* window = program_->start();
    // Read straight after the start, before the failed connection has been waited for, so a check
    // that was sent still shows as busy.
    QCOMPARE(mainForm(window).URLCnctVerMaJ->isBusy(), sent);
    // AlertVerAjour is false while a silent check is under way.
    QCOMPARE(Fncts::AlertVerAjour, !sent);
    if (sent) {
        // The silent check ends in the parser, which says nothing of a failure.
        QTRY_VERIFY_WITH_TIMEOUT(!mainForm(window).URLCnctVerMaJ->isBusy(), TestSupport::giveUpMs);
        // The connection can be idle before the parser has finished, hence a second wait for the
        // emptied text and the flag set back to true.
        QTRY_VERIFY_WITH_TIMEOUT(Fncts::TexteVerMaJ.isEmpty() && Fncts::AlertVerAjour, TestSupport::giveUpMs);
        QVERIFY(program_->seams.dialogs.messages.isEmpty());
    }
}

QTEST_MAIN(TstWinMainStartup)
#include "tst_win_main_startup.moc"
