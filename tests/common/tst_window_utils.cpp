/*
 * Exercises the window helpers on real Qt widgets: the vertical shift of controls by class, the
 * removal of focus from a segmented button, the hidden pair of blocker labels, and the message
 * about windows that are open too early. Tests that may raise a message or a beep create a
 * SeamFakes first and read what it collected afterwards. Widgets made with new belong to the
 * window they are given and go with it at the end of the test.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "fakes.h"
#include "fncts_windows.h"
#include "lab_block_ui.h"
#include "segmented_button.h"

using TestSupport::SeamFakes;

namespace {

using Factory = std::function<QWidget*(QWidget*)>;

} // namespace

// Lets a Factory travel through a QVariant, which addColumn and QFETCH need for a column type. The
// macro specializes a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Factory)

class TestWindowUtils : public QObject {
    Q_OBJECT

private slots:
    void movesControlsByClass_data();
    void movesControlsByClass();
    void shiftsNestedControlsOnceOnly();
    void focusLeavesSegmentedButton_data();
    void focusLeavesSegmentedButton();
    void blockerLabelPair();
    void blockerLabelComplains_data();
    void blockerLabelComplains();
    void activationNoticeChangesNothing();
    void namesWindowsOpenTooEarly();
};

void TestWindowUtils::movesControlsByClass_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<int>("shift");

    // Each row stores a function instead of a widget, because the parent window does not exist
    // until the test body runs.
    QTest::newRow("text field") << Factory([](QWidget* w) { return new QLineEdit(w); }) << 0;
    QTest::newRow("text area") << Factory([](QWidget* w) { return new QTextEdit(w); }) << 0;
    QTest::newRow("plain text area") << Factory([](QWidget* w) { return new QPlainTextEdit(w); }) << 0;
    QTest::newRow("label") << Factory([](QWidget* w) { return new QLabel(w); }) << 0;
    QTest::newRow("blocker label") << Factory([](QWidget* w) { return new UiBlockerLabel(w, 0); }) << 0;
    // Sliders and progress bars are the classes here with a shift, 2 and 3 pixels down; the other
    // rows guard against moving a control that should stay.
    QTest::newRow("slider") << Factory([](QWidget* w) { return new QSlider(Qt::Horizontal, w); }) << 2;
    QTest::newRow("progress bar") << Factory([](QWidget* w) { return new QProgressBar(w); }) << 3;
    QTest::newRow("up-down arrows") << Factory([](QWidget* w) { return new QSpinBox(w); }) << 0;
    QTest::newRow("push button") << Factory([](QWidget* w) { return new QPushButton(w); }) << 0;
    QTest::newRow("check box") << Factory([](QWidget* w) { return new QCheckBox(w); }) << 0;
    QTest::newRow("popup menu") << Factory([](QWidget* w) { return new QComboBox(w); }) << 0;
    QTest::newRow("segmented button") << Factory([](QWidget* w) { return new SegmentedButton(w); }) << 0;
}

void TestWindowUtils::movesControlsByClass()
{
    QFETCH(Factory, make);
    QFETCH(int, shift);
    QWidget window;
    QWidget* control = make(&window);
    control->move(30, 40);
    Fncts::DecPosCtrl(&window);
    // The x position has to stay at 30. For a slider, y goes from 40 to 42.
    QCOMPARE(control->pos(), QPoint(30, 40 + shift));
}

void TestWindowUtils::shiftsNestedControlsOnceOnly()
{
    QWidget window;
    auto* group = new QGroupBox(&window);
    group->move(10, 10);
    auto* slider = new QSlider(Qt::Horizontal, group);
    slider->move(5, 20);
    auto* bar = new QProgressBar(&window);
    bar->move(0, 100);

    Fncts::DecPosCtrl(&window);
    // The second call must add nothing: the slider stays at 20 + 2 = 22 instead of reaching 24,
    // and the bar at 103 instead of 106. The slider also shows that controls inside a group are
    // reached, while the group itself keeps its place.
    Fncts::DecPosCtrl(&window);
    QCOMPARE(group->pos(), QPoint(10, 10));
    QCOMPARE(slider->pos(), QPoint(5, 22));
    QCOMPARE(bar->pos(), QPoint(0, 103));
}

void TestWindowUtils::focusLeavesSegmentedButton_data()
{
    QTest::addColumn<QString>("focusOn");
    QTest::addColumn<QString>("expected");   // "window" or a control's name
    QTest::newRow("segmented button") << "segmented" << "window";
    QTest::newRow("segment of the button") << "segment" << "window";
    QTest::newRow("number field") << "EditFieldNbre" << "EditFieldNbre";
    QTest::newRow("nothing") << "" << "window";
}

void TestWindowUtils::focusLeavesSegmentedButton()
{
    QFETCH(QString, focusOn);
    QFETCH(QString, expected);
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setObjectName("EditFieldNbre");
    auto* segmented = new SegmentedButton(&window);
    segmented->setObjectName("segmented");
    // The segment has to exist before findChild looks for a QPushButton, or the result would be
    // null and naming it would crash.
    segmented->addSegment(QStringLiteral("Liste"), 60);
    // A click leaves the focus on the segment, a part of the button.
    segmented->findChild<QPushButton*>()->setObjectName("segment");
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is set for the active window, so without this wait the last
    // check could pass without testing anything.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (!focusOn.isEmpty()) {
        window.findChild<QWidget*>(focusOn)->setFocus();
    } else if (QWidget* current = window.focusWidget()) {
        // Showing the window may already have put the focus on a child; the "nothing" row needs to
        // start without one.
        current->clearFocus();
    }

    Fncts::WrkArrSegButBugF(&window);

    QWidget* focused = window.focusWidget();
    // "window" accepts two outcomes, no focus widget or the window itself, since both take the
    // focus off the button.
    if (expected == "window")
        QVERIFY(focused == nullptr || focused == &window);
    else
        QCOMPARE(focused ? focused->objectName() : QString(), expected);
    QVERIFY(!segmented->hasFocus() && !segmented->isAncestorOf(QApplication::focusWidget()));
}

void TestWindowUtils::blockerLabelPair()
{
    SeamFakes fakes;
    for (int opening = 0; opening < 2; ++opening) {   // each opening builds a fresh window
        QWidget window;
        UiBlockerLabel::attach(&window);
        window.show();

        // The indexes below rely on findChildren listing the first label before its copy.
        const auto members = window.findChildren<QLabel*>();
        QCOMPARE(members.size(), 2);
        QCOMPARE(members[0]->objectName(), QString("LabBlockUI"));
        QCOMPARE(members[1]->objectName(), QString("LabBlockUI1"));
        for (QLabel* member : members) {
            // Showing a window also shows the children that were not hidden explicitly, so this
            // holds only if the labels were hidden on purpose.
            QVERIFY(member->isHidden());
            QCOMPARE(member->text(), QString(" "));
            QCOMPARE(member->geometry(), QRect(0, 0, 16, 16));
            QCOMPARE(member->alignment(), Qt::AlignCenter);
            QCOMPARE(member->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
        QCOMPARE(UiBlockerLabel::member(&window, 1), members[1]);

        // Opening again never makes a copy of the copy.
        UiBlockerLabel::opening(&window, UiBlockerLabel::member(&window, 0));
        QCOMPARE(window.findChildren<QLabel*>().size(), 2);
    }
    QVERIFY(fakes.dialogs.messageBoxes.isEmpty());
}

void TestWindowUtils::blockerLabelComplains_data()
{
    QTest::addColumn<bool>("memberTwo");
    QTest::addColumn<QString>("message");
    QTest::newRow("member 0 not on the window")
        << false << "Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil";
    QTest::newRow("member 2 exists")
        << true << "Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(2) is not Nil";
}

void TestWindowUtils::blockerLabelComplains()
{
    QFETCH(bool, memberTwo);
    QFETCH(QString, message);
    SeamFakes fakes;
    QWidget window;
    if (memberTwo) {
        auto* member0 = UiBlockerLabel::attach(&window);
        // The pair is complete at this point; the extra label with index 2 is what the next
        // opening has to report.
        new UiBlockerLabel(&window, 2);
        UiBlockerLabel::opening(&window, member0);
    } else {
        QWidget elsewhere;
        // Both labels are declared after their parents, so they are destroyed first and leave the
        // parent's child list. In the reverse order the parent would try to delete an object on
        // the stack.
        QLabel member0(&elsewhere);
        QLabel member1(&window);
        // The call returns true although it complains, and it still names the second label. The
        // first has no name here, so the expected name is just "1".
        QVERIFY(Fncts::CmLabBlockUI(0, &window, &member0, &member1));
        QCOMPARE(member1.objectName(), member0.objectName() + "1");
    }
    QCOMPARE(fakes.dialogs.messageBoxes, QStringList{message});
}

void TestWindowUtils::activationNoticeChangesNothing()
{
    SeamFakes fakes;
    QWidget window;
    UiBlockerLabel::attach(&window);
    // With 2 as the first argument, null labels are accepted and the call returns true without a
    // message.
    QVERIFY(Fncts::CmLabBlockUI(2, &window, nullptr, nullptr));
    Fncts::WAcrashWinClose(&window);
    QCOMPARE(fakes.beeper.count(), 0);
    QVERIFY(fakes.dialogs.messageBoxes.isEmpty());
    QCOMPARE(UiBlockerLabel::member(&window, 0)->text(), QString(" "));
}

void TestWindowUtils::namesWindowsOpenTooEarly()
{
    SeamFakes fakes;
    QWidget main;
    main.setWindowTitle("Zorvane");
    main.show();
    // The list holds the windows that are allowed to be open, so a visible window on it raises no
    // message.
    Fncts::CtrlFenetrOuv({&main});
    QVERIFY(fakes.dialogs.messageBoxes.isEmpty());

    QWidget other;
    other.setWindowTitle("Liste des Nombres Premiers");
    other.show();
    Fncts::CtrlFenetrOuv({&main});
    QCOMPARE(fakes.dialogs.messageBoxes.size(), 1);
    QCOMPARE(fakes.dialogs.messageBoxes[0],
             QString("Error ! Please contact the authors, PrefsCharger, Windows launched before read "
                     "AffHelpTag !\n • 'Liste des Nombres Premiers'"));

    Fncts::CtrlFenetrOuv({});
    // The fake keeps the earlier message in its list, hence last() rather than the first entry.
    const QString all = fakes.dialogs.messageBoxes.last();
    QVERIFY(all.contains("\n • 'Zorvane'"));
    QVERIFY(all.contains("\n • 'Liste des Nombres Premiers'"));
    // Each window named adds one line break before its bullet, so two breaks mean exactly two
    // windows.
    QCOMPARE(all.count('\n'), 2);
}

QTEST_MAIN(TestWindowUtils)
#include "tst_window_utils.moc"
