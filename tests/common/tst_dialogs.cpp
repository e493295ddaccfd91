/*
 * Checks the dialog functions of Fncts, mostly against fakes that record what each dialog was
 * given and return scripted answers, and in one slot against a real QMessageBox. Slots with a data
 * function run once per row, and the fetched columns become both the arguments of the call and the
 * values expected from it. Answers and file names are queued before the call, then the recorded
 * captions, icons, folders and flags are compared. Fncts::DrapMenu and Fncts::DrapDiagBox are
 * globals shared by all slots, so a slot that depends on them sets them first.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "busy_guard.h"
#include "display_text.h"
#include "fakes.h"
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_paths.h"
#include "modal_driver.h"

using TestSupport::SeamFakes;

// A slot that uses the fakes builds its own SeamFakes, so each data row starts with empty records
// and an empty queue of answers. This is why the checks can count recorded dialogs from zero.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void joinsMessageAndExplanation_data();
    void joinsMessageAndExplanation();
    void passesButtonsIconAndAnswer();
    void emptyActionCaptionReportsThenShowsDialog();
    void marksInterfaceBusyWhileShown_data();
    void marksInterfaceBusyWhileShown();
    void restoresFlagsWhenTheDialogThrows();
    void fileDialogStartFolderAndSuggestedName_data();
    void fileDialogStartFolderAndSuggestedName();
    void fileDialogWithoutInitialItemOpensInDocuments();
    void fileDialogReturnsChoiceOrNil();
    void displayTextBreaksLinesAtLoneCarriageReturns_data();
    void displayTextBreaksLinesAtLoneCarriageReturns();
    void realMessageBoxAnswers_data();
    void realMessageBoxAnswers();

private:
    // One folder for the whole run, deleted with the test object. What one row creates in it is
    // still there for the next rows.
    QTemporaryDir tmp_;
};

void TestDialogs::joinsMessageAndExplanation_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("shown");

    // Both texts are separated by a line holding a single space. With only one text there is no
    // separator, and with neither the dialog still gets one space instead of an empty text.
    QTest::newRow("both") << "M" << "E" << "M\n \nE";
    QTest::newRow("message only") << "M" << "" << "M";
    QTest::newRow("explanation only") << "" << "E" << "E";
    QTest::newRow("neither") << "" << "" << " ";
    // The carriage return reaches the dialog unchanged here; it becomes a line break only when the
    // text is displayed, as the displayText rows and the real box check.
    QTest::newRow("texts kept as stored") << "A\rB" << "C" << "A\rB\n \nC";
}

void TestDialogs::joinsMessageAndExplanation()
{
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(QString, shown);
    SeamFakes fakes;
    // The action caption must not be empty: an empty one brings up an error box before the dialog.
    Fncts::MyDialogBox(message, explanation, "Ok", "", "", 0, nullptr);
    QCOMPARE(fakes.dialogs.messages.size(), 1);
    QCOMPARE(fakes.dialogs.messages[0].text, shown);
}

void TestDialogs::passesButtonsIconAndAnswer()
{
    SeamFakes fakes;
    // One answer is used up per call, in this order. Each call must return its own unchanged: 3
    // for the alternate button even though the first dialog has no cancel button, 0 for Escape and
    // 2 for cancel.
    fakes.dialogs.answers = {3, 0, 2};
    QCOMPARE(Fncts::MyDialogBox("M", "", "Act", "", "Alt", 2, nullptr), 3);
    QCOMPARE(Fncts::MyDialogBox("M", "", "Act", "Can", "Alt", -1, nullptr), 0);
    QCOMPARE(Fncts::MyDialogBox("M", "", "Act", "Can", "", 3, nullptr), 2);

    // A reference, not a copy: the two calls at the end of this slot add to the same list, and are
    // read through it as shown[3] and shown[4] would be.
    const auto& shown = fakes.dialogs.messages;
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].action, QString("Act"));
    QVERIFY(shown[0].cancel.isEmpty());
    QCOMPARE(shown[0].alternate, QString("Alt"));
    QCOMPARE(shown[0].iconKind, 2);
    QCOMPARE(shown[1].iconKind, -1);
    QCOMPARE(shown[2].cancel, QString("Can"));
    QVERIFY(shown[2].alternate.isEmpty());
    QVERIFY(fakes.dialogs.messageBoxes.isEmpty());
    // Unless named, Return presses the action button and Escape answers 0.
    for (const auto& message : shown) {
        QCOMPARE(message.defaultButton, 1);
        QCOMPARE(message.escapeAnswer, 0);
    }

    // These two entries are gestures instead of fixed answers. The fake turns them into what the
    // dialog's own keys say, so Return gives 2 and Escape gives 3 with the keys below, where the
    // defaults would give 1 and 0.
    fakes.dialogs.answers = {TestSupport::FakeDialogs::pressReturn, TestSupport::FakeDialogs::pressEscape};
    const Fncts::DialogKeys keys{.defaultButton = 2, .escapeAnswer = 3};
    QCOMPARE(Fncts::MyDialogBox("M", "", "Act", "Can", "Alt", 0, nullptr, true, keys), 2);
    QCOMPARE(Fncts::MyDialogBox("M", "", "Act", "Can", "Alt", 0, nullptr, true, keys), 3);
    QCOMPARE(shown[3].defaultButton, 2);
    QCOMPARE(shown[3].escapeAnswer, 3);
}

void TestDialogs::emptyActionCaptionReportsThenShowsDialog()
{
    SeamFakes fakes;
    QStringList order;
    // The hook runs for the error box as well as for the dialog, and a dialog is already recorded
    // when its hook runs. No recorded message therefore means that the error box is the one being
    // shown.
    fakes.dialogs.onShow = [&] {
        order << (fakes.dialogs.messages.isEmpty() ? "box" : "dialog");
    };
    // No answer is queued, and the call still returns 1: the error box is only a report and does
    // not stop the dialog from being shown and answered.
    QCOMPARE(Fncts::MyDialogBox("M", "", "", "", "", 0, nullptr), 1);
    QCOMPARE(order, QStringList({"box", "dialog"}));
    QCOMPARE(fakes.dialogs.messageBoxes,
             QStringList{"Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"});
    // The empty caption is passed on as it is, with no replacement text.
    QVERIFY(fakes.dialogs.messages[0].action.isEmpty());
}

void TestDialogs::marksInterfaceBusyWhileShown_data()
{
    // DrapMenu is true while the interface is free. The second row checks that a dialog opened
    // while it is already false leaves it false, instead of freeing the interface on closing.
    QTest::addColumn<bool>("drapMenuBefore");
    QTest::newRow("interface free") << true;
    QTest::newRow("interface already busy") << false;
}

void TestDialogs::marksInterfaceBusyWhileShown()
{
    QFETCH(bool, drapMenuBefore);
    SeamFakes fakes;
    // One empty name for the load dialog and one for the save dialog, which both take as no choice
    // made.
    fakes.dialogs.files = {"", ""};
    Fncts::DrapMenu = drapMenuBefore;
    Fncts::DrapDiagBox = false;

    Fncts::MyDialogBox("M", "", "Ok", "", "", 0, nullptr);
    Fncts::MyDialogLoad(FolderItem(), "T", "", nullptr);
    Fncts::MyDialogSave(FolderItem(), "T", "", "n", nullptr);

    // The fake copies the two flags at the moment a dialog is shown. They have to be read from the
    // record, since the globals are back to their former values once the call returns.
    QCOMPARE(fakes.dialogs.messages[0].drapMenu, false);
    QCOMPARE(fakes.dialogs.messages[0].drapDiagBox, true);
    for (const auto& shown : fakes.dialogs.fileDialogs) {
        QCOMPARE(shown.drapMenu, false);
        QCOMPARE(shown.drapDiagBox, true);
    }
    QCOMPARE(Fncts::DrapMenu, drapMenuBefore);
    QCOMPARE(Fncts::DrapDiagBox, false);
}

void TestDialogs::restoresFlagsWhenTheDialogThrows()
{
    SeamFakes fakes;
    // The exception leaves from inside the shown dialog, so the flags can only come back through
    // stack unwinding. Code that reset them after the dialog's return would leave the interface
    // marked busy.
    fakes.dialogs.onShow = [] { throw std::runtime_error("platform failure"); };
    Fncts::DrapMenu = true;
    Fncts::DrapDiagBox = false;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Fncts::MyDialogBox("M", "", "Ok", "", "", 0, nullptr));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Fncts::MyDialogSave(FolderItem(), "T", "", "", nullptr));
    QCOMPARE(Fncts::DrapMenu, true);
    QCOMPARE(Fncts::DrapDiagBox, false);

    // Nested guards: the flag is plain, not counted.
    {
        // The end of the inner guard clears DrapDiagBox at once, although the outer guard is still
        // alive. DrapMenu behaves differently: the inner guard found it false and puts false back,
        // and only the end of the outer guard restores the true set above.
        Fncts::BusyGuard outer;
        { Fncts::BusyGuard inner; }
        QCOMPARE(Fncts::DrapDiagBox, false);
        QCOMPARE(Fncts::DrapMenu, false);
    }
    QCOMPARE(Fncts::DrapMenu, true);
}

void TestDialogs::fileDialogStartFolderAndSuggestedName_data()
{
    QTest::addColumn<QString>("initial");     // relative to the temporary folder
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("startFolder"); // relative to the temporary folder
    QTest::addColumn<QString>("proposed");

    // Only the last extension is removed from the proposed name, so archive.tar.gz gives
    // archive.tar. A final dot goes too, but the leading dot of .hidden does not count as the
    // start of an extension.
    QTest::newRow("txt file") << "sub/primes.txt" << "" << "sub" << "primes";
    QTest::newRow("two extensions") << "sub/archive.tar.gz" << "" << "sub" << "archive.tar";
    QTest::newRow("no extension") << "sub/README" << "" << "sub" << "README";
    QTest::newRow("ends with a dot") << "sub/name." << "" << "sub" << "name";
    QTest::newRow("dot file") << "sub/.hidden" << "" << "sub" << ".hidden";
    // A name given by the caller wins over the one derived from the item, and keeps its extension.
    QTest::newRow("given name kept") << "sub/primes.txt" << "Liste.txt" << "sub" << "Liste.txt";
    // An existing folder is itself the start folder and proposes no name; a file opens its parent
    // folder instead.
    QTest::newRow("folder") << "sub" << "" << "sub" << "";
    QTest::newRow("folder with name") << "sub" << "x.txt" << "sub" << "x.txt";
    // This file is deliberately left out of the ones created below: a path that does not exist
    // still gives its parent folder and its name without extension.
    QTest::newRow("missing file") << "sub/gone.txt" << "" << "sub" << "gone";
}

void TestDialogs::fileDialogStartFolderAndSuggestedName()
{
    QFETCH(QString, initial);
    QFETCH(QString, suggested);
    QFETCH(QString, startFolder);
    QFETCH(QString, proposed);

    const QString root = tmp_.path();
    QVERIFY(QDir(root).mkpath("sub"));
    // Runs again for every row. Opening for writing creates the file or empties the one left by an
    // earlier row, so the order of the rows does not matter.
    for (const char* name : {"primes.txt", "archive.tar.gz", "README", "name.", ".hidden"}) {
        QFile file(root + "/sub/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    SeamFakes fakes;
    const FolderItem item(root + "/" + initial);
    Fncts::MyDialogSave(item, "Save title", "Fichiers texte (*.txt)", suggested, nullptr);
    Fncts::MyDialogLoad(item, "Load title", "Fichiers texte (*.txt)", nullptr);

    QCOMPARE(fakes.dialogs.fileDialogs.size(), 2);
    const auto& save = fakes.dialogs.fileDialogs[0];
    QVERIFY(save.save);
    QCOMPARE(save.title, QString("Save title"));
    QCOMPARE(save.filter, QString("Fichiers texte (*.txt)"));
    QCOMPARE(save.startFolder, root + "/" + startFolder);
    QCOMPARE(save.suggestedName, proposed);

    const auto& load = fakes.dialogs.fileDialogs[1];
    QVERIFY(!load.save);
    QCOMPARE(load.title, QString("Load title"));
    QCOMPARE(load.startFolder, root + "/" + startFolder);
    // The load dialog gets the same start folder as the save dialog, but no name even when the
    // item is a file.
    QVERIFY(load.suggestedName.isEmpty());
}

void TestDialogs::fileDialogWithoutInitialItemOpensInDocuments()
{
    SeamFakes fakes;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!documents.isEmpty());
    QDir(documents).removeRecursively();

    // No documents folder: the home folder; no home either: the program's folder.
    Fncts::MyDialogLoad(FolderItem(), "T", "", nullptr);
    QCOMPARE(fakes.dialogs.fileDialogs.last().startFolder, QDir::homePath());
    const QByteArray home = qgetenv("HOME");
    // This folder is not created, so the home folder is missing as well and the last fallback has
    // to serve.
    qputenv("HOME", QFile::encodeName(tmp_.path() + "/no home"));
    Fncts::MyDialogLoad(FolderItem(), "T", "", nullptr);
    // Put back before the check, because a failing QCOMPARE leaves the slot at once and later
    // slots would run with the wrong home.
    qputenv("HOME", home);
    QCOMPARE(fakes.dialogs.fileDialogs.last().startFolder, Fncts::RetDossCetApp().path());

    QVERIFY(QDir().mkpath(documents));
    Fncts::MyDialogLoad(FolderItem(), "T", "", nullptr);
    // Once the documents folder exists again it comes before the home folder. The expected path is
    // cleaned because the comparison is between plain strings.
    QCOMPARE(fakes.dialogs.fileDialogs.last().startFolder, QDir::cleanPath(documents));
    // The root has no parent and no name of its own, yet it must be accepted as the start folder
    // and not fall back to the documents.
    Fncts::MyDialogSave(FolderItem("/"), "T", "", "", nullptr);
    QCOMPARE(fakes.dialogs.fileDialogs.last().startFolder, QString("/"));
}

void TestDialogs::fileDialogReturnsChoiceOrNil()
{
    SeamFakes fakes;
    // Taken in call order: the save dialog gets the path and the load dialog gets the empty name,
    // which comes back as a nil item. The chosen file does not exist, as is normal for a save.
    fakes.dialogs.files = {tmp_.path() + "/chosen.txt", ""};
    QCOMPARE(Fncts::MyDialogSave(FolderItem(), "T", "", "n", nullptr).path(), tmp_.path() + "/chosen.txt");
    QVERIFY(Fncts::MyDialogLoad(FolderItem(), "T", "", nullptr).isNil());
}

void TestDialogs::displayTextBreaksLinesAtLoneCarriageReturns_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lone CR") << "a\rb" << "a\nb";
    // The pair counts as one line end. Replacing each carriage return on its own would give two
    // breaks here.
    QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
    QTest::newRow("LF") << "a\nb" << "a\nb";
    QTest::newRow("CR blank CR") << "a\r \rb" << "a\n \nb";
    QTest::newRow("none") << "ab" << "ab";
}

void TestDialogs::displayTextBreaksLinesAtLoneCarriageReturns()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(displayText(stored), shown);
}

// The real message box: plain text, empty title, buttons in the order action,
// cancel, alternate; Return presses the default button (the action button
// unless another is named), and Escape or the close box answer 0 unless an
// Escape answer is named.
void TestDialogs::realMessageBoxAnswers_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<int>("iconKind");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("escapeAnswer");
    QTest::addColumn<QString>("gesture");   // a caption to click, "return", "escape" or "close"
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");

    // The answer follows the button's role: 1 for action, 2 for cancel, 3 for alternate. Icon
    // kinds 0 to 3 give information, warning, question and critical, while 4 and -1 give no icon.
    QTest::newRow("action") << "Can" << "Alt" << 0 << 1 << 0 << "Act" << 1 << int(QMessageBox::Information);
    QTest::newRow("cancel") << "Can" << "Alt" << 1 << 1 << 0 << "Can" << 2 << int(QMessageBox::Warning);
    QTest::newRow("alternate without cancel") << "" << "Alt" << 2 << 1 << 0 << "Alt" << 3 << int(QMessageBox::Question);
    QTest::newRow("escape") << "Can" << "" << 3 << 1 << 0 << "escape" << 0 << int(QMessageBox::Critical);
    QTest::newRow("close box") << "Can" << "Alt" << 4 << 1 << 0 << "close" << 0 << int(QMessageBox::NoIcon);
    // Qt treats the only button of a message box as its Escape button, so without special handling
    // this row would answer 1 instead of 0.
    QTest::newRow("escape, one button") << "" << "" << -1 << 1 << 0 << "escape" << 0 << int(QMessageBox::NoIcon);
    QTest::newRow("return") << "Can" << "Alt" << 0 << 1 << 0 << "return" << 1 << int(QMessageBox::Information);
    QTest::newRow("return, cancel named default") << "Can" << "" << 0 << 2 << 2 << "return" << 2
                                                  << int(QMessageBox::Information);
    QTest::newRow("escape, answer named") << "Can" << "" << 0 << 2 << 2 << "escape" << 2
                                          << int(QMessageBox::Information);
    QTest::newRow("close box, answer named") << "Can" << "" << 0 << 2 << 2 << "close" << 2
                                             << int(QMessageBox::Information);
    // Naming cancel as the default changes what Return does, not what a click on the action button
    // answers.
    QTest::newRow("action clicked, cancel named default") << "Can" << "" << 0 << 2 << 2 << "Act" << 1
                                                          << int(QMessageBox::Information);
}

void TestDialogs::realMessageBoxAnswers()
{
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(int, iconKind);
    QFETCH(int, defaultButton);
    QFETCH(int, escapeAnswer);
    QFETCH(QString, gesture);
    QFETCH(int, answer);
    QFETCH(int, icon);

    // Filled while the box is open and compared after the call returns. The starting values differ
    // from every expected one, so a hook that did not run cannot pass: the title is not empty and
    // -1 is no icon of QMessageBox.
    QStringList captions;
    QStringList defaults;
    bool plain = false;
    QString title = "unset";
    QString text;
    int shownIcon = -1;
    // A failed check in the action leaves the box open: the driver then fails
    // the test and closes it, which ends the dialog's own event loop.
    TestSupport::ModalDriver modals;
    modals.onShown = [&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        plain = box->textFormat() == Qt::PlainText;
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        QPushButton* target = nullptr;
        QList<QAbstractButton*> buttons = box->buttons();
        // The list from buttons() need not follow the layout, so the buttons are sorted by their
        // horizontal position within the box to get the order seen on screen.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* button : buttons) {
            captions << button->text();
            auto* push = qobject_cast<QPushButton*>(button);
            // All default buttons are collected, so a second one would make the final comparison
            // fail.
            if (push != nullptr && push->isDefault())
                defaults << push->text();
            if (button->text() == gesture)
                target = push;
        }
        if (gesture == "return") {
            // Where the key goes: the button that has the focus when the box comes up.
            QWidget* focused = box->focusWidget();
            QTest::keyClick(focused != nullptr ? focused : box, Qt::Key_Return);
        } else if (gesture == "escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (gesture == "close") {
            box->close();
        } else {
            // Any gesture other than the three words is taken as a caption, and a caption that no
            // button bears fails here.
            QVERIFY(target);
            target->click();
        }
    };
    // Blocks until the gesture closes the box. The tags must come out literally, which shows that
    // the text is not read as markup, and the lone carriage return must become a line feed.
    const int got = Fncts::MyDialogBox("<b>bold?</b>\rsecond", "", "Act", cancel, alternate, iconKind, nullptr, false,
                                       {.defaultButton = defaultButton, .escapeAnswer = escapeAnswer});

    QCOMPARE(got, answer);
    QVERIFY(plain);
    QVERIFY(title.isEmpty());
    QCOMPARE(text, QString("<b>bold?</b>\nsecond"));
    QCOMPARE(shownIcon, icon);
    // An empty caption must add no button, so the expected list grows only with the captions
    // given.
    QStringList expected{"Act"};
    if (!cancel.isEmpty())
        expected << cancel;
    if (!alternate.isEmpty())
        expected << alternate;
    QCOMPARE(captions, expected);
    // The default is numbered from 1 by role, which matches the position in this list only while
    // no earlier button is left out. Rows that name button 2 therefore all have a cancel caption.
    QCOMPARE(defaults, QStringList{expected.at(defaultButton - 1)});
}

// The real message box needs a full QApplication, which this macro creates.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
