// Typing in the number fields: the typing delay, the source of the
// conversion, the focus rules, and the conversion driver's results, limits and
// cross-check.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTextEdit>

#include "cpu_time.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "radio_group.h"
#include "fake_prime_list_window.h"
#include "give_up.h"
#include "input_method.h"
#include "segmented_button.h"
#include "started_program.h"
#include "window_controls.h"

using TestSupport::giveUpMs;
using TestSupport::mainForm;

using namespace MainWindowTests;

// Types, pastes and moves the focus in the decimal field EditFieldNbre and the source-base field
// EditFieldBaseOrg, then checks the other areas. An edit arms TimerTempo; when it fires, the
// conversion fills the other fields, so results of typing are awaited with QTRY_COMPARE.
// DrapTimerNbre tells which field is the source, true for the decimal one. Tests that prepare
// controls first set AinitProg to false, which keeps the handlers quiet, and must set it back to
// true. The two conversion tables and the random cross-check call ConvNbreBaseD directly and read
// the result at once.
class TstWinMainTyping : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window_ = program_.startActive();
        // A failure here makes QTest skip the test function, so the tests can use the pointer
        // without checking it.
        QVERIFY(window_);
    }
    // Runs once after the last test; between tests it is startActive that begins a new run.
    void cleanupTestCase() { program_.stop(); }

    void typingUpdatesEveryResultAfterTheDelay();
    void theSourceBaseFieldIsTheSourceOnceEdited();
    void leavingAndEnteringAFieldFormatsAndStripsIt();
    void errorTextsSurviveTheFocusHandlers();
    void otherWindowsTakingTheFocusChangeNothing();
    void typingCountsAfterTheFormatToggleHandsOnTheFocus();
    void deadKeysTypeOnlyWhatTheMaskAllows();
    void aPasteIntoTheDecimalFieldIsTakenOrRefusedWhole_data();
    void aPasteIntoTheDecimalFieldIsTakenOrRefusedWhole();
    void aPasteIntoTheSourceBaseField_data();
    void aPasteIntoTheSourceBaseField();
    void aLongPasteIsRefusedBeforeItGoesIn_data();
    void aLongPasteIsRefusedBeforeItGoesIn();
    void undoOutlivesLeavingTheField_data();
    void undoOutlivesLeavingTheField();
    void undoAndRedoInTheSourceBaseFieldLeaveTheCaretAtTheEnd_data();
    void undoAndRedoInTheSourceBaseFieldLeaveTheCaretAtTheEnd();
    void conversionFromTheDecimalField_data();
    void conversionFromTheDecimalField();
    void conversionFromTheSourceBaseField_data();
    void conversionFromTheSourceBaseField();
    void aMinusSignTypedInEitherField_data();
    void aMinusSignTypedInEitherField();
    void theCrossCheckAgreesForRandomValues();
    void handlersWaitForTheEndOfStartUp();
    void theListSegmentStaysClearWithoutItsWindow();

private:
    // Puts the field's text as a user would: focus, select all, type.
    void type(QLineEdit* field, const QString& text)
    {
        // The click reason matters: QLineEdit selects its whole text when Tab brings the focus,
        // not when the mouse does. The selection is then made by the keys, in the same way every
        // time.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // An empty text would send no key at all and leave the old text standing, so the selection
        // is deleted instead.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    // Pastes over the field's whole text with the keys, as a user does.
    void paste(QLineEdit* field, const QString& text)
    {
        // Going through the clipboard and Ctrl+V takes the path of a real paste, which setText
        // would bypass. The field is expected to have the focus already; the callers type into it
        // first.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    // Takes bases, not rows: base 16 becomes row 14, base 2 row 0. It always leaves AinitProg
    // true.
    void setRows(int baseOrg, int baseDest, int alphabet)
    {
        // Keeps the three changes from each running a conversion with the settings half made.
        Fncts::AinitProg = false;
        mainForm(window_).PopupMenuBaseOrg->setCurrentIndex(baseOrg - 2);
        mainForm(window_).PopupMenuBaseDest->setCurrentIndex(baseDest - 2);
        mainForm(window_).RadGrp09AZ->setSelectedIndex(alphabet);
        Fncts::AinitProg = true;
    }

    // Declared before window_, which just points into the running program and is renewed by each
    // init.
    StartedProgram program_;
    WinMain* window_ = nullptr;
};

void TstWinMainTyping::typingUpdatesEveryResultAfterTheDelay()
{
    QTest::keyClicks(mainForm(window_).EditFieldNbre, QStringLiteral("255"));
    // Nothing runs inside the text events: the delay is armed once.
    QVERIFY(mainForm(window_).TimerTempo->isActive());
    // Read without waiting: the three keys alone must not have converted anything.
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QString());

    // 255 is 15 x 16 + 15, hence FF in the default source base 16.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("FF"));
    QCOMPARE(mainForm(window_).EditFieldBaseDest->text(), QStringLiteral("1111 1111"));
    QTRY_COMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("3 x 5 x 17"));
    QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("deux cent cinquante-cinq euros zéro centime"));
    // The results were written into fields that are themselves watched, yet this has not armed the
    // delay again.
    QVERIFY(!mainForm(window_).TimerTempo->isActive());

    // Leaves 25, which is 1 x 16 + 9, hence 19.
    QTest::keyClick(mainForm(window_).EditFieldNbre, Qt::Key_Backspace);
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("19"));
    QTRY_COMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("5 x 5"));
}

