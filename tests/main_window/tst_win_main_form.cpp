// The main window's form: every control by name, class and place, the fixed
// size and colours, and the order of the Tab key.
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "fake_prime_list_window.h"
#include "masked_line_edit.h"
#include "radio_group.h"
#include "segmented_button.h"
#include "started_program.h"
#include "url_connection.h"
#include "window_controls.h"

using TestSupport::mainForm;

using MainWindowTests::StartedProgram;

// Compares the finished window with tables and texts written out here, looking controls, timers
// and the connection up by object name, which is also the tag of the data row. Further tests send
// keys and clicks to check the Tab order and the list segment. One program, started in
// initTestCase, serves the tests in their declared order, so the first ones see the window as it
// starts. Field texts, palette and list segment are put back by the tests that change them,
// provided no check fails on the way.
class TstWinMainForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void placesEveryControl_data();
    void placesEveryControl();
    void hasItsTimersThreadAndConnection_data();
    void hasItsTimersThreadAndConnection();
    void keepsItsSize();
    void tabVisitsTheInputsInOrder();
    void fieldsTakePastesOfAnyLength();
    void keepsFieldColoursInTheDarkAppearance();
    void drawsTheCopySign();
    void fixesDesignTexts();
    void pressTogglesTheListSegment();

private:
    std::unique_ptr<StartedProgram> program_;
    WinMain* window_ = nullptr;
};

void TstWinMainForm::initTestCase()
{
    program_ = std::make_unique<StartedProgram>();
    window_ = program_->start();
    // Visibility and focus checks need a shown window: a child of a hidden one reports itself as
    // not visible.
    QVERIFY(window_->isVisible());
}

void TstWinMainForm::cleanupTestCase()
{
    // Takes the program down while the application object still exists. window_ must not be used
    // after this.
    program_.reset();
}

void TstWinMainForm::placesEveryControl_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");   // in the content area
    // Empty stands for the content area itself.
    QTest::addColumn<QString>("container");
    QTest::addColumn<bool>("visible");

    // The name becomes the row's tag, and the test looks the control up by it. Left and top count
    // from the content area even inside a group box: EditFieldMonnaies at 36, 507 sits at 16, 122
    // within GroupBoxLettre, whose corner is at 20, 385.
    const auto row = [](const char* name, const char* cls, int l, int t, int w, int h, const char* container,
                        bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QRect(l, t, w, h) << QString::fromLatin1(container)
                            << visible;
    };
    row("EditFieldNbre", "MaskedLineEdit", 36, 14, 320, 22, "");
    row("GroupBoxLettre", "QGroupBox", 20, 385, 510, 184, "");
    row("PushButtonPressPapLettr", "QPushButton", 482, 507, 32, 20, "GroupBoxLettre");
    row("EditFieldMonnaies", "QLineEdit", 36, 507, 80, 22, "GroupBoxLettre");
    row("EditFieldMonnaie", "QLineEdit", 128, 507, 80, 22, "GroupBoxLettre");
    row("EditFieldCentimes", "QLineEdit", 230, 507, 80, 22, "GroupBoxLettre");
    row("EditFieldCentime", "QLineEdit", 322, 507, 80, 22, "GroupBoxLettre");
    row("TxtAreaLettres", "QTextEdit", 36, 415, 478, 80, "GroupBoxLettre");
    row("CheckBoxMajusc", "QCheckBox", 36, 538, 272, 20, "GroupBoxLettre");
    row("PopupMenuLg", "QComboBox", 398, 538, 80, 20, "GroupBoxLettre");
    row("CheckBoxTrUnion", "QCheckBox", 322, 538, 48, 20, "GroupBoxLettre");
    row("GroupBox1", "QGroupBox", 20, 57, 510, 128, "");
    row("PopupMenuBaseOrg", "QComboBox", 368, 87, 100, 20, "GroupBox1");
    row("PopupMenuBaseDest", "QComboBox", 368, 122, 100, 20, "GroupBox1");
    row("PushButtonPressPapBOrg", "QPushButton", 482, 86, 32, 20, "GroupBox1");
    row("PushButtonPressPapBDest", "QPushButton", 482, 121, 32, 20, "GroupBox1");
    row("EditFieldBaseDest", "QLineEdit", 36, 121, 320, 22, "GroupBox1");
    row("EditFieldBaseOrg", "QLineEdit", 36, 86, 320, 22, "GroupBox1");
    row("RadGrp09AZ", "RadioGroup", 36, 155, 300, 20, "GroupBox1");
    row("GroupBox2", "QGroupBox", 20, 207, 510, 156, "");
    row("PushButtDecomposer", "QPushButton", 36, 330, 107, 20, "GroupBox2");
    row("PushButtonPressPapPrem", "QPushButton", 482, 329, 32, 20, "GroupBox2");
    row("TxtAreaDecomp1er", "QTextEdit", 36, 237, 478, 80, "GroupBox2");
    row("SegButtListNb1ers", "SegmentedButton", 153, 329, 100, 24, "GroupBox2");
    row("StaticTextEnBase10", "QLabel", 368, 15, 104, 20, "");
    row("CheckBoxFormatAuto", "QCheckBox", 366, 34, 128, 20, "");
    // The one row that starts hidden, as the wheel shows itself during a background run. QWidget
    // as its class accepts whatever widget draws it.
    row("ProgressWheel1", "QWidget", 514, 14, 16, 16, "", false);
}

