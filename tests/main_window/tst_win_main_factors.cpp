// The factorization of the decimal field: the refusals, the quick attempt and
// its deadline, the background run on the calculation service, Escape, the
// hand-off that waits for dialogs, and quitting during a run.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "copy_button.h"
#include "fncts.h"
#include "give_up.h"
#include "held_calculation.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "progress_wheel.h"
#include "started_program.h"
#include "window_controls.h"

using TestSupport::mainForm;

using namespace MainWindowTests;
using TestSupport::giveUpMs;
using TestSupport::HeldCalculation;

namespace {

// Puts a number in the decimal field and follows its factorization from DecompPremDeb to the text
// in TxtAreaDecomp1er. The run is either over when that call returns or goes on in the calculation
// service, where a HeldCalculation keeps it back until release(), so that the busy state can be
// checked; its result then needs the event loop to reach the window. The tests share one
// StartedProgram and the static Fncts flags, and the test that quits the program comes last.
const QString invitation = QStringLiteral("Pour les grands nombres, cliquez Décomposer.\nCela peut être long.");
// Stands in the result area from the start of a background run until its hand-off.
const QString waiting = QStringLiteral("\u2026");

} // namespace

class TstWinMainFactors : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test and each data row; the pointer is taken again from every start()
        // and not kept from the one before.
        window_ = program_.start();
        program_.seams.dialogs.messages.clear();
    }
    void cleanupTestCase() { program_.stop(); }

    void showsTheFactorsOrRefuses_data();
    void showsTheFactorsOrRefuses();
    void theLastKnownPrimeChoosesTheRoad();
    void aPassedDeadlineInvitesToDecompose();
    void escapeStopsABackgroundRunOnce();
    void typingWaitsForTheBackgroundRun();
    void aResultWaitsForTheOpenDialog();
    void aStopBeforeTheHandOffShowsTheInvitation();
    void quittingStopsTheRunThenQuits();

private:
    // The flag is down while the two controls change and up again afterwards; the tests then start
    // the run themselves with DecompPremDeb. The check box is set before the text, so the grouping
    // is settled when the number arrives.
    void setNumber(const QString& text, bool grouped = true)
    {
        Fncts::AinitProg = false;
        mainForm(window_).CheckBoxFormatAuto->setChecked(grouped);
        mainForm(window_).EditFieldNbre->setText(text);
        Fncts::AinitProg = true;
    }

    StartedProgram program_;
    WinMain* window_ = nullptr;
};

void TstWinMainFactors::showsTheFactorsOrRefuses_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("shown");

    const QString err = QStringLiteral("#Erreur Nbre !");
    // No number gives an empty result and not the error text; blanks count as empty.
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("blanks") << "   " << true << "";
    QTest::newRow("abc") << "abc" << true << err;
    QTest::newRow("0") << "0" << true << err;
    QTest::newRow("-12") << "-12" << true << err;
    QTest::newRow("12.5") << "12.5" << true << err;
    // A fraction of zero is accepted and the whole part factored: 12 = 2 x 2 x 3. With 12.5 the
    // number is refused.
    QTest::newRow("12.0") << "12.0" << true << "2 x 2 x 3";
    QTest::newRow("1") << "1" << true << "1";
    // The check box also rules the output: the same 127 x 9721 is shown with or without a space in
    // the second factor.
    QTest::newRow("1234567 grouped") << "1 234 567" << true << "127 x 9 721";
    QTest::newRow("1234567 plain") << "1234567" << false << "127 x 9721";
    // The highest number of twelve digits. A repeated prime is written out as often as it occurs,
    // here 3 three times.
    QTest::newRow("largest") << "999999999999" << true << "3 x 3 x 3 x 7 x 11 x 13 x 37 x 101 x 9 901";
    QTest::newRow("twelve-digit prime") << "999999999989" << true << "999 999 999 989";
    // (1 000 000 - 21) x (1 000 000 - 17): the smaller factor lies just under the square root, so
    // the search for it has to go nearly all the way.
    QTest::newRow("two large factors") << "999962000357" << true << "999 979 x 999 983";
}