void TstWinMainTyping::theSourceBaseFieldIsTheSourceOnceEdited()
{
    setRows(2, 2, 0);
    type(mainForm(window_).EditFieldBaseOrg, QStringLiteral("11"));
    // "11" is read in base 2: 2 + 1 = 3.
    QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("3"));
    // Below the last known prime: factorized in the background.
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("3"), giveUpMs);
    // The rewrite of the decimal field schedules nothing.
    QVERIFY(!mainForm(window_).TimerTempo->isActive());
    // The source-base field stays the source even though the decimal field has just been
    // rewritten.
    QVERIFY(!window_->typing().DrapTimerNbre);

    // Another source base reads the same digits anew; only the conversion reruns.
    mainForm(window_).PopupMenuBaseOrg->setCurrentIndex(14);
    // Row 14 is base 16, so the digits "11" now mean 17. No wait is needed: the menu's handler
    // converts at once.
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("17"));
    QCOMPARE(mainForm(window_).EditFieldBaseDest->text(), QStringLiteral("1 0001"));
    // The factors are still those of 3, because the menu change does not run the factorization.
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("3"));
    QVERIFY(!mainForm(window_).TimerTempo->isActive());

    // Typing in the decimal field makes it the source again.
    type(mainForm(window_).EditFieldNbre, QStringLiteral("256"));
    // 256 is 100 in base 16, and digits of that base are grouped by two from the right.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("1 00"));
    QVERIFY(window_->typing().DrapTimerNbre);
}

void TstWinMainTyping::leavingAndEnteringAFieldFormatsAndStripsIt()
{
    type(mainForm(window_).EditFieldNbre, QStringLiteral("1234"));
    // 1234 is 4 x 256 + 13 x 16 + 2, hence 4D2.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("4 D2"));
    type(mainForm(window_).EditFieldBaseOrg, QStringLiteral("12D687"));
    // Compared at once: these groups come from leaving the field, and the number is still the old
    // one because the delay has not run out.
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("1 234"));
    // The digits 12D687 in base 16 make 1 234 567, which replaces the old number after the delay.
    QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("1 234 567"));

    // Tab into a field: the blanks go, the caret stands at the end, nothing is selected.
    QTest::keyClick(mainForm(window_).EditFieldBaseOrg, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(mainForm(window_).EditFieldNbre->hasFocus());
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("1234567"));
    // QLineEdit selects everything when Tab brings the focus, and the next key would then wipe the
    // number. The field must end up with the caret after its seventh digit instead.
    QCOMPARE(mainForm(window_).EditFieldNbre->cursorPosition(), 7);
    QVERIFY(!mainForm(window_).EditFieldNbre->hasSelectedText());
    // The field just left has its digits grouped again.
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("12 D6 87"));
    // Stripping and grouping change the text but not the number, so they must not start a new
    // conversion.
    QVERIFY(!mainForm(window_).TimerTempo->isActive());

    QTest::keyClick(mainForm(window_).EditFieldNbre, Qt::Key_Tab);
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("12D687"));
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->cursorPosition(), 6);
    QVERIFY(!mainForm(window_).EditFieldBaseOrg->hasSelectedText());

    // Plain display: leaving writes the number without groups.
    Fncts::AinitProg = false;
    // Done with the handlers quiet, so that the format seen below comes from the focus change and
    // not from the toggle.
    mainForm(window_).CheckBoxFormatAuto->setChecked(false);
    Fncts::AinitProg = true;
    // Entering the field and leaving it again runs both focus handlers.
    mainForm(window_).EditFieldNbre->setFocus(Qt::MouseFocusReason);
    mainForm(window_).EditFieldBaseOrg->setFocus(Qt::MouseFocusReason);
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("1234567"));
}

void TstWinMainTyping::errorTextsSurviveTheFocusHandlers()
{
    // G is no digit in base 16, the base in force at the start.
    type(mainForm(window_).EditFieldBaseOrg, QStringLiteral("G"));
    const QString error = Localisation::Txt_ErrNbre();
    QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), error);
    // The focus goes into the field that shows the error and out again, so the text meets both the
    // stripping and the grouping.
    mainForm(window_).EditFieldNbre->setFocus(Qt::MouseFocusReason);
    mainForm(window_).EditFieldBaseOrg->setFocus(Qt::MouseFocusReason);
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), error);

    // This is 1 000 000 000 000, one more than the limit; the largest accepted value is
    // E8D4A50FFF.
    type(mainForm(window_).EditFieldBaseOrg, QStringLiteral("E8D4A51000"));
    const QString overLimit = QStringLiteral("Plus grand nombre possible = 999 999 999 999");
    QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), overLimit);
    // This message holds digits and blanks, so a handler that took it for a number would strip it.
    mainForm(window_).EditFieldNbre->setFocus(Qt::MouseFocusReason);
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), overLimit);

    // The mirror case: the decimal field is the source and the error stands in the source-base
    // field.
    type(mainForm(window_).EditFieldNbre, QStringLiteral("1.5"));
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), error);
    mainForm(window_).EditFieldBaseOrg->setFocus(Qt::MouseFocusReason);
    mainForm(window_).EditFieldNbre->setFocus(Qt::MouseFocusReason);
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), error);
}

