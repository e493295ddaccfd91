// The decimal field's mask filters what the user puts in and nothing else.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <limits>

#include "cpu_time.h"
#include "fakes.h"
#include "input_method.h"
#include "masked_line_edit.h"

using TestSupport::Composition;
Q_DECLARE_METATYPE(QList<Composition>)

namespace {
// The roads by which the user puts in several characters at once.
enum class Road { Paste, ContextMenu, Drop, Commit };
}
Q_DECLARE_METATYPE(Road)

class TstMaskedLineEdit : public QObject {
    Q_OBJECT

private slots:
    void filtersWhatIsTyped_data();
    void filtersWhatIsTyped();
    void filtersPastedText();
    void judgesAPasteWhereItGoes_data();
    void judgesAPasteWhereItGoes();
    void refusesWholeWhatDoesNotFit_data();
    void refusesWholeWhatDoesNotFit();
    void refusesALongPasteBeforeItGoesIn();
    void boundsWhatOnePastePutsInWithoutMask_data();
    void boundsWhatOnePastePutsInWithoutMask();
    void aRefusedDropKeepsTheSelectionAndLeavesTheSourceWhole();
    void beepsOnceForARefusedTypedDigit();
    void filtersWhatInputMethodsCommit_data();
    void filtersWhatInputMethodsCommit();
    void keepsTheCursorInTheTextBesideAPreedit();
    void keepsFilteringAfterUndoAndRedo_data();
    void keepsFilteringAfterUndoAndRedo();
    void undoesThroughTheSlots();
    void contextMenuUndoesWithTheFieldsHistory_data();
    void contextMenuUndoesWithTheFieldsHistory();
    void takesACommaAsThePoint();
    void keepsTheCursorInTheTextAfterRedo();
    void showsTheProgramsTextsAsWritten();
    void keepsUndoHistoryWhenAKeyIsRefused();
    void keepsUndoHistoryThroughRegrouping();
    void passesEverythingWithoutMask();
};

namespace {
const QString decimalMask = QStringLiteral("999999999999.99");
}

void TstMaskedLineEdit::filtersWhatIsTyped_data()
{
    QTest::addColumn<QString>("programText");   // written by the program first
    QTest::addColumn<int>("cursor");            // -1: at the end
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");        // pressed after typing
    QTest::addColumn<QString>("expected");

    QTest::newRow("digits") << "" << -1 << false << "1234" << 0 << "1234";
    QTest::newRow("letters, blanks and signs dropped") << "" << -1 << false << "-1 a2+" << 0 << "12";
    QTest::newRow("twelve digits at most") << "" << -1 << false << "1234567890123" << 0 << "123456789012";
    QTest::newRow("point and two decimals") << "" << -1 << false << "12.345" << 0 << "12.34";
    QTest::newRow("twelve digits, point, two decimals")
        << "" << -1 << false << "999999999999.99" << 0 << "999999999999.99";
    QTest::newRow("one point only") << "" << -1 << false << "1.2.3" << 0 << "1.23";
    QTest::newRow("leading point") << "" << -1 << false << ".5" << 0 << ".5";
    QTest::newRow("digit inserted in the middle") << "1234" << 2 << false << "9" << 0 << "12934";
    QTest::newRow("thirteenth digit refused in the middle")
        << "123456789012" << 3 << false << "7" << 0 << "123456789012";
    QTest::newRow("refused key keeps the selection") << "123" << -1 << true << "x" << 0 << "123";
    QTest::newRow("refused key keeps a selection that starts with it")
        << "#Erreur Nbre !" << -1 << true << "#" << 0 << "#Erreur Nbre !";
    QTest::newRow("typed digit replaces the selection") << "123" << -1 << true << "4" << 0 << "4";
    QTest::newRow("group blanks of the program are passed over")
        << "1 234" << -1 << false << "5" << 0 << "1 2345";
    QTest::newRow("grouped full number takes no more digits")
        << "999 999 999 999" << -1 << false << "9" << 0 << "999 999 999 999";
    QTest::newRow("error text can be deleted") << "#Erreur Nbre !" << -1 << false << "" << 14 << "";
    QTest::newRow("error text replaced by a digit") << "#Erreur Nbre !" << -1 << true << "7" << 0 << "7";
    QTest::newRow("deleting the point is always allowed")
        << "123456789012.34" << 13 << false << "" << 1 << "12345678901234";
}

