// The menu bar's items, the seven handlers (acting only while the interface is
// free), the quit request and the enabling of the main controls.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app.h"
#include "fake_main_window.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "maker_links.h"
#include "masked_line_edit.h"

namespace {

// The items checked together against the busy flag. FichierQuitter is left out because it must
// stay enabled while the interface is busy, and the editing items because they follow the focused
// field instead.
const QStringList handledItems{"FichChoixFichNbP", "FichSauvFichNbP", "ApplePrefs", "AideAide",
                               "AppleAPropos",     "AppleDon",        "AppleVMaJ"};

// The menu is given by its position in the bar: 0 for Fichier, 1 for Édition, 2 for Aide.
// Separators are actions too, so they count in the positions of the returned list.
QList<QAction*> itemsOf(QMenuBar* bar, int menu)
{
    return bar->actions().at(menu)->menu()->actions();
}

// Stands for the prime list window: it answers to Kind::PrimeList, which is how App finds it once
// registered, and keeps the last value it was given with the number of calls.
class FakePrimeListWindow final : public AppWindow {
public:
    Kind windowKind() const override { return Kind::PrimeList; }
    QWidget* widget() override { return &widget_; }
    void setControlsFree(bool value) override
    {
        free = value;
        // The value alone would not do: a first call with false leaves free as it was, and just
        // the count shows that App reached the window.
        ++freeCalls;
    }
    bool free = false;
    int freeCalls = 0;

private:
    QWidget widget_;
};

} // namespace

// QTest runs init and cleanup around each test function and each data row, so a test starts with a
// new App, new fakes and a free interface. A test triggers an item, sends a key or emits a menu's
// aboutToShow, then looks at what the fakes recorded or at the signals App sent. The Fncts values
// are shared by the whole program and outlive a test, which is why cleanup puts them back.
class TestMenuBar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void holdsThreeMenus();
    void itemsInOrder_data();
    void itemsInOrder();
    void accessKeysDifferWithinEachMenu();
    void handledItemsFollowTheBusyFlagWhenOpened();
    void handlersDoNothingWhileBusy();
    void shortcutReachesHandlerOnlyWhenFree();
    void linuxKeysReachTheirItems_data();
    void linuxKeysReachTheirItems();
    void aNewBarShowsTheSameItems();
    void keysWaitWhileAMenuIsOpen();
    void helpMessageAndItsAnswers_data();
    void helpMessageAndItsAnswers();
    void donationRecordsThenOpensPage();
    void updateAndAboutItemsAskForTheirWindows();
    void preferencesFolderOnlyWithShiftAndAlt_data();
    void preferencesFolderOnlyWithShiftAndAlt();
    void whatCannotBeOpenedIsTold_data();
    void whatCannotBeOpenedIsTold();
    void exitAndApplicationQuitGoThroughClosingCheck();
    void editingItemsActOnTheFocusedField();
    void undoOfAMaskedFieldKeepsToItsHistory();
    void pasteIntoAMaskedFieldIsJudgedWhole();
    void busyFlagReachesTheMainWindow();
    void primeListFollowsOnlyWhileItsSegmentIsSelected();

private:
    // Declared before app_ so that destruction, which runs in reverse order, also takes App away
    // while the fakes still stand, as cleanup does.
    std::unique_ptr<TestSupport::SeamFakes> fakes_;
    std::unique_ptr<App> app_;
};

void TestMenuBar::init()
{
    // The fakes come first so that they are in place while App is built and its handlers are
    // bound.
    fakes_ = std::make_unique<TestSupport::SeamFakes>();
    app_ = std::make_unique<App>();
    app_->MenuBar1();
    app_->bindMenuHandlers();
    // Tests start from a free interface; those about the busy state lower the flag themselves.
    Fncts::DrapMenu = true;
}

void TestMenuBar::cleanup()
{
    // App goes while its fakes are still in place, the reverse of the order in init.
    app_.reset();
    fakes_.reset();
    Fncts::DrapMenu = false;
    Fncts::DossierPref = FolderItem();
}