void TstWinMainTyping::otherWindowsTakingTheFocusChangeNothing()
{
    type(mainForm(window_).EditFieldNbre, QStringLiteral("1234"));
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("4 D2"));
    // Qt gives this reason when another window becomes active. The event is sent by hand, so no
    // second window is needed.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(mainForm(window_).EditFieldNbre, &out);
    // The reason Qt gives when the focus passes through a popup such as a menu.
    QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(mainForm(window_).EditFieldNbre, &popupIn);
    // Had the first event counted as leaving, the flag would be false and the text grouped as "1
    // 234".
    QVERIFY(window_->typing().FocusNbre);
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("1234"));
}

void TstWinMainTyping::typingCountsAfterTheFormatToggleHandsOnTheFocus()
{
    // A prime above 255 first, so that 255 is factorized in the background.
    type(mainForm(window_).EditFieldNbre, QStringLiteral("1009"));
    // A prime is shown as itself, here in groups of three.
    QTRY_COMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("1 009"));
    type(mainForm(window_).EditFieldNbre, QStringLiteral("255"));
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("3 x 5 x 17"), giveUpMs);
    // A click on a disabled box is lost, so the box must be free before the toggle.
    QTRY_VERIFY_WITH_TIMEOUT(mainForm(window_).CheckBoxFormatAuto->isEnabled(), giveUpMs);

    // The toggle restarts the factorization in the background: the busy look
    // disables the box just clicked, and Qt hands the focus on to the field.
    QTest::mouseClick(mainForm(window_).CheckBoxFormatAuto, Qt::LeftButton);
    QVERIFY(!mainForm(window_).CheckBoxFormatAuto->isChecked());
    // The restarted factorization must still be running here, since it is what takes the focus
    // away from the box.
    QVERIFY(window_->Calculation().CalculEnCours());
    QCOMPARE(QApplication::focusWidget(), mainForm(window_).EditFieldNbre);
    // Waits for the end, so that the key below meets a field that got its focus without any click.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Calculation().CalculEnCours(), giveUpMs);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    // The results are those of 7 alone: the key replaced 255 and did not make it 2557.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("7"));
    QTRY_COMPARE_WITH_TIMEOUT(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("7"), giveUpMs);
    QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("sept euros zéro centime"));
}

void TstWinMainTyping::deadKeysTypeOnlyWhatTheMaskAllows()
{
    MaskedLineEdit* field = mainForm(window_).EditFieldNbre;
    QCOMPARE(QApplication::focusWidget(), field);
    // On a French keyboard: 1, 2, the dead circumflex then 3, the dead acute then e, 4.
    using TestSupport::Composition;
    QTest::keyClicks(field, QStringLiteral("12"));
    // Each pair is the text being composed, then the text committed. A dead key commits nothing by
    // itself; the second step of each pair of steps commits one character, and the mask must drop
    // both of them.
    TestSupport::compose(field, QList<Composition>{{QStringLiteral("^"), QString()},
                                                   {QString(), QStringLiteral("³")},
                                                   {QStringLiteral("´"), QString()},
                                                   {QString(), QStringLiteral("é")}});
    QTest::keyClicks(field, QStringLiteral("4"));
    // The digits typed before and after the compositions stay together, with nothing of the
    // accents between them.
    QCOMPARE(field->text(), QStringLiteral("124"));
    // 124 is 7 x 16 + 12, hence 7C.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("7C"));
    QCOMPARE(mainForm(window_).EditFieldBaseDest->text(), QStringLiteral("111 1100"));
}

// What is not a number as people write one would become another number once
// its other characters were dropped ("-5" as 5, "1e6" as 16, "0x1F" as 1,
// "3/4" as 34): it is refused with one beep, and every area keeps the number
// it answers for. Blanks of every kind between the digit groups are taken.
void TstWinMainTyping::aPasteIntoTheDecimalFieldIsTakenOrRefusedWhole_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("decimal");   // empty: refused
    QTest::addColumn<QString>("inBaseOrg");

    for (const char* notANumber : {"-5", "1e6", "0x1F", "3/4"})
        QTest::newRow(notANumber) << notANumber << "" << "";
    // The groups are gone from the field because it has the focus, where numbers stand without
    // blanks.
    QTest::newRow("blanks") << "1 234" << "1234" << "4 D2";
    QTest::newRow("no-break spaces") << QStringLiteral(u"1\u00A0234") << "1234" << "4 D2";
    QTest::newRow("narrow no-break spaces") << QStringLiteral(u"1\u202F234") << "1234" << "4 D2";
    // Text copied from a table or a whole line often brings these characters along; they surround
    // the number and do not change it.
    QTest::newRow("a tab before, a line end after") << "\t1 234\r\n" << "1234" << "4 D2";
}