void TstWinMainFactors::showsTheFactorsOrRefuses()
{
    QFETCH(QString, number);
    QFETCH(bool, grouped);
    // A clock that stands still: the quick attempt never runs out of time,
    // however slowly a loaded machine runs it.
    const TestSupport::ManualTickSource clock;
    setNumber(number, grouped);
    window_->DecompPremDeb(false);
    // Passes at once if the run ended inside the call. A number below the last known prime may
    // still be in the background, and its hand-off needs the event loop that this wait runs.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Calculation().CalculEnCours(), giveUpMs);
    QTEST(mainForm(window_).TxtAreaDecomp1er->toPlainText(), "shown");
    // The button is offered together with the invitation; after a result or a refusal there is
    // nothing left to decompose.
    QVERIFY(!mainForm(window_).PushButtDecomposer->isEnabled());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!mainForm(window_).ProgressWheel1->isVisible());
    QVERIFY(program_.seams.dialogs.messages.isEmpty());
}

void TstWinMainFactors::theLastKnownPrimeChoosesTheRoad()
{
    // 8 is not below the last known prime, 7: the quick attempt, done on return.
    setNumber(QStringLiteral("8"));
    window_->DecompPremDeb(false);
    // Read without running the event loop, which shows that the work was done inside the call.
    QVERIFY(!window_->Calculation().CalculEnCours());
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("2 x 2 x 2"));

    // 6 is below it: the background road, with the busy look until the hand-off.
    HeldCalculation held(WinMain::instance()->Calculation());
    setNumber(QStringLiteral("6"));
    window_->DecompPremDeb(false);
    QVERIFY(window_->Calculation().CalculEnCours());
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), waiting);
    QVERIFY(mainForm(window_).ProgressWheel1->isVisible());
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!mainForm(window_).PushButtonPressPapPrem->isEnabled());
    // The number fields stay open during a run, so the user can type the next number;
    // typingWaitsForTheBackgroundRun relies on it.
    QVERIFY(mainForm(window_).EditFieldNbre->isEnabled() && mainForm(window_).EditFieldBaseOrg->isEnabled());
    // Nothing below could come before this line: the held job had no result to hand over.
    held.release();
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("2 x 3"), giveUpMs);
    QVERIFY(!window_->Calculation().CalculEnCours());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(mainForm(window_).PushButtonPressPapPrem->isEnabled());
    QVERIFY(!mainForm(window_).ProgressWheel1->isVisible());
    QCOMPARE(window_->ThrNo(), std::int16_t{3});
}

void TstWinMainFactors::aPassedDeadlineInvitesToDecompose()
{
    // Every reading of the clock moves it on by a second: the quick attempt
    // is past its deadline at its first look.
    TestSupport::ManualTickSource clock(1000);
    clock.setAutoAdvance(60);
    // A prime offers no small factor that could end the attempt before it looks at the clock.
    setNumber(QStringLiteral("999999999989"));
    window_->DecompPremDeb(false);
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), invitation);
    QVERIFY(mainForm(window_).PushButtDecomposer->isEnabled());
    QVERIFY(!window_->Calculation().CalculEnCours());
    // The deadline raises the same flag as Escape. The click below has to lower it, or the
    // hand-off would show the invitation again in place of the factors.
    QVERIFY(Fncts::ArretUrg);

    // The Decompose button runs it in the background, without a deadline.
    HeldCalculation held(WinMain::instance()->Calculation());
    QTest::mouseClick(mainForm(window_).PushButtDecomposer, Qt::LeftButton);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!mainForm(window_).PushButtDecomposer->isEnabled());
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), waiting);
    QVERIFY(mainForm(window_).ProgressWheel1->isVisible());
    // The clock still jumps a second at every reading, so the full answer shows that this road
    // pays no heed to it.
    held.release();
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("999 999 999 989"),
                              giveUpMs);
    QVERIFY(!mainForm(window_).PushButtDecomposer->isEnabled());
}

void TstWinMainFactors::escapeStopsABackgroundRunOnce()
{
    // Escape while nothing runs: no stop request.
    QTest::keyClick(mainForm(window_).EditFieldNbre, Qt::Key_Escape);
    QVERIFY(!Fncts::ArretUrg);

    HeldCalculation held(WinMain::instance()->Calculation());
    setNumber(QStringLiteral("999999999989"));
    // The argument true asks for the background run, which this number would not get by itself: it
    // is not below the last known prime.
    window_->DecompPremDeb(true);
    // Waits until the job has really reached the hold, so that Escape meets a running calculation
    // and not one still to start.
    QTRY_VERIFY_WITH_TIMEOUT(held.holding(), giveUpMs);
    QTest::keyClick(mainForm(window_).EditFieldNbre, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    // The hold is not released: the flag alone has to bring the run to its end.
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), invitation, giveUpMs);
    QVERIFY(mainForm(window_).PushButtDecomposer->isEnabled());
    QVERIFY(!window_->Calculation().CalculEnCours());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!mainForm(window_).ProgressWheel1->isVisible());
}