void TstMaskedLineEdit::filtersWhatIsTyped()
{
    QFETCH(QString, programText);
    QFETCH(int, cursor);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, expected);

    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(programText);
    field.setCursorPosition(cursor < 0 ? static_cast<int>(programText.size()) : cursor);
    if (selectAll)
        field.selectAll();
    QTest::keyClicks(&field, typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), expected);
}

void TstMaskedLineEdit::filtersPastedText()
{
    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(QStringLiteral("7"));
    field.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral(u"12\u00A0.5 6"));

    field.paste();   // the Edit menu's road: no key event at all
    QCOMPARE(field.text(), QStringLiteral("712.56"));
    QCOMPARE(field.cursorPosition(), 6);
    field.undo();   // what the filter kept is one step of the history
    QCOMPARE(field.text(), QStringLiteral("7"));
    field.redo();
    QCOMPARE(field.text(), QStringLiteral("712.56"));

    field.selectAll();
    QTest::keySequence(&field, QKeySequence::Paste);
    QCOMPARE(field.text(), QStringLiteral("12.56"));
}

// The paste goes in at the cursor (or over the selection); only its own
// characters are judged, never the text around it, and they go in together
// or not at all.
void TstMaskedLineEdit::judgesAPasteWhereItGoes_data()
{
    QTest::addColumn<QString>("programText");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");   // 0: the cursor at selectionStart
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");

    QTest::newRow("point before the point") << "0.1" << 1 << 0 << ".1" << "0.1" << 1;
    QTest::newRow("digits before the point") << "0.1" << 1 << 0 << "11" << "011.1" << 3;
    QTest::newRow("at the start, three decimals") << "12" << 0 << 0 << "1.999" << "12" << 0;
    QTest::newRow("at the start, the user's digits kept") << "12" << 0 << 0 << "1 2" << "1212" << 2;
    QTest::newRow("same characters as around it") << "11" << 1 << 0 << "11" << "1111" << 3;
    QTest::newRow("over a selection") << "123.45" << 1 << 2 << "9 9" << "199.45" << 3;
    QTest::newRow("over the point, three decimals") << "123.45" << 3 << 1 << "6.7" << "123.45" << 4;
    QTest::newRow("over the point") << "123.45" << 3 << 1 << "6." << "1236.45" << 5;
    QTest::newRow("over a selection that starts with its first character") << "1 234" << 0 << 3 << "1 5" << "1534" << 2;
    QTest::newRow("inside a program text") << "#Erreur Nbre !" << 1 << 0 << "5 .25" << "#5.25Erreur Nbre !" << 5;
    // Nothing to paste over a selection deletes it, which is always allowed.
    QTest::newRow("nothing over the point") << "12345678901.23" << 11 << 1 << "" << "1234567890123" << 11;
}

void TstMaskedLineEdit::judgesAPasteWhereItGoes()
{
    QFETCH(QString, programText);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, cursor);

    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(programText);
    field.setSelection(selectionStart, selectionLength);
    if (selectionLength == 0)
        field.setCursorPosition(selectionStart);
    QApplication::clipboard()->setText(pasted);
    field.paste();
    QCOMPARE(field.text(), expected);
    QCOMPARE(field.cursorPosition(), cursor);
}

namespace {

// Where the caret stands before the character at position; the cursor and
// selection stay as they were.
QPoint pointOfPosition(MaskedLineEdit& field, int position)
{
    const int cursor = field.cursorPosition();
    const int anchor = !field.hasSelectedText()            ? cursor
                       : cursor == field.selectionStart() ? field.selectionEnd()
                                                          : field.selectionStart();
    field.setCursorPosition(position);
    const QPoint at = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    field.setSelection(anchor, cursor - anchor);
    return at;
}

// A text dragged from another program over the field and dropped at a
// position of its text. Returns whether the drop was taken.
bool drop(MaskedLineEdit& field, const QString& text, int position)
{
    QMimeData data;
    data.setText(text);
    const QPoint at = pointOfPosition(field, position);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &move);
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    dropped.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&field, &dropped);
    return dropped.isAccepted() && dropped.dropAction() != Qt::IgnoreAction;
}