void TstWinMainTyping::aPasteIntoTheDecimalFieldIsTakenOrRefusedWhole()
{
    QFETCH(QString, pasted);
    QFETCH(QString, decimal);
    setRows(16, 2, 0);
    MaskedLineEdit* field = mainForm(window_).EditFieldNbre;
    type(field, QStringLiteral("255"));
    // Waits until the areas belong to 255, so that nothing left over from this number can arrive
    // after the paste.
    QTRY_COMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("3 x 5 x 17"));
    QTRY_COMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("deux cent cinquante-cinq euros zéro centime"));

    paste(field, pasted);

    if (decimal.isEmpty()) {
        // Ctrl+A had selected the old text, so a refusal must also bring back what the paste was
        // about to replace.
        QCOMPARE(field->text(), QStringLiteral("255"));
        QCOMPARE(program_.seams.beeper.count(), 1);
        QVERIFY(!mainForm(window_).TimerTempo->isActive());   // nothing to answer for anew
        QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("FF"));
        QCOMPARE(mainForm(window_).EditFieldBaseDest->text(), QStringLiteral("1111 1111"));
        QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("3 x 5 x 17"));
        QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("deux cent cinquante-cinq euros zéro centime"));
    } else {
        QCOMPARE(field->text(), decimal);
        QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("4 D2"));
        // 1234 is 2 x 617; the factorization must follow the new number and not just the
        // conversion.
        QTRY_COMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("2 x 617"));
        QCOMPARE(program_.seams.beeper.count(), 0);
    }
}

// The source-base field reads a tab, a no-break or a narrow no-break space as
// the blank it stands for, and the line ends of a copied line around the
// digits as blanks too, as the decimal field does; it groups the digits anew
// as the user leaves. It takes
// any text typed, but no paste longer than any number of the range needs.
void TstWinMainTyping::aPasteIntoTheSourceBaseField_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("decimal");   // empty: refused
    QTest::addColumn<QString>("shownAfterLeaving");

    // The digits are read in base 16: 4096 + 2 x 256 + 3 x 16 + 4 = 4660. On leaving, they are
    // grouped by two whatever blanks were pasted.
    QTest::newRow("blanks") << "1 234" << "4 660" << "12 34";
    QTest::newRow("no-break spaces") << QStringLiteral(u"1\u00A0234") << "4 660" << "12 34";
    QTest::newRow("narrow no-break spaces") << QStringLiteral(u"1\u202F234") << "4 660" << "12 34";
    QTest::newRow("a tab") << "12\t34" << "4 660" << "12 34";
    QTest::newRow("a tab before, a line end after") << "\t1234\r\n" << "4 660" << "12 34";
    QTest::newRow("line ends and blanks before") << "\n \r\n12 34" << "4 660" << "12 34";
    // 255 blanks and one digit make 256 characters, the longest paste that is taken.
    QTest::newRow("as long as the bound") << QString(255, QLatin1Char(' ')) + QLatin1Char('1') << "1" << "1";
    // 257 characters are refused, although just one of them is a digit, and the earlier FF stays.
    QTest::newRow("one character longer") << QString(256, QLatin1Char(' ')) + QLatin1Char('1') << "" << "FF";
}

void TstWinMainTyping::aPasteIntoTheSourceBaseField()
{
    QFETCH(QString, pasted);
    QFETCH(QString, decimal);
    QFETCH(QString, shownAfterLeaving);
    setRows(16, 2, 0);
    QLineEdit* field = mainForm(window_).EditFieldBaseOrg;
    type(field, QStringLiteral("FF"));
    QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("255"));

    paste(field, pasted);

    if (decimal.isEmpty()) {
        QCOMPARE(field->text(), QStringLiteral("FF"));
        QCOMPARE(program_.seams.beeper.count(), 1);
        QVERIFY(!mainForm(window_).TimerTempo->isActive());
        QCOMPARE(mainForm(window_).EditFieldNbre->text(), QStringLiteral("255"));
    } else {
        // The pasted text stands as it is, blanks included, until the field is left.
        QCOMPARE(field->text(), pasted);
        QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), decimal);
        QCOMPARE(program_.seams.beeper.count(), 0);
    }
    // Leaving the field groups its digits; after a refusal it must still show FF.
    mainForm(window_).EditFieldNbre->setFocus(Qt::MouseFocusReason);
    QCOMPARE(field->text(), shownAfterLeaving);
}

// A paste is judged on the clipboard's text before it goes in: refusing a
// long one costs a reading of it, not a field text that long built, laid out
// and taken away again.
void TstWinMainTyping::aLongPasteIsRefusedBeforeItGoesIn_data()
{
    QTest::addColumn<bool>("decimalField");
    QTest::newRow("decimal field") << true;
    QTest::newRow("source-base field") << false;
}