void TestMenuBar::holdsThreeMenus()
{
    QMenuBar* bar = app_->MenuBar1();
    // Asking again must give the same bar; other tests rely on this when they call MenuBar1()
    // several times to reach one menu.
    QCOMPARE(app_->MenuBar1(), bar);
    QCOMPARE(bar->actions().size(), 3);
    QStringList titles;
    QList<int> counts;
    for (QAction* menu : bar->actions()) {
        titles << menu->text();
        counts << menu->menu()->actions().size();
    }
    // The titles as written, each with its access key marked.
    QCOMPARE(titles, (QStringList{QStringLiteral("&Fichier"), QStringLiteral("É&dition"), QStringLiteral("&Aide")}));
    // Separators are counted: Fichier has three items and one separator, Édition seven items and
    // two separators, Aide four items and two separators.
    QCOMPARE(counts, (QList<int>{4, 9, 6}));
    QCOMPARE(bar->actions().at(0)->menu()->objectName(), QStringLiteral("FichMenu"));
    QCOMPARE(bar->actions().at(1)->menu()->objectName(), QStringLiteral("EditMenu"));
    QCOMPARE(bar->actions().at(2)->menu()->objectName(), QStringLiteral("AideMenu"));
}

void TestMenuBar::itemsInOrder_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    // A separator has no caption to compare, so the "-" tells the test to check isSeparator()
    // instead. Its object name and empty shortcut are still compared.
    QTest::addColumn<QString>("caption");   // "-": a separator
    QTest::addColumn<QString>("shortcut");

    const auto row = [](int menu, int position, const char* name, const QString& caption, const char* shortcut) {
        QTest::addRow("%s", name) << menu << position << QString::fromLatin1(name) << caption
                                  << QString::fromLatin1(shortcut);
    };
    row(0, 0, "FichChoixFichNbP", u8"Choisir Fichier des Nombres Premiers…", "Ctrl+O");
    row(0, 1, "FichSauvFichNbP", u8"Enregistrer Nombres Premiers sous…", "Ctrl+S");
    row(0, 2, "UntitledSeparator0", "-", "");
    row(0, 3, "FichierQuitter", "&Quitter", "Ctrl+Q");
    row(1, 0, "EditUndo", "&Annuler", "Ctrl+Z");
    row(1, 1, "UntitledSeparator", "-", "");
    row(1, 2, "EditCut", "Couper", "Ctrl+X");
    row(1, 3, "EditCopy", "Copier", "Ctrl+C");
    row(1, 4, "EditPaste", "Coller", "Ctrl+V");
    row(1, 5, "EditClear", "Effacer", "");
    row(1, 6, "EditSelectAll", u8"Tout sélectionner", "Ctrl+A");
    // This object name also stands in the Fichier menu, so the test looks an item up by menu and
    // position and compares the name afterwards.
    row(1, 7, "UntitledSeparator0", "-", "");
    row(1, 8, "ApplePrefs", u8"Préférences…", "Ctrl+,");
    row(2, 0, "AideAide", "Aide Zorvane", "Ctrl+?");
    row(2, 1, "UntitledSeparator2", "-", "");
    row(2, 2, "AppleAPropos", u8"À propos de Zorvane", "");
    row(2, 3, "AppleDon", u8"Faire un don…", "");
    row(2, 4, "UntitledSeparator1", "-", "");
    row(2, 5, "AppleVMaJ", u8"Vérifier les mises à jour…", "");
}

void TestMenuBar::itemsInOrder()
{
    QFETCH(int, menu);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    const QAction* item = itemsOf(app_->MenuBar1(), menu).at(position);
    QCOMPARE(item->objectName(), name);
    if (caption == QLatin1String("-"))
        QVERIFY(item->isSeparator());
    else
        QCOMPARE(item->text(), caption);
    // The portable form writes the key names the same way whatever the platform and the language,
    // so the texts of the data rows hold everywhere.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
}

void TestMenuBar::accessKeysDifferWithinEachMenu()
{
    for (QAction* menu : app_->MenuBar1()->actions()) {
        // A new set for each menu, since the same letter may serve in two different menus.
        QSet<QChar> keys;
        for (const QAction* item : menu->menu()->actions()) {
            // The character after a lone "&"; "&&" is an ampersand shown as such.
            const QString text = item->text();
            // Stopping one short of the end keeps text.at(i + 1) in range and passes over an "&"
            // that ends the text, which marks no key.
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text.at(i) != QLatin1Char('&'))
                    continue;
                if (text.at(i + 1) != QLatin1Char('&')) {
                    // Access keys ignore case, so "&A" and "&a" in one menu count as a clash.
                    // "&Quitter" gives q.
                    const QChar key = text.at(i + 1).toLower();
                    QVERIFY2(!keys.contains(key), qPrintable(text));
                    keys.insert(key);
                }
                // Steps over the character after the "&" as well, so the second half of "&&" is
                // not taken for a new mark. In "A&&B" the pair starts at 1, i becomes 2 here and
                // the loop goes on at 3, the B.
                ++i;
            }
        }
    }
}

