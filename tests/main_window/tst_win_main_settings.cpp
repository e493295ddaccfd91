// The main window's side of the preferences and of the busy flag: the settings
// reach its controls, come back from them, and the busy flag reaches exactly
// the controls that follow it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include "masked_line_edit.h"
#include "radio_group.h"
#include "segmented_button.h"
#include "started_program.h"
#include "window_controls.h"

using TestSupport::mainForm;

using namespace MainWindowTests;

namespace {

// Starts the whole program on a preferences file written by the test, then compares the controls,
// the dialogs and the file written back. One StartedProgram serves the class: init stops it and
// removes the preferences folder, so a test that wants settings must call writePrefs before
// start(). The two tests that check the written file first ask the window to close, then read the
// lines here and let the program end in runUntilQuit. The busy-flag test needs no file and sets
// the flag by hand.
QStringList prefsLines()
{
    QFile file(prefsFilePath());
    // A file that cannot be opened gives an empty list, so a contains() check on it fails with its
    // own message. Lines are compared without their line end.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                          : QStringList();
}

} // namespace

class TstWinMainSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void settingsReachTheControlsAndComeBack();
    void rowsOutOfRangeKeepTheDefaults();
    void unknownLanguageLeavesTheWordsInFrench();
    void busyFlagReachesTheNineteenControls();

private:
    std::unique_ptr<StartedProgram> program_;
};

void TstWinMainSettings::initTestCase()
{
    program_ = std::make_unique<StartedProgram>();
}

void TstWinMainSettings::init()
{
    // The stop comes first, so that the preceding test's run is over before its folder goes.
    program_->stop();
    QDir(prefsFolderPath()).removeRecursively();
}

void TstWinMainSettings::cleanupTestCase()
{
    program_.reset();
}

void TstWinMainSettings::settingsReachTheControlsAndComeBack()
{
    // The numbers differ from the defaults, so a setting that is not read shows up: base row 8
    // against 14, row 34 against 0, alphabet 1 against 0, 12 primes per line against 10.
    const QStringList kept{
        "Majuscule :@: True",        "Liste Nb1ers Visible :@: True", "Nbre Nb Prem par Lignes :@: 12",
        "Base Org :@: 8",            "Base Dest :@: 34",              "Nbre Base 09AZ :@: 1",
        "Format Auto :@: False",     "Trait d'union :@: True",        "Langue Nombre Lettre :@: ch be",
        "Monnaie :@: franc",         "Centime :@: rappen",            "Monnaies :@: francs",
        "Centimes :@: rappens",
    };
    // With True no donation appeal opens during the start. The line stays out of the list because
    // its return is not what is checked.
    writePrefs(QStringList{"Deja Envoye Don 03 :@: True"} + kept);
    WinMain* window = program_->start();

    QVERIFY(mainForm(window).CheckBoxMajusc->isChecked());
    QVERIFY(mainForm(window).SegButtListNb1ers->isSegmentSelected(0));
    QCOMPARE(App::instance()->NbreNbPparLigne, std::int16_t(12));
    QCOMPARE(mainForm(window).PopupMenuBaseOrg->currentIndex(), 8);
    QCOMPARE(mainForm(window).PopupMenuBaseDest->currentIndex(), 34);
    QCOMPARE(mainForm(window).RadGrp09AZ->selectedIndex(), 1);
    QVERIFY(!mainForm(window).CheckBoxFormatAuto->isChecked());
    QVERIFY(mainForm(window).CheckBoxTrUnion->isChecked());
    // The file holds the language's code, not its row: "ch be" must select row 2.
    QCOMPARE(mainForm(window).PopupMenuLg->currentIndex(), 2);
    QCOMPARE(mainForm(window).EditFieldMonnaie->text(), QStringLiteral("franc"));
    QCOMPARE(mainForm(window).EditFieldCentime->text(), QStringLiteral("rappen"));
    QCOMPARE(mainForm(window).EditFieldMonnaies->text(), QStringLiteral("francs"));
    QCOMPARE(mainForm(window).EditFieldCentimes->text(), QStringLiteral("rappens"));

    QVERIFY(!window->close());   // the closing check writes the preferences
    const QStringList written = prefsLines();
    // Neither the order of the lines nor further lines matter; a missing one is named in the
    // failure message.
    for (const QString& line : kept)
        QVERIFY2(written.contains(line), qPrintable(line));
    QCOMPARE(runUntilQuit(), 0);
}