void TstWinMainTyping::aLongPasteIsRefusedBeforeItGoesIn()
{
    QFETCH(bool, decimalField);
    setRows(16, 2, 0);
    // Both fields are reached as plain QLineEdit, so one body serves both rows.
    QLineEdit* field = decimalField ? mainForm(window_).EditFieldNbre : mainForm(window_).EditFieldBaseOrg;
    type(field, QStringLiteral("12"));
    const QString before = field->text();
    // Two million characters, put on the clipboard before the clock starts so that building them
    // is not counted.
    QApplication::clipboard()->setText(QString(2'000'000, QLatin1Char('1')));

    // Processor time of this thread and not elapsed time, so that a busy machine does not spoil
    // the measure.
    const double start = TestSupport::threadCpuMs();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    const double spent = TestSupport::threadCpuMs() - start;

    // The field keeps exactly what it held, with no part of the paste.
    QCOMPARE(field->text(), before);
    QCOMPARE(program_.seams.beeper.count(), 1);
    // The bound leaves room for reading the clipboard text, and the failure message gives the time
    // measured.
    QVERIFY2(spent < 150, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
}

// Type, leave for a copy button, come back, type, leave and come back again:
// the field's history survives the focus handlers' regrouping.
void TstWinMainTyping::undoOutlivesLeavingTheField_data()
{
    QTest::addColumn<bool>("formatAuto");
    QTest::addColumn<QKeySequence>("redo");   // pressed after the undo, when not empty

    // An empty key sequence means that the test stops after the undo.
    QTest::newRow("Format Auto") << true << QKeySequence();
    QTest::newRow("plain") << false << QKeySequence();
    QTest::newRow("Format Auto, redone with Ctrl+Y") << true << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("Format Auto, redone with Ctrl+Shift+Z") << true << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

void TstWinMainTyping::undoOutlivesLeavingTheField()
{
    QFETCH(bool, formatAuto);
    QFETCH(QKeySequence, redo);
    Fncts::AinitProg = false;
    // Set while the handlers are quiet, so that the toggle itself starts no calculation.
    mainForm(window_).CheckBoxFormatAuto->setChecked(formatAuto);
    Fncts::AinitProg = true;
    MaskedLineEdit* field = mainForm(window_).EditFieldNbre;
    CopyButton* copy = mainForm(window_).PushButtonPressPapBOrg;
    QCOMPARE(QApplication::focusWidget(), field);

    QTest::keyClicks(field, QStringLiteral("444"));
    // 444 is 256 + 11 x 16 + 12, hence 1BC, shown grouped or plain by the setting.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), formatAuto ? QStringLiteral("1 BC") : QStringLiteral("1BC"));
    // The copy button is disabled while the program is busy, and a click on it would then be lost.
    QTRY_VERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    // The button takes the focus, which is what makes the field's leaving handler run.
    QVERIFY(copy->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(field->hasFocus());
    // The click puts the caret wherever the mouse is, so End makes sure that the 8 is typed after
    // the last digit.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("8"));
    // 4448 is 4096 + 256 + 6 x 16, hence 1160.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), formatAuto ? QStringLiteral("11 60") : QStringLiteral("1160"));
    QTRY_VERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    // The field has been left, so it shows the grouped form when the format asks for it.
    QCOMPARE(field->text(), formatAuto ? QStringLiteral("4 448") : QStringLiteral("4448"));
    QTest::mouseClick(field, Qt::LeftButton);
    // Back in the field the blanks are gone again; this regrouping must not count as a step of the
    // history.
    QCOMPARE(field->text(), QStringLiteral("4448"));

    // Edit > Undo is offered, and Ctrl+Z undoes the 8.
    QMenu* editMenu = program_.app.MenuBar1()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    QAction* undoItem = editMenu->actions().at(0);
    QCOMPARE(undoItem->objectName(), QStringLiteral("EditUndo"));
    // Stands for opening the menu, so that the item is judged in the state the user would see.
    emit editMenu->aboutToShow();
    QVERIFY(undoItem->isEnabled());
    emit editMenu->aboutToHide();
    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // A single undo goes straight from 4448 to 444, without stopping at "4 448".
    QCOMPARE(field->text(), QStringLiteral("444"));
    if (!redo.isEmpty()) {
        QTest::keySequence(field, redo);
        QCOMPARE(field->text(), QStringLiteral("4448"));
    }
}

// The source-base field's undo and redo bring back the texts it held with the
// caret where it stood: the key that follows acts where the user sees it.
void TstWinMainTyping::undoAndRedoInTheSourceBaseFieldLeaveTheCaretAtTheEnd_data()
{
    QTest::addColumn<bool>("byEditMenu");   // else Ctrl+Z
    QTest::addColumn<QKeySequence>("redo");
    // The key travels as an int, a type QTest's tables know, and is turned back into a Qt::Key
    // when pressed.
    QTest::addColumn<int>("then");
    QTest::addColumn<QString>("expected");

    const QKeySequence ctrlShiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Delete at the end of the text has nothing to remove, so the text stays. With the caret
    // elsewhere, or with a selection, it would take something away.
    QTest::newRow("Ctrl+Shift+Z, Delete") << false << ctrlShiftZ << int(Qt::Key_Delete) << "12 345.";
    // The 9 lands after the point, which shows that the caret stands at the end.
    QTest::newRow("Ctrl+Shift+Z, 9") << false << ctrlShiftZ << int(Qt::Key_9) << "12 345.9";
    QTest::newRow("Ctrl+Y, 9") << false << ctrlY << int(Qt::Key_9) << "12 345.9";
    QTest::newRow("Edit > Annuler, Ctrl+Shift+Z, Delete") << true << ctrlShiftZ << int(Qt::Key_Delete) << "12 345.";
}

void TstWinMainTyping::undoAndRedoInTheSourceBaseFieldLeaveTheCaretAtTheEnd()
{
    QFETCH(bool, byEditMenu);
    QFETCH(QKeySequence, redo);
    QFETCH(int, then);
    QLineEdit* field = mainForm(window_).EditFieldBaseOrg;
    type(field, QStringLiteral("12 345.6"));
    QTest::keyClick(field, Qt::Key_End);
    // Ctrl+Backspace removes the word before the caret, here just the 6 after the point, as one
    // step of the history.
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("12 345."));

    if (byEditMenu)
        program_.app.menuItem(QStringLiteral("EditUndo"))->trigger();
    else
        QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Both ways of undoing must give back the removed word whole.
    QCOMPARE(field->text(), QStringLiteral("12 345.6"));
    QTest::keySequence(field, redo);
    QCOMPARE(field->text(), QStringLiteral("12 345."));

    // The caret has not been moved since the redo, so this key shows where the redo left it.
    QTest::keyClick(field, Qt::Key(then));
    QTEST(field->text(), "expected");
}

void TstWinMainTyping::conversionFromTheDecimalField_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("baseOrg");
    QTest::addColumn<int>("baseDest");
    QTest::addColumn<int>("alphabet");
    QTest::addColumn<QString>("inBaseOrg");
    QTest::addColumn<QString>("inBaseDest");
    QTest::addColumn<bool>("areasWritten");   // with the error text
    QTest::addColumn<int>("beeps");

    const QString err = QStringLiteral("#Erreur Nbre !");
    QTest::newRow("255") << "255" << 16 << 2 << 0 << "FF" << "1111 1111" << false << 0;
    // With letters first, A is 0, B is 1 and P is 15, so 255 gives PP in base 16 and eight times B
    // in base 2.
    QTest::newRow("255 letters first") << "255" << 16 << 2 << 1 << "PP" << "BBBB BBBB" << false << 0;
    QTest::newRow("0") << "0" << 16 << 2 << 0 << "0" << "0" << false << 0;
    // The zero is A in base 16 but stays 0 in base 10: the alphabet setting does not touch decimal
    // digits.
    QTest::newRow("0 letters first") << "0" << 16 << 10 << 1 << "A" << "0" << false << 0;
    // The limit itself is accepted, and so are the blanks between its groups.
    QTest::newRow("largest") << "999 999 999 999" << 16 << 2 << 0 << "E8 D4 A5 0F FF"
                             << "1110 1000 1101 0100 1010 0101 0000 1111 1111 1111" << false << 0;
    // L, F, L and S stand for 21, 15, 21 and 28: 21 x 46656 + 15 x 1296 + 21 x 36 + 28 = 1 000
    // 000. Base 8 is grouped by three.
    QTest::newRow("base 36") << "1000000" << 36 << 8 << 0 << "LFLS" << "3 641 100" << false << 0;
    // No number is not an error: both results are emptied and there is no beep.
    QTest::newRow("empty") << "" << 16 << 2 << 0 << "" << "" << false << 0;
    // A fraction puts the error in the two bases but leaves the factors and the words alone,
    // without a beep.
    QTest::newRow("fraction") << "12.5" << 16 << 2 << 0 << err << err << false << 0;
    QTest::newRow("negative") << "-5" << 16 << 2 << 0 << err << err << false << 0;
    // Beyond the limit the error also reaches the factors and the words, and there is one beep.
    QTest::newRow("above the limit") << "999999999999.5" << 16 << 2 << 0 << err << err << true << 1;
    QTest::newRow("not a number") << "abc" << 16 << 2 << 0 << err << err << true << 0;
}

void TstWinMainTyping::conversionFromTheDecimalField()
{
    QFETCH(QString, decimal);
    QFETCH(int, baseOrg);
    QFETCH(int, baseDest);
    QFETCH(int, alphabet);
    setRows(baseOrg, baseDest, alphabet);
    // A marker the conversion would never write, so that "left alone" can be told from "written
    // again".
    mainForm(window_).TxtAreaDecomp1er->setPlainText(QStringLiteral("before"));
    mainForm(window_).TxtAreaLettres->setPlainText(QStringLiteral("before"));
    Fncts::AinitProg = false;
    // setText lets in texts such as "abc" that the mask keeps from being typed, so that the
    // conversion meets them too.
    mainForm(window_).EditFieldNbre->setText(decimal);
    Fncts::AinitProg = true;
    // The quiet setText does not make the field the source, so the flag is set by hand.
    window_->typing().DrapTimerNbre = true;

    window_->ConvNbreBaseD();

    QTEST(mainForm(window_).EditFieldBaseOrg->text(), "inBaseOrg");
    QTEST(mainForm(window_).EditFieldBaseDest->text(), "inBaseDest");
    // The conversion must not rewrite its own source, even when that is malformed.
    QCOMPARE(mainForm(window_).EditFieldNbre->text(), decimal);
    QFETCH(bool, areasWritten);
    const QString areas = areasWritten ? Localisation::Txt_ErrNbre() : QStringLiteral("before");
    QCOMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), areas);
    QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), areas);
    QTEST(program_.seams.beeper.count(), "beeps");
    QVERIFY(program_.seams.dialogs.messages.isEmpty());
}