void TstWinMainFactors::typingWaitsForTheBackgroundRun()
{
    HeldCalculation held(WinMain::instance()->Calculation());
    setNumber(QStringLiteral("6"));
    window_->DecompPremDeb(false);
    mainForm(window_).EditFieldNbre->setFocus(Qt::MouseFocusReason);
    // Set by hand, because setFocus delivers no focus event while the window is not the active
    // one.
    window_->typing().FocusNbre = true;
    QSignalSpy delayEnded(mainForm(window_).TimerTempo, &QTimer::timeout);
    // Appended to the 6, it makes 60 = 2 x 2 x 3 x 5, which is 3C in base 16 (3 x 16 + 12).
    QTest::keyClicks(mainForm(window_).EditFieldNbre, QStringLiteral("0"));
    // The recalculation is re-armed while the run lasts.
    QVERIFY(delayEnded.wait(giveUpMs));
    // The timer is single-shot, so being active after its timeout means that the handler has
    // started it again.
    QVERIFY(mainForm(window_).TimerTempo->isActive());
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), waiting);
    held.release();
    // The result of the 6 may appear first; the wait passes over it until the 60 has been
    // calculated.
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("2 x 2 x 3 x 5"),
                              giveUpMs);
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("3C"));
}

void TstWinMainFactors::aResultWaitsForTheOpenDialog()
{
    HeldCalculation held(WinMain::instance()->Calculation());
    setNumber(QStringLiteral("6"));
    window_->DecompPremDeb(false);

    // Starts as true, so the test also fails if the dialog is not shown and the lambda does not
    // run.
    bool shownDuringDialog = true;
    program_.seams.dialogs.onShow = [&] {
        // Made before the release, so that no timeout of the hand-off timer goes by unseen.
        QSignalSpy handOff(mainForm(window_).TimerThr, &QTimer::timeout);
        held.release();
        WinMain::instance()->Calculation().waitUntilIdle();
        // A modal dialog runs the event loop: the hand-off looks and waits.
        QVERIFY(handOff.wait(giveUpMs));
        shownDuringDialog = mainForm(window_).TxtAreaDecomp1er->toPlainText() != waiting;
    };
    Fncts::MyDialogBox(QStringLiteral("question"), QString(), QStringLiteral("Ok"), QString(), QString(), 0, nullptr);
    // The lambda refers to this function's locals, while program_ lives on and shows a dialog in a
    // later test.
    program_.seams.dialogs.onShow = nullptr;
    QVERIFY(!shownDuringDialog);
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("2 x 3"), giveUpMs);
}

void TstWinMainFactors::aStopBeforeTheHandOffShowsTheInvitation()
{
    setNumber(QStringLiteral("6"));
    window_->DecompPremDeb(false);
    // The job has found the factors; its hand-off has not run yet.
    WinMain::instance()->Calculation().waitUntilIdle();
    // Raised between the end of the job and its hand-off: the factors 2 x 3 are there, but the
    // hand-off drops them because of the flag.
    Fncts::ArretUrg = true;
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Calculation().CalculEnCours(), giveUpMs);
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), invitation);
    QVERIFY(mainForm(window_).PushButtDecomposer->isEnabled());
}

void TstWinMainFactors::quittingStopsTheRunThenQuits()
{
    HeldCalculation held(WinMain::instance()->Calculation());
    setNumber(QStringLiteral("999999999989"));
    window_->DecompPremDeb(true);
    QTRY_VERIFY_WITH_TIMEOUT(held.holding(), giveUpMs);

    program_.seams.dialogs.answers = {1};   // stop and quit
    // The window refuses this first close, although the answer was to quit: the run has to stop
    // first, and the program quits afterwards from the event loop.
    QVERIFY(!window_->close());
    QCOMPARE(program_.seams.dialogs.messages.size(), 1);
    QCOMPARE(program_.seams.dialogs.messages.first().action, QStringLiteral("Stopper et quitter"));
    QVERIFY(Fncts::ArretUrg);
    // The calculation is still held here, so it is the stop request that lets the program reach
    // its end with code 0.
    QCOMPARE(runUntilQuit(), 0);
    QVERIFY(!WinMain::instance()->Calculation().running());
    QVERIFY(program_.app.DrapOkQuit);
}

QTEST_MAIN(TstWinMainFactors)
#include "tst_win_main_factors.moc"