void putIn(MaskedLineEdit& field, Road road, const QString& text)
{
    switch (road) {
    case Road::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Road::ContextMenu: {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), field.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&field, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> items = menu->actions();
        const auto item = std::find_if(items.cbegin(), items.cend(), [](const QAction* action) {
            return action->text().startsWith(QLatin1String("&Paste"));
        });
        QVERIFY(item != items.cend());
        (*item)->trigger();
        menu->close();
        break;
    }
    case Road::Drop:
        drop(field, text, field.cursorPosition());
        break;
    case Road::Commit:
        TestSupport::compose(&field, Composition{QString(), text});
        break;
    }
}

} // namespace

// A paste, a drop or an input method's commit goes in whole or not at all: one
// that holds anything but a number as people write one (digits, the point or
// a comma for it, blanks of every kind between digit groups, blanks and line
// ends around), or whose digits (or point) do not all fit the mask where it
// goes, is refused with one beep, and the field keeps its text, cursor,
// selection and history. The blanks are dropped. A paste or a commit takes
// the place of the selection; a drop goes in where it is dropped.
void TstMaskedLineEdit::refusesWholeWhatDoesNotFit_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("typed");          // by the user first, into the empty field
    QTest::addColumn<int>("selectionStart");     // -1: the cursor at the end
    QTest::addColumn<int>("selectionLength");    // 0: the cursor at selectionStart
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");       // empty: refused

    struct Row {
        const char* name;
        QString typed;
        int selectionStart;
        int selectionLength;
        QString inserted;
        QString expected;
    };
    const QString refused;
    const QList<Row> rows{
        {"fourteen digits into the empty field", "", -1, 0, "12345678901234", refused},
        {"fourteen digits beside digits held", "12", -1, 0, "12345678901234", refused},
        {"ten digits beside three held", "123", -1, 0, "1234567890", refused},
        {"ten digits beside two held", "12", -1, 0, "3456789012", "123456789012"},
        {"ten digits in the middle of three held", "123", 1, 0, "1234567890", refused},
        {"grouped by blanks", "", -1, 0, "1 234 567", "1234567"},
        {"grouped by no-break spaces", "", -1, 0, QStringLiteral(u"1\u00A0234\u00A0567"), "1234567"},
        {"grouped by narrow no-break spaces", "", -1, 0, QStringLiteral(u"1\u202F234\u202F567"), "1234567"},
        {"grouped by tabs", "", -1, 0, "1\t234\t567", "1234567"},
        {"a line end at either end", "", -1, 0, "\r\n 1 234\r\n", "1234"},
        {"a line end inside", "", -1, 0, "1\n234", refused},
        {"twelve grouped digits and two decimals", "", -1, 0, "999 999 999 999.99", "999999999999.99"},
        {"fits in place of the selection", "123456789012", 8, 4, "3 456", "123456783456"},
        {"too long even in place of the selection", "123456789012", 8, 4, "34567", refused},
        {"too many decimals", "", -1, 0, "12.345", refused},
        {"a third decimal beside two held", "12.3", -1, 0, "45", refused},
        {"two decimals", "12", -1, 0, ".34", "12.34"},
        {"a second point", "0.1", 1, 0, ".1", refused},
        {"commas of thousands, read as points", "", -1, 0, "1,234,567", refused},
        {"a letter among digits that fit", "", -1, 0, "12a3", refused},
        {"a minus sign", "", -1, 0, "-5", refused},
        {"an exponent", "", -1, 0, "1e6", refused},
        {"a base prefix", "", -1, 0, "0x1F", refused},
        {"a fraction", "", -1, 0, "3/4", refused},
        {"a sign beside digits held", "12", -1, 0, "+3", refused},
        {"a blank the mask does not take as a blank", "", -1, 0, QStringLiteral(u"1\u2009234"), refused},
    };
    for (const Road road : {Road::Paste, Road::ContextMenu, Road::Drop, Road::Commit}) {
        const char* roadName = road == Road::Paste         ? "Ctrl+V"
                               : road == Road::ContextMenu ? "context menu"
                               : road == Road::Drop        ? "drop"
                                                           : "commit";
        for (const Row& row : rows) {
            // A drop goes in where it falls, never over the selection.
            if (road == Road::Drop && row.selectionLength > 0)
                continue;
            QTest::addRow("%s, %s", roadName, row.name) << road << row.typed << row.selectionStart
                                                         << row.selectionLength << row.inserted << row.expected;
        }
    }
}