void TstWinMainForm::placesEveryControl()
{
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, container);
    QFETCH(bool, visible);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Searches all levels below the window. A size of 1 rules out a missing control as well as two
    // of the same name.
    const QList<QWidget*> found = window_->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    // inherits() also accepts a derived class, so a row may name a base class.
    QVERIFY2(control->inherits(className.toLatin1().constData()), control->metaObject()->className());

    QWidget* content = window_->centralWidget();
    // mapTo carries the control's own corner up through its parents into content coordinates. It
    // requires the content area to be an ancestor of the control.
    QCOMPARE(QRect(control->mapTo(content, QPoint(0, 0)), control->size()), geometry);
    const QWidget* parent = control->parentWidget();
    // Looks at the direct parent: a control that merely lies over a group box without belonging to
    // it fails.
    QCOMPARE(parent == content ? QString() : parent->objectName(), container);
    QCOMPARE(control->isVisible(), visible);
    // The Decompose button is the single exception: it waits for an invitation. The hidden wheel
    // counts as enabled too.
    QCOMPARE(control->isEnabled(), name != QLatin1String("PushButtDecomposer"));
}

void TstWinMainForm::hasItsTimersThreadAndConnection_data()
{
    QTest::addColumn<int>("periodMs");   // -1: not a timer
    // In milliseconds. The rows below are timers, except the connection, whose -1 sends the test
    // to the class check instead.
    QTest::newRow("TimerTempo") << 20;
    QTest::newRow("TimerVerMaJ") << 1;
    QTest::newRow("TimerQuit") << 10;
    QTest::newRow("TimerThr") << 1;
    QTest::newRow("URLCnctVerMaJ") << -1;
}

void TstWinMainForm::hasItsTimersThreadAndConnection()
{
    QFETCH(int, periodMs);
    // Asks for a plain QObject, since neither a timer nor the connection is a widget.
    QObject* found = window_->findChild<QObject*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(found != nullptr);
    if (periodMs < 0) {
        QVERIFY(qobject_cast<UrlConnection*>(found));
        return;
    }
    auto* timer = qobject_cast<QTimer*>(found);
    QVERIFY(timer != nullptr);
    QCOMPARE(timer->interval(), periodMs);
    // A single-shot timer that is to go on has to be started again by its handler; the window's
    // tests read isActive() in that sense.
    QVERIFY(timer->isSingleShot());
}

void TstWinMainForm::keepsItsSize()
{
    QCOMPARE(window_->centralWidget()->size(), QSize(550, 594));
    // Equal smallest and largest sizes leave the user nothing to resize.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Zorvane"));
    // Compares pointers: the window must carry the very menu bar that the application object
    // holds.
    QVERIFY(window_->menuBar() == program_->app.MenuBar1());

    // Neither full screen nor maximised, however asked: the window stays as it was.
    const QRect geometry = window_->geometry();
    for (Qt::WindowState state : {Qt::WindowFullScreen, Qt::WindowMaximized}) {
        window_->setWindowState(state);
        // The window system may answer a change of state later, so the check is repeated until the
        // window is back to normal.
        QTRY_COMPARE(window_->windowState(), Qt::WindowNoState);
        QCOMPARE(window_->geometry(), geometry);
    }
    // A second way in beside setWindowState: it also shows the window, which is why its visibility
    // is checked at the end.
    window_->showFullScreen();
    QTRY_COMPARE(window_->windowState(), Qt::WindowNoState);
    QCOMPARE(window_->geometry(), geometry);
    QVERIFY(window_->isVisible());
}