void TestMenuBar::handledItemsFollowTheBusyFlagWhenOpened()
{
    // Just the help menu is announced as opening, while the items checked lie in all three menus:
    // opening one menu must refresh the items of the others too. Emitting aboutToShow runs the
    // refresh without showing a popup.
    QMenu* help = app_->MenuBar1()->actions().at(2)->menu();
    Fncts::DrapMenu = false;
    emit help->aboutToShow();
    for (const QString& name : handledItems)
        QVERIFY2(!app_->menuItem(name)->isEnabled(), qPrintable(name));
    QVERIFY(app_->menuItem(QStringLiteral("FichierQuitter"))->isEnabled());

    // The second opening goes the other way, to show that the state is worked out again at each
    // opening and that a disabled item comes back.
    Fncts::DrapMenu = true;
    emit help->aboutToShow();
    for (const QString& name : handledItems)
        QVERIFY2(app_->menuItem(name)->isEnabled(), qPrintable(name));
}

void TestMenuBar::handlersDoNothingWhileBusy()
{
    QTemporaryDir prefs;
    Fncts::DossierPref = FolderItem(prefs.path());
    // With both keys held and a folder that exists, the preferences item would open that folder if
    // the flag did not stop it, so the empty list of opened addresses means something.
    fakes_->keyboard.held = Qt::ShiftModifier | Qt::AltModifier;
    QSignalSpy update(app_.get(), &App::updateCheckRequested);
    QSignalSpy information(app_.get(), &App::informationWindowRequested);
    QSignalSpy preferences(app_.get(), &App::preferencesDialogRequested);
    Fncts::DrapMenu = false;
    // No menu is announced as opening after the flag falls, so that refresh does not disable the
    // items. This matters because QAction ignores trigger() on a disabled action, and the
    // handler's own check would then go untested.
    for (const QString& name : handledItems)
        app_->menuItem(name)->trigger();
    // The preferences item has two outcomes, the folder with Shift and Alt and the dialog without
    // them. The second trigger covers the dialog.
    fakes_->keyboard.held = Qt::NoModifier;
    app_->menuItem(QStringLiteral("ApplePrefs"))->trigger();
    QVERIFY(fakes_->dialogs.messages.isEmpty());
    QVERIFY(fakes_->urlOpener.opened.isEmpty());
    QCOMPARE(fakes_->beeper.count(), 0);
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    QCOMPARE(update.count() + information.count() + preferences.count(), 0);
    QVERIFY(!app_->DejaDonne);
}

void TestMenuBar::shortcutReachesHandlerOnlyWhenFree()
{
    QMainWindow window;
    window.setMenuBar(app_->MenuBar1());
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt delivers a shortcut just to the active window, so without this wait the first check below
    // could pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // A menu opened while busy leaves the items disabled until it closes.
    QMenu* help = app_->MenuBar1()->actions().at(2)->menu();
    Fncts::DrapMenu = false;
    emit help->aboutToShow();
    emit help->aboutToHide();

    // The menu has closed, so the item is enabled again and the key gets as far as the handler; it
    // is the flag read there that holds the message back. The second key press, with the flag
    // raised and no menu opened in between, shows that the item was live.
    QTest::keyClick(&window, Qt::Key_Question, Qt::ControlModifier);
    QVERIFY(fakes_->dialogs.messages.isEmpty());

    Fncts::DrapMenu = true;
    QTest::keyClick(&window, Qt::Key_Question, Qt::ControlModifier);
    QCOMPARE(fakes_->dialogs.messages.size(), 1);
}

// The keys a Linux user presses, typed into the main window while its number
// field has the focus: Ctrl+Q takes the Quitter item's road (the main window's
// closing check), F1 the help item's, as Ctrl+? still does.
void TestMenuBar::linuxKeysReachTheirItems_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("quits");
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << true;
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+?") << int(Qt::Key_Question) << int(Qt::ControlModifier) << false;
}

