// The words driver (language, cents, currency names, options) and the copy
// buttons with the hidden reset of the currency names.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "localisation.h"
#include "copy_button.h"
#include "masked_line_edit.h"
#include "started_program.h"
#include "window_controls.h"

using TestSupport::mainForm;

using namespace MainWindowTests;

// Fills in the controls of one running main window, triggers a conversion, a click or a key, and
// compares the text area, clipboard, dialogs or menus with fixed results. The program is started
// once, so field texts, held keys and Fncts::AinitProg carry over from one test to the next. Order
// matters: the spelling rows set only the plural name and take the singular and cent names as they
// find them, while the later reset test replaces all four names and ends with the defaults back in
// place.
class TstWinMainWords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_ = program_.start(); }
    void cleanupTestCase() { program_.stop(); }
    // Runs before every data row as well as every test, so message counts start from zero each
    // time. The clipboard, the beeper and the held keys are not reset here; tests that need them
    // clean do it themselves.
    void init() { program_.seams.dialogs.messages.clear(); }

    void spellsTheNumberWithItsCurrency_data();
    void spellsTheNumberWithItsCurrency();
    void copyButtonsPutTheirResultOnTheClipboard();
    void altOrCtrlOnTheWordsButtonOffersTheDefaultNames_data();
    void altOrCtrlOnTheWordsButtonOffersTheDefaultNames();
    void altAndATitleLetterOpenItsMenuFromACurrencyName_data();
    void altAndATitleLetterOpenItsMenuFromACurrencyName();

private:
    // Qt Test builds this object after the QApplication made by QTEST_MAIN, so the member can rely
    // on an application being there.
    StartedProgram program_;
    WinMain* window_ = nullptr;
};

void TstWinMainWords::spellsTheNumberWithItsCurrency_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("language");   // 0 en, 1 fr, 2 ch be
    QTest::addColumn<bool>("hyphens");
    QTest::addColumn<bool>("capital");
    QTest::addColumn<QString>("plural");   // the unit's plural name
    QTest::addColumn<QString>("words");

    const QString euros = QStringLiteral("euros");
    QTest::newRow("21") << "21" << 1 << false << false << euros << "vingt et un euros zéro centime";
    QTest::newRow("hyphens") << "21" << 1 << true << false << euros << "vingt-et-un euros zéro centime";
    QTest::newRow("capital") << "21" << 1 << false << true << euros << "Vingt et un euros zéro centime";
    // The language changes the number words only: the currency names stay as typed in their
    // fields, hence "zero centime".
    QTest::newRow("english") << "21" << 0 << false << false << euros << "twenty one euros zero centime";
    // The hyphen reaches both the units and the cents, while the capital touches the first word
    // alone.
    QTest::newRow("english both options") << "21.21" << 0 << true << true << euros
                                          << "Twenty-one euros twenty-one centimes";
    // Decimals count as hundredths: .5 is read as .50 and gives fifty cents, whereas 0.05 further
    // down gives five.
    QTest::newRow("fifty cents") << "1.5" << 1 << false << false << euros << "un euro cinquante centimes";
    QTest::newRow("fifty cents again") << "12.50" << 1 << false << false << euros
                                       << "douze euros cinquante centimes";
    QTest::newRow("12.0 is 12") << "12.0" << 1 << false << false << euros << "douze euros zéro centime";
    // Zero takes the singular in French, so the name comes from the singular field although the
    // row sets the plural.
    QTest::newRow("zero") << "0" << 1 << false << false << euros << "zéro euro zéro centime";
    QTest::newRow("one cent") << "0.01" << 1 << false << false << euros << "zéro euro un centime";
    QTest::newRow("five cents") << "0.05" << 1 << false << false << euros << "zéro euro cinq centimes";
    QTest::newRow("ten cents") << "0.10" << 1 << false << false << euros << "zéro euro dix centimes";
    QTest::newRow("two") << "2" << 1 << false << false << euros << "deux euros zéro centime";
    // The blanks between groups are accepted. A round million needs "de" before the name,
    // shortened to "d'" before the vowel of "euros"; the next row shows the full form before
    // "dollars".
    QTest::newRow("grouped") << "1 000 000" << 1 << false << false << euros << "un million d'euros zéro centime";
    QTest::newRow("million of dollars") << "1000000" << 1 << false << false << "dollars"
                                        << "un million de dollars zéro centime";
    QTest::newRow("belgian") << "80" << 2 << false << false << euros << "huitante euros zéro centime";
    // Hyphens join number words only; the blank inside the currency name must survive the option.
    QTest::newRow("two-word name keeps its blank") << "2" << 1 << true << false << "dollars US"
                                                   << "deux dollars US zéro centime";
    // Rounding carries into the units: 1.999 becomes 2.00, hence "deux" and no cents.
    QTest::newRow("rounded to the cent") << "1.999" << 1 << false << false << euros << "deux euros zéro centime";
    // French accepts all twelve digits, a length the English rows below refuse. No "de" here,
    // since the number does not end on a round million.
    QTest::newRow("twelve digits") << "999999999999" << 1 << false << false << euros
                                   << "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf "
                                      "millions neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf "
                                      "euros zéro centime";
    // Beyond nine digits in English, the message alone and as written, whatever the options.
    const QString belowABillion =
        QStringLiteral("Vous devez entrer un nombre en dessous d'un billion (mille milliards) !");
    QTest::newRow("english beyond nine digits") << "1234567890" << 0 << false << false << euros << belowABillion;
    QTest::newRow("beyond nine digits, hyphens") << "1234567890" << 0 << true << false << euros << belowABillion;
    QTest::newRow("beyond nine digits, capital") << "1234567890.5" << 0 << false << true << euros << belowABillion;
    QTest::newRow("beyond nine digits, both") << "999999999999" << 0 << true << true << "dollars" << belowABillion;
    // The error takes the place of the words in the text area, with its explanation on a second
    // line.
    QTest::newRow("negative") << "-3" << 1 << false << false << euros
                              << "#Erreur Nbre !\nVous devez entrer un nombre positif !";
    QTest::newRow("not a number") << "1.2.3" << 1 << false << false << euros << "#Erreur Nbre !";
    // A field holding just a blank counts as empty: no words and no error.
    QTest::newRow("empty") << " " << 1 << false << false << euros << "";
}

