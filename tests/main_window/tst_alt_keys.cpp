// Alt held with a letter or a digit is a command, never text: in the fields of
// the main window, the prime list window and the preferences dialog it types
// nothing and sounds nothing, while the menu titles' access keys open their
// menus and AltGr's characters are typed. The Edit menu follows the focused
// field however it is opened.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "started_program.h"
#include "window_controls.h"

using TestSupport::mainForm;

using namespace MainWindowTests;

namespace {

// What a key could have changed in a control.
QString stateOf(const QWidget* control)
{
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return QString::number(slider->value());
    return QString();
}

// Sends a key as the window system does: to the focused control, with the
// text the keyboard layout gives it (or the one Qt's tests derive from it).
void press(QWidget* control, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (text.isEmpty())
        QTest::keyClick(control, Qt::Key(key), modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key(key), text, modifiers);
}

// Puts a field's text as a user would: focus, select all, type.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
}

const Qt::KeyboardModifiers alt = Qt::AltModifier;

} // namespace

class TstAltKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        program_.makePrimeListWindowOnRequest();
        // The menu bar's items reach their handlers, as main() binds them.
        program_.app.MenuBar1();
        program_.app.bindMenuHandlers();
    }
    void init()
    {
        window_ = program_.startActive();
        QVERIFY(window_);
    }
    void cleanup()
    {
        program_.modals.onShown = nullptr;
        delete program_.primeListWindow();
    }
    void cleanupTestCase() { program_.stop(); }

    void altWithALetterOrADigitTypesNothing_data();
    void altWithALetterOrADigitTypesNothing();
    void altGrCharactersAreTyped_data();
    void altGrCharactersAreTyped();
    void theEditMenuFollowsTheFieldAfterAnotherMenu_data();
    void theEditMenuFollowsTheFieldAfterAnotherMenu();
    void theFieldGetsTheFocusBackAfterAnItemsDialog();

private:
    StartedProgram program_;
    WinMain* window_ = nullptr;
};

