// The preferences dialog: its form, its place on the main window, OK storing
// both settings and Cancel (or Escape) dropping them, and what it shows at its
// opening (tst_close_roads refuses every other road out).
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

#include "fake_main_window.h"
#include "sound.h"
#include "win_prefs.h"
#include "windows_fixture.h"
#include "window_controls.h"

using TestSupport::prefsForm;

using WindowsTests::WindowsFixture;

// Drives the preferences dialog through Qt Test and checks its form, its position, the values it
// loads and the effect of each answer. Each slot ending in _data fills a table, and the slot of
// the same name runs once per row, fetching its columns by name. The application object, the fakes
// and the main window are rebuilt around each row, so a stored setting can't leak into the next.
// Most tests only open the dialog; the last one runs it modally and answers it from a callback,
// which must be in place before ShowModal().
class TstWinPrefs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placesEveryControl_data();
    void placesEveryControl();
    void placedBelowTheTopOfTheMainWindow_data();
    void placedBelowTheTopOfTheMainWindow();
    void opensWithTheStoredSettings_data();
    void opensWithTheStoredSettings();
    void okStoresAndCancelDrops_data();
    void okStoresAndCancelDrops();

private:
    std::unique_ptr<WindowsFixture> fixture_;
    std::unique_ptr<TestSupport::FakeMainWindow> mainWindow_;
};

void TstWinPrefs::init()
{
    fixture_ = std::make_unique<WindowsFixture>();
    mainWindow_ = std::make_unique<TestSupport::FakeMainWindow>();
    mainWindow_->setGeometry(100, 200, 600, 400);
    fixture_->app.registerWindow(mainWindow_.get());
    // Passing true stores the volume; the tests read it back with (-1, false). The Cancel and
    // Escape rows expect to find this 80 again.
    fixture_->app.DefVolSon(80, true);
}

// The order matters: the dialog goes while the application object still exists, and the main
// window goes last because the application object was given its bare address.
void TstWinPrefs::cleanup()
{
    delete WindowsFixture::existing<WinPrefs>();
    fixture_.reset();
    mainWindow_.reset();
}

void TstWinPrefs::placesEveryControl_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    // The row's name is also the object name by which the test finds the control, so renaming a
    // row changes what it looks for.
    const auto row = [](const char* name, const char* cls, int l, int t, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QRect(l, t, w, h);
    };
    row("PushButtOk", "QPushButton", 311, 91, 69, 20);
    row("PushButtAnnuler", "QPushButton", 199, 91, 100, 20);
    row("CheckBoxAutoUpdt", "QCheckBox", 20, 14, 360, 20);
    row("LabBlockUI", "UiBlockerLabel", 0, 0, 16, 16);
    row("LabBlockUI1", "UiBlockerLabel", 0, 0, 16, 16);
    row("StTextVolume", "QLabel", 100, 46, 130, 20);
    row("SliderVol", "QSlider", 240, 48, 140, 23);   // 2 points below its design place
}

void TstWinPrefs::placesEveryControl()
{
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    WinPrefs* dialog = fixture_->open<WinPrefs>();
    const auto* control = dialog->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // An exact match on the runtime class: a subclass with its own Q_OBJECT would fail here, where
    // a qobject_cast would accept it.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->geometry(), geometry);

    QCOMPARE(dialog->size(), QSize(400, 131));
    // Equal limits mean that the user can't resize the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dialog->windowTitle(), QStringLiteral(u"Préférences"));
    QCOMPARE(prefsForm(dialog).CheckBoxAutoUpdt->text(), QStringLiteral(u"Vérifier automatiquement les mises à jour"));
    QCOMPARE(prefsForm(dialog).StTextVolume->text(), QStringLiteral("Effets sonores :"));
    QCOMPARE(prefsForm(dialog).SliderVol->minimum(), 0);
    QCOMPARE(prefsForm(dialog).SliderVol->maximum(), 100);
    QCOMPARE(prefsForm(dialog).SliderVol->pageStep(), 20);
    // isVisibleTo() tells whether the label would show along with the dialog, so the check holds
    // even if the dialog itself isn't on screen.
    QVERIFY(!dialog->LabBlockUI(0)->isVisibleTo(dialog) && dialog->LabBlockUI(2) == nullptr);
}

// Expected x is the main window's left plus half the difference in widths, kept on the display; y
// is its top plus 30. For the first row, 100 + (600 - 400) / 2 = 200 and 200 + 30 = 230.
void TstWinPrefs::placedBelowTheTopOfTheMainWindow_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QPoint>("expected");
    // Display 0 of the fakes is 1920 wide.
    QTest::newRow("centred") << QRect(100, 200, 600, 400) << QPoint(200, 230);
    // (601 - 400) / 2 is 100.5, cut to 100, and 101 + 100 = 201.
    QTest::newRow("half point dropped") << QRect(101, 200, 601, 400) << QPoint(201, 230);
    // -300 + 50 gives -250, which is held at 0.
    QTest::newRow("near the left edge") << QRect(-300, 50, 500, 400) << QPoint(0, 80);
    // 1700 + 75 gives 1775, but a dialog 400 wide must start at 1920 - 400 = 1520 at the latest.
    QTest::newRow("near the right edge") << QRect(1700, 50, 550, 400) << QPoint(1520, 80);
}