void TstWinMainSettings::rowsOutOfRangeKeepTheDefaults()
{
    // The base menus have rows 0 to 34, so 40 lies above and -1 below. Handed on unchecked, -1
    // would leave a QComboBox with no row selected.
    writePrefs({"Deja Envoye Don 03 :@: True", "Base Org :@: 40", "Base Dest :@: -1", "Nbre Base 09AZ :@: 5",
                "Nbre Nb Prem par Lignes :@: 0"});
    WinMain* window = program_->start();
    // Row r stands for base r + 2, so row 14 is base 16 and row 0 is base 2.
    QCOMPARE(mainForm(window).PopupMenuBaseOrg->currentIndex(), 14);
    QCOMPARE(mainForm(window).PopupMenuBaseDest->currentIndex(), 0);
    QCOMPARE(mainForm(window).RadGrp09AZ->selectedIndex(), 0);
    QCOMPARE(App::instance()->NbreNbPparLigne, std::int16_t(10));
}

// The popup's design row is "en": the reader's default language must stand
// when the stored code is refused, in the words and in the file at quit.
void TstWinMainSettings::unknownLanguageLeavesTheWordsInFrench()
{
    writePrefs({"Deja Envoye Don 03 :@: True", "Langue Nombre Lettre :@: klingon"});
    WinMain* window = program_->start();
    QCOMPARE(program_->seams.dialogs.messageBoxes,
             QStringList{"Error ! Please contact the authors.\nPrefsCharger, LangNbreLettr = 'klingon'"});
    QCOMPARE(mainForm(window).PopupMenuLg->currentText(), QStringLiteral("fr"));

    QTest::keyClicks(mainForm(window).EditFieldNbre, QStringLiteral("21"));
    QTRY_COMPARE(mainForm(window).TxtAreaLettres->toPlainText(), QStringLiteral("vingt et un euros zéro centime"));

    QVERIFY(!window->close());   // the closing check writes the preferences
    // The refused code is gone from the file, replaced by the language in use.
    QVERIFY(prefsLines().contains(QStringLiteral("Langue Nombre Lettre :@: fr")));
    QCOMPARE(runUntilQuit(), 0);
    // Neither the typing nor the quit reports the bad code a second time.
    QCOMPARE(program_->seams.dialogs.messageBoxes.size(), 1);
}

void TstWinMainSettings::busyFlagReachesTheNineteenControls()
{
    WinMain* window = program_->start();
    // False means busy and true means free; EnableMenuBoutons carries the flag to the controls.
    Fncts::DrapMenu = false;
    program_->app.EnableMenuBoutons();

    QStringList disabled;
    // A child of a disabled widget is disabled too. Asking for an enabled parent and a name keeps
    // the control itself and leaves out its inner parts.
    for (const QWidget* control : window->findChildren<QWidget*>())
        if (!control->isEnabled() && !control->objectName().isEmpty() && control->parentWidget()->isEnabled())
            disabled << control->objectName();
    // findChildren follows the widget tree, so both lists are sorted before they are compared.
    disabled.sort();
    QStringList expected{"EditFieldBaseDest",      "CheckBoxFormatAuto",      "PopupMenuBaseOrg",
                         "PopupMenuBaseDest",      "RadGrp09AZ",              "TxtAreaDecomp1er",
                         "SegButtListNb1ers",      "TxtAreaLettres",          "EditFieldMonnaies",
                         "EditFieldMonnaie",       "EditFieldCentimes",       "EditFieldCentime",
                         "CheckBoxMajusc",         "CheckBoxTrUnion",         "PopupMenuLg",
                         "PushButtonPressPapBOrg", "PushButtonPressPapBDest", "PushButtonPressPapPrem",
                         "PushButtonPressPapLettr", "PushButtDecomposer"};
    expected.sort();
    QCOMPARE(disabled, expected);   // the Decompose button is not offered yet: disabled free or busy
    // Both source fields stay open to typing while the program is busy.
    QVERIFY(mainForm(window).EditFieldNbre->isEnabled() && mainForm(window).EditFieldBaseOrg->isEnabled());

    Fncts::DrapMenu = true;
    program_->app.EnableMenuBoutons();
    for (const QString& name : expected)
        QCOMPARE(window->findChild<QWidget*>(name)->isEnabled(), name != QLatin1String("PushButtDecomposer"));
}

QTEST_MAIN(TstWinMainSettings)
#include "tst_win_main_settings.moc"