void TstAltKeys::altWithALetterOrADigitTypesNothing_data()
{
    QTest::addColumn<QString>("window");   // main, list (prime list) or prefs
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");    // what the user typed first
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");     // as the layout gives it; empty: Qt's tests' own
    QTest::addColumn<QString>("menu");     // the menu the key opens, if any

    const auto row = [](const char* name, const char* window, const char* control, const QString& typed, int key,
                        Qt::KeyboardModifiers modifiers, const QString& text = QString(), const char* menu = "") {
        QTest::newRow(name) << QString::fromLatin1(window) << QString::fromLatin1(control) << typed << key
                            << int(modifiers) << text << QString::fromLatin1(menu);
    };
    // The source-base field in base 16, where a letter is a digit.
    row("base 16, Alt+E", "main", "EditFieldBaseOrg", "1f", Qt::Key_E, alt);
    row("base 16, Alt+C", "main", "EditFieldBaseOrg", "1f", Qt::Key_C, alt);
    row("base 16, Alt+B", "main", "EditFieldBaseOrg", "1f", Qt::Key_B, alt);
    row("base 16, Alt+Shift+E", "main", "EditFieldBaseOrg", "1f", Qt::Key_E, alt | Qt::ShiftModifier, "E");
    row("base 16, Alt+1", "main", "EditFieldBaseOrg", "1f", Qt::Key_1, alt);
    row("base 16, Alt+F opens Fichier", "main", "EditFieldBaseOrg", "1f", Qt::Key_F, alt, QString(), "FichMenu");
    row("decimal, Alt+1", "main", "EditFieldNbre", "25", Qt::Key_1, alt);
    row("decimal, Alt+keypad 1", "main", "EditFieldNbre", "25", Qt::Key_1, alt | Qt::KeypadModifier);
    row("decimal, Ctrl+Alt+1", "main", "EditFieldNbre", "25", Qt::Key_1, alt | Qt::ControlModifier);
    // A digit that does not fit: the mask would refuse it with a beep.
    row("decimal full, Alt+9", "main", "EditFieldNbre", "999999999999", Qt::Key_9, alt);
    row("decimal, Alt+D opens Édition", "main", "EditFieldNbre", "25", Qt::Key_D, alt, QString(), "EditMenu");
    row("currency, Alt+E", "main", "EditFieldMonnaie", "euro", Qt::Key_E, alt);
    row("currency, Alt+Q", "main", "EditFieldMonnaies", "euros", Qt::Key_Q, alt);
    row("currency, Alt+Z", "main", "EditFieldCentime", "centime", Qt::Key_Z, alt);
    row("currency, Alt+1", "main", "EditFieldCentimes", "centimes", Qt::Key_1, alt);
    // The é key of a French keyboard.
    row("currency, Alt+é", "main", "EditFieldMonnaie", "euro", Qt::Key_Eacute, alt, QStringLiteral(u"é"));
    row("currency, Alt+A opens Aide", "main", "EditFieldCentime", "centime", Qt::Key_A, alt, QString(), "AideMenu");
    row("list end, Alt+1", "list", "EditFieldFin", "100", Qt::Key_1, alt);
    row("list end, Alt+E", "list", "EditFieldFin", "100", Qt::Key_E, alt);
    row("list from, Alt+1", "list", "EditFieldAffDu", "1", Qt::Key_1, alt);
    row("list to, Alt+2", "list", "EditFieldAffAu", "2", Qt::Key_2, alt);
    row("list per line, Alt+1", "list", "EditFieldNbNbresLigne", "10", Qt::Key_1, alt);
    row("prefs check box, Alt+E", "prefs", "CheckBoxAutoUpdt", "", Qt::Key_E, alt);
    row("prefs check box, Alt+1", "prefs", "CheckBoxAutoUpdt", "", Qt::Key_1, alt);
    row("prefs volume, Alt+1", "prefs", "SliderVol", "", Qt::Key_1, alt);
    row("prefs volume, Alt+Z", "prefs", "SliderVol", "", Qt::Key_Z, alt);
}

void TstAltKeys::altWithALetterOrADigitTypesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, menu);
    mainForm(window_).PopupMenuBaseOrg->setCurrentIndex(16 - 2);

    QString before;
    QString after;
    const auto pressIn = [&](QWidget* target) {
        if (auto* field = qobject_cast<QLineEdit*>(target))
            typeInto(field, typed);
        target->setFocus(Qt::MouseFocusReason);
        before = stateOf(target);
        press(target, key, Qt::KeyboardModifiers(modifiers), text);
        after = stateOf(target);
    };

    if (window == QLatin1String("prefs")) {
        // The dialog is modal: the key is pressed while it shows.
        bool shown = false;
        program_.modals.onShown = [&](QDialog* dialog) {
            shown = true;
            pressIn(dialog->findChild<QWidget*>(control));
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        emit program_.app.preferencesDialogRequested();
        program_.modals.onShown = nullptr;
        QVERIFY(shown);
    } else {
        QWidget* top = window_;
        if (window == QLatin1String("list")) {
            program_.app.WinNbresPremiers();
            top = program_.primeListWindow();
            QVERIFY(top);
            top->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(top));
        }
        QWidget* target = top->findChild<QWidget*>(control);
        QVERIFY(target);
        pressIn(target);
        if (!menu.isEmpty()) {
            // An access key: its menu opens; Escape closes it and a second
            // one leaves the bar for the field.
            QTRY_COMPARE(QApplication::activePopupWidget(), program_.app.MenuBar1()->findChild<QMenu*>(menu));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(target->hasFocus());
        }
        QVERIFY(!QApplication::activePopupWidget());
    }

    QCOMPARE(after, before);
    QCOMPARE(program_.seams.beeper.count(), 0);
}