void TstWinMainTyping::conversionFromTheSourceBaseField_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("baseOrg");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("inBaseDest");
    QTest::addColumn<int>("beeps");

    const QString err = QStringLiteral("#Erreur Nbre !");
    // Letters are read in either case, and the text in the source field keeps its own.
    QTest::newRow("lower case") << "ff" << 16 << true << "255" << "1111 1111" << 0;
    QTest::newRow("leading zeros") << "00FF" << 16 << false << "255" << "11111111" << 0;
    // F4240 is 1 000 000 in base 16.
    QTest::newRow("grouped result") << "F4240" << 16 << true << "1 000 000" << "1111 0100 0010 0100 0000" << 0;
    // In base 10 a decimal point is read and the fraction cut off, so 1.5 gives 1, whereas the
    // decimal field answers a fraction with the error.
    QTest::newRow("base 10 reads a decimal") << "1.5" << 10 << true << "1" << "1" << 0;
    QTest::newRow("base 10, negative") << "-5" << 10 << true << err << err << 1;
    // Refused although cutting off the fraction would leave zero; the row below shows that minus
    // zero itself passes.
    QTest::newRow("base 10, negative below one") << "-0.5" << 10 << true << err << err << 1;
    QTest::newRow("base 10, minus zero") << "-0" << 10 << true << "0" << "0" << 0;
    QTest::newRow("not a digit") << "G" << 16 << true << err << err << 1;
    // One above the limit: the decimal field names the largest number possible, and the target
    // base gets the plain error text.
    QTest::newRow("above the limit") << "E8D4A51000" << 16 << true
                                     << "Plus grand nombre possible = 999 999 999 999" << err << 1;
    // The limit inside the message follows the format setting as well, here without groups.
    QTest::newRow("above the limit, plain") << "E8D4A51000" << 16 << false
                                            << "Plus grand nombre possible = 999999999999" << err << 1;
    QTest::newRow("empty") << "" << 16 << true << "" << "" << 0;
}