void TstMaskedLineEdit::refusesWholeWhatDoesNotFit()
{
    QFETCH(Road, road);
    QFETCH(QString, typed);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    TestSupport::SeamFakes seams;

    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.resize(320, 22);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), typed);
    if (selectionStart < 0)
        selectionStart = static_cast<int>(typed.size());
    field.setSelection(selectionStart, selectionLength);
    if (selectionLength == 0)
        field.setCursorPosition(selectionStart);
    const QString selected = field.selectedText();
    const int cursor = field.cursorPosition();

    putIn(field, road, inserted);

    if (expected.isEmpty()) {
        QCOMPARE(field.text(), typed);
        QCOMPARE(seams.beeper.count(), 1);
        QCOMPARE(field.selectedText(), selected);
        QCOMPARE(field.cursorPosition(), cursor);
        QVERIFY(!field.isRedoAvailable());
        // The typing is still the last step of the history.
        field.undo();
        QCOMPARE(field.text(), QString());
    } else {
        QCOMPARE(field.text(), expected);
        QCOMPARE(seams.beeper.count(), 0);
    }
}

// A paste is judged on the clipboard's text before Qt puts it in: refusing a
// long one costs a reading of it, not a field text that long built, laid out
// and taken away again (the forms let the fields hold any length).
void TstMaskedLineEdit::refusesALongPasteBeforeItGoesIn()
{
    TestSupport::SeamFakes seams;
    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setMaxLength(std::numeric_limits<int>::max());
    QTest::keyClicks(&field, QStringLiteral("12"));
    for (const QString& pasted : {QString(2'000'000, QLatin1Char('7')), QStringLiteral("-") + QString(2'000'000, QLatin1Char(' '))}) {
        QApplication::clipboard()->setText(pasted);
        const double start = TestSupport::threadCpuMs();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        const double spent = TestSupport::threadCpuMs() - start;
        QCOMPARE(field.text(), QStringLiteral("12"));
        QVERIFY2(spent < 150, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    }
    QCOMPARE(seams.beeper.count(), 2);
}

// Without a mask the field takes any text, and a paste, a drop or a commit
// longer than the bound is refused whole with one beep. Typing is not bounded.
void TstMaskedLineEdit::boundsWhatOnePastePutsInWithoutMask_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("taken");

    const QString longest = QStringLiteral("1 2") + QString(13, QLatin1Char('x'));
    for (const Road road : {Road::Paste, Road::ContextMenu, Road::Drop, Road::Commit}) {
        const char* roadName = road == Road::Paste         ? "Ctrl+V"
                               : road == Road::ContextMenu ? "context menu"
                               : road == Road::Drop        ? "drop"
                                                           : "commit";
        QTest::addRow("%s, as long as the bound", roadName) << road << longest << true;
        QTest::addRow("%s, one character more", roadName) << road << longest + QLatin1Char('x') << false;
    }
}

void TstMaskedLineEdit::boundsWhatOnePastePutsInWithoutMask()
{
    QFETCH(Road, road);
    QFETCH(QString, inserted);
    QFETCH(bool, taken);
    TestSupport::SeamFakes seams;

    MaskedLineEdit field;
    field.setLongestInsertion(16);
    field.resize(320, 22);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(&field, QStringLiteral("-ab"));
    QCOMPARE(field.text(), QStringLiteral("-ab"));

    putIn(field, road, inserted);

    QCOMPARE(field.text(), taken ? QStringLiteral("-ab") + inserted : QStringLiteral("-ab"));
    QCOMPARE(seams.beeper.count(), taken ? 0 : 1);
    QCOMPARE(field.cursorPosition(), static_cast<int>(field.text().size()));
    // A refused paste left no step in the field's history.
    if (!taken) {
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(field.text().size() < 3 && QStringLiteral("-ab").startsWith(field.text()), qPrintable(field.text()));
    }
    const QString typed(20, QLatin1Char('y'));
    QTest::keyClicks(&field, typed);
    QVERIFY(field.text().endsWith(typed));
}

// A refused drop is not taken: a program that dragged its text away keeps it.
// The cursor that followed the drag over the field goes back where it was.
void TstMaskedLineEdit::aRefusedDropKeepsTheSelectionAndLeavesTheSourceWhole()
{
    TestSupport::SeamFakes seams;
    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.resize(320, 22);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.setText(QStringLiteral("123.45"));
    field.setSelection(1, 2);

    QVERIFY(!drop(field, QStringLiteral("1234567890"), 6));
    QCOMPARE(field.text(), QStringLiteral("123.45"));
    QCOMPARE(field.selectedText(), QStringLiteral("23"));
    QCOMPARE(seams.beeper.count(), 1);

    QVERIFY(drop(field, QStringLiteral("9 999"), 3));
    QCOMPARE(field.text(), QStringLiteral("1239999.45"));
    QCOMPARE(seams.beeper.count(), 1);
}