void TestMenuBar::linuxKeysReachTheirItems()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, quits);
    QMainWindow window;
    window.setMenuBar(app_->MenuBar1());
    // The focused field sees a key before the window's shortcuts settle it, so a masked field with
    // its own key handling is the hard case for these keys.
    auto* field = new MaskedLineEdit(&window);
    field->setMask(QStringLiteral("999999999999.99"));
    window.setCentralWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QSignalSpy quit(app_.get(), &App::quitRequested);
    QSignalSpy information(app_.get(), &App::informationWindowRequested);
    // Used by the two help rows. On the Ctrl+Q row no message appears, so the answer is not asked
    // for.
    fakes_->dialogs.answers = {3};   // FAQ: the help page

    // The keys go where the window system sends them: to the focused field.
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Exactly one is wanted: two items sharing a key would make the shortcut ambiguous, and Qt
    // then triggers neither of them.
    QCOMPARE(quit.count(), quits ? 1 : 0);
    QCOMPARE(fakes_->dialogs.messages.size(), quits ? 0 : 1);
    QCOMPARE(fakes_->urlOpener.opened, quits ? QList<QUrl>{} : QList<QUrl>{MakerLinks::helpPage()});
    QCOMPARE(information.count(), 0);
    // The key must not leave a character behind in the field it was typed into.
    QCOMPARE(field->text(), QString());

    // Quitting is asked even while the interface is busy: the closing check
    // refuses it there, as for the menu item.
    if (quits) {
        Fncts::DrapMenu = false;
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The spy keeps counting from the first key press, so 2 means one more request, made this
        // time with the flag lowered.
        QCOMPARE(quit.count(), 2);
    }
}

// A new main window gets a new bar, showing the items that the first bar
// made with their handlers and keys: each key reaches its item once.
void TestMenuBar::aNewBarShowsTheSameItems()
{
    // The items are direct children of App and not of the bar, which is what lets them outlive it.
    // The list is kept to compare both the pointers and their order afterwards.
    const QList<QAction*> items = app_->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    QAction* helpItem = app_->menuItem(QStringLiteral("AideAide"));
    // Does what the end of a main window does, since QMainWindow owns the bar it was given. App
    // has to notice the deletion, or the next MenuBar1() would hand out a dead pointer.
    delete app_->MenuBar1();

    QMainWindow window;
    window.setMenuBar(app_->MenuBar1());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The same pointers in the same order: building the second bar neither remade an item nor
    // added one, so no handler or key is bound twice.
    QCOMPARE(app_->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly), items);
    QCOMPARE(itemsOf(app_->MenuBar1(), 2).at(0), helpItem);
    QSignalSpy quit(app_.get(), &App::quitRequested);
    fakes_->dialogs.answers = {2};   // "Fermer"

    QTest::keyClick(&window, Qt::Key_F1);
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(fakes_->dialogs.messages.size(), 1);
    QCOMPARE(quit.count(), 1);
}