void TstWinMainTyping::conversionFromTheSourceBaseField()
{
    QFETCH(QString, source);
    QFETCH(int, baseOrg);
    QFETCH(bool, grouped);
    setRows(baseOrg, 2, 0);
    Fncts::AinitProg = false;
    mainForm(window_).CheckBoxFormatAuto->setChecked(grouped);
    mainForm(window_).EditFieldBaseOrg->setText(source);
    Fncts::AinitProg = true;
    // Together with the line below, the state of a user typing in the source-base field: it is the
    // source, and the decimal field does not have the focus.
    window_->typing().DrapTimerNbre = false;
    window_->typing().FocusNbre = false;

    window_->ConvNbreBaseD();

    QTEST(mainForm(window_).EditFieldNbre->text(), "decimal");
    QTEST(mainForm(window_).EditFieldBaseDest->text(), "inBaseDest");
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), source);
    QTEST(program_.seams.beeper.count(), "beeps");
}

void TstWinMainTyping::aMinusSignTypedInEitherField_data()
{
    QTest::addColumn<bool>("inDecimalField");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("inBaseOrg");
    QTest::addColumn<QString>("inBaseDest");
    QTest::addColumn<QString>("factors");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("beeps");

    const QString err = QStringLiteral("#Erreur Nbre !");
    // The source-base field takes any character: a negative number there is a
    // malformed one, with its beep. The decimal field's mask drops the sign.
    QTest::newRow("source-base field") << false << err << "-5" << err << err << err << 1;
    // The same keys give 5, because the dropped sign leaves one digit: 101 in base 2, its own
    // single factor, and no beep.
    QTest::newRow("decimal field") << true << "5" << "5" << "101" << "5" << QStringLiteral(u"cinq euros zéro centime")
                                   << 0;
}