void TstWinMainForm::tabVisitsTheInputsInOrder()
{
    // Without an active window focusWidget() is null, and there would be nothing to send the keys
    // to.
    QApplication::setActiveWindow(window_);
    QVERIFY(QTest::qWaitForWindowActive(window_));
    mainForm(window_).EditFieldNbre->setFocus();
    QCOMPARE(QApplication::focusWidget(), mainForm(window_).EditFieldNbre);

    // The named control that holds the focus (a radio button stands for its group).
    const auto focusedControl = [] {
        // Climbs from the focused widget to the first one with a name. A radio button thus comes
        // out as RadGrp09AZ.
        for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
            if (!w->objectName().isEmpty())
                return w->objectName();
        }
        // Without focus, or without a name on the way up, the visit shows as an empty entry in the
        // comparison.
        return QString();
    };
    // Ten presses lead once round the circle and back to the decimal field. The copy buttons, the
    // base menus, the format box and the read-only result fields are not stops.
    const QStringList expected{"EditFieldBaseOrg",  "RadGrp09AZ",       "EditFieldMonnaies", "EditFieldMonnaie",
                               "EditFieldCentimes", "EditFieldCentime", "CheckBoxMajusc",    "PopupMenuLg",
                               "CheckBoxTrUnion",   "EditFieldNbre"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // The focused widget is asked for again at each press, so the key goes to the control just
        // reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
    }
    QCOMPARE(visited, expected);

    // The group is one stop, on the selected button, whichever it is and
    // however it was chosen; backwards too.
    RadioGroup* alphabet = mainForm(window_).RadGrp09AZ;
    QCOMPARE(QApplication::focusWidget(), mainForm(window_).EditFieldNbre);
    // Going to 1, to 0 and back to 1 makes each button the selected one after the other had been,
    // whatever the selection was before.
    for (int selected : {1, 0, 1}) {
        alphabet->setSelectedIndex(selected);
        mainForm(window_).EditFieldBaseOrg->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab must land on the selected button even when it is the second of the group.
        QCOMPARE(QApplication::focusWidget(), alphabet->button(selected));
        // One more Tab leaves the group at once, without stopping at the other button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), mainForm(window_).EditFieldMonnaies);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // Coming from below, the stop is again the selected button and not the last one.
        QCOMPARE(QApplication::focusWidget(), alphabet->button(selected));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), mainForm(window_).EditFieldBaseOrg);
    }
}