// While one of the bar's menus is open, the keys of the items reach nothing.
void TestMenuBar::keysWaitWhileAMenuIsOpen()
{
    QMainWindow window;
    window.setMenuBar(app_->MenuBar1());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy quit(app_.get(), &App::quitRequested);
    fakes_->dialogs.answers = {2};   // "Fermer"
    QMenu* help = app_->MenuBar1()->actions().at(2)->menu();
    // A real popup is needed here, where other tests merely emit aboutToShow, because the subject
    // is where keys go while a popup holds the keyboard.
    help->popup(window.geometry().center());
    QTRY_COMPARE(QApplication::activePopupWidget(), help);

    // Sent to the menu itself, since an open popup receives the keys in place of the window below
    // it.
    QTest::keyClick(help, Qt::Key_F1);
    QTest::keyClick(help, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(fakes_->dialogs.messages.isEmpty());
    QCOMPARE(quit.count(), 0);

    help->hide();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The same key works once the menu is gone, so the silence before came from the open menu and
    // not from a key that reaches nothing.
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(fakes_->dialogs.messages.size(), 1);
}

void TestMenuBar::helpMessageAndItsAnswers_data()
{
    // The number the dialog gives back: 1 for the action button, 2 for the cancel button, 3 for
    // the alternate button and 0 when it is closed without a choice.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opensHelpPage");
    QTest::newRow("Lire À propos") << 1 << false;
    QTest::newRow("Fermer") << 2 << false;
    QTest::newRow("FAQ") << 3 << true;
    QTest::newRow("closed") << 0 << false;
}

void TestMenuBar::helpMessageAndItsAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, opensHelpPage);
    QSignalSpy information(app_.get(), &App::informationWindowRequested);
    fakes_->dialogs.answers = {answer};
    // Calls the handler directly, so its result can be seen: it is true whichever answer is given,
    // closing the dialog included.
    QVERIFY(app_->_AideAide_Action());
    QCOMPARE(information.count(), answer == 1 ? 1 : 0);

    QCOMPARE(fakes_->dialogs.messages.size(), 1);
    const TestSupport::ShownMessage& shown = fakes_->dialogs.messages.first();
    const QStringList lines = shown.text.split(QLatin1Char('\n'));
    // Four lines, the third holding a single space that sets the build line apart from the advice.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("L'aide n'est pas disponible pour Zorvane."));
    QCOMPARE(lines.at(1), QStringLiteral(u"Veuillez lire “À propos de Zorvane”."));
    QCOMPARE(lines.at(2), QStringLiteral(" "));
    // Just the start and the final full stop are compared, because the words between them depend
    // on the build.
    QVERIFY(lines.at(3).startsWith(QStringLiteral(u"Cette version a été compilée pour ")));
    QVERIFY(lines.at(3).endsWith(QLatin1Char('.')));
    QCOMPARE(shown.action, QStringLiteral(u"Lire À propos"));
    QCOMPARE(shown.cancel, QStringLiteral("Fermer"));
    QCOMPARE(shown.alternate, QStringLiteral("FAQ"));
    QCOMPARE(shown.iconKind, 0);
    QCOMPARE(fakes_->urlOpener.opened, opensHelpPage ? QList<QUrl>{MakerLinks::helpPage()} : QList<QUrl>{});
    QCOMPARE(MakerLinks::helpPage().path(), QStringLiteral("/Brenvik/PgAide/Zorvane_FAQ.html"));
    QCOMPARE(MakerLinks::helpPage().scheme(), QStringLiteral("https"));
}

void TestMenuBar::donationRecordsThenOpensPage()
{
    // The fake opener still records the address when it reports failure, so the opened page can be
    // compared below while DejaDonne is shown not to depend on the browser.
    fakes_->urlOpener.result = false;   // even when no browser opens
    app_->menuItem(QStringLiteral("AppleDon"))->trigger();
    QVERIFY(app_->DejaDonne);
    QCOMPARE(fakes_->urlOpener.opened, QList<QUrl>{MakerLinks::donationPage()});
    QCOMPARE(MakerLinks::donationPage().path(), QStringLiteral("/site/PayPage.html"));
    // The program's name is the entire query, with no key before it.
    QCOMPARE(MakerLinks::donationPage().query(), QStringLiteral("Zorvane"));
}

void TestMenuBar::updateAndAboutItemsAskForTheirWindows()
{
    QSignalSpy update(app_.get(), &App::updateCheckRequested);
    QSignalSpy information(app_.get(), &App::informationWindowRequested);
    // Raised beforehand to show that neither item lowers it; the check after both triggers relies
    // on this starting value.
    Fncts::AlertVerAjour = true;
    app_->menuItem(QStringLiteral("AppleVMaJ"))->trigger();
    QCOMPARE(update.count(), 1);
    // Both counts are read after each trigger, so an item tied to the other one's signal would
    // show up at once.
    QCOMPARE(information.count(), 0);
    app_->menuItem(QStringLiteral("AppleAPropos"))->trigger();
    QCOMPARE(information.count(), 1);
    QCOMPARE(update.count(), 1);
    QVERIFY(Fncts::AlertVerAjour);
    QCOMPARE(MakerLinks::versionInfo().path(), QStringLiteral("/Brenvik/NtVers/Zorvane_V.txt"));
}