// AltGr is not Alt: X11 reports its level without the Alt modifier, and its
// characters are typed as usual, letters included.
void TstAltKeys::altGrCharactersAreTyped_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("ł, AltGr as X11 reports it") << int(Qt::GroupSwitchModifier) << 0x141 << QStringLiteral(u"ł");
    QTest::newRow("ł, no modifier") << int(Qt::NoModifier) << 0x141 << QStringLiteral(u"ł");
    QTest::newRow("€, AltGr as X11 reports it") << int(Qt::GroupSwitchModifier) << 0x20AC
                                                << QStringLiteral(u"€");
}

void TstAltKeys::altGrCharactersAreTyped()
{
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(QString, text);
    QLineEdit* field = mainForm(window_).EditFieldMonnaie;
    typeInto(field, QStringLiteral("z"));
    press(field, key, Qt::KeyboardModifiers(modifiers), text);
    QTest::keyClicks(field, QStringLiteral("oty"));
    QCOMPARE(field->text(), QStringLiteral("z") + text + QStringLiteral("oty"));
    QCOMPARE(program_.seams.beeper.count(), 0);
}

// Opened from the keyboard, the menu bar takes the focus and keeps it from
// one menu to the next; the Edit menu still shows what the field it came from
// allows, and its items act there.
void TstAltKeys::theEditMenuFollowsTheFieldAfterAnotherMenu_data()
{
    QTest::addColumn<bool>("fromAnotherMenu");
    QTest::newRow("Alt+D") << false;
    QTest::newRow("Alt+F, Escape, Alt+D") << true;
}

void TstAltKeys::theEditMenuFollowsTheFieldAfterAnotherMenu()
{
    QFETCH(bool, fromAnotherMenu);
    QLineEdit* field = mainForm(window_).EditFieldCentime;
    typeInto(field, QStringLiteral("centimes"));
    QApplication::clipboard()->setText(QStringLiteral("cent"));
    QMenuBar* bar = program_.app.MenuBar1();
    auto* edit = bar->findChild<QMenu*>(QStringLiteral("EditMenu"));

    if (fromAnotherMenu) {
        QTest::keyClick(field, Qt::Key_F, alt);
        QTRY_COMPARE(QApplication::activePopupWidget(), bar->findChild<QMenu*>(QStringLiteral("FichMenu")));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), bar);
        QTest::keyClick(bar, Qt::Key_D, alt);
    } else {
        QTest::keyClick(field, Qt::Key_D, alt);
    }
    QTRY_COMPARE(QApplication::activePopupWidget(), edit);

    QStringList enabled;
    for (const QAction* item : edit->actions())
        if (item->objectName().startsWith(QLatin1String("Edit")) && item->isEnabled())
            enabled << item->objectName();
    QCOMPARE(enabled, (QStringList{"EditUndo", "EditPaste", "EditSelectAll"}));

    // Annuler, by its access key: the field gets the focus back, then the
    // item acts on it.
    QTest::keyClick(edit, Qt::Key_A);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("centime"));
    QCOMPARE(program_.seams.beeper.count(), 0);
}

// Préférences, chosen from the Edit menu opened after another menu: once its
// dialog has closed, keys reach the field again, not the bar.
void TstAltKeys::theFieldGetsTheFocusBackAfterAnItemsDialog()
{
    QLineEdit* field = mainForm(window_).EditFieldCentime;
    field->setFocus(Qt::MouseFocusReason);
    QMenuBar* bar = program_.app.MenuBar1();
    QTest::keyClick(field, Qt::Key_F, alt);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(bar, Qt::Key_D, alt);
    auto* edit = bar->findChild<QMenu*>(QStringLiteral("EditMenu"));
    QTRY_COMPARE(QApplication::activePopupWidget(), edit);
    bool shown = false;
    program_.modals.onShown = [&](QDialog* dialog) {
        shown = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    };

    edit->setActiveAction(program_.app.menuItem(QStringLiteral("ApplePrefs")));
    QTest::keyClick(edit, Qt::Key_Return);

    QTRY_VERIFY(shown);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(window_->focusWidget(), field);
}

QTEST_MAIN(TstAltKeys)
#include "tst_alt_keys.moc"