void TstWinPrefs::placedBelowTheTopOfTheMainWindow()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QPoint, expected);
    mainWindow_->setGeometry(mainWindow);
    WinPrefs* dialog = fixture_->open<WinPrefs>();
    QCOMPARE(dialog->geometry().topLeft(), expected);
}

void TstWinPrefs::opensWithTheStoredSettings_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("autoCheck");
    QTest::newRow("default volume") << 80 << false;
    QTest::newRow("volume 50, check on") << 50 << true;
    // A new QSlider already stands at 0, so setting 0 emits no valueChanged; the tooltip must read
    // 0 all the same.
    QTest::newRow("silent") << 0 << false;
}

void TstWinPrefs::opensWithTheStoredSettings()
{
    QFETCH(int, volume);
    QFETCH(bool, autoCheck);
    fixture_->app.DefVolSon(volume, true);
    fixture_->app.AutoCheckUpdt = autoCheck;
    WinPrefs* dialog = fixture_->open<WinPrefs>();
    QCOMPARE(prefsForm(dialog).SliderVol->value(), volume);
    QCOMPARE(prefsForm(dialog).SliderVol->toolTip(), QString::number(volume));
    QCOMPARE(prefsForm(dialog).CheckBoxAutoUpdt->isChecked(), autoCheck);
    // Reading the settings changes nothing.
    QCOMPARE(fixture_->app.DefVolSon(-1, false), qint16(volume));
}

void TstWinPrefs::okStoresAndCancelDrops_data()
{
    QTest::addColumn<int>("answer");   // 0 OK, 1 Return, 2 Cancel, 3 Escape
    QTest::addColumn<int>("newVolume");
    QTest::addColumn<bool>("stored");
    // The flag's value before the dialog opens; it must be false while the dialog shows and return
    // to this value afterwards.
    QTest::addColumn<bool>("drapMenu");
    QTest::newRow("OK") << 0 << 35 << true << true;
    QTest::newRow("OK with volume 0") << 0 << 0 << true << true;
    QTest::newRow("Return") << 1 << 35 << true << false;
    QTest::newRow("Cancel") << 2 << 35 << false << true;
    QTest::newRow("Escape") << 3 << 35 << false << false;
}

void TstWinPrefs::okStoresAndCancelDrops()
{
    QFETCH(int, answer);
    QFETCH(int, newVolume);
    QFETCH(bool, stored);
    QFETCH(bool, drapMenu);
    Fncts::DrapMenu = drapMenu;
    App& app = fixture_->app;
    app.AutoCheckUpdt = false;
    // Both sounds must exist, since their volumes are read through these pointers at the end.
    QVERIFY(app.Bip() && app.Zoum());
    QString tooltip;
    fixture_->modals.onShown = [&](QDialog* shown) {
        auto* dialog = static_cast<WinPrefs*>(shown);
        QVERIFY(!Fncts::DrapMenu);
        prefsForm(dialog).CheckBoxAutoUpdt->setChecked(true);
        prefsForm(dialog).SliderVol->setValue(newVolume);
        // Read before the answer, because the dialog no longer exists once ShowModal() returns.
        tooltip = prefsForm(dialog).SliderVol->toolTip();
        switch (answer) {
        case 0:
            QTest::mouseClick(prefsForm(dialog).PushButtOk, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(dialog, Qt::Key_Return);
            break;
        case 2:
            QTest::mouseClick(prefsForm(dialog).PushButtAnnuler, Qt::LeftButton);
            break;
        default:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        }
    };
    // QPointer turns null when its object is destroyed, which lets the test see that the answered
    // dialog is gone without touching freed memory.
    QPointer<WinPrefs> dialog(fixture_->open<WinPrefs>());
    dialog->ShowModal();

    QVERIFY(dialog.isNull());
    QCOMPARE(tooltip, QString::number(newVolume));
    const int volume = stored ? newVolume : 80;
    // The setting starts false and the callback always ticks the box, so it ends true exactly when
    // the answer stores.
    QCOMPARE(app.AutoCheckUpdt, stored);
    QCOMPARE(app.DefVolSon(-1, false), qint16(volume));
    QCOMPARE(app.Bip()->volume(), volume);
    QCOMPARE(app.Zoum()->volume(), volume);
    QCOMPARE(Fncts::DrapMenu, drapMenu);
    QCOMPARE(fixture_->seams.beeper.count(), 0);
}

QTEST_MAIN(TstWinPrefs)
#include "tst_win_prefs.moc"