// A typed digit that does not fit is refused as a paste is, with a beep; a
// letter is dropped without a word, as before. Many input methods hand every
// typed key over as a one-character commit, a dead key's letter too: such a
// commit is judged as the key would be.
void TstMaskedLineEdit::beepsOnceForARefusedTypedDigit()
{
    TestSupport::SeamFakes seams;
    MaskedLineEdit field;
    field.setMask(decimalMask);
    QTest::keyClicks(&field, QStringLiteral("1234567890123x"));
    QCOMPARE(field.text(), QStringLiteral("123456789012"));
    QCOMPARE(seams.beeper.count(), 1);

    field.clear();
    for (const QString& key : {QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("-"), QStringLiteral(u"\u00E9")})
        TestSupport::compose(&field, Composition{QString(), key});
    QCOMPARE(field.text(), QStringLiteral("1"));
    QCOMPARE(seams.beeper.count(), 1);
    TestSupport::compose(&field, Composition{QString(), QStringLiteral("-5")});
    QCOMPARE(field.text(), QStringLiteral("1"));
    QCOMPARE(seams.beeper.count(), 2);
}

// An input method's commit is judged like typed text, where it goes: in place
// of the selection, then of the range it replaces around the caret. The
// pre-edit of a dead key or a compose sequence is never part of the text.
void TstMaskedLineEdit::filtersWhatInputMethodsCommit_data()
{
    QTest::addColumn<QString>("programText");
    QTest::addColumn<int>("selectionStart");    // -1: the end of the text
    QTest::addColumn<int>("selectionLength");   // 0: the cursor at selectionStart
    QTest::addColumn<QList<Composition>>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("undone");   // after one undo

    const auto commit = [](const QString& text, int replaceFrom = 0, int replaceLength = 0) {
        return Composition{QString(), text, replaceFrom, replaceLength};
    };
    const auto preedit = [](const QString& text) { return Composition{text, QString()}; };

    QTest::newRow("dead keys on a French keyboard")
        << "" << -1 << 0
        << QList<Composition>{commit("1"), commit("2"), preedit("^"), commit("³"), preedit("´"), commit("é"), commit("4")}
        << "124" << 3 << "";
    QTest::newRow("what the mask knows, a comma as the point")
        << "" << -1 << 0 << QList<Composition>{commit(QStringLiteral(u"1 2,3\u00A04"))} << "12.34" << 5 << "";
    QTest::newRow("three decimals refused") << "" << -1 << 0 << QList<Composition>{commit("12,345")} << "" << 0 << "";
    QTest::newRow("thirteenth digit refused") << "123456789012" << -1 << 0 << QList<Composition>{commit("3")}
                                              << "123456789012" << 12 << "123456789012";
    QTest::newRow("over a selection") << "123.45" << 1 << 2 << QList<Composition>{commit("9 9")} << "199.45" << 3
                                      << "123.45";
    QTest::newRow("refused over a selection keeps it")
        << "123" << 0 << 3 << QList<Composition>{commit("é")} << "123" << 3 << "123";
    QTest::newRow("replacing the digit before the caret")
        << "125" << -1 << 0 << QList<Composition>{commit("4", -1, 1)} << "124" << 3 << "125";
    QTest::newRow("refused replacement takes nothing away")
        << "125" << -1 << 0 << QList<Composition>{commit("²", -1, 1)} << "125" << 3 << "125";
    QTest::newRow("replacement reaching past the text held to it")
        << "125" << -1 << 0 << QList<Composition>{commit("", -1, 3), commit("4")} << "124" << 3 << "12";
    QTest::newRow("replacing inside a program text")
        << "#Erreur Nbre !" << 1 << 0 << QList<Composition>{commit("5", -1, 1)} << "5Erreur Nbre !" << 1
        << "#Erreur Nbre !";
}