void TstWinMainWords::spellsTheNumberWithItsCurrency()
{
    QFETCH(QString, number);
    QFETCH(int, language);
    QFETCH(bool, hyphens);
    QFETCH(bool, capital);
    QFETCH(QString, plural);
    // Lowered as during start-up while the five controls change one by one, then raised again
    // before the explicit conversion call.
    Fncts::AinitProg = false;
    mainForm(window_).EditFieldNbre->setText(number);
    mainForm(window_).PopupMenuLg->setCurrentIndex(language);
    mainForm(window_).CheckBoxTrUnion->setChecked(hyphens);
    mainForm(window_).CheckBoxMajusc->setChecked(capital);
    mainForm(window_).EditFieldMonnaies->setText(plural);
    Fncts::AinitProg = true;

    window_->ConvNbreLettresD();

    // QTEST fetches the "words" column of the current row itself, which is why it is not fetched
    // above.
    QTEST(mainForm(window_).TxtAreaLettres->toPlainText(), "words");
    // Holds for the error rows too: a bad number is reported in the text area, never in a dialog.
    QVERIFY(program_.seams.dialogs.messages.isEmpty());
}

void TstWinMainWords::copyButtonsPutTheirResultOnTheClipboard()
{
    mainForm(window_).EditFieldBaseOrg->setText(QStringLiteral("12 D6 87"));
    // An error text is copied like any other result.
    mainForm(window_).EditFieldBaseDest->setText(QStringLiteral("#Erreur Nbre !"));
    mainForm(window_).TxtAreaDecomp1er->setPlainText(QStringLiteral("127 x 9 721"));
    mainForm(window_).TxtAreaLettres->setPlainText(QStringLiteral("sept euros zéro centime"));
    TestSupport::FakeClipboard& clipboard = program_.seams.clipboard;
    clipboard.texts.clear();

    QTest::mouseClick(mainForm(window_).PushButtonPressPapBOrg, Qt::LeftButton);
    QTest::mouseClick(mainForm(window_).PushButtonPressPapBDest, Qt::LeftButton);
    QTest::mouseClick(mainForm(window_).PushButtonPressPapPrem, Qt::LeftButton);
    QTest::mouseClick(mainForm(window_).PushButtonPressPapLettr, Qt::LeftButton);
    // Comparing the whole list checks the order as well, and that each click wrote exactly one
    // text.
    QCOMPARE(clipboard.texts, (QStringList{"12 D6 87", "#Erreur Nbre !", "127 x 9 721", "sept euros zéro centime"}));
    QCOMPARE(program_.seams.beeper.count(), 0);
}

void TstWinMainWords::altOrCtrlOnTheWordsButtonOffersTheDefaultNames_data()
{
    // Ctrl stands in for Alt, whose click most Linux window managers keep.
    QTest::addColumn<Qt::KeyboardModifiers>("held");
    // The explicit type is needed because the value must match the column's type exactly; the
    // combined row gets it from the | operator.
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Alt") << (Qt::AltModifier | Qt::ControlModifier);
}