void TestMenuBar::preferencesFolderOnlyWithShiftAndAlt_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("opensFolder");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("opensDialog");
    QTest::newRow("none") << int(Qt::NoModifier) << true << false << 0 << true;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << true << false << 0 << true;
    QTest::newRow("alt") << int(Qt::AltModifier) << true << false << 0 << true;
    QTest::newRow("shift and alt") << int(Qt::ShiftModifier | Qt::AltModifier) << true << true << 0 << false;
    // With both keys held and no folder to open, the item beeps once and stops there: it does not
    // fall back on the dialog.
    QTest::newRow("shift and alt, no folder") << int(Qt::ShiftModifier | Qt::AltModifier) << false << false << 1 << false;
}

void TestMenuBar::preferencesFolderOnlyWithShiftAndAlt()
{
    QFETCH(int, held);
    QFETCH(bool, folderExists);
    QFETCH(bool, opensFolder);
    QFETCH(int, beeps);
    QTemporaryDir prefs;
    // The missing folder is a path inside the temporary one that nothing creates, so it cannot
    // exist by chance.
    const QString folder = folderExists ? prefs.path() : prefs.filePath(QStringLiteral("missing"));
    Fncts::DossierPref = FolderItem(folder);
    QFETCH(bool, opensDialog);
    fakes_->keyboard.held = Qt::KeyboardModifiers(held);
    QSignalSpy dialog(app_.get(), &App::preferencesDialogRequested);

    app_->menuItem(QStringLiteral("ApplePrefs"))->trigger();
    QCOMPARE(dialog.count(), opensDialog ? 1 : 0);
    QCOMPARE(fakes_->urlOpener.opened, opensFolder ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>{});
    QCOMPARE(fakes_->beeper.count(), beeps);
    // Without both keys the item opens the preferences dialog instead.
    const bool both = held == int(Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(dialog.count(), both ? 0 : 1);
}

void TestMenuBar::whatCannotBeOpenedIsTold_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("held");
    QTest::addColumn<QList<int>>("answers");   // to the dialogs before the opening
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("where");        // empty: the preferences folder

    const QString page = QStringLiteral("Impossible d'ouvrir cette page web.");
    // The one row with an answer: 3 chooses the FAQ in the help message, and the page is opened
    // from there. The other two items open their target without asking first.
    QTest::newRow("Aide, FAQ") << "AideAide" << int(Qt::NoModifier) << QList<int>{3} << page
                               << MakerLinks::helpPage().toDisplayString();
    QTest::newRow("Faire un don") << "AppleDon" << int(Qt::NoModifier) << QList<int>{} << page
                                  << MakerLinks::donationPage().toDisplayString();
    QTest::newRow("Préférences, Shift and Alt") << "ApplePrefs" << int(Qt::ShiftModifier | Qt::AltModifier)
                                                << QList<int>{} << QStringLiteral("Impossible d'ouvrir ce dossier.")
                                                << QString();
}

void TestMenuBar::whatCannotBeOpenedIsTold()
{
    QFETCH(QString, item);
    QFETCH(int, held);
    QFETCH(QList<int>, answers);
    QFETCH(QString, message);
    QFETCH(QString, where);
    QTemporaryDir prefs;
    Fncts::DossierPref = FolderItem(prefs.path());
    // The temporary folder is made when the test runs, so its path cannot stand in the data row
    // and is filled in here.
    if (where.isEmpty())
        where = prefs.path();
    fakes_->keyboard.held = Qt::KeyboardModifiers(held);
    fakes_->dialogs.answers = answers;
    fakes_->urlOpener.result = false;

    app_->menuItem(item)->trigger();

    QCOMPARE(fakes_->urlOpener.opened.size(), 1);
    QCOMPARE(fakes_->beeper.count(), 1);
    // One message for each answered dialog, plus the one telling of the failure: 1 + 1 = 2 for the
    // help item, 0 + 1 = 1 for the other two.
    QCOMPARE(fakes_->dialogs.messages.size(), answers.size() + 1);
    const TestSupport::ShownMessage& told = fakes_->dialogs.messages.last();
    // The message and the address are parted by a line holding one space, as in the help message.
    QCOMPARE(told.text, message + QStringLiteral("\n \n") + where);
    QCOMPARE(told.iconKind, 1);
    QCOMPARE((QStringList{told.action, told.cancel, told.alternate}), (QStringList{"Ok", "", ""}));
    // The failure must leave the interface free, or the handled items would do nothing from then
    // on.
    QVERIFY(Fncts::DrapMenu);
}