void TstWinMainTyping::aMinusSignTypedInEitherField()
{
    QFETCH(bool, inDecimalField);
    QFETCH(QString, decimal);
    QFETCH(QString, inBaseOrg);
    // Source base 10 is the one where "-5" could be taken for a number and not for wrong digits.
    setRows(10, 2, 0);
    type(inDecimalField ? mainForm(window_).EditFieldNbre : mainForm(window_).EditFieldBaseOrg, QStringLiteral("-5"));

    QTRY_COMPARE(mainForm(window_).EditFieldNbre->text(), decimal);
    // In the source-base field the refused text stays as typed, so that the user can correct it.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), inBaseOrg);
    QTEST(mainForm(window_).EditFieldBaseDest->text(), "inBaseDest");
    QFETCH(QString, factors);
    QTRY_COMPARE(mainForm(window_).TxtAreaDecomp1er->toPlainText(), factors);
    QTEST(mainForm(window_).TxtAreaLettres->toPlainText(), "words");
    QTEST(program_.seams.beeper.count(), "beeps");
    QVERIFY(program_.seams.dialogs.messages.isEmpty());
}

void TstWinMainTyping::theCrossCheckAgreesForRandomValues()
{
    // The fixed seed gives the same values at each run, so a failure can be repeated.
    QRandomGenerator random(20240607);
    window_->typing().DrapTimerNbre = true;
    for (int i = 0; i < 3000; ++i) {
        // Small values, and values spread over every digit count up to the limit.
        const auto limit = static_cast<quint64>(i % 2 ? 1000 : App::instance()->NbreMax + 1);
        // bounded() excludes its argument: odd rounds draw from 0 to 999, even rounds from 0 to
        // the limit itself, thanks to the + 1.
        const quint64 value = random.bounded(limit);
        // Bases 2 to 36 on both sides, and either alphabet.
        setRows(2 + int(random.bounded(35)), 2 + int(random.bounded(35)), int(random.bounded(2)));
        Fncts::AinitProg = false;
        mainForm(window_).EditFieldNbre->setText(QString::number(value));
        Fncts::AinitProg = true;
        window_->ConvNbreBaseD();
        // The error text begins with #, which is a digit in neither alphabet. The value is named
        // if a round fails.
        QVERIFY2(!mainForm(window_).EditFieldBaseDest->text().startsWith(QLatin1Char('#')), qPrintable(QString::number(value)));
    }
    // Checked once after all the rounds, as messages and beeps add up over the loop.
    QVERIFY(program_.seams.dialogs.messages.isEmpty());
    QCOMPARE(program_.seams.beeper.count(), 0);
}

void TstWinMainTyping::handlersWaitForTheEndOfStartUp()
{
    type(mainForm(window_).EditFieldNbre, QStringLiteral("21"));
    // 21 is 16 + 5, hence 15.
    QTRY_COMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("15"));
    Fncts::AinitProg = false;
    // Row 0 is base 2, which would give 10101 if the handler ran.
    mainForm(window_).PopupMenuBaseOrg->setCurrentIndex(0);
    mainForm(window_).EditFieldMonnaies->setText(QStringLiteral("dollars"));
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("15"));
    // The words keep "euros": the new currency name in the field has been ignored as well.
    QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("vingt et un euros zéro centime"));
    Fncts::AinitProg = true;
    // A different row from the one set above, because a QComboBox signals nothing when its row
    // stays the same.
    mainForm(window_).PopupMenuBaseOrg->setCurrentIndex(1);
    // Row 1 is base 3: 2 x 9 + 1 x 3 = 21, hence 210. The handler converts at once, with no delay.
    QCOMPARE(mainForm(window_).EditFieldBaseOrg->text(), QStringLiteral("210"));
    mainForm(window_).EditFieldMonnaies->setText(QStringLiteral("francs"));
    QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("vingt et un francs zéro centime"));
}

void TstWinMainTyping::theListSegmentStaysClearWithoutItsWindow()
{
    // The segment is a push button inside the control, and it is this inner button that receives
    // the clicks.
    auto* segment = mainForm(window_).SegButtListNb1ers->findChild<QPushButton*>();
    QTest::mouseClick(segment, Qt::LeftButton);
    // No list window can be made yet, so the segment must not stay lit for a window that is not
    // there.
    QVERIFY(!mainForm(window_).SegButtListNb1ers->isSegmentSelected(0));
    QVERIFY(!segment->hasFocus());

    // From here on, and for as long as this object lives, the program can make a list window.
    TestSupport::FakePrimeListWindow::Factory primeLists;
    QTest::mouseClick(segment, Qt::LeftButton);
    QVERIFY(mainForm(window_).SegButtListNb1ers->isSegmentSelected(0));
    QVERIFY(primeLists.opened && primeLists.opened->isVisible());
    // A second click on the lit segment clears it again.
    QTest::mouseClick(segment, Qt::LeftButton);
    QVERIFY(!mainForm(window_).SegButtListNb1ers->isSegmentSelected(0));
    // The two clicks have made one window between them.
    QCOMPARE(primeLists.made, 1);
    QVERIFY(program_.app.openPrimeListWindow() == nullptr);
}

QTEST_MAIN(TstWinMainTyping)
#include "tst_win_main_typing.moc"