void TstWinMainWords::altOrCtrlOnTheWordsButtonOffersTheDefaultNames()
{
    QFETCH(Qt::KeyboardModifiers, held);
    TestSupport::SeamFakes& seams = program_.seams;
    seams.clipboard.texts.clear();
    seams.beeper.ticks.clear();
    // The modifier is given twice, to the fake keyboard here and to each click event below.
    seams.keyboard.held = held;
    Fncts::AinitProg = false;
    mainForm(window_).EditFieldMonnaie->setText(QStringLiteral("dollar"));
    mainForm(window_).EditFieldMonnaies->setText(QStringLiteral("dollars"));
    mainForm(window_).EditFieldCentime->setText(QStringLiteral("cent"));
    mainForm(window_).EditFieldCentimes->setText(QStringLiteral("cents"));
    mainForm(window_).EditFieldNbre->setText(QStringLiteral("2"));
    mainForm(window_).PopupMenuLg->setCurrentIndex(1);
    CopyButton* button = mainForm(window_).PushButtonPressPapLettr;

    // Before the end of start-up: nothing at all.
    QTest::mouseClick(button, Qt::LeftButton, held);
    QVERIFY(seams.dialogs.messages.isEmpty());
    Fncts::AinitProg = true;

    // The scripted answer 2 declines the question and 1, further down, accepts it.
    seams.dialogs.answers = {2};
    QTest::mouseClick(button, Qt::LeftButton, held);
    // One message after two clicks: the click made before the end of start-up asked nothing.
    QCOMPARE(seams.dialogs.messages.size(), 1);
    QCOMPARE(seams.dialogs.messages.first().text, QStringLiteral("Remettre les devises par défaut ?"));
    QCOMPARE(seams.dialogs.messages.first().cancel, QStringLiteral("Annuler"));
    QCOMPARE(mainForm(window_).EditFieldMonnaies->text(), QStringLiteral("dollars"));

    seams.dialogs.answers = {1};
    QTest::mouseClick(button, Qt::LeftButton, held);
    QCOMPARE(mainForm(window_).EditFieldMonnaie->text(), QStringLiteral("euro"));
    QCOMPARE(mainForm(window_).EditFieldMonnaies->text(), QStringLiteral("euros"));
    QCOMPARE(mainForm(window_).EditFieldCentime->text(), QStringLiteral("centime"));
    QCOMPARE(mainForm(window_).EditFieldCentimes->text(), QStringLiteral("centimes"));
    // Each new name reran the words.
    QCOMPARE(mainForm(window_).TxtAreaLettres->toPlainText(), QStringLiteral("deux euros zéro centime"));
    // Counted over all three clicks, since the ticks were cleared at the top.
    QCOMPARE(seams.beeper.count(), 2);
    // With a modifier held, the button never copies, whether the question is declined or accepted.
    QVERIFY(seams.clipboard.texts.isEmpty());
    seams.keyboard.held = Qt::NoModifier;
}

// As everywhere on Linux, Alt and the underlined letter of a menu title open
// that menu; from a currency name field too, which keeps its name: the letter
// is not typed into it.
void TstWinMainWords::altAndATitleLetterOpenItsMenuFromACurrencyName_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Fichier") << int(Qt::Key_F) << "FichMenu";
    // The underlined letter is the second one of the title, D, not the accented capital.
    QTest::newRow("Édition") << int(Qt::Key_D) << "EditMenu";
    QTest::newRow("Aide") << int(Qt::Key_A) << "AideMenu";
}

void TstWinMainWords::altAndATitleLetterOpenItsMenuFromACurrencyName()
{
    QFETCH(int, letter);
    QFETCH(QString, menu);
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QLineEdit* field = mainForm(window_).EditFieldCentime;
    field->setFocus(Qt::MouseFocusReason);
    const QString name = field->text();
    // An empty name would make the comparisons below prove little.
    QVERIFY(!name.isEmpty());
    QMenu* expected = program_.app.MenuBar1()->findChild<QMenu*>(menu);
    QVERIFY(expected);

    // The key goes where the window system sends it: to the focused field.
    QTest::keyClick(field, Qt::Key(letter), Qt::AltModifier);

    // keyClick delivers the key before returning, so a typed letter would already show here; the
    // menu may open later and is therefore polled.
    QCOMPARE(field->text(), name);
    QTRY_COMPARE(QApplication::activePopupWidget(), expected);
    // Escape closes the menu, a second one leaves the bar for the field.
    QTest::keyClick(expected, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Sent to whichever widget has the focus, as closing the menu may leave it on the bar rather
    // than in the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->text(), name);
}

QTEST_MAIN(TstWinMainWords)
#include "tst_win_main_words.moc"