void TstMaskedLineEdit::filtersWhatInputMethodsCommit()
{
    QFETCH(QString, programText);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QList<Composition>, steps);

    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(programText);
    if (selectionStart < 0)
        selectionStart = static_cast<int>(programText.size());
    field.setSelection(selectionStart, selectionLength);
    if (selectionLength == 0)
        field.setCursorPosition(selectionStart);
    TestSupport::compose(&field, steps);
    QTEST(field.text(), "expected");
    QTEST(field.cursorPosition(), "cursor");
    field.undo();
    QTEST(field.text(), "undone");
}

// A cursor key pressed while a pre-edit shows after the end of the text moved
// the cursor past it; a paste there then came after blanks.
void TstMaskedLineEdit::keepsTheCursorInTheTextBesideAPreedit()
{
    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(QStringLiteral("0"));
    TestSupport::compose(&field, Composition{QStringLiteral("^"), QString()});
    QTest::keyClick(&field, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(field.cursorPosition(), 1);
    field.insert(QStringLiteral("x"));
    QCOMPARE(field.text(), QStringLiteral("0"));
    field.insert(QStringLiteral("5"));
    QCOMPARE(field.text(), QStringLiteral("05"));
}

namespace {

QTestEventList& press(QTestEventList& events, Qt::Key key, int times = 1,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        events.addKeyClick(key, modifiers);
    return events;
}

QTestEventList& undo(QTestEventList& events)
{
    return press(events, Qt::Key_Z, 1, Qt::ControlModifier);
}

QTestEventList& redo(QTestEventList& events, Qt::Key key = Qt::Key_Z)
{
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Z ? Qt::ControlModifier | Qt::ShiftModifier : Qt::KeyboardModifiers(Qt::ControlModifier);
    return press(events, key, 1, modifiers);
}

} // namespace

// Undo and redo bring back exactly the texts the user had, with the cursor or
// selection of that moment, and the mask goes on judging what comes after.
void TstMaskedLineEdit::keepsFilteringAfterUndoAndRedo_data()
{
    QTest::addColumn<QString>("programText");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("expected");

    QTestEventList events;
    press(events, Qt::Key_Home);
    press(events, Qt::Key_Right);
    events.addKeyClicks(QStringLiteral(".00"));
    press(events, Qt::Key_Delete);
    undo(events);   // the undone deletion brings back a letter
    events.addKeyClicks(QStringLiteral("0abc"));
    QTest::newRow("undone deletion inside a program text") << "#Erreur Nbre !" << events << "#.00Erreur Nbre !";

    events.clear();
    press(events, Qt::Key_Home);
    press(events, Qt::Key_Right);
    press(events, Qt::Key_Right, 2, Qt::ShiftModifier);
    press(events, Qt::Key_Delete);
    press(events, Qt::Key_Home);
    press(events, Qt::Key_Right, 2);
    events.addKeyClicks(QStringLiteral("1"));
    undo(events);
    events.addKeyClicks(QStringLiteral("a"));
    undo(events);
    redo(events);
    press(events, Qt::Key_End);
    events.addKeyClicks(QStringLiteral("-abc"));
    QTest::newRow("deletion undone and redone, refused keys after") << "#Erreur" << events << "#reur";

    events.clear();
    press(events, Qt::Key_Home);
    press(events, Qt::Key_Right, 5);
    press(events, Qt::Key_Left, 1, Qt::ShiftModifier);
    press(events, Qt::Key_Backspace);
    events.addKeyClicks(QStringLiteral("-"));
    undo(events);
    redo(events);
    events.addKeyClicks(QStringLiteral("a"));
    QTest::newRow("selection deleted, refused key, undone, redone") << "#Erreur Nbre !" << events << "#Errur Nbre !";

    for (const Qt::Key redoKey : {Qt::Key_Z, Qt::Key_Y}) {
        events.clear();
        press(events, Qt::Key_Home);
        press(events, Qt::Key_Right, 3);
        press(events, Qt::Key_Left, 1, Qt::ShiftModifier);
        press(events, Qt::Key_Backspace);
        undo(events);
        redo(events, redoKey);
        events.addKeyClicks(QStringLiteral("9"));
        QTest::addRow("digit typed after a redo with %s", redoKey == Qt::Key_Z ? "Ctrl+Shift+Z" : "Ctrl+Y")
            << "12345" << events << "12945";
    }

    // Ctrl+Y redoes also where the platform's bindings give Redo only Ctrl+Shift+Z (X11).
    events.clear();
    press(events, Qt::Key_End);
    press(events, Qt::Key_Backspace);
    undo(events);
    redo(events, Qt::Key_Y);
    events.addKeyClicks(QStringLiteral("9"));
    QTest::newRow("deletion redone with Ctrl+Y") << "12345" << events << "12349";

    events.clear();
    press(events, Qt::Key_End);
    events.addKeyClicks(QStringLiteral("12"));
    press(events, Qt::Key_Left);
    events.addKeyClicks(QStringLiteral("3"));
    press(events, Qt::Key_End);
    press(events, Qt::Key_Backspace, 2);   // "#132", then "#1"
    undo(events);
    undo(events);
    undo(events);
    QTest::newRow("runs of typing and of Backspace undone one run at a time") << "#" << events << "#";
    redo(events);
    QTest::newRow("and redone") << "#" << events << "#12";
}

void TstMaskedLineEdit::keepsFilteringAfterUndoAndRedo()
{
    QFETCH(QString, programText);
    QFETCH(QTestEventList, events);
    QFETCH(QString, expected);

    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(programText);
    events.simulate(&field);
    QCOMPARE(field.text(), expected);
}

void TstMaskedLineEdit::undoesThroughTheSlots()
{
    // As the Edit menu calls them.
    MaskedLineEdit field;
    field.setMask(decimalMask);
    QTest::keyClicks(&field, QStringLiteral("12"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    field.undo();
    QCOMPARE(field.text(), QStringLiteral("12"));
    QTest::keyClicks(&field, QStringLiteral("x3"));
    QCOMPARE(field.text(), QStringLiteral("123"));
    while (field.isUndoAvailable())
        field.undo();
    QCOMPARE(field.text(), QString());
    while (field.isRedoAvailable())
        field.redo();
    QCOMPARE(field.text(), QStringLiteral("123"));
    QTest::keyClicks(&field, QStringLiteral("y4"));
    QCOMPARE(field.text(), QStringLiteral("1234"));

    field.setText(QStringLiteral("#Erreur"));   // the program's writes start a new history
    QVERIFY(!field.isUndoAvailable());
    QTest::keySequence(&field, QKeySequence::Undo);
    QCOMPARE(field.text(), QStringLiteral("#Erreur"));
}

// With a mask or without (the source-base field), the field's own history.
void TstMaskedLineEdit::contextMenuUndoesWithTheFieldsHistory_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("decimal mask") << QString(decimalMask);
    QTest::newRow("no mask") << QString();
}

void TstMaskedLineEdit::contextMenuUndoesWithTheFieldsHistory()
{
    QFETCH(QString, mask);
    MaskedLineEdit field;
    field.setMask(mask);
    field.setText(QStringLiteral("12345"));
    field.setCursorPosition(3);
    QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);

    // Qt's Undo and Redo are the first two items of the menu it builds.
    const auto openMenu = [&field] {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), field.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&field, &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QVERIFY(menu->actions().at(0)->isEnabled());
    QVERIFY(!menu->actions().at(1)->isEnabled());
    menu->actions().at(0)->trigger();
    menu->close();
    QCOMPARE(field.text(), QStringLiteral("12345"));
    QCOMPARE(field.selectedText(), QStringLiteral("3"));

    menu = openMenu();
    QVERIFY(menu);
    QVERIFY(!menu->actions().at(0)->isEnabled());
    QVERIFY(menu->actions().at(1)->isEnabled());
    menu->actions().at(1)->trigger();
    menu->close();
    QCOMPARE(field.text(), QStringLiteral("1245"));
    QTest::keyClicks(&field, QStringLiteral("9"));
    QCOMPARE(field.text(), QStringLiteral("12945"));
}

void TstMaskedLineEdit::takesACommaAsThePoint()
{
    MaskedLineEdit field;
    field.setMask(decimalMask);
    QApplication::clipboard()->setText(QStringLiteral("1 234,5"));
    field.paste();
    QCOMPARE(field.text(), QStringLiteral("1234.5"));

    field.setText(QString());
    QTest::keyClicks(&field, QStringLiteral("12,5,6"));
    QCOMPARE(field.text(), QStringLiteral("12.56"));
    field.undo();   // the typed point is an ordinary step of the history
    QVERIFY(!field.text().contains(QLatin1Char(',')));
    QVERIFY(field.text().size() < 5);

    // Only where the mask has a point and no comma.
    field.setMask(QStringLiteral("999,99"));
    field.setText(QString());
    QTest::keyClicks(&field, QStringLiteral("1,2.3"));
    QCOMPARE(field.text(), QStringLiteral("1,23"));
}

void TstMaskedLineEdit::keepsTheCursorInTheTextAfterRedo()
{
    // Undo and redo over insertions made at moved cursors left Qt's cursor
    // past the end of the text; a refused paste there then added a blank.
    MaskedLineEdit field;
    field.setMask(decimalMask);
    field.setText(QStringLiteral("ab2c0"));
    field.setCursorPosition(5);
    field.insert(QStringLiteral(".1"));
    field.setCursorPosition(2);
    field.undo();
    field.undo();
    field.redo();
    field.insert(QStringLiteral("1"));
    field.setCursorPosition(6);
    field.undo();
    field.undo();
    field.redo();
    QCOMPARE(field.text(), QStringLiteral("ab2c0.1"));
    QVERIFY(field.cursorPosition() <= 7);
    field.insert(QStringLiteral("V"));
    QCOMPARE(field.text(), QStringLiteral("ab2c0.1"));
}

void TstMaskedLineEdit::showsTheProgramsTextsAsWritten()
{
    MaskedLineEdit field;
    field.setMask(decimalMask);
    for (const QString& text : {QStringLiteral("#Erreur Nbre !"), QStringLiteral("1 234 567.50"),
                                QStringLiteral("Plus grand nombre possible = 999 999 999 999")}) {
        field.setText(text);
        QCOMPARE(field.text(), text);
    }
    QVERIFY(!field.fitsMask(QStringLiteral("1 234 567 890 123")));
    QVERIFY(field.fitsMask(QStringLiteral("1 234 567.50")));
}

void TstMaskedLineEdit::keepsUndoHistoryWhenAKeyIsRefused()
{
    MaskedLineEdit field;
    field.setMask(decimalMask);
    QTest::keyClicks(&field, QStringLiteral("12"));
    QTest::keyClicks(&field, QStringLiteral("x"));
    QCOMPARE(field.text(), QStringLiteral("12"));
    QVERIFY(field.isUndoAvailable());
    field.undo();
    QCOMPARE(field.text(), QString());
}

// The program's grouping blanks, put in as the user leaves the field and taken
// away as they come back, show the same number: the history stays, and an undo
// and the redo after it come back to the form shown.
void TstMaskedLineEdit::keepsUndoHistoryThroughRegrouping()
{
    MaskedLineEdit field;
    field.setMask(decimalMask);
    QTest::keyClicks(&field, QStringLiteral("444"));
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, QStringLiteral("8"));
    field.setText(QStringLiteral("4 448"));
    field.undo();
    QCOMPARE(field.text(), QStringLiteral("444"));
    field.redo();
    QCOMPARE(field.text(), QStringLiteral("4 448"));
    field.setText(QStringLiteral("4448"));
    QVERIFY(field.isUndoAvailable());
    field.undo();
    QCOMPARE(field.text(), QStringLiteral("444"));
    QCOMPARE(field.cursorPosition(), 3);
    field.redo();
    QCOMPARE(field.text(), QStringLiteral("4448"));

    // Typed into the grouped text, then undone step by step.
    field.setText(QStringLiteral("4 448"));
    QTest::keyClicks(&field, QStringLiteral("9"));
    QCOMPARE(field.text(), QStringLiteral("4 4489"));
    field.undo();
    QCOMPARE(field.text(), QStringLiteral("4 448"));
    field.undo();
    QCOMPARE(field.text(), QStringLiteral("444"));

    // Another number, or a message, starts a new history.
    for (const QString& written : {QStringLiteral("4 449"), QStringLiteral("#Erreur Nbre !")}) {
        QTest::keyClicks(&field, QStringLiteral("1"));
        field.setText(written);
        QVERIFY2(!field.isUndoAvailable(), qPrintable(written));
    }
}

void TstMaskedLineEdit::passesEverythingWithoutMask()
{
    MaskedLineEdit field;
    QTest::keyClicks(&field, QStringLiteral("AB-1 2.3.4"));
    QCOMPARE(field.text(), QStringLiteral("AB-1 2.3.4"));
    QApplication::clipboard()->setText(QStringLiteral("-x"));
    field.paste();
    QCOMPARE(field.text(), QStringLiteral("AB-1 2.3.4-x"));
}

QTEST_MAIN(TstMaskedLineEdit)
#include "tst_masked_line_edit.moc"