void TstWinMainForm::fieldsTakePastesOfAnyLength()
{
    // Longer than the 32 767 characters a QLineEdit takes by default, so a field that kept that
    // limit would cut the paste.
    const QString longText(40'000, QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(longText);
    const auto form = mainForm(window_);
    // The source-base field bounds what one paste puts in (a number there is a few dozen characters at most).
    for (QLineEdit* field : {form.EditFieldMonnaies, form.EditFieldMonnaie, form.EditFieldCentimes, form.EditFieldCentime}) {
        const QString before = field->text();
        // paste() inserts at the cursor; on an emptied field the length must be that of the
        // clipboard text alone.
        field->clear();
        field->paste();
        QCOMPARE(field->text().size(), longText.size());
        // Puts the starting text back for the tests that follow.
        field->setText(before);
    }
}

void TstWinMainForm::keepsFieldColoursInTheDarkAppearance()
{
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    // A new application palette reaches the widgets wherever they have set no colours of their
    // own, so a field without its own white and black would turn dark here.
    QApplication::setPalette(dark);

    const QStringList whiteControls{"EditFieldNbre",     "EditFieldMonnaies", "EditFieldMonnaie",
                                    "EditFieldCentimes", "EditFieldCentime",  "EditFieldBaseDest",
                                    "EditFieldBaseOrg",  "TxtAreaLettres",    "TxtAreaDecomp1er"};
    for (const QString& name : whiteControls) {
        const QWidget* control = window_->findChild<QWidget*>(name);
        // Base and text are checked as a pair: a field that fixed just one of them could end up
        // with light text on white.
        QCOMPARE(control->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        QCOMPARE(control->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    }
    QCOMPARE(mainForm(window_).StaticTextEnBase10->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Later tests share the application and would otherwise see the dark colours.
    QApplication::setPalette(light);
}

void TstWinMainForm::drawsTheCopySign()
{
    for (const char* name : {"PushButtonPressPapLettr", "PushButtonPressPapBOrg", "PushButtonPressPapBDest",
                             "PushButtonPressPapPrem"}) {
        QPushButton* button = window_->findChild<QPushButton*>(QLatin1String(name));
        QCOMPARE(button->text(), QStringLiteral("⧉"));
        QVERIFY(!button->isDefault() && !button->autoDefault());
        // The text property alone does not prove that something is drawn. An empty button of the
        // same size gives the picture to differ from, so the size cannot cause the difference.
        QPushButton blank;
        blank.resize(button->size());
        QVERIFY(button->grab().toImage() != blank.grab().toImage());
    }
}

void TstWinMainForm::fixesDesignTexts()
{
    QCOMPARE(mainForm(window_).RadGrp09AZ->button(0)->text(), QStringLiteral("01…89AB…YZ"));
    QCOMPARE(mainForm(window_).RadGrp09AZ->button(1)->text(), QStringLiteral("AB…YZ01…89"));
    QCOMPARE(mainForm(window_).CheckBoxTrUnion->text(), QStringLiteral("-"));
    QCOMPARE(mainForm(window_).GroupBoxLettre->title(), QStringLiteral("Conversion en Lettres"));
    QCOMPARE(mainForm(window_).GroupBox1->title(), QStringLiteral("Conversion de Base"));
    QCOMPARE(mainForm(window_).GroupBox2->title(), QStringLiteral("Décomposition en Nombres Premiers"));
    QCOMPARE(mainForm(window_).PushButtDecomposer->text(), QStringLiteral("Décomposer"));
    QVERIFY(!mainForm(window_).PushButtDecomposer->isEnabled());
    QCOMPARE(mainForm(window_).CheckBoxMajusc->text(), QStringLiteral("Première lettre en majuscule"));
    QCOMPARE(mainForm(window_).CheckBoxFormatAuto->text(), QStringLiteral("Format Auto"));
    // Its one segment has index 0, the index used throughout pressTogglesTheListSegment.
    QCOMPARE(mainForm(window_).SegButtListNb1ers->segmentCount(), 1);
    // Twelve places before the point and two after it, so the largest whole number the field takes
    // is 999 999 999 999.
    QCOMPARE(mainForm(window_).EditFieldNbre->mask(), QStringLiteral("999999999999.99"));
    QVERIFY(mainForm(window_).EditFieldBaseDest->isReadOnly());
    QVERIFY(mainForm(window_).TxtAreaLettres->isReadOnly() && mainForm(window_).TxtAreaDecomp1er->isReadOnly());
    // There are two of these labels, 0 and 1. An index past them gives a null pointer, so a caller
    // that counts on can stop there.
    QVERIFY(window_->LabBlockUI(0) != nullptr && window_->LabBlockUI(1) != nullptr);
    QVERIFY(window_->LabBlockUI(2) == nullptr);
    QVERIFY(!window_->LabBlockUI(0)->isVisible());
    QCOMPARE(App::instance()->NbreNbPparLigne, std::int16_t(10));
}

void TstWinMainForm::pressTogglesTheListSegment()
{
    SegmentedButton* list = mainForm(window_).SegButtListNb1ers;
    QSignalSpy pressed(list, &SegmentedButton::pressed);
    // The segment is a push button inside the control; the clicks go to it and not to the
    // surrounding widget.
    auto* segment = list->findChild<QPushButton*>();
    QCOMPARE(segment->text(), QStringLiteral("Liste Nb 1ers"));
    QVERIFY(!list->isSegmentSelected(0));
    // A prime list window that opens and closes.
    TestSupport::FakePrimeListWindow::Factory primeLists;
    // The factory has to exist before this click, because the press makes a prime list window and
    // would otherwise not get the fake one.
    QTest::mouseClick(segment, Qt::LeftButton);
    QVERIFY(list->isSegmentSelected(0));
    // The second press closes the window made by the first.
    QTest::mouseClick(segment, Qt::LeftButton);
    QVERIFY(!list->isSegmentSelected(0));
    QCOMPARE(pressed.count(), 2);
    // The signal carries the index of the segment.
    QCOMPARE(pressed.first().first().toInt(), 0);
    list->setSegmentSelected(0, true);   // the program's own selection is no press
    QCOMPARE(pressed.count(), 2);
    list->setSegmentSelected(0, false);
    // One window in all: neither the closing press nor the selections set by the program made
    // another.
    QCOMPARE(primeLists.made, 1);
}

QTEST_MAIN(TstWinMainForm)
#include "tst_win_main_form.moc"