void TestMenuBar::exitAndApplicationQuitGoThroughClosingCheck()
{
    QSignalSpy quit(app_.get(), &App::quitRequested);
    app_->menuItem(QStringLiteral("FichierQuitter"))->trigger();
    QCOMPARE(quit.count(), 1);

    // The request reaches the application object directly, without passing through the Quitter
    // item. App has to catch it there and turn it into the same signal, so that both ways of
    // leaving meet the closing check.
    QEvent request(QEvent::Quit);
    QVERIFY(QCoreApplication::sendEvent(QCoreApplication::instance(), &request));
    QCOMPARE(quit.count(), 2);
}

void TestMenuBar::editingItemsActOnTheFocusedField()
{
    // The menu bar is not placed in this window, so the editing items can find the field just by
    // asking which widget has the focus.
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("12345"), &window);
    auto* result = new QLineEdit(QStringLiteral("67"), &window);
    // A read-only field allows copying but must refuse Couper and Effacer.
    result->setReadOnly(true);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QMenu* edit = app_->MenuBar1()->actions().at(1)->menu();

    field->setFocus();
    field->deselect();
    emit edit->aboutToShow();
    QVERIFY(!app_->menuItem(QStringLiteral("EditCopy"))->isEnabled());
    QVERIFY(app_->menuItem(QStringLiteral("EditSelectAll"))->isEnabled());
    // Closes what aboutToShow began. An item left disabled would ignore the trigger() calls that
    // follow.
    emit edit->aboutToHide();
    app_->menuItem(QStringLiteral("EditSelectAll"))->trigger();
    QCOMPARE(field->selectedText(), QStringLiteral("12345"));
    // Effacer acts on the selection made by the item before it, so this step depends on the order:
    // all of "12345" is selected, then removed, then brought back by the undo.
    app_->menuItem(QStringLiteral("EditClear"))->trigger();
    QCOMPARE(field->text(), QString());
    app_->menuItem(QStringLiteral("EditUndo"))->trigger();
    QCOMPARE(field->text(), QStringLiteral("12345"));

    result->setFocus();
    result->selectAll();
    emit edit->aboutToShow();
    QVERIFY(app_->menuItem(QStringLiteral("EditCopy"))->isEnabled());
    QVERIFY(!app_->menuItem(QStringLiteral("EditCut"))->isEnabled());
    emit edit->aboutToHide();
    // Triggered although the text is selected, so it is the read-only state that must protect it.
    app_->menuItem(QStringLiteral("EditClear"))->trigger();
    QCOMPARE(result->text(), QStringLiteral("67"));
}

// A masked field keeps its own history; the Edit menu's Undo goes through it,
// and is enabled from it.
void TestMenuBar::undoOfAMaskedFieldKeepsToItsHistory()
{
    QWidget window;
    auto* field = new MaskedLineEdit(&window);
    field->setMask(QStringLiteral("999999999999.99"));
    field->setText(QStringLiteral("12345"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QMenu* edit = app_->MenuBar1()->actions().at(1)->menu();
    QAction* undo = app_->menuItem(QStringLiteral("EditUndo"));
    // The item's state is refreshed when the menu opens, so reading isEnabled() without the emit
    // could give an old answer. The closing signal follows so that a later trigger() is not
    // affected.
    const auto undoEnabled = [edit, undo] {
        emit edit->aboutToShow();
        const bool enabled = undo->isEnabled();
        emit edit->aboutToHide();
        return enabled;
    };

    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("6"));
    // The cursor stands after the 3 of "123456"; Shift+Left then selects that digit, and Backspace
    // removes it, leaving "12456".
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("12456"));
    undo->trigger();
    QCOMPARE(field->text(), QStringLiteral("123456"));
    QCOMPARE(field->selectedText(), QStringLiteral("3"));
    QVERIFY(undoEnabled());
    // Redoes the deletion, which puts the cursor back after the 2; the 9 typed there makes
    // "129456".
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("9"));
    QCOMPARE(field->text(), QStringLiteral("129456"));
    // Three steps back: the typed 9, the deleted 3, then the typed 6. The text given by setText is
    // the bottom of the history, so the undo ends at "12345" and not at an empty field.
    for (const QString& expected : {QStringLiteral("12456"), QStringLiteral("123456"), QStringLiteral("12345")}) {
        QVERIFY(undoEnabled());
        undo->trigger();
        QCOMPARE(field->text(), expected);
    }
    QVERIFY(!undoEnabled());
}

