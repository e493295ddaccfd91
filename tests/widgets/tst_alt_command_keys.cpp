// Alt with a letter or a digit types nothing into any kind of text control,
// while other keys type as before and the menus keep their letter keys.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

#include "alt_command_keys.h"

namespace {

// Gives the text a control shows, whatever its class, so that one comparison serves all rows. A
// kind of control added to the rows needs a branch here: the empty string at the end would
// otherwise satisfy the rows that expect nothing typed.
QString textOf(const QWidget* control)
{
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(control))
        return area->toPlainText();
    if (auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    return QString();
}

} // namespace

class TstAltCommandKeys : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, so the filter is installed once at a
    // time. On the application object it sees a key before the control or menu that receives it.
    void init() { qApp->installEventFilter(&filter_); }
    void cleanup() { qApp->removeEventFilter(&filter_); }

    void typesOnlyWithoutAlt_data();
    void typesOnlyWithoutAlt();
    void menusKeepTheirLetterKeys();

private:
    AltCommandKeys filter_;
};

void TstAltCommandKeys::typesOnlyWithoutAlt_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");   // what goes in; empty: nothing

    // Gives each kind of control the same six cases, with the kind in the row's name, as in "line
    // edit, Alt+E".
    const auto rows = [](const char* control) {
        const auto row = [control](const char* name, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                                   const QString& typed) {
            QTest::addRow("%s, %s", control, name)
                << QString::fromLatin1(control) << key << int(modifiers) << text << typed;
        };
        row("Alt+E", Qt::Key_E, Qt::AltModifier, "e", "");
        row("Alt+1", Qt::Key_1, Qt::AltModifier, "1", "");
        row("Alt+Shift+É", Qt::Key_Eacute, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral(u"É"), "");
        row("Ctrl+Alt+1", Qt::Key_1, Qt::AltModifier | Qt::ControlModifier, "1", "");
        row("7", Qt::Key_7, Qt::NoModifier, "7", "7");
        // AltGr comes as GroupSwitchModifier, not AltModifier, so its character must still go in.
        row("AltGr+ł", 0x141, Qt::GroupSwitchModifier, QStringLiteral(u"ł"), QStringLiteral(u"ł"));
    };
    rows("line edit");
    rows("text area");
    rows("editable box");
    // The spin box has its own rows because it takes only numbers: it would refuse "ł" with or
    // without the filter.
    QTest::newRow("spin box, Alt+4") << "spin box" << int(Qt::Key_4) << int(Qt::AltModifier) << "4" << "";
    QTest::newRow("spin box, 4") << "spin box" << int(Qt::Key_4) << int(Qt::NoModifier) << "4" << "4";
}

void TstAltCommandKeys::typesOnlyWithoutAlt()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QWidget window;
    // Declared after window, so it is destroyed first and leaves its parent before the parent
    // deletes its children.
    std::unique_ptr<QWidget> made;
    if (control == QLatin1String("line edit")) {
        made = std::make_unique<QLineEdit>(&window);
    } else if (control == QLatin1String("text area")) {
        made = std::make_unique<QPlainTextEdit>(&window);
    } else if (control == QLatin1String("editable box")) {
        auto box = std::make_unique<QComboBox>(&window);
        box->setEditable(true);
        made = std::move(box);
    } else {
        auto spin = std::make_unique<QSpinBox>(&window);
        spin->setRange(0, 99);
        // The blank is trimmed from both readings, so typing 4 is expected to give "4"; with a
        // visible 0 it would be "04".
        spin->setSpecialValueText(QStringLiteral(" "));   // 0 shows as nothing
        made = std::move(spin);
    }
    window.show();
    // The focus is real only in an active window, hence the wait before setFocus().
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    made->setFocus();
    const QString before = textOf(made.get()).trimmed();

    // Takes the text apart from the key code, as a keyboard layout would supply it.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));

    QCOMPARE(textOf(made.get()).trimmed(), before + typed);
}

// A menu's letter keys are its own, with Alt held too, as Qt's menus take them.
void TstAltCommandKeys::menusKeepTheirLetterKeys()
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QMenu menu(&window);
    QAction* quit = menu.addAction(QStringLiteral("&Quitter"));
    QSignalSpy triggered(quit, &QAction::triggered);
    // popup() returns at once, where exec() would block the test.
    menu.popup(window.geometry().center());
    QTRY_COMPARE(QApplication::activePopupWidget(), &menu);

    // The filter from init() is still installed, so this shows that it lets the menu's key
    // through.
    QTest::keyClick(&menu, Qt::Key_Q, Qt::AltModifier);

    QCOMPARE(triggered.count(), 1);
}

QTEST_MAIN(TstAltCommandKeys)
#include "tst_alt_command_keys.moc"