// The Edit menu's Coller judges the clipboard's text as the field's own paste
// does: a text that is not a number goes in whole or not at all.
void TestMenuBar::pasteIntoAMaskedFieldIsJudgedWhole()
{
    QWidget window;
    auto* field = new MaskedLineEdit(&window);
    field->setMask(QStringLiteral("999999999999.99"));
    field->setText(QStringLiteral("255"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    field->selectAll();
    QAction* paste = app_->menuItem(QStringLiteral("EditPaste"));

    // The mask has no place for a minus sign. Keeping just the characters that fit would turn "-5"
    // into 5, another number, so the whole text is refused with a beep and 255 stays.
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    paste->trigger();
    QCOMPARE(field->text(), QStringLiteral("255"));
    QCOMPARE(fakes_->beeper.count(), 1);

    // A no-break space between groups of digits is read as part of a number, so this becomes 1234.
    // It replaces 255, which is still selected because the refused paste changed nothing.
    QApplication::clipboard()->setText(QStringLiteral(u"1\u00A0234"));
    paste->trigger();
    QCOMPARE(field->text(), QStringLiteral("1234"));
    QCOMPARE(fakes_->beeper.count(), 1);
}

void TestMenuBar::busyFlagReachesTheMainWindow()
{
    TestSupport::FakeMainWindow window;
    app_->registerWindow(&window);
    Fncts::DrapMenu = false;
    app_->EnableMenuBoutons();
    // The count is checked beside the value, since false alone could also be the state the window
    // started in.
    QCOMPARE(window.freeCalls, 1);
    QVERIFY(!window.free);
    Fncts::DrapMenu = true;
    app_->EnableMenuBoutons();
    QVERIFY(window.free);
    QCOMPARE(window.freeCalls, 2);
}

void TestMenuBar::primeListFollowsOnlyWhileItsSegmentIsSelected()
{
    TestSupport::FakeMainWindow window;
    app_->registerWindow(&window);
    // The prime list window as its own code will answer the request: built and registered.
    std::unique_ptr<FakePrimeListWindow> primeList;
    QSignalSpy requested(app_.get(), &App::primeListWindowRequested);
    // The slot runs inside the emit, so the window is built and registered before
    // EnableMenuBoutons goes on. It holds primeList by reference, so the signal must not be sent
    // once this function has returned.
    connect(app_.get(), &App::primeListWindowRequested, this, [&] {
        primeList = std::make_unique<FakePrimeListWindow>();
        app_->registerWindow(primeList.get());
    });

    Fncts::DrapMenu = false;
    app_->EnableMenuBoutons();
    QCOMPARE(requested.count(), 0);   // segment not selected: the window is neither opened nor touched
    QVERIFY(!primeList);

    // The segment's state is read from the main window's controls at the next call; changing it
    // does nothing by itself.
    window.controls.listeVisible = true;
    app_->EnableMenuBoutons();
    QCOMPARE(requested.count(), 1);
    QVERIFY(primeList);
    // A single call both asks for the window and passes it the flag: after the request App looks
    // for the window again and finds the one just registered.
    QCOMPARE(primeList->freeCalls, 1);
    QVERIFY(!primeList->free);

    Fncts::DrapMenu = true;
    app_->EnableMenuBoutons();   // open now: not asked for again
    QCOMPARE(requested.count(), 1);
    QCOMPARE(primeList->freeCalls, 2);
    QVERIFY(primeList->free);

    // Once it has closed (and left App), the next call opens it again.
    primeList.reset();
    // Destroying the window is enough to take it out of App. Were it still listed, the next call
    // would use a dead pointer instead of asking for a new window.
    QVERIFY(app_->openWindow(AppWindow::Kind::PrimeList) == nullptr);
    app_->EnableMenuBoutons();
    QCOMPARE(requested.count(), 2);
    QVERIFY(app_->openWindow(AppWindow::Kind::PrimeList) == primeList.get());
}

QTEST_MAIN(TestMenuBar)
#include "tst_menu_bar.moc"
